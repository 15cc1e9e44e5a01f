// Loading a workspace image: the header checks, the one checking pass over
// every record, relocation, and the load and save messages.
#include "wsimage/wsfile.h"
#include "wsimage/externalise.h"
#include "wsimage/sespace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_packsrc.h"
#include "exec/bcformat.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/options.h"
#include "exec/saveplace.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "guiobj/guicheck.h"
#include "guiobj/guirebuild.h"
#include "guiobj/guitable.h"
#include "numeric/bid.h"
#include "memory/collect.h"
#include "memory/memo.h"
#include "memory/memory.h"
#include "memory/objsize.h"
#include "memory/pool.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "ole/tlibrec.h"
#include "platform/pfile.h"
#include "platform/pmem.h"
#include "platform/pnfs.h"
#include "platform/pposix.h"
#include "search/same.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/dmxrestore.h"
#include "state/event.h"
#include "state/guard.h"
#include "state/localise.h"
#include "state/nsroot.h"
#include "state/records.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/trap.h"
#include "state/weak_references.h"
#include "editor/jwmkeys.h"
#include "session/quadfx.h"
#include "session/scriptfile.h"
#include "sysfns/apfns.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadvar.h"

bool bcdropped;

// ---- messages ------------------------------------------------------------------------------------

const char16_t* loadmsg(int code) {
    static const char16_t* const texts[] = {
        u"Cannot perform operation with trace/edit windows open.",
        u"Cannot perform operation with variables shared.",
        u"Cannot perform operation with connection to external object in session namespace.",
        u"Cannot perform operation from within session namespace.",
        u"Cannot perform operation with session namespace in the state indicator.",
        u"Cannot perform operation with OLE clients attached.",
        u"Cannot perform operation with threads running.",
        u"Cannot perform operation with mapped files present.",
        u"Cannot perform operation when # is referenced by session namespace.",
        u"Cannot perform operation when session namespace is referenced by #.",
        u"Cannot perform operation with calls to or from external functions or certain callbacks.",
        u"Cannot perform operation with pendent compiled functions.",
        u"Cannot perform operation with external workspace.",
        u"Can't save over non-workspace.",
        u"You would overwrite a file which is not a WS or a SESSION.",
        u"Can't save - file could not be created.",
        u"Can't save - limit of open files already reached",
        u"Can't save - write failed (disk full?).",
        u"ws not found.",
        u" is not a ws.",
        u"ws too large.",
        u"Can't load with connection to shared or external variable in session object.",
        u"insufficient resources.",
        u"this WS requires a later version of the interpreter.",
        u"cannot load palvo edition workspaces.",
        u"Only workspaces saved with version 10.1 or greater\ncan be loaded into Quorel Vessa-64",
        u"Only aplcores/dumps from the same architecture can be loaded.",
        u"Can't load this old a VENTRO workspace into a UNICODE interpreter\n)LOAD and )SAVE the workspace with a "
        u"version 7.0 or later interpreter.",
        u"Can't load this old a 32bit workspace into a 64bit interpreter\n)LOAD and )SAVE the workspace with a "
        u"version 7.0 or later interpreter.",
        u"Can't save whilst \u2395DM contains references to session namespace",
        u"Can't load this old a workspace\n)LOAD and )SAVE the workspace with a version 6.2 or 6.3 interpreter.",
        u"Can't load this workspace it has an SI with very old pendent code.\n)COPY the workspace instead.",
        u"In post-mortem mode workspace must be compatible with APL version.\n",
        u"Cannot attempt to load a new workspace over a post-mortem workspace.\n",
        u"Workspace cannot be saved in post-mortem mode.\n",
        u"External workspace must not already exist.\n",
        u"This pre-version 7 workspace has the wrong byte order for this machine\n)LOAD and )SAVE the workspace on "
        u"an appropriate machine.",
        u"Workspace cannot be loaded",
        u"not found ",
        u"not copied ",
        u"Cannot load workspaces that are earlier than version 11.0",
        u"Workspace references externalised data",
        u"64-bit version is needed to load this workspace",
    };
    static_assert(sizeof texts / sizeof texts[0] == 43);
    return code <= -679 && code >= -721 ? texts[-code - 679] : nullptr;
}

// ---- reading -------------------------------------------------------------------------------------

size_t imageread(ImageSource* src, void* buf, size_t n) {
    if (src->fd >= 0) return freadall(src->fd, buf, n);
    if (n > src->left) n = src->left;
    if (n == 0) return 0;   // an empty image may have no bytes at all
    std::memcpy(buf, src->mem, n);
    src->mem += n;
    src->left -= n;
    return n;
}

// ---- the checking pass ---------------------------------------------------------------------------

namespace {

// Where pockets begin, and how many references each receives.
struct Check {
    W* heap;
    UW words;
    UW base;
    uint64_t* starts;     // one bit per heap word
    uint32_t* before;     // pockets that begin before each 64-word group
    uint32_t* refs;       // references found, per pocket in address order
    const W* pocket;      // the pocket whose references are offered
    W extent;             // its words (the root area's 129)
    bool bad;
    Check* areas;         // the pocket areas the heap may refer into
    int nareas;
    bool current = false; // records of the older layouts are refused
};

bool isstart(const Check* c, UW w) { return w < c->words && (c->starts[w / 64] >> (w % 64)) & 1; }

UW ordinal(const Check* c, UW w) {
    return c->before[w / 64] + UW(__builtin_popcountll(c->starts[w / 64] & ((uint64_t(1) << (w % 64)) - 1)));
}

// The heap or pocket area that holds address v (the heap when none does).
Check* holderof(Check* c, UW v) {
    Check* t = c;
    for (int i = 0; v - t->base >= t->words * 8 && i < c->nareas; i++) t = c->areas + i;
    return t;
}

// One reference word: it must lie inside the pocket that offers it and hold a
// code or the address of a pocket in use, in the heap or in a pocket area.
void checkslot(W* slot, void* data) {
    auto* c = static_cast<Check*>(data);
    if (slot < c->pocket || slot >= c->pocket + c->extent) {
        // The root visitor also offers the native chain of protected locals,
        // which the image does not hold.
        if (c->pocket != rootarea) c->bad = true;
        return;
    }
    UW v = UW(*slot);
    if (v < MINPTR) return;
    Check* t = holderof(c, v);
    UW off = v - t->base;
    if (v < t->base || off % 8 || !isstart(t, off / 8) || t->heap[off / 8] >= 0) {
        c->bad = true;
        return;
    }
    uint32_t& n = t->refs[ordinal(t, off / 8)];
    if (n < UINT32_MAX) n++;
}

}  // namespace

// Counts are bounded before they are used, so that no product overflows.
UW recordwords(W* p, UW n) {
    uint32_t kw = kindword(p);
    auto atleast = [n](UW k) { return k <= n ? k : 0; };
    switch (kw & KW_KIND) {
    case PK_SYMBOL: {
        // A name runs from the word after the links and value (and owner) to
        // its 0 unit, which must lie inside the pocket.
        UW at = kw & SYMK_OWNED ? 7 : 6;
        if (n <= at) return atleast(at);
        UW units = (n - at) * (kw & SYMK_WIDE ? 4 : 8);
        for (UW i = 0; i < units; i++) {
            uint32_t u = kw & SYMK_WIDE ? reinterpret_cast<const uint16_t*>(p + at)[i]
                                        : reinterpret_cast<const uint8_t*>(p + at)[i];
            if (!u) return n;
        }
        return 0;
    }
    case PK_REFVEC: return atleast(3 + ((kw >> 4) & 0xFFF));
    case PK_FUNCTION: {
        // an older layout has the words its flags and version say (the
        // oldest layout's kind word is converted before this); no later
        // layout is known
        uint32_t v = kw >> 28;
        if (v == 0 || v > 4) return 0;
        if (v == 4) return atleast(FNPOCKETWORDS);
        return atleast(v == 3 ? 11 : v == 2 ? 10 : kw & FPK_HASDECLS ? 9 : kw & FPK_HASUSER ? 8 : 6);
    }
    case PK_FRAME: {
        // a frame of 4 words has no count: only the classes that read none
        UW m = n >= 5 ? UW(p[4]) : 0;
        switch (pclass(p)) {
        case 2: return atleast(8);
        case 3: {
            uint32_t s = (kw >> 4) & 0xFF;
            UW k = kw >> 28 ? 24 : s == 8 || s == 9 ? 20 : s == 5 || s == 6 ? 19 : 13;
            return atleast(k);
        }
        case 4: {
            UW g = kw >> 28;
            UW first = 5 + (g < 2 ? g : 2);
            return m <= n / 3 ? atleast(first + 3 * m) : 0;
        }
        case 5:
            // a dfn record of the older layout: its locals (at most the 15
            // of the current one), then ten words
            if (((kw >> 4) & 0xFF) == 20 && !(kw >> 28)) return m <= 15 ? atleast(15 + m) : 0;
            return m <= n ? atleast(5 + m) : 0;
        case 9: return m <= n ? atleast(5 + m) : 0;
        case 7: return atleast(5);
        case 8: return atleast(14);
        default: return atleast(4);
        }
    }
    case PK_SUBTYPED: {
        // the oldest layout's kind word is converted before this
        if ((kw >> 28) == 0) return 0;
        switch ((kw >> 20) & 0xF) {
        case 1: {
            if (((kw >> 24) & 0xF) != 1) return atleast(7);
            if (n < 9) return 0;
            UW m = UW(p[8]);
            return m <= n ? atleast(9 + m) : 0;
        }
        case 2:
        case 4: return atleast(7);
        case 3:
        case 5: return atleast(6);
        default: return atleast(5);
        }
    }
    case PK_NESTED:
    case PK_SIMPLE: {
        uint32_t t = ptype(p), r = prank(p);
        if (t >= NTYPES || (t == ET_NESTED) != ((kw & KW_KIND) == PK_NESTED) || n < 3 + r) return 0;
        // No pocket of n words holds more than 64 elements a word.
        UW count = 1;
        for (uint32_t i = 0; i < r; i++) {
            UW d = pshape(p)[i];
            if (d && count > n * 64 / d) return 0;
            count *= d;
        }
        if (count > n * 64) return 0;
        return atleast(UW(arraywords(t, r, count)));
    }
    case PK_FOREIGN: {
        uint32_t s = (kw >> 4) & 0xF;
        return atleast(s == 2 ? 6 : s == 3 ? 4 : 5);
    }
    case PK_DERIVED: return atleast(6);
    case PK_RESOURCE: {
        switch ((kw >> 4) & 0xFFF) {
        case 2: case 9: case 10: case 11: case 14: case 15: case 19: case 23: case 13: case 22: return atleast(7);
        case 4: case 5: case 6: case 7: case 8: case 18: case 16: case 20: case 28: return atleast(6);
        case 27: return atleast(7);
        case 12: return atleast((kw >> 16) & 0xFF ? 13 : 9);
        case 17: return atleast(9);
        case 24: case 26: return atleast(13);
        case 25: case 29: return atleast(8);
        default: return atleast(4);
        }
    }
    case PK_ENTRYTABLE: {
        // its records, from word 4
        UW e = UW(p[3]) & 0xFFFF, width;
        switch ((kw >> 12) & 0xF) {
        case 0: case 3: width = 5; break;
        case 1: case 2: case 4: width = 6; break;
        default: return atleast(4);
        }
        return atleast(4 + width * e);
    }
    case PK_DATA: return atleast(3);   // code pockets are checked from their functions
    default: return 0;   // a root area, and the kinds that are never saved
    }
}

uint32_t kindlayout(uint32_t kw, UW words) {
    uint32_t kind = kw & KW_KIND;
    if (kind == PK_SUBTYPED && !(kw >> 28)) return 1u << 28 | (kw & 0xF0000) << 4 | (kw >> 1 & 0x7FF0) | kind;
    if (kind != PK_FUNCTION) return kw;
    if (!(kw >> 28)) kw = 1u << 28 | (kw & 0x10) << 16 | (kw & 0x3F0000) << 5 | (kw >> 1 & 0x7FF0) | kind;
    if (kw >> 28 == 1 && words >= 10) kw = (kw & 0x0FFFFFFFu) | 2u << 28;
    return kw;
}

namespace {

// A function's text: its symbol vector and its code pocket, without which
// it can be neither called nor shown.  The line table of the code pocket:
// every entry inside the pocket, and each line's last token byte after the
// previous one's and inside the token text, so that nothing reading a line
// leaves the pocket.
bool codesound(Check* c, W* fn) {
    auto at = [c](W v) {
        Check* t = holderof(c, UW(v));
        return t->heap + (UW(v) - t->base) / 8;
    };
    if (!isref(fn[FP_SYMVEC]) || !isref(fn[FP_CODE]) || pkind(at(fn[FP_SYMVEC])) != PK_REFVEC) return false;
    W* code = at(fn[FP_CODE]);
    if ((kindword(code) & KW_KIND) != PK_DATA) return false;
    UW bytes = UW(-*code) * 8, lines = codelines(code);
    if (24 + 4 * lines > bytes) return false;
    UW prev = 24 + 4 * lines - 1;
    for (uint32_t i = 0; i < lines; i++) {
        UW last = linelast(code, i);
        if (last <= prev || last >= bytes) return false;
        prev = last;
    }
    return true;
}

}  // namespace

