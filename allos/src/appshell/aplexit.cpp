// The one way the process ends.
#include <cstdlib>

#include "appshell/w3task.h"

void aplexit(int code) {
    // exit runs the clean-ups registered to run at exit, newest first, and
    // flushes the standard streams.
    std::exit(code);
}
