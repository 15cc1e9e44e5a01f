// The collating grade X⍋Y: the characters of Y become the coordinates of
// their places in X (last axis most significant), and those keys are graded.
// X∘⍋ bound to a vector of 2-byte characters keeps a table of 65,536 ordinals
// and grades through it without translating.
#include <cstring>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "sort/grade.h"
#include "sort/gradeint.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/mixed.h"

namespace {

[[noreturn]] void err(uint32_t en, int line) { aplerror(en, 0, 0, "grade", line); }

// The hash table of X's distinct characters: 2^bits slots of 32-bit codes.
unsigned hashbits;
uint32_t hashmask;

// The code of element i of a character array; a number is a DOMAIN ERROR and
// a char8 element a NONCE ERROR, when read.
uint32_t codeat(W* p, UW i) {
    const void* d = pdata(p);
    switch (ptype(p)) {
    case ET_WCHAR8: return static_cast<const uint8_t*>(d)[i];
    case ET_WCHAR16: return static_cast<const uint16_t*>(d)[i];
    case ET_WCHAR32: return static_cast<const uint32_t*>(d)[i];
    case ET_CHAR8: aplerror(ERR_NONCE, 0, 0, "acc", 143);
    default: aplerror(ERR_DOMAIN, 0, 0, "acc", 1125);
    }
}

UW homeslot(uint32_t c) {
    UW h = 0;
    for (uint64_t v = c; v; v >>= hashbits) h += v;
    return h & hashmask;
}

// The slot of code c: where it stands, or the empty slot where it would go.
UW probe(const int32_t* table, uint32_t c) {
    UW t = homeslot(c);
    for (UW u = 0; table[t] != -1 && uint32_t(table[t]) != c; u++) t = (t + u) & hashmask;
    return t;
}

// The hash table for c characters in the work register: 2^k slots, all -1,
// with 2^k above c + c/8 + 3.
void collhash(UW c) {
    UW want = c + c / 8 + 3;
    hashbits = 0;
    while (hashbits < 64 && (want >> hashbits)) hashbits++;
    if (hashbits > 63) err(ERR_LIMIT, 1153);
    hashmask = uint32_t((UW(1) << hashbits) - 1);
    W* t = getarray(ET_INT32, 1, UW(1) << hashbits);
    kindword(t) |= KW_KEEPTYPE;
    std::memset(pdata(t), 0xFF, (UW(1) << hashbits) * 4);
    slotrelease(&reg(REG_WORK).pocket);
    reg(REG_WORK).pocket = A(t);
}

W* left() { return P(reg(REG_LEFT).pocket); }
W* right() { return P(reg(REG_RIGHT).pocket); }
int32_t* hashtable() { return static_cast<int32_t*>(pdata(P(reg(REG_WORK).pocket))); }

// X and Y simple arrays, neither a scalar.
void collcheck(int domainline, int rankline) {
    for (int r : {REG_LEFT, REG_RIGHT}) {
        W v = reg(r).pocket;
        if (!isref(v) || pkind(P(v)) != PK_SIMPLE) err(ERR_DOMAIN, domainline);
    }
    if (!prank(left()) || !prank(right())) err(ERR_RANK, rankline);
}

// Y in the right register replaced by its keys: cell i of n × (m·r) 4-byte
// keys holds for each axis of X (the last first) the coordinates of its m
// characters; characters absent from X are past every coordinate.
void collkeys() {
    W* x = left();
    uint32_t r = prank(x);
    UW c = pocketcount(x);
    collhash(c);
    UW rows = (UW(1) << hashbits) + 1;
    W* keys = getmatrix(ET_WCHAR32, rows, r);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(keys);
    x = left();
    uint32_t* k = static_cast<uint32_t*>(pdata(keys));
    std::memset(k, 0xFF, rows * r * 4);
    for (uint32_t j = 0; j < r; j++) {
        UW len = pshape(x)[r - 1 - j];
        if (len > 0xFFFFFFFFu) err(ERR_LIMIT, 1224);
        k[(rows - 1) * r + j] = uint32_t(len);
    }
    // X in ravel order with its coordinates, the last axis fastest.
    UW at[MAXRANK] = {};
    int32_t* table = hashtable();
    for (UW i = 0; i < c; i++) {
        uint32_t code = codeat(x, i);
        UW s = probe(table, code);
        table[s] = int32_t(code);
        for (uint32_t j = 0; j < r; j++) {
            uint32_t& e = k[s * r + j];
            if (at[r - 1 - j] < e) e = uint32_t(at[r - 1 - j]);
        }
        for (uint32_t a = r; a-- > 0;) {
            if (++at[a] < pshape(x)[a]) break;
            at[a] = 0;
        }
    }
    slotrelease(&reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    W* y = right();
    UW n = pshape(y)[0], count = pocketcount(y), m = n ? count / n : 0;
    W* z = getmatrix(ET_WCHAR32, n, mulchk(m, r));
    reg(REG_RESULT).pocket = A(z);   // released by error recovery when Y holds a number
    y = right();
    table = hashtable();
    k = static_cast<uint32_t*>(pdata(left()));
    uint32_t* out = static_cast<uint32_t*>(pdata(z));
    for (UW i = 0; i < count; i++) {
        uint32_t code = codeat(y, i);
        UW s = probe(table, code);
        const uint32_t* row = k + (table[s] == -1 ? rows - 1 : s) * r;
        uint32_t* cell = out + (i / m) * m * r + i % m;
        for (uint32_t j = 0; j < r; j++) cell[j * m] = row[j];
    }
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_WORK).pocket);
}

