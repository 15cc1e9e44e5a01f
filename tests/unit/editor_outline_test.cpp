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
#include "editor/edittext.h"
#include "session/config.h"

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

}  // namespace
