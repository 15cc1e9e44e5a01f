// The staging of one property list: every value given to ⎕WC or ⎕WS is
// checked and converted here before anything is made or changed.  Scalar
// values go to the staging record (propstage), array values to the 84 items
// of stagevals, window-style switches to stylebits; propseen marks the
// properties given.  The staging reset fills the record with a class's
// defaults, so that creation takes every value from it.  Also here: the
// readers of property values and the words of the enumerations, which ⎕WG
// turns back into words.
#pragma once

#include <cstdint>

#include "graphics/fonts.h"
#include "graphics/printer.h"
#include "guiobj/guiclass.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pocket.h"
#include "state/aplerror.h"
#include "sysfns/guitables.h"

// A position or size component that was not given.
constexpr float POSN_NONE = 32765.0f;

// A paragraph format of rich text, as the control takes it: mask bits 1
// start indent, 2 right indent, 4 offset, 8 alignment, 0x10 tab stops, 0x20
// numbering.
constexpr int PARA_MAXTABS = 32;
struct ParaStage {
    uint32_t mask;
    int16_t numbering, alignment;   // alignment 1 Left, 2 Right, 3 Centre
    int32_t startindent, rightindent, offset;
    int16_t tabcount;
    int32_t tabs[PARA_MAXTABS];
};

struct PropStage {
    int cls, kind;       // the class and storage kind of the object being made or changed
    int32_t parent;      // the parent object (set by the caller before the reset)
    uint32_t flags;      // the record's flag word
    uint32_t flags2;     // its second flag word
    uint8_t style;       // the Style code
    int32_t btns;        // the MsgBox buttons code; -1 not given
    float posn[2], size[2];
    int coord;           // the coordinate-system code
    int32_t tabindex;    // INT32_MAX: not given
    int32_t imageindex;
    int32_t pair[2];     // the general pair (Index first)
    int32_t range;       // Range (the upper limit), or a Locator's LStyle
    int32_t lower;       // the lower limit
    int32_t step[2];
    int32_t thumb;
    double xrange[2], yrange[2];
    int32_t yield;
    double interval;     // a Timer's interval (ms)
    int justify, align;
    int32_t hscroll, vscroll;   // -99: not given
    int32_t rows;
    int32_t datefield;   // a DateTimePicker's FieldType code
    int32_t dtpcalstyles;   // its drop-down calendar's HasToday, CircleToday and WeekNumbers codes
    double spin[4];      // a Spinner's or UpDown's minimum, maximum, value and step
    int32_t seldate[2];  // a Calendar's first and last selected day (IDN_NONE: not given)
    int32_t calsettings[6];   // its MaxDate, MinDate, Today, MonthDelta, FirstDay, MaxSelCount
    uint8_t calcols[6][4];    // its CalendarCols, colour cells as fcol and bcol (kind 0: the default)
    bool calcolsgiven;
    int32_t fieldtype;   // an edit field's FieldType code
    int32_t decimals;    // its Decimals
    uint8_t attach[4];
    uint8_t fcol[4], bcol[4];   // colour cells: kind (0 default, 1 RGB, 2 None, -1..-127 a system colour), red, green, blue
    double iconposn[2];         // IconPosn y x
    double tabsize[2];          // a TabControl's TabSize: width, height (-1: sized to the text)
    uint8_t maskcol[4];         // the colour a layered window leaves out (kind 0: none)
    uint32_t currentcolor;      // a ColorButton's colour, red in the low byte
    int32_t alpha;              // its opacity 0 to 255; 256: not blended
    bool attachgiven, justifygiven, keeponclosegiven, validifemptygiven;
    bool keepbits;              // a Bitmap's KeepBits
    uint32_t stylebits[6];      // (bits, mask) of the window style, extended style, control style
    ParaStage para;             // ParaFormat
    // a TCPSocket's: its local and remote address (empty: not given) and
    // port (-1: not given), its Style code, and the accepted connection it
    // takes over (-1: none)
    char tcpaddr[2][16];
    int32_t tcpport[2];
    uint8_t tcpstyle;
    int64_t tcpsocket;
    FontRecord font;            // a Font's fields (charset 1 and weight 0 when not given)
    PrinterStage printer;       // a Printer's settings and PrintRange
    int32_t items;       // a drawn object's item count, from its validation
    int8_t drawmode;     // a drawn object's DrawMode, a raster operation 1 to 16 negated (0: not given)
    int32_t grid[8];     // a Grid's record fields, as its property table stages them
    int32_t locale;      // an OLEClient's Locale
};
extern PropStage propstage;
extern uint8_t propseen[NGUIPROPS];

