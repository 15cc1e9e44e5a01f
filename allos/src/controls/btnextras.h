// A Button's shield icon (Elevated) and the note text of a command-link
// button (Note): kept in the object and given to its control whenever either
// changes and once its window exists.
#pragma once
#include <cstdint>

// The control messages, sent through the services table's ctlsend.
constexpr uint32_t BTN_SETNOTE_MSG = 0x1609, BTN_SETSHIELD_MSG = 0x160C;
// The longest note a control is given, in UTF-16 units.
constexpr unsigned BTN_NOTEMAX = 1024;

// Button n's control shows the shield when its Elevated flag is on (nothing
// for another class, or without a window).
void button_setshield(int32_t n);
// Button n's control of Style CommandLink shows its Note (empty when none
// is kept; its first BTN_NOTEMAX units); nothing for other buttons.
void button_setnote(int32_t n);
// Both, for a window just made.
void button_realized(int32_t n);
