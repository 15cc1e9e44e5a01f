// The processor feature words, read once at start-up.
#pragma once

#include <cstdint>

// EAX, EBX, ECX, EDX of CPUID leaf 1, then of leaf 7 sub-leaf 0 when the
// processor has it.  All zero until cpufeat_init runs, so code called before
// start-up takes its plain paths.
extern uint32_t cpufeatures[8];

// Leaf 1 ECX bit 19.
constexpr uint32_t CPU_SSE41 = 1u << 19;

inline bool has_sse41() { return (cpufeatures[2] & CPU_SSE41) != 0; }

// Store the feature words; start-up calls it once before any APL code runs.
void cpufeat_init();
