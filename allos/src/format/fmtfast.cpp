// The fast paths of monadic ⍕ (booleans, and large arrays of 1-byte
// integers), format-each of a numeric vector, the display table of the
// small integers (I-beam 25600) and the screen fields' digit generator.
//
// The fast paths of ⍕ are short dfns: prepared character rows are selected by
// indexing and the surplus blanks squeezed out by array operations, so no
// element is measured.
#include "format/fmtfast.h"

#include <cstdlib>
#include <cstring>

#include "exec/deferred.h"
#include "format/display.h"
#include "format/textfile.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/match.h"
#include "sysfns/host.h"

namespace {

// Rows of the display table: the integers ¯128 to 127 right-aligned in 5.
struct IntTable {
    char rows[256][5];
    constexpr IntTable() : rows() {
        for (int k = 0; k < 256; k++) {
            int v = k - 128, m = v < 0 ? -v : v, at = 4;
            for (int i = 0; i < 5; i++) rows[k][i] = ' ';
            do rows[k][at--] = char('0' + m % 10);
            while (m /= 10);
            if (v < 0) rows[k][at] = '\xAF';   // the high minus, U+00AF
        }
    }
};
constexpr IntTable inttable;

W& right() { return reg(REG_RIGHT).pocket; }

}  // namespace

void ibeam25600(int32_t) {
    bool half = right() == rootarea[RW_ONE];
    W* z = getmatrix(ET_WCHAR8, half ? 128 : 256, 5);
    std::memcpy(pdata(z), inttable.rows[half ? 128 : 0], half ? 640 : 1280);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
}

