// I-beam 1500: mark, query and unmark hashed arrays.
#include "search/hashedarray.h"

#include "exec/vref.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"

namespace {

constexpr int MSG_BADLEFT = 41;   // "Invalid left argument"

void moveright() {
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
}

}  // namespace

void hashedarray(int32_t) {
    W l = reg(REG_LEFT).pocket;
    int32_t mode = isref(l) ? pock_intat(P(l), 0, 0) : 0;
    W w = reg(REG_RIGHT).pocket;
    switch (mode) {
    case 0:
        if (!ishashed(w)) {
            W* h = vref_new(6, VR_HASHED);
            h[VR_VALUE] = reg(REG_RIGHT).pocket;   // read after the allocation, which may move it
            reg(REG_RIGHT) = RegisterSlot{A(h), 0, 0};
        }
        return moveright();
    case 1:
        reg(REG_RESULT).pocket = A(mkint(!ishashed(w) ? 0 : isref(P(w)[HA_TABLE]) ? 2 : 1));
        return;
    case 2:
        if (!ishashed(w)) return moveright();
        pcount(P(P(w)[VR_VALUE]))++;
        reg(REG_RESULT).pocket = P(w)[VR_VALUE];
        return;
    default:
        aplerror(ERR_DOMAIN, MSG_BADLEFT, 0, "hashedarray", 53);
    }
}
