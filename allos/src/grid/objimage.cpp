#include "grid/objimage.h"

#include <initializer_list>

#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "ole/comhost.h"

int gui_hasimage(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r) return 0;
    for (int c : {GC_CLASS, GC_OCXCLASS, GC_VBXCONTROL})
        if (r[RB_KIND] == c || r[RB_CLASS] == c) return 0;
    // an ActiveX control draws its image only while it is hosted live
    if (r[RB_KIND] == GC_OCXCONTROL || r[RB_CLASS] == GC_OCXCONTROL) return guicomiface(n) != nullptr;
    return 1;
}
