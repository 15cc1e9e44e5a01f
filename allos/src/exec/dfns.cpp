// Direct functions in the executor: the record made at the closing brace, the
// call with its tail-call shortcut, the statement structure of the body
// (guards, diamonds, the default left argument), the exit and the special
// names.
#include "exec/dfns.h"
#include "exec/names.h"

#include <cstring>
#include <iterator>
#include <utility>

#include "exec/apply.h"
#include "exec/bccomp.h"
#include "exec/bcexec.h"
#include "exec/bcformat.h"
#include "exec/bind.h"
#include "exec/defn.h"
#include "exec/fixapfns.h"
#include "exec/fixfn.h"
#include "exec/quickline.h"
#include "exec/scalardfn.h"
#include "exec/parse.h"
#include "exec/scope.h"
#include "exec/token.h"
#include "exec/vref.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/localise.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/trap.h"
#include "state/util.h"
#include "sysfns/isolates.h"
#include "sysfns/perfmon.h"

namespace {

// A frame with any of these may not be replaced by a tail call.
constexpr W DFF_NOTAIL = DFF_SUSPENDED | DFF_GUARD | DFF_ERRGUARD | DFF_EACH;
// Skipping the line-boundary services shares its bit with APL-coded
// definitions, which never stop at a line.
constexpr W DFF_NOSERVICES = DFF_APLDEFN;

[[noreturn]] void syntax(int line) { aplerror(ERR_SYNTAX, 0, 0, "parse", line); }

// Structure tokens of the current line, by the position of their id byte.
int idat(W p) { return linebase()[p]; }
W linkat(W p) {
    const uint8_t* b = linebase();
    return W(b[p - 2]) << 8 | b[p - 1];
}
bool closing(int id) { return id >= SID_DFNEND && id <= SID_DFNENDOP2; }
// The code byte of the last token of the statement that the token at p ends.
uint8_t* stmtlast(W p) { return linebase() + p - (idat(p) == SID_DFNLINEEND ? 6 : 4); }

W* dfnhead(int line) {
    W* f = sitop();
    if (!f || !hastag(f, TAG_DFN)) syntax(line);
    return f;
}

// Actions by (code reached, code at its target), codes 27 to 35; 0 is SYNTAX ERROR.
enum : uint8_t {
    SA_NONE = 0, SA_MAKEFN, SA_MAKEOP1, SA_MAKEOP2, SA_LAST, SA_GUARD, SA_ERRGUARD, SA_STMT, SA_DEFAULT = 9,
    SA_DEFAULTEND,
};
constexpr uint8_t septable[9][9] = {
    {0, 5, 7, 4, 4, 4, 9, 6, 7},            // {
    {0, 0, 4, 4, 4, 4, 0, 0, 4},            // :
    {0, 5, 7, 4, 4, 4, 9, 6, 7},            // ⋄
    {1, 0, 0, 0, 0, 0, 0, 0, 0},            // } of a function
    {2, 0, 0, 0, 0, 0, 0, 0, 0},            // } of a monadic operator
    {3, 0, 0, 0, 0, 0, 0, 0, 0},            // } of a dyadic operator
    {0, 0, 10, 10, 10, 10, 0, 0, 10},       // ⍺←
    {0, 0, 4, 4, 4, 4, 0, 0, 4},            // ::
    {0, 5, 7, 4, 4, 4, 9, 6, 7},            // end of a line: as ⋄
};

constexpr uint32_t EV_STOP = 1001;

// A stop on the line whose first statement begins at the structure token
// in DF_CURPOS suspends the dfn there.
void dfnstop(W* d) {
    W code = d[DF_CODE];
    int at = idat(d[DF_CURPOS]);
    if (!isref(code) || pkind(P(code)) != PK_DATA || (at != SID_DFNLINEEND && at != SID_DFNSTART)) return;
    W line = si_frameline(d);
    if (line < 1 || UW(line) >= codelines(P(code)) || !(lineentry(P(code), uint32_t(line)) & LM_STOP)) return;
    // the stop is reported at the line it stops before
    errpos() = d[DF_TOKEN] = dfnstmtpos(d);
    aplerror(EV_STOP, 0, 0, "dfns", int(line));
}

// The safe point between statements.  The profiler hears of the line
// first: a thread switched away there resumes at the statement itself.
void lineservices(W* d) {
    if (d[DF_FLAGS] & DFF_STOPS) dfnstop(d);
    if (sihooks.profline) sihooks.profline(sitop(), -1);
    if (!(d[DF_FLAGS] & DFF_NOSERVICES)) safepoint(SAFE_DFN);
}

int dfnreturn();
int nextstatement(W s);

// The value of a token of one operand ending at offset *p of the line, ⍺ or
// ⍵ holding an array, or a constant: borrowed, with *p moved before the
// token; 0 for anything else.
W quickoperand(W* d, W* p) {
    const uint8_t* b = linebase();
    if (b[*p] == TK_SPECIAL && (b[*p - 1] == SN_ALPHA || b[*p - 1] == SN_OMEGA)) {
        bool alpha = b[*p - 1] == SN_ALPHA;
        *p -= 2;
        return alpha && (d[DF_FLAGS] & DFF_ALPHAFN) ? 0 : d[alpha ? DF_ALPHA : DF_OMEGA];
    }
    if (b[*p] != TK_CONST) return 0;
    *p -= 2;
    return P(P(symvecreg())[3 + b[*p + 1]])[SYM_VALUE];
}

// Whether the token at offset p is the structure token that begins the
// statement ending at the structure token whose id byte is at e (a brace, a
// diamond or a line end linked to it), or the start of the line that such a
// line end ends.
bool beginsat(W p, W e) {
    const uint8_t* b = linebase();
    if (b[p] == TK_LINESTART) {
        W* line = P(reg(REG_LINE).pocket);
        p -= pkind(line) == PK_DATA && (kindword(line) & CPK_INDENT) ? 2 : 1;
        if (b[p] != TK_STRUCT || b[p - 1] != SID_DFNLINEEND) return false;
    }
    int id = b[p - 1];
    return b[p] == TK_STRUCT && (id == SID_DFNSTART || id == SID_DFNDIAMOND || id == SID_DFNLINEEND) &&
           linkat(p - 1) == e;
}

}  // namespace

