// The workspaces loaded or saved most recently, most recent first, kept in
// the per-user settings as files\last_ws0, files\last_ws1, ...  The list holds
// files\file_stack_size entries (10 when unset, empty or outside 0 to 50).
#pragma once

#include <cstddef>

constexpr int RECENTWSMAX = 50;
constexpr size_t RECENTWSCAP = 261;   // characters of a name, its 0 among them

// Make the list and read the stored names into it, up to the first that is
// missing or empty; once per process (nothing while a list exists).
void recentws_load();
// Store every entry as its files\last_ws<i>; values beyond the list stay.
void recentws_save();
// Put name at the front: an entry equal to it without regard to case moves
// there, else the last entry drops off and the others move down.  A name too
// long for an entry is cut.
void recentws_add(const char16_t* name);
// Put the workspace's name (⎕WSID) at the front, as recentws_add does.
void recentws_addcurrent();
// The entries, and entry i (null beyond them).
int recentws_count();
const char16_t* recentws_name(int i);
// The menu text of the entry at index i into buf (size units, 0-ended): "&1 "
// to "&9 " before the first nine, "1&0 " before the tenth, nothing before
// later ones; index -1 gives "<file> in <folder>" for a name with a folder (the
// file name cut at its first "."), else the name.  The units written.
size_t recentws_text(const char16_t* name, int index, char16_t* buf, size_t size);
// Forget the list.
void recentws_free();
// At the process's end: store the list, then forget it.
void recentws_end();
