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

#include "memory/pocket.h"

// ---- list entries ------------------------------------------------------------------------------------

// The text of entry i of a control, written into buf (cap units): its length.
using EntryTextFn = UW (*)(void* ctx, UW i, char16_t* buf, UW cap);

// Items in the order of the control's count entries: each entry is the
// first stored item with its text (the text read when none has it).  A
// matrix gives a matrix (rows padded to the longest), anything else a
// nested vector.  A new reference.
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
// Vector v with its k elements from ordinal at removed: a new reference, or
// 0 when v is shorter than at and stays as it is.
W treevec_dropped(int which, W* v, UW at, UW k);
