#include "grid/gridcellobjs.h"

#include "graphics/grafx.h"
#include "guiobj/guitable.h"

int32_t grid_resetcellobjs(int32_t n) {
    // the side record of kept bounds follows only while the grid's area is the loaded one
    grafx_setarea(n);
    int32_t shown = 0;
    guichild_find(
        n,
        [](int32_t c, void* count) {
            if (recflags(guirec(c)) & GF_VISIBLE) ++*static_cast<int32_t*>(count);
            grafx_freergns(c);
            return 0;
        },
        &shown);
    return shown;
}
