// The Workspace Explorer's windows under Wine: the tree's rows read back
// from the tree-view control, the list's rows and their rename check, the
// title, the bars that Explorer\Flags shows, Expand All under the depth
// limit and Escape closing only a floating explorer.  An image of the
// explorer is kept as explorer.bmp.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/captions.h"
#include "appshell/w3task.h"
#include "guiwinsetup.h"
#include "oofixture.h"
#include "sysfns/qsym.h"
#include "reslib_win32.h"
#include "tools/dock_win32.h"
#include "tools/explorer.h"
#include "tools/explorer_win32.h"
#include "tools/objprops_win32.h"
#include "tools/wstree.h"

namespace {

using Texts = std::vector<std::wstring>;

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

std::wstring textof(HWND w) {
    std::wstring t(size_t(GetWindowTextLengthW(w)) + 1, L'\0');
    t.resize(size_t(GetWindowTextW(w, t.data(), int(t.size()))));
    return t;
}

std::wstring wsid() {
    char16_t b[512];
    const size_t n = captionexpand(u"{WSID}", nullptr, b, 512);
    return std::wstring(reinterpret_cast<wchar_t*>(b), n);
}

class ExplorerWindow : public OoFixture {
protected:
    ResLibraryAs lib{reslib_built()};
    static std::vector<std::wstring> boxes;

    void SetUp() override {
        OoFixture::SetUp();
        qsym_init();
        ASSERT_NE(reslib_built(), nullptr);
        setenv("EXPLORER_FLAGS", "0", 1);
        unsetenv("EXPLORER_DEPTH_LIMIT");
        wstree_depthlimitread = 0;
        dock_definepanes();
    }
    void TearDown() override {
        if (explorerwindow) DestroyWindow(explorerwindow);
        pump();
        navigate_errorbox = nullptr;
        unsetenv("EXPLORER_FLAGS");
        unsetenv("EXPLORER_DEPTH_LIMIT");
        wstree_depthlimitread = 0;
        OoFixture::TearDown();
    }
    void apl(const char32_t* line) { ASSERT_EQ(run(line), 0u) << "setting up"; }
    HWND open() {
        HWND w = dock_show(nullptr, PANE_EXPLORER, nullptr);
        pump();
        // the boxes are caught: the test cannot answer a task-modal box
        navigate_errorbox = [](const char16_t* t) { boxes.push_back(reinterpret_cast<const wchar_t*>(t)); };
        return w;
    }
    static HWND tv() { return GetWindow(GetDlgItem(explorerwindow, EXID_TREE), GW_CHILD); }
    static HWND list() {
        HWND pane = nullptr;
        for (HWND c = GetWindow(explorerwindow, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (GetDlgItem(c, 1)) pane = c;
        return pane ? GetDlgItem(GetDlgItem(pane, 1), EXID_LIST) : nullptr;
    }
    static std::wstring itemtext(HTREEITEM i) {
        wchar_t b[256] = {};
        TVITEMW it{};
        it.mask = TVIF_TEXT;
        it.hItem = i;
        it.pszText = b;
        it.cchTextMax = 256;
        TreeView_GetItem(tv(), &it);
        return b;
    }
    static Texts children(HTREEITEM parent) {
        Texts r;
        for (HTREEITEM c = parent ? TreeView_GetChild(tv(), parent) : TreeView_GetRoot(tv()); c;
             c = TreeView_GetNextSibling(tv(), c))
            r.push_back(itemtext(c));
        return r;
    }
    static HTREEITEM root() { return TreeView_GetRoot(tv()); }
    static HTREEITEM child(HTREEITEM parent, const wchar_t* text) {
        for (HTREEITEM c = TreeView_GetChild(tv(), parent); c; c = TreeView_GetNextSibling(tv(), c))
            if (itemtext(c) == text) return c;
        return nullptr;
    }
    static bool expanded(HTREEITEM i) { return TreeView_GetItemState(tv(), i, TVIS_EXPANDED) & TVIS_EXPANDED; }
    static Texts rows() {
        Texts r;
        HWND l = list();
        for (int i = 0, n = l ? ListView_GetItemCount(l) : 0; i < n; i++) {
            wchar_t b[256] = {};
            ListView_GetItemText(l, i, 0, b, 256);
            r.push_back(b);
        }
        return r;
    }
};
std::vector<std::wstring> ExplorerWindow::boxes;

TEST_F(ExplorerWindow, TheTreeListsGroupsThenNamespacesAndTheListItsMembers) {
    apl(U"'util'⎕NS⍬ ⋄ util.trim←{⍵} ⋄ 'util.inner'⎕NS⍬ ⋄ 'vonly'⎕NS⍬ ⋄ vonly.a←1 ⋄ vonly.b←2");
    HWND w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w, explorerwindow);
    EXPECT_EQ(children(nullptr), (Texts{L"#", L"⎕SE"}));
    EXPECT_TRUE(expanded(root())) << "opened at the session's namespace";
    EXPECT_EQ(children(root()), (Texts{L"util", L"vonly"}));
    EXPECT_EQ(textof(w), wsid() + L" Exploring [#]");

    HTREEITEM vonly = child(root(), L"vonly");
    TreeView_Expand(tv(), vonly, TVE_EXPAND);
    EXPECT_EQ(children(vonly), Texts{L"[Vars]"}) << "variables only: one group";
    HTREEITEM util = child(root(), L"util");
    TreeView_Expand(tv(), util, TVE_EXPAND);
    TreeView_SelectItem(tv(), util);
    pump();
    EXPECT_EQ(children(util), (Texts{L"[Fns/Ops]", L"inner"})) << "the group sorts before the namespace";
    EXPECT_EQ(rows(), (Texts{L"inner", L"trim"}));
    EXPECT_EQ(textof(w), wsid() + L" Exploring [#.util]");
    TreeView_SelectItem(tv(), child(util, L"[Fns/Ops]"));
    pump();
    EXPECT_EQ(rows(), Texts{L"trim"}) << "a group lists its members only";

    // a refresh after a change merges it into the tree and the list
    TreeView_SelectItem(tv(), util);
    apl(U"util.added←5");
    SendMessageW(w, 2216, 0, 0);
    EXPECT_EQ(rows(), (Texts{L"added", L"inner", L"trim"}));
    EXPECT_EQ(children(util), (Texts{L"[Fns/Ops]", L"[Vars]", L"inner"}));

    // renaming a row to a text that is no name changes nothing
    HWND l = list();
    ASSERT_NE(l, nullptr);
    SetFocus(l);
    HWND edit = ListView_EditLabel(l, 2);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, L"1abc");
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    pump();
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"1abc is not a valid symbol name"});
    EXPECT_EQ(rows(), (Texts{L"added", L"inner", L"trim"}));
    // a valid name moves the member
    boxes.clear();
    edit = ListView_EditLabel(l, 0);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, L"zadded");
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    pump();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(rows(), (Texts{L"inner", L"trim", L"zadded"}));
    EXPECT_EQ(run(U"ncseen←1÷(0=⎕NC 'util.added')∧2=⎕NC 'util.zadded'"), 0u) << "1÷0 fails";

    SendMessageW(w, WM_COMMAND, 28, 0);   // the status bars back, for the picture
    pump();
    // the icons' magenta ground is transparent: the tree's window colour shows
    RECT label;
    ASSERT_TRUE(TreeView_GetItemRect(tv(), root(), &label, TRUE));
    HDC dc = GetDC(tv());
    int magenta = 0, window = 0;
    for (int x = label.left - 18; x < label.left; x++)
        for (int y = label.top; y < label.bottom; y++) {
            const COLORREF c = GetPixel(dc, x, y);
            magenta += c == RGB(255, 0, 255);
            window += c == GetSysColor(COLOR_WINDOW);
        }
    ReleaseDC(tv(), dc);
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(window, 0);
    win_saveimage(w, "explorer.bmp", true);
}

