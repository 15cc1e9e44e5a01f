// The GUI object table and the object records.
//
// Every GUI object is one pocket (the GuiObject, tag 0x5085) known elsewhere
// by its number: its position in the object vector, item 4 of the object
// table in root word 49.  Number 1 is always the Root, 0 means no object.
// The pocket's slot words own what they point to, except the tree links
// (words 3, 5, 7 and 9), which the collector does not follow; every pointer
// in a word holds one reference.  After the slot words comes the packed
// record: an 11-byte header (storage kind, class, flags, style code, own
// number) and the fields of the storage kind, at byte offsets with no
// alignment.  Because the table and the objects are pockets reachable from
// the roots, they are saved with the workspace.
#pragma once

#include <cstdint>
#include <cstring>

#include "memory/pocket.h"

// ---- the object table -------------------------------------------------------------------------------
enum GuiTableItem : int {
    GT_QUEUE = 0,     // the current APL thread's event queue
    GT_EVSTAGE = 2,   // the Event list being built while a property list is read
    GT_OCXCLASSES = 3,
    GT_OBJECTS = 4,   // the object vector
    GT_REBUILD = 5,
    GT_ITEMS = 6,
};
// The object vector starts with, grows by and never shrinks below this many elements.
constexpr UW GUI_VECSTEP = 10;

// ---- the object pocket ------------------------------------------------------------------------------
enum GuiObjectWord : int {
    GO_NEXT = 3,     // next sibling
    GO_NSLOTS = 4,   // slot words from word 5 on
    GO_PREV = 5,     // previous sibling
    GO_NS = 6,       // the object's namespace's own reference
    GO_PARENT = 7,
    GO_STORE = 8,    // the PropertyStore
    GO_CHILD = 9,    // first child
    GO_EVENTS = 10,  // the Event list
    GO_SLOT = 11,    // the first class slot
};
constexpr uint32_t SUB_GUIOBJ = 0x08;
constexpr uint32_t TAG_PROPSTORE = 0x50E5;   // also Event-list entries and queued events
constexpr uint32_t SUB_PROPSTORE = 0x0E;

// PropertyStore words: five owned slots from word 6, then the extra area
// (XRange and YRange as float64 from word 11 for the classes with user
// coordinates).
enum PropStoreWord : int { PS_VALUES = 5, PS_CURSOR = 6, PS_ICON = 7, PS_ARRAY = 8, PS_DATA = 9, PS_BTNPIX = 10, PS_RANGES = 11 };
// PropertyValues items (a 9-item nested vector in PS_VALUES).
enum PropValuesItem : int { PVI_STATE = 0, PVI_HINT = 1, PVI_HINTOBJ = 2, PVI_TIP = 3, PVI_TIPOBJ = 4, PVI_CLASSDESC = 5, PVI_MENUIMAGES = 5 /* of a Menu, a ButtonEdit and a ToolControl */, PVI_NOTE = 6 /* of a Button */, PVI_SPLITOBJ1 = 6 /* of a Splitter */, PVI_TABOBJ = 6 /* of a SubForm or TabBar */, PVI_POPUP = 6 /* of a ToolButton, the Session and a SysTrayItem */, PVI_CUSTOMFORMAT = 6 /* of a DateTimePicker */, PVI_ACCEL = 7, PVI_VALUE = 8, PVI_SPLITOBJ2 = 8 /* of a Splitter */, PVI_IMAGEINDEX = 8 /* of a ToolButton */, PVI_COUNT = 9 };
// ObjectState items (a 6-item nested vector): the auxiliary vector, the
// style bits given at creation, the owning APL thread, the docking record
// (saved placements and layouts, guiplace).
enum ObjectStateItem : int { OSI_AUX = 0, OSI_STYLEBITS = 1, OSI_THREAD = 2, OSI_DOCK = 5, OSI_COUNT = 6 };

