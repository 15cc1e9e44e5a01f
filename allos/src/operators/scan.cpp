// Scan.  Five ways of computing, tried in order: the boolean word kernels;
// running accumulations for the associative scalar functions (typed loops for
// + × ⌈ ⌊ on the small numeric types, else the function's scalar kernel); the
// APL-coded forms that turn -\ into +\ (and ÷\ into ×\ under the rewrite
// switch); and otherwise the definition itself, each prefix reduced from the
// right: through the scalar kernel when the function has one, else by applying
// the operand pair by pair under a scan frame, so that a defined operand
// resumes the loop when it returns.
#include "operators/scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "exec/apply.h"
#include "exec/deferred.h"
#include "exec/parse.h"
#include "kernels/boolscan.h"
#include "memory/acc.h"
#include "state/util.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "operators/reduce.h"
#include "scalar/arith.h"
#include "scalar/dispatch.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "structural/mixed.h"
#include "sysfns/ibeam.h"

namespace {

[[noreturn]] void operror(uint32_t en, int msg, int line) { aplerror(en, msg, 0, "op", line); }

constexpr W CODE_MINUS = 3, CODE_TIMES = 4, CODE_DIVIDE = 5, CODE_MAX = 6, CODE_MIN = 7, CODE_PLUS = 2;
constexpr W CODE_OR = 15, CODE_AND = 16, CODE_NOR = 17, CODE_NAND = 18;

// Scan frame: the derived function, the nested result, ⍵, then the loop:
// the element being computed, the element combined last, the counts, the
// caller's result-wanted flag.
enum : int { SF_FN = 5, SF_RESULT = 6, SF_ARG = 7, SF_P = 8, SF_Q = 9, SF_N = 10, SF_G = 11, SF_FG = 12,
             SF_WANT = 13 };
constexpr W SFSLOTS = 3, SFWORDS = 14;

W* rightarray() { return P(reg(REG_RIGHT).pocket); }

// ---- running accumulations --------------------------------------------------------------------
// z[p] for p from `from` to N: ⍵[p] in the first row of every leading block,
// else z[p-g] op ⍵[p]; op answers false on an overflow.  The position that
// overflowed, else N.  Along the last axis the running value stays in a
// register: read back from z, every step would wait for the store before it.
template <class R, class X, class Op>
UW running(R* z, const X* x, UW from, UW N, UW g, UW fg, Op op) {
    for (UW b = from - from % fg, p = from; p < N; b += fg) {
        UW e = b + fg < N ? b + fg : N;
        if (g == 1) {
            R a;
            if (p == b) z[p++] = a = R(x[b]);
            else a = z[p - 1];
            for (; p < e; p++) {
                if (!op(a, x[p], &a)) return p;
                z[p] = a;
            }
        } else {
            for (UW f = b + g < e ? b + g : e; p < f; p++) z[p] = R(x[p]);
            for (; p < e; p++)
                if (!op(z[p - g], x[p], &z[p])) return p;
        }
    }
    return N;
}

template <class X>
UW typedscan(W c, W* z, const X* x, UW from, UW N, UW g, UW fg) {
    UW m = fg / g;
    bool flt = ptype(z) == ET_FLOAT;
    switch (c) {
    case CODE_PLUS:
        if (flt)
            return running(static_cast<double*>(pdata(z)), x, from, N, g, fg, [](double a, X v, double* r) {
                *r = a + double(v);
                return true;
            });
        if (sizeof(X) == 1 ? m <= 16777216 : sizeof(X) == 2 && m <= 65536)
            return running(static_cast<int32_t*>(pdata(z)), x, from, N, g, fg, [](int32_t a, X v, int32_t* r) {
                *r = a + int32_t(v);
                return true;
            });
        return running(static_cast<int32_t*>(pdata(z)), x, from, N, g, fg, [](int32_t a, X v, int32_t* r) {
            return !__builtin_add_overflow(a, int32_t(v), r);
        });
    case CODE_TIMES:
        if (flt)
            return running(static_cast<double*>(pdata(z)), x, from, N, g, fg, [](double a, X v, double* r) {
                *r = a * double(v);
                return true;
            });
        return running(static_cast<int32_t*>(pdata(z)), x, from, N, g, fg, [](int32_t a, X v, int32_t* r) {
            return !__builtin_mul_overflow(a, int32_t(v), r);
        });
    case CODE_MAX:
        return running(static_cast<X*>(pdata(z)), x, from, N, g, fg, [](X a, X v, X* r) {
            *r = a < v ? v : a;
            return true;
        });
    default:
        return running(static_cast<X*>(pdata(z)), x, from, N, g, fg, [](X a, X v, X* r) {
            *r = v < a ? v : a;
            return true;
        });
    }
}

// The scan into the result register's array from position from; the position
// that overflowed, else N.
UW typedrun(W c, UW from, UW N, UW g, UW fg) {
    W* z = P(reg(REG_RESULT).pocket);
    const void* x = pdata(rightarray());
    switch (ptype(rightarray())) {
    case ET_INT8: return typedscan(c, z, static_cast<const int8_t*>(x), from, N, g, fg);
    case ET_INT16: return typedscan(c, z, static_cast<const int16_t*>(x), from, N, g, fg);
    case ET_INT32: return typedscan(c, z, static_cast<const int32_t*>(x), from, N, g, fg);
    default: return typedscan(c, z, static_cast<const double*>(x), from, N, g, fg);
    }
}

// The int32 result's first n elements into a new float64 result of its shape.
void widenresult(UW n) {
    reg(REG_LEFT) = reg(REG_RESULT);   // (the left register is free in a scan)
    reg(REG_RESULT) = {};
    W* f = resultlike(REG_RIGHT, ET_FLOAT);
    const int32_t* d = static_cast<const int32_t*>(pdata(P(reg(REG_LEFT).pocket)));
    double* e = static_cast<double*>(pdata(f));
    for (UW i = 0; i < n; i++) e[i] = d[i];
    slotrelease(&reg(REG_LEFT).pocket);
}

// + × ⌈ ⌊ on int8, int16, int32 and float64: integer sums and products in
// int32, maxima and minima in the argument's type, floats in float64.  An
// integer product that overflows is redone in float64; a sum goes on in
// float64 from there, which gives what a float64 run from the start gives:
// every int32 sum before it is exact in float64.  Integer products are
// narrowed.  False when the case is not one of these, and under decimal
// floats for integer products and for sums that overflow.
bool scanrunning(W c, UW N, UW g, UW fg) {
    if (c != CODE_PLUS && c != CODE_TIMES && c != CODE_MAX && c != CODE_MIN) return false;
    uint32_t t = ptype(rightarray());
    if (t < ET_INT8 || t > ET_FLOAT) return false;
    if (c == CODE_TIMES && t != ET_FLOAT && curfr() == 1287) return false;
    bool arith = c == CODE_PLUS || c == CODE_TIMES, narrow = c == CODE_TIMES && t != ET_FLOAT;
    resultlike(REG_RIGHT, t == ET_FLOAT ? ET_FLOAT : arith ? ET_INT32 : t);
    // A piece at a time, so that the products' narrowest type is read while
    // they are in the cache.
    constexpr UW PIECE = 4096;
    auto squeezekernel = reinterpret_cast<NarrowKernel>(blockb(SLOT_NARROW + tix(ET_INT32)));
    uint32_t k = ET_BOOL;
    UW at = N;
    for (UW p = 0; p < N; p += PIECE) {
        UW e = N - p < PIECE ? N : p + PIECE;
        if (UW q = typedrun(c, p, e, g, fg); q < e) {
            at = q;
            break;
        }
        if (narrow) {
            int32_t* z = static_cast<int32_t*>(pdata(P(reg(REG_RESULT).pocket)));
            k = std::max(k, uint32_t(squeezekernel(z + p, e - p)));
        }
    }
    if (at < N) {
        if (curfr() == 1287) {
            slotrelease(&reg(REG_RESULT).pocket);
            return false;
        }
        // A product starts again: in float64 a zero keeps its sign, which
        // the int32 values before lost.
        UW from = c == CODE_PLUS ? at : 0;
        widenresult(from);
        typedrun(c, from, N, g, fg);
    }
    W* z = P(reg(REG_RESULT).pocket);
    if (ptype(z) == ET_FLOAT && arith) {
        // A sum or product that leaves the finite numbers never comes back
        // (finite terms): the last row of each block tells.
        const double* d = static_cast<const double*>(pdata(z));
        for (UW b = 0; b < N; b += fg) nancheck_data(d + b + fg - g, ET_FLOAT, g);
    }
    // The value that overflowed int32 keeps a widened result float64.
    if (at < N) kindword(z) |= KW_NARROWEST;
    else if (narrow) squeeze_known(z, k);
    return true;
}

// ---- the scalar kernels ----------------------------------------------------------------------

bool isdecimal(uint32_t t) { return t == ET_DECF_BID || t == ET_DECF_DPD; }

// The descriptor of c for two arguments of type t whose result type is its
// argument type, since every result element is an argument of the next step:
// widening members are passed over as after an overflow.  Null when there is
// none with a whole-array routine, or for boolean arguments (packed bits).
const FunctionDescriptor* scandescriptor(W c, uint32_t t) {
    for (const FunctionDescriptor* before = nullptr;;) {
        bool whole = opkernel(int(c), t, t, true);
        const FunctionDescriptor* d = opcurkernel;
        if (!d || d == before) return nullptr;
        if (d->optype == d->restype) return whole && d->optype != ET_BOOL ? d : nullptr;
        before = d;
        opretry++;
    }
}

// n elements z[i] = l[i] f r[i] through the descriptor's whole-array routine.
void kernelrun(const FunctionDescriptor* d, void* z, const void* l, const void* r, UW n) {
    plan_left = {1, 0, 0, const_cast<void*>(l), 0};
    plan_right = {1, 0, 0, const_cast<void*>(r), 0};
    runstate = {0, n, 0};
    rundata = z;
    d->whole();
}

// The running accumulation of an associative function: the first row of every
// leading block is ⍵'s, every later row the row before it f ⍵'s row.
void scanassoc(const FunctionDescriptor* d, UW N, UW g, UW fg) {
    // Each row is a run of its own, which may start inside a word.
    uint32_t rank = prank(rightarray());
    W* z = runresult(d->restype, rank, N);
    std::memcpy(pshape(z), pshape(rightarray()), rank * sizeof(W));
    reg(REG_RESULT).pocket = A(z);
    UW b = typeinfo[d->restype].bytes;
    const uint8_t* x = static_cast<const uint8_t*>(pdata(rightarray()));
    uint8_t* zd = static_cast<uint8_t*>(pdata(z));
    for (UW base = 0; base < N; base += fg) {
        std::memcpy(zd + base * b, x + base * b, g * b);
        for (UW p = base + g; p < base + fg; p += g) kernelrun(d, zd + p * b, zd + (p - g) * b, x + p * b, g);
    }
    trimarray(z);
}

// The definition through the kernel: element p is ⍵[q] f (… f ⍵[p]) for q =
// p-g, p-2g, … down to the first row of p's block, one kernel call a pair.
void scanprefix(const FunctionDescriptor* d, UW N, UW g, UW fg) {
    W* z = resultlike(REG_RIGHT, d->restype);
    UW b = typeinfo[d->restype].bytes;
    const uint8_t* x = static_cast<const uint8_t*>(pdata(rightarray()));
    uint8_t* zd = static_cast<uint8_t*>(pdata(z));
    alignas(16) uint8_t acc[16];
    for (UW p = 0; p < N; p++) {
        W lo = W(p - p % fg + p % g);
        std::memcpy(zd + p * b, x + p * b, b);
        for (W q = W(p) - W(g); q >= lo; q -= W(g)) {
            kernelrun(d, acc, x + UW(q) * b, zd + p * b, 1);
            std::memcpy(zd + p * b, acc, b);
        }
    }
}

// f\ through c's scalar kernel: a running accumulation for the associative
// functions (assoc), else the definition pair by pair; an integer overflow
// redoes it one type wider.  The result goes to the result register, ⍵ and
// the function register are released; false, with ⍵ at most converted, when
// c has no kernel for ⍵'s type that can feed its results back.
bool scankernel(W c, UW N, UW g, UW fg, bool assoc) {
    if (isdecimal(ptype(rightarray())) && curfr() == 645) retype(&reg(REG_RIGHT).pocket, ET_FLOAT);
    opretry = 0;
    if (fast_setjmp(kernel_jmp)) opretry++;   // an integer kernel overflowed: the next wider one
    if (opretry > NTYPES) return false;       // no wider kernel left: the definition answers
    const FunctionDescriptor* d = scandescriptor(c, ptype(rightarray()));
    if (d && typeinfo[d->restype].flags & TF_CHAR) operror(ERR_DOMAIN, 0, 2221);
    if (!(assoc && !(d && isdecimal(d->restype)) && scanrunning(c, N, g, fg))) {
        if (!d) return false;
        if (ptype(rightarray()) != d->optype) retype(&reg(REG_RIGHT).pocket, d->optype);
        rundiv = curdiv();
        tolload(d->tol);
        opkernelfp(d);
        if (assoc) scanassoc(d, N, g, fg);
        else scanprefix(d, N, g, fg);
        if (d->check) d->check();
        squeeze_array(P(reg(REG_RESULT).pocket));
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    si_drop(&fnreg());
    return true;
}

// ---- the definition, pair by pair ------------------------------------------------------------------

// Apply the operand to every prefix, from the right: element p of the result is
// ⍵[q] f (… f ⍵[p]) for q = p-g, p-2g, … down to the first row of p's block.
// The element and the position combined last are in the frame across every
// application, so that a defined operand resumes here (resumed true: the
// application's result is in the result register).
void scanloop(bool resumed) {
    W* f = sitop();
    UW N = UW(f[SF_N]), g = UW(f[SF_G]), fg = UW(f[SF_FG]);
    UW p = UW(f[SF_P]);
    W q = f[SF_Q];
    for (;;) {
        if (!resumed) {
            if (p >= N) break;
            acc_item(&reg(REG_RIGHT).pocket, P(sitop()[SF_ARG]), p);
            q = W(p) - W(g);
        }
        W lo = W(p - p % fg + p % g);
        for (;;) {
            if (resumed) {
                resumed = false;
                if (!isref(reg(REG_RESULT).pocket)) operror(ERR_VALUE, 0, 2305);
                reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
                reg(REG_RESULT) = {};
                q -= W(g);
            }
            if (q < lo) break;
            acc_item(&reg(REG_LEFT).pocket, P(sitop()[SF_ARG]), UW(q));
            f = sitop();
            f[SF_P] = W(p);
            f[SF_Q] = q;
            fnreg() = si_ref(operandof(f[SF_FN]));
            applyfn(APPLY_FILLS);
            resumed = true;
        }
        W* z = P(sitop()[SF_RESULT]);
        static_cast<W*>(pdata(z))[p] = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT) = {};
        p++;
    }
    f = sitop();
    execflags[XF_NEEDRESULT] = uint8_t(f[SF_WANT]);
    reg(REG_RESULT).pocket = f[SF_RESULT];
    f[SF_RESULT] = 0;
    si_pop();
    pocketsimplify(&reg(REG_RESULT).pocket);
}

// Push the scan frame, which takes the derived function and ⍵, with an empty
// nested result of ⍵'s shape.
void scanframe(W token, UW N, UW g, UW fg) {
    W* a = rightarray();
    uint32_t rank = prank(a);
    W* z = getarray(ET_NESTED, rank, N);
    std::memcpy(pshape(z), pshape(rightarray()), rank * sizeof(W));
    std::memset(pdata(z), 0, N * sizeof(W));
    reg(REG_RESULT).pocket = A(z);
    W* f = si_pushframe(uint32_t(token), SFWORDS - 5, SFSLOTS);
    f[SF_FN] = fnreg();
    fnreg() = 0;
    f[SF_RESULT] = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = {};
    f[SF_ARG] = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = {};
    f[SF_P] = 0;
    f[SF_Q] = 0;
    f[SF_N] = W(N);
    f[SF_G] = W(g);
    f[SF_FG] = W(fg);
    f[SF_WANT] = execflags[XF_NEEDRESULT];
    execflags[XF_NEEDRESULT] = 1;   // every application feeds a further one
}

// The APL-coded -\ and ÷\: the running sum (product) of ⍵ with every second
// element negated (inverted) along the axis.
[[noreturn]] void alternating(bool divide, UW axis) {
    slotrelease(&reg(REG_RESULT).pocket);
    if (prank(rightarray()) == 1)
        run_apldefn(0, divide ? "{×⍀⍵*(≢⍵)⍴1 ¯1}" : "{+⍀⍵×(≢⍵)⍴1 ¯1}");
    reg(REG_LEFT).pocket = A(mkint(int32_t(axis)));
    run_apldefn(0, divide ? "{×⍀[⍺]⍵*[⍺](⍴⍵)[⍺]⍴1 ¯1⊣⎕io←0}" : "{+⍀[⍺]⍵×[⍺](⍴⍵)[⍺]⍴1 ¯1⊣⎕io←0}");
}

// -\ as a running sum is exact while every partial sum stays within 2^53.
bool minusrewrite(uint32_t t, UW m) {
    if (!(typeinfo[t].flags & TF_NUMERIC) && t != ET_BOOL) return false;
    return forcerewrite || t == ET_BOOL || t == ET_INT8 || (t == ET_INT16 && double(m) <= 2.74877E11) ||
           (t == ET_INT32 && m <= 4194304);
}

template <class T>
bool nozero(const T* x, UW n) {
    for (UW i = 0; i < n; i++)
        if (x[i] == 0) return false;
    return true;
}

}  // namespace

