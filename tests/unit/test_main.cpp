// Unit-test entry: QUOREL_DFLAGS=<letters> runs the suite under debugging switches
// (QUOREL_DFLAGS=S is the relocation stress mode).
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "exec/options.h"

namespace {

// A test that ends the process (the interpreter's exit on end of input, say)
// would otherwise leave exit code 0 and count as passed.
const testing::TestInfo* running = nullptr;

struct ExitWatch : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& t) override { running = &t; }
    void OnTestEnd(const testing::TestInfo&) override { running = nullptr; }
};

void exitduringtest() {
    if (!running || testing::internal::InDeathTestChild()) return;   // a death test's child ends by design
    std::fprintf(stderr, "%s.%s ended the process\n", running->test_suite_name(), running->name());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* d = std::getenv("QUOREL_DFLAGS")) dflags_parse(d);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ExitWatch);
    std::atexit(exitduringtest);
    return RUN_ALL_TESTS();
}