// ---- the record -------------------------------------------------------------------------------------
enum GuiRecordByte : int { RB_KIND = 0, RB_CLASS = 1, RB_FLAGS = 2, RB_STYLE = 6, RB_NUMBER = 7,
                           RB_ALIGN = 41 /* of a window or Splitter record */ };
// A Splitter's record keeps Posn and Size as a window record does, from
// SPR_POSN, and its BCol colour cell at SPR_BCOL.
constexpr int SPR_POSN = 11, SPR_BCOL = 35;
// The fields of a window record (storage kinds 1, 38 and 40): x y width
// height as float32 (32765 not given), Attach top left bottom right,
// HScroll and VScroll (-99 not given), Justify, the window handle, the BCol
// and FCol colour cells and the second flag word.
enum WindowRecordByte : int { WR_POSN = 12, WR_ATTACH = 28, WR_HSCROLL = 32, WR_VSCROLL = 36, WR_JUSTIFY = 40,
                              WR_WINDOW = 50, WR_BCOL = 58, WR_FCOL = 62, WR_FLAGS2 = 66,
                              WR_ROWS = 70 /* a Combo's drop-down rows */ };
// A CoolBand's own fields: its band style (a rebar band's fStyle, a new
// band's default first), and its Index as given (origin 0; CB_NOINDEX when
// not given).
enum CoolBandRecordByte : int { CB_STYLE = 102, CB_INDEX = 106 };
constexpr uint32_t CB_DEFAULTSTYLE = 0xE1;
// The window style a CoolBar's switches start from: a variable height.
constexpr uint32_t CB_BARSTYLE = 0x200;
constexpr int32_t CB_NOINDEX = INT32_MIN;
// Where a Form or SubForm went when it was last minimised (int32 pixels;
// ICONPOSN_NONE while it never was).
enum IconRecordByte : int { WR_ICONY = 70, WR_ICONX = 74 };
constexpr int32_t ICONPOSN_NONE = 32765;
// The limits, position and steps (line and page; a ProgressBar has one) of
// a Scroll, TrackBar or ProgressBar (int32).
enum RangeRecordByte : int { WR_UPPER = 70, WR_THUMB = 74, WR_STEP = 78, WR_PAGESTEP = 82, WR_LOWER = 86 };
// A MenuBar's or Menu's record (storage kinds 6 and 7): its menu handle,
// the Coord cell, its 1-based place among its parent's entries (-1: at the
// end), its ImageIndex (int16), where it opens as a popup (y x as float32,
// 32765 not given) and its FCol and BCol cells.  A MenuItem's or Separator's
// (kinds 8 and 9): its place, its ImageIndex (int32), FCol and BCol.
enum MenuRecordByte : int { MR_HANDLE = 11, MR_POSN = 20, MR_IMAGEINDEX = 24, MR_POPUPY = 26, MR_POPUPX = 30,
                            MR_FCOL = 34, MR_BCOL = 38,
                            MI_POSN = 11, MI_IMAGEINDEX = 15, MI_FCOL = 19, MI_BCOL = 23 };
inline bool ismenukind(int kind) { return kind >= 6 && kind <= 9; }
// The place among its parent's entries of a record of a menu kind.
inline int menuposnat(int kind) { return kind <= 7 ? MR_POSN : MI_POSN; }
// Its FCol (fore set) or BCol cell.
inline int menucolourat(int kind, bool fore) {
    return kind <= 7 ? (fore ? MR_FCOL : MR_BCOL) : fore ? MI_FCOL : MI_BCOL;
}
// A TabControl's TabSize, width and height in its own coordinates (float64; -1 sized to the text).
enum TabControlRecordByte : int { TC_TABWIDTH = 70, TC_TABHEIGHT = 78 };
// A TabButton's record: the index of the tab item it was first inserted at (int32).
constexpr int TB_ITEMINDEX = 11;
// A Timer's interval in milliseconds (float64).
constexpr int TR_INTERVAL = 11;
// Flag bits (record bytes 2-5) that this layer sets.
constexpr uint32_t GF_ACTIVE = 0x10, GF_VISIBLE = 0x40, GF_SYSTEM = 0x2000, GF_NOINPUT = 0x4000,
                   GF_ROOTYIELD = 0x40000, GF_VALIDIFEMPTY = 0x8000000, GF_KEEPONCLOSE = 0x80000000u;