namespace {

// The blocks of c tile its heap exactly; where pockets begin is noted.
bool tile(Check* c) {
    W* heap = c->heap;
    UW words = c->words;
    if (c->base < MINPTR || c->base % 8 || words > (UINT64_MAX - c->base) / 8) return false;
    UW groups = words / 64 + 1;
    c->starts = static_cast<uint64_t*>(std::calloc(groups, 8));
    c->before = static_cast<uint32_t*>(std::calloc(groups, 4));
    if (!c->starts || !c->before) return false;
    UW pockets = 0;
    for (UW i = 0; i < words;) {
        W s = heap[i];
        UW n = s < 0 ? UW(0) - UW(s) : UW(s);
        if (s == 0 || n > words - i || (s < 0 && n < 3)) return false;
        if (s < 0) {
            c->starts[i / 64] |= uint64_t(1) << (i % 64);
            pockets++;
        }
        i += n;
    }
    if (pockets > UINT32_MAX) return false;
    uint32_t run = 0;
    for (UW g = 0; g < groups; g++) {
        c->before[g] = run;
        run += uint32_t(__builtin_popcountll(c->starts[g]));
    }
    c->refs = static_cast<uint32_t*>(std::calloc(pockets + 1, 4));
    return c->refs;
}

// Every pocket's extent and references; a pocket area holds arrays only.
bool checkpockets(Check* c, bool area) {
    for (UW i = 0; i < c->words; i += pwords(c->heap + i)) {
        W* p = c->heap + i;
        if (*p > 0) continue;
        UW n = UW(-*p);
        if (!recordwords(p, n) || (area && !isarray(p))) return false;
        if (c->current && pkind(p) == PK_FUNCTION && kindword(p) >> 28 != 4) return false;
        c->pocket = p;
        c->extent = W(n);
        W h = A(p);
        visitrefs(checkslot, &h, 0, c);
        if (c->bad) return false;
    }
    return true;
}

// The weak-reference list's entries hold no counted reference (the
// collector leaves them out of its recount): they come off the references
// found.  State entry 55 holds that list or nothing.
bool weakuncounted(Check* c) {
    UW v = UW(rootarea[56 + SE_WEAKREFS]);
    if (v < MINPTR) return true;
    if (v - c->base >= c->words * 8) return false;
    W* l = c->heap + (v - c->base) / 8;
    if (kindword(l) != TAG_WEAKLIST) return false;
    // its entries are the references of its words 5 to 4 + word 4, checked already
    for (W i = 0; i < l[4]; i++) {
        if (UW(l[5 + i]) < MINPTR) continue;
        Check* t = holderof(c, UW(l[5 + i]));
        uint32_t& n = t->refs[ordinal(t, (UW(l[5 + i]) - t->base) / 8)];
        if (n && n < UINT32_MAX) n--;
    }
    return true;
}

// Each count is the references found, as the collector's recount makes it:
// one below would free a pocket still in use, one above keeps garbage for
// ever and fails the workspace check; a count that reads as negative is
// never made.
bool countsheld(const Check* c) {
    for (UW i = 0, k = 0; i < c->words; i += pwords(c->heap + i)) {
        if (c->heap[i] > 0) continue;
        if (UW(pcount(c->heap + i)) != c->refs[k++] || W(pcount(c->heap + i)) < 0) return false;
    }
    return true;
}

// Nesting in a pocket area is as deep as 8674⌶ makes it at most, and never
// a cycle: whatever takes an area's arrays back walks one native frame a
// level.  Each pocket's height (nested pockets on the longest path down from
// it) is found by a walk with a stack of its own.
constexpr uint32_t AREADEPTH = 10000, VISITING = UINT32_MAX;
bool areanesting(const Check* c) {
    UW groups = c->words / 64 + 1;
    UW pockets = c->before[groups - 1] + UW(__builtin_popcountll(c->starts[groups - 1]));
    // each pocket's height + 1; 0 while not reached
    auto* height = static_cast<uint32_t*>(std::calloc(pockets + 1, 4));
    struct Step {
        UW at, next;
    };
    auto* stack = static_cast<Step*>(std::malloc((AREADEPTH + 1) * sizeof(Step)));
    auto items = [c](UW at, UW* n) {
        *n = 0;
        return pkind(c->heap + at) == PK_NESTED ? nestedwords(c->heap + at, n) : nullptr;
    };
    auto pocketat = [c](UW v) { return (v - c->base) / 8; };
    bool ok = height && stack;
    for (UW i = 0; ok && i < c->words; i += pwords(c->heap + i)) {
        if (c->heap[i] > 0 || height[ordinal(c, i)]) continue;
        int top = 0;
        stack[0] = Step{i, 0};
        height[ordinal(c, i)] = VISITING;
        while (ok && top >= 0) {
            Step& s = stack[top];
            UW n;
            W* d = items(s.at, &n);
            if (s.next < n) {
                UW v = UW(d[s.next++]);
                if (v < MINPTR) continue;
                uint32_t& h = height[ordinal(c, pocketat(v))];
                if (h == VISITING || top + 1 > int(AREADEPTH)) ok = false;   // a cycle, or too deep
                else if (!h) {
                    h = VISITING;
                    stack[++top] = Step{pocketat(v), 0};
                }
                continue;
            }
            uint32_t below = 0;
            for (UW k = 0; k < n; k++)
                if (UW(d[k]) >= MINPTR) below = std::max(below, height[ordinal(c, pocketat(UW(d[k])))] - 1);
            uint32_t h = (d ? 1 : 0) + below;
            height[ordinal(c, s.at)] = h + 1;
            ok = h <= AREADEPTH;
            top--;
        }
    }
    std::free(height);
    std::free(stack);
    return ok;
}

void checkfree(Check* c) {
    std::free(c->starts);
    std::free(c->before);
    std::free(c->refs);
}

}  // namespace

// The heap and pocket areas: the areas' references stay inside each area.
static bool wsvalidate_areas(W* heap, UW words, UW base, Check* areas, int nareas, bool (*before)(void*), void* data,
                             bool current) {
    Check c{heap, words, base, nullptr, nullptr, nullptr, nullptr, 0, false, areas, nareas, current};
    bool ok = tile(&c);
    for (int i = 0; ok && i < nareas; i++) ok = tile(areas + i);
    for (int i = 0; ok && i < nareas; i++) ok = checkpockets(areas + i, true) && areanesting(areas + i);
    // the root area's references first
    if (ok) {
        c.pocket = rootarea;
        c.extent = ROOTWORDS;
        W h = A(rootarea);
        visitrefs(checkslot, &h, 0, &c);
        ok = !c.bad;
    }
    if (ok) ok = checkpockets(&c, false) && weakuncounted(&c);
    for (UW i = 0; ok && i < words; i += pwords(heap + i))
        if (heap[i] < 0 && (kindword(heap + i) & KW_KIND) == PK_FUNCTION) ok = codesound(&c, heap + i);
    if (ok && before) ok = before(data);
    if (ok) ok = countsheld(&c);
    for (int i = 0; ok && i < nareas; i++) ok = countsheld(areas + i);
    checkfree(&c);
    for (int i = 0; i < nareas; i++) checkfree(areas + i);
    return ok;
}

bool wsvalidate(W* heap, UW words, UW base, bool (*before)(void*), void* data) {
    return wsvalidate_areas(heap, words, base, nullptr, 0, before, data, true);
}

void rootforeignclear(W* root) {
    for (int k = 1; k <= 11; k++) root[3 * k + 1] = root[3 * k + 2] = 0;
    root[56 + SE_DEFERRED] = 0;
}

// ---- loading ---------------------------------------------------------------------------------------

namespace {

inline uint64_t le64(const uint8_t* b) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) v = v << 8 | b[i];
    return v;
}

void addslot(W* slot, void* data) {
    if (isref(*slot)) *slot += *static_cast<W*>(data);
}

// What the header says, checked: 0 or the refusal.
// The architecture byte's bits in which the writer differs from this system
// (legacy codes 8 to 15 translated first).
unsigned archdiff(uint8_t a) {
    static const uint8_t legacy[8] = {0x02, 0x12, 0x02, 0x12, 0x80, 0x90, 0x82, 0x92};
    if (a >= 8 && a <= 15) a = legacy[a - 8];
    return a ^ ARCHBYTE;
}
constexpr unsigned AD_SWAP = 0x80, AD_WIDEN = 0x20, AD_RECODE = 0x04;

// The revision an image was written in.
unsigned revisionof(const uint8_t* h) { return unsigned(h[2]) << 8 | h[3]; }
// The bytes of a word of the image's writer.
UW wordbytes(const uint8_t* h) { return archdiff(h[7]) & AD_WIDEN ? 4 : 8; }

// The revisions whose records wsupgrade brings up to date: from the oldest
// on, each changed only what its step converts.  No writer used 0x0B0E,
// 0x0B0F, 0x0B11 to 0x0BFF, 0x0C06 to 0x0CFF, 0x0D0B to 0x0DFF, 0x0E05 to
// 0x0EFF, 0x0F03 to 0x0FFF or 0x1004 to 0x10FF.
constexpr unsigned LASTCLASSREV = 0x0B08, OLDBIT30REV = 0x0B0C, NOAVUREV = 0x0B0D, LASTOF0B = 0x0B10, OLDESTUPGRADED = 0x0C00, LASTOF0C = 0x0C05, FIRSTOF0D = 0x0D00, LASTOF0D = 0x0D0A, LASTOF0E = 0x0E04, LASTOF10 = 0x1003, FIRSTOF11 = 0x1100,
                   LASTBEFORE = 0x1108;
bool upgradable(unsigned rev) {
    return rev == WSREVISION || (rev >= 0x0B00 && rev <= OLDBIT30REV) || rev == NOAVUREV || rev == LASTOF0B || (rev >= OLDESTUPGRADED && rev <= LASTOF0C) || (rev >= FIRSTOF0D && rev <= LASTOF0D) || (rev >= 0x0E00 && rev <= LASTOF0E) ||
           (rev >= 0x0F00 && rev <= 0x0F02) || (rev >= 0x1000 && rev <= LASTOF10) || (rev >= FIRSTOF11 && rev <= LASTBEFORE);
}

int headercheck(const uint8_t* h, UW* base, UW* heapbytes, UW* areas, uint8_t kind) {
    if (h[0] != WSMARK || h[1] != kind) return LC_NOTWS;
    unsigned rev = revisionof(h);
    if (rev < 0x0B00) return LC_TOOOLD;
    if (rev > WSREVISION) return h[2] == 0x63 ? LC_PALVO : LC_LATER;
    // Revisions before those upgraded and revisions no writer used need
    // conversions that are not part of this build: refuse them before
    // anything changes.
    unsigned d = archdiff(h[7]);
    if (!upgradable(rev)) return LC_CANNOTLOAD;
    UW m = wordbytes(h);
    *base = le64(h + 8);
    *heapbytes = le64(h + 16);
    uint64_t side = le64(h + 24);
    uint32_t count1 = uint32_t(h[32]) | uint32_t(h[33]) << 8 | uint32_t(h[34]) << 16 | uint32_t(h[35]) << 24;
    // pocket areas come only with a saved workspace of this system's words
    // and characters
    if (count1 != 1 && (kind != IK_WS || d & (AD_WIDEN | AD_RECODE))) return LC_NOTWS;
    *areas = count1 - 1;
    if (side != ROOTWORDS * m || count1 == 0 || *heapbytes < m || *heapbytes % m || *heapbytes > uint64_t(INT64_MAX) / 2)
        return LC_NOTWS;
    // widened, a heap takes twice its bytes at most
    if (MAXWS < 22528 || (*heapbytes - m) * (8 / m) > MAXWS - 22528) return LC_TOOLARGE;
    return 0;
}

// Decimals of the other byte order's writer are in the DPD encoding: each
// array of them becomes one of this system's encoding in place.  Whether any
// was converted (the order of shared constants then changes).
bool decimaldpd(UW words) {
    bool any = false;
    for (UW i = 0; i < words; i += pwords(heapstart + i)) {
        W* p = heapstart + i;
        if (*p >= 0 || (kindword(p) & 0xF0F) != (ET_DECF_DPD << 8 | PK_SIMPLE)) continue;
        auto* d = static_cast<BID_UINT128*>(pdata(p));
        for (UW k = 0, n = pocketcount(p); k < n; k++) d[k] = bid_dpd_to_bid128(d[k]);
        kindword(p) = (kindword(p) & ~0xF00u) | ET_DECF_BID << 8;
        any = true;
    }
    return any;
}

