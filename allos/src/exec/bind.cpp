// Operands of derived functions in the executor: the bracket axis f[k].
#include "exec/apply.h"
#include "exec/parse.h"
#include "memory/collect.h"
#include "operators/op.h"
#include "state/stack.h"

namespace {
constexpr W CODE_BRACKET = 98;

[[noreturn]] void bindfail(int line) { aplerror(ERR_SYNTAX, 0, 0, "parse", line); }
}  // namespace

void bracketaxis() {
    W* r = mkderived(CODE_BRACKET);
    fnreg() = A(r);   // it held the code of [ itself
    bindoperand();
}

void bindoperand() {
    // The item becomes the left operand of the pending record.  (Records
    // that wait for operands inside a chain come with the operators.)
    W* rec = P(fnreg());
    W item = itemreg();
    if (!item) bindfail(6980);
    if (item == CODE_BRACKET) bindfail(7008);
    rec[3] = item;
    itemreg() = 0;
    // An axis record takes the bracket's value as its axis and becomes the
    // item; the registers of the bracket's outside come back.
    rec[5] = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
    itemreg() = fnreg();
    fnreg() = 0;
    W* head = sitop();
    if (!head || ptag(head) != frametag(FC_CONTEXT, 2)) bindfail(7040);
    si_popctx();
    statejump(PS_FUNCTION);
}
