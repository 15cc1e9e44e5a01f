// The development windows' text search: literal and regular-expression
// patterns, case, whole words, the last match, the line-anchor flag and
// the conversion to UTF-8.
#include <pcre.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "format/textsearch.h"

namespace {

struct Search {
    alignas(8) unsigned char ctx[1 << 14];
    int compile(std::u32string_view p, bool caseless = false, bool regex = false, bool word = false) {
        return textsearch_compile(p.data(), ctx, ctx + sizeof ctx, p.size(), caseless, regex, word);
    }
    // Position and length of the match, or -1.
    std::pair<long, size_t> find(std::u32string_view text, bool first = true) {
        size_t len = 0;
        const char32_t* m = textsearch(ctx, text.data(), text.size(), &len, first, nullptr, 0);
        return {m ? long(m - text.data()) : -1L, m ? len : 0};
    }
};

struct Case {
    const char* name;
    std::u32string pattern;
    bool caseless, regex, word;
    std::u32string text;
    long at;      // -1: not found
    size_t len;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TextSearchCases : public ::testing::TestWithParam<Case> {};

TEST_P(TextSearchCases, FindsWhatTheOptionsSay) {
    const Case& c = GetParam();
    auto s = std::make_unique<Search>();
    ASSERT_EQ(s->compile(c.pattern, c.caseless, c.regex, c.word), 0);
    auto [at, len] = s->find(c.text);
    EXPECT_EQ(at, c.at);
    if (c.at >= 0) {
        EXPECT_EQ(len, c.len);
    }
}

const Case cases[] = {
    {"LiteralPlus", U"a+b", false, false, false, U"aab a+b", 4, 3},
    {"RegexPlus", U"a+b", false, true, false, U"xaab a+b", 1, 3},
    {"LiteralBackslashE", U"x\\E.+", false, false, false, U"xyz x\\E.+", 4, 5},
    {"LiteralDigitEscapeless", U"\\d1", false, false, false, U"51 \\d1", 3, 3},
    {"LiteralBrackets", U"[a]", false, false, false, U"a [a]", 2, 3},
    {"CaseMatters", U"abc", false, false, false, U"ABC", -1, 0},
    {"CaselessAscii", U"abc", true, false, false, U"xABC", 1, 3},
    {"CaselessNonAscii", U"éλ", true, false, false, U"ÉΛ", 0, 2},
    {"WordInsideCab", U"ab", false, false, true, U"cab", -1, 0},
    {"WordInsideAbc", U"ab", false, false, true, U"abc", -1, 0},
    {"WordAfterDelta", U"ab", false, false, true, U"∆ab", -1, 0},
    {"WordBeforeUnderscore", U"ab", false, false, true, U"ab_c", -1, 0},
    {"WordInParens", U"ab", false, false, true, U"(ab)", 1, 2},
    {"WordBeforePlus", U"ab", false, false, true, U"ab+1", 0, 2},
    {"WordSkipsToLaterOne", U"ab", false, false, true, U"cab ab", 4, 2},
    {"WordWithBlankNever", U"a b", false, false, true, U"a b", -1, 0},
    {"EmptyPatternNothing", U"", false, false, false, U"abc", -1, 0},
    {"EmptyRegexNothing", U"x*", false, true, false, U"abc", -1, 0},
    {"AfterWideCharacters", U"b", false, false, false, U"⍳⍴\U0001F600b", 3, 1},
};
INSTANTIATE_TEST_SUITE_P(Patterns, TextSearchCases, ::testing::ValuesIn(cases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TextSearch, BackwardsKeepsTheLastMatch) {
    auto s = std::make_unique<Search>();
    ASSERT_EQ(s->compile(U"ab"), 0);
    EXPECT_EQ(s->find(U"abab", false).first, 2);
    EXPECT_EQ(s->find(U"abab", true).first, 0);
    EXPECT_EQ(s->find(U"⍺⍵ab⍺⍵ab⍺", false).first, 6);
}

TEST(TextSearch, WholeWordLooksIntoTheWholeText) {
    auto s = std::make_unique<Search>();
    ASSERT_EQ(s->compile(U"ab", false, false, true), 0);
    std::u32string whole = U"xab ab";
    size_t len;
    // Searching "ab" at offset 1 alone would accept it; the whole text has x before it.
    EXPECT_EQ(textsearch(s->ctx, whole.data() + 1, 2, &len, true, whole.data(), whole.size()), nullptr);
    EXPECT_EQ(textsearch(s->ctx, whole.data() + 4, 2, &len, true, whole.data(), whole.size()), whole.data() + 4);
}

TEST(TextSearch, LineAnchorFollowsTheLatestCompile) {
    auto s = std::make_unique<Search>();
    ASSERT_EQ(s->compile(U"∧ab", false, true), 0);
    EXPECT_TRUE(lineanchor);
    ASSERT_EQ(s->compile(U"ab", false, true), 0);
    EXPECT_FALSE(lineanchor);
    ASSERT_EQ(s->compile(U"∧ab", false, false), 0);   // literal: no anchor
    EXPECT_FALSE(lineanchor);
}

TEST(TextSearch, ConversionErrors) {
    auto s = std::make_unique<Search>();
    const char32_t bad[] = {U'a', char32_t(0x200000)};
    EXPECT_EQ(textsearch_compile(bad, s->ctx, s->ctx + sizeof s->ctx, 2, false, false, false), TS_UTF8);
    EXPECT_EQ(std::u16string(textsearch_error(TS_UTF8)), u"UTF-8 conversion error");
    const char32_t surrogate[] = {U'a', char32_t(0xD800)};
    EXPECT_EQ(textsearch_compile(surrogate, s->ctx, s->ctx + sizeof s->ctx, 2, false, true, false), TS_UTF8);
    // In the text: no match rather than a failure of the library.
    ASSERT_EQ(s->compile(U"a"), 0);
    size_t len;
    EXPECT_EQ(textsearch(s->ctx, bad, 2, &len, true, nullptr, 0), nullptr);
    EXPECT_EQ(textsearch(s->ctx, surrogate, 2, &len, true, nullptr, 0), nullptr);
}

TEST(TextSearch, CompileErrors) {
    auto s = std::make_unique<Search>();
    EXPECT_EQ(s->compile(U"a(b", false, true), TS_PATTERN);
    std::u16string msg = textsearch_error(TS_PATTERN);
    ASSERT_FALSE(msg.empty());
    EXPECT_TRUE(msg[0] >= u'A' && msg[0] <= u'Z');
    // A context too small for the compiled pattern.
    unsigned char small[12];
    EXPECT_EQ(textsearch_compile(U"abc", small, small + sizeof small, 3, false, false, false), TS_INTERNAL);
    EXPECT_EQ(std::u16string(textsearch_error(TS_NOMEMORY)), u"Not enough memory to search");
    EXPECT_EQ(std::u16string(textsearch_error(TS_NOPATH)), u"Initial path does not exist");
    EXPECT_EQ(std::u16string(textsearch_error(7)), u"Unknown error");
}

TEST(TextSearch, ToUtf8) {
    int err = 0;
    size_t n;
    char* u = toutf8z(U"a⍳\U0001F600", 3, &n, &err);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(n, 1u + 3 + 4);
    EXPECT_EQ(std::string(u), "a\xE2\x8D\xB3\xF0\x9F\x98\x80");
    std::free(u);
}

// The copy at every length over runs of ASCII long and short, with
// characters of two, three and four bytes between them; a match after them
// is found at its character position.
std::string utf8reference(std::u32string_view t) {
    std::string r;
    for (char32_t c : t) {
        if (c < 0x80) r += char(c);
        else if (c < 0x800) r += char(0xC0 | c >> 6), r += char(0x80 | (c & 0x3F));
        else if (c < 0x10000) r += char(0xE0 | c >> 12), r += char(0x80 | ((c >> 6) & 0x3F)), r += char(0x80 | (c & 0x3F));
        else r += char(0xF0 | c >> 18), r += char(0x80 | ((c >> 12) & 0x3F)), r += char(0x80 | ((c >> 6) & 0x3F)), r += char(0x80 | (c & 0x3F));
    }
    return r;
}

// The copy of text's first n characters is the reference's.
void expectcopy(std::u32string_view text, size_t n) {
    int err = 0;
    size_t bytes = 0;
    char* u = toutf8z(text.data(), n, &bytes, &err);
    ASSERT_NE(u, nullptr) << n;
    const std::string want = utf8reference(text.substr(0, n));
    EXPECT_EQ(bytes, want.size()) << n;
    EXPECT_EQ(std::string(u, bytes), want) << n;
    std::free(u);
}

TEST(TextSearch, ToUtf8AtEveryLengthAndMix) {
    const std::u32string mix = U"abcdefghijklmnopq\u00FCrs\u2373tuvw\U0001F600xyz0123456789ABCDEFGHIJ\u2373";
    std::u32string text;
    for (int k = 0; k < 4; k++) text += mix;
    for (size_t n = 0; n <= text.size(); n++) expectcopy(text, n);
    auto s = std::make_unique<Search>();
    ASSERT_EQ(s->compile(U"xyz0"), 0);
    EXPECT_EQ(s->find(text, false).first, long(3 * mix.size() + mix.find(U"xyz0")));
}

// The copy made eight, four and one characters a step, each step width the
// processor has in turn: every arrangement of one, two and three bytes over
// eight characters (the bounds of each length, the last before the
// surrogates, the first after them), followed at every distance by a
// character of four bytes, which the steps leave to one at a time.
class ToUtf8Steps : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { was = toutf8_lanes(GetParam()); }
    void TearDown() override { toutf8_lanes(was); }
    int was = 0;
};
TEST_P(ToUtf8Steps, EveryArrangementOfEight) {
    const char32_t kinds[][2] = {{U'a', 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}};
    std::u32string text;
    for (int m = 0; m < 6561; m++)   // 3^8
        for (int k = 0, r = m; k < 8; k++, r /= 3) text += kinds[r % 3][m & 1];
    for (size_t every = 1; every < 20; every++) {
        std::u32string t = text.substr(0, 4000 + every);
        for (size_t i = every; i < t.size(); i += every + 11) t[i] = i % 3 ? 0xE000 : 0x10FFFF;
        expectcopy(t, t.size());
    }
    expectcopy(text, text.size());
    for (size_t n = 0; n < 40; n++) expectcopy(text, n);
}
INSTANTIATE_TEST_SUITE_P(Widths, ToUtf8Steps, ::testing::Values(8, 4, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "Lanes" + std::to_string(i.param); });

// A literal that minds case is matched in the 32-bit text itself; its
// matches must be the library's for the same literal written as a regular
// expression: first and last, as whole words or not, over the 4096-character
// steps the direct search takes, next to wide characters and overlaps.
TEST(TextSearch, LiteralMatchesTheLibrarysMatches) {
    auto escaped = [](std::u32string_view p) {
        std::u32string r;
        for (char32_t c : p) {
            if (!((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))) r += U'\\';
            r += c;
        }
        return r;
    };
    std::u32string filler;
    while (filler.size() < 4093) filler += U"x⍳ ab(";
    filler.resize(4093);
    const std::u32string texts[] = {
        U"aaaa", U"abab ab", U"⍺⍵ab⍺⍵ab⍺", U"(ab) ab_c ∆ab ab+1", U"a+b a.b a+b", U"\U0001F600ab\U0001F600",
        filler + U"abab", filler + U"a", filler + U"ab+" + filler + U" ab",
    };
    const std::u32string patterns[] = {U"a", U"aa", U"ab", U"a+b", U"⍵ab", U"\U0001F600", U"ab(", U"zz"};
    auto lit = std::make_unique<Search>(), lib = std::make_unique<Search>();
    for (const auto& p : patterns)
        for (bool word : {false, true}) {
            ASSERT_EQ(lit->compile(p, false, false, word), 0);
            ASSERT_EQ(lib->compile(escaped(p), false, true, word), 0);
            for (const auto& t : texts)
                for (bool first : {true, false})
                    EXPECT_EQ(lit->find(t, first), lib->find(t, first))
                        << "pattern " << p.size() << " chars, text " << t.size() << " chars, word " << word
                        << ", first " << first;
        }
}

// The library's own matches, over the whole text in UTF-8 as the search
// makes them: each start in turn, the next one character after the start of
// the last, whole words tested in the text; the position and length in
// characters of the first or last match, or -1.
std::pair<long, size_t> librarymatch(std::u32string_view pattern, bool caseless, bool word, std::u32string_view text,
                                     bool first) {
    int err = 0;
    size_t pbytes, tbytes;
    char* p = toutf8z(pattern.data(), pattern.size(), &pbytes, &err);
    char* t = toutf8z(text.data(), text.size(), &tbytes, &err);
    const char* msg;
    int at;
    pcre* re = pcre_compile(p, PCRE_UTF8 | PCRE_NO_UTF8_CHECK | PCRE_UCP | (caseless ? PCRE_CASELESS : 0), &msg, &at,
                            nullptr);
    // characters up to byte b, counted on from the last b asked (b never goes back)
    int counted = 0;
    size_t n = 0;
    auto chars = [&](int b) {
        for (; counted < b; counted++) n += (uint8_t(t[counted]) & 0xC0) != 0x80;
        return n;
    };
    std::pair<long, size_t> found{-1L, 0};
    int ov[30];
    for (int from = 0; re && from < int(tbytes) &&
                       pcre_exec(re, nullptr, t, int(tbytes), from, PCRE_NO_UTF8_CHECK | PCRE_NOTEMPTY, ov, 30) >= 0;) {
        size_t s = chars(ov[0]), len = 0;
        for (int b = ov[0]; b < ov[1]; b++) len += (uint8_t(t[b]) & 0xC0) != 0x80;
        bool ok = !word || ((s == 0 || !isnamechar(text[s - 1])) && (s + len == text.size() || !isnamechar(text[s + len])));
        for (size_t k = 0; ok && word && k < len; k++) ok = isnamechar(text[s + k]);
        if (ok) {
            found = {long(s), len};
            if (first) break;
        }
        from = ov[0] + 1;
        while (from < int(tbytes) && (uint8_t(t[from]) & 0xC0) == 0x80) from++;
    }
    pcre_free(re);
    std::free(p);
    std::free(t);
    return found;
}

// The compiled search finds in each text, first and last, what the library
// finds for its form lib of the pattern.
template <size_t N>
void expectlibrarys(Search& s, std::u32string_view lib, bool caseless, bool word, const std::u32string (&texts)[N]) {
    for (const auto& t : texts)
        for (bool first : {true, false})
            EXPECT_EQ(s.find(t, first), librarymatch(lib, caseless, word, t, first))
                << "pattern " << std::string(lib.begin(), lib.end()) << ", caseless " << caseless << ", text "
                << t.size() << " chars, word " << word << ", first " << first;
}

// Each regular expression, caseless or not, as a whole word or not, finds
// what the library finds.
template <size_t P, size_t N>
void expectlibrarysregex(const std::u32string (&patterns)[P], const std::u32string (&texts)[N]) {
    auto s = std::make_unique<Search>();
    for (const auto& p : patterns)
        for (bool caseless : {false, true})
            for (bool word : {false, true}) {
                ASSERT_EQ(s->compile(p, caseless, true, word), 0);
                expectlibrarys(*s, p, caseless, word, texts);
            }
}

// Caseless literals of ASCII and caseless symbols, and regular expressions
// without special characters, are matched in the 32-bit text directly: the
// same matches as the library's, with the Kelvin sign for k and the long s
// for s, the dotless and dotted i only as the library takes them, over the
// 4096-character steps and next to wide characters.
TEST(TextSearch, DirectCaselessAndPlainRegexMatchTheLibrarys) {
    std::u32string filler;
    while (filler.size() < 4094) filler += U"x⍳ Sk(";
    filler.resize(4094);
    const std::u32string texts[] = {
        U"ABab aB", U"\u212Aey KEY key k\u212A", U"\u017Fun SUN", U"ı I i İ", U"⍺⍵AB⍺⍵ab⍺", U"\U0001F600aB\U0001F600",
        filler + U"Abab", filler + U"K", filler + U"AB+" + filler + U" ab", U"a.b a+b A.B",
    };
    const std::u32string patterns[] = {U"a", U"ab", U"key", U"k", U"sun", U"i", U"I", U"⍵ab", U"a+b", U"a b", U"ab(", U"zz"};
    auto s = std::make_unique<Search>();
    for (const auto& p : patterns)
        for (int form = 0; form < 3; form++)   // caseless literal, caseless and plain regular expression
            for (bool word : {false, true}) {
                const bool caseless = form < 2, regex = form > 0;
                // the library's form of the literal, also the regular expression's
                std::u32string lib;
                for (char32_t c : p) lib += c == U'+' || c == U'(' ? U"\\" + std::u32string(1, c) : std::u32string(1, c);
                ASSERT_EQ(s->compile(regex ? lib : p, caseless, regex, word), 0);
                expectlibrarys(*s, lib, caseless, word, texts);
            }
}

// The regular-expression searches run both ways: in the library's machine
// code (where it has that) and by its interpreter.
class RegexWays : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { was = textsearch_machinecode(GetParam()); }
    void TearDown() override { textsearch_machinecode(was); }
    bool was = true;
};
INSTANTIATE_TEST_SUITE_P(Library, RegexWays, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "MachineCode" : "Interpreter"; });

