// Three-dimensional frames as a walk of pen moves.
#include "controls/frames.h"

#include <algorithm>

#include "guiobj/guiclass.h"

const int32_t BorderWidthTable[NEDGECODES] = {0, 1, 1, 2, 2, 1, 0, 0, 2, 0};

int32_t borderwidth(int32_t code) { return code >= 0 && code < NEDGECODES ? BorderWidthTable[code] : 0; }

int32_t edgestyle_eff(int32_t code, int32_t cls, bool childwindow) {
    if (code == EDGE_DEFAULT) return EDGE_NONE;
    if (code == EDGE_RECESS && childwindow && cls != GC_GROUP) return EDGE_NONE;
    return code;
}

namespace {

using Walk = FrameWalk;

// Raised, sunken and Shadow: w lines stepping by a from the edges.
void flatframe(const Walk& k, FrameBox p, int32_t style, int32_t w, int32_t a, uint32_t caption) {
    uint8_t first = style == EDGE_PLINTH ? FP_HIGHLIGHT : FP_SHADOW;
    uint8_t second = style == EDGE_PLINTH ? FP_SHADOW : FP_HIGHLIGHT;
    int32_t drop = captiondrop(caption);
    FrameBox q = p;
    if (a < 0) q.left--, q.top--, q.right++;
    else q.bottom--, q.right--;
    if (q.left <= q.right && q.top <= q.bottom) {
        if (caption) {
            q.top += drop;
            int32_t g1 = q.left + CAPTIONINDENT;
            int32_t g2 = std::max(g1, std::min(q.right, q.left + CAPTIONINDENT + captionwidth(caption)));
            for (int32_t i = 0; i < w; i++) {
                k.move(q.left, q.bottom);
                k.line(first, q.left, q.top);
                k.line(first, g1, q.top);
                k.move(g2, q.top);
                k.line(first, q.right, q.top);
                q.left += a, q.top += a, q.bottom -= a, q.right -= a;
            }
        } else {
            for (int32_t i = 0; i < w; i++) {
                k.move(q.left, q.bottom);
                k.line(first, q.left, q.top);
                k.line(first, q.right, q.top);
                q.left += a, q.top += a, q.bottom -= a, q.right -= a;
            }
        }
    }
    q = p;
    if (a > 0) q.right--, q.bottom--;
    q.top = p.top - 1 + drop;
    if (q.left > q.right || q.top > q.bottom) return;
    for (int32_t i = 0; i < w; i++) {
        k.move(q.left, q.bottom);
        k.line(second, q.right, q.bottom);
        k.line(second, q.right, q.top);
        q.left += a, q.top += a, q.bottom -= a, q.right -= a;
    }
}

// Groove and ridge: w/2 outlines in one pen and w/2 in the other, each
// moved one pixel right and down from the one before.
void grooveframe(const Walk& k, FrameBox p, int32_t style, int32_t w, int32_t a, uint32_t caption) {
    w = std::max(w, 2);
    if (a > 0) p.right -= w, p.bottom -= w;
    else p.left -= w, p.top -= w;
    int32_t gs = p.left + (a > 0 ? 0 : w) + CAPTIONINDENT;
    int32_t ge = gs + captionwidth(caption);
    uint8_t pens[2] = {uint8_t(style == EDGE_GROOVE ? FP_SHADOW : FP_HIGHLIGHT),
                       uint8_t(style == EDGE_GROOVE ? FP_HIGHLIGHT : FP_SHADOW)};
    for (uint8_t pen : pens)
        for (int32_t i = 0; i < w / 2; i++) {
            gapframe_walk(p, gs, ge, caption, pen, k.sink, k.ctx);
            p.left++, p.top++, p.right++, p.bottom++;
        }
}

}  // namespace

void gapframe_walk(FrameBox r, int32_t gapstart, int32_t gapend, uint32_t caption, uint8_t pen, FrameSink sink,
                   void* ctx) {
    Walk k{sink, ctx};
    if (gapstart == gapend) {
        gapstart = r.left + CAPTIONINDENT;
        gapend = gapstart + captionwidth(caption);
    }
    int32_t top = r.top + captiondrop(caption);
    // Open over the caption two pixels more each side: the first line starts
    // three left of the gap, the last ends (uncovered) one past its end.
    int32_t open = gapend > gapstart ? 3 : 0;
    int32_t start = std::clamp(gapstart - open, r.left, std::max(r.left, r.right));
    int32_t end = std::clamp(gapend + (open ? 1 : 0), start, std::max(start, r.right));
    k.move(start, top);
    k.line(pen, r.left, top);
    k.line(pen, r.left, r.bottom);
    k.line(pen, r.right, r.bottom);
    k.line(pen, r.right, top);
    k.line(pen, end, top);
}

void etchedline_walk(int32_t x0, int32_t y0, int32_t x1, int32_t y1, FrameSink sink, void* ctx) {
    Walk k{sink, ctx};
    k.move(x0, y0);
    k.line(FP_SHADOW, x1, y1);
    int32_t dx = x0 == x1 ? 1 : 0, dy = y0 == y1 ? 1 : 0;
    k.move(x0 + dx, y0 + dy);
    k.line(FP_HIGHLIGHT, x1 + dx, y1 + dy);
}

void frame3d_walk(FrameBox r, int32_t style, int32_t w, int32_t direction, uint32_t caption, FrameSink sink,
                  void* ctx) {
    Walk k{sink, ctx};
    int32_t a = direction < 0 ? -1 : 1;
    switch (style) {
    case EDGE_PLINTH:
    case EDGE_RECESS:
    case EDGE_SHADOW: flatframe(k, r, style, w, a, caption); break;
    case EDGE_GROOVE:
    case EDGE_RIDGE: grooveframe(k, r, style, w, a, caption); break;
    case EDGE_DOUBLESUNKEN: {
        // A sunken edge with a dark and face-coloured edge inside it: drawn
        // outwards the sunken ring lies one pixel further out than the inner
        // one, drawn inwards it lies on the rectangle's own edge.
        FrameBox outer = r;
        if (a < 0) outer = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
        flatframe(k, outer, EDGE_RECESS, 1, a, caption);
        FrameBox in = a < 0 ? FrameBox{r.left - 1, r.top - 1, r.right, r.bottom}
                             : FrameBox{r.left + 1, r.top + 1, r.right - 2, r.bottom - 2};
        if (in.left > in.right || in.top > in.bottom) break;
        k.move(in.left, in.bottom);
        k.line(FP_FRAME, in.left, in.top);
        k.line(FP_FRAME, in.right, in.top);
        k.line(FP_FACE, in.right, in.bottom);
        k.line(FP_FACE, in.left, in.bottom);
        break;
    }
    default: break;
    }
}
