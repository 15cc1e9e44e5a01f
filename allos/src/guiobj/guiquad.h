// The GUI system functions ⎕WC ⎕WS ⎕WG ⎕WN.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Install their handlers and the hooks of the GUI object system.
void guiquad_init();

// The Session object made as ⎕SE, a child of the Root, with no properties
// given: its number, 0 when it is not made (no ⎕SE, or no session window to
// take it).
int32_t gui_makesession();

// Whether the message of a property's check stands as the error of ⎕WC or
// ⎕WS: one of the GUI's own messages that names the fault by itself.  Any
// other (a message of the general catalogues, or one made from the check's
// own values, which went with its frame) gives way to the item's position.
bool guiprop_messagestands(int32_t msgno);

// Set the properties that a list of specifications (a nested vector of
// name/value vectors, in a slot the collector relocates) gives on object
// obj, as ⎕WS does.
void gui_setprops(int32_t obj, W* list);
// gui_setprops for a setting made while another is being applied: a list
// obj refuses leaves obj, and the staging of the setting under way, as they
// were.  Whether obj took it.
bool gui_trysetprops(int32_t obj, W* list);
