// The typed Value of edit-like GUI objects (Edit, Label, Spinner and
// ButtonEdit): their FieldType, Decimals, ValidIfEmpty and FormatString kept
// in the object, the Value read from and shown in the field's text, and the
// check of what the user typed when the field loses the focus.  The text goes
// through the objects' text property, so that the same code serves a Label,
// whose text is its caption, and the controls; the window side only keeps
// whether a field shows a complex value (guisvc.fieldcomplex).
#pragma once

#include <cstdint>

#include "controls/fieldtype.h"
#include "memory/pocket.h"

// Where the record of an edit-like object keeps its FieldType and Decimals
// (int32 each), and the bytes the record has at least.
constexpr int FR_FIELDTYPE = 70, FR_DECIMALS = 82, FR_END = 86;

// Whether object n is an edit-like window object with a field type in its record.
bool fieldobj_is(int32_t n);

// Creation: the staged FieldType's rules for the other staged values (a
// number is right-justified unless Justify was given; an Edit holding text
// takes an empty field as valid unless ValidIfEmpty was given), then the
// field's record bytes from the staging.
void fieldobj_stagerules();
void fieldobj_build(uint8_t* r, int cls);
// After the window of new object n is made: the Value given goes in through
// the field type (LENGTH, DOMAIN or RANK ERROR as for fieldobj_setvalue).
void fieldobj_created(int32_t n);

// The Value ⎕WG reads: the number the text shows by the field type (the
// empty numeric vector for an empty field that may be), else the stored
// Value (0 when none); a text field's Value by fieldvalue_text.  A new value.
W fieldobj_getvalue(int32_t n);
// The Value assignment of the value in slot: a value field takes one number
// (DOMAIN ERROR for characters, nested values and 8-byte integers, then
// LENGTH ERROR for other than one element), shown by its type and
// FormatString and stored; a text field takes a text of rank at most 1
// (RANK ERROR) as its text.
void fieldobj_setvalue(int32_t n, W* slot);
// Decimals becomes d; a field that holds a value shows it again with them.
void fieldobj_setdecimals(int32_t n, int32_t d);
// The staged FormatString becomes the object's and the value is shown by it
// (its stored Value when the text is none); DOMAIN ERROR, nothing changed,
// when the format cannot format the value.
void fieldobj_reformat(int32_t n);

// The field's text checked against its type: 0 not valid; else 1 and the
// value stored (the text shown formatted again).  Text fields are always valid.
int fieldobj_validatenow(int32_t n);
// The field shows its stored value in its editable form while it has the
// focus (a date as the short date, no FormatString), and formatted again
// after: for Date and LongDate fields and fields with a FormatString.
void fieldobj_showeditable(int32_t n);
void fieldobj_showformatted(int32_t n);

// Object n's FieldType, Decimals and ValidIfEmpty; its FormatString (0 for
// none, borrowed); its text checked against them (fieldvalidate's answers,
// the value parsed into s).
FieldSpec fieldobj_spec(int32_t n);
W fieldobj_formatof(int32_t n);
int fieldobj_check(int32_t n, FieldSpec* s);
// The text checked against the field type, decimals and ValidIfEmpty that
// s gives in place of the object's own (a grid's numeric cell read back in
// the Numeric form whatever its editor's FieldType).
int fieldobj_checkspec(int32_t n, FieldSpec* s);

// The display text of the field value s holds: by the format (⎕FMT with it
// as the left argument; leading blanks gone, high minus as "-", at most 1023
// characters; null when ⎕FMT refuses it) when format is a nonempty text and
// s asks for the long form, else by fieldformat.
const char16_t* fieldobj_format(const FieldSpec* s, W format);
