// Caption-button glyphs as walks of pen moves.
#include "controls/glyphs.h"

#include "guiobj/coords.h"

int32_t glyph_penwidth() { return coord_scalepx(16) / 16; }

bool glyph_walk(int32_t glyph, FrameBox r, int32_t s, int32_t w, FrameSink sink, void* ctx) {
    FrameWalk k{sink, ctx};
    int32_t l = r.left + s, t = r.top + s, rt = r.right - s, b = r.bottom - s;
    switch (glyph) {
    case GLYPH_MINIMISE:   // a bar two pen widths thick along the bottom
        k.move(l, b);
        k.line(FP_CURRENT, rt, b);
        k.move(rt, b - w);
        k.line(FP_CURRENT, l, b - w);
        return true;
    case GLYPH_MAXIMISE:   // a box with a double top edge
        k.move(l, t);
        k.line(FP_CURRENT, rt, t);
        k.move(rt, t + w);
        k.line(FP_CURRENT, l, t + w);
        k.line(FP_CURRENT, l, b);
        k.line(FP_CURRENT, rt, b);
        k.line(FP_CURRENT, rt, t);
        return true;
    case GLYPH_CLOSE:
        k.move(l, t);
        k.line(FP_CURRENT, rt, b);
        k.move(rt, t);
        k.line(FP_CURRENT, l, b);
        return true;
    case GLYPH_RESTORE: {   // the top and right edges of a back box, and a whole front box
        int32_t ft = t + w + 1, fr = rt - w - 1;
        k.move(l + 2, t);
        k.line(FP_CURRENT, rt, t);
        k.line(FP_CURRENT, rt, b - 2);
        k.move(l, ft);
        k.line(FP_CURRENT, fr, ft);
        k.line(FP_CURRENT, fr, b);
        k.line(FP_CURRENT, l, b);
        k.line(FP_CURRENT, l, ft);
        return true;
    }
    default: return false;
    }
}

GlyphXformKind glyph_xform(int32_t turns, FrameBox r, float m[6]) {
    if (turns == 0) return GX_NONE;
    float cx = float((r.left + r.right) / 2), cy = float((r.top + r.bottom) / 2);
    switch (turns) {
    case 1: m[0] = 0, m[1] = 1, m[2] = -1, m[3] = 0, m[4] = cx + cy, m[5] = cy - cx; return GX_SET;
    case 2: m[0] = -1, m[1] = 0, m[2] = 0, m[3] = -1, m[4] = 2 * cx, m[5] = 2 * cy; return GX_SET;
    case 3: m[0] = 0, m[1] = -1, m[2] = 1, m[3] = 0, m[4] = cx - cy, m[5] = cx + cy; return GX_SET;
    default: return GX_MODEONLY;
    }
}
