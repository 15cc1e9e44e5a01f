// ⍕ with a numeric left argument: each column of the right argument gets a
// width and a number of decimals, and is written by the field formatters of
// ⎕FMT under a phrase state built here.  A width of 0 asks for one just wide
// enough for the column; negative decimals ask for scaled form.
#include <cstring>

#include "exec/deferred.h"
#include "format/fmt.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

// One (width, decimals) pair and what the columns that use it hold.
struct FmtPair {
    int32_t w, d;
    bool neg;   // an automatic width over columns that hold negative numbers
};

FmtPair* pairs;
UW paircap;
int16_t* nums;
UW numcap;

Decimal128 dint(int32_t v) { return bid128_from_int32(v); }
Decimal128 dmul(Decimal128 a, Decimal128 b) { return bid128_mul(a, b, BID_ROUNDING_TO_NEAREST, decstatus()); }
Decimal128 dadd(Decimal128 a, Decimal128 b) { return bid128_add(a, b, BID_ROUNDING_TO_NEAREST, decstatus()); }
bool dless(Decimal128 a, Decimal128 b) { return bid128_quiet_less(a, b, decstatus()); }
Decimal128 dpow10(int32_t e) { return bid128_scalbn(dint(1), e, BID_ROUNDING_TO_NEAREST, decstatus()); }
Decimal128 dtext(const char* s) { return bid128_from_string(const_cast<char*>(s), BID_ROUNDING_TO_NEAREST, decstatus()); }

// Order of two values of one kind.
int valcmp(const FmtValue& a, const FmtValue& b) {
    switch (a.kind) {
    case 0: return a.i < b.i ? -1 : a.i > b.i;
    case 1: return a.d < b.d ? -1 : a.d > b.d;
    default: return dless(a.dec, b.dec) ? -1 : dless(b.dec, a.dec);
    }
}

int valsign(const FmtValue& a) {
    switch (a.kind) {
    case 0: return a.i < 0 ? -1 : a.i > 0;
    case 1: return a.d < 0 ? -1 : a.d > 0;
    default: return bid128_isZero(a.dec) ? 0 : bid128_isSigned(a.dec) ? -1 : 1;
    }
}

// The width just large enough for the columns j (j mod k = index) of the
// values (rows of cols values each) under d decimals; *neg when negatives exist.
int32_t autowidth(const FmtValue* v, UW rows, UW cols, UW k, UW index, int32_t d, bool* neg) {
    const FmtValue *big = nullptr, *small = nullptr, *most = nullptr, *least = nullptr;
    for (UW r = 0; r < rows; r++)
        for (UW j = index; j < cols; j += k) {
            const FmtValue& x = v[r * cols + j];
            int s = valsign(x);
            if (s > 0) {
                if (!big || valcmp(x, *big) > 0) big = &x;
                if (!small || valcmp(x, *small) < 0) small = &x;
            } else if (s < 0) {
                if (!most || valcmp(x, *most) < 0) most = &x;
                if (!least || valcmp(x, *least) > 0) least = &x;
            }
        }
    Decimal128 S = big ? fmt_asdec(big) : dint(0), R = dint(1);
    if (small && dless(fmt_asdec(small), R)) R = fmt_asdec(small);
    Decimal128 P = most ? fmt_asdec(most) : dint(-1), Q = least ? fmt_asdec(least) : dint(-1);
    *neg = most != nullptr;
    bool tiny = dless(R, dint(1)) || dless(dint(-1), Q);
    Decimal128 u = dint(0);
    if (*neg) u = bid128_abs(P);
    if (*neg && d >= 0) u = dmul(dadd(u, dmul(dtext("0.5"), dpow10(-d))), dint(10));
    Decimal128 m = dmul(dless(u, S) ? S : u, dtext("1.00000000000001"));
    if (d >= 0) {
        Decimal128 x = dadd(m, dmul(dtext("0.5"), dpow10(-d)));
        int32_t extra = 0;
        if (!bid128_isFinite(x)) {
            x = dtext("9.999999999999999999999999999999999E6144");
            extra = 1;
        }
        int32_t e = bid128_ilogb(x, decstatus());
        return 2 + (d != 0) + d + (e > 0 ? e : 0) + extra;
    }
    Decimal128 r = R;
    if (*neg && dless(bid128_abs(Q), r)) r = bid128_abs(Q);
    r = dmul(r, dtext("0.99999999999999"));
    int32_t hi = 1 + !dless(m, dtext("1E10")) + !dless(m, dtext("1E100")) + !dless(m, dtext("1E1000"));
    int32_t lo = 1 + tiny + dless(r, dtext("1E-9")) + dless(r, dtext("1E-99")) + dless(r, dtext("1E-999"));
    return (hi > lo ? hi : lo) - d + 3 + *neg;
}

// The phrase state for one pair.
void pairphrase(const FmtPair& p, bool automatic, int32_t prec) {
    fmt_clear();
    fmtph.w = p.w;
    fmtph.prec = prec;
    fmtph.decos = 1u << FD_M;
    if (automatic) {
        fmtph.decos |= 1u << FD_P;
        fmtph.deco[FD_P] = FmtText{1, -2};   // " "
        fmtph.deco[FD_M] = FmtText{2, -2};   // " ¯"
    } else {
        fmtph.deco[FD_M] = FmtText{1, -1};   // "¯"
    }
    if (p.d > 0) {
        fmtph.code = U'F';
        fmtph.d = p.d;
    } else if (p.d == 0) {
        fmtph.code = U'I';
    } else {
        fmtph.code = U'E';
        fmtph.d = -p.d;
    }
    fmt_layout();
}

}  // namespace

