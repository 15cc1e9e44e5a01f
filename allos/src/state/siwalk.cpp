// Walks over the state indicator and the stack system functions.
//
// The results are built in two passes over frames that do not move: one
// counts, the result is allocated, the second fills it with counted
// references only; whatever must be allocated per item (a name's text) is
// made afterwards from the references the result already holds.
#include "state/siwalk.h"

#include <cstring>
#include <initializer_list>

#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/parse.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/nspath.h"
#include "state/symtab.h"
#include "wsimage/syscmd.h"

W* si_cursor;

namespace {

W* older(W* f) { return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }
bool isdfn(W* f) { return hastag(f, TAG_DFN); }
bool startsregion(W* f) { return isdfn(f) && (f[DF_FLAGS] & DFF_REGION); }
bool isfnframe(W* f) { return pclass(f) == FC_FUNCTION && pwords(f) == FNFRAMEWORDS; }
// A call of a traditional function: suspended or running.
bool iscall(W* f) {
    return isfnframe(f) && (fsubkind(f) == FN_SUSPENDED || fsubkind(f) == FN_RUNNING);
}
bool visibledfn(W* f) { return isdfn(f) && !(f[DF_FLAGS] & (DFF_HIDDEN | DFF_REGION)); }
// Frames that stand for a call of a function (⎕LC, ⎕SI, ⎕NSI count them).
bool counted(W* f) { return iscall(f) || visibledfn(f) || hastag(f, TAG_BYTECODE); }

constexpr uint32_t TAG_EXECUTE = frametag(FC_MARKER, MK_REENTRY);   // outside callers' APL code
constexpr uint32_t TAG_DQ = frametag(FC_MARKER, MK_GUI6);
constexpr int EX_CALLER = 6, DQ_NS = 7;

// The function a counted frame stands for, to be named: a dfn is named by
// the definition that owns its code.
W namedfn(W* f) {
    if (iscall(f)) return f[FF_FN];
    if (hastag(f, TAG_BYTECODE)) return f[BC_FN];
    W* owner = sihooks.fnframe ? sihooks.fnframe(f, 1) : f;
    return iscall(owner) ? owner[FF_FN] : hastag(owner, TAG_BYTECODE) ? owner[BC_FN] : A(owner);
}

W* namesym(W fn) { return isref(fn) && sihooks.fnnamesym ? sihooks.fnnamesym(fn) : nullptr; }

// The function whose line table numbers a counted frame's lines.
W* linefn(W* f) {
    return isdfn(f) ? f : hastag(f, TAG_BYTECODE) ? (isref(f[BC_FN]) ? P(f[BC_FN]) : nullptr) : P(f[FF_FN]);
}

// The namespace that owns a symbol, or the current one.
W* homens(W* node) {
    if (node && (kindword(node) & SYMK_OWNED) && isref(node[SYM_OWNER])) {
        W* ns = nsderef(P(node[SYM_OWNER]));
        if (ns && isnamespace(ns)) return ns;
    }
    return curns();
}

// A reference to a namespace as a value: its own reference.
W nsvalue(W* ns) { return isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns); }

// A nested vector of n items, all 0 (so that it may be filled after
// anything allocates), held in keep.
W* itemsvec(UW n, ProtectedLocal* keep) {
    W* v = getarray(ET_NESTED, 1, n);
    protpush(keep, A(v));
    return v;
}
W* itemsof(ProtectedLocal* keep) { return static_cast<W*>(pdata(P(keep->pocket))); }

// The empty vector of character vectors.
W* emptynames() {
    W* v = getarray(ET_NESTED, 1, 0);
    static_cast<W*>(pdata(v))[0] = si_ref(rootarea[RW_EMPTYSTR]);
    return v;
}

// ---- counted frames ---------------------------------------------------------------------------------

struct Counted {
    W limit, n;
    void* out;   // null in the counting pass
    void (*store)(void* out, W i, W* frame, const SiLine* at);
};

int countone(W* f, const SiLine* at, void* data) {
    auto* c = static_cast<Counted*>(data);
    if (c->out) c->store(c->out, c->n, f, at);
    c->n++;
    return !c->limit || c->n < c->limit;
}

