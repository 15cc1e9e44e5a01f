// Script texts: what kind of object a text holds, judged by its first
// significant line.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Kinds of text and their formats.
constexpr int TK_FUNCTION = 1, TK_TEXT = 16, TK_XML = 128, TK_SCRIPT = 256, TK_INTERFACE = 1024;
constexpr int TXF_PLAIN = 0, TXF_APL = 1, TXF_JSON = 2, TXF_XML = 3;

// Line i of a source as 4-byte characters and their count.
using LineGetter = const char32_t* (*)(void* source, UW i, UW* n);

// The line getter of a nested vector of lines: item i as 4-byte text in a
// buffer that the next call reuses (empty for an item that is no simple
// character vector or scalar).
const char32_t* itemline(void* source, UW i, UW* n);

// Classify the count lines of source: blank lines, comment lines and
// ":Require" lines are skipped; the first other line gives the kind and the
// format (TK_TEXT and TXF_PLAIN unless a rule applies; with function set, a
// line that is a function header on its own is a function).  1 when a line
// decided, 0 when every line was skipped.
int classifytext(void* source, UW count, LineGetter line, int* kind, int* format, bool function);
// classifytext over the items of the nested vector of lines in slot, with
// the function flag set.
int classifylines(W* slot, int* kind, int* format);
