// External variables kept in component files: tying the file, writing a
// value as its tree of node and leaf blocks, reading it back, and freeing
// the old tree once a new value is in place.
#include "files/xvar.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "exec/vref.h"
#include "files/cfengine.h"
#include "files/cffns.h"
#include "files/qnfiles.h"
#include "files/serial.h"
#include "format/utf.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "platform/pnfs.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/guard.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "structural/dfs.h"
#include "structural/iass.h"
#include "structural/mixed.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadvar.h"
#include "sysfns/quadxt.h"

namespace {

// Words of the reference: the tie, the item path's length, the length of the
// file's name and the name itself (4-byte characters, two to a word), by
// which a reference that outlived its tie (a saved and loaded or a copied
// workspace) finds its file again.
constexpr int XV_TIE = 4, XV_PATH = 5, XV_NAMELEN = 6, XV_NAME = 7;
constexpr int32_t CM_XVNAMESPACE = 453;   // "External variables do not support namespaces"
// Deeper trees than this are taken for damage rather than followed.
constexpr int MAXLEVELS = 1000;

// A tie record is named in a reference by its index and the serial number
// it was given when tied, so that a reference outliving its tie (a saved
// and loaded workspace) names nothing instead of another file.
uint32_t serials[NCFTIES];
uint32_t lastserial;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "xvar", line); }

TieRecord* tieof(W* ref) {
    UW h = UW(ref[XV_TIE]), i = h & 0xFFFF;
    if (i == 0 || i > UW(NCFTIES)) return nullptr;
    TieRecord* t = &cftable[i - 1];
    return t->tie == -1 && serials[i - 1] == uint32_t(h >> 16) ? t : nullptr;
}

// The file name a reference keeps: its length (0 for a temporary file, or a
// reference from a workspace that kept none) and characters.
UW namelen(W* ref) {
    UW n = pwords(ref) > XV_NAMELEN ? UW(ref[XV_NAMELEN]) : 0;
    return n <= UW(pwords(ref) - XV_NAME) * 2 && n <= UW(NAMEMAX) ? n : 0;
}
const char32_t* refname(W* ref) { return reinterpret_cast<const char32_t*>(ref + XV_NAME); }

// Tie the file of an external variable (a 0-ended name, in a buffer of the
// caller's): one that exists, else a new one (a temporary one for an empty
// name).  given: the characters of the name the user gave.  The tie's word
// for a reference.
W opentie(const char32_t* keep, uint32_t given) {
    cfwords[0] = -1;
    cfpass = 0;
    CfOpen o = {OP_FTIE, 0, 0, 0, 0, 0, keep, given, 1};
    char u[NAMEUTF8];
    PnfsStat st;
    if (!*keep || !nutf8(keep, u) || pnfs_stat(u, true, &st) != 0) o.kind = CF_EXTVAR, o.op = OP_FCREATE;
    TieRecord* t = cfopen(&o);
    cfopen_done();
    UW i = UW(t - cftable);
    serials[i] = ++lastserial;
    return W(i + 1) | W(serials[i]) << 16;
}

// 32-bit words of the file, in its byte order.
uint32_t get32(uint64_t at) {
    uint32_t v;
    cfread(at, &v, 4);
    return cfcur->h.swapped ? __builtin_bswap32(v) : v;
}
void put(uint64_t at, const uint32_t* w, UW n) {
    uint32_t b[1024];
    for (UW done = 0; done < n;) {
        UW k = n - done < 1024 ? n - done : 1024;
        for (UW i = 0; i < k; i++) b[i] = cfcur->h.swapped ? __builtin_bswap32(w[done + i]) : w[done + i];
        if (!cfwrite(at + 4 * done, b, k * 4)) cferror(ERR_CFSYSTEM, CM_NOWRITE, errno, __LINE__);
        done += k;
    }
}
uint32_t pos32(uint64_t at) {
    if (at > 0xFFFFFFFFu) fail(ERR_LIMIT, 0, __LINE__);
    return uint32_t(at);
}

bool holdsns(W v, int depth) {
    if (!isref(v)) return false;
    W* p = P(v);
    if (!isarray(p)) return pkind(p) == PK_FRAME;
    if (pkind(p) != PK_NESTED || depth > MAXLEVELS) return false;
    const W* items = static_cast<const W*>(pdata(p));
    for (UW i = 0, n = pocketcount(p) ? pocketcount(p) : 1; i < n; i++)
        if (holdsns(items[i], depth + 1)) return true;
    return false;
}

// ---- writing ------------------------------------------------------------------------------------

// Whether the payload of the leaf at pos, whose header is c, lies within the file.
bool withinfile(uint64_t pos, const CfCompHeader* c) {
    int64_t size = pnfs_size(cfcur->fd);
    uint64_t payload = pos + cf_complen(cfcur);
    return size >= 0 && payload <= uint64_t(size) && c->length <= uint64_t(size) - payload;
}

// Write the value in slot: a nested array as a node whose slots name its
// items' blocks, anything else as one leaf.  Its block's position.
uint32_t putvalue(W* slot, int depth) {
    if (!isref(*slot)) fail(ERR_DOMAIN, 0, __LINE__);
    W* p = P(*slot);
    if (!isarray(p) || pkind(p) != PK_NESTED) return pos32(cfwrite_new(slot, CF_SLOT_EXTVAR));
    if (depth > MAXLEVELS) fail(ERR_LIMIT, 0, __LINE__);
    uint32_t r = prank(p);
    UW count = pocketcount(p), n = count ? count : 1;
    if (n > 2147483647) fail(ERR_LIMIT, 0, __LINE__);
    uint32_t head[2 + 15];
    head[0] = uint32_t(-int32_t(n));
    head[1] = r;
    for (uint32_t k = 0; k < r; k++) {
        if (pshape(p)[k] > 0xFFFFFFFFu) fail(ERR_LIMIT, 0, __LINE__);
        head[2 + k] = uint32_t(pshape(p)[k]);
    }
    uint64_t at = cfalloc(8 + 4 * n + 4 * r);
    uint32_t node = pos32(at);
    // the slots stay 0 until their items are written
    put(at, head, 2);
    put(at + 8 + 4 * n, head + 2, r);
    for (UW i = 0; i < n; i++) {
        uint32_t zero = 0;
        put(at + 8 + 4 * i, &zero, 1);
    }
    for (UW i = 0; i < n; i++) {
        ProtectedLocal item;
        protpush(&item, static_cast<const W*>(pdata(P(*slot)))[i]);
        if (isref(item.pocket)) pcount(P(item.pocket))++;
        uint32_t child = putvalue(&item.pocket, depth + 1);
        protdrop(&item);
        put(at + 8 + 4 * i, &child, 1);
    }
    return node;
}

