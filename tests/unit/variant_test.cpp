// Options of the variant operator as a system function reads them: the
// frames on the state indicator, the forms of B, the table lookup and the
// messages of the errors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "valbuild.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "operators/variant.h"
#include "dmxfixture.h"
#include "state/dmx.h"
#include "state/stack.h"

namespace {

const OptionRow testopts[] = {optrow(1, U"Alpha"), optrow(2, U"Beta"), optrow(7, U"IC"), OPTEND};

// What the handler was given: the id and the value (an integer, or -999).
struct Seen {
    int32_t id;
    int64_t value;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> seen;
void record(int32_t id, W* value, void*) { seen.push_back({id, SiFixture::ival(*value)}); }

// Values as the tests write them: an integer scalar, a character scalar, an
// integer matrix.
Val num(int32_t n) { return I({}, {double(n)}); }
Val ch(char32_t c) { return C({}, std::u32string(1, c)); }
Val mat() { return I({2, 2}, {1, 1, 1, 1}); }

class VariantOpts : public DmxFixture {
protected:
    void SetUp() override {
        DmxFixture::SetUp();
        seen.clear();
    }
    // A variant frame of ⎕JSON⍠B on top of the state indicator.
    static void pushvariant(const Val& b) {
        ProtectedLocal rec;
        protpush(&rec, A(mkderived(CODE_VARIANT)));
        W opts = build(b);
        P(rec.pocket)[DR_LEFT] = 224;
        P(rec.pocket)[DR_RIGHT] = opts;
        W* f = si_pushframe(uint32_t(CODE_VARIANT), 1, 1);
        f[5] = rec.pocket;
        rec.pocket = 0;
        protdrop(&rec);
    }
    // variantopts from the top of the state indicator; true when it signalled.
    static bool run(int principal) {
        bool failed = signal([principal] { variantopts(sitop(), testopts, principal, record, nullptr); });
        while (sitop()) si_pop();
        return failed;
    }
};

struct OptsCase {
    const char* what;
    std::vector<Val> frames;   // oldest first: the last is on top
    int principal;
    std::vector<Seen> want;
};

TEST_F(VariantOpts, PairsReachTheHandlerInOrder) {
    const OptsCase cases[] = {
        {"principal option", {num(5)}, 1, {{0, 5}}},
        {"one pair", {nv({cv(U"Beta"), num(3)})}, 0, {{2, 3}}},
        {"a list of pairs", {nv({nv({cv(U"Alpha"), num(1)}), nv({cv(U"IC"), num(0)})})}, 0, {{1, 1}, {7, 0}}},
        {"the same option twice", {nv({nv({cv(U"IC"), num(1)}), nv({cv(U"IC"), num(0)})})}, 0, {{7, 1}, {7, 0}}},
        {"no options", {iv({})}, 0, {}},
        // f⍠A⍠B: the frame of ⍠A, applied last, is on top and read first.
        {"two variant frames", {nv({cv(U"Beta"), num(2)}), nv({cv(U"Alpha"), num(1)})}, 0, {{1, 1}, {2, 2}}},
    };
    for (const OptsCase& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        for (const Val& b : c.frames) pushvariant(b);
        EXPECT_FALSE(run(c.principal));
        EXPECT_EQ(seen, c.want);
    }
    EXPECT_TRUE(sound());
}

TEST_F(VariantOpts, ErrorsAreDomainErrorsWithTheirInsert) {
    const struct {
        const char* what;
        Val b;
        int principal;
        const char16_t* message;
    } cases[] = {
        {"unknown name, as written", nv({cv(U"compact"), num(0)}), 0, u"Invalid use of variant: 'compact': invalid option"},
        {"unknown name in a list", nv({nv({cv(U"IC"), num(1)}), nv({cv(U"ic"), num(1)})}), 0,
         u"Invalid use of variant: 'ic': invalid option"},
        {"a name beyond 16 bits", nv({cv(U"\U0001D400x"), num(0)}), 0,
         u"Invalid use of variant: '\U0001D400x': invalid option"},
        {"a name that is a character scalar", nv({ch(U'B'), num(3)}), 1, u"Invalid use of variant: 'B': invalid option"},
        {"scalar without principal option", num(1), 0, u"Invalid use of variant: no principal option defined for this function"},
        {"a simple character vector", cv(U"IC"), 1, u"Invalid use of variant"},
        {"an item that is no pair", nv({nv({cv(U"IC"), num(1)}), num(5)}), 0, u"Invalid use of variant"},
        {"a matrix", mat(), 1, u"Invalid use of variant"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pushvariant(c.b);
        ASSERT_TRUE(run(c.principal));
        EXPECT_EQ(dmx_current()[DX_EN], W(ERR_DOMAIN));
        EXPECT_EQ(msg(), c.message);
    }
    EXPECT_TRUE(sound());
}

TEST_F(VariantOpts, WalkStepsOverNamespaceFramesAndStopsAtAnyOther) {
    pushvariant(nv({cv(U"Alpha"), num(4)}));
    si_pushframe(69, 0, 0);   // a namespace-bound call between the function and its options
    EXPECT_FALSE(run(0));
    EXPECT_EQ(seen, (std::vector<Seen>{{1, 4}}));
    seen.clear();
    pushvariant(nv({cv(U"Alpha"), num(4)}));
    si_pushframe(85, 0, 0);   // another operator's frame: the options are not this call's
    EXPECT_FALSE(run(0));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(sound());
}

TEST_F(VariantOpts, ValueTablesNameTheValue) {
    W& name = reg(5).pocket;
    name = A(mkstr32(U"Disallow"));
    EXPECT_EQ(variantfind(optedvalues, &name, 1), 2);
    slotrelease(&name);
    name = A(mkstr32(U"Sometimes"));
    EXPECT_TRUE(signal([&name] { variantfind(optedvalues, &name, 1); }));
    EXPECT_EQ(msg(), u"Invalid use of variant: 'Sometimes': invalid value");
    slotrelease(&name);
}

}  // namespace