// The thread system (still at the writer's addresses) has the shape the
// scheduler reads without further checks: a list of thread records.
bool threadsane(UW base) {
    auto at = [&](W v) -> W* { return isref(v) ? heapstart + (UW(v) - base) / 8 : nullptr; };
    W* sys = at(stateentry(SE_THREADSYS));
    if (!sys || pwords(sys) < 8) return false;
    W* list = at(sys[5]);
    if (!list || pkind(list) != PK_FRAME || pwords(list) < 6 || list[4] < 1) return false;
    for (W i = 0; i < list[4]; i++) {
        W* t = at(list[5 + i]);
        if (!t || pwords(t) < THRWORDS) return false;
    }
    return true;
}

// Forget what the native side holds of the heap being replaced: nothing of
// it is released, the heap goes as a whole.
void forgetnative() {
    for (ProtectedLocal* l = prothead; l; l = l->next) l->pocket = l->data = l->cursor = 0;
    if (memhooks.memoclear) memhooks.memoclear();
}

// What an image holds that meant something only in the process that wrote
// it, or that nothing read from a file may be trusted with: whether stored
// code passed its check here, the kept search tables of bound functions and
// hashed arrays, and the dying dfn frames kept for reuse (their definitions
// may be gone from this workspace), and the function and localisation
// frames kept likewise, whether a function runs natively, and the COM
// pointers of type-library records (fetched again on first use).
W* droppocket(W* p) {
    fn_dropnative(p);
    if (void** com = istlibobj(p) ? tlb_comword(p) : nullptr) *com = nullptr;
    if (W* s = bc_slot(p); s && isref(*s)) {
        W* code = P(*s);
        kindword(code) &= ~KW_BCCHECKED;
        // code of another version than this interpreter runs is compiled again
        if (pocketcount(code) < 1 || static_cast<const int32_t*>(pdata(code))[0] != BC_VERSION) {
            bc_drop(p);
            bcdropped = true;
        }
    }
    searchforget(p);
    return p;
}
void droptransient() {
    if (isref(stateentry(SE_DFNSPARE))) _relpref(&stateentry(SE_DFNSPARE));
    stateentry(SE_DFNSPARE) = 0;
    si_dropspares();
    heapwalk(droppocket);
    ap_forgetloaded();
}

// After a load that failed half way, the root area and heap hold what was
// read so far: a clear workspace instead, with the session that was there.
void areasfree();
void failreset(void*) {
    widen_free();
    areasfree();
    // The memo slot may hold what the image brought, at the writer's
    // addresses or damaged: it goes with the heap, unwalked.
    stateentry(SE_MEMO) = 0;
    forgetnative();
    std::memset(rootarea, 0, sizeof rootarea);
    wsfresh();
    se_restore(SAVESPACE, true);
    spacefree(SAVESPACE);
}

}  // namespace

