// Command codes between the development windows: the key loop and what each
// code does there, codes delivered from the windows and sent to a given
// window, the breakout, the shared search texts, the queries asked by
// window and the closing of every window before the workspace goes.  The
// windows' and the session's calls are recorded.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbqueue.h"
#include "apltest.h"
#include "editfixture.h"
#include "editor/editcursor.h"
#include "editor/editobj.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/jwmsearch.h"
#include "editor/quaded.h"
#include "exec/options.h"
#include "format/textsearch.h"
#include "memory/pockutil.h"
#include "sifixture.h"

namespace {

std::vector<std::string> calls;
void note(const std::string& s) { calls.push_back(s); }
std::string str(const char32_t* t) { return std::string(t, t + std::char_traits<char32_t>::length(t)); }

// The kinds' command: noted with the window's id; ER ends the loop and
// leaves the integer 7 in the result cell; FX tells the loop nothing.
int32_t command(W* ref, int32_t code, W* result) {
    note("command " + std::to_string(editref_id(ref)) + " " + std::to_string(code));
    if (code != CMD_ER) return 0;
    if (isref(*result)) _relpref(result);
    *result = A(mkint(7));
    return 1;
}

int32_t pfkeyhas = 0;          // the function key that has a string
std::vector<int32_t> playback;   // codes a function key plays

JwmWindowService recorder() {
    JwmWindowService s{};
    s.show = [](W h, int32_t how) { note("show " + std::to_string(h) + " " + std::to_string(how)); };
    s.findrefresh = [] { note("findrefresh"); };
    s.fix = [](W* ref) {
        note("fix " + std::to_string(editref_id(ref)));
        return int32_t(1);
    };
    s.remotesend = [](const char* what, int32_t id, int32_t flag) {
        note(std::string(what) + " " + std::to_string(id) + " " + std::to_string(flag));
    };
    return s;
}

JwmKeyService keyrecorder() {
    JwmKeyService k{};
    k.status = [](int32_t style, const char32_t* t) { note("status " + std::to_string(style) + " " + str(t)); };
    k.pfnext = [](int32_t* code) {
        if (playback.empty()) return int32_t(0);
        *code = playback.front();
        playback.erase(playback.begin());
        return int32_t(1);
    };
    k.pfstart = [](int32_t n) {
        note("pfstart " + std::to_string(n));
        return int32_t(n == pfkeyhas);
    };
    k.objectprops = [] { note("objectprops"); };
    k.idle = [] { note("idle"); };
    k.finddialog = [](int32_t replace) { note(replace ? "replace dialog" : "find dialog"); };
    k.lnchecked = [](int32_t shown) { note("lnchecked " + std::to_string(shown)); };
    k.commit = [] { note("commit"); };
    k.sessionerror = [](int32_t code) { note("sessionerror " + std::to_string(code)); };
    k.edquit = [] { note("edquit"); };
    k.close = [](W* ref) {
        note("close " + std::to_string(editref_id(ref)));
        return int32_t(0);
    };
    k.traceline = [](int32_t index, int32_t delta) {
        note("traceline " + std::to_string(index) + " " + std::to_string(delta));
    };
    return k;
}

class EditorKeys : public SiFixture, protected WindowMaker {
protected:
    void SetUp() override {
        SiFixture::SetUp();
        calls.clear();
        refusing.clear();
        playback.clear();
        pfkeyhas = 0;
        flushinput();
        jwm = jwm_startstate(true);
        saved.keep();
        jwmsvc = recorder();
        jwmkeysvc = keyrecorder();
        for (JwmKindOps& k : jwmkinds) {
            k = JwmKindOps{};
            k.canactivate = canactivate;
            k.command = command;
        }
        jwm_newtable();
        // every pocket moves at every allocation
        dflags = DFLAGS;
        DFLAGS |= DF_STRESS;
    }
    void TearDown() override {
        DFLAGS = dflags;
        flushinput();
        jwm_release();
        saved.restore();
        jwmsearchsvc = JwmSearchService{};
        jwm = jwm_startstate(false);
        jwm_focusswitch = 0;
        SiFixture::TearDown();
    }

