// The editor frame on real windows: its children opened maximised by the
// active child, the remembered state or EditorState, the state written when
// a child closes, the Window menu as the frame menu's fourth popup, the
// Window menu's tiling, and which windows belong to the frame.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editframe.h"
#include "editor/editframe_win32.h"
#include "guiwinfixture.h"
#include "guiwinsetup.h"
#include "tools/devframe_win32.h"
#include "tools/dock_win32.h"
#include "winshell/winclass.h"
#include "winshell/windevform.h"
#include "appshell/devforms.h"
#include "appshell/devwin.h"

namespace {

std::vector<std::pair<std::u16string, std::u16string>> stored;

LRESULT CALLBACK childproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefMDIChildProcW(w, msg, wp, lp); }

class EditorFrame : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        ASSERT_TRUE(registermainclasses());
        WNDCLASSW wc{};
        wc.lpfnWndProc = childproc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuorelEditorChildTest";
        RegisterClassW(&wc);
        keptstore = frame_store;
        frame_store = [](const char16_t* path, const char16_t* text) {
            stored.emplace_back(path, text);
            return true;
        };
        stored.clear();
    }
    void windowsgone() override {
        if (HasFailure() && editorframe) win_saveimage(editorframe, "EditorFrame-failed.bmp", true);
        if (editorframe) DestroyWindow(editorframe);
        frame_store = keptstore;
        unsetenv("EditorState");
        GuiWindowFixture::windowsgone();
    }
    // A top-level frame with EditorState as given, its posted set-up run.
    HWND frame(const char* editorstate) {
        setenv("EditorState", editorstate, 1);
        RECT r{40, 40, 640, 480};
        HWND f = editor_create(nullptr, &r, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
        ShowWindow(f, SW_SHOWNA);
        pump();
        return f;
    }
    static void pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    // A child of the editor client, made by the client as an editor's form is.
    static HWND child(const wchar_t* title) {
        int32_t block[2] = {7, 0};
        MDICREATESTRUCTW cs{L"QuorelEditorChildTest", title, GetModuleHandleW(nullptr), CW_USEDEFAULT, CW_USEDEFAULT,
                            300, 200, 0, reinterpret_cast<LPARAM>(block)};
        auto c = reinterpret_cast<HWND>(SendMessageW(editorclient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs)));
        lastblock = block[1];
        if (c) ShowWindow(c, SW_SHOW);
        return c;
    }
    static void close(HWND c) { SendMessageW(editorclient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0); }
    static inline int32_t lastblock;
    bool (*keptstore)(const char16_t*, const char16_t*);
};

TEST_F(EditorFrame, WithEditorStateThreeTheFirstEditorOpensMaximised) {
    HWND f = frame("3");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(editorclient, nullptr);
    EXPECT_EQ(GetParent(editorclient), f);
    EXPECT_EQ(GetDlgCtrlID(editorclient), EDITORCLIENT_ID);
    HWND a = child(L"a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_EQ(lastblock & 0x1000, 0x1000) << "the form is told it is placed by the client";
    HWND b = child(L"b");
    EXPECT_TRUE(IsZoomed(b)) << "a child opened while another is maximised opens maximised";
}

// Real edit forms opened in the frame, as the editor opens them.
TEST_F(EditorFrame, TheFirstEditFormOpensMaximisedWithEditorStateThree) {
    struct Case {
        const char* state;
        bool maximised;
    } cases[] = {{"3", true}, {"1", false}};
    for (const Case& c : cases) {
        frame(c.state);
        HWND form = traceopen(DW_EDITOR, 5, 30, 10, L"f", editorclient, nullptr, DF_NOFOCUS, nullptr);
        ASSERT_NE(form, nullptr) << c.state;
        pump();
        EXPECT_EQ(GetParent(form), editorclient);
        EXPECT_NE(textofform(form), nullptr) << "with its text window";
        EXPECT_TRUE(IsWindowVisible(form));
        EXPECT_EQ(bool(IsZoomed(form)), c.maximised) << "EditorState " << c.state;
        if (c.maximised) {
            RECT client, text;
            GetClientRect(editorclient, &client);
            GetClientRect(form, &text);
            EXPECT_EQ(text.right, client.right) << "the form fills the frame";
        }
        if (HasFailure()) win_saveimage(editorframe, "EditorFrame-form-failed.bmp", true);
        DestroyWindow(editorframe);
    }
}

TEST_F(EditorFrame, WithEditorStateOneTheFirstEditorOpensNormal) {
    frame("1");
    HWND a = child(L"a");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(lastblock & 0x1000, 0);
}

TEST_F(EditorFrame, ClosingAChildRemembersItsStateAndStoresIt) {
    frame("1");
    HWND a = child(L"a");
    ShowWindow(a, SW_MAXIMIZE);
    close(a);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back(), std::make_pair(std::u16string(u"EditorState"), std::u16string(u"3")));
    EXPECT_EQ(editor_laststate(), EF_MAXIMISED);
    HWND b = child(L"b");
    EXPECT_TRUE(IsZoomed(b)) << "the next one opens as the last one closed";
    ShowWindow(b, SW_RESTORE);
    close(b);
    EXPECT_EQ(stored.back().second, u"1");
    EXPECT_FALSE(IsZoomed(child(L"c")));
}

