// External workspaces: writing one (I-beam 8667) and the listing of those
// mapped (I-beam 8659).
//
// An external workspace is an image of kind 25 whose heap begins at a fixed
// address chosen by its slot, slot × 2^40 + 4096, so that it can be mapped
// there whole.  It is written from a copy of the workspace without its state
// indicator, cut down to the names asked for and checked for objects that
// cannot live outside the workspace.
#include "wsimage/extws.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exec/apply.h"
#include "exec/resultwanted.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/pool.h"
#include "memory/squeeze.h"
#include "memory/traverse.h"
#include "platform/penv.h"
#include "platform/pmap.h"
#include "platform/pmem.h"
#include "platform/pfile.h"
#include "platform/pposix.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/deepcopy.h"
#include "sysfns/feature.h"
#include "sysfns/qsym.h"
#include "sysfns/quadavu.h"
#include "wsimage/externalise.h"
#include "wsimage/wsfile.h"

namespace {

constexpr int32_t MSG_NAMETOOLONG = 53, MSG_UNEXPECTED = 634, MSG_FILENAMEVEC = 635, MSG_SLOTLEFT = 636,
                  MSG_MONADICEMPTY = 637, MSG_SLOTRIGHT = 638, MSG_INVALIDNAME = 642, MSG_NAMESHAPE = 643,
                  MSG_NAMESCHAR = 644;
constexpr UW EXTNAMEMAX = 260;   // characters of a file name, its extension included
constexpr int SLOTS = 8;
constexpr int SLOTSHIFT = 40;
// Kind-word bit of a root symbol in the file whose value holds a namespace:
// such a value is copied into the workspace when linked, never used in place.
constexpr uint32_t SYMK_HOLDSNS = 1u << 24;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "ext_ws", line); }

bool ischars(W* p) { return pkind(p) == PK_SIMPLE && (typeinfo[ptype(p)].flags & TF_CHAR); }

// The file name of item p as UTF-8 in out, ".vwx" added when it has no
// extension (no period after its last '/', '\' or ':'); the same as 0-ended
// 4-byte characters in out32 when given.
void filename(W* p, char* out, size_t cap, char32_t* out32 = nullptr) {
    if (!p || prank(p) != 1) fail(ERR_RANK, MSG_FILENAMEVEC, 258);
    if (!ischars(p)) fail(ERR_DOMAIN, MSG_FILENAMEVEC, 258);
    UW n = pocketcount(p);
    if (n > EXTNAMEMAX) fail(ERR_LENGTH, MSG_NAMETOOLONG, 260);
    char32_t name[EXTNAMEMAX + 5];
    arrtostr32(p, name, n);
    bool ext = false;
    for (UW i = n; i-- > 0 && !ext;) {
        if (name[i] == U'/' || name[i] == U'\\' || name[i] == U':') break;
        ext = name[i] == U'.';
    }
    // A NUL would cut the name short: another file.
    for (UW i = 0; i < n; i++)
        if (!name[i]) fail(ERR_DOMAIN, MSG_FILENAMEVEC, 262);
    if (!ext) {
        if (n + 4 > EXTNAMEMAX) fail(ERR_LENGTH, MSG_NAMETOOLONG, 271);
        for (char32_t c : U".vwx") name[n++] = c;
    }
    if (out32) {
        std::memcpy(out32, name, n * sizeof(char32_t));
        out32[n] = 0;
    }
    char16_t w[2 * (EXTNAMEMAX + 5)];
    UW k = towide(w, sizeof w / sizeof w[0], name, n, ET_WCHAR32, 1);
    if (native_from16(w, k, out, cap) == SIZE_MAX) fail(ERR_DOMAIN, MSG_FILENAMEVEC, 273);
}

// Item i of a nested vector: its pocket, or null for a code.
W* itemof(W* p, UW i) {
    W v = static_cast<W*>(pdata(p))[i];
    return isref(v) ? P(v) : nullptr;
}

// ---- the names to keep ---------------------------------------------------------------------

// A name of the list (a simple character vector) trimmed of its blanks, as a
// vector of 4-byte characters.
W* trimmedname(W* p) {
    if (!ischars(p)) fail(ERR_DOMAIN, MSG_NAMESCHAR, 1527);
    if (prank(p) != 1) fail(ERR_RANK, MSG_NAMESHAPE, 1529);
    UW n = pocketcount(p), a = 0;
    while (a < n && charat(p, a) == U' ') a++;
    while (n > a && charat(p, n - 1) == U' ') n--;
    if (a == n) fail(ERR_DOMAIN, MSG_INVALIDNAME, 1450);
    for (UW i = a; i < n; i++)
        if (charat(p, i) == U' ') fail(ERR_DOMAIN, MSG_INVALIDNAME, 1472);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(p)));
    W* r = getarray(ET_WCHAR32, 1, n - a);
    p = P(keep.pocket);
    for (UW i = a; i < n; i++) static_cast<char32_t*>(pdata(r))[i - a] = charat(p, i);
    protdrop(&keep);
    return r;
}