// The counted frames: the first pass counts them, make(n) gives the result
// (held by the caller) and the second pass stores each frame's item in its
// data.  The count.
W countedpass(W limit, void (*store)(void*, W, W*, const SiLine*), W* (*make)(UW n, ProtectedLocal* keep),
              ProtectedLocal* keep) {
    Counted c{limit, 0, nullptr, store};
    SiWalk w{nullptr, countone, countone, nullptr};
    si_walk(w, &c);
    W n = c.n;
    c.out = pdata(make(UW(n), keep));
    c.n = 0;
    si_walk(w, &c);
    return n;
}

// The function's name symbol (counted) as the item; 0 for none.
void nameitem(void* out, W i, W* f, const SiLine*) {
    W* node = namesym(namedfn(f));
    static_cast<W*>(out)[i] = node ? si_ref(A(node)) : 0;
}

// Replace each symbol item by its name, with its home's full name before it.
void nametexts(ProtectedLocal* keep, bool qualified) {
    UW n = pocketcount(P(keep->pocket));
    for (UW i = 0; i < n; i++) {
        W node = itemsof(keep)[i];
        W* text;
        if (!isref(node)) {
            text = P(si_ref(rootarea[RW_EMPTYSTR]));
        } else {
            UW len = symnamelen(P(node));
            W* home = qualified ? homens(P(node)) : nullptr;
            UW pre = home ? nspathput(home, nullptr) + 1 : 0;
            text = getarray(ET_WCHAR16, 1, pre + len);
            auto* d = static_cast<char16_t*>(pdata(text));
            node = itemsof(keep)[i];
            if (home) {
                home = homens(P(node));
                nspathput(home, d + pre - 1);
                d[pre - 1] = u'.';
            }
            std::memcpy(d + pre, symname(P(node)), len * sizeof(char16_t));
        }
        W* slot = &itemsof(keep)[i];
        si_drop(slot);
        *slot = A(text);
    }
}

W* namelist(bool qualified) {
    ProtectedLocal keep;
    if (!countedpass(0, nameitem, itemsvec, &keep)) {
        protdrop(&keep);
        return emptynames();
    }
    nametexts(&keep, qualified);
    W v = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return P(v);
}

// ---- the namespaces calls came from --------------------------------------------------------------------

struct Callers {
    W* items;   // null in the counting pass
    W n;
    bool pending;   // a counted frame waits for its caller's namespace
};

// Store the namespace current at frame f (a counted frame or the base) as
// the caller of the counted frame reached before it.
void settle(Callers* c, W* cur) {
    if (c->pending && c->items) c->items[c->n - 1] = si_ref(nsvalue(cur));
    c->pending = false;
}

void callerwalk(Callers* c) {
    W* cur = curns();
    for (W* f = sitop(); f; f = older(f)) {
        if (hastag(f, TAG_SPACECTX)) {
            if (isref(f[CTX_NS])) cur = nsderef(P(f[CTX_NS]));
        } else if (hastag(f, TAG_DQ)) {
            if (isref(f[DQ_NS])) cur = nsderef(P(f[DQ_NS]));
        } else if (hastag(f, TAG_EXECUTE)) {
            while (older(f) && !hastag(older(f), TAG_SPACECTX)) f = older(f);
        } else if (startsregion(f)) {
            f = si_regionlast(f);
        } else if (counted(f) || pclass(f) == FC_BASE) {
            settle(c, cur);
            if (pclass(f) != FC_BASE) {
                c->n++;
                c->pending = true;
            }
        }
    }
    settle(c, cur);
}

W* callers(bool refs) {
    Callers c{nullptr, 0, false};
    callerwalk(&c);
    if (c.n == 0) return emptynames();
    ProtectedLocal keep;
    c.items = static_cast<W*>(pdata(itemsvec(UW(c.n), &keep)));
    c.n = 0;
    callerwalk(&c);
    if (!refs) {
        for (UW i = 0; i < UW(c.n); i++) {
            W ref = itemsof(&keep)[i];
            W* text = nspathvec(nsderef(P(ref)));
            W* slot = &itemsof(&keep)[i];
            si_drop(slot);
            *slot = A(text);
        }
    }
    W v = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return P(v);
}

