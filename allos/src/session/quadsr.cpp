// ⎕SR: the user moves between the fields named in the argument, types and
// edits them, and the read ends on an exit key.  The fields' contents in ⎕SM
// change as they are typed.
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "exec/aplio.h"
#include "exec/apply.h"
#include "format/casemap.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "session/console.h"
#include "session/daynum.h"
#include "session/overstrike.h"
#include "session/screen.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "sysfns/quadvar.h"

namespace {

constexpr int CODE_SR = 141;
constexpr int32_t KEY_QT = -3, KEY_BT = -6, KEY_UC = -8, KEY_DC = -9, KEY_RC = -10, KEY_LC = -11, KEY_HO = -20,
                  KEY_IN = -23, KEY_II = -24, KEY_DI = -25, KEY_NB = -45, KEY_NS = -46, KEY_ST = -47, KEY_EN = -48,
                  KEY_IF = -49, KEY_HT = -85, KEY_TH = -86, KEY_NOKEY = 0x7FFF;
constexpr uint32_t END_ZERO = 0x80000000u, END_INTERRUPTED = 0x20000000u;

// The read: its fields (table indices, by read number), what changed, the
// exit keys, and the cursor.
int32_t* rdfield;
uint8_t* rdchanged;
UW rdcap, changedcap;
int32_t rdcount;
int32_t* exitkeys;
UW exitcap;
int32_t nexit;        // -1: every key ends the read

struct Cursor {
    int32_t cur;      // read number
    int32_t row, col; // screen cell
    bool insert, typed, fresh;
    // Calculator entry in progress.
    bool calc, neg, point;
    int32_t nint, ndec;
    double value;
} cs;

[[noreturn]] void srerr(uint32_t en) { aplerror(en, 0, 0, "quadsr", __LINE__); }

struct Geom {
    int32_t orow, ocol;                // contents row 1, column 1
    int32_t top, left, bottom, right;  // the visible window
};

Geom geom(int32_t f) {
    int32_t orow = 0, ocol = 0, top = 0, left = 0, bottom = smrows - 1, right = smcols - 1;
    int32_t path[64], depth = 0;
    for (int32_t p = f; p >= 0 && depth < 64; p = smfields[p].parent) path[depth++] = p;
    while (depth-- > 0) {
        const SmField& s = smfields[path[depth]];
        top = std::max(top, orow + s.top), left = std::max(left, ocol + s.left);
        bottom = std::min(bottom, orow + s.bottom), right = std::min(right, ocol + s.right);
        orow += s.orow, ocol += s.ocol;
    }
    return Geom{orow, ocol, top, left, bottom, right};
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
    const char32_t* m = smdatemask(type, &len);
    if (!m) return false;
    int32_t y = -1, mo = -1, d = -1;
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
        default:
            return false;   // names of months and days are not read back
        }
        i += k;
    }
    while (p < n && s[p] == U' ') p++;
    if (p < n || y < 1900 || mo < 1 || mo > 12 || d < 1 || !datevalid(y, mo, d)) return false;
    int32_t day;
    if (!datetoday(&day, y, mo, d) || day > 2958464) return false;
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

void redraw() {
    smdrawone(curf());
    smshow();
}

void calcend() {
    if (!cs.calc) return;
    cs.calc = false;
    itemsflat(curf());
    redraw();
}

// Leaving the field: a text read back, the numbers flat again.
void leavefield() {
    calcend();
    int32_t f = curf();
    if (numeric(f) || datefield(f)) {
        fieldvalid(true);
        itemsflat(f);
        redraw();
    }
}

void enter(int32_t n) {
    cs.cur = n;
    Geom g = geom(curf());
    cs.row = g.top;
    cs.col = g.left;
    // A calculator entry builds its number at the right edge.
    if (smfields[curf()].behav & SB_CALC) cs.col = g.right;
    cs.fresh = true;
}

[[noreturn]] void endread(uint32_t code);

