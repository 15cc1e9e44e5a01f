// What a loaded image's names say, checked once its references are in place
// and before anything reads them: code everywhere takes a name's class for
// the kind of its value (and a localisation entry's for the kind of the
// value it gives back), a tree's links for nodes, its thread flags for the
// tree's shape and its order for where a search ends, and the ⎕AVU of a
// system-variable vector for a mapping.
// None of this is covered by the reference counts, so one flipped bit of a
// kind word would otherwise be read as what it is not.
#include <cstdlib>
#include <initializer_list>

#include "classes/oo_core.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pool.h"
#include "memory/wsinit.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadvar.h"
#include "wsimage/wsfile.h"

namespace {

bool isnode(W v) { return isref(v) && pkind(P(v)) == PK_SYMBOL && pwords(P(v)) > POOLNODEWORDS; }

// The first unit of a node's name: 16-bit units from word 7 on this
// system's nodes, bytes from word 6 or 7 on those of older writers.
uint32_t firstunit(W* n) {
    uint32_t kw = kindword(n);
    W* at = n + (kw & SYMK_OWNED ? SYM_NAME : SYM_NAME - 1);
    return kw & SYMK_WIDE ? *reinterpret_cast<uint16_t*>(at) : *reinterpret_cast<uint8_t*>(at);
}

// A tree's header: no right link and the name above every other (U+FFFF,
// or 0x7F or 0xFF in a byte name).
bool header(W* n) {
    uint32_t u = firstunit(n);
    return !n[SYM_RIGHT] && (kindword(n) & SYMK_WIDE ? u == 0xFFFF : (u & 0x7F) == 0x7F);
}

// Value v fits name class cls as the assignments that set the class make
// it; no value fits every class.  A value without a class is a tree's
// header's alone, which only a node can tell.
bool fits(W v, uint32_t cls) {
    if (!v) return true;
    switch (cls) {
    // an object representation of a function assigned is a variable too
    case NC_LABEL: case NC_VAR: case NC_PROP: return true;
    case NC_FN: case NC_OP: case NC_METHOD: return objclass(v, 1) == 3;
    case NC_NS: case NC_OBJNS: {
        W* ns = isref(v) ? nsderef(P(v)) : nullptr;
        return ns && isnamespace(ns);
    }
    // a node, or a link record whose word 6 is one
    case NC_LINK: {
        if (!isref(v)) return false;
        W* p = P(v);
        if (pkind(p) == PK_SYMBOL) return isnode(v);
        return pkind(p) == PK_FRAME && pwords(p) > 6 && (!p[6] || isnode(p[6]));
    }
    case NC_NET: return true;
    case NC_SYS: return true;   // read only where the slot is missing
    default: return false;      // no class, and classes no name is given
    }
}

bool valuefits(W* node) {
    W v = node[SYM_VALUE];
    return symclass(node) == NC_UNDEF && v ? header(node) : fits(v, symclass(node));
}

// The nodes of the system variables, by number (root word 53), and how many.
W* sysnodes(UW* count) {
    W v = rootarea[RW_SYSVARS];
    *count = isref(v) && pkind(P(v)) == PK_REFVEC ? (kindword(P(v)) >> 4) & 0xFFF : 0;
    return *count ? P(v) + 3 : nullptr;
}

// One named node: its class and value, its links and owner.  A system name
// is the node of its number: code finds a system variable's node by number
// and its value by the node's number.
bool nodesound(W* n) {
    uint32_t kw = kindword(n);
    UW count;
    W* sys = sysnodes(&count);
    if (symclass(n) == NC_SYS && (symsysnum(n) >= count || sys[symsysnum(n)] != A(n))) return false;
    for (int w : {SYM_LEFT, SYM_RIGHT})
        if (n[w] && !isnode(n[w])) return false;
    if (kw & SYMK_OWNED && n[SYM_OWNER] && !(isref(n[SYM_OWNER]) && hastag(P(n[SYM_OWNER]), TAG_NSREF))) return false;
    return valuefits(n);
}

// The tree under header h, walked in order by its child links: every node
// met once in all the trees (marks, one bit per heap word), each right link
// a thread exactly to the next node (the header after the last), nodes this
// system searches by their 16-bit names when wide, and with ordered each
// name above the one before, as the searches take them.
bool treesound(W* h, uint64_t* marks, W** stack, UW depth, bool wide, bool ordered) {
    auto mark = [&](W* x) {
        UW i = UW(x - heapstart);
        uint64_t bit = uint64_t(1) << (i % 64);
        if (marks[i / 64] & bit) return false;
        marks[i / 64] |= bit;
        return true;
    };
    const uint32_t named = SYMK_WIDE | SYMK_OWNED;
    if (!mark(h) || (wide && (kindword(h) & named) != named)) return false;
    UW top = 0;
    W* prev = nullptr;
    W x = h[SYM_LEFT];
    while (x || top) {
        for (; x; x = P(x)[SYM_LEFT]) {
            W* p = P(x);
            if (top == depth || !mark(p) || (wide && (kindword(p) & named) != named)) return false;
            stack[top++] = p;
        }
        W* p = stack[--top];
        if (prev && symthreaded(prev) && P(prev[SYM_RIGHT]) != p) return false;
        if (ordered && prev && sym_textcmp(symname(prev), symnamelen(prev), ET_WCHAR16, symname(p)) >= 0) return false;
        if (!p[SYM_RIGHT]) return false;
        prev = p;
        x = symthreaded(p) ? 0 : p[SYM_RIGHT];
    }
    return !prev || (symthreaded(prev) && P(prev[SYM_RIGHT]) == h);
}

// The entries of a localisation frame, and of a function's template, which
// keeps a binding kind of the same numbers where a frame keeps the class:
// each saved value fits the class it gets back, and only a system name's
// entry has the system class.  A template's entry may name another frame's
// entry instead of a node.
bool entriessound(W* f) {
    uint32_t g = kindword(f) >> 28;
    W* e = f + 5 + (g < 2 ? g : 2);
    for (W i = 0; i < f[LF_COUNT]; i++, e += LE_WORDS) {
        if (!isref(e[LE_NODE])) continue;   // nothing is given back
        W* n = P(e[LE_NODE]);
        if (pkind(n) == PK_FRAME && pclass(n) == FC_LOCALS) continue;
        uint32_t cls = uint32_t(e[LE_STATE] & LS_CLASS);
        if (!isnode(e[LE_NODE]) || (cls == NC_SYS) != (symclass(n) == NC_SYS) || !fits(e[LE_SAVED], cls))
            return false;
    }
    return true;
}

}  // namespace

