// Text files: the encodings and line endings they are written in, the guess
// of an unmarked file's encoding, the reader and writer shared by ⎕NGET,
// ⎕NPUT, ⎕CSV and the script files, and the handlers of ⎕NGET and ⎕NPUT.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// An encoding: a base code, plus TE_MARK for the byte-order-marked form of
// the UTF encodings.
enum TextEncoding : int32_t {
    TE_IMPLIED = 0,   // guessed when reading, UTF-8 without mark when writing
    TE_ASCII = 1,
    TE_WIN1252 = 2,
    TE_UTF8 = 3,
    TE_UTF16LE = 4,
    TE_UTF16BE = 5,
    TE_UTF32LE = 6,
    TE_UTF32BE = 7,
    TE_USER = 8,      // the table in usercodepage
    TE_MARK = 16,
};

// A line ending: LEC_NONE only in reading results (none was met); writers use
// CR LF for LEC_DEFAULT.
enum LineEndingCode : int32_t { LEC_NONE = 0, LEC_DEFAULT = 1, LEC_CR = 2, LEC_LF = 3, LEC_CRLF = 4, LEC_NEL = 5 };

// One coder.  A decoder reads one character at p (the data it reads is
// followed by at least 6 zero bytes) into *cp and gives the bytes used, 0 or
// less when they are no character of the encoding.  An encoder writes cp into
// buf (6 bytes at least) and gives the bytes written, -1 when it cannot.
struct EncodingRow {
    int32_t code;
    int32_t marklen;   // -1 in the end row
    const uint8_t* mark;
    int64_t longest;   // bytes of the longest character
    int (*decode)(const uint8_t* p, uint32_t* cp);
    int (*encode)(uint32_t cp, uint8_t* buf);
    int64_t unicode;   // 1 when every code point can be written
};
// The coders in the order marks are tried (the UTF-32LE mark before the
// UTF-16LE mark it begins with), ended by a row of code 0.
extern const EncodingRow enctab[];
// The row of a base code (mark bit stripped), or the end row.
const EncodingRow* encrow(int32_t code);

// The table of TE_USER: entry b is the code point of byte b, -1 for none.
extern int32_t usercodepage[256];

// The encoding argument in slot: a user table (any simple numeric array), a
// name, or (variant false) an empty vector for TE_IMPLIED.  variant: the
// value of a variant option, whose errors are the variant's own.
int32_t parseencoding(W* slot, bool variant);
// Check the 256 numbers in slot as a user table, then install it: TE_USER.
int32_t parseusertable(W* slot);
// A new value naming the encoding in results: a name, the user table's 256
// numbers, or an empty vector.
W* encodingname(int32_t code);
// The line-ending argument in slot: empty for the default, 10, 13, 133 or 13 10.
int32_t parselineending(W* slot);
// A new 2-byte integer vector of the line ending's characters.
W* lineendingvec(int32_t code);
// Guess the encoding of n bytes that begin a file of total bytes: TE_WIN1252
// to TE_UTF32BE.
int32_t detectencoding(const uint8_t* bytes, UW n, UW total);

// Flags of reading and writing.
constexpr int32_t TXF_LINES = 1;       // read: split into lines
constexpr int32_t TXF_OVERWRITE = 1;   // write: replace an existing file
constexpr int32_t TXF_APPEND = 2;      // write: add to an existing file

// Read the file named (0-ended), or with a null name the n bytes at buf, in
// the encoding asked (TE_IMPLIED guesses; a byte-order mark overrides it).
// The text (a character vector, or a vector of lines with TXF_LINES) goes
// into *out, a slot the collector relocates; *le the first line ending met;
// *sum (when given) the exclusive-or of the bytes as little-endian words;
// *ms (when given) the last-write time in milliseconds since 1970.  The
// encoding used, plus TE_MARK when the bytes began with its mark.
int32_t textread(const char32_t* name, const uint8_t* buf, UW n, int32_t flags, int32_t enc, W* out,
                 int32_t* le, uint32_t* sum, int64_t* ms);
struct NativeTie;
// The rest of a tied native file, from its position, decoded into a native
// buffer of code points (*text, freed by the caller, even after an error;
// *n of them): a byte-order mark at the file's start chooses the encoding,
// else enc without its mark does (TE_IMPLIED reads UTF-8).  The encoding
// used, plus TE_MARK when the bytes began with its mark.  Bytes that do not
// decode end the text: *bad is then the number of characters before them,
// else -1.  A failed read is the file functions' error with message msg.
int32_t tiedtext(NativeTie* t, int32_t enc, int32_t msg, uint32_t** text, UW* n, int64_t* bad);

// Write the text or lines held in *content to the file named (0-ended):
// TXF_OVERWRITE, TXF_APPEND or neither (the file must not exist).  Every
// argument and character is checked before the file is touched.  The bytes
// written; *sum (when given) as for textread over them.
UW textwrite(const char32_t* name, W* content, int32_t flags, int32_t enc, int32_t le, uint32_t* sum);

// Write the text or lines in *content at the end of a tied native file, as
// textwrite does (the mark only into an empty file).  The bytes written.
UW textwritetie(NativeTie* t, W* content, int32_t enc, int32_t le);

// The right argument of ⎕NGET and ⎕NPUT: the name (0-ended) into name of
// cap code points, the flags into *flags.
void fileargs(char32_t* name, UW cap, int32_t* flags);
// The file name in a (0-ended) into name of cap code points: a non-empty
// character vector or scalar without NUL.
void textname(W* a, char32_t* name, UW cap);
// Longest file name in characters.
constexpr UW TEXTNAMEMAX = 259;

// A new character vector of the narrowest width holding the n code points s,
// of 1, 2 or 4 bytes each (the shared empty vector for none).
template <typename S>
W* textvector(const S* s, UW n);

void textfile_init();
