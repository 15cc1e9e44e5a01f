// The grid's cell area on a device context: cell backgrounds by cell type,
// grid lines by line type, and the cell texts placed by the cell-text
// kernels.  No APL error leaves these: texts are made under their own traps.
#include "grid/gridpaint_win32.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>

#include "controls/themes_win32.h"
#include "graphics/fonts_win32.h"
#include "grid/celleditor.h"
#include "grid/celltext.h"
#include "grid/editorvalue.h"
#include "grid/gridcellobjs_win32.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridselect.h"
#include "grid/gridselect_win32.h"
#include "grid/gridvisit.h"
#include "grid/gridwindow.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "winshell/winpaint.h"
#include "winshell/winutil.h"

void (*grid_textseen)(int32_t n, const wchar_t* text, int length, const RECT* r, UINT format);

namespace {

RECT asrect(const CellRect& c) { return RECT{c.left, c.top, c.right, c.bottom}; }
RECT asrect(const PixRect& c) { return RECT{c.left, c.top, c.right, c.bottom}; }

// The colour of item i of a colour slot, or the system colour dflt.
COLORREF slotcolour(int32_t n, int slot, UW i, int dflt) {
    uint8_t cell[4];
    grid_colourcell(grid_slot(n, slot), i, cell);
    return grid_cellrgb(cell, dflt);
}

// The cells' first background colour: BCol's first, else COLOR_WINDOW.
COLORREF firstbcol(int32_t n) {
    uint8_t cell[4];
    grid_uniformbcol(n, cell);
    return grid_cellrgb(cell, COLOR_WINDOW);
}

// The Font object that CellFonts gives a cell type, else the grid's own font.
HFONT cellfont(int32_t n, int32_t type) {
    if (int32_t font = grid_typefont(n, type))
        if (HFONT h = font_handle(font)) return h;
    return objfont(n);
}

int32_t dcwidth(void* dc, const char16_t* text, UW len) {
    SIZE s{};
    GetTextExtentPoint32W(static_cast<HDC>(dc), reinterpret_cast<const wchar_t*>(text), int(len), &s);
    return s.cx;
}

// A cell whose editor is a control the ActiveX host holds, shown in the
// cell, shows the control's image with the cell's value in place of its
// text; the current cell's own control stands over it.
bool hostedimage(HDC dc, int32_t n, const CellVisit* v) {
    int cls;
    int32_t e = grid_celleditor(n, v->col, v->row, &cls);
    if (cls != GC_OCXCONTROL && cls != GC_NETCONTROL) return false;
    if (v->col != grid_stateword(n, GST_CURCOL) || v->row != grid_stateword(n, GST_CURROW)) {
        PixRect r{v->rect.left + 1, v->rect.top + 1, v->rect.right + 1, v->rect.bottom + 1};
        grid_painteditorimage(n, e, v->col, v->row, dc, &r);
    }
    return true;
}

// What painting the texts of one update takes.
struct TextPaint {
    HDC dc;
    TextMeasure measure;
    CellTextStyle style;
};

void textcolumn(void* ctx, int32_t n, int64_t col, bool* left, int32_t* alignwidth) {
    TextPaint* t = static_cast<TextPaint*>(ctx);
    *left = grid_colleft(n, col);
    *alignwidth = grid_columnalignwidth(n, col, *left, &t->measure);
}

void grid_painttextcell(void* ctx, int32_t n, const CellVisit* v) {
    TextPaint* t = static_cast<TextPaint*>(ctx);
    if (hostedimage(t->dc, n, v)) return;
    CellText text = grid_textonly([&](W* slot) { return grid_painttext(n, v->col, v->row, slot); });
    if (!text.length) return;
    int32_t type = grid_celltypeindex(n, v->col, v->row);
    SetTextColor(t->dc, slotcolour(n, GSL_FCOL, UW(type), COLOR_WINDOWTEXT));
    HGDIOBJ font = SelectObject(t->dc, cellfont(n, type));
    bool numeric = text.flags & CT_NUMERIC;
    CellRect r = v->rect;
    uint32_t format = grid_celltextformat(&r, grid_cellalign(false, 0, numeric), text.flags & CT_MULTILINE);
    // the text is the cell-text buffer's: the overflow fill may write it
    char16_t* chars = const_cast<char16_t*>(text.text);
    format = grid_placecelltext(&r, chars, text.length, format, numeric, v->alignwidth, v->left, &t->style, &t->measure);
    RECT box = asrect(r);
    grid_drawtext(n, t->dc, reinterpret_cast<const wchar_t*>(chars), int(text.length), &box, format);
    SelectObject(t->dc, font);
}

struct FillPaint {
    HDC dc;
};
void grid_fillcell(void* ctx, int32_t n, const CellVisit* v) {
    HDC dc = static_cast<FillPaint*>(ctx)->dc;
    RECT r = asrect(v->rect);
    grid_fill(dc, &r, slotcolour(n, GSL_BCOL, UW(grid_celltypeindex(n, v->col, v->row)), COLOR_WINDOW));
}

// The GridLineWidth item of line type t (item 0 when it has none, 1
// without GridLineWidth): the pixel lines drawn, 0 below 1.
int32_t linecount(int32_t n, int32_t t) {
    W* w = grid_slot(n, GSL_GRIDLINEWIDTH);
    if (!w || !isarray(w) || !pocketcount(w)) return 1;
    int32_t k = pock_intat(w, UW(t) < pocketcount(w) ? UW(t) : 0, 1);
    return std::max(k, 0);
}

// The line type of real line i: its ColLineTypes or RowLineTypes element less one, not below 0.
int32_t linetype(int32_t n, int64_t i, bool cols) {
    return std::max(pock_intat(grid_slot(n, cols ? GSL_COLLINETYPES : GSL_ROWLINETYPES), UW(i), 1) - 1, 0);
}

// Pens made once per line type for one drawing of the lines.
struct PenCache {
    static constexpr int TYPES = 8;
    HPEN pens[TYPES];
    HPEN other;   // the pen of a type beyond the cache, made for each line
};
HPEN penfor(PenCache* c, int32_t n, int32_t t) {
    if (t < PenCache::TYPES) return c->pens[t] ? c->pens[t] : (c->pens[t] = grid_linepen(n, t));
    if (c->other) DeleteObject(c->other);
    return c->other = grid_linepen(n, t);
}
void dropcache(PenCache* c) {
    for (HPEN p : c->pens)
        if (p) DeleteObject(p);
    if (c->other) DeleteObject(c->other);
}

// The lines of one axis: each visible line's type gives its pen and number
// of pixel lines, ending at the line's last pixel, across the visible cells.
void axislines(int32_t n, HDC dc, bool cols, int64_t visible, const PixRect& cells, PenCache* pens) {
    int64_t first = grid_stateword(n, cols ? GST_LEFTCOL : GST_TOPROW);
    int64_t edge = (cols ? grid_titlewidth(n) : grid_titleheight(n)) - 1;
    for (int64_t p = first; p < first + visible; p++) {
        edge += cols ? grid_colwidth(n, p) : grid_rowheight(n, p);
        int64_t real = p;
        grid_toreal(n, &real, cols);
        int32_t t = linetype(n, real, cols), k = linecount(n, t);
        if (!k) continue;
        SelectObject(dc, penfor(pens, n, t));
        for (int32_t j = 0; j < k; j++) {
            int32_t at = int32_t(edge - j);
            if (cols) {
                MoveToEx(dc, at, cells.top, nullptr);
                LineTo(dc, at, cells.bottom);
            } else {
                MoveToEx(dc, cells.left, at, nullptr);
                LineTo(dc, cells.right, at);
            }
        }
    }
}

// The grid lines of the visible cells: the columns' first, then the rows'.
void grid_paintlines(int32_t n, HDC dc) {
    PixRect cells;
    grid_cellsfill(n, &cells);
    int64_t vc, vr;
    grid_visiblecounts(n, nullptr, &vc, &vr);
    PenCache pens{};
    HGDIOBJ was = GetCurrentObject(dc, OBJ_PEN);
    axislines(n, dc, true, vc, cells, &pens);
    axislines(n, dc, false, vr, cells, &pens);
    SelectObject(dc, was);
    dropcache(&pens);
}

wchar_t decimalseparator() {
    wchar_t s[4] = L".";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, s, 4);
    return s[0] ? s[0] : L'.';
}

}  // namespace