// ---- freeing ------------------------------------------------------------------------------------
// A damaged file may name one block from two slots, or a node from within
// itself: freeing its tree would free that block twice, or free a block the
// value still uses.  The blocks a store frees are kept as they are met, in
// an open-addressed set of their positions: an int64 vector of a count and
// a power of two of places (0 an empty one).  A block met twice is damage,
// found before any block is freed.

[[noreturn]] void shared(int line) { cferror(ERR_CFCOMPDAMAGED, CM_DAMAGEDINDEX, 0, line); }

void metplaces(W* set, UW places) {
    *set = A(getarray(ET_INT64, 1, 1 + places));
    std::memset(pdata(P(*set)), 0, (1 + places) * sizeof(int64_t));
}
int64_t* metwords(W* set) { return static_cast<int64_t*>(pdata(P(*set))); }

// An empty set, protected in set.
void newset(ProtectedLocal* set) {
    protpush(set);
    metplaces(&set->pocket, 64);
}

// The place of pos in the set: where it is, or the empty one where it goes.
int64_t* metplace(W* set, uint64_t pos) {
    int64_t* w = metwords(set);
    UW mask = pocketcount(P(*set)) - 2;
    for (UW i = UW((pos >> 2) * 0x9E3779B97F4A7C15u >> 20) & mask;; i = (i + 1) & mask)
        if (w[1 + i] == 0 || uint64_t(w[1 + i]) == pos) return &w[1 + i];
}

bool metbefore(W* set, uint64_t pos) { return *metplace(set, pos) != 0; }

// Add pos to the set, whose places double before it is half full.
void meet(W* set, uint64_t pos) {
    if (metbefore(set, pos)) shared(__LINE__);
    UW places = pocketcount(P(*set)) - 1;
    if (2 * (UW(metwords(set)[0]) + 1) > places) {
        ProtectedLocal was;
        protpush(&was, *set);
        *set = 0;
        metplaces(set, 2 * places);
        for (UW i = 0; i < places; i++)
            if (int64_t p = static_cast<const int64_t*>(pdata(P(was.pocket)))[1 + i]) *metplace(set, uint64_t(p)) = p;
        metwords(set)[0] = static_cast<const int64_t*>(pdata(P(was.pocket)))[0];
        protdrop(&was);
    }
    *metplace(set, pos) = int64_t(pos);
    metwords(set)[0]++;
}

// Add the blocks of the tree whose root block is at pos to the set *set,
// each checked as it is met: the whole tree is sound before any of it is
// freed, since a store that fails keeps what it freed in an unjournaled file.
void meettree(uint64_t pos, int depth, W* set) {
    if (depth > MAXLEVELS) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    meet(set, pos);
    int32_t first = int32_t(get32(pos));
    if (first > 0) {
        // a leaf running past the file is damage, not free space
        CfCompHeader c;
        cfread_comp(pos, nullptr, &c);
        if (!withinfile(pos, &c)) cferror(ERR_CFCOMPDAMAGED, CM_BADLENGTH, 0, __LINE__);
        return;
    }
    uint64_t n = uint64_t(-int64_t(first)), r = get32(pos + 4);
    if (first == 0 || r > 15) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    for (uint64_t i = n; i-- > 0;) {
        uint32_t child = get32(pos + 8 + 4 * i);
        if (!child) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
        meettree(child, depth + 1, set);
    }
}

// Free every block of the set: a leaf as a component, a node by its length.
void freeall(W* set) {
    for (UW i = 0, places = pocketcount(P(*set)) - 1; i < places; i++) {
        uint64_t pos = uint64_t(metwords(set)[1 + i]);
        if (!pos) continue;
        int32_t first = int32_t(get32(pos));
        if (first > 0) cffree_comp(pos);
        else cffree(pos, 8 + 4 * uint64_t(-int64_t(first)) + 4 * uint64_t(get32(pos + 4)));
    }
}

// ---- reading ------------------------------------------------------------------------------------

[[noreturn]] void damaged(int line) { cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, line); }

// The head of the block at pos into b: a node's rank, shape and item count
// (true), or a leaf (false; only its first word read).
bool readnode(uint64_t pos, XvBlock* b) {
    *b = XvBlock{};
    b->pos = pos;
    int32_t first = int32_t(get32(pos));
    b->leaf = first > 0;
    if (b->leaf) return false;
    uint32_t r = get32(pos + 4);
    UW n = UW(-int64_t(first));
    if (first == 0 || r > 15) damaged(__LINE__);
    // the item count: 0 when an axis is empty, else a product that must fit
    UW count = 1;
    bool empty = false, over = false;
    for (uint32_t k = 0; k < r; k++) {
        UW len = b->shape[k] = get32(pos + 8 + 4 * n + 4 * k);
        empty |= !len;
        over |= len && count > UW(2147483647) / len;
        if (len && !over) count *= len;
    }
    if (empty) count = 0;
    if ((over && !empty) || (count ? count : 1) != n) damaged(__LINE__);
    b->rank = r;
    b->count = count;
    return true;
}

// The file position of item i of node b.
uint64_t childat(const XvBlock* b, UW i) {
    uint32_t child = get32(b->pos + 8 + 4 * i);
    if (!child) damaged(__LINE__);
    return child;
}

// The value of the tree at pos into slot.  The writer never names a block
// twice: one met again (in the set *set, made at the first node) is damage,
// never read again, which a chain of such nodes would make endless.
void gettree(W* slot, uint64_t pos, int depth, W* set) {
    if (depth > MAXLEVELS) damaged(__LINE__);
    XvBlock b;
    bool node = readnode(pos, &b);
    if (node && !*set) metplaces(set, 64);
    if (*set) meet(set, pos);
    if (!node) {
        // a leaf holds a value: the record of an empty slot in its place is damage
        cfread_comp(pos, slot, nullptr);
        if (!isref(*slot)) cferror(ERR_CFCOMPDAMAGED, MSG_INVALIDARRAY, 0, __LINE__);
        return;
    }
    slotrelease(slot);
    W* a = getarray(ET_NESTED, b.rank, b.count);
    std::memcpy(pshape(a), b.shape, b.rank * sizeof(W));
    *slot = A(a);
    for (UW i = 0, n = b.count ? b.count : 1; i < n; i++) {
        ProtectedLocal item;
        protpush(&item);
        gettree(&item.pocket, childat(&b, i), depth + 1, set);
        P(*slot)[3 + b.rank + i] = item.pocket;
        item.pocket = 0;
        protdrop(&item);
    }
    pocketsimplify(slot);
}

