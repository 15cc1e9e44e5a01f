// Workspace image files: the 40-byte image header, the 32-byte segment records
// that follow the heap, and the crash file of the workspace.
//
// Every multi-byte field is little-endian whatever the writer's byte order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/memory.h"

constexpr int WSHEADERBYTES = 40;
constexpr int SEGHEADERBYTES = 32;
constexpr int SIDEBLOCKBYTES = ROOTWORDS * 8;   // 1032: the root area
constexpr int SIDEBLOCKMAX = 2080;              // largest side block a reader accepts

constexpr uint8_t WSMARK = 0xAA;
constexpr uint16_t WSREVISION = 0x1110;   // format revision written
constexpr uint8_t ARCHBYTE = 0xA4;        // little-endian, 8-byte words, wide characters

// Image kinds (header byte 1).
enum ImageKind : uint8_t {
    IK_CORE = 0,
    IK_WS = 3,
    IK_SESSION = 7,
    IK_EXTERNAL = 25,
};

// Segment record kinds beyond the memory-space numbers 0 to 15.
enum SegmentKind : uint32_t {
    SK_AREA = 48,      // a pocket area: a further heap area of the workspace
    SK_CSTACK = 49,    // the machine stack of the failing thread (crash files)
    SK_OUTLIST = 50,   // pockets a space holds outside its heap (crash files)
    SK_MAPLIST = 51,   // mapped files (crash files)
};

// Kind words of the pocket-shaped crash-file records.
constexpr uint32_t KW_CSTACKREC = 0x5FF5;
constexpr uint32_t KW_OUTLISTREC = 0x5FD5;
constexpr uint32_t KW_MAPLISTREC = 0x5FE5;

// The header decoded.
struct WsImageHeader {
    uint8_t mark;
    uint8_t kind;
    uint16_t revision;   // byte 2 * 256 + byte 3
    uint8_t b4, b5, b6;
    uint8_t arch;
    uint64_t base;       // address the first heap word is taken to have
    int64_t heapbytes;   // heap size including the final zero word
    uint64_t sidebytes;  // 1032
    uint32_t count1;     // 1 + pocket-area records
    uint32_t count2;     // further records (crash files)
};

// The segment record header decoded.
struct SegmentRecord {
    uint32_t kind;
    uint8_t storage;     // 1 process-heap memory, 3 reserved virtual memory
    uint64_t sidebytes;  // 1032 when a side block follows, else 0
    uint64_t databytes;  // a multiple of 8
    uint64_t addr;       // the segment's start in the writer's address space
};

// Encode a header / segment record into out; LIMIT ERROR when a value does not fit.
void make_image_header(uint8_t out[WSHEADERBYTES], uint8_t kind, uint64_t base,
                       int64_t heapbytes, uint64_t count1, uint64_t count2);
void make_segment_header(uint8_t out[SEGHEADERBYTES], uint64_t kind, uint64_t storage,
                         bool side, uint64_t bytes, uint64_t addr);
// Decode a header; false when the mark is wrong.
bool read_image_header(const uint8_t in[WSHEADERBYTES], WsImageHeader* h);
// Decode a segment record header from the avail bytes at in, with the field
// widths it gives in its first four bytes; the bytes it takes, or 0 when it is
// short, a width is not 1 to 8, the reserved field is not zero, the kind does
// not fit a signed 32-bit number or the side block is larger than a reader takes.
int read_segment_header(const uint8_t* in, size_t avail, SegmentRecord* r);

// The heap of a segment descriptor: from its start to its limit (one word past
// the end word); empty when the descriptor has no heap.
inline W* segstart(const MemorySpace* s) { return s->limit ? s->start : nullptr; }
inline uint64_t segbytes(const MemorySpace* s) {
    return s->limit && s->start ? static_cast<uint64_t>(s->limit - s->start) * 8 : 0;
}

// Write the header for segment seg (its start is the base, its extent the heap
// size); 0 on success, 1 on a short write.
int write_image_header(int fd, const MemorySpace* seg, uint64_t count1, uint64_t count2,
                       uint8_t kind);