// stagevals: the 84 array items of one call, held in the staging's own
// protected local while the call runs.
constexpr int NSTAGEVALS = 84;
enum StageItem : int {
    SV_TEXT = 0,       // Caption (but of a MsgBox or StatusField), Text
    SV_ITEMS = 1,      // StartIn, File, Btns, ...
    SV_CAPTION2 = 3,   // Caption of a MsgBox or StatusField, Filters
    SV_FILEDIR = 4,    // Directory, Target, the font
    SV_DATA = 13,
    SV_ICON = 15,
    SV_CURSOR = 16,
    SV_HINT = 20,
    SV_HINTOBJ = 21,
    SV_TIP = 22,
    SV_TIPOBJ = 23,
    SV_TABOBJ = 24,
    SV_VALUE = 29,
    SV_ACCEL = 30,
    SV_FORMAT = 31,    // FormatString
    SV_NOTE = 33,      // a Button's Note
    SV_POPUP = 62,     // a SysTrayItem's Popup
    SV_MENUIMAGES = 61,   // a Menu's, a ButtonEdit's or a ToolControl's ImageListObj
    SV_BUTTONIMAGE = 29,  // a ToolButton's ImageIndex (it has no Value)
    SV_SPLITOBJ1 = 76,    // a Splitter's SplitObj1
    SV_SPLITOBJ2 = 77,    // and SplitObj2
    SV_CUSTOMFORMAT = 75, // a DateTimePicker's CustomFormat
    SV_DOCKCHILDREN = 60,
};
// A value of image lists (a Menu's, a TreeView's or a ListView's) checked
// and kept: one object, or a vector of at most three (the lists by use, as
// normal, highlighted and disabled, or normal, small and state images);
// each named one is kept as a named reference.
void imagelists_stage(W* val, UW most = 3);
// A staging of its own for one setting or creation, which may be made while
// another is being applied (placing a cell editor sets its value while the
// grid's own ⎕WS is being applied).  stage_open keeps the outer staging,
// clears the property marks and holds empty stagevals in vals; stage_close,
// or an error out of the region, puts the outer staging back, so that no
// staging outlives the frame holding it.  The pending Event list is taken
// into events; protected locals pushed inside the region go before
// stage_close.
struct StageSaved {
    PropStage stage;
    uint8_t seen[NGUIPROPS];
    W* slot;
    ProtectedLocal events, vals;
    ErrorCleanup undo;
};
void stage_open(StageSaved* s);
void stage_close(StageSaved* s);
// The holder of the stagevals being staged; null between settings.
W* stage_slot();
// The item's value (borrowed), or 0.
W stage_item(int item);
// Take the item out (its reference moves to the caller).
W stage_take(int item);
// The value in val moves into the item (replacing what it held).
void stage_put(int item, W* val);

