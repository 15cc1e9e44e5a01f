// The cursor shown over a GUI object: its Cursor property as a system
// cursor number or a reference to a Cursor object, a Cursor on the Root
// applying to every object.
#pragma once

#include <windows.h>

#include <cstdint>

// The system cursor identifier of cursor number k (IDC_ARROW for 0 and
// 15, IDC_WAIT for 1, ...), 0 for a number that names none.
int win_cursorid(int32_t k);
// The cursor to show over object n at hit-test code hit: the Root's when it
// has one; a Form's only over its client area (hit 1 or -2); null when the
// system's own is to show.
HCURSOR win_cursor(int32_t n, int hit);