// The left argument (a character matrix, one name a row, or a vector of
// character vectors) as a nested vector of trimmed names, into out.
void namelist(W list, ProtectedLocal* out) {
    W* p = isref(list) ? P(list) : nullptr;
    if (!p || !isarray(p) || (pkind(p) == PK_SIMPLE && !ischars(p))) fail(ERR_DOMAIN, MSG_NAMESHAPE, 1494);
    if (prank(p) > 2) fail(ERR_RANK, MSG_NAMESHAPE, 1501);
    bool matrix = pkind(p) == PK_SIMPLE;
    if (matrix && prank(p) != 2) fail(ERR_DOMAIN, MSG_NAMESHAPE, 1509);
    if (!matrix && prank(p) != 1) fail(ERR_RANK, MSG_NAMESHAPE, 1501);
    UW rows = matrix ? UW(pshape(p)[0]) : pocketcount(p);
    ProtectedLocal src;
    protpush(&src, si_ref(list));
    out->pocket = A(getarray(ET_NESTED, 1, rows));
    for (UW i = 0; i < rows; i++) static_cast<W*>(pdata(P(out->pocket)))[i] = 0;
    for (UW i = 0; i < rows; i++) {
        W* item;
        if (matrix) {
            item = pock_itemat(P(src.pocket), i);   // the row, held in the scratch register
            if (!item) fail(ERR_DOMAIN, MSG_INVALIDNAME, 1450);
        } else {
            item = itemof(P(src.pocket), i);
            if (!item) fail(ERR_DOMAIN, MSG_NAMESCHAR, 1527);
        }
        W* name = trimmedname(item);
        static_cast<W*>(pdata(P(out->pocket)))[i] = A(name);
    }
    protdrop(&src);
}

// ---- the copy, cut down and checked ------------------------------------------------------------

bool linkable(uint32_t c) { return c == NC_VAR || c == NC_FN || c == NC_OP || c == NC_NS; }

struct Cut {
    // the nested vector of names kept, or 0 for all: a main-space pocket,
    // which the compaction before the copy moves
    const ProtectedLocal* names;
    uint32_t en;   // the error found, with its message and line
    int32_t msg;
    int line;
    const ProtectedLocal* owner;   // the root symbol whose value is walked
};

bool listed(const Cut* c, W* node) {
    W* list = P(c->names->pocket);
    for (UW i = 0; i < pocketcount(list); i++)
        if (arrnameeq(itemof(list, i), node)) return true;
    return false;
}

// One pocket met in a value: kinds that can live in a mapped file are
// entered, namespaces taken whole; anything else ends the walk.
W checkone(W* slot, W depth, W flags, W extra) {
    W v = *slot;
    if (!isref(v)) return flags;
    W* p = P(v);
    uint32_t k = pkind(p);
    bool ok = k == PK_SYMBOL || k == PK_REFVEC || k == PK_FUNCTION || k == PK_DERIVED || k == PK_RESOURCE ||
              k == PK_DATA || k == PK_SIMPLE || k == PK_NESTED;
    if (k == PK_FRAME && pclass(p) == FC_MARKER) {
        uint32_t s = fsubkind(p);
        ok = s == MK_NSREF || s == MK_DFN || s == 149 || s == 165 || s == MK_DTOR || s == MK_DTORTAG ||
             s == MK_NAMESPACE || (s == 8 && depth <= 1);
        // a namespace is linked by copying it: its contents are not walked,
        // and the name holding it is marked for the copy
        if (s == MK_NAMESPACE || s == MK_NSREF) kindword(P(reinterpret_cast<Cut*>(extra)->owner->pocket)) |= SYMK_HOLDSNS;
        if (s == MK_NAMESPACE || s == MK_DTOR || s == MK_DTORTAG) return flags & ~W(1 << PK_FRAME);
    }
    if (!ok) {
        auto* c = reinterpret_cast<Cut*>(extra);
        *c = Cut{c->names, ERR_DOMAIN, MSG_UNEXPECTED, 120, c->owner};
        return 0;   // not entered; the walk's end reports it
    }
    return flags;
}

// ---- packing ---------------------------------------------------------------------------------

// Records of a kind together, symbol nodes and kind-5 records by class (and
// subkind), the others smaller first: the records that links change once
// the file is mapped (symbol nodes) share few pages, and the rest stay shared.
uint64_t packkey(W* p) {
    uint64_t k = pkind(p);
    uint64_t within = k == PK_SYMBOL || k == PK_FRAME ? (pclass(p) << 8 | (k == PK_FRAME ? fsubkind(p) : 0))
                                                       : uint64_t(pwords(p));
    return k << 56 | within;
}

struct Placed {
    uint64_t key;
    W* p;
    W count;   // its reference count, while word 1 holds its new place
};

}  // namespace

bool extws_pack() {
    UW n = 0;
    W used = 0, slack = 0;
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0) continue;
        n++;
        used += pwords(b);
        if (pkind(b) == PK_SIMPLE) slack += typeinfo[ptype(b)].align;
    }
    if (used + slack >= heapend - heapstart) return false;
    auto* list = static_cast<Placed*>(std::malloc(n * sizeof(Placed) + 1));
    auto* block = static_cast<W*>(std::malloc(size_t(used + slack) * sizeof(W)));
    if (!list || !block) {
        std::free(list);
        std::free(block);
        return false;
    }
    UW i = 0;
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0) list[i++] = {packkey(b), b, b[1]};
    std::stable_sort(list, list + n, [](const Placed& a, const Placed& b) { return a.key < b.key; });
    // each record's new place, alignment slack left as free pockets
    W* e = heapstart;
    for (i = 0; i < n; i++) {
        W* at = alignfor(e, list[i].p);
        if (at > e) block[e - heapstart] = at - e;
        list[i].p[1] = A(at);
        e = at + pwords(list[i].p);
    }
    // every reference rewritten where it is, as the compactor does, then
    // each record copied to its new place
    regsrelative(-1);
    gcforward(heapstart);
    for (i = 0; i < n; i++) {
        W* p = list[i].p;
        W* copy = block + (P(p[1]) - heapstart);
        std::memcpy(copy, p, size_t(pwords(p)) * sizeof(W));
        copy[1] = list[i].count;
    }
    regsrelative(+1);
    std::memcpy(heapstart, block, size_t(e - heapstart) * sizeof(W));
    e[0] = heapend - e;
    roving = freehint = heapstart;
    std::free(block);
    std::free(list);
    poolrebuild();
    return true;
}

