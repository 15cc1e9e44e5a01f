// Deep copies into another memory space: what is copied once, what is copied
// for every reference, and characters of the older set widened on the way.
#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memo.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/pool.h"
#include "search/hashedarray.h"
#include "sysfns/deepcopy.h"
#include "state/symtab.h"
#include "sysfns/quadavu.h"
#include "sysvarfixture.h"

namespace {

constexpr int COPYSPACE = 5;

// A main workspace with its system variables, and space 5 as a fixed heap to
// copy into, with a root area of its own.
class DeepCopy : public SysVarFixture {
protected:
    void SetUp() override {
        SysVarFixture::SetUp();
        makespace(COPYSPACE, 1 << 16);
        std::fill(memspace[COPYSPACE].rootsave, memspace[COPYSPACE].rootsave + ROOTSAVEWORDS, 0);
    }
    void TearDown() override {
        if (curspace() != MAINSPACE) setspace(MAINSPACE);
        segfree(&memspace[COPYSPACE]);
        std::fill(memspace[COPYSPACE].rootsave, memspace[COPYSPACE].rootsave + ROOTSAVEWORDS, 0);
        SysVarFixture::TearDown();
    }

    // Copy the value v of the main workspace (its reference moves) into the
    // copy space; the copy is held by `copied` there until done() is called.
    ProtectedLocal copied;
    W* intocopyspace(W v) {
        setspace(COPYSPACE);
        protpush(&copied, v);
        EXPECT_EQ(apl_catch([&] { copy_intospace(&copied.pocket); }), 0u);
        return P(copied.pocket);
    }
    void done() {
        protdrop(&copied);
        setspace(MAINSPACE);
    }

