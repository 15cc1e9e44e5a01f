// The editor frame's window-free rules.
#include "editor/editframe.h"

bool editor_newmaximised(int32_t activestate, int32_t children, int32_t laststate, int32_t setting) {
    if (activestate >= 0) return activestate == EF_MAXIMISED;
    return laststate == EF_MAXIMISED || (children == 0 && setting == EF_MAXIMISED);
}

int32_t editor_closedstate(int32_t activestate, int32_t laststate) {
    if (activestate < 0) return laststate;
    return activestate == EF_MAXIMISED ? EF_MAXIMISED : EF_NORMAL;
}
