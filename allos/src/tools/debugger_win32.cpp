// The Debugger windows.
#include "tools/debugger_win32.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <cwchar>

#include "appshell/sesscmd.h"
#include "session/config.h"
#include "session/sestatus.h"
#include "state/thread.h"
#include "state/threadfns.h"
#include "state/thrquery.h"
#include "state/tokens.h"
#include "tools/debugger.h"
#include "tools/devframe_win32.h"
#include "tools/listcols_win32.h"
#include "tools/sessmenu.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"

HWND debuggerwnd, sistackwnd, threadswnd, tpoolwnd;

namespace {

constexpr uint32_t FRAMEFLAGS = 119;
// The pane record's flag that shows it docked in the Debugger.
constexpr uint32_t PF_DOCKED = 0x20000;
// Posted to the tracer container after a tracer went: the Debugger may follow.
constexpr UINT WM_TRACERGONE = WM_APP + 71;
const wchar_t TIDPROP[] = L"QuorelTracerTid";

void menustate(HMENU menu, bool threadsmenu);

HWND tracerbox() { return debuggerwnd ? GetDlgItem(debuggerwnd, DBG_TRACERS) : nullptr; }
HWND tabsof(HWND box) { return box ? GetDlgItem(box, DBG_TABS) : nullptr; }
bool floating(HWND w) { return !(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD); }
HFONT guifont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void tosixteen(const char16_t* from, wchar_t* to, size_t cap) {
    size_t k = 0;
    for (; from[k] && k + 1 < cap; k++) to[k] = wchar_t(from[k]);
    to[k] = 0;
}

// ---- tracer tabs ---------------------------------------------------------------------------

constexpr int MAXTABS = 256;

int32_t tabtid(HWND tabs, int i) {
    TCITEMW it{};
    it.mask = TCIF_PARAM;
    return TabCtrl_GetItem(tabs, i, &it) ? int32_t(it.lParam) : -1;
}

// The tabs' tids in order: their count.
int32_t tabtids(HWND tabs, int32_t* tids) {
    int n = tabs ? std::min(TabCtrl_GetItemCount(tabs), MAXTABS) : 0;
    for (int i = 0; i < n; i++) tids[i] = tabtid(tabs, i);
    return n;
}

int tabof(HWND tabs, int32_t tid) {
    int32_t tids[MAXTABS];
    int32_t n = tabtids(tabs, tids);
    bool found;
    int32_t k = tid_slot(tids, n, tid, &found);
    return found ? k : -1;
}

void settabtext(HWND tabs, int i, int32_t tid) {
    char16_t cap[33];
    thr_caption(tid, cap, 33);
    wchar_t text[33], shown[33] = {};
    tosixteen(cap, text, 33);
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = shown;
    it.cchTextMax = 33;
    TabCtrl_GetItem(tabs, i, &it);
    if (std::wcscmp(shown, text) == 0) return;
    it.pszText = text;
    TabCtrl_SetItem(tabs, i, &it);
}

// Where the tracers stand: the tab control's display area while it shows,
// else the whole container.
RECT tracerarea(HWND box) {
    RECT r;
    GetClientRect(box, &r);
    HWND tabs = tabsof(box);
    if (tabs && IsWindowVisible(tabs)) TabCtrl_AdjustRect(tabs, FALSE, &r);
    return r;
}

void placetracers(HWND box) {
    RECT r = tracerarea(box);
    HWND tabs = tabsof(box);
    if (tabs) {
        RECT c;
        GetClientRect(box, &c);
        MoveWindow(tabs, 0, 0, c.right, c.bottom, TRUE);
    }
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (c != tabs) MoveWindow(c, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void showtabs(HWND box) {
    HWND tabs = tabsof(box);
    if (!tabs) return;
    int32_t tids[MAXTABS];
    bool shown = tracer_tabsshown(tids, tabtids(tabs, tids));
    if (shown == bool(IsWindowVisible(tabs))) return;
    ShowWindow(tabs, shown ? SW_SHOWNA : SW_HIDE);
    if (shown) SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    placetracers(box);
}

// The tracer of the thread under tab i comes to the top.
void raisetab(HWND box, int i) {
    int32_t tid = tabtid(tabsof(box), i);
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (c != tabsof(box) && tracer_tid(c) == tid) {
            SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            break;
        }
}

void selecttab(HWND box, int i) {
    HWND tabs = tabsof(box);
    if (!tabs || i < 0) return;
    TabCtrl_SetCurSel(tabs, i);
    raisetab(box, i);
}

// A tracer of thread tid came into the container: under its thread's tab,
// which is selected.
void tracermade(HWND box, HWND child, int32_t tid) {
    HWND tabs = tabsof(box);
    if (!tabs || child == tabs) return;
    SetPropW(child, TIDPROP, reinterpret_cast<HANDLE>(intptr_t(tid) + 1));
    int32_t tids[MAXTABS];
    int32_t n = tabtids(tabs, tids);
    bool found;
    int32_t at = tid_slot(tids, n, tid, &found);
    if (!found && n < MAXTABS) {
        TCITEMW it{};
        it.mask = TCIF_PARAM | TCIF_TEXT;
        it.lParam = tid;
        wchar_t none[] = L"";
        it.pszText = none;
        TabCtrl_InsertItem(tabs, at, &it);
        settabtext(tabs, at, tid);
    }
    showtabs(box);
    RECT r = tracerarea(box);
    MoveWindow(child, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    TabCtrl_SetCurSel(tabs, at);
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void tracergone(HWND box, HWND child) {
    HWND tabs = tabsof(box);
    if (!tabs || child == tabs) return;
    int32_t tid = tracer_tid(child);
    RemovePropW(child, TIDPROP);
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (c != tabs && c != child && tracer_tid(c) == tid) return;
    int i = tabof(tabs, tid);
    if (i < 0) return;
    bool wasselected = TabCtrl_GetCurSel(tabs) == i;
    TabCtrl_DeleteItem(tabs, i);
    if (wasselected) {
        int k = tracer_tabafter(i, TabCtrl_GetItemCount(tabs));
        selecttab(box, k);
        W next = k >= 0 ? tabtid(tabs, k) : -1;
        if (next >= 0 && thr_index(next) >= 0) thr_select(next);
    }
    showtabs(box);
    PostMessageW(box, WM_TRACERGONE, 0, 0);
}

// No tracer left in the container: a floating Debugger goes, a docked one
// is refreshed and minimised.
void lastclosed(HWND box) {
    if (!debuggerwnd || box != tracerbox()) return;
    bool left = false;
    for (HWND c = GetWindow(box, GW_CHILD); c && !left; c = GetWindow(c, GW_HWNDNEXT)) left = c != tabsof(box);
    switch (debugger_lastclosedaction(left, floating(debuggerwnd))) {
    case LC_DESTROY: DestroyWindow(debuggerwnd); break;
    case LC_MINIMISE:
        debugger_refresh(0);
        dock_collapse(debuggerwnd, 0x80, 0x100, SC_MINIMIZE);
        break;
    case LC_NOTHING: break;
    }
}

LRESULT CALLBACK tracerboxproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_CLIPSIBLINGS | TCS_FOCUSNEVER | TCS_TOOLTIPS,
                                    0, 0, 0, 0, w, reinterpret_cast<HMENU>(DBG_TABS), shellinstance, nullptr);
        if (tabs) SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(guifont()), 0);
        return 0;
    }
    case WM_PARENTNOTIFY:
        // a tracer is made for a frame of the running thread
        if (LOWORD(wp) == WM_CREATE) tracermade(w, reinterpret_cast<HWND>(lp), int32_t(thr_curtid()));
        if (LOWORD(wp) == WM_DESTROY) tracergone(w, reinterpret_cast<HWND>(lp));
        return 0;
    case WM_TRACERGONE: lastclosed(w); return 0;
    case WM_SIZE: placetracers(w); return 0;
    case WM_SETFOCUS:
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (c != tabsof(w)) {
                SetFocus(c);
                break;
            }
        return 0;
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        if (h->idFrom != DBG_TABS || h->code != TCN_SELCHANGE) break;
        int i = TabCtrl_GetCurSel(h->hwndFrom);
        raisetab(w, i);
        W tid = tabtid(h->hwndFrom, i);
        if (tid >= 0 && thr_index(tid) >= 0) {
            thr_select(tid);
            if (sistackwnd) sistack_refresh(tid);
        }
        return 0;
    }
    case WM_ERASEBKGND: {
        // the tracers cover it while there are any
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (c != tabsof(w) && IsWindowVisible(c)) return 1;
        RECT r;
        GetClientRect(w, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_APPWORKSPACE));
        return 1;
    }
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// ---- the Debugger --------------------------------------------------------------------------

