// The Find Objects search engine over workspaces made by running APL: what
// each criterion lists, the codes that stop a search before it starts, the
// namespaces searched once, and the visited marks left on none whatever
// ended the search.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/fixfn.h"
#include "exec/options.h"
#include "format/textsearch.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "oofixture.h"
#include "platform/pintr.h"
#include "serecord.h"
#include "sifixture.h"
#include "state/nspath.h"
#include "state/space.h"
#include "tools/findobj.h"

namespace {

constexpr int32_t VARS = 1 << 2, FNS = 1 << 3, OPS = 1 << 4, SPACES = 1 << 9, SESSION = 1 << 15;
constexpr int32_t ALL = VARS | FNS | OPS | SPACES | SESSION;
constexpr int64_t KB = 1024;

std::u16string fullname(W* ns) {
    std::u16string s(nspathput(ns, nullptr), u' ');
    nspathput(ns, s.data() + s.size());
    return s;
}

// What one search reported.
struct Report {
    std::vector<std::u16string> hits;              // full names, in the order found
    std::map<std::u16string, std::u16string> messages;   // the error texts given with hits
    std::u16string refuse;                         // a namespace the progress callback refuses
    int signalat = 0;                              // the progress call that signals INTERRUPT (0 none)
    int progresscalls = 0;
};

int progress(int entering, void* user) {
    auto* r = static_cast<Report*>(user);
    r->progresscalls++;
    if (r->signalat && r->progresscalls == r->signalat) APLERR(ERR_INTERRUPT);
    if (!entering) return 1;
    return fullname(curns()) != r->refuse;
}

void hit(W* symbol, void* user, const char16_t* message) {
    auto* r = static_cast<Report*>(user);
    const std::u16string name = fullname(curns()) + u"." + std::u16string(symname(symbol), symnamelen(symbol));
    r->hits.push_back(name);
    if (message) r->messages[name] = message;
}

// Namespaces of the workspace that carry the visited mark.
int marked() {
    int n = 0;
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0 && isnamespace(b) && (b[NS_FLAGS] & FO_VISITED)) n++;
    return n;
}

class FindObjects : public OoFixture {
protected:
    std::unique_ptr<SearchCriteria> c = std::make_unique<SearchCriteria>();
    Report report;
    std::u32string lookin, name, text, owner;

    void SetUp() override {
        OoFixture::SetUp();
        scripts();
        *c = SearchCriteria{};
        c->timefrom = c->timeto = -1;
        c->classmask = ALL;
        c->progress = progress;
        c->hit = hit;
        c->user = &report;
    }
    void TearDown() override {
        findobj_stop = false;
        findobj_pump = nullptr;
        intr_arrived = 0;
        OoFixture::TearDown();
    }
    // findobj_find with the texts above; the hits sorted.
    int find() {
        c->lookin = lookin.data(), c->lookinlen = lookin.size();
        c->name = name.data(), c->namelen = name.size();
        c->text = text.data(), c->textlen = text.size();
        c->owner = owner.data(), c->ownerlen = owner.size();
        aplstarted = true;
        const int r = findobj_find(c.get());
        aplstarted = false;
        std::sort(report.hits.begin(), report.hits.end());
        return r;
    }
};

using Names = std::vector<std::u16string>;

struct Case {
    const char* what;
    const char32_t* setup;
    const char32_t* lookin;
    const char32_t* name;
    const char32_t* text;
    int32_t options, classmask;
    int64_t sizemin, sizemax, timefrom, timeto;
    int code;
    Names hits;   // sorted
};

constexpr int64_t NOTIME = -1, ALWAYS = INT64_MAX;

