// ⎕XT and the resolution of a name given as text.
#pragma once

// Replace the name in the right-argument register (a character scalar or
// vector, possibly with parts joined by '.') by its symbol entry, made when
// the last part has none (a new reference); DOMAIN ERROR when a leading part
// names no space, for what is no name, and for a NUL; RANK ERROR above rank 1.
void namenode();

void quadxt_init();
