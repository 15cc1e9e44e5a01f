// The run loop: scanned lines run right to left, values are shown, names are
// assigned and read, and errors come back to the top level with the
// workspace intact.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "exec/aplio.h"
#include "exec/apldefn.h"
#include "exec/apply.h"
#include "exec/bcexec.h"
#include "exec/bcformat.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/parse.h"
#include "exec/scan.h"
#include "exec/startup.h"
#include "exec/token.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/dmx.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/host.h"
#include "sysfns/quadsym.h"
#include "sysfns/quadvar.h"
#include "apltest.h"
#include "fakeinput.h"
#include "runline.h"
#include "wsfixture.h"

namespace {

// What the display was given, one entry per value shown.
constexpr int MAXSHOWN = 8;
char shown[MAXSHOWN][256];
uint32_t showntype[MAXSHOWN];
int nshown;

void capture(int) {
    if (nshown == MAXSHOWN) return;
    RegisterSlot& r = reg(REG_RIGHT);
    W* v = P(r.pocket);
    char* out = shown[nshown];
    showntype[nshown++] = isarray(v) ? ptype(v) : 99;
    out[0] = 0;
    if (pkind(v) == PK_DERIVED) {
        std::snprintf(out, 256, "function %lld", static_cast<long long>(v[3]));
        return;
    }
    if (!isarray(v) || ptype(v) == ET_NESTED) {
        std::snprintf(out, 256, "nested %llu", static_cast<unsigned long long>(isarray(v) ? pocketcount(v) : 0));
        return;
    }
    bool chars = typeinfo[ptype(v)].flags & TF_CHAR;
    bool cmpx = ptype(v) == ET_CMPX;
    AccCursor c;
    acc_openas(&c, &r.pocket, chars ? ET_WCHAR32 : cmpx ? ET_CMPX : ET_FLOAT);
    size_t n = 0;
    for (UW i = 0; i < c.count && n < 200; i++) {
        acc_step(&c);
        if (chars) n += size_t(std::snprintf(out + n, 256 - n, "%c", char(c.value.u32)));
        else if (cmpx) n += size_t(std::snprintf(out + n, 256 - n, i ? " %gJ%g" : "%gJ%g", c.value.c[0], c.value.c[1]));
        else n += size_t(std::snprintf(out + n, 256 - n, i ? " %.17g" : "%.17g", c.value.d));
    }
    r.data = r.cursor = 0;
}


class Exec : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        runline_init();
        execdisplay = capture;
        aplstarted = true;
        nshown = 0;
    }
    void TearDown() override {
        aplstarted = false;
        abort_callback = nullptr;
        execdisplay = hostdisplay;
        acchooks.reftaker = nullptr;
        sysvar_reset = nullptr;
        WsFixture::TearDown();
    }

    static uint32_t run(const char32_t* text, void (*patch)(uint8_t* line, UW n) = nullptr) {
        nshown = 0;
        return runsession(text, patch);
    }

    // A line that shows one value: its text and its element type.
    static void showsone(const char32_t* line, const char* text, uint32_t type) {
        ASSERT_EQ(run(line), 0u);
        ASSERT_EQ(nshown, 1);
        EXPECT_STREQ(shown[0], text);
        EXPECT_EQ(showntype[0], type);
    }

    // The value of a name, or null.
    static W* value(const char16_t* name) {
        W* n = sym_findtext(name, std::char_traits<char16_t>::length(name));
        return n && isref(symget(n)) ? P(symget(n)) : nullptr;
    }

    // Between statements nothing is held.
    static void expectidle() {
        for (int k = 2; k <= 11; k++) EXPECT_EQ(reg(k).pocket, 0) << "register " << k;
        EXPECT_EQ(fnreg(), 0);
        EXPECT_EQ(itemreg(), 0);
        W* head = sitop();
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(pclass(head), uint32_t(FC_BASE));
        EXPECT_EQ(prothead, nullptr);
    }
};

// Lines whose value is shown once, as text, with its element type.
TEST_F(Exec, ExpressionsRunRightToLeftAndShowTheirValue) {
    struct Case { const char32_t* line; const char* text; uint32_t type; };
    const Case cases[] = {
        {U"1+2", "3", ET_INT8},
        {U"1 2 3+4", "5 6 7", ET_INT16},   // int8 operands give int16
        {U"2147483647+1", "2147483648", ET_FLOAT},
        {U"1-2.5", "-1.5", ET_FLOAT},
        {U"10-4-3", "9", ET_INT8},
        {U"'abc'", "abc", ET_WCHAR8},
        {U"(1+2)-4", "-1", ET_INT8},
        {U"1.5+1.5", "3", ET_INT8},
        {U"⊢7", "7", ET_INT8},
        {U"3⊣4", "3", ET_INT8},
        {U"1+2 ⍝ comment", "3", ET_INT8},
        {U"((1))", "1", ET_INT8},
        {U"1 2 3-1 2 3", "0 0 0", ET_BOOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << static_cast<const void*>(c.line) << " " << c.text);
        showsone(c.line, c.text, c.type);
        expectidle();
    }
}

TEST_F(Exec, EmptyAndCommentLinesShowNothing) {
    for (const char32_t* line : {U"", U"⍝ only a comment", U"   "}) {
        ASSERT_EQ(run(line), 0u);
        EXPECT_EQ(nshown, 0);
        expectidle();
    }
}

