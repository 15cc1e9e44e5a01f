// Native files: the tie table, tying and untying, reading and writing arrays
// as bytes, the 8-bit character translation, locks, renames and erasure.
#include "files/qnfiles.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "exec/apply.h"
#include "exec/resultwanted.h"
#include "files/cfengine.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/rand.h"
#include "operators/variant.h"
#include "platform/pfile.h"
#include "platform/pnfs.h"
#include "scalar/arith.h"
#include "session/trans.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "sysfns/quadavu.h"
#include "sysfns/quaddl.h"
#include "sysfns/quadmap.h"

NativeTie ntietable[NTIES + 1];

namespace {

constexpr int CODE_NAPPEND = 181, CODE_NCREATE = 182, CODE_NERASE = 183, CODE_NREAD = 184, CODE_NRENAME = 185,
              CODE_NREPLACE = 186, CODE_NRESIZE = 187, CODE_NSIZE = 188, CODE_NTIE = 189, CODE_NUNTIE = 190,
              CODE_NXLATE = 191, CODE_NLOCK = 198;
constexpr int32_t MSG_VARIANT = 2, MSG_NOMEMORY = 3, MSG_RNGRANGE = 20;
// The open mode's read-only fall-back bit.
constexpr int32_t MODE_FALLBACK = 8;
// Code 82: 1-byte ⎕AV positions through the translation.
constexpr int64_t CODE_AV = 82;
constexpr int64_t NOLIMIT = 9223372036854775807LL;

// The default write table when the terminal's is not a permutation (⎕AV
// position to byte).
constexpr uint8_t builtinwrite[256] = {
    0x00, 0x08, 0x0A, 0x0D, 0x20, 0x0C, 0x06, 0x07, 0x1B, 0x09, 0x0B, 0x0E, 0x25, 0x27, 0xB8, 0xBE,
    0x5F, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x01, 0x02, 0xAF, 0x2E, 0xAB,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x03, 0xA4, 0xA5, 0x24, 0xA3, 0xA2,
    0x91, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x04, 0x05, 0xFD, 0xB7, 0x7F,
    0x8F, 0xC1, 0xC2, 0xC3, 0xC7, 0xC8, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD2, 0xD3, 0xD4,
    0xD5, 0xD9, 0xDA, 0xDB, 0xDD, 0xDE, 0xE3, 0xEC, 0xF0, 0xF2, 0xF5, 0x7B, 0x80, 0x7D, 0x81, 0xA6,
    0xA8, 0xC0, 0xC4, 0xC5, 0xC6, 0xFE, 0xC9, 0xD1, 0xD6, 0xD8, 0xDC, 0xDF, 0xE0, 0xE1, 0xE2, 0xE4,
    0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xED, 0xEE, 0xEF, 0xF1, 0x5B, 0x2F, 0x9A, 0x5C, 0x99,
    0x3C, 0x88, 0x3D, 0x89, 0x3E, 0xAC, 0x9F, 0x5E, 0x2D, 0x2B, 0xF7, 0xD7, 0x3F, 0xB9, 0xBD, 0x7E,
    0x86, 0x87, 0xBC, 0xB1, 0x2A, 0x97, 0x98, 0x92, 0xB0, 0x28, 0x9B, 0x9C, 0x9D, 0x9E, 0x83, 0x82,
    0x7C, 0x3B, 0x2C, 0x8B, 0x8A, 0x94, 0x93, 0xB3, 0xB2, 0xB4, 0xB5, 0x8E, 0x21, 0x95, 0x96, 0x90,
    0xAE, 0xAD, 0xBB, 0xF3, 0xF4, 0xF6, 0xF8, 0x22, 0x23, 0x1E, 0x26, 0x1C, 0x10, 0x11, 0x12, 0x13,
    0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x40, 0xF9, 0xFA, 0xFB, 0x0F, 0xFC, 0x60, 0x1D, 0xB6,
    0x3A, 0xBA, 0xBF, 0xA1, 0xAA, 0x84, 0x85, 0xA9, 0x29, 0x5D, 0x1F, 0xA0, 0xA7, 0x8C, 0x8D, 0xFF,
};

// The shared default tables, made at their first use.
uint8_t defwrite[256], defread[256];
bool defmade;

// Fill read as the inverse of write: of several positions that give one byte
// the lowest wins; a byte that no position gives reads as position 0.
void invert(const uint8_t* write, uint8_t* read) {
    std::memset(read, 0, 256);
    for (int i = 255; i >= 0; i--) read[write[i]] = uint8_t(i);
}

void nxlate_init() {
    if (defmade) return;
    // The terminal's output table when it is a permutation of the bytes.
    bool seen[256] = {};
    bool perm = true;
    for (int i = 255; i >= 0 && perm; i--) {
        perm = !seen[transforward[i]];
        seen[transforward[i]] = true;
    }
    std::memcpy(defwrite, perm ? transforward : builtinwrite, 256);
    invert(defwrite, defread);
    defmade = true;
    NativeTie* z = &ntietable[0];
    if (z->xlate == 0 && !z->wtab) {
        z->xlate = 1;
        z->wtab = defwrite;
        z->rtab = defread;
    }
}

// Drop a tie's owned tables.
void dropowned(NativeTie* t) {
    if (t->xlate == 2) std::free(t->rtab);
    t->xlate = 0;
    t->rtab = t->wtab = nullptr;
}

char16_t name16[520];
char32_t namebuf[NAMEMAX + 1];
UW namelen;

// The message insert of a name held in namebuf.
const char16_t* argname16() { return nname16(namebuf); }

// ---- arguments -------------------------------------------------------------------------------

int64_t targs[4];   // the right argument's numbers: tie number first

// Read the simple numeric array in slot as 64-bit integers into out (at most
// max); RANK ERROR (rank above 1) and LENGTH ERROR (count outside min..max)
// with msg, DOMAIN ERROR with msg for what is not whole numbers.
UW readints(W* slot, int64_t* out, UW min, UW max, int32_t msg) {
    W* p = P(*slot);
    if (!isref(*slot) || !isarray(p)) nfail(ERR_DOMAIN, msg, __LINE__);
    if (prank(p) > 1) nfail(ERR_RANK, msg, __LINE__);
    UW n = pocketcount(p);
    if (n < min || n > max) nfail(ERR_LENGTH, msg, __LINE__);
    for (UW i = 0; i < n; i++)
        if (!nintat(p, i, &out[i])) nfail(ERR_DOMAIN, msg, __LINE__);
    return n;
}

// A tie number: 32 bits, not positive, 0 only when allowed.
int32_t ntienum(int64_t v, bool zero) {
    if (v < -2147483648LL || v > 0 || (v == 0 && !zero)) nfail(ERR_DOMAIN, NM_BADTIE, __LINE__);
    return int32_t(v);
}

// The right argument as a tie number and further numbers (targs); the count.
UW ntiearg(UW min, UW max, bool zero) {
    UW n = readints(&reg(REG_RIGHT).pocket, targs, min, max, NM_BADRIGHT);
    ntienum(targs[0], zero);
    return n;
}

// The left argument as a file name into namebuf: characters, at most a
// vector, under 260 characters, trailing blanks dropped.
void nfilename() {
    W* slot = &reg(REG_LEFT).pocket;
    if (!*slot) nfail(ERR_SYNTAX, NM_NOLEFT, __LINE__);
    W* p = P(*slot);
    if (!isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR))
        nfail(ERR_DOMAIN, NM_NOTCHARS, __LINE__);
    if (prank(p) > 1) nfail(ERR_RANK, NM_BADLEFT, __LINE__);
    UW n = pocketcount(p);
    if (n > UW(NAMEMAX)) nfail(ERR_LIMIT, NM_TOOLONG, __LINE__);
    arrtostr32(p, namebuf, n);
    while (n && namebuf[n - 1] == U' ') n--;
    namebuf[n] = 0;
    namelen = n;
}

