// The editor's command dispatcher driven by command codes: editing through
// the command table, undo and redo in steps, the read-only filter, the exit
// commands and their confirmation, a tracer's editor turned back into the
// tracer, the recovery when an error interrupts a command, the clipboard,
// dialog and tree view rows, and the keyboard selection's state after moves.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editcmd.h"
#include "editor/editcursor.h"
#include "editor/editfix.h"
#include "editor/editsel.h"
#include "editor/editmarks.h"
#include "editor/gutter.h"
#include "session/config.h"
#include "session/sessmouse.h"
#include "state/aplerror.h"
#include "state/space.h"

namespace {

struct CmdCalls {
    int beeps = 0;
    std::vector<std::u32string> boxes;
    std::vector<int32_t> tracer;    // codes the tracer kind's handler was given
    std::vector<int32_t> enables;   // window enabled (1) and disabled (0)
    int asked = 0;
    int32_t answer = JA_FIX;
    uint32_t fault = 0;             // the error the next command raises after its work
    bool group = false;             // the fault comes while an undo group collects
    bool space = false;             // and with a space context left on the state indicator
};
CmdCalls cmdcalls;

class EditorCommand : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        cmdcalls = CmdCalls{};
        savedconfig = devconfig;
        savedinsert = jwm.insert;
        savedsvc = jwmsvc;
        savedtracer = jwmkinds[JK_TRACER];
        savedhooks = editcmdhooks;
        editcmdhooks = EditCmdHooks{};
        devconfig.tabstops = 4;
        devconfig.confirmfix = devconfig.confirmabort = devconfig.confirmclose = 0;
        jwm.insert = 1;
        jwmsvc = JwmWindowService{};
        jwmsvc.beep = [] { cmdcalls.beeps++; };
        jwmsvc.box = [](const char32_t* t, size_t n) { cmdcalls.boxes.emplace_back(t, n); };
        jwmsvc.enable = [](W, int32_t on) { cmdcalls.enables.push_back(on); };
        jwmsvc.asksave = [](W*) {
            cmdcalls.asked++;
            return cmdcalls.answer;
        };
        jwmkinds[JK_TRACER].command = [](W*, int32_t code, W*) {
            cmdcalls.tracer.push_back(code);
            return int32_t(7);
        };
        editcmdhooks.fault = [](W* ref, int32_t) {
            uint32_t en = cmdcalls.fault;
            if (!en) return;
            cmdcalls.fault = 0;
            if (cmdcalls.group) jedit_groupbegin(ref);
            if (cmdcalls.space) nspush();
            aplerror(en, 0, 0, "test", 1);
        };
    }
    void TearDown() override {
        editcmdhooks = savedhooks;
        editfixhooks = EditFixHooks{};
        jwmkinds[JK_TRACER] = savedtracer;
        jwmsvc = savedsvc;
        jwm.insert = savedinsert;
        devconfig = savedconfig;
        EditFixture::TearDown();
    }

    void typed(const std::u32string& s) {
        for (char32_t c : s) cmd(int32_t(c));
    }
    // The function foo in a registered editor window.
    int32_t openfoo() {
        run(U"⎕FX 'r←foo x' 'r←x+1'");
        opename(u"foo", NC_FN);
        E()->window = 100;
        return inwindow(JK_EDITOR);
    }
    bool windowgone(int32_t id) { return jwm_indexbyid(id) < 0; }

    DevConfig savedconfig{};
    int32_t savedinsert = 1;
    JwmWindowService savedsvc{};
    JwmKindOps savedtracer{};
    EditCmdHooks savedhooks{};
};

// ---- editing through the table ------------------------------------------------------------

struct EditCase {
    const char* what;
    std::vector<std::u32string> lines;
    W line, col;
    int32_t insert;
    std::vector<int32_t> codes;
    std::vector<std::u32string> after;
    W endline, endcol;
};

const EditCase editcases[] = {
    {"tab at column 5 inserts blanks to 8", {U"abcdefgh"}, 0, 5, 1, {CMD_HT}, {U"abcde   fgh"}, 0, 8},
    {"tab in overtype only moves", {U"abcdefgh"}, 0, 5, 0, {CMD_HT}, {U"abcdefgh"}, 0, 8},
    {"typing past the end pads the line", {U"abc"}, 0, 10, 1, {'x'}, {U"abc       x"}, 0, 11},
    {"backspace at column 0 joins the line to the one above", {U"l0", U"l1", U"l2", U"l3"}, 3, 0, 1, {CMD_DB},
     {U"l0", U"l1", U"l2l3"}, 2, 2},
    {"backspace inside a line", {U"abc"}, 0, 2, 1, {CMD_DB}, {U"ac"}, 0, 1},
    {"delete item", {U"abc"}, 0, 1, 1, {CMD_DI}, {U"ac"}, 0, 1},
    {"a written blank overtypes in overtype", {U"abc"}, 0, 1, 0, {CMD_DP}, {U"a c"}, 0, 2},
    {"insert item keeps the cursor", {U"abc"}, 0, 1, 1, {CMD_II}, {U"a bc"}, 0, 1},
    {"open line after the current", {U"a", U"b"}, 0, 1, 1, {CMD_OP, 'z'}, {U"a", U"z", U"b"}, 1, 1},
    {"moves then typing", {U"abc", U"def"}, 0, 0, 1, {CMD_DC, CMD_RL, '!'}, {U"abc", U"def!"}, 1, 4},
    {"enter splits the line", {U"abcd"}, 0, 2, 1, {CMD_ER}, {U"ab", U"cd"}, 1, 0},
    {"a block tagged over three lines is deleted", {U"l0", U"l1", U"l2", U"l3", U"l4", U"l5", U"l6", U"l7", U"l8"},
     5, 0, 1, {CMD_TG, CMD_DC, CMD_DC, CMD_DK}, {U"l0", U"l1", U"l2", U"l3", U"l4", U"l8"}, 5, 0},
    {"delete without a tag takes the current line", {U"a", U"b", U"c"}, 1, 0, 1, {CMD_DK}, {U"a", U"c"}, 1, 0},
    {"word right goes past the name after the blanks", {U"a  ⎕io.x+1"}, 0, 1, 1, {CMD_RW}, {U"a  ⎕io.x+1"}, 0, 8},
    {"word left goes to the start of the name", {U"ab cd.e f"}, 0, 7, 1, {CMD_LW}, {U"ab cd.e f"}, 0, 3},
    {"word left over no name steps one column", {U"a+b"}, 0, 2, 1, {CMD_LW}, {U"a+b"}, 0, 1},
    {"toggling the name at the cursor localises it", {U"r←f y;a ⍝c", U"b←1"}, 1, 0, 1, {CMD_TL},
     {U"r←f y;a;b ⍝c", U"b←1"}, 1, 0},
};