const Case CASES[] = {
    // names: a whole-name regular expression
    {"ACaselessFindsAppleAndAbc", U"apple←1 ⋄ Abc←2 ⋄ banana←3 ⋄ bA←4", U"", U"A.*", U"", FOO_CASELESS, ALL, 0, 0,
     NOTIME, NOTIME, 0, {u"#.Abc", u"#.apple"}},
    {"AMindingCaseFindsAbcOnly", U"apple←1 ⋄ Abc←2 ⋄ banana←3 ⋄ bA←4", U"", U"A.*", U"", 0, ALL, 0, 0, NOTIME, NOTIME, 0,
     {u"#.Abc"}},
    {"FooIsTheWholeName", U"foo←1 ⋄ foobar←2 ⋄ afoo←3", U"", U"foo", U"", 0, ALL, 0, 0, NOTIME, NOTIME, 0, {u"#.foo"}},
    {"FooDotStarFindsBoth", U"foo←1 ⋄ foobar←2 ⋄ afoo←3", U"", U"foo.*", U"", 0, ALL, 0, 0, NOTIME, NOTIME, 0,
     {u"#.foo", u"#.foobar"}},
    // a match that is not the whole name is passed over, not widened
    {"TheFirstAlternativeThatMatchesIsTaken", U"foobar←1 ⋄ foo←2", U"", U"foo|foobar", U"", 0, ALL, 0, 0, NOTIME,
     NOTIME, 0, {u"#.foo"}},
    {"AMatchInsideANameIsNoHit", U"foo←1 ⋄ oo←2", U"", U"o.*", U"", 0, ALL, 0, 0, NOTIME, NOTIME, 0, {u"#.oo"}},
    {"EmptyPatternListsTheCheckedClasses", U"v←1 ⋄ ⎕FX 'f' 'v' ⋄ 'ns'⎕NS⍬ ⋄ ns.w←2", U"", U"", U"", 0, VARS | FNS, 0, 0,
     NOTIME, NOTIME, 0, {u"#.f", u"#.ns.w", u"#.v"}},
    {"NamespacesByTheirClass", U"v←1 ⋄ 'ns'⎕NS⍬ ⋄ 'ns.in'⎕NS⍬", U"", U"", U"", 0, SPACES, 0, 0, NOTIME, NOTIME, 0,
     {u"#.ns", u"#.ns.in"}},
    {"ABadNamePatternIsRefused", U"v←1", U"", U"(", U"", 0, ALL, 0, 0, NOTIME, NOTIME, TS_PATTERN, {}},
    // text of functions
    {"WholeWordXMatchesXAssignedNotXy", U"⎕FX 'f1' 'x←1' ⋄ ⎕FX 'f2' 'xy←1'", U"", U"", U"x", FOO_WHOLEWORD, FNS, 0, 0,
     NOTIME, NOTIME, 0, {u"#.f1"}},
    {"XAnywhereMatchesBoth", U"⎕FX 'f1' 'x←1' ⋄ ⎕FX 'f2' 'xy←1'", U"", U"", U"x", 0, FNS, 0, 0, NOTIME, NOTIME, 0,
     {u"#.f1", u"#.f2"}},
    {"APlusBAsAWholeWordNeverMatches", U"⎕FX 'g' 'a+b'", U"", U"", U"a+b", FOO_WHOLEWORD, FNS, 0, 0, NOTIME, NOTIME, 0,
     {}},
    {"APlusBLiterallyMatches", U"⎕FX 'g' 'a+b'", U"", U"", U"a+b", 0, FNS, 0, 0, NOTIME, NOTIME, 0, {u"#.g"}},
    {"APlusBAsARegexIsRepeatedA", U"⎕FX 'g' 'a+b' ⋄ ⎕FX 'h' 'aab'", U"", U"", U"a+b", FOO_TEXTREGEX, FNS, 0, 0, NOTIME,
     NOTIME, 0, {u"#.h"}},
    {"OperatorsText", U"⎕FX 'r←(f op) y' 'r←f marker y' ⋄ ⎕FX 'r←plain y' 'r←y'", U"", U"", U"marker", 0, FNS | OPS, 0, 0,
     NOTIME, NOTIME, 0, {u"#.op"}},
    {"DfnText", U"d←{⍵+secret} ⋄ e←{⍵}", U"", U"", U"secret", 0, FNS, 0, 0, NOTIME, NOTIME, 0, {u"#.d"}},
    // text of variables
    {"NestedVariableItems", U"v←'hello' ('big' 'world') ⋄ n←1 2 3 ⋄ w←'word'", U"", U"", U"world", 0, VARS, 0, 0,
     NOTIME, NOTIME, 0, {u"#.v"}},
    {"MatrixRowsDoNotJoin", U"m←2 5⍴'abcdefghij'", U"", U"", U"ef", 0, VARS, 0, 0, NOTIME, NOTIME, 0, {}},
    {"MatrixRowMatches", U"m←2 5⍴'abcdefghij'", U"", U"", U"fg", 0, VARS, 0, 0, NOTIME, NOTIME, 0, {u"#.m"}},
    {"CaselessText", U"s←'Hello' ⋄ t←'HELLO' ⋄ u←'help'", U"", U"", U"hello", FOO_CASELESS, VARS, 0, 0, NOTIME, NOTIME,
     0, {u"#.s", u"#.t"}},
    {"TextMindingCase", U"s←'Hello' ⋄ t←'HELLO' ⋄ u←'hello'", U"", U"", U"hello", 0, VARS, 0, 0, NOTIME, NOTIME, 0,
     {u"#.u"}},
    {"NamespacesNeverMatchText", U"'ns'⎕NS⍬ ⋄ ns.t←'inside'", U"", U"", U"inside", 0, SPACES | VARS, 0, 0, NOTIME,
     NOTIME, 0, {u"#.ns.t"}},
    // names a function refers to
    {"ReferencedNames", U"total←5 ⋄ ⎕FX 'r←h' 'r←total+1' ⋄ ⎕FX 'r←k' 'r←''total'''", U"", U"", U"total", FOO_REFS,
     VARS | FNS, 0, 0, NOTIME, NOTIME, 0, {u"#.h"}},
    {"TheSameTextWithoutReferences", U"total←5 ⋄ ⎕FX 'r←h' 'r←total+1' ⋄ ⎕FX 'r←k' 'r←''total'''", U"", U"", U"total",
     0, FNS, 0, 0, NOTIME, NOTIME, 0, {u"#.h", u"#.k"}},
    // sizes
    {"MinimumTenKbMaximumZeroIsAtMostTenKb", U"small←⍳10 ⋄ big←20000⍴1.5", U"", U"", U"", 0, VARS, 10 * KB, 0, NOTIME,
     NOTIME, 0, {u"#.small"}},
    {"ZeroAndZeroIsNoSizeTest", U"small←⍳10 ⋄ big←20000⍴1.5", U"", U"", U"", 0, VARS, 0, 0, NOTIME, NOTIME, 0,
     {u"#.big", u"#.small"}},
    {"AMinimumOfOneHundredKb", U"small←⍳10 ⋄ big←20000⍴1.5", U"", U"", U"", 0, VARS, 100 * KB, 3000000 * KB, NOTIME,
     NOTIME, 0, {u"#.big"}},
    {"AMaximumPast2097151Kb", U"small←⍳10 ⋄ big←20000⍴1.5", U"", U"", U"", 0, VARS, 0, 2097152 * KB, NOTIME, NOTIME, 0,
     {u"#.big", u"#.small"}},
    {"AMinimumPast2097151KbSwapped", U"small←⍳10 ⋄ big←20000⍴1.5", U"", U"", U"", 0, VARS, 4000000 * KB, 0, NOTIME,
     NOTIME, 0, {u"#.big", u"#.small"}},
    {"AMinimumPast2097151KbListsNothingSmaller", U"small←⍳10 ⋄ big←20000⍴1.5", U"", U"", U"", 0, VARS, 2097152 * KB,
     4000000 * KB, NOTIME, NOTIME, 0, {}},
    {"ANegativeMinimumIsRefused", U"small←⍳10", U"", U"", U"", 0, VARS, -1, 100 * KB, NOTIME, NOTIME, FOC_BADSIZE, {}},
    {"ANegativeMaximumIsRefused", U"small←⍳10", U"", U"", U"", 0, VARS, 10 * KB, -1, NOTIME, NOTIME, FOC_BADSIZE, {}},
    // fix times
    {"ATimeRangeWithVariablesOnlyFindsNothing", U"v←1 ⋄ ⎕FX 'f' 'v'", U"", U"", U"", 0, VARS, 0, 0, 0, ALWAYS, 0, {}},
    {"ATimeRangeFindsTheFunction", U"v←1 ⋄ ⎕FX 'f' 'v'", U"", U"", U"", 0, VARS | FNS, 0, 0, 0, ALWAYS, 0, {u"#.f"}},
    {"ATimeRangeBeforeTheFixFindsNothing", U"⎕FX 'f' 'v'", U"", U"", U"", 0, FNS, 0, 0, 0, 1000, 0, {}},
    {"MinusOneInEitherEndIsNoTimeTest", U"v←1 ⋄ ⎕FX 'f' 'v'", U"", U"", U"", 0, VARS | FNS, 0, 0, 0, NOTIME, 0,
     {u"#.f", u"#.v"}},
    // where the search starts
    {"LookInANamespaceThatDoesNotExist", U"v←1", U"#.nosuch", U"", U"", 0, ALL, 0, 0, NOTIME, NOTIME, TS_NOPATH, {}},
    {"LookInAVariable", U"v←1", U"#.v", U"", U"", 0, ALL, 0, 0, NOTIME, NOTIME, TS_NOPATH, {}},
    {"LookInATextThatIsNoName", U"v←1", U"1v", U"", U"", 0, ALL, 0, 0, NOTIME, NOTIME, TS_NOPATH, {}},
    {"LookInANamespace", U"'ns'⎕NS⍬ ⋄ ns.a←1 ⋄ b←2", U"#.ns", U"", U"", 0, VARS, 0, 0, NOTIME, NOTIME, 0, {u"#.ns.a"}},
    {"LookInTheRoot", U"'ns'⎕NS⍬ ⋄ ns.a←1 ⋄ b←2", U"#", U"", U"", 0, VARS, 0, 0, NOTIME, NOTIME, 0, {u"#.b", u"#.ns.a"}},
    // namespaces reached more than once
    {"ANamespaceUnderTwoNamesIsSearchedOnce", U"'ns'⎕NS⍬ ⋄ ns.v←1 ⋄ alias←ns", U"", U"", U"", 0, VARS, 0, 0, NOTIME,
     NOTIME, 0, {u"#.ns.v"}},
    {"NamespacesThatHoldEachOther", U"'a'⎕NS⍬ ⋄ 'a.b'⎕NS⍬ ⋄ a.b.up←a ⋄ a.b.w←1", U"", U"", U"", 0, VARS | SPACES, 0, 0,
     NOTIME, NOTIME, 0, {u"#.a", u"#.a.b", u"#.a.b.up", u"#.a.b.w"}},
};

