// APL-coded definitions: they cannot be run yet, so they refuse with NONCE ERROR.
#include "exec/deferred.h"

#include "state/aplerror.h"

void run_apldefn(int, const char*) { aplerror(ERR_NONCE, 0, 0, "apldefn", 1); }