// Write a segment record header for seg; side announces the 1032-byte side block.
int write_segment_header(int fd, uint64_t kind, const MemorySpace* seg, bool side);

// Write the crash file of the whole workspace to path with the fatal error's code
// and message.  1 when written; 0 when the file could not be created and report is
// 0; with report set, a file that cannot be created is reported and ends the
// process with exit code 3.  Never replaces an existing file; the file is readable
// by its owner only.
int write_core_file(const char* path, int code, const char* msg, int report);
// UTF-16 text of bytes bytes written to fd as UTF-8, each unit by itself, in
// one write of at most 2048 bytes: a text that does not fit, or holds a unit
// that cannot be encoded, is written not at all.  False then or when the
// write fails.
bool fdputwcs(int fd, const char16_t* text, size_t bytes);
// The crash file's list of the state indicator.
void corefile_init();

// ---- saving and loading the workspace ----------------------------------------------------------
// Load and save codes: each is minus the number of its message (loadmsg).
enum LoadCode : int {
    LC_THREADS = -685,        // other threads are running
    LC_MAPPED = -686,         // references to memory outside the heap
    LC_CALLBACKS = -689,      // native code waits on a function it called
    LC_NOTWSFILE = -692,      // the file to be replaced is not an image
    LC_WRONGKIND = -693,      // the file to be replaced is an image of another kind
    LC_NOTCREATED = -694,
    LC_TOOMANYFILES = -695,
    LC_WRITEFAILED = -696,
    LC_NOTFOUND = -697,
    LC_NOTWS = -698,          // not an image of this kind, or damaged
    LC_TOOLARGE = -699,
    LC_LATER = -702,          // a later format revision
    LC_PALVO = -703,
    LC_EXTEXISTS = -714,      // an external workspace of that name exists
    LC_CANNOTLOAD = -716,     // a revision or architecture that is not converted
    LC_TOOOLD = -719,
    LC_EXTERNALISED = -720,   // the workspace holds externalised values
};
// The text of a load or save code (-679 to -721); null for any other number.
const char16_t* loadmsg(int code);

// State entry 27, saved with the image, holds flags of the interpreter state:
// SF_CONTINUED while )CONTINUE writes its image, so that a load of it knows
// that the workspace was saved while it ran.
constexpr int SE_STATEFLAGS = 27;
constexpr W SF_CONTINUED = 1;

// Write the main workspace as an image of kind (IK_WS) to path (UTF-8): into a
// new file beside it, forced to the device and renamed over it.  0, or a
// negative load code; the workspace is unchanged either way.
int wssave(const char* path, uint8_t kind);
// The same through the copy space, without the session namespace (the
// workspace itself untouched) and, unless withsi, without the state
// indicator: the image then holds every name with its global value and no
// suspended or pendent function.  With prepare, prepare(data) runs on the
// copy (its space current) before it is written: a code other than 0 from it
// stops the save and is returned (it raises no error there).  The image's
// heap begins at base.  An image of kind IK_EXTERNAL is never written over an
// existing file.
int wssave_copy(const char* path, uint8_t kind, UW base, bool withsi, int (*prepare)(void*), void* data);
inline int wssave_nosi(const char* path, uint8_t kind) { return wssave_copy(path, kind, MINPTR, false, nullptr, nullptr); }
// The main workspace as an image (IK_WS) without the session namespace, as
// wssave_copy with the state indicator writes it: straight from the
// workspace when releasing the namespace would only free the pockets that
// it alone keeps (they are left out), else through the copy space.  0, or a
// negative load code.
int wssave_nose(const char* path);

// Where an image is read from: a file, or a block of memory of known length
// (reads never go past its end).
struct ImageSource {
    int fd;                 // -1 for memory
    const uint8_t* mem;
    size_t left;            // bytes of memory not read yet
    bool replaced;          // set by wsload once the workspace is given up
    // When instances wait for their destructors: lets go of the source, runs
    // them and loads again afterwards; does not return.  None: the instances
    // go with the workspace without them.
    void (*dtorsfirst)(ImageSource*) = nullptr;
};
// Up to n bytes from the source into buf; the bytes read.
size_t imageread(ImageSource* src, void* buf, size_t n);