// The tracer windows inside the Debugger close as their window manager closes them.
void closetracers() {
    HWND box = tracerbox();
    HWND tabs = tabsof(box);
    HWND c = box ? GetWindow(box, GW_CHILD) : nullptr;
    while (c) {
        HWND next = GetWindow(c, GW_HWNDNEXT);
        if (c != tabs) SendMessageW(c, WM_CLOSE, 0, 0);
        c = next;
    }
}

// The pane re-made elsewhere: the tracers move into the new container,
// each under its thread's tab, the tab that was selected selected again.
void adopt(HWND old, HWND now) {
    HWND from = GetDlgItem(old, DBG_TRACERS), to = GetDlgItem(now, DBG_TRACERS);
    if (!from || !to || from == to) return;
    HWND tabs = tabsof(from);
    int selected = tabs ? TabCtrl_GetCurSel(tabs) : -1;
    int32_t shown = selected >= 0 ? tabtid(tabs, selected) : -1;
    // the bottom child first: the tracers keep their order on top of each other
    HWND c = GetWindow(from, GW_CHILD);
    c = c ? GetWindow(c, GW_HWNDLAST) : nullptr;
    while (c) {
        HWND above = GetWindow(c, GW_HWNDPREV);
        if (c != tabs) {
            int32_t tid = tracer_tid(c);
            SetParent(c, to);
            tracermade(to, c, tid);
        }
        c = above;
    }
    if (shown >= 0) selecttab(to, tabof(tabsof(to), shown));
}

