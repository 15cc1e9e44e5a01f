// PropertySheets with PropertyPages on the system's property sheet: the
// wizard's buttons page by page, OK closing the sheet once, and the first
// change of a page's control marking the page changed.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <vector>

#include <gtest/gtest.h>

#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"

namespace {

constexpr int EV_CLOSE = 33, EV_PAGECHANGED = 356, EV_SETWIZARD = 365;

// The PSM_SETWIZBUTTONS flags and PSM_CHANGED pages a sheet is sent.
std::vector<LPARAM> buttons;
std::vector<WPARAM> changed;
WNDPROC original;
LRESULT CALLBACK catcher(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == PSM_SETWIZBUTTONS) buttons.push_back(lp);
    if (m == PSM_CHANGED) changed.push_back(wp);
    return CallWindowProcW(original, w, m, wp, lp);
}
void watch(HWND w) {
    buttons.clear();
    changed.clear();
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(catcher)));
}
void unwatch(HWND w) { SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original)); }

// How many records of event ev the queue holds.
int queued(int ev) {
    struct Count {
        int ev, k;
    } c{ev, 0};
    evq_eachdesc(
        [](EventDesc* d, void* a) {
            auto* c = static_cast<Count*>(a);
            if (d->event == c->ev && (d->flags & EVR_LIVE)) c->k++;
        },
        &c);
    return c.k;
}

class PropertySheets : public GuiWindowFixture {
protected:
    // Sheet F.S of style, with pages P1, P2 and P3 made.
    static HWND threepages(const char32_t* style, const char32_t* events = U"") {
        EXPECT_EQ(runquiet(U"'F'⎕WC'Form'"), 0u);
        EXPECT_EQ(runquiet((std::u32string(U"'F.S'⎕WC'PropertySheet' ('Style' '") + style + U"')" + events).c_str()),
                  0u);
        for (const char32_t* p : {U"'F.S.P1'⎕WC'PropertyPage' 'One'", U"'F.S.P2'⎕WC'PropertyPage' 'Two'",
                                  U"'F.S.P3'⎕WC'PropertyPage' 'Three'"})
            EXPECT_EQ(runquiet(p), 0u);
        return windowof("F.S");
    }
};

TEST_F(PropertySheets, AWizardShowsNextThenBackAndNextThenBackAndFinish) {
    HWND s = threepages(U"Wizard");
    ASSERT_NE(s, nullptr);
    for (const char* p : {"F.S.P1", "F.S.P2", "F.S.P3"}) EXPECT_NE(windowof(p), nullptr) << p << " has its window";
    watch(s);
    for (int i : {0, 1, 2}) SendMessageW(s, PSM_SETCURSEL, WPARAM(i), 0);
    unwatch(s);
    EXPECT_EQ(buttons, (std::vector<LPARAM>{PSWIZB_NEXT, PSWIZB_BACK | PSWIZB_NEXT, PSWIZB_BACK | PSWIZB_FINISH}));
}

TEST_F(PropertySheets, AWizardWhoseSetWizardIsHandledLeavesItsButtonsToAPL) {
    run(U"stop←{0}");
    HWND s = threepages(U"Wizard", U" ('Event' 'SetWizard' 'stop')");
    ASSERT_NE(s, nullptr);
    watch(s);
    for (int i : {0, 1, 2}) SendMessageW(s, PSM_SETCURSEL, WPARAM(i), 0);
    unwatch(s);
    EXPECT_TRUE(buttons.empty());
    EXPECT_GE(queued(EV_SETWIZARD), 1);
}

