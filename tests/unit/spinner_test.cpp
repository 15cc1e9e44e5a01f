// The Spinner's numbers and texts without a window: acceleration tables,
// steps with and without Wrap, the text a value shows, items found by
// value, the Spin and SetSpinnerText events with their default actions, and
// the check of typed text before a step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbqueue.h"
#include "controls/spinner.h"
#include "exec/defn.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"

namespace {

struct AccelCase {
    const char* name;
    double lo, hi, step;
    std::vector<SpinAccel> table;
};

class SpinAccelTable : public ::testing::TestWithParam<AccelCase> {};

TEST_P(SpinAccelTable, DoublesTheStepEverySecondUpToAQuarterOfTheRange) {
    const AccelCase& c = GetParam();
    SpinAccel t[SPIN_ACCELMAX];
    int k = spin_acceltable(c.lo, c.hi, c.step, t);
    ASSERT_EQ(size_t(k), c.table.size());
    for (int j = 0; j < k; j++) {
        EXPECT_EQ(t[j].sec, c.table[j].sec) << "entry " << j;
        EXPECT_EQ(t[j].inc, c.table[j].inc) << "entry " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SpinAccelTable,
    ::testing::Values(AccelCase{"ZeroToTenByOne", 0, 10, 1, {{0, 1}, {1, 2}, {2, 4}}},
                      AccelCase{"ZeroToHundredByOne", 0, 100, 1, {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}}},
                      AccelCase{"ZeroToHundredByThirty", 0, 100, 30, {{0, 1}}},
                      AccelCase{"NoRange", 5, 5, 1, {{0, 1}}},
                      AccelCase{"FractionalStep", 0, 1, 0.1, {{0, 1}, {1, 2}, {2, 4}}}),
    [](const ::testing::TestParamInfo<AccelCase>& i) { return std::string(i.param.name); });

TEST(SpinAccelTableLimit, AHugeRangeStopsAtTheTablesSize) {
    SpinAccel t[SPIN_ACCELMAX];
    EXPECT_EQ(spin_acceltable(0, 1e300, 1, t), SPIN_ACCELMAX);
    // a step of 0 never doubles past the range
    EXPECT_EQ(spin_acceltable(0, 10, 0, t), SPIN_ACCELMAX);
}

struct StepCase {
    const char* name;
    double value;
    int32_t delta;
    bool wrap;
    double want, change;
};

class SpinStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(SpinStep, FromLimitsZeroToTenByOne) {
    const StepCase& c = GetParam();
    const double coords[4] = {0, 10, c.value, 1};
    double change = 0;
    EXPECT_EQ(spin_stepped(coords, c.delta, c.wrap, &change), c.want);
    EXPECT_EQ(change, c.change);
}

// the up-down counts a step up as -1
INSTANTIATE_TEST_SUITE_P(
    Steps, SpinStep,
    ::testing::Values(StepCase{"UpInside", 5, -1, false, 6, 1}, StepCase{"DownInside", 5, 1, false, 4, -1},
                      StepCase{"UpPastTheTopStays", 10, -1, false, 10, 1},
                      StepCase{"DownPastTheBottomStays", 0, 1, false, 0, -1},
                      StepCase{"AcceleratedPastTheTopStays", 8, -4, false, 10, 4},
                      StepCase{"UpFromTheTopWraps", 10, -1, true, 0, 1},
                      StepCase{"DownFromTheBottomWraps", 0, 1, true, 10, -1},
                      StepCase{"WrapInsideIsAStep", 3, -1, true, 4, 1}),
    [](const ::testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

// ---- Spinner objects -------------------------------------------------------------------------

int beeps;
void countbeep() { beeps++; }

class Spinners : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        savedbeep = keybeep;
        keybeep = countbeep;
        beeps = 0;
        defn_init();   // ⎕FX of the callbacks
        plainclasses({u"Form", u"Spinner"});
    }
    void TearDown() override {
        keybeep = savedbeep;
        GuiStandinFixture::TearDown();
    }
    // The text spinner n shows for value v ('' for none).
    static std::u16string shown(int32_t n, double v) {
        char16_t buf[256];
        return spinvaluetext(n, v, buf) ? std::u16string(buf) : std::u16string();
    }
    // One step by the arrows of the spinner named S, as after start-up.
    static void arrow(int32_t delta) {
        int32_t n = objectnamed("F.S");
        ASSERT_EQ(caughtrun([&] { spindelta(n, delta); }), 0u);
    }
    void (*savedbeep)();
};

TEST_F(Spinners, KeepTheirNumbersWithTheValueInsideTheLimits) {
    run(U"'F.S'⎕WC'Spinner'('Limits' 0 10)('Step' 0.5)('Thumb' 4)");
    EXPECT_TRUE(truth(U"((0 10)≡F.S.Limits)∧(0.5≡F.S.Step)∧4≡F.S.Thumb"));
    run(U"F.S.Thumb←50");
    EXPECT_TRUE(truth(U"10≡F.S.Thumb"));
    // narrower limits pull the value in
    run(U"F.S.Limits←0 3");
    EXPECT_TRUE(truth(U"3≡F.S.Thumb"));
    EXPECT_EQ(runquiet(U"F.S.Limits←5 1"), ERR_DOMAIN);
    EXPECT_EQ(runquiet(U"F.S.Limits←1 2 3"), ERR_LENGTH);
    EXPECT_EQ(runquiet(U"F.S.Step←1 2"), ERR_LENGTH);
    EXPECT_TRUE(truth(U"((0 3)≡F.S.Limits)∧0.5≡F.S.Step"));
}

TEST_F(Spinners, ItemsShowTheItemTheValueTruncatedPointsAt) {
    run(U"'F.S'⎕WC'Spinner'('Items' 'Red' 'Green' 'Blue')('Limits' 1 3)");
    int32_t n = objectnamed("F.S");
    EXPECT_EQ(shown(n, 2), u"Green");
    EXPECT_EQ(shown(n, 2.7), u"Green");
    EXPECT_EQ(shown(n, 4), u"");
    EXPECT_EQ(shown(n, 0), u"");
    // a new value is shown in the field
    run(U"F.S.Thumb←3");
    EXPECT_TRUE(truth(U"'Blue'≡F.S.Text"));
    // numeric items are shown by the field type; empty and nested ones show nothing
    run(U"'F.N'⎕WC'Spinner'('Items' (7 8) '' (⊂'a' 'b'))");
    int32_t m = objectnamed("F.N");
    EXPECT_EQ(shown(m, 1), u"7");
    EXPECT_EQ(shown(m, 2), u"");
    EXPECT_EQ(shown(m, 3), u"");
}

TEST_F(Spinners, AnItemIsFoundByItsValue) {
    run(U"'F.S'⎕WC'Spinner'('Items' 'Red' 'Green' 'Blue')");
    run(U"'F.M'⎕WC'Spinner'('Items' (3 5⍴'Red  GreenBlue '))");
    run(U"'F.V'⎕WC'Spinner'('Items' (10 20 30))");
    // the value is fetched last: finding the object allocates, and the heap may move
    auto find = [](const char* obj, const char32_t* expr) {
        int32_t n = objectnamed(obj);
        run(std::u32string(U"X←") + expr);
        char16_t name = u'X';
        W x = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr)[SYM_VALUE];
        int32_t at = 0;
        EXPECT_EQ(caughtrun([&] { at = spinfinditem(n, x); }), 0u);
        return at;
    };
    EXPECT_EQ(find("F.S", U"'Green'"), 2);
    EXPECT_EQ(find("F.S", U"'Grey'"), -1);
    EXPECT_EQ(find("F.M", U"'Blue '"), 3);
    EXPECT_EQ(find("F.V", U"30"), 3);
    EXPECT_EQ(find("F.V", U"'a'"), -1);
    // as a cell editor: a value found shows its item, one not found the minimum and no text
    int32_t n = objectnamed("F.S");
    run(U"X←'Blue'");
    char16_t name = u'X';
    W x = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr)[SYM_VALUE];
    ASSERT_EQ(caughtrun([&] { spinsetvalue(n, x); }), 0u);
    EXPECT_TRUE(truth(U"(3≡F.S.Thumb)∧'Blue'≡F.S.Text"));
    run(U"X←'Pink'");
    x = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr)[SYM_VALUE];
    ASSERT_EQ(caughtrun([&] { spinsetvalue(n, x); }), 0u);
    EXPECT_TRUE(truth(U"(1≡F.S.Thumb)∧''≡F.S.Text"));
}

