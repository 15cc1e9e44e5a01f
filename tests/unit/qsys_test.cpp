// The refusal conditions of loads, saves, copies and clears: the order in
// which they are asked, and the rows a caller leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "apltest.h"
#include "sysfns/qsys.h"
#include "sysvarfixture.h"

namespace {

bool refuse(char* detail) {
    if (detail) detail[0] = 'x';
    return true;
}

// The refusal table with rows 1 and 2 made to refuse, put back afterwards.
class Refusals : public SysVarFixture {
protected:
    RefusalRow saved[LSR_ROWS];
    void SetUp() override {
        SysVarFixture::SetUp();
        std::copy(refusals, refusals + LSR_ROWS, saved);
    }
    void TearDown() override {
        std::copy(saved, saved + LSR_ROWS, refusals);
        SysVarFixture::TearDown();
    }
};

TEST_F(Refusals, NothingRefusesInAFreshWorkspace) {
    EXPECT_EQ(loadsave_refused(0, nullptr), 0);
}

TEST_F(Refusals, TheEarlierRowIsReportedAndSkippedRowsAreNotAsked) {
    refusals[1].check = refuse;   // an external workspace
    refusals[2].check = refuse;   // shared variables
    EXPECT_EQ(loadsave_refused(0, nullptr), 691);
    EXPECT_EQ(loadsave_refused(1u << 1, nullptr), 680);
    EXPECT_EQ(loadsave_refused(1u << 1 | 1u << 2, nullptr), 0);
    // ⎕SAVE without the state indicator leaves out rows 0, 5 and 7 only
    refusals[1].check = refusals[2].check = nullptr;
    refusals[7].check = refuse;
    EXPECT_EQ(loadsave_refused(LSR_SAVEPLAIN, nullptr), 0);
    EXPECT_EQ(loadsave_refused(0, nullptr), 685);
}

TEST_F(Refusals, TheDetailBufferIsClearedAndHandedToTheChecks) {
    static char detail[LSR_DETAIL];
    std::memset(detail, 'y', sizeof detail);
    EXPECT_EQ(loadsave_refused(0, detail), 0);
    EXPECT_EQ(detail[0], 0);
    EXPECT_EQ(detail[LSR_DETAIL - 1], 0);
    refusals[13].check = refuse;
    EXPECT_EQ(loadsave_refused(0, detail), 690);
    EXPECT_EQ(detail[0], 'x');
}

}  // namespace
