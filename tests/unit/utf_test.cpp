// UTF-8 and UTF-16 conversions and character width changes.
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "format/utf.h"
#include "guardpage.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "wsfixture.h"

namespace {

std::vector<uint32_t> codepoints(W* v) {
    std::vector<uint32_t> r;
    for (UW i = 0; i < pocketcount(v); i++) r.push_back(charat(v, i));
    return r;
}

// A protected local holding a new array of the given type and code points.
struct Held {
    ProtectedLocal rec;
    Held(uint32_t type, std::initializer_list<uint32_t> cps, uint32_t rank = 1) {
        protpush(&rec, A(getarray(type, rank, cps.size())));
        W* p = P(rec.pocket);
        UW i = 0;
        for (uint32_t c : cps) {
            void* d = pdata(p);
            if (type == ET_WCHAR32) static_cast<uint32_t*>(d)[i] = c;
            else if (type == ET_WCHAR16) static_cast<uint16_t*>(d)[i] = uint16_t(c);
            else static_cast<uint8_t*>(d)[i] = uint8_t(c);
            i++;
        }
    }
    ~Held() { protdrop(&rec); }
    W* p() const { return P(rec.pocket); }
};

// ---- UTF-8 sequences ------------------------------------------------------------------------

struct Seq {
    uint32_t cp;
    std::vector<uint8_t> bytes;
};

const Seq sequences[] = {
    {0x41, {0x41}},
    {0x7F, {0x7F}},
    {0x80, {0xC2, 0x80}},
    {0x2374, {0xE2, 0x8D, 0xB4}},            // ⍴
    {0xD800, {0xED, 0xA0, 0x80}},            // a surrogate passes as it is
    {0x1F600, {0xF0, 0x9F, 0x98, 0x80}},
    {0x200000, {0xF8, 0x88, 0x80, 0x80, 0x80}},
    {0x7FFFFFFF, {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}},
};

TEST(Utf8, EncodesAndDecodesEverySequenceLength) {
    for (const Seq& s : sequences) {
        SCOPED_TRACE(s.cp);
        uint8_t buf[8];
        int n = utf8_put(s.cp, buf);
        ASSERT_EQ(n, int(s.bytes.size()));
        EXPECT_EQ(std::vector<uint8_t>(buf, buf + n), s.bytes);
        int32_t cp = -1;
        EXPECT_EQ(utf8_get(&cp, s.bytes.data()), n);
        EXPECT_EQ(uint32_t(cp), s.cp);
    }
}

TEST(Utf8, RefusesValuesBeyondThirtyOneBits) {
    uint8_t buf[8];
    EXPECT_EQ(utf8_put(0x80000000u, buf), -1);
}

TEST(Utf8, OverlongNulIsAcceptedOtherOverlongsAreNot) {
    const uint8_t nul[] = {0xC0, 0x80, 0};
    int32_t cp = -1;
    EXPECT_EQ(utf8_get(&cp, nul), 2);
    EXPECT_EQ(cp, 0);
    EXPECT_EQ(utf8_count(reinterpret_cast<const uint8_t*>("\xC0\x80" "a")), 2u);
    const uint8_t bad[] = {0xC1, 0x81, 0};
    cp = 7;
    EXPECT_EQ(utf8_get(&cp, bad), -1);
    EXPECT_EQ(cp, 7);   // untouched on failure
}

TEST(Utf8, NulInsideASequenceIsMalformed) {
    const uint8_t cut[] = {0xE2, 0x8D, 0};
    int32_t cp;
    EXPECT_EQ(utf8_get(&cp, cut), -1);
    EXPECT_EQ(utf8_getn(&cp, cut, 2), -1);   // and no byte beyond the count is read
}

TEST(Utf8, NulFlagWritesZeroAsTwoBytes) {
    const uint32_t zero = 0;
    uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(toutf8(&zero, 4, 1, out, 4, 1), 2);
    EXPECT_EQ(out[0], 0xC0);
    EXPECT_EQ(out[1], 0x80);
    EXPECT_EQ(toutf8(&zero, 4, 1, out, 4, 0), 1);
    EXPECT_EQ(out[0], 0);
}

TEST(Utf8, ToUtf8CountsAndChecksCapacity) {
    const char16_t apl[] = u"x←⍳3";
    EXPECT_EQ(toutf8(apl, 2, 4, nullptr, 0, 0), 1 + 3 + 3 + 1);
    uint8_t out[8];
    EXPECT_EQ(toutf8(apl, 2, 4, out, 7, 0), -1);
    EXPECT_EQ(toutf8(apl, 2, 4, out, 8, 0), 8);
    EXPECT_EQ(std::memcmp(out, "x←⍳3", 8), 0);
    EXPECT_EQ(toutf8(apl, 3, 4, nullptr, 0, 0), -1);   // no such width
}

TEST(Utf8, DecodesAplText) {
    const char* t = "⍴⍳¨⎕IO←0";
    std::vector<uint32_t> want = {0x2374, 0x2373, 0xA8, 0x2395, 'I', 'O', 0x2190, '0'};
    EXPECT_EQ(utf8_count(reinterpret_cast<const uint8_t*>(t)), want.size());
    uint32_t out[16];
    W n = fromutf8(reinterpret_cast<const uint8_t*>(t), std::strlen(t), out, 4, 16);
    ASSERT_EQ(n, W(want.size()));
    EXPECT_EQ(std::vector<uint32_t>(out, out + n), want);
    uint16_t narrow[16];
    EXPECT_EQ(fromutf8(reinterpret_cast<const uint8_t*>(t), std::strlen(t), narrow, 2, 16), n);
    EXPECT_EQ(narrow[0], 0x2374);
}

TEST(Utf8, FromUtf8MakesProgressOverMalformedBytesWithinTheLeadCount) {
    // a stray continuation byte, a bad lead byte, a cut sequence at the end
    const uint8_t t[] = {'a', 0x80, 0xFF, 'b', 0xE2, 0x8D};
    uint32_t out[8];
    W n = fromutf8(t, sizeof t, out, 4, 8);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(out[0], uint32_t('a'));
    EXPECT_EQ(out[1], 0xFFFDu);
    EXPECT_EQ(out[2], uint32_t('b'));
    EXPECT_EQ(out[3], 0xFFFDu);
    EXPECT_LE(UW(n), utf8_leadcount(t, t + sizeof t));
    EXPECT_EQ(fromutf8(t, sizeof t, out, 4, 3), -1);   // the destination filled up
}

// A name's bytes that begin no character in its shortest form stand as
// U+DC00 + byte, and encode back to the bytes they came from.
TEST(Utf8, NamesKeepTheirBytesThatAreNoUtf8) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> chars;
    };
    const Case cases[] = {
        {{'a', 0xE2, 0x8D, 0xB3}, {'a', 0x2373}},                     // text
        {{0xF0, 0x9F, 0x98, 0x80}, {0x1F600}},                        // beyond the 16-bit plane
        {{'b', 0xFF, 'c'}, {'b', 0xDCFF, 'c'}},                       // no lead byte
        {{0x80, 'x'}, {0xDC80, 'x'}},                                 // a stray continuation byte
        {{0xE2, 0x8D}, {0xDCE2, 0xDC8D}},                             // cut short
        {{0xC0, 0x80}, {0xDCC0, 0xDC80}},                             // NUL in two bytes
        {{0xC1, 0x81}, {0xDCC1, 0xDC81}},                             // overlong
        {{0xED, 0xB2, 0x80}, {0xDCED, 0xDCB2, 0xDC80}},               // a surrogate
        {{0xF4, 0x90, 0x80, 0x80}, {0xDCF4, 0xDC90, 0xDC80, 0xDC80}}, // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        uint32_t out[8];
        W n = fromutf8name(c.bytes.data(), c.bytes.size(), out, 4, 8);
        ASSERT_GE(n, 0);
        EXPECT_EQ(std::vector<uint32_t>(out, out + n), c.chars);
        uint8_t back[32];
        W k = toutf8(c.chars.data(), 4, c.chars.size(), back, sizeof back, UTF8_RAW);
        ASSERT_GE(k, 0);
        EXPECT_EQ(std::vector<uint8_t>(back, back + k), c.bytes);
    }
}

