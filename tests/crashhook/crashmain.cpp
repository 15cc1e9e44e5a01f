// The interpreter built for crash tests: with QUOREL_KILLAT=k in its
// environment it ends itself, as kill -9 would, just before its k-th write
// or flush of a file, to show what a crash there leaves on disk.
#include <csignal>
#include <cstdlib>

#include "appshell/w3task.h"
#include "platform/pfile.h"

namespace {
long killat, steps;

int killhook(int) {
    if (++steps == killat) {
#ifdef SIGKILL
        std::raise(SIGKILL);
#endif
        // no such signal on Windows: ended at once all the same, no handler
        // run and no buffer written out, with the status a shell shows for it
        std::_Exit(128 + 9);
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (const char* k = std::getenv("QUOREL_KILLAT")) {
        killat = std::atol(k);
        pfile_iohook = killhook;
    }
    return aplwinmain(argc, argv);
}
