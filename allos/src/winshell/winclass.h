// The program's window classes, private to one loaded copy of it by the
// instance tag at the end of every class name, the list that unregisters
// them at exit, and the hidden parent window that owns the top-level windows.
#pragma once

#include <windows.h>

// The module whose classes and resources these are.
extern HINSTANCE shellinstance;
// The hidden parent window (the Root object's window), null before it exists.
extern HWND parentwindow;
// The clipboard formats registered at start: rich text and the array format.
extern UINT cf_richtext, cf_quorel;
// The shared font made from the status font of the non-client metrics.
extern HFONT shellfont;

// The full class name of base: base followed by the instance tag ("%p" of a
// variable of this module), in a buffer of 128 characters shared by all calls.
const wchar_t* classname(const wchar_t* base);
// Whether a class name ends with this copy's instance tag.
bool ownclassname(const wchar_t* name);
// Register class base (its name tagged) and list it for unregistering:
// whether it was registered.
bool registerclass(const wchar_t* base, UINT style, WNDPROC proc, int extra, HICON icon, HICON small,
                   HBRUSH background, const wchar_t* menu, bool cursor);
// The same for a class made when first needed: registered again when it is
// not (the listed classes may have been unregistered since); whether it is.
bool ensureclass(const wchar_t* base, UINT style, WNDPROC proc, int extra, HICON icon, HICON small,
                 HBRUSH background, const wchar_t* menu, bool cursor);
// The listed classes, newest first (null-ended list of full names).
struct ClassListed {
    ClassListed* next;
    wchar_t name[128];
};
extern ClassListed* classlist;
// Unregister every listed class and empty the list.
void unregisterclasses();

// The GUI object classes, the common controls and always the parent window's
// class (only that one at service level 2 or more): whether all registered.
bool registerclasses();
// The session classes, and at service level below 2 the development
// windows' classes: whether all registered.
bool registermainclasses();
// Create the hidden parent window (ten tries, then the program ends with
// exit code 8) and the shared font.
HFONT makeparentwindow();

// The registrations kept for the process: common controls, the rich-edit
// library, the clipboard formats and window messages.
void shellregister();

// The service level: the setting RunAsService (read once).
int servicelevel();
// Forget the service level read (for tests).
void servicelevelreset();
