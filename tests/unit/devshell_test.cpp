// The development windows' toolbar table, margin arithmetic and menu rules.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/devmargin.h"
#include "appshell/devmenus.h"
#include "appshell/devtoolbar.h"
#include "appshell/w3task.h"
#include "session/editbyname.h"

namespace {

std::vector<int> shownids(const ToolbarFor& w) {
    int rows[TOOLBAR_ROWS];
    int n = toolbarselect(w, rows);
    return std::vector<int>(rows, rows + n);
}
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; i++) v.push_back(i);
    return v;
}
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct ToolbarCase {
    const char* name;
    ToolbarFor w;
    std::vector<int> rows;
};

class ToolbarRows : public testing::TestWithParam<ToolbarCase> {};

TEST_P(ToolbarRows, EachWindowShowsItsButtons) {
    EXPECT_EQ(shownids(GetParam().w), GetParam().rows);
}

const std::vector<int> search = range(17, 32);
INSTANTIATE_TEST_SUITE_P(
    Kinds, ToolbarRows,
    testing::Values(
        ToolbarCase{"Tracer", {DW_TRACER, 0, false, false}, join(join(range(0, 13), search), {33})},
        ToolbarCase{"TracerSingleTrace", {DW_TRACER, 0, false, true}, join(join(range(0, 13), search), {33, 37})},
        ToolbarCase{"TracerEditorOnly", {DW_TRACER, 0, true, false}, join(range(0, 13), search)},
        ToolbarCase{"FunctionEditor", {DW_EDITOR, EDT_FUNCTION, false, false}, join(range(11, 16), search)},
        ToolbarCase{"VariableEditor", {DW_EDITOR, EDT_CHARMATRIX, false, false}, join(join(range(11, 13), {16}), search)},
        ToolbarCase{"ClassEditor", {DW_EDITOR, EDT_CLASS, false, false}, join(join(range(11, 16), search), range(33, 36))},
        ToolbarCase{"ClassEditorOnly", {DW_EDITOR, EDT_CLASS, true, false}, join(range(11, 16), search)},
        ToolbarCase{"NamespaceEditor", {DW_EDITOR, EDT_NAMESPACE, false, false},
                    join(join(range(11, 16), search), range(33, 36))}),
    [](const testing::TestParamInfo<ToolbarCase>& i) { return std::string(i.param.name); });

TEST(DevToolbar, ButtonsTakeTheImageAndCodeOfTheFirstRowWithTheirId) {
    EXPECT_EQ(toolbarcode(304), -7) << "Save changes and return sends the quit code";
    EXPECT_EQ(toolbarimage(304), 2);
    EXPECT_EQ(toolbarcode(300), -4);
    EXPECT_EQ(toolbarcode(308), -1) << "the interrupt";
    EXPECT_EQ(toolbarcode(313), -39);
    EXPECT_EQ(toolbarcode(314), -40);
    for (int own : {310, 312, 317, 319, 320, 323, 326, 327}) EXPECT_EQ(toolbarcode(own), 0) << own;
    EXPECT_EQ(toolbarcode(999), 0) << "not in the table";
    EXPECT_EQ(toolbarimage(999), -1);
}

TEST(DevToolbar, CheckButtonsFollowTheSearchOptionsLineNumbersAndTree) {
    struct Row {
        int id;
        uint32_t opts;
        bool lines, tree, checked;
    } rows[] = {
        {323, SO_CASE, false, false, true},   {323, SO_WORD, false, false, false}, {324, SO_WORD, false, false, true},
        {325, SO_REGEX, false, false, true},  {319, SO_HIDDEN, false, false, true}, {319, 0x7F, false, false, false},
        {317, 0xFF, true, false, true},       {317, 0xFF, false, true, false},     {326, 0, false, true, true},
        {313, 0xFF, true, true, false},
    };
    for (const Row& r : rows) EXPECT_EQ(toolbarchecked(r.id, r.opts, r.lines, r.tree), r.checked) << r.id << " " << r.opts;
}

// ---- margin ---------------------------------------------------------------

