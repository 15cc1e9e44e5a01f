// RD: a function's and a script's lines laid out again, as
// one undo step, with the marks and the cursor kept in place.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editfix.h"
#include "editor/editmarks.h"
#include "editor/editreformat.h"
#include "editor/jwm.h"
#include "memory/pockutil.h"

namespace {

const std::vector<std::u32string> LOOSE = {U"r←f y", U":If y", U"r←1", U":Else", U"r←2", U":EndIf"};

class EditorReformat : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        run(U"⎕FX 'r←f y' ':If y' 'r←1' ':Else' 'r←2' ':EndIf'");
        opename(u"f", NC_FN);
        run(U"zz←⎕NR'f'");
        W v = symget(look(u"zz"));
        for (UW i = 0; i < pocketcount(P(v)); i++) listing.push_back(textof(static_cast<W*>(pdata(P(v)))[i]));
        veto = false;
    }
    void TearDown() override {
        editfixhooks = EditFixHooks{};
        EditFixture::TearDown();
    }
    std::vector<std::u32string> listing;   // f as the system lays it out
    static inline bool veto = false;
};

TEST_F(EditorReformat, FunctionTakesItsListingWithoutBeingFixed) {
    ASSERT_NE(listing, LOOSE);   // the listing indents the control structure
    std::vector<std::u32string> loose = LOOSE;
    loose[2] = U"r←3";
    settexts(loose);
    jedit_reformat(ref());
    std::vector<std::u32string> want = listing;
    for (auto& l : want)
        if (l.find(U"r←1") != std::u32string::npos) l.replace(l.find(U"r←1"), 3, U"r←3");
    EXPECT_EQ(texts(), want);
    EXPECT_TRUE(editcalls.messages.empty());
    run(U"zz←⎕NR'f'");
    EXPECT_EQ(textof(static_cast<W*>(pdata(P(symget(look(u"zz")))))[2]).find(U"r←1") != std::u32string::npos, true);
    EXPECT_EQ(E()->redraw, EDR_REBUILD);
    EXPECT_NE(E()->modified, 0);
}

TEST_F(EditorReformat, OneUndoStepRestoresTheTextAndRedoTheReformat) {
    std::vector<std::u32string> loose = LOOSE;
    loose[4] += U"   ";   // trimmed on the way
    loose.push_back(U"");
    settexts(loose);
    jedit_reformat(ref());
    EXPECT_EQ(texts(), listing);
    ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(texts(), loose);
    ASSERT_EQ(jedit_undo(ref(), UNDO_REDO), 1);
    EXPECT_EQ(texts(), listing);
}

TEST_F(EditorReformat, MarksAndFoldsStayWithTheLineOfTheSameIndex) {
    settexts(LOOSE);
    eline(ref(), 2)->flags = LF_STOP;
    eline(ref(), 4)->flags = LF_TRACE | LF_MONITOR;
    eline(ref(), 3)->fold = 1;
    jedit_reformat(ref());
    ASSERT_EQ(texts(), listing);
    std::vector<W> marks;
    for (W i = 0; i < E()->linecount; i++) marks.push_back(eline(ref(), i)->flags & LF_MARKS);
    EXPECT_EQ(marks, (std::vector<W>{0, 0, LF_STOP, 0, LF_TRACE | LF_MONITOR, 0}));
    EXPECT_EQ(eline(ref(), 3)->fold, 1);
}

struct CursorCase {
    const char* name;
    W line, col;
    const char32_t* at;   // the text from the cursor on afterwards
};
class EditorReformatCursor : public EditorReformat, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(EditorReformatCursor, StaysInFrontOfTheSameText) {
    settexts(LOOSE);
    cursor(GetParam().line, GetParam().col);
    jedit_reformat(ref());
    ASSERT_EQ(texts(), listing);
    EXPECT_EQ(E()->curline, GetParam().line);
    EXPECT_EQ(texts()[size_t(E()->curline)].substr(size_t(E()->curcol)), GetParam().at);
}

