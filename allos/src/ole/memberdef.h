// Member definitions: one method, property or event of a COM object in APL
// terms, a result with its description and a list of typed parameters,
// parsed from the arrays APL code gives to the Set...Info methods and used as
// the description of one call.
#pragma once

#include <cstdint>

#include "memory/memory.h"

struct OcxParamDef {
    OcxParamDef* next;
    char16_t* name;       // owned, 0-ended; null when the item had none
    int32_t type;         // the type word
    ProtectedLocal udt;   // a user-defined type's record while the item exists
};

struct OcxMemberDef {
    int32_t value1;
    char16_t* name;         // owned
    char16_t* resultname;   // owned: the first item's name part, the description
    int32_t value2;
    OcxParamDef* params;    // in the order of the definition
    OcxParamDef* result;
    int32_t optcount;       // parameters whose names were written in brackets
    int32_t kind;
    int32_t value3;
    int32_t lcid;
    int32_t nparams;        // set when a call record is built
    uint8_t flags;
};

// A zero-filled definition with a copy of the name; null when memory is short.
OcxMemberDef* ocx_newmemberdef(int32_t lcid, const char16_t* name);
// A parameter item with a copy of the name (or none); null when memory is
// short.  Its record slot is on the protected-locals chain until it is freed.
OcxParamDef* ocx_newparamdef(const char16_t* name);

// The parse results: 0, or the error the caller raises or reports.
constexpr int OCXDEF_OK = 0, OCXDEF_RANK = 4, OCXDEF_LENGTH = 5, OCXDEF_DOMAIN = 11;

// One item of a definition into a new parameter item (*out, null on an
// error); the optional count raised for a name in brackets.  Type names
// unknown to the system are looked up in object's type library.
int ocx_parseitem(int32_t object, W* item, OcxParamDef** out, int32_t* optcount);
// Every item of the definition in the right-argument register: the first
// the result, the others the parameters in order.  On an error what was made
// is freed.
int ocx_parsedef(int32_t object, OcxMemberDef* def);
// Free the texts, the parameters and the result of a definition (not the
// record itself, which its owner frees).
void ocx_freememberdef(OcxMemberDef* def);
