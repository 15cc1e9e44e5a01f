// Visible, Active and State on live windows.
#include "winshell/winstate.h"

#include "guiobj/guiclass.h"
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

void win_setactive(int32_t n, HWND w) { EnableWindow(w, (recflags(guirec(n)) & GF_ACTIVE) != 0); }
