// Script text files: a function's, namespace's or text's lines kept in a
// file on disk, read and written as a vector of lines, with a record of the
// file that notices when it changes behind the interpreter's back, and the
// value reference that reads a linked file's text when it is used.
#pragma once

#include <cstdint>

#include "exec/startup.h"
#include "memory/pocket.h"

// The file record (a tagged record of two slots, saved with the workspace):
// word 5 the file's name (a 4-byte character vector), 7 the encoding it is
// written in, 8 its line end, 9 a check value of its bytes as last read (0
// none), 10 and 11 the low and high halves of its time stamp in milliseconds.
enum : int { SF_NAME = 5, SF_ENCODING = 7, SF_LINEEND = 8, SF_CHECK = 9, SF_TIMELO = 10, SF_TIMEHI = 11 };
constexpr uint32_t SUB_SCRIPTFILE = 0x56;
// Encodings: one byte per character (0 to 255), UTF-8, UTF-16 with its
// byte-order mark (little-endian, big-endian).
constexpr W ENC_BYTE = 1, ENC_UTF16 = 2, ENC_UTF8 = 3, ENC_UTF16BE = 4;
// Line ends: LF, CR LF.
constexpr W LE_LF = 1, LE_CRLF = 2;
// Names are at most this many characters.
constexpr UW SCRIPTNAMEMAX = 260;

// The questions an interactive read or write asks; the answer of each is
// the hook's (a build without windows takes the suppressed answers: create
// the file, keep the text that changed, write it as UTF-8, write over a file
// changed since it was read).
enum ScriptQuestion : int { SQ_CREATE, SQ_CHANGED, SQ_TOUTF8, SQ_OVERWRITE };
extern bool (*scriptconfirm)(int question, const char* name);

// Read the file into value as a vector of lines (record and value are slots
// the collector relocates: register slots or protected locals).  With a record in *record the name and the check value are the
// record's, else name (0-ended).  A missing file is made empty when an
// interactive caller agrees (FILE NAME ERROR when it does not).  A text
// whose check value differs from the record's is dropped (status -1) unless
// an interactive caller keeps it (*changed then set).  On success *record
// is a new record of the file.  Errors are the status's; an interactive
// caller also sees them in a message.
Status* readscript(Status* st, const char32_t* name, W* record, W* value, bool interactive, bool* changed);
// A new record of the file whose name (a 4-byte character vector) slot
// holds, taken from it: UTF-8, LF, no check value, count 1.
W* scriptrecord_new(W* name);
// Write the lines in value (a nested vector of character vectors, or one
// character vector) as the file's text, in the record's encoding and line
// end.  Characters the encoding cannot hold are TRANSLATION ERROR, unless an
// interactive caller agrees to UTF-8, which the record then keeps.  A file
// whose bytes differ from those the record last read or wrote was changed
// elsewhere: an interactive caller writes over it only when the user agrees
// (else nothing is written, status -1).
Status* writescript(Status* st, W* record, W* value, bool interactive);
// A linked file's text as a value: the fetch of value references of
// sub-kind 29 (word 6 the name's symbol, word 7 the file record).
W scriptfile_value(W* slot, int mode, int need);
// A simple character array (of rank 1 at most) as a 0-ended 4-byte text in
// buffer (room for SCRIPTNAMEMAX + 1): its length, or -1 for what is not
// such an array or is longer than SCRIPTNAMEMAX characters.
long nametext(W* array, char32_t* buffer);
// The file name of a file record as nametext gives it.
long recordfilename(W* record, char32_t* buffer);
// Whether a text (a character vector, or a nested vector of lines) begins,
// after blanks, with "<" (XML) or with "{" (JSON).
bool startsxml(W* text);
bool startsjson(W* text);
// Install the fetch.
void scriptfile_init();
