// Fixing an editor's text back into the workspace: a function defined
// again, a variable assigned, with the Fix and AfterFix events around it.
#pragma once

#include <cstdint>

#include "editor/editobj.h"

// The key commands that ask for a fix.
constexpr int32_t EDCMD_EP = -7, EDCMD_AB = -84, EDCMD_FX = -51, EDCMD_S1 = -103, EDCMD_S2 = -104;
// The events raised on the session's SessionEditor object.
constexpr int32_t EDEV_FIX = 820, EDEV_FORMAT = 821, EDEV_AFTERFIX = 822;

// What fixing asks of the GUI side; a null entry: no SessionEditor object
// with a handler for the event.
struct EditFixHooks {
    // Raise event on the first SessionEditor child of the current GUI object
    // with the message held in slot: 1 when a handler ran, its result (a new
    // reference, 0 for none) in *result.
    int (*event)(W* ref, int32_t event, W* message, W* result);
};
extern EditFixHooks editfixhooks;

// Raise event with the lines held in slot (the Fix event's handler may
// replace them): true when its handler vetoed it.
bool jedit_eventvetoed(W* ref, int32_t event, W* lines);
// Run fixer on the lines held in slot (in the right-argument register) in
// the edited name's namespace, which is left again afterwards: false when
// it stopped with an error.  Its result stays in the result register.
bool jedit_fixinspace(W* ref, W* lines, void (*fixer)());

// Fix the window's text for command code: 1 when it was fixed or there was
// nothing to fix, 0 when fixing failed or was refused (the window stays).
int jedit_fix(W* ref, int32_t code);
// Before a function is fixed: the selection dropped, the empty lines at the
// end deleted, trailing blanks deleted from the last line upwards and a last
// line of only blanks deleted, all as one undoable change.
void jedit_trimtext(W* ref);
// The five-item message of the Fix and AfterFix events: the line texts (held
// in lines, or 0 for the empty vector), the edited name's namespace, the
// edited name as a 2-byte text, the name the text defines or the empty
// vector, and the source file's name or the empty vector.
W* jedit_fixmessage(W* ref, W* lines);
