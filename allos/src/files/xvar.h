// External variables: a variable whose value lives in a component file of
// its own (kind 2, or 6 for one tied shared), tied by the system under tie
// number -1 so that no user function sees it.
//
// The value is kept as a tree: every nested level is a node block (the
// level's item count negated, its rank, one 32-bit file position per item,
// then its shape), every item not broken down further a leaf, an ordinary
// component block.  The header's index root names the tree's root; while a
// new value is written its root hangs from the access-matrix word, so that
// an error before the end leaves the old value in place.
#pragma once

#include "memory/pocket.h"

// The value reference of an external variable (sub-kind 0): it names its
// tie and keeps the file's name.
constexpr uint32_t VR_FILEVAR = 0;

// ⎕XT's tie: a new reference in the result register, tied to the file of
// the name in slot (characters; ".VXV" added when it has no extension; an
// empty name makes a temporary file, gone when it is untied).  An existing
// file must be an external variable's; a new one is created.
void xv_tie(W name);
// A copy of a reference from another workspace: tied to nothing, it ties
// its file by name when first used.
void xv_detach(W* ref);
// The file name of an external variable's reference, a 4-byte character
// vector; empty when it is tied to no file any more.
W* xv_filename(W* ref);
bool xv_is(W v);
// The tie of the external variable named by item i of p, the right argument
// (a simple character array, one name per character, or a nested one, one
// name per item): FILE TIE ERROR for a name that is none.
struct TieRecord;
TieRecord* xv_named(W* p, UW i);

// Selections that read of an external variable's file only what they need,
// all under one read of the file: ⍴ ≢ ⊃ and pick, ⌷ (xv_selectfn, by the
// primitive's code, the reference in the right register) and bracket
// indexing (xv_selectindex, the reference in the left register, the n index
// items given).  The result goes to the result register; false (nothing
// done) for any form or index they leave to the primitives, errors among
// them, which then select from the whole value.
bool xv_selectfn(W code);
struct ProtectedLocal;
bool xv_selectindex(ProtectedLocal* items, int n);

// An indexed assignment's positions need only the value's shape: the
// reference in slot replaced by a simple array of that shape (all 0),
// without reading the value; false, slot unchanged, when the file's tree
// does not tell the shape.
bool xv_shapeof(W* slot);
// The items of an external variable at the int64 positions (1-based) in
// *positions, as an array of their shape into slot, reading only their
// blocks; false (nothing read) for a position 0 or out of range, or an item
// the whole read must judge.
bool xv_gather(W* ref, W* positions, W* slot);
// V[i]←x: the value in *value stored at the int64 positions in *positions
// (1-based, 0 for none; the last of a position given twice) of the
// external variable whose reference is in *ref, writing only the blocks of
// the positions: of a simple leaf the elements where they lie, of a nested
// value the new items' trees and a new root naming them.  False, nothing
// written, for what the whole value's store must take: a position or value
// shape the primitives judge, a leaf whose type does not hold the values.
bool xv_assignpositions(W* ref, W* positions, W* value);
// V,←x of a nested vector: the items of x (a scalar or vector) written as
// new items of the external variable's root, the old items left where they
// are.  False, nothing written, for any other value or variable.
bool xv_append(W* ref, W* value);

// The head of a block of a variable's tree: a node, or a leaf, which when it
// is a simple array also gives its shape (shaped), and whether its elements
// can be read one by one (elements: numbers and ⎕AV characters) from data.
struct XvBlock {
    uint64_t pos;
    bool leaf, shaped, elements;
    uint32_t rank, type;
    UW shape[15], count;
    uint64_t data;
};
// Read the head of the block at pos of the current tie.
void xv_readhead(uint64_t pos, XvBlock* b);
// The elements of simple leaf b at the positions of the int64 vector in
// positions, as an array of that rank and shape into slot (characters as
// 2-byte ones); false when one is out of range or is not a number.
bool xv_readelements(const XvBlock* b, W* positions, uint32_t rank, const UW* shape, W* slot);

// Install the fetch and store of sub-kind 0 and the hook that unties the
// files when the workspace goes.
void xvar_init();