TEST(DevMargin, TheStopColumnWidthCountsTheSubColumnsShown) {
    struct Row {
        uint32_t mask;
        int w;
        bool limited;
        int chars;
    } rows[] = {
        {LF_MARKS, 8, false, 4},  // (3·10 + 7) / 8
        {0, 8, false, 0},         {LF_STOP, 8, false, 2}, {LF_TRACE | LF_STOP, 8, false, 3},
        {LF_MARKS, 16, false, 4}, {LF_MARKS, 8, true, 0}, {LF_MARKS, 0, false, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(tsmwidthof(r.mask, r.w, r.limited), r.chars) << r.mask << " " << r.w;
    EXPECT_EQ(tsmsubwidthof(32, LF_MARKS), 10);
    EXPECT_EQ(tsmsubwidthof(16, LF_STOP), 15);
    EXPECT_EQ(tsmsubwidthof(16, 0), 0);
}

TEST(DevMargin, HitTestFindsTheShownSubColumnALineCanTake) {
    struct Row {
        uint32_t mask;
        int x;
        uint32_t kind;
        bool tracer, whole;
        uint32_t hit;
    } rows[] = {
        {LF_MARKS, 0, LK_ALLMARKS, false, false, LF_TRACE},
        {LF_MARKS, 10, LK_ALLMARKS, false, false, LF_STOP},
        {LF_MARKS, 29, LK_ALLMARKS, false, false, LF_MONITOR},
        {LF_MARKS, 30, LK_ALLMARKS, false, false, 0},
        {LF_TRACE | LF_MONITOR, 10, LK_ALLMARKS, false, false, LF_MONITOR},
        {LF_MARKS, 15, LK_STOPONLY, false, false, LF_STOP},
        {LF_MARKS, 5, LK_STOPONLY, false, false, 0},    // trace on a stop-only line
        {LF_MARKS, 25, LK_STOPONLY, false, false, 0},   // monitor on a stop-only line
        {LF_MARKS, 15, LK_STOPONLY, true, false, 0},    // a tracer not showing the script
        {LF_MARKS, 15, LK_STOPONLY, true, true, LF_STOP},
        {LF_MARKS, 15, 0, false, false, 0},
        {LF_MARKS, -1, LK_ALLMARKS, false, false, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(tsmhitof(r.mask, r.x, 10, r.kind, r.tracer, r.whole), r.hit) << r.mask << " x " << r.x << " kind " << r.kind;
    EXPECT_EQ(tsmsubleft(LF_MARKS, LF_MONITOR, 10), 20);
    EXPECT_EQ(tsmsubleft(LF_STOP | LF_MONITOR, LF_MONITOR, 10), 10);
    EXPECT_EQ(tsmsubleft(LF_STOP, LF_TRACE, 10), -1);
}

TEST(DevMargin, MarksAreCentredSquaresWithClockHandsForTheMonitor) {
    PixRect sq = tsmmarksquare({10, 20, 20, 36}, 8);
    EXPECT_EQ(sq.right - sq.left, 9);
    EXPECT_EQ(sq.bottom - sq.top, 9);
    EXPECT_EQ(sq.left, 10);
    EXPECT_EQ(sq.top, 23);
    PixRect none = tsmmarksquare({10, 20, 20, 36}, 1);
    EXPECT_EQ(none.right, none.left) << "no mark below a width of 2";
    int32_t xy[6];
    tsmhands(sq, 8, 10, xy);
    EXPECT_EQ(std::vector<int32_t>(xy, xy + 6), (std::vector<int32_t>{14, 25, 14, 27, 12, 27}));
    tsmhands(sq, 8, 24, xy);
    EXPECT_EQ(xy[1], 26) << "a wide cell's hands start 3 pixels in";
}

TEST(DevMargin, OutlineBoxesAndLinesByTheCell) {
    OutlinePens p = outlinepens(8);
    EXPECT_EQ(p.thin, 1);
    EXPECT_EQ(p.thick, 2);
    EXPECT_EQ(p.inset, 2);
    EXPECT_EQ(outlinepens(32).thin, 3);
    EXPECT_EQ(outlinepens(32).thick, 6);
    PixRect b = outlinebox(8, 16, 0);
    EXPECT_EQ(std::vector<int32_t>({b.left, b.top, b.right, b.bottom}), (std::vector<int32_t>{4, 5, 12, 13}));
    EXPECT_EQ(outlinebox(8, 16, 2).top, 37) << "two rows down";
    EXPECT_EQ(outlinebox(9, 16, 0).left, 5) << "centred on x = w";
    int32_t xy[6];
    outlineline(8, 16, 0, 3, 2, xy);
    EXPECT_EQ(std::vector<int32_t>(xy, xy + 6), (std::vector<int32_t>{8, 13, 8, 62, 12, 62}));
}

TEST(DevMargin, AClickTakesEffectOnlyWhenReleasedInsideTheCell) {
    struct Row {
        uint32_t flags, bit;
        int crossings;
        int64_t result;
    } rows[] = {
        {0, LF_STOP, 0, LF_STOP},                     // pressed and released inside: set
        {0, LF_STOP, 1, -1},                          // moved out and released: nothing
        {0, LF_STOP, 2, LF_STOP},                     // out and back in: set
        {LF_STOP | LF_TRACE, LF_STOP, 0, LF_TRACE},   // clears only its own mark
        {LF_STOP | LF_TRACE, LF_STOP, 1, -1},
        {LF_MONITOR | 0x1000, LF_TRACE, 0, LF_MONITOR | LF_TRACE},  // other flag bits are not marks
    };
    for (const Row& r : rows) {
        MarkPress p = markpress(r.flags, r.bit);
        EXPECT_EQ(p.pending, !(r.flags & r.bit));
        for (int k = 0; k < r.crossings; k++) markcross(p);
        EXPECT_EQ(markrelease(p), r.result) << r.flags << " " << r.crossings;
    }
}

TEST(DevMargin, CompilerTipIsTheReasonOnlyForALineThatFailed) {
    char16_t t[256];
    DevLine failed{0, 0, LK_ALLMARKS, 3, nullptr, 0, u"unsupported primitive"};
    EXPECT_TRUE(compilemarked(failed));
    EXPECT_EQ(compiletiptext(failed, t, 256), 3);
    EXPECT_EQ(std::u16string(t), u"Optimisation failed:\nunsupported primitive");
    DevLine compiled{0, 0, LK_ALLMARKS, 0, nullptr, 0, nullptr};
    EXPECT_FALSE(compilemarked(compiled));
    EXPECT_EQ(compiletiptext(compiled, t, 256), 0);
    EXPECT_EQ(std::u16string(t), u"") << "a compiled line's tip is empty";
    DevLine cleared{0, 0, LK_STOPONLY | LK_COMPILED, 3, nullptr, 0, u"x"};
    EXPECT_FALSE(compilemarked(cleared));
    EXPECT_EQ(std::u16string(t), u"");
    DevLine plain{0, 0, 0, 3, nullptr, 0, u"x"};
    EXPECT_EQ(compiletiptext(plain, t, 256), 0) << "a line that takes no marks";
    DevLine longreason{0, 0, LK_ALLMARKS, 1, nullptr, 0, u"abcdefghijklmnopqrstuvwxyz"};
    compiletiptext(longreason, t, 24);
    EXPECT_EQ(std::u16string(t), u"Optimisation failed:\nab") << "cut to the buffer";
}

TEST(DevMargin, LongLineArrowAndPopupPlacement) {
    int32_t x[16], y0[16], y1[16];
    int32_t n = longlinestrokes(100, 32, 16, 8, x, y0, y1, 16);
    ASSERT_EQ(n, 5);
    for (int32_t i = 0; i < n; i++) {
        EXPECT_EQ(x[i], 98 - i);
        EXPECT_EQ(y1[i] - y0[i], 2 * i + 1) << "two pixels longer each";
        EXPECT_EQ(y0[i] + y1[i], 2 * 40 + 1) << "centred on the row's middle";
    }
    EXPECT_EQ(longlinestrokes(100, 0, 16, 3, x, y0, y1, 16), 1) << "at least one stroke";
    EXPECT_EQ(screencharsof(1024, 768, 8, 16), int64_t(129) * 49);

    // fits on one row: starts at the window's left edge, pulled in from the right
    PopupPlace p = linepopupplace(50, 8, 16, 100, 200, 3, 0, 1024);
    EXPECT_EQ(p.x, 97);
    EXPECT_EQ(p.y, 3 * 16 + 200 - 1);
    EXPECT_EQ(p.width, 8 * 50 + 2);
    EXPECT_EQ(p.height, 18);
    p = linepopupplace(50, 8, 16, 900, 0, 0, 0, 1024);
    EXPECT_EQ(p.x, 1024 - 400 - 3) << "kept inside the work area";
    // too long: from the work area's left edge + 12, wrapped
    p = linepopupplace(300, 8, 16, 100, 0, 0, 0, 1024);
    EXPECT_EQ(p.x, 9);
    EXPECT_EQ(p.perrow, (1024 - 12) / 8);
    EXPECT_EQ(p.rows, 3);
    EXPECT_EQ(p.width, 8 * p.perrow + 2);
    EXPECT_EQ(p.height, 3 * 16 + 2);
    char16_t pre[64];
    EXPECT_EQ(linepopupprefix(12, 6, pre), 6);
    EXPECT_EQ(std::u16string(pre), u"[12]  ");
    EXPECT_EQ(linepopupprefix(12345, 3, pre), 7);
    EXPECT_EQ(std::u16string(pre), u"[12345]");
}

TEST(DevMargin, TheMaskComesFromTheSettingAndShowsAllWhenAbsent) {
    tsmreset();
    setcmditems(0, nullptr);
    EXPECT_EQ(tsmmask(), LF_MARKS);
    tsmreset();
    const char16_t* items[] = {u"TraceStopMonitor=64"};
    setcmditems(1, items);
    EXPECT_EQ(tsmmask(), LF_STOP);
    EXPECT_EQ(tsmflip(61584), LF_STOP | LF_TRACE);
    EXPECT_EQ(tsmflip(61585), LF_TRACE);
    EXPECT_EQ(tsmflip(61586), LF_TRACE | LF_MONITOR);
    EXPECT_EQ(tsmflip(61587), 0u) << "not a view command";
    EXPECT_EQ(tsmmask(), LF_TRACE | LF_MONITOR);
    setcmditems(0, nullptr);
    tsmreset();
}

// The columns stand left to right in their fixed order, each only while
// shown and wide; the text takes the rest, the long-line marker the last cell.
TEST(DevMargin, ColumnsStandInTheirOrderAndTheTextTakesTheRest) {
    DevWindowInfo i{};
    i.charwidth = 8;
    i.linenumberwidth = 5;
    struct Case {
        const char* name;
        uint32_t columns;
        int32_t tsmchars, compilechars;
        std::vector<MarginColumn> want;
    };
    const Case cases[] = {
        {"text alone", 0, 3, 1, {{MC_TEXT, 0, 400}}},
        {"every column",
         mcbit(MC_LINENUMBERS) | mcbit(MC_FNLINENUMBERS) | mcbit(MC_TSM) | mcbit(MC_OUTLINE) | mcbit(MC_COMPILE) |
             mcbit(MC_LONGLINE),
         3,
         1,
         {{MC_LINENUMBERS, 0, 40},
          {MC_FNLINENUMBERS, 40, 80},
          {MC_TSM, 80, 104},
          {MC_OUTLINE, 104, 120},
          {MC_COMPILE, 120, 128},
          {MC_TEXT, 128, 392},
          {MC_LONGLINE, 392, 400}}},
        {"a column of no width is not there", mcbit(MC_TSM) | mcbit(MC_COMPILE) | mcbit(MC_OUTLINE), 0, 0,
         {{MC_OUTLINE, 0, 16}, {MC_TEXT, 16, 400}}},
    };
    for (const Case& c : cases) {
        i.columns = c.columns;
        for (const MarginColumn& w : c.want) {
            for (int32_t x : {w.left, w.right - 1}) {
                MarginColumn got = margincolumnat(i, c.tsmchars, c.compilechars, 400, x);
                EXPECT_EQ(got.kind, w.kind) << c.name << " at " << x;
                EXPECT_EQ(got.left, w.left) << c.name << " at " << x;
                EXPECT_EQ(got.right, w.right) << c.name << " at " << x;
            }
            EXPECT_EQ(margincolumn(i, c.tsmchars, c.compilechars, 400, w.kind).left, w.left) << c.name;
        }
        EXPECT_EQ(margincolumnat(i, c.tsmchars, c.compilechars, 400, 400).kind, 0) << c.name << ": past the edge";
        EXPECT_EQ(margincolumnat(i, c.tsmchars, c.compilechars, 400, -1).kind, 0) << c.name;
    }
    i.columns = mcbit(MC_TSM);
    EXPECT_EQ(margincolumn(i, 3, 1, 400, MC_OUTLINE).kind, 0) << "not shown";
    // a window narrower than its margin: the columns end at its edge
    i.columns = mcbit(MC_LINENUMBERS) | mcbit(MC_TSM);
    MarginColumn t = margincolumn(i, 3, 1, 50, MC_TSM);
    EXPECT_EQ(t.left, 40);
    EXPECT_EQ(t.right, 50);
    EXPECT_EQ(margincolumn(i, 3, 1, 50, MC_TEXT).right, 50);
}

// ---- the window manager's stand-in table --------------------------------------

int shown, ended, endcode;
void *shownwindow, *endedwindow;

TEST(DevWindowTable, TheStandInKeepsTheRecordsOfTheFormsOpened) {
    DevWindowService was = devwinsvc;
    DevShellHooks hooks = devshellhooks;
    devshellhooks = {[](void* w) { shown++, shownwindow = w; },
                     [](void* w, int32_t code) { ended++, endedwindow = w, endcode = code; }};
    int a, b, c;   // three windows' addresses
    devwinsvc.bind(&a, 7, DW_TRACER);
    devwinsvc.bind(&b, 8, DW_TRACER);
    devwinsvc.bind(&c, 9, DW_EDITOR);
    struct Record {
        void* window;
        int32_t id, kind;
        uint32_t editkind;
    };
    for (Record r : {Record{&a, 7, DW_TRACER, 0}, Record{&b, 8, DW_TRACER, 0}, Record{&c, 9, DW_EDITOR, 1}}) {
        EXPECT_EQ(devwinsvc.windowbyid(r.id), r.window) << r.id;
        EXPECT_EQ(devwinsvc.idof(r.window), r.id);
        EXPECT_EQ(devwinsvc.kindof(r.window), r.kind);
        EXPECT_EQ(devwinsvc.editkind(r.window), r.editkind);
        EXPECT_TRUE(devwinsvc.intable(r.window));
        DevWindowInfo info;
        EXPECT_FALSE(devwinsvc.info(r.window, &info)) << "no window manager: no state";
    }
    EXPECT_TRUE(devwinsvc.samestack(&a, &b));
    EXPECT_FALSE(devwinsvc.samestack(&a, &c));
    EXPECT_TRUE(devwinsvc.windoworder(&b, &a)) << "a's record comes first";
    EXPECT_FALSE(devwinsvc.windoworder(&a, &b));
    int none;
    EXPECT_TRUE(devwinsvc.windoworder(&a, &none)) << "no development window";
    EXPECT_FALSE(devwinsvc.windoworder(&none, &a));
    // the Window menu's command shows the window; AB ends its edit
    shown = ended = 0;
    devwinsvc.activate(8);
    devwinsvc.activate(99);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownwindow, &b);
    devwinsvc.docommand(&c, -7);
    devwinsvc.docommand(&c, -84);
    EXPECT_EQ(ended, 1) << "only AB ends the edit";
    EXPECT_EQ(endedwindow, &c);
    EXPECT_EQ(endcode, -84);
    // rectangles kept per kind
    DevBox kept{10, 20, 300, 200}, got{};
    devwinsvc.keptrect(DW_EDITOR, &kept, true);
    devwinsvc.keptrect(DW_EDITOR, &got, false);
    EXPECT_EQ(got.right, 300);
    devwinsvc.keptrect(DW_TRACER, &got, false);
    EXPECT_EQ(got.right, 0) << "the tracers' own";
    for (void* w : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&c)}) devwinsvc.release(w);
    EXPECT_EQ(devwinsvc.windowbyid(8), nullptr);
    EXPECT_EQ(devwinsvc.kindof(&b), -1);
    EXPECT_FALSE(devwinsvc.intable(&b));
    devwinsvc = was;
    devshellhooks = hooks;
}

// Editor-only and the preview handler are the one limited process that the
// toolbar, the margins and the forms ask about.
TEST(DevWindowTable, TheLimitedProcessIsEditorOnlyOrThePreview) {
    bool (*preview)() = devpreviewprocess;
    setcmditems(0, nullptr);
    EXPECT_FALSE(devlimitedprocess());
    editonlyflag_standin = true;
    EXPECT_TRUE(devlimitedprocess());
    EXPECT_EQ(tsmwidthof(LF_MARKS, 8, devlimitedprocess()), 0);
    editonlyflag_standin = false;
    const char16_t* items[] = {u"-EDITONLY"};
    setcmditems(1, items);
    EXPECT_TRUE(devlimitedprocess());
    setcmditems(0, nullptr);
    devpreviewprocess = [] { return true; };
    EXPECT_TRUE(devlimitedprocess());
    EXPECT_FALSE(editonly_standin()) << "the preview is not editor-only";
    devpreviewprocess = preview;
}

// ---- menus ------------------------------------------------------------------

TEST(DevMenus, EditorMenuCommandsBecomeKeyboardCodes) {
    std::map<int, int> rows = {{61446, -51}, {61452, -43},  {61482, -43}, {61453, -7},   {61454, -3},  {61467, -35},
                               {61468, -34}, {61469, -21},  {61470, -22}, {61471, -32},  {61472, -33}, {61473, -30},
                               {61474, -31}, {61475, -25},  {61476, -28}, {61617, -111}, {61480, -100}, {61481, -99},
                               {61483, -44}, {61484, -4},   {61505, -89}, {61516, -103}, {61517, -104}, {61518, -94},
                               {61519, -95}, {61521, -92},  {61523, -112}, {61524, -97}, {61532, -113}, {61533, -114},
                               {61534, -115}, {61531, 0},   {61535, 0},   {61444, 0}};
    for (auto [command, code] : rows) EXPECT_EQ(editormenucode(command), code) << command;
}

TEST(DevMenus, ShortcutReplacesTheTextAfterATab) {
    struct Row {
        const char16_t *caption, *key, *out;
    } rows[] = {
        {u"&Copy", u"Control+C", u"&Copy\tControl+C"},
        {u"&Copy\tCtrl+Old", u"Control+C", u"&Copy\tControl+C"},
        {u"&Copy\tCtrl+Old", u"(None)", u"&Copy\tCtrl+Old"},
        {u"&Copy", u"", u"&Copy"},
    };
    char16_t out[256];
    for (const Row& r : rows) {
        captionwithshortcut(r.caption, r.key, out);
        EXPECT_EQ(std::u16string(out), r.out);
    }
    std::u16string lng(254, u'x');
    EXPECT_EQ(captionwithshortcut(lng.c_str(), u"Control+C", out), 255) << "at most 255 characters";
}

TEST(DevMenus, StopAndHelpCaptionsFillTheirTemplatesAsText) {
    struct Row {
        const char16_t *tmpl, *name;
        int line;
        bool built;
        const char16_t* out;
    } rows[] = {
        {u"Stop on line %i of %s", u"foo", 3, true, u"Stop on line 3 of foo"},
        {u"Stop on line %i of %s", u"foo", 0, true, u"Stop on line 1 of foo"},
        {u"Stop on line %i of %s", u"foo", -5, true, u"Stop on line 1 of foo"},
        {u"Stop %s", u"%n%s%x", 2, true, u"Stop %n%s%x"},  // the name is text, not a format
        {u"Stop %d of %s", u"foo", 3, false, u"Stop %d of %s"},
        {u"Stop 100%", u"foo", 3, false, u"Stop 100%"},
        {u"Stop on line %i of %s", nullptr, 3, false, u"Stop"},
    };
    char16_t out[256];
    for (const Row& r : rows) {
        EXPECT_EQ(stopcaptiontext(r.tmpl, r.name, r.line, out), r.built) << std::string(r.tmpl, r.tmpl + 4);
        EXPECT_EQ(std::u16string(out), r.out);
    }
    std::u16string big(250, u'n');
    EXPECT_FALSE(stopcaptiontext(u"Stop %s", big.c_str(), 1, out)) << "would not fit";
    EXPECT_EQ(std::u16string(out), u"Stop %s");
    std::u16string name(100, u'n');
    EXPECT_FALSE(stopcaptiontext(u"%s %s %s", name.c_str(), 1, out)) << "three copies do not fit in 255";
    EXPECT_TRUE(helpcaptiontext(u"Help on %s", u"⍴", out));
    EXPECT_EQ(std::u16string(out), u"Help on ⍴");
    EXPECT_FALSE(helpcaptiontext(u"Help on %s line %i", u"x", out)) << "no number in a help caption";
    EXPECT_FALSE(helpcaptiontext(u"Help on %s", nullptr, out));
    EXPECT_EQ(std::u16string(out), u"Help");
}

// A menu of items by command: enabled, checked and captions, as the rules leave them.
struct FakeMenu {
    struct Item {
        bool enabled = true, checked = false;
        std::u16string caption;
        int shortcut = 0;
    };
    std::map<int32_t, Item> items;
    explicit FakeMenu(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) items[id] = {};
    }
    MenuOps ops() {
        return {this,
                [](void* m, int32_t c) { return static_cast<FakeMenu*>(m)->items.count(c) > 0; },
                [](void* m, int32_t c, bool on) {
                    auto& it = static_cast<FakeMenu*>(m)->items;
                    if (it.count(c)) it[c].enabled = on;
                },
                [](void* m, int32_t c, bool on) {
                    auto& it = static_cast<FakeMenu*>(m)->items;
                    if (it.count(c)) it[c].checked = on;
                },
                [](void* m, int32_t c, const char16_t* t) {
                    auto& it = static_cast<FakeMenu*>(m)->items;
                    if (it.count(c)) it[c].caption = t;
                },
                [](void* m, int32_t c, int32_t code) {
                    auto& it = static_cast<FakeMenu*>(m)->items;
                    if (it.count(c)) it[c].shortcut = code;
                },
                [](void* m, bool gray) {
                    for (auto& [id, item] : static_cast<FakeMenu*>(m)->items) item.enabled = !gray;
                }};
    }
    bool on(int32_t c) { return items.at(c).enabled; }
    bool checked(int32_t c) { return items.at(c).checked; }
};

