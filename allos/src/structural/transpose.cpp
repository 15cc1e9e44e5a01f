// Transpose: the ⍉ handler, the general permutation, the reversal of all
// axes and the main diagonal.
//
// A permutation is first reduced: unit axes dropped, runs of axes that stay
// together merged, and a trailing axis that stays last made into a block that
// travels as one piece.  Boolean data goes through the bit-matrix kernels
// (rows padded to whole bytes where needed) or, for other permutations, a
// run copy followed by one bit-matrix transposition.
#include "structural/transpose.h"

#include <cstring>

#include "exec/apply.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/mixed.h"
#include "structural/selassi.h"
#include "structural/takedrop.h"
#include "structural/trkernels.h"
#include "wsimage/tp_select.h"

bool reusable(W* p) {
    constexpr uint32_t mappedsimple = KW_MAPPED | KW_KIND;
    return pcount(p) <= 1 && (kindword(p) & mappedsimple) != mappedsimple;
}

void handover() {
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
}

W* newresult(uint32_t rank, const UW* shape, UW count, uint32_t flag) {
    W* z = getarray(ptype(P(reg(REG_RIGHT).pocket)), rank, count);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = shape[i];
    kindword(z) |= flag & KW_NARROWEST;
    reg(REG_RESULT).pocket = A(z);
    return z;
}

void addrefitems(W* p) {
    UW n;
    W* d = nestedwords(p, &n);
    for (UW i = 0; i < n; i++)
        if (isref(d[i])) pcount(P(d[i]))++;
}

void clearpadbits(W* p) {
    UW n = pocketcount(p);
    if (n % 64 == 0) return;
    uint8_t* d = static_cast<uint8_t*>(pdata(p));
    UW end = (n + 63) / 64 * 8;
    if (n % 8) d[n / 8] &= uint8_t(0xFF00 >> (n % 8));
    std::memset(d + (n + 7) / 8, 0, end - (n + 7) / 8);
}

namespace {

UW product(const UW* s, int n) {
    UW c = 1;
    for (int i = 0; i < n; i++) c *= s[i];
    return c;
}

// Storage of a bit-matrix transposition of rows x cols (t rows in all, in a
// stack of such matrices): a matrix of 64 bits or less is done in one word,
// in place when it is the only one and the argument may be reused; with a
// side below 16 the thin kernels write a new array.  Rows that end inside a
// byte are widened to whole bytes first (the right register then holds the
// widened t x (cols + pad) matrix), since the block kernels work on whole
// bytes.  The pad (bits added to each row) is returned; inplace is left alone
// when the general rule stands.
UW bitplan(UW rows, UW cols, UW t, bool* inplace) {
    W* r = P(reg(REG_RIGHT).pocket);
    if (rows * cols <= 64) {
        *inplace = t == rows && reusable(r);
        return 0;
    }
    *inplace = *inplace && rows >= 16 && cols >= 16 && cols % 8 == 0;
    if (rows < 16 || cols < 16 || cols % 8 == 0) return 0;
    UW pad = (0 - cols) % 8;
    padrows(t, cols, cols + pad, 2);
    W* z = P(reg(REG_RIGHT).pocket);
    pshape(z)[0] = t;
    pshape(z)[1] = cols + pad;
    return pad;
}

// A result whose matrices were written with pad rows (cols + f source
// columns, so (cols + f) x rows bits each, the last f x rows padding): close
// the gaps and give back the tail of the pocket.
void cutpad(UW cols, UW f, UW rows, UW matrices) {
    W* z = P(reg(REG_RESULT).pocket);
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    UW keep = cols * rows, have = (cols + f) * rows;
    for (UW j = 1; j < matrices; j++) {
        // Moved in pieces no longer than the gap, so no piece overlaps its target.
        UW gap = j * (have - keep);
        for (UW o = 0; o < keep; o += gap) bitcopy(d, j * keep + o, d, j * have + o, keep - o < gap ? keep - o : gap);
    }
    trimarray(z);
}

// The nested and boolean finish of a new or reused result: items held twice
// gain a reference; a nested result that lost items may become simple.
void finish(bool inplace, UW rcount) {
    W* z = P(reg(REG_RESULT).pocket);
    if (ptype(z) == ET_BOOL) clearpadbits(z);
    if (ptype(z) != ET_NESTED || inplace) return;
    addrefitems(z);
    if (pocketcount(z) < rcount) pocketsimplify(&reg(REG_RESULT).pocket);
}

const uint8_t* rdata() { return static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket))); }
uint8_t* zdata() { return static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket))); }

