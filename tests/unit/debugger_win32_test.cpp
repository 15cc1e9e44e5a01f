// The Debugger windows under Wine: a tab per thread over the tracers, the
// last tracer closing a floating Debugger and minimising a docked one, the
// stack window's lines and title, the Threads list's rows and commands, the
// token pool's text, the session commands that open them and the lock keys
// the status indicators read.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <string>

#include <gtest/gtest.h>

#include "appshell/sesscmd.h"
#include "appshell/w3task.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "guiwinsetup.h"
#include "reslib_win32.h"
#include "session/config.h"
#include "session/sestatus.h"
#include "state/thread.h"
#include "state/thrquery.h"
#include "state/tokens.h"
#include "threadfixture.h"
#include "tools/debugger.h"
#include "tools/debugger_win32.h"
#include "tools/dock_win32.h"
#include "tools/sessmenu.h"
#include "winshell/winapp.h"
#include "winshell/winsesscmd.h"

namespace {

std::wstring textof(HWND w) {
    wchar_t t[512];
    GetWindowTextW(w, t, 512);
    return t;
}

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

std::wstring tabtext(HWND tabs, int i) {
    wchar_t t[64] = {};
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = t;
    it.cchTextMax = 64;
    TabCtrl_GetItem(tabs, i, &it);
    return t;
}

std::wstring treetext(HWND tree, HTREEITEM item) {
    wchar_t t[512] = {};
    TVITEMW it{};
    it.mask = TVIF_TEXT;
    it.hItem = item;
    it.pszText = t;
    it.cchTextMax = 512;
    TreeView_GetItem(tree, &it);
    return t;
}

std::wstring cell(HWND list, int row, int col) {
    wchar_t t[256] = {};
    ListView_GetItemText(list, row, col, t, 256);
    return t;
}

class DebuggerWindows : public WaitingThreadsWs {
protected:
    ResLibraryAs lib{reslib_built()};
    SessCmdServices keptcmd = sesscmdsvc;
    DebuggerServices keptdbg = debugsvc;
    SeStatusServices keptstatus = sestatussvc;
    bool (*keptopen)(int32_t) = sessmenu_windowopen;
    void (*keptpool)() = tok_poolchanged;
    void SetUp() override {
        WaitingThreadsWs::SetUp();
        ASSERT_NE(reslib_built(), nullptr);
        debugger_install();
        winsesscmd_install();  // the session commands that open the windows
        dock_definepanes();
    }
    void TearDown() override {
        for (HWND* w : {&debuggerwnd, &sistackwnd, &threadswnd, &tpoolwnd})
            if (*w) DestroyWindow(*w);
        pump();
        sesscmdsvc = keptcmd;
        debugsvc = keptdbg;
        sestatussvc = keptstatus;
        sessmenu_windowopen = keptopen;
        tok_poolchanged = keptpool;
        WaitingThreadsWs::TearDown();
    }
    // A window standing for a tracer, made in the container while thread tid runs.
    static HWND tracer(HWND box, W tid, const wchar_t* text) {
        W was = tid == thr_curtid() ? -1 : thr_activate(tid);
        HWND t = CreateWindowExW(0, L"EDIT", text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, 0, 0, 50, 50,
                                 box, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (was >= 0) thr_activate(was);
        return t;
    }
    static void waitingthreads(const char32_t* make) {
        ASSERT_EQ(runquiet(make), 0u);
        ASSERT_EQ(runquiet(U"z←0.05 ⎕TGET 99"), 0u);
    }
};

TEST_F(DebuggerWindows, ATabPerThreadAndTheLastTracerClosesAFloatingDebugger) {
    waitingthreads(U"t←w&1");
    HWND d = dock_show(nullptr, PANE_DEBUGGER, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(debuggerwnd, d);
    EXPECT_EQ(textof(d), L"Debugger");
    EXPECT_EQ(GetWindowLongPtrW(d, GWL_STYLE) & WS_CHILD, 0) << "floating";
    SetWindowPos(d, HWND_TOP, 40, 40, 500, 300, SWP_SHOWWINDOW);
    HWND box = GetDlgItem(d, DBG_TRACERS), tabs = GetDlgItem(box, DBG_TABS);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(debugger_container(false), box);

    // one thread: no tabs, the tracer fills the container
    HWND t0 = tracer(box, 0, L"tracer of thread 0");
    ASSERT_NE(t0, nullptr);
    EXPECT_EQ(TabCtrl_GetItemCount(tabs), 1);
    EXPECT_FALSE(IsWindowVisible(tabs));
    RECT br, tr;
    GetClientRect(box, &br);
    GetWindowRect(t0, &tr);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&tr), 2);
    EXPECT_EQ(tr.top, 0);
    EXPECT_EQ(tr.bottom, br.bottom);