void getvalue(W* slot, uint64_t pos, int depth) {
    ProtectedLocal set;
    protpush(&set);
    gettree(slot, pos, depth, &set.pocket);
    protdrop(&set);
}

// ---- the reference's tie --------------------------------------------------------------------------

// The reference's tie, made again from the name it keeps when the tie is
// gone (the workspace was saved and loaded, or the variable copied).
TieRecord* retie(W* ref) {
    if (TieRecord* t = tieof(ref)) return t;
    UW n = namelen(ref);
    if (!n) return nullptr;
    char32_t file[NAMEMAX + 1];
    std::memcpy(file, refname(ref), n * sizeof(char32_t));
    file[n] = 0;
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(ref)));   // tying may move the reference
    W h = opentie(file, uint32_t(n));
    P(keep.pocket)[XV_TIE] = h;
    ref = P(keep.pocket);
    protdrop(&keep);
    return tieof(ref);
}

TieRecord* current(W* ref) {
    TieRecord* t = retie(ref);
    if (!t) fail(ERR_VALUE, 0, __LINE__);
    cfcur = t;
    cfpass = 0;
    return t;
}

// ---- reading what a selection needs ---------------------------------------------------------------
// A selection (an item, a few elements, the shape) reads the blocks on its
// way and nothing else: the nodes' heads and slots, and of a simple leaf only
// the elements selected.

// The head of the block at pos: a node, or a leaf whose array record, when it
// is a simple array's, gives its shape and where its elements start.
void readhead(uint64_t pos, XvBlock* b) {
    if (readnode(pos, b)) return;
    CfCompHeader c;
    cfread_comp(pos, nullptr, &c);
    // what the whole read alone reports: a lost component, a payload past the
    // file, the other byte order's records
    if (c.seconds == 0 || !withinfile(pos, &c)) return;
    uint64_t payload = pos + cf_complen(cfcur);
    if ((c.arch & 0x80) != (CF_ARCH & 0x80)) return;
    uint8_t opts[SEROPTS];
    ser_archoptions(c.arch, opts);
    unsigned w = opts[2] ? 4 : 8;
    uint64_t end = payload + c.length;
    auto unit = [&](uint64_t at) {
        uint64_t v = 0;
        if (at + w > end) return ~uint64_t(0);
        cfread(at, &v, w);
        return v;
    };
    uint64_t kind = unit(payload + w);
    if (kind > 0xFFFFFFFFu || (kind & KW_KIND) != PK_SIMPLE) return;
    b->rank = (kind >> 4) & 15;
    b->type = (kind >> 8) & 15;
    if (b->type >= NTYPES || b->type == ET_NESTED) return;
    UW count = 1;
    for (uint32_t k = 0; k < b->rank; k++) {
        uint64_t len = unit(payload + (2 + k) * w);
        if (len >> 48) return;
        b->shape[k] = len;
        if (len && count > (UW(1) << 60) / len) return;
        count *= len;
    }
    b->count = count;
    b->data = payload + (2 + b->rank) * w;
    // the record's count word: its units as a pocket's (three header words), which the elements must fill
    UW units = ((count << typeinfo[b->type].log2bits) + 8 * w - 1) / (8 * w);
    if (count > (end - b->data) * 8 >> typeinfo[b->type].log2bits || unit(payload) != 3 + b->rank + units) return;
    b->shaped = true;
    constexpr uint32_t taken = 1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32 | 1u << ET_INT64 |
                               1u << ET_FLOAT | 1u << ET_CMPX | 1u << ET_CHAR8;
    b->elements = (taken >> b->type) & 1;
}

// The root block of the current tie, kept between selections: the header's
// count of values written tells when the value, and so the tree, is a new
// one (a value of another process's included, whose header a shared tie reads
// at the start of every read).  An external variable's file has no access
// matrix: its change count counts values instead.
XvBlock roots[NCFTIES];
uint32_t rootserial[NCFTIES], rootvalue[NCFTIES];

const XvBlock* rootblock() {
    TieRecord* t = cfcur;
    UW i = UW(t - cftable);
    if (rootserial[i] != serials[i] || rootvalue[i] != t->h.amchanges || roots[i].pos != t->h.root) {
        rootserial[i] = 0;
        readhead(t->h.root, &roots[i]);
        rootserial[i] = serials[i];
        rootvalue[i] = t->h.amchanges;
    }
    return &roots[i];
}

// A whole number of a simple numeric array, index origin taken off, below len.
bool indexat(W* p, UW j, UW len, UW origin, UW* out) {
    int64_t v;
    if (!isarray(p) || pkind(p) != PK_SIMPLE || (typeinfo[ptype(p)].flags & TF_CHAR) || !cfint(p, j, &v)) return false;
    *out = UW(v) - origin;
    return v >= int64_t(origin) && *out < len;
}

// The level index of a path: a number (a simple path's element) or a simple
// array of as many numbers as the level has axes; the position in the
// level's ravel it names, false for anything else.
bool levelpos(W* p, W item, bool whole, const XvBlock* b, UW origin, UW* pos) {
    if (!whole && pkind(p) == PK_NESTED) {
        W v = static_cast<const W*>(pdata(p))[item];
        if (!isref(v)) return false;
        p = P(v);
        whole = true;
    }
    UW m = whole ? (isarray(p) ? pocketcount(p) : 0) : 1;
    if (!isarray(p) || (whole && prank(p) > 1) || m != b->rank) return false;
    *pos = 0;
    for (uint32_t k = 0; k < b->rank; k++) {
        UW x;
        if (!indexat(p, whole ? k : UW(item), b->shape[k], origin, &x)) return false;
        *pos = *pos * b->shape[k] + x;
    }
    return true;
}

