// Methods of the items of TreeViews and ListViews: item numbers in ⎕IO are
// turned into the list's indices or the tree's item handles (a tree's items
// numbered in depth-first order from 0), and the messages go to the controls
// through the services table.  Filling and emptying the lists (AddItems,
// DeleteItems, EndEditLabel, SetItemImage) comes with the items themselves.
#pragma once

#include <cstdint>

// Set by a method around the messages it sends a control, so that the
// notifications they cause are not taken for the user's: 1, or 2 while a
// tree item opens or closes; 0 otherwise.
extern int gui_byprogram;

// The handle of tree item k of TreeView n (0 when there is none), and the
// number of the item with handle h (-1 when it is none of n's).
intptr_t tree_itemat(int32_t n, int32_t k);
int32_t tree_ordinal(int32_t n, intptr_t h);

// The handler of method ev of object n among these: its code, or
// GUI_NOTMINE when ev is not one of them.
int32_t gui_itemmethods(int32_t n, int32_t ev, int perform, int fromapl);
