// APL values as VARIANTs: one converter per requested base type, each
// building its result in the conversion buffer, which the dispatch copies
// out (or points at, for a by-reference request).
#include "ole/p_to_v_win32.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "guiobj/guidq.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "ole/bstr_win32.h"
#include "ole/sawrite_win32.h"
#include "ole/vtnames.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "sysfns/quadcons.h"

VARIANT pv_buffer;
OleObjectHooks oleobjects;

// ---- interface pointers held by APL code ---------------------------------------------------------
namespace {
IUnknown** comptrs;
size_t comptrcount, comptrroom;
}  // namespace

void comptr_hand(IUnknown* p) {
    if (!p) return;
    if (comptrcount == comptrroom) {
        const size_t room = comptrroom ? 2 * comptrroom : 64;
        void* grown = std::realloc(comptrs, room * sizeof *comptrs);
        if (!grown) APLERR(ERR_LIMIT);
        comptrs = static_cast<IUnknown**>(grown);
        comptrroom = room;
    }
    comptrs[comptrcount++] = p;
    p->AddRef();
}

bool comptr_known(uint64_t v) {
    for (size_t i = 0; i < comptrcount; i++)
        if (reinterpret_cast<uint64_t>(comptrs[i]) == v) return true;
    return false;
}

void comptr_release(IUnknown* p) {
    for (size_t i = 0; i < comptrcount; i++)
        if (comptrs[i] == p) {
            comptrs[i] = comptrs[--comptrcount];
            p->Release();
            return;
        }
}

// ---- decimals ---------------------------------------------------------------------------------------
namespace {

// The decimal's text (sign, digits, exponent) changed by the COM run time
// into type to.
bool changetype(VARIANT* out, BID_UINT128 d, VARTYPE to) {
    char text[64];
    bid128_to_string(text, d, decstatus());
    OLECHAR wide[64];
    UINT n = 0;
    for (; text[n]; n++) wide[n] = OLECHAR(text[n]);
    VARIANT in;
    VariantInit(&in);
    in.vt = VT_BSTR;
    in.bstrVal = SysAllocStringLen(wide, n);
    if (!in.bstrVal) APLERR(ERR_LIMIT);
    VariantInit(out);
    const HRESULT hr = VariantChangeType(out, &in, 0, to);
    SysFreeString(in.bstrVal);
    return SUCCEEDED(hr);
}

}  // namespace

int dectocy(CY* dest, BID_UINT128 d) {
    VARIANT v;
    if (!changetype(&v, d, VT_CY)) return 0;
    *dest = v.cyVal;
    return 1;
}

int dectodecimal(VARIANT* dest, BID_UINT128 d) {
    VARIANT v;
    if (!changetype(&v, d, VT_DECIMAL)) return 0;
    std::memcpy(dest, &v, sizeof v.decVal);
    return 1;
}