bool names_sound(bool wide, bool ordered) {
    UW nodes = 0;
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0) continue;
        if (pkind(p) == PK_FRAME && pclass(p) == FC_LOCALS && !entriessound(p)) return false;
        if (!isnode(A(p))) continue;
        if (!nodesound(p)) return false;
        nodes++;
    }
    UW words = UW(heapend - heapstart);
    auto* marks = static_cast<uint64_t*>(std::calloc(words / 64 + 1, 8));
    auto* stack = static_cast<W**>(std::malloc((nodes + 1) * sizeof(W*)));
    bool ok = marks && stack;
    for (W* p = heapstart; ok && *p; p += pwords(p))
        if (*p < 0 && isnode(A(p)) && header(p)) ok = treesound(p, marks, stack, nodes, wide, ordered);
    std::free(marks);
    std::free(stack);
    return ok;
}

bool sysvars_sound(bool current) {
    UW count;
    W* sys = sysnodes(&count);
    if (count != UW(NSYSVARS)) return false;
    for (UW i = 0; i < count; i++)
        if (!isnode(sys[i]) || symclass(P(sys[i])) != NC_SYS || symsysnum(P(sys[i])) != i) return false;
    if (!avu_soundin(stateentry(SE_SYSVARS), current)) return false;
    for (W* p = heapstart; *p; p += pwords(p))
        if (W* sv = sysvarword(p); sv && !avu_soundin(*sv, false)) return false;
    return true;
}
