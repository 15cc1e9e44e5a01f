// Standard-stream records: encodings, byte-order marks and newlines.
//
// Input bytes come through the key reader's buffer, so that what a stream
// record reads and what the session reads never overtake each other.
#include "appshell/stdstream.h"

#include <cstring>

#include "appshell/w3task.h"
#include "format/utf.h"
#include "session/console.h"

namespace {

StdStream records[NSTDSTREAMS];

struct EncodingName {
    const char* name;
    uint8_t bom[4];
    int bomlen;
};
const EncodingName encodings[] = {
    {"UNKNOWN", {}, 0},
    {"ASCII", {}, 0},
    {"UTF-8", {0xEF, 0xBB, 0xBF}, 3},
    {"UTF-16LE", {0xFF, 0xFE}, 2},
    {"UTF-16BE", {0xFE, 0xFF}, 2},
    {"UTF-32LE", {0xFF, 0xFE, 0, 0}, 4},
    {"UTF-32BE", {0, 0, 0xFE, 0xFF}, 4},
};
constexpr int NENCODINGS = int(sizeof encodings / sizeof encodings[0]);

bool bigendian(const StdStream* s) { return s->encoding == SENC_UTF16BE || s->encoding == SENC_UTF32BE; }

// n bytes (2 or 4) in the stream's byte order: the value, or -1 when fewer arrive.
int64_t readword(StdStream* s, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; i++) {
        int b = keybyte(s->fd);
        if (b < 0) return -1;
        v = bigendian(s) ? v << 8 | uint32_t(b) : v | uint32_t(b) << (8 * i);
    }
    return v;
}

bool writeword(StdStream* s, uint32_t v, int n) {
    uint8_t b[4];
    for (int i = 0; i < n; i++) b[bigendian(s) ? n - 1 - i : i] = uint8_t(v >> (8 * i));
    return w3write(s->fd, b, size_t(n));
}

}  // namespace

int32_t utf8char(int fd) {
    int b = keybyte(fd);
    if (b < 0x80) return b;   // -1 at the end
    uint8_t seq[8] = {uint8_t(b)};
    int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    int n = 1;
    while (n < need) {
        int c = keybyte(fd);
        if (c < 0) break;
        if ((c & 0xC0) != 0x80) {
            keyunread(fd);
            break;
        }
        seq[n++] = uint8_t(c);
    }
    int32_t cp;
    if (n == need && utf8_getn(&cp, seq, UW(n)) == n) return cp;
    return 0xFFFD;
}

namespace {

int32_t read8(StdStream* s) { return utf8char(s->fd); }

int write8(StdStream* s, int32_t c) {
    uint8_t b[8];
    int n = utf8_put(uint32_t(c), b);
    // Beyond what UTF-8 can hold: nothing to write.
    return n < 0 || w3write(s->fd, b, size_t(n)) ? 1 : -1;
}

int32_t readascii(StdStream* s) {
    int b = keybyte(s->fd);
    return b < 0x80 ? b : 0xFFFD;
}

int writeascii(StdStream* s, int32_t c) {
    uint8_t b = c >= 0 && c < 0x80 ? uint8_t(c) : uint8_t('?');
    return w3write(s->fd, &b, 1) ? 1 : -1;
}

// A high surrogate joins only a low one that follows; any other unit after
// it is kept for the next read, and the high surrogate stands for itself.
int32_t read16(StdStream* s) {
    int64_t u = s->unit ? s->unit : readword(s, 2);
    s->unit = 0;
    if (u < 0xD800 || u > 0xDBFF) return int32_t(u);
    int64_t v = readword(s, 2);
    if (v >= 0xDC00 && v <= 0xDFFF) return int32_t(((u - 0xD800) << 10) + (v - 0xDC00) + 0x10000);
    if (v >= 0) s->unit = int32_t(v);
    return int32_t(u);
}

int write16(StdStream* s, int32_t c) {
    uint32_t u = uint32_t(c);
    if (u < 0x10000) return writeword(s, u, 2) ? 1 : -1;
    u -= 0x10000;
    return writeword(s, 0xD800 | (u >> 10 & 0x3FF), 2) && writeword(s, 0xDC00 | (u & 0x3FF), 2) ? 1 : -1;
}

int32_t read32(StdStream* s) {
    int64_t v = readword(s, 4);
    // A value beyond the code points cannot be a character.
    return v < 0 ? -1 : v > 0x7FFFFFFF ? 0xFFFD : int32_t(v);
}

int write32(StdStream* s, int32_t c) { return writeword(s, uint32_t(c), 4) ? 1 : -1; }

struct Routines {
    int32_t (*read)(StdStream*);
    int (*write)(StdStream*, int32_t);
};
const Routines routines[] = {
    {read8, write8},   {readascii, writeascii}, {read8, write8},   {read16, write16},
    {read16, write16}, {read32, write32},       {read32, write32},
};

bool descriptor(int fd) { return fd >= 0 && fd < NSTDSTREAMS; }

}  // namespace