class FindTable : public FindObjects, public ::testing::WithParamInterface<std::tuple<Case, bool>> {
protected:
    uint32_t dflags = DFLAGS;
    void SetUp() override {
        FindObjects::SetUp();
        if (std::get<1>(GetParam())) DFLAGS |= DF_STRESS;
    }
    void TearDown() override {
        DFLAGS = dflags;
        FindObjects::TearDown();
    }
};

TEST_P(FindTable, ListsTheHits) {
    const Case& k = std::get<0>(GetParam());
    ASSERT_EQ(run(k.setup), 0u);
    lookin = k.lookin, name = k.name, text = k.text;
    c->options = k.options, c->classmask = k.classmask;
    c->sizemin = k.sizemin, c->sizemax = k.sizemax, c->timefrom = k.timefrom, c->timeto = k.timeto;
    EXPECT_EQ(find(), k.code);
    EXPECT_EQ(report.hits, k.hits);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(fullname(curns()), u"#");
}

INSTANTIATE_TEST_SUITE_P(Cases, FindTable, ::testing::Combine(::testing::ValuesIn(CASES), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).what) +
                                    (std::get<1>(info.param) ? "_Relocating" : "");
                         });

TEST_F(FindObjects, ANamespaceTheProgressCallbackRefusesIsNotSearched) {
    ASSERT_EQ(run(U"'ns'⎕NS⍬ ⋄ ns.v←1 ⋄ w←2"), 0u);
    report.refuse = u"#.ns";
    c->classmask = VARS;
    EXPECT_EQ(find(), 0);
    EXPECT_EQ(report.hits, (Names{u"#.w"}));
}

