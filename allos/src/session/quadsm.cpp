// ⎕SM: the screen field matrix checked and compiled into the field table,
// its localisation, and the screen image its fields are drawn into.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "exec/apply.h"
#include "format/casemap.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "platform/pposix.h"
#include "session/console.h"
#include "session/daynum.h"
#include "session/screen.h"
#include "session/smwindow.h"
#include "session/trans.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/guard.h"
#include "state/localise.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadvar.h"

SmField* smfields;
int32_t smcount, smtopcount;
bool smtopsorted;
uint64_t* smimage;
int32_t smrows, smcols;
int32_t smpp = 10;

namespace {

UW smcap;
UW imgcap, showncap;
uint64_t* smshown;   // what the terminal shows
bool shownvalid;

// The matrix being checked; null when ⎕SM itself is the root.  Every entry
// sets it, so that one an error left behind is never used.
ProtectedLocal* smroot;

W* rootslot() { return smroot ? &smroot->pocket : quadvarslot_write(SV_QSM); }

UW mcols(W* m) { return prank(m) == 2 ? pshape(m)[1] : 0; }

// The slot holding the contents of field f, which is the matrix of the level
// inside it (-1: the top level's matrix).  It lies in a pocket that may move:
// it is computed again after every allocation.
W* levelslot(int32_t parent) {
    if (parent < 0) return rootslot();
    W* up = levelslot(smfields[parent].parent);
    W* m = P(*up);
    return static_cast<W*>(pdata(m)) + (smfields[parent].row - 1) * mcols(m);
}

[[noreturn]] void fielderr(uint32_t en) { aplerror(en, 0, 0, "quadsm", __LINE__); }

// A whole number from a scalar of a column: DOMAIN ERROR for characters,
// nested values and fractions.
int64_t wholeof(W v) {
    if (!isref(v)) fielderr(ERR_DOMAIN);
    W* p = P(v);
    if (!isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC) || pocketcount(p) == 0)
        fielderr(ERR_DOMAIN);
    double d = pock_realat(p, 0, 0);
    if (ptype(p) == ET_CMPX || d != std::floor(d) || std::fabs(d) > 9e15) fielderr(ERR_DOMAIN);
    return int64_t(d);
}

int64_t scalarcol(W v) {
    if (isref(v) && isarray(P(v)) && prank(P(v)) != 0) fielderr(ERR_RANK);
    return wholeof(v);
}

bool ischararr(W* p) { return isarray(p) && pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }
bool isnumarr(W* p) { return isarray(p) && pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_NUMERIC); }

// Rows and columns of contents: a scalar 1 1, a vector 1 n.
void extent(W* p, int64_t* r, int64_t* c) {
    uint32_t k = prank(p);
    *r = k == 2 ? int64_t(pshape(p)[0]) : 1;
    *c = k == 0 ? 1 : int64_t(pshape(p)[k - 1]);
}

int typeclass(int t) { return t < 10 ? t : t / 10; }

// ---- numbers ---------------------------------------------------------------------

// The decimals of v written with pp significant digits and no trailing zeros.
int freedecimals(double v, int pp) {
    if (v == std::floor(v)) return 0;
    char b[64];
    std::snprintf(b, sizeof b, "%.*e", pp - 1, std::fabs(v));
    const char* e = std::strchr(b, 'e');
    int exp = std::atoi(e + 1);
    int last = int(e - b) - 1;   // the last mantissa digit
    int zeros = 0;
    while (last > 0 && b[last] == '0') last--, zeros++;
    int d = pp - 1 - exp - zeros;
    return d < 0 ? 0 : d;
}

// Integer digits of |v| rounded to decs (at least 1).
int intdigits(double v, int decs) {
    double r = std::fabs(smround(v, decs));
    int n = 1;
    while (r >= 10 && n < 400) r /= 10, n++;
    return n;
}

// Cells needed for the sign and integer part, separators included.
int smdigits(double v, int decs, int type) {
    int c = typeclass(type);
    int n = intdigits(v, decs);
    if (c == 6 || c == 8) n += (n - 1) / 3;
    return n + (smround(v, decs) < 0);
}

// The numbers of numeric contents, one per row, in a native buffer; a
// character item counts as a NaN and its length in *charw.
double* numbuf;
UW numcap;
UW numbers(W* p, int* charw) {
    UW n = pocketcount(p);
    growbuffer(numbuf, numcap, n + 1);
    *charw = 0;
    for (UW i = 0; i < n; i++) {
        if (pkind(p) == PK_NESTED) {
            W* it = smitem(p, i);
            if (it && ischararr(it)) {
                numbuf[i] = NAN;
                if (int(pocketcount(it)) > *charw) *charw = int(pocketcount(it));
                continue;
            }
            numbuf[i] = it ? pock_realat(it, 0, 0) : 0;
        } else {
            numbuf[i] = pock_realat(p, i, 0);
        }
    }
    return n;
}

// The layout of a numeric field: the decimals shown and the width the
// values need (fixed types their own decimals).
void numlayout(W* p, int type, int* decs, int* width) {
    int charw;
    UW n = numbers(p, &charw);
    int pp = smpp;
    int d = type >= 50 ? type % 10 : 0;
    if (type < 50)
        for (UW i = 0; i < n; i++)
            if (!std::isnan(numbuf[i]) && !smneedsexp(numbuf[i], pp)) d = std::max(d, freedecimals(numbuf[i], pp));
    int w = 1;
    for (UW i = 0; i < n; i++)
        if (!std::isnan(numbuf[i]) && !smneedsexp(numbuf[i], pp)) w = std::max(w, smdigits(numbuf[i], d, type));
    w += d ? d + 1 : 0;
    *decs = d;
    *width = std::max(w, charw);
}

// ---- checking one field ---------------------------------------------------------

void checkmatrix(int32_t parent, bool onscreen, int64_t* maxrow, int64_t* maxcol);

// The pocket at where made private (copied when shared).
void privat(int32_t where) {
    W* s = levelslot(where);
    if (!isref(*s) || (pcount(P(*s)) < 2 && !(kindword(P(*s)) & KW_MAPPED))) return;
    ProtectedLocal h;
    protpush(&h, si_ref(*s));
    pocketcopy(&h.pocket);
    s = levelslot(where);
    si_drop(s);
    *s = h.pocket;
    h.pocket = 0;
    protdrop(&h);
}

// Type check of contents by the class of the type.
void typecheck(W* c, int type, int behav) {
    int cls = typeclass(type);
    if (type > 99 || cls == 2) fielderr(ERR_FTYPE);
    if (cls == 9) {
        int len;
        if (type >= 90 && !smdatemask(type, &len)) fielderr(ERR_FTYPE);
        UW n = pocketcount(c);
        for (UW i = 0; i < n; i++) {
            W* it = pkind(c) == PK_NESTED ? smitem(c, i) : nullptr;
            if (pkind(c) == PK_NESTED && (!it || !isnumarr(it) || prank(it) != 0)) fielderr(ERR_FMISMATCH);
            W* src = it ? it : c;
            UW k = it ? 0 : i;
            if (!isnumarr(src) || ptype(src) == ET_FLOAT || ptype(src) == ET_CMPX || ptype(src) == ET_DECF_BID)
                fielderr(ERR_FMISMATCH);
            if (pock_realat(src, k, 0) < 0) fielderr(ERR_FMISMATCH);
        }
        return;
    }
    if (cls == 0) return;
    if (cls == 1 || cls == 3 || cls == 4) {
        if (!ischararr(c)) fielderr(ERR_FMISMATCH);
        return;
    }
    // Numbers: characters only as items of a nested vector.
    if (ischararr(c)) fielderr(ERR_FMISMATCH);
    if (behav & SB_CALC) return;
    if (pkind(c) == PK_SIMPLE) return;
    if (prank(c) > 1) fielderr(ERR_FMISMATCH);
    for (UW i = 0; i < pocketcount(c); i++) {
        W* it = smitem(c, i);
        if (!it || !isarray(it) || pkind(it) != PK_SIMPLE) fielderr(ERR_FMISMATCH);
        if (!(ischararr(it) && prank(it) <= 1) && !(isnumarr(it) && prank(it) == 0)) fielderr(ERR_FMISMATCH);
    }
}

