// The session's keyboard commands on a real line store: deleting lines and
// selections from the log and by editing, pasting and moving, cursor and
// view moves, selecting with the keys, searching and replacing, the line
// editor's keys and Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "session/selrec.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"
#include "session/sessstart.h"
#include "session/sesstext.h"
#include "session/sessview.h"
#include "state/stack.h"
#include "sessfixture.h"

namespace {

using Lines = std::vector<std::string>;

std::string ascii(const char32_t* s, int64_t n) {
    std::string r;
    for (int64_t i = 0; i < n; i++) r += s[i] < 128 ? char(s[i]) : '?';
    return r;
}
std::u32string widen(const std::string& s) { return {s.begin(), s.end()}; }

// The session window of the tests: its key-26 record, and what the keys asked.
struct TestWindow {
    SelectionRecord* rec;
} win;
int beeps, confirms, copies;
bool confirmanswer, copyanswer;
std::vector<std::u32string> clip;   // the lines on the clipboard
int32_t clipblock;
std::vector<const char32_t*> cliptext;
std::vector<int64_t> cliplen;
std::u32string searchfor, replacewith;
bool hasreplace;
int findoptions;
std::vector<std::u32string> messages;
int traces;
void* boxowner;
std::u16string boxtext, boxcaption;
uint32_t boxstyle;
bool filebusy;
std::string edname;
int64_t edcol;

bool clipboard(int, SessPasteLines* out) {
    if (clip.empty()) return false;
    cliptext.clear(), cliplen.clear();
    for (const auto& l : clip) cliptext.push_back(l.data()), cliplen.push_back(int64_t(l.size()));
    *out = {cliptext.data(), cliplen.data(), int64_t(clip.size()), clipblock};
    return true;
}

class SessKeys : public SessFixture {
protected:
    SelWindowServices savedsel{};
    SessionServices savedsess{};
    BoxServices savedbox{};
    void SetUp() override {
        SessFixture::SetUp();
        setenv("CONFIRM_SESSION_DELETE", "0", 1);
        ASSERT_TRUE(smobtain(SM_INPUTSPACE, 1 << 20));   // room for edits of long lines
        ASSERT_NE(sesstext(), nullptr);
        sesstext()->window = reinterpret_cast<W>(&win);
        savedsel = selsvc;
        selsvc = {};
        selsvc.get = [](SelWindow w) { return static_cast<TestWindow*>(w)->rec; };
        selsvc.set = [](SelWindow w, SelectionRecord* r) { static_cast<TestWindow*>(w)->rec = r; };
        selsvc.remove = [](SelWindow w) { static_cast<TestWindow*>(w)->rec = nullptr; };
        selsvc.cellsize = [](SelWindow, int32_t* cw, int32_t* ch) { *cw = 8, *ch = 16; };
        selsvc.cell2pos = [](SelWindow, int32_t c, int32_t r, int32_t* tc, int32_t* tr) { sesscell2pos(c, r, tc, tr); };
        selsvc.pos2cell = [](SelWindow, int32_t tc, int32_t tr, int32_t* c, int32_t* r) { sesspos2cell(tc, tr, c, r); };
        selsvc.linecount = [](SelWindow) { return int32_t(sesscount()); };
        selattach(&win);
        savedbox = boxsvc;
        boxsvc.show = [](void* owner, const char16_t* text, const char16_t* caption, uint32_t style) {
            confirms++;
            boxowner = owner, boxtext = text, boxcaption = caption, boxstyle = style;
            return confirmanswer ? SESS_YES : SESS_NO;
        };
        savedsess = sesssvc;
        sesssvc.selrow = sessselrow;
        sesssvc.selline = sessselline;
        sesssvc.selclear = sessselclear;
        sesssvc.selrowdeleted = sessselrowdeleted;
        beeps = confirms = copies = 0;
        confirmanswer = copyanswer = false;
        clip.clear();
        clipblock = 0;
        searchfor.clear(), replacewith.clear();
        hasreplace = false;
        findoptions = 0;
        messages.clear();
        traces = 0;
        filebusy = false;
        edname.clear();
        edcol = -1;
        sessinsert = true;
        sesskeysvc = {};
        sesskeysvc.beep = [] { beeps++; };
        sesskeysvc.clipdata = clipboard;
        sesskeysvc.copy = [] { return copies++, copyanswer; };
        sesskeysvc.searchtext = [](int64_t* n) -> const char32_t* {
            *n = int64_t(searchfor.size());
            return searchfor.data();
        };
        sesskeysvc.replacetext = [](int64_t* n) -> const char32_t* {
            *n = int64_t(replacewith.size());
            return hasreplace ? replacewith.data() : nullptr;
        };
        sesskeysvc.message = [](const char32_t* t) { messages.push_back(t); };
        sesskeysvc.searchoptions = [] { return findoptions; };
        sesskeysvc.opentrace = [] { traces++; };
        sesskeysvc.filebusy = [] { return filebusy; };
        sesskeysvc.editname = [](const char32_t* t, int64_t n, int64_t col) {
            edname = ascii(t, n);
            edcol = col;
        };
    }
    void TearDown() override {
        seldetach(&win);
        selsvc = savedsel;
        sesssvc = savedsess;
        boxsvc = savedbox;
        sesskeysvc = {};
        SessFixture::TearDown();
    }