bool quickready() {
    return !monactive && !isolate_proxies && !fnreg() && !itemreg() && !reg(REG_LEFT).pocket &&
           !reg(REG_RIGHT).pocket && !reg(REG_RESULT).pocket && !reg(REG_AXIS).pocket;
}

namespace {

// A statement a c w: g of the dfn at the head, ending at the structure token
// at colon, where a and w are ⍺, ⍵ or constants holding simple real scalars,
// c a comparison and g ⍺, ⍵ or a constant (the usual test that ends a
// recursion), runs without the tokens: nothing in it can fail.  When the test
// fails the next statement begins (it may be another such guard); when it
// holds the dfn returns g's value (never returns), or in each-loop mode goes
// on to read g.  Nothing happens for any other statement, or while the
// monitor times primitives.
void quickguard(W colon) {
    if (idat(colon) != SID_GUARD || !quickready()) return;
    W after = linkat(colon);
    int next = idat(after);
    if (next != SID_DFNDIAMOND && next != SID_DFNLINEEND && !closing(next)) return;
    W* d = sitop();
    W p = W(stmtlast(colon) - linebase());
    W w = quickoperand(d, &p);
    if (!isref(w)) return;
    W c = linebase()[p--];
    W a = quickoperand(d, &p);
    if (!isref(a) || !beginsat(p, colon)) return;
    p = W(stmtlast(after) - linebase());
    W g = quickoperand(d, &p);
    if (!isref(g) || p != colon + 1) return;
    // the test runs only once the whole statement is known to be such a guard
    int holds = quicktest(c, a, w);
    if (holds < 0) return;
    if (!holds) {
        if (nextstatement(after)) statejump(PS_RETURNED);
        return;
    }
    d[DF_CURPOS] = colon;
    readpos() = stmtlast(after);
    if (d[DF_FLAGS] & DFF_EACH) return;
    reg(REG_RESULT).pocket = si_ref(g);
    dfnexit();
    statejump(PS_RETURNED);
}

// Go on with the statement that starts at the structure token at s: 0, or 1
// when s is the closing brace and the dfn has returned without a value.
int nextstatement(W s) {
    if (closing(idat(s))) return dfnreturn();
    W* d = sitop();
    d[DF_CURPOS] = s;
    d[DF_FLAGS] &= ~(DFF_DECIDED | DFF_GUARD);
    // The read position first: a switch at the safe point resumes there.
    readpos() = stmtlast(linkat(s));
    lineservices(d);
    quickguard(linkat(s));
    return 0;
}

// Begin the body with ⍺ and ⍵ taken from the argument registers.
[[noreturn]] void dfnstart(W* d) {
    si_drop(&d[DF_ALPHA]);
    si_drop(&d[DF_OMEGA]);
    d[DF_ALPHA] = reg(REG_LEFT).pocket;
    d[DF_OMEGA] = reg(REG_RIGHT).pocket;
    reg(REG_LEFT) = RegisterSlot{};
    reg(REG_RIGHT) = RegisterSlot{};
    d[DF_FLAGS] &= ~(DFF_DECIDED | DFF_ALPHAFN | DFF_GUARD);
    d[DF_CURPOS] = d[DF_ENTRY];
    readpos() = stmtlast(d[DF_ENTRY]);
    execflags[XF_STMTVALUE] = execflags[XF_TOFRAME] = 0;
    lineservices(d);
    if (quickready() && scalardfn(d)) {
        dfnexit();
        statejump(PS_RETURNED);
    }
    quickguard(d[DF_ENTRY]);
    statejump(PS_STATEMENT);
}

// The localisation frames directly below frame d belong to it.
W* localsbelow(W* d) {
    W l = d[F_LINK];
    return isref(l) && pclass(P(l)) == FC_LOCALS ? P(l) : nullptr;
}

// Give the dfn at the head's local names their values back.
void poplocalsbelow() {
    while (localsbelow(sitop())) {
        si_swaptop();
        si_poplocals();
    }
}

// The read position (after the segment was completed) lets the call replace
// the frame: the call is the whole of its statement, and that statement
// gives the dfn's result (the last one, or a guard's).  A statement before
// the last goes on when the call gives no value, so its frame must stay.
bool tailposition() {
    const uint8_t* p = readpos();
    if (*p == TK_STMT || *p == TK_LINESTART) return true;
    if (*p != TK_STRUCT) return false;
    int id = p[-1];
    int at = idat(W(p[-3]) << 8 | p[-2]);
    return id >= SID_DFNSTART && id <= SID_DFNLINEEND && at >= SID_DFNSTART && at <= SID_DFNLINEEND &&
           septable[id - 27][at - 27] == SA_LAST;
}

// The guard's condition in the result register: 1 or 0.
bool guardvalue() {
    // A comparison of two scalars gives one of the shared booleans.
    W r = reg(REG_RESULT).pocket;
    if (r == rootarea[RW_ONE] || r == rootarea[RW_ZERO]) {
        pcount(P(r))--;
        reg(REG_RESULT) = RegisterSlot{};
        return r == rootarea[RW_ONE];
    }
    if (isvref(r)) vref_get(&reg(REG_RESULT).pocket, 0, 1);   // a deferred value: its value
    W* v = P(reg(REG_RESULT).pocket);
    if (!isarray(v) || pocketcount(v) != 1) aplerror(ERR_LENGTH, 0, 0, "parse", 940);
    int32_t b = pock_scalarint(v, 0);
    if (b != 0 && b != 1) aplerror(ERR_DOMAIN, 0, 0, "parse", 941);
    slotrelease(&reg(REG_RESULT).pocket);
    return b == 1;
}

// The closing brace of a dfn of kind 2 (function), 4 (monadic operator) or 5
// (dyadic operator): the record of the dfn whose opening brace is at open
// becomes the item; reading goes on before the opening brace.
void makedfn(W close, W open, W kind) {
    W* d = dfn_inline(linkat(open), linebase()[close - 3], kind, [] { return reg(REG_LINE).pocket; });
    readpos() = linebase() + open - 4;
    itemreg() = A(d);
    if (bcmode & 4) bccompile(d, 0, 0, 0, 0);
}

// The closing brace of a dyadic operator: with nothing to its right and an
// arrow or a statement's start to its left (a definition) it stands as an
// operator; otherwise it takes what stands to its right as its right operand.
int makeop2(W close, W open) {
    makedfn(close, open, 5);
    if (!reg(REG_LEFT).pocket && !reg(REG_RIGHT).pocket && !fnreg() &&
        (*readpos() == TK_ASSIGN || stmtstart(readpos()))) {
        itemrecord();
        return 2;
    }
    opderive();
    return 4;
}

// The each operator's frame (tag 0x5475) below a dfn in each-loop mode: the
// nested-result words, then the item being computed and the item count.
constexpr uint32_t TAG_EACH = frametag(FC_MARKER, 71);
enum : int { EACH_INDEX = NF_OWN, EACH_COUNT = NF_OWN + 1 };

// The frame below the dfn at the head and its localisation frames.
W* framebelow() {
    W* f = sitop();
    while (isref(f[F_LINK]) && pclass(P(f[F_LINK])) == FC_LOCALS) f = P(f[F_LINK]);
    return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr;
}

// The dfn d called with the each frame at the head as its caller runs the
// whole loop: d is the each's operand, or the operator of its operand (a copy
// made for the call has the same body).
bool eachoperand(W* d) {
    W* h = sitop();
    if (!h || !hastag(h, TAG_EACH) || !isref(h[NF_FN])) return false;
    W op = P(h[NF_FN])[DR_LEFT];
    if (isref(op) && pkind(P(op)) == PK_DERIVED) op = P(op)[DR_OP];
    return isref(op) && hastag(P(op), TAG_DFN) && P(op)[DF_CODE] == d[DF_CODE] && P(op)[DF_ENTRY] == d[DF_ENTRY];
}

// A run of a dfn in each-loop mode ended with its value (if any) in the
// result register: the value becomes the item's result.  With items left,
// the body starts again on the next ones (never returns); on the last item,
// or without a value (which the return checks against the caller's need),
// the dfn returns as usual and the each operator goes on from there.
void eachnext() {
    W* e = framebelow();
    if (e[EACH_INDEX] + 1 >= e[EACH_COUNT] || !reg(REG_RESULT).pocket) return;
    static_cast<W*>(pdata(P(e[NF_RESULT])))[e[EACH_INDEX]++] = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    // Names the last run assigned are its own: they go before the next.
    poplocalsbelow();
    W i = framebelow()[EACH_INDEX];
    if (framebelow()[NF_LEFT]) acc_item(&reg(REG_LEFT).pocket, P(framebelow()[NF_LEFT]), UW(i));
    acc_item(&reg(REG_RIGHT).pocket, P(framebelow()[NF_RIGHT]), UW(i));
    dfnstart(sitop());
}

// The dfn at the head returns (its value, if any, in the result register).
int dfnreturn() {
    if (sitop()[DF_FLAGS] & DFF_EACH) eachnext();
    dfnexit();
    return 1;
}

// The last statement has been read: the dfn returns its value.
int laststatement() {
    execflags[XF_NEEDRESULT] = reinterpret_cast<uint8_t*>(&sitop()[DF_CALLERFLAGS])[XF_NEEDRESULT];
    flushpending();
    dfnhead(384);
    if (itemreg()) syntax(385);
    return dfnreturn();
}

// A statement that is not the last: one with a value (not an assignment,
// which leaves none here) ends the dfn with that value.
int statement(W target) {
    execflags[XF_NEEDRESULT] = 0;
    flushpending();
    dfnhead(477);
    if (itemreg()) syntax(452);
    if (reg(REG_RESULT).pocket) {
        execflags[XF_NEEDRESULT] = reinterpret_cast<uint8_t*>(&sitop()[DF_CALLERFLAGS])[XF_NEEDRESULT];
        dfnexit();
        return 1;
    }
    return nextstatement(target);
}

// A guard: the condition before the colon at colon decides whether the
// expression after it runs or the next statement does.
int guard(W colon) {
    dfnhead(931)[DF_FLAGS] |= DFF_GUARD;
    flushpending();
    if (isolate_proxies) isolate_awaitcontrol();
    W* d = dfnhead(931);
    if (!reg(REG_RESULT).pocket) syntax(939);
    bool go = guardvalue();
    d = sitop();
    d[DF_FLAGS] &= ~DFF_GUARD;
    W after = linkat(colon);
    if (go) {
        d[DF_CURPOS] = colon;
        readpos() = stmtlast(after);
        return 0;
    }
    int next = idat(after);
    if (next == SID_GUARD || next == SID_DEFALPHA || next == SID_ERRGUARD) syntax(909);
    return nextstatement(after);
}

// An error guard: the error numbers before the double colon at cc arm a
// trap for the rest of the dfn; the expression after it runs only when an
// error it names is caught.  Its two localisation frames go just below the
// dfn's, so they end with it.
int errorguard(W cc) {
    flushpending();
    W* d = dfnhead(359);
    if (itemreg()) syntax(360);
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    trap_armbelow(cc, d[DF_DEPTH]);
    sitop()[DF_FLAGS] |= DFF_ERRGUARD;
    return nextstatement(linkat(cc));
}

// An error guard of the dfn at the head caught an error (the state indicator
// is cut back to the dfn): the frames of the guards armed after it and its
// own ⎕TRAP frame go, its ⎕DMX frame stays while the dfn runs, with the
// error's record current; the guard's expression runs.
[[noreturn]] void dfntrapped(W link, W) {
    ProtectedLocal rec;
    W* t = runningthread();
    protpush(&rec, t ? si_ref(t[TR_DMX]) : 0);
    // The guards armed after this one go with its ⎕TRAP frame; the ⎕DMX
    // frames above it too.
    trap_walkbelow(sitop(), [](int var, void* link) {
        if (var == QV_DMX) return TS_POP;
        return trapcaught(*static_cast<W*>(link)) ? TS_POPEND : TS_POP;
    }, &link);
    t = runningthread();
    if (t && t[TR_DMX] != rec.pocket) std::swap(t[TR_DMX], rec.pocket);
    protdrop(&rec);
    W* d = sitop();
    d[DF_FLAGS] &= ~(DFF_DECIDED | DFF_GUARD);
    d[DF_CURPOS] = link;
    readpos() = stmtlast(linkat(link));
    segmentreset();
    execflags[XF_STMTVALUE] = execflags[XF_TOFRAME] = 0;
    statejump(PS_STATEMENT);
}

// ⍺← reached from the start of its statement: evaluated only when the dfn
// was called without a left argument.
int defaultstart(W arrow) {
    if (reg(REG_LEFT).pocket || reg(REG_RIGHT).pocket || fnreg()) syntax(535);
    W* d = dfnhead(537);
    if (d[DF_ALPHA]) return nextstatement(linkat(arrow));
    d[DF_CURPOS] = arrow;
    readpos() = stmtlast(linkat(arrow));
    return 0;
}

// ⍺← reached at its end: ⍺ takes the value or the function.
int defaultend(W target) {
    flushpending();
    W* d = dfnhead(543);
    if (itemreg()) {
        d[DF_ALPHA] = itemreg();
        itemreg() = 0;
        d[DF_FLAGS] |= DFF_ALPHAFN;
    } else if (reg(REG_RESULT).pocket) {
        d[DF_ALPHA] = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = RegisterSlot{};
    } else {
        aplerror(ERR_VALUE, 0, 0, "parse", 555);
    }
    return nextstatement(target);
}

// A dfn frame popped by a cut-back: the caller's line and error position come
// back with it, so an error raised below it (an APL-coded definition's hidden
// region, ⎕SIGNAL) is reported at the call.
void cutpop(int) {
    W* d = sitop();
    if (isref(d[DF_LINEPOCKET])) {
        RegisterSlot& line = reg(REG_LINE);
        si_drop(&line.pocket);
        si_drop(&symvecreg());
        line = RegisterSlot{d[DF_LINEPOCKET], d[DF_LINEPOCKET] + d[DF_SAVEDPOS], 0};
        symvecreg() = d[DF_LINENAMES];
        d[DF_LINEPOCKET] = d[DF_LINENAMES] = 0;
    }
    errpos() = d[DF_TOKEN];
    si_pop();
}

// An error inside APL-coded definitions leaves their hidden regions: the
// state indicator is cut back to the outermost one's caller.  A compiled dfn
// then at the head goes on as the executor's frame of its call, so that the
// error is placed, trapped and suspended as the dfn's tokens would have it;
// one that cannot is left for its caller, where the error is then placed.
int leaveregions(uint32_t) {
    W* mark = nullptr;
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        uint32_t c = pclass(f);
        if (c == FC_BASE || (c == FC_FUNCTION && (fsubkind(f) == FN_SUSPENDED || fsubkind(f) == FN_RUNNING))) break;
        if (hastag(f, TAG_REGIONMARK) && (kindword(f) & KW_HIDDENREGION)) mark = f;
    }
    if (mark) si_cutback(mark[F_LINK]);
    // After a conversion found no room (a collection each time), the next
    // is tried after 1, 2, 4 ... more frames have gone: a dfn recursing
    // until the workspace is full may need many to make room.
    W wait = 0, next = 1;
    for (W* f = sitop(); f && hastag(f, TAG_BYTECODE) && isref(f[BC_FN]) && hastag(P(f[BC_FN]), TAG_DFN);
         f = sitop()) {
        if (wait > 0) {
            wait--;
        } else {
            if (sihooks.bcsuspend && sihooks.bcsuspend()) break;
            if (bc_roomless()) wait = next, next *= 2;
        }
        si_cutback(sitop()[F_LINK]);   // a failed conversion may have moved the frame
    }
    return 0;
}

