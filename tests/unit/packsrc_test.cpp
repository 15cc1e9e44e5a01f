// The packed source of scripts: the lines packed and expanded again, the
// character set kept beside them, and what a fix keeps in its source record.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "classes/oo_core.h"
#include "classes/oo_memberpos.h"
#include "state/guard.h"
#include "classes/oo_packsrc.h"
#include "format/quaducs.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "oofixture.h"
#include "sifixture.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

class PackSrc : public OoFixture {
protected:
    void SetUp() override {
        OoFixture::SetUp();
        scripts();
        quaducs_init();
    }
    // The value of an APL expression into the protected local k.
    static void valueof(ProtectedLocal* k, const std::u32string& expr) {
        std::u32string line = U"packsrcvalue←" + expr;
        ASSERT_EQ(run(line.c_str()), 0u) << std::string(expr.begin(), expr.end());
        k->pocket = si_ref(symget(look(u"packsrcvalue")));
    }
    // The pocket in k (its reference moves) as the APL variable name.
    static void name(ProtectedLocal* k, const std::u16string& n) {
        W* node = find_symbol(n.data(), n.size(), ET_WCHAR16, sym_insert, nullptr);
        symset(node, k->pocket, NC_VAR);
        k->pocket = 0;
    }
    static bool truth(const std::u32string& expr) {
        std::u32string line = U"packsrcok←" + expr;
        if (run(line.c_str()) != 0) return false;
        W v = symget(look(u"packsrcok"));
        return isref(v) && isarray(P(v)) && pocketcount(P(v)) == 1 && pock_realat(P(v), 0, -1) == 1;
    }
    // The element types of the items of a nested vector.
    static std::vector<uint32_t> itemtypes(W v) {
        std::vector<uint32_t> t;
        for (UW i = 0, n = pkind(P(v)) == PK_NESTED ? pocketcount(P(v)) : 0; i < n; i++)
            t.push_back(ptype(P(static_cast<W*>(pdata(P(v)))[i])));
        return t;
    }
    // Packed records in the heap.
    static int packedrecords() {
        int n = 0;
        for (W* p = heapstart; *p; p += pwords(p))
            if (*p < 0 && ispackedsrc(A(p))) n++;
        return n;
    }
};

// ---- packed and expanded again -----------------------------------------------------------------------

struct RoundTrip {
    const char* what;
    const char32_t* lines;
};

const RoundTrip roundtrips[] = {
    {"lines of ASCII characters", U"'abc' 'def ghi' ':EndClass'"},
    {"an empty line among others", U"'ab' '' 'cd'"},
    {"no lines at all", U"0⍴⊂''"},
    {"lines of one and two bytes a character", U"'⍳⍴' 'x←1' 'plain'"},
    {"lines with characters beyond two bytes", U"'𝔸𝔹' (,'a') (,'€')"},
    {"more distinct characters than the set holds", U"(⊂⎕UCS 19968+⍳300),⊂'abc'"},
    {"many lines", U"⍕¨⍳3000"},
};

class PackSrcRoundTrip : public PackSrc, public testing::WithParamInterface<RoundTrip> {};

