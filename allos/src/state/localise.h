// Localisation of a defined function's header names: the names of the header
// (result, arguments or the right-argument strand, operands, local names,
// labels, localised system variables) are shadowed in one new localisation
// frame and bound to the values the call supplies.  The function keeps a
// template of that frame (function word 9), whose entries hold {symbol node,
// label value, binding kind}.  Also the conversion of localisation frames of
// older layouts after a load.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "state/space.h"
#include "state/symtab.h"

// Binding kinds of a template entry (its third word).
enum : W {
    BK_LOCAL = 0,      // a plain local: nothing bound
    BK_LABEL = 1,      // the template's second word, class 1
    BK_LEFT = 2,       // the left argument
    BK_RIGHT = 3,      // the right argument, or the next item of its strand
    BK_LOPERAND = 4,   // the operands of the derived function
    BK_ROPERAND = 5,
    BK_RESULT = 7,     // the result name: nothing bound
    BK_SYSVAR = 15,    // a localised system variable
};

// Message of a right argument that does not fit the header's strand.
constexpr int32_t MSG_STRANDARG = 91;

// Services of other subsystems; an empty slot does the plain thing named.
struct LocaliseHooks {
    // The empty ⎕TRAP value (with the error state's trap record reset) for a
    // newly localised ⎕TRAP (its current value).
    W (*trapempty)();
    // Push the screen-manager state; the former ⎕SM value (its current value).
    W (*sesspush)();
    // Deferred-value mode, and resolving a value in place (nothing).
    int (*deferred)();
    void (*resolvenested)(W* slot);
};
extern LocaliseHooks lochooks;

// Push the localisation frame of the function in the function register (a
// function pocket, or a derived function of a defined operator) and bind the
// argument registers to it.  RANK or LENGTH ERROR (message 91) when the right
// argument does not fit a strand header, before anything is shadowed.
// True when a header name was found or made in the current namespace in
// place of the function's own node (a method run in an instance).
bool si_bindheader();

// Shadow entry i of the localisation frame at the head: the node in nodeslot
// and the value in valueslot move into the entry and the name (both slots end
// empty); the name takes class cls.  May allocate (copy on write of a system
// variable's vector) before anything is changed.
void si_shadowentry(W i, W* nodeslot, W* valueslot, uint32_t cls);
// Move the localisation frame at the head down below the frame of the
// defined function or dfn that runs and its own localisation frames, so
// that its names get their values back when that call ends; with none
// running, pop it at once.
void si_sinklocals();

// Bind an operand to entry i with the node in nodeslot: SYNTAX ERROR for a
// missing one; a primitive's code is wrapped in a derived-function pocket.
void si_bindoperand(W i, W* nodeslot, W operand);

// Whether a call on the state indicator has localised node: its value is
// then that call's own.
bool si_localised(W* node);

// The word that holds a node's value, made private to the current namespace
// first for a system variable (which may allocate).
W* shadowslot(W* node);

// The node in slot, replaced by the current namespace's node of the same name
// when it belongs to another namespace.
void currentnode(W* slot);

// True when node belongs to the current namespace's tree (or to none).
inline bool nodeincurrent(W* node) {
    W owner = node[SYM_OWNER];
    if (!isref(owner)) return true;
    W* ns = curns();
    return P(owner) == ns || nsderef(P(owner)) == ns;
}

// Convert every localisation frame of layout 0 to layout 1, then of layout 1
// to layout 2, and redirect every reference to them.
void si_upgradeframes1();
void si_upgradeframes2();