// Read an image into the main workspace, replacing it.  0, or a negative load
// code: the refusals found in the header leave the workspace as it was, a
// failure after that leaves a clear workspace.  Every record is checked before
// anything is converted or relocated.  The session's log, edits and history
// are held apart while it runs (wsloadhooks).
int wsload(ImageSource* src);
// Installed by the session: detach before a load, reattach after it, also
// when it fails or an error ends it.  Null: no session to hold.
struct WsLoadHooks {
    void (*detach)();
    void (*reattach)();
};
extern WsLoadHooks wsloadhooks;

// Every traditional function of the workspace whose code is of an older
// token format fixed afresh from its text, in the namespace that its name
// belongs to (a function that no longer fixes keeps its code).  A load does
// this for images whose revision kept code of an older format.  NONCE ERROR
// with a non-zero flag.
void fn_refixall(int flag);

// The memory space an image is read into to copy objects out of it.
constexpr int COPYSPACE = 5;
// Read an image of size bytes (its file's, or the block's) into the copy
// space, made for it and sized up front: 0, with the image there, its
// pointers relocated and its root area the space's own; or a negative load
// code with no copy space.  The current space is the same afterwards.  An
// image of another kind than kind is not read.
int wsloadcopy(ImageSource* src, UW size, uint8_t kind = IK_WS);
// Give the copy space back (nothing when there is none).
void copyspace_free();
// A scratch space sp (not the main one) of bytes bytes, one free block that
// never grows; full is called when it runs out.  false when the memory
// cannot be had.  spacefree gives it back as a whole (nothing when it has none).
bool spacemake(int sp, UW bytes, OutOfSpaceFn full);
void spacefree(int sp);

// Set by a load or copy that dropped compiled code of another version (the
// functions run from their tokens until compiled again); the commands report
// and clear it.
extern bool bcdropped;
constexpr const char* BCDROPPEDMSG = "Bytecode for compiled functions was discarded\n";

// Check the heap of an image held at heap (words, without the end word) and
// its root area, already in place, written for base: every block's size, every
// pocket's kind and extent (in this system's layouts: a function record of
// an older one is refused), every reference (a pocket of the image in use,
// or a code) and every count (never below the references found).  true when
// all is sound.  Nothing is changed, unless by before, which when given runs once
// every reference is found sound and before the counts are compared (false:
// unsound).
bool wsvalidate(W* heap, UW words, UW base, bool (*before)(void*) = nullptr, void* data = nullptr);
// The words of a root area read from a file that hold the writer's native
// addresses (the registers' data pointers and cursors, the chain of blocks
// waiting to be freed) cleared, before anything reads them.
void rootforeignclear(W* root);
// The words the visitor of in-use pocket p (n words) reads, from its kind
// word and counts, bounded so that no product overflows; 0 when such a
// pocket cannot be in an image.
UW recordwords(W* p, UW n);

// The names of the heap of the current space, its references in place:
// each named node's value is of its name class, its links are named nodes,
// its owner a namespace reference, a system name the node of its number;
// each localisation entry's saved value is of the class it gets back, and
// only a system name's entry has the system class; each symbol tree is
// walked once, its right links threads exactly to the next name (the
// header after the last); with wide, every node of a tree has the owner
// word and a 16-bit name, and with ordered too the names rise in the
// order of the searches.
bool names_sound(bool wide, bool ordered);
// Once the records are up to date: a node for each system variable, of its
// number, and the ⎕AVU of every system-variable vector that has one a
// mapping translation can use; with current, the current vector must have
// one (it is the one in force once the image is loaded).
bool sysvars_sound(bool current);

// The kind word kw of a record of words words in the layout its words have:
// a function record's or subtyped record's of the oldest layout (version 0
// in bits 28-31) rearranged into version 1's, and a function record of
// version 1 in ten words or more, which has word 9, as version 2; any other
// kind word as it is.
uint32_t kindlayout(uint32_t kw, UW words);

