// The names of COM types: the table of VARTYPE names with the system's own
// codes 256-266, the lookup of one word, the parser and writer of type texts
// ("VT_PTR to VT_ARRAY of VT_I4"), the two conversion-error signals and the
// name lists offered in the development tools.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/memory.h"

// The flags of a type word and the system's own base codes.
constexpr int32_t VTF_VECTOR = 0x1000, VTF_ARRAY = 0x2000, VTF_BYREF = 0x4000;
constexpr int32_t VTC_COLOR = 256, VTC_HANDLE = 257, VTC_COORD = 258, VTC_PICTURE = 259, VTC_FONT = 260,
                  VTC_UNSUPPORTED = 261, VTC_STRUCTURE = 263, VTC_COCLASS = 264, VTC_BYTE = 265, VTC_ISTR = 266;

struct VtName {
    int32_t code;
    const char16_t* name;
    int32_t flags;   // 1 offered in type lists, 2 the array flag, 4 the pointer flag
};
extern const VtName vt_nametab[55];

// The name of the table's first row with that code; null when none has it.
const char16_t* vt_codename(int32_t code);

// The code of the first name equal to the word ignoring case, or -1 ("to" and
// "of" give 0, so that they may stand between the words of a type text).
int32_t vt_lookup(const char16_t* word, size_t n);

// What a type text's unknown words are looked up in: the interfaces and
// enumerations of the type library of a GUI object, filled in by the
// type-library reader (null entries find nothing).  Each answers its
// workspace record with one reference for the caller, or 0.
struct VtLibraryLookup {
    W (*findinterface)(int32_t object, const char16_t* name, size_t n);   // exact name
    W (*findenum)(int32_t object, const char16_t* name, size_t n);        // name ignoring case
};
extern VtLibraryLookup vt_library;

// The type word of a text of blank-separated words, or -1; *record becomes
// the interface or enumeration record an unknown word named, with its
// reference (else 0).
int32_t vt_parse(int32_t object, const char16_t* text, size_t n, W* record);

// The text of a type word, in a static buffer valid until the next call.
const char16_t* vt_text(int32_t word);

// "Cannot convert argument to type: " (to COM) or "... of type: " (from COM)
// with the type's text, on the Status window, then DOMAIN ERROR.
[[noreturn]] void cvt_to_error(int32_t word);
[[noreturn]] void cvt_of_error(int32_t word);

// A new nested vector of the names whose flags share a bit with mask, in
// table order; with mask bit 2 an empty vector comes first.
W* vt_namelist(int32_t mask);

// A type word moved between the string and byte codes and the private codes
// that reach APL as integers, by the type declared for it (once before a
// conversion into APL, once after it to turn it back).
int32_t vt_adjust(int32_t word, int32_t declared);
