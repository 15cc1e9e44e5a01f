// The session's file dialogs: one row per menu command with its title,
// file types, open or save, and the extension box that may turn the command
// into its twin; the workspace file types from the workspace-extension list;
// the file name and folder the dialog starts from.  The dialog itself is
// winshell/winfiledlg.
#pragma once

#include <cstddef>
#include <cstdint>

// Paths are taken whole: the dialog's buffer, and what its callers hold.
constexpr size_t FILEDIALOGCAP = 32768;

enum FileKind : int { FK_WORKSPACE, FK_SESSION, FK_LOG, FK_SOURCE };
// What a row's extension box does.
enum FileBox : int { FB_NONE, FB_LOADXLOAD, FB_CLEARMARKS, FB_COPYPCOPY };
// The commands the extension boxes switch between, and their boxes.
constexpr int FD_LOAD = 61445, FD_SAVE = 61447, FD_COPY = 61448, FD_XLOAD = 61459, FD_PCOPY = 61462;
constexpr int FD_TWINBOX = 999, FD_CLEARBOX = 61498;

// Set from the Save Workspace dialog's box (cleared as each dialog opens):
// the save it feeds clears every trace, stop and monitor mark first.
extern int clearmarksflag;

struct FileDialogRow {
    int command;
    const char16_t* title;
    FileKind kind;
    bool save;
    const char16_t* extension;   // the template of the extension box, or null
    FileBox box;
};
// The row of a command, or null when the command has no dialog.
const FileDialogRow* filedialogrow(int command);

// The workspace file types, built by wsfilter: "Workspaces" with "*" and each
// extension of the list followed by ";", then "All Files (*.*)" with "*.*";
// each text 0-ended, one more 0 at the end.  A list too long for the buffer,
// or one of no extension, gives the All Files pair alone.
constexpr size_t WSFILTERCAP = 256;
extern char16_t wsfilterbuf[WSFILTERCAP];
void wsfilter();
// The file types of a kind (the workspace ones built when still empty), and
// the extension a name without one is offered with.
const char16_t* filedialogfilter(FileKind kind);
const char16_t* filedialogdefext(FileKind kind);

// The name and folder a dialog starts from for the initial file: its name
// with its own extension, or the default one when it has none (an empty name
// stays empty); its drive and folder without a trailing backslash, or the
// current directory when it names none.  Both 0-ended, cut to their caps.
void filedialogstart(const char16_t* file, const char16_t* defext, const char16_t* curdir, char16_t* name,
                     size_t namecap, char16_t* folder, size_t foldercap);