    uint32_t dflags = 0;
    ManagerTables saved{};   // the tables as start-up leaves them
    static int32_t curid() { return jwm.current < 0 ? -1 : jwm_record(jwm.current)[JR_ID]; }
    // The edit object of the window with that id, held in r (pushed).
    static EditObject* object(ProtectedLocal* r, int32_t id) {
        protpush(r);
        editref_set(&r->pocket, jwm_indexbyid(id));
        return eo(&r->pocket);
    }
    // The session and two editors of real edit objects.
    static void sessionand(int32_t kind1, int32_t kind2) {
        open(JK_SESSION);
        open(kind1, EDT_FUNCTION);
        open(kind2, EDT_FUNCTION);
    }
    // Queue codes, then run the loop: what it returned.
    static W run(std::initializer_list<int32_t> codes) {
        for (int32_t c : codes) pushkey(c);
        return jwm_run();
    }
    static bool called(const std::string& s) {
        for (const std::string& c : calls)
            if (c == s) return true;
        return false;
    }
};

// ---- the key loop ---------------------------------------------------------------------------

// What one code does in the loop, from the session with editors 1 and 2
// (2 the newer), then the loop ends for want of input.
struct LoopCase {
    const char* name;
    int32_t code;
    int32_t startid;   // the window current before
    int32_t endid;     // the window current after
    const char* expect;   // a call it makes
};
class EditorKeysLoop : public EditorKeys, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(EditorKeysLoop, CarriesOutTheCode) {
    const LoopCase& c = GetParam();
    windows("ee");
    jwm.current = jwm_indexbyid(c.startid);
    EXPECT_EQ(run({c.code}), W(-1)) << "the queue ran dry: the input is closed";
    EXPECT_EQ(curid(), c.endid);
    if (*c.expect) {
        EXPECT_TRUE(called(c.expect)) << c.expect;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, EditorKeysLoop,
    ::testing::Values(LoopCase{"TabFromTheSessionGoesToTheNewest", CMD_TB, 0, 2, "show 102 2"},
                      LoopCase{"BackTabFromTheSessionGoesToTheOldest", CMD_BT, 0, 1, "show 101 2"},
                      LoopCase{"TabFromTheNewestGoesToTheOlder", CMD_TB, 2, 1, "show 101 2"},
                      LoopCase{"ACharacterGoesToTheCurrentWindow", U'a', 1, 1, "command 1 97"},
                      LoopCase{"AnEditorsCodeGoesToIt", CMD_DC, 2, 2, "command 2 -9"},
                      LoopCase{"SearchOpensTheFindDialog", CMD_SC, 0, 0, "find dialog"},
                      LoopCase{"ReplaceOpensTheReplaceDialog", CMD_RP, 0, 0, "replace dialog"},
                      LoopCase{"JumpFromAnEditorGoesToTheSession", CMD_JP, 2, 0, "show 100 2"},
                      LoopCase{"FunctionKeyOneWithoutAStringShowsProperties", CMD_FKEY - 1, 0, 0, "objectprops"},
                      LoopCase{"IdleIsHeard", 0, 0, 0, ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorKeys, TheLoopEndsWithTheValueTheCommandLeft) {
    windows("e");
    W v = run({U'x', CMD_ER, U'y'});
    ASSERT_TRUE(isref(v));
    EXPECT_EQ(ival(v), 7);
    _relpref(&v);
    EXPECT_TRUE(called("command 0 120"));
    EXPECT_FALSE(called("command 0 121")) << "the code after ER stays queued";
    EXPECT_EQ(typeaheadcount(), 1);
}

TEST_F(EditorKeys, JumpGoesBackToTheWindowBeforeTheSession) {
    windows("ee");
    jwm.current = jwm_indexbyid(1);
    run({CMD_JP, CMD_JP});
    EXPECT_EQ(curid(), 1) << "JP from the session returns to the editor it came from";
}

TEST_F(EditorKeys, JumpAndTabWaitWhileAnEdWaits) {
    windows("ee");
    quadedstate.waiting = 1;
    run({CMD_JP});
    EXPECT_EQ(curid(), 0);
    quadedstate.waiting = 0;
}

TEST_F(EditorKeys, InsertToggleShowsTheModeOnceWhenItChanges) {
    windows("");
    jwm.insert = 1;
    run({CMD_IN, CMD_IN, 0});
    std::vector<std::string> shown;
    for (const std::string& c : calls)
        if (c.rfind("status 34", 0) == 0) shown.push_back(c);
    // the first pass shows the mode it finds, then each change once
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "status 34 Rep");
    EXPECT_EQ(shown.back(), "status 34 Ins");
    EXPECT_EQ(jwm.insert, 1);
}

TEST_F(EditorKeys, AFunctionKeyWithAStringPlaysItsCodes) {
    windows("e");
    pfkeyhas = 3;
    jwmkeysvc.pfstart = [](int32_t n) {
        note("pfstart " + std::to_string(n));
        if (n == 3) playback = {U'h', U'i'};
        return int32_t(n == pfkeyhas);
    };
    run({CMD_FKEY - 3, CMD_FKEY - 2});
    EXPECT_TRUE(called("command 0 104"));
    EXPECT_TRUE(called("command 0 105"));
    EXPECT_TRUE(called("pfstart 2"));
    EXPECT_FALSE(called("objectprops")) << "only F1 without a string shows the properties";
}

TEST_F(EditorKeys, LineNumbersSwitchForEveryWindow) {
    windows("e");
    uint32_t& columns = edittypes[edittype_row(EDT_SESSION)].columns;
    uint32_t was = columns;
    columns &= ~(1u << GC_LINENUMBERS);
    run({CMD_LN});
    EXPECT_TRUE(called("lnchecked 1"));
    EXPECT_TRUE(called("command 0 -52"));
    EXPECT_TRUE(called("command 1 -52")) << "every window redraws its gutter";
    EXPECT_TRUE(columns & (1u << GC_LINENUMBERS));
    run({CMD_LN});
    EXPECT_TRUE(called("lnchecked 0"));
    columns = was;
}

TEST_F(EditorKeys, TheEscapeSendsACodeToAWindow) {
    windows("ee");
    jwm.current = jwm_indexbyid(2);
    // id -1 is the session
    EXPECT_EQ(run({CMD_TOWINDOW, 1, CMD_DC, CMD_TOWINDOW, -1, U'q'}), W(-1));
    EXPECT_TRUE(called("command 1 -9"));
    EXPECT_TRUE(called("command 0 113"));
    EXPECT_EQ(curid(), 2) << "the window that was current stays so";
    EXPECT_EQ(run({CMD_TOWINDOW, 1, CMD_TC}), W(0)) << "a trace sent to a window ends the loop";
    EXPECT_EQ(jwm_tracerequested, 1);
}

TEST_F(EditorKeys, ModifierStatesAndMarkersAreReadAsTheirKeys) {
    windows("");
    pushshift(1);
    pushchar(U'z');
    run({});
    EXPECT_TRUE(called("command 0 122"));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("command", 0) == 0; }),
              1);
}