// Upper- or lower-case the characters of field f's contents.
void casemapped(int32_t f, bool upper) {
    ProtectedLocal h;
    protpush(&h, si_ref(*smcontentslot(f)));
    W* q = getarray(ET_WCHAR32, prank(P(h.pocket)), pocketcount(P(h.pocket)));
    W* p = P(h.pocket);
    std::memcpy(pshape(q), pshape(p), prank(p) * sizeof(UW));
    char32_t* d = static_cast<char32_t*>(pdata(q));
    for (UW i = 0; i < pocketcount(p); i++) {
        char32_t ch = smcharat(p, i);
        d[i] = upper ? caseupper(ch) : caselower(ch);
    }
    protdrop(&h);
    squeeze_array(q);
    W* slot = smcontentslot(f);
    si_drop(slot);
    *slot = A(q);
}

// Check and convert the contents of field f (fields of its row are filled
// in so far as the columns give them).
void checkcontents(int32_t f, int64_t* depth, int64_t* width) {
    W* c = P(*smcontentslot(f));
    if (prank(c) > 2) fielderr(ERR_FCRANK);
    int64_t rows, cols;
    extent(c, &rows, &cols);
    int type = smfields[f].type, behav = smfields[f].behav;
    bool subform = (pkind(c) == PK_NESTED && type < 5) || (isnumarr(c) && prank(c) == 2 && pshape(c)[1] >= 3);
    if (subform) {
        if (pkind(c) != PK_NESTED) smnested(f, 2);
        int32_t first = smcount;
        smfields[f].sub = first;
        smfields[f].etype = ET_NESTED;
        int64_t mr = 0, mc = 0;
        checkmatrix(f, false, &mr, &mc);
        smfields[f].nsub = smcount - first;
        if (*depth == 0) *depth = mr;
        if (*width == 0) *width = mc;
        return;
    }
    if (pocketcount(c) == 0) fielderr(ERR_NONCE);
    typecheck(c, type, behav);
    smfields[f].etype = int32_t(ptype(c));
    if (ischararr(c) && type < 5) {
        if (type == 3 || type == 4) casemapped(f, type == 3);
        if (*depth == 0) *depth = rows;
        if (*width == 0) *width = cols;
        return;
    }
    if (cols > 1 && prank(c) == 2) fielderr(ERR_FCCOLS);
    if (type < 90) {
        if (pkind(c) == PK_NESTED && (behav & SB_CALC)) fielderr(ERR_FMISMATCH);
        if (type == 0) smfields[f].type = type = 5;
        typecheck(c, type, behav);
        if (pkind(c) == PK_NESTED) smfields[f].etype = 9;
        if (ptype(c) == ET_FLOAT) privat(f);
        int decs, w;
        numlayout(P(*smcontentslot(f)), type, &decs, &w);
        smfields[f].decs = decs;
        if (*depth == 0) *depth = int64_t(pocketcount(P(*smcontentslot(f))));
        if (*width == 0) *width = w;
        return;
    }
    // Dates: as wide as the widest text the mask gives.
    int w = 0, len = 0;
    const char32_t* mask = smdatemask(type, &len);
    // Names count with the longest in the table.
    int month = 0, day = 0;
    for (int k = 0; k < 12; k++) month = std::max(month, fmtlength(-256 - k));
    for (int k = 0; k < 7; k++) day = std::max(day, fmtlength(-128 - k));
    const int widths[] = {1, 4, 2, month, 3, 2, 2, day, 3, 2, 2};
    for (int i = 0, kind; i < len;) {
        i += smmasktoken(mask, len, i, &kind);
        w += widths[kind];
    }
    c = P(*smcontentslot(f));
    char32_t buf[64];
    for (UW i = 0; i < pocketcount(c); i++) {
        int n = smformatdate(int64_t(pock_realat(pkind(c) == PK_NESTED ? smitem(c, i) : c, pkind(c) == PK_NESTED ? 0 : i, 0)),
                             type, buf, 64);
        if (n > w) w = n;
    }
    if (*depth == 0) *depth = int64_t(pocketcount(c));
    if (*width == 0) *width = w;
}

// Check the matrix of the level inside parent and append its fields.
void checkmatrix(int32_t parent, bool onscreen, int64_t* maxrow, int64_t* maxcol) {
    W* m = P(*levelslot(parent));
    if (!isarray(m) || prank(m) != 2) fielderr(ERR_RANK);
    UW ncol = pshape(m)[1], nrow = pshape(m)[0];
    if (ncol < 3 || ncol > 13) fielderr(ERR_LENGTH);
    if (nrow > 65534) fielderr(ERR_LIMIT);
    if (ischararr(m)) fielderr(ERR_DOMAIN);
    if (pkind(m) != PK_NESTED) smnested(parent, 2);
    privat(parent);
    int32_t base = smcount;
    growbuffer(smfields, smcap, UW(smcount) + nrow, 64);
    smcount += int32_t(nrow);
    bool sorted = true;
    for (UW r = nrow; r-- > 0;) {
        SmField& fresh = smfields[base + int32_t(r)];
        fresh = SmField{};
        fresh.parent = parent;
        fresh.row = int32_t(r + 1);
        fresh.sub = -1;
        W* items = static_cast<W*>(pdata(P(*levelslot(parent)))) + r * ncol;
        int64_t top = 0, left = 0, depth = 0, width = 0, type = 0, behav = 0, hr = 0, hc = 0, attr = 0;
        for (UW k = ncol; k-- > 0;) {
            W v = items[k];
            switch (k + 1) {
            case 13: case 12: case 9: scalarcol(v); break;
            case 11: hc = scalarcol(v) - 1; break;
            case 10: hr = scalarcol(v) - 1; break;
            case 8: {
                W* a = isref(v) ? P(v) : nullptr;
                W* c = isref(items[0]) ? P(items[0]) : nullptr;
                if (a && isarray(a) && prank(a) != 0 && c && isarray(c)) {
                    if (prank(a) != prank(c)) fielderr(ERR_FARANK);
                    for (uint32_t j = 0; j < prank(a); j++)
                        if (pshape(a)[j] != pshape(c)[j]) fielderr(ERR_FALENGTH);
                }
                if (a && isarray(a) && pocketcount(a) == 0) break;
                attr = wholeof(v);
                break;
            }
            case 7: behav = scalarcol(v); break;
            case 6: type = scalarcol(v); break;
            case 5: width = scalarcol(v); break;
            case 4: depth = scalarcol(v); break;
            case 3: left = scalarcol(v) - 1; break;
            case 2: top = scalarcol(v) - 1; break;
            default: break;
            }
        }
        if (depth < 0 || width < 0) fielderr(ERR_DOMAIN);
        if (behav < 0 || behav > SB_ALL) fielderr(ERR_FTYPE);
        int32_t f = base + int32_t(r);
        smfields[f].type = int32_t(type < 0 || type > 99 ? 100 : type);
        smfields[f].behav = int32_t(behav);
        if (type < 0 || type > 99) fielderr(ERR_FTYPE);
        checkcontents(f, &depth, &width);
        SmField& fr = smfields[f];
        int64_t bottom = top + depth - 1, right = left + width - 1;
        if (top < 0 || left < 0 || bottom < 0 || right < 0) fielderr(ERR_LIMIT);
        if (onscreen && (top > smrows - 1 || left > smcols - 1 || (fr.type >= 5 && fr.type < 90 && right > smcols - 1)))
            fielderr(ERR_FPOS);
        fr.top = int32_t(top), fr.left = int32_t(left), fr.bottom = int32_t(bottom), fr.right = int32_t(right);
        fr.orow = int32_t(top - hr), fr.ocol = int32_t(left - hc);
        fr.attr = int32_t(attr);
        if (bottom + 1 > *maxrow) *maxrow = bottom + 1;
        if (right + 1 > *maxcol) *maxcol = right + 1;
        if (r + 1 < nrow) {
            const SmField& nx = smfields[f + 1];
            if (fr.top > nx.top || (fr.top == nx.top && fr.left > nx.left)) sorted = false;
        }
    }
    if (parent < 0) smtopsorted = sorted, smtopcount = int32_t(nrow);
    else smfields[parent].sorted = sorted;
}

