// Idiom evaluation: the records of the phrases that run as one function.
#include "exec/ideval.h"

#include "exec/names.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "operators/selectends.h"
#include "sort/grade.h"
#include "state/aplerror.h"
#include "state/symtab.h"
#include "structural/index.h"

namespace {

int always() { return 1; }

// {}: no result, which is an error only where one is wanted.
int emptyfn() {
    needresult();
    return 1;
}

// The argument in a register moves to the result register.
int moveto(int from) {
    reg(REG_RESULT).pocket = reg(from).pocket;
    reg(from).pocket = 0;
    return 1;
}

int alphafn() {
    if (!reg(REG_LEFT).pocket) aplerror(ERR_VALUE, 0, 0, "ideval", 595);
    return moveto(REG_LEFT);
}

int omegafn() { return moveto(REG_RIGHT); }

int alphaomegafn() {
    if (!reg(REG_LEFT).pocket) aplerror(ERR_VALUE, 0, 0, "ideval", 608);
    W* v = getarray(ET_NESTED, 1, 2);
    W* items = static_cast<W*>(pdata(v));
    items[0] = reg(REG_LEFT).pocket;
    items[1] = reg(REG_RIGHT).pocket;
    reg(REG_LEFT).pocket = reg(REG_RIGHT).pocket = 0;
    reg(REG_RESULT).pocket = A(v);
    pocketsimplify(&reg(REG_RESULT).pocket);
    return 1;
}

int zerofn() {
    reg(REG_RESULT).pocket = A(mkint(0));
    return 1;
}

// The phrase that starts after the token at the reading position is an
// operand of that token: an operator that takes a right operand, or the name
// of a defined operator.
bool isoperand() {
    const uint8_t* b = readpos();
    uint8_t c = b[0];
    switch (c) {
    case TK_MEMBEREND: case 56: case TK_DOT: case TK_SYSOP: case 72: case 84: case 85: return true;
    case TK_STRUCT: return b[-1] == 32;
    default: break;
    }
    W* node = c >= TK_NAME ? symslot(c - TK_NAME)
              : c == TK_LONG && b[-3] == TK_NAME ? symslot(b[-2] << 8 | b[-1])
                                                  : nullptr;
    return node && symclass(node) == NC_OP;
}

int optest() { return !isoperand(); }

// The phrase's derived function (the primitive fn under the operator op)
// applied to the registers as they are; the operand is a primitive, so the
// application returns here.
int derivedpath(W fn, W op) {
    W* d = mkderived(op);
    d[DR_LEFT] = fn;
    fnreg() = A(d);
    opapply(0, op);
    return 0;
}

// ⊣/ ⊢/ ⊣⌿ ⊢⌿ (codes 308 to 311): without ⍺ or an axis, the first or last
// element of each row (/) or major cell (⌿), picked without a reduction.
int selectendsfn() {
    W code = fnreg();
    bool first = code == 308 || code == 310, major = code >= 310;
    W fn = first ? 82 : 83, op = major ? 65 : 64;
    W w = reg(REG_RIGHT).pocket;
    if (reg(REG_LEFT).pocket || reg(REG_AXIS).pocket || !isref(w) || !isarray(P(w)) || prank(P(w)) == 0)
        return derivedpath(fn, op);
    W* a = P(w);
    UW axis = major ? 0 : prank(a) - 1;
    if (pshape(a)[axis] == 0) aplerror(ERR_DOMAIN, 0, 0, "ideval", major ? 1828 : 1804);
    if (selectends(first, axis)) return 1;
    return derivedpath(fn, op);   // no cell to pick: the reduction gives the prototype
}

// {⍵[⍋⍵]} {⍵[⍒⍵]} (codes 299, 300: rank 1), {⍵[⍋⍵;]} {⍵[⍒⍵;]} (301, 302:
// rank 2) and {(⊂⍋⍵)⌷⍵} {(⊂⍒⍵)⌷⍵} (317, 318: any rank).
int sortfn() {
    W code = fnreg();
    int dir = code == 299 || code == 301 || code == 317 ? 1 : -1;
    uint32_t need = code <= 300 ? 1 : code <= 302 ? 2 : 0;
    W w = reg(REG_RIGHT).pocket;
    if (need && isref(w) && isarray(P(w)) && prank(P(w)) != need) aplerror(ERR_RANK, 0, 0, "ideval", 1697);
    idiomsort(dir, false);
    return 1;
}

constexpr IdiomRecord none{nullptr, nullptr, 0};
constexpr IdiomRecord derived(int (*handler)()) { return {handler, optest, 33}; }

constexpr IdiomRecord direct(int (*handler)()) { return {handler, always, 32}; }

}  // namespace

const IdiomRecord idiomtable[NIDIOMS] = {
    none, none, none, none,
    direct(emptyfn),        // {}
    direct(alphafn),        // {⍺}
    direct(omegafn),        // {⍵}
    direct(alphaomegafn),   // {⍺⍵}
    direct(zerofn),         // {0}
    none, none, none, none, none, none, none, none, none, none,   // 9-18
    none, none, none, none, none, none, none, none, none, none,   // 19-28
    none, none, none, none, none, none, none, none, none, none,   // 29-38
    none, none, none, none,                                       // 39-42
    direct(sortfn),         // {⍵[⍋⍵]}
    direct(sortfn),         // {⍵[⍒⍵]}
    direct(sortfn),         // {⍵[⍋⍵;]}
    direct(sortfn),         // {⍵[⍒⍵;]}
    none, none, none, none, none,                                 // 47-51
    derived(selectendsfn),  // ⊣/
    derived(selectendsfn),  // ⊢/
    derived(selectendsfn),  // ⊣⌿
    derived(selectendsfn),  // ⊢⌿
    none, none, none, none, none,                                 // 56-60
    direct(sortfn),         // {(⊂⍋⍵)⌷⍵}
    direct(sortfn),         // {(⊂⍒⍵)⌷⍵}
};

void idiomsort(int dir, bool always) {
    slotrelease(&reg(REG_LEFT).pocket);
    W* a = P(reg(REG_RIGHT).pocket);
    if (pkind(a) == PK_SIMPLE && prank(a) > 0) {
        // The direct sort pays off for 1-byte cells always, for longer ones
        // only from many cells on.
        UW n = pshape(a)[0], count = pocketcount(a), e = n ? count / n : 0;
        UW c = ptype(a) == ET_BOOL ? (prank(a) == 1 || e % 8 == 0) : e * typeinfo[ptype(a)].bytes;
        if ((always || count == 0 || c == 1 || (c == 2 && n >= 37000) || (c == 4 && n >= 11000) || (c == 8 && n >= 19000)) &&
            sortcells(dir))
            return;
    }
    gradedir = dir;
    gradecells();
    W* g = getarray(ET_NESTED, 0, 1);   // (⊂grade)⌷⍵
    static_cast<W*>(pdata(g))[0] = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    reg(REG_LEFT).pocket = A(g);
    squad();
    slotrelease(&reg(REG_LEFT).pocket);
}

const IdiomRecord* idiomrec(int n) {
    if (n < 0 || n >= NIDIOMS) aplerror(ERR_NONCE, 0, 0, "ideval", 1);
    return &idiomtable[n];
}
