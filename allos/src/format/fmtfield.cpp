// The field formatters of ⎕FMT and dyadic ⍕: A, I, F, E and G, with the
// digit generator, the background, the O table and the overflow fill they
// share.  Every formatter writes its whole field.
#include <cstring>

#include "format/fmt.h"
#include "numeric/digits.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

Decimal128 dec(int32_t v) { return bid128_from_int32(v); }

// Length and characters of decorator k (empty when not given).
int32_t decolen(int k) { return fmtph.decos & (1u << k) ? fmtph.deco[k].len : 0; }

void fmt_overflow(char32_t* out) {
    for (int32_t i = 0; i < fmtph.w; i++) out[i] = fmtph.sym[FS_OVER];
}

void fmt_background(char32_t* out) {
    int32_t n = decolen(FD_R);
    const char32_t* r = n ? fmttext(fmtph.deco[FD_R]) : nullptr;
    for (int32_t i = 0; i < fmtph.w; i++) out[i] = n ? r[i % n] : U' ';
}

// Write text t right-aligned ending before position end (left-aligned from
// start with left), keeping within the field.
void puttext(char32_t* out, const FmtText& t, int32_t end) {
    const char32_t* s = fmttext(t);
    for (int32_t i = 0; i < t.len; i++) {
        int32_t at = end - t.len + i;
        if (at >= 0 && at < fmtph.w) out[at] = s[i];
    }
}


// 1 when an O entry took the element's place.
int fmt_oapply(char32_t* out, const FmtValue* v) {
    if (!(fmtph.qual & FQ_O)) return 0;
    Decimal128 x = fmt_asdec(v);
    Decimal128 t = curfr() == 1287 ? curdct() : dbltodec(curct());
    bool tol = bid128_quiet_greater(t, dec(0), decstatus());
    for (int32_t e = fmtocount - 1; e >= 0; e--) {
        Decimal128 y = fmtotab[e].value;
        bool hit = bid128_quiet_equal(x, y, decstatus());
        if (!hit && tol) {
            Decimal128 ax = bid128_abs(x), ay = bid128_abs(y);
            Decimal128 big = bid128_quiet_greater(ax, ay, decstatus()) ? ax : ay;
            Decimal128 diff = bid128_abs(bid128_sub(x, y, BID_ROUNDING_TO_NEAREST, decstatus()));
            hit = bid128_quiet_less_equal(diff, bid128_mul(t, big, BID_ROUNDING_TO_NEAREST, decstatus()), decstatus());
        }
        if (!hit) continue;
        const FmtText& s = fmtotab[e].text;
        if (fmtph.w < s.len) fmt_overflow(out);
        else puttext(out, s, fmtph.qual & FQ_L ? s.len : fmtph.w);
        return 1;
    }
    return 0;
}

// The element scaled by 10^k (K); DOMAIN ERROR when it becomes infinite.
void fmt_scale(FmtValue* v) {
    if (!(fmtph.qual & FQ_K)) return;
    Decimal128 x = bid128_scalbn(fmt_asdec(v), fmtph.k, BID_ROUNDING_TO_NEAREST, decstatus());
    if (bid128_isInf(x)) APLERR(ERR_DOMAIN);
    v->kind = 2;
    v->dec = x;
}

bool iszero(const FmtValue* v) {
    switch (v->kind) {
    case 0: return v->i == 0;
    case 1: return v->d == 0;
    default: return bid128_isZero(v->dec);
    }
}