namespace {

bool poolstale;   // converted decimals changed the order of shared constants

// The pocket areas of the image being loaded: their blocks (each goes to the
// externalised value that it belongs to) and the writer's addresses.
struct LoadedAreas {
    ExtBlock** blocks;
    Check* checks;
    int n;
};
LoadedAreas loaded;

void areasfree() {
    for (int k = 0; k < loaded.n; k++)
        if (loaded.blocks[k]) extvalue_freeblock(loaded.blocks[k]);
    std::free(loaded.blocks);
    std::free(loaded.checks);
    loaded = LoadedAreas{};
}

// The count pocket-area records after the heap, each into a block of its
// own; their ranges must not meet the heap's or each other's.  0 or the code.
int readareas(ImageSource* src, UW count, UW base, UW words) {
    if (!count) return 0;
    if (count > UW(INT32_MAX)) return LC_NOTWS;
    for (UW i = 0; i < count; i++) {
        uint8_t head[SEGHEADERBYTES];
        SegmentRecord r;
        if (imageread(src, head, sizeof head) != sizeof head ||
            read_segment_header(head, sizeof head, &r) != SEGHEADERBYTES || r.kind != SK_AREA || r.sidebytes ||
            r.databytes % 8 || r.databytes < 32 || r.databytes - 8 > UW(MAXWS) || r.addr < MINPTR || r.addr % 8 ||
            r.addr > UINT64_MAX - r.databytes)
            return LC_NOTWS;
        UW n = r.databytes / 8 - 1;
        if (!(r.addr + r.databytes <= base || r.addr >= base + words * 8)) return LC_NOTWS;
        for (int k = 0; k < loaded.n; k++) {
            const Check& o = loaded.checks[k];
            if (!(r.addr + r.databytes <= o.base || r.addr >= o.base + o.words * 8 + 8)) return LC_NOTWS;
        }
        if (loaded.n % 16 == 0) {
            auto* b = static_cast<ExtBlock**>(std::realloc(loaded.blocks, size_t(loaded.n + 16) * sizeof(ExtBlock*)));
            if (b) loaded.blocks = b;
            auto* c = static_cast<Check*>(std::realloc(loaded.checks, size_t(loaded.n + 16) * sizeof(Check)));
            if (c) loaded.checks = c;
            if (!b || !c) return LC_TOOLARGE;
        }
        ExtBlock* b = extvalue_newblock(r.databytes);
        if (!b) return LC_TOOLARGE;
        loaded.blocks[loaded.n] = b;
        loaded.checks[loaded.n] = Check{b->begin, n, UW(r.addr), nullptr, nullptr, nullptr, nullptr, 0, false, nullptr, 0};
        loaded.n++;
        if (imageread(src, b->begin, size_t(r.databytes)) != r.databytes || b->begin[n] != 0) return LC_NOTWS;
    }
    return 0;
}

// Read the heap of an image (its header h and side block already read) into
// the current space, whose heap is empty, and make the side block its root
// area: converted from the other byte order when the writer's differs, then
// checked record by record.  0 or the load code.
// Dfn records of the older layout (kind word without bit 28): n locals from
// word 5 (n in word 4), then the ten words now kept in words 20-29.  Images
// up to this revision may hold them; the upgrade rebuilds them.
constexpr unsigned OLDDFNREV = 0x1103;
bool olddfn(W* p) { return pkind(p) == PK_FRAME && hastag(p, TAG_DFN) && !(kindword(p) >> 28); }

// Whether an image of a later revision holds one (nothing would rebuild it).
bool strayolddfn(unsigned rev, UW words) {
    if (rev <= OLDDFNREV) return false;
    for (UW i = 0; i < words; i += pwords(heapstart + i))
        if (heapstart[i] < 0 && olddfn(heapstart + i)) return true;
    return false;
}

// Space contexts: the current layout saves the namespace and the class view
// in its two slots (word 4 = 2); revisions up to OLDCTXREV saved the
// namespace alone in the one slot of the older layout (word 4 = 1), which
// their upgrade rebuilds.
constexpr unsigned OLDCTXREV = 0x0B0D;
bool oldctx(W* p) { return pkind(p) == PK_FRAME && hastag(p, TAG_SPACECTX) && p[4] < 2; }

// Revisions up to 0x0B06 kept namespace records of seven slots: words 5-11
// as now, without the release chain's link (word 12), the flags in word 12.
// The record made of one takes its parent, slots and flags; not being on a
// chain it had no link for, it is queued nowhere.  Once its references
// moved, the old one keeps the new one in word 5 alone under a tag of its
// own, so that nothing reads it as a namespace until it goes.
constexpr unsigned NS7REV = 0x0B06;
constexpr W NSSLOTS = 8, OLDNSSLOTS = 7;
constexpr uint32_t TAG_NSMOVED = PK_FRAME | 5u << 12 | 0xD4u << 4;

bool oldns(W* p) { return (hastag(p, TAG_NAMESPACE) && p[4] != NSSLOTS) || hastag(p, TAG_NSMOVED); }

// Whether the namespace records are of a layout revision rev may hold, each
// with its flags word inside it (what the checking pass left to this).
bool nslayouts(unsigned rev, UW words) {
    for (UW i = 0; i < words; i += pwords(heapstart + i)) {
        W* p = heapstart + i;
        if (p[0] > 0) continue;
        if (hastag(p, TAG_NSMOVED)) return false;
        if (!hastag(p, TAG_NAMESPACE)) continue;
        if (p[4] != NSSLOTS && !(p[4] == OLDNSSLOTS && rev <= NS7REV)) return false;
        if (pwords(p) < 6 + p[4]) return false;
    }
    return true;
}

// An instance part's words are read by position (its system-variable
// vector is checked and brought up to date as a namespace's is): each part
// has its four slots.
bool partlayouts(UW words) {
    for (UW i = 0; i < words; i += pwords(heapstart + i)) {
        W* p = heapstart + i;
        if (p[0] < 0 && hastag(p, TAG_INSTPART) && p[4] != IP_SLOTS) return false;
    }
    return true;
}

// Revisions before 0x1102 numbered GUI events otherwise: a GUI object's
// event list (word 10) from them cannot be renumbered in this build, so an
// image that holds one is refused rather than loaded with wrong events.
// Revisions up to 0x0E03 packed the flags of GUI objects otherwise (and
// kept the screen manager's state beside them): this build has no GUI
// objects to convert them for, so an image of one that holds any GUI
// object is refused.  Without one those steps change nothing.
constexpr unsigned OLDEVENTREV = 0x1101, OLDGUIREV = 0x0E03;
constexpr int GUI_EVENTS = 10;
bool oldgui(unsigned rev, UW words) {
    if (rev > OLDEVENTREV) return false;
    for (UW i = 0; i < words; i += pwords(heapstart + i)) {
        W* p = heapstart + i;
        if (p[0] < 0 && hastag(p, TAG_GUIOBJ) && (rev <= OLDGUIREV || (p[4] > GUI_EVENTS - 5 && p[GUI_EVENTS])))
            return true;
    }
    return false;
}

// Whether the image read holds function records of the older layouts or
// without their template, which its upgrade makes current.
bool oldfns;

// Revisions up to 0x0B0C kept bit 30 of a symbol node's kind word the other
// way round: every node but a tree's header (no right link, name U+FFFF) and
// the 6-word nodes of the shared constants has it toggled.
void symbit30(W* p, UW n) {
    if (n == POOLNODEWORDS) return;
    W at = kindword(p) & SYMK_OWNED ? SYM_NAME : SYM_NAME - 1;
    if (UW(at) >= n) return;   // the checking pass refuses it
    if (p[SYM_RIGHT] || (p[at] & 0xFFFF) != 0xFFFF) p[2] ^= W(SYMK_NET);
}

// The kind words of function records, subtyped records and symbol nodes in
// the layout their words have, before anything reads the records through
// them; the walk stops where a block does not fit the heap, which the
// checking pass refuses.
void kindlayouts(UW words, unsigned rev) {
    oldfns = false;
    for (UW i = 0, n; i < words; i += n) {
        W* p = heapstart + i;
        n = *p < 0 ? UW(0) - UW(*p) : UW(*p);
        // (a free block may be of one or two words)
        if (!*p || n > words - i || (*p < 0 && n < 3)) return;
        if (*p > 0) continue;
        if (pkind(p) == PK_SUBTYPED && !(kindword(p) >> 28)) p[2] = W(kindlayout(kindword(p), n));
        if (pkind(p) == PK_SYMBOL && rev <= OLDBIT30REV) symbit30(p, n);
        if (pkind(p) != PK_FUNCTION) continue;
        p[2] = W(kindlayout(uint32_t(p[2]), n));
        // no fix time without its flag (of the other byte order it is not
        // even converted)
        if (kindword(p) >> 28 == 4 && !(kindword(p) & FPK_HASUSER) && n > FP_FIXTIME) p[FP_FIXTIME] = 0;
        oldfns |= kindword(p) >> 28 < 4 || (n > FP_TEMPLATE && !p[FP_TEMPLATE]);
    }
}

int readheap(ImageSource* src, const uint8_t* h, W* side, UW* basep, UW* wordsp, UW heapbytes, UW areas) {
    UW base = *basep, words;
    bool widen = wordbytes(h) == 4, swap = archdiff(h[7]) & AD_SWAP;
    if (widen) {
        if (int c = widen_read(src, heapbytes / 4 - 1, swap, &words)) return c;
    } else {
        words = heapbytes / 8 - 1;
        W* at = words ? getspace(W(words)) : heapstart;
        W endword;
        if (at != heapstart) return LC_NOTWS;
        // filled whole at once: few page faults where the system has large pages
        pmem_largepages(heapstart, size_t(words) * 8);
        if (imageread(src, heapstart, words * 8) != words * 8 || imageread(src, &endword, 8) != 8) return LC_NOTWS;
    }
    if (int c = readareas(src, areas, base, words)) return c;
    // The registers' pockets are given back once relocated; the blocks of
    // the chain waiting to be freed are garbage here.
    rootforeignclear(side);
    side[0] = -128;
    side[1] = 0;
    std::memcpy(rootarea, side, ROOTWORDS * 8);
    // An image of the other byte order is converted record by record
    // before it is checked (a widened one before its references turn).
    if (swap && (!swap_root(rootarea, true) || !swap_heap(heapstart, words, true))) return LC_NOTWS;
    kindlayouts(words, revisionof(h));
    if (widen) {
        if (!widen_reloc(base, words)) return LC_NOTWS;
        base = WIDEBASE;
    }
    *basep = base;
    *wordsp = words;
    // the areas are laid out as heaps: converted in the same way
    for (int k = 0; swap && k < loaded.n; k++)
        if (!swap_heap(loaded.checks[k].heap, loaded.checks[k].words, true)) return LC_NOTWS;
    if (!wsvalidate_areas(heapstart, words, base, loaded.checks, loaded.n, nullptr, nullptr, false)) return LC_NOTWS;
    if (strayolddfn(revisionof(h), words)) return LC_NOTWS;
    if (!nslayouts(revisionof(h), words)) return LC_NOTWS;
    if (!partlayouts(words)) return LC_NOTWS;
    if (oldgui(revisionof(h), words)) return LC_CANNOTLOAD;
    poolstale = swap && decimaldpd(words);
    return 0;
}

// A value a constant may hold: an array, or a namespace or a reference to
// one.  A function's text shows it and its code pushes it as one.
bool constvalue(W* p) {
    return isarray(p) || (pkind(p) == PK_FRAME && (ptag(p) == TAG_NAMESPACE || ptag(p) == TAG_NSREF));
}

// A node of the shared-constant tree (any state) holding a value.
bool poolnode(W v) {
    if (!isref(v)) return false;
    W* n = P(v);
    return pwords(n) == POOLNODEWORDS && (kindword(n) & ~(3u << 25)) == POOLNODEKIND && isref(n[5]) &&
           constvalue(P(n[5]));
}

// No tree of 2^64 nodes kept balanced is deeper.
constexpr int POOLDEPTH = 96;

struct PoolWalk {
    UW budget;   // visits left: the pool nodes the heap holds
    W* prev;     // the last array in order
    bool sorted;
};

// The height of the subtree at v, -1 when it is no tree of pool nodes within
// the depth and the visits left; w->sorted false when its order or a balance
// is not what the tree needs.
int poolheight(W v, int depth, PoolWalk* w) {
    // The pool's code takes any non-zero link for a node.
    if (!v) return 0;
    if (!isref(v)) return -1;
    if (!poolnode(v) || depth > POOLDEPTH || !w->budget--) return -1;
    W* n = P(v);
    int hl = poolheight(n[3], depth + 1, w);
    if (hl < 0) return -1;
    if (w->prev && pool_compare(w->prev, P(n[5])) >= 0) w->sorted = false;
    if (!poolsettled(P(n[5]))) w->sorted = false;
    w->prev = P(n[5]);
    int hr = poolheight(n[4], depth + 1, w);
    if (hr < 0) return -1;
    int s = poolstate(n);
    if (s == POOL_LISTED || (s == 3 ? -1 : s) != hr - hl) w->sorted = false;
    return 1 + std::max(hl, hr);
}

// The shared constants as read (relocated): 1 when their tree can be used as
// it is, 0 when it must be sorted anew (a constant's data or a balance
// differs from what the tree says), -1 when the image is refused (a node that
// is none, a cycle, a tree too deep, a constant table that is no table of
// nodes).  Nothing is trusted before it is looked at.
int poolread() {
    W vec = rootarea[RW_POOL];
    if (isref(vec)) {
        W* t = P(vec);
        int m = int((kindword(t) >> 4) & 0xFFF);
        if (pkind(t) != PK_REFVEC || (m != NPOOLCONSTS && m != 5 && m != 10 && m != 12 && m != 13 && m != 14))
            return -1;
        for (int i = 0; i < m; i++)
            if (!poolnode(t[3 + i])) return -1;
    }
    W anchor = rootarea[RW_POOLANCHOR];
    if (!isref(anchor)) return 1;
    W* a = P(anchor);
    if (pwords(a) != POOLNODEWORDS || kindword(a) != POOLANCHORKIND) return -1;
    PoolWalk w{0, nullptr, true};
    for (W* p = heapstart; p < heapend; p += pwords(p))
        if (*p < 0 && poolnode(A(p))) w.budget++;
    if (poolheight(a[3], 1, &w) < 0) return -1;
    return w.sorted;
}

// Every pointer of the current space moved from the writer's base to the
// heap start; the shared constants in order again after a conversion, or
// when they are not as their tree says.  0 or the load code.
// A reference of the writer moved to where its heap or pocket area lies now.
struct Moves {
    UW base, words;   // the writer's heap
    W delta;
};
void moveslot(W* slot, void* data) {
    auto* m = static_cast<Moves*>(data);
    UW v = UW(*slot);
    if (v < MINPTR) return;
    if (v - m->base < m->words * 8) {
        *slot += m->delta;
        return;
    }
    for (int k = 0; k < loaded.n; k++) {
        const Check& c = loaded.checks[k];
        if (v - c.base <= c.words * 8) {
            *slot = A(loaded.blocks[k]->begin) + W(v - c.base);
            return;
        }
    }
}

int relocate(UW base, UW words) {
    W delta = A(heapstart) - W(base);
    if (loaded.n) {
        Moves m{base, words, delta};
        walkall(moveslot, &m);
        for (int k = 0; k < loaded.n; k++) {
            const Check& c = loaded.checks[k];
            for (UW i = 0; i < c.words; i += pwords(c.heap + i)) {
                if (c.heap[i] > 0) continue;
                W h = A(c.heap + i);
                visitrefs(moveslot, &h, 0, &m);
            }
        }
        // each area goes to its reference, which holds the writer's address
        UW* olds = static_cast<UW*>(std::malloc(size_t(loaded.n) * sizeof(UW)));
        if (!olds) return LC_TOOLARGE;
        for (int k = 0; k < loaded.n; k++) olds[k] = loaded.checks[k].base;
        bool ok = extvalue_attach(loaded.blocks, olds, loaded.n);
        std::free(olds);
        for (int k = 0; k < loaded.n; k++) loaded.blocks[k] = nullptr;
        areasfree();
        if (!ok) return LC_NOTWS;
    } else {
        if (!extvalue_attach(nullptr, nullptr, 0)) return LC_NOTWS;
        if (delta) walkall(addslot, &delta);
    }
    roving = freehint = heapstart;
    int pool = poolread();
    bool stale = poolstale;
    poolstale = false;
    if (pool < 0) return LC_NOTWS;
    if (!pool || stale) poolrebuild();
    return 0;
}

// Records of an older layout replaced by current ones: remake makes the
// current record of an old one (of words words at most), taking its
// references, and leaves the old one holding it in word at alone, where old
// still takes it; every slot that holds an old record then takes the
// current one instead, and the old one goes with its last reference.
struct Remake {
    bool (*old)(W* p);
    W words;
    W* (*remake)(W* p);
    int at = 5;
};

void replaceold(const Remake& r) {
    struct Count {
        const Remake* r;
        W words;
    } c{&r, 0};
    heapwalkdata([](W* p, void* d) {
        auto* c = static_cast<Count*>(d);
        if (c->r->old(p)) c->words += c->r->words + 1;
        return p;
    }, &c);
    if (!c.words) return;
    wsreserve(c.words);
    heapwalkdata([](W* p, void* d) {
        auto* r = static_cast<const Remake*>(d);
        if (r->old(p)) p[r->at] = A(r->remake(p));
        return p;
    }, const_cast<Remake*>(&r));
    wsreserveend();
    walkall([](W* slot, void* d) {
        auto* r = static_cast<const Remake*>(d);
        W v = *slot;
        if (!isref(v) || !r->old(P(v))) return;
        *slot = si_ref(P(v)[r->at]);
        _relpref(&v);
    }, const_cast<Remake*>(&r));
}

// The current dfn record takes the old one's link, locals and words.
W* remakedfn(W* p) {
    W n = p[4];
    W* q = dfn_new();
    q[F_LINK] = p[F_LINK];   // the references move
    std::memcpy(q + 5, p + 5, size_t(n) * sizeof(W));
    std::memcpy(q + DF_ENTRY, p + 5 + n, 10 * sizeof(W));
    std::memset(p + 5, 0, size_t(n) * sizeof(W));
    p[F_LINK] = 0;
    p[4] = 1;   // word 5 alone is visited
    return q;
}

void upg_dfnrecs() { replaceold(Remake{olddfn, DFNWORDS, remakedfn}); }

// A space context of the older layout becomes a current one in its place on
// the state indicator (or wherever it is held): the link and the saved
// namespace move, the class view is none, as for a context saved outside any
// class.  (The state-indicator link stays in word 3: the namespace goes to
// the current layout's word 5.)  Every new context is made before anything
// changes, so that running out of room leaves the image as it was.
W* remakectx(W* p) {
    W* q = si_newframe(MK_SPACECTX, CTXWORDS - 5, 2);
    q[F_LINK] = p[F_LINK];   // the references move
    q[CTX_NS] = p[5];
    p[F_LINK] = 0;
    return q;
}

void upg_spacectx() { replaceold(Remake{oldctx, CTXWORDS, remakectx}); }

// Function records of the older layouts (versions 1 to 3): the current one
// takes the words the old one has and gets the fix time and user, and the
// declarations word, empty where it had none.
bool oldfn(W* p) { return pkind(p) == PK_FUNCTION && kindword(p) >> 28 < 4; }

W* remakefn(W* p) {
    uint32_t kw = kindword(p), v = kw >> 28;
    W* q = getspace(FNPOCKETWORDS);
    pcount(q) = 1;
    kindword(q) = (kw & 0x0FFFFFFFu) | FPK_VERSION | FPK_HASUSER | FPK_HASDECLS;
    std::memset(q + 3, 0, (FNPOCKETWORDS - 3) * sizeof(W));
    auto take = [&](int w) {
        q[w] = p[w];
        p[w] = 0;
    };
    for (int w : {int(FP_SYMVEC), int(FP_CODE), int(FP_ATTR)}) take(w);
    if (kw & FPK_HASUSER) take(FP_USER), take(FP_FIXTIME);
    if (kw & FPK_HASDECLS) take(FP_DECLS);
    if (v >= 2) take(FP_TEMPLATE);
    if (v >= 3) take(FP_BYTECODE);
    kindword(p) = PK_FUNCTION | 1u << 28;   // word 5 alone is visited
    return q;
}

// ---- what revisions up to 0x1000 kept otherwise -----------------------------------------------

constexpr W NSVARS = 12, WSVARS = 9;

// Every pocket of the heap that take takes, in a vector the caller holds
// and releases (each item referenced), so that work on each may allocate;
// 0 when none.
W heapall(bool (*take)(W* p)) {
    struct Walk {
        bool (*take)(W* p);
        W n;
        W* at;
    } w{take, 0, nullptr};
    heapwalkdata([](W* p, void* d) {
        auto* w = static_cast<Walk*>(d);
        w->n += w->take(p);
        return p;
    }, &w);
    if (!w.n) return 0;
    W* v = getarray(ET_NESTED, 1, UW(w.n));
    w.at = static_cast<W*>(pdata(v));
    heapwalkdata([](W* p, void* d) {
        auto* w = static_cast<Walk*>(d);
        if (w->take(p)) *w->at++ = si_ref(A(p));
        return p;
    }, &w);
    return A(v);
}

bool nsrecord(W* p) { return hastag(p, TAG_NAMESPACE); }
W nsall() { return heapall(nsrecord); }

// A function record without its localisation template (the oldest layouts
// had none) gets the one its code says, as a fix makes it: without one a
// call would bind none of its names.
bool notemplate(W* p) { return pkind(p) == PK_FUNCTION && !p[FP_TEMPLATE] && isref(p[FP_CODE]); }
void fntemplates() {
    ProtectedLocal fns;
    protpush(&fns, heapall(notemplate));
    for (UW i = 0, n = isref(fns.pocket) ? pocketcount(P(fns.pocket)) : 0; i < n; i++) {
        W* t = fn_linetable(P(static_cast<W*>(pdata(P(fns.pocket)))[i]));
        P(static_cast<W*>(pdata(P(fns.pocket)))[i])[FP_TEMPLATE] = A(t);
    }
    protdrop(&fns);
}

bool nestedvector(W v) { return isref(v) && pkind(P(v)) == PK_NESTED && prank(P(v)) == 1; }

// A namespace's system-variable vector as those revisions kept it: wrapped
// in a one-item vector, or without ⎕DCT and ⎕FR (items 10 and 11), which
// came later.  The vector (unwrapped), or null when nothing can be made of it.
W* svold(W v) {
    if (!nestedvector(v)) return nullptr;
    W* p = P(v);
    if (pocketcount(p) == 1) {
        W item = static_cast<W*>(pdata(p))[0];
        if (!nestedvector(item)) return nullptr;
        p = P(item);
    }
    UW n = pocketcount(p);
    return n >= UW(SV_DCT) && n <= UW(NSVARS) ? p : nullptr;
}

// Whether what those revisions kept can be brought up to date: the nodes of
// the system variables, the workspace's vectors and each namespace's and
// instance part's.
bool svsound() {
    W nodes = rootarea[RW_SYSVARS];
    if (!isref(nodes) || pkind(P(nodes)) != PK_REFVEC || ((kindword(P(nodes)) >> 4) & 0xFFF) > UW(NSYSVARS)) return false;
    W ws = stateentry(SE_GLOBALVARS);
    if (!nestedvector(ws) || pocketcount(P(ws)) > UW(WSVARS)) return false;
    if (!svold(stateentry(SE_SYSVARS))) return false;
    for (W* p = heapstart; *p; p += pwords(p))
        if (W* sv = sysvarword(p); sv && *sv && !svold(*sv)) return false;
    return true;
}

// A system-variable vector in the current layout's 12 items, or none.
bool svlayout(W v) { return !v || (nestedvector(v) && pocketcount(P(v)) == UW(NSVARS)); }

// Whether the workspace's current system-variable vector and every
// namespace's and instance part's have that layout: ⎕IO, ⎕DCT and ⎕FR are
// read from them by position, unchecked.
bool svcurrent() {
    if (!svlayout(stateentry(SE_SYSVARS))) return false;
    for (W* p = heapstart; *p; p += pwords(p))
        if (W* sv = sysvarword(p); sv && !svlayout(*sv)) return false;
    return true;
}

// *slot, a nested vector, replaced by one of n items: its own first, then
// those of from (n items, read after the allocation) or empty ones.
void svgrow(W* slot, UW n, const W* from) {
    W* v = getarray(ET_NESTED, 1, n);   // the old vector read after the allocation
    W* old = P(*slot);
    UW k = pocketcount(old);
    W* d = static_cast<W*>(pdata(v));
    for (UW i = 0; i < n; i++) {
        W item = i < k ? static_cast<W*>(pdata(old))[i] : from ? from[i] : 0;
        d[i] = isref(item) ? si_ref(item) : item;
    }
    _relpref(slot);
    *slot = A(v);
}

// The system-variable vector in *slot brought to its 12 items, the missing
// ones the workspace's ⎕DCT and ⎕FR (in the 12-item vector from).
void svvector(W* slot, const W* from) {
    W* p = svold(*slot);
    if (!p) return;   // no vector of its own
    if (p != P(*slot)) {
        W inner = si_ref(A(p));
        _relpref(slot);
        *slot = inner;
    }
    if (pocketcount(p) < UW(NSVARS)) svgrow(slot, NSVARS, from);
}

// The system variables brought to the current layout (svsound holds): the
// missing nodes, the workspace's vector of 9 items, and every namespace's
// and instance part's vector of 12, whose new items take the workspace's
// ⎕DCT and ⎕FR.
void sv_upgrade() {
    sysvars_complete();
    if (pocketcount(P(stateentry(SE_GLOBALVARS))) < UW(WSVARS)) svgrow(&stateentry(SE_GLOBALVARS), WSVARS, nullptr);
    for (int i : {SV_WSDCT, SV_WSFR})
        if (W* slot = quadvarslot_try(i); slot && !isref(*slot)) sysvarreset(i);
    // Room for every vector that grows and for the items they lack, so that
    // nothing moves while the namespaces are walked.
    W* cur = svold(stateentry(SE_SYSVARS));
    W grow = 1 + (pocketcount(cur) < UW(NSVARS));
    for (W* p = heapstart; *p; p += pwords(p))
        if (W* sv = sysvarword(p); sv && *sv) grow += pocketcount(svold(*sv)) < UW(NSVARS);
    wsreserve(grow * arraywords(ET_NESTED, 1, UW(NSVARS)));
    // the items the namespaces lack: the current vector's own when it has
    // them, else the workspace's values
    W* lack = getarray(ET_NESTED, 1, UW(NSVARS));
    W* f = static_cast<W*>(pdata(lack));
    std::memset(f, 0, NSVARS * sizeof(W));
    cur = svold(stateentry(SE_SYSVARS));
    const W* ws = static_cast<W*>(pdata(P(stateentry(SE_GLOBALVARS))));
    bool whole = pocketcount(cur) == UW(NSVARS);
    W dct = whole ? static_cast<W*>(pdata(cur))[SV_DCT] : ws[6];
    W fr = whole ? static_cast<W*>(pdata(cur))[SV_FR] : ws[5];
    f[SV_DCT] = isref(dct) ? si_ref(dct) : 0;
    f[SV_FR] = isref(fr) ? si_ref(fr) : 0;
    svvector(&stateentry(SE_SYSVARS), f);
    for (W* p = heapstart; *p; p += pwords(p))
        if (W* sv = sysvarword(p); sv && *sv) svvector(sv, f);
    wsreserveend();
    W held = A(lack);
    _relpref(&held);
}

// Each namespace's symbol tree sorted anew: revisions up to this one
// ordered names otherwise.
constexpr unsigned UNSORTEDREV = 0x1000;
void sortalltrees() {
    ProtectedLocal spaces, tree;
    protpush(&spaces, nsall());
    protpush(&tree, 0);
    for (UW i = 0, n = isref(spaces.pocket) ? pocketcount(P(spaces.pocket)) : 0; i < n; i++) {
        W ns = static_cast<W*>(pdata(P(spaces.pocket)))[i];
        if (!isref(P(ns)[NS_TREE])) continue;
        tree.pocket = si_ref(P(ns)[NS_TREE]);
        sym_sortall(&tree.pocket);
        slotrelease(&tree.pocket);
    }
    protdrop(&tree);
    protdrop(&spaces);
}

// The ⎕AVU mapping in force before a load, by which the text of an image of
// the 8-bit character edition is translated.  A workspace whose ⎕AVU has no
// value (a damaged image may leave one) still loads others, by the default.
uint32_t avumap[AVUSIZE];
void avumapinforce() {
    if (!avu_valid()) {
        std::copy(avu_default, avu_default + AVUSIZE, avumap);
        return;
    }
    std::memcpy(avumap, avustack(AVU_PUSH)->codes, sizeof avumap);
    avustack(AVU_POP);
}

// The image's own ⎕AVU, when it holds one of 256 code points, replaces the
// mapping in force before the load.
void avumapofimage() {
    if (!avu_valid()) return;
    const AvuSnapshot* s = avustack(AVU_PUSH);
    bool sound = true;
    for (uint32_t c : s->codes) sound = sound && c <= 0x10FFFF;
    if (sound) std::memcpy(avumap, s->codes, sizeof avumap);
    avustack(AVU_POP);
}

// The text of an image of the 8-bit character edition (relocated into the
// current space) in Unicode; the symbol trees sorted anew by the new names;
// each thread's diagnostic record with its message buffer as this system
// keeps it.
void recode(const uint8_t* h) {
    if (!(archdiff(h[7]) & AD_RECODE)) return;
    avumapofimage();
    unicodeconvert(avumap);
    // the constants first: they are out of order until then
    poolrebuild();
    sortalltrees();
    for (W i = 0; threadlist() && i < threadlist()[4]; i++) dmx_upgrade(thr_at(i));
}

// Revisions up to NOAVUREV kept no ⎕AVU in the workspace or its
// namespaces: a load gives each the default mapping, a copy the mapping in
// force in the workspace it copies into.
void upg_avu(bool copy) {
    if (copy) {
        W* v = getarray(ET_INT32, 1, AVUSIZE);
        std::copy(avumap, avumap + AVUSIZE, static_cast<int32_t*>(pdata(v)));
        reg(REG_RIGHT).pocket = A(v);
    }
    avu_setall();
    slotrelease(&reg(REG_RIGHT).pocket);
}

// fn run on every namespace of the heap (it may allocate).
void eachns(void (*fn)(W* ns)) {
    ProtectedLocal spaces;
    protpush(&spaces, nsall());
    for (UW i = 0, n = isref(spaces.pocket) ? pocketcount(P(spaces.pocket)) : 0; i < n; i++)
        fn(P(static_cast<W*>(pdata(P(spaces.pocket)))[i]));
    protdrop(&spaces);
}

// The class records of namespaces held their linked vector bare.
void upg_nsnested() { eachns(convnslink); }

// Revisions up to 0x0D07 kept a saved ⎕TRAP and the namespaces of flag
// 0x800 (here the diagnostic ones) in layouts of their own, which this build
// has no conversion for: whether the image holds either.
constexpr unsigned OLDTRAPREV = 0x0D07;
bool oldtrapsorflags() {
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0) continue;
        if (hastag(p, TAG_NAMESPACE) && (p[NS_FLAGS] & NSF_DMX)) return true;
        if (pkind(p) != PK_FRAME || pclass(p) != FC_LOCALS) continue;
        // entries from word 5 or 6 in the frames' older layouts (made
        // current later on)
        uint32_t layout = kindword(p) >> 28;
        W* first = p + 5 + (layout < 2 ? layout : 2);
        for (W i = 0; i < p[LF_COUNT]; i++) {
            W* e = first + LE_WORDS * i;
            if (isref(e[LE_NODE]) && isref(e[LE_SAVED]) && symclass(P(e[LE_NODE])) == NC_SYS &&
                symsysnum(P(e[LE_NODE])) == UW(QV_TRAP))
                return true;
        }
    }
    return false;
}

