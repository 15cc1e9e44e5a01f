// Names of GUI objects and namespaces as text.
#include "guiobj/guinames.h"

#include <cstring>

#include "exec/scan.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/aplerror.h"

namespace {

constexpr char32_t QUAD = 0x2395;

bool startsse(const char32_t* t, UW n) {
    return n >= 3 && t[0] == QUAD && (t[1] | 0x20) == U's' && (t[2] | 0x20) == U'e' && (n == 3 || t[3] == U'.');
}

}  // namespace

W gui_nsfullname(W* ns) {
    ProtectedLocal k;
    protpush(&k, si_ref(A(ns)));
    UW n = nspathput(ns, nullptr);
    W* v = getarray(ET_WCHAR16, 1, n);
    nspathput(P(k.pocket), static_cast<char16_t*>(pdata(v)) + n);
    protdrop(&k);
    return A(v);
}

namespace {

// Object n's namespace, or null.
W* objns(int32_t n) {
    W* o = guiobj_at(n);
    W* ns = o && isref(o[GO_NS]) ? nsderef(P(o[GO_NS])) : nullptr;
    return ns && isnamespace(ns) ? ns : nullptr;
}

}  // namespace

W gui_objnsname(int32_t n) {
    W* ns = objns(n);
    if (!ns) return A(mkstr8("", 0));
    // the namespace is found again by the object's number, not held across the allocation
    UW len = nspathput(ns, nullptr);
    W* v = getarray(ET_WCHAR16, 1, len);
    nspathput(objns(n), static_cast<char16_t*>(pdata(v)) + len);
    return A(v);
}

W gui_absname(const char32_t* name, UW n) {
    bool absolute = (n >= 1 && name[0] == U'#' && (n == 1 || name[1] == U'.')) || startsse(name, n);
    UW prefix = absolute ? 0 : nspathput(curns(), nullptr);
    UW total = prefix + (absolute ? 0 : 1) + n;
    W* v = getarray(ET_WCHAR32, 1, total);
    char32_t* t = static_cast<char32_t*>(pdata(v));
    if (!absolute) {
        // the current namespace's full name, then "."
        char16_t* path = reinterpret_cast<char16_t*>(t + total) - prefix;
        nspathput(curns(), reinterpret_cast<char16_t*>(t + total));
        for (UW i = 0; i < prefix; i++) t[i] = path[i];
        t[prefix] = U'.';
    }
    std::memcpy(t + total - n, name, n * sizeof(char32_t));
    // normalise in place: the output never outruns the input
    UW out = 0;
    for (UW s = 0; s <= total;) {
        UW e = s;
        while (e < total && t[e] != U'.') e++;
        UW len = e - s;
        if (len == 1 && t[s] == U'#') {
            t[0] = U'#';
            out = 1;
        } else if (len == 2 && t[s] == U'#' && t[s + 1] == U'#') {
            UW d = out;
            while (d && t[d - 1] != U'.') d--;
            if (d) out = d - 1;
        } else {
            if (out) t[out++] = U'.';
            std::memmove(t + out, t + s, len * sizeof(char32_t));
            out += len;
        }
        s = e + 1;
    }
    truncarray(v, out);
    squeeze_array(v);
    return A(v);
}

// A name checked and made absolute: "#" or dotted parts each "#", "##",
// ⎕SE or a name; relative names are prefixed with the current namespace's
// full name.  DOMAIN ERROR for an empty or malformed name.
W gui_qualified(W* name) {
    char32_t wide[1024];
    UW n = arrtostr32(name, wide, 1023);
    if (n == 0 || n != pocketcount(name)) APLERR(ERR_DOMAIN);
    for (UW s = 0; s <= n;) {
        UW e = s;
        while (e < n && wide[e] != U'.') e++;
        UW len = e - s;
        bool ok = (len == 1 && wide[s] == U'#') || (len == 2 && wide[s] == U'#' && wide[s + 1] == U'#') ||
                  (len == 3 && wide[s] == 0x2395 && (wide[s + 1] | 0x20) == U's' && (wide[s + 2] | 0x20) == U'e') ||
                  (len && namelen(wide + s, ET_WCHAR32, len) == len);
        if (!ok) APLERR(ERR_DOMAIN);
        s = e + 1;
    }
    return gui_absname(wide, n);
}