// A window's Moveable, and its State as two bits: minimised, maximised.
constexpr uint32_t GF_MOVEABLE = 0x1, GF_MINIMISED = 0x10000, GF_MAXIMISED = 0x20000,
                   GF_STATEBITS = GF_MINIMISED | GF_MAXIMISED;
// Dragable: the object may be dragged; it is dragged as its own shape (2).
constexpr uint32_t GF_DRAGABLE = 0x1, GF_DRAGOWN = 0x40000;
// A ToolControl's ButtonsAcceptFocus: its buttons take the focus, not the bar.
constexpr uint32_t GF_BUTTONSFOCUS = 0x200;
constexpr int GF_EDGESHIFT = 21;   // EdgeStyle code, 4 bits
constexpr int GF_TRANSSHIFT = 28;  // Translate code, 2 bits
constexpr int GF_MASKEDSHIFT = 2;  // an ImageList's Masked, 2 bits
constexpr int GF_MAPCOLSSHIFT = 8; // and its MapCols

inline uint8_t* guirec_of(W* obj) { return reinterpret_cast<uint8_t*>(obj + 5 + obj[GO_NSLOTS]); }
// The bytes of the record that the pocket holds (a record of an older,
// shorter layout holds fewer).
inline UW guirec_bytes(W* obj) { return UW(pwords(obj) - (5 + obj[GO_NSLOTS])) * sizeof(W); }
template <class T>
inline T recget(const uint8_t* rec, int off) {
    T v;
    std::memcpy(&v, rec + off, sizeof v);
    return v;
}
template <class T>
inline void recset(uint8_t* rec, int off, T v) {
    std::memcpy(rec + off, &v, sizeof v);
}
inline uint32_t recflags(const uint8_t* rec) { return recget<uint32_t>(rec, RB_FLAGS); }
inline void recsetflags(uint8_t* rec, uint32_t f) { recset<uint32_t>(rec, RB_FLAGS, f); }
inline int32_t recnumber(const uint8_t* rec) { return recget<int32_t>(rec, RB_NUMBER); }
// A Menu's or MenuItem's ImageIndex as kept (origin 0, -1 for none; -1 for
// the other kinds), and the record's ImageIndex set (other kinds keep none).
inline int32_t menuimageindex(const uint8_t* rec) {
    return rec[RB_KIND] == 7 ? recget<int16_t>(rec, MR_IMAGEINDEX) : rec[RB_KIND] == 8 ? recget<int32_t>(rec, MI_IMAGEINDEX) : -1;
}
inline void menuimageindex_set(uint8_t* rec, int32_t i) {
    if (rec[RB_KIND] == 7) recset<int16_t>(rec, MR_IMAGEINDEX, int16_t(i));
    if (rec[RB_KIND] == 8) recset<int32_t>(rec, MI_IMAGEINDEX, i);
}
// The column an object's properties are looked up in: its class, but the
// Root's own (0) for the Root, whose record reads class 1.
inline int recpropclass(const uint8_t* rec) { return rec[RB_KIND] == 0 ? 0 : rec[RB_CLASS]; }
inline bool isguiobj(W* p) { return pkind(p) == PK_FRAME && ptag(p) == TAG_GUIOBJ; }

// The record size in bytes of a storage kind (and class, for kind 1).
int guirec_size(int kind, int cls);

