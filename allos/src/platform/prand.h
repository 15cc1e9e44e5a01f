// The system's cryptographic random source.
#pragma once

#include <cstdint>

// One uniformly distributed 32-bit value; false (with the system's error code
// in *err) when the source failed.
bool sysrandom32(uint32_t* out, int* err);
