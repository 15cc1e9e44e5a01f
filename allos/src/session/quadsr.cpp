// ⎕SR: the user moves between the fields named in the argument, types and
// edits them, and the read ends on an exit key.  The fields' contents in ⎕SM
// change as they are typed.
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exec/aplio.h"
#include "exec/apply.h"
#include "format/casemap.h"
#include "guiobj/guidq.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "platform/pwake.h"
#include "session/console.h"
#include "session/daynum.h"
#include "session/overstrike.h"
#include "session/screen.h"
#include "session/smwindow.h"
#include "session/trans.h"
#include "session/xlt.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/stack.h"
#include "state/util.h"
#include "sysfns/quadvar.h"

namespace {

constexpr int CODE_SR = 141;
constexpr int32_t KEY_QT = -3, KEY_BT = -6, KEY_UC = -8, KEY_DC = -9, KEY_RC = -10, KEY_LC = -11, KEY_US = -12,
                  KEY_DS = -13, KEY_RS = -14, KEY_LS = -15, KEY_UL = -16, KEY_DL = -17, KEY_RL = -18, KEY_LL = -19,
                  KEY_HO = -20, KEY_IN = -23, KEY_II = -24, KEY_DI = -25, KEY_RD = -28, KEY_NB = -45, KEY_NS = -46,
                  KEY_ST = -47, KEY_EN = -48, KEY_IF = -49, KEY_HK = -50, KEY_HT = -85, KEY_TH = -86, KEY_SR = -107,
                  KEY_NOKEY = 0x7FFF;
constexpr uint32_t END_ZERO = 0x80000000u, END_INTERRUPTED = 0x20000000u, END_EVENT = 131072u;
// A callback ran during the read: it goes on from where it was, its form
// checked again.
constexpr uint32_t END_AGAIN = 0x10000000u;

// The read: its fields (table indices, by read number), what changed, the
// exit keys, and the cursor.
int32_t* rdfield;
int32_t* rdarg;       // each read field's place in the right argument
uint8_t* rdchanged;
UW rdcap, argcap, changedcap;
int32_t rdcount;
int32_t rdobjects;    // GUI objects named beside the fields
int32_t* exitkeys;
UW exitcap;
int32_t nexit;        // -1: every key ends the read

struct Cursor {
    int32_t cur;      // read number
    int32_t row, col; // screen cell
    bool insert, typed, fresh;
    bool mod;         // the field changed since the cursor entered it
    bool full;        // the last character typed could not move the cursor on
    // Calculator entry in progress.
    bool calc, neg, point;
    int32_t nint, ndec;
    double value;
} cs;

[[noreturn]] void srerr(uint32_t en) { aplerror(en, 0, 0, "quadsr", __LINE__); }

struct Geom {
    int32_t orow, ocol;                    // contents row 1, column 1
    int32_t top, left, bottom, right;      // the visible window
    int32_t wtop, wleft, wbottom, wright;  // the whole window
};

Geom geom(int32_t f) {
    int32_t orow = 0, ocol = 0, top = 0, left = 0, bottom = smrows - 1, right = smcols - 1;
    int32_t path[64], depth = 0;
    for (int32_t p = f; p >= 0 && depth < 64; p = smfields[p].parent) path[depth++] = p;
    Geom g{};
    while (depth-- > 0) {
        const SmField& s = smfields[path[depth]];
        g.wtop = orow + s.top, g.wleft = ocol + s.left, g.wbottom = orow + s.bottom, g.wright = ocol + s.right;
        top = std::max(top, g.wtop), left = std::max(left, g.wleft);
        bottom = std::min(bottom, g.wbottom), right = std::min(right, g.wright);
        orow += s.orow, ocol += s.ocol;
    }
    g.orow = orow, g.ocol = ocol, g.top = top, g.left = left, g.bottom = bottom, g.right = right;
    return g;
}

bool ischar(W* p) { return isarray(p) && pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }

int32_t curf() { return rdfield[cs.cur]; }
bool numeric(int32_t f) { return smfields[f].type >= 5 && smfields[f].type < 90; }
bool datefield(int32_t f) { return smfields[f].type >= 90; }

// ---- contents ---------------------------------------------------------------------

// The contents of field f as a private nested vector of its items, one per row.
void itemsnested(int32_t f) { smnested(f, 1); }

// A nested vector of numeric scalars goes back to a simple vector.
void itemsflat(int32_t f) {
    W* c = smcontents(f);
    if (pkind(c) != PK_NESTED) return;
    UW n = pocketcount(c);
    for (UW i = 0; i < n; i++) {
        W* it = smitem(c, i);
        if (!it || !isarray(it) || pkind(it) != PK_SIMPLE || ischar(it) || prank(it) != 0) return;
    }
    W* v = getarray(ET_FLOAT, 1, n);
    c = smcontents(f);
    for (UW i = 0; i < n; i++) static_cast<double*>(pdata(v))[i] = pock_realat(smitem(c, i), 0, 0);
    squeeze_array(v);
    W* slot = smcontentslot(f);
    si_drop(slot);
    *slot = A(v);
}

// Item i of f's nested contents becomes v (a pocket with one reference).
void setitem(int32_t f, UW i, W* v) {
    W* slot = static_cast<W*>(pdata(smcontents(f))) + i;
    si_drop(slot);
    *slot = A(v);
}

void setnumber(int32_t f, UW i, double x) {
    itemsnested(f);
    W* s = mkfloat(x);
    squeeze_array(s);
    setitem(f, i, s);
}

// The character contents of f as a private 4-byte copy.
void charsprivate(int32_t f) {
    W* slot = smcontentslot(f);
    W* c = P(*slot);
    if (ptype(c) == ET_WCHAR32 && pcount(c) == 1) return;
    W* q = getarray(ET_WCHAR32, prank(c), pocketcount(c));
    c = P(*smcontentslot(f));
    std::memcpy(pshape(q), pshape(c), prank(c) * sizeof(UW));
    smchars(c, static_cast<char32_t*>(pdata(q)), pocketcount(c));
    slot = smcontentslot(f);
    si_drop(slot);
    *slot = A(q);
}

// The screen cells of the cursor's row across the window of a numeric or
// date field become the text of its element.
UW element(int32_t f) { return UW(cs.row - geom(f).orow); }

void linetext(int32_t f) {
    itemsnested(f);
    Geom g = geom(f);
    UW i = element(f);
    W* it = smitem(smcontents(f), i);
    int32_t w = g.right - g.left + 1;
    if (it && ischar(it) && ptype(it) == ET_WCHAR32 && pocketcount(it) == UW(w) && pcount(it) == 1) return;
    W* t = getarray(ET_WCHAR32, 1, UW(w));
    char32_t* d = static_cast<char32_t*>(pdata(t));
    for (int32_t j = 0; j < w; j++) d[j] = char32_t(smimage[size_t(cs.row) * size_t(smcols) + size_t(g.left + j)]);
    setitem(f, i, t);
}

// ---- checks ---------------------------------------------------------------------------------

}  // namespace

bool smreadnumber(const char32_t* s, UW n, int type, double* out) {
    char32_t point, sep;
    smpunct(type, &point, &sep);
    char b[128];
    int k = 0, digits = 0, ints = 0;
    UW i = 0;
    while (i < n && s[i] == U' ') i++;
    if (i < n && (s[i] == U'-' || s[i] == U'¯')) b[k++] = '-', i++;
    bool dot = false;
    for (; i < n && s[i] != U' '; i++) {
        if (k > 100) return false;
        if (s[i] >= U'0' && s[i] <= U'9') {
            b[k++] = char(s[i]);
            digits++;
            if (!dot) ints++;
        } else if (s[i] == point && !dot) {
            b[k++] = '.', dot = true;
        } else if (sep && s[i] == sep && !dot) {
        } else {
            return false;
        }
    }
    while (i < n && s[i] == U' ') i++;
    if (i < n || !digits) return false;
    b[k] = 0;
    int pp = smpp;
    if (type >= 50) {
        if (std::max(ints, 1) > pp - type % 10) return false;
    } else if (std::max(ints, 1) + (digits - ints) > pp) {
        return false;
    }
    *out = std::strtod(b, nullptr);
    return std::isfinite(*out);
}

