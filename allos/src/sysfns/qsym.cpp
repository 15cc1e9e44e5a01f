// Name classes and name lists: class codes of names and values, ⎕NL, and
// ⎕NC ⎕EX ⎕SIZE, which share one driver over a list of names.
#include "sysfns/qsym.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "classes/oo_core.h"
#include "classes/oo_lookup.h"
#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/dfns.h"
#include "exec/ideval.h"
#include "exec/resultwanted.h"
#include "exec/scan.h"
#include "exec/vref.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/objsize.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/isolates.h"


W* (*exfunction_hook)(W* node);
void (*exspace_hook)(W* node);
namespace {

constexpr int CODE_EX = 119, CODE_NC = 129, CODE_NL = 130, CODE_SIZE = 144;
constexpr W NSBOUND = 69;              // operator word of a function bound to a space

// Sub-kind of a value reference (bits 4-15 of its kind word).
uint32_t refsubkind(W* p) { return (kindword(p) >> 4) & 0xFFF; }

uint32_t unit(const void* text, uint32_t t, UW i) { return textunit(text, t, i); }

bool ischartype(uint32_t t) { return typeinfo[t].flags & TF_CHAR; }

// The space owning node, or the current one.
W* ownerspace(W* node) {
    W o = (kindword(node) & SYMK_OWNED) ? node[SYM_OWNER] : 0;
    W* ns = isref(o) ? nsderef(P(o)) : nullptr;
    return ns && isnamespace(ns) ? ns : curns();
}

// A function bound to a space stands for the function it binds.
W unbind(W v) {
    for (int k = 0; k < 64 && isref(v) && pkind(P(v)) == PK_DERIVED && P(v)[4] == NSBOUND; k++) v = P(v)[3];
    return v;
}

int fnclass(W v) {
    v = unbind(v);
    for (int k = 0; k < 64; k++) {
        if (!isref(v)) return v < 256 ? 33 : idiomrec(int(v - 256))->kind;
        W* p = P(v);
        if (pkind(p) == PK_FUNCTION) return 31;
        if (pkind(p) == PK_FRAME && hastag(p, TAG_DFN)) return 32;
        if (pkind(p) != PK_DERIVED) return 36;
        if (p[4]) return 33;
        v = p[3];   // a wrapped function value
    }
    return 36;
}

int opclass(W v) {
    v = unbind(v);
    if (!isref(v)) return 43;
    W* p = P(v);
    if (pkind(p) == PK_FUNCTION) return 41;
    if (pkind(p) == PK_FRAME && hastag(p, TAG_DFN)) return 42;
    return pkind(p) == PK_DERIVED ? 43 : 46;
}

int refclass(W v, int mode) {
    if (!isref(v)) return 21;
    W* p = P(v);
    uint32_t s = refsubkind(p);
    if (s == 17 && p[6]) s = refsubkind(P(p[3]));
    switch (s) {
    case 4: case 5: case 7: case 8: case 9: case 10: case 18: case 19:
        return mode & NSC_LISTING ? 0 : 26;
    case 6: return 86;
    case 12: case 14: return 23;
    case 13: return 81;
    case 17: return p[7] & 0x10000000 ? spaceclass(p[3]) : 22;
    default: return 21;
    }
}

// Hidden from the current space: a private member of a class reached from
// outside the tree the class owns.
bool hiddenmember(W* node, W* ns) {
    W* n = node;
    for (int k = 0; k < (1 << 20) && !symisheader(n); k++) n = P(n[SYM_RIGHT]);
    return !isref(ns[NS_TREE]) || n != P(ns[NS_TREE]);
}

}  // namespace

W* aliastarget(W* node) {
    for (int k = 0; node && symclass(node) == NC_LINK; k++) {
        W v = node[SYM_VALUE];
        if (k > 64 || !isref(v)) return nullptr;
        W* p = P(v);
        if (pkind(p) == PK_SYMBOL) node = p;
        else if (pkind(p) == PK_FRAME && isref(p[6])) node = P(p[6]);
        else return nullptr;
    }
    return node;
}

uint32_t textunit(const void* text, uint32_t t, UW i) {
    switch (typeinfo[t].bytes) {
    case 1: return static_cast<const uint8_t*>(text)[i];
    case 2: return static_cast<const uint16_t*>(text)[i];
    default: return static_cast<const uint32_t*>(text)[i];
    }
}