LRESULT CALLBACK debuggerproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        debuggerwnd = w;
        RECT r;
        GetClientRect(w, &r);
        HWND box = CreateWindowExW(0, classname(L"QuorelTracer"), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   r.right, r.bottom, w, reinterpret_cast<HMENU>(DBG_TRACERS), shellinstance, nullptr);
        colourbox_subclass(w, int32_t(PANE_DEBUGGER), int32_t(0x80000512u), box, nullptr, 0);
        dlg_subclass(w, L"Debugger", FRAMEFLAGS, 0);
        if (!devconfig.ventromode) devconfig.singletrace = 1;
        return 0;
    }
    case WM_SIZE:
        if (HWND box = GetDlgItem(w, DBG_TRACERS)) MoveWindow(box, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
        if (HWND box = GetDlgItem(w, DBG_TRACERS)) SetFocus(box);
        return 0;
    case WM_COMMAND: {
        UINT id = LOWORD(wp);
        if (id == 61573) return sistack_show(), 0;
        if (id == 61574) return threads_show(), 0;
        HWND box = GetDlgItem(w, DBG_TRACERS);
        for (HWND c = box ? GetWindow(box, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
            if (c != tabsof(box)) return SendMessageW(c, msg, wp, lp);
        return 0;
    }
    case DM_DEBUGREFRESH: {
        int32_t flags = int32_t(lp);
        MSG m;
        while (PeekMessageW(&m, w, DM_DEBUGREFRESH, DM_DEBUGREFRESH, PM_REMOVE)) flags |= int32_t(m.lParam);
        debugger_refresh(flags);
        return 0;
    }
    case DM_RECREATED: {
        HWND old = reinterpret_cast<HWND>(wp), now = reinterpret_cast<HWND>(lp);
        // handles in a private message act only when this thread sent it
        if (!privatemessageallowed() || !IsWindow(old) || !IsWindow(now)) break;
        adopt(old, now);
        return 1;
    }
    case DM_AFTERCOMMAND:
        if ((wp & 0xFFF0) == SC_RESTORE) debugger_refresh(DR_THREADS | DR_STACK | DR_SELECTROW);
        break;
    case WM_INITMENUPOPUP:
        menustate(reinterpret_cast<HMENU>(wp), false);
        break;
    case WM_CLOSE: closetracers(); break;
    case WM_DESTROY:
        if (debuggerwnd == w) debuggerwnd = nullptr;
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// ---- the stack window ----------------------------------------------------------------------

HWND treeof(HWND w) { return w ? GetDlgItem(w, DBG_LIST) : nullptr; }
// The thread whose stack the window shows.
W stacktid;

struct TreeWalk {
    HWND tree;
    HTREEITEM at;     // the item compared next
    bool differs;
};

int compareline(StackLineSink* r) {
    auto* t = static_cast<TreeWalk*>(r->data);
    if (r->flags & SL_RESET) return 1;
    if (!t->at) {
        t->differs = true;
        return 0;
    }
    wchar_t shown[512], line[512];
    TVITEMW it{};
    it.mask = TVIF_TEXT | TVIF_PARAM;
    it.hItem = t->at;
    it.pszText = shown;
    it.cchTextMax = 512;
    TreeView_GetItem(t->tree, &it);
    tosixteen(r->buffer, line, 512);
    if (it.lParam != r->index || std::wcscmp(shown, line) != 0) {
        t->differs = true;
        return 0;
    }
    t->at = TreeView_GetNextSibling(t->tree, t->at);
    return 1;
}

int addline(StackLineSink* r) {
    auto* t = static_cast<TreeWalk*>(r->data);
    if (r->flags & SL_RESET) return 1;
    wchar_t line[512];
    tosixteen(r->buffer, line, 512);
    TVINSERTSTRUCTW ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = line;
    ins.item.lParam = r->index;
    TreeView_InsertItem(t->tree, &ins);
    return 1;
}

LRESULT CALLBACK sistackproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        sistackwnd = w;
        HWND tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | TVS_FULLROWSELECT |
                                        TVS_INFOTIP | TVS_SHOWSELALWAYS,
                                    0, 0, 0, 0, w, reinterpret_cast<HMENU>(DBG_LIST), shellinstance, nullptr);
        if (tree) SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(guifont()), 0);
        colourbox_subclass(w, int32_t(PANE_SISTACK), int32_t(0x80000010u), tree, nullptr, 0);
        dlg_subclass(w, L"SIStack", FRAMEFLAGS, 0);
        return 0;
    }
    case WM_SIZE:
        if (HWND t = treeof(w)) MoveWindow(t, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        if (h->idFrom != DBG_LIST || h->code != TVN_GETINFOTIPW) break;
        // the tip is the line with its names qualified
        auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(lp);
        if (!tip->pszText || tip->cchTextMax <= 0) return 0;
        char16_t line[512];
        sistack_tip(stacktid, int32_t(tip->lParam), line, 512);
        tosixteen(line, tip->pszText, size_t(tip->cchTextMax));
        return 0;
    }
    case WM_SETFOCUS:
        if (HWND t = treeof(w)) SetFocus(t);
        return 0;
    case WM_DESTROY:
        if (sistackwnd == w) sistackwnd = nullptr;
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// ---- the Threads window --------------------------------------------------------------------

