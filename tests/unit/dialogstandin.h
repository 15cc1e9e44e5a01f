// A stand-in for the window side's runner of boxes and dialogs, without
// which no MsgBox, FileBox or BrowseBox is made: tests of their values and
// of their life as objects make them where there are no windows.  The
// stand-in runs nothing.
#pragma once

#include <cstdint>

#include "guiobj/guisvc.h"

struct DialogStandIn {
    bool (*saved)(int32_t) = nullptr;
    void on() {
        saved = guisvc.runmodal;
        if (!saved) guisvc.runmodal = [](int32_t) { return false; };
    }
    void off() { guisvc.runmodal = saved; }
};
