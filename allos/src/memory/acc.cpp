// Typed element access: cursors, the five tables of element routines, and the
// value rules behind them.
#include "memory/acc.h"

#include <cstring>

#include "memory/memory.h"
#include "memory/movs.h"
#include "memory/pockutil.h"
#include "numeric/fpround.h"
#include "state/services.h"
#include "state/util.h"

using namespace movs;

AccHooks acchooks;
AccCursor acc_left, acc_right, acc_result;

// ---- errors ---------------------------------------------------------------------

void accerror(uint32_t en, AccCursor* c) {
    if (c && c->msg && (!acchooks.executing || acchooks.executing())) aplerror(en, c->msg, 0, "acc", 111);
    aplerror(en, 0, 0, "acc", 132);
}

static void rw_domain(AccCursor* c) { accerror(ERR_DOMAIN, c); }
static void rw_nonce(AccCursor*) { aplerror(ERR_NONCE, 0, 0, "acc", 143); }

// ---- float64 rules ------------------------------------------------------------------

int32_t dtoi32(double x, AccCursor* c) {
    // x is accepted when an integer lies between x * down and x * up: r, the
    // truncation of x * up, unless x * down lies beyond it.  (Comparing the two
    // truncations instead would turn 1.00000000000001 away, whose x * down
    // rounds to exactly 1.)
    constexpr double lo32 = -2147483648.5, hi32 = 2147483647.5;
    double a = x * UP;
    if (!(a >= lo32 && a <= hi32)) domain(c);
    int32_t r = trunc32(a);
    if (r == 0 && x >= -EPS && x <= EPS) return 0;
    double b = x * DOWN;
    if (!(b >= lo32 && b <= hi32)) domain(c);
    if (x >= 0 ? b <= r : b >= r) return r;
    domain(c);
}

// Nearest integer r of x when x lies within the tolerance of it; false otherwise
// (a NaN included).
static bool nearwhole(double x, double* r) {
    *r = roundnear(x);
    double d = x - *r, ax = x < 0 ? -x : x;
    if (d < 0) d = -d;
    return d <= EPS || d <= EPS * ax;
}

int64_t dtoi64(double x, AccCursor* c) {
    double r;
    if (!nearwhole(x, &r) || !(r >= -TWO63 && r < TWO63)) domain(c);
    return static_cast<int64_t>(r);
}

int dtou64(double x, uint64_t* out) {
    double r;
    if (!nearwhole(x, &r)) return ERR_DOMAIN;
    if (!(r >= 0 && r < 2 * TWO63)) return ERR_INDEX;
    *out = r >= TWO63 ? static_cast<uint64_t>(r - TWO63) | (uint64_t{1} << 63) : static_cast<uint64_t>(r);
    return 0;
}

int64_t dtoi64m(double x, AccCursor* c) {
    if (!(x >= -TWO63 && x < TWO63)) domain(c);
    uint64_t u;
    if (dtou64(x < 0 ? -x : x, &u)) domain(c);
    return static_cast<int64_t>(x < 0 ? uint64_t{0} - u : u);
}

// ---- decimal rules ------------------------------------------------------------------

static Dec decstr(const char* s) {
    return bid128_from_string(const_cast<char*>(s), DECROUND, decstatus());
}
static const Dec DMAX = decstr("1.7976931348623157E308");
static const Dec DMIN = decstr("-1.7976931348623157E308");
static const Dec DLO64 = decstr("-9223372036854775808.5");
static const Dec DHI64 = decstr("9223372036854775807.5");
static const Dec DHIU64 = decstr("18446744073709551615.5");
static const Dec DEPS = decstr("1E-14");
static const Dec DLO32 = decstr("-2147483648.5");
static const Dec DHI32 = decstr("2147483647.5");
static const Dec DZERO = bid128_from_int32(0);

static bool decgt(Dec a, Dec b) { return bid128_quiet_greater(a, b, decstatus()); }
static bool declt(Dec a, Dec b) { return bid128_quiet_less(a, b, decstatus()); }

