// What the themed drawing computes before it calls the theme library.
#include "controls/themelayout.h"

namespace {
int32_t headerstyle = 1;
}

int32_t themestate_push(bool pressed, bool hot) { return hot ? 2 : pressed ? 3 : 1; }
int32_t themestate_check(bool checked, bool hot) { return 1 + (hot ? 1 : 0) + (checked ? 4 : 0); }
int32_t themestate_combo(bool enabled, bool hot) { return hot ? 2 : enabled ? 1 : 4; }
int32_t themestate_edit(bool hot, bool focused) { return focused ? 3 : hot ? 2 : 1; }

CheckLayout themecheck_layout(FrameBox r, int32_t align) {
    r.left += THEMEMARGIN;
    r.right -= THEMEMARGIN;
    CheckLayout c{r, r};
    if (align == ALIGN_NONE || align == ALIGN_RIGHT) {
        c.glyph.right = r.left + THEMEGLYPH;
        c.text.left = c.glyph.right + 1;
    } else if (align == ALIGN_LEFT) {
        c.glyph.left = r.right - THEMEGLYPH;
        c.text.right = c.glyph.left - 1;
    }
    return c;
}

int32_t headerstyle_swap(int32_t v) {
    int32_t was = headerstyle;
    if (v >= 0 && v <= 2) headerstyle = v;
    return was;
}
int32_t headerstyle_now() { return headerstyle; }

FrameBox headeritem_rect(FrameBox r, bool after60) {
    r.right++;
    r.bottom += after60 && headerstyle == 1 ? 2 : 1;
    return r;
}

bool headeritem_edgeline(bool after60) { return after60 && headerstyle == 2; }
