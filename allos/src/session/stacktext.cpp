// The stack walk of the development tools, and the error report of a failed
// call from native code.
#include "session/stacktext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exec/defn.h"
#include "exec/options.h"
#include "format/textproc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "session/subnr.h"
#include "memory/valframe.h"
#include "state/guard.h"
#include "state/nspath.h"
#include "state/qem.h"
#include "state/siwalk.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/util.h"

namespace {

constexpr char16_t NOSTACK[] = u"Stack not available.\r\n On line zero of a function?\r\n Error has been []Signalled?";
constexpr char16_t NOSOURCE[] = u"Source not available\r\n";
constexpr char16_t LINEZERO[] = u"Source not available (On line zero of a function?)\r\n";

// The newest traditional-function frame of the running calls; a base frame
// or an evaluated-input level ends the search with none.
W* errorframe() {
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        uint32_t c = pclass(f), sub = fsubkind(f);
        if ((c == FC_BASE || c == FC_FUNCTION) && (sub == 0 || sub == FN_EVALINPUT)) return nullptr;
        if (c == FC_FUNCTION && (sub == FN_SUSPENDED || sub == FN_RUNNING) && isref(f[FF_FN])) return f;
    }
    return nullptr;
}

// text appended to buf at k, with ASCII conversion of the 8-bit text.
size_t put8(char16_t* buf, size_t k, const char* text) {
    while (*text) buf[k++] = char16_t(uint8_t(*text++));
    return k;
}

char16_t* message(uint32_t en) {
    char16_t err[64];
    const char16_t* t = errtext(en);
    size_t tn = t ? text16_len(t) : 0;
    bool named = tn != 0;
    if (!named) {
        char num[24];
        std::snprintf(num, sizeof num, "Error %u", unsigned(en));
        tn = put8(err, 0, num);
        t = err;
    }
    W* f = errorframe();
    W* name = f ? fnnamesym(f[FF_FN]) : nullptr;
    if (!name) return text16_dup(t, tn);
    size_t nn = symnamelen(name);
    if (nn > 255) nn = 255;
    size_t cap = tn + nn + 64;
    auto* m = static_cast<char16_t*>(std::malloc(cap * sizeof(char16_t)));
    if (!m) return nullptr;
    size_t k = put8(m, 0, "Function \"");
    std::memcpy(m + k, symname(name), nn * sizeof(char16_t));
    k += nn;
    k = put8(m, k, named ? "\" caused a \"" : "\" caused an ");
    std::memcpy(m + k, t, tn * sizeof(char16_t));
    k += tn;
    char line[40];
    std::snprintf(line, sizeof line, "%s on line %lld", named ? "\"" : "", static_cast<long long>(f[FF_LINE]));
    k = put8(m, k, line);
    m[k] = 0;
    return m;
}

// Each call's name and line, "[n]" and CR LF.
char16_t* stack() {
    ProtectedLocal z[2];
    protpushn(z, 2);
    z[0].pocket = A(quadxsi());
    z[1].pocket = A(si_lcount(0));
    W* names = P(z[0].pocket);
    UW n = pocketcount(names);
    char16_t* s = nullptr;
    if (n == 0) {
        s = text16_dup(NOSTACK, text16_len(NOSTACK));
    } else {
        size_t cap = 1;
        for (UW i = 0; i < n; i++) cap += pocketcount(P(static_cast<W*>(pdata(names))[i])) + 32;
        s = static_cast<char16_t*>(std::malloc(cap * sizeof(char16_t)));
        size_t k = 0;
        for (UW i = 0; s && i < n; i++) {
            names = P(z[0].pocket);
            k += pocktotext(P(static_cast<W*>(pdata(names))[i]), s + k, UW(cap - k - 32));
            char line[32];
            std::snprintf(line, sizeof line, "[%lld]\r\n", static_cast<long long>(pock_intat(P(z[1].pocket), i, 0)));
            k = put8(s, k, line);
        }
        if (s) s[k] = 0;
    }
    protdrop(&z[0]);
    protdrop(&z[1]);
    return s;
}

// ⎕VR of the function at fault, every CR followed by LF.
char16_t* source() {
    W* f = errorframe();
    if (!f) return text16_dup(LINEZERO, text16_len(LINEZERO));
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = si_ref(f[FF_FN]);
    reprvr();
    slotrelease(&reg(REG_RIGHT).pocket);
    ProtectedLocal vr;
    protpush(&vr, reg(REG_RESULT).pocket);
    reg(REG_RESULT) = RegisterSlot{};
    W* v = P(vr.pocket);
    UW n = pocketcount(v);
    char16_t* s = nullptr;
    if (n == 0) {
        s = text16_dup(NOSOURCE, text16_len(NOSOURCE));
    } else {
        auto* text = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
        s = static_cast<char16_t*>(std::malloc((2 * n + 1) * sizeof(char16_t)));
        if (text && s) {
            UW m = pocktotext(v, text, n);
            size_t k = 0;
            for (UW i = 0; i < m; i++) {
                s[k++] = text[i];
                if (text[i] == u'\r') s[k++] = u'\n';
            }
            s[k] = 0;
        }
        std::free(text);
    }
    protdrop(&vr);
    return s;
}

}  // namespace