// A regular expression whose matches begin with a fixed text is tried only
// where that text stands, on a window of the text: its matches must be the
// library's over the whole text, for matches that reach past the window
// (greedy runs, the end of the text, lookaheads, word boundaries),
// lookbehinds, anchors, back references, caseless prefixes and candidates
// that fail.
TEST_P(RegexWays, FixedStartMatchesTheLibrarys) {
    std::u32string longrun(3000, U'b');
    std::u32string filler;
    while (filler.size() < 4000) filler += U"x⍳ ab(\n";
    const std::u32string texts[] = {
        U"abc abd ab", U"ab" + longrun + U"c ab", filler + U"ab" + longrun, U"xab⍳ab\nab abab", U"ABc aBd Abd",
        filler + U"abcab", U"ab\nab" + filler + U"ab", U"zab abzab\U0001F600ab⍳", U"zzx⍳ab",
    };
    const std::u32string patterns[] = {
        U"ab.*",    U"ab.*c",   U"ab(?=c)",     U"ab\\b",   U"ab$",     U"ab\\z",    U"ab(?<=zab)", U"ab(?<!xab)",
        U"ab+",     U"abc?",    U"ab(b|c)",     U"(ab)\\1", U"ab[^b]",  U"ab(?m)$",   U"ab\\s",    U"ab.*?c",
        U"ab(?<=ab⍳ab)", U"ab(?<=x⍳ab)", U"ab⍳?", U"ab\\w*", U"ab(?=\\n)",  U"^ab",      U"ab\\Z",   U"a\\Kb",    U"ab|x",
    };
    expectlibrarysregex(patterns, texts);
}

