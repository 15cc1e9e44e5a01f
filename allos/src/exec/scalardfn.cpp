// Dfns of whole-number scalars run as native code (see scalardfn.h).
#include "exec/scalardfn.h"

#include <cstdint>

#include "exec/dfns.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "memory/eltype.h"
#include "scalar/scalres.h"
#include "state/callfn.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/util.h"

namespace {

// Instructions of the program, postfix: a value pushed, or a function
// applied to the values on top (the left argument topmost).
enum : uint8_t { I_OMEGA, I_ALPHA, I_CONST, I_CALL1, I_CALL2, I_PRIM };
struct Ins {
    uint8_t op, code;   // code: the primitive's, for I_PRIM; the constant's slot, for I_CONST
};

constexpr int MAXINS = 96, MAXSTMTS = 16, MAXCONSTS = 16, STACKSIZE = 16;
// Calls of itself deeper than this go to the executor, which has the room.
constexpr int MAXDEPTH = 200;

// A statement: its guard's instructions (none for a result statement) and
// its result's, as ranges of the program.
struct Stmt {
    int16_t cond, condend, body, bodyend;
};

struct Program {
    Ins ins[MAXINS];
    int n = 0;
    Stmt stmts[MAXSTMTS];
    int nstmts = 0;
    int64_t consts[MAXCONSTS];
    uint8_t constk[MAXCONSTS];   // the constants' symbol-vector indices
    int nconsts = 0;
    int depth = 0, maxdepth = 0;   // of the value stack, while compiling
};

// Where a value stands: an integer made by a primitive, a comparison's
// shared boolean, or an argument or constant passed on as it is (the same
// pocket is the result).
enum : int8_t { V_MADE = -1, V_BOOL = -2, V_OMEGA = -3, V_ALPHA = -4 };
struct Val {
    int64_t v;
    int8_t from;   // V_*, or a constant's slot
};

// The whole number a simple scalar of 32 bits or fewer holds.
bool wholescalar(W v, int64_t* n) {
    if (!simplescalar(v)) return false;
    uint32_t t = ptype(P(v));
    if (!wholetype(t) || t == ET_INT64) return false;
    *n = wholeat(pdata(P(v)), t, 0);
    return true;
}

bool arith(uint8_t c) { return c < 8 && (0xDC >> c & 1); }   // + - × ⌈ ⌊
bool comparison(uint8_t c) { return c >= 19 && c <= 24; }

// Reading one statement's tokens from the right, b[p] the byte at hand;
// the statement begins where p reaches the structure token at start (a
// guard's result: just after its colon) or the one that begins the
// statement ending at the structure token at end.
struct Reader {
    const uint8_t* b;
    W p, start, end;
    Program* g;
};

bool atbegin(const Reader& r) { return r.start ? r.p == r.start : dfn_beginsat(r.p, r.end); }

bool emit(Reader& r, uint8_t op, uint8_t code, int pushes) {
    Program& g = *r.g;
    if (g.n == MAXINS) return false;
    g.ins[g.n++] = {op, code};
    g.depth += pushes;
    if (g.depth > g.maxdepth) g.maxdepth = g.depth;
    return g.maxdepth <= STACKSIZE;
}

bool isdel(const Reader& r) { return r.b[r.p] == TK_SPECIAL && r.b[r.p - 1] == SN_DEL; }

// Whether an array ends at the byte at hand: ⍺, ⍵, a constant or a ).
bool arrayends(const Reader& r) {
    uint8_t t = r.b[r.p];
    return t == TK_CONST || t == TK_RPAR || (t == TK_SPECIAL && (r.b[r.p - 1] == SN_ALPHA || r.b[r.p - 1] == SN_OMEGA));
}

bool expression(Reader& r, bool paren, int nest);

// One array: ⍺, ⍵, a whole-number constant or an expression in parentheses.
bool array(Reader& r, int nest) {
    const uint8_t* b = r.b;
    if (b[r.p] == TK_SPECIAL && (b[r.p - 1] == SN_ALPHA || b[r.p - 1] == SN_OMEGA)) {
        bool alpha = b[r.p - 1] == SN_ALPHA;
        r.p -= 2;
        return emit(r, alpha ? I_ALPHA : I_OMEGA, 0, 1);
    }
    if (b[r.p] == TK_CONST) {
        uint8_t k = b[r.p - 1];
        r.p -= 2;
        Program& g = *r.g;
        if (g.nconsts == MAXCONSTS || !wholescalar(P(P(symvecreg())[3 + k])[SYM_VALUE], &g.consts[g.nconsts]))
            return false;
        g.constk[g.nconsts] = k;
        return emit(r, I_CONST, uint8_t(g.nconsts++), 1);
    }
    if (b[r.p] != TK_RPAR || nest > 8) return false;
    r.p--;
    if (!expression(r, true, nest + 1)) return false;
    r.p--;   // the (
    return true;
}

// An expression from the right: an array, then functions, each with an array
// on its left (dyadic) or none (∇ alone: monadic), up to the statement's
// beginning or, in parentheses, to the (.
bool expression(Reader& r, bool paren, int nest) {
    if (!array(r, nest)) return false;
    for (;;) {
        if (paren ? r.b[r.p] == TK_LPAR : atbegin(r)) return true;
        bool del = isdel(r);
        uint8_t c = r.b[r.p];
        if (!del && !arith(c) && !comparison(c)) return false;
        r.p -= del ? 2 : 1;
        if (arrayends(r)) {
            if (!array(r, nest)) return false;
            if (!emit(r, del ? I_CALL2 : I_PRIM, c, -1)) return false;
        } else if (del) {
            if (!emit(r, I_CALL1, 0, 0)) return false;
        } else {
            return false;   // a monadic primitive: left to the executor
        }
    }
}

// The statement whose tokens end before the structure token at end: its
// instructions appended, their range in *from, *to.
bool statement(Program* g, W start, W end, int16_t* from, int16_t* to) {
    Reader r{linebase(), dfn_stmtlast(end), start, end, g};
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

struct Run {
    const Program* g;
    UW calls;
};

bool call(Run& r, const Val* alpha, const Val& omega, int depth, Val* out);

// Instructions from to to: the one value they leave.
bool block(Run& r, int from, int to, const Val* alpha, const Val& omega, int depth, Val* out) {
    Val s[STACKSIZE];
    int sp = 0;
    const Program& g = *r.g;
    for (int i = from; i < to; i++) {
        const Ins& in = g.ins[i];
        switch (in.op) {
        case I_OMEGA: s[sp++] = omega; break;
        case I_ALPHA:
            if (!alpha) return false;
            s[sp++] = *alpha;
            break;
        case I_CONST: s[sp++] = {g.consts[in.code], int8_t(in.code)}; break;
        case I_CALL1:
            if (!call(r, nullptr, s[sp - 1], depth + 1, &s[sp - 1])) return false;
            break;
        case I_CALL2: {
            Val a = s[--sp];
            if (!call(r, &a, s[sp - 1], depth + 1, &s[sp - 1])) return false;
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
bool call(Run& r, const Val* alpha, const Val& omega, int depth, Val* out) {
    if (depth > MAXDEPTH || (++r.calls % 1024 == 0 && intrwaiting())) return false;
    const Program& g = *r.g;
    for (int i = 0; i < g.nstmts; i++) {
        const Stmt& st = g.stmts[i];
        if (st.cond >= 0) {
            Val c;
            if (!block(r, st.cond, st.condend, alpha, omega, depth, &c) || (c.v != 0 && c.v != 1)) return false;
            if (!c.v) continue;
        }
        return block(r, st.body, st.bodyend, alpha, omega, depth, out);
    }
    return false;   // no result: the executor says so
}

}  // namespace

bool scalardfn(W* d) {
    // With a second thread the executor's safe points give way to it: the
    // native run, which has none, is left to a single thread.
    W* threads = threadlist();
    if ((d[DF_FLAGS] & (DFF_KIND | DFF_EACH | DFF_STOPS | DFF_APLDEFN)) != 2 || sihooks.profline ||
        sihooks.profleave || (threads && thr_mayswitch(threads)))
        return false;
    Val omega{0, V_OMEGA}, alpha{0, V_ALPHA};
    if (!wholescalar(d[DF_OMEGA], &omega.v) || (d[DF_ALPHA] && !wholescalar(d[DF_ALPHA], &alpha.v))) return false;
    Program g;
    if (!compile(&g, d[DF_ENTRY])) return false;
    Run r{&g, 0};
    Val z;
    if (!call(r, d[DF_ALPHA] ? &alpha : nullptr, omega, 0, &z)) return false;
    switch (z.from) {
    case V_MADE: scalres_int(int32_t(z.v)); break;
    case V_BOOL: reg(REG_RESULT).pocket = si_ref(rootarea[z.v ? RW_ONE : RW_ZERO]); break;
    case V_OMEGA: reg(REG_RESULT).pocket = si_ref(d[DF_OMEGA]); break;
    case V_ALPHA: reg(REG_RESULT).pocket = si_ref(d[DF_ALPHA]); break;
    default: reg(REG_RESULT).pocket = si_ref(P(P(symvecreg())[3 + g.constk[z.from]])[SYM_VALUE]);
    }
    return true;
}
