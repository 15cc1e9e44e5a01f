// One VARIANT into an APL value through the converter table.
#include "ole/v_to_p_win32.h"

#include <oleauto.h>

#include <cmath>
#include <cstring>
#include <cwchar>

#include "format/utf.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "numeric/bid.h"
#include "ole/vtnames.h"
#include "session/daynum.h"
#include "state/aplerror.h"
#include "sysfns/quadcons.h"

OleClientHooks oleclienthooks;

// A VT_VARIANT that points at a VARIANT that points at ... is followed this
// far: a chain that loops is an error, not an endless descent.
constexpr int VARIANTDEPTH = 32;

void vtop_put(W* slot, W* v) {
    if (isref(*slot)) _relpref(slot);
    *slot = A(v);
}

W* vtop_dec(BID_UINT128 x) {
    NumRec r;
    r.type = ET_DECF_BID;
    std::memcpy(r.value, &x, 16);
    return mknumrec(&r);
}

BID_UINT128 vtop_decimal(const DECIMAL* d) {
    constexpr _IDEC_round RN = BID_ROUNDING_TO_NEAREST;
    BID_UINT128 x = bid128_from_uint64(d->Lo64);
    if (d->Hi32) {
        const BID_UINT128 two32 = bid128_from_uint64(uint64_t(1) << 32);
        const BID_UINT128 two64 = bid128_mul(two32, two32, RN, decstatus());
        x = bid128_add(x, bid128_mul(bid128_from_uint64(d->Hi32), two64, RN, decstatus()), RN, decstatus());
    }
    x = bid128_scalbn(x, -int(d->scale), RN, decstatus());
    return d->sign ? bid128_negate(x) : x;
}

BID_UINT128 vtop_currency(int64_t units) {
    return bid128_scalbn(bid128_from_int64(units), -4, BID_ROUNDING_TO_NEAREST, decstatus());
}

// An int32 vector of n values, narrowed.
static W* intvector(const int32_t* v, UW n) {
    W* p = getarray(ET_INT32, 1, n);
    std::memcpy(pdata(p), v, n * sizeof(int32_t));
    squeeze_array(p);
    return p;
}

W* vtop_date(double date) {
    // beyond the years 0 to 9999 a DATE has no calendar date
    if (!(std::fabs(date) < 3e6)) APLERR(ERR_DOMAIN);
    int64_t day = int64_t(std::trunc(date));
    // the time of day is the fraction's size, for days before 1900 as well
    int64_t s = int64_t(std::fabs(date - double(day)) * 86400 + 0.5);
    if (s >= 86400) {   // rounded up to midnight: the next day begins
        s -= 86400;
        day++;
    }
    int32_t v[7] = {0, 0, 0, int32_t(s / 3600), int32_t(s % 3600 / 60), int32_t(s % 60), 0};
    if (day + DAYBASE - 1 >= 0) {
        daytodate(day + DAYBASE - 1, &v[0], &v[1], &v[2]);
        v[1]++;
    }
    return intvector(v, 7);
}

W* vtop_units(const char16_t* s, UW n) {
    if (n == 0) return P(addref(&rootarea[RW_ZILDE]));
    W* p = getarray(ET_INT32, 1, n);
    int32_t* d = static_cast<int32_t*>(pdata(p));
    for (UW i = 0; i < n; i++) d[i] = s[i];
    squeeze_array(p);
    return p;
}

// The client's object for disp, which takes over one reference: whether it was made.
static bool handover(W* slot, IDispatch* disp, const VtoPCall* call) {
    vtop_put(slot, nullptr);
    return oleclienthooks.fromdispatch && oleclienthooks.fromdispatch(slot, disp, call->param, call->lcid);
}

void vtop_object(W* slot, IDispatch* disp, const VtoPCall* call) {
    if (call->net && oleclienthooks.netfromdispatch && oleclienthooks.netfromdispatch(slot, disp)) return;
    if (!disp) return vtop_put(slot, mkint(0));
    // the object made takes this reference over; the VARIANT keeps its own
    disp->AddRef();
    if (handover(slot, disp, call)) return;
    disp->Release();
    APLERR(ERR_DOMAIN);
}