    static W* intvec(std::initializer_list<int32_t> v) {
        W* p = getarray(ET_INT32, 1, v.size());
        std::copy(v.begin(), v.end(), static_cast<int32_t*>(pdata(p)));
        return p;
    }
    // A nested vector of n items, each the pocket item (one reference each).
    static W* repeated(W* item, UW n) {
        ProtectedLocal keep;
        protpush(&keep, A(item));
        W* v = getarray(ET_NESTED, 1, n);
        for (UW i = 0; i < n; i++) static_cast<W*>(pdata(v))[i] = si_ref(keep.pocket);
        protdrop(&keep);
        return v;
    }
    static W item(W* v, UW i) { return static_cast<W*>(pdata(v))[i]; }
};

// How often an item shared by n references arrives in the copy.
struct Sharing {
    const char* what;
    bool nested;   // the shared item is a nested array, else a simple one
    UW refs;
    bool once;     // the copy holds one copy of it for all references
};
const Sharing sharing[] = {
    {"a nested array held by three items", true, 3, true},
    {"a nested array held by two items", true, 2, false},
    {"a simple array held by four items", false, 4, true},
    {"a simple array held by three items", false, 3, false},
};

class DeepCopyShared : public DeepCopy, public testing::WithParamInterface<Sharing> {};

TEST_P(DeepCopyShared, ArrivesAsOneCopyOrOnePerReference) {
    const Sharing& c = GetParam();
    W* shared = intvec({1, 2, 3});
    if (c.nested) shared = repeated(shared, 2);
    W source = A(repeated(shared, c.refs));
    ProtectedLocal keep;
    protpush(&keep, si_ref(source));
    W* v = intocopyspace(source);
    ASSERT_EQ(spaceof(v), COPYSPACE);
    ASSERT_EQ(pocketcount(v), c.refs);
    for (UW i = 0; i < c.refs; i++) {
        W* it = P(item(v, i));
        EXPECT_EQ(spaceof(it), COPYSPACE) << i;
        EXPECT_NE(A(it), item(P(keep.pocket), i));
        if (c.nested) {
            EXPECT_EQ(spaceof(P(item(it, 0))), COPYSPACE);
            EXPECT_EQ(pock_intat(P(item(it, 1)), 2, 0), 3);
        } else {
            EXPECT_EQ(pock_intat(it, 2, 0), 3);
        }
    }
    EXPECT_EQ(item(v, 0) == item(v, 1), c.once);
    EXPECT_EQ(item(v, 0) == item(v, c.refs - 1), c.once || c.refs == 1);
    EXPECT_EQ(stateentry(SE_MEMO), 0) << "the memo goes with the copy";
    done();
    // the source is untouched
    for (UW i = 0; i < c.refs; i++) EXPECT_EQ(item(P(keep.pocket), i), item(P(keep.pocket), 0));
    protdrop(&keep);
}

INSTANTIATE_TEST_SUITE_P(Counts, DeepCopyShared, testing::ValuesIn(sharing),
                         [](const testing::TestParamInfo<Sharing>& i) { return casename(i.param.what, i.index); });

TEST_F(DeepCopy, APocketAlreadyInTheTargetSpaceIsKept) {
    setspace(COPYSPACE);
    ProtectedLocal own;
    protpush(&own, A(intvec({7})));
    W* v = getarray(ET_NESTED, 1, 1);
    static_cast<W*>(pdata(v))[0] = si_ref(own.pocket);
    protpush(&copied, A(v));
    W before = copied.pocket;
    EXPECT_EQ(apl_catch([&] { copy_intospace(&copied.pocket); }), 0u);
    EXPECT_EQ(copied.pocket, before);
    EXPECT_EQ(item(P(copied.pocket), 0), own.pocket);
    protdrop(&copied);
    protdrop(&own);
    setspace(MAINSPACE);
}

TEST_F(DeepCopy, OlderCharactersAreWidenedThroughTheSnapshot) {
    W* s = getarray(ET_CHAR8, 1, 3);
    uint8_t* d = static_cast<uint8_t*>(pdata(s));
    d[0] = 65;    // A
    d[1] = 245;   // ←
    d[2] = 3;     // carriage return in the default mapping
    ProtectedLocal keep;
    protpush(&keep, A(s));
    // a mapping that puts U+0085 at position 3
    reg(REG_RIGHT).pocket = A(mapping([](int32_t* c) { c[3] = 0x85; }));
    ASSERT_EQ(apl_catch([] { quadvarassign(SV_QAVU); }), 0u);
    slotrelease(&reg(REG_RIGHT).pocket);
    avustack(AVU_PUSH);
    W* v = intocopyspace(si_ref(keep.pocket));
    ASSERT_EQ(ptype(v), ET_WCHAR16);
    const char16_t* w = static_cast<const char16_t*>(pdata(v));
    EXPECT_EQ(w[0], u'A');
    EXPECT_EQ(w[1], u'←');
    EXPECT_EQ(w[2], char16_t(0x85));
    done();
    avustack(AVU_POPALL);
    protdrop(&keep);
}

TEST_F(DeepCopy, AHashedArrayArrivesWithItsArrayAndWithoutItsKeptTable) {
    ProtectedLocal keep;
    protpush(&keep, A(vref_new(6, VR_HASHED)));
    W* a = intvec({5, 6, 7});
    P(keep.pocket)[VR_VALUE] = A(a);
    W* table = intvec({0, 1, 2});
    P(keep.pocket)[HA_TABLE] = A(table);
    P(keep.pocket)[HA_STRATEGY] = 3;
    W* v = intocopyspace(si_ref(keep.pocket));
    ASSERT_TRUE(ishashed(A(v)));
    EXPECT_EQ(spaceof(v), COPYSPACE);
    W* w = P(v[VR_VALUE]);
    EXPECT_EQ(spaceof(w), COPYSPACE) << "the wrapped array is copied";
    EXPECT_EQ(pock_intat(w, 2, 0), 7);
    EXPECT_EQ(v[HA_TABLE], 0) << "the table is made again where it is searched";
    EXPECT_EQ(v[HA_STRATEGY], 0);
    done();
    EXPECT_TRUE(isref(P(keep.pocket)[HA_TABLE])) << "the source keeps its table";
    EXPECT_EQ(P(keep.pocket)[HA_STRATEGY], 3);
    protdrop(&keep);
}

TEST_F(DeepCopy, OtherDeferredValuesAreRefused) {
    ProtectedLocal keep;
    protpush(&keep, A(vref_new(7, 2)));   // a shared variable's reference (words 4 to 6)
    setspace(COPYSPACE);
    protpush(&copied, si_ref(keep.pocket));
    EXPECT_EQ(apl_catch([&] { copy_intospace(&copied.pocket); }), uint32_t(ERR_NONCE));
    done();
    protdrop(&keep);
}

TEST_F(DeepCopy, SharedConstantsAndSystemNamesBindToTheTargetSpacesOwn) {
    // the source: in the copy space, a system name's entry and a shared constant
    setspace(COPYSPACE);
    ProtectedLocal src;
    protpush(&src, A(getarray(ET_NESTED, 1, 2)));
    // a system variable's node carries its number (⎕IO's is 2), by which it is found
    static_cast<W*>(pdata(P(src.pocket)))[0] = A(sym_newnode(u"⎕IO", 3, PK_SYMBOL | NC_SYS << 12 | 2 << 4));
    W* node = poolintern(POOL_INSERT, intvec({1, 2, 3}));
    pcount(node)++;
    W made = node[5];
    pcount(P(made))--;   // the pool's reference is the one left
    static_cast<W*>(pdata(P(src.pocket)))[1] = A(node);
    W source = src.pocket;
    setspace(MAINSPACE);
    W* io = sym_findtext(u"⎕IO", 3);
    ASSERT_NE(io, nullptr);
    ProtectedLocal copy;
    protpush(&copy, si_ref(source));
    ASSERT_EQ(apl_catch([&] { copy_intospace(&copy.pocket); }), 0u);
    W* v = P(copy.pocket);
    EXPECT_EQ(spaceof(v), MAINSPACE);
    EXPECT_EQ(item(v, 0), A(sym_findtext(u"⎕IO", 3))) << "this space's entry for ⎕IO";
    W* c = P(item(v, 1));
    ASSERT_EQ(spaceof(c), MAINSPACE);
    ASSERT_EQ(spaceof(P(c[5])), MAINSPACE);
    EXPECT_EQ(pock_intat(P(c[5]), 2, 0), 3);
    EXPECT_EQ(poolintern(POOL_LOOKUP, P(c[5])), c) << "the constant is in this space's pool";
    protdrop(&copy);
    setspace(COPYSPACE);
    protdrop(&src);
    setspace(MAINSPACE);
}

}  // namespace
