// Images of 4-byte words: every record widened to the 8-byte layout.
//
// The old heap is read whole into a buffer of its own.  One pass finds every
// record and what it becomes; the heap is taken in one piece for all of
// them; a second pass writes each new record there, densely in address
// order, and leaves its place in the old record (the old record is done
// with); the last pass turns every reference, a writer's address of an old
// record, into the new record's address as if the heap began at WIDEBASE,
// so that the usual check and relocation follow.  Most words become 8 bytes
// wide; character data, code and a few packed records keep their bytes.
//
// The records of a writer of the other byte order are widened in that
// order, into the 8-byte records such a writer makes, which the byte-order
// conversion then brings into this one before the references are turned.
// Their layout is read from each kind word made native.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "exec/ctrl.h"
#include "exec/fixfn.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "platform/pfile.h"
#include "session/scriptfile.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "wsimage/wsfile.h"

namespace {

// The old heap and what the passes learn of it.
struct Old {
    uint32_t* w;        // the old words, the end word after them
    UW words;           // old heap words without the end word
    uint64_t* starts;   // one bit per old word: a record in use begins there
    bool other;         // written in the other byte order
};
Old old;

void oldfree() {
    std::free(old.w);
    std::free(old.starts);
    old = Old{};
}

constexpr uint32_t KW_LONGNAME = 1u << 31;   // a symbol node with the owner word
constexpr uint32_t KW_WIDENAME = 1u << 27;   // its name in 16-bit units

// Old word i of p as a number.
inline uint32_t oldval(const uint32_t* p, UW i) { return old.other ? __builtin_bswap32(p[i]) : p[i]; }

// The kind word of old record p in this order; false when its kind has no
// conversion from the other one.
bool oldkind(const uint32_t* p, uint32_t* kw) {
    if (!old.other) return *kw = p[2], true;
    return kindword_native(__builtin_bswap32(p[2]), kw);
}

// Where an old symbol node (kind word kw) begins its name (old words) and
// its bytes with the terminator, or 0 when it has no terminator inside the
// record.  A terminator is a 0 byte or unit in either byte order.
UW oldname(const uint32_t* p, uint32_t kw, UW n, UW* at, bool* wide) {
    *at = kw & KW_LONGNAME ? 7 : 6;
    if (n < *at) return 0;
    const auto* b = reinterpret_cast<const uint8_t*>(p + *at);
    UW bytes = (n - *at) * 4;
    *wide = (kw & KW_WIDENAME) && !(bytes >= 2 && b[0] == 0xFF && b[1] == 0);
    for (UW i = 0; *wide ? i + 1 < bytes : i < bytes; i += *wide ? 2 : 1)
        if (!b[i] && (!*wide || !b[i + 1])) return i + (*wide ? 2 : 1);
    return 0;
}

// Old words copied whole into 8-byte words, then widened words: the two
// layouts of a record that keeps a stretch of packed bytes.
UW halves(UW oldwords) { return (oldwords + 1) / 2; }

// An entry table: a 16-bit record count and a 16-bit field in word 3, then
// its records, each of numbers kept as they are (6 of 16 bits in class 0, 6
// of 32 bits otherwise), a type word and the word after it, which may be a
// reference; what follows those in an old record is dropped.
struct TableLayout {
    UW count;
    UW oldper, newper;   // words a record
    UW numbytes;         // bytes of its numbers
    UW typeold;          // the old word of its type word (the next one follows)
    UW typenew;          // the new word of it
};
// The layout of old table p (kind word kw, n old words); false when its
// class has none or its records do not fill its body exactly.  A class-3
// record has a word between the type word and the next one, unless the body
// holds exactly 9 words a record.  Class-4 records are 12 words.
bool tablelayout(const uint32_t* p, uint32_t kw, UW n, TableLayout* t) {
    if (n < 4) return false;
    uint16_t c;
    std::memcpy(&c, p + 3, 2);
    t->count = old.other ? __builtin_bswap16(c) : c;
    UW body = n - 4;
    switch ((kw >> 12) & 0xF) {
    case 0: *t = TableLayout{t->count, 6, 5, 12, 3, 2}; break;
    case 1: case 2: *t = TableLayout{t->count, 9, 6, 24, 6, 3}; break;
    case 3:
        *t = TableLayout{t->count, 10, 5, 24, 6, 3};
        if (body == 9 * t->count) t->oldper = 9;
        break;
    case 4: *t = TableLayout{t->count, 12, 6, 24, 6, 3}; break;
    default: return false;
    }
    return body == t->count * t->oldper;
}

// The words of the new record of old record p (n old words, kind word kw),
// and 1 in *pad when its data must start one word later to be on a 16-byte
// boundary (the word before becomes a free block); 0 when it cannot be
// converted.
UW newwords(const uint32_t* p, uint32_t kw, UW n, UW* pad) {
    *pad = 0;
    switch (kw & KW_KIND) {
    case PK_SYMBOL: {
        UW at, bytes;
        bool wide;
        if (n <= 6) return n;   // no name
        if (!(bytes = oldname(p, kw, n, &at, &wide))) return 0;
        return at + (bytes + 7) / 8;
    }
    case PK_REFVEC: case PK_FUNCTION: case PK_SUBTYPED: case PK_NESTED: case PK_FOREIGN: case PK_DERIVED:
    case PK_RESOURCE:
        return n;
    case PK_FRAME:
        switch ((kw >> 12) & 0xF) {
        case 0: case 1: case 4: case 7: case 8: case 9: return n;
        case FC_CONTEXT: return n >= 8 ? n - 2 : 0;
        case FC_FUNCTION: return n >= 25 ? n - 2 : 0;
        case FC_MARKER: return ((kw >> 4) & 0xFF) != MK_DFN ? n : n >= 8 ? n - 2 : 0;
        case FC_STMTLIST: return n >= 4 ? 4 + halves(n - 4) : 0;
        default: return 0;
        }
    case PK_DATA: return 3 + halves(n - 3);
    case PK_ENTRYTABLE: {
        TableLayout t;
        return tablelayout(p, kw, n, &t) ? 4 + t.count * t.newper : 0;
    }
    case PK_SIMPLE: {
        uint32_t r = (kw >> 4) & 0xF, t = (kw >> 8) & 0xF;
        if (t >= NTYPES || n < 3 + r) return 0;
        *pad = typeinfo[t].align >= 2;
        return 3 + r + halves(n - 3 - r);
    }
    // kinds 4, 11 and 12 have no 8-byte form, nor has a root area inside
    // the heap
    default: return 0;
    }
}

// An old word widened: zero-extended in this order; in the other read in
// that order, sign-extended and written back in it.
inline W wide(uint32_t v) {
    return old.other ? W(__builtin_bswap64(uint64_t(int64_t(int32_t(__builtin_bswap32(v)))))) : W(uint64_t(v));
}
// An old word kept as 32 bits in the low half of a new word.
inline W low32(uint32_t v) { return old.other ? W(uint64_t(v) << 32) : W(uint64_t(v)); }
// An old word whose bytes open a new word: the kind word, and the words of
// single-bit flags that the other order numbers from the top of 64 bits.
inline W opening(uint32_t v) { return W(uint64_t(v)); }
// A new size word in the order of the records.
inline W sizeword(W s) { return old.other ? W(__builtin_bswap64(uint64_t(s))) : s; }

// Old words from..to-1 of p widened into q from word at.
void widenrun(W* q, UW at, const uint32_t* p, UW from, UW to) {
    for (UW i = from; i < to; i++) q[at + i - from] = wide(p[i]);
}

// A frame whose words after the first w widened ones hold two 64-bit values
// (four old words) and one 32-bit value, then widened words to the end.
void packedframe(W* q, const uint32_t* p, UW n, UW w) {
    widenrun(q, 3, p, 3, 3 + w);
    std::memcpy(q + 3 + w, p + 3 + w, 16);
    q[5 + w] = low32(p[7 + w]);
    widenrun(q, 6 + w, p, 8 + w, n);
}

// The code record's line entries and keyword links moved by the 12 bytes its
// header grew; false when a line would end past the record or past what a
// 16-bit offset holds, or lines end out of order.  The entries of the other
// order are moved in this one.
bool codemoved(W* q, UW m, uint32_t kw) {
    uint32_t lines = (kw >> 4) & 0xFFF;
    UW bytes = m * 8;
    if (24 + 4 * UW(lines) > bytes) return false;
    auto* e = reinterpret_cast<uint32_t*>(q + 3);
    if (old.other) swap_lines(e, lines, true);
    UW prev = 24 + 4 * UW(lines) - 1;
    for (uint32_t i = 0; i < lines; i++) {
        UW last = UW(e[i] >> 16) + 12;
        if (last > 0xFFFF || last <= prev || last >= bytes) return false;
        e[i] = (e[i] & 0xFFFF) | uint32_t(last) << 16;
        prev = last;
    }
    if (lines) tokreloclinks(reinterpret_cast<uint8_t*>(q), W(24 + 4 * lines), W(prev), 12, kw & CPK_INDENT ? 1 : 0);
    if (old.other) swap_lines(e, lines, false);
    return true;
}

// The 32-bit numbers of a statement list, two to a new word, the first in
// its low half.
void packedints(W* q, const uint32_t* p, UW n) {
    if (!old.other) {
        std::memcpy(q, p, n * 4);
        return;
    }
    for (UW i = 0; i < n; i += 2) q[i / 2] = W(uint64_t(i + 1 < n ? p[i + 1] : 0) | uint64_t(p[i]) << 32);
}

// Write the new record of old record p (n old words, kind word kw) into q
// (m words, its size word set); false when its contents cannot be converted.
bool convert(W* q, UW m, const uint32_t* p, uint32_t kw, UW n) {
    q[1] = wide(p[1]);
    q[2] = opening(p[2]);
    switch (kw & KW_KIND) {
    case PK_SYMBOL: {
        if (n <= 6) {
            widenrun(q, 3, p, 3, n);
            return true;
        }
        UW at, bytes;
        bool w;
        bytes = oldname(p, kw, n, &at, &w);
        widenrun(q, 3, p, 3, at);
        std::memset(q + at, 0, (m - at) * 8);
        std::memcpy(q + at, p + at, bytes);
        return true;
    }
    case PK_FUNCTION:
        // the layout its words have is read from its kind word later
        widenrun(q, 3, p, 3, n);
        return true;
    case PK_FRAME:
        switch ((kw >> 12) & 0xF) {
        case FC_CONTEXT:
            packedframe(q, p, n, n - 8);
            if (old.other) q[8] = opening(p[8]);
            return true;
        case FC_FUNCTION:
            packedframe(q, p, n, 17);
            if (old.other) q[10] = opening(p[10]);
            return true;
        case FC_MARKER:
            if (((kw >> 4) & 0xFF) == MK_DFN) {
                packedframe(q, p, n, n - 8);
                return true;
            }
            if (((kw >> 4) & 0xFF) == SUB_SCRIPTFILE) {
                // a file's check value and the halves of its time are 32 bits without a sign
                widenrun(q, 3, p, 3, n);
                for (UW i : {SF_CHECK, SF_TIMELO, SF_TIMEHI})
                    if (i < n) q[i] = low32(p[i]);
                return true;
            }
            break;
        case FC_STMTLIST:
            q[3] = wide(p[3]);
            q[m - 1] = 0;
            packedints(q + 4, p + 4, n - 4);
            return true;
        default: break;
        }
        break;
    case PK_DATA:
        q[m - 1] = 0;
        std::memcpy(q + 3, p + 3, (n - 3) * 4);
        return codemoved(q, m, kw);
    case PK_ENTRYTABLE: {
        TableLayout t;
        tablelayout(p, kw, n, &t);
        std::memset(q + 3, 0, (m - 3) * 8);
        std::memcpy(q + 3, p + 3, 4);
        for (UW e = 0; e < t.count; e++) {
            const uint32_t* r = p + 4 + e * t.oldper;
            W* s = q + 4 + e * t.newper;
            std::memcpy(s, r, t.numbytes);
            s[t.typenew] = opening(r[t.typeold]);
            // a class-3 record of 10 words has a word before the next one
            s[t.typenew + 1] = wide(r[t.typeold + 1 + (t.oldper == 10)]);
        }
        return true;
    }
    case PK_SIMPLE: {
        uint32_t r = (kw >> 4) & 0xF;
        widenrun(q, 3, p, 3, 3 + r);
        q[m - 1] = 0;
        std::memcpy(q + 3 + r, p + 3 + r, (n - 3 - r) * 4);
        return true;
    }
    default: break;
    }
    widenrun(q, 3, p, 3, n);
    return true;
}

// The old records in use, each visited with its place and length; false
// when the blocks do not tile the old heap.
template <class F>
bool eachold(F f) {
    for (UW i = 0; i < old.words;) {
        int32_t s = int32_t(oldval(old.w, i));
        UW n = s < 0 ? UW(-int64_t(s)) : UW(s);
        if (s == 0 || n > old.words - i || (s < 0 && n < 3)) return false;
        if (s < 0 && !f(i, n)) return false;
        i += n;
    }
    return true;
}

// The new address of each old record, from WIDEBASE, kept over its first
// two old words once it is converted.
void forward(UW i, UW newoff) { std::memcpy(old.w + i, &newoff, 8); }

struct Reloc {
    UW base;         // the writer's
    const W* from;   // the record whose slots are offered
    W extent;
    bool bad;
};

// A writer's address of an old record in use made the new record's address;
// anything else makes the image unsound.
void relocslot(W* slot, void* data) {
    auto* r = static_cast<Reloc*>(data);
    if (slot < r->from || slot >= r->from + r->extent) {
        // the root visitor also offers the native chain of protected locals
        if (r->from != rootarea) r->bad = true;
        return;
    }
    UW v = UW(*slot);
    // a sign-extended word of the other order names a 32-bit address
    if (old.other && v >> 32 == 0xFFFFFFFFu) v = uint32_t(v);
    if (v < MINPTR) return;
    UW off = v - r->base, i = off / 4;
    if (v < r->base || off % 4 || i >= old.words || !((old.starts[i / 64] >> (i % 64)) & 1)) {
        r->bad = true;
        return;
    }
    UW to;
    std::memcpy(&to, old.w + i, 8);
    *slot = W(WIDEBASE + to * 8);
}

// How much further from its pocket's start a position in line v lies in
// this layout: code and token lines keep their bytes after header words (and
// an array's shape) that grew.
W linedelta(W v) {
    if (!isref(v)) return 0;
    W* p = P(v);
    if (pkind(p) == PK_DATA) return 12;
    return pkind(p) == PK_SIMPLE ? 12 + 4 * W(prank(p)) : 0;
}

// Word i of frame f, a position in line, moved; what lies before the
// first byte after the old header is no position and stays, and so does a
// word that the frame's count makes a reference.
void moveposition(W* f, W i, W line) {
    W d = linedelta(line);
    if (pclass(f) == FC_MARKER && i - 5 < f[4]) return;
    if (d && i < pwords(f) && f[i] >= d) f[i] += d;
}

// Token line v held in an array (1-byte characters, rank 1, its header and
// the line-start byte within the pocket), or null.
W* arrayline(W v) {
    if (!isref(v)) return nullptr;
    W* p = P(v);
    if (pkind(p) != PK_SIMPLE || ptype(p) != ET_WCHAR8 || prank(p) != 1) return nullptr;
    UW n = UW(p[3]);
    if (n <= 16 || n > UW(pwords(p) - 4) * 8 || linetokens(p)[0] != TK_LINESTART) return nullptr;
    return p;
}

// What a walk finds, in a list that grows as it needs.
template <class T>
struct Found {
    T* at = nullptr;
    UW n = 0, room = 0;
};

template <class T>
bool add(Found<T>* l, T v) {
    if (l->n == l->room) {
        UW room = l->room ? 2 * l->room : 64;
        auto* at = static_cast<T*>(std::realloc(l->at, room * sizeof(T)));
        if (!at) return false;
        l->at = at;
        l->room = room;
    }
    l->at[l->n++] = v;
    return true;
}

// A frame still to be visited.  follow: the chain goes on at its link (not
// so for a frame in an execute's list, whose link is the list's next).
struct Visit {
    W v;
    bool follow;
};

// The frames a thread record keeps: the line below the last of them, and
// whether they end as a thread's own frames end or the running chain joins
// them below its base frame.
struct Segment {
    W* record;
    W line;
    bool ended, joined;
};

// What the walk of the state indicator gathers.
struct SiWalk {
    Found<W*> lines;     // token lines held in arrays, each relinked once
    Found<W*> moved;     // frames and thread records visited (and their positions moved)
    Found<Visit> todo;
    Found<Segment> threads;
    UW steps;            // visits left: no walk makes more than the heap's frames allow
    bool ok;
    bool move;           // the positions move (a widened image), or the chains are only checked
};

// A walk with as many visits as twice the frames of the heap.
SiWalk newwalk(bool move) {
    SiWalk w{};
    w.ok = true;
    w.move = move;
    for (W* p = heapstart; *p; p += pwords(p))
        if (*p <= 0 && pkind(p) == PK_FRAME) w.steps += 2;
    return w;
}

void freewalk(SiWalk* w) {
    std::free(w->lines.at);
    std::free(w->moved.at);
    std::free(w->todo.at);
    std::free(w->threads.at);
}

void addline(SiWalk* w, W v) {
    if (w->move && w->ok && arrayline(v)) w->ok = add(&w->lines, arrayline(v));
}

void moveposition(SiWalk* w, W* f, W i, W line) {
    if (w->move) moveposition(f, i, line);
}

// The structure links of each line (offsets from its pocket's start, the
// chain head in its header too) moved by the 16 bytes that the header words
// and the shape grew.
void linesmoved(Found<W*>* l) {
    std::sort(l->at, l->at + l->n);
    W** end = std::unique(l->at, l->at + l->n);
    for (W** q = l->at; q < end; q++) {
        W* p = *q;
        tokreloclinks(reinterpret_cast<uint8_t*>(p), FIRSTTOKENOFF, LINEHEADEROFF + p[3] - 1, 16, 0);
        if (LineHeader* h = lineheader(p); h->chain) h->chain = uint16_t(h->chain + 16);
    }
}

// The end of a thread's own frames: its base frame, or thread 0's.
bool bottomframe(W* f) { return hastag(f, TAG_THREADREC) || pclass(f) == FC_BASE; }

// Frame f's positions moved: they are in line, the line of the calls above
// it, unless f keeps its caller's line, which is then the line of the
// frames below it.  The line for those is returned.
W moveframe(SiWalk* w, W* f, W line) {
    switch (pclass(f)) {
    case FC_CONTEXT: moveposition(w, f, CF_TOKEN, line); break;
    case FC_STMTLIST:
        // the statements' ends
        if (hastag(f, frametag(FC_STMTLIST, 0)))
            for (W i = 6; i < pwords(f); i++) moveposition(w, f, i, line);
        break;
    case FC_FUNCTION:
        if (pwords(f) <= FF_TOKOFF) break;
        line = f[FF_CODE];
        addline(w, line);
        moveposition(w, f, FF_TOKOFF, line);
        moveposition(w, f, FF_TOKEN, line);
        break;
    case FC_MARKER:
        if (hastag(f, TAG_DFN) && pwords(f) > DF_TOKEN) {
            // a dfn called from its own line keeps none
            line = isref(f[DF_LINEPOCKET]) ? f[DF_LINEPOCKET] : f[DF_CODE];
            addline(w, line);
            moveposition(w, f, DF_SAVEDPOS, line);
            moveposition(w, f, DF_TOKEN, line);
        } else if (hastag(f, TAG_BYTECODE) && pwords(f) > BC_LINE && f[4] >= 0 && f[4] < pwords(f)) {
            line = f[BC_LINE];
            moveposition(w, f, BC_LINE + f[4], line);
        } else if (hastag(f, TAG_THREADREC) && pwords(f) > 5 && isref(f[5])) {
            // A thread's base frame joined to its parent's frames: those
            // below it are in the line below the parent's own.
            Segment* s = w->threads.at;
            while (s < w->threads.at + w->threads.n && s->record != P(f[5])) s++;
            if (s == w->threads.at + w->threads.n) w->ok = false;
            else line = s->line, s->joined = true;
        }
        break;
    default: break;
    }
    return line;
}

// Whether f is the frame of an execute that keeps the frames of the levels
// it runs above set aside in a list (oldest first).
bool keepsaside(W* f) {
    return pclass(f) == FC_FUNCTION && (fsubkind(f) == FN_EXECUTE || fsubkind(f) == FN_ISOLATE) &&
           pwords(f) > FF_ASIDE && isref(f[FF_ASIDE]);
}

// The chain from head, newest first, each frame moved in the line of the
// calls above it; the frames an execute set aside are moved right after it,
// where they stood before.  The line below the last frame is returned, that
// frame in *last (null for no frames).  A link to what is no frame, or more
// visits than the heap's frames allow (a chain that loops), fail the walk.
W walkchain(SiWalk* w, W head, W line, W** last) {
    *last = nullptr;
    w->todo.n = 0;
    if (w->ok) w->ok = add(&w->todo, Visit{head, true});
    while (w->ok && w->todo.n) {
        Visit v = w->todo.at[--w->todo.n];
        if (v.follow && !v.v) continue;
        if (!isframe(v.v) || !w->steps--) {
            w->ok = false;
            break;
        }
        W* f = P(v.v);
        w->ok = add(&w->moved, f);
        if (v.follow) {
            *last = f;
            w->ok = w->ok && add(&w->todo, Visit{f[F_LINK], true});
        }
        line = moveframe(w, f, line);
        // the list's oldest is visited last
        for (W a = keepsaside(f) ? f[FF_ASIDE] : 0; w->ok && a; a = P(a)[F_LINK]) {
            if (!isframe(a) || !w->steps--) w->ok = false;
            else w->ok = add(&w->todo, Visit{a, false});
            if (!w->ok) break;
        }
    }
    return line;
}

// The state indicator: the positions of the running thread (its read
// position is not kept), the error location record, the frames every other
// thread keeps in its record with its line and positions, then the running
// chain, which may join those frames.  No frame or record is moved twice.
void walksi(SiWalk* w) {
    W line = reg(REG_LINE).pocket;
    addline(w, line);
    if (W d = linedelta(line); w->move && d && stateentry(SE_TOKEN) >= d) stateentry(SE_TOKEN) += d;
    // the error location record has a call frame's layout
    if (isframe(stateentry(SE_ERRLOC))) {
        W* e = P(stateentry(SE_ERRLOC));
        if (pclass(e) == FC_FUNCTION && pwords(e) > FF_TOKOFF) moveposition(w, e, FF_TOKOFF, e[FF_CODE]);
    }
    W* last;
    W* l = threadlist();
    for (W i = 0; l && w->ok && i < l[4]; i++) {
        W* t = thr_at(i);
        W own = t[THR_LINE];
        addline(w, own);
        moveposition(w, t, THR_POS, own);
        moveposition(w, t, THR_CURPOS, own);
        w->ok = w->ok && add(&w->moved, t);
        W below = walkchain(w, t[THR_SIHEAD], own, &last);
        w->ok = w->ok && add(&w->threads, Segment{t, below, !last || bottomframe(last), false});
    }
    walkchain(w, rootarea[RW_SIHEAD], line, &last);
    if (last && !bottomframe(last)) w->ok = false;
    // a thread's frames cut short of its base
    for (UW i = 0; w->ok && i < w->threads.n; i++) w->ok = w->threads.at[i].ended || w->threads.at[i].joined;
    std::sort(w->moved.at, w->moved.at + w->moved.n);
    if (std::adjacent_find(w->moved.at, w->moved.at + w->moved.n) != w->moved.at + w->moved.n) w->ok = false;
}

}  // namespace

