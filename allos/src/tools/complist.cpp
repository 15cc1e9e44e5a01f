#include "tools/complist.h"

#include <algorithm>

#include "format/casemap.h"

bool complist_keymatches(int32_t key, KeyDown down, int32_t shiftstate) {
    return key && down(key & 0xFF) && ((key >> 8) & 7) == shiftstate;
}

CompAction complist_keyaction(const int32_t k[COMPKEYS], KeyDown down, int32_t s) {
    auto m = [&](int i) { return complist_keymatches(k[i], down, s); };
    if (m(5)) return CA_REFILL;
    if (m(4)) return CA_COMMON;
    if (m(0) || m(1)) return CA_CHOOSE;
    if (m(2) || m(3)) return CA_HIDE;
    return CA_NONE;
}

int32_t complist_width(int32_t cols, int32_t longest, int32_t xwidth, int32_t rows, int32_t entries,
                       int32_t scrollbar) {
    int32_t c = std::max(std::min(cols, longest), 6);
    return c * xwidth + 6 + (entries > rows ? scrollbar : 0);
}

int32_t complist_height(int32_t rows, int32_t itemheight) { return rows * itemheight + itemheight / 2; }

int32_t complist_commonlen(const char16_t* a, const char16_t* b) {
    int32_t n = 0;
    while (a[n] && a[n] == b[n]) n++;
    return n;
}

bool complist_same(const char16_t* a, const char16_t* b) {
    int32_t n = complist_commonlen(a, b);
    return !a[n] && !b[n];
}

bool complist_beginswith(const char16_t* text, const char16_t* prefix) {
    for (; *prefix; text++, prefix++)
        if (!*text || caselower(*text) != caselower(*prefix)) return false;
    return true;
}
