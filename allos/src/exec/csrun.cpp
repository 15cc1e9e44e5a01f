// Control structures at run time: the action of a keyword is looked up by
// the pair (this keyword, the keyword its link names); loops, selections and
// :With keep their state in control frames on the running function's frame.
#include "exec/csrun.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "classes/oo_ctors.h"
#include "exec/apply.h"
#include "exec/ctrl.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "exec/vref.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/hold.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/trap.h"
#include "state/thread.h"
#include "structural/match.h"
#include "sysfns/perfmon.h"
#include "sysfns/quadvar.h"

namespace {

constexpr int32_t MSG_BOOLEAN = 118;
constexpr int NKEYWORDIDS = 68;   // "Boolean singleton value required"

[[noreturn]] void fail(uint32_t en, int line, int32_t msg = 0) { aplerror(en, msg, 0, "ctrl", line); }

// ---- the run-time table ----------------------------------------------------------------------

enum Action : uint8_t {
    A_NONE = 0, A_NOTHING, A_IMPLEMENTS, A_UNTILOR, A_ORIF, A_FALSEAFTER, A_ANDIF, A_FALSEMARK, A_FALSEAT, A_FALSEEXIT,
    A_FALSELOOP, A_AT, A_AFTER, A_SELECTEMPTY, A_EXIT, A_FOR, A_IN, A_INEACH, A_ENDFOR, A_POP, A_POPAFTER,
    A_SELECT, A_CASE, A_CASELIST, A_RETURN, A_GOTO, A_CONTINUE, A_LEAVE, A_TRAP, A_ENDTRAP, A_LEAVESTRUCT,
    A_HOLD, A_ENDHOLD, A_WITH, A_ENDWITH, A_DISPOSABLE, A_ENDDISPOSABLE,
};

struct Cell {
    int run, at;
    Action act;
};

constexpr Cell cells[] = {
    {CK_IF, CK_ANDIF, A_ANDIF}, {CK_IF, CK_ORIF, A_ORIF}, {CK_IF, CK_ELSE, A_FALSEAFTER},
    {CK_IF, CK_ENDIF, A_FALSEAFTER}, {CK_IF, CK_CONDEND, A_FALSEMARK}, {CK_IF, CK_END, A_FALSEAFTER},
    {CK_ANDIF, CK_ANDIF, A_ANDIF}, {CK_ANDIF, CK_ELSE, A_FALSEAFTER}, {CK_ANDIF, CK_ENDIF, A_FALSEAFTER},
    {CK_ANDIF, CK_ENDWHILE, A_FALSEAFTER}, {CK_ANDIF, CK_UNTIL, A_FALSEEXIT},
    {CK_ANDIF, CK_CONDEND, A_FALSEMARK}, {CK_ANDIF, CK_END, A_FALSEAFTER},
    {CK_ORIF, CK_ORIF, A_ORIF}, {CK_ORIF, CK_ELSE, A_FALSEAFTER}, {CK_ORIF, CK_ENDIF, A_FALSEAFTER},
    {CK_ORIF, CK_ENDWHILE, A_FALSEAFTER}, {CK_ORIF, CK_UNTIL, A_FALSEEXIT}, {CK_ORIF, CK_CONDEND, A_FALSEMARK},
    {CK_ORIF, CK_END, A_FALSEAFTER},
    {CK_ELSEIF, CK_ANDIF, A_ANDIF}, {CK_ELSEIF, CK_ORIF, A_ORIF}, {CK_ELSEIF, CK_ELSE, A_FALSEAFTER},
    {CK_ELSEIF, CK_ENDIF, A_FALSEAFTER}, {CK_ELSEIF, CK_CONDEND, A_FALSEMARK},
    {CK_ELSEIF, CK_END, A_FALSEAFTER},
    {CK_ELSE, CK_ENDIF, A_AFTER}, {CK_ELSE, CK_ENDSELECT, A_POPAFTER}, {CK_ELSE, CK_END, A_LEAVESTRUCT},
    {CK_ELSE, CK_ENDTRAP, A_LEAVESTRUCT}, {CK_ELSE, CK_ENDHOLD, A_LEAVESTRUCT},
    {CK_ENDIF, CK_IF, A_NOTHING},
    {CK_WHILE, CK_ANDIF, A_FALSEEXIT}, {CK_WHILE, CK_ORIF, A_ORIF}, {CK_WHILE, CK_ENDWHILE, A_FALSEAFTER},
    {CK_WHILE, CK_UNTIL, A_FALSEEXIT}, {CK_WHILE, CK_END, A_FALSEAFTER},
    {CK_ENDWHILE, CK_WHILE, A_AT},
    {CK_REPEAT, CK_UNTIL, A_NOTHING}, {CK_REPEAT, CK_ENDREPEAT, A_NOTHING}, {CK_REPEAT, CK_END, A_NOTHING},
    {CK_UNTIL, CK_WHILE, A_FALSEAT}, {CK_UNTIL, CK_REPEAT, A_FALSEAFTER}, {CK_UNTIL, CK_UNTILAND, A_FALSELOOP},
    {CK_UNTIL, CK_UNTILOR, A_UNTILOR},
    {CK_ENDREPEAT, CK_REPEAT, A_AFTER},
    {CK_FOR, CK_ENDFOR, A_FOR}, {CK_FOR, CK_END, A_FOR},
    {CK_IN, CK_FOR, A_IN}, {CK_INEACH, CK_FOR, A_INEACH},
    {CK_ENDFOR, CK_IN, A_ENDFOR}, {CK_ENDFOR, CK_INEACH, A_ENDFOR},
    {CK_SELECT, CK_ELSE, A_SELECT}, {CK_SELECT, CK_CONDEND, A_SELECT}, {CK_SELECT, CK_ENDSELECT, A_SELECTEMPTY},
    {CK_SELECT, CK_END, A_SELECTEMPTY},
    {CK_CASE, CK_ELSE, A_CASE}, {CK_CASE, CK_CONDEND, A_CASE}, {CK_CASE, CK_ENDSELECT, A_CASE},
    {CK_CASE, CK_END, A_CASE}, {CK_CASE, CK_ENDTRAP, A_CASE},
    {CK_CASELIST, CK_ELSE, A_CASELIST}, {CK_CASELIST, CK_CONDEND, A_CASELIST},
    {CK_CASELIST, CK_ENDSELECT, A_CASELIST}, {CK_CASELIST, CK_END, A_CASELIST},
    {CK_CASELIST, CK_ENDTRAP, A_CASELIST},
    {CK_CONDEND, CK_ELSEIF, A_EXIT}, {CK_CONDEND, CK_CASE, A_LEAVESTRUCT}, {CK_CONDEND, CK_CASELIST, A_LEAVESTRUCT},
    {CK_ENDSELECT, CK_SELECT, A_POP},
    {CK_END, CK_IF, A_NOTHING}, {CK_END, CK_WHILE, A_AT}, {CK_END, CK_REPEAT, A_AFTER}, {CK_END, CK_IN, A_ENDFOR},
    {CK_END, CK_INEACH, A_ENDFOR}, {CK_END, CK_SELECT, A_POP}, {CK_END, CK_TRAP, A_ENDTRAP},
    {CK_END, CK_HOLD, A_ENDHOLD}, {CK_END, CK_WITH, A_ENDWITH}, {CK_END, CK_DISPOSABLE, A_ENDDISPOSABLE},
    {CK_UNTILAND, CK_WHILE, A_FALSEAT}, {CK_UNTILAND, CK_REPEAT, A_FALSEAFTER},
    {CK_UNTILAND, CK_UNTILAND, A_FALSELOOP},
    {CK_UNTILOR, CK_WHILE, A_FALSEAT}, {CK_UNTILOR, CK_REPEAT, A_FALSEAFTER},
    {CK_UNTILOR, CK_UNTILOR, A_UNTILOR},
    {CK_GOTO, CK_GOTO, A_GOTO}, {CK_RETURN, CK_RETURN, A_RETURN},
    {CK_CONTINUE, CK_WHILE, A_CONTINUE}, {CK_CONTINUE, CK_REPEAT, A_CONTINUE}, {CK_CONTINUE, CK_IN, A_CONTINUE},
    {CK_CONTINUE, CK_INEACH, A_CONTINUE},
    {CK_LEAVE, CK_WHILE, A_LEAVE}, {CK_LEAVE, CK_REPEAT, A_LEAVE}, {CK_LEAVE, CK_IN, A_LEAVE},
    {CK_LEAVE, CK_INEACH, A_LEAVE},
    {CK_TRAP, CK_ELSE, A_TRAP}, {CK_TRAP, CK_CONDEND, A_TRAP}, {CK_TRAP, CK_END, A_TRAP},
    {CK_TRAP, CK_ENDTRAP, A_TRAP},
    {CK_ENDTRAP, CK_TRAP, A_ENDTRAP},
    {CK_HOLD, CK_ELSE, A_HOLD}, {CK_HOLD, CK_END, A_HOLD}, {CK_HOLD, CK_ENDHOLD, A_HOLD},
    {CK_ENDHOLD, CK_HOLD, A_ENDHOLD},
    {CK_WITH, CK_END, A_WITH}, {CK_WITH, CK_ENDWITH, A_WITH},
    {CK_ENDWITH, CK_WITH, A_ENDWITH},
    {CK_DISPOSABLE, CK_END, A_DISPOSABLE}, {CK_DISPOSABLE, CK_ENDDISPOSABLE, A_DISPOSABLE},
    {CK_ENDDISPOSABLE, CK_DISPOSABLE, A_ENDDISPOSABLE},
    // declarations of a class member do nothing when the member runs
    {CK_ACCESS, CK_ACCESS, A_NOTHING}, {CK_IMPLEMENTS, CK_IMPLEMENTS, A_IMPLEMENTS},
    {CK_SIGNATURE, CK_SIGNATURE, A_NOTHING}, {CK_ATTRIBUTE, CK_ATTRIBUTE, A_NOTHING},
};

using Table = std::array<std::array<uint8_t, NKEYWORDIDS>, NKEYWORDIDS>;
constexpr Table maketable() {
    Table t{};
    for (const Cell& c : cells) t[c.run][c.at] = c.act;
    return t;
}
constexpr Table actions = maketable();

bool opener(int id) {
    switch (id) {
    case CK_IF: case CK_WHILE: case CK_REPEAT: case CK_IN: case CK_SELECT: case CK_TRAP: case CK_HOLD:
    case CK_WITH: case CK_INEACH: case CK_DISPOSABLE:
        return true;
    default:
        return false;
    }
}

// ---- keyword tokens of the running code ---------------------------------------------------------
// A keyword's position is that of its id byte; its link and depth stand
// just before it.

int idat(W k) { return linebase()[k]; }
W linkof(W k) {
    const uint8_t* b = linebase();
    W l = W(b[k - 2]) << 8 | b[k - 1];
    if (!l) fail(ERR_SYNTAX, 120);
    return l;
}
int depthof(W k) { return linebase()[k - 3]; }

bool hasvalue() { return isref(reg(REG_RIGHT).pocket); }
void needvalue(int line) {
    if (!hasvalue()) fail(ERR_SYNTAX, line);
}
void novalue(int line) {
    if (hasvalue()) fail(ERR_SYNTAX, line);
}

// Follow links from k to the structure's opener: the keyword passed just
// before it (the structure's closing keyword), and the opener in *open.
W closer(W k, W* open) {
    W passed = 0;
    while (!opener(idat(k))) {
        passed = k;
        k = linkof(k);
    }
    if (!passed) fail(ERR_SYNTAX, 140);
    *open = k;
    return passed;
}

// Continue after the structure that k belongs to.
[[noreturn]] void exitfrom(W k) {
    W open;
    ctrl_jump(closer(k, &open), 1);
}

// ---- control frames ----------------------------------------------------------------------------
// Kind word: class 9, the structure's depth in bits 4-11 and the opener's
// keyword id in bits 20-27 (a :Case met after a jump takes only its own
// structure's frame); word 4 the count of reference slots from word 5.

constexpr uint32_t FC_CONTROL = 9;
enum : int { CF_FIRST = 5 };
enum : int { FOR_VAR = 5, FOR_ARRAY = 6, FOR_INDEX = 7, FOR_COUNT = 8, FOR_EACH = 9, FOR_LINE = 10 };
enum : int { WITH_NS = 5, WITH_INST = 6 };

int framedepth(W* c) { return int((kindword(c) >> 4) & 0xFF); }
int framekind(W* c) { return int((kindword(c) >> 20) & 0xFF); }

W* chainhead() {
    W* f = si_runningfn();
    if (!f) fail(ERR_SYNTAX, 200);
    return f;
}
W* newestframe() {
    W v = chainhead()[FF_CTRL];
    return isref(v) ? P(v) : nullptr;
}

// Unlink and release the newest frame; a :With frame gives its space back.
void popframe() {
    W* f = chainhead();
    W* c = P(f[FF_CTRL]);
    f[FF_CTRL] = c[F_LINK];
    c[F_LINK] = 0;
    if (framekind(c) == CK_WITH && isref(c[WITH_NS])) nssetcurthis(P(c[WITH_NS]), reinterpret_cast<W*>(c[WITH_INST]));
    W v = A(c);
    _relpref(&v);
}

// A new frame of 5 + words words for the structure opened by kind at depth d
// (the frames deeper than d - 1 go first), linked as the newest.
W* pushframe(int kind, int d, W words, W slots) {
    ctrl_frameat(d - 1);
    W* c = si_newframe(0, words, slots);
    kindword(c) = PK_FRAME | FC_CONTROL << 12 | uint32_t(d & 0xFF) << 4 | uint32_t(kind) << 20;
    W* f = chainhead();
    c[F_LINK] = f[FF_CTRL];
    f[FF_CTRL] = A(c);
    return c;
}

// The newest frame of depth d opened by kind, after the deeper ones went.
W* frameof(int kind, int d) {
    W* c = ctrl_frameat(d);
    return c && framedepth(c) == d && framekind(c) == kind ? c : nullptr;
}

// ---- conditions ------------------------------------------------------------------------------------

// Skip the :AndIf clauses after a false condition.
[[noreturn]] void andiffalse(W k) {
    while (idat(k) == CK_ANDIF) k = linkof(k);
    switch (idat(k)) {
    case CK_ELSE: case CK_ENDIF: case CK_ENDWHILE: case CK_END:
        ctrl_jump(k, 1);
    case CK_UNTIL:
        exitfrom(k);
    case CK_CONDEND:
        execflags[XF_SKIPMARK] = 1;
        ctrl_jump(k, 0);
    default:
        fail(ERR_NONCE, 300);
    }
}

// Go round the loop again after a false :Until condition.
[[noreturn]] void loopagain(W k) {
    W open;
    closer(k, &open);
    if (idat(open) == CK_WHILE) ctrl_jump(open, 0);
    if (idat(open) == CK_REPEAT) ctrl_jump(open, 1);
    fail(ERR_NONCE, 310);
}

// ---- :For ----------------------------------------------------------------------------------------

// The loop variables written between :For (at pfor) and :In (at pin): one
// symbol node, or a nested vector of them, in slot.
void loopnames(W pfor, W pin, W* slot) {
    W index[64];   // symbol-vector entries, last name first
    int n = 0;
    const uint8_t* b = linebase();
    for (W p = pin - 4; p > pfor + 1;) {
        uint8_t c = b[p];
        if (c == TK_LPAR || c == TK_RPAR) {
            p -= 1;
            continue;
        }
        if (n == 64) fail(ERR_LIMIT, 401);
        if (c >= TK_NAME) {
            index[n++] = c - TK_NAME, p -= 1;
        } else if (c == TK_LONG && b[p - 3] == TK_NAME) {
            index[n++] = W(b[p - 2]) << 8 | b[p - 1], p -= 4;
        } else {
            fail(ERR_SYNTAX, 400);
        }
    }
    if (n == 0) fail(ERR_SYNTAX, 402);
    auto node = [&](int i) { return P(symvecreg())[3 + index[i]]; };
    if (n == 1) {
        *slot = si_ref(node(0));
        return;
    }
    W* v = getarray(ET_NESTED, 1, UW(n));
    W* d = static_cast<W*>(pdata(v));
    for (int i = 0; i < n; i++) d[i] = si_ref(node(n - 1 - i));
    *slot = A(v);
}

// A step of a loop over a simple integer array whose one variable holds an
// integer scalar that nothing else holds: the item is written into it.
// False, with nothing changed, otherwise.
bool reuseitem(W* c, W i) {
    W var = c[FOR_VAR], arr = c[FOR_ARRAY];
    if (c[FOR_EACH] || !isref(var) || pkind(P(var)) != PK_SYMBOL || !isarray(P(arr))) return false;
    W* node = P(var);
    if (symclass(node) != NC_VAR || !nodeincurrent(node)) return false;
    return itemintoscalar(node[SYM_VALUE], P(arr), i);
}

// Give the loop variables item i of the frame's array (for :InEach, the
// vector of item i of each array); the frame, which may have moved.
W* assignitem(W* c, W i) {
    if (reuseitem(c, i)) return c;
    ProtectedLocal item;
    protpush(&item, 0);
    W arr = c[FOR_ARRAY];
    if (c[FOR_EACH]) {
        W m = W(pocketcount(P(arr)));
        W* v = getarray(ET_NESTED, 1, UW(m));
        std::fill_n(static_cast<W*>(pdata(v)), m, W(0));
        item.pocket = A(v);
        ProtectedLocal part[2];
        protpushn(part, 2);
        for (W j = 0; j < m; j++) {
            acc_item(&part[0].pocket, P(newestframe()[FOR_ARRAY]), UW(j));
            acc_item(&part[1].pocket, P(part[0].pocket), UW(i));
            static_cast<W*>(pdata(P(item.pocket)))[j] = part[1].pocket;
            part[1].pocket = 0;
            slotrelease(&part[0].pocket);
        }
        protdrop(&part[0]);
        protdrop(&part[1]);
        pocketsimplify(&item.pocket);
    } else if (isarray(P(arr))) {
        acc_item(&item.pocket, P(arr), UW(i));
    } else {
        item.pocket = si_ref(arr);   // a namespace is its own one item
    }
    c = newestframe();
    reg(REG_LEFT).pocket = si_ref(c[FOR_VAR]);
    W* node = P(reg(REG_LEFT).pocket);
    if (pkind(node) == PK_SYMBOL) {
        currentnode(&reg(REG_LEFT).pocket);
        node = P(reg(REG_LEFT).pocket);
        // A variable takes the item at once; anything else is checked as ← checks it.
        if (symclass(node) == NC_VAR || symclass(node) == NC_UNDEF) {
            symset(node, item.pocket, NC_VAR);
            item.pocket = 0;
            protdrop(&item);
            slotrelease(&reg(REG_LEFT).pocket);
            return newestframe();
        }
    }
    reg(REG_RIGHT).pocket = item.pocket;
    item.pocket = 0;
    protdrop(&item);
    assignfn();
    for (int k : {REG_LEFT, REG_RIGHT, REG_RESULT}) slotrelease(&reg(k).pocket);
    return newestframe();
}

// :In or :InEach (at pin) with its array: the loop starts on its first item,
// or goes on after :EndFor when there is none.
void forstart(W pin, int d, bool each) {
    W pfor = linkof(pin);
    W* v = P(reg(REG_RIGHT).pocket);
    W count;
    if (each) {
        if (!isarray(v)) fail(ERR_DOMAIN, 410);
        if (prank(v) > 1) fail(ERR_RANK, 411);
        if (pocketcount(v) == 0) fail(ERR_LENGTH, 412);
        if (pkind(v) == PK_SIMPLE) {
            count = 1;
        } else {
            const W* items = static_cast<const W*>(pdata(v));
            W* first = P(items[0]);
            UW m = pocketcount(v);
            for (UW j = 0; j < m; j++) {
                W* x = P(items[j]);
                if (!isarray(x)) fail(ERR_DOMAIN, 413);
                if (prank(x) != prank(first)) fail(ERR_RANK, 414);
                for (uint32_t a = 0; a < prank(x); a++)
                    if (pshape(x)[a] != pshape(first)[a]) fail(ERR_LENGTH, 415);
            }
            count = W(pocketcount(first));
        }
    } else {
        count = isarray(v) && !isnsvalue(A(v)) ? W(pocketcount(v)) : 1;
    }
    if (count == 0) {
        slotrelease(&reg(REG_RIGHT).pocket);
        ctrl_jump(linkof(pfor), 1);
    }
    W* c = pushframe(CK_IN, d, 6, 2);
    c[FOR_COUNT] = count;
    c[FOR_EACH] = each;
    c[FOR_LINE] = 0;
    c[FOR_ARRAY] = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{};
    W names = 0;
    loopnames(pfor, pin, &names);
    c = newestframe();
    c[FOR_VAR] = names;
    c[FOR_INDEX] = 1;
    assignitem(c, 0);
    // The rest of the :For statement is the names: reading goes on before it.
    readpos() = linebase() + pfor - 4;
}

// A jump to the line of keyword k (after 0) or the line after it (after 1):
// with next, as the line loop asks for a keyword alone on its line, the line
// is handed back there instead of jumped to.  hint as jumpline takes it.
void jumpto(W k, int after, W* next, W* hint = nullptr) {
    if (!next) ctrl_jump(k, after);
    novalue(1000);
    *next = jumpline(k, after, hint);
}

// The next item of the :For loop whose :In is at pin, or after :EndFor.
// The frame remembers the line of the :For, so that going round again
// searches no line table.
void fornext(W pin, int d, W* next) {
    W pfor = linkof(pin);
    W* c = frameof(CK_IN, d);
    if (!c) ctrl_jump(pfor, 1);
    W i = c[FOR_INDEX];
    if (i < c[FOR_COUNT]) {
        c[FOR_INDEX] = i + 1;
        c = assignitem(c, i);
        return jumpto(pfor, 1, next, &c[FOR_LINE]);
    }
    popframe();
    jumpto(linkof(pfor), 1, next);
}

// ---- :Select -------------------------------------------------------------------------------------

// The select value (of a :Select, or the error number of a trapped error)
// is kept; the first clause decides where to go on.
[[noreturn]] void selectstart(W k, int d, int kind) {
    needvalue(500);
    W* c = pushframe(kind, d, 1, 1);
    c[CF_FIRST] = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{};
    if (idat(k) == CK_ELSE) ctrl_jump(k, 1);
    execflags[XF_SKIPMARK] = 1;
    ctrl_jump(k, 0);
}

// 1 when v matches the select value, or (list) one of v's items does.
bool casematch(W* c, bool list) {
    ProtectedLocal sel;
    protpush(&sel, si_ref(c[CF_FIRST]));
    bool hit = false;
    W v = reg(REG_RIGHT).pocket;
    if (!list || !isarray(P(v))) {
        hit = arrmatch(sel.pocket, v);
    } else {
        UW n = pocketcount(P(v));
        for (UW i = 0; i < n && !hit; i++) {
            ProtectedLocal item;
            protpush(&item, 0);
            acc_item(&item.pocket, P(reg(REG_RIGHT).pocket), i);
            hit = arrmatch(sel.pocket, item.pocket);
            protdrop(&item);
        }
    }
    protdrop(&sel);
    return hit;
}

void casetest(W k, int d, bool list) {
    needvalue(510);
    // Only the structure's own frame is a select value: after a jump into the
    // block the structure is left quietly.
    W* c = ctrl_frameat(d);
    if (!c || framedepth(c) != d || (framekind(c) != CK_SELECT && framekind(c) != CK_TRAP)) {
        slotrelease(&reg(REG_RIGHT).pocket);
        exitfrom(k);
    }
    bool hit = casematch(c, list);
    slotrelease(&reg(REG_RIGHT).pocket);
    if (hit) return;
    switch (idat(k)) {
    case CK_CONDEND:
        execflags[XF_SKIPMARK] = 1;
        ctrl_jump(k, 0);
    case CK_ELSE:
        ctrl_jump(k, 1);
    default:
        ctrl_frameat(d - 1);
        ctrl_jump(k, 1);
    }
}

// ---- :Trap ----------------------------------------------------------------------------------------
// A :Trap localises ⎕DMX and ⎕TRAP in two frames of one entry each, just
// below the running function's frame, and sets ⎕TRAP to its entry
// (codes ':' {link, depth}).

// The current ⎕TRAP is a single :Trap entry of depth d or more.
bool trapentryfrom(int d) {
    W* slot = quadvarslot_try(SV_QTRAP);
    W v = slot ? *slot : 0;
    if (!isref(v) || pkind(P(v)) != PK_NESTED || pocketcount(P(v)) != 1) return false;
    W it = static_cast<W*>(pdata(P(v)))[0];
    if (!isref(it) || pkind(P(it)) != PK_NESTED || pocketcount(P(it)) != 3) return false;
    W place = static_cast<W*>(pdata(P(it)))[2];
    if (!isref(place) || ptype(P(place)) != ET_INT32 || pocketcount(P(place)) != 2) return false;
    return static_cast<const int32_t*>(pdata(P(place)))[1] >= d;
}

// Remove the :Trap localisations of depth d or more below the running
// function's frame (with dmx, the ⎕DMX ones as well).
void trapunwind(int d, bool dmx) {
    struct Unwind {
        int d;
        bool dmx;
    } u{d, dmx};
    trap_walkbelow(chainhead(), [](int var, void* ctx) {
        auto* u = static_cast<Unwind*>(ctx);
        if (var == QV_DMX) return u->dmx ? TS_POP : TS_PASS;
        return trapentryfrom(u->d) ? TS_POP : TS_END;
    }, &u);
}

// Arm a :Trap: its two localisation frames go below the running function's
// frame, so that they end with it.
void trapset(W k, int d) {
    chainhead();
    trap_armbelow(k, W(d));
}

// ---- :Hold ---------------------------------------------------------------------------------------

bool ischar(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }

// The tokens of a :Hold: a character vector or scalar is one token, a vector
// of them several.  Each is kept as a character vector of its own, so that
// the record and the hold lists are the only ones to refer to it.
void holdstart(W k, int d) {
    needvalue(830);
    W* v = P(reg(REG_RIGHT).pocket);
    if (!isarray(v) || prank(v) > 1) fail(ERR_DOMAIN, 831);
    bool one = pkind(v) == PK_SIMPLE;
    if (one && !ischar(v) && pocketcount(v) > 0) fail(ERR_DOMAIN, 832);
    UW n = one ? 1 : pocketcount(v);
    for (UW i = 0; !one && i < n; i++) {
        W* t = P(static_cast<W*>(pdata(v))[i]);
        if (!isarray(t) || prank(t) > 1 || !ischar(t)) fail(ERR_DOMAIN, 833);
    }
    W* c = pushframe(CK_HOLD, d, 1, 1);
    W* toks = getarray(ET_NESTED, 1, n);
    std::fill_n(static_cast<W*>(pdata(toks)), n, W(0));
    c = newestframe();
    c[CF_FIRST] = A(toks);
    for (UW i = 0; i < n; i++) {
        W* src = P(reg(REG_RIGHT).pocket);
        if (!one) src = P(static_cast<W*>(pdata(src))[i]);
        uint32_t t = ptype(src);
        UW m = pocketcount(src);
        W* tok = getarray(t, 1, m);
        src = P(reg(REG_RIGHT).pocket);
        if (!one) src = P(static_cast<W*>(pdata(src))[i]);
        std::memcpy(pdata(tok), pdata(src), m * UW(typeinfo[t].bytes));
        static_cast<W*>(pdata(P(newestframe()[CF_FIRST])))[i] = A(tok);
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    if (hold_enter(idat(k) != CK_ELSE)) return;
    // Not acquired: the record has gone; on with the :Else clause.
    ctrl_jump(k, 1);
}

// ---- loops left early ----------------------------------------------------------------------------

[[noreturn]] void continueloop(W loop) {
    int e = depthof(loop);
    ctrl_frameat(e);
    trapunwind(e, true);
    novalue(600);
    int id = idat(loop);
    if (id == CK_IN || id == CK_INEACH) fornext(loop, e, nullptr);   // jumps
    for (W k = linkof(loop);; k = linkof(k)) {
        switch (idat(k)) {
        case CK_WHILE: case CK_UNTIL:
            ctrl_jump(k, 0);
        case CK_REPEAT:
            ctrl_jump(k, 1);
        case CK_ENDWHILE: case CK_ENDREPEAT: case CK_END:
            continue;
        default:
            fail(ERR_NONCE, 610);
        }
    }
}

[[noreturn]] void leaveloop(W loop) {
    ctrl_frameat(depthof(loop));
    trapunwind(depthof(loop), true);
    novalue(620);
    exitfrom(linkof(loop));
}

// ---- :With ---------------------------------------------------------------------------------------

void withstart(int d) {
    needvalue(700);
    W v = reg(REG_RIGHT).pocket;
    W* ns = isnsvalue(v) ? nsderef(P(v)) : nullptr;
    if (!ns) fail(ERR_DOMAIN, 701);
    W* c = pushframe(CK_WITH, d, 3, 2);
    c[WITH_NS] = si_ref(stateentry(SE_CURNS));
    c[WITH_INST] = si_ref(stateentry(SE_CURINST));
    nssetcur(nsderef(P(reg(REG_RIGHT).pocket)));
    slotrelease(&reg(REG_RIGHT).pocket);
}

// ---- one keyword -----------------------------------------------------------------------------------

// The monitor's timing of the keyword being run: stopped where it returns and
// before it jumps to another line (a keyword left by an error is not counted).
uint32_t keywordtimed;
void keywordstop() {
    if (keywordtimed) monstop(keywordtimed);
    keywordtimed = 0;
}

void run(Action act, W self, W k, int d, W* next) {
    switch (act) {
    case A_NOTHING:
        return;
    case A_IMPLEMENTS:
        // a constructor's :Base clause runs its base's constructor first
        keywordstop();
        return oobasector();
    case A_UNTILOR:
        if (ctrl_cond()) exitfrom(k);
        return;
    case A_ORIF:
        if (!ctrl_cond()) return;
        while (idat(linkof(k)) == CK_ORIF) k = linkof(k);
        ctrl_jump(k, 1);
    case A_FALSEAFTER:
        if (!ctrl_cond()) ctrl_jump(k, 1);
        return;
    case A_ANDIF:
        if (!ctrl_cond()) andiffalse(k);
        return;
    case A_FALSEMARK:
        if (ctrl_cond()) return;
        execflags[XF_SKIPMARK] = 1;
        ctrl_jump(k, 0);
    case A_FALSEAT:
        if (!ctrl_cond()) ctrl_jump(k, 0);
        return;
    case A_FALSEEXIT:
        if (!ctrl_cond()) exitfrom(k);
        return;
    case A_FALSELOOP:
        if (!ctrl_cond()) loopagain(k);
        return;
    case A_AT:
        novalue(800);
        return jumpto(k, 0, next);
    case A_AFTER:
        novalue(801);
        return jumpto(k, 1, next);
    case A_SELECTEMPTY:
        needvalue(802);
        slotrelease(&reg(REG_RIGHT).pocket);
        ctrl_jump(k, 1);
    case A_EXIT:
        exitfrom(k);
    case A_IN:
    case A_INEACH:
        needvalue(803);
        return forstart(self, d, act == A_INEACH);
    case A_ENDFOR:
        novalue(804);
        return fornext(k, d, next);
    case A_POP:
        // Frames go by depth: a frame already gone leaves the enclosing ones alone.
        ctrl_frameat(d - 1);
        return;
    case A_POPAFTER:
        ctrl_frameat(d - 1);
        ctrl_jump(k, 1);
    case A_SELECT:
        selectstart(k, d, CK_SELECT);
    case A_CASE:
    case A_CASELIST:
        return casetest(k, d, act == A_CASELIST);
    case A_RETURN:
        novalue(805);
        reg(REG_RIGHT).pocket = si_ref(rootarea[RW_ZERO]);
        keywordstop();
        si_branch();
        fail(ERR_SYNTAX, 806);
    case A_GOTO:
        needvalue(807);
        keywordstop();
        si_branch();
        slotrelease(&reg(REG_RIGHT).pocket);
        return;
    case A_CONTINUE:
        continueloop(k);
    case A_LEAVE:
        leaveloop(k);
    case A_LEAVESTRUCT: {
        W open;
        W last = closer(k, &open);
        if (idat(open) == CK_TRAP) trapunwind(d, true);
        if (idat(open) == CK_HOLD) ctrl_frameat(d - 1);
        ctrl_jump(last, 1);
    }
    case A_TRAP:
        return trapset(k, d);
    case A_WITH:
        return withstart(d);
    case A_ENDWITH:
        novalue(808);
        if (frameof(CK_WITH, d)) popframe();
        return;
    case A_ENDTRAP:
        novalue(809);
        ctrl_frameat(d - 1);
        trapunwind(d, true);
        return;
    case A_HOLD:
        return holdstart(k, d);
    case A_ENDHOLD:
        // The tokens go with the record; waiting threads may take them.
        novalue(811);
        ctrl_frameat(d - 1);
        hold_dropstale();
        if (thr_count() > 1) runningthread()[THR_FLAGS] |= THF_SWITCHNEXT;
        return;
    default:
        // :Disposable comes with .NET.
        fail(ERR_NONCE, 810);
    }
}

}  // namespace

bool itemintoscalar(W old, W* a, W i) {
    if (pkind(a) != PK_SIMPLE) return false;
    const void* d = pdata(a);
    int32_t x;
    switch (ptype(a)) {
    case ET_INT8: x = static_cast<const int8_t*>(d)[i]; break;
    case ET_INT16: x = static_cast<const int16_t*>(d)[i]; break;
    case ET_INT32: x = static_cast<const int32_t*>(d)[i]; break;
    default: return false;
    }
    // Small integers are shared cached scalars: nothing to spare.
    if ((x >= intcache_lo && x <= intcache_hi) || x == 0 || x == 1) return false;
    uint32_t t = x >= -128 && x <= 127 ? ET_INT8 : x >= -32768 && x <= 32767 ? ET_INT16 : ET_INT32;
    if (!isref(old) || pcount(P(old)) != 1 || kindword(P(old)) != (freshkind(t, 0) | KW_NARROWEST)) return false;
    void* z = pdata(P(old));
    switch (t) {
    case ET_INT8: *static_cast<int8_t*>(z) = int8_t(x); break;
    case ET_INT16: *static_cast<int16_t*>(z) = int16_t(x); break;
    default: *static_cast<int32_t*>(z) = x; break;
    }
    return true;
}

bool ctrl_cond() {
    W v = reg(REG_RIGHT).pocket;
    if (!isref(v)) fail(ERR_SYNTAX, 900, MSG_BOOLEAN);
    bool b;
    if (v == rootarea[RW_ZERO] || v == rootarea[RW_ONE]) {
        b = v == rootarea[RW_ONE];
    } else {
        if (isvref(v)) vref_get(&reg(REG_RIGHT).pocket, 0, 1);   // a deferred value: its value
        W* p = P(reg(REG_RIGHT).pocket);
        if (isarray(p) && pocketcount(p) != 1) fail(ERR_LENGTH, 901, MSG_BOOLEAN);
        int32_t x = pock_scalarint(p, MSG_BOOLEAN);
        if (x != 0 && x != 1) fail(ERR_DOMAIN, 902, MSG_BOOLEAN);
        b = x;
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    return b;
}

W* ctrl_frameat(int depth) {
    for (;;) {
        W* c = newestframe();
        if (!c || framedepth(c) <= depth) return c;
        popframe();
    }
}

namespace {

void keyword(int id, W link, int depth, W* next) {
    if (!link || itemreg() || id >= NKEYWORDIDS) fail(ERR_SYNTAX, 100);
    uint8_t act = actions[id][idat(link)];
    if (!act) fail(ERR_SYNTAX, 101);
    keywordtimed = monactive ? moncategory(MONCAT_CONTROL) : 0;
    run(Action(act), W(readpos() - linebase()) + 4, link, depth, next);
    keywordstop();
    novalue(102);
}

}  // namespace

void ctrl(int id, W link, int depth) { keyword(id, link, depth, nullptr); }

W ctrl_line(int id, W link, int depth) {
    W next = 0;
    keyword(id, link, depth, &next);
    return next;
}

void ctrl_trapped(W k, W d) {
    W* f = sitop();
    if (f && pclass(f) == FC_FUNCTION && fsubkind(f) == FN_SUSPENDED) {
        si_restoreframe();
        f = sitop();
        kindword(f) = (kindword(f) & ~0xFF0u) | FN_RUNNING << 4;
    }
    W en = rootarea[RW_EN];
    if (!si_runningfn()) aplerror(uint32_t(en), 0, 0, "ctrl", 1100);
    for (int r : {REG_LEFT, REG_RIGHT, REG_RESULT}) slotrelease(&reg(r).pocket);
    si_drop(&fnreg());
    si_drop(&itemreg());
    ctrl_frameat(int(d));
    int id = idat(k);
    trapunwind(int(d), id == CK_ENDTRAP);
    switch (id) {
    case CK_ELSE:
    case CK_CONDEND:
        // The clauses select on the error number.
        reg(REG_RIGHT).pocket = A(mkint(int32_t(en)));
        selectstart(k, int(d), CK_TRAP);
    case CK_ENDTRAP:
    case CK_END:
        ctrl_jump(k, 1);
    default:
        aplerror(uint32_t(en), 0, 0, "ctrl", 1101);
    }
}

void ctrl_forresume(W pin, W* array, W given, W count, bool each) {
    W* c = pushframe(CK_IN, depthof(pin), 6, 2);
    c[FOR_COUNT] = count;
    c[FOR_EACH] = each;
    c[FOR_LINE] = 0;
    c[FOR_INDEX] = given;
    c[FOR_ARRAY] = *array;
    *array = 0;
    W names = 0;
    loopnames(linkof(pin), pin, &names);
    newestframe()[FOR_VAR] = names;
}

void ctrl_selectresume(W pin, W* value) {
    W* c = pushframe(CK_SELECT, depthof(pin), 1, 1);
    c[CF_FIRST] = *value;
    *value = 0;
}

void ctrl_jump(W k, int after) {
    novalue(1000);
    keywordstop();
    si_gotoline(jumpline(k, after));
}

W jumpline(W k, int after, W* hint) {
    W* code = P(reg(REG_LINE).pocket);
    const uint8_t* b = linebase();
    if (hint && *hint && UW(*hint) < codelines(code)) {
        // The line remembered, when it still holds k whole.
        W line = *hint, end = lineentry(code, uint32_t(line)) >> 16;
        if (k <= end && k > W(lineentry(code, uint32_t(line - 1)) >> 16) && b[end] != TK_STMT) return line + after;
    }
    W line = linetab_find(code, k);
    if (hint) *hint = line;
    // A keyword of a line split by diamonds: the line starts at the
    // statement that holds it, or goes on with the next one.
    W end = lineentry(code, uint32_t(line)) >> 16;
    if (b[end] == TK_STMT) {
        auto len = [&](W p) { return W(b[p - 2] | b[p - 1] << 8); };
        W last = end - 3 - len(end);   // the byte before the last statement
        W firstsep = end;
        for (W p = end; b[p] == TK_STMT; p -= 3 + len(p)) firstsep = p;
        if (after ? k < last : k > firstsep) si_gotostmt(line, k, after);
    }
    return line + after;
}
