// Resolving the structure keywords of a scanned line: each keyword's link is
// turned from the scanner's back-chain into the position the executor must go
// to next.
#pragma once

#include "memory/pocket.h"

// A session line (a token-line pocket) may hold dfns and nothing else that is
// a structure: reverse its keyword chain into text order and resolve it.
// After it each dfn's opening brace and each of its statement markers links
// to the marker that ends its statement, and each closing brace back to its
// opening brace; a keyword of a structure that does not close links nowhere.
void cs_resolveline(W* line);
