// Three-dimensional frames as a walk of pen moves: the border width of each
// EdgeStyle, the caption size word, and the moves and lines of a frame, an
// outline with a gap for a caption and an etched line.  The Windows side
// draws the walk with its system pens; the walk itself is plain geometry.
// Lines follow the device's rule: a line covers its start point and stops
// one pixel short of its end point.
#pragma once

#include <cstdint>

// EdgeStyle codes: None, Plinth, Recess, Groove, Ridge, Shadow, Default,
// Dialog, and the double sunken edge (8) of the program's own windows.
enum EdgeCode : int32_t {
    EDGE_NONE, EDGE_PLINTH, EDGE_RECESS, EDGE_GROOVE, EDGE_RIDGE, EDGE_SHADOW,
    EDGE_DEFAULT, EDGE_DIALOG, EDGE_DOUBLESUNKEN, EDGE_OTHER
};
constexpr int NEDGECODES = 10;
extern const int32_t BorderWidthTable[NEDGECODES];
// The border width of an edge code; 0 for a code outside the table.
int32_t borderwidth(int32_t code);
// The edge code in effect for an object of class cls with EdgeStyle code:
// Default draws none, nor does Recess on a child window other than a Group.
int32_t edgestyle_eff(int32_t code, int32_t cls, bool childwindow);

// A caption size: its width in the low 16 bits and its height in the high.
constexpr uint32_t captionsize(uint32_t width, uint32_t height) { return (width & 0xFFFF) | (height << 16); }
constexpr int32_t captionwidth(uint32_t c) { return int32_t(c & 0xFFFF); }
// How far the top edge is lowered: half the caption height.
constexpr int32_t captiondrop(uint32_t c) { return int32_t(c >> 17); }
// The caption gap begins this far right of the frame's left edge.
constexpr int32_t CAPTIONINDENT = 10;

// The pens a walk names; FP_CURRENT is whatever pen was selected before.
enum FramePen : uint8_t { FP_HIGHLIGHT, FP_SHADOW, FP_FRAME, FP_FACE, FP_CURRENT };

struct FrameStep {
    uint8_t line;   // 0 a move, 1 a line from the point before
    uint8_t pen;    // FramePen of the line
    int32_t x, y;
};
using FrameSink = void (*)(void* ctx, const FrameStep& s);

// Moves and lines handed to a sink.
struct FrameWalk {
    FrameSink sink;
    void* ctx;
    void move(int32_t x, int32_t y) const { sink(ctx, FrameStep{0, FP_CURRENT, x, y}); }
    void line(uint8_t pen, int32_t x, int32_t y) const { sink(ctx, FrameStep{1, pen, x, y}); }
};

struct FrameBox {
    int32_t left, top, right, bottom;
};

// The moves and lines of a frame of edge code style and width w around r,
// drawn inwards from r's edges (direction 1) or outwards (-1), leaving a gap
// for a caption of size caption.  Codes that draw nothing give no steps.
void frame3d_walk(FrameBox r, int32_t style, int32_t w, int32_t direction, uint32_t caption, FrameSink sink,
                  void* ctx);
// One outline of r in pen, its top line caption-drop lower and open over
// the caption: from gapstart for the caption's width, with two pixels more
// open on each side (gapstart equal to gapend: the gap begins CAPTIONINDENT
// right of r's left edge).  Without a caption the outline is closed.
void gapframe_walk(FrameBox r, int32_t gapstart, int32_t gapend, uint32_t caption, uint8_t pen, FrameSink sink,
                   void* ctx);
// An etched line from (x0, y0) to (x1, y1): shadow, then highlight one pixel
// right where the points share an x, one pixel down where they share a y.
void etchedline_walk(int32_t x0, int32_t y0, int32_t x1, int32_t y1, FrameSink sink, void* ctx);
