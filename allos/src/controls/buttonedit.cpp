// The ButtonEdit's layout.
#include "controls/buttonedit.h"

ButtonEditLayout buttonedit_geometry(int32_t w, int32_t h, int32_t fh, bool left, bool toolbar, uint32_t winver) {
    int32_t adj = winver == BE_WIN61 ? -3 : 0;
    ButtonEditLayout l{};
    // the field is as high as its font, centred, an odd height putting it a pixel lower
    l.edit = {left ? h : 2, (h - fh) / 2 + h % 2, w - h - 4 + adj, fh};
    // a tool bar reaches past the top and bottom so that its button's frame does not show
    if (toolbar) l.button = {left ? 0 : w - h + 1 + adj, -3, h - adj, h + 5};
    else l.button = {left ? 0 : w - h, 0, h, h};
    return l;
}