// The local names of the dfns that enclose the nested dfn d: the frames on
// the state indicator that run the same body at a lower depth, and their
// localisation frames.  fn(node, class) for each entry, newest first; system
// variables are not captured.
template <class F>
void enclosinglocals(W* d, F fn) {
    W code = d[DF_CODE], depth = d[DF_DEPTH];
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        uint32_t c = pclass(f);
        if (c == FC_BASE || c == FC_FUNCTION) return;
        if (!hastag(f, TAG_DFN) || f[DF_CODE] != code || f[DF_DEPTH] >= depth) continue;
        for (W* l = localsbelow(f); l; l = localsbelow(l))
            for (W i = 0; i < l[LF_COUNT]; i++) {
                W* e = lentry(l, i);
                W* node = P(e[LE_NODE]);
                if (symclass(node) != NC_SYS) fn(e[LE_NODE], W(symclass(node)));
            }
    }
}

// The captured-locals frame of the nested dfn in slot: each enclosing local
// once, with its current value and class; null when there is none.
W* capturelocals(W* slot) {
    W n = 0;
    enclosinglocals(P(*slot), [&](W, W) { n++; });
    if (n == 0) return nullptr;
    W* c = getspace(LF_ENTRIES + LE_WORDS * n);
    pcount(c) = 1;
    kindword(c) = KW_LOCALS;
    std::memset(c + 3, 0, (LF_ENTRIES + LE_WORDS * n - 3) * sizeof(W));
    // The body's line moved with the allocation: the dfn is read afresh.
    W k = 0;
    enclosinglocals(P(*slot), [&](W node, W cls) {
        for (W i = 0; i < k; i++)
            if (lentry(c, i)[LE_NODE] == node) return;
        W* e = lentry(c, k++);
        e[LE_NODE] = si_ref(node);
        e[LE_SAVED] = si_ref(symget(P(node)));
        e[LE_STATE] = cls;
    });
    c[LF_COUNT] = k;
    return c;
}