void dispbool() {
    W* r = P(right());
    uint32_t rank = prank(r);
    if (rank == 0) {
        char c = char('0' + pock_bitat(r, 0));
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = A(mkstr8(&c, 1));
        return;
    }
    int io = curio();
    UW c = pshape(r)[rank - 1];
    if (c == 1) run_apldefn(0, io ? "{'01'[⍵]⊣⎕io←0}" : "{'01'[⍵]}");
    bool multirow = false, wide = c >= (UW(1) << 30);
    for (uint32_t k = 0; k + 1 < rank; k++) {
        multirow = multirow || pshape(r)[k] >= 2;
        wide = wide || pshape(r)[k] >= (UW(1) << 31);
    }
    W* a = getarray(wide ? ET_FLOAT : ET_INT32, 1, rank);
    pshape(a)[0] = rank;
    r = P(right());
    for (uint32_t k = 0; k < rank; k++) {
        UW n = k + 1 < rank ? pshape(r)[k] : c == 0 ? 0 : multirow ? 2 * c : 2 * c - 1;
        if (wide) static_cast<double*>(pdata(a))[k] = double(n);
        else static_cast<int32_t*>(pdata(a))[k] = int32_t(n);
    }
    slotrelease(&reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = A(a);
    static const char* const defs[2][2] = {
        {"{⍺⍴(2 2⍴'0 1 ')[⍵;]}", "{¯1↓⍤1⊢⍺⍴(2 2⍴'0 1 ')[⍵;]}"},
        {"{⍺⍴(2 2⍴'0 1 ')[⍵;]⊣⎕io←0}", "{¯1↓⍤1⊢⍺⍴(2 2⍴'0 1 ')[⍵;]⊣⎕io←0}"},
    };
    run_apldefn(0, defs[io][multirow]);
}

void dispsmallint(UW count) {
    W* r = P(right());
    int8_t lo, hi;
    rangescan(ET_INT8, count, pdata(r), &lo, &hi);
    int d = lo >= 0 && hi <= 9 ? 3 : lo >= -9 && hi <= 99 ? 2 : lo >= -99 ? 1 : 0;
    if (d == 3) run_apldefn(0, "{1↓⍤1,⍤2⊢(10 2⍴' 0 1 2 3 4 5 6 7 8 9')[⍵;]⊣⎕io←0}");
    if (d) {
        W* a = getarray(ET_INT8, 1, 2);
        pshape(a)[0] = 2;
        static_cast<int8_t*>(pdata(a))[0] = 0;
        static_cast<int8_t*>(pdata(a))[1] = int8_t(d);
        slotrelease(&reg(REG_LEFT).pocket);
        reg(REG_LEFT).pocket = A(a);
    }
    int variant = d == 0 ? 0 : lo < 0 ? 1 : 2;
    uint32_t rank = prank(P(right()));
    static const char* const defs[3][3] = {
        {"{(2⍲/          ' '=' ',t)/t←,   (  25600⌶0)[128+⍵;]⊣⎕io←0}",
         "{(2⍲/          ' '=' ',t)/t←,   (⍺↓25600⌶0)[128+⍵;]⊣⎕io←0}",
         "{(2⍲/          ' '=' ',t)/t←,   (⍺↓25600⌶1)[    ⍵;]⊣⎕io←0}"},
        {"{(2⍲/1,∧⌿          ' '=t)/t←,⍤2⊢(  25600⌶0)[128+⍵;]⊣⎕io←0}",
         "{(2⍲/1,∧⌿          ' '=t)/t←,⍤2⊢(⍺↓25600⌶0)[128+⍵;]⊣⎕io←0}",
         "{(2⍲/1,∧⌿          ' '=t)/t←,⍤2⊢(⍺↓25600⌶1)[    ⍵;]⊣⎕io←0}"},
        {"{(2⍲/1,∧⌿,[⍳¯1+⍴⍴t]' '=t)/t←,⍤2⊢(  25600⌶0)[128+⍵;]⊣⎕io←0}",
         "{(2⍲/1,∧⌿,[⍳¯1+⍴⍴t]' '=t)/t←,⍤2⊢(⍺↓25600⌶0)[128+⍵;]⊣⎕io←0}",
         "{(2⍲/1,∧⌿,[⍳¯1+⍴⍴t]' '=t)/t←,⍤2⊢(⍺↓25600⌶1)[    ⍵;]⊣⎕io←0}"},
    };
    run_apldefn(0, defs[rank == 1 ? 0 : rank == 2 ? 1 : 2][variant]);
}

// Each number of a vector is a column of its own, one blank after another:
// its text as the display makes it, written straight into a buffer kept for
// the next call, then one character vector.
void dispfloats() {
    static char16_t* buf = nullptr;
    static UW cap = 0;
    constexpr UW KEPT = UW(1) << 20;
    UW n = pocketcount(P(right())), at = 0;
    DispParams saved = dispparams;
    ErrorCleanup ec;
    errclean_push(&ec, [](void* d) { dispparams = *static_cast<DispParams*>(d); }, &saved);
    dispparams.pp = dispsettings.pp;
    char16_t point = char16_t(dispparams.point), minus = char16_t(dispparams.minus), fill = char16_t(dispparams.fill);
    for (UW i = 0; i < n; i++) {
        double x = static_cast<const double*>(pdata(P(right())))[i];
        // the longest text: ⎕PP digits, sign, point, leading zeros and exponent
        growbuffer(buf, cap, at + 64, at + 64);
        bool sci = expfloat(x);
        int32_t k;
        if (!sci && dblint32(x, &k)) {
            char16_t d[12];
            int m = 0;
            uint32_t u = k < 0 ? 0u - uint32_t(k) : uint32_t(k);
            do d[m++] = char16_t(u'0' + u % 10);
            while (u /= 10);
            if (k < 0) buf[at++] = minus;
            while (m) buf[at++] = d[--m];
        } else {
            NumberLayout l;
            const char16_t* t = dbltext(x, sci, 0, point, minus, &l);
            std::memcpy(buf + at, t, size_t(l.length) * sizeof *t);
            at += UW(l.length);
        }
        buf[at++] = fill;
    }
    errclean_pop(&ec);
    dispparams = saved;
    W* z = textvector(reinterpret_cast<const uint16_t*>(buf), at - 1);
    if (cap > KEPT) std::free(buf), buf = nullptr, cap = 0;
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
}

UW fmteachchunk(uint32_t t) {
    switch (t) {
    case ET_BOOL: return 1048575;
    case ET_INT8: return 419430;
    case ET_INT16: return 299593;
    case ET_INT32: return 174762;
    case ET_FLOAT: return 83886;
    case ET_CMPX: return 41943;
    case ET_DECF_BID:
    case ET_DECF_DPD: return 48770;
    default: return 0;
    }
}

void fmteach() {
    W* r = P(right());
    uint32_t t = ptype(r);
    UW n = pshape(r)[0], m = fmteachchunk(t);
    UW chunks = n / m + 1;
    // The chunks, each a vector of its own.
    ProtectedLocal parts, res;
    protpush(&parts, A(getarray(ET_NESTED, 1, chunks)));
    pshape(P(parts.pocket))[0] = chunks;
    for (UW k = 0; k < chunks; k++) {
        UW len = k + 1 < chunks ? m : n % m;
        W* v = getarray(t, 1, len);
        pshape(v)[0] = len;
        r = P(right());
        if (t == ET_BOOL) bitcopy(pdata(v), 0, pdata(r), k * m, len);
        else std::memcpy(pdata(v), static_cast<uint8_t*>(pdata(r)) + k * m * typeinfo[t].bytes, len * typeinfo[t].bytes);
        static_cast<W*>(pdata(P(parts.pocket)))[k] = A(v);
    }
    slotrelease(&right());
    protpush(&res, A(getarray(ET_NESTED, 1, n)));
    pshape(P(res.pocket))[0] = n;
    dispsync();
    UW next = 0;
    for (UW k = 0; k < chunks; k++) {
        right() = si_ref(static_cast<W*>(pdata(P(parts.pocket)))[k]);
        if (!pocketcount(P(right()))) {
            slotrelease(&right());
            continue;
        }
        disparray(DM_FORMAT);
        slotrelease(&right());
        // The text, cut at its blanks: one character vector per number.
        UW len = pocketcount(P(reg(REG_RESULT).pocket)), i = 0;
        while (i < len) {
            UW start = i;
            char buf[80];
            UW b = 0;
            for (; i < len; i++) {
                char32_t c = static_cast<char32_t*>(pdata(P(reg(REG_RESULT).pocket)))[i];
                if (c == U' ') break;
                if (b < sizeof buf) buf[b++] = char(c);
            }
            if (i > start) static_cast<W*>(pdata(P(res.pocket)))[next++] = A(mkstr8(buf, b));
            i++;
        }
        slotrelease(&reg(REG_RESULT).pocket);
    }
    reg(REG_RESULT).pocket = res.pocket;
    res.pocket = 0;
    protdrop(&res);
    protdrop(&parts);
}

const char32_t* ppdigits(double x, int32_t* last) {
    // Room for the largest print precision: ⎕PP goes up to 34.
    static char32_t buf[35];
    static const double k[10] = {0, 0, 1e-15, 1.58e-15, 2e-15, 2.32e-15, 2.58e-15, 2.8e-15, 3e-15, 3.16e-15};
    int32_t pp = dispsettings.pp < 1 ? 1 : dispsettings.pp > 34 ? 34 : dispsettings.pp;
    for (int32_t i = 0; i < pp; i++) {
        x += 3.45e-15;
        int d = int(x);
        if (d > 9) d = 9;
        if (d < 0) d = 0;
        buf[i] = char32_t(U'0' + d);
        x = (x + k[d] - d) * 10;
    }
    buf[pp] = 0;
    if (last) {
        int32_t l = 0;
        for (int32_t i = 0; i < pp; i++)
            if (buf[i] != U'0') l = i;
        *last = l;
    }
    return buf;
}
