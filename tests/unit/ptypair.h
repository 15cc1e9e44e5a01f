// A pseudo-terminal for tests that need a terminal: the controlling side in
// *master, the terminal side in *user.  False when the system has none.
// POSIX systems only: the tests that use it are POSIX-only tests.
#pragma once
#ifndef _WIN32

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

inline bool ptypair(int* master, int* user) {
    *master = *user = -1;
    int m = posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0) return false;
    if (grantpt(m) != 0 || unlockpt(m) != 0) {
        close(m);
        return false;
    }
    int u = open(ptsname(m), O_RDWR | O_NOCTTY);
    if (u < 0) {
        close(m);
        return false;
    }
    *master = m;
    *user = u;
    return true;
}
#endif