namespace {

// In the copy: the names not asked for dropped, then every value left
// checked, then the records packed.
int cutdown(void* data) {
    auto* c = static_cast<Cut*>(data);
    if (c->names->pocket) {
        W* list = P(c->names->pocket);
        for (UW i = 0; i < pocketcount(list); i++) {
            W* name = itemof(list, i);
            W* node = find_symbol_arr(nullptr, name);
            if (!node || !linkable(symclass(node))) {
                *c = Cut{c->names, ERR_VALUE, MSG_INVALIDNAME, 1562, nullptr};
                return 1;
            }
        }
        for (W* n = symnext(nullptr); n; n = symnext(n))
            if (linkable(symclass(n)) && !listed(c, n)) symexpunge(n);
    }
    const W walked = 1 << PK_FRAME | 1 << PK_NESTED | 1 << PK_DERIVED | 1 << PK_RESOURCE;
    for (W* n = symnext(nullptr); n && !c->en; n = symnext(n)) {
        if (!linkable(symclass(n))) continue;
        // the walk may allocate: the node is held while it runs
        ProtectedLocal val, node;
        protpush(&val, si_ref(symget(n)));
        protpush(&node, si_ref(A(n)));
        kindword(n) &= ~SYMK_HOLDSNS;
        c->owner = &node;
        traverse(checkone, nullptr, &val.pocket, walked, reinterpret_cast<W>(c));
        n = P(node.pocket);
        protdrop(&node);
        protdrop(&val);
    }
    if (c->en) return 1;
    compact(0, -1);
    if (!extws_pack()) {
        *c = Cut{c->names, ERR_LIMIT, 0, 1076, nullptr};
        return 1;
    }
    // The packed heap must stand the compactor's moves and its check before
    // it goes to a file that is mapped and used in place.
    compact(0, -1);
    compact(0, -1);
    wscheck(2);
    return 0;
}

// ---- mapping ---------------------------------------------------------------------------------

constexpr int CODE_QNL = 130;   // ⎕NL's handler
constexpr int EXTSPACE = EXTFIRSTSPACE;
constexpr int32_t MSG_NAMEVECTOR = 639, MSG_TOOMANY = 640, MSG_UNLOAD = 641, MSG_STATS = 645,
                  MSG_UNUSABLE = 647, MSG_ADDRESS = 648, MSG_MAPFAIL = 649;
constexpr W PAGE = 4096;   // the header page before a file's heap
// Words of a space's save area after its root area (the protected-locals head and mark).
constexpr int SAVEEXTRA = 2;

// The file of each mapped space, as given with its extension.
char32_t mapnames[SLOTS][EXTNAMEMAX + 5];

bool isext(int s) { return s >= EXTSPACE && s < EXTSPACE + SLOTS; }
bool inext(W v) { return isref(v) && isext(spaceof(P(v))); }

// An allocation in a mapped space: it never grows.
[[noreturn]] void extfull(W) { fail(ERR_LIMIT, 0, 231); }

// Views of spaces given up by a clear, unmapped once the heap is new.
struct View {
    W base, bytes;
};
View forgotten[SLOTS];

// A mapped space's record back to no heap, its view unmapped unless keep
// (it goes to the forgotten ones): false when the system would not unmap it.
bool spacedrop(int s, bool keep = false) {
    MemorySpace& m = memspace[s];
    if (keep && m.limit) forgotten[s - EXTSPACE] = View{m.base, m.reserved};
    bool ok = !m.limit || keep || pmap_unfixed(reinterpret_cast<void*>(m.base), size_t(m.reserved)) == 0;
    W* save = m.rootsave;
    m = MemorySpace{SEG_VIRTUAL, save, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, extfull, -128, 127};
    mapnames[s - EXTSPACE][0] = 0;
    return ok;
}

// The slot a mapped space was written for.
UW slotof(int s) { return (UW(A(memspace[s].start)) - PAGE) >> SLOTSHIFT; }

// The class mask of the left argument: bit c for each class c given.
W classmask() {
    W l = reg(REG_LEFT).pocket;
    if (!isref(l)) return W(1) << NC_VAR | W(1) << NC_FN | W(1) << NC_OP | W(1) << NC_NS;
    W* p = P(l);
    if (!isarray(p) || prank(p) > 1) fail(ERR_RANK, 0, 568);
    W mask = 0;
    for (UW i = 0, n = pocketcount(p); i < n; i++) {
        if (pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, 0, 582);
        double c = pock_realat(p, i, 0);
        if (!(c >= 2 && c <= 9) || c != double(int(c))) fail(ERR_DOMAIN, 0, 582);
        mask |= W(1) << int(c);
    }
    return mask;
}

// Where the records of a file being checked lie: each at the address it was
// written for plus delta words (0 once mapped in place), the heap from start.
struct Lie {
    W delta;
    W* start;
    W* at(W v) const { return P(v) + delta; }
};

// symnext_in over a tree read from a file, each link it follows taken from
// *links: the header (never a node of the walk) when a link is no symbol
// node or the links run out before the walk ends, as in a cycle.
W* boundednext(const Lie& l, W* tree, W* n, UW* links) {
    auto node = [&l](W v) { return isref(v) && pkind(l.at(v)) == PK_SYMBOL ? l.at(v) : nullptr; };
    W* x;
    if (!n) {
        if (!tree[SYM_LEFT]) return nullptr;
        x = node(tree[SYM_LEFT]);
    } else {
        x = node(n[SYM_RIGHT]);
        if (x == tree) return nullptr;   // the walk's end
        if (!x || !(*links)--) return tree;
        if (symthreaded(n)) return x;
    }
    while (x && x != tree && x[SYM_LEFT] && (*links)-- > 0) x = node(x[SYM_LEFT]);
    return !x || x == tree || x[SYM_LEFT] ? tree : x;
}

// The root namespace of mapped space s.
W* extroot(int s) { return P(memspace[s].rootsave[56 + SE_ROOTNS]); }

// The file open while one is mapped, closed by an error.
int mapfd = -1;
void closemapfd(void*) {
    if (mapfd >= 0) pmap_close(mapfd);
    mapfd = -1;
}

// Run by the check of a file's records (*data its Lie, its root area the
// current one) once every reference is found sound: the root namespace is
// looked at and the references the file holds for the links are given up
// before anything allocates, so that the check of the counts that follows
// sees each linked value still held by every reference of the file (a link
// takes a reference of its own).  The tree is walked first to see that it
// is one: symbol nodes only, no more of them than the heap holds.
bool givelinks(void* data) {
    const Lie& l = *static_cast<Lie*>(data);
    W root = stateentry(SE_ROOTNS);
    if (!isref(root) || !isnamespace(l.at(root)) || !isref(l.at(root)[NS_TREE]) ||
        pkind(l.at(l.at(root)[NS_TREE])) != PK_SYMBOL)
        return false;
    W* tree = l.at(l.at(root)[NS_TREE]);
    UW budget = 1;
    for (W* b = l.start; *b; b += pwords(b)) budget += *b < 0 && pkind(b) == PK_SYMBOL ? 3 : 0;
    UW links = budget;
    for (W* n = boundednext(l, tree, nullptr, &links); n; n = boundednext(l, tree, n, &links))
        if (n == tree) return false;
    // a value held by fewer references than it has links ends below the
    // file's own references, which the count check refuses (the same walk
    // again, which the first has shown to end)
    links = budget;
    for (W* n = boundednext(l, tree, nullptr, &links); n; n = boundednext(l, tree, n, &links))
        if (linkable(symclass(n)) && isref(n[SYM_VALUE]) && pcount(l.at(n[SYM_VALUE]))-- < 1) return false;
    return true;
}

// The pages an address range takes, from the header page before a heap.
struct Range {
    UW lo, hi;
};
Range pagesof(UW base, UW bytes) { return Range{base - UW(PAGE), (base + bytes + UW(PAGE) - 1) / UW(PAGE) * UW(PAGE)}; }

// The file of item p opened into mapfd (closed by an error) and its name
// noted in name; its header, heap address and length checked, the heap
// meeting none of the n ranges taken: its address and bytes out.
void openchecked(W* p, char32_t* name, const Range* taken, int n, UW* base, UW* size) {
    char path[4 * EXTNAMEMAX + 32];
    filename(p, path, sizeof path, name);
    int err;
    bool missing;
    mapfd = pmap_open(path, false, &err, &missing);
    if (mapfd < 0) fail(ERR_DOMAIN, MSG_NAMEVECTOR, 811);
    ErrorCleanup guard;
    errclean_push(&guard, closemapfd, nullptr);
    uint8_t head[WSHEADERBYTES];
    WsImageHeader h;
    if (freadall(mapfd, head, sizeof head) != sizeof head) fail(ERR_LENGTH, MSG_UNUSABLE, 811);
    if (!read_image_header(head, &h) || h.kind != IK_EXTERNAL || h.revision != WSREVISION || h.b4 != 0x11 ||
        h.b5 != 0x01 || h.arch != ARCHBYTE)
        fail(ERR_NONCE, MSG_UNUSABLE, 811);
    // The heap must lie where no space and no externalised block lies, on a
    // page of its own after its header page, and hold at least its end word.
    *base = h.base;
    *size = UW(h.heapbytes);
    if (*base == 0 || *base == UW(PAGE) || h.heapbytes <= 0 || *size < 8 ||
        *base % UW(pmem_granularity()) != UW(PAGE) % UW(pmem_granularity()) || *base < UW(PAGE) ||
        *size > (UINT64_MAX - *base) / 2)
        fail(ERR_INDEX, MSG_ADDRESS, 811);
    for (int k = 0; k < n; k++)
        if (*base < taken[k].hi && *base + *size >= taken[k].lo) fail(ERR_INDEX, MSG_ADDRESS, 811);
    uint64_t length;
    if (!pmap_filesize(mapfd, &length) || length < *size + UW(PAGE)) fail(ERR_DOMAIN, MSG_MAPFAIL, 811);
    W rootsize;   // the root area's size word follows the header
    if (freadall(mapfd, &rootsize, 8) != 8 || rootsize != -128) fail(ERR_NONCE, MSG_UNUSABLE, 811);
    errclean_pop(&guard);
}

// The ranges of spaces below s that hold a heap, into out: their count.
int spacesbelow(int s, Range* out) {
    savespace();
    int n = 0;
    for (int k = 0; k < s; k++)
        if (memspace[k].limit && memspace[k].start)
            out[n++] = pagesof(UW(A(memspace[k].start)), UW(A(memspace[k].limit)) - UW(A(memspace[k].start)));
    return n;
}

// The records of the file open on mapfd (a heap of size bytes written for
// base) checked as mapping checks them, in a copy-on-write view at any
// address: the old files may hold the addresses it was written for.  The
// file's root area stands in for the workspace's meanwhile (nothing
// allocates or fails in between).
bool soundaway(UW base, UW size) {
    MapView v;
    if (pmap_file(mapfd, 0, size_t(size + UW(PAGE)), PMAP_COPY, 0, false, &v)) fail(ERR_DOMAIN, MSG_MAPFAIL, 811);
    W* start = reinterpret_cast<W*>(v.view + PAGE);
    W own[sizeof rootarea / sizeof(W)];
    std::memcpy(own, rootarea, sizeof rootarea);
    std::memcpy(rootarea, v.view + WSHEADERBYTES, sizeof rootarea);
    rootforeignclear(rootarea);
    Lie away{W(UW(A(start)) - base) / 8, start};
    bool sound = start[size / 8 - 1] == 0 && rootarea[0] == -128 &&
                 wsvalidate(start, size / 8 - 1, base, givelinks, &away);
    std::memcpy(rootarea, own, sizeof rootarea);
    pmap_unmap(&v);
    return sound;
}

// Every file of a new mapping request (items of the right argument) opened
// and checked while the old files are still mapped, against the workspace's
// own spaces and each other, so that a file that cannot be opened or is
// unusable fails the request before any name goes.  (Each is checked again
// as it is mapped: it may have changed meanwhile.)
void precheck(UW n, bool one) {
    Range taken[NSPACES + SLOTS];
    int k = spacesbelow(EXTSPACE, taken);
    char32_t name[EXTNAMEMAX + 5];
    for (UW i = 0; i < n; i++) {
        W* p = P(reg(REG_RIGHT).pocket);
        UW base, size;
        openchecked(one ? p : itemof(p, i), name, taken, k, &base, &size);
        ErrorCleanup guard;
        errclean_push(&guard, closemapfd, nullptr);
        if (!soundaway(base, size)) fail(ERR_NONCE, MSG_UNUSABLE, 811);
        errclean_pop(&guard);
        closemapfd(nullptr);
        taken[k++] = pagesof(base, size);
    }
}

// Map file item p as space s (the spaces below it mapped already).
void mapone(W* p, int s) {
    char32_t name[EXTNAMEMAX + 5];
    Range taken[NSPACES];
    UW base, size;
    openchecked(p, name, taken, spacesbelow(s, taken), &base, &size);
    std::memcpy(mapnames[s - EXTSPACE], name, sizeof name);
    ErrorCleanup guard;
    errclean_push(&guard, closemapfd, nullptr);
    void* view = reinterpret_cast<void*>(base - UW(PAGE));
    if (pmap_fixed(mapfd, view, size_t(size + UW(PAGE)))) fail(ERR_DOMAIN, MSG_MAPFAIL, 811);
    errclean_pop(&guard);
    closemapfd(nullptr);
    MemorySpace& m = memspace[s];
    W* start = reinterpret_cast<W*>(base);
    m.segkind = SEG_NONE;   // freed by the unmapping alone
    m.base = W(base) - PAGE;
    m.reserved = W(size) + PAGE;
    m.start = m.roving = m.freehint = start;
    m.limit = start + size / 8;
    m.oospace = extfull;
    std::memcpy(m.rootsave, static_cast<char*>(view) + WSHEADERBYTES, SIDEBLOCKBYTES);
    for (int k = 0; k < SAVEEXTRA; k++) m.rootsave[ROOTWORDS + k] = 0;
    rootforeignclear(m.rootsave);
    // The file is used in place: it is checked as a loaded image is, reading
    // its pages (the counts of linked values apart) before anything refers
    // into it.
    int home = setspace(s);
    Lie here{0, start};
    bool sound = start[size / 8 - 1] == 0 && rootarea[0] == -128 &&
                 wsvalidate(start, size / 8 - 1, base, givelinks, &here);
    setspace(home);
    if (!sound) {
        spacedrop(s);
        fail(ERR_NONCE, MSG_UNUSABLE, 811);
    }
}

void avupop(void*) { avustack(AVU_POP); }

// Value v of space s (with one reference in slot), with all it reaches,
// copied into the workspace's root namespace: its names bound there.
void copyin(ProtectedLocal* slot) {
    nspush();
    nssetcur(rootns());
    avustack(AVU_PUSH);
    ErrorCleanup guard;
    errclean_push(&guard, avupop, nullptr);
    copy_intospace(&slot->pocket);
    errclean_pop(&guard);
    avustack(AVU_POP);
    nspop();
    if (memhooks.memoclear) memhooks.memoclear();
}

// Link the names of space s's root namespace whose classes the mask holds
// into the workspace's root namespace, where it has no value for them.
void linknames(int s, W mask) {
    W* tree = P(extroot(s)[NS_TREE]);   // mapped records never move
    nspush();
    nssetcur(rootns());
    for (W* n = symnext_in(tree, nullptr); n; n = symnext_in(tree, n)) {
        uint32_t c = symclass(n);
        W v = n[SYM_VALUE];
        if (mask >> c & 1 && isref(v)) {
            W* r = sym_reenter(n);
            if (r && symclass(r) == NC_UNDEF && !isref(symget(r))) {
                if (kindword(n) & SYMK_HOLDSNS) {
                    // a namespace lives in the workspace: the value is copied
                    ProtectedLocal val, node;
                    protpush(&node, si_ref(A(r)));
                    protpush(&val, si_ref(v));
                    copyin(&val);
                    r = P(node.pocket);
                    W copy = val.pocket;
                    val.pocket = 0;
                    protdrop(&val);
                    if (c == NC_NS && isref(copy)) {
                        ProtectedLocal keep;
                        protpush(&keep, copy);
                        nsbindname(nsderef(P(copy)), r, 1);
                        protdrop(&keep);
                    } else {
                        symset(r, copy, c);
                    }
                    protdrop(&node);
                } else {
                    symset(r, si_ref(v), c);
                }
            }
        }
    }
    nspop();
}

// A child slot of a workspace record: how many of its children lie in mapped
// spaces and how many elsewhere.
struct Kids {
    W* rec;
    UW in, out;
};
void countkid(W* slot, void* data) {
    auto* k = static_cast<Kids*>(data);
    W off = slot - k->rec;
    if (!isref(*slot) || off < 0 || off >= pwords(k->rec)) return;
    // a function's own symbol vector and tables say nothing of where its parts are
    if (pkind(k->rec) == PK_FUNCTION && (off == 3 || off == 9 || off == 10)) return;
    if (inext(*slot)) k->in++;
    else k->out++;
}

// Whether the name of node n depends on a mapped space alone: its value one
// of a mapped space, or a workspace record whose children all lie in mapped
// spaces.  Calls' values are kept (they may resume) and so are system names.
bool dependent(W* n) {
    W v = symget(n);
    if (!isref(v) || si_localised(n) || symclass(n) == NC_SYS) return false;
    if (inext(v)) return true;
    Kids k{P(v), 0, 0};
    W h = v;
    visitrefs(countkid, &h, 0, &k);
    return k.in && !k.out;
}

// The nodes of the root namespace whose names depend on a mapped space
// alone, as a nested vector into out (left empty when none).  Nothing is
// dropped yet: a request that fails before the views go leaves every name.
void dependents(ProtectedLocal* out) {
    W* root = rootns();
    UW count = 0;
    if (root)
        for (W* n = symnext_in(P(root[NS_TREE]), nullptr); n; n = symnext_in(P(root[NS_TREE]), n)) count += dependent(n);
    if (!count) return;
    out->pocket = A(getarray(ET_NESTED, 1, count));
    W* items = static_cast<W*>(pdata(P(out->pocket)));
    root = rootns();
    UW i = 0;
    for (W* n = symnext_in(P(root[NS_TREE]), nullptr); n; n = symnext_in(P(root[NS_TREE]), n))
        if (dependent(n)) items[i++] = si_ref(A(n));
}

// The names of the nodes listed lose their values (their references into
// the mapped spaces go with them: the files are unmapped next).
void dropnames(ProtectedLocal* drops) {
    for (UW i = 0; i < pocketcount(P(drops->pocket)); i++) {
        W* n = P(static_cast<W*>(pdata(P(drops->pocket)))[i]);
        W v = symget(n);
        if (inext(v)) {
            // the link's reference goes with it; the file is unmapped anyway
            *symvalslot(n) = 0;
            symsetclass(n, NC_UNDEF);
            pcount(P(v))--;
        } else if (isref(v)) {
            symset(n, 0, NC_UNDEF);
        }
    }
}

// The first child slot of the root area or of a workspace record from rec on
// that refers into a mapped space: its offset in *at, or null when none.
// What the names about to be dropped (drops, a vector of their nodes) alone
// hold is passed over: the value slots of those nodes, and records held by
// them and nothing else.
struct Find {
    W* rec;
    W at;
    bool skipvalue;
};
void findext(W* slot, void* data) {
    auto* f = static_cast<Find*>(data);
    W off = slot - f->rec;
    W words = f->rec == rootarea ? ROOTWORDS : pwords(f->rec);   // not the protected locals
    if (f->skipvalue && off == SYM_VALUE) return;
    if (f->at < 0 && off >= 0 && off < words && inext(*slot)) f->at = off;
}
W* nextext(W* from, W* at, W* drops) {
    for (W* b = from; *b; b += pwords(b)) {
        if (*b > 0) continue;
        Find f{b, -1, false};
        W h = A(b);
        visitrefs(findext, &h, 0, &f);
        if (f.at < 0) continue;
        if (drops) {
            UW held = 0;
            auto* items = static_cast<W*>(pdata(drops));
            for (UW i = 0; i < pocketcount(drops); i++) {
                f.skipvalue = f.skipvalue || items[i] == A(b);
                held += symget(P(items[i])) == A(b);
            }
            if (held && held == pcount(b)) continue;
            if (f.skipvalue) {
                f.at = -1;
                visitrefs(findext, &h, 0, &f);
                if (f.at < 0) continue;
            }
        }
        *at = f.at;
        return b;
    }
    return nullptr;
}

// The reference into a mapped space that word w of the pocket held in rec
// (or of the root area, rec null) holds becomes the workspace's own: a
// symbol node the root namespace's node of that name, anything else a copy.
void makeown(ProtectedLocal* rec, W at) {
    W* w = rec ? P(rec->pocket) : rootarea;
    ProtectedLocal val;
    protpush(&val, si_ref(w[at]));
    if (pkind(P(val.pocket)) == PK_SYMBOL) {
        W* r = sym_reenter(P(val.pocket));
        slotrelease(&val.pocket);
        val.pocket = si_ref(A(r));
    } else {
        copyin(&val);
    }
    w = rec ? P(rec->pocket) : rootarea;
    W old = w[at];
    w[at] = val.pocket;
    val.pocket = 0;
    protdrop(&val);
    pcount(P(old))--;
}

// Every reference of the workspace into a mapped space made its own, but
// those the names listed in drops (when given) alone hold.
void internalise(ProtectedLocal* drops) {
    nspush();
    nssetcur(rootns());
    for (;;) {
        Find f{rootarea, -1, false};
        W h = A(rootarea);
        visitrefs(findext, &h, 0, &f);
        if (f.at < 0) break;
        makeown(nullptr, f.at);
    }
    W at;
    auto dropvec = [drops] { return drops && drops->pocket ? P(drops->pocket) : nullptr; };
    for (W* b = nextext(heapstart, &at, dropvec()); b; b = nextext(b, &at, dropvec())) {
        ProtectedLocal rec;
        protpush(&rec, si_ref(A(b)));
        makeown(&rec, at);
        b = P(rec.pocket);
        protdrop(&rec);
    }
    nspop();
}

// Steps 2 to 4 of an unmapping: every reference into the mapped spaces made
// the workspace's own (but what the names listed in drops alone hold), then
// those names dropped and the views unmapped.  Running out of room part way
// leaves every view mapped and every name as it was, some references
// already the workspace's own copies.
void unmapviews(ProtectedLocal* drops) {
    compact(0, -1);
    internalise(drops);
    if (drops && drops->pocket) dropnames(drops);
    bool ok = true;
    for (int s = EXTSPACE + SLOTS - 1; s >= EXTSPACE; s--)
        if (memspace[s].limit) ok = spacedrop(s) && ok;
    if (!ok) fail(ERR_LIMIT, MSG_UNLOAD, 1391);
}

// Interpreter events: a load or the end gives the spaces up without copying
// what the workspace uses (its heap is dropped); the views go once the heap
// is made afresh.
int extevent(int code) {
    if (code == EV_RESETHOOKS) extws_forget();
    if (code == EV_FRESHWS)
        for (View& v : forgotten) {
            if (v.base) pmap_unfixed(reinterpret_cast<void*>(v.base), size_t(v.bytes));
            v = View{0, 0};
        }
    return 0;
}

// ---- I-beam 8659 ---------------------------------------------------------------------------

// The listing: slot and file name of each mapped space, in space order.
void listing() {
    int n = 0;
    while (n < SLOTS && memspace[EXTSPACE + n].limit) n++;
    W* r = getmatrix(ET_NESTED, UW(n), 2);
    W* items = static_cast<W*>(pdata(r));
    items[0] = si_ref(rootarea[RW_ZERO]);   // the prototype: a slot number
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(r);
    for (int i = 0; i < n; i++) {
        W* slot = mkint(W(slotof(EXTSPACE + i)));
        items = static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)));
        if (isref(items[2 * i])) _relpref(&items[2 * i]);
        items[2 * i] = A(slot);
        UW len = 0;
        while (mapnames[i][len]) len++;
        W* name = getarray(ET_WCHAR32, 1, len);
        std::memcpy(pdata(name), mapnames[i], len * sizeof(char32_t));
        squeeze_array(name);
        static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[2 * i + 1] = A(name);
    }
}

