// Function trains.  The tines are applied one at a time through applyfn; a
// frame on the state indicator keeps the train's progress, so that a tine that
// runs under the executor (a defined or derived function) resumes the train
// through opapply when it returns.
#include "operators/train.h"

#include <bit>
#include <cstring>

#include "exec/apply.h"
#include "exec/parse.h"
#include "kernels/firsthit.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "operators/partreduce.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/dfs.h"
#include "structural/match.h"
#include "sysfns/quadvar.h"

namespace {

// Train frame words: the train, the saved arguments, the right tine's result,
// the step number and the caller's result-wanted flag.
enum : int { TF_TRAIN = 5, TF_RIGHT = 7, TF_LEFT = 8, TF_HRESULT = 9, TF_STEP = 10, TF_WANT = 11 };
constexpr W TFSLOTS = 6;
constexpr int REG_SCRATCH = 5;

// The result register's value, moved out.
W takeresult() {
    W v = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    return v;
}

// Apply the tine in word w of the train to the argument registers.  The step
// number is stored first: a tine that leaves this activation comes back
// through a resumption at that step.  Only the last tine sees the caller's
// result-wanted flag.
void calltine(int w, W next, bool last) {
    W* f = sitop();
    f[TF_STEP] = next;
    execflags[XF_NEEDRESULT] = last ? uint8_t(f[TF_WANT]) : 1;
    fnreg() = si_ref(P(f[TF_TRAIN])[w]);
    applyfn(APPLY_FILLS);
}

// A tine that is an array: only the left tine of a fork can be one.
bool isarraytine(W t) { return isref(t) && isarray(P(t)); }

// ---- idioms ------------------------------------------------------------------------------
// A recogniser that accepts leaves the result in the result register; the
// train then releases its arguments and its frame.

constexpr W CODE_OR = 15, CODE_AND = 16, CODE_TALLY = 31, CODE_IOTA = 35, CODE_EPSILON = 44;
constexpr W CODE_UNION = 52, CODE_REDUCE = 64, CODE_REDUCEFIRST = 65, CODE_COMMUTE = 74;
constexpr W CODE_NOT = 14, CODE_ENCLOSE = 50, CODE_EACH = 71;

W* derivedof(W v) { return isref(v) && pkind(P(v)) == PK_DERIVED ? P(v) : nullptr; }

// A constant operand 0 or 1: a simple integer scalar of that value.
int boolconst(W k) {
    if (k == rootarea[RW_ZERO]) return 0;
    if (k == rootarea[RW_ONE]) return 1;
    if (!isref(k) || pkind(P(k)) != PK_SIMPLE || prank(P(k)) != 0) return -1;
    W* p = P(k);
    int64_t v;
    switch (ptype(p)) {
    case ET_BOOL: v = *static_cast<uint8_t*>(pdata(p)) >> 7; break;
    case ET_INT8: v = *static_cast<int8_t*>(pdata(p)); break;
    case ET_INT16: v = *static_cast<int16_t*>(pdata(p)); break;
    case ET_INT32: v = *static_cast<int32_t*>(pdata(p)); break;
    default: return -1;
    }
    return v == 0 || v == 1 ? int(v) : -1;
}

UW itemcount(W* p) { return prank(p) == 0 ? 1 : pocketcount(p); }

// The first position at which ⍺[i] c ⍵[i] holds (scalars extended) over m
// pairs; m when none; -1 when the element types are not for the kernels.
int64_t firsthitcall(int c, W* l, W* r, bool differ, bool leftlonger, UW m) {
    if (m == 0) return 0;
    uint32_t lt = ptype(l), rt = ptype(r);
    uint8_t lf = typeinfo[lt].flags, rf = typeinfo[rt].flags;
    if ((lf | rf) & TF_REFS || lt == ET_NESTED || rt == ET_NESTED) return -1;
    bool lc = lf & TF_CHAR, rc = rf & TF_CHAR;
    if ((lc || rc) && c != REL_EQ && c != REL_NE) aplerror(ERR_DOMAIN, 0, 0, "op", 210);
    if (lc != rc) return c == REL_EQ ? int64_t(m) : 0;
    if (lc || lt > ET_FLOAT || rt > ET_FLOAT) return -1;   // characters keep the general path
    if (lt == ET_FLOAT || rt == ET_FLOAT) tolinuse = curct();
    // The single item, if any, stands left.
    bool rightsingle = differ && leftlonger;
    if (rightsingle || (!differ && lt > rt)) {
        std::swap(l, r);
        std::swap(lt, rt);
        static constexpr int mirror[6] = {REL_GT, REL_GE, REL_EQ, REL_LE, REL_LT, REL_NE};
        c = mirror[c];
    }
    if (rt == ET_BOOL) return -1;
    uint8_t one;
    const void* ld = pdata(l);
    if (differ && lt == ET_BOOL) {
        one = *static_cast<const uint8_t*>(ld) >> 7;
        ld = &one;
        lt = ET_INT8;
    }
    int slot = differ ? firsthitscalarslot(c, lt, rt) : firsthitslot(c, lt, rt);
    return int64_t(firsthitslots[slot](ld, pdata(r), m));
}

// ⍺ (∨/c) ⍵, ⍺ (⍳∘K c) ⍵ (atop) and K (∊ c) ⍵, K (⍳⍨ c) ⍵ (fork) with K 0 or 1:
// the first hit of the comparison, without the boolean array.
bool cmpidiom(bool fork, int c) {
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    if (!isarray(l) || !isarray(r) || prank(l) > 1 || prank(r) > 1) return false;
    W* t = P(sitop()[TF_TRAIN]);
    bool index = false, andred = false;
    int k = -1;
    if (!fork) {
        W* g = derivedof(t[DR_LEFT]);
        if (!g) return false;
        if ((g[DR_LEFT] == CODE_OR || g[DR_LEFT] == CODE_AND) &&
            (g[DR_OP] == CODE_REDUCE || g[DR_OP] == CODE_REDUCEFIRST) && !(kindword(g) & DR_TRAIN)) {
            andred = g[DR_LEFT] == CODE_AND;
            k = 1;
        } else if (g[DR_LEFT] == CODE_IOTA && g[DR_OP] == 56) {
            index = true;
            k = boolconst(g[DR_RIGHT]);
        }
    } else {
        W* g = derivedof(t[DR_OP]);
        if (t[DR_OP] == CODE_EPSILON) {
            k = boolconst(t[DR_LEFT]);
        } else if (g && g[DR_LEFT] == CODE_IOTA && g[DR_OP] == CODE_COMMUTE && !(kindword(g) & DR_TRAIN)) {
            index = true;
            k = boolconst(t[DR_LEFT]);
        }
    }
    if (k < 0) return false;
    if (andred || k == 0) {
        static constexpr int complement[6] = {REL_GE, REL_GT, REL_NE, REL_LT, REL_LE, REL_EQ};
        c = complement[c];
    }
    if (index && prank(l) == 0 && prank(r) == 0) aplerror(ERR_RANK, 0, 0, "op", 211);
    UW p = itemcount(l), q = itemcount(r);
    UW m = p == 1 ? q : p;
    if (q != m && q != 1) aplerror(ERR_LENGTH, 0, 0, "op", 212);
    int64_t hit = firsthitcall(c, l, r, p != q, p > q, m);
    if (hit < 0) return false;
    W z;
    if (index) z = A(scalaru64(UW(hit) + UW(curio())));
    else z = si_ref(rootarea[(UW(hit) < m) != andred ? RW_ONE : RW_ZERO]);
    reg(REG_RESULT).pocket = z;
    return true;
}

// Distinct items of 4 or 8 bytes by open addressing over a table of T
// positions (T a power of two), held in the scratch register.
UW hashtally(UW t, int width) {
    RegisterSlot& s = reg(REG_SCRATCH);
    s.pocket = A(getarray(ET_INT32, 1, t));   // may move the argument
    int32_t* tab = static_cast<int32_t*>(pdata(P(s.pocket)));
    std::memset(tab, 0xFF, t * 4);
    const uint8_t* d = static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
    UW n = pshape(P(reg(REG_RIGHT).pocket))[0], count = 0;
    for (UW i = 0; i < n; i++) {
        uint64_t v = 0;
        std::memcpy(&v, d + i * width, width);
        UW h = width == 4 ? UW(uint32_t(uint32_t(v) * 0xA92D9B4Fu)) : UW(v * 0xCDB1706871324149ull);
        for (h &= t - 1;; h = (h + 1) & (t - 1)) {
            if (tab[h] < 0) {
                tab[h] = int32_t(i);
                count++;
                break;
            }
            if (std::memcmp(d + UW(tab[h]) * width, d + i * width, width) == 0) break;
        }
    }
    slotrelease(&s.pocket);
    return count;
}

// A table of about two to four times n entries, at least 256.
UW tablesize(UW n) { return UW(1) << (std::bit_width((n - 1) | 64) + 1); }

// Distinct 4-byte items: a bitmap over their range when it is small, else hashing.
UW tally32(UW n) {
    int32_t lo, hi;
    rangescan(ET_INT32, n, pdata(P(reg(REG_RIGHT).pocket)), &lo, &hi);
    UW t = tablesize(n);
    UW b = UW((int64_t(hi) >> 3) - (int64_t(lo) >> 3) + 1);
    if (b >= 4 * t) return hashtally(t, 4);
    RegisterSlot& s = reg(REG_SCRATCH);
    s.pocket = A(getarray(ET_INT8, 1, b));
    uint8_t* map = static_cast<uint8_t*>(pdata(P(s.pocket)));
    std::memset(map, 0, b);
    const int32_t* d = static_cast<const int32_t*>(pdata(P(reg(REG_RIGHT).pocket)));
    for (UW i = 0; i < n; i++) map[(d[i] >> 3) - (lo >> 3)] |= uint8_t(1 << (d[i] & 7));
    UW count = 0;
    for (UW i = 0; i < b; i++) count += UW(std::popcount(map[i]));
    slotrelease(&s.pocket);
    return count;
}

// (≢∪)⍵: the number of distinct major cells, counted without building ∪⍵.
bool tallyunique() {
    W* t = P(sitop()[TF_TRAIN]);
    W* r = P(reg(REG_RIGHT).pocket);
    if (t[DR_LEFT] != CODE_TALLY || !isarray(r) || pkind(r) != PK_SIMPLE) return false;
    uint32_t type = ptype(r);
    if (typeinfo[type].flags & TF_REFS) return false;
    if (prank(r) == 0) {
        reg(REG_RESULT).pocket = A(mkint(1));
        return true;
    }
    UW n = pshape(r)[0];
    if (n == 0) {
        reg(REG_RESULT).pocket = A(mkint(0));
        return true;
    }
    UW cell = shapecount(prank(r) - 1, pshape(r) + 1);
    if (cell == 0) return false;
    UW size;
    if (type == ET_BOOL) {
        if (prank(r) == 1) size = 0;
        else if (cell % 8 == 0) size = cell / 8;
        else return false;
    } else {
        size = cell * typeinfo[type].bytes;
    }
    UW count;
    const uint8_t* d = static_cast<const uint8_t*>(pdata(r));
    if (size == 0) {
        UW ones = 0;
        for (UW i = 0; i < n / 8; i++) ones += UW(std::popcount(d[i]));
        if (n % 8) ones += UW(std::popcount(uint8_t(d[n / 8] & (0xFF00 >> (n % 8)))));
        count = ones == 0 || ones == n ? 1 : 2;
    } else if (size == 1) {
        uint8_t seen[256] = {};
        for (UW i = 0; i < n; i++) seen[d[i]] = 1;
        count = 0;
        for (uint8_t x : seen) count += x;
    } else if (size == 2) {
        RegisterSlot& s = reg(REG_SCRATCH);
        s.pocket = A(getarray(ET_INT8, 1, 65536));
        uint8_t* seen = static_cast<uint8_t*>(pdata(P(s.pocket)));
        std::memset(seen, 0, 65536);
        const uint16_t* h = static_cast<const uint16_t*>(pdata(P(reg(REG_RIGHT).pocket)));
        count = 0;
        for (UW i = 0; i < n; i++) {
            count += !seen[h[i]];
            seen[h[i]] = 1;
        }
        slotrelease(&s.pocket);
    } else if (size == 4) {
        count = tally32(n);
    } else if (size == 8 && (type != ET_FLOAT || curct() == 0)) {
        count = hashtally(tablesize(n), 8);
    } else {
        return false;
    }
    reg(REG_RESULT).pocket = A(scalaru64(count));
    return true;
}

// ⍺(≢¨⊂)⍵ and ⍺(f/¨⊂)⍵ for a scalar f: the lengths or reductions of the
// partitions, without making them (⊂ is partition itself under ⎕ML 3).
bool partidiom() {
    if (sysvarint(SV_QML, 1) > 2) return false;
    W* each = derivedof(P(sitop()[TF_TRAIN])[DR_LEFT]);
    if (!each || each[DR_OP] != CODE_EACH) return false;
    W g = each[DR_LEFT];
    if (g == CODE_TALLY) return partreduce(g);
    W* red = derivedof(g);
    if (!red || red[DR_OP] != CODE_REDUCE) return false;
    W c = red[DR_LEFT];
    return !isref(c) && c >= 2 && c <= 24 && c != CODE_NOT && partreduce(c);
}

// The idioms of an atop, by h and the valence.
bool atopidiom() {
    W h = P(sitop()[TF_TRAIN])[DR_OP];
    if (!reg(REG_LEFT).pocket) return h == CODE_UNION && tallyunique();
    if (h == CODE_ENCLOSE) return partidiom();
    return h >= 19 && h <= 24 && cmpidiom(false, int(h - 19));
}

// An idiom answered: the arguments and the frame go.
void idiomdone() {
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_pop();
}

// (g h): g (⍺ h ⍵).
void atopstep() {
    W* f = sitop();
    switch (f[TF_STEP]) {
    case 0:
        if (atopidiom()) return idiomdone();
        f = sitop();
        f[TF_WANT] = execflags[XF_NEEDRESULT];
        calltine(DR_OP, 1, false);
        [[fallthrough]];
    case 1:
        reg(REG_RIGHT).pocket = takeresult();
        calltine(DR_LEFT, 2, true);
        [[fallthrough]];
    default:
        si_pop();
    }
}

// (f g h): (⍺ f ⍵) g (⍺ h ⍵), h first, then f, then g.
void forkstep() {
    W* f = sitop();
    switch (f[TF_STEP]) {
    case 0:
        f[TF_LEFT] = si_ref(reg(REG_LEFT).pocket);
        f[TF_RIGHT] = si_ref(reg(REG_RIGHT).pocket);
        f[TF_WANT] = execflags[XF_NEEDRESULT];
        calltine(DR_RIGHT, 1, false);
        [[fallthrough]];
    case 1:
        f = sitop();
        f[TF_HRESULT] = takeresult();
        reg(REG_LEFT).pocket = si_ref(f[TF_LEFT]);
        reg(REG_RIGHT).pocket = si_ref(f[TF_RIGHT]);
        calltine(DR_LEFT, 2, false);
        [[fallthrough]];
    case 2:
        f = sitop();
        reg(REG_LEFT).pocket = takeresult();
        reg(REG_RIGHT).pocket = si_ref(f[TF_HRESULT]);
        calltine(DR_OP, 3, true);
        [[fallthrough]];
    default:
        si_pop();
    }
}

// (A g h): A g (⍺ h ⍵).
void aforkstep() {
    W* f = sitop();
    switch (f[TF_STEP]) {
    case 0: {
        W h = P(f[TF_TRAIN])[DR_RIGHT];
        if (reg(REG_LEFT).pocket && h >= 19 && h <= 24 && cmpidiom(true, int(h - 19))) return idiomdone();
        f = sitop();
        f[TF_WANT] = execflags[XF_NEEDRESULT];
        calltine(DR_RIGHT, 1, false);
        [[fallthrough]];
    }
    case 1:
        f = sitop();
        reg(REG_RIGHT).pocket = takeresult();
        reg(REG_LEFT).pocket = si_ref(P(f[TF_TRAIN])[DR_LEFT]);
        calltine(DR_OP, 2, true);
        [[fallthrough]];
    default:
        si_pop();
    }
}
}  // namespace

void trainapply(int resume) {
    if (!resume) {
        W* f = si_pushframe(CODE_TRAIN, 12 - 5, TFSLOTS);
        f[TF_TRAIN] = fnreg();
        fnreg() = 0;
    }
    W* t = P(sitop()[TF_TRAIN]);
    if (t[DR_RIGHT] == 0) atopstep();
    else if (isarraytine(t[DR_LEFT])) aforkstep();
    else forkstep();
}
