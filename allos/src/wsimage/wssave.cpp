// Saving the workspace as an image file.
//
// The image is written to a new file beside the target, forced to the device
// and then renamed over the target, so that a failure or a crash at any moment
// leaves either the old file or the new one, never a mixture.  Pointers are
// rewritten to the image's base in a copy of each pocket on its way out: the
// live heap is never touched, so every pointer keeps its value whatever happens.
#include "wsimage/wsfile.h"
#include "wsimage/externalise.h"
#include "wsimage/sespace.h"

#include <cerrno>
#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "platform/pfile.h"
#include "platform/pposix.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"

namespace {

// The pocket being rewritten and where its copy lies.
struct Rebase {
    const W* from;     // the live pocket (or the root area)
    W* to;             // its copy
    W lo, hi;          // the heap's extent
    W delta;           // base - heap start
    bool outside;      // a reference to memory outside the heap was met
};

// A reference word of the live pocket: its copy gets the word at the image's base.
void rebaseslot(W* slot, void* data) {
    auto* r = static_cast<Rebase*>(data);
    W off = slot - r->from;
    if (off < 0 || off >= pwords(r->from)) return;   // held outside the pocket (protected locals)
    W v = *slot;
    if (!isref(v)) return;
    if (v < r->lo || v >= r->hi) {
        // an externalised value's block goes with the image as it lies
        if (!extvalue_holds(v)) r->outside = true;
        return;
    }
    r->to[off] = v + r->delta;
}

// Pockets go out through a staging buffer, a large block without references
// straight from the heap, so that a heap of many small pockets takes few writes.
constexpr UW STAGEWORDS = UW(1) << 17;   // 1 MB
W* stage;
UW stagecap;

struct Out {
    int fd;
    UW used;       // words staged
    bool failed;
};

void flushstage(Out* o) {
    if (o->used && !o->failed && !fwriteall(o->fd, stage, size_t(o->used) * 8)) o->failed = true;
    o->used = 0;
}

// Room for n words in the stage (flushed first when they do not fit).
W* stageroom(Out* o, UW n) {
    if (o->used + n > STAGEWORDS) flushstage(o);
    growbuffer(stage, stagecap, o->used + n > STAGEWORDS ? n : STAGEWORDS);
    return stage + o->used;
}

// Pocket kinds that hold no references.
bool norefs(const W* p) {
    uint32_t k = kindword(const_cast<W*>(p)) & KW_KIND;
    return k == PK_PLAIN || k == PK_DATA || k == PK_SIMPLE;
}

// Pockets without references from..to, whose image bytes are the heap's own:
// a long run goes out straight from the heap, a short one through the stage.
void putrun(Out* o, const W* from, const W* to) {
    UW n = UW(to - from);
    if (!n || o->failed) return;
    if (n >= STAGEWORDS / 4) {
        flushstage(o);
        if (!o->failed && !fwriteall(o->fd, from, size_t(n) * 8)) o->failed = true;
        return;
    }
    std::memcpy(stageroom(o, n), from, size_t(n) * 8);
    o->used += n;
    if (o->used >= STAGEWORDS) flushstage(o);
}

// Write the heap from heapstart to end rebased, and an end word; false on a
// failed write, *outside set when a reference leaves the heap.  Neighbouring
// pockets without references are taken as one run, so that many small ones
// are not copied one by one.
bool writeheap(int fd, W* end, W delta, bool* outside) {
    Out o{fd, 0, false};
    Rebase r{nullptr, nullptr, A(heapstart), A(heapend), delta, false};
    W* run = heapstart;
    W* b = heapstart;
    for (; b < end && !o.failed && !r.outside; b += pwords(b)) {
        if (*b > 0 || norefs(b)) continue;
        putrun(&o, run, b);
        UW n = UW(pwords(b));
        W* to = stageroom(&o, n);
        std::memcpy(to, b, size_t(n) * 8);
        r.from = b;
        r.to = to;
        W h = A(b);
        visitrefs(rebaseslot, &h, 0, &r);
        o.used += n;
        if (o.used >= STAGEWORDS) flushstage(&o);
        run = b + n;
    }
    if (!r.outside) putrun(&o, run, b);
    *stageroom(&o, 1) = 0;
    o.used++;
    flushstage(&o);
    *outside = r.outside;
    return !o.failed;
}

// The root area as the image holds it: references rebased, the registers'
// data pointers and cursors (native addresses) cleared.
bool rootimage(W side[ROOTWORDS], W delta) {
    std::memcpy(side, rootarea, sizeof rootarea);
    Rebase r{rootarea, side, A(heapstart), A(heapend), delta, false};
    W h = A(rootarea);
    visitrefs(rebaseslot, &h, 0, &r);
    for (int k = 1; k <= 11; k++) side[3 * k + 1] = side[3 * k + 2] = 0;
    side[0] = -128;
    return !r.outside;
}

// The first bytes of an existing target: 0 when it may be replaced, else the
// code.  An external workspace is never replaced.
int targetcheck(const char* path, uint8_t kind) {
    struct stat st;
    if (stat(path, &st) != 0) return 0;
    if (kind == IK_EXTERNAL) return LC_EXTEXISTS;
    // The image replaces the file by its name, which its permissions do not
    // guard: a file that cannot be opened for writing is not replaced.
    int fd = open(path, O_RDWR);
    if (fd < 0) return LC_NOTCREATED;
    uint8_t h[4];
    size_t n = freadall(fd, h, 4);
    close(fd);
    if (n < 4 || h[0] != WSMARK) return LC_NOTWSFILE;
    if (h[1] != IK_WS && h[1] != 4 && h[1] != IK_SESSION) return LC_WRONGKIND;
    return 0;
}

}  // namespace

