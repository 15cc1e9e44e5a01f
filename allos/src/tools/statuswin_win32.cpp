// The Status window and the window side of the Status output.
#include "tools/statuswin_win32.h"

#include <richedit.h>

#include <cwchar>

#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "tools/devframe.h"
#include "tools/devframe_win32.h"
#include "tools/dock_win32.h"
#include "tools/dpi.h"
#include "tools/status.h"
#include "winshell/wincells.h"
#include "winshell/winicons.h"

HWND statuswindow;

namespace {

constexpr int ID_TEXT = 100, ID_CLOSE = 2;
constexpr int CMD_CLOSE = 2, CMD_CLEARALL = 3, CMD_CLEARSEL = 4, CMD_COPY = 8, CMD_SELECTALL = 16,
              CMD_AUTOSHOW = 32;
constexpr int32_t CMD_STATUS = 61500;
constexpr UINT WM_PANEMOVED = 5139, WM_PANESHOWN = 5192, WM_PANEITEMS = 5155;
// The Background element of the Status colours shares the information code.
constexpr int ELEM_INFO = 100;
wchar_t classname[64];

HWND textcontrol(HWND w) { return w ? GetDlgItem(w, ID_TEXT) : nullptr; }

// The rich-text control's own procedure: without the keys that would keep
// the focus from leaving it.
LRESULT CALLBACK editproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto own = reinterpret_cast<WNDPROC>(GetPropW(w, L"QuorelStatusEdit"));
    if (msg == WM_GETDLGCODE)
        return CallWindowProcW(own, w, msg, wp, lp) & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_HASSETSEL);
    if (msg == WM_DESTROY) {
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        RemovePropW(w, L"QuorelStatusEdit");
    }
    return CallWindowProcW(own, w, msg, wp, lp);
}

void maketext(HWND w) {
    HWND t = CreateWindowExW(0, L"RichEdit20W", L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_SUNKEN | ES_READONLY |
                                 ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE,
                             0, 0, 0, 0, w, reinterpret_cast<HMENU>(ID_TEXT), GetModuleHandleW(nullptr), nullptr);
    if (!t) return;
    SendMessageW(t, EM_SETBKGNDCOLOR, 0, status_elementrgb(ELEM_INFO, true));
    SetPropW(t, L"QuorelStatusEdit", reinterpret_cast<HANDLE>(GetWindowLongPtrW(t, GWLP_WNDPROC)));
    SetWindowLongPtrW(t, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editproc));
    if (aplfonts[0]) SendMessageW(t, WM_SETFONT, reinterpret_cast<WPARAM>(aplfonts[0]), 0);
}

bool floating(HWND w) { return !(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD); }

void layout(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    HWND t = textcontrol(w);
    if (!floating(w)) {
        if (t) MoveWindow(t, 0, 0, r.right, r.bottom, TRUE);
        return;
    }
    int bw = dpi_scale(100), bh = dpi_scale(25);
    if (HWND b = GetDlgItem(w, ID_CLOSE)) MoveWindow(b, r.right - 10 - bw, r.bottom - 10 - bh, bw, bh, TRUE);
    if (t) MoveWindow(t, 10, 10, r.right - 20, r.bottom - bh - 30, TRUE);
}

