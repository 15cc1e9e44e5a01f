// Component files on a network drive: the system may keep writes from the
// server, where other processes read them, so more of them are forced
// through.  A name that starts with two slashes counts as a server's share,
// and on POSIX systems it names the same file as one slash does, so the
// same file is tied both ways and the flushes of one update are counted.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "cffixture.h"

#ifndef _WIN32   // the names counted as a server's share are POSIX paths
namespace {

struct RemoteCase {
    const char* name;
    int level;           // journaling level
    bool shared;         // tied by ⎕FSTIE
    int local, remote;   // flushes of one ⎕FREPLACE
};

class CfRemotePosix : public CfFixture, public ::testing::WithParamInterface<RemoteCase> {
protected:
    // The flushes of one replacement through a tie of the file under name.
    int replaceflushes(const std::string& name, bool shared) {
        std::u32string tie = U"'" + text(name) + (shared ? U"'⎕FSTIE 1" : U"'⎕FTIE 1");
        EXPECT_EQ(runquiet(tie.c_str()), 0u);
        EXPECT_EQ(runquiet(U"'first'⎕FREPLACE 1 1"), 0u);   // the first update marks the file as being updated
        flushes = 0;
        pfile_iohook = countflush;
        EXPECT_EQ(runquiet(U"(⍳100)⎕FREPLACE 1 1"), 0u);
        pfile_iohook = nullptr;
        EXPECT_EQ(runquiet(U"⎕FUNTIE 1"), 0u);
        return flushes;
    }
};

TEST_P(CfRemotePosix, ForcesWritesThroughToTheServer) {
    const RemoteCase& c = GetParam();
    std::string f = dir + "/f";
    std::u32string make = U"'" + text(f) + U"'⎕FCREATE 1 ⋄ ⍬⎕FAPPEND 1 ⋄ (('C' 1)('J' " + char32_t(U'0' + c.level) +
                          U"))⎕FPROPS 1 ⋄ ⎕FUNTIE 1";
    ASSERT_EQ(runquiet(make.c_str()), 0u);
    EXPECT_EQ(replaceflushes(f, c.shared), c.local);
    EXPECT_EQ(replaceflushes("/" + f, c.shared), c.remote);
    // what the second tie wrote reads back through the first name
    std::u32string back = U"'" + text(f) + U"'⎕FTIE 1 ⋄ ⎕FREAD 1 1";
    ASSERT_EQ(runquiet(back.c_str()), 0u);
}

// An exclusive tie leaves its writes to later flushes, except when the
// header changes its length: dropping checksums and the journal shrinks it,
// asking for checksums again grows it.
TEST_F(CfRemotePosix, ForcesAHeaderOfANewLengthThrough) {
    std::string f = dir + "/f";
    int counts[2][2];
    for (int remote = 0; remote < 2; remote++) {
        std::u32string tie = U"'" + text(remote ? "/" + f : f) + (remote ? U"'⎕FTIE 1" : U"'⎕FCREATE 1");
        ASSERT_EQ(runquiet(tie.c_str()), 0u);
        const char32_t* steps[2] = {U"(('C' 0)('J' 0))⎕FPROPS 1", U"('C' 1)⎕FPROPS 1"};
        for (int i = 0; i < 2; i++) {
            flushes = 0;
            pfile_iohook = countflush;
            EXPECT_EQ(runquiet(steps[i]), 0u);
            pfile_iohook = nullptr;
            counts[remote][i] = flushes;
        }
        ASSERT_EQ(runquiet(U"⎕FUNTIE 1"), 0u);
    }
    EXPECT_EQ(counts[1][0], counts[0][0] + 1);
    EXPECT_EQ(counts[1][1], counts[0][1] + 1);
}

// Level 2 forces the record to disk before the changes as well; a shared
// tie's update goes through at its end whatever the level.
INSTANTIATE_TEST_SUITE_P(Levels, CfRemotePosix,
                         ::testing::Values(RemoteCase{"Unjournaled", 0, false, 0, 0},
                                           RemoteCase{"UnjournaledShared", 0, true, 0, 1},
                                           RemoteCase{"Level1", 1, false, 0, 0},
                                           RemoteCase{"Level1Shared", 1, true, 0, 1},
                                           RemoteCase{"Level2", 2, false, 1, 2},
                                           RemoteCase{"Level2Shared", 2, true, 1, 3},
                                           RemoteCase{"Level3", 3, false, 2, 2},
                                           RemoteCase{"Level3Shared", 3, true, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
#endif
