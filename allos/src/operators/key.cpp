// The key operator ⌸: the entry, the recognition of its operand, the group
// numbering, and the counting, distinct-count, index and pair paths.  The
// reductions are in keyreduce.cpp.
#include "operators/key.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "exec/deferred.h"
#include "exec/dfnbody.h"
#include "exec/dfns.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/bid.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "search/hashtab.h"
#include "search/sets.h"
#include "sort/grade.h"
#include "search/same.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/partition.h"
#include "sysfns/quadvar.h"

namespace {

[[noreturn]] void keyerr(uint32_t en, int line) { aplerror(en, 0, 0, "key", line); }

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }
W& result() { return reg(REG_RESULT).pocket; }
W& work() { return reg(REG_WORK).pocket; }

// Function codes of the glyphs the recognition reads.
enum : int {
    FC_TALLY = 31, FC_CAT = 33, FC_ENCLOSE = 50, FC_UNION = 52, FC_COMPOSE = 56, FC_REDUCE = 64,
    FC_REDUCEFIRST = 65, FC_LEFT = 82, FC_RIGHT = 83, IDIOM_ALPHA = 261, IDIOM_ALPHAOMEGA = 263,
};

enum Route : int { RT_GENERAL, RT_UNIQUE, RT_PAIRS, RT_TALLY, RT_ENCLOSE, RT_DISTINCT, RT_REDUCE, RT_REDUCEFIRST };

// The general definitions, monadic and dyadic.
const char* const GENERALDEF[2] = {
    "{⎕ml←1⋄u ⍺⍺{⍺ ⍺⍺ ⊃⍵}⍤¯1⊢ (2≠/¯1,i[j])⊂         j←⍋i←⍵⍳⍨u←∪⍵}",
    "{⎕ml←1⋄u ⍺⍺{⍺ ⍺⍺ ⊃⍵}⍤¯1⊢ (2≠/¯1,i[j])⊂[⎕io]⍵⌷⍨⊂j←⍋i←⍺⍳⍨u←∪⍺}",
};
// Dyadic {⊂⍵}: with ⎕ML below 3 and from 3 on (where ⊂ partitions).
const char* const ENCLOSEDEF[2] = {
    "{(2≠/¯1,i[j])⊂[⎕io]⍵⌷⍨⊂j←⍋i⊣⎕dr i←⍺⍳⍨∪⍺        }",
    "{(2≠/¯1,i[j])⊂[⎕io]⍵⌷⍨⊂j←⍋i⊣⎕dr i←⍺⍳⍨∪⍺ ⊣ ⎕ml←1}",
};

[[noreturn]] void general() { opmodel(CODE_KEY, GENERALDEF[left() != 0]); }

// ---- recognition -------------------------------------------------------------------------------

// ⍺ and ⍵ in a statement read by dfnstatement: codes no token byte it
// accepts can have.
constexpr int TOK_ALPHA = 250, TOK_OMEGA = 251;

// The first statement of a dfn operand read as a short sequence: primitive
// codes, TOK_ALPHA and TOK_OMEGA; its length, or -1 for a statement with any
// other token or more than seven.
int dfnstatement(W fn, uint8_t* seq) {
    W last, close;
    const uint8_t* b = dfnfirst(fn, &last, &close);
    if (!b) return -1;
    uint8_t rev[8];
    int n = 0;
    W p = last;
    for (;;) {
        uint8_t c = b[p];
        if (c == TK_STRUCT) {
            if (!dfnopens(b, p + 1, close)) return -1;
            break;
        }
        if (n == 7) return -1;
        if (c == TK_SPECIAL && b[p - 1] <= SN_OMEGA) {
            rev[n++] = b[p - 1] == SN_ALPHA ? TOK_ALPHA : TOK_OMEGA;
            p -= 2;
        } else if ((c >= 2 && c <= 55 && c != TK_COMMENT && c != TK_TEXT25 && c != TK_RESTTEXT && c != TK_IDIOM &&
                    c != TK_MEMBER && c != TK_MEMBEREND) ||
                   c == FC_REDUCE || c == FC_REDUCEFIRST || c == TK_LPAR || c == TK_RPAR) {
            rev[n++] = c;
            p--;
        } else {
            return -1;
        }
    }
    for (int i = 0; i < n; i++) seq[i] = rev[n - 1 - i];
    return n;
}

// The statement is the sequence want, 0 standing for any token.
bool seqis(const uint8_t* s, int n, std::initializer_list<int> want) {
    if (n != int(want.size())) return false;
    int i = 0;
    for (int c : want) {
        if (c && s[i] != c) return false;
        i++;
    }
    return true;
}

// The route of a reduction or distinct count g c ⍵ (c its operator), with
// *f taking g.
int gcroute(int g, int c, int* f) {
    if (c == FC_UNION) return g == FC_TALLY ? RT_DISTINCT : RT_GENERAL;
    *f = g;
    return c == FC_REDUCE ? RT_REDUCE : RT_REDUCEFIRST;
}