void clear(bool confirm, bool all) {
    HWND t = textcontrol(statuswindow);
    if (!t) return;
    if (confirm && MessageBoxW(statuswindow, all ? L"Clear Current Contents?" : L"Clear Current Selection?",
                               L"Quorel Vessa Status", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (all) SendMessageW(t, EM_SETSEL, 0, -1);
    SendMessageW(t, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
}

// The Status menu's commands; false for any other.
bool command(HWND w, UINT id) {
    switch (id) {
    case CMD_CLOSE: DestroyWindow(w); return true;
    case CMD_CLEARALL: clear(true, true); return true;
    case CMD_CLEARSEL: clear(true, false); return true;
    case CMD_COPY: SendMessageW(textcontrol(w), WM_COPY, 0, 0); return true;
    case CMD_SELECTALL: SendMessageW(textcontrol(w), EM_SETSEL, 0, -1); return true;
    case CMD_AUTOSHOW: status_toggleauto(); return true;
    }
    return false;
}

// The Status menu's second submenu with the docking framework's pane items,
// at the cursor.
void contextmenu(HWND w) {
    HMENU menu = reslibrary ? LoadMenuW(reslibrary, L"StatusMenu") : nullptr;
    if (!menu) return;
    HMENU sub = GetSubMenu(menu, 1);
    SendMessageW(w, WM_PANEITEMS, reinterpret_cast<WPARAM>(sub), 0);
    POINT at;
    GetCursorPos(&at);
    TrackPopupMenu(sub, TPM_LEFTBUTTON, at.x, at.y, 0, w, nullptr);
    DestroyMenu(menu);
}

LRESULT CALLBACK statusproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        statuswindow = w;
        dlg_subclass(w, L"Status", DF_NOCHECK, CMD_STATUS);
        maketext(w);
        if (floating(w)) {
            HWND b = CreateWindowExW(0, L"BUTTON", L"&Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                                     0, 0, 0, w, reinterpret_cast<HMENU>(ID_CLOSE), GetModuleHandleW(nullptr),
                                     nullptr);
            SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        }
        return 0;
    case WM_SIZE:
        layout(w);
        if (!floating(w)) InvalidateRect(textcontrol(w), nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        if (HWND t = textcontrol(w)) SetFocus(t);
        return 0;
    case WM_COMMAND:
        if (command(w, LOWORD(wp))) return 0;
        break;
    case WM_MENUCOMMAND:
        if (command(w, GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp)))) return 0;
        break;
    // answered non-zero: taken here, so the docking framework shows no docker menu
    case WM_CONTEXTMENU: contextmenu(w); return 1;
    case WM_INITMENUPOPUP:
        if (!HIWORD(lp))
            CheckMenuItem(reinterpret_cast<HMENU>(wp), CMD_AUTOSHOW,
                          MF_BYCOMMAND | (status_autoshow() ? MF_CHECKED : MF_UNCHECKED));
        return 0;
    case WM_PANEMOVED: {
        // the pane made again elsewhere: the old window's text goes into the new one
        HWND old = reinterpret_cast<HWND>(wp), now = reinterpret_cast<HWND>(lp);
        // pointer messages act only between windows of this thread
        if (!IsWindow(old) || !IsWindow(now) || GetWindowThreadProcessId(old, nullptr) != GetCurrentThreadId() ||
            GetWindowThreadProcessId(now, nullptr) != GetCurrentThreadId())
            break;
        HWND t = textcontrol(old);
        if (!t || old == now) return 1;
        if (HWND fresh = textcontrol(now)) DestroyWindow(fresh);
        SetParent(t, now);
        layout(now);
        return 1;
    }
    case WM_PANESHOWN: UpdateWindow(w); return 1;
    case WM_DESTROY:
        if (statuswindow == w) statuswindow = nullptr;
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

bool exists() { return statuswindow != nullptr; }

void open() { dock_show(nullptr, PANE_STATUS, nullptr); }

void append(const char16_t* text, size_t n, int32_t cls) {
    HWND t = textcontrol(statuswindow);
    if (!t) return;
    CHARFORMATW cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = status_colour(cls);
    // the control's own count (a line end is one), which it keeps without
    // walking the text as the count with CR LF pairs does
    GETTEXTLENGTHEX how{GTL_NUMCHARS, 1200};
    LRESULT len = SendMessageW(t, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0);
    SendMessageW(t, EM_SETSEL, len, len);
    SendMessageW(t, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    // the control wants a 0-ended text
    wchar_t piece[1025];
    for (size_t i = 0; i < n;) {
        size_t k = 0;
        while (i < n && k < 1024) piece[k++] = wchar_t(text[i++]);
        piece[k] = 0;
        SendMessageW(t, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece));
    }
    SendMessageW(t, EM_LINESCROLL, 0, 1);
    UpdateWindow(t);
}

int32_t linecount() { return int32_t(SendMessageW(textcontrol(statuswindow), EM_GETLINECOUNT, 0, 0)); }

// Measured on the Status window's context in the font its text control
// was given.
int32_t textwidth(const char16_t* text, size_t n) {
    HDC dc = textcontrol(statuswindow) ? GetDC(statuswindow) : nullptr;
    if (!dc) return 0;
    HGDIOBJ old = aplfonts[0] ? SelectObject(dc, aplfonts[0]) : nullptr;
    SIZE s{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text), int(n < 0x7FFFFFFF ? n : 0x7FFFFFFF), &s);
    if (old) SelectObject(dc, old);
    ReleaseDC(statuswindow, dc);
    return s.cx < 0xFFFF ? int32_t(s.cx) : 0xFFFF;
}

}  // namespace

COLORREF status_colour(int cls) {
    int e = status_colourelement(cls);
    return e ? status_elementrgb(e, false) : GetSysColor(COLOR_WINDOWTEXT);
}

HWND status_create(int x, int y, int w, int h, HWND parent, DWORD style) {
    // the Status menu comes with the resource library
    if (!reslibrary || (optionword & OW_NOSESSION)) return nullptr;
    if (!*classname) {
        LoadLibraryW(L"riched20.dll");
        std::swprintf(classname, 64, L"QuorelOutput%p", static_cast<void*>(&statuswindow));
        WNDCLASSW wc{};
        wc.lpfnWndProc = statusproc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = classname;
        RegisterClassW(&wc);
    }
    return CreateWindowExW(0, classname, L"Status", style | WS_CLIPCHILDREN, x, y, w, h, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void statuswin_install() {
    statussvc.exists = exists;
    statussvc.open = open;
    statussvc.append = append;
    statussvc.linecount = linecount;
    statussvc.clear = clear;
    statussvc.textwidth = textwidth;
}
