// A SAFEARRAY into an APL array: one element reader per VARTYPE, the float
// check with the second conversion substitute, and the axes turned from the
// SAFEARRAY's first-dimension-fastest order into APL's.
#include "ole/v_to_p_win32.h"

#include <oleauto.h>

#include <cmath>
#include <cstring>

#include "memory/itemvector.h"
#include "memory/pockutil.h"
#include "ole/vtnames.h"
#include "state/aplerror.h"
#include "structural/transpose.h"

// The rank of the largest APL array.
constexpr UINT MAXRANK = 15;

template <class T>
static T* dataof(W* slot) {
    return static_cast<T*>(pdata(P(*slot)));
}

static void rd_copy(W* slot, const void* data, UW count, int) {
    W* a = P(*slot);
    std::memcpy(pdata(a), data, count * typeinfo[ptype(a)].bytes);
}

// Elements of type S widened to the array's type D.
template <class S, class D>
static void rd_widen(W* slot, const void* data, UW count, int) {
    const S* s = static_cast<const S*>(data);
    D* d = dataof<D>(slot);
    for (UW i = 0; i < count; i++) d[i] = D(s[i]);
}

static void rd_bool(W* slot, const void* data, UW count, int) {
    const VARIANT_BOOL* s = static_cast<const VARIANT_BOOL*>(data);
    int8_t* d = dataof<int8_t>(slot);
    for (UW i = 0; i < count; i++) d[i] = s[i] != 0;
}

// NaNs and infinities, looked for from the last element down, become the
// second substitute: in place when it is a narrow real number, else as items
// of a nested array; without one they are DOMAIN ERROR.
static void floatcheck(W* slot) {
    const UW n = pocketcount(P(*slot));
    UW i = n;
    while (i > 0 && std::isfinite(dataof<double>(slot)[i - 1])) i--;
    if (i == 0) return;
    const W sub = ibeam2041get(2);
    if (!sub) APLERR(ERR_DOMAIN);
    W* s = P(sub);
    const uint32_t t = ptype(s);
    if (pkind(s) == PK_SIMPLE && prank(s) == 0 && (typeinfo[t].flags & TF_NUMERIC) && typeinfo[t].bytes <= 8 &&
        t != ET_CMPX) {
        const double x = pock_realat(s, 0, 0);
        for (double* d = dataof<double>(slot); i > 0; i--)
            if (!std::isfinite(d[i - 1])) d[i - 1] = x;
        return;
    }
    // a nested array of the elements, the substitute in their places
    const uint32_t rank = prank(P(*slot));
    UW shape[MAXRANK];
    std::memcpy(shape, pshape(P(*slot)), rank * sizeof(UW));
    W* fresh = getarray(ET_NESTED, rank, n);
    std::memcpy(pshape(fresh), shape, rank * sizeof(UW));
    W nested = itemfill(A(fresh), n, [slot](UW k) {
        const double x = dataof<double>(slot)[k];
        if (std::isfinite(x)) return A(mkfloat(x));
        W sub = ibeam2041get(2);   // read again: making an item may move it
        return addref(&sub);
    });
    vtop_put(slot, P(nested));
}

static void rd_decimal(W* slot, const void* data, UW count, int) {
    const DECIMAL* s = static_cast<const DECIMAL*>(data);
    BID_UINT128* d = dataof<BID_UINT128>(slot);
    for (UW i = 0; i < count; i++) d[i] = vtop_decimal(&s[i]);
}

static void rd_int64(W* slot, const void* data, UW count, int) {
    const int64_t* s = static_cast<const int64_t*>(data);
    BID_UINT128* d = dataof<BID_UINT128>(slot);
    for (UW i = 0; i < count; i++) d[i] = bid128_from_int64(s[i]);
}

// Each element made into an item by make(element i, item slot); the array
// in slot may move while an item is made.
template <class T, class F>
static void items(W* slot, const void* data, UW count, F make) {
    const T* s = static_cast<const T*>(data);
    ProtectedLocal item;
    protpush(&item);
    for (UW i = 0; i < count; i++) {
        make(s[i], &item.pocket);
        dataof<W>(slot)[i] = item.pocket;
        item.pocket = 0;
    }
    protdrop(&item);
}

static void rd_bstr(W* slot, const void* data, UW count, int) {
    items<BSTR>(slot, data, count, [](BSTR s, W* item) { vtop_put(item, ocx_frombstr(s)); });
}

static void rd_istr(W* slot, const void* data, UW count, int) {
    items<BSTR>(slot, data, count, [](BSTR s, W* item) {
        vtop_put(item, vtop_units(reinterpret_cast<const char16_t*>(s), s && s[0] ? SysStringLen(s) : 0));
    });
}

static void rd_variant(W* slot, const void* data, UW count, int net) {
    items<VARIANT>(slot, data, count, [net](const VARIANT& v, W* item) {
        v_to_p(item, &v, nullptr, LCID_SYSTEMDEFAULT, 1, net);
    });
}

static void rd_date(W* slot, const void* data, UW count, int) {
    items<DATE>(slot, data, count, [](DATE x, W* item) { vtop_put(item, vtop_date(x)); });
}

static void rd_cy(W* slot, const void* data, UW count, int) {
    items<CY>(slot, data, count, [](CY x, W* item) { vtop_put(item, vtop_dec(vtop_currency(x.int64))); });
}

static constexpr VtoPCall elementcall{nullptr, LCID_SYSTEMDEFAULT, 1, 0, 0};

