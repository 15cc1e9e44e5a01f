// The Printer's device context and job, for the drawing on its page and
// the fonts of its children.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "numeric/fpround.h"

// A call into a printer driver, with the floating-point state the drivers
// may change kept around it.
template <class F>
auto keepfp(F fn) {
    FpSaveArea a;
    fpsave(&a);
    auto r = fn();
    fprestore(&a);
    return r;
}

// Printer n's own context, null while it has none.
HDC printer_keptdc(int32_t n);
// Printer n's context, or a temporary one for measuring (which the caller
// deletes) while it has none; null for any other object.
HDC printer_dc(int32_t n);
// Start Printer n's job and its first page when none runs: whether it has
// a context and a running job.
bool printer_begin(int32_t n);
// Draw drawn object n on the page of Printer printer, starting its job when
// none runs: false when no page is open.  (The routine for the drawing of
// drawn objects whose parent is a Printer.)
bool printer_drawchild(int32_t n, int32_t printer);
// End Printer n's job and delete its context: false for any other object.
bool printer_destroy(int32_t n);
// The session's printing: the default printer's context (without a
// DEVMODE; null when there is none), a context for a text of device, driver
// and port separated by commas (the default's for an empty or null text;
// null when a part is missing), and the default printer's page width in
// twips (10080 without one), kept from the last time unless reload is set.
// The port of the printer named name into port (cap characters): false
// when there is no such printer.
bool printer_port(const wchar_t* name, wchar_t* port, size_t cap);
// A printer combo box: the printers of the profile's "devices" section,
// the one named stored (else the default printer) chosen; the chosen one's
// name into name (cap characters, false for none); its port shown in
// label; the driver's properties dialog on it, its settings kept for
// printing (printer_devmodecache).
void printer_fillcombo(HWND combo, const wchar_t* stored);
bool printer_chosen(HWND combo, wchar_t* name, int cap);
void printer_showport(HWND combo, HWND label);
void printer_properties(HWND combo, HWND owner);
HDC defaultprinter_dc();
HDC printerdc_fromtext(const wchar_t* text);
int32_t printer_pagewidth(bool reload);
// The device, driver and port (each of 256 characters at most) of Printer
// n: its PName's, else the default printer's; false for any other object
// or when the printer is not found.  Printer n's DEVMODE, null while it
// has none (it lives in the workspace: copy it before allocating).
bool printer_names(int32_t n, wchar_t* device, wchar_t* driver, wchar_t* port);
const DEVMODEW* printer_devmode(int32_t n);
// The configuration dialog's printer properties: the driver's dialog on the
// one process-wide DEVMODE, kept while the device stays the same and made
// afresh from the driver's settings for another device; the dialog's
// answer (IDOK, IDCANCEL; -1 when the driver gives no DEVMODE).  The kept
// DEVMODE (null before the first) and its device.
LONG printer_devmodecache(const wchar_t* device, HANDLE printer, HWND owner);
const DEVMODEW* printer_configdevmode(const wchar_t** device);
// The kept DEVMODE dropped (another printer was chosen).
void printer_configdiscard();
// The font the session prints in: face, size in whole points, weight and
// italic.  (A stand-in for the program's default-fonts settings, which
// are to hold it.)
struct SessionPrintFont {
    wchar_t face[LF_FACESIZE];
    int32_t points, weight;
    bool italic;
};
extern SessionPrintFont sessionprintfont;
// The font dialog on the default printer's fonts, starting from the session
// printing font and storing the choice in it: whether it was chosen (false
// without a default printer).
bool printerfont_choose(HWND owner);
// The printing font as "face ,  points" in label; whether it can be chosen
// (the font is chosen among the default printer's: not without one).
void printerfont_show(HWND label);
bool printerfont_canchoose();
// The file a job is written to instead of its printer's port; null for
// the port (set by tests).
extern const wchar_t* printer_outputfile;
// The Printer's creation routine and services.
void printer_install();
