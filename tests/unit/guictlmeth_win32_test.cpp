// Methods of ProgressBars, Calendars and PropertySheets on their real
// controls: what each control shows or holds afterwards, and the messages
// that change nothing visible, caught on their way into the control.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "memory/collect.h"
#include "winshell/wincontrols.h"

namespace {

using GuiControlWindows = GuiWindowFixture;

// The messages of one kind a window was sent, with the control's answer to
// each and the day states or the text it pointed at.
struct Caught {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    LRESULT answer;
    std::vector<DWORD> masks;
    std::wstring text;
};
std::vector<Caught> caught;
UINT watched[2];
WNDPROC original;

LRESULT CALLBACK catcher(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    LRESULT r = CallWindowProcW(original, w, m, wp, lp);
    if (m == watched[0] || m == watched[1]) {
        Caught c{m, wp, lp, r, {}, {}};
        if (m == MCM_SETDAYSTATE) c.masks.assign(reinterpret_cast<DWORD*>(lp), reinterpret_cast<DWORD*>(lp) + wp);
        if (m == PSM_SETFINISHTEXTW && lp) c.text = reinterpret_cast<const wchar_t*>(lp);
        caught.push_back(c);
    }
    return r;
}
void watch(HWND w, UINT a, UINT b) {
    caught.clear();
    watched[0] = a, watched[1] = b;
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(catcher)));
}
void unwatch(HWND w) { SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original)); }

