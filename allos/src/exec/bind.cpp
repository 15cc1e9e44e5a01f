// Derived functions in the executor: operator tokens, the lazy resolution of
// / ⌿ \ ⍀ ← and [, the binding of left operands, and the reading of adjacent
// functions (function values, function assignment and trains).
//
// Reading right to left, an operator is met after its right operand and
// before its left one.  The pending function is therefore a chain of records
// linked through their left slots; the innermost left slot of an open record
// (flag 0x80 clear) is where the next left operand goes.
#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/dfns.h"
#include "exec/parse.h"
#include "exec/fixfn.h"
#include "exec/idioms.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "operators/op.h"
#include "state/stack.h"

namespace {
constexpr W CODE_COMPOSE = 56;
constexpr W CODE_DOT = 68;
constexpr W CODE_BRACKET = 98;
constexpr int MSG_MISSINGRIGHT = 44;

[[noreturn]] void bindfail(int line, int msg = 0) { aplerror(ERR_SYNTAX, msg, 0, "parse", line); }

// The parentheses being read close a segment of a member access: their
// context frame stands on the segment's mark.
bool inmembersegment() {
    W* ctx = sitop();
    if (!ctx || ptag(ctx) != frametag(FC_CONTEXT, 1) || !isref(ctx[F_LINK])) return false;
    return ptag(P(ctx[F_LINK])) == frametag(FC_MARKER, MK_SPACEMARK);
}

bool ambiguouscode(W c) { return c == CODE_ASSIGN || (c >= 64 && c <= 67); }

// The word of the pending chain at depth d: the function register, then the
// left slots of the open records it leads through.  Valid until the next
// allocation.
W* chainslot(int d) {
    W* s = &fnreg();
    for (int i = 0; i < d; i++) s = &P(*s)[DR_LEFT];
    return s;
}

// The depth of the innermost left slot.
int chaindepth() {
    int d = 0;
    for (W* s = &fnreg(); isopenrecord(*s); s = &P(*s)[DR_LEFT]) d++;
    return d;
}

// Give the record in the chain word at depth d a private copy when others
// hold it too: the chain is about to change below it.
void privatise(int d) {
    if (pcount(P(*chainslot(d))) == 1) return;
    W* copy = getspace(6);   // may move the chain
    W* s = chainslot(d);
    W* old = P(*s);
    pcount(copy) = 1;
    kindword(copy) = kindword(old);
    for (int i = DR_LEFT; i <= DR_RIGHT; i++) copy[i] = si_ref(old[i]);
    pcount(old)--;
    *s = A(copy);
}

// Make every open record of the pending chain private; the innermost depth.
int privatechain() {
    int d = chaindepth();
    for (int i = 0; i < d; i++) privatise(i);
    return d;
}

// The pending function, closed, becomes a statement's value or an assignment's
// right argument: codes and function pockets are wrapped in a function value.
void fnasresult() {
    if (isopenrecord(fnreg())) privatise(0);   // closing it changes it
    W f = fnreg();
    fnreg() = 0;
    if (!isrecord(f)) f = A(mkfnvalue(f));
    kindword(P(f)) |= DR_CLOSED;
    reg(REG_RESULT).pocket = f;
}

// Form a train from the item and the pending function; the train becomes the
// item.  An open 2-train (g h) takes the item as the left tine of a fork.
void formtrain() {
    W f = fnreg();
    if (istrain(f) && !(kindword(P(f)) & DR_CLOSED) && P(f)[DR_RIGHT] == 0) {
        privatise(0);
        W* t = P(fnreg());
        t[DR_RIGHT] = t[DR_OP];
        t[DR_OP] = t[DR_LEFT];
        t[DR_LEFT] = itemreg();
    } else {
        W* t = mkderived(0);
        kindword(t) |= DR_TRAIN;
        t[DR_LEFT] = itemreg();
        t[DR_OP] = fnreg();
        fnreg() = A(t);
    }
    itemreg() = fnreg();
    fnreg() = 0;
}
}  // namespace

bool isrecord(W v) { return isref(v) && pkind(P(v)) == PK_DERIVED; }

bool isidiomdfnvalue(W v) {
    if (!isrecord(v) || P(v)[DR_OP]) return false;
    W f = P(v)[DR_LEFT];
    return !isref(f) && f >= CODE_IDIOMFIRST && f < CODE_IDIOMFIRST + NIDIOMS && idiomtexts[f - CODE_IDIOMFIRST][0] == u'{';
}