MenuState state(int32_t kind, uint32_t types = 0, bool readonly = false) {
    MenuState s{};
    s.w.kind = kind;
    s.w.edittype = types;
    s.w.readonly = readonly;
    s.w.canundo = s.w.canredo = true;
    s.w.selection = true;
    s.w.syntax = SYN_APL;
    s.tsm = LF_MARKS;
    return s;
}

FakeMenu editpopup() {
    return FakeMenu{CM_UNDO, CM_REDO, CM_CUT, CM_COPY, CM_PASTE, CM_CLEAR, CM_SELECTALL, CM_OPEN, CM_DELETE,
                    CM_REFORMAT, CM_AUTOFORMAT, CM_FIND, CM_REPLACE, CM_HIGHLIGHTALL};
}

TEST(DevMenus, TheSessionsEditPopupStepsBackAndForward) {
    FakeMenu m = editpopup();
    resmenurules(state(DW_SESSION), m.ops());
    EXPECT_EQ(m.items[CM_UNDO].caption, u"&Back");
    EXPECT_EQ(m.items[CM_REDO].caption, u"&Fwd");
    EXPECT_EQ(m.items[CM_UNDO].shortcut, -35);
    EXPECT_EQ(m.items[CM_REDO].shortcut, -34);
    EXPECT_FALSE(m.on(CM_SELECTALL));
    EXPECT_FALSE(m.on(CM_OPEN)) << "no open line outside a writable editor";
    EXPECT_TRUE(m.on(CM_CUT));
    FakeMenu e = editpopup();
    resmenurules(state(DW_EDITOR, EDT_FUNCTION), e.ops());
    EXPECT_EQ(e.items[CM_UNDO].caption, u"&Undo");
    EXPECT_EQ(e.items[CM_REDO].caption, u"&Redo");
    for (int32_t c : {CM_CUT, CM_COPY, CM_SELECTALL, CM_OPEN, CM_REFORMAT, CM_REPLACE, CM_FIND, CM_HIGHLIGHTALL})
        EXPECT_TRUE(e.on(c)) << c;
}

