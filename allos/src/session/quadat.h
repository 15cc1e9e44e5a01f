// ⎕AT: the syntax, fix time, lock and author of the functions that names denote.
#pragma once

// I-beam 1159: the fix time and author of the functions named on the right
// from rows laid out as ⎕AT's (a vector for a single name); a 1 for each
// function changed.
void ibeam1159();

// Install its handlers.
void quadat_init();
