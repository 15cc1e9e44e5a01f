// Object Properties without windows, over workspaces made by running APL:
// the pages each kind of name gets, the summary and value texts, the
// monitor rows and buttons, Export's name check and the list that keeps an
// open window's object; and the parameter grid's editing rules.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/names.h"
#include "memory/memory.h"
#include "oofixture.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/symtab.h"
#include "tools/findobj.h"
#include "sysfns/qmarks.h"
#include "sysfns/qsym.h"
#include "tools/objprops.h"
#include "tools/paramgrid.h"

namespace {

using Types = std::vector<int32_t>;

// GUI answers the tests choose: namespaces by their names.
std::u16string drawable, withevents, comserver, netclass;
std::u16string nsname(W* ns) {
    std::u16string s(nspathput(ns, nullptr), u' ');
    nspathput(ns, s.data() + s.size());
    return s;
}

class ObjectProperties : public OoFixture {
protected:
    void SetUp() override {
        OoFixture::SetUp();
        qsym_init();
        qmarks_init();
        drawable.clear(), withevents.clear(), comserver.clear(), netclass.clear();
        objprops_gui.candraw = [](W* ns) { return nsname(ns) == drawable; };
        objprops_gui.hasevents = [](W* ns) { return nsname(ns) == withevents; };
        objprops_gui.exporter = [](W* ns) {
            const std::u16string n = nsname(ns);
            return n == comserver ? 1 : n == netclass ? 2 : 0;
        };
    }
    void TearDown() override {
        while (isref(stateentry(SE_PROPKEEP))) propkeep_remove(uintptr_t(P(stateentry(SE_PROPKEEP))[6]));
        objprops_gui = OBJPROPS_GUIOBJECTS;
        OoFixture::TearDown();
    }
    void apl(const char32_t* line) { ASSERT_EQ(run(line), 0u) << "setting up"; }
    static W* node(const char16_t* name) { return nslookup16(name, std::char_traits<char16_t>::length(name)); }
    static Types pages(const char16_t* name) {
        int32_t t[OBJPROPS_MAXPAGES];
        const size_t n = objprops_pagelist(node(name), t);
        return Types(t, t + n);
    }
    // The value page's text of a name.
    static std::u16string value(const char16_t* name, uint32_t* en = nullptr) {
        ProtectedLocal s;
        protpush(&s, A(node(name)));
        pcount(P(s.pocket))++;
        uint32_t e;
        char16_t* t = objprops_valuetext(&s.pocket, &e);
        std::u16string r = t ? t : u"";
        std::free(t);
        if (en) *en = e;
        protdrop(&s);
        return r;
    }
    // The monitor rows of a function.
    static std::vector<std::vector<int32_t>> monrows(const char16_t* name) {
        ProtectedLocal s;
        protpush(&s, A(node(name)));
        pcount(P(s.pocket))++;
        int32_t* rows;
        uint32_t en;
        const size_t n = objprops_monitorrows(&s.pocket, &rows, &en);
        EXPECT_EQ(en, 0u);
        std::vector<std::vector<int32_t>> r;
        for (size_t i = 0; i < n; i++) r.push_back({rows[4 * i], rows[4 * i + 1]});
        std::free(rows);
        protdrop(&s);
        return r;
    }
    static void moncommand(const char16_t* name, int32_t command) {
        ProtectedLocal s;
        protpush(&s, A(node(name)));
        pcount(P(s.pocket))++;
        EXPECT_EQ(objprops_monitorcommand(&s.pocket, command), 0u);
        protdrop(&s);
    }
};

// ---- which pages ------------------------------------------------------------------------------

struct PageCase {
    const char* what;
    const char32_t* setup;
    const char16_t* name;
    const char16_t *drawable, *events, *com, *net;
    Types pages;
};
const PageCase PAGECASES[] = {
    {"AFunctionHasItsValueAndMonitor", U"⎕FX 'r←f x' 'r←x'", u"f", u"", u"", u"", u"", {0, 1, 3}},
    {"AnOperatorToo", U"⎕FX 'r←(g op) x' 'r←g x'", u"op", u"", u"", u"", u"", {0, 1, 3}},
    {"AVariableHasItsValueOnly", U"v←⍳3", u"v", u"", u"", u"", u"", {0, 1}},
    {"APlainNamespaceOnlyItsProperties", U"'ns'⎕NS⍬", u"ns", u"", u"", u"", u"", {0}},
    {"ADrawableGuiNamespaceWithEvents", U"'ns'⎕NS⍬", u"ns", u"#.ns", u"#.ns", u"", u"", {0, 1, 4}},
    {"EventsWithoutAPicture", U"'ns'⎕NS⍬", u"ns", u"", u"#.ns", u"", u"", {0, 4}},
    {"AComServerHasTheThreeExportPages", U"'srv'⎕NS⍬", u"srv", u"", u"", u"#.srv", u"", {0, 8, 9, 10}},
    {"ANetClassHasItsThree", U"'cls'⎕NS⍬", u"cls", u"", u"", u"", u"#.cls", {0, 15, 16, 17}},
    {"AFunctionOfAComServer", U"'srv'⎕NS⍬ ⋄ srv.⎕FX 'r←f x' 'r←x'", u"srv.f", u"", u"", u"#.srv", u"", {0, 1, 3, 6}},
    {"AVariableOfAComServer", U"'srv'⎕NS⍬ ⋄ srv.v←1", u"srv.v", u"", u"", u"#.srv", u"", {0, 1, 7}},
    {"AVariableOfANetClass", U"'cls'⎕NS⍬ ⋄ cls.v←1", u"cls.v", u"", u"", u"", u"#.cls", {0, 1, 14}},
    {"AFunctionOfANetClass", U"'cls'⎕NS⍬ ⋄ cls.⎕FX 'r←f x' 'r←x'", u"cls.f", u"", u"", u"", u"#.cls", {0, 1, 3, 13}},
    {"AnUndefinedNameNone", U"v←1 ⋄ ⎕EX 'v'", u"v", u"", u"", u"", u"", {}},
};

class PageTable : public ObjectProperties, public testing::WithParamInterface<PageCase> {};

TEST_P(PageTable, ThePagesInTheirOrder) {
    const PageCase& k = GetParam();
    apl(k.setup);
    drawable = k.drawable, withevents = k.events, comserver = k.com, netclass = k.net;
    EXPECT_EQ(pages(k.name), k.pages);
}
INSTANTIATE_TEST_SUITE_P(Cases, PageTable, testing::ValuesIn(PAGECASES),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(ObjectProperties, AStartPageTheObjectLacksOpensOnProperties) {
    apl(U"⎕FX 'r←f x' 'r←x' ⋄ v←1");
    const Types f = pages(u"f"), v = pages(u"v");
    EXPECT_EQ(objprops_startindex(f.data(), f.size(), OPP_MONITOR), 2u);
    EXPECT_EQ(objprops_startindex(v.data(), v.size(), OPP_MONITOR), 0u) << "a variable has no monitor page";
    EXPECT_EQ(objprops_startindex(v.data(), v.size(), OPP_DISPVALUE), 1u);
}

TEST(ObjectPropertiesPages, TemplatesAndExportTables) {
    struct {
        int32_t type;
        const char16_t* name;
        int32_t table;
    } const cases[] = {
        {OPP_PROPERTIES, u"PROPERTIES", -1}, {OPP_DISPVALUE, u"DISPVALUE", -1}, {OPP_MONITOR, u"MONITOR", -1},
        {OPP_EVENTS, u"EVENTS", -1},         {OPP_XOLEFN, u"XOLEFN", 0},        {OPP_XOLEVAR, u"XOLEVAR", 2},
        {OPP_OLEEVENTS, u"OLEEVENTS", 1},    {OPP_OLEFNS, u"OLEFNS", 0},        {OPP_OLEVARS, u"OLEVARS", 2},
        {OPP_XNETFN, u"XNETFN", 0},          {OPP_XNETVAR, u"XNETVAR", 2},      {OPP_NETEVENTS, u"NETEVENTS", 1},
        {OPP_NETFNS, u"NETFNS", 0},          {OPP_NETVARS, u"NETVARS", 2},      {OPP_ENUM, u"ENUM", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::u16string(objprops_pagename(c.type)), c.name) << c.type;
        EXPECT_EQ(objprops_membertable(c.type), c.table) << c.type;
    }
    EXPECT_EQ(objprops_pagename(2), nullptr) << "no page of type 2";
    EXPECT_EQ(objprops_membertable(12), -1);
}

// ---- the summary and the value ----------------------------------------------------------------

TEST_F(ObjectProperties, TheSummaryOfAVariableInANamespace) {
    apl(U"'ns'⎕NS⍬ ⋄ ns.v←2 3⍴⍳6");
    ProtectedLocal s;
    protpush(&s, si_ref(A(node(u"ns.v"))));
    auto* m = new ObjpropsSummary;
    objprops_summary(&s.pocket, m);
    EXPECT_EQ(std::u16string(m->name), u"v");
    EXPECT_EQ(std::u16string(m->path), u"#.ns");
    EXPECT_EQ(std::u16string(m->kind), u"Variable");
    EXPECT_EQ(std::u16string(m->description).substr(0, 11), u"Matrix: 2x3");
    EXPECT_NE(std::u16string(m->size).find(u" bytes)"), std::u16string::npos) << "the byte count follows";
    EXPECT_FALSE(m->function);
    EXPECT_FALSE(m->locked);
    EXPECT_EQ(std::u16string(m->fixed), u"") << "only a function has a fix time";
    delete m;
    protdrop(&s);
}

TEST_F(ObjectProperties, TheSummaryOfALockedFunction) {
    apl(U"⎕FX 'r←f x' 'r←x' ⋄ ⎕LOCK 'f'");
    ProtectedLocal s;
    protpush(&s, si_ref(A(node(u"f"))));
    auto* m = new ObjpropsSummary;
    objprops_summary(&s.pocket, m);
    EXPECT_EQ(std::u16string(m->name), u"f");
    EXPECT_EQ(std::u16string(m->path), u"#");
    EXPECT_EQ(std::u16string(m->kind), u"Function");
    EXPECT_TRUE(m->function);
    EXPECT_TRUE(m->locked);
    delete m;
    protdrop(&s);
}

TEST(ObjectPropertiesNames, SplitAtTheLastDot) {
    struct {
        const char16_t *full, *name, *path;
    } const cases[] = {
        {u"#.a.b.c", u"c", u"#.a.b"},
        {u"#.v", u"v", u"#"},
        {u"⎕SE.x", u"x", u"⎕SE"},
        {u"alone", u"alone", u"alone"},   // no dot: both the whole name
    };
    for (const auto& c : cases) {
        char16_t n[64], p[64];
        objprops_splitname(c.full, n, p, 64);
        EXPECT_EQ(std::u16string(n), c.name);
        EXPECT_EQ(std::u16string(p), c.path);
    }
}

struct ValueCase {
    const char* what;
    const char32_t* setup;
    const char16_t* name;
    const char16_t* text;
};
const ValueCase VALUECASES[] = {
    {"AMatrixRowByRow", U"m←2 3⍴⍳6", u"m", u"1 2 3\r\n4 5 6"},
    {"AVectorOneRow", U"v←'abc'", u"v", u"abc"},
    {"AScalar", U"s←42", u"s", u"42"},
    {"AFunctionItsLines", U"⎕FX 'r←f x' 'r←x+1'", u"f", u"r←f x\r\nr←x+1"},
    {"ALockedFunction", U"⎕FX 'r←f x' 'r←x+1' ⋄ ⎕LOCK 'f'", u"f", u"--Locked--"},
    {"ANestedVectorAsFmtShowsIt", U"n←(1 2)(3 4)", u"n", u" 1 2  3 4 "},
    {"ACharacterPastTheBmp", U"w←'a𝔸'", u"w", u"a𝔸"},
};
class ValueTable : public ObjectProperties, public testing::WithParamInterface<ValueCase> {};
TEST_P(ValueTable, TheTextShown) {
    const ValueCase& k = GetParam();
    apl(k.setup);
    uint32_t en = 99;
    EXPECT_EQ(value(k.name, &en), k.text);
    EXPECT_EQ(en, 0u);
}
INSTANTIATE_TEST_SUITE_P(Cases, ValueTable, testing::ValuesIn(VALUECASES),
                         [](const auto& i) { return casename(i.param.what, i.index); });

// ---- the monitor page ----------------------------------------------------------------------------

TEST_F(ObjectProperties, MonitorRowsFollowTheButtons) {
    apl(U"⎕FX 'r←f x' 'r←x+1' 'r←r×2'");
    EXPECT_TRUE(monrows(u"f").empty()) << "an unmonitored function: no rows";
    apl(U"1 2 ⎕MONITOR 'f' ⋄ f 3 ⋄ f 4");
    using R = std::vector<std::vector<int32_t>>;
    EXPECT_EQ(monrows(u"f"), (R{{1, 2}, {2, 2}})) << "line and count";
    moncommand(u"f", OPM_RESET);
    EXPECT_EQ(monrows(u"f"), (R{{1, 0}, {2, 0}})) << "the marked lines' counts back to zero";
    moncommand(u"f", OPM_CLEARALL);
    EXPECT_TRUE(monrows(u"f").empty());
    moncommand(u"f", OPM_RESET);
    EXPECT_TRUE(monrows(u"f").empty()) << "Clear All Lines then Reset leaves the list empty";
    moncommand(u"f", OPM_SETALL);
    apl(U"f 1");
    EXPECT_EQ(monrows(u"f"), (R{{0, 0}, {1, 1}, {2, 1}})) << "every line marked, the header's too";
}

TEST_F(ObjectProperties, MonitorButtonsLeaveALockedFunctionAndAVariableAlone) {
    apl(U"⎕FX 'r←f x' 'r←x+1' ⋄ ⎕LOCK 'f' ⋄ v←1");
    moncommand(u"f", OPM_SETALL);
    moncommand(u"v", OPM_SETALL);
    EXPECT_TRUE(monrows(u"f").empty()) << "no line of a locked function marked";
}

// ---- Export's check -------------------------------------------------------------------------------

TEST(ObjectPropertiesExport, OnlyLettersAndDigits) {
    struct {
        const char16_t* text;
        bool ok;
    } const cases[] = {
        {u"Total", true}, {u"a1", true},     {u"9lives", true}, {u"a_b", false},
        {u"", false},     {u"a b", false},   {u"a.b", false},   {u"⍺", false},
    };
    for (const auto& c : cases) EXPECT_EQ(objprops_exportname(c.text), c.ok) << std::string(c.text, c.text + 1);
    EXPECT_FALSE(objprops_exportname(nullptr));
}

// ---- the objects open windows keep ------------------------------------------------------------------

TEST_F(ObjectProperties, AWindowKeepsItsObjectUntilItCloses) {
    apl(U"v←⍳100 ⋄ w←2");
    ProtectedLocal v, w;
    protpush(&v, si_ref(A(node(u"v"))));
    protpush(&w, si_ref(A(node(u"w"))));
    const UW vc = pcount(P(v.pocket)), wc = pcount(P(w.pocket));
    propkeep_add(7, P(v.pocket));
    propkeep_add(9, P(w.pocket));
    EXPECT_EQ(pcount(P(v.pocket)), vc + 1);
    EXPECT_EQ(propkeep_find(7), P(v.pocket));
    EXPECT_EQ(propkeep_find(9), P(w.pocket)) << "a second window keeps its own object";
    EXPECT_EQ(propkeep_find(8), nullptr);
    compact(0, -1);
    EXPECT_EQ(propkeep_find(7), P(v.pocket)) << "the kept object follows a compaction";
    propkeep_add(7, P(w.pocket));
    EXPECT_EQ(pcount(P(v.pocket)), vc) << "the window's old object let go";
    EXPECT_EQ(pcount(P(w.pocket)), wc + 2);
    propkeep_remove(7);
    propkeep_remove(7);   // a second close finds nothing
    EXPECT_EQ(pcount(P(w.pocket)), wc + 1);
    propkeep_remove(9);
    EXPECT_EQ(pcount(P(w.pocket)), wc);
    EXPECT_FALSE(isref(stateentry(SE_PROPKEEP)));
    protdrop(&w);
    protdrop(&v);
}

// In-use symbol nodes of the heap named name.
int nodesnamed(const char16_t* name) {
    int n = 0;
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0 && pkind(b) == PK_SYMBOL && pwords(b) != 6 && (kindword(b) & SYMK_OWNED) &&
            std::u16string(symname(b)) == name)
            n++;
    return n;
}

TEST_F(ObjectProperties, AnObjectErasedWhileShownGoesWhenItsWindowCloses) {
    apl(U"⎕FX 'r←shownfn x' 'r←x'");
    propkeep_add(5, node(u"shownfn"));
    apl(U"⎕EX 'shownfn'");
    compact(0, -1);
    EXPECT_EQ(nodesnamed(u"shownfn"), 1) << "kept while its window is open";
    ASSERT_NE(propkeep_find(5), nullptr);
    propkeep_remove(5);
    compact(0, -1);
    EXPECT_EQ(nodesnamed(u"shownfn"), 0) << "gone once it closes";
}

// ---- the parameter grid ---------------------------------------------------------------------------------

TEST(ParamGrid, TheFirstParameterAddedIsParam1OfTheDefaultType) {
    char16_t name[32];
    const char16_t* type;
    paramgrid_newrow(2, false, name, 32, &type);
    EXPECT_EQ(std::u16string(name), u"Param1");
    EXPECT_EQ(std::u16string(type), u"VT_VARIANT");
    paramgrid_newrow(2, true, name, 32, &type);
    EXPECT_EQ(std::u16string(type), u"System.Array") << ".NET-style objects";
    paramgrid_newrow(5, false, name, 32, &type);
    EXPECT_EQ(std::u16string(name), u"Param4");
    paramgrid_newrow(12, false, name, 5, &type);
    EXPECT_EQ(std::u16string(name), u"Para") << "cut to the room given";
}

TEST(ParamGrid, OptionalParametersStayTrailing) {
    using F = std::vector<int32_t>;
    F f{0, 0, 0, 0};   // the result and three parameters
    paramgrid_setoptional(f.data(), f.size(), 2, true);
    EXPECT_EQ(f, (F{0, 0, 1, 1})) << "Optional on the second marks the second and the third";
    paramgrid_setoptional(f.data(), f.size(), 3, false);
    EXPECT_EQ(f, (F{0, 0, 0, 0})) << "clearing it on the third makes all required";
    paramgrid_setoptional(f.data(), f.size(), 0, true);
    EXPECT_EQ(f, (F{0, 0, 0, 0})) << "the result row is never optional";
    F moved{0, 1, 0, 0};   // an optional parameter moved above required ones
    paramgrid_trailing(moved.data(), moved.size());
    EXPECT_EQ(moved, (F{0, 1, 1, 1}));
    F none{0, 0, 0};
    paramgrid_trailing(none.data(), none.size());
    EXPECT_EQ(none, (F{0, 0, 0}));
}

TEST(ParamGrid, CellEditors) {
    struct {
        int32_t kind;
        size_t row;
        int32_t cols[4];
    } const cases[] = {
        {PGK_PLAIN, 0, {PGI_LABEL, PGI_TYPE, PGI_MODIFIER, PGI_LABEL}},
        {PGK_PLAIN, 1, {PGI_EDIT, PGI_TYPE, PGI_MODIFIER, PGI_CHECK}},
        {PGK_FIXED, 0, {PGI_LABEL, PGI_LABEL, PGI_LABEL, PGI_LABEL}},
        {PGK_FIXED, 2, {PGI_EDIT, PGI_TYPE, PGI_MODIFIER, PGI_LABEL}},
        {PGK_LOCKED, 1, {PGI_EDIT, PGI_TYPE, PGI_MODIFIER, PGI_CHECK}},
    };
    for (const auto& c : cases)
        for (int col = 0; col < 4; col++)
            EXPECT_EQ(paramgrid_celltype(c.kind, c.row, col), c.cols[col]) << c.kind << " " << c.row << " " << col;
}

TEST(ParamGrid, ComboItems) {
    const char16_t* const* items;
    ASSERT_EQ(paramgrid_types(false, &items), 19u);
    EXPECT_EQ(std::u16string(items[13]), u"VT_VARIANT");
    EXPECT_EQ(paramgrid_types(true, &items), 0u) << ".NET types are typed";
    ASSERT_EQ(paramgrid_modifiers(false, PGK_PLAIN, &items), 2u);
    EXPECT_EQ(std::u16string(items[1]), u"VT_ARRAY");
    ASSERT_EQ(paramgrid_modifiers(false, PGK_FIXED, &items), 3u);
    EXPECT_EQ(std::u16string(items[1]), u"VT_PTR");
}

struct MenuCase {
    const char* what;
    size_t row, rows;
    int32_t kind;
    bool canundo;
    std::vector<int32_t> disabled;
};
const MenuCase MENUCASES[] = {
    {"OnTheResultRow", 0, 3, PGK_PLAIN, true, {401, 405, 406, 407}},
    {"OnTheFirstParameter", 1, 3, PGK_PLAIN, true, {406}},
    {"OnTheLastRow", 2, 3, PGK_PLAIN, true, {405}},
    {"InTheMiddle", 2, 4, PGK_PLAIN, true, {}},
    {"TheOnlyParameter", 1, 2, PGK_PLAIN, true, {405, 406}},
    {"NothingToUndo", 2, 4, PGK_PLAIN, false, {404}},
    {"KindOneHasNoOptionalCommands", 2, 4, PGK_FIXED, true, {402, 403}},
    {"KindTwoTakesNone", 2, 4, PGK_LOCKED, true, {400, 401, 402, 403, 404, 405, 406, 407}},
};
class ParamGridMenu : public testing::TestWithParam<MenuCase> {};
TEST_P(ParamGridMenu, TheDisabledCommands) {
    const MenuCase& k = GetParam();
    std::vector<int32_t> off;
    for (int32_t c = PGC_ADD; c <= PGC_CLEAR; c++)
        if (!paramgrid_enabled(c, k.row, k.rows, k.kind, k.canundo)) off.push_back(c);
    EXPECT_EQ(off, k.disabled);
}
INSTANTIATE_TEST_SUITE_P(Cases, ParamGridMenu, testing::ValuesIn(MENUCASES),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST(ParamGrid, MovesNeverPassTheFirstParameterOrTheEnd) {
    EXPECT_EQ(paramgrid_moveto(2, 4, false), 1u);
    EXPECT_EQ(paramgrid_moveto(1, 4, false), 1u) << "never above the first parameter";
    EXPECT_EQ(paramgrid_moveto(2, 4, true), 3u);
    EXPECT_EQ(paramgrid_moveto(3, 4, true), 3u) << "the last row stays";
    EXPECT_EQ(paramgrid_moveto(0, 4, true), 0u) << "the result row never moves";
}

}  // namespace
