#include "appshell/cells.h"

#include <algorithm>
#include <cstdlib>

#include "session/sesstext.h"
#include "session/sessview.h"
#include "state/settings.h"

CellSize aplcell = {8, 16};

CellRGB celltextcolour(const CellLine* l, int32_t i) {
    if (!l->classes) return l->text;
    return l->palette[cellattr(l, i) & CA_SPECIAL ? CP_SPECIAL : l->classes[i]];
}

CellRGB cellbackcolour(const CellLine* l, int32_t i) {
    if (!l->backclasses) return l->back;
    return l->backpalette[cellattr(l, i) & CA_SPECIAL ? CP_SPECIAL : l->backclasses[i]];
}

int32_t cellrunend(const CellLine* l, int32_t from, int32_t to, bool back) {
    CellRGB (*colour)(const CellLine*, int32_t) = back ? cellbackcolour : celltextcolour;
    CellRGB c = colour(l, from);
    uint8_t a = cellattr(l, from);
    int32_t i = from + 1;
    while (i < to && cellattr(l, i) == a && colour(l, i) == c) i++;
    return i;
}

namespace {

// The dimming factors in 256ths, -1 until read.
int32_t penddim = -1, suspdim = -1;

int32_t dimfactor(const char16_t* name, int32_t def) {
    return int32_t(std::clamp<int64_t>(setting_int(name, def), 0, 256));
}

}  // namespace

void celldimreset() { penddim = suspdim = -1; }

uint32_t dimcolour(uint8_t r, uint8_t g, uint8_t b, uint32_t flags) {
    int32_t f = 256;
    if (flags & LF_PENDENT) {
        if (penddim < 0) penddim = dimfactor(u"Editor\\PendDim", 192);
        f = penddim;
    } else if (flags & LF_SUSPENDED) {
        if (suspdim < 0) suspdim = dimfactor(u"Editor\\SuspDim", 224);
        f = suspdim;
    }
    auto dim = [f](uint8_t c) { return uint32_t(c * f / 256); };
    return dim(r) | dim(g) << 8 | dim(b) << 16;
}

CellSpan cellspan(int32_t left, int32_t top, int32_t right, int32_t bottom, CellSize cell, bool clip,
                  int32_t clientw, int32_t clienth) {
    int32_t cw = std::max(cell.width, 1), ch = std::max(cell.height, 1);
    left = std::max(left, 0), top = std::max(top, 0);
    CellSpan s{left / cw, top / ch, 0, 0};
    if (right <= left || bottom <= top) return s;
    s.cols = std::max((right + cw - 1) / cw - s.firstcol, 0);
    s.rows = std::max((bottom + ch - 1) / ch - s.firstrow, 0);
    if (clip) {
        // a last column or row the client area ends inside is the window's own
        if (s.cols > 0 && (s.firstcol + s.cols) * cw > clientw) s.cols--;
        if (s.rows > 0 && (s.firstrow + s.rows) * ch > clienth) s.rows--;
    }
    return s;
}

bool selcolumns(const SelectionRecord* s, int32_t line, int32_t len, int32_t* from, int32_t* to) {
    if (!s || selempty(s) || line < s->startrow || line > s->endrow) return false;
    bool block = s->block != 0, one = s->startrow == s->endrow;
    int32_t a, b;
    if (line == s->startrow) {
        a = s->startcol;
        b = block || one ? s->endcol : len;
    } else if (line == s->endrow) {
        a = block ? s->startcol : 0;
        b = s->endcol;
    } else {
        a = block ? s->startcol : 0;
        b = block ? s->endcol : len;
    }
    a = std::clamp(a, 0, len), b = std::clamp(b, 0, len);
    if (a >= b) return false;
    *from = a, *to = b;
    return true;
}

bool selrowcolumns(const SelectionRecord* s, int32_t line, int32_t len, int32_t offset, int32_t margin,
                   int32_t firstcol, int32_t cols, int32_t* from, int32_t* to) {
    int32_t a, b;
    if (!selcolumns(s, line, len, &a, &b)) return false;
    int64_t shift = int64_t(offset) + margin - firstcol;
    int64_t ca = std::clamp<int64_t>(a + shift, 0, cols), cb = std::clamp<int64_t>(b + shift, 0, cols);
    if (ca >= cb) return false;
    *from = int32_t(ca), *to = int32_t(cb);
    return true;
}

// ---- characters -------------------------------------------------------------------------
uint32_t cellunittype_table(uint16_t u) {
    // the controls that show as blanks (tab, line ends and the like)
    if (u < 0x20 || (u >= 0x7f && u < 0xa0)) return CCL_CONTROL;
    // combining marks
    if ((u >= 0x300 && u < 0x370) || (u >= 0x483 && u < 0x48a) || (u >= 0x591 && u < 0x5be) ||
        (u >= 0x610 && u < 0x61b) || (u >= 0x64b && u < 0x660) || (u >= 0x1ab0 && u < 0x1b00) ||
        (u >= 0x1dc0 && u < 0x1e00) || (u >= 0x20d0 && u < 0x2100) || (u >= 0xfe20 && u < 0xfe30))
        return CCL_BLANK;
    // Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms
    if ((u >= 0x590 && u < 0x800) || (u >= 0xfb1d && u < 0xfe00) || (u >= 0xfe70 && u < 0xff00)) return CCL_RTL;
    return 0;
}
uint32_t (*cellunittype)(uint16_t unit) = cellunittype_table;