HWND listof(HWND w) { return w ? GetDlgItem(w, DBG_LIST) : nullptr; }

int rowof(HWND list, int32_t tid, bool* found) {
    int n = ListView_GetItemCount(list);
    int k = 0;
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    for (; k < n; k++) {
        it.iItem = k;
        ListView_GetItem(list, &it);
        if (it.lParam >= tid) break;
    }
    *found = k < n && it.lParam == tid;
    return k;
}

int32_t rowtid(HWND list, int i) {
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    it.iItem = i;
    return ListView_GetItem(list, &it) ? int32_t(it.lParam) : -1;
}

void setcell(HWND list, int row, int col, const char16_t* text) {
    wchar_t shown[256], now[256];
    ListView_GetItemText(list, row, col, shown, 256);
    tosixteen(text, now, 256);
    if (std::wcscmp(shown, now) != 0) ListView_SetItemText(list, row, col, now);
}

void writerow(HWND list, const ThreadRow* r) {
    bool found;
    int at = rowof(list, r->tid, &found);
    if (!found) {
        LVITEMW it{};
        it.mask = LVIF_PARAM | LVIF_TEXT;
        it.iItem = at;
        it.lParam = r->tid;
        wchar_t none[] = L"";
        it.pszText = none;
        at = ListView_InsertItem(list, &it);
    }
    for (int c = 0; c < THREADCOLUMNS; c++) setcell(list, at, c, r->text[c]);
}

int32_t selectedtid(HWND list) {
    int i = list ? ListView_GetNextItem(list, -1, LVNI_SELECTED) : -1;
    return i >= 0 ? rowtid(list, i) : -1;
}

