// Names in the executor: the symbol cache, resolution by name class, the
// namespace path and member access.
#include "exec/names.h"

#include <cstring>

#include "exec/apply.h"
#include "exec/bind.h"
#include "exec/parse.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadvar.h"

namespace {
constexpr int MSG_UNDEFINED = 85;   // "Undefined name: %ls"
constexpr int MAXSEGMENTS = 256;    // a chain of 255 periods at most
constexpr UW NAMEBUF = 1024;

// Name texts copied out of the heap for messages and path lookups.
char16_t namebuf[NAMEBUF];

// The node's name, 0-ended in namebuf (cut at the buffer's end); its length.
UW copyname(W* node) {
    UW n = symnamelen(node);
    if (n >= NAMEBUF) n = NAMEBUF - 1;
    std::memcpy(namebuf, symname(node), n * sizeof(char16_t));
    namebuf[n] = 0;
    return n;
}

[[noreturn]] void undefined(W* node, W at) {
    copyname(node);
    errpos() = at;
    aplerror(ERR_VALUE, MSG_UNDEFINED, 0, "parse", 2745, namebuf);
}

// A function found in namespace ns (a reference) is bound to it.
W nsbound(W f, W ns) {
    ProtectedLocal keep[2];   // both may move while the record is made
    protpushn(keep, 2);
    keep[0].pocket = f;
    keep[1].pocket = si_ref(ns);
    W* r = mkderived(CODE_NSFN);
    kindword(r) |= DR_CLOSED;
    for (int i = 0; i < 2; i++) {
        r[i == 0 ? DR_LEFT : DR_RIGHT] = keep[i].pocket;
        keep[i].pocket = 0;
    }
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    return A(r);
}

// The function of a class-3 or class-4 node (a function value stands for
// its function), with a reference.
W fnof(W v) {
    if (isrecord(v) && P(v)[DR_OP] == 0 && P(v)[DR_RIGHT] == 0) return si_ref(P(v)[DR_LEFT]);
    return si_ref(v);
}

// A function of the node's name in a namespace that ⎕PATH names: the item ↑
// searches the parents of the current namespace, any other item is a
// qualified namespace name.  Only functions and operators are taken.
bool pathsearch(W* node, W* out) {
    ProtectedLocal path;
    protpush(&path, quadvarget(SV_QPATH));
    W* p = isref(path.pocket) ? P(path.pocket) : nullptr;
    bool found = false;
    if (p && isarray(p) && ptype(p) == ET_WCHAR16) {
        UW n = pocketcount(p), len = copyname(node);
        char16_t name[NAMEBUF];
        std::memcpy(name, namebuf, (len + 1) * sizeof(char16_t));
        for (UW i = 0; i < n && !found;) {
            const char16_t* s = static_cast<const char16_t*>(pdata(P(path.pocket)));
            while (i < n && s[i] == u' ') i++;
            UW j = i;
            while (j < n && s[j] != u' ') j++;
            if (j == i) break;
            W* hit = nullptr;
            if (j - i == 1 && s[i] == u'↑') {
                for (W* ns = nsparent(curns()); ns && !hit; ns = nsparent(ns))
                    if (!(ns[NS_FLAGS] & NSF_CLASSSCRIPT)) hit = find_symbol_in(P(ns[NS_TREE]), name, len, ET_WCHAR16, 1);
            } else if (j - i + 1 + len < NAMEBUF) {
                std::memcpy(namebuf, s + i, (j - i) * sizeof(char16_t));
                namebuf[j - i] = u'.';
                std::memcpy(namebuf + (j - i) + 1, name, len * sizeof(char16_t));
                hit = nslookup16(namebuf, j - i + 1 + len);
            }
            i = j;
            uint32_t cls = hit ? symclass(hit) : NC_UNDEF;
            if ((cls == NC_FN || cls == NC_OP) && isref(symget(hit))) {
                *out = nsbound(fnof(symget(hit)), hit[SYM_OWNER]);
                found = true;
            }
        }
    }
    protdrop(&path);
    return found;
}

// Resolve a node by its name class: 1 with a value (or, as an assignment
// target, the node itself) in *out, 2 with a function.  The path is searched
// for an undefined name when path is set.
// Inside the parentheses of (A B)←, where every name is a target.
bool intargetlist() {
    W* f = sitop();
    return f && ptag(f) == frametag(FC_CONTEXT, 1) && reinterpret_cast<uint8_t*>(f + CF_FLAGS)[XF_TARGET];
}

int namevalue(W* node, W at, bool path, W* out) {
    if (execflags[XF_TARGET]) {
        if (!intargetlist()) execflags[XF_TARGET] = 0;
        *out = si_ref(A(node));
        return 1;
    }
    W v = symget(node);
    uint32_t cls = symclass(node);
    if (!isref(v)) {
        if (cls == NC_UNDEF && path && pathsearch(node, out)) return 2;
        undefined(node, at);
    }
    if (cls == NC_FN || cls == NC_OP) {
        *out = fnof(v);
        return 2;
    }
    *out = si_ref(v);
    return 1;
}

// One segment of a member access, its last byte at offset end.
int segment(W end, bool path, W* out) {
    uint8_t* b = linebase();
    uint8_t c = b[end];
    if (c >= TK_NAME) return namevalue(symslot(c - TK_NAME), end, path, out);
    if (c == TK_LONG && b[end - 3] == TK_NAME) return namevalue(symslot(b[end - 2] << 8 | b[end - 1]), end, path, out);
    if (c == TK_ROOT || c == TK_PARENT) {
        *out = nsvalue(c == TK_PARENT);
        return 1;
    }
    errpos() = end;
    // Parenthesised and bracketed parts (and so (ns1 ns2).v) come with the
    // each-over-namespaces operator.
    if (c == TK_RPAR || c == TK_RBRACK) aplerror(ERR_NONCE, 0, 0, "parse", 3500);
    aplerror(ERR_SYNTAX, 0, 0, "parse", 3609);
}
}  // namespace

