// A line-input callback for tests: each read returns fakeline.
#pragma once

#include <string>

#include "exec/aplio.h"

inline LineRecord fakerec;
inline std::u32string fakeline;
inline LineRecord* fakeinput() {
    fakerec = {fakeline.data(), int64_t(fakeline.size())};
    return &fakerec;
}
