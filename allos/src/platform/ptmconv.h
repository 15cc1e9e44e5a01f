// Broken-down local time to and from the layout of the environment's time
// services: year, month (1-12), day, hour, minute, second, a seventh item.
#pragma once

#include <cstdint>
#include <cstring>
#include <ctime>

inline void tmtoitems(const std::tm& lt, int32_t t[7]) {
    int32_t v[7] = {lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, 0};
    std::memcpy(t, v, sizeof v);
}

// The six items as a local time whose daylight saving the library decides.
inline std::tm itemstotm(const int32_t t[7]) {
    std::tm lt{};
    lt.tm_year = t[0] - 1900;
    lt.tm_mon = t[1] - 1;
    lt.tm_mday = t[2];
    lt.tm_hour = t[3];
    lt.tm_min = t[4];
    lt.tm_sec = t[5];
    lt.tm_isdst = -1;
    return lt;
}
