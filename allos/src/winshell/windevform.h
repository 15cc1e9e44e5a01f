// The trace and edit forms: a form (QuorelTraceForm, or QuorelTraceFormPopup
// for a pop-up), a container (id 99) that owns the scroll bars, the text
// window (QuorelTrace, id 1) inside it under the ruler (9), and beside the
// container the tool bar (5), the status line (4) and an editor's tree pane
// (6).  Opening, placing and laying out forms, and the three window
// procedures, which hand the tool bar, the menus and the margin columns
// their messages.
#pragma once

#include <windows.h>

#include <cstdint>

#include "appshell/devwin.h"

// What the forms need of the session window and the character cells,
// which other parts of the shell provide.  Each entry starts as a stand-in
// of this file (named *_standin): no session window, the system's fixed
// font's cell and a blank text window.  The development-window records and
// the editor's answers are the window manager's (devwinsvc).
struct DevFormServices {
    HWND (*sessionform)();                     // null without a session window
    HWND (*sessionwindow)();
    HWND (*smwindow)();                        // null when there is none
    SIZE (*cellsize)();                        // the character cell in pixels
    HFONT (*aplfont)();
    void (*paint)(HWND text, HDC dc, const RECT* update);
};
extern DevFormServices devformsvc;
// The shell's side of the window manager's stand-in table.
void windevform_install();
// The text window of development window id, null for none.
inline HWND devwindow(int id) { return static_cast<HWND>(devwinsvc.windowbyid(id)); }
// The character cell, never empty whatever the fonts gave.
SIZE devcell();
// Ids of development windows run from 0 to 254 (the Window menu's commands
// 62745 to 62999); f called with the text window of each that exists.
constexpr int DEVIDS = 255;
template <typename F>
void devwindows_each(F f) {
    for (int id = 0; id < DEVIDS; id++)
        if (HWND t = devwindow(id)) f(t);
}

// Window properties of the forms.
constexpr int32_t PROP_RETURNFOCUS = 65, PROP_TOOLTIP = 56, PROP_SHOWSTATE = 67, PROP_TREEPANE = 100;
// Private messages of the development windows (a font change comes as PM_FONTS).
constexpr UINT DWM_STATUSAGAIN = 2231, DWM_TOOLBAR = 2234,
               DWM_TOOLSTATES = 2262, DWM_LAYOUTQUERY = 3031, DWM_TREEREMOVE = 3055, DWM_DOCKABLE = 5170,
               DWM_FLOATSIZE = 5174;

// Open a form of kind (1 tracer, 2 editor) for window id, sized for columns
// × rows cells: the form, null when it could not be made.
HWND traceopen(int kind, int id, int columns, int rows, const wchar_t* title, HWND parent, HWND owner,
               uint32_t flags, HMENU menu);
// Create the form (parent is the owner of a form that is not a child): the
// form or null; *mdi 1 when the editor frame's MDI client (parent) made it,
// else 0.
HWND traceformcreate(int id, const wchar_t* title, HWND parent, uint32_t flags, HMENU menu, int* mdi);
// Place and size a new form so that its text window shows columns × rows
// cells, cascaded from its owner.
void formplace(HWND form, HWND owner, int kind, int columns, int rows, bool keep, uint32_t flags);
// The container, text window, ruler, tool bar, tree pane and status line.
void formchildren(HWND form, int id, uint32_t flags);
void formlayout(HWND form);
void containerlayout(HWND container);
// The rectangle below the tool bar and ruler and above the status line.
void formlayoutquery(HWND form, RECT* r);
// The editor's tree pane on and off; made for a text window.
void treetoggle(HWND text);
void treecreate(HWND text);
// The status line of the form of window id: mode 0 removed, 1 added.
void statuslinetoggle(int id, int mode);
// The development window id told that the fonts changed.
void fontchanged(int id);
bool istraceform(HWND w);
bool istraceclass(HWND w);
HWND tooltipcreate(HWND text);
// A tracer form moved by offset while Shift is held takes the other tracers
// with it: all of them with Ctrl also held, else those of lower index.
void dragtracers(HWND form, POINT offset);
// The form of a text window and the text window of a form; formof gives
// the form of a tracer's or editor's text window, any other window itself.
HWND formoftext(HWND text);
HWND textofform(HWND form);
HWND formof(HWND w);

LRESULT CALLBACK traceformproc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK containerproc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK traceproc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