// Follow the path p (a simple vector, a number per level, or a nested one, an
// index per level; whole: p itself is the one level's index) from b down to
// the block whose item its last level names: the block into *b, the item's
// position into *at.  A node met again on the way is damage, as in a whole read.
bool follow(W* p, bool whole, XvBlock* b, UW origin, UW* at) {
    UW levels = whole ? 1 : pocketcount(p);
    if (!levels || (!whole && prank(p) > 1)) return false;
    uint64_t passed[MAXLEVELS + 1];
    for (UW k = 0;; k++) {
        if (!levelpos(p, W(k), whole, b, origin, at)) return false;
        if (k + 1 == levels) return true;
        if (b->leaf) return false;
        if (k == MAXLEVELS) damaged(__LINE__);
        passed[k] = b->pos;
        readhead(childat(b, *at), b);
        for (UW j = 0; j <= k; j++)
            if (passed[j] == b->pos) damaged(__LINE__);
    }
}

// Elements of a simple leaf, as they lie in the file, into a new array.
// Spans of nearby elements are read at once, far apart ones one by one.
constexpr UW NEARBY = 65536;

}  // namespace

bool xv_readelements(const XvBlock* b, W* positions, uint32_t rank, const UW* shape, W* slot) {
    UW n = pocketcount(P(*positions));
    const uint32_t t = b->type, bits = 1u << typeinfo[t].log2bits;
    const UW width = bits < 8 ? 1 : bits / 8;
    UW lo = ~UW(0), hi = 0;
    for (UW i = 0; i < n; i++) {
        UW x = UW(static_cast<const int64_t*>(pdata(P(*positions)))[i]);
        if (x >= b->count) return false;
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
    }
    ProtectedLocal z, span;
    protpush(&z, A(getarray(t == ET_CHAR8 ? ET_WCHAR16 : t, rank, n)));
    std::memcpy(pshape(P(z.pocket)), shape, rank * sizeof(UW));
    protpush(&span);
    // the bytes from the first element's to the last's, when not too many more than the elements'
    UW first = n ? lo * bits / 8 : 0, spanbytes = n ? (hi * bits + bits + 7) / 8 - first : 0;
    bool together = spanbytes <= NEARBY || spanbytes / 4 <= n * width;
    if (together && spanbytes) {
        span.pocket = A(getarray(ET_INT8, 1, spanbytes));
        cfread(b->data + first, pdata(P(span.pocket)), spanbytes);
    }
    auto* out = static_cast<uint8_t*>(pdata(P(z.pocket)));
    const auto* at = static_cast<const int64_t*>(pdata(P(*positions)));
    const uint8_t* held = span.pocket ? static_cast<const uint8_t*>(pdata(P(span.pocket))) : nullptr;
    if (t == ET_BOOL) std::memset(out, 0, (n + 7) / 8);
    for (UW i = 0; i < n; i++) {
        UW x = UW(at[i]), byte = x * bits / 8;
        uint8_t e[16];
        if (held) std::memcpy(e, held + byte - first, width);
        else cfread(b->data + byte, e, width);
        if (t == ET_BOOL) {
            if (e[0] >> (7 - x % 8) & 1) out[i / 8] |= uint8_t(0x80 >> (i % 8));
        } else if (t == ET_CHAR8) {
            reinterpret_cast<char16_t*>(out)[i] = char16_t(avu_code(e[0]));
        } else {
            std::memcpy(out + i * width, e, width);
        }
    }
    // what is not a number is for the whole read to report
    if ((t == ET_FLOAT || t == ET_CMPX) && !ser_allfinite(reinterpret_cast<const uint64_t*>(out), n * width / 8)) {
        protdrop(&span);
        protdrop(&z);
        return false;
    }
    slotrelease(slot);
    *slot = z.pocket;
    z.pocket = 0;
    protdrop(&span);
    protdrop(&z);
    return true;
}

void xv_readhead(uint64_t pos, XvBlock* b) { readhead(pos, b); }

