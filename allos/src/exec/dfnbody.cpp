// Reading the body of a one-statement dfn from its token line.
#include "exec/dfnbody.h"

#include "exec/dfns.h"
#include "exec/token.h"
#include "state/space.h"
#include "state/symtab.h"

namespace {
W linkof(const uint8_t* b, W id) { return W(b[id - 2]) << 8 | b[id - 1]; }
}  // namespace

namespace {
// The token line of dfn function fn and the id that ends its first statement.
const uint8_t* dfnentry(W fn, W* e) {
    // A dfn with stops or a trace set runs, to stop.
    if (!isref(fn) || !hastag(P(fn), TAG_DFN) || (P(fn)[DF_FLAGS] & (DFF_KIND | DFF_STOPS)) != 2) return nullptr;
    W* d = P(fn);
    if (!isref(d[DF_CODE]) || !isref(d[DF_SYMVEC])) return nullptr;
    *e = d[DF_ENTRY];
    return *e < 8 ? nullptr : reinterpret_cast<const uint8_t*>(P(d[DF_CODE]));
}
}  // namespace

const uint8_t* dfnbody(W fn, W* last, W* close) {
    W e;
    const uint8_t* b = dfnentry(fn, &e);
    // The first statement ends at the closing brace itself (a guard, a
    // diamond or a line end would stand there otherwise).
    if (!b || b[e] != SID_DFNEND) return nullptr;
    *last = e - 4;
    *close = e;
    return b;
}

const uint8_t* dfnfirst(W fn, W* last, W* close) {
    W e;
    const uint8_t* b = dfnentry(fn, &e);
    if (!b || (b[e] != SID_DFNEND && b[e] != SID_DFNDIAMOND && b[e] != SID_DFNLINEEND)) return nullptr;
    *last = e - (b[e] == SID_DFNLINEEND ? 6 : 4);
    *close = e;
    return b;
}

bool dfntoken(const uint8_t* b, W end, DfnToken* t) {
    uint8_t c = b[end];
    if (c == TK_CONST || c == TK_CONSTVEC) {
        *t = {end - 1, TK_CONST, b[end - 1]};
    } else if (c == TK_LONG && (b[end - 3] == TK_CONST || b[end - 3] == TK_CONSTVEC)) {
        *t = {end - 4, TK_CONST, W(b[end - 2]) << 8 | b[end - 1]};
    } else if (c >= TK_NAME) {
        *t = {end, TK_NAME, W(c) - TK_NAME};
    } else if (c == TK_SPECIAL) {
        *t = {end - 1, TK_SPECIAL, b[end - 1]};
    } else if ((c >= 2 && c <= 24 && c != 13) || (c >= 30 && c <= 56) || (c >= 64 && c <= 67) ||
               (c >= 82 && c <= 85)) {
        *t = {end, c, 0};
    } else {
        return false;
    }
    return true;
}

bool dfnopens(const uint8_t* b, W start, W close) {
    W open = start - 2;
    return open >= 4 && b[start - 1] == TK_STRUCT && b[open] == SID_DFNSTART && linkof(b, open) == close;
}

W* dfnsymbol(W fn, W k) {
    W* vec = P(P(fn)[DF_SYMVEC]);
    return UW(k) < symveccount(vec) && isref(vec[3 + k]) ? P(vec[3 + k]) : nullptr;
}

W dfnvalue(W fn, const DfnToken& t) {
    if (t.code != TK_CONST && t.code != TK_NAME) return 0;
    W* node = dfnsymbol(fn, t.index);
    if (!node) return 0;
    W v = node[SYM_VALUE];
    if (t.code == TK_NAME) {
        W* ns = curns();
        bool here = !(kindword(node) & SYMK_OWNED) || (ns && node[SYM_OWNER] == ns[NS_SELF]);
        if (!here || symclass(node) != NC_VAR) return 0;
        v = symget(node);
    }
    return isref(v) && isarray(P(v)) ? v : 0;
}
