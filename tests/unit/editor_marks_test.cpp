// Stop, trace and monitor marks between an editor's lines and the
// function, and the location history that follows the text.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editcursor.h"
#include "editor/editfix.h"
#include "editor/editmarks.h"
#include "editor/jwm.h"
#include "memory/pockutil.h"
#include "sysfns/qmarks.h"

namespace {

struct FrameCalls {
    bool stopped = false;
    std::vector<std::pair<W, W>> marks;   // (line, marks) set in the frame's copy
    std::vector<int32_t> framemarks;      // what the frame holds
    std::vector<int32_t> shown;           // windows shown and activated
};
FrameCalls frame;

class EditorMarks : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        frame = FrameCalls{};
        joined = editmarksvc;
        editmarksvc = EditMarkService{
            [](W*) { return frame.stopped; },
            [](W*, W line, W marks) { frame.marks.emplace_back(line, marks); },
            [](W*) -> W* {
                if (frame.framemarks.empty()) return nullptr;
                W* v = getarray(ET_INT32, 1, frame.framemarks.size());
                std::copy(frame.framemarks.begin(), frame.framemarks.end(), static_cast<int32_t*>(pdata(v)));
                return v;
            },
        };
        locations() = 0;
        qmarks_init();
        run(U"⎕FX 'r←f y' 'r←y' 'r←r+1' 'r←r×2'");
        opename(u"f", NC_FN);
    }
    void TearDown() override {
        edit_release(&locations());
        editmarksvc = joined;
        EditFixture::TearDown();
    }
    EditMarkService joined{};   // as start-up leaves it
    // The value of an APL expression that must give one integer.
    static int32_t value(const std::u32string& expr) {
        run(U"zz←" + expr);
        return pock_intat(P(symget(look(u"zz"))), 0, -99);
    }
    std::vector<W> marks() {
        std::vector<W> r;
        for (W i = 0; i < E()->linecount; i++) r.push_back(eline(ref(), i)->flags & LF_MARKS);
        return r;
    }
};

TEST_F(EditorMarks, EditorMarksReachTheFunctionOnlyWhenStored) {
    jedit_setlinemarks(ref(), 2, LF_STOP | 0x1);   // bits outside the marks are not taken
    jedit_setlinemarks(ref(), 1, LF_TRACE);
    EXPECT_EQ(marks(), (std::vector<W>{0, LF_TRACE, LF_STOP, 0}));
    EXPECT_EQ(E()->markschanged, 1);
    EXPECT_EQ(value(U"⍬≡⎕STOP'f'"), 1);
    jedit_storemarks(ref(), 0, E()->linecount - 1);
    EXPECT_EQ(E()->markschanged, 0);
    EXPECT_EQ(value(U"(,2)≡⎕STOP'f'"), 1);
    EXPECT_EQ(value(U"(,1)≡⎕TRACE'f'"), 1);
    // clearing a mark in the editor clears it in the function
    jedit_setlinemarks(ref(), 2, 0);
    jedit_storemarks(ref(), 0, E()->linecount - 1);
    EXPECT_EQ(value(U"⍬≡⎕STOP'f'"), 1);
}

TEST_F(EditorMarks, AMarkDoesNotLiftARefusalToEditTheName) {
    E()->nameedit = NE_DISALLOW;
    jedit_setlinemarks(ref(), 1, LF_STOP);
    EXPECT_EQ(E()->nameedit, NE_DISALLOW);
    jedit_storemarks(ref(), 0, E()->linecount - 1);
    EXPECT_EQ(E()->nameedit, NE_DISALLOW);
}

TEST_F(EditorMarks, FixCopiesTheMarksIntoTheFunction) {
    // unchanged text: the marks alone go in
    jedit_setlinemarks(ref(), 2, LF_STOP);
    ASSERT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    EXPECT_EQ(value(U"(,2)≡⎕STOP'f'"), 1);
    EXPECT_EQ(E()->markschanged, 0);
    // changed text: the new definition carries the window's marks
    cursor(3, 6);
    type(U"+0");
    jedit_setlinemarks(ref(), 3, LF_TRACE);
    ASSERT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    EXPECT_EQ(value(U"(,2)≡⎕STOP'f'"), 1);
    EXPECT_EQ(value(U"(,3)≡⎕TRACE'f'"), 1);
}

