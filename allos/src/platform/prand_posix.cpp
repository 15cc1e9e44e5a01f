// The system's cryptographic random source on POSIX: getrandom, taken a block
// at a time so that a long run of draws is not a system call each.
#include "platform/prand.h"

#include <cerrno>
#include <sys/random.h>

namespace {

uint32_t pool[64];
unsigned left;   // values of pool not yet handed out, from its end

}  // namespace

bool sysrandom32(uint32_t* out, int* err) {
    if (left == 0) {
        ssize_t got;
        do got = getrandom(pool, sizeof pool, 0);
        while (got < 0 && errno == EINTR);
        if (got != ssize_t(sizeof pool)) {
            *err = got < 0 ? errno : EIO;
            return false;
        }
        left = 64;
    }
    *out = pool[--left];
    pool[left] = 0;   // a value is handed out once
    return true;
}
