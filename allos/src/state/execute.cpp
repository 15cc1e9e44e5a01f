// Execute: the text is scanned into the current line under an execute frame
// and run by the executor, which hands the value back at the statement end.
#include "state/execute.h"

#include "exec/apldefn.h"
#include "exec/parse.h"
#include "exec/scan.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/host.h"

namespace {

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "stack", line); }

// Make the namespace named by the part [from, to) of the path current.
void enterpart(UW from, UW to) {
    const char16_t* s = static_cast<const char16_t*>(pdata(P(reg(REG_LEFT).pocket))) + from;
    UW n = to - from;
    W* ns = curns();
    if (n == 1 && s[0] == u'#') {
        ns = rootns();
    } else if (n == 2 && s[0] == u'#' && s[1] == u'#') {
        if (W* up = nsparent(ns)) ns = up;
    } else {
        W* node = n ? find_symbol(s, n, 8, nullptr, nullptr) : nullptr;
        uint32_t cls = node ? symclass(node) : NC_UNDEF;
        W v = node ? symget(node) : 0;
        if ((cls != NC_NS && cls != NC_OBJNS && cls != NC_VAR) || !isref(v)) fail(ERR_VALUE, 1622);
        ns = nsderef(P(v));
        if (!ns || !isnamespace(ns)) fail(ERR_VALUE, 1622);
    }
    nssetcur(ns);
}

// The left argument names the namespace the text runs in: a reference, or a
// path of names separated by full stops.
void enterleft() {
    W* l = P(reg(REG_LEFT).pocket);
    if (pkind(l) == PK_FRAME) {
        W* ns = nsderef(l);
        if (!isnsref(A(l)) || !ns || (ns[NS_FLAGS] & (NSF_OBJREP | NSF_VARIABLE))) fail(ERR_DOMAIN, 1648);
        return nssetcur(ns);
    }
    if (!isarray(l) || pkind(l) != PK_SIMPLE || !(typeinfo[ptype(l)].flags & TF_CHAR)) fail(ERR_DOMAIN, 1650);
    if (prank(l) > 1) fail(ERR_RANK, 1650);
    tochartype(&reg(REG_LEFT).pocket, ET_WCHAR16, 0);
    UW n = pocketcount(P(reg(REG_LEFT).pocket)), from = 0;
    for (UW i = 0; i <= n; i++) {
        if (i < n && static_cast<const char16_t*>(pdata(P(reg(REG_LEFT).pocket)))[i] != u'.') continue;
        enterpart(from, i);
        from = i + 1;
    }
}

// The executed line has finished.
[[noreturn]] void finished() {
    si_popfn(1);
    W* below = sitop();
    W next = isref(below[F_LINK]) ? below[F_LINK] : 0;
    nspop();
    if (next && pclass(P(next)) == FC_FUNCTION && fsubkind(P(next)) == FN_ISOLATE) run_apldefn(1, nullptr);
    statejump(8);
}

}  // namespace

void si_execute(int mode) {
    if (mode == 1) finished();
    W r = reg(REG_RIGHT).pocket;
    if (!isref(r) || !isarray(P(r)) || pkind(P(r)) != PK_SIMPLE || !(typeinfo[ptype(P(r))].flags & TF_CHAR))
        fail(ERR_DOMAIN, 1589);
    if (prank(P(r)) > 1) fail(ERR_RANK, 1598);
    if (pocketcount(P(r)) == 0) {
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        statejump(8);
    }
    nspush();
    if (reg(REG_LEFT).pocket) {
        enterleft();
        slotrelease(&reg(REG_LEFT).pocket);
    }
    si_pushfn(FN_EXECUTE);
    sitop()[FF_LINE] = mode;
    execflags[XF_STMTVALUE] = execflags[XF_NEEDRESULT];
    int s = tokenizeline();
    if (s == SCAN_TOOMANY) fail(ERR_LIMIT, 1686);
    if (s != 0) fail(ERR_DOMAIN, 1689);
    statejump(PS_RUNLINE);
}

void executeprim() { si_execute(0); }
