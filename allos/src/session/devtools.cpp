// What the development tools show about a name without running it.
#include "session/devtools.h"

#include "exec/fixfn.h"
#include "exec/dfns.h"
#include "exec/vref.h"
#include "format/textproc.h"
#include "memory/memory.h"
#include "memory/objsize.h"
#include "memory/squeeze.h"
#include "operators/op.h"
#include "session/subnr.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

// Value-reference sub-kinds that stand for shared variables.
constexpr uint32_t VR_SHAREDFIRST = 2, VR_SHAREDLAST = 3;

// The dfn record or traditional function of value v that keeps its own
// source (its fix time and author), or null.
W* withsource(W v) {
    if (!isref(v)) return nullptr;
    W* f = P(v);
    // A dfn assigned to a name is held closed in a record of its own.
    if (pkind(f) == PK_DERIVED && f[DR_OP] == 0 && isref(f[DR_LEFT])) f = P(f[DR_LEFT]);
    if (hastag(f, TAG_DFN) || (pkind(f) == PK_FUNCTION && (kindword(f) & FPK_HASUSER))) return f;
    return nullptr;
}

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
    // The node and what its value reaches.  The walk starts at the value: a
    // walk from the node would take a namespace's tree below it for one of
    // its own branches.  It may signal (an interrupt, a record without a
    // size): the error stays here.
    ProtectedLocal value;
    protpush(&value, si_ref(v));
    W bytes = -1;
    guarded([&] { bytes = wsused(&value.pocket); });
    protdrop(&value);
    return bytes < 0 ? int64_t(bytes) : int64_t(pwords(P(*slot)) * sizeof(W)) + int64_t(bytes);
}

int64_t fnfixtime(W* node) {
    W* f = withsource(symget(node));
    if (!f) return 0;
    return int64_t(hastag(f, TAG_DFN) ? f[DF_FIXTIME] : f[FP_FIXTIME]);
}

W fnfixuser(W* node) {
    W* f = withsource(symget(node));
    if (!f) return 0;
    W user = hastag(f, TAG_DFN) ? f[DF_AUTHOR] : f[FP_USER];
    return isref(user) ? user : 0;
}

char16_t* fnsourcetext(char16_t* buf, UW cap, W fn) {
    W* f = withsource(fn);
    if (!f) return buf;
    // The lines are made in the registers: the caller's go aside meanwhile.
    ProtectedLocal saved[2];
    protpushn(saved, 2);
    saved[0].pocket = reg(REG_RIGHT).pocket;
    saved[1].pocket = reg(REG_RESULT).pocket;
    reg(REG_RIGHT) = RegisterSlot{};
    reg(REG_RESULT) = RegisterSlot{};
    reg(REG_RIGHT).pocket = si_ref(A(f));
    sub_nr();
    pocktotext(P(reg(REG_RESULT).pocket), buf, cap);
    slotrelease(&reg(REG_RIGHT).pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RIGHT).pocket = saved[0].pocket;
    reg(REG_RESULT).pocket = saved[1].pocket;
    saved[0].pocket = saved[1].pocket = 0;
    protdrop(&saved[0]);
    protdrop(&saved[1]);
    return buf;
}

int issharedvar(W* node) {
    if (symclass(node) != NC_VAR) return 0;
    W v = symget(node);
    if (!isvref(v)) return 0;
    uint32_t k = vrefkind(P(v));
    return k >= VR_SHAREDFIRST && k <= VR_SHAREDLAST;
}