    // Write lines to the log, each ended by CR: the empty input line stays
    // at the bottom.  The window is wide enough that no line wraps.
    static void log(const Lines& lines) {
        sesscols = 4 * SESS_LINEMAX;
        for (const auto& l : lines) {
            for (char c : l) sessputc(char32_t(uint8_t(c)), 0);
            sessputc(U'\r', 0);
        }
    }
    // The log from the oldest line to the newest, as shown (edited copies for edited lines).
    static Lines shownlog() {
        Lines r;
        for (int64_t i = sesscount() - 1; i >= 0; i--) r.push_back(shownline(i));
        return r;
    }
    static Lines loggedlog() {
        Lines r;
        for (int64_t i = sesscount() - 1; i >= 0; i--) r.push_back(logged(i));
        return r;
    }
    static std::string logged(int64_t index) {
        int64_t n = 0;
        const char32_t* s = sesslinechars(sessline(index), &n);
        return ascii(s, n);
    }
    static std::string shownline(int64_t index) {
        int64_t n;
        const char32_t* s = sessshowntext(index, &n);
        return ascii(s, n);
    }
    // Whether the lines follow each other somewhere in all.
    static bool holds(const Lines& all, const Lines& run) {
        return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
    }
    static uint8_t flags(int64_t index) { return sessline(index)->flags; }
    // Rows count from the oldest line.
    static int64_t row(int64_t index) { return sesscount() - 1 - index; }
    static int64_t index(int64_t row) { return sesscount() - 1 - row; }
    static void cursor(int64_t index, int64_t col) {
        if (sesseditactive) sessendedit();
        sesstext()->current = index;
        sesstext()->column = col;
    }
    // Select from (col, row) to (col, row), rows from the top of the log.
    static void select(int32_t sc, int32_t sr, int32_t ec, int32_t er, int32_t block = 0) {
        selset(&win, sr, sc, er, ec, block, false);
    }
    static int key(int32_t code, SessInput* in = nullptr) {
        static SessInput spare;
        return sesskey(code, in ? in : &spare);
    }
    static void type(const std::string& s) {
        for (char c : s) key(int32_t(uint8_t(c)));
    }
    // Two logged lines of dots, then a block of three lines pasted in
    // overtype mode at column 3 of line index: the lines shown.
    static Lines pasteblockat(int64_t index) {
        log({"..........", ".........."});
        cursor(index, 3);
        clip = {U"AB", U"CD", U"EF"};
        clipblock = 1;
        sessinsert = false;
        key(KEY_PT);
        return shownlog();
    }
    static std::string input(const SessInput& in) { return ascii(in.text, in.length); }
    // Every line Enter hands over, in order.
    static Lines enter() {
        Lines r;
        SessInput in{};
        if (key(KEY_ER, &in)) {
            r.push_back(input(in));
            while (sesstakeline(&in)) r.push_back(input(in));
        }
        return r;
    }
};

// ---- DK ---------------------------------------------------------------------------------

TEST_F(SessKeys, DeleteKeyLeavesTheInputTheOnlyAndAnEditedLine) {
    // The only line.
    int64_t before = sesscount();
    cursor(0, 0);
    key(KEY_DK);
    EXPECT_EQ(sesscount(), before);

    log({"one", "two", "three"});
    Lines all = loggedlog();
    // The input line.
    cursor(0, 6);
    key(KEY_DK);
    EXPECT_EQ(loggedlog(), all);
    // An edited line.
    cursor(2, 3);
    type("X");
    key(KEY_UC);   // ends the edit, which stays
    ASSERT_TRUE(flags(2) & SLF_EDITED);
    cursor(2, 0);
    key(KEY_DK);
    EXPECT_EQ(loggedlog(), all);
}

TEST_F(SessKeys, DeleteKeyRemovesTheCursorLine) {
    log({"one", "two", "three"});
    int64_t n = sesscount();
    cursor(2, 1);   // "two"
    key(KEY_DK);
    EXPECT_EQ(sesscount(), n - 1);
    Lines all = loggedlog();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(Lines(all.end() - 3, all.end()), (Lines{"one", "three", ""}));
    EXPECT_EQ(sesstext()->current, 1);
    EXPECT_GE(sesstext()->modlevel, 1);
}

TEST_F(SessKeys, DeleteKeyPassesTheFirstLineMarkToTheNewerLine) {
    log({"one", "two"});
    sessline(2)->flags |= SLF_FIRST;   // "one"
    cursor(2, 0);
    key(KEY_DK);
    EXPECT_EQ(logged(1), "two");
    EXPECT_TRUE(flags(1) & SLF_FIRST);
}

struct ConfirmCase {
    const char* name;
    const char* setting;
    bool answer;
    int asked;
    bool deleted;
};

class SessKeysConfirm : public SessKeys, public testing::WithParamInterface<ConfirmCase> {};

TEST_P(SessKeysConfirm, AsksOnlyWhenTheSettingIsOne) {
    const ConfirmCase& c = GetParam();
    setenv("CONFIRM_SESSION_DELETE", c.setting, 1);
    confirmanswer = c.answer;
    log({"one", "two"});
    int64_t n = sesscount();
    cursor(1, 0);
    key(KEY_DK);
    EXPECT_EQ(confirms, c.asked);
    EXPECT_EQ(sesscount(), c.deleted ? n - 1 : n);
    if (c.asked) {
        EXPECT_EQ(boxtext, u"This will permanently modify the session log\nAre you sure you want to do this?");
        EXPECT_NE(boxcaption.find(u"Modify Session Log"), std::u16string::npos);
        EXPECT_EQ(boxstyle, 0x4u | 0x30u | 0x100u);   // Yes/No, warning, No the default
        EXPECT_EQ(boxowner, static_cast<void*>(&win));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SessKeysConfirm,
                         testing::Values(ConfirmCase{"OneAskedYes", "1", true, 1, true},
                                         ConfirmCase{"OneAskedNo", "1", false, 1, false},
                                         ConfirmCase{"ZeroNotAsked", "0", false, 0, true},
                                         ConfirmCase{"OtherTextNotAsked", "11", false, 0, true}),
                         [](const testing::TestParamInfo<ConfirmCase>& i) { return std::string(i.param.name); });

TEST_F(SessKeys, DeleteKeyCutsAStreamOverThreeLinesIntoSeparateLines) {
    log({"abcdefgh", "middle", "uvwxyz"});
    int64_t n = sesscount();
    select(3, int32_t(row(3)), 2, int32_t(row(1)));
    key(KEY_DK);
    EXPECT_EQ(sesscount(), n - 1);
    Lines all = loggedlog();
    EXPECT_EQ(Lines(all.end() - 3, all.end()), (Lines{"abc", "wxyz", ""}));
    EXPECT_EQ(selget(&win), nullptr);
    EXPECT_EQ(sesstext()->current, 2);   // at the selection's start
    EXPECT_TRUE(sesseditof(2) == nullptr && sesseditof(1) == nullptr);   // no line edited
}

TEST_F(SessKeys, DeleteKeyFromColumnZeroTakesTheFirstLineToo) {
    log({"keep", "abcdefgh", "middle", "uvwxyz"});
    select(0, int32_t(row(3)), 2, int32_t(row(1)));
    key(KEY_DK);
    Lines all = loggedlog();
    EXPECT_EQ(Lines(all.end() - 3, all.end()), (Lines{"keep", "wxyz", ""}));
}

TEST_F(SessKeys, DeleteKeyCutsTheColumnsOfABlockAndOfOneRow) {
    log({"0123456789", "abcdefghij", "ABCDEFGHIJ"});
    select(2, int32_t(row(3)), 5, int32_t(row(2)), 1);
    key(KEY_DK);
    select(1, int32_t(row(1)), 4, int32_t(row(1)));
    key(KEY_DK);
    Lines all = loggedlog();
    EXPECT_EQ(Lines(all.end() - 4, all.end()), (Lines{"0156789", "abfghij", "AEFGHIJ", ""}));
}

TEST_F(SessKeys, DeleteKeyLeavesASelectionOverAnEditedLine) {
    log({"abcdefgh", "middle", "uvwxyz"});
    cursor(2, 0);
    type("X");
    key(KEY_DC);
    Lines all = loggedlog();
    select(3, int32_t(row(3)), 2, int32_t(row(1)));
    key(KEY_DK);
    EXPECT_EQ(loggedlog(), all);
    EXPECT_NE(selget(&win), nullptr);
}

// ---- DH ---------------------------------------------------------------------------------

TEST_F(SessKeys, DeleteHighlightedJoinsTheEndsAsOneEditedLineAndEnterRunsOnlyIt) {
    log({"abcdefgh", "middle", "uvwxyz"});
    Lines all = loggedlog();
    select(3, int32_t(row(3)), 2, int32_t(row(1)));
    key(KEY_DH);
    EXPECT_EQ(loggedlog(), all);   // the log itself is untouched
    Lines shown = shownlog();
    EXPECT_EQ(Lines(shown.end() - 4, shown.end()), (Lines{"abcwxyz", "", "", ""}));
    for (int64_t i : {3, 2, 1}) EXPECT_TRUE(flags(i) & SLF_EDITED) << i;
    EXPECT_EQ(selget(&win), nullptr);
    EXPECT_EQ(enter(), (Lines{"abcwxyz"}));
    // The lines show their logged texts again.
    for (int64_t i = 0; i < sesscount(); i++) EXPECT_EQ(sesseditof(i), nullptr) << i;
    EXPECT_TRUE(holds(shownlog(), {"abcdefgh", "middle", "uvwxyz"}));
}

TEST_F(SessKeys, DeleteHighlightedCarriesALongTailWhole) {
    std::string rest(600, 'r');
    rest += "END";
    log({"head-of-line", "between", "xx" + rest});
    select(4, int32_t(row(3)), 2, int32_t(row(1)));
    EXPECT_EQ(sessdelselection(), 4);
    EXPECT_EQ(shownline(3), "head" + rest);
    EXPECT_EQ(shownline(1), "");
    EXPECT_EQ(beeps, 0);
}

TEST_F(SessKeys, DeleteHighlightedRefusesAJoinPastTheLineLimit) {
    std::string head(1500, 'h'), rest(1000, 'r');
    log({head, "between", "xx" + rest});
    select(1500, int32_t(row(3)), 2, int32_t(row(1)));
    sessdelselection();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(shownline(3), head);
    EXPECT_EQ(shownline(1), rest);   // the rest stays where it was
}

TEST_F(SessKeys, DeleteHighlightedInOneLineAndInABlock) {
    log({"0123456789", "abcdefghij"});
    select(2, int32_t(row(2)), 6, int32_t(row(1)), 1);
    EXPECT_EQ(sessdelselection(), 2);
    EXPECT_EQ(shownline(2), "016789");
    EXPECT_EQ(shownline(1), "abghij");
    select(1, int32_t(row(1)), 3, int32_t(row(1)));
    sessdelselection();
    EXPECT_EQ(shownline(1), "ahij");
    EXPECT_EQ(sessdelselection(), -1);   // nothing selected any more
}

// ---- paste -----------------------------------------------------------------------------

TEST_F(SessKeys, PastingThreeLinesIntoTheInputLine) {
    log({"older"});
    cursor(0, 0);
    type("HEADTAIL");
    for (int i = 0; i < 4; i++) key(KEY_LC);
    clip = {U"p1", U"p2", U"p3"};
    int64_t pasted = 0;
    sesspaste(true, &pasted, SESS_ANYTEXT);
    EXPECT_EQ(pasted, 3);
    Lines shown = shownlog();
    EXPECT_EQ(Lines(shown.end() - 5, shown.end()), (Lines{"older", "HEADp1", "p2", "p3TAIL", ""}));
    EXPECT_TRUE(flags(2) & SLF_INSERTED);
    EXPECT_TRUE(flags(1) & SLF_INSERTED);
    EXPECT_EQ(sesstext()->current, 1);
    EXPECT_GE(sesstext()->modlevel, 2);
    EXPECT_EQ(enter(), (Lines{"HEADp1", "p2", "p3TAIL"}));
}

TEST_F(SessKeys, PastingCarriesALongTailWholeAndRefusesAnOverlongLine) {
    std::string tailtext(700, 't');
    log({"older", "H" + tailtext});
    cursor(1, 1);
    clip = {U"a", U"b"};
    sesspaste(true, nullptr, SESS_ANYTEXT);
    EXPECT_EQ(shownline(2), "Ha");
    EXPECT_EQ(shownline(1), "b" + tailtext);
    EXPECT_EQ(beeps, 0);

    // A last line that the tail would take past the limit: nothing pasted.
    Lines before = shownlog();
    cursor(1, 1);
    clip = {U"x", widen(std::string(2000, 'y'))};
    key(KEY_PT);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(shownlog(), before);
}

TEST_F(SessKeys, PastingABlockGoesDownAtTheStartColumn) {
    Lines shown = pasteblockat(2);
    EXPECT_EQ(Lines(shown.end() - 3, shown.end()), (Lines{"...AB.....", "...CD.....", "   EF"}));
    EXPECT_EQ(sesstext()->current, 0);
}

TEST_F(SessKeys, PastingABlockPastTheInputLineInsertsLinesBelowIt) {
    Lines shown = pasteblockat(1);
    EXPECT_EQ(Lines(shown.end() - 4, shown.end()), (Lines{"..........", "...AB.....", "   CD", "   EF"}));
    EXPECT_EQ(sesstext()->current, 0);
    EXPECT_TRUE(sessline(0)->flags & SLF_INSERTED);
    EXPECT_FALSE(sessline(1)->flags & SLF_INSERTED);
    EXPECT_EQ(sesstext()->modlevel, 2);
}

TEST_F(SessKeys, MovePastesAndSelectsWhatItPasted) {
    log({"0123456789"});
    cursor(1, 4);
    clip = {U"xyz"};
    select(0, int32_t(row(1)), 2, int32_t(row(1)));
    key(KEY_MV);
    EXPECT_EQ(shownline(1), "0123xyz456789");   // the selection is not deleted
    const SelectionRecord* s = selget(&win);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->startcol, 4);
    EXPECT_EQ(s->endcol, 7);
    EXPECT_EQ(s->startrow, row(1));
    EXPECT_EQ(s->endrow, row(1));
    EXPECT_EQ(s->block, 0);
}

TEST_F(SessKeys, PasteWithoutDataChangesNothing) {
    log({"abc"});
    select(0, int32_t(row(1)), 2, int32_t(row(1)));
    Lines before = shownlog();
    key(KEY_PT);
    key(KEY_MV);
    EXPECT_EQ(shownlog(), before);
    EXPECT_NE(selget(&win), nullptr);
}

// ---- a drop into the session ------------------------------------------------------------

// The session's drops as the window side wires them: the dragged lines in
// the selected-text slot, the drop's command queued as a key.
class SessDrop : public SessKeys {
protected:
    SelMouseServices savedmouse{};
    void SetUp() override {
        SessKeys::SetUp();
        savedmouse = selmousesvc;
        selmousesvc = {};
        selmousesvc.kind = selkind_standin;
        selmousesvc.selectedtext = seltext_standin;
        selmousesvc.releasetext = selslot_release;
        selmousesvc.docommand = [](SelWindow, int32_t cmd) { sessqueuedrop(cmd); };
        selmousesvc.movecursor = [](SelWindow, int32_t trow, int32_t tcol) {
            int32_t col, row;
            sesspos2cell(tcol, trow, &col, &row);
            sessgotocell(row, col);
        };
        sesskeysvc.dragdata = selslot_lines;
        sesskeysvc.dragdone = selslot_release;
        flushinput();
    }
    void TearDown() override {
        flushinput();
        selslot_release();
        selmousesvc = savedmouse;
        SessKeys::TearDown();
    }
    // The selection dragged onto column col of line index, Control held.
    static void dropcopy(int64_t index, int32_t col) {
        int32_t c, r;
        sesspos2cell(col, int32_t(row(index)), &c, &r);
        SelRelease e{};
        e.w = e.under = e.target = &win;
        e.drag = true;
        e.msg = SEL_LBUTTONUP;
        e.control = true;
        e.x = e.tx = c * 8 + 3;
        e.y = e.ty = r * 16 + 5;
        ASSERT_TRUE(selrelease(&e));
    }
    static bool held() {
        SessPasteLines d{};
        return selslot_lines(&d);
    }
    // A later paste into the empty input line is the clipboard's, not the
    // dragged text left behind.
    static void pasteclip() {
        seldeselect(&win, true, false);
        cursor(0, 0);
        key(KEY_PT);
        EXPECT_EQ(shownline(0), "CLIP");
    }
    // The queued keys run, as the session reads them.
    static void runkeys() {
        for (int32_t code; (code = readinput(0)) != -2;) key(code);
    }
};

TEST_F(SessDrop, TheQueuedKeyPastesTheDraggedTextNotTheClipboard) {
    log({"0123456789"});
    clip = {U"CLIP"};
    select(2, int32_t(row(1)), 5, int32_t(row(1)));   // "234"
    dropcopy(0, 0);
    EXPECT_EQ(typeaheadpeek(), KEY_DD);
    EXPECT_TRUE(held()) << "the lines wait for the key";
    runkeys();
    EXPECT_EQ(shownline(0), "234");
    EXPECT_EQ(shownline(1), "0123456789");
    EXPECT_FALSE(held()) << "the paste let them go";
    // the next paste is the clipboard's, over the selected pasted text
    key(KEY_PT);
    EXPECT_EQ(shownline(0), "CLIP");
}

TEST_F(SessDrop, AFlushedKeyLetsTheLinesGo) {
    log({"0123456789"});
    clip = {U"CLIP"};
    select(2, int32_t(row(1)), 5, int32_t(row(1)));   // "234"
    dropcopy(0, 0);
    ASSERT_TRUE(held());
    sessflushinput();
    EXPECT_EQ(typeaheadpeek(), -1);
    EXPECT_FALSE(held());
    pasteclip();
}

TEST_F(SessDrop, ARefusedPasteLetsTheLinesGo) {
    // two dragged lines onto a line whose tail would take the last past the limit
    const std::string tailtext(SESS_LINEMAX - 2, 't');
    log({"H" + tailtext, "0123456789", "abcdef"});
    select(2, int32_t(row(2)), 4, int32_t(row(1)));
    dropcopy(3, 1);
    ASSERT_TRUE(held());
    runkeys();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(shownline(3), "H" + tailtext);
    EXPECT_FALSE(held());
}

TEST_F(SessDrop, AKeyTheFullQueueRefusesLetsTheLinesGo) {
    log({"0123456789"});
    clip = {U"CLIP"};
    auto keptbeep = keybeep;
    static int refused;
    refused = 0;
    keybeep = [] { refused++; };
    while (pushkey(KEY_LC)) {}
    refused = 0;
    select(2, int32_t(row(1)), 5, int32_t(row(1)));   // "234"
    dropcopy(0, 0);
    keybeep = keptbeep;
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(held());
    flushinput();
    pasteclip();
}

TEST_F(SessDrop, AFlushKeepsLinesNoDropKeyWaitsFor) {
    log({"0123456789"});
    select(2, int32_t(row(1)), 5, int32_t(row(1)));
    ASSERT_EQ(seltext_standin(&win), 1);
    pushkey(KEY_LC);
    sessflushinput();
    EXPECT_TRUE(held()) << "an editor's drop still to run needs them";
}

TEST_F(SessKeys, CutDeletesOnlyWhatWasCopied) {
    log({"abcdef"});
    select(1, int32_t(row(1)), 3, int32_t(row(1)));
    key(KEY_CT);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(shownline(1), "abcdef");
    copyanswer = true;
    key(KEY_CT);
    EXPECT_EQ(shownline(1), "adef");
}

// ---- moves -------------------------------------------------------------------------------

TEST_F(SessKeys, UpAndDownStopAtTheEnds) {
    log({"a", "b", "c"});
    int64_t oldest = sesscount() - 1;
    cursor(oldest, 0);
    key(KEY_UC);
    EXPECT_EQ(sesstext()->current, oldest);
    cursor(0, 6);
    key(KEY_DC);
    EXPECT_EQ(sesstext()->current, 0);
    key(KEY_UC);
    EXPECT_EQ(sesstext()->current, 1);
    key(KEY_UL);
    EXPECT_EQ(sesstext()->current, oldest);
    EXPECT_EQ(sesstext()->column, 0);
    key(KEY_HO);
    EXPECT_EQ(sesstext()->current, 0);
    EXPECT_EQ(sesstext()->column, SESS_PROMPTCOL);
}

TEST_F(SessKeys, PageMovesAndHomeBringTheViewBack) {
    Lines many;
    for (int i = 0; i < 30; i++) many.push_back("line" + std::to_string(i));
    log(many);
    sesstext()->origin = 0;
    cursor(0, 6);
    key(KEY_US);
    EXPECT_EQ(sesstext()->current, 8);
    EXPECT_EQ(sesstext()->origin, 8);
    key(KEY_DS);
    EXPECT_EQ(sesstext()->current, 0);
    EXPECT_EQ(sesstext()->origin, 0);
    key(KEY_US);
    key(KEY_US);
    key(KEY_HO);
    EXPECT_EQ(sesstext()->origin, 0);
    EXPECT_EQ(sesstext()->current, 0);
}

TEST_F(SessKeys, DownToTheEndOfTheInputLine) {
    log({"a"});
    cursor(0, 0);
    type("      1+2");
    key(KEY_UC);
    key(KEY_DL);
    EXPECT_EQ(sesstext()->current, 0);
    EXPECT_EQ(sesseditstate()[LE_CURSOR], 9);
    key(KEY_QT);   // the input line's edit dropped
    key(KEY_UC);
    key(KEY_DL);
    EXPECT_EQ(sesseditstate()[LE_CURSOR], SESS_PROMPTCOL);   // an empty input line
}

TEST_F(SessKeys, MovesRemoveTheSelection) {
    log({"abc", "def"});
    select(0, int32_t(row(2)), 2, int32_t(row(1)));
    cursor(1, 0);
    key(KEY_UC);
    EXPECT_EQ(selget(&win), nullptr);
}

// ---- selecting with the keys -------------------------------------------------------------

TEST_F(SessKeys, SelectingRightAndUpExtendsFromTheCursorWithoutEditing) {
    log({"abcdef", "ghijkl"});
    sesstext()->origin = 0;
    cursor(1, 2);
    key(KEY_SRC);
    key(KEY_SRC);
    const SelectionRecord* s = selget(&win);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->startcol, 2);
    EXPECT_EQ(s->endcol, 4);
    EXPECT_EQ(s->startrow, row(1));
    EXPECT_EQ(s->endrow, row(1));
    EXPECT_EQ(sesseditof(1), nullptr);
    key(KEY_SUC);   // up a line: from (4, upper) to the anchor
    s = selget(&win);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->startrow, row(2));
    EXPECT_EQ(s->startcol, 4);
    EXPECT_EQ(s->endrow, row(1));
    EXPECT_EQ(s->endcol, 2);
    EXPECT_EQ(sesstext()->current, 2);
    key(KEY_SRL);   // to the end of the upper line
    EXPECT_EQ(selget(&win)->startcol, 6);
    EXPECT_EQ(selget(&win)->startrow, row(2));
    EXPECT_EQ(selget(&win)->endcol, 2);
    EXPECT_EQ(selget(&win)->endrow, row(1));
    EXPECT_EQ(sesseditof(2), nullptr);
}

