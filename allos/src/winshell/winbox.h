// The program's boxes as windows: message boxes, and task dialogs that can
// remember their answer under a confirmation name.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

// A message box (the shell's box service): the button chosen.
int shellbox(void* owner, const char16_t* text, const char16_t* caption, uint32_t style);

// Given by the caller of a remembering box.
struct ConfirmRecord {
    const wchar_t* name;    // null: nothing is remembered
    const wchar_t* help;
    const wchar_t* check;   // the check box's text; null: the default
    bool checked;           // set when the user ticked the box
    int width;              // in dialog units
};

// The stored answer under Confirmations\<name>, 0 when there is none (or -1 is stored).
int confirmread(const wchar_t* name);
// Store answer under Confirmations\<name>.
void confirmwrite(const wchar_t* name, int answer);
// Forget a stored answer (with a development session only): true when done.
bool confirmdelete(const wchar_t* name);

// The task-dialog entry, bound by name on first use; tests may replace it.
using TaskDialogFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
extern TaskDialogFn taskdialogfn;

// A task dialog: the button chosen, or def when the dialog could not be
// shown (nothing is stored then).  A remembered answer is returned without
// showing anything; a ticked box stores the answer.
int gui_taskdialog(HWND owner, const wchar_t* caption, TASKDIALOG_COMMON_BUTTON_FLAGS buttons, int defbutton,
                   int def, ConfirmRecord* confirm, PCWSTR icon, const wchar_t* instruction, const wchar_t* content);
// The record of the confirmation dialog ("CONFIRM" of the resource
// library): what replaces the placeholder of its caption and of items 100,
// 102 and 104, and the icons of items 201 to 203.
struct ConfirmDialog {
    wchar_t args[4][256];
    HICON icons[3];
};
// The confirmation dialog's window while it is shown (null before).
extern HWND confirmwindow;
// Its procedure: at WM_INITDIALOG (lParam the record) the texts and icons
// are filled; a command or a menu item chosen ends it with its identifier.
INT_PTR CALLBACK confirm_dlgproc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
// Show the dialog: the identifier chosen, -1 when it could not be shown.
INT_PTR confirm_run(HWND owner, ConfirmDialog* rec);

// A message box as a task dialog: the text up to its first full stop outside
// double quotes is the instruction, the rest the content; MB_ icon and
// button types become the dialog's.
int gui_msgbox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style, int def, ConfirmRecord* confirm);

struct FixErrQuestion;
// The question when a fix built a class with errors, as a remembering box:
// the button chosen (IDNO when it cannot be shown).
int fixerrquestion(const FixErrQuestion* q);