TEST(DevMenus, EditPopupRulesByWindow) {
    struct Row {
        const char* what;
        MenuState s;
        std::map<int32_t, bool> enabled;
    };
    MenuState noundo = state(DW_EDITOR, EDT_FUNCTION);
    noundo.w.canundo = false;
    noundo.w.selection = false;
    noundo.w.syntax = SYN_NONE;
    Row rows[] = {
        {"tracer", state(DW_TRACER),
         {{CM_CUT, false}, {CM_COPY, false}, {CM_REPLACE, false}, {CM_FIND, true}, {CM_UNDO, false}}},
        {"read-only editor", state(DW_EDITOR, EDT_FUNCTION, true),
         {{CM_CUT, false}, {CM_REFORMAT, false}, {CM_OPEN, false}, {CM_REPLACE, false}, {CM_FIND, true}}},
        {"editor without undo, selection or syntax", noundo,
         {{CM_UNDO, false}, {CM_REDO, true}, {CM_COPY, false}, {CM_HIGHLIGHTALL, false}, {CM_CUT, true}}},
    };
    for (const Row& r : rows) {
        FakeMenu m = editpopup();
        resmenurules(r.s, m.ops());
        for (auto [c, on] : r.enabled) EXPECT_EQ(m.on(c), on) << r.what << " " << c;
    }
}

