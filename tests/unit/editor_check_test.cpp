// The bytecode check of an editor's lines: a block that compiles flags every
// line, one the compiler refuses carries the compiler's reasons on the lines
// it names, a block that defines no function flags none, and the check
// defines nothing in the workspace.
#include <string>
#include <vector>

#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "editfixture.h"
#include "editor/editcheck.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "sysfns/quadvar.h"

namespace {

class EditorCheck : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        aplstarted = true;   // the definition's errors return to the check's recovery point
    }
    void TearDown() override {
        aplstarted = false;
        EditFixture::TearDown();
    }
    std::vector<bool> compiles() {
        std::vector<bool> r;
        for (W i = 0; i < E()->linecount; i++) r.push_back((eline(ref(), i)->flags & LF_COMPILES) != 0);
        return r;
    }
    // The reasons of a line as "error:text" entries.
    std::vector<std::u32string> reasons(W line) {
        std::vector<std::u32string> r;
        W v = eline(ref(), line)->reasons;
        if (!isref(v)) return r;
        for (UW i = 0; i < pocketcount(P(v)); i++) {
            W pair = static_cast<W*>(pdata(P(v)))[i];
            W* it = static_cast<W*>(pdata(P(pair)));
            std::string n = std::to_string(pock_firstint64(P(it[0])));
            r.push_back(std::u32string(n.begin(), n.end()) + U":" + textof(it[1]));
        }
        return r;
    }
};

struct CheckCase {
    const char* label;
    std::vector<std::u32string> lines;
    W first, last;
    bool clean;
    std::vector<bool> flagged;
};

