// The development windows' frame under Wine: the saved place and topmost
// state restored, "Always on &Top" toggled and stored, titles through the
// caption template, the session font's variants and the 3-D face colours
// given out, the frame's own messages, and nothing at all under the
// no-pop-ups flag.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "guifixture.h"
#include "memory/memory.h"
#include "controls/frames_win32.h"
#include "tools/devframe.h"
#include "tools/devframe_win32.h"
#include "winshell/wincells.h"

namespace {

std::vector<std::pair<std::u16string, std::u16string>> stored;
int settexts;

void registerclass(const wchar_t* name, WNDPROC proc) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

LRESULT CALLBACK plainproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETTEXT) settexts++;
    return DefWindowProcW(w, msg, wp, lp);
}

class DevFrame : public ::testing::Test {
protected:
    void SetUp() override {
        keptstore = frame_store;
        keptword = optionword;
        optionword &= ~OW_NOTINTERACTIVE;
        frame_store = [](const char16_t* path, const char16_t* text) {
            stored.emplace_back(path, text);
            return true;
        };
        stored.clear();
        registerclass(L"QuorelFrameTest", plainproc);
    }
    void TearDown() override {
        for (HWND w : made)
            if (IsWindow(w)) DestroyWindow(w);
        setcmditems(0, nullptr);
        frame_store = keptstore;
        optionword = keptword;
    }
    HWND make(int x, int y, int w, int h, const wchar_t* title = L"Hello") {
        HWND win = CreateWindowExW(0, L"QuorelFrameTest", title, WS_OVERLAPPEDWINDOW, x, y, w, h, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        made.push_back(win);
        return win;
    }
    static RECT rectof(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r;
    }
    static bool topmost(HWND w) { return GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST; }
    static UINT ontopstate(HWND w) { return GetMenuState(GetSystemMenu(w, FALSE), SC_ALWAYSONTOP, MF_BYCOMMAND); }
    std::vector<HWND> made;
    bool (*keptstore)(const char16_t*, const char16_t*);
    uint32_t keptword;
};

TEST_F(DevFrame, TheSavedPlaceAndTopmostStateComeBackAndTheMenuItemStoresItsState) {
    const char16_t* given[] = {u"FrameTestOnTop=1", u"WindowRects\\FrameTest=200,150,500,400",
                               u"WindowRects\\Other=210,160,300,300"};
    setcmditems(3, given);
    HWND w = make(10, 10, 320, 240);
    dlg_subclass(w, L"FrameTest", 0, 0);
    ASSERT_TRUE(dlg_hasframe(w));
    RECT r = rectof(w);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right, 500);
    EXPECT_EQ(r.bottom, 400);
    EXPECT_TRUE(topmost(w));
    ASSERT_NE(ontopstate(w), UINT(-1)) << "Always on Top is in the system menu";
    EXPECT_TRUE(ontopstate(w) & MF_CHECKED);
    wchar_t label[64];
    GetMenuStringW(GetSystemMenu(w, FALSE), SC_ALWAYSONTOP, label, 64, MF_BYCOMMAND);
    EXPECT_STREQ(label, L"Always on &Top");
    RECT saved{};
    EXPECT_EQ(SendMessageW(w, 13312, 0, reinterpret_cast<LPARAM>(&saved)), 1);
    EXPECT_EQ(saved.right, 500);
    // choosing the item makes the window normal and stores 0
    SendMessageW(w, WM_SYSCOMMAND, SC_ALWAYSONTOP, 0);
    EXPECT_FALSE(topmost(w));
    EXPECT_FALSE(ontopstate(w) & MF_CHECKED);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], (std::pair<std::u16string, std::u16string>{u"FrameTestOnTop", u"0"}));
    SendMessageW(w, WM_SYSCOMMAND, SC_ALWAYSONTOP, 0);
    EXPECT_TRUE(topmost(w));
    EXPECT_EQ(stored.back().second, u"1");
    // the place is saved when the window goes
    MoveWindow(w, 220, 170, 300, 200, FALSE);
    stored.clear();
    DestroyWindow(w);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].first, u"WindowRects\\FrameTest");
    EXPECT_EQ(stored[0].second, u"220,170,520,370");

    // flag 0x4 keeps the size and moves to the saved corner; no OnTop setting is normal
    HWND k = make(10, 10, 320, 240);
    dlg_subclass(k, L"Other", DF_KEEPSIZE, 0);
    r = rectof(k);
    EXPECT_EQ(r.left, 210);
    EXPECT_EQ(r.top, 160);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 240);
    EXPECT_FALSE(topmost(k));
    EXPECT_FALSE(ontopstate(k) & MF_CHECKED);

    // 0x1: no item and no topmost state; 0x2: neither restored nor saved
    HWND n = make(10, 10, 320, 240);
    dlg_subclass(n, L"FrameTest", DF_NOTOPMOST | DF_NORECT, 0);
    EXPECT_EQ(rectof(n).left, 10);
    EXPECT_EQ(ontopstate(n), UINT(-1));
    EXPECT_FALSE(topmost(n));
    stored.clear();
    DestroyWindow(n);
    EXPECT_TRUE(stored.empty());
}