// State entry 37: the version information bound executables take, one item
// for each kind of target; revisions before 0x0D05 kept one matrix, which
// the first two kinds and the fourth take.
constexpr int SE_VERSIONS = 37;
constexpr UW VERSIONKINDS = 7;
void upg_root37() {
    W s = stateentry(SE_VERSIONS);
    if (nestedvector(s) && pocketcount(P(s)) == VERSIONKINDS) return;
    W* v = getarray(ET_NESTED, 1, VERSIONKINDS);
    W* d = static_cast<W*>(pdata(v));
    std::memset(d, 0, VERSIONKINDS * sizeof(W));
    s = stateentry(SE_VERSIONS);   // after the allocation
    if (isref(s) && (pkind(P(s)) == PK_SIMPLE || pkind(P(s)) == PK_NESTED) && prank(P(s)) == 2)
        for (int i : {0, 1, 3}) d[i] = si_ref(s);
    if (isref(s)) _relpref(&stateentry(SE_VERSIONS));
    stateentry(SE_VERSIONS) = A(v);
}

// Revisions up to 0x0C01 kept symbol nodes in pockets larger than their
// names need: each named node is cut to its name (the checking pass found
// its 0 unit inside the pocket), the tail freed.
void upg_symtrim() {
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0 || pkind(p) != PK_SYMBOL) continue;
        uint32_t kw = kindword(p);
        W at = kw & SYMK_OWNED ? SYM_NAME : SYM_NAME - 1, unit = kw & SYMK_WIDE ? 2 : 1;
        if (pwords(p) <= at) continue;
        W len = 0;
        if (unit == 2)
            while (reinterpret_cast<const uint16_t*>(p + at)[len]) len++;
        else
            while (reinterpret_cast<const uint8_t*>(p + at)[len]) len++;
        splitoff(p, at + ((len + 1) * unit + 7) / 8);
    }
}

// Value references of sub-kind 11 kept a cached value in word 5 beside
// their value in word 3; revisions up to 0x0D01 could leave a stale one
// there, so the value takes its place again.
constexpr uint32_t VR_OLDMEMBER = 11;
constexpr int VR_CACHED = 5;
void upg_valref() {
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0 || pkind(p) != PK_RESOURCE || vrefkind(p) != VR_OLDMEMBER || pwords(p) <= VR_CACHED || !p[VR_CACHED])
            continue;
        si_drop(&p[VR_CACHED]);
        p[VR_CACHED] = si_ref(p[VR_VALUE]);
    }
}

// ---- what revisions up to 0x0B04 kept otherwise ----------------------------------------------

// Revisions up to this one made function-call frames without the caller's
// token offset, this build's last word: the old frame is the current one's
// first words (at most 24).
constexpr unsigned OLDFRAMEREV = 0x0B03;
bool oldcallframe(W* p) { return pkind(p) == PK_FRAME && pclass(p) == FC_FUNCTION && pwords(p) < FNFRAMEWORDS; }