void selectrow(HWND list, int32_t tid) {
    bool found;
    int at = rowof(list, tid, &found);
    if (found) ListView_SetItemState(list, at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void makecolumns(HWND list) {
    for (int c = 0; c < THREADCOLUMNS; c++) {
        wchar_t title[16];
        tosixteen(threadcolumns[c].title, title, 16);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = title;
        col.cx = threadcolumns[c].width;
        ListView_InsertColumn(list, c, &col);
    }
    loadcolumns(list, u"Threads");
}

// The debugger commands' check marks and states in a menu that holds them:
// the Threads\Flags switches, the windows open, the selected thread's
// marks; the commands on one thread greyed while no row is selected.
void menustate(HMENU menu, bool threadsmenu) {
    if (GetMenuState(menu, CM_THRPAUSEONERROR, MF_BYCOMMAND) == UINT(-1)) return;
    int32_t tid = selectedtid(listof(threadswnd));
    auto check = [&](UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
    for (int i = 0, n = GetMenuItemCount(menu); i < n; i++) EnableMenuItem(menu, UINT(i), MF_BYPOSITION | MF_ENABLED);
    check(CM_THRAUTOREFRESH, threadsflags & TF_AUTOREFRESH);
    check(CM_THRPAUSEONERROR, threadsflags & TF_PAUSEONERROR);
    check(CM_THRNOSWITCH, tid >= 0 && thr_isnoint(tid));
    check(61572, debuggerwnd);
    check(61573, sistackwnd);
    check(61574, threadswnd);
    check(61575, tpoolwnd);
    if (threadsmenu) check(CM_THRPAUSE, tid >= 0 && thr_ispaused(tid));
    if (tid < 0)
        for (UINT id : {CM_THRNOSWITCH, CM_THRINTERRUPT, CM_THRPAUSE, CM_THRSWITCH})
            EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
}

LRESULT CALLBACK threadsproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        threadswnd = w;
        HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | LVS_SHOWSELALWAYS |
                                        LVS_SINGLESEL | LVS_REPORT,
                                    0, 0, 0, 0, w, reinterpret_cast<HMENU>(DBG_LIST), shellinstance, nullptr);
        if (list) {
            ListView_SetExtendedListViewStyle(list, LVS_EX_UNDERLINEHOT | LVS_EX_TWOCLICKACTIVATE |
                                                        LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
            makecolumns(list);
        }
        colourbox_subclass(w, int32_t(PANE_THREADS), int32_t(0x80000412u), list, nullptr, 0);
        dlg_subclass(w, L"Threads", FRAMEFLAGS, 0);
        return 0;
    }
    case WM_SIZE:
        if (HWND l = listof(w)) MoveWindow(l, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (HWND l = listof(w)) SetFocus(l);
        return 0;
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        if (h->idFrom != DBG_LIST) break;
        if (h->code == LVN_ITEMCHANGED && (reinterpret_cast<NMLISTVIEW*>(lp)->uChanged & LVIF_STATE))
            PostMessageW(w, WM_COMMAND, CM_THRSELECTED, 0);
        if (h->code == NM_DBLCLK) PostMessageW(w, WM_COMMAND, CM_THRSWITCH, 0);
        return 0;
    }
    case WM_CONTEXTMENU: {
        POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        if (at.x == -1 && at.y == -1) GetCursorPos(&at);
        showpopup(w, L"DebuggerThreadsPopup", at.x, at.y);
        return 1;
    }
    case WM_INITMENUPOPUP:
        menustate(reinterpret_cast<HMENU>(wp), true);
        return 0;
    case WM_COMMAND: {
        HWND list = listof(w);
        int32_t tid = selectedtid(list);
        if (!threads_command(int32_t(LOWORD(wp)), tid)) break;
        // the selected thread's pause state as it now stands
        bool found;
        int at = list && tid >= 0 ? rowof(list, tid, &found) : -1;
        if (at >= 0 && found) setcell(list, at, 3, thr_runstate(tid));
        return 0;
    }
    case DM_USEWINDOW:
        if (HWND l = listof(w)) savecolumns(l, u"Threads");
        break;
    case WM_DESTROY:
        if (HWND l = listof(w)) savecolumns(l, u"Threads");
        if (threadswnd == w) threadswnd = nullptr;
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// ---- the token pool ------------------------------------------------------------------------

LRESULT CALLBACK tpoolproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        tpoolwnd = w;
        HWND t = CreateWindowExW(WS_EX_CLIENTEDGE, L"RichEdit20W", L"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL, 0,
                                 0, 0, 0, w, reinterpret_cast<HMENU>(DBG_POOLTEXT), shellinstance, nullptr);
        if (t) SendMessageW(t, WM_SETFONT, reinterpret_cast<WPARAM>(guifont()), 0);
        return 0;
    }
    case WM_SIZE:
        if (HWND t = GetDlgItem(w, DBG_POOLTEXT)) MoveWindow(t, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_DESTROY:
        if (tpoolwnd == w) tpoolwnd = nullptr;
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// ---- panes ---------------------------------------------------------------------------------

// The classes are registered when they are first needed and again after the
// shell's clean-up unregistered them.
bool registered() {
    struct Row {
        const wchar_t* base;
        WNDPROC proc;
        bool face;
    } rows[] = {{L"QuorelDebugger", debuggerproc, false}, {L"QuorelTracer", tracerboxproc, false},
                {L"QuorelSIstack", sistackproc, true}, {L"QuorelThreads", threadsproc, true},
                {L"QuorelTPool", tpoolproc, true}};
    LoadLibraryW(L"riched20.dll");
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    for (const Row& r : rows) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (GetClassInfoExW(shellinstance, classname(r.base), &wc)) continue;
        HBRUSH face = r.face ? reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1) : nullptr;
        if (!registerclass(r.base, 0, r.proc, 0, nullptr, nullptr, face, nullptr, true)) return false;
    }
    return true;
}

