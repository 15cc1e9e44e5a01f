// This thread's call-record top: how many calls through the COM thunks are in
// progress on it (the thunks raise and lower it; on systems without COM it
// stays 0).  fast_setjmp keeps it in word 0 of the buffer and fast_longjmp
// puts it back, so a recovery point that an error jumps to drops the records
// of the calls it leaves.
#pragma once

#include <cstdint>

extern "C" int64_t* comcalltop_at();