static void rd_dispatch(W* slot, const void* data, UW count, int) {
    items<IDispatch*>(slot, data, count, [](IDispatch* x, W* item) { vtop_object(item, x, &elementcall); });
}

static void rd_unknown(W* slot, const void* data, UW count, int) {
    items<IUnknown*>(slot, data, count, [](IUnknown* x, W* item) { vtop_unknown(item, x, &elementcall); });
}

const SaReader sa_readers[22] = {
    {VT_UI1, ET_WCHAR8, 1, rd_copy},
    {VT_I1, ET_INT8, 1, rd_copy},
    {VTC_BYTE, ET_INT16, 1, rd_widen<uint8_t, int16_t>},
    {VT_I2, ET_INT16, 2, rd_copy},
    {VT_UI2, ET_INT16, 2, rd_copy},
    {VT_I4, ET_INT32, 4, rd_copy},
    {VT_UI4, ET_INT32, 4, rd_copy},
    {VT_INT, ET_INT32, 4, rd_copy},
    {VT_UINT, ET_INT32, 4, rd_copy},
    {VT_R4, ET_FLOAT, 4, rd_widen<float, double>},
    {VT_R8, ET_FLOAT, 8, rd_copy},
    {VT_BSTR, ET_NESTED, sizeof(BSTR), rd_bstr},
    {VTC_ISTR, ET_NESTED, sizeof(BSTR), rd_istr},
    {VT_ERROR, ET_INT32, 4, rd_copy},
    {VT_BOOL, ET_INT8, 2, rd_bool},
    {VT_VARIANT, ET_NESTED, sizeof(VARIANT), rd_variant},
    {VT_DATE, ET_NESTED, 8, rd_date},
    {VT_CY, ET_NESTED, 8, rd_cy},
    {VT_DISPATCH, ET_NESTED, sizeof(IDispatch*), rd_dispatch},
    {VT_UNKNOWN, ET_NESTED, sizeof(IUnknown*), rd_unknown},
    {VT_DECIMAL, ET_DECF_BID, sizeof(DECIMAL), rd_decimal},
    {VT_I8, ET_DECF_BID, 8, rd_int64},
};

// The array in slot, of rank r, with every axis reversed (monadic ⍉),
// leaving the registers as they were.
static void reverseaxes(W* slot, uint32_t r) {
    ProtectedLocal saved[2];
    protpushn(saved, 2);
    std::memcpy(&saved[0], &reg(REG_RIGHT), sizeof(RegisterSlot));
    std::memcpy(&saved[1], &reg(REG_RESULT), sizeof(RegisterSlot));
    reg(REG_RIGHT) = RegisterSlot{*slot, 0, 0};
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    *slot = 0;
    transposerev(r);
    *slot = reg(REG_RESULT).pocket;
    reg(REG_RESULT).pocket = 0;
    slotrelease(&reg(REG_RIGHT).pocket);
    std::memcpy(&reg(REG_RIGHT), &saved[0], sizeof(RegisterSlot));
    std::memcpy(&reg(REG_RESULT), &saved[1], sizeof(RegisterSlot));
    for (ProtectedLocal& s : saved) s.pocket = s.data = s.cursor = 0;
    protdrop(&saved[0]);
    protdrop(&saved[1]);
}

static void unaccess(void* sa) { SafeArrayUnaccessData(static_cast<SAFEARRAY*>(sa)); }

void sa_to_array(W* slot, SAFEARRAY* sa, int32_t vartype, int net) {
    const SaReader* row = nullptr;
    for (const SaReader& r : sa_readers)
        if (r.vartype == vartype) {
            row = &r;
            break;
        }
    if (!row) cvt_of_error(VT_ARRAY | vartype);
    // no SAFEARRAY at all reads as an empty vector
    const UINT n = sa ? SafeArrayGetDim(sa) : 0;
    if (n > MAXRANK) APLERR(ERR_LIMIT);
    // elements of another size than the type names are not what it says
    if (sa && SafeArrayGetElemsize(sa) != row->elsize) APLERR(ERR_DOMAIN);
    UW shape[MAXRANK] = {0};
    for (UINT k = 0; k < n; k++) {
        LONG lo = 0, hi = -1;
        if (FAILED(SafeArrayGetLBound(sa, k + 1, &lo)) || FAILED(SafeArrayGetUBound(sa, k + 1, &hi)))
            APLERR(ERR_DOMAIN);
        // the memory order made the APL shape reversed; the transpose puts it back
        shape[n - 1 - k] = hi >= lo ? UW(int64_t(hi) - lo + 1) : 0;
    }
    const uint32_t rank = n ? n : 1;
    const UW count = shapecount(rank, shape);
    W* a = getarray(row->eltype, rank, count);
    std::memcpy(pshape(a), shape, rank * sizeof(UW));
    // the prototype of an empty result is ⍬
    if (row->eltype == ET_NESTED && count == 0) static_cast<W*>(pdata(a))[0] = addref(&rootarea[RW_ZILDE]);
    vtop_put(slot, a);
    if (count) {
        void* data = nullptr;
        if (FAILED(SafeArrayAccessData(sa, &data))) APLERR(ERR_DOMAIN);
        // an error while the elements convert leaves the SAFEARRAY unlocked
        ErrorCleanup c;
        errclean_push(&c, unaccess, sa);
        row->read(slot, data, count, net);
        errclean_pop(&c);
        SafeArrayUnaccessData(sa);
        if (row->eltype == ET_FLOAT) floatcheck(slot);
        if (row->eltype == ET_NESTED) pocketsimplify(slot);
    }
    if (rank >= 2) reverseaxes(slot, rank);
}
