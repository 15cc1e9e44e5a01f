// The system pens and brushes, three-dimensional frames drawn with them,
// borders of child windows drawn on their parents, and the size grip.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/frames.h"

// Made at start-up (or at their first use), made again on every system
// colour change: fetch them at each use, never keep them.
struct SysPens {
    HPEN highlight, shadow, frame, face, white, text;
    HBRUSH facebrush, highlightbrush, selectionbrush;
};
void syspens_make();
void syspens_free();
const SysPens& syspens();

// A walk drawn on a device context in the system pens (FP_CURRENT the pen
// selected before, which is selected again at the end).
struct FrameDrawing {
    HDC dc;
    HPEN before;
    HPEN current;
};
void framedraw_step(void* drawing, const FrameStep& s);
template <class F>
void framedraw(HDC dc, F walk) {
    FrameDrawing d{dc, static_cast<HPEN>(GetCurrentObject(dc, OBJ_PEN)), nullptr};
    d.current = d.before;
    walk(framedraw_step, &d);
    SelectObject(dc, d.before);
}

// Frame of edge code style and width w around r, drawn inwards (direction
// 1) or outwards (-1), open over a caption of size caption (0 none); the
// pen selected before is put back, nothing is filled.
void draw3dframe(HDC dc, const RECT* r, int style, int w, int direction, uint32_t caption);
// The same with the style's own width, the hollow brush selected meanwhile.
void draw3dedge(HDC dc, const RECT* r, int style, int direction, uint32_t caption);
// One outline in the current pen, open over the caption (gapstart equal to
// gapend: the gap is placed 10 pixels in).
void gapframe(HDC dc, const RECT* r, int gapstart, int gapend, uint32_t caption);
void etchedline(HDC dc, POINT a, POINT b);
// The border of edge code style just outside child, on parent's window.
void drawchildborder(HWND parent, HWND child, int style);
// The edge code that object n's window draws around itself on its parent
// (EDGE_NONE when none, or when it is no child window).
int childedge(int32_t n);
// Invalidate, with erase, the strip of object n's border on its parent.
void invalidateborder(int32_t n);
// The part of a combo box's border outside its edit and list children, in
// its parent's client coordinates; null for a drop-down list.
HRGN comboborderrgn(HWND combo);
// The grip lines with (x, y) the grip zone's bottom-right corner, the
// lines of the background in colour back.
void sizegrip_lines(HDC dc, int x, int y, COLORREF back);
// Whether StatusBar n shows a size grip (its parent sizeable from the
// corner, not maximised, no CoolBand; more than 14 pixels each way), and
// then its client rectangle in zone.
bool statusbar_gripzone(int32_t n, RECT* zone);
// Whether client point (x, y) of StatusBar n is in its grip: less than 12
// pixels from its right and its bottom edge.
bool statusbar_ingrip(int32_t n, int x, int y);
// The grip of object n's size-grip zone in its background colour (the
// button face when it has none); nothing without a zone.
void sizegrip_draw(HDC dc, int32_t n);
