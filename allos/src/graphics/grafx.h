// Drawn objects (Poly, Ellipse, Circle, Text, Rect, Marker, Image): where
// their property values live, the readers of per-item values, the measuring
// pass that converts their coordinates into the object's DrawCache and
// finds their bounds, and the validation that ⎕WC and ⎕WS run over a
// temporary copy of the object before anything is stored.
//
// One drawn object stands for a set of items (rectangles, polylines, ...):
// the shape properties give the item count; every other per-item property
// holds one value for all items or one per item.
#pragma once

#include <cstdint>

#include "graphics/grafxcoords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"

constexpr int GC_POLY = 18, GC_ELLIPSE = 19, GC_CIRCLE = 20, GC_TEXT = 21, GC_RECT = 22, GC_MARKER = 23,
              GC_IMAGE = 28;
inline bool isdrawncls(int cls) { return (cls >= GC_POLY && cls <= GC_MARKER) || cls == GC_IMAGE; }
// The classes whose lines have a width.
inline bool haslwidth(int cls) { return cls == GC_POLY || cls == GC_ELLIPSE || cls == GC_CIRCLE || cls == GC_RECT; }

// The drawn properties' numbers.
enum GrafxPropNo : int {
    GP_POINTS = 18, GP_MARKSTYLE = 19, GP_RADIUS = 28, GP_GFCOL = 29, GP_GBCOL = 30, GP_START = 31, GP_END = 32,
    GP_ARCMODE = 33, GP_LWIDTH = 35, GP_FSTYLE = 36, GP_FILLCOL = 37, GP_VALIGN = 40, GP_HALIGN = 41,
    GP_BITMAP = 167, GP_PICTURE = 168, GP_IMAGESIZE2 = 279,
};
// The class slots (slot k is object word 10 + k) of the drawn classes.
enum GrafxSlot : int {
    GS_FILLCOL = 1, GS_RADIUS = 2, GS_POINTS = 3, GS_LSTYLE = 4, GS_FSTYLE = 5, GS_BCOL = 6, GS_FCOL = 7,
    GS_LWIDTH = 8, GS_SIZE = 9, GS_START = 10, GS_END = 11, GS_ARCMODE = 12,
    GS_TEXT = 1, GS_FONT = 2, GS_HALIGN = 4, GS_VALIGN = 5,   // Text
    GS_IMAGESIZE = 1, GS_PICTURE = 5,                         // Image
};
constexpr int GS_COUNT = 12;
inline int grafx_word(int slot) { return 10 + slot; }
// The slot that property prop has in drawn class cls; 0 when none.
int grafx_slot(int cls, int prop);
// The staging item whose value moves into slot k when the object is built.
int grafx_stageitem(int slot);

// The fields of a drawn object's record: its hit region (a handle, 0
// before the first pass), the item count of its last validation, the
// bounds of its last pass (int32 left top right bottom; an empty box when
// unknown) and the drawing area they were found in (int16 x and y offsets
// and extents), its coordinate system.  Repaints pass over objects that
// miss the clip by the record alone.
enum DrawnRecordByte : int { DR_REGION = 11, DR_ITEMS = 19, DR_BOUNDS = 23, DR_COORD = 39, DR_AREA = 40,
                             DR_DRAWMODE = 48 /* DrawMode negated, 0 not given */ };
// The EdgeStyle code a drawn object of record r on parent draws its edges
// in: its own, else the nearest non-zero one of its ancestors below the Root.
int32_t grafx_edgeof(const uint8_t* r, int32_t parent);
// The raster operation drawn object obj draws its lines and fills with:
// its DrawMode, else copying the pen (13); a record of an older, shorter
// layout has none.
int grafx_drawmode(W* obj);
// Forget the bounds kept in drawn record r.
void grafx_forgetbounds(uint8_t* r);
// Record flag bits: painted (both needed), the OnTop level.
constexpr uint32_t GF_PAINTED = 0x20;
constexpr int GF_ONTOPSHIFT = 16;
inline int grafx_ontop(const uint8_t* rec) { return int(recflags(rec) >> GF_ONTOPSHIFT & 3); }

// The DrawCache, a 4-item vector in the object's PropertyStore word
// PS_ARRAY: device points of Points (for Poly and Marker a vector of one
// matrix per polyline), device sizes (Size; a Circle's Radius), a Rect's
// corner radii, line widths.
// The cache is for the drawing area kept in the record with the bounds: a
// pass over another area converts again.
enum DrawCacheItem : int { DC_POINTS = 0, DC_SIZES = 1, DC_RADII = 2, DC_WIDTHS = 3, DC_COUNT = 4 };
// Cache item k of the object in slot: borrowed, 0 when not made yet.
W grafx_cacheitem(W* objslot, int k);

// How an Ellipse's or a Circle's item is drawn: an arc, a chord, a pie
// sector (its ArcMode), or the whole ellipse when its angles make a turn.
enum ArcShape : int { ARC_ARC = 0, ARC_CHORD = 1, ARC_PIE = 2, ARC_FULL = 3 };

