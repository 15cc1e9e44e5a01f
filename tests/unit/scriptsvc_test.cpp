// The editor's script services: new scripts' skeletons, the name a script
// defines, the lines shown for a stored source, reformatting, the question
// when a class has errors and the fix commands' texts.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "classes/oo_core.h"
#include "classes/oo_fix.h"
#include "classes/scriptsvc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "oofixture.h"
#include "session/config.h"
#include "sifixture.h"

namespace {

using Lines = std::vector<std::u32string>;

// A nested vector of 4-byte character vectors.
W* linesvalue(const Lines& ls) {
    ProtectedLocal v;
    protpush(&v, A(getarray(ET_NESTED, 1, ls.size())));
    for (size_t i = 0; i < ls.size(); i++) elems(P(v.pocket))[i] = 0;
    for (size_t i = 0; i < ls.size(); i++) {
        W* s = getarray(ET_WCHAR32, 1, ls[i].size());
        std::memcpy(pdata(s), ls[i].data(), ls[i].size() * sizeof(char32_t));
        elems(P(v.pocket))[i] = A(s);
    }
    W* r = P(v.pocket);
    v.pocket = 0;
    protdrop(&v);
    return r;
}

std::u32string textof(W v) {
    std::u32string s(pocketcount(P(v)), U'\0');
    arrtostr32(P(v), s.data(), s.size());
    return s;
}

Lines linesof(W v) {
    Lines out;
    for (UW i = 0; i < pocketcount(P(v)); i++) out.push_back(textof(elems(P(v))[i]));
    return out;
}

class ScriptSvc : public OoFixture {
protected:
    void SetUp() override {
        OoFixture::SetUp();
        scripts();
        saved = devconfig;
        devconfig.tabstops = 4;
    }
    void TearDown() override {
        devconfig = saved;
        fixerrbox = nullptr;
        OoFixture::TearDown();
    }
    DevConfig saved;

