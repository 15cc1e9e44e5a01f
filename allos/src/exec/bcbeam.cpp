// 400⌶: the compile mode, and the query, uncompiling and dump of the
// bytecode of the functions that the right argument names.
#include <cstring>

#include "exec/bccomp.h"
#include "exec/bcformat.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "structural/mixed.h"
#include "wsimage/extws.h"

int bcmode;

namespace {

[[noreturn]] void err(uint32_t en, int line) { aplerror(en, 0, 0, "bcbeam", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

// The function (a function pocket or dfn record) that a name's value is,
// or null.
W* named(const char16_t* name, UW len) {
    W* node = sym_findtext(name, len);
    if (!node || (symclass(node) != NC_FN && symclass(node) != NC_OP)) return nullptr;
    // an external workspace's function is compiled as the workspace's own copy
    W v = memspace[EXTFIRSTSPACE].limit ? extws_localise(node) : symget(node);
    // A dfn assigned to a name is held in a function value.
    if (isref(v) && pkind(P(v)) == PK_DERIVED && P(v)[DR_OP] == 0) v = P(v)[DR_LEFT];
    return isref(v) && bc_slot(P(v)) ? P(v) : nullptr;
}

// The answer for one function (null: no function) of operation op.
W answer(int op, W* fn) {
    switch (op) {
    case 1: return sharedconst(fn && isref(*bc_slot(fn)) ? PC_ONE : PC_ZERO);
    case 2: {
        // The report: empty for no function and for one compiled already.
        if (fn && !isref(*bc_slot(fn)) && bccompile(fn, 1, 1, 1, bcservices ? 2 : 1)) err(ERR_WSFULL, __LINE__);
        W z = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
        if (fn && isref(z)) return z;
        if (isref(z)) _relpref(&z);
        return A(bc_reportmatrix(0));
    }
    case 3:
        if (fn) bc_drop(fn);
        return sharedconst(PC_ZERO);
    default:   // 4
        if (!fn) return sharedconst(PC_EMPTYSTR);
        bc_dump(fn);
        W z = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
        return z;
    }
}

// Every function and dfn record of the workspace loses its bytecode.
void uncompileall() {
    heapwalk([](W* p) {
        if (pkind(p) == PK_FUNCTION || hastag(p, TAG_DFN)) bc_drop(p);
        return p;
    });
}

// The names in the rows of the right argument (a character scalar, vector
// or matrix; a nested vector is mixed first), each answered by op: one
// answer, or one item a row for a matrix.
void bynames(int op) {
    W w = right();
    if (isref(w) && pkind(P(w)) == PK_NESTED && prank(P(w)) == 1) {
        // One name an item: a row each, one-character names too.  A fill
        // of instances stays a placeholder, refused below as not a name.
        UW n = pocketcount(P(w));
        mix(1);
        ztow();
        if (prank(P(right())) < 2) {
            UW rows[2] = {n, n ? pocketcount(P(right())) / n : 0};
            reshapesame(2, rows, pocketcount(P(right())));
            ztow();
        }
        w = right();
    }
    // An empty simple vector asks to uncompile everything.
    bool empty = isref(w) && pkind(P(w)) == PK_SIMPLE && prank(P(w)) == 1 && pocketcount(P(w)) == 0;
    if (op == 3 && empty) {
        uncompileall();
        reg(REG_RESULT).pocket = sharedconst(PC_ZERO);
        return;
    }
    if (!isref(w) || pkind(P(w)) != PK_SIMPLE || !(typeinfo[ptype(P(w))].flags & TF_CHAR)) err(ERR_DOMAIN, __LINE__);
    uint32_t rank = prank(P(w));
    if (rank > 2) err(ERR_RANK, __LINE__);
    UW cols = rank ? pshape(P(w))[rank - 1] : 1, rows = rank == 2 ? pshape(P(w))[0] : 1;
    ProtectedLocal z;
    protpush(&z, rank == 2 ? A(getarray(ET_NESTED, 1, rows)) : 0);
    AccCursor c;
    acc_openas(&c, &right(), ET_WCHAR32);
    char16_t name[256];
    for (UW r = 0; r < rows; r++) {
        UW len = 0;
        for (UW i = 0; i < cols; i++) {
            acc_step(&c);
            if (len < 255) name[len++] = char16_t(c.value.u32);
        }
        W a = answer(op, named(name, len));
        if (rank < 2) {
            reg(REG_RESULT).pocket = a;
            break;
        }
        static_cast<W*>(pdata(P(z.pocket)))[r] = a;
    }
    // the cursor lives in this frame: the register forgets it before the frame goes
    reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
    if (rank == 2) {
        reg(REG_RESULT).pocket = z.pocket;
        z.pocket = 0;
        pocketsimplify(&reg(REG_RESULT).pocket);   // the queries' 0s and 1s
    }
    protdrop(&z);
}

void restoreservices(void* outer) { bcservices = static_cast<ProtectedLocal*>(outer); }

// 2 400⌶ with the name-class services of the namespace on the left: its
// functions quadNC, quadAT and getValue, those it has.
void withservices() {
    ProtectedLocal s[3];
    protpushn(s, 3);
    static constexpr const char16_t* names[] = {u"quadNC", u"quadAT", u"getValue"};
    nspush();
    nssetcur(nsderef(P(left())));
    for (int i = 0; i < 3; i++) {
        UW n = 0;
        while (names[i][n]) n++;
        W* node = sym_findtext(names[i], n);
        if (!node || symclass(node) != NC_FN) continue;
        W v = symget(node);
        if (isref(v) && pkind(P(v)) == PK_DERIVED && P(v)[DR_OP] == 0) v = P(v)[DR_LEFT];
        s[i].pocket = si_ref(v);
    }
    nspop();
    slotrelease(&left());
    // A service may compile in turn; an error puts the outer services back.
    ErrorCleanup cleanup;
    errclean_push(&cleanup, restoreservices, bcservices);
    bcservices = s;
    bynames(2);
    errclean_pop(&cleanup);
    restoreservices(cleanup.data);
    for (ProtectedLocal& x : s) protdrop(&x);
}

}  // namespace

void bcbeam(int32_t) {
    W a = left();
    int op = 0;
    if (a) {
        if (isnsref(a)) return withservices();
        if (!isref(a) || pkind(P(a)) != PK_SIMPLE) err(ERR_DOMAIN, __LINE__);
        if (pocketcount(P(a)) != 1) err(ERR_LENGTH, __LINE__);
        op = pock_scalarint(P(a), 0);
    }
    switch (op) {
    case 0: {
        W w = right();
        if (!isref(w) || pkind(P(w)) != PK_SIMPLE) err(ERR_DOMAIN, __LINE__);
        if (pocketcount(P(w)) != 1) err(ERR_LENGTH, __LINE__);
        int32_t m = pock_scalarint(P(w), 0);
        if (m < 0 || m > 7) err(ERR_DOMAIN, __LINE__);
        reg(REG_RESULT).pocket = A(mkint(bcmode));
        bcmode = m;
        return;
    }
    case 1: case 2: case 3: case 4: return bynames(op);
    default: err(ERR_DOMAIN, __LINE__);
    }
}
