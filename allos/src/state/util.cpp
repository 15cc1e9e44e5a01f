// Small interpreter services.
#include "state/util.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "exec/startup.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "numeric/fpround.h"
#include "session/session.h"
#include "state/aplerror.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

[[noreturn]] void raise_errno() {
    int e = errno;
    aplerror(100 + uint32_t(e), 0, oserrno(e) | 1, __FILE_NAME__, __LINE__);
}

bool tol_eq(double a, double b, double t) {
    if (b == 0) return t > std::fabs(a);
    if (a == b) return true;
    double m = std::fmax(std::fabs(a), std::fabs(b));
    return m * t >= std::fabs(a - b);
}

static BID_UINT128 decabs(BID_UINT128 x) { return bid128_abs(x); }

bool dec_teq(BID_UINT128 a, BID_UINT128 b, BID_UINT128 t) {
    if (bid128_quiet_equal(a, b, decstatus())) return true;
    if (bid128_isZero(t)) return false;
    BID_UINT128 m = bid128_maxnum_mag(a, b, decstatus());
    BID_UINT128 d = decabs(bid128_sub(a, b, BID_ROUNDING_TO_NEAREST, decstatus()));
    BID_UINT128 lim = bid128_mul(t, decabs(m), BID_ROUNDING_TO_NEAREST, decstatus());
    return bid128_quiet_less_equal(d, lim, decstatus());
}

int dec_tcmp(BID_UINT128 a, BID_UINT128 b, BID_UINT128 t) {
    bool na = bid128_isSigned(a) && !bid128_isZero(a), nb = bid128_isSigned(b) && !bid128_isZero(b);
    if (na != nb) return na ? -1 : 1;
    if (dec_teq(a, b, t)) return 0;
    return bid128_quiet_less(a, b, decstatus()) ? -1 : 1;
}

// ---- the current system variables ---------------------------------------------------------

// The element of a simple scalar read as type want; false for anything else.
static bool readscalar(W v, int32_t want, AccValue* out) {
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || prank(P(v)) != 0) return false;
    W* q = P(v);
    AccCursor c;
    c.value = {};
    c.cur = c.start = static_cast<uint8_t*>(pdata(q));
    c.mask = 128;
    c.want = want;
    c.type = int32_t(ptype(q));
    c.msg = 0;
    acc_readers[c.type][want](&c);
    *out = c.value;
    return true;
}

// ⎕IO or ⎕DIV as 0 or 1; an integer scalar 0 or 1 of the main space gives way
// to the shared scalar.
int svbit(int k) {
    W* slot = svitemslot(k);
    if (!slot) return 0;
    W v = *slot;
    if (v == rootarea[RW_ZERO]) return 0;
    if (v == rootarea[RW_ONE]) return 1;
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || prank(P(v)) != 0) return 0;
    uint32_t t = ptype(P(v));
    if (t < ET_BOOL || t > ET_INT32) return 0;
    AccValue x;
    readscalar(v, ET_INT32, &x);
    int b = x.i32 != 0;
    W shared = rootarea[b ? RW_ONE : RW_ZERO];
    if (x.i32 == b && samespace(P(v), P(shared))) {
        pcount(P(shared))++;
        *slot = shared;
        _relpref(&v);
    }
    return b;
}

int curdiv() { return svbit(SV_DIV); }

constexpr int FR_BINARY = 645;
constexpr W FR_INVALID = 1;

int curfr() {
    W* slot = svitemslot(SV_FR);
    if (!slot) return FR_BINARY;
    W v = *slot;
    if (v == FR_INVALID) APLERR(ERR_DOMAIN);
    // An integer scalar, the value ⎕FR takes, is read directly: every scalar
    // sum or product of floats asks.
    if (isref(v) && pkind(P(v)) == PK_SIMPLE && prank(P(v)) == 0) {
        if (ptype(P(v)) == ET_INT32) return *static_cast<const int32_t*>(pdata(P(v)));
        if (ptype(P(v)) == ET_INT16) return *static_cast<const int16_t*>(pdata(P(v)));
    }
    AccValue x;
    if (!readscalar(*slot, ET_INT32, &x)) return FR_BINARY;
    return x.i32;
}

BID_UINT128 curdct() {
    AccValue x;
    W* slot = svitemslot(SV_DCT);
    BID_UINT128 d = bid128_from_int32(0);
    if (!slot || !readscalar(*slot, ET_DECF_BID, &x)) return d;
    d.w[0] = x.dec[0];
    d.w[1] = x.dec[1];
    return d;
}

double curct() {
    AccValue x;
    if (curfr() == FR_BINARY) {
        W* slot = svitemslot(SV_CT);
        return slot && readscalar(*slot, ET_FLOAT, &x) ? x.d : 0;
    }
    return bid128_to_binary64(curdct(), BID_ROUNDING_TO_NEAREST, decstatus());
}

// ---- texts ----------------------------------------------------------------------------------

