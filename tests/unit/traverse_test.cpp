// The generic traversal: order of visits, depths, replacement of items, the
// layouts of records, and the path text of the innermost walk.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "memory/memo.h"
#include "memory/traverse.h"
#include "sifixture.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "structfixture.h"

namespace {

struct Visit {
    W pocket;
    W depth;
    bool after;
};
std::vector<Visit>* visits;
std::u16string pathseen;
W pathat;   // the pocket whose visit records travpath

W before(W* slot, W depth, W flags, W) {
    visits->push_back({*slot, depth, false});
    if (*slot == pathat && pathat) pathseen = travpath(1);
    return flags;
}
W after(W* slot, W depth, W, W) {
    visits->push_back({*slot, depth, true});
    return 0;
}

class Traverse : public StructFixture {
protected:
    std::vector<Visit> seen;
    void SetUp() override {
        StructFixture::SetUp();
        nostress();
        visits = &seen;
        pathat = 0;
        pathseen.clear();
    }
    void TearDown() override {
        visits = nullptr;
        StructFixture::TearDown();
    }
    // A nested vector holding the pockets (their references move in).
    static W* nvec(std::initializer_list<W> items) {
        W* p = getarray(ET_NESTED, 1, items.size());
        UW i = 0;
        for (W v : items) static_cast<W*>(pdata(p))[i++] = v;
        return p;
    }
    uint32_t walk(W flags, TravFn fn = before, TravFn fn2 = after) {
        return apl_catch([&] { traverse(fn, fn2, &reg(REG_RESULT).pocket, flags, 0); });
    }
};

TEST_F(Traverse, ASimpleArrayIsOneVisitWithoutAFrame) {
    reg(REG_RESULT).pocket = A(ivec({1, 2}));
    W si = rootarea[RW_SIHEAD];
    ASSERT_EQ(walk(TRAV_NESTED), 0u);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].depth, 0);
    EXPECT_FALSE(seen[0].after);
    EXPECT_TRUE(seen[1].after);
    EXPECT_EQ(rootarea[RW_SIHEAD], si);
}

TEST_F(Traverse, ItemsAreVisitedInOrderAndTheRootLast) {
    reg(REG_RESULT).pocket = A(nvec({A(mkint(500)), A(mkint(600)), A(mkint(700))}));
    W root = reg(REG_RESULT).pocket;
    W* items = static_cast<W*>(pdata(P(root)));
    W a = items[0], b = items[1], c = items[2];
    W si = rootarea[RW_SIHEAD];
    ASSERT_EQ(walk(TRAV_NESTED), 0u);
    const Visit want[] = {{root, 0, false}, {a, 1, false}, {a, 1, true}, {b, 1, false},
                          {b, 1, true},     {c, 1, false}, {c, 1, true}, {root, 0, true}};
    ASSERT_EQ(seen.size(), 8u);
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].pocket, want[i].pocket);
        EXPECT_EQ(seen[i].depth, want[i].depth);
        EXPECT_EQ(seen[i].after, want[i].after);
    }
    EXPECT_EQ(rootarea[RW_SIHEAD], si);
    EXPECT_EQ(reg(REG_RESULT).pocket, root);
}

TEST_F(Traverse, AnEmptyNestedArrayVisitsItsPrototypeOnce) {
    W* e = getarray(ET_NESTED, 1, 0);
    e[4] = A(ivec({0, 0}));
    reg(REG_RESULT).pocket = A(e);
    ASSERT_EQ(walk(TRAV_NESTED, before, nullptr), 0u);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].pocket, e[4]);
    EXPECT_EQ(seen[1].depth, 1);
}

W renew(W* slot, W, W flags, W) {
    W* p = P(*slot);
    if (pkind(p) == PK_SIMPLE) {
        W* q = getarray(ET_INT32, 0, 1);
        q[3] = 0;
        *static_cast<int32_t*>(pdata(q)) = *static_cast<int16_t*>(pdata(P(*slot))) + 1;
        _relpref(slot);
        *slot = A(q);
    }
    return flags;
}

TEST_F(Traverse, ReplacedItemsAreWrittenBackAndTheOldOnesReleased) {
    W* a = mkint(1000);
    W* b = mkint(2000);
    reg(REG_RESULT).pocket = A(nvec({A(a), A(b)}));
    pcount(a)++;   // held here too, to see the reference go
    ASSERT_EQ(walk(TRAV_NESTED, renew, nullptr), 0u);
    W* items = static_cast<W*>(pdata(result()));
    EXPECT_EQ(pcount(P(items[0])), 1u);
    EXPECT_EQ(*static_cast<int32_t*>(pdata(P(items[0]))), 1001);
    EXPECT_EQ(*static_cast<int32_t*>(pdata(P(items[1]))), 2001);
    EXPECT_EQ(pcount(a), 1u);
    W keep = A(a);
    _relpref(&keep);
    wscheck(0);
}

TEST_F(Traverse, APocketKindWithoutALayoutIsANonceError) {
    reg(REG_RESULT).pocket = A(ivec({1}));
    EXPECT_EQ(walk(TRAV_NESTED | (1 << PK_SIMPLE)), ERR_NONCE);
    EXPECT_EQ(lasterr.line, 1072);
}

