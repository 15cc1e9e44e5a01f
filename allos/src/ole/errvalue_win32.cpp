// BSTR texts into APL, the 7-item error value of a failed COM call, LastError
// of an object and of the Root, and an object's locale.
#include "ole/v_to_p_win32.h"

#include <oleauto.h>

#include <cstring>
#include <iterator>

#include "format/utf.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/itemvector.h"
#include "memory/pockutil.h"
#include "ole/hresult.h"
#include "state/aplerror.h"

// LastError's place in an object's auxiliary vector.
constexpr int AUX_LASTERROR = 3;
constexpr int32_t ROOTOBJECT = 1;
constexpr int32_t MSG_OLETEXT = 574;   // "%ls"

W* ocx_frombstr(BSTR s) {
    const UINT n = s ? SysStringLen(s) : 0;
    if (n == 0) return mkwstr(nullptr);
    return fromwide(reinterpret_cast<const char16_t*>(s), nullptr, 0, n, 0);
}

// A text of at most cap units (the 0 among them) built piece by piece.
struct TextBuf {
    char16_t* at;
    size_t len, cap;
};

static void put(TextBuf* b, const char* s) {
    for (; *s && b->len + 1 < b->cap; s++) b->at[b->len++] = char16_t(uint8_t(*s));
    b->at[b->len] = 0;
}

static void put(TextBuf* b, BSTR s) {
    for (UINT i = 0, n = SysStringLen(s); i < n && b->len + 1 < b->cap; i++) b->at[b->len++] = char16_t(s[i]);
    b->at[b->len] = 0;
}

// The message of raising an error value: the HRESULT's name, for an
// exception with its scode's name, source and description.
static void errortext(HRESULT h, const EXCEPINFO* e, OcxErrDesc* d) {
    char16_t whole[1024];
    TextBuf b{whole, 0, std::size(whole)};
    whole[0] = 0;
    if (h == DISP_E_EXCEPTION && e) {
        put(&b, hresultname(h));
        if (e->scode) {
            put(&b, " (");
            put(&b, hresultname(e->scode));
            put(&b, ")");
        }
        if (SysStringLen(e->bstrSource)) {
            put(&b, ": ");
            put(&b, e->bstrSource);
        }
        if (SysStringLen(e->bstrDescription)) {
            put(&b, ": ");
            put(&b, e->bstrDescription);
        }
    } else {
        put(&b, "Error: ");
        put(&b, hresultname(h));
        put(&b, ".");
    }
    // a text that fills the message buffer ends in "..."
    std::memcpy(d->text, whole, sizeof d->text - sizeof(char16_t));
    d->text[255] = 0;
    std::memcpy(d->text + 252, u"...", 3 * sizeof(char16_t));
    d->en = ERR_DOMAIN;
    d->msgno = MSG_OLETEXT;
}

W* ocx_errvalue(int32_t, HRESULT h, const EXCEPINFO* e, OcxErrDesc* d) {
    EXCEPINFO none{};
    const EXCEPINFO* x = h == DISP_E_EXCEPTION && e ? e : &none;
    if (d) errortext(h, e, d);
    return P(itemvector(7, [&](UW i) -> W {
        switch (i) {
        case 0: return A(mkcstr8(hresultname(h)));
        case 1: return A(ocx_frombstr(x->bstrDescription));
        case 2: return A(ocx_frombstr(x->bstrHelpFile));
        case 3: return A(mkuint(x->dwHelpContext));
        case 4: return A(mkint(x->scode));
        case 5: return A(mkint(x->wCode));
        default: return A(ocx_frombstr(x->bstrSource));
        }
    }));
}

void ocx_raise(const OcxErrDesc* d) { aplerror(d->en, d->msgno, 0, __FILE_NAME__, __LINE__, d->text); }

// The value in keep (its reference) stored as n's LastError, when n names an object.
static void store(int32_t n, ProtectedLocal* keep) {
    if (!guiobj_at(n)) return;
    ProtectedLocal one;
    protpush(&one, addref(&keep->pocket));
    guiaux_set(n, AUX_LASTERROR, &one.pocket);
    protdrop(&one);
}

void ocx_seterror(int32_t n, HRESULT h, const EXCEPINFO* e, OcxErrDesc* d) {
    ProtectedLocal keep;
    protpush(&keep, A(ocx_errvalue(n, h, e, d)));
    store(n, &keep);
    if (n != ROOTOBJECT) store(ROOTOBJECT, &keep);
    protdrop(&keep);
}

W* ocx_lasterror(int32_t n) {
    if (W v = guiobj_at(n) ? guiaux_get(n, AUX_LASTERROR) : 0) return P(addref(&v));
    return ocx_errvalue(n, S_OK, nullptr, nullptr);
}

void ocx_setlasterror(int32_t n, W* value) {
    if (!guiobj_at(n)) {
        if (value) slotrelease(value);
        return;
    }
    W none = 0;
    guiaux_set(n, AUX_LASTERROR, value ? value : &none);
}

// The record of n when it keeps a locale: an OLEClient's or OCXClass's.
static uint8_t* localerecord(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) return nullptr;
    uint8_t* r = guirec_of(o);
    const int kind = r[RB_KIND];
    if (kind != GC_OLECLIENT && kind != GC_OCXCLASS) return nullptr;
    return guirec_bytes(o) >= UW(OLR_LOCALE + 4) ? r : nullptr;
}

int32_t ocx_locale(int32_t n) {
    const uint8_t* r = localerecord(n);
    const int32_t lcid = r ? recget<int32_t>(r, OLR_LOCALE) : 0;
    return lcid ? lcid : LCID_SYSTEMDEFAULT;
}

void ocx_setlocale(int32_t n, ITypeLib* lib) {
    TLIBATTR* attr = nullptr;
    if (!lib || FAILED(lib->GetLibAttr(&attr)) || !attr) return;
    const int32_t lcid = int32_t(attr->lcid);
    lib->ReleaseTLibAttr(attr);
    if (uint8_t* r = localerecord(n)) recset<int32_t>(r, OLR_LOCALE, lcid);
}
