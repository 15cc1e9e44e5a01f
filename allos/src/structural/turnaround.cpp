// The input turnaround sequence and I-beam 8835.
#include "structural/turnaround.h"

#include "appshell/w3task.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/event.h"

Turnaround turnaround;

namespace {
[[noreturn]] void turnerr(uint32_t en, int line) { aplerror(en, 0, 0, "turnaround", line); }
}  // namespace

void ibeam8835() {
    // The previous setting first: the result is made before anything changes.
    const Turnaround& t = turnaround;
    W* z;
    if (t.mode == 0) {
        z = mkint(-1);
    } else {
        z = getarray(ET_INT16, 1, t.count + 1);
        int16_t* d = static_cast<int16_t*>(pdata(z));
        d[0] = t.fd;
        for (UW i = 0; i < t.count; i++) d[i + 1] = t.bytes[i];
    }
    reg(REG_RESULT).pocket = A(z);
    AccCursor c;
    acc_openas(&c, &reg(REG_RIGHT).pocket, ET_INT16);
    if (c.rank >= 2) {
        for (UW i = 0; i < c.count; i++) acc_step(&c);   // only checks the values
        reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
        return;
    }
    Turnaround staged{};
    if (c.rank == 0) {
        acc_step(&c);
        if (c.value.i16 != -1) turnerr(ERR_DOMAIN, 1);
    } else {
        if (c.count < 2 || c.count > 17) turnerr(ERR_LENGTH, 2);
        acc_step(&c);
        if (c.value.i16 < 0) turnerr(ERR_DOMAIN, 3);
        staged = {1, c.value.i16, c.count - 1, {}};
        for (UW i = 0; i < staged.count; i++) {
            acc_step(&c);
            if (c.value.i16 < 0 || c.value.i16 > 255) turnerr(ERR_DOMAIN, 4);
            staged.bytes[i] = uint8_t(c.value.i16);
        }
    }
    // the cursor lives in this frame: the register forgets it before the frame goes
    reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
    turnaround = staged;
}

int turnaroundwrite(int event) {
    if ((event != EV_TOPLEVEL && event != EV_LEAVE) || turnaround.mode != 1) return 0;
    // A descriptor that fails is dropped before the failure is reported:
    // otherwise every return to the top level would report it again.
    if (!w3writable(turnaround.fd)) turnaround.mode = 0;
    w3write(turnaround.fd, turnaround.bytes, turnaround.count);
    return 0;
}

void turnaround_init() { event_sethandler(ES_TURNAROUND, turnaroundwrite); }
