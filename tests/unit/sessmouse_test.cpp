// The mouse side of text selection: the extent of a name, a press that
// drags or starts a selection, the auto-scroll step, what a drop does and
// the end of a capture, and copying, on windows that a recording table
// stands in for.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"
#include "session/sesstext.h"
#include "sessfixture.h"

namespace {

// ---- nameextent -------------------------------------------------------------------------

struct NameCase {
    const char* what;
    std::u32string text;
    int flags;
    uint64_t extent;
};

const NameCase namecases[] = {
    {"a system name before a plus", U"⎕IO+1", 0, 3},
    {"a name qualified from the root", U"#.a.b", 0, 5},
    {"the root alone", U"#", 0, 0},
    {"the parent before a name", U"##.x←1", 0, 4},
    {"a name followed by a period and a blank", U"abc. ", 0, 0},
    {"a name followed by a period and a digit", U"abc.1", 0, 0},
    {"a simple name", U"abc def", 0, 3},
    {"a name filling the text", U"abc", 0, 3},
    {"a qualified name with digits", U"ns1.fn2[3]", 0, 7},
    {"the session object's member", U"⎕SE.cbtop", 0, 9},
    {"the session object in small letters", U"⎕se.x", 0, 5},
    {"a quad with no name after it", U"⎕", 0, 1},
    {"a control word with the colon flag", U":If x", NE_COLON, 3},
    {"a control word with only the paren flag", U":If x", NE_PAREN, 0},
    {"a command with the paren flag", U")load ws", NE_PAREN, 5},
    {"a user command with the bracket flag", U"]box on", NE_BRACKET, 4},
    {"a flagged prefix before no letter", U":1", NE_COLON, 0},
    {"a flagged prefix alone", U":", NE_COLON, 0},
    {"no name at all", U"+/⍵", 0, 0},
    {"a period first", U".a", 0, 0},
};

class NameExtent : public testing::TestWithParam<NameCase> {};

TEST_P(NameExtent, CountsTheNameTokenAtTheStart) {
    const NameCase& c = GetParam();
    EXPECT_EQ(nameextent(c.text.data(), c.text.size(), c.flags), c.extent);
}

INSTANTIATE_TEST_SUITE_P(Cases, NameExtent, testing::ValuesIn(namecases),
    [](const testing::TestParamInfo<NameCase>& i) { return casename(i.param.what, i.index); });

TEST(NameExtentCount, OnlyTheCharactersGivenAreRead) {
    const std::u32string t = U"abc.def";
    EXPECT_EQ(nameextent(t.data(), 0, 0), 0u);
    EXPECT_EQ(nameextent(t.data(), 2, 0), 2u);
    EXPECT_EQ(nameextent(t.data(), 4, 0), 0u) << "the period ends the count: no name after it";
    EXPECT_EQ(nameextent(t.data(), 5, 0), 5u);
}

// ---- windows through recording tables ---------------------------------------------------

struct MouseWindow {
    SelectionRecord* rec = nullptr;
    int32_t kind = SWK_SESSION;
    int32_t readonly = 0;
    int32_t lines = 10;
    int32_t hastext = 1;   // what fetching the selected text answers
    std::string name;
};

MouseWindow* mw(SelWindow w) { return static_cast<MouseWindow*>(w); }

// What the windows were asked to do, in order.
std::vector<std::string> asked;

void note(const std::string& s) { asked.push_back(s); }
// Whether the recorded clipboard takes the lines put on it.
bool cliptakes = true;

class SelMouse : public testing::Test {
protected:
    MouseWindow s, t;
    SelWindowServices savedsel{};
    SelMouseServices savedmouse{};
    void SetUp() override {
        savedsel = selsvc;
        savedmouse = selmousesvc;
        asked.clear();
        s.name = "s";
        t.name = "t";
        selsvc = {};
        selsvc.get = [](SelWindow w) { return mw(w)->rec; };
        selsvc.set = [](SelWindow w, SelectionRecord* r) { mw(w)->rec = r; };
        selsvc.cellsize = [](SelWindow, int32_t* cw, int32_t* ch) { *cw = 8, *ch = 16; };
        selsvc.cell2pos = [](SelWindow w, int32_t c, int32_t r, int32_t* tc, int32_t* tr) {
            *tc = c;
            *tr = std::min(r, mw(w)->lines - 1);
        };
        selsvc.linecount = [](SelWindow w) { return mw(w)->lines; };
        selsvc.invalidaterows = [](SelWindow w, int32_t a, int32_t b) {
            note(mw(w)->name + " rows " + std::to_string(a) + "-" + std::to_string(b));
        };
        selsvc.update = [](SelWindow w) { note(mw(w)->name + " update"); };
        selmousesvc = {};
        selmousesvc.kind = [](SelWindow w) { return mw(w)->kind; };
        selmousesvc.readonly = [](SelWindow w) { return mw(w)->readonly; };
        selmousesvc.selectedtext = [](SelWindow w) {
            note(mw(w)->name + " text");
            return mw(w)->hastext;
        };
        cliptakes = true;
        selmousesvc.cliplines = [](bool rich) {
            note(rich ? "clip rich" : "clip");
            return cliptakes;
        };
        selmousesvc.releasetext = [] { note("release"); };
        selmousesvc.docommand = [](SelWindow w, int32_t cmd) {
            note(mw(w)->name + (cmd == CMD_DD ? " DD" : cmd == CMD_MV ? " MV" : cmd == CMD_DH ? " DH" : " ?"));
        };
        selmousesvc.movecursor = [](SelWindow w, int32_t row, int32_t col) {
            note(mw(w)->name + " cursor " + std::to_string(col) + "," + std::to_string(row));
        };
        selmousesvc.setfocus = [](SelWindow w) { note(mw(w)->name + " focus"); };
        selmousesvc.findreplace = [] { note("findreplace"); };
        selmousesvc.beep = [] { note("beep"); };
        selmousesvc.waitcursor = [](bool wait) { note(wait ? "wait" : "arrow"); };
        selmousesvc.caretrecreate = [](SelWindow w) { note(mw(w)->name + " caret"); };
        selmousesvc.showcaret = [](SelWindow w) { note(mw(w)->name + " show"); };
        selattach(&s);
        selattach(&t);
    }
    void TearDown() override {
        seldetach(&s);
        seldetach(&t);
        selsvc = savedsel;
        selmousesvc = savedmouse;
    }
    static void endcapture(SelWindow w) { note(mw(w)->name + " end"); }
    // The pixel point inside text position (col, row).
    static int32_t px(int32_t col) { return col * 8 + 3; }
    static int32_t py(int32_t row) { return row * 16 + 5; }
    // Select from (sc, sr) to (ec, er) in w, a block or a stream.
    static void select(MouseWindow* w, int32_t sc, int32_t sr, int32_t ec, int32_t er, int32_t block) {
        selset(w, sr, sc, er, ec, block, false);
        asked.clear();
    }
};

struct PressCase {
    const char* what;
    int32_t block;      // the selection before: a block, or a stream
    uint32_t msg;
    int32_t col, row;   // where the press is
    bool drag;
};

const PressCase presscases[] = {
    {"a left press inside a stream", 0, SEL_LBUTTONDOWN, 4, 2, true},
    {"a left press on a stream's start", 0, SEL_LBUTTONDOWN, 2, 1, true},
    {"a left press on a stream's end column", 0, SEL_LBUTTONDOWN, 5, 3, false},
    {"a left press before a stream's start", 0, SEL_LBUTTONDOWN, 1, 1, false},
    {"a right press inside a stream", 0, 516, 4, 2, false},
    {"a left press on a block's last column", 1, SEL_LBUTTONDOWN, 5, 3, true},
    {"a left press on a block's first corner", 1, SEL_LBUTTONDOWN, 2, 1, true},
    {"a left press beside a block", 1, SEL_LBUTTONDOWN, 6, 2, false},
    {"a right press inside a block", 1, 516, 3, 2, false},
    {"a middle press inside a block", 1, 519, 3, 2, false},
};

class SelPress : public SelMouse, public testing::WithParamInterface<PressCase> {};

// (2, 1) to (5, 3) selected, then a press.
TEST_P(SelPress, OnlyALeftPressInsideTheSelectionDrags) {
    const PressCase& c = GetParam();
    select(&s, 2, 1, 5, 3, c.block);
    EXPECT_EQ(selpress(&s, c.msg, px(c.col), py(c.row), 0), c.drag);
    EXPECT_EQ(s.rec->drag, c.drag ? 1 : 0);
    EXPECT_EQ(s.rec->anchorcol, c.col);
    EXPECT_EQ(s.rec->anchorrow, c.row);
    if (c.drag) {
        // the selection stays as it was
        EXPECT_EQ(s.rec->startcol, 2);
        EXPECT_EQ(s.rec->endrow, 3);
        EXPECT_TRUE(asked.empty());
    } else {
        // cleared, repainted at once, and an empty selection at the press
        EXPECT_EQ(asked, (std::vector<std::string>{"s rows 1-3", "s update"}));
        EXPECT_TRUE(selget(&s) == nullptr);
        EXPECT_EQ(s.rec->startcol, c.col);
        EXPECT_EQ(s.rec->endrow, c.row);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SelPress, testing::ValuesIn(presscases),
    [](const testing::TestParamInfo<PressCase>& i) { return casename(i.param.what, i.index); });

TEST_F(SelMouse, APressOutsideStartsTheKindOfSelectionAskedFor) {
    EXPECT_FALSE(selpress(&s, SEL_LBUTTONDOWN, px(7), py(4), 1));
    EXPECT_TRUE(asked.empty()) << "nothing selected: nothing to repaint";
    EXPECT_EQ(s.rec->block, 1);
    EXPECT_EQ(s.rec->lastcol, 7);
    EXPECT_EQ(s.rec->lastrow, 4);
    // dragging out from there selects a block from the press
    selextend(&s, px(3), py(6), false);
    EXPECT_EQ(s.rec->startcol, 3);
    EXPECT_EQ(s.rec->startrow, 4);
    EXPECT_EQ(s.rec->endcol, 7);
    EXPECT_EQ(s.rec->endrow, 6);
    // a press below the text is on its last line; negative pixels are 0
    EXPECT_FALSE(selpress(&s, SEL_LBUTTONDOWN, -20, py(40), 0));
    EXPECT_EQ(s.rec->startcol, 0);
    EXPECT_EQ(s.rec->startrow, 9);
    EXPECT_EQ(s.rec->block, 0);
}

TEST(SelScrollStep, ThePointerBeyondAnEdgeScrollsOneStepThatWay) {
    struct Case {
        int32_t x, y;
        SelScroll step;
    };
    const Case cases[] = {
        {-1, 50, SELSCROLL_LEFT},  {201, 50, SELSCROLL_RIGHT}, {50, -1, SELSCROLL_UP},   {50, 101, SELSCROLL_DOWN},
        {-5, -5, SELSCROLL_LEFT},  {205, 105, SELSCROLL_RIGHT}, {0, 0, SELSCROLL_NONE},  {200, 100, SELSCROLL_NONE},
        {100, 50, SELSCROLL_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(selscrollstep(c.x, c.y, 200, 100), c.step) << c.x << "," << c.y;
}

TEST_F(SelMouse, AScrollStepMovesThePointOneCellAndExtends) {
    selpress(&s, SEL_LBUTTONDOWN, px(2), py(2), 0);
    asked.clear();
    int32_t x = px(4), y = py(2);
    selscrolled(&s, SELSCROLL_DOWN, &x, &y);
    EXPECT_EQ(y, py(3));
    EXPECT_EQ(s.rec->endrow, 3);
    EXPECT_EQ(s.rec->endcol, 4);
    EXPECT_EQ(asked, (std::vector<std::string>{"s rows 2-3", "s update", "s update"}));
    asked.clear();
    selscrolled(&s, SELSCROLL_RIGHT, &x, &y);
    EXPECT_EQ(x, px(5));
    EXPECT_EQ(s.rec->endcol, 5);
    EXPECT_EQ(asked, (std::vector<std::string>{"s update"})) << "sideways: no rows repainted";
    selscrolled(&s, SELSCROLL_NONE, &x, &y);
    EXPECT_EQ(x, px(5));
}

struct DropCase {
    const char* what;
    bool other;       // onto the other window, else onto the source
    int32_t kind;     // the target's kind
    int32_t readonly;
    bool copier;
    int32_t col, row;
    bool control, alwayscopy;
    SelDrop plan;
};

// The source's selection is (2, 1) to (5, 3).
const DropCase dropcases[] = {
    {"same window, no Control", false, SWK_SESSION, 0, false, 7, 5, false, false, SD_MOVEHERE},
    {"same window, Control held", false, SWK_SESSION, 0, false, 7, 5, true, false, SD_COPYHERE},
    {"same window, inside the selection", false, SWK_SESSION, 0, false, 3, 2, true, false, SD_INSIDE},
    {"same window, on the stream's end", false, SWK_SESSION, 0, false, 5, 3, false, false, SD_MOVEHERE},
    {"same window that always copies", false, SWK_EDITOR, 0, false, 0, 0, false, true, SD_COPYHERE},
    {"another editor", true, SWK_EDITOR, 0, false, 0, 0, false, false, SD_MOVETO},
    {"another editor, Control held", true, SWK_EDITOR, 0, false, 0, 0, true, false, SD_COPYTO},
    {"from the window that always copies", true, SWK_SESSION, 0, false, 0, 0, false, true, SD_COPYTO},
    {"a read-only editor", true, SWK_EDITOR, 1, false, 0, 0, false, false, SD_REFUSED},
    {"a tracer", true, SWK_TRACER, 0, false, 0, 0, true, false, SD_REFUSED},
    {"no development window", true, SWK_NONE, 0, false, 0, 0, false, false, SD_REFUSED},
    {"an object whose Select copies", true, SWK_NONE, 0, true, 0, 0, false, false, SD_CLIPBOARD},
};

class SelDropPlan : public SelMouse, public testing::WithParamInterface<DropCase> {};

TEST_P(SelDropPlan, TheTargetAndTheKeysDecide) {
    const DropCase& c = GetParam();
    select(&s, 2, 1, 5, 3, 0);
    MouseWindow* target = c.other ? &t : &s;
    target->kind = c.kind;
    target->readonly = c.readonly;
    selmousesvc.alwayscopy = c.alwayscopy ? &s : nullptr;
    EXPECT_EQ(seldropplan(&s, target, c.copier, c.col, c.row, c.control), c.plan);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelDropPlan, testing::ValuesIn(dropcases),
    [](const testing::TestParamInfo<DropCase>& i) { return casename(i.param.what, i.index); });

TEST_F(SelMouse, NoTargetRefusesTheDrop) {
    EXPECT_EQ(seldropplan(&s, nullptr, false, 0, 0, true), SD_REFUSED);
}

struct ReleaseCase {
    const char* what;
    bool drag;
    uint32_t msg;
    int under;          // 0 the source, 1 the other window, 2 neither
    bool control, copier;
    bool performed;
    std::vector<std::string> asked;
    int32_t otherkind = SWK_EDITOR;   // the kind of the other window
};

// A selection (2, 1) to (5, 3) in s, a session; released at (7, 5) of the
// window under the pointer; the caret was at (1, 8) when the drag began.  The
// session runs a drop's command later, as a key: the dragged lines wait for
// it, where an editor's command has taken them when it returns.
const ReleaseCase releasecases[] = {
    {"a drag dropped in its own window moves", true, SEL_LBUTTONUP, 0, false, false, true,
     {"s text", "s cursor 7,5", "s MV", "s end"}},
    {"a drag dropped with Control copies", true, SEL_LBUTTONUP, 0, true, false, true,
     {"s text", "s cursor 7,5", "s DD", "s end"}},
    {"a drag into another window replaces its selection", true, SEL_LBUTTONUP, 1, false, false, true,
     {"s text", "t DH", "t focus", "findreplace", "t cursor 7,5", "t DD", "release", "s end"}},
    {"a copy into the other window, the session, keeps the lines for its key", true, SEL_LBUTTONUP, 1, true, false, true,
     {"s text", "t focus", "findreplace", "t cursor 7,5", "t DD", "s end"}, SWK_SESSION},
    {"a drag onto an object that copies", true, SEL_LBUTTONUP, 1, false, true, true,
     {"s text", "clip", "release", "s end"}},
    {"a drag onto nothing beeps and goes back to the caret", true, SEL_LBUTTONUP, 2, false, false, false,
     {"beep", "s end", "s caret", "s cursor 1,8", "s rows 1-3", "s update", "s show"}},
    {"a drag ended by Escape over its window", true, 0, 0, false, false, false,
     {"s end", "s caret", "s cursor 7,5", "s rows 1-3", "s update", "s show"}},
    {"a selection released over its window", false, SEL_LBUTTONUP, 0, false, false, false,
     {"s rows 3-5", "s update", "s end", "s cursor 7,5"}},
    {"a selection released elsewhere", false, SEL_LBUTTONUP, 2, false, false, false, {"s end"}},
    {"a selection ended by Escape", false, 0, 0, false, false, false, {"s end", "s cursor 7,5"}},
};

class SelReleaseEnd : public SelMouse, public testing::WithParamInterface<ReleaseCase> {};

TEST_P(SelReleaseEnd, DropsOrPlacesTheCursor) {
    const ReleaseCase& c = GetParam();
    t.kind = c.otherkind;
    select(&s, 2, 1, 5, 3, 0);
    s.rec->anchorcol = 2;
    s.rec->anchorrow = 1;
    s.rec->lastrow = 3;
    SelRelease e{};
    e.w = &s;
    e.drag = c.drag;
    e.msg = c.msg;
    MouseWindow* under = c.under == 0 ? &s : c.under == 1 ? &t : nullptr;
    e.under = under;
    e.target = under;
    e.copier = c.copier;
    e.control = c.control;
    e.x = e.tx = px(7);
    e.y = e.ty = py(5);
    e.caretx = px(1);
    e.carety = py(8);
    e.caretsaved = true;
    e.endcapture = endcapture;
    EXPECT_EQ(selrelease(&e), c.performed);
    EXPECT_EQ(asked, c.asked);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelReleaseEnd, testing::ValuesIn(releasecases),
    [](const testing::TestParamInfo<ReleaseCase>& i) { return casename(i.param.what, i.index); });

TEST_F(SelMouse, ADragReleasedInsideItsSelectionClearsItAtTheRelease) {
    select(&s, 2, 1, 5, 3, 0);
    ASSERT_TRUE(selpress(&s, SEL_LBUTTONDOWN, px(3), py(2), 0));
    SelRelease e{};
    e.w = e.under = e.target = &s;
    e.drag = true;
    e.msg = SEL_LBUTTONUP;
    e.x = e.tx = px(4);
    e.y = e.ty = py(1);
    e.endcapture = endcapture;
    EXPECT_FALSE(selrelease(&e)) << "not performed";
    EXPECT_EQ(asked, (std::vector<std::string>{"s end", "s caret", "s cursor 4,1", "s rows 1-3", "s update", "s show"}));
    EXPECT_EQ(selget(&s), nullptr);
}

TEST_F(SelMouse, CopyPutsTheTextOnTheClipboardUnderTheWaitCursor) {
    struct Case {
        int32_t kind, hastext;
        std::vector<std::string> asked;
        bool taken = true;   // the clipboard took the lines
    };
    const Case cases[] = {
        {SWK_SESSION, 1, {"wait", "s text", "clip", "release", "arrow"}},
        {SWK_EDITOR, 3, {"wait", "s text", "clip rich", "release", "arrow"}},
        {SWK_TRACER, 0, {"wait", "s text", "arrow"}},
        // another program holds the clipboard: no copy, so a cut must keep its text
        {SWK_EDITOR, 3, {"wait", "s text", "clip rich", "release", "arrow"}, false},
    };
    for (const Case& c : cases) {
        asked.clear();
        s.kind = c.kind;
        s.hastext = c.hastext;
        cliptakes = c.taken;
        EXPECT_EQ(selcopy(&s), c.taken ? c.hastext : 0);
        EXPECT_EQ(asked, c.asked) << "kind " << c.kind;
        EXPECT_EQ(selcopybusy, 0);
    }
    // a copy inside another keeps the wait cursor when it ends
    selcopybusy = 1;
    asked.clear();
    selcopy(&s);
    EXPECT_EQ(asked.back(), "wait");
    EXPECT_EQ(selcopybusy, 1);
    selcopybusy = 0;
}

// The session's selected lines as the line store's reader hands them out:
// each text good only until the next is asked for.
std::vector<std::u32string> sellines;
std::u32string lastline;
bool readline(int64_t i, const char32_t** text, int64_t* n) {
    if (i < 0 || i >= int64_t(sellines.size())) return false;
    lastline = sellines[size_t(i)];
    *text = lastline.data();
    *n = int64_t(lastline.size());
    return true;
}

TEST_F(SelMouse, TheSlotHoldsTheSessionsSelectedLinesForTheDrop) {
    SessionServices saved = sesssvc;
    sesssvc.selline = readline;
    sellines = {U"bc", U"", U"defgh"};
    select(&s, 1, 0, 5, 2, 1);
    EXPECT_EQ(selslot_session(&s), 3);
    sellines = {U"changed"};
    SessPasteLines d{};
    ASSERT_TRUE(selslot_lines(&d));
    ASSERT_EQ(d.count, 3);
    EXPECT_EQ(d.block, 1);
    const char32_t* want[] = {U"bc", U"", U"defgh"};
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(std::u32string(d.text[i], size_t(d.length[i])), want[i]) << "line " << i << " kept as it was";
    // a fetch without a selection empties the slot, as a release does
    sellines.clear();
    EXPECT_EQ(selslot_session(&s), 0);
    EXPECT_FALSE(selslot_lines(&d));
    sellines = {U"x"};
    EXPECT_EQ(selslot_session(&s), 1);
    selslot_release();
    EXPECT_FALSE(selslot_lines(&d));
    sesssvc = saved;
}

// Until the development windows come, the session's own text window is the
// one window that is the session and whose selected lines a drag fetches.
class SelStandIn : public SessFixture {};

TEST_F(SelStandIn, TheSessionsWindowIsTheSession) {
    int session, other;
    SessionServices saved = sesssvc;
    sesssvc.selline = readline;
    sellines = {U"ab", U"c"};
    EXPECT_EQ(selkind_standin(&session), SWK_NONE) << "no window given to the session yet";
    EXPECT_EQ(seltext_standin(&session), 0);
    sesstext()->window = reinterpret_cast<W>(&session);
    EXPECT_EQ(selkind_standin(&session), SWK_SESSION);
    EXPECT_EQ(selkind_standin(&other), SWK_NONE);
    EXPECT_EQ(selkind_standin(nullptr), SWK_NONE);
    EXPECT_EQ(seltext_standin(&other), 0);
    EXPECT_EQ(seltext_standin(&session), 2);
    SessPasteLines d{};
    ASSERT_TRUE(selslot_lines(&d));
    EXPECT_EQ(std::u32string(d.text[1], size_t(d.length[1])), U"c");
    selslot_release();
    sesstext()->window = 0;
    sesssvc = saved;
}

}  // namespace
