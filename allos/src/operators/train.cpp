// Function trains.  The tines are applied one at a time through applyfn; a
// frame on the state indicator keeps the train's progress, so that a tine that
// runs under the executor (a defined or derived function) resumes the train
// through opapply when it returns.
#include "operators/train.h"

#include "exec/apply.h"
#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/stack.h"

namespace {

// Train frame words: the train, the saved arguments, the right tine's result,
// the step number and the caller's result-wanted flag.
enum : int { TF_TRAIN = 5, TF_RIGHT = 7, TF_LEFT = 8, TF_HRESULT = 9, TF_STEP = 10, TF_WANT = 11 };
constexpr W TFSLOTS = 6;

// The result register's value, moved out.
W takeresult() {
    W v = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    return v;
}

// Apply the tine in word w of the train to the argument registers.  The step
// number is stored first: a tine that leaves this activation comes back
// through a resumption at that step.  Only the last tine sees the caller's
// result-wanted flag.
void calltine(int w, W next, bool last) {
    W* f = sitop();
    f[TF_STEP] = next;
    execflags[XF_NEEDRESULT] = last ? uint8_t(f[TF_WANT]) : 1;
    fnreg() = si_ref(P(f[TF_TRAIN])[w]);
    applyfn(0);
}

// A tine that is an array: only the left tine of a fork can be one.
bool isarraytine(W t) { return isref(t) && isarray(P(t)); }

// (g h): g (⍺ h ⍵).
void atopstep() {
    W* f = sitop();
    switch (f[TF_STEP]) {
    case 0:
        f[TF_WANT] = execflags[XF_NEEDRESULT];
        calltine(DR_OP, 1, false);
        [[fallthrough]];
    case 1:
        reg(REG_RIGHT).pocket = takeresult();
        calltine(DR_LEFT, 2, true);
        [[fallthrough]];
    default:
        si_pop();
    }
}

// (f g h): (⍺ f ⍵) g (⍺ h ⍵), h first, then f, then g.
void forkstep() {
    W* f = sitop();
    switch (f[TF_STEP]) {
    case 0:
        f[TF_LEFT] = si_ref(reg(REG_LEFT).pocket);
        f[TF_RIGHT] = si_ref(reg(REG_RIGHT).pocket);
        f[TF_WANT] = execflags[XF_NEEDRESULT];
        calltine(DR_RIGHT, 1, false);
        [[fallthrough]];
    case 1:
        f = sitop();
        f[TF_HRESULT] = takeresult();
        reg(REG_LEFT).pocket = si_ref(f[TF_LEFT]);
        reg(REG_RIGHT).pocket = si_ref(f[TF_RIGHT]);
        calltine(DR_LEFT, 2, false);
        [[fallthrough]];
    case 2:
        f = sitop();
        reg(REG_LEFT).pocket = takeresult();
        reg(REG_RIGHT).pocket = si_ref(f[TF_HRESULT]);
        calltine(DR_OP, 3, true);
        [[fallthrough]];
    default:
        si_pop();
    }
}

// (A g h): A g (⍺ h ⍵).
void aforkstep() {
    W* f = sitop();
    switch (f[TF_STEP]) {
    case 0:
        f[TF_WANT] = execflags[XF_NEEDRESULT];
        calltine(DR_RIGHT, 1, false);
        [[fallthrough]];
    case 1:
        f = sitop();
        reg(REG_RIGHT).pocket = takeresult();
        reg(REG_LEFT).pocket = si_ref(P(f[TF_TRAIN])[DR_LEFT]);
        calltine(DR_OP, 2, true);
        [[fallthrough]];
    default:
        si_pop();
    }
}
}  // namespace

void trainapply(int resume) {
    if (!resume) {
        W* f = si_pushframe(CODE_TRAIN, 12 - 5, TFSLOTS);
        f[TF_TRAIN] = fnreg();
        fnreg() = 0;
    }
    W* t = P(sitop()[TF_TRAIN]);
    if (t[DR_RIGHT] == 0) atopstep();
    else if (isarraytine(t[DR_LEFT])) aforkstep();
    else forkstep();
}
