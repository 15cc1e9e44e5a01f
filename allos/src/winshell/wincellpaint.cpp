// Rows of a session, editor or tracer window painted in character cells:
// backgrounds, runs of one colour and font each drawn by one ExtTextOutW
// with every character at its cell, the selection, dimmed lines and boxes.
#include "winshell/wincells.h"

#include "session/sessview.h"

namespace {

// The spacing array of the text calls, refilled when the cell width changes.
INT spacing[CELLRUNMAX];
int32_t spacingwidth = -1;

COLORREF colourref(CellRGB c, uint32_t flags) { return COLORREF(dimcolour(c, flags)); }

struct DrawTarget {
    HDC dc;
    int32_t x, y, cw, ch;
    UINT eto;
};

void drawcall(void* ctx, const CellCall& c) {
    auto* t = static_cast<DrawTarget*>(ctx);
    int32_t cells = c.kind == CELL_RUN ? c.n : 1;
    int32_t x = t->x + c.cellx * t->cw;
    // each call fills only its own cells: an opaque call over the whole
    // range would wipe the calls before it
    RECT r{x, t->y, x + cells * t->cw, t->y + t->ch};
    INT pair[2] = {t->cw, 0};
    ExtTextOutW(t->dc, x, t->y, t->eto, &r, reinterpret_cast<LPCWSTR>(c.units), UINT(c.n),
                c.kind == CELL_PAIR ? pair : spacing);
}

// drawcells, answering the cells drawn (fewer than the characters where a
// pair is kept as two).
int32_t cellsdrawn(HDC dc, int32_t x, int32_t y, const char32_t* chars, int32_t first, int32_t count, int32_t cw,
                   int32_t ch, int options) {
    if (spacingwidth != cw) {
        for (INT& s : spacing) s = cw;
        spacingwidth = cw;
    }
    DrawTarget t{dc, x, y, cw, ch, UINT(options & CO_OPAQUE ? ETO_OPAQUE : 0)};
    return cellcalls(chars, first, count, drawcall, &t);
}

uint32_t systemtype(WCHAR u) {
    WORD t1 = 0, t2 = 0, t3 = 0;
    GetStringTypeW(CT_CTYPE1, &u, 1, &t1);
    GetStringTypeW(CT_CTYPE2, &u, 1, &t2);
    GetStringTypeW(CT_CTYPE3, &u, 1, &t3);
    uint32_t bits = 0;
    // every control and every non-spacing mark shows as a blank: the tab is
    // also a space character and most marks are also diacritics, so their
    // types are more than those bits alone
    if (t1 & C1_CNTRL) bits |= CCL_CONTROL;
    if (t2 == C2_RIGHTTOLEFT) bits |= CCL_RTL;
    if (t3 & C3_NONSPACING) bits |= CCL_BLANK;
    return bits;
}

// The types of the units met so far (bit 7: known): three system calls a
// character would cost more than the text calls of the row.
uint8_t knowntypes[65536];
constexpr uint8_t TYPEKNOWN = 0x80;

uint32_t wintype(uint16_t unit) {
    uint8_t& k = knowntypes[unit];
    if (!(k & TYPEKNOWN)) k = uint8_t(systemtype(unit) | TYPEKNOWN);
    return k & ~TYPEKNOWN;
}

void fillcells(HDC dc, int32_t x, int32_t y, int32_t cells, COLORREF c) {
    RECT r{x, y, x + cells * aplcell.width, y + aplcell.height};
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// A rectangle outline in pen on a null brush.
void outline(HDC dc, HPEN pen, int32_t l, int32_t t, int32_t r, int32_t b) {
    HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, l, t, r, b);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
}

// The frame or boxes of a row at y whose text begins at margin columns.
void decorate(HDC dc, const CellLine* l, int32_t margin, int32_t y, int32_t clientw) {
    int32_t cw = aplcell.width, ch = aplcell.height;
    uint32_t f = l->flags;
    if (f & (LF_FRAMED | LF_FRAMEDALT) && l->backclasses) {
        LOGBRUSH lb{BS_SOLID, RGB(l->back.r, l->back.g, l->back.b), 0};
        HPEN pen = f & LF_FRAMEDALT ? ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr)
                                    : CreatePen(PS_SOLID, 1, lb.lbColor);
        outline(dc, pen, margin * cw - (f & LF_FRAMELEFT ? 2 : 0), y, clientw + 2, y + ch);
    } else if (f & LF_BOX) {
        CellRGB c = l->palette ? l->palette[CP_BOX] : l->text;
        COLORREF col = RGB(c.r, c.g, c.b);
        outline(dc, CreatePen(PS_SOLID, 1, col), 0, y, clientw, y + ch);
        if (f & LF_DOUBLEBOX)
            outline(dc, CreatePen(PS_SOLID, 1, col), margin * cw + 1, y + 1, (margin + l->boxwidth) * cw - 1,
                    y + ch - 1);
    }
}

CellRGB rgbof(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Every colour element and class in the window text colour on the window
// colour: the colour scheme of the development windows gives its own.
void sesscolours_standin() {
    for (CellRGB& c : sesscellpalette) c = rgbof(GetSysColor(COLOR_WINDOWTEXT));
    sesscellback = rgbof(GetSysColor(COLOR_WINDOW));
}

}  // namespace

const CellSource sessioncellsource = {
    [](HWND, int32_t row, int32_t first, int32_t count) { return sessioncellline(row, first, count); },
    nullptr,
    [](HWND) { return sessioncellrow(0); },
    nullptr,
    [](HWND, int32_t line) { return sessioncelloffset(line); },
    nullptr,
    true,
};

