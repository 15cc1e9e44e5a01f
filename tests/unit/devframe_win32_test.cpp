// The development windows' frame under Wine: the saved place and topmost
// state restored, "Always on &Top" toggled and stored, titles through the
// caption template, and nothing at all under the no-pop-ups flag.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "tools/devframe.h"
#include "tools/devframe_win32.h"

namespace {

std::vector<std::pair<std::u16string, std::u16string>> stored;
int settexts;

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
        WNDCLASSW wc{};
        wc.lpfnWndProc = plainproc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuorelFrameTest";
        RegisterClassW(&wc);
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

}  // namespace