// The tie that holds the name in namebuf, or null.
NativeTie* nfindname() {
    for (int i = 1; i <= NTIES; i++) {
        NativeTie* t = &ntietable[i];
        if (t->tie && UW(t->namelen) == namelen && std::memcmp(t->name, namebuf, namelen * sizeof(char32_t)) == 0)
            return t;
    }
    return nullptr;
}

NativeTie* freerecord() {
    for (int i = 1; i <= NTIES; i++)
        if (!ntietable[i].tie) return &ntietable[i];
    nfail(ERR_FILETIEQUOTA, NM_TOOMANY, __LINE__);
}

// The record holding a tie number, or null.
NativeTie* tierecord(int32_t tie) {
    for (int i = 1; i <= NTIES; i++)
        if (tie && ntietable[i].tie == tie) return &ntietable[i];
    return nullptr;
}

// ---- opening and closing ---------------------------------------------------------------------

// Open a name (0-ended) with the given pnfs flags; with the fall-back bit an
// access denial retries read-only.  Raised through the full mapping.
int nopen(const char32_t* name, int flags, int fallback, int share) {
    char u[NAMEUTF8];
    int fd = -1;
    if (nutf8(name, u)) {
        fd = pnfs_open(u, flags, share ? share : 16);
        if (fd < 0 && errno == EACCES && fallback) fd = pnfs_open(u, PNO_READ, share ? share : 16);
    }
    if (fd < 0) nerrno(true, flags & PNO_CREATE ? NM_NOCREATE : NM_NOOPEN, name, __LINE__);
    return fd;
}

void nsetname(NativeTie* t, const char32_t* name, UW n) {
    char32_t* s = static_cast<char32_t*>(std::malloc((n + 1) * sizeof(char32_t)));
    if (!s) nfail(ERR_LIMIT, MSG_NOMEMORY, __LINE__);
    std::memcpy(s, name, n * sizeof(char32_t));
    s[n] = 0;
    std::free(t->name);
    t->name = s;
    t->namelen = int32_t(n);
}

void nuntie(NativeTie* t) {
    if (t->fd >= 0) pnfs_close(t->fd);
    std::free(t->name);
    dropowned(t);
    *t = NativeTie{};
    t->fd = -1;
}

int64_t nfsize(NativeTie* t) {
    int64_t s = pnfs_size(t->fd);
    if (s < 0) nerrno(true, NM_NOSTATUS, t->name, __LINE__);
    return s;
}

