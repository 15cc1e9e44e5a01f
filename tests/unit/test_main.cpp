// Unit-test entry: QUOREL_DFLAGS=<letters> runs the suite under debugging switches
// (QUOREL_DFLAGS=S is the relocation stress mode).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "exec/options.h"
#include "numeric/fpround.h"
#include "platform/pintr.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// A test that ends the process (the interpreter's exit on end of input, say)
// would otherwise leave exit code 0 and count as passed.
const testing::TestInfo* running = nullptr;

// The environment's variables by name.
std::map<std::string, std::string> environment() {
    std::map<std::string, std::string> v;
    for (char** e = environ; *e; e++) {
        std::string item(*e);
        size_t eq = item.find('=');
        // Windows keeps the current folder of each drive as "=C:=..."
        if (eq != std::string::npos && eq > 0) v[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return v;
}

// Each test ends with the environment it began with: the tests of a shard
// share one process, and a variable that one of them sets (a fixture's
// MAXAPLCORES, a table folder since removed) must not reach the next.  It
// starts, as in a fresh process, with no floating-point fault flags: a test
// that calls a kernel directly has no caller to clear the flags that an
// earlier test's NaN or overflow left; nor with an interrupt request that an
// earlier test raised and nothing took (a console control event reaches a
// Windows process on a thread of its own, after the test that sent it).
std::map<std::string, std::string> found;

struct EachTest : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& t) override {
        running = &t;
        found = environment();
        fpcheck();
        intr_arrived = intr_hard = 0;
    }
    void OnTestEnd(const testing::TestInfo&) override {
        running = nullptr;
        std::map<std::string, std::string> now = environment();
        for (const auto& [name, value] : now)
            if (!found.count(name)) unsetenv(name.c_str());
        for (const auto& [name, value] : found)
            if (!now.count(name) || now[name] != value) setenv(name.c_str(), value.c_str(), 1);
    }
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
    testing::UnitTest::GetInstance()->listeners().Append(new EachTest);
    std::atexit(exitduringtest);
    return RUN_ALL_TESTS();
}
