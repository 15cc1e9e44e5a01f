// Writes the fuzzer's dictionary to the file named (standard output when
// none is): one quoted entry a line
// for every glyph, system name, control keyword, system command, idiom and
// I-beam (as "N⌶") that the interpreter's tables hold.  The build runs it, so
// the dictionary follows the tables.
#include <cstdio>
#include <string>

#include "vocab.h"

static void entry(const std::string& s) {
    std::putchar('"');
    for (unsigned char c : s) {
        // the dictionary reader takes printable ASCII only; the rest is escaped
        if (c == '"' || c == '\\') std::printf("\\%c", c);
        else if (c < 0x20 || c > 0x7E) std::printf("\\x%02X", c);
        else std::putchar(c);
    }
    std::puts("\"");
}

int main(int argc, char** argv) {
    if (argc > 1 && !std::freopen(argv[1], "w", stdout)) {
        std::perror(argv[1]);
        return 1;
    }
    const Vocab& v = vocab();
    for (const auto* list : {&v.functions, &v.monadicops, &v.dyadicops, &v.syntax, &v.sysfns, &v.sysvars,
                             &v.niladics, &v.sysops, &v.keywords, &v.commands, &v.idioms})
        for (const std::u32string& s : *list) entry(utf8(s));
    for (int32_t n : v.ibeams) entry(std::to_string(n) + utf8(U"⌶"));
    return 0;
}
