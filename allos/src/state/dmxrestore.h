// Services of the diagnostic record (⎕DMX) that the state indicator and the
// workspace loader call: the defaults of its fields, giving a thread back the
// record it had when a localisation of ⎕DMX ends, and the fix-up of diagnostic
// namespaces in images of older versions.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The shared empty character vector, scalar 0 and empty numeric vector, each
// with one more reference (the caller's).
W dmx_defaultempty();
W dmx_defaultzero();
W dmx_defaultzilde();

// One row per field, indexed by the field number; row 0 is empty.  The value
// routines read a field from a diagnostic record; the record's owner installs them.
struct DmxField {
    int64_t number;
    const char16_t* name;
    W (*value)(W* record);
    W (*deflt)();
};
constexpr int NDMXFIELDS = 11;
extern DmxField dmxfields[NDMXFIELDS];
// The order in which listings show the fields.
extern const int dmxfieldorder[NDMXFIELDS - 1];

// Diagnostic record words used here.
constexpr int DMX_SHARECOUNT = 18;   // localisations that share the record
constexpr uint32_t NSF_DMX = 0x800;   // namespace flag: a diagnostic namespace

// slot holds the reference saved when ⎕DMX was localised (or 0): that record
// becomes the running thread's again; the slot ends empty.
void dmx_restore(W* slot);

// A diagnostic namespace gets a fresh, empty symbol table; anything else is
// returned unchanged.  Returns the object (where it now lies).
W* ns_loadfixup(W* obj);