bool movs::decindbl(Dec d) { return !decgt(d, DMAX) && !declt(d, DMIN); }

static Dec decround(Dec d) { return bid128_round_integral_exact(d, DECROUND, decstatus()); }

bool movs::decisint32(Dec d) { return decequal(d, decround(d)) && decgt(d, DLO32) && declt(d, DHI32); }

// d is close enough to its integral rounding r: a zero r takes only |d| below
// the tolerance; otherwise d must be tolerantly equal to r.
static bool decaccept(Dec d, Dec r) {
    if (bid128_isZero(r)) return declt(bid128_abs(d), DEPS);
    return dec_teq(d, r, DEPS);
}

int64_t dectoi64(Dec d, AccCursor* c) {
    Dec r = decround(d);
    if (decgt(r, DHI64) || declt(r, DLO64) || !decaccept(d, r)) domain(c);
    return bid128_to_int64_int(r, decstatus());
}

uint64_t dectou64(Dec d, uint32_t en, AccCursor* c) {
    Dec r = decround(d);
    if (declt(r, DZERO) || decgt(r, DHIU64) || !decaccept(d, r)) accerror(en, c);
    return bid128_to_uint64_int(r, decstatus());
}

// ---- scalars made from elements ---------------------------------------------------------

// A fresh scalar of type T (decimals as decf_bid) holding x, count 1.
template <int T>
static W* newscalar(VT<T> x) {
    W* p = getarray(rowof(T), 0, 1);
    W* d = static_cast<W*>(pdata(p));
    if constexpr (T == ET_BOOL) {
        d[0] = x ? 0x80 : 0;
    } else {
        d[0] = 0;
        std::memcpy(d, &x, sizeof x);
    }
    return p;
}

// The shared scalar 0 or 1.
static W sharedbit(unsigned v) { return rootarea[v ? RW_ONE : RW_ZERO]; }

// A new reference to the pocket v.
static W counted(W v) {
    pcount(P(v))++;
    return v;
}

// A whole float64 within the 32-bit range.
static bool isint32(double x) {
    int32_t k;
    return dblint32(x, &k);
}

// The reference a constructor returned, given back: the result is borrowed.
static W borrowed(W* p) {
    pcount(p)--;
    return A(p);
}

// An element as a scalar for a reader: borrowed (count 0, or a shared or
// cached scalar with its count unchanged).
template <int F>
static W readscalar(VT<F> x) {
    if constexpr (F == ET_BOOL) return sharedbit(x);
    else if constexpr (F == ET_INT8 || F == ET_INT16 || F == ET_INT32) return borrowed(mkint(x));
    else if constexpr (F == ET_FLOAT) return isint32(x) ? borrowed(mkint(trunc32(x))) : borrowed(newscalar<F>(x));
    else if constexpr (F == ET_CMPX)
        return x.im == 0 && isint32(x.re) ? borrowed(mkint(trunc32(x.re))) : borrowed(newscalar<F>(x));
    else if constexpr (isdec(F)) return decisint32(x) ? borrowed(mkint(dectoi32(x))) : borrowed(newscalar<F>(x));
    else if constexpr (F == ET_INT64) {
        return borrowed(mkint64(x));
    } else {
        static_assert(ischr(F));
        return borrowed(newscalar<F>(x));
    }
}

// An element as a scalar moved into a nested array: a counted reference.
template <int F>
static W movescalar(VT<F> x) {
    if constexpr (F == ET_BOOL) {
        W s = sharedbit(x);
        pcount(P(s))++;
        return s;
    } else if constexpr (F == ET_INT8 || F == ET_INT16 || F == ET_INT32) {
        return A(mkint(x));
    } else if constexpr (F == ET_INT64) {
        return A(mkint64(x));
    } else {
        return A(newscalar<F>(x));
    }
}

// ---- readers ------------------------------------------------------------------------------

template <char K, int F, int T>
static void rd(AccCursor* c) {
    Pos p = posof(c);
    VT<F> x = fetch<F>(p);
    setpos(c, p);
    putv<T>(c->value, conv<K, F, T>(x, c));
}

