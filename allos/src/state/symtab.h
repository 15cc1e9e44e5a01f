// The symbol table: one right-threaded binary search tree of symbol nodes per
// namespace, ordered by name, through which every name is found, created,
// listed and released.
//
// A symbol node is a kind-1 pocket (the word positions are saved with the
// workspace): word 3 the left link (smaller names), word 4 the right link
// (greater names) or, with the thread flag, a thread to the in-order
// successor, word 5 the value, word 6 the owner (the NamespaceRef of the
// namespace whose tree the node was made in, counted), the name from word 7
// in 16-bit units ended by a 0 unit.
//
// A tree is known by its header: an 8-word node named U+FFFF, greater than
// every name, so every real node lies in its left subtree and its word 4 stays
// null.  A node's count is the tree links that reach it (its child link, plus
// its predecessor's thread when it has a left subtree) plus every outside
// reference.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- SymbolNode layout ---------------------------------------------------------
constexpr int SYM_LEFT = 3, SYM_RIGHT = 4, SYM_VALUE = 5, SYM_OWNER = 6, SYM_NAME = 7;
constexpr W SYMHEADERWORDS = 8;

// Kind-word bits of a symbol node.
constexpr uint32_t SYMK_SYSNUM = 0x3F0;         // bits 4-9: system-variable number (class 15)
constexpr uint32_t SYMK_TREEMARK = 1u << 10;    // copied from the header into new nodes
constexpr uint32_t SYMK_THREAD = 1u << 11;      // word 4 is a thread
constexpr uint32_t SYMK_CLASS = 0xF000;         // bits 12-15: NameClass
constexpr uint32_t SYMK_WINDOW = 0xFF0000;      // bits 16-23: open development window
constexpr uint32_t SYMK_WIDE = 1u << 27;        // the name is in 16-bit units
constexpr uint32_t SYMK_ATTR28 = 1u << 28;      // travels with the name to other trees
constexpr uint32_t SYMK_LINKATTR = 1u << 29;    // travels with the class when linked
constexpr uint32_t SYMK_NET = 1u << 30;         // entered by the .NET bridge
constexpr uint32_t SYMK_OWNED = 1u << 31;       // has the owner word 6

enum NameClass : uint32_t {
    NC_UNDEF = 0,
    NC_LABEL = 1,
    NC_VAR = 2,
    NC_FN = 3,
    NC_OP = 4,
    NC_METHOD = 7,
    NC_PROP = 8,
    NC_NS = 9,
    NC_OBJNS = 10,
    NC_LINK = 13,
    NC_NET = 14,
    NC_SYS = 15,
};

inline uint32_t symclass(W* n) { return (kindword(n) & SYMK_CLASS) >> 12; }
inline void symsetclass(W* n, uint32_t c) { kindword(n) = (kindword(n) & ~SYMK_CLASS) | (c & 15) << 12; }
inline uint32_t symsysnum(W* n) { return (kindword(n) & SYMK_SYSNUM) >> 4; }
inline bool symthreaded(W* n) { return kindword(n) & SYMK_THREAD; }
inline bool symisheader(W* n) { return n[SYM_RIGHT] == 0; }
inline char16_t* symname(W* n) { return reinterpret_cast<char16_t*>(n + SYM_NAME); }
// Length of a node's name in units (nodes of this system: bit 31 and bit 27 set).
UW symnamelen(W* n);
// VALUE ERROR "Undefined name" for node: the name is copied out of the heap
// first, since reporting the error may allocate and move the node.
[[noreturn]] void symundefined(W* node, const char* src, int line);
// Words of a node for a name of len units.
inline W symwords(UW len) { return 8 + W((2 * len) / 8); }

// ---- interpreter state ----------------------------------------------------------
// State entry holding the current tree's header (counted).
constexpr int SE_CURTREE = 2;
inline W* curtree() { W v = stateentry(SE_CURTREE); return isref(v) ? P(v) : nullptr; }

// The node a lookup reached before links were followed.
extern W* lastsym;
// While these counts stay, a search that found no node still finds none:
// symgrowth counts the tables made or put in order again, symgrowths the
// nodes added, by a slot their name shares with few others.
constexpr UW SYMGROWTHS = 64;
extern W symgrowth;
extern W symgrowths[SYMGROWTHS];
template <class T>
inline UW symgrowthslot(const T* text, UW length) {
    return length ? (length + 7 * UW(text[0]) + 13 * UW(text[length - 1])) % SYMGROWTHS : 0;
}

// ---- lookup and insertion -----------------------------------------------------------
// Width codes of search texts: 0 or 7 one byte, 8 two bytes, 9 four bytes.
// Called when the name is absent, with the node where the search ended and the
// side (-1 left, 1 right) the new node goes; returns the new node or null.
using SymInsertFn = W* (*)(W* parent, int dir, void* context, const void* text, UW length, int width);

