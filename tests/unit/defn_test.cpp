// ⎕OR of namespaces: the session object, instances and interfaces are
// refused; any other namespace is represented by a self-contained copy.
#include "apltest.h"
#include "exec/apply.h"
#include "exec/defn.h"
#include "memory/memory.h"
#include "serecord.h"
#include "sessionfixture.h"
#include "state/space.h"
#include "state/stack.h"
#include "sysfns/deepcopy.h"

namespace {

constexpr int CODE_OR = 125;

class ObjectRep : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        defn_init();
        // A session record whose item 1 is the session object.
        serecord_make(2);
    }
    void TearDown() override {
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
        si_drop(&stateentry(SE_SESSION));
        SessionFixture::TearDown();
    }
    static uint32_t quador(W ns) {
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = si_ref(isref(P(ns)[NS_SELF]) ? P(ns)[NS_SELF] : ns);
        return apl_catch([] { monadic_handlers[CODE_OR](); });
    }
};

TEST_F(ObjectRep, SessionObjectIsRefused) {
    ASSERT_NE(sessionns(), nullptr);
    EXPECT_EQ(quador(A(sessionns())), ERR_DOMAIN);
    EXPECT_EQ(lasterr.msgno, MSG_USESE);
}

TEST_F(ObjectRep, AnotherNamespaceIsRepresentedByACopyUnderTheCurrentOne) {
    ProtectedLocal keep;
    protpush(&keep, A(nsnew()));
    ASSERT_EQ(quador(keep.pocket), 0u);
    W r = reg(REG_RESULT).pocket;
    ASSERT_TRUE(isref(r));
    ASSERT_EQ(ptag(P(r)), TAG_NSREF);
    W* copy = P(P(r)[3]);
    EXPECT_NE(copy, P(keep.pocket));
    EXPECT_EQ(nsparent(copy), curns());
    EXPECT_EQ(P(copy[NS_SELF]), P(r));
    protdrop(&keep);
}

// Namespaces that cannot be represented, by their flags, with the error and message.
struct Refused {
    const char* what;
    W flags;
    uint32_t en;
    int32_t msg;
};
const Refused refused[] = {
    {"an instance", 0x20000, ERR_NONCE, MSG_USEINSTANCE},
    {"an interface", 0x10000, ERR_NONCE, MSG_USEINTERFACE},
    {"a second root", NSF_ROOT, ERR_DOMAIN, MSG_USEROOT},
};

class RefusedRep : public ObjectRep, public testing::WithParamInterface<Refused> {};

TEST_P(RefusedRep, IsSignalledAndTheNamespaceStaysAsItWas) {
    ProtectedLocal keep, tree;
    protpush(&keep, A(nsnew()));
    P(keep.pocket)[NS_FLAGS] |= GetParam().flags;
    // held where the collector moves it with the namespace's own word
    protpush(&tree, si_ref(P(keep.pocket)[NS_TREE]));
    EXPECT_EQ(quador(keep.pocket), GetParam().en);
    EXPECT_EQ(lasterr.msgno, GetParam().msg);
    EXPECT_EQ(P(keep.pocket)[NS_TREE], tree.pocket);
    EXPECT_EQ(P(P(keep.pocket)[NS_SELF])[3], keep.pocket);
    EXPECT_EQ(reg(REG_RESULT).pocket, 0);
    protdrop(&tree);
    protdrop(&keep);
}

INSTANTIATE_TEST_SUITE_P(Flags, RefusedRep, testing::ValuesIn(refused),
                         [](const testing::TestParamInfo<Refused>& i) { return casename(i.param.what, i.index); });

}  // namespace
