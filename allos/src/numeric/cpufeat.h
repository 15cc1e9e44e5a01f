// The processor feature words, read once at start-up.
#pragma once

#include <cstdint>

// EAX, EBX, ECX, EDX of CPUID leaf 1, then of leaf 7 sub-leaf 0 when the
// processor has it.  All zero until cpufeat_init runs, so code called before
// start-up takes its plain paths.
extern uint32_t cpufeatures[8];

// Leaf 1 ECX bits 9, 19 and 20; leaf 7 EBX bit 8.
constexpr uint32_t CPU_SSSE3 = 1u << 9;
constexpr uint32_t CPU_SSE41 = 1u << 19;
constexpr uint32_t CPU_SSE42 = 1u << 20;
constexpr uint32_t CPU_BMI2 = 1u << 8;

inline bool has_ssse3() { return (cpufeatures[2] & CPU_SSSE3) != 0; }
inline bool has_sse41() { return (cpufeatures[2] & CPU_SSE41) != 0; }
// The CRC32 instruction (CRC-32C).
inline bool has_sse42() { return (cpufeatures[2] & CPU_SSE42) != 0; }
// Bit deposit and extract (PDEP, PEXT).
inline bool has_bmi2() { return (cpufeatures[5] & CPU_BMI2) != 0; }

// Store the feature words; start-up calls it once before any APL code runs.
void cpufeat_init();