int spaceclass(W value) {
    W* ns = isref(value) ? nsderef(P(value)) : nullptr;
    if (!ns || !isnamespace(ns)) return 91;
    W f = ns[NS_FLAGS];
    if (f & NSF_CLASS) return 94;
    if (f & OOF_INTERFACE) return 95;
    if ((f & OOF_INSTANCE) || isref(ns[NS_OBJECT])) return 92;
    return 91;
}

int valuesubclass(W value, int c, int mode, W f) {
    switch (c) {
    case 20: return isref(value) && pkind(P(value)) == PK_RESOURCE ? 26 : 21;
    case 30: return (f & (NSF_CLASS | OOF_INSTANCE)) && (fnattrs(unbind(value)) & FA_HIDDEN) ? 0 : fnclass(value);
    case 40: return opclass(value);
    case 70: return mode & NSC_LISTING ? 0 : 36;
    case 80: return refclass(value, mode);
    case 90: return spaceclass(value);
    case 100: return 91;
    default: return c;
    }
}

int namesubclass(W* node, int mode) {
    int code = int(10 * symclass(node));
    W* ns = ownerspace(node);
    W f = ns ? ns[NS_FLAGS] : 0;
    uint32_t k = kindword(node);
    if (!(k & SYMK_LINKATTR)) {
        // a class member without the public bit is hidden outside its class's tree
        if ((mode & NSC_INHERITED) && !(k & SYMK_PUBLIC)) code = 0;
        else if ((f & NSF_CLASS) && !(k & SYMK_PUBLIC) && symclass(node) != NC_SYS && hiddenmember(node, ns))
            code = 0;
    }
    W v = symget(node);
    // a namespace assigned to a name is a namespace, not an array
    if (code == 20 && isnsref(v)) code = 10 * objclass(v, 0);
    return valuesubclass(v, code, mode, f);
}

int specialname(const void* text, uint32_t type, UW length, bool* wellformed, bool trim) {
    UW s = 0;
    if (trim) {
        while (s < length && unit(text, type, s) == ' ') s++;
        while (length > s && unit(text, type, length - 1) == ' ') length--;
    }
    UW n = length - s;
    const void* at = static_cast<const uint8_t*>(text) + s * typeinfo[type].bytes;
    if (wellformed) *wellformed = n && dottedname(at, n, type, nullptr, nullptr) == n;
    if (n < 1 || n > 2) return 0;
    uint32_t a = unit(at, type, 0);
    if (n == 2 && unit(at, type, 1) != a) return 0;
    switch (a) {
    case U'⍺': return n == 1 ? 1 : 6;
    case U'⍵': return n == 1 ? 2 : 7;
    case U'∇': return n == 1 ? 3 : 8;
    case U'#': return n == 1 ? 4 : 9;
    case U'.': return n == 1 ? 5 : 10;
    default: return 0;
    }
}

void symexpunge(W* node) {
    if (exspace_hook && symclass(node) == NC_NS) exspace_hook(node);
    kindword(node) &= ~(SYMK_CLASS | SYMK_WINDOW);
    symset(node, 0, NC_UNDEF);
}

