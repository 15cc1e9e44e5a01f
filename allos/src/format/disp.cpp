// Array display, first pass: measure the value into layout records.
//
// Nothing is written here.  Every column of a simple array gets its width and,
// for numbers, the widths of its integer part, fraction and exponent, so that
// the output pass can align decimal points and exponents; a nested array gets
// a table of its items' layouts with row heights and column widths.  The walk
// into nested items keeps its place in frames on the state indicator, never on
// the native stack.
#include <cmath>
#include <cstring>

#include "format/dispforms.h"
#include "format/display.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/squeeze.h"
#include "numeric/digits.h"
#include "state/aplerror.h"
#include "state/stack.h"

ProtectedLocal* dispslots;
int32_t dispflag;

constexpr UW LINELIMIT = UW(1) << 32;
constexpr UW MAXENTRIES = (UW(1) << 60) - 5;
constexpr int32_t MSG_TOOLARGE = 112;   // "The specified array is too large for this operation"
constexpr int32_t MSG_NOFORMAT = 31;    // "Unable to format result"
constexpr uint32_t TAG_DISPFRAME = PK_FRAME | 5u << 12 | MK_DISPLAY << 4;

// ---- columns --------------------------------------------------------------------------------

UW dc_area(const DisplayColumn* c) {
    uint32_t f = c->format;
    UW a = dc_int(f) + dc_frac(f) + dc_exp(f);
    if (f & DC_CMPX) a += 1 + dc_imint(c->imag) + dc_imfrac(c->imag) + dc_imexp(c->imag);
    return a;
}

static void setfields(DisplayColumn* c, uint32_t iw, uint32_t fw, uint32_t ew) {
    c->format = (c->format & 0xFFFFu) | (iw & 63) << 16 | (fw & 63) << 22 | (ew & 15) << 28;
    c->width = dc_area(c);
}

void colwidth(DisplayColumn* c, uint32_t digits) {
    uint32_t f = c->format;
    setfields(c, digits > dc_int(f) ? digits : dc_int(f), dc_frac(f), dc_exp(f));
}

// Raise the real (imag = false) or imaginary widths of c to those of a laid-out number.
static void raisewidths(DisplayColumn* c, const NumberLayout& l, bool imag) {
    auto up = [](uint32_t have, int32_t want) { return want > int32_t(have) ? uint32_t(want) : have; };
    if (!imag) {
        uint32_t f = c->format;
        setfields(c, up(dc_int(f), l.intwidth), up(dc_frac(f), l.fracwidth), up(dc_exp(f), l.expwidth));
        return;
    }
    uint32_t i = c->imag;
    c->imag = up(dc_imint(i), l.intwidth) | up(dc_imfrac(i), l.fracwidth) << 6 | up(dc_imexp(i), l.expwidth) << 12;
    c->width = dc_area(c);
}

static uint32_t intdigits(int32_t v) {
    uint32_t m = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
    uint32_t n = 1;
    while (m >= 10) {
        m /= 10;
        n++;
    }
    return n + (v < 0);
}

// ---- number text shared by both passes -----------------------------------------------------------

char16_t* dbltext(double x, int32_t sci, int32_t mindec, char16_t point, char16_t minus, NumberLayout* l) {
    if (x == 0) x = 0.0;   // no minus on a negative zero
    int32_t pp = dispparams.pp;
    int32_t decpt, sign;
    char* end;
    char* d = dbldigits(x, 1, pp, &decpt, &sign, &end);
    return fmtdigits(d, int32_t(end - d), decpt, sign, pp, sci, mindec, l, point, minus);
}

char16_t* dectext(Decimal128 v, int32_t sci, int32_t mindec, char16_t point, char16_t minus, NumberLayout* l) {
    int32_t n = dispparams.pp < 34 ? dispparams.pp : 34;
    char buf[40];
    int32_t p, sign;
    decdigits(v, n, 10000, &p, &sign, buf);
    int32_t len = n;
    while (len > 1 && buf[len - 1] == '0') len--;
    if (len == 1 && buf[0] == '0') sign = 0;
    return fmtdigits(buf, len, p, sign, n, sci, mindec, l, point, minus);
}

