// Execute: the text is scanned into the current line under an execute frame
// and run by the executor, which hands the value back at the statement end.
#include "state/execute.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "appshell/timing.h"
#include "exec/apldefn.h"
#include "exec/apply.h"
#include "exec/bcexec.h"
#include "exec/bind.h"
#include "exec/parse.h"
#include "exec/scan.h"
#include "exec/scope.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/modassign.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/host.h"

bool repeatrescan;

namespace {

// The frame of a timed execute, under its namespace frame and execute frame:
// the text and the times (counted), then the counts and the round's start.
constexpr uint32_t MK_REPEAT = 40;
constexpr uint32_t TAG_REPEAT = frametag(FC_MARKER, MK_REPEAT);
enum : int { RP_TEXT = 5, RP_TIMES = 6, RP_ROUNDS = 7, RP_PERROUND = 8, RP_ROUND = 9, RP_RUN = 10, RP_START = 11 };
// Modes 2 and 3 (85⌶) run the text for its value, used or not, and fail
// when it leaves none; mode 4 (86⌶) runs it ⍺ function levels up.
constexpr int MODE_VALUE = 2, MODE_STATEMENT = 3, MODE_LEVELS = 4, MODE_TIMED = 5;
constexpr uint32_t ERR_NOVALUE = 85;
constexpr int32_t MSG_BADLEFT = 41;   // "Invalid left argument"

[[noreturn]] void fail(uint32_t en, int line) { aplerror(en, 0, 0, "stack", line); }

// The length of the text in the right register, a character scalar or vector.
UW executelength() {
    W r = reg(REG_RIGHT).pocket;
    if (!isref(r) || !isarray(P(r)) || pkind(P(r)) != PK_SIMPLE || !(typeinfo[ptype(P(r))].flags & TF_CHAR))
        fail(ERR_DOMAIN, 1589);
    if (prank(P(r)) > 1) fail(ERR_RANK, 1598);
    return pocketcount(P(r));
}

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

// Scan the text again when every run is to be timed whole, then run the
// line from its end; its values are not wanted.
[[noreturn]] void runagain(W* repeat) {
    if (repeatrescan) {
        reg(REG_RIGHT).pocket = si_ref(repeat[RP_TEXT]);
        tokenizeline();
    }
    execflags[XF_STMTVALUE] = 0;
    statejump(PS_RUNLINE);
}

// A run of a timed execute has ended: the next run, the next round, or the
// times as the result.
[[noreturn]] void repeatnext(W* repeat) {
    for (int r : {REG_RESULT, REG_LEFT, REG_RIGHT}) slotrelease(&reg(r).pocket);
    if (++repeat[RP_RUN] < repeat[RP_PERROUND]) runagain(repeat);
    int64_t now = perfcounter();
    if (W round = repeat[RP_ROUND]++) {
        // A run suspended, saved and loaded again started on another clock.
        int64_t t = std::clamp<int64_t>(now - int64_t(repeat[RP_START]), 0, INT32_MAX);
        static_cast<int32_t*>(pdata(P(repeat[RP_TIMES])))[round - 1] = int32_t(t);
    }
    repeat[RP_RUN] = 0;
    if (repeat[RP_ROUND] <= repeat[RP_ROUNDS]) {
        repeat[RP_START] = W(perfcounter());
        runagain(repeat);
    }
    si_popfn(1);
    nspop();
    W* f = sitop();
    kindword(P(f[RP_TIMES])) &= ~KW_KEEPTYPE;
    reg(REG_RESULT).pocket = f[RP_TIMES];
    f[RP_TIMES] = 0;
    si_pop();
    statejump(8);
}

// The repeat frame under an execute frame of a timed execute.
W* repeatframe(W* exec) {
    if (exec[FF_LINE] != MODE_TIMED) return nullptr;
    W* ctx = P(exec[F_LINK]);
    W* f = P(ctx[F_LINK]);
    return hastag(f, TAG_REPEAT) ? f : nullptr;
}

// The text left a function: it stands where the execute stood, as the
// pending function, to be applied, bound or left as the statement's value.
[[noreturn]] void takefunction() {
    fnreg() = unwrapvalue(reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{};
    // A function already read to the left meets it as two adjacent functions.
    statejump(itemreg() ? PS_FUNCTION : PS_READ);
}

// The number of levels in the left register, a non-negative integer.
W leftlevels() {
    W l = reg(REG_LEFT).pocket;
    W* p = isref(l) ? P(l) : nullptr;
    if (!p || !isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC) || pocketcount(p) != 1)
        aplerror(ERR_DOMAIN, MSG_BADLEFT, 0, "stack", 1660);
    double v = pock_realat(p, 0, -1);
    if (!(v >= 0) || v != std::floor(v) || v > INT32_MAX) aplerror(ERR_DOMAIN, MSG_BADLEFT, 0, "stack", 1661);
    slotrelease(&reg(REG_LEFT).pocket);
    return W(v);
}

// The executed line has finished.
[[noreturn]] void finished() {
    if (W* repeat = repeatframe(sitop())) repeatnext(repeat);
    W mode = sitop()[FF_LINE];
    if (mode == MODE_LEVELS) scopedrop(sitop());
    si_popfn(1);
    if ((mode == MODE_VALUE || mode == MODE_STATEMENT) && !reg(REG_RESULT).pocket) {
        nspop();
        fail(ERR_NOVALUE, 1700);
    }
    // Only the assignment that takes it (read already, or next) binds a
    // function value as a function.
    W item = itemreg() ? itemreg() : isref(reg(REG_LINE).pocket) ? *readpos() : 0;
    bool fn = assignmode && item != CODE_ASSIGN;
    if (item != CODE_ASSIGN) assignmode = 0;
    W* below = sitop();
    W next = isref(below[F_LINK]) ? below[F_LINK] : 0;
    nspop();
    if (next && pclass(P(next)) == FC_FUNCTION && fsubkind(P(next)) == FN_ISOLATE) run_apldefn(1, nullptr);
    if (fn && !operatorwaiting() && !bc_waiting()) takefunction();
    statejump(8);
}

}  // namespace

