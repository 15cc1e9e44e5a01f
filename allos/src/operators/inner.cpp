// The inner product f.g.  Recognised operand pairs run in dedicated kernels;
// other scalar operands through the inner-product core; anything else item by item
// through applyfn, the reduction of each result item right to left, with the
// loop's state in a frame so that defined operands run under the executor
// and resume the loop when they return.
#include <cstring>

#include "exec/apply.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/movs.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "exec/deferred.h"
#include "kernels/boolinner.h"
#include "kernels/firsthit.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "operators/plustimes.h"
#include "operators/prod.h"
#include "scalar/opcores.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/bitio.h"
#include "structural/mixed.h"

namespace {

// Words of the inner-product frame: slot 5 holds the running reduction; the
// plain words the result item (row i, column j), the inner position k, the
// step, the sizes and the caller's result-wanted flag.
enum : int { IF_ACC = 9, IF_I, IF_J, IF_K, IF_STEP, IF_LEN, IF_C, IF_N, IF_SL, IF_SR, IF_WANT, IF_WORDS };
constexpr W INNERSLOTS = 5;

// Apply operand w of the derived function in the frame (DR_LEFT f, DR_RIGHT
// g) to the argument registers, the next step noted first.
void applyoperand(int w, W step) {
    W* fr = sitop();
    fr[IF_STEP] = step;
    fnreg() = si_ref(P(fr[NF_FN])[w]);
    execflags[XF_NEEDRESULT] = 1;
    applyfn(APPLY_FILLS);
}

// ⍺[i;k] and ⍵[k;j] into the argument registers (a one-element side is
// extended).
void loadpair() {
    W* fr = sitop();
    UW i = UW(fr[IF_I]), j = UW(fr[IF_J]), k = UW(fr[IF_K]), n = UW(fr[IF_N]), c = UW(fr[IF_C]);
    acc_item(&reg(REG_LEFT).pocket, P(fr[NF_LEFT]), fr[IF_SL] ? 0 : i * n + k);
    fr = sitop();
    acc_item(&reg(REG_RIGHT).pocket, P(fr[NF_RIGHT]), fr[IF_SR] ? 0 : k * c + j);
}

W takeresult() {
    W v = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = {};
    return v;
}

}  // namespace

// Steps: 0 start an item (g on the last pair), 1 g returned on the last
// pair, 2 g returned on pair k, 3 f returned.
void innereach(int resume) {
    W* fr = sitop();
    W step = resume ? fr[IF_STEP] : 0;
    for (;;) {
        fr = sitop();
        UW k = UW(fr[IF_K]);
        switch (step) {
        case 0:
            if (UW(fr[IF_I]) == UW(fr[IF_LEN])) {
                execflags[XF_NEEDRESULT] = uint8_t(fr[IF_WANT]);
                return opfinish();
            }
            fr[IF_K] = fr[IF_N] - 1;
            loadpair();
            applyoperand(DR_RIGHT, 1);
            step = 1;
            continue;
        case 1:
        case 3:
            fr[IF_ACC] = takeresult();
            if (k == 0) {   // the item is complete
                UW i = UW(fr[IF_I]), j = UW(fr[IF_J]), c = UW(fr[IF_C]);
                static_cast<W*>(pdata(P(fr[NF_RESULT])))[i * c + j] = fr[IF_ACC];
                fr[IF_ACC] = 0;
                if (++j == c) j = 0, i++;
                fr[IF_I] = W(i), fr[IF_J] = W(j);
                step = 0;
                continue;
            }
            fr[IF_K] = W(k - 1);
            loadpair();
            applyoperand(DR_RIGHT, 2);
            step = 2;
            continue;
        default:   // g gave pair k: f combines it with the reduction so far
            reg(REG_LEFT).pocket = takeresult();
            reg(REG_RIGHT).pocket = fr[IF_ACC];
            fr[IF_ACC] = 0;
            applyoperand(DR_LEFT, 3);
            step = 3;
            continue;
        }
    }
}

