// The program's base name.
#include "guiobj/modname.h"

#include <cstdlib>
#include <cstring>

#include "platform/penv.h"

namespace {
// No path is longer: beyond it the search gives up.
constexpr size_t PATHMOST = size_t(1) << 20;
char* progname;   // found once
}  // namespace

char* exepath_alloc(size_t cap) {
    for (cap = cap < 2 ? 2 : cap; cap <= PATHMOST; cap *= 2) {
        char* buf = static_cast<char*>(std::malloc(cap));
        if (!buf) return nullptr;
        if (penv_exepath(buf, cap)) return buf;
        std::free(buf);
    }
    return nullptr;
}

void basename_of(const char* path, size_t n, size_t* start, size_t* len) {
    size_t s = n >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') ? 2 : 0;
    for (size_t i = s; i < n; i++)
        if (path[i] == '/' || path[i] == '\\') s = i + 1;
    size_t e = n;
    for (size_t i = n; i > s + 1; i--)
        if (path[i - 1] == '.') {
            e = i - 1;
            break;
        }
    *start = s;
    *len = e - s;
}

const char* modulebasename() {
    if (progname) return progname;
    char* path = exepath_alloc(520);
    size_t n = path ? std::strlen(path) : 0, s = 0, len = 0;
    basename_of(path ? path : "", n, &s, &len);
    progname = static_cast<char*>(std::malloc(len + 1));
    if (progname) {
        std::memcpy(progname, path ? path + s : "", len);
        progname[len] = 0;
    }
    std::free(path);
    return progname ? progname : "";
}