// The mark is looked for in the key reader's buffer, so nothing is lost when
// there is none, also on a pipe (and on a file whose status the system
// cannot give, as Wine's standard input from a file).
int32_t detectbom(int fd) {
    uint8_t head[4];
    size_t n = keypeek(fd, head, 4);
    // The longest mark first: FF FE 00 00 is UTF-32LE, not UTF-16LE.
    for (int e = NENCODINGS - 1; e > SENC_ASCII; e--) {
        const EncodingName& m = encodings[e];
        if (size_t(m.bomlen) <= n && std::memcmp(head, m.bom, size_t(m.bomlen)) == 0 &&
            !(e == SENC_UTF16LE && n >= 4 && head[2] == 0 && head[3] == 0)) {
            keyskip(fd, size_t(m.bomlen));
            return e;
        }
    }
    return 0;
}

StdStream* stdstreaminfo(int fd) {
    StdStream* s = &records[fd];
    if (s->ready) return s;
    s->ready = true;
    s->fd = fd;
    s->pushed = s->unit = 0;
    // A terminal's text is UTF-8 at the platform layer (a Windows console's
    // UTF-16 is converted there).
    if (isinteractive(fd)) s->encoding = SENC_UTF8;
    else if (s->encoding == SENC_UNKNOWN) s->encoding = detectbom(fd);
    s->read = routines[s->encoding].read;
    s->write = routines[s->encoding].write;
    return s;
}

void setstreamencoding(int fd, int32_t encoding, int32_t newline) {
    for (int i = fd < 0 ? 0 : fd; i < (fd < 0 ? NSTDSTREAMS : fd + 1); i++) {
        records[i].encoding = encoding;
        records[i].newline = newline;
        records[i].ready = false;
    }
}

int32_t setencodingbyname(int fd, const char* name, int32_t newline) {
    if ((fd != -1 && !descriptor(fd)) || newline < 0 || newline > SNL_FAIL) return -1;
    for (int e = 0; e < NENCODINGS; e++)
        if (std::strcmp(encodings[e].name, name) == 0) {
            setstreamencoding(fd, e, newline);
            return e;
        }
    return -1;
}

int streamputchar(int fd, int32_t c) {
    if (!descriptor(fd)) return -1;
    StdStream* s = stdstreaminfo(fd);
    int ok;
    if (c != 13) ok = s->write(s, c);
    else if (s->newline == SNL_UNKNOWN || s->newline == SNL_CRLF) ok = s->write(s, 13) > 0 ? s->write(s, 10) : -1;
    else if (s->newline == SNL_LF) ok = s->write(s, 10);
    else if (s->newline == SNL_NEL) ok = s->write(s, 0x85);
    else ok = -1;
    return ok > 0 ? 4 : -1;
}

int32_t streamgetchar(int fd) {
    if (!descriptor(fd)) return -1;
    StdStream* s = stdstreaminfo(fd);
    int32_t c = s->pushed ? s->pushed - 1 : s->read(s);
    s->pushed = 0;
    int32_t style = SNL_UNKNOWN;
    if (c == 10) style = SNL_LF;
    else if (c == 0x85) style = SNL_NEL, c = 10;
    else if (c == 11 || c == 12 || c == 0x2028 || c == 0x2029) c = 10;
    else if (c == 13) {
        style = SNL_CRLF;
        c = 10;
        int32_t next = s->read(s);
        if (next != 10 && next >= 0) s->pushed = next + 1;
    }
    if (style && s->newline == SNL_UNKNOWN) s->newline = style;
    return c;
}

void streamforget() {
    for (StdStream& s : records) s.ready = false;
}