namespace {

bool isprim(W f) { return !isref(f); }

// A result of the result shape, all bits v.
void boolfill(bool v) {
    acc_result.type = acc_result.want = ET_BOOL;
    void* z = acc_alloc(&acc_result, &reg(REG_RESULT).pocket);
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    std::memset(z, v ? 0xFF : 0, (acc_result.count + 7) / 8);
    if (acc_result.rank == 0) pocketsimplify(&reg(REG_RESULT).pocket);
}

template <class L, class R>
void countloop(const void* lv, const void* rv, int32_t* z, UW len, UW n, UW c, bool ne) {
    const L* l = static_cast<const L*>(lv);
    const R* r = static_cast<const R*>(rv);
    for (UW i = 0; i < len; i++, l += n, z += c) {
        const R* row = r;
        for (UW k = 0; k < n; k++, row += c) {
            L x = l[k];
            for (UW j = 0; j < c; j++) z[j] += int32_t((x == row[j]) != ne);
        }
    }
}

template <class L>
void countright(uint32_t tr, const void* l, const void* r, int32_t* z, UW len, UW n, UW c, bool ne) {
    if (tr == ET_INT8) countloop<L, int8_t>(l, r, z, len, n, c, ne);
    else if (tr == ET_INT16) countloop<L, int16_t>(l, r, z, len, n, c, ne);
    else countloop<L, int32_t>(l, r, z, len, n, c, ne);
}

bool smallint(uint32_t t) { return t == ET_INT8 || t == ET_INT16 || t == ET_INT32; }

// +.= and +.≠ on int8, int16 and int32: int32 counters, the comparisons on
// the stored widths.
bool innercount(UW len, UW n, UW c, W g) {
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    uint32_t tl = ptype(l), tr = ptype(r);
    if (n > 2147483647 || pocketcount(l) < 2 || pocketcount(r) < 2 || !smallint(tl) || !smallint(tr)) return false;
    acc_result.type = acc_result.want = ET_INT32;
    acc_result.count = mulchk(len, c);
    auto* z = static_cast<int32_t*>(acc_alloc(&acc_result, &reg(REG_RESULT).pocket));
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    std::memset(z, 0, acc_result.count * 4);
    const void* ld = pdata(P(reg(REG_LEFT).pocket));
    const void* rd = pdata(P(reg(REG_RIGHT).pocket));
    bool ne = g == 24;
    if (tl == ET_INT8) countright<int8_t>(tr, ld, rd, z, len, n, c, ne);
    else if (tl == ET_INT16) countright<int16_t>(tr, ld, rd, z, len, n, c, ne);
    else countright<int32_t>(tr, ld, rd, z, len, n, c, ne);
    return true;
}

// The row-matching inner products through index-of: rows of ⍺ and columns of
// ⍵ as indices into one table of rows.
[[noreturn]] void rowidiom(bool ne) {
    static const char* const texts[2][2][2] = {
        {{"{(≢⍺)(↑∘.=↓)⍺⍳⍺⍪⍉⍵}", "{(⍺⍳⍺)∘.=⍺⍳(¯1⌽⍳⍴⍴⍵)⍉⍵}"},
         {"{(t⍳⍺)∘.=t⍳⍉⍵          ⊣ t←((×/¯1↓⍴⍺),¯1↑⍴⍺)⍴⍺}", "{(t⍳⍺)∘.=t⍳(¯1⌽⍳⍴⍴⍵)⍉⍵ ⊣ t←((×/¯1↓⍴⍺),¯1↑⍴⍺)⍴⍺}"}},
        {{"{(≢⍺)(↑∘.≠↓)⍺⍳⍺⍪⍉⍵}", "{(⍺⍳⍺)∘.≠⍺⍳(¯1⌽⍳⍴⍴⍵)⍉⍵}"},
         {"{(t⍳⍺)∘.≠t⍳⍉⍵          ⊣ t←((×/¯1↓⍴⍺),¯1↑⍴⍺)⍴⍺}", "{(t⍳⍺)∘.≠t⍳(¯1⌽⍳⍴⍴⍵)⍉⍵ ⊣ t←((×/¯1↓⍴⍺),¯1↑⍴⍺)⍴⍺}"}},
    };
    run_apldefn(0, texts[ne][prank(P(reg(REG_LEFT).pocket)) > 2][prank(P(reg(REG_RIGHT).pocket)) > 2]);
}

bool floatlike(uint32_t t) { return t == ET_FLOAT || t == ET_CMPX || t == ET_DECF_BID || t == ET_DECF_DPD; }

// ∧.= (s 1) and ∨.≠ (s 0).
bool innerrows(UW len, UW n, UW c, W f) {
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    uint32_t tl = ptype(l), tr = ptype(r);
    bool s = f == 16;
    if (tl == ET_NESTED || tr == ET_NESTED) return false;
    bool lc = typeinfo[tl].flags & TF_CHAR, rc = typeinfo[tr].flags & TF_CHAR;
    if (lc != rc) {   // no pair is equal
        boolfill(!s);
        return true;
    }
    if (s && tl == tr && prank(l) >= 1 && prank(r) == 1 && pshape(r)[0] == n) {
        UW row = tl == ET_BOOL ? (n % 8 ? 0 : n / 8) : n * typeinfo[tl].bytes;
        if (lc || smallint(tl) || (tl == ET_BOOL && row)) {
            acc_result.type = acc_result.want = ET_BOOL;
            auto* z = static_cast<uint8_t*>(acc_alloc(&acc_result, &reg(REG_RESULT).pocket));
            reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
            const uint8_t* a = static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket)));
            const uint8_t* b = static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
            std::memset(z, 0, (len + 7) / 8);
            for (UW i = 0; i < len; i++)
                if (std::memcmp(a + i * row, b, row) == 0) z[i / 8] |= uint8_t(0x80 >> (i % 8));
            if (acc_result.rank == 0) pocketsimplify(&reg(REG_RESULT).pocket);
            return true;
        }
    }
    for (int side = 0; side < 2; side++) {   // a shared 0 or 1 against booleans
        W k = reg(side ? REG_RIGHT : REG_LEFT).pocket;
        W* b = side ? l : r;
        if ((k != rootarea[RW_ZERO] && k != rootarea[RW_ONE]) || ptype(b) != ET_BOOL || prank(b) > 1) continue;
        bool v = k == rootarea[RW_ONE], differ = false;
        const uint8_t* d = static_cast<const uint8_t*>(pdata(b));
        for (UW i = 0; i < n && !differ; i++) differ = bitat(d, i) != v;
        reg(REG_RESULT).pocket = si_ref(rootarea[differ != s ? RW_ONE : RW_ZERO]);
        return true;
    }
    uint32_t lr = prank(l), rr = prank(r);
    if (len > 1 && c > 1 && lr >= 2 && rr >= 2 && ((!floatlike(tl) && !floatlike(tr)) || curct() == 0)) {
        UW size = typeinfo[tl].bytes > typeinfo[tr].bytes ? typeinfo[tl].bytes : typeinfo[tr].bytes;
        double a = double(n * size), b = UW(a) % 4 ? 4 * a + 43 : 0.6 * a + 46;
        if (double(len < c ? len : c) >= b) rowidiom(!s);
    }
    if (tl == tr && typeinfo[tl].bytes == 1 && (tl != ET_BOOL) && lr == 2 && (rr == 1 || rr == 2)) {
        acc_result.type = acc_result.want = ET_BOOL;
        auto* z = static_cast<uint8_t*>(acc_alloc(&acc_result, &reg(REG_RESULT).pocket));
        reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
        const uint8_t* a = static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket)));
        const uint8_t* b = static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
        std::memset(z, 0, (acc_result.count + 7) / 8);
        UW bit = 0;
        for (UW i = 0; i < len; i++)
            for (UW j = 0; j < c; j++, bit++) {
                UW k = 0;
                while (k < n && a[i * n + k] == b[k * c + j]) k++;
                if ((k == n) == s) z[bit / 8] |= uint8_t(0x80 >> (bit % 8));
            }
        return true;
    }
    return false;
}

