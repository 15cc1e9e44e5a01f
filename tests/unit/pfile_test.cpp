// Files written whole before they take their names, and the sweep of what
// writers that died left beside them.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pfile.h"
#include "platform/pposix.h"

namespace {

class NewFile : public ::testing::Test {
protected:
    std::string dir;
    // a folder of the process's own, emptied after each test
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() / ("pfile" + std::to_string(getpid()))).generic_string();
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(std::filesystem::create_directory(dir));
    }
    void TearDown() override {
        pfile_iohook = nullptr;
        std::filesystem::remove_all(dir);
    }
    std::string file(const char* name) const { return dir + "/" + name; }
    std::vector<std::string> names() const {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(dir)) r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }
    void put(const std::string& path, const char* text) const { std::ofstream(path, std::ios::binary) << text; }
    std::string get(const std::string& path) const {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

// The file of no name refused: every new file has a temporary name from the start.
int tempnamed(int step) { return step == PIO_TMPFILE ? EOPNOTSUPP : 0; }

// Made either way, a new file is found under its name only once installed;
// installed to replace it takes the place of the file there, installed to
// be kept it fails while a file has the name and leaves that file alone.
class NewFileMade : public NewFile, public ::testing::WithParamInterface<bool> {};

TEST_P(NewFileMade, TakesItsNameOnlyWhenInstalled) {
    if (GetParam()) pfile_iohook = tempnamed;
    std::string target = file("t.vws"), kept = file("k.vcf");
    put(target, "old");
    for (bool keep : {false, true}) {
        const std::string& path = keep ? kept : target;
        PfileNew f;
        int fd = pfile_newbeside(path.c_str(), &f);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(fwriteall(fd, "new", 3));
        EXPECT_EQ(get(target), keep ? "newer" : "old");
        EXPECT_FALSE(std::filesystem::exists(kept));
        if (keep) {
            put(kept, "theirs");
            EXPECT_FALSE(pfile_install(&f, path.c_str(), true));
            EXPECT_EQ(errno, EEXIST);
            EXPECT_EQ(get(kept), "theirs");
            pfile_dropnew(&f);
            close(fd);
            std::filesystem::remove(kept);
            fd = pfile_newbeside(path.c_str(), &f);
            ASSERT_GE(fd, 0);
            ASSERT_TRUE(fwriteall(fd, "new", 3));
        }
        ASSERT_TRUE(pfile_install(&f, path.c_str(), keep));
        // still open, and written through under the new name
        ASSERT_TRUE(fwriteall(fd, "er", 2));
        close(fd);
        EXPECT_EQ(get(path), "newer");
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"k.vcf", "t.vws"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, NewFileMade, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Named" : "Unnamed"; });

// A sweep for a name removes the temporary files of writers of that name
// that died, and leaves those of a writer that lives and of other names.
TEST_F(NewFile, ASweepRemovesWhatDeadWritersOfItsNameLeft) {
    std::string target = file("w.vws"), other = file("other.vws");
    size_t dl = dir.size() + 1;
    char dead[4096], elsewhere[4096];
    ASSERT_GT(pfile_tempname(target.c_str(), dl, dead, sizeof dead, true), 0u);
    ASSERT_GT(pfile_tempname(other.c_str(), dl, elsewhere, sizeof elsewhere, true), 0u);
    put(dead, "left");
    put(elsewhere, "left");
    pfile_iohook = tempnamed;
    PfileNew live;
    int fd = pfile_newbeside(target.c_str(), &live);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(names().size(), 3u);
    pfile_sweep(target.c_str());
    std::vector<std::string> now = names();
    EXPECT_EQ(std::count(now.begin(), now.end(), std::filesystem::path(dead).filename().string()), 0);
    EXPECT_EQ(std::count(now.begin(), now.end(), std::filesystem::path(elsewhere).filename().string()), 1);
    EXPECT_EQ(now.size(), 2u);
    pfile_dropnew(&live);
    close(fd);
    EXPECT_EQ(names(), (std::vector<std::string>{std::filesystem::path(elsewhere).filename().string()}));
}

// The temporary names of one target share their start and their length, in
// whatever case the target is given; another target's start differs.
TEST(PfileTempName, IsTheFolderQuoTheTargetsDigitsAndRandomOnes) {
    char a[64], b[64], c[64], d[64];
    ASSERT_EQ(pfile_tempname("dir/Ws.vws", 4, a, sizeof a, true), 4 + PFILE_TEMPLEN);
    ASSERT_EQ(pfile_tempname("dir/wS.VWS", 4, b, sizeof b, true), 4 + PFILE_TEMPLEN);
    ASSERT_EQ(pfile_tempname("dir/ws.vws", 4, c, sizeof c, false), 4 + PFILE_TEMPSTART);
    ASSERT_EQ(pfile_tempname("dir/wt.vws", 4, d, sizeof d, false), 4 + PFILE_TEMPSTART);
    EXPECT_EQ(std::string(a, 7), "dir/QUO");
    EXPECT_EQ(std::string(a, 4 + PFILE_TEMPSTART), c);
    EXPECT_EQ(std::string(b, 4 + PFILE_TEMPSTART), c);
    EXPECT_NE(std::string(a), std::string(b));
    EXPECT_NE(std::string(c), std::string(d));
    EXPECT_EQ(pfile_tempname("dir/ws.vws", 4, a, 4 + PFILE_TEMPLEN, true), 0u);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

}  // namespace
