// ⎕AT: the attributes of the functions and operators that names denote:
// syntax, fix time, lock and author; with a left argument one of them, in a
// fixed-width row per name.
#include "session/quadat.h"

#include <cmath>
#include <cstring>

#include "exec/apply.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/handlerrows.h"
#include "exec/resultwanted.h"
#include "exec/tokenise.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "platform/penv.h"
#include "session/devtools.h"
#include "state/aplerror.h"
#include "state/symtab.h"
#include "sysfns/qmarks.h"
#include "sysfns/qsym.h"

namespace {

constexpr W CODE_AT = 194;

// What one name denotes, read before anything allocates.
struct Attrs {
    bool defined;       // the name has a value
    bool fn;            // a function or an operator
    bool tradfn, dfn, derived;
    int syntax[3];      // result, valence, operator
    uint32_t cls;       // its name class
    int lock;
    int64_t fixtime;
    W author;           // borrowed (until something allocates), 0 for none
};

// The function a value stands for: a dfn held closed in a record, or the
// operand of a named-function record, is that function itself.
W* fnitself(W v) {
    W* f = P(v);
    while (pkind(f) == PK_DERIVED && (f[DR_OP] == 0 || f[DR_OP] == 69) && isref(f[DR_LEFT])) f = P(f[DR_LEFT]);
    return f;
}

Attrs attrsof(W* node) {
    Attrs a{};
    if (!node || !isref(symget(node))) return a;
    a.defined = true;
    a.cls = symclass(node);
    if (a.cls != NC_FN && a.cls != NC_OP) return a;
    W* f = fnitself(symget(node));
    a.fn = true;
    uint32_t h = fnsyntax(A(f));
    a.syntax[0] = h & HF_RESULT ? (h & HF_SHY ? -1 : 1) : 0;
    a.syntax[1] = h & HF_OPTLEFT ? -2 : h & HF_LEFT ? 2 : h & HF_RIGHT ? 1 : 0;
    a.syntax[2] = h & HF_ROPERAND ? 2 : h & HF_LOPERAND ? 1 : 0;
    if (hastag(f, TAG_DFN)) {
        a.dfn = true;
        a.fixtime = int64_t(f[DF_FIXTIME]);
        a.author = f[DF_AUTHOR];
    } else if (pkind(f) == PK_FUNCTION) {
        a.tradfn = true;
        a.lock = fnlock(f);
        if (kindword(f) & FPK_HASUSER) {
            a.fixtime = int64_t(f[FP_FIXTIME]);
            a.author = f[FP_USER];
        }
        // a source that may not be shown tells neither
        if (a.lock & 1) a.fixtime = 0, a.author = 0;
    } else {
        // a direct function kept as the phrase it is ({⍵}, {⍺}) is no derived one
        a.derived = pkind(f) == PK_DERIVED && valuesubclass(symget(node), 10 * NC_FN, 0, 0) != 32;
    }
    return a;
}

// The fix time as year, month, day, hour, minute, second, 0; zeros for none.
void timeof(int64_t secs, int32_t t[7]) {
    if (secs <= 0 || !penv_localtimeat(secs, t)) std::memset(t, 0, 7 * sizeof(int32_t));
}

// A new array of rank r and n items of type t from v (count 1).
W* intvec(uint32_t t, const int32_t* v, UW n, uint32_t r = 1) {
    W* z = getarray(t, r, n);
    for (UW i = 0; i < n; i++) {
        if (t == ET_INT8) static_cast<int8_t*>(pdata(z))[i] = int8_t(v[i]);
        else static_cast<int16_t*>(pdata(z))[i] = int16_t(v[i]);
    }
    return z;
}

// The name whose symbol (or 0) the relocated slot ns holds.
W* nodeat(W* ns) { return isref(*ns) ? P(*ns) : nullptr; }

// The four items of the full form for the name in ns, stored into row i of the result in slot.
void fullrow(W* slot, W* ns, UW i) {
    Attrs a = attrsof(nodeat(ns));
    int32_t syn[3] = {a.syntax[0], a.syntax[1], a.syntax[2]}, t[7], zero[7] = {};
    timeof(a.fixtime, t);
    ProtectedLocal keep[4];   // the four items
    protpushn(keep, 4);
    keep[3].pocket = isref(a.author) ? si_ref(a.author) : 0;   // before anything moves it
    keep[0].pocket = A(intvec(ET_INT8, a.defined ? syn : zero, 3));
    keep[1].pocket = A(intvec(ET_INT16, a.defined ? t : zero, 7));
    int32_t lock = a.lock;
    keep[2].pocket = A(intvec(ET_INT8, &lock, 1, 0));
    if (!keep[3].pocket) keep[3].pocket = A(mkwstr(nullptr));
    W* z = static_cast<W*>(pdata(P(*slot))) + 4 * i;
    for (int k = 0; k < 4; k++) {
        z[k] = keep[k].pocket;
        keep[k].pocket = 0;
    }
    for (ProtectedLocal& k : keep) protdrop(&k);
}

// Row i of the one-attribute form k for the name in ns, into the simple matrix in *slot.
void attrrow(W* slot, W* ns, int k, UW i) {
    Attrs a = attrsof(nodeat(ns));
    void* row = static_cast<char*>(pdata(P(*slot)));
    switch (k) {
    case 1: {
        auto* r = static_cast<int8_t*>(row) + 3 * i;
        bool value = a.cls == NC_LABEL || a.cls == NC_VAR || a.cls == NC_NS;
        r[0] = int8_t(a.fn ? a.syntax[0] != 0 : value);
        r[1] = int8_t(a.fn ? (a.syntax[1] < 0 ? 2 : a.syntax[1]) : 0);
        r[2] = int8_t(a.fn ? a.syntax[2] : 0);
        break;
    }
    case 2: {
        int32_t t[7];
        timeof(a.fixtime, t);
        for (int j = 0; j < 7; j++) (static_cast<int16_t*>(row) + 7 * i)[j] = int16_t(t[j]);
        break;
    }
    case 3: {
        auto* r = static_cast<int8_t*>(row) + 4 * i;
        r[0] = int8_t(a.tradfn && (a.lock & 1));
        r[1] = int8_t(a.tradfn ? (a.lock >> 1) & 1 : a.derived);
        r[2] = int8_t(a.derived);
        break;
    }
    default: {
        bool sized = a.defined && (a.cls == NC_LABEL || a.cls == NC_VAR || a.cls == NC_FN || a.cls == NC_OP || a.cls == NC_NS);
        double s = sized ? double(nameobjsize(ns)) : 0;
        double* r = static_cast<double*>(pdata(P(*slot))) + 2 * i;
        r[0] = r[1] = s;
        break;
    }
    }
}

// The names of the right argument: a vector (or scalar) is one, a matrix
// one per row, a nested vector one per item, as if mixed into a matrix.  The row count; vector says
// whether the result is raveled.  Each name is found by namefor.
struct Names {
    UW count;
    bool vector;
};

Names names() {
    W* r = P(reg(REG_RIGHT).pocket);
    if (pkind(r) == PK_NESTED) {
        for (UW i = 0; i < pocketcount(r); i++) {
            W* item = P(static_cast<W*>(pdata(r))[i]);
            if (pkind(item) != PK_SIMPLE || prank(item) > 1 || (pocketcount(item) && !(typeinfo[ptype(item)].flags & TF_CHAR)))
                APLERR(ERR_DOMAIN);
        }
        if (prank(r) > 1) APLERR(ERR_RANK);
        // an enclosed name mixes to the name itself
        return {pocketcount(r), prank(r) == 0};
    }
    if (pkind(r) != PK_SIMPLE || (pocketcount(r) && !(typeinfo[ptype(r)].flags & TF_CHAR))) APLERR(ERR_DOMAIN);
    if (prank(r) > 2) APLERR(ERR_RANK);
    return prank(r) == 2 ? Names{pshape(r)[0], false} : Names{1, true};
}

// The symbol of name i (null for none).
W* namefor(UW i) {
    W* r = P(reg(REG_RIGHT).pocket);
    if (pkind(r) == PK_NESTED) return namelookup(P(static_cast<W*>(pdata(r))[i]));
    if (prank(r) < 2) return namelookup(r);
    UW w = pshape(r)[1];
    UW bytes = typeinfo[ptype(r)].bytes;
    ProtectedLocal row;
    protpush(&row, A(getarray(ptype(r), 1, w)));
    r = P(reg(REG_RIGHT).pocket);
    std::memcpy(pdata(P(row.pocket)), static_cast<char*>(pdata(r)) + i * w * bytes, w * bytes);
    W* node = namelookup(P(row.pocket));
    protdrop(&row);
    return node;
}

// The result: a row of width w per name, a vector for a single name given
// as a vector, its items zeroed.
void result(uint32_t type, const Names& n, UW w) {
    W* z = getarray(type, n.vector ? 1 : 2, w * n.count);
    if (!n.vector) {
        pshape(z)[0] = n.count;
        pshape(z)[1] = w;
    }
    std::memset(pdata(z), 0, (pwords(z) - 4 - prank(z)) * sizeof(W));
    reg(REG_RESULT).pocket = A(z);
}

// Each name's row made by row(result slot, slot of its symbol or 0, i).
template <class Row>
void eachname(const Names& n, Row row) {
    ProtectedLocal node;
    protpush(&node);
    for (UW i = 0; i < n.count; i++) {
        slotrelease(&node.pocket);
        W* s = namefor(i);
        node.pocket = s ? si_ref(A(s)) : 0;
        row(&reg(REG_RESULT).pocket, &node.pocket, i);
    }
    protdrop(&node);
}

void quadatfull() {
    Names n = names();
    result(ET_NESTED, n, 4);
    eachname(n, fullrow);
    if (!n.count) {
        // the prototype of no rows: three boolean zeros
        W* p = getarray(ET_BOOL, 1, 3);
        std::memset(pdata(p), 0, 1);
        static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[0] = A(p);
    }
}

void quadatone() {
    W* l = P(reg(REG_LEFT).pocket);
    if (pkind(l) != PK_SIMPLE || !(typeinfo[ptype(l)].flags & TF_NUMERIC)) APLERR(ERR_DOMAIN);
    if (pocketcount(l) != 1) APLERR(ERR_LENGTH);
    double x = pock_realat(l, 0, 0);
    if (x != 1 && x != 2 && x != 3 && x != 4) APLERR(ERR_DOMAIN);
    int k = int(x);
    static const uint32_t types[5] = {0, ET_INT8, ET_INT16, ET_INT8, ET_FLOAT};
    static const UW widths[5] = {0, 3, 7, 4, 2};
    Names n = names();
    result(types[k], n, widths[k]);
    eachname(n, [k](W* slot, W* ns, UW i) { attrrow(slot, ns, k, i); });
}

constexpr int MSG_BADTIME = 45;   // Invalid date/time

[[noreturn]] void badtime(uint32_t e) { aplerror(e, MSG_BADTIME, 0, __FILE_NAME__, __LINE__); }

bool datevalid(int32_t y, int32_t m, int32_t d) {
    static const int32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m >= 1 && m <= 12 && d >= 1 && d <= days[m - 1] + (m == 2 && leap);
}

// The fix time of a row: seven integers of local time, the last 0.
int64_t rowtime(W* v) {
    if (!isarray(v) || pocketcount(v) != 7) badtime(ERR_LENGTH);
    if (prank(v) != 1) badtime(ERR_RANK);
    if (pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_NUMERIC)) badtime(ERR_DOMAIN);
    int32_t t[7];
    for (int i = 0; i < 7; i++) {
        double x = pock_realat(v, i, 0);
        if (x != std::floor(x) || x < -1e9 || x > 1e9) badtime(ERR_DOMAIN);
        t[i] = int32_t(x);
    }
    if (t[0] < 1970 || !datevalid(t[0], t[1], t[2]) || t[3] < 0 || t[3] > 23 || t[4] < 0 || t[4] > 59 || t[5] < 0 ||
        t[5] > 59 || t[6] != 0)
        badtime(ERR_DOMAIN);
    int64_t secs = penv_mktime(t);
    if (secs < 1) badtime(ERR_DOMAIN);
    return secs;
}

