// The dispatcher's dialog and tree view rows on the edit forms: Go to Line,
// and the form's tree pane shown, hidden and focused.
#pragma once

// Fill those entries of the dispatcher's hook table.
void editrows_install();