bool decisint32(Decimal128 v, int32_t* out) {
    int32_t i = bid128_to_int32_int(v, decstatus());
    if (!bid128_quiet_equal(v, bid128_from_int32(i), decstatus())) return false;
    *out = i;
    return true;
}

// ---- exponential decision ------------------------------------------------------------------------

bool expfloat(double x) {
    static const double threshold[18] = {1,           9.5,          99.5,          999.5,          9999.5,
                                         99999.5,     999999.5,     9999999.5,     99999999.5,     999999999.5,
                                         9999999999.5, 99999999999.5, 999999999999.5, 9999999999999.5,
                                         99999999999999.5, 999999999999999.5, 1e16, 1e17};
    double a = std::fabs(x);
    int32_t k = dispparams.pp < 17 ? dispparams.pp : 17;
    return (a > 0 && a < 1e-6) || a >= threshold[k];
}

static bool expdec(Decimal128 x) {
    _IDEC_flags* st = decstatus();
    Decimal128 a = bid128_abs(x);
    if (bid128_isZero(a)) return false;
    Decimal128 one = bid128_from_int32(1);
    if (bid128_quiet_less(a, bid128_scalbn(one, -6, BID_ROUNDING_TO_NEAREST, st), st)) return true;
    Decimal128 half = bid128_scalbn(bid128_from_int32(5), -1, BID_ROUNDING_TO_NEAREST, st);
    Decimal128 top = bid128_scalbn(one, dispparams.pp, BID_ROUNDING_TO_NEAREST, st);
    return bid128_quiet_greater_equal(bid128_add(a, half, BID_ROUNDING_TO_NEAREST, st), top, st);
}

static void setexp(DisplayColumn* c) {
    if (!dc_exp(c->format)) c->format |= 1u << 28;
}
static void setimexp(DisplayColumn* c) {
    if (!dc_imexp(c->imag)) c->imag |= 1u << 12;
}

// ---- measures --------------------------------------------------------------------------------------

static void measurefloat(DisplayColumn* c, double x) {
    c->format |= DC_NUM;
    bool sci = dc_exp(c->format) != 0;
    int32_t k;
    if (!sci && dblint32(x, &k)) {
        colwidth(c, intdigits(k));
        return;
    }
    NumberLayout l;
    dbltext(x, sci, 0, u'.', u'¯', &l);
    raisewidths(c, l, false);
}

static void measurecmpx(DisplayColumn* c, const double* z) {
    c->format |= DC_NUM;
    if (z[1] != 0) c->format |= DC_CMPX;
    int32_t k;
    if (!dc_exp(c->format) && z[1] == 0 && dblint32(z[0], &k)) {
        colwidth(c, intdigits(k));
        return;
    }
    measurefloat(c, z[0]);
    NumberLayout l;
    dbltext(z[1], dc_imexp(c->imag) != 0, 0, u'.', u'¯', &l);
    raisewidths(c, l, true);
}

static void measuredec(DisplayColumn* c, Decimal128 v) {
    c->format |= DC_NUM;
    int32_t i;
    bool sci = dc_exp(c->format) != 0;
    if (!sci && decisint32(v, &i)) {
        colwidth(c, intdigits(i));
        return;
    }
    NumberLayout l;
    dectext(v, sci, 0, u'.', u'¯', &l);
    raisewidths(c, l, false);
}

// The exponential decision a simple numeric scalar of a nested array makes for
// its column; complex and decimal scalars decide as floats do, so that a column
// never turns exponential after some of its numbers were measured in fixed form.
static void decidescalar(DisplayColumn* c, uint32_t type, const void* data) {
    if (type == ET_FLOAT) {
        if (expfloat(*static_cast<const double*>(data))) setexp(c);
    } else if (type == ET_CMPX) {
        const double* z = static_cast<const double*>(data);
        if (expfloat(z[0])) setexp(c);
        if (expfloat(z[1])) setimexp(c);
    } else if (type == ET_DECF_BID || type == ET_DECF_DPD) {
        if (expdec(*static_cast<const Decimal128*>(data))) setexp(c);
    }
}

