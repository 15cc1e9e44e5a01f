// Function inverses: f⍣¯1 ⍵ gives a y with f y ≡ ⍵, ⍺ f⍣¯1 ⍵ a y with
// ⍺ f y ≡ ⍵.  The function is replaced by one that computes y directly (a
// primitive, an APL-coded definition, or a tree of derived functions whose
// parts are inverse records of the original's parts), which is applied; where
// the replacement is right only for some arguments, f is applied to the
// candidate and the argument must come back.  A few numeric functions are
// solved by Newton iteration.  Every step that may run a defined function
// keeps its state in the inverse frame and resumes through opapply.
#include "operators/inverse.h"

#include <cmath>

#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/deferred.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "scalar/scalfast.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/match.h"
#include "structural/mixed.h"
#include "sysfns/quadvar.h"

namespace {

// Inverse frame: the inverse record, the candidate under verification (for
// a numeric solution the target), the right argument of the application (the
// current estimate), its left argument (g of the estimate), and the
// verification flag (the iteration count).
enum : int { IF_REC = 5, IF_CAND = 6, IF_OMEGA = 7, IF_ALPHA = 8, IF_FLAG = 9 };
enum : int { INV_MONADIC = 1, INV_RIGHT = 2, INV_LEFT = 3, INV_VERIFY = 4, INV_SPLIT = 5, INV_JOIN = 6,
             INV_SOLVE = 7 };

constexpr W CODE_POWER = 72, CODE_COMPOSE = 56, CODE_EACH = 71, CODE_COMMUTE = 74, CODE_DOT = 68;
constexpr W CODE_REDUCE = 64, CODE_SCAN = 66, CODE_SCANFIRST = 67, CODE_AXISOP = 98, CODE_NSFN = 69, CODE_AT = 93;
constexpr W CODE_JOT = 56;   // the left operand of an outer product
constexpr W F_PLUS = 2, F_MINUS = 3, F_TIMES = 4, F_DIVIDE = 5, F_MAX = 6, F_POWER = 8, F_LOG = 9, F_RESIDUE = 10;
constexpr W F_BANG = 11, F_CIRCLE = 12, F_NOT = 14, F_EQ = 21, F_NE = 24, F_MATCH = 30, F_NOTMATCH = 31;
constexpr W F_RHO = 32, F_CAT = 33, F_CATFIRST = 34, F_IOTA = 35, F_UP = 36, F_DOWN = 37, F_GRADEDOWN = 39;
constexpr W F_GRADEUP = 40, F_TRANSPOSE = 41, F_ROTATE = 42, F_ROTATEFIRST = 43, F_DECODE = 45, F_ENCODE = 46;
constexpr W F_EXECUTE = 47, F_FORMAT = 48, F_DOMINO = 49, F_ENCLOSE = 50, F_DISCLOSE = 51, F_REPL = 64;
constexpr W F_REPLFIRST = 65, F_EXPAND = 66, F_EXPANDFIRST = 67, F_NEST = 79, F_LEFT = 82, F_RIGHT = 83;
constexpr W ID_OMEGA = 262, ID_PAIR = 263, ID_ALPHA = 261;
constexpr int REG_S1 = 5, REG_S2 = 6, REG_S3 = 7;

[[noreturn]] void inverror(uint32_t en, int line) { aplerror(en, 0, 0, "inverse", line); }

int mlvalue() { return sysvarint(SV_QML, 1); }
W mixcode() { return mlvalue() < 2 ? F_UP : F_DISCLOSE; }
W firstcode() { return mlvalue() < 2 ? F_DISCLOSE : F_UP; }
// The mix and first codes in words that the tree builders read through a
// pointer.
const W* firstmix() {
    static W code;
    code = mixcode();
    return &code;
}
const W* firstcodeword() {
    static W code;
    code = firstcode();
    return &code;
}

W* frame() { return sitop(); }
// The function being inverted: the inverse record's left operand.
W target() { return P(frame()[IF_REC])[DR_LEFT]; }
int kindof(W rec) { return int((kindword(P(rec)) >> 8) & 0xFF); }
void setkind(W* rec, int kind) { kindword(rec) = (kindword(rec) & ~0xFF00u) | uint32_t(kind) << 8; }

// ---- trees ---------------------------------------------------------------------------------
// Operands are read through pointers to words that compaction relocates (a
// register slot, a frame word) or that hold codes, after the allocation.

// A record (count 1) of l, code, r, each operand with one more reference.
W node(const W* l, W code, const W* r) {
    W* p = mkderived(code);
    p[DR_LEFT] = si_ref(l ? *l : 0);
    p[DR_RIGHT] = si_ref(r ? *r : 0);
    return A(p);
}
// Of codes only (codes never move).
W node(W l, W code, W r) { return node(&l, code, &r); }
// Hold v (one reference more) in scratch register s, which compaction
// relocates; the word to read it through.  Nothing that runs a function may
// come between this and the release.
const W* hold(int s, W v) {
    reg(s).pocket = si_ref(v);
    return &reg(s).pocket;
}
void drop(int s) { slotrelease(&reg(s).pocket); }
// The inverse record of kind k of *f.
W invrec(const W* f, int k) {
    W v = node(f, CODE_POWER, nullptr);
    setkind(P(v), k);
    return v;
}
// The function register takes v (a record with its one reference, or a code).
void setfn(W v) {
    si_drop(&fnreg());
    fnreg() = v;
}
void verifyflag() { frame()[IF_FLAG] = 1; }

// ---- the steps -----------------------------------------------------------------------------

void invdone();

// Apply the replacement in the function register to the argument registers.
void applyrepl() {
    execflags[XF_NEEDRESULT] = 1;
    applyfn(APPLY_FILLS);
    invdone();
}

// Compare f applied to the candidate with the argument that must come back.
void invcompare() {
    W* f = frame();
    if (!arrmatch(reg(REG_RESULT).pocket, f[IF_OMEGA])) inverror(ERR_DOMAIN, 1403);
    slotrelease(&reg(REG_RESULT).pocket);
    f = frame();
    reg(REG_RESULT).pocket = f[IF_CAND];
    f[IF_CAND] = 0;
    si_pop();
}

// The candidate is in the result register: verify it or finish.
void invdone() {
    W* f = frame();
    if (!f[IF_FLAG]) return si_pop();
    int kind = kindof(f[IF_REC]);
    f[IF_CAND] = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    // the record is resumed as a verification from now on
    reg(REG_S1).pocket = f[IF_REC];
    f[IF_REC] = 0;
    pocketunshare(&reg(REG_S1).pocket);
    setkind(P(reg(REG_S1).pocket), INV_VERIFY);
    f = frame();
    f[IF_REC] = reg(REG_S1).pocket;
    reg(REG_S1) = RegisterSlot{0, 0, 0};
    W c = si_ref(f[IF_CAND]);
    if (kind == INV_LEFT) {
        reg(REG_LEFT).pocket = c;
        reg(REG_RIGHT).pocket = si_ref(f[IF_OMEGA]);
        si_drop(&f[IF_OMEGA]);
        f[IF_OMEGA] = f[IF_ALPHA];   // the result to reach
        f[IF_ALPHA] = 0;
    } else {
        reg(REG_LEFT).pocket = kind == INV_RIGHT ? si_ref(f[IF_ALPHA]) : 0;
        reg(REG_RIGHT).pocket = c;
    }
    fnreg() = si_ref(target());
    execflags[XF_NEEDRESULT] = 1;
    applyfn(APPLY_FILLS);
    invcompare();
}

// ⍺ f ⍵ for a primitive f and two values, the argument registers empty;
// the result is returned.
W callfn2(W l, W f, W r) {
    reg(REG_LEFT).pocket = si_ref(l);
    reg(REG_RIGHT).pocket = si_ref(r);
    fnreg() = si_ref(f);
    applyfn(0);
    W z = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    return z;
}

// ---- Newton iteration ----------------------------------------------------------------------

constexpr double NEWTON_STEP = 1e-7;

// g¨ of the estimate x and x + step.
void solvestep() {
    if (frame()[IF_FLAG] > 999) inverror(ERR_DOMAIN, 2697);
    ProtectedLocal step;
    protpush(&step, A(mkfloat(NEWTON_STEP)));
    W next = callfn2(frame()[IF_OMEGA], F_PLUS, step.pocket);
    protdrop(&step);
    protpush(&step, next);
    W* pair = getarray(ET_NESTED, 1, 2);
    static_cast<W*>(pdata(pair))[0] = si_ref(frame()[IF_OMEGA]);
    static_cast<W*>(pdata(pair))[1] = step.pocket;
    step.pocket = 0;
    protdrop(&step);
    reg(REG_RIGHT).pocket = A(pair);
    pocketsimplify(&reg(REG_RIGHT).pocket);
    setfn(node(hold(REG_S1, P(frame()[IF_REC])[DR_LEFT]), CODE_EACH, nullptr));
    drop(REG_S1);
    execflags[XF_NEEDRESULT] = 1;
    applyfn(0);
}

// g¨ returned: stop at the target, or move the estimate on.
bool solvenext() {
    if (pkind(P(reg(REG_RESULT).pocket)) != PK_NESTED) {
        reg(REG_S1) = reg(REG_RESULT);
        reg(REG_RESULT) = RegisterSlot{0, 0, 0};
        tonested(&reg(REG_S1).pocket);
        reg(REG_RESULT) = reg(REG_S1);
        reg(REG_S1) = RegisterSlot{0, 0, 0};
    }
    ProtectedLocal v[3];   // g(x + step), then the differences
    protpushn(v, 3);
    W* z = P(reg(REG_RESULT).pocket);
    W* f = frame();
    si_drop(&f[IF_ALPHA]);
    f[IF_ALPHA] = si_ref(static_cast<W*>(pdata(z))[0]);
    v[0].pocket = si_ref(static_cast<W*>(pdata(z))[1]);
    slotrelease(&reg(REG_RESULT).pocket);
    if (arrmatch(frame()[IF_CAND], frame()[IF_ALPHA])) {
        prot_cutback(&v[2]);
        f = frame();
        reg(REG_RESULT).pocket = f[IF_OMEGA];
        f[IF_OMEGA] = 0;
        si_pop();
        return false;
    }
    // x - (g x - t) × step ÷ (g(x + step) - g x)
    v[1].pocket = callfn2(frame()[IF_ALPHA], F_MINUS, frame()[IF_CAND]);
    v[2].pocket = callfn2(v[0].pocket, F_MINUS, frame()[IF_ALPHA]);
    si_drop(&v[0].pocket);
    v[0].pocket = A(mkfloat(NEWTON_STEP));
    W q = callfn2(v[0].pocket, F_DIVIDE, v[2].pocket);
    si_drop(&v[2].pocket);
    v[2].pocket = q;
    q = callfn2(v[1].pocket, F_TIMES, v[2].pocket);
    si_drop(&v[2].pocket);
    v[2].pocket = q;
    q = callfn2(frame()[IF_OMEGA], F_MINUS, v[2].pocket);
    prot_cutback(&v[2]);
    f = frame();
    si_drop(&f[IF_OMEGA]);
    f[IF_OMEGA] = q;
    f[IF_FLAG]++;
    return true;
}

void invsolve(int resume) {
    if (!resume) {
        // the target from the record, the estimate from the right argument
        W* f = frame();
        f[IF_CAND] = si_ref(P(f[IF_REC])[DR_RIGHT]);
        f[IF_FLAG] = 0;
        opdrop_w2();
        si_drop(&fnreg());
        solvestep();
    }
    while (solvenext()) solvestep();
}

// A numeric solution of g y ≡ t from the start value x: the function the kind-7 record, the right register x.
// register takes the kind-7 record, the right register x, taken from
// scratch register xs.
void newton(const W* g, const W* t, int xs) {
    W v = node(g, CODE_POWER, t);
    setkind(P(v), INV_SOLVE);
    setfn(v);
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = reg(xs).pocket;
    reg(xs) = RegisterSlot{0, 0, 0};
}
constexpr double NEWTON_START = 1.00000000000001;

// ---- catenation --------------------------------------------------------------------------------

// ⍺,y ≡ ⍵ (kind 2) or y,⍺ ≡ ⍵ (kind 3, the registers exchanged first): drop
// ⍺'s part of ⍵ along the axis, and the axis itself when one slice remains.
void invcat(W f, int kind) {
    if (kind == INV_LEFT) std::swap(reg(REG_LEFT), reg(REG_RIGHT));
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    uint32_t lr = isarray(l) ? prank(l) : 0, rr = isarray(r) ? prank(r) : 0;
    int64_t a;
    if (reg(REG_AXIS).pocket) {
        W* x = P(reg(REG_AXIS).pocket);
        if (!isarray(x) || pocketcount(x) != 1) inverror(ERR_LENGTH, 2472);
        AccCursor c;
        acc_openas(&c, &reg(REG_AXIS).pocket, ET_FLOAT);
        a = int64_t(std::ceil(c.value.d - curio()));
        slotrelease(&reg(REG_AXIS).pocket);
    } else {
        a = f == F_CAT ? int64_t(lr > rr ? lr : rr) - 1 : 0;
    }
    l = P(reg(REG_LEFT).pocket);
    r = P(reg(REG_RIGHT).pocket);
    if (rr == 0 || rr < lr) inverror(ERR_RANK, 1308);
    if (a < 0 || a >= int64_t(rr)) aplerror(ERR_RANK, 43, 0, "inverse", 1311);
    int64_t d = lr == rr ? int64_t(pshape(l)[a]) : 1;
    bool oneslice = d == int64_t(pshape(r)[a]) - 1;
    UW shape[15];
    uint32_t n = 0;
    for (uint32_t i = 0; i < rr; i++)
        if (int64_t(i) != a) shape[n++] = pshape(r)[i];
    slotrelease(&reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = A(mkint(int32_t(kind == INV_LEFT ? -d : d)));
    reg(REG_AXIS).pocket = A(mkint(int32_t(a + curio())));
    fnreg() = F_DOWN;
    applyfn(0);
    if (oneslice) {
        ztow();
        UW c = 1;
        for (uint32_t i = 0; i < n; i++) c *= shape[i];
        reshapesame(n, shape, c);
        slotrelease(&reg(REG_RIGHT).pocket);
    }
    verifyflag();
    invdone();
}

// ---- derived functions and trains ------------------------------------------------------------

void invmonadic();
void invdyadic();
void invleft();

// The function register's record replaced by its inverse of kind k, then run
// by that kind's rules.
void invkind(int k) {
    if (k == INV_RIGHT) return invdyadic();
    if (k == INV_LEFT) return invleft();
    invmonadic();
}

// 1 when v is built only of primitive functions, operators and arrays.
bool isprimtree(W v) {
    for (int depth = 0; depth < 64; depth++) {
        if (!isref(v)) return v < CODE_SYSFIRST;
        W* p = P(v);
        if (pkind(p) != PK_DERIVED) return objclass(v, 0) != 3;
        if (!isprimtree(p[DR_LEFT]) || !isprimtree(p[DR_RIGHT])) return false;
        if (!(kindword(p) & DR_TRAIN) && !isref(p[DR_OP])) return true;
        v = p[DR_OP];
    }
    return false;
}

// The record in the function register rebuilt under op with its left
// operand's inverse of the kind and the same right operand, and applied.
void invoperand(W op, int kind) {
    reg(REG_S1).pocket = invrec(hold(REG_S2, P(fnreg())[DR_LEFT]), kind);
    drop(REG_S2);
    setfn(node(&reg(REG_S1).pocket, op, hold(REG_S2, P(fnreg())[DR_RIGHT])));
    drop(REG_S1);
    drop(REG_S2);
    applyrepl();
}

void invcompose(int kind) {
    W* rec = P(fnreg());
    bool lf = objclass(rec[DR_LEFT], 0) == 3, rf = objclass(rec[DR_RIGHT], 0) == 3;
    bool dyadic = reg(REG_LEFT).pocket != 0;
    if (!lf) {   // A∘g: A g y ≡ ⍵
        if (dyadic) inverror(ERR_SYNTAX, 1487);
        reg(REG_LEFT).pocket = si_ref(rec[DR_LEFT]);
        setfn(invrec(hold(REG_S1, rec[DR_RIGHT]), INV_RIGHT));
        drop(REG_S1);
        return applyrepl();
    }
    if (!rf) {   // f∘B: y f B ≡ ⍵
        if (dyadic) inverror(ERR_SYNTAX, 1474);
        reg(REG_LEFT) = reg(REG_RIGHT);
        reg(REG_RIGHT).pocket = si_ref(rec[DR_RIGHT]);
        setfn(invrec(hold(REG_S1, rec[DR_LEFT]), INV_LEFT));
        drop(REG_S1);
        return applyrepl();
    }
    // y f (g k) ≡ t: g meets only the known k, so undo f in its left argument
    if (kind == INV_LEFT) return invoperand(CODE_COMPOSE, INV_LEFT);
    // f∘g: undo f (bound to ⍺ when there is one), then g
    reg(REG_S1).pocket = fnreg();
    fnreg() = 0;
    if (dyadic) {
        reg(REG_S2).pocket = node(&reg(REG_LEFT).pocket, CODE_COMPOSE, hold(REG_S3, P(reg(REG_S1).pocket)[DR_LEFT]));
        drop(REG_S3);
        slotrelease(&reg(REG_LEFT).pocket);
    } else {
        reg(REG_S2).pocket = si_ref(P(reg(REG_S1).pocket)[DR_LEFT]);
    }
    reg(REG_S3).pocket = invrec(&reg(REG_S2).pocket, INV_MONADIC);
    slotrelease(&reg(REG_S2).pocket);
    hold(REG_S2, P(reg(REG_S1).pocket)[DR_RIGHT]);
    W g = invrec(&reg(REG_S2).pocket, INV_MONADIC);
    slotrelease(&reg(REG_S2).pocket);
    reg(REG_S2).pocket = g;
    setfn(node(&reg(REG_S2).pocket, CODE_COMPOSE, &reg(REG_S3).pocket));
    for (int s : {REG_S1, REG_S2, REG_S3}) slotrelease(&reg(s).pocket);
    applyrepl();
}

void invcommute(int kind) {
    W f = P(fnreg())[DR_LEFT];
    if (kind != INV_MONADIC) {   // ⍺ f⍨ y ≡ ⍵ is y f ⍺ ≡ ⍵: the other dyadic kind
        reg(REG_S1).pocket = invrec(hold(REG_S2, f), kind == INV_RIGHT ? INV_LEFT : INV_RIGHT);
        drop(REG_S2);
        setfn(node(&reg(REG_S1).pocket, CODE_COMMUTE, nullptr));
        drop(REG_S1);
        return applyrepl();
    }
    if (f == F_PLUS || f == F_TIMES) {   // ⍵+⍵ and ⍵×⍵
        reg(REG_S1).pocket = A(mkfloat(0.5));
        setfn(node(f == F_PLUS ? &F_TIMES : &F_POWER, CODE_COMPOSE, &reg(REG_S1).pocket));
        slotrelease(&reg(REG_S1).pocket);
        return applyrepl();
    }
    if (!isprimtree(fnreg())) inverror(ERR_DOMAIN, 1547);
    reg(REG_S1).pocket = fnreg();
    fnreg() = 0;
    reg(REG_S2).pocket = A(mkfloat(NEWTON_START));
    newton(&reg(REG_S1).pocket, &reg(REG_RIGHT).pocket, REG_S2);
    drop(REG_S1);
    applyrepl();
}

void invproduct(int kind) {
    if (!reg(REG_LEFT).pocket) inverror(ERR_SYNTAX, 1563);
    W* rec = P(fnreg());
    if (rec[DR_LEFT] == F_PLUS && rec[DR_RIGHT] == F_TIMES) {   // solved by matrix division
        if (kind == INV_RIGHT) setfn(node(F_DOMINO, CODE_COMMUTE, 0));
        else setfn(F_DOMINO);
        return applyrepl();
    }
    if (rec[DR_LEFT] != CODE_JOT) inverror(ERR_NONCE, 1622);
    // ∘.g: y from the first cell of the target
    if (kind == INV_LEFT) {   // the known argument left, the target transposed right
        ProtectedLocal arg[2];
        protpushn(arg, 2);
        arg[0].pocket = reg(REG_RIGHT).pocket;
        arg[1].pocket = reg(REG_LEFT).pocket;
        reg(REG_LEFT) = reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
        W t = callfn2(0, F_TRANSPOSE, arg[1].pocket);
        reg(REG_LEFT).pocket = arg[0].pocket;
        arg[0].pocket = 0;
        reg(REG_RIGHT).pocket = t;
        prot_cutback(&arg[1]);
    }
    W* k = P(reg(REG_LEFT).pocket);
    W* t = P(reg(REG_RIGHT).pocket);
    uint32_t kr = isarray(k) ? prank(k) : 0, tr = isarray(t) ? prank(t) : 0;
    if (kr > tr) inverror(ERR_RANK, 1592);
    for (uint32_t i = 0; i < kr; i++)
        if (pshape(t)[i] == 0) inverror(ERR_DOMAIN, 1600);
    UW shape[15], c = 1;
    for (uint32_t i = kr; i < tr; i++) c *= shape[i - kr] = pshape(t)[i];
    // K's first item and T's first cell
    acc_item(&reg(REG_S1).pocket, P(reg(REG_LEFT).pocket), 0);
    slotrelease(&reg(REG_LEFT).pocket);
    reg(REG_LEFT) = reg(REG_S1);
    reg(REG_S1) = RegisterSlot{0, 0, 0};
    reshape(tr - kr, shape, c);
    ztow();
    if (kind == INV_LEFT) std::swap(reg(REG_LEFT), reg(REG_RIGHT));
    setfn(invrec(hold(REG_S1, P(fnreg())[DR_RIGHT]), kind));
    drop(REG_S1);
    applyrepl();
}

// A train record (count 1) of l, the middle function m and r (0 for an atop
// (l m)), each with one more reference.
W trainnode(const W* l, const W* m, const W* r) {
    W v = node(l, 0, r);
    P(v)[DR_OP] = si_ref(*m);
    kindword(P(v)) |= DR_TRAIN;
    return v;
}

// The inverse of f\ for any other f: with F = f⍣¯1 in the right argument,
// y₁ = ⍵₁ and yₖ = yₖ₋₁ F (… (y₂ F (y₁ F ⍵ₖ))), the rows of the last axis
// one by one.  Built as mix∘(step/)∘((,∘(⊂⍬))∘⌽), where ⍺ step ⍵ is
// ⍵ , F/ (⌽⍵),⊂⍺: the items found so far, then the next one.
void invscanany() {
    ProtectedLocal t[4];   // the parts as they are built
    protpushn(t, 4);
    W& a = t[0].pocket;
    W& b = t[1].pocket;
    W& c = t[2].pocket;
    W& d = t[3].pocket;
    a = invrec(hold(REG_S1, P(fnreg())[DR_LEFT]), INV_RIGHT);
    drop(REG_S1);
    b = node(&a, CODE_REDUCE, nullptr);   // F/
    slotrelease(&a);
    a = trainnode(&F_ROTATE, &F_RIGHT, nullptr);   // ⌽⍵
    c = trainnode(&F_ENCLOSE, &F_LEFT, nullptr);   // ⊂⍺
    d = trainnode(&a, &F_CAT, &c);
    slotrelease(&a);
    slotrelease(&c);
    a = trainnode(&b, &d, nullptr);   // F/ (⌽⍵),⊂⍺
    slotrelease(&b);
    slotrelease(&d);
    b = trainnode(&F_RIGHT, &F_CAT, &a);   // the step
    slotrelease(&a);
    a = node(&b, CODE_REDUCE, nullptr);
    slotrelease(&b);
    b = node(firstmix(), CODE_COMPOSE, &a);
    slotrelease(&a);
    W* z = getarray(ET_NESTED, 0, 1);   // ⊂⍬
    static_cast<W*>(pdata(z))[0] = si_ref(rootarea[RW_ZILDE]);
    c = A(z);
    a = node(&F_CAT, CODE_COMPOSE, &c);
    slotrelease(&c);
    c = node(&a, CODE_COMPOSE, &F_ROTATE);
    setfn(node(&b, CODE_COMPOSE, &c));
    prot_cutback(&t[3]);
    applyrepl();
}

// The inverse of f\: differences for + × = ≠, alternating pairs for - ÷.
void invscan() {
    if (reg(REG_LEFT).pocket) inverror(ERR_SYNTAX, 1912);
    W* r = P(reg(REG_RIGHT).pocket);
    if (!isarray(r) || prank(r) == 0 || pshape(r)[prank(r) - 1] <= 1) {
        setfn(F_RIGHT);
        return applyrepl();
    }
    switch (P(fnreg())[DR_LEFT]) {
    case F_PLUS: run_apldefn(0, "{m←0×¯1↓⍴⍵ ⋄ (((¯1↓⍴⍵),1)↑⍵),((m,1)↓⍵)-(m,¯1)↓⍵}");
    case F_TIMES: run_apldefn(0, "{m←0×¯1↓⍴⍵ ⋄ (((¯1↓⍴⍵),1)↑⍵),((m,1)↓⍵)÷(m,¯1)↓⍵}");
    case F_EQ: run_apldefn(0, "{m←0×¯1↓⍴⍵ ⋄ b←~⍵ ⋄ (((¯1↓⍴⍵),1)↑⍵),((m,1)↓⍵)=(m,¯1)↓⍵}");
    case F_NE: run_apldefn(0, "{m←0×¯1↓⍴⍵ ⋄ b←~⍵ ⋄ (((¯1↓⍴⍵),1)↑⍵),((m,1)↓⍵)≠(m,¯1)↓⍵}");
    // y₂ = ⍵₁ f ⍵₂, y₃ = ⍵₃ f ⍵₂, y₄ = ⍵₃ f ⍵₄ ...: the pair's order alternates
    case F_MINUS:
        run_apldefn(0, "{m←0×¯1↓⍴⍵ ⋄ a←(m,¯1)↓⍵ ⋄ b←(m,1)↓⍵ ⋄ e←(⍴b)⍴(¯1↑⍴b)⍴1 0 ⋄ "
                       "(((¯1↓⍴⍵),1)↑⍵),((e×a)+(~e)×b)-(e×b)+(~e)×a}");
    case F_DIVIDE:
        run_apldefn(0, "{m←0×¯1↓⍴⍵ ⋄ a←(m,¯1)↓⍵ ⋄ b←(m,1)↓⍵ ⋄ e←(⍴b)⍴(¯1↑⍴b)⍴1 0 ⋄ "
                       "(((¯1↓⍴⍵),1)↑⍵),((e×a)+(~e)×b)÷(e×b)+(~e)×a}");
    default: return invscanany();
    }
}

// The axis register read as one number: LENGTH ERROR unless it holds one item.
double invaxisread() {
    W* x = P(reg(REG_AXIS).pocket);
    if (!isarray(x) || pocketcount(x) != 1) inverror(ERR_LENGTH, 2472);
    AccCursor c;
    acc_openas(&c, &reg(REG_AXIS).pocket, ET_FLOAT);
    double k = c.value.d;
    reg(REG_AXIS).data = reg(REG_AXIS).cursor = 0;
    return k;
}

// An integer vector of n items in origin ⎕IO: axis i goes to place to(i).
template <class To>
W axisvector(uint32_t n, To to) {
    W* v = getarray(ET_INT32, 1, n);
    for (uint32_t i = 0; i < n; i++) static_cast<int32_t*>(pdata(v))[i] = int32_t(to(i) + curio());
    return A(v);
}

// g⍣¯1 along axis k of the axis register, g in scratch register gs (a code
// or a record, released here): the axis moved to the last place, the
// last-axis inverse applied, the axes put back: (Q∘⍉)∘F∘(P∘⍉).  With a left
// argument F is (⍺∘g)⍣¯1.
void invaxismove(int gs, int kind) {
    double k = invaxisread();
    if (k != std::floor(k)) inverror(ERR_DOMAIN, 2483);
    W* w = P(reg(REG_RIGHT).pocket);
    uint32_t n = isarray(w) ? prank(w) : 0;
    double jd = k - curio();
    if (jd < 0 || jd >= n) inverror(ERR_RANK, 2529);
    uint32_t j = uint32_t(jd);
    slotrelease(&reg(REG_AXIS).pocket);
    if (reg(REG_LEFT).pocket) {
        W bound = node(&reg(REG_LEFT).pocket, CODE_COMPOSE, &reg(gs).pocket);
        slotrelease(&reg(gs).pocket);
        reg(gs).pocket = bound;
        slotrelease(&reg(REG_LEFT).pocket);
    }
    ProtectedLocal t[3];   // F, P∘⍉, Q∘⍉
    protpushn(t, 3);
    t[0].pocket = invrec(&reg(gs).pocket, kind);
    slotrelease(&reg(gs).pocket);
    t[2].pocket = axisvector(n, [j, n](uint32_t i) { return i < j ? i : i > j ? i - 1 : n - 1; });
    t[1].pocket = node(&t[2].pocket, CODE_COMPOSE, &F_TRANSPOSE);
    slotrelease(&t[2].pocket);
    t[2].pocket = axisvector(n, [j, n](uint32_t i) { return i < j ? i : i + 1 < n ? i + 1 : j; });
    W q = node(&t[2].pocket, CODE_COMPOSE, &F_TRANSPOSE);
    slotrelease(&t[2].pocket);
    t[2].pocket = q;
    q = node(&t[0].pocket, CODE_COMPOSE, &t[1].pocket);   // F∘(P∘⍉)
    slotrelease(&t[0].pocket);
    t[0].pocket = q;
    setfn(node(&t[2].pocket, CODE_COMPOSE, &t[0].pocket));
    prot_cutback(&t[2]);
    applyrepl();
}

// ⍺ f[k] y ≡ ⍵ (or y f[k] ⍵ ≡ ⍺) for a scalar function f, k in scratch
// register 7: the argument of lower rank is extended along the axis to the
// other's shape, as Z +[k] it with Z the zeros of that shape, and F (f⍣¯1
// of the call's kind) applied; of equal ranks the axis takes both arguments:
// (⊃⊂[k]⍺) F (⊃⊂[k]⍵).
void invaxisscalar(W f, int kind) {
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    uint32_t lr = isarray(l) ? prank(l) : 0, rr = isarray(r) ? prank(r) : 0;
    si_drop(&fnreg());
    ProtectedLocal t[3];   // F, the pieces, the rest
    protpushn(t, 3);
    t[0].pocket = invrec(&f, kind);
    if (lr != rr) {   // Z∘(+[k]) on the argument of lower rank
        opdrop_w2();
        t[2].pocket = lr < rr ? callfn2(rootarea[RW_ZERO], F_TIMES, frame()[IF_OMEGA])
                              : callfn2(frame()[IF_ALPHA], F_TIMES, rootarea[RW_ZERO]);
        reg(REG_LEFT).pocket = si_ref(frame()[IF_ALPHA]);
        reg(REG_RIGHT).pocket = si_ref(frame()[IF_OMEGA]);
        t[1].pocket = node(&F_PLUS, CODE_AXISOP, &reg(REG_S3).pocket);
        W zk = node(&t[2].pocket, CODE_COMPOSE, &t[1].pocket);
        slotrelease(&t[1].pocket);
        t[1].pocket = zk;
        if (lr > rr) {   // ⍺ F (Z +[k] ⍵)
            setfn(node(&t[0].pocket, CODE_COMPOSE, &t[1].pocket));
        } else {   // (Z +[k] ⍺) F ⍵ as ((F⍨)∘(Z∘(+[k])))⍨
            slotrelease(&t[2].pocket);
            t[2].pocket = node(&t[0].pocket, CODE_COMMUTE, nullptr);
            W c = node(&t[2].pocket, CODE_COMPOSE, &t[1].pocket);
            slotrelease(&t[2].pocket);
            t[2].pocket = c;
            setfn(node(&t[2].pocket, CODE_COMMUTE, nullptr));
        }
    } else {   // ((X⍨)∘G)⍨ with G first∘(⊂[k]) and X F∘G
        t[1].pocket = node(&F_ENCLOSE, CODE_AXISOP, &reg(REG_S3).pocket);
        t[2].pocket = node(firstcodeword(), CODE_COMPOSE, &t[1].pocket);
        slotrelease(&t[1].pocket);
        t[1].pocket = node(&t[0].pocket, CODE_COMPOSE, &t[2].pocket);   // X
        slotrelease(&t[0].pocket);
        t[0].pocket = node(&t[1].pocket, CODE_COMMUTE, nullptr);
        slotrelease(&t[1].pocket);
        t[1].pocket = node(&t[0].pocket, CODE_COMPOSE, &t[2].pocket);
        setfn(node(&t[1].pocket, CODE_COMMUTE, nullptr));
    }
    drop(REG_S3);
    prot_cutback(&t[2]);
    applyrepl();
}

// f[k]⍣¯1: scalar functions extend the argument of lower rank along the
// axis first, catenation drops along it, and the structural functions and
// scans move it to the end.
void invaxis(int kind) {
    W* rec = P(fnreg());
    W f = rec[DR_LEFT];
    bool dyadic = reg(REG_LEFT).pocket != 0;
    switch (f) {
    case F_PLUS: case F_MINUS: case F_TIMES: case F_DIVIDE: case F_POWER: case F_LOG: case F_RESIDUE:
    case F_BANG: case F_CIRCLE: case F_NOT: case F_EQ: case F_NE:
        if (!dyadic) inverror(ERR_SYNTAX, 1728);
        hold(REG_S3, rec[DR_RIGHT]);
        return invaxisscalar(f, kind);
    case F_CAT: case F_CATFIRST:
        if (!dyadic) inverror(ERR_DOMAIN, 1656);
        hold(REG_AXIS, rec[DR_RIGHT]);
        si_drop(&fnreg());
        return invcat(f, kind);
    default: break;
    }
    hold(REG_AXIS, rec[DR_RIGHT]);
    // ⊖ ⌿ ⍀ with an axis are ⌽ / \ with it
    switch (f) {
    case F_ROTATE: case F_ROTATEFIRST: reg(REG_S1).pocket = F_ROTATE; return invaxismove(REG_S1, kind);
    case F_REPL: case F_REPLFIRST: reg(REG_S1).pocket = F_REPL; return invaxismove(REG_S1, kind);
    case F_EXPAND: case F_EXPANDFIRST: reg(REG_S1).pocket = F_EXPAND; return invaxismove(REG_S1, kind);
    default: break;
    }
    if (!isrecord(f)) inverror(ERR_DOMAIN, 1699);
    W op = P(f)[DR_OP];
    if ((kindword(P(f)) & DR_TRAIN) || (op != CODE_SCAN && op != CODE_SCANFIRST)) inverror(ERR_DOMAIN, 1695);
    // f\[k] and f⍀[k]: f\ along k
    reg(REG_S1).pocket = node(hold(REG_S2, P(f)[DR_LEFT]), CODE_SCAN, nullptr);
    drop(REG_S2);
    invaxismove(REG_S1, kind);
}

void invderived(int kind) {
    W* rec = P(fnreg());
    switch (rec[DR_OP]) {
    case 0:
        setfn(si_ref(rec[DR_LEFT]));
        return invkind(kind);
    case CODE_COMPOSE: return invcompose(kind);
    case CODE_NSFN:
    case CODE_EACH:
    case CODE_AT: return invoperand(rec[DR_OP], kind);   // (f¨)⍣¯1 is (f⍣¯1)¨
    case CODE_COMMUTE: return invcommute(kind);
    case CODE_DOT: return invproduct(kind);
    case CODE_SCAN: return invscan();
    case CODE_AXISOP: return invaxis(kind);
    case CODE_SCANFIRST: {   // ⍉∘((f\)⍣¯1)∘⍉
        if (reg(REG_LEFT).pocket) inverror(ERR_SYNTAX, 1912);
        reg(REG_S1).pocket = node(hold(REG_S3, rec[DR_LEFT]), CODE_SCAN, nullptr);
        drop(REG_S3);
        reg(REG_S2).pocket = invrec(&reg(REG_S1).pocket, INV_MONADIC);
        slotrelease(&reg(REG_S1).pocket);
        reg(REG_S1).pocket = node(&F_TRANSPOSE, CODE_COMPOSE, &reg(REG_S2).pocket);
        setfn(node(&reg(REG_S1).pocket, CODE_COMPOSE, &F_TRANSPOSE));
        slotrelease(&reg(REG_S1).pocket);
        slotrelease(&reg(REG_S2).pocket);
        return applyrepl();
    }
    case CODE_POWER: {
        W g = rec[DR_RIGHT];
        if (objclass(g, 0) == 3) {   // f⍣g undone is the identity, verified
            setfn(node(hold(REG_S1, rec[DR_LEFT]), CODE_POWER, &rootarea[RW_ZERO]));
            verifyflag();
        } else {   // (f⍣n)⍣¯1 is f⍣(-n)
            int32_t n = pock_scalarint(P(g), 0);
            reg(REG_S2).pocket = A(mkint(-n));
            setfn(node(hold(REG_S1, P(fnreg())[DR_LEFT]), CODE_POWER, &reg(REG_S2).pocket));
            drop(REG_S2);
        }
        drop(REG_S1);
        return applyrepl();
    }
    default: inverror(ERR_DOMAIN, 1446);
    }
}

// Trains: t[DR_LEFT] g (atop) or f (fork), t[DR_OP] h (atop) or g, t[DR_RIGHT] h or 0.
void invtrain(int kind) {
    W* t = P(fnreg());
    bool atop = t[DR_RIGHT] == 0;
    bool afork = !atop && objclass(t[DR_LEFT], 0) != 3;
    if (!atop && !afork) {   // (f g h): (f ⍵) g (h ⍵)
        if (kind == INV_MONADIC) {
            // (((g∘h)⍨)∘f)⍨, inverted by the commute rule
            hold(REG_S2, t[DR_OP]);
            hold(REG_S3, t[DR_RIGHT]);
            reg(REG_S1).pocket = node(&reg(REG_S2).pocket, CODE_COMPOSE, &reg(REG_S3).pocket);
            drop(REG_S2);
            drop(REG_S3);
            reg(REG_S2).pocket = node(&reg(REG_S1).pocket, CODE_COMMUTE, nullptr);
            drop(REG_S1);
            reg(REG_S1).pocket = node(&reg(REG_S2).pocket, CODE_COMPOSE, hold(REG_S3, P(fnreg())[DR_LEFT]));
            drop(REG_S2);
            drop(REG_S3);
            setfn(node(&reg(REG_S1).pocket, CODE_COMMUTE, nullptr));
            slotrelease(&reg(REG_S1).pocket);
            return invcommute(INV_MONADIC);
        }
        // (⍺∘T) y ≡ ⍵, or (T∘⍵) y ≡ ⍺
        reg(REG_S1).pocket = fnreg();
        fnreg() = 0;
        if (kind == INV_RIGHT) reg(REG_S2).pocket = node(&reg(REG_LEFT).pocket, CODE_COMPOSE, &reg(REG_S1).pocket);
        else reg(REG_S2).pocket = node(&reg(REG_S1).pocket, CODE_COMPOSE, &reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_S1).pocket);
        reg(REG_S1) = kind == INV_RIGHT ? reg(REG_RIGHT) : reg(REG_LEFT);
        (kind == INV_RIGHT ? reg(REG_RIGHT) : reg(REG_LEFT)) = RegisterSlot{0, 0, 0};
        reg(REG_S3).pocket = A(mkfloat(NEWTON_START));
        newton(&reg(REG_S2).pocket, &reg(REG_S1).pocket, REG_S3);
        drop(REG_S1);
        drop(REG_S2);
        return applyrepl();
    }
    // (g h) and (A g h): g applied after h, A bound to g
    int hw = afork ? DR_RIGHT : DR_OP;
    if (afork) {
        hold(REG_S2, t[DR_LEFT]);
        hold(REG_S3, t[DR_OP]);
        reg(REG_S1).pocket = node(&reg(REG_S2).pocket, CODE_COMPOSE, &reg(REG_S3).pocket);
        drop(REG_S2);
        drop(REG_S3);
    } else {
        hold(REG_S1, t[DR_LEFT]);
    }
    if (kind == INV_MONADIC) {
        reg(REG_S2).pocket = node(&reg(REG_S1).pocket, CODE_COMPOSE, hold(REG_S3, P(fnreg())[hw]));
        drop(REG_S3);
        slotrelease(&reg(REG_S1).pocket);
        setfn(invrec(&reg(REG_S2).pocket, INV_MONADIC));
        slotrelease(&reg(REG_S2).pocket);
        return applyrepl();
    }
    reg(REG_S2).pocket = invrec(&reg(REG_S1).pocket, INV_MONADIC);
    slotrelease(&reg(REG_S1).pocket);
    reg(REG_S1).pocket = invrec(hold(REG_S3, P(fnreg())[hw]), kind);
    drop(REG_S3);
    if (kind == INV_LEFT) {   // y h k ≡ g⍣¯1 t: t ((H⍨∘G)⍨) k is (G t) H k
        reg(REG_S3).pocket = node(&reg(REG_S1).pocket, CODE_COMMUTE, nullptr);
        slotrelease(&reg(REG_S1).pocket);
        reg(REG_S1).pocket = node(&reg(REG_S3).pocket, CODE_COMPOSE, &reg(REG_S2).pocket);
        drop(REG_S3);
        setfn(node(&reg(REG_S1).pocket, CODE_COMMUTE, nullptr));
    } else {
        setfn(node(&reg(REG_S1).pocket, CODE_COMPOSE, &reg(REG_S2).pocket));
    }
    slotrelease(&reg(REG_S1).pocket);
    slotrelease(&reg(REG_S2).pocket);
    applyrepl();
}

// A derived function or a train as the function to invert.
bool invcomposite(int kind) {
    W f = fnreg();
    if (!isref(f) || pkind(P(f)) != PK_DERIVED) return false;
    if (kindword(P(f)) & DR_TRAIN) invtrain(kind);
    else invderived(kind);
    return true;
}

// ---- the three kinds -----------------------------------------------------------------------------

// The function to invert when it is a primitive (a code); a derived function
// or train is inverted by its own rules and 0 returned; any other function
// has no inverse (DOMAIN ERROR at line).
W invprimitive(int kind, int line) {
    if (invcomposite(kind)) return 0;
    W f = fnreg();
    if (isref(f)) inverror(ERR_DOMAIN, line);
    return f;
}

void invmonadic() {
    W f = invprimitive(INV_MONADIC, 368);
    if (!f) return;
    switch (f) {
    case F_PLUS: case F_MINUS: case F_DIVIDE: case F_NOT: case F_TRANSPOSE: case F_ROTATE:
    case F_ROTATEFIRST: case F_DOMINO: case F_RIGHT: break;
    case ID_OMEGA: setfn(F_RIGHT); break;
    case F_POWER: setfn(F_LOG); break;
    case F_LOG: setfn(F_POWER); break;
    case F_TIMES: case F_RESIDUE: case F_GRADEUP: verifyflag(); break;
    case F_IOTA: setfn(F_RHO); verifyflag(); break;
    case F_GRADEDOWN: setfn(node(F_GRADEUP, CODE_COMPOSE, F_ROTATE)); verifyflag(); break;
    case F_BANG:
        reg(REG_S3).pocket = A(mkint(170));
        newton(hold(REG_S1, F_BANG), hold(REG_S2, frame()[IF_OMEGA]), REG_S3);
        drop(REG_S2);
        break;
    case F_CIRCLE: {   // ⍵÷π as ÷∘○∘÷
        reg(REG_S1).pocket = node(F_DIVIDE, CODE_COMPOSE, F_CIRCLE);
        setfn(node(&reg(REG_S1).pocket, CODE_COMPOSE, &F_DIVIDE));
        slotrelease(&reg(REG_S1).pocket);
        break;
    }
    case F_UP: setfn(mlvalue() < 2 ? F_DOWN : F_ENCLOSE); break;
    case F_DOWN: setfn(mixcode()); verifyflag(); break;
    case F_ENCLOSE: setfn(firstcode()); verifyflag(); break;
    case F_DISCLOSE: setfn(mlvalue() < 2 ? F_ENCLOSE : F_DOWN); break;
    case F_EXECUTE: setfn(F_FORMAT); verifyflag(); break;
    case F_FORMAT: setfn(F_EXECUTE); verifyflag(); break;
    case F_LEFT: setfn(F_RIGHT); break;
    case F_NEST: run_apldefn(0, "{⊃⍣(2 ⍬≡(≡⍵)(⍴⍵))⊢⍵}");
    default: inverror(ERR_DOMAIN, 368);
    }
    applyrepl();
}

// y with ⍺ f y ≡ ⍵.
void invdyadic() {
    W f = invprimitive(INV_RIGHT, 529);
    if (!f) return;
    switch (f) {
    case F_PLUS: std::swap(reg(REG_LEFT), reg(REG_RIGHT)); setfn(F_MINUS); break;
    case F_TIMES: std::swap(reg(REG_LEFT), reg(REG_RIGHT)); setfn(F_DIVIDE); break;
    case F_MINUS: case F_RESIDUE: case F_RIGHT: break;
    case ID_OMEGA: setfn(F_RIGHT); break;
    case F_DIVIDE: verifyflag(); break;
    case F_POWER: setfn(F_LOG); break;
    case F_LOG: setfn(F_POWER); break;
    case F_BANG:   // ⍺∘! solved from ⍺+⍺
        opdrop_w2();
        reg(REG_S3).pocket = callfn2(frame()[IF_ALPHA], F_PLUS, frame()[IF_ALPHA]);
        reg(REG_S1).pocket = node(hold(REG_S2, frame()[IF_ALPHA]), CODE_COMPOSE, &F_BANG);
        drop(REG_S2);
        newton(&reg(REG_S1).pocket, hold(REG_S2, frame()[IF_OMEGA]), REG_S3);
        drop(REG_S1);
        drop(REG_S2);
        break;
    case F_CIRCLE: case F_ROTATE: case F_ROTATEFIRST: {   // (-⍺) f ⍵ as ((f⍨)∘-)⍨
        reg(REG_S1).pocket = node(f, CODE_COMMUTE, 0);
        reg(REG_S2).pocket = node(&reg(REG_S1).pocket, CODE_COMPOSE, &F_MINUS);
        setfn(node(&reg(REG_S2).pocket, CODE_COMMUTE, nullptr));
        slotrelease(&reg(REG_S1).pocket);
        slotrelease(&reg(REG_S2).pocket);
        break;
    }
    case F_EQ: run_apldefn(0, "{b←(~⍺)(~⍵) ⋄ ⍺=⍵}");
    case F_NE: run_apldefn(0, "{b←(~⍺)(~⍵) ⋄ ⍺≠⍵}");
    case F_MATCH: case F_NOTMATCH: setfn(F_LEFT); verifyflag(); break;
    case F_NOT: verifyflag(); break;
    case F_CAT: case F_CATFIRST: return invcat(f, INV_RIGHT);
    case F_IOTA:   // ⍵ ⊃¨ ⊂⍺
        std::swap(reg(REG_LEFT), reg(REG_RIGHT));
        reg(REG_S1).pocket = node(F_DISCLOSE, CODE_EACH, 0);
        setfn(node(&reg(REG_S1).pocket, CODE_COMPOSE, &F_ENCLOSE));
        slotrelease(&reg(REG_S1).pocket);
        verifyflag();
        break;
    case F_UP: setfn(F_RIGHT); verifyflag(); break;
    case F_DOWN: run_apldefn(0, "{(-(⍺+(×⍺)×⍴⍵))↑⍵}");
    case F_TRANSPOSE: {   // (⍋⍺)⍉⍵ as ((⍉⍨)∘⍋)⍨
        reg(REG_S1).pocket = node(F_TRANSPOSE, CODE_COMMUTE, 0);
        reg(REG_S2).pocket = node(&reg(REG_S1).pocket, CODE_COMPOSE, &F_GRADEUP);
        setfn(node(&reg(REG_S2).pocket, CODE_COMMUTE, nullptr));
        slotrelease(&reg(REG_S1).pocket);
        slotrelease(&reg(REG_S2).pocket);
        verifyflag();
        break;
    }
    case F_DECODE: {
        W* l = P(reg(REG_LEFT).pocket);
        uint32_t rank = isarray(l) ? prank(l) : 0;
        if (rank > 1) inverror(ERR_NONCE, 715);
        if (rank == 0) run_apldefn(0, "{0=m←⌈/,|⍵:⍬⊤⍵ ⋄ ((1+⌊⍺⍟m)/⍺)⊤⍵}");
        setfn(F_ENCODE);
        break;
    }
    case F_ENCODE: setfn(F_DECODE); break;
    case F_REPL: setfn(F_EXPAND); break;
    case F_REPLFIRST: setfn(F_EXPANDFIRST); break;
    case F_EXPAND: setfn(F_REPL); verifyflag(); break;
    case F_EXPANDFIRST: setfn(F_REPLFIRST); verifyflag(); break;
    case ID_PAIR:   // the last item of ⍵
        slotrelease(&reg(REG_LEFT).pocket);
        setfn(node(firstcode(), CODE_COMPOSE, F_ROTATE));
        verifyflag();
        break;
    default: inverror(ERR_DOMAIN, 529);
    }
    applyrepl();
}

// The value in a protected slot replaced by f ⍵ of it (l ⍵ when l is given).
void applyinplace(W* slot, W f, W l = 0) {
    W x = callfn2(l, f, *slot);
    slotrelease(slot);
    *slot = x;
}

// A candidate found by search, moved out of *slot, is the result of ⊢, to be
// verified; the protected records from the head down to mark are released.
void searched(W* slot, ProtectedLocal* mark) {
    reg(REG_RIGHT).pocket = *slot;
    *slot = 0;
    prot_cutback(mark);
    setfn(F_RIGHT);
    verifyflag();
    applyrepl();
}

// y↑k ≡ t or y↓k ≡ t (t the left argument, k the right): the first of the
// counts ⍴t (for ↓, (⍴k)−⍴t) with their signs in every combination, in the
// order of ,⍳(≢⍴t)⍴2, whose take or drop of k gives t; when none does, the
// first, which the verification then rejects.
void invcount(W f) {
    opdrop_w2();
    ProtectedLocal v[3];   // the counts, a candidate, its take or drop
    protpushn(v, 3);
    v[0].pocket = callfn2(0, F_RHO, frame()[IF_ALPHA]);
    if (f == F_DOWN) {
        v[1].pocket = callfn2(0, F_RHO, frame()[IF_OMEGA]);
        applyinplace(&v[0].pocket, F_MINUS, v[1].pocket);
        slotrelease(&v[1].pocket);
    }
    uint32_t r = uint32_t(pocketcount(P(v[0].pocket)));
    for (UW m = 0; m < (UW(1) << r); m++) {
        W* signs = getarray(ET_INT8, 1, r);
        for (uint32_t j = 0; j < r; j++) static_cast<int8_t*>(pdata(signs))[j] = (m >> (r - 1 - j)) & 1 ? -1 : 1;
        v[1].pocket = A(signs);
        applyinplace(&v[1].pocket, F_TIMES, v[0].pocket);
        v[2].pocket = callfn2(v[1].pocket, f, frame()[IF_OMEGA]);
        bool hit = arrmatch(v[2].pocket, frame()[IF_ALPHA]);
        slotrelease(&v[2].pocket);
        if (hit) {   // the counts give way to the candidate
            std::swap(v[0].pocket, v[1].pocket);
            break;
        }
        slotrelease(&v[1].pocket);
    }
    searched(&v[0].pocket, &v[2]);
}

// y⌽k ≡ t (t the left argument, k the right): for each row, the smallest
// rotation of k's row that gives t's row (the row length when none, which
// the verification rejects).  ⊖ searches the rows of the transposes, and its
// counts are transposed back into the order of k's columns.  A t of another
// shape than k's comes from no rotation.
void invrotate(W f) {
    opdrop_w2();
    ProtectedLocal v[5];   // t, k, t's rows, the counts, a rotation's rows
    protpushn(v, 5);
    v[0].pocket = si_ref(frame()[IF_ALPHA]);
    v[1].pocket = si_ref(frame()[IF_OMEGA]);
    if (f == F_ROTATEFIRST)
        for (int i : {0, 1}) applyinplace(&v[i].pocket, F_TRANSPOSE);
    W* t = P(v[0].pocket);
    W* k = P(v[1].pocket);
    if (!isarray(t) || !isarray(k) || prank(t) != prank(k)) inverror(ERR_DOMAIN, 1403);
    uint32_t n = prank(k);
    for (uint32_t i = 0; i < n; i++)
        if (pshape(t)[i] != pshape(k)[i]) inverror(ERR_DOMAIN, 1403);
    UW len = n ? pshape(k)[n - 1] : 1, rows = 1;
    for (uint32_t i = 0; i + 1 < n; i++) rows *= pshape(k)[i];
    W* cnt = getarray(ET_INT32, n ? n - 1 : 0, rows);
    k = P(v[1].pocket);
    for (uint32_t i = 0; i + 1 < n; i++) pshape(cnt)[i] = pshape(k)[i];
    for (UW i = 0; i < rows; i++) static_cast<int32_t*>(pdata(cnt))[i] = n ? int32_t(len) : 0;
    v[3].pocket = A(cnt);
    if (n && len && rows) {
        v[2].pocket = callfn2(0, F_DOWN, v[0].pocket);
        UW open = rows;
        for (UW c = 0; c < len && open; c++) {
            v[4].pocket = A(mkint(int32_t(c)));
            W x = callfn2(v[4].pocket, F_ROTATE, v[1].pocket);
            slotrelease(&v[4].pocket);
            v[4].pocket = x;
            applyinplace(&v[4].pocket, F_DOWN);
            for (UW i = 0; i < rows; i++) {
                if (static_cast<int32_t*>(pdata(P(v[3].pocket)))[i] != int32_t(len)) continue;
                if (!arrmatch(static_cast<W*>(pdata(P(v[4].pocket)))[i], static_cast<W*>(pdata(P(v[2].pocket)))[i]))
                    continue;
                static_cast<int32_t*>(pdata(P(v[3].pocket)))[i] = int32_t(c);
                open--;
            }
            slotrelease(&v[4].pocket);
        }
    }
    if (f == F_ROTATEFIRST) applyinplace(&v[3].pocket, F_TRANSPOSE);
    searched(&v[3].pocket, &v[4]);
}

// y with y f k ≡ t: t in the left register, k in the right.
void invleft() {
    W f = invprimitive(INV_LEFT, 882);
    if (!f) return;
    switch (f) {
    case F_PLUS: setfn(F_MINUS); break;
    case F_MINUS: setfn(F_PLUS); break;
    case F_TIMES: setfn(F_DIVIDE); break;
    case F_DIVIDE: setfn(F_TIMES); verifyflag(); break;
    case F_POWER: setfn(node(F_POWER, CODE_COMPOSE, F_DIVIDE)); break;   // t * ÷k
    case F_LOG:   // k * ÷t
        std::swap(reg(REG_LEFT), reg(REG_RIGHT));
        setfn(node(F_POWER, CODE_COMPOSE, F_DIVIDE));
        break;
    case F_BANG: {   // !∘k solved from k÷2
        opdrop_w2();
        ProtectedLocal half;
        protpush(&half, A(mkfloat(0.5)));
        W x = callfn2(frame()[IF_OMEGA], F_TIMES, half.pocket);
        protdrop(&half);
        reg(REG_S3).pocket = x;
        reg(REG_S1).pocket = node(&F_BANG, CODE_COMPOSE, hold(REG_S2, frame()[IF_OMEGA]));
        drop(REG_S2);
        newton(&reg(REG_S1).pocket, hold(REG_S2, frame()[IF_ALPHA]), REG_S3);
        drop(REG_S1);
        drop(REG_S2);
        break;
    }
    case F_EQ: run_apldefn(0, "{b←(~⍺)(~⍵) ⋄ ⍺=⍵}");
    case F_NE: run_apldefn(0, "{b←(~⍺)(~⍵) ⋄ ⍺≠⍵}");
    case F_MATCH: case F_NOTMATCH: setfn(F_RIGHT); verifyflag(); break;
    case F_CAT: case F_CATFIRST: return invcat(f, INV_LEFT);
    case F_UP: case F_DOWN: return invcount(f);
    case F_ROTATE: case F_ROTATEFIRST: return invrotate(f);
    case F_TRANSPOSE: inverror(ERR_NONCE, 997);
    case F_REPL: case F_REPLFIRST: case F_EXPAND: case F_EXPANDFIRST: inverror(ERR_NONCE, 1220);
    case F_DOMINO: std::swap(reg(REG_LEFT), reg(REG_RIGHT)); setfn(node(F_PLUS, CODE_DOT, F_TIMES)); break;
    case F_DISCLOSE: std::swap(reg(REG_LEFT), reg(REG_RIGHT)); setfn(F_IOTA); verifyflag(); break;
    case ID_PAIR:   // the first item of t
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT) = reg(REG_LEFT);
        reg(REG_LEFT) = RegisterSlot{0, 0, 0};
        setfn(firstcode());
        verifyflag();
        break;
    case F_LEFT: case ID_ALPHA:
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT) = reg(REG_LEFT);
        reg(REG_LEFT) = RegisterSlot{0, 0, 0};
        setfn(F_RIGHT);
        break;
    default: inverror(ERR_DOMAIN, 882);
    }
    applyrepl();
}

