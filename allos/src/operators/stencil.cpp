// The stencil operator: the checks of the window specification, the
// recognition of operand forms that native kernels compute, the window kernel
// and the APL model that defines every other case.
#include "operators/stencil.h"

#include <cstring>

#include "exec/apply.h"
#include "exec/deferred.h"
#include "exec/dfnbody.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

[[noreturn]] void sterror(uint32_t en, int line) { aplerror(en, 0, 0, "stencil", line); }

constexpr int CODE_PLUS = 2, CODE_TIMES = 4, CODE_OR = 15, CODE_AND = 16, CODE_LESS = 19, CODE_NEQ = 24;
constexpr int CODE_CAT = 33, CODE_TABLE = 34, CODE_ENCLOSE = 50, CODE_REDUCE = 64, CODE_RIGHT = 83;
constexpr int CODE_RANKOP = 85, CODE_STENCIL = 91;
constexpr W IDIOM_OMEGA = 262;   // the idiom {⍵}

// The meaning of f⌺g.  f is called as ⍺ f ⍵ with ⍺ the fill description of
// the window ⍵; the windows' results are mixed.
const char* const model =
    "{⍺⍺{⍺ ⍺⍺ ⍵}{ ⎕io←0"
    " ⋄ ⎕ml←1"
    " ⋄ (s m)←↓(⍉1,⍨⍪)⍣(2>≢⍴⍵⍵)⊢⍵⍵"              // a size vector gets movements 1
    " ⋄ ws←(≢s)↑⍴⍵"                             // lengths of the windowed axes
    " ⋄ n←⌈m÷⍨ws-~2|s"                          // window counts
    " ⋄ j←⊃∘.,/⊂⍤0¨↓¨(m×⍳¨n)∘.+¨⍳¨s"             // per window, its indices into y
    " ⋄ c←⌊2÷⍨s-1"                              // fill cells before each axis
    " ⋄ y←(ws+2×c)↑(-ws+c)↑⍵"                   // ⍵ padded at both ends
    " ⋄ d←0⌈((m×n-1)+s-1)-ws+c-1"               // fill cells the last window covers
    " ⋄ p←0~⍨¨0⌈c-m×⍳¨c"                        // leading fill of the first windows
    " ⋄ q←0~⍨¨0⌊d-⍨⌽¨m×⍳¨d"                     // trailing fill of the last ones
    " ⋄ i←,¨⍣(1=≢⍴⍵)⊃∘.,/p,¨((n-(≢¨p)+≢¨q)⍴¨0),¨q"
    " ⋄ ↑i ⍺⍺{⍺ ⍺⍺ ⍵⌷y}¨j"
    " }⍵⍵⊢⍵}";

// Boolean reductions over each window, through the window sum: fill cells
// are 0, so ∨/ is a positive sum and ≠/ an odd one; ∧/ and =/ count zeros,
// fill included, by summing the negated argument padded explicitly.
const char* const orsum = "{0<  {+/,⍵}⌺⍵⍵⊢⍵}";
const char* const andsum = "{0=  (⍴⍵)↑(⌊⍵⍵÷2)↓{+/,⍵}⌺⍵⍵~((⍴⍵)+⍵⍵-1)↑(-(⍴⍵)+⌊⍵⍵÷2)↑⍵}";
const char* const eqsum = "{0=2|(⍴⍵)↑(⌊⍵⍵÷2)↓{+/,⍵}⌺⍵⍵~((⍴⍵)+⍵⍵-1)↑(-(⍴⍵)+⌊⍵⍵÷2)↑⍵}";
const char* const nesum = "{1=2|{+/,⍵}⌺⍵⍵⊢⍵}";
// Windows of bits: the same stencil on one-byte integers 0 and 2, and 2= back
// to bits (fill 0 stays 0).
const char* const bitwin0 = "{2=⍺⍺⌺⍵⍵⊢0 2[⍵]}";
const char* const bitwin1 = "{⎕io←0 ⋄ 2=⍺⍺⌺⍵⍵⊢0 2[⍵]}";

// Item i of a simple integer or boolean array.
int64_t intitem(W* p, UW i) {
    const void* d = pdata(p);
    switch (ptype(p)) {
    case ET_BOOL: return (static_cast<const uint8_t*>(d)[i >> 3] >> (7 - (i & 7))) & 1;
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    default: return static_cast<const int32_t*>(d)[i];
    }
}

// The recognised operand forms.
enum Form : int { F_NONE, F_WINDOW, F_SUM, F_BOOLRED, F_WEIGHT };
struct Operand {
    Form form = F_NONE;
    int code = 0;        // F_WINDOW: 83, 33 or 50; F_BOOLRED: the reduced function; F_WEIGHT: the comparison or 0
    bool filters = false;
    W weights = 0, threshold = 0;
};

