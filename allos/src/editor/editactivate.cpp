// The activation checks of the session, tracer and editor windows.
#include "editor/editactivate.h"

#include "editor/editobj.h"
#include "editor/jwm.h"
#include "editor/quaded.h"

bool jwm_unreachable(W* ref) {
    W h = jwm_handlebyid(editref_id(ref));
    if (h <= 0) return true;
    return jwmsvc.query && (jwmsvc.query(h, JQ_ICONIC) || jwmsvc.query(h, JQ_DISABLED));
}

int32_t jwm_sessionactivate(W*) { return quaded_waits() ? -1 : 0; }

int32_t jedit_canactivate(W* ref) {
    // the editors of the waiting ⎕ED were opened at or above the level its wait ends at
    if (quaded_waits() && eo(ref)->edwait < quadedstate.floor) return -1;
    return jwm_unreachable(ref) ? -1 : 0;
}
