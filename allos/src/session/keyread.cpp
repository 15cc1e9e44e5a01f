// Key codes and their names, reading keys from a descriptor, and the
// keystroke log.
#include "platform/pposix.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "appshell/stdstream.h"
#include "exec/options.h"
#include "format/fdbuf.h"
#include "format/utf.h"
#include "platform/pfile.h"
#include "platform/pnfs.h"
#include "session/console.h"
#include "session/rawio.h"
#include "session/screen.h"

namespace {

struct KeyName {
    char name[4];
    int32_t code;
};

KeyName keynames[] = {
    {"", 32767}, {"WI", -1}, {"SI", -2}, {"QT", -3}, {"ER", -4}, {"TB", -5}, {"BT", -6}, {"EP", -7},
    {"UC", -8}, {"DC", -9}, {"RC", -10}, {"LC", -11}, {"US", -12}, {"DS", -13}, {"RS", -14},
    {"LS", -15}, {"UL", -16}, {"DL", -17}, {"RL", -18}, {"LL", -19}, {"HO", -20}, {"CT", -21},
    {"CP", -32}, {"PT", -22}, {"IN", -23}, {"II", -24}, {"DI", -25}, {"DP", -26}, {"DB", -27},
    {"RD", -28}, {"TG", -29}, {"DK", -30}, {"OP", -31}, {"MV", -33}, {"FD", -34}, {"BK", -35},
    {"ZM", -36}, {"SC", -37}, {"RP", -38}, {"NX", -39}, {"PV", -40}, {"RT", -41}, {"RA", -42},
    {"ED", -43}, {"TC", -44}, {"NB", -45}, {"NS", -46}, {"ST", -47}, {"EN", -48}, {"IF", -49},
    {"HK", -50}, {"FX", -51}, {"LN", -52}, {"MC", -53}, {"MR", -54}, {"JP", -55}, {"D1", -56},
    {"D2", -57}, {"D3", -58}, {"D4", -59}, {"D5", -60}, {"U1", -61}, {"U2", -62}, {"U3", -63},
    {"U4", -64}, {"U5", -65}, {"Lc", -66}, {"Rc", -67}, {"LW", -68}, {"RW", -69}, {"Lw", -70},
    {"Rw", -71}, {"Uc", -72}, {"Dc", -73}, {"Ll", -74}, {"Rl", -75}, {"Ul", -76}, {"Dl", -77},
    {"Us", -78}, {"Ds", -79}, {"DD", -80}, {"DH", -81}, {"BH", -82}, {"BP", -83}, {"AB", -84},
    {"HT", -85}, {"TH", -86}, {"RM", -87}, {"CB", -88}, {"PR", -89}, {"", -90}, {"", -91},
    {"TL", -92}, {"UA", -93}, {"AO", -94}, {"DO", -95}, {"GL", -96}, {"CH", -97}, {"PU", -99},
    {"PA", -100}, {"SA", -112}, {"RZ", -110}, {"AC", -111}, {"MA", -109}, {"OF", -113},
    {"FS", -114}, {"FA", -115}, {"TT", -116}, {"FT", -117}, {"PL", -118}, {"TO", -101},
    {"MO", -102}, {"S1", -103}, {"S2", -104}, {"OS", -105}, {"IG", -106}, {"SR", -107}, {"IS", -108},
};
constexpr int NKEYNAMES = sizeof keynames / sizeof keynames[0];
static_assert(NKEYNAMES == 118);

// Keys for the control characters of a file or pipe.
int32_t ctlkey(int b) {
    switch (b) {
    case 0: return 0;
    case 3: return KEY_CP;
    case 8: return KEY_DB;
    case 9: return KEY_TB;
    case 10:
    case 13: return KEY_ER;
    case 22: return KEY_PT;
    case 24: return KEY_CT;
    case 27: return KEY_EP;
    case 32: return KEY_DP;
    default: return KEY_ILLEGAL;
    }
}

// The keys' own read: a Windows console gives UTF-16 and standard input and
// pipes CR LF, which the caller sees as UTF-8 and LF.
long long keyinread(int fd, void* dest, size_t n) { return pposix_read(fd, dest, n); }
// Bytes of the descriptor being read (keyin.fd); keyeof once a file or pipe ended.
FdBuf keyin{.readfn = keyinread};
bool keyeof;

// Whether bytes of fd are buffered, reading what is there when none are.
bool fillbuf(int fd) {
    if (keyin.fd != fd) keyeof = false;
    else if (keyin.rd < keyin.wr) return true;
    else if (keyeof) return false;
    // Typed before it was asked for: the terminal showed it among the output.
    bool ahead = smtrack.on && fd == termfd && pposix_pending(fd) > 0;
    size_t k = fdbuf_fill(&keyin, fd);
    if (!k) {
        // A terminal may give more input after an end of file; a pipe not.
        if (!isinteractive(fd)) keyeof = true;
        return false;
    }
    // The terminal has shown what was typed: the screen manager follows it.
    if (smtrack.on && fd == termfd && termechoes(fd)) {
        if (ahead) termtrack_lost();
        else termtrack_feed(&smtrack, keyin.data + keyin.rd, k);
    }
    return true;
}

// The next byte, or -1 at the end of input.
int nextbyte(int fd) { return fillbuf(fd) ? keyin.data[keyin.rd++] : -1; }

// What a terminal sends after ESC for a key (the ECMA-48 forms and those of
// the usual VT100 and xterm emulations).
struct KeySeq {
    char seq[4];
    int32_t code;
};
const KeySeq keyseqs[] = {
    {"[A", -8}, {"[B", -9}, {"[C", -10}, {"[D", -11}, {"OA", -8}, {"OB", -9}, {"OC", -10}, {"OD", -11},
    {"[H", -20}, {"OH", -20}, {"[1~", -20}, {"[F", -48}, {"OF", -48}, {"[4~", -48}, {"[2~", -23},
    {"[3~", -25}, {"[5~", -12}, {"[6~", -13}, {"[Z", -6},
};
// How long the rest of a sequence may take to follow its ESC.
constexpr int ESCWAITMS = 30;

// A mouse button's key: D1 to D5 going down, U1 to U5 going up, for the
// button a terminal report numbers b (0 left, 1 middle, 2 right, 64 and 65
// the wheel); KEY_NONE for a motion or another button.
int32_t mousekey(unsigned b, bool down) {
    if (b & 32) return KEY_NONE;
    unsigned n = b & 67;
    int32_t k = n < 3 ? int32_t(n) : n == 64 ? 3 : n == 65 ? 4 : -1;
    if (k < 0) return KEY_NONE;
    return (down ? KEY_D1 : KEY_U1) - k;
}

// A mouse report after "ESC [": "<b;x;yM" (down) or "...m" (up), or "M"
// and three bytes of 32 + b, x, y; the cell goes in keymouse.  False, with
// nothing taken, when what follows is no complete report.
bool mousereport(const uint8_t* p, size_t n, int32_t* key) {
    if (n >= 5 && p[1] == 'M') {
        unsigned b = p[2] - 32u;
        keymouse = {int32_t(p[4]) - 33, int32_t(p[3]) - 33};
        *key = (b & 3) == 3 ? KEY_U1 : mousekey(b, true);
        keyin.rd += 5;
        return true;
    }
    if (n < 2 || p[1] != '<') return false;
    unsigned v[3] = {0, 0, 0};
    size_t i = 2;
    for (int k = 0; k < 3; k++) {
        size_t from = i;
        while (i < n && p[i] >= '0' && p[i] <= '9' && i - from < 6) v[k] = v[k] * 10 + unsigned(p[i++] - '0');
        if (i == from || i >= n || p[i] != (k < 2 ? ';' : p[i] == 'm' ? 'm' : 'M')) return false;
        i++;
    }
    keymouse = {int32_t(v[2]) - 1, int32_t(v[1]) - 1};
    *key = mousekey(v[0], p[i - 1] == 'M');
    keyin.rd += i;
    return true;
}

// After ESC from a terminal: the key of the sequence that follows at once;
// ESC alone is EP.
int32_t escapekey(int fd) {
    if (keyin.rd == keyin.wr && (pnfs_waitread(fd, ESCWAITMS) <= 0 || !fillbuf(fd))) return KEY_EP;
    const uint8_t* p = keyin.data + keyin.rd;
    size_t n = keyin.wr - keyin.rd;
    if (int32_t key; p[0] == '[' && mousereport(p, n, &key)) return key;
    for (const KeySeq& k : keyseqs) {
        size_t m = std::strlen(k.seq);
        if (m <= n && std::memcmp(p, k.seq, m) == 0) {
            keyin.rd += m;
            return k.code;
        }
    }
    return KEY_EP;
}

int32_t readone(int fd) {
    if (!isinteractive(fd) && fd >= 0 && fd < NSTDSTREAMS) {
        // A file or pipe: its stream record decodes it and makes its newlines one.
        int32_t c = streamgetchar(fd);
        return c < 0 ? KEY_EOF : c <= 32 ? ctlkey(c) : c;
    }
    int b = nextbyte(fd);
    if (b < 0) return KEY_EOF;
    if (b == 27 && isinteractive(fd)) return escapekey(fd);
    if (b <= 32) return ctlkey(b);
    if (b < 0x80) return b;
    keyin.rd--;
    return utf8char(fd);
}

void putbe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// One record for a key, on disk before the next key is read.  A failed write
// is ignored.
int32_t keylog(int32_t code) {
    if (!(DFLAGS & DF_KEYLOG) || keylogfd < 0) return code;
    constexpr uint64_t E7 = 10000000ull, E16 = E7 * 1000000000ull;
    uint64_t t = systemfiletime();
    uint8_t rec[16];
    putbe32(rec, uint32_t(t / E16));
    putbe32(rec + 4, uint32_t(t % E16 / E7));
    putbe32(rec + 8, uint32_t(t % E7 * 100));
    putbe32(rec + 12, uint32_t(code));
    if (write(keylogfd, rec, sizeof rec) == ssize_t(sizeof rec)) fsync(keylogfd);
    return code;
}

}  // namespace

