// The performance monitor: switched on and off by name, the rows it writes
// for what ran in between, and the clear hook that ends a run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "apltest.h"
#include "exec/defn.h"
#include "runline.h"
#include "state/event.h"
#include "sysfns/perfmon.h"
#include "sysvarfixture.h"

namespace {

class PerfMon : public SysVarFixture {
protected:
    std::string file, other;
    std::u16string wide, otherwide;
    void SetUp() override {
        SysVarFixture::SetUp();
        runline_init();   // dfns run too
        defn_init();      // ⎕FX
        perfmon_init();
        file = owntemp("perfmon.csv");
        other = owntemp("perfmon2.csv");
        wide.assign(file.begin(), file.end());
        otherwide.assign(other.begin(), other.end());
    }
    void TearDown() override {
        monswitch(nullptr);
        event_sethandler(ES_OTHER, nullptr);
        std::remove(file.c_str());
        std::remove(other.c_str());
        runline_reset();
        SysVarFixture::TearDown();
    }
    static std::string read(const std::string& name) {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The lines of the report that begin with prefix.
    static int rows(const std::string& text, const std::string& prefix) {
        int n = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    // The time field of the one row that begins with prefix (-1 for none).
    static double timeof(const std::string& text, const std::string& prefix) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(line.rfind(',') + 1));
        return -1;
    }
    // Run a line with the monitor on, switch it off and give the report.
    std::string monitored(const char32_t* line) {
        EXPECT_EQ(std::u16string(monswitch(wide.c_str())), u"");
        EXPECT_TRUE(monactive);
        EXPECT_EQ(runquiet(line), 0u) << "the line ran";
        EXPECT_EQ(std::u16string(monswitch(u"")), wide);
        EXPECT_FALSE(monactive);
        return read(file);
    }
};

TEST_F(PerfMon, NothingMeasuredGivesTheHeaderAndTheSummaryRows) {
    EXPECT_EQ(std::u16string(monswitch(wide.c_str())), u"") << "no run before";
    EXPECT_EQ(read(file), "") << "the file is made empty when the run starts";
    EXPECT_EQ(std::u16string(monswitch(u"")), wide) << "switching off names the run's file";
    std::string text = read(file);
    EXPECT_EQ(text.rfind("token,lfn,rfn,ltype,rtype,lrank,rrank,lbound,rbound,hitcount,time\n", 0), 0u);
    EXPECT_EQ(rows(text, "aplmon measurement time,,,,,,,,,,"), 1);
    EXPECT_EQ(rows(text, "aplmon unmeasured time,,,,,,,,,,"), 1);
    EXPECT_EQ(rows(text, "aplmon total,,,,,,,,,,"), 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    // off, a switch without a name forgets the previous name
    EXPECT_EQ(monswitch(nullptr), nullptr);
}

TEST_F(PerfMon, TwoScalarsAddedGiveOneRowOfTheirTypesAndSizes) {
    std::string text = monitored(U"2+3");
    EXPECT_EQ(rows(text, "plus,,,int8,int8,0,0,1<1,1<1,1,"), 1) << text;
}

TEST_F(PerfMon, LengthsShareASizeClassWithinItsBounds) {
    std::string text = monitored(U"x←0+⍳5 ⋄ x←0+⍳9 ⋄ x←0+⍳10 ⋄ x←0+⍳0 ⋄ x←0+⍳100");
    EXPECT_EQ(rows(text, "plus,,,int8,int8,0,1,1<1,5<9,2,"), 1) << text;
    EXPECT_EQ(rows(text, "plus,,,int8,int8,0,1,1<1,10<99,1,"), 1) << text;
    EXPECT_EQ(rows(text, "plus,,,int8,"), 4) << "0 elements and 100 have classes of their own";
    EXPECT_EQ(rows(text, "plus,,,int8,int8,0,1,1<1,0<0,1,") + rows(text, "plus,,,int8,boolean,0,1,1<1,0<0,1,"), 1)
        << text;
    // a monadic function has no left argument: empty type, rank and size
    EXPECT_GE(rows(text, "iota,,,,int8,,0,,1<1,"), 1) << text;
}

TEST_F(PerfMon, ANamespaceIsAReferenceWithoutASizeClass) {
    std::string text = monitored(U"x←#≡#");
    EXPECT_EQ(rows(text, "match,,,reference,reference,0,0,,,1,"), 1) << text;
}

TEST_F(PerfMon, ANewNameEndsTheRunAndStartsAnother) {
    monswitch(wide.c_str());
    ASSERT_EQ(runquiet(U"x←2×3"), 0u);
    EXPECT_EQ(std::u16string(monswitch(otherwide.c_str())), wide);
    EXPECT_TRUE(monactive) << "the second run goes on";
    EXPECT_EQ(rows(read(file), "times,,,int8,int8,0,0,1<1,1<1,1,"), 1);
    EXPECT_EQ(read(other), "");
    ASSERT_EQ(runquiet(U"x←2-3"), 0u);
    EXPECT_EQ(std::u16string(monswitch(u"")), otherwide);
    std::string text = read(other);
    EXPECT_EQ(rows(text, "minus,"), 1);
    EXPECT_EQ(rows(text, "times,"), 0) << "the first run's rows went with it";
}

TEST_F(PerfMon, ClearingTheWorkspaceEndsTheRunAndWritesIt) {
    monswitch(wide.c_str());
    ASSERT_EQ(runquiet(U"x←2⌈3"), 0u);
    event_signal(EV_RESETHOOKS);
    EXPECT_FALSE(monactive);
    EXPECT_EQ(rows(read(file), "upstile,,,int8,int8,0,0,1<1,1<1,1,"), 1);
}

TEST_F(PerfMon, OnlyTheInnermostPendingOperationIsTimed) {
    monswitch(wide.c_str());
    ProtectedLocal v;
    protpush(&v, A(mkint(7)));
    uint32_t outer = monstart(v.pocket, 0, 2, 0, v.pocket);    // plus
    uint32_t inner = monstart(0, 0, 3, 0, v.pocket);           // minus, monadic
    EXPECT_NE(outer, inner);
    monstop(inner);
    monstop(outer);   // a later start came between: nothing is counted
    uint32_t cat = moncategory(15);
    monstop(cat);
    monstop(cat);     // stopped twice: counted once
    uint32_t other = monstart(0, 3, 600, 2, 0);   // codes clamp to 512
    monstop(other);
    protdrop(&v);
    monswitch(u"");
    std::string text = read(file);
    EXPECT_EQ(rows(text, "plus,"), 0) << text;
    EXPECT_EQ(rows(text, "minus,,,,int8,,0,,1<1,1,"), 1) << text;
    EXPECT_EQ(rows(text, "control structures,,,,,,,,,1,"), 1) << text;
    EXPECT_EQ(rows(text, "non-primitive,minus,plus,,,,,,,1,"), 1) << text;
}

// Of the interpreter's own activities, a traditional function's start, each
// control-structure keyword run and the scan of a parenthesised left side
// for a selective assignment are timed as categories; a function whose start
// fails is not counted.
TEST_F(PerfMon, FunctionStartsKeywordsAndSelectiveScansAreTimedAsCategories) {
    ASSERT_EQ(runquiet(U"x←⎕FX'r←f n' 'r←0' ':For i :In ⍳n' ':If 2|i' 'r+←i' ':EndIf' ':EndFor'"), 0u);
    ASSERT_EQ(runquiet(U"x←⎕FX'r←g' 'r←1'"), 0u);
    monswitch(wide.c_str());
    ASSERT_EQ(runquiet(U"a←f 3 ⋄ b←f 0 ⋄ c←g ⋄ v←⍳5 ⋄ (2↑v)←7 8 ⋄ v[1]←0 ⋄ w←(v)"), 0u);
    EXPECT_EQ(runquiet(U"d←1 f 2"), uint32_t(ERR_SYNTAX)) << "a monadic function given a left argument";
    monswitch(u"");
    std::string text = read(file);
    EXPECT_EQ(rows(text, "tradfn init,,,,,,,,,3,"), 1) << text;
    EXPECT_EQ(rows(text, "selassi pre-scan,,,,,,,,,1,"), 1) << "only a left side is scanned: " << text;
    // each :If run (3), the loops' starts (2), each turn's :EndFor (3) at least
    const std::string cs = "control structures,,,,,,,,,";
    ASSERT_EQ(rows(text, cs), 1) << text;
    EXPECT_GE(std::stoi(text.substr(text.find(cs) + cs.size())), 8) << text;
    EXPECT_EQ(runquiet(U"x←÷(a≡4)∧(b≡0)∧(c≡1)∧v≡0 8 3 4 5"), 0u) << "the results (÷0 when they differ)";
}

TEST_F(PerfMon, AFileThatCannotBeMadeLeavesTheMonitorAsItWas) {
    std::u16string bad = wide + u"/no/such/folder/m.csv";
    EXPECT_EQ(apl_catch([&] { monswitch(bad.c_str()); }), 22u) << "FILE NAME ERROR";
    EXPECT_FALSE(monactive);
    monswitch(wide.c_str());
    EXPECT_EQ(apl_catch([&] { monswitch(bad.c_str()); }), 22u);
    EXPECT_TRUE(monactive) << "the run in progress goes on";
    std::u16string longname(260, u'a');
    EXPECT_EQ(apl_catch([&] { monswitch(longname.c_str()); }), uint32_t(ERR_LIMIT));
    EXPECT_EQ(std::u16string(monswitch(u"")), wide);
}

TEST_F(PerfMon, OperatorsIndexingAssignmentAndStrandsHaveRowsOfTheirOwn) {
    std::string text = monitored(U"v←⍳10 ⋄ x←+/v ⋄ x←×\\v ⋄ x←v[2 3] ⋄ v[1]←5 ⋄ x←(1 2)(3 4) ⋄ x←x[⊂1 1] ⋄ (2↑v)←7 8 ⋄ y←v v");
    // An operator's row names its operand, a primitive's code, in the operand columns.
    EXPECT_EQ(rows(text, "slash,plus,,"), 1) << text;
    EXPECT_EQ(rows(text, "slope,times,,"), 1) << text;
    EXPECT_EQ(rows(text, "simple indexing,,,int8,int8,1,1,"), 1) << text;
    EXPECT_EQ(rows(text, "reach indexing,"), 1) << text;
    EXPECT_EQ(rows(text, "indexed assignment,"), 1) << text;
    EXPECT_EQ(rows(text, "selective assignment,"), 1) << text;
    EXPECT_GE(rows(text, "stranding,"), 1) << text;
}

TEST_F(PerfMon, ADerivedOperandIsNonPrimitive) {
    std::string text = monitored(U"x←(+/)¨(1 2)(3 4 5)");
    EXPECT_EQ(rows(text, "each,non-primitive,,"), 1) << text;
}

TEST_F(PerfMon, AnOperatorWithADfnOperandIsTimedAcrossItsOperandsCalls) {
    std::string text = monitored(U"x←{⍵+1}¨⍳5 ⋄ y←{{⍵}¨⍵}¨(1 2)(3 4 5) ⋄ z←{+/⍳⍵}¨10⍴100000");
    EXPECT_EQ(rows(text, "each,non-primitive,,,int8,,1,,5<9,1,"), 1) << text;
    EXPECT_EQ(rows(text, "plus,,,int8,int8,0,0,1<1,1<1,5,"), 1) << "the operand's operations have their own rows";
    // nested: the outer once, the inner once for each item
    EXPECT_EQ(rows(text, "each,non-primitive,,,nested,,1,,2<4,1,"), 1) << text;
    EXPECT_EQ(rows(text, "each,idiom: dex {w},,,int8,,1,,2<4,2,"), 1) << "{⍵} is an idiom: " << text;
    // the operator's time covers what its operand did
    double inner = timeof(text, "iota,,,,int32,,0,,1<1,10,") + timeof(text, "slash,plus,,,int32,,1,,");
    double each = timeof(text, "each,non-primitive,,,int32,,1,,10<99,1,");
    EXPECT_GT(inner, 0) << text;
    EXPECT_GE(each, inner) << text;
}

TEST_F(PerfMon, AnOperatorLeftByAnErrorIsNotCounted) {
    monswitch(wide.c_str());
    EXPECT_EQ(runquiet(U"x←{y}¨0 1"), uint32_t(ERR_VALUE));
    // the last call of ⍨ failed
    EXPECT_EQ(runquiet(U"x←{y}⍨3"), uint32_t(ERR_VALUE));
    ASSERT_EQ(runquiet(U"x←{⍵}¨0 1 ⋄ x←{⍺+⍵}/⍳5 ⋄ x←1 2∘.{⍺×⍵}3 4 ⋄ x←{⍵}⍤0⊢⍳3 ⋄ x←{⍵+1}∘{⍵}3"), 0u);
    monswitch(u"");
    std::string text = read(file);
    EXPECT_EQ(rows(text, "each,idiom: dex {w},,,boolean,,1,,2<4,1,"), 1) << text;
    EXPECT_EQ(rows(text, "each,non-primitive,"), 0) << "the each that failed: " << text;
    EXPECT_EQ(rows(text, "slash,non-primitive,,,int8,,1,,5<9,1,"), 1) << text;
    EXPECT_EQ(rows(text, "dot,jot,non-primitive,int8,int8,1,1,2<4,2<4,1,"), 1) << text;
    EXPECT_EQ(rows(text, "commute,"), 0) << text;
    EXPECT_EQ(rows(text, "jot,non-primitive,idiom: dex {w},,int8,,0,,1<1,1,"), 1) << text;
}

// ∘ and ⍨ hand their last call on to their operand, and a train its last
// tine: under the monitor they wait for it, so that a defined function there
// is timed within the operator.  A train has no token of its own.
TEST_F(PerfMon, ComposeCommuteAndTrainsAreTimedAcrossADefinedLastCall) {
    std::string text = monitored(
        U"a←{⍵+1}⍨3 ⋄ b←{⍵+2}∘{⍵+3}3 ⋄ c←({⍵+4}{⍵+5}{⍵+6})3 ⋄ d←(-,-)3 ⋄ e←⊢∘{⍵+7}3 ⋄ ok←(a b c e d)≡4 8 14 10(¯3 ¯3)");
    EXPECT_EQ(runquiet(U"x←÷ok"), 0u) << "the results (÷0 when they differ)";
    for (const char* row : {"commute,non-primitive,,,int8,,0,,1<1,1,", "jot,non-primitive,non-primitive,,int8,,0,,1<1,1,",
                            "jot,right tack,non-primitive,,int8,,0,,1<1,1,",
                            "non-primitive,non-primitive,non-primitive,,int8,,0,,1<1,1,",
                            "non-primitive,minus,minus,,int8,,0,,1<1,1,"})
        EXPECT_EQ(rows(text, row), 1) << row << "\n" << text;
    EXPECT_EQ(rows(text, "[]FPROPS"), 0) << text;
}

// @, ⌺ and ⌸ end in APL-coded definitions that return to the operator's caller:
// under the monitor a marker waits for them, and errors inside them leave
// the marker to the cut-back like any operator's frame.
TEST_F(PerfMon, OperatorsEndingInTheirDefinitionsAreTimedToTheirEnd) {
    std::string text = monitored(
        U"a←0@2⍳5 ⋄ b←{⍵×2}@2 3⍳5 ⋄ c←{10×⍵}@{⍵>2}⍳5 ⋄ d←{⊂⍺ ⍵}⌺3⊢⍳4 ⋄ e←{+/,⍵}⌺3 3⊢4 4⍴⍳16 ⋄ "
        U"f←{0@(⊂⍵)⍳3}¨1 2 ⋄ g←1 2 1 2{⍺,+/⍵}⌸⍳4 ⋄ ok←(a b c f g)≡(1 0 3 4 5)(1 4 6 4 5)(1 2 30 40 50)((0 2 3)(1 0 3))(2 2⍴1 4 2 6)");
    EXPECT_EQ(runquiet(U"x←÷ok∧(((,1)(0 1 2))≡⊃d)∧(4 4≡⍴e)∧14 24≡e[1;1 2]"), 0u) << "the results (÷0 when they differ)";
    for (const char* row : {"at operator,non-primitive,non-primitive,,int8,,1,,5<9,3,", "at operator,non-primitive,non-primitive,,int8,,1,,2<4,2,",
                            "stencil,non-primitive,non-primitive,,int8,,1,,2<4,1,",
                            "stencil,non-primitive,non-primitive,,int8,,2,,10<99,1,", "each,non-primitive,,,int8,,1,,2<4,1,",
                            "(vector bool),non-primitive,,int8,int8,1,1,2<4,2<4,1,"})
        EXPECT_EQ(rows(text, row), 1) << row << "\n" << text;
    // the at operator's time covers its definition's indexed assignment
    EXPECT_GE(timeof(text, "at operator,non-primitive,non-primitive,,int8,,1,,5<9,3,"),
              timeof(text, "indexed assignment,,,int8,int8,1,0,5<9,1<1,1,"))
        << text;
}

TEST_F(PerfMon, AnErrorInsideADefinitionLeavesTheWorkspaceSound) {
    monswitch(wide.c_str());
    EXPECT_EQ(runquiet(U"x←0@9⍳5"), uint32_t(ERR_INDEX));
    EXPECT_EQ(runquiet(U"x←{⍵÷0}@2⍳5"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(runquiet(U"x←{⍵÷0}⌺3⊢⍳4"), uint32_t(ERR_DOMAIN));
    // trapped inside a dfn, the marker goes with the cut-back
    ASSERT_EQ(runquiet(U"y←{0::⍵ ⋄ 0@9⊢⍵}⍳5 ⋄ z←{0::¯1 ⋄ {⍵÷0}⌺3⊢⍵}⍳4 ⋄ w←0@1⍳3"), 0u);
    EXPECT_EQ(runquiet(U"x←÷(y≡⍳5)∧(z≡¯1)∧w≡0 2 3"), 0u);
    monswitch(u"");
    std::string text = read(file);
    EXPECT_EQ(rows(text, "at operator,non-primitive,non-primitive,,int8,,1,,2<4,1,"), 1) << "only w completed: " << text;
    EXPECT_EQ(rows(text, "at operator,non-primitive,non-primitive,,int8,,1,,5<9,"), 0) << text;
    EXPECT_EQ(rows(text, "stencil,"), 0) << text;
}

TEST_F(PerfMon, AnErrorInsideASelectiveAssignmentLeavesTheIdiomsThatRunAfterItAsIdioms) {
    ASSERT_EQ(runquiet(U"v←⍳5 ⋄ m←2 3 4⍴0"), 0u);
    monswitch(wide.c_str());
    // The error stops the selection inside its parentheses; what the
    // guard runs next is no selective assignment.
    ASSERT_EQ(runquiet(U"a←{0::⍴⍴m ⋄ (x↑v)←1}0 ⋄ b←{0::⍴⍴m ⋄ (2↑v)←⍳3}0"), 0u);
    monswitch(u"");
    std::string text = read(file);
    EXPECT_EQ(rows(text, "idiom: rank,"), 1) << text;
    EXPECT_EQ(rows(text, "rho,"), 0) << "no ⍴ ran alone: " << text;
    EXPECT_EQ(runquiet(U"x←÷(a≡,3)∧(b≡,3)∧v≡⍳5"), 0u) << "the values (÷0 when they differ)";
}

}  // namespace
