// Compression of byte vectors and the byte form of arrays (219⌶, 220⌶).
#include "files/zip.h"

#include <lz4.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "files/serial.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "zip", line); }

// Catalogue messages of the data-compression group.
enum : int32_t {
    MSG_BADLEFT = 603,     // "Invalid left argument"
    MSG_BADLIB = 604,      // "Invalid compression library"
    MSG_NOLEVEL = 605,     // "Compression level cannot be specified for this compression library"
    MSG_TOOLONG = 606,     // "Data too long for selected compressor"
    MSG_BADRIGHT = 607,    // "Invalid right argument"
    MSG_BADDATA = ZIP_MSG_BADDATA,
    MSG_MISMATCH = 609,    // "Invalid compressed data and/or mismatched left argument"
    MSG_NOMEMORY = 610,    // "Compression library ran out of memory"
    MSG_LIBFAILED = 611,   // "Compression library reported an unexpected error"
    MSG_BADLEVEL = 612,    // "Invalid compression level"
};
constexpr int32_t MSG_IMPOSSIBLE = 121;   // "Impossible conversion criteria"

constexpr UW MAXLEN = 0x7FFFFFFF;
constexpr uint8_t ZIPMARK = 201, SERMARK = 223;
// LZ4 never expands a block's bytes more than this many times.
constexpr UW LZ4MAXRATIO = 255;

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }
W& result() { return reg(REG_RESULT).pocket; }

uint8_t* bytesof(W v) { return static_cast<uint8_t*>(pdata(P(v))); }
UW lengthof(W v) { return pshape(P(v))[0]; }

// A fresh int8 vector of n bytes into slot, replacing what it held.
uint8_t* newbytes(W* slot, UW n) {
    W* p = getarray(ET_INT8, 1, n);
    slotrelease(slot);
    *slot = A(p);
    return static_cast<uint8_t*>(pdata(p));
}

void shrink(W* slot, UW n) {
    truncarray(P(*slot), n);
    trimarray(P(*slot));
}

int winbits(int lib) { return lib == ZIP_GZIP ? 31 : 15; }

// The vector of bytes in slot: booleans count as bytes 0 and 1 when allowed;
// anything else is a RANK or DOMAIN ERROR with msg.
void bytevector(W* slot, bool bools, int32_t msg) {
    W v = *slot;
    if (!isref(v) || !isarray(P(v))) fail(ERR_DOMAIN, msg, __LINE__);
    if (prank(P(v)) != 1) fail(ERR_RANK, msg, __LINE__);
    if (pkind(P(v)) != PK_SIMPLE) fail(ERR_DOMAIN, msg, __LINE__);
    squeeze_array(P(v));
    uint32_t t = ptype(P(v));
    if (t == ET_BOOL && bools) retype(slot, ET_INT8);
    else if (t != ET_INT8) fail(ERR_DOMAIN, msg, __LINE__);
}

// The zlib result code of a failure as the APL error it stands for.
[[noreturn]] void zlibfail(int rc, int32_t datamsg) {
    if (rc == Z_MEM_ERROR) fail(ERR_WSFULL, MSG_NOMEMORY, __LINE__);
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_BUF_ERROR) fail(ERR_DOMAIN, datamsg, __LINE__);
    fail(ERR_INTERNAL, MSG_LIBFAILED, __LINE__);
}

// What one decompression into a buffer of cap bytes gave: the length
// produced, or -1 when the buffer was too small.
W inflateinto(int lib, const uint8_t* src, UW n, uint8_t* dst, UW cap, int32_t datamsg) {
    if (lib == ZIP_LZ4) {
        int got = LZ4_decompress_safe(reinterpret_cast<const char*>(src), reinterpret_cast<char*>(dst), int(n), int(cap));
        return got < 0 ? -1 : got;
    }
    z_stream s;
    std::memset(&s, 0, sizeof s);
    int rc = inflateInit2(&s, winbits(lib));
    if (rc != Z_OK) zlibfail(rc, datamsg);
    s.next_in = const_cast<Bytef*>(src);
    s.avail_in = uInt(n);
    s.next_out = dst;
    s.avail_out = uInt(cap);
    rc = inflate(&s, Z_FINISH);
    bool full = s.avail_out == 0;
    W got = W(s.total_out);
    inflateEnd(&s);
    if (rc == Z_STREAM_END) return got;
    if (rc == Z_BUF_ERROR && full) return -1;
    zlibfail(rc, datamsg);
}

