// The development windows' frame: settings names, restored rectangles,
// fitting onto a monitor, and bitmap sizes.
#include "tools/devframe.h"

#include <cstdlib>
#include <initializer_list>

namespace {
// text followed by name and tail into out, cut to fit.
void joined(const char16_t* head, const char16_t* name, const char16_t* tail, char16_t* out, size_t cap) {
    size_t k = 0;
    for (const char16_t* part : {head, name, tail})
        for (const char16_t* c = part; *c && k + 1 < cap; c++) out[k++] = *c;
    if (cap) out[k] = 0;
}
}  // namespace

void frame_rectsetting(const char16_t* name, char16_t* out, size_t cap) {
    joined(u"WindowRects\\", name, u"", out, cap);
}

void frame_ontopsetting(const char16_t* name, char16_t* out, size_t cap) { joined(u"", name, u"OnTop", out, cap); }

FrameBox frame_restored(const FrameBox& saved, const FrameBox& current, bool keepsize) {
    if (!keepsize) return saved;
    return {saved.left, saved.top, saved.left + current.right - current.left,
            saved.top + current.bottom - current.top};
}

FrameBox fitonmonitor(int32_t anchorx, int32_t anchory, const FrameBox& r, const FrameBox& work, int32_t gap) {
    int32_t w = r.right - r.left, h = r.bottom - r.top, x = r.left, y = r.top;
    if (x + w > work.right) x = work.right - w;
    if (y + h > work.bottom) y = work.bottom - h;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    if (x < anchorx) y = anchory - h >= work.top ? anchory - h : anchory + gap;
    return {x, y, x + w, y + h};
}

const uint8_t* dib_bits(const DibHeader* h) { return reinterpret_cast<const uint8_t*>(h) + dibbitsoffset(h); }

uint64_t dib_imagesize(const DibHeader* h, int32_t width, int32_t height, int bits) {
    if (h && h->imagesize) return h->imagesize;
    return uint64_t(std::abs(int64_t(height))) * dibrowbytes(width, bits);
}