// One pass over the elements: element k into entry (first + k) mod entries.
template <class M>
static void measureloop(W* rec, UW first, AccCursor* c, M m) {
    DisplayColumn* cols = lycols(rec);
    UW nc = lycount(rec);
    UW j = first % nc;
    for (UW k = 0; k < c->count; k++) {
        acc_step(c);
        m(cols + j, c->value);
        if (++j == nc) j = 0;
    }
}

void layoutmeasure(W* rec, uint32_t type, UW first, int single) {
    if (lycount(rec) == 0) {
        if (!single) layoutfinish(rec);
        return;
    }
    W* slot = dslot(DS_ARRAY);
    AccCursor cur;
    acc_open(&cur, slot, 0);
    int32_t want = type == ET_DECF_DPD ? int32_t(ET_DECF_BID) : int32_t(type);
    acc_as(&cur, slot, want, 0);
    switch (type) {
    case ET_CHAR8:
    case ET_WCHAR8:
    case ET_WCHAR16:
    case ET_WCHAR32:
        measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue&) {
            if (c->width == 0) c->width = 1;
        });
        break;
    case ET_BOOL:
        measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue&) { colwidth(c, 1); });
        break;
    case ET_INT8:
        measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue& v) { colwidth(c, intdigits(v.i8)); });
        break;
    case ET_INT16:
        measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue& v) { colwidth(c, intdigits(v.i16)); });
        break;
    case ET_INT32:
        measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue& v) { colwidth(c, intdigits(v.i32)); });
        break;
    case ET_FLOAT:
        if (!single) {
            measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue& v) {
                if (expfloat(v.d)) setexp(c);
            });
            acc_as(&cur, slot, want, 0);
        }
        measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue& v) { measurefloat(c, v.d); });
        break;
    case ET_CMPX:
        if (!single) {
            measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue& v) {
                if (expfloat(v.c[0])) setexp(c);
                if (expfloat(v.c[1])) setimexp(c);
            });
            acc_as(&cur, slot, want, 0);
        }
        measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue& v) { measurecmpx(c, v.c); });
        break;
    case ET_DECF_DPD:
    case ET_DECF_BID:
        if (!single) {
            measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue& v) {
                Decimal128 d;
                std::memcpy(&d, v.dec, sizeof d);
                if (expdec(d)) setexp(c);
            });
            acc_as(&cur, slot, want, 0);
        }
        measureloop(rec, first, &cur, [](DisplayColumn* c, const AccValue& v) {
            Decimal128 d;
            std::memcpy(&d, v.dec, sizeof d);
            measuredec(c, d);
        });
        break;
    default:
        dispslots[DS_ARRAY].cursor = 0;
        APLERR(ERR_NONCE);
    }
    // the cursor lives in this frame: it must not stay registered
    dispslots[DS_ARRAY].cursor = 0;
    dispslots[DS_ARRAY].data = 0;
    if (!single) layoutfinish(rec);
}

// ---- records ---------------------------------------------------------------------------------

UW layoutlines(W* r) {
    return UW(lytype(r) == LY_NESTED ? lyrows(r)[LY_LINES] : r[LY_LINES]);
}

UW layoutwidth(W* r) {
    return UW(lytype(r) == LY_NESTED ? lycolrec(r)[LY_WIDTH] : r[LY_WIDTH]);
}

W* layoutalloc(UW n, uint32_t type) {
    if (n > MAXENTRIES) aplerror(ERR_LIMIT, MSG_NOFORMAT, 0, "disp", __LINE__);
    W* r = getspace(LY_ENTRIES + 2 * W(n));
    pcount(r) = 1;
    kindword(r) = PK_PAIRTABLE | type << 8;
    lycount(r) = n;
    for (int i = LY_POS; i < LY_ENTRIES; i++) r[i] = 0;
    DisplayColumn t{0, 0, 0};
    if (type < NTYPES && type != ET_NESTED) {
        t.width = 1;
        if (typeinfo[type].flags & TF_NUMERIC) t.format = DC_NUM;
    }
    DisplayColumn* c = lycols(r);
    for (UW i = 0; i < n; i++) c[i] = t;
    return r;
}

