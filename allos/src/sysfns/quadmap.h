// ⎕MAP: files mapped as arrays.
#pragma once

#include "memory/pocket.h"

// Unmap the mapped pocket p (its view written to the file first when flush is
// set and it was changed): true when p was mapped.
bool mapunmap(W* p, bool flush);
// Write back every mapping changed since it was last written.
void mapflushall();
// A store into the mapped pocket p: a writable mapping is marked as changed,
// so that it is written back when control leaves the interpreter and when
// it is unmapped.
void mapdirty(W* p);
// The flags of p's mapping (1 extra granule, 2 guard page, 4 writable, 8
// changed since written back, 16 written back at least once), or -1 when p
// is not mapped.
W mapflags(W* p);
// The names of the mapped files, newest first, as a 1-item nested vector
// holding a vector of 4-byte character vectors.
W* mappednames();
// L (8792⌶) ⎕NULL: a zeroed array of the type and shape L asks for (L as
// for ⎕MAP, every shape item given), in memory committed outside every heap
// and released as a mapped array is.
void ibeam8792();
// The handler of ⎕MAP.
void quadmap();
// Install the handler and the memory manager's unmapping hook.
void quadmap_init();