TEST_F(Spinners, AStepWithoutACallbackIsTakenAtOnce) {
    run(U"'F.S'⎕WC'Spinner'('Limits' 0 10)('Thumb' 9)");
    arrow(-1);
    EXPECT_TRUE(truth(U"(10≡F.S.Thumb)∧'10'≡F.S.Text"));
    // without Wrap a step past the top stays there
    arrow(-1);
    EXPECT_TRUE(truth(U"10≡F.S.Thumb"));
    run(U"F.S.Wrap←1");
    arrow(-1);
    EXPECT_TRUE(truth(U"0≡F.S.Thumb"));
}

TEST_F(Spinners, ASpinCallbackDecidesTheValueTaken) {
    run(U"⎕FX'r←keep m' 'r←0'");
    run(U"⎕FX'r←double m' 'r←m ⋄ r[3]←2×3⊃m'");
    run(U"'F.S'⎕WC'Spinner'('Limits' 0 100)('Thumb' 5)('Event' 'Spin' 'keep')");
    run(U"'F'⎕WS'Event' 'Close' 1");
    // the step waits in the queue; the callback answering 0 keeps the old value
    arrow(-1);
    EXPECT_TRUE(truth(U"5≡F.S.Thumb"));
    run(U"⎕NQ'F' 'Close' ⋄ M←⎕DQ'F'");
    EXPECT_TRUE(truth(U"5≡F.S.Thumb"));
    // one that changes the new value in the message changes the value taken
    run(U"F.S.Event←'Spin' 'double'");
    arrow(-1);
    run(U"⎕NQ'F' 'Close' ⋄ M←⎕DQ'F'");
    EXPECT_TRUE(truth(U"12≡F.S.Thumb"));
}

