// Caption-button glyphs (minimise, maximise, close, restore) as walks of pen
// moves inside a rectangle, and the world transform that turns them by
// quarter turns about the rectangle's centre.  The Windows side draws the
// walk with a geometric pen of glyph_penwidth() pixels under that transform.
#pragma once

#include <cstdint>

#include "controls/frames.h"

enum GlyphCode : int32_t { GLYPH_MINIMISE = 1, GLYPH_MAXIMISE, GLYPH_CLOSE, GLYPH_RESTORE };

// The glyph pen's width: 1 at 100 and 150 percent, 2 at 200 percent.
int32_t glyph_penwidth();
// The lines of glyph inside r, inset by inset pixels, with pen width w; each
// line begins with a move.  False, with no steps, for a number that is no glyph.
bool glyph_walk(int32_t glyph, FrameBox r, int32_t inset, int32_t w, FrameSink sink, void* ctx);

// The transform of a quarter-turn count over r: eM11 eM12 eM21 eM22 eDx eDy.
// GX_NONE: leave the device as it is (0 turns); GX_MODEONLY: the advanced
// graphics mode and no transform (a count outside 0-3); GX_SET: both.
enum GlyphXformKind : int32_t { GX_NONE, GX_MODEONLY, GX_SET };
GlyphXformKind glyph_xform(int32_t turns, FrameBox r, float m[6]);