// Page counts of a mapped space: private copies and pages still shared.
void stats(int s) {
    uint64_t dirty, clean;
    size_t page;
    MemorySpace& m = memspace[s];
    if (!pmap_pagestats(reinterpret_cast<void*>(m.base), size_t(A(m.limit) - m.base), &dirty, &clean, &page))
        fail(ERR_LIMIT, MSG_STATS, 1885);
    const char16_t* labels[] = {u"Pagesize", u"Dirty pages", u"Clean pages"};
    double values[] = {double(page), double(dirty), double(clean)};
    W* r = getmatrix(ET_NESTED, 3, 2);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(r);
    for (int i = 0; i < 3; i++) {
        UW len = std::char_traits<char16_t>::length(labels[i]);
        W* t = getarray(ET_WCHAR16, 1, len);
        std::memcpy(pdata(t), labels[i], len * 2);
        squeeze_array(t);
        static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[2 * i] = A(t);
        W* v = mkfloat(values[i]);
        static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[2 * i + 1] = A(v);
    }
}

void extws_list() {
    W* p = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (isref(reg(REG_LEFT).pocket)) {
        W* l = P(reg(REG_LEFT).pocket);
        if (!isarray(l) || pocketcount(l) != 1) fail(ERR_LENGTH, MSG_SLOTLEFT, 1932);
        double slot = pkind(l) == PK_SIMPLE && (typeinfo[ptype(l)].flags & TF_NUMERIC) ? pock_realat(l, 0, 0) : 0;
        int s = EXTSPACE;
        while (s < EXTSPACE + SLOTS && memspace[s].limit && !(slot >= 1 && double(slotof(s)) == slot)) s++;
        if (s == EXTSPACE + SLOTS || !memspace[s].limit) fail(ERR_INDEX, MSG_SLOTLEFT, 1940);
        if (p && pkind(p) == PK_SIMPLE && prank(p) == 0 && (typeinfo[ptype(p)].flags & TF_CHAR) && charat(p, 0) == U'M') {
            stats(s);
            return;
        }
        // the names of the file's own namespace, as ⎕NL gives them there
        slotrelease(&reg(REG_LEFT).pocket);
        nspush();
        nssetcur(extroot(s));
        monadic_handlers[CODE_QNL]();
        nspop();
        return;
    }
    if (!p || !isarray(p) || prank(p) != 1) fail(ERR_RANK, MSG_MONADICEMPTY, 1973);
    if (pocketcount(p)) fail(ERR_LENGTH, MSG_MONADICEMPTY, 1975);
    listing();
}

}  // namespace