// The day number of a date, counted on the system's own calendar: 1 is 1 January 1900.
int32_t systemday(const SYSTEMTIME& d) {
    SYSTEMTIME base{1899, 12, 0, 31, 0, 0, 0, 0}, day = d;
    day.wHour = day.wMinute = day.wSecond = day.wMilliseconds = 0;
    FILETIME a, b;
    SystemTimeToFileTime(&base, &a);
    SystemTimeToFileTime(&day, &b);
    auto ticks = [](const FILETIME& f) { return (int64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
    return int32_t((ticks(b) - ticks(a)) / 864000000000LL);
}
std::u32string number(int64_t v) {
    std::string s = std::to_string(v);
    for (char& c : s)
        if (c == '-') c = '~';
    std::u32string u(s.begin(), s.end());
    for (char32_t& c : u)
        if (c == U'~') c = U'¯';
    return u;
}

TEST_F(GuiControlWindows, AProgressBarStepsFromItsThumb) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.P'⎕WC'ProgressBar'('Limits' 0 100)('Thumb' 10)('Step' 15)");
    HWND p = windowof("F.P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(SendMessageW(p, PBM_GETSTEP, 0, 0), 15) << "the bar's own step is the Step";
    // each step starts again from the Thumb the object holds
    struct {
        const char32_t* line;
        LRESULT pos;
    } steps[] = {{U"2⎕NQ'F.P' 'ProgressStep'", 25}, {U"2⎕NQ'F.P' 'ProgressStep'", 25},
                 {U"'F.P'⎕WS'Step' 5 ⋄ F.P.ProgressStep ⍬", 15}, {U"'F.P'⎕WS'Thumb' 98 ⋄ 2⎕NQ'F.P' 'ProgressStep'", 100}};
    for (const auto& s : steps) {
        run(s.line);
        EXPECT_EQ(SendMessageW(p, PBM_GETPOS, 0, 0), s.pos) << std::u32string(s.line).size();
    }
    EXPECT_EQ(SendMessageW(p, PBM_GETSTEP, 0, 0), 5);
    EXPECT_TRUE(holds(U"98 5≡'F.P'⎕WG'Thumb' 'Step'"));
}

TEST_F(GuiControlWindows, ACalendarGivesTheDaysItShowsItsSmallestSizeAndTakesBoldDays) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 400 500)");
    run(U"'F.C'⎕WC'Calendar'");
    HWND c = windowof("F.C");
    ASSERT_NE(c, nullptr);
    SYSTEMTIME feb{2000, 2, 0, 15, 0, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(c, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&feb)));
    SYSTEMTIME shown[2];
    int months = int(SendMessageW(c, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(shown)));
    ASSERT_GE(months, 3) << "February 2000 with the ends of the months beside it";
    int32_t first = systemday(shown[0]), last = systemday(shown[1]);
    EXPECT_TRUE(holds(U"(" + number(first) + U" " + number(last) + U")≡2⎕NQ'F.C' 'GetVisibleRange'"));

    // the smallest size holds one month and the window's frame, in the form's pixels
    RECT need{}, outer, inner;
    ASSERT_TRUE(SendMessageW(c, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need)));
    GetWindowRect(c, &outer);
    GetClientRect(c, &inner);
    int32_t h = need.bottom - need.top + (outer.bottom - outer.top - inner.bottom),
            w = need.right - need.left + (outer.right - outer.left - inner.right);
    EXPECT_TRUE(holds(U"(" + number(h) + U" " + number(w) + U")≡2⎕NQ'F.C' 'GetMinSize'"));

    // bold days: the 1st and 29th of February, one day before and one after those shown
    watch(c, MCM_SETDAYSTATE, MCM_SETDAYSTATE);
    run(U"2⎕NQ'F.C' 'GetDayStates' 0 0 (36556 36584 " + number(first - 1) + U" " + number(last + 1) + U")");
    run(U"F.C.GetDayStates 0 0 ⍬");
    unwatch(c);
    ASSERT_EQ(caught.size(), 2u);
    EXPECT_EQ(caught[0].answer, 1) << "the control took states for every month it shows";
    std::vector<DWORD> masks(size_t(months), 0);
    masks[size_t((2000 * 12 + 2) - (shown[0].wYear * 12 + shown[0].wMonth))] = 1u | (1u << 28);
    EXPECT_EQ(caught[0].masks, masks);
    EXPECT_EQ(caught[1].masks, std::vector<DWORD>(size_t(months), 0)) << "no day is bold now";
    // day numbers are integers, one or a vector of them
    EXPECT_EQ(runquiet(U"2⎕NQ'F.C' 'GetDayStates' 0 0 (2 2⍴36556)"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(runquiet(U"2⎕NQ'F' 'GetDayStates' 0 0 36556"), uint32_t(ERR_DOMAIN)) << "a Form has no days";
}

TEST_F(GuiControlWindows, ADateTimePickersCalendarTakesBoldDaysWhileDroppedDown) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.D'⎕WC'DateTimePicker'('Size' 24 160)");
    HWND d = windowof("F.D");
    ASSERT_NE(d, nullptr);
    // closed, there is nothing to mark (a hidden calendar it keeps is not asked)
    auto hidden = reinterpret_cast<HWND>(SendMessageW(d, DTM_GETMONTHCAL, 0, 0));
    caught.clear();
    if (hidden) watch(hidden, MCM_SETDAYSTATE, MCM_GETMONTHRANGE);
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.D' 'GetDayStates' 0 0 36556"));
    if (hidden) unwatch(hidden);
    EXPECT_TRUE(caught.empty());
    // its button drops the calendar down
    RECT r;
    GetClientRect(d, &r);
    LPARAM at = MAKELPARAM(r.right - 6, r.bottom / 2);
    SendMessageW(d, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(d, WM_LBUTTONUP, 0, at);
    auto cal = reinterpret_cast<HWND>(SendMessageW(d, DTM_GETMONTHCAL, 0, 0));
    ASSERT_TRUE(cal && IsWindowVisible(cal));
    SYSTEMTIME feb{2000, 2, 0, 15, 0, 0, 0, 0};
    SendMessageW(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&feb));
    SYSTEMTIME shown[2];
    int months = int(SendMessageW(cal, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(shown)));
    ASSERT_GE(months, 1);
    watch(cal, MCM_SETDAYSTATE, MCM_SETDAYSTATE);
    run(U"2⎕NQ'F.D' 'GetDayStates' 0 0 36556");
    unwatch(cal);
    ASSERT_EQ(caught.size(), 1u);
    std::vector<DWORD> masks(size_t(months), 0);
    masks[size_t((2000 * 12 + 2) - (shown[0].wYear * 12 + shown[0].wMonth))] = 1;
    EXPECT_EQ(caught[0].masks, masks);
    SendMessageW(d, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(GuiControlWindows, APropertySheetSetsItsButtons) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.S'⎕WC'PropertySheet'");
    HWND s = windowof("F.S");
    ASSERT_NE(s, nullptr);
    watch(s, PSM_SETWIZBUTTONS, PSM_SETFINISHTEXTW);
    run(U"2⎕NQ'F.S' 'SetWizard' 0 1 1 'Done'");
    run(U"2⎕NQ'F.S' 'SetFinishText' 'All done'");
    unwatch(s);
    ASSERT_EQ(caught.size(), 3u);
    EXPECT_EQ(caught[0].lp, LPARAM(PSWIZB_NEXT | PSWIZB_FINISH));
    EXPECT_EQ(caught[1].text, L"Done");
    EXPECT_EQ(caught[2].text, L"All done");
    HWND cancel = GetDlgItem(s, IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(IsWindowEnabled(cancel));
    run(U"F.S.CancelToClose ⍬");
    EXPECT_FALSE(IsWindowEnabled(cancel)) << "nothing is left to cancel";
}

// Items put into the controls directly: a tree A (A1, A2), B, and a list of three.
HTREEITEM additem(HWND t, HTREEITEM parent, const wchar_t* text) {
    TVINSERTSTRUCTW in{};
    in.hParent = parent;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT;
    in.item.pszText = const_cast<wchar_t*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageW(t, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
}
UINT treestate(HWND t, HTREEITEM h) {
    return UINT(SendMessageW(t, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(h), 0xF0FF));
}

TEST_F(GuiControlWindows, TreeItemsAreFoundByNumber) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    // a callback decides on the user's opening and closing of items, not on a method's
    run(U"'F.T'⎕WC'TreeView'('Size' 200 200)('Event' ('Expanding' 1)('Retracting' 1))");
    HWND t = windowof("F.T");
    ASSERT_NE(t, nullptr);
    HTREEITEM a = additem(t, TVI_ROOT, L"A"), a1 = additem(t, a, L"A1"), a2 = additem(t, a, L"A2"),
              b = additem(t, TVI_ROOT, L"B");
    EXPECT_TRUE(holds(U"(" + number(intptr_t(a2)) + U")≡2⎕NQ'F.T' 'GetItemHandle' 3"));
    EXPECT_TRUE(holds(U"(" + number(intptr_t(b)) + U")≡2⎕NQ'F.T' 'GetItemHandle' 4"));
    EXPECT_TRUE(holds(U"1 1 0 ¯1≡{2⎕NQ'F.T' 'GetParentItem' ⍵}¨2 3 4 5"));
    run(U"⎕IO←0");
    EXPECT_TRUE(holds(U"0 0 ¯1≡{2⎕NQ'F.T' 'GetParentItem' ⍵}¨1 2 3"));
    run(U"⎕IO←1");
    // A opens and closes; its children are then shown
    run(U"2⎕NQ'F.T' 'Expanding' 1");
    EXPECT_TRUE(treestate(t, a) & TVIS_EXPANDED);
    RECT r{};
    *reinterpret_cast<HTREEITEM*>(&r) = a1;
    EXPECT_TRUE(SendMessageW(t, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) << "A1 is shown";
    run(U"F.T.Retracting 1");
    EXPECT_FALSE(treestate(t, a) & TVIS_EXPANDED);
    // the state shows a check as 0x1000; expanded (0x20) opens the item
    run(U"2⎕NQ'F.T' 'SetItemState' 4 4096");
    EXPECT_EQ(treestate(t, b) & TVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
    EXPECT_TRUE(holds(U"4096≡2⎕NQ'F.T' 'GetItemState' 4"));
    run(U"2⎕NQ'F.T' 'SetItemState' 1 32");
    EXPECT_TRUE(treestate(t, a) & TVIS_EXPANDED);
    EXPECT_TRUE(holds(U"32≡2⎕NQ'F.T' 'GetItemState' 1")) << "open, not checked";
    EXPECT_TRUE(holds(U"¯1≡2⎕NQ'F.T' 'GetItemState' 5"));
    // ShowItem gives the control's answer, ¯1 for no item
    EXPECT_TRUE(holds(U"¯1≡2⎕NQ'F.T' 'ShowItem' 9"));
    run(U"2⎕NQ'F.T' 'ShowItem' 2");
    // the label of item 2 is edited with the focus on its editor
    run(U"2⎕NQ'F.T' 'BeginEditLabel' 2");
    HWND edit = reinterpret_cast<HWND>(SendMessageW(t, TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    wchar_t text[8] = {};
    GetWindowTextW(edit, text, 8);
    EXPECT_STREQ(text, L"A1");
    SendMessageW(t, TVM_ENDEDITLABELNOW, TRUE, 0);
    // EndEditLabel gives item 4 its label
    run(U"2⎕NQ'F.T' 'EndEditLabel' 4 'Beta'");
    TVITEMW it{};
    it.mask = TVIF_TEXT | TVIF_HANDLE;
    it.hItem = b;
    it.pszText = text;
    it.cchTextMax = 8;
    SendMessageW(t, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    EXPECT_STREQ(text, L"Beta");
}

TEST_F(GuiControlWindows, ListItemsArePlacedAndMarked) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.L'⎕WC'ListView'('Size' 250 350)");
    HWND l = windowof("F.L");
    ASSERT_NE(l, nullptr);
    for (const wchar_t* name : {L"one", L"two", L"three"}) {
        LVITEMW it{};
        it.mask = LVIF_TEXT;
        it.iItem = 99;
        it.pszText = const_cast<wchar_t*>(name);
        SendMessageW(l, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    }
    ASSERT_EQ(SendMessageW(l, LVM_GETITEMCOUNT, 0, 0), 3);
    run(U"2⎕NQ'F.L' 'SetItemPosition' 2 60 120");
    POINT at{};
    ASSERT_TRUE(SendMessageW(l, LVM_GETITEMPOSITION, 1, reinterpret_cast<LPARAM>(&at)));
    POINT o{};
    if (!SendMessageW(l, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&o))) o = {0, 0};
    EXPECT_EQ(at.x - o.x, 120);
    EXPECT_EQ(at.y - o.y, 60);
    EXPECT_TRUE(holds(U"60 120≡2⎕NQ'F.L' 'GetItemPosition' 2"));
    EXPECT_TRUE(holds(U"⍬≡2⎕NQ'F.L' 'GetItemPosition' 7"));
    // checked and unchecked as state images, whatever the list shows
    run(U"2⎕NQ'F.L' 'SetItemState' 3 4096");
    EXPECT_EQ(SendMessageW(l, LVM_GETITEMSTATE, 2, LVIS_STATEIMAGEMASK), LRESULT(INDEXTOSTATEIMAGEMASK(2)));
    EXPECT_TRUE(holds(U"4096≡2⎕NQ'F.L' 'GetItemState' 3"));
    run(U"2⎕NQ'F.L' 'SetItemState' 3 0");
    EXPECT_EQ(SendMessageW(l, LVM_GETITEMSTATE, 2, LVIS_STATEIMAGEMASK), LRESULT(INDEXTOSTATEIMAGEMASK(1)));
    EXPECT_TRUE(holds(U"0≡2⎕NQ'F.L' 'GetItemState' 3"));
    EXPECT_TRUE(holds(U"¯1≡2⎕NQ'F.L' 'GetItemState' 4")) << "no fourth item";
    // a column's width: ¯1 is 100 pixels, one in pixels as it stands
    SetWindowLongPtrW(l, GWL_STYLE, (GetWindowLongPtrW(l, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
    LVCOLUMNW col{};
    col.mask = LVCF_WIDTH;
    col.cx = 30;
    ASSERT_EQ(SendMessageW(l, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col)), 0);
    run(U"2⎕NQ'F.L' 'SetColSize' 1 ¯1");
    EXPECT_EQ(SendMessageW(l, LVM_GETCOLUMNWIDTH, 0, 0), 100);
    run(U"2⎕NQ'F.L' 'SetColSize' 1 57");
    EXPECT_EQ(SendMessageW(l, LVM_GETCOLUMNWIDTH, 0, 0), 57);
    // the user's drag of the divider is not let through by the method's width
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = 80;
    SendMessageW(reinterpret_cast<HWND>(SendMessageW(l, LVM_GETHEADER, 0, 0)), HDM_SETITEMW, 0,
                 reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(SendMessageW(l, LVM_GETCOLUMNWIDTH, 0, 0), 57);
    run(U"2⎕NQ'F.L' 'BeginEditLabel' 1");
    HWND edit = reinterpret_cast<HWND>(SendMessageW(l, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit) << "the label's editor has the focus";
    SendMessageW(l, LVM_CANCELEDITLABEL, 0, 0);
    // EndEditLabel gives item 2 its label
    run(U"2⎕NQ'F.L' 'EndEditLabel' 2 'deux'");
    wchar_t text[8] = {};
    LVITEMW it{};
    it.iSubItem = 0;
    it.pszText = text;
    it.cchTextMax = 8;
    SendMessageW(l, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&it));
    EXPECT_STREQ(text, L"deux");
}

RECT inparent(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(GuiControlWindows, ASplitterGoesWhereSplittingSays) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.S'⎕WC'Splitter'('Style' 'Vert')");
    HWND s = win_splitterwindow(objectnamed("F.S"));
    ASSERT_NE(s, nullptr);
    RECT before = inparent(s);
    run(U"2⎕NQ'F.S' 'Splitting' ⍬ 120");
    RECT after = inparent(s);
    EXPECT_EQ(after.left, 120);
    EXPECT_EQ(after.right - after.left, before.right - before.left) << "as wide as it was";
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.bottom, before.bottom);
    run(U"F.S.EndSplit 10 32765 200");
    after = inparent(s);
    EXPECT_EQ(after.left, 120);
    EXPECT_EQ(after.top, 10);
    EXPECT_EQ(after.bottom, 210);
}

// The mouse on a Calendar posts CalendarDown, CalendarUp, CalendarDblClick
// and CalendarMove with what it is over: the part (its code) and the date
// there as a day number (days after 31 December 1899) or the weekday.
TEST_F(GuiControlWindows, ACalendarsMouseEventsSayWhatTheyAreOver) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.C'⎕WC'Calendar'('Event'('CalendarDown' 1)('CalendarUp' 1)('CalendarDblClick' 1)('CalendarMove' 1))");
    HWND c = windowof("F.C");
    ASSERT_NE(c, nullptr);
    // a point over each part, found by the control's own hit test
    auto pointover = [c](UINT hit, MCHITTESTINFO* found) {
        RECT r;
        GetClientRect(c, &r);
        for (int y = 0; y < r.bottom; y += 2)
            for (int x = 0; x < r.right; x += 2) {
                MCHITTESTINFO h{};
                h.cbSize = sizeof h;
                h.pt = {x, y};
                SendMessageW(c, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&h));
                if (h.uHit == hit) {
                    *found = h;
                    return true;
                }
            }
        return false;
    };
    auto daynumber = [](const SYSTEMTIME& t) {
        using namespace std::chrono;
        return int64_t((sys_days(year(t.wYear) / t.wMonth / t.wDay) - sys_days(year(1899) / 12 / 31)).count());
    };
    struct Case {
        UINT hit, message;
        int32_t event, button, code;
        int value;   // 0 none, 1 the day number, 2 the weekday
    };
    const Case cases[] = {
        {MCHT_CALENDARDATE, WM_LBUTTONDBLCLK, 273, 1, 2, 1},
        {MCHT_CALENDARDATE, WM_MOUSEMOVE, 274, 0, 2, 1},
        {MCHT_TITLEBTNNEXT, WM_RBUTTONDOWN, 271, 2, 8, 0},
        {MCHT_CALENDARDAY, WM_MBUTTONUP, 272, 4, 5, 2},
    };
    for (const Case& k : cases) {
        MCHITTESTINFO h;
        ASSERT_TRUE(pointover(k.hit, &h)) << std::hex << k.hit;
        while (W rec = evq_take(true)) _relpref(&rec);
        SendMessageW(c, k.message, 0, MAKELPARAM(h.pt.x, h.pt.y));
        W rec = evq_take(false);
        ASSERT_TRUE(isref(rec)) << std::hex << k.hit;
        EXPECT_EQ(evrec_desc(P(rec))->event, k.event) << std::hex << k.hit;
        EXPECT_EQ(evrec_desc(P(rec))->arg[0], k.value == 1 ? daynumber(h.st) : k.value == 2 ? h.st.wDayOfWeek : 0)
            << std::hex << k.hit;
        EXPECT_EQ(evrec_desc(P(rec))->arg[1], k.button) << std::hex << k.hit;
        EXPECT_EQ(evrec_desc(P(rec))->arg[3], k.code) << std::hex << k.hit;
        _relpref(&rec);
    }
    while (W rec = evq_take(true)) _relpref(&rec);
}

}  // namespace
