// Bracket indexing of an external property through its client's callback:
// one call per combination of index elements in row-major order, the values
// shaped as the index items, an assignment handing each call its element;
// elided items, empty indices and the errors of a walk that cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "exec/parse.h"
#include "exec/vref.h"
#include "memory/pockutil.h"
#include "runline.h"
#include "sifixture.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "structural/extindex.h"
#include "structural/index.h"
#include "wsfixture.h"

namespace {

// What each call was handed: its picked scalars ("-" for an empty slot).
std::vector<std::string> calls;
// What a call gives: 0 its index scalars as one number (10 x first + second),
// 1 that number and a 0 as a pair, 2 nothing, 3 an APL error, 4 an APL
// error at the third call only.
int answer;

std::string picked(W* slot) {
    W* v = P(*slot);
    std::string s;
    for (UW k = 0; k < pocketcount(v); k++) {
        W item = static_cast<W*>(pdata(v))[k];
        if (k) s += ",";
        s += isref(item) ? std::to_string(pock_intat(P(item), 0, 0)) : "-";
    }
    return s;
}

void element(W* slot, W, int resume, W*) {
    calls.push_back(picked(slot) + (resume ? " resumed" : ""));
    if (answer == 3 || (answer == 4 && calls.size() == 3)) APLERR(ERR_DOMAIN);
    if (answer == 2) return;
    W* v = P(*slot);
    int32_t n = 0;
    for (UW k = 0; k < 2 && k < pocketcount(v); k++) {
        W item = static_cast<W*>(pdata(v))[k];
        n = 10 * n + (isref(item) ? int32_t(pock_intat(P(item), 0, 0)) : 0);
    }
    reg(REG_RESULT).pocket = A(mkint(n));
    if (answer != 1) return;
    // (n 0), the number held while the pair is made
    ProtectedLocal one;
    protpush(&one, std::exchange(reg(REG_RESULT).pocket, 0));
    W* pair = getarray(ET_NESTED, 1, 2);
    static_cast<W*>(pdata(pair))[0] = std::exchange(one.pocket, 0);
    static_cast<W*>(pdata(pair))[1] = 0;
    reg(REG_RESULT).pocket = A(pair);
    protdrop(&one);
    W zero = A(mkint(0));
    static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[1] = zero;
    pocketsimplify(&reg(REG_RESULT).pocket);
}

class ExtIndex : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        runline_init();
        calls.clear();
        answer = 0;
        extindexers.ole = [] { extindex(element, 0, true, 0); };
        extindexers.net = [] { extindex(element, 0, false, 0); };
        property(u"P", VR_OLEPROP);
        property(u"N", VR_NETPROP);
    }
    void TearDown() override {
        extindexers = ExtIndexers{};
        runline_reset();
        WsFixture::TearDown();
    }
    // name holds an external property value of that sub-kind.
    static void property(const std::u16string& name, uint32_t subkind) {
        run(std::u32string(name.begin(), name.end()) + U"←0");
        W r = A(vref_new(4, subkind));
        symset(look(name), r, NC_VAR);
    }
    static void run(const std::u32string& line) { ASSERT_EQ(runquiet(line.c_str()), 0u) << "in a line"; }
    static bool truth(const std::u32string& expr) {
        if (runquiet((U"T←" + expr).c_str())) return false;
        W v = symget(look(u"T"));
        return isref(v) && pkind(P(v)) == PK_SIMPLE && prank(P(v)) == 0 && pock_intat(P(v), 0, 0) == 1;
    }
};

TEST_F(ExtIndex, EveryCombinationInRowMajorOrder) {
    run(U"R←P[1 2;3 4 5]");
    EXPECT_EQ(calls, (std::vector<std::string>{"1,3", "1,4", "1,5", "2,3", "2,4", "2,5"}));
    EXPECT_TRUE(truth(U"R≡2 3⍴13 14 15 23 24 25"));
    EXPECT_TRUE(truth(U"1=≡R")) << "simple scalars give a simple array";
}

TEST_F(ExtIndex, ShapedAsTheItemsJoined) {
    run(U"R←P[2 2⍴1 2 3 4;⊂5]");
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "1,5");
    EXPECT_TRUE(truth(U"R≡2 2⍴15 25 35 45"));
    run(U"R←P[3;4]");
    EXPECT_TRUE(truth(U"R≡34")) << "scalar items give a scalar";
}

TEST_F(ExtIndex, NestedValuesStayNested) {
    answer = 1;
    run(U"R←P[1 2;3]");
    EXPECT_TRUE(truth(U"R≡(13 0)(23 0)"));
    EXPECT_TRUE(truth(U"2=≡R"));
}

TEST_F(ExtIndex, EmptyIndexMakesNoCall) {
    run(U"R←P[⍬;1]");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(truth(U"R≡⍬"));
}

TEST_F(ExtIndex, ElidedItemIsAnEmptySlot) {
    run(U"R←P[;2]");
    EXPECT_EQ(calls, (std::vector<std::string>{"-,2"}));
    EXPECT_TRUE(truth(U"R≡2")) << "an elided item adds no axis";
}

struct ErrorCase {
    const char* name;
    const char32_t* line;
    uint32_t error;
    int answer;
    size_t calls;   // made before the error
};

