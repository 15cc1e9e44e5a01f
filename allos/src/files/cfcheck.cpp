// ⎕FCHK's walk: the header in use, the access matrix, the component index
// (and the committed state's of an open transaction) and both free trees
// are visited; every block met goes into a map, which must then tile the
// file from the header to the largest address with no gap and no overlap.
//
// Every read is a plain read that may fail: a damaged structure becomes a
// damage bit, never an error.
#include "files/cfcheck.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "files/cfengine.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "platform/pnfs.h"
#include "state/aplerror.h"
#include "state/callfn.h"

namespace {

// The kinds of mapped blocks.
enum : int32_t {
    BK_HEADER, BK_COMP, BK_INDEX, BK_FREEADDR, BK_FREESIZE, BK_BASEHEADER, BK_OLDCOMP, BK_OLDINDEX,
};
// The damage bits.
enum : uint32_t {
    DB_FREE = 1, DB_INDEX = 2, DB_SUM = 4, DB_GAP = 8, DB_OVERLAP = 16, DB_CHANGED = 32, DB_DEPTH = 64,
};
constexpr int32_t MSG_OUTOFMEMORY = 11;
// A hostile count of components is listed this far; the bits still tell the rest.
constexpr UW MAXLISTED = UW(1) << 20;

struct BlockMapEntry {
    uint64_t start, end;
    int32_t kind;
    uint32_t number;
};

// The work tables, kept between calls.
BlockMapEntry* blockmap;
UW nmap, capmap;
uint32_t* damaged;
UW ndamaged, capdamaged;

uint32_t flags;
uint64_t unverified;
uint64_t lowbound, highbound;
uint64_t budget;     // nodes a free-tree walk may still visit: a forged tree cannot make it loop
int64_t cursor;      // the component number of the next leaf slot
const FchkOptions* opts;

template <class T>
T* grown(T* p, UW* cap, UW first) {
    UW c = *cap ? *cap * 2 : first;
    auto* q = static_cast<T*>(std::realloc(p, c * sizeof(T)));
    if (!q) aplerror(ERR_LIMIT, MSG_OUTOFMEMORY, 0, "fchk", __LINE__);
    *cap = c;
    return q;
}

void addblock(uint64_t start, uint64_t length, int32_t kind, uint32_t number) {
    if (strongintr_pending && strongintr_enabled) safepoint_interrupt();
    if (nmap == capmap) blockmap = grown(blockmap, &capmap, 32);
    blockmap[nmap++] = {start, start + length, kind, number};
}

void badcomp(uint32_t number) {
    if (ndamaged == MAXLISTED) return;
    if (ndamaged == capdamaged) damaged = grown(damaged, &capdamaged, 16);
    damaged[ndamaged++] = number == CF_SLOT_MATRIX ? 0 : number;
}

bool acceptable(uint64_t a) { return !(a & 3) && a >= lowbound && a <= highbound; }

bool large() { return cfcur->h.large; }

bool readfree(uint64_t at, CfFreeNode* f) {
    uint8_t b[CF_FREENODE_LARGE];
    if (!cfreadat(at, b, cf_minblock(cfcur))) return false;
    cf_readfree(f, b, large(), cfcur->h.swapped);
    return true;
}

// The file changed under a concurrent check.
bool changedfile() {
    if (!opts->concurrent) return false;
    PnfsStat st;
    if (pnfs_fstat(cfcur->fd, &st) == 0 && st.mtime == opts->mtime) return false;
    flags |= DB_CHANGED;
    return true;
}

// ---- component blocks -------------------------------------------------------------------------

uint32_t loadword(const uint8_t* b, bool little) {
    return little ? uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24
                  : uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24;
}

// A block's length and whether it stands for a lost component, from its
// first bytes; false when they cannot be read or give no length.
bool blockhead(uint64_t at, uint8_t* head, uint64_t* len, bool* placeholder) {
    TieRecord* t = cfcur;
    CfCompHeader c;
    if (!cfreadat(at, head, cf_minblock(t)) || !cf_readcomp(&c, head, &t->h)) return false;
    *len = cf_complen(t) + c.length;
    *placeholder = c.seconds == 0;
    return *len >= c.length;
}

// Verify the block at at against its trailer: its checksum, its fill, the
// copy of its first bytes and, when number is not 0, the component number.
bool blockverify(uint64_t at, uint32_t number, uint64_t* len, bool* placeholder) {
    TieRecord* t = cfcur;
    uint8_t head[CF_FREENODE_LARGE];
    if (!blockhead(at, head, len, placeholder)) return false;
    UW first = cf_minblock(t), trailer = large() ? CF_TRAILER_LARGE : CF_TRAILER_SMALL;
    UW fill = large() ? 8 : 4, copy = large() ? 16 : 8, comp = large() ? 64 : 32, sum = large() ? 68 : 36;
    uint64_t n = *len;
    int64_t size = pnfs_size(t->fd);
    if (n % 4 || n < first + trailer || size < 0 || at > uint64_t(size) || n > uint64_t(size) - at) return false;
    CfSum s;
    cf_suminit(&s, false);
    cf_sumadd(&s, head, first);
    static uint8_t piece[65536];
    for (uint64_t from = first, to = n - trailer; from < to;) {
        UW k = to - from < sizeof piece ? UW(to - from) : UW(sizeof piece);
        if (!cfreadat(at + from, piece, k)) return false;
        cf_sumadd(&s, piece, k);
        from += k;
    }
    uint8_t tb[CF_TRAILER_LARGE];
    if (!cfreadat(at + n - trailer, tb, trailer)) return false;
    cf_sumadd(&s, tb, sum);
    for (UW i = 0; i < fill; i++)
        if (tb[i] != 0xCC) return false;
    bool little = (std::endian::native == std::endian::little) != t->h.swapped;
    if (number && loadword(tb + comp, little) != number) return false;
    if (std::memcmp(tb + copy, head, first) != 0) return false;
    return loadword(tb + sum, false) == cf_sumend(&s);
}

// The component block at at, numbered number (CF_SLOT_MATRIX for the access
// matrix), in the state of the header in use or the committed one.
void walkleaf(uint64_t at, uint32_t number, uint32_t first, uint32_t next, bool committed) {
    TieRecord* t = cfcur;
    CfProps p{};
    cf_props(t->h.kind, &p);
    uint64_t len = 0;
    bool placeholder = false, read;
    uint8_t head[CF_FREENODE_LARGE];
    read = p.checksums ? blockverify(at, number, &len, &placeholder) : blockhead(at, head, &len, &placeholder);
    bool inrange = number == CF_SLOT_MATRIX || (number >= first && number < next);
    // the committed state's slots past its components belong to the working state
    if (committed && !inrange) return;
    if (!read) {
        unverified++;
        if (p.checksums) flags |= DB_SUM;
    } else {
        uint64_t min = cf_minblock(t);
        addblock(at, len > min ? len : min, committed ? BK_OLDCOMP : BK_COMP, number);
    }
    if (!inrange) flags |= DB_INDEX;
    else if (!read || placeholder) badcomp(number);
}

// ---- the component index ----------------------------------------------------------------------

// The components of [from, to) that the file should hold are lost.
void lost(int64_t from, int64_t to, uint32_t first, uint32_t next) {
    int64_t lo = from > first ? from : first, hi = to < next ? to : next;
    if (lo >= hi) return;
    flags |= DB_INDEX;
    unverified += uint64_t(hi - lo);
    for (int64_t c = lo; c < hi && ndamaged < MAXLISTED; c++) badcomp(uint32_t(c));
}

void walkindex(uint64_t node, unsigned depth, uint32_t first, uint32_t next, bool committed) {
    if (flags & DB_CHANGED) return;
    int64_t span = int64_t(1) << (4 * depth), from = cursor;
    cursor = from + span;
    // the committed state's slots past its components belong to the working state
    if (committed && !(from < int64_t(next) && from + span > int64_t(first))) return;
    uint8_t b[CF_INDEX_LARGE];
    bool ok = acceptable(node) && budget && (depth == 0 || cfreadat(node, b, large() ? CF_INDEX_LARGE : CF_INDEX_SMALL));
    if (!ok) {
        if (node) flags |= DB_INDEX;
        // the components under a missing node
        lost(from, from + span, first, next);
        return;
    }
    budget--;
    if (depth == 0) {
        if (from < 0 || from > 0xFFFFFFFF) flags |= DB_INDEX;
        else walkleaf(node, uint32_t(from), first, next, committed);
        changedfile();
        return;
    }
    addblock(node, large() ? CF_INDEX_LARGE : CF_INDEX_SMALL, committed ? BK_OLDINDEX : BK_INDEX, 0);
    uint64_t e[16];
    cf_readindex(e, b, large(), cfcur->h.swapped);
    cursor = from;
    for (uint64_t x : e) walkindex(x, depth - 1, first, next, committed);
}

// The index from root, its leaves numbered from first - base; the numbers up
// to next that it does not reach are lost.
void walktree(uint64_t root, unsigned depth, uint32_t base, uint32_t first, uint32_t next, bool committed) {
    cursor = int64_t(first) - int64_t(base);
    if (depth) walkindex(root, depth, first, next, committed);
    if (!(flags & DB_CHANGED)) lost(cursor, int64_t(next), first, next);
}

// ---- the free trees ---------------------------------------------------------------------------

// The members of the chain of equal-sized blocks that starts at member.
bool walkchain(uint64_t prev, uint64_t member, uint64_t size) {
    while (member) {
        CfFreeNode f;
        if (!budget || !acceptable(member) || !readfree(member, &f)) return false;
        budget--;
        if (f.chain != -1 || f.sleft != prev || f.size != size) return false;
        addblock(member, size, BK_FREESIZE, 0);
        prev = member;
        member = f.sright & ~uint64_t(3);
    }
    return true;
}

// The subtree at node, whose keys lie in [lo, hi]: the depth of its deepest
// node, or -1 when it is damaged.
int walkfree(int tree, uint64_t node, int depth, uint64_t lo, uint64_t hi) {
    CfFreeNode f;
    if (!budget || !acceptable(node) || depth >= 64 || !readfree(node, &f)) return -1;
    budget--;
    uint64_t key = tree ? f.size : node;
    if (f.size == 0 || key < lo || key > hi) return -1;
    addblock(node, f.size, tree ? BK_FREESIZE : BK_FREEADDR, 0);
    if (tree && (f.chain == -1 || (f.chain && !walkchain(node, uint64_t(f.chain), f.size)))) return -1;
    uint64_t right = tree ? f.sright : f.aright, left = tree ? f.sleft : f.aleft;
    unsigned bal = unsigned(right & 3);
    right &= ~uint64_t(3);
    int dr = depth, dl = depth;
    if (right && (key == ~uint64_t(0) || (dr = walkfree(tree, right, depth + 1, key + 1, hi)) < 0)) return -1;
    if (left && (key == 0 || (dl = walkfree(tree, left, depth + 1, lo, key - 1)) < 0)) return -1;
    unsigned want = dr == dl ? 2 : dr > dl ? 1 : 0;
    if (bal != want || dr - dl > 1 || dl - dr > 1) return -1;
    return dr > dl ? dr : dl;
}

// ---- the tiling -------------------------------------------------------------------------------

bool before(const BlockMapEntry& a, const BlockMapEntry& b) {
    return a.start != b.start ? a.start < b.start : a.kind < b.kind;
}

void tiling() {
    std::sort(blockmap, blockmap + nmap, before);
    int32_t prev = -1;
    uint64_t start = 0, end = 0;
    for (UW i = 0; i < nmap; i++) {
        const BlockMapEntry& b = blockmap[i];
        if (prev == BK_FREEADDR && b.kind != BK_FREESIZE) flags |= DB_FREE;
        if (b.kind == BK_FREESIZE) {
            if (prev != BK_FREEADDR || b.start != start || b.end != end) flags |= DB_FREE;
            prev = b.kind;
            continue;
        }
        bool shared = ((b.kind == BK_OLDCOMP && prev == BK_COMP) || (b.kind == BK_OLDINDEX && prev == BK_INDEX)) &&
                      b.start == start && b.end == end;
        if (!shared) {
            if (b.start < end) flags |= DB_OVERLAP;
            if (b.start > end) flags |= DB_GAP;
        }
        prev = b.kind;
        if (b.start > start) start = b.start;
        if (b.end > end) end = b.end;
    }
    // the final free block reaches the largest address
    if (end != (large() ? ~uint64_t(0) : 0xFFFFFFFFull)) flags |= DB_GAP;
}

// ---- the results ------------------------------------------------------------------------------

void damagelist(W* slot) {
    UW bits = 0;
    for (int i = 0; i < 7; i++) bits += (flags >> i) & 1;
    W* r = getarray(ET_FLOAT, 1, bits + ndamaged);
    double* d = static_cast<double*>(pdata(r));
    for (int i = 0; i < 7; i++)
        if ((flags >> i) & 1) *d++ = -1 - i;
    for (UW i = 0; i < ndamaged; i++) *d++ = damaged[i];
    squeeze_array(r);
    *slot = A(r);
}

// Whether the map row of entry i is left out: a block both states share, a
// header the transaction copies, the size tree's second sight of a block.
bool rowskipped(UW i) {
    const BlockMapEntry& b = blockmap[i];
    if (b.kind == BK_FREESIZE) return true;
    if (i == 0) return false;
    const BlockMapEntry& a = blockmap[i - 1];
    bool same = a.start == b.start && a.end == b.end;
    return same && ((b.kind == BK_OLDCOMP && a.kind == BK_COMP && a.number == b.number) ||
                    (b.kind == BK_OLDINDEX && a.kind == BK_INDEX) || (b.kind == BK_BASEHEADER && a.kind == BK_HEADER));
}

void blockrows(W* slot) {
    std::sort(blockmap, blockmap + nmap, before);
    UW rows = 0, lastfree = nmap;
    for (UW i = 0; i < nmap; i++) {
        if (rowskipped(i)) continue;
        rows++;
        if (blockmap[i].kind == BK_FREEADDR) lastfree = i;
    }
    int64_t size = pnfs_size(cfcur->fd);
    W* r = getmatrix(ET_FLOAT, rows, 4);
    double* d = static_cast<double*>(pdata(r));
    for (UW i = 0; i < nmap; i++) {
        if (rowskipped(i)) continue;
        const BlockMapEntry& b = blockmap[i];
        uint64_t len = i == lastfree && size >= 0 ? uint64_t(size) - b.start : b.end - b.start;
        bool old = b.kind >= BK_BASEHEADER;
        double what = b.kind == BK_HEADER || b.kind == BK_BASEHEADER ? -1
                      : b.kind == BK_INDEX || b.kind == BK_OLDINDEX  ? -2
                      : b.kind == BK_FREEADDR                         ? -3
                      : b.number == CF_SLOT_MATRIX                    ? 0
                                                                      : double(b.number);
        d[0] = double(b.start);
        d[1] = double(len);
        d[2] = what;
        d[3] = old;
        d += 4;
    }
    squeeze_array(r);
    *slot = A(r);
}

void release() {
    std::free(blockmap);
    std::free(damaged);
    blockmap = nullptr;
    damaged = nullptr;
    nmap = capmap = ndamaged = capdamaged = 0;
}

}  // namespace

