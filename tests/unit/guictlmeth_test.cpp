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
#include "guiobj/guiitemmeth.h"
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
// The calendar a Calendar shows; a DateTimePicker's is not dropped down.
intptr_t shownmonths(int32_t n, uint32_t msg, uintptr_t wp, intptr_t lp) {
    return guirec(n)[RB_CLASS] == GC_CALENDAR ? calendarlike(n, msg, wp, lp) : 0;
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
        guisvc.calendarsend = shownmonths;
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
    // a DateTimePicker's calendar is not dropped down: nothing to mark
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

TEST_F(GuiControlMethods, APropertySheetsMethodNamedAloneRunsOnlyWhenItTakesNoArgument) {
    run(U"'F.S'⎕WC'PropertySheet'");
    // SetWizard takes its switches: its name alone is its function, which runs when applied
    run(U"F.S.SetWizard");
    run(U"w←F.S.SetWizard");
    EXPECT_TRUE(told().empty()) << "a method that takes an argument ran without one";
    EXPECT_TRUE(holds(U"3≡⊃⎕NC'w'"));
    run(U"w 0 1 1 'Done'");
    // CancelToClose takes none: its name alone, the whole statement, runs it
    run(U"F.S.CancelToClose");
    std::vector<uint32_t> msgs;
    for (const Sent& s : told()) msgs.push_back(s.msg);
    EXPECT_EQ(msgs, (std::vector<uint32_t>{PSM_SETWIZBUTTONS, PSM_SETFINISHTEXTW, PSM_CANCELTOCLOSE}));
    EXPECT_EQ(told()[0].lp, 2 | 4);
}

// A tree of six items in depth-first order, by handle: A (101) with A1 (102),
// which holds A1a (103), and A2 (104); then B (105) with B1 (106).
struct TreeItem {
    intptr_t handle, parent;
};
constexpr TreeItem tree[] = {{101, 0}, {102, 101}, {103, 102}, {104, 101}, {105, 0}, {106, 105}};
constexpr uint32_t TVM_EXPAND = 0x1102, TVM_GETNEXTITEM = 0x110A, TVM_ENSUREVISIBLE = 0x1114,
                   LVM_GETITEMPOSITION = 0x1010, LVM_GETORIGIN = 0x1029, LVM_UPDATE = 0x102A,
                   LVM_SETITEMPOSITION32 = 0x1031;
bool listorigin;   // whether the list view's origin is known (it is 7 5)
intptr_t treelike(int32_t, uint32_t msg, uintptr_t wp, intptr_t lp) {
    auto* pt = reinterpret_cast<int32_t*>(lp);
    switch (msg) {
    case TVM_GETNEXTITEM: {
        if (wp == 0) return tree[0].handle;
        const TreeItem* at = nullptr;
        for (const TreeItem& t : tree)
            if (t.handle == lp) at = &t;
        if (!at) return 0;
        if (wp == 3) return at->parent;
        for (const TreeItem* t = wp == 4 ? tree : at + 1; t < std::end(tree); t++)
            if (t->parent == (wp == 4 ? at->handle : at->parent)) return t->handle;
        return 0;
    }
    case LVM_GETORIGIN:
        if (!listorigin) return 0;
        pt[0] = 7, pt[1] = 5;
        return 1;
    case LVM_GETITEMPOSITION:
        if (wp > 3) return 0;
        pt[0] = 40, pt[1] = 30;
        return 1;
    default:
        sent.push_back({msg, wp, msg == LVM_SETITEMPOSITION32 ? intptr_t(pt[0]) << 16 | pt[1] : lp, {}, {}});
        return msg == TVM_ENSUREVISIBLE ? 9 : 1;
    }
}
std::vector<std::pair<intptr_t, int32_t>> stated;
int32_t recordstate(int32_t, intptr_t h, int32_t state) {
    stated.push_back({h, state});
    return h == 2 ? 0x1003 : h > 5 && h < 100 ? -1 : 0x22;
}

std::vector<std::pair<intptr_t, std::u16string>> labelled;
void recordlabel(int32_t, intptr_t h, const char16_t* text) { labelled.push_back({h, text}); }

class GuiItemMethods : public GuiControlMethods {
protected:
    void SetUp() override {
        GuiControlMethods::SetUp();
        for (const char16_t* c : {u"TreeView", u"ListView"}) guisvc.create[guiclass_find(c)] = madeplain;
        guisvc.ctlsend = treelike;
        guisvc.itemstate = recordstate;
        guisvc.setlabel = recordlabel;
        stated.clear();
        labelled.clear();
        listorigin = true;
        run(U"'F.T'⎕WC'TreeView' ⋄ 'F.L'⎕WC'ListView'");
    }
};

TEST_F(GuiItemMethods, TreeItemsAreNumberedInDepthFirstOrder) {
    int32_t t = 0;
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++)
        if (guiobj_at(n) && guirec(n)[RB_CLASS] == GC_TREEVIEW) t = n;
    ASSERT_NE(t, 0);
    for (int32_t k = 0; k < 6; k++) {
        EXPECT_EQ(tree_itemat(t, k), tree[k].handle) << k;
        EXPECT_EQ(tree_ordinal(t, tree[k].handle), k) << k;
    }
    EXPECT_EQ(tree_itemat(t, 6), 0) << "past the last item";
    EXPECT_EQ(tree_itemat(t, -1), 0);
    EXPECT_EQ(tree_ordinal(t, 999), -1) << "no item of the tree";
}

