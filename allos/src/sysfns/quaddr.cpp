// ⎕DR: the representation code of an array.
#include "sysfns/quaddr.h"

#include "exec/apply.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"

namespace {
constexpr int CODE_DR = 192;
}  // namespace

int drmonadic(W v) {
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE) return 326;
    switch (ptype(P(v))) {
    case ET_BOOL: return 11;
    case ET_INT8: return 83;
    case ET_INT16: return 163;
    case ET_INT32: return 323;
    case ET_INT64: return 643;
    case ET_FLOAT: return 645;
    case ET_CMPX: return 1289;
    case ET_DECF_BID:
    case ET_DECF_DPD: return 1287;
    case ET_WCHAR8: return 80;
    case ET_WCHAR16: return 160;
    case ET_WCHAR32: return 320;
    case ET_CHAR8: return 82;
    default: return 326;
    }
}

void quaddr() {
    W v = reg(REG_RIGHT).pocket;
    if (isref(v) && pkind(P(v)) == PK_SIMPLE) squeeze_array(P(v));
    reg(REG_RESULT).pocket = A(mkint(drmonadic(v)));
    slotrelease(&reg(REG_RIGHT).pocket);
}

void quaddr_init() { sethandler(CODE_DR, quaddr, nullptr); }
