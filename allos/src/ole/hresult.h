// The symbolic names of HRESULTs, both ways, and the HRESULT an APL array
// names (LastError items given by APL code).
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/memory.h"

struct HresultName {
    int32_t value;
    const char* name;
};
// The names of winerror.h, searched from the first row: a value listed twice
// (a range's ..._FIRST before the code's own name) gives the first name.
extern const HresultName hresult_names[274];

constexpr int32_t HR_S_OK = 0, HR_E_FAIL = int32_t(0x80004005U), HR_DISP_E_EXCEPTION = int32_t(0x80020009U);

// The name of an HRESULT; one not in the table as upper-case hexadecimal in a
// static buffer that the next such call overwrites.
const char* hresultname(int32_t hr);

// The value of a name compared ignoring case; false when none has it.
bool hresult_byname(const char32_t* name, size_t n, int32_t* out);

// The HRESULT that an array names: a character scalar or vector by name
// (DOMAIN ERROR for an unknown one), a simple number of one element
// truncated (LENGTH ERROR for more or fewer); RANK ERROR from rank 2.
int32_t ocx_hresult(W* array);
