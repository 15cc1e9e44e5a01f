// The session's memory spaces, its text record and ring of log lines, output
// into the log, and the trimming of the oldest lines when the log space is full.
#include "session/sesstext.h"

#include <cstdio>
#include <cstring>

#include "appshell/w3task.h"
#include "exec/startparm.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "session/overstrike.h"
#include "session/sessview.h"
#include "state/aplerror.h"

SessionServices sesssvc;
int32_t sessrows = 25, sesscols = 80;
int32_t smnosession, sessnoprompt;
int32_t sessstream = 1;
uint8_t sessshown[3] = {1, 1, 1};
int64_t sesstermcol;
uint32_t sessquickoff = 1;

SessionText* sessst;

namespace {

// the text record, under its short name
SessionText*& st = sessst;

// Row mode: the announced width, whether a row is being filled and where.
int32_t rowwidth;
bool rowfill;
int64_t rowat;

bool intrwas;       // interrupt checking before a session allocation
int trimming;       // the log space's out-of-space action is running

// An empty text made in the same allocation as the newest line's record,
// just after it, for the line's first character (0 when none): so a line
// written by output or a row of a display costs one allocation.  Held here
// with a count of 1; its blanks are written as it is taken.
W spare;
constexpr W LINEWORDS = W(sizeof(SessionLine) / sizeof(W));

inline SessionLine* L(W v) { return reinterpret_cast<SessionLine*>(v); }
using ::A;
inline W A(const SessionLine* l) { return reinterpret_cast<W>(l); }
inline char32_t* chars32(W v) { return static_cast<char32_t*>(pdata(P(v))); }

struct SpaceRow {
    const char16_t* setting;
    const char* description;
    uint64_t minimum;
    OutOfSpaceFn full;
};

void logfull(W n);
void trim(W n, bool softly);
void pffull(W) {
    smleave();
    aplerror(ERR_LIMIT, 80, 0, __FILE_NAME__, __LINE__, u"PFKEY", u"PFKEY_SIZE");
}

// In the order the spaces are obtained in.
const SpaceRow spacerows[] = {
    {u"HISTORY_SIZE", "history buffer", SM_BUFMIN, smhistfull},
    {u"INPUT_SIZE", "input buffer", SM_BUFMIN, sminputfull},
    {u"PFKEY_SIZE", "PF key buffer", SM_BUFMIN, pffull},
    {u"LOG_SIZE", "session log", SM_LOGMIN, logfull},
};

int spaceofrow(const SpaceRow& r) { return SM_HISTSPACE - int(&r - spacerows); }

// Take line l out of the ring; it is left with one reference, for the caller to release.
void unlinkline(SessionLine* l) {
    SessionLine* prev = L(l->prev);
    SessionLine* next = L(l->next);
    if (l == next) {
        st->lines = 0;
    } else {
        prev->next = A(next);
        next->prev = A(prev);
        if (st->lines == A(l)) {
            st->lines = A(next);
            pcount(P(A(next)))++;
        }
    }
    l->next = l->prev = 0;
    pcount(P(A(l))) = 1;
    st->count--;
}

}  // namespace

// ---- spaces ------------------------------------------------------------------------

void smleave() {
    if (curspace() != MAINSPACE) setspace(MAINSPACE);
    strongintr_enabled = intrwas;
}

int64_t smallocs;

// Enter space sp for an allocation of words words (interrupt checks held off).
static int enterspace(int sp, W words) {
    smallocs++;
    intrwas = strongintr_enabled;
    strongintr_enabled = false;
    int was = setspace(sp);
    if (sp == SM_LOGSPACE && st && !trimming && roving[0] < words + SM_LOGSLACK && st->lines) {
        // a full log goes round: the roving pointer has reached its end, or its oldest line
        W* b = roving[0] > 0 ? roving + roving[0] : roving;
        if (b[0] == 0 || A(b) == L(st->lines)->prev) trim(words + SM_LOGSLACK, true);
    }
    return was;
}

// A pocket of words words in space sp.
static W* smalloc(int sp, W words) {
    int was = enterspace(sp, words);
    W* p = getspace(words);
    setspace(was);
    strongintr_enabled = intrwas;
    return p;
}

// Pocket p of words words as a fresh record.
static W* initrecord(W* p, W words, uint32_t kind, W nrefs) {
    memset(p + 1, 0, size_t(words - 1) * sizeof(W));
    pcount(p) = 1;
    kindword(p) = kind;
    p[4] = nrefs;
    return p;
}