TEST_F(ExplorerWindow, FlagsZeroShowsNoBarsAndStatusBarsBringsBothBack) {
    struct {
        const char* flags;
        bool tool, bars;
    } cases[] = {{"0", false, false}, {"1", false, true}, {"2", true, false}, {"3", true, true}};
    for (auto& c : cases) {
        setenv("EXPLORER_FLAGS", c.flags, 1);
        HWND w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(IsWindowVisible(GetDlgItem(w, EXID_TOOLBAR)) != 0, c.tool) << c.flags;
        EXPECT_EQ(IsWindowVisible(GetDlgItem(w, EXID_CAPTIONBAR)) != 0, c.bars) << c.flags;
        EXPECT_EQ(IsWindowVisible(GetDlgItem(w, EXID_STATUSBAR)) != 0, c.bars) << c.flags;
        SendMessageW(w, WM_COMMAND, 28, 0);
        EXPECT_EQ(IsWindowVisible(GetDlgItem(w, EXID_CAPTIONBAR)) != 0, !c.bars) << c.flags;
        EXPECT_EQ(IsWindowVisible(GetDlgItem(w, EXID_STATUSBAR)) != 0, !c.bars) << c.flags;
        // the tree starts below what is shown at the top
        RECT tr;
        GetWindowRect(GetDlgItem(w, EXID_TREE), &tr);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&tr), 2);
        RECT cb;
        GetWindowRect(GetDlgItem(w, EXID_CAPTIONBAR), &cb);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&cb), 2);
        if (!c.bars) {
            EXPECT_GE(tr.top, cb.bottom) << c.flags;
        }
        DestroyWindow(w);
        pump();
    }
}

