// Depth-first traversal of a pocket and of every pocket its reference words
// hold, without recursion on the machine stack.
//
// Each level of the walk is a 12-word frame on the state indicator (kind word
// 0x50B5): an error in a callback leaves the frames to the ordinary cut-back,
// and callbacks may allocate.  A table of layouts says, for every pocket
// layout, which words are references and in which order they are visited.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Frame words.
enum TravFrameWord : int {
    TF_POCKET = 5,   // the pocket walked at this level (the frame holds its reference)
    TF_FLAGS = 6,    // the flags in effect for its fields
    TF_ROW = 7,      // the current layout row
    TF_OFFSET = 8,   // byte offset of the current field
    TF_LEFT = 9,     // fields left in the current run
    TF_DEPTH = 10,   // 1 for the root pocket's frame
    TF_EXTRA = 11,   // the caller's extra argument
};
constexpr W TRAVFRAMEWORDS = 12;
constexpr uint32_t TAG_TRAVFRAME = 0x50B5;

// Flags: bit k (0-15) descends into pockets of kind k; the others are marks.
constexpr W TRAV_NESTED = 1 << PK_NESTED;
constexpr W TRAV_SYMTREE = 0x2;        // walking a namespace's symbol tree
constexpr W TRAV_RESUME = 0x400000;    // continue the frames on top of the state indicator
constexpr W TRAV_RESERVE = 0x1000000;  // reserve room before walking a symbol tree
constexpr W TRAV_MARK27 = 0x8000000;
constexpr W TRAV_SORTMODE = 0x30000000;
constexpr W TRAV_SORTONCE = 0x10000000;
constexpr W TRAV_MARK32 = W(1) << 32;

// Callbacks get the slot (pocket, data, cursor), the depth (0 for the root),
// the flags and the caller's extra word.  The item callback returns the flags
// for the pocket it was shown (it may replace the slot's pocket: release the
// old reference, store a counted one); the after callback returns a value,
// traverse's result for the root.
using TravFn = W (*)(W* slot, W depth, W flags, W extra);

// Walk the pocket in slot (a register slot, a protected local or another
// relocated triple).  fn runs before the children of every visited pocket and
// for empty fields, fn2 after them; either may be null.
W traverse(TravFn fn, TravFn fn2, W* slot, W flags, W extra);

// Where the innermost running traversal is ("[⊂2 3]", ".foo[2]"), in a static
// buffer valid until the next call; io is the index origin of the numbers.
const char16_t* travpath(int io);
