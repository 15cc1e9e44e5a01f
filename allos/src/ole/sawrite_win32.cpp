// APL arrays written into SAFEARRAYs: the element type chosen for an array,
// the conversion under a recovery point of its own, and one writer per
// element type that fills the element buffer in one pass.
#include "ole/sawrite_win32.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "memory/acc.h"
#include "memory/eltype.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "ole/bstr_win32.h"
#include "ole/p_to_v_win32.h"
#include "ole/vtnames.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/space.h"
#include "structural/transpose.h"

namespace {

W* arrayin(W* slot) { return P(*slot); }
bool chartype(uint32_t t) { return typeinfo[t].flags & TF_CHAR; }

// Integers of type D from the elements of type S, each within lo..hi; one
// copy when every value of S fits.
template <class S, class D>
void rangecopy(const void* src, D* out, UW n, int64_t lo, int64_t hi) {
    const S* s = static_cast<const S*>(src);
    if constexpr (sizeof(S) == sizeof(D) && std::is_signed_v<S> == std::is_signed_v<D>) {
        if (lo <= std::numeric_limits<S>::min() && hi >= std::numeric_limits<S>::max()) {
            std::memcpy(out, s, n * sizeof(D));
            return;
        }
    }
    for (UW i = 0; i < n; i++) {
        const int64_t v = s[i];
        if (v < lo || v > hi) APLERR(ERR_DOMAIN);
        out[i] = D(v);
    }
}

// The elements of array a as integers of type D within lo..hi: booleans,
// integers and whole floats; 1-byte characters as their bytes when bytes.
template <class D>
void intwrite(W* a, D* out, int64_t lo, int64_t hi, bool bytes) {
    const UW n = pocketcount(a);
    const void* src = pdata(a);
    switch (ptype(a)) {
    case ET_BOOL:
        for (UW i = 0; i < n; i++) out[i] = D(wholeat(src, ET_BOOL, i));
        return;
    case ET_INT8: return rangecopy<int8_t>(src, out, n, lo, hi);
    case ET_INT16: return rangecopy<int16_t>(src, out, n, lo, hi);
    case ET_INT32: return rangecopy<int32_t>(src, out, n, lo, hi);
    case ET_INT64: return rangecopy<int64_t>(src, out, n, lo, hi);
    case ET_FLOAT: {
        const double* s = static_cast<const double*>(src);
        for (UW i = 0; i < n; i++) {
            if (!(s[i] == std::trunc(s[i]) && s[i] >= double(lo) && s[i] <= double(hi))) APLERR(ERR_DOMAIN);
            out[i] = D(s[i]);
        }
        return;
    }
    case ET_CHAR8: case ET_WCHAR8:
        if (!bytes) APLERR(ERR_DOMAIN);
        std::memcpy(out, src, n);
        return;
    default: APLERR(ERR_DOMAIN);
    }
}

void w_byte(W* slot, void* data, int32_t vt) {
    // a signed byte takes its whole range, as it reads back
    const int64_t lo = vt == VT_I1 ? -128 : 0, hi = vt == VT_I1 ? 127 : 255;
    intwrite(arrayin(slot), static_cast<uint8_t*>(data), lo, hi, true);
}

void w_int16(W* slot, void* data, int32_t) {
    intwrite(arrayin(slot), static_cast<int16_t*>(data), INT16_MIN, INT16_MAX, false);
}

void w_int32(W* slot, void* data, int32_t) {
    intwrite(arrayin(slot), static_cast<int32_t*>(data), INT32_MIN, INT32_MAX, false);
}

void w_bool(W* slot, void* data, int32_t) {
    W* a = arrayin(slot);
    VARIANT_BOOL* out = static_cast<VARIANT_BOOL*>(data);
    intwrite(a, out, 0, 1, false);
    for (UW i = 0, n = pocketcount(a); i < n; i++) out[i] = out[i] ? VARIANT_TRUE : VARIANT_FALSE;
}

// Floats of type D: integers converted, floats copied or (for 32 bits) taken
// only when exactly representable.
template <class D>
void floatwrite(W* a, D* out) {
    const UW n = pocketcount(a);
    const void* src = pdata(a);
    switch (ptype(a)) {
    case ET_BOOL: case ET_INT8: case ET_INT16: case ET_INT32: case ET_INT64:
        for (UW i = 0; i < n; i++) out[i] = D(wholeat(src, ptype(a), i));
        return;
    case ET_FLOAT: {
        const double* s = static_cast<const double*>(src);
        if constexpr (std::is_same_v<D, double>) {
            std::memcpy(out, s, n * sizeof(double));
        } else {
            for (UW i = 0; i < n; i++) {
                out[i] = D(s[i]);
                if (double(out[i]) != s[i]) APLERR(ERR_DOMAIN);   // a NaN fails too
            }
        }
        return;
    }
    default: APLERR(ERR_DOMAIN);
    }
}

void w_r4(W* slot, void* data, int32_t) { floatwrite(arrayin(slot), static_cast<float*>(data)); }
void w_r8(W* slot, void* data, int32_t) { floatwrite(arrayin(slot), static_cast<double*>(data)); }

W* nestedin(W* slot) {
    W* a = arrayin(slot);
    if (pkind(a) != PK_NESTED) APLERR(ERR_DOMAIN);
    return a;
}

W* itemof(W* a, UW i) {
    const W item = static_cast<const W*>(pdata(a))[i];
    return isref(item) ? P(item) : nullptr;
}

void w_string(W* slot, void* data, int32_t) {
    W* a = nestedin(slot);
    BSTR* out = static_cast<BSTR*>(data);
    // the text conversion allocates no pocket: a stays where it is
    for (UW i = 0, n = pocketcount(a); i < n; i++) out[i] = ocx_tobstr(itemof(a, i));
}

// Item i of the array in slot converted by p_to_v as type vt into *v, which
// is written only once the conversion is done.
void convertitem(W* slot, UW i, VARIANT* v, int32_t vt) {
    ProtectedLocal item;
    W* const items = static_cast<W*>(pdata(arrayin(slot)));
    protpush(&item, isref(items[i]) ? addref(&items[i]) : 0);
    VARIANT made;
    made.vt = VARTYPE(vt);
    p_to_v(&item.pocket, &made, nullptr, 0);
    protdrop(&item);
    *v = made;
}

// Each item by p_to_v as vt, its 8-byte value stored.
void itemwrite(W* slot, void* data, int32_t vt) {
    nestedin(slot);
    int64_t* out = static_cast<int64_t*>(data);
    for (UW i = 0, n = pocketcount(arrayin(slot)); i < n; i++) {
        VARIANT v;
        convertitem(slot, i, &v, vt);
        out[i] = v.llVal;
    }
}

// A read cursor on the decimals of a (it steps to each element in turn; a
// one-element array's step keeps its element): the decimal conversions
// allocate no pocket, so a's address holds while it reads.
struct DecimalReader {
    W local[3];
    AccCursor c;
};
void decopen(DecimalReader* r, W* a) {
    r->local[0] = A(a);
    r->local[1] = r->local[2] = 0;
    acc_openas(&r->c, r->local, ET_DECF_BID);
}
BID_UINT128 decnext(DecimalReader* r) {
    acc_step(&r->c);
    BID_UINT128 d;
    std::memcpy(&d, r->c.value.dec, sizeof d);
    return d;
}

void w_cy(W* slot, void* data, int32_t) {
    W* a = arrayin(slot);
    if (pkind(a) == PK_NESTED) return itemwrite(slot, data, VT_CY);
    if (!(typeinfo[ptype(a)].flags & TF_NUMERIC)) APLERR(ERR_DOMAIN);
    CY* out = static_cast<CY*>(data);
    DecimalReader r;
    decopen(&r, a);
    for (UW i = 0, n = pocketcount(a); i < n; i++)
        if (!dectocy(&out[i], decnext(&r))) APLERR(ERR_DOMAIN);
}

void w_decimal(W* slot, void* data, int32_t) {
    W* a = arrayin(slot);
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC)) APLERR(ERR_DOMAIN);
    DECIMAL* out = static_cast<DECIMAL*>(data);
    DecimalReader r;
    decopen(&r, a);
    for (UW i = 0, n = pocketcount(a); i < n; i++) {
        VARIANT v;
        if (!dectodecimal(&v, decnext(&r))) APLERR(ERR_DOMAIN);
        out[i] = v.decVal;
        out[i].wReserved = 0;
    }
}

