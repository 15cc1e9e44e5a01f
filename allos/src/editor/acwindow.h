// Name completion in a development window: the text before the window's
// caret that a completion ends, the candidates offered for it, and a chosen
// candidate typed into the window through the keyboard queue.  Windows are
// native handles of the session or of an editor or tracer text window.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "session/complete.h"

// The kind of window asking, among the context flags.
constexpr int32_t ACF_SESSION = 0x100, ACF_TRACER = 0x200, ACF_EDITOR = 0x400;

// The characters of the window's current line before its caret (at most
// cap, a caret past the line's end ends at its end) into buf, and the
// context flags the window asks with in *flags: their count, -1 when the
// window is no development window.
int32_t ac_textbefore(void* window, char32_t* buf, int32_t cap, int32_t* flags);

// The candidates for the text before the window's caret handed to sink
// (with ACF_EVAL when evaluate), *replace the characters a completion
// replaces: their count; 0 also when an APL error ended the search.
int acwindow(void* window, bool evaluate, AcSink sink, void* target, UW* replace);

// The candidate text chosen after typed characters were typed: the rest
// of it typed into the keyboard queue, each character taken as it is; item
// 100 + i (a recent workspace's load command) types the command's word and
// the workspace's path in double quotation marks instead of the name.
void acaccept(const char16_t* text, int32_t typed, int64_t item);