template <int F>
static void rd_scalar(AccCursor* c) {
    Pos p = posof(c);
    VT<F> x = fetch<F>(p);
    setpos(c, p);
    W s = readscalar<F>(x);   // may allocate: the registered cursor moves with its pocket
    c->value.p = s;
}

// The element of a nested item that must be a simple scalar, read as want.
static void readitem(W item, int32_t want, AccCursor* c, AccValue* out) {
    W* q = P(item);
    if (!isref(item) || pkind(q) != PK_SIMPLE || prank(q) != 0) domain(c);
    AccCursor t;
    t.value = {};
    t.cur = t.start = static_cast<uint8_t*>(pdata(q));
    t.mask = 128;
    t.want = want;
    t.type = static_cast<int32_t>(ptype(q));
    t.msg = c ? c->msg : 0;
    acc_readers[t.type][want](&t);
    *out = t.value;
}

template <int T>
static void rd_item(AccCursor* c) {
    Pos p = posof(c);
    W item = fetch<ET_NESTED>(p);
    setpos(c, p);
    readitem(item, T, c, &c->value);
}

// ---- writers ------------------------------------------------------------------------------

template <char K, int R, int V>
static void wr(AccCursor* c) {
    VT<R> y = conv<K, V, R>(getv<V>(&c->value), c);
    Pos p = posof(c);
    store<R>(p, y);
    setpos(c, p);
}

template <int V>
static void wr_scalar(AccCursor* c) {
    W s = A(newscalar<V>(getv<V>(&c->value)));   // allocate before taking the position
    Pos p = posof(c);
    store<ET_NESTED>(p, s);
    setpos(c, p);
}

static void wr_ref(AccCursor* c) {
    W v = c->value.p;
    if (isref(v)) pcount(P(v))++;
    Pos p = posof(c);
    store<ET_NESTED>(p, v);
    setpos(c, p);
}

// The value is a simple scalar: its element, read as its own type, is stored
// through the writer for that type.
template <int R>
static void wr_item(AccCursor* c) {
    W* q = P(c->value.p);
    int32_t t = static_cast<int32_t>(ptype(q));
    AccCursor w;
    readitem(c->value.p, t, nullptr, &w.value);
    w.cur = c->cur;
    w.mask = c->mask;
    w.want = t;
    w.msg = 0;
    acc_writers[R][t](&w);
    c->cur = w.cur;
    c->mask = w.mask;
}

// ---- fills ----------------------------------------------------------------------------------

// The registered cursor whose value field is at v, if any: its message then
// travels with an error of the fill.
static AccCursor* valueholder(const void* v) {
    W a = reinterpret_cast<W>(v);
    for (int k = 1; k <= 11; k++)
        if (reg(k).cursor == a) return reinterpret_cast<AccCursor*>(a);
    for (ProtectedLocal* r = prothead; r; r = r->next)
        if (r->cursor == a) return reinterpret_cast<AccCursor*>(a);
    return nullptr;
}

template <char K, int V, int D>
static void fl(AccCursor* dst, const void* v, UW n) {
    if (!n) return;
    VT<V> x = getv<V>(v);
    if constexpr (K == 'r') {
        if (!decindbl(x)) domain(valueholder(v));
    }
    fillrun<D>(dst, conv<K, V, D>(x, nullptr), n);
}

static void fl_ref(AccCursor* dst, const void* v, UW n) {
    if (!n) return;
    W x = getv<ET_NESTED>(v);
    fillrun<ET_NESTED>(dst, x, n);
    if (isref(x)) pcount(P(x)) += n;
}

static void fl_domain(AccCursor*, const void*, UW n) {
    if (n) aplerror(ERR_DOMAIN, 0, 0, "acc", 1125);
}
static void fl_nonce(AccCursor*, const void*, UW n) {
    if (n) aplerror(ERR_NONCE, 0, 0, "acc", 144);
}

// ---- moves ----------------------------------------------------------------------------------

