// APL values as COM VARIANTs of a requested type word: the conversion
// buffer, the converter table, the release of what a conversion allocated,
// the decimal helpers for CY and DECIMAL, the interface pointers that APL
// code may pass back as numbers, and what the conversions ask of the OLE
// client and server code.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>

#include "memory/pocket.h"
#include "numeric/bid.h"

// Every conversion builds its result here first; a VT_BYREF result points
// into it and lasts until the next conversion.
extern VARIANT pv_buffer;

// A converter: the slot holding the value, the parameter's type description
// (or null), the caller's auxiliary integer and the whole requested type
// word.  It fills pv_buffer, its type word the type made.
using PtoVConverter = void (*)(W* slot, const void* param, int32_t aux, int32_t word);
struct PtoVRow {
    int32_t code;
    PtoVConverter convert;   // null: DOMAIN ERROR without a text
};
// Rows 0-31 by base type; rows 32-40 the system's own codes, searched.
extern const PtoVRow p_to_v_table[41];

// The value in slot (a relocated word: a register slot or protected local;
// 0 for none) into dest, whose type word holds the requested type word on
// entry and the type made on return.  Every failure is an APL error; dest is
// then cleared with the requested word in its type.
void p_to_v(W* slot, VARIANT* dest, const void* param, int32_t aux);

// Release what v holds by its type word (through VT_BYREF, skipping a null
// pointer); a VT_LPSTR buffer only with freestrings.
void variant_free(VARIANT* v, bool freestrings);

// A decimal128 as a DECIMAL (the whole 16 bytes of dest) or a currency:
// 1 when done, 0 when the COM run time refuses the value.
int dectodecimal(VARIANT* dest, BID_UINT128 d);
int dectocy(CY* dest, BID_UINT128 d);

// Interface pointers handed to APL code as numbers: only these are taken
// back as interfaces.  comptr_hand keeps a reference until comptr_release
// (a pointer handed again counts once more); comptr_known asks whether a
// number is one of them.
void comptr_hand(IUnknown* p);
bool comptr_known(uint64_t v);
void comptr_release(IUnknown* p);

// What the object, picture, font and enumeration rules need of the OLE
// client, server and type-library code.  An empty entry answers as for "no
// such object": a null interface, or the conversion error.
struct OleObjectHooks {
    // The IDispatch of GUI object n (an OCXControl's control, an
    // OLEClient's server, an OLEServer's own) with a reference, or null.
    IDispatch* (*dispatch)(int32_t n);
    // For a namespace bound to OLE-server object n: true with its IDispatch
    // (the server's own, or a COM object made for the namespace) with a
    // reference in *out; false when n is no OLE server.
    bool (*serverdispatch)(W* ns, int32_t n, IDispatch** out);
    // The IPictureDisp of the GUI object the value in slot names, or null.
    IDispatch* (*picture)(W* slot);
    // The IFontDisp of a Font object's name or a font specification, or null.
    IDispatch* (*font)(W* slot);
    // An item of the enumeration that param describes whose name or
    // description equals the text in slot: 1 with the slot's value replaced
    // by the item's value; *base the enumeration's base VARTYPE either way.
    int (*enumvalue)(const void* param, W* slot, int32_t* base);
    // The base VARTYPE of the user-defined type that param describes, or -1.
    int32_t (*userbase)(const void* param);
};
extern OleObjectHooks oleobjects;