// The bytes of result (from byte 1, after the architecture byte) as the
// array they serialise.
void unserialise(W* slot) {
    ProtectedLocal bytes;
    protpush(&bytes, *slot);
    *slot = 0;
    UW n = lengthof(bytes.pocket);
    if (n == 0) fail(ERR_DOMAIN, MSG_INVALIDARRAY, __LINE__);
    uint8_t opts[SEROPTS];
    ser_archoptions(bytesof(bytes.pocket)[0], opts);
    SerialBuf b = {&bytes.pocket, 0, 1, n};
    SerialIn in = {ser_bufread, ser_bufleft, &b, nullptr};
    if (ser_read(slot, &in, opts) || b.pos != n) fail(ERR_DOMAIN, MSG_BADDATA, __LINE__);
    protdrop(&bytes);
}

// A whole number from lo to hi at item i of a simple numeric array, or false.
bool intat(W* p, UW i, double lo, double hi, int64_t* out) {
    if (pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC) || ptype(p) == ET_CMPX) return false;
    double x = pock_realat(p, i, NAN);
    if (!(x >= lo && x <= hi) || x != std::floor(x)) return false;
    *out = int64_t(x);
    return true;
}

// The left argument of 219⌶ and 220⌶: a scalar or vector of 1 to most items.
UW leftcount(UW most) {
    W l = left();
    if (!isref(l) || !isarray(P(l))) fail(ERR_DOMAIN, MSG_BADLEFT, __LINE__);
    if (prank(P(l)) > 1) fail(ERR_RANK, MSG_BADLEFT, __LINE__);
    UW n = pocketcount(P(l));
    if (n < 1 || n > most) fail(ERR_LENGTH, MSG_BADLEFT, __LINE__);
    return n;
}

void put32be(uint8_t* b, UW n) {
    for (int i = 3; i >= 0; i--, n >>= 8) b[i] = uint8_t(n);
}

// The value in slot serialised into a byte vector in result, after lead
// bytes left for the caller and the architecture byte.
void serbytes(W* res, W* slot, UW lead) {
    SerialTotals t = ser_size(slot);
    uint8_t marker[SERMARKER];
    UW m = ser_marker(marker, &t);
    UW total = lead + 1 + m + UW(t.bytes);
    uint8_t* b = newbytes(res, total);
    b[lead] = ARCH_NATIVE;
    std::memcpy(b + lead + 1, marker, m);
    SerialBuf sb = {res, 0, lead + 1 + m, total};
    SerialOut out = {ser_bufwrite, ser_bufseek, &sb};
    ser_write(slot, &out, nullptr);
    if (sb.pos != total) fail(ERR_INTERNAL, MSG_IMPOSSIBLE, __LINE__);
}

// The 8-byte header of a compressed vector.
void putheader(uint8_t* h, int lib, bool serialised, UW n) {
    h[0] = ZIPHEADER;
    h[1] = ZIPMARK;
    h[2] = uint8_t(lib);
    h[3] = serialised;
    put32be(h + 4, n);
}

// 219⌶ with a library code: the two-item form, header and bytes.
void compressbeam(int lib, int level) {
    bytevector(&right(), true, MSG_BADRIGHT);
    UW n = lengthof(right());
    ProtectedLocal items[2];
    protpushn(items, 2);
    zip_compress(&items[1].pocket, &right(), lib, level);
    putheader(newbytes(&items[0].pocket, ZIPHEADER), lib, false, n);
    W* z = getarray(ET_NESTED, 1, 2);
    W* d = static_cast<W*>(pdata(z));
    d[0] = items[0].pocket;
    d[1] = items[1].pocket;
    items[0].pocket = items[1].pocket = 0;
    result() = A(z);
    protdrop(&items[0]);
    protdrop(&items[1]);
}

