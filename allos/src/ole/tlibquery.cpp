#include "ole/tlibquery.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <cwctype>
#include <initializer_list>

#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "ole/tlibrec.h"
#include "ole/vtnames.h"

TlibQueryServices tlibquerysvc = {nullptr, nullptr, nullptr, nullptr};

namespace {

// The member table slot of each of the pairs 0 to 4.
constexpr int pairslot[5] = {IF_METHODS, IF_PROPS, IF_GET, IF_PUT, IF_PUTREF};
// The lookup pairs in the order of a kept record's slots and rows.
constexpr int savedpairs[8] = {LK_METHOD, LK_PROP, LK_GET, LK_PUT, LK_PUTREF, LK_ENUMITEM, LK_ENUM, LK_EVENT};

bool sameletter(char32_t a, char32_t b, bool ignorecase) {
    return a == b || (ignorecase && std::towlower(wint_t(a)) == std::towlower(wint_t(b)));
}

W* namesof(W* m, int i) { return isref(tlb_names(m, i)) ? P(tlb_names(m, i)) : nullptr; }
W* typesof(W* m, int i) { return isref(tlb_ptypes(m, i)) ? P(tlb_ptypes(m, i)) : nullptr; }
W* resultof(W* m, int i) { return isref(tlb_result(m, i)) ? P(tlb_result(m, i)) : nullptr; }
int nparams(W* m, int i) { return tlb_npos(typesof(m, i)); }

// Whether a character array equals the character vector t (of any width) ignoring case.
bool textis(W* array, W* t) {
    UW n = tlb_len(array);
    if (n != tlb_len(t) || (n && !(typeinfo[ptype(array)].flags & TF_CHAR))) return false;
    for (UW i = 0; i < n; i++)
        if (!sameletter(tlb_char(array, i), tlb_char(t, i), true)) return false;
    return true;
}

// Whether name[0..n) equals the character vector t exactly.
bool exactly(W* t, const char16_t* name, size_t n) {
    if (tlb_len(t) != n) return false;
    for (size_t i = 0; i < n; i++)
        if (tlb_char(t, i) != name[i]) return false;
    return true;
}

W* cell(W* items, UW row, int col) {
    W v = static_cast<W*>(pdata(items))[row * ENUMCOLS + UW(col)];
    return isref(v) ? P(v) : nullptr;
}
UW itemrows(W* e) {
    W* items = tlb_at(e, ENUM_ITEMS);
    return items && prank(items) == 2 ? pshape(items)[0] : 0;
}

// A new wchar16 vector of name n of the names text in slot names of the
// member table held by holder.
W nameitem(ProtectedLocal* holder, int slot, int row, int n) {
    UW len;
    long at = tlb_nthname(namesof(tlb_at(P(holder->pocket), slot), row), n, &len);
    if (at < 0 || !len) return A(mkwstr(nullptr));
    W* s = getarray(ET_WCHAR16, 1, len);
    W* names = namesof(tlb_at(P(holder->pocket), slot), row);   // after the allocation
    char16_t* d = static_cast<char16_t*>(pdata(s));
    for (UW k = 0; k < len; k++) d[k] = char16_t(tlb_char(names, UW(at) + k));
    return A(s);
}

// An empty name list: its prototype is the empty character vector.
W* emptynames() {
    W* v = getarray(ET_NESTED, 1, 0);
    static_cast<W*>(pdata(v))[0] = A(mkwstr(nullptr));   // shared: nothing is allocated
    return v;
}

}  // namespace

// ---- lookups ------------------------------------------------------------------------

void tlb_lookupinit(TlibLookup* l) { protpushn(l->pair, LK_PAIRS); }

void tlb_lookupdone(TlibLookup* l) { prot_cutback(&l->pair[LK_PAIRS - 1]); }

