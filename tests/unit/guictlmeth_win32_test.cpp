// Methods of ProgressBars, Calendars and PropertySheets on their real
// controls: what each control shows or holds afterwards, and the messages
// that change nothing visible, caught on their way into the control.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guiwinfixture.h"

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

}  // namespace
