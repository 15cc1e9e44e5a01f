// Small window utilities the object system and the controls share: where a
// window stands and what it holds, its style bits, mouse-wheel scrolling and
// copying window texts to the clipboard.
#pragma once

#include <windows.h>

#include <cstdint>

#include "state/aplerror.h"

// The result of f run with flag set, the flag's earlier value given back after.
template <class F>
auto withflag(bool& flag, F f) {
    bool was = flag;
    flag = true;
    auto r = f();
    flag = was;
    return r;
}

// f run with flag set, the flag's earlier value given back after, also when
// an APL error jumps out of f (a guard against re-entry that would else stay
// set for good).
template <class F>
void withflag_kept(bool& flag, F f) {
    struct Back {
        bool* flag;
        bool was;
    } back{&flag, flag};
    ErrorCleanup undo;
    errclean_push(&undo, [](void* d) { *static_cast<Back*>(d)->flag = static_cast<Back*>(d)->was; }, &back);
    flag = true;
    f();
    errclean_pop(&undo);
    flag = back.was;
}

// The window of object n: null when it has none.
HWND win_ofobject(int32_t n);
// Whether w has the child style.
bool win_ischild(HWND w);
// The top-level window w belongs to (w itself when it is one; null for a
// child without a parent).
HWND win_toplevel(HWND w);
// Neither maximised nor minimised.
bool win_isnormal(HWND w);
// Whether the focus is on w or on a window inside it.
bool win_hasfocus(HWND w);
// The union of w's child windows in its client coordinates: false when it
// has none.
bool win_childbounds(HWND w, RECT* out);
// Whether the window's class is a button, case ignored.
bool win_isbutton(HWND w);
// Set or clear style bits (GWL_STYLE): whether any of them was set before.
bool win_addstyle(HWND w, LONG_PTR bits);
bool win_delstyle(HWND w, LONG_PTR bits);
// The window's frame computed and drawn again (after a change of what
// draws it), nothing moved, sized, raised or activated.
void win_framechanged(HWND w);

// A WM_MOUSEWHEEL's movement turned into vertical scroll lines sent to w,
// a remainder of less than a notch kept for the next: false (nothing done)
// while a key or button is held.
bool win_wheelscroll(HWND w, WPARAM wp);
// Forget the remainder (tests).
void win_wheelreset();

// Put the texts of count windows on the clipboard as one Unicode text, two
// line ends between each and the next: false when it could not.
bool clip_copytexts(int count, const HWND* windows);
// The 0-ended UTF-16 text in movable block on the clipboard, which then
// owns it (freed here when it could not take it): false when it could not.
bool clip_putunicode(HGLOBAL block);

// Libraries by a path that cannot be planted: a system library only from
// the system folder; one of the program's own from its folder (or folder,
// when given and not empty) by full path; a file named from outside mapped
// as data for its resources, none of its code run.  Null when not loaded.
HMODULE lib_system(const wchar_t* name);
HMODULE lib_beside(const wchar_t* name, const wchar_t* folder = nullptr);
HMODULE lib_resources(const wchar_t* path);

// n pixels at 96 dots per inch in the dots per inch of window w's screen.
int dpiscaled(HWND w, int n);