// The type whose first-hit kernels compare t: characters as the integers of
// their width; 0 when no kernel does (complex, decimal, int64, nested).
uint32_t hittype(uint32_t t) {
    switch (t) {
    case ET_BOOL: case ET_INT8: case ET_INT16: case ET_INT32: case ET_FLOAT: return t;
    case ET_CHAR8: case ET_WCHAR8: return ET_INT8;
    case ET_WCHAR16: return ET_INT16;
    case ET_WCHAR32: return ET_INT32;
    default: return 0;
    }
}

// ∧ or ∨ (f) with a comparison g when ⍵ has one column: each row of ⍺
// against the column stops at its first deciding pair, found by the
// first-hit kernels.
bool innercolumn(UW len, UW n, W f, W g, UW d, UW e) {
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    uint32_t tl = ptype(l), tr = ptype(r);
    int u = int(g) - 19;
    bool s = f == 16;
    if (tl == ET_NESTED || tr == ET_NESTED) return false;
    bool lc = typeinfo[tl].flags & TF_CHAR, rc = typeinfo[tr].flags & TF_CHAR;
    if ((lc || rc) && u != REL_EQ && u != REL_NE) aplerror(ERR_DOMAIN, 0, 0, "op", 4128);
    if (lc != rc) {   // no pair is equal
        boolfill(u == REL_NE);
        return true;
    }
    uint32_t ha = hittype(tl), hb = hittype(tr);
    if (!ha || !hb || (lc && typeinfo[tl].bytes != typeinfo[tr].bytes)) return false;
    // ∧ looks for the first pair where g fails, ∨ for the first where it holds.
    if (s) u = u < 3 ? u + 3 : u - 3;
    bool x = d != e, swap = d > e || (d == e && typeinfo[ha].order > typeinfo[hb].order);
    if (swap) {
        std::swap(ha, hb);
        if (u != REL_NE) u = 4 - u;
    }
    if (hb == ET_BOOL || (ha == ET_BOOL && len != 1)) return false;
    FirstHit k = firsthitslots[x ? firsthitscalarslot(u, ha == ET_BOOL ? ET_INT8 : ha, hb) : firsthitslot(u, ha, hb)];
    tolinuse = ha == ET_FLOAT || hb == ET_FLOAT ? curct() : 0;
    int8_t bit = 0;   // a single boolean value as a byte
    auto hit = [&](UW row) {   // a deciding pair in this row
        const uint8_t* a = static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket)));
        const uint8_t* b = static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
        if (row) a += row * d * typeinfo[tl].bytes;   // ⍺'s rows (a boolean ⍺ has one)
        const void* A = swap ? b : a;
        const void* B = swap ? a : b;
        if (x && (swap ? tr : tl) == ET_BOOL) {
            bit = int8_t(*static_cast<const uint8_t*>(A) >> 7);
            A = &bit;
        }
        return k(A, B, n) < n;
    };
    if (acc_result.rank == 0) {
        reg(REG_RESULT).pocket = si_ref(rootarea[hit(0) != s ? RW_ONE : RW_ZERO]);
        return true;
    }
    acc_result.type = acc_result.want = ET_BOOL;
    auto* z = static_cast<uint8_t*>(acc_alloc(&acc_result, &reg(REG_RESULT).pocket));
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    std::memset(z, 0, (len + 7) / 8);
    for (UW i = 0; i < len; i++)
        if (hit(i) != s) z[i / 8] |= uint8_t(0x80 >> (i % 8));
    return true;
}