void w_i8(W* slot, void* data, int32_t) {
    W* a = arrayin(slot);
    int64_t* out = static_cast<int64_t*>(data);
    if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC)) APLERR(ERR_DOMAIN);
    if (wholetype(ptype(a))) return intwrite(a, out, INT64_MIN, INT64_MAX, false);
    DecimalReader r;
    decopen(&r, a);
    for (UW i = 0, n = pocketcount(a); i < n; i++)
        out[i] = bid128_to_int64_int(decnext(&r), decstatus());   // outside the range: -2^63
}

// Each element as its own VARIANT, of the type its element type gives.
void w_variant(W* slot, void* data, int32_t) {
    VARIANT* out = static_cast<VARIANT*>(data);
    W* a = arrayin(slot);
    const UW n = pocketcount(a);
    const uint32_t t = ptype(a);
    if (t == ET_NESTED) {
        for (UW i = 0; i < n; i++) convertitem(slot, i, &out[i], VT_VARIANT);
        return;
    }
    const void* src = pdata(a);
    switch (t) {
    case ET_BOOL:
        for (UW i = 0; i < n; i++) {
            out[i].boolVal = wholeat(src, t, i) ? VARIANT_TRUE : VARIANT_FALSE;
            out[i].vt = VT_BOOL;
        }
        return;
    case ET_INT8: case ET_INT16:
        for (UW i = 0; i < n; i++) {
            out[i].iVal = SHORT(wholeat(src, t, i));
            out[i].vt = VT_I2;
        }
        return;
    case ET_INT32:
        for (UW i = 0; i < n; i++) {
            out[i].lVal = static_cast<const int32_t*>(src)[i];
            out[i].vt = VT_I4;
        }
        return;
    case ET_INT64:
        for (UW i = 0; i < n; i++) {
            out[i].llVal = static_cast<const int64_t*>(src)[i];
            out[i].vt = VT_I8;
        }
        return;
    case ET_FLOAT:
        for (UW i = 0; i < n; i++) {
            out[i].dblVal = static_cast<const double*>(src)[i];
            out[i].vt = VT_R8;
        }
        return;
    case ET_DECF_BID: case ET_DECF_DPD: {
        DecimalReader r;
        decopen(&r, a);
        for (UW i = 0; i < n; i++) {
            if (!dectodecimal(&out[i], decnext(&r))) APLERR(ERR_DOMAIN);
            out[i].vt = VT_DECIMAL;   // after its 16 bytes
        }
        return;
    }
    default:
        if (!chartype(t)) cvt_to_error(VTF_ARRAY | VT_VARIANT);   // complex numbers have no COM type
        // one string for each character, as a nested array of them would give
        for (UW i = 0; i < n; i++) {
            out[i].bstrVal = ocx_tobstr_n(static_cast<const uint8_t*>(src) + i * typeinfo[t].bytes, t, 1);
            out[i].vt = VT_BSTR;
        }
    }
}

