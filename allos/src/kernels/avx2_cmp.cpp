// The 256-bit comparison, first-hit and logical-not kernels by slot
// (compiled for AVX2; run only where the start-up test allows).
#include "kernels/vfillcmp.h"
#include "kernels/vwidth256.h"

void avx2_fillcmp(KernelSet& set) { vk::FillCmp<vk::V256>{set}.all(); }
