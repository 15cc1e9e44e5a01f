// Items of lists, combo boxes, tree views and list views kept in step with
// their controls: the stored Items rebuilt in the order a sorting control
// shows them, entries moved or copied by a drag, a tree's items added and
// removed by depth-first ordinal with their Depth and image vectors, and the
// entry whose text best matches what the user typed.  The values are the
// ones the object stores: Items is a text value (a character vector, a
// matrix with one item per row, or a vector of character arrays), Depth,
// ImageIndex and SelImageIndex integer vectors, one element per item.
#pragma once

#include <cstdint>

#include "guiobj/guiclass.h"
#include "memory/pocket.h"

struct ProtectedLocal;

// ---- list entries ------------------------------------------------------------------------------------

// The text of entry i of a control, written into buf (cap units): its length.
using EntryTextFn = UW (*)(void* ctx, UW i, char16_t* buf, UW cap);

// The units of an item a list's control is given: a longer item shows cut.
constexpr UW ENTRY_CAP = 1023;

// Items in the order of the control's count entries: each entry is the
// first stored item with its text, or whose text it shows cut (the text
// read when none has it).  A matrix gives a matrix (rows padded to the
// longest), anything else a nested vector.  A new reference.
W items_inorder(W* items, UW count, EntryTextFn entry, void* ctx);

// Items with item from placed directly after the item at to (to beyond the
// last item meaning the last), removed from its old place unless copy.
// Only for a nested Items of more than from items; 0 (nothing) otherwise.
W items_dragmoved(W* items, UW from, UW to, bool copy);

// The item whose leading characters agree longest with the len units of
// text (a-z and A-Z alike unless exact), an item of exactly that text at
// once; ties keep the earlier item.  -1 for no Items, an empty text, or no
// item that shares its first character.
int64_t itemprefixmatch(W* items, const char16_t* text, UW len, bool exact);

// ---- tree items by depth-first ordinal ---------------------------------------------------------------

// Element i of a stored Depth or image vector: a scalar or one-element value
// stands for every item, a missing one (null) or a missing element for 0.
int32_t treeslot_at(W* v, UW i);

// The ordinal after item a and all its descendants, among count items.
UW tree_subtreeend(W* depth, UW count, UW a);
// The ordinal after k consecutive siblings from item a (fewer when the
// level ends), with their descendants.
UW tree_siblingsend(W* depth, UW count, UW a, UW k);

// Which stored vector a splice or cut works on: Items, or an integer one.
enum TreeVector : int { TV_ITEMS = 0, TV_DEPTH = 1, TV_IMAGE = 2, TV_SELIMAGE = 3, TV_NVECTORS = 4 };

// Vector old of a tree of count items with the new items' add spliced in at
// ordinal at: Items gains the new items (a nested add gives one item each,
// anything else one item; a matrix stays a matrix), an integer vector the
// new elements plus offset (a one-element or missing one is first spread
// over the old items).  A new reference; 0 when old is shorter than at and
// is to stay as it is.  With no old Items the new ones are the Items.
W treevec_spliced(int which, W* old, UW count, UW at, W* add, UW addcount, int32_t offset);
// Integer vector v with element k made x: a new 32-bit vector of the same
// length, or 0 when v has no element k.
W treevec_setat(W* v, UW k, int32_t x);
// Vector v with its k elements from ordinal at removed: a new reference, or
// 0 when v is shorter than at and stays as it is.
W treevec_dropped(int which, W* v, UW at, UW k);

// ---- the stored vectors of TreeView and ListView objects -------------------------------------------

// Where a TreeView keeps Depth, ImageIndex and SelImageIndex, a ListView
// its ImageIndex, ColTitles and ReportInfo and a ComboEx its images, between staging (stagevals
// items) and the object (its words; the object system moves each staged
// item to its word when the object is made).
// A ListView's View is kept as its code (0 Icon, 1 SmallIcon, 2 List, 3
// Report, 4 Tile), DragItems as 0 or 1.
// ColTitleAlign is kept as the Align codes of its words.
// A ListView's ReportImageIndex (an image per report cell: a row per item,
// a column per column) is kept less ⎕IO, its ReportBCol (a colour per
// column, or one for all) as given.
// A TabControl's and a CoolBar's ImageListObj is kept as a value of image
// lists, a TabButton's and a CoolBand's ImageIndex (one number) less ⎕IO.
// A ComboEx's Indents is kept as given, every element a count of steps 0 to
// 32767.
// ImageListObj (one to three ImageLists: a tree's normal images, a list
// view's normal, small and state images) is kept as a value of image lists,
// a ListView's HeaderImageList too; HeaderImageIndex (one number per column:
// an image, -1 from ⎕IO the sort-up arrow, -2 the sort-down arrow) less ⎕IO.
constexpr int SV_DEPTH = 2, SV_IMAGEINDEX = 5, SV_SELIMAGEINDEX = 6, SV_COLTITLES = 7, SV_IMAGELISTS = 9,
              SV_COLTITLEALIGN = 10, SV_REPORTINFO = 11, SV_VIEW = 12, SV_DRAGITEMS = 25, SV_ITEMGROUPS = 28,
              SV_COMBOEXIMAGES = 26, SV_ITEMGROUPMETRICS = 32, SV_INDENTS = 57, SV_TABIMAGES = 63, SV_REPORTIMAGEINDEX = 64, SV_REPORTBCOL = 65, SV_HEADERIMAGELIST = 79,
              SV_HEADERIMAGEINDEX = 80;