// ---- I-beam 8667 ---------------------------------------------------------------------------

void ibeam8667() {
    W* r = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (!r || !isarray(r) || prank(r) != 1) fail(ERR_RANK, MSG_SLOTRIGHT, 345);
    if (pocketcount(r) != 2) fail(ERR_LENGTH, MSG_SLOTRIGHT, 347);
    bool nested = pkind(r) == PK_NESTED;
    W* slotitem = nested ? itemof(r, 0) : r;
    if (nested && (!slotitem || pocketcount(slotitem) != 1)) fail(ERR_LENGTH, MSG_SLOTRIGHT, 241);
    if (pkind(slotitem) != PK_SIMPLE || !(typeinfo[ptype(slotitem)].flags & TF_NUMERIC))
        fail(ERR_DOMAIN, MSG_SLOTRIGHT, 245);
    double slot = pock_realat(slotitem, 0, 0);
    if (!(slot >= 1 && slot <= SLOTS) || slot != double(int(slot))) fail(ERR_DOMAIN, MSG_SLOTRIGHT, 245);
    char path[4 * EXTNAMEMAX + 32];
    filename(nested ? itemof(r, 1) : nullptr, path, sizeof path);
    ProtectedLocal names;
    protpush(&names);
    if (isref(reg(REG_LEFT).pocket)) namelist(reg(REG_LEFT).pocket, &names);
    Cut c{&names, 0, 0, 0, nullptr};
    UW base = (UW(slot) << SLOTSHIFT) + 4096;
    int code = wssave_copy(path, IK_EXTERNAL, base, false, cutdown, &c);
    protdrop(&names);
    if (code > 0) fail(c.en, c.msg, c.line);
    if (code == -1) fail(ERR_DOMAIN, 0, 424);
    if (code < 0) fail(ERR_DOMAIN, -code, 426);
}

