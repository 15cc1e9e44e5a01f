// The window side of the methods that reach controls and the system: a
// message to an object's control, the client size its position is measured
// in and its own, the extent of a text in its font, a client extent with its frame, a
// month calendar's messages, the states and label editing of tree and list
// items, and the end of the system's session (the shutdown privilege
// enabled first).
#include <windows.h>

#include <commctrl.h>

#include <cwchar>

#include "controls/calendar_win32.h"
#include "graphics/fonts_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiitemmeth.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "winshell/winmethods.h"
#include "winshell/winnotify.h"
#include "winshell/winutil.h"

namespace {

intptr_t ctlsend(int32_t n, uint32_t msg, uintptr_t wp, intptr_t lp) {
    HWND w = win_ofobject(n);
    if (!w) return 0;
    // a list view's header lets only the user's drags that a callback
    // allowed, and a method's width, change a column
    bool width = msg == LVM_SETCOLUMNWIDTH;
    if (width) colwidthallowed = true;
    LRESULT r = SendMessageW(w, msg, wp, lp);
    if (width) colwidthallowed = false;
    return r;
}

bool parentsize(int32_t n, int32_t* w, int32_t* h) {
    HWND win = win_ofobject(n);
    HWND p = win ? GetParent(win) : nullptr;
    RECT r;
    if (!p || !GetClientRect(p, &r)) return false;
    *w = r.right, *h = r.bottom;
    return true;
}

bool clientsize(int32_t n, int32_t* w, int32_t* h) {
    HWND win = win_ofobject(n);
    RECT r;
    if (!win || !GetClientRect(win, &r)) return false;
    *w = r.right, *h = r.bottom;
    return true;
}

bool textextent(int32_t n, int32_t font, const char16_t* text, int32_t* h, int32_t* w) {
    HWND win = win_ofobject(n);
    HDC dc = GetDC(win);
    if (!dc) return false;
    // a font given that is no Font leaves the device's own
    HFONT f = font > 0 ? font_handle(font) : font < 0 ? nullptr : objfont(n);
    HGDIOBJ old = f ? SelectObject(dc, f) : nullptr;
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    int32_t lines = 0, widest = 0;
    for (const char16_t* s = text;; lines++) {
        const char16_t* e = s;
        while (*e && *e != u'\n') e++;
        SIZE sz{};
        GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(s), int(e - s), &sz);
        if (sz.cx > widest) widest = sz.cx;
        if (!*e) {
            lines++;
            break;
        }
        s = e + 1;
    }
    if (f) SelectObject(dc, old);
    ReleaseDC(win, dc);
    *h = lines * tm.tmHeight, *w = widest;
    return true;
}

intptr_t calendarsend(int32_t n, uint32_t msg, uintptr_t wp, intptr_t lp) {
    HWND w = win_ofobject(n);
    if (w && guirec(n)[RB_CLASS] == GC_DATETIMEPICKER) {
        w = reinterpret_cast<HWND>(SendMessageW(w, DTM_GETMONTHCAL, 0, 0));
        if (w && !IsWindowVisible(w)) w = nullptr;
    }
    if (!w) return 0;
    // the bold days given are kept for the months the calendar moves to
    if (msg == MCM_SETDAYSTATE) calendar_keepdaystates(n, w, int(wp), reinterpret_cast<const uint32_t*>(lp));
    return SendMessageW(w, msg, wp, lp);
}

// A client extent widened by the window's frame, its menu left out.
bool framesize(int32_t n, int32_t* w, int32_t* h) {
    HWND win = win_ofobject(n);
    RECT r{0, 0, *w, *h};
    if (!win || !AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrW(win, GWL_STYLE)), FALSE,
                                    DWORD(GetWindowLongPtrW(win, GWL_EXSTYLE))))
        return false;
    *w = r.right - r.left, *h = r.bottom - r.top;
    return true;
}

// An item's state with its state image: 0x1000 stands for a checked item.
constexpr UINT STATEMASK = 0xF0FF, STATEIMAGES = 0xF000, UNCHECKED = 0x1000, CHECKED = 0x2000, CHECKFLAG = 0x1000;

int32_t readstate(HWND w, bool tree, intptr_t h) {
    if (tree) {
        TVITEMW t{};
        t.mask = TVIF_STATE | TVIF_HANDLE;
        t.hItem = reinterpret_cast<HTREEITEM>(h);
        t.stateMask = STATEMASK;
        return SendMessageW(w, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&t)) ? int32_t(t.state & STATEMASK) : -1;
    }
    if (h >= SendMessageW(w, LVM_GETITEMCOUNT, 0, 0)) return -1;
    LVITEMW l{};
    l.mask = LVIF_STATE;
    l.iItem = int(h);
    l.stateMask = STATEMASK;
    return SendMessageW(w, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&l)) ? int32_t(l.state & STATEMASK) : -1;
}

