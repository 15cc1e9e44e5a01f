// COM values into APL arrays: one VARIANT (v_to_p, through its converter
// table), a SAFEARRAY (sa_to_array, through its element readers), BSTR texts,
// and the 7-item error value that LastError holds, with the locale of an
// object.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>

#include "memory/memory.h"
#include "numeric/bid.h"
#include "ole/memberdef.h"

// What the conversions ask of code outside them: the OLE client makes an
// object for an interface, the .NET bridge its value for one, the font
// description of an IFont, the value type of an enumeration record.  An
// empty entry answers "not made" (an interface is then DOMAIN ERROR), "no
// match" (.NET), "no font" (⍬) and "not an enumeration".
struct OleClientHooks {
    // A new OLEClient namespace for disp (whose reference it takes over when
    // it succeeds) into slot: 1 when made.
    int (*fromdispatch)(W* slot, IDispatch* disp, const OcxParamDef* param, int32_t lcid);
    // The .NET value of disp into slot: 1 when the bridge made one.
    int (*netfromdispatch)(W* slot, IDispatch* disp);
    // The font description of the object's font: a new reference, or 0.
    W (*fontdesc)(IUnknown* font);
    // The value type of an enumeration record, or -1 for another record.
    int32_t (*enumtype)(W record);
};
extern OleClientHooks oleclienthooks;

constexpr int32_t LCID_SYSTEMDEFAULT = 0x800;

// How one conversion was asked for, passed on to the nested ones.
struct VtoPCall {
    const OcxParamDef* param;   // the parameter or result described, or null
    int32_t lcid;               // the locale an object made here receives
    int32_t further;            // passed on, used by none
    int net;                    // made through a .NET-bridge dispatch object
    int depth;                  // VARIANTs followed to reach this one
};

// One row of the converter table: the value is the VARIANT's value field, or
// what its pointer points to for a by-reference VARIANT.
struct VtoPRow {
    int32_t type;
    void (*convert)(W* slot, const void* value, int byref, const VtoPCall* call);
};
extern const VtoPRow v_to_p_table[50];

// The APL value of v into slot (a relocated word; what it held is released).
// Failures are APL errors; a type without a row is the conversion error.
void v_to_p(W* slot, const VARIANT* v, const OcxParamDef* param, int32_t lcid, int32_t further, int net);

// The pieces the SAFEARRAY readers share with the converters.
// Release what slot holds and put v (its reference) there.
void vtop_put(W* slot, W* v);
// A decimal128 scalar (narrowed: a whole value is an integer).
W* vtop_dec(BID_UINT128 x);
// A DECIMAL's value and a currency's (units of 10^-4), exactly.
BID_UINT128 vtop_decimal(const DECIMAL* d);
BID_UINT128 vtop_currency(int64_t units);
// A DATE as the integers year month day hour minute second 0.
W* vtop_date(double date);
// An integer vector of n UTF-16 units (⍬ for none).
W* vtop_units(const char16_t* s, UW n);
// The object rule for an interface (null gives 0): an OLEClient made for it
// or DOMAIN ERROR; the interface's own reference stays with the caller.
void vtop_object(W* slot, IDispatch* disp, const VtoPCall* call);
// The same for the IDispatch an IUnknown answers; 0 when it has none.
void vtop_unknown(W* slot, IUnknown* unk, const VtoPCall* call);

// One row of the SAFEARRAY element readers: the array made (count elements
// of eltype, already in slot) is filled from the element buffer in memory
// order.
struct SaReader {
    int32_t vartype;
    uint32_t eltype;
    uint32_t elsize;   // the bytes of one element the SAFEARRAY must hold
    void (*read)(W* slot, const void* data, UW count, int net);
};
extern const SaReader sa_readers[22];

// The APL array of sa, whose elements are of vartype, into slot: the first
// axis the dimension that varies fastest, lower bounds dropped.
void sa_to_array(W* slot, SAFEARRAY* sa, int32_t vartype, int net);

// The character vector of a BSTR, surrogate pairs joined; null or empty
// gives the shared empty vector.
W* ocx_frombstr(BSTR s);

// What raising an error value needs: the error and message numbers and the
// message's text.
struct OcxErrDesc {
    uint32_t en;
    int32_t msgno;
    char16_t text[256];
};
// The error value of a failed call: HRESULT name, description, help file,
// help context, scode, wCode, source (the EXCEPINFO's only for
// DISP_E_EXCEPTION).  With d, also the error to raise for it.
W* ocx_errvalue(int32_t n, HRESULT h, const EXCEPINFO* e, OcxErrDesc* d);
// Raise the error that d describes.
[[noreturn]] void ocx_raise(const OcxErrDesc* d);
// The error value stored as LastError of object n and, for any other object,
// of the Root.
void ocx_seterror(int32_t n, HRESULT h, const EXCEPINFO* e, OcxErrDesc* d);
// LastError of object n: a new reference to the stored value, or the "no
// error" value.
W* ocx_lasterror(int32_t n);
// Object n's stored LastError is released; with value (a relocated word
// whose reference moves into the store), value becomes the new one.
void ocx_setlasterror(int32_t n, W* value);

// The locale kept in the record of an OLEClient or OCXClass: an int32 at
// this record byte; 0 (never set) and every other object read as
// LOCALE_SYSTEM_DEFAULT.
constexpr int OLR_LOCALE = 19;
int32_t ocx_locale(int32_t n);
// Object n's locale becomes that of the type library's attributes.
void ocx_setlocale(int32_t n, ITypeLib* lib);