// ---- the screen --------------------------------------------------------------------------

// The screen state kept beside ⎕SM in the workspace: the image as an int64
// matrix, so that a localisation can keep the outer one.
W* stateslot() {
    W v = stateentry(SE_GLOBALVARS);
    return isref(v) ? &P(v)[GV_SMPAIR] : nullptr;
}

void imagesize() {
    smrows = termsizes.smrows;
    smcols = termsizes.smcols;
    growbuffer(smimage, imgcap, UW(smrows) * UW(smcols));
}

void blankimage() {
    for (int32_t i = 0; i < smrows * smcols; i++) smimage[i] = U' ';
}

}  // namespace

// The image into the workspace's screen state.
void smsave() {
    W* q = getmatrix(ET_INT64, UW(smrows), UW(smcols));
    kindword(q) |= KW_KEEPTYPE;
    std::memcpy(pdata(q), smimage, size_t(smrows) * size_t(smcols) * 8);
    W* s = stateslot();
    if (!s) {
        ProtectedLocal h;
        protpush(&h, A(q));
        protdrop(&h);
        return;
    }
    si_drop(s);
    *s = A(q);
}

namespace {

// The screen state of the workspace into the image; false when there is none.
bool loadstate() {
    W* s = stateslot();
    if (!s || !isref(*s) || !isarray(P(*s)) || ptype(P(*s)) != ET_INT64 || prank(P(*s)) != 2) return false;
    W* q = P(*s);
    imagesize();
    blankimage();
    UW r = pshape(q)[0], c = pshape(q)[1];
    const uint64_t* src = static_cast<const uint64_t*>(pdata(q));
    for (UW i = 0; i < r && i < UW(smrows); i++)
        for (UW j = 0; j < c && j < UW(smcols); j++) smimage[i * UW(smcols) + j] = src[i * c + j];
    return true;
}

// ⎕SM localised: the pair (outer ⎕SM, outer screen) goes in the slot; the
// outer value stays the local one until it is assigned.
W smpush() {
    if (!quadvarslot_write(SV_QSM)) return 0;
    W* pair = getarray(ET_NESTED, 1, 2);
    W* items = static_cast<W*>(pdata(pair));
    W* slot = quadvarslot_write(SV_QSM);
    W* s = stateslot();
    items[0] = *slot;
    items[1] = s && isref(*s) ? si_ref(*s) : si_ref(rootarea[RW_ZERO]);
    *slot = A(pair);
    return si_ref(items[0]);
}

// The localisation ends: the outer ⎕SM and its screen come back.
void smpop(W* saved) {
    W* slot = quadvarslot_write(SV_QSM);
    W pair = *saved;
    *saved = 0;
    if (!slot || !isref(pair) || pkind(P(pair)) != PK_NESTED || pocketcount(P(pair)) != 2) {
        if (slot) {
            si_drop(slot);
            *slot = pair;
        } else if (isref(pair)) {
            _relpref(&pair);
        }
        return;
    }
    W* items = static_cast<W*>(pdata(P(pair)));
    si_drop(slot);
    *slot = items[0];
    items[0] = 0;
    W* s = stateslot();
    if (s) {
        si_drop(s);
        W st = items[1];
        items[1] = 0;
        bool screen = isref(st) && isarray(P(st)) && ptype(P(st)) == ET_INT64;
        if (screen) *s = st;
        else if (isref(st)) _relpref(&st);
    }
    _relpref(&pair);
    smcount = 0;
    if (loadstate()) smshow();
}

}  // namespace

// ---- the field table's services ---------------------------------------------------------------------------

void smnested(int32_t where, int rank) {
    W* v = P(*levelslot(where));
    if (prank(v) > 2 || (rank == 2 && prank(v) == 0)) return;
    if (pkind(v) == PK_NESTED && (prank(v) == UW(rank) ? pcount(v) == 1 : rank == 2 && prank(v) == 2)) return;
    UW n = pocketcount(v);
    W* m = rank == 1 ? getarray(ET_NESTED, 1, n)
                     : getmatrix(ET_NESTED, prank(v) == 1 ? 1 : pshape(v)[0], prank(v) == 1 ? n : pshape(v)[1]);
    W* items = static_cast<W*>(pdata(m));
    for (UW i = 0; i < n; i++) items[i] = 0;
    ProtectedLocal h;
    protpush(&h, A(m));
    for (UW i = 0; i < n; i++) {
        v = P(*levelslot(where));
        W e;
        if (pkind(v) == PK_NESTED) {
            e = si_ref(static_cast<W*>(pdata(v))[i]);
        } else {
            W* s = mkfloat(pock_realat(v, i, 0));
            squeeze_array(s);
            e = A(s);
        }
        static_cast<W*>(pdata(P(h.pocket)))[i] = e;
    }
    W* s = levelslot(where);
    si_drop(s);
    *s = h.pocket;
    h.pocket = 0;
    protdrop(&h);
}

char32_t smcharat(W* a, UW i) {
    switch (typeinfo[ptype(a)].bytes) {
    case 1: return static_cast<const uint8_t*>(pdata(a))[i];
    case 2: return static_cast<const char16_t*>(pdata(a))[i];
    default: return static_cast<const char32_t*>(pdata(a))[i];
    }
}

void smchars(W* a, char32_t* out, UW n) {
    for (UW i = 0; i < n; i++) out[i] = smcharat(a, i);
}

W* smcontentslot(int32_t f) { return levelslot(f); }

W* smcontents(int32_t f) { return P(*smcontentslot(f)); }

int64_t smcolumn(int32_t f, int col) {
    W* m = P(*levelslot(smfields[f].parent));
    UW n = mcols(m);
    if (n < UW(col)) return 0;
    UW i = UW(smfields[f].row - 1) * n + UW(col - 1);
    if (pkind(m) != PK_NESTED) return pock_intat(m, i, 0);
    W v = static_cast<W*>(pdata(m))[i];
    if (!isref(v) || !isnumarr(P(v)) || pocketcount(P(v)) == 0) return 0;
    return pock_intat(P(v), 0, 0);
}

void smsetcolumn(int32_t f, int col, int64_t v) {
    int32_t level = smfields[f].parent;
    if (mcols(P(*levelslot(level))) < UW(col)) return;
    ProtectedLocal h;
    protpush(&h, A(mkint64(v)));
    smnested(level, 2);
    W* m = P(*levelslot(level));
    W* slot = static_cast<W*>(pdata(m)) + UW(smfields[f].row - 1) * mcols(m) + UW(col - 1);
    si_drop(slot);
    *slot = h.pocket;
    h.pocket = 0;
    protdrop(&h);
}

const char32_t* smdatemask(int type, int* len) {
    if (type < 90 || type > 99) return nullptr;
    *len = fmtlength(fk_format(type - 90));
    return *len ? fmttext(fk_format(type - 90)) : nullptr;
}