int32_t itemstate(int32_t n, intptr_t h, int32_t state) {
    HWND w = win_ofobject(n);
    if (!w) return -1;
    bool tree = guirec(n)[RB_CLASS] == GC_TREEVIEW;
    int32_t old = readstate(w, tree, h);
    if (old < 0) return -1;
    auto shown = [](int32_t s) {
        UINT image = s & STATEIMAGES;
        return image && image != UNCHECKED ? (s & 0xFFF) | CHECKFLAG : s & 0xFFF;
    };
    if (state < 0) return shown(old);
    UINT s = (UINT(state) & ~CHECKFLAG & STATEMASK) | (state & CHECKFLAG ? CHECKED : UNCHECKED);
    if (tree) {
        // an item opens and closes through the tree, which shows its children
        // (and asks no callback whether it may)
        gui_byprogram = 2;
        if (!(s & TVIS_EXPANDED) && (old & TVIS_EXPANDED)) SendMessageW(w, TVM_EXPAND, TVE_COLLAPSE, h);
        if ((s & TVIS_EXPANDED) && !(old & TVIS_EXPANDED)) SendMessageW(w, TVM_EXPAND, TVE_EXPAND, h);
        gui_byprogram = 0;
        TVITEMW t{};
        t.mask = TVIF_STATE | TVIF_HANDLE;
        t.hItem = reinterpret_cast<HTREEITEM>(h);
        t.stateMask = STATEMASK;
        t.state = s;
        SendMessageW(w, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&t));
    } else {
        LVITEMW l{};
        l.mask = LVIF_STATE;
        l.iItem = int(h);
        l.stateMask = STATEMASK;
        l.state = s;
        SendMessageW(w, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&l));
    }
    return old;
}

intptr_t editlabel(int32_t n, intptr_t h) {
    HWND w = win_ofobject(n);
    if (!w) return 0;
    SetFocus(w);
    if (guirec(n)[RB_CLASS] == GC_TREEVIEW) return SendMessageW(w, TVM_EDITLABELW, 0, h);
    LRESULT r = SendMessageW(w, LVM_EDITLABELW, WPARAM(h), 0);
    if (HWND e = reinterpret_cast<HWND>(SendMessageW(w, LVM_GETEDITCONTROL, 0, 0))) SetFocus(e);
    return r;
}

void setlabel(int32_t n, intptr_t h, const char16_t* text) {
    HWND w = win_ofobject(n);
    if (!w) return;
    auto* t = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(text));
    if (guirec(n)[RB_CLASS] == GC_TREEVIEW) {
        TVITEMW it{};
        it.mask = TVIF_TEXT | TVIF_HANDLE;
        it.hItem = reinterpret_cast<HTREEITEM>(h);
        it.pszText = t;
        SendMessageW(w, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    } else {
        LVITEMW it{};
        it.iSubItem = 0;
        it.pszText = t;
        SendMessageW(w, LVM_SETITEMTEXTW, WPARAM(h), reinterpret_cast<LPARAM>(&it));
    }
}

// The privilege is enabled only when the token really holds it: a token
// without it answers ERROR_NOT_ALL_ASSIGNED and nothing may close.
bool shutdown(uint32_t flags, bool now) {
    if (now) return ExitWindowsEx(flags, 0) != 0;
    return shutdownprivilege(OpenProcessToken, LookupPrivilegeValueW, AdjustTokenPrivileges);
}

}  // namespace

bool shutdownprivilege(OpenTokenFn open, LookupPrivilegeFn lookup, AdjustPrivilegeFn adjust) {
    HANDLE token;
    if (!open(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
    TOKEN_PRIVILEGES tp{};
    tp.PrivilegeCount = 1;
    tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool ok = lookup(nullptr, L"SeShutdownPrivilege", &tp.Privileges[0].Luid) &&
              adjust(token, FALSE, &tp, 0, nullptr, nullptr) && GetLastError() != ERROR_NOT_ALL_ASSIGNED;
    CloseHandle(token);
    return ok;
}

void winmethods_install() {
    guisvc.ctlsend = ctlsend;
    guisvc.parentsize = parentsize;
    guisvc.clientsize = clientsize;
    guisvc.textextent = textextent;
    guisvc.shutdown = shutdown;
    guisvc.framesize = framesize;
    guisvc.itemstate = itemstate;
    guisvc.editlabel = editlabel;
    guisvc.setlabel = setlabel;
    guisvc.calendarsend = calendarsend;
}
