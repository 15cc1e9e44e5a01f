// Scope lifting: code that must run as if at an outer level of the state
// indicator (the operand of an APL-coded definition, execute in an outer
// level) takes the frames of the inner levels off the state indicator for a
// while, with their local names and namespace switches undone, and puts them
// back afterwards.
#pragma once

#include "memory/pocket.h"

// Lift the frames below the head frame (a function-call frame, the newest
// but for frames that run above it) up to and including the given number of
// enclosing function levels: the names they localised take their outer
// values, the namespaces they left become current again, and the frames wait
// on the head frame's side list (its word 4).  A defined function or dfn
// counts one level (an execute frame only as the last one); the frame of the
// level past them stays in place.
void scopelift(W* head, int levels);

// Put the frames lifted onto frame's side list back right below it, in their
// order, with their names and namespaces as they were before the lift.
void scopedrop(W* frame);

// Lift again the frames that scopedrop put back below head, down to below
// (the frame that was right below head before): the side list, the names and
// the namespaces are as they were before the drop.
void scopeaside(W* head, W below);
