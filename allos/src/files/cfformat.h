// Component files on disk: the file kinds and their properties, the header
// in its two layouts (large span, 8-byte addresses; small span, 4-byte) and
// either byte order, the free-space nodes, the slots of the component index
// and the block checksum.
//
// In memory a header is always held in the large layout's fields, in this
// machine's byte order; reading and writing convert.
#pragma once

#include <array>
#include <cstdint>

#include "memory/pocket.h"

constexpr uint8_t CF_MAGIC = 0xAA;
constexpr uint8_t CF_NASCENT = 21;   // a file whose creation has not finished
constexpr uint8_t CF_EXTVAR = 2;     // the file of an external variable
constexpr uint8_t CF_EXTVARSHARED = 6;   // one that is tied shared
constexpr uint8_t CF_ARCH = 0xA4;    // little-endian, 8-byte words, Unicode

// The four properties a kind stands for.
struct CfProps {
    uint8_t large;          // S: 1 for 8-byte addresses
    uint8_t checksums;      // C
    uint8_t journal;        // J: 0 to 3
    uint8_t transactions;   // B
};
// The kind of a set of properties, 0 when none has them.
uint8_t cf_kind(const CfProps* p);
// Each kind byte's code plus one (0: no such kind), the code being
// B×16 + S×8 + C×4 + J: every operation asks several times, so the lookup
// is inline.
extern const std::array<uint8_t, 256> cf_kindcodes;
// The properties of a kind; false for a kind that is none of the table's
// (external variables' and nascent files included).
inline bool cf_props(uint8_t kind, CfProps* p) {
    unsigned c = cf_kindcodes[kind];
    if (!c--) return false;
    *p = {uint8_t(c >> 3 & 1), uint8_t(c >> 2 & 1), uint8_t(c & 3), uint8_t(c >> 4 & 1)};
    return true;
}

struct CfHeader {
    uint8_t magic, kind, major, minor, hflags, arch, depth;
    uint32_t slotbase, first, next, amchanges;
    uint64_t root, amaddr, freeaddr, freesize, limit;
    uint32_t flagsword;
    uint64_t journal, finalfree, inuse;
    uint32_t updating;
    uint64_t wseq, creator, ctime, cfrac, ttype, lastuser, ltime, lfrac, second, tid;
    uint32_t propbits;
    // Not stored: the span, whether the file is of the other byte order, and
    // whether it predates the architecture byte (its depth is then a 32-bit
    // integer at byte 4, as in every small-span file).
    bool large, swapped, oldform;
};

// Whether a header is extended (it then records the file's history).
bool cf_extended(const CfHeader* h);
// Bytes of a header: 72 or 256 (large), 52 or 144 (small).
UW cf_headerlen(const CfHeader* h);
// A new file's header of the given kind, before its other fields are set.
void cf_newheader(CfHeader* h, uint8_t kind);

// What reading a header found.
enum CfHeaderResult : int {
    CFH_OK,
    CFH_BADMAGIC,   // "Not a component file (bad magic number)"
    CFH_NASCENT,    // "Not a component file (nascent)"
    CFH_TOOSHORT,   // "Not a component file (too short)"
    CFH_ARCH,       // "Incompatible file architecture"
    CFH_UNREADABLE, // "Unable to read file header"
};
// Read the header from the first n bytes of a file of size bytes (n at least
// the header's length or the whole file).  Lock bytes are not read.
int cf_readheader(CfHeader* h, const uint8_t* b, UW n, UW size);
// The header's bytes, in the file's layout and byte order, into out (of
// cf_headerlen bytes): the lock bytes are left as they are.
void cf_writeheader(const CfHeader* h, uint8_t* out);

// The owner's user number from the flags word (all ones stands for 0); an
// extended header's nonzero creator is the owner.
uint32_t cf_owner(const CfHeader* h);

// A FreeNode: 48 bytes (large) or 24 (small), in the file's byte order.
struct CfFreeNode {
    uint64_t size, aleft, aright, sleft, sright;
    int64_t chain;   // -1 in a chain member
};
constexpr UW CF_FREENODE_LARGE = 48, CF_FREENODE_SMALL = 24;
void cf_readfree(CfFreeNode* f, const uint8_t* b, bool large, bool swapped);
void cf_writefree(const CfFreeNode* f, uint8_t* b, bool large, bool swapped);

// The slot of component c, and its entry in the index block of level k
// (0 the root) of an index of depth d.
inline uint64_t cf_slot(const CfHeader* h, uint32_t c) { return uint64_t(c) - h->first + h->slotbase; }
inline unsigned cf_indexentry(uint64_t slot, unsigned depth, unsigned level) {
    return unsigned(slot >> (4 * (depth - 1 - level))) & 15;
}

// The running checksum of blocks (start 0xFFFF) and journal records (start 0).
struct CfSum {
    uint32_t s1, s2, groups;
};
void cf_suminit(CfSum* s, bool journal);
// Add n bytes (a multiple of 4: false otherwise, nothing added).
bool cf_sumadd(CfSum* s, const uint8_t* d, UW n);
uint32_t cf_sumend(const CfSum* s);

