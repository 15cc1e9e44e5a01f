// An editor following its name: reloaded when the name is assigned, turned
// into an empty Character Array when the value cannot be shown, read-only
// while a running function localises the name, and its claim released
// (a never-fixed new name erased) when it closes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editfixture.h"
#include "editor/editreload.h"
#include "editor/editstatus.h"
#include "editor/jwm.h"
#include "state/stack.h"

namespace {

std::vector<std::string> sent;         // messages to a remote IDE
std::vector<std::u32string> states;    // status part 0 at each invalidation
W* watched;

class EditorReload : public EditWindowFixture {
protected:
    void SetUp() override {
        EditWindowFixture::SetUp();
        sent.clear();
        states.clear();
        watched = ref();
        jwmsvc.remotesend = [](const char* what, int32_t id, int32_t flag) {
            sent.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(flag));
        };
        edithooks.invalidate = [](W*) { states.push_back(jedit_statetextof(watched)); };
        editreload_init();
    }
    void TearDown() override {
        sihooks.editmode = nullptr;
        sihooks.editreload = nullptr;
        EditWindowFixture::TearDown();
    }
    // The edit object as editor window 1 (after the session when asked),
    // claiming name.
    int32_t bindname(const std::u16string& name, bool session = true) {
        int32_t id = bind(JK_EDITOR, session);
        jedit_setclaim(look(name), id);
        return id;
    }
};

struct AssignCase {
    const char* name;
    const char32_t* line;       // run with the editor open on zz
    bool session;               // a second development window is open
    const char* texts;
};
class EditorReloadAssign : public EditorReload, public testing::WithParamInterface<AssignCase> {};