// The size the file has now: cached while nobody else may write it.
int64_t cursize(NativeTie* t) { return t->share == 16 || t->share == 32 ? t->size : nfsize(t); }

// The unique-name alphabet.
constexpr char32_t ALPHABET[] = U"bcdfghjklmnpqrstvwxyzBCDFGHJKLMNPQRSTVWXYZ0123456789";

// Create a new file whose name is namebuf's with six characters of the
// alphabet before its extension; namebuf then holds the new name.  Only a
// name that exists already is retried: any other failure gives up at once.
int uniquename(int flags) {
    if (namelen > UW(NAMEMAX) - 6) return -1;
    UW comp, ext;
    nameparts(namebuf, namelen, &comp, &ext);
    char32_t tail[NAMEMAX + 1];
    UW tlen = namelen - ext;
    std::memcpy(tail, namebuf + ext, tlen * sizeof(char32_t));
    rand_setup();
    if (rand_limit() < 52) nfail(ERR_DOMAIN, MSG_RNGRANGE, __LINE__);
    int digit[6];
    for (int& d : digit) d = int(rand_draw(52));
    rand_storeback();
    int first[6];
    std::memcpy(first, digit, sizeof digit);
    for (;;) {
        for (int i = 0; i < 6; i++) namebuf[ext + UW(i)] = ALPHABET[digit[i]];
        std::memcpy(namebuf + ext + 6, tail, tlen * sizeof(char32_t));
        namelen += 6;
        namebuf[namelen] = 0;
        char u[NAMEUTF8];
        if (!nutf8(namebuf, u)) return -1;
        int fd = pnfs_open(u, flags | PNO_EXCL, 64);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
        namelen -= 6;
        int i = 5;
        while (i >= 0 && ++digit[i] == 52) digit[i--] = 0;
        if (std::memcmp(digit, first, sizeof digit) == 0) return -1;
    }
}

// The common body of ⎕NTIE and ⎕NCREATE.
void ntie_open(int32_t tie, int flags, int fallback, int share, bool unique) {
    bool want = resultwanted(), chosen = tie == 0;
    if (chosen) {
        want = true;
        for (int32_t n = 1;; n++)
            if (!tierecord(-n)) {
                tie = -n;
                break;
            }
    }
    NativeTie* held = tierecord(tie);
    NativeTie* t;
    int fd;
    if (unique) {
        if (held) nfail(ERR_FILE_TIE, NM_TIEINUSE, __LINE__);
        t = freerecord();
        W* p = P(reg(REG_LEFT).pocket);
        if (!reg(REG_LEFT).pocket || !isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR))
            nfail(ERR_DOMAIN, NM_BADNAME, __LINE__);
        if (prank(p) > 1) nfail(ERR_RANK, NM_BADNAME, __LINE__);
        namelen = pocketcount(p);
        if (namelen > UW(NAMEMAX)) nfail(ERR_LIMIT, NM_TOOLONG, __LINE__);
        arrtostr32(p, namebuf, namelen);
        for (UW i = 0; i < namelen; i++)
            if (namebuf[i] == U'\\') namebuf[i] = U'/';
        fd = uniquename(flags);
        if (fd < 0) nfail(ERR_FILENAME, NM_NOUNIQUE, __LINE__);
    } else {
        nfilename();
        NativeTie* same = nfindname();
        if (same) {
            if (flags & PNO_CREATE) nfail(ERR_FILENAME, NM_NOCREATE, __LINE__, argname16());
            if (held && held != same) nfail(ERR_FILE_TIE, NM_ALREADYTIED, __LINE__);
            if (chosen) tie = same->tie;
            nuntie(same);
            t = same;
        } else {
            if (held) nfail(ERR_FILE_TIE, NM_TIEINUSE, __LINE__);
            t = freerecord();
        }
        fd = nopen(namebuf, flags, fallback, share);
    }
    nxlate_init();
    t->fd = fd;
    t->mode = (flags & 3) | (fallback ? MODE_FALLBACK : 0);
    t->share = share;
    t->tie = tie;
    t->xlate = 1;
    t->wtab = defwrite;
    t->rtab = defread;
    t->name = nullptr;
    t->written = 0;
    t->pos = 0;
    t->seekable = pnfs_seek(fd, 0) == 0;
    t->size = 0;
    nsetname(t, namebuf, namelen);
    t->size = nfsize(t);
    if (want) reg(REG_RESULT).pocket = A(mkint(tie));
}

// The share code and access of ⎕NTIE's mode.
void quadntie() {
    UW n = ntiearg(1, 2, true);
    int flags = PNO_RDWR, fallback = 1, share = 64;
    if (n == 2) {
        int64_t m = targs[1];
        if (m < 0 || m > 255 || (m & 15) > 2 || (m >> 4) > 4) nfail(ERR_DOMAIN, NM_BADMODE, __LINE__);
        flags = int(m & 3);
        fallback = 0;
        share = int(m & 0xF0);
        if (share == 0) share = 16;
    }
    ntie_open(int32_t(targs[0]), flags, fallback, share, false);
}

// ⎕NCREATE's options.
struct CreateOpts {
    int unique;
    int replace;
};