TEST_F(GuiItemMethods, TreeMethodsTakeAndGiveItemNumbersInTheIndexOrigin) {
    struct {
        const char32_t* expr;
        const char32_t* result;
    } rows[] = {
        {U"2⎕NQ'F.T' 'GetItemHandle' 3", U"103"},
        {U"2⎕NQ'F.T' 'GetItemHandle' 0", U"0"},          // before the first: no item
        {U"2⎕NQ'F.T' 'GetItemHandle' 7", U"0"},          // after the last
        {U"2⎕NQ'F.T' 'GetParentItem' 3", U"2"},
        {U"2⎕NQ'F.T' 'GetParentItem' 6", U"5"},
        {U"2⎕NQ'F.T' 'GetParentItem' 5", U"0"},          // a top item: ⎕IO-1
        {U"2⎕NQ'F.T' 'GetParentItem' 0", U"¯1"},
        {U"2⎕NQ'F.T' 'GetParentItem' 9", U"¯1"},
        {U"⎕IO←0 ⋄ 2⎕NQ'F.T' 'GetParentItem' 2", U"1"},
        {U"⎕IO←0 ⋄ 2⎕NQ'F.T' 'GetParentItem' 4", U"¯1"},
        {U"⎕IO←0 ⋄ 2⎕NQ'F.T' 'GetItemHandle' 0", U"101"},
        {U"2⎕NQ'F.T' 'ShowItem' 2", U"9"},               // the control's answer
        {U"2⎕NQ'F.T' 'ShowItem' 7", U"¯1"},
        {U"2⎕NQ'F.L' 'GetParentItem' 3", U"1"},           // a list has no parents
        {U"2⎕NQ'F' 'GetItemHandle' 3", U"1"},
    };
    for (const auto& r : rows) {
        EXPECT_TRUE(holds(U"(" + std::u32string(r.result) + U")≡{" + r.expr + U"}⍬")) << std::u32string(r.expr).size();
        run(U"⎕IO←1");
    }
    // an item opens and closes by its handle; none does nothing
    run(U"2⎕NQ'F.T' 'Expanding' 4 ⋄ 2⎕NQ'F.T' 'Retracting' 1 ⋄ 2⎕NQ'F.T' 'Expanding' 0 ⋄ 2⎕NQ'F.T' 'Expanding'");
    std::vector<Sent> t = told();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].msg, TVM_ENSUREVISIBLE);
    EXPECT_EQ(t[0].lp, 102);
    EXPECT_EQ(t[1].msg, TVM_EXPAND);
    EXPECT_EQ(t[1].wp, 2u);
    EXPECT_EQ(t[1].lp, 104);
    EXPECT_EQ(t[2].wp, 1u);
    EXPECT_EQ(t[2].lp, 101);
}

TEST_F(GuiItemMethods, ItemStatesGoToTheTreesHandleOrTheListsIndex) {
    struct {
        const char32_t* expr;
        const char32_t* result;
    } rows[] = {
        {U"2⎕NQ'F.L' 'GetItemState' 3", U"4099"},
        {U"2⎕NQ'F.L' 'GetItemState' 0", U"¯1"},
        {U"2⎕NQ'F.L' 'GetItemState' 8", U"¯1"},          // beyond the items
        {U"2⎕NQ'F.L' 'SetItemState' 1 4096", U"34"},      // the old state
        {U"2⎕NQ'F.L' 'SetItemState' 1", U"¯1"},
        {U"2⎕NQ'F.T' 'GetItemState' 2", U"34"},
        {U"2⎕NQ'F.T' 'GetItemState' 9", U"¯1"},          // no such tree item
        {U"⎕IO←0 ⋄ 2⎕NQ'F.T' 'SetItemState' 0 32", U"34"},
        {U"2⎕NQ'F' 'GetItemState' 1", U"1"},
    };
    for (const auto& r : rows) {
        EXPECT_TRUE(holds(U"(" + std::u32string(r.result) + U")≡{" + r.expr + U"}⍬")) << std::u32string(r.expr).size();
        run(U"⎕IO←1");
    }
    EXPECT_EQ(stated, (std::vector<std::pair<intptr_t, int32_t>>{{2, -1}, {7, -1}, {0, 4096}, {102, -1}, {101, 32}}));
}

