// ⎕ARBOUT and ⎕ARBIN: bytes written to, and read from, a descriptor of the
// system or a tied native file, past the session's character translation.
#pragma once

// Install the handlers.
void rawio_init();