W* smrecord(int sp, W words, uint32_t kind, W nrefs) { return initrecord(smalloc(sp, words), words, kind, nrefs); }

W* smarray(int sp, uint32_t type, int64_t n) {
    int was = enterspace(sp, arraywords(type, 1, UW(n)));
    W* p = getarray(type, 1, UW(n));
    setspace(was);
    strongintr_enabled = intrwas;
    return p;
}

static void blanks(char32_t* d, int64_t from, int64_t to) {
    for (int64_t i = from; i < to; i++) d[i] = U' ';
}

W* smtext(int sp, const char32_t* text, int64_t n) {
    W* p = smarray(sp, ET_WCHAR32, n);
    char32_t* d = static_cast<char32_t*>(pdata(p));
    if (text) memcpy(d, text, size_t(n) * sizeof(char32_t));
    else blanks(d, 0, n);
    return p;
}

void smrelease(W v) {
    if (isref(v)) _relpref(&v);
}

// The text record is held by this file: the workspace checks count it.
static void textholder(FixFn fix) {
    W v = A(reinterpret_cast<W*>(st));
    fix(&v);
    if (spare) fix(&spare);
}
static GcHolder textheld = {textholder, nullptr, false};

// A new text record in a new log space: its edits went with the old lines,
// the history in its own space stays.
static void maketext(W history) {
    gc_addholder(&textheld);
    st = reinterpret_cast<SessionText*>(smrecord(SM_LOGSPACE, 22, KW_SESSTEXT, 8));
    st->edittype = 2048;
    st->origin = -sessrows;
    st->history = history;
    sesseditreset();
    rowfill = false;
    spare = 0;
}

bool smobtain(int sp, uint64_t bytes) {
    MemorySpace& r = memspace[sp];
    const SpaceRow& row = spacerows[SM_HISTSPACE - sp];
    if (sp == SM_LOGSPACE && bytes / 8 > 0xB0000000u) bytes = 0xB0000000u;
    bytes &= ~uint64_t(7);
    MemorySpace fresh = r;
    fresh.base = 0;
    if (bytes < 64 || !segalloc(&fresh, W(bytes))) {
        char size[24], text[160];
        memsizetext(bytes, size, sizeof size);
        snprintf(text, sizeof text, "There is insufficient free contiguous memory to obtain a %s %s\n", size,
                 row.description);
        memmsg(text);
        return false;
    }
    bool current = curspace() == sp;
    if (current) setspace(MAINSPACE);
    // what the text record keeps in the space given up goes with it
    W history = 0;
    if (sp == SM_LOGSPACE && st) {
        history = st->history;
        smrelease(st->edited);
        smrelease(st->pending);
        st = nullptr;
    } else if (sp == SM_INPUTSPACE && st) {
        st->edited = st->pending = 0;
        sesseditreset();
        SessionLine* l = sessline(0);
        for (int64_t i = 0; i < st->count; i++, l = L(l->next)) l->flags &= uint8_t(~(SLF_EDITED | SLF_INSERTED));
    } else if (sp == SM_HISTSPACE && st) {
        st->history = 0;
        sesshistpos = 0;
    }
    segfree(&r);
    r = fresh;
    W* s = P(r.base);
    W words = W(bytes / 8);
    s[0] = words - 1;
    s[words - 1] = 0;
    r.start = r.roving = r.freehint = s;
    r.limit = s + words;
    r.oospace = row.full;
    if (current) setspace(sp);
    if (sp == SM_LOGSPACE) maketext(history);
    sessquickset();
    return true;
}

uint64_t smspacesize(int sp) { return memspace[sp].start ? uint64_t(memspace[sp].limit - memspace[sp].start) * 8 : 0; }

void smstart() {
    st = nullptr;   // every space is made afresh: nothing is carried over
    smnosession = (optionword & 8) || nosessionmode();
    for (const SpaceRow& row : spacerows) {
        int sp = spaceofrow(row);
        bool had = memspace[sp].start != nullptr;
        if (!smobtain(sp, sizeparam(row.minimum, row.minimum, row.setting)) && !had) aplexit(1);
    }
    sessquickset();
}

void smend() {
    if (curspace() < MAINSPACE) setspace(MAINSPACE);
    for (const SpaceRow& row : spacerows) {
        segfree(&memspace[spaceofrow(row)]);
        space_ownrule(spaceofrow(row));
    }
    // the edit slots pointed into the spaces just given back
    sesseditreset();
    st = nullptr;
    spare = 0;
    rowwidth = 0;
    rowfill = false;
    trimming = 0;
    sessquickset();
}

