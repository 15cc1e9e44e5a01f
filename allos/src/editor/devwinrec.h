// The records side of the development forms' window service answered from
// the development-window table: a form's text window is the native window
// of its table record, bound as it is made and released as it goes.  Forms
// opened outside the table keep the records of the table's stand-in.
#pragma once

// Set the record entries of devwinsvc (windowbyid, idof, kindof, bind,
// release, intable, activate, editkind, sized, changed, docommand, runcode);
// the display entries are left as they are.
void devwinrec_install();
