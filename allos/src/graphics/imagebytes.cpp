// A Bitmap's image as PNG or GIF bytes, and image bytes back into a DIB.
#include "graphics/imagebytes.h"

#include <cstdlib>
#include <cstring>

#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "guiobj/guitcp.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

DibBlock nobitmapdib(int32_t) { return nullptr; }

// One stored row as RGB numbers into out, through the kernels of its depth.
void rowrgb(const DibHeader* h, const uint8_t* row, const uint32_t* table, const DibMasks& m, int32_t* out) {
    int bits = h->bitcount ? h->bitcount : 1;
    if (bits <= 8) rowtocbitsindexed(out, row, h->width, bits, table);
    else if (bits == 24 && h->compression == DIB_RGB) rowtocbits24(out, row, h->width);
    else rowtocbitsmasked(out, row, h->width, bits / 8, m);
}

void freebytes(void* p) { std::free(p); }

// The bytes as a new vector of 8-bit integers; the block is freed whatever happens.
W bytevector(EncodedBytes e) {
    ErrorCleanup undo;
    errclean_push(&undo, freebytes, e.bytes);
    W* v = getarray(ET_INT8, 1, e.count);
    std::memcpy(pdata(v), e.bytes, e.count);
    errclean_pop(&undo);
    std::free(e.bytes);
    return A(v);
}

// The Bitmap a message item names: DOMAIN ERROR for anything else.
int32_t bitmapnamed(W item) {
    if (!item) APLERR(ERR_DOMAIN);
    ProtectedLocal it;
    protpush(&it, si_ref(item));
    int32_t obj = gui_objofitem(&it.pocket);
    protdrop(&it);
    if (!obj || guirec(obj)[RB_CLASS] != GC_BITMAP) APLERR(ERR_DOMAIN);
    return obj;
}

// The format a TCPSendPicture names: GIF without one; "PNG" or "GIF" exactly,
// as a character vector.
int formatnamed(W item) {
    if (!item) return IMG_GIF;
    W* v = P(item);
    if (pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
    if (prank(v) > 1) APLERR(ERR_RANK);
    char16_t t[4] = {};
    if (pocketcount(v) == 3) gui_text16(v, t);
    if (t[0] == u'P' && t[1] == u'N' && t[2] == u'G') return IMG_PNG;
    if (t[0] == u'G' && t[1] == u'I' && t[2] == u'F') return IMG_GIF;
    APLERR(ERR_DOMAIN);
}

// The bytes of Bitmap n; false when none could be made.
bool bitmapbytes(int32_t n, int format, EncodedBytes* out) {
    return dibencode(imagebytes_bitmapdib(n), format, out);
}

}  // namespace

DibBlock (*imagebytes_bitmapdib)(int32_t n) = nobitmapdib;
DibBlock (*imagebytes_otherdecoder)(const uint8_t* bytes, size_t n, bool premultiply);

uint32_t* dibtopixels(const DibHeader* h, bool* alpha) {
    int32_t w = h->width, hh = h->height;
    auto* px = static_cast<uint32_t*>(std::malloc(size_t(w) * size_t(hh) * 4));
    auto* rgb = static_cast<int32_t*>(std::malloc(size_t(w) * 4));
    if (!px || !rgb) {
        std::free(px);
        std::free(rgb);
        return nullptr;
    }
    uint32_t table[256] = {};
    dibrgbtable(h, table);
    DibMasks m = dibmasks(h);
    uint64_t stride = dibrowbytes(w, h->bitcount ? h->bitcount : 1);
    const uint8_t* bits = dibbits(h);
    bool is32 = h->bitcount == 32, anyalpha = false;
    for (int32_t y = 0; y < hh; y++) {
        const uint8_t* row = bits + uint64_t(hh - 1 - y) * stride;
        uint32_t* out = px + size_t(y) * size_t(w);
        rowrgb(h, row, table, m, rgb);
        for (int32_t x = 0; x < w; x++) {
            uint32_t a = is32 ? row[4 * x + 3] : 255;
            anyalpha |= a != 0;
            out[x] = a << 24 | (uint32_t(rgb[x]) & 0xFFFFFF);
        }
    }
    std::free(rgb);
    *alpha = is32 && anyalpha;
    if (is32 && !anyalpha)
        for (size_t i = 0, k = size_t(w) * size_t(hh); i < k; i++) px[i] |= 0xFF000000u;
    if (*alpha) {
        // an image of alpha 255 throughout is opaque
        bool partial = false;
        for (size_t i = 0, k = size_t(w) * size_t(hh); i < k && !partial; i++) partial = px[i] >> 24 != 255;
        *alpha = partial;
    }
    return px;
}

