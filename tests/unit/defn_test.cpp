// ⎕OR of namespaces: the session object is refused; other namespaces wait
// for the deep copy that represents them.
#include "apltest.h"
#include "exec/apply.h"
#include "exec/defn.h"
#include "memory/memory.h"
#include "sessionfixture.h"
#include "state/space.h"
#include "state/stack.h"

namespace {

constexpr int CODE_OR = 125;

class ObjectRep : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        defn_init();
        // A session record whose item 1 is the session object.
        ProtectedLocal keep;
        protpush(&keep, A(getarray(ET_NESTED, 1, 2)));
        W* se = nsnew();
        static_cast<W*>(pdata(P(keep.pocket)))[1] = A(se);
        si_drop(&stateentry(SE_SESSION));
        stateentry(SE_SESSION) = keep.pocket;
        keep.pocket = 0;
        protdrop(&keep);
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
}

TEST_F(ObjectRep, OtherNamespacesAreNotYetRepresented) {
    ProtectedLocal keep;
    protpush(&keep, A(nsnew()));
    uint32_t en = quador(keep.pocket);
    protdrop(&keep);
    EXPECT_EQ(en, ERR_NONCE);
}

}  // namespace