// The ordinals of X's distinct characters by first occurrence along its last
// axis, 65,536 int16 entries in the right word of the record that rec holds;
// absent characters take the next ordinal.  More than 65,534 distinct
// characters leave every entry -1: the table is not used.
void colltable(const ProtectedLocal& rec) {
    W* t = getarray(ET_INT16, 1, 65536);
    kindword(t) |= KW_KEEPTYPE;
    P(rec.pocket)[5] = A(t);
    int16_t* e = static_cast<int16_t*>(pdata(t));
    std::memset(e, 0xFF, 65536 * 2);
    W* x = left();
    UW len = pshape(x)[prank(x) - 1];
    if (len > 2147483647) err(ERR_LIMIT, 1324);
    const uint16_t* d = static_cast<const uint16_t*>(pdata(x));
    uint16_t i = 0;
    for (UW j = 0; j < len; j++) {
        if (e[d[j]] != -1) continue;
        e[d[j]] = int16_t(i++);
        if (i == 65535) {
            std::memset(e, 0xFF, 65536 * 2);
            return;
        }
    }
    for (UW j = 0; j < 65536; j++)
        if (e[j] == -1) e[j] = int16_t(i);
}

// Y graded through the table: cells compared by the ordinals of their
// characters, equal cells by position.
template <class C>
void tablegradew(int dir, const uint16_t* ord, UW n, UW e) {
    const C* d = static_cast<const C*>(pdata(right()));
    int64_t* s = static_cast<int64_t*>(pdata(P(reg(REG_RESULT).pocket)));
    gradeby(s, int64_t(n), dir, [=](int64_t a, int64_t b) {
        const C* x = d + a * int64_t(e);
        const C* y = d + b * int64_t(e);
        for (UW k = 0; k < e; k++)
            if (int c = cmp3(ord[x[k]], ord[y[k]])) return c;
        return 0;
    });
}

void tablegrade(int dir, W table) {
    ProtectedLocal keep{};
    protpush(&keep, table);
    pcount(P(table))++;
    gradeiota(0);
    W* y = right();
    UW n = pshape(y)[0], e = n ? pocketcount(y) / n : 0;
    const uint16_t* ord = static_cast<const uint16_t*>(pdata(P(keep.pocket)));
    if (n && e) {
        if (ptype(y) == ET_WCHAR8) tablegradew<uint8_t>(dir, ord, n, e);
        else tablegradew<uint16_t>(dir, ord, n, e);
    }
    if (curio()) {
        int64_t* s = static_cast<int64_t*>(pdata(P(reg(REG_RESULT).pocket)));
        for (UW i = 0; i < n; i++) s[i]++;
    }
    prot_cutback(&keep);
}

}  // namespace

void collgrade() {
    collcheck(1452, 1453);
    collkeys();
    gradecells();
}

void collgradeup() {
    gradedir = 1;
    collgrade();
}

void collgradedown() {
    gradedir = -1;
    collgrade();
}

void boundgrade(W* rec, int direction) {
    collcheck(1429, 1430);
    if (rec[4] == 56) {
        rec[4] = direction > 0 ? 305 : 306;
        rec[5] = 0;
        W* x = left();
        if (ptype(x) != ET_WCHAR16) squeeze_array(x);
        if (ptype(x) == ET_WCHAR16 && (prank(x) == 1 || (prank(x) == 2 && pshape(x)[0] == 1))) {
            ProtectedLocal hold{};   // the record moves if the table's allocation compacts
            protpush(&hold, A(rec));
            pcount(rec)++;
            colltable(hold);
            rec = P(hold.pocket);
            prot_cutback(&hold);
        }
    }
    uint32_t ty = ptype(right());
    W t = rec[5];
    if ((ty == ET_WCHAR8 || ty == ET_WCHAR16) && isref(t) && *static_cast<int16_t*>(pdata(P(t))) != -1) {
        tablegrade(direction, t);
        gradefinish();
        return;
    }
    gradedir = direction;
    collgrade();
}
