// The Workspace Explorer's windows under Wine: the tree's rows read back
// from the tree-view control, the list's rows and their rename check, the
// title, the bars that Explorer\Flags shows, Expand All under the depth
// limit, Escape closing only a floating explorer and the refresh after a
// session line that Auto Refresh decides.  An image of the
// explorer is kept as explorer.bmp.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/captions.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "controls/dockhost.h"
#include "controls/splitbar_win32.h"
#include "state/settings.h"
#include "controls/prompts_win32.h"
#include "exec/startup.h"
#include "guiwinsetup.h"
#include "oofixture.h"
#include "sysfns/qsym.h"
#include "reslib_win32.h"
#include "tools/dock_win32.h"
#include "tools/explorer.h"
#include "tools/explorer_win32.h"
#include "tools/metaview.h"
#include "tools/memberops_win32.h"
#include "tools/objprops_win32.h"
#include "tools/wslist.h"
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
    bool registered = false;

    void SetUp() override {
        OoFixture::SetUp();
        qsym_init();
        ASSERT_NE(reslib_built(), nullptr);
        setenv("EXPLORER_FLAGS", "0", 1);
        unsetenv("EXPLORER_DEPTH_LIMIT");
        wstree_depthlimitread = 0;
        dock_definepanes();
        // the split hosts' window side and the program's window classes, the
        // splitter's among them, as the program's start makes them
        splitbar_install();
        registered = registerclasses();
    }
    void TearDown() override {
        if (explorerwindow) DestroyWindow(explorerwindow);
        pump();
        // the classes go again for the tests that make them themselves
        if (registered) unregisterclasses();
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
    EXPECT_EQ(children(nullptr), (Texts{L"#", L"⎕SE", L"MetaData"}));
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

static bool hasbutton(HWND tree, HTREEITEM i) {
    TVITEMW it{};
    it.mask = TVIF_CHILDREN | TVIF_HANDLE;
    it.hItem = i;
    TreeView_GetItem(tree, &it);
    return it.cChildren != 0;
}

TEST_F(ExplorerWindow, MetaDataShowsTheLoadedAssembliesAndNothingLoadedHasNoButton) {
    HWND w = open();
    ASSERT_NE(w, nullptr);
    HTREEITEM meta = nullptr;
    for (HTREEITEM c = root(); c; c = TreeView_GetNextSibling(tv(), c))
        if (itemtext(c) == L"MetaData") meta = c;
    ASSERT_NE(meta, nullptr);
    TreeView_Expand(tv(), meta, TVE_EXPAND);
    HTREEITEM loaded = child(meta, L"Loaded Metadata");
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(hasbutton(tv(), loaded)) << "nothing loaded";
    // an assembly loaded meanwhile shows at the next refresh of the viewer's items
    metaview_addloaded(u"Shop.dll");
    explorer_refresh();
    EXPECT_TRUE(hasbutton(tv(), loaded));
    TreeView_Expand(tv(), loaded, TVE_EXPAND);
    EXPECT_EQ(children(loaded), Texts{L"Shop.dll"});
    metaview_freeall();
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
    // from this thread a real record is taken
    RECT r;
    TreeView_GetItemRect(tv(), root(), &r, TRUE);
    POINT at{r.left + 2, r.top + 2};
    ClientToScreen(tv(), &at);
    void* view;
    HANDLE block = memberops_sharedblock(DRAGOVER_BYTES, &view);
    ASSERT_NE(block, nullptr);
    dragover_write(view, {0, 1, int32_t(at.x), int32_t(at.y)});
    UnmapViewOfFile(view);
    EXPECT_EQ(SendMessageW(treewnd, 2205, WPARAM(tv()), LPARAM(block)), 1);
    CloseHandle(block);
    EXPECT_TRUE(TreeView_GetItemState(tv(), root(), TVIS_DROPHILITED) & TVIS_DROPHILITED);
    EXPECT_EQ(SendMessageW(treewnd, 2204, WPARAM(tv()), 0), 0);
    EXPECT_FALSE(TreeView_GetItemState(tv(), root(), TVIS_DROPHILITED) & TVIS_DROPHILITED) << "the highlight goes";
}

// ---- the member commands ------------------------------------------------------------------------

// The prompts' answers, typed in by a timer inside their modal loops.
std::vector<std::wstring> promptanswers;
std::vector<std::wstring> promptlabels;
void CALLBACK answerprompt(HWND, UINT, UINT_PTR, DWORD) {
    // the prompt among this thread's windows, whichever window is active
    HWND d = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM found) {
            if (!IsWindowVisible(w) || !GetDlgItem(w, PROMPT_TEXTFIELD)) return TRUE;
            *reinterpret_cast<HWND*>(found) = w;
            return FALSE;
        },
        LPARAM(&d));
    if (!d || promptanswers.empty()) return;
    wchar_t label[128] = {};
    GetDlgItemTextW(d, PROMPT_TEXTLABEL, label, 128);
    promptlabels.push_back(label);
    const std::wstring a = promptanswers.front();
    promptanswers.erase(promptanswers.begin());
    if (a == L"<cancel>") {
        SendMessageW(d, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    SetDlgItemTextW(d, PROMPT_TEXTFIELD, a.c_str());
    SendMessageW(d, WM_COMMAND, IDOK, 0);
}

class ExplorerCommands : public ExplorerWindow {
protected:
    struct Shown {
        std::wstring caption, text;
        bool operator==(const Shown&) const = default;
    };
    static std::vector<Shown> shown;
    static int boxanswer;
    BoxServices keptbox = boxsvc;
    std::string nopopups;
    bool hadnopopups = false;
    UINT_PTR timer = 0;
    int32_t keptinexec = 0;
    uint8_t keptreqline = 0;
    void SetUp() override {
        ExplorerWindow::SetUp();
        if (const char* v = getenv("QUOREL_NOPOPUPS")) nopopups = v, hadnopopups = true;
        unsetenv("QUOREL_NOPOPUPS");
        shown.clear(), boxes.clear(), promptanswers.clear(), promptlabels.clear();
        boxanswer = BOX_YES;
        boxsvc.show = [](void*, const char16_t* text, const char16_t* caption, uint32_t) {
            shown.push_back({reinterpret_cast<const wchar_t*>(caption), reinterpret_cast<const wchar_t*>(text)});
            return boxanswer;
        };
        timer = SetTimer(nullptr, 0, 30, answerprompt);
        // idle, whatever an earlier test left
        keptinexec = inexec, keptreqline = reqline;
        inexec = 0, reqline = 0;
    }
    void TearDown() override {
        KillTimer(nullptr, timer);
        boxsvc = keptbox;
        if (hadnopopups) setenv("QUOREL_NOPOPUPS", nopopups.c_str(), 1);
        inexec = keptinexec, reqline = keptreqline;
        ExplorerWindow::TearDown();
    }
    // The list of the namespace name, its rows selected by index.
    HWND listof(const wchar_t* name, std::initializer_list<int> selected) {
        TreeView_SelectItem(tv(), child(root(), name));
        pump();
        HWND l = list();
        if (!l) return nullptr;
        ListView_SetItemState(l, -1, 0, LVIS_SELECTED);
        for (int i : selected) ListView_SetItemState(l, i, LVIS_SELECTED, LVIS_SELECTED);
        return l;
    }
    void command(int cmd) {
        SendMessageW(GetParent(list()), WM_COMMAND, cmd, 0);
        pump();
    }
    bool holds(const char32_t* cond) {
        std::u32string line = U"mocheck←÷";
        line += cond;
        return run(line.c_str()) == 0;
    }
};
std::vector<ExplorerCommands::Shown> ExplorerCommands::shown;
int ExplorerCommands::boxanswer;

TEST_F(ExplorerCommands, TheOwnerNamesItsRowsInFull) {
    apl(U"'util'⎕NS⍬ ⋄ util.a←1 ⋄ util.b←2");
    ASSERT_NE(open(), nullptr);
    HWND l = listof(L"util", {1});
    ASSERT_NE(l, nullptr);
    char16_t buf[64];
    wslist_fullname(l, 0, buf, 64);
    EXPECT_EQ(std::u16string(buf), u"#.util.a");
    ItemNameRequest r{1, buf, 64};
    EXPECT_EQ(SendMessageW(GetParent(l), WM_ITEMLOCATION, 0, LPARAM(&r)), 1);
    EXPECT_EQ(std::u16string(buf), u"#.util");
    char16_t* names = wslist_selnames(l);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(std::u16string(names, 9), std::u16string(u"#.util.b\0", 9));
    EXPECT_EQ(names[9], 0) << "an empty name ends the block";
    std::free(names);
    ListView_SetItemState(l, -1, 0, LVIS_SELECTED);
    EXPECT_EQ(wslist_selnames(l), nullptr);
}

TEST_F(ExplorerCommands, CopyMoveAndDeleteTheSelection) {
    apl(U"'util'⎕NS⍬ ⋄ util.a←1 ⋄ util.b←2 ⋄ util.c←3 ⋄ 'dest'⎕NS⍬ ⋄ x←5");
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(listof(L"util", {0}), nullptr);
    promptanswers = {L"x"};
    command(14);
    EXPECT_EQ(promptlabels, std::vector<std::wstring>{L"Namespace to copy objects into:"});
    EXPECT_EQ(shown, (std::vector<Shown>{{L"Get Namespace", L"The object #.util.x either does not exist or is not a namespace"}}))
        << "an answer is taken from the listed namespace";
    EXPECT_TRUE(holds(U"(x≡5)∧0=dest.⎕NC 'a'"));

    shown.clear();
    promptanswers = {L"#.dest"};
    command(14);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(holds(U"(dest.a≡1)∧util.a≡1")) << "copied";

    listof(L"util", {1, 2});
    promptanswers = {L"##.dest"};
    command(13);
    EXPECT_TRUE(holds(U"(dest.b≡2)∧(dest.c≡3)∧0=util.⎕NC 'b' 'c'")) << "moved";
    EXPECT_EQ(rows(), Texts{L"a"}) << "the explorer shows the move";

    listof(L"util", {0});
    promptanswers = {L"<cancel>"};
    command(13);
    EXPECT_TRUE(holds(U"util.a≡1")) << "a cancelled prompt does nothing";

    // delete asks first; No keeps the names
    boxanswer = BOX_NO;
    shown.clear();
    command(12);
    EXPECT_EQ(shown, (std::vector<Shown>{{L"Delete Items", L"Are you sure you want to delete these items"}}));
    EXPECT_TRUE(holds(U"util.a≡1"));
    inexec = 1;   // code runs
    command(12);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Cannot delete when running code or printing."});
    inexec = 0;
    boxanswer = BOX_YES;
    command(12);
    EXPECT_TRUE(holds(U"0=util.⎕NC 'a'"));
    EXPECT_TRUE(rows().empty());
}

TEST_F(ExplorerCommands, DroppedNamesAreCopiedUnderThePromptsNames) {
    apl(U"'util'⎕NS⍬ ⋄ 'src'⎕NS⍬ ⋄ src.a←1 ⋄ src.b←2 ⋄ src.c←3");
    ASSERT_NE(open(), nullptr);
    HWND l = listof(L"util", {});
    ASSERT_NE(l, nullptr);
    const char16_t names[] = u"#.src.a\0#.src.b\0#.src.c\0";
    auto drop = [&](const char16_t* block, size_t bytes, int32_t offset) {
        HANDLE h = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(bytes), nullptr);
        void* v = MapViewOfFile(h, FILE_MAP_WRITE, 0, 0, 0);
        droprecord_write(v, block, {DROP_COPY, 1, 0, 0});
        std::memcpy(v, &offset, 4);
        UnmapViewOfFile(v);
        const LRESULT r = SendMessageW(GetParent(l), WM_NAMESDROPPED, WPARAM(l), LPARAM(h));
        CloseHandle(h);
        pump();
        return r;
    };
    // the second prompt cancelled: only the first is copied, under its new name
    promptanswers = {L"first", L"<cancel>"};
    EXPECT_EQ(drop(names, droprecord_size(names), DROP_NAMESOFFSET), 1);
    EXPECT_EQ(promptlabels, (std::vector<std::wstring>{L"name for copy:", L"name for copy:"}));
    EXPECT_TRUE(holds(U"(util.first≡1)∧(0=util.⎕NC 'b' 'c')∧src.a≡1"));
    EXPECT_EQ(rows(), Texts{L"first"});
    // a record whose names do not start where they must is refused unread
    promptanswers = {L"bad"};
    promptlabels.clear();
    EXPECT_EQ(drop(names, droprecord_size(names), 19), 0);
    EXPECT_TRUE(promptlabels.empty());
    EXPECT_TRUE(holds(U"0=util.⎕NC 'bad'"));
    promptanswers.clear();
    // while code runs nothing is dropped
    inexec = 1;
    EXPECT_EQ(drop(names, droprecord_size(names), DROP_NAMESOFFSET), 0);
    inexec = 0;
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Cannot drop objects when running code or printing."});
}

