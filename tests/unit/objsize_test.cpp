// Object sizes: the pockets an object holds, each counted once and simple
// arrays at their narrowed size; I-beam 2002's collection with a headroom.
#include "argfixture.h"
#include "memory/collect.h"
#include "memory/objsize.h"
#include "exec/options.h"
#include "exec/parse.h"
#include "valbuild.h"

namespace {

class ObjSize : public ArgFixture {};

W* held(const Val& v) { return P(build(v)); }

void drop(W* p) {
    W v = A(p);
    _relpref(&v);
}

TEST_F(ObjSize, SimpleArraysAreSizedNarrowed) {
    struct Case {
        const char* what;
        Val v;
        W bytes;
    } cases[] = {
        {"ten float64 fractions", F({10}, {.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5}), 112},
        {"1 to 10 as float64, narrowed to int8", F({10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 48},
        {"a float64 scalar", F({}, {0.25}), 32},
        {"a 2 by 3 int32 matrix of 1000s, narrowed to int16", I({2, 3}, {1000, 1000, 1000, 1000, 1000, 1000}), 56},
        {"eight characters", cv(U"abcdefgh"), 40},
    };
    for (const Case& c : cases) {
        W* p = held(c.v);
        EXPECT_EQ(objsizeof(p), c.bytes) << c.what;
        drop(p);
    }
}

TEST_F(ObjSize, ASharedPocketCountsOnce) {
    W* item = held(F({10}, {.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5}));
    W* twice = getarray(ET_NESTED, 1, 2);
    static_cast<W*>(pdata(twice))[0] = A(item);
    static_cast<W*>(pdata(twice))[1] = A(item);
    pcount(item)++;
    W* other = held(nv({F({10}, {.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5}),
                        F({10}, {.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5})}));
    // a nested vector of two items: 3 header words, 1 shape word, 2 items
    EXPECT_EQ(objsizeof(twice), 48 + 112);
    EXPECT_EQ(objsizeof(other), 48 + 2 * 112);
    drop(twice);
    drop(other);
}

TEST_F(ObjSize, CollectingKeepsTheHeadroomAsked) {
    // The arguments are made just before their call: collecting moves pockets.
    struct Case {
        const char* what;
        W* (*arg)();
        uint32_t en;
    } cases[] = {
        {"¯1", [] { return scalar(ET_INT8, -1); }, ERR_DOMAIN},
        {"two numbers", [] { return ivec({1, 2}); }, ERR_LENGTH},
        {"a character", [] { return array<uint8_t>(ET_WCHAR8, {}, {'a'}); }, ERR_LENGTH},
        {"1 million bytes", [] { return scalar(ET_INT32, 1000000); }, 0},
        {"0", [] { return scalar(ET_INT8, 0); }, 0},
    };
    for (const Case& c : cases) {
        clearregs();
        setr(c.arg());
        uint32_t before = gccounters.reserves;
        execflags[XF_NEEDRESULT] = 1;
        EXPECT_EQ(call(ibeamcollect), c.en) << c.what;
        if (c.en) {
            EXPECT_EQ(msg(), 412) << c.what;
            continue;
        }
        EXPECT_EQ(gccounters.reserves, before + 1) << c.what;
        ASSERT_EQ(ptype(result()), uint32_t(ET_FLOAT)) << c.what;
        EXPECT_EQ(at(result(), 0), double((heapend - heapstart) * 8)) << c.what;
        if (c.arg == cases[3].arg) {
            EXPECT_GE(UW(heapend - heapstart) * 8, 1000000u) << "the headroom is kept";
        }
    }
}

TEST_F(ObjSize, StatisticsAreReportedResetAndSet) {
    auto stats = [](W* codes, W* values = nullptr) {
        clearregs();
        if (values) setl(values);
        setr(codes);
        return call(ibeamstats);
    };
    compact(-1, -1);
    ASSERT_EQ(stats(ivec({2, 7, 13, 16})), 0u);
    EXPECT_GE(at(result(), 0), 1) << "a collection ran";
    EXPECT_EQ(at(result(), 1), -1) << "an unknown code";
    EXPECT_EQ(at(result(), 2), double((heapend - heapstart) * 8));
    EXPECT_EQ(at(result(), 3), double(MAXWS)) << "no limit set: MAXWS";
    ASSERT_EQ(stats(scalar(ET_INT8, 2), scalar(ET_INT8, 0)), 0u);
    EXPECT_EQ(pocketcount(result()), 0u);
    ASSERT_EQ(stats(scalar(ET_INT8, 2)), 0u);
    EXPECT_EQ(prank(result()), 0u);
    EXPECT_EQ(at(result(), 0), 0) << "reset";
    // used and available add up to the limit
    ASSERT_EQ(stats(ivec({0, 1, 16})), 0u);
    EXPECT_EQ(at(result(), 0) + at(result(), 1), at(result(), 2));
    double heap = double((heapend - heapstart) * 8);
    ASSERT_EQ(stats(ivec({16}), fvec({heap + 8})), 0u);
    ASSERT_EQ(stats(ivec({16})), 0u);
    EXPECT_EQ(at(result(), 0), heap + 8) << "a new limit";
    ASSERT_EQ(stats(ivec({16}), ivec({0})), 0u);
    struct Case {
        const char* what;
        W* (*codes)();
        W* (*values)();
        uint32_t en;
    } cases[] = {
        {"a limit below the heap", [] { return ivec({16}); }, [] { return ivec({5}); }, ERR_DOMAIN},
        {"a count set to 1", [] { return ivec({2}); }, [] { return ivec({1}); }, ERR_DOMAIN},
        {"a code that cannot be set", [] { return ivec({7}); }, [] { return ivec({0}); }, ERR_DOMAIN},
        {"lengths that differ", [] { return ivec({2, 3, 19}); }, [] { return ivec({0, 0}); }, ERR_LENGTH},
        {"a matrix of codes", [] { return array<int32_t>(ET_INT32, {1, 2}, {2, 3}); }, nullptr, ERR_RANK},
        {"characters", [] { return array<uint8_t>(ET_WCHAR8, {1}, {'a'}); }, nullptr, ERR_DOMAIN},
    };
    for (const Case& c : cases) EXPECT_EQ(stats(c.codes(), c.values ? c.values() : nullptr), c.en) << c.what;
    EXPECT_EQ(wslimit, 0) << "the failed settings changed nothing";
}

}  // namespace
