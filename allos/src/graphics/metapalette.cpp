// Pen and brush colours of metafile records.
#include "graphics/metapalette.h"

namespace {

constexpr uint16_t META_CREATEPENINDIRECT = 0x02FA, META_CREATEBRUSHINDIRECT = 0x02FC;

uint32_t rd32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

void metapalette_start(MetaPalette* p) {
    p->colour[0] = 0;
    p->count = 1;
}

void metapalette_record(MetaPalette* p, const uint8_t* rec, size_t n) {
    if (n < 6 || p->count >= 256) return;
    uint16_t fn = uint16_t(rec[4] | rec[5] << 8);
    size_t at = fn == META_CREATEPENINDIRECT ? 12 : fn == META_CREATEBRUSHINDIRECT ? 8 : 0;
    if (!at || n < at + 4) return;
    uint32_t c = rd32(rec + at) & 0xFFFFFF;
    for (int i = 0; i < p->count; i++)
        if ((p->colour[i] & 0xFFFFFF) == c) return;
    p->colour[p->count++] = c;
}
