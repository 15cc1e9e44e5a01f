// The rebuild-errors report.
#include "winshell/winrebuild.h"

#include "appshell/crashtext.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "guiobj/guirebuild.h"
#include "winshell/winclass.h"
#include "winshell/winutil.h"

HWND rebuilderrwindow;

namespace {

constexpr int CLOSE = 2, HEADING = 100, LINES = 101;

// The heading across the top, the lines below it down to the button, the
// button 5 from the bottom right corner: in one batch, nothing activated.
void layout(HWND w, int width, int height) {
    HWND button = GetDlgItem(w, CLOSE);
    RECT b{};
    GetWindowRect(button, &b);
    int bw = b.right - b.left, bh = b.bottom - b.top, five = dpiscaled(w, 5);
    HDWP batch = BeginDeferWindowPos(3);
    constexpr UINT FLAGS = SWP_NOACTIVATE | SWP_NOZORDER;
    if (batch) batch = DeferWindowPos(batch, GetDlgItem(w, HEADING), nullptr, five, five, width - dpiscaled(w, 10), dpiscaled(w, 20), FLAGS);
    if (batch)
        batch = DeferWindowPos(batch, GetDlgItem(w, LINES), nullptr, five, dpiscaled(w, 25), width - dpiscaled(w, 10),
                               height - dpiscaled(w, 35) - bh, FLAGS);
    if (batch) batch = DeferWindowPos(batch, button, nullptr, width - five - bw, height - five - bh, 0, 0, FLAGS | SWP_NOSIZE);
    if (batch) EndDeferWindowPos(batch);
}

int showreport(const char16_t* text) { return rebuilderr_show(text); }

}  // namespace

INT_PTR CALLBACK rebuilderr_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        rebuilderrwindow = w;
        if (shellfont) SendDlgItemMessageW(w, LINES, WM_SETFONT, WPARAM(shellfont), FALSE);
        SetDlgItemTextW(w, LINES, reinterpret_cast<const wchar_t*>(lp));
        SetWindowTextW(w, L"Quorel Vessa-64 Load Error");
        RECT c;
        GetClientRect(w, &c);
        layout(w, c.right, c.bottom);
        return TRUE;
    }
    case WM_SIZE: layout(w, LOWORD(lp), HIWORD(lp)); return TRUE;
    case WM_CLOSE: EndDialog(w, 0); return TRUE;
    case WM_COMMAND:
    case WM_MENUCOMMAND: {
        int id = msg == WM_MENUCOMMAND ? int(GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp))) : LOWORD(wp);
        if (id == IDOK || id == CLOSE) EndDialog(w, IDOK);
        return TRUE;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORDLG:
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
        return INT_PTR(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY: rebuilderrwindow = nullptr; break;
    default: break;
    }
    return FALSE;
}

int rebuilderr_show(const char16_t* text) {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    evlog_report(2, "Load failed to rebuild objects");
    if (suppresspopups()) return 2;
    return int(DialogBoxParamW(GetModuleHandleW(nullptr), L"RebuildErr", nullptr, rebuilderr_proc, LPARAM(text)));
}

void winrebuild_install() {
    if (!(optionword & OW_CONSOLE)) rebuilderr_hook = showreport;
}