TEST_F(EditorFrame, TheWindowMenuIsTheFourthPopupOfTheFramesMenu) {
    HWND f = frame("1");
    HMENU m = GetMenu(f);
    ASSERT_NE(m, nullptr);
    wchar_t title[32] = {};
    GetMenuStringW(m, 3, title, 32, MF_BYPOSITION);
    EXPECT_STREQ(title, L"&Window");
    HMENU wm = GetSubMenu(m, 3);
    ASSERT_NE(wm, nullptr);
    const std::pair<UINT, const wchar_t*> items[] = {
        {EFC_CLOSEALL, L"C&lose All Windows"}, {EFC_CASCADE, L"&Cascade"},  {EFC_TILEVERT, L"Tile &Vertically"},
        {EFC_TILEHORZ, L"Tile &Horizontally"}, {EFC_ARRANGE, L"&Arrange Icons"},
    };
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(GetMenuItemID(wm, i), items[i].first) << i;
        GetMenuStringW(wm, UINT(i), title, 32, MF_BYPOSITION);
        EXPECT_STREQ(title, items[i].second) << i;
    }
    EXPECT_EQ(SendMessageW(editorclient, DM_MENU, 0, 0), reinterpret_cast<LRESULT>(m)) << "kept on the client";
}

TEST_F(EditorFrame, TilingFromTheWindowMenuLaysTheChildrenSideBySide) {
    HWND f = frame("1");
    HWND a = child(L"a"), b = child(L"b");
    struct Case {
        UINT command;
        bool sidebyside;   // else one above the other
    } cases[] = {{EFC_TILEVERT, true}, {EFC_TILEHORZ, false}};
    for (const Case& c : cases) {
        SendMessageW(f, WM_COMMAND, c.command, 0);
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        if (c.sidebyside) EXPECT_NE(ra.left, rb.left) << c.command;
        else EXPECT_NE(ra.top, rb.top) << c.command;
        if (c.sidebyside) EXPECT_EQ(ra.top, rb.top) << c.command;
        else EXPECT_EQ(ra.left, rb.left) << c.command;
    }
}

TEST_F(EditorFrame, WindowsInsideOrOwnedByTheFrameBelongToIt) {
    HWND f = frame("1");
    HWND a = child(L"a");
    HWND inner = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, a, nullptr, nullptr, nullptr);
    HWND owned = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, f, nullptr, nullptr, nullptr);
    HWND stranger = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(editor_belongs(f), 1);
    EXPECT_EQ(editor_belongs(inner), 1);
    EXPECT_EQ(editor_belongs(owned), 1);
    EXPECT_EQ(editor_belongs(stranger), 0);
    EXPECT_EQ(editor_belongs(nullptr), 0);
    EXPECT_TRUE(editor_ischild(a));
    EXPECT_FALSE(editor_ischild(inner));
    DestroyWindow(owned);
    DestroyWindow(stranger);
}

TEST_F(EditorFrame, AFrameWithoutChildrenIsDestroyedWhenEmpty) {
    frame("1");
    HWND a = child(L"a");
    editor_closeempty();
    EXPECT_NE(editorframe, nullptr) << "an active child keeps it";
    close(a);
    editor_closeempty();
    EXPECT_EQ(editorframe, nullptr);
    EXPECT_EQ(editorclient, nullptr);
}

}  // namespace

struct MoveCase {
    const char* what;
    bool maximised;
};

// The forms of a frame's client: title, place in the client, id and kind.
std::vector<std::string> formsof(HWND client, HWND* active) {
    std::vector<std::string> out;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (GetWindow(c, GW_OWNER)) continue;
        wchar_t title[64] = {};
        GetWindowTextW(c, title, 64);
        WINDOWPLACEMENT p{sizeof p};
        GetWindowPlacement(c, &p);
        const RECT& r = p.rcNormalPosition;
        HWND text = textofform(c);
        out.push_back(std::string(title, title + wcslen(title)) + " " + std::to_string(r.left) + "," +
                      std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
                      std::to_string(r.bottom - r.top) + " id " + std::to_string(devwinsvc.idof(text)) + " kind " +
                      std::to_string(devwinsvc.kindof(text)) + (IsZoomed(c) ? " maximised" : ""));
    }
    std::sort(out.begin(), out.end());
    *active = reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0));
    return out;
}