// Tab to the next (dir 1) or previous field that is not a button.
void tab(int dir) {
    int32_t f = curf();
    int32_t b = smfields[f].behav;
    bool changed = rdchanged[cs.cur] & 2;
    if (!fieldvalid(false)) return;
    leavefield();
    if (cs.typed && (b & SB_LEAVE)) endread(SB_LEAVE);
    if (cs.typed && (b & SB_CHANGED) && changed) endread(SB_CHANGED);
    int32_t n = cs.cur;
    for (int32_t k = 0; k < rdcount; k++) {
        int32_t next = (n + dir + rdcount) % rdcount;
        bool wrapped = dir > 0 ? next <= n : next >= n;
        n = next;
        if (wrapped && (b & SB_EDGE)) endread(SB_EDGE);
        if (!(smfields[rdfield[n]].behav & SB_BUTTON)) break;
    }
    enter(n);
    if (smfields[curf()].behav & SB_ENTER) endread(SB_ENTER);
}

// The last row and column the cursor may take in the field.
void limits(int32_t f, int32_t* lastrow, int32_t* lastcol) {
    Geom g = geom(f);
    W* c = smcontents(f);
    *lastrow = g.bottom, *lastcol = g.right;
    if (smfields[f].sub < 0 && smfields[f].type < 5 && ischar(c)) {
        UW rows = prank(c) == 2 ? pshape(c)[0] : 1, cols = prank(c) == 0 ? 1 : pshape(c)[prank(c) - 1];
        *lastrow = std::min(*lastrow, g.orow + int32_t(rows) - 1);
        *lastcol = std::min(*lastcol, g.ocol + int32_t(cols) - 1);
    } else if (smfields[f].sub < 0) {
        *lastrow = std::min(*lastrow, g.orow + int32_t(pocketcount(c)) - 1);
    }
}

bool move(int dr, int dc) {
    int32_t lr, lc;
    limits(curf(), &lr, &lc);
    Geom g = geom(curf());
    int32_t r = cs.row + dr, c = cs.col + dc;
    if (r < g.top || r > lr || c < g.left || c > lc) return false;
    if (dr) {
        calcend();
        if (!fieldvalid(true)) return false;
    }
    cs.row = r, cs.col = c;
    return true;
}

// ---- typing ----------------------------------------------------------------------------------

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
        if (line[cols - 1] != U' ' && !(smfields[f].behav & SB_PUSHOFF)) return false;
        std::memmove(line + col + 1, line + col, (cols - col - 1) * sizeof(char32_t));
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
        if (line[w - 1] != U' ' && !(smfields[f].behav & SB_PUSHOFF)) return false;
        std::memmove(line + col + 1, line + col, (w - col - 1) * sizeof(char32_t));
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

bool srtype(int32_t key) {
    int32_t f = curf();
    if (!atcontent(f)) return false;
    char32_t ch = char32_t(key);
    bool ok;
    if (smfields[f].type < 5) {
        ok = typechar(ch);
        if (ok) move(0, 1);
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
            if (ok) move(0, 1);
        }
    } else {
        ok = typetext(ch);
        if (ok) move(0, 1);
    }
    if (ok) {
        rdchanged[cs.cur] |= 2;
        cs.fresh = false;
        redraw();
    }
    return ok;
}

// Delete the character at the cursor; the line closes up.
bool deleteitem() {
    int32_t f = curf();
    if ((smfields[f].behav & SB_CALC) || !atcontent(f)) return false;
    char32_t* line;
    UW w, col;
    if (smfields[f].type < 5) {
        charsprivate(f);
        W* c = smcontents(f);
        Geom g = geom(f);
        w = prank(c) == 0 ? 1 : pshape(c)[prank(c) - 1];
        line = static_cast<char32_t*>(pdata(c)) + UW(cs.row - g.orow) * w;
        col = UW(cs.col - g.ocol);
    } else {
        linetext(f);
        W* it = smitem(smcontents(f), element(f));
        line = static_cast<char32_t*>(pdata(it));
        w = pocketcount(it);
        col = UW(cs.col - geom(f).left);
    }
    std::memmove(line + col, line + col + 1, (w - col - 1) * sizeof(char32_t));
    line[w - 1] = U' ';
    rdchanged[cs.cur] |= 2;
    redraw();
    return true;
}