// The current frame takes the old one's words, its references with them,
// and the words it lacked empty; the old one keeps only its link word,
// which holds the new frame.
W* remakeframe(W* p) {
    W n = pwords(p);
    W* q = getspace(FNFRAMEWORDS);
    pcount(q) = 1;
    std::memcpy(q + 2, p + 2, size_t(n - 2) * sizeof(W));
    std::memset(q + n, 0, size_t(FNFRAMEWORDS - n) * sizeof(W));
    std::memset(p + 3, 0, size_t(n - 3) * sizeof(W));
    return q;
}

void upg_frame25() { replaceold(Remake{oldcallframe, FNFRAMEWORDS, remakeframe, F_LINK}); }

// A name's property type (value reference of sub-kind 12) did not keep the
// name's node up to this revision: its word for it is empty.
bool oldproperty(W* p) {
    if (pkind(p) != PK_SYMBOL || pwords(p) <= POOLNODEWORDS || !isresource(p[SYM_VALUE], SUB_PROPTYPE)) return false;
    return !P(p[SYM_VALUE])[PT_SYMBOL];
}

// Each such property type takes its name's node, as a fix gives it: the
// class's, which a shared one's names in instances hold too, so those are
// seen after every other.
bool ininstance(W* node) {
    W* ns = kindword(node) & SYMK_OWNED && isref(node[SYM_OWNER]) ? nsderef(P(node[SYM_OWNER])) : nullptr;
    return ns && isnamespace(ns) && (ns[NS_FLAGS] & OOF_INSTANCE);
}
void upg_symref() {
    for (bool instances : {false, true})
        for (W* p = heapstart; *p; p += pwords(p))
            if (*p < 0 && oldproperty(p) && ininstance(p) == instances) P(p[SYM_VALUE])[PT_SYMBOL] = si_ref(A(p));
}

// Up to this revision a class's information vector (a namespace's word 10)
// had no item for the source file a line pragma names, its last, and a
// function record kept its declared names in a nested vector in word 8,
// which the localisation template made from its code holds now.
constexpr unsigned OLDINFOREV = 0x0B04;
// (a namespace of an older layout, a slot count other than 8 in word 4, is
// made current by its own step before this one)
bool shortinfo(W* p) {
    W* info = hastag(p, TAG_NAMESPACE) && p[4] == 8 ? ooinfo(p) : nullptr;
    return info && pocketcount(info) < UW(CI_ITEMS);
}

// A function record's word 8, where its layout has one.
W* declslot(W* p) {
    if (pkind(p) != PK_FUNCTION || (kindword(p) >> 28 < 4 && !(kindword(p) & FPK_HASDECLS))) return nullptr;
    return p + FP_DECLS;
}

void upg_ns11() {
    eachns([](W* ns) {
        if (shortinfo(ns)) ooinfoupgrade(ns);
    });
}

void upg_fnrec() {
    for (W* p = heapstart; *p; p += pwords(p))
        if (W* d = *p < 0 ? declslot(p) : nullptr; d && *d) si_drop(d);
}

// Those old records only in an image of a revision that may hold them, each
// in its old form: a frame, a property type's empty word and a vector short
// of its last item alone, and declared names in a nested vector.
bool oldrecords_sound(unsigned rev) {
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0) continue;
        if ((oldcallframe(p) || oldproperty(p)) && rev > OLDFRAMEREV) return false;
        if (shortinfo(p) && (rev > OLDINFOREV || pocketcount(ooinfo(p)) != UW(CI_ITEMS - 1))) return false;
        if (W* d = declslot(p); d && *d && (rev > OLDINFOREV || !nestedvector(*d))) return false;
    }
    return true;
}

// The steps of revisions up to 0x0B04, in the order they came; the current
// instance was kept otherwise up to 0x0B03, and is set again when used.
void upg_b03b04(unsigned rev) {
    if (rev <= OLDFRAMEREV) {
        upg_symref();
        upg_frame25();
        si_drop(&stateentry(SE_CURINST));
    }
    upg_ns11();
    upg_fnrec();
}

// ---- namespaces of the oldest revisions --------------------------------------------------------

W* remakens(W* p) {
    W n = p[4];
    W* q = getspace(NSWORDS);
    pcount(q) = 1;
    kindword(q) = kindword(p);
    std::memset(q + 3, 0, (NSWORDS - 3) * sizeof(W));
    q[NS_PARENT] = p[NS_PARENT];   // the references move
    q[4] = NSSLOTS;
    std::memcpy(q + 5, p + 5, size_t(n) * sizeof(W));
    q[NS_FLAGS] = p[5 + n] & ~NSF_QUEUED;
    p[NS_PARENT] = 0;
    std::memset(p + 5, 0, size_t(n) * sizeof(W));
    kindword(p) = TAG_NSMOVED;
    p[4] = 1;   // word 5 alone is visited
    return q;
}

// Every namespace record of the older layout replaced by a current one,
// every reference to it moved.  (The shared constants, which may hold
// namespaces, are put in order afterwards, by 0x0D02's step.)
void wsup_namespaces() { replaceold(Remake{oldns, NSWORDS, remakens}); }

// A weak reference holds no count: moved like a counted one it would free
// the old record while others still hold it.  Those revisions kept none to
// an old record.
bool weaktoold() {
    W list = stateentry(SE_WEAKREFS);
    if (!isref(list)) return false;
    W* l = P(list);
    for (W i = 0; i < l[4]; i++)
        if (isref(l[5 + i]) && oldns(P(l[5 + i]))) return true;
    return false;
}

// Revisions up to 0x0B02 kept a cached item in word 13 of each namespace's
// system-variable vector, where ⎕AVU is kept now (a vector of ten items or
// more; 0x0B0D's step gives each namespace its ⎕AVU).
constexpr unsigned NSCACHEREV = 0x0B02;
constexpr W NSCACHEWORD = 13;
void nscacherelease() {
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0 || !hastag(p, TAG_NAMESPACE) || !isref(p[NS_SYSVARS])) continue;
        W* v = P(p[NS_SYSVARS]);
        if (pwords(v) > NSCACHEWORD && pkind(v) == PK_NESTED && isref(v[NSCACHEWORD])) _relpref(&v[NSCACHEWORD]);
    }
}

// The steps of revisions 0x0B00 to 0x0B06 that come before every later one
// (those of 0x0B05 and 0x0B06 convert the namespace records that 0x0B00's
// already converted: done once, first, as no later step reads a slot that
// moved).  Revisions up to 0x0B01 kept in state entry 38 what the release
// chain's head replaced; their GUI objects of storage kind T and the tree
// of GUI records are refused with every GUI object of those revisions.
// 0 or the load code.
constexpr unsigned NOCHAINREV = 0x0B01;
int upg_0b(unsigned rev) {
    if (rev > NS7REV) return 0;
    if (weaktoold()) return LC_NOTWS;
    if (rev <= NOCHAINREV && isref(stateentry(SE_NSCHAIN))) _relpref(&stateentry(SE_NSCHAIN));
    wsup_namespaces();
    if (rev <= NSCACHEREV) nscacherelease();
    return 0;
}

// Revisions up to 0x0B08 kept a class (namespace flag 8) without its own
// part: its class information's parts chain was empty.  The part is made
// of the namespace, its tree and its system-variable vector, as a class's
// own part is made now: the namespace keeps its tree, which the part shares
// (a copy takes the class's members from it).  A class with parts is left
// alone.
W* ownparts(W* ns) {
    if (!(ns[NS_FLAGS] & NSF_CLASS)) return nullptr;
    W* info = ooinfo(ns);
    return info && pocketcount(info) > UW(CI_PARTS) ? static_cast<W*>(pdata(info)) + CI_PARTS : nullptr;
}

W* wsup_classes(W* ns) {
    if (W* parts = ownparts(ns); !parts || *parts) return ns;
    W* part = ooownpartnew(ns);
    ns = P(part[IP_CLASS]);
    *ownparts(ns) = A(part);   // its one reference
    return ns;
}


// Revisions up to 0x0B0A kept a class's field in a value reference of
// sub-kind 11 of eight words: words 3-6 those of this build's field record
// (the value, the builder's two words, the trigger list), word 7 its
// attributes, and no word naming its own symbol.  Each slot that holds one
// gets a field record of its own that names the symbol whose value the old
// one is (0 when no symbol holds it: such a field is reached by no name, and
// nothing reads its symbol), and the old one goes with its last reference.
constexpr unsigned OLDFIELDREV = 0x0B0A;
constexpr int OLDFIELD_ATTR = 7;

bool oldfield(W v) { return isref(v) && pkind(P(v)) == PK_RESOURCE && vrefkind(P(v)) == VR_OLDMEMBER; }

// The named symbol nodes whose value is an old field, by the field's address;
// found before any slot changes, so that each new record can name its symbol.
struct FieldHolder {
    W old;
    W* node;
};
struct FieldHolders {
    FieldHolder* at;
    size_t n;
};

bool fieldholder(W* p) { return pkind(p) == PK_SYMBOL && pwords(p) > POOLNODEWORDS && oldfield(p[SYM_VALUE]); }

// The node for the slot: the slot's own node when it is one's value, else
// the first that holds the same field.
W* holderfor(const FieldHolders* h, W* slot) {
    const FieldHolder* from = std::lower_bound(h->at, h->at + h->n, *slot,
                                               [](const FieldHolder& e, W v) { return e.old < v; });
    W* node = nullptr;
    for (const FieldHolder* e = from; e < h->at + h->n && e->old == *slot; e++) {
        if (&e->node[SYM_VALUE] == slot) return e->node;
        if (!node) node = e->node;
    }
    return node;
}

void wsup_vrefslot(W* slot, void* data) {
    W v = *slot;
    if (!oldfield(v)) return;
    W* r = getspace(FIELDWORDS);   // within the reserve: nothing moves
    pcount(r) = 1;
    kindword(r) = PK_RESOURCE | SUB_FIELD << 4;
    W* old = P(v);
    for (int i = FLD_VALUE; i <= FLD_TRIGGERS; i++) r[i] = si_ref(old[i]);
    r[FLD_ATTR] = pwords(old) > OLDFIELD_ATTR ? old[OLDFIELD_ATTR] : 0;
    W* node = holderfor(static_cast<const FieldHolders*>(data), slot);
    r[FLD_SYMBOL] = node ? si_ref(A(node)) : 0;
    *slot = A(r);
    _relpref(&v);
}

// A shared field was one old record held by its class's node and by each
// instance's: given a record each, an assignment through one would not be
// seen through the others.  Each instance's node takes the class node's new
// record in place of its own (which goes; nothing is allocated).
bool instancenode(W* node) {
    W* ns = isref(node[SYM_OWNER]) ? nsderef(P(node[SYM_OWNER])) : nullptr;
    return ns && hastag(ns, TAG_NAMESPACE) && (ns[NS_FLAGS] & OOF_INSTANCE);
}

void sharedfields(const FieldHolders* h) {
    for (size_t at = 0, end; at < h->n; at = end) {
        W* shared = nullptr;
        for (end = at; end < h->n && h->at[end].old == h->at[at].old; end++)
            if (!shared && !instancenode(h->at[end].node)) shared = h->at[end].node;
        if (!shared) continue;
        for (size_t k = at; k < end; k++) {
            W* slot = &h->at[k].node[SYM_VALUE];
            if (!instancenode(h->at[k].node) || *slot == shared[SYM_VALUE]) continue;
            _relpref(slot);
            *slot = si_ref(shared[SYM_VALUE]);
        }
    }
}

// false when an old field holds another (or itself) in words 3-6: each of
// its copies would hold one more old field to replace than the room made.
bool wsup_vrefslots() {
    for (W* p = heapstart; *p; p += pwords(p))
        if (*p < 0 && oldfield(A(p)))
            for (int i = FLD_VALUE; i <= FLD_TRIGGERS; i++)
                if (oldfield(p[i])) return false;
    W slots = 0;
    walkall([](W* slot, void* d) { *static_cast<W*>(d) += oldfield(*slot); }, &slots);
    if (!slots) return true;
    wsreserve(slots * (FIELDWORDS + 1));
    FieldHolders h{nullptr, 0};
    heapwalkdata([](W* p, void* d) {
        static_cast<FieldHolders*>(d)->n += fieldholder(p);
        return p;
    }, &h);
    h.at = static_cast<FieldHolder*>(std::malloc((h.n + 1) * sizeof(FieldHolder)));
    if (!h.at) {
        wsreserveend();
        aplerror(ERR_WSFULL, 0, 0, "load", __LINE__);
    }
    h.n = 0;
    heapwalkdata([](W* p, void* d) {
        auto* h = static_cast<FieldHolders*>(d);
        if (fieldholder(p)) h->at[h->n++] = FieldHolder{p[SYM_VALUE], p};
        return p;
    }, &h);
    std::stable_sort(h.at, h.at + h.n, [](const FieldHolder& a, const FieldHolder& b) { return a.old < b.old; });
    walkall(wsup_vrefslot, &h);
    sharedfields(&h);
    std::free(h.at);
    wsreserveend();
    return true;
}

