// The item routines of the controls' windows: the Items of lists, combo
// boxes, tree views and list views put into the controls and read back.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

#include "memory/memory.h"
#include "memory/pocket.h"
#include "memory/squeeze.h"
#include "state/stack.h"

// The routines go into the text-operation table and the services table.
void items_install();

// SelItems read from a control: marks of count entries, those for which
// marked(i) says so set, asked in order from the first; the empty vector for
// no entries.  (marked must not allocate.)
template <class F>
W selmarks(UW count, F marked) {
    if (count == 0) return si_ref(rootarea[RW_ZILDE]);
    W* v = getarray(ET_INT8, 1, count);
    for (UW i = 0; i < count; i++) static_cast<int8_t*>(pdata(v))[i] = marked(i) ? 1 : 0;
    squeeze_array(v);
    return A(v);
}

// SelItems of a ListView and a TreeView (listview_win32, treeview_win32):
// an item's selected state per mark, in the tree's depth-first order (each
// item, then its children); the stored marks applied to the items, a
// single mark to every one, and the last item they select made the tree's
// current one.
bool lvsel_get(int32_t n, W* out);
bool lvsel_set(int32_t n, W* out);
bool treesel_get(int32_t n, W* out);
bool treesel_set(int32_t n, W* out);

// TreeView and ListView (treeview_win32, listview_win32): the stored Items
// and vectors into the control (text operation 5); false when it refused one.
bool treeitems_set(int32_t n, W* out);
bool lvitems_set(int32_t n, W* out);
// The tree's services, and the list view's (its groups read back).
void treeview_install();
void listview_install();

// The TreeViews, ListViews (their headers too) and ComboExs that show image
// list h let go of it: it is about to be destroyed.
void itemimages_forget(HIMAGELIST h);

// A button message m at client point lp of TreeView or ListView n's window
// w posted as ItemDown, ItemUp or ItemDblClick when it hits an item: the
// posting's answer, -1 when no item is hit.
int itemevent_post(int32_t n, HWND w, UINT m, LPARAM lp);
// A mouse message m at client point lp of Calendar n's window w posted as
// CalendarDown, CalendarUp, CalendarDblClick or CalendarMove with the part
// of the calendar hit and the date (day number) or weekday there: that value.
int calendar_mouseevent(int32_t n, HWND w, UINT m, LPARAM lp);

// An item drag of ListView n's item on its window w begun by the user
// (right for the right button): with DragItems set the item's image follows
// the mouse until the button is let go, and SetItemPosition is posted with
// where the item's corner goes (the item moved there when no callback takes
// it); 1.  0, doing nothing, without DragItems.
int itemdrag(int32_t n, HWND w, int32_t item, bool right);
// ListView n's answer to its NM_CUSTOMDRAW: with a ReportBCol each report
// cell is asked for and drawn on its column's colour.
LRESULT lv_customdraw(int32_t n, NMHDR* h);

// Entry from of DragList n moved (or, with copy, copied) to directly after
// the entry at to (beyond the last meaning the last), in its window and its
// Items: 0 when from (or to) is below 0 or from beyond the last entry; 1,
// doing nothing, when Items is not a nested vector.
int32_t draglist_move(int32_t n, int32_t from, int32_t to, bool copy);

// A ComboEx's request for what its entry shows (an NMCOMBOBOXEXW): the text
// of that item of object n's Items, no indent, image 0.
void comboex_dispinfo(int32_t n, void* info);

// The user's edit of ComboEx n's field (its window w): the entry that best
// matches the text typed (case counts only with CaseSensitive) is chosen.
void comboex_editmatch(int32_t n, HWND w);