TEST_F(EditorMarks, MonitoredLinesGetTheirTableRows) {
    jedit_setlinemarks(ref(), 1, LF_MONITOR);
    jedit_setlinemarks(ref(), 3, LF_MONITOR | LF_TRACE);
    jedit_storemarks(ref(), 0, E()->linecount - 1);
    EXPECT_EQ(value(U"2 5≡⍴⎕MONITOR'f'"), 1);
    EXPECT_EQ(value(U"1 3≡⊣/⎕MONITOR'f'"), 1);
    EXPECT_EQ(value(U"(,3)≡⎕TRACE'f'"), 1);
    run(U"zz←⍬ ⎕TRACE'f'");
    run(U"zz←f 4");
    EXPECT_EQ(value(U"1 1≡2⌷[2]⎕MONITOR'f'"), 1);   // both lines ran once
}

TEST_F(EditorMarks, StoppedTracerWritesTheFunctionAtOnce) {
    inwindow(JK_TRACER);
    frame.stopped = true;
    jedit_setlinemarks(ref(), 3, LF_STOP);
    EXPECT_EQ(value(U"(,3)≡⎕STOP'f'"), 1);
    EXPECT_TRUE(frame.marks.empty());
}

TEST_F(EditorMarks, RunningTracerSetsTheFramesCopyOnly) {
    inwindow(JK_TRACER);
    E()->memberfirst = 1;
    jedit_setlinemarks(ref(), 3, LF_STOP);
    EXPECT_EQ(value(U"⍬≡⎕STOP'f'"), 1);
    EXPECT_EQ(frame.marks, (std::vector<std::pair<W, W>>{{2, LF_STOP}}));
    EXPECT_EQ(E()->markschanged, 1);
}

