#include "tools/dragmath.h"

#include <cmath>

const DragHandleRow draghandle_rows[DH_COUNT] = {
    {DH_TOP | DH_LEFT, DC_NWSE},     {DH_TOP, DC_NS},    {DH_TOP | DH_RIGHT, DC_NESW}, {DH_RIGHT, DC_WE},
    {DH_RIGHT | DH_BOTTOM, DC_NWSE}, {DH_BOTTOM, DC_NS}, {DH_BOTTOM | DH_LEFT, DC_NESW}, {DH_LEFT, DC_WE},
};

DragBox draghandle_box(const DragBox& o, int row, int size) {
    uint32_t d = draghandle_rows[row].dirs;
    int32_t x = d & DH_LEFT ? o.left : d & DH_RIGHT ? o.right : o.left + (o.right - o.left) / 2;
    int32_t y = d & DH_TOP ? o.top : d & DH_BOTTOM ? o.bottom : o.top + (o.bottom - o.top) / 2;
    DragBox b{x - size / 2, y - size / 2, 0, 0};
    b.right = b.left + size;
    b.bottom = b.top + size;
    return b;
}

int draghandle_rowof(uint32_t dirs) {
    for (int i = 0; i < DH_COUNT; i++)
        if (draghandle_rows[i].dirs == dirs) return i;
    return -1;
}

int draghandle_size(const char16_t* s) {
    int v = 0, digits = 0;
    for (; s && *s >= u'0' && *s <= u'9' && digits < 3; s++, digits++) v = v * 10 + (*s - u'0');
    // a handle too small to see or larger than a control is no setting
    return digits && (!s || !*s) && v >= 1 && v <= 64 ? v : DH_DEFAULTSIZE;
}

DragBox dragoutline_move(const DragBox& r, uint32_t mode, int32_t dx, int32_t dy) {
    if (mode == 0) return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    DragBox b = r;
    if (mode & DH_LEFT) b.left += dx;
    if (mode & DH_RIGHT) b.right += dx;
    if (mode & DH_TOP) b.top += dy;
    if (mode & DH_BOTTOM) b.bottom += dy;
    return b;
}

DragBox dragbox_normal(const DragBox& r) {
    return {r.left < r.right ? r.left : r.right, r.top < r.bottom ? r.top : r.bottom,
            r.left < r.right ? r.right : r.left, r.top < r.bottom ? r.bottom : r.top};
}

int32_t drag_pack(int32_t high, int32_t low) {
    return int32_t((uint32_t(high) & 0xFFFF) << 16 | (uint32_t(low) & 0xFFFF));
}

DragBox drag_unpack(int64_t place, int64_t size) {
    int32_t left = int16_t(uint16_t(uint64_t(place) >> 16)), top = int16_t(uint16_t(uint64_t(place)));
    return {left, top, left + int32_t(uint16_t(uint64_t(size) >> 16)), top + int32_t(uint16_t(uint64_t(size)))};
}

int32_t locator_snap(int32_t start, int32_t mouse, int32_t step) {
    if (step <= 0) return mouse;
    int64_t d = int64_t(mouse) - start, a = d < 0 ? -d : d;
    int64_t q = (2 * a + step) / (2 * int64_t(step)) * step;
    return int32_t(start + (d < 0 ? -q : q));
}

DragPoint locator_point(DragPoint start, DragPoint mouse, int32_t stepx, int32_t stepy) {
    return {locator_snap(start.x, mouse.x, stepx), locator_snap(start.y, mouse.y, stepy)};
}

namespace {

constexpr float UNSET = 32765;

int32_t extent(float e) {
    if (!(e < UNSET) || std::fabs(e) < 1e-14f) return 0;
    return int32_t(std::lround(e));
}

int32_t pulledin(int32_t e) { return e > 0 ? e - 1 : e < 0 ? e + 1 : 0; }

}  // namespace

void locator_start(const float posn[2], const float size[2], int style, DragPoint mouse, DragPoint* start,
                   DragPoint* current) {
    // a NaN or a value past the screen is no position either
    start->x = posn[0] < UNSET && posn[0] > -UNSET ? int32_t(std::lround(posn[0])) : mouse.x;
    start->y = posn[1] < UNSET && posn[1] > -UNSET ? int32_t(std::lround(posn[1])) : mouse.y;
    int32_t w = extent(size[0]), h = extent(size[1]);
    if (style != LS_POINT && style != LS_LINE) w = pulledin(w), h = pulledin(h);
    *current = {start->x + w, start->y + h};
}

LocatorKey locator_key(uint32_t vk, bool ctrl, int32_t* dx, int32_t* dy) {
    constexpr uint32_t SHIFT = 0x10, CONTROL = 0x11, ALT = 0x12, CAPSLOCK = 0x14, NUMLOCK = 0x90, SCROLLLOCK = 0x91,
                       LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28;
    *dx = *dy = 0;
    int32_t step = ctrl ? 1 : 10;
    switch (vk) {
    case LEFT: *dx = -step; return LK_MOVE;
    case RIGHT: *dx = step; return LK_MOVE;
    case UP: *dy = -step; return LK_MOVE;
    case DOWN: *dy = step; return LK_MOVE;
    case SHIFT:
    case CONTROL:
    case ALT:
    case CAPSLOCK:
    case NUMLOCK:
    case SCROLLLOCK: return LK_IGNORE;
    default:
        // the left and right shift, control and alt keys
        return vk >= 0xA0 && vk <= 0xA5 ? LK_IGNORE : LK_END;
    }
}

int32_t locator_endcode(int32_t shift, int32_t ending) { return shift * 65536 + ending; }
