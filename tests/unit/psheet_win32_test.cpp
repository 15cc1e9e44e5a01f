// PropertySheets with PropertyPages on the system's property sheet: the
// wizard's buttons page by page, OK closing the sheet once, and the first
// change of a page's control marking the page changed.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "tools/guitools_win32.h"
#include "winshell/winapp.h"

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

// The tab texts of a sheet, in order.
std::vector<std::wstring> tabtexts(HWND s) {
    HWND tab = reinterpret_cast<HWND>(SendMessageW(s, PSM_GETTABCONTROL, 0, 0));
    std::vector<std::wstring> out;
    int k = tab ? int(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < k; i++) {
        wchar_t text[64] = L"";
        TCITEMW it{};
        it.mask = TCIF_TEXT;
        it.pszText = text;
        it.cchTextMax = 64;
        SendMessageW(tab, TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&it));
        out.emplace_back(text);
    }
    return out;
}

TEST_F(PropertySheets, APagesNewCaptionIsTheTextOfItsTab) {
    HWND s = threepages(U"Standard");
    ASSERT_NE(s, nullptr);
    run(U"'F.S.P2'⎕WS'Caption' 'Second'");
    EXPECT_EQ(tabtexts(s), (std::vector<std::wstring>{L"One", L"Second", L"Three"}));
    // another class's child before the pages does not shift the index
    run(U"'F.S.T'⎕WC'Timer' ('Active' 0)");
    run(U"'F.S.P4'⎕WC'PropertyPage' 'Four'");
    run(U"'F.S.P4'⎕WS'Caption' 'Last'");
    EXPECT_EQ(tabtexts(s), (std::vector<std::wstring>{L"One", L"Second", L"Three", L"Last"}));
    EXPECT_FALSE(psheet_settitle(objectnamed("F.S"), L"x")) << "a sheet has no tab of its own";
}

TEST_F(PropertySheets, PageActivateFromAPLTurnsToThePageAndIsRaisedOnce) {
    HWND s = threepages(U"Standard");
    ASSERT_NE(s, nullptr);
    int32_t sheet = objectnamed("F.S");
    EXPECT_EQ(psheet_curpage(sheet), objectnamed("F.S.P1"));
    run(U"'F.S.P3'⎕WS'Event' 'PageActivate' 1");
    int before = queued(360);
    EXPECT_EQ(runquiet(U"2⎕NQ'F.S.P3' 'PageActivate'"), 0u);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(s, PSM_GETCURRENTPAGEHWND, 0, 0)), windowof("F.S.P3"));
    EXPECT_EQ(psheet_curpage(sheet), objectnamed("F.S.P3"));
    EXPECT_EQ(queued(360), before) << "the sheet's own notice raises no second PageActivate";
    // the user's page turn raises it
    SendMessageW(s, PSM_SETCURSEL, 1, 0);
    EXPECT_EQ(psheet_curpage(sheet), objectnamed("F.S.P2"));
    EXPECT_EQ(psheet_curpage(objectnamed("F.S.P2")), 0) << "a page is no sheet";
}

TEST_F(PropertySheets, OnlyTheTabbedSheetPlacesNoPagesOfItsOwn) {
    HWND tabbed = threepages(U"Standard");
    ASSERT_NE(tabbed, nullptr);
    EXPECT_FALSE(psheet_isownedpage(tabbed));
    run(U"'G'⎕WC'Form'");
    run(U"'G.S'⎕WC'PropertySheet' ('Style' 'Wizard')");
    EXPECT_TRUE(psheet_isownedpage(windowof("G.S")));
    EXPECT_FALSE(psheet_isownedpage(GetDesktopWindow())) << "no GUI object's window";
}

// The page events queued, in order: (event, page).
std::vector<std::pair<int, int32_t>> pageevents() {
    std::vector<std::pair<int, int32_t>> found;
    evq_eachdesc(
        [](EventDesc* d, void* a) {
            if ((d->event == 360 || d->event == 361) && (d->flags & EVR_LIVE))
                static_cast<std::vector<std::pair<int, int32_t>>*>(a)->push_back({d->event, d->object});
        },
        &found);
    return found;
}

// Keys at a sheet the user works in: the message loop hands its dialog keys
// to it, and Alt with a letter presses the current page's control.
class SheetKeys : public PropertySheets {
protected:
    // Standard sheet F.S shown and active, its pages raising PageActivate and PageDeactivate.
    HWND activesheet() {
        HWND s = threepages(U"Standard");
        if (!s) return nullptr;
        for (const char32_t* p : {U"F.S.P1", U"F.S.P2", U"F.S.P3"})
            run((U"'" + std::u32string(p) + U"'⎕WS'Event' ('PageActivate' 1) ('PageDeactivate' 1)").c_str());
        ShowWindow(s, SW_SHOW);
        SetForegroundWindow(s);
        SetActiveWindow(s);
        tabs = reinterpret_cast<HWND>(SendMessageW(s, PSM_GETTABCONTROL, 0, 0));
        SetFocus(tabs);
        return GetActiveWindow() == s ? s : nullptr;
    }
    // The key pressed at the sheet's tab control with Ctrl (and Shift) held, through the message loop.
    void ctrlkey(UINT vk, bool shift) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageW(tabs, WM_KEYDOWN, vk, 1);
        pumppending(0);
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    static HWND current(HWND s) { return reinterpret_cast<HWND>(SendMessageW(s, PSM_GETCURRENTPAGEHWND, 0, 0)); }
    HWND tabs = nullptr;
};

