// The component-file engine: ties, the operation bracket, the free-space
// trees, the component index and component blocks.
#include "files/cfengine.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "files/otree.h"
#include "files/qnfiles.h"
#include "files/serial.h"
#include "files/zip.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "platform/pfile.h"
#include "platform/pnfs.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/guard.h"
#include "state/stack.h"
#include "sysfns/quadcons.h"
#include "sysfns/quaddl.h"

TieRecord cftable[NCFTIES];
TieRecord* cfcur;
int64_t cfwords[3];
int32_t cfpass;
bool cfverify = true;

namespace {

// ---- the name buffer --------------------------------------------------------------------------
// The names of every tied file, each 0-ended, one after another.
constexpr UW NAMEBUF = 40960;
char32_t names[NAMEBUF];
UW namesused;

uint32_t name_keep(const char32_t* s) {
    UW n = 0;
    while (s[n]) n++;
    if (namesused + n + 1 > NAMEBUF) cferror(ERR_CFNAMEQUOTA, CM_NAMEBUF, 0, __LINE__);
    std::memcpy(names + namesused, s, (n + 1) * sizeof(char32_t));
    uint32_t at = uint32_t(namesused);
    namesused += n + 1;
    return at;
}

void name_drop(TieRecord* t) {
    UW at = t->nameat, n = 0;
    while (names[at + n]) n++;
    n++;
    std::memmove(names + at, names + at + n, (namesused - at - n) * sizeof(char32_t));
    namesused -= n;
    for (TieRecord& r : cftable)
        if (r.tie && &r != t && r.nameat > at) r.nameat -= uint32_t(n);
}

// ---- the operation in progress ----------------------------------------------------------------
// The tie whose operation has begun and not ended (null when none), and a
// tie being opened, freed again when its open fails.  A file the open
// makes is written whole before it takes its name (made): one that fails
// goes without ever having had it.
TieRecord* inop;
TieRecord* opening;
bool made;
PfileNew fresh;
// Inside checked: an error does not end the operation.
int checking;

void dropcaches();
void writeback();
void unlockupdate(TieRecord* t);
void discard(TieRecord* t);
bool journaled(const TieRecord* t);
void forgetdeferred();

// End whatever operation an error interrupts: its changes are written (the
// file stays consistent), its lock released; a file being created goes.  A
// journaled file instead forgets what it has not committed: its journal
// kept it consistent, and its header is read again.
void abandon() {
    if (checking) return;
    if (TieRecord* t = inop) {
        inop = nullptr;
        t->sealing = 0;
        t->remote &= 1;
        cfcur = t;
        if (journaled(t) && !t->nascent) {
            t->dirty = 0;
            t->stale = 1;
        } else if (t->fd >= 0 && !t->readonly) {
            guarded([] { writeback(); });
        }
        t->rebuilding = 0;
        forgetdeferred();
        dropcaches();
        unlockupdate(t);
    }
    if (TieRecord* t = opening) {
        opening = nullptr;
        discard(t);
    }
    dropcaches();
}

int filehook(uint32_t) {
    abandon();
    return 0;
}

// ---- input and output -------------------------------------------------------------------------

// Addresses from 2^63 on are no file offsets.
bool offset(uint64_t addr) { return addr < (uint64_t(1) << 63); }

}  // namespace

[[noreturn]] void cferror(uint32_t en, int32_t msg, int os, int line) {
    abandon();
    aplerror(en, msg, os ? oserrno(os) : 0, "cf", line);
}

[[noreturn]] void cferrno(int32_t msg, int line) {
    int e = errno;
    uint32_t en = ERR_CFSYSTEM;
    // (EINVAL: a name the system does not allow, such as one with a ? on Windows)
    if (e == ENOENT || e == ENOTDIR || e == EISDIR || e == ENAMETOOLONG || e == EILSEQ || e == EINVAL) en = ERR_CFNAME;
    else if (e == EACCES || e == EPERM || e == EROFS) en = ERR_CFACCESS;
    else if (e == EMFILE || e == ENFILE) en = ERR_CFTIEQUOTA;
    cferror(en, msg, e, line);
}

UW cf_trailerlen(const TieRecord* t) {
    CfProps p{};
    if (!t->sealing && (!cf_props(t->h.kind, &p) || !p.checksums)) return 0;
    return t->h.large ? CF_TRAILER_LARGE : CF_TRAILER_SMALL;
}

bool cfreadat(uint64_t addr, void* buf, UW n) { return offset(addr) && freadat(cfcur->fd, buf, n, addr) == n; }

void cfread(uint64_t addr, void* buf, UW n) {
    if (addr == 0) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    if (!offset(addr)) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    if (freadat(cfcur->fd, buf, n, addr) != n) cferror(ERR_CFDAMAGED, CM_NOREAD, errno, __LINE__);
}

namespace {
// The pieces a long write goes in.  When each piece starts at a multiple of
// its length in the file, the system caches the bytes in pages as large as
// a piece (up to 2 MiB), and later reads copy large pages faster than small
// ones: about a tenth faster than pieces of 128 KiB, and half again as fast
// as pieces at odd offsets.
constexpr uint64_t WRITEALIGN = 2 * 1024 * 1024;

// Write n bytes at addr whatever the file's size limit; false when fewer were written.
bool rawwrite(uint64_t addr, const void* buf, UW n) {
    if (!offset(addr)) cferror(ERR_CFSYSTEM, CM_NOSEEK, errno, __LINE__);
    UW head = UW((WRITEALIGN - addr % WRITEALIGN) % WRITEALIGN);
    if (head && n > head + WRITEALIGN) {
        if (!fwriteat(cfcur->fd, buf, head, addr, WRITEALIGN)) return false;
        buf = static_cast<const uint8_t*>(buf) + head;
        addr += head;
        n -= head;
    }
    return fwriteat(cfcur->fd, buf, n, addr, WRITEALIGN);
}
}  // namespace

bool cfwrite(uint64_t addr, const void* buf, UW n) {
    TieRecord* t = cfcur;
    uint64_t limit = t->h.limit;
    if (t->h.large && limit && limit != ~uint64_t(0) && addr + n > limit) cferror(ERR_CFFULL, CM_LIMIT, 0, __LINE__);
    return rawwrite(addr, buf, n);
}

namespace {

// A short write of metadata: the error the system's code selects.
[[noreturn]] void writefail(int32_t msg, int line) {
    int e = errno;
    uint32_t en = e == EBADF || e == EACCES || e == EPERM ? ERR_CFACCESS : e == EFBIG ? ERR_CFFULL : ERR_CFNOSPACE;
    cferror(en, msg, e, line);
}

void mustwrite(uint64_t addr, const void* buf, UW n, int32_t msg, int line) {
    if (!cfwrite(addr, buf, n)) writefail(msg, line);
}

// ---- locks ------------------------------------------------------------------------------------
// The lock bytes: the tie lock, the update lock, the hold lock, the
// shared-tie marker.
enum LockByte : int { LK_TIE, LK_UPDATE, LK_HOLD, LK_SHARED };
uint64_t lockat(const TieRecord* t, int b) { return (t->h.large ? 64 : 44) + b; }

// 0 done, 1 busy.
int lockbyte(TieRecord* t, int b, int mode) {
    int r = fdlock(t->fd, lockat(t, b), 1, mode);
    if (r == 0) return 0;
    if (r == 33) return 1;
    cferror(ERR_CFNOTAVAIL, CM_NOLOCK, r, __LINE__);
}

void unlockupdate(TieRecord* t) {
    if (t->lock && t->fd >= 0) fdlock(t->fd, lockat(t, LK_UPDATE), 1, 0);
    t->lock = 0;
    if (t->share == 1) t->stale = 1;
}

// Take the update lock, waiting for other processes as long as it takes.
void waitlock(TieRecord* t, int mode) {
    while (lockbyte(t, LK_UPDATE, mode)) {
        waitms(1);
    }
    t->lock = uint8_t(mode);
}

}  // namespace

// ---- the header -------------------------------------------------------------------------------

namespace {

bool transactional(const CfHeader* h) {
    CfProps p{};
    return cf_props(h->kind, &p) && p.transactions;
}

// The first byte of the four after a header's first part, which its writes
// pass over: the lock bytes of the header at 0.
UW lockgap(const CfHeader* h) { return h->large ? 64 : 44; }

// Read and decode the header that lies at at: what cf_readheader found.  The
// four bytes its writes pass over go into gap.
int readheader(uint64_t at, CfHeader* h, uint8_t gap[4]) {
    TieRecord* t = cfcur;
    uint8_t b[256];
    std::memset(b, 0, sizeof b);
    int64_t size = pnfs_size(t->fd);
    if (size < 0) cferror(ERR_CFACCESS, CM_NOSTATUS, errno, __LINE__);
    UW n = uint64_t(size) <= at ? 0 : uint64_t(size) - at < 256 ? UW(uint64_t(size) - at) : 256;
    if (!offset(at) || freadat(t->fd, b, n, at) != n) cferror(ERR_CFDAMAGED, CM_NOREAD, errno, __LINE__);
    int r = cf_readheader(h, b, n, at ? n : UW(size));
    std::memcpy(gap, b + lockgap(h), 4);
    return r;
}

// A Frozen tie sees the committed state of its process's transaction.
void txcheck(const CfHeader* h) {
    if (!cftid) cferror(ERR_CFACCESS, CM_NOTID, 0, __LINE__);
    if (!transactional(h)) cferror(ERR_CFACCESS, CM_NOTRANSACT, 0, __LINE__);
    if (h->tid && h->tid != cftid) {
        char16_t digits[24];
        int n = 23;
        digits[n] = 0;
        for (uint64_t v = h->tid; v || n == 23; v /= 10) digits[--n] = char16_t(u'0' + v % 10);
        abandon();
        aplerror(ERR_CFACCESS, CM_OTHERTRANS, 0, "cf", __LINE__, digits + n);
    }
}

void keepcommitted(TieRecord* t, const CfHeader* h) {
    t->committed = {h->root, h->amaddr, h->slotbase, h->first, h->next, h->depth};
}

void cfhdr_read() {
    TieRecord* t = cfcur;
    CfHeader h;
    switch (readheader(0, &h, t->lockbytes)) {
    case CFH_OK: break;
    case CFH_NASCENT: cferror(ERR_CFNAME, CM_NASCENT, 0, __LINE__);
    case CFH_TOOSHORT: cferror(ERR_CFNAME, CM_TOOSHORT, 0, __LINE__);
    case CFH_ARCH: cferror(ERR_CFDAMAGED, CM_INCOMPATIBLE, 0, __LINE__);
    case CFH_UNREADABLE: cferror(ERR_CFDAMAGED, CM_NOHEADER, 0, __LINE__);
    default: cferror(ERR_CFNAME, CM_BADMAGIC, 0, __LINE__);
    }
    t->base = 0;
    if (t->frozen) txcheck(&h);
    // An open transaction's working state is in the second copy.  A journal
    // named at 0 belongs to a step that had not yet written that copy.
    if (transactional(&h) && h.second && !t->frozen && !h.journal) {
        uint64_t at = h.second;
        CfHeader w;
        uint8_t gap[4];
        if (at < cf_headerlen(&h) || (at & 3) || readheader(at, &w, gap) != CFH_OK || w.kind != h.kind || w.second != at)
            cferror(ERR_CFDAMAGED, CM_NOHEADER, 0, __LINE__);
        keepcommitted(t, &h);
        t->base = at;
        h = w;
    }
    t->h = h;
    t->owner = cf_owner(&h);
    t->dirty = 0;
    t->stale = t->share == 1 && !t->lock;
}

void cfhdr_write() {
    TieRecord* t = cfcur;
    CfHeader h = t->h;
    if (t->nascent) h.kind = CF_NASCENT;
    uint8_t b[256];
    cf_writeheader(&h, b);
    UW locks = lockgap(&h), len = cf_headerlen(&h);
    UW inuse = h.inuse && h.inuse < len ? UW(h.inuse) : len;
    auto put = [&](uint64_t at) {
        // the lock bytes left as they lie: in the same write when locks keep no writer off them
        if (at == 0 && inuse > locks + 4 && fdlock_advisory()) {
            std::memcpy(b + locks, t->lockbytes, 4);
            mustwrite(at, b, inuse, CM_NOWRITE, __LINE__);
            return;
        }
        mustwrite(at, b, locks, CM_NOWRITE, __LINE__);
        if (inuse > locks + 4) mustwrite(at + locks + 4, b + locks + 4, inuse - locks - 4, CM_NOWRITE, __LINE__);
    };
    put(t->base);
    // a transaction opens: the header at 0 keeps the committed state from now on
    if (t->base == 0 && h.second && transactional(&h)) {
        keepcommitted(t, &h);
        t->base = h.second;
        put(t->base);
        uint8_t zero[8] = {};
        if (h.journal) mustwrite(72, zero, 8, CM_NOWRITE, __LINE__);
    }
    t->dirty = 0;
}

}  // namespace

// ---- the metadata of one operation ------------------------------------------------------------

