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

#include "exec/apply.h"
#include "format/utf.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/pool.h"
#include "memory/traverse.h"
#include "platform/penv.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"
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
// extension (no period after its last '/', '\' or ':').
void filename(W* p, char* out, size_t cap) {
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
    // it goes to a file that is mapped without any check.
    compact(0, -1);
    compact(0, -1);
    wscheck(2);
    return 0;
}

// ---- I-beam 8659 ---------------------------------------------------------------------------

// No external workspace is mapped yet: the listing is empty, and no slot is known.
void extws_list() {
    W* p = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (isref(reg(REG_LEFT).pocket)) {
        W* l = P(reg(REG_LEFT).pocket);
        if (!isarray(l) || pocketcount(l) != 1) fail(ERR_LENGTH, MSG_SLOTLEFT, 1932);
        fail(ERR_INDEX, MSG_SLOTLEFT, 1940);
    }
    if (!p || !isarray(p) || prank(p) != 1) fail(ERR_RANK, MSG_MONADICEMPTY, 1973);
    if (pocketcount(p)) fail(ERR_LENGTH, MSG_MONADICEMPTY, 1975);
    W* r = getmatrix(ET_NESTED, 0, 2);
    static_cast<W*>(pdata(r))[0] = si_ref(rootarea[RW_ZERO]);   // the prototype: a slot number
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(r);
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