void dsrelease(int k) {
    ProtectedLocal& s = dispslots[k];
    s.data = s.cursor = 0;
    if (isref(s.pocket)) _relpref(&s.pocket);
    s.pocket = 0;
}

// The new record r (count 1, held by nobody yet) into the current layout slot.
static void setlayout(W* r) {
    dsrelease(DS_LAYOUT);
    dispslots[DS_LAYOUT].pocket = A(r);
}

// Replace the layout in the slot by a blank one with its lines, width, rank and format.
static void layoutblank() {
    W* b = layoutalloc(0, LY_BLANK);
    W* r = dlayout();
    b[LY_LINES] = W(layoutlines(r));
    b[LY_WIDTH] = W(layoutwidth(r));
    b[LY_FORMAT] = lytype(r) == LY_NESTED ? lycolrec(r)[LY_FORMAT] : r[LY_FORMAT];
    kindword(b) |= lyrank(r) << 16;
    setlayout(b);
}

void layoutrec() {
    W* a = darray();
    bool nested = ptype(a) == ET_NESTED;
    if (!nested) squeeze_array(a);
    uint32_t rank = prank(a);
    UW* shape = pshape(a);
    UW c = rank ? shape[rank - 1] : 1;
    UW rows = 1;
    unsigned __int128 lines = nested ? 0 : 1;
    for (uint32_t k = 0; k + 1 < rank; k++) {
        UW f = shape[rank - 2 - k];
        if (rows && f > (LINELIMIT - 1) / rows) rows = LINELIMIT;
        else rows *= f;
        lines = f ? f * (lines + k) - k : 0;
        if (lines > LINELIMIT) lines = LINELIMIT;   // a later empty axis may still bring it to 0
    }
    if (rows > LINELIMIT - 1 || lines >= LINELIMIT)
        aplerror(ERR_LIMIT, MSG_TOOLARGE, 0, "disp", __LINE__);
    if (rank >= 2) dispflag = 1;
    if (!nested) {
        W* r = layoutalloc(c, ptype(a));
        kindword(r) |= rank << 16;
        r[LY_LINES] = W(lines);
        setlayout(r);
        return;
    }
    UW items = pocketcount(a);
    setlayout(layoutalloc(items ? items : 1, LY_NESTED));
    W* colrec = layoutalloc(c, LY_COLUMNS);
    kindword(colrec) |= rank << 16;
    W* r = dlayout();
    kindword(r) |= rank << 16;
    r[LY_WIDTH] = A(colrec);
    W* rowrec = layoutalloc(rows, LY_ROWS);
    kindword(rowrec) |= rank << 16;
    rowrec[LY_LINES] = W(lines);
    dlayout()[LY_LINES] = A(rowrec);
}

void layoutfinish(W* rec) {
    UW c = lycount(rec);
    UW w = c;
    if (c && (typeinfo[lytype(rec)].flags & TF_NUMERIC)) {
        w = c - 1;
        const DisplayColumn* cols = lycols(rec);
        for (UW i = 0; i < c; i++) w += cols[i].width;
    }
    rec[LY_WIDTH] = W(w);
    if (pocketcount(darray()) == 0) layoutblank();
}

UW nestedwidth(W* colrec, UW ncols) {
    const DisplayColumn* cols = lycols(colrec);
    UW total = 0;
    uint32_t any = 0;
    for (UW j = 0; j < ncols; j++) {
        uint32_t f = cols[j].format;
        bool n = f & DC_NUM, w = f & DC_WIDEST;
        uint32_t prev = j ? cols[j - 1].format : 0;
        bool p = j && (prev & DC_NUM) && !(prev & DC_NONSIMPLE);
        UW before = (p && (!n || w)) + (w || (j && n));
        total += before + cols[j].width + ((f & DC_NONSIMPLE) != 0);
        any |= f & DC_NONSIMPLE;
    }
    colrec[LY_FORMAT] |= any;
    return total;
}

