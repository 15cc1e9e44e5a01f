// The serialised array stream: the byte form in which a value leaves the
// workspace (component files, compression, 220⌶) and comes back.
//
// A stream is a pre-order dump of the value's pockets in 8-byte units of this
// machine's byte order: each record begins with its count word (the pocket's
// size in units, 0 for an empty slot) and its kind word, then its body, then
// the records of its children.  Simple arrays carry their shape and data,
// nested arrays their shape followed by their items.  A namespace travels
// with its variables and the namespaces below it: a back-reference marker
// stands before it (and before every reference to a namespace) so that a
// namespace met twice is written once; a reference to a namespace elsewhere
// in the value is a reference record that names it by its ordinal.  A stream
// that holds a namespace is led by a version marker; one of arrays alone has
// none.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Catalogue messages of the data-exchange group.
enum : int32_t {
    MSG_LATERVERSION = 587,    // "Array is from a later version of APL"
    MSG_READSHORT = 588,       // "Read function terminated early. End of file"
    MSG_READFAILED = 589,      // "Read function returned error"
    MSG_WRITESHORT = 590,      // "Write function terminated early"
    MSG_WRITEFAILED = 591,     // "Write function returned error"
    MSG_CANNOTSERIALISE = 592, // "Array cannot be serialised"
    MSG_INVALIDARRAY = 593,    // "Incoming array is invalid"
    MSG_NOTCONTAINED = 594,    // "Namespace is not self contained"
    MSG_TOOOLD = 597,          // "Function is too old to convert with this version of APL"
    MSG_OONAMESPACE = 598,     // "Object oriented namespace cannot be serialised"
};

// What a writer wrote: bytes, a mask of the pocket kinds written (bit k for
// kind k), the OR of the flags words of the namespaces written, and whether
// the units were 4 bytes.
struct SerialTotals {
    W bytes;
    uint32_t kinds;
    uint32_t nsflags;
    bool four;
};

// Output of a writer.  write takes n bytes and returns n, or -1 on failure;
// seek (null for an output that cannot reposition) with mode 0 sets the
// position, with mode 1 advances it, and returns the new position.
struct SerialOut {
    W (*write)(void* handle, const void* bytes, UW n);
    W (*seek)(void* handle, W pos, int mode);
    void* handle;
};

// Input of the reader.  read delivers n bytes and returns n (fewer at the end,
// -1 on failure); left (may be null) the bytes still to come, so that no
// record is allocated for more than the input can hold; at (null when the
// input is no file) the file offset of the next byte, by which a long
// array's elements are placed in memory.
struct SerialIn {
    W (*read)(void* handle, void* bytes, UW n);
    W (*left)(void* handle);
    void* handle;
    uint64_t (*at)(void* handle);
};

// Reader options, one byte each (see ser_archoptions).
constexpr int SEROPTS = 7;
// This system's architecture byte: 8-byte units, little-endian, Unicode.
constexpr uint8_t ARCH_NATIVE = 0xA4;
// The version marker in front of a stream that needs one: 48 bytes.
constexpr UW SERMARKER = 48;

// Write the value in slot through out; totals (may be null) gets what was
// written.  Simple arrays are narrowed in place first.  DOMAIN ERROR for what
// cannot travel (namespaces of classes, instances, # and ⎕SE, resources),
// NONCE ERROR for external functions and operators defined otherwise than
// in APL, which do not travel yet.
void ser_write(W* slot, const SerialOut* out, SerialTotals* totals);
// The same in 4-byte units with characters as ⎕AV positions (TRANSLATION
// ERROR for one ⎕AVU lacks): the form of small-span component files.  LIMIT
// ERROR for a count, shape or flags word beyond 32 bits.
void ser_write32(W* slot, const SerialOut* out, SerialTotals* totals);
SerialTotals ser_size32(W* slot);
// The 8-byte stream with characters (of arrays and names) as ⎕AV positions.
void ser_writeav(W* slot, const SerialOut* out, SerialTotals* totals);
SerialTotals ser_sizeav(W* slot);
// What ser_write would write, without writing it.  A reference to a
// namespace outside the value is refused here as well.
SerialTotals ser_size(W* slot);
// The version marker the totals need into out (48 bytes, 24 after the
// 4-byte writer): its length, or 0 when the stream needs none (arrays only).
UW ser_marker(uint8_t* out, const SerialTotals* totals);

// The reader options of a writer's architecture byte.
void ser_archoptions(uint8_t arch, uint8_t opts[SEROPTS]);
// Read one value into slot (a register slot or protected local, emptied
// first): 0, or 1 when a stop marker stood before it (the slot stays empty).
// DOMAIN ERROR "Incoming array is invalid" for any record that does not fit
// its kind, its shape or the bytes left; nothing of a failed read stays in
// the workspace.  Namespaces read are made under the current namespace.
// Option byte 6 reads arrays only (anything else is invalid), and a negative
// count word -e there signals error e (1 to 999) in place of a value.
int ser_read(W* slot, const SerialIn* in, const uint8_t opts[SEROPTS]);

// Whether none of n floats is an infinity or a NaN: the reader's check of
// every float it reads, in the widest vectors the processor has.
bool ser_allfinite(const uint64_t* x, UW n);

// A byte vector held in a relocated slot, as output or input of the
// serialiser: its bytes from start on, with the position pos; end bounds
// what may be read.
struct SerialBuf {
    W* slot;
    UW start, pos, end;
};
W ser_bufwrite(void* handle, const void* bytes, UW n);
W ser_bufseek(void* handle, W pos, int mode);
W ser_bufread(void* handle, void* bytes, UW n);
W ser_bufleft(void* handle);
