// Caption, Text and the selections of controls: the table of text
// operations by class and its dispatcher, and what ⎕WC, ⎕WS and ⎕WG do with
// those properties.  The routines of the table touch windows: the window
// side fills it (controls/textprop_win32); an empty entry does nothing and
// succeeds, so that where there are no windows the stored values are all.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The operations, one column each: read the text, write the stored text,
// read the selection, write the stored selection, read the items, write the
// stored items.
enum TextOp : int { TO_GETTEXT = 0, TO_SETTEXT = 1, TO_GETSEL = 2, TO_SETSEL = 3, TO_GETITEMS = 4, TO_SETITEMS = 5 };
constexpr int NTEXTROWS = 21;

// A text operation on object n: false when the control refused the value.
// A reading operation leaves its value in out (a protected local), or
// nothing when it has none.
using TextOpFn = bool (*)(int32_t n, W* out);
extern TextOpFn textoptable[NTEXTROWS][6];
// A SelText read from, or the stored one applied to, the control of an
// Edit, ButtonEdit, Combo or ComboEx; the ReadOnly flag and the Cue of the
// record shown by the control (null: there are no controls).
extern TextOpFn seltext_getfn, seltext_setfn, readonly_setfn, cuebanner_setfn;

// The window side's routines go into the table (controls/textprop_win32).
void textprop_install();
// Object n's stored SelItems or SelText (OSI_SELITEMS, OSI_SELTEXT), borrowed; 0 for none.
W textprop_stored(int32_t n, int item);

// The row of a class's text handling, -1 for a class without one.
int textoprow(int cls);
// Run operation op of object n's class: its result, true where the class
// has no such operation.
bool textpropop(int32_t n, int op);

// Bits of a window record's second flag word.
constexpr uint32_t WF2_NOTMATRIX = 4;   // the last Caption, Text or Items given was no matrix

// Where a property list's SelItems and SelText wait (stagevals items) until
// they go to the object's state (ObjectState items).
constexpr int SV_SELITEMS = 41, SV_SELTEXT = 42;
constexpr int OSI_SELITEMS = 3, OSI_SELTEXT = 4;

// Whether the Text of object n being staged (0 while it is made) takes one
// line: a Combo's, or a single-line Edit's by the Style given so far.
bool textprop_oneline(int32_t n);
// The checks of a property list once all of it is staged for object n (0
// while it is being made): a single-line Text, and SelText and SelItems
// against the Style, the Items given with them and the control's items.
void textprop_stagecheck(int32_t n);

// Object n's Caption or Text, kept in its word word, becomes v (the reference
// moves in) and goes to its window; LIMIT ERROR, the old text back in the
// object and its window, when the window refuses it.
void text_set(int32_t n, int word, W v);
// The same for the value kept in word that operation op puts into the control.
void textword_set(int32_t n, int word, W v, int op);
// Word w takes v (its reference moves in), releasing what it held.
void putword(W& w, W v);
// Object n's stored Text made what its control holds now (an Edit, Combo,
// ComboEx, RichEdit, Spinner or ButtonEdit; nothing for other classes).
void text_sync(int32_t n);

// The stored Text, SelText and SelItems of every object with a live control
// (a RichEdit's RTFText too) made what the controls hold now (before the
// workspace is saved).
void textprop_syncall();

// SelItems and SelText: stored (the staged value) and applied to the live
// control; read from the live control (and stored), else the stored value.
void selitems_set(int32_t n);
W selitems_get(int32_t n);
// The stored SelItems of a List, DragList, Combo, ComboEx, TreeView or
// ListView with a live control made what the control holds now (nothing for
// other objects).
void selitems_sync(int32_t n);
void seltext_set(int32_t n);
W seltext_get(int32_t n);

// The staged SelItems and SelText of new object n go to its state.
void textprop_build(int32_t n);
// Object n's control made to follow its ReadOnly flag, or to show its Cue:
// false when the control refused the cue.
void readonly_set(int32_t n);
bool cuebanner_set(int32_t n);

// After object n's window was made: its text, items and selections that
// were given go to it; false when the window refused its text or items.
bool textprop_realized(int32_t n);
