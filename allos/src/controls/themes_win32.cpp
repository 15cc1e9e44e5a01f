// Visual styles and themed drawing.
#include "controls/themes_win32.h"

#include <uxtheme.h>
#include <vssym32.h>

#include "controls/themelayout.h"
#include "guiobj/guisvc.h"
#include "state/settings.h"
#include "winshell/winstate.h"

int32_t visualstyles;

namespace {

const wchar_t* const themenames[NTHEMECLASSES] = {L"BUTTON", L"COMBOBOX", L"EDIT", L"HEADER", L"WINDOW", L"SPIN",
                                                   L"STATUS"};
// The cache; the "WINDOW" entry is the one the settle opens.
HANDLE themes[NTHEMECLASSES];
HPEN headerpen;

HANDLE& entry(int cls) { return cls == TH_WINDOW ? win_windowtheme : themes[cls]; }

// Whether the system is later than version 6.0.
bool after60() {
    DWORD v = GetVersion();
    int major = LOBYTE(LOWORD(v)), minor = HIBYTE(LOWORD(v));
    return major > 6 || (major == 6 && minor > 0);
}

RECT asrect(const FrameBox& f) { return RECT{f.left, f.top, f.right, f.bottom}; }
FrameBox asframe(const RECT& r) { return FrameBox{r.left, r.top, r.right, r.bottom}; }

void parentback_draw(HWND w, HDC dc, const RECT* r) {
    RECT area = *r;
    DrawThemeParentBackground(w, dc, &area);
}

// The button theme, asked for twice when the first open gives none.
HANDLE buttontheme(HWND w) {
    HANDLE t = theme_get(w, TH_BUTTON);
    return t ? t : theme_get(w, TH_BUTTON);
}

int themecheckradio(HWND w, HDC dc, int part, int state, const RECT* r, int align, bool focus, const wchar_t* text,
                    bool parentback) {
    HANDLE t = buttontheme(w);
    if (!t) return 0;
    if (parentback) parentback_draw(w, dc, r);
    CheckLayout c = themecheck_layout(asframe(*r), align);
    RECT glyph = asrect(c.glyph), tr = asrect(c.text);
    int n = text ? lstrlenW(text) : 0;
    if (n) {
        constexpr DWORD FLAGS = DT_SINGLELINE | DT_VCENTER;
        DrawThemeText(t, dc, part, state, text, n, FLAGS, 0, &tr);
        HANDLE wt = theme_get(w, TH_WINDOW);
        RECT ext{};
        if (focus && wt && SUCCEEDED(GetThemeTextExtent(wt, dc, part, state, text, n, FLAGS, &tr, &ext))) {
            RECT f{tr.left > 0 ? tr.left - 1 : 0, tr.top + 1, 0, tr.bottom - 1};
            f.right = f.left + (ext.right - ext.left) + 1;
            DrawFocusRect(dc, &f);
        }
    }
    DrawThemeBackground(t, dc, part, state, &glyph, nullptr);
    return 1;
}

int32_t headerstyle_service(int32_t v) { return headerstyle_swap(v); }

}  // namespace

DWORD actctx_activate() {
    ACTCTXW a{};
    a.cbSize = sizeof a;
    a.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
    a.lpResourceName = L"MANIFEST";
    a.hModule = GetModuleHandleW(nullptr);
    HANDLE ctx = CreateActCtxW(&a);
    if (ctx == INVALID_HANDLE_VALUE) return GetLastError();
    ULONG_PTR cookie;
    if (!ActivateActCtx(ctx, &cookie)) return GetLastError();
    return 0;
}

void visualstyles_init() {
    if (setting_int(u"XPLookAndFeel", 1) == 0) return;
    visualstyles = actctx_activate() == 0 ? 1 : 0;
    // by bare name: the activation context picks the v6 assembly, which the
    // program has imported already
    LoadLibraryW(L"comctl32.dll");
}

void themes_install() { guisvc.headerstyle = headerstyle_service; }

void themes_close() {
    for (int c = 0; c < NTHEMECLASSES; c++) {
        HANDLE& h = entry(c);
        if (h && win_themecalls.close) win_themecalls.close(h);
        h = nullptr;
    }
    if (headerpen) DeleteObject(headerpen);
    headerpen = nullptr;
}

HANDLE theme_get(HWND w, int cls) {
    if (!visualstyles) return nullptr;
    HANDLE& h = entry(cls);
    if (h) return h;
    win_bindtheme();
    const ThemeCalls& t = win_themecalls;
    // with the system's themes switched off nothing is drawn themed
    if (!t.open || (t.themed && !t.themed())) return nullptr;
    h = t.open(w, themenames[cls]);
    return h;
}

HANDLE theme_button(HWND w) { return theme_get(w, TH_BUTTON); }

