// Services that operators and primitives share.
#include "operators/op.h"

#include "memory/acc.h"
#include "memory/memory.h"
#include "scalar/scalres.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {
constexpr int MSG_INVALIDAXIS = 43;
}  // namespace

int axislist(int32_t* out, uint32_t limit) {
    RegisterSlot& ax = reg(REG_AXIS);
    AccCursor c;
    acc_openas_msg(&c, &ax.pocket, ET_INT32, MSG_INVALIDAXIS);
    if (c.rank > 1) aplerror(ERR_RANK, MSG_INVALIDAXIS, 0, "op", 1);
    if (c.count > 15) aplerror(ERR_LENGTH, MSG_INVALIDAXIS, 0, "op", 2);
    int32_t io = curio();
    int n = int(c.count);
    for (int i = 0; i < n; i++) {
        acc_step(&c);
        uint32_t a = uint32_t(c.value.i32 - io);
        if (a >= limit) aplerror(ERR_RANK, MSG_INVALIDAXIS, 0, "op", 3);
        out[i] = int32_t(a);
    }
    slotrelease(&ax.pocket);
    return n;
}
