// ⎕DL: a delay of the interpreter.
#pragma once

#include <cstdint>

// Wait until ms milliseconds from start (on the wake-up clock) have passed,
// looking for a strong interrupt between polls.
void waitms(uint64_t start, uint64_t ms);

void quaddl_init();