// ---- ⎕STACK ---------------------------------------------------------------------------------------------

// The indicator texts by frame: class 3 subkinds, class 5 subkinds, the base
// frame, outside callers of an execute frame.
enum StackTable : uint8_t { ST_FN, ST_MARKER, ST_BASE, ST_OUTSIDE };
struct StackText {
    StackTable table;
    uint8_t code;
    const char16_t* text;
};
constexpr StackText stacktexts[] = {
    {ST_FN, 9, u" "}, {ST_FN, 8, u"*"}, {ST_FN, 3, u"⎕"}, {ST_FN, 4, u"⍎"},
    {ST_MARKER, 71, u"¨"}, {ST_MARKER, 98, u"["}, {ST_MARKER, 58, u"←"}, {ST_MARKER, 56, u"∘"},
    {ST_MARKER, 68, u"."}, {ST_MARKER, 74, u"⍨"}, {ST_MARKER, 64, u"/"}, {ST_MARKER, 65, u"⌿"},
    {ST_MARKER, 66, u"\\"}, {ST_MARKER, 67, u"⍀"}, {ST_MARKER, 85, u"⍤"}, {ST_MARKER, 89, u"⌸"},
    {ST_MARKER, 249, u"⎕R"}, {ST_MARKER, 250, u"⎕S"}, {ST_MARKER, 9, u"⎕NQ"}, {ST_MARKER, 6, u"⎕DQ"},
    {ST_MARKER, 146, u"⎕FIX"}, {ST_MARKER, 147, u"[constructor]"}, {ST_MARKER, 152, u":base"},
    {ST_MARKER, 153, u"[destructor]"}, {ST_MARKER, 155, u"[trigger]"}, {ST_MARKER, 73, u"&"},
    {ST_MARKER, 203, u"!"}, {ST_MARKER, 7, u"⎕SR"},
    {ST_BASE, 0, u"*"},
    {ST_OUTSIDE, 19, u"[OLE]"}, {ST_OUTSIDE, 57, u"[DNET]"}, {ST_OUTSIDE, 65, u";NA"},
};
constexpr int NSTACKTEXTS = int(sizeof stacktexts / sizeof stacktexts[0]);

int stacktext(StackTable t, uint32_t code) {
    for (int i = 0; i < NSTACKTEXTS; i++)
        if (stacktexts[i].table == t && stacktexts[i].code == code) return i;
    return -1;
}

struct StackRows {
    W* cells;      // null in the counting pass; else row-major, two per row
    W* texts;      // the indicator texts as character vectors
    W rows;
};

void stackrow(StackRows* s, W object, int text) {
    if (s->cells) {
        s->cells[2 * s->rows] = si_ref(object);
        s->cells[2 * s->rows + 1] = si_ref(s->texts[text]);
    }
    s->rows++;
}

W blank() { return P(P(rootarea[RW_POOL])[3 + 7])[5]; }

void stackframe(void* data) {
    auto* s = static_cast<StackRows*>(data);
    W* f = si_cursor;
    uint32_t c = pclass(f), sub = fsubkind(f);
    if (c == FC_BASE) return stackrow(s, blank(), stacktext(ST_BASE, 0));
    if (isfnframe(f)) {
        if (sub == FN_SUSPENDED) {
            stackrow(s, blank(), stacktext(ST_FN, FN_SUSPENDED));
            stackrow(s, f[FF_FN], stacktext(ST_FN, FN_RUNNING));
        } else if (sub == FN_RUNNING) {
            stackrow(s, f[FF_FN], stacktext(ST_FN, FN_RUNNING));
        } else if (sub == FN_EVALINPUT || sub == FN_EXECUTE) {
            stackrow(s, blank(), stacktext(ST_FN, sub));
        }
        return;
    }
    if (c != FC_MARKER) return;
    if (isdfn(f)) {
        if (f[DF_FLAGS] & DFF_HIDDEN) return;
        if (f[DF_FLAGS] & DFF_SUSPENDED) stackrow(s, blank(), stacktext(ST_FN, FN_SUSPENDED));
        return stackrow(s, A(f), stacktext(ST_FN, FN_RUNNING));
    }
    int t;
    if (hastag(f, TAG_EXECUTE)) {
        t = stacktext(ST_OUTSIDE, uint32_t(f[EX_CALLER] & 0xFF));
    } else if (hastag(f, TAG_DQ)) {
        W* below = older(f);
        t = stacktext(ST_MARKER, below && fsubkind(below) == 7 ? 7u : uint32_t(MK_GUI6));
    } else {
        t = stacktext(ST_MARKER, sub);
    }
    if (t >= 0) stackrow(s, hastag(f, TAG_BYTECODE) ? f[BC_FN] : blank(), t);
}

}  // namespace

