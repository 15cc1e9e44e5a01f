// External workspaces: images of part of the workspace written for mapping
// at a fixed address.
#pragma once

#include "memory/pocket.h"

// I-beam 8667: write the names of the root namespace (all, or those the left
// argument lists) to the file of the right argument's slot and name.
void ibeam8667();
// I-beam 8659: the mapped external workspaces, a matrix of slot and file
// name; with a slot on the left, the names of that file's root namespace as
// ⎕NL gives them there, or (right argument 'M') its page counts.
void ibeam8659();
// I-beam 8666: map the files the right argument names (spaces 8 on, each at
// the address it was written for) and link the names of the classes the left
// argument gives into the root namespace; on ⎕NULL, unmap all, keeping every
// value the workspace uses.  The listing as result when one is wanted.
void ibeam8666();
// Whether an external workspace is mapped (the spaces fill from the first).
bool extws_mapped();
// Unmap every external workspace: names whose values depend on one are
// dropped, every other reference into one becomes the workspace's own.
void extws_unmapall();
// The same, keeping every name's value.
void extws_release();
// The workspace is about to be made afresh: the external workspaces are no
// longer memory spaces, their views go once the heap is new (nothing reads
// the old heap's references into them meanwhile).
void extws_forget();
// The value of node to run: a function or operator of an external workspace
// is first copied into the workspace, its names bound in the root namespace,
// and the copy becomes node's value.
W extws_localise(W* node);
// The memory space of the first external workspace mapped (the others follow).
constexpr int EXTFIRSTSPACE = 8;
// Hear the events that unmap everything.
void extws_init();

// The records of the current (compacted) space laid out again, by kind and
// size, with every reference, register and protected local following them:
// false, nothing changed, when there is no room.
bool extws_pack();