void tlb_setpair(TlibLookup* l, int k, W* rec, int32_t row) {
    W& slot = l->pair[k].pocket;
    if (isref(slot)) _relpref(&slot);
    if (rec) pcount(rec)++;
    slot = A(rec);
    l->pair[k].spare = row;
}

W* tlb_lookupsave(TlibLookup* l) {
    W* r = tlb_record(TAG_TLIBLOOKUP, 22, 9);
    W* rows = r + 14;
    for (int s = 0; s < 8; s++) {
        W* rec = tlb_pairrec(l, savedpairs[s]);
        if (rec) pcount(rec)++;
        tlb_slot(r, s + 1) = A(rec);
        rows[s] = tlb_pairrow(l, savedpairs[s]);
    }
    return r;
}

void tlb_lookupload(TlibLookup* l, W* rec) {
    for (int s = 0; s < 8; s++) tlb_setpair(l, savedpairs[s], tlb_at(rec, s + 1), int32_t(rec[14 + s]));
}

// ---- names --------------------------------------------------------------------------

int tlb_namecmp(const char16_t* name, size_t n, W* names, bool ignorecase) {
    UW len;
    long at = tlb_nthname(names, 0, &len);
    if (at < 0 || len != n) return 1;
    for (size_t i = 0; i < n; i++)
        if (!sameletter(tlb_char(names, i), name[i], ignorecase)) return 1;
    return 0;
}

long tlb_nthname(W* names, int n, UW* length) {
    UW total = tlb_len(names), at = 0;
    for (int k = 0; k < n; k++) {
        while (at < total && tlb_char(names, at)) at++;
        if (at >= total) return -1;
        at++;
    }
    if (at >= total) return -1;
    UW end = at;
    while (end < total && tlb_char(names, end)) end++;
    *length = end - at;
    return long(at);
}

const char16_t* tlb_nthnamew(W* names, int n) {
    static char16_t buf[256];
    UW len = 0;
    long at = tlb_nthname(names, n, &len);
    if (at < 0) len = 0;
    if (len > 255) len = 255;
    for (UW k = 0; k < len; k++) buf[k] = char16_t(tlb_char(names, UW(at) + k));
    buf[len] = 0;
    return buf;
}

int tlb_nargs(W* members, int row) {
    W* t = typesof(members, row);
    int n = 0;
    for (int j = 0; j < tlb_npos(t); j++)
        if (!(tlb_pos(t, j)->flags & TLPF_RETVAL)) n++;
    return n;
}

int tlb_lookupnargs(TlibLookup* l) {
    if (W* m = tlb_pairrec(l, LK_GET)) return tlb_nargs(m, tlb_pairrow(l, LK_GET));
    if (W* m = tlb_pairrec(l, LK_METHOD)) return tlb_nargs(m, tlb_pairrow(l, LK_METHOD));
    return 0;
}

int tlb_syntax(W* rec) {
    int mask = 0;
    for (int k = LK_METHOD; k <= LK_PUTREF; k++) {
        W* m = tlb_at(rec, k + 1);
        if (!m) continue;
        int row = int(rec[14 + k]);
        W* types = typesof(m, row);
        if (tlb_entry(m, row)->flags & 1) {
            mask |= 60;
        } else if (k == LK_PUT || k == LK_PUTREF) {
            mask |= tlb_npos(types) >= 2 ? 28 : types ? 4 : 0;
        } else {
            W* res = resultof(m, row);
            if (!res || !tlb_npos(res)) {
                mask |= types ? 4 : 0;
                continue;
            }
            int base = uint16_t(tlb_pos(res, 0)->type) & 0xFFF;
            if (base == 9 || base == 13 || base == VTC_COCLASS) mask |= types ? 124 : 96;
            else if (base == 12) mask |= types ? 60 : 32;
            else mask |= types ? 36 : 32;
        }
    }
    return mask;
}

// ---- member lookup ------------------------------------------------------------------