// 219⌶ with 0: the two-item form back into its bytes, or the array they serialise.
void unpackbeam() {
    W w = right();
    if (!isref(w) || !isarray(P(w))) fail(ERR_DOMAIN, MSG_BADRIGHT, __LINE__);
    if (prank(P(w)) != 1) fail(ERR_RANK, MSG_BADRIGHT, __LINE__);
    if (pshape(P(w))[0] != 2) fail(ERR_LENGTH, MSG_BADRIGHT, __LINE__);
    if (pkind(P(w)) != PK_NESTED) fail(ERR_DOMAIN, MSG_BADRIGHT, __LINE__);
    ProtectedLocal items[2];
    protpushn(items, 2);
    items[0].pocket = si_ref(static_cast<W*>(pdata(P(w)))[0]);
    items[1].pocket = si_ref(static_cast<W*>(pdata(P(w)))[1]);
    bytevector(&items[0].pocket, false, MSG_BADRIGHT);
    bytevector(&items[1].pocket, true, MSG_BADRIGHT);
    const uint8_t* h = bytesof(items[0].pocket);
    UW hn = lengthof(items[0].pocket);
    if (hn < 4 || h[0] < 4 || h[1] != ZIPMARK || h[3] > 1) fail(ERR_DOMAIN, MSG_BADDATA, __LINE__);
    if (h[0] != ZIPHEADER) fail(ERR_DOMAIN, MSG_BADRIGHT, __LINE__);
    if (hn < ZIPHEADER || h[2] < ZIP_LZ4 || h[2] > ZIP_GZIP) fail(ERR_DOMAIN, MSG_BADDATA, __LINE__);
    UW n = UW(h[4]) << 24 | UW(h[5]) << 16 | UW(h[6]) << 8 | h[7];
    bool serialised = h[3];
    zip_decompress(&result(), &items[1].pocket, 0, h[2], W(n), true);
    protdrop(&items[0]);
    protdrop(&items[1]);
    if (serialised) unserialise(&result());
}

}  // namespace

void zip_serialise(W* res, W* slot) { serbytes(res, slot, 0); }
void zip_unserialise(W* slot) { unserialise(slot); }

void zip_compress(W* res, W* source, int lib, int level) {
    UW n = lengthof(*source);
    if (n > MAXLEN) fail(ERR_LIMIT, MSG_TOOLONG, __LINE__);
    if (lib == ZIP_LZ4) {
        UW cap = n + n / LZ4MAXRATIO + 16;
        uint8_t* dst = newbytes(res, cap);
        int got = LZ4_compress_default(reinterpret_cast<const char*>(bytesof(*source)), reinterpret_cast<char*>(dst),
                                       int(n), int(cap));
        if (got <= 0) fail(ERR_INTERNAL, MSG_LIBFAILED, __LINE__);
        return shrink(res, UW(got));
    }
    UW cap = n + (n >> 12) + (n >> 14) + (n >> 25) + 13 + (lib == ZIP_GZIP ? 24 : 0);
    if (cap > MAXLEN) fail(ERR_LIMIT, MSG_TOOLONG, __LINE__);
    uint8_t* dst = newbytes(res, cap);
    z_stream s;
    std::memset(&s, 0, sizeof s);
    int rc = deflateInit2(&s, level, Z_DEFLATED, winbits(lib), 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) zlibfail(rc, MSG_LIBFAILED);
    s.next_in = bytesof(*source);
    s.avail_in = uInt(n);
    s.next_out = dst;
    s.avail_out = uInt(cap);
    rc = deflate(&s, Z_FINISH);
    UW got = s.total_out;
    deflateEnd(&s);
    if (rc != Z_STREAM_END) zlibfail(rc == Z_MEM_ERROR ? rc : Z_STREAM_ERROR, MSG_LIBFAILED);
    shrink(res, got);
}

void zip_decompress(W* res, W* source, UW start, int lib, W expect, bool fromheader) {
    UW n = lengthof(*source) - start;
    if (n > MAXLEN) fail(ERR_LIMIT, MSG_TOOLONG, __LINE__);
    int32_t datamsg = fromheader ? MSG_BADDATA : MSG_MISMATCH;
    bool exact = expect >= 0;
    // no source the compressor takes grows past this
    if (exact && UW(expect) > MAXLEN) fail(ERR_DOMAIN, datamsg, __LINE__);
    // LZ4 cannot tell a short buffer from bad data: the guesses stop where
    // no block of n bytes could reach.
    UW most = lib == ZIP_LZ4 ? std::min(MAXLEN, n * LZ4MAXRATIO + 16) : MAXLEN;
    UW cap = exact ? UW(expect) : n ? 2 * n : 1;
    for (;;) {
        if (!exact && cap > most) cap = most;
        uint8_t* dst = newbytes(res, cap);
        W got = inflateinto(lib, bytesof(*source) + start, n, dst, cap, datamsg);
        if (exact && got != expect) fail(ERR_DOMAIN, datamsg, __LINE__);
        if (got >= 0) return shrink(res, UW(got));
        if (cap >= most) fail(ERR_DOMAIN, MSG_MISMATCH, __LINE__);
        cap *= 2;
    }
}