// I (point 0) and F (point 1).
void fmt_fixed(char32_t* out, const FmtValue* val, int point) {
    fmt_background(out);
    if (fmt_oapply(out, val)) return;
    FmtValue v = *val;
    fmt_scale(&v);
    int32_t w = fmtph.w, d = point ? fmtph.d : 0, n = fmtph.prec;
    char digits[40];
    int32_t decpt, sign;
    fmt_digits(&v, n, d, &decpt, &sign, digits);
    bool zero = true;
    for (int32_t i = 0; i < n; i++) zero = zero && digits[i] == '0';
    if (zero) sign = 0, decpt = 0;
    int pre = sign ? FD_M : FD_P, suf = sign ? FD_N : FD_Q;
    int32_t g = sign ? fmtph.gneg : fmtph.gpos;
    int32_t h = g - (decpt > 0 ? decpt : 0) - d;
    if (h < 0) return fmt_overflow(out);
    if (zero && (fmtph.qual & FQ_B)) return;
    bool comma = fmtph.qual & FQ_C;
    char32_t beyond = zero && h > 0 ? U'0' : fmtph.sym[FS_BEYOND];
    int32_t lpre = decolen(pre), lsuf = decolen(suf);
    int32_t anchor;
    if (fmtph.qual & FQ_L)
        anchor = decpt > 0 ? lpre + decpt + (comma ? (decpt - 1) / 3 : 0) : lpre + (h > 0);
    else
        anchor = w - lsuf - d - point;
    // Integer digits from right to left, a separator before every group of three.
    int32_t pos = anchor - 1;
    int32_t nint = decpt > 0 ? decpt : 0;
    for (int32_t j = nint; j >= 1; j--) {
        int32_t counted = nint - j;   // digits already written to the right
        if (comma && counted && counted % 3 == 0) {
            if (pos >= 0) out[pos] = fmtph.sym[FS_SEP];
            pos--;
        }
        if (pos >= 0) out[pos] = j <= n ? char32_t(digits[j - 1]) : beyond;
        pos--;
    }
    if (fmtph.qual & FQ_Z) {
        for (int32_t counted = nint; pos >= lpre; counted++) {
            if (comma && counted && counted % 3 == 0) {
                out[pos--] = fmtph.sym[FS_SEP];
                if (pos < lpre) break;
            }
            out[pos--] = fmtph.sym[FS_ZERO];
        }
    }
    if (h > 0 && nint == 0 && pos >= 0) out[pos--] = U'0';
    if (lpre) puttext(out, fmtph.deco[pre], pos + 1);
    int32_t end = anchor;
    if (point) {
        if (anchor >= 0 && anchor < w) out[anchor] = fmtph.sym[FS_POINT];
        end = anchor + 1;
        int32_t f = 0;
        for (; f < d && f < -decpt; f++) out[end + f] = U'0';
        for (int32_t j = nint; f < d; f++, j++) out[end + f] = j < n ? char32_t(digits[j]) : beyond;
        end += d;
    }
    if (lsuf) puttext(out, fmtph.deco[suf], end + lsuf);
}

// Decimal text of e into s; its length.
int32_t utext(char32_t* s, int32_t e) {
    char t[12];
    int32_t n = 0;
    do t[n++] = char('0' + e % 10);
    while (e /= 10);
    for (int32_t i = 0; i < n; i++) s[i] = char32_t(t[n - 1 - i]);
    return n;
}

void fmt_e(char32_t* out, const FmtValue* val) {
    fmt_background(out);
    if (fmt_oapply(out, val)) return;
    FmtValue v = *val;
    fmt_scale(&v);
    if ((fmtph.qual & FQ_B) && iszero(&v)) return;
    int32_t w = fmtph.w, d = fmtph.d;
    int32_t n = d < fmtph.prec ? d : fmtph.prec;
    char digits[40];
    int32_t decpt, sign;
    fmt_digits(&v, n, 10000, &decpt, &sign, digits);
    int pre = sign ? FD_M : FD_P, suf = sign ? FD_N : FD_Q;
    int32_t spare = sign ? fmtph.sneg : fmtph.spos;
    int32_t lpre = decolen(pre), lsuf = decolen(suf);
    if (w < lpre + lsuf + n && spare < 0) return fmt_overflow(out);
    char32_t expo[16];
    int32_t le = 0, e = decpt - 1;
    expo[le++] = U'E';
    if (e < 0) expo[le++] = U'¯';
    le += utext(expo + le, e < 0 ? -e : e);
    int32_t lead = spare > 0 ? spare : 0;
    int32_t over = lpre + 1 + d + le + lsuf + lead - w;
    if (over > d) return fmt_overflow(out);
    int32_t pos = fmtph.qual & FQ_L ? 0 : lead;
    char32_t m[80];
    int32_t lm = 0;
    m[lm++] = char32_t(digits[0]);
    m[lm++] = fmtph.sym[FS_POINT];
    for (int32_t i = 1; i < d && lm < 78; i++) m[lm++] = i < n ? char32_t(digits[i]) : fmtph.sym[FS_BEYOND];
    if (over > 0) lm -= over;
    if (lpre) puttext(out, fmtph.deco[pre], pos + lpre);
    pos += lpre;
    for (int32_t i = 0; i < lm; i++, pos++)
        if (pos >= 0 && pos < w) out[pos] = m[i];
    for (int32_t i = 0; i < le; i++, pos++)
        if (pos >= 0 && pos < w) out[pos] = expo[i];
    if (lsuf) puttext(out, fmtph.deco[suf], pos + lsuf);
}

// The element rounded to a whole number, halves away from zero.
void roundwhole(FmtValue* v) {
    if (v->kind == 1) {
        double x = v->d, r = x < 0 ? -__builtin_floor(-x + 0.5) : __builtin_floor(x + 0.5);
        v->d = r == 0 ? 0 : r;
    } else if (v->kind == 2) {
        v->dec = bid128_round_integral_nearest_away(v->dec, decstatus());
    }
}

