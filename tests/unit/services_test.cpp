// Booleans to bytes, the build identifier, the workspace-file signature, the
// TCPSocket lookups and ⎕ARBIN's character input.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ptypair.h"

#include "appshell/w3task.h"
#include "guiobj/guiclass.h"
#include "memory/collect.h"
#include "platform/pcpu.h"
#include "platform/penv.h"
#include "platform/pposix.h"
#include "state/event.h"
#include "state/services.h"
#include "wsfixture.h"

namespace {

// ---- booleans to bytes ----------------------------------------------------------------

TEST(BytesFromBits, MostSignificantBitComesFirst) {
    const uint8_t bits[] = {0xA0, 0xFF};
    uint8_t out[24];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(bytesfrombits(out, bits, 8), 0);
    const uint8_t want[] = {1, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(out, want, 8), 0);
    EXPECT_EQ(out[8], 0xEE);

    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(bytesfrombits(out, bits, 13), 5);   // whole bytes only
    EXPECT_EQ(std::memcmp(out, want, 8), 0);
    EXPECT_EQ(out[8], 0xEE);

    EXPECT_EQ(bytesfrombits(out, bits, 16), 0);
    for (int i = 8; i < 16; ++i) EXPECT_EQ(out[i], 1);
    EXPECT_EQ(out[16], 0xEE);
}

TEST(BytesFromBits, BothKernelsAgreeOnEveryByte) {
    uint8_t bits[256];
    for (int i = 0; i < 256; ++i) bits[i] = uint8_t(i);
    std::vector<uint8_t> a(2048, 9), b(2048, 9);
    EXPECT_EQ(bytesfrombits(a.data(), bits, 2048 + 3), 3);
    EXPECT_EQ(bytesfrombits_plain(b.data(), bits, 2048 + 3), 3);
    EXPECT_EQ(a, b);
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 8; ++j) ASSERT_EQ(b[8 * i + j], (i >> (7 - j)) & 1) << i << " " << j;
}

TEST(Cpu, Bmi2AgreesWithLeafSeven) {
    uint32_t r[4];
    bool leaf7 = cpu_id(7, 0, r);
    EXPECT_EQ(cpu_has_bmi2(), leaf7 && (r[1] & (1u << 8)));
    uint32_t r0[4];
    ASSERT_TRUE(cpu_id(0, 0, r0));
    EXPECT_EQ(leaf7, r0[0] >= 7);
    EXPECT_FALSE(cpu_id(r0[0] + 1 < 0x80000000u ? r0[0] + 1 : 0x7FFFFFFF, 0, r));
}

// ---- checksums and the build identifier ---------------------------------------------------

class TempFiles : public testing::Test {
protected:
    char dir[64] = "/tmp/quorel-services-XXXXXX";
    std::vector<std::string> made;
    void SetUp() override { ASSERT_NE(mkdtemp(dir), nullptr); }
    void TearDown() override {
        for (const std::string& f : made) std::remove(f.c_str());
        rmdir(dir);
    }
    // Through the layer's open, which takes UTF-8 names on every system.
    std::string file(const char* name, const std::vector<uint8_t>& bytes) {
        std::string p = std::string(dir) + "/" + name;
        int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        if (!bytes.empty()) EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        close(fd);
        made.push_back(p);
        return p;
    }
};

uint32_t xorwords(const std::vector<uint8_t>& b) {
    uint32_t s = 0;
    for (size_t i = 0; i < b.size(); ++i) s ^= uint32_t(b[i]) << (8 * (i % 4));
    return s;
}

