// Idiom evaluation: the records of the phrases that run as one function.
#include "exec/ideval.h"

#include <cstring>

#include "classes/placeholder.h"
#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/deferred.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/wsinit.h"
#include "operators/op.h"
#include "operators/selectends.h"
#include "scalar/arith.h"
#include "scalar/scalm.h"
#include "search/hashedarray.h"
#include "sort/grade.h"
#include "state/aplerror.h"
#include "state/symtab.h"
#include "structural/cat.h"
#include "structural/index.h"
#include "structural/mixed.h"
#include "structural/transpose.h"
#include "structural/where.h"
#include "sysfns/quadvar.h"

bool idiomfills;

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

constexpr W C_EQ = 21, C_NE = 24, C_NOT = 14, C_AND = 16, C_DEPTH = 30, C_TALLY = 31, C_RHO = 32, C_CAT = 33;
constexpr W C_IOTA = 35, C_DOWN = 37, C_REVERSE = 42, C_MEMBER = 44, C_FIRST = 51, C_UP = 36, C_SLASH = 64;
constexpr W C_SCAN = 66, C_PLUS = 2, C_EACH = 71, CODE_ENCLOSE = 50, C_CATFIRST = 34, C_TRANSPOSE = 41;
constexpr W C_FLOOR = 7, C_JOT = 56, C_COMMUTE = 74, C_POWER = 8, C_CIRCLE = 12;

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }
bool isarr(W v) { return isref(v) && isarray(P(v)); }
bool migrated() { return sysvarint(SV_QML, 1) >= 2; }

// The phrase may run as one function: a value stands to its right, it is no
// operand, and the function pending to its right does not wait for it as its
// operand.
int fntest() {
    W f = fnreg();
    if (!(f ? right() : left()) || isoperand()) return 0;
    return !(f && ambigpending(f));
}

// /⍳ and /⍳⍴ are compressions only when a value stands to their left (else
// the slash is a reduction's, as in +/⍳5).
int valuelefttest() {
    if (!fntest()) return 0;
    const uint8_t* b = readpos();
    uint8_t c = b[0];
    if (c == TK_CONST || c == TK_CONSTVEC || c == TK_ZILDE) return 1;
    if (c == TK_SPECIAL) return b[-1] == SN_ALPHA || b[-1] == SN_OMEGA;
    W* node = c >= TK_NAME ? symslot(c - TK_NAME) : nullptr;
    return node && symclass(node) == NC_VAR;
}

// As fntest; the name to the left is then read as the assignment's target.
int assigntest() {
    if (!fntest()) return 0;
    execflags[XF_TARGET] = 1;
    return 1;
}

// ---- general paths: the phrase's functions one by one, right to left ----------------------

// How a step takes its left argument: none (⍺ set aside), ⍺ as given, or a
// constant 0 or 1, which a given ⍺ joins as a strand (the "A 0=⍴B" reading),
// or a 0, blank or 0.5 that stands alone (⍺ set aside).
enum StepLeft : uint8_t { SL_NONE, SL_ALPHA, SL_ZERO, SL_ONE, SL_ZEROALONE, SL_BLANK, SL_HALF };
struct Step {
    W fn;           // a primitive's code
    W op;           // 0, or the operator deriving a function from fn
    StepLeft l;
};

// Apply the step's function to the registers as they are.  A derived
// function whose operand runs through the executor (⍺ ⊢/ ⍵ applies ⊢¨ to
// each window, an APL-coded definition runs as a dfn) does not return here:
// the executor completes the phrase, so such a step comes last and holds
// nothing on the native stack meanwhile.
void applystep(const Step& s) {
    if (!s.op) return handler(s.fn);
    W* d = mkderived(s.op);
    d[DR_LEFT] = s.fn;
    fnreg() = A(d);
    opapply(0, s.op);
    si_drop(&fnreg());
}

// Apply one step to the right register; its result replaces it.  A left
// argument set aside waits in a protected local while the step, one that
// returns, runs.
void runstep(const Step& s) {
    if (s.l == SL_ALPHA) {
        applystep(s);
        slotrelease(&left());
        return ztow();
    }
    if (s.l == SL_ZERO || s.l == SL_ONE) {
        W k = sharedconst(s.l == SL_ZERO ? PC_ZERO : PC_ONE);
        if (left()) {   // A 0=⍴B reads as (A 0)=⍴B
            reg(REG_RESULT).pocket = left();
            left() = k;
            strand(1, 1, 0);
            left() = reg(REG_RESULT).pocket;
            reg(REG_RESULT).pocket = 0;
        } else {
            left() = k;
        }
        applystep(s);
        slotrelease(&left());
        return ztow();
    }
    ProtectedLocal aside;
    protpush(&aside, left());
    left() = s.l == SL_ZEROALONE ? sharedconst(PC_ZERO) : s.l == SL_BLANK ? sharedconst(PC_BLANK) : 0;
    if (s.l == SL_HALF) left() = A(mkfloat(0.5));
    applystep(s);
    slotrelease(&left());
    left() = aside.pocket;
    aside.pocket = 0;
    protdrop(&aside);
    ztow();
}