bool widen_positions(bool si) {
    SiWalk w = newwalk(true);
    // a dfn's entry and current statement in code, whose links moved, or in
    // a token line held in an array, whose links move below
    for (W* p = heapstart; *p; p += pwords(p)) {
        if (*p > 0) continue;
        if (hastag(p, TAG_DFN) && kindword(p) >> 28 && pwords(p) > DF_CURPOS && isref(p[DF_CODE]) &&
            (pkind(P(p[DF_CODE])) == PK_DATA || arrayline(p[DF_CODE]))) {
            moveposition(p, DF_ENTRY, p[DF_CODE]);
            moveposition(p, DF_CURPOS, p[DF_CODE]);
            addline(&w, p[DF_CODE]);
        }
    }
    if (si) walksi(&w);
    if (w.ok) linesmoved(&w.lines);
    freewalk(&w);
    return w.ok;
}

bool stacks_sound() {
    SiWalk w = newwalk(false);
    walksi(&w);
    freewalk(&w);
    return w.ok;
}

void widen_free() { oldfree(); }

void widen_root(const uint32_t* p, W* side, bool other) {
    old.other = other;
    widenrun(side, 0, p, 0, ROOTWORDS);
    // the kind word, and a word of flags numbered from the top
    if (other)
        for (int i : {2, 45}) side[i] = opening(p[i]);
}

