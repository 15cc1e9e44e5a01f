// Boolean reductions along an axis.  Along the last axis each row is settled
// by one search (the first-hit rule of the and-like functions), a parity or a
// count; along a leading axis whole rows are combined a word at a time, and
// sums collect in byte counters, eight elements per step, flushed before a
// counter can overflow.
#include "kernels/boolaxis.h"

#include <cstring>

#include <immintrin.h>

#include "kernels/boolarith.h"
#include "kernels/boolfield.h"
#include "kernels/cellpick.h"
#include "memory/memory.h"
#include "numeric/cpufeat.h"
#include "scalar/scalm.h"
#include "state/util.h"
#include "structural/bits.h"

namespace {

uint64_t* wordsof(W* p) { return static_cast<uint64_t*>(pdata(p)); }

// A result of type t: the right argument's shape without the axis.
W* axisresult(uint32_t t, UW count, UW axis) {
    W* a = P(reg(REG_RIGHT).pocket);
    uint32_t rank = prank(a);
    UW s[15];
    for (uint32_t i = 0, j = 0; i < rank; i++)
        if (i != axis) s[j++] = pshape(a)[i];
    W* z = getarray(t, rank - 1, count);
    std::memcpy(pshape(z), s, (rank - 1) * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    return z;
}

template <class R>
void storecounts(R* z, const int64_t* v, UW k) {
    for (UW j = 0; j < k; j++) z[j] = R(v[j]);
}

// +⌿ or -⌿ of every block of n rows of T bits into int64 counts, eight
// elements a step through byte counters flushed every 255 rows.
void columnsums(int64_t* out, const uint64_t* x, UW A, UW n, UW T, bool minus) {
    UW groups = (T + 7) / 8;
    uint64_t* even = new uint64_t[2 * groups];
    uint64_t* odd = even + groups;
    for (UW b = 0; b < A; b++) {
        int64_t* o = out + b * T;
        std::memset(o, 0, T * sizeof(int64_t));
        UW k = 0;
        while (k < n) {
            std::memset(even, 0, 2 * groups * sizeof(uint64_t));
            UW span = minus ? 510 : 255;   // at most 255 rows in each counter set
            UW stop = k + span < n ? k + span : n;
            for (; k < stop; k++) {
                uint64_t* acc = minus && (k & 1) ? odd : even;
                UW s = (b * n + k) * T, end = s + T;
                for (UW g = 0; g < groups; g++) {
                    uint8_t byte = uint8_t(boolbits(x, s + 8 * g, end) >> 56);
                    if (8 * g + 8 > T) byte &= uint8_t(0xFF00 >> (T - 8 * g));
                    acc[g] += bittobyte[byte];
                }
            }
            for (UW j = 0; j < T; j++) {
                UW g = j / 8, sh = 8 * (j % 8);
                o[j] += int64_t(even[g] >> sh & 0xFF) - int64_t(odd[g] >> sh & 0xFF);
            }
        }
    }
    delete[] even;
}

// Bits appended in element order to packed words (the first element the high
// bit of the first byte).
struct BitSink {
    uint64_t* out;
    uint64_t buf = 0;   // the pending bits, the first highest
    unsigned have = 0;
    // The low k bits of v (1 to 64), the first of them highest.
    void put(uint64_t v, unsigned k) {
        unsigned room = 64 - have;
        if (k < room) {
            buf = buf << k | v;
            have += k;
            return;
        }
        uint64_t w = have ? buf << room | v >> (k - room) : v >> (k - room);
        *out++ = __builtin_bswap64(w);
        have = k - room;
        buf = have ? v & ((uint64_t(1) << have) - 1) : 0;
    }
    void end() {
        if (have) *out = __builtin_bswap64(buf << (64 - have));
    }
};

// Rows of n < 64 bits: for every source word the wanted elements at once, by
// one bit extract under the mask of the positions off, off+n, … in it.
__attribute__((target("bmi2"))) void pickshort(uint64_t* z, const uint64_t* x, UW n, UW rows, UW off) {
    uint64_t every = 0;   // element positions 0, n, 2n, … in element order
    for (UW j = 0; j < 64; j += n) every |= uint64_t(1) << (63 - j);
    BitSink sink{z};
    UW done = 0, next = off;   // rows picked, the element to pick next
    for (UW w = next / 64; done < rows; w = next / 64) {
        uint64_t mask = every >> (next % 64);
        UW k = UW(__builtin_popcountll(mask));
        uint64_t v = _pext_u64(__builtin_bswap64(x[w]), mask);
        if (k > rows - done) {
            v >>= k - (rows - done);
            k = rows - done;
        }
        sink.put(v, unsigned(k));
        done += k;
        next += k * n;
    }
    sink.end();
}

}  // namespace

void boolpickrows(UW n, UW rows, bool first) {
    uint64_t* z = wordsof(P(reg(REG_RESULT).pocket));
    const uint64_t* x = wordsof(P(reg(REG_RIGHT).pocket));
    UW off = first ? 0 : n - 1;
    if (rows && n < 64 && has_bmi2()) return pickshort(z, x, n, rows, off);
    const uint8_t* xb = reinterpret_cast<const uint8_t*>(x);
    uint8_t* zb = reinterpret_cast<uint8_t*>(z);
    std::memset(zb, 0, (rows + 7) / 8);
    for (UW i = 0, p = off; i < rows; i++, p += n)
        zb[i / 8] |= uint8_t(((xb[p / 8] >> (7 - p % 8)) & 1) << (7 - i % 8));
}

int boolrowvalue(uint32_t f, const uint64_t* x, UW s, UW n) {
    if (f == 6 || f == 9) {
        int p = int(popcnt_range(x + s / 64, s % 64, s % 64 + n, 0) & 1);
        return f == 6 ? p : p ^ int((n - 1) & 1);
    }
    int one = (f & 1) == (f >> 1 & 1);   // the element that decides f(1,·)
    int t = (f & (f >> 2)) != 0, u = one ^ t;
    UW p = bitfind(x, s, s + n, !one) - s;
    if (~f & (f >> 1) & 5) return t ^ ((p + u >= n && u) ^ int(p & 1));
    return t ^ (p + u == n);
}

bool boolreduce(W code, UW axis, UW A, UW n, UW T) {
    uint32_t c = boolcode(code);
    if (c == BC_DIVIDE && curdiv() == 1) c = 1;
    if (c == 0 || c == 15 || c > BC_MINUS) return false;
    UW count = A * T;
    if (c == BC_PLUS || c == BC_MINUS) {
        bool minus = c == BC_MINUS;
        UW top = minus ? (n + 1) / 2 : n;
        uint32_t t = top <= 127 ? ET_INT8 : top <= 32767 ? ET_INT16 : top <= 2147483647 ? ET_INT32 : ET_FLOAT;
        W* z = axisresult(t, count, axis);
        const uint64_t* x = wordsof(P(reg(REG_RIGHT).pocket));
        int64_t* v = new int64_t[count ? count : 1];
        if (T == 1) {
            for (UW r = 0; r < A; r++) {
                UW s = r * n;
                v[r] = minus ? popcnt_alt(x, s, n) : int64_t(popcnt_range(x + s / 64, s % 64, s % 64 + n, 0));
            }
        } else {
            columnsums(v, x, A, n, T, minus);
        }
        switch (t) {
        case ET_INT8: storecounts(static_cast<int8_t*>(pdata(z)), v, count); break;
        case ET_INT16: storecounts(static_cast<int16_t*>(pdata(z)), v, count); break;
        case ET_INT32: storecounts(static_cast<int32_t*>(pdata(z)), v, count); break;
        default: storecounts(static_cast<double*>(pdata(z)), v, count); break;
        }
        delete[] v;
        return true;
    }
    W* z = axisresult(ET_BOOL, count, axis);
    uint64_t* zw = wordsof(z);
    const uint64_t* x = wordsof(P(reg(REG_RIGHT).pocket));
    if (T == 1) {
        std::memset(zw, 0, boolwords(count) * 8);
        for (UW r = 0; r < A; r++)
            if (boolrowvalue(c, x, r * n, n)) static_cast<uint8_t*>(pdata(z))[r / 8] |= uint8_t(0x80 >> (r % 8));
    } else {
        // Right to left: the last row, then each row before it combined in.
        BoolFieldOp op = boolfieldops[c];
        for (UW b = 0; b < A; b++) {
            boolrowfns[1](zw, b * T, x, (b * n + n - 1) * T, T);
            for (UW k = n - 1; k-- > 0;) op(zw, b * T, x, (b * n + k) * T, T);
        }
    }
    bool1fix(count);
    return true;
}