// What a session line changed shows after it while Auto Refresh is on;
// turned off, the list stays until turned on again.
TEST_F(ExplorerWindow, AfterASessionLineAutoRefreshShowsTheChange) {
    apl(U"'util'⎕NS⍬ ⋄ util.trim←{⍵}");
    HWND w = open();
    ASSERT_NE(w, nullptr);
    HTREEITEM util = child(root(), L"util");
    ASSERT_NE(util, nullptr);
    TreeView_SelectItem(tv(), util);
    pump();
    EXPECT_EQ(rows(), Texts{L"trim"});
    apl(U"util.added←5");
    explorer_afterline();
    EXPECT_EQ(rows(), (Texts{L"added", L"trim"}));

    SendMessageW(w, WM_COMMAND, 30, 0);   // Auto Refresh off
    apl(U"util.more←6");
    explorer_afterline();
    EXPECT_EQ(rows(), (Texts{L"added", L"trim"})) << "no refresh while it is off";
    SendMessageW(w, WM_COMMAND, 30, 0);   // on again: refreshed at once
    EXPECT_EQ(rows(), (Texts{L"added", L"more", L"trim"}));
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

// ---- the member list's columns, order, tips and drags ---------------------------------------

// What a window that takes dropped names was told: each drag-over record's
// keys and point, each drop's names and flags.
struct Catch {
    std::vector<POINT> over;
    std::vector<std::u16string> names;
    std::vector<int32_t> flags;
};
Catch caught;

LRESULT CALLBACK catcherproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_DROPTARGET: return 1;
    case 2205: {
        DropInfo info;
        if (!memberops_mapdragover(lp, &info)) return 0;
        caught.over.push_back({info.x, info.y});
        return 1;
    }
    case WM_NAMESDROPPED: {
        DropInfo info;
        const char16_t* names = memberops_mapdrop(lp, &info);
        if (!names) return 0;
        for (const char16_t* n = names; *n; n += std::char_traits<char16_t>::length(n) + 1) caught.names.push_back(n);
        caught.flags.push_back(info.flags);
        memberops_unmap(names);
        return 7;
    }
    }
    return DefWindowProcW(w, m, wp, lp);
}