static void mv_domain(AccCursor*, AccCursor*, UW n) {
    if (n) aplerror(ERR_DOMAIN, 0, 0, "acc", 1125);
}
static void mv_nonce(AccCursor*, AccCursor*, UW n) {
    if (n) aplerror(ERR_NONCE, 0, 0, "acc", 144);
}

// Elements into a nested destination, one scalar each.  Scalars are made one
// at a time and may move both arrays, so positions live in the cursors.
template <int S>
static void mv_scalar(AccCursor* dst, AccCursor* src, UW n) {
    for (UW i = 0; i < n; i++) {
        Pos s = posof(src);
        VT<S> x = fetch<S>(s);
        setpos(src, s);
        W item = movescalar<S>(x);
        std::memcpy(dst->cur, &item, sizeof item);
        dst->cur += sizeof item;
    }
}

// Items of a nested source, each a simple scalar, into a simple destination.
template <int D>
static void mv_item(AccCursor* dst, AccCursor* src, UW n) {
    for (UW i = 0; i < n; i++) {
        W item;
        std::memcpy(&item, src->cur, sizeof item);
        src->cur += sizeof item;
        AccValue v;
        readitem(item, D, src, &v);
        Pos d = posof(dst);
        store<D>(d, getv<D>(&v));
        setpos(dst, d);
    }
}

// Booleans to bytes: whole source bytes eight elements at a time through the
// bit-deposit kernel when the processor has it; partial bytes element by element.
static void mv_bool8(AccCursor* dst, AccCursor* src, UW n) {
    Pos s = posof(src), d = posof(dst);
    while (n && s.mask != 128) {
        store<ET_INT8>(d, static_cast<int8_t>(fetch<ET_BOOL>(s)));
        n--;
    }
    if (n >= 8) {
        UW whole = n / 8;
        bytesfrombits(reinterpret_cast<uint8_t*>(d.cur), s.cur, whole * 8);
        d.cur += whole * 8;
        s.cur += whole;
        n -= whole * 8;
    }
    while (n--) store<ET_INT8>(d, static_cast<int8_t>(fetch<ET_BOOL>(s)));
    setpos(src, s);
    setpos(dst, d);
}

// ---- the tables -------------------------------------------------------------------------------
// One string per row; a letter per column gives the cell's rule:
//   =  same value          w  exact widening        n  narrowing with a check
//   p  non-negative check  x  index check           f  tolerant from float64
//   c  from cmpx           d  from a decimal        e  float64 to decimal
//   t  keep the low bits   z  non-zero to boolean   R  real part
//   r  decimal to float with the range check        v  decimal to float unchecked
//   s  as a scalar pocket  i  from a nested item    +  the pocket, counted
//   D  DOMAIN ERROR        N  NONCE ERROR
// Row 12 (decf_dpd) is row 14.

static constexpr const char* READCELLS[NTYPES] = {
    "=DDDDDsNNNDDDDDDDD",  // char8
    "D=wwwwsDDDwNwwwwww",  // boolean
    "Dn=wwwsDDDwNwwwpwx",  // int8
    "Dnn=wwsDDDwNwwwpwx",  // int16
    "Dnnn=wsDDDwNwwwpwx",  // int32
    "Dffff=sDDDwNefefff",  // float64
    "iiiiii=iiiiNiiiiii",  // nested
    "NDDDDDs=wwDDDDDDDD",  // wchar8
    "NDDDDDsn=wDDDDDDDD",  // wchar16
    "NDDDDDsnn=DDDDDDDD",  // wchar32
    "DcccccsDDD=Ncccccc",  // cmpx
    "DNNNNNNDDDNNNNNNNN",  // rats
    "DdddddsDDDdN=d=ddd",  // decf_dpd
    "NNNNNNsNNNNNN=NNNx",  // int64
    "DdddddsDDDdN=d=ddd",  // decf_bid
};