namespace {

// The nested array built in z, its simple scalars made simple, into slot.
void handover(ProtectedLocal* z, W* slot) {
    pocketsimplify(&z->pocket);
    slotrelease(slot);
    *slot = z->pocket;
    z->pocket = 0;
}

const int64_t* positionsof(W* positions) { return static_cast<const int64_t*>(pdata(P(*positions))); }

// What a selection of the root's positions reads: the items of a node
// whole, the elements of a simple leaf.
bool readpositions(const XvBlock* root, W* positions, uint32_t rank, const UW* shape, W* slot) {
    if (root->leaf) return root->elements && xv_readelements(root, positions, rank, shape, slot);
    UW n = pocketcount(P(*positions));
    ProtectedLocal z, item;
    protpush(&z, A(getarray(ET_NESTED, rank, n)));
    std::memcpy(pshape(P(z.pocket)), shape, rank * sizeof(UW));
    protpush(&item);
    for (UW i = 0; i < n; i++) {
        getvalue(&item.pocket, childat(root, UW(static_cast<const int64_t*>(pdata(P(*positions)))[i])), 1);
        static_cast<W*>(pdata(P(z.pocket)))[i] = item.pocket;
        item.pocket = 0;
    }
    protdrop(&item);
    handover(&z, slot);
    protdrop(&z);
    return true;
}

// The index of one axis: every position (no array), or the numbers of the
// simple array in *slot, or of its item `item` when that is 0 or more, or
// element `item` of it as one number (single).
struct Axis {
    const W* slot;
    W item;
    bool single;
};
W* axisarray(const Axis& a) {
    if (!a.slot) return nullptr;
    W* p = P(*a.slot);
    if (a.item < 0 || a.single) return p;
    W v = static_cast<const W*>(pdata(p))[a.item];
    return isref(v) ? P(v) : nullptr;
}

// The positions of the root's ravel an index of one array per axis selects
// (V[i;j], i⌷V), into a new int64 vector in positions; the result's rank
// and shape.  False for an index the primitives must judge.
bool axispositions(const XvBlock* root, const Axis* axes, uint32_t n, UW origin, W* positions, uint32_t* zr,
                   UW* zshape) {
    if (n != root->rank || (root->leaf && !root->shaped)) return false;
    UW total = 1, counts[15];
    *zr = 0;
    for (uint32_t k = 0; k < n; k++) {
        W* p = axisarray(axes[k]);
        if (axes[k].slot && (!p || !isarray(p) || pkind(p) != PK_SIMPLE)) return false;
        uint32_t r = !p ? 1 : axes[k].single ? 0 : prank(p);
        if (*zr + r > 15) return false;
        counts[k] = !p ? root->shape[k] : axes[k].single ? 1 : pocketcount(p);
        if (!p) zshape[(*zr)++] = root->shape[k];
        else
            for (uint32_t j = 0; j < r; j++) zshape[(*zr)++] = pshape(p)[j];
        if (counts[k] && total > (UW(1) << 40) / counts[k]) return false;
        total *= counts[k];
    }
    // an empty selection's prototype is the whole read's to make
    if (!total) return false;
    slotrelease(positions);
    *positions = A(getarray(ET_INT64, 1, total));
    auto* out = static_cast<int64_t*>(pdata(P(*positions)));
    UW step[15] = {};
    for (UW i = 0; i < total; i++) {
        UW pos = 0;
        for (uint32_t k = 0; k < n; k++) {
            W* p = axisarray(axes[k]);
            UW x = step[k];
            if (p && !indexat(p, axes[k].single ? UW(axes[k].item) : step[k], root->shape[k], origin, &x)) return false;
            pos = pos * root->shape[k] + x;
        }
        out[i] = int64_t(pos);
        for (uint32_t k = n; k-- > 0;)
            if (++step[k] < counts[k]) break;
            else step[k] = 0;
    }
    return true;
}

// What an index of one array per axis selects of the root into slot.
bool readaxes(const XvBlock* root, const Axis* axes, uint32_t n, UW origin, W* slot) {
    ProtectedLocal at;
    protpush(&at);
    uint32_t zr;
    UW zshape[15];
    bool done = axispositions(root, axes, n, origin, &at.pocket, &zr, zshape) &&
                readpositions(root, &at.pocket, zr, zshape, slot);
    protdrop(&at);
    return done;
}

// Item i of block b into slot: a node's item whole, a simple leaf's element
// as the scalar the primitives make of it.
bool readitem(const XvBlock* b, UW i, W* slot) {
    if (!b->leaf) {
        getvalue(slot, childat(b, i), 1);
        return true;
    }
    if (!b->elements) return false;
    ProtectedLocal at;
    protpush(&at, A(getarray(ET_INT64, 1, 1)));
    static_cast<int64_t*>(pdata(P(at.pocket)))[0] = int64_t(i);
    UW one = 1;
    bool done = xv_readelements(b, &at.pocket, 1, &one, &at.pocket);
    if (done) {
        slotrelease(slot);
        acc_item(slot, P(at.pocket), 0);
    }
    protdrop(&at);
    return done;
}

// The value at the end of a path into slot.
bool readpath(W* path, bool whole, const XvBlock* root, UW origin, W* slot) {
    XvBlock b = *root;
    UW at;
    return follow(path, whole, &b, origin, &at) && readitem(&b, at, slot);
}

// V[X] with X nested: an item of X as long as the root has axes chooses one
// position, any other is a path from level to level.
bool reach(const XvBlock* root, const W* index, UW origin, W* slot) {
    W* x = P(*index);
    UW n = pocketcount(x);
    bool choose = true;
    for (UW i = 0; i < n && choose; i++) {
        W v = static_cast<const W*>(pdata(x))[i];
        choose = isref(v) && isarray(P(v)) && pkind(P(v)) == PK_SIMPLE && pocketcount(P(v)) == root->rank;
    }
    if (!n) return false;
    ProtectedLocal z, item;
    protpush(&z, A(getarray(ET_NESTED, prank(x), n)));
    std::memcpy(pshape(P(z.pocket)), pshape(P(*index)), prank(P(*index)) * sizeof(UW));
    protpush(&item);
    bool done = true;
    for (UW i = 0; i < n && done; i++) {
        W v = static_cast<const W*>(pdata(P(*index)))[i];
        if (!isref(v) || !isarray(P(v))) done = false;
        else {
            ProtectedLocal path;
            protpush(&path, si_ref(v));
            done = readpath(P(path.pocket), choose, root, origin, &item.pocket);
            protdrop(&path);
        }
        if (done) {
            static_cast<W*>(pdata(P(z.pocket)))[i] = item.pocket;
            item.pocket = 0;
        }
    }
    protdrop(&item);
    if (done) handover(&z, slot);
    protdrop(&z);
    return done;
}

// Run a selection (mode 1) or a store (2) on the external variable whose
// reference is in *ref under one read or write of its file, so that it sees
// one tree however many blocks it reads: it is given the tie and the root's
// head, and tells whether it did its work (a store's is a new value).  A
// variable with no value is the whole read's or store's to report.
template <class F>
bool underfile(W* ref, int mode, F work) {
    TieRecord* t = current(P(*ref));
    cfbegin(mode, AC_NONE);
    bool done = t->h.root && work(t, rootblock());
    bool changed = done && mode == 2;
    if (changed) {
        t->h.amchanges++;   // the tree a reader keeps is now another's
        t->dirty = 1;
    }
    cfend(changed);
    return done;
}
template <class F>
bool underread(W* ref, F select) {
    return underfile(ref, 1, [&](TieRecord*, const XvBlock* root) { return select(root); });
}

}  // namespace

bool xv_selectfn(W code) {
    W* ref = &reg(REG_RIGHT).pocket;
    W l = reg(REG_LEFT).pocket;
    if (!xv_is(*ref) || isref(reg(REG_AXIS).pocket)) return false;
    W* res = &reg(REG_RESULT).pocket;
    UW origin = UW(sysvarint(SV_QIO, 1));
    if (!l && (code == 32 || code == 31))   // ⍴ ≢
        return underread(ref, [&](const XvBlock* r) {
            if (r->leaf && !r->shaped) return false;
            UW n = r->rank ? r->shape[0] : 1;
            slotrelease(res);
            *res = code == 32 ? shapevalue(r->rank, r->shape) : A(scalaru64(n));
            return true;
        });
    if (!l && code == 51 && sysvarint(SV_QML, 1) < 2)   // ⊃
        return underread(ref, [&](const XvBlock* r) { return r->count && readitem(r, 0, res); });
    if (!l || !isref(l) || !isarray(P(l)) || prank(P(l)) > 1) return false;
    if (code == 51)   // i⊃V
        return underread(ref, [&](const XvBlock* r) { return readpath(P(reg(REG_LEFT).pocket), false, r, origin, res); });
    if (code == 55)   // i⌷V
        return underread(ref, [&](const XvBlock* r) {
            W* a = P(reg(REG_LEFT).pocket);
            UW na = pocketcount(a);
            if (na > r->rank) return false;
            Axis axes[15] = {};
            for (UW k = 0; k < na; k++) axes[k] = {&reg(REG_LEFT).pocket, W(k), pkind(a) == PK_SIMPLE};
            return readaxes(r, axes, r->rank, origin, res);
        });
    return false;
}

