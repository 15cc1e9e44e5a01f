// APL arrays written as COM strings: the BSTR of a simple array's elements
// (characters, or small integers taken as UTF-16 code units), and the
// EXCEPINFO and HRESULT of an error value that APL code set.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>

#include "memory/pocket.h"

// A new BSTR of simple array a (rank at most 2: RANK ERROR; not simple:
// DOMAIN ERROR), its elements in ravel order; a numeric array is squeezed
// first.  LIMIT ERROR for a text beyond 2^32-1 units or a failed allocation.
BSTR ocx_tobstr(W* a);
// The BSTR of count elements of type at data: characters as code points (one
// beyond U+FFFF as a surrogate pair), 1-, 2- and 4-byte integers 0-127,
// 0-32767 and 0-65535 as code units; any other value or type is DOMAIN ERROR.
BSTR ocx_tobstr_n(const void* data, uint32_t type, UW count);

// The HRESULT of error value v (a 7-item vector set by APL code; a simple
// array of rank 1 or more stands for its first item), x (a local record when
// null) filled from its items: description, help file, help context, scode,
// wCode, source.  An item that breaks the rules raises its error once the
// strings made are freed; both scode and wCode non-zero is DOMAIN ERROR.
HRESULT ocx_excepinfo(W* v, EXCEPINFO* x);