// The input steps a drag's test plays from a timer, inside the drag's and
// the menu's own loops: each step once its window is there.
struct Step {
    enum { RELEASE, KEY } what;
    POINT at;       // RELEASE: the button comes up here
    bool right;
    WORD key;       // KEY: typed into the drag's menu
};
std::vector<Step> steps;

void sendmouse(POINT at, DWORD button) {
    INPUT in[2] = {};
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    for (auto& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = (at.x * 65535 + sw / 2) / (sw - 1);
        i.mi.dy = (at.y * 65535 + sh / 2) / (sh - 1);
        i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    in[1].mi.dwFlags |= button;
    SendInput(button ? 2 : 1, in, sizeof(INPUT));
}

void CALLBACK playstep(HWND, UINT, UINT_PTR, DWORD) {
    if (steps.empty()) return;
    const Step s = steps.front();
    if (s.what == Step::KEY) {
        // only once the menu shows
        if (!FindWindowW(L"#32768", nullptr)) return;
        INPUT k[2] = {};
        k[0].type = k[1].type = INPUT_KEYBOARD;
        k[0].ki.wVk = k[1].ki.wVk = s.key;
        k[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, k, sizeof(INPUT));
    } else {
        sendmouse(s.at, s.right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    }
    steps.erase(steps.begin());
}

class ExplorerList : public ExplorerCommands {
protected:
    HWND catcher = nullptr;
    UINT_PTR player = 0;
    void SetUp() override {
        ExplorerCommands::SetUp();
        caught = Catch{};
        steps.clear();
        WNDCLASSW c{};
        c.lpfnWndProc = catcherproc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"QuorelTestNameCatcher";
        c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&c);
    }
    void TearDown() override {
        if (player) KillTimer(nullptr, player);
        if (catcher) DestroyWindow(catcher);
        // the order and view every explorer starts with again
        if (explorerwindow && list()) {
            command(520);   // Global
            command(WSLIST_SORTFIRST);
            command(WSLIST_REPORT);
        }
        steps.clear();
        ExplorerCommands::TearDown();
    }
    // A window beside the explorer that takes dropped names; its middle.
    POINT makecatcher() {
        RECT e;
        GetWindowRect(explorerwindow, &e);
        catcher = CreateWindowExW(WS_EX_TOPMOST, L"QuorelTestNameCatcher", L"catcher", WS_POPUP | WS_VISIBLE, e.right + 10,
                                  e.top, 120, 120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        pump();
        return POINT{e.right + 70, e.top + 60};
    }
    // Start a drag of row from the list as its notice does, the steps
    // played from a timer meanwhile.
    void drag(HWND l, int row, bool right) {
        RECT r;
        ListView_GetItemRect(l, row, &r, LVIR_LABEL);
        POINT at{r.left + 4, (r.top + r.bottom) / 2};
        ClientToScreen(l, &at);
        SetCursorPos(at.x, at.y);
        player = SetTimer(nullptr, 0, 40, playstep);
        NMLISTVIEW n{};
        n.hdr = {l, UINT_PTR(EXID_LIST), UINT(right ? LVN_BEGINRDRAG : LVN_BEGINDRAG)};
        n.iItem = row;
        SendMessageW(GetParent(l), WM_NOTIFY, EXID_LIST, LPARAM(&n));
        KillTimer(nullptr, player);
        player = 0;
        pump();
    }
    static std::wstring cell(HWND l, int row, int column) {
        wchar_t b[256] = {};
        ListView_GetItemText(l, row, column, b, 256);
        return b;
    }
    static std::wstring header(HWND l, int column) {
        wchar_t b[64] = {};
        LVCOLUMNW c{};
        c.mask = LVCF_TEXT;
        c.pszText = b;
        c.cchTextMax = 64;
        ListView_GetColumn(l, column, &c);
        return b;
    }
    static int arrow(HWND l, int column) {
        HDITEMW h{};
        h.mask = HDI_FORMAT;
        Header_GetItem(ListView_GetHeader(l), column, &h);
        return h.fmt & HDF_SORTUP ? 0 : h.fmt & HDF_SORTDOWN ? 1 : -1;
    }
    // A click on a column header, by the mouse.
    static void clickheader(HWND l, int column, bool right) {
        HWND h = ListView_GetHeader(l);
        RECT r;
        Header_GetItemRect(h, column, &r);
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(h, &at);
        SetForegroundWindow(explorerwindow);
        // apart from the click before: no double click
        const DWORD apart = GetTickCount() + GetDoubleClickTime() + 50;
        while (GetTickCount() < apart) {
            pump();
            Sleep(5);
        }
        sendmouse(at, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
        sendmouse(at, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
        const DWORD end = GetTickCount() + 200;
        while (GetTickCount() < end) {
            pump();
            Sleep(5);
        }
    }
};

TEST_F(ExplorerList, EightColumnsWithTheirCellsAskedWhenShown) {
    apl(U"'util'⎕NS⍬ ⋄ util.v←⍳10 ⋄ util.⎕FX 'r←f x' 'r←x' ⋄ 'util.sub'⎕NS⍬");
    ASSERT_NE(open(), nullptr);
    HWND l = listof(L"util", {});
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(l)), 8);
    const wchar_t* headers[] = {L"Name", L"Message", L"Location", L"Type", L"Description", L"Size", L"Modified on",
                                L"Modified by"};
    for (int c = 0; c < 8; c++) EXPECT_EQ(header(l, c), headers[c]) << c;
    EXPECT_EQ(ListView_GetColumnWidth(l, 1), 0) << "Message starts hidden";
    ASSERT_EQ(rows(), (Texts{L"f", L"sub", L"v"}));
    struct {
        int row, column;
        const wchar_t* want;
    } cases[] = {{0, 3, L"Function"}, {1, 3, L"Namespace"}, {2, 3, L"Variable"}, {2, 2, L"#.util"},
                 {0, 2, L"#.util"},   {2, 1, L""}};
    for (auto& c : cases) EXPECT_EQ(cell(l, c.row, c.column), c.want) << c.row << "," << c.column;
    EXPECT_EQ(cell(l, 2, 4).substr(0, 8), L"Vector: ");
    const std::wstring size = cell(l, 2, 5);
    ASSERT_FALSE(size.empty());
    EXPECT_EQ(size.back(), L'b');
    EXPECT_FALSE(cell(l, 0, 6).empty()) << "the function's fix time";
    EXPECT_TRUE(cell(l, 2, 6).empty()) << "a variable has none";
    // a changed member shows its new state on the next paint
    apl(U"util.v←2 2⍴1");
    EXPECT_EQ(cell(l, 2, 4).substr(0, 8), L"Matrix: ");
    apl(U"⎕EX 'util.v'");
    EXPECT_TRUE(cell(l, 2, 3).empty()) << "an erased member's cells are empty";
    // a column toggled on shows its cells, off hides them
    command(801);
    EXPECT_EQ(ListView_GetColumnWidth(l, 1), 120);
    command(801);
    EXPECT_EQ(ListView_GetColumnWidth(l, 1), 0);
}

TEST_F(ExplorerList, HeaderClicksSortAndTurnTheOrderRoundButtonsSortAscending) {
    apl(U"'util'⎕NS⍬ ⋄ util.a←⍳1000 ⋄ util.b←1 ⋄ util.c←⍳10");
    ASSERT_NE(open(), nullptr);
    HWND l = listof(L"util", {});
    ASSERT_NE(l, nullptr);
    clickheader(l, 5, false);
    EXPECT_EQ(rows(), (Texts{L"b", L"c", L"a"})) << "by size, ascending";
    EXPECT_EQ(arrow(l, 5), 0);
    clickheader(l, 5, false);
    EXPECT_EQ(rows(), (Texts{L"a", L"c", L"b"})) << "the same column again: descending";
    EXPECT_EQ(arrow(l, 5), 1);
    // the right button does not sort (a menu it brings up is dismissed)
    steps = {{Step::KEY, {}, false, VK_ESCAPE}};
    player = SetTimer(nullptr, 0, 40, playstep);
    clickheader(l, 3, true);
    KillTimer(nullptr, player);
    player = 0;
    EXPECT_EQ(rows(), (Texts{L"a", L"c", L"b"}));
    // a refresh merges in name order, then sorts again
    apl(U"util.d←⍳100");
    explorer_refresh();
    EXPECT_EQ(rows(), (Texts{L"a", L"d", L"c", L"b"}));
    // the tool bar's Size button sorts ascending whatever the order was
    SendMessageW(explorerwindow, WM_COMMAND, 507, LPARAM(GetDlgItem(explorerwindow, EXID_TOOLBAR)));
    pump();
    EXPECT_EQ(rows(), (Texts{L"b", L"c", L"d", L"a"}));
    EXPECT_TRUE(SendMessageW(GetDlgItem(explorerwindow, EXID_TOOLBAR), TB_ISBUTTONCHECKED, 507, 0));
    clickheader(l, 0, false);
    EXPECT_EQ(rows(), (Texts{L"a", L"b", L"c", L"d"})) << "by name";
    EXPECT_EQ(arrow(l, 5), -1) << "the old column's arrow goes";
    EXPECT_EQ(arrow(l, 0), 0);
    EXPECT_FALSE(SendMessageW(GetDlgItem(explorerwindow, EXID_TOOLBAR), TB_ISBUTTONCHECKED, 507, 0));
    // by class: the texts of the Type column, without regard to case
    apl(U"util.⎕FX 'r←zz' 'r←1'");
    explorer_refresh();
    clickheader(l, 3, false);
    EXPECT_EQ(rows().front(), L"zz") << "Function before Variable";
    // while code runs nothing is sorted
    inexec = 1;
    command(505);
    inexec = 0;
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Cannot sort when running code or printing."});
}

TEST_F(ExplorerList, ToolButtonsTellTheirTips) {
    ASSERT_NE(open(), nullptr);
    HWND tb = GetDlgItem(explorerwindow, EXID_TOOLBAR);
    HWND tips = reinterpret_cast<HWND>(SendMessageW(tb, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    struct {
        int command;
        const wchar_t* text;
    } cases[] = {{22, L"List parent"}, {505, L"Sort by name"}, {507, L"Sort by size"}, {508, L"Sort by timestamp"},
                 {506, L"Sort by class"}, {504, L"Details"}, {12, L"Delete"}, {23, L"Create New Namespace"}};
    for (auto& c : cases) {
        wchar_t b[128] = {};
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = tb;
        ti.uId = UINT_PTR(c.command);
        ti.lpszText = b;
        SendMessageW(tips, TTM_GETTEXTW, 128, LPARAM(&ti));
        EXPECT_EQ(std::wstring(b), c.text) << c.command;
    }
}

TEST_F(ExplorerList, DraggedRowsGoToTheWindowUnderTheRelease) {
    apl(U"'util'⎕NS⍬ ⋄ util.a←1 ⋄ util.b←2 ⋄ util.c←3");
    ASSERT_NE(open(), nullptr);
    HWND l = listof(L"util", {0, 2});
    ASSERT_NE(l, nullptr);
    const POINT target = makecatcher();
    const LONG_PTR proc = GetWindowLongPtrW(l, GWLP_WNDPROC);
    steps = {{Step::RELEASE, target, false, 0}};
    drag(l, 0, false);
    EXPECT_EQ(GetWindowLongPtrW(l, GWLP_WNDPROC), proc) << "the list's own procedure back";
    EXPECT_EQ(caught.names, (std::vector<std::u16string>{u"#.util.a", u"#.util.c"}));
    EXPECT_EQ(caught.flags, std::vector<int32_t>{0}) << "a move";
    ASSERT_FALSE(caught.over.empty()) << "told while the cursor passed";
    EXPECT_EQ(caught.over.back().x, target.x);
    EXPECT_EQ(caught.over.back().y, target.y);
    EXPECT_TRUE(holds(U"(util.a≡1)∧util.c≡3")) << "the receiver decides what a drop does";

    // the right button: the menu's Copy Here copies
    caught = Catch{};
    steps = {{Step::RELEASE, target, true, 0}, {Step::KEY, {}, false, 'C'}};
    drag(l, 0, true);
    EXPECT_EQ(caught.flags, std::vector<int32_t>{DROP_COPY});
    EXPECT_EQ(caught.names.size(), 2u);

    // a dismissed menu drops nothing
    caught = Catch{};
    steps = {{Step::RELEASE, target, true, 0}, {Step::KEY, {}, false, VK_ESCAPE}};
    drag(l, 0, true);
    EXPECT_TRUE(caught.names.empty());
    EXPECT_TRUE(caught.flags.empty());

    // released over the list itself: a move within it sends nothing
    RECT r;
    GetClientRect(l, &r);
    POINT inside{r.right - 20, r.bottom - 20};
    ClientToScreen(l, &inside);
    caught = Catch{};
    steps = {{Step::RELEASE, inside, false, 0}};
    drag(l, 0, false);
    EXPECT_TRUE(caught.names.empty());
    EXPECT_EQ(rows(), (Texts{L"a", L"b", L"c"}));
}

TEST_F(ExplorerList, TheSplitterMovesTheTreesEdgeAndTheWidthIsKept) {
    HWND w = open();
    ASSERT_NE(w, nullptr);
    HWND treewnd = GetDlgItem(w, EXID_TREE);
    HWND bar = reinterpret_cast<HWND>(SendMessageW(w, SM_BAROF, 0, LPARAM(treewnd)));
    ASSERT_NE(bar, nullptr) << "the tree and the right pane share a split";
    RECT before, b;
    GetWindowRect(treewnd, &before);
    GetWindowRect(bar, &b);
    POINT at{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    SetForegroundWindow(w);
    sendmouse(at, MOUSEEVENTF_LEFTDOWN);
    at.x += 60;
    sendmouse(at, 0);
    sendmouse(at, MOUSEEVENTF_LEFTUP);
    const DWORD end = GetTickCount() + 300;
    while (GetTickCount() < end) {
        pump();
        Sleep(5);
    }
    RECT after, pane;
    GetWindowRect(treewnd, &after);
    const int width = after.right - after.left;
    EXPECT_NEAR(width, before.right - before.left + 60, 1) << "the bar's middle follows the pointer";
    HWND right = nullptr;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (SendMessageW(w, SM_BAROF, 0, LPARAM(c)) == LRESULT(bar) && c != treewnd) right = c;
    ASSERT_NE(right, nullptr);
    GetWindowRect(right, &pane);
    EXPECT_GE(pane.left, after.right) << "the pane follows the bar";
    int parts[3] = {};
    SendMessageW(GetDlgItem(w, EXID_CAPTIONBAR), SB_GETPARTS, 3, LPARAM(parts));
    POINT edge{after.right, after.top};
    ScreenToClient(w, &edge);
    EXPECT_EQ(parts[0], edge.x) << "the caption bar's first part ends with the tree";
    // the settings are written with a development session only
    const bool kept = sessionless;
    sessionless = false;
    DestroyWindow(w);
    pump();
    char16_t stored[32] = {};
    const long n = regreadbase(u"Explorer\\TreeWidth", stored, 32);
    EXPECT_EQ(std::string(stored, stored + (n < 0 ? 0 : n)), std::to_string(width)) << "the width the splitter left";
    for (const char16_t* v : {u"Explorer\\TreeWidth", u"Explorer\\Flags", u"Explorer\\WSView\\ListMode",
                              u"Explorer\\WSView\\ColumnsOrder", u"Explorer\\WSView\\ColumnsWidths"})
        regdeletevalue(v);
    sessionless = kept;
}

TEST_F(ExplorerList, TheStatusBarCountsTheSelectedMembersBytes) {
    apl(U"'util'⎕NS⍬ ⋄ util.a←⍳1000 ⋄ util.b←1 ⋄ util.c←'abc'");
    ASSERT_NE(open(), nullptr);
    HWND l = listof(L"util", {0, 2});
    ASSERT_NE(l, nullptr);
    pump();
    auto part1 = [] {
        wchar_t t[256] = {};
        SendDlgItemMessageW(explorerwindow, EXID_STATUSBAR, SB_GETTEXTW, 1, LPARAM(t));
        return std::wstring(t);
    };
    const int64_t bytes = wslist_objsize(u"#.util.a") + wslist_objsize(u"#.util.c");
    ASSERT_GT(wslist_objsize(u"#.util.a"), 1000);
    const std::wstring selected = L"(" + std::to_wstring(bytes) + L" bytes selected)";
    EXPECT_NE(part1().find(selected), std::wstring::npos) << "not the number of rows";
    command(40);   // Select None
    EXPECT_NE(part1().find(L"(0 bytes selected)"), std::wstring::npos);
}

TEST_F(ExplorerList, LocalScopeShowsTheValuesInForceGlobalTheLocalisedNamesGlobalOnes) {
    apl(U"x←1 ⋄ ⎕FX 'f;x' 'x←2 2⍴5' '÷0'");
    ASSERT_NE(run(U"f"), 0u) << "f stops with x local";
    ASSERT_NE(open(), nullptr);
    HWND l = list();
    ASSERT_NE(l, nullptr);
    const Texts names = rows();
    const auto at = std::find(names.begin(), names.end(), std::wstring(L"x"));
    ASSERT_NE(at, names.end());
    const int row = int(at - names.begin());
    auto caption = [] {
        wchar_t t[256] = {};
        SendDlgItemMessageW(explorerwindow, EXID_CAPTIONBAR, SB_GETTEXTW, 2, LPARAM(t));
        return std::wstring(t);
    };
    EXPECT_EQ(cell(l, row, 4).substr(0, 8), L"Scalar: ") << "the global x";
    EXPECT_EQ(caption(), L"Contents of # (Global Scope)");
    command(521);
    EXPECT_EQ(caption(), L"Contents of # (Local Scope)");
    EXPECT_EQ(cell(l, row, 4).substr(0, 8), L"Matrix: ") << "the x in force";
    command(520);
    EXPECT_EQ(caption(), L"Contents of # (Global Scope)");
    EXPECT_EQ(cell(l, row, 4).substr(0, 8), L"Scalar: ");
}
