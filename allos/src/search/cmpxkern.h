// The type-pair kernels of the search functions for a complex side.
#pragma once

#include "search/samestrat.h"

// A complex table or lookup argument with a real or complex other side:
// every lookup item answered through a hash table of the table's items
// (tolerant under a nonzero tolerance); 0 for any other pair.  build 0: the
// work register holds a kept table, used when its stamp matches.  Unique of
// a complex vector: every item against the items kept before it.
int cmpxkernel(const SearchRun& r, int build);