char16_t* errinfo_fill(ErrorReport* r, uint32_t en) {
    r->message = message(en);
    r->stack = stack();
    r->source = source();
    return r->source;
}

namespace {

// The k-th call from the head that lists as a line, or null.
struct Nth {
    W k;
    W* frame;
};
int pick(W* frame, const SiLine*, void* data) {
    auto* n = static_cast<Nth*>(data);
    if (n->k-- > 0) return 1;
    n->frame = frame;
    return 0;
}
W* nthcall(W k) {
    Nth n = {k, nullptr};
    si_walk(SiWalk{nullptr, pick, pick, nullptr}, &n);
    return n.frame;
}

// Appending to the walk's buffer, cut at its capacity.
struct LineText {
    StackLineSink* r;
    int32_t k;
};
void append(LineText* t, const char16_t* s, UW n) {
    for (UW i = 0; i < n && t->k < t->r->capacity - 1; i++) t->r->buffer[t->k++] = s[i];
}
void append8(LineText* t, const char* s) {
    while (*s && t->k < t->r->capacity - 1) t->r->buffer[t->k++] = char16_t(uint8_t(*s++));
}
// A character vector's text, its leading blanks dropped when trim is set.
void appendtext(LineText* t, W v, bool trim) {
    if (!isref(v)) return;
    char16_t text[256];
    UW n = pocktotext(P(v), text, 255), i = 0;
    while (trim && i < n && text[i] == u' ') i++;
    append(t, text + i, n - i);
}

bool lockedcall(W* f) {
    W fn = pclass(f) == FC_FUNCTION && pwords(f) == FNFRAMEWORDS && isref(f[FF_FN]) ? f[FF_FN] : 0;
    return isref(fn) && pkind(P(fn)) == PK_FUNCTION && (kindword(P(fn)) & FPK_LOCKED) &&
           !(kindword(P(fn)) & FPK_UNLOCK);
}

// The name of the defined function whose call a dfn's frame f runs in.
W* ownername(W* f) {
    for (W v = f[F_LINK]; isref(v); v = P(v)[F_LINK]) {
        W* g = P(v);
        if (pclass(g) == FC_FUNCTION && pwords(g) == FNFRAMEWORDS && isref(g[FF_FN])) return fnnamesym(g[FF_FN]);
    }
    return nullptr;
}

// The name call k lists under, its record q: a dfn goes by its own name (an
// anonymous one by the function it runs in's), a locked function by its
// function's.
W* callname(W k, W* q, bool locked) {
    W* f = nthcall(k);
    if (hastag(f, TAG_DFN)) return isref(f[DF_NAME]) ? P(f[DF_NAME]) : ownername(f);
    return isref(q[FL_NAME]) ? P(q[FL_NAME]) : locked ? fnnamesym(f[FF_FN]) : nullptr;
}

// A dfn written in one line outside any function's lines: its calls have no
// line number to show.
bool onelinedfn(W* f, W line) {
    return hastag(f, TAG_DFN) && line == 0 && !(isref(f[DF_CODE]) && pkind(P(f[DF_CODE])) == PK_DATA);
}

// What call k shows, from its record (held in slot rec): the name, the line
// number and whether it is a dfn's.
struct CallText {
    W* name;
    W line;
    bool dfn, locked;
};
CallText calltext(W k, W* rec) {
    bool locked = lockedcall(nthcall(k));
    *rec = A(framelinerec(nthcall(k), 0));
    W* q = P(*rec);
    CallText c;
    c.locked = locked;
    c.name = callname(k, q, locked);
    c.line = isref(q[FL_LINE]) ? pock_intat(P(q[FL_LINE]), 0, 0) : locked ? nthcall(k)[FF_LINE] : 0;
    c.dfn = isref(q[FL_DFN]) && pock_intat(P(q[FL_DFN]), 0, 0);
    return c;
}

// A call's line text after its number: "[Locked]", or the line without its
// leading blanks.
void appendsource(LineText* t, const CallText& c, W rec) {
    if (c.locked) append8(t, "[Locked]");
    else appendtext(t, P(rec)[FL_TEXT], true);
}

// The line of call k.  Its record (held in slot rec) gives the name, the
// home namespace, the line number and text, and whether it is a dfn's.
void callline(StackLineSink* r, W k, W* rec) {
    if (r->flags & SL_COUNTONLY) return;
    CallText c = calltext(k, rec);
    W* q = P(*rec);
    W* name = c.name;
    LineText t = {r, 0};
    if (name && (r->flags & SL_QUALIFY)) {
        W home = isref(q[FL_HOME]) ? q[FL_HOME] : stateentry(SE_CURNS);
        ProtectedLocal path;
        protpush(&path, A(nspathvec(nsderef(P(home)))));
        appendtext(&t, path.pocket, false);
        append8(&t, ".");
        protdrop(&path);
        q = P(*rec);
        name = callname(k, q, c.locked);
    }
    if (name) append(&t, symname(name), symnamelen(name));
    if (onelinedfn(nthcall(k), c.line)) {
        append8(&t, "{ Single-Line Dfn }");
        r->buffer[t.k] = 0;
        return;
    }
    char num[40];
    std::snprintf(num, sizeof num, "[%lld]%s", static_cast<long long>(c.line), c.dfn ? "*" : " ");
    append8(&t, num);
    appendsource(&t, c, *rec);
    r->buffer[t.k] = 0;
}

// Whether the running thread has a call of its own: its newest call lies
// above its base frame.
int stopatbase(W*, const SiLine*, void* data) {
    *static_cast<bool*>(data) = false;
    return 0;
}
int foundcall(W*, const SiLine*, void* data) {
    *static_cast<bool*>(data) = true;
    return 0;
}
bool owncall() {
    bool found = false;
    si_walk(SiWalk{nullptr, foundcall, foundcall, stopatbase}, &found);
    return found;
}

// The location line: the newest call's marker ("*" for a dfn), name, "[n] "
// and line text.
void locationline(LineText* t, W* rec) {
    CallText c = calltext(0, rec);
    append8(t, c.dfn ? "*" : " ");
    if (c.name) append(t, symname(c.name), symnamelen(c.name));
    char num[40];
    std::snprintf(num, sizeof num, "[%lld] ", static_cast<long long>(c.line));
    append8(t, num);
    appendsource(t, c, *rec);
}

int nosink(StackLineSink*) { return 1; }

}  // namespace