// +.≡ +.≢ ∧.≡ ∨.≢ on nested matrices whose items compare exactly.
bool innernested(UW len, UW c, W f, W g) {
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    if (len < 2 || c < 2 || ptype(l) != ET_NESTED || ptype(r) != ET_NESTED || prank(l) < 2 || prank(r) < 2 ||
        !exactitems())
        return false;
    if (f == 2) run_apldefn(0, g == 30 ? "{(t⍳⍺)+.=t⍳⍵ ⊣ t←,⍺}" : "{(t⍳⍺)+.≠t⍳⍵ ⊣ t←,⍺}");
    rowidiom(g == 31);
}

// The scalar functions the inner-product core runs: not ○, ~ or the codes
// without a glyph; as the reduction (f) also not * ⍟ !, which have no
// reduction kernel.
bool coreoperand(W x, bool reduction) {
    if (!isprim(x) || x < 2 || x > 24 || x == 12 || x == 13 || x == 14) return false;
    return !reduction || (x != 8 && x != 9 && x != 11);
}

// The recognised operand pairs; true when the result register holds the result.
bool innerpair(W f, W g, UW len, UW n, UW c, UW d, UW e) {
    if (f == 2) {
        if (g == 4) return plustimes(len, n, c);
        if (g == 21 || g == 24) return innercount(len, n, c, g);
        if (g == 30 || g == 31) return innernested(len, c, f, g);
        return false;
    }
    if (f != 15 && f != 16) return false;
    if (c == 1 && g >= 19 && g <= 24 && innercolumn(len, n, f, g, d, e)) return true;
    if ((g == 21 && f == 16) || (g == 24 && f == 15)) return innerrows(len, n, c, f);
    if ((g == 30 && f == 16) || (g == 31 && f == 15)) return innernested(len, c, f, g);
    return false;
}

}  // namespace