namespace {

// The blocks of the externalised values, as pocket areas after the heap.
bool writeareas(int fd) {
    for (W r = stateentry(XV_LIST); isref(r); r = P(r)[4]) {
        ExtBlock* b = extvalue_block(P(r));
        uint64_t bytes = uint64_t(b->end - b->begin + 1) * 8;
        uint8_t head[SEGHEADERBYTES];
        make_segment_header(head, SK_AREA, uint64_t(b->storage), false, bytes, uint64_t(A(b->begin)));
        if (!fwriteall(fd, head, sizeof head) || !fwriteall(fd, b->begin, size_t(bytes))) return false;
    }
    return true;
}

// The image of the current space, compacted, into fd as if its heap began at
// base, its counts as they stand: true when written; *outside set when a
// reference leaves the heap.  With externalised values the heap keeps its
// own addresses, which the areas' addresses do not overlap.
bool writeimage(int fd, uint8_t kind, UW base, bool* outside) {
    uint64_t areas = 0;
    for (W r = stateentry(XV_LIST); isref(r); r = P(r)[4]) areas++;
    if (areas) base = UW(A(heapstart));
    // The free room after the last pocket is left out.
    W delta = W(base) - A(heapstart);
    W* last = heapend;
    for (W* b = heapstart; b < heapend; b += pwords(b))
        if (*b > 0 && b + *b == heapend) last = b;
    uint8_t header[WSHEADERBYTES];
    make_image_header(header, kind, base, (last - heapstart + 1) * 8, 1 + areas, 0);
    static W side[ROOTWORDS];
    *outside = !rootimage(side, delta);
    bool ok = !*outside && fwriteall(fd, header, sizeof header) && fwriteall(fd, side, sizeof side);
    // an external workspace's heap starts a page after its header, where it is mapped
    if (ok && kind == IK_EXTERNAL) {
        static const uint8_t zeros[4096 - WSHEADERBYTES - SIDEBLOCKBYTES] = {};
        ok = fwriteall(fd, zeros, sizeof zeros);
    }
    if (ok) ok = writeheap(fd, last, delta, outside) && !*outside;
    return ok && writeareas(fd);
}

// In an external workspace the values of the root's variables, functions,
// operators and namespaces carry one reference more, the one the name linked
// to each once the file is mapped takes: by is 1 before the image is
// written, -1 after.
void linkrefs(W by) {
    for (W* n = symnext(nullptr); n; n = symnext(n)) {
        uint32_t c = symclass(n);
        if ((c == NC_VAR || c == NC_FN || c == NC_OP || c == NC_NS) && isref(symget(n))) pcount(P(symget(n))) += by;
    }
}

// The counts changed for the image's sake, put back whether the write ends
// normally or an error (no memory for the stage, a signal from the write)
// cuts it short.
struct Counted {
    int space;     // the space whose counts were changed
    bool counted;  // protected locals' references taken off
    bool linked;   // names' links added (an external workspace)
};

void countsback(void* data) {
    auto* p = static_cast<Counted*>(data);
    if (!p->counted) return;
    int home = curspace();
    if (home != p->space) setspace(p->space);
    gc_localcounts(1);
    if (p->linked) linkrefs(-1);
    if (home != p->space) setspace(home);
    p->counted = false;
}

// writeimage with the counts that the references written make.
bool wswrite(int fd, uint8_t kind, UW base, bool* outside) {
    // what native code holds (a search waiting on its function) is not
    // written: the image's counts leave those references out, as they are
    // what the references written make them
    static Counted counted;
    counted = Counted{curspace(), true, kind == IK_EXTERNAL};
    ErrorCleanup guard;
    errclean_push(&guard, countsback, &counted);
    if (counted.linked) linkrefs(1);
    gc_localcounts(-1);
    bool ok = writeimage(fd, kind, base, outside);
    errclean_pop(&guard);
    countsback(&counted);
    return ok;
}

// The new file of a save, gone when an error cuts the save short.
void dropnew(void* data) {
    auto* f = static_cast<PfileNew*>(data);
    pfile_dropnew(f);
    close(f->fd);
}

// The current space as an image at base, written into a new file that then
// takes path as its name.  What earlier saves to path left when they were
// stopped goes first.
int saveat(const char* path, uint8_t kind, UW base) {
    if (int c = targetcheck(path, kind)) return c;
    compact(0, -1);
    pfile_sweep(path);
    static PfileNew pending;
    int fd = pfile_newbeside(path, &pending);
    if (fd < 0) return errno == EMFILE ? LC_TOOMANYFILES : LC_NOTCREATED;
    ErrorCleanup guard;
    errclean_push(&guard, dropnew, &pending);
    bool outside;
    bool ok = wswrite(fd, kind, base, &outside);
    if (ok) ok = fdflushall(fd);
    errclean_pop(&guard);
    // an external workspace made meanwhile by someone else stays as it is
    int code = outside ? LC_MAPPED : LC_WRITEFAILED;
    if (ok && !pfile_install(&pending, path, kind == IK_EXTERNAL)) {
        ok = false;
        // A name the system refuses (too long, not a name it allows, a
        // folder by that name, no right to it) is a file that could not be
        // made, not a failed write.
        int e = errno;
        code = e == EEXIST && kind == IK_EXTERNAL ? LC_EXTEXISTS
               : e == ENAMETOOLONG || e == EINVAL || e == EISDIR || e == EACCES || e == EPERM || e == ENOTDIR ||
                       e == ENOENT || e == EROFS
                   ? LC_NOTCREATED
                   : LC_WRITEFAILED;
    }
    if (!ok) pfile_dropnew(&pending);
    // written and flushed already: what closing it says no longer counts
    close(fd);
    return ok ? 0 : code;
}

void closetemp(void* fd) { close(*static_cast<int*>(fd)); }

// The frames of the chain whose head word is *head, released as memory
// (nothing of them runs): the bottom frame of thread 0's chain is kept in
// *base instead.
void dropframes(W* head, W* base) {
    while (isref(*head)) {
        W h = *head;
        W* f = P(h);
        *head = f[F_LINK];
        f[F_LINK] = 0;
        if (pclass(f) == FC_BASE && !*base) *base = h;
        else _relpref(&h);
    }
}

// The state indicator of the copy (its space current) cut away: every
// thread's localised names get their global values back, every frame goes,
// and thread 0 is left alone and fresh, at the root.
void dropsi() {
    // The names hold the running chain's values and every other frame its
    // own, as between two time slices: swapped out, the names are global.
    si_swaplocals(0);
    thr_unsplice();
    W base = 0;
    dropframes(&rootarea[RW_SIHEAD], &base);
    for (W i = 0; i < thr_count(); i++) dropframes(&thr_at(i)[THR_SIHEAD], &base);
    rootarea[RW_SIHEAD] = base;
    // The copied records' semaphore handles are the running process's:
    // the fresh thread system forgets them without closing them.
    thr_reinit();
    // A save from another thread than 0 found thread 0's ⎕TRAP packed as it
    // left it: it is the fresh thread 0's again.
    si_trapunpack();
    if (W* root = rootns()) nssetcur(root);
}

// An error while the copy is cut back or saved: the workspace's own space
// again, the copy space gone.
void dropcopy(void*) {
    setspace(MAINSPACE);
    copyspace_free();
}

}  // namespace

