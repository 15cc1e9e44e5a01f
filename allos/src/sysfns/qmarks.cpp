// Line marks and locks of traditional functions: ⎕STOP ⎕TRACE ⎕MONITOR
// query and set the stop, trace and monitor bits of the lines' entries in
// the line table (⎕STOP also those of a dfn fixed from lines), ⎕LOCK locks
// a function, ⎕REFS lists the names it uses.
#include "sysfns/qmarks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "appshell/timing.h"
#include "exec/apply.h"
#include "exec/handlerrows.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/resultwanted.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/host.h"
#include "sysfns/ibeamsvc.h"
#include "sysfns/qsym.h"

namespace {

constexpr int CODE_LOCK = 127, CODE_MONITOR = 128, CODE_REFS = 131, CODE_STOP = 137, CODE_TRACE = 139;
constexpr int FP_MONTABLE = 5;                 // the monitor table of a traditional function
constexpr uint32_t FNK_NOLOCK1 = 1u << 24;     // lock bit 1 absent
constexpr uint32_t FNK_NOLOCK2 = 1u << 25;     // lock bit 2 absent
constexpr UW MONCOLS = 4;
constexpr W DFF_RESTRICTED = 0x10000;         // a dfn whose names ⎕REFS does not show
constexpr uint32_t MARKBIT[3] = {LM_STOP, LM_TRACE, LM_MONITOR};

// The symbol of the function or operator named by the right argument.
W* fnsymbol() {
    W* a = P(reg(REG_RIGHT).pocket);
    if (pkind(a) != PK_SIMPLE || (pocketcount(a) && !(typeinfo[ptype(a)].flags & TF_CHAR))) APLERR(ERR_DOMAIN);
    if (prank(a) > 1) APLERR(ERR_RANK);
    W* node = namelookup(a);
    if (!node || (symclass(node) != NC_FN && symclass(node) != NC_OP)) APLERR(ERR_DOMAIN);
    return node;
}

bool istradfn(W v) { return isref(v) && pkind(P(v)) == PK_FUNCTION; }

int lockof(W* fn) {
    uint32_t k = kindword(fn);
    if (!(k & FNK_LOCKED)) return 0;
    return (k & FNK_NOLOCK1 ? 0 : 1) | (k & FNK_NOLOCK2 ? 0 : 2);
}

// A name given a dfn by assignment holds it inside a function value.
bool isfnvalue(W v) { return isref(v) && pkind(P(v)) == PK_DERIVED && P(v)[DR_OP] == 0; }
// The function whose lines a name's value runs: a function value's own.
W markedfn(W v) { return isfnvalue(v) ? P(v)[DR_LEFT] : v; }

// A dfn with a line table of its own (one fixed from lines).
bool islineddfn(W v) {
    if (!isref(v) || pkind(P(v)) != PK_FRAME || !hastag(P(v), TAG_DFN)) return false;
    W code = P(v)[DF_CODE];
    return isref(code) && pkind(P(code)) == PK_DATA;
}

// Marks may be set and read on a traditional function that lock bit 1 leaves
// open; stops also on a dfn with a line table, under any name.
bool markable(W v, int which) {
    return (istradfn(v) && !(lockof(P(v)) & 1)) || (which == 0 && islineddfn(markedfn(v)));
}

// The word of a function's line table.
int codeword(W* fn) { return pkind(fn) == PK_FUNCTION ? FP_CODE : DF_CODE; }
W* codeof(W* fn) { return P(fn[codeword(fn)]); }
// The line table of the function a name's value runs.
W* namedcode(W* node) { return codeof(P(markedfn(symget(node)))); }

// The line numbers (from 0) whose mark is set, as an int32 vector; the
// node is held in *node, since the allocation may move it.
W* markedlines(W* node, uint32_t bit) {
    W* code = namedcode(P(*node));
    UW count = 0;
    for (uint32_t i = 0, n = codelines(code); i < n; i++) count += (lineentry(code, i) & bit) != 0;
    W* z = getarray(ET_INT32, 1, count);
    code = namedcode(P(*node));
    int32_t* d = static_cast<int32_t*>(pdata(z));
    for (uint32_t i = 0, n = codelines(code); i < n; i++)
        if (lineentry(code, i) & bit) *d++ = int32_t(i);
    return z;
}

// The pocket in word w of the one *holder holds moves out into *part and is
// made private there; putback returns it.  Moved out, neither pocket holds
// the other while the copy's allocation may move them.
void unshareword(ProtectedLocal* holder, int w, ProtectedLocal* part) {
    part->pocket = P(holder->pocket)[w];
    P(holder->pocket)[w] = 0;
    pocketunshare(&part->pocket);
}
void putback(ProtectedLocal* holder, int w, ProtectedLocal* part) {
    P(holder->pocket)[w] = part->pocket;
    part->pocket = 0;   // the reference went back where it came from
}

// Make the function in the node held in *node private (a function value and
// the dfn inside it), and its line table too; the function whose lines run.
W* privatefn(W* node) {
    ProtectedLocal fn, dfn, code;
    protpush(&fn);
    protpush(&dfn);
    protpush(&code);
    W* slot = symvalslot(P(*node));
    fn.pocket = *slot;
    *slot = 0;
    pocketunshare(&fn.pocket);
    bool wrapped = isfnvalue(fn.pocket);
    ProtectedLocal* owner = wrapped ? &dfn : &fn;
    if (wrapped) unshareword(&fn, DR_LEFT, &dfn);
    int w = codeword(P(owner->pocket));
    unshareword(owner, w, &code);
    putback(owner, w, &code);
    if (wrapped) putback(&fn, DR_LEFT, &dfn);
    *symvalslot(P(*node)) = fn.pocket;
    fn.pocket = 0;
    protdrop(&code);
    protdrop(&dfn);
    protdrop(&fn);
    return P(markedfn(symget(P(*node))));
}

// The line numbers of the left argument: 16-bit integers.
void checklines(W* l) {
    if (!isarray(l) || pkind(l) != PK_SIMPLE || (pocketcount(l) && !(typeinfo[ptype(l)].flags & TF_NUMERIC)))
        APLERR(ERR_DOMAIN);
    for (UW i = 0, n = pocketcount(l); i < n; i++) {
        double x = pock_realat(l, i, 0.5);
        if (x != double(int64_t(x)) || x < -32768 || x > 32767) APLERR(ERR_DOMAIN);
    }
}

// Query, or with a left argument set, mark `which` of the function named;
// the result register gets the marked lines, or ⍬ for a function without
// marks.  False for a function without marks.
bool setmarks(int which) {
    ProtectedLocal node;
    protpush(&node, si_ref(A(fnsymbol())));
    W l = reg(REG_LEFT).pocket;
    if (!markable(symget(P(node.pocket)), which)) {
        if (!l || resultwanted()) reg(REG_RESULT).pocket = si_ref(rootarea[RW_ZILDE]);
        protdrop(&node);
        return false;
    }
    if (l) {
        checklines(P(l));
        // A function shared with other names or frames is copied before it changes.
        W* fn = privatefn(&node.pocket);
        W* code = codeof(fn);
        // a dfn runs its stops only when it carries the flag
        if (pkind(fn) != PK_FUNCTION)
            fn[DF_FLAGS] = pocketcount(P(reg(REG_LEFT).pocket)) ? fn[DF_FLAGS] | DFF_STOPS : fn[DF_FLAGS] & ~DFF_STOPS;
        uint32_t n = codelines(code), bit = MARKBIT[which];
        for (uint32_t i = n; i-- > 0;) lineentry(code, i) &= ~bit;
        W* la = P(reg(REG_LEFT).pocket);
        bool any = false;
        for (UW i = 0, m = pocketcount(la); i < m; i++) {
            int32_t k = pock_intat(la, i, -1);
            if (k >= 0 && uint32_t(k) < n) lineentry(code, uint32_t(k)) |= bit, any = true;
        }
        // dfns written inside the function's lines stop there too
        if (which == 0) kindword(code) = any ? kindword(code) | CPK_STOPS : kindword(code) & ~CPK_STOPS;
    }
    if (!l || resultwanted() || which == 2) reg(REG_RESULT).pocket = A(markedlines(&node.pocket, MARKBIT[which]));
    protdrop(&node);
    return true;
}

void quadstop() { setmarks(0); }
void quadtrace() { setmarks(1); }

// A new rows × 4 monitor table of zeros for the traditional function that
// fn() finds (again after the allocation), or none for 0 rows.
template <typename Fn>
void montableof(Fn fn, UW rows) {
    si_drop(&fn()[FP_MONTABLE]);
    if (!rows) return;
    W* t = getmatrix(ET_INT64, rows, MONCOLS);
    kindword(t) |= KW_KEEPTYPE;
    std::memset(pdata(t), 0, rows * MONCOLS * sizeof(int64_t));
    fn()[FP_MONTABLE] = A(t);
}
// The same for the function of the symbol node held in *node.
void montable(W* node, UW rows) {
    montableof([node] { return P(symget(P(*node))); }, rows);
}
// The same for the function named.
void monalloc(UW rows) {
    ProtectedLocal node;
    protpush(&node, si_ref(A(fnsymbol())));
    montable(&node.pocket, rows);
    protdrop(&node);
}

void quadlock() {
    int want = 3;
    if (W l = reg(REG_LEFT).pocket) {
        W* a = P(l);
        if (!isarray(a) || pocketcount(a) != 1) APLERR(ERR_LENGTH);
        double x = pkind(a) == PK_SIMPLE && (typeinfo[ptype(a)].flags & TF_NUMERIC) ? pock_realat(a, 0, -1) : -1;
        if (x != 0 && x != 1 && x != 2 && x != 3) APLERR(ERR_DOMAIN);
        want = int(x);
    }
    if (!istradfn(symget(fnsymbol()))) {
        if (resultwanted()) reg(REG_RESULT).pocket = si_ref(rootarea[RW_ZERO]);
        return;
    }
    ProtectedLocal node;
    protpush(&node, si_ref(A(fnsymbol())));
    W* fn = privatefn(&node.pocket);
    protdrop(&node);
    int lock = want | lockof(fn);
    W* code = fncode(fn);
    for (uint32_t i = 0, n = codelines(code); i < n; i++) lineentry(code, i) &= ~(LM_STOP | LM_TRACE | LM_MONITOR);
    si_drop(&fn[FP_MONTABLE]);
    kindword(fn) = (kindword(fn) & ~(FNK_NOLOCK1 | FNK_NOLOCK2)) | FNK_LOCKED | (lock & 1 ? 0 : FNK_NOLOCK1) |
                   (lock & 2 ? 0 : FNK_NOLOCK2);
    if (resultwanted()) reg(REG_RESULT).pocket = A(mkint(lock));
}

// ⎕REFS: the names of the function's symbol vector, sorted, one per row.
bool rowless(W* a, W* b) {
    UW m = symnamelen(a), n = symnamelen(b);
    int c = 0;
    for (UW i = 0; i < std::min(m, n) && !c; i++) c = symname(a)[i] < symname(b)[i] ? -1 : symname(a)[i] > symname(b)[i];
    return c ? c < 0 : m < n;
}

bool named(W e) { return isref(e) && pkind(P(e)) == PK_SYMBOL && pwords(P(e)) != 6 && (kindword(P(e)) & SYMK_OWNED); }

// What ⎕REFS lists for the function named: its own name alone, or the
// entries of its symbol vector.  Looking it up allocates nothing.
struct Refs {
    W* node;
    W* vec;     // null for the own name alone
    UW n;
    bool derived;
};

// The same for the function named by node; *ok false when its value is
// neither a traditional function, nor a dfn, nor a derived function.
Refs refsofnode(W* node, bool* ok) {
    W v = symget(node);
    *ok = true;
    // A function value assigned to a name is wrapped in a record without an operator.
    for (int k = 0; k < 64 && isref(v) && pkind(P(v)) == PK_DERIVED && !P(v)[4]; k++) v = P(v)[3];
    if (isref(v) && pkind(P(v)) == PK_DERIVED) return {node, nullptr, 0, true};
    bool dfn = isref(v) && pkind(P(v)) == PK_FRAME && hastag(P(v), TAG_DFN);
    if (!istradfn(v) && !dfn) {
        *ok = false;
        return {node, nullptr, 0, false};
    }
    W* fn = P(v);
    bool own = dfn ? fn[DF_FLAGS] & DFF_RESTRICTED : lockof(fn) & 1;
    W sv = dfn ? fn[DF_SYMVEC] : fn[FP_SYMVEC];
    W* vec = own || !isref(sv) ? nullptr : P(sv);
    return {node, vec, vec ? (kindword(vec) >> 4) & 0xFFF : 0, false};
}

Refs refsof() {
    bool ok;
    Refs r = refsofnode(fnsymbol(), &ok);
    if (!ok) APLERR(ERR_DOMAIN);
    return r;
}

// Entry i of the list, following an alias; null for one without a name.
W* refentry(const Refs& r, UW i) {
    W x = r.vec[3 + i];
    if (!named(x)) return nullptr;
    W* t = aliastarget(P(x));
    return t && named(A(t)) ? t : nullptr;
}

void quadrefs() {
    Refs r = refsof();
    if (r.derived) {
        reg(REG_RESULT).pocket = A(getmatrix(ET_CHAR8, 0, 0));
        return;
    }
    UW width = r.vec ? 0 : symnamelen(r.node), most = r.vec ? r.n : 1;
    for (UW i = 0; i < r.n; i++)
        if (W* t = refentry(r, i)) width = std::max(width, symnamelen(t));
    // One reservation, then the entries are found again: held in a plain
    // work vector, they cannot move.
    wsreserve(arraywords(ET_INT64, 1, most) + arraywords(ET_WCHAR16, 2, most * width));
    W* work = getarray(ET_INT64, 1, most);
    W* e = static_cast<W*>(pdata(work));
    r = refsof();
    UW k = 0;
    if (!r.vec) e[k++] = A(r.node);
    for (UW i = 0; i < r.n; i++)
        if (W* t = refentry(r, i)) e[k++] = A(t);
    std::sort(reinterpret_cast<W**>(e), reinterpret_cast<W**>(e) + k, rowless);
    UW kept = 0;
    for (UW i = 0; i < k; i++)
        if (!kept || e[kept - 1] != e[i]) e[kept++] = e[i];
    W* z = getmatrix(ET_WCHAR16, kept, width);
    wsreserveend();
    char16_t* out = static_cast<char16_t*>(pdata(z));
    for (UW i = 0; i < kept; i++) {
        UW len = symnamelen(P(e[i]));
        std::memcpy(out + i * width, symname(P(e[i])), len * 2);
        for (UW j = len; j < width; j++) out[i * width + j] = u' ';
    }
    freespace(work);
    reg(REG_RESULT).pocket = A(z);
    squeeze_array(z);
}

// The walk of cleartsm: the marks of a code pocket's lines are counted and
// cleared (a code pocket shared by several functions counts once).
TsmCounts tsm;

void clearcode(W code) {
    if (!isref(code) || pkind(P(code)) != PK_DATA) return;
    W* c = P(code);
    for (uint32_t i = 0, n = codelines(c); i < n; i++) {
        uint32_t& e = lineentry(c, i);
        tsm.trace += (e & LM_TRACE) != 0;
        tsm.stop += (e & LM_STOP) != 0;
        tsm.monitor += (e & LM_MONITOR) != 0;
        e &= ~(LM_STOP | LM_TRACE | LM_MONITOR);
    }
    kindword(c) &= ~CPK_STOPS;
}

W* clearmarks(W* p) {
    if (pkind(p) == PK_FUNCTION) {
        if (isref(p[FP_MONTABLE])) {
            si_drop(&p[FP_MONTABLE]);
            tsm.tables++;
        }
        clearcode(p[FP_CODE]);
    } else if (pkind(p) == PK_FRAME && hastag(p, TAG_DFN)) {
        p[DF_FLAGS] &= ~DFF_STOPS;
        clearcode(p[DF_CODE]);
    }
    return p;
}

// The monitor table's row of a monitored line: the k-th monitored line has
// row k; null for a line without the mark or a table too short.
int64_t* monrecord(W* fn, W line) {
    W t = fn[FP_MONTABLE];
    W* code = fncode(fn);
    if (!isref(t) || line < 0 || UW(line) >= codelines(code) || !(lineentry(code, uint32_t(line)) & LM_MONITOR)) return nullptr;
    UW k = 0;
    for (uint32_t i = 0; i < uint32_t(line); i++) k += (lineentry(code, i) & LM_MONITOR) != 0;
    if (k >= pshape(P(t))[0]) return nullptr;
    return static_cast<int64_t*>(pdata(P(t))) + k * MONCOLS;
}

// The clocks of line marks in milliseconds, never 0: a frame's 0 means unmarked.
uint64_t cpuclock() { return uint64_t(cputimems()) + 1; }
uint64_t wallclock() { return uint64_t(elapsedms()) + 1; }

// A traced line's report begins with its function's name and line; the
// value follows, or the line ends here when it has none.
void tracehead(W* f, bool value) {
    char16_t text[300];
    UW n = 0;
    if (W* node = sihooks.fnnamesym ? sihooks.fnnamesym(f[FF_FN]) : nullptr) {
        n = std::min<UW>(symnamelen(node), 256);
        std::memcpy(text, symname(node), n * 2);
    }
    char num[32];
    int len = std::snprintf(num, sizeof num, value ? "[%lld] " : "[%lld]\n", static_cast<long long>(f[FF_LINE]));
    for (int i = 0; i < len; i++) text[n++] = char16_t(num[i]);
    text[n] = 0;
    hostprint(text, HP_TEXT16);
}


// The marks of a line entry as the editor's line-flag bits, and back.
int32_t markbits(uint32_t e) {
    return (e & LM_STOP ? FNF_STOP : 0) | (e & LM_TRACE ? FNF_TRACE : 0) | (e & LM_MONITOR ? FNF_MONITOR : 0);
}
uint32_t entrybits(int32_t m) {
    return (m & FNF_STOP ? LM_STOP : 0) | (m & FNF_TRACE ? LM_TRACE : 0) | (m & FNF_MONITOR ? LM_MONITOR : 0);
}

// After the monitored lines changed, the table has one row of zeros for
// each (the k-th monitored line reads row k).
template <typename Fn>
void monrenewof(Fn fn) {
    W* code = codeof(fn());
    UW rows = 0;
    for (uint32_t i = 0, n = codelines(code); i < n; i++) rows += (lineentry(code, i) & LM_MONITOR) != 0;
    montableof(fn, rows);
}

// The marks of every line of the line table that code() finds (again after
// the allocation), as an int32 vector.
template <typename Code>
W* marksof(Code code) {
    const uint32_t n = codelines(code());
    W* z = getarray(ET_INT32, 1, n);
    W* c = code();
    int32_t* d = static_cast<int32_t*>(pdata(z));
    for (uint32_t i = 0; i < n; i++) d[i] = markbits(lineentry(c, i));
    return z;
}

// Set the bits of mask of lines first .. first+k-1 of fn from the marks m
// (lines past the end are left), keeping the function's note that some
// line stops up to date; the bits that changed.  No allocation.
uint32_t setlines(W* fn, W first, const int32_t* m, UW k, uint32_t mask) {
    W* code = codeof(fn);
    const uint32_t n = codelines(code);
    uint32_t changed = 0;
    for (UW i = 0; i < k && first + W(i) < W(n); i++) {
        uint32_t& e = lineentry(code, uint32_t(first + W(i)));
        const uint32_t was = e;
        e = (e & ~mask) | (entrybits(m[i]) & mask);
        changed |= was ^ e;
    }
    bool stops = false;
    for (uint32_t i = 0; i < n; i++) stops |= (lineentry(code, i) & LM_STOP) != 0;
    if (pkind(fn) != PK_FUNCTION) fn[DF_FLAGS] = stops ? fn[DF_FLAGS] | DFF_STOPS : fn[DF_FLAGS] & ~DFF_STOPS;
    kindword(code) = stops ? kindword(code) | CPK_STOPS : kindword(code) & ~CPK_STOPS;
    return changed;
}

// The marks a value's lines take: all three on a traditional function,
// stops only on a dfn.
uint32_t markmask(W v) { return markable(v, 1) ? LM_STOP | LM_TRACE | LM_MONITOR : LM_STOP; }

}  // namespace

