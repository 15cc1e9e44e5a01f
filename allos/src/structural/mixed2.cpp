// Enclose with axis, split and mix.
#include "state/aplerror.h"
#include "structural/mixed.h"
#include "structural/mixedint.h"

void encloseaxis() { mixerr(ERR_NONCE, 0, __LINE__); }
void mixprim() { mixerr(ERR_NONCE, 0, __LINE__); }
