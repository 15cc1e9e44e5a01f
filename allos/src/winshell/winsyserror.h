// The system-error dialog: the report of a fatal error and the APL stack,
// and the user's choice of what to do about it.
#pragma once

#include <cstdint>

// The dialog, modal: the choice bits, or -1 when it could not be made.
int syserrordlg(const char* msg, const char* path, int code, int64_t maxcores);
void winsyserror_install();
