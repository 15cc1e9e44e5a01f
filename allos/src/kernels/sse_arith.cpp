// The 128-bit arithmetic, selection, square-root and squeeze kernels by slot.
#include "kernels/vfillarith.h"

void sse_fillarith(KernelSet& set) { vk::FillArith<vk::V128>{set}.all(); }