HWND makepane(const wchar_t* cls, const wchar_t* title, const DockCreateParams* p) {
    if (!registered()) return nullptr;
    return CreateWindowExW(0, classname(cls), title, p->style | WS_CLIPCHILDREN, p->x, p->y, p->width, p->height,
                           p->parent, nullptr, shellinstance, nullptr);
}

// The pane opened when closed (docked in the Debugger when its record says
// so, else floating), then focused.
void showpane(uint32_t key, HWND* slot) {
    if (!*slot) {
        DockPane* p = dock_findkey(key);
        HWND in = p && (p->flags & PF_DOCKED) && key != PANE_DEBUGGER ? debuggerwnd : nullptr;
        dock_show(in, key, nullptr);
    }
    if (*slot) SetFocus(*slot);
}

// The thread whose stack the windows show: the selected tab's, else the running one.
W subjecttid() {
    HWND tabs = tabsof(tracerbox());
    if (!debuggerwnd) return thr_curtid();
    int i = tabs ? TabCtrl_GetCurSel(tabs) : -1;
    return i >= 0 ? tabtid(tabs, i) : -1;
}

// The session menu's check marks of the open windows; other windows' ask the
// answer that was installed before.
bool (*otherwindowopen)(int32_t id);
bool windowopen(int32_t id) {
    switch (id) {
    case 61572: return debuggerwnd;
    case 61573: return sistackwnd;
    case 61574: return threadswnd;
    case 61575: return tpoolwnd;
    }
    return otherwindowopen && otherwindowopen(id);
}

}  // namespace

bool debugger_toolcommand(int32_t command) {
    switch (command) {
    case 61572: debugger_show(); return true;
    case 61573: sistack_show(); return true;
    case 61574: threads_show(); return true;
    case 61575: tpool_show(); return true;
    }
    return false;
}


HWND debugger_pane(uint32_t, const DockCreateParams* p) { return makepane(L"QuorelDebugger", L"Debugger", p); }

HWND sistack_pane(uint32_t, const DockCreateParams* p) {
    HWND w = makepane(L"QuorelSIstack", L"SIstack", p);
    if (w) sistack_refresh(subjecttid() >= 0 ? subjecttid() : thr_curtid());
    return w;
}

HWND threads_pane(uint32_t, const DockCreateParams* p) {
    HWND w = makepane(L"QuorelThreads", L"Threads", p);
    if (w) threads_refresh();
    return w;
}

HWND tpool_pane(uint32_t, const DockCreateParams* p) {
    HWND w = makepane(L"QuorelTPool", L"Token Pool", p);
    if (w) tpool_refresh();
    return w;
}