// ---- lines -------------------------------------------------------------------------

int64_t sesscount() { return st ? st->count : 0; }

int64_t sessringcount(W first) {
    if (!first) return 0;
    int64_t n = 1;
    for (W l = L(first)->next; l != first; l = L(l)->next) n++;
    return n;
}

SessionLine* sessline(int64_t i) {
    if (!st || i < 0 || i >= st->count) return nullptr;
    SessionLine* l = L(st->lines);
    if (st->count - i < i)
        for (int64_t k = st->count - i; k; k--) l = L(l->prev);
    else
        for (int64_t k = i; k; k--) l = L(l->next);
    return l;
}

const char32_t* sesslinechars(const SessionLine* l, int64_t* n) {
    if (!l || !isref(l->chars)) {
        *n = 0;
        return nullptr;
    }
    *n = W(pshape(P(l->chars))[0]);
    return chars32(l->chars);
}

// sessaddline; room > 0 makes the spare text for room characters too, in
// the same allocation.
static SessionLine* addline(SessionText* rec, int64_t at, int dropedits, int64_t room) {
    if (at < 0 && dropedits) sessundoall();
    // the allocation may trim the log: find the neighbours after it
    W tw = room ? arraywords(ET_WCHAR32, 1, UW(room)) : 0;
    W* p = smalloc(SM_LOGSPACE, LINEWORDS + tw);
    if (tw) {
        W* t = splitpocket(p, LINEWORDS);
        t[tw - 1] = 0;
        pcount(t) = 1;
        t[2] = freshkind(ET_WCHAR32, 1);
        pshape(t)[0] = 0;
        spare = A(t);
    }
    SessionLine* l = L(A(initrecord(p, LINEWORDS, KW_SESSLINE, 4)));
    if (!rec->lines) {
        l->next = l->prev = A(l);
        rec->lines = A(l);
        pcount(P(A(l))) = 3;
    } else if (at < 0) {
        SessionLine* newest = L(rec->lines);
        SessionLine* oldest = L(newest->prev);
        l->next = A(newest);
        l->prev = A(oldest);
        oldest->next = A(l);
        newest->prev = A(l);
        pcount(P(A(newest)))--;
        rec->lines = A(l);
        pcount(P(A(l))) = 3;
    } else {
        SessionLine* k = sessline(at < rec->count ? at : rec->count - 1);
        SessionLine* older = L(k->next);
        l->prev = A(k);
        l->next = A(older);
        k->next = A(l);
        older->prev = A(l);
        pcount(P(A(l))) = 2;
    }
    rec->count++;
    if (rec->origin < 0) rec->origin++;
    for (W e = rec->edited; isref(e); e = reinterpret_cast<EditedLine*>(e)->next) {
        EditedLine* r = reinterpret_cast<EditedLine*>(e);
        if (r->lineindex > at) r->lineindex++;
    }
    rec->dirty = 1;
    return l;
}

SessionLine* sessaddline(SessionText* rec, int64_t at, int dropedits) { return addline(rec, at, dropedits, 0); }

void sessdelline(int64_t index) {
    SessionLine* l = sessline(index);
    if (!l) return;
    if (l->flags & SLF_EDITED) sessdropedit(index, 0);
    for (W e = st->edited; isref(e); e = reinterpret_cast<EditedLine*>(e)->next) {
        EditedLine* r = reinterpret_cast<EditedLine*>(e);
        if (r->lineindex > index) r->lineindex--;
    }
    if (sesssvc.selrowdeleted) sesssvc.selrowdeleted(st->count - index - 1);
    if (index >= st->origin && index <= st->origin + sessrows - 1) st->origin--;
    // the cursor stays on its line, or goes to the next newer one
    if (st->current > index || (st->current == index && index > 0)) st->current--;
    unlinkline(l);
    smrelease(A(l));
    st->dirty = 1;
    if (sesssvc.invalidate) sesssvc.invalidate();
}

void sesssetline(int64_t index, const char32_t* text, int64_t n) {
    W t = A(smtext(SM_LOGSPACE, text, n));
    SessionLine* l = sessline(index);
    if (!l) {
        smrelease(t);
        return;
    }
    smrelease(l->chars);
    l->chars = t;
    st->dirty = 1;
}

// ---- output ------------------------------------------------------------------------