namespace {

// The acceptance rule of a table's match.
using Accept = bool (*)(W* m, int row, bool flag);

// The first acceptable row of table slot whose name matches: into pair k
// with bit; an unacceptable match sets the partial flag.
int findin(W* iface, int slot, int k, int bit, const char16_t* name, size_t n, TlibLookup* l, bool flag,
           bool ignorecase, int* partial, Accept accept) {
    W* m = tlb_at(iface, slot);
    for (int i = 0; i < tlb_nmembers(m); i++) {
        if (tlb_namecmp(name, n, namesof(m, i), ignorecase)) continue;
        if (accept && !accept(m, i, flag)) {
            *partial = 1;
            continue;
        }
        if (l) tlb_setpair(l, k, m, i);
        return bit;
    }
    return 0;
}

bool getnoargs(W* m, int i, bool noargs) {
    W* t = typesof(m, i);
    return !noargs || !tlb_npos(t) || (tlb_npos(t) == 1 && (tlb_pos(t, 0)->flags & TLPF_RETVAL));
}
bool putnoargs(W* m, int i, bool noargs) { return !noargs || nparams(m, i) == 1; }
bool getwithargs(W* m, int i, bool withargs) { return !withargs || nparams(m, i) > 0; }
bool putwithargs(W* m, int i, bool withargs) { return !withargs || nparams(m, i) >= 2; }

struct Search {
    int slot, pair, bit;
    Accept accept;
};
const Search propsearch[] = {{IF_PROPS, LK_PROP, 1, nullptr},
                             {IF_GET, LK_GET, 2, getnoargs},
                             {IF_PUT, LK_PUT, 4, putnoargs},
                             {IF_PUTREF, LK_PUTREF, 8, putnoargs}};
const Search callsearch[] = {{IF_METHODS, LK_METHOD, 1, nullptr},
                             {IF_GET, LK_GET, 2, getwithargs},
                             {IF_PUT, LK_PUT, 4, putwithargs},
                             {IF_PUTREF, LK_PUTREF, 8, putwithargs}};

// partialbits: the finds that also set the partial flag.
int findby(const Search (&order)[4], W* iface, const char16_t* name, size_t n, TlibLookup* l, bool flag,
           bool ignorecase, int* partial, int partialbits) {
    int found = 0, part = 0;
    if (iface)
        for (const Search& s : order) {
            found |= findin(iface, s.slot, s.pair, s.bit, name, n, l, flag, ignorecase, &part, s.accept);
            if (found && !l) break;   // only testing
        }
    if (found & partialbits) part = 1;
    if (partial) *partial = part;
    return found;
}

}  // namespace

int tlb_findprop(W* iface, const char16_t* name, size_t n, TlibLookup* l, bool noargs, bool ignorecase, int* partial) {
    return findby(propsearch, iface, name, n, l, noargs, ignorecase, partial, 15);
}

int tlb_findcall(W* iface, const char16_t* name, size_t n, TlibLookup* l, bool withargs, bool ignorecase, int* partial) {
    return findby(callsearch, iface, name, n, l, withargs, ignorecase, partial, 14);
}

int tlb_findvalue(W* iface, TlibLookup* l) {
    static const Search order[] = {{IF_PROPS, LK_PROP, 1, nullptr},
                                   {IF_GET, LK_GET, 2, nullptr},
                                   {IF_PUT, LK_PUT, 4, nullptr},
                                   {IF_PUTREF, LK_PUTREF, 8, nullptr},
                                   {IF_METHODS, LK_METHOD, 16, nullptr}};
    int found = 0;
    for (const Search& s : order) {
        W* m = iface ? tlb_at(iface, s.slot) : nullptr;
        for (int i = tlb_nmembers(m) - 1; i >= 0; i--)
            if (tlb_entry(m, i)->dispid == 0) {
                if (l) tlb_setpair(l, s.pair, m, i);
                found |= s.bit;
                break;
            }
    }
    return found;
}