// The bit of the second flag word that a switch keeps (OnTop, ReadOnly,
// HelpButton, WantsReturn, ShowCueWhenFocused, Elevated; SortItems or
// HasClearButton by class), 0 for others.
constexpr uint32_t gui_flags2bit(int prop) {
    switch (prop) {
    case GP_ONTOP: return 0x40;
    case GP_READONLY: return 1;
    case GP_HELPBUTTON: return 2;
    case GP_WANTSRETURN: return 8;
    case GP_SORTITEMS:
    case GP_HASCLEARBUTTON: return 0x100;
    case GP_SHOWCUEWHENFOCUSED: return 0x80;
    case GP_ELEVATED: return 0x200;
    case GP_SHOWCAPTIONS: return 0x400;
    default: return 0;
    }
}

// Reset the staging record for a class and storage kind (with its defaults)
// and drop the Event list being built.
void propstage_reset(int cls, int kind);

// The Attach bytes (top, left, bottom, right: 1 the far edge, 255 the near
// one, 0 none) that a class which keeps to a side takes from its Align code
// when Attach was not given: true for such a class.  A TabBtn's Align faces
// away from its TabBar's side, which its Attach follows.
bool attach_fromalign(uint8_t out[4], int align, int cls);

// Check, convert and stage the value held in val for property prop of object
// obj (0 while it is being made); val is emptied when the value moves into
// stagevals.  Errors are the property's.
void guiprop_convert(int prop, int32_t obj, W* val);

// ---- value checks and readers ---------------------------------------------------------------------
// A reader over the elements of a simple array (DOMAIN ERROR for any
// other), each converted to want; nothing may allocate while it reads.
struct Reader {
    AccCursor c;
    W slot[3];
};
// Open r on v: its element count.
UW ropen(Reader* r, W* v, int32_t want);
// The next element of what ropen opened, into r->c.value.
inline void rnext(Reader* r) { acc_step(&r->c); }
// One element read as a boolean, an integer, a 16-bit integer, a float.
bool val_bool(W* v);
int32_t val_int(W* v);
int32_t val_short(W* v);
double val_real(W* v);
// A colour value into a cell: a scalar 0 (default) or -1..-127 (a system
// colour); an empty vector or matrix None; one element 0, 2 or -1..-127;
// three RGB components 0..255.  A lone 1 (RGB without its components) and
// 3..127 (a negative system colour index) are refused.
void val_colour(W* v, uint8_t* cell);
// Element i of a simple numeric array as an integer.
int32_t val_intat(W* v, UW i);
// Whether the value spells word, case ignored (a simple character array of rank 0 or 1).
bool wordis(W* v, const char* word);

// ---- words --------------------------------------------------------------------------------------------
// The words of an enumeration by code (null where a code has none).
struct WordList {
    const char* const* words;
    int count;
};
extern const WordList stylewords, edgewords, translatewords, coordwords, filemodewords, alignwords, datefieldwords,
    fieldtypewords;
// Where a DateTimePicker's record keeps its FieldType code (int32).
constexpr int WR_DATEFIELD = 146;
// The code of the word a value spells; with empty0, a missing or empty value
// is code 0.  DOMAIN ERROR with the prefix and the value otherwise.
int enumread(const WordList& list, W* v, const char16_t* prefix, bool empty0);
// A new character vector of the word of code (the empty vector when none).
W wordvalue(const WordList& list, int code);
// The Style code of a value for a class (the class default for none or an
// empty value); DOMAIN ERROR "Invalid Style Type: " otherwise.
int gui_stylecode(int cls, W* value);
int gui_defaultstyle(int cls);
// The MsgBox buttons code (0 to 5) of a list of button names; DOMAIN ERROR
// when it is none of the six sets.
int msgbox_buttons(W* value);
// A class's own style words (the window style, the extended style, the
// control's own) before any switch is given.
void style_defaults(int cls, uint32_t words[3]);
// The option of a window-style switch of a class that its style words hold,
// as a new value: a word or 0 or 1.  A switch's pair: the window style's or
// the control's own.
constexpr int STYLE_WINDOW = 0, STYLE_CONTROL = 4;
W style_getoption(int cls, int prop, const uint32_t words[3]);
