// Idiom evaluation: the records of the phrases that run as one function.
#include "exec/ideval.h"

#include "exec/parse.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"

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

constexpr IdiomRecord none{nullptr, nullptr, 0};

constexpr IdiomRecord direct(int (*handler)()) { return {handler, always, 32}; }

}  // namespace

const IdiomRecord idiomtable[NIDIOMS] = {
    none, none, none, none,
    direct(emptyfn),        // {}
    direct(alphafn),        // {⍺}
    direct(omegafn),        // {⍵}
    direct(alphaomegafn),   // {⍺⍵}
    direct(zerofn),         // {0}
};

const IdiomRecord* idiomrec(int n) {
    if (n < 0 || n >= NIDIOMS) aplerror(ERR_NONCE, 0, 0, "ideval", 1);
    return &idiomtable[n];
}
