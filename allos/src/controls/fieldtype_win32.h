// The Windows half of typed edit fields: the user's locale from the system,
// and the checks of typed keys and pastes against an edit window's text.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/fieldtype.h"

// The window property that holds 1 while a field shows a complex value.
constexpr int32_t WP_FIELDCOMPLEX = 103;

// Read the locale's settings from the system from now on.
void fieldlocale_win32install();
// The window side of edit-like objects' typed values (guisvc.fieldcomplex).
void fieldwindows_install();
// The user's settings as the system gives them; 1.
int fieldlocale_readsystem(LocaleSettings* s);

// The FieldSpec's value shown in the window (its text set), the complex flag
// kept; what fieldformat gave (null, fieldnotext or the text).
const char16_t* fieldshow_window(HWND w, const FieldSpec* s);
// The window's text checked against its FieldSpec (fieldvalidate).
int fieldvalidate_window(HWND w, FieldSpec* s);
// A typed key: 1 when the field may take it at its caret (the selection
// replaced), 0 for a KeyError.
int fieldcheckkey_window(HWND w, uint32_t vk, char16_t ch, int32_t type, int32_t decimals);
// The clipboard's text pasted at the caret: 1 when it may be (with query
// only: when there is text at all); clipboard data is read within its block.
int fieldcheckpaste_window(HWND w, int32_t queryonly, int32_t type, int32_t decimals);

// The checks for GUI object n, an Edit or Spinner whose record holds its
// FieldType and Decimals: a typed key, a paste (only asked whether there is
// text when the Edit's Style is Multi).
int fieldcheckkey_object(int32_t n, HWND w, uint32_t vk, char16_t ch);
int fieldcheckpaste_object(int32_t n, HWND w);

// Object n's field when its window gains the focus: a Date field or one with
// a FormatString shows its editable form.  When it loses it: the text of a
// single-line Edit or Spinner with a value type is checked and its value
// stored and shown formatted (1), or the object gets BadValue (0: the text
// is no value, and no Change follows).
void fieldfocus_gained(int32_t n);
int fieldfocus_lost(int32_t n);
// BadValue (180) posted with the object's text; a beep when nothing takes it.
void fieldobj_badvalue(int32_t n);
