// External workspaces: images of part of the workspace written for mapping
// at a fixed address.
#pragma once

// I-beam 8667: write the names of the root namespace (all, or those the left
// argument lists) to the file of the right argument's slot and name.
void ibeam8667();
// I-beam 8659: the mapped external workspaces, a matrix of slot and file name.
void ibeam8659();

// The records of the current (compacted) space laid out again, by kind and
// size, with every reference, register and protected local following them:
// false, nothing changed, when there is no room.
bool extws_pack();