TEST_P(PackSrcRoundTrip, ExpandsToTheSameLinesOfTheSameTypes) {
    ProtectedLocal k[2];
    protpushn(k, 2);
    valueof(&k[0], GetParam().lines);
    k[1].pocket = si_ref(k[0].pocket);
    name(&k[1], u"lines");
    ASSERT_EQ(caughtrun([&] { fixpacksource(&k[0].pocket); }), 0u);
    ASSERT_TRUE(ispackedsrc(k[0].pocket));
    EXPECT_EQ(pwords(P(k[0].pocket)), W(PS_WORDS));
    EXPECT_TRUE(packedsrc_sound(P(k[0].pocket)));
    // expanded into a copy: the record stays
    k[1].pocket = si_ref(k[0].pocket);
    ASSERT_EQ(caughtrun([&] { fixunpacksource(&k[1].pocket); }), 0u);
    EXPECT_EQ(itemtypes(k[1].pocket), itemtypes(symget(look(u"lines"))));
    name(&k[1], u"back");
    EXPECT_TRUE(truth(U"back≡lines"));
    EXPECT_TRUE(ispackedsrc(k[0].pocket));
    prot_cutback(&k[1]);
    EXPECT_EQ(wscheckguarded(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, PackSrcRoundTrip, testing::ValuesIn(roundtrips),
                         [](const testing::TestParamInfo<RoundTrip>& i) { return casename(i.param.what, i.index); });

// ---- the character set -------------------------------------------------------------------------------

struct SetCase {
    const char* what;
    const char32_t* lines;
    const char32_t* set;   // what the set is, as APL
    uint32_t type;         // its element type (when not empty)
};

const SetCase sets[] = {
    {"distinct characters ascending", U"'banana' 'cab'", U"'abcn'", ET_WCHAR8},
    {"a character repeated", U"⊂300⍴'yx'", U"'xy'", ET_WCHAR8},
    {"empty lines", U"'' ''", U"''", ET_WCHAR8},
    {"two-byte characters make the set two bytes wide", U"'b⍳a' 'a'", U"'ab⍳'", ET_WCHAR16},
    {"four-byte characters make it four", U"'z𝔸' '€'", U"'z€𝔸'", ET_WCHAR32},
    {"the scan stops at the 257th character met", U"⊂⎕UCS⌽19968+⍳300", U"⎕UCS 20011+⍳257", ET_WCHAR16},
    {"the 257th distinct character is the last taken", U"(⊂⎕UCS 255+⍳256),⊂'ab'", U"'a',⎕UCS 255+⍳256", ET_WCHAR16},
    {"256 distinct characters leave room for more", U"⊂⎕UCS 31+⍳256", U"⎕UCS 31+⍳256", ET_WCHAR16},
};

class PackSrcSet : public PackSrc, public testing::WithParamInterface<SetCase> {};

TEST_P(PackSrcSet, HoldsTheDistinctCharactersInOrderOfTheNarrowestType) {
    ProtectedLocal k[2];   // the record, its set
    protpushn(k, 2);
    valueof(&k[0], GetParam().lines);
    ASSERT_EQ(caughtrun([&] { fixpacksource(&k[0].pocket); }), 0u);
    ASSERT_TRUE(ispackedsrc(k[0].pocket));
    k[1].pocket = si_ref(P(k[0].pocket)[PS_CHARS]);
    if (pocketcount(P(k[1].pocket))) {
        EXPECT_EQ(ptype(P(k[1].pocket)), GetParam().type);
    }
    name(&k[1], u"set");
    EXPECT_TRUE(truth(std::u32string(U"set≡") + GetParam().set));
    prot_cutback(&k[1]);
    EXPECT_EQ(wscheckguarded(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PackSrcSet, testing::ValuesIn(sets),
                         [](const testing::TestParamInfo<SetCase>& i) { return casename(i.param.what, i.index); });

// The set as a plain sorted insertion builds it.
TEST_F(PackSrc, TheSetAddsByBinarySearchInOrder) {
    CharSet s{};
    const char32_t in[] = U"qwertyqwertyasdf";
    for (const char32_t* c = in; *c; c++) ASSERT_TRUE(charset_add(&s, *c));
    EXPECT_EQ(std::u32string(s.c, s.n), U"adefqrstwy");
    // full at the 257th
    CharSet f{};
    for (char32_t c = 1000; c < 1256; c++) ASSERT_TRUE(charset_add(&f, c));
    EXPECT_FALSE(charset_add(&f, 5));
    EXPECT_EQ(f.n, UW(CHARSET_MOST));
    EXPECT_EQ(f.c[0], U'\5');
    EXPECT_EQ(f.c[CHARSET_MOST - 1], char32_t(1255));
}

// ---- failures ------------------------------------------------------------------------------------------

// Packing that runs out of room releases what it built, keeps the lines
// where they were and signals the error.
TEST_F(PackSrc, AnErrorWhilePackingLeavesTheLinesAndNothingBuilt) {
    ProtectedLocal k;
    protpush(&k);
    valueof(&k, U"(⊂⎕UCS 19968+⍳300),50000⍴⊂'a line of a script'");
    int before = packedrecords();
    wslimit = W(heapend - heapstart) * W(sizeof(W)) + 64;
    uint32_t e = caughtrun([&] { fixpacksource(&k.pocket); });
    wslimit = 0;
    EXPECT_EQ(e, uint32_t(ERR_WSFULL));
    EXPECT_EQ(packedrecords(), before);
    name(&k, u"after");
    EXPECT_TRUE(truth(U"after≡packsrcvalue"));
    EXPECT_EQ(wscheckguarded(), 0);
}

// A record whose lines expand to anything but lines is invalid compressed data.
TEST_F(PackSrc, ARecordThatExpandsToNoLinesIsInvalidData) {
    const char32_t* values[] = {U"⍳5", U"2 2⍴⊂'ab'", U"(1 2)(3 4)", U"'ab' (⊂'cd')"};
    for (const char32_t* v : values) {
        ProtectedLocal k;
        protpush(&k);
        valueof(&k, v);
        ASSERT_EQ(caughtrun([&] { fixpacksource(&k.pocket); }), 0u);
        EXPECT_EQ(caughtrun([&] { fixunpacksource(&k.pocket); }), uint32_t(ERR_DOMAIN));
        EXPECT_EQ(guardmsgno, 608);   // Invalid compressed data
        EXPECT_EQ(k.pocket, 0);
        protdrop(&k);
    }
    EXPECT_EQ(wscheckguarded(), 0);
}

// ---- the source record of a fix ------------------------------------------------------------------------

// A script given as lines is kept packed, and stays so when ⎕SRC reads it;
// one read from a file keeps the file's record.
TEST_F(PackSrc, AFixKeepsItsLinesPackedInItsSourceRecord) {
    auto item0 = [] {
        W ref = ooinfoitem(oons(symget(look(u"N"))), CI_SOURCE);
        W rec = isref(ref) ? static_cast<W*>(pdata(P(ref)))[0] : 0;
        return isref(rec) ? static_cast<W*>(pdata(P(rec)))[SR_LINES] : 0;
    };
    ASSERT_EQ(run(U"src←':Namespace N' '∇ r←F' 'r←1' '∇' ':EndNamespace' ⋄ ⎕FIX src"), 0u);
    EXPECT_TRUE(ispackedsrc(item0()));
    EXPECT_TRUE(truth(U"(⎕SRC N)≡src"));
    EXPECT_TRUE(ispackedsrc(item0()));
    EXPECT_TRUE(truth(U"(⎕SRC N)≡src"));
    EXPECT_EQ(wscheckguarded(), 0);
}

}  // namespace