// Kind 5: f between the two items of ⍵; kind 6: f of the pair ⍺ ⍵.
void invsplit() {
    if (reg(REG_LEFT).pocket) inverror(ERR_SYNTAX, 254);
    acc_item(&reg(REG_LEFT).pocket, P(reg(REG_RIGHT).pocket), 0);
    acc_item(&reg(REG_S1).pocket, P(reg(REG_RIGHT).pocket), 1);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = reg(REG_S1);
    reg(REG_S1) = RegisterSlot{0, 0, 0};
    applyrepl();
}
void invjoin() {
    if (!reg(REG_LEFT).pocket) inverror(ERR_SYNTAX, 239);
    W* pair = getarray(ET_NESTED, 1, 2);
    static_cast<W*>(pdata(pair))[0] = reg(REG_LEFT).pocket;
    static_cast<W*>(pdata(pair))[1] = reg(REG_RIGHT).pocket;
    reg(REG_LEFT) = RegisterSlot{0, 0, 0};
    reg(REG_RIGHT) = RegisterSlot{A(pair), 0, 0};
    applyrepl();
}

}  // namespace

void invop(int resume, int kind) {
    if (resume) {
        if (kind == INV_VERIFY) return invcompare();
        if (kind == INV_SOLVE) return invsolve(1);
        return invdone();
    }
    W* f = si_pushframe(uint32_t(CODE_POWER), 5, 4);
    f[IF_ALPHA] = si_ref(reg(REG_LEFT).pocket);
    f[IF_OMEGA] = si_ref(reg(REG_RIGHT).pocket);
    f[IF_REC] = fnreg();
    fnreg() = si_ref(P(f[IF_REC])[DR_LEFT]);
    switch (kind) {
    case INV_RIGHT: return invdyadic();
    case INV_LEFT: return invleft();
    case INV_SPLIT: return invsplit();
    case INV_JOIN: return invjoin();
    case INV_SOLVE: return invsolve(0);
    default: return invmonadic();
    }
}
