// The input turnaround sequence: a few bytes written to a chosen descriptor
// each time the interpreter turns round to wait for input, so that the other
// end of a half-duplex line knows it may send.  Set with I-beam 8835.
#pragma once

#include <cstdint>

// The setting: mode 0 none, 1 a sequence of count bytes for descriptor fd.
struct Turnaround {
    int32_t mode;
    int16_t fd;
    uint64_t count;
    uint8_t bytes[16];
};
extern Turnaround turnaround;

// I-beam 8835 on the right register: the previous setting (¯1, or the
// descriptor followed by the bytes) into the result register; a scalar ¯1
// clears the setting, a vector of a descriptor and 1 to 16 bytes sets it, an
// array of rank 2 or more changes nothing.
void ibeam8835();
// The event handler: writes the sequence for events 12 and 13.
int turnaroundwrite(int event);
// Install the event handler.
void turnaround_init();
