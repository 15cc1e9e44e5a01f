// Record values of older versions put right after a load.
#include "guiobj/guiupgrade.h"

#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"

namespace {

constexpr int SK_FONT = 16;

// A flag byte kept as a small positive number other than 0, 1 and 2 (read
// signed: 128 to 255 stay) becomes 0.
void flagbyte(uint8_t* r, UW at) {
    int8_t v = int8_t(r[at]);
    if (v >= 3) r[at] = 0;
}

}  // namespace

void fixrecordvalues(W* o) {
    uint8_t* r = guirec_of(o);
    UW n = guirec_bytes(o);
    if (r[RB_KIND] == SK_WINDOW && n >= 86) {
        flagbyte(r, 58);
        flagbyte(r, 62);
        // an Edit's or Label's field type of 10 or more: none, with its option word
        if ((r[RB_CLASS] == GC_EDIT || r[RB_CLASS] == GC_LABEL) && recget<int32_t>(r, 70) >= 10) {
            recset<int32_t>(r, 82, 1);
            for (int i = 70; i < 82; i++) r[i] = 0;
        }
    } else if (r[RB_KIND] == SK_FONT && n >= 39 && recget<int32_t>(r, 19) > 1000) {
        // a weight beyond the heaviest: a normal font's values
        recset<int64_t>(r, 19, 400);
        recset<int32_t>(r, 35, recget<int32_t>(r, 35) & ~0xF);
        recset<int64_t>(r, 11, 0);
        recset<int32_t>(r, 27, 16);
        recset<int32_t>(r, 31, 1);
    }
}
