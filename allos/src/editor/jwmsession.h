// The session window among the development windows: its row of the window
// kinds' operations, run on the session model.  The codes the key loop gives
// the session do what its keys do, in the development windows' insert mode
// (which the loop's IN toggles); Enter leaves the entered line in the
// loop's result cell; leaving the window ends the edit of its input line;
// the name at the cursor or at a text position, and the text of a row, count
// rows from the newest line (row 0 is the input line).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

struct LineRecord;

// Fill the session's row of jwmkinds, the key loop's pending-line service
// and the caret's cell of the input line.
void jwmsession_init();

// The row's operations (ref is the session record's reference, unused).
int32_t sess_command(W* ref, int32_t code, W* result);
void sess_leave(W* ref);
W sess_objectatcursor(W* ref);
W sess_objectat(W* ref, int32_t row, int32_t col);
W sess_linetext(W* ref, int32_t row);
// A line queued by an earlier Enter, as a character vector (counted), or 0.
W sess_pendingline();

// The line the interpreter reads from what the key loop returned: null when
// the input is closed (-1), the characters of a line the session entered
// (the value released), an empty line when the loop ended without one.
// The record lasts until the next call.
LineRecord* sess_loopline(W line);
