// APL arrays as SAFEARRAYs: the element type chosen for an array, the
// conversion, and the writers of the element types.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>

#include "memory/pocket.h"

// The element type chosen for array a (its 2- and 4-byte characters squeezed
// first) into *out, which may be VT_EMPTY; false when a cannot be converted.
bool sa_elemtype(W* a, int32_t* out);

// A new SAFEARRAY (lower bounds 0, APL axis k as dimension k) of the array in
// slot.  *elemtype: the element VARTYPE, VTC_BYTE, VTC_ISTR, or 0xFFFF to
// choose one; on return the type used.  Null with *en the error: LIMIT ERROR
// when no array can be made, else the error a writer raised.  The slot's
// array is unchanged; the interpreter's state is as before.
SAFEARRAY* array_to_sa(W* slot, int32_t* elemtype, uint32_t* en);

// A writer: the array in slot, its elements in ravel order, into the element
// buffer of the SAFEARRAY (first dimension fastest); vt the element type
// asked for.  A value it cannot take is an APL error.
using SaWriter = void (*)(W* slot, void* data, int32_t vt);
struct SaWriterRow {
    int32_t vt;
    SaWriter write;
};
extern const SaWriterRow sa_writers[22];