void quadmonitor() {
    W l = reg(REG_LEFT).pocket;
    if (!setmarks(2)) {
        if (!l) {
            slotrelease(&reg(REG_RESULT).pocket);
            reg(REG_RESULT).pocket = A(getmatrix(ET_INT32, 0, 5));
        }
        return;
    }
    if (l) {
        // The counts start again from zero.
        monalloc(pocketcount(P(reg(REG_LEFT).pocket)));
        if (!resultwanted()) slotrelease(&reg(REG_RESULT).pocket);
        return;
    }
    UW rows = pocketcount(P(reg(REG_RESULT).pocket));
    W* z = getmatrix(ET_INT32, rows, 5);
    int32_t* d = static_cast<int32_t*>(pdata(z));
    const int32_t* lines = static_cast<const int32_t*>(pdata(P(reg(REG_RESULT).pocket)));
    W t = P(symget(fnsymbol()))[FP_MONTABLE];
    UW trows = isref(t) ? pshape(P(t))[0] : 0;
    for (UW r = 0; r < rows; r++) {
        d[5 * r] = lines[r];
        for (UW c = 0; c < MONCOLS; c++)
            d[5 * r + 1 + c] = r < trows ? int32_t(static_cast<const int64_t*>(pdata(P(t)))[r * MONCOLS + c]) : 0;
    }
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
    squeeze_array(z);
}

