// Marks in the window of a class script: each function's stops, traces and
// monitors are its own lines' and reach the script's lines through the
// place its source takes in the script, in both directions, and a mark set
// in a stopped tracer of the script reaches the function it falls in.
#include <string>
#include <vector>

#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "editfixture.h"
#include "editor/editmarks.h"
#include "editor/jwm.h"
#include "editor/scriptmarks.h"
#include "sysfns/qmarks.h"
#include "sysfns/quadvar.h"

namespace {

// The script's lines: two functions, a field between them.
const std::vector<std::u32string> SCRIPT = {
    U":Class Kls", U"∇ r←One", U" r←1", U" r←r+1", U"∇", U":Field Public f←0",
    U"", U"∇ r←Two y", U" r←y", U" r←r×2", U" r←r+1", U"∇", U":EndClass",
};

class EditorScriptMarks : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        oo_init();
        ooctors_init();
        oofix_init();
        qmarks_init();
        std::u32string fix = U"⎕FIX";
        for (const auto& l : SCRIPT) fix += U" (,'" + l + U"')";
        aplstarted = true;
        run(fix);
        aplstarted = false;
    }
    void TearDown() override {
        sysvar_reset = nullptr;
        oothischeck_hook = nullptr;
        editmarksvc.stopped = saved.stopped;
        editmarksvc.framemark = saved.framemark;
        EditFixture::TearDown();
    }
    EditMarkService saved = editmarksvc;

    // The class's script in the window, as the editor shows it.
    void openclass() {
        settexts(SCRIPT);
        E()->name = si_ref(A(look(u"Kls")));
        E()->edittype = EDT_CLASS;
    }
    W marks(W line) { return eline(ref(), line)->flags & LF_MARKS; }
    std::vector<W> allmarks() {
        std::vector<W> r;
        for (W i = 0; i < E()->linecount; i++) r.push_back(marks(i));
        return r;
    }
    // What ⎕STOP, ⎕TRACE or ⎕MONITOR report for a function of the class.
    std::u32string report(const std::u32string& expr) {
        aplstarted = true;
        run(U"zz←⍕" + expr);
        aplstarted = false;
        W v = symget(look(u"zz"));
        std::u32string s;
        for (UW i = 0; i < pocketcount(P(v)); i++) s += char32_t(charat(P(v), i));
        return s;
    }
};

struct Found {
    W first, end;
    std::u32string name;
};

TEST_F(EditorScriptMarks, TheFunctionsAndTheLinesTheyTake) {
    openclass();
    std::vector<Found> got;
    jedit_eachscriptfn(
        ref(),
        [](W*, W* sym, W first, W end, void* data) {
            W* n = P(*sym);
            static_cast<std::vector<Found>*>(data)->push_back(
                {first, end, std::u32string(symname(n), symname(n) + symnamelen(n))});
            return false;
        },
        &got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, U"One");
    EXPECT_EQ(got[1].name, U"Two");
    EXPECT_EQ(texts()[size_t(got[0].first)].find(U"r←One") != std::u32string::npos, true);
    EXPECT_EQ(texts()[size_t(got[1].first)].find(U"r←Two") != std::u32string::npos, true);
    EXPECT_GT(got[1].first, got[0].end - 1) << "the functions do not overlap";
}

TEST_F(EditorScriptMarks, EachFunctionsMarksLandOnItsOwnLinesInTheScript) {
    aplstarted = true;
    run(U"1 ⎕STOP 'Kls.One' ⋄ 2 3 ⎕STOP 'Kls.Two' ⋄ 1 ⎕TRACE 'Kls.Two'");
    aplstarted = false;
    openclass();
    jedit_loadmarks(ref(), JK_EDITOR);
    std::vector<W> want(size_t(E()->linecount), 0);
    want[2] = LF_STOP;                      // One[1]
    want[7 + 1] = LF_TRACE;                 // Two[1]
    want[7 + 2] = LF_STOP;                  // Two[2]
    want[7 + 3] = LF_STOP;                  // Two[3]
    // the header lines: One on line 1, Two on line 7
    ASSERT_NE(texts()[1].find(U"r←One"), std::u32string::npos);
    ASSERT_NE(texts()[7].find(U"r←Two"), std::u32string::npos);
    EXPECT_EQ(allmarks(), want);
}

TEST_F(EditorScriptMarks, AMarkSetInAStoppedTracerReachesTheFunctionItFallsIn) {
    openclass();
    inwindow(JK_TRACER);
    editmarksvc.stopped = [](W*) { return true; };
    jedit_setlinemarks(ref(), 9, LF_STOP);   // Two[2]
    EXPECT_EQ(report(U"⎕STOP 'Kls.Two'"), U"2");
    EXPECT_EQ(report(U"⎕STOP 'Kls.One'"), U"");
    jedit_setlinemarks(ref(), 3, LF_STOP);   // One[2]
    EXPECT_EQ(report(U"⎕STOP 'Kls.One'"), U"2");
    EXPECT_EQ(report(U"⎕STOP 'Kls.Two'"), U"2") << "the other function keeps its stop";
}

TEST_F(EditorScriptMarks, AMarkBetweenTheFunctionsReachesNone) {
    openclass();
    inwindow(JK_TRACER);
    editmarksvc.stopped = [](W*) { return true; };
    jedit_setlinemarks(ref(), 5, LF_STOP);   // the field
    EXPECT_EQ(marks(5), LF_STOP) << "the line shows it";
    EXPECT_EQ(report(U"⎕STOP 'Kls.One'"), U"");
    EXPECT_EQ(report(U"⎕STOP 'Kls.Two'"), U"");
}

TEST_F(EditorScriptMarks, AnEditorKeepsTheMarkInTheLineOnly) {
    openclass();
    inwindow(JK_EDITOR);
    editmarksvc.stopped = [](W*) { return true; };
    jedit_setlinemarks(ref(), 9, LF_STOP);
    EXPECT_EQ(marks(9), LF_STOP);
    EXPECT_EQ(report(U"⎕STOP 'Kls.Two'"), U"");
    EXPECT_EQ(E()->markschanged, 1);
}

TEST_F(EditorScriptMarks, WithoutABoundFrameOnlyTheFunctionTakesTheMark) {
    openclass();
    inwindow(JK_TRACER);
    editmarksvc.stopped = [](W*) { return true; };
    static std::vector<std::pair<W, W>> copies;
    copies.clear();
    editmarksvc.framemark = [](W*, W line, W marks) { copies.emplace_back(line, marks); };
    // no frame is bound to this window: the function alone takes the mark
    jedit_setlinemarks(ref(), 9, LF_STOP);
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(report(U"⎕STOP 'Kls.Two'"), U"2");
}

}  // namespace
