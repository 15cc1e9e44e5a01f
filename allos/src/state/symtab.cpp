// The symbol table: lookup, insertion, ordered walks, rebuilding into a
// balanced shape, release of nodes and trees, the names cache and the texts
// that describe a name.
#include "state/symtab.h"

#include <algorithm>
#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "exec/dscan.h"
#include "format/utf.h"
#include "state/aplerror.h"
#include "state/space.h"

W* lastsym;
W symgrowth;
W symgrowths[SYMGROWTHS];
W* (*sysvarslot_hook)(int i, int forwrite);

// A search that takes this many steps rebuilds the tree first.
constexpr int MAXSTEPS = 64;
// Links are followed at most this far (a cycle of links ends the walk).
constexpr int MAXLINKS = 256;
constexpr W NAMELIMIT = 2147483647;
constexpr char16_t QUAD = u'\u2395';

UW symnamelen(W* n) {
    const char16_t* s = symname(n);
    UW k = 0;
    while (s[k]) k++;
    return k;
}

static inline W* left(W* x) { return x[SYM_LEFT] ? P(x[SYM_LEFT]) : nullptr; }
static inline W* rightw(W* x) { return P(x[SYM_RIGHT]); }
static inline void setthread(W* x, bool on) {
    if (on) kindword(x) |= SYMK_THREAD;
    else kindword(x) &= ~SYMK_THREAD;
}

// Tree links that reach x: its child link and its predecessor's thread; the
// header (and a detached node) has no child link.
static UW treelinks(W* x) {
    UW l = x[SYM_LEFT] ? 1 : 0;
    return symisheader(x) ? l : 1 + l;
}

static inline bool unused(W* x) {
    return symclass(x) == NC_UNDEF && x[SYM_VALUE] == 0 && pcount(x) == treelinks(x);
}

static W* leftmost(W* x) {
    while (x[SYM_LEFT]) x = P(x[SYM_LEFT]);
    return x;
}

// ---- name comparison --------------------------------------------------------------

template <class T>
static int textcmp(const T* t, UW len, const char16_t* name) {
    UW i = 0;
    while (i < len && name[i] && uint32_t(t[i]) == uint32_t(name[i])) i++;
    uint32_t a = i < len ? uint32_t(t[i]) : 0;
    uint32_t b = name[i];
    return a < b ? -1 : a > b;
}

int sym_textcmp(const void* text, UW length, int width, const char16_t* name) {
    switch (width) {
    case ET_WCHAR16: return textcmp(static_cast<const uint16_t*>(text), length, name);
    case ET_WCHAR32: return textcmp(static_cast<const uint32_t*>(text), length, name);
    default: return textcmp(static_cast<const uint8_t*>(text), length, name);
    }
}

// ---- lookup -----------------------------------------------------------------------------

// One descent from the header over a text of units T; null in *done when
// the search ran too long.
template <class T>
static W* descendas(W* h, const T* t, const void* text, UW length, int width, SymInsertFn insert, void* context,
                    bool* toolong) {
    W* x = h;
    for (int steps = 1;; steps++) {
        // the header's U+FFFF is above every name, whatever units a text holds
        int c = x == h ? -1 : textcmp(t, length, symname(x));
        if (c == 0) return x;
        if (c < 0) {
            if (!x[SYM_LEFT]) return insert ? insert(x, -1, context, text, length, width) : nullptr;
            x = P(x[SYM_LEFT]);
        } else {
            if (symthreaded(x)) return insert ? insert(x, 1, context, text, length, width) : nullptr;
            x = rightw(x);
        }
        if (steps >= MAXSTEPS && toolong) {
            *toolong = true;
            return nullptr;
        }
    }
}

// The comparison is chosen once for the descent, not at every node.
static W* descend(W* h, const void* text, UW length, int width, SymInsertFn insert, void* context,
                  bool* toolong) {
    switch (width) {
    case ET_WCHAR16:
        return descendas(h, static_cast<const uint16_t*>(text), text, length, width, insert, context, toolong);
    case ET_WCHAR32:
        return descendas(h, static_cast<const uint32_t*>(text), text, length, width, insert, context, toolong);
    default:
        return descendas(h, static_cast<const uint8_t*>(text), text, length, width, insert, context, toolong);
    }
}

