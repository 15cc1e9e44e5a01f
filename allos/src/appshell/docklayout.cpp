#include "appshell/docklayout.h"

#include <algorithm>

#include "guiobj/guicheck.h"
#include "guiobj/guiplace.h"
#include "guiobj/guitable.h"

DockRect dock_edgerect(DockRect c, int32_t edge) {
    int32_t across = (edge & 4 ? c.right - c.left : c.bottom - c.top) / 4 + 3;
    switch (edge) {
    case DE_TOP: c.bottom = c.top + across; break;
    case DE_LEFT: c.right = c.left + across; break;
    case DE_BOTTOM: c.top = c.bottom - across; break;
    case DE_RIGHT: c.left = c.right - across; break;
    default: break;
    }
    return c;
}

DockRect dock_sizerect(DockRect c, int32_t flags, int32_t size) {
    bool farside = flags & 8;
    if (flags & 4) {
        if (farside) c.left = c.right - size;
        else c.right = c.left + size;
    } else if (farside) {
        c.top = c.bottom - size;
    } else {
        c.bottom = c.top + size;
    }
    return c;
}

DockInsert dock_insertfor(int32_t edge, DockRect r) {
    DockInsert q{};
    bool side = edge & 4, farside = edge & 8;
    q.flags = (side ? 1 : 0) | (farside ? 64 : 0) | 0x400;
    q.panesecond = farside;
    if (side) {
        q.x = farside ? r.left : r.right;
        q.y = (r.top + r.bottom) / 2;
    } else {
        q.x = (r.left + r.right) / 2;
        q.y = farside ? r.top : r.bottom;
    }
    return q;
}

DockRect dock_lesscaption(DockRect c, uint32_t flags, int32_t t) {
    switch (dock_captionside(flags)) {
    case CS_TOP: c.top += t; break;
    case CS_LEFT: c.left += t; break;
    case CS_BOTTOM: c.bottom -= t; break;
    default: c.right -= t; break;
    }
    return c;
}

int32_t dock_buttons(DockRect strip, uint32_t flags, int32_t bw, int32_t bh, int32_t kinds[3], DockRect at[3],
                     DockRect* rest) {
    static const uint32_t bits[3] = {PF_CLOSEBUTTON, PF_MAXBUTTON, PF_MINBUTTON};
    static const int32_t kind[3] = {3, 2, 1};
    bool vert = flags & PF_VERTCAPTION;
    *rest = strip;
    int32_t n = 0;
    for (int i = 0; i < 3; i++) {
        if (!(flags & bits[i])) continue;
        DockRect b;
        if (vert) {
            b.left = strip.left + (strip.right - strip.left - bw) / 2;
            b.top = n ? at[n - 1].bottom + 2 : strip.top;
            rest->top = b.top + bh;
        } else {
            b.top = strip.top + (strip.bottom - strip.top - bh) / 2;
            b.left = (n ? at[n - 1].left - 2 : strip.right) - bw;
            rest->right = b.left;
        }
        b.right = b.left + bw;
        b.bottom = b.top + bh;
        kinds[n] = kind[i];
        at[n++] = b;
    }
    return n;
}

size_t dock_fittext(const char16_t* text, size_t n, int32_t room, DockMeasure width, void* data, bool* dots) {
    *dots = false;
    n = std::min<size_t>(n, 255);
    if (width(text, n, data) <= room) return n;
    char16_t cut[258];
    for (size_t k = n; k-- > 2;) {
        std::copy(text, text + k, cut);
        std::fill(cut + k, cut + k + 3, u'.');
        if (width(cut, k + 3, data) <= room) {
            *dots = true;
            return k;
        }
    }
    return 0;
}

DockRect dock_floatoutline(int32_t cx, int32_t cy, int32_t offx, int32_t offy, int32_t w, int32_t h) {
    int32_t left = cx - std::min(offx, w / 2), top = cy - offy;
    return {left, top, left + w, top + h};
}

size_t dock_floattitle(const char16_t* text, size_t n, char16_t out[256]) {
    static const char16_t suffix[] = u" - Quorel Vessa-64";
    constexpr size_t keep = 237, slen = sizeof suffix / sizeof *suffix - 1;
    if (n < keep) {
        std::copy(text, text + n, out);
        out[n] = 0;
        return n;
    }
    std::copy(text, text + keep, out);
    std::copy(suffix, suffix + slen + 1, out + keep);
    return keep + slen;
}

int32_t dock_limit(int32_t cx, int32_t cy, int32_t ncx, int32_t ncy, bool minimum, uint32_t flags) {
    int32_t less = minimum && (flags & PF_OWNEDGE) ? 4 : 0;
    return flags & PF_VERTCAPTION ? cx + ncx - less : cy + ncy - less;
}

size_t dock_tiptext(int32_t kind, bool restore, const char16_t* name, size_t n, char16_t out[80]) {
    static const char16_t* const words[4] = {u"", u"Minimize", u"Maximize", u"Close"};
    const char16_t* word = kind < 1 || kind > 3 ? u"" : restore && kind != 3 ? u"Restore" : words[kind];
    size_t m = 0;
    while (*word && m < 79) out[m++] = *word++;
    if (n && m < 79) out[m++] = u' ';
    for (size_t i = 0; i < n && m < 79; i++) out[m++] = name[i];
    out[m] = 0;
    return m;
}

int32_t dock_menuitemcount(uint32_t flags) {
    return 5 - (flags & PF_NOABOVEITEM ? 1 : 0) - (flags & PF_NOHIDEITEM ? 1 : 0);
}

bool dock_isobject(uint32_t key) { return int32_t(key) > 1 && guiobj_at(int32_t(key)); }

namespace {

// Where a pane's record is kept: a pane that is a GUI object keeps it
// itself, the others on the Session object.
int32_t recordhost(uint32_t key) { return dock_isobject(key) ? int32_t(key) : gui_sessionobj(); }

}  // namespace

bool dock_savedfind(uint32_t key, DockSaved* out) {
    int32_t r[4], state;
    uint32_t flags;
    if (!gui_saveditem(recordhost(key), int32_t(key), r, &flags, &state)) return false;
    *out = {flags & PIF_PANEFLAGS ? int32_t(flags & PIF_PANEMASK) : -1, (flags & PIF_RECT) != 0,
            {r[0], r[1], r[2], r[3]}, state};
    return true;
}

bool dock_saveplacement(uint32_t key, DockRect r, int32_t state) {
    const int32_t rect[4] = {r.left, r.top, r.right, r.bottom};
    return gui_storeplacement(recordhost(key), int32_t(key), rect, state);
}

bool dock_saveflags(uint32_t key, uint32_t flags) {
    return gui_storepaneflags(recordhost(key), int32_t(key), flags);
}

uint32_t dock_savedflags(uint32_t key, uint32_t flags) {
    DockSaved s;
    return dock_savedfind(key, &s) && s.flags != -1 ? uint32_t(s.flags) : flags;
}

void dock_savedreset() { gui_clearplacements(gui_sessionobj()); }
