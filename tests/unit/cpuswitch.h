// Running a test with one processor feature bit on (when the processor has
// it) or off, whatever start-up recorded.
#pragma once

#include <cstdint>

#include "numeric/cpufeat.h"
#include "platform/pcpu.h"

// Word w of the feature words (2: leaf 1 ECX, 5: leaf 7 EBX) and its bit.
struct CpuSwitch {
    int w;
    uint32_t bit;
    uint32_t saved = 0;
    // false when the feature is wanted and the processor lacks it.
    bool set(bool on) {
        saved = cpufeatures[w];
        if (!on) {
            cpufeatures[w] &= ~bit;
            return true;
        }
        uint32_t r[4];
        bool leaf7 = w >= 4;
        if (!cpu_id(leaf7 ? 7 : 1, 0, r) || !(r[w % 4] & bit)) return false;
        cpufeatures[w] |= bit;
        return true;
    }
    void restore() { cpufeatures[w] = saved; }
};