// ---- the rules ----------------------------------------------------------------------------------------
namespace {

W* valueof(W* slot) { return isref(*slot) ? P(*slot) : nullptr; }
bool simple(W* p) { return p && pkind(p) == PK_SIMPLE; }
bool chartype(uint32_t t) { return typeinfo[t].flags & TF_CHAR; }

bool isnullvalue(W* p) {
    W n = A(quadnull());   // the pool keeps it: no allocation, no release
    const bool same = nsderef(p) == nsderef(P(n));
    _relpref(&n);
    return same;
}

bool isnamespaceval(W* p) {
    W* ns = nsderef(p);
    return ns && isnamespace(ns);
}

// A value that must hold one element: present, and one element when simple.
W* onevalue(W* slot) {
    W* p = valueof(slot);
    if (!p) APLERR(ERR_LENGTH);
    if (simple(p) && pocketcount(p) != 1) APLERR(ERR_LENGTH);
    return p;
}

// The integer rule; with pattern an unsigned 32-bit value beyond the signed
// range keeps its bits (an unsigned type's upper half).
int32_t intrule(W* slot, bool pattern = false) {
    W* p = onevalue(slot);
    if (!simple(p)) return 0;
    if (chartype(ptype(p))) {
        char32_t c = 0;
        arrtostr32(p, &c, 1);
        return int32_t(c);
    }
    if (ptype(p) == ET_CMPX) return 0;
    if (pattern && ptype(p) == ET_FLOAT) {
        const double x = std::trunc(*static_cast<const double*>(pdata(p)));
        if (x >= 2147483648.0 && x <= 4294967295.0) return int32_t(uint32_t(x));
    }
    return pock_intat(p, 0, INT32_MIN);
}

double floatrule(W* slot) {
    W* p = onevalue(slot);
    if (isarray(p) && pkind(p) == PK_NESTED && prank(p) == 0) {
        const W item = static_cast<const W*>(pdata(p))[0];
        p = isref(item) ? P(item) : nullptr;
    }
    double x = 0;
    pock_firstreal(p, &x);
    return x;
}

// Element i as the date rule reads it: floats truncated, characters and
// what is not a number 0.
int32_t elementint(W* p, UW i) {
    if (pkind(p) == PK_SIMPLE) return pock_intat(p, i, 0);
    const W item = static_cast<const W*>(pdata(p))[i];
    return isref(item) && isarray(P(item)) ? pock_intat(P(item), 0, 0) : 0;
}

void cv_empty(W*, const void*, int32_t, int32_t) { pv_buffer.vt = VT_EMPTY; }

void cv_null(W* slot, const void*, int32_t, int32_t word) {
    W* p = valueof(slot);
    const bool empty = p && isarray(p) && prank(p) >= 1 && pocketcount(p) == 0;
    if (!p || !(empty || isnullvalue(p))) cvt_to_error(word);
    pv_buffer.vt = VT_NULL;
}

// The integer rule with a range test (none when lo > hi), kept in the type made.
template <VARTYPE MADE, int64_t LO, int64_t HI>
void cv_int(W* slot, const void*, int32_t, int32_t word) {
    const int32_t v = intrule(slot, MADE == VT_UI4 || MADE == VT_UINT);
    if (LO <= HI && (v < LO || v > HI)) cvt_to_error(word);
    pv_buffer.lVal = v;   // a narrower type keeps the low bytes
    pv_buffer.vt = MADE;
}

void cv_r4(W* slot, const void*, int32_t, int32_t) {
    pv_buffer.fltVal = float(floatrule(slot));
    pv_buffer.vt = VT_R4;
}

void cv_r8(W* slot, const void*, int32_t, int32_t) {
    pv_buffer.dblVal = floatrule(slot);
    pv_buffer.vt = VT_R8;
}

void cv_cy(W* slot, const void*, int32_t, int32_t word) {
    W* p = valueof(slot);
    if (!simple(p) || !(typeinfo[ptype(p)].flags & TF_NUMERIC) || ptype(p) == ET_CMPX) cvt_to_error(word);
    squeeze_array(p);
    const UW n = pocketcount(p);
    if (n == 1) {
        BID_UINT128 d;
        pock_firstdec(p, &d);
        if (!dectocy(&pv_buffer.cyVal, d)) cvt_to_error(word);
    } else if (n == 2) {
        // the raw 64-bit currency as its high and low halves
        const double h = pock_realat(p, 0, NAN), l = pock_realat(p, 1, NAN);
        if (!(h == std::trunc(h) && h >= -2147483648.0 && h <= 2147483647.0)) cvt_to_error(word);
        if (!(l == std::trunc(l) && l >= 0 && l <= 4294967295.0)) cvt_to_error(word);
        pv_buffer.cyVal.int64 = int64_t(h) * 4294967296LL + int64_t(l);
    } else {
        cvt_to_error(word);
    }
    pv_buffer.vt = VT_CY;
}

void cv_date(W* slot, const void*, int32_t, int32_t word) {
    W* p = valueof(slot);
    if (!p) APLERR(ERR_LENGTH);
    if (!isarray(p) || prank(p) != 1) APLERR(ERR_RANK);
    if (pocketcount(p) != 7) APLERR(ERR_LENGTH);
    int32_t e[6];
    for (UW i = 0; i < 6; i++) e[i] = elementint(p, i);   // the millisecond is ignored
    const int32_t year = e[0], month = e[1], day = e[2], hour = e[3], minute = e[4], second = e[5];
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        cvt_to_error(word);
    static const int32_t before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const double x = double(year) - 1600 - (month <= 2 ? 1 : 0);
    const double days = 365.0 * (double(year) - 1600) + day + before[month - 1] + std::trunc(0.0025 * x) +
                        std::trunc(0.25 * x) - std::trunc(0.01 * x);
    if (days < 0) cvt_to_error(word);   // before 31 December 1599
    pv_buffer.date = (3600.0 * hour + 60.0 * minute + second) / 86400.0 + (days - 109571);
    pv_buffer.vt = VT_DATE;
}

void cv_bstr(W* slot, const void*, int32_t, int32_t word) {
    pv_buffer.bstrVal = ocx_tobstr(valueof(slot));
    // a declared wide string is marked so and holds a BSTR
    pv_buffer.vt = (word & 0xFFF) == VT_LPWSTR ? VT_LPWSTR : VT_BSTR;
}

void cv_lpstr(W* slot, const void*, int32_t, int32_t word) {
    W* p = valueof(slot);
    if (!p) APLERR(ERR_LENGTH);
    if (!simple(p) || !chartype(ptype(p))) cvt_to_error(word);
    squeeze_array(p);
    if (ptype(p) != ET_CHAR8 && ptype(p) != ET_WCHAR8) cvt_to_error(word);
    if (prank(p) > 1) APLERR(ERR_RANK);
    const UW n = pocketcount(p);
    char* b = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, n + 1));
    if (!b) aplerror(ERR_LIMIT, 0, uint64_t(ERROR_NOT_ENOUGH_MEMORY) << 32 | 1, __FILE_NAME__, __LINE__);
    std::memcpy(b, pdata(p), n);
    b[n] = 0;
    pv_buffer.byref = b;   // the narrow text's buffer
    pv_buffer.vt = VT_LPSTR;
}