namespace {

// ---- finding a typed name ------------------------------------------------------------------

struct Lookup {
    W* ns;         // the space the parts so far reached (null: the current tree)
    W* node;       // the last part's entry
    bool lost;     // a leading part names no space
    bool members;  // a class's or an instance's members are seen as a reference sees them
};

// In a class or an instance a reference reaches public members of the parts
// and base classes that the space's own table lacks, and a private member
// read through a period is not reached: the entry a part stands for.
W* memberpart(const Lookup* l, W* node, const void* chars, UW length, uint32_t type) {
    W* space = l->ns ? l->ns : curns();
    if (!space || !(space[NS_FLAGS] & (OOF_CLASS | OOF_INSTANCE))) return node;
    if (node && symclass(node) != NC_UNDEF) return l->ns && ooprivatemember(node, space) ? nullptr : node;
    return oonamesearch(space, chars, length, type);
}

W* treeof(W* ns) {
    if (!ns) return curtree();
    return isref(ns[NS_TREE]) ? P(ns[NS_TREE]) : nullptr;
}

const void* lookpart(const void* chars, UW length, uint32_t type, int part, void* user) {
    Lookup* l = static_cast<Lookup*>(user);
    if (l->lost) return chars;
    switch (part) {
    case DP_ROOT: l->ns = rootns(); break;
    case DP_PARENT: {
        W* cur = l->ns ? l->ns : curns();
        W* up = cur ? nsparent(cur) : nullptr;
        l->ns = up ? up : cur;
        break;
    }
    case DP_SE: l->ns = sessionns(); break;
    default: {
        W* tree = treeof(l->ns);
        W* node = tree ? find_symbol_in(tree, chars, length, int(type), 1) : nullptr;
        if (l->members) node = memberpart(l, node, chars, length, type);
        if (part == DP_LAST) {
            l->node = node;
            return chars;
        }
        uint32_t c = node ? symclass(node) : NC_UNDEF;
        W v = c == NC_NS || c == NC_OBJNS || c == NC_VAR ? symget(node) : 0;
        // a field that holds a space leads into it
        if (c == NC_PROP && isresource(symget(node), SUB_FIELD)) v = P(symget(node))[FLD_VALUE];
        l->ns = isref(v) ? nsderef(P(v)) : nullptr;
        if (l->ns && !isnamespace(l->ns)) l->ns = nullptr;
        break;
    }
    }
    if (!l->ns) l->lost = true;
    return chars;
}

// What one typed name is: its entry (none for a system name), its special
// code and whether it is a well-formed name.
struct NameInfo {
    W* node;
    int special;
    bool wellformed;
};

NameInfo nameinfo(const void* text, uint32_t type, UW length, bool members = false) {
    NameInfo r{nullptr, 0, false};
    UW s = 0;
    while (s < length && unit(text, type, s) == ' ') s++;
    while (length > s && unit(text, type, length - 1) == ' ') length--;
    const void* at = static_cast<const uint8_t*>(text) + s * typeinfo[type].bytes;
    UW n = length - s;
    bool dotted = n && dottedname(at, n, type, nullptr, nullptr) == n;
    // a system name is passed as no entry; ⎕SE.name is a name in the session space
    if (n && unit(at, type, 0) == U'⎕' && !dotted) return r;
    if (dotted) {
        Lookup l{nullptr, nullptr, false, members};
        dottedname(at, n, type, lookpart, &l);
        r.node = l.lost ? nullptr : aliastarget(l.node);
        if (r.node && symclass(r.node) == NC_SYS) r.node = nullptr;
        if (r.node && symclass(r.node) == NC_UNDEF) r.node = nullptr;
    }
    if (!r.node) r.special = specialname(at, type, n, &r.wellformed, false);
    return r;
}

}  // namespace

W* namelookup(W* array) {
    uint32_t t = typeinfo[ptype(array)].flags & TF_CHAR ? ptype(array) : ET_CHAR8;
    return nameinfo(pdata(array), t, pocketcount(array)).node;
}