// A closure being called: the captured names whose values differ from the
// current ones take the captured values in a localisation frame at the head.
void bindcaptured() {
    W* c = P(reg(REG_AXIS).pocket);
    W m = 0;
    for (W i = 0; i < c[LF_COUNT]; i++)
        if (symget(P(lentry(c, i)[LE_NODE])) != lentry(c, i)[LE_SAVED]) m++;
    if (m) {
        si_pushlocals(m);
        ProtectedLocal keep[2];
        protpushn(keep, 2);
        W j = 0;
        for (W i = 0; j < m; i++) {
            c = P(reg(REG_AXIS).pocket);
            W* e = lentry(c, i);
            if (symget(P(e[LE_NODE])) == e[LE_SAVED]) continue;
            keep[0].pocket = si_ref(e[LE_NODE]);
            keep[1].pocket = si_ref(e[LE_SAVED]);
            si_shadowentry(j++, &keep[0].pocket, &keep[1].pocket, uint32_t(e[LE_STATE]));
        }
        protdrop(&keep[0]);
        protdrop(&keep[1]);
    }
    slotrelease(&reg(REG_AXIS).pocket);
}

// A function that may read names: a dfn or defined function, execute or a
// system function, anywhere in a derived function.
bool readsnames(W f) {
    if (!isref(f)) return f == CODE_EXECUTE || (f >= CODE_SYSFIRST && f < 256);
    W* p = P(f);
    if (pkind(p) == PK_DERIVED) return readsnames(p[DR_LEFT]) || readsnames(p[DR_OP]) || readsnames(p[DR_RIGHT]);
    return !isarray(p);
}

