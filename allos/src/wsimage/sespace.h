// The session namespace kept apart while the workspace is replaced or
// written, and session files.
#pragma once

#include "wsimage/wsfile.h"

// The memory space that holds the session while the workspace changes.
constexpr int SAVESPACE = 6;

// Copy the session record (⎕SE and all it holds, and the session's system
// variables) into the save space, made for it; false, with no save space,
// when there is no session namespace (with record, no session record).
// LIMIT ERROR when the space cannot be had, nothing changed.
bool se_preserve(bool record = false);
// The bytes the session set aside by the last se_preserve takes when it is
// copied back.
UW se_keptbytes();
// LIMIT ERROR: a session namespace of bytes bytes finds no room to be set
// aside (its size in Kb, rounded up, in the message).
[[noreturn]] void se_toolarge(UW bytes);
// Copy the session record of space sp (the save space, or the copy space
// holding a session file) into the workspace in place of its own; with
// rootcur (a load or a clear) the root namespace is made current.  Nothing
// when sp has no heap.  An error gives the copy space back; the save space
// stays for the caller to try again (on a clear workspace) and then free.
// rebind false: the caller makes the session's objects again (se_rebind)
// itself, once the workspace's own events have run.
void se_restore(int sp, bool rootcur, bool rebind = true);
// Take the session namespace out of the workspace; the session record's
// other items stay.
void se_release();
// Write the session record as a session file (an image of kind 7) to path:
// 0, or a load code (LC_NOTWS when there is no session record).
int se_savefile(const char* path);
// Read a session file of size bytes and make its session record the
// current one: 0, or a load code with the session unchanged.
int se_loadfile(ImageSource* src, UW size);
// The same for the session file at path (native text).
int se_loadpath(const char* path);

// Save modes of )SAVE: the workspace without the session, with it, or the
// session alone (as a session file).
enum SaveMode : int { SM_WSONLY = 0, SM_ANDSE = 1, SM_ONLYSE = 2 };
// Save the workspace to path (UTF-8) in mode: 0, or a load code.  The
// workspace, its session namespace and its current namespace are as they
// were whatever the result.
int wssave_ws(const char* path, int mode);
// Run replace (which makes the workspace anew) with the session kept apart
// and put back afterwards.
void se_keepacross(void (*replace)());