TEST_F(GuiItemMethods, EndEditLabelSetsTheLabelOfTheTreesHandleOrTheListsIndex) {
    struct {
        const char32_t* expr;
        uint32_t error;
    } rows[] = {
        {U"2⎕NQ'F.T' 'EndEditLabel' 3 'three'", 0},
        {U"⎕IO←0 ⋄ 2⎕NQ'F.T' 'EndEditLabel' 0 'first'", 0},
        {U"2⎕NQ'F.T' 'EndEditLabel' 9 'none'", 0},         // no such tree item: nothing
        {U"2⎕NQ'F.T' 'EndEditLabel' 0 'before'", 0},       // before the first: nothing
        {U"2⎕NQ'F.L' 'EndEditLabel' 2 'Zweite'", 0},
        {U"2⎕NQ'F.L' 'EndEditLabel' 1 (,'x')", 0},
        {U"2⎕NQ'F.L' 'EndEditLabel' 1", ERR_DOMAIN},       // no text
        {U"2⎕NQ'F.L' 'EndEditLabel' 1 5", ERR_DOMAIN},
        {U"2⎕NQ'F' 'EndEditLabel' 1 'form'", 0},           // not a view: nothing
    };
    for (const auto& r : rows) {
        EXPECT_EQ(runquiet(r.expr), r.error) << std::u32string(r.expr).size();
        run(U"⎕IO←1");
    }
    EXPECT_EQ(labelled, (std::vector<std::pair<intptr_t, std::u16string>>{
                            {103, u"three"}, {101, u"first"}, {1, u"Zweite"}, {0, u"x"}}));
    // a callback's answer with another label: the label it gives
    labelled.clear();
    run(U"relabel←{(3↑⍵),⊂'mended'}");
    run(U"'F.L'⎕WS'Event' 'EndEditLabel' 'relabel' ⋄ 1⎕NQ'F.L' 'EndEditLabel' 3 'typed'");
    EXPECT_EQ(labelled, (std::vector<std::pair<intptr_t, std::u16string>>{{2, u"mended"}}));
}

TEST_F(GuiItemMethods, AListViewsItemsArePlacedFromItsOrigin) {
    EXPECT_TRUE(holds(U"25 33≡2⎕NQ'F.L' 'GetItemPosition' 2"));
    EXPECT_TRUE(holds(U"⍬≡2⎕NQ'F.L' 'GetItemPosition' 0"));
    EXPECT_TRUE(holds(U"⍬≡2⎕NQ'F.L' 'GetItemPosition' 9")) << "the control knows no such item";
    run(U"2⎕NQ'F.L' 'SetItemPosition' 3 100 200 ⋄ 2⎕NQ'F.L' 'SetItemPosition' 0 1 1");
    listorigin = false;
    EXPECT_TRUE(holds(U"30 40≡2⎕NQ'F.L' 'GetItemPosition' 2"));
    run(U"2⎕NQ'F.L' 'SetItemPosition' 1 100 200");
    // Update takes the list's own index
    run(U"2⎕NQ'F.L' 'Update' 4 ⋄ 2⎕NQ'F.T' 'Update' 4 ⋄ 2⎕NQ'F.L' 'SetItemPosition' 1 100 200 ⋄ 2⎕NQ'F.T' 'SetItemPosition' 1 1 1");
    std::vector<Sent> t = told();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].msg, LVM_SETITEMPOSITION32);
    EXPECT_EQ(t[0].wp, 2u);
    EXPECT_EQ(t[0].lp, intptr_t(207) << 16 | 105);
    EXPECT_EQ(t[1].lp, intptr_t(200) << 16 | 100);
    EXPECT_EQ(t[2].msg, LVM_UPDATE);
    EXPECT_EQ(t[2].wp, 4u);
    EXPECT_EQ(t[3].wp, 0u);
}

// A splitter 3 pixels wide at x 10 across a client area of 400 by 300.
std::vector<PixRect> splitmoves;
bool splitterlike(int32_t, PixRect* at, bool move, int32_t* pw, int32_t* ph) {
    if (move) splitmoves.push_back(*at);
    else *at = {10, 0, 13, 300}, *pw = 400, *ph = 300;
    return true;
}

TEST_F(GuiControlMethods, ASplitterMovesToTheRectangleOfSplittingAndEndSplit) {
    guisvc.create[guiclass_find(u"Splitter")] = madeplain;
    guisvc.splitterplace = splitterlike;
    splitmoves.clear();
    run(U"'F.S'⎕WC'Splitter'");
    run(U"'G'⎕WC'Form'('Coord' 'Prop') ⋄ 'G.S'⎕WC'Splitter'");
    // values of 32765 and more, and those not given, stay
    run(U"2⎕NQ'F.S' 'Splitting' ⍬ 40");
    run(U"2⎕NQ'F.S' 'EndSplit' 5 32765 100 32765");
    run(U"2⎕NQ'G.S' 'EndSplit' 10 25 50 1");
    run(U"2⎕NQ'F' 'EndSplit' 10 25 50 1");
    ASSERT_EQ(splitmoves.size(), 3u);
    auto same = [](const PixRect& a, const PixRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_TRUE(same(splitmoves[0], {40, 0, 43, 300}));
    EXPECT_TRUE(same(splitmoves[1], {10, 5, 13, 105}));
    EXPECT_TRUE(same(splitmoves[2], {100, 30, 104, 180})) << "percentages of the client area";
}

}  // namespace