// The records of an image of revision rev (relocated into the current
// space) brought up to date, step by step in the order the revisions changed
// them: an image enters at its own revision's step and runs every later one.
// A copy leaves what only the loaded workspace itself uses.  0, or the code
// of an image whose records cannot be brought up to date (nothing changed).
int wsupgrade(unsigned rev, bool copy) {
    // before anything reads a namespace's flags
    if (int c = upg_0b(rev)) return c;
    if (rev <= 0x1000 && !svsound()) return LC_CANNOTLOAD;
    if (rev > 0x1000 && !svcurrent()) return LC_NOTWS;
    if (rev <= OLDTRAPREV && oldtrapsorflags()) return LC_CANNOTLOAD;
    if (!oldrecords_sound(rev)) return LC_NOTWS;
    if (rev <= OLDINFOREV) upg_b03b04(rev);
    if (rev <= OLDFIELDREV && !wsup_vrefslots()) return LC_NOTWS;
    if (rev <= OLDCTXREV) upg_spacectx();
    if (rev <= 0x0C01) upg_symtrim();
    // (0x0C02 to 0x0D00 changed the system variables: their upgrade below)
    if (rev <= 0x0D01) upg_valref();
    // the shared constants were ordered otherwise (0x0D03 changed only the
    // system tables, this build's fixed root words)
    if (rev <= 0x0D02) poolrebuild();
    if (rev <= 0x0D04) upg_root37();
    // Revisions up to 0x0E00 kept numbers in state entries 26 and 27 that
    // mean nothing here.  (Their system tables are this build's fixed root
    // words, which the checking pass found sound.)
    if (rev <= 0x0E00) stateentry(26) = stateentry(SE_STATEFLAGS) = 0;
    // 0x0E01's and 0x0E04's steps are every load's: compiled code of another version is
    // dropped (droptransient), function records (here) and dfn records (at
    // 0x1103) of the older layouts are rebuilt.
    // Before anything reads a function's words:
    if (oldfns) {
        replaceold(Remake{oldfn, FNPOCKETWORDS, remakefn});
        fntemplates();
    }
    if (rev <= 0x0F00) upg_nsnested();
    if (rev <= UNSORTEDREV) {
        sv_upgrade();
        // (once their vectors have the current layout)
        if (rev <= NOAVUREV) upg_avu(copy);
        if (!copy) sortalltrees();
    }
    // (a class's part takes the namespace's system-variable vector as its
    // upgrade left it)
    if (rev <= LASTCLASSREV) eachns([](W* ns) { wsup_classes(ns); });
    // namespace flags 0x200 and 0x400 meant something before
    if (rev <= 0x1001 && !copy)
        for (W* p = heapstart; *p; p += pwords(p))
            if (*p < 0 && hastag(p, TAG_NAMESPACE)) p[NS_FLAGS] &= ~W(0x600);
    if (rev <= 0x1002)
        for (W* p = heapstart; *p; p += pwords(p)) {
            if (*p > 0) continue;
            // bit 10 of a symbol node is the trigger mark now
            if (pkind(p) == PK_SYMBOL) kindword(p) &= ~SYMK_TREEMARK;
            // arrays were kept in pockets larger than they need
            trimarray(p);
        }
    // (0x1003 to 0x1101 renumbered GUI events: readheap refused any)
    // a link record's cached object is made again when it is used
    if (rev <= 0x1102) linkobjclear();
    if (rev <= OLDDFNREV) upg_dfnrecs();
    if (rev <= 0x1104) {
        // arrays its writer flagged narrowest although it narrowed less
        for (W* p = heapstart; *p; p += pwords(p))
            if (*p < 0 && pkind(p) == PK_SIMPLE && (kindword(p) & KW_NARROWEST)) {
                kindword(p) &= ~KW_NARROWEST;
                squeeze_array(p);
            }
        poolrebuild();
    }
    if (rev <= 0x1105) si_upgradeframes1();
    if (rev <= 0x1106) {
        // script files' time stamps were kept in seconds
        for (W* p = heapstart; *p; p += pwords(p))
            if (*p < 0 && pkind(p) == PK_FRAME && ptag(p) == frametag(FC_MARKER, SUB_SCRIPTFILE) && pwords(p) > SF_TIMEHI) {
                uint64_t t = (uint64_t(uint32_t(p[SF_TIMELO])) | uint64_t(p[SF_TIMEHI]) << 32) * 1000;
                p[SF_TIMELO] = W(t & 0xFFFFFFFF);
                p[SF_TIMEHI] = W(t >> 32);
            }
    }
    if (rev <= 0x1107) si_upgradeframes2();
    return 0;
}

// Revisions up to this one kept code of an older token format: a load fixes
// every function afresh once the workspace is complete (a copy leaves them:
// )COPY fixes what it brings in).
constexpr unsigned OLDTOKENREV = 0x0C00;

// The namespace that a function's name (line 0's label) belongs to, or null.
W* fnspace(W* fn) {
    W* code = fncode(fn);
    W* names = P(fn[FP_SYMVEC]);
    uint32_t label = codelines(code) ? linelabelcode(code, 0) : 0;
    if (!label || UW(labelindex(label)) >= symveccount(names)) return nullptr;
    W node = names[3 + labelindex(label)];
    if (!isref(node) || pkind(P(node)) != PK_SYMBOL || !(kindword(P(node)) & SYMK_OWNED)) return nullptr;
    W owner = P(node)[SYM_OWNER];
    W* ns = isref(owner) ? nsderef(P(owner)) : nullptr;
    return ns && isnamespace(ns) ? ns : nullptr;
}

bool oldtokens(W* p) { return pkind(p) == PK_FUNCTION && isref(p[FP_CODE]) && (kindword(fncode(p)) & CPK_FORMAT) != CPK_FORMAT; }

// The function in slot fixed afresh, its names bound in its own namespace
// (for a class's member the class's); in the current one when its name has
// none.
void fn_refixold(W* slot) {
    W* ns = fnspace(P(*slot));
    if (ns) {
        nspush();
        nssetcur(ns);
    }
    guarded([slot] { fnupgrade(slot); });
    if (ns) nspop();
}

}  // namespace

void fn_refixall(int flag) {
    if (flag) aplerror(ERR_NONCE, 0, 0, "load", __LINE__);
    ProtectedLocal fns, one;
    protpush(&fns, heapall(oldtokens));
    protpush(&one, 0);
    for (UW i = 0, n = isref(fns.pocket) ? pocketcount(P(fns.pocket)) : 0; i < n; i++) {
        one.pocket = static_cast<W*>(pdata(P(fns.pocket)))[i];
        fn_refixold(&one.pocket);
    }
    one.pocket = 0;
    protdrop(&one);
    protdrop(&fns);
}

namespace {

// Revisions 0x0B09 to 0x0B0B could keep a name's owner (word 6) wrapped in
// a 6-word symbol node of no class whose value (word 5) is the namespace
// reference this build keeps there: each such owner is the reference
// itself again, before the names are checked (which take no other owner),
// and a wrapper goes with its last reference.  A later revision's wrapped
// owner stays and is refused there.
constexpr unsigned FIRSTWRAPREV = 0x0B09, LASTWRAPREV = 0x0B0B;

bool nsrefwrapper(W v) {
    if (!isref(v)) return false;
    W* w = P(v);
    return kindword(w) == PK_SYMBOL && pwords(w) == POOLNODEWORDS && isref(w[SYM_VALUE]) &&
           hastag(P(w[SYM_VALUE]), TAG_NSREF);
}

void upg_nsrefunwrap() {
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0 || pkind(p) != PK_SYMBOL || !(kindword(p) & SYMK_OWNED) || !nsrefwrapper(p[SYM_OWNER])) continue;
        W* w = P(p[SYM_OWNER]);
        p[SYM_OWNER] = si_ref(w[SYM_VALUE]);
        // (a symbol node's release would take it for a node of a tree)
        if (--pcount(w)) continue;
        _relpref(&w[SYM_VALUE]);
        freespace(w);
    }
}

// Every space context (relocated) in a layout its revision wrote, each slot
// a namespace or none: another count leaves a context that restoring reads
// past, and restoring one that saves anything else fails, as does the
// cut-back of that failure, without end.
bool ctxsound(unsigned rev) {
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0 || pkind(p) != PK_FRAME || !hastag(p, TAG_SPACECTX)) continue;
        if (p[4] != 2 && (p[4] != 1 || rev > OLDCTXREV)) return false;
        for (W i = 5; i < 5 + p[4]; i++)
            if (p[i] && !(isref(p[i]) && isnamespace(P(p[i])))) return false;
    }
    return true;
}

// The heap read (and checked) relocated, its names checked: 0 or the code.
// Names in the order of the searches come with this system's names, from
// a revision whose trees the load does not sort anew.
int placed(const uint8_t* h, UW base, UW words) {
    if (int c = relocate(base, words)) return c;
    // the root and the current namespace, which the names are found through
    for (W* ns : {rootns(), curns()})
        if (!ns || !isnamespace(ns)) return LC_NOTWS;
    if (revisionof(h) >= FIRSTWRAPREV && revisionof(h) <= LASTWRAPREV) upg_nsrefunwrap();
    if (!ctxsound(revisionof(h))) return LC_NOTWS;
    bool wide = !(archdiff(h[7]) & AD_RECODE);
    return names_sound(wide, wide && revisionof(h) > UNSORTEDREV) ? 0 : LC_NOTWS;
}

// Every packed script source has its form (its lines expand only when they
// are read).
bool packedsources_sound() {
    for (W* p = heapstart; *p; p += pwords(p))
        if (*p < 0 && ispackedsrc(A(p)) && !packedsrc_sound(p)) return false;
    return true;
}

// Marks the walk over the shared constants' tree leaves on its nodes for the
// span of the walk.
constexpr uint32_t POOLSEEN = 1u << 31;

// The nodes of the tree under link, each marked once: false when one is
// met again, is in list form or lies deeper than any balanced tree.
bool pooltreemark(W link, int depth) {
    if (!isref(link)) return true;
    W* n = P(link);
    if (depth > POOLDEPTH || (kindword(n) & POOLSEEN) || poolstate(n) == POOL_LISTED) return false;
    kindword(n) |= POOLSEEN;
    return pooltreemark(n[3], depth + 1) && pooltreemark(n[4], depth + 1);
}

// A release takes every six-word symbol pocket for the anchor or a node of
// the shared constants, and a node out of list form for one in their tree:
// each must be so.  (A node in the tree was checked when the tree was read.)
bool poolmembers() {
    W anchor = rootarea[RW_POOLANCHOR];
    bool ok = !isref(anchor) || pooltreemark(P(anchor)[3], 1);
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0 || pkind(p) != PK_SYMBOL || pwords(p) != POOLNODEWORDS || A(p) == anchor) continue;
        bool seen = kindword(p) & POOLSEEN;
        kindword(p) &= ~POOLSEEN;
        if (!poolnode(A(p)) || (poolstate(p) != POOL_LISTED && !seen)) ok = false;
    }
    return ok;
}

// Flags of an array that only keep what the collector or the narrowing
// found: a held flag (the collector sets and clears it within one pass), and
// a narrowest flag that a narrower type for its values belies, are dropped.
void arrayflags() {
    for (W* p = heapstart; *p; p += pwords(p))
        if (*p < 0 && pkind(p) == PK_SIMPLE) {
            kindword(p) &= ~KW_REGHELD;
            if (squeezable(p)) kindword(p) &= ~KW_NARROWEST;
        }
}

// Whether function record fn is an operator, as its header says, in its
// localisation template too (its operands bound there, the right one only
// beside the left): a call binds operands only from the derived record an
// operator gets, so a function record claiming to be an operator, or the
// other way round, cannot run.  -1 for a record that disagrees.
int operatorrecord(W* fn) {
    uint32_t f = fnhdrflags(fn);
    bool lop = f & HF_LOPERAND, rop = f & HF_ROPERAND;
    if (rop && !lop) return -1;
    if (!isref(fn[FP_TEMPLATE])) return lop;
    W* t = P(fn[FP_TEMPLATE]);
    bool tl = false, tr = false;
    for (W i = 0; i < t[LF_COUNT]; i++) {
        W* e = lentry(t, i);
        if (isref(e[LE_NODE]) && pkind(P(e[LE_NODE])) == PK_FRAME) continue;   // an indirect entry binds nothing
        tl |= e[LE_STATE] == BK_LOPERAND;
        tr |= e[LE_STATE] == BK_ROPERAND;
    }
    return tl == lop && tr == rop ? lop : -1;
}

