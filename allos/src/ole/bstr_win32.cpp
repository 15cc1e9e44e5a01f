// APL arrays as BSTRs, and the EXCEPINFO of an error value set by APL code.
#include "ole/bstr_win32.h"

#include "ole/v_to_p_win32.h"

#include <cstring>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "ole/hresult.h"
#include "ole/v_to_p_win32.h"
#include "state/aplerror.h"
#include "state/guard.h"


namespace {

// The code units that count elements of type t make, checked before anything
// is allocated so that a refused element leaves nothing behind.
UW unitcount(const void* data, uint32_t t, UW count) {
    switch (t) {
    case ET_CHAR8: case ET_WCHAR8: case ET_WCHAR16: return count;
    case ET_WCHAR32: {
        UW n = count;
        const uint32_t* c = static_cast<const uint32_t*>(data);
        for (UW i = 0; i < count; i++) {
            if (c[i] > 0x10FFFF) APLERR(ERR_DOMAIN);   // no UTF-16 for it
            n += c[i] > 0xFFFF;
        }
        return n;
    }
    case ET_INT8: {
        const int8_t* v = static_cast<const int8_t*>(data);
        for (UW i = 0; i < count; i++)
            if (v[i] < 0) APLERR(ERR_DOMAIN);
        return count;
    }
    case ET_INT16: {
        const int16_t* v = static_cast<const int16_t*>(data);
        for (UW i = 0; i < count; i++)
            if (v[i] < 0) APLERR(ERR_DOMAIN);
        return count;
    }
    case ET_INT32: {
        const int32_t* v = static_cast<const int32_t*>(data);
        for (UW i = 0; i < count; i++)
            if (v[i] < 0 || v[i] > 0xFFFF) APLERR(ERR_DOMAIN);
        return count;
    }
    default: APLERR(ERR_DOMAIN);
    }
}

template <class T>
void widen(OLECHAR* out, const void* data, UW count) {
    const T* v = static_cast<const T*>(data);
    for (UW i = 0; i < count; i++) out[i] = OLECHAR(v[i]);
}

}  // namespace

BSTR ocx_tobstr_n(const void* data, uint32_t type, UW count) {
    const UW n = unitcount(data, type, count);
    if (n > 0xFFFFFFFFu) APLERR(ERR_LIMIT);
    BSTR s = SysAllocStringLen(nullptr, UINT(n));
    if (!s) APLERR(ERR_LIMIT);
    switch (type) {
    case ET_CHAR8: case ET_WCHAR8: widen<uint8_t>(s, data, count); break;
    case ET_WCHAR16: std::memcpy(s, data, count * 2); break;
    case ET_INT8: widen<int8_t>(s, data, count); break;
    case ET_INT16: widen<int16_t>(s, data, count); break;
    case ET_INT32: widen<int32_t>(s, data, count); break;
    default: {   // 4-byte characters: beyond the first plane as a surrogate pair
        const uint32_t* c = static_cast<const uint32_t*>(data);
        OLECHAR* o = s;
        for (UW i = 0; i < count; i++) {
            if (c[i] > 0xFFFF) {
                *o++ = OLECHAR(0xD800 + ((c[i] - 0x10000) >> 10));
                *o++ = OLECHAR(0xDC00 + ((c[i] - 0x10000) & 0x3FF));
            } else {
                *o++ = OLECHAR(c[i]);
            }
        }
    }
    }
    return s;
}

BSTR ocx_tobstr(W* a) {
    if (!a || !isarray(a)) APLERR(ERR_DOMAIN);
    if (prank(a) > 2) APLERR(ERR_RANK);
    if (pkind(a) != PK_SIMPLE) APLERR(ERR_DOMAIN);
    if (typeinfo[ptype(a)].flags & TF_NUMERIC) squeeze_array(a);
    return ocx_tobstr_n(pdata(a), ptype(a), pocketcount(a));
}

namespace {

bool simplechars(W* p) {
    return p && isarray(p) && pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR);
}

// Items 4 to 6: one element, an integer (0 when it is not a number).
int32_t oneint(W* p) {
    if (!p || !isarray(p)) APLERR(ERR_DOMAIN);
    if (pocketcount(p) != 1) APLERR(ERR_LENGTH);
    if (pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) return 0;
    double x = 0;
    pock_firstreal(p, &x);
    if (!(x >= -2147483648.0 && x <= 4294967295.0)) APLERR(ERR_DOMAIN);
    return int32_t(uint32_t(int64_t(x)));
}

BSTR textitem(W* p) {
    if (!simplechars(p)) APLERR(ERR_DOMAIN);
    return ocx_tobstr(p);
}

void clearinfo(EXCEPINFO* x) {
    SysFreeString(x->bstrDescription);
    SysFreeString(x->bstrHelpFile);
    SysFreeString(x->bstrSource);
    std::memset(x, 0, sizeof *x);
}

}  // namespace

HRESULT ocx_excepinfo(W* v, EXCEPINFO* x) {
    EXCEPINFO local;
    if (!x) x = &local;
    std::memset(x, 0, sizeof *x);
    HRESULT hr = 0;
    // a simple value stands for its first item alone
    const bool whole = v && isarray(v) && pkind(v) == PK_NESTED;
    const UW n = whole ? pocketcount(v) : 1;
    const W* items = whole ? static_cast<const W*>(pdata(v)) : nullptr;
    auto item = [&](UW i) -> W* {
        W w = whole ? items[i] : A(v);
        return isref(w) ? P(w) : nullptr;
    };
    const bool ok = guarded([&] {
        if (n > 7) APLERR(ERR_LENGTH);
        if (n > 0) {
            if (!item(0) || !isarray(item(0))) APLERR(ERR_DOMAIN);
            hr = ocx_hresult(item(0));
        }
        if (n > 1) x->bstrDescription = textitem(item(1));
        if (n > 2) x->bstrHelpFile = textitem(item(2));
        if (n > 3) x->dwHelpContext = DWORD(oneint(item(3)));
        if (n > 4) x->scode = oneint(item(4));
        if (n > 5) x->wCode = WORD(oneint(item(5)));
        if (n > 6) x->bstrSource = textitem(item(6));
        // an EXCEPINFO carries one code or the other
        if (x->scode && x->wCode) APLERR(ERR_DOMAIN);
    });
    if (!ok) {
        clearinfo(x);
        APLERR(guarderror);
    }
    W* value = ocx_errvalue(0, hr, x, nullptr);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(value);
    if (x == &local) clearinfo(x);
    return hr;
}
