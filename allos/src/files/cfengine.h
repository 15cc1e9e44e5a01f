// The component-file engine: the tie table, opening and closing files, the
// bracket around every operation (locks, header input and output, access,
// flushing), the addressed view of a file with its free-space trees and
// component index, and the blocks that hold components.
//
// Every operation works on the current tie, selected first by the handler.
// The metadata blocks an operation touches (FreeNodes and IndexBlocks) are
// held in memory while it runs and written back when it ends, so that no two
// operations ever see each other's half-made changes.
#pragma once

#include <cstdint>

#include "files/cfformat.h"
#include "memory/pocket.h"

// Error numbers of the component files.
enum CfError : uint32_t {
    ERR_CFTIE = 18, ERR_CFACCESS = 19, ERR_CFINDEX = 20, ERR_CFFULL = 21, ERR_CFNAME = 22, ERR_CFDAMAGED = 23,
    ERR_CFTIED = 24, ERR_CFSYSTEM = 26, ERR_CFNOTAVAIL = 28, ERR_CFTIEQUOTA = 31, ERR_CFNAMEQUOTA = 32,
    ERR_CFNOSPACE = 34, ERR_CFCOMPDAMAGED = 38,
};
// Catalogue messages of the component files.
enum CfMessage : int32_t {
    CM_NOTIE = 351, CM_TIEINUSE = 352, CM_BADTIE = 353, CM_ALREADYTIED = 354, CM_TOOMANY = 355,
    CM_MUSTEXCL = 356, CM_READONLY = 357, CM_READONLYARCH = 358, CM_EXISTS = 359, CM_NOCREATE = 360,
    CM_NOOPEN = 361, CM_BADMAGIC = 362, CM_TOOSHORT = 363, CM_ARCHAIC = 364, CM_INCOMPATIBLE = 365,
    CM_DAMAGEDFREE = 367, CM_DAMAGEDINDEX = 368, CM_UNRECOVERED = 369, CM_PASSNUMBER = 370, CM_PROHIBITED = 371,
    CM_NOSTATUS = 372, CM_NOHEADER = 373, CM_NOREAD = 374, CM_BADLENGTH = 377, CM_EXCLWRITE = 378,
    CM_NOWRITE = 382, CM_LIMIT = 383, CM_NOFREE = 384, CM_NOSPACE = 386, CM_NODELETE = 387, CM_MAXCOMP = 388,
    CM_NORENAME = 389, CM_NOLOCK = 393, CM_NOSEEK = 394, CM_BADLEFT = 396, CM_BADRIGHT = 397,
    CM_BADNAME = 398, CM_BADCOMP = 399, CM_NOCOMP = 400, CM_TOOFEW = 401, CM_MISMATCH = 402, CM_BADPASS = 403,
    CM_BADSIZE = 406, CM_BADOPTVALUE = 412, CM_BADJOURNAL = 413, CM_NEEDSUMS = 414, CM_BADSUMS = 415,
    CM_TOOBIG = 416, CM_NAMEBUF = 417, CM_NOCOMPACT = 418, CM_SUMMISMATCH = 419, CM_ARCHEXCL = 422, CM_BADPROPNAME = 428,
    CM_BADPROPVALUE = 429, CM_BADMATRIX = 426, CM_PROPSLEFT = 427, CM_SMALLOPT = 407, CM_ZIPKIND = 451,
    CM_ZIPSET = 452, CM_DUPPROP = 430, CM_NAMESIZE = 431, CM_ARGTIEPASS = 434, CM_ARGTIESPAN = 435,
    CM_ARGTIECOMP = 436, CM_ARGTIECOUNT = 437, CM_BADSPAN = 438, CM_BADCOUNT = 439, CM_NASCENT = 440,
    CM_NOTRANSACT = 441, CM_TRANSACTPROPS = 443, CM_SMALLREADONLY = 448, CM_BADTRANSACT = 449, CM_BADZIP = 450,
    CM_FOREIGNJOURNAL = 366, CM_JOURNALPRESENT = 379, CM_JOURNALWRITE = 391, CM_TRANSACTING = 442, CM_NOTID = 444,
    CM_OTHERTRANS = 445, CM_OVERRIDE = 420,
};

// The operation codes the functions store in their tie, in the order of
// their names.
enum CfOp : int32_t {
    OP_FAPPEND, OP_FAVAIL, OP_FCHK, OP_FCOPY, OP_FCREATE, OP_FDROP, OP_FERASE, OP_FHIST, OP_FHOLD, OP_FLIB,
    OP_FNAMES, OP_FNUMS, OP_FPROPS, OP_FRDAC, OP_FRDCI, OP_FREAD, OP_FRENAME, OP_FREPLACE, OP_FRESIZE, OP_FSIZE,
    OP_FSTAC, OP_FSTIE, OP_FTIE, OP_FUNTIE,
};