bool omega(const DfnToken& t) { return t.code == TK_SPECIAL && t.index == SN_OMEGA; }

// The statement of a one-statement dfn f as its tokens from the right, up to
// 11; 0 when it is longer or holds a token of another kind.
int bodytokens(W f, DfnToken* t) {
    W last, close;
    const uint8_t* b = dfnbody(f, &last, &close);
    if (!b) return 0;
    for (int n = 0; n < 11; n++) {
        if (!dfntoken(b, last, &t[n])) return 0;
        if (dfnopens(b, t[n].start, close)) return n + 1;
        last = t[n].start - 1;
    }
    return 0;
}

// +/,W×⍵ or +/⍪W×⍤2⊢⍵ at t[0...]; the number of tokens, 0 when neither.
int weighted(W f, const DfnToken* t, int n, Operand* op) {
    auto is = [&](int i, int code) { return i < n && t[i].code == code; };
    int k = 1;
    op->filters = is(1, CODE_RIGHT);
    if (op->filters) {
        W two = is(2, TK_CONST) ? dfnvalue(f, t[2]) : 0;
        if (!two || pkind(P(two)) != PK_SIMPLE || prank(P(two)) != 0 || ptype(P(two)) < ET_BOOL ||
            ptype(P(two)) > ET_INT32 || intitem(P(two), 0) != 2 || !is(3, CODE_RANKOP))
            return 0;
        k = 4;
    }
    if (!is(k, CODE_TIMES) || !is(k + 1, TK_NAME) || !is(k + 2, op->filters ? CODE_TABLE : CODE_CAT) ||
        !is(k + 3, CODE_REDUCE) || !is(k + 4, CODE_PLUS))
        return 0;
    op->weights = dfnvalue(f, t[k + 1]);
    return op->weights ? k + 5 : 0;
}

Operand recognise(W f) {
    Operand op;
    if (f == IDIOM_OMEGA) {
        op.form = F_WINDOW;
        op.code = CODE_RIGHT;
        return op;
    }
    DfnToken t[11];
    int n = bodytokens(f, t);
    if (n < 2 || !omega(t[0])) return op;
    int c1 = t[1].code;
    if (n == 2 && (c1 == CODE_RIGHT || c1 == CODE_CAT || c1 == CODE_ENCLOSE)) {
        op.form = F_WINDOW;
        op.code = c1;
    } else if (n == 4 && c1 == CODE_CAT && t[2].code == CODE_REDUCE) {
        int g = t[3].code;
        if (g == CODE_PLUS) op.form = F_SUM;
        else if (g == CODE_OR || g == CODE_AND || g == 21 || g == CODE_NEQ) op.form = F_BOOLRED;
        op.code = g;
    } else if (int k = weighted(f, t, n, &op)) {
        if (k == n) {
            op.form = F_WEIGHT;
        } else if (k + 2 == n && t[k].code >= CODE_LESS && t[k].code <= CODE_NEQ) {
            op.threshold = dfnvalue(f, t[k + 1]);
            if (op.threshold) op.form = F_WEIGHT, op.code = t[k].code;
        }
    }
    return op;
}

// ---- the window kernel --------------------------------------------------------------

// Window (i, j) of the nr×nc matrix src, rows i-h to i+h and columns j-v to
// j+v, row after row into out; cells outside the matrix are zero.
template <class T>
void window(T* out, const T* src, UW nr, UW nc, UW i, UW j, UW h, UW v) {
    UW b = 2 * v + 1;
    bool inside = j >= v && j + v < nc;
    for (UW r = i - h; r != i + h + 1; r++, out += b) {
        if (r >= nr) {   // above the first row (wrapped) or below the last
            std::memset(out, 0, b * sizeof(T));
        } else if (inside) {
            std::memcpy(out, src + r * nc + j - v, b * sizeof(T));
        } else {
            for (UW c = 0; c < b; c++) {
                UW col = j - v + c;
                out[c] = col < nc ? src[r * nc + col] : T(0);
            }
        }
    }
}

template <class T>
void windows(int form, UW a, UW b) {
    W* w = P(reg(REG_RIGHT).pocket);
    UW nr = pshape(w)[0], nc = pshape(w)[1], h = a / 2, v = b / 2;
    if (form != CODE_ENCLOSE) {
        T* out = static_cast<T*>(pdata(P(reg(REG_RESULT).pocket)));
        const T* src = static_cast<const T*>(pdata(w));
        for (UW i = 0; i < nr; i++)
            for (UW j = 0; j < nc; j++, out += a * b) window(out, src, nr, nc, i, j, h, v);
        return;
    }
    uint32_t type = ptype(w);
    for (UW i = 0, k = 0; i < nr; i++)
        for (UW j = 0; j < nc; j++, k++) {
            W* item = getmatrix(type, a, b);   // moves the pockets: read them again
            static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[k] = A(item);
            window(static_cast<T*>(pdata(item)), static_cast<const T*>(pdata(P(reg(REG_RIGHT).pocket))), nr, nc, i,
                   j, h, v);
        }
}

}  // namespace

