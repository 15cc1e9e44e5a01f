// Visible, Active, State, Range, Thumb, MaskCol and AlphaBlend on live windows.
#include "winshell/winstate.h"

#include <commctrl.h>

#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guitable.h"
#include "winshell/winutil.h"

namespace {

// The MDI client a window sits in, or null.
HWND mdiclientof(HWND w) {
    return GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_MDICHILD ? GetParent(w) : nullptr;
}

void showform(HWND w, int state) {
    HWND client = mdiclientof(w);
    auto wp = reinterpret_cast<WPARAM>(w);
    if (state == 1)
        ShowWindow(w, SW_SHOWMINNOACTIVE);
    else if (state == 2 && client)
        SendMessageW(client, WM_MDIMAXIMIZE, wp, 0);
    else if (state == 2)
        ShowWindow(w, SW_SHOWMAXIMIZED);
    else if (client)
        SendMessageW(client, WM_MDIRESTORE, wp, 0);
    else
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace

void win_setvisible(int32_t n, HWND w) {
    const uint8_t* r = guirec(n);
    uint32_t f = recflags(r);
    int cls = r[RB_CLASS];
    if (!(f & GF_VISIBLE))
        ShowWindow(w, SW_HIDE);
    else if (cls == GC_FORM || cls == GC_SUBFORM)
        showform(w, (f >> 16) & 3);
    else
        SetWindowPos(w, nullptr, 0, 0, 0, 0,
                     SWP_NOSENDCHANGING | SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (HWND client = mdiclientof(w)) SendMessageW(client, WM_MDIREFRESHMENU, 0, 0);
}

void win_setstate(int32_t n, HWND w) {
    const uint8_t* r = guirec(n);
    int state = (recflags(r) >> 16) & 3, cls = r[RB_CLASS];
    if (cls == GC_BUTTON) {
        LONG_PTR type = GetWindowLongPtrW(w, GWL_STYLE) & BS_TYPEMASK;
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) SendMessageW(w, BM_SETCHECK, state, 0);
        return;
    }
    if ((cls != GC_FORM && cls != GC_SUBFORM) || !IsWindowVisible(w)) return;
    HWND client = mdiclientof(w);
    auto wp = reinterpret_cast<WPARAM>(w);
    if (state == 1) {
        ShowWindow(w, win_hasfocus(w) ? SW_MINIMIZE : SW_SHOWMINNOACTIVE);
    } else if (client) {
        SendMessageW(client, state == 2 ? WM_MDIMAXIMIZE : WM_MDIRESTORE, wp, 0);
    } else if (state == 2) {
        ShowWindow(w, SW_MAXIMIZE);
    } else {
        // restored to its normal place, not to a maximised one
        WINDOWPLACEMENT p{};
        p.length = sizeof p;
        GetWindowPlacement(w, &p);
        p.flags &= ~WPF_RESTORETOMAXIMIZED;
        SetWindowPlacement(w, &p);
        ShowWindow(w, SW_RESTORE);
    }
}

void win_setscroll(int32_t n, HWND w) {
    GuiScroll s;
    if (!gui_scroll(n, &s)) return;
    switch (guirec(n)[RB_CLASS]) {
    case GC_SCROLL:
        SetScrollRange(w, SB_CTL, s.low, s.high, FALSE);
        SetScrollPos(w, SB_CTL, s.thumb, TRUE);
        break;
    case GC_TRACKBAR:
        SendMessageW(w, TBM_SETRANGEMIN, FALSE, s.low);
        SendMessageW(w, TBM_SETRANGEMAX, TRUE, s.high);
        SendMessageW(w, TBM_SETPOS, TRUE, s.thumb);
        break;
    default:
        SendMessageW(w, PBM_SETRANGE32, s.low, s.high);
        SendMessageW(w, PBM_SETPOS, s.thumb, 0);
        break;
    }
}

void win_setactive(int32_t n, HWND w) { EnableWindow(w, (recflags(guirec(n)) & GF_ACTIVE) != 0); }

void win_setlayered(int32_t n, HWND w) {
    GuiLayered l;
    gui_layered(n, &l);
    const uint8_t* c = l.maskcol;
    int kind = int8_t(c[0]);
    // kind 2 (None) keys black; a negative kind is a system colour
    COLORREF key = kind == 1 ? RGB(c[1], c[2], c[3]) : kind < 0 ? GetSysColor(-kind - 1) : 0;
    DWORD how = (kind ? LWA_COLORKEY : 0) | (l.alpha < 256 ? LWA_ALPHA : 0);
    LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
    if (!how) {
        SetWindowLongPtrW(w, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
        return;
    }
    SetWindowLongPtrW(w, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(w, key, BYTE(l.alpha < 256 ? l.alpha : 0), how);
}
