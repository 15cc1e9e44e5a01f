// The vector driver: the arrangements of two simple arrays that are settled
// without the descriptor path, most of them without reading the data.  Every
// case it declines runs through the function descriptors (arith.cpp), which
// reach the dispatch-block kernels through their whole-array loops.
#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "scalar/arith.h"
#include "state/util.h"

namespace {

// What x f x is, by function code: 0 zeros, 1 x itself, 2 ~x, 3 ones,
// 4 nothing special, 5 |x.
constexpr uint8_t sameargtable[25] = {0, 4, 4, 0, 4, 3, 1, 1, 4, 3, 0, 3, 4, 4, 4,
                                      5, 5, 2, 2, 0, 3, 3, 3, 0, 0};

constexpr uint32_t NUMBITS = 1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32 | 1u << ET_FLOAT;
constexpr uint32_t CHARBITS = 1u << ET_CHAR8 | 1u << ET_WCHAR8 | 1u << ET_WCHAR16 | 1u << ET_WCHAR32;

inline bool ischar(uint32_t t) { return (CHARBITS >> t) & 1; }

void takeright() {
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = {};
}

// All zeros or all ones shaped like the pocket in slot: the shared scalar for
// a scalar, an int8 array of one element, else a boolean array.
void constresult(int slot, int v) {
    W* a = P(reg(slot).pocket);
    uint32_t rank = prank(a);
    UW n = pocketcount(a);
    if (rank == 0) {
        W s = rootarea[v ? RW_ONE : RW_ZERO];
        pcount(P(s))++;
        reg(REG_RESULT).pocket = s;
        return;
    }
    W* z = getarray(n == 1 ? ET_INT8 : ET_BOOL, rank, n);
    a = P(reg(slot).pocket);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = pshape(a)[i];
    if (n == 1) *static_cast<int8_t*>(pdata(z)) = int8_t(v);
    else std::memset(pdata(z), v ? 0xFF : 0, (n + 7) / 8);
    reg(REG_RESULT).pocket = A(z);
}

// Both registers hold the same pocket.
bool sameargs(int code, uint32_t t) {
    if (ischar(t) && code != 0 && code != 21 && code != 24) return false;
    if ((t == ET_DECF_BID || t == ET_DECF_DPD) && curfr() == 645) return false;
    if (t == ET_CMPX && ((code >= 6 && code <= 7) || (code >= 15 && code <= 16) || (code >= 19 && code <= 23 && code != 21)))
        return false;
    uint8_t b = sameargtable[code];
    if (code == 5 && curdiv()) {   // x÷x is x≠0 under ⎕DIV 1: a general case
        return false;
    }
    if (b == 0 || b == 3) constresult(REG_RIGHT, b == 3);
    else if (b == 1) takeright();
    else return false;
    return true;
}

}  // namespace

bool scaldyadic(int code) {
    if (code == 1 || code == 13 || code == 14 || code > 24) return false;
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    uint32_t lt = ptype(P(l)), rt = ptype(P(r));
    if (l == r && lt != ET_BOOL) return sameargs(code, lt);
    UW lc = pocketcount(P(l)), rc = pocketcount(P(r));
    int kind = (lc != 1) + 2 * (rc != 1);
    if (kind == 0) return false;
    if (kind == 3) {
        uint32_t rank = prank(P(l));
        if (rank != prank(P(r))) aplerror(ERR_RANK, 86, 0, "scald", 753);
        for (uint32_t i = 0; i < rank; i++)
            if (pshape(P(l))[i] != pshape(P(r))[i]) aplerror(ERR_LENGTH, 82, 0, "scald", 759);
    }
    int many = kind == 1 ? REG_LEFT : REG_RIGHT;
    bool lnum = (NUMBITS >> lt) & 1, rnum = (NUMBITS >> rt) & 1;
    if (!lnum || !rnum) {
        // = and ≠ between characters and numbers: decided by the types alone
        if ((code == 21 || code == 24) && ((ischar(lt) && rnum) || (lnum && ischar(rt)))) {
            constresult(many, code == 24);
            return true;
        }
        return false;
    }
    if ((kind == 3 ? lc : pocketcount(P(reg(many).pocket))) == 0) {   // an empty result
        reg(REG_RESULT).pocket = reg(many).pocket;
        reg(many) = {};
        return true;
    }
    return false;
}
