// cleartsm: every stop, trace and monitor mark of the workspace goes in one
// walk of the heap, and the counts say what went.
#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "memory/memory.h"
#include "runline.h"
#include "sifixture.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/qmarks.h"
#include "sysvarfixture.h"

namespace {

class ClearMarks : public SysVarFixture {
protected:
    void SetUp() override {
        SysVarFixture::SetUp();
        defn_init();   // ⎕FX
        qmarks_init();
    }
    void TearDown() override {
        runline_reset();
        SysVarFixture::TearDown();
    }
    // The marks of every line of the function named, as the low bits of its line entries.
    static uint32_t marksof(const char16_t* name) {
        W* code = fncode(P(symget(look(name))));
        uint32_t all = 0;
        for (uint32_t i = 0; i < codelines(code); i++) all |= lineentry(code, i) & (LM_STOP | LM_TRACE | LM_MONITOR);
        return all;
    }
};

TEST_F(ClearMarks, EveryMarkAndMonitorTableGoesAndIsCounted) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←f x' 'r←x' 'r←r+1' 'r←r+2' 'r←r+3' 'r←r+4' ⋄ ⎕FX 'r←g' 'r←1' 'r←2'"), 0u);
    ASSERT_EQ(runquiet(U"1 3 ⎕STOP 'f' ⋄ 2 ⎕TRACE 'f' ⋄ 2 4 ⎕MONITOR 'f' ⋄ 1 2 ⎕STOP 'g' ⋄ 1 ⎕TRACE 'g'"), 0u);
    // another name for f shares its function: its marks count once
    ASSERT_EQ(runquiet(U"h←f ⋄ ⎕FX ,⊂'d←{⍵}'"), 0u);
    // A dfn assigned to a name is held in a record without an operator.
    W d = symget(look(u"d"));
    while (isref(d) && pkind(P(d)) == PK_DERIVED && !P(d)[4]) d = P(d)[3];
    ASSERT_TRUE(isref(d) && hastag(P(d), TAG_DFN));
    P(d)[DF_FLAGS] |= DFF_STOPS;
    EXPECT_EQ(marksof(u"f"), LM_STOP | LM_TRACE | LM_MONITOR);
    ASSERT_TRUE(isref(P(symget(look(u"f")))[5])) << "f has a monitor table";
    ASSERT_TRUE(kindword(fncode(P(symget(look(u"f"))))) & CPK_STOPS) << "f's lines say a stop is among them";

    TsmCounts n = cleartsm();
    EXPECT_EQ(n.trace, 2);
    EXPECT_EQ(n.stop, 4);
    EXPECT_EQ(n.monitor, 2);
    EXPECT_EQ(n.tables, 1);
    for (const char16_t* name : {u"f", u"g"}) {
        EXPECT_EQ(marksof(name), 0u) << "marks left on a function";
        // the dfns written in its lines would stop for nothing
        EXPECT_FALSE(kindword(fncode(P(symget(look(name))))) & CPK_STOPS) << "stops still announced";
    }
    EXPECT_FALSE(isref(P(symget(look(u"f")))[5])) << "the monitor table is released";
    EXPECT_EQ(P(d)[DF_FLAGS] & DFF_STOPS, 0) << "the dfn's mark flag is cleared";

    // Nothing is left to clear, and the functions can be marked again.
    n = cleartsm();
    EXPECT_EQ(n.trace + n.stop + n.monitor + n.tables, 0);
    ASSERT_EQ(runquiet(U"2 ⎕STOP 'g'"), 0u);
    EXPECT_EQ(marksof(u"g"), LM_STOP);
}

TEST_F(ClearMarks, AWorkspaceWithoutMarksGivesZeros) {
    ASSERT_EQ(runquiet(U"⎕FX 'r←f x' 'r←x' ⋄ v←⍳10"), 0u);
    TsmCounts n = cleartsm();
    EXPECT_EQ(n.trace + n.stop + n.monitor + n.tables, 0);
}

}  // namespace