int wssave(const char* path, uint8_t kind) {
    // blocks on their way back into the workspace are not saved
    if (!extvalue_takeback()) return LC_WRITEFAILED;
    return saveat(path, kind, MINPTR);
}

int wssave_copy(const char* path, uint8_t kind, UW base, bool withsi, int (*prepare)(void*), void* data) {
    if (int c = targetcheck(path, kind)) return c;
    if (!extvalue_takeback()) return LC_WRITEFAILED;
    compact(0, -1);
    // an external workspace is mapped at its own base, where no pocket area
    // can go with it
    if (kind == IK_EXTERNAL && isref(stateentry(XV_LIST))) return LC_EXTERNALISED;
    // The workspace as it stands goes through an unnamed file into the copy
    // space; there its state indicator is cut back, and the copy is saved.
    static int fd;
    fd = tmpfileopen();
    if (fd < 0) return errno == EMFILE ? LC_TOOMANYFILES : LC_NOTCREATED;
    ErrorCleanup guard;
    errclean_push(&guard, closetemp, &fd);
    bool outside;
    bool ok = wswrite(fd, IK_WS, MINPTR, &outside);
    int64_t size = ok ? lseek(fd, 0, SEEK_CUR) : -1;
    int code = ok && size > 0 && lseek(fd, 0, SEEK_SET) == 0 ? 0 : outside ? LC_MAPPED : LC_WRITEFAILED;
    if (!code) {
        ImageSource src{fd, nullptr, 0, false};
        code = wsloadcopy(&src, UW(size));
    }
    errclean_pop(&guard);
    close(fd);
    if (code) return code;
    ErrorCleanup copyguard;
    errclean_push(&copyguard, dropcopy, nullptr);
    setspace(COPYSPACE);
    if (!withsi) dropsi();
    // the session namespace is the session's, never the image's: with one
    // of its spaces current the image has its root current
    if (W* root = rootns(); root && nswithin(curns(), sessionns())) nssetcur(root);
    se_release();
    code = prepare ? prepare(data) : 0;
    // values of blocks whose last holders were cut back come into the copy
    if (!code && !extvalue_takeback()) code = LC_WRITEFAILED;
    if (!code) code = saveat(path, kind, base);
    setspace(MAINSPACE);
    errclean_pop(&copyguard);
    copyspace_free();
    return code;
}