namespace {

constexpr int ADDR = 0, SIZE = 1;            // the two free trees
constexpr uint8_t LEFT = 0, RIGHT = 1, EVEN = 2;   // balance codes: the taller side

// A FreeNode in memory: its links in both trees (in the size tree of a chain
// member, the previous and next member), their balance codes, its size and
// chain word, and its bytes as last read or written.
struct Node {
    uint64_t addr;
    uint64_t link[2][2];
    uint8_t bal[2];
    bool used, dirty, known;
    uint64_t size;
    int64_t chain;
    uint8_t image[CF_FREENODE_LARGE];
};
// Every node an operation touches stays put until the operation ends, so
// that the tree walks may hold their addresses.
constexpr int NNODES = 4096;
Node nodes[NNODES];
int nnodes;

struct IndexEntry {
    uint64_t addr;
    uint64_t e[16];
    bool dirty;
    bool touched;   // found or made since the caches were last packed
};
constexpr int NINDEX = 1024;
IndexEntry indexes[NINDEX];
int nindexes;

// An appended block of a file without a journal, carved from the start of
// the final free block: its bytes are held until the operation's metadata
// is written, and go first, with the FreeNode that now follows them, in one
// write that grows the file (in place of the write that made sure the file
// could grow and the block's own).  Should that write fail, the FreeNode
// that lay where the block starts is put back and the operation forgotten:
// the file is as it was.
struct Held {
    bool want;        // the next carve from the final free block is for a block held
    bool carved;      // such a carve was made: addr, length, node and old hold
    uint64_t addr, length, node;
    uint8_t old[CF_FREENODE_LARGE];   // the FreeNode that lay at addr
    UW n;             // the block's bytes held in bytes (none yet: 0)
    uint8_t* bytes;
    UW cap;
};
Held heldblock;

// The blocks an append read and wrote, as the file now holds them, stay for
// the next operation on its tie when that is an append too, on a file only
// this process has (tied exclusively) and without a journal: a run of
// appends reads the free-space and index blocks it walks once.
struct Kept {
    const TieRecord* tie;
    uint32_t serial;
};
Kept kept;

void forgetheld() {
    heldblock.want = heldblock.carved = false;
    heldblock.n = 0;
}

void dropcaches() {
    for (int i = 0; i < nnodes; i++) nodes[i].used = false;
    nnodes = 0;
    nindexes = 0;
    forgetheld();
    kept = Kept{};
}

// Whether the blocks of an operation on t may stay for its next one (both
// appends).
bool keeps(const TieRecord* t) {
    return t->op == OP_FAPPEND && t->share == 0 && !t->readonly && !t->remote && !t->stale && !journaled(t) &&
           !cf_intrans(t);
}

// The blocks kept, packed at the front of the caches; all dropped once they
// fill a quarter of the room, which an operation then has to itself.  Of the
// index blocks only those the last append found or made stay (the path to
// the newest components: a run of appends never goes back to an older leaf),
// so that the searches and the write-back's walks stay short.
void packcaches() {
    int k = 0;
    // (a block already in its place is not copied onto itself)
    for (int i = 0; i < nnodes; i++)
        if (nodes[i].used && k++ != i) nodes[k - 1] = nodes[i];
    for (int i = k; i < nnodes; i++) nodes[i].used = false;
    nnodes = k;
    k = 0;
    for (int i = 0; i < nindexes; i++) {
        if (!indexes[i].addr || !(indexes[i].touched || indexes[i].dirty)) continue;
        indexes[i].touched = false;
        if (k++ != i) indexes[k - 1] = indexes[i];
    }
    nindexes = k;
    kept = Kept{};
    if (nnodes > NNODES / 4 || nindexes > NINDEX / 4) dropcaches();
}

[[noreturn]] void damagedfree(int line) { cferror(ERR_CFDAMAGED, CM_DAMAGEDFREE, 0, line); }

uint64_t key(const Node* n, int tree) { return tree == ADDR ? n->addr : n->size; }

Node* newnode(uint64_t addr) {
    for (int i = 0; i < nnodes; i++)
        if (nodes[i].used && nodes[i].addr == addr) nodes[i].used = false;
    // a journaled file's changed nodes wait for its journal, which cannot
    // hold so many: the operation fails and the journal keeps the file as it was
    if (nnodes == NNODES && journaled(cfcur)) cferror(ERR_CFSYSTEM, CM_JOURNALWRITE, 0, __LINE__);
    if (nnodes == NNODES) damagedfree(__LINE__);
    Node* n = &nodes[nnodes++];
    std::memset(n, 0, sizeof *n);
    n->used = n->dirty = true;
    n->addr = addr;
    return n;
}

Node* node(uint64_t addr) {
    if (addr == 0) cferror(ERR_CFDAMAGED, CM_NOSEEK, 0, __LINE__);
    if (addr & 3) damagedfree(__LINE__);
    for (int i = nnodes - 1; i >= 0; i--)
        if (nodes[i].used && nodes[i].addr == addr) return &nodes[i];
    TieRecord* t = cfcur;
    UW len = cf_minblock(t);
    uint8_t b[CF_FREENODE_LARGE];
    cfread(addr, b, len);
    CfFreeNode f;
    cf_readfree(&f, b, t->h.large, t->h.swapped);
    Node* n = newnode(addr);
    n->dirty = false;
    n->known = true;
    std::memcpy(n->image, b, len);
    n->size = f.size;
    n->link[ADDR][LEFT] = f.aleft;
    n->link[ADDR][RIGHT] = f.aright & ~uint64_t(3);
    n->bal[ADDR] = uint8_t(f.aright & 3);
    n->link[SIZE][LEFT] = f.sleft;
    n->link[SIZE][RIGHT] = f.sright & ~uint64_t(3);
    n->bal[SIZE] = uint8_t(f.sright & 3);
    n->chain = f.chain;
    if (n->bal[ADDR] > EVEN || n->bal[SIZE] > EVEN || n->size < len) damagedfree(__LINE__);
    return n;
}

void forget(Node* n) { n->used = false; }

// A node's bytes as the file holds them.
void nodebytes(const Node* n, uint8_t* b) {
    TieRecord* t = cfcur;
    CfFreeNode f = {n->size,
                    n->link[ADDR][LEFT],
                    n->link[ADDR][RIGHT] | n->bal[ADDR],
                    n->link[SIZE][LEFT],
                    n->link[SIZE][RIGHT] | (n->chain == -1 ? 0 : n->bal[SIZE]),
                    n->chain};
    cf_writefree(&f, b, t->h.large, t->h.swapped);
}

void putnode(Node* n) {
    UW len = cf_minblock(cfcur);
    uint8_t b[CF_FREENODE_LARGE];
    nodebytes(n, b);
    if (n->known && std::memcmp(b, n->image, len) == 0) return;
    mustwrite(n->addr, b, len, CM_NOWRITE, __LINE__);
    std::memcpy(n->image, b, len);
    n->known = true;
}

// Write the block held, with the FreeNode after it when one lies there.
void writeheld() {
    if (!heldblock.n) return;
    TieRecord* t = cfcur;
    UW min = cf_minblock(t), len = UW(heldblock.length);
    Node* after = nullptr;
    for (int i = nnodes - 1; i >= 0 && !after; i--)
        if (nodes[i].used && nodes[i].addr == heldblock.node) after = &nodes[i];
    UW total = len + (after ? min : 0);
    // the carved bytes past the block's own keep what the file held there
    for (UW i = heldblock.n; i < len; i++) heldblock.bytes[i] = i < min ? heldblock.old[i] : 0;
    if (after) nodebytes(after, heldblock.bytes + len);
    heldblock.n = 0;
    if (cfwrite(heldblock.addr, heldblock.bytes, total)) {
        if (after) {
            std::memcpy(after->image, heldblock.bytes + len, min);
            after->known = true;
        }
        return;
    }
    int e = errno;
    rawwrite(heldblock.addr, heldblock.old, min);
    dropcaches();
    t->dirty = 0;
    t->stale = 1;
    errno = e;
    writefail(CM_NOSPACE, __LINE__);
}

// Room for one more index block.  A full cache gives up a block it holds
// unchanged (no caller keeps one across this call), taking them in turn; when
// every one is changed, a file without a journal writes them first, while a
// journaled file's wait for its journal, which cannot hold so many: the
// operation fails and the journal keeps the file as it was.
IndexEntry* roomfound() {
    static int turn;
    if (nindexes < NINDEX) return &indexes[nindexes++];
    for (int k = 0; k < NINDEX; k++) {
        IndexEntry* x = &indexes[turn];
        turn = (turn + 1) % NINDEX;
        if (!x->dirty) return x;
    }
    if (journaled(cfcur)) cferror(ERR_CFSYSTEM, CM_JOURNALWRITE, 0, __LINE__);
    writeback();
    return &indexes[turn];
}

IndexEntry* indexroom() {
    IndexEntry* x = roomfound();
    x->touched = true;
    return x;
}

IndexEntry* indexblock(uint64_t addr) {
    for (int i = nindexes - 1; i >= 0; i--)
        if (indexes[i].addr == addr) {
            indexes[i].touched = true;
            return &indexes[i];
        }
    if (addr == 0 || (addr & 3)) cferror(ERR_CFDAMAGED, CM_DAMAGEDINDEX, 0, __LINE__);
    TieRecord* t = cfcur;
    uint8_t b[CF_INDEX_LARGE];
    cfread(addr, b, t->h.large ? CF_INDEX_LARGE : CF_INDEX_SMALL);
    IndexEntry* x = indexroom();
    x->addr = addr;
    x->dirty = false;
    cf_readindex(x->e, b, t->h.large, t->h.swapped);
    return x;
}

void putindex(const IndexEntry* x) {
    TieRecord* t = cfcur;
    uint8_t b[CF_INDEX_LARGE];
    cf_writeindex(x->e, b, t->h.large, t->h.swapped);
    mustwrite(x->addr, b, t->h.large ? CF_INDEX_LARGE : CF_INDEX_SMALL, CM_NOWRITE, __LINE__);
}

// Write every changed block and the header.
void writeback() {
    writeheld();
    for (int i = 0; i < nindexes; i++)
        if (indexes[i].dirty && indexes[i].addr) {
            putindex(&indexes[i]);
            indexes[i].dirty = false;
        }
    for (int i = 0; i < nnodes; i++)
        if (nodes[i].used && nodes[i].dirty) {
            putnode(&nodes[i]);
            nodes[i].dirty = false;
        }
    if (cfcur->dirty) cfhdr_write();
}

// Between steps of a long operation: the blocks held are written and let go
// once they fill half the room.  A journaled file keeps them until the
// operation commits a step (cfstep).
void settle() {
    if (journaled(cfcur) || (nnodes < NNODES / 2 && nindexes < NINDEX / 2)) return;
    writeback();
    dropcaches();
}

// ---- the free-space trees ---------------------------------------------------------------------

uint64_t& root(int tree) { return tree == ADDR ? cfcur->h.freeaddr : cfcur->h.freesize; }
int maxdepth() { return cfcur->h.large ? 64 : 32; }

// A link changes: its holder (null for the header) is written at the end.
void setlink(Node* holder, uint64_t* link, uint64_t v) {
    if (*link == v) return;
    *link = v;
    if (holder) holder->dirty = true;
    else cfcur->dirty = 1;
}

// Turn the subtree at link (held by holder) towards side's opposite: the
// child on side h rises.
Node* rotate(Node* holder, uint64_t* link, Node* p, int h, int tree) {
    Node* c = node(p->link[tree][h]);
    setlink(p, &p->link[tree][h], c->link[tree][1 - h]);
    setlink(c, &c->link[tree][1 - h], p->addr);
    setlink(holder, link, c->addr);
    p->dirty = c->dirty = true;
    return c;
}

// Rebalance p, whose side subtree grew two levels taller than the other.
void rebalance_heavy(Node* holder, uint64_t* link, Node* p, int side, int tree, bool* shorter) {
    int other = 1 - side;
    Node* c = node(p->link[tree][side]);
    if (c->bal[tree] == side || c->bal[tree] == EVEN) {
        bool even = c->bal[tree] == EVEN;
        rotate(holder, link, p, side, tree);
        p->bal[tree] = even ? uint8_t(side) : EVEN;
        c->bal[tree] = even ? uint8_t(other) : EVEN;
        *shorter = !even;
        return;
    }
    Node* g = node(c->link[tree][other]);
    rotate(p, &p->link[tree][side], c, other, tree);
    rotate(holder, link, p, side, tree);
    p->bal[tree] = g->bal[tree] == side ? uint8_t(other) : EVEN;
    c->bal[tree] = g->bal[tree] == other ? uint8_t(side) : EVEN;
    g->bal[tree] = EVEN;
    g->dirty = true;
    *shorter = true;
}

// Insert n below link; true when the subtree grew taller.
bool avl_insert(Node* holder, uint64_t* link, Node* n, int tree, int depth) {
    if (depth > maxdepth()) damagedfree(__LINE__);
    if (*link == 0) {
        n->link[tree][LEFT] = n->link[tree][RIGHT] = 0;
        n->bal[tree] = EVEN;
        n->dirty = true;
        setlink(holder, link, n->addr);
        return true;
    }
    Node* p = node(*link);
    if (p == n) damagedfree(__LINE__);
    int side = key(n, tree) >= key(p, tree) ? RIGHT : LEFT;
    if (!avl_insert(p, &p->link[tree][side], n, tree, depth + 1)) return false;
    p->dirty = true;
    if (p->bal[tree] == EVEN) {
        p->bal[tree] = uint8_t(side);
        return true;
    }
    if (p->bal[tree] != side) {
        p->bal[tree] = EVEN;
        return false;
    }
    bool shorter;
    rebalance_heavy(holder, link, p, side, tree, &shorter);
    return false;
}

// p's side subtree became one level shorter; true when p's subtree did.
bool shrank(Node* holder, uint64_t* link, Node* p, int side, int tree) {
    p->dirty = true;
    if (p->bal[tree] == EVEN) {
        p->bal[tree] = uint8_t(1 - side);
        return false;
    }
    if (p->bal[tree] == side) {
        p->bal[tree] = EVEN;
        return true;
    }
    bool shorter;
    rebalance_heavy(holder, link, p, 1 - side, tree, &shorter);
    return shorter;
}

// Take the leftmost node below link out into *out; true when shorter.
bool detachmin(Node* holder, uint64_t* link, Node** out, int tree, int depth) {
    if (depth > maxdepth()) damagedfree(__LINE__);
    Node* p = node(*link);
    if (p->link[tree][LEFT] == 0) {
        *out = p;
        setlink(holder, link, p->link[tree][RIGHT]);
        return true;
    }
    if (!detachmin(p, &p->link[tree][LEFT], out, tree, depth + 1)) return false;
    return shrank(holder, link, p, LEFT, tree);
}

// Delete n from below link; true when the subtree became shorter.
bool avl_delete(Node* holder, uint64_t* link, Node* n, int tree, int depth) {
    if (depth > maxdepth() || *link == 0) damagedfree(__LINE__);
    Node* p = node(*link);
    if (p == n) {
        if (!p->link[tree][LEFT] || !p->link[tree][RIGHT]) {
            setlink(holder, link, p->link[tree][LEFT] ? p->link[tree][LEFT] : p->link[tree][RIGHT]);
            return true;
        }
        Node* s;
        bool shorter = detachmin(p, &p->link[tree][RIGHT], &s, tree, depth + 1);
        s->link[tree][LEFT] = p->link[tree][LEFT];
        s->link[tree][RIGHT] = p->link[tree][RIGHT];
        s->bal[tree] = p->bal[tree];
        s->dirty = true;
        setlink(holder, link, s->addr);
        return shorter && shrank(holder, link, s, RIGHT, tree);
    }
    int side = key(n, tree) >= key(p, tree) ? RIGHT : LEFT;
    if (key(n, tree) == key(p, tree) && tree == SIZE) damagedfree(__LINE__);
    if (!avl_delete(p, &p->link[tree][side], n, tree, depth + 1)) return false;
    return shrank(holder, link, p, side, tree);
}

// The link that holds n in a tree, and its holder.
uint64_t* linkto(Node* n, int tree, Node** holder) {
    uint64_t* link = &root(tree);
    *holder = nullptr;
    for (int depth = 0; *link; depth++) {
        if (depth > maxdepth()) break;
        if (*link == n->addr) return link;
        Node* p = node(*link);
        *holder = p;
        link = &p->link[tree][key(n, tree) >= key(p, tree) ? RIGHT : LEFT];
    }
    damagedfree(__LINE__);
}

// Put m in n's place in a tree, with n's links and balance.
void replace(Node* n, Node* m, int tree) {
    Node* holder;
    uint64_t* link = linkto(n, tree, &holder);
    m->link[tree][LEFT] = n->link[tree][LEFT];
    m->link[tree][RIGHT] = n->link[tree][RIGHT];
    m->bal[tree] = n->bal[tree];
    m->dirty = true;
    setlink(holder, link, m->addr);
}

// The size tree holds one node per size; other blocks of a size hang in a
// chain from it.
void size_insert(Node* n) {
    uint64_t* link = &root(SIZE);
    for (int depth = 0; *link; depth++) {
        if (depth > maxdepth()) damagedfree(__LINE__);
        Node* p = node(*link);
        if (p->size == n->size) {
            // n takes p's place; p heads n's chain
            replace(p, n, SIZE);
            int64_t head = p->chain;
            p->link[SIZE][LEFT] = n->addr;
            p->link[SIZE][RIGHT] = head > 0 ? uint64_t(head) : 0;
            p->chain = -1;
            p->dirty = true;
            if (head > 0) {
                Node* h = node(uint64_t(head));
                h->link[SIZE][LEFT] = p->addr;
                h->dirty = true;
            }
            n->chain = int64_t(p->addr);
            return;
        }
        link = &p->link[SIZE][n->size >= p->size ? RIGHT : LEFT];
    }
    n->chain = 0;
    avl_insert(nullptr, &root(SIZE), n, SIZE, 0);
}

void size_remove(Node* n) {
    if (n->chain == -1) {
        Node* prev = node(n->link[SIZE][LEFT]);
        uint64_t next = n->link[SIZE][RIGHT];
        if (prev->chain == -1) prev->link[SIZE][RIGHT] = next;
        else prev->chain = int64_t(next);
        prev->dirty = true;
        if (next) {
            Node* x = node(next);
            x->link[SIZE][LEFT] = prev->addr;
            x->dirty = true;
        }
        return;
    }
    if (n->chain > 0) {
        Node* m = node(uint64_t(n->chain));
        if (m->chain != -1 || m->size != n->size) damagedfree(__LINE__);
        uint64_t rest = m->link[SIZE][RIGHT];
        replace(n, m, SIZE);
        m->chain = int64_t(rest);
        if (rest) {
            Node* x = node(rest);
            x->link[SIZE][LEFT] = m->addr;
            x->dirty = true;
        }
        return;
    }
    avl_delete(nullptr, &root(SIZE), n, SIZE, 0);
}

// The smallest size-tree node of size at least m, or null.
Node* size_atleast(uint64_t m) {
    uint64_t at = root(SIZE);
    Node* best = nullptr;
    for (int depth = 0; at; depth++) {
        if (depth > maxdepth()) damagedfree(__LINE__);
        Node* p = node(at);
        if (p->size == m) return p;
        if (p->size > m) {
            best = p;
            at = p->link[SIZE][LEFT];
        } else {
            at = p->link[SIZE][RIGHT];
        }
    }
    return best;
}

// The address-tree node at addr (or null), with the nearest nodes below and above.
Node* addr_find(uint64_t addr, Node** below, Node** above) {
    uint64_t at = root(ADDR);
    *below = *above = nullptr;
    for (int depth = 0; at; depth++) {
        if (depth > maxdepth()) damagedfree(__LINE__);
        Node* p = node(at);
        if (p->addr == addr) return p;
        if (p->addr < addr) {
            *below = p;
            at = p->link[ADDR][RIGHT];
        } else {
            *above = p;
            at = p->link[ADDR][LEFT];
        }
    }
    return nullptr;
}

uint64_t spanend(const TieRecord* t) { return t->h.large ? ~uint64_t(0) : 0xFFFFFFFFull; }

uint64_t round4(uint64_t n) { return (n + 3) & ~uint64_t(3); }

}  // namespace

