// Processor faults and the crash report's dealings with the operating system:
// the fault handlers on their own signal stack, fault-guarded probes, and the
// files, folders, stack and memory map that a crash report reads and writes.
//
// Everything here may run inside a signal handler of a damaged process: no
// allocation, fixed buffers, plain system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

// ---- faults ---------------------------------------------------------------------
// The last fault taken by the handlers, kept for the crash report and the dump.
struct FaultRecord {
    int signo;          // the signal or exception code; 0 when no fault has been taken
    int code;           // the signal's si_code, or the exception's flags
    int err;            // errno when the fault was taken
    void* addr;         // the faulting data or instruction address
};
extern FaultRecord lastfault;

// What a fault does once recorded: the interpreter's reporter, called with the
// guard code in force and errno as it was at the fault.  When it returns the
// fault takes its ordinary course.
using FaultReportFn = void (*)(int guard);

// Install the handlers for access violations, bus and paging errors, illegal
// instructions, arithmetic faults and aborts (on an alternate signal stack of
// the calling thread where the system has one); idempotent.  A fault lands in
// report with the guard code in force (999 unless set otherwise).
void crash_install(FaultReportFn report);
// Whether the last fault was a paging error (the memory behind a mapping could
// not be read).
bool crash_pagingfault();
// Give the calling thread its own alternate signal stack (threads that can fault).
void crash_altstack();

// The fatal code that a fault reports while this guard is in force: 999 the main
// entry, 990 start-up, 991 running, 995 a foreign call, 996 a foreign call whose
// fault is first offered to the external-exception filter.  Returns the previous code.
int crash_guard(int code);

// Run fn(data) so that a fault inside it returns false instead of ending the
// process; true when it completed.  Nests.
bool crash_protected(void (*fn)(void*), void* data);

// True while a fault handler is running on this thread.
bool crash_insignal();

// ---- files ------------------------------------------------------------------------
// Create path for writing, readable and writable by its owner only.  Never opens
// an existing file or follows a link.  The descriptor, or -1 with errno set.
int crash_create(const char* path);
// Write all n bytes, in pieces, retrying after interruptions; false on failure.
bool crash_writeall(int fd, const void* p, size_t n);
// The number of those writes that failed in this process, so that a writer
// of many pieces learns that one of them did.
extern int64_t crash_writefails;
// The same for memory that may hold anything, such as a machine stack: it is
// copied through a buffer of this module's own, never checked word by word.
bool crash_writeraw(int fd, const void* p, size_t n);
// Write a NUL-terminated text.
bool crash_puts(int fd, const char* s);
// printf-style text through a fixed buffer (cut at 1024 bytes).
bool crash_printf(int fd, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Current offset, and seek to an absolute offset; -1 on failure.
int64_t crash_tell(int fd);
int64_t crash_seek(int fd, int64_t off);
void crash_close(int fd);
// Remove a file; false on failure.
bool crash_unlink(const char* path);
// Whether anything (a link included) exists at path.
bool crash_exists(const char* path);
// The full name of the file that name names from the current folder, into
// buf; false when it does not fit.
bool crash_fullname(const char* name, char* buf, size_t cap);
// The last folder separator in name ("/", on Windows also "\\" or the ":" of
// a drive), or null.
const char* crash_lastsep(const char* name);

// One entry of a folder walk.
struct CrashDirEntry {
    const char* name;   // the entry's name within the folder
    struct timespec mtime;
};
// Call fn for each regular file of folder dir ("" the current folder) that the
// caller may write; false when the folder cannot be read.
bool crash_dirwalk(const char* dir, void (*fn)(const CrashDirEntry& e, void* data), void* data);

// ---- process ----------------------------------------------------------------------
// The highest address of the calling thread's machine stack, and its lowest.
bool crash_stackbounds(uintptr_t* lo, uintptr_t* hi);
// The stack pointer of the last fault, or 0 without one.
uintptr_t crash_faultsp();
// The registers of the last fault: up to cap (name, value) pairs; how many.
int crash_registers(const char** names, uint64_t* values, int cap);
// Up to cap return addresses of the calling thread; the number found.
int crash_backtrace(void** addrs, int cap);
// Copy the process's memory map, one line per region, to fd; each line is
// prefixed with prefix.  False when the map cannot be read.
bool crash_memmap(int fd, const char* prefix);
// Copy the process's command-line arguments, one call of fn per argument.
bool crash_cmdargs(void (*fn)(const char* arg, void* data), void* data);
// The process identifier.
int crash_pid();
// The operating system's name and release, "name release".
void crash_osname(char* buf, size_t cap);
// End the process at once with code, running nothing.
[[noreturn]] void crash_exit(int code);
