// The index generator, interval index on integer vectors and the counting
// step of interval index (I-beam 5200): result types, ⎕IO, errors.
#include <cstring>
#include <vector>

#include "argfixture.h"
#include "guardpage.h"
#include "kernels/firsthit.h"
#include "structural/iota.h"

namespace {

using V = std::vector<double>;

class Iota : public ArgFixture {
protected:
    void TearDown() override {
        iotamode = 1;
        ArgFixture::TearDown();
    }
    uint32_t iotaof(W* p) {
        setr(p);
        return call(iota);
    }
};

TEST_F(Iota, TypeFollowsTheLargestValue) {
    struct { int io; double n; uint32_t type; } cases[] = {
        {1, 5, ET_INT8}, {1, 127, ET_INT8}, {1, 128, ET_INT16}, {0, 128, ET_INT8}, {0, 129, ET_INT16},
        {1, 32768, ET_INT32}, {0, 32768, ET_INT16},
    };
    for (auto& c : cases) {
        setio(c.io);
        ASSERT_EQ(iotaof(scalar(ET_INT32, c.n)), 0u) << c.n;
        EXPECT_EQ(rtype(), c.type) << c.n << " io " << c.io;
        EXPECT_EQ(pocketcount(result()), UW(c.n));
        EXPECT_EQ(at(result(), 0), c.io);
        EXPECT_EQ(at(result(), UW(c.n) - 1), c.n - 1 + c.io);
    }
}

TEST_F(Iota, OneItemVectorAndZero) {
    ASSERT_EQ(iotaof(vec(ET_INT8, {4})), 0u);
    EXPECT_EQ(values(result()), (V{1, 2, 3, 4}));
    ASSERT_EQ(iotaof(scalar(ET_FLOAT, 3.0000000000000004)), 0u) << "a near-integer";
    EXPECT_EQ(values(result()), (V{1, 2, 3}));
    ASSERT_EQ(iotaof(scalar(ET_INT8, 0)), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, rootarea[RW_ZILDE]) << "the shared empty vector";
}

TEST_F(Iota, VectorOfLengthsGivesIndexVectors) {
    ASSERT_EQ(iotaof(vec(ET_INT8, {2, 3})), 0u);
    W* z = result();
    ASSERT_EQ(ptype(z), uint32_t(ET_NESTED));
    EXPECT_EQ(shape(z), (std::vector<UW>{2, 3}));
    W* items = static_cast<W*>(pdata(z));
    for (UW i = 0; i < 6; i++) {
        W* v = P(items[i]);
        EXPECT_EQ(ptype(v), uint32_t(ET_INT32));
        EXPECT_EQ(values(v), (V{double(i / 3 + 1), double(i % 3 + 1)})) << i;
        EXPECT_EQ(pcount(v), 1u) << "every item its own pocket";
    }
}

TEST_F(Iota, EmptyResultHasAZeroIndexPrototype) {
    ASSERT_EQ(iotaof(vec(ET_INT8, {0, 3, 2})), 0u);
    W* z = result();
    EXPECT_EQ(shape(z), (std::vector<UW>{0, 3, 2}));
    W* proto = P(static_cast<W*>(pdata(z))[0]);
    EXPECT_EQ(ptype(proto), uint32_t(ET_INT32));
    EXPECT_EQ(values(proto), (V{0, 0, 0}));
}

TEST_F(Iota, Errors) {
    W* m = getarray(ET_INT8, 2, 4);
    pshape(m)[0] = pshape(m)[1] = 2;
    std::memset(pdata(m), 1, 4);
    struct { W* arg; uint32_t en; int32_t msg; } cases[] = {
        {scalar(ET_INT8, -1), ERR_DOMAIN, 0},
        {scalar(ET_FLOAT, 2.5), ERR_DOMAIN, 0},
        {m, ERR_RANK, 0},
        {vec(ET_INT8, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), ERR_LIMIT, 46},
    };
    for (auto& c : cases) {
        clearregs();
        EXPECT_EQ(iotaof(c.arg), c.en);
        EXPECT_EQ(msg(), c.msg);
    }
}

TEST_F(Iota, EmptyVectorByMode) {
    setio(0);
    iotamode = 0;
    ASSERT_EQ(iotaof(vec(ET_INT8, {})), 0u);
    EXPECT_EQ(values(result()), (V{0})) << "⎕IO";
    iotamode = 1;
    ASSERT_EQ(iotaof(vec(ET_INT8, {})), 0u);
    W* z = result();
    ASSERT_EQ(ptype(z), uint32_t(ET_NESTED));
    EXPECT_EQ(prank(z), 0u);
    EXPECT_EQ(static_cast<W*>(pdata(z))[0], rootarea[RW_ZILDE]);
    iotamode = 2;
    EXPECT_EQ(iotaof(vec(ET_INT8, {})), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(msg(), 50) << "Right argument must be non-empty";
}

TEST_F(Iota, ModeFromTheSetting) {
    struct { const char* text; int mode; } cases[] = {{"0", 0}, {"2", 2}, {"3", 1}, {"x", 1}, {"1", 1}, {"22", 1}};
    for (auto& c : cases) {
        setenv("QUOREL_5977", c.text, 1);
        iota_init();
        EXPECT_EQ(iotamode, c.mode) << c.text;
    }
    unsetenv("QUOREL_5977");
    iota_init();
    EXPECT_EQ(iotamode, 1);
}

// ---- I-beam 5200 ----------------------------------------------------------------------

class Count5200 : public ArgFixture {
protected:
    static uint32_t run(W* a, W* g) { return dyadic(ibeam5200, a, g); }
};

// 10 20 30 ⍸ 4 1 2 5 3 by grade: the cells of ⍺ are 1 2 3, ⍵'s items 4 5.
TEST_F(Count5200, CountsTheCellsBeforeEachItem) {
    ASSERT_EQ(run(vec(ET_INT8, {10, 20, 30}), vec(ET_INT8, {4, 1, 2, 5, 3})), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    EXPECT_EQ(values(result()), (V{0, 2}));
    setio(0);
    ASSERT_EQ(run(vec(ET_INT8, {10, 20, 30}), vec(ET_INT16, {3, 0, 1, 4, 2})), 0u);
    EXPECT_EQ(values(result()), (V{-1, 1}));
    ASSERT_EQ(run(vec(ET_INT8, {10}), vec(ET_BOOL, {1, 0})), 0u) << "a boolean grade";
    EXPECT_EQ(values(result()), (V{-1}));
}

TEST_F(Count5200, WidthFollowsTheCellCount) {
    W* big = getarray(ET_INT8, 1, 200);
    setl(big);
    W* g = getarray(ET_INT16, 1, 201);
    setr(g);
    int16_t* d = static_cast<int16_t*>(pdata(g));
    for (int i = 0; i < 201; i++) d[i] = int16_t(201 - i);   // the new item first
    ASSERT_EQ(call(ibeam5200), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT16));
    EXPECT_EQ(values(result()), (V{0}));
}

// Anything but a permutation of ⍳L with L at least the cell count is refused:
// the result would get a write past its end, a negative length or an
// element never written.
TEST_F(Count5200, RefusesWhatIsNotAPermutation) {
    struct { std::initializer_list<double> g; uint32_t type; } cases[] = {
        {{1, 2, 9, 3}, ET_INT8},        // beyond L
        {{1, 2, 2, 3}, ET_INT8},        // twice, and 4 never
        {{0, 1, 2, 3}, ET_INT8},        // below ⎕IO
        {{1, 2}, ET_INT8},              // L below n
        {{1, 2, 3, 4}, ET_FLOAT},       // not integers
    };
    for (auto& c : cases) {
        EXPECT_EQ(run(vec(ET_INT8, {5, 6, 7}), vec(c.type, c.g)), uint32_t(ERR_DOMAIN));
    }
    W* m = getarray(ET_INT8, 2, 4);
    pshape(m)[0] = pshape(m)[1] = 2;
    EXPECT_EQ(run(vec(ET_INT8, {5}), m), uint32_t(ERR_DOMAIN)) << "a matrix grade";
}

// ---- interval index ------------------------------------------------------------------

class Interval : public ArgFixture {
protected:
    static uint32_t run(W* a, W* w) { return dyadic(intervalindex, a, w); }
};

TEST_F(Interval, SmallRangeCountsInTheNarrowestWidth) {
    ASSERT_EQ(run(vec(ET_INT8, {2, 4, 4, 6}), vec(ET_INT8, {5, 4, 1, 9})), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    EXPECT_EQ(values(result()), (V{3, 3, 0, 4}));
    setio(0);
    ASSERT_EQ(run(vec(ET_INT8, {2, 4, 4, 6}), vec(ET_INT8, {5, 4, 1, 9})), 0u);
    EXPECT_EQ(values(result()), (V{2, 2, -1, 3}));
    ASSERT_EQ(run(vec(ET_INT16, {10, 20, 30}), vec(ET_INT32, {5, 10, 15, 30, 35})), 0u);
    EXPECT_EQ(values(result()), (V{-1, 0, 0, 2, 2}));
}

TEST_F(Interval, WideRangeClampsToTheLeftArgument) {
    W* a = getarray(ET_INT16, 1, 300);
    setl(a);
    for (int i = 0; i < 300; i++) static_cast<int16_t*>(pdata(a))[i] = int16_t(i + 1);
    setr(vec(ET_INT16, {0, 150, 5000}));
    ASSERT_EQ(call(intervalindex), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT16));
    EXPECT_EQ(values(result()), (V{0, 150, 300}));
}

TEST_F(Interval, ShapeOfTheRightArgument) {
    W* w = getarray(ET_INT8, 2, 6);
    setr(w);
    pshape(w)[0] = 2;
    pshape(w)[1] = 3;
    for (int i = 0; i < 6; i++) static_cast<int8_t*>(pdata(w))[i] = int8_t(i * 10);
    setl(vec(ET_INT8, {10, 20, 30}));
    ASSERT_EQ(call(intervalindex), 0u);
    EXPECT_EQ(shape(result()), (std::vector<UW>{2, 3}));
    EXPECT_EQ(values(result()), (V{0, 1, 2, 3, 3, 3}));
    ASSERT_EQ(run(vec(ET_INT8, {10, 20, 30}), getarray(ET_INT8, 1, 0)), 0u);
    EXPECT_EQ(pocketcount(result()), 0u) << "an empty right argument is the result";
}

// Sorted 1-byte left arguments of 40000 elements count in 4 bytes.
TEST_F(Interval, LongLeftArgumentCountsInFourBytes) {
    W* a = getarray(ET_INT8, 1, 40000);
    setl(a);
    for (int i = 0; i < 40000; i++) static_cast<int8_t*>(pdata(a))[i] = int8_t(i * 256 / 40000 - 128);
    setr(vec(ET_INT8, {-128, 0, 127}));
    ASSERT_EQ(call(intervalindex), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT32));
    EXPECT_EQ(values(result()), (V{157, 20157, 40000}));
}

TEST_F(Interval, Errors) {
    EXPECT_EQ(run(vec(ET_INT8, {1, 3, 2}), scalar(ET_INT8, 0)), uint32_t(ERR_DOMAIN)) << "unsorted";
    EXPECT_EQ(run(vec(ET_FLOAT, {1.5, 3, 2}), scalar(ET_INT8, 0)), uint32_t(ERR_DOMAIN)) << "unsorted floats";
    EXPECT_EQ(run(scalar(ET_INT8, 5), scalar(ET_INT8, 2)), uint32_t(ERR_RANK));
    W* m = getarray(ET_INT8, 3, 8);
    setl(m);
    pshape(m)[0] = pshape(m)[1] = pshape(m)[2] = 2;
    setr(scalar(ET_INT8, 2));
    EXPECT_EQ(call(intervalindex), uint32_t(ERR_RANK)) << "⍵ two ranks below ⍺";
}

// The order check sees every pair, whatever part the kernel takes.
TEST_F(Interval, OrderCheckFindsTheLastPair) {
    for (uint32_t t : {ET_INT8, ET_INT16, ET_INT32, ET_FLOAT}) {
        for (UW n : {2u, 3u, 8u, 9u, 17u, 33u}) {
            clearregs();
            W* a = getarray(t, 1, n);
            setl(a);
            setr(scalar(ET_INT8, 0));
            for (UW i = 0; i < n; i++) {
                void* d = pdata(P(reg(REG_LEFT).pocket));
                double x = i + 1 == n ? -1 : double(i);
                if (t == ET_INT8) static_cast<int8_t*>(d)[i] = int8_t(x);
                if (t == ET_INT16) static_cast<int16_t*>(d)[i] = int16_t(x);
                if (t == ET_INT32) static_cast<int32_t*>(d)[i] = int32_t(x);
                if (t == ET_FLOAT) static_cast<double*>(d)[i] = x;
            }
            EXPECT_EQ(call(intervalindex), uint32_t(ERR_DOMAIN)) << t << " n " << n;
        }
    }
}

W* chars(const char* t) {
    W* p = getarray(ET_CHAR8, 1, std::strlen(t));
    std::memcpy(pdata(p), t, std::strlen(t));
    return p;
}

// Characters out of order are refused before anything runs; the other
// general cases run APL-coded definitions in the executor (the interval
// transcript).
TEST_F(Interval, UnsortedCharacters) {
    clearregs();
    setl(chars("cab"));
    setr(chars("a"));
    EXPECT_EQ(call(intervalindex), ERR_DOMAIN);
}

// The order check reads nothing before the first element or after the last:
// data that starts or ends at a guard page, every length up to 40.
TEST(IntervalOrder, StaysWithinTheData) {
    GuardedBytes g(4096);
    for (uint32_t t : {ET_INT8, ET_INT16, ET_INT32, ET_FLOAT}) {
        UW size = typeinfo[t].bytes;
        for (UW n = 1; n <= 40; n++) {
            for (uint8_t* d : {g.head(0), g.tail(n * size)}) {
                auto put = [&](UW i, int v) {
                    if (t == ET_INT8) reinterpret_cast<int8_t*>(d)[i] = int8_t(v);
                    if (t == ET_INT16) reinterpret_cast<int16_t*>(d)[i] = int16_t(v);
                    if (t == ET_INT32) reinterpret_cast<int32_t*>(d)[i] = v;
                    if (t == ET_FLOAT) reinterpret_cast<double*>(d)[i] = v;
                };
                for (UW i = 0; i < n; i++) put(i, int(i));
                EXPECT_TRUE(intervalsorted(d, t, n)) << t << " n " << n;
                if (n < 2) continue;
                put(n - 1, -1);
                EXPECT_FALSE(intervalsorted(d, t, n)) << t << " n " << n << ": the last pair";
                put(n - 1, int(n));
                put(0, 100);
                EXPECT_FALSE(intervalsorted(d, t, n)) << t << " n " << n << ": the first pair";
            }
        }
    }
}

}  // namespace