// The steps in order; the last one's result stays in the result register.
// When they end the phrase (last), that one's fills may wait for the
// executor.
int steps(std::initializer_list<Step> list, bool last = true) {
    for (const Step& s : list) {
        bool defer = last && idiomfills && !s.op && &s == list.end() - 1;
        if (defer) protofillsdefer(fnreg());
        runstep(s);
        if (defer) fillresumecode = 0;
    }
    reg(REG_RESULT).pocket = right();
    right() = 0;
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
        return steps({{fn, op, SL_ALPHA}});
    W* a = P(w);
    UW axis = major ? 0 : prank(a) - 1;
    if (pshape(a)[axis] == 0) aplerror(ERR_DOMAIN, 0, 0, "ideval", major ? 1828 : 1804);
    if (selectends(first, axis)) return 1;
    return steps({{fn, op, SL_ALPHA}});   // no cell to pick: the reduction gives the prototype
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

// ---- phrases that are no function alone -------------------------------------------------

void result(W v) { reg(REG_RESULT).pocket = v; }
W boolean(bool b) { return sharedconst(b ? PC_ONE : PC_ZERO); }

// ⍴⍴ ≢⍴ 0=⍴ 0=⍴⍴ 0=≡ 1=≡ 1=≡, 0∊⍴ ~0∊⍴ 0=⊃⍴ 0≠⊃⍴: properties of ⍵'s shape.
int shapefn() {
    W code = fnreg();
    W w = right();
    bool arr = isarr(w), alpha = left() != 0;
    uint32_t rank = arr ? prank(P(w)) : 0;
    bool simple = arr && pkind(P(w)) == PK_SIMPLE;
    switch (code) {
    case 256:   // ⍴⍴
        if (alpha) return steps({{C_RHO, 0, SL_NONE}, {C_RHO, 0, SL_ALPHA}});
        if (rank <= 2) return result(sharedconst(PC_VEC0 + int(rank))), 1;
        {
            W* z = getarray(ET_INT8, 1, 1);
            static_cast<int8_t*>(pdata(z))[0] = int8_t(rank);
            result(A(z));
        }
        return 1;
    case 315:   // ≢⍴
        if (alpha) return steps({{C_RHO, 0, SL_NONE}, {C_TALLY, 0, SL_ALPHA}});
        return result(A(mkint(int32_t(rank)))), 1;
    case 271:   // 0=⍴
        if (!alpha && arr && rank == 1) return result(sharedconst(PC_VEC0 + (pshape(P(w))[0] == 0))), 1;
        return steps({{C_RHO, 0, SL_NONE}, {C_EQ, 0, SL_ZERO}});
    case 272:   // 0=⍴⍴
        if (!alpha && arr) return result(sharedconst(PC_VEC0 + (rank == 0))), 1;
        return steps({{C_RHO, 0, SL_NONE}, {C_RHO, 0, SL_NONE}, {C_EQ, 0, SL_ZERO}});
    case 273:   // 0=≡
        if (!alpha && arr) return result(boolean(simple && rank == 0)), 1;
        return steps({{C_DEPTH, 0, SL_NONE}, {C_EQ, 0, SL_ZERO}});
    case 292:   // 1=≡
        if (!alpha && simple) return result(boolean(rank > 0)), 1;
        return steps({{C_DEPTH, 0, SL_NONE}, {C_EQ, 0, SL_ONE}});
    case 293:   // 1=≡,
        if (!alpha && simple) return result(boolean(true)), 1;
        return steps({{C_CAT, 0, SL_NONE}, {C_DEPTH, 0, SL_NONE}, {C_EQ, 0, SL_ONE}});
    case 294:   // 0∊⍴
        if (!alpha && arr) return result(boolean(pocketcount(P(w)) == 0)), 1;
        return steps({{C_RHO, 0, SL_NONE}, {C_MEMBER, 0, SL_ZERO}});
    case 295:   // ~0∊⍴
        if (!alpha && arr) return result(boolean(pocketcount(P(w)) != 0)), 1;
        return steps({{C_RHO, 0, SL_NONE}, {C_MEMBER, 0, SL_ZEROALONE}, {C_NOT, 0, SL_ALPHA}});
    default:    // 312 0=⊃⍴, 313 0≠⊃⍴
        if (!alpha && arr && !migrated()) {
            bool none = rank == 0 || pshape(P(w))[0] == 0;
            return result(boolean(none == (code == 312))), 1;
        }
        return steps({{C_RHO, 0, SL_NONE}, {C_FIRST, 0, SL_NONE}, {code == 312 ? C_EQ : C_NE, 0, SL_ZERO}});
    }
}

// ⍺/⍳⍵ (257) and ⍺/⍳⍴⍵ (258) without making ⍳.
int compressiotafn() {
    W code = fnreg();
    W a = left(), w = right();
    bool boolleft = isarr(a) && pkind(P(a)) == PK_SIMPLE && prank(P(a)) <= 1 &&
                    (a == rootarea[RW_ZERO] || a == rootarea[RW_ONE] || (squeeze_array(P(a)), ptype(P(a)) == ET_BOOL));
    if (boolleft && isarr(w) && pkind(P(w)) == PK_SIMPLE) {
        W* p = P(w);
        if (code == 258 && prank(p) == 1) {
            compressiota(pshape(p)[0]);
            return 1;
        }
        uint32_t t = ptype(p);
        if (code == 257 && pocketcount(p) == 1 && prank(p) <= 1 && t >= ET_BOOL && t <= ET_FLOAT) {
            double x = t == ET_FLOAT ? *static_cast<const double*>(pdata(p)) : double(pock_scalarint(p, 0));
            if (x >= 0 && x < 9.2e18 && x == double(int64_t(x))) {
                compressiota(UW(x));
                return 1;
            }
        }
    }
    if (code == 258) return steps({{C_RHO, 0, SL_NONE}, {C_IOTA, 0, SL_NONE}, {C_SLASH, 0, SL_ALPHA}});
    return steps({{C_IOTA, 0, SL_NONE}, {C_SLASH, 0, SL_ALPHA}});
}

// ⊃⌽ ↑⌽ ⊃⌽, ↑⌽, (267 to 270): the last item of the first row (of the ravel),
// read where it lies instead of reversing.
int lastitemfn() {
    W code = fnreg();
    bool ravel = code >= 269, first = (code == 267 || code == 269) != migrated();
    W w = right();
    if (!left() && first && isarr(w) && pocketcount(P(w)) != 0) {
        W* p = P(w);
        uint32_t rank = prank(p);
        UW n = ravel ? pocketcount(p) : rank ? pshape(p)[rank - 1] : 1;
        acc_item(&reg(REG_RESULT).pocket, p, n - 1);
        return 1;
    }
    W pick = code == 267 || code == 269 ? C_FIRST : C_UP;
    if (ravel) return steps({{C_CAT, 0, SL_NONE}, {C_REVERSE, 0, SL_NONE}, {pick, 0, SL_ALPHA}});
    return steps({{C_REVERSE, 0, SL_NONE}, {pick, 0, SL_ALPHA}});
}

// The count of leading ones of each row (last axis) of the simple boolean
// array in the right register, into the result register.
void leadingones() {
    W* p = P(right());
    uint32_t rank = prank(p);
    UW len = pshape(p)[rank - 1], rows = 1;
    for (uint32_t i = 0; i + 1 < rank; i++) rows *= pshape(p)[i];
    uint32_t t = len < 128 ? ET_INT8 : len <= 32767 ? ET_INT16 : len <= 2147483647 ? ET_INT32 : ET_FLOAT;
    W* z = getarray(t, rank - 1, rows);
    std::memcpy(pshape(z), pshape(P(right())), (rank - 1) * sizeof(UW));
    const uint8_t* b = static_cast<const uint8_t*>(pdata(P(right())));
    for (UW r = 0; r < rows; r++) {
        UW at = r * len, k = 0;
        while (k < len && ((at + k) & 7)) {
            if (!((b[(at + k) >> 3] >> (7 - ((at + k) & 7))) & 1)) break;
            k++;
        }
        if (k < len && !((at + k) & 7))
            while (k + 8 <= len && b[(at + k) >> 3] == 0xFF) k += 8;
        while (k < len && ((b[(at + k) >> 3] >> (7 - ((at + k) & 7))) & 1)) k++;
        switch (t) {
        case ET_INT8: static_cast<int8_t*>(pdata(z))[r] = int8_t(k); break;
        case ET_INT16: static_cast<int16_t*>(pdata(z))[r] = int16_t(k); break;
        case ET_INT32: static_cast<int32_t*>(pdata(z))[r] = int32_t(k); break;
        default: static_cast<double*>(pdata(z))[r] = double(k); break;
        }
    }
    result(A(z));
}

// The number of leading blanks of each row of n characters of type T.
template <class T>
UW blanks(const T* row, UW n) {
    UW k = 0;
    while (k < n && row[k] == T(' ')) k++;
    return k;
}
UW leadblanks(const void* data, uint32_t type, UW at, UW n) {
    switch (typeinfo[type].bytes) {
    case 1: return blanks(static_cast<const uint8_t*>(data) + at, n);
    case 2: return blanks(static_cast<const uint16_t*>(data) + at, n);
    default: return blanks(static_cast<const uint32_t*>(data) + at, n);
    }
}

// A simple character array of rank at least 1 whose rows are long enough
// for the blank counting to pay off.
bool blankrows(W w) {
    if (!isarr(w) || pkind(P(w)) != PK_SIMPLE || !(typeinfo[ptype(P(w))].flags & TF_CHAR) || prank(P(w)) == 0)
        return false;
    W* p = P(w);
    return (pshape(p)[prank(p) - 1] << typeinfo[ptype(p)].log2bytes) >= 32;
}

// +/∧\ (277) and +/∧\' '= (279): leading ones, or leading blanks, per row
// (278 and 280, never recognised, as these).
int leadcountfn() {
    W code = fnreg();
    bool blanks = code == 279 || code == 280;
    W w = right();
    if (blanks) {
        if (!left() && blankrows(w)) {
            W* p = P(w);
            uint32_t rank = prank(p), type = ptype(p);
            UW len = pshape(p)[rank - 1], rows = pocketcount(p) / len;
            W* z = getarray(len <= 2147483647 ? ET_INT32 : ET_FLOAT, rank - 1, rows);
            p = P(right());
            std::memcpy(pshape(z), pshape(p), (rank - 1) * sizeof(UW));
            for (UW r = 0; r < rows; r++) {
                UW k = leadblanks(pdata(p), type, r * len, len);
                if (ptype(z) == ET_INT32) static_cast<int32_t*>(pdata(z))[r] = int32_t(k);
                else static_cast<double*>(pdata(z))[r] = double(k);
            }
            result(A(z));
            squeeze_array(z);
            return 1;
        }
        runstep({C_EQ, 0, SL_BLANK});
        w = right();
    }
    if (!left() && isarr(w) && pkind(P(w)) == PK_SIMPLE && ptype(P(w)) == ET_BOOL && prank(P(w)) > 0) {
        leadingones();
        return !blanks;
    }
    return steps({{C_AND, C_SCAN, SL_NONE}, {C_PLUS, C_SLASH, SL_ALPHA}});
}

// ∧\' '= (284): a mask of each row's leading blanks.
int blankmaskfn() {
    W w = right();
    if (!left() && blankrows(w)) {
        W* p = P(w);
        uint32_t rank = prank(p), type = ptype(p);
        UW len = pshape(p)[rank - 1], rows = pocketcount(p) / len;
        W* z = getarray(ET_BOOL, rank, pocketcount(p));
        p = P(right());
        std::memcpy(pshape(z), pshape(p), rank * sizeof(UW));
        uint8_t* b = static_cast<uint8_t*>(pdata(z));
        std::memset(b, 0, (pocketcount(p) + 7) / 8);
        for (UW r = 0; r < rows; r++) {
            UW k = leadblanks(pdata(p), type, r * len, len);
            for (UW i = r * len; i < r * len + k; i++) b[i >> 3] |= uint8_t(0x80 >> (i & 7));
        }
        result(A(z));
        return 1;
    }
    return steps({{C_EQ, 0, SL_BLANK}, {C_AND, C_SCAN, SL_ALPHA}});
}

// The rows of a simple character array, each without its blanks (trailing
// only: only its trailing ones), as the nested array of its leading axes.
template <class T>
void rowsmap(bool trailing) {
    W* p = P(right());
    uint32_t rank = prank(p), type = ptype(p);
    UW len = rank ? pshape(p)[rank - 1] : 1, rows = len ? pocketcount(p) / len : 0;
    W* z = getarray(ET_NESTED, rank ? rank - 1 : 0, rows);
    p = P(right());
    if (rank) std::memcpy(pshape(z), pshape(p), (rank - 1) * sizeof(UW));
    result(A(z));
    for (UW r = 0; r < rows; r++) {
        const T* row = static_cast<const T*>(pdata(P(right()))) + r * len;
        UW keep = 0;
        if (trailing) {
            keep = len;
            while (keep && row[keep - 1] == T(' ')) keep--;
        } else {
            for (UW i = 0; i < len; i++) keep += row[i] != T(' ');
        }
        W v = sharedconst(PC_EMPTYSTR);
        if (keep) {
            _relpref(&v);
            W* item = getarray(type, 1, keep);
            row = static_cast<const T*>(pdata(P(right()))) + r * len;
            T* d = static_cast<T*>(pdata(item));
            if (trailing) std::memcpy(d, row, keep * sizeof(T));
            else
                for (UW i = 0; i < len; i++)
                    if (row[i] != T(' ')) *d++ = row[i];
            v = A(item);
        }
        static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[r] = v;
    }
}

// ~∘' '¨↓ (282) and {(+/∨\' '≠⌽⍵)↑¨↓⍵} (283) on character rows.
int rowsfn() {
    W code = fnreg();
    if (code == 282 && left()) aplerror(ERR_SYNTAX, 24, 0, "ideval", 1293);
    slotrelease(&left());
    W w = right();
    bool chars = isarr(w) && pkind(P(w)) == PK_SIMPLE && (typeinfo[ptype(P(w))].flags & TF_CHAR);
    // Without rows the result's prototype comes from the general path.
    if (chars && pocketcount(P(w)) != 0) {
        switch (typeinfo[ptype(P(w))].bytes) {
        case 1: rowsmap<uint8_t>(code == 283); break;
        case 2: rowsmap<uint16_t>(code == 283); break;
        default: rowsmap<uint32_t>(code == 283); break;
        }
        return 1;
    }
    if (code == 282) {
        runstep({C_DOWN, 0, SL_NONE});
        left() = right();
        right() = sharedconst(PC_BLANK);
        runstep({C_NOT, C_EACH, SL_ALPHA});
        reg(REG_RESULT).pocket = right();
        right() = 0;
        return 0;
    }
    // (+/∨\' '≠⌽⍵)↑¨↓⍵
    ProtectedLocal keep;
    protpush(&keep, si_ref(right()));
    steps({{C_REVERSE, 0, SL_NONE}, {C_NE, 0, SL_BLANK}, {15, C_SCAN, SL_NONE}, {C_PLUS, C_SLASH, SL_NONE}}, false);
    left() = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    right() = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    runstep({C_DOWN, 0, SL_NONE});
    runstep({C_UP, C_EACH, SL_ALPHA});
    reg(REG_RESULT).pocket = right();
    right() = 0;
    return 0;
}

// ⍺⊃¨⊂⍵ (259): the items of a vector ⍵ that a simple ⍺ picks, by one
// indexing instead of a pick per item.
int pickeachfn() {
    W a = left(), w = right();
    if (!isarr(a) || pkind(P(a)) != PK_SIMPLE || !isarr(w) || prank(P(w)) != 1)
        return steps({{CODE_ENCLOSE, 0, SL_NONE}, {C_FIRST, C_EACH, SL_ALPHA}});
    W* g = getarray(ET_NESTED, 0, 1);   // (⊂⍺)⌷⍵
    static_cast<W*>(pdata(g))[0] = left();
    left() = A(g);
    squad();
    pocketsimplify(&reg(REG_RESULT).pocket);
    return 1;
}

// {(∨\' '≠⍵)/⍵} (285) and {(+/∧\' '=⍵)↓⍵} (286): a character vector without
// its leading blanks.
int trimleadfn() {
    W code = fnreg();
    slotrelease(&left());
    W w = right();
    if (isarr(w) && pkind(P(w)) == PK_SIMPLE && prank(P(w)) == 1 && (typeinfo[ptype(P(w))].flags & TF_CHAR)) {
        W* p = P(w);
        uint32_t type = ptype(p);
        UW n = pshape(p)[0], k = leadblanks(pdata(p), type, 0, n);
        if (k == n) return result(sharedconst(PC_EMPTYSTR)), 1;
        W* z = getarray(type, 1, n - k);
        UW size = typeinfo[type].bytes;
        std::memcpy(pdata(z), static_cast<const uint8_t*>(pdata(P(right()))) + k * size, (n - k) * size);
        result(A(z));
        return 1;
    }
    ProtectedLocal keep;
    protpush(&keep, si_ref(right()));
    if (code == 285) steps({{C_NE, 0, SL_BLANK}, {15, C_SCAN, SL_NONE}}, false);
    else steps({{C_EQ, 0, SL_BLANK}, {C_AND, C_SCAN, SL_NONE}, {C_PLUS, C_SLASH, SL_NONE}}, false);
    left() = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    slotrelease(&right());
    right() = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    handler(code == 285 ? C_SLASH : C_DOWN);
    return 0;
}

// The phrase's general path as a modified assignment: the derived function
// of ← with left operand fn (a code, or a record whose reference moves into
// it) applied to the target and the value.
W modassignrecord(W fn) {
    ProtectedLocal keep;
    protpush(&keep, fn);
    W* m = mkderived(CODE_ASSIGN);
    m[DR_LEFT] = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return A(m);
}

int modassignvia(W fn) {
    fnreg() = modassignrecord(fn);
    applyfn(1);
    return 0;
}

// A,←B (298) and A⍪←B (303): the modified assignment appends in place where
// the value's block allows it.
constexpr W CODE_CATASSIGN = 298, CODE_CATFIRSTASSIGN = 303;
int catassignfn() { return modassignvia(fnreg() == CODE_CATASSIGN ? C_CAT : C_CATFIRST); }

// V↓⍨←N (316): a negative N shortens an unshared simple V where it lies.
int droptailfn() {
    W t = left(), n = right();
    W* node = isref(t) && pkind(P(t)) == PK_SYMBOL ? P(t) : nullptr;
    W v = node && symclass(node) == NC_VAR ? symget(node) : 0;
    // A hashed array is shortened where it lies too, its kept table losing
    // the entries of the items dropped; a shared one is split off first.
    W* h = ishashed(v) ? P(v) : nullptr;
    W a = h ? h[VR_VALUE] : v;
    W* p = isref(a) ? P(a) : nullptr;
    W* q = isarr(n) ? P(n) : nullptr;
    uint32_t nt = q ? ptype(q) : 0;
    if (p && q && pkind(p) == PK_SIMPLE && prank(p) > 0 && (h || (pcount(p) == 1 && !(kindword(p) & KW_MAPPED))) &&
        pkind(q) == PK_SIMPLE && pocketcount(q) == 1 && prank(q) <= 1 && nt >= ET_BOOL && nt <= ET_INT32 &&
        pock_scalarint(q, 0) < 0) {
        UW drop = UW(-int64_t(pock_scalarint(q, 0)));
        if (h && (pcount(h) > 1 || pcount(p) > 1 || (kindword(p) & KW_MAPPED))) {
            h = hashedsplit(&left());
            p = P(h[VR_VALUE]);
            v = A(h);
            n = right();   // the split allocates: the count may have moved
        }
        UW len = pshape(p)[0];
        UW keep = drop >= len ? 0 : len - drop;
        if (h) hashedtruncate(h, keep);
        pshape(p)[0] = keep;
        kindword(p) &= ~KW_NARROWEST;
        if (ptype(p) == ET_BOOL) clearpadbits(p);
        trimarray(p);
        // The assignment step, triggers and all, with the same value.
        bool wanted = !stmtstart(readpos());
        ProtectedLocal count;
        protpush(&count, n);
        pcount(P(v))++;
        right() = v;
        assignfn();
        slotrelease(&reg(REG_RESULT).pocket);
        slotrelease(&left());
        slotrelease(&right());
        if (wanted) {
            result(count.pocket);
            count.pocket = 0;
        }
        protdrop(&count);
        return 1;
    }
    // The general path: ↓⍨ under modified assignment.
    W* d = mkderived(C_COMMUTE);
    d[DR_LEFT] = C_DOWN;
    return modassignvia(A(d));
}

// ---- derived functions and the rest -------------------------------------------------------

// {0}¨ (265): zeros of the shape the each would give, the dfn never called.
int zeroeachfn() {
    nsasitem(&right());
    if (!isarr(right())) aplerror(ERR_DOMAIN, 0, 0, "ideval", 625);
    // With ⍺ the shapes agree as for a scalar function, the one that extends
    // giving way.
    acc_open(&acc_right, &right(), 0);
    if (isarr(left())) {
        acc_open(&acc_left, &left(), 0);
        conform2();
    } else {
        acc_result.rank = acc_right.rank;
        acc_result.count = acc_right.count;
        std::memcpy(acc_result.shape, acc_right.shape, sizeof acc_result.shape);
    }
    // the cursors are not needed past the shape agreement
    for (int s : {REG_LEFT, REG_RIGHT}) reg(s).data = reg(s).cursor = 0;
    uint32_t rank = uint32_t(acc_result.rank);
    UW n = acc_result.count;
    if (rank == 0) return result(sharedconst(PC_ZERO)), 1;
    W* z = getarray(n == 1 ? ET_INT8 : ET_BOOL, rank, n);
    std::memcpy(pshape(z), acc_result.shape, rank * sizeof(UW));
    std::memset(pdata(z), 0, n == 1 ? 1 : (n + 7) / 8);
    result(A(z));
    return 1;
}

// The length an item of a catenation reduction brings (first axis for ⍪/,
// the whole item for ,/), or -1 when the item does not fit the frame of rank
// r whose trailing shape is trail: for ⍪/ an item of rank r, r-1 (with the
// frame's trailing shape) or a scalar; for ,/ a scalar or vector.
int64_t catlength(W* x, bool first, uint32_t r, const UW* trail) {
    uint32_t xr = prank(x);
    if (xr == 0) return 1;
    if (!first) return xr == 1 ? int64_t(pshape(x)[0]) : -1;
    const UW* s = pshape(x);
    if (xr == r) return std::memcmp(s + 1, trail, (r - 1) * sizeof(UW)) ? -1 : int64_t(s[0]);
    if (xr + 1 == r) return std::memcmp(s, trail, xr * sizeof(UW)) ? -1 : 1;
    return -1;
}

// ,/ (266) and ⍪/ (304) without ⍺ or axis: a simple array's rows are its
// split; the items of a nested vector are joined in one pass into the
// enclosed result, no partial catenation made.
int catreducefn() {
    bool first = fnreg() == 304;
    W w = right();
    Step general{first ? C_CATFIRST : C_CAT, C_SLASH, SL_ALPHA};
    if (left() || reg(REG_AXIS).pocket || !isarr(w)) return steps({general});
    W* p = P(w);
    if (pkind(p) == PK_SIMPLE && prank(p) && pshape(p)[prank(p) - 1] > 1) {
        split();
        return 1;
    }
    if (pkind(p) != PK_NESTED || prank(p) != 1 || pshape(p)[0] < 2) return steps({general});
    UW n = pshape(p)[0];
    const W* items = static_cast<const W*>(pdata(p));
    for (UW j = 0; j < n; j++)
        if (!isarr(items[j])) return steps({general});
    // ⍪/ takes its frame from the higher-ranked of the last two items.
    uint32_t r = 1;
    UW trail[MAXRANK] = {};
    if (first) {
        W* a = P(items[n - 2]);
        W* b = P(items[n - 1]);
        W* f = prank(b) >= prank(a) ? b : a;
        if (prank(f) > 1) {
            r = prank(f);
            std::memcpy(trail, pshape(f) + 1, (r - 1) * sizeof(UW));
        }
    }
    UW total = 0;
    uint32_t bits = 0;
    for (UW j = 0; j < n; j++) {
        W* x = P(items[j]);
        if (!first && prank(x) > 1) run_apldefn(0, "{⍉¨⍪/⍉¨⍵}");
        int64_t len = catlength(x, first, r, trail);
        if (len < 0) return steps({general});
        if (len == 0) continue;
        if (total + UW(len) < total) aplerror(ERR_LIMIT, 0, 0, "ideval", first ? 740 : 763);
        total += UW(len);
        bits |= 1u << (pkind(x) == PK_NESTED ? ET_NESTED : narrowest(ptype(x), pdata(x), pocketcount(x)));
    }
    UW rowsize = shapecount(r - 1, trail);
    if (total == 0 || rowsize == 0) return steps({general});
    uint32_t t = mixtype(bits);
    AccCursor dst;
    dst.type = dst.want = int32_t(t);
    dst.rank = int32_t(r);
    dst.shape[0] = total;
    std::memcpy(dst.shape + 1, trail, (r - 1) * sizeof(UW));
    dst.count = mulchk(total, rowsize);
    acc_alloc(&dst, &reg(REG_RESULT).pocket);
    ProtectedLocal item;
    protpush(&item);
    for (UW j = 0; j < n; j++) {
        item.pocket = si_ref(static_cast<const W*>(pdata(P(right())))[j]);
        W* x = P(item.pocket);
        bool scalar = prank(x) == 0;
        UW count = pocketcount(x);
        // A scalar fills a whole row of ⍪/; every other item brings its elements.
        for (UW k = 0, times = scalar && first ? rowsize : 1; count && k < times; k++) {
            AccCursor src;
            acc_openmove(&src, &item.pocket);
            acc_moves[src.type][t](&dst, &src, count);
        }
        slotrelease(&item.pocket);
    }
    protdrop(&item);
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    encloseslot(&reg(REG_RESULT).pocket);
    return 1;
}

// ↓⍉↑ (275) and ↓⍉⊃ (276) where the glyph is mix: a nested vector of
// nested vectors of one length n becomes the n vectors of their i-th items,
// without the matrix between.
int flipnestedfn() {
    W code = fnreg();
    W w = right();
    bool mixglyph = (code == 275) != migrated();
    UW m = 0, n = 0;
    bool fast = !left() && mixglyph && isarr(w) && pkind(P(w)) == PK_NESTED && prank(P(w)) == 1;
    if (fast) {
        m = pshape(P(w))[0];
        const W* items = static_cast<const W*>(pdata(P(w)));
        for (UW j = 0; fast && j < m; j++) {
            W x = items[j];
            fast = isarr(x) && pkind(P(x)) == PK_NESTED && prank(P(x)) == 1 && pshape(P(x))[0] &&
                   (j == 0 || pshape(P(x))[0] == n);
            if (fast) n = pshape(P(x))[0];
        }
        fast = fast && m;
    }
    if (!fast) return steps({{C_UP, 0, SL_NONE}, {C_TRANSPOSE, 0, SL_NONE}, {C_DOWN, 0, SL_ALPHA}});
    result(A(getarray(ET_NESTED, 1, n)));
    ProtectedLocal v;
    protpush(&v);
    for (UW i = 0; i < n; i++) {
        v.pocket = A(getarray(ET_NESTED, 1, m));
        const W* items = static_cast<const W*>(pdata(P(right())));
        W* d = static_cast<W*>(pdata(P(v.pocket)));
        for (UW j = 0; j < m; j++) d[j] = si_ref(static_cast<const W*>(pdata(P(items[j])))[i]);
        pocketsimplify(&v.pocket);
        static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[i] = v.pocket;
        v.pocket = 0;
    }
    protdrop(&v);
    return 1;
}

// ⊃∘⍴¨ (296) and ↑∘⍴¨ (297) where the glyph is first: each item's first
// axis length (0 for a scalar), no shape vector made.
int firstlengthsfn() {
    W code = fnreg();
    W w = right();
    bool firstglyph = (code == 296) != migrated();
    if (left() || !firstglyph || !isarr(w) || pkind(P(w)) != PK_NESTED || prank(P(w)) != 1 ||
        pshape(P(w))[0] == 0) {
        W* c = mkderived(C_JOT);
        c[DR_LEFT] = code == 296 ? C_FIRST : C_UP;
        c[DR_RIGHT] = C_RHO;
        ProtectedLocal keep;
        protpush(&keep, A(c));
        W* e = mkderived(C_EACH);
        e[DR_LEFT] = keep.pocket;
        keep.pocket = 0;
        protdrop(&keep);
        fnreg() = A(e);
        opapply(0, C_EACH);
        si_drop(&fnreg());
        return 0;
    }
    UW m = pshape(P(w))[0];
    W* z = getarray(ET_FLOAT, 1, m);
    const W* items = static_cast<const W*>(pdata(P(right())));
    double* d = static_cast<double*>(pdata(z));
    for (UW j = 0; j < m; j++) {
        W x = items[j];
        d[j] = isarr(x) && prank(P(x)) ? double(pshape(P(x))[0]) : 0;
    }
    result(A(z));
    squeeze_array(z);
    return 1;
}

// {(↓⍺)⍳↓⍵} (281): the rows of a matrix ⍺ looked up as its major cells.
int rowsindexfn() {
    if (!left()) aplerror(ERR_VALUE, 0, 0, "ideval", 1222);
    W a = left(), w = right();
    if (isarr(a) && isarr(w) && prank(P(a)) == 2 && prank(P(w)) <= 2) {
        W* pa = P(a);
        W* pw = P(w);
        UW rows = pshape(pa)[0], cols = pshape(pa)[1];
        uint32_t wr = prank(pw);
        UW wrows = wr == 2 ? pshape(pw)[0] : 1;
        if (wr && rows && cols == pshape(pw)[wr - 1]) {
            if (cols && wrows) {
                UW one[2] = {1, cols};
                if (wr == 1) reshapesame(2, one, cols), ztow();
                handler(C_IOTA);
                if (wr == 1) {
                    ztow();
                    reshapesame(0, one, 1);
                }
                return 1;
            }
        } else {
            // No row can match: every row of ⍵ is found after ⍺'s last.
            int64_t none = int64_t(rows) + sysvarint(SV_QIO, 1);
            slotrelease(&right());
            right() = A(mkintf(none));
            if (wr == 2) reshape(1, &wrows, wrows);
            else result(right()), right() = 0;
            return 1;
        }
    }
    // ↓⍵, ↓⍺, then ⍺⍳⍵.
    runstep({C_DOWN, 0, SL_NONE});
    std::swap(left(), right());
    runstep({C_DOWN, 0, SL_NONE});
    std::swap(left(), right());
    handler(C_IOTA);
    return 0;
}

// *○ (307): *○⍵ as the one scalar function e to the pi times; ⍺*○⍵, whose
// fused form the scalar functions have for complex numbers only, as the
// phrase.
int powerpifn() {
    if (left()) return steps({{C_CIRCLE, 0, SL_NONE}, {C_POWER, 0, SL_ALPHA}});
    scalarmonadic(13);
    return 1;
}

// ⌊0.5+ (314): rounding as one scalar function; with ⍺ the phrase is ⍺⌊0.5+⍵.
int roundfn() {
    if (!left()) {
        scalarmonadic(15);
        return 1;
    }
    return steps({{C_PLUS, 0, SL_HALF}, {C_FLOOR, 0, SL_ALPHA}});
}

int never() { return 0; }

constexpr IdiomRecord none{nullptr, nullptr, 0};
constexpr IdiomRecord derived(int (*handler)()) { return {handler, optest, 33}; }

constexpr IdiomRecord direct(int (*handler)()) { return {handler, always, 32}; }
constexpr IdiomRecord shape(int (*handler)()) { return {handler, fntest, -10}; }

}  // namespace

