// Deep copies of values: a value with everything it owns copied into the
// current memory space from another one, or made self-contained in its own
// space (a detached copy, for ⎕OR and ⎕NS of namespaces).
//
// Both are one walk of the generic traversal with the conversion memo, so a
// pocket reached twice is copied once.  Names met inside copied functions and
// values are bound again in the namespace being copied into; a namespace
// copied takes the namespace current at that point as its parent until the
// walk ends, when it goes under the copy of its own parent where that was
// copied.
#pragma once

#include <cstdint>

#include "memory/memory.h"
#include "memory/pocket.h"

// Catalogue messages raised by the copies.
constexpr int32_t MSG_USEINTERFACE = 54;   // "Use of Interface is inappropriate"
constexpr int32_t MSG_USEINSTANCE = 55;    // "Use of Instance is inappropriate"
constexpr int32_t MSG_USESE = 56;          // "Use of ⎕SE is inappropriate"
constexpr int32_t MSG_USEROOT = 57;        // "Use of # is inappropriate"
constexpr int32_t MSG_NOTSELFCONTAINED = 594;

// Copy the value in slot (a register slot or protected local), with all it
// reaches outside the current memory space, into the current space; the slot
// takes the copy.  Nested arrays with 3 references or more and simple ones
// with 4 or more are copied once; 1-byte characters of the older character
// set become 2-byte characters through the ⎕AVU snapshot on top of its save
// stack (the caller pushes one).  Shared constants, system names and unnamed
// entries of the source become the target's own; the source's root namespace
// and its session namespace srcse (when given) stand for the target's.
// With objects (the session set aside or brought back) the Session object
// and the objects under it come along, their window handles as they were
// and their tree links naming only objects copied with them, and other GUI
// objects stay behind (their namespaces' copies hold none); without, a copy
// that meets a GUI object is refused (NONCE ERROR), as an object lives in
// its own workspace.
void copy_intospace(W* slot, W* srcse = nullptr, bool objects = false);

// Several values copied as one: what two of them reach (a namespace, a class,
// an instance, an array held twice) arrives once, shared.  The set lives in
// the caller's frame from copyset_open to copyset_close; each copyset_add
// copies the value in slot as copy_intospace does.  After an error the
// caller calls copyset_abandon (the error has cut the set's local back).
struct CopySet {
    ProtectedLocal classes;   // the classes and instances met, made again after each value
    UW made;                  // how many of them are made
    W* srcse;                 // the source space's session namespace, or null
    bool remake;              // copying into the workspace itself
    bool objects;             // GUI objects go with their namespaces
};
void copyset_open(CopySet* set, W* srcse, bool objects = false);
void copyset_add(CopySet* set, W* slot);
void copyset_close(CopySet* set);
void copyset_abandon();

// )COPY's report of a namespace that a copy made without the name its source
// had (one held in an array or bound into a function, say): called once per
// such namespace with the line to show, "Copied object created an unnamed
// copy of a namespace " and the namespace's full name, or "contained within "
// and its nearest ancestor reached by name, and a line end.  Null (no report)
// except while )COPY copies.
extern void (*copy_unnamedhook)(const char16_t* line);

// Mark the namespace that value is (or refers to) as copied by name: the
// copier binds it, so it is not reported by any copy until the space copied
// from goes.  Marked by the copier for every name before the first is
// copied, and by copy_intospace for its value while the report is on.
void copy_marknew(W value);

// The bytes a copy of the value in slot into another space takes: every
// pocket the copy would make, counted once (a namespace's contents with it,
// the root namespace not), and the copy's memo entry for each; the GUI
// objects met and what they hold counted only with objects.
UW copy_size(W* slot, bool objects = false);

// Make the value in slot self-contained: a namespace at its top (a reference
// or the namespace itself) is copied with every namespace inside it, and
// references to namespaces outside stay shared.  DOMAIN ERROR for '#' and ⎕SE,
// NONCE ERROR for an instance or an interface, DOMAIN ERROR for a namespace
// holding a future; nothing outside the copy changes on any error.
void qsys_travguarded(W* slot);
// The same for ⎕NS: the copy is an ordinary namespace (never a placeholder).
void detach_ns(W* slot);

// The walk's steps before and after a pocket's children (traverse callbacks).
W copy_pocket(W* slot, W depth, W flags, W extra);
W copy_fixup(W* slot, W depth, W flags, W extra);