bool closurecall() {
    W ax = reg(REG_AXIS).pocket;
    return isref(ax) && kindword(P(ax)) == KW_LOCALS;
}

// The words that belong to one running call of a dfn, not to its definition.
constexpr int callwords[] = {F_LINK, DF_LINEPOCKET, DF_LINENAMES, DF_ALPHA, DF_OMEGA, DF_HOME, DF_ITEM};
constexpr uint32_t callmask = [] {
    uint32_t m = 0;
    for (int w : callwords) m |= 1u << w;
    return m;
}();

// Frames of dfn functions' calls that ended, kept (with their definitions'
// references) for the next calls that need frames of their own: a call
// through ∇ finds the definition it copies there already, and nothing is
// allocated, copied or counted.  A chain through the frames' link words from
// a root reference, so that the heap moves them; the newest frame's last word
// counts the chain, which holds at most SPAREMAX.
constexpr W SPAREMAX = 32;
// A definition's reference words (the others of the 15 are a call's, empty
// in a kept frame).
constexpr int defwords[] = {DF_CODE, DF_SYMVEC, DF_LOPERAND, DF_ROPERAND, DF_NAME, DF_AUTHOR, 17, DF_BYTECODE, 19};
static_assert(std::size(defwords) + std::size(callwords) == 16, "word 3 and the 15 reference words");

// The copy of definition d (held elsewhere) that a call needs: a kept frame
// with the words that differ taken from d, or a new one.
W* copyframe() {
    W* d = P(fnreg());
    W* q;
    if (W spare = stateentry(SE_DFNSPARE)) {
        q = P(spare);
        stateentry(SE_DFNSPARE) = q[F_LINK];   // the link's reference moves to the root
        q[F_LINK] = 0;
        // A kept frame of the same definition, the usual case, differs in
        // no word: one test for all of them.
        W differ = 0;
#pragma GCC unroll 16
        for (int i : defwords) differ |= q[i] ^ d[i];
        if (differ) {
            for (int i : defwords) {
                if (q[i] == d[i]) continue;
                W old = q[i];
                q[i] = si_ref(d[i]);
                if (isref(old)) _relpref(&old);
            }
        }
        q[2] = d[2];
        std::memcpy(q + 20, d + 20, (DFNWORDS - 20) * sizeof(W));
        return q;
    }
    q = getspace(DFNWORDS);
    d = P(fnreg());
    std::memcpy(q + 2, d + 2, (DFNWORDS - 2) * sizeof(W));
    pcount(q) = 1;
    for (int w : callwords) q[w] = 0;
    // Word 4 counts the reference slots from word 5, as for every frame of its class.
    for (W i = 5; i < 5 + q[4]; i++) si_ref(q[i]);
    return q;
}

// The frame for a call of the dfn record in the function register: the record
// itself when nothing else holds it, else a copy of its definition.  A running
// frame (what ∇ gives) is copied without its call's words, which would only be
// shared and dropped again.
W* callframe() {
    W* d = P(fnreg());
    if (pcount(d) < 2) {
        for (int w : callwords) si_drop(&d[w]);
        return d;
    }
    W* q = copyframe();
    pcount(P(fnreg()))--;   // the register's reference moves to the copy; the record stays held
    fnreg() = A(q);
    return q;
}

