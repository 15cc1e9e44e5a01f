// Text values of GUI properties: checks, text vectors, items and cells.
#include "controls/textprop.h"

#include <cstring>

#include "format/fmtnum.h"
#include "format/numrectext.h"
#include "format/textproc.h"
#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/digits.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "sysfns/quadvar.h"

namespace {

bool ischar(W* a) { return pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_CHAR); }
bool isnested(W* a) { return isarray(a) && ptype(a) == ET_NESTED; }
W* itemsof(W* a) { return static_cast<W*>(pdata(a)); }
// Item i of a nested array, or null when it holds no pocket.
W* itemat(W* a, UW i) {
    W w = itemsof(a)[i];
    return isref(w) ? P(w) : nullptr;
}

bool isitemlist(int cls) { return cls == GC_LIST || cls == GC_DRAGLIST || cls == GC_COMBO || cls == GC_COMBOEX; }

// A Grid's SelItems half: two numbers.
void numberpair(W* a) {
    if (!a || pkind(a) != PK_SIMPLE || ischar(a)) APLERR(ERR_DOMAIN);
    if (pocketcount(a) != 2) APLERR(ERR_LENGTH);
}

// Element at of a simple numeric array written as ⍕ writes it in the print
// precision into buf (cap + 1 units): false for another type.
bool numbertext(W* a, UW at, char16_t* buf, UW cap) {
    uint32_t t = ptype(a);
    if (!(typeinfo[t].flags & TF_NUMERIC)) return false;
    int32_t pp = sysvarint(SV_QPP, 10);
    if (t == ET_CMPX || t == ET_DECF_BID || t == ET_DECF_DPD) {
        NumRec r;
        r.type = int32_t(t == ET_DECF_DPD ? ET_DECF_BID : t);
        std::memcpy(r.value, static_cast<const char*>(pdata(a)) + 16 * at, 16);
        numrec_totext(&r, buf, int32_t(cap + 1), pp, -1, 0);
        return true;
    }
    double x = pock_realat(a, at, 0);
    if (x == 0) x = 0.0;   // no minus on a negative zero
    int32_t decpt, sign;
    char* end;
    char* d = dbldigits(x, 1, pp, &decpt, &sign, &end);
    NumberLayout lay;
    const char16_t* s = fmtdigits(d, int32_t(end - d), decpt, sign, pp, 0, 0, &lay, u'.', u'¯');
    UW n = 0;
    for (; s[n] && n < cap; n++) buf[n] = s[n];
    buf[n] = 0;
    return true;
}

// The leading units of a character array as 16-bit text in buf (cap + 1 units).
UW chartext(char16_t* buf, UW cap, const void* src, UW count, uint32_t type) {
    UW n = towide(buf, cap, src, count, type, 1);
    buf[n] = 0;
    return n;
}

}  // namespace

// ---- checks --------------------------------------------------------------------------------------

bool guitext_check(W* a, uint32_t maxrank, uint32_t itemrank) {
    if (!a || !isarray(a)) APLERR(ERR_DOMAIN);
    if (pkind(a) == PK_SIMPLE) {
        if (!ischar(a) && pocketcount(a)) APLERR(ERR_DOMAIN);
        if (prank(a) > maxrank) APLERR(ERR_RANK);
        return true;
    }
    if (prank(a) > 1) APLERR(ERR_RANK);
    if (maxrank < 2) APLERR(ERR_DOMAIN);
    UW n = pocketcount(a);
    for (UW i = 0; i < n; i++) {
        W* e = itemat(a, i);
        if (!e || !isarray(e)) APLERR(ERR_DOMAIN);
        if (isnested(e)) guitext_check(e, itemrank, 1);
        else if (!ischar(e) && pocketcount(e)) APLERR(ERR_DOMAIN);
    }
    return true;
}

bool guitext_checkarg(W* a, uint32_t maxrank, UW maxitems) {
    if (!a) return false;
    if (!isarray(a)) APLERR(ERR_DOMAIN);
    if (pkind(a) == PK_SIMPLE) {
        // an empty numeric vector stands for no text
        if (!ischar(a) && pocketcount(a)) APLERR(ERR_DOMAIN);
        if (prank(a) > maxrank) APLERR(ERR_RANK);
        return prank(a) != 2;
    }
    if (maxrank < 2) APLERR(ERR_DOMAIN);
    if (prank(a) > 1) APLERR(ERR_RANK);
    if (pocketcount(a) > maxitems) APLERR(ERR_LENGTH);
    guitext_check(a, maxrank, 1);
    return true;
}

UW textlistchk(W* a) {
    if (!a || !isarray(a)) APLERR(ERR_DOMAIN);
    if (pkind(a) == PK_SIMPLE) {
        if (prank(a) > (ischar(a) ? 2u : 1u)) APLERR(ERR_RANK);
        return prank(a);
    }
    if (prank(a) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(a);
    for (UW i = 0; i < n; i++) {
        W* e = itemat(a, i);
        if (!e || pkind(e) != PK_SIMPLE || (!ischar(e) && pocketcount(e))) APLERR(ERR_DOMAIN);
        if (prank(e) > 1) APLERR(ERR_RANK);
    }
    return n;
}

void seltextchk(W* a, int style) {
    if (!a) return;
    if (!isarray(a) || ischar(a)) APLERR(ERR_DOMAIN);
    if (prank(a) != 1) APLERR(ERR_RANK);
    if (pocketcount(a) != 2) APLERR(ERR_LENGTH);
    if (isnested(a) && style != 5) APLERR(ERR_DOMAIN);
}

void selboolchk(W* a) {
    if (!a || pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC)) APLERR(ERR_DOMAIN);
    UW n = pocketcount(a);
    uint32_t t = narrowest(ptype(a), pdata(a), n);
    if (t == ET_BOOL) return;
    // a value too short to be narrowed to booleans narrows to 1-byte
    // integers: then every element must still be 0 or 1
    if (t != ET_INT8 || prank(a) != 1) APLERR(ERR_DOMAIN);
    for (UW i = 0; i < n; i++) {
        int32_t e = pock_intat(a, i, 0);
        if (e != 0 && e != 1) APLERR(ERR_DOMAIN);
    }
}

