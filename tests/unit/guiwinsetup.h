// The GUI object system with the Windows program's window services, started
// as the window tests and benchmarks need it (on a workspace the caller
// made), the services before the window side's were installed kept in saved:
// whether the window classes were registered.
#pragma once

#include "format/quaducs.h"
#include "guiobj/guiquad.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "runline.h"
#include "sysfns/qsym.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/wininput.h"
#include "winshell/winlayout.h"

inline bool guiwindows_start(GuiServices* saved) {
    runline_init();
    guiquad_init();
    qsym_init();
    quaducs_init();
    gui_resettable();
    *saved = guisvc;
    wincreate_install();
    winlayout_install();
    wininput_install();
    servicelevelreset();
    return registerclasses();
}
