// The registry of ActiveX class objects: item 3 of the object table holds
// the OCXClass and Class objects whose controls can be made, and a control
// (OCXControl, VBXControl) keeps the registered slot of its class object
// instead of pointing at it.  Slots are numbered from 1; the vector starts
// with 15 and grows by 10 to at most 255.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Where a class object keeps its own slot (int32) and a control the slot of
// its class (one byte for an OCXControl, where it was its class byte).
constexpr int RB_OWNSLOT = 11, RB_OCXCLASSSLOT = 70, RB_VBXCLASSSLOT = 11;

// The slot of object n, registered now when it is not yet; 0 when the
// vector is full.
int guireg_add(int32_t n);
// The slot of the class object a value (a namespace, a reference or a name)
// names, with the class code of the controls it makes (59 for an OCXClass,
// 60 for a Class object) in *code; 0 and code 0 for anything else.
int guireg_find(W* value, int* code);
// The object registered in a slot; 0 for a slot outside the vector or empty.
int32_t ocx_classof(int slot);
// An OCXClass or OLEClient itself; a control's class object; 0 otherwise.
int32_t ocx_classof_any(int32_t n);
