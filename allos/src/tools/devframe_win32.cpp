// The development windows' frame behaviour.
#include "tools/devframe_win32.h"

#include <prsht.h>

#include <cstdlib>
#include <cwchar>

#include "appshell/captions.h"
#include "appshell/kblayout.h"
#include "appshell/msgbox.h"
#include "appshell/sessform.h"
#include "appshell/w3task.h"
#include "controls/frames_win32.h"
#include "guiobj/guicheck.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "state/settings.h"
#include "tools/devframe.h"
#include "tools/dock_win32.h"
#include "winshell/winicons.h"
#include "tools/dpi_win32.h"
#include "winshell/winapp.h"
#include "winshell/wincells.h"
#include "winshell/winprops.h"
#include "winshell/winsession.h"

bool (*frame_store)(const char16_t*, const char16_t*) = regwritestring;
HWND framedialog, framesheet;

namespace {

constexpr int32_t WP_FRAME = 13;
constexpr UINT WM_SAVEDRECT = 13312, WM_SAVERECT = 13313, WM_TITLEFREE = 2192, WM_FRAMEDESTROY = 2210,
               WM_FRAMEENABLE = 2249, WM_FONTQUERY = 5137, WM_CHILDPASS = 2208;
constexpr size_t TITLECAP = 1024, CHILDTITLECAP = 512, SETTINGCAP = 64;

struct Frame {
    char16_t name[FRAMENAMEMAX + 1];
    uint32_t flags;
    WNDPROC previous;
    int32_t command;
};

Frame* frameof(HWND w) { return reinterpret_cast<Frame*>(window_prop_get(w, WP_FRAME)); }

const char16_t* u16(const wchar_t* s) { return reinterpret_cast<const char16_t*>(s); }
const wchar_t* wide(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

bool savedrect(const Frame* f, FrameBox* out) {
    if (!*f->name) return false;
    char16_t key[SETTINGCAP];
    frame_rectsetting(f->name, key, SETTINGCAP);
    int32_t r[4];
    if (windowrectparse(get_setting(key, SET_USUAL), r) != 4) return false;
    *out = {r[0], r[1], r[2], r[3]};
    return true;
}

bool ontop(const Frame* f) {
    char16_t key[SETTINGCAP];
    frame_ontopsetting(f->name, key, SETTINGCAP);
    const char16_t* v = get_setting(key, SET_USUAL);
    return v && std::wcstol(wide(v), nullptr, 10) != 0;
}

void saverect(HWND w, const Frame* f) {
    if ((f->flags & DF_NORECT) || !*f->name || IsIconic(w) || IsZoomed(w) ||
        (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD))
        return;
    RECT r;
    GetWindowRect(w, &r);
    int32_t v[4] = {r.left, r.top, r.right, r.bottom};
    char16_t key[SETTINGCAP], text[SETTINGCAP];
    frame_rectsetting(f->name, key, SETTINGCAP);
    windowrecttext(v, text, SETTINGCAP);
    frame_store(key, text);
}

void restorerect(HWND w, const Frame* f) {
    FrameBox saved;
    if (!savedrect(f, &saved)) return;
    RECT now;
    GetWindowRect(w, &now);
    FrameBox r = frame_restored(saved, {now.left, now.top, now.right, now.bottom}, f->flags & DF_KEEPSIZE);
    RECT fit{r.left, r.top, r.right, r.bottom};
    fitonmonitor(POINT{fit.left, fit.top}, &fit, 0);
    MoveWindow(w, fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top, FALSE);
}

void settopmost(HWND w, bool on) {
    SetWindowPos(w, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

// The session's items that show this window checked (or not) to match it.
void checkcommand(const Frame* f, bool on) {
    if (!(f->flags & DF_NOCHECK) && f->command) gui_setcheckall(f->command, on);
}

bool isdropcombo(HWND c) {
    wchar_t cls[16];
    return c && GetClassNameW(c, cls, 16) && !lstrcmpiW(cls, L"COMBOBOX") &&
           (GetWindowLongPtrW(c, GWL_STYLE) & CBS_DROPDOWN);
}

// A disabled edit control and a drop-down combo box on the 3-D face; null
// for the others, which keep their colours.
HBRUSH facecolours(UINT msg, HDC dc, HWND control) {
    bool disablededit = msg == WM_CTLCOLOREDIT && !IsWindowEnabled(control);
    if (!disablededit && (msg == WM_CTLCOLOREDIT || !isdropcombo(control))) return nullptr;
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(disablededit ? COLOR_BTNSHADOW : COLOR_BTNTEXT));
    return syspens().facebrush;
}

// With the user's snap-to-default-button setting on, the pointer goes to the
// middle of a shown top-level window's default button.
void snaptodefault(HWND w) {
    BOOL snap = FALSE;
    if (!SystemParametersInfoW(SPI_GETSNAPTODEFBUTTON, 0, &snap, 0) || !snap ||
        (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD))
        return;
    LRESULT id = SendMessageW(w, DM_GETDEFID, 0, 0);
    HWND b = HIWORD(id) == DC_HASDEFID ? GetDlgItem(w, LOWORD(id)) : nullptr;
    if (!b) return;
    RECT r;
    GetWindowRect(b, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

RECT titlefree(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    FrameMetrics m{GetSystemMetrics(SM_CXSIZE),    GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXBORDER),
                   GetSystemMetrics(SM_CXFRAME),   GetSystemMetrics(SM_CYFRAME),   GetSystemMetrics(SM_CXDLGFRAME),
                   GetSystemMetrics(SM_CYDLGFRAME)};
    FrameBox b = frame_titlefree(uint32_t(GetWindowLongPtrW(w, GWL_STYLE)), uint32_t(GetWindowLongPtrW(w, GWL_EXSTYLE)),
                                 r.right - r.left, m);
    return RECT{b.left, b.top, b.right, b.bottom};
}

void initframe(HWND w, Frame* f) {
    if (!(f->flags & (DF_NORECT | DF_PROPSHEET))) restorerect(w, f);
    if (!(f->flags & DF_NOTOPMOST)) {
        bool on = ontop(f);
        HMENU sys = GetSystemMenu(w, FALSE);
        AppendMenuW(sys, MF_STRING | (on ? MF_CHECKED : MF_UNCHECKED), SC_ALWAYSONTOP, L"Always on &Top");
        settopmost(w, on);
    }
    if (!(f->flags & DF_PLAINTITLE)) {
        wchar_t title[TITLECAP + 1];
        GetWindowTextW(w, title, TITLECAP + 1);
        SetWindowTextW(w, title);
    }
    checkcommand(f, true);
}

// The title the window shows for text: as given for plain titles and child
// windows, else through the window's caption template.
void titleof(HWND w, const Frame* f, const wchar_t* text, wchar_t* out) {
    if ((f->flags & DF_PLAINTITLE) || (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) || !*f->name) {
        std::wcsncpy(out, text, CHILDTITLECAP);
        out[CHILDTITLECAP] = 0;
        return;
    }
    char16_t tmpl[CAPTIONTEMPLATECAP];
    captiontemplate(f->name, u"{TITLE}", tmpl);
    captionexpand(tmpl, u16(text), reinterpret_cast<char16_t*>(out), TITLECAP + 1);
}

BOOL CALLBACK sendchildpass(HWND c, LPARAM activation) {
    const MSG* m = reinterpret_cast<const MSG*>(activation);
    SendMessageW(c, WM_CHILDPASS, m->wParam, m->lParam);
    return TRUE;
}

// The frame's activation told to the GUI objects' windows it holds (and to
// the frame itself, which may be the session's): only while the main
// workspace is the current space and there are objects to tell.
void childpass(HWND w, WPARAM wp, LPARAM lp) {
    if (curspace() != MAINSPACE || !guitable()) return;
    MSG activation{w, WM_CHILDPASS, wp, lp, 0, {}};
    sendchildpass(w, reinterpret_cast<LPARAM>(&activation));
    EnumChildWindows(w, sendchildpass, reinterpret_cast<LPARAM>(&activation));
}

LRESULT CALLBACK frameproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    Frame* f = frameof(w);
    WNDPROC previous = f->previous;
    switch (msg) {
    case WM_INITDIALOG:
        initframe(w, f);
        return 0;
    case WM_SETTEXT: {
        wchar_t title[TITLECAP + 1], now[TITLECAP + 1];
        titleof(w, f, lp ? reinterpret_cast<const wchar_t*>(lp) : L"", title);
        GetWindowTextW(w, now, TITLECAP + 1);
        if (!std::wcscmp(title, now)) return 0;
        LRESULT r = CallWindowProcW(previous, w, msg, wp, reinterpret_cast<LPARAM>(title));
        SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return r;
    }
    case WM_ACTIVATE:
        if (f->flags & DF_NOACTIVATE) break;
        framedialog = framesheet = nullptr;
        if (LOWORD(wp) != WA_INACTIVE) (f->flags & DF_PROPSHEET ? framesheet : framedialog) = w;
        break;
    case WM_NOTIFY:
        if ((f->flags & (DF_NOACTIVATE | DF_PAGETARGET)) == DF_PAGETARGET && lp &&
            reinterpret_cast<NMHDR*>(lp)->code == UINT(PSN_SETACTIVE))
            framedialog = w;
        break;
    case DM_FOCUS:
        // a pointer: read only for the window's own thread's sends
        if ((f->flags & DF_NOACTIVATE) || !privatemessageallowed()) break;
        if (wp == 1) {
            framedialog = w;
        } else if (wp == 0 && framedialog == w) {
            HWND gaining = lp ? reinterpret_cast<DockFocus*>(lp)->gaining : nullptr;
            if (gaining != w && !IsChild(w, gaining)) framedialog = nullptr;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_ALWAYSONTOP && !(f->flags & DF_NOTOPMOST)) {
            HMENU sys = GetSystemMenu(w, FALSE);
            bool on = !(GetMenuState(sys, SC_ALWAYSONTOP, MF_BYCOMMAND) & MF_CHECKED);
            settopmost(w, on);
            CheckMenuItem(sys, SC_ALWAYSONTOP, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
            if (*f->name) {
                char16_t key[SETTINGCAP];
                frame_ontopsetting(f->name, key, SETTINGCAP);
                frame_store(key, on ? u"1" : u"0");
            }
            return 0;
        }
        break;
    case WM_SAVEDRECT: {
        FrameBox r;
        if (!savedrect(f, &r)) return 0;
        if (lp) *reinterpret_cast<RECT*>(lp) = RECT{r.left, r.top, r.right, r.bottom};
        return 1;
    }
    case WM_SAVERECT: saverect(w, f); return 0;
    case WM_TITLEFREE:
        // a pointer: written only for the window's own thread's sends
        if (!lp || !privatemessageallowed()) break;
        *reinterpret_cast<RECT*>(lp) = titlefree(w);
        return 0;
    case WM_FRAMEDESTROY:
        // the session form is only hidden by it (its own answer): the session never goes so
        if (w == sessionform) break;
        DestroyWindow(w);
        return 0;
    case WM_FRAMEENABLE: EnableWindow(w, TRUE); break;
    case WM_FONTQUERY:
        if (f->flags & DF_NOFONT) break;
        return reinterpret_cast<LRESULT>(captionfonts[(wp & 1) | (lp ? 2 : 0)]);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
        if (f->flags & DF_OWNCOLOURS) break;
        if (HBRUSH b = facecolours(msg, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp)))
            return reinterpret_cast<LRESULT>(b);
        break;
    case WM_NCACTIVATE: childpass(w, wp, lp); break;
    case WM_INPUTLANGCHANGE: kbd_probe(); break;
    case WM_SHOWWINDOW: {
        LRESULT r = CallWindowProcW(previous, w, msg, wp, lp);
        if (wp) snaptodefault(w);
        return r;
    }
    case WM_DESTROY:
        saverect(w, f);
        checkcommand(f, false);
        if (framedialog == w) framedialog = nullptr;
        if (framesheet == w) framesheet = nullptr;
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        window_prop_delete(w, WP_FRAME);
        break;
    }
    return CallWindowProcW(previous, w, msg, wp, lp);
}

int trackpopup(HWND w, const wchar_t* name, int x, int y, UINT flags, int defitem) {
    HMODULE m = resmodule(name, RT_MENU);
    HMENU menu = m ? LoadMenuW(m, name) : nullptr;
    if (!menu) return -1;
    if (defitem) SetMenuDefaultItem(GetSubMenu(menu, 0), UINT(defitem), FALSE);
    int r = TrackPopupMenu(GetSubMenu(menu, 0), flags | TPM_RIGHTBUTTON, x, y, 0, w, nullptr);
    DestroyMenu(menu);
    return r;
}

}  // namespace

int showpopup(HWND w, const wchar_t* name, int x, int y) { return trackpopup(w, name, x, y, 0, 0); }

int showpopup_cmd(HWND w, const wchar_t* name, int x, int y, int defitem) {
    return trackpopup(w, name, x, y, TPM_RETURNCMD, defitem);
}
bool frame_dialogmessage(MSG* m) {
    if (m->message < WM_KEYFIRST || m->message > WM_KEYLAST) return false;
    if (framesheet && IsWindow(framesheet) && SendMessageW(framesheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(m)))
        return true;
    return framedialog && IsWindow(framedialog) && IsDialogMessageW(framedialog, m);
}

bool dlg_hasframe(HWND w) { return frameof(w) != nullptr; }

void dlg_subclass(HWND w, const wchar_t* name, uint32_t flags, int32_t command) {
    if (suppresspopups() || !w || frameof(w)) return;
    auto* f = static_cast<Frame*>(std::calloc(1, sizeof(Frame)));
    if (!f) return;
    if (name)
        for (size_t i = 0; name[i] && i < FRAMENAMEMAX; i++) f->name[i] = char16_t(name[i]);
    f->flags = flags;
    f->command = command;
    f->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC));
    window_prop_setptr(w, WP_FRAME, f);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameproc));
    SendMessageW(w, WM_INITDIALOG, 0, 0);
}
