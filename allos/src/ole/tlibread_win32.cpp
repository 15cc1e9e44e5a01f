#include "ole/tlibread_win32.h"

#include <cstring>
#include <cwchar>

#include "appshell/sesscmd.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "ole/tlibquery.h"
#include "ole/tlibrec.h"
#include "ole/vtnames.h"
#include "platform/pintr.h"
#include "state/aplerror.h"

namespace {

void releasecom(void* p) { static_cast<IUnknown*>(p)->Release(); }

const char16_t* enumdoc(W* enm, const char16_t** helpfile, uint32_t* helpcontext);

void install() {
    tlibcom.release = releasecom;
    tlibquerysvc.memberdoc = tlb_memberdoc;
    tlibquerysvc.enumdoc = enumdoc;
}

TlibGuid tg(const GUID& g) {
    TlibGuid t;
    std::memcpy(t.b, &g, 16);
    return t;
}
GUID gg(const TlibGuid& t) {
    GUID g;
    std::memcpy(&g, t.b, 16);
    return g;
}
const char16_t* u16(const wchar_t* s) { return reinterpret_cast<const char16_t*>(s); }

// The interrupt thread's request, which ends a read early.
bool interrupted() { return intr_arrived || strongintr_pending; }

void setbusy(int32_t step) {
    tlb_busy += step;
    if (tlb_busy < 0) tlb_busy = 0;
    SetCursor(LoadCursorW(nullptr, tlb_busy ? IDC_WAIT : IDC_ARROW));
}

// COM references held across work that may allocate: an APL error (WS
// FULL) lets go of those kept since its region began.  Every entry that
// reads type information runs in a region.
IUnknown* kept[64];
int nkept;
void keep(IUnknown* u) {
    if (nkept < 64) kept[nkept] = u;
    nkept++;
}
void unkeep() { nkept--; }

struct Region {
    ErrorCleanup guard;
    int depth;
    bool busy;   // the region raised the busy counter
};
void regionbegin(Region* r, bool busy) {
    r->depth = nkept;
    r->busy = busy;
    if (busy) setbusy(1);
    errclean_push(&r->guard, [](void* d) {
        Region* r = static_cast<Region*>(d);
        for (; nkept > r->depth; nkept--)
            if (nkept <= 64) kept[nkept - 1]->Release();
        if (r->busy) setbusy(-1);
    }, r);
}
void regionend(Region* r) {
    errclean_pop(&r->guard);
    if (r->busy) setbusy(-1);
}

void progress(int32_t readflags, const char16_t* text) {
    if (!(readflags & TLRF_QUIET)) sessiontextprop(text);
}

// The name of a type (MEMBERID_NIL) or member; the caller frees it.
BSTR docname(ITypeInfo* info, MEMBERID id) {
    BSTR b = nullptr;
    if (FAILED(info->GetDocumentation(id, &b, nullptr, nullptr, nullptr))) b = nullptr;
    return b;
}

W* held(ProtectedLocal* h) { return isref(h->pocket) ? P(h->pocket) : nullptr; }
// Push h holding r with one more reference.
void hold(ProtectedLocal* h, W* r) {
    if (r) pcount(r)++;
    protpush(h, A(r));
}

// The type information of an interface, enum or coclass record: fetched from
// its library's type library on first use and kept in the record.
ITypeInfo* infoof(W* rec) {
    void** word = tlb_comword(rec);
    if (!word) return nullptr;
    if (!*word) {
        ITypeLib* tl = tlb_typelibof(tlb_holder(rec));
        ITypeInfo* info = nullptr;
        if (tl && SUCCEEDED(tl->GetTypeInfoOfGuid(gg(*tlb_raw<TlibGuid>(rec)), &info))) *word = info;
    }
    return static_cast<ITypeInfo*>(*word);
}

// The interface of the library by IID, or the first dispatch interface that
// its coclass of that CLSID implements.
W* findhere(W* lib, const TlibGuid& g) {
    if (W* co = tlb_findguid(tlb_at(lib, LIB_COCLASSES), g)) {
        ITypeInfo* info = infoof(co);
        TYPEATTR* ta = nullptr;
        if (!info || FAILED(info->GetTypeAttr(&ta))) return nullptr;
        W* found = nullptr;
        for (UINT i = 0; i < ta->cImplTypes && !found; i++) {
            HREFTYPE h;
            ITypeInfo* ref = nullptr;
            if (FAILED(info->GetRefTypeOfImplType(i, &h)) || FAILED(info->GetRefTypeInfo(h, &ref))) continue;
            TYPEATTR* ra = nullptr;
            if (SUCCEEDED(ref->GetTypeAttr(&ra))) {
                if (ra->typekind == TKIND_DISPATCH) found = tlb_findguid(tlb_at(lib, LIB_IFACES), tg(ra->guid));
                ref->ReleaseTypeAttr(ra);
            }
            ref->Release();
        }
        info->ReleaseTypeAttr(ta);
        return found;
    }
    return tlb_findguid(tlb_at(lib, LIB_IFACES), g);
}

W* readiface(ProtectedLocal* lib, ProtectedLocal* coclass, ITypeInfo* info, int32_t implflags, int32_t readflags);
int32_t typeword(ITypeInfo* info, ProtectedLocal* lib, ProtectedLocal* types, int pos, const TYPEDESC* td,
                 int32_t readflags);

// The library that contains a referenced type, linked from the current
// library; null for the current library itself.
W* refdlib(ProtectedLocal* lib, ITypeInfo* ref) {
    ITypeLib* tl = nullptr;
    UINT index;
    if (FAILED(ref->GetContainingTypeLib(&tl, &index))) return nullptr;
    W* other = tlb_forlib(held(lib), tl, tlb_raw<TlibLibraryRaw>(held(lib))->readflags);
    tl->Release();
    if (!other || other == held(lib)) return nullptr;
    for (W* k = tlb_at(held(lib), LIB_REFERENCED); k; k = tlb_next(k))
        if (tlb_at(k, LINK_TO) == other) return other;
    ProtectedLocal o;
    hold(&o, other);
    tlb_pushlink(lib, LIB_REFERENCED, other);
    other = held(&o);
    protdrop(&o);   // the list keeps it
    return other;
}

// The enumeration of an enum type in the library: by GUID, else by name.
W* enumoftype(W* lib, const TYPEATTR* ta, ITypeInfo* info) {
    if (!lib) return nullptr;
    const TlibGuid g = tg(ta->guid);
    if (!guideq(g, TlibGuid{})) return tlb_findguid(tlb_at(lib, LIB_ENUMS), g);
    BSTR name = docname(info, MEMBERID_NIL);
    size_t n = name ? std::wcslen(name) : 0;
    W* e = tlb_findenum(lib, u16(name), n > 255 ? 255 : n);
    SysFreeString(name);
    return e;
}

// The record of a referenced type of kind kind: in the current library,
// else (unless names only) in the library that contains it.
W* refrecord(ProtectedLocal* lib, ITypeInfo* ref, const TYPEATTR* ra, int32_t readflags) {
    auto find = [&](W* l) -> W* {
        if (!l) return nullptr;
        switch (ra->typekind) {
        case TKIND_ENUM: return enumoftype(l, ra, ref);
        case TKIND_DISPATCH: return findhere(l, tg(ra->guid));
        default: return tlb_findguid(tlb_at(l, LIB_COCLASSES), tg(ra->guid));
        }
    };
    if (W* r = find(held(lib))) return r;
    return readflags & TLRF_NAMESONLY ? nullptr : find(refdlib(lib, ref));
}

int32_t typeword(ITypeInfo* info, ProtectedLocal* lib, ProtectedLocal* types, int pos, const TYPEDESC* td,
                 int32_t readflags) {
    switch (td->vt) {
    case VT_PTR: return typeword(info, lib, types, pos, td->lptdesc, readflags) + VTF_BYREF;
    case VT_SAFEARRAY: return typeword(info, lib, types, pos, td->lptdesc, readflags) + VTF_ARRAY;
    case VT_USERDEFINED: break;
    default: return td->vt;
    }
    if (!info) return VTC_UNSUPPORTED;
    ITypeInfo* ref = nullptr;
    if (FAILED(info->GetRefTypeInfo(td->hreftype, &ref))) return VT_USERDEFINED;
    TYPEATTR* ra = nullptr;
    if (FAILED(ref->GetTypeAttr(&ra))) {
        ref->Release();
        return VT_USERDEFINED;
    }
    int32_t word = VT_USERDEFINED;
    W* rec = nullptr;
    switch (ra->typekind) {
    case TKIND_ENUM:
    case TKIND_DISPATCH:
    case TKIND_COCLASS:
        word = ra->typekind == TKIND_ENUM ? VT_USERDEFINED : ra->typekind == TKIND_DISPATCH ? VT_DISPATCH : VTC_COCLASS;
        keep(ref);
        rec = refrecord(lib, ref, ra, readflags);
        unkeep();
        break;
    case TKIND_RECORD: word = VTC_UNSUPPORTED; break;
    case TKIND_ALIAS: {
        const VARTYPE aliased = ra->tdescAlias.vt;
        int32_t code = aliased != VT_PTR && aliased != VT_USERDEFINED ? tlb_aliascode(tg(ra->guid)) : 0;
        keep(ref);
        word = code ? code : typeword(ref, lib, types, pos, &ra->tdescAlias, readflags);
        unkeep();
        break;
    }
    default: break;
    }
    if (rec) {
        W& slot = tlb_slot(held(types), pos + 1);
        if (isref(slot)) _relpref(&slot);
        pcount(rec)++;
        slot = A(rec);
    }
    ref->ReleaseTypeAttr(ra);
    ref->Release();
    return word;
}

// A one-position types record of a type word, into the result slot of row
// row of the table in slot s of the interface held by f.
void storeresult(ProtectedLocal* lib, ProtectedLocal* f, int s, int row, ITypeInfo* info, const TYPEDESC* td,
                 int32_t readflags) {
    ProtectedLocal t;
    protpush(&t, A(tlb_newtypes(1)));
    int32_t word = typeword(info, lib, &t, 0, td, readflags);
    tlb_pos(held(&t), 0)->type = int16_t(word);
    tlb_result(tlb_at(held(f), s), row) = t.pocket;
    t.pocket = 0;
    protdrop(&t);
}

// The names text of row row of the table in slot s.
void storenames(ProtectedLocal* f, int s, int row, const char16_t* const* names, int n) {
    W* text = tlb_namestext(names, n);
    tlb_names(tlb_at(held(f), s), row) = A(text);
}

// Accessors that the library declares as methods: the invoke kind by the
// function's custom data; the declared kind is returned.
INVOKEKIND accessorkind(ITypeInfo* info, UINT index, FUNCDESC* fd) {
    const INVOKEKIND declared = fd->invkind;
    if (declared != INVOKE_FUNC) return declared;
    static const GUID getdata = {0x2941FF83, 0x88D8, 0x4F73, {0xB6, 0xA9, 0xBD, 0xF8, 0x71, 0x2D, 0x00, 0x0D}};
    static const GUID putdata = {0x29533527, 0x3683, 0x4364, {0xAB, 0xC0, 0xDB, 0x1A, 0xDD, 0x82, 0x2F, 0xA2}};
    ITypeInfo2* info2 = nullptr;
    if (FAILED(info->QueryInterface(IID_ITypeInfo2, reinterpret_cast<void**>(&info2)))) return declared;
    auto has = [&](const GUID& g) {
        VARIANT v;
        VariantInit(&v);
        bool yes = SUCCEEDED(info2->GetFuncCustData(index, g, &v)) && V_VT(&v) != VT_EMPTY;
        VariantClear(&v);
        return yes;
    };
    if (has(getdata)) fd->invkind = INVOKE_PROPERTYGET;
    else if (has(putdata)) fd->invkind = INVOKE_PROPERTYPUT;
    info2->Release();
    return declared;
}

// One method or accessor into row row of the table in slot s.
void readfunc(ProtectedLocal* lib, ProtectedLocal* f, int s, int row, ITypeInfo* info, const FUNCDESC* fd,
              BSTR* names, UINT nnames, UINT index, INVOKEKIND declared, int32_t readflags) {
    constexpr int VARARGS = 32;
    int kept[256], nkept = 0;
    for (int j = 0; j < fd->cParams && nkept < 256; j++)
        if (!(fd->lprgelemdescParam[j].paramdesc.wParamFlags & PARAMFLAG_FLCID)) kept[nkept++] = j;
    const bool vararg = fd->cParamsOpt == -1;
    const int npos = nkept + (vararg ? VARARGS : 0);
    const char16_t* text[1 + 256 + VARARGS];
    text[0] = nnames && names[0] ? u16(names[0]) : u"";
    for (int k = 0; k < npos; k++) {
        UINT at = k < nkept ? UINT(kept[k]) + 1 : nnames;
        text[1 + k] = at < nnames && names[at] ? u16(names[at]) : u"";
    }
    storenames(f, s, row, text, 1 + npos);
    storeresult(lib, f, s, row, info, &fd->elemdescFunc.tdesc, readflags);
    int firstopt = -1;
    if (npos) {
        ProtectedLocal t;
        protpush(&t, A(tlb_newtypes(npos)));
        for (int k = 0; k < npos; k++) {
            int32_t word = VT_VARIANT, flags = PARAMFLAG_FOPT;
            if (k >= nkept) {
                flags |= TLPF_VARARG;
            } else if (!(vararg && k == nkept - 1)) {
                const ELEMDESC& e = fd->lprgelemdescParam[kept[k]];
                word = typeword(info, lib, &t, k, &e.tdesc, readflags);
                flags = e.paramdesc.wParamFlags;
            }
            tlb_pos(held(&t), k)->type = int16_t(word);
            tlb_pos(held(&t), k)->flags = int16_t(flags);
            if (firstopt < 0 && (flags & PARAMFLAG_FOPT)) firstopt = k;
        }
        tlb_ptypes(tlb_at(held(f), s), row) = t.pocket;
        t.pocket = 0;
        protdrop(&t);
    }
    TlibEntry* e = tlb_entry(tlb_at(held(f), s), row);
    e->dispid = fd->memid;
    e->funcindex = int16_t(index);
    e->flags = fd->invkind != declared ? 2 : 0;
    e->optional = !npos ? 0 : firstopt >= 0 ? uint8_t(npos - firstopt) : uint8_t(fd->cParamsOpt);
}

// The properties, then the methods and accessors by invoke kind, of the interface held by f.
void readmembers(ProtectedLocal* lib, ProtectedLocal* f, ITypeInfo* info, const TYPEATTR* ta, int32_t readflags) {
    progress(readflags, u"Reading Properties");
    if (ta->cVars) tlb_slot(held(f), IF_PROPS) = A(tlb_newmembers(ta->cVars));
    for (UINT i = 0; i < ta->cVars; i++) {
        VARDESC* vd = nullptr;
        if (FAILED(info->GetVarDesc(i, &vd))) continue;
        BSTR name = nullptr;
        UINT got = 0;
        if (FAILED(info->GetNames(vd->memid, &name, 1, &got))) name = nullptr;
        const char16_t* text[1] = {name ? u16(name) : u""};
        storenames(f, IF_PROPS, int(i), text, 1);
        SysFreeString(name);
        tlb_entry(tlb_at(held(f), IF_PROPS), int(i))->dispid = vd->memid;
        storeresult(lib, f, IF_PROPS, int(i), info, &vd->elemdescVar.tdesc, readflags);
        info->ReleaseVarDesc(vd);
    }
    progress(readflags, u"Counting Methods");
    static const struct {
        INVOKEKIND kind;
        int slot;
    } kinds[] = {{INVOKE_FUNC, IF_METHODS}, {INVOKE_PROPERTYGET, IF_GET}, {INVOKE_PROPERTYPUT, IF_PUT},
                 {INVOKE_PROPERTYPUTREF, IF_PUTREF}};
    int count[4] = {0, 0, 0, 0};
    auto each = [&](auto fn) {
        for (UINT i = 0; i < ta->cFuncs; i++) {
            FUNCDESC* fd = nullptr;
            if (FAILED(info->GetFuncDesc(i, &fd))) continue;
            INVOKEKIND declared = accessorkind(info, i, fd);
            if (!(fd->wFuncFlags & FUNCFLAG_FRESTRICTED))
                for (int k = 0; k < 4; k++)
                    if (fd->invkind == kinds[k].kind) fn(k, i, fd, declared);
            fd->invkind = declared;
            info->ReleaseFuncDesc(fd);
        }
    };
    each([&](int k, UINT, FUNCDESC*, INVOKEKIND) { count[k]++; });
    progress(readflags, u"Reading Methods");
    for (int k = 0; k < 4; k++) {
        if (!count[k]) continue;
        tlb_slot(held(f), kinds[k].slot) = A(tlb_newmembers(count[k]));
        int row = 0;
        each([&](int kk, UINT i, FUNCDESC* fd, INVOKEKIND declared) {
            if (kk != k || row >= count[k]) return;
            BSTR names[32] = {};
            UINT got = 0;
            if (FAILED(info->GetNames(fd->memid, names, 32, &got))) got = 0;
            readfunc(lib, f, kinds[k].slot, row++, info, fd, names, got, i, declared, readflags);
            for (UINT n = 0; n < got; n++) SysFreeString(names[n]);
        });
    }
}

W* readiface(ProtectedLocal* lib, ProtectedLocal* coclass, ITypeInfo* info, int32_t implflags, int32_t readflags) {
    TYPEATTR* ta = nullptr;
    if (FAILED(info->GetTypeAttr(&ta))) return nullptr;
    const TlibGuid iid = tg(ta->guid);
    bool source = implflags & IMPLTYPEFLAG_FSOURCE;
    W* rec = tlb_findguid(tlb_at(held(lib), LIB_SRCIFACES), iid);
    if (!source) {
        W* own = findhere(held(lib), iid);
        if (!own && rec) source = true;
        rec = own ? own : rec;
    }
    const bool memberpass = (readflags & TLRF_MEMBERS) && !(readflags & TLRF_NAMESONLY);
    ProtectedLocal f;
    hold(&f, rec);
    if (!memberpass && !rec) {
        BSTR name = docname(info, MEMBERID_NIL);
        const char16_t* nm = name ? u16(name) : u"";
        W* made = source ? tlb_newsrciface(lib, iid, nm) : tlb_newiface(lib, iid, nm);
        SysFreeString(name);
        pcount(made)++;
        f.pocket = A(made);
    }
    if (memberpass && rec && !(tlb_raw<TlibIfaceRaw>(rec)->flags & 1)) {
        tlb_raw<TlibIfaceRaw>(rec)->flags |= 1;
        if (((source ? IMPLTYPEFLAG_FSOURCE : implflags) & 7) < 3) readmembers(lib, &f, info, ta, readflags);
        progress(readflags, u"");
        if (coclass) tlb_pushlink(coclass, source ? CO_SRCIFACES : CO_IFACES, held(&f));
    }
    info->ReleaseTypeAttr(ta);
    W* result = held(&f);
    protdrop(&f);   // its list keeps it
    return result;
}

void readenum(ProtectedLocal* lib, ITypeInfo* info) {
    TYPEATTR* ta = nullptr;
    if (FAILED(info->GetTypeAttr(&ta))) return;
    BSTR name = docname(info, MEMBERID_NIL);
    ProtectedLocal e;
    hold(&e, tlb_newenum(lib, tg(ta->guid), name ? u16(name) : u""));
    SysFreeString(name);
    tlb_slot(held(&e), ENUM_ITEMS) = A(getmatrix(ET_NESTED, ta->cVars, ENUMCOLS));
    auto put = [&](UINT row, int col, W v) {
        static_cast<W*>(pdata(tlb_at(held(&e), ENUM_ITEMS)))[row * ENUMCOLS + UINT(col)] = v;
    };
    for (UINT i = 0; i < ta->cVars; i++) {
        VARDESC* vd = nullptr;
        BSTR item = nullptr, desc = nullptr;
        UINT got = 0;
        W value = 0;
        if (SUCCEEDED(info->GetVarDesc(i, &vd))) {
            if (FAILED(info->GetNames(vd->memid, &item, 1, &got))) item = nullptr;
            if (FAILED(info->GetDocumentation(vd->memid, nullptr, &desc, nullptr, nullptr))) desc = nullptr;
            const VARIANT* v = vd->varkind == VAR_CONST ? vd->lpvarValue : nullptr;
            // The few types an enumeration's constants have, read here; other types are the empty vector.
            if (v) {
                tlb_raw<TlibEnumRaw>(held(&e))->valuetype = V_VT(v);
                switch (V_VT(v)) {
                case VT_I2:
                case VT_UI2: value = A(mkint(int16_t(V_UI2(v)))); break;
                case VT_I4:
                case VT_UI4:
                case VT_INT:
                case VT_UINT: value = A(mkint(int32_t(V_UI4(v)))); break;
                case VT_I1:
                case VT_UI1: value = A(mkint(V_UI1(v))); break;
                case VT_R4: value = A(mkfloat(V_R4(v))); break;
                case VT_R8: value = A(mkfloat(V_R8(v))); break;
                case VT_BOOL: value = addref(&rootarea[V_BOOL(v) ? RW_ONE : RW_ZERO]); break;
                default: break;
                }
            }
            info->ReleaseVarDesc(vd);
        }
        put(i, ENUMCOL_VALUE, value ? value : addref(&rootarea[RW_ZILDE]));
        put(i, ENUMCOL_NAME, A(mkwstr(u16(item))));
        put(i, ENUMCOL_DESC, A(mkwstr(u16(desc))));
        SysFreeString(item);
        SysFreeString(desc);
    }
    info->ReleaseTypeAttr(ta);
    protdrop(&e);
}

void readcoclass(ProtectedLocal* lib, ITypeInfo* info, int32_t readflags) {
    TYPEATTR* ta = nullptr;
    if (FAILED(info->GetTypeAttr(&ta))) return;
    W* rec = tlb_findguid(tlb_at(held(lib), LIB_COCLASSES), tg(ta->guid));
    if (!rec) {
        BSTR name = docname(info, MEMBERID_NIL);
        rec = tlb_newcoclass(lib, tg(ta->guid), name ? u16(name) : u"");
        SysFreeString(name);
    }
    ProtectedLocal co;
    hold(&co, rec);
    for (UINT i = 0; i < ta->cImplTypes; i++) {
        HREFTYPE h;
        ITypeInfo* ref = nullptr;
        if (FAILED(info->GetRefTypeOfImplType(i, &h)) || FAILED(info->GetRefTypeInfo(h, &ref))) continue;
        TYPEATTR* ra = nullptr;
        TYPEKIND kind = TKIND_MAX;
        if (SUCCEEDED(ref->GetTypeAttr(&ra))) {
            kind = ra->typekind;
            ref->ReleaseTypeAttr(ra);
        }
        INT flags = 0;
        keep(ref);
        if ((kind == TKIND_INTERFACE || kind == TKIND_DISPATCH) && SUCCEEDED(info->GetImplTypeFlags(i, &flags)))
            readiface(lib, &co, ref, flags, readflags);
        unkeep();
        ref->Release();
    }
    info->ReleaseTypeAttr(ta);
    protdrop(&co);
}

}  // namespace