namespace {

constexpr uint32_t TAG_NAMEDREF = frametag(FC_MARKER, 0x2E);
constexpr int NR_NAME = 5, NR_OBJECT = 6;

// Whether object n's namespace has the full name in slot.
bool hasname(int32_t n, W* slot) {
    ProtectedLocal own;
    protpush(&own, gui_objnsname(n));
    W* a = P(own.pocket);
    W* b = P(*slot);
    bool same = pocketcount(a) == pocketcount(b);
    for (UW i = 0; same && i < pocketcount(a); i++) same = gui_charat(a, i) == gui_charat(b, i);
    protdrop(&own);
    return same;
}

}  // namespace

int32_t gui_namedobject(W* v) {
    UW n = pocketcount(v), bytes = typeinfo[ptype(v)].bytes, e = 0;
    const char* text = static_cast<const char*>(pdata(v));
    while (e < n && gui_charat(v, e) != U'.') e++;
    W* ns = e == 1 && gui_charat(v, 0) == U'#' ? rootns() : sessionns();
    for (UW s = e + 1; ns && s <= n; s = e + 1) {
        e = s;
        while (e < n && gui_charat(v, e) != U'.') e++;
        const char* part = text + s * bytes;
        W* node = find_symbol_in(P(ns[NS_TREE]), part, e - s, int(ptype(v)), 1);
        W* held = node ? gui_heldns(node) : nullptr;
        // a name that only holds a reference to the namespace is not its name
        bool own = held && nsparent(held) == ns && isref(held[NS_NAME]) &&
                   sym_textcmp(part, e - s, int(ptype(v)), symname(P(held[NS_NAME]))) == 0;
        ns = own ? held : nullptr;
    }
    return ns ? guins_obj(ns) : 0;
}


W gui_namedref(W* slot) {
    ProtectedLocal name;
    protpush(&name, gui_qualified(P(*slot)));
    int32_t obj = gui_namedobject(P(name.pocket));
    W* f = si_newframe(0x2E, 2, 1);
    f[NR_NAME] = name.pocket;
    f[NR_OBJECT] = obj;
    name.pocket = 0;
    protdrop(&name);
    return A(f);
}

bool gui_isnamedref(W v) { return isref(v) && ptag(P(v)) == TAG_NAMEDREF; }

int32_t gui_namedrefobj(W v) { return int32_t(P(v)[NR_OBJECT]); }

W gui_namedrefname(W v) { return P(v)[NR_NAME]; }

W gui_namedrefshow(W v) {
    ProtectedLocal name;
    protpush(&name, si_ref(P(v)[NR_NAME]));
    W z = gui_relname(&name.pocket, false);
    protdrop(&name);
    return z;
}

void gui_namedref_made(int32_t n, W* slot) {
    ProtectedLocal name;
    protpush(&name, si_ref(P(*slot)[NR_NAME]));
    bool same = hasname(n, &name.pocket);
    protdrop(&name);
    W* f = P(*slot);
    if (same) f[NR_OBJECT] = n;
    else if (f[NR_OBJECT] == n) f[NR_OBJECT] = 0;
}

W gui_relname(W* slot, bool amp) {
    UW n = pocketcount(P(*slot));
    UW c = nspathput(curns(), nullptr);
    W* buf = getarray(ET_WCHAR32, 1, n + c + 1);
    char32_t* t = static_cast<char32_t*>(pdata(buf));
    char16_t* path = reinterpret_cast<char16_t*>(t + n + c + 1) - c;
    nspathput(curns(), path + c);
    for (UW i = 0; i < n; i++) t[i] = gui_charat(P(*slot), i);
    UW skip = 0;
    if (n > c + 1 && t[c] == U'.') {
        skip = c + 1;
        for (UW i = 0; i < c; i++)
            if (t[i] != path[i]) skip = 0;
    }
    std::memmove(t, t + skip, (n - skip) * sizeof(char32_t));
    n -= skip;
    if (amp) t[n++] = U'&';
    truncarray(buf, n);
    squeeze_array(buf);
    return A(buf);
}

