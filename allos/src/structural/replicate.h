// Replicate, compress and expand: / ⌿ \ ⍀ with or without an axis.
#pragma once

// X/Y or X\Y on the left and right registers, result in the result register.
// axis is an origin-0 axis, or -1 for the bracket axis (the last axis when
// last is 1 and there is none, else the first); expand 0 replicates, 1
// expands; fillmode is passed to firstfill for fills made of class
// placeholders (0 refuses them, 2 makes them real).
void replicate(int axis, int last, int expand, int fillmode);

void replicatelast();    // dyadic /
void replicatefirst();   // dyadic ⌿
void expandlast();       // dyadic \ (as a function)
void expandfirst();      // dyadic ⍀