int dfnroute(W fn, int* form, int* f) {
    uint8_t s[8];
    int n = dfnstatement(fn, s);
    if (n < 0) return RT_GENERAL;
    auto isc = [](int c) { return c == FC_UNION || c == FC_REDUCE || c == FC_REDUCEFIRST; };
    if (seqis(s, n, {TOK_ALPHA})) return RT_UNIQUE;
    if (seqis(s, n, {TOK_ALPHA, TOK_OMEGA})) return RT_PAIRS;
    if (seqis(s, n, {FC_ENCLOSE, TOK_OMEGA})) return RT_ENCLOSE;
    if (seqis(s, n, {FC_TALLY, TOK_OMEGA})) return RT_TALLY;
    if (seqis(s, n, {TOK_ALPHA, FC_CAT, FC_TALLY, TOK_OMEGA})) return *form = KF_CATENATED, RT_TALLY;
    if (seqis(s, n, {TOK_ALPHA, TK_LPAR, FC_TALLY, TOK_OMEGA, TK_RPAR})) return *form = KF_STRANDEDTALLY, RT_TALLY;
    if (n == 3 && isc(s[1]) && s[2] == TOK_OMEGA) return gcroute(s[0], s[1], f);
    if (n == 5 && seqis(s, n, {TOK_ALPHA, FC_CAT, 0, 0, TOK_OMEGA}) && isc(s[3])) return *form = KF_CATENATED, gcroute(s[2], s[3], f);
    if (n == 6 && seqis(s, n, {TOK_ALPHA, TK_LPAR, 0, 0, TOK_OMEGA, TK_RPAR}) && isc(s[3]))
        return *form = KF_STRANDED, gcroute(s[2], s[3], f);
    return RT_GENERAL;
}

// ⊢∘g: routed by g.
int composeroute(W g, int* f) {
    if (!isref(g)) return g == FC_TALLY ? RT_TALLY : g == FC_ENCLOSE ? RT_ENCLOSE : RT_GENERAL;
    W* r = P(g);
    if (pkind(r) != PK_DERIVED || (kindword(r) & DR_TRAIN)) return RT_GENERAL;
    W op = r[DR_OP], fn = r[DR_LEFT];
    if ((op != FC_REDUCE && op != FC_REDUCEFIRST) || isref(fn) || fn >= 256) return RT_GENERAL;
    *f = int(fn);
    return op == FC_REDUCE ? RT_REDUCE : RT_REDUCEFIRST;
}

int keyroute(W op, int* form, int* f) {
    if (!isref(op)) return op == FC_LEFT || op == IDIOM_ALPHA ? RT_UNIQUE : op == IDIOM_ALPHAOMEGA ? RT_PAIRS : RT_GENERAL;
    if (objclass(op, 0) != 3) keyerr(ERR_SYNTAX, 955);
    W* p = P(op);
    if (hastag(p, TAG_DFN)) return dfnroute(op, form, f);
    if (pkind(p) == PK_DERIVED && !(kindword(p) & DR_TRAIN) && p[DR_LEFT] == FC_RIGHT && p[DR_OP] == FC_COMPOSE)
        return composeroute(p[DR_RIGHT], f);
    return RT_GENERAL;
}

bool decimal(uint32_t t) { return t == ET_DECF_BID || t == ET_DECF_DPD; }

// Keys that only the general definition numbers correctly under the
// tolerance in force: nested keys, cells of several floating numbers, and
// complex or decimal keys, whose tolerant index-of would chain a≈b≈c.
bool tolerancegate(W* keys) {
    bool tol = curct() != 0.0;
    if (pkind(keys) == PK_NESTED) return tol;
    uint32_t t = ptype(keys);
    if (decimal(t)) {
        return tol || !bid128_isZero(curdct());
    }
    if (!(typeinfo[t].flags & TF_NONINT) || !tol) return false;
    return prank(keys) >= 2 || t != ET_FLOAT;
}

// ---- group numbering ---------------------------------------------------------------------------

// Index-of's answer X (origin io) turned into group numbers in G.
template <class X, class G>
W numbergroups(const X* x, G* g, UW n, W io) {
    W m = 0;
    for (UW i = 0; i < n; i++) {
        W f = W(x[i]) - io;
        g[i] = UW(f) == i ? G(m++) : g[f];
    }
    return m;
}

