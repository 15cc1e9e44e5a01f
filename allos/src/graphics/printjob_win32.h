// The session's print jobs on a printer's device context: the printer the
// print dialog chooses, the print font made for it, the pages drawn with
// GDI and the progress window "PRINTINGMESG" with its Cancel button.
#pragma once

#include <windows.h>

#include <cstdint>

#include "appshell/printjob.h"

// The module that holds the "PRINTINGMESG" dialog: the program's own
// unless set (tests load it from the program).
extern HMODULE printmesg_module;

// The stored print font ("Printing\Font" under the settings store) as a
// LOGFONTW, the default's character set that of the face on the screen:
// the point size.
int32_t printfont_read(LOGFONTW* lf);
// Store the font and its point size as that record: false when refused.
bool printfont_save(const LOGFONTW& lf, int32_t points);
// The font for the configuration dialog: face, " ,  " and the point size,
// in out (cap characters, 256 at most needed).
void printfont_text(wchar_t* out, size_t cap);

// The printer for a job of kind owned by owner after the print dialog
// (whose OK stores the settings): the named printer's context (with the
// properties the dialog kept for it), else the default printer's; null when
// the dialog was cancelled or there is no printer.  *selected: print only
// the selection.
HDC printerdc(HWND owner, int kind, bool hasselection, bool* selected);

// A job's device: the context, its owner, the page's font and the
// progress window.
struct GdiPrintJob {
    HDC dc;
    HWND owner;
    HFONT font, oldfont;
    HWND progress;
};
// The job's table over job (which lives as long as the job).
PrintDevice gdiprintdevice(GdiPrintJob* job);
// The drawing of pieces and template lines on the job's context, in black
// on white, for the pages of job.
void gdiprintdraw(GdiPrintJob* job);

// A window's text as count lines (a stand-in for the development windows'
// line stores, which are a later piece of work): printed on dc as one job
// named name, owned by owner.  fnkind: a function's lines, numbered from 0.
void printlines_dc(HWND owner, HDC dc, const char32_t* const* lines, const int32_t* lens, int32_t count,
                   const char16_t* name, bool fnkind);
// The same after the print dialog (printerdc); its context deleted after.
void printlines(HWND owner, const char32_t* const* lines, const int32_t* lens, int32_t count, const char16_t* name,
                bool fnkind);
// The objects of a list of names (each 0-ended, an empty one ending it)
// printed as one job after the print dialog.
void printnames(HWND owner, const char16_t* names);