int widen_read(ImageSource* src, UW words, bool other, UW* newwords_out) {
    oldfree();
    old.other = other;
    old.words = words;
    old.w = static_cast<uint32_t*>(std::malloc((words + 1) * 4));
    old.starts = static_cast<uint64_t*>(std::calloc(words / 64 + 1, 8));
    if (!old.w || !old.starts) return LC_TOOLARGE;
    if (imageread(src, old.w, (words + 1) * 4) != (words + 1) * 4) return LC_NOTWS;
    // what every record becomes, and the one piece of heap they all take
    UW total = 0;
    bool ok = eachold([&](UW i, UW n) {
        uint32_t kw;
        UW pad, m = oldkind(old.w + i, &kw) ? newwords(old.w + i, kw, n, &pad) : 0;
        old.starts[i / 64] |= uint64_t(1) << (i % 64);
        total += m + pad;
        return m != 0;
    });
    if (!ok) return LC_NOTWS;
    W* b = total ? getspace(W(total)) : heapstart;
    if (b != heapstart) return LC_NOTWS;
    W* q = b;
    ok = eachold([&](UW i, UW n) {
        const uint32_t* p = old.w + i;
        uint32_t kw;
        oldkind(p, &kw);
        UW pad, m = newwords(p, kw, n, &pad);
        if (pad && (A(q + 3 + ((kw >> 4) & 0xF)) % 16)) *q++ = sizeword(1);   // a free word before it
        q[0] = sizeword(-W(m));
        if (!convert(q, m, p, kw, n)) return false;
        forward(i, UW(q - b));
        q += m;
        return true;
    });
    if (!ok) return LC_NOTWS;
    UW used = UW(q - b);
    if (used < total) {
        b[used] = W(total - used);
        freeadjacent(b + used);
    }
    *newwords_out = used;
    return 0;
}

bool widen_reloc(UW base, UW words) {
    Reloc r{base, rootarea, ROOTWORDS, false};
    W h = A(rootarea);
    visitrefs(relocslot, &h, 0, &r);
    for (UW i = 0; !r.bad && i < words; i += pwords(heapstart + i)) {
        W* p = heapstart + i;
        if (*p > 0) continue;
        // nothing is read past a record that its counts overrun
        if (!recordwords(p, UW(-*p))) return oldfree(), false;
        r.from = p;
        r.extent = -*p;
        h = A(p);
        visitrefs(relocslot, &h, 0, &r);
    }
    oldfree();
    return !r.bad;
}