namespace {

// The value a special name stands for in the nearest dfn, and whether there is one.
bool dfnspecial(int special, W* value, W* kind) {
    W* d = dfnframe();
    if (!d) return false;
    *kind = d[DF_FLAGS] & DFF_KIND;
    switch (special) {
    case 1: *value = d[DF_ALPHA]; break;
    case 2: *value = d[DF_OMEGA]; break;
    case 3: case 8: *value = A(d); break;
    case 6: *value = d[DF_LOPERAND]; break;
    case 7: *value = d[DF_ROPERAND]; break;
    default: return false;   // # ## . .. stand for no value here
    }
    return true;
}

// The class code (× 10) of a special name; -10 outside every dfn and for # ## . ..
int dfnclass(int special) {
    W v = 0, kind = 0;
    if (!dfnspecial(special, &v, &kind)) return -10;
    if (special == 3) return 32;
    if (special == 8) return kind == 2 ? 0 : 42;
    if (!v) return 0;
    return valuesubclass(v, 10 * objclass(v, 0), 0, 0);
}

// ---- the driver over a list of names ----------------------------------------------------

enum Which { NC, EX, SIZE };

// Each name of the simple character argument: rank 0 or 1 one name, a
// matrix one per row.
struct NameList {
    UW count, width;
};

NameList namelist(W* a) {
    if (pkind(a) != PK_SIMPLE || (!ischartype(ptype(a)) && pocketcount(a))) APLERR(ERR_DOMAIN);
    uint32_t r = prank(a);
    if (r > 2) APLERR(ERR_RANK);
    if (r == 2) return {pshape(a)[0], pshape(a)[1]};
    return {1, pocketcount(a)};
}

// One name's step; writes the element of the result at index i.
void step(Which w, W* node, int special, bool wellformed, UW i) {
    W* z = P(reg(REG_RESULT).pocket);
    switch (w) {
    case NC: {
        int c = node ? namesubclass(node, NSC_LISTING) : special ? dfnclass(special) : wellformed ? 0 : -10;
        static_cast<int32_t*>(pdata(z))[i] = c / 10;
        break;
    }
    case EX: {
        int32_t r = wellformed && !special;
        if (node) {
            r = symclass(node) != NC_LABEL;
            bool fn = symclass(node) == NC_FN || symclass(node) == NC_OP;
            if (r && fn && exfunction_hook) node = exfunction_hook(node);
            if (r) symexpunge(node);
        }
        static_cast<int32_t*>(pdata(P(reg(REG_RESULT).pocket)))[i] = r;
        break;
    }
    case SIZE: {
        W v = 0, kind = 0;
        if (node) v = symget(node);
        else if (special) dfnspecial(special, &v, &kind);
        double bytes = 0;
        if (isref(v)) {
            ProtectedLocal keep;
            protpush(&keep, si_ref(v));
            // An externalised value has the size of the array it stands for;
            // an isolate's proxy its own (its member's value is not asked for).
            if (isvref(v) && vrefkind(P(v)) == VR_EXTERNAL) vref_get(&keep.pocket, 0, 1);
            bytes = isolate_isproxy(v) ? double(pwords(P(v)) * sizeof(W)) : double(uint64_t(wsused(&keep.pocket)));
            protdrop(&keep);
        }
        static_cast<double*>(pdata(P(reg(REG_RESULT).pocket)))[i] = bytes;
        break;
    }
    }
}

// The names of a nested argument: each item a simple character scalar or vector.
void checkitems(W* a) {
    if (prank(a) > 1) APLERR(ERR_RANK);
    W* items = static_cast<W*>(pdata(a));
    for (UW i = 0, n = pocketcount(a); i < n; i++) {
        W v = items[i];
        if (!isref(v) || pkind(P(v)) != PK_SIMPLE) APLERR(ERR_DOMAIN);
        if (prank(P(v)) > 1) APLERR(ERR_RANK);
        if (pocketcount(P(v)) && !ischartype(ptype(P(v)))) APLERR(ERR_DOMAIN);
    }
}

// The name at index i of the argument: its text, type and length.
const void* nameat(W* a, bool nested, UW width, UW i, uint32_t* type, UW* length) {
    if (nested) {
        W* item = P(static_cast<W*>(pdata(a))[i]);
        *type = ischartype(ptype(item)) ? ptype(item) : ET_CHAR8;
        *length = pocketcount(item);
        return pdata(item);
    }
    *type = ischartype(ptype(a)) ? ptype(a) : ET_CHAR8;
    *length = width;
    return static_cast<const uint8_t*>(pdata(a)) + i * width * typeinfo[*type].bytes;
}

// ⎕NC of a nested argument: the decimal class of each item, in its shape.
void ncnested() {
    W* a = P(reg(REG_RIGHT).pocket);
    checkitems(a);
    UW n = pocketcount(a);
    W* z = getarray(ET_FLOAT, prank(a), n);
    if (prank(a)) pshape(z)[0] = n;
    reg(REG_RESULT).pocket = A(z);
    for (UW i = 0; i < n; i++) {
        a = P(reg(REG_RIGHT).pocket);
        uint32_t t;
        UW len;
        const void* text = nameat(a, true, 0, i, &t, &len);
        NameInfo ni = nameinfo(text, t, len, true);
        int c = ni.node ? namesubclass(ni.node, 0) : ni.special ? dfnclass(ni.special) : ni.wellformed ? 0 : -10;
        double d = c == 150 || c == -10 ? -1.0 : c / 10.0;
        static_cast<double*>(pdata(P(reg(REG_RESULT).pocket)))[i] = d;
    }
}

void symnames(Which w) {
    W* a = P(reg(REG_RIGHT).pocket);
    bool nested = pkind(a) == PK_NESTED;
    if (nested && w == NC) return ncnested();
    NameList l{0, 0};
    if (nested) {
        checkitems(a);
        l = {pocketcount(a), 0};
    } else {
        l = namelist(a);
    }
    reg(REG_RESULT).pocket = A(getarray(w == SIZE ? ET_FLOAT : ET_INT32, 1, l.count));
    for (UW i = 0; i < l.count; i++) {
        a = P(reg(REG_RIGHT).pocket);
        uint32_t t;
        UW len;
        const void* text = nameat(a, nested, l.width, i, &t, &len);
        NameInfo ni = nameinfo(text, t, len, w == NC);
        step(w, ni.node, ni.special, ni.wellformed, i);
    }
    squeeze_array(P(reg(REG_RESULT).pocket));
}

void quadnc() { symnames(NC); }
void quadsize() { symnames(SIZE); }

void quadex() {
    symnames(EX);
    // the result is shy
    if (!resultwanted()) slotrelease(&reg(REG_RESULT).pocket);
}

// ---- ⎕NL -----------------------------------------------------------------------------------

// The selection of class codes and initials of one ⎕NL call.
struct Select {
    bool code[256];
    bool nested;
    uint32_t lo, hi;          // smallest and largest initial asked for
    uint64_t initial[1024];   // bit set of the 16-bit initials that pass
};

void readclasses(Select* s) {
    W* r = P(reg(REG_RIGHT).pocket);
    if (prank(r) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(r);
    if (pkind(r) != PK_SIMPLE || (n && !(typeinfo[ptype(r)].flags & TF_NUMERIC))) APLERR(ERR_DOMAIN);
    std::memset(s->code, 0, sizeof s->code);
    s->nested = false;
    for (UW i = 0; i < n; i++) {
        double x = pock_realat(r, i, 0);
        double k = std::trunc(x * 10 * 1.00000000000001);
        if (k < 0) {
            k = -k;
            s->nested = true;
        }
        if (k >= 256) continue;
        int c = int(k);
        if (c == 10 || c == 20 || c == 30 || c == 40 || c == 80 || c == 90) {
            for (int j = 0; j < 10; j++) s->code[c + j] = true;
        } else if (c != 0 && c != 140) {
            s->code[c] = true;
        }
    }
}

void readinitials(Select* s) {
    std::memset(s->initial, 0, sizeof s->initial);
    W v = reg(REG_LEFT).pocket;
    if (!v) {
        std::memset(s->initial, 0xFF, sizeof s->initial);
        s->lo = 0;
        s->hi = 0xFFFF;
        return;
    }
    W* a = P(v);
    if (prank(a) > 1) APLERR(ERR_RANK);
    if (pkind(a) != PK_SIMPLE || !ischartype(ptype(a))) APLERR(ERR_DOMAIN);
    s->lo = 0xFFFF;
    s->hi = 0;
    for (UW i = 0, n = pocketcount(a); i < n; i++) {
        uint32_t c = unit(pdata(a), ptype(a), i);
        if (c > 0xFFFF) continue;
        s->initial[c >> 6] |= uint64_t(1) << (c & 63);
        s->lo = std::min(s->lo, c);
        s->hi = std::max(s->hi, c);
    }
}

bool initialok(const Select* s, char16_t c) { return s->initial[c >> 6] >> (c & 63) & 1; }

// The entry a name in the list stands for, when it is selected in mode.
W* listed(const Select* s, W* node, int mode) {
    W* t = aliastarget(node);
    if (!t || !initialok(s, symname(t)[0])) return nullptr;
    int c = namesubclass(t, mode);
    return c >= 0 && c < 256 && s->code[c] ? t : nullptr;
}

// Matrix form: one pass counts and measures, the second writes, both in
// tree order and both stopping at the first initial past the largest asked.
void nlmatrix(const Select* s) {
    UW count = 0, width = 0;
    ProtectedLocal first;
    protpush(&first);
    for (W* n = symnext(nullptr); n; n = symnext(n)) {
        if (symname(n)[0] > s->hi) break;
        W* t = listed(s, n, NSC_LISTING);
        if (!t) continue;
        if (!count) first.pocket = si_ref(A(n));
        count++;
        width = std::max(width, symnamelen(t));
    }
    if (count && width > ~UW(0) / count) APLERR(ERR_LIMIT);
    W* z = getmatrix(ET_WCHAR16, count, count ? width : 0);
    reg(REG_RESULT).pocket = A(z);
    char16_t* out = static_cast<char16_t*>(pdata(z));
    UW row = 0;
    for (W* n = count ? P(first.pocket) : nullptr; n && row < count; n = symnext(n)) {
        if (symname(n)[0] > s->hi) break;
        W* t = listed(s, n, NSC_LISTING);
        if (!t) continue;
        UW len = symnamelen(t);
        std::memcpy(out + row * width, symname(t), len * 2);
        for (UW j = len; j < width; j++) out[row * width + j] = u' ';
        row++;
    }
    protdrop(&first);
    squeeze_array(P(reg(REG_RESULT).pocket));
}

bool nameless(W a, W b) {
    W* p = P(a);
    W* q = P(b);
    UW m = pocketcount(p), n = pocketcount(q);
    int c = 0;
    const char16_t* x = static_cast<const char16_t*>(pdata(p));
    const char16_t* y = static_cast<const char16_t*>(pdata(q));
    for (UW i = 0; i < std::min(m, n) && !c; i++) c = x[i] < y[i] ? -1 : x[i] > y[i];
    return c ? c < 0 : m < n;
}

bool namesame(W a, W b) { return !nameless(a, b) && !nameless(b, a); }

// The trees the nested form lists, each with the mode its names are classed
// in: the space's own, then the public names of each part of an object or
// class.  An interface's part counts only as the first part of the
// interface itself.  A cast view sees what a reference through it reaches:
// the parts from the viewed class's on, or the viewed interface's alone.
// Nothing in them moves while fn runs.
template <class F>
void nltrees(F fn) {
    W* ns = curns();
    if (W* tree = curtree()) fn(tree, 0);
    W p = ooinfoitem(ns, CI_PARTS);
    bool iface = ns[NS_FLAGS] & OOF_INTERFACE, only = false;
    if ((ns[NS_FLAGS] & OOF_CAST) && isref(ooinfoitem(ns, CI_CAST))) {
        W* view = oons(P(ooinfoitem(ns, CI_CAST))[DR_LEFT]);
        while (isref(p) && oons(P(p)[IP_CLASS]) != view) p = P(p)[IP_NEXT];
        iface = only = view && (view[NS_FLAGS] & OOF_INTERFACE);
    }
    for (; isref(p); p = P(p)[IP_NEXT], iface = false) {
        W* cls = oons(P(p)[IP_CLASS]);
        if (cls && (cls[NS_FLAGS] & OOF_INTERFACE) && !iface) continue;
        if (isref(P(p)[IP_TREE])) fn(P(P(p)[IP_TREE]), NSC_INHERITED);
        if (only) break;
    }
}

// Nested form: the selected names of the space, sorted, each once.
void nlnested(const Select* s) {
    UW count = 0, words = 0;
    nltrees([&](W* tree, int mode) {
        for (W* n = symnext_in(tree, nullptr); n; n = symnext_in(tree, n)) {
            W* t = listed(s, n, mode);
            if (!t) continue;
            count++;
            words += UW(arraywords(ET_WCHAR16, 1, symnamelen(t)));
        }
    });
    if (!count) {
        W* z = getarray(ET_NESTED, 1, 0);
        static_cast<W*>(pdata(z))[0] = si_ref(rootarea[RW_EMPTYSTR]);
        reg(REG_RESULT).pocket = A(z);
        return;
    }
    // One reservation: the walk that makes the names cannot move the trees.
    wsreserve(W(words) + arraywords(ET_NESTED, 1, count) + 8);
    W* z = getarray(ET_NESTED, 1, count);
    reg(REG_RESULT).pocket = A(z);
    W* items = static_cast<W*>(pdata(z));
    UW k = 0;
    nltrees([&](W* tree, int mode) {
        for (W* n = symnext_in(tree, nullptr); n && k < count; n = symnext_in(tree, n)) {
            W* t = listed(s, n, mode);
            if (!t) continue;
            UW len = symnamelen(t);
            W* v = getarray(ET_WCHAR16, 1, len);
            std::memcpy(pdata(v), symname(t), len * 2);
            items[k++] = A(v);
        }
    });
    wsreserveend();
    std::sort(items, items + count, nameless);
    UW kept = 0;
    for (UW i = 0; i < count; i++) {
        if (kept && namesame(items[kept - 1], items[i])) {
            _relpref(&items[i]);
            continue;
        }
        items[kept++] = items[i];
    }
    for (UW i = 0; i < kept; i++) squeeze_array(P(items[i]));
    if (kept < count) truncarray(z, kept);
}

void quadnl() {
    Select s;
    readclasses(&s);
    readinitials(&s);
    slotrelease(&reg(REG_RIGHT).pocket);
    if (s.nested) nlnested(&s);
    else nlmatrix(&s);
}

}  // namespace

void qsym_init() {
    static const HandlerRow rows[] = {
        {CODE_NL, quadnl, quadnl}, {CODE_NC, quadnc, nullptr}, {CODE_EX, quadex, nullptr}, {CODE_SIZE, quadsize, nullptr},
    };
    sethandlers(rows);
}