TEST_F(DevFrame, TitlesGoThroughTheCaptionTemplateAndTheSameTitleTwiceChangesNothing) {
    const char16_t* given[] = {u"Captions\\Titled=Quorel: {TITLE}"};
    setcmditems(1, given);
    HWND w = make(10, 10, 320, 240, L"Start");
    dlg_subclass(w, L"Titled", DF_NOTOPMOST | DF_NORECT, 0);
    wchar_t t[256];
    GetWindowTextW(w, t, 256);
    EXPECT_STREQ(t, L"Quorel: Start") << "the title is set again at the start";
    settexts = 0;
    SetWindowTextW(w, L"Next");
    GetWindowTextW(w, t, 256);
    EXPECT_STREQ(t, L"Quorel: Next");
    EXPECT_EQ(settexts, 1);
    SetWindowTextW(w, L"Next");
    EXPECT_EQ(settexts, 1) << "the same title a second time";
    // 0x200 takes the title as given
    HWND p = make(10, 10, 320, 240, L"Start");
    dlg_subclass(p, L"Titled", DF_NOTOPMOST | DF_NORECT | DF_PLAINTITLE, 0);
    SetWindowTextW(p, L"As is");
    GetWindowTextW(p, t, 256);
    EXPECT_STREQ(t, L"As is");
}

TEST_F(DevFrame, NothingHappensUnderTheNoPopUpsFlagOrASecondTime) {
    const char16_t* given[] = {u"FrameTestOnTop=1", u"WindowRects\\FrameTest=200,150,500,400"};
    setcmditems(2, given);
    HWND w = make(10, 10, 320, 240);
    LONG_PTR own = GetWindowLongPtrW(w, GWLP_WNDPROC);
    _putenv("QUOREL_NOPOPUPS=1");
    dlg_subclass(w, L"FrameTest", 0, 0);
    _putenv("QUOREL_NOPOPUPS=");
    EXPECT_FALSE(dlg_hasframe(w));
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_WNDPROC), own);
    EXPECT_EQ(rectof(w).left, 10);
    EXPECT_FALSE(topmost(w));
    EXPECT_EQ(ontopstate(w), UINT(-1));
    DestroyWindow(w);
    EXPECT_TRUE(stored.empty()) << "nothing saved";
    // a second frame on a framed window changes nothing
    HWND f = make(10, 10, 320, 240);
    dlg_subclass(f, L"FrameTest", 0, 0);
    LONG_PTR framed = GetWindowLongPtrW(f, GWLP_WNDPROC);
    MoveWindow(f, 30, 30, 100, 100, FALSE);
    dlg_subclass(f, L"Other", DF_NOTOPMOST, 0);
    EXPECT_EQ(GetWindowLongPtrW(f, GWLP_WNDPROC), framed);
    EXPECT_EQ(rectof(f).left, 30) << "not restored again";
}