W* symslot(W k) {
    W v = symvecreg();
    if (!isref(v) || k >= W(symveccount(P(v)))) syserror(11, "code: %i ", int(k));
    W* node = P(P(v)[3 + k]);
    W* ns = curns();
    if (!ns || !(kindword(node) & SYMK_OWNED) || node[SYM_OWNER] == ns[NS_SELF] || symclass(node) == NC_SYS)
        return node;
    // The line was bound in another namespace: the name is re-bound here once.
    W* found = sym_findlike(sym_insert, node);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(found)));
    pocketunshare(&symvecreg());
    W* vec = P(symvecreg());
    W old = vec[3 + k];
    vec[3 + k] = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    _relpref(&old);
    return P(vec[3 + k]);
}

void nameref(W k, W at) {
    W v;
    if (namevalue(symslot(k), at, true, &v) == 2) {
        itemreg() = v;
        if (isdfnop(v)) return operatoritem();
        return functionclass();
    }
    reg(REG_RESULT).pocket = v;
    execflags[XF_RESITEM] = 1;
    valueclass();
}

W nsvalue(bool parent) {
    W* ns = parent ? nsderef(curns()) : rootns();
    if (parent && ns) {
        if (W* up = nsparent(ns)) ns = up;
    }
    if (!ns) syserror(11, "code: %i ", parent ? TK_PARENT : TK_ROOT);
    return si_ref(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns));
}

void memberref(uint8_t* p) {
    uint8_t* base = linebase();
    W at = W(p - base);
    // The segments' last bytes, rightmost first: each token 28 or 29 holds the
    // distance back to the byte before its left segment.
    W ends[MAXSEGMENTS];
    int n = 0;
    W last = at - 3, dist = p[-2] << 8 | p[-1], before;
    for (;;) {
        if (n == MAXSEGMENTS) {
            errpos() = at;
            aplerror(ERR_LIMIT, 0, 0, "parse", 3353);
        }
        ends[n++] = last;
        before = last - dist;
        if (base[before] != TK_MEMBER) break;
        dist = base[before - 2] << 8 | base[before - 1];
        last = before - 3;
    }
    // Each segment is evaluated in the namespace the one before it names;
    // only the last can be an assignment target.
    uint8_t target = execflags[XF_TARGET];
    execflags[XF_TARGET] = 0;
    nspush();
    ProtectedLocal got;
    protpush(&got, 0);
    int cls = 1;
    bool wasns = false;
    for (int i = n - 1; i >= 0; i--) {
        if (i == 0) execflags[XF_TARGET] = target;
        slotrelease(&got.pocket);
        cls = segment(ends[i], i == n - 1 || !wasns, &got.pocket);
        if (i == 0) break;
        W* ns = cls == 1 && isref(got.pocket) ? nsderef(P(got.pocket)) : nullptr;
        if (!ns || !isnamespace(ns) || (ns[NS_FLAGS] & NSF_OBJREP)) {
            errpos() = ends[i];
            aplerror(ERR_SYNTAX, 0, 0, "parse", 3646);
        }
        nssetcur(ns);
        wasns = true;
    }
    // A function runs in the namespace where it was found.
    if (cls == 2) got.pocket = nsbound(got.pocket, curns()[NS_SELF]);
    nspop();
    W v = got.pocket;
    got.pocket = 0;
    protdrop(&got);
    readpos() = linebase() + before;
    if (cls == 2) {
        itemreg() = v;
        return functionclass();
    }
    reg(REG_RESULT).pocket = v;
    execflags[XF_RESITEM] = 1;
    valueclass();
}

W* nslookup16(const char16_t* text, UW length) {
    ProtectedLocal saved;
    protpush(&saved, si_ref(A(curns())));
    W* node = nullptr;
    for (UW i = 0;;) {
        UW j = i;
        while (j < length && text[j] != u'.') j++;
        const char16_t* s = text + i;
        UW len = j - i;
        while (len && *s == u' ') s++, len--;
        while (len && s[len - 1] == u' ') len--;
        bool lastpart = j >= length;
        W* cur = curns();
        if (len == 1 && s[0] == u'#') {
            nssetcur(rootns());
        } else if (len == 2 && s[0] == u'#' && s[1] == u'#') {
            if (cur != rootns() && !nscurisclass()) nssetcur(nsparent(cur));
        } else if (len == 3 && s[0] == u'⎕' && (s[1] | 0x20) == u's' && (s[2] | 0x20) == u'e') {
            W* se = sessionns();
            if (!se) break;
            nssetcur(se);
        } else {
            W* x = len ? find_symbol_in(P(cur[NS_TREE]), s, len, ET_WCHAR16, 1) : nullptr;
            if (!x) break;
            if (lastpart) {
                node = x;
                break;
            }
            W v = symget(x);
            W* ns = isref(v) && (symclass(x) == NC_NS || symclass(x) == NC_OBJNS) ? nsderef(P(v)) : nullptr;
            if (!ns || !isnamespace(ns)) break;
            nssetcur(ns);
        }
        if (lastpart) break;
        i = j + 1;
    }
    nssetcur(P(saved.pocket));
    protdrop(&saved);
    return node;
}