    // a second thread's tracer: the tabs show, in tid order, the new one selected
    HWND t1 = tracer(box, 1, L"tracer of thread 1");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(TabCtrl_GetItemCount(tabs), 2);
    EXPECT_TRUE(IsWindowVisible(tabs));
    EXPECT_EQ(tabtext(tabs, 0), L"Tid:0");
    EXPECT_EQ(tabtext(tabs, 1), L"Tid:1");
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1);
    EXPECT_EQ(tracer_tid(t1), 1);
    for (HWND t : {t0, t1}) {
        GetWindowRect(t, &tr);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&tr), 2);
        EXPECT_GT(tr.top, 0) << "below the tab strip";
    }
    EXPECT_TRUE(tracer_ishidden(t0));
    EXPECT_FALSE(tracer_ishidden(t1));
    pump();
    UpdateWindow(d);
    EXPECT_TRUE(win_saveimage(d, "debuggertabs.bmp", true));

    // the refresh selects the running thread's tab and raises its tracer
    debugger_refresh(0);
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0);
    EXPECT_EQ(GetWindow(box, GW_CHILD), t0);
    EXPECT_FALSE(tracer_ishidden(t0));
    EXPECT_TRUE(tracer_ishidden(t1));

    DestroyWindow(t1);
    pump();
    EXPECT_EQ(TabCtrl_GetItemCount(tabs), 1);
    EXPECT_FALSE(IsWindowVisible(tabs)) << "thread 0 alone again";
    EXPECT_TRUE(IsWindow(d));
    DestroyWindow(t0);
    pump();
    EXPECT_FALSE(IsWindow(d)) << "the last tracer closed the floating Debugger";
    EXPECT_EQ(debuggerwnd, nullptr);
    EXPECT_EQ(debugger_container(false), nullptr);
    // a tracer that asks for the Debugger opens it
    HWND box2 = debugger_container(true);
    ASSERT_NE(debuggerwnd, nullptr);
    EXPECT_EQ(box2, GetDlgItem(debuggerwnd, DBG_TRACERS));
}

TEST_F(DebuggerWindows, TheLastTracerMinimisesADockedDebugger) {
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 600,
                                400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    DockCreateParams p{0, 0, 560, 340, host, WS_CHILD | WS_VISIBLE, 0, {}, 0, nullptr};
    HWND d = debugger_pane(PANE_DEBUGGER, &p);
    ASSERT_NE(d, nullptr);
    HWND box = GetDlgItem(d, DBG_TRACERS);
    HWND t0 = tracer(box, 0, L"tracer");
    ASSERT_NE(t0, nullptr);
    pump();
    EXPECT_TRUE(win_saveimage(host, "debuggerdocked.bmp", true));
    DestroyWindow(t0);
    pump();
    EXPECT_TRUE(IsWindow(d)) << "a docked Debugger stays";
    EXPECT_TRUE(IsIconic(d)) << "and is minimised";
    DestroyWindow(host);
    EXPECT_EQ(debuggerwnd, nullptr);
}

// The pane made again elsewhere (message 5139): the tracers move into the
// new Debugger under their threads' tabs.
TEST_F(DebuggerWindows, TracersMoveIntoTheDebuggerMadeAgain) {
    waitingthreads(U"t←w&1");
    HWND old = dock_show(nullptr, PANE_DEBUGGER, nullptr);
    ASSERT_NE(old, nullptr);
    HWND oldbox = GetDlgItem(old, DBG_TRACERS);
    HWND t0 = tracer(oldbox, 0, L"zero"), t1 = tracer(oldbox, 1, L"one");
    debugger_refresh(0);   // thread 0's tab selected
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 600,
                                400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    DockCreateParams p{0, 0, 560, 340, host, WS_CHILD | WS_VISIBLE, 0, {}, 0, nullptr};
    HWND now = debugger_pane(PANE_DEBUGGER, &p);
    ASSERT_NE(now, nullptr);
    HWND box = GetDlgItem(now, DBG_TRACERS), tabs = GetDlgItem(box, DBG_TABS);
    // posted, it is not obeyed
    PostMessageW(now, 5139, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(now));
    pumppending(0);
    EXPECT_EQ(GetParent(t0), oldbox);
    EXPECT_EQ(SendMessageW(now, 5139, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(now)), 1);
    EXPECT_EQ(GetParent(t0), box);
    EXPECT_EQ(GetParent(t1), box);
    ASSERT_EQ(TabCtrl_GetItemCount(tabs), 2);
    EXPECT_TRUE(IsWindowVisible(tabs));
    EXPECT_EQ(tabtext(tabs, 0), L"Tid:0");
    EXPECT_EQ(tabtext(tabs, 1), L"Tid:1");
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0) << "the tab that was selected";
    EXPECT_EQ(GetWindow(box, GW_CHILD), t0);
    DestroyWindow(old);
    pump();
    EXPECT_EQ(debuggerwnd, now);
    EXPECT_TRUE(IsWindow(t1));
    DestroyWindow(host);
}

