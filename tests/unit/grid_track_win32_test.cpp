// The Grid's modal mouse drags driven with real input (SendInput): a row or
// column border dragged (Esc changes and posts nothing, never a negative
// size, the parent told of a committed drag), a double-click on a border
// asking for a fit, a run of titles selecting whole lines, the selected
// block dropped as a copy with Ctrl and as a move otherwise, and a drag
// past the window's bottom scrolling by the timer while the selection
// follows.  Each drag gives the window its own procedure back.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridclip.h"
#include "grid/gridhit.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridresize.h"
#include "grid/gridselect.h"
#include "grid/gridselect_win32.h"
#include "grid/gridtrack_win32.h"
#include "grid/gridwnd_win32.h"
#include "guiwinfixture.h"
#include "ole/comhost.h"

namespace {

// One step of the input played while the drags run their own loops: an
// input, a pause of one tick, or WM_CANCELMODE sent to the grid (as when
// another window takes the mouse).
enum StepKind { INPUTSTEP, PAUSESTEP, CANCELSTEP };
struct Step {
    INPUT in;
    StepKind kind;
};
std::vector<Step> script;
size_t played;
HWND playedgrid;
// The mouse-tracking counter as each step was played.
std::vector<int32_t> trackcounts;

void CALLBACK playstep(HWND, UINT, UINT_PTR, DWORD) {
    if (played >= script.size()) return;
    trackcounts.push_back(mousetrack_count);
    Step& s = script[played++];
    if (s.kind == INPUTSTEP) SendInput(1, &s.in, sizeof(INPUT));
    if (s.kind == CANCELSTEP) SendMessageW(playedgrid, WM_CANCELMODE, 0, 0);
}

// The WM_COMMAND notices of a border drag the grid's parent window heard.
WNDPROC parentproc;
HWND noticegrid;
int notices;
LRESULT CALLBACK parentrecorder(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && HIWORD(wp) == GN_SIZED && HWND(lp) == noticegrid) notices++;
    return CallWindowProcW(parentproc, w, m, wp, lp);
}

