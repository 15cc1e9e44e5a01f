// The system calls of an append that grows a component file without a
// journal: at most three writes (the block with the free-space node that now
// follows it, the index block, the header) and no seek, whatever the file's
// properties; an append right after another reads nothing, the blocks it
// walks kept from the one before, while after any other operation it reads
// them again.  A journaled file still forces each append as its level asks.
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "cffixture.h"

namespace {

struct AppendCase {
    const char* name;
    const char32_t* props;    // of the new file
    const char32_t* before;   // run just before the append counted
    bool reads;               // the append reads the file
};

void PrintTo(const AppendCase& c, std::ostream* os) { *os << c.name; }

class CfAppendCalls : public CfFixture, public ::testing::WithParamInterface<AppendCase> {
protected:
    // The calls of one append of a small nested array (the 20th component:
    // no new index block) after before.
    PfileCalls append(const char32_t* props, const char32_t* before) {
        std::u32string make = U"c←(⍳10)'abcdefgh'(2 2⍴1.5) ⋄ '" + text(dir + "/f") + U"'(⎕FCREATE" + props +
                              U")1 ⋄ {}{c ⎕FAPPEND 1}¨⍳18";
        EXPECT_EQ(runquiet(make.c_str()), 0u);
        EXPECT_EQ(runquiet(before), 0u);
        pfilecalls = PfileCalls{};
        EXPECT_EQ(runquiet(U"{}c ⎕FAPPEND 1"), 0u);
        PfileCalls n = pfilecalls;
        EXPECT_EQ(runquiet(U"(⎕FREAD¨1,¨⍳19)≡19⍴⊂c"), 0u);
        EXPECT_EQ(runquiet(U"⎕FUNTIE 1"), 0u);
        return n;
    }
};

// Where locks keep writers off their bytes (Windows) the header takes two
// writes, around the lock bytes.
const UW MOSTWRITES = fdlock_advisory() ? 3 : 4;

TEST_P(CfAppendCalls, WritesAtMostThreeTimesAndNeverSeeks) {
    const AppendCase& c = GetParam();
    PfileCalls n = append(c.props, c.before);
    EXPECT_LE(n.writes, MOSTWRITES);
    EXPECT_EQ(n.seeks, 0u);
    if (c.reads) {
        EXPECT_GT(n.reads, 0u);
    } else {
        EXPECT_EQ(n.reads, 0u);
    }
}

const AppendCase appendcases[] = {
    {"AfterAnAppend", U"⍠('J' 0)", U"{}c ⎕FAPPEND 1", false},
    {"WithChecksumsAfterAnAppend", U"⍠('J' 0)('C' 1)", U"{}c ⎕FAPPEND 1", false},
    {"WithoutChecksumsAfterAnAppend", U"⍠('J' 0)('C' 0)", U"{}c ⎕FAPPEND 1", false},
    {"AfterARead", U"⍠('J' 0)", U"{}⎕FREAD 1 3", true},
    {"AfterASize", U"⍠('J' 0)", U"{}⎕FSIZE 1", true},
    {"AfterAReplace", U"⍠('J' 0)", U"c ⎕FREPLACE 1 2", true},
    {"AfterADrop", U"⍠('J' 0)", U"{}c ⎕FAPPEND 1 ⋄ ⎕FDROP 1 ¯1", true},
};
INSTANTIATE_TEST_SUITE_P(Cases, CfAppendCalls, ::testing::ValuesIn(appendcases),
                         [](const ::testing::TestParamInfo<AppendCase>& i) { return std::string(i.param.name); });

// The file untied and tied again reads its blocks afresh.
TEST_F(CfAppendCalls, AFileTiedAgainReadsItsBlocksAfresh) {
    std::u32string again = U"⎕FUNTIE 1 ⋄ '" + text(dir + "/f") + U"'⎕FTIE 1";
    PfileCalls n = append(U"⍠('J' 0)", again.c_str());
    EXPECT_LE(n.writes, MOSTWRITES);
    EXPECT_EQ(n.seeks, 0u);
    EXPECT_GT(n.reads, 0u);
}

// Between appends only the index blocks the last one walked or made stay:
// right after an append that made a new leaf block (the 17th component) or
// a new top level (the 257th), the next append still reads nothing, and the
// older blocks it let go read back from the file.
TEST_F(CfAppendCalls, AnAppendAfterANewIndexBlockReadsNothing) {
    for (int made : {17, 257}) {
        SCOPED_TRACE(made);
        std::u32string make = U"'" + text(dir + "/n") + U"'(⎕FCREATE⍠('J' 0))1 ⋄ {}{⍵ ⎕FAPPEND 1}¨⍳" +
                              text(std::to_string(made));
        ASSERT_EQ(runquiet(make.c_str()), 0u);
        pfilecalls = PfileCalls{};
        EXPECT_EQ(runquiet(U"{}0 ⎕FAPPEND 1"), 0u);
        EXPECT_EQ(pfilecalls.reads, 0u);
        EXPECT_LE(pfilecalls.writes, MOSTWRITES);
        EXPECT_EQ(pfilecalls.seeks, 0u);
        std::u32string check = U"((⍳" + text(std::to_string(made)) + U"),0)≡⎕FREAD 1(⍳" +
                               text(std::to_string(made + 1)) + U")";
        EXPECT_EQ(runquiet((U"{}÷" + check).c_str()), 0u);   // 0 divides into DOMAIN ERROR
        ASSERT_EQ(runquiet(U"⎕FUNTIE 1"), 0u);
        std::remove((dir + "/n.vcf").c_str());
    }
}

// A journaled file forces its journal and its changes at every append as
// before: none at level 1, once at level 2, twice at level 3.
TEST_F(CfAppendCalls, AJournaledAppendIsForcedAsItsLevelAsks) {
    const int want[] = {0, 1, 2};
    for (int level = 1; level <= 3; level++) {
        SCOPED_TRACE(level);
        std::u32string make = U"'" + text(dir + "/j") + U"'(⎕FCREATE⍠('C' 1)('J' " + char32_t(U'0' + level) +
                              U"))1 ⋄ {}(⍳10)⎕FAPPEND 1";
        ASSERT_EQ(runquiet(make.c_str()), 0u);
        flushes = 0;
        pfile_iohook = countflush;
        EXPECT_EQ(runquiet(U"{}(⍳10)⎕FAPPEND 1"), 0u);
        pfile_iohook = nullptr;
        EXPECT_EQ(flushes, want[level - 1]);
        ASSERT_EQ(runquiet(U"⎕FUNTIE 1"), 0u);
        std::remove((dir + "/j.vcf").c_str());
    }
}

}  // namespace