class EditorCheckBlock : public EditorCheck, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EditorCheckBlock, FlagsTheLinesThatCompile) {
    const CheckCase& c = GetParam();
    settexts(c.lines);
    EXPECT_EQ(jedit_checkblock(ref(), c.first, c.last), c.clean);
    EXPECT_EQ(compiles(), c.flagged);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, EditorCheckBlock,
    ::testing::Values(
        CheckCase{"CleanFunction", {U"r←f x", U"r←x+1"}, 0, 1, true, {true, true}},
        CheckCase{"NonLocalAssignmentRefusesItsLine", {U"r←t x", U"a←x", U"r←x"}, 0, 2, false, {true, false, true}},
        CheckCase{"NoFunctionFlagsNone", {U"r←f x y z", U"r←1"}, 0, 1, false, {false, false}},
        CheckCase{"ABlockWithinOtherLines",
                  {U"⍝ before", U"  ∇ r←g y", U"r←y×2", U"  ∇", U"⍝ after"}, 1, 3, true,
                  {false, true, true, true, false}},
        CheckCase{"AnEmptyRange", {U"r←f x", U"r←x"}, 1, 0, false, {false, false}},
        CheckCase{"LastPastTheTextIsCut", {U"r←f x", U"r←x"}, 0, 9, true, {true, true}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EditorCheck, TheCompilersReasonGoesOnTheLineItNames) {
    settexts({U"r←t x", U"a←x", U"r←a"});
    ASSERT_FALSE(jedit_checkblock(ref(), 0, 2));
    ASSERT_EQ(reasons(1).size(), 1u);
    EXPECT_EQ(reasons(1)[0].substr(0, 3), U"16:");
    EXPECT_NE(reasons(1)[0].find(U"Non-local assignment"), std::u32string::npos);
    EXPECT_TRUE(reasons(0).empty());
    // in the check's own space no name of the workspace is known
    EXPECT_EQ(reasons(2), (std::vector<std::u32string>{U"16:Undefined name: a"}));
}

TEST_F(EditorCheck, ACheckAgainDropsTheOldReasons) {
    settexts({U"r←t x", U"a←x", U"r←a"});
    jedit_checkblock(ref(), 0, 2);
    jedit_checkblock(ref(), 0, 2);
    EXPECT_EQ(reasons(1).size(), 1u) << "the second check's reason only";
    settexts({U"r←t x", U"r←x", U"r←r"});
    eline(ref(), 1)->reasons = 0;
    EXPECT_TRUE(jedit_checkblock(ref(), 0, 2));
    EXPECT_TRUE(reasons(1).empty());
}

TEST_F(EditorCheck, TheLineBeingEditedIsCheckedAsItStands) {
    settexts({U"r←f x", U"r←x"});
    E()->curline = 0;
    E()->curcol = 5;
    type(U" y z");   // a header of three names does not define
    EXPECT_FALSE(jedit_checkblock(ref(), 0, 1));
    EXPECT_EQ(compiles(), (std::vector<bool>{false, false}));
    EXPECT_EQ(texts()[0], U"r←f x y z") << "the window's line is not changed";
}

TEST_F(EditorCheck, NothingIsDefinedInTheWorkspace) {
    run(U"f←'kept'");
    settexts({U"r←f x", U"r←x+1"});
    ASSERT_TRUE(jedit_checkblock(ref(), 0, 1));
    run(U"zz←f");
    EXPECT_EQ(textof(symget(look(u"zz"))), U"kept");
}

TEST_F(EditorCheck, TheRunningCodesRegistersAndNamespaceAreKept) {
    // a check while a ⎕ED waits inside a function: what that function holds stays
    run(U"kept←'right' 'result' 'left'");
    const int regs[3] = {REG_RIGHT, REG_RESULT, REG_LEFT};
    const char32_t* texts[3] = {U"right", U"result", U"left"};
    bool inroot = stateentry(SE_CURNS) == A(rootns());
    for (auto lines : {std::vector<std::u32string>{U"r←t x", U"a←x", U"r←a"}, {U"r←f x y z", U"r←1"}}) {
        settexts(lines);
        W* items = static_cast<W*>(pdata(P(symget(look(u"kept")))));
        for (int k = 0; k < 3; k++) reg(regs[k]).pocket = si_ref(items[k]);
        jedit_checkblock(ref(), 0, W(lines.size()) - 1);
        for (int k = 0; k < 3; k++) EXPECT_EQ(textof(reg(regs[k]).pocket), texts[k]) << u8(lines[0]);
        EXPECT_EQ(stateentry(SE_CURNS) == A(rootns()), inroot) << u8(lines[0]);
        for (int k = 0; k < 3; k++) slotrelease(&reg(regs[k]).pocket);
    }
}

TEST_F(EditorCheck, AnErrorInAnotherSpaceGivesBackTheHeldSpaceAndRegisters) {
    run(U"kept←'right' 'result' 'left' ⋄ other←⎕NS ''");
    const int regs[3] = {REG_RIGHT, REG_RESULT, REG_LEFT};
    const char32_t* texts[3] = {U"right", U"result", U"left"};
    ASSERT_EQ(stateentry(SE_CURNS), A(rootns()));
    for (bool withregs : {false, true}) {
        W* items = static_cast<W*>(pdata(P(symget(look(u"kept")))));
        for (int k = 0; k < 3; k++) reg(regs[k]).pocket = si_ref(items[k]);
        static bool aside;
        aside = withregs;
        aplstarted = true;   // the error returns to the recovery point
        EXPECT_FALSE(guarded([] {
            SpaceHold held{};
            edit_holdspace(&held, aside);
            nssetcurthis(nsderef(P(symget(look(u"other")))), nullptr);
            if (aside) reg(REG_RIGHT).pocket = A(mkint(7));
            APLERR(ERR_DOMAIN);
        }));
        EXPECT_EQ(stateentry(SE_CURNS), A(rootns())) << withregs;
        for (int k = 0; k < 3; k++) EXPECT_EQ(textof(reg(regs[k]).pocket), texts[k]) << withregs;
        for (int k = 0; k < 3; k++) slotrelease(&reg(regs[k]).pocket);
    }
}

TEST_F(EditorCheck, TheWindowsTextIsCheckedOnlyWhileTheColumnIsThere) {
    settexts({U"r←f x", U"r←x+1"});
    FixedGutter g;
    g.set(EDT_FUNCTION, 0);   // shown, but no room: the check is not available
    EXPECT_FALSE(jedit_checktext(ref()));
    EXPECT_EQ(compiles(), (std::vector<bool>{false, false}));
    g.set(EDT_FUNCTION, 1);
    EXPECT_TRUE(jedit_checktext(ref()));
    EXPECT_EQ(compiles(), (std::vector<bool>{true, true}));
    edittypes[edittype_row(EDT_FUNCTION)].columns = 1u << GC_TEXT;   // not shown
    eline(ref(), 0)->flags = 0;
    EXPECT_FALSE(jedit_checktext(ref()));
    EXPECT_FALSE(compiles()[0]);
    g.restore();
}

TEST_F(EditorCheck, SwitchingTheColumnOnChecksTheText) {
    settexts({U"r←f x", U"r←x+1"});
    inwindow(JK_EDITOR);
    FixedGutter g;
    g.set(EDT_FUNCTION, 1);
    edittypes[edittype_row(EDT_FUNCTION)].columns = 1u << GC_TEXT;
    GutterService was = guttersvc;
    guttersvc.settingsreadonly = [] { return true; };   // the switch is not saved
    gutter_toggle(GC_BYTECODE, 0, 1);
    guttersvc = was;
    EXPECT_EQ(compiles(), (std::vector<bool>{true, true}));
    g.restore();
}

TEST_F(EditorCheck, InAScriptTheFunctionAroundTheCursorIsChecked) {
    oo_init();
    ooctors_init();
    oofix_init();
    const std::vector<std::u32string> script = {U":Class Kc", U"∇ r←One", U" r←1", U"∇", U"∇ r←Two", U" g←1",
                                                U" r←2", U"∇", U":EndClass"};
    std::u32string fix = U"⎕FIX";
    for (const auto& l : script) fix += U" (,'" + l + U"')";
    run(fix);
    settexts(script);
    E()->name = si_ref(A(look(u"Kc")));
    E()->edittype = EDT_CLASS;
    E()->curline = 6;
    FixedGutter g;
    g.set(EDT_CLASS, 1);
    EXPECT_FALSE(jedit_checktext(ref()));
    EXPECT_EQ(compiles(), (std::vector<bool>{false, false, false, false, true, false, true, true, false}))
        << "only Two, whose g is not local";
    E()->curline = 2;
    EXPECT_TRUE(jedit_checktext(ref()));
    EXPECT_TRUE(compiles()[1] && compiles()[2] && compiles()[3]);
    g.restore();
    sysvar_reset = nullptr;
    oothischeck_hook = nullptr;
}

TEST_F(EditorCheck, AScriptsEveryFunctionBlockIsCheckedWhereverTheCursorStands) {
    settexts({U":Class Kc", U"∇ r←One", U" r←1", U"∇", U":Field Public v←0", U"∇ r←Two", U" g←1", U" r←2", U"∇",
              U"r←{", U"⍵+1", U"}", U":EndClass"});
    E()->edittype = EDT_CLASS;
    E()->curline = 0;
    FixedGutter g;
    g.set(EDT_CLASS, 1);
    jedit_checkscript(ref());
    EXPECT_EQ(compiles(), (std::vector<bool>{false, true, true, true, false, true, false, true, true, true, true,
                                             true, false}))
        << "One, Two and the dfn checked, Two's global assignment refused";
    EXPECT_EQ(reasons(6).size(), 1u);
    for (W i = 0; i < E()->linecount; i++) eline(ref(), i)->flags &= ~LF_COMPILES;
    edittypes[edittype_row(EDT_CLASS)].columns = 1u << GC_TEXT;
    jedit_checkscript(ref());
    EXPECT_EQ(compiles(), std::vector<bool>(13, false)) << "nothing without the column";
    g.restore();
}

}  // namespace
