// Methods of progress bars, calendars and property sheets: what they send
// to their controls, with creation routines and a control that records the
// messages and answers as a month calendar would.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guictlmeth.h"
#include "guiobj/guisvc.h"

namespace {

constexpr uint32_t PBM_SETPOS = 0x402, MCM_GETMONTHRANGE = 4103, MCM_SETDAYSTATE = 4104, MCM_GETMINREQRECT = 4105,
                   PSM_CANCELTOCLOSE = 1131, PSM_SETWIZBUTTONS = 1136, PSM_SETFINISHTEXTW = 1145;

struct Sent {
    uint32_t msg;
    uintptr_t wp;
    intptr_t lp;
    std::u16string text;            // a text the message points at
    std::vector<uint32_t> masks;    // the day states it points at
};
std::vector<Sent> sent;
// The months the calendar shows: 26 December 1999 to 5 February 2000, three in part.
constexpr CtlDate shownfrom{1999, 12, 0, 26, 0, 0, 0, 0}, shownto{2000, 2, 0, 5, 0, 0, 0, 0};

void madeplain(GuiCreateResult* r, int32_t n, int) { *r = GuiCreateResult{n, 0, 0, 0, 0, {}}; }
intptr_t calendarlike(int32_t, uint32_t msg, uintptr_t wp, intptr_t lp) {
    Sent s{msg, wp, lp, {}, {}};
    switch (msg) {
    case MCM_GETMONTHRANGE: {
        auto* d = reinterpret_cast<CtlDate*>(lp);
        d[0] = shownfrom, d[1] = shownto;
        return 3;
    }
    case MCM_GETMINREQRECT: {
        auto* r = reinterpret_cast<int32_t*>(lp);
        r[0] = 0, r[1] = 0, r[2] = 178, r[3] = 160;
        return 1;
    }
    case MCM_SETDAYSTATE: s.masks.assign(reinterpret_cast<uint32_t*>(lp), reinterpret_cast<uint32_t*>(lp) + wp); break;
    case PSM_SETFINISHTEXTW:
        if (lp) s.text = reinterpret_cast<const char16_t*>(lp);
        break;
    default: break;
    }
    sent.push_back(s);
    return 1;
}
bool parent400(int32_t, int32_t* w, int32_t* h) {
    *w = 400, *h = 300;
    return true;
}
bool frame2(int32_t, int32_t* w, int32_t* h) {
    *w += 4, *h += 4;
    return true;
}

class GuiControlMethods : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        for (const char16_t* c : {u"Form", u"Scroll", u"ProgressBar", u"Calendar", u"DateTimePicker", u"PropertySheet"})
            guisvc.create[guiclass_find(c)] = madeplain;
        guisvc.ctlsend = calendarlike;
        guisvc.parentsize = parent400;
        guisvc.framesize = frame2;
        sent.clear();
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')");
    }
    void TearDown() override {
        guisvc = saved;
        GuiFixture::TearDown();
    }
    GuiServices saved;
    // Whether APL expression e gives 1 (an empty result is no answer).
    static bool holds(const std::u32string& e) { return runquiet((U"r←÷1≡" + e).c_str()) == 0; }
    // The messages sent, those that only ask left out.
    static std::vector<Sent> told() {
        std::vector<Sent> t;
        for (const Sent& s : sent)
            if (s.msg != MCM_GETMONTHRANGE && s.msg != MCM_GETMINREQRECT) t.push_back(s);
        return t;
    }
};

TEST_F(GuiControlMethods, ProgressStepMovesTheBarByItsStepFromItsThumb) {
    run(U"'F.P'⎕WC'ProgressBar'('Limits' 0 100)('Thumb' 5)('Step' 7)");
    EXPECT_TRUE(holds(U"(7≡F.P.Step)∧1≡2⎕NQ'F.P' 'ProgressStep'"));
    run(U"'F.P'⎕WS('Thumb' 20)('Step' 3)");
    run(U"F.P.ProgressStep");
    std::vector<Sent> t = told();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].msg, PBM_SETPOS);
    EXPECT_EQ(t[0].wp, 12u);
    EXPECT_EQ(t[1].wp, 23u);
    // the method moves the bar and leaves the record's Thumb as it was
    EXPECT_TRUE(holds(U"20≡F.P.Thumb"));
    // a Scroll keeps its line and page steps
    run(U"'F.S'⎕WC'Scroll'('Step' 2 9)");
    EXPECT_TRUE(holds(U"(2 9)≡F.S.Step"));
}

TEST_F(GuiControlMethods, GetVisibleRangeGivesTheFirstAndLastDayShown) {
    run(U"'F.C'⎕WC'Calendar'");
    EXPECT_TRUE(holds(U"((2⎕NQ'#' 'DateToIDN' 1999 12 26),2⎕NQ'#' 'DateToIDN' 2000 2 5)≡2⎕NQ'F.C' 'GetVisibleRange'"));
    // a DateTimePicker has no months of its own to show
    run(U"'F.D'⎕WC'DateTimePicker'");
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.D' 'GetVisibleRange'"));
}

TEST_F(GuiControlMethods, GetMinSizeIsTheWholeMonthWithTheFrameInTheCalendarsUnits) {
    run(U"'F.C'⎕WC'Calendar'");
    EXPECT_TRUE(holds(U"164 182≡2⎕NQ'F.C' 'GetMinSize'"));
    run(U"'F.C'⎕WS'Coord' 'Prop'");
    // named alone, the method gives its value
    EXPECT_TRUE(holds(U"(100×164 182÷300 400)≡F.C.GetMinSize"));
}