static W* followlinks(W* x) {
    for (int k = 0; x && symclass(x) == NC_LINK && k < MAXLINKS; k++) {
        W v = x[SYM_VALUE];
        if (!isref(v)) break;
        W* p = P(v);
        if (pkind(p) == PK_SYMBOL) {
            x = p;
        } else if (pkind(p) == PK_FRAME && isref(p[6])) {
            x = P(p[6]);
        } else {
            break;
        }
    }
    return x;
}

W* find_symbol(const void* text, UW length, int width, SymInsertFn insert, void* context) {
    W* h = curtree();
    if (!h) return nullptr;
    bool toolong = false;
    W* x = descend(h, text, length, width, insert, context, &toolong);
    if (toolong) {
        sym_rebalance(h);
        x = descend(h, text, length, width, insert, context, nullptr);
    }
    lastsym = x;
    return followlinks(x);
}

// The pocket of the current heap that holds address t (context first), or null
// when t lies outside the heap.
static W* heapholder(const void* t, void* context) {
    const W* a = static_cast<const W*>(t);
    if (a < heapstart || a >= heapend) return nullptr;
    if (context) {
        W* c = static_cast<W*>(context);
        if (c >= heapstart && c < heapend && a > c && a < c + pwords(c)) return c;
    }
    for (W* b = heapstart; *b; b += pwords(b))
        if (a > b && a < b + pwords(b)) return *b < 0 ? b : nullptr;
    return nullptr;
}

// Hold p across an allocation with one more count; unhold takes the count back
// without a release, as the pocket stays in use.
static void hold(ProtectedLocal* rec, W* p) {
    if (p) pcount(p)++;
    protpush(rec, A(p));
}
static W* unhold(ProtectedLocal* rec) {
    W* p = isref(rec->pocket) ? P(rec->pocket) : nullptr;
    if (p) pcount(p)--;
    rec->pocket = 0;
    prothead = rec->next;
    return p;
}

template <class T>
static void widen(char16_t* d, const T* s, UW n) {
    for (UW i = 0; i < n; i++) d[i] = char16_t(s[i]);
}

static void copyname(W* n, const void* text, UW length, int width) {
    char16_t* d = symname(n);
    std::memset(d, 0, (pwords(n) - SYM_NAME) * sizeof(W));
    switch (width) {
    case ET_WCHAR16: std::memcpy(d, text, length * 2); break;
    case ET_WCHAR32: widen(d, static_cast<const uint32_t*>(text), length); break;
    default: widen(d, static_cast<const uint8_t*>(text), length); break;
    }
}

W* sym_newnode(const char16_t* name, UW len, uint32_t kind) {
    W* n = getspace(symwords(len));
    pcount(n) = 1;
    kindword(n) = kind | PK_SYMBOL | SYMK_WIDE | SYMK_OWNED;
    std::memset(n + 3, 0, 4 * sizeof(W));
    copyname(n, name, len, ET_WCHAR16);
    return n;
}