// Tolerant grouping over the grade r (origin 0) and its inverse t.
template <class R, class G>
W tolgroups(const double* k, const R* r, const int64_t* t, G* g, UW n, double ct) {
    for (UW i = 0; i < n; i++) g[i] = G(-1);
    W m = 0;
    for (UW i = 0; i < n; i++) {
        if (g[i] != G(-1)) continue;
        double x = k[i];
        g[i] = G(m);
        UW p = UW(t[i]);
        for (UW q = p + 1; q < n; q++) {
            UW j = UW(r[q]);
            if (g[j] != G(-1) || !tol_eq(x, k[j], ct)) break;
            g[j] = G(m);
        }
        for (UW q = p; q-- > 0;) {
            UW j = UW(r[q]);
            if (g[j] != G(-1) || !tol_eq(x, k[j], ct)) break;
            g[j] = G(m);
        }
        m++;
    }
    return m;
}

template <class R>
void invertgrade(R* r, int64_t* t, UW n, int io) {
    for (UW k = 0; k < n; k++) {
        r[k] = R(r[k] - io);
        t[UW(r[k])] = int64_t(k);
    }
}

}  // namespace

W keygroups_tol(uint32_t wide) {
    W* keys = P(left());
    UW n = pshape(keys)[0];
    ProtectedLocal save[2];
    protpushn(save, 2);
    ProtectedLocal &was = save[1], &grade = save[0];
    was.pocket = right();
    right() = si_ref(left());
    gradedir = 1;
    gradecells();
    slotrelease(&right());
    right() = was.pocket;
    was.pocket = 0;
    if (ptype(P(result())) == ET_BOOL) retype(&result(), ET_INT8);
    grade.pocket = result();
    result() = 0;
    uint32_t rt = ptype(P(grade.pocket));
    uint32_t gt = rt == ET_FLOAT ? wide : ET_INT32;
    slotrelease(&work());
    work() = A(getarray(ET_INT64, 1, n));
    result() = A(getarray(gt, 1, n));
    int io = curio();
    double ct = curct();
    const double* k = static_cast<const double*>(pdata(P(left())));
    int64_t* t = static_cast<int64_t*>(pdata(P(work())));
    void* r = pdata(P(grade.pocket));
    void* g = pdata(P(result()));
    auto run = [&](auto* rp) {
        invertgrade(rp, t, n, io);
        return gt == ET_INT32 ? tolgroups(k, rp, t, static_cast<int32_t*>(g), n, ct)
                              : tolgroups(k, rp, t, static_cast<int64_t*>(g), n, ct);
    };
    W m;
    switch (rt) {
    case ET_INT8: m = run(static_cast<int8_t*>(r)); break;
    case ET_INT16: m = run(static_cast<int16_t*>(r)); break;
    case ET_INT32: m = run(static_cast<int32_t*>(r)); break;
    default: m = run(static_cast<double*>(r)); break;
    }
    slotrelease(&work());
    prot_cutback(&save[1]);
    return m;
}

UW keycountmax = INT32_MAX;

W keygroups() {
    W* keys = P(left());
    UW n = pshape(keys)[0];
    if (n == 0) {
        result() = si_ref(rootarea[RW_ZILDE]);
        return 0;
    }
    // Major cells of no elements all match: one group.  Index-of would hand
    // them to a model that does not come back here.
    if (shapecount(prank(keys) - 1, pshape(keys) + 1) == 0) {
        W* g = getarray(ET_INT32, 1, n);
        std::memset(pdata(g), 0, n * sizeof(int32_t));
        result() = A(g);
        return 1;
    }
    if (pkind(keys) == PK_SIMPLE && ptype(keys) == ET_FLOAT && curct() != 0.0 &&
        shapecount(prank(keys) - 1, pshape(keys) + 1) == 1)
        return keygroups_tol(ET_INT64);
    ProtectedLocal save[2];
    protpushn(save, 2);
    save[1].pocket = si_ref(left());
    save[0].pocket = right();
    right() = si_ref(left());
    indexof();
    slotrelease(&left());
    slotrelease(&right());
    left() = save[1].pocket;
    right() = save[0].pocket;
    save[0].pocket = save[1].pocket = 0;
    prot_cutback(&save[1]);
    W* x = P(result());
    if (ptype(x) == ET_FLOAT) squeeze_array(x);
    W io = curio(), m;
    void* xd = pdata(x);
    switch (ptype(x)) {
    case ET_INT32: m = numbergroups(static_cast<int32_t*>(xd), static_cast<int32_t*>(xd), n, io); break;
    case ET_FLOAT: {
        // Each index is read before its 8 bytes take the group number.
        double* d = static_cast<double*>(xd);
        int64_t* g = static_cast<int64_t*>(xd);
        m = 0;
        for (UW i = 0; i < n; i++) {
            W f = W(d[i]) - io;
            g[i] = UW(f) == i ? m++ : g[f];
        }
        kindword(x) = (kindword(x) & ~0xF00u) | ET_INT64 << 8;
        break;
    }
    case ET_BOOL: {
        const uint8_t* b = static_cast<const uint8_t*>(xd);
        int first = b[0] >> 7;
        W* g = getarray(ET_INT32, 1, n);
        b = static_cast<const uint8_t*>(pdata(P(result())));
        int32_t* gd = static_cast<int32_t*>(pdata(g));
        bool same = bitfind(reinterpret_cast<const UW*>(b), 0, n, first) == n;
        for (UW i = 0; i < n; i++) gd[i] = same ? 0 : ((b[i >> 3] >> (7 - (i & 7))) & 1) ^ first;
        m = same ? 1 : 2;
        slotrelease(&result());
        result() = A(g);
        break;
    }
    default: {
        W* g = getarray(ET_INT32, 1, n);
        xd = pdata(P(result()));
        int32_t* gd = static_cast<int32_t*>(pdata(g));
        m = ptype(P(result())) == ET_INT8 ? numbergroups(static_cast<int8_t*>(xd), gd, n, io)
                                          : numbergroups(static_cast<int16_t*>(xd), gd, n, io);
        slotrelease(&result());
        result() = A(g);
        break;
    }
    }
    return m;
}