IDispatch* guidispatch(int32_t n) { return n > 1 && oleobjects.dispatch ? oleobjects.dispatch(n) : nullptr; }

// The interface of an object value, with a reference for the caller; null
// for a nested array or a namespace bound to no such object.
IDispatch* objectrule(W* slot, int32_t word) {
    W* p = valueof(slot);
    if (!p) APLERR(ERR_LENGTH);
    if (isnamespaceval(p)) {
        W* ns = nsderef(p);
        const int32_t n = guins_obj(ns);
        IDispatch* d = nullptr;
        if (n > 1 && oleobjects.serverdispatch && oleobjects.serverdispatch(ns, n, &d)) return d;
        return guidispatch(n);
    }
    if (!isarray(p)) cvt_to_error(word);   // a reference to another kind of object
    if (pkind(p) != PK_SIMPLE) return nullptr;
    squeeze_array(p);
    if (chartype(ptype(p))) {
        if (prank(p) > 1) APLERR(ERR_RANK);
        IDispatch* d = guidispatch(gui_objofitem(slot));
        if (!d) cvt_to_error(word);
        return d;
    }
    if (pocketcount(p) != 1) APLERR(ERR_LENGTH);
    BID_UINT128 dec;
    pock_firstdec(p, &dec);
    const int64_t v = bid128_to_int64_int(dec, decstatus());
    if (v == 0) return nullptr;
    // only an interface handed to APL code comes back as one: any other
    // number would be a wild pointer
    if (!comptr_known(uint64_t(v))) cvt_to_error(word);
    IDispatch* d = reinterpret_cast<IDispatch*>(v);
    d->AddRef();
    return d;
}

void cv_dispatch(W* slot, const void*, int32_t, int32_t word) {
    pv_buffer.pdispVal = objectrule(slot, word);
    pv_buffer.vt = VT_DISPATCH;
}

void cv_unknown(W* slot, const void*, int32_t, int32_t word) {
    IDispatch* d = objectrule(slot, word);
    IUnknown* u = nullptr;
    if (d) {
        const HRESULT hr = d->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u));
        d->Release();
        if (FAILED(hr)) cvt_to_error(word);
    }
    pv_buffer.punkVal = u;
    pv_buffer.vt = VT_UNKNOWN;
}

void cv_decimal(W* slot, const void*, int32_t, int32_t word) {
    W* p = valueof(slot);
    if (!p) APLERR(ERR_LENGTH);
    BID_UINT128 d;
    pock_firstdec(p, &d);
    if (!dectodecimal(&pv_buffer, d)) cvt_to_error(word);
    pv_buffer.vt = VT_DECIMAL;   // after the 16 bytes, whose first word it shares
}

void cv_i8(W* slot, const void*, int32_t, int32_t) {
    W* p = valueof(slot);
    if (!p) APLERR(ERR_LENGTH);
    BID_UINT128 d;
    pock_firstdec(p, &d);
    pv_buffer.llVal = bid128_to_int64_int(d, decstatus());   // outside the range: -2^63
    pv_buffer.vt = VT_I8;
}

void makearray(W* slot, const void* param, int32_t elem) {
    if (elem == VT_USERDEFINED) {
        elem = oleobjects.userbase ? oleobjects.userbase(param) : -1;
        if (elem < 0 || elem == VT_USERDEFINED) cvt_to_error(VTF_ARRAY | VT_USERDEFINED);
    }
    uint32_t en = ERR_LIMIT;
    SAFEARRAY* sa = array_to_sa(slot, &elem, &en);
    if (!sa) APLERR(en);
    pv_buffer.parray = sa;
    pv_buffer.vt = VARTYPE(VTF_ARRAY | (elem == VTC_BYTE ? VT_UI1 : elem == VTC_ISTR ? VT_BSTR : elem));
}