void selitemschk(W* sel, int cls, W* items, int64_t ctlcount) {
    if (!sel || !isarray(sel) || prank(sel) == 0) return;
    if (pshape(sel)[0] == 0) return;
    if (isitemlist(cls)) {
        selboolchk(sel);
        UW n = pocketcount(sel);
        if (items) {
            if (n != textitemcount(items)) APLERR(ERR_LENGTH);
        } else if (ctlcount >= 0 && n != UW(ctlcount)) {
            APLERR(ERR_LENGTH);
        }
        return;
    }
    // a tree's or a list view's marks go to its items as they are
    if (cls == GC_TREEVIEW || cls == GC_LISTVIEW) return selboolchk(sel);
    if (cls != GC_GRID) return;
    if (!isnested(sel)) APLERR(ERR_DOMAIN);
    if (prank(sel) != 1) APLERR(ERR_RANK);
    if (pocketcount(sel) != 2) APLERR(ERR_LENGTH);
    numberpair(itemat(sel, 0));
    numberpair(itemat(sel, 1));
}

// ---- conversions ---------------------------------------------------------------------------------

W* guitextvector(W* a, UW* len) {
    UW rows, rowlen;
    UW units = pocktextlen(a, &rows, &rowlen);
    if (units == 0) units = 1;
    ProtectedLocal held;
    protpush(&held, a ? si_ref(A(a)) : 0);
    W* v = getarray(ET_WCHAR16, 1, units);
    char16_t* d = static_cast<char16_t*>(pdata(v));
    UW n = isref(held.pocket) ? pocktotext(P(held.pocket), d, units - 1) : (d[0] = 0, 0);
    protdrop(&held);
    truncarray(v, n + 1);
    kindword(v) |= KW_KEEPTYPE;
    *len = n;
    return v;
}

UW textitemcount(W* a) {
    if (!a || !isarray(a)) return 0;
    if (isnested(a)) return pocketcount(a);
    return prank(a) == 2 ? pshape(a)[0] : 1;
}

const void* textitem(W* a, UW n, UW* count, uint32_t* type) {
    if (!a || !isarray(a)) return nullptr;
    if (isnested(a)) {
        if (n >= pocketcount(a)) return nullptr;
        W* e = itemat(a, n);
        if (!e || !ischar(e)) return nullptr;
        a = e;
        n = 0;
    }
    if (!ischar(a)) return nullptr;
    *type = ptype(a);
    if (prank(a) < 2) {
        *count = pocketcount(a);
        return pdata(a);
    }
    UW rows = pshape(a)[0], cols = pshape(a)[prank(a) - 1];
    if (n >= rows) return nullptr;
    *count = cols;
    return static_cast<const char*>(pdata(a)) + n * cols * typeinfo[*type].bytes;
}

UW textitem16(W* a, UW n, char16_t* buf, UW cap) {
    UW count;
    uint32_t type;
    const void* s = textitem(a, n, &count, &type);
    return s ? towide(buf, cap, s, count, type, 1) : 0;
}

const char16_t* textitemw(W* a, UW n) {
    static char16_t buf[256];
    UW count;
    uint32_t type;
    const void* s = textitem(a, n, &count, &type);
    buf[0] = 0;
    if (s) chartext(buf, 255, s, count, type);
    return buf;
}

bool valueastext(W* a, char16_t* buf, UW cap) {
    buf[0] = 0;
    if (!a || pkind(a) != PK_SIMPLE) return false;
    if (ischar(a)) {
        if (prank(a) > 1) return false;
        UW n = pocketcount(a), units = n;
        if (ptype(a) == ET_WCHAR32)   // a character above U+FFFF takes two units
            for (UW i = 0; i < n; i++) units += static_cast<const uint32_t*>(pdata(a))[i] > 0xFFFF;
        return chartext(buf, cap, pdata(a), n, ptype(a)) == units;
    }
    return pocketcount(a) == 1 && numbertext(a, 0, buf, cap);
}

const char16_t* cellastext(W* m, UW row, UW col) {
    static char16_t buf[1024];
    buf[0] = 0;
    if (!m || !isarray(m) || prank(m) != 2 || row >= pshape(m)[0] || col >= pshape(m)[1]) return buf;
    UW at = row * pshape(m)[1] + col;
    if (isnested(m)) {
        if (W* e = itemat(m, at)) valueastext(e, buf, 1023);
        return buf;
    }
    if (ischar(m)) chartext(buf, 1023, static_cast<const char*>(pdata(m)) + at * typeinfo[ptype(m)].bytes, 1, ptype(m));
    else numbertext(m, at, buf, 1023);
    return buf;
}

UW linecount(const char16_t* text, UW n) {
    UW lines = 1;
    for (UW i = 0; i < n; i++) lines += text[i] == u'\n';
    return lines;
}
