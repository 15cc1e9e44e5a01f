#include "grid/objimage.h"

#include <initializer_list>

#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"

int gui_hasimage(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r) return 0;
    for (int c : {GC_CLASS, GC_OCXCLASS, GC_VBXCONTROL, GC_OCXCONTROL})
        if (r[RB_KIND] == c || r[RB_CLASS] == c) return 0;
    return 1;
}