W* sym_insert(W* parent, int dir, void* context, const void* text, UW length, int width) {
    if (length > UW(NAMELIMIT)) aplerror(ERR_LIMIT, 70, 0, __FILE_NAME__, __LINE__);
    switch (width) {
    case ET_WCHAR16: symgrowths[symgrowthslot(static_cast<const uint16_t*>(text), length)]++; break;
    case ET_WCHAR32: symgrowths[symgrowthslot(static_cast<const uint32_t*>(text), length)]++; break;
    default: symgrowths[symgrowthslot(static_cast<const uint8_t*>(text), length)]++; break;
    }
    if (width == ET_WCHAR32) {
        const uint32_t* t = static_cast<const uint32_t*>(text);
        for (UW i = 0; i < length; i++)
            if (t[i] > 0xFFFF) APLERR(ERR_DOMAIN);
    }
    // the allocation may move the parent and a text that lies in the heap
    W* src = heapholder(text, context);
    W off = src ? static_cast<const char*>(text) - reinterpret_cast<char*>(src) : 0;
    ProtectedLocal keep[2];
    hold(&keep[0], parent);
    hold(&keep[1], src);
    W* n = getspace(symwords(length));
    src = unhold(&keep[1]);
    parent = unhold(&keep[0]);
    if (src) text = reinterpret_cast<char*>(src) + off;

    W* h = curtree();
    pcount(n) = 1;
    kindword(n) = PK_SYMBOL | SYMK_THREAD | (h ? kindword(h) & SYMK_TREEMARK : 0) | SYMK_WIDE | SYMK_OWNED;
    n[SYM_LEFT] = 0;
    n[SYM_VALUE] = 0;
    W* ns = curns();
    W owner = ns ? ns[NS_SELF] : 0;
    if (isref(owner)) pcount(P(owner))++;
    n[SYM_OWNER] = owner;
    copyname(n, text, length, width);
    if (dir < 0) {
        n[SYM_RIGHT] = A(parent);
        pcount(parent)++;
        parent[SYM_LEFT] = A(n);
    } else {
        n[SYM_RIGHT] = parent[SYM_RIGHT];   // the parent's thread moves with its count
        setthread(parent, false);
        parent[SYM_RIGHT] = A(n);
    }
    return n;
}

W* find_symbol_arr(SymInsertFn insert, W* array) {
    if (pkind(array) != PK_SIMPLE || !(typeinfo[ptype(array)].flags & TF_CHAR)) return nullptr;
    return find_symbol(pdata(array), pocketcount(array), int(ptype(array)), insert, array);
}

W* sym_findlike(SymInsertFn insert, W* record) {
    return find_symbol(symname(record), symnamelen(record), ET_WCHAR16, insert, record);
}

W* find_symbol_in(W* tree, const void* text, UW length, int width, int all) {
    // a pure lookup allocates nothing, so the tree is swapped in without counting
    W saved = stateentry(SE_CURTREE);
    stateentry(SE_CURTREE) = A(tree);
    W* x = find_symbol(text, length, width, nullptr, nullptr);
    stateentry(SE_CURTREE) = saved;
    if (x && !all && !(kindword(x) & SYMK_NET)) return nullptr;
    return x;
}

// Table that maps 8-bit names of older workspaces to characters; null is Latin-1.
const char16_t* (*avutable_hook)();

constexpr UW SHORTNAME = 256;

W* sym_enter(int wide, const void* text, void* context, int bit30, int bit28, int set,
             const char16_t* table) {
    W* x;
    if (wide) {
        const char16_t* t = static_cast<const char16_t*>(text);
        UW n = 0;
        while (t[n]) n++;
        x = find_symbol(t, n, ET_WCHAR16, sym_insert, context);
    } else {
        const uint8_t* t = static_cast<const uint8_t*>(text);
        UW n = 0;
        while (t[n]) n++;
        if (n <= SHORTNAME) {
            char16_t buf[SHORTNAME];
            for (UW i = 0; i < n; i++) buf[i] = table ? table[t[i]] : t[i];
            x = find_symbol(buf, n, ET_WCHAR16, sym_insert, nullptr);
        } else {
            // a long name is translated into a pocket, which the insertion re-bases
            W* src = heapholder(text, context);
            W off = src ? reinterpret_cast<const char*>(t) - reinterpret_cast<char*>(src) : 0;
            ProtectedLocal keep[2];
            hold(&keep[0], src);
            W* a = getarray(ET_WCHAR16, 1, n);
            src = unhold(&keep[0]);
            if (src) t = reinterpret_cast<const uint8_t*>(src) + off;
            protpush(&keep[1], A(a));
            char16_t* d = static_cast<char16_t*>(pdata(a));
            for (UW i = 0; i < n; i++) d[i] = table ? table[t[i]] : t[i];
            x = find_symbol(pdata(a), n, ET_WCHAR16, sym_insert, a);
            protdrop(&keep[1]);   // a simple array: nothing else is released
        }
    }
    if (x && set) {
        kindword(x) &= ~(SYMK_NET | SYMK_ATTR28);
        if (bit30) kindword(x) |= SYMK_NET;
        if (bit28) kindword(x) |= SYMK_ATTR28;
    }
    return x;
}

