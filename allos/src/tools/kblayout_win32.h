// The keyboard layout's answers on Windows: the active layout's name, the
// library an APL input-method layout names, and the system's key scan.
#pragma once

// Puts the Windows answers into the layout probe's services.
void kblayout_install();
// The active layout's name (GetKeyboardLayoutNameW unless replaced) into a
// buffer of KL_NAMELENGTH units: whether there is one.
extern bool (*kblayout_activename)(wchar_t* name);