void si_execute(int mode) {
    if (mode == 1) finished();
    modassign_handover();
    if (mode == MODE_TIMED) sitop()[RP_START] = W(perfcounter());
    W levels = mode == MODE_LEVELS ? leftlevels() : 0;
    UW n = executelength();
    if (n == 0) {
        if (mode == MODE_VALUE || mode == MODE_STATEMENT) fail(ERR_NOVALUE, 1680);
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
    if (levels) scopelift(sitop(), int(levels));
    execflags[XF_STMTVALUE] = mode == MODE_VALUE || (mode != MODE_TIMED && mode != MODE_STATEMENT && execflags[XF_NEEDRESULT]);
    int s = tokenizeline();
    if (s == SCAN_TOOMANY) fail(ERR_LIMIT, 1686);
    if (s != 0) fail(ERR_DOMAIN, 1689);
    statejump(PS_RUNLINE);
}

void si_repeat(W rounds, W perround) {
    modassign_handover();
    UW n = executelength();
    si_pushframe(MK_REPEAT, 7, 2);
    W* times = getarray(ET_INT32, 1, rounds);
    std::memset(pdata(times), 0, rounds * sizeof(int32_t));
    // Filled in place: no collection may narrow it meanwhile.
    kindword(times) |= KW_KEEPTYPE;
    W* f = sitop();
    f[RP_TIMES] = A(times);
    f[RP_ROUNDS] = rounds;
    f[RP_PERROUND] = perround;
    // Nothing to run: the rounds take no time.
    if (perround == 0 || n == 0) {
        kindword(times) &= ~KW_KEEPTYPE;
        reg(REG_RESULT).pocket = f[RP_TIMES];
        f[RP_TIMES] = 0;
        si_pop();
        slotrelease(&reg(REG_RIGHT).pocket);
        statejump(8);
    }
    f[RP_TEXT] = si_ref(reg(REG_RIGHT).pocket);
    si_execute(MODE_TIMED);
}

void executeprim() { si_execute(0); }
