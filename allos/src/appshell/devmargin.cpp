// The margin columns' arithmetic, kept apart from their windows.
#include "appshell/devmargin.h"

#include <algorithm>

#include "appshell/w3task.h"
#include "state/settings.h"

namespace {
uint32_t mask;
bool maskread = false;
}  // namespace

uint32_t tsmmask() {
    if (!maskread) {
        // an absent setting shows all three sub-columns, as the mask starts
        mask = static_cast<uint32_t>(setting_int(u"TraceStopMonitor", LF_MARKS)) & LF_MARKS;
        maskread = true;
    }
    return mask;
}

uint32_t tsmflip(int32_t command) {
    if (command < 61584 || command > 61586) return 0;
    uint32_t m = tsmmask() ^ (LF_TRACE << (command - 61584));
    mask = m;
    if (!nosessionmode()) regwriteint(u"TraceStopMonitor", m);
    return m;
}

void tsmreset() { maskread = false; }

namespace {

// Calls f(column) for each column shown, left to right, until f is true;
// that column, or kind 0.
template <typename F>
MarginColumn eachcolumn(const DevWindowInfo& i, int32_t tsmchars, int32_t compilechars, int32_t clientwidth, F f) {
    static constexpr int32_t order[] = {MC_LINENUMBERS, MC_FNLINENUMBERS, MC_TSM, MC_OUTLINE, MC_COMPILE};
    int32_t w = std::max(i.charwidth, 0), x = 0;
    int32_t right = std::max(clientwidth, 0);
    int32_t longleft = i.columns & mcbit(MC_LONGLINE) ? std::max(right - w, 0) : right;
    for (int32_t kind : order) {
        int32_t chars = kind == MC_TSM       ? tsmchars
                        : kind == MC_OUTLINE ? 2
                        : kind == MC_COMPILE ? compilechars
                                             : i.linenumberwidth;
        if (!(i.columns & mcbit(kind)) || chars <= 0) continue;
        MarginColumn c{kind, x, std::min(x + chars * w, longleft)};
        x = c.right;
        if (f(c)) return c;
    }
    if (f(MarginColumn{MC_TEXT, x, longleft})) return {MC_TEXT, x, longleft};
    if (longleft < right && f(MarginColumn{MC_LONGLINE, longleft, right})) return {MC_LONGLINE, longleft, right};
    return {0, 0, 0};
}

}  // namespace

MarginColumn margincolumnat(const DevWindowInfo& i, int32_t tsmchars, int32_t compilechars, int32_t clientwidth,
                            int32_t x) {
    return eachcolumn(i, tsmchars, compilechars, clientwidth,
                      [x](const MarginColumn& c) { return x >= c.left && x < c.right; });
}

MarginColumn margincolumn(const DevWindowInfo& i, int32_t tsmchars, int32_t compilechars, int32_t clientwidth,
                          int32_t kind) {
    return eachcolumn(i, tsmchars, compilechars, clientwidth, [kind](const MarginColumn& c) { return c.kind == kind; });
}

int32_t tsmwidthof(uint32_t m, int32_t w, bool limited) {
    int32_t k = __builtin_popcount(m & LF_MARKS);
    if (limited || !k || w <= 0) return 0;
    return (k * (w + 2) + w - 1) / w;
}

int32_t tsmsubwidthof(int32_t colwidth, uint32_t m) {
    int32_t k = __builtin_popcount(m & LF_MARKS);
    return k ? (colwidth - 1) / k : 0;
}

uint32_t tsmnthbit(uint32_t m, int32_t n) {
    for (uint32_t b = LF_TRACE; b <= LF_MONITOR; b <<= 1)
        if ((m & b) && n-- == 0) return b;
    return 0;
}

int32_t tsmsubleft(uint32_t m, uint32_t bit, int32_t subwidth) {
    if (!(m & bit)) return -1;
    return __builtin_popcount(m & LF_MARKS & (bit - 1)) * subwidth;
}

uint32_t tsmhitof(uint32_t m, int32_t x, int32_t subwidth, uint32_t linekind, bool tracer, bool wholescript) {
    if (x < 0 || subwidth <= 0) return 0;
    uint32_t bit = tsmnthbit(m, x / subwidth);
    if (linekind & LK_ALLMARKS) return bit;
    if ((linekind & LK_STOPONLY) && bit == LF_STOP && (!tracer || wholescript)) return bit;
    return 0;
}

