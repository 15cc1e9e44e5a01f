// The Grid's clipboard commands on the Windows clipboard and the grid window.
#pragma once

// Fill gridclipsvc with the Windows clipboard (the array format, then
// "Xml Spreadsheet", then Unicode text, read in that order; text and the
// array format put), the beep and the grid window's notices.
void gridclip_install();
