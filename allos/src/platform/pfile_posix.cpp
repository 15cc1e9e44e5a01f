// File identities and the system time on POSIX systems.
#include "platform/pfile.h"

#include <sys/stat.h>
#include <time.h>

static void fillidentity(const struct stat& st, FileIdentity* id) {
    id->volume = uint64_t(st.st_dev);
    id->index = uint64_t(st.st_ino);
    id->filler = 0;
}

bool fileidentity(int fd, FileIdentity* id) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    fillidentity(st, id);
    return true;
}

bool fileidentity_path(const char* path, FileIdentity* id, bool* regular) {
    struct stat st;
    if (stat(path, &st) != 0) return false;
    fillidentity(st, id);
    if (regular) *regular = S_ISREG(st.st_mode);
    return true;
}

bool samefile(const FileIdentity& a, const FileIdentity& b) { return a.volume == b.volume && a.index == b.index; }

uint64_t systemfiletime() {
    // Seconds from 1601 to 1970.
    constexpr uint64_t EPOCHDIFF = 11644473600ull;
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (uint64_t(t.tv_sec) + EPOCHDIFF) * 10000000ull + uint64_t(t.tv_nsec) / 100;
}

std::FILE* pfile_fopen(const char* path, const char* mode) { return std::fopen(path, mode); }

bool pfile_mtime(const char* path, int64_t* ms) {
    struct stat st;
    if (stat(path, &st) != 0) return false;
    *ms = int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}
