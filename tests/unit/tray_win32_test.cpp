// SysTrayItem objects on their hidden windows: what the shell is asked to
// show (caught on its way to the shell), and the shell's notifications,
// injected as its callback message, as events and the popup menu.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/tray_win32.h"
#include "exec/defn.h"
#include "guiwinfixture.h"
#include "winshell/winapp.h"

namespace {

struct Call {
    DWORD op;
    NOTIFYICONDATAW d;
};
std::vector<Call> calls;
BOOL catchcall(DWORD op, NOTIFYICONDATAW* d) {
    calls.push_back({op, *d});
    return TRUE;
}

class TrayItems : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        defn_init();   // for ⎕FX
        calls.clear();
        tray_shellnotify = catchcall;
    }
    void TearDown() override {
        GuiWindowFixture::TearDown();
        tray_shellnotify = Shell_NotifyIconW;
    }
    // The queued events dispatched by a wait on F that its Close ends.
    static void dispatch() {
        win_pump(40);
        run(U"0⎕NQ'F' 'Close' ⋄ ⎕DQ'F'");
        win_pump(40);
    }
};

TEST_F(TrayItems, AnItemIsAddedWithItsTipCutAndGoesWithItsObject) {
    run(U"'T'⎕WC'SysTrayItem'('Tip' (70⍴'abcdefg'))");
    int32_t n = objectnamed("T");
    HWND w = tray_window(n);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(IsWindowVisible(w));
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, DWORD(NIM_ADD));
    EXPECT_EQ(calls[0].d.cbSize, 976u);
    EXPECT_EQ(calls[0].d.hWnd, w);
    EXPECT_EQ(calls[0].d.uID, UINT(n));
    EXPECT_EQ(calls[0].d.uFlags, UINT(NIF_MESSAGE));
    EXPECT_EQ(calls[0].d.uCallbackMessage, 2229u);
    EXPECT_EQ(calls[1].op, DWORD(NIM_MODIFY));
    EXPECT_EQ(calls[1].d.uFlags, UINT(NIF_TIP));
    std::wstring want;
    for (int i = 0; i < 63; i++) want += L"abcdefg"[i % 7];
    EXPECT_EQ(std::wstring(calls[1].d.szTip), want);
    // a new Tip is shown at once, and an empty one clears it
    calls.clear();
    run(U"T.Tip←'Now'");
    run(U"'T'⎕WS'Tip' ''");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::wstring(calls[0].d.szTip), L"Now");
    EXPECT_EQ(std::wstring(calls[1].d.szTip), L"");
    EXPECT_TRUE(holds(U"''≡T.Tip"));
    // an Icon given is shown, and none clears it
    run(U"'I'⎕WC'Icon' ('Bits' (16 16⍴1)) ('CMap' (2 3⍴0 0 0 255 0 0))");
    calls.clear();
    run(U"'T'⎕WS'Icon' 'I'");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, DWORD(NIM_MODIFY));
    EXPECT_EQ(calls[0].d.uFlags, UINT(NIF_ICON));
    EXPECT_NE(calls[0].d.hIcon, nullptr);
    calls.clear();
    run(U"'T'⎕WS'Icon' ''");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].d.hIcon, nullptr);
    // the icon goes from the shell before its window
    calls.clear();
    run(U"⎕EX'T'");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, DWORD(NIM_DELETE));
    EXPECT_EQ(calls[0].d.hWnd, w);
    EXPECT_EQ(calls[0].d.uID, UINT(n));
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(TrayItems, ABalloonTakesItsTitleTextIconKindAndFlags) {
    run(U"'T'⎕WC'SysTrayItem'");
    int32_t n = objectnamed("T");
    const struct {
        const char32_t* line;
        DWORD flags;
    } rows[] = {
        {U"r←2⎕NQ'T' 'ShowBalloonTip' 'Title' 'Text' 2 16", 16 | NIIF_WARNING},
        // only the low four bits of the kind count, and the flags lose theirs
        {U"r←2⎕NQ'T' 'ShowBalloonTip' 'Title' 'Text' 19 0", NIIF_ERROR},
        {U"r←2⎕NQ'T' 'ShowBalloonTip' 'Title' 'Text' 1 47", 32 | NIIF_INFO},
    };
    for (const auto& r : rows) {
        calls.clear();
        run(r.line);
        EXPECT_TRUE(holds(U"1≡r"));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].op, DWORD(NIM_MODIFY));
        EXPECT_EQ(calls[0].d.uFlags, UINT(NIF_MESSAGE | NIF_INFO));
        EXPECT_EQ(calls[0].d.uID, UINT(n));
        EXPECT_EQ(calls[0].d.dwInfoFlags, r.flags);
        EXPECT_EQ(std::wstring(calls[0].d.szInfoTitle), L"Title");
        EXPECT_EQ(std::wstring(calls[0].d.szInfo), L"Text");
        EXPECT_EQ(calls[0].d.hBalloonIcon, nullptr);
    }
    // an Icon object's own image, whatever the kind
    run(U"'I'⎕WC'Icon' ('Bits' (16 16⍴1)) ('CMap' (2 3⍴0 0 0 255 0 0))");
    calls.clear();
    run(U"r←2⎕NQ'T' 'ShowBalloonTip' 'Title' 'Text' I");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].d.dwInfoFlags, DWORD(NIIF_USER));
    EXPECT_NE(calls[0].d.hBalloonIcon, nullptr);
    // seven items are too many, and nothing is shown
    calls.clear();
    EXPECT_EQ(runquiet(U"2⎕NQ'T' 'ShowBalloonTip' 'Title' 'Text' 1 0 0"), 5u);
    EXPECT_TRUE(calls.empty());
    // the shell's refusal is the result
    tray_shellnotify = [](DWORD, NOTIFYICONDATAW*) -> BOOL { return FALSE; };
    run(U"r←2⎕NQ'T' 'ShowBalloonTip' 'a' 'b'");
    EXPECT_TRUE(holds(U"0≡r"));
}

