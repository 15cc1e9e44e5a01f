// The fixer: the structure links it resolves, the line table, the
// localisation template of a function's header.
#include <string>
#include <vector>

#include "exec/ctrl.h"
#include "exec/fixfn.h"
#include "exec/scan.h"
#include "memory/pockutil.h"
#include "session/quadfx.h"
#include "session/subnr.h"
#include "state/localise.h"
#include "scanfixture.h"

namespace {

class Fix : public ScanWs {
protected:
    // Fix the lines given; the function in the result register, or null.
    static W* fix(const std::vector<std::u32string>& lines) {
        W* v = getarray(ET_NESTED, 1, lines.size());
        std::memset(pdata(v), 0, lines.size() * sizeof(W));
        ProtectedLocal keep;
        protpush(&keep, A(v));
        UW i = 0;
        for (const std::u32string& s : lines) {
            W* t = getarray(ET_WCHAR32, 1, s.size());
            std::memcpy(pdata(t), s.data(), s.size() * 4);
            static_cast<W*>(pdata(P(keep.pocket)))[i++] = A(t);
        }
        slotrelease(&reg(3).pocket);
        reg(3).pocket = keep.pocket;
        keep.pocket = 0;
        protdrop(&keep);
        Quadfx(0);
        W r = reg(4).pocket;
        return isref(r) && pkind(P(r)) == PK_FUNCTION ? P(r) : nullptr;
    }
    static W* code() { return fncode(P(reg(4).pocket)); }