static constexpr const char* WRITECELLS[NTYPES] = {
    "=DDDDDiNNNDDDND",  // char8
    "D=ttttiDDDtNtNt",  // boolean
    "Dw=tttiDDDtNtNt",  // int8
    "Dww=ttiDDDtNtNt",  // int16
    "Dwww=tiDDDtNtNt",  // int32
    "Dwwww=iDDDRNrwr",  // float64
    "ssssss+NNNsNsNs",  // nested
    "NDtttDi=ttDDDND",  // wchar8
    "NDw=tDiw=tDDDND",  // wchar16
    "NDww=Diww=DDDND",  // wchar32
    "DwwwwwiDDD=NrNr",  // cmpx
    "DNNNNNNDDDNNNNN",  // rats
    "DwwwweiDDDeN=w=",  // decf_dpd
    "DNNNNNNDDDNNN=N",  // int64
    "DwwwweiDDDeN=w=",  // decf_bid
};

static constexpr const char* FILLCELLS[NTYPES] = {
    "=DDDDDNDDDDDDND",  // char8
    "D=wwwwNDDDwNwNw",  // boolean
    "Dt=wwwNDDDwNwNw",  // int8
    "Dtt=wwNDDDwNwNw",  // int16
    "Dttt=wNDDDwNwNw",  // int32
    "Dtttt=NDDDwNeNe",  // float64
    "DDDDDD+DDDDNDND",  // nested
    "DDDDDDN=wwDDDND",  // wchar8
    "DDDDDDNt=wDDDND",  // wchar16
    "DDDDDDNtt=DDDND",  // wchar32
    "DttttRNDDD=NeNe",  // cmpx
    "DNNNNNNDDDNNNNN",  // rats
    "DttttvNDDDrN=N=",  // decf_dpd
    "NNNNNNNNNNNNN=N",  // int64
    "DttttvNDDDrN=N=",  // decf_bid
};

static constexpr const char* MOVECELLS[NTYPES] = {
    "=DDDDDsDDDDDDDD",  // char8
    "D=wwwwsDDDwNwww",  // boolean
    "Dt=wwwsDDDwNwww",  // int8
    "Dtt=wwsDDDwNwww",  // int16
    "Dttt=wsDDDwNwww",  // int32
    "Dzttt=sDDDwNeNe",  // float64
    "iiiiii+iiiiNiNi",  // nested
    "DDDDDDs=wwDDDDD",  // wchar8
    "DDDDDDst=wDDDDD",  // wchar16
    "DDDDDDstt=DDDDD",  // wchar32
    "DztttRsDDD=NeNe",  // cmpx
    "DNNNNNNDDDNNNNN",  // rats
    "DztttvsDDDrN=N=",  // decf_dpd
    "DNNNNNsDDDNNN=N",  // int64
    "DztttvsDDDrN=N=",  // decf_bid
};

// The narrowing cells that the checked moves test exactly.
static constexpr bool exactpair(int s, int d) {
    switch (s) {
    case ET_INT8: return d == ET_BOOL;
    case ET_INT16: return d == ET_BOOL || d == ET_INT8;
    case ET_INT32: return d == ET_BOOL || d == ET_INT8 || d == ET_INT16;
    case ET_FLOAT: return d == ET_BOOL || d == ET_INT8 || d == ET_INT16 || d == ET_INT32;
    case ET_CMPX: return exactpair(ET_FLOAT, d) || d == ET_FLOAT || isdec(d);
    case ET_DECF_DPD:
    case ET_DECF_BID: return exactpair(ET_FLOAT, d) || d == ET_FLOAT;
    case ET_WCHAR16: return d == ET_WCHAR8;
    case ET_WCHAR32: return d == ET_WCHAR8 || d == ET_WCHAR16;
    default: return false;
    }
}


template <int F, int T>
constexpr AccStep readercell() {
    constexpr char k = READCELLS[F][T];
    constexpr int f = rowof(F);
    if constexpr (k == 'D') return rw_domain;
    else if constexpr (k == 'N') return rw_nonce;
    else if constexpr (k == 's') return rd_scalar<f>;
    else if constexpr (k == 'i') return rd_item<T>;
    else return rd<k, f, T>;
}

