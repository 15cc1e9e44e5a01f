// The mark bits of a line's flag word: trace, stop and monitor, as the
// editor keeps them on its lines and the window side's margins show them.
#pragma once

#include <cstdint>

constexpr uint32_t LF_TRACE = 0x20, LF_STOP = 0x40, LF_MONITOR = 0x80, LF_MARKS = 0xE0;
