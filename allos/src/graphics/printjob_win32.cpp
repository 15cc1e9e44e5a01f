// The session's print jobs on GDI: printer, font, pages and progress window.
#include "graphics/printjob_win32.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "appshell/w3task.h"
#include "graphics/printconfig_win32.h"
#include "graphics/printer_win32.h"
#include "state/settings.h"

HMODULE printmesg_module;

namespace {

int CALLBACK firstcharset(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM out) {
    *reinterpret_cast<BYTE*>(out) = lf->lfCharSet;
    return 0;   // the first is enough
}

// The key of the "Printing\\" values under the settings store's base.
bool printingkey(wchar_t* key, int cap) {
    if (MultiByteToWideChar(CP_UTF8, 0, regbase(), -1, key, cap - 10) <= 0) return false;
    lstrcatW(key, L"\\Printing");
    return true;
}

// The stored record's bytes into out (cap of them): how many, 0 for none.
DWORD storedfont(BYTE* out, DWORD cap) {
    wchar_t key[1024];
    DWORD size = cap;
    if (!printingkey(key, 1024) ||
        RegGetValueW(HKEY_CURRENT_USER, key, L"Font", RRF_RT_REG_BINARY, nullptr, out, &size) != ERROR_SUCCESS)
        return 0;
    return size;
}

}  // namespace

int32_t printfont_read(LOGFONTW* lf) {
    BYTE stored[PRINTFONTBYTES + 1];
    DWORD n = storedfont(stored, sizeof stored);
    BYTE charset = 2;   // when no font of the face is installed
    if (n != PRINTFONTBYTES) {
        HDC screen = GetDC(nullptr);
        EnumFontsW(screen, L"APL385 Unicode", firstcharset, LPARAM(&charset));
        ReleaseDC(nullptr, screen);
    }
    PrintFontRecord r;
    printfont_decode(stored, n, charset, &r);
    static_assert(sizeof(LOGFONTW) == LOGFONTBYTES);
    std::memcpy(lf, r.logfont, LOGFONTBYTES);
    return r.points;
}

bool printfont_save(const LOGFONTW& lf, int32_t points) {
    BYTE rec[PRINTFONTBYTES];
    std::memcpy(rec, &points, 4);
    std::memcpy(rec + 4, &lf, LOGFONTBYTES);
    wchar_t key[1024];
    return printingkey(key, 1024) &&
           RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Font", REG_BINARY, rec, sizeof rec) == ERROR_SUCCESS;
}

void printfont_text(wchar_t* out, size_t cap) {
    LOGFONTW lf;
    int32_t points = printfont_read(&lf);
    std::swprintf(out, cap, L"%ls ,  %d", lf.lfFaceName, int(points));
}

HDC printerdc(HWND owner, int kind, bool hasselection, bool* selected) {
    if (printconfig_open(owner, kind, hasselection) < 1) return nullptr;
    *selected = setting_int(u"Printing\\PrintSelText", 0) != 0;
    wchar_t name[255];
    setting_buf(u"Printing\\PrinterField", u"", reinterpret_cast<char16_t*>(name), 255, SET_USUAL);
    if (name[0]) {
        // the properties the dialog last kept, when they were for this printer
        const wchar_t* device;
        const DEVMODEW* mode = printer_configdevmode(&device);
        if (mode && lstrcmpiW(device, name) != 0) mode = nullptr;
        HDC dc = keepfp([&] { return CreateDCW(nullptr, name, nullptr, mode); });
        if (dc) return dc;
    }
    return defaultprinter_dc();
}

namespace {

BOOL CALLBACK abortproc(HDC, int) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return TRUE;
}

INT_PTR CALLBACK progressproc(HWND w, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
        printstop = PSTOP_CANCEL;
        DestroyWindow(w);
        return TRUE;
    }
    return FALSE;
}

GdiPrintJob* jobof(void* ctx) { return static_cast<GdiPrintJob*>(ctx); }

