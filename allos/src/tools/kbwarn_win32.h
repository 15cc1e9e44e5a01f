// The keyboard warning shown on the session window.
#pragma once

// Shown when it is due (tools/kbwarn.h), owned by the session window; the
// user may ask for it never to come again.
void kbd_warn();