// Find (or, through insert, create) the name in the current tree, then follow
// links (class 13).  Null when absent and not inserted.
W* find_symbol(const void* text, UW length, int width, SymInsertFn insert, void* context);
// The standard inserting callback: a new undefined node owned by the current
// namespace.  LIMIT ERROR for names over 2^31-1 units, DOMAIN ERROR for a
// 4-byte character above U+FFFF.
W* sym_insert(W* parent, int dir, void* context, const void* text, UW length, int width);
// find_symbol over the characters of a simple character array.
W* find_symbol_arr(SymInsertFn insert, W* array);
// find_symbol for the 0-ended name from word 7 of a node-shaped record.
W* sym_findlike(SymInsertFn insert, W* record);
// Pure lookup in tree (made current for the call); unless all, only nodes with bit 30.
W* find_symbol_in(W* tree, const void* text, UW length, int width, int all);
// Enter a 0-ended name (16-bit when wide, else 8-bit through table's 256
// entries) in the current tree; with set, bits 30 and 28 come from the arguments.
W* sym_enter(int wide, const void* text, void* context, int bit30, int bit28, int set,
             const char16_t* table);
// Enter the name of a node of another workspace in the current tree.
W* sym_reenter(W* node);
// Look a typed name up (blanks trimmed); "⎕NAME" gives the system-name node.
W* sym_findtext(const char16_t* text, UW length);

// Compare search text with a stored 0-ended 16-bit name: -1, 0 or 1.
int sym_textcmp(const void* text, UW length, int width, const char16_t* name);

// ---- walking ------------------------------------------------------------------------
// The in-order successor in the current tree (the first node for null); null after the last.
W* symnext(W* node);
// The number of nodes after node (all of them for null).
UW sym_count(W* node);
// The same in a given tree.
W* symnext_in(W* tree, W* node);

// ---- shape of the tree ------------------------------------------------------------------
struct SymVine {
    UW nodes;   // nodes left in the tree
    UW words;   // their words, the header's included
};
// Turn the tree into a vine (the header's left link the greatest node, each
// node's left link its predecessor) and unlink the unused nodes.
void sym_vine(SymVine* out, W* header);
// Vine, then fold into a balanced tree.
void sym_rebalance(W* header);
// Sort the nodes of the tree in *slot anew, then rebalance (after a load).
void sym_sortall(W* slot);
// Descending order of two nodes' names, for sym_sortall.
int sym_namecmp(W* a, W* b);

// ---- making and releasing -------------------------------------------------------------
// A new empty tree: the header, count 0 (the caller counts its holder).
W* symtab_new();
// A detached node for a 16-bit name of len units with the given kind word
// (bits 27 and 31 are added); count 1, links, value and owner null.
W* sym_newnode(const char16_t* name, UW len, uint32_t kind);
// Release hook of kind-1 pockets that are not 6 words long; installed by symtab_init.
int sym_release(W* node);
// Whether that hook leaves node alone with its count fallen to c: a node is
// freed or unlinked only with no count left or with its tree links alone.
bool sym_releasequiet(W* node, UW c);
// Remove a node from its tree and free it (the value is not looked at).
void sym_unlink(W* node);
// Drop a node's owner reference.
void sym_dropowner(W* node);
// Install the release hook.
void symtab_init();

// ---- values ---------------------------------------------------------------------------
// Address of the word holding a node's value: word 5, or the system-variable
// slot for class 15.
W* symsysslot(W* node);
inline W* symvalslot(W* node) { return symclass(node) != NC_SYS ? &node[SYM_VALUE] : symsysslot(node); }
// The value (borrowed), or 0.
inline W symget(W* node) { return *symvalslot(node); }
// Give the node value v (the caller's reference moves into it) and class c;
// the old value is released.  v = 0 with class 0 makes the name undefined.
void symset(W* node, W v, uint32_t c);
// The system-variable slot of number i, installed by the system-variable code;
// without it the namespace-scoped ones are served from the current vector.
extern W* (*sysvarslot_hook)(int i, int forwrite);

// ---- names cache (root word 36) ---------------------------------------------------------
void namescache_clear();
void namescache_trim();
void namescache_free();

// ---- display texts -----------------------------------------------------------------------
const char16_t* nameclass_text(W* node);
// Append nameclass_text to the 0-ended text in buffer (size units); returns the length.
UW nameclass_append(W* node, char16_t* buffer, UW size);
// Append a one-line description of the name (its class, shape and type, or a
// function's header line) to the 0-ended text in buffer (size units).
UW sym_describe(W* node, char16_t* buffer, UW size, int flags);

// A defined function's record (kind 3): word 3 its symbol vector, word 4 its
// code pocket.  The code pocket (kind 14) holds its line count in kind-word
// bits 4-15 and, with bit 16, an indentation byte before each line; from byte
// 24 a 4-byte entry per line whose bytes 2-3 (little-endian) give the offset
// of the line's last token byte; the lines' tokens follow the table.
constexpr int FN_SYMVEC = 3, FN_CODE = 4;
constexpr uint32_t FNK_LOCKED = 1u << 20;
constexpr W CODE_LINETABLE = 24;
constexpr uint32_t CODEK_INDENT = 1u << 16;
// The header line of the defined function named by node, without locals,
// comment and surrounding blanks, in at most size-1 units (0-ended); "Locked"
// for a locked function; empty for anything else.  The length.
UW fn_headtext(W* node, char16_t* buffer, UW size);
