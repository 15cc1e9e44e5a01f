// ⎕USING and the names it lets the bridge resolve.
#include "bridge/netusing.h"

#include <cstring>
#include <string>

#include "format/utf.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadvar.h"

namespace {

constexpr UW NAMECAP = 1024;

bool named(const char16_t* const* table, const char16_t* name, UW n) {
    for (const char16_t* const* t = table; *t; t++)
        if (std::char_traits<char16_t>::length(*t) == n && std::memcmp(*t, name, n * sizeof(char16_t)) == 0) return true;
    return false;
}

// The stub's types and namespaces.
const char16_t* const stubtypes[] = {u"System.String",  u"System.Int32", u"System.Int64",   u"System.Double",
                                     u"System.Object",  u"System.Math",  u"System.DateTime", u"System.Console",
                                     u"System.Collections.ArrayList", u"System.IO.File", nullptr};
const char16_t* const stubspaces[] = {u"System", u"System.Collections", u"System.IO", nullptr};
bool stubtype(const char16_t* name, UW n) { return named(stubtypes, name, n); }
bool stubspace(const char16_t* name, UW n) { return named(stubspaces, name, n); }
const NetTypes stub = {stubtype, stubspace};

bool ischars(W* v) { return isarray(v) && pkind(v) == PK_SIMPLE && ((typeinfo[ptype(v)].flags & TF_CHAR) || !pocketcount(v)); }

// An entry's namespace part: the units before its first ",", into buf (room for NAMECAP).
UW nspart(W* entry, char16_t* buf) {
    UW n = arraytowide(buf, NAMECAP, entry, 1);
    for (UW i = 0; i < n; i++)
        if (buf[i] == u',') return i;
    return n;
}

bool startswith(const char16_t* s, UW n, const char16_t* prefix) {
    UW k = std::char_traits<char16_t>::length(prefix);
    return n >= k && std::memcmp(s, prefix, k * sizeof(char16_t)) == 0;
}

}  // namespace

const NetTypes* nettypes = &stub;

W* net_usingvalue() {
    W* v = P(reg(REG_RIGHT).pocket);
    if (ischars(v)) {
        if (prank(v) > 1) APLERR(ERR_RANK);
        if (!pocketcount(v)) {
            W* e = getarray(ET_NESTED, 1, 0);
            static_cast<W*>(pdata(e))[0] = si_ref(rootarea[RW_EMPTYSTR]);
            return e;
        }
        return P(itemvector(1, [](UW) { return si_ref(reg(REG_RIGHT).pocket); }));
    }
    if (!isarray(v) || pkind(v) != PK_NESTED) APLERR(ERR_DOMAIN);
    if (prank(v) > 1) APLERR(ERR_RANK);
    for (UW i = 0, n = pocketcount(v); i < n; i++) {
        W* e = P(static_cast<W*>(pdata(v))[i]);
        if (!ischars(e)) APLERR(ERR_DOMAIN);
        if (prank(e) > 1) APLERR(ERR_RANK);
    }
    return P(itemvector(pocketcount(v), [](UW i) {
        W* e = P(static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[i]);
        return prank(e) == 1 ? si_ref(A(e)) : A(getarray(ET_WCHAR8, 1, 0));   // a scalar as a one-character vector
    }));
}

UW net_usingeach(W* v, const char16_t* name, UW n, NetResolver resolver, char16_t* out, UW cap) {
    UW entries = v && pkind(v) == PK_NESTED ? pocketcount(v) : 0;
    if (!entries || n == 0 || n >= cap) return 0;
    char16_t part[NAMECAP];
    bool system = (n == 6 && startswith(name, n, u"System")) || startswith(name, n, u"System.");
    bool bare = false;   // the name alone has been tried
    for (UW i = 0; i < entries; i++) {
        UW k = nspart(P(static_cast<W*>(pdata(v))[i]), part);
        if (k == 0 || system) {
            if (bare || (system && k != 0)) continue;
            bare = true;
            std::memcpy(out, name, n * sizeof(char16_t));
            if (resolver(out, n)) return n;
            continue;
        }
        if (k + 1 + n >= cap) continue;
        std::memcpy(out, part, k * sizeof(char16_t));
        out[k] = u'.';
        std::memcpy(out + k + 1, name, n * sizeof(char16_t));
        if (resolver(out, k + 1 + n)) return k + 1 + n;
    }
    return 0;
}

int net_usingbind(W** node, W* out) {
    UW n = symnamelen(*node);
    if (n >= NAMECAP) return -1;
    char16_t name[NAMECAP], full[NAMECAP];
    std::memcpy(name, symname(*node), n * sizeof(char16_t));
    ProtectedLocal keep[2];
    protpushn(keep, 2);
    keep[0].pocket = si_ref(A(*node));
    keep[1].pocket = quadvarget(SV_QUSING);
    W* v = isref(keep[1].pocket) ? P(keep[1].pocket) : nullptr;
    UW k = net_usingeach(v, name, n, nettypes->findtype, full, NAMECAP);
    if (!k) k = net_usingeach(v, name, n, nettypes->findns, full, NAMECAP);
    int r = -1;
    if (k) {
        // a namespace for the type, shown by its full name
        W* ns = nsnew(P(keep[0].pocket));
        slotrelease(&keep[1].pocket);
        keep[1].pocket = A(ns);
        W* text = getarray(ET_WCHAR16, 1, k);
        std::memcpy(pdata(text), full, k * sizeof(char16_t));
        P(keep[1].pocket)[NS_DF] = A(text);
        *node = P(keep[0].pocket);
        symset(*node, si_ref(keep[1].pocket), NC_NS);
        *out = si_ref(keep[1].pocket);
        r = 1;
    }
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    return r;
}

void ibeam2455(int32_t) {
    W* ns = isref(reg(REG_LEFT).pocket) ? nsderef(P(reg(REG_LEFT).pocket)) : nullptr;
    if (!ns || !isnamespace(ns)) APLERR(ERR_DOMAIN);
    W* r = P(reg(REG_RIGHT).pocket);
    if (!isarray(r) || pkind(r) != PK_NESTED) APLERR(ERR_DOMAIN);
    if (prank(r) != 1) APLERR(ERR_RANK);
    if (pocketcount(r) != 2) APLERR(ERR_LENGTH);
    if (!guins_obj(ns) || guins_obj(ns) == 1) APLERR(ERR_DOMAIN);
    W* ev = P(static_cast<W*>(pdata(r))[0]);
    if (!ischars(ev) || !pocketcount(ev)) APLERR(ERR_DOMAIN);
    if (prank(ev) != 1) APLERR(ERR_RANK);
    W* handler = P(static_cast<W*>(pdata(r))[1]);
    bool name = ischars(handler) && prank(handler) == 1;
    bool number = isarray(handler) && pkind(handler) == PK_SIMPLE && prank(handler) == 0 &&
                  !(typeinfo[ptype(handler)].flags & TF_CHAR) && ptype(handler) != ET_FLOAT;
    if (!name && !number) APLERR(ERR_DOMAIN);
    // no GUI object is a .NET one here: the bridge binds nothing
    APLERR(ERR_DOMAIN);
}