TEST_F(FindObjects, AChainOfNamespaces) {
    // each namespace holds the next: the walk goes 1000 levels down
    ASSERT_EQ(run(U"⎕FX 'chain n;i' 'p←head←⎕NS⍬' ':For i :In ⍳n' 'p.next←⎕NS⍬' 'p←p.next' ':EndFor' 'p.last←1'"), 0u);
    ASSERT_EQ(run(U"chain 1000"), 0u);
    c->classmask = VARS;
    EXPECT_EQ(find(), 0);
    ASSERT_EQ(report.hits.size(), 1u);
    EXPECT_EQ(report.hits[0].substr(report.hits[0].size() - 5), u".last");
    EXPECT_EQ(marked(), 0);
}

// What ended a search, and the code it gives: the marks go in every case.
struct End {
    const char* what;
    bool stopflag;     // the Stop button pressed at the third name
    int signalat;      // the progress call that signals INTERRUPT
    int code;
};
const End ENDS[] = {
    {"RanToTheEnd", false, 0, 0},
    {"StoppedByTheStopFlag", true, 0, 0},
    {"EndedByAnErrorOutsideTheTests", false, 3, ERR_INTERRUPT},
};

class FindEnds : public FindObjects, public ::testing::WithParamInterface<End> {};

int pumps;
TEST_P(FindEnds, NoVisitedMarkIsLeft) {
    ASSERT_EQ(run(U"'a'⎕NS⍬ ⋄ 'a.b'⎕NS⍬ ⋄ 'a.b.c'⎕NS⍬ ⋄ a.b.c.v←1 ⋄ 'z'⎕NS⍬ ⋄ z.v←2"), 0u);
    pumps = 0;
    if (GetParam().stopflag)
        findobj_pump = [] {
            if (++pumps == 3) findobj_stop = true;
        };
    report.signalat = GetParam().signalat;
    c->classmask = VARS;
    EXPECT_EQ(find(), GetParam().code);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(fullname(curns()), u"#");
    if (GetParam().stopflag) EXPECT_TRUE(report.hits.empty()) << "stopped before a.b.c.v";
    else if (!GetParam().signalat) EXPECT_EQ(report.hits, (Names{u"#.a.b.c.v", u"#.z.v"}));
}

