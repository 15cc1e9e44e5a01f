// Value references: vref_get leaves ordinary values alone, replaces a
// reference by its value (moving the counts), keeps the references that stay,
// and signals the errors of the sub-kinds; vref_set refuses read-only ones.
#include <gtest/gtest.h>

#include "exec/vref.h"
#include "structfixture.h"

namespace {

class Vref : public StructFixture {
protected:
    void SetUp() override {
        StructFixture::SetUp();
        nostress();
    }
    // A vector (vectors are never shared the way small scalars may be).
    static W* vec(int32_t v) {
        W* p = getarray(ET_INT32, 1, 1);
        static_cast<int32_t*>(pdata(p))[0] = v;
        return p;
    }
    // A reference of sub-kind k in the right register, holding value v (or none).
    static W* ref(uint32_t k, W* v) {
        W* r = vref_new(16, k);   // room for every sub-kind's words
        r[VR_VALUE] = v ? A(v) : 0;
        reg(REG_RIGHT) = {A(r), 0, 0};
        return r;
    }
    static uint32_t get(int mode = 0, int need = 1) {
        return apl_catch([=] { vref_get(&reg(REG_RIGHT).pocket, mode, need); });
    }
    // The fetch leaves v in the slot with count references; then both go.
    static void fetches(W* v, uint32_t count) {
        EXPECT_EQ(get(), 0u);
        EXPECT_EQ(reg(REG_RIGHT).pocket, A(v));
        EXPECT_EQ(pcount(v), count);
        slotrelease(&reg(REG_RIGHT).pocket);
        W w = A(v);
        _relpref(&w);
    }
};

TEST_F(Vref, PlainArrayAndEmptySlotAreLeftAlone) {
    W* a = vec(3);
    reg(REG_RIGHT) = {A(a), 0, 0};
    EXPECT_EQ(get(), 0u);
    EXPECT_EQ(reg(REG_RIGHT).pocket, A(a));
    EXPECT_EQ(pcount(a), 1u);
    slotrelease(&reg(REG_RIGHT).pocket);
    EXPECT_EQ(get(), 0u);
    EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
}

TEST_F(Vref, ReferenceGivesWayToItsValue) {
    W* v = vec(5);
    pcount(v)++;   // the test's own
    ref(28, v);
    fetches(v, 2);   // the slot's and the test's: the reference died with its count
}

// A sub-kind and the error it gives (0 none).
struct Case {
    uint32_t kind;
    uint32_t en;
};

TEST_F(Vref, SubKindsWithoutAValueSignal) {
    Case cases[] = {{28, ERR_VALUE}, {26, ERR_VALUE}, {11, ERR_DOMAIN}, {25, ERR_DOMAIN}, {14, ERR_NONCE}};
    for (const Case& c : cases) {
        ref(c.kind, nullptr);
        EXPECT_EQ(get(), c.en) << "sub-kind " << c.kind;
        slotrelease(&reg(REG_RIGHT).pocket);
    }
}

TEST_F(Vref, ReferencesLeftAsTheyAreKeepTheirCount) {
    for (uint32_t k : {18u, 19u, 14u}) {
        W* r = ref(k, nullptr);
        EXPECT_EQ(get(0, k == 14 ? 0 : 1), 0u) << k;
        EXPECT_EQ(reg(REG_RIGHT).pocket, A(r));
        EXPECT_EQ(pcount(r), 1u);
        slotrelease(&reg(REG_RIGHT).pocket);
    }
}

TEST_F(Vref, ExternalisedVariableBringsItsStoredValueIn) {
    W* r = ref(27, nullptr);
    W* v = vec(9);
    r[6] = A(v);   // not a counted word: the test's reference stands for the stored value
    fetches(v, 2);   // the slot's and the stored value's; the reference's own went with it
}

TEST_F(Vref, ErrorReferenceSignalsItsNumber) {
    W* r = ref(21, nullptr);
    r[4] = ERR_LENGTH;
    EXPECT_EQ(get(), uint32_t(ERR_LENGTH));
}

TEST_F(Vref, ReadOnlyReferencesRefuseAssignment) {
    Case cases[] = {{7, ERR_SYNTAX}, {8, ERR_SYNTAX}, {3, ERR_DOMAIN}, {28, ERR_DOMAIN}, {27, ERR_NONCE}, {18, 0}};
    for (const Case& c : cases) {
        W* r = ref(c.kind, nullptr);
        EXPECT_EQ(apl_catch([r] { vref_set(r, 0); }), c.en) << "sub-kind " << c.kind;
        slotrelease(&reg(REG_RIGHT).pocket);
    }
}

}  // namespace
