// The editor frame's rules that need no window: whether a new editor child
// opens maximised, and the show state the frame remembers.
#pragma once

#include <cstdint>

// Show states of an editor child as the frame keeps them.
constexpr int32_t EF_NORMAL = 1, EF_MAXIMISED = 3;

// Whether a new child of the editor client opens maximised: the active
// child's state (-1 when there is none), the client's child count, the last
// child state remembered and the setting EditorState.  A maximised active
// child, or without one a remembered maximised state, or for the very first
// child a maximised EditorState.
bool editor_newmaximised(int32_t activestate, int32_t children, int32_t laststate, int32_t setting);
// The state remembered when a child closes: the active child's (-1 none
// keeps the last one), as the frame stores it.
int32_t editor_closedstate(int32_t activestate, int32_t laststate);
