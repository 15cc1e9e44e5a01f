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
uint64_t verifiable; // bytes of component blocks the walk may still verify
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

// Room for the bytes of a block being verified or moved.
uint8_t piece[262144];

bool acceptable(uint64_t a) { return !(a & 3) && a >= lowbound && a <= highbound; }

bool large() { return cfcur->h.large; }

// The bytes of the header in use, where the blocks begin.
uint64_t headerinuse() {
    const CfHeader& h = cfcur->h;
    return cf_headerlen(&h) < h.inuse || !h.inuse ? cf_headerlen(&h) : h.inuse;
}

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
// copy, when not null, stands for the block's first bytes (not read then).
bool blockverify(uint64_t at, uint32_t number, const uint8_t* copy, uint64_t* len, bool* placeholder) {
    TieRecord* t = cfcur;
    uint8_t head[CF_FREENODE_LARGE];
    if (copy) {
        CfCompHeader c;
        std::memcpy(head, copy, cf_minblock(t));
        if (!cf_readcomp(&c, head, &t->h)) return false;
        *len = cf_complen(t) + c.length;
        *placeholder = c.seconds == 0;
        if (*len < c.length) return false;
    } else if (!blockhead(at, head, len, placeholder)) {
        return false;
    }
    UW first = cf_minblock(t), trailer = large() ? CF_TRAILER_LARGE : CF_TRAILER_SMALL;
    UW fill = large() ? 8 : 4, copied = large() ? 16 : 8, comp = large() ? 64 : 32, sum = large() ? 68 : 36;
    uint64_t n = *len;
    int64_t size = pnfs_size(t->fd);
    if (n % 4 || n < first + trailer || size < 0 || at > uint64_t(size) || n > uint64_t(size) - at) return false;
    CfSum s;
    cf_suminit(&s, false);
    cf_sumadd(&s, head, first);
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
    if (std::memcmp(tb + copied, head, first) != 0) return false;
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
    read = blockhead(at, head, &len, &placeholder);
    if (read && p.checksums) {
        // the blocks of a sound file are read at most twice (both states of
        // a transaction): forged lengths cannot make the walk read more
        read = len <= verifiable;
        if (read) verifiable -= len, read = blockverify(at, number, head, &len, &placeholder);
    }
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

// ---- the rebuild ------------------------------------------------------------------------------
// Nothing of the file's metadata is trusted: the file is scanned for blocks
// that prove themselves by their trailers, the newest of each component is
// kept, and the free space and the index are made anew around them.  A
// component whose block is not found comes back as a placeholder, which
// reads as one the check could not recover.

struct FoundBlock {
    uint64_t start, end;   // start 0: dropped
    uint32_t number;
    bool differs;          // the block's first bytes differ from its trailer's copy
    uint64_t wseq, stamp;
};
FoundBlock* found;
UW nfound, capfound;
uint64_t headwseq;   // the header's write sequence: blocks written closer below it are newer

// The file read for trailers, a piece at a time: the bytes from scanat.
constexpr UW SCANBYTES = 131072;
uint8_t scanroom[SCANBYTES];
uint64_t scanat;
UW scanlen;

constexpr uint32_t MARKER = 0xCCCCCCCC;

uint64_t loadlong(const uint8_t* b, bool little) {
    uint64_t lo = loadword(b, little), hi = loadword(b + 4, little);
    return little ? hi << 32 | lo : lo << 32 | hi;
}

bool fileorder() { return (std::endian::native == std::endian::little) != cfcur->h.swapped; }

// The trailer at a (its CF_TRAILER_LARGE bytes in tb): the block it ends,
// when sound and not below minstart, joins the found list; its end, else 0.
uint64_t foundblock(uint64_t a, const uint8_t* tb, uint64_t minstart) {
    TieRecord* t = cfcur;
    CfCompHeader c;
    const uint8_t* copy = tb + 16;
    if (!cf_readcomp(&c, copy, &t->h)) return 0;
    uint64_t end = a + CF_TRAILER_LARGE, n = cf_complen(t) + c.length;
    if (c.length > end || n > end || (n & 3) || n < cf_minblock(t) + CF_TRAILER_LARGE) return 0;
    uint64_t start = end - n, len;
    bool placeholder;
    uint8_t first[CF_FREENODE_LARGE];
    if (start < minstart || !blockverify(start, 0, copy, &len, &placeholder) || len != n ||
        !cfreadat(start, first, cf_minblock(t)))
        return 0;
    if (nfound == capfound) found = grown(found, &capfound, 32);
    bool little = fileorder();
    found[nfound++] = {start,         end, loadword(tb + 64, little), std::memcmp(first, copy, cf_minblock(t)) != 0,
                       loadlong(tb + 72, little), uint64_t(c.seconds) << 32 | c.fraction};
    return end;
}

// The n bytes at a: from the scan's piece when it holds them, else read.
const uint8_t* scanbytes(uint64_t a, UW n, uint8_t* out) {
    if (a >= scanat && a + n <= scanat + scanlen) return scanroom + (a - scanat);
    return cfreadat(a, out, n) ? out : nullptr;
}

// Bytes that blocks claimed by lengths but found unsound may still cost:
// the scan reads such a block again for the candidates inside it, so forged
// lengths after every sound block could make the scan's reads grow with the
// square of the file's size.
uint64_t spare;

// A block that starts at a, as blocks follow each other in a sound file:
// its end when its trailer is where its length says and it is sound, else 0.
uint64_t blockat(uint64_t a, uint64_t size) {
    TieRecord* t = cfcur;
    uint8_t b[CF_TRAILER_LARGE];
    const uint8_t* head = scanbytes(a, cf_minblock(t), b);
    CfCompHeader c;
    if (!head || !cf_readcomp(&c, head, &t->h)) return 0;
    uint64_t n = cf_complen(t) + c.length;
    if (n < c.length || n < CF_TRAILER_LARGE || a > size || n > size - a) return 0;
    const uint8_t* tb = scanbytes(a + n - CF_TRAILER_LARGE, CF_TRAILER_LARGE, b);
    if (!tb || loadword(tb, true) != MARKER || loadword(tb + 4, true) != MARKER || n > spare) return 0;
    // a forged length that reaches another block's trailer skips no block
    CfCompHeader copy;
    if (!cf_readcomp(&copy, tb + 16, &t->h) || copy.length != c.length) return 0;
    uint64_t end = foundblock(a + n - CF_TRAILER_LARGE, tb, a);
    if (!end) spare -= n;
    return end;
}

// The first pair of marker words at or after a (a multiple of 4), 0 when none.
uint64_t nextcandidate(uint64_t a, uint64_t size) {
    while (a + CF_TRAILER_LARGE <= size) {
        if (a < scanat || a + 8 > scanat + scanlen) {
            scanat = a;
            scanlen = size - a < SCANBYTES ? UW(size - a) : SCANBYTES;
            if (!cfreadat(a, scanroom, scanlen)) return scanlen = 0, 0;
        }
        // pairs at the words up to last, found by their bytes
        UW off = UW(a - scanat), last = scanlen - 8;
        while (off <= last) {
            auto* m = static_cast<const uint8_t*>(std::memchr(scanroom + off, 0xCC, last + 4 - off));
            UW w = m ? UW(m - scanroom) & ~UW(3) : last + 4;
            if (w > last) {
                off = (last & ~UW(3)) + 4;
                break;
            }
            if (loadword(scanroom + w, true) == MARKER && loadword(scanroom + w + 4, true) == MARKER) return scanat + w;
            off = w + 4;
        }
        a = scanat + off;
    }
    return 0;
}

void scan(uint64_t from, uint64_t size) {
    scanat = scanlen = 0;
    spare = 2 * size;
    uint64_t a = from;
    bool follows = true;   // a is where the last block found ended
    while (a + CF_TRAILER_LARGE <= size) {
        if (strongintr_pending && strongintr_enabled) safepoint_interrupt();
        if (follows) {
            if (uint64_t end = blockat(a, size)) {
                a = end;
                continue;
            }
        }
        uint64_t c = nextcandidate(a, size);
        if (!c) return;
        uint8_t b[CF_TRAILER_LARGE];
        const uint8_t* tb = scanbytes(c, CF_TRAILER_LARGE, b);
        uint64_t end = tb ? foundblock(c, tb, a) : 0;
        follows = end != 0;
        a = end ? end : c + 4;
    }
}

// The newer of two blocks of a component first: the write sequence closer
// below the header's, then the later time.
bool bynumber(const FoundBlock& a, const FoundBlock& b) {
    if (a.number != b.number) return a.number < b.number;
    uint64_t da = headwseq - a.wseq, db = headwseq - b.wseq;
    if (da != db) return da < db;
    return a.stamp > b.stamp;
}
bool bystart(const FoundBlock& a, const FoundBlock& b) { return a.start < b.start; }

// Copy the block of f to room of its own; false (nothing changed) when it
// cannot be read or written.
bool moveblock(FoundBlock* f) {
    uint64_t len = f->end - f->start, to = cfalloc(len);
    for (uint64_t k = 0; k < len;) {
        UW m = len - k < sizeof piece ? UW(len - k) : UW(sizeof piece);
        if (!cfreadat(f->start + k, piece, m) || !cfwrite(to + k, piece, m)) {
            cffree(to, len);
            return false;
        }
        k += m;
    }
    f->start = to;
    f->end = to + len;
    return true;
}

// A component that could not be recovered: an empty vector written at time 0.
uint64_t placeholdercomp(uint32_t number) {
    if (strongintr_pending && strongintr_enabled) safepoint_interrupt();
    ProtectedLocal v;
    protpush(&v);
    v.pocket = A(getarray(ET_BOOL, 1, 0));
    CfCompHeader stamp = {};
    stamp.user = cfuser();
    uint64_t at = cfwrite_new(&v.pocket, number, &stamp);
    protdrop(&v);
    return at;
}

// The access matrix that stands for a lost one: a row of zeros, which gives
// the owner every access and nobody else any.
uint64_t placeholdermatrix() {
    ProtectedLocal v;
    protpush(&v);
    v.pocket = A(getmatrix(ET_BOOL, 1, 3));
    uint64_t at = cfwrite_new(&v.pocket, CF_SLOT_MATRIX);
    protdrop(&v);
    return at;
}

// The block of f, kept, with its first bytes put back from its trailer's
// copy when they differ; a placeholder when that fails.
uint64_t keptblock(const FoundBlock& f) {
    if (!f.differs) return f.start;
    uint8_t b[CF_FREENODE_LARGE];
    if (cfreadat(f.end - 64, b, sizeof b) && cfwrite(f.start, b, sizeof b)) return f.start;
    cffree(f.start, f.end - f.start);
    return placeholdercomp(f.number);
}

// A damaged header may claim more components than the file's bytes could
// ever have held, each in a block of its own: the range then ends past the
// highest component found, so that the placeholders never cost more than
// the file itself.
void keptrange(uint64_t bytes) {
    CfHeader& h = cfcur->h;
    uint64_t room = bytes / (cf_minblock(cfcur) + CF_TRAILER_LARGE);
    if (h.next <= h.first || h.next - h.first <= room) return;
    uint32_t next = h.first;
    for (UW i = 0; i < nfound; i++) {
        uint32_t n = found[i].number;
        if (n >= next && n < CF_SLOT_EXTVAR && n - h.first < room) next = n + 1;
    }
    h.next = next;
}

}  // namespace