W* sym_reenter(W* node) {
    uint32_t k = kindword(node);
    const void* text = node + (k & SYMK_OWNED ? SYM_NAME : SYM_NAME - 1);
    const char16_t* table = avutable_hook ? avutable_hook() : nullptr;
    return sym_enter(k & SYMK_WIDE, text, node, k & SYMK_NET, k & SYMK_ATTR28, symclass(node) != NC_UNDEF,
                     table);
}

W* sym_findtext(const char16_t* text, UW length) {
    while (length && *text == u' ') text++, length--;
    while (length && text[length - 1] == u' ') length--;
    if (length && *text == QUAD) {
        W v = rootarea[RW_SYSVARS];
        if (!isref(v)) return nullptr;
        W* vec = P(v);
        UW m = (kindword(vec) >> 4) & 0xFFF;
        for (UW i = 0; i < m; i++) {
            W e = vec[3 + i];
            if (!isref(e)) continue;
            W* node = P(e);
            if (!(kindword(node) & SYMK_OWNED)) continue;
            if (symnamelen(node) == length && sym_textcmp(text, length, ET_WCHAR16, symname(node)) == 0)
                return node;
        }
        return nullptr;
    }
    return find_symbol(text, length, ET_WCHAR16, nullptr, nullptr);
}

// ---- walking ------------------------------------------------------------------------------

static W* successor(W* x) {
    if (symthreaded(x)) return rightw(x);
    return leftmost(rightw(x));
}

W* symnext_in(W* tree, W* node) {
    if (!tree) return nullptr;
    W* s;
    if (!node) {
        if (!tree[SYM_LEFT]) return nullptr;
        s = leftmost(P(tree[SYM_LEFT]));
    } else {
        s = successor(node);
    }
    return s == tree ? nullptr : s;
}

W* symnext(W* node) { return symnext_in(curtree(), node); }

UW sym_count(W* node) {
    UW n = 0;
    for (W* x = symnext(node); x; x = symnext(x)) n++;
    return n;
}

// ---- shape ------------------------------------------------------------------------------

void sym_vine(SymVine* out, W* header) {
    UW nodes = 0;
    W words = pwords(header);
    W* x = header[SYM_LEFT] ? leftmost(P(header[SYM_LEFT])) : nullptr;
    while (x) {
        W* s = successor(x);
        if (!symthreaded(x)) {   // the right subtree hangs on in the walk through threads
            pcount(rightw(x))--;
            pcount(s)++;
            x[SYM_RIGHT] = A(s);
            setthread(x, true);
        }
        if (s[SYM_LEFT] != A(x)) {
            if (s[SYM_LEFT]) pcount(P(s[SYM_LEFT]))--;
            s[SYM_LEFT] = A(x);
            pcount(x)++;
        }
        nodes++;
        words += pwords(x);
        x = s == header ? nullptr : s;
    }
    // counts are final only once the whole vine stands
    x = header[SYM_LEFT] ? leftmost(P(header[SYM_LEFT])) : nullptr;
    while (x) {
        W* s = successor(x);
        if (unused(x)) {
            nodes--;
            words -= pwords(x);
            sym_unlink(x);
        }
        x = s == header ? nullptr : s;
    }
    out->nodes = nodes;
    out->words = UW(words);
}

