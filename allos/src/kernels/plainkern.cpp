// The plain C++ kernels of the dispatch blocks, by slot (block A at 0, block B
// at 132).  An empty slot makes the drivers use their own element-wise loops.
#include "scalar/dispatch.h"

const AnyKernel plainkernels[PLAIN_SLOTS] = {};
