// The system's cryptographic random source on Windows: the runtime's rand_s.
#define _CRT_RAND_S
#include <stdlib.h>

#include "platform/prand.h"

bool sysrandom32(uint32_t* out, int* err) {
    unsigned int v;
    errno_t e = rand_s(&v);
    if (e != 0) {
        *err = int(e);
        return false;
    }
    *out = v;
    return true;
}
