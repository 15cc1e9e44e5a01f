// Unit-test entry: QUOREL_DFLAGS=<letters> runs the suite under debugging switches
// (QUOREL_DFLAGS=S is the relocation stress mode).
#include <cstdlib>

#include <gtest/gtest.h>

#include "exec/options.h"

int main(int argc, char** argv) {
    if (const char* d = std::getenv("QUOREL_DFLAGS")) dflags_parse(d);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