INSTANTIATE_TEST_SUITE_P(Ends, FindEnds, ::testing::ValuesIn(ENDS), [](const auto& info) { return info.param.what; });

TEST_F(FindObjects, TheSearchAloneLeavesTheMarksForItsCaller) {
    ASSERT_EQ(run(U"'a'⎕NS⍬ ⋄ 'a.b'⎕NS⍬"), 0u);
    name = U"", lookin = U"";
    c->lookin = lookin.data(), c->name = name.data(), c->text = text.data(), c->owner = owner.data();
    aplstarted = true;
    EXPECT_EQ(findobj_search(c.get()), 0);
    aplstarted = false;
    EXPECT_EQ(marked(), 3) << "#, a and a.b";
    findobj_clearmarks();
    EXPECT_EQ(marked(), 0);
}

TEST_F(FindObjects, AnErrorWhileTestingANameListsItWithTheErrorText) {
    // the interrupt arrives while the second name's nested value is searched
    ASSERT_EQ(run(U"a←'x' 'y' ⋄ n←'abc' 'def' ⋄ z←'abc'"), 0u);
    pumps = 0;
    findobj_pump = [] {
        if (++pumps == 2) intr_arrived = 1;
    };
    text = U"abc";
    c->classmask = VARS;
    EXPECT_EQ(find(), 0);
    EXPECT_EQ(report.hits, (Names{u"#.n", u"#.z"}));
    EXPECT_EQ(report.messages, (std::map<std::u16string, std::u16string>{{u"#.n", u"INTERRUPT"}}));
    EXPECT_EQ(marked(), 0);
}

