// Windows of GUI objects: the window style an object's record asks for, the
// creation routines of the Form, the bars and the standard controls (Button,
// Edit, Label, Static, List, Combo, Group, Scroll, TrackBar, ProgressBar,
// RichEdit),
// their default rectangles, the binding of a new window to its object, and
// the release of an object's window or timer when it goes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "guiobj/guisvc.h"

// The window style of the object with record rec (parent's record prec,
// null for the Root), before its routine's own steps.
uint32_t win_style(const uint8_t* prec, const uint8_t* rec);
// Object n's caption or text as a 0-ended wide text in buf (GUI_NAMEMAX + 1
// characters); empty when it has none.
void captionof(int32_t n, wchar_t* buf);
// The object bound to a window (0 for none or a null window).
int32_t win_objectof(HWND window);
// Register the program's superclasses of the standard controls (listed for
// unregistering at exit): whether all were registered.
bool win_superclass();
// The procedure of the program's own object windows (Form, Static).
LRESULT CALLBACK win_objectproc(HWND w, UINT m, WPARAM wp, LPARAM lp);

// Shared by the creation routines of every class.
// The window object n's children are made in: the hidden parent window for
// the Root (made at the first need).
HWND win_containerwindow(int32_t n);
// Window w becomes object n's: found from it, kept in its record, and its
// distances to the edges it follows measured.
void win_bindobject(HWND w, int32_t n);
// Created, or LIMIT ERROR "The object could not be created" with the
// system's error code.
void win_fillresult(GuiCreateResult* res, int32_t n, bool made);
// The explicit style pairs given at creation applied to the window style,
// the extended style and (when asked) the control's own extended style.
void win_explicitstyles(int32_t n, uint32_t* style, uint32_t* exstyle, uint32_t* ctlstyle = nullptr);
// Object n's window style with the explicit pairs applied to it, its
// extended style and control style (both starting from what they hold).
uint32_t win_givenstyle(int32_t n, uint32_t* exstyle, uint32_t* ctlstyle);
// The creation rectangle of object n inside reference rectangle ref (text
// measured on window measure): what was given, converted, and defaults for
// the rest.
RECT win_initrect(int32_t n, const RECT& ref, HWND measure, const wchar_t* caption);
// A window of class cls for object n, bound to it when its procedure is the
// program's (WM_NCCREATE); param is the creation parameter.
HWND win_makewindow(int32_t n, DWORD ex, const wchar_t* cls, const wchar_t* text, DWORD style, const RECT& box,
                    HWND parent, HMENU id, void* param = nullptr);
// The height the drop-down list of combo box n adds to its window: its Rows
// in character heights (0 for a list always shown).
int win_combodropheight(int32_t n);
// The extent of text measured on window w in a font (null: the window's
// device's own), or in the stock font of controls.
SIZE win_textextent(HWND w, const wchar_t* text, HFONT font);
SIZE win_textextent(HWND w, const wchar_t* text);
// A drop-down combo box's Rows become the rows its window height holds
// below the field.
void win_setcomborows(int32_t n, int height);
// The window style bits of the classes without a rule of their own above
// (TreeView, ListView, UpDown, Calendar, DateTimePicker, Grid): 0 for others.
uint32_t win_controlstyle(const uint8_t* rec);
// What a new control of those classes is given once made (its control style
// ctl, the rectangle it was made at).
void win_controlsetup(int32_t n, HWND w, const RECT& box, uint32_t ctl);
// Bind window w to the object whose window is being made (at its
// WM_NCCREATE); release its binding (at its WM_NCDESTROY).
void win_bindcreating(HWND w);
// Whether an object's window is being made: no window is activated meanwhile.
bool win_creatingwindow();
// The Button form shows as its default (0 for none).
int32_t win_defaultbutton(int32_t form);
// The Form or SubForm object n sits in (0 for none).
int32_t gui_ownerform(int32_t n);
// Make button (0: none) the one form draws as its default, the one drawn so
// before losing that look.  An object that cannot be one (not a Push
// Button) gives way to the form's Button with the Default property, and
// when that cannot be one either no button is the default.
void gui_setdefaultbtn(int32_t form, int32_t button);
void win_unbind(HWND w);
// Install the creation routines and the destruction service in the object
// system's table.
void wincreate_install();
