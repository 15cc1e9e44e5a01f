// ⎕R and ⎕S: the operators of search and replace on regular expressions.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Operator codes 249 (⎕R) and 250 (⎕S) applied.  A transformation function
// runs in a nested run under the run: when an error suspends it, the run
// waits until the function is resumed and returns, or is cleared away.
void qrxop(int resume, W code);

// The variable name of the current namespace takes item n (from 1) of the
// nested vector in slot, which keeps its own reference; a namespace gives
// the name its namespace class, anything else is a variable.
void assignitem(const char16_t* name, W* slot, UW n);

// The compiled patterns kept between calls, most recently used first: 16 at
// most, emptied by any error of a run.
void qrx_cacheclear();
int qrx_cachecount();
// Whether the pattern (UTF-8) compiled with these library options is kept.
bool qrx_cached(const char* pattern, uint32_t options);
