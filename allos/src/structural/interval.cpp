// The counting step of interval index (I-beam 5200).
#include <cstring>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "structural/iota.h"
#include "sysfns/quadvar.h"

namespace {

[[noreturn]] void err(uint32_t en, int line) { aplerror(en, 0, 0, "mixed", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

bool isint(uint32_t t) { return t == ET_INT8 || t == ET_INT16 || t == ET_INT32; }

// Element i of integer data of type t.
int64_t intat(const void* d, uint32_t t, UW i) {
    switch (t) {
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    case ET_INT32: return static_cast<const int32_t*>(d)[i];
    default: return (static_cast<const uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
    }
}

uint32_t widthof(int64_t m) { return m <= 127 ? ET_INT8 : m <= 32767 ? ET_INT16 : ET_INT32; }

}  // namespace

void ibeam5200() {
    W l = left(), g = right();
    if (!isref(l) || !isarray(P(l)) || !isref(g) || !isarray(P(g))) err(ERR_DOMAIN, 3330);
    W* a = P(l);
    W* gp = P(g);
    UW n = prank(a) ? pshape(a)[0] : 1;
    uint32_t tg = ptype(gp);
    if (prank(gp) != 1 || !(isint(tg) || tg == ET_BOOL)) err(ERR_DOMAIN, 3334);
    UW len = pshape(gp)[0];
    if (len < n) err(ERR_DOMAIN, 3336);
    int io = sysvarint(SV_QIO, 1);
    // g must be a permutation of ⍳len: every index in range, none twice.
    W* seen = getarray(ET_BOOL, 1, len);
    std::memset(pdata(seen), 0, (len + 7) / 8);
    gp = P(right());
    uint8_t* bits = static_cast<uint8_t*>(pdata(seen));
    const void* gd = pdata(gp);
    bool ok = true;
    for (UW i = 0; i < len && ok; i++) {
        int64_t t = intat(gd, tg, i) - io;
        ok = t >= 0 && UW(t) < len && !(bits[t / 8] & (0x80 >> (t % 8)));
        if (ok) bits[t / 8] |= uint8_t(0x80 >> (t % 8));
    }
    freespace(seen);
    if (!ok) err(ERR_DOMAIN, 3349);
    uint32_t zt = widthof(int64_t(n) - (io == 0));
    W* z = getarray(zt, 1, len - n);
    reg(REG_RESULT).pocket = A(z);
    gp = P(right());
    gd = pdata(gp);
    void* zd = pdata(z);
    int64_t counter = io - 1;
    for (UW i = 0; i < len; i++) {
        int64_t t = intat(gd, tg, i);
        if (t < int64_t(n) + io) {
            counter++;
            continue;
        }
        UW at = UW(t - int64_t(n) - io);
        switch (zt) {
        case ET_INT8: static_cast<int8_t*>(zd)[at] = int8_t(counter); break;
        case ET_INT16: static_cast<int16_t*>(zd)[at] = int16_t(counter); break;
        default: static_cast<int32_t*>(zd)[at] = int32_t(counter); break;
        }
    }
}