TEST_F(EditorFrame, MovingTakesEveryFormIntoTheOtherFrameAsItWas) {
    const MoveCase cases[] = {{"normal children", false}, {"the active one maximised", true}};
    for (const MoveCase& c : cases) {
        HWND from = frame("1");
        HWND source = editorclient;
        HWND a = traceopen(DW_EDITOR, 5, 30, 10, L"a", source, nullptr, DF_NOFOCUS, nullptr);
        HWND b = traceopen(DW_TRACER, 6, 30, 10, L"b", source, nullptr, DF_NOFOCUS, nullptr);
        ASSERT_TRUE(a && b) << c.what;
        SetWindowTextW(a, L"first");
        SetWindowTextW(b, L"second");
        MoveWindow(a, 10, 20, 300, 200, TRUE);
        MoveWindow(b, 50, 60, 250, 150, TRUE);
        SendMessageW(source, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
        if (c.maximised) SendMessageW(source, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
        pump();
        HWND wasactive;
        std::vector<std::string> before = formsof(source, &wasactive);
        ASSERT_EQ(wasactive, a) << c.what;
        HWND to = frame("1");
        ASSERT_NE(editorclient, source);
        SendMessageW(to, DM_RECREATED, reinterpret_cast<WPARAM>(from), 0);
        pump();
        HWND left;
        EXPECT_TRUE(formsof(source, &left).empty()) << c.what << ": the old frame keeps none";
        HWND nowactive;
        std::vector<std::string> after = formsof(editorclient, &nowactive);
        EXPECT_EQ(after, before) << c.what;
        ASSERT_NE(nowactive, nullptr) << c.what;
        wchar_t title[16] = {};
        GetWindowTextW(nowactive, title, 16);
        EXPECT_EQ(std::wstring(title), L"first") << c.what << ": the active form is active again";
        if (HasFailure()) win_saveimage(to, "EditorFrame-move-failed.bmp", true);
        DestroyWindow(from);
        DestroyWindow(to);
    }
}

// The Editor pane as the docking framework places it, first when the editor
// asks for its frame: floating, a top-level frame; docked, the client inside
// the container; its forms go with it.
TEST_F(EditorFrame, TheEditorPaneDocksAndFloatsWithItsForms) {
    setenv("EditorState", "1", 1);
    ASSERT_GT(standinsession(), 1);
    dock_savedreset();
    dock_definepanes();
    HWND client = editor_ensure();
    pump();
    ASSERT_NE(client, nullptr) << "the editor asks for its frame: the pane made it";
    HWND floating = *dock_findkey(PANE_EDITOR)->slot;
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating, editorframe) << "floating: the top-level frame is the pane";
    EXPECT_FALSE(GetWindowLongPtrW(floating, GWL_STYLE) & WS_CHILD);
    ASSERT_NE(editorclient, nullptr);
    EXPECT_EQ(GetParent(editorclient), floating);
    HWND form = traceopen(DW_EDITOR, 5, 30, 10, L"f", editorclient, nullptr, DF_NOFOCUS, nullptr);
    ASSERT_NE(form, nullptr);
    SetWindowTextW(form, L"the form");
    pump();

    ASSERT_EQ(runquiet(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 500 700)"), 0u);
    HWND host = windowof("F");
    ShowWindow(host, SW_SHOWNA);
    ASSERT_TRUE(colourbox_subclass(host, 0x80000000, -1, nullptr, nullptr, 0));
    HWND docked = dock_show(host, PANE_EDITOR, nullptr);
    pump();
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(docked, editorclient) << "docked: the client itself";
    EXPECT_EQ(GetParent(docked), host);
    EXPECT_FALSE(IsWindow(floating)) << "the old frame goes";
    HWND moved = GetWindow(docked, GW_CHILD);
    ASSERT_NE(moved, nullptr) << "the form came along";
    wchar_t title[32] = {};
    GetWindowTextW(moved, title, 32);
    EXPECT_EQ(std::wstring(title), L"the form");
    EXPECT_EQ(devwinsvc.idof(textofform(moved)), 5);

    HWND again = dock_show(nullptr, PANE_EDITOR, nullptr);
    pump();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, editorframe);
    EXPECT_FALSE(IsWindow(docked));
    ASSERT_NE(editorclient, nullptr);
    HWND back = GetWindow(editorclient, GW_CHILD);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(devwinsvc.idof(textofform(back)), 5) << "and back into the floating frame";
    if (HasFailure()) win_saveimage(host, "EditorFrame-dock-failed.bmp", true);
    dock_exit();
    dock_savedreset();
}
