// Weak references: numbers that name namespaces without keeping them alive,
// cleared when the namespace goes by its count or by a collection.
#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/weak_references.h"
#include "wsfixture.h"

namespace {

class WeakRef : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        weakref_init();
    }
    void TearDown() override {
        nsweakdrop_hook = nullptr;
        WsFixture::TearDown();
    }
    // A new unnamed namespace held by the protected local.
    static W* fresh(ProtectedLocal* keep) {
        protpush(keep, A(nsnew()));
        return P(keep->pocket);
    }
};

TEST_F(WeakRef, ANumberAnswersNullOnceItsNamespaceHasGone) {
    ProtectedLocal keep;
    fresh(&keep);
    W n = weakref_new(&keep.pocket);
    EXPECT_GE(n, 1);
    // the heap may have moved: the namespace is read again from its holder
    W* ns = P(keep.pocket);
    EXPECT_EQ(weakref_get(n), ns);
    EXPECT_TRUE(ns[NS_FLAGS] & NSF_WEAK);
    protdrop(&keep);   // the last reference
    EXPECT_EQ(weakref_get(n), nullptr);
    // a namespace made afterwards never takes the old number
    ProtectedLocal again;
    fresh(&again);
    W m = weakref_new(&again.pocket);
    EXPECT_NE(m, n);
    EXPECT_EQ(weakref_get(n), nullptr);
    EXPECT_EQ(weakref_get(m), P(again.pocket));
    protdrop(&again);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WeakRef, ACollectionClearsEntriesOfUnreachableNamespaces) {
    ProtectedLocal keep, gone;
    fresh(&keep);
    fresh(&gone);
    W kept = weakref_new(&keep.pocket), lost = weakref_new(&gone.pocket);
    // the namespace becomes unreachable without its count reaching 0
    gone.pocket = 0;
    compact(-1, -1);
    EXPECT_EQ(weakref_get(kept), P(keep.pocket));
    EXPECT_EQ(weakref_get(lost), nullptr);
    protdrop(&gone);
    protdrop(&keep);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WeakRef, PinningTwiceGivesOneNumber) {
    ProtectedLocal keep;
    fresh(&keep);
    W a = weakref_pin(&keep.pocket), b = weakref_pin(&keep.pocket);
    EXPECT_EQ(a, b);
    EXPECT_NE(weakref_new(&keep.pocket), a) << "an unpinned entry is a new number";
    W empty = 0;
    EXPECT_EQ(weakref_pin(&empty), 0);
    // the reference names the same namespace
    ProtectedLocal r;
    protpush(&r, si_ref(P(keep.pocket)[NS_SELF]));
    EXPECT_EQ(weakref_pin(&r.pocket), a);
    protdrop(&r);
    weakref_sweep();
    EXPECT_EQ(weakref_get(a), nullptr);
    EXPECT_TRUE(P(keep.pocket)[NS_FLAGS] & NSF_WEAK) << "the unpinned entry still names it";
    protdrop(&keep);
}

TEST_F(WeakRef, TheListGrowsAndKeepsItsEntries) {
    constexpr int N = 40;
    ProtectedLocal keep[N];
    W numbers[N];
    for (int i = 0; i < N; i++) {
        fresh(&keep[i]);
        numbers[i] = weakref_new(&keep[i].pocket);
    }
    for (int i = 0; i < N; i++) EXPECT_EQ(weakref_get(numbers[i]), P(keep[i].pocket)) << i;
    for (int i = N - 1; i >= 0; i--) protdrop(&keep[i]);
    for (int i = 0; i < N; i++) EXPECT_EQ(weakref_get(numbers[i]), nullptr) << i;
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(WeakRef, BadNumbersAndValues) {
    ProtectedLocal keep;
    fresh(&keep);
    W n = weakref_new(&keep.pocket);
    W capacity = P(stateentry(SE_WEAKREFS))[4];
    EXPECT_EQ(apl_catch([] { weakref_get(0); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(apl_catch([capacity] { weakref_get(capacity + 1); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(weakref_drop(capacity + 1), nullptr);
    EXPECT_EQ(weakref_drop(n), P(keep.pocket));
    EXPECT_EQ(weakref_get(n), nullptr);
    ProtectedLocal num;
    protpush(&num, A(mkint(5)));
    EXPECT_EQ(apl_catch([&num] { weakref_new(&num.pocket); }), uint32_t(ERR_DOMAIN));
    protdrop(&num);
    protdrop(&keep);
}

}  // namespace
