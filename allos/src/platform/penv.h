// Process environment: environment variables, the user's configuration folder,
// the executable's path, the standard descriptors, and the conversion between
// native text (UTF-8) and the interpreter's 16-bit text.
#pragma once

#include <cstddef>
#include <cstdint>

// The value of environment variable name, or null.  The pointer stays valid
// until the environment is changed.
const char* penv_getenv(const char* name);

// Whether descriptor fd is a terminal.
bool penv_isatty(int fd);

// Whether descriptor fd is open.
bool penv_fdopen(int fd);

// Make descriptor fd refer to the null device, open for reading and writing.
bool penv_nullfd(int fd);

// The executable's full path, NUL-terminated in buf; its length, or 0 when it
// cannot be had or does not fit.
size_t penv_exepath(char* buf, size_t cap);

// The user's configuration folder ($XDG_CONFIG_HOME when it is an absolute
// path, else $HOME/.config), NUL-terminated in buf; its length, or 0.
size_t penv_configdir(char* buf, size_t cap);

// Create folder path and its missing parents; true when it exists afterwards.
bool penv_mkdirs(const char* path);

// The name of the user the process runs as, NUL-terminated in buf; its
// length, or 0 when it cannot be had or does not fit.
size_t penv_username(char* buf, size_t cap);

// The local time now: year, month (1-12), day, hour, minute, second, millisecond.
void penv_localtime(int32_t t[7]);

// Native text (UTF-8, n bytes) to 16-bit text, NUL-terminated in out.
// Ill-formed bytes become U+FFFD.  The units written (without the NUL), or
// SIZE_MAX when out has no room for all of it.
size_t native_to16(const char* s, size_t n, char16_t* out, size_t cap);

// 16-bit text (n units) to native text, NUL-terminated in out.  An unpaired
// surrogate becomes U+FFFD.  The bytes written (without the NUL), or SIZE_MAX
// when out has no room for all of it.
size_t native_from16(const char16_t* s, size_t n, char* out, size_t cap);
