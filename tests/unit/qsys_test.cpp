// The refusal conditions of loads, saves, copies and clears: the order in
// which they are asked, and the rows a caller leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>
#include <cstring>

#include "apltest.h"
#include "classes/oo_core.h"
#include "oofixture.h"
#include "dmxfixture.h"
#include "exec/defn.h"
#include "exec/fixfn.h"
#include "runline.h"
#include "serecord.h"
#include "state/spacefns.h"
#include "structfixture.h"
#include "sysfns/qsym.h"
#include "memory/pockutil.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/nspath.h"
#include "state/symtab.h"
#include "sysfns/qsys.h"
#include "sysvarfixture.h"
#include "wsimage/sespace.h"
#include "wsimage/wsfile.h"

namespace {

bool refuse(char* detail) {
    if (detail) detail[0] = 'x';
    return true;
}

// The refusal table with rows 1 and 2 made to refuse, put back afterwards.
class Refusals : public SysVarFixture {
protected:
    RefusalRow saved[LSR_ROWS];
    void SetUp() override {
        SysVarFixture::SetUp();
        std::copy(refusals, refusals + LSR_ROWS, saved);
    }
    void TearDown() override {
        std::copy(saved, saved + LSR_ROWS, refusals);
        SysVarFixture::TearDown();
    }
};

TEST_F(Refusals, NothingRefusesInAFreshWorkspace) {
    EXPECT_EQ(loadsave_refused(0, nullptr), 0);
}

TEST_F(Refusals, TheEarlierRowIsReportedAndSkippedRowsAreNotAsked) {
    refusals[1].check = refuse;   // an external workspace
    refusals[2].check = refuse;   // shared variables
    EXPECT_EQ(loadsave_refused(0, nullptr), 691);
    EXPECT_EQ(loadsave_refused(1u << 1, nullptr), 680);
    EXPECT_EQ(loadsave_refused(1u << 1 | 1u << 2, nullptr), 0);
    // ⎕SAVE without the state indicator leaves out rows 0, 5 and 7 only
    refusals[1].check = refusals[2].check = nullptr;
    refusals[7].check = refuse;
    EXPECT_EQ(loadsave_refused(LSR_SAVEPLAIN, nullptr), 0);
    EXPECT_EQ(loadsave_refused(0, nullptr), 685);
}

TEST_F(Refusals, TheDetailBufferIsClearedAndHandedToTheChecks) {
    static char detail[LSR_DETAIL];
    std::memset(detail, 'y', sizeof detail);
    EXPECT_EQ(loadsave_refused(0, detail), 0);
    EXPECT_EQ(detail[0], 0);
    EXPECT_EQ(detail[LSR_DETAIL - 1], 0);
    refusals[13].check = refuse;
    EXPECT_EQ(loadsave_refused(0, detail), 690);
    EXPECT_EQ(detail[0], 'x');
}

// The session namespace and # referring to each other, in either direction,
// through a variable holding the other's reference.
class SessionRefs : public Refusals {
protected:
    ProtectedLocal se;
    void SetUp() override {
        Refusals::SetUp();
        protpush(&se, A(getarray(ET_NESTED, 1, 2)));
        W* ns = nsnew();   // a child of #, held by the session record
        static_cast<W*>(pdata(P(se.pocket)))[1] = A(ns);
        si_drop(&stateentry(SE_SESSION));
        stateentry(SE_SESSION) = se.pocket;
        se.pocket = 0;
        protdrop(&se);
    }
    void TearDown() override {
        si_drop(&stateentry(SE_SESSION));
        Refusals::TearDown();
    }
    // In the current namespace, name v holds the reference of the namespace
    // which() gives (asked after the name is made: making it may move it).
    static void holdref(const char16_t* v, W* (*which)()) {
        W* node = find_symbol(v, 1, ET_WCHAR16, sym_insert, nullptr);
        symset(node, si_ref(which()[NS_SELF]), NC_VAR);
    }
};

TEST_F(SessionRefs, NeitherReferringToTheOtherRefusesNothing) {
    ASSERT_NE(sessionns(), nullptr);
    EXPECT_EQ(loadsave_refused(0, nullptr), 0);
}

TEST_F(SessionRefs, AVariableOfRootHoldingTheSessionNamespaceRefuses688) {
    nssetcur(rootns());
    holdref(u"s", sessionns);
    EXPECT_EQ(loadsave_refused(0, nullptr), 688);
    EXPECT_EQ(loadsave_refused(1u << 10, nullptr), 0);
}

TEST_F(SessionRefs, AVariableOfTheSessionNamespaceHoldingRootRefuses687) {
    nspush();
    nssetcur(sessionns());
    holdref(u"r", rootns);
    nspop();
    EXPECT_EQ(loadsave_refused(0, nullptr), 687);
    EXPECT_EQ(loadsave_refused(1u << 9, nullptr), 0);
}


// ⎕DM not yet expanded refers to the session namespace when its error record
// names a function or a line's name made there.
struct DmCase {
    const char* what;
    int home;       // where the name is made: 0 #, 1 the session namespace, 2 a namespace inside it
    bool asfn;      // named as the record's function, else among its line's names
    bool expanded;  // ⎕DM was expanded into text
    int32_t want;
};
const DmCase dmcases[] = {
    {"a line name of the session namespace", 1, false, false, 708},
    {"the function of the session namespace", 1, true, false, 708},
    {"a line name of a namespace inside it", 2, false, false, 708},
    {"a line name of root", 0, false, false, 0},
    {"the function of root", 0, true, false, 0},
    {"an expanded diagnostic message", 1, false, true, 0},
};

class DmRefs : public SessionRefs, public testing::WithParamInterface<DmCase> {
protected:
    void TearDown() override {
        si_drop(&stateentry(SE_ERRLOC));
        SessionRefs::TearDown();
    }
};

TEST_P(DmRefs, RefusesWhileTheRecordNamesTheSessionNamespace) {
    const DmCase& c = GetParam();
    ProtectedLocal node, rec, inner;
    protpush(&node);
    protpush(&rec);
    protpush(&inner);
    nspush();
    nssetcur(c.home ? sessionns() : rootns());
    if (c.home == 2) {
        inner.pocket = A(nsnew());
        nssetcur(P(inner.pocket));
    }
    node.pocket = si_ref(A(find_symbol(u"x", 1, ET_WCHAR16, sym_insert, nullptr)));
    nspop();
    if (c.expanded) {
        rec.pocket = A(getarray(ET_NESTED, 1, 0));
    } else {
        W* r = getspace(FNFRAMEWORDS);
        std::memset(r + 1, 0, (FNFRAMEWORDS - 1) * sizeof(W));
        pcount(r) = 1;
        kindword(r) = frametag(FC_FUNCTION, 0);
        rec.pocket = A(r);
        if (c.asfn) {
            P(rec.pocket)[FF_FN] = si_ref(node.pocket);
        } else {
            W* names = nslistalloc(1);
            names[3] = si_ref(node.pocket);
            P(rec.pocket)[FF_NAMES] = A(names);
        }
    }
    si_drop(&stateentry(SE_ERRLOC));
    stateentry(SE_ERRLOC) = rec.pocket;
    rec.pocket = 0;
    EXPECT_EQ(loadsave_refused(0, nullptr), c.want);
    EXPECT_EQ(loadsave_refused(1u << 11, nullptr), 0);
    protdrop(&inner);
    protdrop(&rec);
    protdrop(&node);
}

INSTANTIATE_TEST_SUITE_P(Records, DmRefs, testing::ValuesIn(dmcases),
                         [](const testing::TestParamInfo<DmCase>& i) { return casename(i.param.what, i.index); });

// A session namespace that finds no room to be set aside: LIMIT ERROR whose
// message gives its size in Kb, rounded up, in a field of five or wider.
class SessionTooLarge : public DmxFixture {};

TEST_F(SessionTooLarge, TheMessageGivesTheSizeInKbRoundedUp) {
    struct Case {
        UW bytes;
        const char16_t* size;
    };
    const Case cases[] = {
        {1, u"1    "}, {1024, u"1    "}, {1025, u"2    "}, {99999 * 1024, u"99999"},
        {123456789, u"120564"}, {UW(5) << 40, u"5368709120"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(signal([&c] { se_toolarge(c.bytes); }));
        EXPECT_EQ(lasterr.en, ERR_LIMIT);
        EXPECT_EQ(msg(), u"Insufficient memory to preserve " + std::u16string(c.size) + u"Kb Session Namespace.")
            << c.bytes;
    }
}

// A session namespace whose values far outweigh its own records is set aside
// whole, and comes back across a clear, with nothing left in the save space.
class SessionValues : public StructFixture {
protected:
    void SetUp() override {
        StructFixture::SetUp();
        runline_init();
        defn_init();
        spacefns_init();
        qsym_init();
        serecord_make(3);
    }
    void TearDown() override {
        si_drop(&stateentry(SE_SESSION));
        runline_reset();
        StructFixture::TearDown();
    }
};

TEST_F(SessionValues, ValuesFarLargerThanTheNamespaceAreKeptAcrossAClear) {
    ASSERT_EQ(runquiet(U"⎕SE.big←⍳300000 ⋄ ⎕SE.sub←⎕NS '' ⋄ ⎕SE.sub.m←300 300⍴0.5 ⋄ ⎕SE.sub.n←⎕SE.sub.m"), 0u);
    EXPECT_EQ(apl_catch([] { se_keepacross([] {}); }), 0u);
    EXPECT_EQ(runquiet(U"z←1÷(⎕SE.big≡⍳300000)∧(⎕SE.sub.n≡300 300⍴0.5)∧⎕SE.sub.m≡⎕SE.sub.n"), 0u);
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
}

// A class of the session namespace is set aside record by record and made
// again from its lines when it comes back, keeping its fields' values; a
// name that holds it elsewhere in the session holds the same class.
class SessionClasses : public SessionValues {
protected:
    void SetUp() override {
        SessionValues::SetUp();
        oo_init();
        ooscripts_init();
    }
    void TearDown() override {
        oothischeck_hook = nullptr;
        SessionValues::TearDown();
    }
};

TEST_F(SessionClasses, AClassIsKeptAcrossAClearWithItsFieldValues) {
    ASSERT_EQ(runquiet(U"⎕SE.⎕FIX ':Class C' ':Field Public Shared k←1' ':Field Public own←''no''' "
                       U"'∇ r←Twice y' ':Access Public Shared' 'r←2×y' '∇' ':EndClass'"),
              0u);
    ASSERT_EQ(runquiet(U"⎕SE.C.k←5 ⋄ ⎕SE.sub←⎕NS '' ⋄ ⎕SE.sub.c←⎕SE.C ⋄ ⎕SE.sub.v←⍳3"), 0u);
    EXPECT_EQ(caughtrun([] { se_keepacross([] {}); }), 0u);
    EXPECT_EQ(runquiet(U"z←1÷(5≡⎕SE.C.k)∧(8≡⎕SE.C.Twice 4)∧(⎕SE.sub.c≡⎕SE.C)∧⎕SE.sub.v≡⍳3"), 0u);
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
    // an instance is set aside and made again from the class's copy, without
    // its constructor, its fields keeping their values
    ASSERT_EQ(runquiet(U"⎕SE.i←⎕NEW ⎕SE.C ⋄ ⎕SE.i.own←'mine' ⋄ ⎕SE.pair←⎕SE.i ⎕SE.i"), 0u);
    EXPECT_EQ(caughtrun([] { se_keepacross([] {}); }), 0u);
    EXPECT_EQ(runquiet(U"z←1÷(5≡⎕SE.i.k)∧('mine'≡⎕SE.i.own)∧(⎕SE.i≡⊃⎕SE.pair)∧⎕SE.C≡⊃⊃⎕CLASS ⎕SE.i"), 0u);
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
}

// The lines of a scripted namespace and class of the session, kept packed,
// go into the save space and come back with them: the namespace's record as
// it is, the class's made again from its lines.
TEST_F(SessionClasses, ScriptSourcesAreKeptAcrossAClear) {
    ASSERT_EQ(runquiet(U"src←':Namespace N' 'v←1' '⍝ Größe 𝔸' ':EndNamespace' ⋄ ⎕SE.src←src ⋄ ⎕SE.⎕FIX src"), 0u);
    ASSERT_EQ(runquiet(U"⎕SE.csrc←':Class C' '∇ r←F' ':Access Public Shared' 'r←''ok''' '∇' ':EndClass' ⋄ ⎕SE.⎕FIX ⎕SE.csrc"),
              0u);
    EXPECT_EQ(caughtrun([] { se_keepacross([] {}); }), 0u);
    EXPECT_EQ(runquiet(U"z←1÷((⎕SRC ⎕SE.N)≡⎕SE.src)∧((⎕SRC ⎕SE.C)≡⎕SE.csrc)∧'ok'≡⎕SE.C.F"), 0u);
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
    EXPECT_EQ(wscheckguarded(), 0);
}

// A cast view in the session namespace comes back as a view of its
// instance's copy: one instance, seen as its class and as the base.
TEST_F(SessionClasses, ACastViewIsKeptAcrossAClear) {
    ASSERT_EQ(runquiet(U"⎕SE.⎕FIX ':Class C' ':Field Public x←5' '∇ r←Who' ':Access Public' 'r←''C''' '∇' ':EndClass'"),
              0u);
    ASSERT_EQ(runquiet(U"⎕SE.⎕FIX ':Class D : C' '∇ r←Who' ':Access Public' 'r←''D''' '∇' ':EndClass'"), 0u);
    ASSERT_EQ(runquiet(U"⎕SE.d←⎕NEW ⎕SE.D ⋄ ⎕SE.I←⎕SE.C ⎕CLASS ⎕SE.d ⋄ ⎕SE.d.x←7"), 0u);
    EXPECT_EQ(caughtrun([] { se_keepacross([] {}); }), 0u);
    EXPECT_EQ(runquiet(U"z←1÷('C'≡⎕SE.I.Who)∧('D'≡⎕SE.d.Who)∧7≡⎕SE.I.x"), 0u);
    EXPECT_EQ(runquiet(U"⎕SE.d.x←8 ⋄ z←1÷(8≡⎕SE.I.x)∧⎕SE.C≡⊃2⊃⎕CLASS ⎕SE.I"), 0u);
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
}

// A session file keeps the session's classes and instances: written from
// the set-aside copy, read back into a session that has lost them.
TEST_F(SessionClasses, ASessionFileBringsBackItsClassesAndInstances) {
    ASSERT_EQ(runquiet(U"⎕SE.⎕FIX ':Class C' ':Field Public v←1' '∇ r←Twice y' ':Access Public Shared' 'r←2×y' '∇' "
                       U"':EndClass'"),
              0u);
    ASSERT_EQ(runquiet(U"⎕SE.i←⎕NEW ⎕SE.C ⋄ ⎕SE.i.v←'kept'"), 0u);
    std::string path = testing::TempDir() + "classes.vse";
    int code = -1;
    EXPECT_EQ(caughtrun([&] { code = se_savefile(path.c_str()); }), 0u);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(runquiet(U"⎕SE.⎕EX 'C' 'i'"), 0u);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    ImageSource src{-1, b.data(), b.size(), false};
    EXPECT_EQ(caughtrun([&] { code = se_loadfile(&src, b.size()); }), 0u);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(runquiet(U"z←1÷('kept'≡⎕SE.i.v)∧(8≡⎕SE.C.Twice 4)∧⎕SE.C≡⊃⊃⎕CLASS ⎕SE.i"), 0u);
    EXPECT_EQ(memspace[COPYSPACE].start, nullptr);
    EXPECT_EQ(memspace[SAVESPACE].start, nullptr);
}

// A function whose code is of an older token format is fixed afresh when it
// comes back into the workspace: code of the current format, its stop kept,
// its names bound in the session namespace.
TEST_F(SessionClasses, AFunctionOfAnOlderFormatIsFixedAfreshWhenItComesBack) {
    ASSERT_EQ(runquiet(U"⎕SE.k←10 ⋄ ⎕SE.⎕FX 'r←g x' 'r←x+k'"), 0u);
    auto code = [] {
        W* t = find_symbol_in(P(sessionns()[NS_TREE]), u"g", 1, ET_WCHAR16, 1);
        return t ? fncode(P(symget(t))) : nullptr;
    };
    ASSERT_NE(code(), nullptr);
    kindword(code()) &= ~CPK_FORMAT;
    lineentry(code(), 1) |= 1u;   // a stop
    EXPECT_EQ(caughtrun([] { se_keepacross([] {}); }), 0u);
    ASSERT_NE(code(), nullptr);
    EXPECT_EQ(kindword(code()) & CPK_FORMAT, CPK_FORMAT);
    EXPECT_EQ(lineentry(code(), 1) & 7u, 1u) << "the stop on line 1";
    lineentry(code(), 1) &= ~7u;
    EXPECT_EQ(runquiet(U"z←1÷15≡⎕SE.g 5"), 0u);
}

}  // namespace
