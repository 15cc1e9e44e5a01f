// ⎕SAVE, ⎕LOAD and ⎕CY: their arguments and refusals.  The image writer and
// loader of the workspace commands do the work; names reach the file calls as
// given, never through a shell.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Catalogue message of a name longer than a file name may be.
constexpr int32_t MSG_NAMETOOLONG = 53;   // "File name is too long"
// Longest name ⎕SAVE takes, with the extension it adds and a terminator.
constexpr uint64_t SAVENAMEMAX = 259;
// Longest name ⎕LOAD takes, with a terminator.
constexpr uint64_t LOADNAMEMAX = 249;

// Save the main workspace to the file named (UTF-8, extension given), with
// the state indicator or without it: 0, or minus the reason of a refusal or
// failure.
int32_t savews_run(bool withsi, const char* path);

// The loader's entries for code: ⎕LOAD of a name (0-ended 4-byte
// characters) and ⎕CY of the names in the left-argument register (a
// character matrix, one per row, or empty for all) from a workspace; each
// gives 0 or minus the reason it failed.  Installed by the workspace
// commands; while they are absent ⎕LOAD and ⎕CY are NONCE ERROR after their
// arguments are checked.
struct LoadFromCode {
    int32_t (*load)(const char32_t* name);
    int32_t (*copy)(const char32_t* name);
};
extern LoadFromCode loadfromcode;

void qsave_init();