bool smreaddate(const char32_t* s, UW n, int type, double* out) {
    int len;
    const char32_t* mask = smdatemask(type, &len);
    if (!mask) return false;
    // A copy: the names of months and days are read into the same buffer.
    char32_t m[64];
    len = std::min(len, 64);
    std::memcpy(m, mask, size_t(len) * sizeof(char32_t));
    int32_t y = -1, mo = -1, d = -1, wday = -1;
    UW p = 0;
    auto digits = [&](int most, int32_t* v) {
        int k = 0;
        *v = 0;
        while (k < most && p < n && s[p] >= U'0' && s[p] <= U'9') *v = *v * 10 + int32_t(s[p++] - U'0'), k++;
        return k;
    };
    for (int i = 0, kind; i < len;) {
        int k = smmasktoken(m, len, i, &kind);
        switch (kind) {
        case MT_YYYY:
            if (digits(4, &y) != 4) return false;
            break;
        case MT_YY:
            if (digits(2, &y) != 2) return false;
            y += 1900;
            break;
        case MT_MM:
            if (digits(2, &mo) != 2) return false;
            break;
        case MT_MONTH:
            if (!digits(2, &mo)) return false;
            break;
        case MT_DD:
            if (digits(2, &d) != 2) return false;
            break;
        case MT_D:
            if (!digits(2, &d)) return false;
            break;
        case MT_CHAR:
            if (p >= n || s[p] != m[i]) return false;
            p++;
            break;
        default: {
            // A name: three letters, or with * the leading letters up to the
            // mask's next character.
            bool month = kind == MT_MONTHNAME || kind == MT_MON, lead = kind == MT_MONTHNAME || kind == MT_DAYNAME;
            UW e = std::min<UW>(n, p + 3);
            if (lead) {
                char32_t stop = i + k < len ? m[i + k] : U' ';
                for (e = p; e < n && s[e] != stop; e++) {}
            }
            int found = -1, count = month ? 12 : 7;
            for (int j = 0; j < count && found < 0 && e > p && (lead || e - p == 3); j++) {
                int key = month ? -256 - j : -128 - j;
                if (UW(fmtlength(key)) >= e - p && strnicmp32(s + p, fmttext(key), int(e - p)) == 0) found = j;
            }
            if (found < 0) return false;
            if (month) mo = found + 1;
            else wday = found;
            p = e;
            break;
        }
        }
        i += k;
    }
    while (p < n && s[p] == U' ') p++;
    if (p < n || y < 1900 || mo < 1 || mo > 12 || d < 1 || !datevalid(y, mo, d)) return false;
    int32_t day;
    if (!datetoday(&day, y, mo, d) || day > 2958464 || (wday >= 0 && day % 7 != wday)) return false;
    *out = day;
    return true;
}

