// The standard streams read and written character by character: one record
// per descriptor 0 to 9 with the stream's encoding and newline style, chosen
// by name or, for a file, from its byte-order mark.
#pragma once

#include <cstdint>

enum : int32_t {
    SENC_UNKNOWN = 0,   // read and written as UTF-8
    SENC_ASCII = 1,     // bytes above 0x7F read as U+FFFD; code points above 0x7F written as "?"
    SENC_UTF8 = 2,
    SENC_UTF16LE = 3,
    SENC_UTF16BE = 4,
    SENC_UTF32LE = 5,
    SENC_UTF32BE = 6,
};
enum : int32_t { SNL_UNKNOWN = 0, SNL_LF = 1, SNL_CRLF = 2, SNL_NEL = 3, SNL_FAIL = 4 };

struct StdStream {
    int32_t encoding;
    int32_t newline;
    bool ready;                                // the routines are chosen
    int32_t fd;
    int32_t (*read)(StdStream* s);          // a code point, or -1 at the end of data or on an error
    int (*write)(StdStream* s, int32_t c);  // 1, or -1 when not every byte was written
    int32_t pushed;                            // a code point read ahead after CR, plus 1; 0 when none
    int32_t unit;                              // a UTF-16 unit read ahead after an unpaired high surrogate
};
constexpr int NSTDSTREAMS = 10;

// The record of descriptor fd (0 to 9), its routines chosen on first use: a
// terminal goes through the platform layer's UTF-8; otherwise the encoding
// set by name, else the stream's byte-order mark, else UTF-8.
StdStream* stdstreaminfo(int fd);
// Store encoding and newline style in the record of fd, or of all for -1;
// the record chooses its routines again on next use.
void setstreamencoding(int fd, int32_t encoding, int32_t newline);
// The same by the encoding's name ("UTF-16LE" ...): its code, or -1 (and
// nothing changes) for an unknown name, a style above 4 or a bad descriptor.
int32_t setencodingbyname(int fd, const char* name, int32_t newline);
// The encoding named by a byte-order mark where file or pipe fd is read
// next, the mark read past; 0 (and nothing read) when there is none.
int32_t detectbom(int fd);
// Write code point c to fd, 13 as the stream's newline: 4, or -1 on failure.
int streamputchar(int fd, int32_t c);
// The next code point of fd with newlines made one: LF, VT, FF, NEL, U+2028,
// U+2029, CR and CR LF all read as LF; -1 at the end.
int32_t streamgetchar(int fd);
// The next character of fd in UTF-8, through the key reader's buffer: a
// malformed sequence is one U+FFFD, and a byte that cannot continue it is
// read again as the next character; -1 at the end.
int32_t utf8char(int fd);
// Forget every record (the descriptors were opened anew).
void streamforget();