TEST(DevMenus, WholeMenusGrayWhileConfiguringPrintingOrBlocked) {
    for (int k = 0; k < 3; k++) {
        MenuState s = state(DW_EDITOR, EDT_FUNCTION);
        (k == 0 ? s.configuring : k == 1 ? s.printing : s.blocked) = true;
        FakeMenu m = editpopup();
        resmenurules(s, m.ops());
        for (auto& [id, item] : m.items) EXPECT_FALSE(item.enabled) << k << " " << id;
        EXPECT_EQ(m.items[CM_UNDO].caption, u"") << "nothing else changes";
    }
}

TEST(DevMenus, FileViewSyntaxAndMarginChecks) {
    FakeMenu file{CM_FIX, CM_EDIT, CM_EXIT, CM_ABORT, CM_PARTFIX, CM_FIXSCRIPT};
    MenuState tracer = state(DW_TRACER);
    resmenurules(tracer, file.ops());
    EXPECT_FALSE(file.on(CM_FIX));
    EXPECT_TRUE(file.on(CM_EDIT));
    EXPECT_FALSE(file.on(CM_ABORT));
    EXPECT_FALSE(file.on(CM_EXIT)) << "not the tracer of the innermost frame";
    EXPECT_FALSE(file.on(CM_FIXSCRIPT));
    tracer.w.innermost = true;
    resmenurules(tracer, file.ops());
    EXPECT_TRUE(file.on(CM_EXIT));
    resmenurules(state(DW_EDITOR, EDT_CLASS), file.ops());
    EXPECT_TRUE(file.on(CM_FIX));
    EXPECT_FALSE(file.on(CM_EDIT));
    EXPECT_TRUE(file.on(CM_ABORT));
    EXPECT_TRUE(file.on(CM_PARTFIX));
    MenuState busy = state(DW_EDITOR, EDT_CLASS);
    busy.busy = true;
    resmenurules(busy, file.ops());
    for (auto& [id, item] : file.items) EXPECT_FALSE(item.enabled) << id;

    FakeMenu view{CM_LINENUMBERS, CM_FNLINENUMBERS, CM_OUTLINING, CM_EXPANDALL, CM_COLLAPSEALL, CM_OUTLINEEND,
                  CM_TREEVIEW, CM_COMPILEERRORS, CM_TSMTRACE, CM_TSMTRACE + 1, CM_TSMTRACE + 2};
    MenuState s = state(DW_EDITOR, EDT_FUNCTION);
    s.w.columns = mcbit(MC_LINENUMBERS) | mcbit(MC_FNLINENUMBERS) | mcbit(MC_COMPILE);
    s.tsm = LF_STOP;
    resmenurules(s, view.ops());
    EXPECT_TRUE(view.checked(CM_LINENUMBERS));
    EXPECT_FALSE(view.on(CM_FNLINENUMBERS)) << "a function has no function line numbers";
    EXPECT_FALSE(view.checked(CM_FNLINENUMBERS));
    EXPECT_FALSE(view.checked(CM_OUTLINING));
    EXPECT_FALSE(view.on(CM_EXPANDALL));
    EXPECT_FALSE(view.on(CM_OUTLINEEND));
    EXPECT_TRUE(view.checked(CM_COMPILEERRORS));
    EXPECT_FALSE(view.checked(CM_TSMTRACE));
    EXPECT_TRUE(view.checked(CM_TSMTRACE + 1));
    EXPECT_FALSE(view.checked(CM_TSMTRACE + 2));
    s.w.edittype = EDT_CLASS;
    s.w.columns |= mcbit(MC_OUTLINE);
    s.w.treeview = true;
    resmenurules(s, view.ops());
    EXPECT_TRUE(view.on(CM_FNLINENUMBERS));
    EXPECT_TRUE(view.checked(CM_FNLINENUMBERS));
    EXPECT_TRUE(view.checked(CM_OUTLINING));
    EXPECT_TRUE(view.on(CM_EXPANDALL));
    EXPECT_TRUE(view.checked(CM_TREEVIEW));

    FakeMenu syntax{CM_SYNTAX0, CM_SYNTAX0 + 1, CM_SYNTAX0 + 2, CM_SYNTAX0 + 3};
    MenuState j = state(DW_EDITOR);
    j.w.syntax = SYN_JSON;
    resmenurules(j, syntax.ops());
    for (int i = 0; i < 4; i++) EXPECT_EQ(syntax.checked(CM_SYNTAX0 + i), i == SYN_JSON) << i;
}

