// The session printing's configuration dialog: the printer (with its
// driver's properties), the printing font, what to print and the header
// and footer, shown before a print job and kept for the next one.
#pragma once

#include <windows.h>

#include <cstdint>

// What to print: everything, the part of the log written in this session,
// or the selection only.
enum PrintWhat : int32_t { PRINT_ENTIRE = 0, PRINT_THISLOG = 1, PRINT_SELTEXT = 2 };

// The printing settings the dialog shows and stores: the printer's name
// (empty: the default printer), the header and footer templates and what to
// print.  They live in the settings store under "Printing\", where the next
// start finds them.
struct PrintSettings {
    wchar_t printer[255];
    bool doheader, dofooter;
    wchar_t header[2049], footer[2049];
    int32_t what;
};
// The stored settings (a text too long for its field is empty, what to
// print the selection when PrintSelText is on, else this session's log
// when PrintThisLog is).
void printsettings_read(PrintSettings* s);
// Store them all: false when the store refused one.
bool printsettings_write(const PrintSettings& s);

// What a print job prints, for the dialog's choice: a list of objects, a
// window's text, the session log.
enum PrintKind : int { PRINTKIND_OBJECTS = 10, PRINTKIND_WINDOW = 11, PRINTKIND_LOG = 12 };

// The dialog's controls.
enum : int {
    PC_FONTBUTTON = 246, PC_HEADERTEXT = 245, PC_FOOTERTEXT = 247, PC_DOHEADER = 262, PC_DOFOOTER = 263,
    PC_FONTTEXT = 269, PC_ENTIRE = 270, PC_THISLOG = 271, PC_SELTEXT = 272, PC_PORTTEXT = 273, PC_PRINTER = 274,
    PC_PROPERTIES = 276
};

// Open the dialog for a print job of kind (a window with a selection or
// not) owned by owner, on the stored settings: OK stores what it shows (the
// printing font in sessionprintfont as its button chooses it) and gives 1;
// Cancel keeps them and gives 0.  Printing only the log of this session is
// offered for the log, the selection only with one.
int printconfig_open(HWND owner, int kind, bool hasselection);