// ---- walkers ------------------------------------------------------------------------------------------

void si_foreach(void (*fn)(void*), void* data) {
    for (si_cursor = sitop(); si_cursor; si_cursor = older(si_cursor)) {
        if (startsregion(si_cursor)) {
            si_cursor = si_regionlast(si_cursor);
            continue;
        }
        fn(data);
        if (!si_cursor) return;
    }
}

bool si_walk(const SiWalk& w, void* data) {
    RegisterSlot& cur = reg(REG_LINE);
    SiLine s{cur.pocket, symvecreg(), stateentry(SE_CURNS), isref(cur.pocket) ? cur.data - cur.pocket : 0, false};
    for (W* f = sitop(); f; f = older(f)) {
        if (w.every && !w.every(f, &s, data)) return true;
        if (isfnframe(f)) {
            uint32_t sub = fsubkind(f);
            if (sub == FN_SUSPENDED && isref(f[FF_FN])) {
                // The suspended function's own line: the session ran above it.
                W* fn = P(f[FF_FN]);
                W code = fn[FP_CODE];
                W line = f[FF_LINE];
                s.line = code;
                s.names = isref(f[FF_OWNNAMES]) ? f[FF_OWNNAMES] : fn[FP_SYMVEC];
                s.offset = isref(code) && line >= 0 && UW(line) < codelines(P(code)) ? linefirst(P(code), uint32_t(line)) : 0;
                s.suspended = true;
            } else if (sub == FN_RUNNING) {
                s.suspended = false;
            }
            if ((sub == FN_SUSPENDED || sub == FN_RUNNING) && w.function && !w.function(f, &s, data)) return true;
            s = SiLine{f[FF_CODE], f[FF_NAMES], f[FF_NS], f[FF_TOKOFF], false};
        } else if (isdfn(f)) {
            if (f[DF_FLAGS] & DFF_REGION) {
                f = si_regionlast(f);
                continue;
            }
            if (!(f[DF_FLAGS] & DFF_HIDDEN)) {
                if (f[DF_FLAGS] & DFF_SUSPENDED) {
                    s.line = f[DF_CODE];
                    s.names = f[DF_SYMVEC];
                    s.offset = dfnstmtpos(f);
                    s.suspended = true;
                }
                if (w.dfn && !w.dfn(f, &s, data)) return true;
            }
            // A dfn called from its own code's line keeps the line.
            if (isref(f[DF_LINEPOCKET])) {
                s.line = f[DF_LINEPOCKET];
                s.names = f[DF_LINENAMES];
            }
            s.offset = f[DF_SAVEDPOS];
            s.suspended = false;
        } else if (hastag(f, TAG_SPACECTX)) {
            s.ns = f[CTX_NS];
        } else if (hastag(f, TAG_BYTECODE)) {
            if (w.dfn && !w.dfn(f, &s, data)) return true;
            s.line = f[BC_LINE];
            s.names = f[BC_NAMES];
            s.offset = f[BC_LINE + f[4]];
        } else if (hastag(f, TAG_THREADREC)) {
            if (w.thread && !w.thread(f, &s, data)) return true;
        }
    }
    return false;
}