// ---- images of 4-byte words --------------------------------------------------------------------
// A widened heap is laid out as if it began here.
constexpr UW WIDEBASE = 0x200;
// The old root area p (ROOTWORDS 4-byte words) widened into side; of the
// other byte order (other), widened in that order.
void widen_root(const uint32_t* p, W* side, bool other);
// Read an old heap of words 4-byte words and its end word from src and
// write its records widened to 8-byte words at the heap start of the current
// space, whose heap is empty: each record takes the place the next one of
// this layout would, a free word before data that must lie on a 16-byte
// boundary.  Of the other byte order (other), the new records are in that
// order, for swap_heap.  0 and the new heap's words in *newwords, or a load
// code: blocks that do not tile the heap, records of kinds 4, 11 and 12,
// frames of classes 10 to 15, records too short for their layout, entry
// tables whose records do not fill them, code whose line ends do not fit its
// record.  The old heap is kept for widen_reloc.
int widen_read(ImageSource* src, UW words, bool other, UW* newwords);
// Every reference of the root area (in place, its registers cleared) and of
// the words new words at the heap start, both in this byte order, a writer's
// address of an old record, made that record's new address from WIDEBASE;
// false when one names no old record in use or a record's counts overrun
// it.  The old heap goes.
bool widen_reloc(UW base, UW words);
// The positions that a widened image keeps in lines (of code, or token
// lines), moved as far as the bytes they point at moved: each dfn's entry
// and current statement in code, and with si those that the state
// indicator keeps (the calls' and dfns' saved places and error positions,
// those of argument contexts, the statements' ends, the position of the
// token being run and the error location's); the structure links inside
// the token lines held in arrays that dfns and those frames run.  On the
// loaded heap, relocated; false when there is no memory to list the lines.
bool widen_positions(bool si);
// The state indicator's chains of an image of this layout, relocated, as
// widen_positions(true) checks them: every link of the running chain, of
// the frames an execute keeps aside and of each thread's frames leads to a
// frame, no chain loops or meets another, each thread's frames end at its
// base frame (or the running chain joins them) and the running chain ends
// at a base frame.
bool stacks_sound();
// Give the old heap back (nothing when there is none).
void widen_free();

// ---- images of the 8-bit character edition ------------------------------------------------------
// Translate the text of such an image, relocated into the current space,
// through map (256 code points, by atomic-vector position): the byte arrays
// that frames use as tokens become 1-byte characters untranslated, those of
// byte-array records 1-byte integers kept so; every other array of 8-bit
// characters and every 8-bit name gets its translated twin, to which every
// reference moves.  The symbol trees are then out of order.  WS FULL when
// the twins do not fit.
void unicodeconvert(const uint32_t* map);

// ---- the other byte order --------------------------------------------------------------------
// Convert record p in place between the other byte order and this one
// (tonative: into this one); its size word is already native.  false when it
// has no conversion: kinds 4, 11 and 12, value references of internal
// subkinds, frames of classes 8 and 10 to 15, function records of subtypes
// other than 0 to 4 and subtyped records other than 0 and 1, or a record
// whose counts overrun it.  Into this order, a record of the oldest layout
// gets the kind word kindlayout makes of it.
bool swap_record(W* p, bool tonative);
// A kind word of the other order, read as a 32-bit number, in this order
// and in the same layout (subtype 0, the oldest, is kept as this order's
// writer kept it: kindlayout brings it up to date); false for kinds that
// have no conversion.
bool kindword_native(uint32_t foreign, uint32_t* native);
// A kind word of this order as the other order's 32-bit number.
bool kindword_other(uint32_t native, uint32_t* foreign);
// The first lines entries of a code pocket's line table, in place, from the
// other byte order into this one or back.
void swap_lines(uint32_t* entries, uint32_t lines, bool tonative);
// A dfn record's flag word (word 26) of the other order in this order.
uint32_t dfnflags_native(uint32_t foreign);
// An entry of a code pocket's line table of the other order (its four bytes
// as they stand) in this order.
uint32_t lineentry_native(uint32_t foreign);
// The root area (at rootarea: its visitor reads the registers there); words
// 0 and 1 are left to the caller.
bool swap_root(W* root, bool tonative);
// A heap of words (without its end word), size words included; false when a
// size word overruns it or a record has no conversion.
bool swap_heap(W* heap, UW words, bool tonative);
