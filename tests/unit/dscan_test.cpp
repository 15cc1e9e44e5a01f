// The detokeniser: scanned lines back into canonical text, the caret column,
// indentation by control keywords, and the number forms.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scanfixture.h"
#include "sysvarfixture.h"

namespace {

std::string utf8(const std::u32string& s) {
    std::string r;
    for (char32_t c : s) {
        if (c < 0x80) r += char(c);
        else if (c < 0x800) r += char(0xC0 | (c >> 6)), r += char(0x80 | (c & 0x3F));
        else r += char(0xE0 | (c >> 12)), r += char(0x80 | ((c >> 6) & 0x3F)), r += char(0x80 | (c & 0x3F));
    }
    return r;
}

class Dscan : public ScanWs {
protected:
    std::u32string roundtrip(const std::u32string& in) {
        EXPECT_EQ(scanline(in), 0);
        render();
        return out();
    }

    // Render hand-made token bytes (a line no scanner writes).
    static void rawrender(const std::vector<uint8_t>& bytes) {
        W* l = getarray(ET_WCHAR8, 1, 16 + bytes.size());
        std::memset(pdata(l), 0, 16);
        std::memcpy(linetokens(l), bytes.data(), bytes.size());
        slotrelease(&reg(6).pocket);
        reg(6) = RegisterSlot{A(l), A(reinterpret_cast<W*>(linetokens(l) + bytes.size() - 1)), 0};
        slotrelease(&reg(7).pocket);
        reg(7).pocket = A(symvec_new());
        out().clear();
        dscan(0, sink, nullptr, 1, FIRSTTOKENOFF);
        slotrelease(&reg(6).pocket);
        slotrelease(&reg(7).pocket);
    }
};

struct Case {
    std::u32string in, out;
};

const Case canonical[] = {
    {U"1+2", U"1+2"},
    {U"x ← 2 3 4", U"x←2 3 4"},
    {U"'abc'", U"'abc'"},
    {U"'it''s'", U"'it''s'"},
    {U"''", U"''"},
    {U"1 ⋄ 2", U"1 ⋄ 2"},
    {U"x⋄y", U"x ⋄ y"},
    {U"⎕io", U"⎕IO"},
    {U"⎕PP ← 3", U"⎕PP←3"},
    {U"⎕NINFO 'x'", U"⎕NINFO'x'"},
    {U"⎕", U"⎕"},
    {U"a . b . c", U"a.b.c"},
    {U"(a).b", U"(a).b"},
    {U"⎕SE.x", U"⎕SE.x"},
    {U"#.a ##", U"#.a ##"},
    {U"3J.5", U"3J0.5"},
    {U"1J2 3", U"1J2 3"},
    {U"¯1.5E¯3", U"¯0.0015"},
    {U"1 2.5 ¯3", U"1 2.5 ¯3"},
    {U"1E20", U"1E20"},
    {U"1E400", U"1E400"},
    {U"x  ⍝ hi  ", U"x  ⍝ hi"},
    {U"  ⍝ c", U"  ⍝ c"},
    {U"'abc", U"'abc"},
    {U"x$y", U"x $y"},
    {U"()", U"()"},
    {U"a b", U"a b"},
    {U"+/ x", U"+/x"},
    {U"1 'x'", U"1 'x'"},
    {U"'x' 1", U"'x' 1"},
    {U"a 1", U"a 1"},
    {U"+ . ×", U"+.×"},
    {U"a[1;2]", U"a[1;2]"},
    {U"→⍬", U"→⍬"},
    {U"{⍺ + ⍵}", U"{⍺+⍵}"},
    {U"f←{⍵>0:1⋄0}", U"f←{⍵>0:1 ⋄ 0}"},
    {U"{⍺←1 ⋄ ⍺⍺ ⍵}", U"{⍺←1 ⋄ ⍺⍺ ⍵}"},
    {U"{⍵::0}", U"{⍵::0}"},
    {U"x←⍴⍴y", U"x←⍴⍴y"},
    {U"lab: x", U"lab:x"},
    {U"lab:x", U"lab:x"},
    {U":If x", U":If x"},
    {U":if x", U":If x"},
    {U":Access  Public", U":Access  Public"},
    {U"   x", U"   x"},
};

TEST_F(Dscan, ScanThenDscanGivesTheCanonicalSpacing) {
    for (const Case& c : canonical) {
        SCOPED_TRACE(utf8(c.in));
        EXPECT_EQ(utf8(roundtrip(c.in)), utf8(c.out));
    }
}

TEST_F(Dscan, CanonicalTextScansToTheSameTokens) {
    for (const Case& c : canonical) {
        SCOPED_TRACE(utf8(c.in));
        ASSERT_EQ(scanline(c.in), 0);
        std::vector<uint8_t> first = tokens();
        render();
        std::u32string again = out();
        ASSERT_EQ(scanline(again), 0);
        EXPECT_EQ(tokens(), first);
    }
}

TEST_F(Dscan, TheCaretColumnIsTheLengthOfTheTextBeforeTheToken) {
    ASSERT_EQ(scanline(U"1+x÷0"), 0);
    EXPECT_EQ(render(FIRSTTOKENOFF + 5), 3);   // ÷
    EXPECT_EQ(render(FIRSTTOKENOFF + 1), 0);   // an operand byte of the constant 1
    EXPECT_EQ(render(), 5);                    // no target: the whole length
    ASSERT_EQ(scanline(U"x⋄y←1"), 0);
    EXPECT_EQ(render(FIRSTTOKENOFF + 5), 4);   // y, after "x ⋄ "
    EXPECT_EQ(out(), U"x ⋄ y←1");
    EXPECT_EQ(render(FIRSTTOKENOFF + 2000), W(out().size()));   // not met
}

TEST_F(Dscan, AnErrorInsideKeepsAPendingStrongInterrupt) {
    ASSERT_EQ(scanline(U"x+1"), 0);
    strongintr_pending = true;
    aplstarted = true;
    volatile int r = fast_setjmp(toplevel_jmp);
    if (r == 0) render(0, nullptr, 1, [](W, int) -> W { APLERR(ERR_WSFULL); });
    aplstarted = false;
    EXPECT_EQ(r, TOPLEVEL_ERROR);
    EXPECT_TRUE(strongintr_pending);
    EXPECT_EQ(error_callback, nullptr);
    strongintr_pending = false;
}

TEST_F(Dscan, LinesOfManyTokensComeBackWhole) {
    std::u32string t;
    for (int i = 0; i < 1500; i++) t += U"x+";
    t += U"1 ⋄ y";
    ASSERT_EQ(scanline(t), 0);
    W end = render();
    EXPECT_EQ(utf8(out()), utf8(t));
    EXPECT_EQ(end, W(t.size()));
    // y's code byte: 3000 one-byte tokens, the constant and the separator before it
    EXPECT_EQ(render(FIRSTTOKENOFF + 1 + 3000 + 2 + 3), W(t.size()) - 1);
}

TEST_F(Dscan, KeywordsIndentTheirBlocksInStructuralMode) {
    dscan_autoformat = 1;
    const char32_t* in[] = {U":If x", U"y", U":Else", U"z", U":EndIf"};
    const char32_t* want[] = {U" :If x", U"     y", U" :Else", U"     z", U" :EndIf"};
    int level = 0;
    for (int i = 0; i < 5; i++) {
        ASSERT_EQ(scanline(in[i]), 0);
        render(0, &level, 0);
        EXPECT_EQ(utf8(out()), utf8(want[i]));
    }
    EXPECT_EQ(level, 0);
}

TEST_F(Dscan, ALabelKeepsTheStatementAtItsColumn) {
    dscan_autoformat = 1;
    int level = 1;
    ASSERT_EQ(scanline(U"x←1"), 0);
    render(0, &level, 0);
    EXPECT_EQ(out(), U"     x←1");
    ASSERT_EQ(scanline(U"lab:x←1"), 0);
    render(0, &level, 0);
    EXPECT_EQ(out(), U" lab:x←1");
    EXPECT_EQ(level, 1);
}

TEST_F(Dscan, DfnBracesIndentAMultiLineDfn) {
    dscan_autoformat = 1;
    int level = 0;
    ASSERT_EQ(scanline(U"f←{"), 0);
    render(0, &level, 0);
    EXPECT_EQ(out(), U" f←{");
    EXPECT_EQ(level, 1);
    uint64_t state = 1;
    ASSERT_EQ(scanline(U"⍵}", &state), 0);
    render(0, &level, 0);
    EXPECT_EQ(out(), U"     ⍵}");
    EXPECT_EQ(level, 0);
}

TEST_F(Dscan, UnknownKeywordsAndOlderTokens) {
    rawrender({103, 0, 0, 0, 200, 111});
    EXPECT_EQ(out(), U" :Nonce");
    rawrender({103, 200, 61, 3, 76});      // a system function the table lacks; a rewritten ⍺⍺
    EXPECT_EQ(out(), U"⎕NONCE ⍺⍺");
    rawrender({103, 2, 0, 0, 0, 17, 111});  // an internal keyword writes nothing
    EXPECT_EQ(out(), U"+");
}

// Inline text and single characters of the older token formats are ⎕AV
// positions, shown through the ⎕AVU in force (h and i stand at 24 and 25,
// ⍺ at 14 in the default mapping).
TEST_F(Dscan, OlderTextIsShownThroughAvu) {
    sysvarinit();
    wsfresh();
    rawrender({103, 24, 25, 2, 101});
    EXPECT_EQ(out(), U"⍝hi");
    rawrender({103, 14, 105});
    EXPECT_EQ(out(), U"⍺");
    sysvar_teardown();
}

TEST_F(Dscan, LongerNumbersTakeTheExponentForm) {
    dscan_emag = 2;
    ASSERT_EQ(scanline(U"2000000000 100 1500000 12300"), 0);
    render();
    EXPECT_EQ(out(), U"2E9 100 1.5E6 12300");
    dscan_emag = 34;
    ASSERT_EQ(scanline(U"2000000000"), 0);
    render();
    EXPECT_EQ(out(), U"2000000000");
}

TEST(Eform, RewritesOnlyWhenShorter) {
    struct Case {
        int emag;
        std::u32string in, out;
    } cases[] = {
        {2, U"1000000", U"1E6"},
        {2, U"¯1000000", U"¯1E6"},
        {2, U"12300", U"12300"},
        {2, U"12.5", U"12.5"},
        {2, U"1E20", U"1E20"},
        {34, U"1000000", U"1000000"},
        {-1, U"100000000000000000000", U"1E20"},
        {-1, U"10000000000000000", U"10000000000000000"},
    };
    for (const Case& c : cases) {
        dscan_emag = c.emag;
        char32_t buf[64];
        std::memcpy(buf, c.in.data(), c.in.size() * 4);
        int n = dscan_eform(buf, int(c.in.size()));
        EXPECT_EQ(std::u32string(buf, n), c.out) << utf8(c.in);
    }
    dscan_emag = 34;
}

TEST(TokenSymbols, NinetyNineCharacters) {
    int n = 0;
    for (char16_t c : tokensymbols) n += c != 0;
    EXPECT_EQ(n, 99);
    EXPECT_EQ(tokensymbols[2], u'+');
    EXPECT_EQ(tokensymbols[70], u'À');
    EXPECT_EQ(tokensymbols[107], u'⍬');
    EXPECT_EQ(tokensymbols[13], 0);
}

TEST_F(Dscan, PrimsymsListsTheSymbolsAsIntegers) {
    primsyms();
    W* v = P(reg(4).pocket);
    ASSERT_EQ(ptype(v), uint32_t(ET_INT16));
    ASSERT_EQ(pocketcount(v), 99u);
    const int16_t* d = static_cast<const int16_t*>(pdata(v));
    EXPECT_EQ(d[0], '0');
    EXPECT_EQ(d[2], '+');
    for (int i = 0; i < 99; i++) EXPECT_NE(d[i], 0);
    slotrelease(&reg(4).pocket);
}

}  // namespace
