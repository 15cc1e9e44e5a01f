// Pockets: the blocks of 8-byte words in which every workspace object lives.
//
// Word 0 is the signed size word (negative while in use, positive for a free
// block, 0 at the end of a heap), word 1 the reference count, the low half of
// word 2 the kind word; the body follows.  Word positions are part of the
// saved-workspace and serialised-stream formats: never move them.
#pragma once

#include <cstddef>
#include <cstdint>

using W = int64_t;   // one heap word, signed as the size word is
using UW = uint64_t;

// A value below this in a reference slot is an immediate code, never a pocket.
constexpr UW MINPTR = 512;

inline bool isref(W v) { return static_cast<UW>(v) >= MINPTR; }

// ---- header words -----------------------------------------------------------
inline W* P(W v) { return reinterpret_cast<W*>(v); }
inline W  A(const W* p) { return reinterpret_cast<W>(p); }

inline W& psize(W* p) { return p[0]; }
inline UW& pcount(W* p) { return reinterpret_cast<UW*>(p)[1]; }
inline uint32_t& kindword(W* p) { return *reinterpret_cast<uint32_t*>(p + 2); }
inline W pwords(const W* p) { return p[0] < 0 ? -p[0] : p[0]; }

// ---- PocketKind (kind-word bits 0-3) ----------------------------------------
enum PocketKind : uint32_t {
    PK_ROOT = 0,       // the root area
    PK_SYMBOL = 1,     // symbol node
    PK_REFVEC = 2,     // reference vector, count in bits 4-15
    PK_FUNCTION = 3,   // function record
    PK_FOURREF = 4,    // four-reference record
    PK_FRAME = 5,      // state-indicator frame or tagged record
    PK_SUBTYPED = 6,   // subtyped record
    PK_NESTED = 7,     // nested array
    PK_FOREIGN = 8,    // foreign-function record
    PK_DERIVED = 9,    // derived function
    PK_RESOURCE = 10,  // resource record (files, sockets, ...)
    PK_PLAIN = 11,     // plain record, no references
    PK_PAIRTABLE = 12, // pair table
    PK_ENTRYTABLE = 13,// entry table
    PK_DATA = 14,      // plain data
    PK_SIMPLE = 15,    // simple array
};

// ---- ElementType (kind-word bits 8-11 of arrays) ------------------------------
enum ElementType : uint32_t {
    ET_CHAR8 = 0,
    ET_BOOL = 1,
    ET_INT8 = 2,
    ET_INT16 = 3,
    ET_INT32 = 4,
    ET_FLOAT = 5,
    ET_NESTED = 6,
    ET_WCHAR8 = 7,
    ET_WCHAR16 = 8,
    ET_WCHAR32 = 9,
    ET_CMPX = 10,
    ET_RATS = 11,
    ET_DECF_DPD = 12,
    ET_INT64 = 13,
    ET_DECF_BID = 14,
};
constexpr int NTYPES = 15;

// Kind-word fields and flags.
constexpr uint32_t KW_KIND = 0xF;
constexpr uint32_t KW_KEEPTYPE = 0x1000;   // never narrowed
constexpr uint32_t KW_NARROWEST = 0x2000;  // already narrowed
constexpr uint32_t KW_REGHELD = 0x4000;    // collector: held by a register
constexpr uint32_t KW_MAPPED = 0x10000;    // lies outside every heap

inline uint32_t pkind(W* p) { return kindword(p) & KW_KIND; }
inline bool isarray(W* p) { uint32_t k = pkind(p); return k == PK_SIMPLE || k == PK_NESTED; }
inline uint32_t prank(W* p) { return (kindword(p) >> 4) & 0xF; }
inline uint32_t ptype(W* p) { return (kindword(p) >> 8) & 0xF; }
inline uint32_t pclass(W* p) { return (kindword(p) >> 12) & 0xF; }   // kind 5
inline uint32_t ptag(W* p) { return kindword(p) & 0xFFFF; }         // kind 5 tagged records
inline UW* pshape(W* p) { return reinterpret_cast<UW*>(p + 3); }

// Tags of kind-5 tagged records.
constexpr uint32_t TAG_NAMESPACE = 0x58D5;
constexpr uint32_t TAG_NSREF = 0x50F5;
constexpr uint32_t TAG_GUIOBJ = 0x5085;

// ---- per-type table -----------------------------------------------------------
// Row layout is fixed: class flags, bytes per element, log2 bits, log2 bytes,
// character width class, data alignment in words, promotion order, 0.
struct TypeInfo {
    uint8_t flags, bytes, log2bits, log2bytes, charwidth, align, order, zero;
};
constexpr uint8_t TF_CHAR = 1, TF_NUMERIC = 2, TF_REFS = 4, TF_NONINT = 16;

extern const TypeInfo typeinfo[NTYPES];

// Whole word 2 of a fresh array of (type, rank).
inline uint32_t freshkind(uint32_t type, uint32_t rank) {
    if (type == ET_DECF_DPD) type = ET_DECF_BID;
    return type * 256 + rank * 16 + (type == ET_NESTED ? PK_NESTED : PK_SIMPLE);
}

// Address of an array's data (after the shape).
inline void* pdata(W* p) { return p + 3 + prank(p); }

// Words of an array pocket of (type, rank, count); LIMIT ERROR on overflow.
W arraywords(uint32_t type, uint32_t rank, UW count);

// Element count: the product of the shape words (1 for a scalar).
UW pocketcount(W* p);

// ---- root area ----------------------------------------------------------------
constexpr int ROOTWORDS = 129;
extern W rootarea[ROOTWORDS];

// Fixed root-area words.
enum RootWord : int {
    RW_WORKVEC = 36,
    RW_SIHEAD = 37,      // newest state-indicator frame
    RW_ZERO = 38,        // int8 scalar 0
    RW_ONE = 39,         // int8 scalar 1
    RW_ZILDE = 40,       // empty numeric vector
    RW_EN = 41,          // the error number (never visited)
    RW_HELD = 42,        // a value held like a register
    RW_INTCACHE = 44,    // small-integer cache
    RW_GUITABLE = 49,
    RW_ANCHOR = 52,      // anchor symbol node
    RW_SYSVARS = 53,     // the 26 system-variable symbol nodes
    RW_POOLANCHOR = 54,  // anchor of the shared-constant tree
    RW_POOL = 55,        // the constant pool
    RW_EMPTYSTR = 56,    // empty character vector
};
// State entry i is root word 56 + i.
inline W& stateentry(int i) { return rootarea[56 + i]; }

// Register slot k (1..11) is root words 3k, 3k+1, 3k+2: pocket, data pointer, cursor.
struct RegisterSlot {
    W pocket;
    W data;
    W cursor;
};
inline RegisterSlot& reg(int k) { return *reinterpret_cast<RegisterSlot*>(&rootarea[3 * k]); }
constexpr int REG_LEFT = 2, REG_RIGHT = 3, REG_RESULT = 4, REG_AXIS = 11;
