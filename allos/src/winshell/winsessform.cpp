// The session form's commands, system commands and GUI object messages,
// closing it, the end of the Windows session and the end of the run.
#include "winshell/winsessform.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "appshell/devforms.h"
#include "appshell/help.h"
#include "appshell/msgbox.h"
#include "appshell/sesscmd.h"
#include "appshell/sessform.h"
#include "appshell/w3task.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidqmark.h"
#include "guiobj/guievents.h"
#include "guiobj/guinow.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "session/sesslog.h"
#include "session/sessstart.h"
#include "session/sesstext.h"
#include "sysfns/host.h"
#include "tools/recentws_win32.h"
#include "winshell/wincells.h"
#include "winshell/wincontrols.h"
#include "winshell/wincreate.h"
#include "winshell/windevform.h"
#include "winshell/winexit.h"
#include "winshell/winmenu.h"
#include "winshell/winmenuobj.h"
#include "winshell/winmenuupd.h"
#include "winshell/winmouse.h"
#include "winshell/winnotify.h"
#include "winshell/winapp.h"
#include "winshell/winsession.h"
#include "winshell/winsizing.h"
#include "winshell/winutil.h"

namespace {

constexpr int EV_CONFIGURE = 31, EV_EXITWINDOWS = 131;
constexpr int32_t ROOT = 1;

LRESULT defproc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// ---- commands --------------------------------------------------------------------------

bool commandmessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    int32_t command;
    int notification = 0;
    if (m == WM_MENUCOMMAND) {
        command = int32_t(GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp)));
    } else {
        command = LOWORD(wp);
        notification = HIWORD(wp);
    }
    if (command >= SFC_WINDOWFIRST && command <= SFC_WINDOWLAST) {
        // no such window: the Window menu lists none yet
        devwinsvc.activate(command - SFC_WINDOWFIRST);
        return false;
    }
    if (command >= SFC_RECENTFIRST && command <= SFC_RECENTLAST) {
        recentws_open(command);
        return false;
    }
    // an accelerator's interrupt means nothing in a process without a session
    if (nosessionmode() && notification && command == SC_INTERRUPT) return false;
    if (sessioncommand(sessionwindow, command, 1)) return false;
    return objcommand(sessionobject(), w, m, wp, lp);
}

// The recent-workspace entries of menu, in one pass: how many, and each
// entry's position by its number (-1 for an entry the menu lacks).
int recentitems(HMENU menu, int* positions) {
    std::fill_n(positions, SFC_RECENTLAST - SFC_RECENTFIRST + 1, -1);
    int count = 0, n = GetMenuItemCount(menu);
    for (int i = 0; i < n; i++) {
        int32_t id = int32_t(GetMenuItemID(menu, i));
        if (id < SFC_RECENTFIRST || id > SFC_RECENTLAST) continue;
        count++;
        positions[id - SFC_RECENTFIRST] = i;
    }
    return count;
}

LRESULT menuchar(HWND w, WPARAM wp, LPARAM lp) {
    LRESULT r;
    if (int32_t n = sessionobject(); n && winmenu_message(n, w, WM_MENUCHAR, wp, lp, &r)) return r;
    int positions[SFC_RECENTLAST - SFC_RECENTFIRST + 1];
    int count = recentitems(reinterpret_cast<HMENU>(lp), positions);
    int entry = sessmenudigit(LOBYTE(VkKeyScanW(wchar_t(LOWORD(wp)))), count);
    if (entry < 0 || positions[entry] < 0) return defproc(w, WM_MENUCHAR, wp, lp);
    return MAKELRESULT(positions[entry], MNC_EXECUTE);
}

// ---- system commands -------------------------------------------------------------------

int32_t hasconfigure(int32_t n, void*) {
    if (gui_eventaction(n, EV_CONFIGURE) == EA_CALL) return n;
    return guichild_find(n, hasconfigure, nullptr);
}

// Whether the user may size the form: not while full-window dragging would
// run the Configure callbacks of the Session object's tree at every step.
bool sizeallowed(int32_t n) {
    BOOL full = FALSE;
    SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
    return !n || !full || win_sizingloop || !hasconfigure(n, nullptr);
}

void recordstate(int32_t n, int state) {
    if (n) win_recordstate(n, state);
}