void smpunct(int type, char32_t* point, char32_t* sep) {
    int c = typeclass(type);
    *point = c == 7 || c == 8 ? U',' : U'.';
    *sep = c == 6 ? U',' : c == 8 ? U'.' : 0;
}

double smround(double v, int decs) {
    double s = std::pow(10.0, decs);
    double a = std::fabs(v) * s;
    double f = std::floor(a);
    if (a - f >= 0.5) f += 1;
    f /= s;
    return v < 0 ? -f : f;
}

bool smneedsexp(double v, int pp) {
    double a = std::fabs(v);
    double lim = pp <= 15 ? std::pow(10.0, pp) - 0.5 : pp == 16 ? 1e16 : 1e17;
    return a >= lim || (a != 0 && a < 0.000001);
}

bool smnumtext(double v, int type, int decs, int width, int pp, char32_t* out) {
    auto stars = [&] {
        for (int i = 0; i < width; i++) out[i] = U'*';
        return false;
    };
    if (smneedsexp(v, pp)) return stars();
    double r = smround(v, decs);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", decs, std::fabs(r));
    const char* dot = std::strchr(digits, '.');
    int ni = dot ? int(dot - digits) : int(std::strlen(digits));
    if (type >= 50 && ni + decs > pp) return stars();
    char32_t point, sep;
    smpunct(type, &point, &sep);
    char32_t t[512];
    int n = 0;
    if (r < 0) t[n++] = U'-';
    for (int i = 0; i < ni; i++) {
        t[n++] = char32_t(digits[i]);
        int left = ni - 1 - i;
        if (sep && left && left % 3 == 0) t[n++] = sep;
    }
    if (decs) {
        t[n++] = point;
        for (int i = 0; i < decs; i++) t[n++] = char32_t(dot[1 + i]);
    }
    if (n > width) return stars();
    for (int i = 0; i < width - n; i++) out[i] = U' ';
    std::memcpy(out + width - n, t, size_t(n) * sizeof(char32_t));
    return true;
}

int smmasktoken(const char32_t* mask, int len, int i, int* kind) {
    static const char32_t* const toks[] = {U"YYYY", U"YY", U"MON*", U"MON", U"MM", U"M*", U"DAY*", U"DAY", U"DD", U"D*"};
    for (int t = 0; t < 10; t++) {
        int k = int(std::char_traits<char32_t>::length(toks[t]));
        if (i + k <= len && std::char_traits<char32_t>::compare(mask + i, toks[t], size_t(k)) == 0) {
            *kind = t + 1;
            return k;
        }
    }
    *kind = MT_CHAR;
    return 1;
}

int smformatdate(int64_t n, int type, char32_t* out, int cap) {
    if (n > 2958464) return -1;
    int len;
    const char32_t* m = smdatemask(type, &len);
    if (!m) return 0;
    char32_t mask[17];
    std::memcpy(mask, m, size_t(len) * sizeof(char32_t));
    int o = 0;
    auto put = [&](const char32_t* s, int k) {
        for (int i = 0; i < k && o < cap; i++) out[o++] = s[i];
    };
    if (n <= 0) {
        int e = fmtlength(fk_empty(type - 90));
        if (e) put(fmttext(fk_empty(type - 90)), e);
        else put(mask, len);
        return o;
    }
    int32_t y, mo, d;
    daytodate(n + DAYBASE, &y, &mo, &d);
    auto num = [&](int v, int width) {
        char b[16];
        int k = std::snprintf(b, sizeof b, "%0*d", width, v);
        for (int i = 0; i < k && o < cap; i++) out[o++] = char32_t(b[i]);
    };
    auto name = [&](int key, int most) {
        int k = fmtlength(key);
        const char32_t* t = k ? fmttext(key) : nullptr;
        if (t) put(t, most && k > most ? most : k);
    };
    for (int i = 0, kind; i < len;) {
        int k = smmasktoken(mask, len, i, &kind);
        switch (kind) {
        case MT_YYYY: num(y, 4); break;
        case MT_YY: num(y % 100, 2); break;
        case MT_MONTHNAME: name(-256 - mo, 0); break;
        case MT_MON: name(-256 - mo, 3); break;
        case MT_MM: num(mo + 1, 2); break;
        case MT_MONTH: num(mo + 1, 1); break;
        case MT_DAYNAME: name(-128 - int(n % 7), 0); break;
        case MT_DAY: name(-128 - int(n % 7), 3); break;
        case MT_DD: num(d, 2); break;
        case MT_D: num(d, 1); break;
        default: put(mask + i, 1); break;
        }
        i += k;
    }
    return o;
}

// ---- drawing ---------------------------------------------------------------------------------------------------

namespace {

struct Clip {
    int32_t top, left, bottom, right;
};

uint64_t cell(char32_t c, int32_t attr) {
    if (c < 32) c = U' ';
    return uint64_t(c) | (uint64_t(uint32_t(attr) & 0xFFFFFF) << 32);
}

void putcell(const Clip& k, int32_t r, int32_t c, char32_t ch, int32_t attr) {
    if (r < k.top || r > k.bottom || c < k.left || c > k.right) return;
    smimage[size_t(r) * size_t(smcols) + size_t(c)] = cell(ch, attr);
}

// The attribute of element i (an array of column 8) or the field's.
int32_t attrat(int32_t f, UW i) {
    W* m = P(*levelslot(smfields[f].parent));
    if (mcols(m) < 8) return 0;
    W a = static_cast<W*>(pdata(m))[(smfields[f].row - 1) * mcols(m) + 7];
    if (!isref(a) || !isarray(P(a)) || pocketcount(P(a)) <= 1) return smfields[f].attr;
    return pock_intat(P(a), i, 0);
}

void drawlevel(int32_t first, int32_t n, int32_t orow, int32_t ocol, const Clip& k);

// Numbers rounded to their decimals go back into the contents.
void storerounded(int32_t f, int decs, int width) {
    W* c = smcontents(f);
    if (pkind(c) != PK_SIMPLE || ptype(c) != ET_FLOAT) return;
    privat(f);
    c = smcontents(f);
    double* d = static_cast<double*>(pdata(c));
    char32_t buf[512];
    // A value that does not fit keeps its digits: the field shows asterisks.
    for (UW i = 0; i < pocketcount(c); i++)
        if (width < 512 && smnumtext(d[i], smfields[f].type, decs, width, smpp, buf)) d[i] = smround(d[i], decs);
    kindword(c) &= ~KW_NARROWEST;
    squeeze_array(c);
}

void drawfield(int32_t f, int32_t orow, int32_t ocol, const Clip& outer) {
    SmField& fr = smfields[f];
    Clip k{std::max(outer.top, orow + fr.top), std::max(outer.left, ocol + fr.left),
           std::min({outer.bottom, orow + fr.bottom, smrows - 1}), std::min({outer.right, ocol + fr.right, smcols - 1})};
    if (k.top > k.bottom || k.left > k.right) return;
    for (int32_t r = k.top; r <= k.bottom; r++)
        for (int32_t c = k.left; c <= k.right; c++) putcell(k, r, c, U' ', fr.attr);
    int32_t r0 = orow + fr.orow, c0 = ocol + fr.ocol;
    if (fr.sub >= 0) {
        drawlevel(fr.sub, fr.nsub, r0, c0, k);
        return;
    }
    W* c = smcontents(f);
    int type = fr.type;
    if (type < 5 && ischararr(c)) {
        int64_t rows, cols;
        extent(c, &rows, &cols);
        for (int64_t i = 0; i < rows; i++)
            for (int64_t j = 0; j < cols; j++) {
                UW e = UW(i * cols + j);
                putcell(k, r0 + int32_t(i), c0 + int32_t(j), smcharat(c, e), attrat(f, e));
            }
        return;
    }
    int width = fr.right - fr.left + 1;
    char32_t buf[1024];
    if (width > 1024) width = 1024;
    if (type >= 90) {
        UW n = pocketcount(c);
        for (UW i = 0; i < n; i++) {
            W* src = pkind(c) == PK_NESTED ? smitem(c, i) : c;
            int len;
            if (src && ischararr(src)) {
                len = int(std::min<UW>(pocketcount(src), 1024));
                smchars(src, buf, UW(len));
            } else {
                len = smformatdate(int64_t(pock_realat(src, pkind(c) == PK_NESTED ? 0 : i, 0)), type, buf, 1024);
                if (len < 0) fielderr(ERR_FMISMATCH);
            }
            if (len > width) {
                len = width;
                for (int j = 0; j < len; j++) buf[j] = U'*';
            }
            for (int j = 0; j < len; j++) putcell(k, r0 + int32_t(i), ocol + fr.left + j, buf[j], attrat(f, i));
        }
        return;
    }
    // Numbers, one per row, right-aligned; all as asterisks when one needs
    // exponential form.
    // Free decimals follow the values as they are now.
    int decs, need, charw;
    numlayout(c, type, &decs, &need);
    UW n = numbers(c, &charw);
    if ((fr.behav & SB_CALC) && width < decs + 1) fielderr(ERR_FSIZE);
    bool expform = false;
    for (UW i = 0; i < n; i++) expform = expform || (!std::isnan(numbuf[i]) && smneedsexp(numbuf[i], smpp));
    if (type < 50)
        while (decs > 0) {
            bool all = true;
            for (UW i = 0; i < n && all; i++)
                if (!std::isnan(numbuf[i])) all = smdigits(numbuf[i], decs, type) + decs + 1 <= width;
            if (all) break;
            decs--;
        }
    fr.decs = decs;
    for (UW i = 0; i < n; i++) {
        W* it = pkind(c) == PK_NESTED ? smitem(c, i) : nullptr;
        if (it && ischararr(it)) {
            UW len = std::min<UW>(pocketcount(it), UW(width));
            smchars(it, buf, len);
            for (UW j = len; j < UW(width); j++) buf[j] = U' ';
        } else if (expform) {
            for (int j = 0; j < width; j++) buf[j] = U'*';
        } else {
            smnumtext(numbuf[i], type, decs, width, smpp, buf);
        }
        for (int j = 0; j < width; j++) putcell(k, r0 + int32_t(i), ocol + fr.left + j, buf[j], attrat(f, i));
    }
    if (!expform) storerounded(f, decs, width);
}

void drawlevel(int32_t first, int32_t n, int32_t orow, int32_t ocol, const Clip& k) {
    bool sorted = first == 0 ? smtopsorted : smfields[smfields[first].parent].sorted;
    for (int32_t i = 0; i < n; i++) {
        const SmField& fr = smfields[first + i];
        if (sorted && orow + fr.top > k.bottom) break;
        drawfield(first + i, orow, ocol, k);
    }
}

}  // namespace

