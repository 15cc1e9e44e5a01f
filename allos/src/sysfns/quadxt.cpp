// ⎕XT: the file an external variable is tied to, and `namenode`, which
// resolves a name given as text to its symbol entry.
#include "sysfns/quadxt.h"

#include "exec/apply.h"
#include "exec/resultwanted.h"
#include "exec/vref.h"
#include "files/xvar.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

constexpr int CODE_XT = 146;

bool chararray(W* a) { return pkind(a) == PK_SIMPLE && (!pocketcount(a) || (typeinfo[ptype(a)].flags & TF_CHAR)); }

// A NUL in a name or file name would cut it short and name something else.
void nonul(W* a) {
    for (UW i = 0, n = pocketcount(a); i < n; i++)
        if (charat(a, i) == 0) APLERR(ERR_DOMAIN);
}

void quadxt() {
    namenode();
    W* node = P(reg(REG_RIGHT).pocket);
    if (W l = reg(REG_LEFT).pocket) {
        W* f = P(l);
        if (!chararray(f)) APLERR(ERR_DOMAIN);
        if (prank(f) > 1) APLERR(ERR_RANK);
        nonul(f);
        uint32_t c = symclass(node);
        if (c != NC_UNDEF && c != NC_VAR) APLERR(ERR_DOMAIN);
        W old = c == NC_VAR ? symget(node) : 0;
        if (isvref(old) && vrefkind(P(old)) != VR_FILEVAR) APLERR(ERR_NONCE);
        xv_tie(reg(REG_LEFT).pocket);
        // the name (moved, perhaps, by what the tie made) takes the reference
        node = P(reg(REG_RIGHT).pocket);
        symset(node, reg(REG_RESULT).pocket, NC_VAR);
        reg(REG_RESULT).pocket = 0;
        if (!resultwanted()) return;
        node = P(reg(REG_RIGHT).pocket);
    }
    W v = symclass(node) == NC_VAR ? symget(node) : 0;
    reg(REG_RESULT).pocket = xv_is(v) ? A(xv_filename(P(v))) : si_ref(rootarea[RW_EMPTYSTR]);
}

}  // namespace

void namenode() {
    W* a = P(reg(REG_RIGHT).pocket);
    if (!chararray(a)) APLERR(ERR_DOMAIN);
    if (prank(a) > 1) APLERR(ERR_RANK);
    nonul(a);
    nspush();
    W* node = nswalk(&reg(REG_RIGHT).pocket, false, NSW_FIND, __LINE__);
    if (!node) APLERR(ERR_DOMAIN);
    W n = si_ref(A(node));
    nspop();
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = n;
}

void quadxt_init() { sethandler(CODE_XT, quadxt, quadxt); }
