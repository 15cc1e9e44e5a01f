// The session among the development windows: codes the key loop and
// jwm_docommand give the session window run on the real session model; the
// entered line comes back from the loop, queued lines come before any key,
// Tab leaves the session for an editor and stays on it alone, a ⎕ED keeps
// the focus off the session, and the name and row texts count rows from the
// newest line.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbqueue.h"
#include "apltest.h"
#include "editor/acwindow.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/jwmsession.h"
#include "editor/quaded.h"
#include "exec/aplio.h"
#include "exec/options.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "session/sesskeys.h"
#include "session/sessview.h"
#include "editfixture.h"
#include "sessfixture.h"

namespace {

std::vector<int32_t> editorcodes;   // the codes the editor's command was given

class EditorSession : public SessFixture {
protected:
    void SetUp() override {
        SessFixture::SetUp();
        ASSERT_TRUE(smobtain(SM_INPUTSPACE, 1 << 20));   // room for a long entered line
        editorcodes.clear();
        flushinput();
        saved.keep();
        savedsesskeys = sesskeysvc;
        savedinsert = sessinsert;
        sesskeysvc = {};
        jwmsvc = {};
        jwmkeysvc = {};
        jwm = jwm_startstate(true);
        for (JwmKindOps& k : jwmkinds) k = JwmKindOps{};
        jwmsession_init();
        jwmkinds[JK_EDITOR].command = [](W*, int32_t code, W*) {
            editorcodes.push_back(code);
            return int32_t(0);
        };
        jwm_newtable();
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 100, 0);
        jwm.current = 0;
        sessready();
        dflags = DFLAGS;
        DFLAGS |= DF_STRESS;
    }
    void TearDown() override {
        DFLAGS = dflags;
        flushinput();
        jwm_release();
        saved.restore();
        sesskeysvc = savedsesskeys;
        sessinsert = savedinsert;
        jwm = jwm_startstate(false);
        SessFixture::TearDown();
    }

    ManagerTables saved{};
    SessKeyServices savedsesskeys{};
    bool savedinsert = true;
    uint32_t dflags = 0;

    // An editor window (id 1, handle 101) after the session.
    static void openeditor() {
        ProtectedLocal obj;
        protpush(&obj, A(mkint(1)));
        jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 101, obj.pocket);
        protdrop(&obj);
    }
    static void queue(const std::string& typed) {
        for (char c : typed) pushkey(int32_t(uint8_t(c)));
    }
    // What the key loop returned, as the interpreter reads it ("<closed>"
    // for no line); the value is given back.
    static std::u32string read(W got) {
        LineRecord* r = sess_loopline(got);
        return r ? std::u32string(r->text, size_t(r->count)) : U"<closed>";
    }
    static int32_t curid() { return jwm.current < 0 ? -1 : jwm_record(jwm.current)[JR_ID]; }
    // A value of the row operations as text ("<none>" for 0), released.
    static std::u32string textof(W v) {
        if (!v) return U"<none>";
        W* p = P(v);
        std::u32string s(static_cast<char32_t*>(pdata(p)), size_t(pocketcount(p)));
        _relpref(&v);
        return s;
    }
    // Lines in the log before the empty input line, oldest first.
    static void logged(const std::vector<std::u32string>& lines) {
        sesscols = 4 * SESS_LINEMAX;
        for (const auto& l : lines) {
            for (char32_t c : l) sessputc(c, 0);
            sessputc(U'\r', 0);
        }
        sessready();
    }
};

// ---- the key loop ------------------------------------------------------------------------------

TEST_F(EditorSession, TypedLineEnteredThroughTheLoopIsItsResult) {
    queue("1+2");
    pushkey(KEY_ER);
    EXPECT_EQ(read(jwm_run()), U"      1+2");
    // the entered line stays in the log and a new input line is open
    EXPECT_EQ(text(1), U"      1+2");
    EXPECT_EQ(sesscount(), 2);
}