void tlb_regdesc(const GUID& libid, int32_t major, int32_t minor, wchar_t out[128]) {
    char16_t id[39];
    tlb_guidtext(tg(libid), id);
    wchar_t key[80];
    std::swprintf(key, 80, L"TypeLib\\%ls\\%i.%i", reinterpret_cast<const wchar_t*>(id), int(major), int(minor));
    out[0] = 0;
    HKEY k;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return;
    DWORD type = 0, bytes = 255;
    if (RegQueryValueExW(k, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        bytes = 0;
    out[bytes / sizeof(wchar_t) < 128 ? bytes / sizeof(wchar_t) : 127] = 0;
    RegCloseKey(k);
}

HRESULT tlb_loadreg(const wchar_t* libid, const wchar_t* version, const wchar_t* lcid, ITypeLib** out) {
    *out = nullptr;
    long major = 1, minor = 0;
    if (version && *version) {
        wchar_t* end = nullptr;
        major = std::wcstol(version, &end, 10);
        minor = end && *end == L'.' ? std::wcstol(end + 1, nullptr, 10) : 0;
    }
    const LCID locale = lcid && *lcid ? LCID(std::wcstoul(lcid, nullptr, 10)) : 0;
    CLSID id;
    HRESULT hr = CLSIDFromString(const_cast<LPOLESTR>(libid), &id);
    if (FAILED(hr)) return hr;
    return LoadRegTypeLib(id, WORD(major), WORD(minor), locale, out);
}

W* tlb_read(ITypeLib* typelib, const TLIBATTR* attr, int32_t readflags) {
    install();
    Region region;
    regionbegin(&region, true);
    wchar_t desc[128];
    tlb_regdesc(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, desc);
    ProtectedLocal lib;
    protpush(&lib, A(mkwstr(u16(desc))));
    W* made = tlb_new(tg(attr->guid), attr->wMajorVerNum, attr->wMinorVerNum, int32_t(attr->lcid), readflags);
    tlb_slot(made, LIB_NAME) = lib.pocket;
    // on the list from the start: a type that refers back to this library finds it there
    tlb_pushloaded(made);
    pcount(made)++;
    lib.pocket = A(made);
    if (!(readflags & TLRF_NAMESONLY)) {
        static const struct {
            const char16_t* text;
            TYPEKIND kind;
            int32_t flags;   // -1: none, else added to the read flags
        } passes[] = {{u"Reading Enums", TKIND_ENUM, 0},          {u"Reading CoClasses", TKIND_COCLASS, -1},
                      {u"Reading Interfaces", TKIND_DISPATCH, 0}, {u"Reading Contents", TKIND_COCLASS, TLRF_MEMBERS},
                      {u"Reading Interfaces", TKIND_DISPATCH, TLRF_MEMBERS}};
        const UINT n = typelib->GetTypeInfoCount();
        for (const auto& pass : passes) {
            progress(readflags, pass.text);
            for (UINT i = 0; i < n && !interrupted(); i++) {
                TYPEKIND kind;
                ITypeInfo* info = nullptr;
                if (FAILED(typelib->GetTypeInfoType(i, &kind)) || kind != pass.kind) continue;
                if (FAILED(typelib->GetTypeInfo(i, &info))) continue;
                const int32_t flags = pass.flags < 0 ? 0 : readflags | pass.flags;
                keep(info);
                if (kind == TKIND_ENUM) readenum(&lib, info);
                else if (kind == TKIND_COCLASS) readcoclass(&lib, info, flags);
                else readiface(&lib, nullptr, info, IMPLTYPEFLAG_FDEFAULT, flags);
                unkeep();
                info->Release();
            }
        }
        progress(readflags, u"");
    }
    regionend(&region);
    if (interrupted()) {
        tlb_unload(held(&lib));
        protdrop(&lib);
        return tlb_first();
    }
    W* result = held(&lib);
    protdrop(&lib);   // the list keeps it
    return result;
}

W* tlb_forlib(W* current, ITypeLib* typelib, int32_t readflags) {
    install();
    TLIBATTR* la = nullptr;
    if (FAILED(typelib->GetLibAttr(&la))) return nullptr;
    const TlibGuid id = tg(la->guid);
    const TlibLibraryRaw* cur = current ? tlb_raw<TlibLibraryRaw>(current) : nullptr;
    W* lib = nullptr;
    if (!cur || !guideq(cur->libid, id) || cur->major != la->wMajorVerNum || cur->minor != la->wMinorVerNum) {
        tlb_stdole();
        lib = tlb_findlib(id, la->wMajorVerNum, la->wMinorVerNum);
        if (!lib) lib = tlb_read(typelib, la, readflags);
    }
    typelib->ReleaseTLibAttr(la);
    return lib;
}

W* tlb_stdole() {
    bool loaded = false;
    for (W* l = tlb_first(); l && !loaded; l = tlb_next(l)) loaded = guideq(tlb_raw<TlibLibraryRaw>(l)->libid, tlb_stdoleid);
    ITypeLib* tl = nullptr;
    if (!loaded && SUCCEEDED(LoadRegTypeLib(gg(tlb_stdoleid), 2, 0, 0, &tl))) {
        TLIBATTR* la = nullptr;
        if (SUCCEEDED(tl->GetLibAttr(&la))) {
            tlb_read(tl, la, TLRF_QUIET);
            tl->ReleaseTLibAttr(la);
        }
        tl->Release();
    }
    return tlb_unknowntypes();
}

ITypeLib* tlb_typelibof(W* lib) {
    if (!lib) return nullptr;
    TlibLibraryRaw* raw = tlb_raw<TlibLibraryRaw>(lib);
    if (!raw->typelib) {
        ITypeLib* tl = nullptr;
        if (SUCCEEDED(LoadRegTypeLib(gg(raw->libid), WORD(raw->major), WORD(raw->minor), LCID(raw->lcid), &tl)))
            raw->typelib = tl;
    }
    return static_cast<ITypeLib*>(raw->typelib);
}

ITypeInfo* tlb_ifaceinfo(W* rec) { return rec ? infoof(rec) : nullptr; }
ITypeInfo* tlb_enuminfo(W* rec) { return rec ? infoof(rec) : nullptr; }

W* tlb_findiface(W* lib, const GUID& iid, bool load, int32_t readflags) {
    install();
    if (!lib) {
        for (W* l = tlb_first(); l; l = tlb_next(l))
            if (W* f = findhere(l, tg(iid))) return f;
        return nullptr;
    }
    if (W* f = findhere(lib, tg(iid))) return f;
    ITypeLib* tl = load ? tlb_typelibof(lib) : nullptr;
    ITypeInfo* info = nullptr;
    if (!tl || FAILED(tl->GetTypeInfoOfGuid(iid, &info))) return nullptr;
    Region region;
    regionbegin(&region, false);
    keep(info);
    ProtectedLocal l;
    hold(&l, lib);
    readiface(&l, nullptr, info, 0, readflags);
    W* f = readiface(&l, nullptr, info, 0, readflags | TLRF_MEMBERS);
    protdrop(&l);
    unkeep();
    regionend(&region);
    info->Release();
    return f;
}

TlibObjectServices tlibobjsvc = {nullptr, nullptr, nullptr};

W* tlb_ofdispatch(int32_t object, IDispatch* dispatch) {
    install();
    const int32_t locale = tlibobjsvc.locale ? tlibobjsvc.locale(object) : -1;
    ITypeInfo* info = nullptr;
    if (FAILED(dispatch->GetTypeInfo(0, locale < 0 ? LOCALE_SYSTEM_DEFAULT : LCID(locale), &info)) || !info)
        return nullptr;
    const int32_t readflags = tlibobjsvc.fullread && tlibobjsvc.fullread(object) ? 0 : TLRF_NAMESONLY;
    TYPEATTR* ta = nullptr;
    ITypeLib* tl = nullptr;
    UINT index;
    W* lib = nullptr;
    if (SUCCEEDED(info->GetTypeAttr(&ta))) {
        char16_t text[39];
        tlb_guidtext(tg(ta->guid), text);
        if (tlibobjsvc.setiid) tlibobjsvc.setiid(object, text);
        const GUID iid = ta->guid;
        info->ReleaseTypeAttr(ta);
        Region region;
        regionbegin(&region, false);
        keep(info);
        if (SUCCEEDED(info->GetContainingTypeLib(&tl, &index))) {
            keep(tl);
            lib = tlb_forlib(nullptr, tl, readflags);
            if (lib && !tlb_findiface(lib, iid, false, readflags)) {
                ProtectedLocal l;
                hold(&l, lib);
                readiface(&l, nullptr, info, 0, readflags);
                readiface(&l, nullptr, info, 0, readflags | TLRF_MEMBERS);
                lib = held(&l);
                protdrop(&l);
            }
            unkeep();
            tl->Release();
        }
        unkeep();
        regionend(&region);
    }
    info->Release();
    return lib;
}

W* tlb_srciface(int32_t readflags, ITypeInfo* info) {
    install();
    TYPEATTR* ta = nullptr;
    if (FAILED(info->GetTypeAttr(&ta))) return nullptr;
    const TlibGuid iid = tg(ta->guid);
    info->ReleaseTypeAttr(ta);
    ITypeLib* tl = nullptr;
    UINT index;
    if (FAILED(info->GetContainingTypeLib(&tl, &index))) return nullptr;
    W* lib = tlb_forlib(nullptr, tl, 0);
    tl->Release();
    if (lib && !tlb_findguid(tlb_at(lib, LIB_SRCIFACES), iid)) {
        Region region;
        regionbegin(&region, false);
        ProtectedLocal l;
        hold(&l, lib);
        readiface(&l, nullptr, info, IMPLTYPEFLAG_FSOURCE, readflags);
        readiface(&l, nullptr, info, IMPLTYPEFLAG_FSOURCE, readflags | TLRF_MEMBERS);
        lib = held(&l);
        protdrop(&l);
        regionend(&region);
    }
    return lib;
}

namespace {

// The documentation of member id of a type info and its help file, each in
// a shared buffer of 1024 characters (both empty without type info).
const char16_t* docof(ITypeInfo* info, MEMBERID id, const char16_t** helpfile, uint32_t* helpcontext) {
    static char16_t doc[1024], help[1024];
    doc[0] = help[0] = 0;
    *helpfile = help;
    BSTR d = nullptr, h = nullptr;
    DWORD context = 0;
    if (info && SUCCEEDED(info->GetDocumentation(id, nullptr, &d, &context, &h))) {
        if (helpcontext) *helpcontext = context;
        auto copy = [](char16_t* to, BSTR from) {
            size_t k = 0;
            for (; from && from[k] && k < 1023; k++) to[k] = char16_t(from[k]);
            to[k] = 0;
        };
        copy(doc, d);
        copy(help, h);
        SysFreeString(d);
        SysFreeString(h);
    }
    return doc;
}

const char16_t* enumdoc(W* enm, const char16_t** helpfile, uint32_t* helpcontext) {
    return docof(tlb_enuminfo(enm), MEMBERID_NIL, helpfile, helpcontext);
}

}  // namespace

W* tlb_srcofobj(int32_t object, const GUID& iid) {
    W* lib = tlibquerysvc.objectlibrary ? tlibquerysvc.objectlibrary(object) : nullptr;
    if (!lib || tlb_findguid(tlb_at(lib, LIB_SRCIFACES), tg(iid))) return lib;
    ITypeLib* tl = tlb_typelibof(lib);
    ITypeInfo* info = nullptr;
    if (!tl || FAILED(tl->GetTypeInfoOfGuid(iid, &info))) return lib;
    Region region;
    regionbegin(&region, false);
    keep(info);
    lib = tlb_srciface(0, info);
    unkeep();
    regionend(&region);
    info->Release();
    return lib;
}

const char16_t* tlb_memberdoc(W* iface, int32_t dispid, const char16_t** helpfile, uint32_t* helpcontext) {
    return docof(tlb_ifaceinfo(iface), dispid, helpfile, helpcontext);
}