namespace {

// Characters text t holds (in use: its word 0 is minus its words).
inline int64_t capacity(W* t) { return (-t[0] - 4) * 2; }

void dropspare() {
    smrelease(spare);
    spare = 0;
}

// A text of len blanks with room for room characters in the log space, for
// the newest line: the spare when it has the room.  What lies past a text's
// length is never read: the quick path and textfor write it as they lengthen it.
W newtext(int64_t room, int64_t len) {
    W t = spare;
    if (isref(t) && capacity(P(t)) >= room) {
        spare = 0;
        blanks(chars32(t), 0, len);
    } else {
        t = A(smtext(SM_LOGSPACE, nullptr, room));
    }
    pshape(P(t))[0] = UW(len);
    return t;
}

// The newest line's text, which has room beyond its length while the line
// is written, gets its exact size back before a new line starts; the room
// given back is where the next allocation goes.  The new line's spare text,
// for a row or the window's width, comes with it unless one is at hand.
void newline() {
    if (st->lines && isref(L(st->lines)->chars)) {
        W* t = P(L(st->lines)->chars);
        W have = pwords(t), need = arraywords(ET_WCHAR32, 1, pshape(t)[0]);
        MemorySpace& r = memspace[SM_LOGSPACE];
        if (need < have) {
            splitoff(t, need);
            if (curspace() != SM_LOGSPACE && r.roving == t + have) r.roving = t + need;
        }
    }
    int64_t room = rowwidth ? rowwidth : sesscols < 32 ? 32 : sesscols;
    if (isref(spare) && capacity(P(spare)) < room) dropspare();
    addline(st, -1, 1, isref(spare) ? 0 : room);
    st->column = 0;
    st->leftcol = 0;
    if (sesssvc.invalidate) sesssvc.invalidate();
}

// The newest line's text at least len characters long, blanks added.  It
// is made with room for the window's width and grows by doubling, so that a
// line written a character at a time costs one allocation.
char32_t* textfor(int64_t len) {
    SessionLine* l = L(st->lines);
    int64_t have = 0;
    // a line written by output reaches the width at most before it wraps
    int64_t room = len < sesscols ? sesscols : len;
    if (isref(l->chars)) {
        W* t = P(l->chars);
        have = W(pshape(t)[0]);
        if (len <= have) return chars32(l->chars);
        if (len < 2 * have) room = 2 * have;
        if (pcount(t) == 1 && (len <= capacity(t) || growinplace(t, ET_WCHAR32, 1, UW(room)))) {
            pshape(t)[0] = UW(len);
            char32_t* d = chars32(l->chars);
            blanks(d, have, len);
            return d;
        }
    }
    if (room < 32) room = 32;
    // the old text is held once more so that trimming neither empties nor moves it
    W old = l->chars;
    if (have) pcount(P(old))++;
    W t = newtext(room, len);
    l = L(st->lines);
    if (have) {
        memcpy(chars32(t), chars32(old), size_t(have) * sizeof(char32_t));
        pcount(P(old))--;
    }
    smrelease(old);
    l->chars = t;
    return chars32(t);
}

void placechar(char32_t ch) {
    char32_t* d = textfor(st->column + 1);
    char32_t old = d[st->column];
    if (old != U' ' && old != ch) {
        char32_t c = overstrike2(old, ch);
        if (c) ch = c;
    }
    d[st->column] = ch;
    st->column++;
}

// Go to the newest line at column 6, scrolled into view.
void gobottom() {
    sessendedit();
    st->current = 0;
    if (st->origin > 0) st->origin = 0;
    st->column = sessnoprompt ? 0 : 6;
}

// The cursor on line index current brought into view.
inline void showline(W current) {
    if (current < st->origin) st->origin = current;
    else if (current > st->origin + sessrows - 1) st->origin = current - sessrows + 1;
    if (sesssvc.showcursor) sesssvc.showcursor();
}

inline void showcursor() { showline(st->current); }

// Row mode's fast path: true when the character was taken.
bool rowput(char32_t ch) {
    if (rowfill) {
        if (ch == 13 || ch == 133) {
            rowfill = false;
            newline();
            return true;
        }
        // a character past the row's width starts a new row
        if (rowat >= rowwidth) {
            rowfill = false;
            newline();
        } else {
            chars32(L(st->lines)->chars)[rowat++] = ch;
            return true;
        }
    }
    if (ch == 13 || ch == 133 || !st->lines || isref(L(st->lines)->chars) || st->current) return false;
    W t = newtext(rowwidth, rowwidth);
    SessionLine* l = L(st->lines);
    l->chars = t;
    l->flags |= SLF_WRITTEN;
    chars32(t)[0] = ch;
    rowat = 1;
    rowfill = true;
    st->dirty = 1;
    return true;
}

}  // namespace