void sym_rebalance(W* header) {
    SymVine v;
    sym_vine(&v, header);
    UW n = v.nodes;
    while (n > 1) {
        UW m = n / 2;
        W* cur = header;
        for (UW i = 0; i < m; i++) {
            W* a = P(cur[SYM_LEFT]);
            W* b = P(a[SYM_LEFT]);
            cur[SYM_LEFT] = A(b);
            if (symthreaded(b)) {
                // b's thread to a becomes its right child: a loses its left subtree
                // and with it the thread that reached it
                a[SYM_LEFT] = 0;
                pcount(a)--;
                setthread(b, false);
            } else {
                a[SYM_LEFT] = b[SYM_RIGHT];
            }
            b[SYM_RIGHT] = A(a);
            cur = b;
        }
        n = n - m - 1;
    }
}

int sym_namecmp(W* a, W* b) {
    // descending: the header's U+FFFF first
    int c = -textcmp(symname(a), symnamelen(a), symname(b));
    return c;
}

void sym_sortall(W* slot) {
    SymVine v;
    sym_vine(&v, P(*slot));
    if (v.nodes == 0) return;
    W* vec = getspace(3 + W(v.nodes) + 1);   // addresses only, read before anything else allocates
    pcount(vec) = 1;
    kindword(vec) = PK_DATA;
    W* h = P(*slot);
    W** e = reinterpret_cast<W**>(vec + 3);
    UW k = 0;
    for (W* x = h; x; x = x[SYM_LEFT] ? P(x[SYM_LEFT]) : nullptr) e[k++] = x;
    // counts keep what is not a tree link; the links are counted again below
    for (UW i = 1; i < k; i++) pcount(e[i]) -= treelinks(e[i]);
    std::sort(e + 1, e + k, [](W* a, W* b) { return sym_namecmp(a, b) < 0; });
    for (UW i = 0; i < k; i++) {
        e[i][SYM_LEFT] = i + 1 < k ? A(e[i + 1]) : 0;
        if (i > 0) {
            e[i][SYM_RIGHT] = A(e[i - 1]);
            setthread(e[i], true);
        }
    }
    for (UW i = 1; i < k; i++) pcount(e[i]) += treelinks(e[i]);
    freespace(vec);
    sym_rebalance(h);
    symgrowth++;   // a name out of order may be found now
}

// ---- making and releasing -------------------------------------------------------------------

W* symtab_new() {
    symgrowth++;
    W* h = sym_newnode(u"\uFFFF", 1, 0);
    pcount(h) = 0;
    return h;
}

void sym_dropowner(W* x) {
    if (!(kindword(x) & SYMK_OWNED)) return;
    W o = x[SYM_OWNER];
    x[SYM_OWNER] = 0;
    if (!isref(o)) return;
    W r = x[SYM_RIGHT];
    if (isref(r) && (kindword(P(r)) & SYMK_OWNED) && P(r)[SYM_OWNER] == o) {
        pcount(P(o))--;   // the neighbour still holds it
        return;
    }
    _relpref(&o);
}

// The node whose link (left, or right child) reaches x.
static W* parentof(W* x) {
    W* m = x;
    while (!symthreaded(m)) m = rightw(m);
    W* t = rightw(m);   // the first ancestor with x in its left subtree
    W* p = t;
    W* c = P(t[SYM_LEFT]);
    while (c != x) {
        p = c;
        c = rightw(c);
    }
    return p;
}

void sym_unlink(W* x) {
    W* par = parentof(x);
    W* l = left(x);
    W* pred = l;
    if (pred)
        while (!symthreaded(pred)) pred = rightw(pred);
    W replacement;
    bool wasright = par[SYM_LEFT] != A(x);
    if (!symthreaded(x)) {
        W* r = rightw(x);
        W* s = leftmost(r);
        s[SYM_LEFT] = x[SYM_LEFT];
        if (pred) {
            pred[SYM_RIGHT] = A(s);
            pcount(s)++;
        }
        replacement = A(r);
    } else {
        if (pred) pred[SYM_RIGHT] = x[SYM_RIGHT];
        replacement = x[SYM_LEFT];
    }
    if (wasright) {
        if (replacement) {
            par[SYM_RIGHT] = replacement;
        } else {   // a right leaf: the parent takes over its thread
            par[SYM_RIGHT] = x[SYM_RIGHT];
            setthread(par, true);
        }
    } else {
        par[SYM_LEFT] = replacement;
        if (symthreaded(x) && !pred) pcount(par)--;   // x's thread to its parent is gone
    }
    sym_dropowner(x);
    freespace(x);
}