LRESULT syscommand(HWND w, WPARAM wp, LPARAM lp) {
    int32_t n = sessionobject();
    switch (wp & 0xFFF0) {
    case SC_SIZE:
        if (!sizeallowed(n)) return 0;
        break;
    case SC_MOVE:
        if (n && !(recflags(guirec(n)) & GF_MOVEABLE)) return 0;
        break;
    case SC_MINIMIZE:
    case SC_MAXIMIZE: recordstate(n, (wp & 0xFFF0) == SC_MINIMIZE ? 1 : 2); break;
    case SC_RESTORE: {
        LRESULT r = defproc(w, WM_SYSCOMMAND, wp, lp);
        // a form minimised from maximised is maximised again
        recordstate(sessionobject(), IsZoomed(w) ? 2 : IsIconic(w) ? 1 : 0);
        return r;
    }
    default: break;
    }
    return defproc(w, WM_SYSCOMMAND, wp, lp);
}

// ---- closing ---------------------------------------------------------------------------

void closehelp() { helpcommand(helpowner, HELP_CLOSE, 0); }

void closeform() {
    int word = quitconfirm(1);
    if (!word) return;
    // an open viewer stays as it is
    closehelp();
    if (word & QUIT_HIDE) {
        // the next output to any stream shows the session again
        for (bool& shown : outwinexists) shown = false;
        if (sessionvisible) ShowWindow(sessionform, SW_HIDE);
        sessionvisible = false;
        return;
    }
    // posted before the quit, so the save runs first
    if (word & EXIT_SESSION) sessioncommand(sessionwindow, SC_SESAVE, 1);
    // the user asked not to keep the session's log
    if (!(word & EXIT_LOG)) logskipsave = true;
    postsessioncommand(word & EXIT_CONTINUE ? SC_CONTINUE : SC_OFF, nullptr);
}

LRESULT queryendsession(HWND w, LPARAM lp) {
    if (suppresspopups()) return 1;
    // a callback that answers with a box of its own may bring a nested query
    static bool firing;
    if (!firing && guiobj_at(ROOT)) {
        firing = true;
        // an error that leaves the callback takes the guard down too
        ErrorCleanup undo;
        errclean_push(&undo, [](void*) { firing = false; }, nullptr);
        int answer = gui_eventnow(EV_EXITWINDOWS, ROOT, 0, lp != 0, 0, 0, 0);
        errclean_pop(&undo);
        firing = false;
        if (answer == 0) {
            PostMessageW(w, SFM_WAKE, 0, 0);
            return 0;
        }
    }
    if (nosessionmode()) {
        closehelp();
        return 1;
    }
    greetshow(false, nullptr);
    if (quitconfirm(0)) {
        closehelp();
        return 1;
    }
    PostMessageW(w, SFM_WAKE, 0, 0);
    return 0;
}

// The menu of the Session object's MenuBar, null when it has none.
int32_t ismenubar(int32_t child, void*) { return guirec_class(child) == GC_MENUBAR ? child : 0; }

// The child pass of the frame's activation (the WM_NCACTIVATE it had): a
// child window with a title bar of its own, which Windows never tells of
// its frame's activation, is drawn active or not with the frame.
int32_t captionactivation(int32_t child, void* activation) {
    HWND c = win_ofobject(child);
    if (c && (GetWindowLongPtrW(c, GWL_STYLE) & (WS_CHILD | WS_CAPTION)) == (WS_CHILD | WS_CAPTION)) {
        const MSG* m = static_cast<const MSG*>(activation);
        SendMessageW(c, WM_NCACTIVATE, m->wParam, m->lParam);
    }
    return 0;
}

HMENU objectmenubar() {
    int32_t n = sessionobject();
    int32_t bar = n ? guichild_find(n, ismenubar, nullptr) : 0;
    return bar ? menu_handle(bar) : nullptr;
}

}  // namespace

int32_t sessionobject() {
    int32_t n = win_objectof(sessionform);
    return n > ROOT && guiobj_at(n) ? n : 0;
}