TEST_F(SheetKeys, CtrlTabTurnsThePageAndRaisesDeactivateThenActivate) {
    HWND s = activesheet();
    ASSERT_NE(s, nullptr);
    int32_t p1 = objectnamed("F.S.P1"), p2 = objectnamed("F.S.P2"), p3 = objectnamed("F.S.P3");
    ASSERT_EQ(current(s), windowof("F.S.P1"));
    size_t before = pageevents().size();
    ctrlkey(VK_TAB, false);
    EXPECT_EQ(current(s), windowof("F.S.P2"));
    ctrlkey(VK_TAB, true);
    EXPECT_EQ(current(s), windowof("F.S.P1")) << "Ctrl+Shift+Tab goes back";
    ctrlkey(VK_TAB, true);
    EXPECT_EQ(current(s), windowof("F.S.P3")) << "and round from the first to the last";
    auto seen = pageevents();
    ASSERT_GE(seen.size(), before);
    seen.erase(seen.begin(), seen.begin() + std::ptrdiff_t(before));
    EXPECT_EQ(seen, (std::vector<std::pair<int, int32_t>>{{361, p1}, {360, p2}, {361, p2}, {360, p1}, {361, p1}, {360, p3}}));
}

TEST_F(SheetKeys, TheFilterKeepsCharactersAndMnemonicsFromTheSheet) {
    HWND s = activesheet();
    ASSERT_NE(s, nullptr);
    run(U"'F.S.P1.B'⎕WC'Button' '&Go' (10 10) ('Event' 'Select' 1)");
    // F4's key code upper-cased is 'S': Alt+F4 must not press it
    run(U"'F.S.P1.V'⎕WC'Button' '&Save' (40 10) ('Event' 'Select' 1)");
    HWND button = windowof("F.S.P1.B");
    ASSERT_NE(button, nullptr);
    const struct {
        const char* what;
        HWND w;
        UINT msg;
        WPARAM wp;
        int kept;
    } rows[] = {
        {"a typed character", tabs, WM_CHAR, 'a', 1},
        {"an Alt key let go", tabs, WM_SYSKEYUP, 'G', 1},
        {"the input method", tabs, WM_IME_COMPOSITION, 0, 1},
        {"Tab", tabs, WM_KEYDOWN, VK_TAB, 0},
        {"Enter", tabs, WM_KEYDOWN, VK_RETURN, 0},
        {"Alt alone", tabs, WM_SYSKEYDOWN, VK_MENU, 0},
        {"Alt+F4 is no mnemonic (F4 upper-cased would be 's')", tabs, WM_SYSKEYDOWN, VK_F4, 0},
        {"Alt and a number-pad digit is no mnemonic", tabs, WM_SYSKEYDOWN, VK_NUMPAD7, 0},
        {"Alt+Space", tabs, WM_SYSCHAR, ' ', 1},
        {"Alt+Q: no mnemonic on the page", tabs, WM_SYSCHAR, 'q', 0},
        {"Alt+G at a GUI object: its own keyboard finds it", button, WM_SYSKEYDOWN, 'G', 1},
        {"Alt+g as a character after its key", tabs, WM_SYSCHAR, 'g', 1},
    };
    for (const auto& r : rows) {
        MSG m{r.w, r.msg, r.wp, 0, 0, {}};
        EXPECT_EQ(psheet_dlgmsgfilter(&m), r.kept) << r.what;
    }
    EXPECT_EQ(queued(30), 0) << "the rows press nothing";
    // Alt+G at the sheet's own tabs: the page presses its Go button
    MSG alt{tabs, WM_SYSKEYDOWN, 'G', 0, 0, {}};
    EXPECT_EQ(psheet_dlgmsgfilter(&alt), 1);
    EXPECT_EQ(queued(30), 1) << "Select from the button";
    // with the sheet no longer active nothing reaches a page
    run(U"'G'⎕WC'Form'");
    showform("G");
    SetActiveWindow(windowof("G"));
    ASSERT_NE(GetActiveWindow(), s);
    EXPECT_EQ(psheet_dlgmsgfilter(&alt), 1);
    MSG ch{tabs, WM_SYSCHAR, 'g', 0, 0, {}};
    EXPECT_EQ(psheet_dlgmsgfilter(&ch), 1);
    EXPECT_EQ(queued(30), 1);
    MSG tab{tabs, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_FALSE(psheet_dialogmessage(&tab)) << "an inactive sheet takes no dialog keys";
}

}  // namespace