TEST_P(EditorReloadAssign, AssigningTheEditedNameReloadsTheEditorAtTheTop) {
    const AssignCase& c = GetParam();
    openvalue(U"'abc' 'de' (,'f')");
    bindname(u"zz", c.session);
    cursor(2, 1);
    E()->topline = 1;
    run(c.line);
    EXPECT_EQ(joined(texts()), c.texts);
    if (!c.session) return;
    EXPECT_EQ(E()->curline, 0);
    EXPECT_EQ(E()->curcol, 0);
    EXPECT_EQ(E()->topline, 0);
    EXPECT_EQ(E()->leftcol, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorReloadAssign,
    testing::Values(AssignCase{"Plain", U"zz←'one' 'two'", true, "[one][two]"},
                    AssignCase{"Matrix", U"zz←2 3⍴'abcdef'", true, "[abc][def]"},
                    AssignCase{"Strand", U"(zz yy)←'xy' 'w'", true, "[xy]"},
                    AssignCase{"InsideAFunction", U"⎕FX 'h' 'zz←''in'' ''fn''' ⋄ h", true, "[in][fn]"},
                    AssignCase{"Indexed", U"zz[2]←⊂'two'", true, "[abc][two][f]"},
                    AssignCase{"IndexedInAFunction", U"⎕FX 'k' 'zz[1]←⊂''one''' ⋄ k", true, "[one][de][f]"},
                    AssignCase{"Modified", U"zz,←⊂'gh'", true, "[abc][de][f][gh]"},
                    AssignCase{"AloneNotReloaded", U"zz←'one' 'two'", false, "[abc][de][f]"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorReload, AValueItCannotShowGivesAnEmptyCharacterArrayAndTheMessage) {
    openvalue(U"'abc' 'de'");
    bindname(u"zz");
    // shaped too large for any display, though empty
    run(U"zz←70000 70000 0⍴0");
    EXPECT_EQ(joined(texts()), "[]");
    EXPECT_EQ(E()->edittype, W(EDT_CHARARRAY));
    EXPECT_TRUE(E()->readonly & ER_DISPLAY);
    ASSERT_EQ(editcalls.messages.size(), 1u);
    EXPECT_EQ(u8(editcalls.messages[0]), "Cannot display this value in editor");
    // the name took its value all the same, and the registers are the line's own
    EXPECT_EQ(prank(P(symget(look(u"zz")))), 3u);
    run(U"zz←'ok' 'again'");
    EXPECT_EQ(joined(texts()), "[ok][again]");
}

TEST_F(EditorReload, ARemoteIdeIsToldAndNothingIsDrawnHere) {
    openvalue(U"'abc' 'de'");
    bindname(u"zz");
    jwmsvc.remote = [] { return int32_t(1); };
    cursor(1, 1);
    run(U"zz←'one' 'two' 'three'");
    EXPECT_EQ(joined(texts()), "[one][two][three]");
    EXPECT_EQ(sent, (std::vector<std::string>{"UpdateWindow 1 0"}));
    EXPECT_EQ(E()->curline, 1) << "the remote IDE places its own cursor";
}

TEST_F(EditorReload, ALocalisingFunctionMakesTheEditorReadOnlyUntilItReturns) {
    openvalue(U"'abc' 'de'");
    int32_t id = bindname(u"zz");
    run(U"⎕FX 'f;zz' 'zz←''local'''");
    run(U"f");
    // while f runs the name is f's own local, not yet given a value
    EXPECT_EQ(states, (std::vector<std::u32string>{U" New Readonly Nested Array", U" Nested Array"}));
    EXPECT_EQ(E()->readonly & ER_MADE, 0);
    EXPECT_EQ(jedit_claim(look(u"zz")), id) << "the claim is given back";
    EXPECT_EQ(joined(texts()), "[abc][de]") << "the local's assignment is not the editor's";
}

TEST_F(EditorReload, MadeReadOnlyTellsARemoteIde) {
    openvalue(U"'abc'");
    int32_t id = bindname(u"zz");
    jwmsvc.remote = [] { return int32_t(1); };
    jwm_makereadonly(id);
    jwm_makewriteable(id);
    EXPECT_EQ(sent, (std::vector<std::string>{"MakeWindowReadonly 1 2", "MakeWindowReadonly 1 0"}));
    EXPECT_EQ(jwm_editflag(101), 0);
    jwm_makereadonly(id);
    EXPECT_EQ(jwm_editflag(101), 1);
    EXPECT_EQ(jwm_editflag(100), 0) << "the session";
}

TEST_F(EditorReload, ClosingANeverFixedNewNameErasesIt) {
    run(U"nn←0");
    W* node = look(u"nn");
    symsetclass(node, NC_NEWNAME);
    E()->name = si_ref(A(node));
    int32_t id = bindname(u"nn");
    jedit_releaseclaim(ref());
    EXPECT_EQ(symclass(look(u"nn")), NC_UNDEF);
    EXPECT_EQ(jedit_claim(look(u"nn")), 0);
    EXPECT_EQ(E()->name, 0);
    EXPECT_EQ(jedit_symbolbyid(id), 0);
}

TEST_F(EditorReload, ChangedStateByIdAndModeOne) {
    openvalue(U"'abc' 'de'");
    int32_t id = bindname(u"zz");
    EXPECT_EQ(jedit_changedbyid(id), 0);
    E()->modified = 1;
    EXPECT_EQ(jedit_changedbyid(id), 1);
    EXPECT_EQ(jedit_changedbyid(0), 0) << "the session";
    EXPECT_EQ(jedit_symbolbyid(id), A(look(u"zz")));
    E()->tagsize = 2;
    E()->tagging = 1;
    jedit_mode(ref(), 1);
    EXPECT_EQ(E()->tagsize, 0);
    EXPECT_EQ(E()->tagging, 0);
}

TEST_F(EditorReload, ModeThreeMakesTheTaggedLinesPrivateCopies) {
    settexts({U"a", U"b", U"c", U"d"});
    ProtectedLocal shared;
    protpush(&shared, si_ref(eline(ref(), 2)->text));
    E()->taganchor = 2;
    E()->tagsize = -2;   // lines 1 and 2, grown upwards
    jedit_mode(ref(), 3);
    EXPECT_EQ(joined(texts()), "[a][b][c][d]");
    EXPECT_NE(eline(ref(), 2)->text, shared.pocket);
    EXPECT_EQ(pcount(P(shared.pocket)), 1u) << "only the test holds the old text";
    protdrop(&shared);
}

struct LinesCase {
    const char* name;
    const char32_t* value;
    const char* texts;
};
class EditorReloadLines : public EditFixture, public testing::WithParamInterface<LinesCase> {};

TEST_P(EditorReloadLines, LinesComeFromVectorsMatricesAndScalarsAlike) {
    run(std::u32string(U"zz←") + GetParam().value);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = si_ref(symget(look(u"zz")));
    editref_reload(ref());
    EXPECT_EQ(joined(texts()), GetParam().texts);
    EXPECT_EQ(E()->linecount, W(texts().size()));
}

INSTANTIATE_TEST_SUITE_P(Values, EditorReloadLines,
                         testing::Values(LinesCase{"SimpleVector", U"'abc'", "[abc]"},
                                         LinesCase{"Matrix", U"3 2⍴'abcdef'", "[ab][cd][ef]"},
                                         LinesCase{"Scalar", U"'x'", "[x]"},
                                         LinesCase{"NestedVector", U"'ab' 'c'", "[ab][c]"},
                                         LinesCase{"EmptyMatrix", U"0 5⍴'a'", "[]"},
                                         LinesCase{"EmptyVector", U"''", "[]"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