void smredraw() { drawlevel(0, smtopcount, 0, 0, Clip{0, 0, smrows - 1, smcols - 1}); }

void smdrawone(int32_t f, int64_t current, int32_t row) {
    // The origins and windows of the enclosing sub-forms.
    int32_t path[64], depth = 0;
    for (int32_t p = f; p >= 0 && depth < 64; p = smfields[p].parent) path[depth++] = p;
    int32_t orow[64], ocol[64];
    Clip clip[64];
    orow[depth - 1] = 0, ocol[depth - 1] = 0;
    clip[depth - 1] = Clip{0, 0, smrows - 1, smcols - 1};
    for (int32_t d = depth - 1; d > 0; d--) {
        const SmField& s = smfields[path[d]];
        const Clip& k = clip[d];
        clip[d - 1] = Clip{std::max(k.top, orow[d] + s.top), std::max(k.left, ocol[d] + s.left),
                           std::min(k.bottom, orow[d] + s.bottom), std::min(k.right, ocol[d] + s.right)};
        orow[d - 1] = orow[d] + s.orow, ocol[d - 1] = ocol[d] + s.ocol;
    }
    drawfield(f, orow[0], ocol[0], clip[0]);
    const SmField& fr = smfields[f];
    Clip r{std::max(clip[0].top, orow[0] + fr.top), std::max(clip[0].left, ocol[0] + fr.left),
           std::min({clip[0].bottom, orow[0] + fr.bottom, smrows - 1}),
           std::min({clip[0].right, ocol[0] + fr.right, smcols - 1})};
    if (row >= 0) r.top = std::max(r.top, row), r.bottom = std::min(r.bottom, row);
    if (r.top > r.bottom || r.left > r.right) return;
    if (current != SM_NOMARK) {
        // The active attribute: bits 0-7, 16-23 and 8-15 of column 9 as bytes 0, 1 and 2.
        uint64_t a = uint64_t((current & 0xFF) | ((current >> 8) & 0xFF00) | ((current << 8) & 0xFF0000)) << 32;
        for (int32_t i = r.top; i <= r.bottom; i++)
            for (int32_t j = r.left; j <= r.right; j++) {
                uint64_t& c = smimage[size_t(i) * size_t(smcols) + size_t(j)];
                c = (c & 0xFFFFFFFF) | a;
            }
    }
    // Later fields of every enclosing level that cover it are drawn again over it.
    for (int32_t d = 0; d < depth; d++) {
        int32_t p = path[d], parent = smfields[p].parent;
        int32_t end = parent < 0 ? smtopcount : smfields[parent].sub + smfields[parent].nsub;
        for (int32_t q = p + 1; q < end; q++) {
            const SmField& s = smfields[q];
            if (orow[d] + s.top > r.bottom || orow[d] + s.bottom < r.top || ocol[d] + s.left > r.right ||
                ocol[d] + s.right < r.left)
                continue;
            const Clip& k = clip[d];
            drawfield(q, orow[d], ocol[d],
                      Clip{std::max(k.top, r.top), std::max(k.left, r.left), std::min(k.bottom, r.bottom),
                           std::min(k.right, r.right)});
        }
    }
}

// ---- the terminal ----------------------------------------------------------------------------------------------