KeyCell keycell(W* keys) {
    UW n = pshape(keys)[0];
    UW items = shapecount(prank(keys) - 1, pshape(keys) + 1);
    uint32_t t = ptype(keys);
    UW bytes = t == ET_BOOL ? (prank(keys) > 1 && items % 8 == 0 ? items / 8 : 0) : items * typeinfo[t].bytes;
    if (pkind(keys) == PK_NESTED) bytes = 0;
    return {n, items, bytes};
}

namespace {

// The first 2m items of int32 or int64 vector z become the m x 2 matrix of
// its rows, the rest given back.  z has room for 2m items and a word more.
void torows(W* z, UW m) {
    // The second shape word takes the place of the vector's first word of data.
    uint32_t t = ptype(z);
    std::memmove(z + 5, z + 4, 2 * m * typeinfo[t].bytes);
    kindword(z) = freshkind(t, 2);
    pshape(z)[0] = m;
    pshape(z)[1] = 2;
    trimarray(z);
}

// Counts and positions of n keys: int32 up to the limit, else int64 until
// widefinish.
bool widecounts(UW n) { return n > keycountmax; }
uint32_t counttype(bool wide) { return wide ? ET_INT64 : ET_INT32; }

// Run f on a null pointer of the count type.
template <class F>
void bycount(bool wide, F f) {
    if (wide) f(static_cast<int64_t*>(nullptr));
    else f(static_cast<int32_t*>(nullptr));
}

// An int64 result of counts or positions: int32 when every value fits (as
// the narrow layout gives it), else float64.
void widefinish(W* z) {
    const int64_t* d = static_cast<const int64_t*>(pdata(z));
    UW n = pocketcount(z);
    bool fits = true;
    for (UW i = 0; i < n && fits; i++) fits = d[i] >= INT32_MIN && d[i] <= INT32_MAX;
    int64narrow(z, fits);
}

// The keys: ⍺, or ⍵ set as ⍺ too when there is none.
W* takekeys() {
    if (!left()) left() = si_ref(right());
    return P(left());
}

// ones and n - ones of a boolean vector, the first key's count first.
void boolcounts(W* keys, UW n, UW* first, UW* other, int* f) {
    const uint8_t* b = static_cast<const uint8_t*>(pdata(keys));
    UW ones = popcnt_range(b, 0, n, 0);
    *f = b[0] >> 7;
    *first = *f ? ones : n - ones;
    *other = n - *first;
}

// Count the 1- or 2-byte key cells in a table of R counters after the list
// of values in order of first occurrence; the list becomes the count of
// each value, or the rows (value as a K, count) are written.  The number of
// values.
template <class K, class C>
UW directcount(const uint8_t* d, UW n, UW bytes, C* list, C* counter, C* rows) {
    UW m = 0;
    auto count = [&](auto key) {
        for (UW i = 0; i < n; i++) {
            uint32_t v = key(i);
            if (counter[v]++ == 0) list[m++] = C(v);
        }
    };
    if (bytes == 1) count([d](UW i) { return uint32_t(d[i]); });
    else count([d](UW i) { return keycellvalue(d, i, 2); });
    for (UW j = 0; j < m; j++) {
        C v = list[j];
        C c = counter[v];
        if (rows) {
            rows[2 * j] = C(K(v));
            rows[2 * j + 1] = c;
        } else {
            list[j] = c;
        }
    }
    return m;
}

int keytally_keys(int form) {
    W* keys = takekeys();
    UW n = pshape(keys)[0];
    if (n == 0) {
        result() = si_ref(rootarea[RW_ZILDE]);
        return 1;
    }
    uint32_t t = ptype(keys);
    bool wide = widecounts(n);
    if (prank(keys) == 1 && pkind(keys) == PK_SIMPLE) {
        W* z = nullptr;
        if (t == ET_BOOL) {
            UW c0, c1;
            int f;
            boolcounts(keys, n, &c0, &c1, &f);
            UW rows = c1 ? 2 : 1;
            z = getmatrix(counttype(wide), rows, 2);
            bycount(wide, [&](auto* c) {
                using C = std::remove_pointer_t<decltype(c)>;
                C* d = static_cast<C*>(pdata(z));
                d[0] = f, d[1] = C(c0);
                if (c1) d[2] = 1 - f, d[3] = C(c1);
            });
        } else if (t == ET_INT8 || t == ET_INT16) {
            UW R = t == ET_INT8 ? 256 : 65536;
            z = getarray(counttype(wide), 1, 4 * R);
            const uint8_t* k = static_cast<const uint8_t*>(pdata(P(left())));
            UW bytes = typeinfo[t].bytes, m;
            bycount(wide, [&](auto* c) {
                using C = std::remove_pointer_t<decltype(c)>;
                C* d = static_cast<C*>(pdata(z));
                std::memset(d + 2 * R, 0, R * sizeof(C));
                m = t == ET_INT8 ? directcount<int8_t>(k, n, bytes, d + 3 * R, d + 2 * R, d)
                                 : directcount<int16_t>(k, n, bytes, d + 3 * R, d + 2 * R, d);
            });
            torows(z, m);
        }
        if (z) {
            if (wide) widefinish(z);
            result() = A(z);
            return 1;
        }
        if (t != ET_BOOL) opmodel(CODE_KEY, "{(∪⍺),⍪⍺{≢⍵}⌸⍵}");
        return 0;
    }
    opmodel(CODE_KEY, form == KF_CATENATED ? "{( ⍺⌿⍨(⍳≢⍺)=⍺⍳⍺),⍪⍺{≢⍵}⌸⍵}" : "{(⊂[1↓⍳⍴⍴⍺]⍺⌿⍨(⍳≢⍺)=⍺⍳⍺),⍪⍺{≢⍵}⌸⍵}");
}

template <class G, class C>
void countgroups(const G* g, UW n, C* c) {
    for (UW i = 0; i < n; i++) c[g[i]]++;
}

}  // namespace

