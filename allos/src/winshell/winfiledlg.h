// The session's file dialogs on Windows: the open or save dialog of a menu
// command, with our extension box where the command has one, and the themed
// file pick of the resource library.
#pragma once

#include <windows.h>

#include <cstddef>

struct FileDialogRow;
// The dialog's flags for a row, with or without its extension box.
DWORD filedialogflags(const FileDialogRow& row, bool extension);

// Show the dialog of command (see appshell/filedialogs) owned by owner; the
// chosen path into path (cap 32-bit characters, 0-ended; empty when
// cancelled, when the dialog failed, or when the path does not fit whole).
// The command, which the extension box may have turned into its twin.
int wsfiledialog(HWND owner, char32_t* path, size_t cap, int command);

// The session file's name the session dialogs start from: the session
// object's, stood in for by SESSION_FILE.  Its length (0: none).
size_t sessionfile_standin(char16_t* out, size_t cap);

// The log's file dialog and I-beam 10001's pick as the core's services.
void winfiledlg_install();
