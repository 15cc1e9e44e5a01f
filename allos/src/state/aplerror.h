// The error signal: one non-returning call for every error of the interpreter.
//
// Recovery points are non-local jumps (fast_setjmp / fast_longjmp) that do not
// unwind native frames: no object with a non-trivial destructor may live in a
// frame that an APL error can jump over.
#pragma once

#include <csetjmp>
#include <cstdint>

// Error numbers that most code raises.
enum ErrorNumber : uint32_t {
    ERR_WSFULL = 1,
    ERR_SYNTAX = 2,
    ERR_INDEX = 3,
    ERR_RANK = 4,
    ERR_LENGTH = 5,
    ERR_VALUE = 6,
    ERR_FORMAT = 7,
    ERR_LIMIT = 10,
    ERR_DOMAIN = 11,
    ERR_HOLD = 12,
    ERR_NONCE = 16,
    ERR_FILE_TIE = 18,
    ERR_INTERRUPT = 1003,
};

// Internal codes above the APL error numbers.
enum InternalCode : uint32_t {
    ERR_OFF = 32769,
    ERR_EOF = 32770,
    ERR_RESUME = 32771,
    ERR_SILENT = 32772,
    ERR_CMDJUMP = 32773,
    ERR_CUTSTACK = 32774,
    ERR_DEBUGRESET = 32775,
    ERR_KERNELABORT = 32776,
    ERR_QUIET = 32777,
};

// Never returns.  os: high 32 bits the OS code, low 32 bits its kind
// (1 a Windows-style code, anything else an errno value).
[[noreturn]] void aplerror(uint32_t en, int32_t msgno, uint64_t os, const char* src, int line, ...);
void aplerror_if(uint32_t n);

// Shorthand for the common case: no catalogue message, no OS code.
#define APLERR(n) aplerror((n), 0, 0, __FILE_NAME__, __LINE__)

// An errno value packed as an OS code.
inline uint64_t oserrno(int e) { return static_cast<uint64_t>(static_cast<uint32_t>(e)) << 32; }

// Recovery points.  An 11-word buffer; fast_longjmp(b, 0) makes fast_setjmp return 0.
using JmpBuf = int64_t[11];
extern "C" int fast_setjmp(JmpBuf b) __attribute__((returns_twice));
extern "C" [[noreturn]] void fast_longjmp(JmpBuf b, int v);

// One-shot callbacks: set around a risky call, cleared by whoever runs them.
using ErrorCallback = void (*)(uint32_t code);
extern ErrorCallback error_callback;
extern ErrorCallback abort_callback;

// Fatal internal error: writes the crash file and ends the process (exit code 3).
[[noreturn]] void syserror(int code, const char* fmt, ...);

// The values of the last signal, kept before anything else is done with them.
struct AplErrorInfo {
    uint32_t en;
    int32_t msgno;
    uint64_t os;
    const char* src;
    int line;
};
extern AplErrorInfo lasterr;

// Until start-up is complete (aplstarted false) every error returns to this
// recovery point with value 1.
extern std::jmp_buf* startup_jmp;
extern bool aplstarted;