bool xv_selectindex(ProtectedLocal* items, int n) {
    W* ref = &reg(REG_LEFT).pocket;
    W* res = &reg(REG_RESULT).pocket;
    UW origin = UW(sysvarint(SV_QIO, 1));
    return underread(ref, [&](const XvBlock* r) {
        W first = items[0].pocket;
        if (n == 1 && isref(first) && pkind(P(first)) == PK_NESTED) return reach(r, &items[0].pocket, origin, res);
        Axis axes[15] = {};
        for (int k = 0; k < n && k < 15; k++) axes[k] = {items[k].pocket ? &items[k].pocket : nullptr, -1, false};
        return readaxes(r, axes, uint32_t(n), origin, res);
    });
}

bool xv_gather(W* ref, W* positions, W* slot) {
    W* pos = P(*positions);
    if (!isarray(pos) || pkind(pos) != PK_SIMPLE || ptype(pos) != ET_INT64) return false;
    const UW n = pocketcount(pos);
    const uint32_t rank = prank(pos);
    UW shape[15];
    std::memcpy(shape, pshape(pos), rank * sizeof(UW));
    ProtectedLocal at;
    protpush(&at, A(getarray(ET_INT64, 1, n)));
    bool valid = true;
    for (UW i = 0; i < n && valid; i++) {
        int64_t p = positionsof(positions)[i];
        valid = p >= 1;
        static_cast<int64_t*>(pdata(P(at.pocket)))[i] = p - 1;
    }
    valid = valid && n && underread(ref, [&](const XvBlock* r) {
        for (UW i = 0; i < n; i++)
            if (UW(static_cast<const int64_t*>(pdata(P(at.pocket)))[i]) >= r->count) return false;
        return readpositions(r, &at.pocket, rank, shape, slot);
    });
    protdrop(&at);
    return valid;
}

bool xv_shapeof(W* slot) {
    uint32_t rank = 0;
    UW shape[15], count = 0;
    bool known = underread(slot, [&](const XvBlock* r) {
        if (r->leaf && !r->shaped) return false;
        rank = r->rank;
        count = r->count;
        std::memcpy(shape, r->shape, rank * sizeof(UW));
        return true;
    });
    if (!known) return false;
    W* a = getarray(ET_BOOL, rank, count);
    std::memcpy(pshape(a), shape, rank * sizeof(UW));
    std::memset(pdata(a), 0, (count + 7) / 8);
    slotrelease(slot);
    *slot = A(a);
    return true;
}