// The right-argument and result registers lend themselves to the
// transposition and get their own values back, also after an error.
constexpr int LENT[2] = {REG_RIGHT, REG_RESULT};

void giveback(void* data) {
    ProtectedLocal* keep = static_cast<ProtectedLocal*>(data);
    for (int k = 0; k < 2; k++) {
        RegisterSlot& r = reg(LENT[k]);
        slotrelease(&r.pocket);
        r = RegisterSlot{keep[k].pocket, keep[k].data, keep[k].cursor};
        keep[k].pocket = keep[k].data = keep[k].cursor = 0;
    }
}

// The array in slot replaced by its transpose: its data then runs with the
// first axis fastest, as a SAFEARRAY's does.
void transposeslot(W* slot) {
    ProtectedLocal keep[2];
    protpushn(keep, 2);
    for (int k = 0; k < 2; k++) {
        RegisterSlot& r = reg(LENT[k]);
        keep[k].pocket = r.pocket;
        keep[k].data = r.data;
        keep[k].cursor = r.cursor;
        r = RegisterSlot{};
    }
    ErrorCleanup back;
    errclean_push(&back, giveback, keep);
    reg(REG_RIGHT).pocket = addref(slot);
    transposerev(prank(arrayin(slot)));
    slotrelease(slot);
    *slot = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    errclean_pop(&back);
    giveback(keep);
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}

}  // namespace

