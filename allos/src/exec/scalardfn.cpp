// Dfns and traditional functions of whole-number scalars run as native code
// (see scalardfn.h).
#include "exec/scalardfn.h"

#include <cstdint>
#include <cstring>

#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "memory/eltype.h"
#include "scalar/scalres.h"
#include "state/callfn.h"
#include "state/localise.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/triggers.h"
#include "state/util.h"

namespace {

// Instructions of the program, postfix: a slot's value or a constant pushed,
// or a function applied to the values on top (the left argument topmost).
enum : uint8_t { I_SLOT, I_CONST, I_CALL1, I_CALL2, I_PRIM };
struct Ins {
    uint8_t op, code;   // code: the primitive's, for I_PRIM; the slot or the constant's slot otherwise
};

constexpr int MAXINS = 96, MAXSTMTS = 16, MAXCONSTS = 16, STACKSIZE = 16, MAXSLOTS = 8, MAXFNLINES = 16;
// Calls of itself deeper than this go to the executor, which has the room.
constexpr int MAXDEPTH = 200;
// A dfn's slots: ⍵ and ⍺.
constexpr uint8_t S_OMEGA = 0, S_ALPHA = 1;

// A dfn's statement: its guard's instructions (none for a result statement)
// and its result's, as ranges of the program.
struct Stmt {
    int16_t cond, condend, body, bodyend;
};

// A traditional function's line: nothing to run, its value into a slot, or
// a branch to line target (the line count to leave) when its condition
// (none for →T) is 1.
enum : uint8_t { L_NONE, L_ASSIGN, L_BRANCH };
struct Line {
    uint8_t kind;
    uint8_t slot;
    int16_t from, to;
    int32_t target;
};

struct Program {
    Ins ins[MAXINS];
    int n = 0;
    Stmt stmts[MAXSTMTS];
    int nstmts = 0;
    Line lines[MAXFNLINES];   // line 0, the header, unused
    int nlines = 0;
    int64_t consts[MAXCONSTS];
    uint8_t constk[MAXCONSTS];   // the constants' symbol-vector indices
    int nconsts = 0;
    int depth = 0, maxdepth = 0;   // of the value stack, while compiling
    // A traditional function's header entries: result, arguments (-1 none)
    // and whether the left one may be left out.
    int8_t result = -1, left = -1, right = -1;
    bool optleft = false;
};

// Where a value stands: an integer made by a primitive, a comparison's
// shared boolean, or an argument or constant passed on as it is (the same
// pocket is the result).
enum : int8_t { V_MADE = -1, V_BOOL = -2, V_OMEGA = -3, V_ALPHA = -4 };
struct Val {
    int64_t v;
    int8_t from;   // V_*, or a constant's slot
};

// One call's values: the dfn's ⍵ and ⍺, or the function's header names.
struct Frame {
    Val s[MAXSLOTS];
    uint32_t set;   // a bit for each slot that has a value
};

// The whole number a simple scalar of 32 bits or fewer holds.
bool wholescalar(W v, int64_t* n) {
    if (!isref(v) || !simplescalar(v)) return false;
    uint32_t t = ptype(P(v));
    if (!wholetype(t) || t == ET_INT64) return false;
    *n = wholeat(pdata(P(v)), t, 0);
    return true;
}

bool arith(uint8_t c) { return c < 8 && (0xDC >> c & 1); }   // + - × ⌈ ⌊
bool comparison(uint8_t c) { return c >= 19 && c <= 24; }

// What a traditional function's short name stands for in its lines.
constexpr int8_t N_OTHER = -1, N_SELF = -2, N_LABEL = -3;

// Reading one statement's tokens from the right, b[p] the byte at hand.  In
// a dfn the statement begins where p reaches the structure token at start (a
// guard's result: just after its colon) or the one that begins the
// statement ending at the structure token at end; in a traditional function
// (names given) at an arrow, a branch or the line's start.
struct Reader {
    const uint8_t* b;
    W p, start, end;
    Program* g;
    W* syms;                // the symbol vector
    const int8_t* names;    // a traditional function's: each short name's slot, or N_*
};

bool atbegin(const Reader& r) {
    if (!r.names) return r.start ? r.p == r.start : dfn_beginsat(r.p, r.end);
    uint8_t c = r.b[r.p];
    return c == TK_ASSIGN || c == TK_BRANCH || c == TK_LINESTART || c == TK_LABEL;
}

bool emit(Reader& r, uint8_t op, uint8_t code, int pushes) {
    Program& g = *r.g;
    if (g.n == MAXINS) return false;
    g.ins[g.n++] = {op, code};
    g.depth += pushes;
    if (g.depth > g.maxdepth) g.maxdepth = g.depth;
    return g.maxdepth <= STACKSIZE;
}

// What the short name at hand stands for: N_OTHER when it is no short name.
int namedas(const Reader& r) {
    uint8_t c = r.b[r.p];
    return r.names && c >= TK_NAME && c - TK_NAME < SHORTNAMES ? r.names[c - TK_NAME] : N_OTHER;
}

// The length of a call of itself at hand (∇, or the function's own name), 0 for anything else.
int selfat(const Reader& r) {
    if (r.names) return namedas(r) == N_SELF ? 1 : 0;
    return r.b[r.p] == TK_SPECIAL && r.b[r.p - 1] == SN_DEL ? 2 : 0;
}

// The slot that the token at hand reads (⍺, ⍵ or a header name) with its
// length in *len, -1 for anything else.
int slotat(const Reader& r, int* len) {
    if (r.names) {
        *len = 1;
        return namedas(r) >= 0 ? namedas(r) : -1;
    }
    *len = 2;
    if (r.b[r.p] != TK_SPECIAL) return -1;
    uint8_t k = r.b[r.p - 1];
    return k == SN_OMEGA ? S_OMEGA : k == SN_ALPHA ? S_ALPHA : -1;
}

// Whether an array ends at the byte at hand: a slot's name, a constant or a ).
bool arrayends(const Reader& r) {
    int len;
    uint8_t t = r.b[r.p];
    return t == TK_CONST || t == TK_RPAR || slotat(r, &len) >= 0;
}

// The whole-number constant of symbol-vector index k, as a constant slot.
bool constant(Reader& r, uint8_t k) {
    Program& g = *r.g;
    if (g.nconsts == MAXCONSTS || !wholescalar(P(r.syms[3 + k])[SYM_VALUE], &g.consts[g.nconsts])) return false;
    g.constk[g.nconsts] = k;
    return emit(r, I_CONST, uint8_t(g.nconsts++), 1);
}

bool expression(Reader& r, bool paren, int nest);

// One array: a slot's name, a whole-number constant or an expression in parentheses.
bool array(Reader& r, int nest) {
    const uint8_t* b = r.b;
    int len, slot = slotat(r, &len);
    if (slot >= 0) {
        r.p -= len;
        return emit(r, I_SLOT, uint8_t(slot), 1);
    }
    if (b[r.p] == TK_CONST) {
        uint8_t k = b[r.p - 1];
        r.p -= 2;
        return constant(r, k);
    }
    if (b[r.p] != TK_RPAR || nest > 8) return false;
    r.p--;
    if (!expression(r, true, nest + 1)) return false;
    r.p--;   // the (
    return true;
}

// An expression from the right: an array, then functions, each with an array
// on its left (dyadic) or none (a call of itself alone: monadic), up to the
// statement's beginning or, in parentheses, to the (.
bool expression(Reader& r, bool paren, int nest) {
    if (!array(r, nest)) return false;
    for (;;) {
        if (paren ? r.b[r.p] == TK_LPAR : atbegin(r)) return true;
        int self = selfat(r);
        uint8_t c = r.b[r.p];
        if (!self && !arith(c) && !comparison(c)) return false;
        r.p -= self ? self : 1;
        if (arrayends(r)) {
            if (!array(r, nest)) return false;
            if (!emit(r, self ? I_CALL2 : I_PRIM, c, -1)) return false;
        } else if (self) {
            if (!emit(r, I_CALL1, 0, 0)) return false;
        } else {
            return false;   // a monadic primitive: left to the executor
        }
    }
}

// The dfn statement whose tokens end before the structure token at end: its
// instructions appended, their range in *from, *to.
bool statement(Program* g, W start, W end, int16_t* from, int16_t* to) {
    Reader r{linebase(), dfn_stmtlast(end), start, end, g, P(symvecreg()), nullptr};
    *from = int16_t(g->n);
    g->depth = 0;
    if (!expression(r, false, 0)) return false;
    *to = int16_t(g->n);
    return true;
}

bool closes(int id) { return id >= SID_DFNEND && id <= SID_DFNENDOP2; }
bool separates(int id) { return id == SID_DFNDIAMOND || id == SID_DFNLINEEND; }

// The dfn's body, its first statement ending at the structure token at
// entry, each one's end linked to the next one's: guards then one result
// statement (what follows it is never reached).
bool compile(Program* g, W entry) {
    const uint8_t* b = linebase();
    for (W e = entry;;) {
        if (g->nstmts == MAXSTMTS) return false;
        Stmt& st = g->stmts[g->nstmts++];
        int id = b[e];
        if (id == SID_GUARD) {
            W after = dfn_link(e);
            int next = b[after];
            if ((!separates(next) && !closes(next)) || !statement(g, 0, e, &st.cond, &st.condend) ||
                !statement(g, e + 1, after, &st.body, &st.bodyend))
                return false;
            if (closes(next)) return true;
            e = dfn_link(after);
            continue;
        }
        st.cond = st.condend = -1;
        return (separates(id) || closes(id)) && statement(g, 0, e, &st.body, &st.bodyend);
    }
}

struct Run;
using CallFn = bool (*)(Run& r, const Val* alpha, const Val& omega, int depth, Val* out);
struct Run {
    const Program* g;
    UW steps;
    CallFn call;
};

// A call (or a jump back) may go on: not too deep, and no interrupt waiting,
// which is looked at every 1024 steps.
bool goeson(Run& r, int depth) { return depth <= MAXDEPTH && (++r.steps % 1024 != 0 || !intrwaiting()); }

// Instructions from to to: the one value they leave.
bool block(Run& r, int from, int to, const Frame& fr, int depth, Val* out) {
    Val s[STACKSIZE];
    int sp = 0;
    const Program& g = *r.g;
    for (int i = from; i < to; i++) {
        const Ins& in = g.ins[i];
        switch (in.op) {
        case I_SLOT:
            if (!(fr.set >> in.code & 1)) return false;   // not set: the executor says so
            s[sp++] = fr.s[in.code];
            break;
        case I_CONST: s[sp++] = {g.consts[in.code], int8_t(in.code)}; break;
        case I_CALL1:
            if (!r.call(r, nullptr, s[sp - 1], depth + 1, &s[sp - 1])) return false;
            break;
        case I_CALL2: {
            Val a = s[--sp];
            if (!r.call(r, &a, s[sp - 1], depth + 1, &s[sp - 1])) return false;
            break;
        }
        default: {
            int64_t a = s[--sp].v, w = s[sp - 1].v, z;
            switch (in.code) {
            case 2: z = a + w; break;
            case 3: z = a - w; break;
            case 4: z = a * w; break;
            case 6: z = a > w ? a : w; break;
            case 7: z = a < w ? a : w; break;
            case 19: z = a < w; break;
            case 20: z = a <= w; break;
            case 21: z = a == w; break;
            case 22: z = a >= w; break;
            case 23: z = a > w; break;
            default: z = a != w; break;
            }
            // Beyond 32 bits the executor's result is a float or a decimal.
            if (z < INT32_MIN || z > INT32_MAX) return false;
            s[sp - 1] = {z, comparison(in.code) ? V_BOOL : V_MADE};
        }
        }
    }
    *out = s[0];
    return true;
}

// One call of the dfn: the first guard that holds gives the result.
bool dfncall(Run& r, const Val* alpha, const Val& omega, int depth, Val* out) {
    if (!goeson(r, depth)) return false;
    Frame fr;
    fr.s[S_OMEGA] = omega;
    fr.set = 1u << S_OMEGA;
    if (alpha) {
        fr.s[S_ALPHA] = *alpha;
        fr.set |= 1u << S_ALPHA;
    }
    const Program& g = *r.g;
    for (int i = 0; i < g.nstmts; i++) {
        const Stmt& st = g.stmts[i];
        if (st.cond >= 0) {
            Val c;
            if (!block(r, st.cond, st.condend, fr, depth, &c) || (c.v != 0 && c.v != 1)) return false;
            if (!c.v) continue;
        }
        return block(r, st.body, st.bodyend, fr, depth, out);
    }
    return false;   // no result: the executor says so
}

// One call of the traditional function: its lines from the first, its
// result name's value at the end.  A call whose arguments the header does
// not take is left to the executor (its SYNTAX ERROR).
bool fncall(Run& r, const Val* alpha, const Val& omega, int depth, Val* out) {
    const Program& g = *r.g;
    if (!goeson(r, depth) || (alpha ? g.left < 0 : g.left >= 0 && !g.optleft)) return false;
    Frame fr;
    fr.s[g.right] = omega;
    fr.set = 1u << g.right;
    if (alpha) {
        fr.s[g.left] = *alpha;
        fr.set |= 1u << g.left;
    }
    for (int i = 1; i < g.nlines;) {
        const Line& ln = g.lines[i];
        if (ln.kind == L_NONE) {
            i++;
            continue;
        }
        Val v{1, V_BOOL};
        if (ln.from >= 0 && !block(r, ln.from, ln.to, fr, depth, &v)) return false;
        if (ln.kind == L_ASSIGN) {
            fr.s[ln.slot] = v;
            fr.set |= 1u << ln.slot;
            i++;
        } else if (v.v == 1) {
            if (ln.target <= i && !goeson(r, depth)) return false;   // a loop: interrupts are looked at
            i = ln.target;
        } else if (v.v == 0) {   // compress by 0: no branch
            i++;
        } else {
            return false;   // more than one target, or a DOMAIN ERROR: the executor's
        }
    }
    if (!(fr.set >> g.result & 1)) return false;   // no result
    *out = fr.s[g.result];
    return true;
}

// The threads, the profiler and pending triggers leave the run to the executor.
bool nativeready() {
    // With a second thread the executor's safe points give way to it, and
    // they run triggers pending: the native run, which has none, is left to
    // a single thread with none waiting.
    W* threads = threadlist();
    return !sihooks.profline && !sihooks.profleave && !sihooks.profenter && !isref(stateentry(SE_TRIGGERS)) &&
           !(threads && thr_mayswitch(threads));
}

// The value z of a run into the result register: an argument's or a
// constant's own pocket, a shared boolean or a new integer.
void resultof(const Val& z, const Program& g, W alpha, W omega) {
    switch (z.from) {
    case V_MADE: scalres_int(int32_t(z.v)); break;
    case V_BOOL: reg(REG_RESULT).pocket = si_ref(rootarea[z.v ? RW_ONE : RW_ZERO]); break;
    case V_OMEGA: reg(REG_RESULT).pocket = si_ref(omega); break;
    case V_ALPHA: reg(REG_RESULT).pocket = si_ref(alpha); break;
    default: reg(REG_RESULT).pocket = si_ref(P(P(symvecreg())[3 + g.constk[z.from]])[SYM_VALUE]);
    }
}

// ---- traditional functions ------------------------------------------------------------------

constexpr uint8_t SLASH = 64;

// The function's header and lines as they are read: each short name of the
// lines a slot, a label (its line in labels), the function itself or
// nothing known.
struct FnNames {
    int8_t as[SHORTNAMES];
    int64_t labels[SHORTNAMES];
};

// The header's entries as slots: false for a header with anything but plain
// names and labels, one right argument, an optional or plain left one and
// one result.
bool headerslots(Program* g, W* fn, W* code, FnNames* nm) {
    uint32_t hf = fnhdrflags(fn);
    if ((hf & (HF_RESULT | HF_RIGHT)) != (HF_RESULT | HF_RIGHT) ||
        (hf & (HF_RIGHTLIST | HF_RESULTLIST | HF_LOPERAND | HF_ROPERAND)) || !isref(fn[FP_TEMPLATE]))
        return false;
    W* t = P(fn[FP_TEMPLATE]);
    W* syms = P(fn[FP_SYMVEC]);
    W nsyms = W(symveccount(syms));
    if (t[LF_COUNT] > MAXSLOTS) return false;
    std::memset(nm->as, N_OTHER, sizeof nm->as);
    for (W i = 0; i < t[LF_COUNT]; i++) {
        W node = lentry(t, i)[LE_NODE], kind = lentry(t, i)[LE_STATE];
        if (!isref(node) || pkind(P(node)) != PK_SYMBOL) return false;
        int8_t as = int8_t(i);
        int64_t line = 0;
        switch (kind) {
        case BK_RESULT: g->result = as; break;
        case BK_LEFT: g->left = as; break;
        case BK_RIGHT:
            if (g->right >= 0) return false;
            g->right = as;
            break;
        case BK_LOCAL: break;
        case BK_LABEL:
            if (!wholescalar(lentry(t, i)[LE_SAVED], &line)) return false;
            as = N_LABEL;
            break;
        default: return false;
        }
        // (a name the header gives twice is left to the executor)
        for (W k = 0; k < nsyms && k < SHORTNAMES; k++)
            if (syms[3 + k] == node) {
                if (nm->as[k] != N_OTHER) return false;
                nm->as[k] = as;
                nm->labels[k] = line;
            }
    }
    g->optleft = hf & HF_OPTLEFT;
    // Line 0's label names the function: a header name of the same name hides it.
    W self = labelindex(linelabelcode(code, 0));
    if (self >= SHORTNAMES || self >= nsyms || nm->as[self] != N_OTHER) return false;
    nm->as[self] = N_SELF;
    return g->result >= 0 && g->right >= 0;
}

bool stmtfirst(uint8_t c) { return c == TK_LINESTART || c == TK_LABEL; }

// The target of a branch at hand, a whole-number constant or a label: the
// line it goes to, the line count to leave the function; -1 for anything else.
int32_t branchtarget(Reader& r, const FnNames& nm, int32_t nlines) {
    int64_t to;
    uint8_t c = r.b[r.p];
    if (c == TK_CONST) {
        if (!wholescalar(P(r.syms[3 + r.b[r.p - 1]])[SYM_VALUE], &to)) return -1;
        r.p -= 2;
    } else if (namedas(r) == N_LABEL) {
        to = nm.labels[c - TK_NAME];
        r.p -= 1;
    } else {
        return -1;
    }
    // as the line loop takes it: beyond the lines or below 1 it leaves
    return to < 1 || to >= nlines ? nlines : int32_t(to);
}

// Line i, its statement's tokens ending at b[end]: s←x (s the result or a
// local, x such an expression), →T or →C/T.
bool fnline(Program* g, const uint8_t* b, W end, const FnNames& nm, W* syms, int i) {
    Line& ln = g->lines[i];
    Reader r{b, end, 0, 0, g, syms, nm.as};
    g->depth = 0;
    ln.from = int16_t(g->n);
    int32_t to = branchtarget(r, nm, g->nlines);
    if (to >= 0 && (b[r.p] == TK_BRANCH || b[r.p] == SLASH)) {
        ln.kind = L_BRANCH;
        ln.target = to;
        if (b[r.p] == TK_BRANCH) {
            ln.from = -1;
        } else {
            // the compress's left argument: one array
            r.p--;
            if (!array(r, 0)) return false;
        }
        ln.to = int16_t(g->n);
        return b[r.p] == TK_BRANCH && stmtfirst(b[r.p - 1]);
    }
    r.p = end;
    g->n = ln.from;
    if (!expression(r, false, 0) || b[r.p] != TK_ASSIGN) return false;
    r.p--;
    int len, slot = slotat(r, &len);
    if (slot < 0 || !stmtfirst(b[r.p - 1])) return false;
    ln.kind = L_ASSIGN;
    ln.slot = uint8_t(slot);
    ln.to = int16_t(g->n);
    return true;
}

// Whether the function's lines are all such, or lines with nothing to run,
// and it calls itself or jumps back: lines that each run once gain nothing
// over the line loop, whose quick lines take them, and the reading would
// cost each call more than it saves.
bool compilefn(Program* g, W* fn, W* code) {
    FnNames nm;
    if (!headerslots(g, fn, code, &nm)) return false;
    g->nlines = int(codelines(code));
    if (g->nlines > MAXFNLINES) return false;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(code);
    W* syms = P(fn[FP_SYMVEC]);
    for (int i = 1; i < g->nlines; i++) {
        uint32_t e = lineentry(code, uint32_t(i));
        W end = e >> 16;
        if (b[end] == TK_COMMENT) end -= 3;
        if (b[end] == TK_BLANKS) end -= 2;
        if ((e & LM_EMPTY) || stmtfirst(b[end])) {
            g->lines[i] = {L_NONE, 0, -1, -1, 0};
            continue;
        }
        if (!fnline(g, b, end, nm, syms, i)) return false;
    }
    for (int i = 0; i < g->n; i++)
        if (g->ins[i].op == I_CALL1 || g->ins[i].op == I_CALL2) return true;
    for (int i = 1; i < g->nlines; i++)
        if (g->lines[i].kind == L_BRANCH && g->lines[i].target <= i) return true;
    return false;
}

// A node as a line reads it in this namespace, with no trigger and no
// window open on it.
bool plainnode(W* node) { return symhere(node) && !(kindword(node) & (SYMK_TREEMARK | SYMK_WINDOW)); }

// Whether the header names of the call at f, and the function's own name,
// stand where its lines read them: the function's own nodes, in force in
// this namespace, unwatched; the own name meaning the function itself.
bool namesinforce(W* f, W* fn, W* code) {
    W* l = si_headerframe(f);
    W* t = P(fn[FP_TEMPLATE]);
    if (!l || l[LF_COUNT] != t[LF_COUNT]) return false;
    for (W i = 0; i < t[LF_COUNT]; i++) {
        W node = lentry(l, i)[LE_NODE];
        if (node != lentry(t, i)[LE_NODE] || !plainnode(P(node))) return false;
    }
    W* self = P(P(fn[FP_SYMVEC])[3 + labelindex(linelabelcode(code, 0))]);
    return plainnode(self) && symclass(self) == NC_FN && symget(self) == f[FF_FN];
}

}  // namespace