int fchk_walk(const FchkOptions* o, bool repair, W* slot) {
    TieRecord* t = cfcur;
    const CfHeader& h = t->h;
    release();
    opts = o;
    flags = 0;
    unverified = 0;
    CfProps p{};
    cf_props(h.kind, &p);
    // a file that its journal keeps sound is walked only when asked
    bool sound = p.journal == 3 || (p.journal && h.updating == 0);
    if (!o->force && sound) {
        damagelist(slot);
        return FCHK_SOUND;
    }
    int64_t size = pnfs_size(t->fd);
    budget = 2 * (size > 0 ? uint64_t(size) : 0) / cf_minblock(t) + 64;
    lowbound = cf_headerlen(&h) < h.inuse || !h.inuse ? cf_headerlen(&h) : h.inuse;
    highbound = ~uint64_t(3);
    if (p.journal) {
        // the final free block: the rightmost of the tree by address
        uint64_t at = h.freeaddr, final = 0;
        CfFreeNode f;
        for (int k = 0; at && k <= (large() ? 64 : 32); k++) {
            if ((at & 3) || !readfree(at, &f)) {
                final = 0;
                break;
            }
            final = at;
            at = f.aright & ~uint64_t(3);
        }
        if (at) final = 0;
        if (final != h.finalfree) flags |= DB_FREE;
        highbound = h.finalfree;
    }
    addblock(t->base, lowbound, BK_HEADER, 0);
    // the depth the number of slots needs
    uint64_t slots = uint64_t(h.slotbase) + (h.next - h.first);
    unsigned depth = 0;
    if (h.first != h.next)
        for (depth = 1; depth < 16 && (uint64_t(1) << (4 * depth)) < slots; depth++) {}
    // an open transaction keeps its index levels until it ends
    if (depth != h.depth && !t->base) flags |= DB_DEPTH;
    if (h.amaddr) walkleaf(h.amaddr, CF_SLOT_MATRIX, h.first, h.next, false);
    if (h.depth > 8) flags |= DB_INDEX;
    else walktree(h.root, h.depth, h.slotbase, h.first, h.next, false);
    if (t->base) {
        const auto& c = t->committed;
        addblock(0, cf_headerlen(&h), BK_BASEHEADER, 0);
        if (c.amaddr) walkleaf(c.amaddr, CF_SLOT_MATRIX, c.first, c.next, true);
        if (c.depth > 8) flags |= DB_INDEX;
        else walktree(c.root, c.depth, c.slotbase, c.first, c.next, true);
    }
    if (!(flags & DB_CHANGED)) {
        if (walkfree(0, h.freeaddr, 0, 0, ~uint64_t(0)) < 0) flags |= DB_FREE;
        else if (!changedfile() && walkfree(1, h.freesize, 0, 0, ~uint64_t(0)) < 0) flags |= DB_FREE;
    }
    if (!(flags & DB_CHANGED) && !changedfile()) tiling();
    bool found = flags || ndamaged;
    // components that an earlier repair could not save are listed only
    if (repair && (flags || unverified)) {
        release();
        return FCHK_REBUILD;
    }
    if (o->map) blockrows(slot);
    else damagelist(slot);
    release();
    return found ? FCHK_DAMAGED : FCHK_SOUND;
}
