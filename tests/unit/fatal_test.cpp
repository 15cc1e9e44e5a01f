// The fatal-error reporter: the crash file it writes, how the process ends,
// what the user is told, and faults of the processor landing in it.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#ifndef _WIN32
#include <sys/mman.h>
#include <sys/resource.h>
#endif
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "appshell/crashtext.h"
#include "platform/penv.h"
#include "memory/fatal.h"
#include "platform/psignal.h"
#include "state/services.h"
#include "wsfixture.h"
#include "wsimage/wsfile.h"

namespace {

const char* const cleared[] = {"MAXAPLCORES", "MaxAplcores", "APLCORENAME", "ErrorOnExternalException",
                               "PassExceptionsToOpSys", "CreateAplcoreOnSyserror", "quorel_core_file",
                               "QUOREL_EVENTLOGGINGLEVEL"};

std::string slurp(const std::string& path) {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

uint64_t le(const std::string& s, size_t off, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | static_cast<uint8_t>(s[off + i]);
    return v;
}

#ifndef _WIN32
// A read or write of a page that is not there.
void fault() {
    void* p = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(p) = 1;
}

// Deeper than any stack.
long divelimit = 1L << 40;
int dive(int depth) {
    volatile char buf[1024];
    buf[0] = static_cast<char>(depth);
    if (depth < divelimit) return dive(depth + 1) + buf[0];
    return buf[0];
}

// A fault that the system is to handle must not leave a core dump behind.
void nocoredump() {
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

#endif

// One record after the heap of a crash file.
struct Rec {
    SegmentRecord h;
    size_t data;   // offset of its data
};

// Crash files in a fresh folder, made and inspected with POSIX tools; the
// Windows twins of the fault tests are in platform_win32_test.
#ifndef _WIN32
class FatalPosix : public WsFixture {
protected:
    std::string dir;

    void SetUp() override {
        WsFixture::SetUp();
        for (const char* n : cleared) unsetenv(n);
        char tmpl[] = "/tmp/fataltestXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        setenv("APLCORENAME", (dir + "/core*.bin").c_str(), 1);
        syserr_entries = 0;
        syserr_quiet = false;
        crashhook = nullptr;
        crashhooks = CrashHooks{};
        lastfault.signo = 0;
    }
    void TearDown() override {
        for (const char* n : cleared) unsetenv(n);
        crashhooks = CrashHooks{};
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        WsFixture::TearDown();
    }

    std::string at(const char* name) const { return dir + "/" + name; }
    bool exists(const char* name) const { return access(at(name).c_str(), F_OK) == 0; }
    int entries() const {
        std::string cmd = "test -z \"$(ls -A '" + dir + "')\"";
        return std::system(cmd.c_str()) == 0 ? 0 : 1;
    }

    // Parse a crash file: its header, and every record announced by the counts.
    static void parse(const std::string& f, WsImageHeader* h, std::vector<Rec>* recs, size_t* textoff) {
        ASSERT_GE(f.size(), size_t(WSHEADERBYTES + SIDEBLOCKBYTES));
        ASSERT_TRUE(read_image_header(reinterpret_cast<const uint8_t*>(f.data()), h));
        size_t off = WSHEADERBYTES + h->sidebytes + h->heapbytes;
        for (uint32_t i = 0; i + 1 < h->count1 + h->count2; i++) {
            Rec r;
            int n = read_segment_header(reinterpret_cast<const uint8_t*>(f.data()) + off, f.size() - off, &r.h);
            ASSERT_EQ(n, SEGHEADERBYTES);
            r.data = off + n + r.h.sidebytes;
            off = r.data + r.h.databytes;
            ASSERT_LE(off, f.size());
            recs->push_back(r);
        }
        *textoff = off;
    }
};
#endif

// ---- image header and segment records ----------------------------------------------

TEST(ImageHeader, LayoutByteForByte) {
    uint8_t h[WSHEADERBYTES];
    make_image_header(h, IK_CORE, 0x1122334455667788ull, 61424, 3, 2);
    const uint8_t head[8] = {0xAA, 0x00, 0x11, 0x10, 0x11, 0x01, 0xE9, 0xA4};
    EXPECT_EQ(std::memcmp(h, head, 8), 0);
    const uint8_t base[8] = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(std::memcmp(h + 8, base, 8), 0);
    const uint8_t rest[24] = {0xF0, 0xEF, 0, 0, 0, 0, 0, 0, 0x08, 0x04, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(std::memcmp(h + 16, rest, 24), 0);
    make_image_header(h, IK_WS, 0x200, 8, 1, 0);
    EXPECT_EQ(h[1], 3);
}

TEST(ImageHeader, ValuesThatDoNotFitAreLimitErrors) {
    uint8_t h[WSHEADERBYTES];
    EXPECT_EQ(apl_catch([&] { make_image_header(h, IK_CORE, 0, 8, uint64_t(1) << 32, 0); }), ERR_LIMIT);
    EXPECT_EQ(apl_catch([&] { make_image_header(h, IK_CORE, 0, 8, 1, uint64_t(1) << 32); }), ERR_LIMIT);
    EXPECT_EQ(apl_catch([&] { make_image_header(h, IK_CORE, 0, -8, 1, 0); }), ERR_LIMIT);
    uint8_t r[SEGHEADERBYTES];
    EXPECT_EQ(apl_catch([&] { make_segment_header(r, 0x10000, 1, false, 8, 0); }), ERR_LIMIT);
    EXPECT_EQ(apl_catch([&] { make_segment_header(r, SK_AREA, 0x100, false, 8, 0); }), ERR_LIMIT);
}

TEST(SegmentRecord, LayoutAndReadBack) {
    uint8_t r[SEGHEADERBYTES];
    make_segment_header(r, 5, 3, true, 4099, 0xABCDEF00ull);
    const uint8_t want[SEGHEADERBYTES] = {2, 1, 8, 1, 5, 0, 3, 0, 0x08, 0x04, 0, 0, 0, 0, 0, 0,
                                          0x00, 0x10, 0, 0, 0, 0, 0, 0, 0x00, 0xEF, 0xCD, 0xAB, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(r, want, sizeof want), 0);   // the size rounded down to whole words
    SegmentRecord s;
    ASSERT_EQ(read_segment_header(r, sizeof r, &s), SEGHEADERBYTES);
    EXPECT_EQ(s.kind, 5u);
    EXPECT_EQ(s.storage, 3);
    EXPECT_EQ(s.sidebytes, uint64_t(SIDEBLOCKBYTES));
    EXPECT_EQ(s.databytes, 4096u);
    EXPECT_EQ(s.addr, 0xABCDEF00ull);
}

TEST(SegmentRecord, ReaderRefusals) {
    uint8_t r[SEGHEADERBYTES];
    SegmentRecord s;
    make_segment_header(r, SK_AREA, 1, false, 8, 0);
    r[8] = 0x20, r[9] = 0x08;   // side block of 2080 bytes: the largest accepted
    EXPECT_EQ(read_segment_header(r, sizeof r, &s), SEGHEADERBYTES);
    r[8] = 0x21;                // 2081
    EXPECT_EQ(read_segment_header(r, sizeof r, &s), 0);
    make_segment_header(r, SK_AREA, 1, false, 8, 0);
    r[7] = 1;                   // reserved field not zero
    EXPECT_EQ(read_segment_header(r, sizeof r, &s), 0);
    make_segment_header(r, SK_AREA, 1, false, 8, 0);
    EXPECT_EQ(read_segment_header(r, SEGHEADERBYTES - 1, &s), 0);   // short
    // Widths are taken from the record: a 4-byte kind above the signed 32-bit range.
    const uint8_t wide[] = {4, 1, 8, 1, 0, 0, 0, 0x80, 1, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(read_segment_header(wide, sizeof wide, &s), 0);
}

// ---- the crash file ---------------------------------------------------------------------

#ifndef _WIN32
TEST_F(FatalPosix, CrashFileLayout) {
    W* a = getspace(10);
    pcount(a) = 1;
    kindword(a) = PK_DATA;
    a[3] = 0x5151;
    std::string path = at("layout");
    errno = 77;
    ASSERT_EQ(write_core_file(path.c_str(), 123, "Syserror: 123 layout", 0), 1);

    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);   // it holds the whole workspace

    std::string f = slurp(path);
    WsImageHeader h;
    std::vector<Rec> recs;
    size_t text;
    parse(f, &h, &recs, &text);
    EXPECT_EQ(h.kind, IK_CORE);
    EXPECT_EQ(h.revision, WSREVISION);
    EXPECT_EQ(h.arch, ARCHBYTE);
    EXPECT_EQ(h.b6, 0xE9);
    EXPECT_EQ(h.base, reinterpret_cast<uint64_t>(heapstart));
    EXPECT_EQ(h.heapbytes, (heapend + 1 - heapstart) * 8);
    EXPECT_EQ(h.sidebytes, uint64_t(SIDEBLOCKBYTES));
    EXPECT_EQ(h.count1, 1u);
    EXPECT_EQ(h.count2, recs.size());

    // Side block: the root area, with the runtime error number in bytes 18 and 19.
    EXPECT_EQ(static_cast<int64_t>(le(f, WSHEADERBYTES, 8)), -128);
    EXPECT_EQ(le(f, WSHEADERBYTES + 18, 2), 77u);
    EXPECT_EQ((static_cast<uint64_t>(rootarea[2]) >> 16) & 0xFFFF, 0u);   // put back afterwards

    // The heap, word for word.
    size_t heap = WSHEADERBYTES + SIDEBLOCKBYTES;
    EXPECT_EQ(std::memcmp(f.data() + heap, heapstart, h.heapbytes), 0);
    EXPECT_EQ(le(f, heap + (a - heapstart + 3) * 8, 8), 0x5151u);

    // The machine stack: a pocket-shaped record with its own zero word at the end.
    const Rec* cs = nullptr;
    for (const Rec& r : recs)
        if (r.h.kind == SK_CSTACK) cs = &r;
    ASSERT_NE(cs, nullptr);
    uint64_t words = cs->h.databytes / 8;
    EXPECT_EQ(static_cast<int64_t>(le(f, cs->data, 8)), -static_cast<int64_t>(words - 1));
    EXPECT_EQ(le(f, cs->data + 16, 8), KW_CSTACKREC);
    EXPECT_EQ(le(f, cs->data + 40, 8), exechecksum());
    EXPECT_EQ(le(f, cs->data + 48, 8), 123u);
    EXPECT_EQ(le(f, cs->data + (words - 1) * 8, 8), 0u);
    EXPECT_LE(words - 1, 65541u);

    std::string t = f.substr(text);
    EXPECT_EQ(t.rfind("!\n========================== Interesting Information\n", 0), 0u);
    for (const char* want : {"!syserror:                        0x7b\n", "!msg:!Syserror: 123 layout!\n",
                             "!ENDIAN:LITTLE\n",
                             "!APLStack: END.\n", "!CStack: END.\n", "!LOCALPs: NONE.\n", "!AddressSpace: "})
        EXPECT_NE(t.find(want), std::string::npos) << want;
    char line[80];
    std::snprintf(line, sizeof line, "!%-32s %10d\n", "MAJOR_VERSION:", 17);
    EXPECT_NE(t.find(line), std::string::npos);
    std::string stamp = std::string("!") + buildstamp() + "!\n";
    EXPECT_NE(t.find(stamp), std::string::npos);
}

TEST_F(FatalPosix, MappedFilesRecordAnnouncesExactlyItsBytes) {
    crashhooks.mapped = [](W* p, int cap) {
        p[0] = 0x7000;
        p[1] = 0x9000;
        return 2;
    };
    std::string path = at("mapped");
    ASSERT_EQ(write_core_file(path.c_str(), 5, "m", 0), 1);
    std::string f = slurp(path);
    WsImageHeader h;
    std::vector<Rec> recs;
    size_t text;
    parse(f, &h, &recs, &text);
    ASSERT_EQ(recs.back().h.kind, uint32_t(SK_MAPLIST));
    const Rec& r = recs.back();
    EXPECT_EQ(r.h.databytes, (2u + 6) * 8);
    const int64_t want[] = {-7, 0, KW_MAPLISTREC, 0, 2, 0x7000, 0x9000, 0};
    for (int i = 0; i < 8; i++) EXPECT_EQ(static_cast<int64_t>(le(f, r.data + 8 * i, 8)), want[i]) << i;
    EXPECT_EQ(f.compare(text, 2, "!\n"), 0);   // the text follows at once
}

TEST_F(FatalPosix, PocketAreasFollowTheHeap) {
    static W area[6] = {-5, 1, PK_DATA, 11, 22, 0};
    static MemorySpace desc{};
    desc.segkind = SEG_HEAP;
    desc.start = area;
    desc.limit = area + 6;
    W* ref = getspace(7);
    pcount(ref) = 1;
    kindword(ref) = PK_RESOURCE;
    ref[4] = 0;
    ref[5] = reinterpret_cast<W>(&desc);
    stateentry(56) = A(ref);
    std::string path = at("areas");
    int ok = write_core_file(path.c_str(), 6, "a", 0);
    stateentry(56) = 0;
    ASSERT_EQ(ok, 1);
    std::string f = slurp(path);
    WsImageHeader h;
    std::vector<Rec> recs;
    size_t text;
    parse(f, &h, &recs, &text);
    EXPECT_EQ(h.count1, 2u);
    ASSERT_EQ(recs[0].h.kind, uint32_t(SK_AREA));
    EXPECT_EQ(recs[0].h.sidebytes, 0u);
    EXPECT_EQ(recs[0].h.addr, reinterpret_cast<uint64_t>(area));
    ASSERT_EQ(recs[0].h.databytes, sizeof area);
    EXPECT_EQ(std::memcmp(f.data() + recs[0].data, area, sizeof area), 0);
}

TEST_F(FatalPosix, AnExistingFileIsNeverReplaced) {
    std::string path = at("taken");
    FILE* fp = std::fopen(path.c_str(), "w");
    std::fputs("keep", fp);
    std::fclose(fp);
    EXPECT_EQ(write_core_file(path.c_str(), 5, "m", 0), 0);
    EXPECT_EQ(slurp(path), "keep");
    ASSERT_EQ(symlink(at("elsewhere").c_str(), at("link").c_str()), 0);
    EXPECT_EQ(write_core_file(at("link").c_str(), 5, "m", 0), 0);
    EXPECT_FALSE(exists("elsewhere"));   // a link is not followed either
    EXPECT_EXIT(write_core_file(path.c_str(), 5, "m", 1), testing::ExitedWithCode(3),
                "Could not write file .*taken\\. Core file is NOT saved\\.");
    EXPECT_EQ(slurp(path), "keep");
}

// A file size limit makes every write past it fail, as a full disk does.
void sizelimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &r);
}

TEST_F(FatalPosix, AWriteThatFailsAfterTheFileWasMadeIsNotReportedAsWritten) {
    // Cut in the header, in the heap, and at the last byte of the texts.
    ASSERT_EQ(write_core_file(at("whole").c_str(), 5, "m", 0), 1);
    rlim_t whole = rlim_t(slurp(at("whole")).size());
    for (rlim_t limit : {rlim_t(20), rlim_t(4096), whole - 1}) {
        SCOPED_TRACE(limit);
        std::string name = "full" + std::to_string(limit);
        std::string path = at(name.c_str());
        EXPECT_EXIT(
            {
                sizelimit(limit);
                _exit(write_core_file(path.c_str(), 5, "m", 0) == 0 && !exists(name.c_str()) ? 7 : 1);
            },
            testing::ExitedWithCode(7), "");
        EXPECT_EXIT(
            {
                sizelimit(limit);
                write_core_file(path.c_str(), 5, "m", 1);
                _exit(0);
            },
            // The limit cuts the message too (its capture is a file).
            testing::ExitedWithCode(3),
            limit > 1024 ? "Could not write file .*full[0-9]*\\. Core file is NOT saved\\." : "Could not");
    }
}
#endif

// ---- UTF-16 pieces of the crash text ------------------------------------------------------

#ifndef _WIN32
struct WidePiece {
    const char* name;
    std::u16string text;
    std::string written;   // empty: nothing at all
};

std::string repeated(const char* bytes, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += bytes;
    return s;
}

class PutWide : public FatalPosix, public testing::WithParamInterface<WidePiece> {};

TEST_P(PutWide, WritesTheWholeTextOrNothing) {
    const WidePiece& c = GetParam();
    std::string path = at("wide");
    int fd = crash_create(path.c_str());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fdputwcs(fd, c.text.data(), c.text.size() * sizeof(char16_t)), !c.written.empty() || c.text.empty());
    crash_close(fd);
    EXPECT_EQ(slurp(path), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, PutWide,
    testing::Values(WidePiece{"Empty", u"", ""}, WidePiece{"Ascii", u"f[1] x", "f[1] x"},
                    WidePiece{"TwoByteUnits", std::u16string(1000, u'\u00E9'), repeated("\xC3\xA9", 1000)},
                    WidePiece{"ThreeByteUnitsFillingTheBuffer", std::u16string(682, u'\u2395'),
                              repeated("\xE2\x8E\x95", 682)},
                    WidePiece{"AsciiFillingTheBuffer", std::u16string(2048, u'a'), std::string(2048, 'a')},
                    // Past 2048 bytes the piece is dropped, not cut.
                    WidePiece{"OverTheBuffer", std::u16string(1025, u'\u00E9'), ""},
                    WidePiece{"OneByteOver", std::u16string(2049, u'a'), ""},
                    // Each unit of a pair is encoded by itself.
                    WidePiece{"SurrogatePair", u"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"}),
    [](const testing::TestParamInfo<WidePiece>& i) { return std::string(i.param.name); });
#endif

// ---- syserror ----------------------------------------------------------------------------

#ifndef _WIN32
TEST_F(FatalPosix, SyserrorWritesTheCrashFileAndEndsWithThree) {
    EXPECT_EXIT(syserror(123, "code: %d", 45), testing::ExitedWithCode(3),
                "Syserror: 123 code: 45.*An aplcore file \".*/core1\\.bin\" has been created\\.");
    struct stat st;
    ASSERT_EQ(stat(at("core1.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string f = slurp(at("core1.bin"));
    WsImageHeader h;
    std::vector<Rec> recs;
    size_t text;
    parse(f, &h, &recs, &text);
    EXPECT_EQ(h.kind, IK_CORE);
    EXPECT_NE(f.find("!msg:!Syserror: 123 code: 45!"), std::string::npos);
    // A second fatal error numbers on, leaving the first file alone.
    EXPECT_EXIT(syserrcode(124), testing::ExitedWithCode(3), "Syserror: 124 code: ");
    EXPECT_TRUE(exists("core2.bin"));
    EXPECT_EQ(slurp(at("core1.bin")), f);
}

TEST_F(FatalPosix, DefaultNameInTheCurrentFolder) {
    unsetenv("APLCORENAME");
    EXPECT_EXIT(
        {
            if (chdir(dir.c_str()) == 0) syserror(7, "code: %d", 1);
        },
        testing::ExitedWithCode(3), "it will be saved as: \".*/aplcore\"");
    EXPECT_TRUE(exists("aplcore"));
}

TEST_F(FatalPosix, NoCrashFileWhenMaxAplcoresIsZero) {
    setenv("MaxAplcores", "0", 1);
    EXPECT_EXIT(syserror(123, "code: %d", 1), testing::ExitedWithCode(3),
                "Syserror: 123 code: 1\n  Aplcore was not created\\.");
    EXPECT_EQ(entries(), 0);
}

TEST_F(FatalPosix, EventLogGetsTheStatus) {
    setenv("QUOREL_EVENTLOGGINGLEVEL", "1", 1);
    EXPECT_EXIT(syserror(8, "code: %d", 1), testing::ExitedWithCode(3),
                "event \\(error, category 5, id 0xC000000A\\): Syserror: 8 code: 1\nAn aplcore file");
}

TEST_F(FatalPosix, TheEventLogLevelIsReadFromAtMostThreeCharacters) {
    const struct {
        const char* value;
        int level;
    } cases[] = {{"1", 1}, {"5", 5}, {"999", 999}, {"0", 0}, {"1000", 0}, {"0001", 0}, {"", 0}};
    for (const auto& c : cases) {
        setenv("QUOREL_EVENTLOGGINGLEVEL", c.value, 1);
        EXPECT_EQ(evlog_level(), c.level) << c.value;
    }
    // Nothing but what follows reaches standard error.
    for (const char* v : {"1000", "0"}) {
        setenv("QUOREL_EVENTLOGGINGLEVEL", v, 1);
        EXPECT_EXIT(
            {
                crash_evlog("logged");
                std::fputs("after", stderr);
                _exit(0);
            },
            testing::ExitedWithCode(0), "^after$")
            << v;
    }
}

TEST_F(FatalPosix, EventLogEntriesFollowTheMessageLevel) {
    const struct {
        int level, type;
        uint32_t id;
    } cases[] = {{1, EVT_INFORMATION, 0x40000008u}, {2, EVT_INFORMATION, 0x40000008u},
                 {3, EVT_WARNING, 0x80000009u},     {4, EVT_ERROR, 0xC000000Au},
                 {5, EVT_ERROR, 0xC000000Au},       {0, EVT_SUCCESS, 0},
                 {6, EVT_SUCCESS, 0},               {-1, EVT_SUCCESS, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(evlog_entry(c.level).type, c.type) << c.level;
        EXPECT_EQ(evlog_entry(c.level).id, c.id) << c.level;
    }
    // A level that does not fit, or 0, logs nothing; any level above 0 logs
    // every message (to syslog here).
    for (const char* v : {"1000", "0", "-2"}) {
        setenv("QUOREL_EVENTLOGGINGLEVEL", v, 1);
        EXPECT_FALSE(evlog_report(3, "not logged")) << v;
    }
    setenv("QUOREL_EVENTLOGGINGLEVEL", "1", 1);
    setenv("QUOREL_EVENTLOGNAME", "quorel-unit-test", 1);
    EXPECT_TRUE(evlog_report(1, "logged by the unit tests"));
    unsetenv("QUOREL_EVENTLOGNAME");
}

TEST_F(FatalPosix, ExternalExceptionBecomesAnAplError) {
    setenv("ErrorOnExternalException", "1", 1);
    EXPECT_EQ(apl_catch([] { syserror(995, "code: %i ", 0); }), 91u);
    EXPECT_EQ(syserr_entries, 0);
    EXPECT_EQ(entries(), 0);
    setenv("ErrorOnExternalException", "0", 1);
    EXPECT_EXIT(syserror(995, "code: %i ", 0), testing::ExitedWithCode(3), "An exception has occurred in an external DLL");
}

TEST_F(FatalPosix, CrashHookRunsFirst) {
    static JmpBuf back;
    static int gotcode;
    static long gotarg;
    crashhook = [](int code, const char*, const char*, long arg) {
        gotcode = code;
        gotarg = arg;
        fast_longjmp(back, 1);
    };
    if (fast_setjmp(back) == 0) syserror(77, "code: %d", 5);
    crashhook = nullptr;
    EXPECT_EQ(gotcode, 77);
    EXPECT_EQ(gotarg, 5);
    EXPECT_EQ(syserr_entries, 0);
    EXPECT_EQ(entries(), 0);
}

TEST_F(FatalPosix, AFatalErrorWhileReportingEndsAtOnce) {
    syserr_entries = 1;
    EXPECT_EXIT(syserror(9, "code: %d", 1), testing::ExitedWithCode(3), "^$");
    EXPECT_EQ(entries(), 0);
}
#endif

// ---- the report and the choice ------------------------------------------------------------

TEST(SyserrorReport, HeadingAndAdviceByCode) {
    struct {
        int code;
        const char* heading;
        const char* advice;
    } rows[] = {
        {900, "A paging error has occurred, probably because of a temporary network fault. Quorel APL cannot continue.",
         ")COPY /d/core5."},
        {995, "An exception has occurred in an external DLL.", "using []CY."},
        {123, "A fatal error has occurred. Quorel APL cannot continue.", ")COPY /d/core5."},
    };
    for (const auto& r : rows) {
        char buf[5000];
        int n = syserrorreport(buf, sizeof buf, "Syserror: 1 x", "/d/core5", r.code);
        std::string s(buf, n);
        EXPECT_EQ(s.rfind(r.heading, 0), 0u) << r.code;
        EXPECT_NE(s.find("\n\nSyserror: 1 x\n\n"), std::string::npos);
        EXPECT_NE(s.find("If you choose to generate an aplcore, it will be saved as: \"/d/core5\".\n"), std::string::npos);
        EXPECT_NE(s.find(r.advice), std::string::npos) << r.code;
        EXPECT_NE(s.find("Interpreter Version 17.1.37353.0 / 64 / Unicode\n"), std::string::npos);
    }
}

TEST(SyserrorReport, CutToItsLimit) {
    std::string longmsg(6000, 'm');
    char buf[8000];
    int n = syserrorreport(buf, sizeof buf, longmsg.c_str(), "/d/c", 5);
    EXPECT_EQ(n, 4098);
    EXPECT_EQ(std::strlen(buf), 4098u);
}

TEST(SyserrorChoice, AnswerFromTheSettings) {
    struct {
        const char* name;
        const char* value;
        int code;
        int want;
    } rows[] = {
        {nullptr, nullptr, 123, CHOICE_APLCORE},
        {"MaxAplcores", "0", 123, 0},
        {"MaxAplcores", "", 123, CHOICE_APLCORE},
        {"CreateAplcoreOnSyserror", "0", 123, 0},
        {"PassExceptionsToOpSys", "1", 999, CHOICE_APLCORE | CHOICE_PASSON},
        {"PassExceptionsToOpSys", "1", 989, CHOICE_APLCORE},
        {"ErrorOnExternalException", "1", 995, CHOICE_TRAPPABLE},
        {"ErrorOnExternalException", "1", 996, CHOICE_APLCORE},
        {"quorel_core_file", "/tmp/x.dmp", 123, CHOICE_APLCORE | CHOICE_DUMP},
    };
    for (const auto& r : rows) {
        if (r.name) setenv(r.name, r.value, 1);
        testing::internal::CaptureStderr();
        int got = syserrorchoice("Syserror: 1 ", "/d/aplcore", r.code);
        std::string err = testing::internal::GetCapturedStderr();
        if (r.name) unsetenv(r.name);
        EXPECT_EQ(got, r.want) << (r.name ? r.name : "none") << " " << r.code;
        EXPECT_NE(err.find("Further stack not available"), std::string::npos);
    }
}

TEST(SyserrorChoice, TheAplStackIsListed) {
    crashhooks.aplstack = [](int fd) { crash_puts(fd, "!frame one\n"); };
    testing::internal::CaptureStderr();
    syserrorchoice("m", "/d/aplcore", 5);
    std::string err = testing::internal::GetCapturedStderr();
    crashhooks.aplstack = nullptr;
    EXPECT_NE(err.find("APL Stack trace->\n!frame one\n<-End of APL Stack trace\n"), std::string::npos);
}

// ---- diagnostic texts and the process dump ---------------------------------------------

#ifndef _WIN32
TEST_F(FatalPosix, ProcessDumpNeedsAName) {
    testing::internal::CaptureStderr();
    writeprocdump(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(entries(), 0);
}

TEST_F(FatalPosix, ProcessDumpText) {
    setenv("quorel_core_file", at("quorel.dmp").c_str(), 1);
    writeprocdump(nullptr);
    struct stat st;
    ASSERT_EQ(stat(at("quorel.dmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string d = slurp(at("quorel.dmp"));
    int cstack = 0;
    for (size_t p = 0; (p = d.find("!CStack:  ", p)) != std::string::npos; p++) cstack++;
    EXPECT_GT(cstack, 0);
    EXPECT_LE(cstack, 63);
    EXPECT_NE(d.find("!CStack: END.\n"), std::string::npos);
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    EXPECT_NE(d.find(exe), std::string::npos);   // the program's own image in the memory map
    EXPECT_EQ(d.find("ExceptionCode:"), std::string::npos);   // no fault taken
    // A name that is taken is not overwritten: the failure is reported.
    testing::internal::CaptureStderr();
    writeprocdump(at("quorel.dmp").c_str());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to write process dump file, error 17"),
              std::string::npos);
}
#endif

// ---- processor faults ------------------------------------------------------------------------

#ifndef _WIN32
TEST_F(FatalPosix, SegmentationFaultLandsInTheReporter) {
    EXPECT_EXIT(
        {
            crash_install(fault_report);
            fault();
        },
        testing::ExitedWithCode(3), "Syserror: 999 code: .*An aplcore file");
    std::string f = slurp(at("core1.bin"));
    ASSERT_FALSE(f.empty());
    EXPECT_NE(f.find("!ExceptionCode:                   0xb\n"), std::string::npos);
    EXPECT_NE(f.find("!Rip:"), std::string::npos);
    WsImageHeader h;
    std::vector<Rec> recs;
    size_t text;
    parse(f, &h, &recs, &text);
    EXPECT_EQ(recs.back().h.kind, uint32_t(SK_CSTACK));
}

TEST_F(FatalPosix, StackOverflowIsReported) {
    EXPECT_EXIT(
        {
            crash_install(fault_report);
            dive(0);
        },
        testing::ExitedWithCode(3), "Syserror: 999 ");
    EXPECT_TRUE(exists("core1.bin"));
}

TEST_F(FatalPosix, PagingErrorIsCode900) {
    std::string path = at("empty");
    EXPECT_EXIT(
        {
            crash_install(fault_report);
            int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
            auto* p = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
            (void)p[0];   // beyond the end of the file
        },
        testing::ExitedWithCode(3), "A paging error has occurred.*Syserror: 900 ");
}

TEST_F(FatalPosix, FaultGoesOnToTheSystemWhenAsked) {
    setenv("PassExceptionsToOpSys", "1", 1);
    EXPECT_EXIT(
        {
            nocoredump();
            crash_install(fault_report);
            fault();
        },
        testing::KilledBySignal(SIGSEGV), "An aplcore file");
    EXPECT_TRUE(exists("core1.bin"));
}

TEST_F(FatalPosix, GuardedFaultBecomesAnAplErrorWhenSet) {
    setenv("ErrorOnExternalException", "1", 1);
    EXPECT_EXIT(
        {
            crash_install(fault_report);
            int prev = crash_guard(996);
            uint32_t first = apl_catch([] { fault(); });
            uint32_t second = apl_catch([] { fault(); });   // the handler still works
            crash_guard(prev);
            std::_Exit(first == 91 && second == 91 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(entries(), 0);
}

TEST_F(FatalPosix, GuardedFaultIsReportedAs996) {
    EXPECT_EXIT(
        {
            crash_install(fault_report);
            crash_guard(996);
            fault();
        },
        testing::ExitedWithCode(3), "Syserror: 996 ");
}

TEST(CrashProtectedPosix, AFaultInsideReturnsFalse) {
    EXPECT_EXIT(
        {
            crash_install(fault_report);
            bool a = crash_protected([](void*) { fault(); }, nullptr);
            bool b = crash_protected([](void*) {}, nullptr);
            std::_Exit(!a && b ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