[[noreturn]] void badoption(int line) { aplerror(ERR_DOMAIN, MSG_VARIANT, 0, "qnfiles", line, u": bad option value"); }

void createopt(int32_t id, W* value, void* data) {
    CreateOpts* o = static_cast<CreateOpts*>(data);
    if (id == 1) {
        int32_t v = pock_scalarint(P(*value), MSG_VARIANT);
        if (v != 0 && v != 1) badoption(__LINE__);
        o->unique = v;
        return;
    }
    W* p = P(*value);
    if (!isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR) || prank(p) > 1)
        badoption(__LINE__);
    o->replace = variantfind(optncreateifexists, value, 1);
}

void quadncreate() {
    CreateOpts o = {0, 0};
    variantopts(sitop(), optncreate, 0, createopt, &o);
    ntiearg(1, 1, true);
    int flags = PNO_RDWR | PNO_CREATE | PNO_TRUNC | (o.replace && !o.unique ? 0 : PNO_EXCL);
    ntie_open(int32_t(targs[0]), flags, 0, 64, o.unique);
}

// Every native file written since the last time and every component file
// tied for writing, to the device.
void flushall() {
    for (int i = 1; i <= NTIES; i++) {
        NativeTie* t = &ntietable[i];
        if (t->tie && t->written && t->fd >= 0) fdflushall(t->fd);
        t->written = 0;
    }
    for (const TieRecord& t : cftable)
        if (t.tie && t.fd >= 0 && !t.readonly) fdflushall(t.fd);
}

void quadnuntie() {
    W* p = P(reg(REG_RIGHT).pocket);
    if (!isarray(p)) nfail(ERR_DOMAIN, NM_BADRIGHT, __LINE__);
    if (prank(p) > 1) nfail(ERR_RANK, NM_BADRIGHT, __LINE__);
    UW n = pocketcount(p);
    bool want = resultwanted();
    if (n == 0) {
        flushall();
        mapflushall();
        if (want) reg(REG_RESULT).pocket = A(getarray(ET_INT32, 1, 0));
        return slotrelease(&reg(REG_RIGHT).pocket);
    }
    if (want) reg(REG_RESULT).pocket = A(getarray(ET_INT32, 1, n));
    UW k = 0;
    for (UW i = 0; i < n; i++) {
        int64_t v;
        if (!nintat(P(reg(REG_RIGHT).pocket), i, &v)) nfail(ERR_DOMAIN, NM_BADTIE, __LINE__);
        int32_t tie = ntienum(v, true);
        NativeTie* t = tierecord(tie);
        if (!t) continue;
        nuntie(t);
        if (want) static_cast<int32_t*>(pdata(P(reg(REG_RESULT).pocket)))[k] = tie;
        k++;
    }
    if (want) {
        truncarray(P(reg(REG_RESULT).pocket), k);
        squeeze_array(P(reg(REG_RESULT).pocket));
    }
    slotrelease(&reg(REG_RIGHT).pocket);
}

}  // namespace

W* quadnnums() {
    UW n = 0;
    for (int i = 1; i <= NTIES; i++) n += ntietable[i].tie != 0;
    W* r = getarray(ET_INT32, 1, n);
    int32_t* d = static_cast<int32_t*>(pdata(r));
    for (int i = 1; i <= NTIES; i++)
        if (ntietable[i].tie) *d++ = ntietable[i].tie;
    squeeze_array(r);
    return r;
}

W* quadnnames() {
    UW n = 0, w = 0;
    for (int i = 1; i <= NTIES; i++)
        if (ntietable[i].tie) {
            n++;
            if (UW(ntietable[i].namelen) > w) w = UW(ntietable[i].namelen);
        }
    W* r = getmatrix(ET_WCHAR32, n, w);
    char32_t* d = static_cast<char32_t*>(pdata(r));
    for (int i = 1; i <= NTIES; i++) {
        NativeTie* t = &ntietable[i];
        if (!t->tie) continue;
        for (UW j = 0; j < w; j++) *d++ = j < UW(t->namelen) ? t->name[j] : U' ';
    }
    squeeze_array(r);
    return r;
}