namespace {

// Whether a file whose final free block starts at g would pass its size limit.
bool pastlimit(const TieRecord* t, uint64_t g) {
    uint64_t limit = t->h.limit;
    return t->h.large && limit && limit != ~uint64_t(0) && g + cf_minblock(t) > limit;
}

// Take m bytes from the start of the free block r, leaving the rest (at
// least a minimum block, or nothing) free.
uint64_t carve(Node* r, uint64_t m) {
    TieRecord* t = cfcur;
    uint64_t min = cf_minblock(t);
    bool hold = heldblock.want;
    heldblock.want = false;
    if (r->size == m) {
        size_remove(r);
        avl_delete(nullptr, &root(ADDR), r, ADDR, 0);
        forget(r);
        return r->addr;
    }
    uint64_t at = r->addr, size = r->size, g = at + m;
    if (g < at) cferror(ERR_CFFULL, CM_NOSPACE, 0, __LINE__);
    if (at + size == spanend(t)) {
        // the final free block: a file that cannot grow fails before anything changes
        if (pastlimit(t, g)) cferror(ERR_CFFULL, CM_LIMIT, 0, __LINE__);
        if (hold && r->known && !r->dirty) {
            heldblock.carved = true;
            heldblock.addr = at;
            heldblock.length = m;
            heldblock.node = g;
            std::memcpy(heldblock.old, r->image, min);
        } else {
            uint8_t zero[CF_FREENODE_LARGE] = {};
            if (!cfwrite(g, zero, min)) writefail(CM_NOSPACE, __LINE__);
        }
    }
    size_remove(r);
    // the remainder takes r's place in the address tree: nothing lies between them
    Node* rest = newnode(g);
    replace(r, rest, ADDR);
    rest->size = size - m;
    size_insert(rest);
    forget(r);
    return at;
}

// The address of the lowest (side LEFT) or the final (RIGHT) free block.
uint64_t freeend(int side) {
    uint64_t at = root(ADDR), last = 0;
    for (int depth = 0; at; depth++) {
        if (depth > maxdepth()) damagedfree(__LINE__);
        last = at;
        at = node(at)->link[ADDR][side];
    }
    return last;
}

}  // namespace

uint64_t cfalloc(uint64_t length) {
    settle();
    TieRecord* t = cfcur;
    uint64_t min = cf_minblock(t), m = round4(length < min ? min : length);
    if (m < length) cferror(ERR_CFFULL, CM_NOSPACE, 0, __LINE__);
    Node* r = size_atleast(m);
    if (r && r->size != m && r->size < m + min) r = size_atleast(m + min);
    if (!r) cferror(ERR_CFFULL, CM_NOSPACE, 0, __LINE__);
    return carve(r, m);
}

void cffree(uint64_t addr, uint64_t length) {
    settle();
    TieRecord* t = cfcur;
    uint64_t min = cf_minblock(t), o = round4(length < min ? min : length);
    Node *below, *above;
    if (addr_find(addr, &below, &above)) cferror(ERR_CFDAMAGED, CM_NOFREE, 0, __LINE__);
    if (above && above->addr < addr + o) damagedfree(__LINE__);
    if (below && below->addr + below->size > addr) damagedfree(__LINE__);
    if (above && above->addr == addr + o && above->size) {
        size_remove(above);
        avl_delete(nullptr, &root(ADDR), above, ADDR, 0);
        forget(above);
        o += above->size;
    }
    if (below && below->addr + below->size == addr) {
        size_remove(below);
        avl_delete(nullptr, &root(ADDR), below, ADDR, 0);
        forget(below);
        addr = below->addr;
        o += below->size;
    }
    Node* n = newnode(addr);
    n->size = o;
    size_insert(n);
    avl_insert(nullptr, &root(ADDR), n, ADDR, 0);
}

void cffree_init(uint64_t addr) {
    TieRecord* t = cfcur;
    Node* n = newnode(addr);
    n->size = spanend(t) - addr;
    n->bal[ADDR] = n->bal[SIZE] = EVEN;
    t->h.freeaddr = t->h.freesize = t->h.finalfree = addr;
    t->dirty = 1;
}

uint64_t cffree_final() { return freeend(RIGHT); }

// ---- the journal ------------------------------------------------------------------------------
// A journaled file changes no metadata in place before a record of every
// change is on disk, just past its final free block's FreeNode, and named
// by the header.  A process that dies while the changes are written leaves
// the record named; the next one to use the file applies it again.

