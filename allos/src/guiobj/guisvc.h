// The services that the GUI object system asks of the window side, as one
// table of routines: the creation routine of each class, the destruction of
// an object's live part, and the event loop's yield interval.  The routines
// of the classes that make no window are the object system's own and work
// in every build (but the boxes and dialogs, made only where the window side
// can run them); a class whose entry is empty answers LIMIT ERROR "The
// object could not be created", so that an object needing a window is never
// left half made where there are no windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guiobj/coords.h"
#include "memory/pocket.h"
#include "state/aplerror.h"
#include "sysfns/guitables.h"

struct ProtectedLocal;

// The result of a creation routine, of realisation and of rebuild: the
// object, an APL error number (0 when created), a message number of the GUI
// catalogue, and an operating-system error code when oskind is 1.
struct GuiCreateResult {
    int32_t object;
    int32_t error;
    int32_t msgno;
    int32_t oskind;
    int32_t oscode;
    uint8_t spare[12];
};
static_assert(sizeof(GuiCreateResult) == 32);

// A creation routine: fills r for object n; flag set at the first creation.
using GuiCreateFn = void (*)(GuiCreateResult* r, int32_t n, int flag);

constexpr int32_t TREEADD_REFUSED = -2;

struct GuiServices {
    GuiCreateFn create[NGUICLASSES];
    // CoolBand n's place among its CoolBar's bands (origin 0; -1 without a
    // live band), and its band moved to index (clamped); null: no bands.
    int32_t (*bandindex)(int32_t n);
    void (*bandmove)(int32_t n, int32_t index);
    void (*destroy)(int32_t n);   // the live part of object n; null: there is none
    // Push property prop, just stored in object n's record, into its live
    // control (and its record's dependants); null: there are no controls.
    // Thumb stands for a scroll or track bar's limits and thumb together.
    void (*applystate)(int32_t n, int prop);
    // ColorButton n's palette (custom 0) or custom colours as its control
    // holds them: their count, and their rows and columns; the colours into
    // buffer when given.  0 without a control; null: there are no controls.
    int32_t (*colourtable)(int32_t n, int custom, uint32_t* buffer, int32_t* rows, int32_t* columns);
    // Make the live window of object n follow property prop (Posn, Size,
    // Caption, XRange, YRange) just stored in its record; old holds the ranges
    // before a change of XRange or YRange.  Null: there are no windows.
    void (*follow)(int32_t n, int prop, const CoordRanges* old);
    // Make object n's live window show what its Visible says, when it does
    // not; null: there are no windows.
    void (*syncvisible)(int32_t n);
    // After a settle: give back the focus the event loop saved (restore
    // set), or bring the form of the focus window to the top.  Null: none.
    void (*settled)(int restore);
    int32_t yield;                // the event loop's yield interval (ms)
    // Enable or disable object n's window for a ⎕DQ; null: there are no windows.
    void (*dqenable)(int32_t n, bool on);
    // Run object n's system dialog (a MsgBox's box) with every other window
    // of the thread disabled, each given its own state back after: false when
    // n has none; null: there are no dialogs, and no MsgBox, FileBox or
    // BrowseBox is made.
    bool (*runmodal)(int32_t n);
    // The start of a ⎕DQ on the window side: whether the active window
    // belongs to another module (then no form is brought forward); object
    // n brought forward (activated, or given the focus unless the focus
    // lies in it, and put on top); after the marks, the focus window put on
    // top without activation.  Null: there are no windows.
    bool (*foreignactive)();
    void (*dqforward)(int32_t n);
    void (*dqraise)();
    // Send a message to object n's window or control: its answer, 0 without one.
    intptr_t (*ctlsend)(int32_t n, uint32_t msg, uintptr_t wp, intptr_t lp);
    // The client size in pixels of the window that object n lies in: false
    // when there is none.
    bool (*parentsize)(int32_t n, int32_t* w, int32_t* h);
    // The extent in pixels (height, width) of lines of text (separated by
    // LF) in object n's font, or in font object font when not 0 (negative:
    // in the device's own font).
    bool (*textextent)(int32_t n, int32_t font, const char16_t* text, int32_t* h, int32_t* w);
    // The font dialog for object n (fonts of device object device too when
    // not 0; TrueType or fixed-pitch ones only when asked; colour the cell
    // of the colour it starts with): the chosen (FontDescription colour),
    // applied to n when apply is set; 0 when cancelled.
    W (*choosefont)(int32_t n, int32_t device, bool apply, bool truetype, bool fixed, const uint8_t* colour);
    // The FontList of object n (the Root's screen, a Printer's device).
    W (*fontlist)(int32_t n);
    // Enable the shutdown privilege (now false), or end the session of the
    // system with flags (now true): whether it could.  Null: no system to end.
    bool (*shutdown)(uint32_t flags, bool now);
    // SetServiceState: the first n of the service's seven status fields
    // replaced by items and reported to the service control manager; the
    // Windows error code (0 when done).  Null: no services.
    uint32_t (*servicestate)(const int64_t* items, int64_t n);
    // A system-tray item's balloon tip with the icon of Icon object iconobj
    // (0: of kind icon) and flags: the result of the shell's call.
    int32_t (*balloon)(int32_t n, const char16_t* title, const char16_t* text, int32_t icon, intptr_t iconobj,
                       int32_t flags);
    // Animation n's method (AnimOpen, AnimClose, AnimPlay with its repeat
    // count and first and last frames, AnimStop): the control's answer, 0
    // for a clip refused.  Null: there are no controls.
    int32_t (*animmethod)(int32_t n, int32_t method, int32_t repeat, int32_t first, int32_t last);
    // The object that has the keyboard focus (0 for none): a KeyPress is
    // delivered to it.  Null: there are no windows.
    int32_t (*focusobject)();
    // The default processing of the current KeyPress record of object n: its
    // key typed into the object's window.  Null: there are no windows.
    void (*keypress)(int32_t n);
    // The same for the current GridKeyPress record of object n: the key
    // typed into the object that had it.  Null: there are no windows.
    void (*gridkeypress)(int32_t n);
    // Widen a client extent of w by h pixels by object n's window frame:
    // false when it has no window.
    bool (*framesize)(int32_t n, int32_t* w, int32_t* h);
    // The client size in pixels of object n's own window: false when it has none.
    bool (*clientsize)(int32_t n, int32_t* w, int32_t* h);
    // The window's own context menu of object n (of its frame when frame is
    // set) opened at client point x, y.  Null: there are no windows.
    void (*contextmenu)(int32_t n, bool frame, int32_t x, int32_t y);
    // The state of item h (a tree's item handle, a list's index) of TreeView
    // or ListView n, 0x1000 for a checked one; with state 0 or more it is set
    // to that and the old one is given.  -1 for no such item.
    int32_t (*itemstate)(int32_t n, intptr_t h, int32_t state);
    // Start the editing of item h's label with the focus on it: the editor's
    // window.
    intptr_t (*editlabel)(int32_t n, intptr_t h);
    // Item h's label becomes the 0-ended text.
    void (*setlabel)(int32_t n, intptr_t h, const char16_t* text);
    // TreeView n's item k in depth-first order (0 for none), and the number
    // of its item h (-1 for none), both through the tree's index.
    intptr_t (*treeitem)(int32_t n, int32_t k);
    int32_t (*treeordinal)(int32_t n, intptr_t h);
    // Items added after item k of TreeView n (before the first for k -1),
    // or as k's last children: their texts, depths (from the new items'
    // parent) and images in add[0] to add[3], spliced into the stored
    // vectors too.  The ordinal of the first new item, -1 without a window,
    // TREEADD_REFUSED when the control refused one (it then shows the
    // stored items again, which stay as they were).
    int32_t (*treeadd)(int32_t n, int32_t k, bool children, ProtectedLocal* add);
    // Item k of TreeView n shows image (as its image and its selected image),
    // kept in ImageIndex and SelImageIndex too: 0 for no such item.
    int32_t (*treeimage)(int32_t n, int32_t k, int32_t image);
    // The switch prop (HasButtons, HasLines, Wrap, AutoArrange) of TreeView
    // or ListView n applied to its live window's style.
    void (*viewstyle)(int32_t n, int prop);
    // The count siblings from item k, or k's children, deleted there and
    // from the stored vectors: the number of items removed.
    int32_t (*treedelete)(int32_t n, int32_t k, bool children, int32_t count);
    // DragList n's entry from moved (or copied) to directly after the entry
    // at to, in its control and its Items: 0 when from is no entry's.
    int32_t (*draglistmove)(int32_t n, int32_t from, int32_t to, bool copy);
    // Splitter n's window: its rectangle and its parent's client size in
    // pixels into at, pw and ph, or (move set) moved to at.  False when it
    // has no window.
    bool (*splitterplace)(int32_t n, PixRect* at, bool move, int32_t* pw, int32_t* ph);
    // Splitter n's Posn, Size, BCol, SplitObj1, SplitObj2, Visible or Active
    // changed: its bar follows.
    void (*splitterfollow)(int32_t n, int prop);
    // A message to the month calendar that object n shows: a Calendar's
    // own, a DateTimePicker's while it is dropped down; 0 without one.
    intptr_t (*calendarsend)(int32_t n, uint32_t msg, uintptr_t wp, intptr_t lp);
    // The default processing of the current mouse record (MouseDown, MouseUp,
    // MouseMove, MouseDblClick) of object n: the window's own handling of
    // the message it was made of.  Null: there are no windows.
    void (*mousedefault)(int32_t n);
    // The default processing of DragDrop on object n: drawn object obj,
    // its child, moved so that its box's corner is at top, left (pixels of
    // n's window).  Null: nothing is drawn.
    void (*dragdrop)(int32_t n, int32_t obj, int32_t top, int32_t left);
    // A screen point (pixels) made a point of object n's client area; false
    // when n has no window.  Null: there are no windows.
    bool (*screentoclient)(int32_t n, int32_t* x, int32_t* y);
    // The number of images in ImageList n's list.  Null: there are no lists.
    int32_t (*imagecount)(int32_t n);
    // Write Icon or Cursor n's image and its own mask as the file name: 0,
    // 10 for an image above 256 pixels, 11 when the file could not be
    // written.  Null: there are no icons.
    int (*iconwrite)(int32_t n, const char16_t* name);
    // FileRead of Icon or Cursor n: its File loaded again replaces its
    // image; the loader's errors are signalled.  Null: there are no icons.
    void (*iconread)(int32_t n);
    // The focus around a ⎕DQ: the window that has it (0 for none); the window
    // to give it back to at the next settle (0 for none), for the APL thread
    // running now; whether one waits; give it back now (whether it moved).
    // Null: there are no windows.
    intptr_t (*focuswindow)();
    void (*refocuslater)(intptr_t w);
    bool (*refocuswaiting)();
    bool (*restorefocus)();
    // Object n's FontObj has just been set: it and the children that inherit
    // its font take the new one.  Font n's properties have just been set: its
    // handle is made again and the objects that use it are redrawn.  Null:
    // there are no windows.
    void (*fontchanged)(int32_t n);
    void (*fontapply)(int32_t n);
    // The FontDescription of the font that object n's own description gave
    // (as the system made it), a new value; 0 when there is none.  Null:
    // there are no fonts.
    W (*fontdesc)(int32_t n);
    // The header style of the themed header cells (0, 1 or 2) becomes v when
    // v is one of those; the previous style.  Null: nothing is drawn themed.
    int32_t (*headerstyle)(int32_t v);
    // Whether edit-like object n's window shows a complex value (which no
    // key may change); with set 0 or 1 it is recorded first.  Null: there
    // are no windows.
    int (*fieldcomplex)(int32_t n, int set);
    // Tab sets: the TabButton of TabControl n's selected tab item (0 for
    // none); tab (0 for none) made the selected tab of set, drawn at once
    // when repaint is set; SubForm n's frame drawn again (on a TabControl,
    // the page of the selected tab shown, the others hidden); TabControl n's
    // TabSize given to its control (set) or read back from its first tab.
    // Null: there are no windows.
    int32_t (*tabselected)(int32_t n);
    // The default processing of object n's Select after its callback (a
    // tab becomes its set's selected one).  Null: there are no windows.
    void (*selectdefault)(int32_t n);
    void (*tabselect)(int32_t set, int32_t tab, bool repaint);
    void (*tabreframe)(int32_t n);
    void (*tabsize)(int32_t n, bool set);
    // Spinner or UpDown n: whether its arrows are shown (a hidden one takes
    // no value); its value has changed (its parent is told as by an edit's
    // change); the milliseconds since the system started.  Null: there are
    // no windows (always shown, no one to tell, 0).
    bool (*spinvisible)(int32_t n);
    void (*spinchanged)(int32_t n);
    // Its arrows take the acceleration of its limits and step again.
    void (*spinaccel)(int32_t n);
    uint32_t (*tickcount)();
    // TabControl n's stored image list, or TabButton n's image, given to
    // the control.  Null: there are no windows.
    void (*tabimages)(int32_t n);
    // The same for CoolBar n's image list and CoolBand n's image.
    void (*bandimages)(int32_t n);
    // PropertyPage n made the current page of its sheet; null: no sheets.
    void (*pageselect)(int32_t n);
};
extern GuiServices guisvc;

constexpr int32_t MSG_NOTCREATED = 104;   // "The object could not be created"
// A creation routine's answers: object n made; not made (LIMIT ERROR with
// that message, and the system's error code when oskind is 1).
inline GuiCreateResult gui_created(int32_t n) { return GuiCreateResult{n, 0, MSG_NOTCREATED, 0, 0, {}}; }
inline GuiCreateResult gui_notcreated(int32_t n, int32_t oskind = 0, int32_t oscode = 0) {
    return GuiCreateResult{n, ERR_LIMIT, MSG_NOTCREATED, oskind, oscode, {}};
}
