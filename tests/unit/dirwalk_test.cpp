// The directory walker that the file-system functions, )LIB and the
// session's file-name completion share: which entries it hands over, how it
// ends, and that an error inside a walk closes every listing it opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "dmxfixture.h"
#include "files/pff.h"

namespace {

namespace fs = std::filesystem;

class DirWalk : public DmxFixture {
protected:
    fs::path root;
    void SetUp() override {
        DmxFixture::SetUp();
        root = fs::temp_directory_path() / ("quorel_dirwalk_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "sub" / "deeper");
        for (const char* f : {"a.txt", "b.vws", ".hidden", "sub/c", "sub/deeper/d"}) std::fclose(std::fopen((root / f).string().c_str(), "w"));
    }
    void TearDown() override {
        fs::remove_all(root);
        DmxFixture::TearDown();
    }
    // The entries of one walk (names relative to the walked folder).
    std::set<std::string> walk(const fs::path& dir, bool hidden) {
        static std::set<std::string> seen;
        seen.clear();
        char buf[WALKCAP];
        std::strcpy(buf, dir.string().c_str());
        size_t len = std::strlen(buf);
        dirwalk(buf, len, [](char* b, size_t dirlen, void*) { return seen.insert(b + dirlen), 0; }, nullptr, hidden, false);
        EXPECT_EQ(std::strlen(buf), len) << "the buffer is cut back to the folder";
        return seen;
    }
};

TEST_F(DirWalk, HandsOverEntriesButNotDotsOrHiddenOnes) {
    EXPECT_EQ(walk(root, false), (std::set<std::string>{"a.txt", "b.vws", "sub"}));
    EXPECT_EQ(walk(root, true), (std::set<std::string>{".hidden", "a.txt", "b.vws", "sub"}));
}

TEST_F(DirWalk, AFolderNameEndingInASlashIsWalkedOnce) {
    EXPECT_EQ(walk(root.string() + "/", false).size(), 3u);
}

// Nested walks from inside a callback count a whole tree.
int countall(char* buf, size_t, void* data) {
    ++*static_cast<int*>(data);
    if (fs::is_directory(buf)) dirwalk(buf, std::strlen(buf), countall, data, true, false);
    return 0;
}

TEST_F(DirWalk, WalksNestInsideCallbacks) {
    char buf[WALKCAP];
    std::strcpy(buf, root.string().c_str());
    int n = 0;
    dirwalk(buf, std::strlen(buf), countall, &n, true, false);
    EXPECT_EQ(n, 7);   // a.txt b.vws .hidden sub sub/c sub/deeper sub/deeper/d
}

TEST_F(DirWalk, ANonZeroAnswerEndsTheWalk) {
    char buf[WALKCAP];
    std::strcpy(buf, root.string().c_str());
    int calls = 0;
    int r = dirwalk(buf, std::strlen(buf), [](char*, size_t, void* d) { return ++*static_cast<int*>(d) == 2 ? 5 : 0; }, &calls,
                    true, false);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(calls, 2);
}

#ifndef _WIN32
class DirWalkPosix : public DirWalk {};

size_t openfds() {
    return size_t(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

int failinside(char* buf, size_t, void*) {
    if (fs::is_directory(buf)) return dirwalk(buf, std::strlen(buf), failinside, nullptr, true, false);
    APLERR(ERR_DOMAIN);
}

TEST_F(DirWalkPosix, AMissingFolderOrAFileGivesNothing) {
    EXPECT_TRUE(walk(root / "missing", true).empty());
    EXPECT_TRUE(walk(root / "a.txt", true).empty());
}

TEST_F(DirWalkPosix, AnErrorInsideNestedWalksClosesTheirListings) {
    size_t before = openfds();
    char buf[WALKCAP];
    std::strcpy(buf, root.string().c_str());
    EXPECT_TRUE(signal([&buf] { dirwalk(buf, std::strlen(buf), failinside, nullptr, true, false); }));
    EXPECT_EQ(openfds(), before);
}
#endif

}  // namespace