    // The control keywords of the function in text order, each as its
    // display name, its depth and the index of the keyword it links to
    // ("-" for none): ":If0>2".
    static std::string keywords() {
        W* c = code();
        auto* b = reinterpret_cast<uint8_t*>(c);
        std::vector<W> at;
        for (uint32_t i = 1; i < codelines(c); i++) {
            std::vector<W> line;
            Token t;
            for (W p = linelast(c, i); p > W(linefirst(c, i));) {
                W s = tokread(b, linefirst(c, i), p, &t);
                if (t.code == TK_STRUCT) line.insert(line.begin(), p - 1);
                p = s - 1;
            }
            at.insert(at.end(), line.begin(), line.end());
        }
        std::string r;
        for (W p : at) {
            if (!r.empty()) r += ' ';
            std::u16string n = cskw_name(b[p]);
            r += n.empty() ? "#" + std::to_string(b[p]) : std::string(n.begin(), n.end());
            r += std::to_string(kwdepth(b, p)) + '>';
            W to = kwlink(b, p);
            std::string k = "-";
            for (size_t j = 0; j < at.size(); j++)
                if (at[j] == to) k = std::to_string(j);
            r += k;
        }
        return r;
    }
};

struct Structure {
    const char* what;
    std::vector<std::u32string> body;
    const char* links;
};

std::ostream& operator<<(std::ostream& o, const Structure& s) { return o << s.what; }

class Structures : public Fix, public ::testing::WithParamInterface<Structure> {};

// ":If" shows as ":If", the end-of-condition marker as #17; a>b: a links to keyword b.
const Structure structures[] = {
    {"IfElse", {U":If x", U"a", U":Else", U"b", U":EndIf"}, ":If0>1 :Else0>2 :EndIf0>0"},
    {"NestedIfInElse", {U":If x", U":Else", U":If y", U"b", U":EndIf", U":EndIf"},
     ":If0>1 :Else0>4 :If1>3 :EndIf1>2 :EndIf0>0"},
    {"IfWithoutEndIf", {U":If x", U"a"}, ":If0>-"},
    {"StrayEndWhile", {U":Repeat", U":Until 1", U":If x", U":EndWhile", U":EndIf"},
     ":Repeat0>1 :Until0>0 :If0>- :EndWhile0>- :EndIf0>-"},
    {"UntilAndIf", {U":Repeat", U"a", U":Until x", U":AndIf y"}, ":Repeat0>1 :Until0>2 :AndIf0>0"},
    {"ForLeave", {U":For i :In x", U":Leave", U":EndFor"}, ":For0>3 :In0>0 :Leave1>1 :EndFor0>1"},
    {"SelectCases",
     {U":Select x", U":Case 1", U"a", U":Case 2", U"b", U":Else", U"c", U":EndSelect"},
     ":Select0>2 :Case0>4 #170>1 :Case0>5 #170>3 :Else0>6 :EndSelect0>0"},
    {"ElseIf", {U":If a", U":ElseIf b", U":Else", U":EndIf"}, ":If0>2 :ElseIf0>3 #170>1 :Else0>4 :EndIf0>0"},
    {"LeaveOutsideLoop", {U":Leave"}, ":Leave0>-"},
    {"StatementsLinkToThemselves", {U":GoTo 3", U":Return"}, ":GoTo0>0 :Return0>1"},
    {"LeaveThroughWith", {U":While x", U":With ns", U":Leave", U":EndWith", U":EndWhile"},
     ":While0>4 :With1>3 :Leave2>0 :EndWith1>1 :EndWhile0>0"},
    {"ContinueInRepeat", {U":Repeat", U":Continue", U":EndRepeat"}, ":Repeat0>2 :Continue1>0 :EndRepeat0>0"},
    {"TrapCaseElse", {U":Trap 11", U"a", U":Case 6", U"b", U":Else", U"c", U":EndTrap"},
     ":Trap0>2 :Case0>3 #170>1 :Else0>4 :EndTrap0>0"},
    {"HoldElse", {U":Hold 'a'", U"a", U":Else", U"b", U":EndHold"}, ":Hold0>1 :Else0>2 :EndHold0>0"},
    {"DfnOverLines", {U"a←{", U"⍵+1", U"}"}, "{0>1 #350>2 #350>3 }0>0"},
    {"AfterABrokenStructureNothingLinks", {U":If x", U":EndFor", U":While y", U":EndWhile"},
     ":If0>- :EndFor0>- :While0>- :EndWhile0>-"},
};

TEST_P(Structures, Links) {
    std::vector<std::u32string> lines{U"f"};
    lines.insert(lines.end(), GetParam().body.begin(), GetParam().body.end());
    ASSERT_TRUE(fix(lines));
    EXPECT_EQ(keywords(), GetParam().links);
}

INSTANTIATE_TEST_SUITE_P(Fix, Structures, ::testing::ValuesIn(structures),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Fix, TheDfnLineEndLinksToTheLineThatClosesTheDfn) {
    ASSERT_TRUE(fix({U"f", U"a←{", U"⍵+1", U"}", U"a 1"}));
    W* c = code();
    auto* b = reinterpret_cast<uint8_t*>(c);
    W end = linelast(c, 1);
    ASSERT_EQ(b[end], TK_STRUCT);
    ASSERT_EQ(b[end - 1], CK_DFNLINEEND);
    W q = end - 1;
    EXPECT_EQ(W(b[q - 5]) << 8 | b[q - 4], W(linelast(c, 3)));
}

TEST_F(Fix, LineTableHoldsLabelsDeclarationLinesAndLineEnds) {
    ASSERT_TRUE(fix({U"r←f x", U";a;b", U"L:r←x", U"r←r+1"}));
    W* c = code();
    EXPECT_EQ(codelines(c), 4u);
    EXPECT_TRUE(lineentry(c, 1) & LM_EMPTY);
    EXPECT_FALSE(lineentry(c, 2) & LM_EMPTY);
    // line 0 holds the name's code, line 2 the label's
    W* sv = P(P(reg(4).pocket)[FP_SYMVEC]);
    auto nameat = [&](uint32_t line) {
        return std::u16string(symname(P(sv[3 + labelindex(linelabelcode(c, line))])));
    };
    EXPECT_EQ(nameat(0), u"f");
    EXPECT_EQ(nameat(2), u"L");
    EXPECT_EQ(linelabelcode(c, 3), 0u);
    // every line opens with its line-start byte and ends where its entry says
    auto* b = reinterpret_cast<uint8_t*>(c);
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(b[linefirst(c, i)], TK_LINESTART) << i;
    EXPECT_LT(linelast(c, 3), UW(pwords(c) * 8));
}

TEST(LabelCodes, IndicesFoldIntoTwelveBits) {
    EXPECT_EQ(labelcode(4000), 95u);
    EXPECT_EQ(labelcode(3983), 4095u);
    EXPECT_EQ(labelcode(3984), 111u);
    EXPECT_EQ(labelcode(0), 112u);
    for (W k : {0, 5, 3983, 3984, 4000, 4094}) EXPECT_EQ(labelindex(labelcode(k)), k) << k;
}

// ---- fixing afresh from the representation ------------------------------------------------

class Refix : public Fix {
protected:
    ProtectedLocal held;
    void SetUp() override {
        Fix::SetUp();
        protpush(&held);
    }
    void TearDown() override {
        protdrop(&held);
        Fix::TearDown();
    }
    // Fix the lines and hold the function.
    bool hold(const std::vector<std::u32string>& lines) {
        if (!fix(lines)) return false;
        held.pocket = reg(4).pocket;
        reg(4).pocket = 0;
        return true;
    }
    W* fn() { return P(held.pocket); }
    // The lines of ⎕NR of a function.
    static std::vector<std::u32string> nr(W f) {
        slotrelease(&reg(3).pocket);
        reg(3).pocket = si_ref(f);
        sub_nr();
        slotrelease(&reg(3).pocket);
        std::vector<std::u32string> r;
        W* v = P(reg(4).pocket);
        for (UW i = 0; i < pocketcount(v); i++) r.push_back(chars(P(static_cast<W*>(pdata(v))[i])));
        slotrelease(&reg(4).pocket);
        return r;
    }
    static std::u32string text(W v) { return isref(v) ? chars(P(v)) : U"(none)"; }
};

TEST_F(Refix, MakesANewFunctionFromTheRepresentation) {
    ASSERT_TRUE(hold({U"r←f x;a", U"a←1", U"L:r←x+a ⍝ note", U":If r>2", U"r←0", U":EndIf"}));
    ProtectedLocal made;
    protpush(&made, fnrefix(&held.pocket));
    W n = made.pocket;
    EXPECT_TRUE(isref(n) && pkind(P(n)) == PK_FUNCTION);
    EXPECT_NE(n, held.pocket);
    EXPECT_NE(P(n)[FP_CODE], fn()[FP_CODE]);
    EXPECT_EQ(nr(made.pocket), nr(held.pocket));
    protdrop(&made);
}

TEST_F(Refix, UpgradeOfOlderCodeKeepsTheLineMarks) {
    ASSERT_TRUE(hold({U"r←f x", U"r←x", U"r←r+1", U"r←r×2"}));
    std::vector<std::u32string> before = nr(held.pocket);
    W oldcode = fn()[FP_CODE];
    kindword(P(oldcode)) &= ~CPK_FORMAT;
    lineentry(P(oldcode), 2) |= LM_STOP;
    lineentry(P(oldcode), 3) |= LM_TRACE;
    fnupgrade(&held.pocket);
    W* code = fncode(fn());
    EXPECT_NE(A(code), oldcode);
    EXPECT_EQ(kindword(code) & CPK_FORMAT, CPK_FORMAT);
    EXPECT_EQ(lineentry(code, 1) & 7u, 0u);
    EXPECT_EQ(lineentry(code, 2) & 7u, LM_STOP);
    EXPECT_EQ(lineentry(code, 3) & 7u, LM_TRACE);
    EXPECT_EQ(nr(held.pocket), before);
}

TEST_F(Refix, UpgradeLeavesCurrentCodeAlone) {
    ASSERT_TRUE(hold({U"r←f x", U"r←x"}));
    W code = fn()[FP_CODE];
    fnupgrade(&held.pocket);
    EXPECT_EQ(fn()[FP_CODE], code);
}

TEST_F(Refix, FrameLineOfASuspendedCall) {
    ASSERT_TRUE(hold({U"r←f x", U"r←x+1", U"r←r×2"}));
    si_pushfn(FN_SUSPENDED);
    sitop()[FF_FN] = si_ref(held.pocket);
    sitop()[FF_LINE] = 2;
    ProtectedLocal rec;
    protpush(&rec, A(framelinerec(sitop(), 0)));
    W* r = P(rec.pocket);
    ASSERT_TRUE(isref(r[FL_NAME]));
    EXPECT_EQ(std::u16string(symname(P(r[FL_NAME]))), u"f");
    EXPECT_EQ(text(r[FL_TEXT]), U"r←r×2");
    EXPECT_EQ(pock_intat(P(r[FL_LINE]), 0, -1), 2);
    EXPECT_EQ(pock_intat(P(r[FL_DFN]), 0, -1), 0);
    // a function locked against display shows nothing
    kindword(fn()) |= FPK_LOCKED;
    slotrelease(&rec.pocket);
    rec.pocket = A(framelinerec(sitop(), 0));
    r = P(rec.pocket);
    for (int w : {FL_HOME, FL_NAME, FL_TEXT, FL_LINE, FL_DFN}) EXPECT_EQ(r[w], 0) << w;
    protdrop(&rec);
    si_popfn(1);
}

// ---- the localisation template ---------------------------------------------------------

struct Slot {
    std::u16string name;
    W role;
    int64_t value;   // a label's line number, else -1
};

class Template : public Fix {
protected:
    static std::vector<Slot> slots() {
        W* t = P(P(reg(4).pocket)[FP_TEMPLATE]);
        std::vector<Slot> r;
        for (W i = 0; i < t[LF_COUNT]; i++) {
            W* e = lentry(t, i);
            W v = e[LE_SAVED];
            int64_t line = isref(v) ? *static_cast<int8_t*>(pdata(P(v))) : -1;
            r.push_back(Slot{std::u16string(symname(P(e[LE_NODE]))), e[LE_STATE], line});
        }
        return r;
    }
    static std::string text(const std::vector<Slot>& s) {
        std::string r;
        for (const Slot& x : s) {
            r += std::string(x.name.begin(), x.name.end()) + ':' + std::to_string(x.role);
            if (x.value >= 0) r += '=' + std::to_string(x.value);
            r += ' ';
        }
        return r;
    }
};

TEST_F(Template, ANiladicFunctionWithNothingLocalHasNoEntries) {
    ASSERT_TRUE(fix({U"f", U"1"}));
    EXPECT_EQ(text(slots()), "");
}

TEST_F(Template, HeaderNamesInTheOrderACallBindsThem) {
    ASSERT_TRUE(fix({U"R←A F B;X", U"R←A+B"}));
    EXPECT_EQ(text(slots()), "X:0 B:3 A:2 R:7 ");
}

TEST_F(Template, LabelsCarryTheirLineNumbers) {
    ASSERT_TRUE(fix({U"f", U"1", U"2", U"L:3", U"M:4"}));
    EXPECT_EQ(text(slots()), "M:1=4 L:1=3 ");
}

TEST_F(Template, DeclarationLinesSystemNamesAndBraces) {
    ASSERT_TRUE(fix({U"{r}←{a}f b;⎕IO", U";c", U"r←1"}));
    std::vector<Slot> s = slots();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(text({s[0]}), "c:0 ");
    EXPECT_EQ(s[1].role, BK_SYSVAR);
    EXPECT_EQ(text({s[2], s[3], s[4]}), "b:3 a:2 r:7 ");
}

TEST_F(Template, StrandsAndOperandsInOrder) {
    ASSERT_TRUE(fix({U"(r s)←(aa op ww)(x y z)", U"r←1"}));
    EXPECT_EQ(text(slots()), "x:3 y:3 z:3 aa:4 ww:5 r:7 s:7 ");
    ASSERT_TRUE(fix({U"r←a(aa op)b", U"r←1"}));
    EXPECT_EQ(text(slots()), "b:3 a:2 aa:4 r:7 ");
}

}  // namespace
