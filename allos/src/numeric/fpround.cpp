// The floating-point status and the x87 save brackets.
#include "numeric/fpround.h"

#include <xmmintrin.h>

uint32_t fpcheck() {
    const uint32_t csr = _mm_getcsr();
    const uint32_t f = csr & FP_FAULTS;
    if (f) _mm_setcsr(csr & ~f);
    return f;
}

void fpsave(FpSaveArea* area) {
    // fnsave reinitialises the unit after storing it.
    __asm__ volatile("fnsave %0" : "=m"(area->image));
}

void fprestore(const FpSaveArea* area) {
    __asm__ volatile("frstor %0" : : "m"(area->image));
}