void stackwalk(StackLineSink* r) {
    r->error = 0;
    r->flags |= SL_RESET;
    r->index = -1;
    r->sink(r);
    r->flags &= ~SL_RESET;
    ProtectedLocal rec;
    protpush(&rec);
    bool ok = guarded([&] {
        for (W k = 0; nthcall(k); k++) {
            slotrelease(&rec.pocket);
            callline(r, k, &rec.pocket);
            // Counting only: the sink sees each call without its line.
            if (!(r->flags & SL_COUNTONLY)) r->index++;
            if (!r->sink(r)) break;
        }
    });
    if (!ok) r->error = int32_t(guarderror);
    protdrop(&rec);
}

int runprotected(int (*sink)(StackLineSink* r), void* data) {
    char16_t buffer[512];
    StackLineSink r = {};
    r.sink = sink;
    r.data = data;
    r.buffer = buffer;
    r.capacity = 512;
    r.flags = SL_QUALIFY;
    uint32_t flags = DFLAGS;
    DFLAGS = 0;
    stackwalk(&r);
    DFLAGS = flags;
    return 1;
}

const char16_t* thread_notstarted(W state) {
    return state == THS_PENDING || state == THS_INIT ? u"--Not Yet Started--" : nullptr;
}

void thread_location(StackLineSink* r) {
    W* th = runningthread();
    r->tid = int32_t(thr_curtid());
    r->state = th ? int32_t(th[THR_STATE]) : 0;
    r->threadflags = th ? int32_t(th[THR_FLAGS]) : 0;
    r->error = 0;
    LineText t = {r, 0};
    ProtectedLocal rec;
    protpush(&rec);
    if (const char16_t* text = thread_notstarted(r->state)) {
        append(&t, text, UW(std::char_traits<char16_t>::length(text)));
    } else {
        bool ok = guarded([&] {
            if (owncall()) locationline(&t, &rec.pocket);
        });
        if (!ok) r->error = int32_t(guarderror);
        if (!ok || t.k == 0) {
            t.k = 0;
            append8(&t, "(no stack)");
        }
    }
    protdrop(&rec);
    r->buffer[t.k] = 0;
    r->sink(r);
}

void thread_locationtext(char16_t* buffer) {
    StackLineSink r = {};
    r.sink = nosink;
    r.buffer = buffer;
    r.capacity = 256;
    r.flags = SL_QUALIFY;
    thread_location(&r);
}

UW nspathtext(char16_t* buffer, UW capacity) {
    W* ns = curns();
    UW n = nspathput(ns, nullptr);
    if (buffer && capacity >= n) nspathput(ns, buffer + n);
    return n;
}

void errinfo_free(ErrorReport* r) {
    std::free(r->message);
    std::free(r->stack);
    std::free(r->source);
    *r = ErrorReport{};
}
