// Test helpers for code that signals APL errors.
#pragma once

#include <csetjmp>
#include <cstdint>

#include "state/aplerror.h"

// Run f under a recovery point; 0 when it returned, else the error number it signalled.
// Only trivially destructible locals may live in f's frame.
template <class F>
uint32_t apl_catch(F f) {
    std::jmp_buf b;
    std::jmp_buf* saved = startup_jmp;
    startup_jmp = &b;
    if (setjmp(b)) {
        startup_jmp = saved;
        return lasterr.en;
    }
    f();
    startup_jmp = saved;
    return 0;
}