void grid_fill(HDC dc, const RECT* r, COLORREF c) {
    if (HBRUSH b = CreateSolidBrush(c)) {
        FillRect(dc, r, b);
        DeleteObject(b);
    }
}

HWND grid_window(int32_t n) { return recget<HWND>(guirec(n), WR_WINDOW); }

void grid_invalidate(int32_t n, const PixRect* r) {
    HWND w = win_ofobject(n);
    if (!w) return;
    RECT rc = r ? RECT{r->left, r->top, r->right, r->bottom} : RECT{};
    InvalidateRect(w, r ? &rc : nullptr, FALSE);
}

void grid_update(int32_t n) {
    if (HWND w = win_ofobject(n)) UpdateWindow(w);
}

bool grid_ownbcol(int32_t n, COLORREF* c) { return cellcolour(guirec(n) + WR_BCOL, c); }

COLORREF grid_blankcolour(int32_t n) {
    COLORREF c;
    return grid_ownbcol(n, &c) ? c : firstbcol(n);
}

COLORREF grid_cellrgb(const uint8_t* cell, int dflt) {
    COLORREF c;
    return cellcolour(cell, &c) ? c : GetSysColor(dflt);
}

HPEN grid_linepen(int32_t n, int32_t t) {
    COLORREF c;
    W* colours = grid_slot(n, GSL_GRIDLINEFCOL);
    uint8_t cell[4];
    if (colours && isarray(colours) && pocketcount(colours) &&
        (grid_colourcell(colours, UW(t), cell) || grid_colourcell(colours, 0, cell)))
        c = grid_cellrgb(cell, COLOR_BTNFACE);
    else if (!visualstyles || !themeheadercolor(grid_window(n), &c, TMT_EDGEHIGHLIGHTCOLOR))
        c = objforeground(n, GetSysColor(COLOR_BTNFACE));
    return CreatePen(PS_SOLID, 1, c);
}

