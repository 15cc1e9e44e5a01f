// What a hosted ActiveX control asks of its site: the standard properties
// of its extender and the ambient properties, answered from the GUI object
// it stands for; the names of the ambient DISPIDs; and the conversion of the
// program's parameter type codes into OLE type descriptions.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <olectl.h>

#include <cstdint>

// The property get of the extender's standard property id of object obj
// into *out (a new BSTR for the caption and text): S_OK;
// DISP_E_MEMBERNOTFOUND for the standard ids the extender does not offer,
// E_FAIL for any other id, DISP_E_PARAMNOTFOUND when out is null.
HRESULT win_extenderget(int32_t obj, DISPID id, VARIANT* out);
// The ambient property id for object obj from its container: the parent's
// foreground and background colours; E_FAIL for everything else, and for
// an object of the Root or on it.
HRESULT win_ambientdefault(int32_t obj, DISPID id, VARIANT* out);
// The name of an ambient DISPID ("DISPID_AMBIENT_USERMODE"); empty when none.
const wchar_t* win_ambientname(DISPID id);
// The OLE type description of a parameter type code: bits 12-15 0x4000 make
// a pointer, any other value there a safe array, to the description of the
// low 12 bits in *spare; the OLE user types are user-defined ones; 265 and
// 266 are bytes and texts; any other code is the variant type itself.
void win_typedesc(int code, TYPEDESC* out, TYPEDESC* spare);