namespace {

// ---- storing at positions -----------------------------------------------------------------------
// V[i]←x writes the blocks of the positions changed and nothing else: of a
// simple leaf the elements where they lie, of a node the new items' trees
// and a copy of the node naming them, which replaces the old node as a new
// value's root does; the old items' trees and node are then freed.

// Every position (1-based; 0 stores nothing) within count.
bool inrange(W* positions, UW count) {
    const int64_t* pd = positionsof(positions);
    for (UW i = 0, np = pocketcount(P(*positions)); i < np; i++)
        if (pd[i] < 0 || UW(pd[i]) > count) return false;
    return true;
}

// The elements of the simple value in *value (one for every position, or
// one per position) over the elements of leaf b: only when the leaf's type
// holds them as they are.
bool patchleaf(const XvBlock* b, W* positions, W* value) {
    const uint32_t t = b->type;
    // the file keeps characters as ⎕AV positions: the whole value's store translates them;
    // a block sealed with a checksum is written whole
    if (!b->elements || t == ET_CHAR8 || cf_trailerlen(cfcur) || !inrange(positions, b->count)) return false;
    ProtectedLocal v, span;
    protpush(&v, si_ref(*value));
    if (!iassholds(t, &v.pocket)) {
        protdrop(&v);
        return false;
    }
    retype(&v.pocket, t);
    const UW np = pocketcount(P(*positions)), nv = pocketcount(P(v.pocket));
    const UW bits = UW(1) << typeinfo[t].log2bits, width = bits < 8 ? 1 : bits / 8;
    UW lo = ~UW(0), hi = 0;
    for (UW i = 0; i < np; i++)
        if (int64_t p = positionsof(positions)[i]) {
            lo = UW(p - 1) < lo ? UW(p - 1) : lo;
            hi = UW(p - 1) > hi ? UW(p - 1) : hi;
        }
    if (lo > hi) {
        protdrop(&v);
        return true;
    }
    // nearby elements are patched in one span of the file, far apart ones each where it lies
    UW first = lo * bits / 8, spanbytes = (hi * bits + bits + 7) / 8 - first;
    bool together = spanbytes <= NEARBY || spanbytes / 4 <= np * width;
    protpush(&span, A(getarray(ET_INT8, 1, together ? spanbytes : width)));
    if (together) cfread(b->data + first, pdata(P(span.pocket)), spanbytes);
    for (UW i = 0; i < np; i++) {
        int64_t p = positionsof(positions)[i];
        if (!p) continue;
        UW x = UW(p - 1), j = nv == 1 ? 0 : i, byte = x * bits / 8;
        auto* at = static_cast<uint8_t*>(pdata(P(span.pocket))) + (together ? byte - first : 0);
        const auto* src = static_cast<const uint8_t*>(pdata(P(v.pocket)));
        if (t == ET_BOOL) {
            if (!together) cfread(b->data + byte, at, 1);
            uint8_t mask = uint8_t(0x80 >> (x % 8));
            *at = (src[j / 8] >> (7 - j % 8) & 1) ? uint8_t(*at | mask) : uint8_t(*at & ~mask);
        } else {
            std::memcpy(at, src + j * width, width);
        }
        if (!together && !cfwrite(b->data + byte, at, width))
            cferror(ERR_CFSYSTEM, CM_NOWRITE, errno, __LINE__);
    }
    if (together && !cfwrite(b->data + first, pdata(P(span.pocket)), spanbytes))
        cferror(ERR_CFSYSTEM, CM_NOWRITE, errno, __LINE__);
    protdrop(&span);
    protdrop(&v);
    return true;
}

// The slots of node b (not empty) into a new int32 vector of room slots
// (at least its count) in *slots.
void readslots(const XvBlock* b, UW room, W* slots) {
    UW n = b->count;
    *slots = A(getarray(ET_INT32, 1, room));
    auto* at = static_cast<uint32_t*>(pdata(P(*slots)));
    cfread(b->pos + 8, at, 4 * n);
    if (cfcur->h.swapped)
        for (UW i = 0; i < n; i++) at[i] = __builtin_bswap32(at[i]);
}

// The blocks a store under root node b (not empty) frees, into a new set
// in set: b's own and the trees of the first k items of the int32 vector
// *olds (none: k 0).  Each is sound and none is named by a slot of the n in
// the int32 vector *kept (0 for a slot replaced).
void meetold(const XvBlock* b, W* olds, UW k, W* kept, UW n, ProtectedLocal* set) {
    newset(set);
    meet(&set->pocket, b->pos);
    for (UW j = 0; j < k; j++) meettree(static_cast<const uint32_t*>(pdata(P(*olds)))[j], 1, &set->pocket);
    // an item kept that names such a block shares it with an item replaced, or holds the root
    for (UW i = 0; i < n; i++)
        if (uint32_t at = static_cast<const uint32_t*>(pdata(P(*kept)))[i]; at && metbefore(&set->pocket, at))
            shared(__LINE__);
}

// A new root node of rank 1 or b's rank and shape (count its length, 0
// for b's shape), naming the items in the int32 vector *slots; it replaces
// root node b, and the blocks of the set *set (b's among them) are freed, as
// a new value's root replaces the old one.
void replaceroot(TieRecord* t, const XvBlock* b, UW count, W* slots, W* set) {
    uint32_t r = count ? 1 : b->rank;
    UW n = count ? count : b->count;
    uint32_t head[2 + 15];
    head[0] = uint32_t(-int32_t(n));
    head[1] = r;
    for (uint32_t j = 0; j < r; j++) head[2 + j] = uint32_t(count ? count : b->shape[j]);
    uint32_t node = pos32(cfalloc(8 + 4 * n + 4 * r));
    put(node, head, 2);
    put(node + 8, static_cast<const uint32_t*>(pdata(P(*slots))), n);
    put(node + 8 + 4 * n, head + 2, r);
    t->h.amaddr = node;
    freeall(set);
    t->h.root = node;
    t->h.amaddr = 0;
}

// Item i of *value (its only one when it has one) written as a new tree:
// its block's position.
uint32_t putitem(W* value, UW i) {
    ProtectedLocal item;
    protpush(&item);
    acc_item(&item.pocket, P(*value), pocketcount(P(*value)) == 1 ? 0 : i);
    uint32_t child = putvalue(&item.pocket, 1);
    protdrop(&item);
    return child;
}

// The items of *value (one for every position, or one per position) as the
// items of root node b at the positions: a new tree for each position
// stored (the last of a position given twice), a new root naming them.
bool patchnode(TieRecord* t, const XvBlock* b, W* positions, W* value) {
    // an empty level has no position to store at: its prototype's slot is the whole store's
    if (!b->count || !inrange(positions, b->count)) return false;
    if (!pocketcount(P(*positions))) return true;
    const UW np = pocketcount(P(*positions)), n = b->count;
    ProtectedLocal slots, seen, olds, set;
    protpush(&slots);
    readslots(b, n, &slots.pocket);
    auto slot = [&] { return static_cast<uint32_t*>(pdata(P(slots.pocket))); };
    protpush(&seen, A(getarray(ET_BOOL, 1, n)));
    std::memset(pdata(P(seen.pocket)), 0, (n + 7) / 8);
    protpush(&olds, A(getarray(ET_INT32, 1, np)));
    // the old trees are found sound before anything is written: a slot replaced is cleared
    UW k = 0;
    for (UW i = np; i-- > 0;) {
        UW p = UW(positionsof(positions)[i]);
        if (!p) continue;
        auto* mark = static_cast<uint8_t*>(pdata(P(seen.pocket))) + (p - 1) / 8;
        if (*mark >> (7 - (p - 1) % 8) & 1) continue;
        *mark |= uint8_t(0x80 >> ((p - 1) % 8));
        uint32_t old = slot()[p - 1];
        if (!old || old == b->pos) damaged(__LINE__);
        slot()[p - 1] = 0;
        static_cast<uint32_t*>(pdata(P(olds.pocket)))[k++] = old;
    }
    meetold(b, &olds.pocket, k, &slots.pocket, n, &set);
    // the last item for a position given twice fills its slot
    for (UW i = np; i-- > 0;) {
        UW p = UW(positionsof(positions)[i]);
        if (!p || slot()[p - 1]) continue;
        uint32_t child = putitem(value, i);
        slot()[p - 1] = child;
    }
    replaceroot(t, b, 0, &slots.pocket, &set.pocket);
    protdrop(&set);
    protdrop(&olds);
    protdrop(&seen);
    protdrop(&slots);
    return true;
}

}  // namespace

bool xv_assignpositions(W* ref, W* positions, W* value) {
    W* pos = P(*positions);
    if (!isref(*value) || !isarray(P(*value)) || pkind(pos) != PK_SIMPLE || ptype(pos) != ET_INT64) return false;
    W* v = P(*value);
    // a value of another shape is for the primitives to judge
    if (pocketcount(v) != 1 &&
        (prank(v) != prank(pos) || std::memcmp(pshape(v), pshape(pos), prank(v) * sizeof(UW)) != 0))
        return false;
    if (holdsns(*value, 0)) fail(ERR_DOMAIN, CM_XVNAMESPACE, __LINE__);
    return underfile(ref, 2, [&](TieRecord* t, const XvBlock* root) {
        return root->leaf ? patchleaf(root, positions, value) : patchnode(t, root, positions, value);
    });
}