// One item of a drawn object as a pass meets it, in device pixels: its box
// (Rect, Ellipse, Circle; a Text's or an Image's point as an empty box),
// its polyline (Poly, Marker: npts x y pairs, valid until the next
// allocation), a Rect's corner radii; an arc's shape and its start and end
// points on the ellipse.
struct GrafxItem {
    int cls;
    UW index;
    PixRect box;
    const int32_t* pts;
    UW npts;
    int32_t rx, ry;
    int arc;
    int32_t sx, sy, ex, ey;
};

// What the window side does for drawn objects; empty where there are no windows.
struct GrafxServices {
    // The pixel rectangle of parent object n's drawing area in the DC that
    // draws on it: false when it has none.
    bool (*area)(int32_t n, PixRect* r);
    // Draw an item of the object held in objslot on the pass's DC.
    void (*drawitem)(W* objslot, const GrafxItem& it);
    // Add an item's shape to the hit region the pass builds (DS_REGION set).
    void (*regionitem)(W* objslot, const GrafxItem& it);
    // Drawn object n changed (its values, its OnTop level): show it anew.
    void (*changed)(int32_t n);
    // Drawn object n's values are about to change: show anew where it was,
    // within bounds was (null: anywhere in its parent's area).
    void (*uncover)(int32_t n, const PixRect* was);
    // Drawing object n is to build its hit region too (it has none yet):
    // whether one was started; and the region built kept as its own.
    bool (*startregion)(int32_t n);
    void (*keepregion)(int32_t n);
    // Drawn object n's hit region deleted (it is made again when needed).
    void (*dropregion)(int32_t n);
};
extern GrafxServices grafxsvc;

// ---- per-item values -------------------------------------------------------------------------------
// The item's number: a scalar or one-element value serves every item, a
// nested value gives item i; dflt when the value is absent (0).
double grafx_numat(W v, UW i, double dflt);
// The item's colour cell (kind, red, green, blue as staged colours); false
// (cell zero, the default) when the value is absent.
bool grafx_colorat(W v, UW i, uint8_t cell[4]);
// A fill or marker spec: a number, or -2 with a named picture object.
struct FillSpec {
    int32_t number;
    bool named;    // the value names an object (a name or a reference)
    int32_t obj;   // the Bitmap, Icon or Metafile it names now; 0 for none
};
FillSpec grafx_fillat(W v, UW i, int32_t dflt);

// The text of item i of Text object o as UTF-16 into buf (room for cap
// characters, cut beyond), lines joined by CR LF: its length.
UW grafx_textat(W* o, UW i, char16_t* buf, UW cap);

// ---- passes ----------------------------------------------------------------------------------------
// Load parent n's drawing area (a Grid's: from its first cell to its last) and ranges into the pass.
void grafx_setarea(int32_t parent);
// Measure the object held in slot (its class and coordinate system from
// its record): convert what its DrawCache lacks, set the item count and
// the bounds; the errors of malformed values.  1, or 0 when a coordinate
// overflowed.
int grafx_draw(W* objslot);
// On the pass's DC, with parent n's area loaded: measure and draw n's drawn
// children that are shown, whose OnTop level is level (-1: any;
// GRAFX_BYLEVEL: each in turn) and whose kept bounds meet clip (null:
// all), in child order.  An error in a child's values ends the pass
// quietly.  The count drawn.
int grafx_paintchildren(int32_t n, const PixRect* clip, int level);
// Measure and draw drawn object n with the pass's area and DC; the errors of its values.
void grafx_drawobj(int32_t n);
// Measure and draw drawn object n alone, its parent's area loaded; an
// error in its values leaves it undrawn.
void grafx_drawone(int32_t n);
// The same in outline mode: the shapes' lines only, in the DC's own pen.
void grafx_drawoutline(int32_t n);
// Move the points of drawn object n by dx and dy pixels (in its own
// coordinates, its values written anew) and release its cache.
void grafx_movepoints(int32_t n, int32_t dx, int32_t dy);
// Check the values of drawn object obj (0: the one being made from the
// staged values) by measuring a temporary copy holding the staged values
// and, for the others, obj's; for an existing object the staged values
// then move into its slots and its cache is released.  The item count.
int32_t grafx_validate(int32_t obj);
// Whether record r is a drawn object's.
inline bool grafx_isdrawn(const uint8_t* r) { return r && r[RB_KIND] == SK_DRAWN && isdrawncls(r[RB_CLASS]); }
// Whether the properties staged (propseen) change a drawn object's shape.
bool grafx_staged();
// Release object n's DrawCache.
void grafxfreecache(int32_t n);
// Forget what drawn object n keeps of its last measuring (its hit region
// and its DrawCache) so that it is measured again; a Static passes this on
// to each of its children.  Nothing for other objects.
void grafx_freergns(int32_t n);
// Whether drawn object n has something to draw: its Points are not empty.
bool grafx_hascontent(int32_t n);
// The bounds of object n's last pass, when its cache was made for the area
// now loaded: false when it must be measured again.
bool grafx_knownbounds(int32_t n, PixRect* b);
// The value ⎕WG gives for drawn property prop of object n.
W grafx_getprop(int32_t n, int prop);
