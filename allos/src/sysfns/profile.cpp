// ⎕PROFILE: while active, traditional functions report their entries, exits
// and line starts; the time between two events is charged to the function or
// line that ran, per call path.  Records live in the process heap.
#include "sysfns/profile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "appshell/timing.h"
#include "exec/apply.h"
#include "exec/defn.h"
#include "exec/fixfn.h"
#include "exec/resultwanted.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/nspath.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"

namespace {

constexpr int CODE_PROFILE = 214;
constexpr int MSG_TIMERCHANGE = 601, MSG_NOTIMER = 602;
constexpr int M_NONE = 8, M_CPU = 9, M_ELAPSED = 10, M_NOMODE = 11, M_COVERAGE = 12;

struct Counters {
    int32_t hits, entries, intervals, running;
    double time;
};

struct Rec {
    Counters c;
    Rec* child;
    Rec* parent;
    Rec* next;
    int32_t callerline, slots;
    Counters* lines;
    char16_t name[1];   // allocated to its length, 0-ended
};

// Where an APL thread stands in the records while another one runs.
struct ThreadPos {
    W tid;
    Rec* cur;
    int32_t line;
    ThreadPos* next;
};

struct Profiler {
    bool active;
    int mode = M_NOMODE, timer = TIMER_NONE;
    double (*read)();
    Rec* cur;   // the running thread's position
    int32_t line = -1;
    Rec* top;
    ThreadPos* threads;   // the threads met while active, as each last gave way
    double overhead[NTIMERS] = {-1, -1, -1, -1, -1, -1, -1, -1, 0};
    double resolution[NTIMERS] = {-1, -1, -1, -1, -1, -1, -1, -1, 0};
} prof;

void* heapalloc(void* old, size_t bytes) {
    void* p = std::realloc(old, bytes);
    if (!p) APLERR(ERR_LIMIT);
    return p;
}

bool coverage() { return prof.mode == M_COVERAGE; }

// The block timed at a position: its line's, else the function's own.
Counters* blockat(Rec* rec, int32_t line) {
    if (!rec) return nullptr;
    if (line >= 0 && line < rec->slots) return &rec->lines[line];
    return &rec->c;
}

Counters* openblock() { return blockat(prof.cur, prof.line); }

void closeblock(Counters* b, double r) {
    if (coverage() || !b || !b->running) return;
    b->running = 0;
    b->intervals++;
    b->time += r;
}

void closeat(double r) { closeblock(openblock(), r); }

// Opened with a reading taken last, so that the profiler's own work stays
// outside every interval.
void openblock_now() {
    Counters* b = openblock();
    if (coverage() || !b || b->running) return;
    b->running = 1;
    b->time -= prof.read();
}

bool dfnframe(W* f) { return hastag(f, TAG_DFN); }

// The symbol that names the function of a frame: a dfn takes the name of
// the definition that owns its code.
W* namesym(W* f) {
    if (dfnframe(f)) return sihooks.curfn ? sihooks.curfn(f) : nullptr;
    return sihooks.fnnamesym ? sihooks.fnnamesym(f[FF_FN]) : nullptr;
}

// The function's full name: its space's path, a full stop and the name.
UW fullname(W* f, char16_t* out, UW cap) {
    W* node = namesym(f);
    if (!node) {
        static const char16_t unnamed[] = u"<unnamed dfn>";
        UW n = sizeof unnamed / 2 - 1;
        std::memcpy(out, unnamed, n * 2);
        return n;
    }
    W o = (kindword(node) & SYMK_OWNED) ? node[SYM_OWNER] : 0;
    W* ns = isref(o) ? nsderef(P(o)) : nullptr;
    if (!ns || !isnamespace(ns)) ns = curns();
    UW path = nspathput(ns, nullptr), len = symnamelen(node);
    if (path + 1 + len >= cap) len = path + 1 < cap ? cap - path - 2 : 0;
    if (path + 1 + len >= cap) return 0;
    nspathput(ns, out + path);
    out[path] = u'.';
    std::memcpy(out + path + 1, symname(node), len * 2);
    return path + 1 + len;
}

// A dfn counts an entry only as its own outermost activation: not when the
// nearest dfn frame below it runs the same code.
bool nestedactivation(W* f) {
    if (!dfnframe(f)) return false;
    for (W v = f[F_LINK]; isref(v); v = P(v)[F_LINK]) {
        W* g = P(v);
        if (dfnframe(g)) return g[DF_CODE] == f[DF_CODE] && g[DF_ENTRY] == f[DF_ENTRY];
        if (pclass(g) == FC_FUNCTION || pclass(g) == FC_BASE) return false;
    }
    return false;
}

// Names are compared as 0-ended strings, so that neither is read past its end.
bool samename(const char16_t* a, const char16_t* b) {
    while (*a && *a == *b) a++, b++;
    return *a == *b;
}

// Find or make the record of the function of frame f under the current one
// and make it current.
void findrec(W* f) {
    char16_t name[512];
    UW n = fullname(f, name, 512);
    name[n] = 0;
    Rec** list = prof.cur ? &prof.cur->child : &prof.top;
    int32_t caller = prof.cur ? prof.line : -1;
    Rec* r = *list;
    for (; r; r = r->next)
        if (r->callerline == caller && samename(r->name, name)) break;
    if (!r) {
        r = static_cast<Rec*>(heapalloc(nullptr, sizeof(Rec) + n * 2));
        std::memset(r, 0, sizeof(Rec));
        std::memcpy(r->name, name, (n + 1) * 2);
        r->parent = prof.cur;
        r->callerline = caller;
        r->next = *list;
        *list = r;
    }
    prof.cur = r;
    prof.line = -1;
}

void enter(W* f) {
    findrec(f);
    prof.cur->c.hits++;
    if (!nestedactivation(f)) prof.cur->c.entries++;
}

void profenter(W* f) {
    if (prof.line >= 0) closeat(prof.read());
    enter(f);
    openblock_now();
}

void profleave(W* f) {
    bool fnframe = pclass(f) == FC_FUNCTION && (fsubkind(f) == FN_RUNNING || fsubkind(f) == FN_SUSPENDED);
    if (!prof.cur || (!dfnframe(f) && !fnframe)) return;
    closeat(prof.read());
    prof.line = prof.cur->callerline;
    prof.cur = prof.cur->parent;
    if (!prof.cur) {
        prof.line = -1;
        return;
    }
    openblock_now();
}

// The number of lines of the frame's function.
W framelines(W* f) {
    W code = dfnframe(f) ? f[DF_CODE] : P(f[FF_FN])[FP_CODE];
    return isref(code) && pkind(P(code)) == PK_DATA ? W(codelines(P(code))) : 1;
}

// Make line of the current record current, its block grown when the line
// lies beyond the record's lines.
Counters* makecurrent(W* f, W line) {
    Rec* r = prof.cur;
    if (line >= r->slots) {
        W n = std::max(framelines(f), line + 1);
        r->lines = static_cast<Counters*>(heapalloc(r->lines, size_t(n) * sizeof(Counters)));
        std::memset(r->lines + r->slots, 0, size_t(n - r->slots) * sizeof(Counters));
        r->slots = int32_t(n);
    }
    prof.line = int32_t(line);
    return &r->lines[line];
}

// A line starts: a function's line from its frame; a dfn's statement
// (line below 0) counts only when it begins another line.
void profline(W* f, W line) {
    if (!prof.cur) return;
    if (line < 0) {
        line = sihooks.frameline ? sihooks.frameline(f) : 0;
        if (line == prof.line) return;
    }
    closeat(prof.read());
    Counters* c = makecurrent(f, line);
    c->hits++;
    c->entries++;
    openblock_now();
}

// The functions running on the state indicator when collecting starts, the
// oldest first: the position they give is built as if each had been entered.
W** pathbuf;   // kept until the next start, so that an error leaks nothing

bool levelframe(W* f) {
    if (dfnframe(f)) return true;
    return pclass(f) == FC_FUNCTION && fsubkind(f) == FN_RUNNING && isref(f[FF_FN]) && pkind(P(f[FF_FN])) == PK_FUNCTION;
}

// A suspension is where the session's own lines begin, and a thread's base
// frame where its parent's frames do.
bool pathend(W* f) {
    if (dfnframe(f)) return (f[DF_FLAGS] & DFF_SUSPENDED) != 0;
    return hastag(f, TAG_THREADREC) || (pclass(f) == FC_FUNCTION && fsubkind(f) == FN_SUSPENDED);
}

void buildpath() {
    std::free(pathbuf);
    pathbuf = nullptr;
    size_t n = 0;
    for (W v = rootarea[RW_SIHEAD]; isref(v) && !pathend(P(v)); v = P(v)[F_LINK]) n += levelframe(P(v));
    if (!n) return;
    pathbuf = static_cast<W**>(heapalloc(nullptr, n * sizeof(W*)));
    size_t k = n;
    for (W v = rootarea[RW_SIHEAD]; k; v = P(v)[F_LINK])
        if (levelframe(P(v))) pathbuf[--k] = P(v);
    // Only the process heap is used from here on: the frames stay put.
    for (size_t i = 0; i < n; i++) {
        W* f = pathbuf[i];
        findrec(f);
        makecurrent(f, dfnframe(f) ? (sihooks.frameline ? sihooks.frameline(f) : 0) : f[FF_LINE]);
    }
    std::free(pathbuf);
    pathbuf = nullptr;
}

// ---- one position per APL thread --------------------------------------------------------

ThreadPos* threadpos(W tid) {
    ThreadPos* e = prof.threads;
    while (e && e->tid != tid) e = e->next;
    return e;
}

// The running thread gives way: its position is kept under its number (the
// entry made first, so that a failure leaves the position as it was).  The
// CPU timers measure the one OS thread that all APL threads share: its open
// interval closes.
void profaway(W tid) {
    ThreadPos* e = threadpos(tid);
    if (!e) {
        e = static_cast<ThreadPos*>(heapalloc(nullptr, sizeof(ThreadPos)));
        *e = ThreadPos{tid, nullptr, -1, prof.threads};
        prof.threads = e;
    }
    if (prof.mode == M_CPU) closeat(prof.read());
    e->cur = prof.cur;
    e->line = prof.line;
    prof.cur = nullptr;
    prof.line = -1;
}

// Thread tid runs: its kept position is taken up, or built from its frames
// when it is met for the first time.  In elapsed mode a thread's interval
// stayed open while it waited.
void profto(W tid) {
    ThreadPos* e = threadpos(tid);
    if (!e) {
        prof.cur = nullptr;
        prof.line = -1;
        buildpath();
    } else {
        prof.cur = e->cur;
        prof.line = e->line;
        if (prof.mode != M_CPU) return;
    }
    openblock_now();
}

// A thread destroyed by another has its frames popped without their exits:
// its open interval ends now.
void profgone(W tid) {
    for (ThreadPos** p = &prof.threads; *p; p = &(*p)->next)
        if ((*p)->tid == tid) {
            ThreadPos* e = *p;
            closeblock(blockat(e->cur, e->line), prof.read());
            *p = e->next;
            std::free(e);
            return;
        }
}

void freethreads() {
    while (ThreadPos* e = prof.threads) {
        prof.threads = e->next;
        std::free(e);
    }
}

void setactive(bool on) {
    prof.active = on;
    sihooks.profenter = on ? profenter : nullptr;
    sihooks.profleave = on ? profleave : nullptr;
    sihooks.profline = on ? profline : nullptr;
    sihooks.profaway = on ? profaway : nullptr;
    sihooks.profto = on ? profto : nullptr;
    sihooks.profgone = on ? profgone : nullptr;
    if (!on) freethreads();
}

void freerecs(Rec* r) {
    while (r) {
        Rec* next = r->next;
        freerecs(r->child);
        std::free(r->lines);
        std::free(r);
        r = next;
    }
}

void clear() {
    setactive(false);
    freerecs(prof.top);
    prof.top = prof.cur = nullptr;
    prof.line = -1;
    prof.mode = M_NOMODE;
    prof.timer = TIMER_NONE;
    prof.read = nullptr;
}

// Clearing or loading the workspace and ending the interpreter clear the data.
int clearevent(int code) {
    if (code == EV_RESETHOOKS || code == EV_FRESHWS) clear();
    return 0;
}

// ---- the argument ---------------------------------------------------------------------

enum Keyword { K_START, K_STOP, K_CLEAR, K_DATA, K_TREE, K_STATE, K_CALIBRATE, K_COUNT };
const char* const keywords[K_COUNT] = {"START", "STOP", "CLEAR", "DATA", "TREE", "STATE", "CALIBRATE"};
const char* const modenames[] = {"none", "CPU", "elapsed", "", "coverage"};

// Whether the simple character array a is word, without regard to case.
bool isword(W* a, const char* word) {
    if (pkind(a) != PK_SIMPLE || (pocketcount(a) && !(typeinfo[ptype(a)].flags & TF_CHAR))) APLERR(ERR_DOMAIN);
    if (prank(a) > 1) APLERR(ERR_RANK);
    UW n = std::strlen(word);
    if (pocketcount(a) != n) return false;
    for (UW i = 0; i < n; i++) {
        uint32_t c = textunit(pdata(a), ptype(a), i);
        if (c >= 'a' && c <= 'z') c -= 32;
        uint32_t w = uint32_t(word[i]);
        if (w >= 'a' && w <= 'z') w -= 32;
        if (c != w) return false;
    }
    return true;
}

// The keyword of the right argument; opt gets its option (or null) and
// nopts the number of options.
Keyword keyword(W** opt, UW* nopts) {
    W* a = P(reg(REG_RIGHT).pocket);
    W* kw = a;
    *opt = nullptr;
    *nopts = 0;
    if (pkind(a) == PK_NESTED) {
        if (prank(a) > 1) APLERR(ERR_RANK);
        UW n = pocketcount(a);
        if (!n) APLERR(ERR_DOMAIN);
        W* items = static_cast<W*>(pdata(a));
        if (!isref(items[0])) APLERR(ERR_DOMAIN);
        kw = P(items[0]);
        *nopts = n - 1;
        if (n > 1) *opt = isref(items[1]) ? P(items[1]) : nullptr;
    } else if (pkind(a) != PK_SIMPLE) {
        APLERR(ERR_DOMAIN);
    }
    if (!isarray(kw)) APLERR(ERR_DOMAIN);
    for (int k = 0; k < K_COUNT; k++)
        if (isword(kw, keywords[k])) return Keyword(k);
    APLERR(ERR_DOMAIN);
}

int modeof(W* opt) {
    if (!opt) return M_CPU;
    if (!isarray(opt)) APLERR(ERR_DOMAIN);
    static const struct { const char* word; int mode; } modes[] = {
        {"CPU", M_CPU}, {"elapsed", M_ELAPSED}, {"none", M_NONE}, {"coverage", M_COVERAGE}};
    for (auto& m : modes)
        if (isword(opt, m.word)) return m.mode;
    APLERR(ERR_DOMAIN);
}

void calibrate(int index, bool keepsmaller) {
    double over = prof.overhead[index], res = prof.resolution[index];
    if (!timerresolution(index, 1000, &over, &res)) return;
    if (res < 0) res = 0;
    bool old = keepsmaller && prof.overhead[index] >= 0;
    prof.overhead[index] = old && prof.overhead[index] < over ? prof.overhead[index] : over;
    prof.resolution[index] = old && prof.resolution[index] < res ? prof.resolution[index] : res;
}

void start(int mode) {
    if (prof.mode != M_NOMODE && prof.mode != mode) aplerror(ERR_DOMAIN, MSG_TIMERCHANGE, 0, "profile", 1);
    int index = mode == M_CPU || mode == M_ELAPSED ? choosetimer(mode) : 8;
    if (index == TIMER_NONE) APLERR(ERR_DOMAIN);
    prof.mode = mode;
    prof.timer = index;
    prof.read = timersources[index].read;
    if (prof.overhead[index] < 0) calibrate(index, false);
    if (prof.active) return;
    setactive(true);
    buildpath();
    openblock_now();
}

void stop(double r) {
    if (!prof.active) return;
    closeat(r);
    // A thread that waits keeps its interval open in elapsed mode.
    for (ThreadPos* e = prof.threads; e; e = e->next) closeblock(blockat(e->cur, e->line), r);
    prof.cur = nullptr;
    prof.line = -1;
    setactive(false);
}

// 'active' or 'inactive', the mode's name, overhead and resolution in ms.
void statevector() {
    bool mode = prof.mode != M_NOMODE;
    const char* a = prof.active ? "active" : "inactive";
    const char* m = mode ? modenames[prof.mode - M_NONE] : "";
    double o = mode && prof.overhead[prof.timer] > 0 ? prof.overhead[prof.timer] * 1000 : 0;
    double s = mode && prof.resolution[prof.timer] > 0 ? prof.resolution[prof.timer] * 1000 : 0;
    wsreserve(arraywords(ET_NESTED, 1, 4) + arraywords(ET_CHAR8, 1, 8) + arraywords(ET_CHAR8, 1, 8) +
              2 * arraywords(ET_FLOAT, 0, 1) + 8);
    W* z = getarray(ET_NESTED, 1, 4);
    W* d = static_cast<W*>(pdata(z));
    d[0] = A(mkcstr8(a));
    d[1] = A(mkcstr8(m));
    d[2] = A(o == 0 ? mkint(0) : mkfloat(o));
    d[3] = A(s == 0 ? mkint(0) : mkfloat(s));
    wsreserveend();
    reg(REG_RESULT).pocket = A(z);
}

// ---- reports ----------------------------------------------------------------------------

// One report row; times in seconds until written.
struct Row {
    const char16_t* name;
    int32_t depth, line, hits, entries, intervals, inclint;
    double excl, incl;
};

// The snapshot of a record: its own figures and its lines', inclusive of
// the children, with open intervals counted up to the reading r.
struct Snap {
    Rec* rec;
    Snap* parent;
    Snap* child;
    Snap* next;
    Row own;
    Row* lines;
};

// What a report allocates outside the workspace, freed before the next one
// (an error while the result is built leaves it to that).
struct ReportHeap {
    Snap* snaps;
    size_t nsnaps, capsnaps;
    Row* rows;
    size_t nrows, caprows;
    Row* linerows;
    size_t nlinerows, caplinerows;
} rep;

void reportfree() {
    std::free(rep.snaps);
    std::free(rep.rows);
    std::free(rep.linerows);
    rep = ReportHeap{};
}

size_t countrecs(Rec* r) {
    size_t n = 0;
    for (; r; r = r->next) n += 1 + countrecs(r->child);
    return n;
}

size_t countlines(Rec* r) {
    size_t n = 0;
    for (; r; r = r->next) n += size_t(r->slots) + countlines(r->child);
    return n;
}

Row blockrow(const Counters& c, double r) {
    Row x{};
    x.hits = c.hits;
    x.entries = c.entries;
    x.intervals = x.inclint = c.intervals;
    x.excl = x.incl = c.time + c.running * r;
    return x;
}

Snap* snapshot(Rec* first, Snap* parent, double r) {
    Snap* head = nullptr;
    Snap** tail = &head;
    for (Rec* rec = first; rec; rec = rec->next) {
        Snap* s = &rep.snaps[rep.nsnaps++];
        s->rec = rec;
        s->parent = parent;
        s->own = blockrow(rec->c, r);
        s->own.name = rec->name;
        s->lines = rep.linerows + rep.nlinerows;
        rep.nlinerows += size_t(rec->slots);
        for (int32_t i = 0; i < rec->slots; i++) {
            s->lines[i] = blockrow(rec->lines[i], r);
            if (coverage()) s->lines[i].inclint = rec->lines[i].hits > 0;
        }
        s->child = snapshot(rec->child, s, r);
        s->next = nullptr;
        *tail = s;
        tail = &s->next;
    }
    // Children first: their inclusive figures go to the caller line.
    for (Snap* s = head; s; s = s->next) {
        for (int32_t i = 0; i < s->rec->slots; i++) {
            s->own.intervals += s->lines[i].intervals;
            s->own.inclint += s->lines[i].inclint;
            s->own.excl += s->lines[i].excl;
            s->own.incl += s->lines[i].incl;
        }
        if (parent && s->rec->callerline >= 0 && s->rec->callerline < parent->rec->slots) {
            Row& l = parent->lines[s->rec->callerline];
            l.inclint += s->own.inclint;
            l.incl += s->own.incl;
        }
    }
    return head;
}

void addrow(const Row& x) {
    if (rep.nrows == rep.caprows) {
        rep.caprows = rep.caprows ? 2 * rep.caprows : 64;
        rep.rows = static_cast<Row*>(heapalloc(rep.rows, rep.caprows * sizeof(Row)));
    }
    rep.rows[rep.nrows++] = x;
}

bool showline(const Row& l) { return l.inclint != 0; }

void treerows(Snap* list, int32_t callerline, int32_t depth) {
    for (Snap* s = list; s; s = s->next) {
        if (s->rec->callerline != callerline) continue;
        Row f = s->own;
        f.depth = depth;
        f.line = -1;
        addrow(f);
        for (int32_t i = 0; i < s->rec->slots; i++) {
            if (showline(s->lines[i])) {
                Row l = s->lines[i];
                l.name = s->rec->name;
                l.depth = depth + 1;
                l.line = i;
                addrow(l);
            }
            treerows(s->child, i, depth + 2);
        }
    }
}

// Whether s or an ancestor was called from line i of a record of s's name.
bool recursedat(Snap* s, int32_t i) {
    for (Snap* a = s; a && a->parent; a = a->parent)
        if (a->rec->callerline == i && samename(a->parent->rec->name, s->rec->name)) return true;
    return false;
}

bool ancestornamed(Snap* s) {
    for (Snap* a = s->parent; a; a = a->parent)
        if (samename(a->rec->name, s->rec->name)) return true;
    return false;
}

// The flat report: one merged entry per name, newest name first; each
// entry's rows are its function row followed by its line rows.
struct Merged {
    const char16_t* name;
    Row own;
    Row* lines;
    int32_t slots;
};

void mergeinto(Merged* m, Snap* s) {
    m->own.hits += s->own.entries;
    m->own.intervals += s->own.intervals;
    m->own.excl += s->own.excl;
    if (!ancestornamed(s)) {
        m->own.inclint += s->own.inclint;
        m->own.incl += s->own.incl;
    }
    for (int32_t i = 0; i < s->rec->slots && i < m->slots; i++) {
        Row& l = m->lines[i];
        l.hits += s->lines[i].entries;
        l.intervals += s->lines[i].intervals;
        l.excl += s->lines[i].excl;
        if (coverage()) l.inclint |= s->lines[i].inclint;
        else if (!recursedat(s, i)) {
            l.inclint += s->lines[i].inclint;
            l.incl += s->lines[i].incl;
        }
    }
}

struct MergeList {
    Merged* items;
    size_t n;
    Row* lines;   // every merged entry's lines, one block each
};

void mergewalk(Snap* list, MergeList* ml, size_t linecap) {
    for (Snap* s = list; s; s = s->next) {
        size_t k = 0;
        while (k < ml->n && !samename(ml->items[k].name, s->rec->name)) k++;
        if (k == ml->n) {
            // The widest record of the name gives the line count.
            int32_t slots = 0;
            for (size_t j = 0; j < rep.nsnaps; j++)
                if (samename(rep.snaps[j].rec->name, s->rec->name) && rep.snaps[j].rec->slots > slots)
                    slots = rep.snaps[j].rec->slots;
            size_t used = 0;
            for (size_t j = 0; j < ml->n; j++) used += size_t(ml->items[j].slots);
            if (used + size_t(slots) > linecap) slots = int32_t(linecap - used);
            Merged& m = ml->items[ml->n++];
            m = Merged{s->rec->name, Row{}, ml->lines + used, slots};
            std::memset(m.lines, 0, size_t(slots) * sizeof(Row));
        }
        mergeinto(&ml->items[k], s);
        mergewalk(s->child, ml, linecap);
    }
}

void datarows(Snap* top) {
    size_t n = rep.nsnaps, lines = rep.nlinerows;
    Merged* items = static_cast<Merged*>(heapalloc(nullptr, (n ? n : 1) * sizeof(Merged)));
    Row* ls = static_cast<Row*>(heapalloc(nullptr, (lines ? lines : 1) * sizeof(Row)));
    MergeList ml{items, 0, ls};
    mergewalk(top, &ml, lines);
    // Names met first are put at the head: the list is read backwards.
    for (size_t k = ml.n; k-- > 0;) {
        Merged& m = items[k];
        Row f = m.own;
        f.name = m.name;
        f.line = -1;
        addrow(f);
        for (int32_t i = 0; i < m.slots; i++)
            if (showline(m.lines[i])) {
                Row l = m.lines[i];
                l.name = m.name;
                l.line = i;
                addrow(l);
            }
    }
    std::free(items);
    std::free(ls);
}

// The report rows of DATA (tree false) or TREE into rep.rows.
void reportrows(bool tree, double r) {
    reportfree();
    rep.capsnaps = countrecs(prof.top);
    rep.snaps = static_cast<Snap*>(heapalloc(nullptr, (rep.capsnaps ? rep.capsnaps : 1) * sizeof(Snap)));
    rep.caplinerows = countlines(prof.top);
    rep.linerows = static_cast<Row*>(heapalloc(nullptr, (rep.caplinerows ? rep.caplinerows : 1) * sizeof(Row)));
    Snap* top = snapshot(prof.top, nullptr, r);
    if (tree) treerows(top, -1, 0);
    else datarows(top);
    if (coverage())
        for (size_t i = 0; i < rep.nrows; i++) {
            Row& x = rep.rows[i];
            x.hits = 1;
            x.intervals = x.inclint = 0;
            x.excl = x.incl = 0;
        }
}

// Column c (1 to 8 of TREE; DATA has no depth column) of row x as a number.
double cellnumber(const Row& x, int c) {
    switch (c) {
    case 0: return x.depth;
    case 2: return x.line;
    case 3: return x.hits;
    case 4: return x.excl * 1000;
    case 5: return x.incl * 1000;
    case 6: return x.intervals;
    default: return x.inclint;
    }
}

bool floatcolumn(int c) { return c == 4 || c == 5; }

// A column as a vector (c counts from 0 = depth, 1 = name ...).
W* columnvector(int c) {
    UW n = rep.nrows;
    if (c == 1) {
        ProtectedLocal keep;
        W* z = getarray(ET_NESTED, 1, n);
        std::memset(pdata(z), 0, std::max<UW>(n, 1) * sizeof(W));
        protpush(&keep, A(z));
        if (!n) static_cast<W*>(pdata(z))[0] = si_ref(rootarea[RW_EMPTYSTR]);
        for (UW i = 0; i < n; i++) {
            W item = A(mkwstr(rep.rows[i].name));
            static_cast<W*>(pdata(P(keep.pocket)))[i] = item;
        }
        z = P(keep.pocket);
        keep.pocket = 0;   // the reference goes to the caller
        protdrop(&keep);
        return z;
    }
    if (floatcolumn(c)) {
        W* z = getarray(ET_FLOAT, 1, n);
        double* d = static_cast<double*>(pdata(z));
        for (UW i = 0; i < n; i++) d[i] = cellnumber(rep.rows[i], c);
        squeeze_array(z);
        return z;
    }
    W* z = getarray(ET_INT32, 1, n);
    int32_t* d = static_cast<int32_t*>(pdata(z));
    for (UW i = 0; i < n; i++) d[i] = int32_t(cellnumber(rep.rows[i], c));
    squeeze_array(z);
    return z;
}

// The nested result, built in the result register: items are stored as
// they are made, each allocation being free to move the result.
W* resultitems() { return static_cast<W*>(pdata(P(reg(REG_RESULT).pocket))); }

void newresult(W* z) {
    std::memset(pdata(z), 0, std::max<UW>(pocketcount(z), 1) * sizeof(W));
    reg(REG_RESULT).pocket = A(z);
}

// The columns of a report: with chosen (column numbers counting from 1, in
// the left-argument register) a vector of column vectors, else a matrix with
// ⍬ in function rows' line.
void report(bool tree, bool chosen) {
    int ncols = tree ? 8 : 7, base = tree ? 0 : 1;
    if (chosen) {
        UW k = pocketcount(P(reg(REG_LEFT).pocket));
        newresult(getarray(ET_NESTED, 1, k));
        for (UW j = 0; j < k; j++) {
            int c = int(pock_intat(P(reg(REG_LEFT).pocket), j, 0)) - 1 + base;
            W item = A(columnvector(c));
            resultitems()[j] = item;
        }
        return;
    }
    UW n = rep.nrows;
    newresult(getmatrix(ET_NESTED, n, UW(ncols)));
    if (!n) resultitems()[0] = si_ref(rootarea[RW_ZILDE]);
    for (UW i = 0; i < n; i++) {
        for (int j = 0; j < ncols; j++) {
            const Row& x = rep.rows[i];
            int c = j + base;
            W* item;
            if (c == 1) item = mkwstr(x.name);
            else if (c == 2 && x.line < 0) item = P(si_ref(rootarea[RW_ZILDE]));
            else if (floatcolumn(c)) item = mkfloat(cellnumber(x, c));
            else item = mkintf(int64_t(cellnumber(x, c)));
            resultitems()[i * UW(ncols) + UW(j)] = A(item);
        }
    }
}

// The left argument of DATA and TREE: column numbers from 1 to ncols.
void checkcolumns(W* l, int ncols) {
    if (!isarray(l) || prank(l) != 1) APLERR(ERR_RANK);
    if (pkind(l) != PK_SIMPLE || (pocketcount(l) && !(typeinfo[ptype(l)].flags & TF_NUMERIC))) APLERR(ERR_DOMAIN);
    for (UW i = 0, n = pocketcount(l); i < n; i++) {
        double x = pock_realat(l, i, 0);
        if (x != double(int64_t(x)) || x < 1 || x > ncols) APLERR(ERR_DOMAIN);
    }
}

void quadprofile() {
    double r = prof.read ? prof.read() : 0;
    W* opt;
    UW nopts;
    Keyword k = keyword(&opt, &nopts);
    W l = reg(REG_LEFT).pocket;
    if (l && k != K_DATA && k != K_TREE) APLERR(ERR_SYNTAX);
    if (nopts > (k == K_START ? 1u : 0u)) APLERR(ERR_DOMAIN);
    switch (k) {
    case K_START: start(modeof(opt)); break;
    case K_STOP: stop(r); break;
    case K_CLEAR: clear(); break;
    case K_CALIBRATE:
        if (!prof.read) aplerror(ERR_DOMAIN, MSG_NOTIMER, 0, "profile", 2);
        if (prof.timer < 8) calibrate(prof.timer, true);
        break;
    case K_DATA:
    case K_TREE: {
        if (l) checkcolumns(P(l), k == K_TREE ? 8 : 7);
        reportrows(k == K_TREE, r);
        report(k == K_TREE, l != 0);
        reportfree();
        return;
    }
    case K_STATE: break;
    case K_COUNT: break;
    }
    if (k == K_STATE || resultwanted()) statevector();
}

}  // namespace

bool prof_active() { return prof.active; }

void profile_init() {
    sethandler(CODE_PROFILE, quadprofile, quadprofile);
    event_sethandler(ES_PROFILE, clearevent);
}