// A frame whose call ended and that nothing else holds (its link, item,
// line and argument words already empty): a function's is kept for the next
// call while fewer than SPAREMAX are (an operator's operands are not kept
// alive), else its reference slots go directly (the frame is freed, so none
// need clearing).
void framedies(W* fr) {
    W spare = stateentry(SE_DFNSPARE);
    W kept = isref(spare) ? P(spare)[DFNWORDS - 1] : 0;
    if (kept < SPAREMAX && (fr[DF_FLAGS] & DFF_KIND) == 2) {
        si_drop(&fr[DF_HOME]);
        fr[F_LINK] = spare;
        fr[DFNWORDS - 1] = kept + 1;
        stateentry(SE_DFNSPARE) = A(fr);
        return;
    }
    for (W i = 5; i < 5 + fr[4]; i++)
        if (isref(fr[i])) _relpref(&fr[i]);
    freespace(fr);
}

}  // namespace

W dfn_link(W p) { return linkat(p); }
W dfn_stmtlast(W p) { return W(stmtlast(p) - linebase()); }
bool dfn_beginsat(W p, W e) { return beginsat(p, e); }

void dfn_init() {
    sihooks.dfnpop = cutpop;
    sihooks.fnframe = si_fnframe;
    sihooks.curfn = si_curfn;
    sihooks.frameline = si_frameline;
    traphooks.dfntrapped = dfntrapped;
    sihooks.putback = scopedrop;
    sihooks.setaside = scopeaside;
    errhook_set(EH_DFNCUT, leaveregions);
}

W* dfn_new() {
    W* d = getspace(DFNWORDS);
    pcount(d) = 1;
    kindword(d) = TAG_DFN | 1u << 28;
    std::memset(d + 3, 0, (DFNWORDS - 3) * sizeof(W));
    d[4] = 15;
    return d;
}

W* dfn_inline(W entry, W depth, W kind, W (*code)()) {
    W* d = dfn_new();
    d[DF_CODE] = si_ref(code());
    d[DF_SYMVEC] = si_ref(symvecreg());
    d[DF_ENTRY] = entry;
    d[DF_DEPTH] = depth;
    d[DF_FLAGS] = kind | DFF_INLINE;
    // one written in a function's lines stops at the function's stops
    if (W* line = P(d[DF_CODE]); pkind(line) == PK_DATA && (kindword(line) & CPK_STOPS)) d[DF_FLAGS] |= DFF_STOPS;
    return d;
}

int dfnsep(int code, W target) {
    int at = idat(target);
    uint8_t act = at >= SID_DFNSTART && at <= SID_DFNLINEEND ? septable[code - 27][at - 27] : uint8_t(SA_NONE);
    W here = W(readpos() - linebase());   // the id byte of the token reached
    switch (act) {
    case SA_MAKEFN:
        makedfn(here, target, 2);
        return 2;
    case SA_MAKEOP1:
        makedfn(here, target, 4);
        itemrecord();
        return 2;
    case SA_MAKEOP2:
        return makeop2(here, target);
    case SA_LAST:
        return laststatement();
    case SA_GUARD:
        return guard(target);
    case SA_STMT:
        return statement(target);
    case SA_DEFAULT:
        return defaultstart(target);
    case SA_DEFAULTEND:
        return defaultend(target);
    case SA_ERRGUARD:
        return errorguard(target);
    default:
        syntax(358);
    }
}

bool dfnplainstmt(const uint8_t* p) {
    int id = p[-1];
    if (id < SID_DFNSTART || id > SID_DFNLINEEND) return false;
    int at = idat(W(p[-3]) << 8 | p[-2]);
    return at >= SID_DFNSTART && at <= SID_DFNLINEEND && septable[id - 27][at - 27] == SA_STMT;
}

void dfnclose(W* slot) {
    if (!isref(*slot) || !hastag(P(*slot), TAG_DFN) || P(*slot)[DF_DEPTH] == 0) return;
    W* c = capturelocals(slot);
    if (!c) return;
    ProtectedLocal keep;
    protpush(&keep, A(c));
    W* r = mkderived(CODE_AXISFN);
    kindword(r) |= DR_CLOSED;
    r[DR_LEFT] = *slot;
    r[DR_RIGHT] = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    *slot = A(r);
}

W* si_fnframe(W* frame, int flag) {
    W* result = hastag(frame, TAG_BYTECODE) ? P(frame[BC_FN]) : frame;
    W code = result[DF_CODE];
    for (W v = frame[F_LINK]; isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        W* rec = f;
        if (pclass(f) == FC_FUNCTION && (fsubkind(f) == FN_SUSPENDED || fsubkind(f) == FN_RUNNING) && isref(f[FF_FN]))
            rec = P(f[FF_FN]);
        else if (hastag(f, TAG_BYTECODE) && isref(f[BC_FN]))
            rec = P(f[BC_FN]);
        if (hastag(rec, TAG_DFN)) {
            // A suspended dfn is a boundary: session lines run above it.
            if (rec[DF_FLAGS] & DFF_SUSPENDED) break;
            if (rec[DF_CODE] == code) result = rec;
            else if ((rec[DF_FLAGS] & DFF_KIND) == 2) break;
        } else if (pkind(rec) == PK_FUNCTION) {
            if (rec[FP_CODE] == code) return flag ? f : result;
            if (!(kindword(rec) & FPK_HASDFNS)) break;
        }
    }
    return result;
}

W* si_curfn(W* frame) {
    W* f = si_fnframe(frame, 1);
    W fn = pclass(f) == FC_FUNCTION ? f[FF_FN] : hastag(f, TAG_BYTECODE) ? f[BC_FN] : A(f);
    return fnnamesym(fn);
}

W si_frameline(W* frame) {
    W code = frame[DF_CODE];
    return isref(code) && pkind(P(code)) == PK_DATA ? linetab_find(P(code), dfnstmtpos(frame)) : 0;
}