void zip_packvalue(W* res, W* value) {
    ProtectedLocal bytes;
    protpush(&bytes);
    serbytes(&bytes.pocket, value, 0);
    ProtectedLocal packed;
    protpush(&packed);
    zip_compress(&packed.pocket, &bytes.pocket, ZIP_LZ4, ZIP_DEFAULTLEVEL);
    UW n = lengthof(bytes.pocket), k = lengthof(packed.pocket);
    uint8_t* d = newbytes(res, ZIPHEADER + k);
    putheader(d, ZIP_LZ4, true, n);
    std::memcpy(d + ZIPHEADER, bytesof(packed.pocket), k);
    kindword(P(*res)) |= KW_KEEPTYPE;
    protdrop(&packed);
    protdrop(&bytes);
}

bool zip_packedform(W v, UW* length, bool* serialised) {
    if (!isref(v) || !isarray(P(v)) || prank(P(v)) != 1 || pkind(P(v)) != PK_SIMPLE || ptype(P(v)) != ET_INT8)
        return false;
    const uint8_t* h = bytesof(v);
    UW hn = lengthof(v);
    if (hn < ZIPHEADER || h[0] != ZIPHEADER || h[1] != ZIPMARK || h[3] > 1 || h[2] < ZIP_LZ4 || h[2] > ZIP_GZIP)
        return false;
    *length = UW(h[4]) << 24 | UW(h[5]) << 16 | UW(h[6]) << 8 | h[7];
    *serialised = h[3];
    return true;
}

void zip_unpackvalue(W* res, W* packed) {
    UW n;
    bool serialised;
    if (!zip_packedform(*packed, &n, &serialised)) fail(ERR_DOMAIN, MSG_BADDATA, __LINE__);
    zip_decompress(res, packed, ZIPHEADER, bytesof(*packed)[2], W(n), true);
    if (serialised) unserialise(res);
}

void ibeam219() {
    UW k = leftcount(2);
    W* l = P(left());
    int64_t code, extra = -1;
    if (!intat(l, 0, -3, 3, &code)) fail(ERR_DOMAIN, MSG_BADLIB, __LINE__);
    if (k == 2) {
        if (code == 0) fail(ERR_LENGTH, MSG_BADLEFT, __LINE__);
        if (code == ZIP_LZ4) fail(ERR_LENGTH, MSG_NOLEVEL, __LINE__);
        if (!intat(l, 1, 0, code > 0 ? 9 : double(MAXLEN), &extra)) fail(ERR_DOMAIN, MSG_BADLEVEL, __LINE__);
    }
    if (code > 0) return compressbeam(int(code), k == 2 ? int(extra) : ZIP_DEFAULTLEVEL);
    if (code == 0) return unpackbeam();
    bytevector(&right(), true, MSG_BADRIGHT);
    zip_decompress(&result(), &right(), 0, int(-code), extra, false);
}

void ibeam220() {
    leftcount(1);
    int64_t on;
    if (!intat(P(left()), 0, -128, 255, &on)) fail(ERR_DOMAIN, MSG_BADLEFT, __LINE__);
    if (on) {
        serbytes(&result(), &right(), 1);
        bytesof(result())[0] = SERMARK;
        return;
    }
    W w = right();
    if (!isref(w) || !isarray(P(w)) || pkind(P(w)) != PK_SIMPLE) fail(ERR_DOMAIN, MSG_INVALIDARRAY, __LINE__);
    if (ptype(P(w)) != ET_INT8 && (kindword(P(w)) & KW_KEEPTYPE)) {
        pocketunshare(&right());
        kindword(P(right())) &= ~(KW_KEEPTYPE | KW_NARROWEST);
    }
    w = right();
    squeeze_array(P(w));
    if (prank(P(w)) != 1) fail(ERR_RANK, MSG_INVALIDARRAY, __LINE__);
    if (ptype(P(w)) != ET_INT8) fail(ERR_DOMAIN, MSG_INVALIDARRAY, __LINE__);
    UW n = lengthof(w);
    if (n < 2 || bytesof(w)[0] != SERMARK) fail(ERR_DOMAIN, MSG_INVALIDARRAY, __LINE__);
    uint8_t opts[SEROPTS];
    ser_archoptions(bytesof(w)[1], opts);
    SerialBuf sb = {&right(), 0, 2, n};
    SerialIn in = {ser_bufread, ser_bufleft, &sb, nullptr};
    if (ser_read(&result(), &in, opts) || sb.pos != n) fail(ERR_INTERNAL, MSG_INVALIDARRAY, __LINE__);
}
