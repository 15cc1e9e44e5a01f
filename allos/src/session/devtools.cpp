// What the development tools show about a name without running it.
#include "session/devtools.h"

#include "exec/fixfn.h"
#include "exec/dfns.h"
#include "exec/vref.h"
#include "memory/memory.h"
#include "memory/objsize.h"
#include "memory/squeeze.h"
#include "operators/op.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

// Value-reference sub-kinds that stand for shared variables.
constexpr uint32_t VR_SHAREDFIRST = 2, VR_SHAREDLAST = 3;

}  // namespace

int64_t nameobjsize(W* slot) {
    if (!isref(*slot)) return 0;
    W v = symget(P(*slot));
    if (!isref(v)) return 0;
    if (pkind(P(v)) == PK_SIMPLE) {
        squeeze_array(P(v));
        W* node = P(*slot);
        return int64_t(pwords(node) + pwords(P(symget(node)))) * int64_t(sizeof(W));
    }
    // The walk may signal (an interrupt, a record without a size): the
    // error stays here.
    W bytes = -1;
    guarded([&] { bytes = wsused(slot); });
    return int64_t(bytes);
}

int64_t fnfixtime(W* node) {
    W v = symget(node);
    if (!isref(v)) return 0;
    W* f = P(v);
    // A dfn assigned to a name is held closed in a record of its own.
    if (pkind(f) == PK_DERIVED && f[DR_OP] == 0 && isref(f[DR_LEFT])) f = P(f[DR_LEFT]);
    if (hastag(f, TAG_DFN)) return int64_t(f[DF_FIXTIME]);
    if (pkind(f) == PK_FUNCTION && (kindword(f) & FPK_HASUSER)) return int64_t(f[FP_FIXTIME]);
    return 0;
}

int issharedvar(W* node) {
    if (symclass(node) != NC_VAR) return 0;
    W v = symget(node);
    if (!isvref(v)) return 0;
    uint32_t k = vrefkind(P(v));
    return k >= VR_SHAREDFIRST && k <= VR_SHAREDLAST;
}