void themefonttext(HANDLE theme, HDC dc, int state, const wchar_t* text, HFONT font, int length, RECT* r) {
    HFONT made = nullptr;
    if (!font) {
        LOGFONTW lf;
        if (SUCCEEDED(GetThemeFont(theme, dc, 1, state, TMT_FONT, &lf))) made = CreateFontIndirectW(&lf);
        font = made ? made : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    HGDIOBJ old = SelectObject(dc, font);
    int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, length, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
    if (made) DeleteObject(made);
}

int themepushbutton(HWND w, HDC dc, int state, const RECT* r, const wchar_t* text, HFONT font, bool parentback) {
    HANDLE t = buttontheme(w);
    if (!t) return 0;
    if (parentback) parentback_draw(w, dc, r);
    DrawThemeBackground(t, dc, BP_PUSHBUTTON, state, r, nullptr);
    RECT content = *r;
    GetThemeBackgroundContentRect(t, dc, BP_PUSHBUTTON, state, r, &content);
    if (text && *text) themefonttext(t, dc, state, text, font, lstrlenW(text), &content);
    return 1;
}

int themebutton_draw(HWND w, HDC dc, const RECT* r, bool pressed, bool hot, const wchar_t* text, HFONT font,
                     bool parentback) {
    return themepushbutton(w, dc, themestate_push(pressed, hot), r, text, font, parentback);
}

int themecheckbox_draw(HWND w, HDC dc, const RECT* r, bool checked, bool hot, const wchar_t* text, int align,
                       bool focus, bool parentback) {
    return themecheckradio(w, dc, BP_CHECKBOX, themestate_check(checked, hot), r, align, focus, text, parentback);
}

int themeradio_draw(HWND w, HDC dc, const RECT* r, bool checked, bool hot, const wchar_t* text, int align, bool focus,
                    bool parentback) {
    return themecheckradio(w, dc, BP_RADIOBUTTON, themestate_check(checked, hot), r, align, focus, text, parentback);
}

int themecombobutton_draw(HWND w, HDC dc, const RECT* r, bool enabled, bool hot) {
    HANDLE t = theme_get(w, TH_COMBO);
    if (!t) return 0;
    RECT b{r->left - 1, r->top + 1, r->right - 1, r->bottom - 1};
    DrawThemeBackground(t, dc, CP_DROPDOWNBUTTON, themestate_combo(enabled, hot), &b, nullptr);
    return 1;
}

int themeheadercolor(HWND w, COLORREF* out, int prop) {
    *out = 0xFFFFFF;
    HANDLE t = theme_get(w, TH_HEADER);
    return t && SUCCEEDED(GetThemeColor(t, HP_HEADERITEM, 1, prop, out)) ? 1 : 0;
}

HPEN themeheaderpen(HWND w) {
    if (!headerpen) {
        COLORREF c;
        themeheadercolor(w, &c, TMT_EDGEFILLCOLOR);
        headerpen = CreatePen(PS_SOLID, 1, c);
    }
    return headerpen;
}

int themeheaderitem_draw(HWND w, HDC dc, const RECT* r, bool pressed, bool hot) {
    HANDLE t = theme_get(w, TH_HEADER);
    if (!t) return 0;
    bool later = after60();
    RECT e = asrect(headeritem_rect(asframe(*r), later));
    DrawThemeBackground(t, dc, HP_HEADERITEM, themestate_push(pressed, hot), &e, nullptr);
    if (headeritem_edgeline(later)) {
        HGDIOBJ old = SelectObject(dc, themeheaderpen(w));
        MoveToEx(dc, e.left, e.bottom - 1, nullptr);
        LineTo(dc, e.right, e.bottom - 1);
        SelectObject(dc, old);
    }
    return 1;
}

int themeheadertext_draw(HWND w, HDC dc, const RECT* r, UINT format, const wchar_t* text, int length) {
    HANDLE t = theme_get(w, TH_HEADER);
    if (!t) return 0;
    RECT e = asrect(headeritem_rect(asframe(*r), after60()));
    DrawThemeText(t, dc, HP_HEADERITEM, 1, text, length, format, 0, &e);
    return 1;
}

int themeheader_draw(HWND w, HDC dc, const RECT* r, bool hot, bool pressed) {
    if (HANDLE t = theme_get(w, TH_HEADER))
        DrawThemeBackground(t, dc, HP_HEADERITEM, themestate_push(pressed, hot), r, nullptr);
    return 1;
}

int themeeditborder_draw(HWND w, HDC dc, const RECT* r, bool hot, bool focused) {
    if (HANDLE t = theme_get(w, TH_EDIT))
        DrawThemeBackground(t, dc, EP_EDITBORDER_NOSCROLL, themestate_edit(hot, focused), r, nullptr);
    return 1;
}