int keytally(int form) {
    if (form) return keytally_keys(form);
    W* keys = takekeys();
    KeyCell c = keycell(keys);
    if (c.n == 0) {
        result() = A(getarray(ET_INT32, 1, 0));
        return 1;
    }
    bool wide = widecounts(c.n);
    W* z;
    if (c.items == 0) {
        z = getarray(ET_INT64, 1, 1);
        static_cast<int64_t*>(pdata(z))[0] = int64_t(c.n);
    } else if (ptype(keys) == ET_BOOL && prank(keys) == 1) {
        UW c0, c1;
        int f;
        boolcounts(keys, c.n, &c0, &c1, &f);
        z = getarray(ET_INT64, 1, c1 ? 2 : 1);
        int64_t* d = static_cast<int64_t*>(pdata(z));
        d[0] = int64_t(c0);
        if (c1) d[1] = int64_t(c1);
    } else if (c.bytes == 1 || c.bytes == 2) {
        UW R = c.bytes == 1 ? 256 : 65536;
        z = getarray(counttype(wide), 1, 2 * R);
        bycount(wide, [&](auto* p) {
            using C = std::remove_pointer_t<decltype(p)>;
            C* d = static_cast<C*>(pdata(z));
            std::memset(d + R, 0, R * sizeof(C));
            UW m = directcount<uint32_t>(static_cast<const uint8_t*>(pdata(P(left()))), c.n, c.bytes, d, d + R,
                                         static_cast<C*>(nullptr));
            truncarray(z, m);
        });
    } else {
        W m = keygroups();
        z = getarray(counttype(wide), 1, UW(m));
        W* g = P(result());
        bycount(wide, [&](auto* p) {
            using C = std::remove_pointer_t<decltype(p)>;
            C* d = static_cast<C*>(pdata(z));
            std::memset(d, 0, UW(m) * sizeof(C));
            if (ptype(g) == ET_INT32) countgroups(static_cast<const int32_t*>(pdata(g)), c.n, d);
            else countgroups(static_cast<const int64_t*>(pdata(g)), c.n, d);
        });
        slotrelease(&result());
    }
    if (ptype(z) == ET_INT64) widefinish(z);
    result() = A(z);
    return 1;
}

// ---- distinct counts ----------------------------------------------------------------------------