int fnlock(W* fn) { return lockof(fn); }


void (*cleartsm_windows)(TsmCounts* counts);

bool fnrefs_any(W* node, bool (*fn)(W* name, void* data), void* data) {
    bool ok;
    const Refs r = refsofnode(node, &ok);
    for (UW i = 0; i < r.n; i++)
        if (W* t = refentry(r, i); t && fn(t, data)) return true;
    return false;
}

TsmCounts cleartsm() {
    tsm = TsmCounts{};
    heapwalk(clearmarks);
    if (cleartsm_windows) cleartsm_windows(&tsm);
    return tsm;
}

void bits_cleared(void (*say)(const char*)) {
    if (!clearmarksonsave()) return;
    TsmCounts c = cleartsm();
    if (!say) return;
    const int32_t counts[] = {c.trace, c.stop, c.monitor};
    static const char* const what[] = {"Trace", "Stop", "Monitor"};
    for (int i = 0; i < 3; i++) {
        char line[48];
        std::snprintf(line, sizeof line, "%i %s bits cleared.\n", int(counts[i]), what[i]);
        say(line);
    }
}

void qmarks_init() {
    sihooks.monrecord = monrecord;
    sihooks.cputime = cpuclock;
    sihooks.elapsed = wallclock;
    sihooks.tracehead = tracehead;
    static const HandlerRow rows[] = {
        {CODE_STOP, quadstop, quadstop}, {CODE_TRACE, quadtrace, quadtrace}, {CODE_MONITOR, quadmonitor, quadmonitor},
        {CODE_LOCK, quadlock, quadlock}, {CODE_REFS, quadrefs, nullptr},
    };
    sethandlers(rows);
}

