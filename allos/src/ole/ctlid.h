// Control identifiers: the 16-bit number that Windows reports for a child
// window or menu item in WM_COMMAND and WM_NOTIFY, one per GUI object that
// needs one, with the mapping both ways.
#pragma once

#include <cstdint>

constexpr int32_t CTLID_MAX = 61339;   // the highest identifier ever given

// Object n's identifier: the one it has, else the first free one from the
// search hint on (wrapping to 1 once).  No memory for the tables is fatal
// error 981, no free identifier 980.
int32_t guictlid(int32_t n);
// The object that identifier id belongs to; 0 when id is out of range or
// free, or its object no longer exists.
int32_t guictlidfind(int32_t id);
// Object n is being destroyed: its identifier becomes free.
void guictlidfree(int32_t n);
// Free both tables and start the search at 1 again (a new object table).
void guictlidreset();
