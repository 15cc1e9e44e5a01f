// Processor features read through CPUID.
#pragma once

#include <cstdint>

// The four result registers (EAX, EBX, ECX, EDX) of a CPUID leaf and sub-leaf;
// false (and zeros) when the processor does not offer that leaf.
bool cpu_id(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]);

// The extended control register XCR0: the register states the system saves
// (bit 1 XMM, bit 2 the upper halves of YMM).  Only when leaf 1 reports
// OSXSAVE (ECX bit 27): the instruction faults otherwise.
uint64_t cpu_xcr0();

// Leaf 7 EBX bit 8: the bit-deposit and bit-extract instructions.
bool cpu_has_bmi2();
