// libFuzzer target: the input's bytes choose generated statements (a
// variable of every element type, then statements while the bytes last),
// which run at the session, then )CLEAR.
#include <cstddef>
#include <cstdint>
#include <string>

#include "session.h"
#include "stmtgen.h"
#include "vocab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Chooser c = chooser_bytes(data, size);
    std::u32string lines = stmt_prelude(c);
    while (c.left) lines += stmt_line(c) + U"\n";
    std::string text = utf8(lines);
    fuzz_session(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return 0;
}
