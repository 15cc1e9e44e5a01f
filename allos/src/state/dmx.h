// The diagnostic record (⎕DMX) and the message catalogue.
//
// Every APL thread owns a DmxRecord (thread-record word 21) that the error
// handler fills on each error: the error number, a message chosen from a fixed
// catalogue of formats, the operating-system code behind it, the source
// location inside the interpreter and the error location record.  ⎕DMX
// presents it as a namespace built at its first reference after an error.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// ---- the catalogue ----------------------------------------------------------------------
// 30 rows {category name, message list}; a list is a null-ended array of
// UTF-16 formats.  Row 0 has no name and no list, row 19 ("unused") an empty list.
constexpr int DMXCATEGORIES = 30;
constexpr int DMXMESSAGES = 729;
struct DmxCategory {
    const char16_t* name;
    const char16_t* const* list;
};
extern const DmxCategory DmxCatalogue[DMXCATEGORIES];

// One entry per global message number 0 to 729: the index within the
// category (from 1), the category, and flag bit 0 when the format holds a
// directive other than "%%".
struct DmxIndexEntry {
    uint32_t enx;
    uint32_t category;
    uint32_t flags;
};
extern DmxIndexEntry DmxIndex[DMXMESSAGES + 1];
void dmx_buildindex();
int dmx_hasargs(int32_t n);
// The format of message n ("%ls" for 0), or null when there is none.
const char16_t* dmx_formatof(int32_t n);

// The message formatter: "%ls" a UTF-16 text, "%d" "%i" signed and "%u"
// unsigned 32-bit numbers (64-bit with the prefix l), "%Q" the character ⎕,
// "%%" one %; anything else is copied as it stands.  Writes at most cap
// characters and a NUL (buf holds cap + 1 units); returns the length of the
// whole text.
size_t dmx_fmt(char16_t* buf, size_t cap, const char16_t* fmt, va_list args);

// ---- the record ---------------------------------------------------------------------------
// A 19-word class-5 record (tag 0x5D05): words 5 to 11 references, words 12
// to 17 32-bit values in their low halves, word 18 the localisations sharing it.
enum DmxWord : int {
    DX_NS = 5,       // the ⎕DMX namespace, or the one a ⎕SIGNAL supplied
    DX_EM = 6,       // a character array replacing EM
    DX_MSG = 8,      // message buffer: 2-byte characters, NUL-ended, keep-type
    DX_LOC = 9,      // the error location record
    DX_VENDOR = 10,  // the vendor text
    DX_SRC = 11,     // the raising source's name: 64 1-byte characters, NUL-ended
    DX_OSKIND = 12,  // 1 a Windows-style code, otherwise an errno value
    DX_EN = 13,
    DX_ENX = 14,
    DX_OSCODE = 15,  // 0 none
    DX_CAT = 16,
    DX_LINE = 17,
};
constexpr W DMXWORDS = 19;
constexpr W DMXREFS = 7;
constexpr UW DMXMSGCHARS = 128;
constexpr UW DMXSRCCHARS = 64;
constexpr uint32_t TAG_DMXREC = 0x5D05;

// The running thread's record, or null.
W* dmx_current();
// A fresh record (count 1); dmx_newsafe gives null instead of WS FULL.
W* dmx_new();
W* dmx_newsafe();
// Drop the running thread's record; unless en is -1 install a fresh one with
// EN = en and return it.
W* dmx_reset(int64_t en);

// Fill the running thread's record for an error: number, message number, OS
// code, source name and line, the error object (0, a namespace or a character
// array) and the message's arguments.
void dmxfill(uint32_t en, int32_t msg, uint64_t os, const char* src, int line, W object, va_list args);
void dmxfill_v(uint32_t en, int32_t msg, uint64_t os, const char* src, int line, W object, ...);
// Fill it from the signal being handled (⎕EN, the values of the signal, the
// error location record's object); the error handler's step and the trap actions.
void dmx_fillerror();

// Format message n into the record's message buffer (growing it as needed).
void dmx_format(int32_t n, va_list args);
void dmx_format_v(int32_t n, ...);
// A character array (rows joined by CR LF) becomes the record's message.
void dmx_formattext(W* array);

// The value of ⎕DMX for the running thread, with one reference for the caller.
W dmx_value();
// Build the ⎕DMX namespace from the running thread's record (one reference).
W* dmx_makens();
// In a ⎕DMX-like namespace, the value (borrowed) of the member that property
// id names when it is a simple character array, else 0.
W dmx_nsprop(W* ns, int id);
// The display form of a ⎕DMX-like namespace: when slot holds one, it is
// replaced by a character matrix (rows EM and Message, and OSError when there
// is an operating-system code; 0×0 when EN is 0) and the result is 1; else 0.
int dmx_displayform(W* slot);

// The error text that a signal supplied (EM), at most cap characters into
// buf; its length, or -1 when the record has none.
int dmx_emtext(char32_t* buf, int cap);

// Print the record's message after the session's error report (setting
// DMXOUTPUTONERROR); returns ENX.  The setting, read once (-1 until then).
int dmx_print();
extern int dmxoutputmode;

// The names by which the system variables and the session call the two above.
inline W dmx_get() { return dmx_value(); }
inline int dmxoutput() { return dmx_print(); }

// ⎕SIGNAL with a ⎕DMX specification: the n×2 matrix of names and values in
// slot is replaced by the namespace built from it.  The error number, or
// empty when the description's EN is empty (nothing to signal; the slot
// then keeps the description).
struct DmxSignal {
    int32_t en;
    bool empty;
};
DmxSignal dmx_signalspec(W* slot);
// The error number an array gives: the first element of a simple numeric
// scalar or vector as a 16-bit integer, empty when it has none; RANK ERROR
// for a matrix.  slot is a register slot or protected local, whose cursor
// words are used meanwhile.
DmxSignal signalnumber(W* slot);

// The catalogue as a 730-item nested vector of {category, name, ENX, format}.
W* dmx_catalogue();
// After the load of an image of the 8-bit character edition: the thread whose
// record this is gets a fresh one when it holds none, and a message buffer of
// another character type is converted to the 2-byte one kept as it is.
void dmx_upgrade(W* thread);
// Whether v, loaded where a diagnostic record is kept, is nothing or a record
// that the error handler and ⎕DMX may take as they find it: its words, its
// buffers, the kinds of its items and its count of sharers.
bool dmx_recordsound(W v);
// Whether every thread's record and every record a localisation of ⎕DMX
// keeps is sound so.
bool dmx_loadsound();

// The property getters: a new value from a record.
W dmxget_message(W* r);
W dmxget_en(W* r);
W dmxget_enx(W* r);
W dmxget_location(W* r);
W dmxget_helpurl(W* r);
W dmxget_oserror(W* r);
W dmxget_dm(W* r);
W dmxget_category(W* r);
W dmxget_vendor(W* r);
W dmxget_em(W* r);

// The session's builder of the three-line ⎕DM value from an error location
// record; null (or a failure) makes DM an empty numeric vector.
extern W* (*dmbuild)(W* loc, uint32_t en);

// Build the index, install the property getters and the error handler's fill step.
void dmx_init();