namespace {

// ---- reading and writing ---------------------------------------------------------------------

// A conversion code: a whole number from 0 to 4294967295 in the table.
uint32_t codetype(int64_t code) {
    if (code < 0 || code > 4294967295LL) nfail(ERR_DOMAIN, NM_BADCODE, __LINE__);
    return code == CODE_AV ? uint32_t(ET_CHAR8) : drtype(code);
}

// Bytes of n elements of type t; DOMAIN ERROR "Array too large" on overflow.
uint64_t nbytes(uint64_t n, uint32_t t) {
    if (t == ET_BOOL) return n / 8 + (n % 8 != 0);
    uint64_t b;
    if (__builtin_mul_overflow(n, uint64_t(typeinfo[t].bytes), &b)) nfail(ERR_DOMAIN, NM_TOOLARGE, __LINE__);
    return b;
}

void nseek(NativeTie* t, int64_t off) {
    if (off == t->pos) return;
    if (pnfs_seek(t->fd, off) < 0) nerrno(false, NM_NOSEEK, t->name, __LINE__);
    t->pos = off;
}

// Write n bytes at the descriptor's offset.
void nwrite(NativeTie* t, const void* data, uint64_t n) {
    t->written = 1;
    int64_t k = n ? pnfs_write(t->fd, data, n) : 0;
    if (k < 0) nerrno(false, NM_NOWRITE, t->name, __LINE__);
    if (uint64_t(k) < n) {
        int e = errno;
        int64_t s = pnfs_size(t->fd);
        if (s >= 0) t->pos = t->size = s;
        errno = e;
        aplerror(ERR_FILENOSPACE, NM_NOWRITE, oserrno(e), "qnfiles", __LINE__, nname16(t->name));
    }
    t->pos += k;
    if (t->pos > t->size) t->size = t->pos;
}

void quadnread() {
    UW n = ntiearg(3, 4, false);
    NativeTie* t = ntie_find(targs[0]);
    uint32_t type = codetype(targs[1]);
    int64_t count = targs[2];
    if (count < -1) nfail(ERR_DOMAIN, NM_BADCOUNT, __LINE__);
    int64_t start = n == 4 ? targs[3] : -1;
    if (start < -1) nfail(ERR_DOMAIN, NM_BADOFFSET, __LINE__);
    if (start == -1) start = t->pos;
    if (t->seekable || start != 0) nseek(t, start);
    uint32_t bits = type == ET_BOOL ? 8 : uint32_t(typeinfo[type].bytes) * 8;
    if (count == -1 || t->seekable) {
        // Never more than the file holds from start.
        int64_t size = cursize(t);
        int64_t avail = (size - (start < size ? start : size)) / (bits / 8);
        if (count == -1 || count > avail) count = avail;
    }
    uint64_t bytes = type == ET_BOOL ? uint64_t(count) : nbytes(uint64_t(count), type);
    UW elems = type == ET_BOOL ? mulchk(UW(count), 8) : UW(count);
    W* r = getarrayread(type, 1, elems, start);
    // The result is of the code's type: never scanned for a narrower one.
    r[2] |= KW_KEEPTYPE;
    reg(REG_RESULT).pocket = A(r);
    int64_t got = bytes ? pnfs_read(t->fd, pdata(r), bytes) : 0;
    if (got < 0) {
        slotrelease(&reg(REG_RESULT).pocket);
        nerrno(false, NM_READERR, t->name, __LINE__);
    }
    if (t->seekable) t->pos += got;
    if (uint64_t(got) < bytes) {
        truncarray(r, type == ET_BOOL ? UW(got) * 8 : UW(got) / typeinfo[type].bytes);
        trimarray(r);
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    if (type == ET_CHAR8) {
        uint8_t* d = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
        UW k = pocketcount(P(reg(REG_RESULT).pocket));
        if (t->xlate)
            for (UW i = 0; i < k; i++) d[i] = t->rtab[d[i]];
        avbytes_to_chars(&reg(REG_RESULT).pocket);
    } else if (type == ET_FLOAT) {
        nancheck(P(reg(REG_RESULT).pocket), pocketcount(P(reg(REG_RESULT).pocket)));
    }
}

// The left argument as the bytes to write: its type after conversion to the
// code's (given: hascode), its element count in *count.
uint32_t nwritedata(NativeTie* t, bool hascode, int64_t code, UW* count) {
    W* slot = &reg(REG_LEFT).pocket;
    if (!*slot || !isarray(P(*slot)) || pkind(P(*slot)) != PK_SIMPLE) nfail(ERR_DOMAIN, NM_BADLEFT, __LINE__);
    uint32_t want;
    if (!hascode) {
        squeeze_array(P(*slot));
        want = ptype(P(*slot));
        if (want == ET_WCHAR16 || want == ET_WCHAR32) nfail(ERR_DOMAIN, NM_NOCONVERT, __LINE__);
    } else {
        want = codetype(code);
    }
    uint32_t have = ptype(P(*slot));
    if (want == ET_CHAR8) {
        if (!(typeinfo[have].flags & TF_CHAR)) nfail(ERR_DOMAIN, NM_NOTCHARS, __LINE__);
        chars_to_avbytes(slot);
        uint8_t* d = static_cast<uint8_t*>(pdata(P(*slot)));
        UW k = pocketcount(P(*slot));
        if (t->xlate)
            for (UW i = 0; i < k; i++) d[i] = t->wtab[d[i]];
    } else if (want != have) {
        if ((typeinfo[want].flags & TF_CHAR) != (typeinfo[have].flags & TF_CHAR))
            nfail(ERR_DOMAIN, NM_NOCONVERT, __LINE__);
        if (!((losslesssources[want] >> have) & 1)) {
            squeeze_array(P(*slot));
            have = ptype(P(*slot));
            if (!((losslesssources[want] >> have) & 1) && !(want == ET_BOOL && pocketcount(P(*slot)) == 1))
                nfail(ERR_DOMAIN, NM_NOCONVERT, __LINE__);
        }
        if (have != want) retype(slot, want);
    }
    *count = pocketcount(P(*slot));
    return want == ET_CHAR8 ? uint32_t(ET_CHAR8) : ptype(P(*slot));
}

// Write the converted left argument and leave the position as the shy result.
void writeleft(NativeTie* t, uint32_t type, UW count) {
    nwrite(t, pdata(P(reg(REG_LEFT).pocket)), nbytes(count, type));
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    if (resultwanted()) reg(REG_RESULT).pocket = A(mkfloat(double(t->pos)));
}

void quadnappend() {
    W* p = P(reg(REG_RIGHT).pocket);
    if (!isarray(p) || pkind(p) != PK_SIMPLE) nfail(ERR_DOMAIN, NM_BADRIGHT, __LINE__);
    UW n = ntiearg(1, 2, false);
    NativeTie* t = ntie_find(targs[0]);
    UW count;
    uint32_t type = nwritedata(t, n == 2, targs[1], &count);
    if (t->seekable) {
        int64_t end = nfsize(t);
        if (end != t->pos) {
            if (pnfs_seek(t->fd, end) < 0) nerrno(false, NM_NOSEEK, t->name, __LINE__);
            t->pos = t->size = end;
        }
    }
    writeleft(t, type, count);
}

void quadnreplace() {
    UW n = ntiearg(2, 3, false);
    NativeTie* t = ntie_find(targs[0]);
    int64_t start = targs[1];
    if (start < -1) nfail(ERR_DOMAIN, NM_BADOFFSET, __LINE__);
    if (start == -1) start = t->pos;
    UW count;
    uint32_t type = nwritedata(t, n == 3, targs[2], &count);
    nseek(t, start);
    writeleft(t, type, count);
}

void quadnsize() {
    ntiearg(1, 1, false);
    NativeTie* t = ntie_find(targs[0]);
    int64_t s = cursize(t);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RESULT).pocket = A(mkfloat(double(s)));
}

void quadnresize() {
    W* l = P(reg(REG_LEFT).pocket);
    int64_t size = 0;
    if (!isarray(l) || pkind(l) != PK_SIMPLE) nfail(ERR_DOMAIN, NM_BADLEFT, __LINE__);
    if (pocketcount(l) && !nintat(l, 0, &size)) nfail(ERR_DOMAIN, NM_BADLEFT, __LINE__);
    if (size < 0) nfail(ERR_DOMAIN, NM_BADLENGTH, __LINE__);
    ntiearg(1, 1, false);
    NativeTie* t = ntie_find(targs[0]);
    if (pnfs_truncate(t->fd, size) != 0) nerrno(false, NM_NOTRUNC, t->name, __LINE__);
    t->size = size;
    t->written = 1;
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    if (resultwanted()) reg(REG_RESULT).pocket = A(mkint(t->tie));
}

// ---- translation -----------------------------------------------------------------------------

void quadnxlate() {
    int64_t tie;
    readints(&reg(REG_RIGHT).pocket, &tie, 1, 1, NM_BADRIGHT);
    nxlate_init();
    NativeTie* t = tie == 0 ? &ntietable[0] : ntie_find(tie);
    bool left = reg(REG_LEFT).pocket != 0;
    if (!left || resultwanted()) {
        W* r = getarray(ET_INT16, 1, 256);
        int16_t* d = static_cast<int16_t*>(pdata(r));
        for (int i = 0; i < 256; i++) d[i] = int16_t(t->xlate ? t->wtab[i] : i);
        r[2] |= KW_KEEPTYPE;
        reg(REG_RESULT).pocket = A(r);
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    if (!left) return;
    W* p = P(reg(REG_LEFT).pocket);
    if (!isarray(p) || pkind(p) != PK_SIMPLE) nfail(ERR_DOMAIN, NM_BADLEFT, __LINE__);
    if (prank(p) != 1) nfail(ERR_RANK, NM_BADLEFT, __LINE__);
    if (pocketcount(p) != 256) nfail(ERR_LENGTH, NM_XLATELEN, __LINE__);
    uint8_t table[256];
    bool identity = true;
    for (int i = 0; i < 256; i++) {
        int64_t v;
        if (!nintat(p, UW(i), &v) || v < 0 || v > 255) nfail(ERR_DOMAIN, NM_XLATEVAL, __LINE__);
        table[i] = uint8_t(v);
        identity &= v == i;
    }
    slotrelease(&reg(REG_LEFT).pocket);
    dropowned(t);
    if (identity) return;
    uint8_t* own = static_cast<uint8_t*>(std::malloc(512));
    if (!own) nfail(ERR_LIMIT, MSG_NOMEMORY, __LINE__);
    t->rtab = own;
    t->wtab = own + 256;
    std::memcpy(t->wtab, table, 256);
    invert(t->wtab, t->rtab);
    t->xlate = 2;
}

// ---- locks, renames, erasure -----------------------------------------------------------------

void quadnlock() {
    UW n = ntiearg(1, 3, false);
    NativeTie* t = ntie_find(targs[0]);
    int64_t off = n > 1 ? targs[1] : 0;
    if (off < 0) nfail(ERR_DOMAIN, NM_BADOFFSET, __LINE__);
    int64_t len = n > 2 ? targs[2] : NOLIMIT - off;
    if (len < 0) nfail(ERR_DOMAIN, NM_BADLENGTH, __LINE__);
    int64_t l[2];
    UW k = readints(&reg(REG_LEFT).pocket, l, 1, 2, NM_BADLEFT);
    if (l[0] < 0 || l[0] > 2) nfail(ERR_DOMAIN, NM_BADLOCK, __LINE__);
    int64_t waits = 2147483647;
    if (k == 2) {
        if (l[1] < -2147483648LL || l[1] > 2147483647) nfail(ERR_DOMAIN, NM_BADTIMEOUT, __LINE__);
        waits = l[1];
    }
    for (;;) {
        int r = fdlock(t->fd, uint64_t(off), uint64_t(len), int(l[0]));
        if (r == 0) break;
        if (r != 33) nfail(ERR_DOMAIN, NM_NOLOCK, __LINE__);
        if (waits == 0) nfail(ERR_TIMEOUT, NM_NOLOCK, __LINE__);
        waitms(1000);
        waits--;
    }
    slotrelease(&reg(REG_LEFT).pocket);
    if (resultwanted()) {
        reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT).pocket = 0;
    }
    slotrelease(&reg(REG_RIGHT).pocket);
}

void quadnrename() {
    nfilename();
    if (nfindname()) nfail(ERR_DOMAIN, NM_ALREADYTIED, __LINE__);
    ntiearg(1, 1, false);
    NativeTie* t = ntie_find(targs[0]);
    pnfs_close(t->fd);
    t->fd = -1;
    char from[NAMEUTF8], to[NAMEUTF8];
    bool ok = nutf8(t->name, from) && nutf8(namebuf, to) && pnfs_rename(from, to) == 0;
    int e = errno;
    int fallback = t->mode & MODE_FALLBACK, flags = t->mode & 3;
    if (ok) {
        t->fd = nopen(namebuf, flags, fallback, t->share);
        nsetname(t, namebuf, namelen);
    } else {
        t->fd = nopen(t->name, flags, fallback, t->share);
        errno = e;
        nerrno(true, NM_NOOPEN, t->name, __LINE__);
    }
    t->pos = 0;
    t->seekable = pnfs_seek(t->fd, 0) == 0;
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    if (resultwanted()) reg(REG_RESULT).pocket = A(mkint(t->tie));
}

void quadnerase() {
    nfilename();
    ntiearg(1, 1, false);
    NativeTie* t = ntie_find(targs[0]);
    if (UW(t->namelen) != namelen || std::memcmp(t->name, namebuf, namelen * sizeof(char32_t)) != 0)
        nfail(ERR_FILENAME, NM_MISMATCH, __LINE__, nname16(t->name));
    if (t->fd >= 0) pnfs_close(t->fd);
    t->fd = -1;
    char u[NAMEUTF8];
    if (!nutf8(t->name, u) || pnfs_remove(u) != 0) nerrno(true, NM_NODELETE, t->name, __LINE__);
    int32_t tie = t->tie;
    nuntie(t);
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    if (resultwanted()) reg(REG_RESULT).pocket = A(mkint(tie));
}

}  // namespace