void grid_drawtext(int32_t n, HDC dc, const wchar_t* text, int length, RECT* r, UINT format) {
    if (grid_textseen) grid_textseen(n, text, length, r, format);
    DrawTextW(dc, text, length, r, format);
}

void grid_paintbackground(int32_t n, HDC dc, const RECT* r) {
    PixRect area, cells;
    grid_cellarea(n, &area);
    RECT u{std::max<LONG>(r->left, area.left), std::max<LONG>(r->top, area.top), r->right, r->bottom};
    u.right = std::max(u.right, u.left);
    u.bottom = std::max(u.bottom, u.top);
    if (IsRectEmpty(&u)) return;
    bool fills = grid_cellsfill(n, &cells);
    uint8_t cell[4];
    bool uniform = grid_uniformbcol(n, cell);
    COLORREF first = grid_cellrgb(cell, COLOR_WINDOW), own;
    bool ownish = grid_ownbcol(n, &own) && own != first;
    RECT grown{u.left - 1, u.top - 1, u.right + 1, u.bottom + 1};
    if (uniform && (fills || !ownish)) {
        grid_fill(dc, &grown, first);
        return;
    }
    RECT e = asrect(cells);
    if (uniform) {
        grid_fill(dc, &e, first);
    } else {
        FillPaint f{dc};
        CellPainter p{grid_fillcell, nullptr, &f};
        CellRect c{u.left, u.top, u.right, u.bottom};
        grid_forcells(n, &c, &p);
        if (fills) return;
    }
    // the area past the last cell
    HRGN outside = CreateRectRgnIndirect(&grown), inside = CreateRectRgnIndirect(&e);
    if (outside && inside && CombineRgn(outside, outside, inside, RGN_DIFF) != ERROR)
        if (HBRUSH b = CreateSolidBrush(ownish ? own : first)) {
            FillRgn(dc, outside, b);
            DeleteObject(b);
        }
    if (outside) DeleteObject(outside);
    if (inside) DeleteObject(inside);
}

void grid_paintcells(int32_t n, HDC dc, const RECT* update) {
    PixRect cells;
    grid_cellsfill(n, &cells);
    RECT e = asrect(cells), area;
    if (!IntersectRect(&area, &e, update)) return;
    int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    IntersectClipRect(dc, e.left, e.top, e.right, e.bottom);
    SelectObject(dc, objfont(n));
    grid_paintcellobjs(n, dc, &area, 0);
    // the selection's tint goes over the lines with visual styles, under them without
    if (visualstyles) grid_paintlines(n, dc);
    bool invert = grid_invertselection() != 0;
    if (!invert) grid_paintselection(n, grid_wndrec(n), dc);
    if (!visualstyles) grid_paintlines(n, dc);
    // the texts leave the children drawn on top alone: no flicker where they lie
    int beforetexts = SaveDC(dc);
    if (!grid_doublebuffering()) grid_clipcellobjs(n, dc, &area);
    grid_paintcellobjs(n, dc, &area, 1);
    TextPaint t{dc, {dcwidth, dc}, {}};
    const uint8_t* rec = guirec(n);
    t.style = CellTextStyle{char16_t(rec[GRB_OVERFLOWCHAR]), char16_t(rec[GRB_ALIGNCHAR]), char16_t(decimalseparator()),
                            grid_defaultrowheight(n)};
    CellPainter p{grid_painttextcell, textcolumn, &t};
    CellRect c{area.left, area.top, area.right, area.bottom};
    grid_forcells(n, &c, &p);
    RestoreDC(dc, beforetexts);
    grid_paintcellobjs(n, dc, &area, 2);
    // an inverted selection inverts the texts too
    if (invert) grid_paintselection(n, grid_wndrec(n), dc);
    RestoreDC(dc, saved);
}