class EditorCommandEdit : public EditorCommand, public testing::WithParamInterface<EditCase> {};

TEST_P(EditorCommandEdit, TheTextAndCursorAfterTheCodes) {
    const EditCase& c = GetParam();
    settexts(c.lines);
    cursor(c.line, c.col);
    jwm.insert = c.insert;
    for (int32_t code : c.codes) EXPECT_EQ(cmd(code), 0);
    EXPECT_EQ(joined(texts()), joined(c.after));
    EXPECT_EQ(E()->curline, c.endline);
    EXPECT_EQ(E()->curcol, c.endcol);
    EXPECT_EQ(cmdcalls.beeps, 0);
    EXPECT_TRUE(cmdcalls.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorCommandEdit, testing::ValuesIn(editcases),
                         [](const testing::TestParamInfo<EditCase>& i) { return casename(i.param.what, i.index); });

struct BackTabCase {
    W col, to;
};
const BackTabCase backtabs[] = {{0, 0}, {9, 8}, {8, 4}, {3, 0}, {4, 0}};

class EditorCommandBackTab : public EditorCommand, public testing::WithParamInterface<BackTabCase> {};

TEST_P(EditorCommandBackTab, GoesToThePreviousTabStopAndMarksTheTextChanged) {
    settexts({U"abcdefghijkl"});
    cursor(0, GetParam().col);
    E()->window = 100;
    cmd(CMD_TH);
    EXPECT_EQ(E()->curcol, GetParam().to);
    EXPECT_EQ(joined(texts()), "[abcdefghijkl]");
    EXPECT_EQ(E()->modified, 1) << "back-tab refreshes even at column 0";
    EXPECT_EQ(E()->changed, 1);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorCommandBackTab, testing::ValuesIn(backtabs),
                         [](const testing::TestParamInfo<BackTabCase>& i) {
                             return "column" + std::to_string(i.param.col);
                         });

TEST_F(EditorCommand, ACharacterMarksTheWindowModifiedWithOneStatusPost) {
    settexts({U"ab"});
    E()->window = 100;
    // the level each command's redraw step is given
    static W level;
    level = 0;
    const EditCmdHooks kept = editcmdhooks;
    editcmdhooks.recolour = [](W*, W l) { level = l; };
    typed(U"xyz");
    editcmdhooks = kept;
    EXPECT_EQ(E()->modified, 1);
    EXPECT_EQ(E()->changed, 1);
    EXPECT_EQ(std::count(editcalls.posts.begin(), editcalls.posts.end(), W(3)), 1);
    EXPECT_GE(level, 1);
    EXPECT_EQ(E()->redraw, 0) << "cleared by the redraw";
}

TEST_F(EditorCommand, AnErrorInASelectingMoveLeavesThePlainMovesClearingTheSelection) {
    settexts({U"abc", U"def"});
    cursor(1, 1);
    int32_t was = jedit_clearsel;
    jedit_clearsel = 1;
    static bool raise;
    raise = true;
    // the move's own status post fails, while the selecting move has the switch off
    edithooks.post = [](W*, uint32_t, W) {
        if (!raise) return;
        raise = false;
        aplerror(ERR_DOMAIN, 0, 0, "test", 1);
    };
    EXPECT_EQ(cmd(-72), 0);
    EXPECT_EQ(cmdcalls.boxes.size(), 1u) << "the error was met";
    EXPECT_EQ(jedit_clearsel, 1);
    jedit_clearsel = was;
}

TEST_F(EditorCommand, ACodeOfNoRowBeepsAndChangesNothing) {
    settexts({U"ab"});
    cursor(0, 1);
    for (int32_t code : {-37, -2, -5000, -1011}) EXPECT_EQ(cmd(code), 0);
    EXPECT_EQ(cmdcalls.beeps, 4);
    EXPECT_EQ(joined(texts()), "[ab]");
    EXPECT_EQ(E()->curcol, 1);
    EXPECT_EQ(E()->modified, 0);
}

struct SelectCase {
    const char* what;
    int32_t code;
    W line, col;
    bool keeps;   // the selection stays and is extended
};

const SelectCase selectcases[] = {
    {"left selecting", -66, 1, 1, true},
    {"right selecting", -67, 1, 3, true},
    {"up selecting", -72, 0, 2, true},
    {"down selecting", -73, 2, 2, true},
    {"line start selecting", -74, 1, 0, true},
    {"line end selecting", -75, 1, 4, true},
    {"text top selecting", -76, 0, 0, true},
    {"text end selecting", -77, 2, 2, true},
    {"plain up clears", CMD_UC, 0, 2, false},
    {"plain right clears", CMD_RC, 1, 3, false},
};

class EditorCommandSelect : public EditorCommand, public testing::WithParamInterface<SelectCase> {};

TEST_P(EditorCommandSelect, MovesWithTheSelectionKeptOrDropped) {
    const SelectCase& c = GetParam();
    static int extends;
    extends = 0;
    // the window's selection record: lines 0 and 1 selected
    static SelectionRecord selection;
    selection = SelectionRecord{};
    selection.endrow = 1, selection.endcol = 2;
    SelWindowServices savedsel = selsvc;
    selsvc = SelWindowServices{};
    selsvc.get = [](SelWindow) { return &selection; };
    E()->window = 0x5e1;
    editcmdhooks.extendsel = [](W*) { extends++; };
    int32_t was = jedit_clearsel;
    jedit_clearsel = 1;
    settexts({U"abc", U"defg", U"hi"});
    cursor(1, 2);
    cmd(c.code);
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(E()->curcol, c.col);
    EXPECT_EQ(selnonempty(jedit_selwindow(ref())), c.keeps);
    EXPECT_EQ(extends, c.keeps ? 1 : 0);
    EXPECT_EQ(jedit_clearsel, 1) << "the switch is back on";
    jedit_clearsel = was;
    selsvc = savedsel;
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorCommandSelect, testing::ValuesIn(selectcases),
                         [](const testing::TestParamInfo<SelectCase>& i) { return casename(i.param.what, i.index); });

// ---- undo and redo -------------------------------------------------------------------------

TEST_F(EditorCommand, ThreeTypedCharactersUndoInOneStepAndRedoPutsThemBack) {
    settexts({U"ab", U"cd"});
    cursor(1, 2);
    typed(U"xyz");
    EXPECT_EQ(joined(texts()), "[ab][cdxyz]");
    cmd(CMD_BK);
    EXPECT_EQ(joined(texts()), "[ab][cd]");
    EXPECT_FALSE(isref(E()->undo)) << "one step took all three";
    cmd(CMD_FD);
    EXPECT_EQ(joined(texts()), "[ab][cdxyz]");
    EXPECT_TRUE(editcalls.messages.empty());
}

TEST_F(EditorCommand, UndoWithNoHistoryAndRedoAfterANewChangeSaySo) {
    settexts({U"ab"});
    cmd(CMD_BK);
    ASSERT_EQ(editcalls.messages.size(), 1u);
    EXPECT_EQ(editcalls.messages[0], U"There is no more undo history");
    cursor(0, 2);
    typed(U"c");
    cmd(CMD_BK);
    cursor(0, 0);
    typed(U"d");
    cmd(CMD_FD);
    ASSERT_EQ(editcalls.messages.size(), 2u);
    EXPECT_EQ(editcalls.messages[1], U"There is no more redo history");
    EXPECT_EQ(joined(texts()), "[dab]");
}

TEST_F(EditorCommand, UndoAllGoesBackToTheNamesValueWithNoHistory) {
    openfoo();
    cursor(1, 0);
    typed(U"q");
    cmd(CMD_DC);
    typed(U"w");
    cmd(CMD_UA);
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+1]");
    EXPECT_FALSE(isref(E()->undo));
    EXPECT_FALSE(isref(E()->redo));
}

