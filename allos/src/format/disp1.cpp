// Array display, second pass: write the laid-out value line by line.
//
// The pass knows nothing of where characters go: it calls emitfn for each
// one, newlinefn after each line and blanksfn for a line of blanks.  Nested
// arrays are written one output line at a time, descending through the items
// of the current row; each item's progress is kept in its own layout record,
// which the pass consumes, and the parents wait in display frames.
#include <cstring>

#include "format/display.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"

EmitFn emitfn;
NewlineFn newlinefn = disp_nonewline;
BlanksFn blanksfn = disp_blanks;
DispParams dispparams{10, U'.', 0, U'¯', U' ', 0};

constexpr UW LINELIMIT = UW(1) << 32;
constexpr uint32_t ATTR_NUMBER = 5;

void disp_nonewline(int32_t) {}

void disp_blanks(UW n) {
    char32_t f = dispparams.fill;
    for (UW i = 0; i < n; i++) emitfn(f, 0);
}

// A count that a mismatch between layout and output could make negative writes nothing.
static void fills(int64_t n) {
    if (n > 0) disp_blanks(UW(n));
}

static UW clampfill(int64_t n) { return n > 0 ? UW(n) : 0; }

// ---- number paths ---------------------------------------------------------------------------

// In an exponential column every mantissa gets the column's decimals; in a
// fixed one each number keeps its own.
static int32_t mindecimals(uint32_t f) { return dc_exp(f) ? int32_t(dc_frac(f)) - 1 : 0; }

UW dispalign(const DisplayColumn* c, const NumberLayout* l, const char16_t* text, uint32_t attr) {
    int64_t area = int64_t(dc_area(c));
    int64_t shift = int64_t(dc_int(c->format)) - l->intwidth;
    fills(int64_t(c->width) - area + shift);
    for (int32_t i = 0; i < l->length; i++) emitfn(text[i], attr);
    return clampfill(area - l->length - shift);
}

UW dispdbl(const DisplayColumn* c, double x, uint32_t attr) {
    DisplayColumn col = *c;   // the emitter may move the layout
    NumberLayout l;
    char16_t* t = dbltext(x, dc_exp(col.format) != 0, mindecimals(col.format), char16_t(dispparams.point),
                          char16_t(dispparams.minus), &l);
    return dispalign(&col, &l, t, attr);
}

UW dispdec(const DisplayColumn* c, Decimal128 v, uint32_t attr) {
    DisplayColumn col = *c;
    decflagsread();   // the 32-bit integer test may have raised a flag
    NumberLayout l;
    char16_t* t = dectext(v, dc_exp(col.format) != 0, mindecimals(col.format), char16_t(dispparams.point),
                          char16_t(dispparams.minus), &l);
    return dispalign(&col, &l, t, attr);
}

UW dispint(const DisplayColumn* c, int32_t v) {
    DisplayColumn col = *c;
    if (dispparams.fieldmode) {
        fills(int64_t(dispdbl(&col, v, ATTR_NUMBER)));
        return 0;
    }
    int64_t area = int64_t(dc_area(&col));
    fills(int64_t(col.width) - area);
    char32_t text[12];
    int n = 0;
    uint32_t m = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
    do {
        text[n++] = char32_t(U'0' + m % 10);
        m /= 10;
    } while (m);
    if (v < 0) text[n++] = dispparams.minus;
    int64_t iw = dc_int(col.format);
    fills(iw - n);
    while (n) emitfn(text[--n], ATTR_NUMBER);
    return clampfill(area - iw);
}

// ---- element writers ------------------------------------------------------------------------------

template <class T>
static inline T elemat(UW i) {
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(pdata(darray())) + i * sizeof(T), sizeof v);
    return v;
}

static void writechar(const DisplayColumn* c, char32_t ch, uint32_t attr) {
    UW w = c->width;
    if (w > 1 && (c->format & DC_NUM)) {
        disp_blanks(w - 1);
        emitfn(ch, attr);
    } else {
        emitfn(ch, attr);
        if (w > 1) disp_blanks(w - 1);
    }
}

