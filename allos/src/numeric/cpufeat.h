// The processor feature words, read once at start-up.
#pragma once

#include <cstdint>

// EAX, EBX, ECX, EDX of CPUID leaf 1, then of leaf 7 sub-leaf 0 when the
// processor has it.  All zero until cpufeat_init runs, so code called before
// start-up takes its plain paths.
extern uint32_t cpufeatures[8];

// XCR0 when the system offers it (leaf 1 OSXSAVE), else 0.
extern uint64_t cpuxcr0;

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

// The 256-bit kernels may run: the processor has AVX2 (leaf 7 EBX bit 5)
// and AVX with OSXSAVE (leaf 1 ECX bits 28 and 27), and the system saves
// the XMM and YMM states (XCR0 bits 1 and 2); without the last, the first
// 256-bit instruction faults.
constexpr bool avx2_usable(uint32_t leaf1ecx, uint32_t leaf7ebx, uint64_t xcr0) {
    return (leaf7ebx >> 5 & 1) && (leaf1ecx >> 27 & 3) == 3 && (xcr0 & 6) == 6;
}
inline bool has_avx2() { return avx2_usable(cpufeatures[2], cpufeatures[5], cpuxcr0); }

// The 512-bit kernels may run: the 256-bit ones may, the processor has
// AVX-512 Foundation (leaf 7 EBX bit 16), and the system saves the mask and
// upper ZMM states as well (XCR0 bits 5 to 7).
constexpr bool avx512_usable(uint32_t leaf1ecx, uint32_t leaf7ebx, uint64_t xcr0) {
    return avx2_usable(leaf1ecx, leaf7ebx, xcr0) && (leaf7ebx >> 16 & 1) && (xcr0 & 0xE0) == 0xE0;
}
inline bool has_avx512() { return avx512_usable(cpufeatures[2], cpufeatures[5], cpuxcr0); }

// Store the feature words; start-up calls it once before any APL code runs.
void cpufeat_init();
