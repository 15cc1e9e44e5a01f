// The sorted search: the positions of the table's items sorted by value, and
// every lookup item found by binary search.  A strategy of the search driver
// for numbers and characters that cannot be hashed exactly (tolerant floats,
// decimals) or are better sorted than hashed.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "search/samestrat.h"

// Three-way comparison of lookup item l with table item t, reading both in
// their own element types: -1, 0 or 1.
using SortCmp = int (*)(UW l, UW t);
// The comparator of a pair of element types (table, lookup), tolerant unless
// exact, reading the arrays now in the right (lookup) and left (table)
// registers until the next allocation; NONCE ERROR at the first comparison
// for a pair that has none (complex, nested, int64 with another type,
// numbers with characters).
SortCmp sortcomparator(uint32_t tabletype, uint32_t lookuptype, int exact);

// The strategy: 1 when it answered every lookup item (it never gives up).
// The table's sorted positions stay in the work register for the driver.
int sortsearch(const SearchRun& r);
