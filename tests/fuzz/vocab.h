// The interpreter's vocabulary as the fuzzing tools use it, read from the
// interpreter's own tables (the scanner's character classes and token kinds,
// the system names, control keywords, system commands, idioms and I-beam
// numbers), so that a new glyph, name or service is fuzzed without being
// listed here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Vocab {
    std::vector<std::u32string> functions;   // primitive functions
    std::vector<std::u32string> monadicops;  // primitive monadic operators, the slash family among them
    std::vector<std::u32string> dyadicops;   // primitive dyadic operators
    std::vector<std::u32string> syntax;      // every other character that is a token or starts one
    std::vector<std::u32string> sysfns, sysvars, niladics, sysops;   // with their quad
    std::vector<std::u32string> keywords;    // control keywords as written (":If")
    std::vector<std::u32string> commands;    // system commands with their ")"
    std::vector<std::u32string> idioms;
    std::vector<int32_t> ibeams;             // the numbers of every I-beam service
};

// The vocabulary, made on first use.
const Vocab& vocab();

// Text in UTF-8.
std::string utf8(const std::u32string& s);
