// Bitmap objects made without windows whose image is the block a test puts
// in BitmapStandIn::picture (the one image every Bitmap has), for the code
// that reaches a Bitmap's image through imagebytes_bitmapdib.
#pragma once

#include "graphics/imagebytes.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"

struct BitmapStandIn {
    static inline DibBlock picture;
    GuiServices saved;
    DibBlock (*savedbm)(int32_t);

    static void made(GuiCreateResult* r, int32_t n, int) { *r = GuiCreateResult{n, 0, 0, 0, 0, {}}; }
    static DibBlock pictureof(int32_t) { return picture; }
    // Install the stand-ins with picture as the image.
    void install(DibBlock b) {
        saved = guisvc;
        savedbm = imagebytes_bitmapdib;
        guisvc.create[GC_BITMAP] = made;
        imagebytes_bitmapdib = pictureof;
        picture = b;
    }
    // Free the image and put back what was there.
    void restore() {
        dibfree(picture);
        picture = nullptr;
        imagebytes_bitmapdib = savedbm;
        guisvc = saved;
    }
};