TEST_F(DebuggerWindows, TheStackWindowListsUpTo255Lines) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←f n' '→(n>1)/3' 'nosuch' 'r←f n-1'"), 0u);
    ASSERT_EQ(runquiet(U"f 255"), uint32_t(ERR_VALUE));
    sistack_show();
    ASSERT_NE(sistackwnd, nullptr);
    SetWindowPos(sistackwnd, HWND_TOP, 60, 60, 360, 300, SWP_SHOWWINDOW);
    HWND tree = GetDlgItem(sistackwnd, DBG_LIST);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(textof(sistackwnd), L"SIstack (Tid: Tid:0)");
    EXPECT_EQ(TreeView_GetCount(tree), 255u);
    HTREEITEM top = TreeView_GetRoot(tree);
    EXPECT_EQ(treetext(tree, top), L"f[2] nosuch");
    EXPECT_EQ(treetext(tree, TreeView_GetNextSibling(tree, top)), L"f[3] r←f n-1");
    pump();
    EXPECT_TRUE(win_saveimage(sistackwnd, "sistack255.bmp", true));
    // the same stack again: the tree is left as it is
    sistack_refresh(0);
    EXPECT_EQ(TreeView_GetRoot(tree), top);
    // one line more
    ASSERT_EQ(runquiet(U"f 1"), uint32_t(ERR_VALUE));
    sistack_refresh(0);
    ASSERT_EQ(TreeView_GetCount(tree), 1u);
    EXPECT_EQ(treetext(tree, TreeView_GetRoot(tree)), L"Stack too large to list");
}

