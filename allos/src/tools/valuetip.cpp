#include "tools/valuetip.h"

namespace {

bool anykeydown(const uint8_t* keys) {
    for (int i = 0; i < 256; i++)
        if (keys[i] & 0x80) return true;
    return false;
}

}  // namespace

TipVerdict valuetip_verdict(const TipMoment* m) {
    if (m->fatal) return TIP_FATAL;
    if (anykeydown(m->keys)) return TIP_KEYHELD;
    if (!m->sameframe) return TIP_OTHERFRAME;
    if (!m->moved) return TIP_STILL;
    if (!m->over) return TIP_NOTOVER;
    return TIP_LOOK;
}

bool valuetip_wanted(int32_t nameclass, int32_t editing) { return nameclass && nameclass != 15 && !editing; }

TipCell valuetip_cell(int32_t x, int32_t y, int32_t cw, int32_t lh) {
    return {cw > 0 ? x / cw : 0, lh > 0 ? y / lh : 0};
}

bool vtip_findname(const char32_t* line, UW n, const char16_t* name, UW col, UW* start, UW* end) {
    if (*name == u' ') name++;
    UW k = 0;
    while (name[k]) k++;
    if (!k || k > n) return false;
    for (UW p = col > k ? col - k : 0; p + k <= n; p++) {
        UW i = 0;
        while (i < k && line[p + i] == char32_t(name[i])) i++;
        if (i == k) {
            *start = p;
            *end = p + k;
            return true;
        }
    }
    return false;
}