// Height in lines of the item in slot k of nested layout r.
static UW itemheight(W* r, UW k) {
    W s = lyitem(r, k);
    if (!isref(s) || s == r[LY_WIDTH]) return 1;
    UW h = layoutlines(P(s));
    if (h >= LINELIMIT) APLERR(ERR_LIMIT);
    return h;
}

void layoutnested(W* rec) {
    W* colrec = lycolrec(rec);
    W* rowrec = lyrows(rec);
    UW c = lycount(colrec), nrows = lycount(rowrec), items = lycount(rec);
    DisplayColumn* cols = lycols(colrec);
    DisplayColumn* rows = lycols(rowrec);
    UW lines = UW(rowrec[LY_LINES]);
    bool tall = false;
    for (UW i = 0; i < nrows; i++) {
        UW h = 0;
        if (c == 0) {
            h = itemheight(rec, 0);   // an array without columns looks at its prototype
        } else {
            for (UW j = 0; j < c; j++) {
                UW t = itemheight(rec, i * c + j);
                if (t > h) h = t;
            }
        }
        rows[i].width = h;
        tall |= h > 0;
        lines += h;
        if (lines >= LINELIMIT) APLERR(ERR_LIMIT);
    }
    rowrec[LY_LINES] = W(lines);
    for (UW k = 0; k < items; k++) {
        W& s = lyitem(rec, k);
        if (!isref(s)) {
            // a simple scalar: its numbers live in the column record
            s = A(colrec);
            pcount(colrec)++;
            continue;
        }
        if (c == 0) continue;   // no column to widen
        DisplayColumn* col = cols + k % c;
        UW w = layoutwidth(P(s));
        if (w >= col->width) {
            col->format |= DC_WIDEST;
            col->width = w;
        }
        col->format |= DC_NONSIMPLE;
    }
    colrec[LY_WIDTH] = W(nestedwidth(colrec, c));
    if (!tall) layoutblank();
}

// ---- display frames ------------------------------------------------------------------------------

W* dispframepush(UW items) {
    W* f = getspace(10);
    pcount(f) = 1;
    kindword(f) = TAG_DISPFRAME;
    f[4] = 2;
    f[DF_ARRAY] = dispslots[DS_ARRAY].pocket;
    f[DF_LAYOUT] = dispslots[DS_LAYOUT].pocket;
    f[DF_ITEMS] = W(items);
    f[DF_INDEX] = f[DF_COLUMN] = 0;
    for (int k = DS_ARRAY; k <= DS_LAYOUT; k++) dispslots[k].pocket = dispslots[k].data = dispslots[k].cursor = 0;
    f[3] = rootarea[RW_SIHEAD];   // the head's reference moves into the link
    rootarea[RW_SIHEAD] = A(f);
    return f;
}

int dispframehead() {
    W h = rootarea[RW_SIHEAD];
    return isref(h) && ptag(P(h)) == TAG_DISPFRAME;
}

void dispframepop() {
    W h = rootarea[RW_SIHEAD];
    W* f = P(h);
    rootarea[RW_SIHEAD] = f[3];
    f[3] = 0;
    dsrelease(DS_ARRAY);
    dsrelease(DS_LAYOUT);
    dispslots[DS_ARRAY].pocket = f[DF_ARRAY];
    dispslots[DS_LAYOUT].pocket = f[DF_LAYOUT];
    f[DF_ARRAY] = f[DF_LAYOUT] = 0;
    _relpref(&h);
}

// ---- nested arrays ------------------------------------------------------------------------------

static bool simplescalar(W* p) { return pkind(p) == PK_SIMPLE && prank(p) == 0; }