TEST(Utf8, LeadCount) {
    const uint8_t* t = reinterpret_cast<const uint8_t*>("a⍴b");
    EXPECT_EQ(utf8_leadcount(t, t + 5), 3u);
    EXPECT_EQ(utf8_leadcount(t + 5, t), 0u);
}

class UtfWs : public WsFixture {};

TEST_F(UtfWs, Utf8VectorBuildsCodePointsOrRefusesMalformedText) {
    const char* t = "a⍵";
    W* v = utf8_vector(reinterpret_cast<const uint8_t*>(t), std::strlen(t));
    EXPECT_EQ(ptype(v), uint32_t(ET_WCHAR32));
    EXPECT_EQ(codepoints(v), (std::vector<uint32_t>{'a', 0x2375}));
    W h = A(v);
    _relpref(&h);
    const uint8_t bad[] = {'a', 0xC1, 0x81, 0};
    EXPECT_EQ(apl_catch([&] { utf8_vector(bad, 3); }), uint32_t(ERR_DOMAIN));
}

// ---- UTF-16 ----------------------------------------------------------------------------------

TEST(Utf16, TowideWritesPairsOnlyWhenAllowed) {
    const uint32_t smile[] = {'a', 0x1F600};
    char16_t out[8];
    EXPECT_EQ(towide(out, 8, smile, 2, ET_WCHAR32, 1), 3u);
    EXPECT_EQ(out[1], 0xD83D);
    EXPECT_EQ(out[2], 0xDE00);
    out[0] = 0;
    EXPECT_EQ(apl_catch([&] { towide(out, 8, smile, 2, ET_WCHAR32, 0); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(out[0], u'a');   // written before the refusal
}

TEST(Utf16, TowideWritesTheLastCodePointAsAPairAndRefusesAnyBeyondIt) {
    const uint32_t last[] = {0x10FFFF};
    char16_t out[4];
    EXPECT_EQ(towide(out, 4, last, 1, ET_WCHAR32, 1), 2u);
    EXPECT_EQ(out[0], 0xDBFF);
    EXPECT_EQ(out[1], 0xDFFF);
    // no pair stands for these: never another character in their place
    for (uint32_t big : {0x110000u, 0x7FFFFFFFu}) {
        const uint32_t text[] = {'a', big};
        out[0] = 0;
        EXPECT_EQ(apl_catch([&] { towide(out, 4, text, 2, ET_WCHAR32, 1); }), uint32_t(ERR_DOMAIN)) << big;
        EXPECT_EQ(out[0], u'a');
    }
}

TEST(Utf16, TowideStopsAtTheCapacity) {
    char16_t out[4];
    const uint32_t two[] = {'a', 0x1F600};
    EXPECT_EQ(towide(out, 2, two, 2, ET_WCHAR32, 1), 1u);   // the pair does not fit
    const uint8_t bytes[] = {'x', 'y', 'z'};
    EXPECT_EQ(towide(out, 2, bytes, 3, ET_WCHAR8, 0), 2u);
    EXPECT_EQ(apl_catch([&] { towide(out, 2, bytes, 3, ET_INT8, 0); }), uint32_t(ERR_DOMAIN));
}

TEST_F(UtfWs, FromwideJoinsPairsAndKeepsEveryOtherUnit) {
    struct Case {
        std::u16string in;
        std::vector<uint32_t> out;
    } cases[] = {
        {u"\xD83D\xDE00", {0x1F600}},
        {u"\xDC00", {0xDC00}},                  // a lone low surrogate
        {u"a\xD83D", {'a', 0xD83D}},            // a high surrogate last
        {u"\xD83D" u"A", {0xD83D, 'A'}},        // a broken pair loses nothing
        {u"\xD800" u"A", {0xD800, 'A'}},
        {u"\xD800\xD800\xDC00", {0xD800, 0x10000}},   // only a low surrogate completes a pair
        {u"⍳\xD83D\xDE00⍴", {0x2373, 0x1F600, 0x2374}},
    };
    for (const Case& c : cases) {
        W* v = fromwide(c.in.data(), nullptr, 0, c.in.size(), 0);
        EXPECT_EQ(codepoints(v), c.out);
        EXPECT_EQ(pwords(v), arraywords(ET_WCHAR32, 1, c.out.size()));   // the tail went back
        EXPECT_FALSE(kindword(v) & KW_KEEPTYPE);
        W h = A(v);
        _relpref(&h);
    }
}

// A text that ends where readable memory ends: the next page cannot be read.
TEST_F(UtfWs, FromwideNeverReadsPastTheText) {
    const std::u16string cases[] = {u"\xDBFF", u"ab\xDBFF", u"\xD83D\xDE00\xDBFF"};
    const std::vector<uint32_t> want[] = {{0xDBFF}, {'a', 'b', 0xDBFF}, {0x1F600, 0xDBFF}};
    for (size_t i = 0; i < std::size(cases); i++) {
        GuardedBytes g(cases[i].size() * sizeof(char16_t));
        W* v = fromwide(g.tailcopy(cases[i].data(), cases[i].size()), nullptr, 0, cases[i].size(), 0);
        EXPECT_EQ(codepoints(v), want[i]);
        W h = A(v);
        _relpref(&h);
    }
}

TEST_F(UtfWs, FromwideReadsAHolderPocketFromItsStart) {
    Held text(ET_WCHAR16, {'a', 'b', 0x2374, 'c'});
    W* v = fromwide(nullptr, &text.rec.pocket, 1, 2, 2);
    EXPECT_EQ(codepoints(v), (std::vector<uint32_t>{'b', 0x2374}));
    EXPECT_TRUE(kindword(v) & KW_KEEPTYPE);
    W h = A(v);
    _relpref(&h);
}

TEST(Utf16, TypedUnitsJoinPairsIntoOneCharacter) {
    struct Case {
        const char* what;
        std::vector<uint32_t> units;
        std::vector<char32_t> typed;   // what each unit completes (0: nothing yet)
    } cases[] = {
        {"a pair", {0xD83D, 0xDE00}, {0, U'\U0001F600'}},
        {"the last pair there is", {0xDBFF, 0xDFFF}, {0, U'\U0010FFFF'}},
        {"characters of the plane around a pair", {'a', 0xD800, 0xDC00, 'b'}, {U'a', 0, U'\U00010000', U'b'}},
        {"a high half that a character follows is dropped", {0xD83D, 'x'}, {0, U'x'}},
        {"a high half after a high half", {0xD83D, 0xD83C, 0xDF89}, {0, 0, U'\U0001F389'}},
        {"a lone low half", {0xDE00, 'y'}, {0xDE00, U'y'}},
        {"a low half after a pair pairs with nothing", {0xD83D, 0xDE00, 0xDE01}, {0, U'\U0001F600', 0xDE01}},
    };
    for (const Case& c : cases) {
        char16_t high = 0;
        std::vector<char32_t> got;
        for (uint32_t u : c.units) got.push_back(utf16_typed(&high, u));
        EXPECT_EQ(got, c.typed) << c.what;
        EXPECT_EQ(high, 0) << c.what << ": nothing left waiting";
    }
}

TEST(Utf16, Wtochar32StopsAtTheTerminatorOrTheCapacity) {
    char32_t out[4];
    EXPECT_EQ(wtochar32(out, 4, u"a\xD83D\xDE00"), 2u);
    EXPECT_EQ(out[1], U'\U0001F600');
    EXPECT_EQ(out[2], U'\0');
    EXPECT_EQ(wtochar32(out, 2, u"abc"), 2u);
    EXPECT_EQ(wtochar32(out, 4, u"x\xD83D"), 2u);   // a high surrogate before the end stays
    EXPECT_EQ(out[1], char32_t(0xD83D));
}

TEST_F(UtfWs, SplitLinesCutsAtCarriageReturnLineFeed) {
    ProtectedLocal slot;
    protpush(&slot);
    const char16_t t[] = {'a', 13, 10, 'b', 13, 10};
    splitlines16(t, &slot.pocket, 6, 0, 0);
    W* v = P(slot.pocket);
    ASSERT_EQ(pkind(v), uint32_t(PK_NESTED));
    ASSERT_EQ(pocketcount(v), 3u);
    W* items = static_cast<W*>(pdata(v));
    EXPECT_EQ(codepoints(P(items[0])), std::vector<uint32_t>{'a'});
    EXPECT_EQ(codepoints(P(items[1])), std::vector<uint32_t>{'b'});
    EXPECT_EQ(pocketcount(P(items[2])), 0u);

    splitlines16(t, &slot.pocket, 6, 2, 0);
    v = P(slot.pocket);
    ASSERT_EQ(prank(v), 2u);
    EXPECT_EQ(pshape(v)[0], 3u);
    EXPECT_EQ(pshape(v)[1], 1u);
    EXPECT_EQ(codepoints(v), (std::vector<uint32_t>{'a', 'b', ' '}));

    const char16_t lone[] = {'a', 13, 'b', 10, 'c'};
    splitlines16(lone, &slot.pocket, 5, 0, 0);
    EXPECT_EQ(pocketcount(P(slot.pocket)), 1u);
    splitlines16(lone, &slot.pocket, 0, 0, 0);   // an empty text is one empty line
    EXPECT_EQ(pocketcount(P(slot.pocket)), 1u);
    protdrop(&slot);
}

TEST_F(UtfWs, SplitLinesFormThreeMakesAScalarOfOneCharacter) {
    ProtectedLocal slot;
    protpush(&slot);
    splitlines16(u"⍴", &slot.pocket, 1, 3, 0);
    W* v = P(slot.pocket);
    EXPECT_EQ(prank(v), 0u);
    EXPECT_EQ(charat(v, 0), 0x2374u);
    EXPECT_EQ(pwords(v), arraywords(ET_WCHAR32, 0, 1));
    splitlines16(u"", &slot.pocket, 0, 3, 0);
    EXPECT_EQ(prank(P(slot.pocket)), 1u);
    EXPECT_EQ(pocketcount(P(slot.pocket)), 0u);
    splitlines16(u"ab", &slot.pocket, 2, 1, 0);
    EXPECT_EQ(codepoints(P(slot.pocket)), (std::vector<uint32_t>{'a', 'b'}));
    protdrop(&slot);
}

// ---- width changes --------------------------------------------------------------------------

TEST_F(UtfWs, WideningKeepsShapeAndValues) {
    Held m(ET_WCHAR8, {'a', 'b', 'c', 'd', 'e', 'f'}, 2);
    pshape(m.p())[0] = 2;
    pshape(m.p())[1] = 3;
    tochartype(&m.rec.pocket, ET_WCHAR32, 1);
    W* v = m.p();
    EXPECT_EQ(ptype(v), uint32_t(ET_WCHAR32));
    EXPECT_EQ(prank(v), 2u);
    EXPECT_EQ(pshape(v)[1], 3u);
    EXPECT_EQ(codepoints(v), (std::vector<uint32_t>{'a', 'b', 'c', 'd', 'e', 'f'}));
    EXPECT_TRUE(kindword(v) & KW_KEEPTYPE);
}

TEST_F(UtfWs, NarrowingThatDoesNotFitLeavesTheSlotAlone) {
    Held v(ET_WCHAR32, {'a', 0x100});
    W before = v.rec.pocket;
    EXPECT_EQ(apl_catch([&] { tochartype(&v.rec.pocket, ET_WCHAR8, 0); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(v.rec.pocket, before);
    EXPECT_EQ(ptype(v.p()), uint32_t(ET_WCHAR32));
    tochartype(&v.rec.pocket, ET_WCHAR16, 0);
    EXPECT_EQ(ptype(v.p()), uint32_t(ET_WCHAR16));
    EXPECT_EQ(codepoints(v.p()), (std::vector<uint32_t>{'a', 0x100}));
}

TEST_F(UtfWs, SameTypeWithTheFlagMakesAPrivateMarkedCopy) {
    Held v(ET_WCHAR32, {'x'});
    ProtectedLocal other;
    pcount(v.p())++;
    protpush(&other, v.rec.pocket);   // shared
    tochartype(&v.rec.pocket, ET_WCHAR32, 0);
    EXPECT_EQ(v.rec.pocket, other.pocket);   // nothing to do without the flag
    tochartype(&v.rec.pocket, ET_WCHAR32, 1);
    EXPECT_NE(v.rec.pocket, other.pocket);
    EXPECT_TRUE(kindword(v.p()) & KW_KEEPTYPE);
    EXPECT_FALSE(kindword(P(other.pocket)) & KW_KEEPTYPE);
    protdrop(&other);
}

TEST_F(UtfWs, NonCharacterArraysAreLeftAlone) {
    Held v(ET_INT8, {1, 2});
    W before = v.rec.pocket;
    tochartype(&v.rec.pocket, ET_WCHAR32, 1);
    EXPECT_EQ(v.rec.pocket, before);
}

TEST_F(UtfWs, DeepConversionGoesOneLevelIntoNestedArrays) {
    Held a(ET_WCHAR8, {'h', 'i'});
    Held b(ET_INT8, {5});
    ProtectedLocal n;
    protpush(&n, A(getarray(ET_NESTED, 1, 2)));
    static_cast<W*>(pdata(P(n.pocket)))[0] = a.rec.pocket;
    static_cast<W*>(pdata(P(n.pocket)))[1] = b.rec.pocket;
    pcount(a.p())++;
    pcount(b.p())++;
    tochartype_deep(&n.pocket, ET_WCHAR16, 0);
    W* items = static_cast<W*>(pdata(P(n.pocket)));
    EXPECT_EQ(ptype(P(items[0])), uint32_t(ET_WCHAR16));
    EXPECT_FALSE(kindword(P(items[0])) & KW_KEEPTYPE);   // cleared with the flag clear
    EXPECT_EQ(codepoints(P(items[0])), (std::vector<uint32_t>{'h', 'i'}));
    EXPECT_EQ(items[1], b.rec.pocket);   // other items are only shared
    protdrop(&n);
}

TEST_F(UtfWs, CharatReadsEveryWidthAndAnswersZeroOutsideIt) {
    Held w8(ET_WCHAR8, {'q'}), w16(ET_WCHAR16, {0x2374}), w32(ET_WCHAR32, {0x1F600}), num(ET_INT8, {7});
    EXPECT_EQ(charat(w8.p(), 0), uint32_t('q'));
    EXPECT_EQ(charat(w16.p(), 0), 0x2374u);
    EXPECT_EQ(charat(w32.p(), 0), 0x1F600u);
    EXPECT_EQ(charat(w32.p(), 1), 0u);
    EXPECT_EQ(charat(num.p(), 0), 0u);
    EXPECT_EQ(charat(nullptr, 0), 0u);
    EXPECT_EQ(widecount(w32.p()), 2u);
    EXPECT_EQ(widecount(w16.p()), 1u);
    EXPECT_EQ(widecount(num.p()), 0u);
}

TEST_F(UtfWs, ArrayConversionsUseTheArraysWidth) {
    Held v(ET_WCHAR16, {0x2374, 'x'});
    uint8_t out[8];
    EXPECT_EQ(arraytoutf8(v.p(), out, 8), 4);
    EXPECT_EQ(std::memcmp(out, "⍴x", 4), 0);
    char16_t w[4];
    EXPECT_EQ(arraytowide(w, 4, v.p(), 0), 2u);
    EXPECT_EQ(w[0], 0x2374);
}

}  // namespace
