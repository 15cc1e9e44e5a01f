// The member list's size text.
#include "tools/wslist.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

char16_t* fmtsize(uint64_t count, char16_t* buf, size_t cap, bool withbytes) {
    static const char* const units[] = {"b", "Kb", "Mb", "Gb", "Tb", "Pb", "Eb", "Zb", "Yb"};
    if (cap == 0) return buf;
    char text[96];
    if (count == UINT64_MAX) {
        std::strcpy(text, "N/A");
    } else {
        double q = double(count);
        int k = 0;
        for (; q > 1024 && k < 8; k++) q /= 1024;
        int n = std::snprintf(text, sizeof text, "%-9.4g", q);
        char* blank = std::strchr(text, ' ');
        if (blank) n = int(blank - text);
        n += std::snprintf(text + n, sizeof text - size_t(n), "%s", units[k]);
        // the whole count: a 32-bit figure would be wrong past 2 GB
        if (withbytes) std::snprintf(text + n, sizeof text - size_t(n), " (%" PRIu64 " bytes)", count);
    }
    size_t i = 0;
    for (; text[i] && i + 1 < cap; i++) buf[i] = char16_t(text[i]);
    buf[i] = 0;
    return buf;
}