// ---- the table --------------------------------------------------------------------------------------
// The table pocket; null before the first GUI use of a workspace.
W* guitable();
// The table, made with a fresh Root when there is none.
W* guitable_ensure();
// Whether the Root exposes its properties, events and methods as names (the
// setting its record takes when the table starts).
bool gui_rootexposes();
// Release the table and make an empty one (10 empty elements), allocation hint 1.
void guitable_new();
// The object table's switch (0 or 1, kept with the process's table state)
// becomes v; the previous value.
int32_t guitable_switch(int32_t v);
// Elements of the object vector (0 without a table).
UW guiobj_count();
// Whether the table that root word 49 holds (if any) has the shape that the
// lookups below read without checking it: a nested vector of 6 items whose
// object vector is a nested vector.  A load refuses an image without it.
bool guitable_wellformed();
// Object n's pocket; null for 0, a number beyond the vector or an empty
// element.  Inline, as every property access looks its object up.
constexpr int GUIVEC_COUNT = 3, GUIVEC_ITEMS = 4;   // a vector's words: its length, its first item
inline W* guiobj_at(int32_t n) {
    W t = rootarea[RW_GUITABLE];
    if (!isref(t)) return nullptr;
    W v = P(t)[GUIVEC_ITEMS + GT_OBJECTS];
    if (!isref(v) || n <= 0 || UW(n) > UW(P(v)[GUIVEC_COUNT])) return nullptr;
    W e = P(v)[GUIVEC_ITEMS + n - 1];
    return isref(e) ? P(e) : nullptr;
}
// The records' addresses by number, kept beside the object vector so that
// a lookup costs one read, as in a plain array.  It answers for the table
// it was made from while count is not 0: every collection (pockets move or
// die), a load and a clear empty it, every change of the object vector
// makes it again or changes its entry, and so does the end of a collection.
struct GuiRecCache {
    uint8_t** recs;   // recs[n]: object n's record; null for 0 and an empty element
    UW count;         // elements of recs; 0: empty
    W table;          // the table it answers for (another memory space has another)
};
extern GuiRecCache guirc;
// Object n's record, null when none; by the cache when it answers.
inline uint8_t* guirec_try(int32_t n) {
    // both tests made each time (no branch between them), so that a loop of
    // lookups reads the cache's words once
    if ((UW(n) < guirc.count) & (rootarea[RW_GUITABLE] == guirc.table)) return guirc.recs[n];
    W* o = guiobj_at(n);
    return o ? guirec_of(o) : nullptr;
}
// Object n's class number, -1 when n names no object.
inline int guirec_class(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r ? r[RB_CLASS] : -1;
}
// Object n's storage kind, -1 when n names no object.
inline int guirec_kind(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r ? r[RB_KIND] : -1;
}
// Internal error 123 for object n.
[[noreturn]] void guirec_fail(int32_t n);
// Object n's record: internal error 123 for a number that names no object.
inline uint8_t* guirec(int32_t n) {
    uint8_t* r = guirec_try(n);
    if (!r) guirec_fail(n);
    return r;
}
// The number of the object that a word holds (a tree link, a registry
// slot) when that number still names it; 0 for an empty word or a stale
// number, as a loaded workspace may hold.
inline int32_t guilink_number(W link) {
    if (!isref(link)) return 0;
    int32_t n = recnumber(guirec_of(P(link)));
    return guiobj_at(n) == P(link) ? n : 0;
}
// The first object from link on along the sibling links whose number names it; 0 when none.
int32_t guilink_live(W link);

// A new GuiObject (count 1) of a storage kind and class, with its slots and
// record zeroed and the record's kind and class bytes set.
W* guirec_new(int kind, int cls);
// A new PropertyStore of a class (count 1).
W* guipropstore_new(int cls);
// Give the object held in slot its PropertyStore with empty PropertyValues
// and ObjectState.
void guipropstore_attach(W* slot, int cls);
// A new, unnumbered object with its store, into slot (which must be one the
// collector relocates); an OCXControl or VBXControl storage kind forces the
// class to equal it.
void guiobj_new(W* slot, int kind, int cls);
// Number the object held in slot (from the allocation hint on, then from 1,
// then in 10 new elements): the number, also written into its record.
int32_t guislot_alloc(W* slot);
// The first element from..to (1-based) that is empty, which takes obj, or
// that already holds it; 0 when none.  Internal error 132 for obj met
// under a number that is not its own.
int32_t guislot_find(W* obj, int32_t from, int32_t to);
// Lengthen the object vector by k empty elements; the first new number.
int32_t guitable_grow(int k);
// Release element n (nothing for 0 or an empty element).
void guislot_free(int32_t n);
// Shorten the object vector by its empty tail, never below 10 elements,
// in the main workspace only; the number of clean-ups made.
int guitable_trim();

