// The buffered descriptor I/O: what is buffered and what goes straight
// through, refills to block boundaries, descriptor changes, reset and drain.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "format/fdbuf.h"
#include "platform/pposix.h"

namespace {

#ifdef O_BINARY
constexpr int BINARY = O_BINARY;
#else
constexpr int BINARY = 0;
#endif

class FdBuf : public testing::Test {
protected:
    std::vector<std::string> made;
    void TearDown() override {
        fdbuf_reset();
        for (int fd : fds) ::close(fd);
        for (const std::string& f : made) std::filesystem::remove(f);
    }
    std::vector<int> fds;
    // A new file of n bytes (byte i is i mod 251) open for reading and writing.
    int file(size_t n) {
        std::string name = (std::filesystem::temp_directory_path() /
                            ("fdbuf" + std::to_string(getpid()) + "_" + std::to_string(made.size())))
                               .string();
        made.push_back(name);
        int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | BINARY, 0600);
        EXPECT_GE(fd, 0);
        std::vector<uint8_t> d(n);
        for (size_t i = 0; i < n; i++) d[i] = uint8_t(i % 251);
        if (n) EXPECT_EQ(::write(fd, d.data(), n), ssize_t(n));
        ::lseek(fd, 0, SEEK_SET);
        fds.push_back(fd);
        return fd;
    }
    static long long size(int fd) { return ::lseek(fd, 0, SEEK_END); }
};

TEST_F(FdBuf, SmallWritesWaitInTheBufferUntilAnotherDescriptor) {
    int a = file(0), b = file(0);
    std::vector<uint8_t> d(100, 7);
    EXPECT_EQ(fdbuf_write(a, d.data(), 100), 100);
    EXPECT_EQ(fdbuf_write(a, d.data(), 100), 100);
    EXPECT_EQ(fdbuf_held(), 200u);
    EXPECT_EQ(size(a), 0);
    EXPECT_EQ(fdbuf_write(b, d.data(), 10), 10);
    EXPECT_EQ(size(a), 200);
    EXPECT_EQ(fdbuf_held(), 10u);
    EXPECT_EQ(fdbuf_flush(), 0);
    EXPECT_EQ(size(b), 10);
    EXPECT_EQ(fdbuf_held(), 0u);
}

TEST_F(FdBuf, LargeWriteGoesStraightThrough) {
    int a = file(0);
    std::vector<uint8_t> d(5000, 1);
    EXPECT_EQ(fdbuf_write(a, d.data(), 5000), 5000);
    EXPECT_EQ(size(a), 5000);
    EXPECT_EQ(fdbuf_held(), 0u);
}

TEST_F(FdBuf, WriteThatOverflowsSendsTheBufferFirst) {
    int a = file(0);
    std::vector<uint8_t> d(3000, 2);
    EXPECT_EQ(fdbuf_write(a, d.data(), 3000), 3000);
    EXPECT_EQ(fdbuf_write(a, d.data(), 3000), 3000);
    EXPECT_EQ(size(a), 3000);
    EXPECT_EQ(fdbuf_held(), 3000u);
}

TEST_F(FdBuf, WriteErrorIsMinusOne) {
    std::vector<uint8_t> d(5000, 2);
    EXPECT_EQ(fdbuf_write(-5, d.data(), 5000), -1);
}

TEST_F(FdBuf, ShortFileGivesWhatItHas) {
    int a = file(3);
    uint8_t d[8] = {};
    EXPECT_EQ(fdbuf_read(a, d, 8), 3u);
    EXPECT_EQ(d[2], 2);
}

TEST_F(FdBuf, RefillRunsToTheNextBlockBoundary) {
    int a = file(10000);
    ::lseek(a, 1020, SEEK_SET);
    uint8_t d[10];
    EXPECT_EQ(fdbuf_read(a, d, 10), 10u);
    EXPECT_EQ(d[0], uint8_t(1020 % 251));
    EXPECT_EQ(fdbuf_held(), 1018u);   // 1028 read: up to 2048
    EXPECT_EQ(::lseek(a, 0, SEEK_CUR), 2048);
    // the next read is served from the buffer
    EXPECT_EQ(fdbuf_read(a, d, 10), 10u);
    EXPECT_EQ(d[0], uint8_t(1030 % 251));
    EXPECT_EQ(::lseek(a, 0, SEEK_CUR), 2048);
}

TEST_F(FdBuf, RefillCoversTheRestInWholeBlocks) {
    int a = file(10000);
    ::lseek(a, 1000, SEEK_SET);
    std::vector<uint8_t> d(3000);
    EXPECT_EQ(fdbuf_read(a, d.data(), 3000), 3000u);
    EXPECT_EQ(::lseek(a, 0, SEEK_CUR), 4096);   // 24 + 3 × 1024
    EXPECT_EQ(fdbuf_held(), 96u);
    EXPECT_EQ(d[2999], uint8_t(3999 % 251));
}

TEST_F(FdBuf, WholeBuffersAreReadDirectly) {
    int a = file(10000);
    std::vector<uint8_t> d(9000);
    EXPECT_EQ(fdbuf_read(a, d.data(), 9000), 9000u);
    for (size_t i : {size_t(0), size_t(4095), size_t(4096), size_t(8999)}) EXPECT_EQ(d[i], uint8_t(i % 251)) << i;
}

