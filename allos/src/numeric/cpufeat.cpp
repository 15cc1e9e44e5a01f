#include "numeric/cpufeat.h"

#include "platform/pcpu.h"

uint32_t cpufeatures[8];

void cpufeat_init() {
    cpu_id(1, 0, cpufeatures);
    cpu_id(7, 0, cpufeatures + 4);
}
