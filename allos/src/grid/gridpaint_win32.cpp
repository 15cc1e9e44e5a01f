// The grid's cell area on a device context: cell backgrounds by cell type,
// grid lines by line type, and the cell texts placed by the cell-text
// kernels.  No APL error leaves these: texts are made under their own traps.
#include "grid/gridpaint_win32.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <iterator>

#include "controls/btndraw_win32.h"
#include "controls/calendar.h"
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
#include "grid/gridvalues.h"
#include "grid/gridvisit.h"
#include "grid/gridwindow.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "tools/colorpick_win32.h"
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

int32_t dcwidth(void* dc, const char16_t* text, UW len) {
    SIZE s{};
    GetTextExtentPoint32W(static_cast<HDC>(dc), reinterpret_cast<const wchar_t*>(text), int(len), &s);
    return s.cx;
}

// Real cell (c, r)'s text colour and font set into dc: the font before.
HGDIOBJ celltextcolour(HDC dc, int32_t n, int64_t c, int64_t r) {
    uint8_t cell[4];
    int32_t font;
    grid_celltextcolor(n, c, r, cell, &font);
    SetTextColor(dc, grid_cellrgb(cell, COLOR_WINDOWTEXT));
    HFONT h = font ? font_handle(font) : nullptr;
    return SelectObject(dc, h ? h : objfont(n));
}

// A DateTimePicker editor's text of the date value v holds, in the form its
// FieldType gives its control: the length, 0 for a value that is no date.
int datetext(int32_t e, W* v, wchar_t* buf, int cap) {
    int32_t date, time;
    if (!v || !isarray(v) || pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_NUMERIC) ||
        datetimeparse(v, &date, &time) || date == IDN_NODATE)
        return 0;
    CtlDate d = idntosystemtime(date);
    SYSTEMTIME s{d.year, d.month, d.weekday, d.day, WORD(time & 0xFF), WORD(time >> 8 & 0xFF), WORD(time >> 16 & 0xFF), 0};
    uint32_t style = datetime_formatstyle(0, recget<int32_t>(guirec(e), WR_DATEFIELD));
    // the format bits: time, long date, else a short date
    uint32_t form = style & (DTS_LONGDATEFORMAT | (DTS_TIMEFORMAT & ~DTS_UPDOWN));
    int k = form == (DTS_TIMEFORMAT & ~DTS_UPDOWN)
                ? GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &s, nullptr, buf, cap)
                : GetDateFormatW(LOCALE_USER_DEFAULT, form == DTS_LONGDATEFORMAT ? DATE_LONGDATE : DATE_SHORTDATE,
                                 &s, nullptr, buf, cap);
    return k > 0 ? k - 1 : 0;
}

// A TrackBar's image: its channel across the middle of r and its thumb at value.
void drawtrackcell(HDC dc, const RECT& r, int32_t e, int32_t value) {
    const uint8_t* rec = guirec(e);
    int32_t thumb = std::min<int32_t>(11, std::max<int32_t>(r.right - r.left, 0));
    int32_t mid = (r.top + r.bottom) / 2;
    RECT channel{r.left + 2, mid - 2, r.right - 2, mid + 2};
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
    int32_t x = grid_thumbleft(value, recget<int32_t>(rec, WR_LOWER), recget<int32_t>(rec, WR_UPPER), r.left + 2,
                               r.right - 2, thumb);
    RECT t{x, r.top + 2, x + thumb, r.bottom - 2};
    FillRect(dc, &t, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT);
}

// Whether the cell is the current one with its editor over it: a control
// the ActiveX host holds always (drawing its image would change it), any
// other when its window is shown.
bool undereditor(int32_t n, int32_t e, int cls, const CellVisit* v) {
    if (v->col != grid_stateword(n, GST_CURCOL) || v->row != grid_stateword(n, GST_CURROW)) return false;
    if (cls == GC_OCXCONTROL || cls == GC_NETCONTROL) return true;
    HWND w = win_ofobject(e);
    return w && IsWindowVisible(w);
}