char32_t gui_charat(W* v, UW i) {
    const void* d = pdata(v);
    switch (ptype(v)) {
    case ET_WCHAR16: return static_cast<const uint16_t*>(d)[i];
    case ET_WCHAR32: return static_cast<const uint32_t*>(d)[i];
    default: return static_cast<const uint8_t*>(d)[i];
    }
}

void gui_text16(W* v, char16_t* buf) {
    char32_t wide[256];
    UW n = pkind(v) == PK_SIMPLE ? arrtostr32(v, wide, 255) : 0;
    for (UW i = 0; i < n; i++) buf[i] = wide[i] > 0xFFFF ? u'\uFFFD' : char16_t(wide[i]);
    buf[n] = 0;
}

W gui_prefixed(W* slot, char32_t c) {
    UW n = pocketcount(P(*slot));
    W* v = getarray(ET_WCHAR32, 1, n + 1);
    char32_t* t = static_cast<char32_t*>(pdata(v));
    t[0] = c;
    for (UW i = 0; i < n; i++) t[i + 1] = gui_charat(P(*slot), i);
    return A(v);
}

W gui_chars(W* slot, UW first, UW count) {
    W* v = getarray(ET_WCHAR32, 1, count);
    char32_t* t = static_cast<char32_t*>(pdata(v));
    for (UW i = 0; i < count; i++) t[i] = gui_charat(P(*slot), first + i);
    squeeze_array(v);
    return A(v);
}

W* gui_nsvalue(W v) {
    if (!isref(v) || pkind(P(v)) != PK_FRAME) return nullptr;
    W* ns = nsderef(P(v));
    return ns && isnamespace(ns) ? ns : nullptr;
}

W* gui_heldns(W* node) {
    uint32_t c = symclass(node);
    return c == NC_NS || c == NC_OBJNS || c == NC_VAR ? gui_nsvalue(symget(node)) : nullptr;
}

UW gui_lastdot(W* v) {
    UW n = pocketcount(v);
    for (UW i = n; i > 0; i--)
        if (gui_charat(v, i - 1) == U'.') return i - 1;
    return n;
}

W* guiname_find(W* slot, int32_t* context, int32_t* obj) {
    W* v = P(*slot);
    UW n = pocketcount(v);
    if (n == 1 && (gui_charat(v, 0) == U'#' || gui_charat(v, 0) == U'.')) {
        if (context) *context = 1;
        *obj = 1;
        return rootns();
    }
    UW dot = gui_lastdot(v);
    // only a prefix moves the current namespace
    bool prefixed = dot < n;
    if (prefixed) {
        nspush();
        ProtectedLocal prefix;
        protpush(&prefix, gui_chars(slot, 0, dot));
        if (!nswalk(&prefix.pocket, true, NSW_FIND, __LINE__)) APLERR(ERR_VALUE);
        protdrop(&prefix);
    }
    v = P(*slot);   // read again: the push and the walk allocate
    if (context) *context = guins_nearestobj(curns());
    UW s = dot < n ? dot + 1 : 0, len = n - s;
    const char* text = static_cast<const char*>(pdata(v)) + s * typeinfo[ptype(v)].bytes;
    W* ns = nullptr;
    if (len == 1 && gui_charat(v, s) == U'#') {
        ns = rootns();
        *obj = 1;
    } else {
        if (len == 0 || namelen(text, ptype(v), len) != len) APLERR(ERR_DOMAIN);
        W* node = find_symbol(text, len, int(ptype(v)), nullptr, nullptr);
        if (!node || symclass(node) == NC_UNDEF) *obj = 0;
        else if ((ns = gui_heldns(node))) *obj = guins_obj(ns);
        else APLERR(ERR_DOMAIN);
    }
    if (prefixed) nspop();
    return ns;
}