// Column flags of the nested array in the working slots, before any item is laid out.
static void columnflags() {
    W* a = darray();
    W* colrec = lycolrec(dlayout());
    UW n;
    W* d = nestedwords(a, &n);
    if (!isref(d[0])) APLERR(ERR_NONCE);
    if (pocketcount(a) == 0) return;   // the prototype sets no flags
    UW c = lycount(colrec);
    DisplayColumn* cols = lycols(colrec);
    for (UW i = 0, j = 0; i < n; i++) {
        if (!isref(d[i])) APLERR(ERR_NONCE);
        W* q = P(d[i]);
        DisplayColumn* col = cols + j;
        if (++j == c) j = 0;
        if (!simplescalar(q)) {
            col->format |= DC_NONSIMPLE;
        } else if (typeinfo[ptype(q)].flags & TF_NUMERIC) {
            col->format |= DC_NUM;
            decidescalar(col, ptype(q), pdata(q));
        }
    }
}

// The finished layout in the slot goes into the head frame's current item slot.
static void storeitem() {
    W* f = P(rootarea[RW_SIHEAD]);
    lyitem(P(f[DF_LAYOUT]), UW(f[DF_INDEX])) = dispslots[DS_LAYOUT].pocket;
    dispslots[DS_LAYOUT].pocket = 0;
    dsrelease(DS_ARRAY);
    f[DF_INDEX]++;
}

static void openitems() {
    columnflags();
    UW n = pocketcount(darray());
    dispframepush(n ? n : 1);
}

void displayout() {
    layoutrec();
    if (lytype(dlayout()) != LY_NESTED) {
        layoutmeasure(dlayout(), lytype(dlayout()), 0, 0);
        return;
    }
    openitems();
    UW depth = 0;
    for (;;) {
        W* f = P(rootarea[RW_SIHEAD]);
        UW i = UW(f[DF_INDEX]);
        if (i == UW(f[DF_ITEMS])) {
            dispframepop();
            layoutnested(dlayout());
            if (depth == 0) return;
            depth--;
            storeitem();
            continue;
        }
        uint32_t attr;
        dispitem(P(f[DF_ARRAY]), i, &attr);
        W* item = darray();
        if (simplescalar(item)) {
            squeeze_array(item);
            f = P(rootarea[RW_SIHEAD]);
            W* colrec = lycolrec(P(f[DF_LAYOUT]));
            // an empty array without columns has nowhere to measure its prototype
            if (lycount(colrec)) layoutmeasure(colrec, ptype(item), i, 1);
            dsrelease(DS_ARRAY);
            f[DF_INDEX]++;
            continue;
        }
        layoutrec();
        if (lytype(dlayout()) == LY_NESTED) {
            openitems();
            depth++;
            continue;
        }
        layoutmeasure(dlayout(), lytype(dlayout()), 0, 0);
        storeitem();
    }
}

// ---- items ---------------------------------------------------------------------------------------

uint32_t dispattr(W v) {
    if (!isref(v)) return 0;
    W* p = P(v);
    switch (pkind(p)) {
    case PK_SIMPLE: return typeinfo[ptype(p)].flags & TF_CHAR ? 4 : 5;
    case PK_FRAME:
        if (ptag(p) == TAG_NAMESPACE) return 8;
        if (ptag(p) == TAG_DFN) return 19;
        return 0;
    default: return 0;
    }
}

uint32_t dispitem(W* nested, UW index, uint32_t* attr) {
    dsrelease(DS_ARRAY);
    W* slot = dslot(DS_ARRAY);
    acc_item(slot, nested, index);
    for (;;) {
        W* p = P(*slot);
        uint32_t kind = pkind(p);
        if (kind == PK_SIMPLE || kind == PK_NESTED) {
            *attr = dispattr(*slot);
            return kind;
        }
        if (kind != PK_RESOURCE) {
            *attr = dispattr(*slot);
            if (!dispform(slot, 0)) APLERR(ERR_NONCE);
            squeeze_array(P(*slot));
            return kind;
        }
        if (((kindword(p) >> 4) & 0xFFF) == 16) {
            _relpref(slot);
            *slot = rootarea[RW_EMPTYSTR];
            pcount(P(*slot))++;
            continue;
        }
        if (!disphooks.vrefget) APLERR(ERR_NONCE);
        disphooks.vrefget(slot);
        if (!isref(*slot) || pkind(P(*slot)) == PK_RESOURCE) APLERR(ERR_NONCE);
    }
}
