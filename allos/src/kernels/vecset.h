// A set of vector kernels by slot, in the numbering of the plain kernel
// table (block A at 0, block B at BLOCKA_SLOTS), with each kernel's name.
// A null slot leaves the kernel below it in place.
#pragma once

#include "scalar/dispatch.h"

struct KernelSet {
    AnyKernel k[PLAIN_SLOTS];
    char name[PLAIN_SLOTS][24];
    const char* width;   // in every name after the family: "" or "256"
};

// The 128-bit set (SSE2 only; every x86-64 processor has it).
const KernelSet& ssekernels();
// The 256-bit set (AVX2).  Built on first use, which only a processor that
// passes has_avx2 may make: its building code is compiled for AVX2 too.
const KernelSet& avx2kernels();

// Type codes of kernel names: b, i8, i16, i32, f64.
const char* kerntypename(uint32_t t);
// Slot s of the set: the kernel f, named family<width>_<types...>.
void kernset(KernelSet& set, int s, AnyKernel f, const char* family, uint32_t t1, uint32_t t2 = 0);

// The families of each set, by source file.
void sse_fillarith(KernelSet& set);
void sse_fillcmp(KernelSet& set);
void avx2_fillarith(KernelSet& set);
void avx2_fillcmp(KernelSet& set);