TEST_F(TempFiles, ChecksumIsTheExclusiveOrOfLittleEndianWords) {
    EXPECT_EQ(filechecksum8(file("empty", {}).c_str()), 0u);
    EXPECT_EQ(filechecksum8(file("four", {1, 2, 3, 4}).c_str()), 0x04030201u);
    EXPECT_EQ(filechecksum8(file("five", {1, 2, 3, 4, 0x55}).c_str()), 0x04030201u ^ 0x55u);
    // lengths on either side of the reader's block and word boundaries
    for (size_t n : {size_t(6), size_t(8), size_t(3 * 4096 + 7), size_t(65535), size_t(65536),
                     size_t(65537), size_t(2 * 65536 + 5)}) {
        std::vector<uint8_t> big(n);
        for (size_t i = 0; i < n; ++i) big[i] = uint8_t(i * 37 + i / 251);
        EXPECT_EQ(filechecksum8(file("big", big).c_str()), xorwords(big)) << n << " bytes";
    }
    EXPECT_EQ(filechecksum8((std::string(dir) + "/missing").c_str()), 0u);
}

TEST(BuildId, ExecutableChecksumIsReadOnce) {
    char path[4096];
    ASSERT_GT(penv_exepath(path, sizeof path), 0u);
    uint32_t sum = filechecksum8(path);
    EXPECT_EQ(exechecksum(), sum);
    EXPECT_EQ(exechecksum(), sum);
}

class BuildIdSlot : public WsFixture {};

TEST_F(BuildIdSlot, FreshWorkspaceEventMakesTheText) {
    W& slot = stateentry(SE_BUILDID);
    if (isref(slot)) _relpref(&slot);
    slot = 0;
    for (int code : {EV_START, EV_EXIT, EV_RESETHOOKS, EV_CLEAR, EV_TOPLEVEL}) {
        buildid_hook(code);
        EXPECT_EQ(slot, 0) << code;
    }
    buildid_hook(EV_FRESHWS);
    ASSERT_TRUE(isref(slot));
    W* a = P(slot);
    EXPECT_EQ(ptype(a), uint32_t(ET_INT8));
    EXPECT_EQ(prank(a), 1u);
    EXPECT_EQ(pshape(a)[0], 24u);
    char want[24] = {};
    std::snprintf(want, sizeof want, "BuildID=%08x", exechecksum());
    EXPECT_EQ(std::memcmp(pdata(a), want, 24), 0);

    // Made anew each time, the previous one released.
    W first = slot;
    UW count = pcount(a);
    pcount(a) = count + 1;   // keep it alive to see its count drop
    event_signal(EV_FRESHWS);
    EXPECT_NE(slot, first);
    EXPECT_EQ(pcount(P(first)), count);
    _relpref(&first);
    EXPECT_EQ(buildid_hook(EV_FRESHWS), 0);
}

// ---- saved-workspace signature ------------------------------------------------------------

std::u32string wide(const std::string& s) { return std::u32string(s.begin(), s.end()); }

TEST_F(TempFiles, SignatureNeedsFortyBytesStartingAA03) {
    std::vector<uint8_t> head(40, 0);
    head[0] = 0xAA;
    head[1] = 3;
    std::vector<uint8_t> shortone(head.begin(), head.begin() + 39);
    std::vector<uint8_t> wrongmark = head, wrongkind = head;
    wrongmark[0] = 0xAB;
    wrongkind[1] = 7;
    std::vector<uint8_t> longer = head;
    longer.resize(5000, 1);
    EXPECT_EQ(wsfile_hassignature(wide(file("ws.vws", head)).c_str(), 0, 0), 1);
    EXPECT_EQ(wsfile_hassignature(wide(file("long.vws", longer)).c_str(), 0, 0), 1);
    EXPECT_EQ(wsfile_hassignature(wide(file("short.vws", shortone)).c_str(), 0, 0), 0);
    EXPECT_EQ(wsfile_hassignature(wide(file("mark.vws", wrongmark)).c_str(), 0, 0), 0);
    EXPECT_EQ(wsfile_hassignature(wide(file("kind.vws", wrongkind)).c_str(), 0, 0), 0);
    EXPECT_EQ(wsfile_hassignature(wide(std::string(dir) + "/none.vws").c_str(), 0, 0), 0);
    EXPECT_EQ(wsfile_hassignature(wide(dir).c_str(), 0, 0), 0);   // a folder
}