// ---- shared services ---------------------------------------------------------------------------

void nameparts(const char32_t* s, UW n, UW* comp, UW* ext) {
    UW start = n >= 2 && s[1] == U':' ? 2 : 0;
    *comp = start;
    for (UW i = start; i < n; i++)
        if (s[i] == U'/' || s[i] == U'\\') *comp = i + 1;
    *ext = n;
    for (UW i = n; i > *comp; i--)
        if (s[i - 1] == U'.') {
            *ext = i - 1;
            break;
        }
    if (*ext == *comp || (n - *comp == 2 && s[*comp] == U'.' && s[*comp + 1] == U'.')) *ext = n;
}

NativeTie* ntie_lookup(int64_t tie) {
    return tie < 0 && tie >= -2147483648LL ? tierecord(int32_t(tie)) : nullptr;
}

NativeTie* ntie_find(int64_t tie) {
    NativeTie* t = ntie_lookup(tie);
    if (!t) nfail(ERR_FILE_TIE, NM_NOTIE, __LINE__);
    return t;
}

// The descriptor's offset is kept at the tie's position (nseek, nwrite).
int64_t ntieread(NativeTie* t, void* buf, uint64_t n) {
    int64_t k = n ? pnfs_read(t->fd, buf, n) : 0;
    if (k > 0 && t->seekable) t->pos += k;
    return k;
}