W* dfnframe() {
    for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (hastag(f, TAG_DFN)) return f;
        uint32_t c = pclass(f);
        if (c == FC_BASE) return nullptr;
        if (c == FC_FUNCTION && (fsubkind(f) == FN_SUSPENDED || fsubkind(f) == FN_RUNNING)) return nullptr;
    }
    return nullptr;
}

int dfnsym(int k) {
    W* d = dfnframe();
    if (!d) syntax(2378);
    execflags[XF_RESITEM] = 1;
    itemreg() = 0;
    switch (k) {
    case SN_ALPHA:
    case SN_OMEGA: {
        W v = d[k == SN_ALPHA ? DF_ALPHA : DF_OMEGA];
        if (!v) aplerror(ERR_VALUE, 0, 0, "parse", k == SN_ALPHA ? 2395 : 2415);
        if (k == SN_ALPHA && (d[DF_FLAGS] & DFF_ALPHAFN)) {
            itemreg() = si_ref(v);
            return 2;
        }
        reg(REG_RESULT).pocket = si_ref(v);
        return 1;
    }
    case SN_DEL:
        itemreg() = si_ref(A(d));
        return 2;
    case SN_DELDEL:
        if ((d[DF_FLAGS] & DFF_KIND) != 4 && (d[DF_FLAGS] & DFF_KIND) != 5) syntax(2462);
        itemreg() = si_ref(A(d));
        return 4;
    default: {
        // ⍺⍺ and ⍵⍵ (also in the form an APL-coded definition uses).
        bool left = k == SN_ALPHAALPHA || k == SN_CODEDLEFT;
        if (k != SN_OMEGAOMEGA && k != SN_CODEDRIGHT && !left) syntax(2573);
        W v = d[left ? DF_LOPERAND : DF_ROPERAND];
        if (!v) syntax(2568);
        if (isfunctionvalue(v)) {
            itemreg() = unwrapvalue(si_ref(v));
            if ((k == SN_CODEDLEFT || k == SN_CODEDRIGHT) && readsnames(itemreg())) {
                W* r = mkderived(CODE_CALLERFN);
                kindword(r) |= DR_CLOSED;
                r[DR_LEFT] = itemreg();
                itemreg() = A(r);
            }
            return 2;
        }
        reg(REG_RESULT).pocket = si_ref(v);
        return 1;
    }
    }
}

void dfncall() {
    W* head = sitop();
    W* d = P(fnreg());
    bool tail = head && hastag(head, TAG_DFN) && head[DF_CODE] == d[DF_CODE] && head[DF_ENTRY] == d[DF_ENTRY] &&
                !(head[DF_FLAGS] & DFF_NOTAIL) && (!itemreg() || itemreg() == 83) && tailposition() &&
                !closurecall();
    if (tail) {
        // The same code in tail position: the running frame is reused, so a
        // tail-recursive dfn runs in constant depth.  An operator's call
        // brings its own operands.
        if ((d[DF_FLAGS] & DFF_KIND) >= 4)
            for (int w : {int(DF_LOPERAND), int(DF_ROPERAND)}) std::swap(head[w], d[w]);
        si_drop(&fnreg());
        poplocalsbelow();
        dfnstart(sitop());
    }
    // Stops are honoured only from the tokens.
    if (isref(d[DF_BYTECODE]) && !closurecall() && bc_usable(d)) bcexec(0);
    dfnstart(dfn_push(eachoperand(d)));
}

W* dfn_push(bool each) {
    W* d = callframe();
    d[DF_FLAGS] &= ~(DFF_SUSPENDED | DFF_EACH | DFF_NOTAIL | W(0xFF00));
    if (each) d[DF_FLAGS] |= DFF_EACH;
    if (closurecall()) {
        bindcaptured();
        d = P(fnreg());
    }

    d[DF_ITEM] = itemreg();
    itemreg() = 0;
    saveflags(d + DF_CALLERFLAGS);
    d[DF_SAVEDPOS] = W(readpos() - linebase());
    d[DF_TOKEN] = errpos();
    RegisterSlot& line = reg(REG_LINE);
    if (d[DF_CODE] != line.pocket) {
        d[DF_LINEPOCKET] = line.pocket;
        d[DF_LINENAMES] = symvecreg();
        line.pocket = si_ref(d[DF_CODE]);
        symvecreg() = si_ref(d[DF_SYMVEC]);
    }
    si_link(d);
    fnreg() = 0;
    if (sihooks.profenter) sihooks.profenter(d);
    return d;
}

void dfn_runfrom(W at, W end) {
    W* d = sitop();
    d[DF_FLAGS] &= ~(DFF_SUSPENDED | DFF_DECIDED | DFF_GUARD);
    d[DF_CURPOS] = at;
    readpos() = stmtlast(end);
    execflags[XF_STMTVALUE] = execflags[XF_TOFRAME] = 0;
    statejump(PS_STATEMENT);
}

void dfnresume(W line) {
    W* d = dfnhead(1250);
    W pos = line ? dfnlinepos(P(d[DF_CODE]), d[DF_ENTRY], line) : 0;
    if (!pos || closing(reinterpret_cast<const uint8_t*>(P(d[DF_CODE]))[pos])) aplerror(ERR_DOMAIN, 0, 0, "parse", 1251);
    // The line register first: the structure tokens are read from it.
    for (int k : {REG_LEFT, REG_RIGHT, REG_RESULT}) slotrelease(&reg(k).pocket);
    si_drop(&fnreg());
    si_drop(&itemreg());
    RegisterSlot& code = reg(REG_LINE);
    slotrelease(&code.pocket);
    si_drop(&symvecreg());
    d = sitop();
    code.pocket = si_ref(d[DF_CODE]);
    symvecreg() = si_ref(d[DF_SYMVEC]);
    dfn_runfrom(pos, linkat(pos));
}

