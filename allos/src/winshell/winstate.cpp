// Visible, Active and State on live windows.
#include "winshell/winstate.h"

#include "controls/tabs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/thread.h"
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
        // the program draws an owner-drawn one's check
        if (type == BS_OWNERDRAW) InvalidateRect(w, nullptr, FALSE);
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

void win_syncvisible(int32_t n) {
    const uint8_t* r = guirec_try(n);
    // a TabControl's page shows only while its tab is the selected one
    if (!r || r[RB_KIND] != SK_WINDOW || tabcontrol_pagehidden(n)) return;
    HWND w = recget<HWND>(r, WR_WINDOW);
    if (w && bool(IsWindowVisible(w)) != bool(recflags(r) & GF_VISIBLE)) win_setvisible(n, w);
}

namespace {

// The focus window saved by the event loop and the APL thread that saved it.
HWND savedfocus;
W savedthread = -1;

}  // namespace

void win_savefocus(HWND w) {
    savedfocus = w;
    savedthread = thr_curtid();
}

void win_forgetfocus(HWND w) {
    if (w && (savedfocus == w || IsChild(w, savedfocus))) savedfocus = nullptr;
}

bool win_restorefocus() {
    if (!savedfocus || savedthread != thr_curtid()) return false;
    HWND w = savedfocus;
    savedfocus = nullptr;
    if (!IsWindow(w) || !IsWindowVisible(w) || GetFocus() == w) return false;
    SetFocus(w);
    return true;
}

ThemeCalls win_themecalls;
HANDLE win_windowtheme;

// The theme calls, from uxtheme.dll at the first need (those put in place
// before are kept).
void win_bindtheme() {
    static bool bound;
    if (bound) return;
    bound = true;
    HMODULE m = lib_system(L"uxtheme.dll");
    if (!m) return;
    if (!win_themecalls.themed)
        win_themecalls.themed = reinterpret_cast<BOOL(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(m, "IsAppThemed")));
    if (!win_themecalls.open)
        win_themecalls.open = reinterpret_cast<HANDLE(WINAPI*)(HWND, LPCWSTR)>(
            reinterpret_cast<void*>(GetProcAddress(m, "OpenThemeData")));
    if (!win_themecalls.close)
        win_themecalls.close = reinterpret_cast<HRESULT(WINAPI*)(HANDLE)>(
            reinterpret_cast<void*>(GetProcAddress(m, "CloseThemeData")));
}

namespace {

// Whether the windows' theme is open: tried at each settle until it is,
// while the program's windows are themed.
bool themeopen() {
    if (win_windowtheme) return true;
    win_bindtheme();
    const ThemeCalls& t = win_themecalls;
    if (t.themed && t.open && t.themed()) win_windowtheme = t.open(nullptr, L"WINDOW");
    return win_windowtheme != nullptr;
}

}  // namespace

void win_settled(int restore) {
    // themed windows keep the order they are in; the focus still goes back
    bool themed = themeopen();
    if (win_restorefocus() || !restore || themed) return;
    HWND focus = GetFocus();
    if (!focus) return;
    // an open drop-down list would close under the move
    HWND top = win_toplevel(focus);
    COMBOBOXINFO cb{};
    cb.cbSize = sizeof cb;
    for (HWND c = focus; c && c != top; c = GetParent(c))
        if (GetComboBoxInfo(c, &cb) && SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0)) return;
    if (top && !IsIconic(top)) SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void winstate_install() {
    guisvc.focuswindow = [] { return reinterpret_cast<intptr_t>(GetFocus()); };
    guisvc.refocuslater = [](intptr_t w) { win_savefocus(reinterpret_cast<HWND>(w)); };
    guisvc.refocuswaiting = [] { return savedfocus && savedthread == thr_curtid(); };
    guisvc.restorefocus = win_restorefocus;
}