TEST_F(EditorSession, ALineEnteredWithTraceAsksForATraceAndEnterDoesNot) {
    for (auto [key, traced] : {std::pair{KEY_TC, true}, std::pair{KEY_ER, false}, std::pair{KEY_TC, true}}) {
        queue("f 1");
        pushkey(key);
        std::u32string line = read(jwm_run());
        EXPECT_EQ(line.substr(line.find_first_not_of(U' ')), U"f 1") << key;
        EXPECT_EQ(jwm_taketracerequest(), traced) << key;
        EXPECT_FALSE(jwm_taketracerequest()) << "taken once";
    }
}

TEST_F(EditorSession, LoopWithoutEnterEndsOnClosedInputKeepingTheTypedText) {
    queue("abc");
    EXPECT_EQ(read(jwm_run()), U"<closed>");
    int64_t n;
    const char32_t* t = sessshowntext(0, &n);
    EXPECT_EQ(std::u32string(t, size_t(n)), U"      abc");
}

TEST_F(EditorSession, EditingCodesChangeTheLineBeforeEnter) {
    queue("ab");
    for (int32_t c : {KEY_LC, KEY_DB, int32_t(U'x'), KEY_ER}) pushkey(c);
    EXPECT_EQ(read(jwm_run()), U"      xb");
}

TEST_F(EditorSession, InsertModeTheLoopTogglesIsTheOneTheLineIsTypedIn) {
    queue("abc");
    for (int32_t c : {KEY_LC, KEY_LC, CMD_IN, int32_t(U'X'), CMD_IN, int32_t(U'Y'), KEY_ER}) pushkey(c);
    EXPECT_EQ(read(jwm_run()), U"      aXYc") << "X overtypes b, Y is inserted";
    EXPECT_EQ(jwm.insert, 1);
    // the session's own toggle, sent to it, is the loop's too
    jwm_docommand(0, KEY_IN);
    EXPECT_EQ(jwm.insert, 0);
}

TEST_F(EditorSession, LinesOneEnterQueuedComeBackBeforeAnyKey) {
    logged({U"first", U"second"});
    // edit both logged lines, then Enter runs them in order
    for (int64_t index : {2, 1}) {
        sesstext()->current = index;
        sesstext()->column = 0;
        jwm_docommand(0, int32_t(U'*'));
    }
    pushkey(KEY_ER);
    EXPECT_EQ(read(jwm_run()), U"*first");
    EXPECT_EQ(read(jwm_run()), U"*second") << "the queued line, with no key waiting";
    EXPECT_EQ(read(jwm_run()), U"<closed>");
}

TEST_F(EditorSession, LineTooLongForTheInterpreterIsInputInterrupt) {
    logged({std::u32string(SESS_LINEMAX + 10, U'a')});
    sesstext()->current = 1;
    pushkey(KEY_ER);
    EXPECT_EQ(apl_catch([] { jwm_run(); }), 1004u);
}

// ---- Tab and the focus ---------------------------------------------------------------------------

TEST_F(EditorSession, TabWithTheSessionAloneStaysOnIt) {
    queue("a");
    pushkey(CMD_TB);
    queue("b");
    pushkey(CMD_BT);
    pushkey(KEY_ER);
    EXPECT_EQ(read(jwm_run()), U"      ab");
    EXPECT_EQ(curid(), 0);
}

TEST_F(EditorSession, TabGoesToTheEditorWhichTakesTheCodesThatFollow) {
    openeditor();
    queue("a");
    pushkey(CMD_TB);
    queue("b");
    EXPECT_EQ(read(jwm_run()), U"<closed>");
    EXPECT_EQ(curid(), 1);
    EXPECT_EQ(editorcodes, std::vector<int32_t>{int32_t(U'b')});
    // leaving the session ended its edit: the typed text is in its edited line
    EXPECT_FALSE(sesseditactive);
    int64_t n;
    const char32_t* t = sessshowntext(0, &n);
    EXPECT_EQ(std::u32string(t, size_t(n)), U"      a");
}

