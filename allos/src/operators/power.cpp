// The power operator f⍣n and f⍣g: f applied n times (its inverse for a
// negative n), or until (new value) g (previous value) gives 1.
#include "operators/power.h"

#include <cmath>

#include "exec/apply.h"
#include "exec/dfnbody.h"
#include "exec/token.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "scalar/scalres.h"
#include "operators/inverse.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"

namespace {

// Power frame: the record, the newest and the previous value (until form),
// the left argument, the state, the applications still to make and the
// caller's result-wanted flag (count form).
enum : int { PF_REC = 5, PF_NEW = 6, PF_PREV = 7, PF_ALPHA = 8, PF_STATE = 9, PF_COUNT = 10, PF_WANT = 11 };
constexpr W PS_COUNT = 1, PS_F = 2, PS_G = 3;
constexpr W CODE_POWER = 72;

[[noreturn]] void powerror(uint32_t en, int line) { aplerror(en, 0, 0, "op", line); }

void needvalue() {
    if (!reg(REG_RESULT).pocket) powerror(ERR_VALUE, 6);
}

// Apply word w of the record (f or g) with the left register loaded; the
// state is stored first, for a resumption.
void callstep(W state, int w) {
    W* f = sitop();
    f[PF_STATE] = state;
    fnreg() = si_ref(P(f[PF_REC])[w]);
    applyfn(APPLY_FILLS);
}

// A dfn operand {⍵ g K} or {K g ⍵}, g one of + - × and K a numeric scalar
// constant, applied to a numeric scalar is one arithmetic step: the count
// loop runs such steps itself instead of calling the dfn.
constexpr int CODE_PLUS = 2, CODE_MINUS = 3, CODE_TIMES = 4;
struct ScalarStep {
    int g;
    bool kleft;   // K g ⍵
    bool kint;    // K held as an integer
    double k;
};

// A simple scalar of a boolean, integer or float64 type, read as a double.
bool realscalar(W v, double* x, bool* isint) {
    if (!isref(v) || !isarray(P(v)) || pkind(P(v)) != PK_SIMPLE || prank(P(v)) != 0) return false;
    uint32_t t = ptype(P(v));
    if (t != ET_BOOL && t != ET_INT8 && t != ET_INT16 && t != ET_INT32 && t != ET_FLOAT) return false;
    *isint = t != ET_FLOAT;
    *x = t == ET_FLOAT ? *static_cast<const double*>(pdata(P(v))) : double(pock_scalarint(P(v), 0));
    return true;
}

bool scalarstep(W fn, ScalarStep* s) {
    W last, close;
    const uint8_t* b = dfnbody(fn, &last, &close);
    DfnToken r, g, l;
    if (!b || !dfntoken(b, last, &r) || !dfntoken(b, r.start - 1, &g) || !dfntoken(b, g.start - 1, &l) ||
        !dfnopens(b, l.start, close) || (g.code != CODE_PLUS && g.code != CODE_MINUS && g.code != CODE_TIMES))
        return false;
    auto omega = [](const DfnToken& t) { return t.code == TK_SPECIAL && t.index == SN_OMEGA; };
    const DfnToken& k = omega(r) ? l : r;
    if (!omega(omega(r) ? r : l) || k.code != TK_CONST) return false;
    W* node = dfnsymbol(fn, k.index);
    s->g = g.code;
    s->kleft = omega(r);
    return node && realscalar(node[SYM_VALUE], &s->k, &s->kint);
}

// Up to n steps from v; the number made.  Each step computes what the scalar
// function gives, as the value it stores (the narrowest type holding it):
// two integers exactly in 64 bits, else in float64.  A step whose result
// would not be finite, and any step once an interrupt is pending, is left to
// the dfn itself.
W scalarsteps(const ScalarStep& s, double* v, W n) {
    auto exact = [&s](int64_t x) -> int64_t {
        int64_t y = int64_t(s.k);
        return s.g == CODE_PLUS ? x + y : s.g == CODE_TIMES ? x * y : s.kleft ? y - x : x - y;
    };
    auto real = [&s](double x) {
        return s.g == CODE_PLUS ? x + s.k : s.g == CODE_TIMES ? x * s.k : s.kleft ? s.k - x : x - s.k;
    };
    W i = 0;
    while (i < n && !strongintr_pending) {
        int32_t a;
        if (s.kint && dblint32(*v, &a)) {
            int64_t x = a;
            for (; i < n; i++) {
                if ((i & 0xFFFF) == 0 && strongintr_pending) break;
                x = exact(x);
                if (x < INT32_MIN || x > INT32_MAX) {   // a float64 from here on
                    i++;
                    break;
                }
            }
            *v = double(x);
        } else {
            double z = real(*v);
            if (!std::isfinite(z)) break;
            *v = z;
            i++;
        }
    }
    return i;
}

// The count loop's steps made without calling f, when f and the value allow;
// the value in the result register and the count in the frame follow.
void powersteps(W* f) {
    ScalarStep s;
    double v;
    bool isint;   // not needed: every step reads the value as it would be stored
    if (curfr() != 645 || !realscalar(reg(REG_RESULT).pocket, &v, &isint) ||
        !scalarstep(P(f[PF_REC])[DR_LEFT], &s))
        return;
    W done = scalarsteps(s, &v, f[PF_COUNT]);
    if (done == 0) return;
    f[PF_COUNT] -= done;
    slotrelease(&reg(REG_RESULT).pocket);
    scalres_dbl(v);
}

// The count loop, entered with the value so far in the result register.
void countloop(bool returned) {
    for (;;) {
        W* f = sitop();
        if (returned && execflags[XF_NEEDRESULT]) needvalue();
        powersteps(f);
        f = sitop();
        W k = f[PF_COUNT];
        if (k == 0) {
            execflags[XF_NEEDRESULT] = uint8_t(f[PF_WANT]);
            return si_pop();
        }
        f[PF_COUNT] = k - 1;
        ztow();
        reg(REG_LEFT).pocket = si_ref(f[PF_ALPHA]);
        execflags[XF_NEEDRESULT] = k > 1 ? 1 : uint8_t(f[PF_WANT]);
        callstep(PS_COUNT, DR_LEFT);
        returned = true;
    }
}

// The until loop from the step given: PS_F applies f to the previous value,
// PS_G after f returned, and the test after g returned.
void untilloop(W step) {
    for (;;) {
        W* f = sitop();
        switch (step) {
        case PS_F:
            reg(REG_LEFT).pocket = si_ref(f[PF_ALPHA]);
            reg(REG_RIGHT).pocket = si_ref(f[PF_PREV]);
            callstep(PS_F, DR_LEFT);
            [[fallthrough]];
        case PS_G:
            needvalue();
            f = sitop();
            f[PF_NEW] = si_ref(reg(REG_RESULT).pocket);
            reg(REG_LEFT) = reg(REG_RESULT);
            reg(REG_RESULT) = RegisterSlot{0, 0, 0};
            reg(REG_RIGHT).pocket = si_ref(f[PF_PREV]);
            callstep(PS_G, DR_RIGHT);
            [[fallthrough]];
        default: {
            needvalue();
            W* t = P(reg(REG_RESULT).pocket);
            if (!isarray(t) || pocketcount(t) != 1) powerror(ERR_LENGTH, 5);
            AccCursor c;
            acc_openas(&c, &reg(REG_RESULT).pocket, ET_BOOL);
            bool done = c.value.b[0];
            reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
            slotrelease(&reg(REG_RESULT).pocket);
            f = sitop();
            if (done) {
                reg(REG_RESULT).pocket = f[PF_NEW];
                f[PF_NEW] = 0;
                return si_pop();
            }
            if (strongintr_pending) {
                strongintr_pending = false;
                powerror(ERR_INTERRUPT, 7);
            }
            si_drop(&f[PF_PREV]);
            f[PF_PREV] = f[PF_NEW];
            f[PF_NEW] = 0;
            step = PS_F;
        }
        }
    }
}

// The inverse kind of a power record (0 for a plain f⍣n).
int inversekind(W rec) { return int((kindword(P(rec)) >> 8) & 0xFF); }
void setinverse(W* rec, int kind) { kindword(rec) = (kindword(rec) & ~0xFF00u) | uint32_t(kind) << 8; }

void oppower(int resume) {
    if (resume) {
        W step = sitop()[PF_STATE];
        if (step == PS_COUNT) return countloop(true);
        return untilloop(step == PS_F ? PS_G : PS_G + 1);
    }
    W r = P(fnreg())[DR_RIGHT];
    bool dyadic = reg(REG_LEFT).pocket != 0;
    if (objclass(r, 0) == 3) {
        W* f = si_pushframe(uint32_t(CODE_POWER), 6, 4);
        f[PF_REC] = fnreg();
        fnreg() = 0;
        f[PF_ALPHA] = reg(REG_LEFT).pocket;
        f[PF_PREV] = reg(REG_RIGHT).pocket;
        reg(REG_LEFT) = reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
        execflags[XF_NEEDRESULT] = 1;
        return untilloop(PS_F);
    }
    if (r == rootarea[RW_ZERO]) {   // f⍣0 is the identity; ⍺ is not used
        slotrelease(&reg(REG_LEFT).pocket);
        si_drop(&fnreg());
        reg(REG_RESULT) = reg(REG_RIGHT);
        reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
        return;
    }
    if (r == rootarea[RW_ONE]) {
        opdropto(DR_LEFT, nullptr);
        return applyfn(APPLY_FILLS);
    }
    int32_t n = pock_scalarint(P(r), 0);
    if (prank(P(r)) != 0) powerror(ERR_RANK, 4);
    int valence = dyadic ? 2 : 1;
    if (n == -1) {
        pocketunshare(&fnreg());
        setinverse(P(fnreg()), valence);
        return invop(0, valence);
    }
    if (n < 0) {
        // f⍣¯n: the inverse applied n times, through a record of its own
        pocketunshare(&fnreg());
        W* inv = mkderived(CODE_POWER);
        W* rec = P(fnreg());
        inv[DR_LEFT] = rec[DR_LEFT];
        rec[DR_LEFT] = A(inv);
        setinverse(inv, valence);
    }
    W* f = si_pushframe(uint32_t(CODE_POWER), 7, 4);
    f[PF_REC] = fnreg();
    fnreg() = 0;
    f[PF_ALPHA] = reg(REG_LEFT).pocket;
    f[PF_STATE] = PS_COUNT;
    f[PF_COUNT] = n < 0 ? -W(n) : n;
    f[PF_WANT] = execflags[XF_NEEDRESULT];
    reg(REG_LEFT) = RegisterSlot{0, 0, 0};
    reg(REG_RESULT) = reg(REG_RIGHT);
    reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
    countloop(false);
}

}  // namespace

void oppowerop(int resume, W) {
    W rec = resume ? sitop()[PF_REC] : fnreg();
    if (int kind = inversekind(rec)) return invop(resume, kind);
    oppower(resume);
}
