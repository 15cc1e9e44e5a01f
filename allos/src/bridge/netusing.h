// Names found through ⎕USING: a name that has no value where ⎕USING has
// entries is asked of the .NET bridge as a type, each entry's namespace
// part put in front of it in turn.  The bridge of this build is a stub
// answering a fixed set of types and namespaces of the System library.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Whether the bridge knows a full name (n UTF-16 units): as a type, or as a
// namespace.
using NetResolver = bool (*)(const char16_t* name, UW n);
struct NetTypes {
    NetResolver findtype, findns;
};
// The bridge's answers; the stub's unless a test installs others.
extern const NetTypes* nettypes;

// The value ⎕USING takes from the right-argument register: a character
// vector or scalar becomes the one entry (none when empty); a vector of
// them is kept.  DOMAIN ERROR for anything else, RANK ERROR for an entry of
// rank above 1.  A new pocket.
W* net_usingvalue();

// The candidates that the entries of the ⎕USING value v (a nested vector)
// make of name (n units), each asked of resolver until one is accepted:
// every entry's namespace part (before its first ",") and "." in front of
// the name, the name alone for the first entry whose part is empty; a name
// that is System or begins with "System." only as it is, and then only when
// some entry's part is empty.  The accepted full name goes to out (room for
// cap units); its length, or 0 when none was accepted.
UW net_usingeach(W* v, const char16_t* name, UW n, NetResolver resolver, char16_t* out, UW cap);

// Resolve the name of node, which has no value, through the current ⎕USING:
// a type or namespace found makes the name hold a new namespace standing for
// it, whose display form is its full name: 1, the value in *out; -1 when
// nothing was found.
int net_usingbind(W** node, W* out);

// I-beam 2455: binds or unbinds a .NET event of a .NET GUI object (none
// exists in this build: after its arguments are checked, DOMAIN ERROR).
void ibeam2455(int32_t number);