// ---- enumerations ---------------------------------------------------------------------

int tlb_findenumname(W* lib, const char16_t* name, size_t n, TlibLookup* l) {
    for (W* e = lib ? tlb_at(lib, LIB_ENUMS) : nullptr; e; e = tlb_next(e))
        if (exactly(tlb_at(e, ENUM_NAME), name, n)) {
            tlb_setpair(l, LK_ENUM, e, 0);
            return 1;
        }
    return 0;
}

int tlb_findenumitem(W* lib, const char16_t* name, size_t n, TlibLookup* l) {
    for (W* e = lib ? tlb_at(lib, LIB_ENUMS) : nullptr; e; e = tlb_next(e)) {
        W* items = tlb_at(e, ENUM_ITEMS);
        for (UW r = 0; r < itemrows(e); r++)
            if (exactly(cell(items, r, ENUMCOL_NAME), name, n) || exactly(cell(items, r, ENUMCOL_DESC), name, n)) {
                tlb_setpair(l, LK_ENUMITEM, e, int32_t(r));
                return 1;
            }
    }
    return 0;
}

namespace {

// A search in the library, then depth first in its referenced libraries
// (a library met again is not searched twice).
template <class F>
W* alllibs(W* lib, F find, int depth = 0) {
    if (!lib || depth > 64) return nullptr;
    if (W* hit = find(lib)) return hit;
    for (W* k = tlb_at(lib, LIB_REFERENCED); k; k = tlb_next(k))
        if (W* hit = alllibs(tlb_at(k, LINK_TO), find, depth + 1)) return hit;
    return nullptr;
}

}  // namespace

int tlb_findenumname_all(W* lib, const char16_t* name, size_t n, TlibLookup* l) {
    return alllibs(lib, [&](W* x) { return tlb_findenumname(x, name, n, l) ? x : nullptr; }) != nullptr;
}

int tlb_findenumitem_all(W* lib, const char16_t* name, size_t n, TlibLookup* l) {
    return alllibs(lib, [&](W* x) { return tlb_findenumitem(x, name, n, l) ? x : nullptr; }) != nullptr;
}

W* tlb_enumrows(W* lib, const char16_t* name, size_t n) {
    W* e = alllibs(lib, [&](W* x) { return tlb_findenum(x, name, n); });
    if (!e) return nullptr;
    ProtectedLocal h;
    protpush(&h, A(e));
    pcount(e)++;
    static const int cols[3] = {ENUMCOL_NAME, ENUMCOL_VALUE, ENUMCOL_DESC};
    W v = itemvector(itemrows(e), [&](UW r) {
        return itemvector(3, [&](UW c) {
            W* x = cell(tlb_at(P(h.pocket), ENUM_ITEMS), r, cols[c]);
            W slot = A(x);
            return x ? addref(&slot) : A(mkwstr(nullptr));
        });
    });
    protdrop(&h);
    return P(v);
}

int32_t tlb_enumtype(W record) {
    return isref(record) && ptag(P(record)) == TAG_TLIBENUM ? tlb_raw<TlibEnumRaw>(P(record))->valuetype : -1;
}

W tlb_enumvalue(W* array, W* enm, int32_t* valuetype) {
    if (!enm) return 0;
    if (valuetype) *valuetype = tlb_raw<TlibEnumRaw>(enm)->valuetype;
    W* items = tlb_at(enm, ENUM_ITEMS);
    for (int col : {ENUMCOL_DESC, ENUMCOL_NAME})
        for (UW r = 0; r < itemrows(enm); r++)
            if (textis(array, cell(items, r, col))) {
                W v = A(cell(items, r, ENUMCOL_VALUE));
                return addref(&v);
            }
    return 0;
}

// ---- name lists -----------------------------------------------------------------------