    // The reformatted lines.
    static Lines formatted(const Lines& in) {
        uint32_t en = apl_catch([&] {
            W* v = linesvalue(in);
            slotrelease(&reg(REG_RIGHT).pocket);
            reg(REG_RIGHT).pocket = A(v);
            // nothing of the reformatting stays on the protected chain
            ProtectedLocal* before = prothead;
            fmtscript();
            EXPECT_EQ(prothead, before);
        });
        EXPECT_EQ(en, 0u);
        Lines out = linesof(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        return out;
    }
};

TEST_F(ScriptSvc, SkeletonsOfNewScripts) {
    struct Case {
        int32_t kind;
        const char16_t* name;
        Lines lines;
    } cases[] = {
        {EK_NAMESPACE, u"N", {U":Namespace N", U":EndNamespace"}},
        {EK_CLASS, u"Point", {U":Class Point", U":EndClass"}},
        {EK_INTERFACE, u"IShape", {U":Interface IShape", U":EndInterface"}},
        {0, u"util", {U":Namespace util", U":EndNamespace"}},   // any other kind is a namespace
        {EK_CLASS, u"Ⓐ", {U":Class Ⓐ", U":EndClass"}},
    };
    for (const Case& c : cases) {
        W* v = scriptskel(c.name, std::char_traits<char16_t>::length(c.name), c.kind);
        EXPECT_EQ(linesof(A(v)), c.lines) << c.kind;
        W r = A(v);
        _relpref(&r);
    }
}

struct NameCase {
    const char* what;
    Lines lines;
    bool found;
    UW line, column, length;
};

const NameCase NAMECASES[] = {
    {"a class on the first line", {U":Class Point", U":EndClass"}, true, 0, 7, 5},
    {"after blank and comment lines, in lower case", {U"", U"   ⍝ shapes", U"  :namespace  geo.x"}, true, 2, 14, 3},
    {"an interface after a tab", {U"\t:INTERFACE IShape : Base"}, true, 0, 12, 6},
    {"a base class does not count as the name", {U":Class Circle:Shape"}, true, 0, 7, 6},
    {"a function is no script", {U"r←f x", U"r←x"}, false, 0, 0, 0},
    {"another keyword ends the search", {U":Field x", U":Class C"}, false, 0, 0, 0},
    {"a keyword without a name", {U":Namespace", U":EndNamespace"}, false, 0, 0, 0},
    {"a longer word is no keyword", {U":Classes C"}, false, 0, 0, 0},
    {"a colon before one letter or none is passed over", {U":x", U" :", U":1", U":Class K"}, true, 3, 7, 1},
    {"only blank lines", {U"", U"  "}, false, 0, 0, 0},
};

class ScriptName : public ScriptSvc, public testing::WithParamInterface<NameCase> {};

TEST_P(ScriptName, FindsTheNameAScriptOpensWith) {
    const NameCase& c = GetParam();
    UW at = 99, column = 99, length = 99;
    auto line = [](void* source, UW i, UW* n) -> const char32_t* {
        const std::u32string& s = (*static_cast<const Lines*>(source))[i];
        *n = s.size();
        return s.data();
    };
    Lines lines = c.lines;
    bool found = scriptname(&lines, lines.size(), line, &at, &column, &length);
    EXPECT_EQ(found, c.found);
    if (c.found) {
        EXPECT_EQ(at, c.line);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(length, c.length);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptName, testing::ValuesIn(NAMECASES),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(ScriptSvc, AnUnindentedClassIsLaidOutByItsNesting) {
    Lines in = {
        U":Class Point",
        U":Access Public",
        U"∇r←Norm",
        U":Access Public",
        U"r←0.5*⍨+/X*2",
        U"∇",
        U":Field Public X←0",
        U":EndClass",
    };
    Lines want = {
        U":Class Point",
        U":Access Public",
        U"    ∇r←Norm",
        U"     :Access Public",
        U"     r←0.5*⍨+/X*2",
        U"    ∇",
        U"    :Field Public X←0",
        U":EndClass",
    };
    EXPECT_EQ(formatted(in), want);
}

struct FmtCase {
    const char* what;
    Lines in, want;
};

const FmtCase FMTCASES[] = {
    {"nested spaces step in one level each",
     {U":Namespace a", U":Namespace b", U"x←1", U":EndNamespace", U":EndNamespace"},
     {U":Namespace a", U"    :Namespace b", U"        x←1", U"    :EndNamespace", U":EndNamespace"}},
    {"too deep a line is brought back",
     {U":Namespace a", U"            x←1", U"      :EndNamespace"},
     {U":Namespace a", U"    x←1", U":EndNamespace"}},
    {"a comment line keeps its place and the depth",
     {U":Namespace a", U"  ⍝ note", U"x←1", U":EndNamespace"},
     {U":Namespace a", U"  ⍝ note", U"    x←1", U":EndNamespace"}},
    {"blank lines stay blank", {U":Namespace a", U"", U"   ", U":EndNamespace"}, {U":Namespace a", U"", U"   ", U":EndNamespace"}},
    {"an EndSelect at script level lowers the depth that nothing raised",
     {U":Namespace a", U":EndSelect", U"x←1", U":EndNamespace"},
     {U":Namespace a", U"    :EndSelect", U"x←1", U":EndNamespace"}},
    {"a property block nests its statements",
     {U":Class C", U":Property P", U":Access Public", U"∇r←get", U"r←1", U"∇", U":EndProperty", U":EndClass"},
     {U":Class C", U"    :Property P", U"    :Access Public", U"        ∇r←get", U"         r←1", U"        ∇",
      U"    :EndProperty", U":EndClass"}},
    {"a statement behind a bracketed prefix stands out too",
     {U":Class C", U"[x] :Access Public", U":EndClass"},
     {U":Class C", U"[x] :Access Public", U":EndClass"}},
    {"keywords are matched without regard to case",
     {U":NAMESPACE a", U"x←1", U":endnamespace"},
     {U":NAMESPACE a", U"    x←1", U":endnamespace"}},
    {"a one-line dfn is indented as a line",
     {U":Namespace a", U"f←{⍵+1}", U":EndNamespace"},
     {U":Namespace a", U"    f←{⍵+1}", U":EndNamespace"}},
    {"a dfn over several lines is laid out as its listing",
     {U":Namespace a", U"f←{", U"x←⍵", U"x+1", U"}", U":EndNamespace"},
     {U":Namespace a", U"     f←{", U"         x←⍵", U"         x+1", U"     }", U":EndNamespace"}},
    {"a dfn without its closing brace is left alone",
     {U":Namespace a", U"f←{", U"x←⍵", U":EndNamespace"},
     {U":Namespace a", U"f←{", U"    x←⍵", U":EndNamespace"}},
    {"a function without its closing del is left alone",
     {U":Namespace a", U"∇r←f", U"r←1", U":EndNamespace"},
     {U":Namespace a", U"∇r←f", U"    r←1", U":EndNamespace"}},
    {"a function that does not fix keeps its lines",
     {U":Namespace a", U"∇r←f x y z (", U"r←1", U"∇", U":EndNamespace"},
     {U":Namespace a", U"∇r←f x y z (", U"r←1", U"∇", U":EndNamespace"}},
    {"a brace left open inside a function does not end it at a del",
     {U":Namespace a", U"∇r←f", U"r←{", U"∇", U"}", U"∇", U":EndNamespace"},
     {U":Namespace a", U"    ∇r←f", U"     r←{", U"         ∇", U"     }", U"    ∇", U":EndNamespace"}},
    {"control structures inside a function follow its listing",
     {U":Namespace a", U"∇r←f x", U":If x", U"r←1", U":Else", U"r←2", U":EndIf", U"∇", U":EndNamespace"},
     {U":Namespace a", U"    ∇r←f x", U"     :If x", U"         r←1", U"     :Else", U"         r←2", U"     :EndIf",
      U"    ∇", U":EndNamespace"}},
};

class FmtScript : public ScriptSvc, public testing::WithParamInterface<FmtCase> {};

TEST_P(FmtScript, Reformats) {
    const FmtCase& c = GetParam();
    EXPECT_EQ(formatted(c.in), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, FmtScript, testing::ValuesIn(FMTCASES),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(ScriptSvc, TabStopsSetTheStepOfALevel) {
    devconfig.tabstops = 2;
    EXPECT_EQ(formatted({U":Namespace a", U":Class b", U"x←1", U":EndClass", U":EndNamespace"}),
              (Lines{U":Namespace a", U"  :Class b", U"    x←1", U"  :EndClass", U":EndNamespace"}));
}

TEST_F(ScriptSvc, WhatIsNoVectorOfLinesComesBackAsItIs) {
    uint32_t en = apl_catch([] {
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = A(mkint(3));
        fmtscript();
    });
    ASSERT_EQ(en, 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, reg(REG_RIGHT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
}

// ---- the question when a class has errors -----------------------------------------------

int asked;
FixErrQuestion lastquestion;
int answer;
int box(const FixErrQuestion* q) {
    asked++;
    lastquestion = *q;
    return answer;
}

TEST_F(ScriptSvc, ModesZeroAndOneAreAnswersAlready) {
    fixerrbox = box;
    asked = 0;
    EXPECT_EQ(fixerrask(nullptr, 0), 0);
    EXPECT_EQ(fixerrask(nullptr, 1), 1);
    EXPECT_EQ(asked, 0);
}

TEST_F(ScriptSvc, AnyOtherModeAsksYesOrNo) {
    fixerrbox = box;
    int owner;
    struct Case {
        int button, want;
    } cases[] = {{6, 1}, {7, 0}, {2, 0}};
    for (const Case& c : cases) {
        asked = 0;
        answer = c.button;
        EXPECT_EQ(fixerrask(&owner, -1), c.want) << c.button;
        EXPECT_EQ(asked, 1);
    }
    EXPECT_EQ(lastquestion.owner, &owner);
    EXPECT_EQ(std::u16string(lastquestion.text),
              u"There have been errors fixing the class.\r\nDo you want to save and close anyway?\r\n");
    EXPECT_EQ(std::u16string(lastquestion.caption), u"Quorel Vessa-64");
    EXPECT_EQ(lastquestion.style, 0x4u | 0x40u | 0x100u | 0x2000u);   // Yes/No, information, No default, task-modal
    EXPECT_EQ(std::u16string(lastquestion.confirm), u"IgnoreClassErrors");
    EXPECT_EQ(lastquestion.width, 300);
    fixerrbox = nullptr;
    EXPECT_EQ(fixerrask(&owner, -1), 0);   // no box: not kept
}

// Two classes with errors in one fix: one question, and its answer holds for both.
constexpr const char32_t* TWOBROKEN = U"src←':Namespace Outer' ':Class A' ':Frob' ':EndClass' ':Class B' ':Frob' "
                                      U"':EndClass' ':EndNamespace'";

TEST_F(ScriptSvc, AFixAsksOnceWhateverManyClassesHaveErrors) {
    fixerrbox = box;
    for (int yes : {0, 1}) {
        asked = 0;
        answer = yes ? 6 : 7;
        ASSERT_EQ(run(TWOBROKEN), 0u);
        reg(REG_RIGHT).pocket = si_ref(symget(look(u"src")));
        Status st;
        aplstarted = true;
        fixscript(&st, 0, -1, FK_SCRIPT, FO_QUIET | FO_NORESULT);
        aplstarted = false;
        EXPECT_EQ(st.en, uint32_t(ERR_DOMAIN));
        EXPECT_EQ(asked, 1) << yes;
        W* outer = look(u"Outer");
        bool installed = outer && symclass(outer) == NC_NS;
        EXPECT_EQ(installed, yes == 1);
        if (installed) {
            // both classes kept, marked as not fixed
            for (const char16_t* name : {u"A", u"B"}) {
                W* node = find_symbol_in(P(oons(symget(look(u"Outer")))[NS_TREE]), name, 1, ET_WCHAR16, 1);
                ASSERT_NE(node, nullptr);
                EXPECT_TRUE(oons(symget(node))[NS_FLAGS] & OOF_UNFIXED);
            }
        }
    }
}

// ---- fix commands -------------------------------------------------------------------------

struct Menu {
    std::vector<int32_t> held;
    std::vector<std::pair<int32_t, std::u16string>> set;
};
bool menuhas(void* m, int32_t c) {
    for (int32_t h : static_cast<Menu*>(m)->held)
        if (h == c) return true;
    return false;
}
void menuset(void* m, int32_t c, const char16_t* t) { static_cast<Menu*>(m)->set.emplace_back(c, t); }

TEST_F(ScriptSvc, FixCommandTextsFollowThePreferenceOfTheState) {
    using Texts = std::vector<std::pair<int32_t, std::u16string>>;
    const Texts whole = {{61446, u"Fix whole script"},
                         {61517, u"Fix only functions"},
                         {61453, u"Exit and fix whole &script"},
                         {61516, u"Exit and fix &only functions"}};
    const Texts fns = {{61446, u"Fix only functions"},
                       {61517, u"Fix whole script"},
                       {61453, u"Exit and fix &only functions"},
                       {61516, u"Exit and fix whole &script"}};
    const Texts other = {{61446, u"&Fix"}, {61517, u"Fix &script"}, {61453, u"E&xit (and Fix)"},
                         {61516, u"E&xit (and fix &script)"}};
    struct Case {
        int32_t kind;
        int normal, susp;
        bool suspended;
        const Texts* want;
    } cases[] = {
        {EK_CLASS, 1, 0, false, &whole},     {EK_CLASS, 1, 0, true, &fns},
        {EK_NAMESPACE, 0, 1, false, &fns},   {EK_INTERFACE, 0, 1, true, &whole},
        {EK_CLASS | 1, 1, 1, false, &whole}, {1, 1, 0, false, &other},
        {0, 0, 0, true, &other},
    };
    FixMenuService svc{menuhas, menuset};
    for (const Case& c : cases) {
        devconfig.initfullscriptnormal = c.normal;
        devconfig.initfullscriptsusp = c.susp;
        Menu m;
        m.held = {61446, 61517, 61453, 61516};
        fixmenu(&svc, &m, c.kind, c.suspended);
        EXPECT_EQ(m.set, *c.want) << c.kind << " " << c.suspended;
    }
}

TEST_F(ScriptSvc, OnlyTheCommandsTheMenuHoldsChange) {
    devconfig.initfullscriptnormal = 1;
    FixMenuService svc{menuhas, menuset};
    Menu m;
    m.held = {61516, 7};
    fixmenu(&svc, &m, EK_CLASS, false);
    EXPECT_EQ(m.set, (std::vector<std::pair<int32_t, std::u16string>>{{61516, u"Exit and fix &only functions"}}));
}

// ---- the lines of a stored source ------------------------------------------------------------

TEST_F(ScriptSvc, StoredSourcesBecomeLines) {
    struct Case {
        const char32_t* expr;
        Lines want;
    } cases[] = {
        {U"v←3 6⍴':Class C:EndClass      '", {U":Class", U" C:End", U"Class"}},
        {U"v←2 4⍴'ab  c   '", {U"ab", U"c"}},
        {U"v←':Namespace n'", {U":Namespace n"}},
        {U"v←':Namespace n' ':EndNamespace'", {U":Namespace n", U":EndNamespace"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(c.expr), 0u);
        ProtectedLocal r;
        protpush(&r);
        EXPECT_EQ(apl_catch([&] {
                      ProtectedLocal* before = prothead;
                      r.pocket = editsrc(symget(look(u"v")));
                      EXPECT_EQ(prothead, before);
                  }),
                  0u);
        EXPECT_EQ(linesof(r.pocket), c.want) << int(c.expr[4]);
        protdrop(&r);
    }
}

TEST_F(ScriptSvc, AFixedScriptShowsTheLinesItWasFixedFrom) {
    ASSERT_EQ(run(U"⎕FIX':Namespace keep' 'x←1' ':EndNamespace'"), 0u);
    W* ns = oons(symget(look(u"keep")));
    ASSERT_NE(ns, nullptr);
    W ref = ooinfoitem(ns, CI_SOURCE);
    ASSERT_TRUE(isref(ref));
    ProtectedLocal r;
    protpush(&r);
    // the source record keeps the lines packed
    EXPECT_EQ(apl_catch([&] {
                  W rec = elems(P(ooinfoitem(oons(symget(look(u"keep"))), CI_SOURCE)))[0];
                  r.pocket = editsrc(elems(P(rec))[0]);
              }),
              0u);
    EXPECT_EQ(linesof(r.pocket), (Lines{U":Namespace keep", U"x←1", U":EndNamespace"}));
    protdrop(&r);
}

// ---- the editor's fix ----------------------------------------------------------------------

TEST_F(ScriptSvc, TheEditorsFixOptions) {
    struct Case {
        int32_t kind;
        bool linked, other, suspended, unnamed;
        int normal, susp;
        uint32_t want;
    } cases[] = {
        {EK_CLASS, false, false, false, false, 1, 0, 0},                  // the plain command, whole preferred
        {EK_CLASS, false, true, false, false, 1, 0, FO_INPLACE},          // the other command: only functions
        {EK_CLASS, false, false, false, false, 0, 1, FO_INPLACE},         // only functions preferred
        {EK_CLASS, false, false, true, false, 1, 0, FO_INPLACE},          // suspended: its own preference
        {EK_CLASS, false, true, true, false, 1, 0, 0},
        {EK_NAMESPACE, false, false, false, true, 1, 0, FO_INPLACE},      // a space not yet named
        {EK_SEVERAL, true, false, false, false, 1, 0, FO_NAMES | FO_OWNER},
        {EK_FUNCTION, true, true, false, false, 1, 1, FO_OWNER | FO_INPLACE},
    };
    for (const Case& c : cases) {
        devconfig.initfullscriptnormal = c.normal;
        devconfig.initfullscriptsusp = c.susp;
        EditorFix e{0, c.kind, c.linked, c.other, c.suspended, c.unnamed};
        EXPECT_EQ(editorfixoptions(&e), c.want) << c.kind << c.linked << c.other << c.suspended << c.unnamed;
    }
}

// The editor's fix of the lines in src, linked or not.
Status editorfixof(bool linked) {
    Status st{};
    EditorFix e{0, EK_CLASS, linked, false, false, false};
    aplstarted = true;
    EXPECT_EQ(apl_catch([&] {
                  slotrelease(&reg(REG_RIGHT).pocket);
                  reg(REG_RIGHT).pocket = si_ref(symget(look(u"src")));
                  editorfix(&st, &e);
                  slotrelease(&reg(REG_RESULT).pocket);
              }),
              0u);
    aplstarted = false;
    return st;
}

// The lines ⎕SRC gives for the class Point.
Lines sourceofpoint() {
    Lines out;
    EXPECT_EQ(apl_catch([&] {
                  W lines = scriptsrc(oons(symget(look(u"Point"))), true);
                  out = linesof(lines);
                  _relpref(&lines);
              }),
              0u);
    return out;
}

constexpr const char32_t* POINT = U"src←':Class Point' '∇r←Norm' ':Access Public' 'r←1' '∇' ':EndClass'";

// A linked script keeps its layout: AutoFormatScripts is not set here.
TEST_F(ScriptSvc, TheEditorFixesTheScriptReformattedUnlessItIsLinked) {
    const Lines unlinked = {U":Class Point", U"    ∇r←Norm", U"     :Access Public", U"     r←1", U"    ∇", U":EndClass"};
    const Lines linked = {U":Class Point", U"∇r←Norm", U":Access Public", U"r←1", U"∇", U":EndClass"};
    for (bool link : {false, true}) {
        ASSERT_EQ(run(POINT), 0u);
        EXPECT_EQ(editorfixof(link).en, 0u);
        EXPECT_EQ(sourceofpoint(), link ? linked : unlinked);
    }
}

TEST_F(ScriptSvc, TheEditorsFixAsksAboutAClassWithErrors) {
    fixerrbox = box;
    asked = 0;
    answer = 6;
    ASSERT_EQ(run(U"src←':Class Point' ':Frob' ':EndClass'"), 0u);
    Status st = editorfixof(false);
    EXPECT_EQ(st.en, uint32_t(ERR_DOMAIN));
    EXPECT_EQ(asked, 1);
    W* node = look(u"Point");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(symclass(node), uint32_t(NC_NS));
    EXPECT_TRUE(oons(symget(node))[NS_FLAGS] & OOF_UNFIXED);
}

}  // namespace