// Every axis to result axis 0: the items 0, D, 2D, ... with D the sum of the
// axes' steps, as many as the shortest axis is long.
void transposediag() {
    W* r = P(reg(REG_RIGHT).pocket);
    uint32_t rank = prank(r);
    UW n = pshape(r)[rank - 1], step = 1, d = 1;
    for (int i = int(rank) - 2; i >= 0; i--) {
        step *= pshape(r)[i + 1];
        d += step;
        if (pshape(r)[i] < n) n = pshape(r)[i];
    }
    UW rcount = pocketcount(r);
    if (n < 2) {
        reshape(1, &n, n);
        return;
    }
    newresult(1, &n, n, 0);
    TrDest z{zdata(), 0};
    transposekernels[TK_DIAGONAL + typeinfo[ptype(P(reg(REG_RESULT).pocket))].log2bits](&z, rdata(), 1, 0, n * d, d, 0, 0);
    finish(false, rcount);
}

}  // namespace

namespace {

// The result axes of a transposition by axes A of an array of rank r and
// shape S: their lengths Z and the element steps D of the source axes that
// go to each (a diagonal adds its axes' steps), the diagonals' bits; the
// result rank, or RANK ERROR when the axes leave a gap.
uint32_t resultaxes(const uint32_t* A, uint32_t r, const UW* S, UW* Z, int64_t* D, uint32_t* diag) {
    int64_t step[15];
    for (uint32_t i = r; i-- > 0;) step[i] = i + 1 == r ? 1 : step[i + 1] * int64_t(S[i + 1]);
    uint32_t used = 0;
    *diag = 0;
    for (uint32_t i = 0; i < r; i++) {
        uint32_t a = A[i];
        if (used >> a & 1) {
            if (S[i] < Z[a]) Z[a] = S[i];
            D[a] += step[i];
            *diag |= 1u << a;
        } else {
            Z[a] = S[i];
            D[a] = step[i];
            used |= 1u << a;
        }
    }
    uint32_t k = used ? 32 - __builtin_clz(used) : 0;
    if (used != (1u << k) - 1) aplerror(ERR_RANK, 0, 0, "transpose", 1);
    return k;
}

// A transposition of the whole array in the right register under a
// selection: its positions, made from its shape.
void transposewhole(const uint32_t* A) {
    W* R = P(reg(REG_RIGHT).pocket);
    UW S[15], Z[15];
    int64_t D[15];
    uint32_t r = prank(R), diag;
    if (r == 1) return;   // a vector stays whole
    std::memcpy(S, pshape(R), r * sizeof(UW));
    SelAxes a{resultaxes(A, r, S, Z, D, &diag), 0, {}, {}, {}};
    std::memcpy(a.len, Z, a.m * sizeof(UW));
    std::memcpy(a.step, D, a.m * sizeof(int64_t));
    ProtectedLocal maps;
    selassimaps(&maps, a);
    selassiwalk(&maps, a);
}

}  // namespace

void transposerev(uint32_t r) {
    if (r < 2) {
        handover();
        return;
    }
    W* R = P(reg(REG_RIGHT).pocket);
    UW shape[15], len[15];
    int j = 0;
    for (uint32_t i = 0; i < r; i++) {
        shape[i] = pshape(R)[r - 1 - i];
        if (pshape(R)[i] != 1) len[j++] = pshape(R)[i];
    }
    UW count = pocketcount(R);
    if (count < 2 || j < 2) {
        reshape(r, shape, count);
        return;
    }
    uint32_t type = ptype(R), narrow = kindword(R);
    if (type == ET_BOOL && j > 2) {
        // Two moves of blocks of axes, neither the plain reversal.
        uint32_t p = r - 1, seen = 0;
        for (;; p--)
            if (pshape(R)[p] != 1 && ++seen == 2) break;
        uint32_t axes[15];
        for (uint32_t i = 0; i < r; i++) axes[i] = i < p ? p - 1 - i : p + r - 1 - i;
        transposeaxes(axes);
        ztow();
        for (uint32_t i = 0; i < r; i++) axes[i] = i < p ? r - p + i : i - p;
        transposeaxes(axes);
        return;
    }
    bool inplace = reusable(R);
    for (int i = 0; i < j / 2; i++) inplace = inplace && len[i] == len[j - 1 - i];
    UW pad = type == ET_BOOL ? bitplan(len[0], len[1], len[0], &inplace) : 0;
    if (inplace) {
        handover();
        for (uint32_t i = 0; i < r; i++) pshape(P(reg(REG_RESULT).pocket))[i] = shape[i];
    } else {
        newresult(r, shape, count + pad * len[0], narrow);
    }
    int cls = int(typeinfo[type].log2bits);
    if (j == 2) {
        transpose2d(len[0], len[1] + pad, cls, inplace);
        if (pad) cutpad(len[1], pad, len[0], 1);
    } else {
        UW step[15], rlen[15];
        for (int k = 0; k < j; k++) {
            rlen[k] = len[j - 1 - k];
            step[k] = k ? step[k - 1] * rlen[k - 1] : 1;
        }
        const uint8_t* src = inplace ? zdata() : rdata();
        TrDest z{zdata(), 0};
        transposewalk(transposekernels[(inplace ? TK_INPLACE : TK_GENERAL) + cls], &z, src, 1, step, j, rlen);
    }
    finish(inplace, count);
}