template <class T>
static void charw(const DisplayColumn* c, UW i, uint32_t attr) {
    DisplayColumn col = *c;
    writechar(&col, char32_t(elemat<T>(i)), attr);
}

static void boolw(const DisplayColumn* c, UW i, uint32_t) {
    const uint8_t* d = static_cast<const uint8_t*>(pdata(darray()));
    fills(int64_t(dispint(c, (d[i / 8] >> (7 - i % 8)) & 1)));
}

template <class T>
static void intw(const DisplayColumn* c, UW i, uint32_t) {
    fills(int64_t(dispint(c, elemat<T>(i))));
}

static void floatw(const DisplayColumn* c, UW i, uint32_t attr) {
    double x = elemat<double>(i);
    int32_t k;
    UW n = !dc_exp(c->format) && dblint32(x, &k) ? dispint(c, k) : dispdbl(c, x, attr);
    fills(int64_t(n));
}

static void decw(const DisplayColumn* c, UW i, uint32_t attr) {
    Decimal128 v = elemat<Decimal128>(i);
    int32_t k;
    UW n = !dc_exp(c->format) && decisint32(v, &k) ? dispint(c, k) : dispdec(c, v, attr);
    fills(int64_t(n));
}

static void emittext(const char16_t* t, int32_t from, int32_t to, uint32_t attr) {
    for (int32_t i = from; i < to; i++) emitfn(t[i], attr);
}

static void zeros(int64_t n) {
    for (int64_t i = 0; i < n; i++) emitfn(U'0', 0);
}

// A complex number never contains a blank: its parts are padded with zeros.
static void cmpxw(const DisplayColumn* c, UW i, uint32_t attr) {
    DisplayColumn col = *c;
    double z[2];
    std::memcpy(z, static_cast<const uint8_t*>(pdata(darray())) + 16 * i, sizeof z);
    uint32_t f = col.format, im = col.imag;
    if (z[1] == 0) {
        int32_t k;
        UW n = !dc_exp(f) && dblint32(z[0], &k) ? dispint(&col, k) : dispdbl(&col, z[0], attr);
        fills(int64_t(n));
        return;
    }
    char16_t point = char16_t(dispparams.point), minus = char16_t(dispparams.minus);
    NumberLayout l;
    bool sci = dc_exp(f) != 0;
    char16_t* t = dbltext(z[0], sci, mindecimals(f), point, minus, &l);
    fills(int64_t(col.width) - int64_t(dc_area(&col)));
    fills(int64_t(dc_int(f)) - l.intwidth);
    int32_t mant = l.intwidth + l.fracwidth;
    emittext(t, 0, mant, attr);
    int64_t frac = l.fracwidth;
    if (int64_t(dc_frac(f)) > frac) {
        if (frac == 0) {
            emitfn(dispparams.point, attr);
            frac = 1;
        }
        zeros(int64_t(dc_frac(f)) - frac);
    }
    if (sci) {
        // "E", the exponent's minus, zeros up to the column's exponent width, the digits
        int32_t k = mant + 1;
        emitfn(t[mant], attr);
        if (k < l.length && t[k] == minus) emitfn(t[k++], attr);
        zeros(int64_t(dc_exp(f)) - l.expwidth);
        emittext(t, k, l.length, attr);
    }
    emitfn(U'J', attr);
    bool isci = dc_imexp(im) != 0;
    t = dbltext(z[1], isci, isci ? int32_t(dc_imfrac(im)) - 1 : 0, point, minus, &l);
    int32_t k = 0;
    if (t[0] == minus) emitfn(t[k++], attr);
    zeros(int64_t(dc_imint(im)) - l.intwidth);
    emittext(t, k, l.length, attr);
    int64_t written = (l.intwidth > int32_t(dc_imint(im)) ? l.intwidth : int32_t(dc_imint(im))) +
                      (l.length - l.intwidth);
    fills(int64_t(dc_imint(im) + dc_imfrac(im) + dc_imexp(im)) - written);
}