size_t smupdatebytes(const uint64_t* now, uint64_t* shown, int rows, int cols, uint8_t* out, size_t cap,
                     const SmTermCaps& caps, int* cursor) {
    size_t o = 0;
    auto emit = [&](const void* p, size_t n) {
        const uint8_t* s = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n && o < cap; i++) out[o++] = s[i];
    };
    auto emitpair = [&](const char* fmt, int a, int b) {
        char t[32];
        emit(t, size_t(std::snprintf(t, sizeof t, fmt, a, b)));
    };
    int currow = -1, curcol = -1;
    auto move = [&](int r, int c) {
        if (currow != r || curcol != c) emitpair("\033[%d;%dH", r + 1, c + 1);
        currow = r, curcol = c;
    };
    // An attribute byte shows when the output's table has bytes for it; each
    // answer is asked for once.
    int8_t known[2][256];
    std::memset(known, -1, sizeof known);
    auto shows = [&](int which, uint8_t b) {
        if (!b || !caps.attrbytes) return false;
        if (known[which][b] < 0) {
            uint8_t t[256];
            known[which][b] = int8_t(caps.attrbytes(-((which ? 1280 : 768) + b), t, sizeof t) > 0);
        }
        return known[which][b] == 1;
    };
    // The attributes a cell is written with: its bytes that show, 0 for none.
    auto look = [&](uint64_t v) -> uint32_t {
        uint8_t b1 = uint8_t(v >> 32), b2 = uint8_t(v >> 48);
        return (shows(0, b1) ? b1 : 0u) | (shows(1, b2) ? uint32_t(b2) << 8 : 0u);
    };
    uint32_t curlook = 0;   // what the terminal writes with
    auto setlook = [&](uint32_t l) {
        if (l == curlook) return;
        uint8_t t[256];
        emit(t, size_t(caps.attrbytes(TK_RESET, t, sizeof t)));
        if (l & 0xFF) emit(t, size_t(caps.attrbytes(-(768 + int(l & 0xFF)), t, sizeof t)));
        if (l >> 8) emit(t, size_t(caps.attrbytes(-(1280 + int(l >> 8)), t, sizeof t)));
        curlook = l;
    };
    auto putch = [&](uint64_t v) {
        setlook(look(v));
        char32_t c = char32_t(v & 0xFFFFFFFF);
        if (c < 32) c = U' ';
        char b[4];
        size_t n;
        if (c < 0x80) b[0] = char(c), n = 1;
        else if (c < 0x800) b[0] = char(0xC0 | (c >> 6)), b[1] = char(0x80 | (c & 63)), n = 2;
        else if (c < 0x10000)
            b[0] = char(0xE0 | (c >> 12)), b[1] = char(0x80 | ((c >> 6) & 63)), b[2] = char(0x80 | (c & 63)), n = 3;
        else
            b[0] = char(0xF0 | (c >> 18)), b[1] = char(0x80 | ((c >> 12) & 63)), b[2] = char(0x80 | ((c >> 6) & 63)),
            b[3] = char(0x80 | (c & 63)), n = 4;
        emit(b, n);
        curcol++;
    };
    auto blank = [&](uint64_t v) { return (v & 0xFFFFFFFF) == 32 && !look(v); };
    auto same = [&](uint64_t a, uint64_t b) { return a == b || (blank(a) && blank(b)); };
    auto nrow = [&](int r) { return now + size_t(r) * size_t(cols); };
    auto srow = [&](int r) { return shown + size_t(r) * size_t(cols); };
    auto rowsame = [&](const uint64_t* a, const uint64_t* b) {
        for (int c = 0; c < cols; c++)
            if (!same(a[c], b[c])) return false;
        return true;
    };

    // Rows that moved one line up or down as a block: the terminal moves them
    // inside a scroll region, and what it then shows is compared as below.
    int first = 0;
    while (first < rows && rowsame(nrow(first), srow(first))) first++;
    // A block is worth moving when two of its rows would otherwise be written.
    auto worth = [&](int from, int n) {
        int k = 0;
        for (int r = from; r < from + n; r++) k += !rowsame(nrow(r), srow(r));
        return k >= 2;
    };
    int up = 0, down = 0;
    if (caps.region && first < rows) {
        while (first + up + 1 < rows && rowsame(nrow(first + up), srow(first + up + 1))) up++;
        while (up && rowsame(nrow(first + up - 1), srow(first + up - 1))) up--;
        if (!worth(first, up)) up = 0;
        if (caps.insertline && !up) {
            while (first + down + 1 < rows && rowsame(nrow(first + down + 1), srow(first + down))) down++;
            while (down && rowsame(nrow(first + down), srow(first + down))) down--;
            if (!worth(first + 1, down)) down = 0;
        }
    }
    if (up || down) {
        setlook(0);   // the line brought in is blank in the plain look
        int last = first + (up ? up : down);
        emitpair("\033[%d;%dr", first + 1, last + 1);
        currow = -1;
        if (up) {
            move(last, cols - 1);
            emit("\n", 1);
            std::memmove(srow(first), srow(first + 1), size_t(last - first) * size_t(cols) * 8);
            for (int c = 0; c < cols; c++) srow(last)[c] = U' ';
        } else {
            move(first, 0);
            emit("\033[L", 3);
            std::memmove(srow(first + 1), srow(first), size_t(last - first) * size_t(cols) * 8);
            for (int c = 0; c < cols; c++) srow(first)[c] = U' ';
        }
        emit("\033[r", 3);
        currow = -1;   // the region set homes the cursor: moves are sent again
    }

    for (int r = first; r < rows; r++) {
        const uint64_t* nr = nrow(r);
        uint64_t* sr = srow(r);
        int c = 0;
        while (c < cols && same(nr[c], sr[c])) c++;
        while (c < cols) {
            // A run of differing cells, kept open across short equal stretches
            // (each change of attributes in them counting as 16 cells).
            int b = c, d;
            for (;;) {
                d = c;
                while (d < cols && !same(nr[d], sr[d])) d++;
                int e = d, changes = 0;
                while (e < cols && same(nr[e], sr[e])) {
                    if ((nr[e] >> 32) != (nr[e - 1] >> 32)) changes++;
                    e++;
                }
                if (e >= cols || 16 * changes + (e - d) > d - c) {
                    c = e;
                    break;
                }
                c = e;
            }
            // Blanks to the end of the line are cleared rather than written.
            int tail = cols;
            while (tail > b && blank(nr[tail - 1])) tail--;
            if (caps.cleareol && tail < d && d - tail > 3) {
                move(r, b);
                for (int i = b; i < tail; i++) putch(nr[i]);
                setlook(0);
                emit("\033[K", 3);
                break;
            }
            move(r, b);
            for (int i = b; i < d; i++) putch(nr[i]);
        }
        std::memcpy(sr, nr, size_t(cols) * 8);
    }
    setlook(0);
    if (cursor) {
        cursor[0] = !o ? -1 : currow < 0 ? 0 : currow;
        cursor[1] = !o ? -1 : currow < 0 ? 0 : curcol;
    }
    return o;
}

// ---- following the terminal between shows -------------------------------------------------

TermTrack smtrack;

