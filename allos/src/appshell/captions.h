// Window captions: a template per window, found in the settings under
// Captions\<name>, with {FIELD}s filled in when the caption is shown.
#pragma once

#include <cstddef>

constexpr size_t CAPTIONTEMPLATECAP = 1024;

// The template of caption name into out (CAPTIONTEMPLATECAP units): the
// setting Captions\<name>, else Captions\default, else def.  A value longer
// than 1022 characters gives an empty template.  IBEAM does not fall back
// on Captions\default.
void captiontemplate(const char16_t* name, const char16_t* def, char16_t* out);

// Expand template into out (cap units) with the caption fields: TITLE (the
// given title), WSID, SNSID, PRODUCT, VER_A, VER_B, VER_C, PID, CHARS, BITS,
// NSID and SCHARS; an unknown field gives nothing.  The units written.
size_t captionexpand(const char16_t* tmpl, const char16_t* title, char16_t* out, size_t cap);
struct BraceTable;
// The same with a window's own fields first (own's next is not looked at).
size_t captionexpandwith(const char16_t* tmpl, const char16_t* title, const BraceTable* own, char16_t* out,
                         size_t cap);

// The product's title.
extern const char16_t PRODUCTTITLE[];
