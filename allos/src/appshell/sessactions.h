// The session's built-in actions: the names a GUI object's event may give
// in brackets ("[WSLoad]") in place of a callback, each with its command
// identifier and, for some, the keyboard command it stands for.
#pragma once

#include <cstddef>
#include <cstdint>

struct SessAction {
    int32_t id;            // command identifier (0xF0xx)
    const char16_t* name;  // with its brackets
    int32_t keycommand;    // keyboard command number, 0 when none
};

// The number of rows; rows are numbered from 0 in their fixed order.
int sessaction_count();
const SessAction& sessaction_row(int row);
// The first row of the name (n UTF-32 characters), -1 when none.
int sessaction_byname(const char32_t* name, size_t n);
// The first row of the identifier, -1 when none.
int sessaction_byid(int32_t id);