// ---- the line editor's keys ---------------------------------------------------------------

TEST_F(SessKeys, TypingDeletingAndOvertyping) {
    cursor(0, 0);
    type("abcd");
    key(KEY_LC);
    key(KEY_LC);
    key(KEY_DI);   // c
    key(KEY_DB);   // b
    EXPECT_EQ(shownline(0), "ad");
    key(KEY_IN);
    type("XY");
    EXPECT_EQ(shownline(0), "aXY");
    key(KEY_IN);
    key(KEY_LL);
    type("<");
    EXPECT_EQ(shownline(0), "<aXY");
    key(KEY_RL);
    EXPECT_EQ(sesseditstate()[LE_CURSOR], 4);
}

TEST_F(SessKeys, OvertypingComposesAndABlankKeepsWhatStandsThere) {
    cursor(0, 0);
    type("S.ab");
    key(KEY_IN);
    key(KEY_LL);
    type("|' x");   // | over S, ' over ., a blank over a, x over b
    EXPECT_EQ(shownline(0), "$!ax");
    EXPECT_EQ(sesseditstate()[LE_CURSOR], 4);
}

TEST_F(SessKeys, TypingStopsAtTheLineLimitWithABeep) {
    cursor(0, 0);
    std::string full(SESS_LINEMAX, 'z');
    clip = {widen(full)};
    key(KEY_PT);
    EXPECT_EQ(beeps, 0);
    type("q");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(shownline(0), full);
}