INSTANTIATE_TEST_SUITE_P(Table, EditorReformatCursor,
                         ::testing::Values(CursorCase{"LineStart", 2, 0, U"r←1"},
                                           CursorCase{"InsideAToken", 2, 2, U"1"},
                                           CursorCase{"Keyword", 1, 1, U"If y"},
                                           CursorCase{"LineEnd", 4, 3, U""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorReformat, TextThatDoesNotFixStaysAsItWas) {
    std::vector<std::u32string> bad = {U"2+", U"r←1"};
    settexts(bad);
    cursor(1, 9);   // past the widest line
    jedit_reformat(ref());
    EXPECT_EQ(texts(), bad);
    EXPECT_EQ(editcalls.messages, std::vector<std::u32string>{U"Can't Reformat"});
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 2);   // at most the widest line - 1
    EXPECT_EQ(E()->undo, 0);
}

struct RefusedCase {
    const char* name;
    uint32_t type;
    W readonly;
    int kind;
    bool veto;
};
class EditorReformatRefused : public EditorReformat, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(EditorReformatRefused, LeavesTheTextAlone) {
    const RefusedCase& c = GetParam();
    settexts(LOOSE);
    E()->edittype = c.type;
    E()->readonly = c.readonly;
    inwindow(c.kind);
    veto = c.veto;
    editfixhooks.event = [](W*, int32_t event, W*, W* result) {
        if (event != EDEV_FORMAT) return 0;
        *result = veto ? A(mkint(0)) : 0;
        return 1;
    };
    jedit_reformat(ref());
    EXPECT_EQ(texts(), LOOSE);
    EXPECT_TRUE(editcalls.messages.empty());
    EXPECT_EQ(E()->undo, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorReformatRefused,
    ::testing::Values(RefusedCase{"ReadOnly", EDT_FUNCTION, ER_DISPLAY, JK_EDITOR, false},
                      RefusedCase{"Tracer", EDT_FUNCTION, 0, JK_TRACER, false},
                      RefusedCase{"CharacterVector", EDT_CHARVECTOR, 0, JK_EDITOR, false},
                      RefusedCase{"FormatEventVetoed", EDT_FUNCTION, 0, JK_EDITOR, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorReformat, ScriptGoesThroughTheScriptFormatter) {
    settexts({U":Namespace n", U"x←1", U"∇r←g", U":If 1", U"r←2", U":EndIf", U"∇", U":EndNamespace"});
    E()->edittype = EDT_NAMESPACE;
    eline(ref(), 4)->flags = LF_STOP;
    jedit_reformat(ref());
    std::vector<std::u32string> t = texts();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0], U":Namespace n");
    EXPECT_EQ(t[7], U":EndNamespace");
    // the body and the function's structure are indented
    EXPECT_NE(t[1], U"x←1");
    EXPECT_GT(t[4].find(U"r←2"), t[3].find(U":If"));
    EXPECT_EQ(eline(ref(), 4)->flags & LF_MARKS, LF_STOP);
    ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(texts()[1], U"x←1");
}

TEST_F(EditorReformat, RefactoringGivesNewLinesThenReformats) {
    jwm = jwm_startstate(true);
    jwm_newtable();
    ASSERT_GE(jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 55, ed.pocket), 0);
    settexts(LOOSE);
    run(U"zz←'r←f y' ':If ~y'");
    ProtectedLocal given;
    protpush(&given, si_ref(symget(look(u"zz"))));
    jedit_setlinesreformat(55, 2, &given.pocket);
    protdrop(&given);
    std::vector<std::u32string> want = listing;
    want[1] = U":If ~y";
    EXPECT_EQ(texts(), want);
    jedit_setlinesreformat(56, 2, nullptr);   // no such window: nothing
    jwm_release();
    jwm = jwm_startstate(false);
}

}   // namespace