bool scalardfn(W* d) {
    if ((d[DF_FLAGS] & (DFF_KIND | DFF_EACH | DFF_STOPS | DFF_APLDEFN)) != 2 || !nativeready()) return false;
    Val omega{0, V_OMEGA}, alpha{0, V_ALPHA};
    if (!wholescalar(d[DF_OMEGA], &omega.v) || (d[DF_ALPHA] && !wholescalar(d[DF_ALPHA], &alpha.v))) return false;
    Program g;
    if (!compile(&g, d[DF_ENTRY])) return false;
    Run r{&g, 0, dfncall};
    Val z;
    if (!r.call(r, d[DF_ALPHA] ? &alpha : nullptr, omega, 0, &z)) return false;
    resultof(z, g, d[DF_ALPHA], d[DF_OMEGA]);
    return true;
}

bool scalarfn(W* f) {
    W* fn = P(f[FF_FN]);
    W* code = P(fn[FP_CODE]);
    if (!scalarfnmay(fn) || !nativeready() || symvecreg() != fn[FP_SYMVEC]) return false;
    // Read at every run (no record is kept; such a function is short); the
    // mark spares a function of another kind the reading after its first call.
    Program g;
    if (!compilefn(&g, fn, code)) {
        kindword(fn) |= FPK_NOTNATIVE;
        return false;
    }
    W* l = si_headerframe(f);
    W* t = P(fn[FP_TEMPLATE]);
    if (!l) return false;
    W alphav = 0, omegav = 0;
    for (W i = 0; i < t[LF_COUNT] && i < l[LF_COUNT]; i++) {
        W kind = lentry(t, i)[LE_STATE];
        if ((kind == BK_LEFT || kind == BK_RIGHT) && isref(lentry(l, i)[LE_NODE]))
            (kind == BK_LEFT ? alphav : omegav) = symget(P(lentry(l, i)[LE_NODE]));
    }
    bool monadic = kindword(f) & FFK_MONADIC;
    Val omega{0, V_OMEGA}, alpha{0, V_ALPHA};
    if (!wholescalar(omegav, &omega.v) || (!monadic && !wholescalar(alphav, &alpha.v))) return false;
    for (int i = 1; i < g.nlines; i++)
        if (lineentry(code, uint32_t(i)) & (LM_STOP | LM_TRACE | LM_MONITOR)) return false;
    if (!namesinforce(f, fn, code)) return false;
    Run r{&g, 0, fncall};
    Val z;
    if (!r.call(r, monadic ? nullptr : &alpha, omega, 0, &z)) return false;
    resultof(z, g, alphav, omegav);   // may allocate: the frames are read again
    f = sitop();
    symset(P(lentry(si_headerframe(f), g.result)[LE_NODE]), reg(REG_RESULT).pocket, NC_VAR);
    reg(REG_RESULT) = RegisterSlot{};
    f[FF_LINE] = W(g.nlines);
    return true;
}
