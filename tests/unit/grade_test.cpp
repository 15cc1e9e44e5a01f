// Grade and the direct sort: every counting and radix kernel, on both sides
// of the size at which it takes over, gives the comparison grade's
// permutation, and sorting gives the cells that grade and index give.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "argfixture.h"
#include "exec/parse.h"
#include "operators/op.h"
#include "sort/cmp.h"
#include "sort/grade.h"
#include "state/util.h"

namespace {

using V = std::vector<double>;

class Grade : public ArgFixture {
protected:
    // An array of type t and shape rows × cols (a vector when cols is 0)
    // whose element bytes come from fill(byte index).
    static W* array(uint32_t t, UW rows, UW cols, const std::function<void(void*, UW)>& fill) {
        UW n = rows * (cols ? cols : 1);
        W* p = cols ? getmatrix(t, rows, cols) : getarray(t, 1, n);
        if (!cols) pshape(p)[0] = rows;
        std::memset(pdata(p), 0, t == ET_BOOL ? (n + 7) / 8 : n * typeinfo[t].bytes);
        fill(pdata(p), n);
        return p;
    }
    // The grade of the right argument in direction dir, by gradecells or by
    // the comparison grade alone.
    static V grade(int dir, bool comparison) {
        gradedir = dir;
        dropresult();
        uint32_t rc = apl_catch([comparison] {
            if (!comparison) return gradecells();
            gradeiota(0);
            gradegeneral();
            int64_t* s = static_cast<int64_t*>(pdata(result()));
            for (UW i = 0; i < pocketcount(result()); i++) s[i] += curio();
            gradefinish();
        });
        EXPECT_EQ(rc, 0u);
        return rc ? V{} : values(result());
    }
};

template <class T>
std::function<void(void*, UW)> randoms(uint32_t seed, int64_t lo, int64_t hi) {
    return [=](void* d, UW n) {
        std::mt19937_64 rng(seed);
        std::uniform_int_distribution<int64_t> u(lo, hi);
        for (UW i = 0; i < n; i++) static_cast<T*>(d)[i] = T(u(rng));
    };
}

// Floats with negatives, zeros of both signs and repeats.
void floats(void* d, UW n) {
    std::mt19937_64 rng(5);
    double* x = static_cast<double*>(d);
    for (UW i = 0; i < n; i++) {
        switch (rng() % 6) {
        case 0: x[i] = 0.0; break;
        case 1: x[i] = -0.0; break;
        case 2: x[i] = -double(rng() % 50) / 4; break;   // repeated negatives
        case 3: x[i] = double(rng() % 50) / 4; break;
        default: x[i] = (double(int64_t(rng())) / 9e18) * std::pow(10.0, double(rng() % 40) - 20); break;
        }
    }
}

// int64 values that need all 64 bits, negatives and repeats among them.
void wideints(void* d, UW n) {
    std::mt19937_64 rng(9);
    int64_t* x = static_cast<int64_t*>(d);
    for (UW i = 0; i < n; i++) x[i] = rng() % 4 ? int64_t(rng()) : int64_t(rng() % 7) - 3;
}

struct Case {
    std::string name;
    uint32_t type;
    UW rows, cols;
    std::function<void(void*, UW)> fill;
};

std::vector<Case> thresholdcases() {
    std::vector<Case> c;
    for (UW n : {UW(5999), UW(6000)}) {
        c.push_back({"wchar16 vector " + std::to_string(n), ET_WCHAR16, n, 0, randoms<uint16_t>(1, 0, 65535)});
        c.push_back({"int16 wide vector " + std::to_string(n), ET_INT16, n, 0, randoms<int16_t>(2, -32768, 32767)});
        c.push_back({"char rows of 2, " + std::to_string(n), ET_WCHAR8, n, 2, randoms<uint8_t>(3, 'a', 'e')});
    }
    for (UW n : {UW(11999), UW(12000)}) {
        c.push_back({"int32 vector " + std::to_string(n), ET_INT32, n, 0, randoms<int32_t>(4, -2000000000, 2000000000)});
        c.push_back({"int32 repeats " + std::to_string(n), ET_INT32, n, 0, randoms<int32_t>(6, -100000, 100000)});
        // the highest digit is the same in every key: its pass is left out
        c.push_back({"int32 narrow " + std::to_string(n), ET_INT32, n, 0, randoms<int32_t>(19, 1000000, 4000000)});
        c.push_back({"wchar32 vector " + std::to_string(n), ET_WCHAR32, n, 0, randoms<uint32_t>(7, 0, 0x10FFFF)});
        c.push_back({"int16 rows of 2, " + std::to_string(n), ET_INT16, n, 2, randoms<int16_t>(8, -3, 3)});
        c.push_back({"int8 rows of 4, " + std::to_string(n), ET_INT8, n, 4, randoms<int8_t>(10, -2, 2)});
    }
    for (UW n : {UW(20999), UW(21000)}) {
        c.push_back({"float64 vector " + std::to_string(n), ET_FLOAT, n, 0, floats});
        c.push_back({"int64 vector " + std::to_string(n), ET_INT64, n, 0, wideints});
        c.push_back({"int32 rows of 2, " + std::to_string(n), ET_INT32, n, 2, randoms<int32_t>(11, -5, 5)});
        c.push_back({"wchar32 rows of 2, " + std::to_string(n), ET_WCHAR32, n, 2, randoms<uint32_t>(12, 0x7FFFFFF0u, 0x80000010u)});
        c.push_back({"int16 rows of 4, " + std::to_string(n), ET_INT16, n, 4, randoms<int16_t>(13, -2, 2)});
        c.push_back({"int8 rows of 8, " + std::to_string(n), ET_INT8, n, 8, randoms<int8_t>(14, -1, 1)});
        c.push_back({"wchar16 rows of 4, " + std::to_string(n), ET_WCHAR16, n, 4, randoms<uint16_t>(15, 0x7FFE, 0x8001)});
    }
    for (UW n : {UW(100), UW(300), UW(40000)}) {
        c.push_back({"int8 vector " + std::to_string(n), ET_INT8, n, 0, randoms<int8_t>(16, -128, 127)});
        c.push_back({"int8 rows of 1, " + std::to_string(n), ET_INT8, n, 1, randoms<int8_t>(17, -128, 127)});
        c.push_back({"char vector " + std::to_string(n), ET_WCHAR8, n, 0, randoms<uint8_t>(18, 0, 255)});
    }
    // int16 and int32 vectors spanning 2n-1 (counted over the range) and 2n (not).
    for (UW n : {UW(50), UW(1000), UW(20000)}) {
        for (UW span : {2 * n - 1, 2 * n}) {
            auto fill16 = [n, span](void* d, UW) {
                std::mt19937 rng(unsigned(n + span));
                int16_t* x = static_cast<int16_t*>(d);
                for (UW i = 0; i < n; i++) x[i] = int16_t(-100 + int64_t(rng() % (span + 1)));
                x[0] = -100;
                x[1] = int16_t(-100 + int64_t(span));
            };
            c.push_back({"int16 span " + std::to_string(span), ET_INT16, n, 0, fill16});
            auto fill32 = [n, span](void* d, UW) {
                std::mt19937 rng(unsigned(n + span));
                int32_t* x = static_cast<int32_t*>(d);
                for (UW i = 0; i < n; i++) x[i] = int32_t(7 + int64_t(rng() % (span + 1)));
                x[0] = 7;
                x[1] = int32_t(7 + span);
            };
            c.push_back({"int32 span " + std::to_string(span), ET_INT32, n, 0, fill32});
        }
    }
    return c;
}

// Every kernel gives the comparison grade's permutation in both directions
// and both origins; the direct sort gives the cells that grade and index give.
TEST_F(Grade, EveryKernelAgreesWithTheComparisonGrade) {
    for (const Case& c : thresholdcases()) {
        for (int io : {1, 0}) {
            setio(io);
            setr(array(c.type, c.rows, c.cols, c.fill));
            for (int dir : {1, -1}) {
                std::string what = c.name + (dir > 0 ? " up" : " down") + " ⎕IO " + std::to_string(io);
                V kernel = grade(dir, false);
                V compared = grade(dir, true);
                ASSERT_EQ(kernel.size(), c.rows) << what;
                ASSERT_TRUE(kernel == compared) << what;
                if (io == 0) continue;
                // The direct sort: cell k of the sorted array is cell grade[k] of the argument.
                dropresult();
                int done = 0;
                ASSERT_EQ(apl_catch([&] { done = sortcells(dir); }), 0u) << what;
                ASSERT_EQ(done, 1) << what;
                W* y = P(reg(REG_RIGHT).pocket);
                UW cell = (c.cols ? c.cols : 1) * typeinfo[c.type].bytes;
                const uint8_t* src = static_cast<const uint8_t*>(pdata(y));
                const uint8_t* z = static_cast<const uint8_t*>(pdata(result()));
                auto same = [&](UW k, UW i) {
                    if (c.type != ET_FLOAT) return std::memcmp(z + k * cell, src + i * cell, cell) == 0;
                    double a, b;   // ¯0 and 0 are one value
                    std::memcpy(&a, z + k * 8, 8);
                    std::memcpy(&b, src + i * 8, 8);
                    return a == b;
                };
                for (UW k = 0; k < c.rows; k++) ASSERT_TRUE(same(k, UW(compared[k] - 1))) << what << " cell " << k;
            }
        }
    }
}

// Boolean rows of 8, 16, 32 and 64 bits grade as their bytes do, and rows
// of 3 and 12 bits (padded to whole bytes) as the numbers they spell.
TEST_F(Grade, BooleanRowsGradeAsTheirBytes) {
    for (UW bits : {UW(3), UW(8), UW(12), UW(16), UW(32), UW(64)}) {
        for (UW n : {UW(200), UW(25000)}) {
            UW bytes = (bits + 7) / 8;
            std::vector<uint8_t> rows(n * bytes);
            std::mt19937 rng(unsigned(bits * n));
            for (auto& b : rows) b = uint8_t(rng() % 3 ? 0 : rng());   // many equal rows
            for (UW i = 0; i < n; i++)
                if (bits % 8) rows[i * bytes + bytes - 1] &= uint8_t(0xFF << (8 - bits % 8));
            auto fillbits = [&](void* d, UW) {
                for (UW i = 0; i < n * bits; i++) {
                    UW r = i / bits, j = i % bits;
                    int b = rows[r * bytes + j / 8] >> (7 - j % 8) & 1;
                    if (b) static_cast<uint8_t*>(d)[i / 8] |= uint8_t(0x80 >> (i % 8));
                }
            };
            auto fillbytes = [&](void* d, UW) { std::memcpy(d, rows.data(), rows.size()); };
            for (int dir : {1, -1}) {
                setr(array(ET_WCHAR8, n, bytes, fillbytes));
                V want = grade(dir, true);
                setr(array(ET_BOOL, n, bits, fillbits));
                EXPECT_TRUE(grade(dir, false) == want) << bits << " bits, " << n << " rows, dir " << dir;
                EXPECT_EQ(P(reg(REG_LEFT).pocket), nullptr);
                EXPECT_EQ(pshape(P(reg(REG_RIGHT).pocket))[1], bits) << "the argument is back";
            }
        }
    }
}

// ¯0 and 0 are one key on every path: equal, they keep their positions.
TEST_F(Grade, NegativeZeroIsZero) {
    for (UW n : {UW(6), UW(30000)}) {
        setr(array(ET_FLOAT, n, 0, [](void* d, UW n) {
            for (UW i = 0; i < n; i++) static_cast<double*>(d)[i] = i % 2 ? -0.0 : 0.0;
        }));
        for (int dir : {1, -1}) {
            V g = grade(dir, false);
            for (UW i = 0; i < n; i++) ASSERT_EQ(g[i], double(i + 1)) << n << " dir " << dir;
        }
    }
}

// int64 keys are signed 64-bit numbers on the radix path too.
TEST_F(Grade, Int64KeysAreSigned) {
    const int64_t big = int64_t(1) << 40;
    for (UW n : {UW(5), UW(21000)}) {
        setr(array(ET_INT64, n, 0, [big](void* d, UW n) {
            int64_t* x = static_cast<int64_t*>(d);
            for (UW i = 0; i < n; i++) x[i] = i % 3 == 0 ? -big - int64_t(i) : i % 3 == 1 ? big + int64_t(i) : int64_t(i);
        }));
        V g = grade(1, false);
        V want;
        for (UW i = 0; i < n; i += 3) want.insert(want.begin(), double(i + 1));   // the negatives, greatest magnitude first
        for (UW i = 2; i < n; i += 3) want.push_back(double(i + 1));
        for (UW i = 1; i < n; i += 3) want.push_back(double(i + 1));
        EXPECT_TRUE(g == want) << n;
    }
}

TEST_F(Grade, SortcellsSmallCases) {
    setr(mkstr8("banana", 6));
    ASSERT_EQ(sortcells(-1), 1);
    EXPECT_EQ(std::string(static_cast<char*>(pdata(result())), 6), "nnbaaa");
    setr(vec(ET_BOOL, {1, 0, 1, 0}));
    dropresult();
    ASSERT_EQ(sortcells(1), 1);
    EXPECT_EQ(values(result()), (V{0, 0, 1, 1}));
    EXPECT_EQ(static_cast<uint8_t*>(pdata(result()))[0], 0x30) << "pad bits clear";
    setr(vec(ET_BOOL, {1, 0, 1, 0, 1, 1, 0, 1, 1, 0}));
    dropresult();
    ASSERT_EQ(sortcells(-1), 1);
    EXPECT_EQ(values(result()), (V{1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
    setr(vec(ET_INT8, {3, -1, 0, -128, 127}));
    dropresult();
    ASSERT_EQ(sortcells(1), 1);
    EXPECT_EQ(values(result()), (V{-128, -1, 0, 3, 127}));
}

// int32 cells sorted by value against the library's sort, and graded
// against its stable sort of the indices (⎕IO 1 and 0): the extremes of the
// type, one value filling most of a bucket, buckets of a few cells and of
// many, a column matrix, a handful of cells far apart.
TEST_F(Grade, Int32BucketsAgreeWithTheLibrary) {
    struct Data {
        const char* name;
        UW rows, cols;
        std::function<void(void*, UW)> fill;
    };
    auto skewed = [](void* d, UW n) {
        std::mt19937 rng(21);
        int32_t* x = static_cast<int32_t*>(d);
        for (UW i = 0; i < n; i++) x[i] = rng() % 10 ? 123456789 : int32_t(rng());
    };
    auto extremes = [](void* d, UW n) {
        std::mt19937 rng(22);
        int32_t* x = static_cast<int32_t*>(d);
        for (UW i = 0; i < n; i++) x[i] = i % 5 == 0 ? INT32_MIN : i % 5 == 1 ? INT32_MAX : int32_t(rng());
    };
    auto strays = [](void* d, UW n) {   // most buckets hold a few cells
        std::mt19937 rng(28);
        int32_t* x = static_cast<int32_t*>(d);
        for (UW i = 0; i < n; i++) x[i] = i % 500 ? int32_t(rng() % 1000) : int32_t(rng());
    };
    const Data data[] = {
        {"few cells in most buckets", 100000, 0, strays},
        {"uniform 200000", 200000, 0, randoms<int32_t>(23, 0, 2147483646)},
        {"uniform 20000, indices of 2 bytes", 20000, 0, randoms<int32_t>(29, -2000000000, 2000000000)},
        {"full range with extremes", 70000, 0, extremes},
        {"one value in most cells", 50000, 0, skewed},
        {"sparse 5000", 5000, 0, randoms<int32_t>(24, -2000000000, 2000000000)},
        {"column of 30000", 30000, 1, randoms<int32_t>(25, -5, 1000000)},
        {"three cells", 3, 0, randoms<int32_t>(26, -2000000000, 2000000000)},
        {"range just wide of counting", 4096, 0, randoms<int32_t>(27, 0, 8192)},
        {"one pass per bucket", 1000, 0, randoms<int32_t>(30, -1500, 1500)},
    };
    for (const Data& c : data) {
        setr(array(ET_INT32, c.rows, c.cols, c.fill));
        const int32_t* x = static_cast<const int32_t*>(pdata(P(reg(REG_RIGHT).pocket)));
        std::vector<int32_t> want(x, x + c.rows);
        std::sort(want.begin(), want.end());
        for (int dir : {1, -1}) {
            dropresult();
            ASSERT_EQ(sortcells(dir), 1) << c.name;
            const int32_t* z = static_cast<const int32_t*>(pdata(result()));
            ASSERT_EQ(prank(result()), c.cols ? 2u : 1u) << c.name;
            for (UW i = 0; i < c.rows; i++)
                ASSERT_EQ(z[i], want[dir > 0 ? i : c.rows - 1 - i]) << c.name << " dir " << dir << " cell " << i;
            if (c.cols) continue;
            std::vector<int64_t> order(c.rows);
            for (UW i = 0; i < c.rows; i++) order[i] = int64_t(i);
            x = static_cast<const int32_t*>(pdata(P(reg(REG_RIGHT).pocket)));
            std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t b) {
                return dir > 0 ? x[a] < x[b] : x[a] > x[b];
            });
            for (int io : {1, 0}) {
                setio(io);
                V g = grade(dir, false);
                ASSERT_EQ(g.size(), c.rows) << c.name;
                for (UW i = 0; i < c.rows; i++)
                    ASSERT_EQ(g[i], double(order[i] + io)) << c.name << " dir " << dir << " ⎕IO " << io << " index " << i;
            }
            setio(1);
        }
    }
}

// A boolean matrix of 3 columns and cells of 16 bytes are declined: the
// registers are as they were.
TEST_F(Grade, SortcellsDeclines) {
    W* b = getmatrix(ET_BOOL, 4, 3);
    std::memset(pdata(b), 0xA5, 2);
    setr(b);
    dropresult();
    EXPECT_EQ(sortcells(1), 0);
    EXPECT_EQ(reg(REG_RESULT).pocket, 0);
    EXPECT_EQ(P(reg(REG_RIGHT).pocket), b);
    EXPECT_EQ(pcount(b), 1u);
    W* z = getarray(ET_CMPX, 1, 3);
    std::memset(pdata(z), 0, 48);
    setr(z);
    EXPECT_EQ(sortcells(1), 0);
    EXPECT_EQ(reg(REG_RESULT).pocket, 0);
    W* e = getarray(ET_INT32, 1, 0);
    setr(e);
    ASSERT_EQ(sortcells(1), 1);
    EXPECT_EQ(result(), e) << "an empty array is its own sort";
}

// The total ordering, on nested items built directly.
TEST_F(Grade, TotalOrderingOfItems) {
    CmpFrame frames[8];
    cmpstack = frames;
    auto nest = [](std::initializer_list<W*> items) {
        W* p = getarray(ET_NESTED, 1, items.size());
        UW i = 0;
        for (W* x : items) static_cast<W*>(pdata(p))[i++] = A(x);
        return p;
    };
    W* i8 = vec(ET_INT8, {1, 2, 3});
    W* f = vec(ET_FLOAT, {1, 2, 3});
    EXPECT_EQ(cmparrays(A(i8), A(f)), 0) << "equal values of two types";
    W* e = getarray(ET_INT8, 1, 0);
    EXPECT_EQ(cmparrays(A(e), A(i8)), -1) << "the empty one first";
    W* s = mkstr8("ab", 2);
    EXPECT_EQ(cmparrays(A(i8), A(s)), -1) << "numbers before characters";
    W* n1 = nest({vec(ET_INT8, {5, 6}), vec(ET_INT8, {7, 8})});
    EXPECT_EQ(cmparrays(A(scalar(ET_INT8, 5)), A(n1)), -1);
    W* n2 = nest({vec(ET_INT8, {4, 9}), vec(ET_INT8, {1, 1})});
    EXPECT_EQ(cmparrays(A(scalar(ET_INT8, 5)), A(n2)), 1);
    W* n3 = nest({vec(ET_INT8, {1, 2}), vec(ET_INT8, {3})});
    W* n4 = nest({vec(ET_INT8, {1, 2}), vec(ET_INT8, {4})});
    EXPECT_EQ(cmparrays(A(n3), A(n4)), -1) << "items compared in order through the frames";
    EXPECT_EQ(cmparrays(A(n4), A(n3)), 1);
    W* plain = getspace(4);   // a pocket that is not an array, as a namespace reference is
    pcount(plain) = 1;
    kindword(plain) = PK_PLAIN;
    W* n5 = nest({vec(ET_INT8, {1}), plain});
    pcount(plain)++;
    W* n6 = nest({vec(ET_INT8, {1}), plain});
    EXPECT_EQ(apl_catch([&] { cmparrays(A(n5), A(n6)); }), uint32_t(ERR_DOMAIN)) << "an item that is not an array";
    EXPECT_EQ(cmparrays(A(nest({vec(ET_INT8, {0})})), A(n5)), -1) << "decided before the item is reached";
    W* i64 = vec(ET_INT64, {1});
    EXPECT_EQ(apl_catch([&] { cmparrays(A(i64), A(i8)); }), uint32_t(ERR_DOMAIN)) << "int64 in the ordering";
}

// A 2-byte character array of the given codes, as a vector or rows × cols.
W* wchars16(std::initializer_list<uint16_t> codes, UW rows = 0, UW cols = 0) {
    W* p = cols ? getmatrix(ET_WCHAR16, rows, cols) : getarray(ET_WCHAR16, 1, codes.size());
    std::copy(codes.begin(), codes.end(), static_cast<uint16_t*>(pdata(p)));
    return p;
}

// X∘⍋ bound to 2-byte characters keeps a table of ordinals at its first call
// and then grades 1- and 2-byte characters through it with the results of
// the translation path; past 65,534 distinct characters it keeps translating.
// The calls after the first come through the operator rows of the rewritten
// record.
TEST_F(Grade, BoundGradeKeepsItsTable) {
    // X, the record and Y live in protected locals: the large allocations
    // may compact the heap.
    ProtectedLocal hx{}, hrec{}, hy{};
    protpush(&hx);
    protpush(&hrec);
    protpush(&hy);
    auto held = [](ProtectedLocal& h) {
        pcount(P(h.pocket))++;
        return P(h.pocket);
    };
    // The grade through the translation path, X⍋Y.
    auto translate = [&](int dir) {
        clearregs();
        setl(held(hx));
        setr(held(hy));
        gradedir = dir;
        EXPECT_EQ(call(collgrade), 0u);
        return values(result());
    };
    std::mt19937 rng(3);
    for (bool big : {false, true}) {
        slotrelease(&hx.pocket);
        hx.pocket = A(big ? getarray(ET_WCHAR16, 1, 65535) : wchars16({'c', 'a', 'b', 0x100, 'a'}));
        if (big)
            for (UW i = 0; i < 65535; i++) static_cast<uint16_t*>(pdata(P(hx.pocket)))[i] = uint16_t(65535 - i);
        for (int dir : {1, -1}) {
            W* rec = getspace(6);
            pcount(rec) = 1;
            kindword(rec) = PK_DERIVED;
            rec[3] = A(held(hx));
            rec[4] = 56;
            rec[5] = 40;
            slotrelease(&hrec.pocket);
            hrec.pocket = A(rec);
            for (uint32_t t : {ET_WCHAR8, ET_WCHAR16, ET_WCHAR16}) {
                UW rows = 7000, cols = 3;
                W* y = getmatrix(t, rows, cols);
                for (UW i = 0; i < rows * cols; i++) {
                    unsigned c = "abcdz"[rng() % 5];
                    if (t == ET_WCHAR8) static_cast<uint8_t*>(pdata(y))[i] = uint8_t(c);
                    else static_cast<uint16_t*>(pdata(y))[i] = uint16_t(rng() % 4 ? c : 0x100);
                }
                slotrelease(&hy.pocket);
                hy.pocket = A(y);
                V want = translate(dir);
                clearregs();
                setr(held(hy));
                if (P(hrec.pocket)[4] == 56) {   // the first call, as compose makes it
                    setl(held(hx));
                    ASSERT_EQ(apl_catch([&] { boundgrade(P(hrec.pocket), dir); }), 0u);
                } else {   // the later ones through the operator table's rows 305 and 306
                    fnreg() = A(held(hrec));
                    ASSERT_EQ(apl_catch([] { opapply(0, P(fnreg())[4]); }), 0u);
                    EXPECT_EQ(reg(REG_LEFT).pocket, 0) << "the row releases its arguments";
                    EXPECT_EQ(fnreg(), 0) << "and the record, as every operator's row does";
                }
                EXPECT_TRUE(values(result()) == want) << "type " << t << " dir " << dir;
                W* r = P(hrec.pocket);
                EXPECT_EQ(r[4], dir > 0 ? 305 : 306);
                ASSERT_TRUE(isref(r[5]));
                EXPECT_EQ(*static_cast<int16_t*>(pdata(P(r[5]))) == -1, big) << "the table serves below 65,535 characters";
            }
        }
    }
    clearregs();
    prot_cutback(&hx);
}

}  // namespace