template <int R, int V>
constexpr AccStep writercell() {
    constexpr char k = WRITECELLS[R][V];
    constexpr int r = rowof(R), v = rowof(V);
    if constexpr (k == 'D') return rw_domain;
    else if constexpr (k == 'N') return rw_nonce;
    else if constexpr (k == 's') return wr_scalar<v>;
    else if constexpr (k == 'i') return wr_item<r>;
    else if constexpr (k == '+') return wr_ref;
    else return wr<k, r, v>;
}

template <int V, int D>
constexpr AccFill fillcell() {
    constexpr char k = FILLCELLS[V][D];
    constexpr int v = rowof(V), d = rowof(D);
    if constexpr (k == 'D') return fl_domain;
    else if constexpr (k == 'N') return fl_nonce;
    else if constexpr (k == '+') return fl_ref;
    else return fl<k, v, d>;
}

template <int S, int D, bool Checked>
constexpr AccMove movecell() {
    constexpr char k = MOVECELLS[S][D];
    constexpr int s = rowof(S), d = rowof(D);
    if constexpr (k == 'D') return mv_domain;
    else if constexpr (k == 'N') return mv_nonce;
    else if constexpr (k == '=' || k == '+') return moveblock<d>;
    else if constexpr (k == 's') return mv_scalar<s>;
    else if constexpr (k == 'i') return mv_item<d>;
    else if constexpr (s == ET_BOOL && d == ET_INT8) return mv_bool8;
    else if constexpr (k == 'w' && s != ET_BOOL && std::is_arithmetic_v<VT<s>> && std::is_arithmetic_v<VT<d>>)
        return movewiden<s, d>;
    else if constexpr (Checked && exactpair(s, d)) return moveconv<k, s, d, ExactCheck>;
    else if constexpr (k == 'r') return moveconv<k, s, d, RangeCheck>;
    else return moveconv<k, s, d, NoCheck>;
}

#define ACC_COLS15(M, R) \
    {M(R, 0), M(R, 1), M(R, 2), M(R, 3), M(R, 4), M(R, 5), M(R, 6), M(R, 7), M(R, 8), M(R, 9), M(R, 10), \
     M(R, 11), M(R, 12), M(R, 13), M(R, 14)}
#define ACC_COLS18(M, R) \
    {M(R, 0), M(R, 1), M(R, 2), M(R, 3), M(R, 4), M(R, 5), M(R, 6), M(R, 7), M(R, 8), M(R, 9), M(R, 10), \
     M(R, 11), M(R, 12), M(R, 13), M(R, 14), M(R, 15), M(R, 16), M(R, 17)}
#define ACC_ROWS(C, M)                                                                                  \
    {C(M, 0), C(M, 1), C(M, 2), C(M, 3), C(M, 4), C(M, 5), C(M, 6), C(M, 7), C(M, 8), C(M, 9), C(M, 10), \
     C(M, 11), C(M, 12), C(M, 13), C(M, 14)}

#define ACC_RD(r, c) readercell<r, c>()
#define ACC_WR(r, c) writercell<r, c>()
#define ACC_FL(r, c) fillcell<r, c>()
#define ACC_MV(r, c) movecell<r, c, false>()
#define ACC_MC(r, c) movecell<r, c, true>()

const AccStep acc_readers[NTYPES][NWANTS] = ACC_ROWS(ACC_COLS18, ACC_RD);
const AccStep acc_writers[NTYPES][NTYPES] = ACC_ROWS(ACC_COLS15, ACC_WR);
const AccFill acc_fills[NTYPES][NTYPES] = ACC_ROWS(ACC_COLS15, ACC_FL);
const AccMove acc_moves[NTYPES][NTYPES] = ACC_ROWS(ACC_COLS15, ACC_MV);
const AccMove acc_movechk[NTYPES][NTYPES] = ACC_ROWS(ACC_COLS15, ACC_MC);