W* idiomdfnname(W v) {
    if (!isidiomdfnvalue(v) || (kindword(P(v)) & DR_TRAIN)) return nullptr;
    W n = P(v)[DR_RIGHT];
    return isref(n) && pkind(P(n)) == PK_SYMBOL ? P(n) : nullptr;
}

W unwrapvalue(W v) {
    if (!isrecord(v)) return v;
    W* r = P(v);
    if (r[DR_OP] != 0 || r[DR_RIGHT] != 0) return v;   // a named idiom keeps its name
    W f = si_ref(r[DR_LEFT]);
    _relpref(&v);
    return f;
}

// A traditional operator reached through a member access comes bound to its namespace.
bool istradop(W v) {
    if (isrecord(v) && P(v)[DR_OP] == CODE_NSFN) v = P(v)[DR_LEFT];
    return isref(v) && pkind(P(v)) == PK_FUNCTION && (fnhdrflags(P(v)) & HF_LOPERAND);
}

bool isdfnop(W v) {
    if (istradop(v)) return true;
    if (!isref(v) || !hastag(P(v), TAG_DFN)) return false;
    W k = P(v)[DF_FLAGS] & DFF_KIND;
    return k == 4 || k == 5;
}

bool isdyadicop(W v) {
    if (!istradop(v)) return (P(v)[DF_FLAGS] & DFF_KIND) == 5;
    if (isrecord(v)) v = P(v)[DR_LEFT];
    return (fnhdrflags(P(v)) & HF_ROPERAND) != 0;
}

bool isbareoperator(W v) {
    return isopenrecord(v) && P(v)[DR_LEFT] == 0 && P(v)[DR_RIGHT] == 0 && isdfnop(P(v)[DR_OP]);
}
bool isopenrecord(W v) { return isrecord(v) && !(kindword(P(v)) & DR_CLOSED); }
bool istrain(W v) { return isrecord(v) && (kindword(P(v)) & DR_TRAIN); }

W* mkfnvalue(W f) {
    ProtectedLocal keep;
    protpush(&keep, f);
    W* r = mkderived(0);
    r[DR_LEFT] = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    kindword(r) |= DR_CLOSED;
    return r;
}

bool ambigop() {
    int d = chaindepth();
    W c = *chainslot(d);
    if (c == 0) return d > 0;
    if (isref(c) || !ambiguouscode(c) || reg(REG_LEFT).pocket) return false;
    W i = itemreg();
    if (i == 0 || i == CODE_COMPOSE || i == CODE_ASSIGN || i == CODE_BRACKET) return false;
    // The slash (or arrow) becomes the operator awaiting its operand.
    privatechain();
    W* r = mkderived(c);
    *chainslot(d) = A(r);
    return true;
}

bool ambigpending(W f) {
    W saved = fnreg();
    fnreg() = isrecord(f) && P(f)[DR_OP] == CODE_NSFN ? P(f)[DR_LEFT] : f;
    int d = chaindepth();
    W c = *chainslot(d);
    bool r = (c == 0 && d > 0) || (!isref(c) && ambiguouscode(c) && !reg(REG_LEFT).pocket);
    fnreg() = saved;
    return r;
}

void bindoperand() {
    int d = privatechain();
    if (d == 0) bindfail(6980);
    W& left = reg(REG_LEFT).pocket;
    if (left) {
        // An array operand.  Namespaces and names stand only beside ∘.
        W op = P(*chainslot(d - 1))[DR_OP];
        uint32_t k = pkind(P(left));
        if ((k == PK_SYMBOL || k == 4) && op != CODE_COMPOSE) bindfail(6966);
        W v = unwrapvalue(left);
        left = 0;
        W* r = P(*chainslot(d - 1));
        r[DR_LEFT] = v;
        kindword(r) |= DR_CLOSED;
        statejump(PS_FUNCTION);
    }
    W item = itemreg();
    W* r = P(*chainslot(d - 1));
    if (!item) bindfail(6980);
    if (item == CODE_COMPOSE && r[DR_OP] != CODE_DOT) bindfail(6999);
    if (item == CODE_BRACKET) bindfail(7008);
    r[DR_LEFT] = item;
    itemreg() = 0;
    if (r[DR_OP] == CODE_BRACKET && d == 1) {
        // The axis record takes the bracket's value and becomes the item; the
        // registers of the bracket's outside come back.
        if (!reg(REG_RIGHT).pocket) bindfail(7033);
        r[DR_RIGHT] = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
        itemreg() = fnreg();
        fnreg() = 0;
        W* head = sitop();
        if (!head || ptag(head) != frametag(FC_CONTEXT, 2)) bindfail(7040);
        si_popctx();
        statejump(PS_FUNCTION);
    }
    errpos()--;
    statejump(PS_READ);
}