[[noreturn]] static void nowriter(const DisplayColumn*, UW, uint32_t) { APLERR(ERR_NONCE); }

const DispElemFn dispelem[NTYPES] = {
    charw<uint8_t>,    // 0 char8
    boolw,             // 1
    intw<int8_t>,      // 2
    intw<int16_t>,     // 3
    intw<int32_t>,     // 4
    floatw,            // 5
    nowriter,          // 6 nested
    charw<uint8_t>,    // 7 wchar8
    charw<uint16_t>,   // 8 wchar16
    charw<uint32_t>,   // 9 wchar32
    cmpxw,             // 10
    nowriter,          // 11 rational
    decw,              // 12 decimal (held in the binary-integer encoding)
    nowriter,          // 13 int64
    decw,              // 14
};

void dispgrouped(const DisplayColumn* c, UW i, uint32_t attr) {
    DisplayColumn col = *c;
    double x;
    switch (ptype(darray())) {
    case ET_FLOAT: x = elemat<double>(i); break;
    case ET_INT8: x = elemat<int8_t>(i); break;
    case ET_INT16: x = elemat<int16_t>(i); break;
    case ET_INT32: x = elemat<int32_t>(i); break;
    case ET_BOOL: x = (static_cast<const uint8_t*>(pdata(darray()))[i / 8] >> (7 - i % 8)) & 1; break;
    default: APLERR(ERR_NONCE);
    }
    uint32_t f = col.format;
    bool sci = dc_exp(f) != 0;
    NumberLayout l;
    char32_t minus = dispparams.minus, sep = dispparams.separator;
    char16_t* t = dbltext(x, sci, mindecimals(f), char16_t(dispparams.point), char16_t(minus), &l);
    bool neg = t[0] == minus;
    int32_t h = l.intwidth;
    int32_t groups = sep ? (h - 1 - neg) / 3 : 0;
    int64_t lead = int64_t(dc_int(f)) - h - groups;
    fills(lead);
    int64_t written = lead > 0 ? lead : 0;
    int32_t k = 0;
    if (neg) emitfn(t[k++], attr);
    int32_t left = h - neg;   // integer digits still to come, the current one included
    emitfn(t[k++], attr);
    written += k;
    if (left > 1) left--;
    for (; k < l.length; k++) {
        if (sep && left % 3 == 0) {
            emitfn(sep, attr);
            written++;
        }
        emitfn(t[k], attr);
        written++;
        if (left > 1) left--;
    }
    if (dc_frac(f) && !sci) {
        int64_t frac = l.fracwidth;
        if (frac == 0) {
            emitfn(dispparams.point, attr);
            frac = 1;
            written++;
        }
        for (; frac < int64_t(dc_frac(f)); frac++, written++) emitfn(U'0', attr);
    }
    fills(int64_t(col.width) - written);
}

void dispfieldmode(int32_t mode) {
    dispparams.fieldmode = mode;
    dispparams.minus = U'-';
    switch (mode >= 10 ? mode / 10 % 10 : mode) {
    case 6: dispparams.point = U'.'; dispparams.separator = U','; break;
    case 7: dispparams.point = U','; dispparams.separator = 0; break;
    case 8: dispparams.point = U','; dispparams.separator = U'.'; break;
    default: dispparams.point = U'.'; dispparams.separator = 0; break;
    }
}

// ---- lines ---------------------------------------------------------------------------------------

