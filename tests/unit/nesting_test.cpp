// Enclose, first, prototypes and fill items, class placeholders, selection
// references and the resolving walk over nested values.
#include <cstring>

#include <gtest/gtest.h>

#include "classes/placeholder.h"
#include "memory/wsinit.h"
#include "state/space.h"
#include "structfixture.h"
#include "structural/dfs.h"
#include "structural/mixed.h"
#include "structural/selassi.h"

namespace {

class Nesting : public StructFixture {
protected:
    void SetUp() override {
        StructFixture::SetUp();
        nostress();
    }
    // A nested vector of the pockets (their references move in); made first
    // and filled in its register, since making the items may move it.
    static void nestedright(UW n) {
        W* p = getarray(ET_NESTED, 1, n);
        setr(p);
    }
    static void putitem(UW i, W* item) { static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[i] = A(item); }
    static W item(W* p, UW i) { return static_cast<W*>(pdata(p))[i]; }
};

TEST_F(Nesting, EnclosingTheEmptyVectorsGivesSharedConstants) {
    for (int which : {PC_ZILDE, PC_EMPTYSTR}) {
        SCOPED_TRACE(which);
        setr(P(sharedconst(which)));
        ASSERT_EQ(call(enclose), 0u);
        EXPECT_EQ(reg(REG_RESULT).pocket, P(P(rootarea[RW_POOL])[3 + (which == PC_ZILDE ? PC_ENCZILDE : PC_ENCEMPTYSTR)])[5]);
        dropresult();
    }
    setr(mkint(5));
    W five = reg(REG_RIGHT).pocket;
    ASSERT_EQ(call(enclose), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, five);
}

// The prototype of a nested array keeps the structure of its first item with
// zeros and blanks, shared with nothing.
TEST_F(Nesting, PrototypeOfMixedItems) {
    nestedright(2);
    putitem(0, getarray(ET_NESTED, 1, 3));
    putitem(1, mkint(9));
    // The first item: 100 '' (1.5 2.5), each made before the item is looked up.
    auto inner = [](UW i, W* v) { static_cast<W*>(pdata(P(item(P(reg(REG_RIGHT).pocket), 0))))[i] = A(v); };
    inner(0, mkint(100));
    inner(1, array<char>(ET_WCHAR8, {0}, {' '}));
    inner(2, fvec({1.5, 2.5}));
    W firstitem = item(P(reg(REG_RIGHT).pocket), 0);
    UW before = pcount(P(firstitem));
    uint8_t made = 9;
    ASSERT_EQ(apl_catch([&made] { made = arrproto(); }), 0u);
    EXPECT_EQ(made, 0);
    W* p = result();
    EXPECT_NE(A(p), firstitem);   // a private copy
    EXPECT_EQ(pcount(P(firstitem)), before);
    ASSERT_EQ(ptype(p), ET_NESTED);
    EXPECT_EQ(item(p, 0), rootarea[RW_ZERO]);
    EXPECT_EQ(item(p, 1), rootarea[RW_EMPTYSTR]);
    W* z = P(item(p, 2));
    EXPECT_EQ(ptype(z), ET_BOOL);
    EXPECT_EQ(pshape(z)[0], 2u);
    EXPECT_EQ(static_cast<uint8_t*>(pdata(z))[0], 0);
    // The original is untouched.
    EXPECT_EQ(*static_cast<double*>(pdata(P(static_cast<W*>(pdata(P(firstitem)))[2]))), 1.5);
}

// A function in a prototype stays as it is: its operands are not rewritten,
// since the record is shared with whatever else holds it.
TEST_F(Nesting, FunctionsInAPrototypeStayUnchanged) {
    nestedright(1);
    putitem(0, record(PK_DERIVED, 6));
    W fn = item(P(reg(REG_RIGHT).pocket), 0);
    P(fn)[3] = A(ivec({7, 8}));
    P(fn)[4] = '.';
    ASSERT_EQ(apl_catch([] { arrproto(); }), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, fn);
    EXPECT_EQ(elem<int32_t>(P(P(fn)[3]), 0), 7);
}

TEST_F(Nesting, PrototypeOfCharactersIsBlanksOfOneByte) {
    setr(array<uint32_t>(ET_WCHAR32, {2, 2}, {0x1F600}));
    ASSERT_EQ(apl_catch([] { arrproto(); }), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, P(P(rootarea[RW_POOL])[3 + PC_BLANK])[5]);
    dropresult();
    slotrelease(&reg(REG_RIGHT).pocket);
    nestedright(1);
    putitem(0, array<uint16_t>(ET_WCHAR16, {3}, {0x3B1}));
    ASSERT_EQ(apl_catch([] { arrproto(); }), 0u);
    EXPECT_EQ(ptype(result()), ET_WCHAR8);
    EXPECT_EQ(std::memcmp(pdata(result()), "   ", 3), 0);
}

// A namespace in a prototype becomes a class placeholder; filling with it
// gives the shared empty namespace for one classified as a variable, and is
// refused for an instance (not made yet) and by callers that pass mode 0.
TEST_F(Nesting, NamespacesInAFillBecomePlaceholders) {
    nestedright(1);
    W* ns = nsnew();
    putitem(0, ns);   // the caller's count moves in
    uint8_t made = 0;
    ASSERT_EQ(apl_catch([&made] { made = protofill(); }), 0u);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(isplaceholder(item(result(), 0)) || isplaceholder(reg(REG_RESULT).pocket));
    EXPECT_EQ(apl_catch([] { firstfill(1, 0); }), ERR_NONCE);
    // made real, a plain namespace's placeholder is a namespace (a copy of it)
    ASSERT_EQ(apl_catch([] { firstfill(1, 2); }), 0u);
    W fill = pkind(result()) == PK_NESTED ? item(result(), 0) : reg(REG_RESULT).pocket;
    EXPECT_TRUE(isnsref(fill));
    EXPECT_FALSE(isplaceholder(fill));
    dropresult();
    EXPECT_EQ(apl_catch([] { firstfill(0, 0); }), 0u);

    // a class's placeholder names no class of an instance: it cannot be made
    clearregs();
    nestedright(1);
    W* cls = nsnew();
    cls[NS_FLAGS] |= NSF_CLASS;
    putitem(0, cls);
    ASSERT_EQ(apl_catch([] { protofill(); }), 0u);
    EXPECT_EQ(apl_catch([] { firstfill(1, 2); }), ERR_NONCE);
    dropresult();

    clearregs();
    nestedright(1);
    putitem(0, P(sharedconst(PC_EMPTYNS)));
    ASSERT_EQ(apl_catch([] { arrproto(); }), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, P(P(rootarea[RW_POOL])[3 + PC_EMPTYNS])[5]);
}

TEST_F(Nesting, ReshapeFromAnEmptyArrayWithANamespacePrototype) {
    // 2⍴0⍴⊂ns: the fill holds a placeholder, made real by the primitive.
    setr(getarray(ET_NESTED, 1, 0));
    static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[0] = sharedconst(PC_EMPTYNS);
    setl(ivec({2}));
    ASSERT_EQ(call(reshapefn), 0u);
    ASSERT_EQ(pocketcount(result()), 2u);
    EXPECT_EQ(item(result(), 0), P(P(rootarea[RW_POOL])[3 + PC_EMPTYNS])[5]);
}

TEST_F(Nesting, FirstOfAnEmptyNestedArrayIsItsPrototype) {
    setr(getarray(ET_NESTED, 1, 0));
    static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[0] = A(ivec({1, 2, 3}));
    ASSERT_EQ(call(firstprim), 0u);
    EXPECT_EQ(pshape(result())[0], 3u);
}

// A selection reference to a 3×4 array gets the positions 1 … 12 as int64;
// reshape works on them and hands the reference on.
TEST_F(Nesting, SelectionReferencePositions) {
    W* ref = record(PK_FOURREF, SELREFWORDS);
    setr(ref);
    W* m = array<int32_t>(ET_INT32, {3, 4}, {7});
    P(reg(REG_RIGHT).pocket)[SR_VALUE] = A(m);
    ASSERT_EQ(apl_catch([] { selassipositions(); }), 0u);
    W* pos = P(P(reg(REG_RIGHT).pocket)[SR_POSITIONS]);
    EXPECT_EQ(ptype(pos), ET_INT64);
    EXPECT_EQ(prank(pos), 2u);
    for (int i = 0; i < 12; i++) EXPECT_EQ(elem<int64_t>(pos, i), i + 1);

    setl(ivec({2}));
    W refv = reg(REG_RIGHT).pocket;
    ASSERT_EQ(call(reshapefn), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, refv);
    W* sel = P(result()[SR_POSITIONS]);
    EXPECT_EQ(pshape(sel)[0], 2u);
    EXPECT_EQ(pocketcount(sel), 2u);
    EXPECT_EQ(elem<int64_t>(sel, 1), 2);
    wscheck(0);
}

TEST_F(Nesting, ShapeOfASelectionReferenceIsASyntaxError) {
    setr(record(PK_FOURREF, SELREFWORDS));
    EXPECT_EQ(call(shape), ERR_SYNTAX);
}

TEST_F(Nesting, PicksGrowThePathAndNarrowTheValue) {
    ProtectedLocal ref;
    protpush(&ref, A(record(PK_FOURREF, SELREFWORDS)));
    W* v = getarray(ET_NESTED, 1, 2);
    P(ref.pocket)[SR_VALUE] = A(v);
    static_cast<W*>(pdata(P(P(ref.pocket)[SR_VALUE])))[0] = A(ivec({5, 6}));
    static_cast<W*>(pdata(P(P(ref.pocket)[SR_VALUE])))[1] = A(mkint(1));
    ASSERT_EQ(apl_catch([&ref] { selassipick(&ref.pocket, 1, 0); }), 0u);
    ASSERT_EQ(apl_catch([&ref] { selassipick(&ref.pocket, 2, 0); }), 0u);
    W* path = P(P(ref.pocket)[SR_PATH]);
    EXPECT_EQ(ptype(path), ET_INT64);
    EXPECT_TRUE(kindword(path) & KW_KEEPTYPE);
    ASSERT_EQ(pocketcount(path), 2u);
    EXPECT_EQ(elem<int64_t>(path, 0), 1);
    EXPECT_EQ(elem<int64_t>(path, 1), 2);
    W* now = P(P(ref.pocket)[SR_VALUE]);
    EXPECT_EQ(prank(now), 0u);   // item 2 of 5 6
    EXPECT_EQ(apl_catch([&ref] { selassipick(&ref.pocket, 0, 0); }), ERR_INDEX);
    protdrop(&ref);
    wscheck(0);
}

TEST_F(Nesting, ResolvingLeavesOrdinaryValuesAlone) {
    ProtectedLocal v;
    protpush(&v, A(ivec({1, 2})));
    W r = 0;
    ASSERT_EQ(apl_catch([&] { r = resolvenested(resolveitem, &v.pocket, 0, 0, 0); }), 0u);
    EXPECT_EQ(r, 15);
    slotrelease(&v.pocket);
    v.pocket = A(getarray(ET_NESTED, 1, 2));
    static_cast<W*>(pdata(P(v.pocket)))[0] = A(ivec({1, 2}));
    static_cast<W*>(pdata(P(v.pocket)))[1] = A(ivec({3}));
    W before = v.pocket;
    W si = rootarea[RW_SIHEAD];
    ASSERT_EQ(apl_catch([&] { r = resolvenested(resolveitem, &v.pocket, 0, 0, 0); }), 0u);
    EXPECT_EQ(v.pocket, before);
    EXPECT_EQ(r, before);
    EXPECT_EQ(rootarea[RW_SIHEAD], si);
    protdrop(&v);
    wscheck(0);
}

}  // namespace