// ---- the arguments ------------------------------------------------------------------------

// The field list: a table index per reference.
void fieldlist(W* list) {
    UW n = pocketcount(list);
    if (n == 0) srerr(ERR_LENGTH);
    growbuffer(rdfield, rdcap, n);
    growbuffer(rdchanged, changedcap, n);
    rdcount = int32_t(n);
    for (UW i = 0; i < n; i++) {
        W* ref = pkind(list) == PK_NESTED ? smitem(list, i) : list;
        UW k0 = pkind(list) == PK_NESTED ? 0 : i;
        if (!ref || !isarray(ref) || pkind(ref) != PK_SIMPLE) srerr(ERR_DOMAIN);
        if (ischar(ref)) srerr(ERR_NONCE);   // GUI objects: no GUI in this build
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
        rdfield[i] = f;
        rdchanged[i] = 0;
    }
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

std::jmp_buf* readback;
uint32_t readcode;
int32_t lastkey;

[[noreturn]] void endread(uint32_t code) {
    readcode = code ? code : END_ZERO;
    std::longjmp(*readback, 1);
}

W* result() {
    ProtectedLocal held[6];
    protpushn(held, 6);
    W* fl = P(reg(REG_RIGHT).pocket);
    held[0].pocket = pkind(fl) == PK_NESTED ? si_ref(static_cast<W*>(pdata(fl))[cs.cur]) : A(mkint(pock_intat(fl, UW(cs.cur), 0)));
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
    W* r = getarray(ET_NESTED, 1, 6);
    for (int i = 0; i < 6; i++) {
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

void srloop(bool withctx) {
    W* ctx = withctx ? smitem(P(reg(REG_LEFT).pocket), 1) : nullptr;
    // The first field that is not a button, or the context's.
    int32_t start = -1;
    for (int32_t i = 0; i < rdcount && start < 0; i++)
        if (!(smfields[rdfield[i]].behav & SB_BUTTON)) start = i;
    if (start < 0) srerr(ERR_NONCE);
    int32_t pending = KEY_NOKEY;
    int32_t ctxrow = -1, ctxcol = -1;
    if (ctx) {
        W* fl = P(reg(REG_RIGHT).pocket);
        double num = 0;
        W* want = ctxitem(ctx, 0, &num);
        int32_t found = -1;
        for (int32_t i = 0; i < rdcount && found < 0; i++) {
            W* it = pkind(fl) == PK_NESTED ? smitem(fl, UW(i)) : nullptr;
            // A number given as a scalar matches a field given as the same number.
            double wv = !want ? num : isarray(want) && prank(want) == 0 && !ischar(want) ? pock_realat(want, 0, 0) : NAN;
            bool same = it && want ? pocketsame(it, want) != 0
                        : it       ? isarray(it) && prank(it) == 0 && !ischar(it) && pock_realat(it, 0, 0) == wv
                                   : pock_realat(fl, UW(i), 0) == wv;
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
            // A key given as a number is no key name.
            W* k = ctxitem(ctx, 3, &num);
            if (!k) srerr(63);
            pending = keycode(k);
        }
    }
    cs = Cursor{};
    enter(start);
    if (ctxrow >= 0) {
        Geom g = geom(curf());
        int32_t lr, lc;
        limits(curf(), &lr, &lc);
        int32_t r = g.orow + ctxrow - 1, c = g.ocol + ctxcol - 1;
        if (r >= g.top && r <= lr && c >= g.left && c <= lc) cs.row = r, cs.col = c;
    }
    smshow();
    for (;;) {
        int32_t key;
        bool fromkbd = pending == KEY_NOKEY;
        if (!fromkbd) {
            key = pending;
            pending = KEY_NOKEY;
        } else {
            termsetcursor(cs.row, cs.col);
            key = keyread(0);
            if (key == KEY_EOF) endread(END_INTERRUPTED);
            cs.typed = true;
            if (isexit(key)) {
                int32_t b = smfields[curf()].behav;
                if (fieldvalid(false) || (b & SB_INVALIDOK)) {
                    calcend();
                    uint32_t code = 0;
                    bool valid = fieldvalid(true);
                    if (b & SB_LEAVE) code += 1;
                    if ((b & SB_CHANGED) && (rdchanged[cs.cur] & 2)) code += 2;
                    if ((b & SB_INVALIDOK) && !valid) code += 4;
                    leavefield();
                    lastkey = key;
                    endread(code);
                }
                continue;   // an invalid value: the key only beeps
            }
        }
        lastkey = key;
        switch (key) {
        case KEY_TB: case KEY_HT: tab(1); break;
        case KEY_BT: case KEY_TH: tab(-1); break;
        case KEY_RC: case KEY_NS: calcend(); move(0, 1); break;
        case KEY_LC: case KEY_NB: calcend(); move(0, -1); break;
        case KEY_DC: move(1, 0); break;
        case KEY_UC: move(-1, 0); break;
        case KEY_ER: move(1, 0); break;
        case KEY_IN: cs.insert = !cs.insert; break;
        case KEY_IF: cs.insert = false; break;
        case KEY_HO: enter(cs.cur); break;
        case KEY_ST: {
            if (!(smfields[curf()].behav & SB_CALC)) cs.col = geom(curf()).left;
            break;
        }
        case KEY_EN: {
            int32_t lr, lc;
            limits(curf(), &lr, &lc);
            cs.col = lc;
            break;
        }
        case KEY_DI: if (!(smfields[curf()].behav & SB_READONLY)) deleteitem(); break;
        case KEY_DB:
            if (!(smfields[curf()].behav & SB_READONLY) && move(0, -1)) {
                if (cs.insert) deleteitem();
                else if (srtype(' ')) move(0, -1);
            }
            break;
        case KEY_DP:
            if (!(smfields[curf()].behav & SB_READONLY)) srtype(' ');
            break;
        default:
            if (key > 0 && !(smfields[curf()].behav & SB_READONLY)) {
                if (!srtype(key)) break;
                int32_t lr, lc;
                limits(curf(), &lr, &lc);
                if ((smfields[curf()].behav & SB_AUTOSKIP) && cs.col == lc && !cs.calc) pending = KEY_TB;
            }
            break;
        }
    }
}

void quadsr_run(bool dyadic) {
    const char* zolt = std::getenv("ZOLT_SPAWNED");
    if (zolt && std::strcmp(zolt, "1") == 0) srerr(ERR_DOMAIN);
    if (termsetup() != 1) srerr(ERR_FULLSCREEN);
    W* slot = quadvarslot_write(SV_QSM);
    W* sm = slot && isref(*slot) ? P(*slot) : nullptr;
    if (!sm || !isarray(sm) || prank(sm) != 2 || pshape(sm)[0] == 0) srerr(ERR_INDEX);
    if (!isref(reg(REG_RIGHT).pocket) || !isarray(P(reg(REG_RIGHT).pocket))) srerr(ERR_DOMAIN);
    if (dyadic && (!isref(reg(REG_LEFT).pocket) || !isarray(P(reg(REG_LEFT).pocket)))) srerr(ERR_DOMAIN);
    smprivate();
    W* list = P(reg(REG_RIGHT).pocket);
    if (prank(list) > 1) srerr(ERR_RANK);
    fieldlist(list);
    bool withctx = leftarg(dyadic ? P(reg(REG_LEFT).pocket) : nullptr) != nullptr;
    std::jmp_buf back;
    std::jmp_buf* saved = readback;
    readback = &back;
    lastkey = KEY_NOKEY;
    if (setjmp(back) == 0) srloop(withctx);
    readback = saved;
    smsave();
    W* r = result();
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RESULT).pocket = A(r);
}

}  // namespace

void quadsr_init() {
    sethandler(CODE_SR, [] { quadsr_run(false); }, [] { quadsr_run(true); });
}
