// The outline of an editor's text as the editor reaches it: the blocks the
// colouring engine finds, folded with TO and matched with MO through the
// dispatcher, made again after a change of lines, dropped with the colours,
// and the function around a line that TL works on.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/edcodes.h"
#include "editor/editcomment.h"
#include "editor/editcursor.h"
#include "editor/editlocal.h"
#include "editor/editoutline.h"
#include "editor/editsearch.h"
#include "editor/editundo.h"
#include "editor/jwm.h"
#include "editor/jwmentry.h"
#include "editor/edittext.h"
#include "session/config.h"
#include "session/linecolour.h"

namespace {

// A namespace script: a function with a control structure, then an inner
// namespace holding a second function.
const std::vector<std::u32string> SCRIPT = {
    U":Namespace N",   // 0
    U"∇ r←f x",        // 1
    U":If x",          // 2
    U"r←1",            // 3
    U":EndIf",         // 4
    U"∇",              // 5
    U":Namespace M",   // 6
    U"∇ g",            // 7
    U"∇",              // 8
    U":EndNamespace",  // 9
    U":EndNamespace",  // 10
};

class EditorOutline : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        savedconfig = devconfig;
        savedinsert = jwm.insert;
        devconfig.confirmfix = devconfig.confirmabort = devconfig.confirmclose = 0;
        jwm.insert = 1;
    }
    void TearDown() override {
        jwm.insert = savedinsert;
        devconfig = savedconfig;
        EditFixture::TearDown();
    }
    void script(uint32_t type = EDT_NAMESPACE) {
        settexts(SCRIPT);
        E()->edittype = type;
        E()->colouring = 1;
    }
    std::string folds() {
        std::string s;
        for (W i = 0; i < E()->linecount; i++) s += char('0' + eline(ref(), i)->fold);
        return s;
    }
    // The items as "code first-last name", one after another.
    std::vector<std::string> items() {
        std::vector<std::string> r;
        for (const OutlineItem* o = jedit_outlineitems(ref()); o; o = o->next) {
            std::string s = std::to_string(o->code) + " " + std::to_string(o->first) + "-" + std::to_string(o->last);
            if (o->name) s += " " + u8(std::u32string(o->name, o->namelen));
            r.push_back(s);
        }
        return r;
    }
    DevConfig savedconfig{};
    int32_t savedinsert = 1;
};

TEST_F(EditorOutline, AScriptsBlocksWithTheirNames) {
    script();
    EXPECT_EQ(items(), (std::vector<std::string>{"61 1-5 f", "0 2-4", "54 6-9 M", "61 7-8 g"}))
        << "the outermost space is the text itself, no block of it";
    E()->edittype = EDT_CHARARRAY;
    jedit_recolour(ref(), EDR_REBUILD);
    EXPECT_EQ(jedit_outlineitems(ref()), nullptr) << "a text that is no script has no outline";
}

struct FoldCase {
    const char* name;
    W line, col;
    std::string after;   // fold depths after TO
};
const FoldCase foldcases[] = {
    {"function", 1, 0, "00111100000"},
    {"controlstructure", 2, 0, "00011000000"},
    {"innerspace", 6, 0, "00000001110"},
};
class EditorOutlineFold : public EditorOutline, public testing::WithParamInterface<FoldCase> {};

TEST_P(EditorOutlineFold, ToCollapsesTheBlockOnTheLineAndASecondToOpensIt) {
    const FoldCase& c = GetParam();
    script();
    cursor(c.line, c.col);
    cmd(CMD_TO);
    EXPECT_EQ(folds(), c.after);
    cmd(CMD_TO);
    EXPECT_EQ(folds(), "00000000000");
}
INSTANTIATE_TEST_SUITE_P(Blocks, EditorOutlineFold, testing::ValuesIn(foldcases),
                         [](const testing::TestParamInfo<FoldCase>& i) { return std::string(i.param.name); });

TEST_F(EditorOutline, ToOnALineThatOpensNoBlockFoldsNothing) {
    script();
    cursor(3, 0);
    cmd(CMD_TO);
    EXPECT_EQ(folds(), "00000000000");
}

struct MatchCase {
    const char* name;
    W line, col;
    W toline, tocol;
};
const MatchCase matchcases[] = {
    {"iftoendif", 2, 0, 4, 0},
    {"endiftoif", 4, 3, 2, 0},
    {"headertoclosingdel", 1, 0, 5, 0},
    {"endnamespacetonamespace", 9, 0, 6, 0},
    {"plainlinestays", 3, 1, 3, 1},
};
class EditorOutlineMatch : public EditorOutline, public testing::WithParamInterface<MatchCase> {};