constexpr int ITEMS_WORD = 14, DEPTH_WORD = 15, IMAGEINDEX_WORD = 16, SELIMAGEINDEX_WORD = 17, COLTITLES_WORD = 18,
              IMAGELISTS_WORD = 19, COLTITLEALIGN_WORD = 20, REPORTINFO_WORD = 21, VIEW_WORD = 22, DRAGITEMS_WORD = 23,
              HEADERIMAGELIST_WORD = 24, ITEMGROUPS_WORD = 25, ITEMGROUPMETRICS_WORD = 26, HEADERIMAGEINDEX_WORD = 27,
              COMBOEXIMAGES_WORD = 18, INDENTS_WORD = 19, TABIMAGES_WORD = 16,
              REPORTIMAGEINDEX_WORD = 28, REPORTBCOL_WORD = 29;
// The word of each TreeVector.
constexpr int treevec_words[TV_NVECTORS] = {ITEMS_WORD, DEPTH_WORD, IMAGEINDEX_WORD, SELIMAGEINDEX_WORD};
// The View code of ListView n, and whether its items may be dragged.
int lv_view(int32_t n);
bool lv_dragitems(int32_t n);
// The classes whose properties these are.
inline bool items_class(int cls) {
    return cls == GC_TREEVIEW || cls == GC_LISTVIEW || cls == GC_COMBOEX || cls == GC_TABCONTROL || cls == GC_TABBUTTON ||
           cls == GC_COOLBAR || cls == GC_COOLBAND;
}
// Whether ListView n has a ReportImageIndex, and its image of item's report
// column col (from 0, the column after the item's own): -1 beyond it.
bool lv_hasreportimages(int32_t n);
int32_t lv_reportimage(int32_t n, UW item, UW col);
// ListView n's ReportBCol colour of column col (0 the items' own) into cell
// (a colour cell): false when it has none there.
bool lv_reportbcol(int32_t n, UW col, uint8_t cell[4]);
// The image of TabButton n's tab or CoolBand n's band: -1 for none.
int32_t imageindex_of(int32_t n);
// The image lists of TreeView, ListView, ComboEx, TabControl or CoolBar n (0 for none).
W imagelists_of(int32_t n);
// The indent (in steps) of ComboEx n's item i: that element of its Indents,
// 0 when it has none.
int32_t comboex_indent(int32_t n, UW i);
// Object n's word of vector which (a TreeVector), borrowed: null for none.
W* treevec_of(int32_t n, int which);

// Check and stage one of those properties of a TreeView or ListView: false
// for another property.  Errors are the property's.
bool items_stageprop(int prop, W* val);
// One of them read (a new reference), or 0 for another property.
W items_getprop(int32_t n, int prop);
// The staged value stored and the control filled again (a ListView's View
// applied): false for another property.
bool items_setprop(int32_t n, int prop);

// Items given to object n through ⎕WS: stored and put into its control;
// when the control refuses them, the old Items go back into the object and
// the control and LIMIT ERROR is signalled; a list's stored SelItems then
// follow its control.  A TreeView given Depth in the same call is filled
// once, by Depth.
void items_set(int32_t n);

// Item k of object n's Items becomes the 0-ended 16-bit text that text
// holds (a simple Items is replaced whole; nothing for k beyond the items).
// False when there are no Items.
bool itemtext_replace(int32_t n, UW k, ProtectedLocal* text);

// ---- ListView groups -------------------------------------------------------------------------------

// The checks of ItemGroups (a vector of group definitions: header text, item
// numbers, alignment, state, footer text; empty items left out) and of
// ItemGroupMetrics (text colours, border sizes, border colours): they
// signal DOMAIN, RANK, LENGTH or LIMIT ERROR before anything is kept.
void lvgroups_check(W* v);
void lvgroupmetrics_check(W* v);
// ItemGroupMetrics checked into the fields the control is given: the text
// colours (header, footer), the border sizes (left, top, right, bottom; 0
// where not given) and the border colours (left, top, right, bottom), each
// colour a colour cell (kind 0 where not given); a flag for each part given.
struct GroupMetricsFields {
    bool text, sizes, borders;
    uint8_t textcolour[2][4];
    int32_t border[4];
    uint8_t bordercolour[4][4];
};
void lvgroupmetrics_fields(W* v, GroupMetricsFields* f);
// Parts of a group definition.
constexpr int GROUP_HEADER = 0, GROUP_ITEMS = 1, GROUP_ALIGN = 2, GROUP_STATE = 3, GROUP_FOOTER = 4, GROUP_NPARTS = 5;

// What a list view's control answers, as values: one group definition
// (header and footer of hlen and flen units, the item numbers that items
// holds, or none when null); the value of no groups, an empty vector whose
// prototype is the empty definition; and the metrics from the control's
// colour words (0x00BBGGRR: header, footer, then the borders top, left,
// bottom, right) and border sizes (top, left, bottom, right), each colour a
// vector of red, green and blue.  New references.
W lvgroup_value(const char16_t* header, UW hlen, ProtectedLocal* items, int32_t align, int32_t state,
                const char16_t* footer, UW flen);
W lvgroups_none();
// ItemGroups or ItemGroupMetrics of ListView n as its control answers them;
// 0 when it has no window.  Null: there are no windows.
extern W (*lvgroups_reader)(int32_t n, int prop);
W lvgroupmetrics_value(const uint32_t* colours, const int32_t* sizes);
