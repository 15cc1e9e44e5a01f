// A∘⍳ is computed by index-of's own entry, which finds A in the left register
// and the bound record still in the function register (where a search keeps
// what it builds from A for the next call); the record and the arguments are
// released after it, and a left argument is refused before it runs.
#include "argfixture.h"
#include "exec/apply.h"
#include "exec/parse.h"
#include "operators/compose.h"
#include "operators/op.h"

namespace {

constexpr W CODE_COMPOSE = 56, CODE_IOTA = 35;

// What the dyadic handler of ⍳ saw.
W seenleft, seenfn, seenright;

void fakeindexof() {
    seenleft = reg(REG_LEFT).pocket;
    seenfn = fnreg();
    seenright = reg(REG_RIGHT).pocket;
    reg(REG_RESULT).pocket = A(mkint(7));
}

class BoundIndexOf : public ArgFixture {
protected:
    void SetUp() override {
        ArgFixture::SetUp();
        saved = dyadic_handlers[CODE_IOTA];
        dyadic_handlers[CODE_IOTA] = fakeindexof;
        seenleft = seenfn = seenright = 0;
    }
    void TearDown() override {
        dyadic_handlers[CODE_IOTA] = saved;
        ArgFixture::TearDown();
    }
    Handler saved = nullptr;

    // (a∘⍳) w, or l (a∘⍳) w: 0 or the error; the record's count afterwards
    // in *count (the test holds one reference of its own).
    static uint32_t apply(W* a, W* w, W* l, W* count) {
        clearregs();
        W* rec = mkderived(CODE_COMPOSE);
        rec[DR_LEFT] = A(a);
        rec[DR_RIGHT] = CODE_IOTA;
        pcount(rec)++;
        ProtectedLocal keep;
        protpush(&keep, A(rec));
        fnreg() = A(rec);
        setr(w);
        if (l) setl(l);
        uint32_t e = call([] { opcompose(0, CODE_COMPOSE); });
        *count = pcount(P(keep.pocket));
        seenfn = seenfn == keep.pocket ? 1 : 0;
        protdrop(&keep);
        return e;
    }
};

TEST_F(BoundIndexOf, IndexOfRunsOnTheBoundArrayWithTheRecordInPlace) {
    W count;
    W* a = vec(ET_INT8, {1, 2, 3});
    ASSERT_EQ(apply(a, vec(ET_INT8, {2, 3}), nullptr, &count), 0u);
    EXPECT_EQ(seenleft, A(a)) << "A in the left register";
    EXPECT_EQ(seenfn, 1) << "the record in the function register";
    EXPECT_NE(seenright, 0);
    EXPECT_EQ(values(result()), std::vector<double>{7});
    EXPECT_EQ(count, 1) << "the record released after the call";
    EXPECT_EQ(reg(REG_LEFT).pocket, 0);
    EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
    EXPECT_EQ(fnreg(), 0);
}

TEST_F(BoundIndexOf, LeftArgumentIsRefusedBeforeTheSearch) {
    W count;
    EXPECT_EQ(apply(vec(ET_INT8, {1, 2, 3}), vec(ET_INT8, {2}), vec(ET_INT8, {1}), &count), uint32_t(ERR_SYNTAX));
    EXPECT_EQ(msg(), 24);
    EXPECT_EQ(seenright, 0) << "index-of never ran";
}

}  // namespace
