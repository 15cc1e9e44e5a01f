// Standard-stream records: what each encoding and newline style writes, the
// naming of encodings, and the newline style learnt from what is read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/stdstream.h"
#include "session/console.h"

namespace {

constexpr int FD = 9;

// Descriptor fd moved to 9; with 9 free, fd may be 9 itself.
bool moveto9(int fd) {
    if (fd == FD) return true;
    bool ok = dup2(fd, FD) != -1;
    close(fd);
    return ok;
}

// Descriptor 9 opened on a fresh file for each test.
class StdStreams : public testing::Test {
protected:
    // Each test process its own file: the tests may run side by side.
    std::string name =
        (std::filesystem::temp_directory_path() / ("quorel-stdstream-" + std::to_string(getpid()))).string();

    void open9(const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
        int fd = open(name.c_str(), O_RDWR | O_APPEND);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(moveto9(fd));
        keyreadreset();
    }
    std::string written() {
        std::ifstream f(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    void TearDown() override {
        close(FD);
        setstreamencoding(-1, SENC_UNKNOWN, SNL_UNKNOWN);
        keyreadreset();
        std::filesystem::remove(name);
    }
};

TEST_F(StdStreams, EachEncodingAndNewlineWritesItsBytes) {
    struct Case {
        const char* encoding;
        int32_t newline;
        std::vector<int32_t> chars;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-16LE", SNL_UNKNOWN, {0x1F600, 'A'}, std::string("\x3D\xD8\x00\xDE\x41\x00", 6)},
        {"UTF-16BE", SNL_UNKNOWN, {0x1F600}, std::string("\xD8\x3D\xDE\x00", 4)},
        {"UTF-32LE", SNL_UNKNOWN, {0x2373}, std::string("\x73\x23\x00\x00", 4)},
        {"UTF-32BE", SNL_UNKNOWN, {'A'}, std::string("\x00\x00\x00\x41", 4)},
        {"UTF-8", SNL_UNKNOWN, {0x2373, 0x1F600}, "\xE2\x8D\xB3\xF0\x9F\x98\x80"},
        {"ASCII", SNL_UNKNOWN, {'a', 0xE9}, "a?"},
        // 13 is the stream's newline: CR LF until the style is known.
        {"UTF-8", SNL_UNKNOWN, {'a', 13}, "a\r\n"},
        {"UTF-8", SNL_CRLF, {13}, "\r\n"},
        {"UTF-8", SNL_LF, {13}, "\n"},
        {"UTF-8", SNL_NEL, {13}, "\xC2\x85"},
        {"UTF-16LE", SNL_LF, {13}, std::string("\x0A\x00", 2)},
        {"UTF-8", SNL_LF, {10}, "\n"},
    };
    for (const Case& c : cases) {
        open9("");
        ASSERT_GE(setencodingbyname(FD, c.encoding, c.newline), 0) << c.encoding;
        for (int32_t ch : c.chars) EXPECT_EQ(streamputchar(FD, ch), 4) << c.encoding;
        close(FD);
        EXPECT_EQ(written(), c.bytes) << c.encoding << " newline " << c.newline;
    }
}

TEST_F(StdStreams, NewlineStyleFourFailsEveryNewline) {
    open9("");
    ASSERT_EQ(setencodingbyname(FD, "UTF-8", SNL_FAIL), SENC_UTF8);
    EXPECT_EQ(streamputchar(FD, 13), -1);
    EXPECT_EQ(streamputchar(FD, 'a'), 4);
    close(FD);
    EXPECT_EQ(written(), "a");
}

TEST_F(StdStreams, UnknownNamesAndBadArgumentsChangeNothing) {
    open9("");
    ASSERT_EQ(setencodingbyname(FD, "UTF-16BE", SNL_LF), SENC_UTF16BE);
    EXPECT_EQ(setencodingbyname(FD, "utf-8", SNL_LF), -1);   // names are case-sensitive
    EXPECT_EQ(setencodingbyname(FD, "UTF-8", 5), -1);
    EXPECT_EQ(setencodingbyname(10, "UTF-8", SNL_LF), -1);
    EXPECT_EQ(setencodingbyname(-2, "UTF-8", SNL_LF), -1);
    EXPECT_EQ(stdstreaminfo(FD)->encoding, SENC_UTF16BE);
    EXPECT_EQ(setencodingbyname(-1, "UTF-32LE", SNL_LF), SENC_UTF32LE);
    for (int fd = 0; fd < NSTDSTREAMS; fd++) EXPECT_EQ(stdstreaminfo(fd)->newline, SNL_LF);
}

// The first newline read sets the style that a written newline takes.
TEST_F(StdStreams, TheFirstNewlineReadSetsTheStyle) {
    struct Case {
        std::string input;
        int32_t style;
        std::vector<int32_t> read;
    };
    const Case cases[] = {
        {"a\r\nb\nc", SNL_CRLF, {'a', 10, 'b', 10, 'c', -1}},
        {"a\nb\r\n", SNL_LF, {'a', 10, 'b', 10, -1}},
        {"\xC2\x85x\r\ry", SNL_NEL, {10, 'x', 10, 10, 'y', -1}},
        {"a\x0B\x0C\xE2\x80\xA8", SNL_UNKNOWN, {'a', 10, 10, 10, -1}},
        {std::string("\r\0", 2), SNL_CRLF, {10, 0, -1}},
    };
    for (const Case& c : cases) {
        open9(c.input);
        std::vector<int32_t> got;
        for (size_t i = 0; i < c.read.size(); i++) got.push_back(streamgetchar(FD));
        EXPECT_EQ(got, c.read) << c.input;
        EXPECT_EQ(stdstreaminfo(FD)->newline, c.style) << c.input;
        close(FD);
        setstreamencoding(FD, SENC_UNKNOWN, SNL_UNKNOWN);
    }
}

// The mark is found on a pipe too; without one the bytes are UTF-8 from the first.
TEST_F(StdStreams, APipesByteOrderMarkChoosesItsEncoding) {
    struct Case {
        std::string bytes;
        int32_t encoding;
        std::vector<int32_t> read;
    };
    const Case cases[] = {
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), SENC_UTF16LE, {0x1F600, -1}},
        {std::string("\xFE\xFF\x23\x73", 4), SENC_UTF16BE, {0x2373, -1}},
        {"\xEF\xBB\xBF\xE2\x8D\xB3", SENC_UTF8, {0x2373, -1}},
        {"\xE2\x8D\xB3", SENC_UNKNOWN, {0x2373, -1}},
        {"\xFF", SENC_UNKNOWN, {0xFFFD, -1}},
    };
    for (const Case& c : cases) {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        ASSERT_EQ(write(p[1], c.bytes.data(), c.bytes.size()), ssize_t(c.bytes.size()));
        close(p[1]);
        ASSERT_TRUE(moveto9(p[0]));
        keyreadreset();
        std::vector<int32_t> got;
        for (size_t i = 0; i < c.read.size(); i++) got.push_back(streamgetchar(FD));
        EXPECT_EQ(stdstreaminfo(FD)->encoding, c.encoding) << &c - cases;
        EXPECT_EQ(got, c.read) << &c - cases;
        close(FD);
        setstreamencoding(FD, SENC_UNKNOWN, SNL_UNKNOWN);
    }
}

}  // namespace
