// Shape, reshape, ravel and table on arrays of every element type; the axis
// reader and the axis forms that the session cannot type yet; storage reuse
// and the shared constants.
#include <cstring>

#include <gtest/gtest.h>

#include "memory/wsinit.h"
#include "structfixture.h"
#include "structural/dfs.h"
#include "structural/mixed.h"

namespace {

class Shape : public StructFixture {
protected:
    // ⍺⍴⍵ with ⍺ the int32 lengths.
    uint32_t rho(std::initializer_list<int32_t> lengths, W* w) {
        setr(w);
        setl(ivec(lengths));
        uint32_t e = call(reshapefn);
        slotrelease(&reg(REG_LEFT).pocket);
        return e;
    }
};

TEST_F(Shape, ShapeOfAMatrixIsInt32AndOfLargeLengthsFloat) {
    setr(array<int32_t>(ET_INT32, {3, 4}, {1}));
    ASSERT_EQ(call(shape), 0u);
    EXPECT_EQ(ptype(result()), ET_INT32);
    EXPECT_EQ(elem<int32_t>(result(), 0), 3);
    EXPECT_EQ(elem<int32_t>(result(), 1), 4);
    dropresult();
    // A length above 2147483647 (an empty array can have one).
    W* big = getarray(ET_BOOL, 2, 0);
    pshape(big)[0] = 3000000000u;
    pshape(big)[1] = 0;
    setr(big);
    ASSERT_EQ(call(shape), 0u);
    EXPECT_EQ(ptype(result()), ET_FLOAT);
    EXPECT_EQ(elem<double>(result(), 0), 3000000000.0);
}

TEST_F(Shape, ShapesOfScalarsAndShortVectorsAreSharedConstants) {
    for (int len = 0; len <= 3; len++) {
        SCOPED_TRACE(len);
        setr(len == 3 ? mkint(7) : array<int8_t>(ET_INT8, {UW(len)}, {5}));
        ASSERT_EQ(call(shape), 0u);
        W want = len == 3 ? rootarea[RW_ZILDE] : P(P(rootarea[RW_POOL])[3 + PC_VEC0 + len])[5];
        EXPECT_EQ(reg(REG_RESULT).pocket, want);
        dropresult();
        slotrelease(&reg(REG_RIGHT).pocket);
    }
}

// Cycling and truncation keep the element type (narrowed first) for every
// type; a 0 or 1 cycled gives booleans.
TEST_F(Shape, ReshapeCyclesEveryElementType) {
    ASSERT_EQ(rho({7}, array<int16_t>(ET_INT16, {3}, {1000, -2000, 3000})), 0u);
    EXPECT_EQ(ptype(result()), ET_INT16);
    const int16_t want[3] = {1000, -2000, 3000};
    for (int i = 0; i < 7; i++) EXPECT_EQ(elem<int16_t>(result(), i), want[i % 3]);
    dropresult();

    ASSERT_EQ(rho({5}, fvec({1.5, 2.25})), 0u);
    EXPECT_EQ(ptype(result()), ET_FLOAT);
    EXPECT_EQ(elem<double>(result(), 4), 1.5);
    dropresult();

    W* z = getarray(ET_CMPX, 1, 1);
    static_cast<double*>(pdata(z))[0] = 1.0;
    static_cast<double*>(pdata(z))[1] = 2.0;
    ASSERT_EQ(rho({4}, z), 0u);   // 1J2
    EXPECT_EQ(ptype(result()), ET_CMPX);
    EXPECT_EQ(elem<double>(result(), 6), 1.0);
    EXPECT_EQ(elem<double>(result(), 7), 2.0);
    dropresult();

    ASSERT_EQ(rho({5}, array<uint16_t>(ET_WCHAR16, {2}, {0x3B1, 0x3B2})), 0u);
    EXPECT_EQ(ptype(result()), ET_WCHAR16);
    EXPECT_EQ(elem<uint16_t>(result(), 4), 0x3B1);
    dropresult();

    ASSERT_EQ(rho({3}, array<int64_t>(ET_INT64, {2}, {int64_t(1) << 40, -(int64_t(1) << 41)})), 0u);
    EXPECT_EQ(ptype(result()), ET_INT64);
    EXPECT_EQ(elem<int64_t>(result(), 2), int64_t(1) << 40);
    dropresult();

    // Float values that are whole narrow before they are cycled.
    ASSERT_EQ(rho({4}, fvec({1, 0})), 0u);
    EXPECT_EQ(ptype(result()), ET_BOOL);
    EXPECT_TRUE(kindword(result()) & KW_NARROWEST);
    dropresult();

    ASSERT_EQ(rho({100}, mkint(1)), 0u);
    EXPECT_EQ(ptype(result()), ET_BOOL);
    for (int i = 0; i < 100; i++) EXPECT_EQ(bit(result(), i), 1);
    EXPECT_EQ(static_cast<uint8_t*>(pdata(result()))[12], 0xF0);   // pad bits clear
}

// Bit patterns whose length is not a whole number of bytes, across byte and
// word boundaries.
TEST_F(Shape, ReshapeCyclesBitPatternsOfAnyLength) {
    for (int len : {2, 3, 5, 7, 9, 13, 64, 65}) {
        for (int total : {len + 1, 17, 64, 129, 1000}) {
            SCOPED_TRACE(testing::Message() << len << " -> " << total);
            W* b = getarray(ET_BOOL, 1, len);
            std::memset(pdata(b), 0, (pwords(b) - 4) * sizeof(W));
            for (int i = 0; i < len; i++)
                if ((i * 7 + 3) % 5 < 2) static_cast<uint8_t*>(pdata(b))[i / 8] |= uint8_t(0x80 >> (i % 8));
            kindword(b) |= KW_NARROWEST;
            ASSERT_EQ(rho({total}, b), 0u);
            for (int i = 0; i < total; i++) ASSERT_EQ(bit(result(), i), (i % len * 7 + 3) % 5 < 2) << i;
            for (int i = total; i % 8; i++) ASSERT_EQ(bit(result(), i), 0) << "pad " << i;
            dropresult();
        }
    }
}

TEST_F(Shape, ReshapeRefusesBadLengths) {
    EXPECT_EQ(rho({-1}, mkint(0)), ERR_DOMAIN);
    setr(mkint(0));
    setl(fvec({1.5}));
    EXPECT_EQ(call(reshapefn), ERR_DOMAIN);
    clearargregs();
    setr(mkint(0));
    setl(array<int32_t>(ET_INT32, {16}, {1}));
    EXPECT_EQ(call(reshapefn), ERR_LIMIT);
    EXPECT_EQ(lasterr.msgno, MSG_RANKLIMIT);
    clearargregs();
    // An item count that overflows 64 bits.
    EXPECT_EQ(rho({2147483647, 2147483647, 2147483647}, mkint(0)), ERR_LIMIT);
    clearargregs();
    // ... unless a later length is 0.
    EXPECT_EQ(rho({2147483647, 2147483647, 2147483647, 0}, mkint(0)), 0u);
    EXPECT_EQ(pocketcount(result()), 0u);
}

// An unshared argument is reused: shrunk in place, grown over the free block
// behind it, and its header moved up when the rank drops.
TEST_F(Shape, ReshapeReusesAnUnsharedArgument) {
    nostress();
    W* m = array<int32_t>(ET_INT32, {3, 4}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    W* data = static_cast<W*>(pdata(m));
    ASSERT_EQ(rho({5}, m), 0u);
    EXPECT_EQ(pdata(result()), data);   // same data, header moved up one word
    EXPECT_EQ(prank(result()), 1u);
    EXPECT_EQ(elem<int32_t>(result(), 4), 5);
    dropresult();

    // v is carved from the heap's last block, so free room follows it
    W* last = heapstart;
    while (last[pwords(last)]) last += pwords(last);
    roving = last;
    setl(ivec({40}));
    W* v = ivec({1, 2, 3});
    setr(v);
    ASSERT_GT(v[pwords(v)], 64) << "a free block follows";
    ASSERT_EQ(call(reshapefn), 0u);
    EXPECT_EQ(result(), v);
    EXPECT_EQ(ptype(result()), ET_INT8);   // narrowed before it is cycled
    EXPECT_EQ(elem<int8_t>(result(), 39), 1);
    dropresult();

    // A shared argument is copied.
    W* s = ivec({4, 5});
    pcount(s)++;
    ASSERT_EQ(rho({3}, s), 0u);
    EXPECT_NE(result(), s);
    EXPECT_EQ(pcount(s), 1u);
    W keep = A(s);
    _relpref(&keep);
}

TEST_F(Shape, RavelOfAScalarTakesAWordOfTheFreeBlockBehindIt) {
    nostress();
    W* s = getarray(ET_INT16, 0, 1);
    s[3] = 0;
    *static_cast<int16_t*>(pdata(s)) = 300;
    ASSERT_EQ(pwords(s), 4);
    ASSERT_GT(s[4], 0);
    setr(s);
    ASSERT_EQ(call(ravel), 0u);
    EXPECT_EQ(result(), s);
    EXPECT_EQ(prank(s), 1u);
    EXPECT_EQ(pshape(s)[0], 1u);
    EXPECT_EQ(elem<int16_t>(s, 0), 300);
    dropresult();
    wscheck(0);

    setr(P(sharedconst(PC_ONE)));
    ASSERT_EQ(call(ravel), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, P(P(rootarea[RW_POOL])[3 + PC_VEC0 + 1])[5]);
}

// ,[k] with a fraction or an empty axis inserts a unit axis.
TEST_F(Shape, RavelWithAFractionalOrEmptyAxisAddsAUnitAxis) {
    struct Case { double k; bool empty; UW want[2]; };
    const Case cases[] = {{0.5, false, {1, 3}}, {1.5, false, {3, 1}}, {0, true, {3, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        setr(ivec({1, 2, 3}));
        setaxis(c.empty ? P(sharedconst(PC_ZILDE)) : fvec({c.k}));
        ASSERT_EQ(call(ravel), 0u);
        ASSERT_EQ(prank(result()), 2u);
        EXPECT_EQ(pshape(result())[0], c.want[0]);
        EXPECT_EQ(pshape(result())[1], c.want[1]);
        EXPECT_EQ(reg(REG_AXIS).pocket, 0);
        dropresult();
    }
    for (double k : {-0.5, 2.5}) {
        SCOPED_TRACE(k);
        clearregs();
        setr(ivec({1, 2, 3}));
        setaxis(fvec({k}));
        EXPECT_EQ(call(ravel), ERR_INDEX);
        EXPECT_EQ(lasterr.msgno, MSG_INVALIDAXIS);
    }
    clearregs();
    W* r15 = array<int8_t>(ET_INT8, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0});
    setr(r15);
    setaxis(fvec({1.5}));
    EXPECT_EQ(call(ravel), ERR_LIMIT);
    EXPECT_EQ(lasterr.msgno, MSG_RANKLIMIT);
}

TEST_F(Shape, AxisReaderChecksTheAxis) {
    struct Case { const char* what; W* (*axis)(); uint32_t err; };
    const Case cases[] = {
        {"1.5", [] { return fvec({1.5}); }, ERR_DOMAIN},
        {"1 2", [] { return ivec({1, 2}); }, ERR_LENGTH},
        {"⍬", [] { return P(sharedconst(PC_ZILDE)); }, ERR_LENGTH},
        {"1 1⍴1", [] { return array<int32_t>(ET_INT32, {1, 1}, {1}); }, ERR_RANK},
        {"3", [] { return ivec({3}); }, ERR_INDEX},
        {"0", [] { return ivec({0}); }, ERR_INDEX},
        {"'a'", [] { return array<char>(ET_WCHAR8, {1}, {'a'}); }, ERR_DOMAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearregs();
        setr(array<int32_t>(ET_INT32, {2, 3}, {1}));
        setaxis(c.axis());
        EXPECT_EQ(apl_catch([] { axisarg(1); }), c.err);
        EXPECT_EQ(lasterr.msgno, MSG_INVALIDAXIS);
    }
    clearregs();
    setr(array<int32_t>(ET_INT32, {2, 3}, {1}));
    UW k = 9;
    EXPECT_EQ(apl_catch([&k] { k = axisarg(1); }), 0u);
    EXPECT_EQ(k, 1u);
    EXPECT_EQ(apl_catch([&k] { k = axisarg(0); }), 0u);
    EXPECT_EQ(k, 0u);
    setaxis(fvec({2.0 + 1e-15}));
    EXPECT_EQ(apl_catch([&k] { k = axisarg(0); }), 0u);
    EXPECT_EQ(k, 1u);
    EXPECT_EQ(reg(REG_AXIS).pocket, 0);
    // Any axis of a scalar is out of range.
    slotrelease(&reg(REG_RIGHT).pocket);
    setr(mkint(5));
    setaxis(ivec({1}));
    EXPECT_EQ(apl_catch([] { axisarg(1); }), ERR_INDEX);
}

TEST_F(Shape, FirstWithAnAxisIsASyntaxError) {
    setr(mkint(5));
    setaxis(ivec({1}));
    EXPECT_EQ(call(firstprim), ERR_SYNTAX);
}

TEST_F(Shape, TallyOfALongAxisIsFloat) {
    W* big = getarray(ET_BOOL, 2, 0);
    pshape(big)[0] = 2147483648u;
    pshape(big)[1] = 0;
    setr(big);
    ASSERT_EQ(call(tally), 0u);
    EXPECT_EQ(ptype(result()), ET_FLOAT);
    EXPECT_EQ(elem<double>(result(), 0), 2147483648.0);
}

TEST_F(Shape, ScalarFromAnUnsignedCount) {
    W* s = scalaru64(2147483647);
    EXPECT_EQ(ptype(s), ET_INT32);
    W v = A(s);
    _relpref(&v);
    s = scalaru64(2147483648u);
    EXPECT_EQ(ptype(s), ET_FLOAT);
    EXPECT_EQ(elem<double>(s, 0), 2147483648.0);
    EXPECT_TRUE(kindword(s) & KW_NARROWEST);
    v = A(s);
    _relpref(&v);
    s = scalaru64(~UW(0));
    EXPECT_EQ(elem<double>(s, 0), 18446744073709551615.0);
}

}  // namespace
