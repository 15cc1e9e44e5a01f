// The geometry of tab sets.
#include "controls/tablayout.h"

#include <algorithm>
#include <cmath>

#include "controls/frames.h"

void tabshape_points(TabPoint out[8], int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t inset,
                     int32_t side) {
    int32_t l = left + inset, t = top + inset, r = right - inset, b = bottom - inset;
    switch (side) {
    case TAB_TOP: {
        const TabPoint p[8] = {{l, t - 1},     {l, b - 2},     {l + 2, b}, {r - 3, b},
                               {r - 1, b - 2}, {r - 1, t - 1}, {l, t + 1}, {r - 1, t + 1}};
        std::copy(p, p + 8, out);
        break;
    }
    case TAB_LEFT: {
        const TabPoint p[8] = {{l - 1, t},     {r - 3, t},     {r - 1, t + 2}, {r - 1, b - 2},
                               {r - 3, b},     {l - 2, b},     {l - 2, b},     {l - 1, t}};
        std::copy(p, p + 8, out);
        break;
    }
    case TAB_RIGHT: {
        const TabPoint p[8] = {{r, t},     {l + 2, t}, {l, t + 2},     {l, b - 2},
                               {l + 2, b}, {r, b},     {l + 1, b},     {l + 1, t}};
        std::copy(p, p + 8, out);
        break;
    }
    default: {
        const TabPoint p[8] = {{l, b},         {l, t + 2},     {l + 2, t}, {r - 3, t},
                               {r - 1, t + 2}, {r - 1, b},     {l, b + 1}, {r - 1, b + 1}};
        std::copy(p, p + 8, out);
        break;
    }
    }
}

void tabshape_regionpoints(TabPoint out[6], int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t side) {
    TabPoint p[8];
    tabshape_points(p, left, top, right, bottom, 0, side);
    bool across = side != TAB_LEFT && side != TAB_RIGHT;
    for (int i = 0; i < 6; i++) {
        out[i] = p[i];
        // the points on the right edge of a tab open at the top or bottom
        if (across && i >= 3) out[i].x++;
    }
}

int32_t tab_borderwidth(int32_t edgecode, int32_t border) {
    return (edgecode == EDGE_DEFAULT ? 0 : borderwidth(edgecode)) + (border != 0);
}

namespace {
int32_t bringin(int32_t barlow, int32_t barhigh, int32_t low, int32_t high) {
    return std::max(barlow - low, std::min(barhigh - high, 0));
}
}  // namespace

TabShift tabbar_scrolldelta(PixRect bar, PixRect tab) {
    return {bringin(bar.left, bar.right, tab.left, tab.right), bringin(bar.top, bar.bottom, tab.top, tab.bottom)};
}

int32_t tabbar_stepfrom(int32_t count, int32_t from, bool forward, bool (*accept)(int32_t, void*), void* arg) {
    if (count <= 0 || from < 0 || from >= count) return -1;
    for (int32_t i = from;;) {
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        if (i == from) return -1;
        if (accept(i, arg)) return i;
    }
}

TabStrip tabstrip_place(PixRect tab, int32_t m, int32_t side, int32_t width, int32_t height) {
    bool across = side != TAB_LEFT && side != TAB_RIGHT, openlow = side == TAB_TOP || side == TAB_LEFT;
    // along the tab less its far pixel; m deep before its low edge or past its high one
    int32_t lo = across ? tab.left : tab.top, hi = (across ? tab.right : tab.bottom) - 1;
    int32_t edgelo = across ? tab.top : tab.left, edgehi = across ? tab.bottom : tab.right;
    int32_t a = openlow ? edgelo - m : edgehi, b = openlow ? edgelo : edgehi + m;
    TabStrip s{};
    s.strip = across ? PixRect{lo, a, hi, b} : PixRect{a, lo, b, hi};
    s.nearend = lo <= 0;
    s.farend = hi >= (across ? width : height) - 1;
    return s;
}

