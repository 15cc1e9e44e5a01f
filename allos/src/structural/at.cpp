// The at operator ⍺⍺@⍵⍵: ⍵ with the selected elements replaced by ⍺⍺, or by
// ⍺⍺ applied to them.  A selection function is first turned into the index
// array of its boolean mask; the replacement itself is one of twelve fixed
// definitions run through indexed assignment, in which the definition holds
// the only reference to its copy of ⍵.
#include "structural/at.h"

#include "exec/apply.h"
#include "exec/deferred.h"
#include "exec/dfnbody.h"
#include "exec/dfns.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "structural/where.h"

namespace {

// Messages of the diagnostic catalogue.
constexpr int MSG_NORESULT = 71;      // "Right operand: no result"
constexpr int MSG_NOTBOOLEAN = 72;    // "Right operand: not boolean"
constexpr int MSG_RANKSDIFFER = 73;   // "Right operand and argument ranks differ"
constexpr int MSG_LENGTHSDIFFER = 74; // "Right operand and argument lengths differ"
constexpr int MSG_ARRAYLEFT = 75;     // "Array left argument conflicts with array left operand"
constexpr int MSG_RANKTOOHIGH = 77;   // "Right operand rank too high"

[[noreturn]] void aterr(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "at", line); }

// The at frame, pushed while a selection function runs.
constexpr uint32_t TAG_AT = frametag(FC_MARKER, CODE_AT);
enum : int { AF_DERIVED = 5, AF_ALPHA = 6, AF_OMEGA = 7, AF_OPERAND = 8, AF_STATE = 9, ATFRAMEWORDS = 10 };

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }

// The definitions, by ⍺ given (2), ⍺⍺ a function (1), ⍵⍵ nested (row 3) or
// the rank of ⍵ (rows 0 to 2: 1, 2, any other).  The blanks are part of them.
const char* const definitions[2][2][4] = {
    {
        {"{A←7639⌶⍬⋄A⊣A[⍵⍵       ]←⍺⍺}", "{A←7639⌶⍬⋄A⊣A[⍵⍵;      ]←⍺⍺}", "{A←7639⌶⍬⋄A⊣A[(⊂⍵⍵)⌷⍳⍴A]←⍺⍺}",
         "{A←7639⌶⍬⋄A⊣A[⍵⍵]←⍺⍺}"},
        {"{A←7639⌶⍬⋄A⊣A[⍵⍵ ]←⍺⍺ A[⍵⍵ ]}", "{A←7639⌶⍬⋄A⊣A[⍵⍵;]←⍺⍺ A[⍵⍵;]}",
         "{A←7639⌶⍬⋄A⊣A[ww ]←⍺⍺ A[ww←(⊂⍵⍵)⌷⍳⍴A]}", "{A←7639⌶⍬⋄A⊣A[⍵⍵]←⍺⍺ A[⍵⍵]}"},
    },
    {
        {nullptr, nullptr, nullptr, nullptr},
        {"{A←7639⌶⍬⋄A⊣A[⍵⍵ ]←⍺ ⍺⍺ A[⍵⍵ ]}", "{A←7639⌶⍬⋄A⊣A[⍵⍵;]←⍺ ⍺⍺ A[⍵⍵;]}",
         "{A←7639⌶⍬⋄A⊣A[ww ]←⍺ ⍺⍺ A[ww←(⊂⍵⍵)⌷⍳⍴A]}", "{A←7639⌶⍬⋄A⊣A[⍵⍵]←⍺ ⍺⍺ A[⍵⍵]}"},
    },
};

// Step 7: the definition for the registers and the derived function's
// operands, run on them.
[[noreturn]] void atrun() {
    W* rec = P(fnreg());
    bool alpha = left() != 0, fn = isfunctionvalue(rec[3]);
    if (alpha && !fn) aterr(ERR_SYNTAX, MSG_ARRAYLEFT, __LINE__);
    W ww = rec[5];
    uint32_t rank = isref(right()) && isarray(P(right())) ? prank(P(right())) : 0;
    int row = isref(ww) && pkind(P(ww)) == PK_NESTED ? 3 : rank == 1 ? 0 : rank == 2 ? 1 : 2;
    opmodel(CODE_AT, definitions[alpha][fn][row]);
}