void appendasmodified() {
    W code = fnreg();
    if (code == CODE_CATASSIGN || code == CODE_CATFIRSTASSIGN)
        fnreg() = modassignrecord(code == CODE_CATASSIGN ? C_CAT : C_CATFIRST);
}

const IdiomRecord idiomtable[NIDIOMS] = {
    shape(shapefn),         // ⍴⍴
    {compressiotafn, valuelefttest, -10},   // /⍳
    {compressiotafn, valuelefttest, -10},   // /⍳⍴
    shape(pickeachfn),      // ⊃¨⊂
    direct(emptyfn),        // {}
    direct(alphafn),        // {⍺}
    direct(omegafn),        // {⍵}
    direct(alphaomegafn),   // {⍺⍵}
    direct(zerofn),         // {0}
    derived(zeroeachfn),    // {0}¨
    derived(catreducefn),   // ,/
    shape(lastitemfn),      // ⊃⌽
    shape(lastitemfn),      // ↑⌽
    shape(lastitemfn),      // ⊃⌽,
    shape(lastitemfn),      // ↑⌽,
    shape(shapefn),         // 0=⍴
    shape(shapefn),         // 0=⍴⍴
    shape(shapefn),         // 0=≡
    {never, never, -10},    // never recognised
    shape(flipnestedfn),    // ↓⍉↑
    shape(flipnestedfn),    // ↓⍉⊃
    shape(leadcountfn),     // +/∧\ (leading ones)
    shape(leadcountfn),     // never recognised, as record 21
    shape(leadcountfn),     // +/∧\' '=
    shape(leadcountfn),     // never recognised, as record 23
    direct(rowsindexfn),    // {(↓⍺)⍳↓⍵}
    shape(rowsfn),          // ~∘' '¨↓
    direct(rowsfn),         // {(+/∨\' '≠⌽⍵)↑¨↓⍵}
    shape(blankmaskfn),     // ∧\' '= (leading blanks)
    direct(trimleadfn),     // {(∨\' '≠⍵)/⍵}
    direct(trimleadfn),     // {(+/∧\' '=⍵)↓⍵}
    none, none, none, none, none,                                 // 31-35
    shape(shapefn),         // 1=≡
    shape(shapefn),         // 1=≡,
    shape(shapefn),         // 0∊⍴
    shape(shapefn),         // ~0∊⍴
    derived(firstlengthsfn),    // ⊃∘⍴¨
    derived(firstlengthsfn),    // ↑∘⍴¨
    {catassignfn, assigntest, 33},  // ,←
    direct(sortfn),         // {⍵[⍋⍵]}
    direct(sortfn),         // {⍵[⍒⍵]}
    direct(sortfn),         // {⍵[⍋⍵;]}
    direct(sortfn),         // {⍵[⍒⍵;]}
    {catassignfn, assigntest, 33},  // ⍪←
    derived(catreducefn),   // ⍪/
    none, none,                                                   // 49-50
    shape(powerpifn),       // *○
    derived(selectendsfn),  // ⊣/
    derived(selectendsfn),  // ⊢/
    derived(selectendsfn),  // ⊣⌿
    derived(selectendsfn),  // ⊢⌿
    shape(shapefn),         // 0=⊃⍴
    shape(shapefn),         // 0≠⊃⍴
    shape(roundfn),         // ⌊0.5+
    shape(shapefn),         // ≢⍴
    {droptailfn, assigntest, 33},   // ↓⍨←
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