// Item position (1 to 6) of an object's auxiliary vector, or 0.
W guiaux_get(int32_t n, int position);
// The value in val (a reference, or 0 for none) moves into position 1 to 6
// of n's auxiliary vector, made when it has none (may signal WS FULL; val
// is then still the caller's).
void guiaux_set(int32_t n, int position, W* val);
// The layered-window pair of object n (its auxiliary vector's position 2):
// element 0 the MaskCol colour cell as one word (kind 0: none), element 1
// AlphaBlend (256: not blended).  get: false when the object has none;
// set: element takes value, the other kept (or its default).
bool guilayered_get(int32_t n, int32_t out[2]);
void guilayered_set(int32_t n, int element, int32_t value);

// The pocket held in slot (a relocated word) is replaced by the one its word
// links to (a sibling, the next list entry), or emptied at the end.
void guichain_next(W* slot, int word);

// The record byte that keeps the coordinate system of a storage kind; -1 when none.
int guicoordcell(int kind);

// ---- the tree ---------------------------------------------------------------------------------------
// The parent's number; 1 for the Root itself; 0 when there is none.
int32_t guiparent(int32_t n);
// The Translate setting in effect for object n's texts: its own, else that
// of the nearest ancestor not set to Inherit; Translate when none is.
enum TranslateCode : int { TR_NONE = 0, TR_TRANSLATE = 1, TR_INHERIT = 2, TR_ANSI = 3 };
int guitranslate(int32_t n);
// Changes of any child list and of the table as a whole: what is kept
// beside the tree by object number follows it by this count.
extern uint64_t guitree_gen;
// Link child c into its parent's list (word 7 already set) before the child
// at position (0 first; beyond the end appends).
void guichild_insert(W* c, int64_t position);
// Take an object out of its parent's child list; word 7 stays.
void guiunlink(W* obj);
// fn(child number, argument) for each child in list order until it gives
// non-zero (its answer; 0 when none).  fn must not destroy the child.
int32_t guichild_find(int32_t n, int32_t (*fn)(int32_t child, void* arg), void* arg);

// ---- namespaces -------------------------------------------------------------------------------------
// The references to an object that the table and the tree links hold (0
// for a pocket that is no object).
UW guiobj_ownrefs(W* p);
// Bind object obj to namespace ns both ways (no allocation).
void gui_bindns(W* ns, W* obj);
// The object a namespace (or reference) holds: 1 for null, 0 for none.
int32_t guins_obj(W* ns);
// The object of the namespace or of its nearest ancestor that has one; 1 when none.
int32_t guins_nearestobj(W* ns);

// ---- deletion and reset -----------------------------------------------------------------------------
// Delete an object and its subtree: each leaves its parent's list, its
// namespace and the table (nothing for a number that names no object).
void guiobj_delete(int32_t n);
// Non-zero while guiobj_delete releases objects: their windows' procedures
// then run under code that holds pocket addresses, and must not allocate.
extern int guireleasing;
// Delete the objects the collections since the last call found unreachable
// (run where no allocation is under way: the session's read, ⎕DQ's wait, the
// message loop); an object deleted meanwhile, its number given again, is left.
void gui_deletecondemned();
// A new table with a fresh Root bound to the root namespace.
void gui_resettable();

// Install the GUI object system's hooks.
void guitable_init();
