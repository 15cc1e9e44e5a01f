// The grid's title strips on a device context: the corner, the column and
// row titles of every level (flat, raised or themed), their sort glyphs, the
// tree glyphs and lines of row titles, and the title texts.
#include "grid/gridpaint_win32.h"

#include <algorithm>

#include "controls/btndraw_win32.h"
#include "controls/themes_win32.h"
#include "graphics/fonts_win32.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridtitles.h"
#include "grid/gridtree.h"
#include "grid/gridvisit.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"

namespace {

// The default glyphs are drawn, 9 pixels square for the tree and 9 by 5 for sorting.
constexpr int32_t TREEGLYPH = GRID_TREEGLYPH, SORTW = 9, SORTH = 5;

struct TitlePaint {
    HDC dc;
    HWND window;
    bool themed, flat, highlight, enabled, tree;
    int64_t current;   // the current column or row, real
    int64_t end;       // the far edge of the last title painted
};

RECT asrect(const CellRect& c) { return RECT{c.left, c.top, c.right, c.bottom}; }

void line(HDC dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// A row tree as the title painter reads it: RowTreeDepth and RowHiddenDepth
// as bytes (null when the grid has none kept so).  Valid until the next allocation.
// The default tree glyph of a kind in g: a box with a plus (closed), a
// minus (open) or a dot (a leaf).
void drawtreeglyph(HDC dc, const CellRect& g, int kind) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ was = SelectObject(dc, pen);
    int32_t cx = g.left + TREEGLYPH / 2, cy = g.top + TREEGLYPH / 2;
    if (kind == TG_LEAF) {
        RECT dot{cx - 1, cy - 1, cx + 2, cy + 2};
        grid_fill(dc, &dot, GetSysColor(COLOR_BTNSHADOW));
    } else {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, g.left, g.top, g.right, g.bottom);
        SelectObject(dc, pen);
        HPEN ink = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
        SelectObject(dc, ink);
        line(dc, g.left + 2, cy, g.right - 2, cy);
        if (kind == TG_CLOSED) line(dc, cx, g.top + 2, cx, g.bottom - 2);
        SelectObject(dc, pen);
        DeleteObject(ink);
    }
    SelectObject(dc, was);
    DeleteObject(pen);
}

struct TreeLines {
    HDC dc;
};
void treeline(void* ctx, int32_t x0, int32_t y0, int32_t x1, int32_t y1) { line(static_cast<TreeLines*>(ctx)->dc, x0, y0, x1, y1); }

// The tree part of the title of real row at cell: its glyph and, with the
// style's lines, its broken lines; the width it takes.
int32_t grid_painttree(int32_t n, HDC dc, const CellRect& cell, int64_t row) {
    GridTree t = grid_tree(n);
    if (!t.depth || row < 0 || UW(row) >= t.rows) return 0;
    uint32_t style = uint32_t(recget<int32_t>(guirec(n), GRB_ROWTREESTYLE));
    LOGBRUSH lb{BS_SOLID, GetSysColor(COLOR_WINDOWFRAME), 0};
    HPEN dotted = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
    HGDIOBJ was = dotted ? SelectObject(dc, dotted) : nullptr;
    TreeGlyph glyph{};
    TreeLines lines{dc};
    int32_t width = grid_treepart(t.depth, t.hidden, t.rows, UW(row), grid_treedeep(t.depth, t.rows), &cell, TREEGLYPH,
                                  TREEGLYPH, grid_linewidth(n, row, false), style, &glyph, treeline, &lines);
    if (dotted) {
        SelectObject(dc, was);
        DeleteObject(dotted);
    }
    if (glyph.drawn) drawtreeglyph(dc, glyph.rect, glyph.kind);
    return width;
}

// The sort glyph of real column col in cell (an arrow up for ascending, down
// for descending, none when not sorted): where the title text must end, or
// -1 without a glyph.
int32_t paintsort(int32_t n, HDC dc, const CellRect& cell, int64_t col) {
    UW k;
    const int8_t* states = grid_byteslot(n, GSL_SORTSTATE, &k);
    int32_t state = states ? grid_sortstate(states, k, UW(col)) : 0;
    if (!state) return -1;
    CellRect g = grid_sortglyphrect(&cell, SORTW, SORTH);
    POINT p[3];
    if (state > 0)
        p[0] = {g.left, g.bottom - 1}, p[1] = {g.right - 1, g.bottom - 1}, p[2] = {g.left + SORTW / 2, g.top};
    else
        p[0] = {g.left, g.top}, p[1] = {g.right - 1, g.top}, p[2] = {g.left + SORTW / 2, g.bottom - 1};
    HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ wasb = SelectObject(dc, b), wasp = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, p, 3);
    SelectObject(dc, wasp);
    SelectObject(dc, wasb);
    DeleteObject(b);
    return grid_sorttextright(&g);
}