W* tlb_enumnames(W* lib) {
    UW n = 0;
    for (W* e = lib ? tlb_at(lib, LIB_ENUMS) : nullptr; e; e = tlb_next(e)) n++;
    if (!n) return emptynames();
    ProtectedLocal h;
    protpush(&h, A(lib));
    pcount(lib)++;
    W v = itemvector(n, [&](UW i) {
        W* e = tlb_at(P(h.pocket), LIB_ENUMS);
        for (UW k = n - 1 - i; k; k--) e = tlb_next(e);   // oldest first
        W name = tlb_slot(e, ENUM_NAME);
        return isref(name) ? addref(&name) : A(mkwstr(nullptr));
    });
    protdrop(&h);
    return P(v);
}

namespace {

// The names of the rows of the tables in slots, in that order.
W* rownames(W* iface, const int* slots, int nslots) {
    UW n = 0;
    for (int s = 0; s < nslots; s++) n += UW(tlb_nmembers(iface ? tlb_at(iface, slots[s]) : nullptr));
    if (!n) return emptynames();
    ProtectedLocal h;
    protpush(&h, A(iface));
    pcount(iface)++;
    W v = itemvector(n, [&](UW i) {
        int s = 0;
        for (UW rows; i >= (rows = UW(tlb_nmembers(tlb_at(P(h.pocket), slots[s])))); s++) i -= rows;
        return nameitem(&h, slots[s], int(i), 0);
    });
    protdrop(&h);
    return P(v);
}

}  // namespace

W* tlb_methodnames(W* iface) {
    static const int slots[] = {IF_METHODS};
    return rownames(iface, slots, 1);
}

W* tlb_membernames(W* iface) {
    static const int slots[] = {IF_PROPS, IF_GET, IF_PUT, IF_PUTREF};
    return rownames(iface, slots, 4);
}

void tlb_formembers(W* iface, void (*fn)(W* members, int row, void* data), void* data) {
    for (int s : {IF_PROPS, IF_GET, IF_PUT, IF_PUTREF}) {
        W* m = iface ? tlb_at(iface, s) : nullptr;
        for (int i = 0; i < tlb_nmembers(m); i++) fn(m, i, data);
    }
}

// ---- events ---------------------------------------------------------------------------

int tlb_eventbydispid(W* srciface, int32_t dispid, int32_t base, int32_t* number) {
    W* m = srciface ? tlb_at(srciface, IF_METHODS) : nullptr;
    for (int i = 0; i < tlb_nmembers(m); i++)
        if (tlb_entry(m, i)->dispid == dispid) {
            *number = base + i;
            return 1;
        }
    return 0;
}

namespace {

bool connected(int32_t object, W* f) { return tlibquerysvc.connected && tlibquerysvc.connected(object, f); }

}  // namespace

int tlb_eventnumber(W* lib, int32_t object, const void* iid, int32_t dispid, int32_t* number) {
    int32_t base = 0;
    for (W* f = lib ? tlb_at(lib, LIB_SRCIFACES) : nullptr; f; f = tlb_next(f)) {
        const bool asked = iid ? !std::memcmp(iid, &tlb_raw<TlibIfaceRaw>(f)->iid, 16) : connected(object, f);
        if (asked && tlb_eventbydispid(f, dispid, base, number)) return 1;
        base += tlb_nmembers(tlb_at(f, IF_METHODS));
    }
    return 0;
}

int tlb_findevent(W* lib, int32_t object, const char16_t* name, size_t n, int32_t* number, W** srciface,
                  bool ignorecase) {
    int32_t base = 0;
    for (W* f = lib ? tlb_at(lib, LIB_SRCIFACES) : nullptr; f; f = tlb_next(f)) {
        W* m = tlb_at(f, IF_METHODS);
        for (int i = 0; connected(object, f) && i < tlb_nmembers(m); i++)
            if (!tlb_namecmp(name, n, namesof(m, i), ignorecase)) {
                *number = base + i;
                *srciface = f;
                return 1;
            }
        base += tlb_nmembers(m);
    }
    return 0;
}

