// Deferred values and APL-coded definitions: neither can be run yet, so both
// refuse with NONCE ERROR.
#include "exec/deferred.h"

#include "state/aplerror.h"

void vref_get(W* slot, int, int) {
    if (isref(*slot) && pkind(P(*slot)) == PK_RESOURCE) aplerror(ERR_NONCE, 0, 0, "vref", 1);
}

void run_apldefn(int, const char*) { aplerror(ERR_NONCE, 0, 0, "apldefn", 1); }