uint32_t acc_moveerror(uint32_t s, uint32_t d) {
    char k = MOVECELLS[s][d];
    return k == 'D' ? uint32_t(ERR_DOMAIN) : k == 'N' ? uint32_t(ERR_NONCE) : 0u;
}

// ---- cursors ------------------------------------------------------------------------------------

void acc_noop(AccCursor*) {}

// A namespace or namespace reference that may be read as an argument.
static bool isspace_arg(W* p) {
    uint32_t tag = ptag(p);
    if (pkind(p) != PK_FRAME) return false;
    return tag == TAG_NSREF || (tag == TAG_NAMESPACE && !(p[13] & 1));
}

void acc_open(AccCursor* c, W* slot, int32_t msg) {
    c->value.dec[0] = 0;
    while (isref(slot[0]) && pkind(P(slot[0])) == PK_RESOURCE) {
        W was = slot[0];
        if (acchooks.vrefget) acchooks.vrefget(slot, 0, 1);
        if (slot[0] != was) continue;
        if (((kindword(P(was)) >> 4) & 0xFFF) == 0x12) aplerror(ERR_DOMAIN, 583, 0, "acc", 1153);
        aplerror(99, msg, 0, "acc", 1155);
    }
    W v = slot[0];
    if (!isref(v)) aplerror(ERR_DOMAIN, msg, 0, "acc", 1180);
    W* p = P(v);
    if (isarray(p)) {
        slot[2] = A(reinterpret_cast<W*>(c));
        c->type = static_cast<int32_t>(ptype(p));
        c->rank = static_cast<int32_t>(prank(p));
        // at the start: the collector moves both positions of a registered cursor
        c->start = c->cur = static_cast<uint8_t*>(pdata(p));
        UW n = 1;
        for (int r = 0; r < c->rank; r++) n *= (c->shape[r] = pshape(p)[r]);
        c->count = n;
        return;
    }
    if (!isspace_arg(p)) aplerror(ERR_DOMAIN, msg, 0, "acc", 1180);
    if (!acchooks.reftaker || !acchooks.reftaker()) aplerror(ERR_DOMAIN, msg, 0, "acc", 1169);
    // A one-element scalar whose only reading is the pocket itself (acc_as).
    slot[2] = A(reinterpret_cast<W*>(c));
    c->type = ET_INT32;
    c->rank = 0;
    c->count = 1;
    c->start = c->cur = reinterpret_cast<uint8_t*>(p + 3);
}

// The blank scalar of the constant pool.
static W blankscalar() { return P(P(rootarea[RW_POOL])[3 + 7])[5]; }

void acc_as(AccCursor* c, W* slot, int32_t wanted, int32_t msg) {
    c->mask = 128;
    c->want = wanted;
    c->cur = c->start;
    c->msg = msg;
    AccStep reader = acc_readers[c->type][wanted];
    if (c->count == 1) {
        c->step = acc_noop;
        if (wanted == ET_NESTED && c->type != ET_NESTED && c->rank == 0) {
            c->value.p = slot[0];   // a simple scalar is its own item
        } else {
            if (!isarray(P(slot[0]))) accerror(ERR_DOMAIN, c);   // a namespace is not a number
            reader(c);
        }
    } else if (c->count == 0) {
        c->step = acc_noop;
        c->value = {};
        switch (wanted) {
        case ET_CHAR8:
        case ET_WCHAR8: c->value.b[0] = ' '; break;
        case ET_WCHAR16: c->value.u16 = ' '; break;
        case ET_WCHAR32: c->value.u32 = ' '; break;
        case ET_NESTED:
            if (c->type == ET_NESTED) reader(c);
            else if (typeinfo[c->type].flags & TF_CHAR) c->value.p = blankscalar();
            else c->value.p = rootarea[RW_ZERO];
            break;
        default: break;
        }
    } else {
        c->step = reader;
    }
}

void acc_openas(AccCursor* c, W* slot, int32_t wanted) {
    acc_open(c, slot, 0);
    acc_as(c, slot, wanted, 0);
}

