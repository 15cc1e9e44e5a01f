// A Button's Elevated and Note on its real control: the style a command link
// is made with and the messages it is sent, caught on their way into the
// control.  Wine 8 lacks the shield (BCM_SETSHIELD does nothing there) and
// this program's buttons there keep no note: only the messages and the
// values read back are checked.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/btnextras.h"
#include "guiwinfixture.h"

namespace {

using ButtonExtraWindows = GuiWindowFixture;

struct Caught {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    std::wstring note;
};
std::vector<Caught> caught;
WNDPROC original;

LRESULT CALLBACK catcher(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == BTN_SETSHIELD_MSG || m == BTN_SETNOTE_MSG)
        caught.push_back({m, wp, lp, m == BTN_SETNOTE_MSG && lp ? reinterpret_cast<const wchar_t*>(lp) : L""});
    return CallWindowProcW(original, w, m, wp, lp);
}
void watch(HWND w) {
    caught.clear();
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(catcher)));
}
void unwatch(HWND w) { SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original)); }

// What a new window is sent through the services table, recorded on its way
// to the window side.
intptr_t (*realsend)(int32_t, uint32_t, uintptr_t, intptr_t);
intptr_t sendcatcher(int32_t n, uint32_t msg, uintptr_t wp, intptr_t lp) {
    if (msg == BTN_SETSHIELD_MSG || msg == BTN_SETNOTE_MSG)
        caught.push_back({msg, wp, lp, msg == BTN_SETNOTE_MSG && lp ? reinterpret_cast<const wchar_t*>(lp) : L""});
    return realsend(n, msg, wp, lp);
}

TEST_F(ButtonExtraWindows, ACommandLinkIsMadeWithItsNote) {
    run(U"'F'⎕WC'Form'");
    realsend = guisvc.ctlsend;
    guisvc.ctlsend = sendcatcher;
    caught.clear();
    run(U"'F.L'⎕WC'Button'('Style' 'CommandLink')('Caption' 'Install')('Note' 'For every user')('Elevated' 1)");
    std::vector<Caught> link_sent = caught;
    caught.clear();
    run(U"'F.P'⎕WC'Button'('Caption' 'Plain')('Note' 'unseen')");
    guisvc.ctlsend = realsend;
    HWND link = windowof("F.L"), plain = windowof("F.P");
    ASSERT_NE(link, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(styleof("F.L") & BS_TYPEMASK, uint32_t(BS_COMMANDLINK));
    EXPECT_EQ(styleof("F.P") & BS_TYPEMASK, uint32_t(BS_PUSHBUTTON));
    ASSERT_EQ(link_sent.size(), 2u);
    EXPECT_EQ(link_sent[0].msg, UINT(BTN_SETSHIELD_MSG));
    EXPECT_EQ(link_sent[0].lp, 1);
    EXPECT_EQ(link_sent[1].msg, UINT(BTN_SETNOTE_MSG));
    EXPECT_EQ(link_sent[1].note, L"For every user");
    // the push button: the shield off, no note
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].msg, UINT(BTN_SETSHIELD_MSG));
    EXPECT_EQ(caught[0].lp, 0);
    EXPECT_TRUE(holds(U"(1 'For every user')≡F.L.(Elevated Note)"));
    EXPECT_TRUE(holds(U"(0 'unseen')≡F.P.(Elevated Note)"));
}

TEST_F(ButtonExtraWindows, ChangesAreSentToTheControl) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.L'⎕WC'Button'('Style' 'CommandLink')('Caption' 'Install')");
    run(U"'F.P'⎕WC'Button'('Caption' 'Plain')");
    HWND link = windowof("F.L"), plain = windowof("F.P");
    ASSERT_NE(link, nullptr);
    watch(link);
    run(U"'F.L'⎕WS'Elevated' 1");
    run(U"'F.L'⎕WS'Note' 'Changes the system'");
    run(U"F.L.Elevated←0");
    // a refused value sends nothing
    EXPECT_NE(runquiet(U"'F.L'⎕WS('Elevated' 1)('Note' 7)"), 0u);
    unwatch(link);
    ASSERT_EQ(caught.size(), 3u);
    EXPECT_EQ(caught[0].msg, UINT(BTN_SETSHIELD_MSG));
    EXPECT_EQ(caught[0].wp, 0u);
    EXPECT_EQ(caught[0].lp, 1);
    EXPECT_EQ(caught[1].msg, UINT(BTN_SETNOTE_MSG));
    EXPECT_EQ(caught[1].note, L"Changes the system");
    EXPECT_EQ(caught[2].msg, UINT(BTN_SETSHIELD_MSG));
    EXPECT_EQ(caught[2].lp, 0);
    EXPECT_TRUE(holds(U"(0 'Changes the system')≡F.L.(Elevated Note)"));

    // a push button's control is not given a note
    watch(plain);
    run(U"'F.P'⎕WS'Note' 'kept only'");
    unwatch(plain);
    EXPECT_TRUE(caught.empty());
    EXPECT_TRUE(holds(U"'kept only'≡F.P.Note"));
}

}  // namespace
