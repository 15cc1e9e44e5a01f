// The GUI system functions ⎕WC ⎕WS ⎕WG ⎕WN.
#pragma once

// Install their handlers and the hooks of the GUI object system.
void guiquad_init();