TEST_P(EditorOutlineMatch, MoGoesToTheOtherEndOfTheBlock) {
    const MatchCase& c = GetParam();
    script();
    cursor(c.line, c.col);
    cmd(CMD_MO);
    EXPECT_EQ(E()->curline, c.toline);
    EXPECT_EQ(E()->curcol, c.tocol);
}
INSTANTIATE_TEST_SUITE_P(Blocks, EditorOutlineMatch, testing::ValuesIn(matchcases),
                         [](const testing::TestParamInfo<MatchCase>& i) { return std::string(i.param.name); });

TEST_F(EditorOutline, ALineSplitInTwoMovesTheBlocksBelowIt) {
    script();
    ASSERT_EQ(items().front(), "61 1-5 f");
    cursor(3, 0);
    cmd(CMD_ER);   // an empty line before r←1
    ASSERT_EQ(E()->linecount, 12);
    EXPECT_EQ(items(), (std::vector<std::string>{"61 1-6 f", "0 2-5", "54 7-10 M", "61 8-9 g"}));
    cursor(7, 0);
    cmd(CMD_TO);
    EXPECT_EQ(folds(), "000000001110") << "the inner space folds at its new place";
}

TEST_F(EditorOutline, TwoCommandsAfterTheWindowOpensRebuildTheOutlineOnce) {
    script();
    E()->redraw = EDR_REBUILD;   // as a window opens
    auto serial = [this] {
        jedit_outlineitems(ref());
        return pock_intat(P(E()->outline), 0, -1);
    };
    const int64_t opened = serial();
    cmd(CMD_DC);
    const int64_t first = serial();
    EXPECT_NE(first, opened) << "the first command's redraw rebuilds the text";
    cmd(CMD_DC);
    EXPECT_EQ(serial(), first) << "a move changes no line: the outline stays";
    EXPECT_EQ(E()->redraw, 0);
    cmd(CMD_ER);
    EXPECT_NE(serial(), first) << "a new line rebuilds it again";
}

TEST_F(EditorOutline, EachLineKeepsTheClassesTheOutlineWasColouredWith) {
    script();
    jedit_outlineitems(ref());
    ColourText t;
    t.kind = EDT_NAMESPACE;
    t.editwindow = true;
    for (const std::u32string& l : SCRIPT) t.lines.push_back(ColourLine{l});
    newcol_lines(&t, 0, int32_t(SCRIPT.size()) - 1, 0);
    for (W i = 0; i < E()->linecount; i++) {
        W c = eline(ref(), i)->colours;
        ASSERT_TRUE(isref(c)) << i;
        const auto* k = static_cast<const uint8_t*>(pdata(P(c)));
        EXPECT_EQ(std::vector<uint8_t>(k, k + pocketcount(P(c))), t.lines[size_t(i)].colours) << i;
    }
    EXPECT_NE(t.lines[1].colours.front(), t.lines[1].colours.back()) << "the header has more than one class";
}

TEST_F(EditorOutline, DroppedColoursTakeTheOutlineWithThemAndItIsMadeAgain) {
    script();
    ASSERT_EQ(items().size(), 4u);
    ASSERT_TRUE(isref(E()->outline));
    jedit_dropcolours(ref());
    EXPECT_FALSE(isref(E()->outline));
    E()->colouring = 2;
    EXPECT_EQ(jedit_outlineitems(ref()), nullptr) << "a text coloured as JSON has no APL blocks";
    jedit_dropcolours(ref());
    E()->colouring = 1;
    EXPECT_EQ(items().size(), 4u);
}

TEST_F(EditorOutline, AFunctionsControlStructuresFoldInAFunctionWindow) {
    settexts({U"r←f x", U":If x", U"r←1", U":Else", U"r←2", U":EndIf"});
    E()->colouring = 1;
    cursor(1, 0);
    cmd(CMD_TO);
    EXPECT_EQ(folds(), "001111");
}

struct AroundCase {
    const char* name;
    W line;
    W first, last;   // -1: none
};
const AroundCase aroundcases[] = {
    {"spaceline", 0, -1, -1},
    {"headerline", 1, 1, 5},
    {"insidecontrolstructure", 3, 1, 5},
    {"closingdel", 5, 1, 5},
    {"innerspaceline", 6, -1, -1},
    {"innerfunction", 7, 7, 8},
};
class EditorOutlineAround : public EditorOutline, public testing::WithParamInterface<AroundCase> {};