PixRect tsmmarksquare(const PixRect& cell, int32_t w) {
    if (w < 2) return {cell.left, cell.top, cell.left, cell.top};
    int32_t side = w + 1;
    int32_t left = cell.left + (cell.right - cell.left - side) / 2, top = cell.top + (cell.bottom - cell.top - side) / 2;
    return {left, top, left + side, top + side};
}

void tsmhands(const PixRect& sq, int32_t w, int32_t cellwidth, int32_t xy[6]) {
    int32_t h = w / 2, f = cellwidth > 20 ? 3 : 2;
    int32_t pts[6] = {sq.left + h, sq.top + f, sq.left + h, sq.top + h, sq.left + f, sq.top + h};
    std::copy(pts, pts + 6, xy);
}

OutlinePens outlinepens(int32_t w) {
    int32_t p = w / 16 + 1;
    return {p, 2 * p, 2 * p};
}

PixRect outlinebox(int32_t w, int32_t r, int32_t row) {
    int32_t left = w - w / 2, top = (r - w) / 2 + r * row + 1;
    return {left, top, left + w, top + w};
}

void outlineline(int32_t w, int32_t r, int32_t row, int32_t lastrow, int32_t inset, int32_t xy[6]) {
    PixRect box = outlinebox(w, r, row);
    int32_t bottom = r * (lastrow + 1) - inset;
    int32_t pts[6] = {w, box.bottom, w, bottom, w + w / 2, bottom};
    std::copy(pts, pts + 6, xy);
}

MarkPress markpress(uint32_t flags, uint32_t bit) {
    uint32_t g = flags & LF_MARKS;
    return {g, bit, !(g & bit)};
}

void markcross(MarkPress& p) { p.pending = !p.pending; }

int64_t markrelease(const MarkPress& p) {
    bool had = p.marks & p.bit;
    if (p.pending == had) return -1;
    return p.pending ? (p.marks | p.bit) : (p.marks & ~p.bit);
}

bool compilemarked(const DevLine& line) {
    return (line.kind & (LK_STOPONLY | LK_ALLMARKS)) && line.compilestatus && !(line.kind & LK_COMPILED);
}

int32_t compiletiptext(const DevLine& line, char16_t* out, int32_t cap) {
    if (cap <= 0) return 0;
    out[0] = 0;
    if (!(line.kind & (LK_STOPONLY | LK_ALLMARKS))) return 0;
    if (!compilemarked(line)) return line.compilestatus;
    const char16_t* head = u"Optimisation failed:\n";
    int32_t n = 0;
    for (const char16_t* s = head; *s && n < cap - 1;) out[n++] = *s++;
    for (const char16_t* s = line.reason; s && *s && n < cap - 1;) out[n++] = *s++;
    out[n] = 0;
    return line.compilestatus;
}

int32_t longlinestrokes(int32_t right, int32_t rowtop, int32_t rowheight, int32_t charwidth, int32_t x[], int32_t y0[],
                        int32_t y1[], int32_t cap) {
    int32_t n = std::min(std::max(1, charwidth - 3), cap), mid = rowtop + rowheight / 2;
    for (int32_t i = 0; i < n; i++) {
        x[i] = right - 2 - i;
        y0[i] = mid - i;
        y1[i] = mid + i + 1;
    }
    return n;
}

int64_t screencharsof(int32_t sw, int32_t sh, int32_t cw, int32_t rh) {
    if (cw <= 0 || rh <= 0) return 0;
    return int64_t(sw / cw + 1) * (sh / rh + 1);
}

PopupPlace linepopupplace(int32_t n, int32_t c, int32_t h, int32_t winleft, int32_t wintop, int32_t row, int32_t wl,
                          int32_t wr) {
    c = std::max(c, 1);
    n = std::max(n, 1);
    int32_t left = n < (wr - wl) / c ? std::max(std::min(winleft, wr - c * n), wl) : wl + 12;
    int32_t per = std::max((wr - left) / c, 1);
    int32_t k = (n + per - 1) / per;
    return {left - 3, row * h + wintop - 1, k == 1 ? c * n + 2 : c * per + 2, k * h + 2, k, per};
}

int32_t linepopupprefix(int32_t line, int32_t width, char16_t* out) {
    char16_t digits[12];
    int32_t d = 0;
    uint32_t v = line < 0 ? 0 : static_cast<uint32_t>(line);
    do digits[d++] = char16_t(u'0' + v % 10);
    while (v /= 10);
    int32_t n = 0;
    out[n++] = u'[';
    while (d) out[n++] = digits[--d];
    out[n++] = u']';
    while (n < width) out[n++] = u' ';
    out[n] = 0;
    return n;
}