TEST_F(FdBuf, ResetDropsUnreadInput) {
    int a = file(3000);
    uint8_t d[10];
    EXPECT_EQ(fdbuf_read(a, d, 10), 10u);
    EXPECT_EQ(fdbuf_reset(), 1);
    EXPECT_EQ(fdbuf_reset(), 0);
    // the next read starts from the descriptor again: past the refill
    EXPECT_EQ(fdbuf_read(a, d, 10), 10u);
    EXPECT_EQ(d[0], uint8_t(1024 % 251));
}

// A change of descriptor with unread input used to end the process; the
// input now goes back to a file that can seek.
TEST_F(FdBuf, ChangeOfDescriptorPutsUnreadInputBack) {
    int a = file(3000), b = file(0);
    uint8_t d[10];
    EXPECT_EQ(fdbuf_read(a, d, 10), 10u);
    EXPECT_EQ(fdbuf_write(b, d, 10), 10);
    EXPECT_EQ(::lseek(a, 0, SEEK_CUR), 10);
    EXPECT_EQ(fdbuf_read(a, d, 10), 10u);
    EXPECT_EQ(d[0], 10);
}

// A buffer that carries its own write (the session's console writer): every
// byte goes through it, in the pieces the shared buffer would send, and a
// write it cuts short is followed by one for the rest.
struct Sent {
    std::vector<size_t> calls;   // the count of each call
    std::string bytes;
    size_t most = SIZE_MAX;      // a call takes at most this many
    int fail = 0;                // errno of a failing call, 0 for none
};
Sent sent;
long long recorder(int, const void* src, size_t n) {
    if (sent.fail) {
        errno = sent.fail;
        return -1;
    }
    if (n > sent.most) n = sent.most;
    sent.calls.push_back(n);
    sent.bytes.append(static_cast<const char*>(src), n);
    return (long long)n;
}

struct OwnWriteCase {
    const char* name;
    std::vector<size_t> writes;   // then a flush
    size_t most;
    std::vector<size_t> calls;
};
class FdBufOwnWrite : public testing::TestWithParam<OwnWriteCase> {};
TEST_P(FdBufOwnWrite, BytesGoThroughTheBuffersWrite) {
    const OwnWriteCase& c = GetParam();
    sent = Sent{};
    sent.most = c.most;
    static ::FdBuf b{.writefn = recorder};
    std::string all;
    for (size_t n : c.writes) {
        std::string piece(n, char('a' + all.size() % 26));
        all += piece;
        EXPECT_EQ(fdbuf_write(&b, 7, piece.data(), n), (long long)n);
    }
    EXPECT_EQ(fdbuf_flush(&b), 0);
    EXPECT_EQ(sent.calls, c.calls);
    EXPECT_EQ(sent.bytes, all);
    EXPECT_EQ(fdbuf_held(&b), 0u);
    EXPECT_EQ(fdbuf_held(), 0u);   // the shared buffer saw nothing
}
INSTANTIATE_TEST_SUITE_P(
    Cases, FdBufOwnWrite,
    testing::Values(OwnWriteCase{"SmallWritesInOneCall", {100, 100}, SIZE_MAX, {200}},
                    OwnWriteCase{"PastTheBufferInPieces", {5000}, SIZE_MAX, {4096, 904}},
                    OwnWriteCase{"BufferedThenPastIt", {10, 5000}, SIZE_MAX, {10, 4096, 904}},
                    OwnWriteCase{"ShortWritesGoOnForTheRest", {3000}, 1000, {1000, 1000, 1000}},
                    OwnWriteCase{"ShortDirectWritesGoOn", {5000}, 3000, {3000, 2000}}),
    [](const testing::TestParamInfo<OwnWriteCase>& i) { return std::string(i.param.name); });

TEST(FdBufOwnWriteFails, AFailedWriteIsMinusOneWithItsErrorAndDropsTheBytes) {
    static ::FdBuf b{.writefn = recorder};
    sent = Sent{};
    sent.fail = EPIPE;
    EXPECT_EQ(fdbuf_write(&b, 1, "abc", 3), 3);
    EXPECT_EQ(fdbuf_flush(&b), -1);
    EXPECT_EQ(errno, EPIPE);
    EXPECT_EQ(fdbuf_held(&b), 0u);
    std::string big(5000, 'x');
    EXPECT_EQ(fdbuf_write(&b, 1, big.data(), big.size()), -1);
    sent.fail = 0;
}

#ifndef _WIN32
// Output for descriptor 0 was dropped as though written.
TEST_F(FdBuf, OutputForDescriptorZeroIsWritten) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    int saved = ::dup(0);
    ASSERT_EQ(::dup2(p[1], 0), 0);
    EXPECT_EQ(fdbuf_write(0, "abc", 3), 3);
    EXPECT_EQ(fdbuf_flush(), 0);
    ::dup2(saved, 0);
    ::close(saved);
    char b[4] = {};
    EXPECT_EQ(::read(p[0], b, 3), 3);
    EXPECT_STREQ(b, "abc");
    ::close(p[0]), ::close(p[1]);
}

