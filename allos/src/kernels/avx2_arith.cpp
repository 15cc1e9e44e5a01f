// The 256-bit arithmetic, selection, square-root and squeeze kernels by slot
// (compiled for AVX2; run only where the start-up test allows).
#include "kernels/vfillarith.h"
#include "kernels/vwidth256.h"

void avx2_fillarith(KernelSet& set) { vk::FillArith<vk::V256>{set}.all(); }