void transposeaxes(uint32_t* A) {
    W* R = P(reg(REG_RIGHT).pocket);
    uint32_t r = isarray(R) ? prank(R) : 0;
    bool rev = true, zero = true;
    for (uint32_t i = 0; i < r; i++) {
        rev = rev && A[i] == r - 1 - i;
        zero = zero && A[i] == 0;
    }
    if (r == 0 || rev) {
        transposerev(r);
        return;
    }
    if (zero) {
        transposediag();
        return;
    }

    // Result axes: lengths, diagonals, no gaps.
    UW S[15], Z[15];
    int64_t D[15];
    uint32_t diag;
    std::memcpy(S, pshape(R), r * sizeof(UW));
    uint32_t k = resultaxes(A, r, S, Z, D, &diag);
    UW zshape[15];
    std::memcpy(zshape, Z, k * sizeof(UW));
    UW zcount = product(Z, int(k)), rcount = pocketcount(R);
    if (rcount == 0) {
        reshape(k, zshape, zcount);
        return;
    }

    // Unit axes that feed no diagonal leave, and the result axes are renumbered.
    int n = 0;
    uint32_t gone = 0;
    for (uint32_t i = 0; i < r; i++) {
        if (S[i] == 1 && !(diag >> A[i] & 1)) {
            gone |= 1u << A[i];
            continue;
        }
        S[n] = S[i];
        A[n++] = A[i];
    }
    int m = 0;
    uint32_t renum[15], zdiag = 0;
    for (uint32_t a = 0; a < k; a++) {
        if (gone >> a & 1) continue;
        if (diag >> a & 1) zdiag |= 1u << m;
        Z[m] = Z[a];
        renum[a] = uint32_t(m++);
    }
    uint32_t feeds = 0;
    for (int i = 0; i < n; i++) {
        A[i] = renum[A[i]];
        if (zdiag >> A[i] & 1) feeds |= 1u << i;
    }

    // Runs of axes that go to consecutive result axes travel together.
    uint32_t absorbed = 0, keptfeeds = feeds & 1;
    int kept = 1;
    for (int i = 1; i < n; i++) {
        if (A[i] == A[i - 1] + 1 && !((feeds >> i | feeds >> (i - 1)) & 1)) {
            S[kept - 1] *= S[i];
            absorbed |= 1u << A[i];
            continue;
        }
        keptfeeds |= (feeds >> i & 1) << kept;
        S[kept] = S[i];
        A[kept++] = A[i];
    }
    feeds = keptfeeds;
    if (absorbed) {
        int mm = 0;
        for (int a = 0; a < m; a++) {
            if (absorbed >> a & 1) {
                Z[mm - 1] *= Z[a];
                continue;
            }
            Z[mm] = Z[a];
            renum[a] = uint32_t(mm++);
        }
        m = mm;
        for (int i = 0; i < kept; i++) A[i] = renum[A[i]];
    }
    n = kept;
    if (n < 2) {
        reshape(k, zshape, zcount);
        return;
    }

    // A last axis that stays last is a block.
    uint32_t type = ptype(R), narrow = kindword(R);
    UW block = 1;
    if (A[n - 1] == uint32_t(m - 1) && !(feeds >> (n - 1) & 1)) {
        block = S[--n];
        m--;
    }
    TrPiece pc = trpiece(typeinfo[type].log2bits, block);

    bool inplace = reusable(R) && zcount == rcount && m == n;
    for (int p = 0; inplace && p < n; p++) inplace = Z[p] == S[p] && A[A[p]] == uint32_t(p);

    UW pad = 0, t = 0, G = 1, F = 1;
    bool rotation = false;
    if (pc.cls == 0 && m == n) {
        if (n == 2 || (A[n - 2] == uint32_t(n - 1) && A[n - 1] == uint32_t(n - 2))) {
            t = product(S, n - 1);
            pad = bitplan(S[n - 2], S[n - 1], t, &inplace);
            S[n - 1] += pad;
            Z[m - 2] += pad;
        } else {
            // Rotate the result axes so that the last axis stays last, copy
            // runs in that order, then one G x F bit-matrix transposition.
            rotation = true;
            inplace = false;
            uint32_t q = uint32_t(n) - A[n - 1] - 1;
            for (int i = 0; i < n; i++) {
                A[i] = (A[i] + q) % uint32_t(n);
                Z[A[i]] = S[i];
            }
            G = product(Z, int(q));
            F = product(Z + q, n - int(q));
            pc = TrPiece{1, S[n - 1]};
            n--;
            m--;
            if (n >= 1 && A[n - 1] == uint32_t(m - 1)) {
                pc.unit *= S[n - 1];
                n--;
                m--;
            }
        }
    }

    if (inplace) {
        handover();
        for (uint32_t i = 0; i < k; i++) pshape(P(reg(REG_RESULT).pocket))[i] = zshape[i];
    } else {
        newresult(k, zshape, zcount + t * pad, zcount == rcount || pad ? narrow : 0);
    }

    // The steps of the source axes in the kernel's addressing unit.
    UW sstep[15], zstep[15] = {};
    for (int i = n - 1; i >= 0; i--) sstep[i] = i == n - 1 ? (pc.cls <= 2 ? pc.unit : 1) : sstep[i + 1] * S[i + 1];
    const uint8_t* src = inplace ? zdata() : rdata();
    TrDest z{zdata(), 0};
    if (n == 0) {
        // The rotation swallowed every axis into the block: one run.
        transposekernels[TK_GENERAL + 1](&z, src, pc.unit, 0, 1, 1, 1, 1);
    } else if (m == 1) {
        UW d = 0;
        for (int i = 0; i < n; i++) d += sstep[i];
        transposekernels[TK_DIAGONAL + pc.cls](&z, src, pc.unit, 0, Z[0] * d, d, 0, 0);
    } else if (n == 2 && pc.unit == 1 && !rotation) {
        transpose2d(S[0], S[1], pc.cls, inplace);
    } else {
        for (int i = 0; i < n; i++) zstep[A[i]] += sstep[i];
        TrKernel kern = pc.cls == 0 && m == n ? tp_select(S[n - 2], S[n - 1], inplace) : nullptr;
        if (!kern) kern = transposekernels[(inplace ? TK_INPLACE : TK_GENERAL) + pc.cls];
        transposewalk(kern, &z, src, pc.unit, zstep, m, Z);
    }
    if (pad) cutpad(S[n - 1] - pad, pad, S[n - 2], t / S[n - 2]);
    finish(inplace, rcount);
    if (!rotation) return;

    // Stage 2: the G x F intermediate becomes the F x G result.
    // The intermediate already has the result's shape words.
    ztow();
    narrow = kindword(P(reg(REG_RIGHT).pocket));
    bool single = G == F && reusable(P(reg(REG_RIGHT).pocket));
    UW pad2 = bitplan(G, F, G, &single);
    if (single)
        handover();
    else
        newresult(k, zshape, zcount + G * pad2, narrow);
    transpose2d(G, F + pad2, 0, single);
    if (pad2) cutpad(F, pad2, G, 1);
    finish(single, zcount);
}

