// The GUI system functions ⎕WC ⎕WS ⎕WG ⎕WN.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Install their handlers and the hooks of the GUI object system.
void guiquad_init();

// Set the properties that a list of specifications (a nested vector of
// name/value vectors, in a slot the collector relocates) gives on object
// obj, as ⎕WS does.
void gui_setprops(int32_t obj, W* list);