void ibeam8659() { extws_list(); }

void ibeam8666() {
    W r = reg(REG_RIGHT).pocket;
    W null = nullvalue();   // the shared constant's one pocket
    bool isnull = r == null;
    _relpref(&null);
    if (isnull && !isref(reg(REG_LEFT).pocket)) {
        extws_release();
    } else {
        if (!isref(r) || !isarray(P(r))) fail(ERR_DOMAIN, MSG_NAMEVECTOR, 830);
        W mask = classmask();
        W* p = P(reg(REG_RIGHT).pocket);
        bool one = pkind(p) == PK_SIMPLE;
        if (!one && prank(p) != 1) fail(ERR_RANK, MSG_NAMEVECTOR, 847);
        UW n = one ? 1 : pocketcount(p);
        if (n > UW(SLOTS)) fail(ERR_LENGTH, MSG_TOOMANY, 849);
        precheck(n, one);
        extws_unmapall();
        for (UW i = 0; i < n; i++) {
            p = P(reg(REG_RIGHT).pocket);
            mapone(one ? p : itemof(p, i), EXTSPACE + int(i));
            // with no class asked for nothing is linked, yet the references
            // the file holds for links are given up all the same
            linknames(EXTSPACE + int(i), mask);
        }
        nspush();
        nssetcur(rootns());
        sym_rebalance(curtree());
        nspop();
    }
    if (resultwanted()) listing();
}

bool extws_mapped() { return memspace[EXTSPACE].limit != nullptr; }

void extws_unmapall() {
    if (!extws_mapped()) return;
    ProtectedLocal drops;
    protpush(&drops);
    dependents(&drops);
    unmapviews(&drops);
    protdrop(&drops);
}

void extws_release() {
    if (extws_mapped()) unmapviews(nullptr);
}

void extws_forget() {
    for (int s = EXTSPACE + SLOTS - 1; s >= EXTSPACE; s--) spacedrop(s, true);
}

W extws_localise(W* node) {
    W v = symget(node);
    if (!inext(v)) return v;
    ProtectedLocal keep, val;
    protpush(&keep, si_ref(A(node)));
    protpush(&val, si_ref(v));
    copyin(&val);
    node = P(keep.pocket);
    symset(node, val.pocket, symclass(node));
    val.pocket = 0;
    protdrop(&val);
    protdrop(&keep);
    return symget(node);
}

void extws_init() {
    event_sethandler(ES_EXTWS, extevent);
    extvalue_init();
}
