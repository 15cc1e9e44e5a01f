// Editors linked to source files: the link an editor keeps to the file its
// text came from or was saved to, saving the text there (FS) or to a file
// the user chooses (FA), loading a chosen file into the editor (OF), and
// writing the file when the linked editor's text is fixed.
//
// The link is the editor's script link: a source record (a nested vector)
// whose item 0 is the file's record (session/scriptfile.h).
#pragma once

#include <cstdint>

#include "editor/editobj.h"

// The session's file dialogs that choose the file.
constexpr int32_t SRC_OPENDIALOG = 61532, SRC_SAVEDIALOG = 61534;

// The file record of the editor's link, or null when it has none.
W* jedit_srclink(W* ref);

// What the file commands give: 0 done, -1 no file chosen or a file changed
// elsewhere kept as it is, else the error number of the failed read or
// write, which the user has been shown.
// FS (saveas 0) writes the text to the linked file; FA (saveas 1), and FS
// in an editor with no link, write it to the file the save dialog chooses,
// which the editor is then linked to.  The link changes only when the file
// was written.  Without a dialog a choice is a beep.
int32_t srcfile_save(W* ref, int32_t saveas);
// The file named (0-ended) read as the text of an editor being opened, which
// is linked to it: 0 done, else the error number of the failed read, which
// the user has been shown (a missing file is made empty when the user agrees).
int32_t srcfile_load(W* ref, const char32_t* name);
// The open editor linked to the file named (0-ended), activated: its id, 0 none.
int32_t srcfile_findwindow(const char32_t* name);
// OF: the file the open dialog chooses replaces the text, as one undo step,
// and the editor is linked to it.
int32_t srcfile_open(W* ref);
// The lines held in slot written to the linked file (the editor has a link).
int32_t srcfile_write(W* ref, W* lines);