UW disprow(uint32_t type, uint32_t attr) {
    W* r = dlayout();
    r[LY_LINES]--;
    UW pos = UW(r[LY_POS]);
    if (lytype(r) == LY_BLANK) {
        blanksfn(UW(r[LY_WIDTH]));
        return pos;
    }
    UW c = lycount(r);
    DispElemFn fn = dispelem[type];
    bool sep = !(typeinfo[type].flags & TF_CHAR);
    for (UW i = 0; i < c; i++, pos++) {
        if (i && sep) emitfn(dispparams.fill, attr);
        fn(lycols(dlayout()) + i, pos, attr);
    }
    dlayout()[LY_POS] = W(pos);
    return pos;
}

// The blank lines due after rows rows of the array in the slot: one after
// each plane, two after each rank-3 block, and so on.
static void blanklines(W* r, UW rows) {
    uint32_t rank = lyrank(r);
    if (rank < 3 || lytype(r) == LY_BLANK || rows == 0) return;
    const UW* shape = pshape(darray());
    uint32_t pending = lypending(r);
    for (int ax = int(rank) - 2; ax >= 0 && rows; ax--) {
        UW len = shape[ax];
        if (len == 0 || rows % len) break;
        pending++;
        rows /= len;
    }
    lysetpending(r, pending);
}

static W* headframe() { return P(rootarea[RW_SIHEAD]); }
// Column j of the nested array at the head frame.
static DisplayColumn headcol(UW j) { return lycols(lycolrec(P(headframe()[DF_LAYOUT])))[j]; }

// The blanks in front of column j of a nested array; item: the slot holds an
// item layout of width iw.
static void colprefix(UW j, bool item, UW iw) {
    DisplayColumn col = headcol(j);
    uint32_t p = j ? headcol(j - 1).format : 0;
    bool n = col.format & DC_NUM, w = col.format & DC_WIDEST;
    if (j && (p & DC_NUM) && !(p & DC_NONSIMPLE) && (!n || w)) emitfn(dispparams.fill, 0);
    if (w || (j && n)) emitfn(dispparams.fill, 0);
    if (item && n) fills(int64_t(col.width) - int64_t(iw));
}

// The blanks after an item: left alignment in a column without numbers, and
// one more after a non-simple item.
static void colsuffix(UW j, bool item, UW iw) {
    DisplayColumn col = headcol(j);
    if (item && !(col.format & DC_NUM)) fills(int64_t(col.width) - int64_t(iw));
    if (col.format & DC_NONSIMPLE) emitfn(dispparams.fill, 0);
}

// Start one line of the layout in the slots: skipped rows, a pending blank
// line, or a row of a simple array are written at once (0); a nested row
// pushes a display frame whose columns are still to write (1).
static int linestart(uint32_t attr) {
    W* r = dlayout();
    if (lytype(r) == LY_NESTED) {
        W* rows = lyrows(r);
        UW c = lycount(lycolrec(r));
        while (UW(rows[LY_POS]) < lycount(rows) && lycols(rows)[rows[LY_POS]].width == 0) {
            r[LY_POS] += W(c);
            rows[LY_POS]++;
            blanklines(r, UW(rows[LY_POS]));
        }
        if (!lypending(r) && UW(rows[LY_POS]) >= lycount(rows)) {
            // no row left for the lines still counted: end with a blank line
            rows[LY_LINES] = 0;
            blanksfn(layoutwidth(r));
            return 0;
        }
    }
    if (uint32_t p = lypending(r)) {
        lysetpending(r, p - 1);
        if (lytype(r) == LY_NESTED) lyrows(r)[LY_LINES]--;
        else r[LY_LINES]--;
        blanksfn(layoutwidth(r));
        return 0;
    }
    if (lytype(r) != LY_NESTED) {
        W* a = darray();
        squeeze_array(a);
        UW pos = disprow(lytype(r) == LY_BLANK ? LY_BLANK : ptype(a), attr);
        r = dlayout();
        if (r[LY_LINES] && lycount(r)) blanklines(r, pos / lycount(r));
        return 0;
    }
    dispframepush(0);
    return 1;
}

enum SlotKind { SK_EMPTY, SK_SCALAR, SK_ITEM };

