// The scalar-scalar fast path: handlers, axis check, error stubs and helpers.
#include "scalar/scalfast.h"

#include <cmath>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "scalar/scalres.h"
#include "state/aplerror.h"

void wtoz() {
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT).pocket = 0;
}

void ss_domaind() { aplerror(ERR_DOMAIN, 0, 0, "scalarscalar", 29); }
void ss_domainm() { aplerror(ERR_DOMAIN, 0, 0, "scalarscalar", 28); }

double chkinf(double x) {
    if (std::isinf(x)) aplerror(ERR_DOMAIN, 0, 0, "scalarscalar", 34);
    return x;
}

double cmpxreal(double re, double im) {
    double m = std::fabs(im);
    if (m <= 1e-14 || m <= 1e-14 * std::fabs(re)) return re;
    aplerror(ERR_DOMAIN, 0, 0, "acc", 132);
}

void ss_axischeck() {
    RegisterSlot& ax = reg(REG_AXIS);
    AccCursor c;
    acc_open(&c, &ax.pocket, 0);
    if (c.rank != 1) aplerror(ERR_RANK, 43, 0, "scalarscalar", 577);
    if (c.count != 0) aplerror(ERR_LENGTH, 43, 0, "scalarscalar", 578);
    ax.data = ax.cursor = 0;
    _relpref(&ax.pocket);
}

// The fast path shared by the value handlers.
static void ss_apply(int code, const SsKernel* table) {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (!simplescalar(l) || !simplescalar(r)) return scalardyadic(code);
    if (isref(reg(REG_AXIS).pocket)) ss_axischeck();
    table[SSCOLS * ptype(P(l)) + ptype(P(r))]();
}

void plusfn() { ss_apply(2, ss_plustable); }
void minusfn() { ss_apply(3, ss_minustable); }
void timesfn() { ss_apply(4, ss_timestable); }
void dividefn() { ss_apply(5, ss_dividetable); }
void maxfn() { ss_apply(6, ss_maxtable); }
void minfn() { ss_apply(7, ss_mintable); }
void residuefn() { ss_apply(10, ss_residuetable); }
// Power, logarithm and the circular functions have no pair kernels: every
// pair goes through the general driver.
void powerfn() { scalardyadic(8); }
void logfn() { scalardyadic(9); }
void circlefn() { scalardyadic(12); }

// ---- the comparisons: a shared boolean scalar, the arguments left in place -----------------

static void giveshared(int b);

// The ordering test K(x, y) with x from register kx; the answer is K or not K.
static void ordered(int code, int kx, int ky, bool negate) {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (!simplescalar(l) || !simplescalar(r)) return scalardyadic(code);
    if (isref(reg(REG_AXIS).pocket)) ss_axischeck();
    W* x = P(reg(kx).pocket);
    W* y = P(reg(ky).pocket);
    int k = ss_ordertable[SSCOLS * ptype(x) + ptype(y)](x, y) != 0;
    giveshared(negate ? !k : k);
}

static void equality(int code, bool negate) {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (!simplescalar(l) || !simplescalar(r)) return scalardyadic(code);
    if (isref(reg(REG_AXIS).pocket)) ss_axischeck();
    int e = ss_equaltable[SSCOLS * ptype(P(l)) + ptype(P(r))]() != 0;
    giveshared(negate ? !e : e);
}

void lessfn() { ordered(19, REG_RIGHT, REG_LEFT, true); }
void lesseqfn() { ordered(20, REG_LEFT, REG_RIGHT, false); }
void equalfn() { equality(21, false); }
void greatereqfn() { ordered(22, REG_RIGHT, REG_LEFT, false); }
void greaterfn() { ordered(23, REG_LEFT, REG_RIGHT, true); }
void notequalfn() { equality(24, true); }

// ---- the boolean handlers: only the shared scalars 0 and 1 take the fast path ----------------

static bool shared01(W v) { return v == rootarea[RW_ZERO] || v == rootarea[RW_ONE]; }

static void moveto_result(int k) {
    reg(REG_RESULT).pocket = reg(k).pocket;
    reg(k).pocket = 0;
}

static void giveshared(int b) {
    W v = rootarea[b ? RW_ONE : RW_ZERO];
    pcount(P(v))++;
    reg(REG_RESULT).pocket = v;
}

// ∨ and ∧: the argument that decides the result is moved, unchanged.
static void orand(int code, int absorbing) {
    if (!shared01(reg(REG_LEFT).pocket)) return scalardyadic(code);
    if (isref(reg(REG_AXIS).pocket)) ss_axischeck();
    W r = reg(REG_RIGHT).pocket;
    int identity = 1 - absorbing;
    if (r == rootarea[identity ? RW_ONE : RW_ZERO]) return moveto_result(REG_LEFT);
    if (r == rootarea[absorbing ? RW_ONE : RW_ZERO]) return moveto_result(REG_RIGHT);
    scalardyadic(code);
}

void orfn() { orand(15, 1); }
void andfn() { orand(16, 0); }

static void norand(int code, bool nor) {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (!shared01(l) || !shared01(r)) return scalardyadic(code);
    if (isref(reg(REG_AXIS).pocket)) ss_axischeck();
    bool a = l == rootarea[RW_ONE], b = r == rootarea[RW_ONE];
    giveshared(nor ? !(a || b) : !(a && b));
}

void norfn() { norand(17, true); }
void nandfn() { norand(18, false); }