TEST_F(DevFrame, FontQueriesGetTheSessionFontsVariantsUnlessTheFrameDeclines) {
    HFONT kept[4];
    std::copy(captionfonts, captionfonts + 4, kept);
    for (int i = 0; i < 4; i++) captionfonts[i] = reinterpret_cast<HFONT>(intptr_t(0x1000 + i));
    HWND w = make(10, 10, 200, 100), quiet = make(10, 10, 200, 100);
    dlg_subclass(w, nullptr, DF_NORECT | DF_NOTOPMOST | DF_NOCHECK, 0);
    dlg_subclass(quiet, nullptr, DF_NORECT | DF_NOTOPMOST | DF_NOCHECK | DF_NOFONT, 0);
    struct Case {
        WPARAM rotated;
        LPARAM bold;
        int variant;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 7, 3}, {2, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(w, 5137, c.rotated, c.bold), LRESULT(captionfonts[c.variant])) << c.variant;
        EXPECT_EQ(SendMessageW(quiet, 5137, c.rotated, c.bold), 0) << "passed on to the window's own procedure";
    }
    std::copy(kept, kept + 4, captionfonts);
}

TEST_F(DevFrame, DisabledEditsAndDropDownCombosTakeTheFaceColours) {
    HWND w = make(10, 10, 300, 200), own = make(10, 10, 300, 200);
    dlg_subclass(w, nullptr, DF_NORECT | DF_NOTOPMOST | DF_NOCHECK, 0);
    dlg_subclass(own, nullptr, DF_NORECT | DF_NOTOPMOST | DF_NOCHECK | DF_OWNCOLOURS, 0);
    auto child = [](HWND parent, const wchar_t* cls, DWORD style) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 100, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    };
    HWND edit = child(w, L"EDIT", WS_DISABLED), live = child(w, L"EDIT", 0), combo = child(w, L"COMBOBOX", CBS_DROPDOWN),
         plain = child(w, L"COMBOBOX", CBS_SIMPLE);
    HBRUSH face = syspens().facebrush;
    struct Case {
        const char* why;
        HWND to;
        UINT msg;
        HWND control;
        bool faced;
        int text;
    } cases[] = {
        {"a disabled edit", w, WM_CTLCOLOREDIT, edit, true, COLOR_BTNSHADOW},
        {"an enabled edit", w, WM_CTLCOLOREDIT, live, false, 0},
        {"a drop-down combo", w, WM_CTLCOLORSTATIC, combo, true, COLOR_BTNTEXT},
        {"a drop-down combo's list", w, WM_CTLCOLORLISTBOX, combo, true, COLOR_BTNTEXT},
        {"a simple combo", w, WM_CTLCOLORSTATIC, plain, false, 0},
        {"a frame that keeps the colours", own, WM_CTLCOLOREDIT, edit, false, 0},
    };
    HDC dc = GetDC(w);
    for (const Case& c : cases) {
        SetBkColor(dc, RGB(1, 2, 3));
        SetTextColor(dc, RGB(4, 5, 6));
        LRESULT r = SendMessageW(c.to, c.msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(c.control));
        EXPECT_EQ(r == LRESULT(face), c.faced) << c.why;
        if (!c.faced) continue;
        EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE)) << c.why;
        EXPECT_EQ(GetTextColor(dc), GetSysColor(c.text)) << c.why;
    }
    ReleaseDC(w, dc);
}

TEST_F(DevFrame, TheFramesOwnMessagesEnableDestroyAndMeasureTheTitleBar) {
    HWND w = make(10, 10, 300, 200);
    dlg_subclass(w, nullptr, DF_NORECT | DF_NOTOPMOST | DF_NOCHECK, 0);
    RECT t{};
    SendMessageW(w, 2192, 0, reinterpret_cast<LPARAM>(&t));
    EXPECT_GT(t.left, GetSystemMetrics(SM_CXSIZE)) << "right of the system menu";
    EXPECT_LT(t.right, 300 - 3 * GetSystemMetrics(SM_CXSIZE)) << "left of three buttons";
    EXPECT_LT(t.top, t.bottom);
    // another thread's pointer is passed on untouched
    RECT theirs{-1, -1, -1, -1};
    std::atomic<bool> done{false};
    std::thread other([&] {
        SendMessageW(w, 2192, 0, reinterpret_cast<LPARAM>(&theirs));
        done = true;
    });
    while (!done) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        Sleep(1);
    }
    other.join();
    EXPECT_EQ(theirs.left, -1);
    EXPECT_EQ(theirs.right, -1);
    EnableWindow(w, FALSE);
    SendMessageW(w, 2249, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(w));
    SendMessageW(w, 2210, 0, 0);
    EXPECT_FALSE(IsWindow(w));
}

// A window whose default button is its child 7.
LRESULT CALLBACK defidproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == DM_GETDEFID) return MAKELRESULT(7, DC_HASDEFID);
    return DefWindowProcW(w, msg, wp, lp);
}

