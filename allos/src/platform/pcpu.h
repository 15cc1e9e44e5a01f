// Processor features read through CPUID.
#pragma once

#include <cstdint>

// The four result registers (EAX, EBX, ECX, EDX) of a CPUID leaf and sub-leaf;
// false (and zeros) when the processor does not offer that leaf.
bool cpu_id(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]);

// Leaf 7 EBX bit 8: the bit-deposit and bit-extract instructions.
bool cpu_has_bmi2();
