#include "ole/tlibrec.h"

#include <cstring>
#include <cwctype>
#include <initializer_list>
#include <string>

#include "appshell/msgbox.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "ole/vtnames.h"

TlibComServices tlibcom = {nullptr};

// {00020430-0000-0000-C000-000000000046} and {2FC63BCB-E45E-4C5F-88FB-151EC1EAB457}, as GUID bytes.
const TlibGuid tlb_stdoleid = {{0x30, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const TlibGuid tlb_unknownid = {{0xCB, 0x3B, 0xC6, 0x2F, 0x5E, 0xE4, 0x5F, 0x4C, 0x88, 0xFB, 0x15, 0x1E, 0xC1, 0xEA, 0xB4, 0x57}};

// {66504301-BE0F-101A-8BBB-00AA00300CAB} and its neighbours, and {BEF6E003-A874-101A-8BBA-00AA00300CAB}.
#define OLEALIAS(b0) {{b0, 0x43, 0x50, 0x66, 0x0F, 0xBE, 0x1A, 0x10, 0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}}
const TlibAlias tlb_aliases[6] = {
    {u"OLE_COLOR", VTC_COLOR, true, OLEALIAS(0x01)},
    {u"OLE_HANDLE", VTC_HANDLE, true, OLEALIAS(0x13)},
    {u"OLE_XPOS_PIXELS", VTC_COORD, true, OLEALIAS(0x02)},
    {u"OLE_YPOS_PIXELS", VTC_COORD, true, OLEALIAS(0x03)},
    {u"IPictureDisp", VTC_PICTURE, false, {}},
    {u"IFontDisp", VTC_FONT, true,
     {{0x03, 0xE0, 0xF6, 0xBE, 0x74, 0xA8, 0x1A, 0x10, 0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}}},
};
#undef OLEALIAS

int32_t tlb_aliascode(const TlibGuid& g) {
    for (const TlibAlias& a : tlb_aliases)
        if (a.hasguid && guideq(a.guid, g)) return a.code;
    return 0;
}

int32_t tlb_busy;

void** tlb_comword(W* r) {
    switch (ptag(r)) {
    case TAG_TLIBLIBRARY: return &tlb_raw<TlibLibraryRaw>(r)->typelib;
    case TAG_TLIBENUM: return &tlb_raw<TlibEnumRaw>(r)->typeinfo;
    case TAG_TLIBIFACE:
    case TAG_TLIBSRCIFACE: return &tlb_raw<TlibIfaceRaw>(r)->typeinfo;
    case TAG_TLIBCOCLASS: return &tlb_raw<TlibCoClassRaw>(r)->typeinfo;
    default: return nullptr;
    }
}

namespace {

void dropcom(W* r) {
    void** w = tlb_comword(r);
    if (w && *w && tlibcom.release) tlibcom.release(*w);
    if (w) *w = nullptr;
}

}  // namespace

W* tlb_record(uint32_t tag, W words, W nslots) {
    relhook_tlib = dropcom;
    W* r = getspace(words);
    std::memset(r + 1, 0, size_t(words - 1) * sizeof(W));
    kindword(r) = tag;
    pcount(r) = 1;
    r[4] = nslots;
    return r;
}

W* tlb_pushnew(ProtectedLocal* owner, int s, uint32_t tag, const char16_t* name) {
    ProtectedLocal nm;
    protpush(&nm, A(mkwstr(name)));
    const bool iface = tag == TAG_TLIBIFACE || tag == TAG_TLIBSRCIFACE;
    W* r = iface ? tlb_record(tag, 16, 7) : tlb_record(tag, 11, tag == TAG_TLIBENUM ? 2 : 3);
    W* o = P(owner->pocket);
    r[3] = tlb_slot(o, s);
    tlb_slot(o, s) = A(r);
    tlb_slot(r, 1) = nm.pocket;
    nm.pocket = 0;
    protdrop(&nm);
    return r;
}

W* tlb_new(const TlibGuid& libid, int32_t major, int32_t minor, int32_t lcid, int32_t readflags) {
    W* r = tlb_record(TAG_TLIBLIBRARY, 18, 6);
    TlibLibraryRaw* raw = tlb_raw<TlibLibraryRaw>(r);
    raw->libid = libid;
    raw->one = 1;
    raw->major = major;
    raw->minor = minor;
    raw->lcid = lcid;
    raw->readflags = readflags;
    return r;
}

void tlb_pushloaded(W* lib) {
    lib[3] = stateentry(SE_TLIBS);
    stateentry(SE_TLIBS) = A(lib);
}

namespace {

W* newguided(ProtectedLocal* lib, int s, uint32_t tag, const TlibGuid& g, const char16_t* name) {
    W* r = tlb_pushnew(lib, s, tag, name);
    *tlb_raw<TlibGuid>(r) = g;
    return r;
}

}  // namespace

W* tlb_newenum(ProtectedLocal* lib, const TlibGuid& guid, const char16_t* name) {
    return newguided(lib, LIB_ENUMS, TAG_TLIBENUM, guid, name);
}
W* tlb_newiface(ProtectedLocal* lib, const TlibGuid& iid, const char16_t* name) {
    return newguided(lib, LIB_IFACES, TAG_TLIBIFACE, iid, name);
}
W* tlb_newsrciface(ProtectedLocal* lib, const TlibGuid& iid, const char16_t* name) {
    return newguided(lib, LIB_SRCIFACES, TAG_TLIBSRCIFACE, iid, name);
}
W* tlb_newcoclass(ProtectedLocal* lib, const TlibGuid& clsid, const char16_t* name) {
    return newguided(lib, LIB_COCLASSES, TAG_TLIBCOCLASS, clsid, name);
}

W* tlb_newmembers(int n) { return n ? tlb_record(TAG_TLIBMEMBERS, 5 + 4 * W(n), 3 * W(n)) : nullptr; }
W* tlb_newtypes(int k) { return tlb_record(TAG_TLIBTYPES, 5 + W(k) + (W(k) + 1) / 2, k); }

void tlb_pushlink(ProtectedLocal* owner, int s, W* target) {
    ProtectedLocal t;
    protpush(&t, A(target));
    pcount(target)++;   // the link's reference
    W* l = tlb_record(TAG_TLIBLINK, 6, 1);
    tlb_slot(l, LINK_TO) = t.pocket;
    t.pocket = 0;
    protdrop(&t);
    W* o = P(owner->pocket);
    l[3] = tlb_slot(o, s);
    tlb_slot(o, s) = A(l);
}

W* tlb_namestext(const char16_t* const* names, int n) {
    UW len = 0;
    for (int i = 0; i < n; i++) len += (names[i] ? std::char_traits<char16_t>::length(names[i]) : 0) + 1;
    W* t = getarray(ET_WCHAR16, 1, len);
    char16_t* d = static_cast<char16_t*>(pdata(t));
    for (int i = 0; i < n; i++) {
        for (const char16_t* s = names[i]; s && *s; s++) *d++ = *s;
        *d++ = 0;
    }
    return t;
}

W* tlb_findlib(const TlibGuid& libid, int32_t major, int32_t minor) {
    for (W* l = tlb_first(); l; l = tlb_next(l)) {
        const TlibLibraryRaw* raw = tlb_raw<TlibLibraryRaw>(l);
        if (guideq(raw->libid, libid) && raw->major == major && raw->minor == minor) return l;
    }
    return nullptr;
}

W* tlb_unknowntypes() {
    if (W* l = tlb_findlib(tlb_unknownid, 1, 0)) return l;
    ProtectedLocal nm;
    protpush(&nm, A(mkwstr(u"Unknown Types")));
    W* l = tlb_new(tlb_unknownid, 1, 0, 0, 0);
    tlb_slot(l, LIB_NAME) = nm.pocket;
    nm.pocket = 0;
    protdrop(&nm);
    tlb_pushloaded(l);
    return l;
}

void tlb_guidtext(const TlibGuid& g, char16_t out[39]) {
    static const char hex[] = "0123456789ABCDEF";
    // Data1, Data2 and Data3 are little-endian words; the last eight bytes are in order.
    static const int8_t order[] = {3, 2, 1, 0, -1, 5, 4, -1, 7, 6, -1, 8, 9, -1, 10, 11, 12, 13, 14, 15};
    int k = 0;
    out[k++] = u'{';
    for (int8_t b : order) {
        if (b < 0) {
            out[k++] = u'-';
            continue;
        }
        out[k++] = char16_t(hex[g.b[b] >> 4]);
        out[k++] = char16_t(hex[g.b[b] & 15]);
    }
    out[k++] = u'}';
    out[k] = 0;
}

W* tlb_newunknown(ProtectedLocal* lib, const TlibGuid& iid) {
    char16_t text[39];
    tlb_guidtext(iid, text);
    return tlb_newiface(lib, iid, text);
}

char32_t tlb_char(W* text, UW i) {
    const void* d = pdata(text);
    switch (ptype(text)) {
    case ET_WCHAR16: return static_cast<const uint16_t*>(d)[i];
    case ET_WCHAR32: return static_cast<const uint32_t*>(d)[i];
    default: return static_cast<const uint8_t*>(d)[i];
    }
}

UW tlb_len(W* text) { return text && (typeinfo[ptype(text)].flags & TF_CHAR) ? pocketcount(text) : 0; }

bool tlb_nameis(W* r, const char16_t* name, size_t n) {
    W* t = tlb_at(r, 1);
    if (tlb_len(t) != n) return false;
    for (size_t i = 0; i < n; i++)
        if (tlb_char(t, i) != name[i]) return false;
    return true;
}

W* tlb_findnamed(W* first, const char16_t* name, size_t n) {
    for (W* r = first; r; r = tlb_next(r))
        if (tlb_nameis(r, name, n)) return r;
    return nullptr;
}

W* tlb_findenum(W* lib, const char16_t* name, size_t n) {
    for (W* e = lib ? tlb_at(lib, LIB_ENUMS) : nullptr; e; e = tlb_next(e)) {
        W* t = tlb_at(e, ENUM_NAME);
        UW m = tlb_len(t);
        if (m > n) m = n;
        UW i = 0;
        while (i < m && std::towlower(wint_t(tlb_char(t, i))) == std::towlower(wint_t(name[i]))) i++;
        if (i == m) return e;
    }
    return nullptr;
}

W* tlb_findguid(W* first, const TlibGuid& g) {
    for (W* r = first; r; r = tlb_next(r))
        if (guideq(*tlb_raw<TlibGuid>(r), g)) return r;
    return nullptr;
}

W* tlb_holder(W* r) {
    static const int lists[] = {LIB_IFACES, LIB_ENUMS, LIB_SRCIFACES, LIB_COCLASSES};
    for (int s : lists)
        for (W* l = tlb_first(); l; l = tlb_next(l))
            for (W* q = tlb_at(l, s); q; q = tlb_next(q))
                if (q == r) return l;
    return nullptr;
}

namespace {

// Take record r out of the list whose head is in slot head and drop the list's reference.
void droplisted(W* head, W* r) {
    for (W* at = head; isref(*at); at = &P(*at)[3]) {
        if (P(*at) != r) continue;
        *at = r[3];
        r[3] = 0;
        W v = A(r);
        _relpref(&v);
        return;
    }
}

// Empty the type positions of every member of the interfaces on a list.
void cuttypes(W* first) {
    for (W* f = first; f; f = tlb_next(f))
        for (int s = IF_PROPS; s <= IF_METHODS; s++) {
            W* m = tlb_at(f, s);
            for (int i = 0; i < tlb_nmembers(m); i++)
                for (W t : {tlb_ptypes(m, i), tlb_result(m, i)})
                    if (isref(t))
                        for (int j = 1; j <= tlb_npos(P(t)); j++)
                            if (isref(tlb_slot(P(t), j))) _relpref(&tlb_slot(P(t), j));
        }
}

}  // namespace

void tlb_unload(W* lib) {
    for (W* l = tlb_first(); l; l = tlb_next(l))
        for (W* k = tlb_at(l, LIB_REFERENCED); k;) {
            W* after = tlb_next(k);
            if (tlb_at(k, LINK_TO) == lib) droplisted(&tlb_slot(l, LIB_REFERENCED), k);
            k = after;
        }
    cuttypes(tlb_at(lib, LIB_IFACES));
    cuttypes(tlb_at(lib, LIB_SRCIFACES));
    while (W* k = tlb_at(lib, LIB_REFERENCED)) {
        W* other = tlb_at(k, LINK_TO);
        W keep = A(other);   // a reference while the link goes
        pcount(other)++;
        droplisted(&tlb_slot(lib, LIB_REFERENCED), k);
        bool listed = false;
        for (W* l = tlb_first(); l && !listed; l = tlb_next(l)) listed = l == other;
        bool onlylisted = listed && pcount(other) == 2;
        _relpref(&keep);
        if (onlylisted) tlb_unload(other);
    }
    droplisted(&stateentry(SE_TLIBS), lib);
}

int tlb_unloadask(const TlibGuid& libid) {
    W* lib = nullptr;
    for (W* l = tlb_first(); l && !lib; l = tlb_next(l))
        if (guideq(tlb_raw<TlibLibraryRaw>(l)->libid, libid)) lib = l;
    if (!lib) return 0;
    if (pcount(lib) > 1 &&
        boxshow(nullptr, u"This Type Library is in use. Do you want to unload it anyway?", u"Quorel Vessa-64",
                MB_YESNOBOX | MB_QUESTIONICON | MB_TASKMODALBOX, BOX_YES) != BOX_YES)
        return 0;
    tlb_unload(lib);
    return 1;
}
