// Niladic system names (⎕A, ⎕TS, ⎕OFF ...): one dispatcher by the name's code.
#pragma once

// Evaluate the niladic name with code 16 to 53; the value is left in the
// result register (⎕OFF and ⎕CLEAR act instead and do not return).
void quadcons(int code);