TEST_F(SessKeys, QuitDropsTheCursorLinesEdit) {
    log({"abc"});
    cursor(1, 3);
    type("def");
    key(KEY_QT);
    EXPECT_EQ(sesseditof(1), nullptr);
    EXPECT_EQ(shownline(1), "abc");
    EXPECT_EQ(sesstext()->column, SESS_PROMPTCOL);
}

TEST_F(SessKeys, ALineKeyLeftOfTheFirstShownColumnScrollsBackToIt) {
    log({"0123456789abcdef"});
    cursor(1, 0);
    key(KEY_RL);
    sesstext()->leftcol = 12;
    key(KEY_LC);   // 15: still shown
    EXPECT_EQ(sesstext()->leftcol, 12);
    for (int i = 0; i < 4; i++) key(KEY_LC);   // 11
    EXPECT_EQ(sesstext()->leftcol, 0);
    EXPECT_EQ(sesseditstate()[LE_OFFSET], 0);
    EXPECT_EQ(sesseditstate()[LE_CURSOR], 11);
}

TEST_F(SessKeys, InputStartDropsEveryEditAndClearsTheInputLine) {
    log({"old"});
    cursor(1, 3);
    type("er");
    cursor(0, 0);
    type("typed");
    key(KEY_IS);
    EXPECT_EQ(sesseditof(1), nullptr);
    EXPECT_EQ(shownline(1), "old");
    EXPECT_EQ(sesstext()->current, 0);
    EXPECT_EQ(shownline(0), "");
    EXPECT_EQ(sesseditstate()[LE_CURSOR], SESS_PROMPTCOL);
}