namespace {

int lastrow(const TermTrack* t) { return t->rows ? t->rows - 1 : SM_TRACKROWS - 1; }

void touch(TermTrack* t, int from, int to) {
    for (int r = std::max(from, 0); r <= to && r < SM_TRACKROWS; r++) t->touched[r] = 1;
}

// A line feed, which returns the carriage too: on the region's last row the
// region scrolls.  Only a scroll of the whole screen keeps what the other
// rows show; the rows of a smaller region are all written again.
void linefeed(TermTrack* t) {
    if (!t->rows) {
        t->on = false;
        return;
    }
    t->col = 0;
    t->wrapnext = false;
    if (t->row != t->bottom) {
        if (t->row < t->rows - 1) t->row++;
        return;
    }
    if (t->top || t->bottom != t->rows - 1) return touch(t, t->top, t->bottom);
    t->scrolled++;
    std::memmove(t->touched, t->touched + 1, SM_TRACKROWS - 1);
    touch(t, t->rows - 1, t->rows - 1);
}

// Characters that take other than one cell: combining marks, the wide
// scripts and symbols.
bool onecell(uint32_t c) {
    if ((c >= 0x300 && c < 0x370) || (c >= 0x1AB0 && c < 0x1B00) || (c >= 0x1DC0 && c < 0x1E00) ||
        (c >= 0x200B && c < 0x2010) || (c >= 0x20D0 && c < 0x2100) || (c >= 0xFE00 && c < 0xFE10) ||
        (c >= 0xFE20 && c < 0xFE30))
        return false;
    return !(c >= 0x1100 && ((c < 0x1160) || (c >= 0x2E80 && c < 0xA4D0 && c != 0x303F) ||
                             (c >= 0xAC00 && c < 0xD7A4) || (c >= 0xF900 && c < 0xFB00) ||
                             (c >= 0xFE30 && c < 0xFE50) || (c >= 0xFF00 && c < 0xFF61) ||
                             (c >= 0xFFE0 && c < 0xFFE7) || (c >= 0x1F000 && c < 0x1FB00) || c >= 0x20000));
}

void character(TermTrack* t, uint32_t c) {
    if (!t->rows || !onecell(c)) {
        t->on = false;
        return;
    }
    if (t->wrapnext) linefeed(t);
    touch(t, t->row, t->row);
    if (t->col < t->cols - 1) t->col++;
    else t->wrapnext = true;
}

int clampto(int v, int hi) { return v < 0 ? 0 : hi >= 0 && v > hi ? hi : v; }

// The private modes that move or clear nothing: cursor keys, blinking and
// showing the cursor, mouse reports, bracketed paste.
bool harmlessmode(int m) { return m == 1 || m == 12 || m == 25 || (m >= 1000 && m <= 1006) || m == 1015 || m == 2004; }

void control(TermTrack* t, uint8_t f) {
    int a = t->par[0], n = std::max(a, 1);
    int hirow = t->rows ? t->rows - 1 : -1, hicol = t->cols ? t->cols - 1 : -1;
    if (t->priv) {
        if ((f != 'h' && f != 'l') || !harmlessmode(a)) t->on = false;
        return;
    }
    switch (f) {
    case 'H': case 'f':
        t->row = clampto(n - 1, hirow);
        t->col = clampto(std::max(t->par[1], 1) - 1, hicol);
        t->wrapnext = false;
        return;
    case 'A': t->row = clampto(t->row - n, hirow); t->wrapnext = false; return;
    case 'B': t->row = clampto(t->row + n, hirow); t->wrapnext = false; return;
    case 'C': t->col = clampto(t->col + n, hicol); t->wrapnext = false; return;
    case 'D': t->col = clampto(t->col - n, hicol); t->wrapnext = false; return;
    case 'G': t->col = clampto(n - 1, hicol); t->wrapnext = false; return;
    case 'd': t->row = clampto(n - 1, hirow); t->wrapnext = false; return;
    case 'J': return touch(t, a == 1 ? 0 : a == 0 ? t->row : 0, a == 1 ? t->row : lastrow(t));
    case 'K': case '@': case 'P': case 'X': return touch(t, t->row, t->row);
    case 'L': case 'M': return touch(t, t->row, t->bottom);
    case 'S': case 'T': return touch(t, t->top, t->bottom);
    case 'm': return;
    case 'r':
        t->top = clampto(n - 1, hirow);
        t->bottom = t->par[1] ? clampto(t->par[1] - 1, hirow) : lastrow(t);
        if (t->top >= t->bottom) t->top = 0, t->bottom = lastrow(t);
        t->row = t->col = 0;
        t->wrapnext = false;
        return;
    default: t->on = false;
    }
}

}  // namespace

void termtrack_start(TermTrack* t, int rows, int cols, int row, int col) {
    *t = TermTrack{};
    if (rows > SM_TRACKROWS) return;
    t->on = true;
    t->rows = rows;
    t->cols = cols;
    t->bottom = lastrow(t);
    t->row = clampto(row, rows - 1);
    t->col = clampto(col, cols - 1);
    // Written up to the last column: the next character goes to a new line.
    t->wrapnext = cols && col >= cols;
}

void termtrack_feed(TermTrack* t, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n && t->on; i++) {
        uint8_t b = p[i];
        if (t->state == 1) {
            t->state = 0;
            if (b == '[') {
                t->state = 2;
                t->par[0] = t->par[1] = 0;
                t->npar = 0;
                t->priv = false;
            } else if (b == 'M') {
                // Reverse index: on the region's top row the region scrolls down.
                if (t->row == t->top) touch(t, t->top, t->bottom);
                else if (t->row > 0) t->row--;
            } else if (b == 'E') {
                linefeed(t);
            } else if (b != '=' && b != '>') {
                t->on = false;
            }
        } else if (t->state == 2) {
            if (b >= '0' && b <= '9') {
                if (t->npar < 2) t->par[t->npar] = std::min(t->par[t->npar] * 10 + (b - '0'), 100000);
            } else if (b == ';') {
                t->npar++;
            } else if (b >= 0x3C && b <= 0x3F) {
                t->priv = true;
            } else if (b >= 0x40 && b <= 0x7E) {
                t->state = 0;
                control(t, b);
            } else if (b < 0x20 || b > 0x2F) {
                t->on = false;
            }
        } else if (b >= 0x80 && b < 0xC0) {
            if (!t->utfmore) {
                t->on = false;
            } else {
                t->cp = t->cp << 6 | (b & 0x3F);
                if (!--t->utfmore) character(t, t->cp);
            }
        } else if (t->utfmore) {
            t->on = false;
        } else if (b >= 0xC0) {
            t->utfmore = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
            t->cp = b & (b < 0xE0 ? 0x1F : b < 0xF0 ? 0x0F : 0x07);
        } else if (b >= 0x20 && b < 0x7F) {
            character(t, b);
        } else if (b == '\n') {
            linefeed(t);
        } else if (b == '\r') {
            t->col = 0;
            t->wrapnext = false;
        } else if (b == '\b' && !t->wrapnext) {
            if (t->col > 0) t->col--;
        } else if (b == '\t' && !t->wrapnext) {
            if (t->cols) t->col = std::min((t->col / 8 + 1) * 8, t->cols - 1);
        } else if (b == 0x1B) {
            t->state = 1;
        } else if (b != 7 && b != 0) {
            t->on = false;
        }
    }
}

bool termtrack_apply(const TermTrack* t, uint64_t* shown, int rows, int cols) {
    if (!t->on || t->state || t->utfmore || t->scrolled >= rows || rows > SM_TRACKROWS) return false;
    size_t w = size_t(cols);
    int s = t->scrolled;
    std::memmove(shown, shown + size_t(s) * w, size_t(rows - s) * w * 8);
    for (int r = 0; r < rows; r++)
        if (t->touched[r] || r >= rows - s) std::fill(shown + size_t(r) * w, shown + size_t(r + 1) * w, SM_UNKNOWN);
    return true;
}

namespace {

int smshowfd() { return transfd() < 0 ? outstream : transfd(); }

// The bytes of an attribute key in the table of the screen's output.
int tableattr(int key, uint8_t* out, size_t cap) {
    StreamRecord* r = transrecord(smshowfd());
    const TranslateTable* t = r && r->table ? r->table : transbuiltin()->table;
    const TableEntry* e = t ? transentry(t, key) : nullptr;
    if (!e || !e->length) return 0;
    size_t n = std::min(size_t(e->length), cap);
    std::memcpy(out, t->bytes + e->offset, n);
    return int(n);
}

}  // namespace

void smshow(bool all) {
    size_t n = size_t(smrows) * size_t(smcols);
    if (smwindowed()) {
        // the window paints from the image itself
        growbuffer(smshown, showncap, n);
        std::memcpy(smshown, smimage, n * 8);
        shownvalid = true;
        smwinsvc.show();
        return;
    }
    int fd = smshowfd();
    bool term = termfd >= 0 && istermconsole(fd);
    // The terminal's size: a form it cannot hold scrolls it as it is drawn,
    // and the text written after that is not followed.
    int rows = 0, cols = 0;
    if (term && pposix_winsize(fd, &rows, &cols) && (rows < smrows || cols < smcols)) term = false, all = true;
    // What the terminal shows after what was written since the last show
    // (the session's lines over the form, the screen scrolled under it);
    // when that could not be followed, the screen is drawn whole.
    if (!shownvalid || showncap < n) all = true;
    if (term && !all &&
        !(smtrack.on && rows == smtrack.rows && cols == smtrack.cols && termtrack_apply(&smtrack, smshown, smrows, smcols)))
        all = true;
    if (all) {
        growbuffer(smshown, showncap, n);
        for (size_t i = 0; i < n; i++) smshown[i] = U' ';
        shownvalid = true;
    }
    if (!term) {
        termtrack_lost();
        std::memcpy(smshown, smimage, n * 8);
        return;
    }
    static uint8_t* out;
    static UW outcap;
    growbuffer(out, outcap, n * 96 + 256);
    // The whole screen: cleared first, so that what it shows is all blank.
    constexpr char clear[] = "\033[H\033[2J";
    size_t k = all ? sizeof clear - 1 : 0;
    std::memcpy(out, clear, k);
    // The terminal is driven by ECMA-48 sequences, which have insert line
    // wherever they have a scroll region.
    SmTermCaps caps{termcanregion, termcanregion, termslots[TS_CE].value != nullptr, tableattr};
    int cursor[2];
    k += smupdatebytes(smimage, smshown, smrows, smcols, out + k, outcap - k, caps, cursor);
    if (all) cursor[0] = std::max(cursor[0], 0), cursor[1] = std::max(cursor[1], 0);
    // Written with the track off: it starts again from where they leave
    // the cursor (nothing written: where it was).
    if (cursor[0] < 0) cursor[0] = smtrack.row, cursor[1] = smtrack.col + (smtrack.wrapnext ? 1 : 0);
    termtrack_lost();
    if (k) {
        transwrite(out, k);
        transflush();
    }
    termtrack_start(&smtrack, rows, cols, cursor[0], cursor[1]);
}

