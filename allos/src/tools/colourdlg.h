// The colour scheme dialog's work on the element rows that needs no
// window: the four tabs, a tab's rows loaded from the editor colours, the
// element a click or the list selects, its status texts, a colour changed
// (all syntax backgrounds at once under a single background), a stored
// scheme shown, Apply, Cancel, and the questions of Save As and Delete.
#pragma once

#include <cstddef>
#include <cstdint>

// A tab: caption, the element group it shows, its picture and hit map
// bitmaps, and whether the picture's greys become the system's colours.
struct ColourTab {
    const char16_t* caption;
    int32_t group;
    const char16_t *picture, *map;
    int32_t conversion;
};
constexpr int32_t COLOURTABS = 4;
extern const ColourTab colourtabs[COLOURTABS];

// The open dialog's state: the selected row, the scheme shown, and the
// scheme names as they were when it opened (for Cancel).
struct ColourDialog {
    int32_t selected;
    char16_t scheme[256];
    char16_t savededitor[256], savedsession[256];
};
extern ColourDialog colourdlg;

// The dialog opens: the scheme names kept for Cancel, every tab's rows loaded.
void colours_open();
// The rows of a group take the editor colours: backgrounds and foregrounds
// with their bold and italic bits; on the Syntax tab under a single
// background every background but Searched Text's takes the Syntax
// "Background" row's colour.
void colours_loadtab(int32_t group);

// The element of row index: the row it stands for (a background right
// after its foreground's row stands for that row; -1 for none) and which
// colours it has.
struct ColourPick {
    int32_t row;
    bool fore, back;
};
ColourPick colours_element(int32_t index);
// The row of group whose key colour is colour (red in the low byte): -1 for none.
int32_t colours_hit(int32_t group, uint32_t colour);
// The status bar's two parts for the element of row into a and b (cap units each).
void colours_status(int32_t row, char16_t* a, char16_t* b, size_t cap);

// The colour of the selected element's foreground, or its background
// (back) when it has one, set: true when every syntax background but
// Searched Text's took it (single background).
bool colours_setcolour(int32_t selected, bool back, uint32_t colour);
// Single background switched on: every syntax background but Searched
// Text's takes the editor's background colour.
void colours_singlebackground();

// The scheme of that name shown in the rows and made the editor scheme:
// false, with the error box (owner dialog), when it has no record; a record
// of the wrong size shows the box with no owner and leaves no scheme chosen.
bool colours_pickscheme(void* dialog, const char16_t* name);
// Apply: the rows into the editor colours, the rows saved under the scheme
// shown, the settings written (the colouring mask when mask is not
// negative), every scheme loaded again.
void colours_apply(void* dialog, int32_t mask);
// Cancel: the scheme names put back (what Apply stored stays).
void colours_cancel();
// Whether a Save As under name may go on: a stored scheme of that name is
// overwritten only after Yes.
bool scheme_confirmoverwrite(void* dialog, const char16_t* name);
// The rows saved under name after the question: true when saved.
bool colours_saveas(void* dialog, const char16_t* name);
// Delete name after the question: true when deleted (its key, its hot key gone).
bool colours_delete(void* dialog, const char16_t* name);
