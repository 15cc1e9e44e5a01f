// Object sizes: the pockets an object holds, each counted once and simple
// arrays at their narrowed size; I-beam 2002's collection with a headroom.
#include "argfixture.h"
#include "memory/collect.h"
#include "memory/objsize.h"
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
        if (c.arg == cases[3].arg) EXPECT_GE(UW(heapend - heapstart) * 8, 1000000u) << "the headroom is kept";
    }
}

}  // namespace
