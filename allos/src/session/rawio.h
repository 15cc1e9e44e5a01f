// ⎕ARBOUT and ⎕ARBIN: bytes written to, and read from, a descriptor of the
// system or a tied native file, past the session's character translation.
#pragma once

#include <cstdint>

// Install the handlers.
void rawio_init();
// Wait until fd has input, an interrupt is asked for, or the deadline (a
// tick count in ms, 0: none) passes; false on the deadline.
bool waitinput(int fd, uint64_t deadline);