class GridTrack : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        gridselect_install();
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 500)('Posn' 20 20)");
        run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 250 450)('Values'(30 5⍴⍳150))('CellWidths' 60)"
            U"('ResizeCols' 1)('ResizeRows' 1)");
        run(U"cb←{1}");
        g = objectnamed("F.G");
        w = windowof("F.G");
        ASSERT_NE(w, nullptr);
        grid_selattach(g);
        showform("F");
        noticegrid = w;
        notices = 0;
        parentproc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(GetParent(w), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parentrecorder)));
    }
    void TearDown() override {
        if (w && parentproc)
            SetWindowLongPtrW(GetParent(w), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parentproc));
        parentproc = nullptr;
        if (w && HasFailure())
            win_saveimage(w, (std::string("gridtrack_") +
                              testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp").c_str(), true);
        GuiWindowFixture::TearDown();
    }
    void queue(const char32_t* event) { run(U"'F.G'⎕WS'Event' '" + std::u32string(event) + U"' 'cb'"); }

    // ---- the input --------------------------------------------------------------------------
    void moveto(POINT client) {
        POINT p = client;
        ClientToScreen(w, &p);
        Step s{};
        s.in.type = INPUT_MOUSE;
        s.in.mi.dx = LONG(p.x * 65535.0 / (GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5);
        s.in.mi.dy = LONG(p.y * 65535.0 / (GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5);
        s.in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        script.push_back(s);
    }
    void button(bool down) {
        Step s{};
        s.in.type = INPUT_MOUSE;
        s.in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        script.push_back(s);
    }
    void key(WORD vk, bool up) {
        Step s{};
        s.in.type = INPUT_KEYBOARD;
        s.in.ki.wVk = vk;
        s.in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        script.push_back(s);
    }
    void pause(int ticks) {
        for (int k = 0; k < ticks; k++) script.push_back(Step{INPUT{}, PAUSESTEP});
    }
    // A press at from, moves to each of to, then mods (1 Shift, 2 Ctrl)
    // held and Esc when asked, and the release.
    void drag(POINT from, std::initializer_list<POINT> to, int mods = 0, bool esc = false, bool cancel = false) {
        moveto(from);
        button(true);
        for (POINT p : to) moveto(p);
        if (cancel) {
            script.push_back(Step{INPUT{}, CANCELSTEP});
            moveto(POINT{from.x + 7, from.y + 7});
        }
        if (mods & 1) key(VK_SHIFT, false);
        if (mods & 2) key(VK_CONTROL, false);
        if (esc) {
            key(VK_ESCAPE, false);
            key(VK_ESCAPE, true);
        }
        button(false);
        if (mods & 2) key(VK_CONTROL, true);
        if (mods & 1) key(VK_SHIFT, true);
    }
    // The script played a step every 20 ms, the thread's messages handled
    // meanwhile (the drags' own loops handle them while they run).
    void play() {
        played = 0;
        playedgrid = w;
        UINT_PTR t = SetTimer(nullptr, 0, 20, playstep);
        DWORD end = GetTickCount() + 10000;
        while (played < script.size() && GetTickCount() < end) win_pump(5);
        KillTimer(nullptr, t);
        win_pump(60);
        script.clear();
        EXPECT_FALSE(grid_tracking()) << "the drag ended";
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), grid_wndproc)
            << "the grid's own procedure put back";
        EXPECT_EQ(GetCapture(), nullptr);
    }

    // ---- the grid ---------------------------------------------------------------------------
    PixRect cell(int64_t c, int64_t r) {
        PixRect p{};
        EXPECT_TRUE(grid_cellrect(g, c, r, &p)) << c << " " << r;
        return p;
    }
    POINT middle(int64_t c, int64_t r) {
        PixRect p = cell(c, r);
        return {(p.left + p.right) / 2, (p.top + p.bottom) / 2};
    }
    // The border right of column c in the column titles, below row r in the row titles.
    POINT colborder(int64_t c) { return {cell(c, 0).right - 1, grid_titleheight(g) / 2}; }
    POINT rowborder(int64_t r) { return {grid_titlewidth(g) / 2, cell(0, r).bottom - 1}; }
    std::string first() {
        const SelectionRecord* s = grid_wndrec(g);
        if (!s) return "none";
        return std::to_string(s->startcol) + " " + std::to_string(s->startrow) + " " + std::to_string(s->endcol) +
               " " + std::to_string(s->endrow) + (s->next ? " and more" : "");
    }
    // The queued events of number ev, their arguments by value (the record is packed).
    std::vector<std::vector<int64_t>> events(int ev) {
        struct Want {
            int32_t n;
            int ev;
            std::vector<std::vector<int64_t>>* out;
        };
        std::vector<std::vector<int64_t>> out;
        Want want{g, ev, &out};
        evq_eachdesc(
            [](EventDesc* d, void* a) {
                auto* want = static_cast<Want*>(a);
                if (d->object != want->n || d->event != want->ev) return;
                want->out->push_back({int64_t(d->arg[0]), int64_t(d->arg[1]), int64_t(d->arg[2]),
                                      int64_t(d->arg[3]), int64_t(uint32_t(d->extra))});
            },
            &want);
        return out;
    }
    int32_t g = 0;
    HWND w = nullptr;
};

struct SizeCase {
    const char* what;
    bool cols;
    int by;          // the pointer's move along the drag
    bool esc;
    bool cancel;     // WM_CANCELMODE before the release
    bool callback;   // SetColSize or SetRowSize queued for a callback
    int grows;       // the size's change seen at once
    int posted;      // the size the queued event carries; -1 none queued
    int notices;     // WM_COMMAND notices to the parent
};
const SizeCase sizecases[] = {
    {"a column border dragged right widens it", true, 30, false, false, false, 30, -1, 1},
    {"a row border dragged down makes it taller", false, 15, false, false, false, 15, -1, 1},
    {"dragged past the column's left edge it is 0 wide", true, -150, false, false, false, -60, -1, 1},
    {"Esc changes nothing and posts nothing", true, 30, true, false, true, 0, -1, 0},
    {"Esc on a row border the same", false, 15, true, false, true, 0, -1, 0},
    {"the mode cancelled ends it as Esc does", true, 30, false, true, true, 0, -1, 0},
    {"a callback gets the new width and the change waits for it", true, 25, false, false, true, 0, 85, 1},
    {"released where it began nothing is posted", true, 0, false, false, true, 0, -1, 1},
};
class GridBorderDrags : public GridTrack, public testing::WithParamInterface<SizeCase> {};

