// The bridge to .NET as the interpreter sees it: which namespaces stand for
// .NET objects, and the table of the bridge's operator and sort entries.
//
// The bridge library is loaded at run time; this build has none, so no
// namespace stands for a .NET object.  A test installs a table of its own.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

struct NetBridge {
    // The .NET object that namespace ns (kind word tag 0x58D5) stands for, or null.
    void* (*object)(W* ns);
    // The operator of APL function code on two objects (one may be null), the
    // arguments also as the two-item vector args; *answer receives a new
    // reference, or stays 0 when .NET has no such operator.  0 or an APL
    // error number.
    int (*binop)(W args, void* left, void* right, W* answer, int code);
    // The unary operator of code on obj, replacing *slot's value (its
    // reference released) by the answer.  0 or an APL error number.
    int (*unop)(W* slot, void* obj, int code);
    // Order n objects in place by the .NET comparison.  0 or an APL error number.
    int (*sort)(void** objs, UW n, int descending);
    // The default value of the .NET control that GUI object n (a NetClient
    // or NetControl) hosts: a new reference, or 0 for none.
    W (*getvalue)(int32_t n);
    // Set it from the relocated word value.  0 or an APL error number.
    int (*setvalue)(int32_t n, W* value);
};

// The bridge in use; null when none is loaded.
extern const NetBridge* netbridge;

// The .NET object of value v (a namespace of the bridge), or null.
void* netobject(W v);

// The default value of .NET control object n through the bridge: a new
// reference, or 0 without a bridge or a value.
W net_getvalue(int32_t n);
// Set it from the relocated word value; the bridge's error is signalled;
// nothing without a bridge.
void net_setvalue(int32_t n, W* value);
