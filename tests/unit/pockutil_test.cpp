// The small constructors: scalars in their narrowest type, character vectors,
// overflow-checked counts, the common type of a mix, simple <-> nested
// conversion and copy on write.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "numeric/bid.h"
#include "state/space.h"
#include "state/symtab.h"
#include "wsfixture.h"

namespace {

class PockUtil : public FreshWs {
protected:
    void TearDown() override {
        for (int k = 5; k <= 7; k++) slotrelease(&reg(k).pocket);
        FreshWs::TearDown();
    }
};

// Register k (relocated by compaction) takes over the reference to p; p itself.
W* held(int k, W* p) {
    slotrelease(&reg(k).pocket);
    reg(k).pocket = A(p);
    return p;
}
W* at(int k) { return P(reg(k).pocket); }

template <class T>
T elem(W* p, UW i = 0) {
    T v;
    std::memcpy(&v, static_cast<char*>(pdata(p)) + i * sizeof(T), sizeof v);
    return v;
}

W* cached(int v) { return P(static_cast<W*>(pdata(P(rootarea[RW_INTCACHE])))[v - intcache_lo]); }

TEST_F(PockUtil, IntegersComeInTheirNarrowestType) {
    struct Row {
        int32_t v;
        uint32_t type;
    };
    const Row rows[] = {{128, ET_INT16},     {-129, ET_INT16},       {32767, ET_INT16},
                        {32768, ET_INT32},   {-32769, ET_INT32},     {INT32_MAX, ET_INT32},
                        {INT32_MIN, ET_INT32}};
    for (const Row& r : rows) {
        W* p = held(5, mkint(r.v));
        SCOPED_TRACE(r.v);
        EXPECT_EQ(pkind(p), PK_SIMPLE);
        EXPECT_EQ(prank(p), 0u);
        EXPECT_EQ(ptype(p), r.type);
        EXPECT_TRUE(kindword(p) & KW_NARROWEST);
        EXPECT_EQ(pcount(p), 1u);
        int64_t got = r.type == ET_INT16 ? elem<int16_t>(p) : elem<int32_t>(p);
        EXPECT_EQ(got, r.v);
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, SmallIntegersAreTheCachedScalars) {
    for (int v : {-128, -1, 0, 1, 2, 127}) {
        W* c = cached(v);
        UW before = pcount(c);
        W* p = mkint(v);
        EXPECT_EQ(p, c) << v;
        EXPECT_EQ(pcount(c), before + 1);
        W h = A(p);
        _relpref(&h);
    }
    EXPECT_EQ(cached(0), P(rootarea[RW_ZERO]));
    EXPECT_EQ(cached(1), P(rootarea[RW_ONE]));
}

TEST_F(PockUtil, WithoutTheCacheZeroAndOneAreShared) {
    held(6, P(rootarea[RW_INTCACHE]));   // the cache, out of the way but kept
    rootarea[RW_INTCACHE] = 0;
    EXPECT_EQ(A(held(5, mkint(0))), rootarea[RW_ZERO]);
    EXPECT_EQ(A(held(5, mkint(1))), rootarea[RW_ONE]);
    W* m = held(5, mkint(-5));
    EXPECT_EQ(ptype(m), ET_INT8);
    EXPECT_TRUE(kindword(m) & KW_NARROWEST);
    rootarea[RW_INTCACHE] = reg(6).pocket;
    reg(6).pocket = 0;
}

TEST_F(PockUtil, WideIntegers) {
    W* p = held(5, mkint64(int64_t(1) << 40));
    EXPECT_EQ(ptype(p), ET_INT64);
    EXPECT_TRUE(kindword(p) & KW_NARROWEST);
    EXPECT_EQ(elem<int64_t>(p), int64_t(1) << 40);
    p = held(5, mkint64(-7));
    EXPECT_EQ(p, cached(-7));
    p = held(5, mkintf(int64_t(3) << 33));
    EXPECT_EQ(ptype(p), ET_FLOAT);
    EXPECT_EQ(elem<double>(p), double(int64_t(3) << 33));
    EXPECT_TRUE(kindword(p) & KW_NARROWEST);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, UnsignedIntegers) {
    W* p = held(5, mkuint(2147483647));
    EXPECT_EQ(ptype(p), ET_INT32);
    p = held(5, mkuint(2147483648u));
    EXPECT_EQ(ptype(p), ET_FLOAT);
    EXPECT_EQ(elem<double>(p), 2147483648.0);
    EXPECT_TRUE(kindword(p) & KW_NARROWEST);
    p = held(5, mkuint(UINT64_MAX));
    EXPECT_EQ(ptype(p), ET_FLOAT);
    EXPECT_EQ(elem<double>(p), std::ldexp(1.0, 64));
    EXPECT_TRUE(kindword(p) & KW_NARROWEST);
    EXPECT_EQ(held(5, mkuint(5)), cached(5));
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, FloatsAreNotFlagged) {
    W* p = held(5, mkfloat(2.5));
    EXPECT_EQ(ptype(p), ET_FLOAT);
    EXPECT_EQ(elem<double>(p), 2.5);
    EXPECT_FALSE(kindword(p) & KW_NARROWEST);
}

TEST_F(PockUtil, CharacterVectors) {
    W* p = held(5, mkstr8("abc", 3));
    EXPECT_EQ(ptype(p), ET_WCHAR8);
    EXPECT_EQ(prank(p), 1u);
    EXPECT_EQ(pshape(p)[0], 3u);
    EXPECT_EQ(std::memcmp(pdata(p), "abc", 3), 0);
    W empty = rootarea[RW_EMPTYSTR];
    for (W* e : {mkstr8("x", 0), mkcstr8(nullptr), mkcstr8(""), mkwstr(nullptr), mkwstr(u""), mkstr32(U"")}) {
        EXPECT_EQ(A(e), empty);
        W h = A(e);
        _relpref(&h);
    }
    p = held(5, mkwstr(u"\u2395io"));
    EXPECT_EQ(ptype(p), ET_WCHAR16);
    EXPECT_EQ(pshape(p)[0], 3u);
    EXPECT_EQ(elem<char16_t>(p, 0), u'\u2395');
    p = held(5, mkstr32(U"\U0001F600a"));
    EXPECT_EQ(ptype(p), ET_WCHAR32);
    EXPECT_EQ(elem<char32_t>(p, 0), U'\U0001F600');
    EXPECT_EQ(pockwcslen(u"four"), 4u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, NameTextsOfSymbolNodes) {
    W* n = find_symbol(u"Alpha", 5, ET_WCHAR16, sym_insert, nullptr);
    W* p = held(5, mknamestr(n));
    EXPECT_EQ(ptype(p), ET_WCHAR16);
    EXPECT_EQ(pshape(p)[0], 5u);
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(pdata(p)), 5), u"Alpha");
    EXPECT_TRUE(arrnameeq(p, find_symbol(u"Alpha", 5, ET_WCHAR16, nullptr, nullptr)));
    // ⎕ itself is one character
    W* quad = P(P(rootarea[RW_SYSVARS])[3 + 11]);
    reg(6).pocket = A(quad);
    pcount(quad)++;
    p = held(5, mknamestrat(&reg(6).pocket));
    EXPECT_EQ(pshape(p)[0], 1u);
    EXPECT_EQ(elem<char16_t>(p), u'\u2395');
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, ReadingCharactersOfAnyWidth) {
    char32_t buf[8];
    W* p = held(5, mkstr8("hello", 5));
    EXPECT_EQ(arrtostr32(p, buf, 3), 3u);
    EXPECT_EQ(std::u32string(buf), U"hel");
    EXPECT_EQ(arrtostr32(held(5, mkwstr(u"\u2206x")), buf, 7), 2u);
    EXPECT_EQ(std::u32string(buf), U"\u2206x");
    EXPECT_EQ(arrtostr32(nullptr, buf, 7), 0u);
    EXPECT_EQ(buf[0], 0u);
    held(5, mkstr8("hello", 5));
    held(6, mkstr8("hell", 4));
    held(7, mkint(3));
    W* n = find_symbol(u"hello", 5, ET_WCHAR16, sym_insert, nullptr);
    EXPECT_TRUE(arrnameeq(at(5), n));
    EXPECT_FALSE(arrnameeq(at(6), n));
    EXPECT_FALSE(arrnameeq(at(7), n));
}

TEST_F(PockUtil, CountsThatOverflowAreLimitErrors) {
    const UW big = UW(1) << 40;
    struct Row {
        std::vector<UW> shape;
        UW count;   // 0 with limit set: LIMIT ERROR
        bool limit;
    };
    const Row rows[] = {
        {{}, 1, false},
        {{3, 4, 5}, 60, false},
        {{big, big, 0}, 0, false},
        {{big, big, 1}, 0, true},
        {{0, big, big}, 0, false},
        {{big, 1u << 23}, UW(1) << 63, false},
        {{big, 1u << 24}, 0, true},
    };
    for (const Row& r : rows) {
        UW got = 0;
        uint32_t e = apl_catch([&] { got = shapecount(r.shape.size(), r.shape.data()); });
        EXPECT_EQ(e, r.limit ? ERR_LIMIT : 0u);
        if (!r.limit) {
            EXPECT_EQ(got, r.count);
        }
    }
    EXPECT_EQ(mulchk(0, UINT64_MAX), 0u);
    EXPECT_EQ(mulchk(UW(1) << 32, UW(1) << 31), UW(1) << 63);
    EXPECT_EQ(apl_catch([] { mulchk(UW(1) << 32, UW(1) << 32); }), ERR_LIMIT);
}

TEST_F(PockUtil, CommonTypeOfAMix) {
    auto b = [](std::initializer_list<int> ts) {
        uint32_t r = 0;
        for (int t : ts) r |= 1u << t;
        return r;
    };
    struct Row {
        uint32_t bits;
        uint32_t type;
    };
    const Row rows[] = {
        {b({ET_INT64, ET_FLOAT}), ET_INT64},     {b({ET_WCHAR8, ET_INT8}), ET_NESTED},
        {b({ET_BOOL, ET_INT16}), ET_INT16},      {b({ET_INT32, ET_CMPX, ET_DECF_BID}), ET_CMPX},
        {b({ET_DECF_BID, ET_INT64}), ET_DECF_BID}, {b({ET_WCHAR8, ET_WCHAR16, ET_CHAR8}), ET_WCHAR16},
        {b({ET_NESTED, ET_INT8}), ET_NESTED},    {0, 0},
        {b({ET_RATS, ET_INT8}), ET_INT8},        {b({ET_RATS}), ET_RATS},
    };
    for (const Row& r : rows) EXPECT_EQ(mixtype(r.bits), r.type) << std::hex << r.bits;
}

// A nested vector of the pockets in the given registers (each counted anew).
W* nestedof(std::initializer_list<int> regs) {
    W* p = getarray(ET_NESTED, 1, regs.size());
    UW i = 0;
    for (int k : regs) {
        W v = reg(k).pocket;
        pcount(P(v))++;
        static_cast<W*>(pdata(p))[i++] = v;
    }
    return p;
}

// A register holding a shared constant of the root area.
void heldshared(int k, int rootword) {
    pcount(P(rootarea[rootword]))++;
    held(k, P(rootarea[rootword]));
}

TEST_F(PockUtil, SimplifyMakesTheCommonSimpleType) {
    held(6, mkint(1));
    held(7, mkfloat(2.5));
    W* s = held(5, nestedof({6, 7}));
    pocketsimplify(&reg(5).pocket);
    s = at(5);
    ASSERT_EQ(pkind(s), PK_SIMPLE);
    EXPECT_EQ(ptype(s), ET_FLOAT);
    EXPECT_EQ(elem<double>(s, 0), 1.0);
    EXPECT_EQ(elem<double>(s, 1), 2.5);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, SimplifyLeavesMixedCharactersAndNumbers) {
    held(6, mkint(1));
    W* c = getarray(ET_WCHAR8, 0, 1);
    std::memset(pdata(c), 0, 8);
    *static_cast<char*>(pdata(c)) = 'a';
    held(7, c);
    W* before = held(5, nestedof({6, 7}));
    pocketsimplify(&reg(5).pocket);
    EXPECT_EQ(at(5), before);
    EXPECT_EQ(pkind(at(5)), PK_NESTED);
}

TEST_F(PockUtil, SimplifyOfOneSharedOneIsInt8) {
    heldshared(6, RW_ONE);
    held(5, nestedof({6}));
    pocketsimplify(&reg(5).pocket);
    EXPECT_EQ(pkind(at(5)), PK_SIMPLE);
    EXPECT_EQ(ptype(at(5)), ET_INT8);
    EXPECT_EQ(elem<int8_t>(at(5)), 1);
    EXPECT_FALSE(kindword(at(5)) & KW_NARROWEST);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, SimplifyOfSharedBitsIsBoolean) {
    heldshared(6, RW_ONE);
    heldshared(7, RW_ZERO);
    held(5, nestedof({6, 7, 7}));
    pocketsimplify(&reg(5).pocket);
    EXPECT_EQ(ptype(at(5)), ET_BOOL);
    EXPECT_EQ(elem<uint8_t>(at(5)) & 0xE0, 0x80);
    EXPECT_TRUE(kindword(at(5)) & KW_NARROWEST);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, SimplifyOfAnEmptyVectorUsesItsPrototype) {
    W* e = getarray(ET_NESTED, 1, 0);
    static_cast<W*>(pdata(e))[0] = rootarea[RW_ZERO];
    pcount(P(rootarea[RW_ZERO]))++;
    held(5, e);
    pocketsimplify(&reg(5).pocket);
    EXPECT_EQ(pkind(at(5)), PK_SIMPLE);
    EXPECT_EQ(ptype(at(5)), ET_INT8);
    EXPECT_EQ(pshape(at(5))[0], 0u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, SimplifyOfAnEnclosedReferenceGivesTheReference) {
    W* ns = nsnew();
    held(6, ns);
    W ref = ns[NS_SELF];
    W* enc = getarray(ET_NESTED, 0, 1);
    ns = at(6);
    ref = ns[NS_SELF];
    pcount(P(ref))++;
    static_cast<W*>(pdata(enc))[0] = ref;
    held(5, enc);
    pocketsimplify(&reg(5).pocket);
    EXPECT_EQ(reg(5).pocket, at(6)[NS_SELF]);
    EXPECT_EQ(wscheckguarded(), 0);
    // an enclosed vector stays enclosed
    held(7, mkstr8("ab", 2));
    enc = getarray(ET_NESTED, 0, 1);
    pcount(at(7))++;
    static_cast<W*>(pdata(enc))[0] = reg(7).pocket;
    W* before = held(5, enc);
    pocketsimplify(&reg(5).pocket);
    EXPECT_EQ(at(5), before);
}

TEST_F(PockUtil, ToNestedGivesScalarsAndPrototypes) {
    held(5, mkstr8("xy", 2));
    tonested(&reg(5).pocket);
    W* n = at(5);
    ASSERT_EQ(pkind(n), PK_NESTED);
    EXPECT_EQ(pshape(n)[0], 2u);
    W* x = P(static_cast<W*>(pdata(n))[0]);
    EXPECT_EQ(prank(x), 0u);
    EXPECT_EQ(*static_cast<char*>(pdata(x)), 'x');
    EXPECT_EQ(reg(REG_RESULT).pocket, 0);
    // an empty character vector: the blank scalar as prototype
    held(5, mkstr8("", 0));
    tonested(&reg(5).pocket);
    n = at(5);
    ASSERT_EQ(pkind(n), PK_NESTED);
    EXPECT_EQ(pshape(n)[0], 0u);
    W blank = P(P(rootarea[RW_POOL])[3 + 7])[5];
    EXPECT_EQ(static_cast<W*>(pdata(n))[0], blank);
    // an empty numeric vector: the shared 0
    held(5, getarray(ET_INT8, 1, 0));
    tonested(&reg(5).pocket);
    EXPECT_EQ(static_cast<W*>(pdata(at(5)))[0], rootarea[RW_ZERO]);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, UnshareCopiesOnlyWhatIsShared) {
    held(5, mkstr8("abc", 3));
    W* p = at(5);
    pocketunshare(&reg(5).pocket);
    EXPECT_EQ(at(5), p);   // one reference: no copy
    // a nested vector shared by two slots: the copy holds its items too
    held(6, mkint(300));
    held(5, nestedof({6}));
    pcount(at(5))++;
    reg(7).pocket = reg(5).pocket;
    UW itemcount = pcount(at(6));
    pocketunshare(&reg(5).pocket);
    EXPECT_NE(reg(5).pocket, reg(7).pocket);
    EXPECT_EQ(pcount(at(5)), 1u);
    EXPECT_EQ(pcount(at(7)), 1u);
    EXPECT_EQ(pcount(at(6)), itemcount + 1);
    EXPECT_TRUE(pocketsame(at(5), at(7)));
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, SameComparesWordsFromTheKindWordOn) {
    W* a = held(5, mkstr8("abc", 3));
    W* b = held(6, mkstr8("abc", 3));
    a = at(5);
    EXPECT_TRUE(pocketsame(a, b));
    pcount(b)++;
    EXPECT_TRUE(pocketsame(a, b));   // counts are not compared
    pcount(b)--;
    W* c = held(7, mkstr8("abd", 3));
    EXPECT_FALSE(pocketsame(at(5), c));
    EXPECT_FALSE(pocketsame(at(5), held(7, mkstr8("ab", 2))));
}

TEST_F(PockUtil, SimpleScalarsTest) {
    EXPECT_TRUE(allsimplescalars(held(5, mkstr8("ab", 2))));
    held(6, mkint(2));
    EXPECT_TRUE(allsimplescalars(held(5, nestedof({6}))));
    held(7, mkstr8("ab", 2));
    EXPECT_FALSE(allsimplescalars(held(5, nestedof({6, 7}))));
    W* e = getarray(ET_NESTED, 1, 0);
    pcount(at(7))++;
    static_cast<W*>(pdata(e))[0] = reg(7).pocket;
    EXPECT_FALSE(allsimplescalars(held(5, e)));   // judged by its prototype
}

TEST_F(PockUtil, ResultMovesIntoTheRightArgument) {
    reg(REG_RIGHT).pocket = A(mkstr8("old", 3));
    reg(REG_RESULT).pocket = A(mkstr8("new", 3));
    reg(REG_RESULT).data = 8;
    ztow();
    EXPECT_EQ(std::memcmp(pdata(P(reg(REG_RIGHT).pocket)), "new", 3), 0);
    EXPECT_EQ(reg(REG_RESULT).pocket, 0);
    EXPECT_EQ(reg(REG_RESULT).data, 0);
    slotrelease(&reg(REG_RIGHT).pocket);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, Base64Decoding) {
    struct Row {
        const char* text;
        std::string bytes;
    };
    const Row rows[] = {
        {"TWE=", "Ma"},          {"TWFu", "Man"},     {"TWFuTQ", "ManM"},
        {"TWFu\nTQ", "Man"},     {"", ""},            {"T", ""},
        {"/+/+", "\xFF\xEF\xFE"}, {"TWFu=TWFu", "Man"},
    };
    for (const Row& r : rows) {
        W* p = held(5, b64toarr(r.text, std::strlen(r.text)));
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ptype(p), ET_INT8);
        ASSERT_EQ(pshape(p)[0], r.bytes.size());
        EXPECT_EQ(std::memcmp(pdata(p), r.bytes.data(), r.bytes.size()), 0);
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, TaggedNumbersAreNarrowed) {
    NumRec r{};
    r.type = ET_FLOAT;
    double x = 3.0;
    std::memcpy(r.value, &x, 8);
    W* p = held(5, mknumrec(&r));
    EXPECT_EQ(ptype(p), ET_INT8);
    x = 2.5;
    std::memcpy(r.value, &x, 8);
    p = held(5, mknumrec(&r));
    EXPECT_EQ(ptype(p), ET_FLOAT);
    double c[2] = {1.5, 0};
    r.type = ET_CMPX;
    std::memcpy(r.value, c, 16);
    p = held(5, mknumrec(&r));
    EXPECT_EQ(ptype(p), ET_FLOAT);   // no imaginary part
    c[1] = 1;
    std::memcpy(r.value, c, 16);
    EXPECT_EQ(ptype(held(5, mknumrec(&r))), ET_CMPX);
    r.type = ET_INT32;
    EXPECT_EQ(apl_catch([&] { mknumrec(&r); }), ERR_DOMAIN);
    p = held(5, mkdecu64(1000));
    EXPECT_EQ(ptype(p), ET_INT16);
    p = held(5, mkdecu64(UINT64_MAX));
    EXPECT_EQ(ptype(p), ET_DECF_BID);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(PockUtil, AddRefCounts) {
    W slot = 0;
    EXPECT_EQ(addref(&slot), 0);
    held(5, mkstr8("q", 1));
    UW c = pcount(at(5));
    EXPECT_EQ(addref(&reg(5).pocket), reg(5).pocket);
    EXPECT_EQ(pcount(at(5)), c + 1);
    pcount(at(5))--;
}

// ---- services for I-beams ------------------------------------------------------------------------

// Every free block's body is 0xAA throughout.
bool freeblocksscribbled() {
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b < 0) continue;
        auto* c = reinterpret_cast<uint8_t*>(b + 1);
        for (UW i = 0; i < UW(*b - 1) * sizeof(W); i++)
            if (c[i] != 0xAA) return false;
    }
    return true;
}

TEST_F(PockUtil, ScribbleFillsFreeBlocksAndLeavesLiveOnes) {
    held(5, mkstr8("keep this text", 14));
    held(7, getarray(ET_INT32, 1, 40));   // to become a free block between live ones
    held(6, mkstr8("and this", 8));
    slotrelease(&reg(7).pocket);
    reg(REG_RIGHT).pocket = addref(&rootarea[RW_ZILDE]);
    W ones = pcount(P(rootarea[RW_ONE]));
    EXPECT_EQ(A(scribblefree()), rootarea[RW_ONE]);
    EXPECT_EQ(pcount(P(rootarea[RW_ONE])), ones);   // no reference added
    EXPECT_TRUE(freeblocksscribbled());
    EXPECT_EQ(std::memcmp(pdata(at(5)), "keep this text", 14), 0);
    EXPECT_EQ(std::memcmp(pdata(at(6)), "and this", 8), 0);
    // the heap still allocates from the scribbled blocks
    held(7, mkstr8("more", 4));
    EXPECT_EQ(wscheckguarded(), 0);
    slotrelease(&reg(REG_RIGHT).pocket);
}

TEST_F(PockUtil, ScribbleWantsAnEmptyVector) {
    struct Row {
        uint32_t rank;
        UW len;
        uint32_t err;
    };
    const Row rows[] = {{0, 1, ERR_RANK}, {2, 0, ERR_RANK}, {1, 2, ERR_LENGTH}, {1, 0, 0}};
    for (const Row& r : rows) {
        W* a = r.rank == 2 ? getmatrix(ET_WCHAR8, 0, 0) : getarray(ET_WCHAR8, r.rank, r.len);
        if (r.rank == 1) pshape(a)[0] = r.len;
        std::memset(pdata(a), 'x', r.len);
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = A(a);
        EXPECT_EQ(apl_catch([] { scribblefree(); }), r.err) << r.rank << " " << r.len;
    }
    slotrelease(&reg(REG_RIGHT).pocket);
}

TEST_F(PockUtil, SubstitutesVectorIsMadeOnFirstUseAndReleasesOldItems) {
    slotrelease(&stateentry(SE_IBEAMHOOKS));
    W* v = held(5, mkstr8("first", 5));
    ibeam2041set(2, A(v));
    W* hooks = P(stateentry(SE_IBEAMHOOKS));
    ASSERT_EQ(ptype(hooks), ET_NESTED);
    ASSERT_EQ(pocketcount(hooks), 2u);
    EXPECT_EQ(elem<W>(hooks, 0), 0);
    EXPECT_EQ(elem<W>(hooks, 1), reg(5).pocket);
    EXPECT_EQ(pcount(at(5)), 2u);
    held(6, mkfloat(0.5));
    ibeam2041set(2, reg(6).pocket);
    hooks = P(stateentry(SE_IBEAMHOOKS));
    EXPECT_EQ(elem<W>(hooks, 1), reg(6).pocket);
    EXPECT_EQ(pcount(at(5)), 1u);   // the old item lost its reference
    ibeam2041set(1, reg(5).pocket);
    ibeam2041set(2, 0);   // nothing stored
    hooks = P(stateentry(SE_IBEAMHOOKS));
    EXPECT_EQ(elem<W>(hooks, 0), reg(5).pocket);
    EXPECT_EQ(elem<W>(hooks, 1), 0);
    EXPECT_EQ(pcount(at(6)), 1u);
    EXPECT_EQ(apl_catch([] { ibeam2041set(3, 0); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([] { ibeam2041set(0, 0); }), ERR_DOMAIN);
    slotrelease(&stateentry(SE_IBEAMHOOKS));
    EXPECT_EQ(pcount(at(5)), 1u);
}

TEST_F(PockUtil, SubstitutesAreReadWithoutAReference) {
    slotrelease(&stateentry(SE_IBEAMHOOKS));
    EXPECT_EQ(ibeam2041get(1), W(0)) << "no vector yet";
    held(5, mkstr8("sub", 3));
    ibeam2041set(2, reg(5).pocket);
    const UW count = pcount(at(5));
    EXPECT_EQ(ibeam2041get(1), W(0)) << "the other item is absent";
    EXPECT_EQ(ibeam2041get(2), reg(5).pocket);
    EXPECT_EQ(pcount(at(5)), count);
    for (int n : {0, 3, -1}) EXPECT_EQ(ibeam2041get(n), W(0)) << n;
    slotrelease(&stateentry(SE_IBEAMHOOKS));
    slotrelease(&reg(5).pocket);
}

TEST_F(PockUtil, SubstitutesVectorKeepsAValueThatMovesWhileItIsMade) {
    slotrelease(&stateentry(SE_IBEAMHOOKS));
    ibeam2041set(1, A(held(5, mkstr8("moving", 6))));
    EXPECT_EQ(elem<W>(P(stateentry(SE_IBEAMHOOKS)), 0), reg(5).pocket);
    slotrelease(&stateentry(SE_IBEAMHOOKS));
}

bool holds(W* vec, W item) {
    if (ptype(vec) != ET_NESTED) return false;
    for (UW i = 0; i < pocketcount(vec); i++)
        if (elem<W>(vec, i) == item) return true;
    return false;
}

TEST_F(PockUtil, UniqueNamespacesAreListedWithAReference) {
    held(5, nsnew());
    W c = pcount(at(5));
    held(6, nsdropunique());
    EXPECT_EQ(holds(at(6), reg(5).pocket), c == 1);
    if (c == 1) {
        EXPECT_EQ(pcount(at(5)), 2u);
    }
    slotrelease(&reg(6).pocket);
    // a second holder makes it shared
    pcount(at(5))++;
    reg(7).pocket = reg(5).pocket;
    held(6, nsdropunique());
    EXPECT_FALSE(holds(at(6), reg(5).pocket));
    EXPECT_EQ(pcount(at(5)), c + 1);
}

}  // namespace

namespace {

// An array of type t holding the values (a decimal or complex one from doubles).
W* valuesof(uint32_t t, uint32_t rank, const std::vector<double>& v) {
    W* p = getarray(t, rank, v.size());
    if (rank == 1) pshape(p)[0] = v.size();
    void* d = pdata(p);
    for (UW i = 0; i < v.size(); i++) {
        switch (t) {
        case ET_BOOL:
            if (i % 8 == 0) static_cast<uint8_t*>(d)[i / 8] = 0;
            static_cast<uint8_t*>(d)[i / 8] |= uint8_t(int(v[i]) << (7 - i % 8));
            break;
        case ET_INT8: static_cast<int8_t*>(d)[i] = int8_t(v[i]); break;
        case ET_WCHAR8: static_cast<uint8_t*>(d)[i] = uint8_t(v[i]); break;
        case ET_INT16: static_cast<int16_t*>(d)[i] = int16_t(v[i]); break;
        case ET_INT32: static_cast<int32_t*>(d)[i] = int32_t(v[i]); break;
        case ET_INT64: static_cast<int64_t*>(d)[i] = int64_t(v[i]); break;
        case ET_FLOAT: static_cast<double*>(d)[i] = v[i]; break;
        case ET_CMPX: static_cast<double*>(d)[2 * i] = v[i], static_cast<double*>(d)[2 * i + 1] = 0.5; break;
        default: {
            BID_UINT128 x = binary64_to_bid128(v[i], BID_ROUNDING_TO_NEAREST, decstatus());
            std::memcpy(static_cast<uint8_t*>(d) + 16 * i, &x, 16);
        }
        }
    }
    return p;
}

// The array p in the right register (its last occupant released).
W* held(W* p) {
    W v = A(p);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = v;
    return p;
}

TEST_F(PockUtil, ElementReadersGiveTheDefaultRatherThanFail) {
    struct R { const char* name; uint32_t t; uint32_t rank; std::vector<double> v; UW index; int32_t i; double r; };
    const R cases[] = {
        {"int32 in range", ET_INT32, 1, {10, 20, 30}, 1, 20, 20},
        {"int32 beyond the end", ET_INT32, 1, {10, 20, 30}, 5, -1, -1},
        {"one element at any index", ET_INT8, 1, {7}, 5, 7, -1},
        {"scalar at any index", ET_INT16, 0, {-300}, 9, -300, -1},
        {"float truncated", ET_FLOAT, 1, {2.9, -2.9}, 1, -2, -2.9},
        {"float beyond 32 bits", ET_FLOAT, 1, {3e9, 1}, 0, -1, 3e9},
        {"boolean", ET_BOOL, 1, {0, 1, 1}, 2, 1, 1},
        {"int64 low word", ET_INT64, 1, {4294967298.0, 1}, 0, 2, -1},
        {"decimal", ET_DECF_BID, 1, {-7.5, 1}, 0, -7, -7.5},
        {"complex", ET_CMPX, 1, {1.5, 2}, 1, -1, 2},
        {"characters", ET_WCHAR8, 1, {65, 66}, 0, -1, -1},
    };
    for (const R& c : cases) {
        SCOPED_TRACE(c.name);
        W* p = held(valuesof(c.t, c.rank, c.v));
        EXPECT_EQ(pock_intat(p, c.index, -1), c.i);
        EXPECT_EQ(pock_realat(p, c.index, -1), c.r);
    }
    EXPECT_EQ(pock_intat(nullptr, 0, 4), 4);
    EXPECT_EQ(pock_realat(held(getarray(ET_NESTED, 1, 0)), 0, 4), 4);
    clearregs();
}

TEST_F(PockUtil, FirstElementThroughTheReaders) {
    double x;
    EXPECT_EQ(pock_firstreal(held(valuesof(ET_INT16, 1, {-300, 2})), &x), 1);
    EXPECT_EQ(x, -300);
    BID_UINT128 d;
    pock_firstdec(held(valuesof(ET_FLOAT, 1, {0.1})), &d);
    BID_UINT128 tenth = bid128_from_string(const_cast<char*>("0.1"), BID_ROUNDING_TO_NEAREST, decstatus());
    EXPECT_TRUE(d.w[0] == tenth.w[0] && d.w[1] == tenth.w[1]);
    EXPECT_EQ(pock_firstint64(held(valuesof(ET_DECF_BID, 1, {4294967298.0}))), 4294967298);
    EXPECT_EQ(pock_firstreal(held(getarray(ET_INT8, 1, 0)), &x), 1);   // the prototype
    EXPECT_EQ(x, 0);
    held(valuesof(ET_CMPX, 1, {1}));
    EXPECT_EQ(apl_catch([&] { pock_firstreal(P(reg(REG_RIGHT).pocket), &x); }), uint32_t(ERR_DOMAIN));
    clearregs();
}

// valuesof with a shape of any rank.
W* shaped(uint32_t t, std::vector<UW> shape, const std::vector<double>& v) {
    ProtectedLocal flat;
    protpush(&flat, A(valuesof(t, 1, v)));
    W* p = getarray(t, uint32_t(shape.size()), v.size());
    for (UW k = 0; k < shape.size(); k++) pshape(p)[k] = shape[k];
    std::memcpy(pdata(p), pdata(P(flat.pocket)), (pwords(P(flat.pocket)) - 4) * sizeof(W));
    _relpref(&flat.pocket);
    protdrop(&flat);
    return p;
}

std::vector<double> numbers(W* p) {
    std::vector<double> out;
    for (UW i = 0; i < pocketcount(p); i++) out.push_back(pock_realat(p, i, -99));
    return out;
}

TEST_F(PockUtil, ItemAtPicksAnElementOrAMatrixRow) {
    struct R {
        const char* name;
        uint32_t t;
        std::vector<UW> shape;
        std::vector<double> v;
        UW index;
        uint32_t rank;                // of the result
        std::vector<double> expect;   // its elements
    };
    const R cases[] = {
        {"vector element", ET_INT32, {3}, {10, 20, 30}, 1, 0, {20}},
        {"beyond the end gives the last", ET_INT32, {3}, {10, 20, 30}, 9, 0, {30}},
        {"scalar at any index", ET_FLOAT, {}, {2.5}, 4, 0, {2.5}},
        {"rank 3 in ravel order", ET_INT8, {2, 1, 2}, {1, 2, 3, 4}, 2, 0, {3}},
        {"matrix row", ET_INT16, {3, 2}, {1, 2, 300, 400, 5, 6}, 1, 1, {300, 400}},
        {"beyond the last row", ET_INT16, {3, 2}, {1, 2, 300, 400, 5, 6}, 7, 1, {5, 6}},
        {"boolean row off a byte boundary", ET_BOOL, {2, 5}, {0, 0, 0, 0, 0, 1, 0, 1, 1, 1}, 1, 1, {1, 0, 1, 1, 1}},
    };
    for (const R& c : cases) {
        SCOPED_TRACE(c.name);
        W* p = held(shaped(c.t, c.shape, c.v));
        W* r = pock_itemat(p, c.index);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(reg(5).pocket, A(r)) << "the result stays in the scratch register";
        EXPECT_EQ(prank(r), c.rank);
        if (c.rank == 1) EXPECT_EQ(ptype(r), c.t) << "a row keeps the matrix's type";
        EXPECT_EQ(numbers(r), c.expect);
    }
    EXPECT_EQ(pock_itemat(held(getarray(ET_INT8, 1, 0)), 0), nullptr);
    W* nested = held(getarray(ET_NESTED, 2, 0));
    pshape(nested)[0] = pshape(nested)[1] = 0;
    EXPECT_EQ(pock_itemat(nested, 0), nested) << "a nested matrix is itself";
    EXPECT_EQ(pcount(nested), 2u);
    slotrelease(&reg(5).pocket);
    clearregs();
}

TEST_F(PockUtil, AddIntShiftsIntoInt32OrLeavesTheValue) {
    held(shaped(ET_INT8, {2, 2}, {0, 1, 2, 127}));
    arr_addint(&reg(REG_RIGHT).pocket, 1);
    W* r = P(reg(REG_RIGHT).pocket);
    EXPECT_EQ(ptype(r), ET_INT32);
    EXPECT_EQ(prank(r), 2u);
    EXPECT_EQ(pshape(r)[1], 2u);
    EXPECT_EQ(numbers(r), (std::vector<double>{1, 2, 3, 128}));
    struct R { const char* name; uint32_t t; std::vector<UW> shape; std::vector<double> v; int32_t offset; uint32_t err; };
    const R bad[] = {
        {"rank 3", ET_INT8, {1, 1, 1}, {1}, 1, ERR_RANK},
        {"not a whole number", ET_FLOAT, {2}, {1, 1.5}, 1, ERR_DOMAIN},
        {"beyond 32 bits", ET_INT32, {2}, {0, 2147483647}, 1, ERR_DOMAIN},
        {"characters", ET_WCHAR8, {1}, {65}, 1, ERR_DOMAIN},
    };
    for (const R& c : bad) {
        SCOPED_TRACE(c.name);
        std::vector<double> before = numbers(held(shaped(c.t, c.shape, c.v)));
        EXPECT_EQ(apl_catch([&] { arr_addint(&reg(REG_RIGHT).pocket, c.offset); }), c.err);
        W* p = P(reg(REG_RIGHT).pocket);
        EXPECT_EQ(ptype(p), c.t == ET_INT32 ? ET_INT32 : c.t) << "the value is left in place";
        EXPECT_EQ(numbers(p), before);
    }
    held(shaped(ET_FLOAT, {}, {-3}));
    arr_addint(&reg(REG_RIGHT).pocket, -2);
    EXPECT_EQ(prank(P(reg(REG_RIGHT).pocket)), 0u);
    EXPECT_EQ(numbers(P(reg(REG_RIGHT).pocket)), (std::vector<double>{-5}));
    clearregs();
}

}  // namespace