void cv_safearray(W* slot, const void* param, int32_t, int32_t) { makearray(slot, param, VT_SAFEARRAY); }

// The type chosen from the value.
void cv_variant(W* slot, const void* param, int32_t aux, int32_t word) {
    W* p = valueof(slot);
    if (!p) cvt_to_error(word);
    if (isnullvalue(p)) {
        pv_buffer.vt = VT_NULL;
        return;
    }
    if (isnamespaceval(p)) return cv_dispatch(slot, param, aux, word);
    if (!isarray(p)) cvt_to_error(word);
    const uint32_t t = ptype(p);
    if (chartype(t) && prank(p) <= 1) return cv_bstr(slot, param, aux, VT_BSTR);
    if (prank(p) != 0) return makearray(slot, param, 0xFFFF);
    switch (t) {
    case ET_FLOAT:
        pv_buffer.dblVal = *static_cast<const double*>(pdata(p));
        pv_buffer.vt = VT_R8;
        return;
    case ET_DECF_BID: case ET_DECF_DPD: return cv_decimal(slot, param, aux, word);
    case ET_NESTED: return makearray(slot, param, 0xFFFF);
    case ET_INT64: {
        // a 64-bit integer keeps all its bits
        const int64_t v = *static_cast<const int64_t*>(pdata(p));
        if (v != int32_t(v)) {
            pv_buffer.llVal = v;
            pv_buffer.vt = VT_I8;
            return;
        }
        pv_buffer.lVal = int32_t(v);
        pv_buffer.vt = VT_I4;
        return;
    }
    case ET_CMPX: case ET_RATS: cvt_to_error(word);   // no COM type holds them
    default: return cv_int<VT_I4, 1, 0>(slot, param, aux, word);
    }
}

void cv_colour(W* slot, const void*, int32_t, int32_t) {
    W* p = valueof(slot);
    if (!p) APLERR(ERR_LENGTH);
    uint8_t cell[4];
    val_colour(p, cell);
    const int8_t kind = int8_t(cell[0]);
    // an OLE colour: red in the low byte, or a system colour's index with the high bit
    pv_buffer.lVal = kind == 1    ? LONG(cell[1] | cell[2] << 8 | cell[3] << 16)
                     : kind < 0 ? LONG(0x80000000u | uint32_t(-kind - 1))
                                : 0;
    pv_buffer.vt = VT_I4;
}

void cv_picture(W* slot, const void*, int32_t, int32_t word) {
    IDispatch* d = oleobjects.picture ? oleobjects.picture(slot) : nullptr;
    if (!d) cvt_to_error(word);
    pv_buffer.pdispVal = d;
    pv_buffer.vt = VT_DISPATCH;
}

void cv_font(W* slot, const void*, int32_t, int32_t word) {
    IDispatch* d = oleobjects.font ? oleobjects.font(slot) : nullptr;
    if (!d) cvt_to_error(word);
    pv_buffer.pdispVal = d;
    pv_buffer.vt = VT_DISPATCH;
}

void cv_refused(W*, const void*, int32_t, int32_t word) { cvt_to_error(word); }

void cv_bool(W* slot, const void*, int32_t, int32_t word) {
    W* p = onevalue(slot);
    const int32_t v = isarray(p) ? elementint(p, 0) : 0;
    if (v != 0 && v != 1) cvt_to_error(word);
    pv_buffer.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    pv_buffer.vt = VT_BOOL;
}

const PtoVRow* rowof(int32_t base);

// A name of an enumeration item stands for its value; anything else is a double.
void cv_userdefined(W* slot, const void* param, int32_t aux, int32_t word) {
    W* p = valueof(slot);
    int32_t base = VT_R8;
    if (simple(p) && chartype(ptype(p)) && prank(p) <= 1) {
        base = VT_I4;
        const int found = oleobjects.enumvalue ? oleobjects.enumvalue(param, slot, &base) : 0;
        if (!found) cvt_to_error((word & 0xF000) | base);
    }
    const PtoVRow* row = base == VT_USERDEFINED ? nullptr : rowof(base);
    if (!row || !row->convert) cvt_to_error((word & 0xF000) | base);
    row->convert(slot, param, aux, (word & 0xF000) | base);
}

}  // namespace

