// The POSIX calls the tests use for their fixtures (environment variables,
// temporary folders, pipes), in the Windows program's C runtime, and file names
// in UTF-8 as the interpreter gives them.  Included ahead of every test source
// of the Windows build.
#pragma once
#ifdef _WIN32
#include <cstdlib>
#include <ctime>
#include <direct.h>
#include <fcntl.h>
#include <fstream>   // ahead of the open() of the POSIX names below, which it must not see
#include <io.h>
#include <sys/stat.h>

#include "platform/pposix.h"

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name)) return 0;
    return _putenv_s(name, value);
}
// The runtime cannot hold an empty variable: setting one to "" removes it.
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
inline char* mkdtemp(char* pattern) { return _mktemp(pattern) && pposix_mkdir(pattern) == 0 ? pattern : nullptr; }
inline int pipe(int fds[2]) { return _pipe(fds, 65536, _O_BINARY); }
inline int mkdir(const char* path, int) { return pposix_mkdir(path); }
inline struct tm* localtime_r(const time_t* t, struct tm* out) { return localtime_s(out, t) == 0 ? out : nullptr; }
#endif
