// Saving the workspace as an image file.
//
// The image is written to a new file beside the target, forced to the device
// and then renamed over the target, so that a failure or a crash at any moment
// leaves either the old file or the new one, never a mixture.  Pointers are
// rewritten to the image's base in a copy of each pocket on its way out: the
// live heap is never touched, so every pointer keeps its value whatever happens.
//
// An image without the session namespace is written from the workspace too,
// the pockets that only the namespace keeps left out (see "the session left
// out" below); only when releasing the namespace would do more than free
// them does it go through a copy of the workspace, which releases it for real.
#include "wsimage/wsfile.h"
#include "wsimage/externalise.h"
#include "wsimage/sespace.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "controls/textpropop.h"
#include "exec/fixfn.h"
#include "guiobj/guiplace.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pool.h"
#include "platform/pfile.h"
#include "platform/pposix.h"
#include "exec/options.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/weak_references.h"

namespace {

// ---- the session left out ---------------------------------------------------------------------
// The pockets that only the session namespace keeps are those a mark from
// the root area, made as the collector makes it, leaves unmarked when it
// passes over the session record's reference to the namespace.  The image
// goes without them: every reference above one moves down by the words left
// out below it (an odd number of words leaves a free word in their place,
// so that data keeps its boundary), and what they refer to goes with as
// many references fewer in its count.  The copy space releases the
// namespace for real instead when that would do more than free pockets: an
// instance with destructors, a namespace with weak references or an
// object, native resources, the last users of a shared constant, a name
// left to its tree, a destructor or back link left with one reference, a
// namespace kept that is not the current one or a parent of it (the test
// whether it is garbage), weak references into what goes, a current
// namespace inside it, GUI objects, externalised values.

// A pocket left out, and the words the image lacks below whatever lies past it.
struct Gone {
    W* at;
    W words;
    W less;
    bool freeword;   // a free word stays at the end of the run it ends
};
// A pocket kept with fewer references: the references that go.
struct Fewer {
    W* at;
    UW by;
};

// A growable native array; false when it cannot grow.
template <class T>
struct Grow {
    T* a = nullptr;
    UW n = 0, cap = 0;
    bool add(const T& v) {
        if (n == cap) {
            UW c = cap ? 2 * cap : 256;
            T* b = static_cast<T*>(std::realloc(a, c * sizeof(T)));
            if (!b) return false;
            a = b;
            cap = c;
        }
        a[n++] = v;
        return true;
    }
    void drop() {
        std::free(a);
        *this = Grow{};
    }
};

struct Cut {
    W* skip;            // the session record's word naming the namespace
    uint64_t* marks;    // one bit per heap word, at the pockets marked
    Grow<W*> stack;
    Grow<Gone> gone;
    Grow<Fewer> fewer;
    W* goneend;         // past the last pocket left out
    bool failed;        // out of native memory, or a reference that keeps it in the copy space
};
Cut cut;

void cutfree(void* = nullptr) {
    std::free(cut.marks);
    cut.stack.drop();
    cut.gone.drop();
    cut.fewer.drop();
    cut = Cut{};
}

bool inheap(W v) { return P(v) >= heapstart && P(v) < heapend; }
bool marked(const W* p) {
    UW w = UW(p - heapstart);
    return (cut.marks[w / 64] >> (w % 64)) & 1;
}

// Pocket kinds that hold no references.
bool norefs(const W* p) {
    uint32_t k = kindword(const_cast<W*>(p)) & KW_KIND;
    return k == PK_PLAIN || k == PK_DATA || k == PK_SIMPLE;
}

void markslot(W* slot, void*) {
    W v = *slot;
    if (!isref(v) || slot == cut.skip || !inheap(v)) return;
    W* q = P(v);
    UW w = UW(q - heapstart);
    if ((cut.marks[w / 64] >> (w % 64)) & 1) return;
    cut.marks[w / 64] |= uint64_t(1) << (w % 64);
    // the weak-reference vector's entries keep nothing
    if (slot == &stateentry(SE_WEAKREFS) || norefs(q)) return;
    if (!cut.stack.add(q)) cut.failed = true;
}

void visit(SlotFn fn, W* p) {
    W h = A(p);
    visitrefs(fn, &h, 0, nullptr);
}

// A reference of a pocket left out: what it names outside them loses it.
void fewerslot(W* slot, void*) {
    W v = *slot;
    if (!isref(v)) return;
    if (!inheap(v)) cut.failed = true;   // outside the heap: what the copy space says of it stands
    else if (marked(P(v)) && !cut.fewer.add(Fewer{P(v), 1})) cut.failed = true;
}

// A pocket left out whose release is only its freeing.
bool justfreed(W* p) {
    switch (pkind(p)) {
    case PK_FOREIGN:
    case PK_RESOURCE: return false;
    case PK_FRAME:
        if (ptag(p) == TAG_NAMESPACE) return !(p[NS_FLAGS] & (NSF_RESCUE | NSF_WEAK)) && !isref(p[NS_OBJECT]);
        return ptag(p) != TAG_DESTRUCTOR;
    default: return true;
    }
}

// A kept pocket that loses by references with no more done than lowering
// its count: no release hook runs on any of the drops.
bool quietdrops(W* p, UW by) {
    UW c = pcount(p);
    if (by >= c) return false;
    UW n = c - by;
    uint32_t k = pkind(p);
    if (k == PK_FRAME && pclass(p) == 5) {
        uint32_t tag = ptag(p);
        if (tag == TAG_DESTRUCTOR || tag == TAG_BACKLINK) return n >= 2;
        // the release test of a namespace stops at once at the current one and its parents
        if (tag == TAG_NSREF) return !isref(p[3]) || (ptag(P(p[3])) == TAG_NAMESPACE && nsincur(P(p[3])));
        return tag != TAG_NAMESPACE || nsincur(p);
    }
    if (k == PK_FRAME) return true;
    if (k == PK_SYMBOL && pwords(p) == POOLNODEWORDS) return n >= 2;
    if (k == PK_SYMBOL) {
        for (UW m = n; m < c && m <= reltable[k].threshold; m++)
            if (!sym_releasequiet(p, m)) return false;
        return true;
    }
    return n > reltable[k].threshold;
}

// The pockets only the session namespace keeps, and what they refer to,
// found for the heap as it stands (compacted, counts without the protected
// locals): false when the namespace must be released in the copy space.
bool cutfind() {
    W* se = sessionns();
    if (!se || nswithin(curns(), se) || isref(rootarea[RW_GUITABLE]) || isref(stateentry(XV_LIST))) return false;
    cut.skip = static_cast<W*>(pdata(P(stateentry(SE_SESSION)))) + 1;
    UW words = UW(heapend - heapstart);
    cut.marks = static_cast<uint64_t*>(std::calloc(words / 64 + 1, sizeof(uint64_t)));
    if (!cut.marks) return false;
    visit(markslot, rootarea);
    while (cut.stack.n && !cut.failed) visit(markslot, cut.stack.a[--cut.stack.n]);
    // the namespace loses the record's reference
    if (marked(P(*cut.skip)) && !cut.fewer.add(Fewer{P(*cut.skip), 1})) return false;
    W less = 0;
    for (W* b = heapstart; *b && !cut.failed; b += pwords(b)) {
        if (*b > 0 || marked(b)) continue;
        if (!justfreed(b)) return false;
        W n = pwords(b);
        less += n;
        // an odd run keeps a free word at its end
        W* next = b + n;
        bool freeword = (less & 1) && (*next >= 0 || marked(next));
        less -= freeword;
        if (!cut.gone.add(Gone{b, n, less, freeword})) return false;
        cut.goneend = next;
        visit(fewerslot, b);
    }
    if (cut.failed) return false;
    // weak references into what goes would name nothing
    W weak = stateentry(SE_WEAKREFS);
    if (isref(weak) && inheap(weak))
        for (W i = 0; i < P(weak)[4]; i++)
            if (W t = P(weak)[5 + i]; isref(t) && inheap(t) && !marked(P(t))) return false;
    Fewer* f = cut.fewer.a;
    UW n = cut.fewer.n;
    std::sort(f, f + n, [](const Fewer& x, const Fewer& y) { return x.at < y.at; });
    UW k = 0;
    for (UW i = 0; i < n; i++) {
        if (k && f[k - 1].at == f[i].at) f[k - 1].by++;
        else f[k++] = f[i];
    }
    cut.fewer.n = k;
    for (UW i = 0; i < k; i++)
        if (!quietdrops(f[i].at, f[i].by)) return false;
    return true;
}

// The words the image lacks below live pocket p; false when p is left out.
bool cutbelow(W* p, W* less) {
    const Gone* g = cut.gone.a;
    UW n = cut.gone.n;
    if (!n || p < g[0].at) {
        *less = 0;
        return true;
    }
    if (p >= cut.goneend) {
        *less = g[n - 1].less;
        return true;
    }
    UW j = UW(std::upper_bound(g, g + n, p, [](W* q, const Gone& x) { return q < x.at; }) - g);
    *less = g[j - 1].less;
    return p >= g[j - 1].at + g[j - 1].words;
}

// The pocket being rewritten and where its copy lies.
struct Rebase {
    const W* from;     // the live pocket (or the root area)
    W* to;             // its copy
    W lo, hi;          // the heap's extent
    W delta;           // base - heap start
    bool cutting;      // the session namespace is left out
    bool outside;      // a reference to memory outside the heap was met
    bool intocut;      // a reference to a pocket left out was met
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
    W less = 0;
    if (r->cutting) {
        if (slot == cut.skip) {
            r->to[off] = 0;
            return;
        }
        if (!cutbelow(P(v), &less)) r->intocut = true;
    }
    r->to[off] = v + r->delta - less * W(sizeof(W));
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
// With cutting, the pockets only the session namespace keeps are left out
// (cutfind found them) and *intocut is set when a reference names one.
bool writeheap(int fd, W* end, W delta, bool cutting, bool* outside, bool* intocut) {
    Out o{fd, 0, false};
    Rebase r{nullptr, nullptr, A(heapstart), A(heapend), delta, cutting, false, false};
    const Gone* gone = cut.gone.a;
    const Gone* goneend = gone + (cutting ? cut.gone.n : 0);
    const Fewer* fewer = cut.fewer.a;
    const Fewer* fewerend = fewer + (cutting ? cut.fewer.n : 0);
    W* run = heapstart;
    W* b = heapstart;
    for (; b < end && !o.failed && !r.outside && !r.intocut; b += pwords(b)) {
        bool left = gone < goneend && gone->at == b;
        bool lower = fewer < fewerend && fewer->at == b;
        if (*b > 0 || (norefs(b) && !left && !lower)) continue;
        putrun(&o, run, b);
        UW n = UW(pwords(b));
        run = b + n;
        if (left) {
            if ((gone++)->freeword) {
                *stageroom(&o, 1) = 1;
                o.used++;
            }
            continue;
        }
        W* to = stageroom(&o, n);
        std::memcpy(to, b, size_t(n) * 8);
        if (lower) to[1] -= W((fewer++)->by);
        r.from = b;
        r.to = to;
        W h = A(b);
        visitrefs(rebaseslot, &h, 0, &r);
        o.used += n;
        if (o.used >= STAGEWORDS) flushstage(&o);
    }
    if (!r.outside && !r.intocut) putrun(&o, run, b);
    *stageroom(&o, 1) = 0;
    o.used++;
    flushstage(&o);
    *outside = r.outside;
    *intocut = r.intocut;
    return !o.failed;
}

// The root area as the image holds it: references rebased, the registers'
// data pointers and cursors (native addresses) cleared.
bool rootimage(W side[ROOTWORDS], W delta, bool cutting) {
    std::memcpy(side, rootarea, sizeof rootarea);
    Rebase r{rootarea, side, A(heapstart), A(heapend), delta, cutting, false, false};
    W h = A(rootarea);
    visitrefs(rebaseslot, &h, 0, &r);
    for (int k = 1; k <= 11; k++) side[3 * k + 1] = side[3 * k + 2] = 0;
    side[0] = -128;
    return !r.outside && !r.intocut;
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
// With cutting, without the pockets only the session namespace keeps
// (*intocut set when a reference names one of them after all).
bool writeimage(int fd, uint8_t kind, UW base, bool cutting, bool* outside, bool* intocut) {
    uint64_t areas = 0;
    for (W r = stateentry(XV_LIST); isref(r); r = P(r)[4]) areas++;
    if (areas) base = UW(A(heapstart));
    // The free room after the last pocket is left out.
    W delta = W(base) - A(heapstart);
    W* last = heapend;
    for (W* b = heapstart; b < heapend; b += pwords(b))
        if (*b > 0 && b + *b == heapend) last = b;
    W less = cutting && cut.gone.n ? cut.gone.a[cut.gone.n - 1].less : 0;
    uint8_t header[WSHEADERBYTES];
    make_image_header(header, kind, base, (last - heapstart + 1 - less) * 8, 1 + areas, 0);
    static W side[ROOTWORDS];
    heapwalk(fn_dropnative);   // what only this process knows stays out of the file
    *intocut = false;
    *outside = !rootimage(side, delta, cutting);
    bool ok = !*outside && fwriteall(fd, header, sizeof header) && fwriteall(fd, side, sizeof side);
    // an external workspace's heap starts a page after its header, where it is mapped
    if (ok && kind == IK_EXTERNAL) {
        static const uint8_t zeros[4096 - WSHEADERBYTES - SIDEBLOCKBYTES] = {};
        ok = fwriteall(fd, zeros, sizeof zeros);
    }
    if (ok) ok = writeheap(fd, last, delta, cutting, outside, intocut) && !*outside && !*intocut;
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
bool wswrite(int fd, uint8_t kind, UW base, bool cutting, bool* outside, bool* intocut) {
    // what native code holds (a search waiting on its function) is not
    // written: the image's counts leave those references out, as they are
    // what the references written make them
    static Counted counted;
    counted = Counted{curspace(), true, kind == IK_EXTERNAL};
    ErrorCleanup guard;
    errclean_push(&guard, countsback, &counted);
    if (counted.linked) linkrefs(1);
    gc_localcounts(-1);
    bool ok = writeimage(fd, kind, base, cutting, outside, intocut);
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

// Under relocation stress an image written without the session namespace
// is read back through every check a load makes.
void cutcheck(int fd) {
    int64_t size = lseek(fd, 0, SEEK_END);
    ImageSource src{fd, nullptr, 0, false};
    int code = size > 0 && lseek(fd, 0, SEEK_SET) == 0 ? wsloadcopy(&src, UW(size)) : LC_NOTWS;
    copyspace_free();
    if (code) syserror(97, "code: %i ", code);
}

// The current space as an image at base, written into a new file that then
// takes path as its name.  What earlier saves to path left when they were
// stopped goes first.  With nose, without the session namespace: 1, nothing
// written, when the copy space must release it (cutfind).
int saveat(const char* path, uint8_t kind, UW base, bool nose = false) {
    if (int c = targetcheck(path, kind)) return c;
    compact(0, -1);
    ErrorCleanup cutguard;
    if (nose) {
        errclean_push(&cutguard, cutfree, nullptr);
        gc_localcounts(-1);
        bool found = cutfind();
        gc_localcounts(1);
        if (!found) {
            errclean_pop(&cutguard);
            cutfree();
            return 1;
        }
    }
    pfile_sweep(path);
    static PfileNew pending;
    int fd = pfile_newbeside(path, &pending);
    if (fd < 0) {
        if (nose) {
            errclean_pop(&cutguard);
            cutfree();
        }
        return errno == EMFILE ? LC_TOOMANYFILES : LC_NOTCREATED;
    }
    ErrorCleanup guard;
    errclean_push(&guard, dropnew, &pending);
    bool outside, intocut;
    bool ok = wswrite(fd, kind, base, nose, &outside, &intocut);
    if (ok) ok = fdflushall(fd);
    if (ok && nose && (DFLAGS & DF_STRESS)) cutcheck(fd);
    errclean_pop(&guard);
    if (nose) {
        errclean_pop(&cutguard);
        cutfree();
    }
    if (intocut) {
        // the copy space releases the namespace after all
        pfile_dropnew(&pending);
        close(fd);
        return 1;
    }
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

// Whether the workspace is ready to be saved whole: blocks on their way back
// into it are not saved, and the controls' texts and selections are saved as
// they are now, and so are the Forms' dock layouts.
bool readytosave() {
    if (!extvalue_takeback()) return false;
    textprop_syncall();
    gui_saveformlayouts();
    return true;
}

}  // namespace

int wssave(const char* path, uint8_t kind) {
    if (!readytosave()) return LC_WRITEFAILED;
    return saveat(path, kind, MINPTR);
}

int wssave_nose(const char* path) {
    if (!readytosave()) return LC_WRITEFAILED;
    int code = saveat(path, IK_WS, MINPTR, true);
    return code == 1 ? wssave_copy(path, IK_WS, MINPTR, true, nullptr, nullptr) : code;
}

int wssave_copy(const char* path, uint8_t kind, UW base, bool withsi, int (*prepare)(void*), void* data) {
    if (int c = targetcheck(path, kind)) return c;
    if (!readytosave()) return LC_WRITEFAILED;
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
    bool outside, intocut;
    bool ok = wswrite(fd, IK_WS, MINPTR, false, &outside, &intocut);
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