TEST_F(EditorKeys, WithoutATableTheLoopHasNothingToWaitIn) {
    jwm_release();
    jwm.active = 0;
    EXPECT_EQ(run({U'a'}), W(-1));
    EXPECT_FALSE(called("command 0 97"));
}

// ---- delivering codes ------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    int32_t code;
    bool atonce;
};
class EditorKeysDeliver : public EditorKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeysDeliver, RunsSearchesAndQuitAtOnceAndQueuesTheRest) {
    const KeyCase& c = GetParam();
    windows("e");
    jwm.current = 1;
    jwm_key(c.code);
    EXPECT_EQ(called("command 1 " + std::to_string(c.code)), c.atonce);
    EXPECT_EQ(called("findrefresh"), c.atonce);
    EXPECT_EQ(typeaheadcount(), c.atonce ? 0 : 1);
    if (!c.atonce) {
        EXPECT_EQ(typeaheadtake(), c.code);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, EditorKeysDeliver,
                         ::testing::Values(KeyCase{"Quit", CMD_QT, true}, KeyCase{"Search", CMD_SC, true},
                                           KeyCase{"Replace", CMD_RP, true}, KeyCase{"Next", CMD_NX, true},
                                           KeyCase{"Previous", CMD_PV, true}, KeyCase{"Enter", CMD_ER, false},
                                           KeyCase{"Tab", CMD_TB, false}, KeyCase{"Edit", CMD_ED, false},
                                           KeyCase{"Character", U'a', false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorKeys, QuitEndsTheEdWaitOnlyInItsOwnEditor) {
    sessionand(JK_EDITOR, JK_EDITOR);
    ProtectedLocal r;
    object(&r, 2)->edwait = 1;
    protdrop(&r);
    quadedstate.waiting = 1;
    jwm.current = jwm_indexbyid(1);
    jwm_key(CMD_QT);
    EXPECT_TRUE(called("command 1 -3"));
    EXPECT_FALSE(called("edquit")) << "an editor the ⎕ED did not open only quits";
    jwm.current = jwm_indexbyid(2);
    jwm_key(CMD_QT);
    EXPECT_TRUE(called("edquit"));
    quadedstate.waiting = 0;
}

TEST_F(EditorKeys, ACodeRunInAWindowLeavesThePreviousOneCurrent) {
    windows("ee");
    jwm.current = jwm_indexbyid(1);
    jwm_docommand(jwm_indexbyid(2), CMD_DC);
    EXPECT_TRUE(called("command 2 -9"));
    EXPECT_EQ(curid(), 1);
    jwm_docommand(jwm_indexbyid(2), CMD_AB);
    EXPECT_EQ(curid(), 2) << "AB keeps the window current";
}

TEST_F(EditorKeys, ACodeRunInAWindowThatClosesFindsThePreviousAgain) {
    windows("ee");
    jwm.current = jwm_indexbyid(1);
    jwmkinds[JK_EDITOR].command = [](W* ref, int32_t code, W*) {
        note("command " + std::to_string(editref_id(ref)) + " " + std::to_string(code));
        jwm_removeedit(ref);
        return int32_t(0);
    };
    jwm_docommand(jwm_indexbyid(2), CMD_EP);
    EXPECT_EQ(jwm_indexbyid(2), -1);
    EXPECT_EQ(curid(), 1) << "found by its id after the indices moved";
}

// What a code sent to a window does, by code and kind.
struct RemoteCase {
    const char* name;
    char kind;   // 'e' editor, 't' tracer
    int32_t code;
    bool ends;
    std::vector<std::string> expect;
};
class EditorKeysRemote : public EditorKeys, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(EditorKeysRemote, DoesWhatTheCodeAsks) {
    const RemoteCase& c = GetParam();
    windows(c.kind == 't' ? "t" : "e");
    ProtectedLocal cell;
    protpush(&cell);
    EXPECT_EQ(jwm_remotecommand(1, c.code, &cell.pocket), c.ends);
    protdrop(&cell);
    EXPECT_EQ(calls, c.expect);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, EditorKeysRemote,
    ::testing::Values(RemoteCase{"FixReplies", 'e', CMD_FX, false, {"fix 1", "ReplySaveChanges 1 1"}},
                      RemoteCase{"TraceEndsTheLoop", 'e', CMD_TC, true, {}},
                      RemoteCase{"BackMovesTheTracedLine", 't', CMD_BK, false, {"traceline 1 -1"}},
                      RemoteCase{"ForwardMovesTheTracedLine", 't', CMD_FD, false, {"traceline 1 1"}},
                      RemoteCase{"ExitFixesClosesAndReplies", 'e', CMD_EP, false,
                                 {"fix 1", "close 1", "ReplySaveChanges 1 1"}},
                      RemoteCase{"ExitInATracerIsItsCommand", 't', CMD_EP, false, {"command 1 -7"}},
                      RemoteCase{"ResumeEnds", 't', CMD_RM, true, {"command 1 -87"}},
                      RemoteCase{"RunToExitEnds", 't', CMD_BH, true, {"command 1 -82"}},
                      RemoteCase{"EnterEnds", 'e', CMD_ER, true, {"command 1 -4"}},
                      RemoteCase{"OtherCodesDoNotEnd", 'e', CMD_DC, false, {"command 1 -9"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorKeys, ASecondCodeForABusyWindowIsRefused) {
    windows("e");
    static bool nested;
    nested = true;
    jwmkinds[JK_EDITOR].command = [](W*, int32_t, W* cell) {
        nested = jwm_remotecommand(1, CMD_ER, cell);
        note("inner");
        return int32_t(0);
    };
    ProtectedLocal cell;
    protpush(&cell);
    EXPECT_FALSE(jwm_remotecommand(1, CMD_DC, &cell.pocket));
    EXPECT_FALSE(nested) << "refused while the first runs";
    EXPECT_TRUE(jwm_remotecommand(1, CMD_ER, &cell.pocket) || called("inner")) << "free again afterwards";
    protdrop(&cell);
}

TEST_F(EditorKeys, AnExitThatDoesNotFixKeepsTheWindow) {
    windows("e");
    jwmsvc.fix = [](W*) { return int32_t(0); };
    ProtectedLocal cell;
    protpush(&cell);
    jwm_remotecommand(1, CMD_EP, &cell.pocket);
    EXPECT_FALSE(isref(cell.pocket));
    protdrop(&cell);
    EXPECT_EQ(calls, (std::vector<std::string>{"ReplySaveChanges 1 0"}));
}

TEST_F(EditorKeys, AWindowsMenuCommandMakesItCurrentAndQueuesTheCode) {
    windows("et");
    jwm_windowkey(101, CMD_ED);
    EXPECT_EQ(curid(), 1);
    EXPECT_TRUE(called("show 101 2"));
    EXPECT_EQ(typeaheadtake(), CMD_ED);
    jwm_windowkey(101, CMD_DC);
    EXPECT_EQ(typeaheadcount(), 0) << "an editor queues only CB, ED and EP";
    jwm_windowkey(102, CMD_DC);
    EXPECT_EQ(typeaheadtake(), CMD_DC) << "a tracer queues every code";
    jwm_windowkey(555, CMD_ED);
    EXPECT_EQ(typeaheadcount(), 0) << "no such window";
}

TEST_F(EditorKeys, DroppedTextIsPastedInTheTargetAndTheCurrentWindowComesBack) {
    windows("ee");
    jwm.current = jwm_indexbyid(1);
    jwm_droptext(102, 4, 6);
    EXPECT_TRUE(called("command 2 -22"));
    int32_t row, col;
    jwm_caret(jwm_indexbyid(2), &row, &col);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 6);
    EXPECT_EQ(curid(), 1);
}

// ---- errors ------------------------------------------------------------------------------------

TEST_F(EditorKeys, TheBreakoutCommitsTheSessionLineOnlyWhileActive) {
    jwm_breakout(ERR_DOMAIN);
    EXPECT_TRUE(called("commit"));
    calls.clear();
    jwm.active = 0;
    jwm_breakout(ERR_DOMAIN);
    jwm_errorstate(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EditorKeys, TheErrorStateTellsTheSessionAndTurnsClearSelectionOn) {
    int32_t was = jedit_clearsel;
    jedit_clearsel = 0;
    jwm_errorstate(2);
    EXPECT_EQ(jedit_clearsel, 0);
    jwm_errorstate(1);
    EXPECT_EQ(jedit_clearsel, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"sessionerror 2", "sessionerror 1"}));
    jedit_clearsel = was;
}

TEST_F(EditorKeys, ANumberIsNoSearchTextAndIsReported) {
    windows("");
    jwm_setsearchtext(U"kept", 0);
    static int32_t reported;
    reported = 0;
    jwmsearchsvc.report = [](int32_t code) { reported = code; };
    ProtectedLocal v;
    protpush(&v, A(mkint(3)));
    EXPECT_EQ(jwm_setsearch(v.pocket, 1), -1) << "a number has no character form";
    protdrop(&v);
    EXPECT_EQ(reported, -1);
    const char32_t* s;
    EXPECT_EQ(jwm_searchtext(&s), 0u) << "the old text went too";
}

// ---- the search texts -----------------------------------------------------------------------------

struct SearchCase {
    const char* name;
    const char32_t* text;
    int32_t mode;
    int32_t result;
    const char32_t* line;   // where the compiled search is tried
    int32_t at;             // where it matches, -1 nowhere
};
class EditorKeysSearch : public EditorKeys, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(EditorKeysSearch, CompilesTheTextUnderTheMode) {
    const SearchCase& c = GetParam();
    windows("");
    static int32_t reported;
    reported = 0;
    jwmsearchsvc.report = [](int32_t code) { reported = code; };
    jwm_table()[JT_MODE] = c.mode;
    EXPECT_EQ(jwm_setsearchtext(c.text, 1), c.result);
    const char32_t* s;
    size_t n = jwm_searchtext(&s);
    int32_t words = -1;
    const void* compiled = jwm_searchcompiled(&words);
    if (c.result) {
        EXPECT_EQ(n, 0u) << "a failed text leaves no search text";
        EXPECT_EQ(compiled, nullptr);
        EXPECT_EQ(reported, c.result);
        return;
    }
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(std::u32string(s ? s : U"", n), std::u32string(c.text));
    if (!*c.text) {
        EXPECT_EQ(compiled, nullptr) << "an empty text is not compiled";
        return;
    }
    ASSERT_NE(compiled, nullptr);
    EXPECT_EQ(words, (c.mode & JSM_WHOLEWORD) != 0);
    std::u32string line(c.line);
    const char32_t* hit = textsearch(compiled, line.data(), line.size(), nullptr, true, line.data(), line.size());
    EXPECT_EQ(hit ? int32_t(hit - line.data()) : -1, c.at);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EditorKeysSearch,
    ::testing::Values(SearchCase{"PlainIgnoresCase", U"BC", 0, 0, U"abcd", 1},
                      SearchCase{"MatchCase", U"BC", JSM_MATCHCASE, 0, U"abcdBC", 4},
                      SearchCase{"LiteralTakesPatternCharacters", U"a.c", 0, 0, U"abc a.c", 4},
                      SearchCase{"RegularExpression", U"a.c", JSM_REGEX, 0, U"xabc", 1},
                      SearchCase{"WholeWords", U"ab", JSM_WHOLEWORD, 0, U"abc ab", 4},
                      SearchCase{"EmptyIsKeptUncompiled", U"", 0, 0, U"", -1},
                      SearchCase{"ABadPatternIsReported", U"a(", JSM_REGEX, TS_PATTERN, U"", -1}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorKeys, WithoutATableTheSearchTextIsRefused) {
    jwm_release();
    EXPECT_EQ(jwm_setsearchtext(U"x", 0), 1);
    const char32_t* s;
    EXPECT_EQ(jwm_searchtext(&s), 0u);
    EXPECT_EQ(s, nullptr);
}

TEST_F(EditorKeys, ANewSearchTextReplacesTheOldAndTheModeRecompilesIt) {
    windows("");
    jwm_setsearchtext(U"one", 0);
    jwm_setsearchtext(U"two", 0);
    const char32_t* s;
    EXPECT_EQ(std::u32string(s, jwm_searchtext(&s)), U"two");
    jwm_setsearchmode(JSM_WHOLEWORD | JSM_WRAP);
    int32_t words = 0;
    ASSERT_NE(jwm_searchcompiled(&words), nullptr);
    EXPECT_EQ(words, 1);
    EXPECT_EQ(jwm_searchmode(), JSM_WHOLEWORD | JSM_WRAP);
}

TEST_F(EditorKeys, TheReplaceTextIsAPrivateFourByteCopy) {
    windows("");
    ProtectedLocal v;
    protpush(&v, A(mkwstr(u"new")));
    EXPECT_EQ(jwm_setreplace(v.pocket), 1);
    const char32_t* s;
    EXPECT_EQ(std::u32string(s, jwm_replacetext(&s)), U"new");
    EXPECT_NE(jwm_table()[JT_REPLACE], v.pocket) << "not the caller's array";
    protdrop(&v);
    jwm_setreplacetext(nullptr);
    EXPECT_EQ(jwm_replacetext(&s), 0u);
}

TEST_F(EditorKeys, AValueTextIsItsCharactersOrEmpty) {
    ProtectedLocal slot, v;
    protpush(&slot);
    protpush(&v, A(mkwstr(u"abc")));
    EXPECT_EQ(jwm_valuetext(&slot.pocket, v.pocket), 3u);
    EXPECT_EQ(ptype(P(slot.pocket)), uint32_t(ET_WCHAR32));
    EXPECT_EQ(jwm_valuetext(&slot.pocket, 0), 0u);
    protdrop(&v);
    protdrop(&slot);
}

// ---- queries by window ---------------------------------------------------------------------------

// Colouring by kind: the settings' bit for the kind, and for an editor its
// edit object's colouring too.
struct ColourCase {
    const char* name;
    int32_t kind;
    int32_t settings;
    int32_t objectcolouring;
    int32_t on;
};
class EditorKeysColour : public EditorKeys, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(EditorKeysColour, FollowsTheSettingsBitOfTheKind) {
    const ColourCase& c = GetParam();
    open(JK_SESSION);
    int32_t id = open(c.kind, EDT_FUNCTION);
    ProtectedLocal r;
    object(&r, id)->colouring = c.objectcolouring;
    protdrop(&r);
    jwm.colouring = c.settings;
    EXPECT_EQ(jwm_colouron(id), c.on);
    EXPECT_EQ(jwm_colouron(77), 0) << "no such window";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EditorKeysColour,
                         ::testing::Values(ColourCase{"EditorWithBitOne", JK_EDITOR, 1, 1, 1},
                                           ColourCase{"EditorWhoseObjectIsNotColoured", JK_EDITOR, 1, 0, 0},
                                           ColourCase{"EditorWithoutItsBit", JK_EDITOR, 6, 1, 0},
                                           ColourCase{"TracerWithBitFour", JK_TRACER, 4, 0, 1},
                                           ColourCase{"TracerWithoutItsBit", JK_TRACER, 3, 1, 0},
                                           ColourCase{"NoSettings", JK_EDITOR, 0, 1, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorKeys, SessionColouringIsBitTwo) {
    open(JK_SESSION);
    jwm.colouring = 2;
    EXPECT_EQ(jwm_colouron(0), 1);
    jwm.colouring = 5;
    EXPECT_EQ(jwm_colouron(0), 0);
}

TEST_F(EditorKeys, UndoIsOfferedByKindAndHistory) {
    sessionand(JK_TRACER, JK_EDITOR);
    EXPECT_EQ(jwm_canundo(100, 0), 1) << "the session always";
    EXPECT_EQ(jwm_canundo(101, 0), 0) << "a tracer never";
    EXPECT_EQ(jwm_canundo(102, 0), 0) << "an editor with no history";
    ProtectedLocal r;
    W undo = A(mkint(1));   // any record will do
    object(&r, 2)->undo = undo;
    protdrop(&r);
    EXPECT_EQ(jwm_canundo(102, 0), 1);
    EXPECT_EQ(jwm_canundo(102, 1), 0) << "no redo history";
    jwm.current = jwm_indexbyid(2);
    EXPECT_EQ(jwm_canundocur(-3), 1);
    EXPECT_EQ(jwm_canundo(555, 0), 0);
}

TEST_F(EditorKeys, AssistanceGoesToTheSessionOrTheEditorsWithTheKindsFlag) {
    windows("te");
    static std::vector<std::string> got;
    got.clear();
    jwmkeysvc.assist = [](W h, int32_t req, int32_t f) { got.push_back("s " + std::to_string(h) + " " + std::to_string(req) + " " + std::to_string(f)); };
    jwmkeysvc.editassist = [](W h, int32_t req, int32_t f) { got.push_back("e " + std::to_string(h) + " " + std::to_string(req) + " " + std::to_string(f)); };
    jwm_assist(100, 5, 1);
    jwm_assist(101, 6, 2);
    jwm_assist(102, 7, 0);
    jwm_assist(999, 8, 0);
    EXPECT_EQ(got, (std::vector<std::string>{"s 100 5 257", "e 101 6 514", "e 102 7 1024"}));
}

TEST_F(EditorKeys, AFocusLostUnderTheSwitchGoesBackToTheSession) {
    windows("e");
    static std::vector<W> focused;
    focused.clear();
    jwmkeysvc.focus = [] { return W(101); };
    jwmkeysvc.setfocus = [](W h) { focused.push_back(h); };
    jwm_lostfocus(101);
    jwm_refocus();
    EXPECT_TRUE(focused.empty()) << "the switch is off";
    jwm_focusswitch = 1;
    jwm_lostfocus(555);
    jwm_refocus();
    EXPECT_TRUE(focused.empty()) << "not a development window";
    jwm_lostfocus(101);
    jwm_refocus();
    jwm_refocus();
    EXPECT_EQ(focused, (std::vector<W>{100})) << "once, to the session";
}

TEST_F(EditorKeys, TabAskedOfTheSessionRemembersThePreviousWindow) {
    windows("ee");
    jwm_tabkey(CMD_TB);
    EXPECT_EQ(curid(), 2);
    EXPECT_EQ(jwm.previous, 0);
    jwm_tabkey(CMD_BT);
    EXPECT_EQ(curid(), 0);
    EXPECT_EQ(jwm.previous, jwm_indexbyid(2));
}

TEST_F(EditorKeys, TheOutputWindowIsMadeSureOfWhileActiveOrAfterAShutDown) {
    static int made;
    made = 0;
    jwmkeysvc.outwinensure = [] { made++; };
    jwm_state(12);
    EXPECT_EQ(made, 1);
    jwm.active = 0;
    jwm_state(12);
    EXPECT_EQ(made, 1);
    jwm.shutdown = true;
    jwm_state(12);
    EXPECT_EQ(made, 2);
    jwm.shutdown = false;
}

// ---- the workspace goes ----------------------------------------------------------------------------

TEST_F(EditorKeys, EveryEditorClosesBeforeTheWorkspaceGoesAndForgetsItsWindow) {
    sessionand(JK_EDITOR, JK_TRACER);
    ProtectedLocal r;
    object(&r, 1)->window = 101;
    // the editor is bound to no name: it goes all the same
    jwm_closeforws();
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(jwm_indexbyid(0), 0) << "the session stays";
    EXPECT_EQ(eo(&r.pocket)->window, 0) << "the edit object no longer names its window";
    protdrop(&r);
}

}  // namespace

// ---- the breakout in the error handler -------------------------------------------------------------

#include "editor/quaded.h"

namespace {

class EditorKeysBreakout : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        calls.clear();
        jwmkeysvc = keyrecorder();
        jwm.active = 1;
        errhook_set(EH_DEVTRANSIENT, jwm_errorhook);   // as the manager's start installs it
    }
    void TearDown() override {
        errhook_set(EH_DEVTRANSIENT, nullptr);
        jwm.active = 0;
        jwmkeysvc = JwmKeyService{};
        EditFixture::TearDown();
    }
};

// An error in a system function while a session line is edited stores the
// line back before the error is reported, and the session hears of it.
TEST_F(EditorKeysBreakout, AnErrorCommitsTheSessionLineFirst) {
    EXPECT_EQ(runquiet(U"⎕EX 1"), uint32_t(ERR_DOMAIN));
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "commit");
    EXPECT_EQ(calls[1], "sessionerror " + std::to_string(ERR_DOMAIN));
}

TEST_F(EditorKeysBreakout, WithoutTheEnvironmentAnErrorTouchesNoWindow) {
    jwm.active = 0;
    EXPECT_NE(runquiet(U"1÷0"), 0u);
    EXPECT_TRUE(calls.empty());
}

}  // namespace

namespace {

// The I-beam of the search settings reads and sets the window table's texts
// while there is a table.
class EditorKeysSearchBeam : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        jwm_newtable();
    }
    void TearDown() override {
        jwm_release();
        EditFixture::TearDown();
    }
    std::u32string item(int i) {
        W v = symget(look(u"zz"));
        return textof(static_cast<const W*>(pdata(P(v)))[i]);
    }
};

TEST_F(EditorKeysSearchBeam, SetsAndReadsTheTablesTexts) {
    run(U"zz←('find' 'repl' 5)(4454⌶)1");
    const char32_t* s;
    EXPECT_EQ(std::u32string(s, jwm_searchtext(&s)), U"find");
    EXPECT_EQ(std::u32string(s, jwm_replacetext(&s)), U"repl");
    EXPECT_EQ(jwm_searchmode(), 5);
    ASSERT_NE(jwm_searchcompiled(nullptr), nullptr);
    jwm_setsearchtext(U"other", 0);
    run(U"zz←4454⌶0");
    EXPECT_EQ(item(0), U"other") << "what the Find dialog set";
    EXPECT_EQ(item(1), U"repl");
}

}  // namespace