namespace {

// Whether the element under the cursor holds a valid value; with store, a
// line of text is read back into its number.
bool fieldvalid(bool store) {
    int32_t f = curf();
    if (!cs.typed || (!numeric(f) && !datefield(f))) return true;
    W* c = smcontents(f);
    if (pkind(c) != PK_NESTED) return !ischar(c);
    UW i = element(f);
    W* it = smitem(c, i);
    if (!it || !ischar(it) || prank(it) > 1) return true;
    static char32_t* buf;
    static UW cap;
    UW n = pocketcount(it);
    growbuffer(buf, cap, n + 1);
    smchars(it, buf, n);
    double x;
    bool ok = datefield(f) ? smreaddate(buf, n, smfields[f].type, &x) : smreadnumber(buf, n, smfields[f].type, &x);
    if (ok && store) setnumber(f, i, x);
    return ok;
}

// ---- moving --------------------------------------------------------------------------------

[[noreturn]] void endread(uint32_t code);

bool scrolled;   // a field's contents moved: the whole screen is drawn again

// The current field drawn as the one being read (the attribute of column 9,
// ¯1 none; a line-oriented field only on the cursor's row) or as it
// normally looks.
void show(bool current) {
    int32_t f = curf();
    if (scrolled) {
        scrolled = false;
        smredraw();
    }
    int64_t a = current ? smcolumn(f, 9) : -1;
    smdrawone(f, a == -1 ? SM_NOMARK : a, current && (smfields[f].behav & SB_LINES) ? cs.row : -1);
    smshow();
}

void redraw() { show(true); }

void calcend() {
    if (!cs.calc) return;
    cs.calc = false;
    itemsflat(curf());
    redraw();
}

// The screen cells the cursor may take in field f, shown or not: the rows
// and columns of a text, a row per number or date across the window (the
// entry column of a calculator field), the corner of a sub-form.
struct Span {
    int32_t r0, r1, c0, c1;
};

Span span(int32_t f) {
    Geom g = geom(f);
    const SmField& s = smfields[f];
    if (s.sub >= 0) return Span{g.wtop, g.wtop, g.wleft, g.wleft};
    W* c = smcontents(f);
    if (s.type < 5 && ischar(c)) {
        int32_t rows = prank(c) == 2 ? int32_t(pshape(c)[0]) : 1;
        int32_t cols = prank(c) == 0 ? 1 : int32_t(pshape(c)[prank(c) - 1]);
        return Span{g.orow, g.orow + rows - 1, g.ocol, g.ocol + cols - 1};
    }
    int32_t n = int32_t(pocketcount(c));
    return Span{g.orow, g.orow + n - 1, (s.behav & SB_CALC) ? g.wright : g.wleft, g.wright};
}

// The column mask of date field f: for each column from the window's left,
// 0 where a character of a day, month or year goes, else the literal the
// mask shows there; the columns past the mask are 0.  A mask with a token
// of free length (*) has no literal columns.  The number of entries.
constexpr int DATECOLS = 80;
int datecolumns(int32_t f, char32_t* cols) {
    int len;
    const char32_t* m = smdatemask(smfields[f].type, &len);
    if (!m || std::char_traits<char32_t>::find(m, size_t(len), U'*')) return 0;
    int n = 0;
    for (int i = 0, kind; i < len && n < DATECOLS;) {
        int k = smmasktoken(m, len, i, &kind);
        for (int j = 0; j < k && n < DATECOLS; j++) cols[n++] = kind == MT_CHAR ? m[i + j] : 0;
        i += k;
    }
    return n;
}

// The literal of a date mask column passed over goes into the row being
// typed, once it is text.
void datefill(int32_t f, int32_t col, char32_t lit) {
    if (!cs.typed) return;
    W* c = smcontents(f);
    W* it = pkind(c) == PK_NESTED ? smitem(c, element(f)) : nullptr;
    if (!it || !ischar(it) || prank(it) != 1) return;
    linetext(f);
    it = smitem(smcontents(f), element(f));
    UW k = UW(col - geom(f).left);
    if (k < pocketcount(it)) static_cast<char32_t*>(pdata(it))[k] = lit;
}

// The positions of a sub-form are the top-left corners of its fields.  From
// inside (the cursor on one of them) the step goes to the nearest corner
// beyond the cursor that way, on the cursor's row or column when the move
// is along one axis, else beyond it on both; in a table in screen order the
// first one found going that way.  From outside (near) the corner on the
// right side of the cell in both directions with the least distance; ties
// go to the later field.  Without a direction only a corner at the cell is
// one.  With clip only corners on show count.
bool subformpos(int32_t f, int32_t row, int32_t col, int dr, int dc, bool clip, bool near, int32_t* r, int32_t* c) {
    const SmField& s = smfields[f];
    Geom v = geom(f);
    auto beyond = [](int d, int32_t at, int32_t from) { return d > 0 ? at > from : d < 0 ? at < from : at == from; };
    bool reversed = s.sorted && (dr < 0 || dc < 0) && !near;
    int64_t best = -1;
    for (int32_t k = 0; k < s.nsub; k++) {
        int32_t q = s.sub + (reversed ? s.nsub - 1 - k : k);
        Geom g = geom(q);
        int32_t y = g.wtop, x = g.wleft;
        if (clip && (y < v.top || y > v.bottom || x < v.left || x > v.right)) continue;
        int64_t dist;
        if (near) {
            if ((dr && !beyond(dr, y, row)) || (dc && !beyond(dc, x, col))) continue;
            dist = int64_t(std::abs(y - row)) + std::abs(x - col);
            if (best >= 0 && dist > best) continue;
        } else {
            if (!beyond(dr, y, row) || !beyond(dc, x, col)) continue;
            dist = dr ? std::abs(y - row) : std::abs(x - col);
            if (best >= 0 && dist >= best) continue;
        }
        best = dist, *r = y, *c = x;
        if (s.sorted && !near && (dr || dc)) break;
    }
    return best >= 0;
}

// The position of field f one step from (row, col) in direction (dr, dc):
// from outside the field its first row or column that way; without a
// direction the cursor's own row or column must lie in it.  With clip only
// what is shown counts.  Moving along a date, the literal columns of its
// mask are passed over (and written into the current field's typed row).
bool fldpos(int32_t f, int32_t row, int32_t col, int dr, int dc, bool clip, int32_t* r, int32_t* c) {
    if (smfields[f].sub >= 0) return subformpos(f, row, col, dr, dc, clip, (dr || dc) && f != curf(), r, c);
    Span s = span(f);
    Geom g = geom(f);
    if (clip) s = Span{std::max(s.r0, g.top), std::min(s.r1, g.bottom), std::max(s.c0, g.left), std::min(s.c1, g.right)};
    int32_t y = dr < 0 ? std::min(row - 1, s.r1) : dr > 0 ? std::max(row + 1, s.r0) : row;
    int32_t x = dc < 0 ? std::min(col - 1, s.c1) : dc > 0 ? std::max(col + 1, s.c0) : col;
    if (dc && datefield(f)) {
        char32_t lits[DATECOLS];
        int n = datecolumns(f, lits);
        int32_t from = x;
        while (x >= s.c0 && x <= s.c1 && x - g.wleft < n && lits[x - g.wleft]) x += dc;
        if (y < s.r0 || y > s.r1 || x < s.c0 || x > s.c1) return false;
        if (f == curf() && y == cs.row)
            for (int32_t k = from; k != x; k += dc) datefill(f, k, lits[k - g.wleft]);
    }
    if (y < s.r0 || y > s.r1 || x < s.c0 || x > s.c1) return false;
    int32_t b = smfields[f].behav;
    if (dr && (b & SB_HOME) && (b & SB_LINES)) x = s.c0;
    *r = y, *c = x;
    return true;
}

// Field f's contents move up dr rows and left dc columns in its window, and
// with them those of every field of its level in the same scroll group
// (columns 12 and 13); columns 10 and 11 follow.
void scrollby(int32_t f, int32_t dr, int32_t dc) {
    int32_t parent = smfields[f].parent;
    int32_t first = parent < 0 ? 0 : smfields[parent].sub;
    int32_t end = parent < 0 ? smtopcount : first + smfields[parent].nsub;
    int64_t vg = dr ? smcolumn(f, 12) : 0, hg = dc ? smcolumn(f, 13) : 0;
    for (int32_t q = first; q < end; q++) {
        int32_t qr = q == f || (vg && smcolumn(q, 12) == vg) ? dr : 0;
        int32_t qc = q == f || (hg && smcolumn(q, 13) == hg) ? dc : 0;
        smfields[q].orow -= qr, smfields[q].ocol -= qc;
        if (qr) smsetcolumn(q, 10, smfields[q].top - smfields[q].orow + 1);
        if (qc) smsetcolumn(q, 11, smfields[q].left - smfields[q].ocol + 1);
    }
    scrolled = true;
}

// Field f and the sub-forms around it scroll so that screen cell (*r, *c)
// is shown; the cell moves with them.  A field shown nowhere, or a cell off
// the screen, is a FIELD POSITION ERROR.
void scrollto(int32_t f, int32_t* r, int32_t* c) {
    int32_t path[64], depth = 0;
    for (int32_t p = f; p >= 0 && depth < 64; p = smfields[p].parent) path[depth++] = p;
    int32_t orow = 0, ocol = 0, top = 0, left = 0, bottom = smrows - 1, right = smcols - 1;
    while (depth-- > 0) {
        int32_t p = path[depth];
        const SmField& s = smfields[p];
        top = std::max(top, orow + s.top), left = std::max(left, ocol + s.left);
        bottom = std::min(bottom, orow + s.bottom), right = std::min(right, ocol + s.right);
        if (top > bottom || left > right) srerr(ERR_FPOS);
        int32_t dr = *r < top ? *r - top : *r > bottom ? *r - bottom : 0;
        int32_t dc = *c < left ? *c - left : *c > right ? *c - right : 0;
        // Numbers and dates fill their window's width: only rows scroll.
        if (dc && p == f && s.sub < 0 && !(s.type < 5 && ischar(smcontents(f)))) srerr(ERR_FPOS);
        if (dr || dc) {
            scrollby(p, dr, dc);
            *r -= dr, *c -= dc;
        }
        orow += smfields[p].orow, ocol += smfields[p].ocol;
    }
}

// What leaving the current field ends the read with once the user has
// typed: 1 for behaviour 1, 2 for behaviour 2 when it changed, 8 for
// behaviour 8 when the move wrapped around.
uint32_t leavecode(bool wrapped) {
    int32_t b = smfields[curf()].behav;
    if (!cs.typed) return 0;
    return ((b & SB_LEAVE) ? 1u : 0u) | ((b & SB_CHANGED) && cs.mod ? 2u : 0u) | ((b & SB_EDGE) && wrapped ? 8u : 0u);
}

// The current field is left: its text read back as a number (an invalid
// one refuses the move, or ends the read under behaviour 4), the read ended
// by its leave code, the field drawn as it normally looks.
bool leave(bool wrapped) {
    int32_t f = curf();
    calcend();
    if (numeric(f) || datefield(f)) {
        if (!fieldvalid(true)) {
            if (!(smfields[f].behav & SB_INVALIDOK)) return false;
            if (cs.typed) endread(4 | leavecode(wrapped && !(smfields[f].behav & SB_LINES)));
        }
        itemsflat(f);
    }
    if (uint32_t code = leavecode(wrapped)) endread(code);
    show(false);
    return true;
}

// Read field n becomes current with the cursor on screen cell (r, c), or on
// its first position (home); the field scrolls to show it.  Entering
// another field (start: the read's first) clears insert mode and the
// field's changes; once the user has typed, behaviour 16 ends the read.
void enterat(int32_t n, int32_t r, int32_t c, bool home, bool start) {
    bool changed = start || n != cs.cur;
    cs.cur = n;
    int32_t f = curf();
    Span s = span(f);
    if (s.r1 < s.r0 || s.c1 < s.c0) srerr(ERR_NONCE);
    if (home) r = s.r0, c = s.c0;
    // A sub-form's home is the corner of its field nearest the origin.
    if (home && smfields[f].sub >= 0) {
        Geom g = geom(f);
        if (!subformpos(f, g.orow, g.ocol, 0, 0, false, true, &r, &c)) srerr(ERR_NONCE);
    }
    scrollto(f, &r, &c);
    cs.row = r, cs.col = c;
    if (changed) {
        cs.insert = cs.mod = false;
        cs.fresh = true;
        if (!start) cs.typed = true;
    }
    show(true);
    if (changed && cs.typed && (smfields[f].behav & SB_ENTER)) endread(SB_ENTER);
}

// The first read field after the current one (before it, moving up or
// left) that is no button and shows a position in direction (dr, dc) from
// the cursor; -1 when none does.
int32_t nextfield(int dr, int dc, int32_t* r, int32_t* c) {
    int step = dr >= 0 && dc >= 0 ? 1 : -1;
    for (int32_t k = 1; k < rdcount; k++) {
        int32_t n = ((cs.cur + step * k) % rdcount + rdcount) % rdcount;
        if (smfields[rdfield[n]].behav & SB_BUTTON) continue;
        if (fldpos(rdfield[n], cs.row, cs.col, dr, dc, true, r, c)) return n;
    }
    return -1;
}

// The read field under the mouse: its read number and the cell in its
// contents, 1-based (-1: none).
struct MouseHit {
    int32_t field, row, col;
} mousehit;

bool ismouse(int32_t key) { return key <= KEY_D1 && key >= KEY_U5; }

// The read field under screen cell (row, col), looked for round the list
// from the one after the current: the cell must be on show and be one of
// the field's positions (for a sub-form, its sub-field corner nearest the
// cell).  Recorded in mousehit; false when no field is there.
bool fldhittest(int32_t row, int32_t col) {
    for (int32_t k = 1; k <= rdcount; k++) {
        int32_t n = (cs.cur + k) % rdcount, f = rdfield[n];
        Geom g = geom(f);
        if (row < g.top || row > g.bottom || col < g.left || col > g.right) continue;
        int32_t r, c;
        bool at = smfields[f].sub >= 0 ? subformpos(f, row, col, 0, 0, true, true, &r, &c)
                                       : fldpos(f, row, col, 0, 0, true, &r, &c);
        if (!at) continue;
        mousehit = {n, r - g.orow + 1, c - g.ocol + 1};
        return true;
    }
    return false;
}

// The cursor to the recorded mouse hit (a button field is never entered).
void fldclick() {
    int32_t n = mousehit.field;
    if (n < 0 || (smfields[rdfield[n]].behav & SB_BUTTON)) return;
    if (n != cs.cur && !leave(false)) return;
    Geom g = geom(rdfield[n]);
    enterat(n, g.orow + mousehit.row - 1, g.ocol + mousehit.col - 1, false, false);
}

// One step in direction (dr, dc): inside the field, else (mayleave) into
// the first field of the list that has a position that way.  Behaviour 128
// keeps the cursor from keyboard arrows.  False when the cursor stays.
bool fldmove(int dr, int dc, bool mayleave, bool fromkbd) {
    int32_t f = curf(), b = smfields[f].behav;
    int32_t r, c;
    bool inside = fldpos(f, cs.row, cs.col, dr, dc, false, &r, &c);
    if (dr && (numeric(f) || datefield(f))) {
        calcend();
        if (!fieldvalid(true)) {
            if (!(b & SB_INVALIDOK)) return false;
            int32_t r2, c2;
            bool edge = (b & SB_EDGE) && !inside && nextfield(dr, dc, &r2, &c2) < 0;
            if (cs.typed) endread(4 | leavecode(false) | (edge ? 8 : 0));
        }
    }
    if (inside) {
        if (dc) calcend();
        if (r != cs.row && (b & SB_LINES)) {
            if (uint32_t code = leavecode(false)) endread(code);
            cs.fresh = true;
        }
        enterat(cs.cur, r, c, false, false);
        return true;
    }
    if (!mayleave || ((b & SB_STAY) && fromkbd)) return false;
    if (!fieldvalid(false) && !(b & SB_INVALIDOK)) return false;
    int32_t n = nextfield(dr, dc, &r, &c);
    if (n < 0) {
        uint32_t code = leavecode(true) | ((b & SB_INVALIDOK) && !fieldvalid(false) ? 4u : 0u);
        if (code && cs.typed) endread(code);
        return false;
    }
    if (!leave(false)) return false;
    int32_t nb = smfields[rdfield[n]].behav;
    enterat(n, r, c, (nb & SB_HOME) && !(nb & SB_LINES), false);
    return true;
}

// Tab to the next (dir 1) or previous field that is not a button; passing
// the end of the list wraps around.
void tab(int dir) {
    int32_t n = cs.cur;
    bool wrapped = false;
    for (int32_t k = 0; k < rdcount; k++) {
        int32_t next = (n + dir + rdcount) % rdcount;
        wrapped = wrapped || (dir > 0 ? next <= n : next >= n);
        n = next;
        if (!(smfields[rdfield[n]].behav & SB_BUTTON)) break;
    }
    if (leave(wrapped)) enterat(n, 0, 0, true, false);
}

// Before a vertical page or limit key: an invalid number ends the read
// under behaviour 4, and a line-oriented field's leave code ends it (8
// when nothing lies that way).
void fldvcheck(int dr) {
    int32_t f = curf(), b = smfields[f].behav;
    int32_t r, c;
    bool none = (b & SB_EDGE) && !fldpos(f, cs.row, cs.col, dr, 0, false, &r, &c) && nextfield(dr, 0, &r, &c) < 0;
    if ((numeric(f) || datefield(f)) && (b & SB_INVALIDOK) && cs.typed && !fieldvalid(false))
        endread(4 | leavecode(false) | (none ? 8 : 0));
    if ((b & SB_LINES) && cs.typed)
        if (uint32_t code = leavecode(false) | (none ? 8 : 0)) endread(code);
}

// The fields of sub-form f whose corner lies on the cursor's row (axis 1)
// or column (axis 0): their first and last cell along the axis, the corner
// and the opposite corner.
struct Along {
    int32_t lo, hi, row, col, endrow, endcol;
};
int alongcursor(int32_t f, int ax, Along* out) {
    const SmField& s = smfields[f];
    int n = 0;
    for (int32_t q = s.sub; q < s.sub + s.nsub; q++) {
        Geom g = geom(q);
        if ((ax ? g.wtop : g.wleft) != (ax ? cs.row : cs.col)) continue;
        out[n++] = Along{ax ? g.wleft : g.wtop, ax ? g.wright : g.wbottom, g.wtop, g.wleft, g.wbottom, g.wright};
    }
    return n;
}

// The cursor to the corner of a field of the current sub-form.  The field
// scrolls into view as a whole when it fits, so that the next page goes on
// from it.
void tocorner(const Along& a) {
    int32_t r = a.endrow, c = a.endcol;
    scrollto(curf(), &r, &c);
    enterat(cs.cur, a.row + r - a.endrow, a.col + c - a.endcol, false, false);
}

Along* alongbuf;
UW alongcap;

// LS RS US DS on a sub-form: of its fields along the cursor's row (LS RS)
// or column (US DS), the one about a window further that way.  LS: from the
// first one starting on show, the first one starting at most a window
// before its end; RS: from the last one ending on show, the last one ending
// within a window of its start.  Nothing that way: the cursor stays.
void subformpage(int32_t f, int ax, int dir) {
    growbuffer(alongbuf, alongcap, UW(smfields[f].nsub) + 1);
    int n = alongcursor(f, ax, alongbuf);
    Geom v = geom(f);
    int32_t vlo = ax ? v.left : v.top, vhi = ax ? v.right : v.bottom, w = vhi - vlo + 1;
    const Along* from = nullptr;
    for (int i = 0; i < n; i++) {
        const Along& a = alongbuf[i];
        if (dir < 0 && a.lo >= vlo && a.lo <= vhi && (!from || a.lo < from->lo)) from = &a;
        if (dir > 0 && a.hi >= vlo && a.hi <= vhi && (!from || a.hi > from->hi)) from = &a;
    }
    if (!from) return;
    const Along* to = nullptr;
    for (int i = 0; i < n; i++) {
        const Along& a = alongbuf[i];
        if (dir < 0 && a.lo >= from->hi + 1 - w && (!to || a.lo < to->lo)) to = &a;
        if (dir > 0 && a.hi <= from->lo + w - 1 && (!to || a.hi > to->hi)) to = &a;
    }
    if (to) tocorner(*to);
}

// LL RL UL DL on a sub-form: of its fields along the cursor's row (LL RL)
// or column (UL DL), the one that starts first or ends last that way.
void subformlimit(int32_t f, int ax, int dir) {
    growbuffer(alongbuf, alongcap, UW(smfields[f].nsub) + 1);
    int n = alongcursor(f, ax, alongbuf);
    const Along* to = nullptr;
    for (int i = 0; i < n; i++) {
        const Along& a = alongbuf[i];
        if (!to || (dir < 0 ? a.lo < to->lo : a.hi > to->hi)) to = &a;
    }
    if (to) tocorner(*to);
}

// The cursor's row (axis 0) or column (axis 1) of the current field and the
// span and window along it.
struct Axis {
    int32_t* at;
    int32_t lo, hi;     // positions
    int32_t vlo, vhi;   // shown
};

Axis axis(int32_t f, int ax) {
    Span s = span(f);
    Geom g = geom(f);
    return ax ? Axis{&cs.col, s.c0, s.c1, g.left, g.right} : Axis{&cs.row, s.r0, s.r1, g.top, g.bottom};
}

// LS RS US DS: the view moves a window less one that way, no further than
// the contents go, the cursor keeping its place on the screen; when the view
// cannot move the cursor goes to the window's edge.
void fldpage(int ax, int dir) {
    int32_t f = curf(), b = smfields[f].behav;
    if (smfields[f].sub >= 0) return subformpage(f, ax, dir);
    if (ax && (b & SB_CALC)) return;
    Axis a = axis(f, ax);
    if (!ax && (b & SB_LINES) && *a.at != (dir < 0 ? a.lo : a.hi)) cs.fresh = true;
    int32_t k = std::min(a.vhi - a.vlo, std::max(dir < 0 ? a.vlo - a.lo : a.hi - a.vhi, 0));
    if (k > 0) scrollby(f, ax ? 0 : dir * k, ax ? dir * k : 0);
    else *a.at = dir < 0 ? std::max(a.vlo, a.lo) : std::min(a.vhi, a.hi);
    show(true);
}

// LL RL UL DL: to the edge of the contents, scrolling as needed.
void fldlimit(int ax, int dir) {
    int32_t f = curf(), b = smfields[f].behav;
    if (smfields[f].sub >= 0) return subformlimit(f, ax, dir);
    if (ax && (b & SB_CALC)) return;
    Axis a = axis(f, ax);
    int32_t to = dir < 0 ? a.lo : a.hi;
    if (!ax && (b & SB_LINES) && *a.at != to) cs.fresh = true;
    enterat(cs.cur, ax ? cs.row : to, ax ? to : cs.col, false, false);
}

// EN: the end of the line (the window's last column for numbers and
// dates); ST its start.  A calculator field keeps its entry column.
void fldend(bool end) {
    int32_t f = curf();
    if ((smfields[f].behav & SB_CALC) || smfields[f].sub >= 0) return;
    Span s = span(f);
    Geom g = geom(f);
    int32_t c = g.left;
    if (end) c = smfields[f].type < 5 && s.c1 - s.c0 < g.right - g.left ? g.left + s.c1 - s.c0 : g.right;
    cs.col = std::clamp(c, s.c0, s.c1);
}

// Enter inside a field: the start of the next line when there is one (in
// a sub-form the first field of the next row that has any).
void newline() {
    int32_t f = curf();
    const SmField& s = smfields[f];
    if (s.sub < 0) {
        if (fldmove(1, 0, false, false)) enterat(cs.cur, cs.row, span(f).c0, false, false);
        return;
    }
    int32_t r = INT32_MAX, c = INT32_MAX;
    for (int32_t q = s.sub; q < s.sub + s.nsub; q++) {
        Geom g = geom(q);
        if (g.wtop > cs.row && (g.wtop < r || (g.wtop == r && g.wleft < c))) r = g.wtop, c = g.wleft;
    }
    if (r != INT32_MAX) enterat(cs.cur, r, c, false, false);
}

// ---- typing ----------------------------------------------------------------------------------

// Room for k characters at the cursor in insert mode: the line moves right
// by at most its trailing blanks (any amount under behaviour 32768, the end
// falling off); the room made.
UW makeroom(char32_t* line, UW w, UW col, UW k) {
    if (!(smfields[curf()].behav & SB_PUSHOFF)) {
        UW blanks = 0;
        while (blanks < w - col && line[w - 1 - blanks] == U' ') blanks++;
        k = std::min(k, blanks);
    }
    k = std::min(k, w - col);
    std::memmove(line + col + k, line + col, (w - col - k) * sizeof(char32_t));
    return k;
}

// Type ch at the cursor of a character field.
bool typechar(char32_t ch) {
    int32_t f = curf();
    if (smfields[f].type == 3) ch = caseupper(ch);
    if (smfields[f].type == 4) ch = caselower(ch);
    charsprivate(f);
    W* c = smcontents(f);
    Geom g = geom(f);
    UW cols = prank(c) == 0 ? 1 : pshape(c)[prank(c) - 1];
    UW rows = prank(c) == 2 ? pshape(c)[0] : 1;
    UW r = UW(cs.row - g.orow), col = UW(cs.col - g.ocol);
    char32_t* line = static_cast<char32_t*>(pdata(c)) + r * cols;
    if (cs.fresh && (smfields[f].behav & SB_CLEARFIRST)) {
        UW end = (smfields[f].behav & SB_LINES) ? (r + 1) * cols : rows * cols;
        for (UW k = r * cols + col; k < end; k++) static_cast<char32_t*>(pdata(c))[k] = U' ';
    }
    if (cs.insert) {
        if (makeroom(line, cols, col, 1) == 0) return false;
        line[col] = ch;
    } else {
        char32_t o = overstrike2(line[col], ch);
        line[col] = ch <= 0 ? U' ' : o ? o : ch;
    }
    return true;
}

// Type ch into the line text of a numeric or date field.
bool typetext(char32_t ch) {
    int32_t f = curf();
    linetext(f);
    Geom g = geom(f);
    W* it = smitem(smcontents(f), element(f));
    char32_t* line = static_cast<char32_t*>(pdata(it));
    UW w = pocketcount(it), col = UW(cs.col - g.left);
    if (cs.fresh && (smfields[f].behav & SB_CLEARFIRST)) {
        for (UW k = datefield(f) ? 0 : col; k < w; k++) line[k] = U' ';
        if (datefield(f)) cs.col = g.left, col = 0;
    }
    if (cs.insert) {
        if (makeroom(line, w, col, 1) == 0) return false;
        line[col] = ch;
    } else {
        char32_t o = overstrike2(line[col], ch);
        line[col] = o ? o : ch;
    }
    return true;
}

// A digit, point or minus sign of a calculator-style entry.
bool calcdigit(char32_t ch) {
    int32_t f = curf();
    int type = smfields[f].type;
    char32_t point, sep;
    smpunct(type, &point, &sep);
    int pp = smpp;
    int fixed = type >= 50 ? type % 10 : -1;
    if (!cs.calc) {
        cs.calc = true, cs.neg = cs.point = false, cs.nint = cs.ndec = 0, cs.value = 0;
        if (ch == U'-') return cs.neg = true;
    } else if (ch == U'-') {
        return false;
    }
    if (ch == point) {
        if (cs.point || fixed == 0) return false;
        return cs.point = true;
    }
    if (ch < U'0' || ch > U'9') return false;
    if (cs.nint + cs.ndec >= pp || (cs.point && fixed >= 0 && cs.ndec >= fixed)) return false;
    int digit = int(ch - U'0');
    double v = std::fabs(cs.value);
    int nint = cs.nint, ndec = cs.ndec;
    if (!cs.point) v = v * 10 + digit, nint++;
    else v += digit * std::pow(10.0, -(ndec + 1)), ndec++;
    v = smround(v, ndec);
    // The characters needed must fit the window.
    Geom g = geom(f);
    int decs = std::max(ndec, fixed);
    int need = std::max(nint, 1) + (decs > 0 ? decs + 1 : 0) + cs.neg;
    if (need > g.right - g.left + 1 || smneedsexp(v, pp)) return false;
    cs.value = cs.neg ? -v : v, cs.nint = nint, cs.ndec = ndec;
    if (fixed < 0 && ndec > smfields[f].decs) smfields[f].decs = ndec;
    setnumber(f, element(f), cs.value);
    return true;
}

// Whether the cursor stands on a cell of f's contents (a text field's being
// characters): a field whose contents begin below or right of its window
// (columns 10 and 11 of the form), or are shorter than it, has window cells
// that hold nothing to type into.
bool atcontent(int32_t f) {
    Geom g = geom(f);
    W* c = smcontents(f);
    int64_t r = int64_t(cs.row) - g.orow;
    if (r < 0 || cs.col < g.left || cs.col > g.right) return false;
    if (smfields[f].type < 5) {
        if (!ischar(c)) return false;
        int64_t rows = prank(c) == 2 ? pshape(c)[0] : 1, cols = prank(c) == 0 ? 1 : pshape(c)[prank(c) - 1];
        int64_t col = int64_t(cs.col) - g.ocol;
        return r < rows && col >= 0 && col < cols;
    }
    return r < int64_t(pocketcount(c));
}

// The cursor moves on after a typed character; a full field keeps it.
void stepon(bool ok) {
    if (ok) cs.full = !fldmove(0, 1, false, false);
}

// A change made by a key: the field counts as changed and is drawn again.
void changed() {
    rdchanged[cs.cur] |= 2;
    cs.mod = true;
    cs.fresh = false;
    redraw();
}

bool srtype(int32_t key) {
    int32_t f = curf();
    if (!atcontent(f)) return false;
    char32_t ch = char32_t(key);
    bool ok;
    if (smfields[f].type < 5) {
        ok = typechar(ch);
        stepon(ok);
    } else if (numeric(f)) {
        char32_t point, sep;
        smpunct(smfields[f].type, &point, &sep);
        if (ch == U'¯') ch = U'-';
        bool accepted = (ch >= U'0' && ch <= U'9') || ch == point || ch == U'-' || (sep && ch == sep);
        if (!accepted) return false;
        if (smfields[f].behav & SB_CALC) {
            if (sep && ch == sep) return false;
            ok = calcdigit(ch);
        } else {
            ok = typetext(ch);
            stepon(ok);
        }
    } else {
        ok = typetext(ch);
        stepon(ok);
    }
    if (ok) changed();
    return ok;
}

// The line being edited at the cursor: the row of a text field (made a
// private 4-byte copy) or the line text of a number or date; its width and
// the cursor's place in it.  The address holds until the next allocation.
char32_t* editline(int32_t f, UW* w, UW* col) {
    if (smfields[f].type < 5) {
        charsprivate(f);
        W* c = smcontents(f);
        Geom g = geom(f);
        *w = prank(c) == 0 ? 1 : pshape(c)[prank(c) - 1];
        *col = UW(cs.col - g.ocol);
        return static_cast<char32_t*>(pdata(c)) + UW(cs.row - g.orow) * *w;
    }
    linetext(f);
    W* it = smitem(smcontents(f), element(f));
    *w = pocketcount(it);
    *col = UW(cs.col - geom(f).left);
    return static_cast<char32_t*>(pdata(it));
}

// DI in a calculator field: the last digit shown goes (a decimal, or an
// integer digit), the value read again from what the field shows (asterisks
// as 0) and the entry going on from there.
bool calcdelete() {
    int32_t f = curf();
    Geom g = geom(f);
    char32_t point, sep;
    smpunct(smfields[f].type, &point, &sep);
    char32_t t[256];
    UW n = 0;
    int last = -1;
    for (int32_t c = g.left; c <= g.right && n < 256; c++) {
        char32_t ch = char32_t(smimage[size_t(cs.row) * size_t(smcols) + size_t(c)] & 0xFFFFFFFF);
        if (ch == U'*') {
            n = 0, last = -1;
            break;
        }
        if (ch >= U'0' && ch <= U'9') last = int(n);
        if ((ch >= U'0' && ch <= U'9') || ch == point || ch == U'-') t[n++] = ch;
    }
    if (last < 0) return false;
    std::memmove(t + last, t + last + 1, (n - UW(last) - 1) * sizeof(char32_t));
    n--;
    double x = 0;
    if (!smreadnumber(t, n, smfields[f].type, &x)) x = 0;
    cs.calc = true, cs.neg = false, cs.point = false, cs.nint = cs.ndec = 0;
    for (UW i = 0; i < n; i++) {
        if (t[i] == U'-') cs.neg = true;
        else if (t[i] == point) cs.point = true;
        else if (cs.point) cs.ndec++;
        else cs.nint++;
    }
    cs.value = x;
    setnumber(f, element(f), x);
    changed();
    return true;
}

// Delete the character at the cursor; the line closes up.
bool deleteitem() {
    int32_t f = curf();
    if (!atcontent(f)) return false;
    if (smfields[f].behav & SB_CALC) return calcdelete();
    UW w, col;
    char32_t* line = editline(f, &w, &col);
    std::memmove(line + col, line + col + 1, (w - col - 1) * sizeof(char32_t));
    line[w - 1] = U' ';
    changed();
    return true;
}

// II: a blank at the cursor, under the rule of insert mode.
bool insertitem() {
    int32_t f = curf();
    if ((smfields[f].behav & SB_CALC) || !atcontent(f)) return false;
    UW w, col;
    char32_t* line = editline(f, &w, &col);
    if (makeroom(line, w, col, 1) == 0) return false;
    line[col] = U' ';
    changed();
    return true;
}

// ---- cut and paste -------------------------------------------------------------------------

char32_t clip[256];
UW cliplen;
bool held;          // a number is held by the last cut
double heldnum;

// n characters into the clip buffer (the first 256), blanks at either end
// dropped when trim.
void toclip(const char32_t* src, UW n, bool trim) {
    if (trim) {
        while (n && *src == U' ') src++, n--;
        while (n && src[n - 1] == U' ') n--;
    }
    cliplen = std::min<UW>(n, 256);
    std::memcpy(clip, src, cliplen * sizeof(char32_t));
}

// What the cursor's row shows across the field's window into the clip buffer.
void shownclip(int32_t f) {
    Geom g = geom(f);
    char32_t t[256];
    UW n = 0;
    for (int32_t c = g.left; c <= g.right && n < 256; c++)
        t[n++] = char32_t(smimage[size_t(cs.row) * size_t(smcols) + size_t(c)] & 0xFFFFFFFF);
    toclip(t, n, true);
}

// The value of element i of f's contents; false when it is text.
bool elemvalue(int32_t f, UW i, double* x) {
    W* c = smcontents(f);
    W* it = smitem(c, i);
    if (it && ischar(it)) return false;
    *x = pock_realat(it ? it : c, it ? 0 : i, 0);
    return true;
}

// CT: what lies from the cursor to the end of the line goes to the clip
// buffer and is blanked; a number or date cut is also held as its value
// (a calculator field or a date then holds 0, its whole text cut).
bool cut() {
    int32_t f = curf();
    if (!atcontent(f)) return false;
    if ((smfields[f].behav & SB_CALC) || datefield(f)) {
        calcend();
        held = fieldvalid(true) && elemvalue(f, element(f), &heldnum);
        shownclip(f);
        setnumber(f, element(f), 0);
        itemsflat(f);
        if (datefield(f)) cs.col = geom(f).left;
        changed();
        return true;
    }
    UW w, col;
    char32_t* line = editline(f, &w, &col);
    toclip(line + col, w - col, smfields[f].type >= 5);
    for (UW k = col; k < w; k++) line[k] = U' ';
    held = smfields[f].type >= 5 && smreadnumber(clip, cliplen, smfields[f].type, &heldnum);
    changed();
    return true;
}

// PT: the clip buffer into the line at the cursor (a held number into a
// calculator field, a held day number into a date field).
bool paste() {
    int32_t f = curf();
    if (!atcontent(f)) return false;
    if (smfields[f].behav & SB_CALC) {
        if (!held) return false;
        calcend();
        setnumber(f, element(f), heldnum);
        itemsflat(f);
        changed();
        return true;
    }
    if (datefield(f) && held && heldnum >= 0 && heldnum == std::floor(heldnum)) {
        setnumber(f, element(f), heldnum);
        itemsflat(f);
        changed();
        return true;
    }
    UW w, col;
    char32_t* line = editline(f, &w, &col);
    UW k = std::min(cliplen, w - col);
    if (cs.insert) {
        k = makeroom(line, w, col, cliplen);
        if (k == 0) return false;
    } else {
        for (UW i = col + k; i < w; i++) line[i] = U' ';
    }
    std::memcpy(line + col, clip, k * sizeof(char32_t));
    changed();
    return true;
}

// ---- the arguments ------------------------------------------------------------------------

// The field list: a table index per reference, and where it stands in the
// argument; a name is a GUI object's for the read to wait on as ⎕DQ does.
// list lies in the right register; the names are checked, and the changes
// cleared, with names set (the read's start).
void fieldlist(bool names) {
    W* list = P(reg(REG_RIGHT).pocket);
    UW n = pocketcount(list);
    if (n == 0) srerr(ERR_LENGTH);
    growbuffer(rdfield, rdcap, n);
    growbuffer(rdarg, argcap, n);
    growbuffer(rdchanged, changedcap, n);
    rdcount = 0;
    rdobjects = 0;
    for (UW i = 0; i < n; i++) {
        list = P(reg(REG_RIGHT).pocket);
        W* ref = pkind(list) == PK_NESTED ? smitem(list, i) : list;
        UW k0 = pkind(list) == PK_NESTED ? 0 : i;
        if (!ref || !isarray(ref) || pkind(ref) != PK_SIMPLE) srerr(ERR_DOMAIN);
        if (ischar(ref)) {
            ProtectedLocal name;
            protpush(&name, si_ref(A(ref)));
            if (names) gui_waitobject(&name.pocket);
            protdrop(&name);
            rdobjects++;
            continue;
        }
        UW m = pkind(list) == PK_NESTED ? pocketcount(ref) : 1;
        if (m == 0) srerr(ERR_LENGTH);
        int32_t first = 0, count = smtopcount, f = -1;
        for (UW j = 0; j < m; j++) {
            double x = pock_realat(ref, k0 + j, 0);
            if (x != std::floor(x) || ptype(ref) == ET_CMPX) srerr(ERR_DOMAIN);
            if (f >= 0) {
                if (smfields[f].sub < 0) srerr(ERR_LENGTH);
                first = smfields[f].sub, count = smfields[f].nsub;
            }
            int64_t k = int64_t(x) - curio();
            if (k < 0 || k >= count) srerr(ERR_INDEX);
            f = first + int32_t(k);
        }
        rdfield[rdcount] = f;
        rdarg[rdcount++] = int32_t(i);
    }
    // objects alone are no read
    if (rdcount == 0) srerr(ERR_DOMAIN);
    // the changes so far stay when the form is checked again
    if (names) std::memset(rdchanged, 0, size_t(rdcount));
}

// The left argument: exit keys and the read context.  *ctx the context (or null).
W* leftarg(W* a) {
    nexit = 3;
    growbuffer(exitkeys, exitcap, 8);
    exitkeys[0] = KEY_QT, exitkeys[1] = KEY_ER, exitkeys[2] = KEY_EP;
    if (!a) return nullptr;
    if (prank(a) > 1) srerr(ERR_RANK);
    UW n = pocketcount(a);
    if (n < 1 || n > 2 || pkind(a) != PK_NESTED) srerr(ERR_LENGTH);
    W* ek = smitem(a, 0);
    if (!ek || !isarray(ek)) srerr(ERR_DOMAIN);
    if (prank(ek) > 1) srerr(ERR_RANK);
    UW m = pocketcount(ek);
    growbuffer(exitkeys, exitcap, m + 1);
    nexit = 0;
    if (ischar(ek)) {
        static char32_t* keys;
        static UW cap;
        growbuffer(keys, cap, m + 1);
        smchars(ek, keys, m);
        for (UW i = 0; i < m; i++) exitkeys[nexit++] = int32_t(keys[i]);
    } else if (pkind(ek) == PK_NESTED) {
        for (UW i = 0; i < m; i++) {
            W* k = smitem(ek, i);
            if (!k) srerr(63);
            exitkeys[nexit++] = keycode(k);
        }
    } else if (m) {
        srerr(ERR_DOMAIN);
    }
    if (m == 0) nexit = -1;
    if (n < 2) return nullptr;
    W* ctx = smitem(a, 1);
    if (!ctx || !isarray(ctx)) srerr(ERR_DOMAIN);
    if (prank(ctx) > 1) srerr(ERR_RANK);
    UW k = pocketcount(ctx);
    if (k == 2 || k > 6) srerr(ERR_LENGTH);
    if (k >= 6) {
        W* ch = smitem(ctx, 5);
        if (!ch || prank(ch) > 1) srerr(ERR_RANK);
        if (pocketcount(ch) != UW(rdcount)) srerr(ERR_LENGTH);
        for (UW i = 0; i < UW(rdcount); i++) {
            double x = pock_realat(ch, i, 0);
            if (x < 0 || x > 1 || x != std::floor(x)) srerr(ERR_DOMAIN);
            rdchanged[i] = uint8_t(x);
        }
    }
    return k ? ctx : nullptr;
}

bool isexit(int32_t key) {
    if (nexit < 0) return true;
    for (int32_t i = 0; i < nexit; i++)
        if (exitkeys[i] == key) return true;
    return false;
}

// ---- the read ------------------------------------------------------------------------------

// What a read that timed out or was interrupted leaves for the next one to go on with.
struct Resume {
    bool valid;
    int32_t field, row, col, behav;   // the place relative to the contents' origin
    bool insert, fresh;
    // A calculator entry under way, and the value it had reached.
    bool calc, neg, point;
    int32_t nint, ndec;
    double value;
} srresume;

std::jmp_buf* readback;
uint32_t readcode;
int32_t lastkey;

[[noreturn]] void endread(uint32_t code) {
    readcode = code ? code : END_ZERO;
    std::longjmp(*readback, 1);
}

// Field n as the right argument gives it.
W fieldref(int32_t n) {
    W* fl = P(reg(REG_RIGHT).pocket);
    UW k = UW(rdarg[n]);
    return pkind(fl) == PK_NESTED ? si_ref(static_cast<W*>(pdata(fl))[k]) : A(mkint(pock_intat(fl, k, 0)));
}

// The result: 6 items, 9 after a mouse key (the field under the mouse and
// the cell in its contents).
W* result() {
    bool mouse = !(readcode & END_INTERRUPTED) && ismouse(lastkey) && mousehit.field >= 0;
    int items = mouse ? 9 : 6;
    ProtectedLocal held[9];
    protpushn(held, items);
    held[0].pocket = fieldref(cs.cur);
    Geom g = geom(curf());
    held[1].pocket = A(mkint(cs.row - g.orow + 1));
    held[2].pocket = A(mkint(cs.col - g.ocol + 1));
    bool interrupted = readcode & END_INTERRUPTED;
    held[3].pocket = A(interrupted ? getarray(ET_WCHAR8, 1, 0) : keyname(lastkey));
    uint32_t code = readcode & ~(END_ZERO | END_INTERRUPTED);
    held[4].pocket = A(mkint(int32_t(code)));
    W* ch = getarray(ET_INT8, rdcount == 1 ? 0 : 1, UW(rdcount));
    for (int32_t i = 0; i < rdcount; i++) static_cast<int8_t*>(pdata(ch))[i] = int8_t(rdchanged[i] ? 1 : 0);
    squeeze_array(ch);
    held[5].pocket = A(ch);
    if (mouse) {
        held[6].pocket = fieldref(mousehit.field);
        held[7].pocket = A(mkint(mousehit.row));
        held[8].pocket = A(mkint(mousehit.col));
    }
    W* r = getarray(ET_NESTED, 1, UW(items));
    for (int i = 0; i < items; i++) {
        static_cast<W*>(pdata(r))[i] = held[i].pocket;
        held[i].pocket = 0;
        protdrop(&held[i]);
    }
    return r;
}

// Item i of the context: its pocket when the context is nested, else null
// with the number in *num.
W* ctxitem(W* ctx, UW i, double* num) {
    if (pkind(ctx) == PK_NESTED) return smitem(ctx, i);
    *num = pock_realat(ctx, i, 0);
    return nullptr;
}

// A row or column of the context: an integer of at most 32 bits.
int32_t ctxint(W* ctx, UW i) {
    double num;
    W* it = ctxitem(ctx, i, &num);
    W* src = it ? it : ctx;
    if (!isarray(src) || ischar(src) || pkind(src) != PK_SIMPLE || (typeinfo[ptype(src)].flags & TF_NONINT) ||
        ptype(src) == ET_INT64 || pocketcount(src) == 0)
        srerr(ERR_DOMAIN);
    return pock_intat(src, it ? 0 : i, 0);
}

// The next key: from the screen's window, or the terminal.
int32_t readkey() { return smwindowed() ? smwindowkey() : keyread(0); }
bool waitkey(uint64_t deadline) { return smwindowed() ? smwinsvc.wait(deadline, rdobjects > 0) : keywait(0, deadline); }
void placecursor(int32_t row, int32_t col) {
    if (smwindowed()) smwinsvc.cursor(row, col);
    else termsetcursor(row, col);
}

// The hot key: the screen gives the display up until HK, EP or QT is
// pressed (the keys before it do nothing), then it is drawn again whole.
// The end of input ends the wait, and the read then ends with it; so does
// a change of the screen's size, which would wake the wait at once.
void hotkey() {
    for (;;) {
        // a window gives its keys only while messages are taken
        if (smwindowed()) smwinsvc.wait(0, false);
        int32_t k = readkey();
        if (k == KEY_HK || k == KEY_EP || k == KEY_QT || k == KEY_EOF || smresized) break;
    }
    smshow(true);
}

// Where a read stood when a callback ran: its read field, the cursor in the
// contents (0-based), insert mode and whether the user had typed.
struct Pass {
    int32_t field, row, col;
    bool insert, typed;
} again;

// Everything a read works in, as a read that one of its callbacks runs
// finds it.  The buffers are those of the read's depth: a read run by a
// callback has its own, and each depth's stay for the next read there.
struct ReadBufs {
    int32_t *field, *arg, *exits;
    uint8_t* changed;
    UW fieldcap, argcap, exitcap, changedcap;
};
struct ReadState {
    ReadBufs bufs;
    int32_t count, objects, nexit, depth;
    Cursor cursor;
    Pass again;
    MouseHit mouse;
    bool scrolled, reading;
    std::jmp_buf* back;
    uint32_t code;
    int32_t key;
};
int32_t readdepth;
ReadBufs* depthbufs;
UW depthcap;

ReadState readstate() {
    return ReadState{{rdfield, rdarg, exitkeys, rdchanged, rdcap, argcap, exitcap, changedcap},
                     rdcount, rdobjects, nexit, readdepth, cs, again, mousehit, scrolled, smreading, readback, readcode,
                     lastkey};
}
void setreadstate(const ReadState& s) {
    rdfield = s.bufs.field, rdarg = s.bufs.arg, exitkeys = s.bufs.exits, rdchanged = s.bufs.changed;
    rdcap = s.bufs.fieldcap, argcap = s.bufs.argcap, exitcap = s.bufs.exitcap, changedcap = s.bufs.changedcap;
    rdcount = s.count, rdobjects = s.objects, nexit = s.nexit, readdepth = s.depth;
    cs = s.cursor, again = s.again, mousehit = s.mouse, scrolled = s.scrolled, smreading = s.reading;
    readback = s.back, readcode = s.code, lastkey = s.key;
}

// A read begins: the state it found is kept in outer (in its frame) and it
// works in its depth's buffers.
void readbegin(ReadState* outer) {
    // grown before anything changes: a WS FULL here leaves the depth as it was
    UW d = UW(readdepth);
    if (d >= depthcap) {
        UW was = depthcap;
        growbuffer(depthbufs, depthcap, d + 1, 4);
        std::memset(depthbufs + was, 0, (depthcap - was) * sizeof(ReadBufs));
    }
    *outer = readstate();
    readdepth++;
    const ReadBufs& b = depthbufs[d];
    rdfield = b.field, rdarg = b.arg, exitkeys = b.exits, rdchanged = b.changed;
    rdcap = b.fieldcap, argcap = b.argcap, exitcap = b.exitcap, changedcap = b.changedcap;
}

// The one end of a read, by an error too: its buffers back to its depth,
// the state it found put back.
void readend(void* p) {
    const ReadState& outer = *static_cast<ReadState*>(p);
    if (readdepth > outer.depth) depthbufs[outer.depth] = readstate().bufs;
    setreadstate(outer);
    if (!outer.reading) conmode_keys(false);
}

// One pass of the read; after a callback (resumed) from where it stood.
void srloop(bool withctx, bool resumed, uint64_t deadline) {
    W* ctx = withctx && !resumed ? smitem(P(reg(REG_LEFT).pocket), 1) : nullptr;
    // The first field that is not a button, or the context's.
    int32_t start = -1;
    for (int32_t i = 0; i < rdcount && start < 0; i++)
        if (!(smfields[rdfield[i]].behav & SB_BUTTON)) start = i;
    if (start < 0) srerr(ERR_NONCE);
    int32_t pending = KEY_NOKEY;
    int32_t ctxrow = -1, ctxcol = -1;
    if (resumed && again.field < rdcount) start = again.field, ctxrow = again.row + 1, ctxcol = again.col + 1;
    bool resume = false;
    if (ctx) {
        W* fl = P(reg(REG_RIGHT).pocket);
        double num = 0;
        W* want = ctxitem(ctx, 0, &num);
        int32_t found = -1;
        for (int32_t i = 0; i < rdcount && found < 0; i++) {
            W* it = pkind(fl) == PK_NESTED ? smitem(fl, UW(rdarg[i])) : nullptr;
            // A number given as a scalar matches a field given as the same number.
            double wv = !want ? num : isarray(want) && prank(want) == 0 && !ischar(want) ? pock_realat(want, 0, 0) : NAN;
            bool same = it && want ? pocketsame(it, want) != 0
                        : it       ? isarray(it) && prank(it) == 0 && !ischar(it) && pock_realat(it, 0, 0) == wv
                                   : pock_realat(fl, UW(rdarg[i]), 0) == wv;
            if (same) found = i;
        }
        if (found < 0) srerr(ERR_INDEX);
        for (int32_t k = 0; k < rdcount; k++) {
            int32_t i = (found + k) % rdcount;
            if (!(smfields[rdfield[i]].behav & SB_BUTTON)) {
                start = i;
                break;
            }
        }
        UW n = pocketcount(ctx);
        if (n >= 3) {
            ctxrow = ctxint(ctx, 1);
            ctxcol = ctxint(ctx, 2);
        }
        if (n >= 4) {
            // A key given as a number is no key name; an empty one (a read
            // that ended without a key) is none.
            W* k = ctxitem(ctx, 3, &num);
            if (!k) srerr(63);
            if (!isarray(k) || pocketcount(k) != 0) pending = keycode(k);
        }
        if (n >= 5) resume = ctxint(ctx, 4) & 32;
    }
    cs = Cursor{};
    mousehit = {-1, 0, 0};
    scrolled = false;
    {
        // The context's row and column are the cursor's in the contents.
        Geom g = geom(rdfield[start]);
        int32_t r = g.orow + ctxrow - 1, c = g.ocol + ctxcol - 1;
        bool given = ctxrow >= 0 && fldpos(rdfield[start], r, c, 0, 0, false, &r, &c);
        enterat(start, r, c, !given, true);
        if (resumed) cs.insert = again.insert, cs.typed = again.typed;
    }
    // A read that timed out or was interrupted goes on as it was, when asked
    // to and the field, the place and the behaviour are the same.
    Geom g = geom(curf());
    if (resume && srresume.valid && srresume.field == curf() && srresume.row == cs.row - g.orow &&
        srresume.col == cs.col - g.ocol && srresume.behav == smfields[curf()].behav) {
        cs.insert = srresume.insert, cs.fresh = srresume.fresh;
        // A calculator entry goes on from its digits while the field still
        // holds the value they made.
        double x;
        const Resume& e = srresume;
        if (e.calc && elemvalue(curf(), element(curf()), &x) && x == e.value)
            cs.calc = true, cs.neg = e.neg, cs.point = e.point, cs.nint = e.nint, cs.ndec = e.ndec, cs.value = e.value;
    }
    srresume.valid = false;
    conmode_keys(true);
    for (;;) {
        int32_t key;
        bool fromkbd = pending == KEY_NOKEY;
        if (!fromkbd) {
            key = pending;
            pending = KEY_NOKEY;
        } else {
            // GUI events first, as ⎕DQ takes them: one that ends the wait
            // ends the read, a callback that ran lets it go on anew
            if (rdobjects) {
                Geom at = geom(curf());
                Pass here{cs.cur, cs.row - at.orow, cs.col - at.ocol, cs.insert, cs.typed};
                int r = gui_srdispatch();
                if (r) {
                    lastkey = KEY_NOKEY;
                    if (r == 2) endread(END_EVENT | leavecode(false));
                    again = here;
                    endread(END_AGAIN);
                }
            }
            placecursor(cs.row, cs.col);
            if (!waitkey(deadline)) {
                // Reported without a key; the value is left as typed.
                endread(END_INTERRUPTED | 32 | (fieldvalid(false) ? 0 : 4));
            }
            // the screen changed its size: the read ends, with 4 for a value
            // typed that is invalid
            if (smresized) {
                smresized = false;
                lastkey = KEY_NOKEY;
                endread(cs.typed && !fieldvalid(false) ? 4 : 0);
            }
            key = readkey();
            if (key == KEY_EOF) endread(END_INTERRUPTED);
            // A mouse key counts only over a field of the read.
            if (key == KEY_NONE || (ismouse(key) && !fldhittest(keymouse.row, keymouse.col))) continue;
            // A button goes down on a button field: the read ends there.
            if (key <= KEY_D1 && key >= KEY_D5 && (smfields[rdfield[mousehit.field]].behav & SB_BUTTON)) {
                lastkey = key;
                endread(64 | leavecode(false));
            }
            bool first = !cs.typed;
            cs.typed = true;
            if (key == KEY_D1 && first && !isexit(key)) continue;
            if (isexit(key)) {
                int32_t f = curf(), b = smfields[f].behav;
                if (fieldvalid(false) || (b & SB_INVALIDOK)) {
                    calcend();
                    bool valid = fieldvalid(true);
                    uint32_t code = leavecode(false) | ((b & SB_INVALIDOK) && !valid ? 4u : 0u);
                    if (numeric(f) || datefield(f)) itemsflat(f);
                    if (!(b & SB_KEEPLOOK)) show(false);
                    lastkey = key;
                    endread(code);
                }
                continue;   // an invalid value: the key only beeps
            }
        }
        lastkey = key;
        int32_t b = smfields[curf()].behav;
        bool writable = !(b & SB_READONLY);
        switch (key) {
        case KEY_TB: case KEY_HT: tab(1); break;
        case KEY_BT: case KEY_TH: tab(-1); break;
        case KEY_RC: fldmove(0, 1, true, fromkbd); break;
        case KEY_LC: fldmove(0, -1, true, fromkbd); break;
        case KEY_DC: fldmove(1, 0, true, fromkbd); break;
        case KEY_UC: fldmove(-1, 0, true, fromkbd); break;
        case KEY_NS: fldmove(0, 1, false, fromkbd); break;
        case KEY_NB: fldmove(0, -1, false, fromkbd); break;
        case KEY_LS: fldpage(1, -1); break;
        case KEY_RS: fldpage(1, 1); break;
        case KEY_US: fldvcheck(-1); fldpage(0, -1); break;
        case KEY_DS: fldvcheck(1); fldpage(0, 1); break;
        case KEY_LL: fldlimit(1, -1); break;
        case KEY_RL: fldlimit(1, 1); break;
        case KEY_UL: fldvcheck(-1); fldlimit(0, -1); break;
        case KEY_DL: fldvcheck(1); fldlimit(0, 1); break;
        case KEY_ER: newline(); break;
        case KEY_SR: case KEY_RD: smshow(true); break;
        case KEY_IN: cs.insert = !cs.insert; break;
        case KEY_IF: cs.insert = false; break;
        case KEY_HO: enterat(cs.cur, 0, 0, true, false); break;
        case KEY_ST: fldend(false); break;
        case KEY_EN: fldend(true); break;
        case KEY_DI: if (writable) deleteitem(); break;
        case KEY_II: if (writable) insertitem(); break;
        case KEY_CT: if (writable) cut(); break;
        case KEY_PT: if (writable) paste(); break;
        case KEY_DB:
            if (writable && fldmove(0, -1, false, fromkbd)) {
                if (cs.insert) deleteitem();
                else if (srtype(' ')) fldmove(0, -1, false, fromkbd);
            }
            break;
        case KEY_DP:
            if (writable) srtype(' ');
            break;
        case KEY_D1: fldclick(); break;
        case KEY_HK: hotkey(); break;
        default:
            if (key > 0 && writable && srtype(key) && (b & SB_AUTOSKIP) && cs.full && !cs.calc) pending = KEY_TB;
            break;
        }
    }
}

void quadsr_run(bool dyadic) {
    const char* zolt = std::getenv("ZOLT_SPAWNED");
    if (zolt && std::strcmp(zolt, "1") == 0) srerr(ERR_DOMAIN);
    // a screen of its own in a window needs no terminal
    if (termsetup() != 1 && !smwindowed()) srerr(ERR_FULLSCREEN);
    W* slot = quadvarslot_write(SV_QSM);
    W* sm = slot && isref(*slot) ? P(*slot) : nullptr;
    if (!sm || !isarray(sm) || prank(sm) != 2 || pshape(sm)[0] == 0) srerr(ERR_INDEX);
    if (!isref(reg(REG_RIGHT).pocket) || !isarray(P(reg(REG_RIGHT).pocket))) srerr(ERR_DOMAIN);
    if (dyadic && (!isref(reg(REG_LEFT).pocket) || !isarray(P(reg(REG_LEFT).pocket)))) srerr(ERR_DOMAIN);
    smprivate();
    W* list = P(reg(REG_RIGHT).pocket);
    if (prank(list) > 1) srerr(ERR_RANK);
    // from here on an outer read, one whose callback runs this one, gets its
    // own state back at this read's one end, an error's too
    ReadState outer;
    readbegin(&outer);
    ErrorCleanup region;
    errclean_push(&region, readend, &outer);
    fieldlist(true);
    bool withctx = leftarg(dyadic ? P(reg(REG_LEFT).pocket) : nullptr) != nullptr;
    std::jmp_buf back;
    readback = &back;
    lastkey = KEY_NOKEY;
    // the window's close button and clicks reach the read while it runs
    smreading = true;
    smresized = false;
    // The time-out runs once for the read: neither keys nor events nor
    // callbacks renew it.
    int32_t rtl = sysvarint(SV_QRTL, 0);
    uint64_t deadline = rtl > 0 ? pwake_tickms() + uint64_t(rtl) * 1000 : 0;
    for (bool resumed = false;; resumed = true) {
        if (setjmp(back) == 0) srloop(withctx, resumed, deadline);
        if (!(readcode & END_AGAIN)) break;
        // the callback may have changed the form: checked again
        smprivate();
        fieldlist(false);
    }
    if ((readcode & END_INTERRUPTED) && !(readcode & END_ZERO)) {
        Geom g = geom(curf());
        srresume = Resume{true,    curf(), cs.row - g.orow, cs.col - g.ocol, smfields[curf()].behav, cs.insert, cs.fresh,
                          cs.calc, cs.neg, cs.point, cs.nint, cs.ndec, cs.value};
    }
    // An entry under way ends with the read (kept above for a resumption).
    calcend();
    smsave();
    W* r = result();
    errclean_pop(&region);
    readend(&outer);
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RESULT).pocket = A(r);
}

}  // namespace

void quadsr_init() {
    sethandler(CODE_SR, [] { quadsr_run(false); }, [] { quadsr_run(true); });
    // A read left to resume belongs to the workspace it was made in.
    event_addhandler([](int code) {
        if (code == EV_RESETHOOKS || code == EV_FRESHWS) srresume.valid = false;
        return 0;
    });
}