namespace {

int32_t signedvalue(uint32_t v, UW bytes) {
    return bytes == 1 ? int32_t(int8_t(v)) : bytes == 2 ? int32_t(int16_t(v)) : int32_t(v);
}

// The result rows (key, count) of m groups in z become the counts alone
// (plain form) or stay rows; the array is shrunk to them.
void finishrows(W* z, UW m, int form) {
    bycount(ptype(z) == ET_INT64, [&](auto* p) {
        using C = std::remove_pointer_t<decltype(p)>;
        C* d = static_cast<C*>(pdata(z));
        if (form == KF_PLAIN) {
            for (UW j = 0; j < m; j++) d[j] = d[2 * j + 1];
            z[3] = W(m);
            trimarray(z);
        } else {
            torows(z, m);
        }
    });
    if (ptype(z) == ET_INT64) widefinish(z);
}

// The result with room for rows of (key, count): an int32 (or wide int64)
// vector of 2 x rows elements and the word a matrix's second shape word
// takes, turned into its final shape by finishrows.
W* rowsresult(UW rows, bool wide) {
    W* z = getarray(counttype(wide), 1, 2 * rows + 2);
    result() = A(z);
    return z;
}

int keydistinct_bits(int form, UW a, UW b) {
    if (a > 2 || b > 2 || a + b >= 4) return 0;
    UW K = a == 1 ? 256 : 65536, R = b == 1 ? 256 : 65536;
    UW n = pshape(P(left()))[0];
    // A key's count is at most R: the rows stay narrow at any n.
    rowsresult(K, false);
    // Unseen flags, the list of keys in order of first occurrence, the bit matrix.
    UW matrix = K * R / 8;
    slotrelease(&work());
    work() = A(getarray(ET_INT8, 1, K + 4 * K + matrix));
    uint8_t* unseen = static_cast<uint8_t*>(pdata(P(work())));
    uint32_t* list = reinterpret_cast<uint32_t*>(unseen + K);
    uint8_t* bits = unseen + 5 * K;
    std::memset(unseen, 0xFF, K);
    std::memset(bits, 0, matrix);
    const uint8_t* kd = static_cast<const uint8_t*>(pdata(P(left())));
    const uint8_t* vd = static_cast<const uint8_t*>(pdata(P(right())));
    UW m = 0;
    for (UW i = 0; i < n; i++) {
        uint32_t k = keycellvalue(kd, i, a), v = keycellvalue(vd, i, b);
        if (unseen[k]) {
            unseen[k] = 0;
            list[m++] = k;
        }
        UW p = UW(k) * R + v;
        bits[p >> 3] |= uint8_t(0x80 >> (p & 7));
    }
    int32_t* z = static_cast<int32_t*>(pdata(P(result())));
    for (UW j = 0; j < m; j++) {
        uint32_t k = list[j];
        // Rows of R bits are whole 64-bit words (R is 256 or 65536).
        z[2 * j] = signedvalue(k, a);
        z[2 * j + 1] = int32_t(popcnt_range(bits + UW(k) * R / 8, 0, R, 0));
    }
    slotrelease(&work());
    finishrows(P(result()), m, form);
    return 1;
}

// The pairs' hash of n items into rows z of (key, count): positions, group
// numbers and counts of type C; the number of groups.
template <class C>
UW distinctpairs(const uint8_t* kd, const uint8_t* vd, UW n, UW a, UW b, C* pairs, C* keyt, UW T, C* z) {
    UW m = 0, mask = T - 1;
    for (UW i = 0; i < n; i++) {
        uint32_t k = keycellvalue(kd, i, a), v = keycellvalue(vd, i, b);
        C key = C(signedvalue(k, a));
        uint32_t h1 = k * 0xA92D9B4Fu;
        C* slot;
        if (a < 4) {
            slot = keyt + k;
        } else {
            UW s = h1 & mask;
            while (keyt[s] >= 0 && z[2 * keyt[s]] != key) s = (s + 1) & mask;
            slot = keyt + s;
        }
        if (*slot < 0) {
            *slot = C(m);
            z[2 * m] = key;
            z[2 * m + 1] = 0;
            m++;
        }
        UW g = UW(*slot);
        UW s = (h1 ^ (v * 0x3EDD19u)) & mask;
        for (;; s = (s + 1) & mask) {
            C p = pairs[s];
            if (p < 0) {
                pairs[s] = C(i);
                z[2 * g + 1]++;
                break;
            }
            if (keycellvalue(kd, UW(p), a) == k && keycellvalue(vd, UW(p), b) == v) break;
        }
    }
    return m;
}

int keydistinct_hash(int form, UW a, UW b) {
    auto width = [](UW x) { return x == 1 || x == 2 || x == 4; };
    if (!width(a) || !width(b) || (a < 4 && b < 4 && a + b < 4)) return 0;
    UW n = pshape(P(left()))[0];
    UW P2 = 4;
    while (P2 < 2 * n) P2 <<= 1;
    UW T = P2 < 256 ? 256 : P2;
    UW K = a == 1 ? 256 : a == 2 ? 65536 : T;
    UW rows = a == 4 ? n : K < n ? K : n;
    bool wide = widecounts(n);
    rowsresult(rows, wide);
    slotrelease(&work());
    work() = A(getarray(counttype(wide), 1, T + K));
    UW m;
    bycount(wide, [&](auto* c) {
        using C = std::remove_pointer_t<decltype(c)>;
        C* pairs = static_cast<C*>(pdata(P(work())));
        std::memset(pairs, 0xFF, (T + K) * sizeof(C));
        m = distinctpairs(static_cast<const uint8_t*>(pdata(P(left()))), static_cast<const uint8_t*>(pdata(P(right()))),
                          n, a, b, pairs, pairs + T, T, static_cast<C*>(pdata(P(result()))));
    });
    slotrelease(&work());
    finishrows(P(result()), m, form);
    return 1;
}

bool integertype(uint32_t t) { return t == ET_INT8 || t == ET_INT16 || t == ET_INT32; }

}  // namespace