TEST_F(DevFrame, TheSnapToDefaultSettingPutsThePointerOnTheDefaultButton) {
    BOOL was = FALSE;
    SystemParametersInfoW(SPI_GETSNAPTODEFBUTTON, 0, &was, 0);
    WNDCLASSW wc{};
    wc.lpfnWndProc = defidproc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuorelDefIdTest";
    RegisterClassW(&wc);
    for (BOOL snap : {TRUE, FALSE}) {
        // for this session only: nothing of the user's profile changes
        SystemParametersInfoW(SPI_SETSNAPTODEFBUTTON, UINT(snap), nullptr, 0);
        SetCursorPos(5, 5);
        HWND w = CreateWindowExW(0, L"QuorelDefIdTest", L"", WS_POPUP, 200, 200, 300, 200, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        made.push_back(w);
        CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 100, 120, 80, 30, w,
                        reinterpret_cast<HMENU>(7), GetModuleHandleW(nullptr), nullptr);
        dlg_subclass(w, nullptr, DF_NORECT | DF_NOTOPMOST | DF_NOCHECK, 0);
        ShowWindow(w, SW_SHOW);
        POINT p;
        GetCursorPos(&p);
        if (snap) {
            EXPECT_EQ(p.x, 340) << "the button's middle";
            EXPECT_EQ(p.y, 335);
        } else {
            EXPECT_EQ(p.x, 5) << "the pointer stays";
        }
    }
    SystemParametersInfoW(SPI_SETSNAPTODEFBUTTON, UINT(was), nullptr, 0);
}

WPARAM lastcommand;

LRESULT CALLBACK commandproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND) lastcommand = wp;
    return DefWindowProcW(w, msg, wp, lp);
}

struct FocusRecord {
    HWND gaining, losing;
    HMENU menu;
};

TEST_F(DevFrame, TheActiveFrameTakesTheKeysOfTheMessageLoopsNavigation) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = commandproc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuorelNavTest";
    RegisterClassW(&wc);
    auto top = [&](int x) {
        HWND w = CreateWindowExW(0, L"QuorelNavTest", L"", WS_OVERLAPPEDWINDOW, x, 50, 250, 150, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        made.push_back(w);
        return w;
    };
    HWND w = top(50), quiet = top(400);
    HWND a = CreateWindowExW(0, L"BUTTON", L"A", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 30, w,
                             reinterpret_cast<HMENU>(11), GetModuleHandleW(nullptr), nullptr);
    dlg_subclass(w, nullptr, DF_NORECT | DF_NOTOPMOST | DF_NOCHECK, 0);
    dlg_subclass(quiet, nullptr, DF_NORECT | DF_NOTOPMOST | DF_NOCHECK | DF_NOACTIVATE, 0);
    ShowWindow(w, SW_SHOW);
    SetActiveWindow(w);
    EXPECT_EQ(framedialog, w) << "active: the dialog target";
    EXPECT_EQ(framesheet, nullptr);
    SetFocus(a);
    lastcommand = 0;
    PostMessageW(a, WM_KEYDOWN, VK_ESCAPE, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, a, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_TRUE(frame_dialogmessage(&m)) << "Escape is the dialog's";
    EXPECT_EQ(LOWORD(lastcommand), IDCANCEL);
    MSG click{a, WM_LBUTTONDOWN, 0, 0, 0, {}};
    EXPECT_FALSE(frame_dialogmessage(&click)) << "only keys";
    // another window made active: the target goes, and one that does not
    // track activation takes nothing
    ShowWindow(quiet, SW_SHOW);
    SetActiveWindow(quiet);
    EXPECT_EQ(framedialog, nullptr);
    // the focus notices: gained, lost to its own child, lost elsewhere
    FocusRecord tochild{a, nullptr, nullptr}, away{quiet, a, nullptr};
    SendMessageW(w, 5128, 1, reinterpret_cast<LPARAM>(&tochild));
    EXPECT_EQ(framedialog, w);
    SendMessageW(w, 5128, 0, reinterpret_cast<LPARAM>(&tochild));
    EXPECT_EQ(framedialog, w) << "the focus stayed inside";
    SendMessageW(w, 5128, 0, reinterpret_cast<LPARAM>(&away));
    EXPECT_EQ(framedialog, nullptr);
    SendMessageW(w, 5128, 1, reinterpret_cast<LPARAM>(&tochild));
    DestroyWindow(w);
    EXPECT_EQ(framedialog, nullptr) << "not kept past its window";
}


// A frame's activation (WM_NCACTIVATE) told to the frame and every window
// inside it as message 2208 with the same arguments, once each; not while
// another space than the main workspace is current, nor without GUI objects.
std::vector<std::pair<HWND, std::pair<WPARAM, LPARAM>>> childpasses;
LRESULT CALLBACK passwatch(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == 2208) childpasses.push_back({w, {wp, lp}});
    return DefWindowProcW(w, msg, wp, lp);
}