// The format of a title text in r: one with a carriage return drawn on
// several lines placed by its alignment, one line too wide left-aligned with
// an ellipsis.
UINT textformat(HDC dc, const wchar_t* text, int len, RECT* r, UINT format) {
    if (std::find(text, text + len, L'\r') != text + len) {
        UINT vertical = format & (DT_VCENTER | DT_BOTTOM);
        format &= ~UINT(DT_SINGLELINE | DT_VCENTER | DT_BOTTOM);
        RECT m{0, 0, 32767, 32767};
        DrawTextW(dc, text, len, &m, DT_CALCRECT | DT_CENTER);
        LONG h = m.bottom - m.top;
        if (vertical & DT_BOTTOM) r->top = std::max(r->top, r->bottom - h);
        else if (vertical & DT_VCENTER) r->top = std::max(r->top, (r->top + r->bottom - h) / 2);
        return format;
    }
    SIZE s{};
    GetTextExtentPoint32W(dc, text, len, &s);
    if (s.cx > r->right - r->left) format = (format & ~UINT(DT_CENTER | DT_RIGHT)) | DT_END_ELLIPSIS;
    return format;
}

// The text of title t in r, ending at right before a sort glyph (-1 none).
void painttext(int32_t n, const TitlePaint* tp, bool cols, const TitleCell* t, RECT r, int32_t right, bool ownf,
               COLORREF fcol) {
    CellText text = grid_textonly([&](W* slot) { return grid_titletext(n, cols, t->entry, slot); });
    InflateRect(&r, -2, -2);
    if (right >= 0) r.right = std::max<LONG>(right, r.left);
    if (IsRectEmpty(&r) || !text.length) return;
    const wchar_t* chars = reinterpret_cast<const wchar_t*>(text.text);
    int len = int(text.length);
    UINT format = grid_titleformat(grid_titlealigncode(n, cols, t->entry), cols) | DT_NOPREFIX;
    format = textformat(tp->dc, chars, len, &r, format);
    if (right >= 0) format |= DT_END_ELLIPSIS;
    if (tp->themed && !ownf) {
        if (grid_textseen) grid_textseen(n, chars, len, &r, format);
        if (themeheadertext_draw(tp->window, tp->dc, &r, format, chars, len)) return;
    }
    if (tp->enabled) {
        SetTextColor(tp->dc, ownf ? fcol : GetSysColor(COLOR_BTNTEXT));
        grid_drawtext(n, tp->dc, chars, len, &r, format);
        return;
    }
    RECT shadow = r;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(tp->dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    grid_drawtext(n, tp->dc, chars, len, &shadow, format);
    SetTextColor(tp->dc, GetSysColor(COLOR_GRAYTEXT));
    grid_drawtext(n, tp->dc, chars, len, &r, format);
}

// One title cell: its grid lines, its face, its glyphs and its text.
int grid_painttitle(void* ctx, int32_t n, bool cols, const TitleCell* t) {
    TitlePaint* tp = static_cast<TitlePaint*>(ctx);
    HDC dc = tp->dc;
    tp->end = std::max<int64_t>(tp->end, cols ? t->rect.right : t->rect.bottom);
    int state = tp->flat || tp->themed ? 0 : tp->highlight && t->leaf && t->line == tp->current ? 5 : 1;
    int32_t lw = t->leaf ? grid_linewidth(n, t->line, cols) : 1;
    if ((tp->flat || tp->themed) && tp->tree) lw = 0;
    uint8_t bcell[4], fcell[4];
    bool ownb = grid_colourcell(grid_slot(n, cols ? GSL_COLTITLEBCOL : GSL_ROWTITLEBCOL), UW(t->entry), bcell);
    bool ownf = grid_colourcell(grid_slot(n, cols ? GSL_COLTITLEFCOL : GSL_ROWTITLEFCOL), UW(t->entry), fcell);
    RECT r = asrect(t->rect);
    bool themed = tp->themed && !ownb && themeheaderitem_draw(tp->window, dc, &r, false, false);
    if (!themed) {
        HPEN pen = grid_linepen(n, 0);
        HGDIOBJ was = SelectObject(dc, pen);
        for (int32_t j = 0; j < lw; j++)
            if (cols) line(dc, r.right - 1 - j, r.top, r.right - 1 - j, r.bottom);
            else line(dc, r.left, r.bottom - 1 - j, r.right, r.bottom - 1 - j);
        if (cols) line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1);
        else line(dc, r.right - 1, r.top, r.right - 1, r.bottom);
        SelectObject(dc, was);
        DeleteObject(pen);
        if (cols) r.right -= lw, r.bottom -= 1;
        else r.bottom -= lw, r.right -= 1;
        grid_fill(dc, &r, ownb ? grid_cellrgb(bcell, COLOR_BTNFACE) : tp->flat ? grid_blankcolour(n) : GetSysColor(COLOR_BTNFACE));
        if (state) drawframe3d(dc, &r, state == 2);
    }
    CellRect face{r.left, r.top, r.right, r.bottom};
    int32_t right = cols && t->leaf ? paintsort(n, dc, face, t->line) : -1;
    if (!cols && t->leaf) {
        int32_t tree = grid_painttree(n, dc, face, t->line);
        if (tree) r.left = face.left + tree;
    }
    painttext(n, tp, cols, t, r, right, ownf, grid_cellrgb(fcell, COLOR_BTNTEXT));
    return 0;
}