TEST_F(TempFiles, SignatureOfANameOutsideAscii) {
    std::vector<uint8_t> head(40, 0);
    head[0] = 0xAA;
    head[1] = 3;
    file("\xE2\x8D\xB3\xF0\x9D\x94\xB8.vws", head);   // ⍳ and a character beyond 16 bits
    std::u32string name = wide(dir) + U"/\u2373\U0001D538.vws";
    EXPECT_EQ(wsfile_hassignature(name.c_str(), 0, 0), 1);
}

// ---- TCPSocket lookups --------------------------------------------------------------------

bool fakefields(int obj, TcpObjFields* f) {
    switch (obj) {
    case 1: *f = {GC_TCPSOCKET, 100, -1}; return true;   // listening
    case 2: *f = {GC_TCPSOCKET, 200, 100}; return true;  // accepted from 100
    case 3: *f = {12, 300, 100}; return true;            // some other class
    default: return false;
    }
}

TEST(TcpFind, FindsOwnSocketAndListener) {
    tcp_objfields = fakefields;
    tcp_foundobj = 0;
    EXPECT_EQ(tcp_findbysocket(1, 200), 1);
    EXPECT_EQ(tcp_findbysocket(3, 300), 1);   // not a TCPSocket
    EXPECT_EQ(tcp_foundobj, 0);
    EXPECT_EQ(tcp_findbysocket(2, 200), 0);
    EXPECT_EQ(tcp_foundobj, 2);
    tcp_foundobj = 0;
    EXPECT_EQ(tcp_findbylistener(1, 100), 1);   // -1 is its listener
    EXPECT_EQ(tcp_findbylistener(3, 100), 1);
    EXPECT_EQ(tcp_findbylistener(2, 100), 0);
    EXPECT_EQ(tcp_foundobj, 2);
    EXPECT_EQ(tcp_findbysocket(9, 100), 1);     // unknown object
    tcp_objfields = nullptr;
    EXPECT_EQ(tcp_findbysocket(2, 200), 1);
}

// ---- ⎕ARBIN input ----------------------------------------------------------------------------

TEST(Arbin, ReadsTheStreamWithLineFeedAsReturn) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    ASSERT_EQ(write(p[1], "a\nZ", 3), 3);
    close(p[1]);
    EXPECT_EQ(arbin_readchar(p[0], 1), 'a');
    EXPECT_EQ(arbin_readchar(p[0], 1), 13);
    EXPECT_EQ(arbin_readchar(p[0], 1), 'Z');
    EXPECT_EQ(arbin_readchar(p[0], 1), 0);
    close(p[0]);
}

TEST(Arbin, ConsoleStyleInputIgnoresTheKeyboardQueue) {
    static int asked;
    asked = 0;
    arbin_keyq = [](int) { return ++asked, 65; };
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    ASSERT_EQ(write(p[1], "x", 1), 1);
    close(p[1]);
    uint32_t saved = optionword;
    optionword |= OW_CONSOLE;
    EXPECT_EQ(arbin_readchar(p[0], 0), 'x');
    optionword &= ~OW_CONSOLE;
    EXPECT_EQ(arbin_readchar(p[0], 0), 0);   // a pipe is not a terminal: still the stream
    optionword = saved;
    arbin_keyq = nullptr;
    EXPECT_EQ(asked, 0);
    close(p[0]);
}

#ifndef _WIN32
TEST(ArbinPosix, TerminalInputComesFromTheKeyboardQueueUnlessConsoleStyle) {
    int master, tty;
    ASSERT_TRUE(ptypair(&master, &tty));
    static int lastwait;
    arbin_keyq = [](int wait) { return lastwait = wait, wait ? 66 : -2; };
    uint32_t saved = optionword;
    optionword &= ~OW_CONSOLE;
    EXPECT_EQ(arbin_readchar(tty, 1), 66);
    EXPECT_EQ(lastwait, 1);
    EXPECT_EQ(arbin_readchar(tty, 0), -2);
    optionword |= OW_CONSOLE;
    ASSERT_EQ(write(master, "q\n", 2), 2);
    EXPECT_EQ(arbin_readchar(tty, 1), 'q');
    optionword = saved;
    arbin_keyq = nullptr;
    close(tty);
    close(master);
}
#endif

}  // namespace
