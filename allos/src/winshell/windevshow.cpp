#include "winshell/windevshow.h"

#include <string_view>

#include "appshell/devforms.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "state/settings.h"
#include "winshell/windevform.h"
#include "winshell/winmodal.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"
#include "winshell/winsession.h"

void safesetfocus_standin(HWND w) {
    if (w && IsWindow(w)) SetFocus(w);
}

void showidewindow(HWND w) {
    if (!w) return;
    setlasttoplevel(win_toplevel(w));
    if (!IsWindowVisible(w)) {
        if (w == devformsvc.sessionwindow()) return;
        ShowWindow(formof(w), SW_SHOWNA);
        ShowWindow(w, SW_SHOWNA);
        if (devwinsvc.kindof(w) == DW_TRACER)
            devwindows_each([&](HWND t) {
                HWND form = formoftext(t);
                if (t != w && devwinsvc.samestack(w, t) && !IsWindowVisible(form)) ShowWindow(form, SW_SHOWNOACTIVATE);
            });
    }
    safesetfocus_standin(w);
}

void raiseform(HWND w) {
    HWND form = formoftext(w);
    HWND parent = form ? GetParent(form) : nullptr;
    wchar_t name[16];
    if (parent && GetClassNameW(parent, name, 16) && std::wstring_view(name) == L"MDIClient")
        SendMessageW(parent, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(form), 0);
    else
        BringWindowToTop(win_toplevel(w));
}

void showformstate(HWND w, int mode) {
    HWND form = formof(w);
    if (mode == 1) {
        bool hidden = !IsWindowVisible(form);
        if (!hidden && !IsIconic(form)) return;
        window_prop_set(form, PROP_SHOWSTATE, formstatekept(hidden, IsIconic(form), IsZoomed(form)), nullptr);
        if (!win_ischild(form)) setlasttoplevel(form);
        ShowWindow(form, SW_SHOWNOACTIVATE);
        return;
    }
    // no kept state reads as 0, which no state is
    intptr_t kept = window_prop_get(form, PROP_SHOWSTATE);
    ShowWindow(form, formstateshow(kept != 0, int(kept)));
}

int showform(HWND w) {
    HWND form = formof(w);
    if (!IsWindowVisible(form) || IsIconic(form)) ShowWindow(form, SW_SHOWNORMAL);
    return 1;
}

bool isdocked(HWND w) {
    HWND form = formof(w);
    return IsZoomed(form) || win_ischild(form);
}

bool windowvisible(int id) {
    HWND w = devwindow(id);
    return w && IsWindowVisible(w);
}

HWND focusifable(HWND w) {
    // a window inside a disabled form takes no input either
    if (!w || !IsWindow(w) || !IsWindowVisible(w) || !IsWindowEnabled(w) || !IsWindowEnabled(win_toplevel(w)))
        return nullptr;
    return SetFocus(w);
}

void warpmousein(HWND w) {
    RECT r;
    POINT p;
    if (!GetWindowRect(w, &r) || !GetCursorPos(&p) || PtInRect(&r, p)) return;
    RECT c;
    GetClientRect(w, &c);
    POINT centre{c.right / 2, c.bottom / 2};
    ClientToScreen(w, &centre);
    SetCursorPos(centre.x, centre.y);
}

HWND refocusafterclose(HWND text, HWND form) {
    HWND focus = GetFocus();
    if (!focus || (focus != form && !IsChild(form, focus))) return nullptr;
    HWND back = reinterpret_cast<HWND>(window_prop_get(text, PROP_RETURNFOCUS));
    HWND got = nullptr;
    if (back && focusifable(back)) got = back;
    else if (HWND owner = GetWindow(form, GW_OWNER); owner && focusifable(owner)) got = owner;
    if (!got) return nullptr;
    if (devwinsvc.kindof(got) >= 0 || got == devformsvc.sessionwindow()) {
        HWND top = win_toplevel(got);
        if (top && win_ischild(top)) {
            if (lasttoplevel) BringWindowToTop(lasttoplevel);
        } else {
            BringWindowToTop(top);
            setlasttoplevel(top);
        }
    }
    if (setting_int(u"QuorelWarpMouse", 0)) {
        ShowWindow(got, SW_SHOWNORMAL);
        warpmousein(got);
    }
    return got;
}

// Mode 1 tells the Debugger pane, which, like the MDI client, comes with the
// window manager: until then every form is destroyed as it is.
void closeform(int, HWND text) {
    HWND form = formoftext(text);
    if (!form) return;
    refocusafterclose(text, form);
    DestroyWindow(form);
    if (editonly_standin()) aplexit(0);
}

void showsession() {
    static HWND remembered;
    HWND sm = devformsvc.smwindow();
    if (sm && GetFocus() != sm) {
        remembered = GetFocus();
        showidewindow(sm);
        return;
    }
    HWND back = remembered && IsWindow(remembered) ? remembered : devformsvc.sessionwindow();
    remembered = nullptr;
    showidewindow(back);
}

// The Forms and dialogs as around a modal dialog of ⎕DQ: a window the
// user's code had disabled stays disabled after the edit.
void enableallwindows(bool enable) {
    devwindows_each([&](HWND t) { EnableWindow(formoftext(t), enable); });
    modal_allwindows(!enable);
}

int confirmexit(int id, int command) {
    HWND text = devwindow(id);
    return confirmcommand(command, devwinsvc.changed(id),
                          [](void* t) { return changedprompt(static_cast<HWND>(t)); }, text);
}

int changedprompt(HWND text) {
    if (editonly_standin()) return ANSWER_YES;
    HWND form = formoftext(text);
    wchar_t title[512], prompt[700];
    GetWindowTextW(form, title, 512);
    changedtext(reinterpret_cast<const char16_t*>(title), reinterpret_cast<char16_t*>(prompt), 700);
    if (IsIconic(form)) ShowWindow(form, SW_RESTORE);
    HWND focus = GetFocus();
    int answer = aplmessagebox(nullptr, reinterpret_cast<const char16_t*>(prompt), u"Quorel Vessa-64",
                               MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL, ANSWER_YES);
    safesetfocus_standin(focus);
    return answer;
}
