// The system dialogs of the FileBox (open or save a file) and the BrowseBox
// (a folder, computer or printer from the shell's tree), run while a ⎕DQ
// waits on the object: what the user chose goes into its properties and
// FileBoxOK or FileBoxCancel reports the outcome.
#pragma once

#include <windows.h>

#include <cstdint>

// FileBox n's dialog, owned by owner: whether a file was chosen.
int fileboxwait(int32_t n, HWND owner);
// BrowseBox n's dialog, owned by owner; always 1.
int browseboxwait(int32_t n, HWND owner);
