// The session fonts: the APL font and its variants, the caption fonts in the
// APL face, "Segoe UI", the cell size they give, and font changes.
#include "winshell/wincells.h"

#include <cstdlib>
#include <cwchar>

#include "appshell/captions.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "graphics/fonts_win32.h"
#include "state/settings.h"

CellWindowServices cellwinsvc;
HFONT aplfonts[APLFONTS];
HFONT captionfonts[4];
HFONT uifont, uifontcell;
TEXTMETRICW aplmetrics, captionmetrics;

namespace {

// The LoadFontFrom file while it is added.
wchar_t privatepath[256];
bool privateadded;

// The size of NONCLIENTMETRICSW without the padded border, which every
// system answers to.
constexpr UINT NCMSIZE = 504;

// 16 pixels, scaled when a DPI scaling applies.
int32_t scaledheight() {
    int32_t scale = cellwinsvc.dpiscale ? cellwinsvc.dpiscale() : 0;
    return scale > 0 ? MulDiv(16, scale, 100) : 16;
}

LOGFONTW logfontof(HFONT f) {
    LOGFONTW lf{};
    if (f) GetObjectW(f, sizeof lf, &lf);
    return lf;
}

// The session's window when there is no window manager, else each
// development window.
void foreachwindow(void (*fn)(int32_t, void*), void* data) {
    if (cellwinsvc.foreach)
        cellwinsvc.foreach(fn, data);
    else
        fn(0, data);
}
int32_t kindof(int32_t index) { return cellwinsvc.kind ? cellwinsvc.kind(index) : index == 0 ? 0 : -1; }
HWND windowof(int32_t index) {
    if (cellwinsvc.window) return cellwinsvc.window(index);
    return index == 0 && cellwinsvc.sessionwindow ? cellwinsvc.sessionwindow() : nullptr;
}
HWND sessionform() { return cellwinsvc.sessionform ? cellwinsvc.sessionform() : nullptr; }

void refreshframe(int32_t index, void*) {
    HWND f = cellwinsvc.frame ? cellwinsvc.frame(index) : index == 0 ? sessionform() : nullptr;
    if (f)
        SetWindowPos(f, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The frames take the new variant (their captions may be drawn in it).
HFONT variant(int32_t weight, bool italic) {
    HFONT f = sessionfontvariant(0, 0, weight, italic);
    if (sessionform()) foreachwindow(refreshframe, nullptr);
    return f;
}

// Measure font on the screen: its metrics made usable and the cell width.
void measure(HFONT font, TEXTMETRICW* tm) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    checkmetrics(dc, font, tm);
    cellwidth(dc, tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

HFONT uifontof(int32_t height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    wcscpy(lf.lfFaceName, L"Segoe UI");
    return CreateFontIndirectW(&lf);
}

// Only the program's own windows are sent the fonts: another class may give
// the same message number a meaning of its own.
BOOL CALLBACK sendfonts(HWND w, LPARAM) {
    if (isownwindow(w)) SendMessageW(w, PM_FONTS, WPARAM(captionfonts[0]), LPARAM(aplfonts[0]));
    EnumChildWindows(w, [](HWND c, LPARAM) -> BOOL {
        if (isownwindow(c)) SendMessageW(c, PM_FONTS, WPARAM(captionfonts[0]), LPARAM(aplfonts[0]));
        return TRUE;
    }, 0);
    return TRUE;
}

// Every character window redrawn for a new cell, the focus window's caret
// made again, and every window told.
void fontsapplied() {
    foreachwindow(idewindowredraw, nullptr);
    HWND focus = GetFocus();
    if (focus && cellwinsvc.iscellwindow && cellwinsvc.iscellwindow(focus) && cellwinsvc.caret)
        cellwinsvc.caret(focus);
    EnumThreadWindows(GetCurrentThreadId(), sendfonts, 0);
}

HFONT* const fontslots[] = {&aplfonts[0], &aplfonts[1], &aplfonts[2], &aplfonts[3], &captionfonts[0],
                            &captionfonts[1], &captionfonts[2], &captionfonts[3], &uifont, &uifontcell};

}  // namespace

void privatefont(int add) {
    if (add) {
        if (privateadded) return;
        char16_t path[256];
        if (!setting_buf(u"LoadFontFrom", u"", path, 256, SET_USUAL) || !path[0]) return;
        wcscpy(privatepath, reinterpret_cast<const wchar_t*>(path));
        privateadded = AddFontResourceExW(privatepath, FR_PRIVATE, nullptr) > 0;
    } else if (privateadded) {
        RemoveFontResourceExW(privatepath, FR_PRIVATE, nullptr);
        privateadded = false;
    }
}

HFONT aplfontcreate(int32_t height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = FIXED_PITCH;
    aplfacename(reinterpret_cast<char16_t*>(lf.lfFaceName));
    return CreateFontIndirectW(&lf);
}

HFONT sessionfontvariant(int captionheight, int32_t escapement, int32_t weight, bool italic) {
    LOGFONTW lf = logfontof(aplfonts[0]);
    if (captionheight) {
        NONCLIENTMETRICSW m{};
        m.cbSize = NCMSIZE;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, NCMSIZE, &m, 0)) lf.lfHeight = m.lfCaptionFont.lfHeight;
    }
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    return CreateFontIndirectW(&lf);
}

void checkmetrics(HDC dc, HFONT font, TEXTMETRICW* tm) {
    if (!GetTextMetricsW(dc, tm)) *tm = TEXTMETRICW{};
    CellMetrics m{tm->tmHeight, tm->tmExternalLeading, tm->tmMaxCharWidth};
    LOGFONTW lf = logfontof(font);
    wchar_t text[400];
    switch (checkcellmetrics(&m, font != nullptr, lf.lfHeight, lf.lfWidth)) {
    case METRICS_OK:
        return;
    case METRICS_FATAL:
        swprintf(text, 400,
                 L"There is a problem with the installed fonts. %ls cannot start.\r\n"
                 L"You may need to reboot your system if you have just installed %ls.",
                 reinterpret_cast<const wchar_t*>(PRODUCTTITLE), reinterpret_cast<const wchar_t*>(PRODUCTTITLE));
        aplmessagebox(nullptr, reinterpret_cast<const char16_t*>(text), PRODUCTTITLE, MB_TASKMODALBOX | MB_WARNICON, 0);
        aplexit(1);
    case METRICS_DEFAULTED:
        swprintf(text, 400, L"There is a problem with fonts. %ls will try to continue with default font size values.",
                 reinterpret_cast<const wchar_t*>(PRODUCTTITLE));
        aplmessagebox(nullptr, reinterpret_cast<const char16_t*>(text), PRODUCTTITLE, MB_TASKMODALBOX | MB_WARNICON, 0);
        break;
    case METRICS_FROMFONT:
        break;
    }
    tm->tmHeight = m.height, tm->tmExternalLeading = m.externalleading, tm->tmMaxCharWidth = m.maxcharwidth;
}

int32_t cellwidth(HDC dc, TEXTMETRICW* tm) {
    int32_t first = tm->tmFirstChar, last = tm->tmLastChar < 255 ? tm->tmLastChar : 255;
    ABC abc[256];
    if (first > last || first < 0 || !GetCharABCWidthsW(dc, UINT(first), UINT(last), abc)) return tm->tmMaxCharWidth;
    int32_t widths[256];
    for (int32_t i = 0; i <= last - first; i++) widths[i] = abc[i].abcA + int32_t(abc[i].abcB) + abc[i].abcC;
    if (int32_t w = widestcell(widths, first, last)) tm->tmMaxCharWidth = w;
    return tm->tmMaxCharWidth;
}

void sessionfonts(int create) {
    if (create) {
        // a set made earlier (the SM screen's, before the session's) is replaced, not left
        deletefonts(nullptr);
        privatefont(1);
        aplfonts[0] = aplfontcreate(scaledheight());
    }
    aplfonts[1] = variant(FW_NORMAL, true);
    aplfonts[2] = variant(FW_BOLD, false);
    aplfonts[3] = variant(FW_BOLD, true);
    captionfonts[0] = sessionfontvariant(1, 0, FW_NORMAL, false);
    captionfonts[1] = sessionfontvariant(1, 900, FW_NORMAL, false);
    captionfonts[2] = sessionfontvariant(1, 0, FW_BOLD, false);
    captionfonts[3] = sessionfontvariant(1, 900, FW_BOLD, false);
    measure(captionfonts[0], &captionmetrics);
    measure(aplfonts[0], &aplmetrics);
    aplcell = {aplmetrics.tmMaxCharWidth, aplmetrics.tmHeight + aplmetrics.tmExternalLeading};
    uifont = uifontof(scaledheight());
    uifontcell = uifontof(aplcell.width);
    if (cellwinsvc.fontschanged) cellwinsvc.fontschanged();
    static bool registered;
    if (!registered) registered = atexit(fontcleanup) == 0;
}

void deletefonts(HFONT keep) {
    for (HFONT* slot : fontslots) {
        if (*slot && *slot != keep) DeleteObject(*slot);
        *slot = nullptr;
    }
}

void fontcleanup() {
    privatefont(0);
    deletefonts(nullptr);
}

void setsessionfont(HFONT font) {
    if (font) {
        deletefonts(font);
        aplfonts[0] = font;
        sessionfonts(0);
    }
    fontsapplied();
}

void setcellsize(int32_t height, int32_t width) {
    aplcell = {width, height};
    fontsapplied();
}

void zoomfont(bool bigger) {
    LOGFONTW lf = logfontof(aplfonts[0]);
    lf.lfWidth = 0;
    lf.lfHeight = zoomheight(lf.lfHeight, bigger);
    HFONT f = CreateFontIndirectW(&lf);
    if (!f) return;
    // the session form takes it as its own font; without one it is taken here
    if (HWND form = sessionform())
        SendMessageW(form, WM_SETFONT, WPARAM(f), TRUE);
    else
        setsessionfont(f);
}

void idewindowredraw(int32_t index, void*) {
    HWND w = windowof(index);
    if (!w) return;
    RECT c;
    GetClientRect(w, &c);
    int32_t cw = aplcell.width > 0 ? aplcell.width : 1, ch = aplcell.height > 0 ? aplcell.height : 1;
    // a window too small for one cell keeps the size it had: output would
    // wrap at no columns
    bool cells = c.right / cw && c.bottom / ch;
    if (kindof(index) == 0) {
        HWND form = sessionform();
        if (!(form && IsIconic(form)) && cells && cellwinsvc.sessionresized)
            cellwinsvc.sessionresized(c.bottom / ch, c.right / cw);
    } else if (cells && cellwinsvc.editresized) {
        cellwinsvc.editresized(index, c.right / cw, c.bottom / ch);
    }
    InvalidateRect(w, nullptr, FALSE);
}

void invalidatecolumn(HWND w, int32_t column) {
    RECT c;
    GetClientRect(w, &c);
    c.left = column * aplcell.width;
    if (c.left < c.right) InvalidateRect(w, &c, FALSE);
}