FakeMenu sessionmenu() {
    return FakeMenu{CM_FIX,        CM_EDIT,        CM_EXIT,        CM_ABORT,       CM_CUT,         CM_UNDO,
                    CM_REDO,       CM_SELECTALL,   CM_EDITORTYPE,  CM_OBJPROPS,    CM_OBJDELETE,   CM_HELP,
                    CM_CLOSEALL,   CM_MAKEOCX,     CM_REFORMAT,    CM_OPEN,        CM_REPLACE,     SC_SELOAD,
                    CM_PRINTLOG,   CM_OBJPRINT,    SC_INTERRUPT,   SC_OFF,         CM_EVENTVIEWER, SC_DISABLETRAPS,
                    SC_DISABLETRAPSATSUSPENSION, CM_LINENUMBERS, CM_LANGUAGEBAR, CM_STATUS, CM_EXPOSESESSION,
                    CM_EXPOSEROOT, CM_EXPOSEGUI, SC_OPENLINK, CM_CLOSEAPPDOMAIN};
}

TEST(DevMenus, SessionMenusFollowTheWindowTheNameAndTheTools) {
    SessionMenuExtra x{};
    x.trapflags = 2;
    x.nameclass = true;
    x.helpknown = true;
    x.printable = true;
    x.exposure = 5;
    x.eventviewer = true;
    MenuState s = state(DW_SESSION);
    s.windows = 1;
    FakeMenu m = sessionmenu();
    sessmenurules(s, x, m.ops());
    for (int32_t c : {CM_FIX, CM_EDIT, CM_EXIT, CM_ABORT, CM_CUT, CM_OBJPROPS, CM_OBJDELETE, CM_HELP, CM_PRINTLOG,
                      CM_OBJPRINT, CM_REPLACE, CM_UNDO})
        EXPECT_TRUE(m.on(c)) << c;
    for (int32_t c : std::initializer_list<int32_t>{CM_SELECTALL, CM_EDITORTYPE, CM_CLOSEALL, CM_MAKEOCX, CM_REFORMAT,
                                                    CM_OPEN, SC_SELOAD, SC_OPENLINK, CM_CLOSEAPPDOMAIN})
        EXPECT_FALSE(m.on(c)) << c;
    EXPECT_FALSE(m.checked(SC_DISABLETRAPS));
    EXPECT_TRUE(m.checked(SC_DISABLETRAPSATSUSPENSION)) << "TrapFlags 2";
    EXPECT_TRUE(m.checked(CM_EXPOSESESSION));
    EXPECT_FALSE(m.checked(CM_EXPOSEROOT));
    EXPECT_TRUE(m.checked(CM_EXPOSEGUI));
    EXPECT_TRUE(m.checked(CM_EVENTVIEWER));
    EXPECT_FALSE(m.checked(CM_STATUS));

    MenuState t = state(DW_TRACER);
    t.windows = 2;
    FakeMenu tm = sessionmenu();
    sessmenurules(t, SessionMenuExtra{}, tm.ops());
    for (int32_t c : {CM_FIX, CM_ABORT, CM_EXIT, CM_REPLACE, CM_OBJPROPS, CM_HELP, CM_OBJPRINT})
        EXPECT_FALSE(tm.on(c)) << "tracer " << c;
    for (int32_t c : {CM_EDIT, CM_CUT, CM_SELECTALL, CM_CLOSEALL}) EXPECT_TRUE(tm.on(c)) << "tracer " << c;
    t.w.innermost = true;
    sessmenurules(t, SessionMenuExtra{}, tm.ops());
    EXPECT_TRUE(tm.on(CM_EXIT)) << "the tracer of the innermost frame";

    MenuState e = state(DW_EDITOR, EDT_FUNCTION);
    e.w.columns = mcbit(MC_LINENUMBERS);
    FakeMenu em = sessionmenu();
    sessmenurules(e, SessionMenuExtra{}, em.ops());
    for (int32_t c : {CM_EDITORTYPE, CM_REFORMAT, CM_OPEN, CM_SELECTALL}) EXPECT_TRUE(em.on(c)) << "editor " << c;
    EXPECT_TRUE(em.checked(CM_LINENUMBERS));

    MenuState busy = state(DW_EDITOR, EDT_FUNCTION);
    busy.busy = true;
    FakeMenu bm = sessionmenu();
    sessmenurules(busy, SessionMenuExtra{}, bm.ops());
    for (auto& [id, item] : bm.items) {
        bool always = id == SC_INTERRUPT || id == SC_OFF || id == CM_EVENTVIEWER || id == SC_DISABLETRAPS ||
                      id == SC_DISABLETRAPSATSUSPENSION;
        EXPECT_EQ(item.enabled, always) << "busy " << id;
    }

    MenuState blocked = state(DW_SESSION);
    blocked.blocked = true;
    FakeMenu km = sessionmenu();
    sessmenurules(blocked, x, km.ops());
    for (auto& [id, item] : km.items) EXPECT_EQ(item.enabled, id == SC_INTERRUPT) << "blocked " << id;
}

TEST(DevMenus, HelpIsOfferedForWhatHelpKnows) {
    EXPECT_TRUE(helpknows(u"⍴"));
    EXPECT_TRUE(helpknows(u"⎕io"));
    EXPECT_FALSE(helpknows(u""));
    EXPECT_FALSE(helpknows(nullptr));
}

TEST(DevMenus, BusyFollowsTheGateThreadsAndInput) {
    struct Row {
        BusyInputs b;
        bool busy;
    } rows[] = {
        {{false, true, 3, false, true, true, true}, false},  // the gate allows changes
        {{true, true, 1, false, false, false, false}, true},
        {{true, false, 2, false, false, false, false}, true},
        {{true, false, 2, true, true, true, true}, false},    // its thread is suspended
        {{true, false, 1, false, true, false, false}, true},
        {{true, false, 1, false, false, true, false}, true},
        {{true, false, 1, false, false, false, true}, true},
        {{true, false, 1, false, false, false, false}, false},
    };
    for (const Row& r : rows) EXPECT_EQ(idebusyof(r.b), r.busy) << &r - rows;
}

}  // namespace