namespace {

// A file being rebuilt is not: its journal would record metadata that is
// being made anew.
bool journaled(const TieRecord* t) {
    CfProps p{};
    return !t->rebuilding && cf_props(t->h.kind, &p) && p.journal;
}

unsigned journallevel(const TieRecord* t) {
    CfProps p{};
    return cf_props(t->h.kind, &p) ? p.journal : 0;
}

// Small writes are gathered in pieces; checksums are summed a piece at a time.
constexpr UW PIECE = 65536;
uint8_t piece[PIECE];

// Run f under a recovery point of its own without ending the operation in
// progress, which then goes on or fails as its caller decides: false when f
// signalled an error.
template <class F>
bool checked(F f) {
    checking++;
    bool ok = guarded(f);
    checking--;
    return ok;
}

// The first bytes of the last new block of a journaled file, held back until
// the metadata that refers to it is committed: until then the FreeNode they
// would overwrite stays intact on disk.
struct Deferred {
    uint64_t addr;   // 0: none
    uint8_t bytes[CF_DEFERLEN];
};
Deferred deferred;

void forgetdeferred() { deferred.addr = 0; }

// Begin holding back the first bytes of the new block at addr.
void holdfirst(uint64_t addr) {
    deferred.addr = addr;
    std::memset(deferred.bytes, 0, sizeof deferred.bytes);
}

// Write n bytes at offset off of the block at addr, keeping back the part
// that falls in its first bytes when they are held; false when fewer were
// written.
bool blockput(uint64_t addr, UW off, const void* buf, UW n) {
    auto* b = static_cast<const uint8_t*>(buf);
    UW min = cf_minblock(cfcur);
    if (deferred.addr == addr && addr && off < min) {
        UW k = n < min - off ? n : min - off;
        std::memcpy(deferred.bytes + off, b, k);
        off += k;
        b += k;
        n -= k;
    }
    return n == 0 || cfwrite(addr + off, b, n);
}

// The fields of the header that name the journal: its address, and the
// checksum of the last record (most significant byte first).
UW journalfield(const TieRecord* t) { return t->h.large ? 72 : 52; }
UW sumfield(const TieRecord* t) { return t->h.large ? 96 : 64; }
UW inuse(const TieRecord* t) {
    UW len = cf_headerlen(&t->h);
    return t->h.inuse && t->h.inuse < len ? UW(t->h.inuse) : len;
}
uint32_t rawsum(uint32_t sum) {
    uint8_t b[4] = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
    uint32_t raw;
    std::memcpy(&raw, b, 4);
    return raw;
}

// Write the journal address field, and the checksum field when sum, of the
// header held in memory.
void putjournal(bool sum) {
    TieRecord* t = cfcur;
    uint8_t b[256];
    cf_writeheader(&t->h, b);
    UW j = journalfield(t), s = sumfield(t);
    if (sum && inuse(t) >= s + 4) mustwrite(t->base + s, b + s, 4, CM_NOWRITE, __LINE__);
    mustwrite(t->base + j, b + j, t->h.large ? 8 : 4, CM_NOWRITE, __LINE__);
}

void forcedisk() {
    if (!fdflushall(cfcur->fd)) writefail(CM_NOWRITE, __LINE__);
}


// Sum the bytes [from, to) of the block at addr as they lie in the file,
// with its first bytes taken from first; false when they cannot be read.
bool sumfile(CfSum* sum, uint64_t addr, uint64_t from, uint64_t to, const uint8_t* first) {
    UW min = cf_minblock(cfcur);
    while (from < to) {
        UW k = to - from < PIECE ? UW(to - from) : PIECE;
        if (!cfreadat(addr + from, piece, k)) return false;
        if (from < min) std::memcpy(piece, first + from, (min - from < k ? min - from : k));
        cf_sumadd(sum, piece, k);
        from += k;
    }
    return true;
}

// A deferred block was written whole before the process stopped: its
// trailer's checksum matches the block with first standing for its first
// bytes.
bool blockwhole(uint64_t addr, const uint8_t* first) {
    TieRecord* t = cfcur;
    CfCompHeader c;
    if (!cf_readcomp(&c, first, &t->h)) return false;
    UW trailer = t->h.large ? CF_TRAILER_LARGE : CF_TRAILER_SMALL, at = t->h.large ? 68 : 36;
    uint64_t n = cf_complen(t) + c.length;
    int64_t size = pnfs_size(t->fd);
    if (n % 4 || n < cf_minblock(t) + trailer || size < 0 || addr > uint64_t(size) || n > uint64_t(size) - addr)
        return false;
    CfSum sum;
    cf_suminit(&sum, false);
    uint64_t upto = n - trailer + at;
    uint8_t stored[4];
    if (!sumfile(&sum, addr, 0, upto, first) || !cfreadat(addr + upto, stored, 4)) return false;
    uint32_t want = uint32_t(stored[0]) << 24 | uint32_t(stored[1]) << 16 | uint32_t(stored[2]) << 8 | stored[3];
    return cf_sumend(&sum) == want;
}

// The entries of a record, as written and as read back.
constexpr UW JROOM = (CF_JOURNAL_MAX - 328) / CF_JOURNAL_FREELEN + 1;
CfJournalIndex jindex[JROOM];
CfJournalFree jfree[JROOM];
uint8_t record[CF_JOURNAL_MAX + 16];

UW dirtyindexes() {
    UW k = 0;
    for (int i = 0; i < nindexes; i++) k += indexes[i].dirty && indexes[i].addr;
    return k;
}
UW dirtynodes() {
    UW k = 0;
    for (int i = 0; i < nnodes; i++) k += nodes[i].used && nodes[i].dirty;
    return k;
}

// Commit the operation's changes through the journal.
void jnl_commit() {
    TieRecord* t = cfcur;
    UW ni = dirtyindexes(), nf = dirtynodes();
    if (!t->dirty && !ni && !nf && !deferred.addr) return;
    UW min = cf_minblock(t);
    uint64_t final = cffree_final();
    uint64_t fsize = node(final)->size;
    // never over what the state on disk still uses: the final free block as last committed
    uint64_t base = final > t->h.finalfree ? final : t->h.finalfree;
    if (t->h.finalfree != final) t->h.finalfree = final, t->dirty = 1;
    uint64_t room = base - final < fsize ? fsize - (base - final) : 0;
    UW hlen = cf_headerlen(&t->h), len = cf_journallen(hlen, ni, nf);
    if (len > CF_JOURNAL_MAX) cferror(ERR_CFSYSTEM, CM_JOURNALWRITE, 0, __LINE__);
    if (room < min || room - min < len) cferror(ERR_CFFULL, CM_JOURNALWRITE, 0, __LINE__);
    uint64_t at = base + min;
    CfJournal j = {};
    j.nindex = uint32_t(ni);
    j.nfree = uint32_t(nf);
    CfHeader h = t->h;
    h.journal = 0;
    cf_writeheader(&h, j.header);
    j.defer = deferred.addr;
    std::memcpy(j.deferred, deferred.bytes, CF_DEFERLEN);
    UW k = 0;
    for (int i = 0; i < nindexes; i++)
        if (indexes[i].dirty && indexes[i].addr) {
            jindex[k].addr = indexes[i].addr;
            std::memcpy(jindex[k++].e, indexes[i].e, sizeof indexes[i].e);
        }
    k = 0;
    for (int i = 0; i < nnodes; i++)
        if (nodes[i].used && nodes[i].dirty) {
            const Node& n = nodes[i];
            jfree[k++] = {n.addr, n.addr, n.link[ADDR][LEFT], n.link[ADDR][RIGHT], n.bal[ADDR],
                          n.size, n.link[SIZE][LEFT], n.link[SIZE][RIGHT], n.chain == -1 ? 0u : n.bal[SIZE],
                          n.chain};
        }
    j.index = jindex;
    j.free = jfree;
    uint32_t sum = cf_writejournal(&j, record, &t->h);
    if (!rawwrite(at, record, len)) writefail(CM_JOURNALWRITE, __LINE__);
    t->h.journal = at;
    t->h.updating = rawsum(sum);
    putjournal(true);
    unsigned level = journallevel(t);
    if (level == 3 || (level == 2 && t->remote)) forcedisk();
    t->dirty = 1;
    writeback();
    if (deferred.addr) mustwrite(deferred.addr, deferred.bytes, min, CM_NOWRITE, __LINE__);
    forgetdeferred();
    if (level >= 2) forcedisk();
    t->h.journal = 0;
    putjournal(false);
    // a record that ran past the size limit is cut off once retired: the file
    // on disk keeps within its limit
    uint64_t limit = t->h.large ? t->h.limit : 0;
    if (limit && limit != ~uint64_t(0) && at + len > limit && pnfs_truncate(t->fd, int64_t(final + min)) != 0)
        writefail(CM_NOWRITE, __LINE__);
}

// Read the record at addr and check it against sum (the header's checksum
// field as it lies): its frame, its checksum, every address it names (on a
// 4-byte boundary, between the header and the record), and the block whose
// first bytes it holds back (written whole, in a checksummed file).
bool jnl_check(uint64_t addr, uint32_t sum, CfJournal* j) {
    TieRecord* t = cfcur;
    int64_t size = pnfs_size(t->fd);
    if (size < 0 || addr >= uint64_t(size) || (addr & 3)) return false;
    UW n = uint64_t(size) - addr < sizeof record ? UW(uint64_t(size) - addr) : UW(sizeof record);
    if (n < 4 || !offset(addr) || freadat(t->fd, record, n, addr) != n) return false;
    uint32_t lead;
    std::memcpy(&lead, record, 4);
    if (lead == CF_JOURNAL_FOREIGN) cferror(ERR_CFACCESS, CM_FOREIGNJOURNAL, 0, __LINE__);
    if (!cf_readjournal(j, record, n, sum, &t->h, jindex, jfree, JROOM)) return false;
    uint64_t low = inuse(t);
    auto fits = [low, addr](uint64_t a) { return !(a & 3) && a >= low && a <= addr; };
    if (j->defer && !fits(j->defer)) return false;
    for (UW i = 0; i < j->nindex; i++) {
        if (!fits(jindex[i].addr)) return false;
        for (uint64_t e : jindex[i].e)
            if (e && !fits(e)) return false;
    }
    for (UW i = 0; i < j->nfree; i++) {
        const CfJournalFree& f = jfree[i];
        if (!fits(f.addr) || f.abal > EVEN || f.sbal > EVEN) return false;
        for (uint64_t l : {f.aleft, f.aright, f.sleft, f.sright})
            if (l && !fits(l)) return false;
        if (f.chain && f.chain != -1 && !fits(uint64_t(f.chain))) return false;
    }
    CfProps p{};
    cf_props(t->h.kind, &p);
    if (p.checksums && j->defer) {
        if (!blockwhole(j->defer, j->deferred)) return false;
    }
    return true;
}

// Apply the record the header names, when it is sound, and retire it.
void jnl_replay() {
    TieRecord* t = cfcur;
    uint64_t addr = t->h.journal;
    uint32_t raw = t->h.updating;
    uint8_t sb[4];
    std::memcpy(sb, &raw, 4);
    uint32_t sum = uint32_t(sb[0]) << 24 | uint32_t(sb[1]) << 16 | uint32_t(sb[2]) << 8 | sb[3];
    CfJournal j;
    CfHeader h;
    int64_t size = pnfs_size(t->fd);
    bool sound = jnl_check(addr, sum, &j) && size >= 0 &&
                 cf_readheader(&h, j.header, cf_headerlen(&t->h), UW(size)) == CFH_OK && h.kind == t->h.kind;
    if (sound) {
        UW min = cf_minblock(t);
        t->h = h;
        t->h.journal = addr;
        t->h.updating = raw;
        uint8_t b[CF_INDEX_LARGE];
        for (UW i = 0; i < j.nindex; i++) {
            cf_writeindex(jindex[i].e, b, t->h.large, t->h.swapped);
            mustwrite(jindex[i].addr, b, t->h.large ? CF_INDEX_LARGE : CF_INDEX_SMALL, CM_NOWRITE, __LINE__);
        }
        for (UW i = 0; i < j.nfree; i++) {
            const CfJournalFree& f = jfree[i];
            CfFreeNode n = {f.skey, f.aleft, f.aright | f.abal, f.sleft, f.sright | f.sbal, f.chain};
            cf_writefree(&n, b, t->h.large, t->h.swapped);
            mustwrite(f.addr, b, min, CM_NOWRITE, __LINE__);
        }
        if (j.defer) mustwrite(j.defer, j.deferred, min, CM_NOWRITE, __LINE__);
        uint64_t final = 0;
        dropcaches();
        checked([&final] { final = cffree_final(); });
        dropcaches();
        t->h.finalfree = final;
        cfhdr_write();
        forcedisk();
    }
    t->h.journal = 0;
    putjournal(false);
    // A record dropped leaves the header at 0 as it was: an open
    // transaction's working state is still its second copy.
    if (!sound && transactional(&t->h) && t->h.second && !t->frozen && t->base == 0) cfhdr_read();
    t->owner = cf_owner(&t->h);
    t->access = -1;
}

// Mark the start of the first update since the file was made.
void jnl_inprogress() {
    TieRecord* t = cfcur;
    if (!journaled(t) || t->readonly || t->h.updating || inuse(t) < sumfield(t) + 1) return;
    t->h.updating = 0xFFFFFFFF;
    if (inuse(t) >= sumfield(t) + 4) {
        uint8_t b[256];
        cf_writeheader(&t->h, b);
        mustwrite(t->base + sumfield(t), b + sumfield(t), 4, CM_NOWRITE, __LINE__);
    }
    forcedisk();
}

}  // namespace

void cfmark_inprogress() {
    TieRecord* t = cfcur;
    inop = t;
    jnl_inprogress();
    inop = nullptr;
}

namespace {

// Write what the operation changed: through the journal when the file keeps one.
void commit() {
    if (journaled(cfcur)) jnl_commit();
    else writeback();
}

}  // namespace

void cfstep() {
    TieRecord* t = cfcur;
    if (!journaled(t)) return settle();
    UW len = cf_journallen(cf_headerlen(&t->h), dirtyindexes(), dirtynodes());
    if (!deferred.addr && len <= CF_JOURNAL_MAX / 2 && nnodes < NNODES / 2 && nindexes < NINDEX / 2) return;
    jnl_commit();
    dropcaches();
}

// ---- the component index ----------------------------------------------------------------------

namespace {

[[noreturn]] void damagedindex(int line) { cferror(ERR_CFDAMAGED, CM_DAMAGEDINDEX, 0, line); }

// The index block at level (0 the leaf level) on slot's path.
IndexEntry* pathblock(uint64_t slot, unsigned level) {
    const CfHeader& h = cfcur->h;
    if (h.depth > 8) damagedindex(__LINE__);
    uint64_t at = h.root;
    for (unsigned k = h.depth - 1; k > level; k--) {
        at = indexblock(at)->e[(slot >> (4 * k)) & 15];
        if (!at) damagedindex(__LINE__);
    }
    return indexblock(at);
}

uint64_t indexlen() { return cfcur->h.large ? CF_INDEX_LARGE : CF_INDEX_SMALL; }

// A new index block whose entry 0 is a.
uint64_t newindex(uint64_t a) {
    uint64_t at = cfalloc(indexlen());
    IndexEntry* x = indexroom();
    std::memset(x, 0, sizeof *x);
    x->addr = at;
    x->e[0] = a;
    x->dirty = x->touched = true;
    return at;
}

void dropindex(uint64_t at) {
    // A dropped block is never written back: at address 0 it would go over the header.
    for (int i = 0; i < nindexes; i++)
        if (indexes[i].addr == at) {
            indexes[i].addr = 0;
            indexes[i].dirty = false;
        }
    cffree(at, indexlen());
}

}  // namespace

uint64_t cfindex_get(uint64_t slot) {
    const CfHeader& h = cfcur->h;
    if (h.depth == 0) return 0;
    if (h.depth < 8 && (slot >> (4 * h.depth))) return 0;
    return pathblock(slot, 0)->e[slot & 15];
}

void cfindex_replace(uint64_t slot, uint64_t addr) {
    IndexEntry* x = pathblock(slot, 0);
    x->e[slot & 15] = addr;
    x->dirty = true;
}

void cfindex_append(uint64_t slot, uint64_t addr) {
    CfHeader& h = cfcur->h;
    if (h.depth > 8) damagedindex(__LINE__);
    // the index blocks this needs are made room for first, so that a full
    // file fails before the index changes
    uint64_t p = slot, count = h.depth < 16 && (slot >> (4 * h.depth)) ? 1 : 0;
    for (unsigned l = 0; l < h.depth && (p & 15) == 0; l++, p >>= 4) count++;
    if (count) cffree(cfalloc(count * indexlen()), count * indexlen());
    p = slot;
    uint64_t a = addr;
    for (unsigned l = 0; l < h.depth; l++, p >>= 4) {
        if (p & 15) {
            IndexEntry* x = pathblock(slot, l);
            x->e[p & 15] = a;
            x->dirty = true;
            return;
        }
        a = newindex(a);
    }
    if (h.depth == 8) cferror(ERR_CFFULL, CM_MAXCOMP, 0, __LINE__);
    if (p > 15) damagedindex(__LINE__);
    uint64_t top = newindex(h.root);
    IndexEntry* x = indexblock(top);
    x->e[p & 15] = a;
    h.root = top;
    h.depth++;
    cfcur->dirty = 1;
}

void cfindex_clear(uint64_t slot, bool freeblock) {
    CfHeader& h = cfcur->h;
    uint64_t p = slot;
    for (unsigned l = 0; l < h.depth; l++, p >>= 4) {
        IndexEntry* x = pathblock(slot, l);
        uint64_t old = x->e[p & 15];
        x->e[p & 15] = 0;
        x->dirty = true;
        if (old) {
            if (l > 0) dropindex(old);
            else if (freeblock) cffree_comp(old);
            x = pathblock(slot, l);
        }
        // an index block emptied by this is cleared from its parent
        if (l + 1 == h.depth) return;
        bool empty = true;
        for (uint64_t e : x->e) empty = empty && !e;
        if (!empty) return;
    }
}

void cfindex_shrink() {
    CfHeader& h = cfcur->h;
    while (h.depth) {
        IndexEntry* x = indexblock(h.root);
        unsigned k = 0;
        while (k < 16 && !x->e[k]) k++;
        if (k == 16) {
            dropindex(h.root);
            h.root = 0;
            h.depth = 0;
            h.slotbase = 1;
            cfcur->dirty = 1;
            return;
        }
        if (k) {
            std::memmove(x->e, x->e + k, (16 - k) * sizeof(uint64_t));
            std::memset(x->e + 16 - k, 0, k * sizeof(uint64_t));
            x->dirty = true;
            h.slotbase -= uint32_t(uint64_t(k) << (4 * (h.depth - 1)));
            cfcur->dirty = 1;
        }
        if (x->e[1] || h.depth == 1) return;
        uint64_t old = h.root;
        h.root = x->e[0];
        h.depth--;
        dropindex(old);
        cfcur->dirty = 1;
    }
}

// ---- transactions -----------------------------------------------------------------------------
// While a transaction is open the header at 0 keeps the committed state and
// the second copy the working one.  The working state shares every block it
// has not changed with the committed one; a block is copied before its first
// change, and what only the committed state uses is freed when it ends.

uint64_t cftid;