void si_release(W* fr) {
    if (pcount(fr) == 1) {
        // The usual case, the frame dies: its reference slots go directly
        // (most are empty; the frame is freed, so none need clearing).
        for (W i = 5; i < 5 + fr[4]; i++)
            if (isref(fr[i])) _relpref(&fr[i]);
        freespace(fr);
    } else {
        W f = A(fr);
        _relpref(&f);
    }
}

void dfnexit() {
    W* d = dfnhead(1217);
    if (sihooks.profleave) sihooks.profleave(d);
    si_drop(&itemreg());
    RegisterSlot& line = reg(REG_LINE);
    if (isref(d[DF_LINEPOCKET])) {
        si_drop(&line.pocket);
        si_drop(&symvecreg());
        line.pocket = d[DF_LINEPOCKET];
        symvecreg() = d[DF_LINENAMES];
        d[DF_LINEPOCKET] = d[DF_LINENAMES] = 0;
    }
    readpos() = linebase() + d[DF_SAVEDPOS];
    errpos() = d[DF_TOKEN];
    itemreg() = d[DF_ITEM];
    d[DF_ITEM] = 0;
    restoreflags(d + DF_CALLERFLAGS, false);
    si_drop(&d[DF_ALPHA]);
    si_drop(&d[DF_OMEGA]);
    bool apldefn = d[DF_FLAGS] & DFF_APLDEFN;
    W* fr = si_unlink();
    if (pcount(fr) == 1) framedies(fr);   // the usual case
    else si_release(fr);
    while (W* l = sitop()) {
        if (pclass(l) != FC_LOCALS) break;
        si_poplocals();
    }
    // An APL-coded definition ran above the marker of its hidden region.
    if (apldefn && sitop() && hastag(sitop(), TAG_REGIONMARK)) si_pop();
}

namespace {

// The node of the name whose token ends just before offset at (read
// afresh: pockets move when anything allocates), or 0; *len its bytes.  The
// line's slot may still hold the node a member access left there (b.a←x):
// the name is the current namespace's, as the executor reads it, so that it
// is not localised twice nor the member's value kept by the frame.
W nameat(W at, int* len) {
    const uint8_t* p = linebase() + at - 1;
    *len = *p >= TK_NAME ? 1 : *p == TK_LONG && p[-3] == TK_NAME ? 4 : 0;
    if (!*len) return 0;
    return A(symslot(*len == 1 ? W(*p - TK_NAME) : W(p[-2]) << 8 | p[-1]));
}

// The node of the name or system variable whose token ends just before
// offset at (read afresh), 0 for any other token; sys tells which.
W strandtarget(W at, bool* sys) {
    const uint8_t* p = linebase() + at - 1;
    *sys = *p == TK_SYSVAR;
    int len;
    if (W node = nameat(at, &len)) return node;
    return *sys ? P(rootarea[RW_SYSVARS])[3 + p[-1]] : 0;
}

// The name or system variable node becomes a local of the call whose frame
// frame() finds (a dfn's), unless it is one already.
void localisebelow(W node, bool sys, W* (*frame)()) {
    for (W* l = localsbelow(frame()); l; l = localsbelow(l))
        for (W i = 0; i < l[LF_COUNT]; i++)
            if (lentry(l, i)[LE_NODE] == node) return;
    ProtectedLocal keep[2];
    protpushn(keep, 2);
    keep[0].pocket = si_ref(node);
    si_pushlocals(1);
    if (sys) keep[1].pocket = quadvar_ref(int(symsysnum(P(keep[0].pocket))));
    else currentnode(&keep[0].pocket);
    si_shadowentry(0, &keep[0].pocket, &keep[1].pocket, sys ? NC_SYS : NC_UNDEF);
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    // The frame goes just below the call's: the name is the call's local.
    W* l = si_unlink();
    W* d = frame();
    l[F_LINK] = d[F_LINK];
    d[F_LINK] = A(l);
}

// The name or system variable whose token ends at offset at becomes the
// local of the dfn at the head, unless it is one already.
void localiseat(W at) {
    bool sys;
    if (W node = strandtarget(at, &sys)) localisebelow(node, sys, dfnframe);
}

}  // namespace

void dfnlocalise(W at) {
    W* d = dfnframe();
    if (!d || (d[DF_FLAGS] & DFF_SUSPENDED)) return;
    if (linebase()[at - 1] != TK_RPAR) {
        // v f←x: the function named is the modifier, v the target, which
        // stays the name it is.
        int len;
        W node = nameat(at, &len);
        if (node && symclass(P(node)) == NC_FN && targetat(linebase() + at - 1 - len)) return;
        // a b c←x: the names left of a first target that is a name are
        // targets too, up to a name that reads as a function, as the
        // executor reads them.
        localiseat(at);
        if (!node) return;
        for (W e = at - len; (node = nameat(e, &len)); e -= len) {
            W* n = P(node);
            if (endstargets(&n)) return;
            localiseat(e);
        }
        return;
    }
    // (a b c)←: every name of the strand, when it holds names (and members
    // of namespaces, which stay theirs) alone; after a target (v(f)←x) the
    // parentheses hold the modifier
    auto before = [](W e) {
        int len;
        if (nameat(e, &len)) return e - len;
        return linebase()[e - 1] == TK_MEMBEREND ? memberchainstart(e - 1) + 1 : W(-1);
    };
    W e = at - 1;
    for (W b; (b = before(e)) >= 0; e = b) {}
    if (e == at - 1 || linebase()[e - 1] != TK_LPAR || targetat(linebase() + e - 2)) return;
    for (W p = at - 1; p != e; p = before(p)) localiseat(p);
}

void dfn_bindlocal(W node) { localisebelow(node, false, sitop); }

void dfn_poplocalsbelow() { poplocalsbelow(); }
