// File-name wildcards: their translation into regular expressions, what they
// match, their limits; the matcher's frame pool; the library binding.
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "format/glob.h"
#include "format/rxlib.h"
#include "format/utf.h"
#include "state/dmx.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/hashtab.h"
#include "valbuild.h"
#include "wsfixture.h"

namespace {

class Glob : public WsFixture {
protected:
    void TearDown() override {
        globfree();
        WsFixture::TearDown();
    }
    // Compile s; its result (or -1 on an error, whose number goes to *err).
    static int compile(const std::u32string& s, uint32_t options, uint32_t* err = nullptr) {
        ProtectedLocal p;
        protpush(&p, build(cv(s)));
        int r = -1;
        uint32_t e = apl_catch([&] { r = globcompile(&p.pocket, options); });
        protdrop(&p);
        if (err) *err = e;
        return e ? -1 : r;
    }
    static bool matches(const std::u32string& name) {
        ProtectedLocal p;
        protpush(&p, build(cv(name)));
        char buf[GLOBBYTES];
        int ok = globutf8(&p.pocket, buf);
        protdrop(&p);
        return ok && globmatch(buf, std::strlen(buf));
    }
};

struct Translation {
    const char* what;
    std::u32string pattern;
    uint32_t options;
    const char* text;   // the regular expression, "" when none is current
    int wild;
};
const Translation translations[] = {
    {"star and extension", U"*.txt", GLOB_STARQ | GLOB_ANYCASE, "^.*\\.txt$", 1},
    {"metacharacters escaped", U"a+b(1).txt", GLOB_ANYCASE, "^a\\+b\\(1\\)\\.txt$", 0},
    {"question mark", U"data?", GLOB_STARQ, "^data.$", 1},
    {"bracket literal without classes", U"x[1]", GLOB_STARQ | GLOB_ANYCASE, "^x\\[1]$", 0},
    {"class", U"[a-c]*", GLOB_STARQ | GLOB_CLASS, "^[a-c].*$", 1},
    {"class keeps caret and escapes bracket", U"[^[]", GLOB_CLASS, "^[^\\[]$", 1},
    {"escape takes star literally", U"\\*x", GLOB_STARQ | GLOB_ESCAPE, "^\\*x$", 0},
    {"star literal without option", U"a*", GLOB_ANYCASE, "^a\\*$", 0},
    {"no wildcard refused when needed", U"plain", GLOB_STARQ | GLOB_NEEDWILD, "", 0},
    {"nul leaves nothing", std::u32string(U"a\0b", 3), GLOB_STARQ, "", 0},
    {"last code point", U"a\U0010FFFF", GLOB_STARQ, "^a\U0010FFFF$", 0},
    {"beyond unicode leaves nothing", std::u32string{U'a', char32_t(0x110000)}, GLOB_STARQ, "", 0},
    {"lone surrogate leaves nothing", std::u32string{U'*', char32_t(0xD800)}, GLOB_STARQ, "", 1},
    {"utf8 of letters", U"\u00E9*", GLOB_STARQ, "^\u00E9.*$", 1},
};

class GlobTranslation : public Glob, public testing::WithParamInterface<Translation> {};

TEST_P(GlobTranslation, Text) {
    const Translation& t = GetParam();
    EXPECT_EQ(compile(t.pattern, t.options), t.wild);
    std::string want;
    for (const char* c = t.text; *c; c++) want += *c;
    EXPECT_EQ(std::string(globtext()), want);
}
INSTANTIATE_TEST_SUITE_P(Glob, GlobTranslation, testing::ValuesIn(translations),
                         [](const auto& i) { return casename(i.param.what, i.index); });

struct Match {
    const char* what;
    std::u32string pattern;
    uint32_t options;
    std::u32string name;
    bool matches;
};
const Match matchcases[] = {
    {"star any case", U"*.txt", GLOB_STARQ | GLOB_ANYCASE, U"A.TXT", true},
    {"star matches nothing", U"*.txt", GLOB_STARQ | GLOB_ANYCASE, U".txt", true},
    {"anchored at the end", U"*.txt", GLOB_STARQ | GLOB_ANYCASE, U"a.txt.bak", false},
    {"question mark one character", U"data?", GLOB_STARQ, U"data1", true},
    {"question mark wide character", U"data?", GLOB_STARQ, U"data\u20AC", true},
    {"question mark not two", U"data?", GLOB_STARQ, U"data12", false},
    {"case matters without option", U"data?", GLOB_STARQ, U"Data1", false},
    {"literal any case", U"a+b(1).txt", GLOB_ANYCASE, U"A+B(1).TXT", true},
    {"literal plus is no repeat", U"a+b(1).txt", GLOB_ANYCASE, U"aab(1).txt", false},
    {"class range", U"[a-c]x", GLOB_CLASS, U"bx", true},
    {"class excludes", U"[a-c]x", GLOB_CLASS, U"dx", false},
};

class GlobMatch : public Glob, public testing::WithParamInterface<Match> {};

TEST_P(GlobMatch, Name) {
    const Match& m = GetParam();
    compile(m.pattern, m.options);
    EXPECT_EQ(matches(m.name), m.matches);
}
INSTANTIATE_TEST_SUITE_P(Glob, GlobMatch, testing::ValuesIn(matchcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

// Raw bytes of names that were no UTF-8 match only the same raw byte.
TEST_F(Glob, RawBytesMatchThemselves) {
    auto raw = [](uint8_t b) { return char32_t(0xDC00 + b); };
    ASSERT_EQ(compile(std::u32string{U'x', raw(0xE9), U'*'}, GLOB_STARQ), 1);
    EXPECT_TRUE(matches(std::u32string{U'x', raw(0xE9), U'y'}));
    EXPECT_FALSE(matches(U"x\u00E9y"));
    EXPECT_FALSE(matches(std::u32string{U'x', raw(0xEA), U'y'}));
}

TEST_F(Glob, NothingCurrentMatchesNothing) {
    EXPECT_EQ(compile(U"plain", GLOB_STARQ | GLOB_NEEDWILD), 0);
    EXPECT_FALSE(matches(U"plain"));
}

TEST_F(Glob, LengthLimit) {
    uint32_t err = 0;
    EXPECT_EQ(compile(std::u32string(260, U'a'), GLOB_STARQ, &err), 0);
    EXPECT_EQ(err, 0u);
    EXPECT_EQ(compile(std::u32string(261, U'a'), GLOB_STARQ, &err), -1);
    EXPECT_EQ(err, uint32_t(ERR_LIMIT));
    // the longest pattern, each character six bytes at most, fits the buffer
    EXPECT_EQ(compile(std::u32string(260, U'\U0010FFFE'), GLOB_STARQ, &err), 0);
    EXPECT_EQ(std::strlen(globtext()), 2 + 4 * 260u);
}

TEST_F(Glob, RegularExpressions) {
    uint32_t err = 0;
    EXPECT_EQ(compile(U"^a(b|c)$", GLOB_REGEX), 1);
    EXPECT_TRUE(matches(U"ab"));
    EXPECT_FALSE(matches(U"ad"));
    EXPECT_EQ(compile(U"a(b", GLOB_REGEX, &err), -1);
    EXPECT_EQ(err, uint32_t(ERR_DOMAIN));
    EXPECT_FALSE(matches(U"ab"));
}

// An error while a wildcard is current releases it.
TEST_F(Glob, ErrorReleasesTheWildcard) {
    ASSERT_EQ(compile(U"*", GLOB_STARQ), 1);
    // an error after start-up, which runs the clean-up of the regions it leaves
    dmx_init();
    aplstarted = true;
    volatile bool resumed = true;
    if (fast_setjmp(toplevel_jmp) == 0) {
        aplerror(ERR_DOMAIN, 0, 0, "test", 1);
        resumed = false;
    }
    aplstarted = false;
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(matches(U"x"));
    EXPECT_STREQ(globtext(), "");
}

// ---- the frame pool -----------------------------------------------------------------------------
class FramePool : public testing::Test {
protected:
    void SetUp() override { globpoolclear(); }
    void TearDown() override { globpoolclear(); }
};

TEST_F(FramePool, FirstHundredFramesShareOneBlock) {
    char* first = static_cast<char*>(globframealloc(64));
    ASSERT_NE(first, nullptr);
    for (int i = 1; i < 100; i++) EXPECT_EQ(globframealloc(64), first + 64 * i) << i;
    char* extra = static_cast<char*>(globframealloc(64));
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra < first || extra >= first + 6400);
    // every frame goes back: the pool's stay, the extra one is freed
    for (int i = 0; i < 100; i++) globframefree(first + 64 * i);
    globframefree(extra);
    // no block is handed out twice before a clear
    char* later = static_cast<char*>(globframealloc(64));
    EXPECT_TRUE(later < first || later >= first + 6400);
    globframefree(later);
}

TEST_F(FramePool, ClearStartsANewPool) {
    void* a = globframealloc(32);
    globframefree(a);
    globpoolclear();
    char* b = static_cast<char*>(globframealloc(32));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(globframealloc(32), b + 32);
}

// ---- the editor's plain-name callback ------------------------------------------------------------------
class PlainName : public WsFixture {
protected:
    void TearDown() override {
        slotrelease(&reg(REG_WORK).pocket);
        WsFixture::TearDown();
    }
    // The name at start, length in line, and the line's references after.
    static std::u32string name(const std::u32string& line, int32_t start, int32_t length) {
        ProtectedLocal l;
        protpush(&l, build(cv(line)));
        UW before = pcount(P(l.pocket));
        EXPECT_EQ(jade_plainname(nullptr, l.pocket, 7, start, length), 1);
        EXPECT_EQ(pcount(P(l.pocket)), before);
        protdrop(&l);
        W* v = P(reg(REG_WORK).pocket);
        EXPECT_EQ(ptype(v), uint32_t(ET_WCHAR32));
        EXPECT_TRUE(kindword(v) & KW_KEEPTYPE);
        EXPECT_EQ(pcount(v), UW(1));
        EXPECT_EQ(prank(v), 1u);
        std::u32string s;
        for (UW i = 0; i < pocketcount(v); i++) s += char32_t(static_cast<uint32_t*>(pdata(v))[i]);
        return s;
    }
};

TEST_F(PlainName, CopiesTheTokenWithItsQuadAndKeepsItWide) {
    EXPECT_EQ(name(U"r←⎕IO+abc", 2, 3), U"⎕IO");
    slotrelease(&reg(REG_WORK).pocket);
    EXPECT_EQ(name(U"r←⎕IO+abc", 6, 3), U"abc");
    slotrelease(&reg(REG_WORK).pocket);
    EXPECT_EQ(name(U"Δx", 0, 2), U"Δx");
}

// ---- the editor's scoped-name callback -----------------------------------------------------------------
// An outline of a script:
//  1 :Namespace Outer      6   :EndClass          11 :Class Solo
//  2   :Class Inner        7   :Namespace          12 :EndClass
//  3     ∇f                8     x                 13 :Namespace One  (one line)
//  4     ∇                 9   :EndNamespace
//  5     y                10 :EndNamespace
// A fresh workspace: the outline is made of its interned small integers.
class ScopedName : public FreshWs {
protected:
    void TearDown() override {
        slotrelease(&reg(REG_WORK).pocket);
        WsFixture::TearDown();
    }
    static Val block(int kind, std::u32string name, int first, int last) {
        return nv({iv({double(kind)}), cv(name), iv({double(first)}), iv({double(last)})});
    }
    static Val outline() {
        return nv({block(1, U"Outer", 1, 10), block(2, U"Inner", 2, 6), block(0, U"f", 3, 4), block(1, U"", 7, 9),
                   block(2, U"Solo", 11, 12), block(1, U"One", 13, 13)});
    }
    // The name at start, length in line with the cursor on linenumber.
    static std::u32string name(W* ref, const std::u32string& line, int32_t linenumber, int32_t start,
                               int32_t length) {
        ProtectedLocal l;
        protpush(&l, build(cv(line)));
        UW before = pcount(P(l.pocket));
        EXPECT_EQ(jade_scopedname(ref, l.pocket, linenumber, start, length), 1);
        EXPECT_EQ(pcount(P(l.pocket)), before);
        protdrop(&l);
        W* v = P(reg(REG_WORK).pocket);
        EXPECT_EQ(ptype(v), uint32_t(ET_WCHAR32));
        EXPECT_TRUE(kindword(v) & KW_KEEPTYPE);
        std::u32string s;
        for (UW i = 0; i < pocketcount(v); i++) s += char32_t(static_cast<uint32_t*>(pdata(v))[i]);
        slotrelease(&reg(REG_WORK).pocket);
        return s;
    }
};

TEST_F(ScopedName, LeadsTheNameWithTheBlocksAroundTheLine) {
    ProtectedLocal o;
    protpush(&o, build(outline()));
    UW before = pcount(P(o.pocket));
    const std::u32string line = U"r←⎕IO+abc";
    EXPECT_EQ(name(&o.pocket, line, 5, 6, 3), U"Outer.Inner.abc");
    EXPECT_EQ(name(&o.pocket, line, 3, 2, 3), U"Outer.Inner.⎕IO");   // a function block adds nothing
    // an unnamed block adds nothing; a block that ends just before another is
    // its sibling, not its parent
    EXPECT_EQ(name(&o.pocket, line, 8, 6, 3), U"Outer.abc");
    EXPECT_EQ(name(&o.pocket, line, 1, 6, 3), U"Outer.abc");         // its own first line is inside
    EXPECT_EQ(name(&o.pocket, line, 12, 6, 3), U"Solo.abc");
    EXPECT_EQ(name(&o.pocket, line, 10, 6, 3), U"Outer.abc");         // and its last
    EXPECT_EQ(name(&o.pocket, line, 13, 6, 3), U"abc");              // a block of one line encloses nothing
    EXPECT_EQ(name(&o.pocket, line, 20, 6, 3), U"abc");
    EXPECT_EQ(pcount(P(o.pocket)), before);
    protdrop(&o);
}

TEST_F(ScopedName, AnOutlineFromTheScriptsLines) {
    const std::vector<std::u32string> script = {
        U":Namespace Outer",        U"  :Class Inner : Base", U"    ∇ r←f",          U"      r←abc",
        U"    ∇",                   U"  :EndClass",           U"  :interface Face",  U"  :EndInterface ⍝ done",
        U"  :Namespace",            U"  :EndNamespace",       U":EndNamespace",      U":EndClass",
        U":ClassNot",               U":Class Open⍝ left open", U" x←1"};
    std::vector<Val> lines;
    for (const auto& l : script) lines.push_back(cv(l));
    ProtectedLocal src, o;
    protpush(&src, build(nv(lines)));
    protpush(&o, A(oo_outline(&src.pocket)));
    // (kind, name, first, last) of each block, in the order they open
    struct Want {
        int kind;
        std::u32string name;
        int first, last;
    };
    const Want want[] = {{1, U"Outer", 0, 10}, {2, U"Inner", 1, 5}, {3, U"Face", 6, 7}, {1, U"", 8, 9},
                         {2, U"Open", 13, 14}};
    W* v = P(o.pocket);
    ASSERT_EQ(pocketcount(v), UW(std::size(want)));
    for (size_t b = 0; b < std::size(want); b++) {
        W* rec = P(static_cast<W*>(pdata(v))[b]);
        auto field = [&](int k) { return P(static_cast<W*>(pdata(rec))[k]); };
        EXPECT_EQ(pock_intat(field(0), 0, -9), want[b].kind) << b;
        std::u32string name;
        for (UW i = 0; i < pocketcount(field(1)); i++) name += char32_t(charat(field(1), i));
        EXPECT_EQ(name, want[b].name) << b;
        EXPECT_EQ(pock_intat(field(2), 0, -9), want[b].first) << b;
        EXPECT_EQ(pock_intat(field(3), 0, -9), want[b].last) << b;
    }
    const std::u32string line = U"r←abc";
    EXPECT_EQ(name(&o.pocket, line, 3, 2, 3), U"Outer.Inner.abc");
    EXPECT_EQ(name(&o.pocket, line, 7, 2, 3), U"Outer.Face.abc");
    EXPECT_EQ(name(&o.pocket, line, 9, 2, 3), U"Outer.abc");   // an unnamed namespace adds nothing
    EXPECT_EQ(name(&o.pocket, line, 14, 2, 3), U"Open.abc");
    EXPECT_EQ(name(&o.pocket, line, 11, 2, 3), U"abc");
    protdrop(&o);
    protdrop(&src);
}

TEST_F(ScopedName, AKeywordEndsAtACommentButNotAtALetter) {
    ProtectedLocal src, o;
    protpush(&src, build(nv({cv(U":Class A"), cv(U" x←1"), cv(U":EndClass⍝ of A"), cv(U":Classé"), cv(U"r←x")})));
    protpush(&o, A(oo_outline(&src.pocket)));
    ASSERT_EQ(pocketcount(P(o.pocket)), 1u);
    W* rec = P(static_cast<W*>(pdata(P(o.pocket)))[0]);
    EXPECT_EQ(pock_intat(P(static_cast<W*>(pdata(rec))[3]), 0, -9), 2) << "the class ends at its comment";
    EXPECT_EQ(name(&o.pocket, U"r←abc", 4, 2, 3), U"abc");
    protdrop(&o);
    protdrop(&src);
}

TEST_F(ScopedName, AScriptWithoutBlocksHasAnEmptyOutline) {
    ProtectedLocal src, o;
    protpush(&src, build(nv({cv(U"r←f x"), cv(U"r←x")})));
    protpush(&o, A(oo_outline(&src.pocket)));
    EXPECT_EQ(pocketcount(P(o.pocket)), 0u);
    EXPECT_EQ(name(&o.pocket, U"r←x", 1, 2, 1), U"x");
    protdrop(&o);
    protdrop(&src);
}

TEST_F(ScopedName, WithoutAnOutlineGivesTheNameAlone) {
    EXPECT_EQ(name(nullptr, U"x+y", 1, 2, 1), U"y");
    W empty = 0;
    EXPECT_EQ(name(&empty, U"x+Δy", 1, 2, 2), U"Δy");
}

TEST_F(ScopedName, PathOfTheOutlineAlone) {
    ProtectedLocal o;
    protpush(&o, build(outline()));
    ProtectedLocal path;
    protpush(&path, A(oo_scopepath(&o.pocket, 4)));
    W* p = P(path.pocket);
    std::u32string s;
    for (UW i = 0; i < pocketcount(p); i++) s += char32_t(static_cast<uint32_t*>(pdata(p))[i]);
    EXPECT_EQ(s, U"Outer.Inner");
    protdrop(&path);
    protdrop(&o);
}

// ---- the library binding ------------------------------------------------------------------------------
TEST(RxLib, SearchGroupsAndNames) {
    const char* err = nullptr;
    int at = -1;
    const char* pat = "(?<y>\\d+)-(?<m>\\d+)";
    RxCode* c = rx_compile(pat, std::strlen(pat), 0, &err, &at);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(rx_groups(c), 2);
    EXPECT_EQ(rx_groupnumber(c, "m"), 2);
    EXPECT_EQ(rx_groupnumber(c, "z"), -1);
    std::string names;
    rx_eachname(c, [](int n, const char* name, void* d) { *static_cast<std::string*>(d) += name + std::to_string(n); },
                &names);
    EXPECT_EQ(names, "m2y1");
    int ov[30];
    const char* s = "on 2024-05.";
    ASSERT_EQ(rx_search(c, s, std::strlen(s), 0, 0, ov, 30), 3);
    EXPECT_EQ(ov[0], 3);
    EXPECT_EQ(ov[1], 10);
    EXPECT_EQ(ov[4], 8);
    EXPECT_EQ(rx_search(c, s, std::strlen(s), 4, 0, ov, 30), 3);
    EXPECT_EQ(ov[0], 4);
    EXPECT_EQ(rx_search(c, s, 5, 0, 0, ov, 30), -1);
    rx_free(c);
}

TEST(RxLib, OptionsAndFailures) {
    const char* err = nullptr;
    int at = -1;
    EXPECT_EQ(rx_compile("a(b", 3, 0, &err, &at), nullptr);
    EXPECT_STREQ(err, "missing )");
    EXPECT_EQ(at, 3);
    RxCode* c = rx_compile("x*", 2, 0, &err, &at);
    ASSERT_NE(c, nullptr);
    int ov[6];
    EXPECT_EQ(rx_search(c, "ab", 2, 0, 0, ov, 6), 1);
    EXPECT_EQ(ov[1], 0);
    EXPECT_EQ(rx_search(c, "ab", 2, 0, RXE_NOTEMPTY_ATSTART, ov, 6), 1);
    EXPECT_EQ(ov[0], 1);
    rx_free(c);
    c = rx_compile("A.B", 3, RXC_CASELESS | RXC_DOTALL, &err, &at);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(rx_search(c, "a\nb", 3, 0, 0, ov, 6), 1);
    // the subject is checked as UTF-8
    EXPECT_LT(rx_search(c, "a\xFF" "b", 3, 0, 0, ov, 6), -1);
    rx_free(c);
}

}  // namespace