TEST_P(GridBorderDrags, ABorderDragSetsTheSizeTheReleaseLeaves) {
    const SizeCase& c = GetParam();
    if (c.callback) queue(c.cols ? U"SetColSize" : U"SetRowSize");
    int32_t before = c.cols ? grid_colwidth(g, 1) : grid_rowheight(g, 2);
    ASSERT_EQ(before, c.cols ? 60 : grid_rowheight(g, 0));
    POINT from = c.cols ? colborder(1) : rowborder(2);
    POINT to = c.cols ? POINT{from.x + c.by, from.y} : POINT{from.x, from.y + c.by};
    int64_t line;
    ASSERT_EQ(grid_resizehit(g, from.x, from.y, &line), c.cols ? GRH_COL : GRH_ROW) << c.what;
    ASSERT_EQ(line, c.cols ? 1 : 2);
    drag(from, {POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, to}, 0, c.esc, c.cancel);
    play();
    EXPECT_EQ(c.cols ? grid_colwidth(g, 1) : grid_rowheight(g, 2), before + c.grows) << c.what;
    EXPECT_EQ(c.cols ? grid_colwidth(g, 0) : grid_rowheight(g, 1), before) << c.what << ": its neighbour stays";
    auto posted = events(c.cols ? EV_SETCOLSIZE : EV_SETROWSIZE);
    if (c.posted < 0) {
        EXPECT_TRUE(posted.empty()) << c.what;
    } else {
        ASSERT_EQ(posted.size(), 1u) << c.what;
        EXPECT_EQ(posted[0][0], (c.cols ? 1 : 2) + 1) << "the line from ⎕IO";
        EXPECT_EQ(posted[0][1], c.posted);
        EXPECT_EQ(posted[0][2], 1) << "the user's";
    }
    EXPECT_EQ(notices, c.notices) << c.what << ": the parent told of a committed drag";
}
INSTANTIATE_TEST_SUITE_P(Cases, GridBorderDrags, testing::ValuesIn(sizecases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridTrack, HostedControlsSeeUserModeOffWhileABorderIsDragged) {
    const int32_t before = mousetrack_count;
    POINT from = colborder(1);
    drag(from, {POINT{from.x + 10, from.y}, POINT{from.x + 20, from.y}});
    trackcounts.clear();
    play();
    // steps: to the border, the press, two moves, the release
    ASSERT_EQ(trackcounts.size(), 5u);
    EXPECT_EQ(trackcounts[1], before) << "before the press";
    EXPECT_EQ(trackcounts.back(), before + 1) << "while the border is dragged";
    EXPECT_EQ(mousetrack_count, before) << "after the release";
}

TEST_F(GridTrack, TheTitleStripsOwnEdgeSetsAScalarTitleHeight) {
    run(U"'F.G'⎕WS'ResizeColTitles' 1");
    int32_t th = grid_titleheight(g);
    POINT from{grid_titlewidth(g) / 2, th - 1};
    int64_t line;
    ASSERT_EQ(grid_resizehit(g, from.x, from.y, &line), GRH_ROW);
    ASSERT_EQ(line, -1);
    drag(from, {POINT{from.x, from.y + 20}});
    play();
    int32_t end = from.y + 20;
    EXPECT_EQ(grid_titleheight(g), end) << "the strip ends where the pointer let go";
    EXPECT_TRUE(truth(U"(⍬≡⍴'F.G'⎕WG'TitleHeight')∧" + wide(std::to_string(end).c_str()) +
                      U"='F.G'⎕WG'TitleHeight'"));
}

TEST_F(GridTrack, ADoubleClickOnABorderAsksTheCallbackForAFit) {
    queue(U"SetColSize");
    POINT b = colborder(2);
    moveto(b);
    button(true);
    button(false);
    button(true);
    button(false);
    play();
    auto posted = events(EV_SETCOLSIZE);
    ASSERT_EQ(posted.size(), 1u) << "the first click's drag changed nothing and posted nothing";
    EXPECT_EQ(posted[0][0], 3) << "column 2 from ⎕IO";
    EXPECT_EQ(posted[0][1], -3) << "a fit asked for";
    EXPECT_EQ(posted[0][2], 1);
    EXPECT_EQ(grid_colwidth(g, 2), 60) << "the fit waits for the callback";
}

struct TitleCase {
    const char* what;
    bool cols;
    int from, to;
    const char* selected;   // left top right bottom
};
const TitleCase titlecases[] = {
    {"across column titles to the right", true, 1, 3, "1 0 3 29"},
    {"across column titles to the left of the anchor", true, 3, 1, "1 0 3 29"},
    {"across row titles downwards", false, 2, 4, "0 2 4 4"},
    {"across row titles back over the anchor", false, 4, 3, "0 3 4 4"},
};
class GridTitleDrags : public GridTrack, public testing::WithParamInterface<TitleCase> {};

TEST_P(GridTitleDrags, ADragAcrossTitlesSelectsTheRunOfWholeLines) {
    const TitleCase& c = GetParam();
    queue(U"GridSelect");
    auto title = [&](int k) {
        return c.cols ? POINT{middle(k, 0).x, grid_titleheight(g) / 2} : POINT{grid_titlewidth(g) / 2, middle(0, k).y};
    };
    POINT between{(title(c.from).x + title(c.to).x) / 2, (title(c.from).y + title(c.to).y) / 2};
    drag(title(c.from), {between, title(c.to)});
    play();
    EXPECT_EQ(first(), c.selected) << c.what;
    auto selects = events(EV_GRIDSELECT);
    ASSERT_EQ(selects.size(), 2u) << c.what << ": the title's line on the press, the run on the release";
}
INSTANTIATE_TEST_SUITE_P(Cases, GridTitleDrags, testing::ValuesIn(titlecases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

struct BlockCase {
    const char* what;
    int mods;   // 1 Shift, 2 Ctrl
    int by;     // columns the pointer moves right
    bool esc;
    const char32_t* values;   // Values after, from V the Values before (⎕IO 1)
};
const BlockCase blockcases[] = {
    {"dropped with Ctrl the block is copied", 2, 2, false, U"V⊣V[2 3;4 5]←V[2 3;2 3]"},
    {"dropped with Ctrl and Shift it is moved", 3, 2, false, U"V⊣V[2 3;2 3]←⊂''⊣V[2 3;4 5]←V[2 3;2 3]"},
    {"dropped without keys it is moved", 0, 2, false, U"V⊣V[2 3;2 3]←⊂''⊣V[2 3;4 5]←V[2 3;2 3]"},
    {"Esc leaves the cells as they were", 2, 2, true, U"V"},
    {"dragged past the right edge it stays inside at its full width", 2, 6, false, U"V⊣V[2 3;4 5]←V[2 3;2 3]"},
    {"dragged one column over itself and moved", 0, 1, false, U"V⊣V[2 3;2]←⊂''⊣V[2 3;3 4]←V[2 3;2 3]"},
};
class GridBlockDrags : public GridTrack, public testing::WithParamInterface<BlockCase> {};

// Columns 1-2 of rows 1-2 dragged by their left border to the right.
TEST_P(GridBlockDrags, ABlockDraggedByItsBorderIsDroppedWhereItsOutlineIs) {
    const BlockCase& c = GetParam();
    run(U"V←'F.G'⎕WG'Values'");
    grid_selectcell(g, 1, 1, false);
    grid_extendrange(g, 2, 2, 3);
    PixRect r;
    ASSERT_TRUE(grid_rangerect(g, grid_wndrec(g), &r, false));
    POINT from{r.left + 1, middle(1, 1).y};
    ASSERT_TRUE(grid_movehit(g, from.x, from.y, &r));
    POINT onto{from.x + c.by * 60, from.y};
    drag(from, {POINT{from.x + 30, from.y}, onto}, c.mods, c.esc);
    play();
    EXPECT_TRUE(truth(U"(" + std::u32string(c.values) + U")≡'F.G'⎕WG'Values'")) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Cases, GridBlockDrags, testing::ValuesIn(blockcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridTrack, OnlyTheBorderOfTheOneSelectedBlockShowsTheMoveCursorAndDrags) {
    run(U"'F.G'⎕WS'CellSelect' 'Multi'");
    run(U"V←'F.G'⎕WG'Values'");
    grid_selectcell(g, 1, 1, false);
    grid_extendrange(g, 2, 2, 3);
    PixRect r;
    ASSERT_TRUE(grid_rangerect(g, grid_wndrec(g), &r, false));
    POINT edge{r.left + 1, middle(1, 1).y};
    auto cursorat = [&](POINT at) {
        POINT p = at;
        ClientToScreen(w, &p);
        SetCursorPos(p.x, p.y);
        SendMessageW(w, WM_SETCURSOR, WPARAM(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    EXPECT_EQ(cursorat(edge), grid_cursor(GCU_MOVE)) << "the one block's border";
    EXPECT_NE(cursorat(middle(1, 1)), grid_cursor(GCU_MOVE)) << "inside it";
    grid_selectcell(g, 4, 6, true);
    grid_extendrange(g, 4, 7, 3);
    EXPECT_NE(cursorat(edge), grid_cursor(GCU_MOVE)) << "two ranges: neither border";
    drag(edge, {POINT{edge.x + 60, edge.y}, POINT{edge.x + 120, edge.y}}, 2);
    play();
    EXPECT_TRUE(truth(U"V≡'F.G'⎕WG'Values'")) << "no block moved: the press selected from its cell";
    EXPECT_EQ(first(), "1 1 3 1") << "a drag across cells";
}

TEST_F(GridTrack, ACtrlPressOnATitleDragsTheRangeItAddsNotTheFirst) {
    run(U"'F.G'⎕WS'CellSelect' 'Multi'");
    grid_selectcell(g, 0, 5, false);
    grid_extendrange(g, 1, 6, 3);
    auto title = [&](int c) { return POINT{middle(c, 0).x, grid_titleheight(g) / 2}; };
    moveto(title(2));
    key(VK_CONTROL, false);
    button(true);
    moveto(title(3));
    button(false);
    key(VK_CONTROL, true);
    play();
    const SelectionRecord* s = grid_wndrec(g);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(first(), "0 5 1 6 and more") << "the first range stays";
    ASSERT_NE(s->next, nullptr);
    EXPECT_EQ(s->next->startcol, 2);
    EXPECT_EQ(s->next->endcol, 3);
    EXPECT_EQ(s->next->startrow, 0);
    EXPECT_EQ(s->next->endrow, 29);
}

TEST_F(GridTrack, ADropForACallbackCarriesBothCornersAndEscPostsNothing) {
    queue(U"GridDropSel");
    run(U"V←'F.G'⎕WG'Values'");
    grid_selectcell(g, 1, 2, false);
    grid_extendrange(g, 2, 3, 3);
    PixRect r;
    ASSERT_TRUE(grid_rangerect(g, grid_wndrec(g), &r, false));
    POINT from{middle(1, 2).x, r.top + 1};
    ASSERT_TRUE(grid_movehit(g, from.x, from.y, &r));
    POINT down{from.x, middle(1, 6).y};
    drag(from, {down}, 0, true);
    play();
    EXPECT_TRUE(events(EV_GRIDDROPSEL).empty()) << "Esc";
    // pressed a little aside: not a double-click with the press before
    drag(POINT{from.x + 10, from.y}, {POINT{down.x + 10, down.y}}, 2);
    play();
    auto drops = events(EV_GRIDDROPSEL);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0][0], 6 + 1) << "the target's top row from ⎕IO";
    EXPECT_EQ(drops[0][1], 1 + 1) << "its left column";
    EXPECT_EQ(drops[0][2], 2 + 1) << "the source's top row";
    EXPECT_EQ(drops[0][3], 1 + 1) << "its left column";
    EXPECT_EQ(drops[0][4], 0x10000 | 2) << "the shift state of the drop: Ctrl";
    EXPECT_TRUE(truth(U"V≡'F.G'⎕WG'Values'")) << "the drop waits for the callback";
}

TEST_F(GridTrack, ADragPastTheBottomScrollsByTheTimerAndExtendsTheSelection) {
    int64_t vcols, vrows;
    grid_visiblecounts(g, nullptr, &vcols, &vrows);
    ASSERT_LT(vrows, 25) << "rows out of view";
    RECT c;
    GetClientRect(w, &c);
    POINT below{middle(1, 0).x, c.bottom + 20};
    moveto(middle(1, 1));
    button(true);
    moveto(middle(1, 2));
    moveto(below);
    pause(25);   // half a second resting below the window
    button(false);
    play();
    int64_t top = grid_stateword(g, GST_TOPROW);
    EXPECT_GE(top, 3) << "the timer scrolled line by line while the pointer rested";
    const SelectionRecord* s = grid_wndrec(g);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->startrow, 1);
    EXPECT_EQ(s->startcol, 1);
    EXPECT_EQ(s->endcol, 1);
    EXPECT_GE(s->endrow, vrows) << first() << ": the selection followed into the rows scrolled in";
    EXPECT_LT(s->endrow, 30) << "never past the last row";
    win_pump(300);
    EXPECT_EQ(grid_stateword(g, GST_TOPROW), top) << "the timer stopped with the release";
}

TEST_F(GridTrack, DraggingBelowAShortGridSelectsToItsLastRow) {
    run(U"'F.G'⎕WS'Values'(4 5⍴⍳20)");
    moveto(middle(0, 1));
    button(true);
    moveto(middle(0, 2));
    moveto(POINT{middle(0, 2).x, cell(0, 3).bottom + 30});
    pause(6);
    button(false);
    play();
    EXPECT_EQ(first(), "0 1 0 3") << "rows past Values stand for the last";
}

}  // namespace