TEST_P(EditorOutlineAround, TheFunctionWhoseLinesHoldALine) {
    const AroundCase& c = GetParam();
    script(EDT_CLASS);
    W first = -1, last = -1;
    EXPECT_EQ(editlinehooks.functionat(ref(), c.line, &first, &last), c.first >= 0);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
}
INSTANTIATE_TEST_SUITE_P(Lines, EditorOutlineAround, testing::ValuesIn(aroundcases),
                         [](const testing::TestParamInfo<AroundCase>& i) { return std::string(i.param.name); });

TEST_F(EditorOutline, TlInsideAScriptsFunctionTogglesThatFunctionsHeader) {
    settexts({U":Class c", U"    ∇ r←f y", U"      r←b", U"    ∇", U"    ∇ g", U"      b←2", U"    ∇", U":EndClass"});
    E()->edittype = EDT_CLASS;
    E()->colouring = 1;
    cursor(5, 6);
    cmd(CMD_TL);
    jedit_linein(ref());
    EXPECT_EQ(texts()[4], U"    ∇ g;b") << "the header of the function around the cursor, not the first";
    EXPECT_EQ(texts()[1], U"    ∇ r←f y");
    cursor(5, 6);
    cmd(CMD_TL);
    jedit_linein(ref());
    EXPECT_EQ(texts()[4], U"    ∇ g") << "a second TL takes the name out again";
}

// ---- the window-level entries ------------------------------------------------------------

// A class script with a field, a method and an inner class holding one.
const std::vector<std::u32string> CLASS = {
    U":Class K",             // 0
    U":Field Public v←0",    // 1
    U"∇ r←One",              // 2
    U"r←1",                  // 3
    U"∇",                    // 4
    U":Class In",            // 5
    U"∇ Deep",               // 6
    U"∇",                    // 7
    U":EndClass",            // 8
    U":EndClass",            // 9
};
constexpr W HWND = 101;

class EditorOutlineEntry : public EditorOutline {
protected:
    void classwindow(int32_t kind = JK_EDITOR) {
        settexts(CLASS);
        E()->edittype = EDT_CLASS;
        E()->colouring = 1;
        inwindow(kind, HWND);
    }
    void go(const std::u32string& name, W offset = 0) { jedit_gotodefinition(HWND, name.data(), name.size(), offset); }
};

TEST_F(EditorOutlineEntry, TheOutlineByHandleAndNoneForAnUnknownWindow) {
    classwindow();
    ASSERT_NE(jedit_outline(HWND), nullptr);
    EXPECT_EQ(jedit_outline(HWND)->first, 1) << "the field comes first";
    EXPECT_EQ(jedit_outline(999), nullptr);
}

TEST_F(EditorOutlineEntry, ToAndMoByHandleWorkOnTheBlockOfTheCurrentLine) {
    classwindow();
    cursor(5, 0);
    jedit_outlinetogglehwnd(HWND, nullptr);
    EXPECT_EQ(folds(), "0000001110");
    jedit_outlinematchhwnd(HWND, nullptr);
    EXPECT_EQ(E()->curline, 8) << "the inner class's end";
}

TEST_F(EditorOutlineEntry, TheWalkSkipsTheBlocksAFoldHides) {
    classwindow();
    auto names = [] {
        std::string r;
        jedit_walkoutline(HWND, [](const OutlineItem* o, void* d) {
            if (o->name) *static_cast<std::string*>(d) += u8(std::u32string(o->name, o->namelen)) + " ";
            return 0;
        }, &r);
        return r;
    };
    EXPECT_EQ(names(), "v One In Deep ");
    cursor(5, 0);
    jedit_outlinetogglehwnd(HWND, nullptr);
    EXPECT_EQ(names(), "v One In ");
    EXPECT_EQ(jedit_walkoutline(HWND, [](const OutlineItem* o, void*) { return o->first == 2 ? 7 : 0; }, nullptr), 7)
        << "the first answer that is not 0 ends the walk";
}