int keydistinct(int form) {
    if (!left()) return form == KF_PLAIN ? keytally(KF_PLAIN) : 0;
    W* x = P(left());
    W* y = P(right());
    UW n = pshape(x)[0];
    if (n == 0) {
        result() = A(form ? getmatrix(ET_BOOL, 0, 2) : getarray(ET_BOOL, 1, 0));
        return 1;
    }
    if (prank(x) >= 2 && form)
        opmodel(CODE_KEY, form == KF_CATENATED ? "{(⍺⊣⌸⍵),⍪(⍺⍳⍺){≢∪⍵}⌸⍵}" : "{(⊂⍤¯1⊢⍺⊣⌸⍵),⍪(⍺⍳⍺){≢∪⍵}⌸⍵}");
    if (ptype(x) == ET_BOOL || ptype(y) == ET_BOOL) return 0;
    KeyCell kx = keycell(x), ky = keycell(y);
    UW a = kx.bytes, b = ky.bytes;
    if (pkind(x) == PK_NESTED) a = 8;
    if (pkind(y) == PK_NESTED) b = 8;
    if (a == 0 || b == 0) return 0;
    // The models number wide cells by index-of, whose answer beyond 2^31-1
    // items is 8 bytes wide again.
    if ((a > 4 || b > 4) && n > INT32_MAX) return 0;
    if (curct() != 0.0 && (typeinfo[ptype(x)].flags & TF_NONINT)) return 0;
    if (a <= 4 && b <= 4 && (form == KF_PLAIN || integertype(ptype(x))))
        return a <= 2 && b <= 2 && a + b < 4 ? keydistinct_bits(form, a, b) : keydistinct_hash(form, a, b);
    // ⍺(≢∪⍵) pairs a nested key with its count still enclosed, which
    // catenating the keys would lose.
    if (form == KF_STRANDED && pkind(x) == PK_NESTED) return 0;
    static const char* const models[2][2][2] = {
        {{nullptr, "{       ⍺   {≢∪⍵}⌸⍵⍳⍵}"}, {"{      (⍺⍳⍺){≢∪⍵}⌸⍵}", "{      (⍺⍳⍺){≢∪⍵}⌸⍵⍳⍵}"}},
        {{"{(∪⍺),⍪ ⍺   {≢∪⍵}⌸⍵  }", "{(∪⍺),⍪ ⍺   {≢∪⍵}⌸⍵⍳⍵}"}, {"{(∪⍺),⍪(⍺⍳⍺){≢∪⍵}⌸⍵}", "{(∪⍺),⍪(⍺⍳⍺){≢∪⍵}⌸⍵⍳⍵}"}},
    };
    opmodel(CODE_KEY, models[form != KF_PLAIN][a > 4][b > 4]);
}

// ---- index groups and pairs ------------------------------------------------------------------------

namespace {

template <class K, class C>
void placeindices(const K& key, UW n, int32_t io, C* pos, C* counter, uint8_t* unseen, uint8_t* marks) {
    for (UW i = 0; i < n; i++) counter[key(i)]++;
    C s = 0;
    for (UW i = 0; i < n; i++) {
        UW k = key(i);
        if (unseen[k]) {
            unseen[k] = 0;
            marks[s >> 3] |= uint8_t(0x80 >> (s & 7));
            C c = counter[k];
            counter[k] = s;
            s += c;
        }
        pos[counter[k]++] = C(i) + io;
    }
}

}  // namespace