std::vector<std::u32string> storemessages;

TEST_F(SessKeys, BackAndForwardThroughTheHistory) {
    sesssvc.message = [](const char32_t* t) { storemessages.push_back(t); };
    storemessages.clear();
    for (const char* line : {"      1+1", "      2+2"}) {
        cursor(0, 0);
        type(line);
        ASSERT_EQ(enter(), (Lines{line}));
    }
    cursor(0, 0);
    type("      x");
    key(KEY_BK);
    EXPECT_EQ(shownline(0), "      2+2");
    key(KEY_BK);
    EXPECT_EQ(shownline(0), "      1+1");
    key(KEY_FD);
    EXPECT_EQ(shownline(0), "      2+2");
    key(KEY_FD);
    EXPECT_EQ(shownline(0), "      x");
    EXPECT_TRUE(storemessages.empty());
    key(KEY_FD);
    EXPECT_EQ(storemessages, (std::vector<std::u32string>{U"There is no next line"}));
    EXPECT_EQ(shownline(0), "      x");
}

int nexts, pauses, opens;

struct ServiceCase {
    const char* name;
    int32_t code;
    int nexts, pauses, opens, copies;
};

class SessKeysService : public SessKeys, public testing::WithParamInterface<ServiceCase> {};

TEST_P(SessKeysService, HandsTheKeyOn) {
    const ServiceCase& c = GetParam();
    nexts = pauses = opens = 0;
    sesskeysvc.nextwindow = [] { nexts++; };
    sesskeysvc.pauseall = [] { pauses++; };
    sesskeysvc.openfile = [] { opens++; };
    log({"abc"});
    cursor(1, 1);
    Lines before = shownlog();
    EXPECT_EQ(key(c.code), 0);
    EXPECT_EQ(nexts, c.nexts);
    EXPECT_EQ(pauses, c.pauses);
    EXPECT_EQ(opens, c.opens);
    EXPECT_EQ(copies, c.copies);
    EXPECT_EQ(shownlog(), before);
    EXPECT_EQ(sesstext()->current, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessKeysService,
                         testing::Values(ServiceCase{"NextWindow", KEY_EP, 1, 0, 0, 0},
                                         ServiceCase{"PauseAllThreads", KEY_MA, 0, 1, 0, 0},
                                         ServiceCase{"OpenFile", KEY_OF, 0, 0, 1, 0},
                                         ServiceCase{"Copy", KEY_CP, 0, 0, 0, 1},
                                         ServiceCase{"LnDoesNothing", KEY_LN, 0, 0, 0, 0},
                                         ServiceCase{"SiDoesNothing", KEY_SI, 0, 0, 0, 0}),
                         [](const testing::TestParamInfo<ServiceCase>& i) { return std::string(i.param.name); });

// ---- Enter -------------------------------------------------------------------------------

TEST_F(SessKeys, EnterRunsEditedLinesOldestFirst) {
    log({"1+1", "2+2", "3+3"});
    cursor(3, 3);
    type("0");
    cursor(2, 3);
    type("0");
    key(KEY_DC);
    EXPECT_EQ(enter(), (Lines{"1+10", "2+20"}));
    EXPECT_EQ(sesseditof(3), nullptr);
}

TEST_F(SessKeys, EnterRunsEverySelectedLineInOrder) {
    log({"x", "1+1", "2+2", "3+3"});
    select(2, int32_t(row(3)), 2, int32_t(row(1)));
    EXPECT_EQ(enter(), (Lines{"1", "2+2", "3+"}));
    EXPECT_EQ(selget(&win), nullptr);
}

TEST_F(SessKeys, SelectedTextOfABlockAndOfOneRow) {
    log({"abcdef", "ghijkl"});
    const char32_t* t;
    int64_t n;
    EXPECT_EQ(sessselrow(), -1);
    EXPECT_FALSE(sessselline(0, &t, &n));
    select(1, int32_t(row(2)), 3, int32_t(row(1)), 1);
    EXPECT_EQ(sessselrow(), row(2));
    ASSERT_TRUE(sessselline(1, &t, &n));
    EXPECT_EQ(ascii(t, n), "hi");
    EXPECT_FALSE(sessselline(2, &t, &n));
    select(4, int32_t(row(1)), 9, int32_t(row(1)));
    ASSERT_TRUE(sessselline(0, &t, &n));
    EXPECT_EQ(ascii(t, n), "kl");   // cut at the line's end
}

TEST_F(SessKeys, ASelectionFollowsTheDeletedLogLines) {
    log({"first", "second", "third", "fourth"});
    select(3, int32_t(row(4)), 2, int32_t(row(2)));
    const int64_t top = row(4);
    sessdelline(4);   // the selection's first line, the oldest of the log
    const SelectionRecord* s = selget(&win);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->startrow, top);   // now the head of "second"
    EXPECT_EQ(s->startcol, 0);
    EXPECT_EQ(s->endrow, row(2));
    EXPECT_EQ(s->endcol, 2);
    sessdelline(2);   // its last line, "third": the selection ends where "second" ends
    ASSERT_EQ(logged(2), "second");
    s = selget(&win);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->startrow, row(2));
    EXPECT_EQ(s->endrow, row(2));
    EXPECT_EQ(s->endcol, SEL_LINEEND);
    sessdelline(2);   // its only line left
    EXPECT_EQ(selget(&win), nullptr);
}