TEST_F(FindObjects, AScriptIsSearchedAsItsNamespacesText) {
    ASSERT_EQ(run(U"⎕FIX ':Namespace S' 'total←42' '∇r←f' 'r←1' '∇' ':EndNamespace' ⋄ 'plain'⎕NS⍬ ⋄ plain.q←'totals'"),
              0u);
    text = U"total";
    c->options = FOO_WHOLEWORD;
    c->classmask = SPACES | VARS | FNS;
    EXPECT_EQ(find(), 0);
    EXPECT_EQ(report.hits, (Names{u"#.S"})) << "the script's line total←42; plain.q only holds totals";
}

TEST_F(FindObjects, TheUserWhoFixedAFunction) {
    ASSERT_EQ(run(U"⎕FX 'mine' 'x' ⋄ ⎕FX 'theirs' 'x' ⋄ v←1"), 0u);
    // the fixing users set directly: the process's own is whatever runs the test
    auto setuser = [](const char16_t* fn, const char16_t* user) {
        W* f = P(symget(look(fn)));
        ASSERT_TRUE(kindword(f) & FPK_HASUSER);
        _relpref(&f[FP_USER]);
        P(symget(look(fn)))[FP_USER] = A(mkwstr(user));
    };
    setuser(u"mine", u"tester");
    setuser(u"theirs", u"someone_else");
    for (const auto& [pattern, want] :
         std::vector<std::pair<std::u32string, Names>>{{U"TESTER", {u"#.mine"}}, {U"test", {}}, {U"s.*", {u"#.theirs"}}}) {
        report = Report{};
        owner = pattern;
        EXPECT_EQ(find(), 0);
        EXPECT_EQ(report.hits, want) << std::string(pattern.begin(), pattern.end());
    }
}

TEST_F(FindObjects, TheSessionNamespaceFirstWhenAskedFor) {
    serecord_make(2);
    ASSERT_TRUE(sessionns());
    nspush();
    nssetcur(sessionns());
    ProtectedLocal one;
    protpush(&one, A(mkint(1)));
    W* node = find_symbol(u"inse", 4, ET_WCHAR16, sym_insert, nullptr);
    symset(node, one.pocket, NC_VAR);
    one.pocket = 0;
    protdrop(&one);
    nspop();
    ASSERT_EQ(run(U"inroot←1"), 0u);
    const std::u16string sename = fullname(sessionns());
    c->classmask = VARS;
    EXPECT_EQ(find(), 0);
    EXPECT_EQ(report.hits, (Names{u"#.inroot"}));
    report = Report{};
    c->options = FOO_SESSION;
    EXPECT_EQ(find(), 0);
    Names both{u"#.inroot", sename + u".inse"};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(report.hits, both);
    EXPECT_EQ(marked(), 0);
    si_drop(&stateentry(SE_SESSION));
}

TEST_F(FindObjects, TheMessagesOfTheCodes) {
    EXPECT_EQ(std::u16string(findobj_message(TS_NOPATH)), u"Initial path does not exist");
    EXPECT_EQ(std::u16string(findobj_message(ERR_WSFULL)), u"Not enough memory to search");
    EXPECT_EQ(std::u16string(findobj_message(FOC_BADSIZE)), u"A size bound may not be negative");
    EXPECT_EQ(std::u16string(findobj_message(ERR_INTERRUPT)), u"Unknown error");
}

}  // namespace
