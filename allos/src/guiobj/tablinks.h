// Links between tabs and their pages.  A tab (a TabBtn of a TabBar, a
// TabButton of a TabControl) shows a SubForm page; the link is kept on one
// side only: a SubForm keeps in TabObj the value that names its tab (a
// namespace reference, or a name kept with the object it names), a TabBar
// a reference to its selected TabBtn, and a TabControl's selected tab is
// its control's, asked for whenever it is read.  A tab's own TabObj is
// found: the first SubForm, by object number, whose link names it.  The
// questions the rest of the GUI asks of the link are answered here and
// allocate nothing, so that window procedures may ask them.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Whether class cls is a tab (TabBtn, TabButton), a tab set (TabBar,
// TabControl), or keeps its link (SubForm, TabBar).
bool tab_istab(int cls);
bool tab_isset(int cls);

// The object that a link value names (0 for none or an object gone).
int32_t tablink_object(W v);
// The link value of object n, borrowed (0 for none): a SubForm's or
// TabBar's stored one; none for the others, whose link is found.
W tablink_stored(int32_t n);
// The object n's link names: a SubForm's or TabBar's stored link, a
// TabControl's selected TabButton, and for any other object the first
// SubForm whose link names it; 0 for none.
int32_t tablink_of(int32_t n);
// tablink_of when it is a tab, else 0: a SubForm's tab, a set's selected tab.
int32_t tabbuttonof(int32_t n);
// tablink_of when it is a SubForm, else 0: a tab's page.
int32_t tabsubform_of(int32_t n);
// The tab that value v names (0 when it names none).
int32_t tab_named(W v);

// TabObj as ⎕WG shows it: a reference to the object the link names, or
// ⎕NULL; a SubForm's as it was given.  A new value.
W tabobj_show(int32_t n);
// Object n (a SubForm or TabBar) keeps value v (its reference handed over,
// 0 for none) as its link; the link held before is released.  Any other
// object only releases v.
void tabobj_store(int32_t n, W v);
// A new reference to tab's namespace, for a set's link (0 without one).
W tabobj_ref(int32_t tab);
// The selected tab of set becomes tab (0 for none) in its link.
void tabset_keepselected(int32_t set, int32_t tab);
// SubForm sf's TabObj becomes v (its reference handed over): when it was
// the page of its set's selected tab, the tab it now names becomes the
// selected one; with reframe its frame is drawn again.
void subform_settabobj(int32_t sf, W v, bool reframe);

// The tab of the nearest page (a SubForm or TabControl that has a tab) that
// object n lies on, towards the Root; 0 when none.
int32_t tabpage_of(int32_t n);
// Whether object n's page (if any) is showing: its tab is its set's selected one.
bool tabpage_isshown(int32_t n);
// The nearest page of object n (n itself or one it lies on) when its tab is
// not the selected one, else 0: the tab-order walk passes over it.
int32_t tabpage_hidden(int32_t n);
// The page showing in the set of object n's tab.
int32_t tabpage_subformof(int32_t n);

// The word of object k that a SubForm keeps its link in (null for other
// classes), for the names that are found again when an object is made.
W* tablink_word(int32_t k);
// A SubForm just made links to the tab its staged TabObj names, and its
// frame is drawn for it.
void tablink_created(int32_t n);
