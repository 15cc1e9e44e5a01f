// Prints random statements for the interpreter to run:
//   quorel_stmtgen [seed [count]]
// the lines that set up a variable of every element type, then count
// statements (200 unless given), one a line; the same seed gives the same lines.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "stmtgen.h"
#include "vocab.h"

int main(int argc, char** argv) {
    uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 200;
    Chooser c = chooser_seeded(seed);
    std::fputs(utf8(stmt_prelude(c)).c_str(), stdout);
    for (long i = 0; i < count; i++) std::printf("%s\n", utf8(stmt_line(c)).c_str());
    return 0;
}