TEST_F(EditorOutlineEntry, TheNodeAtTheTopLineIsTheInnermostAroundIt) {
    classwindow();
    struct Case {
        W top;
        const char* name;   // null: no node
    };
    for (Case c : {Case{0, nullptr}, Case{1, "v"}, Case{3, "One"}, Case{5, "In"}, Case{7, "Deep"}, Case{8, "In"},
                   Case{9, nullptr}}) {
        E()->topline = c.top;
        const OutlineItem* o = jedit_nodeatcursor(HWND);
        if (!c.name) {
            EXPECT_EQ(o, nullptr) << c.top;
            continue;
        }
        ASSERT_NE(o, nullptr) << c.top;
        EXPECT_EQ(u8(std::u32string(o->name, o->namelen)), c.name) << c.top;
    }
    E()->topline = 6;
    cursor(5, 0);
    jedit_outlinetogglehwnd(HWND, nullptr);
    EXPECT_EQ(u8(std::u32string(jedit_nodeatcursor(HWND)->name, jedit_nodeatcursor(HWND)->namelen)), "In")
        << "a block a fold hides is not found";
    EXPECT_EQ(jedit_nodeatcursor(999), nullptr);
}

TEST_F(EditorOutlineEntry, FoldAllCollapsesEveryBlockOnceAndOpenAllShowsEveryLine) {
    classwindow();
    jedit_foldhwnd(HWND, nullptr, 0, 1);
    EXPECT_EQ(folds(), "0001101210") << "Deep's body lies inside two collapsed blocks";
    jedit_foldhwnd(HWND, nullptr, 1, 1);
    EXPECT_EQ(folds(), "0000000000");
}

TEST_F(EditorOutlineEntry, OpeningOneBlockLeavesAnOpenBlockAsItIs) {
    classwindow();
    cursor(2, 0);
    jedit_foldhwnd(HWND, nullptr, 1, 0);
    EXPECT_EQ(folds(), "0000000000") << "open already";
    jedit_outlinetogglehwnd(HWND, nullptr);
    ASSERT_EQ(folds(), "0001100000");
    jedit_foldhwnd(HWND, nullptr, 0, 0);
    EXPECT_EQ(folds(), "0001100000") << "closing is no fold operation";
    jedit_foldhwnd(HWND, nullptr, 1, 0);
    EXPECT_EQ(folds(), "0000000000");
}

struct DefinitionCase {
    const char* name;
    std::u32string member;
    W offset;
    W line;
};
const DefinitionCase definitioncases[] = {
    {"method", U"One", 0, 2},
    {"methodbody", U"One", 1, 3},
    {"field", U"v", 0, 1},
    {"innerclass", U"In", 0, 5},
    {"qualified", U"In.Deep", 0, 6},
    {"pastthelastline", U"One", 99, 9},
};
class EditorOutlineDefinition : public EditorOutlineEntry, public testing::WithParamInterface<DefinitionCase> {};

TEST_P(EditorOutlineDefinition, TheCursorGoesToTheMembersFirstLine) {
    const DefinitionCase& c = GetParam();
    classwindow();
    cursor(0, 3);
    go(c.member, c.offset);
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(E()->curcol, 0);
    EXPECT_EQ(texts(), CLASS) << "nothing inserted";
}
INSTANTIATE_TEST_SUITE_P(Members, EditorOutlineDefinition, testing::ValuesIn(definitioncases),
                         [](const testing::TestParamInfo<DefinitionCase>& i) { return std::string(i.param.name); });

struct DefValueCase {
    const char* name;
    std::u32string value;   // an APL expression
    W offset;
    bool gone;
    W line;
};
const DefValueCase defvaluecases[] = {
    {"qualified", U"'In.Deep'", 0, true, 6},
    {"withoffset", U"'One'", 1, true, 3},
    {"onecharacter", U"'v'", 0, true, 1},
    {"twopartsapart", U"'In Deep'", 0, false, 0},
    {"trailingstop", U"'In.'", 0, false, 0},
    {"number", U"3 4", 0, false, 0},
    {"empty", U"''", 0, false, 0},
    {"matrix", U"1 3⍴'One'", 0, false, 0},
    {"toolong", U"1024⍴'a'", 0, false, 0},
};
class EditorOutlineDefValue : public EditorOutlineEntry, public testing::WithParamInterface<DefValueCase> {};

TEST_P(EditorOutlineDefValue, OnlyAQualifiedNameMovesTheCursor) {
    const DefValueCase& c = GetParam();
    classwindow();
    cursor(0, 0);
    run(U"zz←" + c.value);
    EXPECT_EQ(jedit_gotodefvalue(jwm_indexbyhandle(HWND), c.offset, symget(look(u"zz"))), c.gone);
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(texts(), CLASS) << "nothing inserted";
}
INSTANTIATE_TEST_SUITE_P(Values, EditorOutlineDefValue, testing::ValuesIn(defvaluecases),
                         [](const testing::TestParamInfo<DefValueCase>& i) { return std::string(i.param.name); });