namespace {

// The slots of the committed state's components.
uint64_t committedslots(uint64_t* lo) {
    const auto& c = cfcur->committed;
    *lo = c.slotbase;
    return uint64_t(c.slotbase) + (c.next - c.first);
}

// Free what the committed tree uses below old (at level, counted from its
// root) that the working tree (now, the node at the same place) does not;
// prefix is old's slot bits.  0 when old is shared, 1 an index block was
// freed, 2 a component block.
int freeold(uint64_t old, unsigned level, uint64_t now, uint64_t prefix) {
    const auto& c = cfcur->committed;
    if (!old || old == now) return 0;
    if (level == c.depth) {
        cffree_comp(old);
        return 2;
    }
    if (level >= 8) damagedindex(__LINE__);
    uint64_t oe[16], ne[16] = {}, lo, hi = committedslots(&lo);
    std::memcpy(oe, indexblock(old)->e, sizeof oe);
    if (now) std::memcpy(ne, indexblock(now)->e, sizeof ne);
    unsigned below = 4 * (c.depth - level - 1);
    for (uint64_t i = 0; i < 16; i++) {
        // entries past the committed components are the working state's
        uint64_t first = (prefix * 16 + i) << below, last = first + (uint64_t(1) << below);
        if (last <= lo || first >= hi || !freeold(oe[i], level + 1, ne[i], prefix * 16 + i)) continue;
        // the committed tree never points at a freed block, should this stop half way
        IndexEntry* x = indexblock(old);
        x->e[i] = ne[i];
        x->dirty = true;
        cfstep();
    }
    dropindex(old);
    return 1;
}

void trans_end() {
    TieRecord* t = cfcur;
    CfHeader& h = t->h;
    const auto& c = t->committed;
    if (h.depth > 8 || c.depth > 8 || h.depth < c.depth) damagedindex(__LINE__);
    uint64_t w = h.root;
    for (unsigned d = h.depth; d > (c.depth ? c.depth : 1u) && w; d--) w = indexblock(w)->e[0];
    freeold(c.root, 0, w, 0);
    if (c.amaddr && c.amaddr != h.amaddr) cffree_comp(c.amaddr);
    cffree(h.second, cf_headerlen(&h));
    h.second = 0;
    h.tid = 0;
    t->base = 0;
    t->dirty = 1;
    jnl_commit();
    dropcaches();
    if (h.root) cfindex_shrink();
    jnl_commit();
    dropcaches();
}

// At the start of every update: open, keep or end the file's transaction.
void trans_begin() {
    TieRecord* t = cfcur;
    // a file being made begins outside any transaction
    if (t == opening) return;
    bool open = transactional(&t->h) && t->h.second;
    if (cf_intrans(t)) {
        if (!transactional(&t->h)) cferror(ERR_CFACCESS, CM_NOTRANSACT, 0, __LINE__);
        if (open && t->h.tid == cftid) return;
        if (open) trans_end();
        t->h.second = cfalloc(cf_headerlen(&t->h));
        t->h.tid = cftid;
        t->dirty = 1;
        jnl_commit();
        dropcaches();
    } else if (open) {
        trans_end();
    }
}

}  // namespace

bool trans_cow(uint64_t slot) {
    TieRecord* t = cfcur;
    if (!t->base) return false;
    CfHeader& h = t->h;
    const auto& c = t->committed;
    uint64_t lo, hi = committedslots(&lo);
    if (slot < lo || slot >= hi || !c.depth) return false;
    if (h.depth > 8 || c.depth > 8 || h.depth < c.depth) damagedindex(__LINE__);
    // the index blocks on both paths, by height (0 the lowest)
    uint64_t cp[8], wp[8], cblock = c.root, wblock = h.root;
    for (int k = c.depth - 1; k >= 0; k--) {
        cp[k] = cblock;
        cblock = indexblock(cblock)->e[(slot >> (4 * k)) & 15];
    }
    for (int k = h.depth - 1; k >= 0; k--) {
        wp[k] = wblock;
        wblock = indexblock(wblock)->e[(slot >> (4 * k)) & 15];
        if (k && !wblock) damagedindex(__LINE__);
    }
    for (int k = c.depth - 1; k >= 0; k--) {
        if (wp[k] != cp[k]) continue;
        uint64_t copy = newindex(0);
        IndexEntry* x = indexblock(copy);
        std::memcpy(x->e, indexblock(cp[k])->e, sizeof x->e);
        x->dirty = true;
        if (k + 1 == h.depth) {
            h.root = copy;
            t->dirty = 1;
        } else {
            IndexEntry* p = indexblock(wp[k + 1]);
            p->e[(slot >> (4 * (k + 1))) & 15] = copy;
            p->dirty = true;
        }
        wp[k] = copy;
    }
    return wblock == cblock;
}

// ---- component blocks -------------------------------------------------------------------------

void cfnow(uint32_t* seconds, uint32_t* micro) {
    // 100-ns ticks since 1601, and the ticks from 1601 to 1970
    constexpr uint64_t EPOCH = 116444736000000000ull;
    uint64_t t = systemfiletime();
    uint64_t us = (t > EPOCH ? t - EPOCH : 0) + 5;
    us /= 10;
    if (us / 1000000 > 0xFFFFFFFFull) aplerror(ERR_LIMIT, 0, 0, "cf", __LINE__);
    *seconds = uint32_t(us / 1000000);
    *micro = uint32_t(us % 1000000);
}

namespace {
// The thread record's word that holds the substitute user number.
constexpr int THR_SUBUSER = 36;
}  // namespace

uint32_t cfsubuser() {
    W* t = runningthread();
    return t ? uint32_t(t[THR_SUBUSER]) : 0;
}

void cfsubuser_set(uint32_t user) {
    W* t = runningthread();
    if (t) t[THR_SUBUSER] = W(user);
}

uint32_t cfuser() {
    uint32_t sub = cfsubuser();
    return sub ? sub : uint32_t(aiuser);
}

namespace {

// What a write of a value needs: the stream's length and its marker.
// A large-span file without the Unicode bit keeps characters as ⎕AV positions.
bool avform(const TieRecord* t) { return t->h.large && !(t->h.arch & 4); }

struct Measure {
    UW payload;   // what follows the component header
    UW marker;    // the bytes before the stream: markers and the control record
    uint8_t mark[2 * SERMARKER + 16];
};

// The kinds a compression prefix's marker names: bit 31 stops the reader
// after it.
constexpr uint32_t ZIPKINDS = 0x80008000u;

// Measure the value in slot for a block of component comp.  A file that
// asks for compression gets the value compressed into *packed (when that
// works) behind the prefix; the slot whose value is then written.
W* measure(W* slot, W* packed, uint32_t comp, Measure* m) {
    TieRecord* t = cfcur;
    W* value = slot;
    m->marker = 0;
    if (comp != CF_SLOT_MATRIX && t->h.large && cf_extended(&t->h) && (t->h.propbits & 1)) {
        struct {
            W* from;
            W* to;
        } c = {slot, packed};
        if (guarded([&c] { zip_packvalue(c.to, c.from); })) {
            value = packed;
            SerialTotals z = {0, ZIPKINDS, 0, false};
            m->marker = ser_marker(m->mark, &z);
            const uint64_t control[2] = {16, 1};   // its length; flags: compressed
            std::memcpy(m->mark + m->marker, control, sizeof control);
            m->marker += sizeof control;
        }
    }
    SerialTotals tot = !t->h.large ? ser_size32(value) : avform(t) ? ser_sizeav(value) : ser_size(value);
    m->marker += ser_marker(m->mark + m->marker, &tot);
    UW body = m->marker + UW(tot.bytes);
    UW trailer = cf_trailerlen(t);
    if (trailer) {
        UW least = cf_minblock(t) - cf_complen(t);
        body = (body < least ? least : body) + trailer;
    }
    m->payload = body;
    return value;
}

// The component header and the marker of a measured value into b; its
// writer and time are stamp's (microseconds), else this process's now.
void blockhead(uint8_t* b, const Measure* m, const CfCompHeader* stamp) {
    TieRecord* t = cfcur;
    CfCompHeader c = {};
    c.length = m->payload;
    c.arch = avform(t) ? CF_ARCH & ~4 : CF_ARCH;
    c.major = 0x11;
    c.minor = 0x10;
    c.user = stamp ? stamp->user : cfuser();
    if (stamp) c.seconds = stamp->seconds, c.fraction = stamp->fraction;
    else cfnow(&c.seconds, &c.fraction);
    if (!t->h.large) c.fraction /= 1000;
    cf_writecomp(&c, b, &t->h);
    std::memcpy(b + cf_complen(t), m->mark, m->marker);
}

// The value in slot through out, in the form of the file's span.
void serwrite(W* slot, const SerialOut* out) {
    if (!cfcur->h.large) ser_write32(slot, out, nullptr);
    else if (avform(cfcur)) ser_writeav(slot, out, nullptr);
    else ser_write(slot, out, nullptr);
}

// The block of a measured value, made in the int8 vector in buf.
void makeblock(W* buf, W* slot, const Measure* m, uint32_t comp, const CfCompHeader* stamp) {
    TieRecord* t = cfcur;
    UW hl = cf_complen(t), n = hl + m->payload;
    *buf = A(getarray(ET_INT8, 1, n));
    kindword(P(*buf)) |= KW_KEEPTYPE;
    uint8_t* b = static_cast<uint8_t*>(pdata(P(*buf)));
    std::memset(b, 0, n);
    blockhead(b, m, stamp);
    SerialBuf sb = {buf, 0, hl + m->marker, n};
    SerialOut out = {ser_bufwrite, ser_bufseek, &sb};
    serwrite(slot, &out);
    if (cf_trailerlen(t)) {
        b = static_cast<uint8_t*>(pdata(P(*buf)));
        cf_sealblock(b, n, comp, t->h.wseq++, &t->h);
        t->dirty = 1;
    }
}

// A write of a new block (fresh) failed: the block is given back, and
// whatever the block held back forgotten.
[[noreturn]] void blockfailed(uint64_t addr, UW n, bool fresh, int line) {
    int e = errno;
    forgetdeferred();
    if (fresh) cffree(addr, n);
    errno = e;
    writefail(CM_NOWRITE, line);
}

// A new block of a journaled file holds back its first bytes until the
// operation commits.
void startblock(uint64_t addr, bool fresh) {
    if (fresh && journaled(cfcur)) holdfirst(addr);
}

void writeblock(uint64_t addr, W* buf, bool fresh) {
    UW n = pocketcount(P(*buf));
    if (heldblock.carved && heldblock.addr == addr) {
        heldblock.carved = false;
        std::memcpy(heldblock.bytes, pdata(P(*buf)), n);
        heldblock.n = n;
        return;
    }
    startblock(addr, fresh);
    if (!blockput(addr, 0, pdata(P(*buf)), n)) blockfailed(addr, n, fresh, __LINE__);
}

// ---- the direct write -------------------------------------------------------------------------
// A block at least this long goes to the file as the serialiser makes it,
// never whole in the workspace; its checksum is then summed from the file.
constexpr UW DIRECTWRITE = UW(1) << 20;


// The serialiser's output into the block at addr: positions count from the
// block's start; the bytes held in piece go at pos - held.
struct FileOut {
    uint64_t addr;
    UW pos, end, held;
    bool failed;
};

bool fileout_flush(FileOut* o) {
    if (o->held && !blockput(o->addr, o->pos - o->held, piece, o->held)) return false;
    o->held = 0;
    return true;
}

W fileout_write(void* h, const void* bytes, UW n) {
    auto* o = static_cast<FileOut*>(h);
    if (n > o->end - o->pos) return -1;
    if (o->held + n > PIECE) {
        if (!fileout_flush(o)) return o->failed = true, -1;
        if (n >= PIECE) {
            if (!blockput(o->addr, o->pos, bytes, n)) return o->failed = true, -1;
            o->pos += n;
            return W(n);
        }
    }
    std::memcpy(piece + o->held, bytes, n);
    o->held += n;
    o->pos += n;
    return W(n);
}

W fileout_seek(void* h, W pos, int mode) {
    auto* o = static_cast<FileOut*>(h);
    if (!fileout_flush(o)) return o->failed = true, -1;
    if (mode == 1) pos += W(o->pos);
    if (pos < 0 || UW(pos) > o->end) return -1;
    o->pos = UW(pos);
    return pos;
}

// Write a measured value straight into the block at addr (fresh: just
// allocated, given back when the write fails).
void writedirect(uint64_t addr, W* slot, const Measure* m, uint32_t comp, const CfCompHeader* stamp, bool fresh) {
    TieRecord* t = cfcur;
    UW hl = cf_complen(t), n = hl + m->payload, trailer = cf_trailerlen(t);
    startblock(addr, fresh);
    blockhead(piece, m, stamp);
    struct Call {
        W* slot;
        FileOut out;
    } call = {slot, {addr, hl + m->marker, n - trailer, hl + m->marker, false}};
    bool done = checked([&call] {
        SerialOut out = {fileout_write, fileout_seek, &call.out};
        serwrite(call.slot, &out);
        if (!fileout_flush(&call.out)) call.out.failed = true;
    });
    if (!done || call.out.failed) {
        if (!call.out.failed) {
            forgetdeferred();
            if (fresh) cffree(addr, n);
            cferror(guarderror, guardmsgno, 0, __LINE__);
        }
        blockfailed(addr, n, fresh, __LINE__);
    }
    if (!trailer) return;
    CfSum sum;
    cf_suminit(&sum, false);
    // the first bytes as written: held back, or read back from the file
    uint8_t first[CF_TRAILER_LARGE];
    if (deferred.addr == addr) std::memcpy(first, deferred.bytes, CF_DEFERLEN);
    else if (!cfreadat(addr, first, cf_minblock(t))) blockfailed(addr, n, fresh, __LINE__);
    if (!sumfile(&sum, addr, 0, n - trailer, first)) blockfailed(addr, n, fresh, __LINE__);
    cf_sealtrailer(piece, first, &sum, comp, t->h.wseq++, &t->h);
    t->dirty = 1;
    if (!blockput(addr, n - trailer, piece, trailer)) blockfailed(addr, n, fresh, __LINE__);
}

// The payload length of the block at addr, its header decoded into c and,
// when raw is given, its bytes there as read.
uint64_t payloadat(uint64_t addr, CfCompHeader* c, uint8_t* raw = nullptr) {
    uint8_t own[CF_COMPHEADER_LARGE];
    uint8_t* b = raw ? raw : own;
    TieRecord* t = cfcur;
    cfread(addr, b, cf_complen(t));
    if (!cf_readcomp(c, b, &t->h)) cferror(ERR_CFCOMPDAMAGED, CM_BADLENGTH, 0, __LINE__);
    return c->length;
}

}  // namespace

