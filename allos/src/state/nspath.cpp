// Qualified names of the namespace system functions: walks through the
// namespace tree, lists of names and full names.
#include "state/nspath.h"

#include <cstring>

#include "classes/oo_core.h"
#include "exec/scan.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

constexpr char16_t UNNAMED[] = u"Namespace";
constexpr UW UNNAMEDLEN = sizeof UNNAMED / sizeof UNNAMED[0] - 1;

// Code point i of a character array.
uint32_t charat(W* a, UW i) {
    const void* d = pdata(a);
    switch (ptype(a)) {
    case ET_WCHAR16: return static_cast<const uint16_t*>(d)[i];
    case ET_WCHAR32: return static_cast<const uint32_t*>(d)[i];
    default: return static_cast<const uint8_t*>(d)[i];
    }
}

UW charbytes(W* a) {
    switch (ptype(a)) {
    case ET_WCHAR16: return 2;
    case ET_WCHAR32: return 4;
    default: return 1;
    }
}

// The text in slot: a character array of rank 0 or 1, or any empty array;
// its length without trailing blanks.
W* textof(W* slot, UW* len) {
    W v = *slot;
    if (!isref(v) || !isarray(P(v))) APLERR(ERR_DOMAIN);
    W* a = P(v);
    if (prank(a) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(a);
    if (n && (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_CHAR))) APLERR(ERR_DOMAIN);
    while (n && charat(a, n - 1) == U' ') n--;
    *len = n;
    return a;
}

enum PartKind : int { PT_ROOT, PT_PARENT, PT_SE, PT_NAME };

// The kind of the part [s, s + n) of text a, with its blanks trimmed away
// (s and n are updated); DOMAIN ERROR for an empty part, "#" followed by
// anything but "#", and anything else that is not one whole name.
PartKind partkind(W* a, UW& s, UW& n) {
    while (n && charat(a, s) == U' ') s++, n--;
    while (n && charat(a, s + n - 1) == U' ') n--;
    if (!n) APLERR(ERR_DOMAIN);
    uint32_t c = charat(a, s);
    if (c == U'#') {
        if (n == 1) return PT_ROOT;
        if (n == 2 && charat(a, s + 1) == U'#') return PT_PARENT;
        APLERR(ERR_DOMAIN);
    }
    if (n == 3 && c == 0x2395 && (charat(a, s + 1) | 0x20) == U's' && (charat(a, s + 2) | 0x20) == U'e')
        return PT_SE;
    const char* text = static_cast<const char*>(pdata(a)) + s * charbytes(a);
    if (namelen(text, ptype(a), n) != n) APLERR(ERR_DOMAIN);
    return PT_NAME;
}

// The node of the name [s, s + n) of text a in the current namespace;
// with insert a missing name is entered (a may move meanwhile).
W* partnode(W* a, UW s, UW n, bool insert) {
    const char* text = static_cast<const char*>(pdata(a)) + s * charbytes(a);
    return find_symbol(text, n, int(ptype(a)), insert ? sym_insert : nullptr, a);
}

// The namespace a name holds, or null.
W* heldns(W* node) {
    // A namespace assigned to a name is held as a variable.
    uint32_t c = symclass(node);
    if (c != NC_NS && c != NC_OBJNS && c != NC_VAR) return nullptr;
    W v = symget(node);
    W* ns = isref(v) ? nsderef(P(v)) : nullptr;
    return ns && isnamespace(ns) ? ns : nullptr;
}

// Enter part [s, s + n) of the text in slot; false when it names no namespace.
bool enterpart(W* slot, UW s, UW n, NsWalkMode mode, int badline) {
    W* a = P(*slot);
    W* cur = curns();
    switch (partkind(a, s, n)) {
    case PT_ROOT:
        nssetcur(rootns());
        return true;
    case PT_PARENT:
        if (W* up = cur != rootns() && !nscurisclass() ? nsparent(cur) : nullptr) nssetcur(up);
        return true;
    case PT_SE:
        if (W* se = sessionns()) {
            nssetcur(se);
            return true;
        }
        return false;
    case PT_NAME:
        break;
    }
    W* node = partnode(a, s, n, mode == NSW_CREATE);
    if (!node) return false;
    if (W* ns = heldns(node)) {
        nssetcur(ns);
        return true;
    }
    if (mode == NSW_FIND) return false;
    uint32_t c = symclass(node);
    if (c != NC_UNDEF && c != NC_VAR) aplerror(ERR_DOMAIN, 0, 0, __FILE_NAME__, badline);
    W made = A(nsnew(node));   // counted for us as well as by the name
    nssetcur(P(made));
    _relpref(&made);
    return true;
}

}  // namespace

UW nsparts(W* text) {
    W v = A(text);
    UW n;
    W* a = textof(&v, &n);
    UW parts = n ? 1 : 0;
    for (UW i = 0; i < n; i++)
        if (charat(a, i) == U'.') parts++;
    return parts;
}