// Dismantle the tree of header h (its holders are gone).
static void treerelease(W* h) {
    // the extra count keeps the nodes in place while values are released
    for (W* x = symnext_in(h, nullptr); x; x = symnext_in(h, x)) pcount(x)++;
    for (W* x = symnext_in(h, nullptr); x; x = symnext_in(h, x)) {
        symsetclass(x, NC_UNDEF);
        if (isref(x[SYM_VALUE])) _relpref(&x[SYM_VALUE]);
        x[SYM_VALUE] = 0;
    }
    W* x = symnext_in(h, nullptr);
    while (x) {
        W* s = symnext_in(h, x);
        UW drop = 2 + (x[SYM_LEFT] ? 1 : 0);
        sym_dropowner(x);
        pcount(x) -= drop;
        if (pcount(x) == 0) {
            freespace(x);
        } else {   // still referenced from outside: lives on detached
            x[SYM_LEFT] = 0;
            x[SYM_RIGHT] = 0;
            setthread(x, false);
        }
        x = s;
    }
    h[SYM_LEFT] = 0;
    if (isref(h[SYM_VALUE])) _relpref(&h[SYM_VALUE]);
    sym_dropowner(h);
    freespace(h);
}

int sym_release(W* x) {
    UW c = pcount(x);
    if (sym_releasequiet(x, c)) return 1;
    if (symisheader(x)) {
        treerelease(x);
        return 1;
    }
    W v = x[SYM_VALUE];
    if (isref(v) || symclass(x) != NC_UNDEF) {
        if (symclass(x) != NC_LINK || !isref(v)) return 1;
        W o = x[SYM_OWNER];
        W* ns = isref(o) ? nsderef(P(o)) : nullptr;
        if (ns && isnamespace(ns) && (ns[NS_FLAGS] & NSF_INSTANCE)) return 1;
        x[SYM_VALUE] = 0;
        symsetclass(x, NC_UNDEF);
        sym_unlink(x);
        _relpref(&v);
        return 1;
    }
    sym_unlink(x);
    return 1;
}

bool sym_releasequiet(W* x, UW c) { return c != 0 && c != treelinks(x); }

void symtab_init() { relhook_symnode = sym_release; }

// ---- values --------------------------------------------------------------------------------

W* symsysslot(W* node) {
    int i = int(symsysnum(node));
    if (sysvarslot_hook) return sysvarslot_hook(i, 0);
    W* slot = nssysvarslot(i, 0);
    return slot ? slot : &node[SYM_VALUE];
}

void symset(W* node, W v, uint32_t c) {
    W* slot;
    if (symclass(node) == NC_SYS) {
        int i = int(symsysnum(node));
        // a shared vector is copied first: the value and the node are held meanwhile
        ProtectedLocal keep[2];
        protpush(&keep[0], v);
        protpush(&keep[1], A(node));
        pcount(node)++;
        slot = sysvarslot_hook ? sysvarslot_hook(i, 1) : nssysvarslot(i, 1);
        node = P(keep[1].pocket);
        pcount(node)--;
        v = keep[0].pocket;
        prothead = keep[0].next;
        if (!slot) slot = &node[SYM_VALUE];
        W old = *slot;
        *slot = v;
        if (isref(old)) _relpref(&old);
        return;
    }
    W old = node[SYM_VALUE];
    node[SYM_VALUE] = v;
    symsetclass(node, c);
    if (isref(old)) _relpref(&old);
}

// ---- names cache ------------------------------------------------------------------------------

constexpr uint32_t KW_TEMPVALUE = PK_RESOURCE | (1u << 4);   // kind 10, subkind 1

