#include "tools/colorpick.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
constexpr int32_t DEFAULTCOUNT = 16;

int32_t scaled(int32_t n, int32_t dpi) { return int32_t((int64_t(n) * dpi + 48) / 96); }

}  // namespace

const uint32_t colorpick_defaultpalette[16] = {
    rgb(0, 0, 0),     rgb(255, 255, 255), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(0, 0, 255),   rgb(255, 255, 0),
    rgb(0, 255, 255), rgb(255, 0, 255),   rgb(192, 192, 192), rgb(192, 0, 0), rgb(0, 192, 0),   rgb(0, 0, 192),
    rgb(192, 192, 0), rgb(0, 192, 192),   rgb(192, 0, 192), rgb(128, 128, 128),
};

ColorPick* colorpick_new(uint32_t flags) {
    auto* r = static_cast<ColorPick*>(std::calloc(1, sizeof(ColorPick)));
    if (!r) return nullptr;
    r->flags = flags;
    r->columns = r->rows = 4;
    if (!colorpick_setlist(r, 0, nullptr, DEFAULTCOUNT) || !colorpick_setlist(r, 1, nullptr, DEFAULTCOUNT)) {
        colorpick_free(r);
        return nullptr;
    }
    return r;
}

void colorpick_free(ColorPick* r) {
    if (!r) return;
    std::free(r->palette);
    std::free(r->custom);
    std::free(r);
}

uint32_t* colorpick_setlist(ColorPick* r, int which, const uint32_t* colours, int32_t count) {
    if (!colours) count = DEFAULTCOUNT;
    if (count <= 0) return nullptr;
    // the colour dialog reads and writes 16 custom colours, however few were given
    auto* a = static_cast<uint32_t*>(std::calloc(size_t(which == 1 && count < DEFAULTCOUNT ? DEFAULTCOUNT : count),
                                                 sizeof(uint32_t)));
    if (!a) return nullptr;
    if (colours) std::memcpy(a, colours, size_t(count) * sizeof(uint32_t));
    else if (which == 0) std::memcpy(a, colorpick_defaultpalette, sizeof colorpick_defaultpalette);
    uint32_t*& list = which == 0 ? r->palette : r->custom;
    int32_t& n = which == 0 ? r->palettecount : r->customcount;
    std::free(list);
    list = a;
    n = count;
    return a;
}

uint32_t colorpick_getlist(const ColorPick* r, int which, uint32_t* buffer) {
    if (!r) return 0;
    const uint32_t* list = which == 0 ? r->palette : r->custom;
    int32_t n = which == 0 ? r->palettecount : r->customcount;
    if (buffer) std::memcpy(buffer, list, size_t(n) * sizeof(uint32_t));
    return which == 0 ? uint32_t(r->rows) << 16 | (uint32_t(r->columns) & 0xFFFF) : 1u << 16 | uint32_t(n);
}

PickLayout colorpick_layout(PickRect item, uint32_t flags, int32_t arrowwidth, int32_t dpi) {
    PickLayout l{};
    int32_t s3 = scaled(3, dpi), s4 = scaled(4, dpi);
    l.hasarrow = !(flags & CP_NOARROW);
    l.swatch = {item.left + s4, item.top + s3, item.right - s4, item.bottom - s4};
    if (l.hasarrow) {
        l.swatch.right -= arrowwidth + scaled(7, dpi);
        l.arrow = {item.right - s4 - arrowwidth, item.top + s3, item.right - s4, item.bottom - s4};
        l.separatorx = l.arrow.left - scaled(2, dpi);
        l.separatortop = item.top + s3;
        l.separatorbottom = item.bottom - s3;
    }
    return l;
}