TEST_F(FdBuf, PipeReadTakesWhatIsWaiting) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    fds.push_back(p[0]), fds.push_back(p[1]);
    ASSERT_EQ(::write(p[1], "0123456789", 10), 10);
    EXPECT_EQ(fdbuf_avail(p[0]), 10);
    char b[4] = {};
    EXPECT_EQ(fdbuf_read(p[0], b, 3), 3u);
    EXPECT_STREQ(b, "012");
    EXPECT_EQ(fdbuf_held(), 7u);
    EXPECT_EQ(fdbuf_avail(p[0]), 0);
}

TEST_F(FdBuf, DrainLeavesNothingWaiting) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    fds.push_back(p[0]), fds.push_back(p[1]);
    ASSERT_EQ(::write(p[1], "0123456789", 10), 10);
    fdbuf_drain(p[0]);
    EXPECT_EQ(fdbuf_avail(p[0]), 0);
    EXPECT_EQ(fdbuf_held(), 0u);
}

// A pipe cannot seek: unread input is dropped when the descriptor changes.
TEST_F(FdBuf, ChangeOfDescriptorDropsAPipesInput) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    fds.push_back(p[0]), fds.push_back(p[1]);
    int b = file(0);
    ASSERT_EQ(::write(p[1], "0123456789", 10), 10);
    char d[4];
    EXPECT_EQ(fdbuf_read(p[0], d, 3), 3u);
    EXPECT_EQ(fdbuf_write(b, d, 3), 3);
    EXPECT_EQ(fdbuf_held(), 3u);
}

// A pipe whose reader has gone: the write that meets it is -1 with EPIPE,
// never the signal that would end the process (SIGPIPE's default action is
// set here so that a raised signal would show); nothing stays buffered.
using FdBufPosix = FdBuf;
TEST_F(FdBufPosix, ABrokenPipeIsAWriteError) {
    void (*was)(int) = std::signal(SIGPIPE, SIG_DFL);
    int p[2], q[2];
    ASSERT_EQ(pipe(p), 0);
    ASSERT_EQ(pipe(q), 0);
    fds.push_back(p[1]), fds.push_back(q[1]);
    ::close(p[0]), ::close(q[0]);
    std::vector<uint8_t> d(5000, 3);
    // buffered: the flush meets it
    EXPECT_EQ(fdbuf_write(p[1], d.data(), 100), 100);
    EXPECT_EQ(fdbuf_flush(), -1);
    EXPECT_EQ(errno, EPIPE);
    EXPECT_EQ(fdbuf_held(), 0u);
    // past the buffer: the direct write meets it
    EXPECT_EQ(fdbuf_write(q[1], d.data(), 5000), -1);
    EXPECT_EQ(errno, EPIPE);
    EXPECT_EQ(fdbuf_held(), 0u);
    std::signal(SIGPIPE, was);
}

TEST_F(FdBuf, StopEndsADirectRead) {
    int a = file(10000);
    std::vector<uint8_t> d(9000);
    fdbuf_stop = true;
    EXPECT_EQ(fdbuf_read(a, d.data(), 9000), 0u);
    fdbuf_stop = false;
}

// The read of terminals and pipes: what has come, without waiting for a
// whole count; held bytes first, through the buffer's own read.
long long upper(int fd, void* dest, size_t n) {
    ssize_t k = ::read(fd, dest, n);
    for (ssize_t i = 0; i < k; i++) static_cast<char*>(dest)[i] = char(std::toupper(static_cast<char*>(dest)[i]));
    return k;
}
TEST_F(FdBuf, FillGivesWhatAPipeHasThroughTheBuffersRead) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    fds.push_back(p[0]), fds.push_back(p[1]);
    static ::FdBuf keys{.readfn = upper};
    fdbuf_reset(&keys);
    ASSERT_EQ(::write(p[1], "abcdefghij", 10), 10);
    // the writer stays open: a read of the whole count would wait here
    EXPECT_EQ(fdbuf_fill(&keys, p[0]), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(keys.data + keys.rd), 10), "ABCDEFGHIJ");
    keys.rd += 4;
    // held bytes come first: no read
    EXPECT_EQ(fdbuf_fill(&keys, p[0]), 6u);
    // an exchange through the shared buffer leaves the keys held
    int f = file(0);
    EXPECT_EQ(fdbuf_write(f, "xyz", 3), 3);
    EXPECT_EQ(fdbuf_flush(), 0);
    EXPECT_EQ(fdbuf_held(&keys), 6u);
    keys.rd = keys.wr;
    ASSERT_EQ(::write(p[1], "k", 1), 1);
    EXPECT_EQ(fdbuf_fill(&keys, p[0]), 1u);
    EXPECT_EQ(keys.data[keys.rd], 'K');
    keys.rd++;
    ::close(p[1]);
    fds.pop_back();
    EXPECT_EQ(fdbuf_fill(&keys, p[0]), 0u);   // the end of the input
}
#endif

}  // namespace