// Derived functions: operands in order, reversed when the operator is 'E'; a
// code in an operand word is not visited.
TEST_F(Traverse, DerivedFunctionOperandsInLayoutOrder) {
    for (W op : {W('E'), W('.')}) {
        SCOPED_TRACE(op);
        seen.clear();
        reg(REG_RESULT).pocket = A(record(PK_DERIVED, 6));
        result()[3] = A(mkint(300));
        result()[5] = A(mkint(400));
        W* d = result();
        d[4] = op;
        W left = d[3], right = d[5];
        ASSERT_EQ(walk(1 << PK_DERIVED, before, nullptr), 0u);
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[1].pocket, op == 'E' ? right : left);
        EXPECT_EQ(seen[2].pocket, op == 'E' ? left : right);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(Traverse, PathOfTheInnermostItem) {
    W* inner = nvec({A(mkint(0)), A(mkint(0)), A(mkint(500))});
    reg(REG_RESULT).pocket = A(inner);
    W* outer = nvec({A(mkint(0)), reg(REG_RESULT).pocket});
    reg(REG_RESULT).pocket = A(outer);
    pathat = static_cast<W*>(pdata(P(static_cast<W*>(pdata(outer))[1])))[2];
    ASSERT_EQ(walk(TRAV_NESTED), 0u);
    EXPECT_EQ(pathseen, u"[⊂2 3]");
}

TEST_F(Traverse, ALongPathKeepsItsInnerPartBehindDots) {
    // 130 levels, each item 100 of a vector of 100: about 4 units a level.
    reg(REG_RESULT).pocket = A(mkint(555));
    for (int level = 0; level < 130; level++) {
        W* v = getarray(ET_NESTED, 1, 100);
        for (int i = 0; i < 99; i++) static_cast<W*>(pdata(v))[i] = A(mkint(0));
        static_cast<W*>(pdata(v))[99] = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = A(v);
    }
    W p = reg(REG_RESULT).pocket;
    for (int level = 0; level < 130; level++) p = static_cast<W*>(pdata(P(p)))[99];
    pathat = p;
    ASSERT_EQ(walk(TRAV_NESTED, before, nullptr), 0u);
    ASSERT_GE(pathseen.size(), 4u);
    EXPECT_EQ(pathseen.substr(0, 4), u"....");
    EXPECT_EQ(pathseen.substr(pathseen.size() - 8), u"100 100]");
}

// Names of a walked namespace: values from the smallest name up, the path
// names the variable, and the tree is whole again afterwards.
TEST_F(Traverse, NamespaceNamesAreWalkedAndNamedInThePath) {
    W* ns = nsnew();
    reg(REG_RESULT).pocket = A(ns);   // the caller's count
    nspush();
    nssetcur(ns);
    for (const char16_t* name : {u"zeta", u"foo", u"alpha"}) {
        ProtectedLocal val;
        protpush(&val, A(getarray(ET_NESTED, 1, 2)));
        static_cast<W*>(pdata(P(val.pocket)))[0] = A(mkint(300));
        static_cast<W*>(pdata(P(val.pocket)))[1] = A(mkint(400));
        W* n = enter(name);
        symset(n, val.pocket, NC_VAR);
        val.pocket = 0;
        protdrop(&val);
    }
    pathat = static_cast<W*>(pdata(P(look(u"foo")[SYM_VALUE])))[1];
    W alpha = look(u"alpha")[SYM_VALUE], zeta = look(u"zeta")[SYM_VALUE];
    nspop();
    W flags = (1 << PK_FRAME) | TRAV_NESTED;   // symbol nodes: the namespace's layout adds them
    ASSERT_EQ(walk(flags, before, nullptr), 0u);
    EXPECT_EQ(pathseen, u".foo[2]");
    int ia = -1, iz = -1;
    for (int i = 0; i < int(seen.size()); i++) {
        if (seen[i].pocket == alpha) ia = i;
        if (seen[i].pocket == zeta) iz = i;
    }
    EXPECT_GE(ia, 0);
    EXPECT_LT(ia, iz);
    nspush();
    nssetcur(P(reg(REG_RESULT).pocket));
    EXPECT_NE(look(u"foo"), nullptr);
    EXPECT_NE(look(u"zeta"), nullptr);
    nspop();
    EXPECT_EQ(wscheckguarded(), 0);
}

W* copyowner;   // the pocket memoconvert's conversion hands out
void tocopyowner(W* slot) {
    slotrelease(slot);
    *slot = A(copyowner);
    pcount(copyowner)++;
}

// A namespace whose tree a copy gave to a reference without a namespace, that
// reference being what the memo converted some pocket to: the walk keeps the
// namespace's own reference, and the memo entry follows it.
TEST_F(Traverse, AnOwnerTheMemoConvertedToHandsItsEntryToTheSelfReference) {
    W* ns = nsnew();
    reg(REG_RESULT).pocket = A(ns);
    W self = ns[NS_SELF];
    W* q = getspace(5);
    pcount(q) = 0;
    kindword(q) = TAG_NSREF;
    q[3] = q[4] = 0;
    W* header = P(ns[NS_TREE]);
    header[SYM_OWNER] = A(q);
    pcount(q)++;
    pcount(P(self))--;
    copyowner = q;
    reg(REG_LEFT).pocket = A(getarray(ET_INT32, 1, 0));
    W src = reg(REG_LEFT).pocket;
    pcount(P(src))++;
    EXPECT_EQ(memoconvert(tocopyowner, &reg(REG_LEFT).pocket), -1);
    slotrelease(&reg(REG_LEFT).pocket);
    ASSERT_EQ(pcount(q), 2u) << "the tree and the memo";
    ASSERT_EQ(walk((1 << PK_FRAME) | TRAV_NESTED, nullptr, nullptr), 0u);
    ns = P(reg(REG_RESULT).pocket);
    EXPECT_EQ(ns[NS_SELF], self);
    EXPECT_EQ(P(ns[NS_TREE])[SYM_OWNER], self);
    EXPECT_EQ(memofindorig(src)[ME_CONVERTED], self);
    EXPECT_TRUE(memoisconv(self));
    EXPECT_EQ(pcount(P(self)), 3u) << "the namespace, the tree and the memo";
    memoclear();
    _relpref(&src);
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace
