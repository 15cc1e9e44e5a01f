// What the session shows of its built-in actions on the objects bound to
// them: the state a checkable object shows, and the keyboard shortcut a
// menu item's caption names after a tab.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the development window that an action opens (Explorer, Debugger,
// Stack, Threads, TokenPool) is open now; null while no such window exists.
extern bool (*sessmenu_windowopen)(int32_t id);

// The state a checkable object bound to the action of identifier id shows:
// "[ToolsShow]" 1; the window actions 1 while their window is open, else 0;
// "[AutoStatus]" the ShowStatusOnError switch; -1 for an action without one.
int sessmenu_state(int32_t id);

// The key text of the keyboard command of the action bound to object n's
// Select event (its current key, else its default); null when there is no
// binding, the action has no keyboard command, or the command no key.
const char16_t* menu_shortcuttext(int32_t n);
// caption (n units, room for cap with its 0) with a tab and object n's
// shortcut text appended when it has one and they fit; the caption's length.
size_t menu_captionkey(int32_t n, char16_t* caption, size_t len, size_t cap);
// The first child of menu object m whose Select event is bound to the
// action of identifier id; 0 when none.
int32_t menu_boundchild(int32_t m, int32_t id);
