// The 128-bit comparison, first-hit and logical-not kernels by slot.
#include "kernels/vfillcmp.h"

void sse_fillcmp(KernelSet& set) { vk::FillCmp<vk::V128>{set}.all(); }