const PtoVRow p_to_v_table[41] = {
    {VT_EMPTY, cv_empty},
    {VT_NULL, cv_null},
    {VT_I2, cv_int<VT_I2, -32768, 32767>},
    {VT_I4, cv_int<VT_I4, 1, 0>},
    {VT_R4, cv_r4},
    {VT_R8, cv_r8},
    {VT_CY, cv_cy},
    {VT_DATE, cv_date},
    {VT_BSTR, cv_bstr},
    {VT_DISPATCH, cv_dispatch},
    {VT_ERROR, nullptr},
    {VT_BOOL, cv_bool},
    {VT_VARIANT, cv_variant},
    {VT_UNKNOWN, cv_unknown},
    {VT_DECIMAL, cv_decimal},
    {15, nullptr},
    {VT_I1, cv_int<VT_I1, -128, 127>},
    {VT_UI1, cv_int<VT_UI1, 0, 255>},
    {VT_UI2, cv_int<VT_UI2, 0, 65535>},
    {VT_UI4, cv_int<VT_UI4, 1, 0>},
    {VT_I8, cv_i8},
    {VT_UI8, nullptr},
    {VT_INT, cv_int<VT_INT, 1, 0>},
    {VT_UINT, cv_int<VT_UINT, 1, 0>},
    {VT_VOID, nullptr},
    {VT_HRESULT, nullptr},
    {VT_PTR, nullptr},
    {VT_SAFEARRAY, cv_safearray},
    {VT_CARRAY, nullptr},
    {VT_USERDEFINED, cv_userdefined},
    {VT_LPSTR, cv_lpstr},
    {VT_LPWSTR, cv_bstr},
    {VTC_COORD, cv_int<VT_I4, 1, 0>},
    {VTC_COLOR, cv_colour},
    {VTC_HANDLE, cv_int<VT_I4, 1, 0>},
    {VTC_PICTURE, cv_picture},
    {VTC_FONT, cv_font},
    {VTC_BYTE, cv_int<VT_UI1, 0, 255>},
    {VTC_STRUCTURE, cv_refused},
    {VTC_COCLASS, cv_dispatch},
    {VTC_ISTR, cv_bstr},
};

namespace {

const PtoVRow* rowof(int32_t base) {
    if (base <= 31) return &p_to_v_table[base];
    for (int i = 32; i < 41; i++)
        if (p_to_v_table[i].code == base) return &p_to_v_table[i];
    return nullptr;
}

}  // namespace

void p_to_v(W* slot, VARIANT* dest, const void* param, int32_t aux) {
    const int32_t r = dest->vt;
    std::memset(dest, 0, sizeof *dest);
    dest->vt = VARTYPE(r);
    std::memset(&pv_buffer, 0, sizeof pv_buffer);
    pv_buffer.vt = VARTYPE(r);
    const int32_t base = r & 0xFFF;
    if (r & VTF_ARRAY) {
        makearray(slot, param, base);
    } else {
        const PtoVRow* row = rowof(base);
        if (!row) cvt_to_error(r);
        if (!row->convert) APLERR(ERR_DOMAIN);
        row->convert(slot, param, aux, r);
    }
    if (r & VTF_BYREF)   // a DECIMAL fills the whole 16 bytes
        dest->byref = base == VT_DECIMAL && !(r & VTF_ARRAY) ? static_cast<void*>(&pv_buffer)
                                                             : static_cast<void*>(&pv_buffer.lVal);
    else
        *dest = pv_buffer;
    dest->vt = VARTYPE((r & 0xF000) | pv_buffer.vt);
}

void variant_free(VARIANT* v, bool freestrings) {
    const VARTYPE vt = v->vt;
    void** at = reinterpret_cast<void**>(&v->lVal);
    if (vt & VT_BYREF) {
        at = static_cast<void**>(v->byref);
        if (!at) return;
    }
    if (vt & VT_ARRAY) {
        if (*at) SafeArrayDestroy(static_cast<SAFEARRAY*>(*at));
    } else {
        switch (vt & 0xFFF) {
        case VT_BSTR: case VT_LPWSTR: SysFreeString(static_cast<BSTR>(*at)); break;
        case VT_DISPATCH: case VT_UNKNOWN: case VTC_COCLASS:
            if (*at) static_cast<IUnknown*>(*at)->Release();
            break;
        case VT_VARIANT:
            if (vt & VT_BYREF) variant_free(reinterpret_cast<VARIANT*>(at), freestrings);
            return;
        case VT_LPSTR:
            if (!freestrings) return;
            if (*at) HeapFree(GetProcessHeap(), 0, *at);
            break;
        default: return;
        }
    }
    *at = nullptr;   // released once only
}
