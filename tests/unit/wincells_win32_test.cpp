// Character cells on GDI, read back from a DIB: tabs and characters outside
// the BMP keep the later characters in their columns, pendent and suspended
// lines are dimmed, selections and the session's part-cells; the session
// fonts, their cell, zoom and a new font.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sessmodel.h"
#include "themecanvas_win32.h"
#include "winshell/wincells.h"
#include "winshell/winclass.h"

namespace {

constexpr int W = 320, H = 48;

// The fonts made once for the whole suite, with the system's character types.
class Cells : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wincells_install();
        if (!aplfonts[0]) sessionfonts(1);
    }
    static void TearDownTestSuite() { cellunittype = cellunittype_table; }
    // A line of black text on white, no classes.
    static CellLine plain(const std::u32string& s, uint32_t flags = 0) {
        return {{0, 0, 0}, {255, 255, 255}, s.data(), int32_t(s.size()), nullptr, nullptr, nullptr, nullptr,
                nullptr, flags, 0};
    }
    // The pixels of cells [from, to) of the row at y 0.
    static std::vector<COLORREF> cells(const Canvas& c, int32_t from, int32_t to) {
        std::vector<COLORREF> v;
        for (int y = 0; y < aplcell.height; y++)
            for (int x = from * aplcell.width; x < to * aplcell.width; x++) v.push_back(c.at(x, y));
        return v;
    }
    static void paint(Canvas& c, const CellLine& l, int32_t cols, int32_t selfrom = 0, int32_t selto = 0) {
        c.clear();
        SelectObject(c.dc, aplfonts[0]);
        SetBkMode(c.dc, TRANSPARENT);
        paintline(c.dc, &l, 0, 0, selfrom, selto, cols, l.flags);
    }
};