void fmt_g(char32_t* out, const FmtValue* val) {
    fmt_background(out);
    if (fmt_oapply(out, val)) return;
    FmtValue v = *val;
    fmt_scale(&v);
    roundwhole(&v);
    bool zero = iszero(&v);
    if (zero && (fmtph.qual & FQ_B)) return;
    const char32_t* pat = fmttext(fmtph.text);
    int32_t w = fmtph.w, npos = fmtph.gdig;
    int32_t n = fmtph.prec < npos ? fmtph.prec : npos;
    char digits[40];
    int32_t decpt = 0, sign = 0;
    if (!zero) fmt_digits(&v, n > 0 ? n : 1, 10000, &decpt, &sign, digits);
    int pre = sign ? FD_M : FD_P, suf = sign ? FD_N : FD_Q;
    if (decpt > npos) return fmt_overflow(out);
    char32_t d9 = fmtph.sym[FS_DIGIT], dz = fmtph.sym[FS_ZDIGIT];
    auto isdig = [&](char32_t c) { return c == d9 || c == dz; };
    for (int32_t i = 0; i < fmtph.gpre; i++) out[i] = pat[i];
    for (int32_t i = w - fmtph.gsuf; i < w; i++) out[i] = pat[i];
    // The remaining digit positions run from lo to hi (pattern indexes).
    int32_t lo = fmtph.gpre, hi = w - fmtph.gsuf - 1, left = npos;
    while (left > decpt && pat[lo] == dz) {
        lo++;
        while (lo <= hi && !isdig(pat[lo])) lo++;
        left--;
    }
    if (!left) return;
    // Significant digits without trailing zeros.
    int32_t s = 0;
    if (!zero)
        for (int32_t i = 0; i < n; i++)
            if (digits[i] != '0') s = i + 1;
    int32_t count = zero ? 0 : decpt;
    while (count > s && pat[hi] == dz && left > 0) {
        hi--;
        while (hi >= lo && !isdig(pat[hi])) hi--;
        count--;
        left--;
    }
    int32_t lpre = decolen(pre), lsuf = decolen(suf);
    if (lpre) {
        if (lo - lpre < 0) return fmt_overflow(out);
        puttext(out, fmtph.deco[pre], lo);
    }
    if (lsuf) {
        if (hi + 1 + lsuf > w) return fmt_overflow(out);
        puttext(out, fmtph.deco[suf], hi + 1 + lsuf);
    }
    int32_t k = (zero ? 0 : count) - 1;   // digit index of the last remaining position
    for (int32_t i = hi; i >= lo; i--) {
        if (!isdig(pat[i])) {
            out[i] = pat[i];
            continue;
        }
        out[i] = k >= 0 && k < n && !zero ? char32_t(digits[k]) : U'0';
        k--;
    }
}

void fmt_a(char32_t* out, const FmtValue* v) {
    for (int32_t i = 0; i < fmtph.w; i++) out[i] = U' ';
    if (fmtph.w) out[fmtph.w - 1] = v->c;
}

}  // namespace

Decimal128 fmt_asdec(const FmtValue* v) {
    switch (v->kind) {
    case 0: return bid128_from_int64(v->i);
    case 1: return dbltodec(v->d);
    default: return v->dec;
    }
}

int32_t fmt_precision(uint32_t t) {
    if (t == ET_CMPX) return 16;
    return curfr() == 1287 ? 34 : 16;
}

void fmt_digits(const FmtValue* v, int32_t n, int32_t a, int32_t* decpt, int32_t* sign, char* buf) {
    if (v->kind == 2) {
        decdigits(v->dec, n, a, decpt, sign, buf);
        return;
    }
    int32_t len;
    if (v->kind == 1) {
        char* end;
        char* s = dbldigits(v->d, 0, 0, decpt, sign, &end);
        len = int32_t(end - s);
        std::memcpy(buf, s, size_t(len));
        if (v->d == 0) *sign = 0;
    } else {
        uint64_t m = v->i < 0 ? 0 - uint64_t(v->i) : uint64_t(v->i);
        char t[24];
        len = 0;
        do t[len++] = char('0' + m % 10);
        while (m /= 10);
        for (int32_t i = 0; i < len; i++) buf[i] = t[len - 1 - i];
        *decpt = len;
        *sign = v->i < 0;
    }
    if (len == 1 && buf[0] == '0') *decpt = 1;
    int64_t keep = int64_t(a) + *decpt;
    if (keep > n) keep = n;
    if (keep < 0) {
        len = 0;
    } else if (keep < len) {
        bool up = buf[keep] >= '5';
        len = int32_t(keep);
        if (up) {
            int32_t i = len - 1;
            while (i >= 0 && buf[i] == '9') buf[i--] = '0';
            if (i >= 0) {
                buf[i]++;
            } else {
                // a carry out of the first digit
                buf[0] = '1';
                if (len == 0) len = 1;
                for (int32_t j = 1; j < len; j++) buf[j] = '0';
                ++*decpt;
            }
        }
    }
    for (int32_t i = len; i < n; i++) buf[i] = '0';
    buf[n] = 0;
}

void fmt_field(char32_t* out, const FmtValue* v) {
    switch (fmtph.code) {
    case U'A': return fmt_a(out, v);
    case U'I': return fmt_fixed(out, v, 0);
    case U'F': return fmt_fixed(out, v, 1);
    case U'E': return fmt_e(out, v);
    default: return fmt_g(out, v);
    }
}
