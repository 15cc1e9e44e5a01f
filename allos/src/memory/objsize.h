// Object sizes: the bytes of the pockets an object holds, each counted once,
// and the workspace I-beams that collect with a headroom.
#pragma once

#include "memory/pocket.h"

// Bytes used by the pocket in slot (a relocated triple) and every pocket it
// reaches, each counted once; simple arrays are narrowed first, so that the
// figure is the size they will have.  INTERRUPT when a strong interrupt is
// pending; NONCE ERROR for resource records that have no size.
W wsused(W* slot);
// wsused of pocket p.
W objsizeof(W* p);
// The bytes the main heap may reach: the limit set, else MAXWS.
W sizelimit();
// I-beam 2000: without a left argument the allocator's and collector's
// figures for the codes in the right argument (float64, ¯1 for an unknown
// code); with one, the values on the left reset or set the figures of the
// codes on the right.
void ibeamstats();
// I-beam 2002: collect, keeping a headroom of the right argument's bytes;
// the heap's size in bytes as the result when one is wanted.
void ibeamcollect();
