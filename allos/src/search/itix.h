// Index-of on inverted tables: ⍺ and ⍵ nested vectors of columns (vectors,
// or matrices of one cell a row), every column of a table of one length.
#pragma once

#include <cstdint>

// variant 0 the index of each right row among the left rows; 1 the hash
// table that search built; 2 the hash of every left row; 3 a report of the
// strategy.  mode 0 or 1: CRC-32C when the processor has it; 2 the byte hash.
void itix(int variant, int mode);
// I-beam 8 and 9200 to 9232 (9200 + 10 × variant + mode).
void itixbeam(int32_t number);