uint64_t cfwrite_new(W* slot, uint32_t comp, const CfCompHeader* stamp) {
    TieRecord* t = cfcur;
    if (t->h.swapped && !t->h.large) cferror(ERR_CFACCESS, CM_INCOMPATIBLE, 0, __LINE__);
    // one block at a time holds back its first bytes
    if (deferred.addr) jnl_commit();
    ProtectedLocal held[2];   // the block, and the value compressed
    protpushn(held, 2);
    Measure m;
    W* value = measure(slot, &held[1].pocket, comp, &m);
    uint64_t addr;
    if (cf_complen(t) + m.payload >= DIRECTWRITE) {
        addr = cfalloc(cf_complen(t) + m.payload);
        writedirect(addr, value, &m, comp, stamp, true);
    } else {
        makeblock(&held[0].pocket, value, &m, comp, stamp);
        // an append to a file without a journal writes its block with the
        // metadata: room for the block as carved and the FreeNode after it
        UW n = cf_complen(t) + m.payload;
        if (t->op == OP_FAPPEND && !journaled(t) && !cf_intrans(t)) {
            growbuffer(heldblock.bytes, heldblock.cap, n + 2 * cf_minblock(t) + 4);
            heldblock.want = true;
        }
        addr = cfalloc(n);
        writeblock(addr, &held[0].pocket, true);
    }
    protdrop(&held[0]);
    protdrop(&held[1]);
    return addr;
}

bool cfwrite_inplace(uint64_t addr, W* slot, uint32_t comp) {
    CfCompHeader c;
    uint64_t old = payloadat(addr, &c);
    ProtectedLocal held[2];
    protpushn(held, 2);
    Measure m;
    W* value = measure(slot, &held[1].pocket, comp, &m);
    // a journaled file rewrites in place only what one page holds, which
    // reaches the disk whole or not at all
    bool same = m.payload == old && (!journaled(cfcur) || addr % 4096 + cf_complen(cfcur) + m.payload <= 4096);
    if (same && cf_complen(cfcur) + m.payload >= DIRECTWRITE) {
        writedirect(addr, value, &m, comp, nullptr, false);
    } else if (same) {
        makeblock(&held[0].pocket, value, &m, comp, nullptr);
        writeblock(addr, &held[0].pocket, false);
    }
    protdrop(&held[0]);
    protdrop(&held[1]);
    return same;
}

void cffree_comp(uint64_t addr) {
    CfCompHeader c;
    uint64_t n = payloadat(addr, &c) + cf_complen(cfcur);
    cffree(addr, n);
}