static W* namescache(UW* m) {
    W v = rootarea[RW_WORKVEC];
    if (!isref(v) || pkind(P(v)) != PK_REFVEC) {
        *m = 0;
        return nullptr;
    }
    *m = (kindword(P(v)) >> 4) & 0xFFF;
    return P(v);
}

void namescache_clear() {
    UW m;
    W* c = namescache(&m);
    for (UW i = 0; i < m; i++) {
        W e = c[3 + i];
        if (!isref(e) || pkind(P(e)) != PK_SYMBOL) continue;
        W* node = P(e);
        W v = node[SYM_VALUE];
        if (!isref(v) || (kindword(P(v)) & 0xFFFF) != KW_TEMPVALUE) continue;
        W* rec = P(v);
        node[SYM_VALUE] = rec[3];   // the value it covered, with that value's reference
        freespace(rec);
    }
}

void namescache_trim() {
    UW m;
    W* c = namescache(&m);
    if (c) {
        W keep = W(m) + 3;
        W extra = pwords(c) - keep;
        if (extra > 0) {
            c[0] = -keep;
            W* tail = c + keep;
            tail[0] = -extra;
            freespace(tail);
        }
    }
    namescache_clear();
}

void namescache_free() {
    namescache_clear();
    if (isref(rootarea[RW_WORKVEC])) _relpref(&rootarea[RW_WORKVEC]);
}

// ---- display texts ----------------------------------------------------------------------------

const char16_t* nameclass_text(W* node) {
    switch (symclass(node)) {
    case NC_UNDEF: return u"Undefined";
    case NC_LABEL: return u"Label";
    case NC_VAR: return u"Variable";
    case NC_FN: return u"Function";
    case NC_OP: return u"Operator";
    case NC_METHOD: return u"Method";
    case NC_PROP: return u"Property";
    case NC_NS: {
        W v = node[SYM_VALUE];
        W* ns = isref(v) ? nsderef(P(v)) : nullptr;
        if (ns && isnamespace(ns)) {
            if (ns[NS_FLAGS] & NSF_CLASS) return u"Class";
            if (isref(ns[NS_CLASS])) return u"Instance";
        }
        return u"Namespace";
    }
    case NC_SYS: return u"Session";
    default: return u"";
    }
}

static UW buflen(const char16_t* b) {
    UW n = 0;
    while (b[n]) n++;
    return n;
}

static UW append(char16_t* buffer, UW size, const char16_t* s) {
    UW n = buflen(buffer);
    while (*s && n + 1 < size) buffer[n++] = *s++;
    if (n < size) buffer[n] = 0;
    return n;
}

UW nameclass_append(W* node, char16_t* buffer, UW size) { return append(buffer, size, nameclass_text(node)); }

