// Niladic system names.
#include "sysfns/quadcons.h"

#include "memory/memory.h"
#include "state/aplerror.h"
#include "wsimage/syscmd.h"

void quadcons(int code) {
    switch (code) {
    case 23:   // ⎕OFF: the value written after it, if any, is in the right register
        sys_off(nullptr, 0);
    default:
        APLERR(ERR_NONCE);
    }
}