namespace {
bool ishigh(uint32_t u) { return u >= 0xd800 && u < 0xdc00; }
bool islow(uint32_t u) { return u >= 0xdc00 && u < 0xe000; }
}  // namespace

uint32_t charclass(const char32_t* c, int32_t left, uint16_t units[2]) {
    uint32_t ch = uint32_t(c[0]), bits = 0;
    if (ch > 0xffff && ch <= 0x10ffff) {
        ch -= 0x10000;
        units[0] = uint16_t(0xd800 + (ch >> 10)), units[1] = uint16_t(0xdc00 + (ch & 0x3ff));
        bits = CCL_WIDE;
    } else {
        // beyond the code points: one unit that no font draws
        units[0] = uint16_t(ch > 0xffff ? 0xfffd : ch), units[1] = 0;
    }
    if (ishigh(units[0])) {
        if (bits & CCL_WIDE) return bits | CCL_PAIR;
        // a pair kept as two elements
        if (left > 1 && islow(uint32_t(c[1]))) {
            units[1] = uint16_t(c[1]);
            return CCL_PAIR;
        }
        return CCL_BLANK;
    }
    if (islow(units[0])) return CCL_BLANK;
    return cellunittype(units[0]);
}

int32_t cellcalls(const char32_t* chars, int32_t first, int32_t count, void (*emit)(void*, const CellCall&),
                  void* ctx) {
    uint16_t run[CELLRUNMAX];
    int32_t n = 0, runx = 0, x = 0;
    auto flush = [&] {
        if (n) emit(ctx, {CELL_RUN, run, n, runx});
        n = 0;
    };
    static const uint16_t blank = u' ';
    for (int32_t i = first; i < first + count; i++) {
        uint16_t u[2];
        uint32_t k = charclass(chars + i, first + count - i, u);
        if (!k) {
            if (n == CELLRUNMAX) flush();
            if (!n) runx = x;
            run[n++] = u[0];
            x++;
            continue;
        }
        flush();
        if (k & CCL_PAIR) {
            emit(ctx, {CELL_PAIR, u, 2, x});
            if (!(k & CCL_WIDE)) i++;   // its low half was the next element
        } else if (k & (CCL_CONTROL | CCL_BLANK)) {
            emit(ctx, {CELL_BLANK, &blank, 1, x});
        } else {
            emit(ctx, {CELL_ALONE, u, 1, x});
        }
        x++;
    }
    flush();
    return x;
}

// ---- the session's rows -----------------------------------------------------------------
CellRGB sesscellpalette[256];
CellRGB sesscellback = {255, 255, 255};

namespace {
// Text rows from the oldest line less screen rows: count - 1 less the index
// of screen row 0, which is rows + origin - 1.
int64_t sessrowshift() { return sesscount() - sessrows - int64_t(sesstext()->origin); }
}  // namespace

const CellLine* sessioncellline(int32_t row, int32_t first, int32_t count) {
    static CellLine line;
    if (!sesstext()) return nullptr;
    const SessPaint* p = sessrowpaint(row, first, count);
    // colour elements and syntax classes alike index the palette
    line = {sesscellpalette[COL_NORMAL], sesscellback, p->chars, int32_t(p->width), p->attr, sesscellpalette,
            nullptr, nullptr, nullptr, 0, 0};
    return &line;
}

int32_t sessioncellrow(int32_t row) { return sesstext() ? int32_t(sessrowshift() + row) : row; }

int32_t sessioncelloffset(int32_t line) {
    return sesstext() ? -int32_t(sessrowcol(line - sessrowshift())) : 0;
}

// ---- fonts ------------------------------------------------------------------------------
void aplfacename(char16_t face[32]) {
    static const char16_t dflt[] = u"APL385 Unicode";
    const char16_t* s = get_setting(u"apl_font", SET_USUAL);
    size_t n = 0;
    if (s)
        while (n < 32 && s[n]) n++;
    if (!s || n == 0 || n >= 32) s = dflt, n = sizeof dflt / sizeof *dflt - 1;
    std::copy(s, s + n, face);
    face[n] = 0;
}

int32_t widestcell(const int32_t* abc, int32_t first, int32_t last) {
    int32_t w = 0;
    for (int32_t code = std::max(first, 0); code <= std::min(last, 255); code++)
        if ((code >= 32 && code <= 127) || code >= 160) w = std::max(w, abc[code - first]);
    return w;
}

int32_t zoomheight(int32_t height, bool bigger) {
    int32_t m = std::max(std::abs(height) + (bigger ? 1 : -1), 2);
    return height < 0 ? -m : m;
}

MetricsCheck checkcellmetrics(CellMetrics* m, bool hasfont, int32_t lfheight, int32_t lfwidth) {
    if (m->maxcharwidth && m->height + m->externalleading) return METRICS_OK;
    if (!hasfont) return METRICS_FATAL;
    m->height = std::abs(lfheight), m->maxcharwidth = std::abs(lfwidth), m->externalleading = 0;
    if (m->height && m->maxcharwidth) return METRICS_FROMFONT;
    m->height = 16, m->maxcharwidth = 8;
    return METRICS_DEFAULTED;
}