// ---- the read-only filter -------------------------------------------------------------------

enum RoOutcome { TO_TRACER, IGNORED, PASSED };

struct ReadOnlyCase {
    const char* what;
    W flags;
    int32_t code;
    RoOutcome outcome;
};

const ReadOnlyCase readonlycases[] = {
    {"a typed character goes to the tracer", ER_MADE, 'a', TO_TRACER},
    {"delete item goes to the tracer", ER_MADE, CMD_DI, TO_TRACER},
    {"up goes to the tracer", ER_MADE, CMD_UC, TO_TRACER},
    {"a code past the commands goes to the tracer", ER_MADE, -500, TO_TRACER},
    {"undo is ignored", ER_MADE, CMD_BK, IGNORED},
    {"redo is ignored", ER_MADE, CMD_FD, IGNORED},
    {"cut is ignored", ER_MADE, CMD_CT, IGNORED},
    {"toggle localisation is ignored", ER_MADE, CMD_TL, IGNORED},
    {"trace into is ignored", ER_MADE, CMD_TC, IGNORED},
    {"exit with no-close is ignored", ER_NOCLOSE, EDCMD_EP, IGNORED},
    {"quit with no-close is ignored", ER_NOCLOSE, CMD_QT, IGNORED},
    {"abort with no-close is ignored", ER_NOCLOSE, EDCMD_AB, IGNORED},
    {"home is passed on", ER_MADE, CMD_HO, PASSED},
    {"toggle outline is passed on", ER_MADE, CMD_TO, PASSED},
    {"refresh is passed on", ER_MADE, CMD_RZ, PASSED},
    {"quit without no-close is passed on", ER_MADE, CMD_QT, PASSED},
    {"line numbers are passed on", ER_DISPLAY, CMD_LN, PASSED},
};

