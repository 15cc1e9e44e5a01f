// The clipboard's data as lines for a paste in the session and the editors:
// the interpreter's own array format shown as a character matrix, one line a
// row, else Unicode text or (for an ANSI-only paste) the 8-bit text.
#pragma once

#include "session/sesskeys.h"

// The clipboard's lines for sources (SESS_ANSI, SESS_UNICODE bits): false
// when it holds none of those formats.  The texts last until the next call.
bool clippaste_lines(int sources, SessPasteLines* out);