TEST_F(ExplorerWindow, ExpandAllStopsAtTheDepthLimit) {
    apl(U"'a'⎕NS⍬ ⋄ 'a.b'⎕NS⍬ ⋄ a.b.v←1");
    setenv("EXPLORER_DEPTH_LIMIT", "2", 1);
    wstree_depthlimitread = 0;
    HWND w = open();
    ASSERT_NE(w, nullptr);
    TreeView_SelectItem(tv(), root());
    SendMessageW(w, WM_COMMAND, 29, 0);
    EXPECT_TRUE(expanded(root()));
    HTREEITEM a = child(root(), L"a");
    ASSERT_NE(a, nullptr) << "the children of # are listed";
    EXPECT_FALSE(expanded(a)) << "none of them opened";
    DestroyWindow(w);
    unsetenv("EXPLORER_DEPTH_LIMIT");
    wstree_depthlimitread = 0;
    w = open();
    TreeView_SelectItem(tv(), root());
    SendMessageW(w, WM_COMMAND, 29, 0);
    a = child(root(), L"a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(expanded(a));
    HTREEITEM b = child(a, L"b");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(expanded(b));
    EXPECT_EQ(children(b), Texts{L"[Vars]"});
}

TEST_F(ExplorerWindow, EscapeClosesAFloatingExplorerOnly) {
    HWND w = open();
    ASSERT_NE(w, nullptr);
    SendMessageW(w, WM_COMMAND, 2, 0);
    pump();
    EXPECT_FALSE(IsWindow(w)) << "floating: closed";
    EXPECT_EQ(explorerwindow, nullptr);

    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 600,
                                400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    DockCreateParams p{};
    p.width = 580, p.height = 380, p.parent = host, p.style = WS_CHILD | WS_VISIBLE;
    HWND docked = explorer_create(PANE_EXPLORER, &p);
    ASSERT_NE(docked, nullptr);
    SendMessageW(docked, WM_COMMAND, 2, 0);
    pump();
    EXPECT_TRUE(IsWindow(docked)) << "docked: Escape does nothing";
    SendMessageW(docked, WM_COMMAND, 15, 0);
    pump();
    EXPECT_FALSE(IsWindow(docked)) << "Close closes it";
    DestroyWindow(host);
}

TEST_F(ExplorerWindow, DropMessagesFromAnotherThreadAreRefused) {
    HWND w = open();
    ASSERT_NE(w, nullptr);
    HWND treewnd = GetDlgItem(w, EXID_TREE);
    // a pointer that is no point: a send from another thread must not read it
    struct Args {
        HWND target;
        LRESULT answer;
    } args{treewnd, -1};
    HANDLE th = CreateThread(
        nullptr, 0,
        [](void* a) -> DWORD {
            auto* x = static_cast<Args*>(a);
            x->answer = SendMessageW(x->target, 2205, 0, LPARAM(0x10));
            return 0;
        },
        &args, 0, nullptr);
    ASSERT_NE(th, nullptr);
    while (WaitForSingleObject(th, 10) == WAIT_TIMEOUT) pump();
    CloseHandle(th);
    EXPECT_EQ(args.answer, 0);
    // from this thread a real point is taken
    RECT r;
    TreeView_GetItemRect(tv(), root(), &r, TRUE);
    POINT at{r.left + 2, r.top + 2};
    ClientToScreen(tv(), &at);
    EXPECT_EQ(SendMessageW(treewnd, 2205, WPARAM(tv()), LPARAM(&at)), 1);
    EXPECT_TRUE(TreeView_GetItemState(tv(), root(), TVIS_DROPHILITED) & TVIS_DROPHILITED);
    EXPECT_EQ(SendMessageW(treewnd, 2204, WPARAM(tv()), 0), 0);
    EXPECT_FALSE(TreeView_GetItemState(tv(), root(), TVIS_DROPHILITED) & TVIS_DROPHILITED) << "the highlight goes";
}

TEST_F(ExplorerWindow, CommandTwentyOneOpensTheSelectedMembersProperties) {
    apl(U"'util'⎕NS⍬ ⋄ util.trim←{⍵} ⋄ 'util.inner'⎕NS⍬");
    HWND w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(children(root()), Texts{L"util"});
    HTREEITEM util = child(root(), L"util");
    ASSERT_NE(util, nullptr);
    TreeView_Expand(tv(), util, TVE_EXPAND);
    TreeView_SelectItem(tv(), util);
    pump();
    ASSERT_EQ(rows(), (Texts{L"inner", L"trim"}));
    ListView_SetItemState(list(), 1, LVIS_SELECTED, LVIS_SELECTED);
    SendMessageW(w, WM_COMMAND, 21, 0);
    pump();
    HWND sheet = objprops_sheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(textof(sheet), L"#.util.trim - Properties");
    DestroyWindow(sheet);
    EXPECT_EQ(objprops_sheet(0), nullptr);
}

}  // namespace
