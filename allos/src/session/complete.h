// Name completion: the word that ends a text and the candidates offered for
// it (names of a namespace and its classes, system names, control-structure
// keywords, system commands, recent workspaces, file names), handed one at a
// time to a sink; and the array
// service that gathers them into a value.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Context flags: what kinds of candidate are asked for.
constexpr int32_t ACF_NAMES = 0x1, ACF_FILES = 0x2, ACF_DIRS = 0x4, ACF_WSNAMES = 0x8, ACF_EVAL = 0x20,
                  ACF_COMMANDS = 0x40, ACF_KEYWORDS = 0x80, ACF_ANYFILE = 0x2000;

// The settings of completion (AutoComplete\...), read at start.
struct AcSettings {
    int32_t enabled, prefixsize, history, historysize, rows, cols, showfiles, showinput;
};
extern AcSettings acset;
// Store the settings (as the configuration applies them).
void acsettings(const AcSettings* s);
// Read them from the configuration.
void acsettings_read();

// A sink takes one candidate (0-ended UTF-16; unique: not when the list
// holds it already); nonzero when it took it.
using AcSink = int (*)(void* target, const char16_t* text, int unique, int32_t data);

// Offer the candidates for the word that ends the n characters of text, from
// the sources flags asks for, in the current namespace.  *replace gets the
// number of characters that a completion replaces.  The candidates' count.
// With ACF_EVAL the text before its last full stop is run as a statement
// (so only from running APL), and the names offered are those of the
// namespace it gives; anything else offers nothing.
int autocomplete(const char32_t* text, UW n, int32_t flags, AcSink sink, void* target, UW* replace);

// The array service's sink: its target is the slot (a protected local, 0 at
// first) of a nested vector of names and the count held, which acresultappend
// grows 10 items at a time.
struct AcGather {
    W* slot;
    UW count;
};
int acresultappend(void* target, const char16_t* text, int unique, int32_t data);
// The gathered names in g and the replace length as {length (a float), names}
// (an empty vector of character vectors when there are none), in *out.
void acresultfinish(AcGather* g, UW replace, W* out);
