// The Printer object's values that need no printer: PName split into device
// and port, the words of Orientation, Resolution, Duplex and PrintRange,
// the staging and read-back of its properties, a paper or bin found by name
// in a driver's list, and the Root's PrintList made from the printers the
// window side enumerates (none where there is no window side).
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Property numbers of the Printer (PName is shared with the Font).
enum PrinterPropNo : int { PP_PNAME = 8, PP_PRINTLIST = 156, PP_ORIENTATION = 200, PP_COPIES = 201,
                           PP_PRINTRANGE = 202, PP_COLLATE = 203, PP_PAPERSIZE = 204, PP_PAPERSIZES = 205,
                           PP_PAPERSOURCE = 206, PP_PAPERSOURCES = 207, PP_COLORMODE = 208, PP_RESOLUTION = 209,
                           PP_RESOLUTIONS = 210, PP_DUPLEX = 211 };

// Bytes of a Printer's record: the device context (8), the running job (0
// for none), and PrintRange: kind (int16, -1 none, 0 All, 1 Selection, 2
// Pages), maximum page (uint16, 65535 for none), first and last page and
// the object given as its fourth item (int32 each).
enum PrinterRecordByte : int { PR_HANDLE = 19, PR_JOB = 27, PR_RANGEKIND = 31, PR_RANGEMAX = 33,
                               PR_RANGEFROM = 43, PR_RANGETO = 47, PR_RANGEOBJ = 51 };

constexpr int32_t RANGE_NOMAX = 65535;
struct PrintRange {
    int32_t kind, from, to, max, object;
};

// The values given to a Printer, with the markers of those not given:
// Orientation 3, Copies, Collate, ColorMode and Duplex -1, Resolution 0.
// A Resolution word is kept as its (negative) print quality, a pair as x y.
// PaperSize is a name (paper[0] not 0) or a size (height width in tenths of
// a millimetre, papersize[0] not 0), PaperSource a bin's name.
constexpr int PAPERNAMEMAX = 64, BINNAMEMAX = 24;
struct PrinterStage {
    int32_t orientation, copies, collate, colormode, duplex;
    int32_t resolution[2];
    PrintRange range;
    char16_t paper[PAPERNAMEMAX + 1];
    int32_t papersize[2];
    char16_t bin[BINNAMEMAX + 1];
};
void printerstage_reset(PrinterStage* s);

// The device's settings that the properties read back: a fields mask of the
// values carried (the DM_ bits) and those values.
constexpr uint32_t DMF_ORIENTATION = 1, DMF_COPIES = 0x100, DMF_PRINTQUALITY = 0x400, DMF_COLOR = 0x800,
                   DMF_DUPLEX = 0x1000, DMF_YRESOLUTION = 0x2000, DMF_COLLATE = 0x8000;
struct PrinterFields {
    uint32_t fields;
    int32_t orientation, copies, quality, yresolution, color, duplex, collate;
};
// The given values applied to the settings (each with its bit).
void printer_applystage(PrinterFields* f, const PrinterStage& s);
// The value property prop reads from the settings, a new value; 0 when it
// comes from the device instead (a Resolution without a print quality).
W printer_fieldvalue(int prop, const PrinterFields& f);

// A text split at its commas into count parts (each at most cap - 1
// characters, 0-ended, empty when missing): the number of leading parts
// that are present and not empty.
int printer_split(const char16_t* text, size_t len, char16_t* const* parts, int count, size_t cap);
// PName "device,port" split into device and port: false when either is missing.
bool printer_splitname(const char16_t* pname, size_t len, char16_t* device, char16_t* port, size_t cap);
// A page width of mm millimetres in twips, the fraction dropped.
int32_t printer_twips(int32_t mm);

// The entry of a driver's list of count names (each of width units, ended
// by its first NUL or the width) that name means: the one it equals (case
// ignored) and otherwise the first whose name it begins with; -1 for none.
int printer_matchname(const char16_t* entries, int count, int width, const char16_t* name);

// Stage a Printer's property from the value in val: true when it is one of
// the Printer's.  DOMAIN ERROR names a word not in the property's list.
bool printer_stageprop(int prop, W* val);
// A new Printer record takes the staged PrintRange.
void printer_newrecord(uint8_t* rec);
// Store the staged value of prop in existing Printer n: true for the
// Printer's own properties.  PName is the one it was made with (NONCE ERROR).
bool printer_setprop(int32_t n, int prop);
// The window side's device settings of Printer n: prop set from the staged
// values; prop read back (a new value, 0 when the device gives none).  Null
// where there are no printers.
extern void (*printer_devset)(int32_t n, int prop);
extern W (*printer_devget)(int32_t n, int prop);
// The methods of Printer n's job: Print (100), Setup (101), NewPage (102)
// and Abort (103).  Null where there are no printers (then they do nothing).
enum PrinterMethod : int32_t { PM_PRINT = 100, PM_SETUP = 101, PM_NEWPAGE = 102, PM_ABORT = 103 };
extern void (*printer_method)(int32_t n, int32_t ev);
// PrintRange as it reads back: the word for All and Selection; for Pages
// (word from to), with max or the object (a reference) when given; the
// empty vector for none.  A new value.
W printrange_value(const PrintRange& r);
// Printer n's properties: a new value, 0 for one it does not have.
W printer_getprop(int32_t n, int prop);

// The printers of the system: the default's "name,port" (or name alone),
// and each printer's name with its ports separated by commas.
struct PrinterPorts {
    const char16_t* name;
    const char16_t* ports;
};
struct PrinterList {
    const char16_t* deflt;   // null or empty: no default printer
    const PrinterPorts* list;
    int count;
};
// Filled by the window side, its texts living until the next call; false
// when there are no printers.  Null where there is no window side.
extern bool (*printer_enumerate)(PrinterList* out);
// PrintList: the default first, then each printer once per port ("name,"
// for one without ports), each text once; with no printers one empty vector.
W printlist_make(const PrinterList& p);
W printlist();