void wincells_install() {
    cellunittype = wintype;
    sesscolours_standin();
    cellwinsvc.sessionresized = [](int32_t rows, int32_t cols) { sessresize(rows, cols); };
}

int32_t drawcells(HDC dc, int32_t x, int32_t y, const char32_t* chars, int32_t first, int32_t count, int32_t cw,
                  int32_t ch, int options) {
    cellsdrawn(dc, x, y, chars, first, count, cw, ch, options);
    return count;
}

void paintruns(HDC dc, const CellLine* l, int32_t x, int32_t y, int32_t first, int32_t cols, int32_t cw,
               int32_t ch, int options, uint32_t flags) {
    bool selected = options & CO_SELECTED;
    if (!l->classes) {
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colourref(l->text, flags));
        cellsdrawn(dc, x, y, l->chars, first, cols, cw, ch, options);
        return;
    }
    HGDIOBJ selectedfont = GetCurrentObject(dc, OBJ_FONT);
    for (int32_t i = first, end; i < first + cols; i = end) {
        end = cellrunend(l, i, first + cols, false);
        uint8_t a = cellattr(l, i);
        if (!(options & CO_KEEPFONT)) {
            HFONT f = aplfonts[fontslot(a)] ? aplfonts[fontslot(a)] : aplfonts[0];
            if (f && f != selectedfont) SelectObject(dc, selectedfont = f);
        }
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colourref(celltextcolour(l, i), flags));
        int32_t cells = cellsdrawn(dc, x, y, l->chars, i, end - i, cw, ch, options);
        if (l->classes[i] == CP_LINK) {
            // inverted, so that drawing it twice takes it away
            int rop = SetROP2(dc, R2_NOT);
            HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
            MoveToEx(dc, x, y + ch - 1, nullptr);
            LineTo(dc, x + cells * cw, y + ch - 1);
            SelectObject(dc, old);
            SetROP2(dc, rop);
        }
        x += cells * cw;
    }
}

int paintbackground(HDC dc, const CellLine* l, int32_t x, int32_t y, int32_t cols, uint32_t flags) {
    if (cols > l->length) cols = l->length;
    if (!l->backclasses || cols <= 0 || cellrunend(l, 0, cols, true) >= cols) {
        SetBkColor(dc, colourref(l->backclasses && cols > 0 ? cellbackcolour(l, 0) : l->back, flags));
        return CO_OPAQUE;
    }
    for (int32_t i = 0, end; i < cols; i = end) {
        end = cellrunend(l, i, cols, true);
        fillcells(dc, x + i * aplcell.width, y, end - i, colourref(cellbackcolour(l, i), flags));
    }
    return 0;
}

void paintline(HDC dc, const CellLine* l, int32_t x, int32_t y, int32_t selfrom, int32_t selto, int32_t cols,
               uint32_t flags) {
    // the state the runs change, kept by hand: SaveDC and RestoreDC cost
    // more than the row's text calls
    COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    int32_t cw = aplcell.width, ch = aplcell.height, n = cols < l->length ? cols : l->length;
    if (n < cols) {
        // the cells past the text take the line's background (before the
        // text's background colour is set)
        SetBkColor(dc, colourref(l->back, flags));
        RECT r{x + n * cw, y, x + cols * cw, y + ch};
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    }
    int options = paintbackground(dc, l, x, y, cols, flags);
    selfrom = selfrom < 0 ? 0 : selfrom > n ? n : selfrom;
    selto = selto < selfrom ? selfrom : selto > n ? n : selto;
    if (selfrom == selto) selfrom = selto = n;
    if (selfrom > 0) paintruns(dc, l, x, y, 0, selfrom, cw, ch, options, flags);
    if (selto > selfrom) {
        RECT r{x + selfrom * cw, y, x + selto * cw, y + ch};
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        paintruns(dc, l, x + selfrom * cw, y, selfrom, selto - selfrom, cw, ch, CO_SELECTED, flags);
    }
    if (selto < n) paintruns(dc, l, x + selto * cw, y, selto, n - selto, cw, ch, options, flags);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    // selecting even the same font again is costly
    if (GetCurrentObject(dc, OBJ_FONT) != font) SelectObject(dc, font);
}

void paintrows(const CellPaint* pc, HWND w, const CellSource* src) {
    HDC dc = pc->dc;
    SetBkMode(dc, TRANSPARENT);
    RECT client;
    GetClientRect(w, &client);
    const RECT& u = pc->update;
    CellSpan s = cellspan(u.left, u.top, u.right, u.bottom, aplcell, src->session, client.right, client.bottom);
    int32_t margin = src->margin ? src->margin(w) : 0;
    auto next = [&](int32_t line) { return src->nextline ? src->nextline(w, line) : line + 1; };
    int32_t line = src->firstline ? src->firstline(w) : 0;
    for (int32_t r = 0; r < s.firstrow; r++) line = next(line);
    const SelectionRecord* sel = selsvc.get ? selsvc.get(w) : nullptr;
    for (int32_t r = s.firstrow; r < s.firstrow + s.rows; r++, line = next(line)) {
        const CellLine* l = src->line(w, r, s.firstcol, s.cols);
        if (!l) continue;
        int32_t y = r * aplcell.height, offset = src->offset ? src->offset(w, line) : 0;
        int32_t from = 0, to = 0;
        selrowcolumns(sel, line, s.firstcol + l->length - margin - offset, offset, margin, s.firstcol, s.cols, &from,
                      &to);
        paintline(dc, l, s.firstcol * aplcell.width, y, from, to, s.cols, l->flags);
        decorate(dc, l, margin, y, client.right);
        if (src->rowextras) src->rowextras(dc, w, r, line, y);
    }
}
