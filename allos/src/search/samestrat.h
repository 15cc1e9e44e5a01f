// The strategies of the search driver, as the driver calls them.  Each
// strategy reports every lookup item through the operation's sink (bits for
// membership, indices for index-of, the callbacks for the others) and leaves
// any table it built or reused in the work register for searchkeep.
#pragma once

#include <cstdint>

#include "search/same.h"

struct SearchRun {
    int kind;
    SearchHit hit;
    SearchMiss miss;
    bool reuse;   // the work register holds a kept table of this strategy
};

// Value-range table: 0 when the table's values span too wide a range or its
// type has no range rule.
int rangesearch(const SearchRun& r);
// Hash table of positions: 0 when the table cannot be hashed exactly.
int hashsearch(const SearchRun& r);
// Type-pair kernels of float64 sides under a tolerance: 0 when the pair has none.
int searchkernel(const SearchRun& r, int build);
// Short lists of a scan pair: one first-hit scan per lookup item.
void shortsearch(const SearchRun& r);
// Every lookup item against every table item.
void linearsearch(const SearchRun& r);
// Index-of's pre-path for narrow items (1- and 2-byte integers and
// characters): 1 when it produced the result.
int indexofnarrow();

// The trailing tag of a kept hash table, a kernel table and a table of major
// cells, so that a kept table built by one hashing is never probed by another.
constexpr int64_t TAG_HASHTYPED = 161, TAG_HASHITEMS = 162, TAG_KERNEL = 164, TAG_CELLS = 166;

// A hashed array's kept hash table (of a vector) or value-range table after
// items were appended in place from position n0 on: the new items entered,
// the first occurrence of each value kept.  0 when the table cannot take
// them (its size class changed, the values would span twice the items): the
// caller drops it, and the next search builds one afresh.  The value-range
// table widens when a value falls outside it, so it is passed (with the
// array) in slots that compaction relocates.
int hashappend(W* table, W* array, UW n0);
int rangeappend(W* tslot, W* aslot, UW n0);
// The same tables before the items from position n1 on are dropped from the
// array's end in place (the array still holds them): the entries of those
// items removed, so that later searches find only the items kept.  0 when
// the table is of another kind: the caller drops it.
int hashtruncate(W* table, W* array, UW n1);
int rangetruncate(W* table, W* array, UW n1);
