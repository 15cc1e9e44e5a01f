// Native files: ordinary files seen as byte streams, tied to negative tie
// numbers (⎕NTIE ⎕NCREATE ⎕NUNTIE ⎕NNUMS ⎕NNAMES), read and written as arrays
// of a given element type (⎕NREAD ⎕NAPPEND ⎕NREPLACE ⎕NSIZE ⎕NRESIZE), with
// the 8-bit character translation (⎕NXLATE), locks, renames and erasure
// (⎕NLOCK ⎕NRENAME ⎕NERASE); and the services the file-system functions
// share with them: file names from arguments and the mapping of the runtime
// library's error codes to APL errors.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Error numbers of the file functions.
enum NfError : uint32_t {
    ERR_FILEACCESS = 19, ERR_FILEFULL = 21, ERR_FILENAME = 22, ERR_FILESYSTEM = 26, ERR_FILETIESUSED = 30,
    ERR_FILETIEQUOTA = 31, ERR_FILENOSPACE = 34, ERR_TIMEOUT = 1006,
};
// Catalogue messages of the native files.
enum NfMessage : int32_t {
    NM_BADLEFT = 454, NM_BADRIGHT = 455, NM_BADTIE = 456, NM_NOCREATE = 457, NM_NODELETE = 458, NM_MISMATCH = 459,
    NM_NOSTATUS = 462, NM_NOLOCK = 463, NM_NOTIE = 464, NM_READERR = 466, NM_NOSEEK = 467, NM_TIEINUSE = 468,
    NM_TOOMANY = 469, NM_NOTRUNC = 470, NM_NOWRITE = 471, NM_BADCOUNT = 472, NM_BADOFFSET = 473, NM_BADLENGTH = 474,
    NM_BADCODE = 475, NM_BADMODE = 476, NM_BADLOCK = 477, NM_BADTIMEOUT = 478, NM_BITS = 479, NM_NOTCHARS = 480,
    NM_THREE = 481, NM_XLATELEN = 483, NM_XLATEVAL = 484, NM_NOLEFT = 485, NM_TOOLONG = 486, NM_NOCONVERT = 487,
    NM_TOOLARGE = 488, NM_BADDIR = 490, NM_BADNAME = 491, NM_NODELDIR = 492, NM_EXISTS = 493, NM_NOMKDIR = 494,
    NM_NONORMAL = 498, NM_INVALID = 527, NM_INVALIDDIR = 528, NM_NOOPEN = 529, NM_NOTEMP = 533, NM_NOUNIQUE = 535,
    NM_BADSOURCE = 537, NM_BADDEST = 538, NM_NOTDIR = 539, NM_NOMOVE = 540, NM_DOTCOPY = 541, NM_DOTMOVE = 542,
    NM_NOSCAN = 543, NM_NOLINK = 544, NM_NODIRSTATUS = 546, NM_INTOITSELF = 547, NM_DEPTH = 548,
    NM_ALREADYTIED = 461, NM_DIRNAMELONG = 423,
};

// Names: at most this many characters.
constexpr int NAMEMAX = 259;

// One tied native file.
struct NativeTie {
    int32_t tie;        // negative; 0 a free record
    int32_t fd;         // -1 once ⎕NERASE closed it
    int64_t size;       // cached size
    int64_t pos;        // position of sequential reads and writes
    int32_t seekable;   // a seek to 0 succeeded at tie time
    int32_t share;      // 0, 16, 32, 48 or 64
    int32_t mode;       // access in bits 0-1, bit 3 read-only fall-back
    int32_t xlate;      // 0 none, 1 the shared defaults, 2 owned tables
    int32_t namelen;
    int32_t written;    // written since the last flush
    char32_t* name;     // owned, 0-ended
    uint8_t* rtab;      // file byte to ⎕AV position
    uint8_t* wtab;      // ⎕AV position to file byte
};
constexpr int NTIES = 127;
// Record 0 is the tie-0 record (its translation serves ⎕DR); 1 to 127 the ties.
extern NativeTie ntietable[NTIES + 1];

// The record of a tie number; FILE TIE ERROR "Tie number not in use".
NativeTie* ntie_find(int64_t tie);
// The record of a tie number, or null when it is not tied.
NativeTie* ntie_lookup(int64_t tie);
// Read up to n bytes at the tie's position and advance it: the bytes read,
// -1 (errno set) when the read fails.
int64_t ntieread(NativeTie* t, void* buf, uint64_t n);
// Write n bytes at the tie's position, advancing it and raising the size;
// a failure is the file functions' error.
void ntiewrite(NativeTie* t, const void* data, uint64_t n);
// The file's size now (also cached in the record).
int64_t ntie_size(NativeTie* t);
// Move the tie's position (and its descriptor's offset) to off.
void ntie_seek(NativeTie* t, int64_t off);

// Raise an error of the file functions; insert (when given) fills "%ls".
[[noreturn]] void nfail(uint32_t en, int32_t msg, int line, const char16_t* insert = nullptr);
// Raise the error that errno selects: the full mapping (opening, renaming,
// deleting, reading the status) or the input/output one (seeking, reading,
// writing, truncating); the name fills the message's "%ls".
[[noreturn]] void nerrno(bool full, int32_t msg, const char32_t* name, int line);
// The UTF-16 text of a 0-ended name for a message ("<undef>" for null).
const char16_t* nname16(const char32_t* name);
// The UTF-8 form of a 0-ended name, in a buffer of NAMEUTF8 bytes; false
// (errno ENAMETOOLONG, or EILSEQ for a character no file name holds) when
// it cannot be made.
constexpr int NAMEUTF8 = 4 * (NAMEMAX + 1) + 8;
bool nutf8(const char32_t* name, char* out);

// Where the last component of a name (after a drive prefix and the last
// "/" or "\\") starts, and where its extension starts: at its last full
// stop, except that a component whose only full stop leads it, and "..",
// have none (n then).
void nameparts(const char32_t* s, UW n, UW* comp, UW* ext);

// A 64-bit integer of a simple numeric array (whole numbers only); false for
// anything else.
bool nintat(W* p, UW i, int64_t* out);

// The translation between 1-byte ⎕AV positions and characters: the array in
// slot of type 0 becomes 4-byte characters through ⎕AVU, and characters
// become positions (TRANSLATION ERROR for one not in ⎕AVU).
void avbytes_to_chars(W* slot);
void chars_to_avbytes(W* slot);
// The element type a conversion code names (11 80 83 160 163 320 323 645
// 1287 1289); DOMAIN ERROR "Invalid conversion code" for any other.
uint32_t drtype(int64_t code);

// ⎕NNUMS and ⎕NNAMES: the tie numbers in use and their names as a matrix.
W* quadnnums();
W* quadnnames();

// Install the handlers.
void qnfiles_init();