// Every function record agrees with itself on being an operator, and a name
// of a function or an operator holding one holds what its class says.
bool fnrecords_sound() {
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0) continue;
        if (pkind(p) == PK_FUNCTION && operatorrecord(p) < 0) return false;
        if (pkind(p) != PK_SYMBOL || pwords(p) <= POOLNODEWORDS) continue;
        W v = p[SYM_VALUE];
        uint32_t cls = symclass(p);
        if ((cls == NC_FN || cls == NC_OP) && isref(v) && pkind(P(v)) == PK_FUNCTION &&
            operatorrecord(P(v)) != (cls == NC_OP))
            return false;
    }
    return true;
}

// What the record checks let through but the running code cannot take: a
// function record that is an operator in one place and not in another, a
// namespace reference to what is no namespace, stray nodes of the shared
// constants, a small-integer cache whose items are not the integers it gives
// out, ⎕TRAP values that assigning ⎕TRAP or a :Trap could not have left, and
// diagnostic records that the error handler could not have filled.
bool heapsound() {
    if (!intcache_sound() || !trap_loadsound() || !dmx_loadsound() || !fnrecords_sound()) return false;
    for (W* p = heapstart; *p; p += pwords(p))
        if (*p < 0 && pkind(p) == PK_FRAME && ptag(p) == TAG_NSREF && isref(p[3]) &&
            (pkind(P(p[3])) != PK_FRAME || ptag(P(p[3])) != TAG_NAMESPACE))
            return false;
    return poolmembers();
}

// Whether the values in the workspace's system-variable vectors and in every
// namespace's and class part's (as the upgrade left them) are ones their
// assignments could have left: a boolean ⎕FR, say, made every sum a DOMAIN ERROR.
bool svvalues_sound() {
    if (!sysvarrecord_sound(SE_GLOBALVARS, stateentry(SE_GLOBALVARS)) ||
        !sysvarrecord_sound(SE_SYSVARS, stateentry(SE_SYSVARS)))
        return false;
    for (W* p = heapstart; *p; p += pwords(p))
        if (W* sv = sysvarword(p); sv && !sysvarrecord_sound(SE_SYSVARS, *sv)) return false;
    return true;
}

// The records brought up to date, the system variables' nodes, values and the ⎕AVU
// of each system-variable vector checked, and the packed script sources:
// 0 or the code.
int upgraded(const uint8_t* h, bool copy) {
    if (int c = wsupgrade(revisionof(h), copy)) return c;
    if (!heapsound()) return LC_NOTWS;
    if (!svvalues_sound()) return LC_NOTWS;
    arrayflags();
    return sysvars_sound(!copy) && packedsources_sound() ? 0 : LC_NOTWS;
}

// The header and side block of an image: 0 or the refusal.
int readhead(ImageSource* src, uint8_t* h, W* side, UW* base, UW* heapbytes, UW* areas, uint8_t kind) {
    if (imageread(src, h, WSHEADERBYTES) != WSHEADERBYTES) return LC_NOTWS;
    if (int c = headercheck(h, base, heapbytes, areas, kind)) return c;
    if (wordbytes(h) == 8) return imageread(src, side, SIDEBLOCKBYTES) == SIDEBLOCKBYTES ? 0 : LC_NOTWS;
    uint32_t old[ROOTWORDS];
    if (imageread(src, old, sizeof old) != sizeof old) return LC_NOTWS;
    widen_root(old, side, archdiff(h[7]) & AD_SWAP);
    return 0;
}

// Whether the image (its header h and side block read, src at its heap) brings
// a session namespace of its own: the session record's item 1 is set.  Read
// ahead from the heap and put back; false when that cannot be read.
bool bringssession(ImageSource* src, const uint8_t* h, const W* side, UW base, UW heapbytes) {
    if (wordbytes(h) != 8) return false;   // not read ahead in the old layout
    bool swap = archdiff(h[7]) & AD_SWAP;
    auto native = [&](W v) { return swap ? W(__builtin_bswap64(uint64_t(v))) : v; };
    UW rec = UW(native(side[56 + SE_SESSION]));
    // the record's words 0-5: a vector's shape at 3, item 1 at 5
    W w[6];
    UW off = rec - base;
    if (rec < base || off % 8 || off > heapbytes - 8 || heapbytes - 8 - off < sizeof w) return false;
    if (src->fd < 0) {
        if (off + sizeof w > src->left) return false;
        std::memcpy(w, src->mem + off, sizeof w);
    } else {
        const int64_t heapat = WSHEADERBYTES + SIDEBLOCKBYTES;
        bool read = pnfs_seek(src->fd, heapat + int64_t(off)) >= 0 && freadall(src->fd, w, sizeof w) == sizeof w;
        if (pnfs_seek(src->fd, heapat) != heapat || !read) return false;
    }
    UW item = UW(native(w[5]));
    return native(w[3]) >= 2 && item >= base && item - base < heapbytes;
}

// The load itself, between the session's detach and re-attach.
int wsloadimage(ImageSource* src) {
    uint8_t h[WSHEADERBYTES];
    UW base, heapbytes;
    static W side[ROOTWORDS];
    UW areas;
    if (int c = readhead(src, h, side, &base, &heapbytes, &areas, IK_WS)) return c;
    if (thr_count() > 1) return LC_THREADS;
    avumapinforce();
    // the instances of the workspace say goodbye first
    if (src->dtorsfirst && oodtorsdue(false)) src->dtorsfirst(src);
    // the session namespace is set aside (or LIMIT ERROR, nothing changed)
    bool kept = se_preserve();
    // An image without a session of its own takes this one back beside it:
    // when the two cannot fit, refused before anything changes.
    if (kept && heapbytes * (8 / wordbytes(h)) + se_keptbytes() > UW(sizelimit()) &&
        !bringssession(src, h, side, base, heapbytes)) {
        spacefree(SAVESPACE);
        return LC_TOOLARGE;
    }

    // The editors close while the texts they show are still there.
    jwm_closeforws();
    // From here a failure leaves a clear workspace; the session's GUI
    // objects go with the workspace they live in.
    src->replaced = true;
    ErrorCleanup guard;
    errclean_push(&guard, failreset, nullptr);
    gui_dropsession();
    clearregs();
    event_signal(EV_RESETHOOKS);
    forgetnative();
    // the memory the old heap had stays for the image, which fills it at once
    wsobtain(heapbytes * (8 / wordbytes(h)));
    UW words;
    int code = readheap(src, h, side, &base, &words, heapbytes, areas);
    if (!code && !threadsane(base)) code = LC_NOTWS;
    if (!code) code = placed(h, base, words);
    if (!code && !(wordbytes(h) == 4 ? widen_positions(true) : stacks_sound())) code = LC_NOTWS;
    // the object table, whose shape its lookups take as read
    if (!code && !guitable_wellformed()) code = LC_NOTWS;
    if (code) {
        errclean_pop(&guard);
        failreset(nullptr);
        return code;
    }
    recode(h);
    clearregs();
    // upgraded first: what is dropped is found in the current layouts
    if (int c = upgraded(h, false)) {
        errclean_pop(&guard);
        failreset(nullptr);
        return c;
    }
    droptransient();
    // Handles of the writer's process mean nothing here, and no native code
    // of it waits on a loaded call for a thread to stay unblocked.
    for (W i = 0; i < thr_count(); i++) {
        thr_at(i)[THR_SEM] = 0;
        thr_at(i)[THR_NOBLOCK] &= ~W(0xFF);
    }
    smallintreload(0);
    poolcomplete();
    avu_forceall();
    // An image saved with its session brings that session.  A session that
    // finds no room beside the image goes back on a clear workspace, from
    // the save space that the failed copy left.  The image's current
    // namespace stays current (a suspended function's, say) unless it was
    // one of the session the image was saved without.
    const bool restoring = !sessionns();
    if (restoring && !guarded([] { se_restore(SAVESPACE, !nswithin(curns(), rootns()), false); })) {
        errclean_pop(&guard);
        failreset(nullptr);
        return LC_TOOLARGE;
    }
    spacefree(SAVESPACE);
    errclean_pop(&guard);
    // An image saved by ⎕SAVE in running code goes on after the ⎕SAVE when
    // its place is sound; else the session goes on at the newest suspension.
    // A widened image's ⎕SAVE place is not resumed: its check word covers
    // the old layout's positions.
    if (wordbytes(h) == 4) si_cutrunning();
    if (!saveplace_loaded()) si_cutrunning();
    if (revisionof(h) <= OLDTOKENREV) fn_refixall(0);
    event_signal(EV_FRESHWS);
    // the session's objects (kept, or the image's own), made again after the
    // fresh workspace's events, which close the sockets and windows the
    // image's objects held
    se_rebind();
    gccounters = GcCounters{};
    return 0;
}

}  // namespace

WsLoadHooks wsloadhooks;

int wsload(ImageSource* src) {
    if (!wsloadhooks.detach) return wsloadimage(src);
    wsloadhooks.detach();
    ErrorCleanup guard;
    errclean_push(&guard, [](void*) { wsloadhooks.reattach(); }, nullptr);
    int code = wsloadimage(src);
    errclean_pop(&guard);
    wsloadhooks.reattach();
    return code;
}

// ---- the copy space ----------------------------------------------------------------------------

namespace {

// The copy space never grows: running out of it is a load failure.
void copyfull(W) { aplerror(ERR_DOMAIN, -LC_TOOLARGE, 0, "load", __LINE__); }

// A copy space for an image of size bytes: the first of the candidate sizes
// that can be had, with room for the whole image whatever its header says.
bool copyspace_new(UW size, UW heapbytes) {
    MemorySpace& r = memspace[COPYSPACE];
    if (r.start) copyspace_free();
    UW m = UW(double(size) * (85.0 / 46.0)) + 4584;
    UW need = heapbytes + 64;
    bool wraps = size > (UINT64_MAX - 65536) / 4;
    for (UW k = 4; k >= 1; k--) {
        UW c = wraps ? m : std::max(k * size + 65536, m);
        if (c < need || c > UW(INT64_MAX) / 2 || (wraps && c <= size)) continue;
        if (!spacemake(COPYSPACE, c, copyfull)) continue;
        // the image is read into it whole at once
        pmem_largepages(reinterpret_cast<void*>(r.base), size_t(heapbytes));
        return true;
    }
    return false;
}

// A copy that fails lets go of what it read: the old layout, the pocket
// areas (their blocks forgotten here, so that no later load frees them
// again) and the copy space.
void copyfail(void* prev) {
    widen_free();
    areasfree();
    setspace(*static_cast<int*>(prev));
    copyspace_free();
}

}  // namespace

bool spacemake(int sp, UW bytes, OutOfSpaceFn full) {
    MemorySpace& r = memspace[sp];
    if (!segalloc(&r, W(bytes))) return false;
    // the heap spans the whole reservation, all of it committed
    W* s = P(r.base);
    W words = r.reserved / 8;
    s[0] = words - 1;
    s[words - 1] = 0;
    r.start = r.roving = r.freehint = s;
    r.limit = s + words;
    r.oospace = full;
    std::memset(r.rootsave, 0, ROOTSAVEWORDS * sizeof(W));
    return true;
}

void spacefree(int sp) {
    MemorySpace& r = memspace[sp];
    if (!r.start) return;
    segfree(&r);
    r.start = r.limit = r.roving = r.freehint = nullptr;
    std::memset(r.rootsave, 0, ROOTSAVEWORDS * sizeof(W));
}

void copyspace_free() {
    spacefree(COPYSPACE);
    // the blocks of externalised values read with the image
    extvalue_dropunlisted();
}

int wsloadcopy(ImageSource* src, UW size, uint8_t kind) {
    uint8_t h[WSHEADERBYTES];
    UW base, heapbytes;
    static W side[ROOTWORDS];
    UW areas;
    if (int c = readhead(src, h, side, &base, &heapbytes, &areas, kind)) return c;
    avumapinforce();
    UW grow = 8 / wordbytes(h);
    if (!copyspace_new(size * grow, heapbytes * grow)) return size ? LC_TOOLARGE : LC_NOTWS;
    int prev = setspace(COPYSPACE);
    ErrorCleanup guard;
    errclean_push(&guard, copyfail, &prev);
    UW words;
    int code = readheap(src, h, side, &base, &words, heapbytes, areas);
    if (!code) code = placed(h, base, words);
    if (!code && wordbytes(h) == 4 && !widen_positions(false)) code = LC_NOTWS;
    if (!code) recode(h);
    if (!code) code = upgraded(h, true);
    if (!code) droptransient();
    errclean_pop(&guard);
    if (code)
        copyfail(&prev);
    else
        setspace(prev);
    return code;
}
