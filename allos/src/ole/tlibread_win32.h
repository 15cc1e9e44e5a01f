// Reading COM type libraries into the workspace records of loaded libraries
// through ITypeLib and ITypeInfo: whole libraries, enumerations, coclasses,
// dispatch and source interfaces with their members, type words of
// parameters and results, libraries that types refer to, and the type
// information the records keep.  No APL error comes from a failing COM call:
// what it would have delivered is left out.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <cstdint>

#include "memory/memory.h"

// A new library with everything read, at the head of the loaded list; when
// an interrupt arrives during the read, the partly read library is unloaded
// and the new head of the list is the result.
W* tlb_read(ITypeLib* typelib, const TLIBATTR* attr, int32_t readflags);
// The loaded library of the same LIBID and version, read when absent; null
// when typelib is the current library itself.  The OLE Automation library is
// loaded first.
W* tlb_forlib(W* current, ITypeLib* typelib, int32_t readflags);
// LoadRegTypeLib from the texts of a LIBID, a version ("major.minor") and an
// LCID (decimal; null or empty is 0).
HRESULT tlb_loadreg(const wchar_t* libid, const wchar_t* version, const wchar_t* lcid, ITypeLib** out);
// The registry description of a library, at most 255 bytes; empty when missing or too long.
void tlb_regdesc(const GUID& libid, int32_t major, int32_t minor, wchar_t out[128]);
// The interface of a library (or of any loaded library) by IID, or the
// first dispatch interface a coclass of that CLSID implements; with load,
// read from the library's type library when it is not there yet.
W* tlb_findiface(W* lib, const GUID& iid, bool load, int32_t readflags);
// Loads the OLE Automation library when absent; the "Unknown Types" library.
W* tlb_stdole();
// What the reader asks of the GUI object an IDispatch belongs to; until the
// object code fills the table an object has locale 2048, is read names only
// and records nothing.
struct TlibObjectServices {
    int32_t (*locale)(int32_t object);                      // -1 when its record has none
    bool (*fullread)(int32_t object);                       // its record asks for whole libraries
    void (*setiid)(int32_t object, const char16_t* text);   // its interface's IID, as registry text
};
extern TlibObjectServices tlibobjsvc;
// The library of an OLE object's type, with its interface read; null when
// the object offers no type information.
W* tlb_ofdispatch(int32_t object, IDispatch* dispatch);
// The library of an event interface, with the interface read as a source interface.
W* tlb_srciface(int32_t readflags, ITypeInfo* info);
// Makes sure the event interface of that IID of the object's library (as the
// object code gives it) is read; the library, or null.
W* tlb_srcofobj(int32_t object, const GUID& iid);
// The type information a record keeps, fetched on first use (no new reference); null when none.
ITypeLib* tlb_typelibof(W* lib);
ITypeInfo* tlb_ifaceinfo(W* rec);
ITypeInfo* tlb_enuminfo(W* rec);
// The documentation string of an interface's member, in a shared buffer of
// 1024 characters, with the help file in another.
const char16_t* tlb_memberdoc(W* iface, int32_t dispid, const char16_t** helpfile, uint32_t* helpcontext);
