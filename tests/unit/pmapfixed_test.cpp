// File views copy on write at a fixed address, as external workspaces are
// mapped: the view lies exactly where asked or not at all, never over memory
// in use, writes stay private, and the page counts tell written pages from
// those still shared with the file.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/pmap.h"
#include "platform/pmem.h"

namespace {

class PmapFixedPosix : public ::testing::Test {
protected:
    std::string path;
    size_t page = pmem_pagesize();
    size_t len = 4 * pmem_pagesize();
    void SetUp() override {
        path = ::testing::TempDir() + "pmapfixed_" + std::to_string(getpid()) + ".bin";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (size_t i = 0; i < len; i++) std::fputc(int(i / page + 'a'), f);
        std::fclose(f);
    }
    void TearDown() override { std::remove(path.c_str()); }
    // An address the system has just given back: free for the test's view.
    char* freeaddress() {
        void* p = mmap(nullptr, len, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(p, MAP_FAILED);
        munmap(p, len);
        return static_cast<char*>(p);
    }
    int openfile() {
        int err;
        bool missing;
        return pmap_open(path.c_str(), false, &err, &missing);
    }
};

TEST_F(PmapFixedPosix, TheViewLiesWhereAskedAndWritesStayPrivate) {
    int fd = openfile();
    ASSERT_GE(fd, 0);
    char* at = freeaddress();
    ASSERT_EQ(pmap_fixed(fd, at, len), 0);
    pmap_close(fd);   // the view outlives the descriptor
    EXPECT_EQ(at[0], 'a');
    EXPECT_EQ(at[3 * page + 7], 'd');
    at[page] = 'X';
    uint64_t priv = 0, shared = 0;
    size_t ps = 0;
    ASSERT_TRUE(pmap_pagestats(at, len, &priv, &shared, &ps));
    EXPECT_EQ(ps, page);
    EXPECT_EQ(priv, 1u);
    EXPECT_EQ(shared, 3u);
    EXPECT_EQ(pmap_unfixed(at, len), 0);
    // the file never saw the write
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, long(page), SEEK_SET);
    EXPECT_EQ(std::fgetc(f), 'b');
    std::fclose(f);
}

TEST_F(PmapFixedPosix, MemoryInUseIsNeverMappedOver) {
    char* at = freeaddress();
    void* held = mmap(at + page, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    ASSERT_EQ(held, at + page);
    std::memset(held, 7, page);
    int fd = openfile();
    ASSERT_GE(fd, 0);
    EXPECT_NE(pmap_fixed(fd, at, len), 0);
    pmap_close(fd);
    EXPECT_EQ(static_cast<char*>(held)[0], 7);
    munmap(held, page);
}

}  // namespace
#endif