int keylogfd = -1;
MouseCell keymouse{-1, -1};

void keylogopen() {
    if (!(DFLAGS & DF_KEYLOG) || keylogfd >= 0) return;
    keylogfd = open("apllog", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (keylogfd < 0) DFLAGS &= ~DF_KEYLOG;
}

void keysort() {
    static bool sorted;
    if (sorted) return;
    sorted = true;
    std::stable_sort(keynames, keynames + NKEYNAMES,
                     [](const KeyName& a, const KeyName& b) { return std::strcmp(a.name, b.name) < 0; });
}

const char32_t* keynamevalue(const char32_t*) { return U""; }

int keybyte(int fd) { return nextbyte(fd); }

void keyunread(int fd) {
    if (keyin.fd == fd && keyin.rd) keyin.rd--;
}

size_t keypeek(int fd, uint8_t* out, size_t n) {
    if (!fillbuf(fd)) return 0;
    size_t k = keyin.wr - keyin.rd < n ? keyin.wr - keyin.rd : n;
    std::memcpy(out, keyin.data + keyin.rd, k);
    return k;
}

void keyskip(int fd, size_t n) {
    while (n-- && nextbyte(fd) >= 0) {}
}

void keyreadreset() {
    fdbuf_reset(&keyin);
    streamforget();
    keyeof = false;
}

bool keysheld(int fd) { return keyin.fd == fd && keyin.rd < keyin.wr; }

bool keywait(int fd, uint64_t deadline) {
    if (keysheld(fd) || (keyin.fd == fd && keyeof)) return true;
    return waitinput(fd, deadline);
}

int32_t keyread(int fd) {
    int32_t k;
    do k = readone(fd);
    while (k == KEY_ILLEGAL);
    return keylog(k);
}

int32_t keyread0() {
    int32_t k = readone(0);
    return keylog(k == KEY_ILLEGAL ? 0 : k);
}

const char32_t* keytext(int32_t code) {
    static char32_t buf[16];
    int n = 0;
    auto number = [&](char32_t lead, int32_t v) {
        buf[n++] = lead;
        char digits[12];
        int k = 0;
        do digits[k++] = char('0' + v % 10), v /= 10;
        while (v);
        while (k) buf[n++] = char32_t(digits[--k]);
    };
    if (code < -511) {
        number(U'M', -code - 512);
    } else if (code <= -256) {
        number(U'F', -code - 256);
    } else if (code < 0) {
        for (const KeyName& r : keynames)
            if (r.code == code) {
                for (const char* s = r.name; *s; s++) buf[n++] = char32_t(*s);
                break;
            }
    } else {
        buf[n++] = char32_t(code);
    }
    buf[n] = 0;
    return buf;
}

int32_t keyparse(const char* text, const char** rest, int* msg) {
    keysort();
    *msg = 0;
    const char* p = text;
    auto digits = [&](int base) {
        int64_t v = 0;
        for (;; p++) {
            int d = *p >= '0' && *p <= '9' ? *p - '0'
                    : base == 16 && *p >= 'a' && *p <= 'f' ? *p - 'a' + 10
                    : base == 16 && *p >= 'A' && *p <= 'F' ? *p - 'A' + 10
                    : -1;
            if (d < 0) break;
            if (v < 0x10000000) v = v * base + d;
        }
        return v;
    };
    auto numbered = [&](int32_t base) {
        int64_t v = digits(10);
        if (v > 255) *msg = 2;
        return int32_t(-(base + (v > 255 ? 255 : v)));
    };
    int32_t code;
    if (*p == '-') {
        p++;
        while (*p == ' ') p++;
        if (*p == 'M') {
            p++;
            code = numbered(512);
        } else {
            *msg = 3;
            code = KEY_ILLEGAL;
        }
    } else if ((*p == 'M' || *p == 'F') && p[1] >= '0' && p[1] <= '9') {
        int32_t base = *p == 'M' ? 512 : 256;
        p++;
        code = numbered(base);
    } else if (*p >= '0' && *p <= '9') {
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            p += 2;
            code = int32_t(digits(16));
        } else {
            code = int32_t(digits(10));
        }
    } else {
        char name[3] = {p[0], p[0] ? p[1] : '\0', 0};
        int lo = 0, hi = NKEYNAMES - 1, mid = 0;
        code = keynames[0].code;
        bool found = false;
        while (lo <= hi) {
            mid = (lo + hi) / 2;
            int c = std::strcmp(keynames[mid].name, name);
            code = keynames[mid].code;
            if (c == 0) {
                found = true;
                break;
            }
            if (c < 0) lo = mid + 1;
            else hi = mid - 1;
        }
        if (!found || !name[0]) *msg = 4;
        p += name[0] ? (name[1] ? 2 : 1) : 0;
    }
    *rest = p;
    return code;
}
