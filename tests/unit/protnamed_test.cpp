// Protected locals that hold the function a name denotes.
#include "sifixture.h"

namespace {

class ProtNamedFn : public SiFixture {
protected:
    // Name s a derived function whose left operand is the int16 scalar 1000; with
    // op non-zero the operator word holds that immediate code.
    static void setderived(const std::u16string& s, W op) {
        ProtectedLocal t;
        protpush(&t, A(mkint(1000)));
        W* d = getspace(6);   // may move the operand: it is read from the record afterwards
        pcount(d) = 1;
        kindword(d) = PK_DERIVED;
        d[3] = t.pocket;
        d[4] = op;
        d[5] = 0;
        t.pocket = A(d);
        W* n = enter(s);
        symset(n, t.pocket, NC_FN);
        t.pocket = 0;
        prothead = t.next;
    }
    static W fnof(const std::u16string& s) { return symget(look(s)); }
};

TEST_F(ProtNamedFn, DerivedWithoutOperatorHoldsItsLeftOperand) {
    setderived(u"f", 0);
    UW before = pcount(P(P(fnof(u"f"))[3]));
    ProtectedLocal r;
    protnamedfn(&r, u"f");
    ASSERT_EQ(r.pocket, P(fnof(u"f"))[3]);
    EXPECT_EQ(pcount(P(r.pocket)), before + 1);
    EXPECT_EQ(*static_cast<int16_t*>(pdata(P(r.pocket))), 1000);
    EXPECT_EQ(prothead, &r);
    protdrop(&r);
    EXPECT_EQ(pcount(P(P(fnof(u"f"))[3])), before);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(ProtNamedFn, DerivedWithAnOperatorIsHeldItself) {
    setderived(u"g", 5);
    UW before = pcount(P(fnof(u"g")));
    ProtectedLocal r;
    protnamedfn(&r, u"g");
    EXPECT_EQ(r.pocket, fnof(u"g"));
    EXPECT_EQ(pcount(P(r.pocket)), before + 1);
    protdrop(&r);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(ProtNamedFn, VariablesAndUnknownNamesHoldNothing) {
    setvar(u"v", 3);
    for (const char16_t* name : {u"v", u"nosuchname"}) {
        ProtectedLocal r;
        protnamedfn(&r, name);
        EXPECT_EQ(r.pocket, 0) << static_cast<int>(name[0]);
        EXPECT_EQ(prothead, &r);
        protdrop(&r);
    }
}

}  // namespace
