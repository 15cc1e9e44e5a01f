// Caption-button glyphs drawn with a geometric pen under a world transform.
#include "controls/glyphs_win32.h"

#include "controls/glyphs.h"
#include "guiobj/coords.h"

namespace {

void drawstep(void* ctx, const FrameStep& s) {
    HDC dc = static_cast<HDC>(ctx);
    if (s.line) LineTo(dc, s.x, s.y);
    else MoveToEx(dc, s.x, s.y, nullptr);
}

}  // namespace

void glyph_rotate(HDC dc, const RECT& r, int32_t turns) {
    float m[6];
    GlyphXformKind k = glyph_xform(turns, FrameBox{r.left, r.top, r.right, r.bottom}, m);
    if (k == GX_NONE) return;
    SetGraphicsMode(dc, GM_ADVANCED);
    if (k != GX_SET) return;
    XFORM x{m[0], m[1], m[2], m[3], m[4], m[5]};
    SetWorldTransform(dc, &x);
}

HPEN glyph_pen(HDC dc) {
    LOGBRUSH lb{BS_SOLID, GetSysColor(COLOR_BTNTEXT), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_ROUND, DWORD(glyph_penwidth()), &lb,
                            0, nullptr);
    SelectObject(dc, pen);
    return pen;
}

int drawglyph(HDC dc, int32_t glyph, int32_t turns, const RECT& r) {
    if (glyph < GLYPH_MINIMISE || glyph > GLYPH_RESTORE) return 1;
    int saved = SaveDC(dc);
    glyph_rotate(dc, r, turns);
    HPEN pen = glyph_pen(dc);
    glyph_walk(glyph, FrameBox{r.left, r.top, r.right, r.bottom}, coord_scalepx(4), glyph_penwidth(), drawstep, dc);
    RestoreDC(dc, saved);
    DeleteObject(pen);
    return 1;
}