TEST_F(EditorSession, WhileAnEdWaitsTabFromTheEditorSkipsTheSession) {
    openeditor();
    jwm.current = jwm_indexbyid(1);
    struct Case {
        bool edwait;
        int32_t expect;
    };
    for (Case c : {Case{true, 1}, Case{false, 0}}) {
        quadedstate = c.edwait ? QuadEdState{1, 0, 1} : QuadEdState{};
        EXPECT_EQ(jwm_canactivate(0), c.edwait ? -1 : 0);
        jwm_tabkey(CMD_TB);
        EXPECT_EQ(curid(), c.expect) << "edwait " << c.edwait;
    }
    quadedstate = QuadEdState{};
}

// ---- codes sent to the session ------------------------------------------------------------------

TEST_F(EditorSession, CodesSentToTheSessionFromAnEditorRunThereAndComeBack) {
    openeditor();
    jwm.current = jwm_indexbyid(1);
    for (char c : std::string("no")) jwm_docommand(0, int32_t(uint8_t(c)));
    EXPECT_EQ(curid(), 1) << "the editor is current again";
    EXPECT_TRUE(editorcodes.empty());
    EXPECT_EQ(jwm_docommand(0, KEY_ER), 1) << "Enter ends the loop";
    EXPECT_EQ(text(1), U"      no");
}

// ---- rows, names and lines -----------------------------------------------------------------------

TEST_F(EditorSession, RowTextsCountFromTheNewestLine) {
    logged({U"one", U"two"});
    jwm_docommand(0, int32_t(U'z'));   // the input row is being edited
    const struct {
        int32_t row;
        std::u32string text;
    } rows[] = {{0, U"      z"}, {1, U"two"}, {2, U"one"}, {3, U"<none>"}, {-1, U"<none>"}};
    for (const auto& r : rows) EXPECT_EQ(textof(jwm_linetext(0, r.row)), r.text) << "row " << r.row;
}

TEST_F(EditorSession, NameAtAPositionAndAtTheCursor) {
    logged({U"total←⎕IO+data.item[3]"});
    const struct {
        int32_t row, col;
        std::u32string name;
    } cases[] = {
        // a column just behind a name still names it
        {1, 0, U"total"}, {1, 4, U"total"},   {1, 7, U"⎕IO"},      {1, 11, U"data.item"},
        {1, 5, U"total"}, {1, 21, U"<none>"}, {0, 3, U"<none>"}, {5, 0, U"<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textof(jwm_objectat(100, c.row, c.col)), c.name) << c.row << "," << c.col;
    sesstext()->current = 1;
    sesstext()->column = 12;
    EXPECT_EQ(textof(jwm_objectatcursor(100)), U"data.item");
}

TEST_F(EditorSession, CompletionTakesTheSessionLineUpToTheCursor) {
    queue("x+fo");
    EXPECT_EQ(read(jwm_run()), U"<closed>");
    void* const session = reinterpret_cast<void*>(intptr_t(100));
    char32_t buf[32];
    int32_t flags = 0;
    int32_t n = ac_textbefore(session, buf, 32, &flags);
    EXPECT_EQ(std::u32string(buf, size_t(std::max(n, 0))), U"      x+fo");
    EXPECT_EQ(flags, ACF_NAMES | ACF_COMMANDS | ACF_KEYWORDS | ACF_SESSION);
    // no more than the buffer holds
    n = ac_textbefore(session, buf, 7, &flags);
    EXPECT_EQ(std::u32string(buf, size_t(std::max(n, 0))), U"      x");
}

TEST_F(EditorSession, LoopLineOfEachResult) {
    EXPECT_EQ(read(-1), U"<closed>");
    EXPECT_EQ(read(0), U"") << "a loop ended by a tracer's command gives an empty line";
    ProtectedLocal v;
    protpush(&v, A(mkstr32(U"⍳3")));
    W line = v.pocket;
    pcount(P(line))++;
    protdrop(&v);
    EXPECT_EQ(read(line), U"⍳3");
}

}  // namespace
