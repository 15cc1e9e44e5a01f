// Image headers and segment records, and the crash file of the workspace: an
// image of kind 0 of every memory space, followed by records of the failing
// thread's stack and the mapped files, and two text blocks about the crash.
#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "appshell/crashtext.h"
#include "exec/options.h"
#include "format/utf.h"
#include "memory/fatal.h"
#include "platform/psignal.h"
#include "session/stacktext.h"
#include "state/aplerror.h"
#include "state/services.h"
#include "wsimage/wsfile.h"

// ---- little-endian fields -----------------------------------------------------------
static void putle(uint8_t* p, uint64_t v, int n) {
    for (int i = 0; i < n; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
static uint64_t getle(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

void make_image_header(uint8_t out[WSHEADERBYTES], uint8_t kind, uint64_t base, int64_t heapbytes,
                       uint64_t count1, uint64_t count2) {
    if (heapbytes < 0 || count1 > UINT32_MAX || count2 > UINT32_MAX) APLERR(ERR_LIMIT);
    static const uint8_t templ[8] = {WSMARK, IK_WS, WSREVISION >> 8, WSREVISION & 0xFF, 0x11, 0x01, 0x00, ARCHBYTE};
    std::memcpy(out, templ, sizeof templ);
    out[1] = kind;
    out[6] = 0xE9;
    putle(out + 8, base, 8);
    putle(out + 16, static_cast<uint64_t>(heapbytes), 8);
    putle(out + 24, SIDEBLOCKBYTES, 8);
    putle(out + 32, count1, 4);
    putle(out + 36, count2, 4);
}

bool read_image_header(const uint8_t in[WSHEADERBYTES], WsImageHeader* h) {
    h->mark = in[0];
    h->kind = in[1];
    h->revision = static_cast<uint16_t>(in[2] << 8 | in[3]);
    h->b4 = in[4];
    h->b5 = in[5];
    h->b6 = in[6];
    h->arch = in[7];
    h->base = getle(in + 8, 8);
    h->heapbytes = static_cast<int64_t>(getle(in + 16, 8));
    h->sidebytes = getle(in + 24, 8);
    h->count1 = static_cast<uint32_t>(getle(in + 32, 4));
    h->count2 = static_cast<uint32_t>(getle(in + 36, 4));
    return h->mark == WSMARK;
}

void make_segment_header(uint8_t out[SEGHEADERBYTES], uint64_t kind, uint64_t storage, bool side,
                         uint64_t bytes, uint64_t addr) {
    if (kind > 0xFFFF || storage > 0xFF) APLERR(ERR_LIMIT);
    out[0] = 2;   // widths of kind, storage type, size and address, reserved
    out[1] = 1;
    out[2] = 8;
    out[3] = 1;
    putle(out + 4, kind, 2);
    out[6] = static_cast<uint8_t>(storage);
    out[7] = 0;
    putle(out + 8, side ? SIDEBLOCKBYTES : 0, 8);
    putle(out + 16, bytes & ~uint64_t{7}, 8);
    putle(out + 24, addr, 8);
}

int read_segment_header(const uint8_t* in, size_t avail, SegmentRecord* r) {
    if (avail < 4) return 0;
    int wk = in[0], ws = in[1], wz = in[2], wr = in[3];
    for (int w : {wk, ws, wz, wr})
        if (w < 1 || w > 8) return 0;
    size_t len = 4 + wk + ws + wr + 3 * static_cast<size_t>(wz);
    if (avail < len) return 0;
    const uint8_t* p = in + 4;
    uint64_t kind = getle(p, wk);
    p += wk;
    r->storage = static_cast<uint8_t>(getle(p, ws));
    p += ws;
    uint64_t reserved = getle(p, wr);
    p += wr;
    r->sidebytes = getle(p, wz);
    r->databytes = getle(p + wz, wz);
    r->addr = getle(p + 2 * wz, wz);
    if (reserved != 0 || kind > INT32_MAX || r->sidebytes > SIDEBLOCKMAX) return 0;
    r->kind = static_cast<uint32_t>(kind);
    return static_cast<int>(len);
}

int write_image_header(int fd, const MemorySpace* seg, uint64_t count1, uint64_t count2, uint8_t kind) {
    uint8_t h[WSHEADERBYTES];
    make_image_header(h, kind, reinterpret_cast<uintptr_t>(segstart(seg)), static_cast<int64_t>(segbytes(seg)),
                      count1, count2);
    return crash_writeall(fd, h, sizeof h) ? 0 : 1;
}

int write_segment_header(int fd, uint64_t kind, const MemorySpace* seg, bool side) {
    uint8_t h[SEGHEADERBYTES];
    make_segment_header(h, kind, static_cast<uint64_t>(seg->segkind), side, segbytes(seg),
                        reinterpret_cast<uintptr_t>(segstart(seg)));
    return crash_writeall(fd, h, sizeof h) ? 0 : 1;
}

// ---- the crash file -------------------------------------------------------------------
namespace {
constexpr int MAXAREAS = 256;    // pocket areas listed, at most
constexpr W CSTACKMAXWORDS = 65541;
constexpr int MAXMAPPED = 1024;

// The side block of space i: its root save area (brought up to date by
// savespace), or the loaded root area when it has none.
const W* sideblock(int i) { return memspace[i].rootsave ? memspace[i].rootsave : rootarea; }

bool hasmemory(const MemorySpace& s) { return s.segkind != SEG_NONE && segbytes(&s) != 0; }

void writeseg(int fd, const MemorySpace& s) { crash_writeall(fd, segstart(&s), segbytes(&s)); }

// The descriptors of the pocket areas: the list in root slot 56 of the main
// space, linked through word 4, each naming its segment descriptor in word 5.
struct AreaList {
    const W* side;
    const MemorySpace* areas[MAXAREAS];
    int n;
};
void collectareas(void* data) {
    auto* l = static_cast<AreaList*>(data);
    for (W r = l->side[56 + 56]; isref(r) && l->n < MAXAREAS; r = P(r)[4]) {
        auto* d = reinterpret_cast<const MemorySpace*>(P(r)[5]);
        if (d && segbytes(d)) l->areas[l->n++] = d;
    }
}

// A pocket-shaped record: header words h (word 0 becomes -(words + body)),
// then body words from p, then a zero word.
void writerecord(int fd, uint32_t kind, uint64_t addr, W* h, int nh, const void* p, uint64_t nbody) {
    h[0] = -static_cast<W>(nh + nbody);
    uint8_t rec[SEGHEADERBYTES];
    make_segment_header(rec, kind, 0, false, (nh + nbody + 1) * 8, addr);
    const W zero = 0;
    crash_writeall(fd, rec, sizeof rec);
    crash_writeall(fd, h, nh * 8);
    crash_writeraw(fd, p, nbody * 8);
    crash_writeall(fd, &zero, 8);
}

// The failing thread's machine stack, from the faulting stack pointer (or this
// frame) to the stack's top, at most CSTACKMAXWORDS words with the header.
bool write_cstack(int fd, int code) {
    W block[7] = {0, 0, KW_CSTACKREC, 0, 0, exechecksum(), code};
    uintptr_t lo, hi;
    if (!crash_stackbounds(&lo, &hi)) return false;
    uintptr_t s = crash_insignal() && crash_faultsp() ? crash_faultsp() : reinterpret_cast<uintptr_t>(block);
    s &= ~uintptr_t{7};
    if (s < lo) s = lo;   // a stack overflow: from the lowest page that is there
    if (s >= hi) return false;
    uint64_t m = (hi - s) / 8;
    if (m > CSTACKMAXWORDS - 7) m = CSTACKMAXWORDS - 7;
    writerecord(fd, SK_CSTACK, s, block, 7, reinterpret_cast<const void*>(s), m);
    return true;
}

bool write_maplist(int fd) {
    static W pockets[MAXMAPPED];
    int m = crashhooks.mapped ? crashhooks.mapped(pockets, MAXMAPPED) : 0;
    if (m <= 0) return false;
    W h[5] = {0, 0, KW_MAPLISTREC, 0, m};
    writerecord(fd, SK_MAPLIST, 0, h, 5, pockets, static_cast<uint64_t>(m));
    return true;
}

void infoline(int fd, const char* label, uint64_t v) {
    crash_printf(fd, "!%-32s 0x%llx\n", label, static_cast<unsigned long long>(v));
}
void numline(int fd, const char* label, int v) { crash_printf(fd, "!%-32s %10d\n", label, v); }
void wideline(int fd, const char* label, uint64_t v) {
    crash_printf(fd, "!%-32s 0x%016llx\n", label, static_cast<unsigned long long>(v));
}

void crash_info(int fd) {
    static const struct {
        const char* label;
        int which;
    } words[] = {
        {"MAXWP:", CI_MAXWP},         {"FXQLX:", CI_FXQLX},     {"SESSION:", CI_SESSION},
        {"INASCII:", CI_INASCII},     {"QUIT:", CI_QUIT},       {"PBANNER:", CI_PBANNER},
        {"EXITCODE:", CI_EXITCODE},   {"LOAD_EVENT:", CI_LOADEVENT},
        {"DEFAULT_QFILE:", CI_DEFAULTQFILE}, {"FAST_FCHK:", CI_FASTFCHK},
    };
    crash_puts(fd, "!\n========================== Interesting Information\n");
    infoline(fd, "DFLAGS:", DFLAGS);
    infoline(fd, "MAXWS:", MAXWS);
    for (const auto& w : words) infoline(fd, w.label, crashhooks.infoword ? crashhooks.infoword(w.which) : 0);
    numline(fd, "MAJOR_VERSION:", QV_MAJOR);
    numline(fd, "MINOR_VERSION:", QV_MINOR);
    numline(fd, "SVN_REVISION:", QV_REVISION);
    numline(fd, "BITS:", 64);
    crash_puts(fd, "!EDITION:Unicode\n");
    numline(fd, "DEBUG:", 0);
    crash_puts(fd, "!ENDIAN:LITTLE\n");
    char os[128];
    crash_osname(os, sizeof os);
    crash_printf(fd, "!EXECUTION:%s\n", os);
    crash_printf(fd, "!%s!\n", buildstamp());
}

void crash_cmdline(int fd) {
    crash_puts(fd, "!CommandLine:");
    crash_cmdargs([](const char* a, void* d) { crash_printf(*static_cast<int*>(d), " %s", a); }, &fd);
    crash_puts(fd, "\n");
    crash_cmdargs([](const char* a, void* d) { crash_printf(*static_cast<int*>(d), "!args: %s\n", a); }, &fd);
}

// One line of the state indicator: "!APLStack: ", the line, a piece of its
// own.
int crash_siline(StackLineSink* r) {
    if (r->index < 0) return 1;   // the walk's reset call
    int fd = *static_cast<int*>(r->data);
    size_t n = 0;
    while (n + 1 < size_t(r->capacity) && r->buffer[n]) n++;
    crash_puts(fd, "!APLStack: ");
    crash_puts(fd, "!");
    fdputwcs(fd, r->buffer, n * sizeof(char16_t));
    crash_puts(fd, "!\n");
    return 1;
}

void crash_aplstack(int fd) { runprotected(crash_siline, &fd); }

struct FdData {
    int fd;
};
void aplstack_walk(void* d) { crashhooks.aplstack(static_cast<FdData*>(d)->fd); }
void locals_walk(void* d) {
    int fd = static_cast<FdData*>(d)->fd;
    int n = 0;
    for (ProtectedLocal* r = prothead; r && n < 100000; r = r->next, n++)
        wideline(fd, "LOCALPs:", static_cast<uint64_t>(r->pocket));
    crash_puts(fd, n ? "!LOCALPs: END.\n" : "!LOCALPs: NONE.\n");
}

void crash_stackreport(int fd, int code, const char* msg) {
    crash_cmdline(fd);
    char ws[CORENAMEMAX] = "";
    if (crashhooks.wsname) crashhooks.wsname(ws, sizeof ws);
    crash_printf(fd, "!WSFileName: %s\n", ws);
    infoline(fd, "syserror:", static_cast<uint32_t>(code));
    crash_printf(fd, "!msg:!%s!\n", msg);
    infoline(fd, "BuildID:", exechecksum());
    uintptr_t lo = 0, hi = 0;
    crash_stackbounds(&lo, &hi);
    wideline(fd, "sediment:", reinterpret_cast<uintptr_t>(memspace[MAINSPACE].start));
    wideline(fd, "wsptr:", reinterpret_cast<uintptr_t>(memspace[MAINSPACE].roving));
    wideline(fd, "top_of_Cstack:", hi);
    exceptiontext(fd);
    FdData d{fd};
    crash_puts(fd, "!\n");
    if (!crashhooks.aplstack || crash_protected(aplstack_walk, &d)) crash_puts(fd, "!APLStack: END.\n");
    else crash_puts(fd, "!APLStack: CRASHED.\n");
    crash_puts(fd, "!\n");
    cstacktrace(fd);
    crash_puts(fd, "!\n");
    if (!crash_protected(locals_walk, &d)) crash_puts(fd, "!LOCALPs: CRASHED.\n");
    crash_puts(fd, "!\n");
    addressspace(fd);
    crash_puts(fd, "!\n");
}
}  // namespace

namespace {

// The crash file could not be written whole.
int notsaved(const char* path, int report) {
    if (!report) return 0;
    crash_printf(2, "Could not write file %s. Core file is NOT saved.\n", path);
    crash_exit(3);
}

}  // namespace

bool fdputwcs(int fd, const char16_t* text, size_t bytes) {
    uint8_t buf[2048];
    W n = toutf8(text, 2, bytes / 2, buf, sizeof buf, 0);
    return n >= 0 && (!n || crash_writeall(fd, buf, size_t(n)));
}

void corefile_init() { crashhooks.aplstack = crash_aplstack; }

int write_core_file(const char* path, int code, const char* msg, int report) {
    uint16_t en = static_cast<uint16_t>(errno);
    int fd = crash_create(path);
    if (fd < 0) return notsaved(path, report);
    int64_t failed = crash_writefails;
    // The runtime error number rides in bytes 18 and 19 of the saved root area.
    std::memcpy(reinterpret_cast<uint8_t*>(rootarea) + 18, &en, 2);
    savespace();
    std::memset(reinterpret_cast<uint8_t*>(rootarea) + 18, 0, 2);

    // The header is always written, so that its rewrite below lands on it.
    const MemorySpace& main = memspace[MAINSPACE];
    uint64_t count1 = 1, count2 = 0;
    write_image_header(fd, &main, count1, count2, IK_CORE);
    crash_writeall(fd, sideblock(MAINSPACE), SIDEBLOCKBYTES);
    if (hasmemory(main)) writeseg(fd, main);

    AreaList areas{sideblock(MAINSPACE), {}, 0};
    crash_protected(collectareas, &areas);
    for (int i = 0; i < areas.n; i++) {
        write_segment_header(fd, SK_AREA, areas.areas[i], false);
        writeseg(fd, *areas.areas[i]);
        count1++;
    }

    static const int order[] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 3, 2, 1, 0};
    for (int i : order) {
        const MemorySpace& s = memspace[i];
        if (!hasmemory(s)) continue;
        bool side = i >= 5 && s.rootsave;
        write_segment_header(fd, static_cast<uint64_t>(i), &s, side);
        if (side) crash_writeall(fd, sideblock(i), SIDEBLOCKBYTES);
        writeseg(fd, s);
        count2++;
    }
    count2 += write_cstack(fd, code);
    count2 += write_maplist(fd);

    int64_t end = crash_tell(fd);
    bool moved = crash_seek(fd, 0) == 0;
    write_image_header(fd, &main, count1, count2, IK_CORE);
    moved = moved && crash_seek(fd, end) == end;

    crash_info(fd);
    crash_stackreport(fd, code, msg);
    crash_close(fd);
    // A write that failed (a full disk) leaves no file that claims to be one.
    if (moved && crash_writefails == failed) return 1;
    crash_unlink(path);
    return notsaved(path, report);
}