template <class T>
static int itou(T* buf, int32_t v) {
    if (v == INT32_MIN) {
        const char* s = "-2147483648";
        int n = 0;
        for (; s[n]; n++) buf[n] = T(s[n]);
        buf[n] = 0;
        return n;
    }
    char d[12];
    int k = 0;
    uint32_t u = uint32_t(v < 0 ? -v : v);
    do {
        d[k++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    int n = 0;
    if (v < 0) buf[n++] = T('-');
    while (k) buf[n++] = T(d[--k]);
    buf[n] = 0;
    return n;
}

int itou32(char32_t* buffer, int32_t v) { return itou(buffer, v); }
int itou16(char16_t* buffer, int32_t v) { return itou(buffer, v); }

UW wcsappend(char16_t* dst, const char16_t* src, UW size) {
    UW n = 0;
    while (n < size && dst[n]) n++;
    while (*src && n + 1 < size) dst[n++] = *src++;
    if (n < size) dst[n] = 0;
    else if (size) dst[size - 1] = 0;
    return n < size ? n : size - 1;
}

// ---- argument conversion ------------------------------------------------------------------

void convarg() {
    RegisterSlot& r = reg(REG_RIGHT);
    if (!isref(r.pocket) || !isarray(P(r.pocket))) APLERR(ERR_DOMAIN);
    if (prank(P(r.pocket)) > 1) APLERR(ERR_RANK);
    AccCursor src, dst;
    acc_open(&src, &r.pocket, 0);
    src.cur = src.start;
    src.mask = 128;
    dst.type = ET_WCHAR32;
    dst.want = ET_WCHAR32;
    dst.rank = 1;
    dst.count = src.count;
    dst.shape[0] = src.count;
    ProtectedLocal out;
    protpush(&out);
    acc_alloc(&dst, &out.pocket);
    acc_moves[src.type][ET_WCHAR32](&dst, &src, dst.count);
    slotrelease(&r.pocket);
    r.pocket = out.pocket;
    out.pocket = 0;
    protdrop(&out);
}

// ---- floating-point status --------------------------------------------------------------------

uint32_t fpstatus() {
    uint32_t f = fpcheck() & FP_FAULTS;
    uint32_t d = uint32_t(*decstatus()) & FP_FAULTS;
    *decstatus() &= ~_IDEC_flags(FP_FAULTS);
    return f | d;
}

int fpe_outcome = -2;

void fpe_probe() {
    if (fpe_outcome == -2) {
        fpe_outcome = fpe_trapcheck();
        if (fpe_outcome != 0) syserror(270, "code: %i ", fpe_outcome);
    }
    fpcheck();
}

// ---- interrupt requests --------------------------------------------------------------------

void hardintr() {
    strongintr_pending = true;
    termrequested = 1;   // the session ends at its next read or error
}

void sig_timerflag() { sigtimerflag = 1; }

void sig_restore() {
    sig_clear();
    strongintr_pending = false;
    sigtimerflag = 0;
    cutshort = noticegiven = 0;
}

// ---- workspace images ----------------------------------------------------------------------------

void ws_archdesc(uint8_t out[7], uint8_t code) {
    // older images name their architecture through a short code
    static const uint8_t shortcodes[8] = {0x02, 0x12, 0x02, 0x12, 0x80, 0x90, 0x82, 0x92};
    if (code & 8) code = shortcodes[code & 7];
    for (int i = 0; i < 7; i++) out[i] = 0;
    out[0] = !(code & 0x80);
    out[2] = !(code & 0x20);
    out[4] = !(code & 0x04);
    out[5] = !((code & 0x80) && (code & 0x20) && !(code & 0x02));
}

// ---- bits ---------------------------------------------------------------------------------------

UW bitfind(const UW* bits, UW start, UW n, int value) {
    UW flip = value ? ~UW(0) : 0;
    for (UW i = start; i < n;) {
        UW w = (__builtin_bswap64(bits[i / 64]) ^ flip) << (i % 64);
        if (w) {
            UW at = i + UW(__builtin_clzll(w));
            return at < n ? at : n;
        }
        i += 64 - i % 64;
    }
    return n;
}

// ---- name classes --------------------------------------------------------------------------------

constexpr uint32_t TAG_FNRECORD = 0x5145;
constexpr W NSBOUND = 69;

int objclass_ns(W value) {
    W* ns = nsderef(P(value));
    if (!ns || !isnamespace(ns)) return 2;
    W f = ns[NS_FLAGS];
    if (f & (NSF_OBJREP | NSF_VARIABLE)) return 2;
    return f & NSF_OBJCLASS ? 10 : 9;
}

W quadvar_ref(int code) {
    if (code == QV_TRAP && lochooks.trapempty) {
        if (sihooks.trappack) sihooks.trappack();
        return lochooks.trapempty();
    }
    if (code == QV_SM && lochooks.sesspush) return lochooks.sesspush();
    W* slot = sysvarslot_hook ? sysvarslot_hook(code, 0) : nssysvarslot(code, 0);
    return slot ? si_ref(*slot) : 0;
}

int objclass(W value, int flag) {
    for (int k = 0; k < 64; k++) {
        if (value == 0) return 0;
        if (!isref(value)) return 3;   // a primitive or system function code
        W* p = P(value);
        switch (pkind(p)) {
        case PK_NESTED: case PK_SIMPLE: return 2;
        case PK_FUNCTION: case PK_SUBTYPED: return 3;
        case PK_DERIVED:
            if (p[4] != NSBOUND) return 3;
            value = p[3];   // the function the record binds
            continue;
        case PK_RESOURCE:
            return (kindword(p) & 0xFFFF) == KW_NSVALREF ? objclass_ns(value) : 2;
        case PK_FRAME:
            if (ptag(p) == TAG_FNRECORD) return 3;
            if (ptag(p) == TAG_NAMESPACE || ptag(p) == TAG_NSREF) return objclass_ns(value);
            return 0;
        default: return 0;
        }
    }
    return 0;
}

char16_t* text16_dup(const char16_t* s, size_t n) {
    auto* d = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    if (!d) return nullptr;
    std::memcpy(d, s, n * sizeof(char16_t));
    d[n] = 0;
    return d;
}

size_t text16_len(const char16_t* s) {
    size_t n = 0;
    while (s && s[n]) n++;
    return n;
}
