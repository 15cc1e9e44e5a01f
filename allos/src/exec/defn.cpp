// Defining and representing functions.
#include "exec/defn.h"

#include "exec/apply.h"
#include "exec/fixfn.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/quadfx.h"
#include "session/subnr.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"

namespace {

constexpr int32_t MSG_NOTCHARS = 34;   // a name must be given as characters

// Function codes of the system functions served here.
enum : int { CODE_CR = 115, CODE_FX = 123, CODE_NR = 124, CODE_OR = 125, CODE_VR = 142 };

bool istradfn(W v) { return isref(v) && pkind(P(v)) == PK_FUNCTION; }

void resultio() {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(mkint(curio()));
}

void quadfx() { fixdefn(0); }

void quadnr() {
    fnarg(0);
    sub_nr();
}

void quadcr() {
    fnarg(0);
    reprcr();
}

void quadvr() {
    fnarg(0);
    reprvr();
}

}  // namespace

void defn_init() {
    sethandler(CODE_FX, quadfx, nonce_handler);
    sethandler(CODE_NR, quadnr, nonce_handler);
    sethandler(CODE_CR, quadcr, nonce_handler);
    sethandler(CODE_VR, quadvr, nonce_handler);
}

W* fnnamesym(W fn) {
    if (!istradfn(fn)) return nullptr;
    W* f = P(fn);
    W k = labelindex(linelabelcode(fncode(f), 0));
    W* v = P(f[FP_SYMVEC]);
    if (k < 0 || UW(k) >= symveccount(v) || !isref(v[3 + k])) return nullptr;
    W* node = P(v[3 + k]);
    while (symclass(node) == NC_LINK && isref(node[SYM_VALUE]) && pkind(P(node[SYM_VALUE])) == PK_SYMBOL)
        node = P(node[SYM_VALUE]);
    return node;
}

uint32_t fnsyntax(W v) {
    if (istradfn(v)) return fnhdrflags(P(v));
    return 0;
}

int findnamearg(int) {
    W* slot = &reg(REG_RIGHT).pocket;
    W v = *slot;
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || !(typeinfo[ptype(P(v))].flags & TF_CHAR))
        aplerror(ERR_DOMAIN, MSG_NOTCHARS, 0, __FILE_NAME__, __LINE__);
    if (prank(P(v)) > 1) APLERR(ERR_RANK);
    W* node = find_symbol_arr(nullptr, P(v));
    slotrelease(slot);
    if (!node) return 0;
    *slot = si_ref(A(node));
    return 1;
}

void fnarg(int qualified) {
    W* slot = &reg(REG_RIGHT).pocket;
    W v = *slot;
    if (isref(v) && isarray(P(v))) {
        if (findnamearg(qualified)) {
            W* node = P(*slot);
            uint32_t c = symclass(node);
            W f = c == NC_FN || c == NC_OP ? si_ref(symget(node)) : 0;
            slotrelease(slot);
            *slot = f;
        }
        v = *slot;
    }
    if (!istradfn(v) || ((kindword(P(v)) & FPK_LOCKED) && !(kindword(P(v)) & FPK_UNLOCK))) slotrelease(slot);
}

void fixdefn(int options) {
    W v = reg(REG_RIGHT).pocket;
    if (isref(v) && isarray(P(v))) {
        Quadfx(uint64_t(options));
        if (!istradfn(reg(REG_RESULT).pocket)) return;   // the faulty line's number
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
        v = reg(REG_RIGHT).pocket;
    }
    if (!istradfn(v)) APLERR(ERR_DOMAIN);
    W* node = fnnamesym(v);
    if (!node) APLERR(ERR_DOMAIN);
    uint32_t c = symclass(node);
    if (c != NC_UNDEF && c != NC_FN && c != NC_OP) return resultio();

    ProtectedLocal keep[2];   // the symbol, the old definition
    protpushn(keep, 2);
    keep[0].pocket = si_ref(A(node));
    keep[1].pocket = c == NC_UNDEF ? 0 : si_ref(symget(node));
    W* fn = P(reg(REG_RIGHT).pocket);
    uint32_t state = istradfn(keep[1].pocket) ? kindword(P(keep[1].pocket)) & FPK_STATE : 1u << 22;
    kindword(fn) = (kindword(fn) & ~FPK_STATE) | state;
    symset(node, si_ref(A(fn)), fnsyntax(A(fn)) & HF_LOPERAND ? NC_OP : NC_FN);
    W* name = mknamestrat(&keep[0].pocket);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(name);
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}