// Access codes of the functions.
enum CfAccess : int32_t {
    AC_READ = 1, AC_TIE = 2, AC_ERASE = 4, AC_APPEND = 8, AC_REPLACE = 16, AC_DROP = 32, AC_RENAME = 128,
    AC_RDCI = 512, AC_RESIZE = 1024, AC_HOLD = 2048, AC_RDAC = 4096, AC_STAC = 8192, AC_HIST = 16384,
    AC_ANY = -1,
    AC_NONE = 0,   // no check: the file was just made by this call
};

struct TieRecord {
    int32_t op;
    int32_t tie;          // 0 a free record
    int32_t pass;         // the passnumber given at tie time
    int32_t amcount;      // the access-matrix change count the cached bits belong to
    int32_t fd;
    int32_t access;       // cached access bits, -1 not yet computed
    uint32_t accessuser;  // the user they were worked out for (threads may differ)
    uint32_t nameat;      // the resolved name in the name buffer
    uint32_t namelen;     // its length as the user gave it
    uint32_t owner;
    uint8_t share;        // 0 exclusive, 1 shared, 2 concurrent
    uint8_t dirty;        // the header must be written
    uint8_t readonly;     // 0 writable, 1 read-only, 3 small span
    uint8_t roopt;        // tied with ReadOnly
    uint8_t frozen;
    uint8_t nascent;      // headers are written as kind 21
    uint8_t lock;         // the update lock: 0 none, 1 shared, 2 exclusive
    uint8_t stale;        // the header must be read again
    uint8_t held;         // holds its ⎕FHOLD lock
    uint8_t sealing;      // blocks written get trailers before the kind asks for them
    uint8_t exempt;       // left out of the process's transaction (3323⌶)
    uint8_t rebuilding;   // ⎕FCHK makes its metadata anew: nothing is journaled
    uint8_t remote;       // 1 on a network drive, 3 when this operation's writes must reach the server
    uint64_t base;        // where the header is read and written: 0, or its second copy
    uint8_t lockbytes[4]; // the lock bytes as the header at 0 was last read with them
    uint32_t serial;      // which open of the process made the tie: a record used again is another tie
    // While a transaction is open: the committed state, as the header at 0 holds it.
    struct {
        uint64_t root, amaddr;
        uint32_t slotbase, first, next;
        uint8_t depth;
    } committed;
    CfHeader h;
};
constexpr int NCFTIES = 512;
extern TieRecord cftable[NCFTIES];
// The tie being worked on.
extern TieRecord* cfcur;

// The bytes of the parts of a block.
inline UW cf_complen(const TieRecord* t) { return t->h.large ? CF_COMPHEADER_LARGE : CF_COMPHEADER_SMALL; }
inline UW cf_minblock(const TieRecord* t) { return t->h.large ? CF_FREENODE_LARGE : CF_FREENODE_SMALL; }
UW cf_trailerlen(const TieRecord* t);

// Raise an engine error: the operation in progress is ended first (its
// metadata written back, its update lock released); os is the system's
// error number, 0 for none.
[[noreturn]] void cferror(uint32_t en, int32_t msg, int os, int line);
// The error that errno selects for a failed open or create.
[[noreturn]] void cferrno(int32_t msg, int line);

// ---- arguments --------------------------------------------------------------------------------
// The parsed right argument: tie number, the second number and the passnumber.
extern int64_t cfwords[3];
extern int32_t cfpass;
// Parse the right argument as n leading numbers and an optional last one,
// with the messages of its form (the whole argument, then each element).
void cfargs(int n, bool zero, int32_t whole, const int32_t* elements);
// Parse "tie [passnumber]" (n 1) or "tie component [passnumber]" (n 2) and
// select that tie, storing op in it.
TieRecord* cftie_op(int32_t op, int n, int32_t whole = 0, const int32_t* elements = nullptr);
TieRecord* cftie_find(int64_t tie);
// A whole number at item i of a simple numeric array, or false.
bool cfint(W* p, UW i, int64_t* out);

// ---- opening and closing ----------------------------------------------------------------------
struct CfOpen {
    int32_t op;
    uint8_t kind;         // 0 tie an existing file, else create one of this kind
    uint8_t share;
    uint8_t frozen, roopt;
    uint64_t limit;       // creation: 0 none
    const char32_t* name; // resolved, 0-ended
    uint32_t given;       // its length as the user gave it
    uint8_t xvar;         // an external variable's file (created with no name: a temporary one)
};
// Open (create or tie) for the tie number in cfwords; the record, current.
TieRecord* cfopen(const CfOpen* o);
// The open has succeeded: a file it made takes its name (FILE NAME ERROR
// when a file has it by now), and a later error no longer undoes it.  Until
// then an error unties the file, and one being made goes.
void cfopen_done();
// The file of a tie has been renamed to name (as given: given characters).
void cfrename(TieRecord* t, const char32_t* name, uint32_t given);
// ⎕FHOLD's locks: release every hold; try to take holds on the n ties of
// list (with passnumbers when pass is not null), all or none: false when
// another process holds one of them.
void cfhold_release();
bool cfhold_try(TieRecord* const* list, const int32_t* pass, UW n);
// Flush and close the current tie.
void cfclose();
// The name of a tie, 0-ended, in the name buffer.
const char32_t* cf_name(const TieRecord* t);

