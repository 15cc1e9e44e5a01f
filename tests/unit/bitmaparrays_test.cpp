// A Bitmap's arrays made from its image, with the image's lock released
// also when the workspace is too full for them.
#include "graphics/imagearrays.h"

#include <gtest/gtest.h>

#include "graphics/dib.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "state/aplerror.h"

namespace {

int locks;   // images locked and not yet unlocked
DibMemory heap;
void* countlock(DibBlock b) {
    locks++;
    return heap.lock(b);
}
void countunlock(DibBlock b) {
    locks--;
    heap.unlock(b);
}
void madeplain(GuiCreateResult* r, int32_t n, int) { *r = GuiCreateResult{n, 0, 0, 0, 0, {}}; }

class BitmapArrays : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        heap = dibmemory;
        dibmemory.lock = countlock;
        dibmemory.unlock = countunlock;
        locks = 0;
        guisvc.create[GC_BITMAP] = madeplain;
    }
    void TearDown() override {
        run(U"⎕EX'fill'");
        dibmemory = heap;
        guisvc = saved;
        GuiFixture::TearDown();
    }
    GuiServices saved;
    // Bitmap bm with an image of width x height x bits of its own.
    static int32_t bitmapof(int32_t width, int32_t height, int bits, bool keepbits) {
        run(U"'bm'⎕WC'Bitmap' ('KeepBits' " + std::u32string(1, keepbits ? U'1' : U'0') + U")");
        int32_t n = objectnamed("bm");
        DibBlock b = dibnewfull(width, height, bits);
        EXPECT_NE(b, nullptr);
        recset<DibBlock>(guirec(n), BR_DIB, b);
        return n;
    }
    // The workspace filled a megabyte at a time until there is no room for another.
    static void fillworkspace() {
        run(U"fill←⍬");
        for (int i = 0; i < 4096 && runquiet(U"fill,←⊂131072⍴0.5") == 0; i++) {
        }
    }
};

void derivestandin(int32_t n) { bitmap_derivemissing(n); }

// Each reader of a 1000 x 1000 image's arrays meets a full workspace: WS
// FULL, and the image is not left locked; with room again they are made.
TEST_F(BitmapArrays, AFullWorkspaceLeavesTheImageUnlocked) {
    struct Case {
        const char32_t* read;
        int bits;
    };
    const Case cases[] = {
        {U"r←bm.CBits", 24},
        {U"r←bm.Bits", 8},
        {U"bm.KeepBits←1", 24},
        {U"bm.KeepBits←1", 8},
        {U"bm.CMap←0 3⍴0", 8},   // the Bits it no longer keeps derived first
    };
    auto was = bitmap_refreshhook;
    bitmap_refreshhook = derivestandin;
    for (const Case& c : cases) {
        std::string what(c.read, c.read + std::char_traits<char32_t>::length(c.read));
        what += " at " + std::to_string(c.bits) + " bits";
        int32_t n = bitmapof(1000, 1000, c.bits, false);
        fillworkspace();
        EXPECT_EQ(runquiet(c.read), uint32_t(ERR_WSFULL)) << what;
        EXPECT_EQ(locks, 0) << what;
        run(U"⎕EX'fill'");
        EXPECT_EQ(runquiet(c.read), 0u) << what;
        EXPECT_EQ(locks, 0) << what;
        dibfree(recget<DibBlock>(guirec(n), BR_DIB));
        recset<DibBlock>(guirec(n), BR_DIB, nullptr);
        run(U"⎕EX'bm' 'r'");
    }
    bitmap_refreshhook = was;
}

}  // namespace