// The author of a row: a simple character vector (a scalar stands for one character).
void rowauthor(W* slot) {
    W* v = P(*slot);
    if (!isarray(v) || pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
    if (prank(v) == 0) {
        W* z = getarray(ptype(P(*slot)), 1, 1);
        std::memcpy(pdata(z), pdata(P(*slot)), typeinfo[ptype(z)].bytes);
        W old = *slot;
        *slot = A(z);
        _relpref(&old);
        return;
    }
    if (!pocketcount(v)) APLERR(ERR_LENGTH);
    if (prank(v) != 1) APLERR(ERR_RANK);
}

// Item k of name i's row in the left argument (borrowed).
W rowitem(UW i, int k) { return static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[4 * i + k]; }

}  // namespace

void ibeam1159() {
    Names n = names();
    W* l = P(reg(REG_LEFT).pocket);
    if (prank(l) == 1) {
        if (!n.vector || pocketcount(l) != 4) APLERR(ERR_LENGTH);
    } else if (prank(l) == 2) {
        if (pshape(l)[0] != n.count || pshape(l)[1] != 4) APLERR(ERR_LENGTH);
    } else {
        APLERR(ERR_RANK);
    }
    if (pkind(l) != PK_NESTED) APLERR(ERR_DOMAIN);
    W* z = getarray(ET_INT8, 1, n.count);
    std::memset(pdata(z), 0, pocketcount(z));
    reg(REG_RESULT).pocket = A(z);
    eachname(n, [](W*, W* ns, UW i) {
        Attrs a = attrsof(nodeat(ns));
        if (!a.tradfn && !a.dfn) return;
        W t = rowitem(i, 1);
        if (!isref(t)) badtime(ERR_LENGTH);
        int64_t secs = rowtime(P(t));
        ProtectedLocal author;
        protpush(&author, si_ref(rowitem(i, 3)));
        if (!isref(author.pocket)) APLERR(ERR_DOMAIN);
        rowauthor(&author.pocket);
        W* f = fnitself(symget(P(*ns)));
        int at = a.dfn ? DF_AUTHOR : FP_USER;
        // a source that may not be shown keeps its own
        if (a.dfn || !(fnlock(f) & 1)) {
            if (a.dfn) f[DF_FIXTIME] = W(secs);
            else kindword(f) |= FPK_HASUSER, f[FP_FIXTIME] = W(secs);
            W old = f[at];
            f[at] = author.pocket;
            author.pocket = 0;
            if (isref(old)) _relpref(&old);
        }
        static_cast<int8_t*>(pdata(P(reg(REG_RESULT).pocket)))[i] = 1;
        protdrop(&author);
    });
    if (!resultwanted()) slotrelease(&reg(REG_RESULT).pocket);
}

void quadat_init() {
    static const HandlerRow rows[] = {{CODE_AT, quadatfull, quadatone}};
    sethandlers(rows);
}
