// Status fields that show a state of the system by their Style (the lock
// keys, the insert mode), and the object that shows another's hint.
#pragma once

#include <cstdint>

// The Style codes of the fields that show the keyboard's state.
constexpr int ST_CAPSLOCK = 31, ST_NUMLOCK = 32, ST_SCROLLLOCK = 33, ST_INSREP = 34;

// The window side's redraw of a StatusField whose text changed; null: none.
extern void (*gui_fieldrefresh)(int32_t n);

// StatusField n's text becomes the 0-ended text (its redraw asked for).
void gui_setfieldtext(int32_t n, const char32_t* text);
// Every StatusField of a Style gets the text; nothing without an object table.
void gui_walkall(int style, const char32_t* text);
// Every lock or mode field of the Style shows the state on (CAPS, NUM,
// SCROLL or no text; Ins or Rep).
void gui_keyfield_all(int style, bool on);
// The object named by the HintObj of n or of its nearest ancestor that has
// one; 0 when none.
int32_t gui_hintobj(int32_t n);
