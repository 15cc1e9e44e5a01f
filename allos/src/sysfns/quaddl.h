// ⎕DL: a delay of the interpreter.
#pragma once

#include <cstdint>

// Wait at least ms milliseconds, looking for a strong interrupt between polls.
void waitms(uint64_t ms);

void quaddl_init();