bool xv_append(W* ref, W* value) {
    if (!isref(*value) || !isarray(P(*value)) || prank(P(*value)) > 1 || !pocketcount(P(*value))) return false;
    if (holdsns(*value, 0)) fail(ERR_DOMAIN, CM_XVNAMESPACE, __LINE__);
    return underfile(ref, 2, [&](TieRecord* t, const XvBlock* root) {
        // a simple value's leaf, a matrix's node and an empty vector's prototype are the whole store's
        UW n = root->count, more = pocketcount(P(*value));
        if (root->leaf || root->rank != 1 || !n || n + more > 2147483647) return false;
        ProtectedLocal slots, set;
        protpush(&slots);
        readslots(root, n + more, &slots.pocket);
        meetold(root, nullptr, 0, &slots.pocket, n, &set);
        for (UW i = 0; i < more; i++) {
            uint32_t child = putitem(value, i);
            static_cast<uint32_t*>(pdata(P(slots.pocket)))[n + i] = child;
        }
        replaceroot(t, root, n + more, &slots.pocket, &set.pocket);
        protdrop(&set);
        protdrop(&slots);
        return true;
    });
}

namespace {

// ---- the reference's fetch and store ------------------------------------------------------------

W fetch(W* slot, int, int) {
    TieRecord* t = current(P(*slot));
    ProtectedLocal value;
    protpush(&value);
    cfbegin(1, AC_NONE);
    if (!t->h.root) {
        cfend(false);
        fail(ERR_VALUE, 0, __LINE__);
    }
    getvalue(&value.pocket, t->h.root, 0);
    cfend(false);
    // the reference holds the value until the slot takes it
    W* ref = P(*slot);
    if (isref(ref[VR_VALUE])) _relpref(&ref[VR_VALUE]);
    ref[VR_VALUE] = value.pocket;
    value.pocket = 0;
    protdrop(&value);
    return vref_take(slot);
}

// The right register's value becomes the variable's: the new tree is written
// whole before it replaces the old one, whose blocks are then freed.
void store(W* ref, int) {
    if (holdsns(reg(REG_RIGHT).pocket, 0)) fail(ERR_DOMAIN, CM_XVNAMESPACE, __LINE__);
    TieRecord* t = current(ref);
    cfbegin(2, AC_NONE);
    // the old tree is found sound before the new one is written
    ProtectedLocal set;
    newset(&set);
    if (uint64_t old = t->h.root) meettree(old, 0, &set.pocket);
    t->h.amaddr = putvalue(&reg(REG_RIGHT).pocket, 0);
    t->h.amchanges++;   // the tree a reader keeps is now another's
    t->dirty = 1;
    freeall(&set.pocket);
    protdrop(&set);
    t->h.root = t->h.amaddr;
    t->h.amaddr = 0;
    cfend(true);
}

// The last reference to a tie goes (the name expunged or given another
// value): the file is untied.
int release(W* p) {
    if (TieRecord* t = tieof(p)) {
        TieRecord* was = cfcur;
        cfcur = t;
        guarded([] { cfclose(); });
        cfcur = was == t ? nullptr : was;
    }
    return 0;
}

// The workspace goes (clear, load, the end): its ties go with it.  The
// references of a loaded workspace name ties of the process that saved it;
// each ties its file by name again when first used.
int xvevent(int code) {
    if (code != EV_RESETHOOKS && code != EV_FRESHWS) return 0;
    for (TieRecord& t : cftable)
        if (t.tie == -1) {
            cfcur = &t;
            guarded([] { cfclose(); });
        }
    if (code == EV_FRESHWS)
        for (W* b = heapstart; b < heapend && *b; b += pwords(b))
            if (*b < 0 && pkind(b) == PK_RESOURCE && vrefkind(b) == VR_FILEVAR) b[XV_TIE] = 0;
    return 0;
}

}  // namespace

bool xv_is(W v) { return isvref(v) && vrefkind(P(v)) == VR_FILEVAR; }

void xv_tie(W name) {
    W* p = P(name);
    uint32_t given = 0;
    const char32_t* file = U"";
    if (pocketcount(p)) file = cf_argname(name, u".VXV", &given);
    char32_t keep[NAMEMAX + 8];
    std::memcpy(keep, file, (given ? std::char_traits<char32_t>::length(file) + 1 : 1) * sizeof(char32_t));
    // a temporary file goes with its tie: its reference keeps no name
    UW n = given ? std::char_traits<char32_t>::length(keep) : 0;
    slotrelease(&reg(REG_RESULT).pocket);
    W* ref = vref_new(XV_NAME + W((n + 1) / 2), VR_FILEVAR);
    reg(REG_RESULT).pocket = A(ref);
    ref[XV_NAMELEN] = W(n);
    std::memcpy(ref + XV_NAME, keep, n * sizeof(char32_t));
    W h = opentie(keep, given);
    P(reg(REG_RESULT).pocket)[XV_TIE] = h;
}

void xv_detach(W* ref) {
    // what it holds belongs to the workspace it came from
    ref[VR_VALUE] = 0;
    ref[XV_TIE] = 0;
}

W* xv_filename(W* ref) {
    TieRecord* t = tieof(ref);
    UW n = t ? std::char_traits<char32_t>::length(cf_name(t)) : namelen(ref);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(ref)));   // the name it keeps moves with it
    W* r = getarray(ET_WCHAR32, 1, n);
    std::memcpy(pdata(r), t ? cf_name(t) : refname(P(keep.pocket)), n * sizeof(char32_t));
    protdrop(&keep);
    return r;
}

TieRecord* xv_named(W* p, UW i) {
    // the name: item i of a simple character array, or the whole of a nested item
    W name;
    if (pkind(p) == PK_SIMPLE) {
        W* c = getarray(ET_WCHAR32, 1, 1);
        static_cast<char32_t*>(pdata(c))[0] = charat(P(reg(REG_RIGHT).pocket), i);
        name = A(c);
    } else {
        name = si_ref(static_cast<const W*>(pdata(p))[i]);
    }
    ProtectedLocal keep;
    protpush(&keep, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = name;
    namenode();
    W* node = P(reg(REG_RIGHT).pocket);
    W v = symclass(node) == NC_VAR ? symget(node) : 0;
    TieRecord* t = xv_is(v) ? retie(P(v)) : nullptr;
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    if (!t) fail(ERR_CFTIE, 0, __LINE__);
    return t;
}


void xvar_init() {
    vreffetch[VR_FILEVAR] = fetch;
    vrefstore[VR_FILEVAR] = store;
    setreshook(VR_FILEVAR, release);
    event_addhandler(xvevent);
}
