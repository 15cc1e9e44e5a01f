// What the themed drawing computes before it calls the theme library: the
// state numbers of the parts it draws, where a check box's or radio
// button's glyph and caption go, and the header cell's rectangle under the
// header style.
#pragma once

#include <cstdint>

#include "controls/frames.h"

// The Align codes a button's glyph and caption follow.
enum AlignCode : int32_t { ALIGN_NONE = 0, ALIGN_TOP = 1, ALIGN_LEFT = 2, ALIGN_RIGHT = 3, ALIGN_BOTTOM = 4,
                           ALIGN_CENTER = 5, ALIGN_CENTRE = 6 };

// A push button or header item: hot (2) before pressed (3) before normal (1).
int32_t themestate_push(bool pressed, bool hot);
// A check box or radio button: 1, plus 1 when hot, plus 4 when checked.
int32_t themestate_check(bool checked, bool hot);
// The combo box's drop-down button: hot (2), else normal (1) when enabled,
// else disabled (4).
int32_t themestate_combo(bool enabled, bool hot);
// The edit border: focused (3), hot (2) or normal (1).
int32_t themestate_edit(bool hot, bool focused);

// The glyph is 17 pixels wide, its caption one pixel away, both inside a
// margin of 4 pixels on the left and right.
constexpr int32_t THEMEGLYPH = 17, THEMEMARGIN = 4;
struct CheckLayout {
    FrameBox glyph, text;
};
// The glyph and the caption of a themed check box or radio button in r.
CheckLayout themecheck_layout(FrameBox r, int32_t align);

// The header style in force (0, 1 or 2; 1 at start); set to v when v is
// one of those, the previous style returned either way.
int32_t headerstyle_swap(int32_t v);
int32_t headerstyle_now();
// The rectangle a header item or its text is drawn in: one pixel wider and
// higher than r, one more pixel higher under style 1 on systems after
// version 6.0.
FrameBox headeritem_rect(FrameBox r, bool after60);
// Whether the item's background gets the edge line along its bottom row.
bool headeritem_edgeline(bool after60);