W* smassign() {
    termsetup();
    smrows = termsizes.smrows;
    smcols = termsizes.smcols;
    smpp = sysvarint(SV_QPP, 10);
    ProtectedLocal root;
    protpush(&root, si_ref(reg(REG_RIGHT).pocket));
    if (!isref(root.pocket) || !isarray(P(root.pocket))) fielderr(ERR_DOMAIN);
    W* v = P(root.pocket);
    if (prank(v) == 1 && ischararr(v)) fielderr(ERR_DOMAIN);
    smroot = &root;
    if (prank(v) == 1 || (prank(v) == 2 && pkind(v) == PK_SIMPLE && !ischararr(v))) smnested(-1, 2);
    smcount = 0;
    int64_t mr = 0, mc = 0;
    checkmatrix(-1, true, &mr, &mc);
    if (smtopcount) {
        imagesize();
        blankimage();
        smredraw();
        smsave();
        smshow();
    } else if (W* s = stateslot()) {
        si_drop(s);
        imagesize();
        blankimage();
        smshow();
        smcount = 0;
        if (smwinsvc.close) smwinsvc.close();
    }
    smroot = nullptr;
    W r = root.pocket;
    root.pocket = 0;
    protdrop(&root);
    return P(r);
}

namespace {

// ⎕SM checked again into the field table, its converted matrix stored back,
// and its fields drawn into a blank image.
void smrebuild() {
    W* slot = quadvarslot_write(SV_QSM);
    if (!slot || !isref(*slot)) return;
    smrows = termsizes.smrows;
    smcols = termsizes.smcols;
    smpp = sysvarint(SV_QPP, 10);
    ProtectedLocal root;
    protpush(&root, si_ref(*slot));
    smroot = &root;
    smcount = 0;
    int64_t mr = 0, mc = 0;
    checkmatrix(-1, true, &mr, &mc);
    smroot = nullptr;
    slot = quadvarslot_write(SV_QSM);
    si_drop(slot);
    *slot = root.pocket;
    root.pocket = 0;
    protdrop(&root);
    imagesize();
    blankimage();
    smredraw();
}

}  // namespace

void smprivate() {
    smrebuild();
    smshow();
}

void smloadhook() {
    W* slot = quadvarslot_write(SV_QSM);
    W* m = slot && isref(*slot) ? P(*slot) : nullptr;
    if (!m || !isarray(m) || prank(m) != 2 || pshape(m)[0] == 0) return;
    termsetup();
    // A form that no longer fits the screen stays in ⎕SM, undrawn: the
    // load itself has succeeded.
    if (!guarded([] {
            smrebuild();
            smsave();
        })) {
        smroot = nullptr;
        smcount = smtopcount = 0;
        return;
    }
    // What the terminal shows belongs to the workspace before.
    smshow(true);
}

namespace {

// Localisations of ⎕SM whose screens a load rebuilds, at the most.
constexpr int SMSAVEDMAX = 256;

bool isscreen(W v) { return isref(v) && isarray(P(v)) && ptype(P(v)) == ET_INT64 && prank(P(v)) == 2; }

// The saved (⎕SM, screen) pair of the k-th localisation of ⎕SM from the
// head of the state indicator (0 the newest), or null; *count, when asked,
// the number of such localisations.
W* smpairat(int k, int* count = nullptr) {
    int n = 0;
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (pclass(f) != FC_LOCALS) continue;
        for (W i = 0; i < f[LF_COUNT]; i++) {
            W* e = lentry(f, i);
            if (!isref(e[LE_NODE]) || symclass(P(e[LE_NODE])) != NC_SYS || symsysnum(P(e[LE_NODE])) != QV_SM)
                continue;
            W pair = e[LE_SAVED];
            if (!isref(pair) || pkind(P(pair)) != PK_NESTED || pocketcount(P(pair)) != 2) continue;
            if (n++ == k && !count) return P(pair);
        }
    }
    if (count) *count = n;
    return nullptr;
}

// The screens kept by localisations of ⎕SM, outermost first, drawn again
// from their own ⎕SM at this screen's size; one whose form no longer fits
// keeps its image, fitted when it comes back.
void smloadscreens() {
    int n = 0;
    smpairat(0, &n);
    // A load never fails here: past the cap the kept images stay as they are.
    if (!n || n > SMSAVEDMAX) return;
    W* slot = nullptr;
    if (!guarded([&slot] { slot = quadvarslot_write(SV_QSM); }) || !slot || !stateslot()) return;
    ProtectedLocal now[2];   // the current ⎕SM and screen, put back at the end
    protpushn(now, 2);
    now[0].pocket = *slot;
    now[1].pocket = *stateslot();
    *slot = *stateslot() = 0;
    // Run out of room part way, the images drawn so far are kept.
    guarded([n] {
        for (int k = n - 1; k >= 0; k--) {
            W* slot = quadvarslot_write(SV_QSM);   // may allocate: the pair is found after it
            W* items = static_cast<W*>(pdata(smpairat(k)));
            if (!isscreen(items[1])) continue;
            *slot = si_ref(items[0]);
            bool ok = guarded([] {
                smrebuild();
                smsave();
            });
            smroot = nullptr;
            slot = quadvarslot_write(SV_QSM);
            W* s = stateslot();
            items = static_cast<W*>(pdata(smpairat(k)));
            if (ok) {
                std::swap(items[0], *slot);
                std::swap(items[1], *s);
            }
            si_drop(slot);
            si_drop(s);
        }
    });
    // ⎕SM's record was made the workspace's own before the loop: no room is asked.
    slot = quadvarslot_write(SV_QSM);
    si_drop(slot);
    std::swap(*slot, now[0].pocket);
    si_drop(stateslot());
    std::swap(*stateslot(), now[1].pocket);
    protdrop(&now[0]);
    protdrop(&now[1]);
    // The field table and image are the current screen's again.
    smcount = smtopcount = 0;
    if (!loadstate()) {
        imagesize();
        blankimage();
    }
}

}  // namespace

void smloadfit() {
    // A screen saved at another size is fitted to this one, kept top-left,
    // and those kept by localisations of ⎕SM are drawn again.
    if (W* s = stateslot(); s && isref(*s)) {
        termsetup();
        if (loadstate()) smsave();
    }
    smloadscreens();
    smloadhook();
}

void quadsm_init() {
    event_addhandler([](int code) {
        if (code == EV_FRESHWS) smloadfit();
        return 0;
    });
    lochooks.sesspush = smpush;
    sihooks.smrestore = smpop;
    smassign_hook = smassign;
}
