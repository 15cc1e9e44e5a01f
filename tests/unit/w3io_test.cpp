// The byte transfer of auxiliary tasks: w3write and w3read on a file's
// descriptor give back what went in, the count read and 0 at the end; a
// channel beyond the tasks' range is refused before anything is touched.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "appshell/w3task.h"
#include "apltest.h"
#include "platform/pnfs.h"
#include "state/aplerror.h"
#include "wsfixture.h"

namespace {

using W3Io = WsFixture;

TEST_F(W3Io, BytesWrittenReadBackWithTheirCount) {
    std::string path = owntemp("w3io");
    int fd = pnfs_open(path.c_str(), PNO_RDWR | PNO_CREATE | PNO_TRUNC, 64);
    ASSERT_GE(fd, 0);
    const char text[] = "GIF89a\x00\xff";
    EXPECT_TRUE(w3write(fd, text, 8));
    ASSERT_EQ(pnfs_seek(fd, 0), 0);
    char got[16] = {};
    EXPECT_EQ(w3read(fd, got, 5), 5);
    EXPECT_EQ(std::string(got, 5), "GIF89");
    EXPECT_EQ(w3read(fd, got, sizeof got), 3) << "what is left";
    EXPECT_EQ(std::string(got, 3), std::string("a\x00\xff", 3));
    EXPECT_EQ(w3read(fd, got, sizeof got), 0) << "the end";
    pnfs_close(fd);
    std::remove(path.c_str());
}

TEST_F(W3Io, AChannelBeyondTheTasksIsRefused) {
    char b[4];
    EXPECT_EQ(apl_catch([&] { w3read(W3MAXFD + 1, b, 4); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(apl_catch([&] { w3read(-1, b, 4); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(apl_catch([&] { w3write(W3MAXFD + 1, b, 4); }), uint32_t(ERR_DOMAIN));
}

}  // namespace