// The ComponentHeader that leads a component's block: 24 bytes (large span,
// in the writer's byte order, which its architecture byte tells) or 12
// (small span, in the file's order).
struct CfCompHeader {
    uint64_t length;   // the bytes of the block after this header
    uint8_t arch, major, minor;
    uint32_t user;
    uint32_t seconds;  // 0: a component that could not be recovered
    uint32_t fraction; // microseconds (large), milliseconds (small)
};
constexpr UW CF_COMPHEADER_LARGE = 24, CF_COMPHEADER_SMALL = 12;
// Read a large-span component header; false when its two architecture bytes
// differ.  A small-span one takes the file's order and the file's version.
bool cf_readcomp(CfCompHeader* c, const uint8_t* b, const CfHeader* file);
void cf_writecomp(const CfCompHeader* c, uint8_t* b, const CfHeader* file);

// The trailer of a block of a checksummed file: 80 bytes (large) or 44.
// Its component number marks the access matrix (0xFFFFFFFF) and the blocks
// of external variables (0xFFFFFFFE).
constexpr uint32_t CF_SLOT_MATRIX = 0xFFFFFFFF, CF_SLOT_EXTVAR = 0xFFFFFFFE;
constexpr UW CF_TRAILER_LARGE = 80, CF_TRAILER_SMALL = 44;
struct CfTrailer {
    uint8_t first[48];   // the block's first 48 (24) bytes as written
    uint32_t component;
    uint32_t checksum;
    uint64_t wseq;
};
// Write the trailer at the end of block (n bytes, the trailer included, a
// multiple of 4 and at least the first bytes and the trailer):
// the copy of its first bytes, the fill and the checksum over everything
// before the checksum field.  Read it back with cf_readtrailer; false when
// the checksum does not match what it covers or the block cannot hold it.
void cf_sealblock(uint8_t* block, UW n, uint32_t component, uint64_t wseq, const CfHeader* file);
// The same for a block written in pieces: the trailer (cf_trailerlen bytes)
// into t, from the block's first bytes and the running sum (started for a
// block) over everything before the trailer.
void cf_sealtrailer(uint8_t* t, const uint8_t* first, CfSum* sum, uint32_t component, uint64_t wseq,
                    const CfHeader* file);
bool cf_readtrailer(CfTrailer* t, const uint8_t* block, UW n, const CfHeader* file);

// An IndexBlock: 16 addresses of 8 bytes (large span, 128 bytes) or 4
// (small, 64), in the file's byte order; in memory always 8-byte words.
constexpr UW CF_INDEX_LARGE = 128, CF_INDEX_SMALL = 64;
void cf_readindex(uint64_t e[16], const uint8_t* b, bool large, bool swapped);
void cf_writeindex(const uint64_t e[16], uint8_t* b, bool large, bool swapped);

// A JournalRecord: the header to be written, the block whose first bytes
// are held back, and the IndexBlocks and FreeNodes to be written, framed by
// a lead and an end word, in the file's byte order.
constexpr uint32_t CF_JOURNAL_LEAD = 0xA0A0A0A0, CF_JOURNAL_END = 0xBBBBBBBB, CF_JOURNAL_FOREIGN = 0xAAAAAAAA;
constexpr UW CF_JOURNAL_MAX = 12744, CF_JOURNAL_INDEXLEN = 136, CF_JOURNAL_FREELEN = 72, CF_DEFERLEN = 48;
struct CfJournalIndex {
    uint64_t addr;
    uint64_t e[16];
};
// A FreeNode as journaled: both trees' key, links and balance code.
struct CfJournalFree {
    uint64_t addr;
    uint64_t akey, aleft, aright;
    uint32_t abal;
    uint64_t skey, sleft, sright;
    uint32_t sbal;
    int64_t chain;
};
struct CfJournal {
    uint32_t nindex, nfree;
    uint8_t header[256];   // cf_headerlen bytes, as cf_writeheader makes them
    uint64_t defer;        // 0: nothing held back
    uint8_t deferred[CF_DEFERLEN];
    const CfJournalIndex* index;
    const CfJournalFree* free;
};
// The bytes of a record for a header of hlen bytes.
inline UW cf_journallen(UW hlen, UW nindex, UW nfree) {
    return 12 + hlen + 8 + CF_DEFERLEN + nindex * CF_JOURNAL_INDEXLEN + nfree * CF_JOURNAL_FREELEN + 4;
}
// Write the record into out (cf_journallen bytes); its checksum, which the
// header's update-in-progress word keeps.
uint32_t cf_writejournal(const CfJournal* j, uint8_t* out, const CfHeader* file);
// Read a record of the file from the n bytes at b: false when it is torn
// (its lead or end word, its counts against n or against the longest record,
// or its checksum against sum do not agree).  The entries are decoded into
// the caller's arrays of room entries each.
bool cf_readjournal(CfJournal* j, const uint8_t* b, UW n, uint32_t sum, const CfHeader* file, CfJournalIndex* index,
                    CfJournalFree* free, UW room);