bool nozeros(uint32_t type, UW count, const void* data) {
    switch (type) {
    case ET_BOOL: {
        const UW* w = static_cast<const UW*>(data);
        return count == 0 || bitfind(w, 0, count, 1) == count;
    }
    case ET_INT8: return !std::memchr(data, 0, count);
    case ET_INT16: return nozero(static_cast<const int16_t*>(data), count);
    case ET_INT32: return nozero(static_cast<const int32_t*>(data), count);
    case ET_FLOAT: return nozero(static_cast<const double*>(data), count);
    case ET_INT64: return nozero(static_cast<const int64_t*>(data), count);
    case ET_CMPX: return nozero(static_cast<const double*>(data), 2 * count);
    case ET_DECF_BID:
    case ET_DECF_DPD: return false;   // decimals keep the definition
    default: operror(ERR_DOMAIN, 0, 2094);
    }
}

void opscan(int resume, W token, int axis) {
    if (resume) {
        scanloop(true);
        return;
    }
    W r = reg(REG_RIGHT).pocket;
    if (isref(r) && (pkind(P(r)) == PK_DERIVED || pkind(P(r)) == PK_FUNCTION)) operror(ERR_SYNTAX, 0, 2152);
    if (reg(REG_LEFT).pocket) operror(ERR_SYNTAX, 24, 2155);
    UW ax = axis < 0 ? axisarg(token == 66) : UW(axis);
    if (isnsvalue(r)) {
        reg(REG_RESULT).pocket = r;
        reg(REG_RIGHT) = {};
        si_drop(&fnreg());
        return;
    }
    W c = operandof(fnreg());
    if (c >= 15 && c <= 24 && isref(r) && isarray(P(r)) && pkind(P(r)) == PK_SIMPLE) {
        if (c == CODE_NOR || c == CODE_NAND) retype(&reg(REG_RIGHT).pocket, ET_BOOL);
        else squeeze_array(rightarray());
    }
    if (!isref(r) || !isarray(P(r))) operror(ERR_DOMAIN, 0, 2160);
    W* a = rightarray();
    UW N = pocketcount(a);
    UW m = prank(a) ? pshape(a)[ax] : 1;
    if (N < 2 || m == 1) {
        reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT) = {};
        si_drop(&fnreg());
        return;
    }
    UW g = shapecount(prank(a) - ax - 1, pshape(a) + ax + 1), fg = g * m;
    uint32_t t = pkind(a) == PK_SIMPLE ? ptype(a) : ET_NESTED;
    bool scalarfn = c >= 2 && c <= 24 && c != 14;
    if (scalarfn && t == ET_BOOL && boolscan(c, N, g, fg)) {
        slotrelease(&reg(REG_RIGHT).pocket);
        si_drop(&fnreg());
        return;
    }
    bool assoc = c == CODE_PLUS || c == CODE_TIMES || c == CODE_MAX || c == CODE_MIN || c == CODE_OR || c == CODE_AND;
    bool kernel = scalarfn && c < CODE_NOR && t != ET_NESTED;
    if (kernel && assoc && scankernel(c, N, g, fg, true)) return;
    if (c == CODE_MINUS && minusrewrite(t, m)) alternating(false, ax);
    if (c == CODE_DIVIDE && forcerewrite && t != ET_NESTED && (typeinfo[t].flags & TF_NUMERIC || t == ET_BOOL) &&
        nozeros(t, N, pdata(rightarray())))
        alternating(true, ax);
    if (kernel && !assoc && scankernel(c, N, g, fg, false)) return;
    scanframe(token, N, g, fg);
    scanloop(false);
}