class EditorCommandReadOnly : public EditorCommand, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(EditorCommandReadOnly, SortsTheCode) {
    const ReadOnlyCase& c = GetParam();
    settexts({U"abc", U"def"});
    cursor(1, 1);
    E()->homeline = 0;
    E()->homecol = 2;
    E()->window = 100;
    int32_t id = inwindow(JK_EDITOR);
    E()->readonly = c.flags;
    int32_t r = cmd(c.code);
    EXPECT_EQ(r, c.outcome == TO_TRACER ? 7 : 0);
    EXPECT_EQ(cmdcalls.tracer, c.outcome == TO_TRACER ? std::vector<int32_t>{c.code} : std::vector<int32_t>{});
    EXPECT_EQ(joined(texts()), "[abc][def]");
    EXPECT_EQ(cmdcalls.beeps, 0);
    bool gone = windowgone(id);
    EXPECT_EQ(gone, c.outcome == PASSED && c.code == CMD_QT);
    if (c.outcome != PASSED) {
        EXPECT_EQ(E()->curline, 1);
        EXPECT_EQ(E()->curcol, 1);
        EXPECT_EQ(E()->modified, 0);
    }
    if (c.outcome == PASSED && c.code == CMD_HO) {
        EXPECT_EQ(E()->curcol, 2);
    }
    if (c.outcome == PASSED && c.code == CMD_RZ) {
        EXPECT_EQ(E()->modified, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorCommandReadOnly, testing::ValuesIn(readonlycases),
                         [](const testing::TestParamInfo<ReadOnlyCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorCommand, EnterInAReadOnlyWindowGoesToTheNextLineStartWithoutSplitting) {
    settexts({U"abc", U"def"});
    cursor(0, 2);
    E()->readonly = ER_MADE;
    cmd(CMD_ER);
    EXPECT_EQ(joined(texts()), "[abc][def]");
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 0);
    EXPECT_TRUE(cmdcalls.tracer.empty());
}

// ---- fixing and the exit modes ---------------------------------------------------------------

TEST_F(EditorCommand, ExitOnAnUnchangedWindowClosesWithoutRedefining) {
    int32_t id = openfoo();
    ProtectedLocal before;
    protpush(&before, si_ref(symget(look(u"foo"))));
    EXPECT_EQ(cmd(EDCMD_EP), 0);
    EXPECT_TRUE(windowgone(id));
    EXPECT_EQ(before.pocket, symget(look(u"foo"))) << "not defined again";
    EXPECT_EQ(cmdcalls.asked, 0);
    protdrop(&before);
}

TEST_F(EditorCommand, FixOnAnUnchangedWindowRedefinesAndStays) {
    int32_t id = openfoo();
    ProtectedLocal before;
    protpush(&before, si_ref(symget(look(u"foo"))));
    cursor(1, 3);
    EXPECT_EQ(cmd(EDCMD_FX), 0);
    EXPECT_FALSE(windowgone(id));
    EXPECT_NE(before.pocket, symget(look(u"foo"))) << "defined again";
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 3);
    protdrop(&before);
}

TEST_F(EditorCommand, FixAndStayKeepsTheHistoryAndTheLineCount) {
    int32_t id = openfoo();
    cursor(1, 5);
    typed(U"0");
    cmd(CMD_DC);
    cmd(CMD_DC);
    EXPECT_EQ(E()->linecount, 3) << "an extra line to type on";
    typed(U" ");
    cmd(EDCMD_S2);
    EXPECT_FALSE(windowgone(id));
    check(U"20≡foo 10");
    EXPECT_EQ(E()->linecount, 3) << "the trimmed line is opened again";
    EXPECT_EQ(E()->modified, 0);
    EXPECT_EQ(E()->changed, 0);
    EXPECT_EQ(editcalls.posts.back(), 2);
    cmd(CMD_BK);
    cmd(CMD_BK);
    EXPECT_EQ(jedit_linetext(ref(), 1) ? textof(jedit_linetext(ref(), 1)) : U"", U"r←x+1") << "the history before the fix";
}

struct ExitCase {
    const char* what;
    int32_t code;
    const char32_t* after;   // an expression that must give 1
};

const ExitCase exitcases[] = {
    {"exit fixes and closes", EDCMD_EP, U"12≡foo 10"},
    {"abort fixes and closes", EDCMD_AB, U"12≡foo 10"},
    {"quit closes without fixing", CMD_QT, U"11≡foo 10"},
};

class EditorCommandExit : public EditorCommand, public testing::WithParamInterface<ExitCase> {};

TEST_P(EditorCommandExit, AnEditedFunctionWindow) {
    int32_t id = openfoo();
    cursor(1, 5);
    cmd(CMD_DB);
    typed(U"2");
    EXPECT_EQ(cmd(GetParam().code), 0);
    EXPECT_TRUE(windowgone(id));
    check(GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorCommandExit, testing::ValuesIn(exitcases),
                         [](const testing::TestParamInfo<ExitCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorCommand, AFailedFixKeepsTheWindowAndItsText) {
    int32_t id = openfoo();
    cursor(0, 0);
    for (int i = 0; i < 7; i++) cmd(CMD_DI);
    EXPECT_EQ(joined(texts()), "[][r←x+1]");
    EXPECT_EQ(cmd(EDCMD_EP), 0);
    EXPECT_FALSE(windowgone(id));
    ASSERT_FALSE(editcalls.messages.empty());
    EXPECT_EQ(editcalls.messages.back(), U"Cannot fix object without a name");
    check(U"11≡foo 10");
}

TEST_F(EditorCommand, SaveAndExitFixesAnUnchangedTextWithoutAsking) {
    int32_t id = openfoo();
    devconfig.confirmfix = 1;
    ProtectedLocal before;
    protpush(&before, si_ref(symget(look(u"foo"))));
    EXPECT_EQ(cmd(EDCMD_S1), 0);
    EXPECT_TRUE(windowgone(id));
    EXPECT_NE(before.pocket, symget(look(u"foo")));
    EXPECT_EQ(cmdcalls.asked, 0);
    protdrop(&before);
}

struct ConfirmCase {
    const char* what;
    int32_t code;
    int32_t answer;
    bool modified;
    int asked;
    bool closed, fixed;
};

const ConfirmCase confirmcases[] = {
    {"exit on an unchanged window never asks", EDCMD_EP, JA_CANCEL, false, 0, true, false},
    {"exit answered yes fixes", EDCMD_EP, JA_FIX, true, 1, true, true},
    {"exit answered no discards as quit does", EDCMD_EP, JA_QUIT, true, 1, true, false},
    {"exit answered cancel leaves the window open", EDCMD_EP, JA_CANCEL, true, 1, false, false},
    {"quit answered yes fixes", CMD_QT, JA_FIX, true, 1, true, true},
    {"abort answered cancel leaves the window open", EDCMD_AB, JA_CANCEL, true, 1, false, false},
};

class EditorCommandConfirm : public EditorCommand, public testing::WithParamInterface<ConfirmCase> {};

TEST_P(EditorCommandConfirm, TheAnswerDecidesTheExit) {
    const ConfirmCase& c = GetParam();
    int32_t id = openfoo();
    devconfig.confirmfix = devconfig.confirmabort = devconfig.confirmclose = 1;
    cmdcalls.answer = c.answer;
    if (c.modified) {
        cursor(1, 5);
        typed(U"0");
    }
    cmd(c.code);
    EXPECT_EQ(cmdcalls.asked, c.asked);
    EXPECT_EQ(windowgone(id), c.closed);
    check(c.fixed ? U"20≡foo 10" : U"11≡foo 10");
    if (!c.closed && c.modified) {
        EXPECT_EQ(joined(texts()), "[r←foo x][r←x+10]");
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorCommandConfirm, testing::ValuesIn(confirmcases),
                         [](const testing::TestParamInfo<ConfirmCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorCommand, ClosingAnEditorMadeFromATracerLeavesTheTracerOnItsLine) {
    settexts({U"r←f", U"a", U"b", U"c", U"d"});
    E()->window = 100;
    int32_t id = inwindow(JK_EDITOR);
    E()->tracerline = 3;
    cursor(4, 0);
    typed(U"x");
    EXPECT_EQ(cmd(CMD_QT), 0);
    ASSERT_FALSE(windowgone(id));
    EXPECT_EQ(jwm_kindbyid(id), JK_TRACER);
    EXPECT_EQ(E()->tagsize, 1);
    EXPECT_EQ(E()->taganchor, 2);
    EXPECT_EQ(E()->curline, 2);
    EXPECT_EQ(E()->curcol, 0);
    EXPECT_EQ(E()->repaint, 1);
    EXPECT_FALSE(isref(E()->undo));
    EXPECT_FALSE(isref(E()->redo));
    EXPECT_GE(E()->redraw, 4);
}

TEST_F(EditorCommand, ClosingTheLastWindowOfAWaitingEdEndsTheWait) {
    static int waits;
    waits = 0;
    editcmdhooks.edwaitclose = [](W*) { return ++waits == 1 ? 1 : 0; };
    int32_t id = openfoo();
    EXPECT_EQ(cmd(CMD_QT), 1);
    EXPECT_TRUE(windowgone(id));
}

// ---- an error inside a command ------------------------------------------------------------------

struct FaultCase {
    const char* what;
    uint32_t en;
    bool group, space;
    const char32_t* box;
};

const FaultCase faultcases[] = {
    {"an error shows the unknown error box", ERR_DOMAIN, false, false, U"Unknown Error"},
    {"WS FULL shows its own box", ERR_WSFULL, false, false, U"WS FULL"},
    {"an error while a group collects", ERR_INDEX, true, false, U"Unknown Error"},
    {"an error inside a space context", ERR_VALUE, false, true, U"Unknown Error"},
};

class EditorCommandFault : public EditorCommand, public testing::WithParamInterface<FaultCase> {};

TEST_P(EditorCommandFault, TheLineKeepsItsOldTextAndTheHistoryIsEmptied) {
    const FaultCase& c = GetParam();
    settexts({U"ab", U"cd", U"ef"});
    E()->window = 100;
    cursor(0, 2);
    typed(U"1");
    cmd(CMD_DC);
    typed(U"23");
    cmdcalls.fault = c.en;
    cmdcalls.group = c.group;
    cmdcalls.space = c.space;
    auto spacetop = [] { return sitop() && hastag(sitop(), TAG_SPACECTX); };
    ASSERT_FALSE(spacetop());
    threadsflags = 99;
    EXPECT_EQ(cmd('4'), 0);
    EXPECT_FALSE(spacetop()) << "no space context left behind";
    EXPECT_EQ(threadsflags, 0) << "Threads\\Flags read again";
    EXPECT_EQ(joined(texts()), "[ab1][cd][ef]") << "the line being edited keeps its stored text";
    ASSERT_EQ(cmdcalls.boxes.size(), 1u);
    EXPECT_EQ(cmdcalls.boxes[0], c.box);
    EXPECT_FALSE(isref(E()->undo));
    EXPECT_FALSE(isref(E()->redo));
    EXPECT_EQ(stateentry(SE_UNDOGROUP), 0) << "no group left collecting";
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 0);
    EXPECT_EQ(E()->modified, 1);
    EXPECT_EQ(E()->changed, 1);
    EXPECT_EQ(error_callback, nullptr);
    EXPECT_EQ(edit_cmdtrap, nullptr);
    // the window goes on working, with a history of its own
    typed(U"z");
    EXPECT_EQ(joined(texts()), "[ab1][zcd][ef]");
    cmd(CMD_BK);
    EXPECT_EQ(joined(texts()), "[ab1][cd][ef]");
    cmd(CMD_BK);
    EXPECT_EQ(editcalls.messages.back(), U"There is no more undo history");
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorCommandFault, testing::ValuesIn(faultcases),
                         [](const testing::TestParamInfo<FaultCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorCommand, AnErrorInTheFixEventEnablesTheWindowAgainAndLetsItClose) {
    openfoo();
    editfixhooks.event = [](W*, int32_t, W*, W*) -> int { APLERR(ERR_DOMAIN); };
    cursor(1, 5);
    typed(U"0");
    EXPECT_EQ(cmd(EDCMD_FX), 0);
    EXPECT_EQ(cmdcalls.enables, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(E()->readonly, 0) << "the window may be closed again";
    ASSERT_EQ(cmdcalls.boxes.size(), 1u);
    EXPECT_EQ(cmdcalls.boxes[0], U"Unknown Error");
    check(U"11≡foo 10");
}

TEST_F(EditorCommand, AnEditorWindowsCommandsReachTheDispatcher) {
    settexts({U"ab"});
    cursor(0, 2);
    E()->rows = 10;
    E()->cols = 40;
    FixedGutter nogutter;   // text column n is window column n
    nogutter.set(uint32_t(E()->edittype), 0);
    int32_t id = inwindow(JK_EDITOR);
    W out = 0;
    aplstarted = true;
    EXPECT_EQ(jwm_docommand(jwm_indexbyid(id), 'q', &out), 0);
    EXPECT_EQ(jwm_docommand(jwm_indexbyid(id), -37, &out), 0);
    aplstarted = false;
    EXPECT_EQ(joined(texts()), "[abq]");
    EXPECT_EQ(cmdcalls.beeps, 1);
    int32_t row = -1, col = -1;
    jwm_caret(jwm_indexbyid(id), &row, &col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 3) << "the window record's caret follows the cursor";
    nogutter.restore();
}

TEST_F(EditorCommand, EditingTheNameAtTheCursorEndsTheCommandWhenAnEditorOpened) {
    static int opened;
    editcmdhooks.edname = [](W*) { return opened; };
    settexts({U"abc"});
    E()->rows = 10;
    E()->cols = 40;
    cursor(0, 1);
    opened = 1;
    EXPECT_EQ(cmd(CMD_ED), 2);
    opened = 0;
    EXPECT_EQ(cmd(CMD_ED), 0);
    E()->readonly = ER_MADE;
    opened = 1;
    EXPECT_EQ(cmd(CMD_ED), 2) << "a read-only window edits names too";
    EXPECT_TRUE(cmdcalls.tracer.empty());
    EXPECT_EQ(error_callback, nullptr);
    EXPECT_EQ(prothead, &ed);
}

// ---- the other recovery points and boxes --------------------------------------------------------

TEST_F(EditorCommand, TheOpenersTrapReleasesItsLocalsAndGoesBackWithTheError) {
    EditTrap trap;
    ProtectedLocal mark, held;
    protpush(&mark);
    trap.mark = &mark;
    trap.saved = error_callback;
    edit_opentrap = &trap;
    volatile uint32_t caught = 0;
    aplstarted = true;
    if (int en = fast_setjmp(trap.here)) {
        caught = uint32_t(en);
    } else {
        error_callback = jedit_opentrap;
        protpush(&held, A(getarray(ET_WCHAR32, 1, 3)));
        APLERR(ERR_LENGTH);
    }
    aplstarted = false;
    edit_opentrap = nullptr;
    EXPECT_EQ(caught, uint32_t(ERR_LENGTH));
    EXPECT_EQ(prothead, &ed) << "the opener's locals are gone, the fixture's stay";
    EXPECT_EQ(error_callback, nullptr);
}

TEST_F(EditorCommand, AnAbandonedEdClosesOnlyTheWindowsItOpened) {
    settexts({U"a"});
    int32_t id = inwindow(JK_EDITOR);
    jedit_closecallback(ref(), 2);
    EXPECT_FALSE(windowgone(id)) << "not opened by the ⎕ED";
    E()->edwait = 1;
    jedit_closecallback(ref(), 1);
    EXPECT_FALSE(windowgone(id)) << "another reason";
    jedit_closecallback(ref(), 2);
    EXPECT_TRUE(windowgone(id));
}

TEST_F(EditorCommand, TheBoxesOfErrorsAndTraps) {
    jedit_errorbox(ref(), ERR_WSFULL);
    jedit_errorbox(ref(), ERR_DOMAIN);
    jedit_errorbox(ref(), ERR_INTERNAL);
    jedit_trapbox();
    EXPECT_EQ(cmdcalls.boxes, (std::vector<std::u32string>{U"WS FULL", U"Unknown Error", U"Unknown Error", U"Trap"}));
}

// ---- the clipboard, the dialogs, the tree view and the keyboard selection ------------------

struct RowCalls {
    std::vector<std::string> calls;   // the dialogs and the caption, in order
    int copies = 0;                   // selected text fetched for the clipboard
    std::vector<bool> clipped;        // lines put on the clipboard, with the rich flag
    W copiedfrom = 0;                 // the window the copy was asked of
    bool copyworks = true;            // the selected text is fetched
    bool cliptakes = true;            // the clipboard takes the text
    W answer = -1;                    // the number the Go to Line dialog gives
    W highest = -1;                   // the highest line it offered
    int32_t treeshown = 1;            // the tree view's state after the toggle
    int treerefreshes = 0;
};
RowCalls rowcalls;
SelectionRecord selection;

// The session's selection copy and the window's selection record are
// recorders; so are the dialogs each test gives.
class EditorRows : public EditorCommand {
protected:
    void SetUp() override {
        EditorCommand::SetUp();
        rowcalls = RowCalls{};
        selection = SelectionRecord{};
        savedsel = selsvc;
        savedmouse = selmousesvc;
        savedshift = selshiftstate;
        for (int r = 0; r < EDITTYPES; r++) columns[r] = edittypes[r].columns;
        savedgutter = guttersvc;
        editcmdhooks.title = [](W*) { rowcalls.calls.push_back("title"); };
        editcmdhooks.treerefresh = [](W*) { rowcalls.treerefreshes++; };
        selsvc = SelWindowServices{};
        selsvc.get = [](SelWindow) { return &selection; };
        selmousesvc = SelMouseServices{};
        selmousesvc.kind = [](SelWindow) { return int32_t(SWK_EDITOR); };
        selmousesvc.selectedtext = [](SelWindow w) {
            rowcalls.copies++;
            rowcalls.copiedfrom = W(reinterpret_cast<uintptr_t>(w));
            return int32_t(rowcalls.copyworks && !selempty(&selection));
        };
        selmousesvc.cliplines = [](bool rich) {
            rowcalls.clipped.push_back(rich);
            return rowcalls.cliptakes;
        };
        guttersvc = GutterService{};
        guttersvc.writesetting = [](const char16_t*, const char16_t*) { return true; };
        E()->window = 100;
    }
    void TearDown() override {
        guttersvc = savedgutter;
        for (int r = 0; r < EDITTYPES; r++) edittypes[r].columns = columns[r];
        selshiftstate = savedshift;
        selmousesvc = savedmouse;
        selsvc = savedsel;
        EditorCommand::TearDown();
    }

    static void select(int32_t startrow, int32_t startcol, int32_t endrow, int32_t endcol) {
        selection = SelectionRecord{};
        selection.startrow = selection.anchorrow = startrow;
        selection.startcol = selection.anchorcol = startcol;
        selection.endrow = endrow, selection.endcol = endcol;
    }
    static bool treecolumn() { return (edittypes[edittype_row(EDT_FUNCTION)].columns >> GC_TREE) & 1; }

    SelWindowServices savedsel{};
    SelMouseServices savedmouse{};
    int32_t savedshift = 0;
    uint32_t columns[EDITTYPES]{};
    GutterService savedgutter{};
};

// ---- copy and cut ----------------------------------------------------------------------------

struct ClipCase {
    const char* what;
    int32_t code;
    bool selected;      // a selection from (0, 1) to (1, 2)
    bool copyworks;
    bool copied;        // the lines went to the clipboard
    std::vector<std::u32string> after;
    W modified;
    bool cliptakes = true;   // another program may hold the clipboard
};
const ClipCase clipcases[] = {
    {"copy puts the selection on the clipboard and leaves the text", CMD_CP, true, true, true,
     {U"abcd", U"efgh", U"ijkl"}, 0},
    {"cut copies then deletes the selection", CMD_CT, true, true, true, {U"agh", U"ijkl"}, 1},
    {"cut keeps the text when the copy failed", CMD_CT, true, false, false, {U"abcd", U"efgh", U"ijkl"}, 1},
    {"cut keeps the text when the clipboard took nothing", CMD_CT, true, true, true, {U"abcd", U"efgh", U"ijkl"}, 1,
     false},
    {"copy with nothing selected copies nothing", CMD_CP, false, true, false, {U"abcd", U"efgh", U"ijkl"}, 0},
    {"cut with nothing selected deletes nothing", CMD_CT, false, true, false, {U"abcd", U"efgh", U"ijkl"}, 1},
};
class EditorRowsClip : public EditorRows, public testing::WithParamInterface<ClipCase> {};

TEST_P(EditorRowsClip, TheClipboardAndTheText) {
    const ClipCase& c = GetParam();
    settexts({U"abcd", U"efgh", U"ijkl"});
    cursor(2, 3);
    if (c.selected) select(0, 1, 1, 2);
    rowcalls.copyworks = c.copyworks;
    rowcalls.cliptakes = c.cliptakes;
    EXPECT_EQ(cmd(c.code), 0);
    EXPECT_EQ(rowcalls.copies, 1) << "one copy through the session's selection copy";
    EXPECT_EQ(rowcalls.copiedfrom, 100) << "of the editor's own window";
    EXPECT_EQ(rowcalls.clipped, c.copied ? std::vector<bool>{true} : std::vector<bool>{})
        << "an editor's copy carries the rich format";
    EXPECT_EQ(joined(texts()), joined(c.after));
    EXPECT_EQ(E()->modified, c.modified);
    EXPECT_EQ(cmdcalls.beeps, 0);
    if (c.code == CMD_CT && c.copied && c.cliptakes) {
        EXPECT_EQ(E()->curline, 0);
        EXPECT_EQ(E()->curcol, 1) << "the cursor at the start of what was cut";
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorRowsClip, testing::ValuesIn(clipcases),
                         [](const testing::TestParamInfo<ClipCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorRows, CutIsUndoneInOneStep) {
    settexts({U"abcd", U"efgh"});
    select(0, 1, 0, 3);
    cmd(CMD_CT);
    ASSERT_EQ(joined(texts()), "[ad][efgh]");
    cmd(CMD_BK);
    EXPECT_EQ(joined(texts()), "[abcd][efgh]");
}

// ---- the keyboard selection's state ----------------------------------------------------------

struct ShiftCase {
    const char* what;
    int32_t code;
    int32_t before, after;
};
const ShiftCase shiftcases[] = {
    {"up ends it", CMD_UC, 2, 0},
    {"down ends it", CMD_DC, 2, 0},
    {"right ends it", CMD_RC, 2, 0},
    {"non-destructive space ends it", CMD_NS, 2, 0},
    {"left ends it", CMD_LC, 2, 0},
    {"non-destructive backspace ends it", CMD_NB, 2, 0},
    {"word left ends it", CMD_LW, 2, 0},
    {"word right ends it", CMD_RW, 2, 0},
    {"a stop toggled ends it", CMD_BP, 2, 0},
    {"left selecting begins it", -66, 0, 2},
    {"right selecting begins it", -67, 0, 2},
    {"word left selecting", -70, 0, 2},
    {"word right selecting", -71, 0, 2},
    {"up selecting", -72, 0, 2},
    {"down selecting", -73, 0, 2},
    {"line start selecting", -74, 0, 2},
    {"line end selecting", -75, 0, 2},
    {"top selecting", -76, 0, 2},
    {"bottom selecting", -77, 0, 2},
    {"page up selecting", -78, 0, 2},
    {"page down selecting", -79, 0, 2},
    {"a selecting move keeps it", -67, 2, 2},
    {"page down leaves it", CMD_DS, 2, 2},
    {"line end leaves it", CMD_RL, 2, 2},
    {"text top leaves it", CMD_UL, 2, 2},
    {"typing leaves it", 'x', 2, 2},
};
class EditorRowsShift : public EditorRows, public testing::WithParamInterface<ShiftCase> {};

TEST_P(EditorRowsShift, TheStateAfterTheMove) {
    const ShiftCase& c = GetParam();
    settexts({U"abc def", U"ghi jkl", U"mno"});
    cursor(1, 4);
    selshiftstate = c.before;
    cmd(c.code);
    EXPECT_EQ(selshiftstate, c.after);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorRowsShift, testing::ValuesIn(shiftcases),
                         [](const testing::TestParamInfo<ShiftCase>& i) { return casename(i.param.what, i.index); });

struct ExtendCase {
    const char* what;
    std::vector<int32_t> codes;
    bool mouse;   // a selection from (0, 0) to (0, 2) made before, anchored at (0, 0)
    int32_t startrow, startcol, endrow, endcol;
};
const ExtendCase extendcases[] = {
    {"right from the cursor", {-67}, false, 1, 2, 1, 3},
    {"right twice", {-67, -67}, false, 1, 2, 1, 4},
    {"left starts before the anchor", {-66}, false, 1, 1, 1, 2},
    {"down", {-73}, false, 1, 2, 2, 2},
    {"up", {-72}, false, 0, 2, 1, 2},
    {"to the line end", {-75}, false, 1, 2, 1, 4},
    {"right then back left is empty", {-67, -66}, false, 1, 2, 1, 2},
    {"a selection made before is extended from its anchor", {-67}, true, 0, 0, 1, 3},
};
class EditorRowsExtend : public EditorRows, public testing::WithParamInterface<ExtendCase> {};

TEST_P(EditorRowsExtend, TheSelectionReachesFromItsAnchorToTheCursor) {
    const ExtendCase& c = GetParam();
    editcmdhooks.extendsel = savedhooks.extendsel;
    settexts({U"abc", U"defg", U"hi"});
    cursor(1, 2);
    if (c.mouse) select(0, 0, 0, 2);
    for (int32_t code : c.codes) cmd(code);
    EXPECT_EQ(selection.startrow, c.startrow);
    EXPECT_EQ(selection.startcol, c.startcol);
    EXPECT_EQ(selection.endrow, c.endrow);
    EXPECT_EQ(selection.endcol, c.endcol);
    EXPECT_EQ(selection.anchorrow, c.mouse ? 0 : 1);
    EXPECT_EQ(selection.anchorcol, c.mouse ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorRowsExtend, testing::ValuesIn(extendcases),
                         [](const testing::TestParamInfo<ExtendCase>& i) { return casename(i.param.what, i.index); });

// ---- the rows whose dialog or tree view is missing --------------------------------------------

struct AbsentCase {
    const char* what;
    int32_t code;
};
const AbsentCase absentcases[] = {
    {"go to line", CMD_GL},       {"open a source file", CMD_OF},  {"save to the source file", CMD_FS},
    {"save as", CMD_FA},          {"toggle the tree view", CMD_TT}, {"focus the tree view", CMD_FT},
    {"object properties", CMD_PR},
};
class EditorRowsAbsent : public EditorRows, public testing::WithParamInterface<AbsentCase> {};

TEST_P(EditorRowsAbsent, BeepsAndLeavesTheTextAndCursor) {
    openfoo();
    cursor(1, 2);
    bool tree = treecolumn();
    EXPECT_EQ(cmd(GetParam().code), 0);
    EXPECT_EQ(cmdcalls.beeps, 1);
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+1]");
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 2);
    EXPECT_EQ(treecolumn(), tree) << "no choice stored";
    EXPECT_TRUE(rowcalls.calls.empty()) << "no caption rebuilt";
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorRowsAbsent, testing::ValuesIn(absentcases),
                         [](const testing::TestParamInfo<AbsentCase>& i) { return casename(i.param.what, i.index); });

// ---- Go to Line -------------------------------------------------------------------------------

struct GotoCase {
    const char* what;
    W answer;
    W line, col;
    bool pushed;   // the place left is on the location history
};
const GotoCase gotocases[] = {
    {"a line of the text", 2, 2, 0, true},
    {"past the end goes to the last line", 99, 4, 0, true},
    {"line 0", 0, 0, 0, true},
    {"cancelled stays", -1, 3, 2, false},
};
class EditorRowsGoto : public EditorRows, public testing::WithParamInterface<GotoCase> {};

TEST_P(EditorRowsGoto, MovesToTheLineEntered) {
    const GotoCase& c = GetParam();
    settexts({U"l0", U"l1", U"l2", U"l3", U"l4"});
    inwindow(JK_EDITOR);
    cursor(3, 2);
    rowcalls.answer = c.answer;
    editcmdhooks.gotoline = [](W*, W highest) {
        rowcalls.highest = highest;
        return rowcalls.answer;
    };
    EXPECT_EQ(cmd(CMD_GL), 0);
    EXPECT_EQ(rowcalls.highest, 4) << "the dialog offers the last line";
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(E()->curcol, c.col);
    EXPECT_EQ(cmdcalls.beeps, 0);
    EXPECT_EQ(rowcalls.treerefreshes, 1);
    EXPECT_EQ(isref(locations()), c.pushed);
    cmd(CMD_PL);
    EXPECT_EQ(E()->curline, 3) << "back to the place left";
    EXPECT_EQ(E()->curcol, 2);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorRowsGoto, testing::ValuesIn(gotocases),
                         [](const testing::TestParamInfo<GotoCase>& i) { return casename(i.param.what, i.index); });

// ---- properties, source files, the tree view ---------------------------------------------------

TEST_F(EditorRows, PropertiesFixTheTextFirstAndShowWhatWasFixed) {
    openfoo();
    cursor(1, 5);
    cmd('0');
    // what the window would show of foo
    editcmdhooks.properties = [](W*) {
        rowcalls.calls.push_back("properties");
        EXPECT_EQ(runquiet(U"zzseen←⎕CR'foo'"), 0u);
    };
    EXPECT_EQ(cmd(CMD_PR), 0);
    EXPECT_EQ(rowcalls.calls, std::vector<std::string>{"properties"});
    run(U"zzok←zzseen≡↑'r←foo x' 'r←x+10'");
    EXPECT_EQ(pock_intat(P(symget(look(u"zzok"))), 0, -1), 1) << "the edited text was fixed before";
    EXPECT_EQ(E()->modified, 0);
    EXPECT_EQ(E()->curline, 1) << "the editor stays where it was";
    EXPECT_EQ(E()->curcol, 6);
    EXPECT_EQ(cmdcalls.beeps, 0);
}

TEST_F(EditorRows, PropertiesAreNotShownWhenTheTextDoesNotFix) {
    openfoo();
    cursor(0, 0);
    for (int i = 0; i < 7; i++) cmd(CMD_DI);
    editcmdhooks.properties = [](W*) { rowcalls.calls.push_back("properties"); };
    cmd(CMD_PR);
    EXPECT_EQ(std::count(rowcalls.calls.begin(), rowcalls.calls.end(), "properties"), 0);
    EXPECT_FALSE(editcalls.messages.empty()) << "the fix said why it failed";
    EXPECT_EQ(cmdcalls.beeps, 0);
    EXPECT_EQ(E()->modified, 1) << "still changed";
}

struct FileCase {
    const char* what;
    int32_t code;
    std::vector<std::string> calls;
};
const FileCase filecases[] = {
    {"open then the caption", CMD_OF, {"open", "title"}},
    {"save to its file then the caption", CMD_FS, {"save 0", "title"}},
    {"save as then the caption", CMD_FA, {"save 1", "title"}},
};
class EditorRowsFile : public EditorRows, public testing::WithParamInterface<FileCase> {};

TEST_P(EditorRowsFile, RunsTheFileDialogThenRebuildsTheCaption) {
    settexts({U"a", U"b"});
    cursor(1, 0);
    editcmdhooks.openfile = [](W*) { rowcalls.calls.push_back("open"); };
    editcmdhooks.savefile = [](W*, int32_t saveas) { rowcalls.calls.push_back("save " + std::to_string(saveas)); };
    E()->edittype = EDT_CHARARRAY;   // a type whose caption the steps after a command leave alone
    EXPECT_EQ(cmd(GetParam().code), 0);
    EXPECT_EQ(rowcalls.calls, GetParam().calls);
    EXPECT_EQ(cmdcalls.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorRowsFile, testing::ValuesIn(filecases),
                         [](const testing::TestParamInfo<FileCase>& i) { return casename(i.param.what, i.index); });

struct TreeCase {
    const char* what;
    bool before;
    int32_t shown;
};
const TreeCase treecases[] = {
    {"shown stores the column on", false, 1},
    {"hidden stores the column off", true, 0},
    {"shown again keeps it on", true, 1},
};
class EditorRowsTree : public EditorRows, public testing::WithParamInterface<TreeCase> {};

TEST_P(EditorRowsTree, TheToggleIsRememberedForTheEditType) {
    const TreeCase& c = GetParam();
    openfoo();
    cursor(1, 0);
    uint32_t& bits = edittypes[edittype_row(EDT_FUNCTION)].columns;
    bits = c.before ? bits | 1u << GC_TREE : bits & ~(1u << GC_TREE);
    rowcalls.treeshown = c.shown;
    editcmdhooks.treetoggle = [](W*) {
        rowcalls.calls.push_back("toggle");
        return rowcalls.treeshown;
    };
    EXPECT_EQ(cmd(CMD_TT), 0);
    EXPECT_EQ(rowcalls.calls, std::vector<std::string>{"toggle"});
    EXPECT_EQ(treecolumn(), c.shown == 1);
    EXPECT_EQ(rowcalls.treerefreshes, 0) << "the tree view is not refreshed after its own toggle";
    EXPECT_EQ(cmdcalls.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorRowsTree, testing::ValuesIn(treecases),
                         [](const testing::TestParamInfo<TreeCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorRows, TreeFocusGoesToTheTreeWithoutRefreshingIt) {
    openfoo();
    cursor(1, 0);
    editcmdhooks.treefocus = [](W*) { rowcalls.calls.push_back("focus"); };
    EXPECT_EQ(cmd(CMD_FT), 0);
    EXPECT_EQ(rowcalls.calls, std::vector<std::string>{"focus"});
    EXPECT_EQ(rowcalls.treerefreshes, 0);
}

}  // namespace
