// A member access over an empty array of namespaces: the rest of the chain is
// read once, in the namespace that the array's prototype stands for, and what
// that reading gives becomes the prototype of the empty result.  No array a
// session can make has such a prototype yet (a namespace made by )NS has no
// class to make one from), so the array is built here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/apply.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "runline.h"
#include "sifixture.h"
#include "state/symtab.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"

namespace {

class EmptySpaces : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvarinit();
        wsfresh();
        // e: an empty vector whose prototype is the empty namespace that
        // stands for a value
        ProtectedLocal v;
        protpush(&v, A(getarray(ET_NESTED, 1, 0)));
        static_cast<W*>(pdata(P(v.pocket)))[0] = sharedconst(PC_EMPTYNS);
        W* n = enter(u"e");
        symset(n, v.pocket, NC_VAR);
        v.pocket = 0;
        prothead = v.next;
    }
    void TearDown() override {
        aplstarted = false;
        abort_callback = nullptr;
        execdisplay = hostdisplay;
        WsFixture::TearDown();
    }
};

struct Case {
    const char* name;
    const char32_t* line;
    uint32_t en;               // the error the line gives, 0 for none
    std::vector<double> r;     // otherwise the value of r
};

const Case cases[] = {
    {"ValueInParenthesesIsEmpty", U"r←⍴e.(⍳3)", 0, {0}},
    {"ValueIsThePrototype", U"r←⊃e.(⍳3)", 0, {0, 0, 0}},
    {"ParenthesesInTheMiddle", U"r←⍴⊃e.(#).(2 3⍴⍳6)", 0, {2, 3}},
    {"CharactersGiveBlanks", U"r←' '=⊃e.('ab')", 0, {1, 1}},
    {"FunctionsGiveAnEmptyArrayOfThem", U"r←⍴e.({⍵×2}) 5", 0, {0}},
    {"UndefinedNameInParentheses", U"r←e.(x)", ERR_VALUE, {}},
    {"UndefinedName", U"r←e.x", ERR_VALUE, {}},
    {"AssignmentGivesItsValue", U"r←e.x←5", 0, {5}},
    {"AssignmentAssignsNothing", U"e.x←1 ⋄ r←e.(x)", ERR_VALUE, {}},
};

class EmptySpaceCases : public EmptySpaces, public ::testing::WithParamInterface<Case> {};

TEST_P(EmptySpaceCases, TheChainIsReadOnceInThePrototype) {
    const Case& c = GetParam();
    ASSERT_EQ(runquiet(c.line), c.en);
    if (!c.en) {
        EXPECT_EQ(numbersof(u"r"), c.r);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, EmptySpaceCases, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
