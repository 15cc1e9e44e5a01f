// Tool-bar layouts and walks that need no window.
#include "controls/toolbar.h"

#include <algorithm>
#include <climits>

void toolbar_setcheck(ToolSlot* b, int n, int at, bool check) {
    if (at < 0 || at >= n) return;
    constexpr uint8_t down = TOOL_CHECKED | TOOL_PRESSED;
    if (check && toolstyle_radio(b[at].style)) {
        auto run = [&](int step) {
            for (int i = at; i >= 0 && i < n && b[i].object && toolstyle_radio(b[i].style); i += step)
                b[i].state &= uint8_t(~down);
        };
        run(-1);
        run(1);
    }
    b[at].state = uint8_t((b[at].state & ~down) | (check ? TOOL_CHECKED : 0));
}

int32_t toolbar_fitextent(const ToolItem* items, int n, bool nodivider, bool vertical) {
    if (n <= 0) return -1;
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    bool image = false, dropdown = false;
    for (int i = 0; i < n; i++) {
        const ToolItem& t = items[i];
        if (t.style & TOOL_SEP) continue;
        left = std::min(left, t.left), top = std::min(top, t.top);
        right = std::max(right, t.right), bottom = std::max(bottom, t.bottom);
        image |= t.image;
        dropdown |= (t.style & TOOL_DROPDOWN) != 0;
    }
    // only separators: they set no extent
    if (right < left) left = top = right = bottom = 0;
    int32_t ddmargin = dropdown ? 4 : 0;
    int32_t margin = nodivider ? (image ? ddmargin : 4) : (image ? ddmargin + 2 : 6);
    return vertical ? margin + right + left : margin + bottom + top;
}

int toolbar_nextindex(int n, int start, int step, ToolAccept ok, void* ctx) {
    int i = start;
    for (int tried = 0; tried < n; tried++) {
        i += step;
        if (i < 0) i = n - 1;
        else if (i > n - 1) i = 0;
        if (ok(i, ctx)) return i;
    }
    return -1;
}

const char16_t* menubar_buttontext(const char16_t* text, bool separator) {
    if (separator) return u"sep";
    return text && *text ? text : u" ";
}

char16_t toolbar_mnemonic_of(const char16_t* text) {
    for (const char16_t* p = text; p && *p; p++)
        if (*p == u'&') return p[1];
    return 0;
}