int keyindices() {
    W* w = P(right());
    UW n = pshape(w)[0];
    int32_t io = curio();
    if (pkind(w) == PK_SIMPLE && prank(w) != 1 && (typeinfo[ptype(w)].flags & TF_NONINT)) return 0;
    if (pkind(w) == PK_SIMPLE && ptype(w) == ET_BOOL && prank(w) == 1 && n) {
        opmodel(CODE_KEY, static_cast<const uint8_t*>(pdata(w))[0] >> 7 ? "{ ∧/⍵:,⊂⍳⍴⍵ ⋄ (  ⍵ /⍳⍴⍵) ((~⍵)/⍳⍴⍵)}"
                                                                     : "{~∨/⍵:,⊂⍳⍴⍵ ⋄ ((~⍵)/⍳⍴⍵) (  ⍵ /⍳⍴⍵)}");
    }
    KeyCell c = keycell(w);
    UW L, bytes = pkind(w) == PK_NESTED ? 0 : c.bytes;
    if (bytes == 1 || bytes == 2) {
        L = bytes == 1 ? 256 : 65536;
    } else {
        left() = si_ref(right());
        L = UW(keygroups());
        slotrelease(&left());
        slotrelease(&right());
        right() = result();
        result() = 0;
        bytes = 0;
    }
    W* marks = getarray(ET_BOOL, 1, n);
    std::memset(pdata(marks), 0, (n + 7) / 8);
    left() = A(marks);
    slotrelease(&work());
    bool wide = widecounts(n + UW(io));
    UW cs = wide ? 8 : 4;
    W* p = getarray(counttype(wide), 1, n + L + (L + cs - 1) / cs);
    work() = A(p);
    uint8_t* md = static_cast<uint8_t*>(pdata(P(left())));
    const void* kd = pdata(P(right()));
    bycount(wide, [&](auto* c) {
        using C = std::remove_pointer_t<decltype(c)>;
        C* pos = static_cast<C*>(pdata(p));
        C* counter = pos + n;
        uint8_t* unseen = reinterpret_cast<uint8_t*>(counter + L);
        std::memset(counter, 0, L * sizeof(C));
        std::memset(unseen, 0xFF, L);
        if (bytes) {
            auto key = [&](UW i) { return UW(keycellvalue(static_cast<const uint8_t*>(kd), i, bytes)); };
            placeindices(key, n, io, pos, counter, unseen, md);
        } else if (ptype(P(right())) == ET_INT32 || n == 0) {
            auto key = [&](UW i) { return UW(static_cast<const int32_t*>(kd)[i]); };
            placeindices(key, n, io, pos, counter, unseen, md);
        } else {
            auto key = [&](UW i) { return UW(static_cast<const int64_t*>(kd)[i]); };
            placeindices(key, n, io, pos, counter, unseen, md);
        }
    });
    truncarray(p, n);
    if (wide) widefinish(p);
    slotrelease(&right());
    right() = work();
    work() = 0;
    partenclose();
    return 1;
}

int keypairs() {
    bool dyadic = left() != 0;
    W* keys = P(dyadic ? left() : right());
    if (pkind(keys) == PK_NESTED) return 0;
    static const char* const models[2][2] = {
        {"{(∪⍵),⍪ {⊂⍵}⌸⍵}", "{(∪⍺),⍪⍺{⊂⍵}⌸⍵}"},
        {"{(⊂[1↓⍳⍴⍴⍵]⍵⌿⍨(⍳≢⍵)=⍵⍳⍵),⍪ {⊂⍵}⌸⍵}", "{(⊂[1↓⍳⍴⍴⍺]⍺⌿⍨(⍳≢⍺)=⍺⍳⍺),⍪⍺{⊂⍵}⌸⍵}"},
    };
    opmodel(CODE_KEY, models[prank(keys) > 1][dyadic]);
}

// ---- the entry ---------------------------------------------------------------------------------------

void keyop() {
    vref_get(&left(), 0, 1);
    vref_get(&right(), 0, 1);
    W w = right();
    if (!isref(w) || !isarray(P(w)) || prank(P(w)) == 0) keyerr(ERR_RANK, 936);
    bool dyadic = left() != 0;
    if (dyadic) {
        W a = left();
        if (!isref(a) || !isarray(P(a)) || prank(P(a)) == 0) keyerr(ERR_RANK, 939);
        if (pshape(P(a))[0] != pshape(P(w))[0]) keyerr(ERR_LENGTH, 940);
    }
    W* keys = P(dyadic ? left() : right());
    if (pkind(keys) == PK_SIMPLE) squeeze_array(keys);
    int form = KF_PLAIN, f = 0;
    int route = keyroute(P(fnreg())[DR_LEFT], &form, &f);
    if (tolerancegate(P(dyadic ? left() : right()))) route = RT_GENERAL;
    int done = 0;
    switch (route) {
    case RT_TALLY: done = keytally(form); break;
    case RT_ENCLOSE:
        if (!dyadic) done = keyindices();
        else opmodel(CODE_KEY, ENCLOSEDEF[sysvarint(SV_QML, 1) > 2]);
        break;
    case RT_DISTINCT: done = keydistinct(form); break;
    case RT_REDUCE:
        if (dyadic && prank(P(right())) == 1) done = keyreduce(form, f);
        break;
    case RT_REDUCEFIRST:
        if (dyadic) done = keyreduce(form, f);
        break;
    case RT_UNIQUE:
        if (dyadic) {
            slotrelease(&right());
            right() = left();
            left() = 0;
        }
        unique();
        done = 1;
        break;
    case RT_PAIRS: done = keypairs(); break;
    default: break;
    }
    if (!done) general();
    opdrop_aw();
}
