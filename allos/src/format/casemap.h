// Upper and lower case: the simple one-to-one mappings of the Unicode 6.0
// character database, and I-beam 819.
#pragma once

#include <cstdint>

uint32_t caseupper(uint32_t c);
uint32_t caselower(uint32_t c);

// ⍺ 819⌶ ⍵: ⍵ (characters, or nested arrays of them) in lower case, or in
// upper case when ⍺ is 1.
void ibeam819(int32_t);