void debugger_refresh(int32_t flags) {
    W subject = subjecttid();
    if (HWND box = tracerbox()) {
        HWND tabs = tabsof(box);
        showtabs(box);
        int i = tabof(tabs, int32_t(thr_curtid()));
        if (i >= 0 && i != TabCtrl_GetCurSel(tabs)) selecttab(box, i);
        for (int k = 0, n = TabCtrl_GetItemCount(tabs); k < n; k++) settabtext(tabs, k, tabtid(tabs, k));
    }
    if (sistackwnd && (flags & DR_STACK)) sistack_refresh(subject);
    if (threadswnd) {
        if (flags & DR_THREADS) threads_refresh();
        if (flags & DR_SELECTROW) selectrow(listof(threadswnd), int32_t(subject));
    }
}

void threads_refresh() {
    HWND list = listof(threadswnd);
    if (!list) return;
    W n = thr_count() ? thr_count() : 1;
    auto* rows = static_cast<ThreadRow*>(std::malloc(size_t(n) * sizeof(ThreadRow)));
    if (!rows) return;
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    int32_t got = threads_rows(rows, int32_t(n));
    for (int32_t i = 0; i < got; i++) writerow(list, &rows[i]);
    std::free(rows);
    for (int i = ListView_GetItemCount(list) - 1; i >= 0; i--)
        if (thr_index(rowtid(list, i)) < 0) ListView_DeleteItem(list, i);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void sistack_refresh(W tid) {
    HWND tree = treeof(sistackwnd);
    if (!tree) return;
    if (tid < 0) tid = thr_curtid();
    stacktid = tid;
    TreeWalk t{tree, TreeView_GetRoot(tree), false};
    bool large = sistack_walk(tid, compareline, &t);
    if (t.at) t.differs = true;   // items left over
    if (t.differs || large) {
        SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
        TreeView_DeleteAllItems(tree);
        t.at = nullptr;
        sistack_walk(tid, addline, &t);
        SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(tree, nullptr, TRUE);
    }
    char16_t title[256];
    wchar_t text[256];
    sistack_caption(tid, title, 256);
    tosixteen(title, text, 256);
    SetWindowTextW(sistackwnd, text);
}

void tpool_refresh() {
    HWND t = tpoolwnd ? GetDlgItem(tpoolwnd, DBG_POOLTEXT) : nullptr;
    if (!t) return;
    char16_t pool[1024];
    wchar_t text[1024];
    tpool_text(pool, 1024);
    tosixteen(pool, text, 1024);
    SetWindowTextW(t, text);
}

void debugger_show() {
    if (!debuggerwnd) dock_show(nullptr, PANE_DEBUGGER, nullptr);
    if (debuggerwnd) SetFocus(debuggerwnd);
}
void sistack_show() { showpane(PANE_SISTACK, &sistackwnd); }
void threads_show() { showpane(PANE_THREADS, &threadswnd); }
void tpool_show() { showpane(PANE_TOKENPOOL, &tpoolwnd); }

HWND debugger_container(bool create) {
    if (devconfig.ventromode) return nullptr;
    if (!debuggerwnd && create) debugger_show();
    if (!debuggerwnd) return nullptr;
    if (IsIconic(debuggerwnd)) dock_collapse(debuggerwnd, 0, 0, SC_RESTORE);
    debugger_refresh(0);
    return tracerbox();
}

int32_t tracer_tid(HWND tracer) {
    intptr_t v = reinterpret_cast<intptr_t>(GetPropW(tracer, TIDPROP));
    return v ? int32_t(v - 1) : -1;
}

bool tracer_ishidden(HWND tracer) {
    HWND box = tracerbox();
    if (!box) return false;
    HWND frame = tracer;
    while (frame && GetParent(frame) != box) frame = GetParent(frame);
    if (!frame) return false;
    HWND tabs = tabsof(box);
    int i = TabCtrl_GetCurSel(tabs);
    return i >= 0 && tabtid(tabs, i) != tracer_tid(frame);
}

void debugger_install() {
    if (sessmenu_windowopen != windowopen) otherwindowopen = sessmenu_windowopen;
    sessmenu_windowopen = windowopen;
    debugsvc.threadsrefresh = threads_refresh;
    tok_poolchanged = tpool_refresh;
    sestatussvc.keyon = [](int vk) { return (GetKeyState(vk) & 1) != 0; };
}
