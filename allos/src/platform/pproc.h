// Child processes: command lines run by the system's command interpreter, and
// programs started directly with pipes to the interpreter.
//
// A command line is handed to the command interpreter as one argument, never
// re-quoted or joined with anything: on POSIX systems "/bin/sh" "-c" line, on
// Windows the program named by COMSPEC (default "cmd.exe") with "/c" and the
// line.  A child inherits its own pipe ends and the standard streams only.
#pragma once

#include <cstddef>
#include <cstdint>

// The separator of folder lists in settings such as WSPATH, and the
// extension of a program's file that a name given without one takes.
#ifdef _WIN32
constexpr char PATHLISTSEP = ';';
constexpr char PROGRAMEXT[] = ".exe";
#else
constexpr char PATHLISTSEP = ':';
constexpr char PROGRAMEXT[] = "";
#endif

// A started child: its process id, the system's handle of it (Windows; 0
// elsewhere) and the interpreter's ends of its pipes (-1 when none), which
// are descriptors that pposix_read and pposix_write take.
struct ChildProc {
    int64_t pid;
    intptr_t handle;
    int out;   // read end of the child's standard output
    int in;    // write end of the child's standard input
};

// Run line (UTF-8) through the command interpreter with its standard output
// on a pipe, hidden, or with visible set in a console window of its own
// (Windows; elsewhere the command has no window either way).  0, or the
// system's error number.
int child_shell(const char* line, bool visible, ChildProc* c);
// Run line through the command interpreter without pipes and without waiting;
// show is the window show state (Windows only).  0 and the process id in
// *pid, or the system's error number.  Finished children of this form are
// reaped at the next start.
int child_detach(const char* line, int show, int64_t* pid);
// Start the program file (UTF-8 name) with no arguments, its standard input
// and output on pipes.  0, or the system's error number.
int child_program(const char* file, ChildProc* c);
// write(fd, buf, n) on a descriptor such as a child's pipe end: the bytes
// written, or -1 with the error in errno; a reader that has gone is the
// error EPIPE, never a signal that would end the interpreter.
long child_writefd(int fd, const void* buf, size_t n);
// Whether a file that is no folder stands at the name (UTF-8) and, with
// exec, may be run: 0, else the system's error number (EISDIR for a folder).
int child_probe(const char* file, bool exec);
// Close the interpreter's pipe ends and wait for the child: its exit code, or
// -1 with the system's error number in *err when waiting failed.  The
// record's process id is 0 afterwards.
int child_wait(ChildProc* c, int* err);
// Close the pipe ends, end the child without waiting for it to finish its
// work, and reap it.
void child_kill(ChildProc* c);