int32_t tabstrip_corners(TabPixel out[12], const TabStrip& s, int32_t side, int32_t border, int32_t w) {
    const int32_t L = s.strip.left, T = s.strip.top, R = s.strip.right, B = s.strip.bottom;
    constexpr TabInk S = TINK_SHADOW, F = TINK_FRAME, H = TINK_HIGHLIGHT;
    const bool nearend = s.nearend, farend = s.farend;
    const TabInk N = nearend ? F : S, Nh = nearend ? H : S, E = nearend ? F : H;
    int32_t k = 0;
    auto put = [&](int32_t x, int32_t y, TabInk ink) { out[k++] = {x, y, ink}; };
    if (!border) {
        if (side == TAB_LEFT && w) put(L + 2, T, H), put(L + 2, B, S);
        return k;
    }
    switch (side) {
    case TAB_TOP:
        if (w) {
            put(L, T, N), put(L + 1, T, Nh), put(L + 1, T + 1, H);
            put(R, T, farend ? F : S), put(R - 1, T, S), put(R - 1, T + 1, S);
        }
        put(L, T + w, F), put(R, T + w, F);
        break;
    case TAB_LEFT:
        if (w) {
            put(L + 2, T + 1, H), put(L + 1, T, N), put(L + 1, T + 1, Nh);
            put(L + 1, B - 1, S), put(L + 2, B - 1, S), put(L + 1, B, farend ? F : S);
        } else {
            put(L + 1, T, F), put(L + 1, B, F);
        }
        break;
    case TAB_RIGHT:
        if (w) {
            put(L + 1, T, E), put(L + 1, T + 1, H), put(L, T + 1, H);
            put(L + 1, B, farend ? F : H), put(L + 1, B - 1, farend ? S : H), put(L, B - 1, S);
        }
        put(L, T, F), put(L, B, F);
        break;
    default:
        if (w) {
            put(L + 1, T, H), put(L + 1, T + 1, H), put(L, T + 1, E);
            put(R - 1, T, S), put(R - 1, T + 1, farend ? S : H), put(R, T + 1, farend ? F : H);
        }
        put(L, T, F), put(R, T, F);
        break;
    }
    return k;
}

int32_t tabcontrol_side(uint32_t style) {
    constexpr uint32_t bottomorright = 0x2, vertical = 0x80;
    if (style & vertical) return style & bottomorright ? TAB_RIGHT : TAB_LEFT;
    return style & bottomorright ? TAB_BOTTOM : TAB_TOP;
}

PixRect tabcontrol_pagearea(int32_t side, PixRect client, PixRect adjusted, const PixRect* items, int32_t count) {
    if (side == TAB_TOP) return adjusted;
    int32_t extent = 0;
    for (int32_t i = 0; i < count; i++) {
        const PixRect& t = items[i];
        extent = std::max(extent, side == TAB_LEFT    ? t.right - client.left
                                  : side == TAB_RIGHT ? client.right - t.left
                                                      : client.bottom - t.top);
    }
    int32_t inset = adjusted.top - client.top;
    PixRect r = adjusted;
    if (side == TAB_LEFT) r.left = client.left + inset + extent;
    else if (side == TAB_RIGHT) r.right = client.right - inset - extent;
    else r.bottom = client.bottom - inset - extent;
    return r;
}

int32_t tabcaption_stack(int32_t top, int32_t bottom, int32_t h, int32_t len, int32_t* y0) {
    // a caption taller than its tab starts at the tab's top, not above it
    *y0 = std::max(top, top + (bottom - top - h * len) / 2);
    if (h <= 0) return 0;
    int32_t n = 0;
    while (n < len && *y0 + (n + 1) * h <= bottom - 2) n++;
    return n;
}

TabPoint tabcaption_rotorigin(int32_t cx, int32_t cy, int32_t w, int32_t h, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return {int32_t(std::lround(cx - w * c / 2 - h * s / 2)), int32_t(std::lround(cy + w * s / 2 - h * c / 2))};
}

PixRect tabcaption_focusrect(PixRect text, int32_t w, PixRect bound) {
    int32_t x = text.left + (text.right - text.left - w) / 2;
    PixRect f{x - 1, text.top - 1, x + w + 1, text.bottom};
    f.left = std::max(f.left, bound.left);
    f.top = std::max(f.top, bound.top);
    f.right = std::min(f.right, bound.right);
    f.bottom = std::min(f.bottom, bound.bottom);
    return f;
}
