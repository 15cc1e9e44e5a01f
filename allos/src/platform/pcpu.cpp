#include "platform/pcpu.h"

#include <cpuid.h>

bool cpu_id(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]) {
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
    // The highest basic or extended leaf bounds what may be asked.
    if (__get_cpuid_max(leaf & 0x80000000u, nullptr) < leaf) return false;
    __cpuid_count(leaf, subleaf, regs[0], regs[1], regs[2], regs[3]);
    return true;
}

uint64_t cpu_xcr0() {
    uint32_t lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return uint64_t(hi) << 32 | lo;
}

bool cpu_has_bmi2() {
    static const bool has = [] {
        uint32_t r[4];
        return cpu_id(7, 0, r) && (r[1] >> 8 & 1);
    }();
    return has;
}