void ntiewrite(NativeTie* t, const void* data, uint64_t n) { nwrite(t, data, n); }

int64_t ntie_size(NativeTie* t) { return t->size = nfsize(t); }

void ntie_seek(NativeTie* t, int64_t off) {
    if (t->seekable) nseek(t, off);
}

void nfail(uint32_t en, int32_t msg, int line, const char16_t* insert) {
    aplerror(en, msg, 0, "qnfiles", line, insert ? insert : u"");
}

void nerrno(bool full, int32_t msg, const char32_t* name, int line) {
    int e = errno;
    uint32_t en;
    switch (e) {
    case ENOENT: case ENXIO: case EEXIST: case EXDEV: case ENODEV: case ENOTDIR: case EISDIR: case EINVAL:
    case ENOTTY: case ENAMETOOLONG: case ELOOP: en = full ? ERR_FILENAME : ERR_FILEACCESS; break;
    case EIO: case EDEADLK: en = ERR_FILESYSTEM; break;
    case ENOMEM: case ENFILE: case EMFILE: case EMLINK: case ENOLCK: en = ERR_FILETIESUSED; break;
    case EFBIG: case ENOSPC: en = ERR_FILEFULL; break;
    default: en = ERR_FILEACCESS; break;
    }
    aplerror(en, msg, oserrno(e), "qnfiles", line, nname16(name));
}

