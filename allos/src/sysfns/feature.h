// I-beam 4074: the build and the process it runs in, as a new unnamed
// namespace of plain variables that APL code can inspect.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ⍵ one whole number, not negative: bit 1 adds the namespace BuiltFor (the
// build's fixed facts), bit 2 RunningOn (the process's, read at each call);
// other bits are ignored.  The reference to the namespace is the result.
void ibeam4074(int32_t number);

// ⎕NULL, with a reference for the caller.
W nullvalue();

// Name of the current namespace set to value (its reference moves in).
void ns_setvalue(const char16_t* name, W value);
// A new namespace bound to name in the current one, made current until the
// caller's nspop.
void ns_pushnamed(const char16_t* name);
