// Compose and bind (∘) and commute (⍨).
#include "operators/compose.h"

#include "exec/apply.h"
#include "exec/parse.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "search/same.h"
#include "sort/grade.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

// Compose frame: the record f∘g, the left argument of the call, the state
// (4 while g runs) and the caller's result-wanted flag.
enum : int { CF_REC = 5, CF_ALPHA = 6, CF_STATE = 7, CF_WANT = 8 };
constexpr W CODE_COMPOSE = 56, CS_RIGHT = 4, CODE_COMMUTE = 74;
constexpr W CODE_RIGHTTACK = 83, CODE_IOTA = 35, CODE_UNION = 52, CODE_GRADEDOWN = 39, CODE_GRADEUP = 40;
constexpr int MSG_NOLEFT = 24;   // "The function does not take a left argument"

[[noreturn]] void syntax(int msg, int line) { aplerror(ERR_SYNTAX, msg, 0, "op", line); }

bool isfn(W v) { return objclass(v, 0) == 3; }

// ⍺ f (g ⍵), g's result in the result register.
void composeouter() {
    W* f = sitop();
    reg(REG_LEFT).pocket = f[CF_ALPHA];
    f[CF_ALPHA] = 0;
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    fnreg() = si_ref(P(f[CF_REC])[DR_LEFT]);
    execflags[XF_NEEDRESULT] = uint8_t(f[CF_WANT]);
    si_pop();
    oplastcall(CODE_COMPOSE);
}

// A∘g computed directly for the search and grade functions: the left
// register takes A and the record stays in the function register, so that
// the search and the grade may keep there what they build from A.  False,
// with nothing touched, for any other g.
bool composebound() {
    W g = P(fnreg())[DR_RIGHT];
    if (g != CODE_IOTA && g != CODE_UNION && g != CODE_GRADEDOWN && g != CODE_GRADEUP) return false;
    reg(REG_LEFT).pocket = si_ref(P(fnreg())[DR_LEFT]);
    switch (g) {
    case CODE_IOTA:
    case CODE_UNION:
        // Index-of's or union's own entry, which finds the record in the
        // function register and keeps its table there.
        dyadic_handlers[g]();
        break;
    case CODE_GRADEDOWN:
    case CODE_GRADEUP:
        // The first call makes the record a bound grade (305 or 306), which
        // the dispatch table applies from then on.
        boundgrade(P(fnreg()), g == CODE_GRADEUP ? 1 : -1);
        break;
    }
    opdrop_aw();
    return true;
}

}  // namespace

void opcompose(int resume, W) {
    if (resume) return composeouter();
    W* rec = P(fnreg());
    bool dyadic = reg(REG_LEFT).pocket != 0;
    int form = !isfn(rec[DR_RIGHT]) + 2 * !isfn(rec[DR_LEFT]);
    switch (form) {
    case 0:   // f∘g
        if (rec[DR_LEFT] == CODE_RIGHTTACK) {   // ⍺ ⊢∘g ⍵ is g ⍵
            slotrelease(&reg(REG_LEFT).pocket);
            opdropto(DR_RIGHT, nullptr);
            execflags[XF_NEEDRESULT] = 1;
            return oplastcall(CODE_COMPOSE);
        }
        {
            W* f = si_pushframe(uint32_t(CODE_COMPOSE), 4, 2);
            f[CF_REC] = fnreg();
            f[CF_ALPHA] = reg(REG_LEFT).pocket;
            reg(REG_LEFT) = RegisterSlot{0, 0, 0};
            fnreg() = si_ref(P(f[CF_REC])[DR_RIGHT]);
            f[CF_WANT] = execflags[XF_NEEDRESULT];
            f[CF_STATE] = CS_RIGHT;
            execflags[XF_NEEDRESULT] = 1;
            applyfn(APPLY_FILLS);
        }
        return composeouter();
    case 1:   // f∘B: ⍵ f B
        if (dyadic) syntax(MSG_NOLEFT, 1474);
        if (searchboundright()) return;
        reg(REG_LEFT) = reg(REG_RIGHT);
        reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
        opdropto(DR_LEFT, &reg(REG_RIGHT).pocket);
        return oplastcall(CODE_COMPOSE);
    case 2:   // A∘g: A g ⍵
        if (dyadic) syntax(MSG_NOLEFT, 1487);
        if (composebound()) return;
        opdropto(DR_RIGHT, &reg(REG_LEFT).pocket);
        return oplastcall(CODE_COMPOSE);
    default: syntax(0, 1500);
    }
}

void opcommute(int, W) {
    if (reg(REG_LEFT).pocket) std::swap(reg(REG_LEFT), reg(REG_RIGHT));
    else reg(REG_LEFT).pocket = si_ref(reg(REG_RIGHT).pocket);
    opdropto(DR_LEFT, nullptr);
    oplastcall(CODE_COMMUTE);
}