void fmt_pairtext(const FmtValue* v, int32_t w, int32_t d, int32_t prec, char32_t* out) {
    pairphrase(FmtPair{w, d, false}, false, prec);
    fmt_field(out, v);
    fmt_clear();
}

void fmtwidth() {
    W* a = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    if (!isarray(a) || !isarray(r)) APLERR(ERR_DOMAIN);
    uint32_t ta = ptype(a), tr = ptype(r);
    if (!(typeinfo[ta].flags & TF_NUMERIC) && pocketcount(a)) APLERR(ERR_DOMAIN);
    if (tr == ET_NESTED || (typeinfo[tr].flags & TF_CHAR)) {
        if (pocketcount(r) || tr == ET_NESTED) APLERR(ERR_DOMAIN);
    }
    UW na = pocketcount(a), nr = pocketcount(r);
    uint32_t rank = prank(r);
    // The models: every possible value formatted once, the rows chosen by the data.
    if (rank >= 1 && prank(a) <= 1) {
        if (tr == ET_BOOL && nr > 2 && na >= 1 && na <= 2)
            run_apldefn(0, curio() ? "{,⍤2⊢(t⊣⎕dr t←⍺⍕⍪0 1)[⍵;]⊣⎕io←0}" : "{,⍤2⊢(t⊣⎕dr t←⍺⍕⍪0 1)[⍵;]}");
        if (tr == ET_INT8 && nr > 300 && prank(a) == 1 && na == 2 && ta == ET_INT8 &&
            static_cast<int8_t*>(pdata(a))[0] != 0)
            run_apldefn(0, curio() ? "{,⍤2⊢(t⊣⎕DR t←⍺⍕⍪¯128+⍳256)[128+⍵;]⊣⎕io←0}"
                                   : "{,⍤2⊢(t⊣⎕DR t←⍺⍕⍪¯128+⍳256)[128+⍵;]}");
    }
    if (prank(a) > 1) APLERR(ERR_RANK);
    UW cols = rank ? pshape(r)[rank - 1] : 1;
    UW rows = cols ? nr / cols : 0;
    if (!cols && rank) {
        rows = 1;
        for (uint32_t k = 0; k + 1 < rank; k++) rows = mulchk(rows, pshape(r)[k]);
    }
    if (na == 0 && cols) APLERR(ERR_LENGTH);
    if (na > 2 && (na % 2 || cols % (na / 2))) APLERR(ERR_LENGTH);
    growbuffer(nums, numcap, na ? na : 1);
    if (na) {
        AccCursor c;
        acc_openas(&c, &reg(REG_LEFT).pocket, ET_INT16);
        for (UW i = 0; i < na; i++) {
            acc_step(&c);
            nums[i] = c.value.i16;
        }
        reg(REG_LEFT).cursor = reg(REG_LEFT).data = 0;
    }
    // The pair table.
    UW k;
    int32_t w0 = 0, d0 = 0;
    if (na == 0) {
        k = 1;
    } else if (na == 1) {
        d0 = nums[0];
        k = cols ? cols : 1;
    } else if (na == 2) {
        w0 = nums[0];
        d0 = nums[1];
        k = w0 || !cols ? 1 : cols;
    } else {
        k = na / 2;
    }
    growbuffer(pairs, paircap, k);
    for (UW i = 0; i < k; i++) {
        bool own = na > 2;
        pairs[i] = FmtPair{own ? nums[2 * i] : w0, own ? nums[2 * i + 1] : d0, false};
        if (pairs[i].w < 0) APLERR(ERR_DOMAIN);
    }
    // The values, read once in their own kind.
    fmt_readitem(&reg(REG_RIGHT).pocket);
    FmtValue* v = fmt_values();
    UW total = 0;
    for (UW i = 0; i < k; i++) {
        // a computed width is kept negated
        if (pairs[i].w == 0) pairs[i].w = -autowidth(v, rows, cols, k, i, pairs[i].d, &pairs[i].neg);
        total += UW(pairs[i].w < 0 ? -pairs[i].w : pairs[i].w);
    }
    UW reps = cols / k;
    UW width = mulchk(reps, total);
    UW shape[15];
    uint32_t zrank = rank ? rank : 1;
    for (uint32_t j = 0; j + 1 < zrank; j++) shape[j] = pshape(r)[j];
    shape[zrank - 1] = width;
    UW count = shapecount(zrank, shape);
    W* z = getarray(ET_WCHAR32, zrank, count);
    for (uint32_t j = 0; j < zrank; j++) pshape(z)[j] = shape[j];
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
    int32_t prec = fmt_precision(tr);
    UW at = 0;
    for (UW i = 0; i < k; i++) {
        bool autow = pairs[i].w < 0;
        FmtPair p = pairs[i];
        p.w = autow ? -p.w : p.w;
        pairphrase(p, autow, prec);
        for (UW j = i; j < cols; j += k) {
            UW off = (j / k) * total + at;
            char32_t* d = static_cast<char32_t*>(pdata(P(reg(REG_RESULT).pocket)));
            for (UW row = 0; row < rows; row++) fmt_field(d + row * width + off, &v[row * cols + j]);
        }
        at += UW(p.w);
    }
    fmt_clear();
    squeeze_array(P(reg(REG_RESULT).pocket));
}
