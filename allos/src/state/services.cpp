// Small interpreter services.
#include "state/services.h"

#include "platform/pposix.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <immintrin.h>

#include "appshell/w3task.h"
#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "platform/pcpu.h"
#include "platform/penv.h"
#include "session/console.h"
#include "state/event.h"

// ---- booleans to bytes ------------------------------------------------------------

namespace {

constexpr uint64_t LOWBITS = 0x0101010101010101ULL;

// Bit 7 - j of b into the low bit of byte j.
__attribute__((target("bmi2"))) void spread_bmi2(uint8_t* out, const uint8_t* bits, UW nbytes) {
    for (UW i = 0; i < nbytes; ++i) {
        uint64_t w = __builtin_bswap64(_pdep_u64(bits[i], LOWBITS));
        std::memcpy(out + 8 * i, &w, 8);
    }
}

// The same by one multiplication: the product holds each bit shifted into its
// byte, seven places too high.
void spread_plain(uint8_t* out, const uint8_t* bits, UW nbytes) {
    for (UW i = 0; i < nbytes; ++i) {
        uint64_t w = (bits[i] * 0x8040201008040201ULL) >> 7 & LOWBITS;
        std::memcpy(out + 8 * i, &w, 8);
    }
}

}  // namespace

int bytesfrombits(uint8_t* out, const uint8_t* bits, UW n) {
    static void (*const spread)(uint8_t*, const uint8_t*, UW) =
        cpu_has_bmi2() ? spread_bmi2 : spread_plain;
    spread(out, bits, n / 8);
    return static_cast<int>(n % 8);
}

int bytesfrombits_plain(uint8_t* out, const uint8_t* bits, UW n) {
    spread_plain(out, bits, n / 8);
    return static_cast<int>(n % 8);
}

// ---- build identifier ---------------------------------------------------------------

// The XOR of the file's little-endian 32-bit words, the last one padded with
// zero bytes.  Every process start sums its own program (a sanitized one is
// over 100 MB): the file goes through in large blocks, eight bytes a step,
// and the two halves of the 64-bit sum are folded at the end.
uint32_t filechecksum8(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    uint64_t sum = 0;
    alignas(8) uint8_t buf[1 << 16];
    size_t have = 0;
    bool end = false, failed = false;
    while (!end) {
        ssize_t c = read(fd, buf + have, sizeof buf - have);
        if (c < 0 && errno == EINTR) continue;
        if (c < 0) failed = end = true;
        else if (c == 0) end = true;
        else have += size_t(c);
        if (have < sizeof buf && !end) continue;   // a block is summed whole
        std::memset(buf + have, 0, (8 - have % 8) % 8);
        for (size_t i = 0; i < have; i += 8) {
            uint64_t w;
            std::memcpy(&w, buf + i, 8);
            sum ^= w;
        }
        have = 0;
    }
    close(fd);
    return failed ? 0 : uint32_t(sum) ^ uint32_t(sum >> 32);
}

uint32_t exechecksum() {
    static const uint32_t sum = [] {
        char path[4096];
        return penv_exepath(path, sizeof path) ? filechecksum8(path) : 0u;
    }();
    return sum;
}

void buildid_set() {
    W& slot = stateentry(SE_BUILDID);
    if (isref(slot)) _relpref(&slot);
    slot = 0;
    W* a = getarray(ET_INT8, 1, 24);
    std::memset(pdata(a), 0, 24);
    char text[32];
    std::snprintf(text, sizeof text, "BuildID=%08x", exechecksum());
    std::memcpy(pdata(a), text, 16);
    stateentry(SE_BUILDID) = A(a);
}

int buildid_hook(int code) {
    if (code == EV_FRESHWS) buildid_set();
    return 0;
}

// ---- saved-workspace signature --------------------------------------------------------

int wsfile_hassignature(const char32_t* name, int, int) {
    // The name as native text, through 16-bit text.
    char16_t wide[4096];
    size_t n = utf16_text(wide, sizeof wide / sizeof wide[0], name, std::char_traits<char32_t>::length(name));
    char path[4096 * 3];
    if (n == SIZE_MAX || native_from16(wide, n, path, sizeof path) == SIZE_MAX) return 0;

    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st;
    uint8_t head[40];
    size_t got = 0;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (got < sizeof head) {
            ssize_t c = read(fd, head + got, sizeof head - got);
            if (c < 0 && errno == EINTR) continue;
            if (c <= 0) break;
            got += static_cast<size_t>(c);
        }
    }
    close(fd);
    return got == sizeof head && head[0] == 0xAA && head[1] == 3;
}

// ---- TCPSocket lookups -------------------------------------------------------------------

bool (*tcp_objfields)(int obj, TcpObjFields* out);
int tcp_foundobj;

namespace {

int tcpfind(int obj, intptr_t sock, bool listener) {
    TcpObjFields f;
    if (!tcp_objfields || !tcp_objfields(obj, &f) || f.classcode != GC_TCPSOCKET) return 1;
    if ((listener ? f.listener : f.socket) != sock) return 1;
    tcp_foundobj = obj;
    return 0;
}

}  // namespace

int tcp_findbysocket(int obj, intptr_t sock) { return tcpfind(obj, sock, false); }
int tcp_findbylistener(int obj, intptr_t sock) { return tcpfind(obj, sock, true); }

// ---- ⎕ARBIN input ----------------------------------------------------------------------

int (*arbin_keyq)(int wait);

int arbin_readchar(int fd, int wait) {
    if (arbin_keyq && !(optionword & OW_CONSOLE) && penv_isatty(fd < 0 ? 0 : fd))
        return arbin_keyq(wait);
    int c;
    if (fd <= 0) {
        // the session's input: what the key reader has read ahead comes first
        c = keybyte(0);
    } else {
        unsigned char b;
        ssize_t r;
        do r = pposix_read(fd, &b, 1);
        while (r < 0 && errno == EINTR);
        c = r == 1 ? b : -1;
    }
    if (c < 0) return 0;
    return c == '\n' ? 13 : c;
}
