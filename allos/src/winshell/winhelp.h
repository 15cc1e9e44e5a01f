// The help system's Windows side: the HTML Help viewer bound from the
// system's library on first use, and the shell's open call.
#pragma once

// Put the shell's open call and the viewer's binder in place.
void winhelp_install();
