// Component-file updates whose writes or flushes fail, as a full or failing
// device makes them (the test hook fails the k-th one, for every k the
// update takes): the update reports the failure, never success.  A journaled
// file then holds the state before the update or after it, through the same
// tie and the next one, and a forced ⎕FCHK finds no damage.  A large simple
// array written straight from the workspace stays as it was, and the
// workspace sound.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cffixture.h"
#include "exec/options.h"
#include "files/cfengine.h"
#include "memory/collect.h"

namespace {

// The hook: fails the failat-th step of kind failkind with failerr.
int failkind, failat, failsteps, failerr;
int failhook(int step) {
    if (step != failkind) return 0;
    return ++failsteps == failat ? failerr : 0;
}

struct FailCase {
    const char* name;
    int level;            // journaling level (checksummed files)
    const char32_t* update;
    int kind;             // the steps that fail: PIO_WRITE or PIO_FLUSH
    int err;
    bool stress;          // under relocation stress
    // the update writes V, a large simple array, straight from the workspace
    bool direct() const { return std::u32string(update).find(U'V') != std::u32string::npos; }
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

using Bytes = std::vector<char>;
Bytes slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
void spill(const std::string& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(b.data(), std::streamsize(b.size()));
}

class CfWriteFails : public CfFixture, public ::testing::WithParamInterface<FailCase> {
protected:
    void SetUp() override {
        CfFixture::SetUp();
        name = text(dir + "/f");
        // a file's numbers, components and access matrix
        ASSERT_EQ(runquiet(U"⎕FX 'r←Snap;n' 'n←⎕FSIZE 1' 'r←n[1 2],({⎕FREAD 1 ⍵}¨n[1]+¯1+⍳-/n[2 1]),⊂⎕FRDAC 1'"), 0u);
    }
    uint32_t run(const std::u32string& line) { return runquiet(line.c_str()); }
    // Whether the expression gives 1.
    bool holds(const std::u32string& expr) {
        if (run(U"Z←" + expr) != 0) return false;
        W* node = find_symbol(u"Z", 1, ET_WCHAR16, nullptr, nullptr);
        int64_t v = 0;
        return node && cfint(P(symget(node)), 0, &v) && v == 1;
    }
    uint32_t tie() { return run(U"'" + name + U"'⎕FTIE 1"); }
    std::u32string name;
};

TEST_P(CfWriteFails, ReportsTheFailureAndTheJournalKeepsTheFileWhole) {
    const FailCase& c = GetParam();
    if (c.stress) DFLAGS |= DF_STRESS;
    std::string file = dir + "/f.vcf";
    // components with holes between them, an access matrix, a large array
    std::u32string make = U"'" + name + U"'(⎕FCREATE⍠('J' " + text(std::to_string(c.level)) +
                          U")('C' 1))1 ⋄ {}{(⍵⍴⍵)⎕FAPPEND 1}¨⍳24 ⋄ {}{((100+⍵)⍴'x')⎕FREPLACE 1 ⍵}¨4×⍳5 ⋄ "
                          U"(2 3⍴0 ¯1 0 9 1 0)⎕FSTAC 1 ⋄ ⎕FUNTIE 1";
    ASSERT_EQ(run(make), 0u);
    // (only where it is written: relocation stress moves it at every allocation)
    if (c.direct()) {
        ASSERT_EQ(run(U"V←132000⍴0.25"), 0u);
    }
    Bytes before = slurp(file);
    // the states before and after the update, and the steps it takes
    ASSERT_EQ(tie(), 0u);
    ASSERT_EQ(run(U"B←Snap"), 0u);
    failkind = c.kind;
    failat = 0;
    failsteps = 0;
    pfile_iohook = failhook;
    ASSERT_EQ(run(c.update), 0u);
    pfile_iohook = nullptr;
    int steps = failsteps;
    ASSERT_EQ(run(U"A←Snap ⋄ ⎕FUNTIE 1"), 0u);
    ASSERT_GT(steps, 0);
    for (int k = 1; k <= steps; k++) {
        SCOPED_TRACE("failing step " + std::to_string(k) + " of " + std::to_string(steps));
        spill(file, before);
        ASSERT_EQ(tie(), 0u);
        failat = k;
        failsteps = 0;
        failerr = c.err;
        pfile_iohook = failhook;
        EXPECT_EQ(run(c.update), uint32_t(ERR_CFNOSPACE));
        pfile_iohook = nullptr;
        EXPECT_EQ(wscheckguarded(), 0);
        // the array written is the one it was
        if (c.direct()) {
            EXPECT_TRUE(holds(U"V≡132000⍴0.25"));
        }
        // the same tie, then the next one, sees one state or the other (a
        // compaction keeps the values, and may stop early)
        EXPECT_TRUE(holds(U"(⊂Snap)∊B A"));
        ASSERT_EQ(run(U"S←Snap ⋄ ⎕FUNTIE 1"), 0u);
        ASSERT_EQ(tie(), 0u);
        EXPECT_TRUE(holds(U"S≡Snap"));
        // and takes updates again
        EXPECT_EQ(run(U"{}(⍳100)⎕FAPPEND 1 ⋄ {}⎕FDROP 1 ¯1"), 0u);
        EXPECT_TRUE(holds(U"S≡Snap"));
        ASSERT_EQ(run(U"⎕FUNTIE 1"), 0u);
        EXPECT_TRUE(holds(U"0=≢'FORCE'⎕FCHK'" + name + U"'"));
    }
}

// Appends small (without a journal the block goes with the metadata, in
// the write that grows the file) and large (the direct write; without a
// journal only giving its new block back leaves ⎕FCHK no gap), a replacement, drops from either
// end, an access matrix, a compaction; a full device and an I/O error;
// flushes that fail; the direct write under relocation stress.
INSTANTIATE_TEST_SUITE_P(
    Updates, CfWriteFails,
    ::testing::Values(FailCase{"AppendLevel0", 0, U"{}(⍳500)⎕FAPPEND 1", PIO_WRITE, ENOSPC, false},
                      FailCase{"AppendLevel0IOError", 0, U"{}(⍳500)⎕FAPPEND 1", PIO_WRITE, EIO, false},
                      FailCase{"AppendLevel1", 1, U"{}(⍳500)⎕FAPPEND 1", PIO_WRITE, ENOSPC, false},
                      FailCase{"AppendLevel3", 3, U"{}(⍳500)⎕FAPPEND 1", PIO_WRITE, EIO, false},
                      FailCase{"DirectAppendLevel0", 0, U"{}V ⎕FAPPEND 1", PIO_WRITE, ENOSPC, false},
                      FailCase{"DirectAppendLevel1", 1, U"{}V ⎕FAPPEND 1", PIO_WRITE, ENOSPC, false},
                      FailCase{"DirectAppendLevel3", 3, U"{}V ⎕FAPPEND 1", PIO_WRITE, EIO, false},
                      FailCase{"DirectAppendStressed", 1, U"{}V ⎕FAPPEND 1", PIO_WRITE, ENOSPC, true},
                      FailCase{"DirectReplaceLevel2", 2, U"V ⎕FREPLACE 1 7", PIO_WRITE, ENOSPC, false},
                      FailCase{"ReplaceLevel1", 1, U"(1000⍴'y')⎕FREPLACE 1 5", PIO_WRITE, ENOSPC, false},
                      FailCase{"DropFirstLevel1", 1, U"{}⎕FDROP 1 7", PIO_WRITE, ENOSPC, false},
                      FailCase{"DropLastLevel3", 3, U"{}⎕FDROP 1 ¯9", PIO_WRITE, EIO, false},
                      FailCase{"AccessMatrixLevel2", 2, U"(3 3⍴0 ¯1 0 5 1 0 7 1 0)⎕FSTAC 1", PIO_WRITE, ENOSPC, false},
                      FailCase{"CompactLevel1", 1, U"{}⎕FRESIZE 1", PIO_WRITE, ENOSPC, false},
                      FailCase{"AppendFlushLevel3", 3, U"{}(⍳500)⎕FAPPEND 1", PIO_FLUSH, EIO, false},
                      FailCase{"DropFlushLevel2", 2, U"{}⎕FDROP 1 ¯9", PIO_FLUSH, EIO, false},
                      FailCase{"CompactFlushLevel3", 3, U"{}⎕FRESIZE 1", PIO_FLUSH, EIO, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