TEST_F(Spinners, SetSpinnerTextShowsTheCallbacksTextWithoutTheMark) {
    run(U"⎕FX'r←say m' 'r←m ⋄ r[4]←⊂''six'''");
    run(U"'F.S'⎕WC'Spinner'('Limits' 0 10)('Thumb' 5)('FieldType' 'Numeric')('Event' 'SetSpinnerText' 'say')");
    run(U"'F'⎕WS'Event' 'Close' 1");
    arrow(-1);
    run(U"⎕NQ'F' 'Close' ⋄ M←⎕DQ'F'");
    EXPECT_TRUE(truth(U"(6≡F.S.Thumb)∧'six'≡F.S.Text"));
    // the text is the program's, so the next step does not check it
    arrow(-1);
    EXPECT_TRUE(truth(U"7≡F.S.Thumb"));
    EXPECT_EQ(beeps, 0);
}

TEST_F(Spinners, UnparsableTypedTextRaisesBadValueAndKeepsTheValue) {
    run(U"'F.S'⎕WC'Spinner'('Limits' 0 100)('Thumb' 5)('FieldType' 'Currency')");
    int32_t n = objectnamed("F.S");
    // the user types into the field
    run(U"F.S.Text←'abc'");
    guirec(n)[SPR_TEXTMARK] = 1;
    arrow(-1);
    EXPECT_TRUE(truth(U"5≡F.S.Thumb"));
    // no BadValue callback: the system beeps
    EXPECT_EQ(beeps, 1);
    // with one, the text travels with the event and nothing beeps
    run(U"⎕FX'bad m' 'B←m'");
    run(U"F.S.Event←('BadValue' 'bad')");
    arrow(-1);
    run(U"'F'⎕WS'Event' 'Close' 1");
    run(U"⎕NQ'F' 'Close' ⋄ M←⎕DQ'F'");
    EXPECT_TRUE(truth(U"(5≡F.S.Thumb)∧'BadValue'≡2⊃B"));
    EXPECT_EQ(beeps, 1);
    // a typed value within the limits becomes the value before the step
    run(U"F.S.Text←'20'");
    arrow(-1);
    EXPECT_TRUE(truth(U"21≡F.S.Thumb"));
}

}  // namespace
