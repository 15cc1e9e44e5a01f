// The workspace's view of the records of loaded type libraries: which
// pockets they are, and the hook told as one dies so that the COM pointer it
// keeps can go.
#pragma once

#include "memory/pocket.h"

// Tags 0x52C5 and 0x5305 to 0x5375 in steps of 0x10.
inline bool istlibobj(W* p) {
    uint32_t t = ptag(p);
    return t == 0x52C5 || (t >= 0x5305 && t <= 0x5375 && (t & 0xF) == 5);
}

extern void (*relhook_tlib)(W* p);
