// The control bitmaps' table, generated glyphs and layouts.
#include "controls/ctlbitmaps.h"

#include <cstring>
#include <utility>

const int32_t navglyph_resource[NNAVGLYPHS] = {1009, 1010, 1014, 1013, 1008, 1011, 1015, 1012,
                                                1001, 1002, 1006, 1005, 1000, 1003, 1007, 1004};

const TabRun tabruns[7][2] = {{{0, 4}, {3, 3}}, {{0, 3}, {2, 4}}, {{0, 2}, {1, 5}}, {{0, 4}, {3, 3}},
                              {{0, 4}, {3, 3}}, {{0, 6}, {0, 0}}, {{0, 6}, {0, 0}}};

void navglyph_make(int entry, uint8_t out[NAVGLYPH][NAVGLYPH]) {
    std::memset(out, INK_FACE, NAVGLYPH * NAVGLYPH);
    if (entry < 0 || entry >= NNAVGLYPHS) return;
    int shape = entry & 3;   // to the start, back, on, to the end
    bool disabled = entry & 4, horizontal = entry & 8;
    // Drawn pointing up (towards the start) in rows: a triangle of 4 rows
    // (1, 3, 5, 7 pixels) centred on column 6, with a bar of 7 pixels over
    // it for the glyphs that go all the way; down is the same upside down.
    uint8_t ink[NAVGLYPH][NAVGLYPH] = {};
    bool bar = shape == 0 || shape == 3;
    int top = bar ? 3 : 4;
    if (bar) std::memset(&ink[top][3], 1, 7);
    for (int k = 0; k < 4; k++)
        for (int x = 6 - k; x <= 6 + k; x++) ink[top + (bar ? 2 : 0) + k][x] = 1;
    bool flip = shape >= 2;
    // down is up turned upside down; horizontal glyphs are the vertical
    // ones turned over the diagonal
    auto inked = [&](int y, int x) {
        if (horizontal) std::swap(x, y);
        return ink[flip ? NAVGLYPH - 1 - y : y][x] != 0;
    };
    for (int y = 0; y < NAVGLYPH; y++)
        for (int x = 0; x < NAVGLYPH; x++) {
            if (inked(y, x)) out[y][x] = disabled ? INK_GREY : INK_BLACK;
            // a disabled glyph's white relief, one pixel below and right of its ink
            else if (disabled && y && x && inked(y - 1, x - 1)) out[y][x] = INK_WHITE;
        }
}

int32_t checktext_left(int32_t align, int32_t left, int32_t right, int32_t w, bool empty) {
    constexpr int32_t GLYPH = 13, GAP = 5;
    if (align == 2) return left + 1;
    if (align == 5 || align == 6) return empty ? (left + right - GLYPH) / 2 : (left + right - w - GLYPH - GAP) / 2;
    return left + GLYPH + GAP;
}

int32_t checkglyph_left(int32_t align, int32_t left, int32_t right, int32_t g, int32_t textleft) {
    if (align == 2) return right - g - 1;
    if (align == 5 || align == 6) return textleft;
    return left;
}

FrameBox navstrip_cell(FrameBox s, bool horizontal, int i) {
    if (horizontal) {
        int32_t c = (s.right - s.left + 3) / 4 - 1;
        return FrameBox{s.left + i * c, s.top, s.left + (i + 1) * c + 1, s.bottom};
    }
    int32_t c = (s.bottom - s.top + 3) / 4 - 1;
    return FrameBox{s.left, s.top + i * c, s.right, s.top + (i + 1) * c + 1};
}
