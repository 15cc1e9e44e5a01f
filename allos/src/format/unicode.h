// The ⎕AV to Unicode table of the terminal translation, the GUI and foreign
// calls, its reverse lookup, and the private-use characters that stand for
// the session's negative key codes.
#pragma once

#include <cstdint>

// The Unicode character of each ⎕AV position (starts as ⎕AVU's default).
const uint16_t* avtouni();
// The ⎕AV position of a code point, 0 when no position holds it.
int unitoav(uint32_t cp);
// The negative key code a private-use character stands for, or 0.
int32_t chartokey(uint32_t c);
// The GUI method SetUnicodeTable on the value in register slot 5: an absent
// or empty value leaves the table; otherwise a vector of 256 distinct
// integers from 0 to 65534 replaces it (RANK, LENGTH, DOMAIN ERROR, the table
// unchanged).  The slot ends holding the table in force before, 256 int32.
void setunicodetable();

// The status of an open file or of a named one, as the terminal translation
// and the console's input and output tell their streams apart.  Kinds: 0 a
// failure (error holds the system's error code), 1 a disk file known by its
// volume and index, 2 one known by its volume and last write, 3 a console or
// other character device, 4 a pipe, 6 a type that cannot be told.
enum FileStatusKind : int32_t { FSK_FAILED = 0, FSK_BYID = 1, FSK_BYTIME = 2, FSK_DEVICE = 3, FSK_PIPE = 4,
                                FSK_UNKNOWN = 6 };
struct FileStatus {
    int32_t kind;
    int32_t volume;   // the volume's identifier, or the error code of kind 0
    uint32_t idhigh, idlow;   // kind 1: the file's index; kind 2: its last write (ms since 1970)
    uint32_t sizehigh, sizelow;
};
// The fill of a disk file's record: by index (kind 1) or by last write (kind 2).
struct PnfsStat;
using FileStatusFill = void (*)(const PnfsStat*, FileStatus*);
void fileinfo_id(const PnfsStat* st, FileStatus* r);
void fileinfo_time(const PnfsStat* st, FileStatus* r);
// The type of an open descriptor: 3 a console, another character device or
// a type that cannot be told, 0 a disk file, 15 a pipe, -1 anything else.
int filetype(int fd);
// The status of an open descriptor, a disk file's filled by fill.
void fileinfo(int fd, FileStatus* r, FileStatusFill fill);
// The status of a named file, kind 2 for a disk file.
void filestat(FileStatus* r, const char* name);