// What painting grid n's titles on dc takes, with dc made transparent in the grid's font.
TitlePaint titlepaint(int32_t n, HDC dc) {
    SelectObject(dc, objfont(n));
    SetBkMode(dc, TRANSPARENT);
    return TitlePaint{dc, grid_window(n), visualstyles != 0, false, (recflags(guirec(n)) & GRF_HIGHLIGHTHEADERS) != 0,
                      IsWindowEnabled(grid_window(n)) != 0, grid_slot(n, GSL_ROWTREEDEPTH) != nullptr, 0, 0};
}

// tp made ready for the titles of a strip.
void stripstyle(int32_t n, TitlePaint* tp, bool cols) {
    tp->flat = !(recflags(guirec(n)) & (cols ? GRF_COLTITLE3D : GRF_ROWTITLE3D));
    tp->current = grid_stateword(n, cols ? GST_CURCOL : GST_CURROW);
}

// The titles of one strip, clipped to it, and the strip past the last title.
void paintstrip(int32_t n, TitlePaint* tp, bool cols, const RECT& strip, COLORREF blank) {
    int saved = SaveDC(tp->dc);
    IntersectClipRect(tp->dc, strip.left, strip.top, strip.right, strip.bottom);
    stripstyle(n, tp, cols);
    tp->end = cols ? strip.left : strip.top;
    grid_foreachtitle(n, cols, grid_painttitle, tp);
    RECT rest = strip;
    (cols ? rest.left : rest.top) = LONG(tp->end);
    if (!IsRectEmpty(&rest)) grid_fill(tp->dc, &rest, blank);
    RestoreDC(tp->dc, saved);
}

// The bottom-level title of one line painted, which ends the walk.
struct OneTitle {
    TitlePaint tp;
    int64_t line;
};
int paintone(void* ctx, int32_t n, bool cols, const TitleCell* t) {
    OneTitle* o = static_cast<OneTitle*>(ctx);
    return t->leaf && t->line == o->line ? grid_painttitle(&o->tp, n, cols, t), 1 : 0;
}

void invalidate(HWND w, LONG left, LONG top, LONG right, LONG bottom) {
    RECT r{left, top, right, bottom};
    if (!IsRectEmpty(&r)) InvalidateRect(w, &r, TRUE);
}

}  // namespace

void grid_repainttitles(int32_t n, int64_t col, int64_t row) {
    HWND w = grid_window(n);
    HDC dc = w ? GetDC(w) : nullptr;
    if (!dc) return;
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, 0, 0, grid_titlewidth(n), grid_titleheight(n));
    OneTitle o{titlepaint(n, dc), row};
    if (grid_titlewidth(n)) {
        stripstyle(n, &o.tp, false);
        grid_foreachtitle(n, false, paintone, &o);
    }
    if (grid_titleheight(n)) {
        o.line = col;
        stripstyle(n, &o.tp, true);
        grid_foreachtitle(n, true, paintone, &o);
    }
    RestoreDC(dc, saved);
    ReleaseDC(w, dc);
}

void grid_invalidatetitles(int32_t n, int flags) {
    HWND w = grid_window(n);
    RECT c;
    if (!w || !GetClientRect(w, &c)) return;
    int32_t tw = grid_titlewidth(n), th = grid_titleheight(n);
    if (flags & GTP_CORNER) invalidate(w, 0, 0, tw, th);
    if (flags & GTP_COLTITLES) invalidate(w, tw, 0, c.right, th);
    if (flags & GTP_ROWTITLES) invalidate(w, 0, th, tw, c.bottom);
}