struct LoadCase {
    const char* name;
    const char32_t* setup;
    int32_t kind;
    std::vector<int32_t> framemarks;
    std::vector<W> marks;
};
class EditorMarksLoad : public EditorMarks, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(EditorMarksLoad, LinesShowTheFunctionsMarks) {
    const LoadCase& c = GetParam();
    for (W i = 0; i < E()->linecount; i++) eline(ref(), i)->flags |= LF_MARKS | 0x1;
    if (*c.setup) run(c.setup);
    frame.framemarks = c.framemarks;
    jedit_loadmarks(ref(), c.kind);
    EXPECT_EQ(marks(), c.marks);
    for (W i = 0; i < E()->linecount; i++) EXPECT_EQ(eline(ref(), i)->flags & 0x1, 1) << "colouring bit of line " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorMarksLoad,
    ::testing::Values(
        LoadCase{"None", U"", JK_EDITOR, {}, {0, 0, 0, 0}},
        LoadCase{"EachKind", U"zz←2 ⎕STOP'f' ⋄ zz←1 ⎕TRACE'f' ⋄ zz←3 ⎕MONITOR'f'", JK_EDITOR, {},
                 {0, LF_TRACE, LF_STOP, LF_MONITOR}},
        LoadCase{"SeveralOnOneLine", U"zz←1 3 ⎕STOP'f' ⋄ zz←1 ⎕TRACE'f'", JK_EDITOR, {},
                 {0, LF_STOP | LF_TRACE, 0, LF_STOP}},
        LoadCase{"TracerAlsoTakesTheFramesCopy", U"zz←1 ⎕STOP'f'", JK_TRACER, {0, 0, LF_TRACE},
                 {0, 0, LF_TRACE, 0}},
        LoadCase{"EditorIgnoresTheFrame", U"zz←1 ⎕STOP'f'", JK_EDITOR, {0, 0, LF_TRACE}, {0, LF_STOP, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorMarks, LockedFunctionKeepsItsMarks) {
    run(U"zz←2 ⎕STOP'f'");
    run(U"⎕LOCK'f'");
    opename(u"f", NC_FN);
    jedit_setlinemarks(ref(), 1, LF_STOP);
    jedit_storemarks(ref(), 0, E()->linecount - 1);
    jedit_loadmarks(ref(), JK_EDITOR);
    EXPECT_EQ(marks()[1], LF_STOP);   // nothing read back over the lines
}

// ---- the location history ------------------------------------------------------------------

class EditorMarksHistory : public EditorMarks {
protected:
    void SetUp() override {
        EditorMarks::SetUp();
        jwm = jwm_startstate(true);
        for (JwmKindOps& k : jwmkinds) k = JwmKindOps{};
        jwmsvc = JwmWindowService{};
        jwmsvc.show = [](W hwnd, int32_t how) {
            if (how == 2) frame.shown.push_back(int32_t(hwnd));
        };
        jwm_newtable();
        ASSERT_EQ(jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 100, 0), 0);
        id = jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 101, ed.pocket);
        ASSERT_EQ(id, 1);
        settexts({U"a", U"b", U"c", U"d", U"e"});
    }
    void TearDown() override {
        jwm_release();
        jwmsvc = JwmWindowService{};
        jwm = jwm_startstate(false);
        EditorMarks::TearDown();
    }
    int32_t id = -1;
    // Insert n empty lines before line at.
    void insert(W at, W n) {
        W* v = getarray(ET_NESTED, 1, UW(n));
        linebuf() = A(v);
        for (W i = 0; i < n; i++) {
            ProtectedLocal t;
            protpush(&t, A(getarray(ET_WCHAR32, 1, 0)));
            W* l = editline_new(&t.pocket);
            protdrop(&t);
            static_cast<W*>(pdata(P(linebuf())))[i] = A(l);
        }
        jedit_insertlines(ref(), at);
    }
};

TEST_F(EditorMarksHistory, BackToThePlaceAfterLinesAbove) {
    cursor(3, 1);
    jedit_pushlocation(ref());
    cursor(0, 0);
    insert(1, 2);
    jwm_poplocation();
    EXPECT_EQ(E()->curline, 5);
    EXPECT_EQ(E()->curcol, 1);
    EXPECT_EQ(texts()[5], U"d");
    EXPECT_EQ(frame.shown, std::vector<int32_t>{101});
    EXPECT_FALSE(isref(locations()));
}

TEST_F(EditorMarksHistory, InsertingAtThatLineDropsItAndPlGoesToTheOlderOne) {
    cursor(1, 0);
    jedit_pushlocation(ref());
    cursor(3, 0);
    jedit_pushlocation(ref());
    insert(3, 1);
    cursor(0, 0);
    jwm_poplocation();
    EXPECT_EQ(E()->curline, 1);
    EXPECT_FALSE(isref(locations()));
}

TEST_F(EditorMarksHistory, DeletedLinesTakeTheirRecordsWith) {
    cursor(2, 0);
    jedit_pushlocation(ref());
    cursor(4, 0);
    jedit_pushlocation(ref());
    jedit_deletelines(ref(), 1, 2, 0);
    cursor(0, 0);
    jwm_poplocation();
    EXPECT_EQ(E()->curline, 2);
    EXPECT_EQ(texts()[2], U"e");
    EXPECT_FALSE(isref(locations()));
}

TEST_F(EditorMarksHistory, EmptyHistoryDoesNothing) {
    cursor(2, 1);
    jwm_poplocation();
    EXPECT_EQ(E()->curline, 2);
    EXPECT_EQ(E()->curcol, 1);
    EXPECT_TRUE(frame.shown.empty());
}

TEST_F(EditorMarksHistory, LineLimitedToTheTextAndRemovedWindowsForgotten) {
    cursor(4, 0);
    jedit_pushlocation(ref());
    settexts({U"only"});
    jwm_poplocation();
    EXPECT_EQ(E()->curline, 0);

    jedit_pushlocation(ref());
    jedit_pushlocation(ref());
    jedit_forgetlocations(id);
    EXPECT_FALSE(isref(locations()));
    // a record of a window that has gone is dropped without a move
    jedit_pushlocation(ref());
    P(locations())[LOC_ID] = 7;
    jwm_poplocation();
    EXPECT_FALSE(isref(locations()));
    EXPECT_EQ(frame.shown, std::vector<int32_t>{101});
}

// Closing a window takes its places off the history (the manager's removal
// does it, as start-up joins it), so PL goes straight to the older window.
TEST_F(EditorMarksHistory, ClosingAWindowForgetsItsPlacesAndPLGoesToTheOlderOne) {
    jwmsvc.removedhistory = saved.wm.removedhistory;
    cursor(3, 1);
    jedit_pushlocation(ref());
    ProtectedLocal other;
    protpush(&other, A(editobj_new(EDT_FUNCTION)));
    int32_t second = jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 102, other.pocket);
    jedit_pushlocation(&other.pocket);
    jedit_pushlocation(&other.pocket);
    protdrop(&other);
    jwm_closewindow(second, 0);
    ASSERT_EQ(jwm_indexbyid(second), -1);
    cursor(0, 0);
    jwm_poplocation();
    EXPECT_EQ(frame.shown, std::vector<int32_t>{101});
    EXPECT_EQ(E()->curline, 3);
    EXPECT_EQ(E()->curcol, 1);
    EXPECT_FALSE(isref(locations()));
}

}   // namespace
