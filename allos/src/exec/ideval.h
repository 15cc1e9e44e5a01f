// Idiom records: phrases the scanner marks are evaluated as one function
// (function codes 256 to 318) when the record's test accepts them here.
#pragma once

#include <cstdint>

#include "exec/idioms.h"

struct IdiomRecord {
    int (*handler)();   // 1 when its fast path made the result
    int (*test)();      // 1 when the phrase may run as one function
    int32_t kind;       // 32 a direct function, 33 a derived function, -10 no function alone
};
// Records without a handler yet have no test either: their phrases run token
// by token.
extern const IdiomRecord idiomtable[NIDIOMS];

// Set while a handler runs for a caller that takes a return through the
// executor: the fills of the phrase's last step, a primitive's, are then
// left for the executor to make.
extern bool idiomfills;

// Record n (0 to 62); NONCE ERROR otherwise.
const IdiomRecord* idiomrec(int n);

// The major cells of the array in the right register sorted, ascending
// (dir 1) or descending (-1), into the result register: directly when the
// cells are short and many enough (always: whenever the cells allow it),
// else by grade and index.  The right register keeps the argument; the left
// register is released.
void idiomsort(int dir, bool always);

// The append idiom A,←B or A⍪←B pending in the function register becomes the
// derived function of ← with , or ⍪ (for a target that the idiom does not
// serve, such as an indexed property); any other function stays.
void appendasmodified();