static UW appenduint(char16_t* buffer, UW size, UW v) {
    char16_t d[24];
    int k = 23;
    d[k] = 0;
    do {
        d[--k] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    return append(buffer, size, d + k);
}

static const char16_t* typeword(uint32_t t) {
    switch (t) {
    case ET_BOOL: return u"bool";
    case ET_INT8: case ET_INT16: case ET_INT32: case ET_INT64: return u"int";
    case ET_FLOAT: return u"double";
    case ET_NESTED: return u"nested";
    case ET_CMPX: return u"complex";
    case ET_RATS: return u"rational";
    case ET_DECF_DPD: case ET_DECF_BID: return u"decimal";
    default: return u"char";
    }
}

// ---- the header line of a defined function ----------------------------------------------------

// The detokeniser's output goes straight into the caller's buffer, cut at its capacity.
static char16_t* headout;
static UW headcap, headlen;
static W headtotal;

static void headput(char32_t c) {
    char16_t u[2];
    int n = utf16_show(c, u);
    if (headlen + UW(n) > headcap) {
        headcap = headlen;   // never split a pair
        return;
    }
    for (int k = 0; k < n; k++) headout[headlen++] = u[k];
}

static W headsink(W count, int blank) {
    if (blank) headput(U' ');
    for (W i = 0; i < count; i++) headput(dscan_src[i]);
    return headtotal += count + blank;
}

UW fn_headtext(W* node, char16_t* buffer, UW size) {
    if (size == 0) return 0;
    buffer[0] = 0;
    W v = *symvalslot(node);
    if (!isref(v) || pkind(P(v)) != PK_FUNCTION) return 0;
    W* fn = P(v);
    if (kindword(fn) & FNK_LOCKED) return append(buffer, size, u"Locked");
    W* code = isref(fn[FN_CODE]) ? P(fn[FN_CODE]) : nullptr;
    if (!code || pkind(code) != PK_DATA) return 0;
    uint32_t lines = (kindword(code) >> 4) & 0xFFF;
    if (lines == 0) return 0;
    auto* bytes = reinterpret_cast<uint8_t*>(code);
    const uint8_t* entry = bytes + CODE_LINETABLE;
    W last = W(entry[2] | entry[3] << 8);
    W start = CODE_LINETABLE + 4 * W(lines) + ((kindword(code) & CODEK_INDENT) ? 1 : 0);
    if (last < start || UW(last) >= pwords(code) * sizeof(W)) return 0;

    // Registers 6 and 7 are lent to the detokeniser, which allocates nothing.
    RegisterSlot r6 = reg(6), r7 = reg(7);
    reg(6) = RegisterSlot{fn[FN_CODE], W(bytes + last), 0};
    reg(7) = RegisterSlot{fn[FN_SYMVEC], 0, 0};
    headout = buffer;
    headcap = size - 1;
    headlen = 0;
    headtotal = 0;
    dscan(0, headsink, nullptr, 1, start);
    reg(6) = r6;
    reg(7) = r7;

    // The header proper: no locals, no comment, no blanks around it.
    UW n = 0, from = 0;
    while (n < headlen && buffer[n] != u';' && buffer[n] != u'\u235D') n++;
    while (n > 0 && buffer[n - 1] == u' ') n--;
    while (from < n && buffer[from] == u' ') from++;
    std::memmove(buffer, buffer + from, (n - from) * sizeof(char16_t));
    buffer[n - from] = 0;
    return n - from;
}

UW sym_describe(W* node, char16_t* buffer, UW size, int flags) {
    uint32_t c = symclass(node);
    W v = *symvalslot(node);
    switch (c) {
    case NC_LABEL: return append(buffer, size, u"Label ");
    case NC_NS: case NC_OBJNS: return nameclass_append(node, buffer, size);
    case NC_FN: case NC_OP: case NC_METHOD: {
        if (!isref(v)) break;
        UW n = buflen(buffer);
        if (pkind(P(v)) == PK_FUNCTION) {
            if (n + 1 >= size) break;
            return n + fn_headtext(node, buffer + n, size - n);
        }
        // an external function bound by the foreign-call interface
        if (pkind(P(v)) == PK_SUBTYPED && ((kindword(P(v)) >> 20) & 15) == 0)
            return append(buffer, size, u"External: AP");
        break;
    }
    case NC_VAR: case NC_PROP: case NC_SYS: {
        if (!isref(v)) break;
        W* a = P(v);
        if (!isarray(a)) break;
        uint32_t r = prank(a);
        if (r == 0) {
            append(buffer, size, u"Scalar: ");
            return append(buffer, size, typeword(ptype(a)));
        }
        append(buffer, size, r == 1 ? u"Vector: " : r == 2 ? u"Matrix: " : u"Array: ");
        for (uint32_t i = 0; i < r; i++) {
            if (i) append(buffer, size, u"x");
            appenduint(buffer, size, pshape(a)[i]);
        }
        append(buffer, size, u" ");
        return append(buffer, size, typeword(ptype(a)));
    }
    default: break;
    }
    return buflen(buffer);
}

void symundefined(W* node, const char* src, int line) {
    static char16_t name[256];
    UW n = std::min<UW>(symnamelen(node), 255);
    std::memcpy(name, symname(node), n * sizeof(char16_t));
    name[n] = 0;
    aplerror(ERR_VALUE, 85, 0, src, line, name);
}