TEST_F(GuiControlMethods, GetDayStatesMarksTheNamedDaysOfTheMonthsShown) {
    run(U"'F.C'⎕WC'Calendar'");
    // 31 December 1999; 1 and 3 January, 29 February 2000 (after the last day shown), 1 March 1600
    run(U"2⎕NQ'F.C' 'GetDayStates' 0 0 (36524 36525 36527 36584 ¯109512)");
    // one day alone, and none: the months shown lose their bold days
    run(U"F.C.GetDayStates 0 0 36525");
    run(U"2⎕NQ'F.C' 'GetDayStates' 0 0 ⍬");
    run(U"2⎕NQ'F.C' 'GetDayStates'");
    std::vector<Sent> t = told();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].msg, MCM_SETDAYSTATE);
    EXPECT_EQ(t[0].masks, (std::vector<uint32_t>{1u << 30, 1u | 4u, 0}));
    EXPECT_EQ(t[1].masks, (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(t[2].masks, (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(t[3].masks, t[2].masks);
    // day numbers are integers in a scalar or a vector
    for (const char32_t* bad : {U"2⎕NQ'F.C' 'GetDayStates' 0 0 (2 2⍴36525)", U"2⎕NQ'F.C' 'GetDayStates' 0 0 36525.5",
                                U"2⎕NQ'F.C' 'GetDayStates' 0 0 'day'", U"2⎕NQ'F.C' 'GetDayStates' 0 0 (1 (2 3))"})
        EXPECT_EQ(runquiet(bad), 11u) << std::u32string(bad).size();
    EXPECT_EQ(told().size(), 4u);
    // a DateTimePicker's calendar is not open: nothing to mark
    run(U"'F.D'⎕WC'DateTimePicker'");
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.D' 'GetDayStates' 0 0 36525"));
    EXPECT_EQ(told().size(), 4u);
}

struct MaskCase {
    const char* name;
    CtlDate shown[2];
    int count;
    std::vector<int32_t> days;
    std::vector<uint32_t> masks;
};
constexpr CtlDate date(uint16_t y, uint16_t m, uint16_t d) { return {y, m, 0, d, 0, 0, 0, 0}; }
class DayMasks : public testing::TestWithParam<MaskCase> {};
TEST_P(DayMasks, EachDayIsItsMonthsBit) {
    const MaskCase& c = GetParam();
    std::array<uint32_t, 14> m;
    m.fill(0xDEAD);
    cal_daymasks(c.shown, c.count, c.days.data(), c.days.size(), m.data());
    EXPECT_EQ(std::vector<uint32_t>(m.begin(), m.begin() + c.count), c.masks);
    // nothing past the months is written
    EXPECT_EQ(m[size_t(c.count)], 0xDEADu);
}
// 36525 is 1 January 2000, 36584 29 February 2000, 1 the first of 1900.
INSTANTIATE_TEST_SUITE_P(
    Months, DayMasks,
    testing::Values(MaskCase{"FirstAndLastDays", {date(2000, 1, 1), date(2000, 2, 29)}, 2, {36525, 36555, 36584},
                             {1u | (1u << 30), 1u << 28}},
                    MaskCase{"AcrossAYear", {date(1999, 12, 5), date(2000, 2, 2)}, 3, {36524, 36525}, {1u << 30, 1, 0}},
                    MaskCase{"NotShownLeftOut", {date(2000, 1, 2), date(2000, 1, 30)}, 1,
                             {36524, 36525, 36555, 36556, -109513, 1}, {0}},
                    MaskCase{"TwiceOneBit", {date(1900, 1, 1), date(1901, 1, 31)}, 13, {1, 1, 31, 366},
                             {1u | (1u << 30), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}),
    [](const testing::TestParamInfo<MaskCase>& i) { return std::string(i.param.name); });

TEST_F(GuiControlMethods, ThePropertySheetsButtonsFollowItsSwitches) {
    run(U"'F.S'⎕WC'PropertySheet'");
    run(U"2⎕NQ'F.S' 'SetWizard' 0 1 1 'Done'");
    run(U"F.S.SetWizard ⍬");
    run(U"2⎕NQ'F.S' 'SetWizard' 1 0 0 ''");
    run(U"2⎕NQ'F.S' 'SetFinishText' (300⍴'Fin')");
    run(U"2⎕NQ'F.S' 'SetFinishText'");
    run(U"2⎕NQ'F.S' 'CancelToClose'");
    std::vector<Sent> t = told();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0].msg, PSM_SETWIZBUTTONS);
    EXPECT_EQ(t[0].lp, 2 | 4);
    EXPECT_EQ(t[1].msg, PSM_SETFINISHTEXTW);
    EXPECT_EQ(t[1].text, u"Done");
    // Back and Next by default; an empty text names nothing
    EXPECT_EQ(t[2].lp, 1 | 2);
    EXPECT_EQ(t[3].lp, 1);
    EXPECT_EQ(t[4].msg, PSM_SETFINISHTEXTW);
    EXPECT_EQ(t[4].text.size(), 255u);
    EXPECT_EQ(t[5].lp, 0);
    EXPECT_EQ(t[6].msg, PSM_CANCELTOCLOSE);
    // a Form is no sheet
    run(U"2⎕NQ'F' 'CancelToClose'");
    EXPECT_EQ(told().size(), 7u);
}

}  // namespace
