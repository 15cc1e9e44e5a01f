// The configuration dialog: a property sheet of the resource library's
// pages over the settings table, as the general configuration, the print
// dialogs and the print configuration.  Every control of a setting is
// filled when its page is made, a command from it marks the setting
// changed, and OK reads every page made back, checks it and stores what
// changed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Run the sheet of mode (owner the given window, else the session window;
// selection 1 when a print dialog has a selection to print): 1 when OK
// stored the values, 0 when cancelled, refused or already open.
int config_dialog(int32_t mode, HWND owner, int32_t selection);
// The open sheet, null while none is open.
HWND cfg_sheetwindow();
// The procedure every page shares.
INT_PTR CALLBACK cfg_pageproc(HWND page, UINT m, WPARAM wp, LPARAM lp);
// The edit id of page replaced by a directory list with its id, place,
// text and state; nothing for a control of another class.
void cfg_dirlistfield(HWND page, int id);

// The session's file dialogs the browse buttons open: the session file's
// and the session log's (commands of appshell/filedialogs).
constexpr int CFG_SESSIONDIALOG = 61456, CFG_LOGDIALOG = 61562;
// The file dialog of a browse button (wsfiledialog; tests may replace it).
extern int (*cfg_filedialog)(HWND owner, char32_t* path, size_t cap, int command);
// The layouts the user has loaded (GetKeyboardLayoutList; tests may replace it).
extern int (*cfg_loadedlayouts)(int cap, HKL* out);
