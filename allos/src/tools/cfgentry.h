// The configuration dialog's work on the settings table that needs no
// window: every row's value loaded before the dialog opens, an entry read
// back and checked (numbers in their range, sizes with their unit limits,
// the translation tables found on their search path, the print margins),
// the changed rows stored, and the margin unit's conversion.  Messages go
// to the page (its window, opaque here) through the message boxes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "session/settingrows.h"

// What the checks read from the page: line `line` (from 0) of control id
// into buf (cap units, 0-ended, cut to fit): its length, or -1 past the
// last line or when the page has no such control.  Null: no lines.
struct CfgPageServices {
    long (*line)(void* page, int32_t id, int32_t line, char16_t* buf, size_t cap);
};
extern CfgPageServices cfgpagesvc;

// Longest text a value or an entry holds (the message on loading counts it).
constexpr size_t CFG_TEXTCAP = 2048;
// The remembered names of the input (0) and output (1) translation tables;
// the table check sets the one it accepts.
constexpr size_t CFG_TABLECAP = 400;
extern char16_t cfg_tablename[2][CFG_TABLECAP];

// Kinds whose value is a text owned by the row.
bool cfg_istext(const SettingRow* row);
// The text value of such a row, null when it has none.
const char16_t* cfg_text(const SettingRow* row);
// Replace it by n units of text (copied, 0-ended); false when no memory is
// left (the row then holds none).
bool cfg_settext(SettingRow* row, const char16_t* text, size_t n);

// Every row's value from the settings, changed cleared: texts split at ";"
// into lines ended by CR LF (a text without ";" as it stands; an empty
// decimal is its default), one of CFG_TEXTCAP units or more reported as too
// long and kept; the skip rows from SkipLines' bits; QUOREL_PIXEL_TYPE
// checked when the stored text is "ScaledPixel" in any case; the other kinds
// but control the integer setting or the default.
void cfg_loadvalues();
// Every text value freed and every value zeroed (the dialog has closed).
void cfg_freevalues();
// Store every changed row that has a name (never the displayed registry
// base): the skip rows as SkipLines, QUOREL_PIXEL_TYPE as "ScaledPixel" or
// no value, numbers as decimal text, texts when there are any, actions not
// at all.  A stored row that does not take effect at once needs a restart:
// then the installation folder is also stored as QUOREL.  Non-zero when a
// restart is needed.
int cfg_savevalues();

// The extra check of one entry (length units of text) by the row's control
// id: sizes, translation tables, default_fr's two values, the margins; 1
// accepts, 0 refuses after a message to the page.
int cfg_checkentry(void* page, const char16_t* text, size_t length, SettingRow* row);
// The size check: digits, then at most one unit letter E G K M P T (either
// case; none is K) with at most a final B; in range by the unit's limits,
// the row's minimum in KB below.  upper is the largest size as the message
// names it.  1 accepts.
int cfg_checksize(void* page, const char16_t* text, size_t length, SettingRow* row, const char16_t* upper);

// Read back an entry of an int or bool row: base 10 (beyond 32 bits held at
// the nearest end), within the row's range, then `cfg_checkentry`; the number
// becomes the value.  1 accepts.
int cfg_readnumber(void* page, const char16_t* text, size_t length, SettingRow* row);
// Read back an entry of a decimal, text, file or combo row: `cfg_checkentry`,
// a file that cannot be opened confirmed, then the text becomes the value
// with each line break as ";".  1 accepts.
int cfg_readtext(void* page, const char16_t* text, size_t length, SettingRow* row);

// Set the changed field of the first row of control id to flag (1 marks it
// for reading back and storing); the row, null when none has that id.
SettingRow* cfg_markchanged(int32_t id, int32_t flag);

// A character typed into the edit of an int, bool or decimal row, before the
// edit takes it (text the edit's text without its selection, pos the caret):
// 1 lets it through.  int: the numeric field's key check with no decimals;
// bool: no digit 2 to 9 either; decimal: a second "." refused, other keys by
// the check with two decimals.  Backspace always passes; a field marked as
// refusing typed characters (marked) takes none.
int cfg_typedchar(int32_t kind, const char16_t* text, int32_t pos, char16_t ch, bool marked);

// A search-path line naming a network path ("\\") is refused with a
// message to owner: true when refused.
bool cfg_networkpath(void* owner, const char16_t* line, size_t length);

// A margin's text in the other unit (to centimetres × 2.54, to inches ÷
// 2.54) as "%1.2f" into out (cap units, 0-ended); the units written.
size_t cfg_convertmargin(const char16_t* text, size_t length, bool tocm, char16_t* out, size_t cap);