// A regular expression without a fixed start is searched window by window
// (16384 characters): its matches must be the library's over the whole
// text, for matches that cross a window's end (long runs, the text's end),
// lookbehinds, word boundaries and line starts at a window's start, \K, and
// the forms searched over the whole text at once (\G, backtracking verbs).
TEST_P(RegexWays, ByWindowsMatchesTheLibrarys) {
    std::u32string filler;
    while (filler.size() < 40000) filler += U"x⍳ ab(\n12 ";
    const std::u32string run(17000, U'b');
    const std::u32string texts[] = {
        filler + U"cab",
        U"ab" + run + U"c",
        filler.substr(0, 16383) + U"abc" + filler.substr(0, 20000),
        filler.substr(0, 16380) + run.substr(0, 3000) + U"d",
        U"\U0001F600" + filler.substr(0, 16381) + U"⍳ ab\n12 zz",
        U"ac" + std::u32string(16382, U'y') + U"xab",   // x where the second window starts
    };
    // (none that backtracks over each start of a long run: the library's own
    // search of those takes the square of the run's length)
    const std::u32string patterns[] = {
        U"[ac]b+",  U"\\d+",   U".*c",       U"[ac]b+d",  U"(?<=\\n)\\d", U"(?<=⍳ )a", U"\\bab",
        U"^x",      U"(?m)^1", U"\\Gx",      U"a(*COMMIT)b", U"[ab]\\Kb", U"\\w\\z", U"(?s)\U0001F600.*z",
        U"b\\b",    U"[x⍳]+",  U"[ab]\\(",
    };
    expectlibrarysregex(patterns, texts);
}