// The image of a cell's editor that draws itself (reported only for a
// child of the grid shown with ShowInput), drawn by its class with the
// cell's value; the current cell's own editor stands over its cell.
void grid_painteditorcell(void* ctx, int32_t n, const CellVisit* v) {
    HDC dc = *static_cast<HDC*>(ctx);
    int cls;
    int32_t e = grid_celleditor(n, v->col, v->row, &cls);
    if (!grid_selfpainted(cls) || undereditor(n, e, cls, v)) return;
    HGDIOBJ font = celltextcolour(dc, n, v->col, v->row);
    ProtectedLocal held;
    protpush(&held, 0);
    CellText text = grid_painttext(n, v->col, v->row, &held.pocket);
    CellEditorInfo info;
    grid_editorinfo(n, v->col, v->row, &info, isref(held.pocket) ? P(held.pocket) : nullptr);
    // read again: the editor's caption may have moved it
    W* value = isref(held.pocket) ? P(held.pocket) : nullptr;
    auto* chars = reinterpret_cast<const wchar_t*>(text.text);
    RECT r = asrect(v->rect);
    // a hovered cell is drawn hot only while no selection drag holds the left button
    bool hot = v->hovered && GetKeyState(VK_LBUTTON) >= 0;
    switch (cls) {
    case GC_BUTTON: {
        OffsetRect(&r, 1, 1);
        bool push = info.style == ST_PUSH || info.style > ST_RADIO;
        CellButton b{n, info.picture, push ? 0 : info.state, push ? 0 : info.style, info.picturestyle,
                     push ? chars : reinterpret_cast<const wchar_t*>(info.caption)};
        drawcellbutton(dc, &r, b);
        break;
    }
    case GC_COMBO:
    case GC_COMBOEX:
        OffsetRect(&r, 2, 1);
        drawcombocell(dc, &r, CellButton{n, 0, 0, 0, 0, chars});
        break;
    case GC_TRACKBAR: drawtrackcell(dc, r, e, info.state); break;
    case GC_SPINNER: drawspincell(grid_window(n), dc, &r, n, chars, 0, hot); break;
    case GC_OCXCONTROL:
    case GC_NETCONTROL: {
        PixRect p{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
        grid_painteditorimage(n, e, v->col, v->row, dc, &p);
        break;
    }
    case GC_COLORBUTTON: {
        HWND w = win_ofobject(e);
        ColorPick* pick = colorpick_record(w);
        uint8_t cell[4];
        // a value that is no colour shows the button's own
        COLORREF c = grid_cellcolour(n, v->col, v->row, cell) ? grid_cellrgb(cell, COLOR_WINDOW)
                                                             : pick ? COLORREF(pick->colour) : 0;
        OffsetRect(&r, 1, 1);
        if (w) colorpick_draw(dc, w, ODA_DRAWENTIRE, &r, c, hot);
        break;
    }
    case GC_DATETIMEPICKER: {
        wchar_t date[128];
        if (datetext(e, value, date, 128)) drawcombocell(dc, &r, CellButton{n, 0, 0, 0, 0, date});
        break;
    }
    default: break;
    }
    if (isref(held.pocket)) _relpref(&held.pocket);
    protdrop(&held);
    SelectObject(dc, font);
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
    int cls;
    int32_t e = grid_celleditor(n, v->col, v->row, &cls);
    // the editor's image stands in the cell
    if (grid_selfpainted(cls)) return;
    static wchar_t date[128];
    CellText text;
    if (e && guirec_class(e) == GC_DATETIMEPICKER) {
        ProtectedLocal held;
        protpush(&held, grid_cellvalue(n, v->col, v->row));
        int k = datetext(e, isref(held.pocket) ? P(held.pocket) : nullptr, date, int(std::size(date)));
        protdrop(&held);
        text = CellText{reinterpret_cast<const char16_t*>(date), UW(k), 0};
    } else {
        text = grid_textonly([&](W* slot) { return grid_painttext(n, v->col, v->row, slot); });
    }
    if (!text.length) return;
    HGDIOBJ font = celltextcolour(t->dc, n, v->col, v->row);
    bool numeric = text.flags & CT_NUMERIC;
    // the Justify of an editor that has one
    int32_t justify = e && (propvalid(GP_JUSTIFY, guirec_class(e)) & PV_GET) ? guirec(e)[WR_JUSTIFY] : 0;
    CellRect r = v->rect;
    uint32_t format = grid_celltextformat(&r, grid_cellalign(e != 0, justify, numeric), text.flags & CT_MULTILINE);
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

bool grid_invalidateinput(int32_t n, int64_t c, int64_t r) {
    int64_t x, y;
    if (c < 0 || r < 0 || !grid_showinput(n, c, r) || !grid_realcellxy(n, c, r, &x, &y)) return false;
    PixRect p{int32_t(x - 1), int32_t(y - 1), int32_t(x + grid_realcolwidth(n, c)), int32_t(y + grid_realrowheight(n, r))};
    grid_invalidate(n, &p);
    return true;
}

void grid_sethover(int32_t n, int64_t c, int64_t r) {
    GridHover old = grid_hover;
    if (c < 0 || r < 0) n = 0, c = r = -1;
    if (old.grid == n && old.col == c && old.row == r) return;
    grid_hover = GridHover{n, c, r};
    // the cells by their real indices, as they are invalidated
    auto refresh = [](int32_t g, int64_t col, int64_t row) {
        if (!g || col < 0) return false;
        grid_toreal(g, &col, true);
        grid_toreal(g, &row, false);
        return grid_invalidateinput(g, col, row);
    };
    bool changed = refresh(old.grid, old.col, old.row);
    if (refresh(n, c, r) || (n && changed)) grid_update(n);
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
    if (grid_slot(n, GSL_SHOWINPUT)) {
        grid_resetcaption();
        CellPainter images{grid_painteditorcell, nullptr, &dc};
        CellRect c{area.left, area.top, area.right, area.bottom};
        grid_forcells(n, &c, &images);
    }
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