TEST_F(Cells, FontsGiveTheCell) {
    ASSERT_NE(aplfonts[0], nullptr);
    for (HFONT f : aplfonts) EXPECT_NE(f, nullptr);
    for (HFONT f : captionfonts) EXPECT_NE(f, nullptr);
    EXPECT_NE(uifont, nullptr);
    EXPECT_GT(aplcell.width, 0);
    EXPECT_EQ(aplcell.width, aplmetrics.tmMaxCharWidth);
    EXPECT_EQ(aplcell.height, aplmetrics.tmHeight + aplmetrics.tmExternalLeading);
    LOGFONTW lf{}, bold{}, rot{}, ui{};
    GetObjectW(aplfonts[0], sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_STREQ(lf.lfFaceName, L"APL385 Unicode");
    EXPECT_EQ(lf.lfPitchAndFamily, FIXED_PITCH);
    GetObjectW(aplfonts[3], sizeof bold, &bold);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_TRUE(bold.lfItalic);
    EXPECT_EQ(bold.lfCharSet, DEFAULT_CHARSET);
    GetObjectW(captionfonts[1], sizeof rot, &rot);
    EXPECT_EQ(rot.lfEscapement, 900);
    EXPECT_STREQ(rot.lfFaceName, L"APL385 Unicode");
    GetObjectW(uifontcell, sizeof ui, &ui);
    EXPECT_STREQ(ui.lfFaceName, L"Segoe UI");
    EXPECT_EQ(ui.lfHeight, aplcell.width);
}

// Each row drawn and its cells compared with the same row with the odd
// character replaced: a tab, a character outside the BMP and a pair kept as
// two elements all take one cell, the characters after them theirs.
TEST_F(Cells, OddCharactersTakeOneCellAndKeepTheColumns) {
    struct Case {
        const char* name;
        std::u32string text, like;
        int32_t from, to;   // the cells that must match
        int32_t cols;
    } cases[] = {
        {"tab", U"ab\tcd", U"ab cd", 0, 5, 5},
        {"two tabs", U"\t\t⍴x", U"  ⍴x", 0, 4, 4},
        {"outside the BMP", U"a\U0001D400cd", U"aXcd", 2, 4, 4},
        {"outside the BMP first", U"\U0001F600\u2375q", U"X\u2375q", 1, 3, 3},
        {"pair of elements", std::u32string{U'a', 0xd835, 0xdc00, U'c', U'd'}, U"aXcd", 2, 4, 5},
        {"combining mark", U"e\u0301xy", U"e xy", 0, 4, 4},
    };
    Canvas c(W, H), d(W, H);
    for (const Case& k : cases) {
        CellLine l = plain(k.text), m = plain(k.like);
        paint(c, l, k.cols);
        paint(d, m, int32_t(k.like.size()));
        EXPECT_EQ(cells(c, k.from, k.to), cells(d, k.from, k.to)) << k.name;
        EXPECT_NE(cells(c, 0, k.to), std::vector<COLORREF>(size_t(aplcell.height) * aplcell.width * k.to, 0xffffff))
            << k.name << ": something drawn";
    }
    // the tab's own cell is blank
    CellLine t = plain(U"a\tb");
    paint(c, t, 3);
    EXPECT_EQ(cells(c, 1, 2), std::vector<COLORREF>(size_t(aplcell.height) * aplcell.width, 0xffffff));
}

// Pixels of exactly colour in cells [from, to).
int count(const std::vector<COLORREF>& px, COLORREF colour) {
    int n = 0;
    for (COLORREF p : px) n += p == colour;
    return n;
}

TEST_F(Cells, PendentAndSuspendedLinesAreDimmed) {
    celldimreset();
    static CellRGB pal[256]{}, back[256]{};
    pal[1] = {200, 100, 240}, pal[2] = {0, 160, 80};
    back[1] = {240, 240, 200}, back[2] = {64, 128, 252};
    // full blocks so that glyph pixels carry the whole colour
    std::u32string s = U"\u2588\u2588MM  ";
    uint8_t cls[] = {1, 1, 2, 2, 1, 1}, bcls[] = {1, 1, 1, 1, 2, 2}, one[] = {1, 1, 1, 1, 1, 1};
    struct Case {
        uint32_t flags;
        int factor;
    } cases[] = {{0, 256}, {LF_PENDENT, 192}, {LF_SUSPENDED, 224}};
    Canvas c(W, H);
    auto dim = [](CellRGB k, int f) { return RGB(k.r * f / 256, k.g * f / 256, k.b * f / 256); };
    for (const Case& k : cases) {
        // two background runs: filled in runs
        CellLine l{{0, 0, 0}, {255, 255, 255}, s.data(), 6, cls, pal, bcls, back, nullptr, k.flags, 0};
        paint(c, l, 6);
        EXPECT_EQ(c.at(6 * aplcell.width - 1, aplcell.height / 2), dim(back[2], k.factor)) << k.flags;
        std::vector<COLORREF> block = cells(c, 0, 2);
        EXPECT_GT(count(block, dim(pal[1], k.factor)), aplcell.height) << k.flags;
        if (k.factor != 256) {
            EXPECT_EQ(count(block, dim(pal[1], 256)), 0) << k.flags;
        }
        EXPECT_GT(count(cells(c, 2, 4), dim(pal[2], k.factor)), 0) << k.flags;
        EXPECT_GT(count(cells(c, 0, 6), dim(back[1], k.factor)), 0) << k.flags;
        // one background: drawn opaque in its dimmed colour
        l.backclasses = one;
        paint(c, l, 6);
        EXPECT_EQ(c.at(5 * aplcell.width, aplcell.height / 2), dim(back[1], k.factor)) << k.flags;
    }
}

TEST_F(Cells, SelectedCellsAndTheCellsPastTheText) {
    Canvas c(W, H);
    CellLine l = plain(U"abcdef");
    paint(c, l, 10, 2, 4);
    COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(c.at(2 * aplcell.width, 0), hl);
    EXPECT_EQ(c.at(4 * aplcell.width - 1, aplcell.height - 1), hl);
    EXPECT_EQ(c.at(4 * aplcell.width, 0), 0xffffffu);
    EXPECT_EQ(c.at(2 * aplcell.width - 1, 0), 0xffffffu);
    // past the text: the line's background, then nothing of the canvas
    EXPECT_EQ(c.at(9 * aplcell.width + 1, 1), 0xffffffu);
    EXPECT_EQ(c.at(10 * aplcell.width + 1, 1), BACK);
    // a selection past the text is clipped to it
    paint(c, l, 10, 5, 9);
    EXPECT_EQ(c.at(5 * aplcell.width, 0), hl);
    EXPECT_EQ(c.at(6 * aplcell.width, 0), 0xffffffu);
    // a short line of one background class: its text on that colour, the
    // cells past it on the line's
    static CellRGB back[256]{};
    back[1] = {0, 0, 150};
    uint8_t one[6] = {1, 1, 1, 1, 1, 1};
    std::u32string s = U"   ";
    CellLine b{{0, 0, 0}, {0, 150, 0}, s.data(), 3, nullptr, nullptr, one, back, nullptr, 0, 0};
    paint(c, b, 6);
    EXPECT_EQ(c.at(1, 1), RGB(0, 0, 150));
    EXPECT_EQ(c.at(3 * aplcell.width - 1, 1), RGB(0, 0, 150));
    EXPECT_EQ(c.at(3 * aplcell.width, 1), RGB(0, 150, 0));
}

// Three rows from a source, painted through a window of 12.5 × 3.5 cells
// with a selection from line 0 column 4 to line 2 column 0.
struct Rows {
    std::u32string text[4] = {U"first line", U"second", U"third row", U"fourth"};
    CellLine line;
};
Rows* rows;
const CellLine* rowline(HWND, int32_t row, int32_t first, int32_t count) {
    if (row > 3) return nullptr;
    const std::u32string& t = rows->text[row];
    int32_t n = first < int32_t(t.size()) ? int32_t(t.size()) - first : 0;
    rows->line = {{0, 0, 0}, {255, 255, 255}, t.data() + first - (n ? 0 : first), n < count ? n : count,
                  nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0};
    return &rows->line;
}
SelectionRecord rowsel;
SelectionRecord* rowselget(void*) { return &rowsel; }

TEST_F(Cells, RowsOfAWindowWithItsSelection) {
    Rows r;
    rows = &r;
    rowsel = SelectionRecord{};
    rowsel.startcol = 4, rowsel.startrow = 0, rowsel.endcol = 0, rowsel.endrow = 2;
    SelWindowServices saved = selsvc;
    selsvc.get = rowselget;
    int cw = aplcell.width, ch = aplcell.height;
    RECT want{0, 0, cw * 12 + cw / 2, ch * 3 + ch / 2};
    AdjustWindowRectEx(&want, WS_POPUP, FALSE, 0);
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, want.right - want.left, want.bottom - want.top,
                             nullptr, nullptr, nullptr, nullptr);
    Canvas c(W, H + 40);
    SelectObject(c.dc, aplfonts[0]);
    CellSource src{rowline, nullptr, nullptr, nullptr, nullptr, nullptr, true};
    CellPaint pc{c.dc, {0, 0, cw * 13, ch * 4}};
    paintrows(&pc, w, &src);
    COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(c.at(4 * cw, 0), hl) << "start line from its column";
    EXPECT_EQ(c.at(10 * cw - 1, 0), hl) << "to its end";
    EXPECT_EQ(c.at(3 * cw, 0), 0xffffffu);
    EXPECT_EQ(c.at(0, ch), hl) << "the line between whole";
    EXPECT_EQ(c.at(6 * cw - 1, ch), hl);
    EXPECT_NE(c.at(0, 2 * ch), hl) << "ending at column 0 paints nothing on the end line";
    EXPECT_EQ(c.at(12 * cw + 1, 0), BACK) << "the session's part column is its own";
    EXPECT_EQ(c.at(0, 3 * ch + 1), BACK) << "and its part row";
    // an update of one cell paints only that cell's row and column
    c.clear();
    pc.update = {5 * cw + 1, ch + 1, 5 * cw + 2, ch + 2};
    paintrows(&pc, w, &src);
    EXPECT_EQ(c.at(5 * cw, ch), hl);
    EXPECT_EQ(c.at(4 * cw, ch), BACK);
    EXPECT_EQ(c.at(5 * cw, 0), BACK);
    // the editor's column invalidation: from the column to the right edge
    // (a hidden window keeps no update region)
    ShowWindow(w, SW_SHOWNOACTIVATE);
    ValidateRect(w, nullptr);
    invalidatecolumn(w, 3);
    RECT u{};
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.left, 3 * cw);
    EXPECT_EQ(u.right, cw * 12 + cw / 2);
    EXPECT_EQ(u.bottom, ch * 3 + ch / 2);
    DestroyWindow(w);
    selsvc = saved;
}

