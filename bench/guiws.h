// The workspace of aplws.h with the GUI object system's ⎕ names and an
// empty object table, as benchmarks of GUI objects made by ⎕WC need it.
#pragma once

#include "aplws.h"

#include "format/quaducs.h"
#include "guiobj/guiquad.h"
#include "guiobj/guitable.h"
#include "sysfns/qsym.h"

inline void guiworkspace() {
    aplworkspace();
    guiquad_init();
    qsym_init();
    quaducs_init();
    gui_resettable();
}
