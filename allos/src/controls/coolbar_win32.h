// CoolBars and their CoolBands: a CoolBar is a rebar control, each CoolBand
// one of its bands (no window of its own), identified by its object number
// as the band's wID.  A window made inside a CoolBand is that band's child.
#pragma once

#include <windows.h>

#include <cstdint>

#include "guiobj/guisvc.h"

// Add CoolBand band to its CoolBar's rebar at position (-1, or beyond the
// last: at the end): the creation status.
GuiCreateResult coolband_insert(int32_t band, int position);
// The wID of band index of rebar bar (0 when there is none).
int32_t coolband_id(HWND bar, int index);
// The index in rebar bar of the band of object band, searched from the
// last band; -1 when it has none.
int coolband_index(HWND bar, int32_t band);
// The CoolBand whose band of rebar bar lies under screen point screen (0
// when none), the hit test's flags (RBHT_CAPTION, RBHT_GRABBER, ...) into
// *hit when hit is given.
int32_t coolbar_bandat(HWND bar, POINT screen, UINT* hit);
// The index of the band whose child is window child in child's parent
// rebar; -1 when none.
int coolband_of(HWND child);
// The band of window child follows the child's size (its height, or on a
// vertical bar its width and at least the caption's): whether it is a
// band child.
bool coolbandfit(HWND child);
// Window child becomes the child of CoolBand band (nothing when it already
// is some band's child); a hidden band hides the child's object too.
void coolband_attach(int32_t band, HWND child);
// For window object n whose parent is a CoolBand: its window w becomes the
// band's child.
void coolband_attachchild(int32_t n, HWND w);
// Show or hide band's band: whether the rebar did; the child's object
// follows it.
bool coolband_show(int32_t band, bool show);
// Move band's band to index (clamped to the bands there are): whether it
// moved; the CoolBar's child list follows.
bool coolband_move(int32_t band, int index);
// The CoolBar's children in the order of its bands: ImageLists first, then
// the CoolBands in band order, then the rest.
void coolbar_reorder(int32_t coolbar);
// Band's rectangle in its rebar's client area: false when it has no band.
bool coolband_rect(int32_t band, RECT* out);
// The live band takes band's Caption, colours, or Picture again.
void coolband_setcaption(int32_t band);
void coolband_setcolours(int32_t band);
void coolband_setpicture(int32_t band);
// The live band shows band's ImageIndex (-1: none) from its rebar's list.
void coolband_setimage(int32_t band);
// The rebar takes the first ImageList of the CoolBar's ImageListObj (none
// when it names none) as the list of its bands' images.
void coolbar_setimagelist(int32_t coolbar);
// CoolBand band's property prop changed: its band follows (colours, the
// band style, Size, Visible).
void coolband_follow(int32_t band, int prop);
// Object n going: when it is a CoolBand, its band leaves the rebar (with its
// background bitmap), and true.
bool coolband_remove(int32_t n);
// The CoolBar's FCol and BCol given to its rebar (the default: the rebar's own).
void coolbar_setcolours(int32_t coolbar);
// The CoolBar's switches (BandBorders, DblClickToggle, FixedOrder,
// VariableHeight) given to its window's style.
void coolbar_setstyle(int32_t coolbar);
// The band's live style and width kept in its record (before the GUI state
// is saved with the workspace).
void coolband_capture(int32_t band);
// The window procedure of a CoolBar, over the rebar control's own base.
LRESULT coolbar_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base);
// A rebar's notification to its parent (h from CoolBar bar): the result, -1
// when it is not one of the CoolBar's.
LRESULT coolbar_notify(int32_t bar, const NMHDR* h);
// The CoolBand creation routine and the object system's band services.
void coolbar_install();
