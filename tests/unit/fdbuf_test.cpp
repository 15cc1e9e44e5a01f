// The buffered descriptor I/O: what is buffered and what goes straight
// through, refills to block boundaries, descriptor changes, reset and drain.
#include <fcntl.h>
#include <unistd.h>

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
#endif

}  // namespace