W si_followref(W* fn, W line, W offset) {
    if (!isref(line)) return 0;
    W* l = P(line);
    // A compiled line points into the function's code.
    if (pkind(l) == PK_SIMPLE && ptype(l) == ET_INT32 && offset >= 0 &&
        UW(offset) + 4 <= UW(pwords(l)) * sizeof(W)) {
        uint32_t word;
        std::memcpy(&word, reinterpret_cast<uint8_t*>(l) + offset, sizeof word);
        if ((word & 0x1F) == 0x11 && fn) {
            W code = isdfn(fn) ? fn[DF_CODE] : pkind(fn) == PK_FUNCTION ? fn[FP_CODE] : 0;
            if (!isref(code)) return 0;
            l = P(code);
            offset = word >> 8;
        }
    }
    return pkind(l) == PK_DATA ? linetab_find(l, offset) : 0;
}

// ---- the stack system functions ----------------------------------------------------------------------------

W* si_lcount(W limit) {
    ProtectedLocal keep;
    countedpass(limit, [](void* out, W i, W* f, const SiLine* at) {
        static_cast<int32_t*>(out)[i] = int32_t(si_followref(linefn(f), at->line, at->offset));
    }, [](UW n, ProtectedLocal* k) {
        W* v = getarray(ET_INT32, 1, n);
        protpush(k, A(v));
        return v;
    }, &keep);
    W v = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return P(v);
}

W* quadsi() { return namelist(false); }
W* quadxsi() { return namelist(true); }
W* quadnsi() { return callers(false); }
W* quadrsi() { return callers(true); }

W* quadstack() {
    ProtectedLocal keep[2];   // the texts, the result
    protpushn(keep, 2);
    keep[0].pocket = A(getarray(ET_NESTED, 1, NSTACKTEXTS));
    for (int i = 0; i < NSTACKTEXTS; i++) {
        W* t = mkwstr(stacktexts[i].text);
        static_cast<W*>(pdata(P(keep[0].pocket)))[i] = A(t);
    }
    StackRows s{nullptr, nullptr, 0};
    si_foreach(stackframe, &s);
    W* m = getmatrix(ET_NESTED, UW(s.rows), 2);
    keep[1].pocket = A(m);
    s = StackRows{static_cast<W*>(pdata(m)), static_cast<W*>(pdata(P(keep[0].pocket))), 0};
    si_foreach(stackframe, &s);
    pocketsimplify(&keep[1].pocket);
    W r = keep[1].pocket;
    keep[1].pocket = 0;
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    return P(r);
}

bool nsonsi(W* frame, W* ns) {
    W* cur = curns();
    for (W* f = frame; f; f = older(f)) {
        if (hastag(f, TAG_SPACECTX)) {
            if (isref(f[CTX_NS])) cur = nsderef(P(f[CTX_NS]));
        } else if (hastag(f, TAG_DQ)) {
            if (isref(f[DQ_NS])) cur = nsderef(P(f[DQ_NS]));
        } else if ((iscall(f) || isdfn(f) || hastag(f, TAG_BYTECODE)) && cur == ns) {
            return true;
        }
    }
    return false;
}

W* nspathvec(W* ns) {
    UW n = nspathput(ns, nullptr);
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(ns)));
    W* v = getarray(ET_WCHAR16, 1, n);
    nspathput(P(keep.pocket), static_cast<char16_t*>(pdata(v)) + n);
    protdrop(&keep);
    return v;
}

// ---- )SI lines ---------------------------------------------------------------------------------------------

namespace {

// Written out in pieces through a local buffer, since writing may move the heap.
void printpath(W* ns) {
    ProtectedLocal keep;
    protpush(&keep, A(nspathvec(ns)));
    UW n = pshape(P(keep.pocket))[0];
    char16_t buf[256];
    for (UW i = 0; i < n; i += 256) {
        UW k = n - i < 256 ? n - i : 256;
        std::memcpy(buf, static_cast<char16_t*>(pdata(P(keep.pocket))) + i, k * sizeof(char16_t));
        cmdout(buf, CO_TEXT16, k, 0);
    }
    protdrop(&keep);
}

void printchars(const char16_t* s) { cmdout(s, CO_TEXT16, pockwcslen(s), 0); }

}  // namespace

