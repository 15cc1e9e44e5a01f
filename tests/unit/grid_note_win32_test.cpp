// The note windows of a Grid's cell comments on the screen: the pointer
// resting on a commented cell opens its note beside the cell and leaving
// the cell closes it, ShowComment keeps a note open until HideComment, a
// refused HideComment keeps it for good, a click on a note posts
// ClickComment, and a commented cell shows a red mark at its top-right
// corner.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "exec/defn.h"
#include "grid/gridcomments.h"
#include "grid/gridedit_win32.h"
#include "grid/gridmodel.h"
#include "grid/gridnote_win32.h"
#include "grid/gridresize.h"
#include "grid/gridwnd_win32.h"
#include "guiobj/guisettle.h"
#include "guiwinfixture.h"
#include "winshell/winclass.h"
#include "winshell/winprops.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);

class GridNotes : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        gridnote_install();
        defn_init();   // ⎕FX of the callbacks
        // the pointer away from the grid, so that every test's first move is one
        mouseto(POINT{0, 0});
        win_pump(10);
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 500)('Posn' 20 20)");
        run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 300 500)('Values'(8 5⍴0))('CellWidths' 60)('CellHeights' 20)");
        g = objectnamed("F.G");
        grid = windowof("F.G");
        ASSERT_NE(grid, nullptr);
        showform("F");
        ASSERT_EQ(nq(U"'AddComment' 2 3 'note'"), 0u);
    }
    void TearDown() override {
        if (HasFailure() && grid) win_saveimage(windowof("F"), ("gridnote_" + testname() + ".bmp").c_str(), true);
        gridnotes = {};
        GuiWindowFixture::TearDown();
    }
    static std::string testname() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }
    static uint32_t nq(const std::u32string& args) { return runquiet((U"R←2⎕NQ'F.G' " + args).c_str()); }
    // The grid's open note (null when none is open).
    HWND note() const { return FindWindowExW(grid, nullptr, classname(L"QuorelComment"), nullptr); }
    // Cell (col, row) from 0 in the grid's client coordinates.
    PixRect cell(int64_t col, int64_t row) const {
        PixRect r{};
        EXPECT_TRUE(comment_cellrect(g, col, row, &r));
        return r;
    }
    // The pointer moved onto the middle of a cell, then time enough for the hover.
    void hoveron(int64_t col, int64_t row, DWORD ms = 250) {
        PixRect c = cell(col, row);
        POINT p{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
        ClientToScreen(grid, &p);
        mouseto(p);
        win_pump(ms);
    }
    RECT placed(HWND w) const {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, grid, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    int32_t g = 0;
    HWND grid = nullptr;
};

TEST_F(GridNotes, GetCommentGivesTheCommentWithAWindow) {
    ASSERT_EQ(nq(U"'GetComment' 2 3"), 0u);
    EXPECT_TRUE(holds(U"R≡2 3 'note' 100 175"));
    EXPECT_EQ(note(), nullptr) << "adding a comment opens no note";
}

TEST_F(GridNotes, RestingOnACommentedCellOpensItsNoteBesideTheCell) {
    hoveron(0, 0);
    ASSERT_EQ(note(), nullptr) << "a cell without a comment opens nothing";
    hoveron(2, 1);
    HWND w = note();
    ASSERT_NE(w, nullptr) << "100 ms on the cell open its note";
    EXPECT_TRUE(IsWindowVisible(w));
    PixRect c = cell(2, 1);
    RECT at = placed(w);
    EXPECT_EQ(at.left, c.right + 20) << "20 pixels right of the cell";
    EXPECT_EQ(at.top, c.top - 20) << "20 pixels above its top";
    EXPECT_EQ(at.right - at.left, 175);
    EXPECT_EQ(at.bottom - at.top, 100);
    EXPECT_EQ(GetCapture(), w) << "a transient note follows the pointer";
}

TEST_F(GridNotes, LeavingTheCellClosesTheNote) {
    const struct {
        const char* where;
        bool ontonote;
        int64_t col, row;
    } rows[] = {
        {"another cell", false, 0, 4},
        {"the note itself", true, 0, 0},
    };
    for (const auto& r : rows) {
        hoveron(2, 1);
        HWND w = note();
        ASSERT_NE(w, nullptr) << r.where;
        if (r.ontonote) {
            RECT at;
            GetWindowRect(w, &at);
            mouseto(POINT{(at.left + at.right) / 2, (at.top + at.bottom) / 2});
            win_pump(150);
        } else {
            hoveron(r.col, r.row, 150);
        }
        EXPECT_EQ(note(), nullptr) << "moving to " << r.where << " closes the note";
        EXPECT_FALSE(IsWindow(w)) << r.where;
        EXPECT_NE(GetCapture(), w) << r.where;
    }
}

TEST_F(GridNotes, ANoteBesideTheLastColumnShowsTheCellsPointer) {
    run(U"'F.G'⎕WS'CellWidths' 40");   // room for the note past the last column
    ASSERT_EQ(nq(U"'AddComment' 3 5 'last'"), 0u);
    ASSERT_EQ(nq(U"'ShowComment' 3 5"), 0u);
    HWND w = note();
    ASSERT_NE(w, nullptr);
    RECT at = placed(w);
    POINT p{(at.left + at.right) / 2, (at.top + at.bottom) / 2};
    ASSERT_GT(p.x, cell(4, 2).right) << "the note lies past the last column";
    ClientToScreen(grid, &p);
    SetCursorPos(p.x, p.y);
    SetCursor(nullptr);
    EXPECT_EQ(grid_setcellcursor(g, grid), 1);
    EXPECT_EQ(GetCursor(), grid_cursor(GCU_DRAG)) << "over the note";
    ASSERT_EQ(nq(U"'HideComment' 3 5"), 0u);
    SetCursor(nullptr);
    EXPECT_EQ(grid_setcellcursor(g, grid), 1);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "the empty area, once the note is closed";
}

TEST_F(GridNotes, ShowCommentKeepsTheNoteOpenUntilHideComment) {
    ASSERT_EQ(nq(U"'ShowComment' 2 3 'other text' 50 80"), 0u);
    HWND w = note();
    ASSERT_NE(w, nullptr);
    RECT at = placed(w);
    EXPECT_EQ(at.right - at.left, 80) << "the size given";
    EXPECT_EQ(at.bottom - at.top, 50);
    hoveron(0, 5);
    hoveron(4, 6);
    EXPECT_EQ(note(), w) << "the pointer elsewhere leaves it open";
    ASSERT_EQ(nq(U"'GetComment' 2 3"), 0u);
    EXPECT_TRUE(holds(U"R≡2 3 'note' 100 175")) << "the comment's own text and size";
    ASSERT_EQ(nq(U"'HideComment' 2 3"), 0u);
    EXPECT_EQ(note(), nullptr);
    W* r = comment_find(g, 2, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(int32_t(r[CMW_WIDTH]), 175) << "the temporary size ends with the note";
    EXPECT_EQ(int32_t(r[CMW_HEIGHT]), 100);
    EXPECT_FALSE(r[CMW_FLAGS] & CMF_TEMP);
    ASSERT_EQ(nq(U"'ShowComment' 2 3"), 0u);
    EXPECT_EQ(placed(note()).right - placed(note()).left, 175) << "shown again in its own size";
    ASSERT_EQ(nq(U"'HideComment'"), 0u) << "with no cell every note closes";
    EXPECT_EQ(note(), nullptr);
}

TEST_F(GridNotes, TheNoteShowsItsTextOnItsBackground) {
    ASSERT_EQ(nq(U"'ShowComment' 2 3"), 0u);
    HWND w = note();
    ASSERT_NE(w, nullptr);
    UpdateWindow(w);
    RECT c;
    GetClientRect(w, &c);
    EXPECT_EQ(win_pixel(w, 0, c.bottom / 2), RGB(0, 0, 0)) << "a black frame";
    EXPECT_EQ(win_pixel(w, c.right - 3, c.bottom - 3), GetSysColor(COLOR_INFOBK)) << "the tooltip background";
    wchar_t text[32] = {};
    GetWindowTextW(w, text, 32);
    EXPECT_EQ(std::wstring(text), L"note");
}

TEST_F(GridNotes, ARefusedHideCommentKeepsTheNoteForGood) {
    run(U"⎕FX'r←refuse m' 'r←0' 'seen←m' '⎕NQ''F.G'' ''ClickComment'' 2 3 1 0'");
    run(U"'F.G'⎕WS'Event'('HideComment' 'refuse')('ClickComment' 1)");
    hoveron(2, 1);
    HWND w = note();
    ASSERT_NE(w, nullptr);
    hoveron(0, 4, 150);
    ASSERT_EQ(queuedevents(g, EV_HIDECOMMENT), 1) << "leaving the cell posts HideComment";
    EXPECT_EQ(note(), w) << "the note waits for the callback";
    run(U"r←⎕DQ'F'");
    EXPECT_TRUE(holds(U"(2↓seen)≡2 3")) << "the callback has the cell";
    EXPECT_EQ(note(), w) << "refused: the note stays";
    EXPECT_NE(GetCapture(), w) << "and no longer follows the pointer";
    hoveron(2, 1);
    hoveron(4, 6, 150);
    EXPECT_EQ(queuedevents(g, EV_HIDECOMMENT), 0) << "moving on posts no more HideComment";
    EXPECT_EQ(note(), w);
}

TEST_F(GridNotes, AClickOnANotePostsClickComment) {
    run(U"'F.G'⎕WS'Event' 'ClickComment' 1");
    ASSERT_EQ(nq(U"'ShowComment' 2 3"), 0u);
    HWND w = note();
    ASSERT_NE(w, nullptr);
    RECT at;
    GetWindowRect(w, &at);
    mouseto(POINT{(at.left + at.right) / 2, (at.top + at.bottom) / 2});
    win_pump(30);
    mousebutton(true);
    mousebutton(false);
    win_pump(60);
    ASSERT_EQ(queuedevents(g, EV_CLICKCOMMENT), 1);
    run(U"r←⎕DQ'F'");
    EXPECT_TRUE(holds(U"(2↓r)≡2 3 1 0")) << "the cell, the left button, no shift";
}

TEST_F(GridNotes, ACommentedCellHasARedMarkAtItsTopRightCorner) {
    struct Seen {
        const char* what;
        int64_t col, row;
        bool red;
    };
    auto look = [&](const Seen* rows, size_t count) {
        RedrawWindow(grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        for (size_t k = 0; k < count; k++) {
            const Seen& s = rows[k];
            PixRect c = cell(s.col, s.row);
            COLORREF corner = win_pixel(grid, c.right - 3, c.top + 2);
            EXPECT_EQ(corner == RED, s.red) << s.what;
            EXPECT_NE(win_pixel(grid, c.right - 10, c.top + 8), RED) << s.what << ": only the corner";
        }
    };
    const Seen before[] = {{"the commented cell", 2, 1, true}, {"a cell without a comment", 1, 1, false}};
    look(before, 2);
    ASSERT_EQ(nq(U"'DelComment' 2 3"), 0u);
    const Seen after[] = {{"the comment deleted", 2, 1, false}};
    look(after, 1);
}


TEST_F(GridNotes, AHoverOnATitlePostsShowCommentWithTheTitlesCell) {
    run(U"'F.G'⎕WS'Event' 'ShowComment' 1");
    ASSERT_EQ(nq(U"'AddComment' ¯1 4 'column title'"), 0u);
    hoveron(3, -1);
    ASSERT_EQ(queuedevents(g, EV_SHOWCOMMENT), 1) << "the title's comment, posted for its callback";
    EXPECT_EQ(note(), nullptr) << "not shown before the callback";
    run(U"r←⎕DQ'F'");
    EXPECT_TRUE(holds(U"(2↓r)≡¯1 4 'column title' 100 175 1")) << "row ¯1 untouched by the origin, transient";
}

TEST_F(GridNotes, ARefusedShowCommentKeepsTheNoteClosed) {
    run(U"⎕FX'r←refuse m' 'r←0' '⎕NQ''F.G'' ''ClickComment'' 2 3 1 0'");
    run(U"'F.G'⎕WS'Event'('ShowComment' 'refuse')('ClickComment' 1)");
    hoveron(2, 1);
    ASSERT_EQ(queuedevents(g, EV_SHOWCOMMENT), 1);
    hoveron(2, 1, 150);
    EXPECT_EQ(queuedevents(g, EV_SHOWCOMMENT), 1) << "one ShowComment waiting is enough";
    run(U"r←⎕DQ'F'");
    EXPECT_EQ(note(), nullptr);
}

TEST_F(GridNotes, AnOpenNoteFollowsItsCellWhenAColumnChangesWidth) {
    ASSERT_EQ(nq(U"'ShowComment' 2 3"), 0u);
    HWND w = note();
    ASSERT_NE(w, nullptr);
    LONG was = placed(w).left;
    ASSERT_EQ(grid_setsize(g, 1, true, 70, false), 1);
    EXPECT_EQ(placed(w).left, was + 10) << "the column before it 10 pixels wider";
    ASSERT_EQ(grid_setsize(g, 1, true, 100, false), 1);
    PixRect c = cell(2, 1);
    EXPECT_EQ(placed(w).right, c.left - 20) << "no room left on the right: it moves to the left of the cell";
    ASSERT_EQ(grid_setsize(g, 2, true, 0, false), 1);
    EXPECT_EQ(note(), nullptr) << "the note of a collapsed cell closes";
}

TEST_F(GridNotes, ARichTextCommentIsShownAsRichText) {
    ASSERT_EQ(nq(U"'AddComment' 2 3 '{\\rtf1 plain {\\b bold}}'"), 0u);
    ASSERT_EQ(nq(U"'ShowComment' 2 3"), 0u);
    HWND w = note();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(comment_find(g, 2, 1)[CMW_FLAGS] & CMF_RICH);
    wchar_t text[32] = {};
    GetWindowTextW(w, text, 32);
    EXPECT_EQ(std::wstring(text), L"plain bold") << "the rich text's characters, not its codes";
    ASSERT_EQ(nq(U"'AddComment' 2 3 'plain again'"), 0u);
    EXPECT_FALSE(comment_find(g, 2, 1)[CMW_FLAGS] & CMF_RICH);
    GetWindowTextW(w, text, 32);
    EXPECT_EQ(std::wstring(text), L"plain again") << "an open note takes the new text";
}

TEST_F(GridNotes, APointerRunsFromTheNoteToTheCellsCorner) {
    PixRect c = cell(2, 1);
    // the note's corner is 20 pixels right of and above the cell's: the line runs up the diagonal
    const struct {
        const char* what;
        int dx, dy;
        bool black;
    } rows[] = {
        {"the arrow head at the cell", 3, -3, true},
        {"the line", 15, -15, true},
        {"beside the line", 15, -5, false},
    };
    auto look = [&](bool open) {
        RECT client;
        GetClientRect(grid, &client);
        HDC screen = GetDC(grid), mem = CreateCompatibleDC(screen);
        HBITMAP bm = CreateCompatibleBitmap(screen, client.right, client.bottom);
        HGDIOBJ was = SelectObject(mem, bm);
        SendMessageW(grid, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
        for (const auto& r : rows) {
            bool black = GetPixel(mem, c.right + r.dx, c.top + r.dy) == RGB(0, 0, 0);
            EXPECT_EQ(black, open && r.black) << r.what << (open ? " with the note open" : " with the note closed");
        }
        SelectObject(mem, was);
        if (HasFailure())
            win_writebmp(mem, bm, client.right, client.bottom, (open ? "gridnote_pointer_open.bmp" : "gridnote_pointer_closed.bmp"));
        DeleteObject(bm);
        DeleteDC(mem);
        ReleaseDC(grid, screen);
    };
    ASSERT_EQ(nq(U"'ShowComment' 2 3"), 0u);
    ASSERT_NE(note(), nullptr);
    look(true);
    ASSERT_EQ(nq(U"'HideComment' 2 3"), 0u);
    EXPECT_EQ(win_objectof(grid), g) << "closing a note leaves the grid window its object";
    look(false);
}

TEST_F(GridNotes, AGridDeletedWhileTheHoverWaitsOpensNothing) {
    PixRect c = cell(2, 1);
    POINT p{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
    ClientToScreen(grid, &p);
    mouseto(p);
    win_pump(20);
    run(U"⎕EX'F.G'");
    grid = nullptr;
    win_pump(200);
    HWND form = windowof("F");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(FindWindowExW(form, nullptr, classname(L"QuorelComment"), nullptr), nullptr);
}

TEST_F(GridNotes, ACommandToTheFormClosesTheNoteThatHoldsTheMouse) {
    hoveron(2, 1);
    HWND w = note();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(GetCapture(), w);
    comment_dropcapture();
    EXPECT_EQ(note(), nullptr);
    ASSERT_EQ(nq(U"'ShowComment' 2 3"), 0u);
    comment_dropcapture();
    EXPECT_NE(note(), nullptr) << "a note that stays holds no capture and is left alone";
}

TEST_F(GridNotes, ACellEditorWindowShowsTheMarkAndPassesPointerMoves) {
    ASSERT_EQ(nq(U"'AddComment' 1 1 'current'"), 0u);
    PixRect c = cell(2, 1);
    HWND e = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, c.left, c.top, c.right - c.left,
                             c.bottom - c.top, grid, nullptr, nullptr, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(window_prop_get(e, NWK_EDITORPROC), 0) << "a child made in the grid is hooked";
    RedrawWindow(e, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    RECT r;
    GetClientRect(e, &r);
    EXPECT_EQ(win_pixel(e, r.right - 2, 1), RED) << "the current cell's comment marks its editor";
    hoveron(2, 1);
    EXPECT_NE(note(), nullptr) << "the pointer resting on the editor opens the cell's note";
    DestroyWindow(e);
}

TEST_F(GridNotes, AButtonLetGoOutsideTheNoteGoesToTheWindowUnderThePointer) {
    run(U"'F.G'⎕WS'Event' 'CellUp' 1");
    ASSERT_EQ(nq(U"'ShowComment' 2 3"), 0u);
    HWND w = note();
    ASSERT_NE(w, nullptr);
    PixRect c = cell(0, 4);
    const struct {
        const char* where;
        POINT at;   // in the grid's client coordinates
        int cellups;   // queued so far
    } rows[] = {
        {"over a cell of the grid", {(c.left + c.right) / 2, (c.top + c.bottom) / 2}, 1},
        {"inside the note", {placed(w).left + 10, placed(w).top + 10}, 1},
    };
    for (const auto& r : rows) {
        POINT p = r.at;
        MapWindowPoints(grid, w, &p, 1);
        SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(WORD(int16_t(p.x)), WORD(int16_t(p.y))));
        EXPECT_EQ(queuedevents(g, EV_CELLUP), r.cellups) << r.where;
    }
}

}  // namespace
