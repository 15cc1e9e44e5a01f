// libFuzzer target: the input is session text, run line by line, then )CLEAR.
#include <cstddef>
#include <cstdint>

#include "session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_session(data, size);
    return 0;
}
