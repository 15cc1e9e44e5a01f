// Where and the compressed index vectors.  The kernel is chosen by density:
// sparse masks cost per 1 found, masks of long runs per run, the others per
// mask byte with one branch-free store per bit.
#include "structural/where.h"

#include <algorithm>
#include <cstring>

#include "exec/deferred.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/wsinit.h"
#include "numeric/cpufeat.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/iota.h"
#include "structural/replkernels.h"
#include "structural/transpose.h"

namespace {

void result(W v) { reg(REG_RESULT).pocket = v; }

// Result type row of the where kernels for the largest index g.
int wherecolumn(UW g) { return g < 128 ? 0 : g < 32768 ? 1 : g < (UW(1) << 31) ? 2 : 3; }
constexpr uint32_t wheretypes[4] = {ET_INT8, ET_INT16, ET_INT32, ET_FLOAT};

}  // namespace

void wherebool(UW origin) {
    W* b = P(reg(REG_LEFT).pocket);
    UW n = pocketcount(b);
    const uint8_t* d = static_cast<const uint8_t*>(pdata(b));
    // The last word holding a 1, the padding after the last element left out.
    UW e = 0;
    for (UW i = (n + 63) / 64; i-- > 0;) {
        uint64_t w;
        std::memcpy(&w, d + 8 * i, 8);
        w = __builtin_bswap64(w);
        if (i == (n - 1) / 64 && n % 64) w &= ~(~uint64_t{0} >> (n % 64));
        if (w) {
            e = 64 * (i + 1) - UW(__builtin_ctzll(w));
            break;
        }
    }
    if (e == 0) return result(sharedconst(PC_ZILDE));
    UW f = popcnt_range(d, 0, e, 0);
    int col = wherecolumn(e - 1 + origin);
    W* z = getarray(wheretypes[col], 1, f);
    result(A(z));
    d = static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket)));
    UW c = col >= 2 ? 2 : has_ssse3() ? 14 : 3;
    bool sparse = e > c * f;
    int row = sparse ? 1 : 0;
    if (e > 128 && f > e / 128) {
        UW l = sparse ? std::min(e / 32, f / 4) : e / 32;
        if (bitchanges(d, e - 1, l) < l) row = 2;
    }
    compresswhere.where[row][col](pdata(z), d, e, f, origin);
}

void compressiota(UW n) {
    W* b = P(reg(REG_LEFT).pocket);
    UW d = pocketcount(b);
    UW o = UW(curio());
    if (prank(b) == 1 && d != 1) {
        if (n == d) return wherebool(o);
        if (n != 1) aplerror(ERR_LENGTH, 0, 0, "replicate", 1384);
        UW k = popcnt_range(pdata(b), 0, d, 0);
        W* z = getarray(ET_BOOL, 1, k);
        std::memset(pdata(z), o ? 0xFF : 0, (pwords(z) - 4) * sizeof(W));
        result(A(z));
        clearpadbits(z);
        return;
    }
    int v = ptype(b) == ET_BOOL ? static_cast<uint8_t*>(pdata(b))[0] >> 7 : static_cast<int8_t*>(pdata(b))[0];
    if (v == 0 || n == 0) return result(sharedconst(PC_ZILDE));
    result(A(iotavector(n, int(o))));
}

void wheremask() {
    W& right = reg(REG_RIGHT).pocket;
    if (!isref(right) || pkind(P(right)) != PK_SIMPLE) aplerror(ERR_DOMAIN, 0, 0, "replicate", 1400);
    retype(&right, ET_BOOL);
    W* w = P(right);
    uint32_t rank = prank(w);
    if (rank == 0) run_apldefn(0, "{⍵⍴⊂⍬}");
    // The mask moves to the left register, where the kernels take it.
    slotrelease(&reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = right;
    right = 0;
    if (rank == 1) {
        compressiota(pshape(w)[0]);
    } else {
        // One index vector per 1: its flat position written in the shape, plus ⎕IO.
        UW shape[15];
        std::memcpy(shape, pshape(w), rank * sizeof(UW));
        UW io = UW(curio()), top = 0;
        for (uint32_t i = 0; i < rank; i++) top = std::max(top, shape[i]);
        uint32_t t = ET_INT8;
        if (top) t = wheretypes[wherecolumn(top - 1 + io)];
        wherebool(0);
        ProtectedLocal flat;
        protpush(&flat, reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = 0;
        UW f = pocketcount(P(flat.pocket));
        W* z = getarray(ET_NESTED, 1, f);
        result(A(z));
        if (!f) {
            W* v = getarray(t, 1, rank);
            std::memset(pdata(v), 0, (pwords(v) - 4) * sizeof(W));
            static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[0] = A(v);
        }
        acc_openas(&acc_right, &flat.pocket, AW_UINT64);
        for (UW j = 0; j < f; j++) {
            W* v = getarray(t, 1, rank);   // may move the result and the positions
            acc_step(&acc_right);
            UW p = acc_right.value.u64;
            for (uint32_t i = rank; i-- > 0;) {
                UW digit = p % shape[i] + io;
                p /= shape[i];
                switch (t) {
                case ET_INT8: static_cast<int8_t*>(pdata(v))[i] = int8_t(digit); break;
                case ET_INT16: static_cast<int16_t*>(pdata(v))[i] = int16_t(digit); break;
                case ET_INT32: static_cast<int32_t*>(pdata(v))[i] = int32_t(digit); break;
                default: static_cast<double*>(pdata(v))[i] = double(digit);
                }
            }
            static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[j] = A(v);
        }
        protdrop(&flat);
    }
    slotrelease(&reg(REG_LEFT).pocket);
}
