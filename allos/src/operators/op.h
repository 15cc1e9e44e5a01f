// Services that operators and primitives share.
#pragma once

#include <cstdint>

// Read the axis register as axis numbers less ⎕IO into out (room for 15)
// and release it; the count.  RANK ERROR above rank 1 or for an axis not
// below limit, LENGTH ERROR for more than 15 axes, all "Invalid axis".
int axislist(int32_t* out, uint32_t limit);