W* nswalk(W* slot, bool last, NsWalkMode mode, int badline) {
    UW n;
    textof(slot, &n);
    UW parts = nsparts(P(*slot));
    if (!last && !parts) APLERR(ERR_DOMAIN);
    UW walk = last ? parts : parts - 1;
    UW s = 0;
    for (UW k = 0; k < parts; k++) {
        W* a = P(*slot);
        UW e = s;
        while (e < n && charat(a, e) != U'.') e++;
        if (k < walk) {
            if (!enterpart(slot, s, e - s, mode, badline)) return nullptr;
        } else {
            UW ps = s, pn = e - s;
            if (partkind(a, ps, pn) != PT_NAME) APLERR(ERR_DOMAIN);
            return partnode(a, ps, pn, true);
        }
        s = e + 1;
    }
    return curns();
}

W* nslistalloc(UW n) {
    if (n > NSLISTMAX) APLERR(ERR_LIMIT);
    W* v = getspace(W(3 + (n ? n : 1)));
    pcount(v) = 1;
    kindword(v) = PK_REFVEC | uint32_t(n) << 4;
    std::memset(v + 3, 0, (n ? n : 1) * sizeof(W));
    return v;
}

void nsnamelist(W* slot, void (*check)(W* node)) {
    W v = *slot;
    if (!isref(v) || !isarray(P(v))) APLERR(ERR_DOMAIN);
    W* a = P(v);
    uint32_t rank = prank(a);
    if (rank > 2) APLERR(ERR_RANK);
    bool simple = pkind(a) == PK_SIMPLE;
    bool rows = rank == 2;
    UW count;
    if (rows) {
        count = pshape(a)[0];
        if (simple && count && pshape(a)[1] && !(typeinfo[ptype(a)].flags & TF_CHAR)) APLERR(ERR_DOMAIN);
    } else {
        count = simple ? (pocketcount(a) ? 1 : 0) : pocketcount(a);
        // One empty name stands for none.
        if (!simple && count == 1) {
            W item = static_cast<W*>(pdata(a))[0];
            if (isref(item) && isarray(P(item)) && !pocketcount(P(item))) count = 0;
        }
    }
    W list = A(nslistalloc(count));   // LIMIT ERROR before anything is held
    ProtectedLocal keep[2];   // the list, one name's text
    protpushn(keep, 2);
    keep[0].pocket = list;
    for (UW i = 0; i < count; i++) {
        a = P(*slot);
        if (rows && simple) {
            UW cols = pshape(a)[1];
            UW bytes = cols * charbytes(a);
            W* row = getarray(ptype(a), 1, cols);
            a = P(*slot);
            std::memcpy(pdata(row), static_cast<const char*>(pdata(a)) + i * bytes, bytes);
            keep[1].pocket = A(row);
        } else if (simple) {
            keep[1].pocket = si_ref(*slot);
        } else {
            W item = rows ? 0 : static_cast<W*>(pdata(a))[i];
            if (!isref(item) || !isarray(P(item))) APLERR(ERR_DOMAIN);
            keep[1].pocket = si_ref(item);
        }
        nspush();
        W* node = nswalk(&keep[1].pocket, false, NSW_FIND, 0);
        if (!node) APLERR(ERR_DOMAIN);
        P(keep[0].pocket)[3 + i] = si_ref(A(node));
        nspop();
        slotrelease(&keep[1].pocket);
        if (check) check(P(P(keep[0].pocket)[3 + i]));
    }
    slotrelease(slot);
    *slot = keep[0].pocket;
    keep[0].pocket = 0;
    protdrop(&keep[0]);
    protdrop(&keep[1]);
}

// ---- full names ---------------------------------------------------------------------------------------

namespace {

// The namespace after ns on the way to the root: an object's placeholder
// continues at the root.
W* nsup(W* ns) { return (ns[NS_FLAGS] & NSF_OBJREP) && ns != rootns() ? rootns() : nsparent(ns); }

// The name of ns in its full name; *bracket when it is written in brackets:
// an instance shows its class's name so, any other unnamed namespace the
// word Namespace.
const char16_t* nsname(W* ns, UW* len, bool* bracket) {
    W name = ns[NS_NAME];
    *bracket = !isref(name);
    if (*bracket) {
        W* cls = ooinstclass(ns);
        name = cls ? cls[NS_NAME] : 0;
    }
    if (!isref(name)) {
        *len = UNNAMEDLEN;
        return UNNAMED;
    }
    *len = symnamelen(P(name));
    return symname(P(name));
}

}  // namespace

UW nspathput(W* ns, char16_t* end) {
    UW total = 0, len;
    bool bracket;
    for (W* p = ns; p; p = nsup(p)) {
        const char16_t* name = nsname(p, &len, &bracket);
        total += len + 2 * bracket + (p != ns);
        if (end) {
            if (p != ns) *--end = u'.';
            if (bracket) *--end = u']';
            end -= len;
            std::memcpy(end, name, len * sizeof(char16_t));
            if (bracket) *--end = u'[';
        }
    }
    return total;
}

W* nscurname() {
    UW n = nspathput(curns(), nullptr);
    W* v = getarray(ET_WCHAR16, 1, n);
    nspathput(curns(), static_cast<char16_t*>(pdata(v)) + n);
    return v;
}