// Steps 4 to 6: the mask in the result register becomes the index array of
// its 1s, which replaces ⍵⍵ in a private copy of the derived function.
[[noreturn]] void atmask() {
    W* f = sitop();
    W m = reg(REG_RESULT).pocket;
    if (!isref(m)) aterr(ERR_VALUE, MSG_NORESULT, __LINE__);
    W* p = P(m);
    if (pkind(p) != PK_SIMPLE) aterr(ERR_DOMAIN, MSG_NOTBOOLEAN, __LINE__);
    if (ptype(p) != ET_BOOL) {
        squeeze_array(p);
        // Squeezing never makes a one-element array boolean: 0 and 1 of int8 serve.
        bool onebit = ptype(p) == ET_INT8 && pocketcount(p) <= 1 &&
                      (pocketcount(p) == 0 || static_cast<const int8_t*>(pdata(p))[0] >> 1 == 0);
        if (ptype(p) != ET_BOOL && !onebit) aterr(ERR_DOMAIN, MSG_NOTBOOLEAN, __LINE__);
    }
    W* w = P(f[AF_OMEGA]);
    uint32_t rank = isarray(w) ? prank(w) : 0;
    if (prank(p) != rank) aterr(ERR_RANK, MSG_RANKSDIFFER, __LINE__);
    for (uint32_t i = 0; i < rank; i++)
        if (pshape(p)[i] != pshape(w)[i]) aterr(ERR_LENGTH, MSG_LENGTHSDIFFER, __LINE__);
    f[AF_STATE] = 2;
    slotrelease(&right());
    right() = m;
    reg(REG_RESULT).pocket = 0;
    slotrelease(&left());
    wheremask();
    slotrelease(&right());
    // Back from the frame: the derived function, ⍺ and ⍵.
    f = sitop();
    W& fr = fnreg();
    if (isref(fr)) _relpref(&fr);
    fr = f[AF_DERIVED];
    left() = f[AF_ALPHA];
    right() = f[AF_OMEGA];
    f[AF_DERIVED] = f[AF_ALPHA] = f[AF_OMEGA] = 0;
    si_pop();
    pocketunshare(&fnreg());
    W* rec = P(fnreg());
    W old = rec[5];
    rec[5] = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    if (isref(old)) _relpref(&old);
    atrun();
}

// A selection dfn whose body is one constant, or one name of a variable, is
// its own mask: the value goes to the result register with one more
// reference and the dfn is released without being run.  False, with nothing
// changed, for any other selection function.
bool atconstmask(W fn) {
    W last, close;
    const uint8_t* b = dfnbody(fn, &last, &close);
    DfnToken t;
    if (!b || !dfntoken(b, last, &t) || !dfnopens(b, t.start, close)) return false;
    W v = dfnvalue(fn, t);
    if (!v) return false;
    reg(REG_RESULT).pocket = si_ref(v);
    si_drop(&fnreg());
    return true;
}

}  // namespace

void atoper(int resume) {
    if (resume) {
        W* f = sitop();
        if (!f || ptag(f) != TAG_AT) aterr(ERR_SYNTAX, 0, __LINE__);
        if (f[AF_STATE] == 1) atmask();
        // The conversion to indices was under way: restart it from the frame.
        aterr(ERR_NONCE, 0, __LINE__);
    }
    W* rec = P(fnreg());
    W ww = rec[5];
    if (!isfunctionvalue(ww)) {
        if (isref(ww) && pkind(P(ww)) == PK_SIMPLE && prank(P(ww)) >= 2) aterr(ERR_RANK, MSG_RANKTOOHIGH, __LINE__);
        atrun();
    }
    // A selection function: the frame keeps the derived function, ⍺, ⍵ and ⍺⍺.
    W* f = si_pushframe(CODE_AT, ATFRAMEWORDS - 5, 4);
    f[AF_DERIVED] = fnreg();
    fnreg() = 0;
    f[AF_ALPHA] = left();
    left() = 0;
    f[AF_OMEGA] = addref(&right());
    rec = P(f[AF_DERIVED]);
    f[AF_OPERAND] = addref(&rec[3]);
    f[AF_STATE] = 1;
    W fn = P(f[AF_DERIVED])[5];
    fnreg() = isref(fn) ? addref(&P(f[AF_DERIVED])[5]) : fn;
    // A defined function comes back through the executor: atoper(1).
    if (!atconstmask(fnreg())) applyfn(1 | APPLY_FILLS);
    atmask();
}
