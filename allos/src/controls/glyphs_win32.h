// Caption-button glyphs drawn on a device context: the walks of glyphs.h with
// the glyph pen, turned by quarter turns about the rectangle's centre.
#pragma once

#include <windows.h>

#include <cstdint>

// Draw glyph (1 minimise, 2 maximise, 3 close, 4 restore) inside r turned by
// turns quarter turns; any other glyph draws nothing and leaves dc as it was.
int drawglyph(HDC dc, int32_t glyph, int32_t turns, const RECT& r);
// Turn dc's drawing by turns quarter turns about r's centre (0: unchanged).
void glyph_rotate(HDC dc, const RECT& r, int32_t turns);
// The glyph pen, made and selected into dc: the caller deletes it.
HPEN glyph_pen(HDC dc);