void acc_openmove(AccCursor* c, W* slot) {
    acc_open(c, slot, 0);
    c->cur = c->start;
    c->mask = 128;
    c->want = c->type;
    c->msg = 0;
    c->step = acc_noop;
}

void acc_openas_msg(AccCursor* c, W* slot, int32_t wanted, int32_t msg) {
    acc_open(c, slot, msg);
    acc_as(c, slot, wanted, msg);
}

void* acc_alloc(AccCursor* c, W* slot) {
    W* p = getarray(static_cast<uint32_t>(c->type), static_cast<uint32_t>(c->rank), c->count);
    slot[0] = A(p);
    c->step = acc_writers[c->type][c->want];
    c->msg = 0;
    for (int r = 0; r < c->rank; r++) pshape(p)[r] = c->shape[r];
    slot[2] = A(reinterpret_cast<W*>(c));
    c->value.dec[0] = 0;
    c->cur = c->start = static_cast<uint8_t*>(pdata(p));
    c->mask = 128;
    return c->start;
}

// A character scalar of the narrowest character type that holds the code.
static W* charscalar(uint32_t code) {
    if (code < 256) return newscalar<ET_WCHAR8>(static_cast<uint8_t>(code));
    if (code < 65536) return newscalar<ET_WCHAR16>(static_cast<uint16_t>(code));
    return newscalar<ET_WCHAR32>(code);
}

void acc_item(W* out, W* p, UW i) {
    if (!p) return;
    if (!isarray(p)) {
        *out = counted(A(p));
        return;
    }
    uint32_t rank = prank(p), type = ptype(p);
    if (rank == 0) {
        *out = counted(type == ET_NESTED ? *static_cast<W*>(pdata(p)) : A(p));
        return;
    }
    bool ones = true;
    for (uint32_t r = 0; r < rank; r++) {
        UW len = pshape(p)[r];
        if (len == 0) {
            if (type == ET_NESTED) *out = counted(*static_cast<W*>(pdata(p)));
            else if (typeinfo[type].flags & TF_CHAR) *out = counted(blankscalar());
            else *out = counted(rootarea[RW_ZERO]);
            return;
        }
        ones = ones && len == 1;
    }
    if (ones) i = 0;
    uint8_t* d = static_cast<uint8_t*>(pdata(p));
    switch (type) {
    case ET_BOOL: *out = counted(sharedbit((d[i / 8] >> (7 - i % 8)) & 1)); break;
    case ET_INT8: *out = A(mkint(reinterpret_cast<int8_t*>(d)[i])); break;
    case ET_INT16: *out = A(mkint(reinterpret_cast<int16_t*>(d)[i])); break;
    case ET_INT32: *out = A(mkint(reinterpret_cast<int32_t*>(d)[i])); break;
    case ET_FLOAT: {
        double x = reinterpret_cast<double*>(d)[i];
        *out = A(isint32(x) ? mkint(trunc32(x)) : newscalar<ET_FLOAT>(x));
        break;
    }
    case ET_NESTED: *out = counted(reinterpret_cast<W*>(d)[i]); break;
    case ET_CHAR8: *out = A(newscalar<ET_CHAR8>(d[i])); break;
    case ET_WCHAR8: *out = A(newscalar<ET_WCHAR8>(d[i])); break;
    case ET_WCHAR16: *out = A(charscalar(reinterpret_cast<uint16_t*>(d)[i])); break;
    case ET_WCHAR32: *out = A(charscalar(reinterpret_cast<uint32_t*>(d)[i])); break;
    case ET_CMPX: *out = A(newscalar<ET_CMPX>(getv<ET_CMPX>(d + 16 * i))); break;
    case ET_DECF_DPD:
    case ET_DECF_BID: *out = A(newscalar<ET_DECF_BID>(getv<ET_DECF_BID>(d + 16 * i))); break;
    case ET_INT64: *out = A(mkint64(reinterpret_cast<int64_t*>(d)[i])); break;
    default: aplerror(ERR_NONCE, 0, 0, "acc", 143);
    }
}
