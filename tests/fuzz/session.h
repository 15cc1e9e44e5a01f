// The interpreter run in the fuzzing process: started once, then fed one
// input at a time as session lines, each input followed by )CLEAR.
//
// The lines reach the top level through the line-input callback, decoded as
// the key reader decodes piped input (UTF-8; a line ends at LF or CR;
// control characters other than NUL and tab dropped; a line cut at the line
// image's length).  Once the lines have run out, ⍞ and the ∇ editor find
// the input ended and the session's prompt gets )CLEAR (see feed in
// session.cpp); ⎕SH ⎕CMD )SH and )CMD are refused.  The
// session's output is dropped unless QUOREL_FUZZ_ECHO is set, which also
// shows each line after its prompt.  QUOREL_DFLAGS=S runs under the
// relocation stress mode, as the test suites take it.
//
// A line that runs for QUOREL_FUZZ_SECONDS (5 unless set) gets a weak
// interrupt every second, from three times as long a strong one; one still
// running twelve times as long is reported as a crash (SIGABRT on the
// interpreter's thread, so its stack shows where it hangs).
#pragma once

#include <cstddef>
#include <cstdint>

// Run the input's lines, then )CLEAR; the first call starts the interpreter.
void fuzz_session(const uint8_t* data, size_t size);