const char16_t* nname16(const char32_t* name) {
    if (!name) return u"<undef>";
    UW k = 0;
    for (UW i = 0; name[i] && k < 517; i++) k += UW(utf16_show(name[i], name16 + k));
    name16[k] = 0;
    return name16;
}

bool nutf8(const char32_t* name, char* out) {
    UW n = 0;
    while (name[n]) n++;
    W k = toutf8(name, 4, n, reinterpret_cast<uint8_t*>(out), NAMEUTF8 - 1, UTF8_RAW);
    if (k < 0) {
        errno = EILSEQ;
        return false;
    }
    out[k] = 0;
    return true;
}

bool nintat(W* p, UW i, int64_t* out) {
    if (!isarray(p) || pkind(p) != PK_SIMPLE) return false;
    const void* d = pdata(p);
    if (pocketcount(p) == 1) i = 0;
    switch (ptype(p)) {
    case ET_BOOL: *out = (static_cast<const uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1; return true;
    case ET_INT8: *out = static_cast<const int8_t*>(d)[i]; return true;
    case ET_INT16: *out = static_cast<const int16_t*>(d)[i]; return true;
    case ET_INT32: *out = static_cast<const int32_t*>(d)[i]; return true;
    case ET_INT64: *out = static_cast<const int64_t*>(d)[i]; return true;
    default: break;
    }
    if (!(typeinfo[ptype(p)].flags & TF_NUMERIC)) return false;
    double x = pock_realat(p, i, 0.5);
    if (ptype(p) == ET_CMPX && static_cast<const double*>(d)[2 * i + 1] != 0) return false;
    if (!(std::fabs(x) < 9.2233720368547e18) || std::nearbyint(x) != x) return false;
    *out = int64_t(x);
    return true;
}

void avbytes_to_chars(W* slot) {
    W* p = P(*slot);
    uint32_t r = prank(p);
    UW n = pocketcount(p);
    W* q = getarray(ET_WCHAR32, r, n);
    p = P(*slot);
    std::memcpy(pshape(q), pshape(p), r * sizeof(UW));
    const AvuSnapshot* s = avustack(AVU_PUSH);
    const uint8_t* src = static_cast<const uint8_t*>(pdata(p));
    char32_t* dst = static_cast<char32_t*>(pdata(q));
    for (UW i = 0; i < n; i++) dst[i] = char32_t(s->codes[src[i]]);
    avustack(AVU_POP);
    slotrelease(slot);
    *slot = A(q);
    squeeze_array(q);
}

void chars_to_avbytes(W* slot) {
    W* p = P(*slot);
    if (!isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_CHAR))
        nfail(ERR_DOMAIN, NM_NOTCHARS, __LINE__);
    uint32_t r = prank(p);
    UW n = pocketcount(p);
    W* q = getarray(ET_CHAR8, r, n);
    ProtectedLocal held;
    protpush(&held, A(q));
    p = P(*slot);
    std::memcpy(pshape(q), pshape(p), r * sizeof(UW));
    const AvuSnapshot* s = avustack(AVU_PUSH);
    uint8_t* dst = static_cast<uint8_t*>(pdata(q));
    for (UW i = 0; i < n; i++) dst[i] = uint8_t(avu_translate(s, charat(p, i)));
    avustack(AVU_POP);
    slotrelease(slot);
    *slot = held.pocket;
    held.pocket = 0;
    protdrop(&held);
}

uint32_t drtype(int64_t code) {
    switch (code) {
    case 11: return ET_BOOL;
    case 80: return ET_WCHAR8;
    case 83: return ET_INT8;
    case 160: return ET_WCHAR16;
    case 163: return ET_INT16;
    case 320: return ET_WCHAR32;
    case 323: return ET_INT32;
    case 645: return ET_FLOAT;
    case 1287: return ET_DECF_BID;
    case 1289: return ET_CMPX;
    default: nfail(ERR_DOMAIN, NM_BADCODE, __LINE__);
    }
}

void qnfiles_init() {
    for (NativeTie& t : ntietable) t.fd = -1;
    sethandler(CODE_NTIE, nullptr, quadntie);
    sethandler(CODE_NCREATE, nullptr, quadncreate);
    sethandler(CODE_NUNTIE, quadnuntie, nullptr);
    sethandler(CODE_NREAD, quadnread, nullptr);
    sethandler(CODE_NAPPEND, nullptr, quadnappend);
    sethandler(CODE_NREPLACE, nullptr, quadnreplace);
    sethandler(CODE_NSIZE, quadnsize, nullptr);
    sethandler(CODE_NRESIZE, nullptr, quadnresize);
    sethandler(CODE_NXLATE, quadnxlate, quadnxlate);
    sethandler(CODE_NLOCK, nullptr, quadnlock);
    sethandler(CODE_NRENAME, nullptr, quadnrename);
    sethandler(CODE_NERASE, nullptr, quadnerase);
}
