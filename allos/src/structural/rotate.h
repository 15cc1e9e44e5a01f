// Reverse and rotate along an axis (⌽ ⊖ in both valences), and the move of a
// block of axes to the end.
#pragma once

#include <cstdint>

// Reverse the right argument along axis (origin 0), or along the bracket axis
// when axis is negative: flag 1 makes the last axis the default, 0 the first.
void reverse(int axis, int flag);
void reverselast();    // monadic ⌽
void reversefirst();   // monadic ⊖

// Rotate the right argument by the amounts in the left one along the bracket
// axis (the last by default when flag is 1, the first when 0).
void rotate(int flag);
void rotatelast();     // dyadic ⌽
void rotatefirst();    // dyadic ⊖

// Permute the right argument so that its a axes from axis p on become the
// last axes, in their order, and the axes after them move up by a; the
// result goes to the result register (see transposeaxes).  Used to work on an
// inner axis as the last one, and with the complementary block to move the
// last axis back to p.
void moveaxes(uint32_t p, uint32_t a);
// The axis vector of that move for an array of rank r.
void moveaxesvector(uint32_t r, uint32_t p, uint32_t a, uint32_t* axes);