void si_printns(W* (*map)(W* frame), int bracket) {
    W* ns = map(si_cursor);
    if (!ns) ns = curns();
    if (bracket) {
        printchars(u"[");
        printpath(ns);
        printchars(u"] ");
        W fn = iscall(si_cursor) ? si_cursor[FF_FN] : isdfn(si_cursor) ? A(si_cursor) : 0;
        W* home = homens(namesym(fn));
        printpath(home);
    } else {
        printpath(ns);
    }
    printchars(u".");
}

void si_printhome(W fn) {
    W* node = namesym(fn);
    if (!node) return;
    printpath(homens(node));
    printchars(u".");
}

void si_printline(W* name, W line, int star) {
    if (name) cmdout(symname(name), CO_TEXT16, symnamelen(name), 0);
    else printchars(u"{}");
    char16_t buf[32];
    int k = 0;
    buf[k++] = u'[';
    char digits[24];
    int d = 0;
    UW v = UW(line < 0 ? 0 : line);
    do digits[d++] = char('0' + v % 10), v /= 10;
    while (v);
    while (d) buf[k++] = char16_t(digits[--d]);
    buf[k++] = u']';
    if (star) buf[k++] = u'*';
    cmdout(buf, CO_TEXT16, UW(k), 0);
}

namespace {

struct SiLines {
    W skip, count, n, indent;
    W* found;    // the frame of line skip (the first printed)
    bool names;  // each call's localised names after its line
};

int printcounted(W* f, const SiLine* at, void* data) {
    auto* l = static_cast<SiLines*>(data);
    W i = l->n++;
    if (i == l->skip) l->found = f;
    if (i >= l->skip && i - l->skip < l->count) {
        cmdout(nullptr, 0, 0, CO_NEWLINE);
        si_printindent(l->indent);
        // A dfn lists under its own name, an anonymous one as {}.
        W* name = isdfn(f) ? (isref(f[DF_NAME]) ? P(f[DF_NAME]) : nullptr) : namesym(namedfn(f));
        si_printline(name, si_followref(linefn(f), at->line, at->offset), at->suspended);
        // The names a traditional function's call shadows are in the
        // localisation frames directly below it (a compiled call's when it
        // binds them by name); a dfn's are not listed.
        bool call = iscall(f) || (hastag(f, TAG_BYTECODE) && isref(f[BC_FN]) && !hastag(P(f[BC_FN]), TAG_DFN));
        for (W* g = l->names && call ? older(f) : nullptr; g && pclass(g) == FC_LOCALS; g = older(g))
            for (W i = 0; i < g[LF_COUNT]; i++)
                if (W v = lentry(g, i)[LE_NODE]; isref(v))
                    cmdout(symname(P(v)), CO_TEXT16, symnamelen(P(v)), CO_TABBEFORE | CO_INDENT);
    }
    return 1;
}

}  // namespace

void si_printindent(W n) {
    for (W i = 0; i < n; i++) printchars(u"\u00B7   ");
}

W si_printlines(W skip, W count, W** found, bool names, W indent) {
    SiLines l{skip, count, 0, indent, nullptr, names};
    si_walk(SiWalk{nullptr, printcounted, printcounted, nullptr}, &l);
    if (found) *found = l.found;
    return l.n;
}

// ---- line-time marks ------------------------------------------------------------------------

namespace {
int64_t cpudelta, elapseddelta;
}

void si_rebasemarks(bool tosave) {
    int64_t c = sihooks.cputime ? int64_t(sihooks.cputime()) : 0;
    int64_t e = sihooks.elapsed ? int64_t(sihooks.elapsed()) : 0;
    cpudelta = tosave ? -c : c;
    elapseddelta = tosave ? -e : e;
}

void si_rebaseframe(void*) {
    W* f = si_cursor;
    if (pclass(f) != FC_FUNCTION || pwords(f) < FNFRAMEWORDS) return;
    // A CPU mark of 0 means none: a mark that becomes 0 is made 1.
    for (int w : {FF_CPU0, FF_CPU})
        if (f[w] && !(f[w] += cpudelta)) f[w] = 1;
    for (int w : {FF_ELAPSED0, FF_ELAPSED}) f[w] += elapseddelta;
}