void grid_invalidaterange(int32_t n, int64_t row0, int64_t row1, int64_t col0, int64_t col1, int flags) {
    HWND w = grid_window(n);
    int64_t vc, vr;
    grid_visiblecounts(n, nullptr, &vc, &vr);
    int64_t left = grid_stateword(n, GST_LEFTCOL), top = grid_stateword(n, GST_TOPROW);
    PixRect area;
    grid_cellarea(n, &area);
    if (w && col1 >= left && col0 < left + vc && row1 >= top && row0 < top + vr) {
        int64_t x0 = col0 < left ? area.left : grid_colx(n, col0), y0 = row0 < top ? area.top : grid_rowy(n, row0);
        int64_t x1 = col1 < left + vc ? grid_colx(n, col1) + grid_colwidth(n, col1) : area.right;
        int64_t y1 = row1 < top + vr ? grid_rowy(n, row1) + grid_rowheight(n, row1) : area.bottom;
        invalidate(w, LONG(x0), LONG(y0), LONG(x1), LONG(y1));
    }
    grid_invalidatetitles(n, flags);
}

int32_t grid_titlesize(int32_t n, bool cols) {
    HWND w = grid_window(n);
    HDC dc = w ? GetDC(w) : nullptr;
    if (!dc) return 0;
    HGDIOBJ font = SelectObject(dc, objfont(n));
    int64_t rows, columns;
    grid_shape(n, &rows, &columns);
    int slot = cols ? GSL_COLTITLEDEPTH : GSL_ROWTITLEDEPTH;
    W* depths = grid_slot(n, slot);
    bool deep = depths && isarray(depths) && pkind(depths) == PK_SIMPLE && pocketcount(depths) > 1;
    int64_t entries = deep ? int64_t(pocketcount(depths)) : cols ? columns : rows;
    auto depth = [&](int64_t k) { return deep ? pock_intat(grid_slot(n, slot), UW(k), 0) : 0; };
    int32_t size = 0, widest = 0, levels = 1;
    for (int64_t k = 0; k < entries; k++) {
        if (depth(k) == 0) widest = 0, levels = 1;
        levels = std::max(levels, depth(k) + 1);
        CellText t = grid_textonly([&](W* held) { return grid_titletext(n, cols, k, held); });
        RECT r{0, 0, 32767, 32767};
        DrawTextW(dc, reinterpret_cast<const wchar_t*>(t.text), int(t.length), &r, DT_CALCRECT | DT_NOPREFIX);
        widest = std::max<int32_t>(widest, (cols ? r.bottom - r.top : r.right - r.left) + 6);
        size = std::max(size, widest * levels);
    }
    SelectObject(dc, font);
    ReleaseDC(w, dc);
    return size;
}

void grid_painttitles(int32_t n, HDC dc, int parts) {
    int32_t tw = grid_titlewidth(n), th = grid_titleheight(n);
    PixRect area, cells;
    grid_cellarea(n, &area);
    bool fills = grid_cellsfill(n, &cells);
    int saved = SaveDC(dc);
    COLORREF blank = fills ? GetSysColor(COLOR_BTNFACE) : grid_blankcolour(n);
    TitlePaint tp = titlepaint(n, dc);
    HPEN pen = grid_linepen(n, 0);
    HGDIOBJ was = SelectObject(dc, pen);
    if (th) line(dc, 0, th - 1, cells.right, th - 1);
    if (tw) line(dc, tw - 1, 0, tw - 1, cells.bottom);
    SelectObject(dc, was);
    DeleteObject(pen);
    if (tw && th && (parts & GTP_CORNER)) {
        RECT corner{0, 0, tw, th};
        bool raised = recflags(guirec(n)) & GRF_ROWTITLE3D;
        if (!(tp.themed && themeheaderitem_draw(tp.window, dc, &corner, false, false))) {
            if (raised) {
                drawframe3d(dc, &corner, false);
                InflateRect(&corner, -1, -1);
            }
            grid_fill(dc, &corner, raised ? GetSysColor(COLOR_BTNFACE) : grid_blankcolour(n));
        }
    }
    if (th && (parts & GTP_COLTITLES)) paintstrip(n, &tp, true, RECT{tw, 0, area.right, th}, blank);
    if (tw && (parts & GTP_ROWTITLES)) paintstrip(n, &tp, false, RECT{0, th, tw, area.bottom}, blank);
    RestoreDC(dc, saved);
}