// A character the UTF-8 copy refuses anywhere in the text means no match,
// also when it lies blocks after the first match.
TEST_P(RegexWays, LiteralAndRegexRefuseTheSameTexts) {
    auto s = std::make_unique<Search>();
    // a literal, a regular expression searched by windows
    for (const char32_t* p : {U"ab", U"[a]b"}) {
        ASSERT_EQ(s->compile(p, false, p[0] == U'['), 0);
        std::u32string t = U"ab" + std::u32string(40000, U'x');
        EXPECT_EQ(s->find(t).first, 0);
        for (char32_t bad : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0x80000000u)}) {
            t.back() = bad;
            EXPECT_EQ(s->find(t).first, -1) << uint32_t(bad);
            EXPECT_EQ(s->find(t, false).first, -1) << uint32_t(bad);
        }
        t.back() = char32_t(0x10FFFF);
        EXPECT_EQ(s->find(t, false).first, 0);
    }
}

// Backtracking deeper than the machine code's stack allows, or than the
// interpreter may go on the machine stack, is no match, not a crash.
TEST_P(RegexWays, DeepBacktrackingFailsNotCrashes) {
    auto s = std::make_unique<Search>();
    ASSERT_EQ(s->compile(U"(a|b)*c", false, true), 0);
    std::u32string t;
    for (int i = 0; i < 100; i++) t += U"ab";
    t += U"c";
    EXPECT_EQ(s->find(t).first, 0);
    t.pop_back();
    for (int i = 0; i < 200000; i++) t += U"ab";
    EXPECT_EQ(s->find(t + U"c").first, -1);
}

TEST(TextSearch, NameCharacters) {
    for (char32_t c : std::u32string(U"09AZaz_∆⍙¯⎕ÀßüⒶⓏ")) EXPECT_TRUE(isnamechar(c)) << uint32_t(c);
    for (char32_t c : std::u32string(U" +(⍳.'ÿ")) EXPECT_FALSE(isnamechar(c)) << uint32_t(c);
}

}  // namespace