// ---- the operation bracket --------------------------------------------------------------------
// Begin: mode 1 read, 2 write; checks access (AC_ANY for any).
void cfbegin(int mode, int32_t access);
// End: changed marks the header dirty; everything changed is written (in a
// journaled file, committed through its journal).
void cfend(bool changed);
// Mark a journaled file's update in progress, so that an unforced check
// walks it again.
void cfmark_inprogress();
// Between the steps of a long operation, each leaving the file consistent:
// what the steps changed is written (committed through the journal of a
// journaled file) once it fills half the room the engine holds it in.
void cfstep();

// ---- the addressed view -----------------------------------------------------------------------
void cfread(uint64_t addr, void* buf, UW n);
// The same without an error: false when the bytes cannot be read.
bool cfreadat(uint64_t addr, void* buf, UW n);
// Write n bytes; false when fewer were written (errno set).
bool cfwrite(uint64_t addr, const void* buf, UW n);
uint64_t cfalloc(uint64_t length);
void cffree(uint64_t addr, uint64_t length);
void cffree_init(uint64_t addr);
// The file's final free block: the rightmost block of the address tree.
uint64_t cffree_final();

// ---- the component index ----------------------------------------------------------------------
// The block address of a slot, 0 for none.
uint64_t cfindex_get(uint64_t slot);
// Grow the index to hold slot and set its address.
void cfindex_append(uint64_t slot, uint64_t addr);
// Replace a slot's address.
void cfindex_replace(uint64_t slot, uint64_t addr);
// Clear a slot, freeing the block it held and the index blocks it leaves
// empty below the root.
void cfindex_clear(uint64_t slot, bool freeblock = true);
void cfindex_shrink();
// Compact a file without a journal at once: every used block slides down
// over the free space below it, each byte moved once, and the file ends
// after a single final free block.  A failure half way may leave the file
// damaged (⎕FCHK repairs it).
void cfcompact();
// Compact the file block by block, each move written (committed through the
// journal of a journaled file) before the next, then shorten it after its
// final free block.  It stops early, the file sound, at a block that could
// move only past the size limit.
void cfshrink();

// ---- transactions -----------------------------------------------------------------------------
// The process's transaction identifier, 0 for none (3320⌶).
extern uint64_t cftid;
// A transaction is in force for the tie: updates go to its working state.
inline bool cf_intrans(const TieRecord* t) { return cftid && !t->exempt; }
// Before the component in slot changes or goes: copy the index path the
// committed state shares; true when its block belongs to the committed state
// too (it may then be neither overwritten nor freed).
bool trans_cow(uint64_t slot);

// ---- component blocks -------------------------------------------------------------------------
// Checksums are verified on reading (3002⌶ switches it).
extern bool cfverify;
// Measure the value in slot and write it as a new block for component comp
// (CF_SLOT_MATRIX for the access matrix); its address.  The block names
// stamp's writer and time when given, else this process and now.
uint64_t cfwrite_new(W* slot, uint32_t comp, const CfCompHeader* stamp = nullptr);
// Rewrite the block at addr in place when the value measures exactly its
// length; false (nothing written) otherwise.
bool cfwrite_inplace(uint64_t addr, W* slot, uint32_t comp);
// Read the block at addr: its header into hdr (may be null) and its value
// into slot (may be null).
void cfread_comp(uint64_t addr, W* slot, CfCompHeader* hdr);
// Free a component's block.
void cffree_comp(uint64_t addr);
// Grow a large-span file's basic header to the extended length, moving the
// blocks that follow it.
void cfhdr_extend();
// Give a file the kind of a basic header (without checksums or a journal)
// and shrink its header to the basic length, the bytes it frees joining the
// free space.
void cfhdr_shrink(uint8_t kind);
// A block's bytes as they lie in the file, its header included, into an
// int8 vector in slot; and such bytes written as a new block: its address.
void cfread_raw(uint64_t addr, W* slot);
uint64_t cfwrite_raw(W* slot);
// The current time in seconds and microseconds since 1970.
void cfnow(uint32_t* seconds, uint32_t* micro);
// The user number that stamps components and history: the running APL
// thread's substitute (3317⌶) when it has one, else the process's (the
// setting APLNID).
uint32_t cfuser();
// The running thread's substitute user number, 0 for none.  A tie's cached
// access bits name the user they were worked out for, so a change is seen.
uint32_t cfsubuser();
void cfsubuser_set(uint32_t user);

// ---- rebuilding -------------------------------------------------------------------------------
// ⎕FCHK's rebuild of the current tie, an update that trusts nothing of the
// file's metadata.  Begin: the header held in memory loses its index, free
// space, access matrix, open transaction and journal; until the end nothing
// is journaled.  End: the final free block noted, everything written.
void cfrebuild_begin();
void cfrebuild_end();

// Install the engine's hooks.
void cfengine_init();