namespace {

// The k-th source interface whose events the object offers (null past the last).
W* eventsource(W* iface, int32_t object, bool client, int k) {
    W* lib = tlb_holder(iface);
    if (!lib) return nullptr;
    if (client) {
        for (W* co = tlb_at(lib, LIB_COCLASSES); co; co = tlb_next(co)) {
            bool links = false;
            for (int s : {CO_IFACES, CO_SRCIFACES})
                for (W* l = tlb_at(co, s); l && !links; l = tlb_next(l)) links = tlb_at(l, LINK_TO) == iface;
            if (!links) continue;
            W* l = tlb_at(co, CO_SRCIFACES);
            while (l && k--) l = tlb_next(l);
            return l ? tlb_at(l, LINK_TO) : nullptr;
        }
    }
    for (W* f = tlb_at(lib, LIB_SRCIFACES); f; f = tlb_next(f))
        if ((client || connected(object, f)) && !k--) return f;
    return nullptr;
}

}  // namespace

W* tlb_eventnames(W* iface, int32_t object, bool client) {
    UW n = 0;
    for (int k = 0; W* f = eventsource(iface, object, client, k); k++) n += UW(tlb_nmembers(tlb_at(f, IF_METHODS)));
    if (!n) return emptynames();
    ProtectedLocal h[2];
    protpushn(h, 2);
    h[1].pocket = A(iface);
    pcount(iface)++;
    W v = itemvector(n, [&](UW i) {
        int k = 0;
        for (UW rows; i >= (rows = UW(tlb_nmembers(tlb_at(eventsource(P(h[1].pocket), object, client, k), IF_METHODS))));
             k++)
            i -= rows;
        W* f = eventsource(P(h[1].pocket), object, client, k);
        pcount(f)++;
        h[0].pocket = A(f);
        W name = nameitem(&h[0], IF_METHODS, int(i), 0);
        slotrelease(&h[0].pocket);
        squeeze_array(P(name));
        return name;
    });
    prot_cutback(&h[1]);
    return P(v);
}

W* tlb_eventat(W* lib, int32_t n, int32_t* row) {
    for (W* f = lib ? tlb_at(lib, LIB_SRCIFACES) : nullptr; f && n >= 0; f = tlb_next(f)) {
        int rows = tlb_nmembers(tlb_at(f, IF_METHODS));
        if (n < rows) {
            *row = n;
            return f;
        }
        n -= rows;
    }
    return nullptr;
}

// ---- texts ------------------------------------------------------------------------------

const char16_t* tlb_typetext(W* types, int pos) {
    static char16_t buf[256];
    size_t len = 0;
    auto put = [&](const char16_t* s) {
        while (s && *s && len < 255) buf[len++] = *s++;
    };
    auto putname = [&](W* rec) {
        W* t = tlb_at(rec, 1);
        for (UW k = 0; k < tlb_len(t) && len < 255; k++) buf[len++] = char16_t(tlb_char(t, k));
    };
    if (types && pos < tlb_npos(types)) {
        int word = uint16_t(tlb_pos(types, pos)->type);
        W* rec = tlb_at(types, pos + 1);
        int base = word & 0xFFF;
        if ((base == 9 || base == VTC_COCLASS) && rec) {
            putname(rec);
        } else if (base == 29 || base == VTC_STRUCTURE) {
            auto flag = [&](int32_t code, const char16_t* joint) {
                const char16_t* name = vt_codename(code);
                put(name ? name : u"VT_UNSUPPORTED");
                put(joint);
            };
            if (word & VTF_BYREF) flag(VTF_BYREF, u" to ");
            if (word & VTF_ARRAY) flag(VTF_ARRAY, u" of ");
            if (rec) putname(rec);
            else put(u"VT_UNSUPPORTED");
        } else {
            put(vt_text(word));
        }
    }
    buf[len] = 0;
    return buf;
}

