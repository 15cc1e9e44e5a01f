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

FrameBox frame_titlefree(uint32_t style, uint32_t exstyle, int32_t width, const FrameMetrics& m) {
    bool thick = style & FS_THICKFRAME, border = style & FS_BORDER;
    int32_t edge = thick ? m.cxframe + 1 : border ? m.cxdlgframe + 1 : 0;
    int32_t left = (style & FS_SYSMENU ? m.cxsize + 2 : 0) + edge;
    int32_t top = thick ? m.cyframe : border ? m.cydlgframe + 1 : 0;
    int32_t buttons = (exstyle & FSX_CONTEXTHELP ? 1 : 0) + (style & FS_MINIMIZEBOX ? 1 : 0) +
                      (style & FS_MAXIMIZEBOX ? 1 : 0) + (style & FS_SYSMENU ? 1 : 0);
    int32_t right = width - m.cxborder - buttons * m.cxsize - (thick ? m.cxframe : 0);
    return {left, top, right, m.cycaption + top - 2};
}

const uint8_t* dib_bits(const DibHeader* h) { return reinterpret_cast<const uint8_t*>(h) + dibbitsoffset(h); }

uint64_t dib_imagesize(const DibHeader* h, int32_t width, int32_t height, int bits) {
    if (h && h->imagesize) return h->imagesize;
    return uint64_t(std::abs(int64_t(height))) * dibrowbytes(width, bits);
}
