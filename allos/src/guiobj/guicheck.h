// Checking the objects bound to a session action: menu items, tool bar
// buttons with a style and check boxes or radio buttons whose Select event
// names the action show its state; and finding the Session object.
#pragma once

#include <cstdint>

// When object n's Select event is bound to the action of identifier id: a
// MenuItem's Checked, a styled ToolButton's or a check or radio Button's
// State become state.  Always 1.
int gui_setcheck(int32_t n, int32_t id, int state);
// gui_setcheck on every object, with the state made 0 or 1.
void gui_setcheckall(int32_t id, int state);
// gui_setcheck with the state the session gives the object's bound action,
// when it has one; for an object just made.
void gui_syncheck(int32_t n);
// The command identifier of the action bound to object n's Select event, 0 when none.
int32_t gui_boundaction(int32_t n);
// The first child of the Root of class Session, 0 when none; a child that
// names no object is internal error 123.
int32_t gui_sessionobj();
// The Session object and its tree deleted, the session namespace left
// without it: a namespace that holds GUI objects cannot be copied aside.
void gui_dropsession();
