// The search engine shared by index-of, membership, intersection, union,
// without and unique: one state record, the argument preparation that every
// entry runs, and the driver that picks a strategy per call (value-range
// table, hash table, type-pair kernel, sorted search, short-list scan, or
// every item against every item) and keeps the table it built on a bound
// function or a hashed array for the next call.
//
// Roles: the left register holds the table argument (searched in), the right
// register the lookup argument (whose items are looked up and whose shape the
// result takes).  Entries exchange the primitive's arguments where needed.
#pragma once

#include <cstdint>

#include "memory/argregs.h"
#include "memory/pocket.h"
#include "numeric/bid.h"
#include "state/aplerror.h"

// Operation kinds of the driver.
enum SearchKind : int {
    SK_MEMBER = 0,     // x∊y
    SK_INDEXOF = 1,    // x⍳y
    SK_UNION = 2,      // x∪y
    SK_INTERSECT = 3,  // x∩y
    SK_WITHOUT = 4,    // x~y
    SK_UNIQUE = 5,     // ∪y
    SK_CELLS = 6,      // major cells as items
};

// Operation codes of search descriptors (the operator word of a derived
// function that carries a kept table), and of the rows idiom.
constexpr W OPC_ROWS = 281, OPC_INDEXOF = 287, OPC_MEMBER = 288, OPC_UNION = 289, OPC_INTERSECT = 290,
            OPC_WITHOUT = 291;

// Strategy numbers recorded with a kept table.
enum SearchStrategy : int { SS_HASH = 0, SS_SORTED = 1, SS_RANGE = 2, SS_KERNEL = 3 };

constexpr int REG_HASHED = 9;   // the hashed array while a search on it runs

struct SearchContext {
    uint32_t commontype;   // the type both sides compare in (higher promotion order)
    uint32_t othertype;    // the lower of the two
    uint32_t tabletype;    // the arguments' own element types after squeezing
    uint32_t lookuptype;
    UW tablecount;         // item counts (major cells in cell mode)
    UW lookupcount;
    int32_t rangeok;       // the value-range table may be tried
    int32_t sortok;        // the sorted search may be tried
    int32_t tolerant;      // a float-class type takes part and the tolerance is not zero
    int32_t exact;         // the tolerance in force is zero
    int32_t cellmode;      // items are major cells
    UW cellsize;           // elements per major cell
    uint32_t origin;       // ⎕IO, added to positions by index-of
    double tol;            // binary tolerance in force
    BID_UINT128 dectol;    // decimal tolerance; negative: convert tol on first use
    UW resultcount;        // items written by union, intersection, without, unique
    W savedfn;             // the function register under a hashed array's descriptor
    JmpBuf recover;        // where an abandoned strategy returns
};
extern SearchContext srch;

// ---- the argument registers ------------------------------------------------------------
// The array in register k, and its data (read again after anything that may
// move the heap).
inline W* arg(int k) { return P(reg(k).pocket); }
template <class T = void>
T* argdata(int k) { return static_cast<T*>(pdata(P(reg(k).pocket))); }
// Float64, complex and decimal: the types compared under a tolerance.
inline bool floatclass(uint32_t t) { return typeinfo[t].flags & TF_NONINT; }

// Per-item callbacks of an operation: a lookup item found at a table
// position, and a lookup item that matches nothing.  Membership and index-of
// pass null and get the driver's own writers of bits and indices.
using SearchHit = void (*)(UW lookuppos, UW tablepos);
using SearchMiss = void (*)(UW lookuppos);

// ---- steps every entry runs ------------------------------------------------------------
// Unwrap a hashed array in register slot (its search descriptor goes into the
// function register), enclose namespace references, and check that both
// argument registers hold arrays: DOMAIN ERROR otherwise.
void searchargs(W opcode, int slot);
// Load the tolerances in force.
void searchtol();
// Squeeze float-class arguments, choose the common type, set the strategy
// permissions.  0 when no item of one side can equal an item of the other
// (characters against numbers).
int searchsetup(int cellmode);
// Cut the result (a vector of srch.resultcount items) back to its length; no
// item gives the lookup argument reshaped to length 0.
void searchfinish();
// After a search on a hashed array: store the descriptor's table back into it
// and release the descriptor and the hashed-array register.
void hashedstore();

// ---- the driver -----------------------------------------------------------------------
// Runs the search of kind with the result already allocated (index-of and
// membership) or counted through srch.resultcount by the callbacks.
// tableisright: the table is the primitive's right argument (membership,
// intersection, without, unique), so a bound function keeps it on its right.
void searchdriver(SearchHit hit, SearchMiss miss, int tableisright, int kind);
// How a search of kind uses the function register: plain; building a table
// and keeping it on the bound function or search descriptor there; or
// reusing the table that the descriptor carries, built by *strategy.
enum SearchMode : int { SM_PLAIN, SM_KEEP, SM_REUSE };
SearchMode searchmode(int kind, int tableisright, int* strategy);
// The kept table of the search descriptor in the function register, with one
// more reference, into the work register, whence its strategy reads it.
void searchtakekept();
// A strategy that cannot handle the data: release its table and go back to
// the driver, which tries the next one.
[[noreturn]] void searchabandon();
// Close a strategy run: release the table in the work register, or attach it
// to the bound function being applied (which becomes a search descriptor).
void searchkeep(int strategy, int tableisright, int keep);
// Drop the kept table of a search descriptor or a hashed array (a loaded or
// transferred table would name positions that no longer hold).
void searchforget(W* p);
// 1 when v is a search descriptor.
bool issearchdescriptor(W v);

// ---- entries -------------------------------------------------------------------------------
void indexof();      // dyadic ⍳
void membership();   // dyadic ∊
void intersect();    // dyadic ∩
// The operator applier's row for a search descriptor (operator word 287 to
// 291): the entry of its operation with the kept table argument in place.
void opsearchdescriptor(int resume, W code);
// ∊∘B, ∩∘B and ~∘B applied to ⍵ through the primitive's entry, so that the bound
// function keeps B's table; false, with nothing done, for any other f∘B.
bool searchboundright();

// Key mask of tolerant float hashing: the leading bits of a float64 that
// cannot change when it moves within tolerance t of itself.
uint64_t tolmask(double t);
