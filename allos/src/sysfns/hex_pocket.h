// I-beam 16: the words of every pocket reachable from an array, as
// hexadecimal text, one character vector per pocket visited.
#pragma once

#include <cstdint>

// ⍺ (0 when absent) is 0 to 7: 1 enters function records and nested arrays,
// 2 leaves value references unresolved, 4 makes an execution frame an
// error (NONCE ERROR) instead of a pocket that is not entered.  Each text
// holds a pocket's n words as 16 lower-case hexadecimal digits each, most
// significant first, separated by blanks (17n - 1 characters); an empty
// field gives an empty text.
void ibeam16(int32_t number);