// The session model's size as the redraw tells it.
int32_t toldrows, toldcols;
HWND sessionw;
HWND sessionwin() { return sessionw; }
void sessionresized(int32_t r, int32_t c) { toldrows = r, toldcols = c; }

TEST_F(Cells, ZoomAndNewFontsRemakeTheSetAndRedraw) {
    CellWindowServices saved = cellwinsvc;
    sessionw = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    cellwinsvc.sessionwindow = sessionwin;
    cellwinsvc.sessionresized = sessionresized;
    RECT cr;
    GetClientRect(sessionw, &cr);
    LOGFONTW lf{};
    struct {
        bool bigger;
        int32_t want;
    } steps[] = {{true, 17}, {true, 18}, {false, 17}};
    for (auto& s : steps) {
        toldrows = toldcols = -1;
        zoomfont(s.bigger);
        GetObjectW(aplfonts[0], sizeof lf, &lf);
        EXPECT_EQ(lf.lfHeight, s.want);
        LOGFONTW b{};
        GetObjectW(aplfonts[2], sizeof b, &b);
        EXPECT_EQ(b.lfHeight, s.want) << "the variants follow";
        EXPECT_EQ(aplcell.height, aplmetrics.tmHeight + aplmetrics.tmExternalLeading);
        EXPECT_EQ(toldrows, cr.bottom / aplcell.height);
        EXPECT_EQ(toldcols, cr.right / aplcell.width);
    }
    // from height 2 downwards the font stays at 2
    setsessionfont(aplfontcreate(2));
    zoomfont(false);
    GetObjectW(aplfonts[0], sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, 2);
    EXPECT_GT(aplcell.width, 0) << "a usable cell even so";
    // a cell size of its own
    setcellsize(20, 11);
    EXPECT_EQ(toldrows, cr.bottom / 20);
    EXPECT_EQ(toldcols, cr.right / 11);
    // a window smaller than a cell keeps the session's size
    toldrows = toldcols = -1;
    setcellsize(20, 500);
    EXPECT_EQ(toldrows, -1);
    EXPECT_EQ(toldcols, -1);
    // a long apl_font is not taken
    _wputenv(L"APL_FONT=" L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456");
    HFONT f = aplfontcreate(16);
    GetObjectW(f, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, L"APL385 Unicode");
    _wputenv(L"APL_FONT=Courier New");
    setsessionfont(aplfontcreate(16));
    GetObjectW(aplfonts[1], sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, L"Courier New") << "the variants take the new face";
    _wputenv(L"APL_FONT=");
    DeleteObject(f);
    setsessionfont(aplfontcreate(16));
    DestroyWindow(sessionw);
    cellwinsvc = saved;
}

// A row of each kind of decoration painted through a window of 20 × 2 cells,
// margin 2, its first row checked on the canvas.
struct Deco {
    std::u32string text = U"        ";   // blanks: no glyph where a decoration is looked for
    CellLine line;
};
Deco* deco;
const CellLine* decoline(HWND, int32_t row, int32_t first, int32_t count) {
    return row == 0 ? &deco->line : nullptr;
}
int32_t decomargin(HWND) { return 2; }

TEST_F(Cells, BoxesFramesAndLinks) {
    static CellRGB pal[256]{}, back[256]{};
    pal[1] = {0, 0, 0}, pal[CP_BOX] = {200, 0, 0}, pal[CP_LINK] = {0, 0, 255};
    back[1] = {255, 255, 255}, back[2] = {0, 90, 0};
    uint8_t cls[8] = {1, 1, 1, 1, 1, 1, 1, 1}, bcls[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    Deco d;
    deco = &d;
    int cw = aplcell.width, ch = aplcell.height;
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 20 * cw, 2 * ch, nullptr, nullptr, nullptr, nullptr);
    CellSource src{decoline, decomargin, nullptr, nullptr, nullptr, nullptr, false};
    Canvas c(W, H);
    CellPaint pc{c.dc, {0, 0, 20 * cw, 2 * ch}};
    const COLORREF red = RGB(200, 0, 0), green = RGB(0, 90, 0);
    struct Case {
        const char* name;
        uint32_t flags;
        bool backclasses;
        int32_t x, y;   // a pixel of the decoration
        COLORREF want;
    } cases[] = {
        {"box around the row", LF_BOX, false, 0, ch / 2, red},
        {"box right edge", LF_BOX, false, 20 * cw - 1, ch / 2, red},
        {"double box inside", LF_BOX | LF_DOUBLEBOX, false, 2 * cw + 1, ch / 2, red},
        {"double box around its columns", LF_BOX | LF_DOUBLEBOX, false, 5 * cw - 2, ch / 2, red},
        {"single box has no inner one", LF_BOX, false, 2 * cw + 1, ch / 2, green},
        {"frame from the margin", LF_FRAMED, true, 2 * cw, ch / 2, green},
        {"frame 2 pixels further left", LF_FRAMED | LF_FRAMELEFT, true, 2 * cw - 2, ch / 2, green},
        {"frame drawn on a null brush", LF_FRAMED, true, 2 * cw + 1, ch / 2, RGB(255, 255, 255)},
    };
    for (const Case& k : cases) {
        bcls[0] = k.backclasses ? 2 : 1;   // the frame takes the line's background colour
        d.line = {{0, 0, 0}, {0, 90, 0}, d.text.data(), 8, cls, pal, k.backclasses ? bcls : nullptr, back,
                  nullptr, k.flags, 3};
        c.clear();
        paintrows(&pc, w, &src);
        EXPECT_EQ(c.at(k.x, k.y), k.want) << k.name;
    }
    // the frame's top edge: solid, or every other pixel
    for (uint32_t f : {LF_FRAMED, LF_FRAMEDALT}) {
        bcls[0] = 2;
        d.line = {{0, 0, 0}, {0, 90, 0}, d.text.data(), 8, cls, pal, bcls, back, nullptr, f, 0};
        c.clear();
        paintrows(&pc, w, &src);
        int n = 0;
        for (int x = 2 * cw + 1; x <= 2 * cw + 20; x++) n += c.at(x, 0) == green;
        EXPECT_EQ(n, f == LF_FRAMED ? 20 : 10) << f;
    }
    // a run of links is underlined on the cells' last pixel row, inverted
    uint8_t linkcls[8] = {1, 1, CP_LINK, CP_LINK, 1, 1, 1, 1};
    uint8_t white[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    d.line = {{0, 0, 0}, {255, 255, 255}, d.text.data(), 8, linkcls, pal, white, back, nullptr, 0, 0};
    c.clear();
    paintrows(&pc, w, &src);
    EXPECT_EQ(c.at(2 * cw, ch - 1), 0u);
    EXPECT_EQ(c.at(4 * cw - 1, ch - 1), 0u);
    EXPECT_EQ(c.at(4 * cw, ch - 1), 0xffffffu);
    EXPECT_EQ(c.at(2 * cw, ch - 2), 0xffffffu);
    DestroyWindow(w);
}

TEST_F(Cells, AttributesChooseTheFontSlotAndBackgroundsTheOptions) {
    Canvas c(W, H), d(W, H);
    std::u32string s = U"MWMW";
    uint8_t cls[4] = {1, 1, 1, 1}, bold[4] = {CA_BOLD, CA_BOLD, CA_BOLD, CA_BOLD};
    static CellRGB pal[256]{}, back[256]{};
    back[1] = {255, 255, 255}, back[2] = {250, 250, 250};
    CellLine l{{0, 0, 0}, {255, 255, 255}, s.data(), 4, cls, pal, nullptr, nullptr, bold, 0, 0};
    paint(c, l, 4);
    // the same text drawn in the bold slot with the font kept
    d.clear();
    SelectObject(d.dc, aplfonts[2]);
    SetBkColor(d.dc, RGB(255, 255, 255));
    drawcells(d.dc, 0, 0, s.data(), 0, 4, aplcell.width, aplcell.height, CO_OPAQUE);
    EXPECT_EQ(cells(c, 0, 4), cells(d, 0, 4)) << "bold runs in slot 2";
    l.attrs = nullptr;
    paint(c, l, 4);
    EXPECT_NE(cells(c, 0, 4), cells(d, 0, 4)) << "plain runs in slot 0";
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_FONT), aplfonts[0]) << "the row leaves the font as it found it";
    // the background's options
    uint8_t one[4] = {1, 1, 1, 1}, two[4] = {1, 1, 2, 2};
    l.backclasses = nullptr;
    EXPECT_EQ(paintbackground(c.dc, &l, 0, 0, 4, LF_PENDENT), CO_OPAQUE);
    EXPECT_EQ(GetBkColor(c.dc), RGB(191, 191, 191)) << "the line's background, dimmed";
    l.backclasses = one, l.backpalette = back;
    EXPECT_EQ(paintbackground(c.dc, &l, 0, 0, 4, 0), CO_OPAQUE);
    l.backclasses = two;
    EXPECT_EQ(paintbackground(c.dc, &l, 0, 0, 4, 0), 0);
    EXPECT_EQ(c.at(3 * aplcell.width, 1), RGB(250, 250, 250));
    EXPECT_EQ(drawcells(c.dc, 0, 0, U"a\tb", 0, 3, aplcell.width, aplcell.height, 0), 3);
}

