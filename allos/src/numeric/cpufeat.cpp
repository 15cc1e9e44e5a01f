#include "numeric/cpufeat.h"

#include "platform/pcpu.h"

uint32_t cpufeatures[8];
uint64_t cpuxcr0;

void cpufeat_init() {
    cpu_id(1, 0, cpufeatures);
    cpu_id(7, 0, cpufeatures + 4);
    cpuxcr0 = cpufeatures[2] >> 27 & 1 ? cpu_xcr0() : 0;
}
