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

// The user's documents folder (on Windows the system's Documents folder,
// created when missing; elsewhere $XDG_DOCUMENTS_DIR when it is an absolute
// path, else $HOME/Documents), NUL-terminated in buf; its length, or 0.
size_t penv_documentsdir(char* buf, size_t cap);

// The separator of folders in the system's own file names.
#ifdef _WIN32
constexpr char PENV_DIRSEP = '\\';
#else
constexpr char PENV_DIRSEP = '/';
#endif

// Create folder path and its missing parents; true when it exists afterwards.
bool penv_mkdirs(const char* path);

// The name of the user the process runs as, NUL-terminated in buf; its
// length, or 0 when it cannot be had or does not fit.
size_t penv_username(char* buf, size_t cap);

// The system's own codes for failures (Windows error codes on Windows,
// errno values elsewhere) as error reports mark their kind: 1 Windows
// codes, 0 errno values.
#ifdef _WIN32
constexpr uint32_t PENV_ERRKIND = 1;
#else
constexpr uint32_t PENV_ERRKIND = 0;
#endif
// The system's text for such a code, NUL-terminated in buf (UTF-8, without
// a line end); its length, or 0 when the system has none.
size_t penv_errtext(uint32_t code, char* buf, size_t cap);

// The local time now: year, month (1-12), day, hour, minute, second, millisecond.
void penv_localtime(int32_t t[7]);
// The local time of secs seconds from the system's time origin, in the
// same layout (milliseconds 0); false when it cannot be had.
bool penv_localtimeat(int64_t secs, int32_t t[7]);
// The seconds from the system's time origin of local time t (its first six
// items); -1 when it cannot be had.
int64_t penv_mktime(const int32_t t[7]);

// Entry types of the system's event log.
enum EventType : int { EVT_SUCCESS = 0, EVT_ERROR = 1, EVT_WARNING = 2, EVT_INFORMATION = 4 };
// Write one entry (UTF-8 text) to the system's event log under the source
// name: the Windows event log, elsewhere syslog.  false when it was not written.
bool penv_eventlog(const char* source, int type, int category, uint32_t id, const char* text);

// The program's arguments after its name as 16-bit text, n of them, kept for
// the life of the process: argc and argv as main received them, or on Windows
// the wide command line.  Null when out of memory.
const char16_t** penv_args(int argc, char** argv, int* n);

// The option word bound into the program where the system binds one (on
// Windows resource 3 of type RT_RCDATA, 0 when absent): true and *word set;
// false where nothing is bound, leaving *word alone.
bool penv_optionword(uint32_t* word);

// The user's settings in the system's registry, where it has one (on Windows
// HKEY_CURRENT_USER).
bool penv_hasregistry();
// The value name under key (a path of keys separated by "\"), converted into
// buf: text as it stands, numbers in decimal; its length, or -1 when there is
// no such value or no registry.
long penv_regread(const char16_t* key, const char16_t* name, char16_t* buf, size_t cap);
// Value name under key made text (REG_SZ; the key made as needed), or
// deleted when text is null (a value not there counts as deleted); false on
// failure or without a registry.
bool penv_regwrite(const char16_t* key, const char16_t* name, const char16_t* text);
// The same for bytes of data as a binary value (REG_BINARY), and the bytes of
// such a value read into buf (size bytes; with buf null the size it needs):
// 0 when there is none, or no registry.
bool penv_regwritebinary(const char16_t* key, const char16_t* name, const void* data, size_t bytes);
size_t penv_regreadbinary(const char16_t* key, const char16_t* name, void* buf, size_t size);
// Delete key with every value and key below it (a key not there counts as
// deleted); false on failure or without a registry.
bool penv_regdeletekey(const char16_t* key);

// Native text (UTF-8, n bytes) to 16-bit text, NUL-terminated in out.
// Ill-formed bytes become U+FFFD.  The units written (without the NUL), or
// SIZE_MAX when out has no room for all of it.
size_t native_to16(const char* s, size_t n, char16_t* out, size_t cap);

// 16-bit text (n units) to native text, NUL-terminated in out.  An unpaired
// surrogate becomes U+FFFD.  The bytes written (without the NUL), or SIZE_MAX
// when out has no room for all of it.
size_t native_from16(const char16_t* s, size_t n, char* out, size_t cap);

// The process's identifier.
uint64_t penv_pid();
// The parent process's identifier; false when it cannot be had.
bool penv_ppid(uint64_t* id);
// The identity of the user the process runs as, as text (on Windows the
// owner's security identifier, elsewhere the numeric user id),
// NUL-terminated in buf; its length, or 0 when it cannot be had.
size_t penv_userid(char* buf, size_t cap);
// The name of the null device.
extern const char penv_nulldevice[];
// Unload a library that the process loaded (its handle; null: nothing).
void penv_libfree(void* handle);
