// ⎕FLIB: the component files of one directory.
#pragma once

// Install the handler.
void flib_init();