// Every character that the quick path does not take.
[[gnu::noinline]] static void putslow(char32_t ch, int notify) {
    bool remote = sesssvc.remoteputc != nullptr;
    if (notify && remote) sesssvc.remoteputc(ch == 13 || ch == 133 ? U'\n' : ch);
    if (smnosession && !remote) return;
    if (!sessshown[sessstream < 0 || sessstream > 2 ? 1 : sessstream]) {
        if (sesssvc.termputc) sesssvc.termputc(ch);
        sesstermcol += ch == 8 ? -1 : 1;
        return;
    }
    if (!st) return;
    if (rowwidth && ch != 8 && ch != 10 && rowput(ch)) return;
    rowfill = false;
    if (sesseditactive) sessendedit();
    if (st->current) gobottom();
    if (!st->lines) sessaddline(st, -1, 0);
    SessionLine* l = L(st->lines);
    if (isref(l->chars) && (l->flags & SLF_EDITED)) {
        sessrestoreline(0, 1);
        st->column = 0;
    } else if (!isref(l->chars) && !(l->flags & SLF_WRITTEN)) {
        st->column = 0;
    }
    l->flags |= SLF_WRITTEN;
    st->dirty = 1;
    switch (ch) {
    case 8:
        if (st->column) st->column--;
        break;
    case 10: {
        // the new line counts as written to, so that the next character keeps the column
        W c = st->column;
        newline();
        st->column = c;
        L(st->lines)->flags |= SLF_WRITTEN;
        break;
    }
    case 13:
    case 133:
        newline();
        break;
    case 32:
        if (isref(l->chars) && st->column < W(pshape(P(l->chars))[0])) chars32(l->chars)[st->column] = U' ';
        st->column++;
        break;
    default:
        placechar(ch);
        break;
    }
    if (!rowwidth && ch != 8 && ch != 10 && ch != 13 && ch != 133 && st->column >= sesscols) {
        newline();
        if (notify && remote) sesssvc.remoteputc(U'\n');
    }
    showcursor();
}

void sesswrap() {
    newline();
    showcursor();
}

void sessputlong(char32_t ch, int notify) {
    // row mode's store
    if (rowfill && ch != 8 && ch != 10 && ch != 13 && ch != 133 && rowat < rowwidth && unsigned(sessstream) < 3 &&
        sessshown[sessstream] && !(notify && sesssvc.remoteputc)) {
        chars32(L(st->lines)->chars)[rowat++] = ch;
        return;
    }
    putslow(ch, notify);
}

void sessoutchar(char32_t ch) { sessputc(ch, 1); }

void sessrowmode(int32_t width) {
    if (!width && rowfill && st) st->column = rowat;
    rowwidth = width > 0 ? width : 0;
    rowfill = false;
    sessquickset();
}

void sessquickset() {
    bool shown = unsigned(sessstream) < 3 && sessshown[sessstream];
    sessquickoff = uint32_t(!st) | uint32_t(smnosession != 0) << 1 | uint32_t(rowwidth != 0) << 2 |
                   uint32_t(sesseditactive != 0) << 3 | uint32_t(!shown) << 4;
}

void sesscommit() {
    if (!st) return;
    if (sesseditactive) sessendedit();
    st->dirty = 1;
    if (sesssvc.showcursor) sesssvc.showcursor();
    fflush(stderr);
}

void sesscommitshow() {
    sesscommit();
    if (st) sessshowcursor(0);
}

// ---- trimming ------------------------------------------------------------------------

