// The line scanner: token bytes, symbol vector entries, line headers, the
// character services and the token table.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exec/idioms.h"
#include "memory/pool.h"
#include "numeric/decconv.h"
#include "scanfixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

double numat(W* a, UW i) {
    const void* d = pdata(a);
    switch (ptype(a)) {
    case ET_BOOL: return (static_cast<const uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    case ET_INT32: return static_cast<const int32_t*>(d)[i];
    case ET_FLOAT: return static_cast<const double*>(d)[i];
    default: return NAN;
    }
}

std::vector<double> numbers(W* a) {
    std::vector<double> r;
    for (UW i = 0; i < pocketcount(a); i++) r.push_back(numat(a, i));
    return r;
}

// ---- token bytes -------------------------------------------------------------------------------

struct Line {
    std::u32string text;
    Bytes tokens;
};

const Line lines[] = {
    {U"", {103}},
    {U"1+2", {103, 0, 87, 2, 1, 87}},
    {U"x←2 3 4", {103, 112, 58, 1, 86}},
    {U"x ← 2 3 4", {103, 112, 58, 1, 86}},
    {U"'abc'", {103, 0, 87}},
    {U"'it''s'", {103, 0, 87}},
    {U"1 ⋄ 2", {103, 0, 87, 2, 0, 102, 1, 87, 2, 0, 102}},
    {U"⎕IO", {103, 2, 62}},
    {U"⎕io", {103, 2, 62}},
    {U"⎕PP←3", {103, 4, 62, 58, 0, 87}},
    {U"⎕", {103, 59}},
    {U"⎕NINFO", {103, 23, 61}},
    {U"⎕TS", {103, 26, 63}},
    {U"⎕R", {103, 9, 69}},
    {U"a.b.c", {103, 112, 0, 1, 28, 113, 0, 1, 28, 114, 0, 1, 29}},
    {U"(a).b", {103, 96, 112, 97, 0, 3, 28, 113, 0, 1, 29}},
    {U"a.⋄b", {103, 112, 0, 1, 28, 4, 0, 102, 113, 1, 0, 102}},
    {U"+.×", {103, 2, 68, 4}},
    {U"3J.5", {103, 0, 87}},
    {U"¯1.5E¯3", {103, 0, 87}},
    {U"x  ⍝ hi ", {103, 112, 2, 94, 0, 1, 13}},
    {U"'abc", {103, 0, 0, 81}},
    {U"x$y", {103, 112, 0, 1, 81, 114}},
    {U"1.2.3", {103, 0, 0, 81, 1, 87}},
    {U"()", {103, 0, 0, 81, 97}},
    {U"⎕XYZ", {103, 0, 0, 81}},
    {U"1 2 3", {103, 0, 86}},
    {U"5", {103, 0, 87}},
    {U"→⍬", {103, 57, 107}},
    {U"#.a ##", {103, 78, 0, 1, 28, 112, 0, 1, 29, 77}},
    {U"{⍵}", {103, 0, 0, 0, 27, 111, 1, 76, 0, 0, 52, 30, 111, 12, 6, 27}},
    {U"x^y∣z", {103, 112, 16, 113, 10, 114}},
};

class Scan : public ScanWs {};

TEST_F(Scan, LinesBecomeTheirTokenBytes) {
    for (const Line& l : lines) {
        SCOPED_TRACE(std::string(l.text.begin(), l.text.end()));
        ASSERT_EQ(scanline(l.text), 0);
        EXPECT_EQ(tokens(), l.tokens);
        EXPECT_EQ(ptype(line()), uint32_t(ET_WCHAR8));
        EXPECT_EQ(pcount(line()), 1u);
        EXPECT_EQ(reg(5).pocket, 0);   // the scratch reference is gone
        EXPECT_EQ(reinterpret_cast<uint8_t*>(reg(1).data), linetokens(line()) + l.tokens.size() - 1);
    }
}

TEST_F(Scan, ConstantsAndNamesFillTheSymbolVector) {
    ASSERT_EQ(scanline(U"x←2 3 4+x"), 0);
    ASSERT_EQ(entries(), 2u);
    EXPECT_EQ(name(0), u"x");
    EXPECT_EQ(numbers(value(1)), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(prank(value(1)), 1u);
    EXPECT_EQ(tokens(), (Bytes{103, 112, 58, 1, 86, 2, 112}));   // x again reuses its index

    ASSERT_EQ(scanline(U"1+2+1"), 0);
    EXPECT_EQ(entries(), 2u);
    EXPECT_EQ(tokens(), (Bytes{103, 0, 87, 2, 1, 87, 2, 0, 87}));
    EXPECT_EQ(prank(value(0)), 0u);
    EXPECT_EQ(numat(value(0), 0), 1);
}

TEST_F(Scan, NameCacheMarkersComeOffAndLeaveValuesAlone) {
    ASSERT_EQ(scanline(U"zz"), 0);
    W* node = entry(0);
    EXPECT_EQ(node[SYM_VALUE], 0);   // namescache_clear put the undefined value back
    EXPECT_EQ(symclass(node), uint32_t(NC_UNDEF));
}

TEST_F(Scan, StringsKeepTheirCharactersAndShapes) {
    struct Case {
        std::u32string in, value;
        uint32_t rank;
    } cases[] = {
        {U"'it''s'", U"it's", 1},
        {U"'a'", U"a", 0},
        {U"''", U"", 1},
        {U"'⍴⍳'", U"⍴⍳", 1},
        {U"''''", U"'", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
        ASSERT_EQ(scanline(c.in), 0);
        EXPECT_EQ(tokens(), (Bytes{103, 0, 87}));
        EXPECT_EQ(chars(value(0)), c.value);
        EXPECT_EQ(prank(value(0)), c.rank);
        EXPECT_TRUE(typeinfo[ptype(value(0))].flags & TF_CHAR);
    }
}

TEST_F(Scan, AnOpenQuoteMakesTheRestOfTheLineUnscannable) {
    ASSERT_EQ(scanline(U"x←'ab  "), 0);
    EXPECT_EQ(tokens(), (Bytes{103, 112, 58, 0, 1, 81}));
    EXPECT_EQ(chars(value(1)), U"'ab  ");
}

TEST_F(Scan, NumbersParseThroughTheNumberReader) {
    ASSERT_EQ(scanline(U"3J.5"), 0);
    ASSERT_EQ(ptype(value(0)), uint32_t(ET_CMPX));
    const double* z = static_cast<const double*>(pdata(value(0)));
    EXPECT_EQ(z[0], 3);
    EXPECT_EQ(z[1], 0.5);

    ASSERT_EQ(scanline(U"¯1.5E¯3"), 0);
    ASSERT_EQ(ptype(value(0)), uint32_t(ET_FLOAT));
    EXPECT_EQ(numat(value(0), 0), -1.5e-3);

    ASSERT_EQ(scanline(U"1 2J1"), 0);
    EXPECT_EQ(ptype(value(0)), uint32_t(ET_CMPX));
    EXPECT_EQ(pocketcount(value(0)), 2u);

    ASSERT_EQ(scanline(U"1\t2  3"), 0);   // tabs separate numbers too
    EXPECT_EQ(numbers(value(0)), (std::vector<double>{1, 2, 3}));
}

TEST_F(Scan, NumbersEndAtTheFirstTextThatDoesNotParse) {
    ASSERT_EQ(scanline(U"1 2 x"), 0);
    EXPECT_EQ(tokens(), (Bytes{103, 0, 86, 113}));
    EXPECT_EQ(numbers(value(0)), (std::vector<double>{1, 2}));
    ASSERT_EQ(scanline(U"1 2+3"), 0);
    EXPECT_EQ(tokens(), (Bytes{103, 0, 86, 2, 1, 87}));
    ASSERT_EQ(scanline(U"¯ 1"), 0);
    EXPECT_EQ(tokens(), (Bytes{103, 0, 0, 81, 1, 87}));
    EXPECT_EQ(chars(value(0)), U"¯");
}

TEST_F(Scan, OutOfBinaryRangeNumbersBecomeDecimal) {
    ASSERT_EQ(scanline(U"1E400"), 0);
    EXPECT_EQ(ptype(value(0)), uint32_t(ET_DECF_BID));
    ASSERT_EQ(scanline(U"1 1E400"), 0);
    EXPECT_EQ(ptype(value(0)), uint32_t(ET_DECF_BID));
    EXPECT_EQ(pocketcount(value(0)), 2u);
    // beyond decimal range too: the text cannot be scanned
    ASSERT_EQ(scanline(U"1E99999"), 0);
    EXPECT_EQ(tokens(), (Bytes{103, 0, 0, 81}));
    EXPECT_EQ(chars(value(0)), U"1E99999");
}

TEST_F(Scan, DecimalRepresentationMakesDecimalConstants) {
    scanhooks.curfr = [] { return int32_t(1287); };
    ASSERT_EQ(scanline(U"0.1"), 0);
    ASSERT_EQ(ptype(value(0)), uint32_t(ET_DECF_BID));
    Decimal128 d;
    std::memcpy(&d, pdata(value(0)), 16);
    _IDEC_flags f = 0;
    Decimal128 tenth = bid128_div(bid128_from_int32(1), bid128_from_int32(10), BID_ROUNDING_TO_NEAREST, &f);
    EXPECT_TRUE(bid128_quiet_equal(d, tenth, &f));   // exactly one tenth, not the binary value
    ASSERT_EQ(scanline(U"5"), 0);
    EXPECT_EQ(numat(value(0), 0), 5);   // whole decimals narrow to integers
    // Digits beyond a binary float's precision are read as decimals too.
    ASSERT_EQ(scanline(U"1.00000000000000000001 2"), 0);
    ASSERT_EQ(ptype(value(0)), uint32_t(ET_DECF_BID));
    std::memcpy(&d, pdata(value(0)), 16);
    Decimal128 tiny = bid128_scalbn(bid128_from_int32(1), -20, BID_ROUNDING_TO_NEAREST, &f);
    EXPECT_TRUE(bid128_quiet_equal(bid128_sub(d, bid128_from_int32(1), BID_ROUNDING_TO_NEAREST, &f), tiny, &f));
}

TEST_F(Scan, SystemNamesAreFoundAsWrittenOrUpperCased) {
    ASSERT_EQ(scanline(U"⎕io ⎕IO ⎕Io"), 0);
    EXPECT_EQ(tokens(), (Bytes{103, 2, 62, 2, 62, 2, 62}));
    ASSERT_EQ(scanline(U"⎕SE.x"), 0);
    EXPECT_EQ(tokens(), (Bytes{103, 13, 62, 0, 2, 28, 112, 0, 1, 29}));
    ASSERT_EQ(scanline(U"⎕OLDDMX ⎕\u2395"), 0);
    EXPECT_EQ(tokens()[2], 63);   // available; using it is the error
}

TEST_F(Scan, LongNamesAndLongConstantsTakeTheSuffix) {
    std::u32string t;
    for (int i = 0; i < 145; i++) t += U"n" + std::u32string(1, U'a' + i / 26) + std::u32string(1, U'a' + i % 26) + U" ";
    ASSERT_EQ(scanline(t), 0);
    Bytes b = tokens();
    EXPECT_EQ(b[144], 112 + 143);
    EXPECT_EQ(Bytes(b.end() - 4, b.end()), (Bytes{112, 0, 144, 95}));

    std::u32string s;
    for (int i = 0; i < 257; i++) s += U"'" + std::u32string(1, U'a' + i / 26) + std::u32string(1, U'a' + i % 26) + U"' ";
    ASSERT_EQ(scanline(s), 0);
    b = tokens();
    EXPECT_EQ(Bytes(b.end() - 5, b.end()), (Bytes{0, 87, 1, 0, 95}));
    EXPECT_EQ(entries(), 257u);
}

TEST_F(Scan, MoreThan4095NamesIsTooManyNames) {
    // Thousands of names: the relocation stress's whole-heap pass on each
    // allocation would take minutes here; the other scanner tests run under it.
    uint32_t saved = DFLAGS;
    DFLAGS &= ~DF_STRESS;
    std::u32string t;
    for (int i = 0; i < 4096; i++) {
        t += U"v";
        for (int k = i; k; k /= 26) t += char32_t(U'a' + k % 26);
        t += U" ";
    }
    EXPECT_EQ(scanline(t), SCAN_TOOMANY);
    EXPECT_EQ(reg(1).pocket, 0);
    EXPECT_EQ(reg(5).pocket, 0);
    EXPECT_EQ(entries(), 4095u);
    t.resize(t.size() - 8);   // fewer names fit
    EXPECT_EQ(scanline(t), 0);
    DFLAGS = saved;
}

TEST_F(Scan, LabelsOnlyAtTheStartOfALine) {
    ASSERT_EQ(scanline(U"lab:x"), 0);
    EXPECT_EQ(tokens(), (Bytes{103, 112, 106, 113}));
    EXPECT_EQ(header().label, 0);
    ASSERT_EQ(scanline(U"x←lab:"), 0);
    EXPECT_EQ(header().label, NOLABEL);
    EXPECT_EQ(tokens(), (Bytes{103, 112, 58, 113, 0, 2, 81}));
    EXPECT_EQ(chars(value(2)), U":");
    ASSERT_EQ(scanline(U"{lab:x}"), 0);
    EXPECT_EQ(header().label, NOLABEL);
    ASSERT_EQ(scanline(U"lab :x"), 0);   // only directly before the colon
    EXPECT_EQ(header().label, NOLABEL);
}

// The tokens of a line, in line order.
std::vector<Token> tokenlist(const Bytes& b) {
    std::vector<Token> r;
    Token t;
    for (W p = W(b.size()) - 1; p > 0;) {
        W s = tokread(b.data(), 0, p, &t);
        if (s < 0) break;
        r.insert(r.begin(), t);
        p = s - 1;
    }
    return r;
}

// Structure-token ids in line order.
std::vector<int> structids(const Bytes& b) {
    std::vector<int> ids;
    for (const Token& t : tokenlist(b))
        if (t.code == TK_STRUCT) ids.push_back(int(t.a));
    return ids;
}

TEST_F(Scan, ControlKeywords) {
    struct Case {
        std::u32string in;
        std::vector<int> ids;
        Bytes tail;   // the last bytes, when they matter
    } cases[] = {
        {U":If x", {0}, {}},
        {U":if x", {0}, {}},
        {U":IF x", {0}, {}},
        {U":EndIf", {5}, {}},
        {U":Else ⍝ c", {4}, {}},
        {U":ElseIf x", {3, 17}, {}},
        {U":Case 1 ⋄ x", {15, 17}, {}},
        {U"lab::If x", {0}, {}},
        {U"x ⋄ :While 1", {6}, {}},
        {U"x :If 1", {}, {}},            // not at the start of a statement
        {U":Else x", {}, {}},            // must end its statement
        {U":dodgy", {}, {}},
        {U":Nope", {}, {}},
        {U"{:If ⍵}", {27, 28, 30}, {}},  // in a dfn: a guard, then the name If
        {U"{⍵::0}", {27, 34, 30}, {}},
        {U"{⍵:0 ⋄ 1}", {27, 28, 29, 30}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
        ASSERT_EQ(scanline(c.in), 0);
        EXPECT_EQ(structids(tokens()), c.ids);
    }
    ASSERT_EQ(scanline(U"x :If 1"), 0);
    EXPECT_EQ(chars(value(1)), U":If");
    ASSERT_EQ(scanline(U"{:If ⍵}"), 0);
    EXPECT_EQ(name(0), u"If");
}

TEST_F(Scan, StructureTokensFormAChainFromTheEnd) {
    ASSERT_EQ(scanline(U":If {⍵} 1"), 0);
    Bytes b = tokens();
    LineHeader h = header();
    std::vector<int> ids;
    for (uint16_t at = h.chain; at; ) {
        W p = W(at) - FIRSTTOKENOFF + 1;   // the code byte follows the id
        ASSERT_EQ(b[p], TK_STRUCT);
        ids.push_back(b[p - 1]);
        at = uint16_t(b[p - 3] << 8 | b[p - 2]);
    }
    EXPECT_EQ(ids, (std::vector<int>{30, 27, 0}));
}

TEST_F(Scan, ClassScriptKeywordsTakeTheRestOfTheLine) {
    ASSERT_EQ(scanline(U":Access Public Shared  "), 0);
    Bytes b = tokens();
    EXPECT_EQ(structids(b), std::vector<int>{43});
    EXPECT_EQ(Bytes(b.end() - 3, b.end()), (Bytes{0, 0, 26}));
    EXPECT_EQ(chars(value(0)), U" Public Shared");

    uint64_t script = uint64_t(1) << 40;   // header byte 13
    scanhooks.scriptkeyword = [](int id, UW) { return id == 43 ? 0 : 1; };
    EXPECT_EQ(scanline(U":Access Public", &script), SCAN_REFUSED);
    EXPECT_EQ(reg(1).pocket, 0);
    EXPECT_EQ(scanline(U":Field x", &script), 0);
}

TEST_F(Scan, DfnBracesAndSpecialNames) {
    struct Case {
        std::u32string in;
        int closing;
        uint32_t flags;
    } cases[] = {
        {U"{⍵}", 30, 4},
        {U"{⍺⍺ ⍵}", 31, 0x84},
        {U"{⍵⍵ ⍵}", 32, 0x104},
        {U"{⍺⍺ ⍵⍵ ⍵}", 32, 0x184},
        {U"{⍺←1 ⋄ ⍺+⍵}", 30, 0x1C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
        uint32_t flags[256] = {};
        ASSERT_EQ(scanline(c.in, nullptr, flags), 0);
        std::vector<int> ids = structids(tokens());
        EXPECT_EQ(ids.back(), c.closing);
        EXPECT_EQ(flags[1], c.flags);
        EXPECT_EQ(header().depth, 0u);
    }
    ASSERT_EQ(scanline(U"{⍺←1}"), 0);
    EXPECT_EQ(structids(tokens()), (std::vector<int>{27, 33, 30}));
    ASSERT_EQ(scanline(U"∇∇ ∇ ⍺⍺"), 0);
    EXPECT_EQ(tokens(), (Bytes{103, 5, 76, 2, 76, 3, 76}));
}

TEST_F(Scan, ALineInsideOpenBracesEndsWithTheLongStructureToken) {
    ASSERT_EQ(scanline(U"f←{"), 0);
    Bytes b = tokens();
    EXPECT_EQ(Bytes(b.end() - 7, b.end()), (Bytes{0, 0, 0, 0, 54, 35, 111}));
    EXPECT_EQ(header().depth, 1u);
    EXPECT_EQ(header().chain, FIRSTTOKENOFF + W(b.size()) - 2);

    ASSERT_EQ(scanline(U"f←{⍵}"), 0);
    EXPECT_EQ(structids(tokens()), (std::vector<int>{27, 30}));

    uint64_t state = 1;   // the next line of the dfn
    ASSERT_EQ(scanline(U"⍵}", &state), 0);
    EXPECT_EQ(header().depth, 0u);
    EXPECT_EQ(structids(tokens()), std::vector<int>{30});
}

TEST_F(Scan, LeadingBlanksAndComments) {
    ASSERT_EQ(scanline(U"   x"), 0);
    EXPECT_EQ(header().lead, 3u);
    ASSERT_EQ(scanline(std::u32string(300, U' ') + U"x"), 0);
    EXPECT_EQ(header().lead, 0u);
    ASSERT_EQ(scanline(U"  ⍝ only"), 0);
    EXPECT_EQ(header().lead, 0u);
    EXPECT_EQ(tokens(), (Bytes{103, 2, 94, 0, 0, 13}));
    EXPECT_EQ(chars(value(0)), U" only");
    ASSERT_EQ(scanline(U"x" + std::u32string(70000, U' ') + U"⍝"), 0);
    Bytes b = tokens();
    EXPECT_EQ(Bytes(b.begin() + 2, b.begin() + 7), (Bytes{255, 94, 255, 255, 95}));
}

TEST_F(Scan, TheStateWordCarriesTheLocalsLineState) {
    struct Case {
        std::u32string in;
        uint8_t locals;
    } cases[] = {{U";a;b", 2}, {U"  ⍝ note", 1}, {U"", 1}, {U"x←1", 0}};
    for (const Case& c : cases) {
        uint64_t state = uint64_t(1) << 48;   // header byte 14
        ASSERT_EQ(scanline(c.in, &state), 0);
        EXPECT_EQ(header().locals, c.locals);
    }
}

TEST_F(Scan, IdiomsAreMarkedAfterTheirLastToken) {
    ASSERT_EQ(scanline(U"x←⍴⍴y"), 0);
    EXPECT_EQ(tokens(), (Bytes{103, 112, 58, 32, 32, 2, 0, 27, 113}));
}

TEST_F(Scan, EveryIdiomTextIsRecognised) {
    for (int n = 0; n < NIDIOMS; n++) {
        std::u32string t;
        for (const char16_t* s = idiomtexts[n]; *s; s++) {
            if (*s == IDIOM_HALF) t += U"0.5";
            else t += char32_t(*s);
        }
        if (t.empty()) continue;
        SCOPED_TRACE(n);
        ASSERT_EQ(scanline(t), 0);
        Bytes b = tokens();
        ASSERT_GE(b.size(), 4u);
        EXPECT_EQ(b.back(), TK_IDIOM);
        EXPECT_EQ(b[b.size() - 2], n);
        EXPECT_EQ(b[b.size() - 3], b.size() - 4);   // the idiom spans every token of the line
    }
}

TEST_F(Scan, PhrasesThatAreNoIdiomGetNoMarker) {
    const char32_t* phrases[] = {U"⍴x⍴", U"1 0=⍴x", U"{⍵ ⍵}", U"⍴ ⍳", U"⍴'x'⍴"};
    for (const char32_t* t : phrases) {
        SCOPED_TRACE(t - phrases[0]);
        ASSERT_EQ(scanline(t), 0);
        for (const Token& tk : tokenlist(tokens())) EXPECT_NE(tk.code, TK_IDIOM);
    }
}

TEST_F(Scan, StepClassesWalkBackToTheLineStart) {
    std::u32string t;
    for (int i = 0; i < 257; i++) t += U"'" + std::u32string(1, U'a' + i / 26) + std::u32string(1, U'a' + i % 26) + U"' ";
    t += U"⍴⍴{⍝ hi";
    ASSERT_EQ(scanline(t), 0);
    Bytes b = tokens();
    std::vector<int> codes;
    for (W p = W(b.size()) - 1;;) {
        int c = b[p];
        codes.push_back(c);
        TokenRow r = tokentable.row[c];
        if (r.step >= STEP_STMT) break;
        W len = 1;
        switch (r.step) {
        case STEP_TWO: len = 2; break;
        case STEP_THREE: len = 3; break;
        case STEP_COUNTED: len = b[p - 1] + 2; break;
        case STEP_STRUCT: len = b[p - 1] == SID_DFNLINEEND ? 7 : 5; break;
        case STEP_LONG: len = b[p - 3] == TK_NAME ? 4 : 5; break;
        default: break;
        }
        Token tk;
        EXPECT_EQ(tokread(b.data(), 0, p, &tk), p - len + 1);
        p -= len;
    }
    ASSERT_GE(codes.size(), 8u);
    EXPECT_EQ(Bytes(codes.begin(), codes.begin() + 7), (Bytes{111, 13, 111, 27, 32, 32, 95}));
    EXPECT_EQ(codes.back(), TK_LINESTART);
    EXPECT_EQ(codes.size(), 7u + 256 + 1);
}

TEST_F(Scan, TextThatIsNoCharacterArray) {
    slotrelease(&reg(3).pocket);
    reg(3).pocket = A(getarray(ET_INT8, 1, 2));
    if (isref(symvecslot())) _relpref(&symvecslot());
    symvecslot() = A(symvec_new());
    ProtectedLocal* saved = prothead;
    EXPECT_EQ(apl_catch([] { scan(nullptr, nullptr); }), uint32_t(ERR_DOMAIN));
    prothead = saved;
    slotrelease(&reg(3).pocket);
    reg(3).pocket = A(getarray(ET_FLOAT, 1, 0));   // an empty vector is an empty line
    EXPECT_EQ(scan(nullptr, nullptr), 0);
    EXPECT_EQ(tokens(), Bytes{103});
}

TEST_F(Scan, ANarrowTextIsWidenedInPlace) {
    slotrelease(&reg(3).pocket);
    W* t = getarray(ET_WCHAR8, 1, 3);
    std::memcpy(pdata(t), "a+1", 3);
    reg(3).pocket = A(t);
    if (isref(symvecslot())) _relpref(&symvecslot());
    symvecslot() = A(symvec_new());
    ASSERT_EQ(scan(nullptr, nullptr), 0);
    namescache_clear();
    EXPECT_EQ(ptype(P(reg(3).pocket)), uint32_t(ET_WCHAR32));
    EXPECT_EQ(tokens(), (Bytes{103, 112, 2, 1, 87}));
}

TEST_F(Scan, APendingInterruptIsSignalledAfterTheScan) {
    prepare(U"1+2");
    strongintr_enabled = true;
    strongintr_pending = true;
    EXPECT_EQ(scanerror(), uint32_t(ERR_INTERRUPT));
    EXPECT_FALSE(strongintr_enabled);
    EXPECT_EQ(tokens(), (Bytes{103, 0, 87, 2, 1, 87}));   // the line was complete
    prepare(U"1+2");
    strongintr_pending = true;
    EXPECT_EQ(scan(nullptr, nullptr), 0);   // held off: interrupts were not enabled
    namescache_clear();
    EXPECT_FALSE(strongintr_enabled);
    strongintr_pending = false;
}

TEST_F(Scan, ParenthesesAndBracketsAreCounted) {
    ASSERT_EQ(scanline(U"((a[1]"), 0);
    EXPECT_EQ(scan_parendepth, 2);
    EXPECT_EQ(scan_bracketdepth, 0);
    ASSERT_EQ(scanline(U"a)]"), 0);
    EXPECT_EQ(scan_parendepth, -1);
    EXPECT_EQ(scan_bracketdepth, -1);
}

TEST_F(Scan, LimitsOfTheLineFormat) {
    prepare(std::u32string(257, U'('));   // parentheses open at once
    EXPECT_EQ(scanerror(), uint32_t(ERR_LIMIT));
    prepare(std::u32string(256, U'(') + U"x");
    EXPECT_EQ(scanerror(), 0u);
    std::u32string big;
    for (int i = 0; i < 33000; i++) big += U"x+";
    prepare(big + U"1 ⋄ 2");   // a statement of more than 65535 bytes
    EXPECT_EQ(scanerror(), uint32_t(ERR_LIMIT));
    prepare(big + U"{⍵}");     // a structure token beyond a 16-bit offset
    EXPECT_EQ(scanerror(), uint32_t(ERR_LIMIT));
    prepare(big);              // long lines are fine otherwise
    EXPECT_EQ(scanerror(), 0u);
}

TEST_F(Scan, LongLinesGrowTheTokenBuffer) {
    std::u32string t;
    for (int i = 0; i < 2000; i++) t += U"x+";
    t += U"1";
    ASSERT_EQ(scanline(t), 0);
    EXPECT_EQ(tokens().size(), 1u + 4000 + 2);
}

// Under the relocation stress every allocation slides the heap and checks the
// workspace: the scan must hold its pockets where the collector finds them,
// with their counts right, and give the same line as without the stress.
TEST_F(Scan, TheHeapMovingUnderEveryAllocationChangesNothing) {
    std::u32string many;   // enough names to outgrow the symbol vector and the token buffer
    for (char32_t i = 0; i < 200; i++) many += {U'n', U'a' + i % 26, U'a' + i / 26, U'+'};
    many += U"'end'";
    const std::u32string texts[] = {
        U"x←2 3 4",
        U"x←2 3 4+x ⋄ y←x",
        U"y←'abc' ⋄ z←'it''s' ⋄ y,z,' '",
        U"a.b.c←1.5 2J3 ⋄ ⎕IO←0",
        U"{⍺+⍵×0.5}/1 2 3",
        U"lab: ()⍝ note",
        U"x$y 'open",
        many,
    };
    uint32_t saved = DFLAGS;
    for (const std::u32string& t : texts) {
        SCOPED_TRACE(std::string(t.begin(), t.begin() + std::min<size_t>(t.size(), 40)));
        DFLAGS = saved & ~DF_STRESS;
        ASSERT_EQ(scanline(t), 0);
        Bytes plain = tokens();
        UW n = entries();
        // names that hold values, so that their markers cover references
        for (UW k = 0; k < n; k++) {
            if (pwords(entry(k)) == POOLNODEWORDS || symclass(entry(k)) != NC_UNDEF) continue;
            W* v = getarray(ET_WCHAR8, 1, 2);
            std::memcpy(pdata(v), "ok", 2);
            symset(entry(k), A(v), NC_VAR);
        }

        DFLAGS = saved | DF_STRESS;
        reservecount = 0;
        prepare(t);
        ASSERT_EQ(scan(nullptr, nullptr), 0);
        EXPECT_EQ(wscheckguarded(), 0);   // the markers in place
        EXPECT_EQ(tokens(), plain);
        EXPECT_EQ(entries(), n);
        reservecount = 0;
        prepare(t);   // markers left behind by the scan before are taken over
        ASSERT_EQ(scan(nullptr, nullptr), 0);
        namescache_clear();
        EXPECT_EQ(tokens(), plain);
        EXPECT_EQ(wscheckguarded(), 0);
    }
    DFLAGS = saved;
}

// ---- character services --------------------------------------------------------------------------

TEST(CharClass, EveryClassAndSomeTokens) {
    struct Case {
        char32_t c;
        uint8_t cls;
    } cases[] = {
        {U'0', CC_DIGIT},   {U'9', CC_DIGIT},     {U'\'', CC_QUOTE},  {U'⎕', CC_QUAD},    {U'a', CC_NAME},
        {U'Z', CC_NAME},    {U'_', CC_NAME},      {U'∆', CC_NAME},    {U'⍙', CC_NAME},    {U'Ⓐ', CC_NAME},
        {U'Ⓩ', CC_NAME},    {U'À', CC_NAME},      {U'ü', CC_NAME},    {U'þ', CC_NAME},    {U'×', 4},
        {U'÷', 5},          {U'Þ', CC_INVALID},   {U'ý', CC_INVALID}, {U'ÿ', CC_INVALID}, {U':', CC_COLON},
        {U'¯', CC_HIGHMINUS}, {U'∇', CC_SPECIAL}, {U'⍺', CC_SPECIAL}, {U'⍵', CC_SPECIAL}, {U'⍝', CC_COMMENT},
        {U'⋄', CC_DIAMOND}, {U'.', CC_PERIOD},    {U'#', CC_HASH},    {U'←', CC_ASSIGN},  {U'{', CC_LBRACE},
        {U'}', CC_RBRACE},  {U'(', CC_GROUP},     {U']', CC_GROUP},   {U'^', 16},         {U'∧', 16},
        {U'|', 10},         {U'∣', 10},           {U'"', CC_INVALID}, {U'$', CC_INVALID}, {U'⍬', 107},
        {U'○', 12},         {U'⍸', 92},           {U'⌸', 89},         {U'@', 93},         {0, CC_INVALID},
    };
    for (const Case& c : cases) EXPECT_EQ(chartoken(c.c), c.cls) << uint32_t(c.c);
}

TEST(CharClass, NameLengthOverEveryWidth) {
    EXPECT_EQ(namelen(U"abc1+x", ET_WCHAR32, 6), 4u);
    EXPECT_EQ(namelen(U"1abc", ET_WCHAR32, 4), 0u);
    EXPECT_EQ(namelen(u"∆x_9 y", ET_WCHAR16, 6), 4u);
    EXPECT_EQ(namelen("ab.c", ET_WCHAR8, ~UW(0)), 2u);
    EXPECT_EQ(namelen("abc", ET_WCHAR8, ~UW(0)), 3u);   // stops at the terminator
    EXPECT_EQ(namelen("abc", ET_WCHAR8, 2), 2u);
}

std::vector<int> parts;
const void* collect(const void* chars, UW, uint32_t, int part, void*) {
    parts.push_back(part);
    return chars;
}

TEST(CharClass, DottedNames) {
    struct Case {
        std::u32string in;
        UW used;
        std::vector<int> parts;
    } cases[] = {
        {U"a.b.c", 5, {DP_NAME, DP_NAME, DP_LAST}},
        {U"abc+d", 3, {DP_LAST}},
        {U"#.x", 3, {DP_ROOT, DP_LAST}},
        {U"##.x←1", 4, {DP_PARENT, DP_LAST}},
        {U"⎕se.x", 5, {DP_SE, DP_LAST}},
        {U"#", 0, {}},
        {U"a.", 0, {DP_NAME}},
        {U"a.1", 0, {DP_NAME}},
        {U"1a", 0, {}},
    };
    for (const Case& c : cases) {
        parts.clear();
        EXPECT_EQ(dottedname(c.in.data(), c.in.size(), ET_WCHAR32, collect, nullptr), c.used);
        EXPECT_EQ(parts, c.parts);
    }
    EXPECT_EQ(dottedname(u"x.yz", 4, ET_WCHAR16, nullptr, nullptr), 4u);
}

TEST(CharClass, SystemVariableNumbers) {
    EXPECT_EQ(quadvarnum(U"IO", ET_WCHAR32, 2), 2);
    EXPECT_EQ(quadvarnum("io", ET_WCHAR8, 2), 2);
    EXPECT_EQ(quadvarnum(u"Dmx", ET_WCHAR16, 3), 23);
    EXPECT_EQ(quadvarnum(U"FMT", ET_WCHAR32, 3), -1);   // a function
    EXPECT_EQ(quadvarnum(U"XYZ", ET_WCHAR32, 3), -1);
    std::u32string longname(32, U'A');
    EXPECT_EQ(quadvarnum(longname.data(), ET_WCHAR32, 32), -1);
}

// ---- the token table --------------------------------------------------------------------------------

TEST(TokenTable, ColumnsByCode) {
    struct Case {
        int code;
        TokenRow row;
    } cases[] = {
        {2, {STEP_ONE, 1, TKK_PRIMITIVE}},   {13, {STEP_THREE, 0, TKK_NONE}},  {27, {STEP_THREE, 0, TKK_IDIOM}},
        {28, {STEP_THREE, 0, TKK_OTHER}},    {55, {STEP_ONE, 1, TKK_PRIMITIVE}}, {58, {STEP_ONE, 1, TKK_OTHER}},
        {61, {STEP_TWO, 1, TKK_SYSFN}},      {62, {STEP_TWO, 0, TKK_SYSVAR}},  {63, {STEP_TWO, 0, TKK_NILADIC}},
        {64, {STEP_ONE, 1, TKK_SLASH}},      {68, {STEP_ONE, 0, TKK_OTHER}},   {69, {STEP_TWO, 1, TKK_MONADICOP}},
        {73, {STEP_ONE, 0, TKK_MONADICOP}},  {76, {STEP_TWO, 0, TKK_SPECIAL}}, {77, {STEP_ONE, 0, TKK_PARENT}},
        {78, {STEP_ONE, 0, TKK_ROOT}},       {81, {STEP_THREE, 0, TKK_NONE}},  {86, {STEP_TWO, 0, TKK_OTHER}},
        {95, {STEP_LONG, 0, TKK_LONG}},      {96, {STEP_ONE, 0, TKK_LPAR}},    {97, {STEP_ONE, 0, TKK_RPAR}},
        {98, {STEP_ONE, 0, TKK_LBRACK}},     {99, {STEP_ONE, 0, TKK_RBRACK}},  {101, {STEP_COUNTED, 0, TKK_OTHER}},
        {102, {STEP_STMT, 0, TKK_OTHER}},    {103, {STEP_START, 0, TKK_OTHER}}, {105, {STEP_TWO, 0, TKK_NONE}},
        {111, {STEP_STRUCT, 0, TKK_STRUCT}}, {112, {STEP_ONE, 0, TKK_NAME}},   {255, {STEP_ONE, 0, TKK_NAME}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(tokentable.row[c.code].step, c.row.step);
        EXPECT_EQ(tokentable.row[c.code].period, c.row.period);
        EXPECT_EQ(tokentable.row[c.code].kind, c.row.kind);
    }
}

TEST(TokenTable, ReadingRefusesBrokenLongForms) {
    const uint8_t bad[] = {103, 5, 0, 1, 95};   // the suffix after a primitive
    Token t;
    EXPECT_EQ(tokread(bad, 0, 4, &t), -1);
    const uint8_t cut[] = {103, 1, 0, 95};      // would start before the line
    EXPECT_EQ(tokread(cut, 1, 3, &t), -1);
}

}  // namespace