TEST_F(DebuggerWindows, TheStackWindowOfAnUnnamedThreadIsTitledByItsCaption) {
    waitingthreads(U"t←w&¨1 2 3");
    sistack_show();
    ASSERT_NE(sistackwnd, nullptr);
    sistack_refresh(3);
    EXPECT_EQ(textof(sistackwnd), L"SIstack (Tid: Tid:3)");
    HWND tree = GetDlgItem(sistackwnd, DBG_LIST);
    ASSERT_EQ(TreeView_GetCount(tree), 1u);
    EXPECT_EQ(treetext(tree, TreeView_GetRoot(tree)), L"w[1] r←⎕TGET x");
    // its tip names the function with its namespace
    wchar_t tiptext[80] = L"old";
    NMTVGETINFOTIPW tip{};
    tip.hdr.hwndFrom = tree;
    tip.hdr.idFrom = DBG_LIST;
    tip.hdr.code = TVN_GETINFOTIPW;
    tip.pszText = tiptext;
    tip.cchTextMax = 80;
    tip.hItem = TreeView_GetRoot(tree);
    tip.lParam = 0;
    SendMessageW(sistackwnd, WM_NOTIFY, DBG_LIST, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ(tiptext, L"#.w[1] r←⎕TGET x");
    EXPECT_EQ(thr_curtid(), 0);
}

TEST_F(DebuggerWindows, TheThreadsListAndItsCommands) {
    ASSERT_EQ(runquiet(U"t←w&¨1 2"), 0u);
    // opened by the session's command
    EXPECT_EQ(sessioncommand(nullptr, 61574, 1), 1);
    ASSERT_NE(threadswnd, nullptr);
    EXPECT_EQ(sessmenu_state(61574), 1) << "the session menu's check mark";
    EXPECT_EQ(sessmenu_state(61573), 0);
    SetWindowPos(threadswnd, HWND_TOP, 80, 80, 520, 200, SWP_SHOWWINDOW);
    HWND list = GetDlgItem(threadswnd, DBG_LIST);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(textof(threadswnd), L"Threads");
    HWND header = ListView_GetHeader(list);
    EXPECT_EQ(Header_GetItemCount(header), 5);
    ASSERT_EQ(ListView_GetItemCount(list), 3);
    EXPECT_EQ(cell(list, 0, 0), L"Tid:0");
    EXPECT_EQ(cell(list, 1, 0), L"Tid:1");
    EXPECT_EQ(cell(list, 1, 1), L"--Not Yet Started--");
    EXPECT_EQ(cell(list, 1, 2), L"Pending");
    EXPECT_EQ(cell(list, 1, 3), L"Normal");

    // the threads start and wait: the rows follow; a paused thread's Flags column
    ASSERT_EQ(runquiet(U"z←0.05 ⎕TGET 99"), 0u);
    threads_refresh();
    EXPECT_EQ(cell(list, 2, 1), L" w[1] r←⎕TGET x");
    EXPECT_EQ(cell(list, 2, 4), L"2");
    ListView_SetItemState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
    SendMessageW(threadswnd, WM_COMMAND, CM_THRPAUSE, 0);
    EXPECT_TRUE(thr_ispaused(2));
    EXPECT_EQ(cell(list, 2, 3), L"Paused");
    pump();
    EXPECT_TRUE(win_saveimage(threadswnd, "threads.bmp", true));

    // a thread that ends loses its row
    ASSERT_EQ(runquiet(U"⎕TKILL 1"), 0u);
    threads_refresh();
    ASSERT_EQ(ListView_GetItemCount(list), 2);
    EXPECT_EQ(cell(list, 1, 0), L"Tid:2");
}

TEST_F(DebuggerWindows, AutoRefreshIsSavedAs3ThenAs2) {
    bool sl = sessionless;
    int64_t kept = threadsflags;
    sessionless = false;
    threads_show();
    ASSERT_NE(threadswnd, nullptr);
    threadsflags = 2;
    for (const char16_t* want : {u"3", u"2"}) {
        SendMessageW(threadswnd, WM_COMMAND, CM_THRAUTOREFRESH, 0);
        char16_t buf[16];
        long n = regreadbase(u"Threads\\Flags", buf, 16);
        EXPECT_EQ(std::u16string(buf, size_t(n < 0 ? 0 : n)), want);
    }
    EXPECT_EQ(threadsflags, 2);
    regdeletevalue(u"Threads\\Flags");
    threadsflags = kept;
    sessionless = sl;
}

TEST_F(DebuggerWindows, TheTokenPool) {
    EXPECT_EQ(sessioncommand(nullptr, 61575, 1), 1);
    ASSERT_NE(tpoolwnd, nullptr);
    HWND text = GetDlgItem(tpoolwnd, DBG_POOLTEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(textof(tpoolwnd), L"Token Pool");
    EXPECT_EQ(textof(text), L"Not Available");
    // the token operations bring it up to date
    ASSERT_EQ(runquiet(U"⎕TPUT 5 6 ¯7"), 0u);
    EXPECT_EQ(textof(text), L"5,6,-7");
    ASSERT_EQ(runquiet(U"z←⎕TGET 6"), 0u);
    EXPECT_EQ(textof(text), L"5,-7");
    EXPECT_TRUE((GetWindowLongPtrW(text, GWL_STYLE) & (ES_READONLY | ES_MULTILINE)) == (ES_READONLY | ES_MULTILINE));
}

// The status indicators read the lock keys from the keyboard state.
TEST_F(DebuggerWindows, CapsLockShowsOnAForcedRefresh) {
    guitable_init();
    gui_resettable();
    ProtectedLocal k;
    protpush(&k);
    guiobj_new(&k.pocket, GC_STATUSFIELD, GC_STATUSFIELD);
    int32_t caps = guislot_alloc(&k.pocket);
    guirec(caps)[RB_STYLE] = uint8_t(SI_CAPS);
    BYTE keys[256], was[256];
    ASSERT_TRUE(GetKeyboardState(was));
    std::copy(was, was + 256, keys);
    for (BYTE on : {BYTE(1), BYTE(0)}) {
        keys[VK_CAPITAL] = on;
        ASSERT_TRUE(SetKeyboardState(keys));
        sestatus_refresh(true);
        W v = guiobj_at(caps)[GO_SLOT];
        std::string shown;
        for (UW i = 0; isref(v) && i < pocketcount(P(v)); i++) shown += char(gui_charat(P(v), i));
        EXPECT_EQ(shown, on ? "CAPS" : "");
    }
    SetKeyboardState(was);
    protdrop(&k);
    memhooks.reclaim = nullptr;
    nsobjdestroy_hook = nullptr;
    nsguirefs_hook = nullptr;
}

}  // namespace