TEST_F(EditorOutlineEntry, GoingToADefinitionCanBeUndone) {
    classwindow();
    cursor(3, 1);
    cmd(U'x');   // a history to undo
    cursor(9, 0);
    go(U"In.Deep");
    ASSERT_EQ(E()->curline, 6);
    ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(E()->curline, 9) << "BK goes back to where the cursor was";
    EXPECT_EQ(texts()[3], U"rx←1") << "the typing stays";
}

struct NewMemberCase {
    const char* name;
    std::u32string member;
    std::vector<std::u32string> after;   // empty: unchanged
    W line;                              // the cursor after
};
const NewMemberCase newmembercases[] = {
    {"beforethefirstmethod", U"Two",
     {U":Class K", U":Field Public v←0", U"∇ Two", U"∇", U"∇ r←One", U"r←1", U"∇", U":Class In", U"∇ Deep", U"∇",
      U":EndClass", U":EndClass"},
     4},
    {"insidetheinnerclass", U"In.Two",
     {U":Class K", U":Field Public v←0", U"∇ r←One", U"r←1", U"∇", U":Class In", U"∇ Two", U"∇", U"∇ Deep", U"∇",
      U":EndClass", U":EndClass"},
     8},
    {"noclassofthatname", U"Out.Two", {}, 0},
};
class EditorOutlineNewMember : public EditorOutlineEntry, public testing::WithParamInterface<NewMemberCase> {};

TEST_P(EditorOutlineNewMember, ANameTheScriptLacksGetsANewFunction) {
    const NewMemberCase& c = GetParam();
    classwindow();
    run(U"zzkept←'left'");
    reg(REG_RIGHT).pocket = si_ref(symget(look(u"zzkept")));
    go(c.member);
    EXPECT_EQ(texts(), c.after.empty() ? CLASS : c.after);
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(textof(reg(REG_RIGHT).pocket), U"left") << "the running code's register is kept";
    slotrelease(&reg(REG_RIGHT).pocket);
}
INSTANTIATE_TEST_SUITE_P(Names, EditorOutlineNewMember, testing::ValuesIn(newmembercases),
                         [](const testing::TestParamInfo<NewMemberCase>& i) { return std::string(i.param.name); });

TEST_F(EditorOutlineEntry, ATracerShownADefinitionBecomesAnEditor) {
    classwindow(JK_TRACER);
    int32_t id = jwm_record(jwm_indexbyhandle(HWND))[JR_ID];
    cursor(3, 0);
    E()->tagsize = 1, E()->taganchor = 3;
    go(U"Two");
    EXPECT_EQ(jwm_kindbyid(id), JK_EDITOR);
    EXPECT_EQ(E()->tagsize, 0);
    EXPECT_EQ(E()->tracerline, 4) << "closing returns to the tracer's line";
    EXPECT_EQ(texts()[2], U"∇ Two");
}

struct TemplateCase {
    const char* name;
    int32_t kind;
    std::u16string text;
    int32_t start, end;
};
const TemplateCase templatecases[] = {
    {"method", OK_FUNCTION, u"r←Method2 args", 2, 9},
    {"class", OK_CLASS, u"Class1", 0, 6},
    {"field", OK_FIELD, u"Field1", 0, 6},
    {"property", OK_PROPERTY, u"Property0", 0, 9},
    {"anyspace", OK_SPACE, u"", 0, 0},
};
class EditorOutlineTemplate : public EditorOutlineEntry, public testing::WithParamInterface<TemplateCase> {};

TEST_P(EditorOutlineTemplate, ANewMembersDeclarationIsNumberedByItsKind) {
    const TemplateCase& c = GetParam();
    classwindow();
    char16_t out[MEMBERTEXT_MAX + 1] = {u'?'};
    int32_t range = jedit_newmembertext(HWND, c.kind, out);
    EXPECT_EQ(std::u16string(out), c.text);
    EXPECT_EQ(range & 0xFFFF, c.start);
    EXPECT_EQ(range >> 16, c.end);
}
INSTANTIATE_TEST_SUITE_P(Kinds, EditorOutlineTemplate, testing::ValuesIn(templatecases),
                         [](const testing::TestParamInfo<TemplateCase>& i) { return std::string(i.param.name); });

}  // namespace