void vtop_unknown(W* slot, IUnknown* unk, const VtoPCall* call) {
    IDispatch* disp = nullptr;
    if (!unk || FAILED(unk->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp))) || !disp)
        return vtop_put(slot, mkint(0));
    // the query's reference goes to the object; the IUnknown's stays with its holder
    if (handover(slot, disp, call)) return;
    disp->Release();
    APLERR(ERR_DOMAIN);
}

template <class T>
static T at(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

static void cv_empty(W* slot, const void*, int, const VtoPCall*) {
    W s = ibeam2041get(1);
    vtop_put(slot, s ? P(addref(&s)) : quadnull());
}
static void cv_null(W* slot, const void*, int, const VtoPCall*) { vtop_put(slot, quadnull()); }
static void cv_bool(W* slot, const void* value, int, const VtoPCall*) { vtop_put(slot, mkint(at<int16_t>(value) != 0)); }
static void cv_byte(W* slot, const void* value, int, const VtoPCall*) { vtop_put(slot, mkint(at<uint8_t>(value))); }
static void cv_int16(W* slot, const void* value, int, const VtoPCall*) { vtop_put(slot, mkint(at<int16_t>(value))); }
static void cv_int32(W* slot, const void* value, int, const VtoPCall*) { vtop_put(slot, mkint(at<int32_t>(value))); }
static void cv_int64(W* slot, const void* value, int, const VtoPCall*) {
    vtop_put(slot, vtop_dec(bid128_from_int64(at<int64_t>(value))));
}
static void real(W* slot, double x) {
    if (!std::isfinite(x)) APLERR(ERR_DOMAIN);
    vtop_put(slot, mkfloat(x));
}
static void cv_r4(W* slot, const void* value, int, const VtoPCall*) { real(slot, at<float>(value)); }
static void cv_r8(W* slot, const void* value, int, const VtoPCall*) { real(slot, at<double>(value)); }
static void cv_cy(W* slot, const void* value, int, const VtoPCall*) {
    vtop_put(slot, vtop_dec(vtop_currency(at<CY>(value).int64)));
}
static void cv_decimal(W* slot, const void* value, int, const VtoPCall*) {
    vtop_put(slot, vtop_dec(vtop_decimal(static_cast<const DECIMAL*>(value))));
}
static void cv_date(W* slot, const void* value, int, const VtoPCall*) { vtop_put(slot, vtop_date(at<double>(value))); }
static void cv_bstr(W* slot, const void* value, int, const VtoPCall*) { vtop_put(slot, ocx_frombstr(at<BSTR>(value))); }
static void cv_lpwstr(W* slot, const void* value, int, const VtoPCall*) {
    const wchar_t* s = at<const wchar_t*>(value);
    const UW n = s ? std::wcslen(s) : 0;
    vtop_put(slot, n ? fromwide(reinterpret_cast<const char16_t*>(s), nullptr, 0, n, 0) : mkwstr(nullptr));
}
static void cv_istr(W* slot, const void* value, int, const VtoPCall*) {
    BSTR s = at<BSTR>(value);
    vtop_put(slot, vtop_units(reinterpret_cast<const char16_t*>(s), s ? SysStringLen(s) : 0));
}
static void cv_lpstr(W* slot, const void* value, int, const VtoPCall*) { vtop_put(slot, mkcstr8(at<const char*>(value))); }
static void vtop(W* slot, const VARIANT* v, const VtoPCall* call);
static void cv_variant(W* slot, const void* value, int byref, const VtoPCall* call) {
    const VARIANT* inner = byref ? static_cast<const VARIANT*>(value) : at<const VARIANT*>(value);
    if (!inner || call->depth >= VARIANTDEPTH) APLERR(ERR_DOMAIN);
    VtoPCall deeper = *call;
    deeper.depth++;
    vtop(slot, inner, &deeper);
}
static void cv_color(W* slot, const void* value, int, const VtoPCall*) {
    const uint32_t c = at<uint32_t>(value);
    const int32_t rgb[3] = {int32_t(c & 0xFF), int32_t(c >> 8 & 0xFF), int32_t(c >> 16 & 0xFF)};
    vtop_put(slot, intvector(rgb, 3));
}
static void cv_picture(W*, const void*, int, const VtoPCall*) { APLERR(ERR_DOMAIN); }
static void cv_font(W* slot, const void* value, int, const VtoPCall*) {
    IUnknown* font = at<IUnknown*>(value);
    W d = font && oleclienthooks.fontdesc ? oleclienthooks.fontdesc(font) : 0;
    vtop_put(slot, d ? P(d) : P(addref(&rootarea[RW_ZILDE])));
}
static void cv_dispatch(W* slot, const void* value, int, const VtoPCall* call) {
    vtop_object(slot, at<IDispatch*>(value), call);
}
static void cv_unknown(W* slot, const void* value, int, const VtoPCall* call) {
    vtop_unknown(slot, at<IUnknown*>(value), call);
}
static void cv_unsupported(W* slot, const void*, int, const VtoPCall*) {
    W s = ibeam2041get(2);
    if (!s) APLERR(ERR_DOMAIN);
    vtop_put(slot, P(addref(&s)));
}

const VtoPRow v_to_p_table[50] = {
    {VT_EMPTY, cv_empty},         {VT_NULL, cv_null},           {VT_BOOL, cv_bool},
    {VT_I1, cv_byte},             {VT_UI1, cv_byte},            {VTC_BYTE, cv_byte},
    {VT_I2, cv_int16},            {VT_UI2, cv_int16},           {VT_I4, cv_int32},
    {VT_UI4, cv_int32},           {VT_INT, cv_int32},           {VT_UINT, cv_int32},
    {VTC_HANDLE, cv_int32},       {VTC_COORD, cv_int32},        {VT_USERDEFINED, cv_int32},
    {VT_I8, cv_int64},            {VT_R4, cv_r4},               {VT_R8, cv_r8},
    {VT_CY, cv_cy},               {VT_DECIMAL, cv_decimal},     {VT_DATE, cv_date},
    {VT_BSTR, cv_bstr},           {VT_LPWSTR, cv_lpwstr},       {VTC_ISTR, cv_istr},
    {VT_LPSTR, cv_lpstr},         {VT_VARIANT, cv_variant},     {VTC_COLOR, cv_color},
    {VTC_PICTURE, cv_picture},    {VTC_FONT, cv_font},          {VT_DISPATCH, cv_dispatch},
    {VTC_COCLASS, cv_dispatch},   {VT_UNKNOWN, cv_unknown},     {VT_ERROR, cv_unsupported},
    {VT_UI8, cv_unsupported},     {VT_VOID, cv_unsupported},    {VT_HRESULT, cv_unsupported},
    {VT_PTR, cv_unsupported},     {VT_SAFEARRAY, cv_unsupported}, {VT_CARRAY, cv_unsupported},
    {VT_FILETIME, cv_unsupported}, {VT_BLOB, cv_unsupported},   {VT_STREAM, cv_unsupported},
    {VT_STORAGE, cv_unsupported}, {VT_STREAMED_OBJECT, cv_unsupported}, {VT_STORED_OBJECT, cv_unsupported},
    {VT_BLOB_OBJECT, cv_unsupported}, {VT_CF, cv_unsupported},  {VT_CLSID, cv_unsupported},
    {VTC_UNSUPPORTED, cv_unsupported}, {VTC_STRUCTURE, cv_unsupported},
};

static void vtop(W* slot, const VARIANT* v, const VtoPCall* call) {
    const int32_t t = v->vt;
    const int byref = (t & VT_BYREF) != 0;
    int32_t b = t & ~VT_BYREF;
    if (b & VT_ARRAY) {
        SAFEARRAY* const* at = byref ? v->pparray : &v->parray;
        if (!at) APLERR(ERR_DOMAIN);
        return sa_to_array(slot, *at, b & ~VT_ARRAY, call->net);
    }
    const OcxParamDef* p = call->param;
    if (p && isref(p->udt.pocket) && oleclienthooks.enumtype && oleclienthooks.enumtype(p->udt.pocket) == b)
        b = VT_USERDEFINED;
    for (const VtoPRow& r : v_to_p_table) {
        if (r.type != b) continue;
        // a DECIMAL held in place overlays the whole VARIANT
        const void* value = byref ? v->byref : b == VT_DECIMAL ? static_cast<const void*>(&v->decVal) : &v->llVal;
        if (!value) APLERR(ERR_DOMAIN);
        return r.convert(slot, value, byref, call);
    }
    cvt_of_error(t);
}

void v_to_p(W* slot, const VARIANT* v, const OcxParamDef* param, int32_t lcid, int32_t further, int net) {
    const VtoPCall call{param, lcid, further, net, 0};
    vtop(slot, v, &call);
}