TEST_F(Exec, AssignedValueIsNotShownAndTheNameGivesItBack) {
    ASSERT_EQ(run(U"x←2 3 4"), 0u);
    EXPECT_EQ(nshown, 0);
    ASSERT_EQ(run(U"x"), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_STREQ(shown[0], "2 3 4");
    ASSERT_EQ(run(U"x+1"), 0u);
    EXPECT_STREQ(shown[0], "3 4 5");
    // The name's value is not consumed by its use.
    ASSERT_NE(value(u"x"), nullptr);
    EXPECT_EQ(pocketcount(value(u"x")), 3u);
    expectidle();
}

TEST_F(Exec, AssignmentPassesItsValueToTheLeft) {
    ASSERT_EQ(run(U"y←1+x←2"), 0u);
    EXPECT_EQ(nshown, 0);
    ASSERT_EQ(run(U"x y"), 0u);
    EXPECT_STREQ(shown[0], "2 3");
    EXPECT_EQ(showntype[0], uint32_t(ET_INT8));
    ASSERT_EQ(run(U"(z←5)-1"), 0u);
    EXPECT_STREQ(shown[0], "4");
}

TEST_F(Exec, StatementsRunFromLeftToRightAndEachValueIsShown) {
    ASSERT_EQ(run(U"1 ⋄ 2"), 0u);
    ASSERT_EQ(nshown, 2);
    EXPECT_STREQ(shown[0], "1");
    EXPECT_STREQ(shown[1], "2");
    ASSERT_EQ(run(U"a←1 ⋄ a←a+1 ⋄ a+10"), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_STREQ(shown[0], "12");
    expectidle();
    // An error stops the sequence: what ran before it stays done.
    EXPECT_EQ(run(U"a←5 ⋄ 'a'+1 ⋄ a←7"), uint32_t(ERR_DOMAIN));
    expectidle();
    ASSERT_EQ(run(U"a"), 0u);
    EXPECT_STREQ(shown[0], "5");
}

TEST_F(Exec, StrandsJoinItemsOrSpreadLiterals) {
    ASSERT_EQ(run(U"v←1 2"), 0u);
    ASSERT_EQ(run(U"3 4 v"), 0u);
    EXPECT_STREQ(shown[0], "nested 3");
    ASSERT_EQ(run(U"w←1 2 3 v"), 0u);
    W* w = value(u"w");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(ptype(w), uint32_t(ET_NESTED));
    ASSERT_EQ(pocketcount(w), 4u);
    for (int i = 0; i < 3; i++) {
        W item = static_cast<W*>(pdata(w))[i];
        EXPECT_EQ(prank(P(item)), 0u);
        EXPECT_EQ(pkind(P(item)), uint32_t(PK_SIMPLE));
    }
    EXPECT_EQ(static_cast<W*>(pdata(w))[3], A(value(u"v")));
    ASSERT_EQ(run(U"c←2J3 ⋄ 1 c"), 0u);
    EXPECT_EQ(showntype[0], uint32_t(ET_CMPX));
    EXPECT_STREQ(shown[0], "1J0 2J3");
    ASSERT_EQ(run(U"1 'ab'"), 0u);
    EXPECT_STREQ(shown[0], "nested 2");
    ASSERT_EQ(run(U"p←1 ⋄ q←2.5 ⋄ p q"), 0u);
    EXPECT_STREQ(shown[0], "1 2.5");
    EXPECT_EQ(showntype[0], uint32_t(ET_FLOAT));
    // Several names and constants in a row, and a function ending the run.
    ASSERT_EQ(run(U"r←3 ⋄ p 4 5 q r"), 0u);
    EXPECT_STREQ(shown[0], "1 4 5 2.5 3");
    ASSERT_EQ(run(U"10-p 4 5 q r"), 0u);
    EXPECT_STREQ(shown[0], "9 6 5 7.5 7");
    ASSERT_EQ(run(U"p 'x' q (1+r) 6"), 0u);
    EXPECT_STREQ(shown[0], "nested 5");
    ASSERT_EQ(run(U"p←0 ⋄ q←1 ⋄ p q p"), 0u);
    EXPECT_STREQ(shown[0], "0 1 0");
    EXPECT_EQ(showntype[0], uint32_t(ET_BOOL));
}

TEST_F(Exec, FunctionStandingAloneIsAFunctionValue) {
    ASSERT_EQ(run(U"-"), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_STREQ(shown[0], "function 3");
    expectidle();
}

TEST_F(Exec, ErrorsComeBackWithTheirNumbers) {
    struct Case { const char32_t* line; uint32_t en; int32_t msg; };
    const Case cases[] = {
        {U"'a'+1", ERR_DOMAIN, 0},
        {U"1 2+1 2 3", ERR_LENGTH, 0},
        {U"undefinedname", ERR_VALUE, 0},
        {U"1+undefinedname", ERR_VALUE, 0},
        {U"<2", ERR_SYNTAX, 23},
        {U"∨1", ERR_SYNTAX, 23},
        {U"≠1", ERR_SYNTAX, 23},
        {U"⊥2", ERR_SYNTAX, 23},
        {U"∩'a'", ERR_SYNTAX, 23},
        {U"1E308+1E308", ERR_DOMAIN, 0},
        {U"⌹2 2⍴1", ERR_DOMAIN, 0},
        {U"()", ERR_SYNTAX, 90},
        {U"←3", ERR_SYNTAX, 23},
        {U"/3", ERR_SYNTAX, 23},
        {U"⌿3", ERR_SYNTAX, 23},
        {U"x←←3", ERR_SYNTAX, 23},
        {U"+⌸3", ERR_RANK, 0},
        {U"'ab", ERR_SYNTAX, 90},
        {U"/", ERR_SYNTAX, 0},
        {U"←", ERR_SYNTAX, 0},
        {U"⌿ ⋄ 1", ERR_SYNTAX, 0},
        {U"1 (2", ERR_SYNTAX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.en));
        EXPECT_EQ(run(c.line), c.en);
        if (c.msg) {
            EXPECT_EQ(lasterr.msgno, c.msg);
        }
        EXPECT_EQ(nshown, 0);
    }
}

// A token line damaged on its way in (as from a bad workspace) gives SYNTAX
// ERROR: codes no scanner makes, in a token or behind the long-form prefix.
TEST_F(Exec, UnknownTokenCodesAreSyntaxErrors) {
    static uint8_t bad;
    // The + of "1+2" (code 2) becomes the unknown code.
    auto plus = [](uint8_t* line, UW n) {
        for (UW i = 16; i + 1 < n; i++)
            if (line[i] == 2 && line[i + 1] != 87) {
                line[i] = bad;
                return;
            }
        FAIL() << "no + token";
    };
    for (uint8_t code : {0, 1, 70, 80, 88, 90, 104, 110, 105, 108, 109}) {
        SCOPED_TRACE(int(code));
        bad = code;
        EXPECT_EQ(run(U"1+2", plus), uint32_t(ERR_SYNTAX));
        expectidle();
    }
    // Long-form name token (code 112 behind the prefix 95) turned into an unknown code.
    auto longform = [](uint8_t* line, UW n) {
        for (UW i = n - 1; i >= 19; i--)
            if (line[i] == 95 && line[i - 3] == 112) {
                line[i - 3] = 3;
                return;
            }
        FAIL() << "no long-form token";
    };
    std::u32string names;
    for (int i = 0; i < 200; i++) names += U"n" + std::u32string(1, char32_t(U'a' + i / 26)) + std::u32string(1, char32_t(U'a' + i % 26)) + U"←";
    names += U"1";
    EXPECT_EQ(run(names.c_str(), longform), uint32_t(ERR_SYNTAX));
    // A system-function token whose byte names no system function.
    static uint8_t sysbyte;
    auto sysfn = [](uint8_t* line, UW n) {
        for (UW i = 17; i < n; i++)
            if (line[i] == 61) {
                line[i - 1] = sysbyte;
                return;
            }
        FAIL() << "no system-function token";
    };
    for (uint8_t b : {0, 5, 12, 128, 200, 255}) {
        SCOPED_TRACE(int(b));
        sysbyte = b;
        EXPECT_EQ(run(U"⎕NC 'a'", sysfn), uint32_t(ERR_SYNTAX));
        expectidle();
    }
    // The workspace goes on.
    EXPECT_EQ(run(U"1+2"), 0u);
    EXPECT_STREQ(shown[0], "3");
}

TEST_F(Exec, ErrorsLeaveTheWorkspaceIntact) {
    ASSERT_EQ(run(U"x←2 3 4"), 0u);
    EXPECT_EQ(run(U"x←(1 2+x)-1"), uint32_t(ERR_LENGTH));
    EXPECT_EQ(run(U"x←'a'+x"), uint32_t(ERR_DOMAIN));
    expectidle();
    ASSERT_EQ(run(U"x"), 0u);
    EXPECT_STREQ(shown[0], "2 3 4");
    wscheck(0);
    // The heap holds no garbage: everything unreachable was released.
    EXPECT_EQ(gccount(), 0);
}

// The error position names the token that failed, for the caret of the report.
TEST_F(Exec, ErrorPositionIsOnTheFailingToken) {
    struct Case { const char32_t* line; uint32_t en; int code; };
    const Case cases[] = {
        {U"'a'+1", ERR_DOMAIN, 2},
        {U"1+undefinedname-2", ERR_VALUE, 112},
        {U"3-1 2+1 2 3", ERR_LENGTH, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(run(c.line), c.en);
        const uint8_t* line = reinterpret_cast<const uint8_t*>(P(reg(REG_LINE).pocket));
        W at = errpos();
        ASSERT_GT(at, 47);
        ASSERT_LT(at, W(pocketcount(P(reg(REG_LINE).pocket)) + 32));
        EXPECT_EQ(line[at] >= 112 ? 112 : line[at], c.code);
    }
}

TEST_F(Exec, BareBranchEndsTheLineQuietly) {
    ASSERT_EQ(run(U"→"), 0u);
    EXPECT_EQ(nshown, 0);
    expectidle();
    // Inside a statement sequence it ends the whole line: the statements after
    // it do not run, and nothing of the sequence is left for the next line.
    ASSERT_EQ(run(U"1 ⋄ → ⋄ 2 ⋄ 3"), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_STREQ(shown[0], "1");
    expectidle();
    ASSERT_EQ(run(U"x←3 ⋄ x+x+x+x+x+x+x"), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_STREQ(shown[0], "21");
}

// A line handed in from outside (not read by the session) runs at the top
// level like a typed one; an interrupt pending then stops it first.
// Enter the top level with the given flags (text, when given, in the right
// register); 0 when the line it ran ended normally, else the code it ended with.
uint32_t fromtop(int flags, const char32_t* text) {
    nshown = 0;
    runend = 0;
    abort_callback = runabort;
    if (setjmp(runback)) {
        abort_callback = nullptr;
        return runend == uint32_t(-1) ? 0u : runend;
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    if (text) reg(REG_RIGHT).pocket = A(mkstr32(text));
    resetflags = flags;
    parseloop(0, 0, PS_RESET);
}

TEST_F(Exec, InjectedLineRunsFromTheTopLevel) {
    auto inject = [](const char32_t* text) { return fromtop(4, text); };
    ASSERT_EQ(inject(U"2+3"), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_STREQ(shown[0], "5");
    expectidle();
    strongintr_enabled = true;
    intr_arrived = 1;
    EXPECT_EQ(inject(U"2+3"), uint32_t(ERR_INTERRUPT));
    EXPECT_EQ(nshown, 0);
    intr_arrived = 0;
}

// The latent expression runs at the next top-level pass after a load, unless
// -x asked for it not to; then the session reads its next line instead.
TEST_F(Exec, LatentExpressionRunsOnceUnlessSwitchedOff) {
    ASSERT_EQ(run(U"⎕LX←'2+3'"), 0u);
    lineinput = fakeinput;
    fakeline = U"7";
    lxpending = 1;
    FXQLX = 0;
    ASSERT_EQ(fromtop(0, nullptr), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_STREQ(shown[0], "5");
    EXPECT_EQ(lxpending, 0);
    lxpending = 1;
    FXQLX = 1;
    ASSERT_EQ(fromtop(0, nullptr), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_STREQ(shown[0], "7");
    EXPECT_EQ(lxpending, 0);
    FXQLX = 0;
    lineinput = nullptr;
}

// Phrases the scanner marks as idioms run as one function when their record
// has a handler; the others run token by token.
TEST_F(Exec, MarkedIdiomsRunAsOneFunction) {
    struct Case { const char32_t* line; uint32_t en; const char* shows; };
    const Case cases[] = {
        {U"{⍵} 5", 0, "5"},
        {U"1 2 {⍵} 3 4", 0, "3 4"},
        {U"3 {⍺} 5", 0, "3"},
        {U"{⍺} 5", ERR_VALUE, nullptr},
        {U"3 {⍺⍵} 5", 0, "3 5"},
        {U"'a' {⍺⍵} 5", 0, "nested 2"},
        {U"{⍺⍵} 5", ERR_VALUE, nullptr},
        {U"{0} 'x'", 0, "0"},
        {U"{} 5", 0, nullptr},
        {U"x←{} 5", ERR_VALUE, nullptr},
        {U"⍴⍴5", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u32string(c.line).size()));
        ASSERT_EQ(run(c.line), c.en);
        if (c.shows) {
            ASSERT_EQ(nshown, 1);
            EXPECT_STREQ(shown[0], c.shows);
        } else {
            EXPECT_EQ(nshown, 0);
        }
        if (c.en == ERR_VALUE && std::u32string(c.line).find(U"{}") != std::u32string::npos) {
            EXPECT_EQ(lasterr.msgno, 22);
        }
        expectidle();
    }
    // 3 {⍺⍵} 5 is a simple vector: its items were simple scalars.
    ASSERT_EQ(run(U"3 {⍺⍵} 5"), 0u);
    EXPECT_EQ(showntype[0], uint32_t(ET_INT8));
}

// Fast idioms give the type their phrase gives: the narrowest that holds it.
TEST_F(Exec, IdiomResultsAreNarrowest) {
    struct Case { const char32_t* line; const char* shows; uint32_t type; };
    const Case cases[] = {
        {U"⍴⍴2 3 4⍴0", "3", ET_INT8},
        {U"+/∧\\100⍴1", "100", ET_INT8},
        {U"+/∧\\2 200⍴1", "200 200", ET_INT16},
        {U"+/∧\\' '=2 40⍴' '", "40 40", ET_INT8},
        {U"1 0 1/⍳3", "1 3", ET_INT8},
        {U"{0}¨1 2", "0 0", ET_BOOL},
        {U"{0}¨,5", "0", ET_INT8},
        {U"⊃∘⍴¨(1 2)(300⍴0)", "2 300", ET_INT16},
        {U"⌊0.5+2.5 1E5", "3 100000", ET_INT32},
        {U"(3 2⍴'abcdef'){(↓⍺)⍳↓⍵}2 2⍴'cdzz'", "2 4", ET_INT8},
        {U"⊃,/(1 2)(3.0 0)", "1 2 3 0", ET_INT8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        showsone(c.line, c.shows, c.type);
        expectidle();
    }
}

// V↓⍨←N with N negative shortens an unshared V in its own block; a shared V
// is copied and its other holder keeps the whole value.
// Outside the relocation stress mode, which moves every pocket at every allocation.
TEST_F(Exec, DropFromTheEndShortensTheVariableWhereItLies) {
    uint32_t saved = DFLAGS;
    DFLAGS &= ~DF_STRESS;
    ASSERT_EQ(run(U"V←⍳10"), 0u);
    W* before = value(u"V");
    ASSERT_EQ(run(U"V↓⍨←¯2"), 0u);
    EXPECT_EQ(value(u"V"), before);
    EXPECT_EQ(pocketcount(value(u"V")), 8u);
    EXPECT_EQ(static_cast<const int8_t*>(pdata(value(u"V")))[7], 8);
    ASSERT_EQ(run(U"V↓⍨←¯20"), 0u);
    EXPECT_EQ(value(u"V"), before);
    EXPECT_EQ(pocketcount(value(u"V")), 0u);
    ASSERT_EQ(run(U"V←⍳10 ⋄ U←V ⋄ V↓⍨←¯3"), 0u);
    EXPECT_NE(value(u"V"), value(u"U"));
    EXPECT_EQ(pocketcount(value(u"V")), 7u);
    EXPECT_EQ(pocketcount(value(u"U")), 10u);
    DFLAGS = saved;
    expectidle();
}

// The window sum's type comes from a bound on its sums; the weighted sums are
// narrowed once made.
TEST_F(Exec, StencilSumsAreTypedByTheirBound) {
    struct Case { const char32_t* line; const char* shows; uint32_t type; };
    const Case cases[] = {
        {U"{+/,⍵}⌺3 3⊢3 3⍴⍳9", "12 21 16 27 45 33 24 39 28", ET_INT8},
        {U"{+/,⍵}⌺3 3⊢3 3⍴14", "56 84 56 84 126 84 56 84 56", ET_INT8},
        {U"{+/,⍵}⌺3 3⊢3 3⍴1 100", "202 303 202 303 405 303 202 303 202", ET_INT16},
        {U"{+/,⍵}⌺1 1⊢2 2⍴1000000", "1000000 1000000 1000000 1000000", ET_INT32},
        {U"{+/,⍵}⌺3 3⊢3 3⍴0.5", "2 3 2 3 4.5 3 2 3 2", ET_FLOAT},
        {U"{+/,⍵}⌺3 3⊢3 8⍴1", "4 6 6 6 6 6 6 4 6 9 9 9 9 9 9 6 4 6 6 6 6 6 6 4", ET_INT8},
        {U"{+/,W×⍵}⌺3 3⊢3 3⍴100⊣W←3 3⍴0 1 0 1 ¯4 1 0 1 0", "-200 -100 -200 -100 0 -100 -200 -100 -200", ET_INT16},
        {U"{+/,W×⍵}⌺3 3⊢3 3⍴2⊣W←3 3⍴0.5", "4 6 4 6 9 6 4 6 4", ET_INT8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        showsone(c.line, c.shows, c.type);
    }
}

TEST_F(Exec, ThreeStatementsShowThreeValuesInOrder) {
    ASSERT_EQ(run(U"1 ⋄ 2 3 ⋄ 4+5"), 0u);
    ASSERT_EQ(nshown, 3);
    EXPECT_STREQ(shown[0], "1");
    EXPECT_STREQ(shown[1], "2 3");
    EXPECT_STREQ(shown[2], "9");
    expectidle();
}

// A namespace is an argument only where the function takes one.
TEST_F(Exec, NamespaceArgumentsAreCheckedByFunction) {
    ASSERT_EQ(run(U"⊢#"), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_EQ(showntype[0], 99u);
    ASSERT_EQ(run(U"n←# ⋄ 1⊣n"), 0u);
    EXPECT_STREQ(shown[0], "1");
    EXPECT_EQ(run(U"#∨1"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.line, 5783);
    EXPECT_EQ(run(U"0∧##"), uint32_t(ERR_DOMAIN));
    expectidle();
}

TEST_F(Exec, SystemVariablesAreReadAndAssigned) {
    ASSERT_EQ(run(U"⎕IO"), 0u);
    EXPECT_STREQ(shown[0], "1");
    ASSERT_EQ(run(U"⎕IO←0"), 0u);
    ASSERT_EQ(run(U"⎕IO+1"), 0u);
    EXPECT_STREQ(shown[0], "1");
}

}  // namespace

// Dfn calls, returns, tail calls, local names and errors inside a dfn leave
// no frame, register or protected local behind.
TEST_F(Exec, DfnsLeaveTheStateIndicatorAsTheyFoundIt) {
    struct Case { const char32_t* line; uint32_t en; const char* text; };
    const Case cases[] = {
        {U"2{⍺+⍵}3", 0, "5"},
        {U"{x←⍵ ⋄ x×2}4", 0, "8"},
        {U"{⍵=0:7 ⋄ ∇⍵-1}1000", 0, "7"},
        {U"{⍵=0:0 ⋄ 1+∇⍵-1}100", 0, "100"},
        {U"{⍺←- ⋄ ⍺ ⍵}3", 0, "-3"},
        {U"{x←⍵ ⋄ ⍺}3", ERR_VALUE, ""},
        {U"{⎕IO←0 ⋄ 0:1:2}0", ERR_SYNTAX, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << static_cast<const void*>(c.line) << " " << c.text);
        nshown = 0;
        ASSERT_EQ(run(c.line), c.en);
        if (!c.en) {
            ASSERT_EQ(nshown, 1);
            EXPECT_STREQ(shown[0], c.text);
        }
        expectidle();
    }
}

// An APL-coded definition is fixed on its first use only: the cache keeps
// one entry for the text, and the same dfn answers the second use.
TEST_F(Exec, AplCodedDefinitionIsFixedOnce) {
    ASSERT_EQ(run(U"⍸1"), 0u);
    W c = stateentry(SE_APLDEFNS);
    ASSERT_TRUE(isref(c));
    ASSERT_EQ(P(c)[AD_COUNT], 1);
    W* d = P(P(c)[AD_FIRST]);
    EXPECT_TRUE(d[DF_FLAGS] & DFF_APLDEFN);
    // A mark in a word the executor leaves alone tells the same dfn again
    // (pockets move: no address is kept across the run).
    constexpr int SPARE = 22;
    d[SPARE] = 0x5eed;
    expectidle();
    ASSERT_EQ(run(U"⍸1"), 0u);
    c = stateentry(SE_APLDEFNS);
    EXPECT_EQ(P(c)[AD_COUNT], 1);
    d = P(P(c)[AD_FIRST]);
    EXPECT_EQ(d[SPARE], 0x5eed);
    EXPECT_EQ(pcount(d), 1u);
    expectidle();
}

// A hundred thousand calls in tail position run in one frame: the free
// workspace at the bottom of the recursion is the same after a thousand calls
// and after a hundred thousand (a call that is not in tail position takes
// about 300 bytes; the sanitizer build needs a second per 10^4 calls).  Run
// outside the relocation stress mode, whose whole-heap pass at every
// allocation would take minutes here.
TEST_F(Exec, TailCallsKeepTheStateIndicatorFlat) {
    uint32_t saved = DFLAGS;
    DFLAGS &= ~DF_STRESS;
    ASSERT_EQ(run(U"{⍵=0:'done' ⋄ ∇⍵-1}100000"), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_STREQ(shown[0], "done");
    ASSERT_EQ(run(U"1000>|({⍵=0:⎕WA ⋄ ∇⍵-1}1000)-{⍵=0:⎕WA ⋄ ∇⍵-1}100000"), 0u);
    ASSERT_EQ(nshown, 1);
    EXPECT_STREQ(shown[0], "1");
    DFLAGS = saved;
    expectidle();
}

// V,←x grows an unshared vector into the free block behind it: it moves only
// when that room is used up, then once into a block with headroom.  Each
// session line makes temporaries (the line, its names) that must not be put
// into that headroom, or every append would copy the vector.  Outside the
// relocation stress mode, which moves every pocket at every allocation.
TEST_F(Exec, AppendsGrowTheVectorWhereItLies) {
    uint32_t saved = DFLAGS;
    DFLAGS &= ~DF_STRESS;
    struct Case { const char32_t* start; const char32_t* append; const char32_t* check; const char* shown; };
    const Case cases[] = {
        {U"v←,100000", U"v,←100000", U"(≢v),+/v", "2001 200100000"},   // int32 scalars
        {U"v←,0.5", U"v,←0.5", U"(≢v),+/v", "2001 1000.5"},            // float64
        {U"v←,'a'", U"v,←'bc'", U"(≢v),+/'b'=v", "4001 2000"},          // characters, two at a time
        {U"v←,⊂1 2", U"v,←⊂3 4", U"(≢v),+/∊v", "2001 14003"},          // nested items
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_EQ(run(c.start), 0u);
        W* at = value(u"v");
        int moves = 0;
        for (int i = 0; i < 2000; i++) {
            ASSERT_EQ(run(c.append), 0u);
            moves += value(u"v") != at;
            at = value(u"v");
        }
        // 10% headroom, at least 100 words, kept free of temporaries: a
        // handful of moves (a dozen and more when the line's temporaries
        // take the headroom).
        EXPECT_LE(moves, 8);
        ASSERT_EQ(run(c.check), 0u);
        ASSERT_EQ(nshown, 1);
        EXPECT_STREQ(shown[0], c.shown);
    }
    DFLAGS = saved;
    expectidle();
}

// 400⌶ on functions that hold stored code (nothing compiles yet, so the
// test stores it): the query answers 1, the dump shows it, uncompiling every
// function drops it, and the functions run as before.
TEST_F(Exec, CompileBeamQueriesDumpsAndDropsStoredCode) {
    sysnameinit();
    callfn_init();
    defn_init();
    ASSERT_EQ(run(U"f←{⍵+1} ⋄ ⎕FX 'r←g x' 'r←x×2'"), 0u);
    auto dfn = [] { return P(value(u"f")[DR_LEFT]); };   // held in a function value
    auto fng = [] { return value(u"g"); };
    // The code is made first: the allocation moves the function.
    auto store = [](W* (*fn)(), int word) {
        const int32_t code[] = {BC_VERSION, int32_t(BCO_LOCALS), int32_t(bc_number(BCO_SLOTS, 0)),
                                int32_t(bc_number(BCO_USLOTS, 0)), int32_t(bc_number(BCO_RET, 0))};
        W* v = getarray(ET_INT32, 1, 5);
        std::memcpy(pdata(v), code, sizeof code);
        kindword(v) |= KW_KEEPTYPE;   // stored code is never narrowed
        fn()[word] = A(v);
    };
    ASSERT_EQ(pkind(value(u"f")), uint32_t(PK_DERIVED));
    ASSERT_TRUE(hastag(dfn(), TAG_DFN));
    store(dfn, DF_BYTECODE);
    store(fng, 10);
    showsone(U"1(400⌶)2 1⍴'fg'", "1 1", ET_BOOL);
    ASSERT_EQ(run(U"d←4(400⌶)'g'"), 0u);
    W* d = value(u"d");
    ASSERT_EQ(ptype(d), uint32_t(ET_WCHAR8));
    std::string text(static_cast<const char*>(pdata(d)), pocketcount(d));
    EXPECT_EQ(text.substr(0, text.find('\r')), "Dump of bytecode for g:");
    EXPECT_NE(text.find("\r  0004: 00000003 ret"), std::string::npos);
    showsone(U"3(400⌶)''", "0", ET_INT8);
    EXPECT_EQ(dfn()[DF_BYTECODE], 0);
    EXPECT_EQ(value(u"g")[10], 0);
    showsone(U"1(400⌶)'f'", "0", ET_INT8);
    showsone(U"(f 1),g 3", "2 6", ET_INT8);
    expectidle();
}

// Compiled code is checked before its first call.  Code of another version,
// or naming a slot, a constant, a jump target or a token position outside
// its bounds, is dropped, and the dfn runs from its tokens as before.
TEST_F(Exec, StoredCodeFailingItsCheckIsDroppedAndTheTokensRun) {
    sysnameinit();
    callfn_init();
    defn_init();
    bcexec_init();
    // {⍵+1} compiles to: 4 mov slot[0],Larg  5 mov slot[1],Rarg  6 cpy Larg,slot[1]
    // 7 cpy Rarg,lst[k]  8 eval +  9 tokoff  10 ret.
    struct Case {
        const char* what;
        int word;
        uint32_t value;
    };
    const Case cases[] = {
        {"a stale version word", 0, 17},
        {"a slot beyond the count", 6, bc_word(BCO_LOAD, BCR_LARG, true, BCK_SLOT, 9)},
        {"a constant beyond the symbol vector", 7, bc_word(BCO_LOAD, BCR_RARG, true, BCK_LST, 4000)},
        {"a jump past the end", 10, bc_number(BCO_JUMP, 500)},
        {"a jump into the prologue", 10, bc_number(BCO_JUMPFALSE, 2)},
        {"a token offset past the source", 9, bc_number(BCO_TOKOFF, 0xFFFFFF)},
        {"an eval without its tokoff", 9, bc_number(BCO_RET, 0)},
    };
    auto dfn = [] { return P(value(u"f")[DR_LEFT]); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bcmode = 4;
        ASSERT_EQ(run(U"f←{⍵+1}"), 0u);
        bcmode = 0;
        ASSERT_TRUE(isref(dfn()[DF_BYTECODE]));
        W* code = P(dfn()[DF_BYTECODE]);
        ASSERT_EQ(bc_op(static_cast<uint32_t*>(pdata(code))[8]), uint32_t(BCO_EVAL));
        static_cast<uint32_t*>(pdata(code))[c.word] = c.value;
        showsone(U"f 41", "42", ET_INT8);
        EXPECT_EQ(dfn()[DF_BYTECODE], 0);
    }
    // Sound code passes and runs compiled.
    bcmode = 4;
    ASSERT_EQ(run(U"f←{⍵+1}"), 0u);
    bcmode = 0;
    showsone(U"f 41", "42", ET_INT8);
    EXPECT_TRUE(isref(dfn()[DF_BYTECODE]));
    expectidle();
}

// bcexec itself refuses code of another version: INTERNAL ERROR with its
// message, nothing left behind.
TEST_F(Exec, CompiledCodeOfAnotherVersionIsRefused) {
    sysnameinit();
    callfn_init();
    defn_init();
    bcexec_init();
    bcmode = 4;
    ASSERT_EQ(run(U"f←{⍵+1}"), 0u);
    bcmode = 0;
    W* d = P(value(u"f")[DR_LEFT]);
    ASSERT_TRUE(isref(d[DF_BYTECODE]));
    static_cast<int32_t*>(pdata(P(d[DF_BYTECODE])))[0] = BC_VERSION - 1;
    ProtectedLocal* const savedmark = protmark;
    protmark = prothead;
    runend = 0;
    abort_callback = runabort;
    if (!setjmp(runback)) {
        reg(REG_RIGHT).pocket = A(mkint(1));
        fnreg() = si_ref(A(P(value(u"f")[DR_LEFT])));
        bcexec(0);
    }
    abort_callback = nullptr;
    protmark = savedmark;
    EXPECT_EQ(runend, uint32_t(ERR_INTERNAL));
    EXPECT_EQ(lasterr.msgno, 678);
    EXPECT_EQ(std::u16string(dmx_formatof(678)),
              u"Detected bytecode from a previous version; please uncompile and recompile");
    expectidle();
}

namespace {

// Allocations fail once the heap is full: no collection makes room.
int convfails;   // of them, those made while a compiled frame's error is handled
[[noreturn]] void noroom(W) {
    W* f = sitop();
    if (lasterr.en == ERR_DOMAIN && f && hastag(f, TAG_BYTECODE)) convfails++;
    APLERR(ERR_WSFULL);
}

}  // namespace

// The error of a compiled dfn turns its frame into the executor's call of
// it, which needs room of its own.  With the workspace full at every point
// of the call in turn (a collection making no room), the error or WS FULL
// comes back to the top level, the heap is sound and the next line runs;
// the relocation stress mode as well.
TEST_F(Exec, CompiledDfnErrorWithNoRoomLeftAtEachPoint) {
    sysnameinit();
    callfn_init();
    defn_init();
    bcexec_init();
    struct Case {
        const char32_t* def;
        const char32_t* call;
    };
    const Case cases[] = {
        {U"f←{a←⍵+1 ⋄ g←{⍵×2} ⋄ b←g a ⋄ b÷0}", U"f 1"},        // a nested dfn bound to a name
        {U"f←{⍺←2 ⋄ a←⍺+⍵ ⋄ g←{⍵} ⋄ h←{⍺ ⍵} ⋄ a+'x'}", U"f 1"},   // ⍺ given a default, two nested dfns
        {U"f←{⍵=0:÷⍵ ⋄ 1+∇ ⍵-1}", U"f 30"},                   // thirty compiled frames
    };
    const uint64_t plain = DFLAGS;
    for (bool stress : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (stress ? "stress " : "") << std::string(c.call, c.call + 4).c_str());
            bcmode = 4;
            ASSERT_EQ(run(c.def), 0u);
            bcmode = 0;
            DFLAGS = stress ? plain | DF_STRESS : plain;
            convfails = 0;
            // until the call has room enough for a while
            for (W room = 0, enough = 0; enough < 256; room++) {
                ProtectedLocal fill;
                protpush(&fill);
                leaveroom(&fill, room);
                oospace = noroom;
                uint32_t e = run(c.call);
                oospace = wscollect;
                enough = e == ERR_DOMAIN ? enough + 1 : 0;
                protdrop(&fill);
                ASSERT_TRUE(e == ERR_WSFULL || e == ERR_DOMAIN) << "room " << room << ": error " << e;
                ASSERT_EQ(wscheckguarded(), 0) << "room " << room;
                expectidle();
            }
            DFLAGS = plain;
            EXPECT_GT(convfails, 0) << "no room ran out while the frame was turned";
            EXPECT_EQ(run(c.call), uint32_t(ERR_DOMAIN));
            showsone(U"1+1", "2", ET_INT8);
        }
    }
}

namespace {

// A Ctrl-C that arrives while the ctrlcat-th line or statement runs; the
// profiler's hook, which hears of every one, stands in for the clock.
int linesrun, ctrlcat;
void lineseen(W*, W) {
    if (++linesrun == ctrlcat) intr_arrived = 1;
}

constexpr uint32_t WEAKINTR = 1002;

}  // namespace

// A weak interrupt stops a loop that reads no array (a :While loop, a dfn
// calling itself in tail position) at its next line or statement, as the
// weak-interrupt event; compiled code at its next backward jump.  It is taken
// once, and not while interrupts are held off.
TEST_F(Exec, WeakInterruptStopsALoopAtItsNextLine) {
    sysnameinit();
    callfn_init();
    defn_init();
    bcexec_init();
    const char32_t* loop = U"⎕FX 'f;i' 'i←0' ':While i<100' 'i←i+1' ':EndWhile'";
    ASSERT_EQ(run(loop), 0u);
    ASSERT_EQ(run(U"g←{#.i←⍵ ⋄ ⍵=0:0 ⋄ ∇ ⍵-1}"), 0u);
    sihooks.profline = lineseen;
    strongintr_enabled = true;
    // lines 1 2 3 4 2 3 4 2 3 4: the interrupt at the tenth, taken at line 2
    linesrun = 0;
    ctrlcat = 10;
    EXPECT_EQ(run(U"f"), WEAKINTR);
    EXPECT_EQ(intr_arrived, 0) << "taken once";
    ASSERT_EQ(pclass(sitop()), uint32_t(FC_FUNCTION));
    EXPECT_EQ(sitop()[FF_LINE], 2);
    showsone(U"i", "3", ET_INT8);
    si_cutback(1);
    // three statements a call: the fifth, the second call's guard, is taken at once
    strongintr_enabled = true;
    linesrun = 0;
    ctrlcat = 5;
    EXPECT_EQ(run(U"g 100"), WEAKINTR);
    EXPECT_EQ(intr_arrived, 0);
    si_cutback(1);
    showsone(U"i", "99", ET_INT8);
    sihooks.profline = nullptr;
    // compiled: pending before the call, taken at the first backward jump
    bcmode = 1;
    ASSERT_EQ(run(loop), 0u);
    bcmode = 0;
    strongintr_enabled = true;
    intr_arrived = 1;
    EXPECT_EQ(run(U"f"), WEAKINTR);
    EXPECT_EQ(intr_arrived, 0);
    showsone(U"i", "1", ET_INT8);
    si_cutback(1);
    // held off, nothing is taken
    strongintr_enabled = false;
    intr_arrived = 1;
    ASSERT_EQ(run(U"⎕FX 'r←h;i' 'i←0' ':While i<100' 'i←i+1' ':EndWhile' 'r←i'"), 0u);
    showsone(U"h", "100", ET_INT8);
    intr_arrived = 0;
    expectidle();
}
