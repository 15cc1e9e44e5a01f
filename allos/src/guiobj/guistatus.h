// Status fields that show a state of the system by their Style (the lock
// keys, the insert mode), and the objects that show other objects' hints.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guiobj/guiclass.h"   // the Style codes of the fields that show the keyboard's state

// StatusField n's text becomes the 0-ended text.
void gui_setfieldtext(int32_t n, const char32_t* text);
// Every StatusField of a Style gets the text; nothing without an object table.
void gui_walkall(int style, const char32_t* text);
// Every StatusField of a Style shows its text in red (red) or in its own
// colour, and is drawn again.
void gui_walkred(int style, bool red);
// The texts of the StatusFields of one Style, kept whole while something
// else shows in them (the Pause key's "PAUSE") and put back afterwards.  A
// field beyond the first FIELDTEXTS is not kept.  The texts lie one after
// another in a native block (no heap value: the collector moves those),
// which a later save into the same record reuses and gui_fieldforget frees:
// a record starts zeroed.
constexpr int32_t FIELDTEXTS = 64;
struct GuiFieldTexts {
    int32_t count;
    int32_t object[FIELDTEXTS];
    size_t start[FIELDTEXTS + 1];   // each kept text's first character in text
    char32_t* text;                 // malloc block of cap characters
    size_t cap;
};
void gui_fieldsave(int style, GuiFieldTexts* saved);
// Each kept field that still is one gets its text back.
void gui_fieldrestore(int style, const GuiFieldTexts* saved);
// Free the kept texts; the record is empty after.
void gui_fieldforget(GuiFieldTexts* saved);
// Every lock or mode field of the Style shows the state on (CAPS, NUM,
// SCROLL or no text; Ins or Rep).
void gui_keyfield_all(int style, bool on);
// The object that a value naming one (HintObj, Popup) names: by reference
// or by its full name; 0 for none.  Nothing signals (it is read while the
// pointer moves and menus open).
int32_t gui_objectnamed(W v);
// The object named by the HintObj of n or of its nearest ancestor that has
// one (by reference or by name); 0 when none, or when that one names nothing.
int32_t gui_hintobj(int32_t n);
// The Menu that SysTrayItem n's Popup names, 0 for none (nothing signals).
int32_t gui_popupobj(int32_t n);
// n's Hint (or no text) shown by its hint object, which is the result (0 for none).
int32_t gui_showhint(int32_t n);
// The TipField named by the TipObj of n or of its nearest ancestor that has
// one; 0 when none, or when that one names no TipField.
int32_t tipobj_find(int32_t n);
// n's Tip as a text vector (lines joined by CR LF, 0-ended) in the text slot
// of n's TipField, which is the result (0 when there is none).
int32_t gui_settiptext(int32_t n);
