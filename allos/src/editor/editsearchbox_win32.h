// The editor frame's search box and the window table's search text: what
// the box holds is searched for and highlighted, and the box shows how many
// matches the highlighting found.
#pragma once

// Fill the search box's entries of editsearchsvc and devwinsvc.setsearch,
// and the report of a search text that does not compile.
void editsearchbox_install();