int stencilwin(int form, UW a, UW b) {
    W* w = P(reg(REG_RIGHT).pocket);
    UW nr = pshape(w)[0], nc = pshape(w)[1];
    if (a > nr || b > nc) sterror(ERR_LENGTH, 58);
    uint32_t type = ptype(w);
    if (type == ET_BOOL) opmodel(CODE_STENCIL, curio() ? bitwin1 : bitwin0);
    if (type != ET_INT8 && type != ET_INT16 && type != ET_INT32 && type != ET_FLOAT) return 0;
    UW cells = mulchk(nr, nc);
    W* z;
    if (form == CODE_ENCLOSE) {
        z = getmatrix(ET_NESTED, nr, nc);
    } else {
        UW area = mulchk(a, b), count = mulchk(cells, area);
        z = getarray(type, form == CODE_CAT ? 3 : 4, count);
        UW* s = pshape(z);
        s[0] = nr;
        s[1] = nc;
        if (form == CODE_CAT) {
            s[2] = area;
        } else {
            s[2] = a;
            s[3] = b;
        }
    }
    reg(REG_RESULT).pocket = A(z);
    switch (typeinfo[type].bytes) {
    case 1: windows<int8_t>(form, a, b); break;
    case 2: windows<int16_t>(form, a, b); break;
    case 4: windows<int32_t>(form, a, b); break;
    default: windows<double>(form, a, b); break;
    }
    return 1;
}

void stencilop() {
    vref_get(&reg(REG_RIGHT).pocket, 0, 1);
    if (reg(REG_LEFT).pocket) sterror(ERR_SYNTAX, 821);
    W* rec = P(fnreg());
    if (!isfunctionvalue(rec[DR_LEFT])) sterror(ERR_SYNTAX, 824);
    W g = rec[DR_RIGHT];
    if (!isref(g) || isfunctionvalue(g)) sterror(ERR_SYNTAX, 825);
    W* gp = P(g);
    if (!isarray(gp)) sterror(ERR_DOMAIN, 826);
    if (pkind(gp) == PK_SIMPLE) squeeze_array(gp);
    uint32_t grank = prank(gp);
    if (grank > 2) sterror(ERR_RANK, 829);
    if (grank == 2 && pshape(gp)[0] != 2) sterror(ERR_LENGTH, 830);
    W wv = reg(REG_RIGHT).pocket;
    if (!isref(wv) || !isarray(P(wv))) sterror(ERR_DOMAIN, 831);
    W* w = P(wv);
    uint32_t rank = prank(w);
    if (rank == 0) sterror(ERR_RANK, 831);
    UW n = grank == 0 ? 1 : pshape(gp)[grank - 1];
    if (n > rank) sterror(ERR_LENGTH, 833);
    uint32_t type = pkind(gp) == PK_SIMPLE ? ptype(gp) : ET_NESTED;
    bool even = false;
    if (type == ET_BOOL) {
        for (UW i = 0; i < pocketcount(gp); i++)
            if (!intitem(gp, i)) sterror(ERR_DOMAIN, 842);
    } else if (type == ET_INT8 || type == ET_INT16 || type == ET_INT32) {
        int line = type == ET_INT8 ? 843 : type == ET_INT16 ? 844 : 845;
        for (UW i = 0; i < n; i++) {
            int64_t s = intitem(gp, i), m = grank == 2 ? intitem(gp, n + i) : s;
            if (s < 1 || UW(s - 1) > pshape(w)[i] || m < 1) sterror(ERR_DOMAIN, line);
            even |= s % 2 == 0;
        }
    } else {
        sterror(ERR_DOMAIN, 846);
    }
    if (!even && grank == 1 && n == 2 && rank == 2) {
        UW a = UW(intitem(gp, 0)), b = UW(intitem(gp, 1));
        Operand op = recognise(rec[DR_LEFT]);
        bool bits = ptype(w) == ET_BOOL && pkind(w) == PK_SIMPLE;
        int done = 0;
        switch (op.form) {
        case F_WINDOW: done = stencilwin(op.code, a, b); break;
        case F_SUM: done = stencilsum(a, b); break;
        case F_BOOLRED:
            if (bits) opmodel(CODE_STENCIL, op.code == CODE_OR ? orsum : op.code == CODE_AND ? andsum : op.code == 21 ? eqsum : nesum);
            break;
        case F_WEIGHT: done = weightkernel(a, b, op.weights, op.threshold, op.code, op.filters); break;
        default: break;
        }
        if (done) return opdrop_aw();
    }
    opmodel(CODE_STENCIL, model);
}