void fchk_rebuild() {
    TieRecord* t = cfcur;
    CfHeader& h = t->h;
    uint64_t low = headerinuse();
    bool hadmatrix = h.amaddr != 0;
    int64_t size = pnfs_size(t->fd);
    headwseq = h.wseq;
    std::free(found);
    found = nullptr;
    nfound = capfound = 0;
    cfrebuild_begin();
    scan(low, size > 0 ? uint64_t(size) : 0);
    keptrange(size > int64_t(low) ? uint64_t(size) - low : 0);
    // the newest block of each component of the file's range
    std::sort(found, found + nfound, bynumber);
    for (UW i = 0; i < nfound && found[i].number < CF_SLOT_EXTVAR; i++)
        if (found[i].number < h.first || found[i].number >= h.next || (i && found[i].number == found[i - 1].number))
            found[i].start = 0;
    // the free space: every gap between the blocks kept, and all past them;
    // a block after a gap too small to be free moves away, its old place
    // joining the gap
    std::sort(found, found + nfound, bystart);
    uint64_t end = low;
    for (UW i = 0; i < nfound; i++)
        if (found[i].start) end = found[i].end;
    cffree_init(end);
    uint64_t cursor = low;
    for (UW i = 0; i < nfound; i++) {
        FoundBlock& f = found[i];
        if (!f.start || f.start < cursor) continue;
        if (f.start - cursor >= cf_minblock(t)) {
            cffree(cursor, f.start - cursor);
        } else if (f.start > cursor) {
            uint64_t old = f.end;
            if (!moveblock(&f)) f.start = 0;
            cffree(cursor, old - cursor);
            cursor = old;
            continue;
        }
        cursor = f.end;
    }
    // the index anew, with placeholders for the components not found
    std::sort(found, found + nfound, bynumber);
    uint32_t c = h.first;
    UW i = 0;
    for (; i < nfound && found[i].number < CF_SLOT_EXTVAR; i++) {
        const FoundBlock& f = found[i];
        for (; c < f.number && c < h.next; c++) cfindex_append(1 + c - h.first, placeholdercomp(c));
        if (f.start && c == f.number) cfindex_append(1 + c - h.first, keptblock(f)), c++;
    }
    for (; c < h.next; c++) cfindex_append(1 + c - h.first, placeholdercomp(c));
    // the newest access matrix when it is whole; older ones, and blocks of
    // external variables, which a component file does not hold, are free space
    for (bool newest = true; i < nfound; i++) {
        const FoundBlock& f = found[i];
        bool matrix = f.number == CF_SLOT_MATRIX;
        if (f.start && matrix && newest && !f.differs) h.amaddr = f.start;
        else if (f.start) cffree(f.start, f.end - f.start);
        newest = newest && !matrix;
    }
    if (hadmatrix && !h.amaddr) h.amaddr = placeholdermatrix();
    cfrebuild_end();
    std::free(found);
    found = nullptr;
    nfound = capfound = 0;
}

namespace {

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
    verifiable = 2 * (size > 0 ? uint64_t(size) : 0);
    lowbound = headerinuse();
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
