// Typed edit fields: numbers, dates and times shown and read back by the
// user's locale, and the checks of each typed key and each paste.  Texts are
// 0-ended UTF-16; results point into shared buffers that hold until the next
// conversion.  Only the interpreter thread calls these.
#pragma once

#include <cstdint>

#include "memory/pockutil.h"

// FieldType codes, in the order of the property's words.
enum : int32_t {
    FT_NONE = 0, FT_NUMERIC = 1, FT_LONGNUMERIC = 2, FT_DATE = 3, FT_LONGDATE = 4,
    FT_CURRENCY = 5, FT_PASSWORD = 6, FT_TIME = 7, FT_CHAR = 8, FT_COUNT = 10
};

constexpr int32_t FIELD_NAMECAP = 64;   // a day or month name, its 0 included

// The locale's settings that the fields use.
struct LocaleSettings {
    char16_t negsign, thousands, decimal, datesep, timesep;
    char16_t currency[16], am[16], pm[16];
    char16_t shortdate[32], longdate[32];
    int32_t poscurr;      // 0-3
    int32_t currdigits;
    int32_t negcurr;      // 0-15
    int32_t hourzero;     // hours shown with a leading zero
    int32_t clock24;
    int32_t yeardigits;   // 2 or 4, from the short date format
    char16_t dayabbr[7][FIELD_NAMECAP], dayname[7][FIELD_NAMECAP];      // Monday first
    char16_t monabbr[12][FIELD_NAMECAP], monname[12][FIELD_NAMECAP];
};

// The settings used when the system has no locale to give.
void fieldlocale_nolocale(LocaleSettings* s);
// English (United Kingdom): the settings of a build without a system locale.
void fieldlocale_engb(LocaleSettings* s);
// Fills the settings from the system, or returns 0 (the Windows side sets it).
extern int (*fieldlocale_reader)(LocaleSettings* s);
// The settings in force, read on first use.
const LocaleSettings* fieldlocale();
// Read the settings again (after the user changed them).
void fieldlocale_load();
// Put these settings in force (year digits and designators derived here).
void fieldlocale_install(const LocaleSettings* s);

// One conversion's value: element type 5 float64, 10 complex, 14 decimal.
using FieldValue = NumRec;

struct FieldSpec {
    FieldValue value;
    int32_t shortform;      // show the editable form (a LongDate as a short date)
    int32_t decimals;       // negative: as many as the float representation holds
    int32_t fieldtype;
    int32_t validifempty;
};

// Working decimals := d, or the precision of ⎕FR when d is negative;
// fixed decimals when d is above 0.
void setfielddecimals(int32_t d);

// The parser of a FieldType: 1 with the value in *v, or 0.
int fieldparse(int32_t type, const char16_t* text, FieldValue* v);
// What the formatter of a type gives for "no text made".
extern const char16_t fieldnotext[];
// The display text of a value, null when it cannot be made, fieldnotext when
// the type has no formatter.
const char16_t* fieldformat_value(int32_t type, const FieldValue* v, int32_t shortform);
// setfielddecimals and the formatter of the FieldSpec's type.
const char16_t* fieldformat(const FieldSpec* s);

// A field's text checked against its FieldSpec: 0 not a value of the type; 1 the
// value stored in the FieldSpec; 2 empty and ValidIfEmpty (value 0); 3 the field
// shows a complex value (the stored value stands).
int fieldvalidate(const char16_t* text, int32_t complexshown, FieldSpec* s);

// A typed character checked before the field takes it: text is the field's
// text with its selection removed, pos the caret.  Keypad + - / give their
// character whatever ch is.  1 accept, 0 refuse (a KeyError).
int fieldcheckkey(int32_t complexshown, int32_t type, int32_t decimals, const char16_t* text, int32_t pos,
                  uint32_t vk, char16_t ch);
// The whole of ins (n characters) typed at the caret, one character at a
// time; refused when a check fails or the result would reach 1025 characters.
int fieldcheckinsert(int32_t complexshown, int32_t type, int32_t decimals, const char16_t* text, int32_t pos,
                     const char16_t* ins, int64_t n);
// A pasted text: refused when it holds a carriage return, else fieldcheckinsert.
int fieldcheckpastetext(int32_t complexshown, int32_t type, int32_t decimals, const char16_t* text, int32_t pos,
                        const char16_t* ins, int64_t n);
// The character count of clipboard text in a block of size bytes: up to its
// first 0, or the whole block when it holds none.
int64_t fieldcliplength(const char16_t* data, uint64_t size);

// 1 for the types that hold plain text (none, Password, Char, unknown codes).
int fieldtexttype(int32_t type);
// The key check of a type on (text, caret, character): 1 or 0.
int fieldkey(int32_t type, const char16_t* text, int32_t pos, char16_t ch);

// A Value given to a field with a value type (1-5, 7) as the FieldSpec's value:
// characters, nested and 8-byte integer values DOMAIN ERROR, then anything
// but one element LENGTH ERROR.
void fieldvalue_spec(W* v, FieldValue* out);
// The Value of a field without a type showing text: the number when the text
// holds exactly one, else the text itself (a new reference either way).
W* fieldtextvalue(W* text);

// The Value ⎕WG reads of GUI object n when it is an Edit, Label, Spinner or
// ButtonEdit whose field holds text: its Text, as a number when it is one
// and the field has no type; 0 (no value here) for other objects and types.
W fieldvalue_text(int32_t n);