void bracketaxis() {
    W* r = mkderived(CODE_BRACKET);
    fnreg() = A(r);   // it held the code of [ itself
    bindoperand();
}

void slashmonadic() {
    W i = itemreg();
    if (i == 0) needleft();
    if (i == CODE_ASSIGN && fnreg() != CODE_ASSIGN) {
        // f/← : the slash is the function of a modified assignment.
        if (!ambigop()) bindfail(7805);
        statejump(PS_FUNCTION);
    }
    if (assignmode) bindfail(7815);
    if (!ambigop()) needleft();
    bindoperand();
}

void itemrecord() {
    W* r = mkderived(0);
    r[DR_OP] = itemreg();   // read after the allocation: a pocket may have moved
    itemreg() = A(r);
}

void opderive() {
    itemrecord();
    W& left = reg(REG_LEFT).pocket;
    if (left) {
        // The value read just before the operator is its right operand.
        W v = unwrapvalue(left);
        left = 0;
        P(itemreg())[DR_RIGHT] = v;
        return functionclass();
    }
    if (!fnreg()) {
        // Alone in the parentheses of a member segment ((a b).(dop)) the
        // operator stands for itself: the record without operands is the
        // segment's value and the chain delivers the operator.
        if (*readpos() == TK_LPAR && inmembersegment()) return functionclass();
        errpos() = W(readpos() - linebase()) + 1;
        bindfail(7265);
    }
    int d = privatechain();
    W* s = chainslot(d);
    W c = *s;
    W op = P(itemreg())[DR_OP];
    if (c == 0 || c == CODE_COMPOSE || c == CODE_BRACKET || (c == CODE_ASSIGN && op != CODE_COMPOSE))
        bindfail(7298);
    // The innermost function is the right operand; the record takes its place.
    P(itemreg())[DR_RIGHT] = c;
    *s = itemreg();
    itemreg() = 0;
}

void composetoken() {
    if (!reg(REG_LEFT).pocket && fnreg() && ambigop()) bindoperand();
    opderive();
}

void monadicoptoken() {
    itemrecord();
    functionclass();
}

void operatoritem() {
    W* p = P(itemreg());
    // An array of operators (code 83 monadic, 84 dyadic) binds as its items do.
    bool dyadic = pkind(p) == PK_DERIVED && p[DR_OP] != CODE_NSFN ? p[DR_OP] == CODE_OPARRAY2 : isdyadicop(itemreg());
    if (dyadic) return opderive();
    monadicoptoken();
}

void fnadjacent() {
    W item = itemreg();
    W& left = reg(REG_LEFT).pocket;
    if (fnreg() == CODE_BRACKET) {
        if (!left) bindfail(6790);
        aplerror(ERR_NONCE, 0, 0, "parse", 6790);   // A[] comes with indexing
    }
    // A dfn operator standing alone is assigned as an operator.
    if (item == CODE_ASSIGN && !left && isbareoperator(fnreg())) fnassign();
    if (ambigop()) {
        if (item != CODE_ASSIGN || left) bindoperand();
        // An operator missing its left operand cannot be assigned.
        bindfail(6823);
    }
    if (left) {
        W f = fnreg();
        if (!istrain(f) || (kindword(P(f)) & DR_CLOSED) || P(f)[DR_RIGHT] != 0)
            item && item != CODE_ASSIGN ? bindfail(6850) : bindfail(6852, MSG_MISSINGRIGHT);
        // A (g h): the array is the left tine of a fork.
        privatise(0);
        W* t = P(fnreg());
        t[DR_RIGHT] = t[DR_OP];
        t[DR_OP] = t[DR_LEFT];
        t[DR_LEFT] = unwrapvalue(left);
        left = 0;
        if (item && item != CODE_ASSIGN) formtrain();
        else if (item == CODE_ASSIGN) fnassign();
        statejump(PS_FUNCTION);
    }
    if (item == CODE_ASSIGN) fnassign();
    if (!item) {
        itemreg() = fnreg();
        fnreg() = 0;
        statejump(PS_FUNCTION);
    }
    if (item == CODE_BRACKET) bindfail(6900);
    formtrain();
    statejump(PS_FUNCTION);
}

void fnassign() {
    fnasresult();
    assignmode = 1;
    statejump(PS_RETURNED);
}
