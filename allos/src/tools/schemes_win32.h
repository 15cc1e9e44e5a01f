// The window side of the colour schemes.
#pragma once

// The scheme services filled: the registry's schemes, the keyboard, the
// pump and the session window's repaint.
void schemes_install();