// Write the head frame's columns from its current column on.  1 when it
// stopped at an item with a layout of its own, which is then in the slots
// (its attribute in *attr) for one line of it to be written.
static int columns(uint32_t* attr) {
    for (;;) {
        W* f = headframe();
        W* r = P(f[DF_LAYOUT]);
        W* colrec = lycolrec(r);
        UW j = UW(f[DF_COLUMN]);
        if (j == lycount(colrec)) return 0;
        UW k = UW(r[LY_POS]) + j;
        W s = lyitem(r, k);
        int kind = !isref(s) ? SK_EMPTY : s == A(colrec) ? SK_SCALAR : SK_ITEM;
        UW iw = 0, lines = 0;
        if (kind == SK_ITEM) {
            iw = layoutwidth(P(s));
            lines = layoutlines(P(s));
            if (lines >= LINELIMIT) APLERR(ERR_LIMIT);
        }
        colprefix(j, kind == SK_ITEM, iw);
        if (kind == SK_EMPTY) {
            disp_blanks(headcol(j).width);
        } else if (kind == SK_SCALAR) {
            uint32_t a;
            dispitem(P(headframe()[DF_ARRAY]), k, &a);
            DisplayColumn col = headcol(j);
            dispelem[ptype(darray())](&col, 0, a);
            dsrelease(DS_ARRAY);
            _relpref(&lyitem(P(headframe()[DF_LAYOUT]), k));   // written: the slot empties
        } else if (lines) {
            dispitem(P(headframe()[DF_ARRAY]), k, attr);
            W v = lyitem(P(headframe()[DF_LAYOUT]), k);
            pcount(P(v))++;
            dispslots[DS_LAYOUT].pocket = v;
            return 1;
        } else {
            disp_blanks(iw);
        }
        colsuffix(j, kind == SK_ITEM, iw);
        headframe()[DF_COLUMN]++;
    }
}

// Back in the head frame after one line of its current item.
static void itemdone() {
    W* f = headframe();
    W* r = P(f[DF_LAYOUT]);
    UW j = UW(f[DF_COLUMN]);
    UW iw = layoutwidth(P(lyitem(r, UW(r[LY_POS]) + j)));
    dsrelease(DS_ARRAY);
    dsrelease(DS_LAYOUT);
    colsuffix(j, true, iw);
    headframe()[DF_COLUMN]++;
}

// The head frame's row line is complete: pop it and count the line.
static void rowdone() {
    dispframepop();
    W* r = dlayout();
    W* rows = lyrows(r);
    rows[LY_LINES]--;
    UW rp = UW(rows[LY_POS]);
    if (--lycols(rows)[rp].width) return;
    if (rp + 1 >= lycount(rows) || rows[LY_LINES] == 0) {
        rows[LY_LINES] = 0;
        return;
    }
    r[LY_POS] += W(lycount(lycolrec(r)));
    rows[LY_POS]++;
    blanklines(r, rp + 1);
}

// One line of the layout in the slots, descending into the items of a nested row.
static void writeline(uint32_t attr) {
    UW depth = 0;   // display frames pushed for this line
    for (;;) {
        if (linestart(attr)) {
            depth++;
        } else {
            if (depth == 0) return;
            itemdone();
        }
        while (!columns(&attr)) {
            rowdone();
            if (--depth == 0) return;
            itemdone();
        }
    }
}

void dispoutput(uint32_t attr) {
    W* r = dlayout();
    UW lines = layoutlines(r);
    if (lines >= LINELIMIT) APLERR(ERR_LIMIT);
    if (lines == 0) return;
    if (layoutwidth(r) == 0 && newlinefn == disp_nonewline) return;
    dispparams.point = U'.';
    dispparams.separator = 0;
    dispparams.minus = U'¯';
    dispparams.fill = U' ';
    for (;;) {
        writeline(attr);
        int32_t more = layoutlines(dlayout()) > 0;
        newlinefn(more);
        if (!more) return;
    }
}