// ---- TC and ED ---------------------------------------------------------------------------

struct TraceCase {
    const char* name;
    int32_t code;
    const char* line;   // the input line's text
    int blocked;        // 1 a workspace file busy, 2 a frame that refuses it
    int traces;
    const char* read;   // the line TC hands over, or null
    const char* edited; // the text ED is given, or null
};

class SessKeysTrace : public SessKeys, public testing::WithParamInterface<TraceCase> {};

TEST_P(SessKeysTrace, TraceAndEditAtTheCursor) {
    const TraceCase& c = GetParam();
    log({"older"});
    cursor(0, 0);
    type(c.line);
    filebusy = c.blocked == 1;
    // A frame of the kind word given as the state indicator's head.
    W* frame = nullptr;
    W head = rootarea[RW_SIHEAD];
    if (c.blocked == 2) {
        frame = getspace(4);
        pcount(frame) = 1;
        kindword(frame) = SESS_NOTRACEFRAME2;
        rootarea[RW_SIHEAD] = A(frame);
    }
    SessInput in{};
    int got = key(c.code, &in);
    if (frame) freespace(P(rootarea[RW_SIHEAD]));   // refused at once: nothing moved it
    rootarea[RW_SIHEAD] = head;
    EXPECT_EQ(traces, c.traces);
    EXPECT_EQ(got, c.read ? 1 : 0);
    if (c.read) {
        EXPECT_EQ(input(in), c.read);
    }
    EXPECT_EQ(edname, c.edited ? c.edited : "");
    if (c.edited) {
        EXPECT_EQ(edcol, int64_t(std::string(c.line).size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessKeysTrace,
    testing::Values(TraceCase{"TraceOnABlankInputLine", KEY_TC, "   ", 0, 1, nullptr, nullptr},
                    TraceCase{"TraceOnALineRunsIt", KEY_TC, "      1+2", 0, 0, "      1+2", nullptr},
                    TraceCase{"TraceWhileAFileIsBusy", KEY_TC, "", 1, 0, nullptr, nullptr},
                    TraceCase{"TraceUnderARefusingFrame", KEY_TC, "", 2, 0, nullptr, nullptr},
                    TraceCase{"EditTheNameAtTheCursor", KEY_ED, "      foo", 0, 0, nullptr, "      foo"},
                    TraceCase{"EditOnABlankLineDoesNothing", KEY_ED, "   ", 0, 0, nullptr, nullptr},
                    TraceCase{"EditUnderARefusingFrame", KEY_ED, "      foo", 2, 0, nullptr, nullptr}),
    [](const testing::TestParamInfo<TraceCase>& i) { return std::string(i.param.name); });

// ---- search and replace ---------------------------------------------------------------------

TEST_F(SessKeys, NextAndPreviousMatchSelectTheMatch) {
    log({"find me", "nothing", "me too"});
    searchfor = U"me";
    cursor(3, 0);
    EXPECT_EQ(sesssearch(-1, false), 1);
    EXPECT_EQ(sesstext()->current, 3);
    EXPECT_EQ(sesstext()->column, 5);
    ASSERT_NE(selget(&win), nullptr);
    EXPECT_EQ(selget(&win)->startcol, 5);
    EXPECT_EQ(selget(&win)->endcol, 7);
    key(KEY_NX);
    EXPECT_EQ(sesstext()->current, 1);
    EXPECT_EQ(sesstext()->column, 0);
    key(KEY_NX);   // none below
    EXPECT_EQ(sesstext()->current, 1);
    EXPECT_EQ(messages, (std::vector<std::u32string>{U" No Match "}));
    key(KEY_PV);
    EXPECT_EQ(sesstext()->current, 3);
    key(KEY_PV);
    EXPECT_EQ(messages.back(), U" No Match");
}

TEST_F(SessKeys, ReplaceAtTheCursorAndReplaceAll) {
    log({"a-b-c", "none", "-"});
    searchfor = U"-";
    replacewith = U"+";
    cursor(3, 0);
    EXPECT_EQ(sessreplace(), 1);   // no replacement text yet
    hasreplace = true;
    EXPECT_EQ(sessreplace(), 1);   // no match at the cursor
    cursor(3, 1);
    EXPECT_EQ(sessreplace(), 0);
    EXPECT_EQ(shownline(3), "a+b-c");
    cursor(2, 2);
    key(KEY_RA);
    Lines shown = shownlog();
    EXPECT_EQ(Lines(shown.end() - 4, shown.end()), (Lines{"a+b+c", "none", "+", ""}));
    EXPECT_EQ(sesstext()->current, 2);   // where it was
    EXPECT_EQ(loggedlog()[loggedlog().size() - 4], "a-b-c");
}

TEST_F(SessKeys, ReplaceAllOfAPatternAnchoredAtTheLineStart) {
    log({"ab ab", "cab", "ab"});
    searchfor = U"∧ab";
    replacewith = U"X";
    hasreplace = true;
    findoptions = SESS_FIND_REGEX;
    cursor(3, 0);
    key(KEY_NX);   // not "cab": only a line's start
    EXPECT_EQ(sesstext()->current, 1);
    EXPECT_EQ(sesstext()->column, 0);
    key(KEY_PV);
    EXPECT_EQ(sesstext()->current, 3);
    cursor(0, 0);
    key(KEY_RA);
    Lines shown = shownlog();
    EXPECT_EQ(Lines(shown.end() - 4, shown.end()), (Lines{"X ab", "cab", "X", ""}));
}

TEST_F(SessKeys, SearchWithoutCaseAndAsAWholeWord) {
    log({"abc ABC", "x ab y"});
    searchfor = U"ab";
    findoptions = SESS_FIND_CASELESS | SESS_FIND_WORD;
    cursor(2, 0);
    EXPECT_EQ(sesssearch(-1, true), 1);   // not the "ABC" of the first line: only whole words
    EXPECT_EQ(sesstext()->current, 1);
    EXPECT_EQ(sesstext()->column, 2);
    searchfor = U"abc";
    findoptions = SESS_FIND_CASELESS;
    cursor(2, 0);
    EXPECT_EQ(sesssearch(-1, true), 1);
    EXPECT_EQ(sesstext()->column, 4);
    EXPECT_TRUE(messages.empty());   // quiet
}

}   // namespace
