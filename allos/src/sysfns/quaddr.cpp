// ⎕DR: the representation code of an array, its bits read as another type,
// and its values converted to another type with a mask of the exact ones.
#include "sysfns/quaddr.h"

#include <cmath>
#include <cstring>

#include "exec/apply.h"
#include "files/qnfiles.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "scalar/arith.h"
#include "state/aplerror.h"

namespace {

constexpr int CODE_DR = 192;

// Bits per element of a simple type.
UW typebits(uint32_t t) { return t == ET_BOOL ? 1 : UW(typeinfo[t].bytes) * 8; }

// The array in slot (simple) with its bits read as type t: the last axis
// scaled, the type kept from then on.  A scalar becomes a vector.
void drcast(W* slot, uint32_t t) {
    W* p = P(*slot);
    uint32_t s = ptype(p);
    if (s == t && prank(p) > 0) return;
    uint32_t r = prank(p) ? prank(p) : 1;
    UW last = prank(p) ? pshape(p)[r - 1] : 1;
    UW bits = mulchk(last, typebits(s));
    if (bits % typebits(t)) aplerror(ERR_LENGTH, NM_BITS, 0, "quaddr", __LINE__);
    UW count = pocketcount(p) / (last ? last : 1) * (bits / typebits(t));
    if (last == 0) count = 0;
    UW bytes = (mulchk(pocketcount(p), typebits(s)) + 7) / 8;
    W* q = getarray(t, r, count);
    p = P(*slot);
    if (prank(p)) std::memcpy(pshape(q), pshape(p), (r - 1) * sizeof(UW));
    pshape(q)[r - 1] = bits / typebits(t);
    std::memcpy(pdata(q), pdata(p), bytes);
    // The characters of the older set are bytes through the tie-0 translation.
    if (s == ET_CHAR8 && ntietable[0].xlate) {
        uint8_t* d = static_cast<uint8_t*>(pdata(q));
        for (UW i = 0; i < bytes; i++) d[i] = ntietable[0].wtab[d[i]];
    }
    q[2] = (q[2] & ~W(KW_NARROWEST)) | KW_KEEPTYPE;
    slotrelease(slot);
    *slot = A(q);
    if (t == ET_FLOAT || t == ET_CMPX || t == ET_DECF_BID) nancheck(q, count);
}

// Whether v lies in a target's range (integers and characters).
bool inrange(uint32_t t, double v) {
    switch (t) {
    case ET_BOOL: return v == 0 || v == 1;
    case ET_INT8: return v >= -128 && v <= 127;
    case ET_INT16: return v >= -32768 && v <= 32767;
    case ET_INT32: return v >= -2147483648.0 && v <= 2147483647.0;
    case ET_WCHAR8: return v >= 0 && v <= 255;
    case ET_WCHAR16: return v >= 0 && v <= 65535;
    case ET_WCHAR32: return v >= 0 && v <= 4294967295.0;
    default: return true;
    }
}

// Element i of a simple array as a real number (characters as code points);
// false when it has none (a complex number off the real line).
bool realat(W* p, UW i, double* v) {
    if (typeinfo[ptype(p)].flags & TF_CHAR) return *v = double(charat(p, i)), true;
    if (ptype(p) == ET_CMPX && static_cast<const double*>(pdata(p))[2 * i + 1] != 0) return false;
    if (ptype(p) == ET_INT64) {
        int64_t k = static_cast<const int64_t*>(pdata(p))[i];
        *v = double(k);
        return *v < 9223372036854775808.0 && int64_t(*v) == k;
    }
    *v = pock_realat(p, i, 0);
    return true;
}

// (code1 code2) ⎕DR: the array in the right register read as code1 (0 keeps
// its type), its values converted to code2; a two-item result of the values
// and a mask of those converted exactly.
void drpair(int64_t c1, int64_t c2) {
    W* slot = &reg(REG_RIGHT).pocket;
    uint32_t t = drtype(c2);
    drcast(slot, c1 ? drtype(c1) : ptype(P(*slot)));
    W* p = P(*slot);
    uint32_t r = prank(p);
    UW n = pocketcount(p);
    // Numbers first as float64 (or the characters themselves), then the
    // wider numeric targets by conversion from float64.
    bool chars = typeinfo[t].flags & TF_CHAR;
    uint32_t build = chars || t == ET_BOOL || t == ET_INT8 || t == ET_INT16 || t == ET_INT32 ? t : uint32_t(ET_FLOAT);
    ProtectedLocal vals, mask;
    protpush(&vals, A(getarray(build, r, n)));
    protpush(&mask, A(getarray(ET_BOOL, r, n)));
    p = P(*slot);
    W* v = P(vals.pocket);
    W* m = P(mask.pocket);
    std::memcpy(pshape(v), pshape(p), r * sizeof(UW));
    std::memcpy(pshape(m), pshape(p), r * sizeof(UW));
    uint8_t* mb = static_cast<uint8_t*>(pdata(m));
    std::memset(mb, 0, (n + 7) / 8);
    void* d = pdata(v);
    for (UW i = 0; i < n; i++) {
        double x;
        bool ok = realat(p, i, &x) && inrange(t, x);
        if (ok && build != ET_FLOAT) ok = std::nearbyint(x) == x;
        if (!ok) x = chars ? 32 : 0;
        if (ok) mb[i / 8] |= uint8_t(0x80 >> (i % 8));
        switch (build) {
        case ET_BOOL:
            if (x != 0) static_cast<uint8_t*>(d)[i / 8] |= uint8_t(0x80 >> (i % 8));
            else static_cast<uint8_t*>(d)[i / 8] &= uint8_t(~(0x80 >> (i % 8)));
            break;
        case ET_INT8: case ET_WCHAR8: static_cast<uint8_t*>(d)[i] = uint8_t(int64_t(x)); break;
        case ET_INT16: case ET_WCHAR16: static_cast<uint16_t*>(d)[i] = uint16_t(int64_t(x)); break;
        case ET_INT32: case ET_WCHAR32: static_cast<uint32_t*>(d)[i] = uint32_t(int64_t(x)); break;
        default: static_cast<double*>(d)[i] = x; break;
        }
    }
    if (build != t) retype(&vals.pocket, t);
    P(vals.pocket)[2] = (P(vals.pocket)[2] & ~W(KW_NARROWEST)) | KW_KEEPTYPE;
    W* pair = getarray(ET_NESTED, 1, 2);
    W* items = static_cast<W*>(pdata(pair));
    items[0] = vals.pocket;
    items[1] = mask.pocket;
    vals.pocket = mask.pocket = 0;
    protdrop(&mask);
    protdrop(&vals);
    reg(REG_RESULT).pocket = A(pair);
    slotrelease(slot);
}

// code ⎕DR array.
void quaddr2() {
    W* slot = &reg(REG_RIGHT).pocket;
    W v = *slot;
    if (isref(v) && pkind(P(v)) == PK_SIMPLE) squeeze_array(P(v));
    W* l = P(reg(REG_LEFT).pocket);
    if (isnsvalue(v) || isnsvalue(reg(REG_LEFT).pocket)) APLERR(ERR_NONCE);
    if (!isarray(l) || pkind(l) != PK_SIMPLE) aplerror(ERR_DOMAIN, NM_BADLEFT, 0, "quaddr", __LINE__);
    if (prank(l) > 1) aplerror(ERR_RANK, NM_BADLEFT, 0, "quaddr", __LINE__);
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE) aplerror(ERR_DOMAIN, NM_BADRIGHT, 0, "quaddr", __LINE__);
    UW n = pocketcount(l);
    int64_t c[2] = {0, 0};
    for (UW i = 0; i < n && i < 2; i++)
        if (!nintat(l, i, &c[i]) || c[i] < -2147483648LL || c[i] > 2147483647)
            aplerror(ERR_DOMAIN, NM_BADLEFT, 0, "quaddr", __LINE__);
    if (n == 3) aplerror(ERR_DOMAIN, NM_THREE, 0, "quaddr", __LINE__);
    if (n != 1 && n != 2) aplerror(ERR_LENGTH, NM_BADLEFT, 0, "quaddr", __LINE__);
    slotrelease(&reg(REG_LEFT).pocket);
    if (n == 2) return drpair(c[0], c[1]);
    drcast(slot, drtype(c[0]));
    reg(REG_RESULT).pocket = *slot;
    *slot = 0;
}

}  // namespace

int drmonadic(W v) {
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE) return 326;
    switch (ptype(P(v))) {
    case ET_BOOL: return 11;
    case ET_INT8: return 83;
    case ET_INT16: return 163;
    case ET_INT32: return 323;
    case ET_INT64: return 643;
    case ET_FLOAT: return 645;
    case ET_CMPX: return 1289;
    case ET_DECF_BID:
    case ET_DECF_DPD: return 1287;
    case ET_WCHAR8: return 80;
    case ET_WCHAR16: return 160;
    case ET_WCHAR32: return 320;
    case ET_CHAR8: return 82;
    default: return 326;
    }
}

void quaddr() {
    W v = reg(REG_RIGHT).pocket;
    if (isref(v) && pkind(P(v)) == PK_SIMPLE) squeeze_array(P(v));
    reg(REG_RESULT).pocket = A(mkint(drmonadic(v)));
    slotrelease(&reg(REG_RIGHT).pocket);
}

void quaddr_init() { sethandler(CODE_DR, quaddr, quaddr2); }