bool startdoc(void* ctx, const char16_t* name) {
    GdiPrintJob* j = jobof(ctx);
    SetAbortProc(j->dc, abortproc);
    wchar_t doc[80];
    lstrcpynW(doc, reinterpret_cast<const wchar_t*>(name), 80);
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = doc;
    di.lpszOutput = printer_outputfile;
    return keepfp([&] { return StartDocW(j->dc, &di); }) > 0;
}

void enddoc(void* ctx) { keepfp([&] { return EndDoc(jobof(ctx)->dc); }); }

void startpage(void* ctx, bool printing, PrintPage* geometry) {
    GdiPrintJob* j = jobof(ctx);
    if (printing) keepfp([&] { return StartPage(j->dc); });
    LOGFONTW lf;
    int32_t points = printfont_read(&lf);
    lf.lfHeight = -MulDiv(points, GetDeviceCaps(j->dc, LOGPIXELSY), 72);
    j->font = CreateFontIndirectW(&lf);
    j->oldfont = HFONT(SelectObject(j->dc, j->font));
    int dpix = GetDeviceCaps(j->dc, LOGPIXELSX), dpiy = GetDeviceCaps(j->dc, LOGPIXELSY);
    if (printopts.usemargins)
        SetViewportOrgEx(j->dc, int(dpix * printopts.margins[0]), int(dpiy * printopts.margins[2]), nullptr);
    if (geometry) {
        TEXTMETRICW tm{};
        GetTextMetricsW(j->dc, &tm);
        printpage_make(geometry, GetDeviceCaps(j->dc, HORZRES), GetDeviceCaps(j->dc, VERTRES), dpix, dpiy,
                       printopts.margins, tm.tmAveCharWidth, tm.tmHeight);
    }
}

void endpage(void* ctx, bool printing) {
    GdiPrintJob* j = jobof(ctx);
    SelectObject(j->dc, j->oldfont);
    DeleteObject(j->font);
    j->font = nullptr;
    SetViewportOrgEx(j->dc, 0, 0, nullptr);
    if (printing) keepfp([&] { return EndPage(j->dc); });
}

void progressopen(void* ctx) {
    GdiPrintJob* j = jobof(ctx);
    HMODULE m = printmesg_module ? printmesg_module : GetModuleHandleW(nullptr);
    j->progress = CreateDialogParamW(m, L"PRINTINGMESG", j->owner, progressproc, 0);
    if (j->progress) {
        ShowWindow(j->progress, SW_SHOW);
        SetFocus(j->progress);
    }
}

void progress(void* ctx, const char16_t* text) {
    GdiPrintJob* j = jobof(ctx);
    if (j->progress && IsWindow(j->progress))
        SetDlgItemTextW(j->progress, 1, reinterpret_cast<const wchar_t*>(text));
}

void progressclose(void* ctx) {
    GdiPrintJob* j = jobof(ctx);
    if (j->progress && IsWindow(j->progress)) DestroyWindow(j->progress);
    j->progress = nullptr;
}