bool fnflags_markable(W* node) { return markable(symget(P(*node)), 0); }

W* fnflags_get(W* node) {
    if (!fnflags_markable(node)) return nullptr;
    return marksof([node] { return namedcode(P(*node)); });
}

void fnflags_set(W* node, W* marks, W first) {
    W v = symget(P(*node));
    if (!markable(v, 0)) return;
    const uint32_t mask = markmask(v);
    W* fn = privatefn(node);
    const uint32_t changed =
        setlines(fn, first, static_cast<const int32_t*>(pdata(P(*marks))), pocketcount(P(*marks)), mask);
    if ((changed & LM_MONITOR) && pkind(fn) == PK_FUNCTION) monrenewof([node] { return P(symget(P(*node))); });
}

W* lineflags_get(W* fn) {
    if (!markable(*fn, 0)) return nullptr;
    return marksof([fn] { return codeof(P(markedfn(*fn))); });
}

void lineflags_setline(W* fn, W line, W marks) {
    if (!markable(*fn, 0) || line < 0) return;
    const int32_t m = int32_t(marks);
    const uint32_t changed = setlines(P(markedfn(*fn)), line, &m, 1, markmask(*fn));
    if ((changed & LM_MONITOR) && pkind(P(markedfn(*fn))) == PK_FUNCTION)
        monrenewof([fn] { return P(markedfn(*fn)); });
}