class ExtIndexError : public ExtIndex, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ExtIndexError, Refused) {
    const ErrorCase& c = GetParam();
    answer = c.answer;
    EXPECT_EQ(runquiet(c.line), c.error);
    EXPECT_EQ(calls.size(), c.calls);
    answer = 0;
    calls.clear();
    run(U"R←P[1;2 3]");
    EXPECT_TRUE(truth(U"R≡12 13")) << "a later walk starts afresh";
}

INSTANTIATE_TEST_SUITE_P(
    , ExtIndexError,
    testing::Values(ErrorCase{"ElidedFirstWhereNotAllowed", U"N[;2]", ERR_NONCE, 0, 0},
                    ErrorCase{"ElidedLaterWhereNotAllowed", U"N[2;]", ERR_NONCE, 0, 0},
                    ErrorCase{"RankOverFifteen", U"P[(8⍴1)⍴1;(8⍴1)⍴2]", ERR_LIMIT, 0, 0},
                    ErrorCase{"CallbackFails", U"P[1 2 3;4]", ERR_DOMAIN, 3, 1},
                    ErrorCase{"CallbackGivesNothing", U"P[1 2;4]", ERR_VALUE, 2, 1}),
    [](const testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

TEST_F(ExtIndex, NoClientIsNonce) {
    extindexers.ole = nullptr;
    EXPECT_EQ(runquiet(U"P[1]"), uint32_t(ERR_NONCE));
    EXPECT_TRUE(calls.empty());
}

// A[I;...] (with assigning, A[I;...]←V) as the executor leaves it for the
// bracket: the context frame (holding V with the assignment pending), the
// further items in index-list frames (last first), the first in the right
// register; the items as the nested vector T, V in V.
void bracketframes(bool assigning) {
    // (the items are read again after every allocation: the heap may move)
    auto item = [](UW k) { return si_ref(static_cast<W*>(pdata(P(symget(look(u"T")))))[k]); };
    if (assigning) reg(REG_RIGHT).pocket = si_ref(symget(look(u"V")));
    execflags[XF_TARGET] = assigning;
    si_pushctx(2);
    execflags[XF_TARGET] = 0;
    for (UW k = pocketcount(P(symget(look(u"T")))); k-- > 1;) {
        W* f = getspace(5);
        pcount(f) = 1;
        kindword(f) = TAG_INDEXLIST;
        f[IL_ITEM] = item(k);
        si_link(f);
    }
    reg(REG_RIGHT).pocket = item(0);
}

uint32_t assign(const std::u32string& value, const std::u32string& index) {
    if (runquiet((U"V←" + value).c_str()) || runquiet((U"T←" + index).c_str())) return ~0u;
    // a refused walk leaves its frames for the cut-back to the mark
    si_pushmark();
    uint32_t e = caughtrun([&] {
        bracketframes(true);
        extindex(element, 0, true, 0);
        EXPECT_EQ(reg(REG_RESULT).pocket, W(0)) << "an assignment gives no array";
        si_popctx();
    });
    si_popmark();
    slotrelease(&reg(REG_RIGHT).pocket);
    return e;
}

// The third call leaves the walk as APL code that a callback runs does (here
// by an error that no cut-back follows): its frame stays at the head, and
// the resumed walk goes on with the combination it was at.
TEST_F(ExtIndex, AResumedWalkGoesOnWithItsCombination) {
    run(U"T←(1 2)(3 4 5)");
    run(U"R←0");
    si_pushmark();
    answer = 4;
    uint32_t e = caughtrun([] {
        bracketframes(false);
        extindex(element, 0, true, 0);
    });
    EXPECT_EQ(e, uint32_t(ERR_DOMAIN));
    ASSERT_TRUE(sitop() && ptag(sitop()) == frametag(FC_MARKER, MK_EXTINDEX));
    EXPECT_EQ(sitop()[XI_DONE], 2);
    answer = 0;
    e = caughtrun([] {
        extindex(nullptr, 0, true, 1);
        symset(look(u"R"), std::exchange(reg(REG_RESULT).pocket, 0), NC_VAR);
        si_popctx();
    });
    EXPECT_EQ(e, 0u);
    si_popmark();
    EXPECT_EQ(calls, (std::vector<std::string>{"1,3", "1,4", "1,5", "1,5 resumed", "2,3", "2,4", "2,5"}));
    EXPECT_TRUE(truth(U"R≡2 3⍴13 14 15 23 24 25"));
}

TEST_F(ExtIndex, AssignmentHandsEachCallItsElement) {
    EXPECT_EQ(assign(U"5", U",⊂1 2"), 0u);
    EXPECT_EQ(calls, (std::vector<std::string>{"1,5", "2,5"}));
    calls.clear();
    EXPECT_EQ(assign(U"2 2⍴6 7 8 9", U"(1 2)(3 4)"), 0u);
    EXPECT_EQ(calls, (std::vector<std::string>{"1,3,6", "1,4,7", "2,3,8", "2,4,9"}));
    calls.clear();
    EXPECT_EQ(assign(U"1 1 2⍴6 7", U"1(3 4)"), 0u) << "axes of length 1 aside";
    EXPECT_EQ(calls, (std::vector<std::string>{"1,3,6", "1,4,7"}));
}

TEST_F(ExtIndex, AssignmentOfTheWrongShapeIsLengthError) {
    EXPECT_EQ(assign(U"6 7 8", U",⊂1 2"), uint32_t(ERR_LENGTH));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(assign(U"2 3⍴6", U"(1 2)(3 4)"), uint32_t(ERR_LENGTH));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