namespace {

// The free run at p (a freed block) after merging what follows it.
W freerun(W* p) { return p[0] > 0 ? freeadjacent(p) : 0; }

// Delete whole lines from the oldest end until a free run of n words
// exists; lines whose records follow one another join one run.  A run of a
// 32nd of the space is freed at least, so that output into a full log trims
// once for many lines rather than for every line.
bool trimlines(W n) {
    W want = W(memspace[SM_LOGSPACE].limit - memspace[SM_LOGSPACE].start) / 32;
    if (want < n) want = n;
    W* run = nullptr;
    W size = 0, best = 0;
    while (st->count > 1) {
        SessionLine* o = L(L(st->lines)->prev);
        // nor the cursor's line
        if ((o->flags & (SLF_EDITED | SLF_INSERTED | SLF_PINNED)) || st->current >= st->count - 1) break;
        W* rec = P(A(o));
        // lines older than the view: no index or origin changes
        unlinkline(o);
        smrelease(A(rec));
        if (run && run + run[0] == rec) {
            size = freeadjacent(run);
        } else {
            run = rec;
            size = freerun(rec);
        }
        if (size > best) best = size;
        if (size >= want) return true;
    }
    return best >= n;
}

// Empty line texts from the oldest towards the newest, the later ones
// sharing the first emptied text.
bool emptytexts(W n) {
    if (sesssvc.invalidate) sesssvc.invalidate();
    W shared = 0;
    SessionLine* l = L(L(st->lines)->prev);
    for (int64_t i = st->count - 1; i >= 0; i--, l = L(l->prev)) {
        W t = l->chars;
        if (!isref(t) || pcount(P(t)) != 1 || ptype(P(t)) != ET_WCHAR32 || pshape(P(t))[0] == 0) continue;
        W* freed;
        if (!shared) {
            W have = pwords(P(t));
            truncarray(P(t), 0);
            shared = t;
            freed = P(t) + pwords(P(t));
            if (pwords(P(t)) == have) continue;
        } else {
            freed = P(t);
            smrelease(t);
            pcount(P(shared))++;
            l->chars = shared;
        }
        if (freerun(freed) >= n) return true;
    }
    return false;
}

// Move line records held only by the ring, with the text that directly
// follows each, down into the free blocks before them.
void compactlog() {
    W* to = nullptr;
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (*b > 0) {
            if (!to) to = b;
            continue;
        }
        SessionLine* l = reinterpret_cast<SessionLine*>(b);
        UW holders = 2 + (st->lines == A(l) ? 1 : 0);
        if (!to || kindword(b) != KW_SESSLINE || pcount(b) != holders) {
            to = nullptr;
            continue;
        }
        W words = pwords(b);
        W* text = b + words;
        bool withtext = isref(l->chars) && P(l->chars) == text && pcount(text) == 1;
        if (withtext) words += pwords(text);
        W gap = b - to;
        memmove(to, b, size_t(words) * sizeof(W));
        SessionLine* m = reinterpret_cast<SessionLine*>(to);
        if (withtext) m->chars = A(to + (text - b));
        if (m->next == A(l)) {
            m->next = m->prev = A(m);
        } else {
            L(m->next)->prev = A(m);
            L(m->prev)->next = A(m);
        }
        if (st->lines == A(l)) st->lines = A(m);
        W* free = to + words;
        free[0] = gap;
        to = free;
        b = free;
        freeadjacent(free);
    }
    roving = freehint = heapstart;
}

bool hasroom(W n) {
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b > 0 && freeadjacent(b) >= n) return true;
    return false;
}

// Trim for n words.  softly: whole lines only, when the roving pointer has
// gone round to the oldest line, so that a full log reuses the room of its
// oldest lines in order rather than searching the whole space for holes;
// nothing more when that does not free the room (the allocator's search
// then runs).
void trim(W n, bool softly) {
    if (trimming) syserror(213, "code: %i ", 0);
    trimming = 1;
    int64_t count = st->count;
    int64_t k = count < sessrows ? count : sessrows;
    if (sessrows + st->origin > k) k = sessrows + st->origin;
    int64_t s = sesssvc.selrow ? sesssvc.selrow() : -1;
    if (s >= 0 && count - s > k) k = count - s;
    if (k < 1) k = 1;
    SessionLine* pin = sessline(k - 1 < count ? k - 1 : count - 1);
    uint8_t pinned = pin ? pin->flags & SLF_PINNED : 0;
    if (pin) pin->flags |= SLF_PINNED;
    bool room = trimlines(n) || softly || emptytexts(n);
    if (!room) {
        dropspare();
        compactlog();
        room = hasroom(n);
    }
    pin = sessline(k - 1 < st->count ? k - 1 : st->count - 1);
    if (pin && !pinned) pin->flags &= uint8_t(~SLF_PINNED);
    trimming = 0;
    // every line left is kept: the allocation cannot be had
    if (!room) {
        smleave();
        APLERR(ERR_WSFULL);
    }
}

void logfull(W n) { trim(n, false); }

}  // namespace