W* tlb_memberdesc(W* iface, W* members, int row, bool resultfirst) {
    ProtectedLocal h[2];
    protpushn(h, 2);
    h[0].pocket = A(members);
    h[1].pocket = A(iface);
    pcount(members)++;
    if (iface) pcount(iface)++;
    const int count = nparams(members, row), first = count - tlb_entry(members, row)->optional;
    const int lead = resultfirst ? 2 : 1;
    auto doc = [&]() {
        const char16_t* help = nullptr;
        uint32_t context = 0;
        const char16_t* d = tlibquerysvc.memberdoc && isref(h[1].pocket)
                                ? tlibquerysvc.memberdoc(P(h[1].pocket), tlb_entry(P(h[0].pocket), row)->dispid, &help, &context)
                                : nullptr;
        return A(mkwstr(d));
    };
    auto resulttext = [&]() { return A(mkwstr(tlb_typetext(resultof(P(h[0].pocket), row), 0))); };
    W v = itemvector(UW(count + lead), [&](UW i) -> W {
        if (resultfirst && i == 0) return resulttext();
        if (resultfirst && i == 1) return doc();
        if (i == 0) return itemvector(2, [&](UW k) { return k ? resulttext() : doc(); });
        const int j = int(i) - lead;
        return itemvector(2, [&](UW k) -> W {
            if (k) return A(mkwstr(tlb_typetext(typesof(P(h[0].pocket), row), j)));
            const char16_t* nm = tlb_nthnamew(namesof(P(h[0].pocket), row), j + 1);
            if (j < first) return A(mkwstr(nm));
            char16_t br[260];
            size_t n = 0;
            br[n++] = u'[';
            while (*nm) br[n++] = *nm++;
            br[n++] = u']';
            br[n] = 0;
            return A(mkwstr(br));
        });
    });
    prot_cutback(&h[1]);
    return P(v);
}

// ---- information requests ------------------------------------------------------------

namespace {

// A copy of n characters on the process heap; null when memory is short.
char16_t* heapcopy(const char16_t* s, size_t n) {
    char16_t* c = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    if (!c) return nullptr;
    for (size_t k = 0; k < n; k++) c[k] = s[k];
    c[n] = 0;
    return c;
}
char16_t* heapcopy(const char16_t* s) { return heapcopy(s ? s : u"", s ? std::char_traits<char16_t>::length(s) : 0); }
char16_t* heapname(W* rec) {
    W* t = rec ? tlb_at(rec, 1) : nullptr;
    UW n = tlb_len(t);
    char16_t* c = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    if (!c) return nullptr;
    for (UW k = 0; k < n; k++) c[k] = char16_t(tlb_char(t, k));
    c[n] = 0;
    return c;
}

void filldoc(TlibInfoRequest* r, const char16_t* doc, const char16_t* help) {
    if (!(r->flags & TLIR_DOC)) return;
    r->documentation = doc && *doc ? heapcopy(doc) : nullptr;
    r->helpfile = help && *help ? heapcopy(help) : nullptr;
}

}  // namespace

void tlb_memberinfo(bool withdoc, W* iface, W* members, int row, TlibInfoRequest* r) {
    if (withdoc && tlibquerysvc.memberdoc) {
        const char16_t* help = nullptr;
        const char16_t* doc = tlibquerysvc.memberdoc(iface, tlb_entry(members, row)->dispid, &help, &r->helpcontext);
        filldoc(r, doc, help);
    }
    if (r->flags & TLIR_NAME) r->name = heapcopy(tlb_nthnamew(namesof(members, row), 0));
    if (r->flags & TLIR_IFACE) r->ifacename = heapname(iface);
    W* res = resultof(members, row);
    r->typeword = tlb_npos(res) ? tlb_pos(res, 0)->type : 0;
    if (r->flags & TLIR_TYPE) r->typetext = heapcopy(tlb_typetext(res, 0));
}