namespace {

// Rebuild a component's value: a compression prefix (a marker that stops
// the reader, then its control record) stands before a value compressed.
void readvalue(W* slot, const SerialIn* in, const uint8_t* opts, bool swap) {
    if (!ser_read(slot, in, opts)) return;
    uint8_t control[16];
    if (in->read(in->handle, control, 16) != 16) aplerror(ERR_DOMAIN, MSG_INVALIDARRAY, 0, "cf", __LINE__);
    uint64_t length;
    uint32_t flags[2];
    std::memcpy(&length, control, 8);
    std::memcpy(flags, control + 8, 8);
    if (swap) {
        length = __builtin_bswap64(length);
        for (uint32_t& f : flags) f = __builtin_bswap32(f);
        flags[0] = flags[0] << 1 | flags[0] >> 31;
    }
    if (length != 16 || (flags[0] & ~1u) || flags[1]) aplerror(ERR_DOMAIN, MSG_LATERVERSION, 0, "cf", __LINE__);
    ProtectedLocal packed;
    protpush(&packed);
    if (ser_read(&packed.pocket, in, opts)) aplerror(ERR_DOMAIN, MSG_INVALIDARRAY, 0, "cf", __LINE__);
    if (flags[0] & 1) zip_unpackvalue(slot, &packed.pocket);
    else std::swap(*slot, packed.pocket);
    protdrop(&packed);
}

// The reader's failure, as what it says of the component: a later version
// stays a DOMAIN ERROR, a stream that does not fit its records is a damaged
// component, anything else (WS FULL, an interrupt) stays as it was.
[[noreturn]] void readfailed() {
    uint32_t en = guarderror;
    int32_t msg = guardmsgno;
    if (en == ERR_DOMAIN && msg != MSG_LATERVERSION) en = ERR_CFCOMPDAMAGED;
    cferror(en, msg, 0, __LINE__);
}

// The reader's input straight from the file: the block's bytes from pos to
// end, summed as they pass when the block is verified (a sum takes 4 bytes
// at a time: up to 3 wait in carry).  A small block is read whole first
// (mem holds its bytes from hl on): each read of the file is a system call,
// and on some systems a round trip to a server as well.
struct FileIn {
    uint64_t addr;
    UW pos, end;
    bool sum;
    CfSum s;
    uint8_t carry[4];
    UW held;
    bool failed;
    const uint8_t* mem;
    UW hl;
};

// n bytes of the block from at: from the block read whole, else the file.
bool filein_fetch(const FileIn* f, UW at, uint8_t* b, UW n) {
    if (!f->mem) return cfreadat(f->addr + at, b, n);
    std::memcpy(b, f->mem + (at - f->hl), n);
    return true;
}

void filein_sum(FileIn* f, const uint8_t* b, UW n) {
    if (!f->sum) return;
    while (f->held && n) {
        f->carry[f->held++] = *b++;
        n--;
        if (f->held == 4) cf_sumadd(&f->s, f->carry, 4), f->held = 0;
    }
    UW k = n & ~UW(3);
    cf_sumadd(&f->s, b, k);
    for (UW i = k; i < n; i++) f->carry[f->held++] = b[i];
}

W filein_read(void* h, void* bytes, UW n) {
    auto* f = static_cast<FileIn*>(h);
    if (n > f->end - f->pos) n = f->end - f->pos;
    if (n && !filein_fetch(f, f->pos, static_cast<uint8_t*>(bytes), n)) return f->failed = true, -1;
    filein_sum(f, static_cast<const uint8_t*>(bytes), n);
    f->pos += n;
    return W(n);
}

W filein_left(void* h) {
    auto* f = static_cast<FileIn*>(h);
    return W(f->end - f->pos);
}

uint64_t filein_at(void* h) {
    auto* f = static_cast<FileIn*>(h);
    return f->addr + f->pos;
}

// Sum the rest of the n-byte block up to its trailer's checksum and compare.
bool filein_check(FileIn* f, UW n) {
    TieRecord* t = cfcur;
    UW trailer = cf_trailerlen(t), at = n - trailer + (t->h.large ? 68 : 36);
    if (n % 4) return false;
    while (f->pos < at) {
        UW k = at - f->pos < PIECE ? at - f->pos : PIECE;
        if (!filein_fetch(f, f->pos, piece, k)) return false;
        filein_sum(f, piece, k);
        f->pos += k;
    }
    uint8_t b[4];
    if (f->held || !filein_fetch(f, at, b, 4)) return false;
    return cf_sumend(&f->s) == (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
}

// The bytes of the block at addr whose payload is len bytes, checked
// against the file's size.
UW blocklen(uint64_t addr, uint64_t len) {
    TieRecord* t = cfcur;
    UW hl = cf_complen(t), trailer = cf_trailerlen(t);
    int64_t size = pnfs_size(t->fd);
    if (size < 0 || addr > uint64_t(size) || len > uint64_t(size) - addr || hl + len > uint64_t(size) - addr ||
        len < trailer + (trailer ? cf_minblock(t) - hl : 0))
        cferror(ERR_CFCOMPDAMAGED, CM_BADLENGTH, 0, __LINE__);
    return UW(hl + len);
}

// Read the block at addr whose payload is len bytes into an int8 vector in
// slot (emptied first); its bytes.
UW readblock(uint64_t addr, uint64_t len, W* slot) {
    UW n = blocklen(addr, len);
    slotrelease(slot);
    *slot = A(getarray(ET_INT8, 1, n));
    kindword(P(*slot)) |= KW_KEEPTYPE;
    cfread(addr, pdata(P(*slot)), n);
    return n;
}

}  // namespace

void cfread_raw(uint64_t addr, W* slot) {
    CfCompHeader c;
    readblock(addr, payloadat(addr, &c), slot);
}

uint64_t cfwrite_raw(W* slot) {
    if (deferred.addr) jnl_commit();
    uint64_t addr = cfalloc(pocketcount(P(*slot)));
    writeblock(addr, slot, true);
    return addr;
}

void cfread_comp(uint64_t addr, W* slot, CfCompHeader* hdr) {
    TieRecord* t = cfcur;
    CfCompHeader c;
    uint8_t head[CF_COMPHEADER_LARGE];
    uint64_t len = payloadat(addr, &c, head);
    if (!t->h.large) c.fraction *= 1000;
    if (hdr) *hdr = c;
    if (!slot) return;
    if (c.seconds == 0) cferror(ERR_CFCOMPDAMAGED, CM_UNRECOVERED, 0, __LINE__);
    UW hl = cf_complen(t), trailer = cf_trailerlen(t);
    UW n = blocklen(addr, len);
    // The reader takes the stream straight from the file, a simple array's
    // elements into the array itself; the checksum is summed on the way.
    uint8_t whole[4096];
    bool small = n - hl <= sizeof whole;
    if (small && !cfreadat(addr + hl, whole, n - hl)) cferror(ERR_CFDAMAGED, CM_NOREAD, errno, __LINE__);
    FileIn f = {addr, hl, n - trailer, trailer && cfverify, {}, {}, 0, false, small ? whole : nullptr, hl};
    cf_suminit(&f.s, false);
    filein_sum(&f, head, hl);
    uint8_t opts[SEROPTS];
    ser_archoptions(c.arch, opts);
    SerialIn in = {filein_read, filein_left, &f, filein_at};
    struct Call {
        W* slot;
        SerialIn* in;
        uint8_t* opts;
        bool swap;
    } call = {slot, &in, opts, (c.arch & 0x80) != (CF_ARCH & 0x80)};
    bool done = checked([&call] { readvalue(call.slot, call.in, call.opts, call.swap); });
    if (f.failed) cferror(ERR_CFDAMAGED, CM_NOREAD, errno, __LINE__);
    // a damaged block is reported as such, whatever the reader made of it
    if (f.sum && !filein_check(&f, n)) {
        if (done) slotrelease(slot);
        cferror(ERR_CFCOMPDAMAGED, CM_SUMMISMATCH, 0, __LINE__);
    }
    if (!done) readfailed();
}

// ---- growing a basic header -------------------------------------------------------------------
// A file made without checksums or a journal has a basic header, which
// records no history.  Before either is switched on the header grows to its
// extended length: the blocks just after it move out of the way.

namespace {

// The index block among those below the block at at (level levels above
// the components) that holds addr: its address, the entry and whether the
// entry names an index block; 0 when none does.
uint64_t indexholder(uint64_t at, unsigned level, uint64_t addr, unsigned* k, bool* isindex) {
    for (unsigned i = 0; i < 16; i++) {
        settle();
        uint64_t e = indexblock(at)->e[i];
        if (!e) continue;
        if (e == addr) {
            *k = i;
            *isindex = level > 1;
            return at;
        }
        if (level > 1)
            if (uint64_t h = indexholder(e, level - 1, addr, k, isindex)) return h;
    }
    return 0;
}

// Move the used block at addr elsewhere: its length, 0 when nothing known
// lies there.
uint64_t moveat(uint64_t addr) {
    TieRecord* t = cfcur;
    CfHeader& h = t->h;
    unsigned k = 0;
    bool isindex = h.root == addr;
    uint64_t holder = 0;
    if (h.amaddr != addr && h.root != addr && (h.depth == 0 || !(holder = indexholder(h.root, h.depth, addr, &k, &isindex))))
        return 0;
    CfCompHeader c;
    uint64_t min = cf_minblock(t), len = isindex ? indexlen() : payloadat(addr, &c) + cf_complen(t);
    len = round4(len < min ? min : len);
    // the room asked for beyond the block keeps it off the small hole being made
    uint64_t slack = t->h.large ? 184 : 92;
    uint64_t to = cfalloc(len + slack);
    cffree(to + len, slack);
    for (uint64_t at = 0; at < len;) {
        UW n = len - at < 4096 ? UW(len - at) : 4096;
        cfread(addr + at, piece, n);
        mustwrite(to + at, piece, n, CM_NOWRITE, __LINE__);
        at += n;
    }
    if (isindex) {
        IndexEntry* x = indexblock(addr);
        x->addr = to;
        x->dirty = true;
    }
    if (h.amaddr == addr) {
        h.amaddr = to;
    } else if (h.root == addr) {
        h.root = to;
    } else {
        IndexEntry* x = indexblock(holder);
        x->e[k] = to;
        x->dirty = true;
    }
    t->dirty = 1;
    cffree(addr, len);
    return len;
}

}  // namespace

namespace {

// The fields only an extended header holds.
void clearextended(CfHeader* h) {
    h->journal = h->updating = 0;
    h->wseq = h->creator = h->ctime = h->cfrac = h->ttype = h->lastuser = h->ltime = h->lfrac = h->second = h->tid = 0;
    h->propbits = 0;
    h->finalfree = 0;
}

}  // namespace

void cfhdr_extend() {
    TieRecord* t = cfcur;
    CfHeader& h = t->h;
    if (cf_extended(&h) || !h.large) return;
    uint64_t from = cf_headerlen(&h), min = cf_minblock(t);
    h.hflags |= 1;
    uint64_t to = cf_headerlen(&h), need = to - from + min;
    h.hflags &= uint8_t(~1);
    // make a free block of at least need bytes start right after the header
    for (int moves = 0;; moves++) {
        if (moves > 64) cferror(ERR_CFDAMAGED, CM_NOFREE, 0, __LINE__);
        Node *below = nullptr, *above = nullptr;
        Node* f = addr_find(from, &below, &above);
        if (f && f->size >= need) break;
        if (!moveat(f ? from + f->size : from)) cferror(ERR_CFDAMAGED, CM_NOFREE, 0, __LINE__);
    }
    // and let it start after the extended header instead
    Node *below = nullptr, *above = nullptr;
    Node* f = addr_find(from, &below, &above);
    size_remove(f);
    Node* rest = newnode(to);
    replace(f, rest, ADDR);
    rest->size = f->size - (to - from);
    size_insert(rest);
    forget(f);
    h.hflags |= 1;
    clearextended(&h);
    h.inuse = to;
    h.finalfree = cffree_final();
    t->dirty = 1;
}

void cfhdr_shrink(uint8_t kind) {
    TieRecord* t = cfcur;
    CfHeader& h = t->h;
    uint64_t from = inuse(t);
    h.kind = kind;
    if (!h.large) return;
    uint8_t was = h.hflags;
    h.hflags &= uint8_t(~1);
    uint64_t to = cf_headerlen(&h);
    // The bytes the header no longer uses join the free space; fewer than a
    // free block holds (an older header's shorter extension) would overlap
    // the block after them, so such a header keeps its extension, flagged
    // as its own since the properties no longer ask for one.
    if (to >= from) {
        h.hflags = was;
        return;
    }
    if (from - to < cf_minblock(t)) {
        h.hflags = uint8_t(was | 1);
        return;
    }
    cffree(to, from - to);
    clearextended(&h);
    h.inuse = 0;
    t->dirty = 1;
}

// ---- ties -------------------------------------------------------------------------------------

const char32_t* cf_name(const TieRecord* t) { return names + t->nameat; }

bool cfint(W* p, UW i, int64_t* out) { return nintat(p, i, out); }

void cfargs(int n, bool zero, int32_t whole, const int32_t* elements) {
    W* p = P(reg(REG_RIGHT).pocket);
    if (!isref(reg(REG_RIGHT).pocket) || !isarray(p) || pkind(p) != PK_SIMPLE) aplerror(ERR_DOMAIN, whole, 0, "cf", __LINE__);
    if (prank(p) > 1) aplerror(ERR_RANK, whole, 0, "cf", __LINE__);
    UW k = pocketcount(p);
    if (k != UW(n) && k != UW(n) + 1) aplerror(ERR_LENGTH, whole, 0, "cf", __LINE__);
    cfwords[0] = cfwords[1] = cfwords[2] = 0;
    for (UW i = 0; i < k; i++) {
        int64_t v;
        if (!cfint(p, i, &v)) aplerror(ERR_DOMAIN, elements[i], 0, "cf", __LINE__);
        cfwords[i == UW(n) ? 2 : i] = v;
    }
    if (cfwords[2] < -2147483648LL || cfwords[2] > 2147483647) aplerror(ERR_DOMAIN, CM_BADPASS, 0, "cf", __LINE__);
    cfpass = int32_t(cfwords[2]);
    if (cfwords[0] < (zero ? 0 : 1) || cfwords[0] > 2147483647) aplerror(ERR_DOMAIN, CM_BADTIE, 0, "cf", __LINE__);
}

TieRecord* cftie_find(int64_t tie) {
    for (TieRecord& t : cftable)
        if (tie && t.tie == tie) return &t;
    return nullptr;
}

TieRecord* cftie_op(int32_t op, int n, int32_t whole, const int32_t* elements) {
    static const int32_t one[] = {CM_BADTIE, CM_BADPASS};
    static const int32_t two[] = {CM_BADTIE, CM_BADCOMP, CM_BADPASS};
    if (!whole) whole = n == 1 ? CM_ARGTIEPASS : CM_ARGTIECOMP;
    if (!elements) elements = n == 1 ? one : two;
    cfargs(n, false, whole, elements);
    TieRecord* t = cftie_find(cfwords[0]);
    if (!t) aplerror(ERR_CFTIE, CM_NOTIE, 0, "cf", __LINE__);
    t->op = op;
    cfcur = t;
    return t;
}

namespace {

void closefd(TieRecord* t) {
    if (t->fd >= 0) pnfs_close(t->fd);
    t->fd = -1;
}

// Free a record whose open failed, and the file being made.
void discard(TieRecord* t) {
    if (!t->tie) return;
    if (made) pfile_dropnew(&fresh);
    made = false;
    closefd(t);
    name_drop(t);
    std::memset(t, 0, sizeof *t);
    t->fd = -1;
}

TieRecord* freerecord() {
    for (TieRecord& t : cftable)
        if (!t.tie) return &t;
    aplerror(ERR_CFTIEQUOTA, CM_TOOMANY, 0, "cf", __LINE__);
}

}  // namespace

namespace {
// A file is on a network drive when its name starts with two slashes (a
// server's share) or the system says its drive is one.
uint8_t onnetwork(const char* name, int fd) {
    auto slash = [](char c) { return c == '/' || c == '\\'; };
    return (slash(name[0]) && slash(name[1])) || (fd >= 0 && pnfs_remote(fd));
}
}  // namespace

TieRecord* cfopen(const CfOpen* o) {
    if (cfwords[0] == 0) {
        int32_t k = 1;
        while (k <= NCFTIES && cftie_find(k)) k++;
        cfwords[0] = k;
    } else if (cfwords[0] > 0 && cftie_find(cfwords[0])) {   // the system's own ties share -1
        aplerror(ERR_CFTIE, CM_TIEINUSE, 0, "cf", __LINE__);
    }
    TieRecord* t = freerecord();
    char u[NAMEUTF8];
    if (!nutf8(o->name, u)) cferrno(o->kind ? CM_NOCREATE : CM_NOOPEN, __LINE__);
    std::memset(t, 0, sizeof *t);
    static uint32_t opens;
    t->serial = ++opens;
    t->fd = -1;
    t->nameat = name_keep(o->name);
    t->tie = int32_t(cfwords[0]);
    t->op = o->op;
    t->namelen = o->given;
    t->share = o->share;
    t->pass = cfpass;
    t->access = -1;
    cfcur = t;
    opening = t;
    if (o->kind && !*o->name) {
        // a file of no name: gone when closed, and no other process can find it
        t->fd = tmpfileopen();
        if (t->fd < 0) cferrno(CM_NOCREATE, __LINE__);
    } else if (o->kind) {
        PnfsStat st;
        if (pnfs_stat(u, false, &st) == 0) cferror(ERR_CFNAME, CM_EXISTS, 0, __LINE__);
        pfile_sweep(u);
        t->fd = pfile_newbeside(u, &fresh);
        if (t->fd < 0) cferrno(CM_NOCREATE, __LINE__);
        t->remote = onnetwork(u, t->fd);
        made = true;
    }
    if (o->kind) {
        t->nascent = 1;
        cf_newheader(&t->h, o->kind);
        if (lockbyte(t, LK_TIE, 2)) cferror(ERR_CFSYSTEM, CM_NOLOCK, 0, __LINE__);
        // the process owns a new file; its last update records a substitute
        uint32_t owner = uint32_t(aiuser), user = cfuser();
        t->h.flagsword = 12 | (owner ? owner << 4 : 0xFFFFFFF0u);
        t->h.creator = owner;
        t->owner = owner;
        t->h.limit = o->limit && t->h.large ? o->limit : ~uint64_t(0);
        if (!t->h.large) t->h.limit = 0;
        uint32_t sec, us;
        cfnow(&sec, &us);
        t->h.ctime = t->h.ltime = sec;
        t->h.cfrac = t->h.lfrac = us;
        t->h.lastuser = user;
        inop = t;
        cffree_init(cf_headerlen(&t->h));
        writeback();
        dropcaches();
        inop = nullptr;
        t->nascent = 0;
        cfhdr_write();
        return t;
    }
    t->nascent = 0;
    t->readonly = o->frozen || o->share == 2 ? 1 : 0;
    t->frozen = o->frozen;
    t->roopt = o->roopt;
    PnfsStat st;
    if (pnfs_stat(u, true, &st) == 0 && st.kind == PNK_DIR) {
        errno = EISDIR;
        cferror(ERR_CFNAME, CM_NOOPEN, EISDIR, __LINE__);
    }
    t->fd = o->share == 2 ? -1 : pnfs_open(u, PNO_RDWR | PNO_RENAMABLE, 64);
    if (t->fd < 0) {
        t->fd = pnfs_open(u, PNO_READ | PNO_RENAMABLE, 64);
        if (t->fd < 0) cferrno(CM_NOOPEN, __LINE__);
        if (o->share == 0) cferror(ERR_CFACCESS, CM_EXCLWRITE, 0, __LINE__);
        t->readonly = 1;
    }
    t->remote = onnetwork(u, t->fd);
    cfhdr_read();
    // an external variable's file is tied only as one, and shared when its kind says so
    bool xk = t->h.kind == CF_EXTVAR || t->h.kind == CF_EXTVARSHARED;
    if (xk != bool(o->xvar)) cferror(ERR_CFNAME, CM_BADMAGIC, 0, __LINE__);
    if (t->h.kind == CF_EXTVARSHARED) t->share = 1;
    // (a check finds a lost free tree, and a repair makes it anew)
    if (t->h.freeaddr == 0 && o->op != OP_FCHK) cferror(ERR_CFNAME, CM_ARCHAIC, 0, __LINE__);
    if (!t->h.large && !o->roopt && !o->xvar) t->readonly = 3;
    if (t->share != 2) {
        if (lockbyte(t, LK_TIE, t->share == 0 ? 2 : 1)) cferror(ERR_CFTIED, CM_ALREADYTIED, 0, __LINE__);
        if (t->share == 1 && lockbyte(t, LK_SHARED, 1)) cferror(ERR_CFTIED, CM_ALREADYTIED, 0, __LINE__);
    }
    t->stale = t->share == 1;
    return t;
}

void cfopen_done() {
    // the new file takes its name, unless a file has it by now
    char u[NAMEUTF8];
    if (made && (!nutf8(cf_name(opening), u) || !pfile_install(&fresh, u, true))) {
        if (errno == EEXIST) cferror(ERR_CFNAME, CM_EXISTS, 0, __LINE__);
        cferrno(CM_NOCREATE, __LINE__);
    }
    opening = nullptr;
    made = false;
}

void cfrename(TieRecord* t, const char32_t* name, uint32_t given) {
    name_drop(t);
    t->nameat = name_keep(name);
    t->namelen = given;
}

namespace {
int holds;   // ties holding their hold byte

void unhold(TieRecord* t) {
    if (!t->held) return;
    if (t->fd >= 0) fdlock(t->fd, lockat(t, LK_HOLD), 1, 0);
    t->held = 0;
    holds--;
}
}  // namespace

void cfhold_release() {
    if (!holds) return;
    for (TieRecord& t : cftable)
        if (t.tie) unhold(&t);
    holds = 0;
}

namespace {
// Another tie of this process holds the same file: the process holds it
// already (its own second lock would wait for ever).
bool heldhere(const TieRecord* t) {
    FileIdentity a, b;
    if (!holds || !fileidentity(t->fd, &a)) return false;
    for (const TieRecord& o : cftable)
        if (&o != t && o.tie && o.held && o.fd >= 0 && fileidentity(o.fd, &b) && samefile(a, b)) return true;
    return false;
}
}  // namespace

bool cfhold_try(TieRecord* const* list, const int32_t* pass, UW n) {
    for (UW i = 0; i < n; i++) {
        TieRecord* t = list[i];
        cfcur = t;
        cfpass = pass ? pass[i] : 0;
        cfbegin(1, AC_HOLD);
        cfend(false);
        // nobody else can use a file tied exclusively
        if (t->share == 0 || t->held || heldhere(t)) continue;
        if (lockbyte(t, LK_HOLD, t->readonly ? 1 : 2)) {
            cfhold_release();
            return false;
        }
        t->held = 1;
        holds++;
    }
    return true;
}

void cfclose() {
    TieRecord* t = cfcur;
    unhold(t);
    if (t->fd >= 0 && t->dirty && !t->readonly) {
        inop = t;
        if (t->share == 1) waitlock(t, 2);
        commit();
        dropcaches();
        unlockupdate(t);
        inop = nullptr;
    }
    closefd(t);
    name_drop(t);
    std::memset(t, 0, sizeof *t);
    t->fd = -1;
}

// ---- the operation bracket --------------------------------------------------------------------

namespace {

void access(int32_t code) {
    TieRecord* t = cfcur;
    uint32_t proc = uint32_t(aiuser), sub = cfsubuser();
    if (code == AC_NONE || proc == 0 || t->tie < 0) return;
    if (t->owner != proc && sub && sub != proc) cferror(ERR_CFACCESS, CM_OVERRIDE, 0, __LINE__);
    if (cfpass != t->pass) cferror(ERR_CFACCESS, CM_PASSNUMBER, 0, __LINE__);
    // a substitute stands for the user only in files that record history
    uint32_t user = sub && cf_extended(&t->h) ? sub : proc;
    // without an access matrix only the owner has access, with passnumber 0
    if (t->h.amaddr == 0) {
        if (t->owner == user && cfpass == 0) return;
        cferror(ERR_CFACCESS, CM_PROHIBITED, 0, __LINE__);
    }
    if (t->access == -1 || t->accessuser != user || uint32_t(t->amcount) != t->h.amchanges) {
        ProtectedLocal m;
        protpush(&m);
        cfread_comp(t->h.amaddr, &m.pocket, nullptr);
        W* p = P(m.pocket);
        // a row naming the user wins over a row for everybody (user 0),
        // which never applies to the owner
        int64_t named = -1, anyone = -1;
        bool ownernamed = false;
        UW rows = isarray(p) && prank(p) == 2 && pshape(p)[1] == 3 ? pshape(p)[0] : 0;
        for (UW r = 0; r < rows; r++) {
            int64_t row[3];
            for (int k = 0; k < 3; k++)
                if (!cfint(p, r * 3 + UW(k), &row[k]) || row[k] < -2147483648LL || row[k] > 2147483647)
                    cferror(ERR_DOMAIN, CM_BADMATRIX, 0, __LINE__);
            ownernamed = ownernamed || uint32_t(row[0]) == t->owner;
            if (row[2] != cfpass) continue;
            if (named < 0 && uint32_t(row[0]) == user) named = int64_t(uint32_t(row[1]));
            if (anyone < 0 && row[0] == 0 && user != t->owner) anyone = int64_t(uint32_t(row[1]));
        }
        int32_t bits = named >= 0 ? int32_t(named) : anyone >= 0 ? int32_t(anyone) : -2;
        protdrop(&m);
        if (bits == -2) bits = user == t->owner && cfpass == 0 && !ownernamed ? -1 : 0;
        t->access = bits;
        t->accessuser = user;
        t->amcount = int32_t(t->h.amchanges);
    }
    if (!(t->access & code)) cferror(ERR_CFACCESS, CM_PROHIBITED, 0, __LINE__);
}

}  // namespace

void cfbegin(int mode, int32_t code) {
    TieRecord* t = cfcur;
    if (inop) abandon();
    cfcur = t;
    if (mode == 2 && t->readonly)
        aplerror(ERR_CFACCESS, t->readonly == 3 ? CM_SMALLREADONLY : CM_READONLY, 0, "cf", __LINE__);
    inop = t;
    if (keeps(t) && kept.tie == t && kept.serial == t->serial && mode == 2) packcaches();
    else dropcaches();
    forgetdeferred();
    if (t->share == 1) waitlock(t, mode);
    if (t->share == 1 || t->stale) cfhdr_read();
    // a journal left by a process that stopped half way is applied first
    if (t->h.journal && journaled(t) && !t->frozen) {
        if (t->readonly || t->roopt) cferror(ERR_CFACCESS, CM_JOURNALPRESENT, 0, __LINE__);
        if (t->share == 1 && t->lock != 2) {
            unlockupdate(t);
            waitlock(t, 2);
            cfhdr_read();
        }
        if (t->h.journal) jnl_replay();
    }
    access(code);
    if (mode == 2) {
        jnl_inprogress();
        trans_begin();
    }
}

void cfend(bool changed) {
    TieRecord* t = cfcur;
    if (changed) t->dirty = 1;
    bool wrote = t->dirty && !t->readonly;
    if (!t->readonly) commit();
    // a network drive may keep writes from the server, where other
    // processes read them: a shared tie's (and a grown or shrunk header) go through now
    if (wrote && t->remote && (t->share == 1 || t->remote == 3)) forcedisk();
    t->remote &= 1;
    if (keeps(t)) {
        forgetheld();
        kept = Kept{t, t->serial};
    } else {
        dropcaches();
    }
    unlockupdate(t);
    inop = nullptr;
}

// ---- compaction -------------------------------------------------------------------------------

namespace {

// The used blocks above the lowest free block, each with the block that
// refers to it (0: the header) and bit 0 set for a block read through its
// component header; the lowest ones the pool holds when there are more
// (a later pass takes the rest).
constexpr uint64_t MOVEPOOL = 4096;
OtNode movenodes[MOVEPOOL];
struct MoveMap {
    OtPool pool;
    OtNode* root;
    uint64_t above;    // the lowest free block
    uint64_t budget;   // index blocks the walk may still read: a cycle ends it
    bool stopped;      // a block would have had to go past the size limit
};
MoveMap moves;

void movekeep(uint64_t addr, uint64_t referrer, bool leaf) {
    if (addr > moves.above) moves.root = otree_keep(&moves.pool, moves.root, addr, referrer | (leaf ? 1 : 0));
}

// The blocks of the index from the block at at down, levels of index blocks
// from there to the components (0: at is a component's), read from the file
// (the caches are written first).
void collectindex(uint64_t at, uint64_t referrer, unsigned levels) {
    if (at < cf_headerlen(&cfcur->h) || (at & 3)) damagedindex(__LINE__);
    movekeep(at, referrer, levels == 0);
    if (levels == 0) return;
    if (moves.budget-- == 0) damagedindex(__LINE__);
    uint8_t b[CF_INDEX_LARGE];
    cfread(at, b, indexlen());
    uint64_t e[16];
    cf_readindex(e, b, cfcur->h.large, cfcur->h.swapped);
    for (uint64_t c : e)
        if (c) collectindex(c, at, levels - 1);
}

// Copy n bytes of the block at from to the block at to, whose first bytes
// are held back when it is a journaled file's.
void copyblock(uint64_t from, uint64_t to, uint64_t n) {
    for (uint64_t off = 0; off < n;) {
        UW k = n - off < PIECE ? UW(n - off) : PIECE;
        cfread(from + off, piece, k);
        if (!blockput(to, UW(off), piece, k)) writefail(CM_NOWRITE, __LINE__);
        off += k;
    }
}

// Move the used block at b, referred to as value says (see MoveMap), to
// the lowest free block, or past the last used block when the lowest cannot
// take it and leave a whole free block behind it.  Compaction stops at a
// block that could go past the last one only by passing the size limit.
uint64_t moveblock(uint64_t b, uint64_t value, uint64_t count) {
    if (moves.stopped) return count;
    TieRecord* t = cfcur;
    uint64_t min = cf_minblock(t), referrer = value & ~uint64_t(1);
    bool leaf = value & 1;
    uint64_t e = indexlen();
    if (leaf) {
        CfCompHeader c;
        uint64_t n = payloadat(b, &c) + cf_complen(t);
        e = round4(n < min ? min : n);
    }
    // a length past the end of the file is not a block's
    int64_t size = pnfs_size(t->fd);
    if (e < min || size < 0 || b > uint64_t(size) || e > uint64_t(size) - b)
        cferror(ERR_CFDAMAGED, CM_NOCOMPACT, 0, __LINE__);
    // one block at a time holds back its first bytes
    if (deferred.addr) jnl_commit();
    Node* d = node(freeend(LEFT));
    if (d->addr > b) return count;   // nothing free below it any more
    // a remainder of exactly a minimum block is a whole free block (refusing
    // it, a block would go back and forth past the end for ever)
    if (d->size != e && (d->size < e || d->size - e < min)) {
        d = node(freeend(RIGHT));
        if (pastlimit(t, d->addr + e)) {
            moves.stopped = true;
            return count;
        }
    }
    uint64_t to = carve(d, e);
    CfHeader& h = t->h;
    if (referrer == 0) {
        uint64_t* field = h.root == b ? &h.root : h.amaddr == b ? &h.amaddr : nullptr;
        if (!field) cferror(ERR_CFDAMAGED, CM_NOCOMPACT, 0, __LINE__);
        *field = to;
        t->dirty = 1;
    } else {
        IndexEntry* x = indexblock(referrer);
        unsigned k = 0;
        while (k < 16 && x->e[k] != b) k++;
        if (k == 16) damagedindex(__LINE__);
        x->e[k] = to;
        x->dirty = true;
    }
    if (leaf) {
        if (journaled(t)) holdfirst(to);
        copyblock(b, to, e);
    } else {
        // an index block is written from its cache entry, now at its new place
        IndexEntry* x = indexblock(b);
        x->addr = to;
        x->dirty = true;
        for (uint64_t c : x->e)
            if (OtNode* n = c ? otree_find(moves.root, c) : nullptr) n->value = to | (n->value & 1);
    }
    cffree(b, e);
    cfstep();
    return count + 1;
}

}  // namespace

void cfshrink() {
    TieRecord* t = cfcur;
    int64_t size = pnfs_size(t->fd);
    uint64_t passes = size > 0 ? uint64_t(size) / cf_minblock(t) + 2 : 2;
    for (;;) {
        commit();
        dropcaches();
        uint64_t low = freeend(LEFT), final = freeend(RIGHT);
        if (low == final) break;
        otree_start(&moves.pool, movenodes, MOVEPOOL);
        moves.root = nullptr;
        moves.above = low;
        moves.budget = passes;
        moves.stopped = false;
        if (t->h.amaddr) movekeep(t->h.amaddr, 0, true);
        if (t->h.depth > 8) damagedindex(__LINE__);
        if (t->h.depth) collectindex(t->h.root, 0, t->h.depth);
        // free space below the final block with nothing above it: the trees are not the file's
        if (!moves.root || passes-- == 0) cferror(ERR_CFDAMAGED, CM_NOCOMPACT, 0, __LINE__);
        otree_fold(moves.root, moveblock, 0);
        if (moves.stopped) break;
    }
    uint64_t final = freeend(RIGHT);
    if (t->h.finalfree != final) {
        t->h.finalfree = final;
        t->dirty = 1;
        commit();
    }
    if (pnfs_truncate(t->fd, int64_t(final + cf_minblock(t))) != 0) writefail(CM_NOWRITE, __LINE__);
}

namespace {

// Visit the free blocks in ascending order of address.  The walk keeps
// addresses only, so that the nodes held may be written and let go between
// visits; addresses that do not ascend are a damaged tree (a cycle).
template <class F>
void freewalk(F visit) {
    uint64_t stack[66], at = root(ADDR), last = 0;
    int sp = 0;
    for (;;) {
        for (; at; at = node(at)->link[ADDR][LEFT]) {
            if (sp > maxdepth()) damagedfree(__LINE__);
            stack[sp++] = at;
        }
        if (sp == 0) return;
        uint64_t a = stack[--sp];
        if (a <= last) damagedfree(__LINE__);
        last = a;
        Node* n = node(a);
        at = n->link[ADDR][RIGHT];
        visit(n);
        settle();
    }
}

// Compaction's relocation: the lowest free block (nothing below it moves),
// the final one, the index blocks the walk may still read (a cycle ends
// it), and whether the addresses are changed or only checked.
struct Sliding {
    uint64_t low, final, budget;
    bool moving;
};
Sliding sliding;

// Where the used block at addr lands: each free block's size is then the
// free bytes at or below it, which every block above it slides down by.
uint64_t cfreloc(uint64_t addr) {
    if (addr == 0 || addr < sliding.low) return addr;
    Node *below, *above;
    if (addr >= sliding.final || addr_find(addr, &below, &above) || !below)
        cferror(ERR_CFDAMAGED, CM_NOCOMPACT, 0, __LINE__);
    if (sliding.moving) return addr - below->size;
    // checked while the sizes are still the blocks' own: no used block starts inside a free one
    if (addr - below->addr < below->size) cferror(ERR_CFDAMAGED, CM_NOCOMPACT, 0, __LINE__);
    return addr;
}

// Relocate the entries of the index block at at (levels of index blocks
// below it; 0: at is a component's) in place, then at itself.
uint64_t cfindex_reloc(uint64_t at, unsigned levels) {
    if (levels) {
        settle();
        TieRecord* t = cfcur;
        if (at < cf_headerlen(&t->h) || (at & 3) || sliding.budget-- == 0) damagedindex(__LINE__);
        uint8_t b[CF_INDEX_LARGE];
        uint64_t e[16];
        cfread(at, b, indexlen());
        cf_readindex(e, b, t->h.large, t->h.swapped);
        for (uint64_t& c : e)
            if (c) c = cfindex_reloc(c, levels - 1);
        if (sliding.moving) {
            cf_writeindex(e, b, t->h.large, t->h.swapped);
            mustwrite(at, b, indexlen(), CM_NOWRITE, __LINE__);
        }
    }
    return cfreloc(at);
}

// Relocate (or check) the header's access matrix and index.
void relocall() {
    TieRecord* t = cfcur;
    int64_t size = pnfs_size(t->fd);
    sliding.budget = size > 0 ? uint64_t(size) / indexlen() + 1 : 1;
    uint64_t am = cfreloc(t->h.amaddr);
    uint64_t root = t->h.depth ? cfindex_reloc(t->h.root, t->h.depth) : t->h.root;
    if (!sliding.moving) return;
    t->h.amaddr = am;
    t->h.root = root;
    t->dirty = 1;
}

}  // namespace

void cfcompact() {
    TieRecord* t = cfcur;
    commit();
    dropcaches();
    forgetdeferred();
    uint64_t final = freeend(RIGHT);
    if (!final) damagedfree(__LINE__);
    if (freeend(LEFT) != final) {
        // everything is checked before anything changes: the free blocks
        // ascend without overlapping up to the final one, which runs to the
        // end of the span, and every used block lies outside them
        uint64_t end = 0, low = 0;
        freewalk([&](Node* n) {
            if (n->addr < end || n->size > spanend(t) - n->addr) damagedfree(__LINE__);
            end = n->addr + n->size;
            if (!low) low = n->addr;
        });
        if (end != spanend(t) || t->h.depth > 8) cferror(ERR_CFDAMAGED, CM_NOCOMPACT, 0, __LINE__);
        sliding = {low, final, 0, false};
        relocall();
        uint64_t total = 0;
        freewalk([&](Node* n) {
            total += n->size;
            n->size = total;
            n->dirty = true;
        });
        // the header and the index name the new places before anything moves
        sliding.moving = true;
        relocall();
        writeback();
        dropcaches();
        // slide the used stretch before each free block down, in ascending order
        uint64_t dest = low, below = 0, from = 0;
        freewalk([&](Node* n) {
            if (from) {
                copyblock(from, dest, n->addr - from);
                dest += n->addr - from;
            }
            from = n->addr + (n->size - below);
            below = n->size;
        });
        dropcaches();
        final = dest;
        cffree_init(final);
    } else if (t->h.finalfree != final) {
        t->h.finalfree = final;
        t->dirty = 1;
    }
    writeback();
    if (pnfs_truncate(t->fd, int64_t(final + cf_minblock(t))) != 0) writefail(CM_NOWRITE, __LINE__);
}

// ---- rebuilding --------------------------------------------------------------------------------

void cfrebuild_begin() {
    TieRecord* t = cfcur;
    if (inop) abandon();
    cfcur = t;
    inop = t;
    dropcaches();
    forgetdeferred();
    t->rebuilding = 1;
    CfHeader& h = t->h;
    h.tid = h.second = h.journal = 0;
    t->base = 0;
    h.root = h.freeaddr = h.freesize = h.finalfree = h.amaddr = 0;
    h.depth = 0;
    h.slotbase = 1;
    // should the rebuild stop half way, the next check walks the file
    h.updating = 0xFFFFFFFF;
    t->dirty = 1;
}

void cfrebuild_end() {
    TieRecord* t = cfcur;
    if (cf_extended(&t->h)) t->h.finalfree = cffree_final();
    t->h.updating = 0;
    t->dirty = 1;
    writeback();
    dropcaches();
    t->rebuilding = 0;
    inop = nullptr;
}

// ---- events -----------------------------------------------------------------------------------

namespace {

int cfevent(int code) {
    if (code == EV_TOPLEVEL) cfhold_release();
    if (code == EV_EXIT) {
        for (TieRecord& t : cftable)
            if (t.tie) {
                cfcur = &t;
                guarded([] { cfclose(); });
            }
    }
    return 0;
}

}  // namespace

void cfengine_init() {
    for (TieRecord& t : cftable) t.fd = -1;
    errhook_set(EH_FILEHOLD, filehook);
    event_sethandler(ES_FILES, cfevent);
}