void innerprod() {
    prodargs(3997);
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    squeeze_array(l);
    squeeze_array(r);
    uint32_t lr = prank(l), rr = prank(r);
    uint32_t rank = (lr ? lr - 1 : 0) + (rr ? rr - 1 : 0);
    if (rank > 15) aplerror(ERR_LIMIT, MSG_RANKLIMIT, 0, "op", 4012);
    UW d = lr ? pshape(l)[lr - 1] : 1, e = rr ? pshape(r)[0] : 1;
    UW len = lr ? shapecount(lr - 1, pshape(l)) : 1, c = rr ? shapecount(rr - 1, pshape(r) + 1) : 1;
    bool lone = len == 1 && d == 1, rone = c == 1 && e == 1;
    if (d != e && !lone && !rone) aplerror(ERR_LENGTH, 0, 0, "op", 4020);
    UW n = d == e ? d : lone ? e : d;
    acc_result.rank = int32_t(rank);
    if (lr) std::memcpy(acc_result.shape, pshape(l), (lr - 1) * sizeof(UW));
    if (rr) std::memcpy(acc_result.shape + (lr ? lr - 1 : 0), pshape(r) + 1, (rr - 1) * sizeof(UW));
    acc_result.count = n ? mulchk(len, c) : shapecount(rank, acc_result.shape);
    W f = P(fnreg())[DR_LEFT], g = P(fnreg())[DR_RIGHT];
    uint32_t tl = ptype(l), tr = ptype(r);
    bool nested = tl == ET_NESTED || tr == ET_NESTED;
    if (!nested && isprim(g) && g <= 24 && g != 14) {
        if (n == 0) return opidentity(f);
        if (tl == ET_BOOL && tr == ET_BOOL && d == e && isprim(f) && f <= 24 && f != 14 && acc_result.count &&
            boolinner(int(f), int(g), len, n, c))
            return opdrop_aw();
    }
    if (isprim(f) && isprim(g) && innerpair(f, g, len, n, c, d, e)) return opdrop_aw();
    if (n == 0) return opidentity(f);   // DOMAIN ERROR for a defined f
    if (!nested && acc_result.count && coreoperand(f, true) && coreoperand(g, false) &&
        (g == 21 || g == 24 || ((typeinfo[tl].flags & TF_NUMERIC) && (typeinfo[tr].flags & TF_NUMERIC))) &&
        innercore(int(f), int(g), len, n, c))
        return opdrop_aw();
    opframe(CODE_DOT, IF_WORDS - 5, INNERSLOTS);
    W* fr = sitop();
    fr[IF_I] = fr[IF_J] = fr[IF_K] = 0;
    // An empty result applies the operands once, to the prototypes.
    bool empty = acc_result.count == 0;
    fr[IF_LEN] = W(empty ? 1 : len), fr[IF_C] = W(empty ? 1 : c), fr[IF_N] = W(n);
    fr[IF_SL] = lone, fr[IF_SR] = rone;
    fr[IF_WANT] = execflags[XF_NEEDRESULT];
    innereach(0);
}
