// Small interpreter services: booleans to bytes, the build identifier kept in
// the workspace, the saved-workspace signature test, the TCPSocket lookups of
// the GUI object walk and the one-character input of ⎕ARBIN.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Expand the whole bytes of n >= 8 packed booleans (most significant bit first)
// into 8 * (n / 8) bytes of 0 or 1; returns the bits left over, n mod 8.
int bytesfrombits(uint8_t* out, const uint8_t* bits, UW n);
// The same without the bit-deposit instruction (chosen when the processor lacks it).
int bytesfrombits_plain(uint8_t* out, const uint8_t* bits, UW n);

// The state entry that holds the build identifier text: a 24-element int8
// vector "BuildID=" and eight lower-case hex digits, then zeros.
constexpr int SE_BUILDID = 70;

// Interpreter-event handler: on event 7 (fresh heap) remake the build identifier.
int buildid_hook(int code);
void buildid_set();
// The 32-bit checksum of the running executable (exclusive or of its
// little-endian words), read once; 0 when it cannot be read.
uint32_t exechecksum();
// The same for any file.
uint32_t filechecksum8(const char* path);

// 1 when the file is a saved workspace: a regular file of at least 40 bytes
// whose first bytes are 0xAA and 3; else 0.
int wsfile_hassignature(const char32_t* name, int unused, int sharing);

// The fields of a GUI object that the TCPSocket lookups read; the GUI object
// system installs the reader (false for an object it does not know).
struct TcpObjFields {
    int classcode;       // GC_TCPSOCKET for a TCPSocket
    intptr_t socket;     // its own socket handle
    intptr_t listener;   // the listening socket its connection came from, -1 none
};
extern bool (*tcp_objfields)(int obj, TcpObjFields* out);
// Walk callbacks: 0 (stop, tcp_foundobj = obj) when obj owns the socket, else 1.
extern int tcp_foundobj;
int tcp_findbysocket(int obj, intptr_t sock);
int tcp_findbylistener(int obj, intptr_t sock);

// ⎕ARBIN's one-character input from descriptor fd: the session keyboard queue
// when one is installed, input is not console-style and fd is a terminal (-2
// when empty and not waiting); else the next byte of the stream, 0 at its end,
// a line feed given as 13.
extern int (*arbin_keyq)(int wait);
int arbin_readchar(int fd, int wait);