void tlb_enuminfotip(W* iface, W* enm, TlibInfoRequest* r) {
    if (tlibquerysvc.enumdoc) {
        const char16_t* help = nullptr;
        const char16_t* doc = tlibquerysvc.enumdoc(enm, &help, &r->helpcontext);
        filldoc(r, doc, help);
    }
    if (r->flags & TLIR_NAME) r->name = heapname(enm);
    if (r->flags & TLIR_IFACE) r->ifacename = heapname(iface);
    r->typeword = int16_t(tlb_raw<TlibEnumRaw>(enm)->valuetype);
    if (r->flags & TLIR_TYPE) r->typetext = heapcopy(vt_text(tlb_raw<TlibEnumRaw>(enm)->valuetype));
}

void tlb_lookupinfo(W* iface, W* rec, TlibInfoRequest* r) {
    // the request's bit, the lookup pair, and its slot in a kept lookup
    static const struct {
        int32_t bit;
        int pair, slot;
    } order[] = {{1, LK_METHOD, 1}, {2, LK_PROP, 2}, {8, LK_GET, 3}, {4, LK_PUT, 4}, {16, LK_PUTREF, 5},
                 {32, LK_ENUMITEM, 6}, {128, LK_EVENT, 8}, {64, LK_ENUM, 7}};
    for (const auto& o : order) {
        W* x = tlb_at(rec, o.slot);
        if (!(r->flags & o.bit) || !x) continue;
        const int row = int(rec[14 + o.slot - 1]);
        if (o.pair == LK_ENUMITEM || o.pair == LK_ENUM) tlb_enuminfotip(iface, x, r);
        else tlb_memberinfo(o.pair != LK_EVENT, iface, x, row, r);
        return;
    }
}

int tlb_findinfo(W* iface, W* members, const char16_t* name, size_t n, TlibInfoRequest* r) {
    for (int i = tlb_nmembers(members) - 1; i >= 0; i--)
        if (!tlb_namecmp(name, n, namesof(members, i), false)) {
            tlb_memberinfo(true, iface, members, i, r);
            return 1;
        }
    return 0;
}

int tlb_libfindinfo(W* lib, const char16_t* name, size_t n, TlibInfoRequest* r) {
    for (W* f = lib ? tlb_at(lib, LIB_IFACES) : nullptr; f; f = tlb_next(f))
        for (int s : {IF_METHODS, IF_PROPS, IF_GET, IF_PUT, IF_PUTREF})
            if (tlb_findinfo(f, tlb_at(f, s), name, n, r)) return 1;
    for (W* f = lib ? tlb_at(lib, LIB_SRCIFACES) : nullptr; f; f = tlb_next(f))
        if (tlb_findinfo(f, tlb_at(f, IF_METHODS), name, n, r)) return 1;
    return 0;
}

int32_t tlb_eventinfo(W* lib, int32_t n, TlibInfoRequest* r) {
    int32_t row = 0;
    W* f = tlb_eventat(lib, n, &row);
    if (!f) return 0;
    tlb_memberinfo(false, f, tlb_at(f, IF_METHODS), row, r);
    return r->typeword;
}

// ---- type-text words --------------------------------------------------------------------

W tlb_vtinterface(int32_t object, const char16_t* name, size_t n) {
    W* lib = tlibquerysvc.objectlibrary ? tlibquerysvc.objectlibrary(object) : nullptr;
    W* f = lib ? tlb_findnamed(tlb_at(lib, LIB_IFACES), name, n) : nullptr;
    W v = A(f);
    return f ? addref(&v) : 0;
}

W tlb_vtenum(int32_t object, const char16_t* name, size_t n) {
    W* lib = tlibquerysvc.objectlibrary ? tlibquerysvc.objectlibrary(object) : nullptr;
    W* e = tlb_findenum(lib, name, n);
    W v = A(e);
    return e ? addref(&v) : 0;
}