bool dibencode(DibBlock b, int format, EncodedBytes* out) {
    if (!b) return false;
    const DibHeader* h = diblock(b);
    bool alpha = false, ok = false;
    if (uint32_t* px = dibtopixels(h, &alpha)) {
        PixelImage img{h->width, h->height, px, alpha};
        ok = format == IMG_PNG ? png_encode(img, out) : gif_encode(img, out);
        std::free(px);
    }
    dibunlock(b);
    return ok;
}

DibBlock imagebytes_todib(const uint8_t* bytes, size_t n, bool premultiply) {
    if (!png_signature(bytes, n)) return imagebytes_otherdecoder ? imagebytes_otherdecoder(bytes, n, premultiply) : nullptr;
    DecodedImage d{};
    if (!png_decode(bytes, n, &d)) return nullptr;
    DibBlock b = nullptr;
    if (d.alpha) {
        // blue, green, red, alpha in memory is 0xAARRGGBB read little-endian
        b = dibfromargb(d.width, d.height, reinterpret_cast<const uint8_t*>(d.pixels), premultiply);
    } else if ((b = dibnewfull(d.width, d.height, 24))) {
        DibHeader* h = diblock(b);
        uint64_t stride = dibrowbytes(d.width, 24);
        for (int32_t y = 0; y < d.height; y++) {
            uint8_t* row = dibbits(h) + uint64_t(d.height - 1 - y) * stride;
            const uint32_t* in = d.pixels + size_t(y) * size_t(d.width);
            for (int32_t x = 0; x < d.width; x++) {
                row[3 * x] = uint8_t(in[x]);
                row[3 * x + 1] = uint8_t(in[x] >> 8);
                row[3 * x + 2] = uint8_t(in[x] >> 16);
            }
        }
        dibunlock(b);
    }
    std::free(d.pixels);
    return b;
}

int32_t imagebytes_method(int32_t n, int ev, int perform) {
    const uint8_t* r = guirec(n);
    if (ev == EV_TCPSENDPICTURE) {
        if (r[RB_CLASS] != GC_TCPSOCKET) return 1;
        if (msg_count() > 4) APLERR(ERR_LENGTH);
        int32_t bm = bitmapnamed(msg_item(2));
        int format = formatnamed(msg_item(3));
        if (!perform) return 1;
        EncodedBytes e{};
        int32_t sent = 0;
        if (bitmapbytes(bm, format, &e)) {
            ProtectedLocal bytes;
            protpush(&bytes, bytevector(e));
            tcp_sendbytes(n, &bytes.pocket);
            sent = int32_t(pocketcount(P(bytes.pocket)));
            protdrop(&bytes);
        }
        gui_methodresult(A(mkint(sent)));
        return 1;
    }
    if (r[RB_CLASS] != GC_BITMAP || !perform) return 1;
    EncodedBytes e{};
    if (bitmapbytes(n, ev == EV_MAKEPNG ? IMG_PNG : IMG_GIF, &e)) gui_methodresult(bytevector(e));
    else if (ev == EV_MAKEGIF) APLERR(ERR_LIMIT);
    return 1;
}
