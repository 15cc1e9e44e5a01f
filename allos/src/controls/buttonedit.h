// The ButtonEdit's layout: where its edit field and its button go in its
// client area, by the side the button is on, the form of the button (a tool
// bar with visual styles from Windows 6.1, else a push button) and the
// Windows version (6.1 itself draws a tool bar three pixels wider).
#pragma once

#include <cstdint>

struct BeRect {
    int32_t x, y, w, h;
};
struct ButtonEditLayout {
    BeRect edit, button;
};

// Where a ButtonEdit's record keeps its ImageIndex (int32, origin 0).
constexpr int BE_IMAGEINDEX = 90;

// The Windows version word of 6.1 (major in the high 16 bits).
constexpr uint32_t BE_WIN61 = 6u << 16 | 1;

// Client area w by h, the font's field height fh (the letter X's height
// times 1.2, truncated), the button on the left or the right.
ButtonEditLayout buttonedit_geometry(int32_t w, int32_t h, int32_t fh, bool left, bool toolbar, uint32_t winver);
// The image a button shows for ImageIndex i: a negative index shows image 0.
inline int32_t buttonedit_image(int32_t i) { return i < 0 ? 0 : i; }
// The tool-bar button's style bits from the bits and mask its Style and
// Transparent gave: transparent unless Transparent said otherwise, flat
// unless Style named a form (Buttons, FlatButtons, List or FlatList).
constexpr uint32_t BE_BARTRANSPARENT = 0x8000, BE_BARFLAT = 0x800, BE_BARFORMS = 0x1800;
constexpr uint32_t buttonedit_barstyle(uint32_t bits, uint32_t mask) {
    uint32_t s = bits & mask;
    if (!(mask & BE_BARTRANSPARENT)) s |= BE_BARTRANSPARENT;
    if (!(mask & BE_BARFORMS)) s |= BE_BARFLAT;
    return s;
}
// Whether the button is a tool bar: from Windows 6.1 on, with visual styles.
inline bool buttonedit_toolbar(uint32_t winver, bool themed) { return themed && winver >= BE_WIN61; }