bool sessformmessage(HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* res) {
    switch (m) {
    case WM_COMMAND:
    case WM_MENUCOMMAND:
        if (!commandmessage(w, m, wp, lp)) return false;
        *res = 0;
        return true;
    case WM_NOTIFY: {
        int32_t n = sessionobject();
        if (!n || !lp || dispatchingpost(w, m)) return false;
        LRESULT k = objnotify(n, w, wp, reinterpret_cast<NMHDR*>(lp));
        if (k == -1) return false;
        *res = k;
        return true;
    }
    case WM_INITMENUPOPUP:
        // not the window menu; the recent workspaces first, so that the
        // menu's rules enable or grey them with the rest
        if (HIWORD(lp)) return false;
        recentws_menu(reinterpret_cast<HMENU>(wp));
        if (sessionwindow) menuupdate(sessionwindow, reinterpret_cast<HMENU>(wp), findmenuitem);
        return false;
    case WM_MENUSELECT:
        // the menu closes
        if (!lp && HIWORD(wp) == 0xFFFF) recentws_unmenu();
        [[fallthrough]];
    case WM_ENTERIDLE:
        if (int32_t n = sessionobject()) winmenu_message(n, w, m, wp, lp, res);
        return false;
    case WM_MENUCHAR: *res = menuchar(w, wp, lp); return true;
    case WM_DRAWITEM:
    case WM_MEASUREITEM: return winmenu_message(sessionobject(), w, m, wp, lp, res);
    case WM_SYSCOMMAND: *res = syscommand(w, wp, lp); return true;
    case WM_SETFONT:
        if (wp) setsessionfont(reinterpret_cast<HFONT>(wp));
        return false;
    case WM_SETTINGCHANGE:
        devwindows_each([](HWND t) { SendMessageW(t, DWM_STATUSAGAIN, WPARAM(-1), 0); });
        return false;
    case WM_CLOSE: closeform(); *res = 0; return true;
    case WM_QUERYENDSESSION: *res = queryendsession(w, lp); return true;
    case WM_ENDSESSION:
        if (!wp || suppresspopups()) return false;
        ShowWindow(w, SW_HIDE);
        // the quit's own way out, never returning: the end of the run keeps the log
        exitsignal();
    case SFM_KEYCHAR:
    case SFM_KEYSYSDOWN:
    case SFM_KEYDOWN:
    case SFM_KEYSYSCHAR: *res = defproc(w, gui_msgxlate(m), wp, lp); return true;
    case WM_GUIDROPOBJECTS: {
        int32_t n = sessionobject();
        if (!n) return false;
        mouse_message(w, n, m, wp, lp, res);
        return true;
    }
    case SFM_CLIENTAREA:
        // a rectangle by pointer: only this thread's own sends act
        if (!privatemessageallowed()) {
            *res = 0;
            return true;
        }
        if (int32_t n = sessionobject(); n && lp) win_splitarea(w, n, reinterpret_cast<RECT*>(lp));
        return false;
    case SFM_INSESSION:
        // a number that names no object counts as the session's
        *res = !guiobj_at(int32_t(wp)) || gui_inse(int32_t(wp)) ? 1 : -1;
        return true;
    case SFM_CHILDCALLBACKS:
        if (int32_t n = sessionobject()) {
            MSG activation{w, WM_NCACTIVATE, wp, lp, 0, {}};
            guichild_find(n, captionactivation, &activation);
        }
        return false;
    case SFM_NETSTOP:
        // no .NET bridge to stop here
        return false;
    case SFM_SETMENU: {
        if (!privatemessageallowed()) {
            *res = 0;
            return true;
        }
        auto given = reinterpret_cast<HMENU>(lp);
        SetMenu(w, given && IsMenu(given) ? given : objectmenubar());
        *res = 1;
        return true;
    }
    default: return false;
    }
}

void sessionrelayout() {
    if (!sessionform) return;
    sessionresize(sessionform, 1);
    SendMessageW(sessionform, SFM_DOCKLAYOUT, 0, 0);
    SendMessageW(sessionform, SFM_DOCKPANES, 0, 0);
}

int sessionendrun(uint32_t) {
    static bool ended;
    if (ended || !sesstext()) return 0;
    ended = true;
    // the log kept by a workspace load stays detached; the live one is detached now
    sessdetach();
    smendrun();
    return 0;
}

namespace {

constexpr const char16_t* RECTNAMES[2] = {u"WindowRects\\TraceWindow", u"WindowRects\\EditWindow"};
constexpr int32_t RECTKINDS[2] = {DW_TRACER, DW_EDITOR};

}  // namespace

// The tracer's and the editor's rectangles live in the development windows' one store.
void sessionrects(bool store) {
    for (int i = 0; i < 2; i++) {
        DevBox kept{};
        devwinsvc.keptrect(RECTKINDS[i], &kept, false);
        int32_t r[4] = {kept.left, kept.top, kept.right, kept.bottom};
        if (store) {
            // a kind never placed leaves its setting alone
            if (kept.right <= kept.left || kept.bottom <= kept.top) continue;
            char16_t text[64];
            windowrecttext(r, text, 64);
            regwritestring(RECTNAMES[i], text);
        } else if (windowrectparse(get_setting(RECTNAMES[i], SET_USUAL), r) == 4) {
            kept = {r[0], r[1], r[2], r[3]};
            devwinsvc.keptrect(RECTKINDS[i], &kept, true);
        }
    }
}

void startfailbox(const char* text) {
    sessionhide();
    wchar_t wide[1200];
    if (!MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, int(std::size(wide)))) wide[0] = 0;
    startuperrorbox(wide);
}
