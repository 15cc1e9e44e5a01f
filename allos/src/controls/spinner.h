// The Spinner's numbers and texts (and the UpDown's numbers): the minimum,
// maximum, value and step kept with the object, the acceleration of its
// arrows, one step with or without Wrap, the text a value shows (by its
// FieldType, or the item it points at), the check of typed text before a
// step, and the Spin and SetSpinnerText events with their default actions.
// The window side holds the edit and up-down children and calls in here.
#pragma once

#include <cstdint>

#include "controls/fieldobj.h"
#include "memory/pocket.h"

// The slot word that keeps the four numbers (a float64 vector: minimum,
// maximum, value, step), and the record byte of the text-changed mark: 1
// while the field's text may differ from the value.
constexpr int SPIN_COORDS = 15;   // GO_SLOT + 4
constexpr int SPR_TEXTMARK = FR_END;
enum SpinNumber : int { SPIN_MIN = 0, SPIN_MAX = 1, SPIN_VALUE = 2, SPIN_STEP = 3 };

// One row of an up-down's acceleration: after sec seconds, inc steps at a time.
struct SpinAccel {
    uint32_t sec, inc;
};
constexpr int SPIN_ACCELMAX = 32;

// Whether object n keeps the four numbers (a Spinner or an UpDown).
bool spin_is(int32_t n);
// Its four numbers (each taken as an integer, 0 when missing, when the slot
// holds no float64 vector).
void objcoords(int32_t n, double out[4]);
// They become in, the value raised to the minimum and then lowered to the
// maximum; the vector is reused when no one else holds it.
void setobjcoords(int32_t n, const double in[4]);
// A new object's numbers from the staging.
void spin_build(int32_t n);

// The acceleration table for limits lo..hi and step s: entry j waits j
// seconds and steps 2^j times, with one more entry while the step doubled
// stays below a quarter of the range.  Its entry count.
int spin_acceltable(double lo, double hi, double s, SpinAccel* out);
// The value after one step of delta (the up-down's count: a negative one
// steps up) from the numbers c; *change the signed change asked for.
// With wrap, passing one limit starts again from the other; without, the
// value stays at the limit.
double spin_stepped(const double c[4], int32_t delta, bool wrap, double* change);

// The text value v shows on spinner n into buf (256 units, 0-ended): false
// for none.  With Items, the item at position v truncated (its text, or a
// numeric item's first number formatted by the field type); without, v as
// plain number text for a field that holds text, else formatted.
bool spinvaluetext(int32_t n, double v, char16_t* buf);
// The 1-based position of value x among spinner n's items (a matrix's rows,
// a simple text as one item, a scalar as a list of one), -1 when it is not
// there or the lookup fails for any reason.
int32_t spinfinditem(int32_t n, W x);

// Whether a step may go on: the typed text of a typed field checked (a
// value within the limits becomes the value); BadValue posted with the text
// when it is refused.
bool spinvalidate(int32_t n);
// The text of the current value shown, through SetSpinnerText when the
// object's Event list acts on it.
void spinshowvalue(int32_t n);
// New Items set spinner n's range: its limits become 1 and the number of
// items, and the value is shown again.
void spin_itemsrange(int32_t n);
// The field shows text; the text-changed mark becomes mark.
void spinsettext(int32_t n, const char16_t* text, int mark);
// The value becomes v (clamped), the field shows it and Value follows.
void spin_takevalue(int32_t n, double v);
// Set from an APL value (a Spinner serving as a grid's cell editor).
void spinsetvalue(int32_t n, W x);
// One step requested by the arrows: checked, then Spin posted with the new
// value and the change; when Spin is not acted upon the value is taken at once.
void spindelta(int32_t n, int32_t delta);
// Object n's Thumb set: the value taken unless the window side says the
// spinner is hidden (then nothing happens).
void spin_setthumb(int32_t n, double v);
// The default actions of Spin (the message's new value taken) and of
// SetSpinnerText (the message's text shown with mark 0).
void spin_defaultspin(int32_t n);
void spin_defaultsettext(int32_t n);
// Thumb, Limits and Step as ⎕WG reads them, and the staged ones set
// (Thumb through spin_setthumb, the others stored with the value clamped).
W spin_property(int32_t n, int prop);
void spin_setproperty(int32_t n, int prop);