void pump(void* ctx) {
    GdiPrintJob* j = jobof(ctx);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (j->progress && IsWindow(j->progress) && IsDialogMessageW(j->progress, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Text in black on white at (x, y), opaque over width cells.
void drawrow(HDC dc, const wchar_t* text, int n, int x, int y, int cells, int cellx, int celly) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    RECT r{x, y, x + cells * cellx, y + celly};
    ExtTextOutW(dc, x, y, ETO_OPAQUE, &r, text, UINT(n), nullptr);
}

void drawpiece(void* ctx, const char32_t* chars, int32_t len, int32_t width, int32_t x, int32_t y) {
    static wchar_t row[PRINTLINEMAX];
    int32_t n = std::min(len, PRINTLINEMAX);
    for (int32_t i = 0; i < n; i++) row[i] = chars[i] < 0x10000 ? wchar_t(chars[i]) : L'?';
    TEXTMETRICW tm{};
    GetTextMetricsW(jobof(ctx)->dc, &tm);
    drawrow(jobof(ctx)->dc, row, n, x, y, std::max(width, n), tm.tmAveCharWidth, tm.tmHeight);
}

void drawtext(void* ctx, const char16_t* chars, int32_t len, int32_t x, int32_t y) {
    TEXTMETRICW tm{};
    GetTextMetricsW(jobof(ctx)->dc, &tm);
    drawrow(jobof(ctx)->dc, reinterpret_cast<const wchar_t*>(chars), len, x, y, len, tm.tmAveCharWidth,
            tm.tmHeight);
}

void drawrule(void* ctx, int32_t x0, int32_t x1, int32_t y) {
    HDC dc = jobof(ctx)->dc;
    HPEN pen = CreatePen(PS_SOLID, 8, RGB(0, 0, 0)), old = HPEN(SelectObject(dc, pen));
    POINT was;
    MoveToEx(dc, x0, y, &was);
    LineTo(dc, x1, y);
    MoveToEx(dc, was.x, was.y, nullptr);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The stand-in's lines.
struct LineList {
    const char32_t* const* lines;
    const int32_t* lens;
    int32_t count;
};
bool lineof(void* ctx, int32_t index, PrintText* out) {
    auto* l = static_cast<LineList*>(ctx);
    if (index < 0 || index >= l->count) return false;
    *out = {l->lines[index], l->lens[index], nullptr, 0};
    return true;
}

}  // namespace

PrintDevice gdiprintdevice(GdiPrintJob* job) {
    return {job, startdoc, enddoc, startpage, endpage, progressopen, progress, progressclose, pump};
}

void gdiprintdraw(GdiPrintJob* job) { printdraw = {job, drawpiece, drawtext, drawrule}; }

namespace {

// A job on dc (null: the print dialog was cancelled) with the GDI device.
template <class F>
void ondc(HWND owner, HDC dc, F job) {
    GdiPrintJob j{dc, owner, nullptr, nullptr, nullptr};
    PrintDevice dev = gdiprintdevice(&j);
    gdiprintdraw(&j);
    job(dc ? &dev : nullptr);
    printdraw = PrintDraw{};
}

// The same on the printer the print dialog chooses for kind; a job that is
// refused is refused before the dialog.
template <class F>
void onprinter(HWND owner, int kind, F job) {
    bool selected = false;
    HDC dc = printing ? nullptr : printerdc(owner, kind, false, &selected);
    ondc(owner, dc, job);
    if (dc) DeleteDC(dc);
}

}  // namespace

namespace {

// The stand-in window's lines printed on dev.
void linesjob(HWND owner, const PrintDevice* dev, const char32_t* const* lines, const int32_t* lens, int32_t count,
              const char16_t* name, bool fnkind) {
    LineList l{lines, lens, count};
    PrintSource src{&l, lineof, fnkind, PJ_WINDOW};
    PrintFields f{};
    f.objname = name;
    f.nsname = u"#";
    printwindow(owner, src, dev, count, nullptr, &f);
}

}  // namespace

void printlines_dc(HWND owner, HDC dc, const char32_t* const* lines, const int32_t* lens, int32_t count,
                   const char16_t* name, bool fnkind) {
    ondc(owner, dc, [&](const PrintDevice* dev) { linesjob(owner, dev, lines, lens, count, name, fnkind); });
}

void printlines(HWND owner, const char32_t* const* lines, const int32_t* lens, int32_t count, const char16_t* name,
                bool fnkind) {
    onprinter(owner, PRINTKIND_WINDOW,
              [&](const PrintDevice* dev) { linesjob(owner, dev, lines, lens, count, name, fnkind); });
}

void printnames(HWND owner, const char16_t* names) {
    onprinter(owner, PRINTKIND_OBJECTS, [&](const PrintDevice* dev) { printlist(owner, dev, names); });
}
