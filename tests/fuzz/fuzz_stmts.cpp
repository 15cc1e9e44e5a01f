// libFuzzer target: the input's bytes choose generated statements, which
// run at the session after the lines that set up their variables, then
// )CLEAR.  The set-up and the choices after the last byte come from a
// pseudo-random sequence seeded by the bytes, so that a short input still
// makes a few statements.
#include <cstddef>
#include <cstdint>
#include <string>

#include "session.h"
#include "stmtgen.h"
#include "vocab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int FEWEST = 8;
    Chooser c = chooser_bytes(data, size);
    Chooser setup = chooser_seeded(c.state);
    std::u32string lines = stmt_prelude(setup);
    for (int n = 0; c.left || n < FEWEST; n++) lines += stmt_line(c) + U"\n";
    std::string text = utf8(lines);
    fuzz_session(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return 0;
}