// Message 2220 reaches the program's own windows and their children only.
UINT seen2220;
WPARAM seenwp;
LPARAM seenlp;
LRESULT CALLBACK probeproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == PM_FONTS) seen2220++, seenwp = wp, seenlp = lp;
    return DefWindowProcW(w, m, wp, lp);
}
UINT foreign2220;
WNDPROC staticproc;
LRESULT CALLBACK foreignproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == PM_FONTS) foreign2220++;
    return CallWindowProcW(staticproc, w, m, wp, lp);
}

TEST_F(Cells, NewFontsAreSentToOwnWindowsOnly) {
    // once a process: a repeated run finds the class registered
    static bool registered = registerclass(L"CellsProbe", 0, probeproc, 0, nullptr, nullptr, nullptr, nullptr, false);
    ASSERT_TRUE(registered);
    HWND top = CreateWindowExW(0, classname(L"CellsProbe"), L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
    HWND kid = CreateWindowExW(0, classname(L"CellsProbe"), L"", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr,
                               nullptr);
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    staticproc = WNDPROC(SetWindowLongPtrW(other, GWLP_WNDPROC, LONG_PTR(foreignproc)));
    seen2220 = foreign2220 = 0;
    setsessionfont(aplfontcreate(16));
    EXPECT_EQ(seen2220, 2u) << "the window and its child";
    EXPECT_EQ(seenwp, WPARAM(captionfonts[0]));
    EXPECT_EQ(seenlp, LPARAM(aplfonts[0]));
    EXPECT_EQ(foreign2220, 0u);
    ASSERT_TRUE(kid);
    DestroyWindow(top);
}

// The session's own rows through its line source: a tab line drawn as the
// same line with a blank, a selection in the session's text rows.
class SessionPaint : public SessModel {};

TEST_F(SessionPaint, SessionRowsKeepTheirColumns) {
    wincells_install();
    if (!aplfonts[0]) sessionfonts(1);
    addlines({U"a\tb=1", U"a b=1", U""});
    int cw = aplcell.width, ch = aplcell.height;
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 20 * cw, 10 * ch, nullptr, nullptr, nullptr, nullptr);
    Canvas c(20 * cw, 10 * ch);
    SelectObject(c.dc, aplfonts[0]);
    CellPaint pc{c.dc, {0, 0, 20 * cw, 10 * ch}};
    int32_t top = sessioncellrow(0);   // the screen row of text row 0 is -top
    ASSERT_EQ(top, 0) << "three lines in ten rows begin on row 0";
    paintrows(&pc, w, &sessioncellsource);
    for (int y = 0; y < ch; y++)
        for (int x = 0; x < 6 * cw; x++) ASSERT_EQ(c.at(x, y), c.at(x, y + ch)) << x << "," << y;
    // text row 1 from column 2 selected
    static SelectionRecord s;
    s = SelectionRecord{};
    s.startcol = 2, s.startrow = 1, s.endcol = 4, s.endrow = 1;
    SelWindowServices saved = selsvc;
    selsvc.get = [](void*) { return &s; };
    c.clear();
    paintrows(&pc, w, &sessioncellsource);
    COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(c.at(2 * cw, ch), hl);
    EXPECT_EQ(c.at(4 * cw - 1, ch), hl);
    EXPECT_NE(c.at(4 * cw, ch), hl);
    EXPECT_NE(c.at(2 * cw, 0), hl);
    selsvc = saved;
    DestroyWindow(w);
}

}  // namespace
