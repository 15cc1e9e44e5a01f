// The index generator, monadic ⍳.
#include <cstring>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "structural/iota.h"
#include "structural/mixed.h"
#include "sysfns/quadvar.h"

namespace {

constexpr int MSG_RIGHTEMPTY = 50;

// The result register receives p.
void result(W* p) { reg(REG_RESULT).pocket = A(p); }

// The narrowest integer type whose range reaches m (float64 beyond 32 bits).
uint32_t widthfor(uint64_t m) {
    return m <= 127 ? ET_INT8 : m <= 32767 ? ET_INT16 : m <= 2147483647 ? ET_INT32 : ET_FLOAT;
}

// from, from+1, ... in blocks of 16 that the compiler turns into vector code.
template <class T>
void ramp(void* data, UW n, int64_t from) {
    T* __restrict d = static_cast<T*>(data);
    UW i = 0;
    for (T v = T(from); i + 16 <= n; i += 16, v = T(v + 16))
        for (UW j = 0; j < 16; j++) d[i + j] = T(v + T(j));
    for (; i < n; i++) d[i] = T(from + int64_t(i));
}

}  // namespace

W* iotavector(UW n, int io) {
    uint32_t t = widthfor(n - 1 + io);
    W* p = getarray(t, 1, n);
    void* d = pdata(p);
    switch (t) {
    case ET_INT8: ramp<int8_t>(d, n, io); break;
    case ET_INT16: ramp<int16_t>(d, n, io); break;
    case ET_INT32: ramp<int32_t>(d, n, io); break;
    default: {
        double* f = static_cast<double*>(d);
        for (UW i = 0; i < n; i++) f[i] = double(i + UW(io));
    }
    }
    return p;
}

namespace {

// One index vector of k items: start + the odometer's positions, in int32 or float64.
void iotaemit(W* v, const UW* pos, int k, int start) {
    if (ptype(v) == ET_INT32) {
        int32_t* d = static_cast<int32_t*>(pdata(v));
        for (int i = 0; i < k; i++) d[i] = int32_t(pos[i]) + start;
    } else {
        double* d = static_cast<double*>(pdata(v));
        for (int i = 0; i < k; i++) d[i] = double(pos[i]) + start;
    }
}

// ⍳ of a vector of k lengths: an array of that shape whose items are the
// index vectors, row-major.  Every item is its own pocket.
void iotanested(const UW* len, int k, int io) {
    uint32_t t = ET_INT32;
    for (int i = 0; i < k; i++)
        if (len[i] > 2147483647) t = ET_FLOAT;
    UW count = shapecount(UW(k), len);
    W* z = getarray(ET_NESTED, uint32_t(k), count);
    for (int i = 0; i < k; i++) pshape(z)[i] = len[i];
    result(z);
    UW pos[15] = {};
    if (!count) {
        // The prototype: one index vector of zeros.
        W* v = getarray(t, 1, UW(k));
        iotaemit(v, pos, k, 0);
        static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[0] = A(v);
        return;
    }
    for (UW n = 0; n < count; n++) {
        W* v = getarray(t, 1, UW(k));   // may move the result
        iotaemit(v, pos, k, io);
        static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[n] = A(v);
        for (int a = k - 1; a >= 0 && ++pos[a] == len[a]; a--) pos[a] = 0;
    }
}

}  // namespace

int iotamode = 1;

void iota_init() {
    iotamode = 1;
    const char16_t* t = get_setting(u"QUOREL_5977", SET_USUAL);
    if (!t || !*t) return;
    int v = 0;
    for (; *t; t++) {
        if (*t < u'0' || *t > u'9' || v > 2) return;
        v = v * 10 + (*t - u'0');
    }
    if (v <= 2) iotamode = v;
}

void ibeam5977() {
    constexpr int32_t MSG_BADRIGHT = 397;   // "Invalid right argument"
    W v = reg(REG_RIGHT).pocket;
    if (!isref(v) || !isarray(P(v)) || pocketcount(P(v)) != 1) aplerror(ERR_LENGTH, MSG_BADRIGHT, 0, "iota", 1);
    int32_t m = pock_scalarint(P(v), MSG_BADRIGHT);
    if (m < 0 || m > 2) aplerror(ERR_DOMAIN, MSG_BADRIGHT, 0, "iota", 2);
    reg(REG_RESULT).pocket = A(mkint(iotamode));
    iotamode = m;
}

void iota() {
    W* slot = &reg(REG_RIGHT).pocket;
    W v = *slot;
    if (!isref(v) || !isarray(P(v))) aplerror(ERR_DOMAIN, 0, 0, "mixed", 2101);
    W* w = P(v);
    if (prank(w) > 1) aplerror(ERR_RANK, 0, 0, "mixed", 2104);
    UW k = pocketcount(w);
    if (k > 15) aplerror(ERR_LIMIT, MSG_RANKLIMIT, 0, "mixed", 2107);
    int io = sysvarint(SV_QIO, 1);
    if (k == 0 && prank(w) == 1) {
        if (iotamode == 0) return result(P(quadvarget(SV_QIO)));
        if (iotamode == 2) aplerror(ERR_DOMAIN, MSG_RIGHTEMPTY, 0, "mixed", 2112);
        return result(P(sharedconst(PC_ENCZILDE)));
    }
    UW len[15];
    acc_openas(&acc_right, slot, AW_UINT64);
    for (UW i = 0; i < k; i++) {
        acc_step(&acc_right);
        len[i] = acc_right.value.u64;
    }
    if (k == 1) {
        if (len[0] == 0) return result(P(sharedconst(PC_ZILDE)));
        return result(iotavector(len[0], io));
    }
    iotanested(len, int(k), io);
}
