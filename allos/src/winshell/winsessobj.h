// The Session object ⎕SE: made when the session starts, bound to the session
// form with the program's default menu bar, made again when a workspace
// change left the form without it; the class's creation and destruction.
#pragma once

#include <cstdint>

// Make the Session object and offer the form the default menu; nothing
// unless the session form exists or flag is set.
void session_init(int flag);
// The session form keeps its Session object: a form bound to a number that
// no longer names one (the workspace was replaced) is unbound, and with make
// a new Session object is made for it.
void sessionobj_check(bool make);
// Object n, when it is a Session object, going away: the session form lives
// on, unbound.  Whether n was one.
bool win_destroysession(int32_t n);
// Window object n made, moved, sized, shown, hidden or destroyed: when it is
// a child of the Session object (a bar), the session window takes the room
// left, once the object system is done with it.
void sessionchild_changed(int32_t n);
// Install the Session class's creation routine.
void winsessobj_install();