const SaWriterRow sa_writers[22] = {
    {VT_UI1, w_byte},      {VT_I1, w_byte},         {VTC_BYTE, w_byte},      {VT_I2, w_int16},
    {VT_UI2, w_int16},     {VT_I4, w_int32},        {VT_UI4, w_int32},       {VT_INT, w_int32},
    {VT_UINT, w_int32},    {VT_R4, w_r4},           {VT_R8, w_r8},           {VT_BSTR, w_string},
    {VTC_ISTR, w_string},  {VT_ERROR, w_int32},     {VT_BOOL, w_bool},       {VT_VARIANT, w_variant},
    {VT_DATE, itemwrite},  {VT_CY, w_cy},           {VT_DISPATCH, itemwrite}, {VT_UNKNOWN, itemwrite},
    {VT_DECIMAL, w_decimal}, {VT_I8, w_i8},
};

bool sa_elemtype(W* a, int32_t* out) {
    if (ptype(a) == ET_WCHAR16 || ptype(a) == ET_WCHAR32) squeeze_array(a);
    switch (ptype(a)) {
    case ET_CHAR8: case ET_WCHAR8: *out = VT_UI1; return true;
    case ET_BOOL: case ET_INT8: case ET_INT16: *out = VT_I2; return true;
    case ET_INT32: *out = VT_I4; return true;
    case ET_INT64: *out = VT_I8; return true;
    case ET_FLOAT: *out = VT_R8; return true;
    case ET_DECF_BID: case ET_DECF_DPD: *out = VT_VARIANT; return true;
    case ET_NESTED: break;
    default: *out = VT_EMPTY; return true;
    }
    // text items make strings, anything else VARIANTs
    *out = VT_BSTR;
    for (UW i = 0, n = pocketcount(a); i < n; i++) {
        W* item = itemof(a, i);
        if (!item) return false;
        if (!isarray(item)) {
            W* ns = nsderef(item);
            if (!ns || !isnamespace(ns)) return false;
            *out = VT_VARIANT;
        } else if (pkind(item) == PK_NESTED) {
            int32_t inner;
            if (!sa_elemtype(item, &inner)) return false;
            *out = VT_VARIANT;
        } else if (!chartype(ptype(item))) {
            *out = VT_VARIANT;
        }
    }
    return true;
}

SAFEARRAY* array_to_sa(W* slot, int32_t* elemtype, uint32_t* en) {
    *en = ERR_LIMIT;
    W* a = isref(*slot) ? P(*slot) : nullptr;
    if (!a || !isarray(a)) {
        *en = ERR_DOMAIN;
        return nullptr;
    }
    if (*elemtype == 0xFFFF && !sa_elemtype(a, elemtype)) return nullptr;
    const int32_t e = *elemtype;
    const uint32_t rank = prank(a);
    SAFEARRAYBOUND bounds[15];
    bounds[0] = SAFEARRAYBOUND{1, 0};
    for (uint32_t k = 0; k < rank; k++) {
        if (pshape(a)[k] > 0xFFFFFFFFu) return nullptr;
        bounds[k] = SAFEARRAYBOUND{ULONG(pshape(a)[k]), 0};
    }
    SAFEARRAY* sa = SafeArrayCreate(VARTYPE(e == VTC_BYTE ? VT_UI1 : e == VTC_ISTR ? VT_BSTR : e), rank ? rank : 1,
                                    bounds);
    if (!sa) return nullptr;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(sa, &data))) {
        SafeArrayDestroy(sa);
        return nullptr;
    }
    const SaWriterRow* row = nullptr;
    for (const SaWriterRow& r : sa_writers)
        if (r.vt == e) {
            row = &r;
            break;
        }
    ProtectedLocal work;
    protpush(&work, addref(slot));
    const bool ok = guarded([&] {
        if (!row) APLERR(ERR_DOMAIN);
        if (rank >= 2) transposeslot(&work.pocket);
        row->write(&work.pocket, data, e);
    });
    SafeArrayUnaccessData(sa);
    protdrop(&work);
    if (!ok) {
        *en = guarderror;
        SafeArrayDestroy(sa);   // frees the strings and releases the interfaces stored so far
        return nullptr;
    }
    return sa;
}