class DevFrameActivation : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        keptword = optionword;
        optionword &= ~OW_NOTINTERACTIVE;
        registerclass(L"QuorelPassTest", passwatch);
        frame = CreateWindowExW(0, L"QuorelPassTest", L"F", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        child = CreateWindowExW(0, L"QuorelPassTest", L"", WS_CHILD, 0, 0, 100, 100, frame, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        grandchild = CreateWindowExW(0, L"QuorelPassTest", L"", WS_CHILD, 0, 0, 50, 50, child, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        sibling = CreateWindowExW(0, L"QuorelPassTest", L"", WS_CHILD, 100, 0, 50, 50, frame, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        dlg_subclass(frame, nullptr, 0x277, 0);
        childpasses.clear();
    }
    void TearDown() override {
        DestroyWindow(frame);
        optionword = keptword;
        GuiFixture::TearDown();
    }
    HWND frame, child, grandchild, sibling;
    uint32_t keptword;
};

TEST_F(DevFrameActivation, ReachesTheFrameAndEveryWindowInsideItOnce) {
    ASSERT_TRUE(dlg_hasframe(frame));
    ASSERT_NE(guitable(), nullptr);
    for (WPARAM active : {WPARAM(TRUE), WPARAM(FALSE)}) {
        childpasses.clear();
        SendMessageW(frame, WM_NCACTIVATE, active, 0);
        std::vector<HWND> reached;
        for (auto& p : childpasses) {
            reached.push_back(p.first);
            EXPECT_EQ(p.second.first, active);
            EXPECT_EQ(p.second.second, 0);
        }
        std::sort(reached.begin(), reached.end());
        std::vector<HWND> all{frame, child, grandchild, sibling};
        std::sort(all.begin(), all.end());
        EXPECT_EQ(reached, all) << "each once, active " << active;
    }
    childpasses.clear();
    SendMessageW(grandchild, WM_NCACTIVATE, TRUE, 0);
    EXPECT_TRUE(childpasses.empty()) << "a window without the frame tells nobody";
    // the region argument passed on as it came
    SendMessageW(frame, WM_NCACTIVATE, TRUE, -1);
    ASSERT_EQ(childpasses.size(), 4u);
    EXPECT_EQ(childpasses[0].second.second, -1);
}

TEST_F(DevFrameActivation, IsToldNobodyWithoutGuiObjectsOrInAnotherSpace) {
    W table = rootarea[RW_GUITABLE];
    rootarea[RW_GUITABLE] = 0;
    SendMessageW(frame, WM_NCACTIVATE, TRUE, 0);
    EXPECT_TRUE(childpasses.empty()) << "no GUI objects";
    rootarea[RW_GUITABLE] = table;

    constexpr int OTHER = 5;
    makespace(OTHER, 1 << 16);
    std::fill(memspace[OTHER].rootsave, memspace[OTHER].rootsave + ROOTSAVEWORDS, 0);
    setspace(OTHER);
    // the other space seen with a table of its own: the space alone refuses
    rootarea[RW_GUITABLE] = table;
    SendMessageW(frame, WM_NCACTIVATE, TRUE, 0);
    rootarea[RW_GUITABLE] = 0;
    setspace(MAINSPACE);
    segfree(&memspace[OTHER]);
    std::fill(memspace[OTHER].rootsave, memspace[OTHER].rootsave + ROOTSAVEWORDS, 0);
    EXPECT_TRUE(childpasses.empty()) << "another space is current";
    SendMessageW(frame, WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(childpasses.size(), 4u) << "the main workspace again";
}

}  // namespace