void transpose() {
    ProtectedLocal sel;
    int selref = selassibegin(&sel, 1);
    W v = reg(REG_RIGHT).pocket;
    if (!isref(v)) aplerror(ERR_DOMAIN, 0, 0, "transpose", 2);
    W* R = P(v);
    uint32_t r = 0;
    if (isarray(R))
        r = prank(R);
    else if (!isnsvalue(v))
        aplerror(ERR_DOMAIN, 0, 0, "transpose", 3);
    uint32_t axes[15];
    if (!reg(REG_LEFT).pocket) {
        for (uint32_t i = 0; i < r; i++) axes[i] = r - 1 - i;
    } else {
        acc_openas(&acc_left, &reg(REG_LEFT).pocket, ET_INT32);
        if (acc_left.count != r) aplerror(ERR_LENGTH, 0, 0, "transpose", 4);
        int io = curio();
        for (uint32_t i = 0; i < r; i++) {
            acc_step(&acc_left);
            int64_t a = int64_t(acc_left.value.i32) - io;
            if (a < 0) aplerror(ERR_DOMAIN, 0, 0, "transpose", 5);
            if (a >= int64_t(r)) aplerror(ERR_RANK, 0, 0, "transpose", 6);
            axes[i] = uint32_t(a);
        }
    }
    if (selref == 2)
        transposewhole(axes);
    else if (!reg(REG_LEFT).pocket)
        transposerev(r);
    else
        transposeaxes(axes);
    if (selref) selassiend(&sel);
}
