// Names typed by the user for printing: each is opened in an editor that has
// no window of its own, whose lines the print job reads, or, when it cannot
// be edited, described by the kind of object it is; and the object named at
// the caret of the current window with where the caret is.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The record of a name opened for printing (a plain C record outside the
// workspace).  kind is -1 until something was found: the class number of a
// GUI object, NOK_NAMESPACE for a plain namespace (both index the GUI
// class names), NOK_OTHER with a description for any other object.
struct NamedObject {
    int32_t done;     // set by the printing code when it has finished with it
    int32_t opened;   // an editor was opened for it (window holds its id)
    int32_t window;
    int32_t kind;
    char16_t* name;          // 0-ended copy of the text
    char16_t* description;   // 0-ended, at most NOD_MAX characters; null when none
};
constexpr int32_t NOK_NONE = -1, NOK_OTHER = 1, NOK_NAMESPACE = 45;
constexpr size_t NOD_MAX = 99;

// A new record for the UTF-16 text of n characters: an editor opened on the
// name when it can be edited, else the object described.  An empty text, a
// text that is no name and a name that does not resolve give kind -1 and no
// window; no APL error escapes.  Null only when no memory was left.
NamedObject* jwm_openname(const char16_t* text, size_t n);
// Close the editor the last record opened (when the printing code is done
// with it) and free the record.
void jwm_closename();
// Whether the symbol's object can be shown in an editor: an array, a
// function record or a class held by a variable; a function or operator
// that is a defined one not locked, a derived one or a dfn; a namespace
// that is no GUI object.
bool jwm_editable(W* sym);
// The kind and description of an object that is not opened into rec.
void jwm_describe(W* sym, NamedObject* rec);

// The object at the caret of the current window: a name record (counted,
// 0 when none) with the caret's row and column; extra an edited symbol (a
// new reference, 0 for none, always 0 for the session).  Rows of the session
// count from its newest line.
void jwm_objectcursor(W* rec, W* row, W* col, W* extra);

// The print job's list of objects read through these records.
void nameprint_init();