// The shell's notifications (the low 16 bits of the message's lparam) as
// events of the item; a left press shows the Popup unless a callback says 0.
TEST_F(TrayItems, NotificationsAreEventsAndALeftPressShowsThePopup) {
    run(U"'F'⎕WC'Form' ('Event' 'Close' 1)");
    run(U"'M'⎕WC'Menu' ⋄ 'M.A'⎕WC'MenuItem' '&Open' ⋄ 'M.B'⎕WC'MenuItem' 'E&xit'");
    run(U"seen←⍬");
    run(U"⎕FX'r←note m' 'seen←seen,⊂2⊃m ⋄ r←1'");
    run(U"⎕FX'r←swallow m' 'seen←seen,⊂2⊃m ⋄ r←0'");
    run(U"'F.T'⎕WC'SysTrayItem' ('Popup' 'M')");
    EXPECT_TRUE(holds(U"'M'≡F.T.Popup"));
    HWND w = tray_window(objectnamed("F.T"));
    ASSERT_NE(w, nullptr);
    auto press = [&](LPARAM what) {
        popupseen = RECT{};
        UINT_PTR t = SetTimer(nullptr, 0, 30, closepopup);
        SendMessageW(w, 2229, WPARAM(objectnamed("F.T")), what);
        dispatch();
        KillTimer(nullptr, t);
        return popupseen.right > popupseen.left;
    };
    // without a callback the popup shows at once
    EXPECT_TRUE(press(WM_LBUTTONDOWN));
    // a callback that answers 0 keeps it away; one that answers 1 lets it show after
    run(U"'F.T'⎕WS'Event' 'MouseDown' 'swallow'");
    EXPECT_FALSE(press(WM_LBUTTONDOWN));
    run(U"'F.T'⎕WS'Event' 'MouseDown' 'note'");
    EXPECT_TRUE(press(WM_LBUTTONDOWN));
    // a right press never shows it, though its callback is called
    EXPECT_FALSE(press(WM_RBUTTONDOWN));
    EXPECT_TRUE(holds(U"(3⍴⊂'MouseDown')≡seen"));
    // every notification with its event, the mouse ones with their message
    run(U"seen←⍬");
    run(U"⎕FX'notes m' 'seen←seen,⊂1↓m'");
    run(U"'F.T'⎕WS'Event' ('MouseDown' 'notes')('MouseUp' 'notes')('MouseMove' 'notes')('MouseDblClick' 'notes')"
        U"('BalloonShow' 'notes')('BalloonHide' 'notes')('BalloonTimeout' 'notes')('BalloonUserClick' 'notes')");
    for (LPARAM what : {LPARAM(WM_MOUSEMOVE), LPARAM(WM_MBUTTONDOWN), LPARAM(WM_RBUTTONUP), LPARAM(WM_LBUTTONDBLCLK), LPARAM(NIN_BALLOONSHOW),
                        LPARAM(NIN_BALLOONHIDE), LPARAM(NIN_BALLOONTIMEOUT), LPARAM(NIN_BALLOONUSERCLICK),
                        LPARAM(0x7FFF0000 | WM_LBUTTONUP), LPARAM(WM_KEYDOWN)})
        SendMessageW(w, 2229, 0, what);
    dispatch();
    EXPECT_TRUE(holds(U"(≢seen)=9"));
    EXPECT_TRUE(holds(U"(⊃¨seen)≡'MouseMove' 'MouseDown' 'MouseUp' 'MouseDblClick' 'BalloonShow' 'BalloonHide' "
                      U"'BalloonTimeout' 'BalloonUserClick' 'MouseUp'"));
    // the buttons: none held for a move, then middle, right, left, left
    EXPECT_TRUE(holds(U"(4⊃¨4↑seen)≡0 4 2 1"));
    EXPECT_TRUE(holds(U"1≡4⊃9⊃seen"));
    EXPECT_TRUE(holds(U"(≢¨4↓8↑seen)≡4⍴1")) << "balloon events carry nothing";
}

}  // namespace