TEST_F(PropertySheets, OKPostsCloseOnceFromTheLastPage) {
    HWND s = threepages(U"Standard", U" ('Event' 'Close' 1)");
    ASSERT_NE(s, nullptr);
    for (int i : {0, 1, 2}) SendMessageW(s, PSM_SETCURSEL, WPARAM(i), 0);
    int before = queued(EV_CLOSE);
    SendMessageW(s, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(queued(EV_CLOSE) - before, 1);
    EXPECT_TRUE(IsWindow(s)) << "the sheet waits for the Close event";
}

TEST_F(PropertySheets, OnlyAPagesFirstChangePostsPageChanged) {
    HWND s = threepages(U"Standard", U"");
    ASSERT_NE(s, nullptr);
    run(U"'F.S.P2'⎕WS'Event' 'PageChanged' 1");
    run(U"'F.S.P2.E'⎕WC'Edit' '' (10 10) (20 100)");
    HWND e = windowof("F.S.P2.E");
    ASSERT_NE(e, nullptr);
    watch(s);
    SetWindowTextW(e, L"set while another control has the focus");
    EXPECT_EQ(queued(EV_PAGECHANGED), 0) << "not the user's change";
    SetFocus(e);
    SetWindowTextW(e, L"first");
    EXPECT_EQ(queued(EV_PAGECHANGED), 1);
    EXPECT_TRUE(recflags(guirec(objectnamed("F.S.P2"))) & 0x8000) << "marked changed";
    SetWindowTextW(e, L"second");
    unwatch(s);
    EXPECT_EQ(queued(EV_PAGECHANGED), 1) << "a page marked changed posts no more";
    EXPECT_EQ(changed, (std::vector<WPARAM>{WPARAM(windowof("F.S.P2"))})) << "the sheet's Apply is told once";
}

TEST_F(PropertySheets, APageChangedCallbackAnsweringZeroKeepsThePageUnmarked) {
    run(U"no←{0}");
    HWND s = threepages(U"Standard");
    ASSERT_NE(s, nullptr);
    run(U"'F.S.P1'⎕WS'Event' 'PageChanged' 'no'");
    run(U"'F.S.P1.C'⎕WC'Button' 'C' (10 10) ('Style' 'Check')");
    HWND c = windowof("F.S.P1.C");
    ASSERT_NE(c, nullptr);
    SetFocus(c);
    watch(s);
    auto click = [c] {
        SendMessageW(GetParent(c), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), BN_CLICKED), reinterpret_cast<LPARAM>(c));
    };
    click();
    EXPECT_FALSE(recflags(guirec(objectnamed("F.S.P1"))) & 0x8000);
    EXPECT_TRUE(changed.empty());
    // without the callback the same click marks it
    run(U"'F.S.P1'⎕WS'Event' 'PageChanged' 0");
    SetFocus(c);
    click();
    unwatch(s);
    EXPECT_TRUE(recflags(guirec(objectnamed("F.S.P1"))) & 0x8000);
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(PropertySheets, EnlargingATabbedSheetMovesItsButtonsAndGrowsItsTabsAndPages) {
    HWND s = threepages(U"Standard");
    ASSERT_NE(s, nullptr);
    SendMessageW(s, PSM_SETCURSEL, 1, 0);
    auto inside = [s](HWND c) {
        RECT r{};
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, s, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    HWND ok = GetDlgItem(s, IDOK), tab = reinterpret_cast<HWND>(SendMessageW(s, PSM_GETTABCONTROL, 0, 0)),
         page = windowof("F.S.P2");
    ASSERT_TRUE(ok && tab && page);
    RECT b0 = inside(ok), t0 = inside(tab), p0 = inside(page), w;
    GetWindowRect(s, &w);
    SetWindowPos(s, nullptr, 0, 0, w.right - w.left + 20, w.bottom - w.top + 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT b1 = inside(ok), t1 = inside(tab), p1 = inside(page);
    EXPECT_EQ(b1.left - b0.left, 20);
    EXPECT_EQ(b1.top - b0.top, 10);
    EXPECT_EQ(b1.right - b1.left, b0.right - b0.left) << "a button keeps its width";
    EXPECT_EQ(t1.left, t0.left);
    EXPECT_EQ(t1.top, t0.top);
    EXPECT_EQ(t1.right - t0.right, 20);
    EXPECT_EQ(t1.bottom - t0.bottom, 10);
    EXPECT_EQ(p1.right - p1.left - (p0.right - p0.left), 20) << "the page fills the tabs' display area";
    EXPECT_EQ(p1.bottom - p1.top - (p0.bottom - p0.top), 10);
}

}  // namespace
