// The name lists )FNS )VARS )OPS )OBS )OBJECTS )CLASSES, )ERASE, the
// state-indicator commands )SI )SINL )RESET )SIC.
#include <cstdio>
#include <cstring>

#include "classes/oo_ctors.h"
#include "exec/aplio.h"
#include "memory/memory.h"
#include "state/siwalk.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/threadfns.h"
#include "sysfns/qsym.h"
#include "wsimage/syscmd.h"

namespace {

void say(const char* s) { cmdout_chars(s, CO_TEXT8, std::strlen(s)); }

// The text of the argument, [*first, end).
const char32_t* argend(const char32_t* arg) {
    while (*arg) arg++;
    return arg;
}

// ---- name lists ------------------------------------------------------------------------------

// The names of class cls (a name's class code over 10, as ⎕NC gives it) in
// the current namespace whose first character is from or after the
// argument's first, in columns of 8; with code, only names of that class
// code.  Localised names show their global values meanwhile.
void namelist(const char32_t* arg, int cls, int code) {
    while (*arg == U' ') arg++;
    char32_t from = *arg;
    cmdout(nullptr, 0, 0, CO_NEWLINE);
    si_swaplocals(0);
    for (W* n = symnext(nullptr); n; n = symnext(n)) {
        int c = namesubclass(n, NSC_LISTING);
        if (c / 10 != cls || (code && c != code)) continue;
        UW len = symnamelen(n);
        if (len && char32_t(symname(n)[0]) >= from) cmdout(symname(n), CO_TEXT16, len, CO_PADAFTER);
    }
    si_swaplocals(1);
}

// ---- the state indicator ---------------------------------------------------------------------

// The level count of )SI and )RESET: 2 none, 1 one in *n, 0 after the message.
int levelcount(const char32_t* arg, int32_t* n) { return syscom_intparam(arg, argend(arg), n); }

// )RESET without a count: the whole state indicator goes, and thread 0 is
// left alone with the session, also when the session was in another thread
// (thread 0 may be waiting for that one, which would never come back).
void resetall() {
    if (thr_curtid() != 0) thr_activate(0);
    for (W i = thr_count(); i-- > 1;) thr_destroy(i);
    thr_select(0);
    // Only what waited behind a suspended destructor is let go of: the
    // instances the cut-back releases run theirs before the next line.
    ooreleaseq();
    si_cutback(1);
}

}  // namespace

void cmd_fns(char32_t* arg) { namelist(arg, 3, 0); }
void cmd_vars(char32_t* arg) { namelist(arg, 2, 0); }
void cmd_ops(char32_t* arg) { namelist(arg, 4, 0); }
void cmd_obs(char32_t* arg) { namelist(arg, 9, 0); }
void cmd_classes(char32_t* arg) { namelist(arg, 9, 94); }

namespace {

// ---- the state indicators of all threads joined ------------------------------------------------
// Every thread that has started and not yet ended, the highest number first
// and thread 0 last: its calls indented once for each thread it descends
// from, then (but for thread 0) the line "&" and its number, indented one
// level less.

constexpr W NOTID = W(1) << 62;

// The list index of the listed thread with the highest number below `below`;
// -1 when there is none.
W nextlisted(W below) {
    W best = -1, besttid = -1;
    for (W i = 0; i < thr_count(); i++) {
        W* t = thr_at(i);
        W tid = t[THR_TID];
        if (tid < below && tid > besttid && t[THR_STATE] != THS_PENDING && t[THR_STATE] != THS_EXITING) {
            best = i;
            besttid = tid;
        }
    }
    return best;
}

W listedcount() {
    W n = 0;
    for (W i = nextlisted(NOTID); i >= 0; i = nextlisted(thr_at(i)[THR_TID])) n++;
    return n;
}

// The threads a thread descends from.
W depth(W* t) {
    W d = 0;
    for (; isref(t[THR_PARENT]); t = P(t[THR_PARENT])) d++;
    return d;
}

// A part of one thread's lines: skip passed over, count printed; lines gets
// how many it has.
struct SiPart {
    W skip, count, indent, lines;
    bool names;
};

void partlines(void* data) {
    auto* p = static_cast<SiPart*>(data);
    p->lines = si_printlines(0, 0, nullptr, false);
    if (p->count > 0) si_printlines(p->skip, p->count, nullptr, p->names, p->indent);
}

// The part on the thread at list index i, whose own frames are the state
// indicator meanwhile (the running thread's are in place).
void onthread(W i, SiPart* p) {
    p->indent = depth(thr_at(i));
    p->lines = 0;
    if (i != 0) return thr_onframes(i, partlines, p);
    // its names in force, as thr_onframes puts another thread's
    si_swaplocals(1);
    partlines(p);
    si_swaplocals(0);
}

// Lines [from, from + count) of the joined listing; the number of its lines.
// With first, only the first thread's part is visited, and *first gets its
// number of calls.
W joinedlines(W from, W count, bool names, W* first = nullptr) {
    // Each thread keeps its own frames meanwhile.
    si_swaplocals(0);
    thr_unsplice();
    W at = 0;
    for (W i = nextlisted(NOTID); i >= 0;) {
        SiPart p{from > at ? from - at : 0, 0, 0, 0, names};
        W end = from + count;
        // the calls of this part that fall in the range, once its lines are known
        p.count = 0;
        onthread(i, &p);
        W lo = from > at ? from : at, hi = end < at + p.lines ? end : at + p.lines;
        if (hi > lo) {
            p.skip = lo - at;
            p.count = hi - lo;
            onthread(i, &p);
        }
        at += p.lines;
        W tid = thr_at(i)[THR_TID];
        if (first) {
            *first = p.lines;
            break;
        }
        if (tid != 0) {
            if (at >= from && at < end) {
                cmdout(nullptr, 0, 0, CO_NEWLINE);
                si_printindent(p.indent - 1);
                char num[32];
                int k = std::snprintf(num, sizeof num, "&%lld", static_cast<long long>(tid));
                cmdout(num, CO_TEXT8, UW(k), 0);
            }
            at++;
        }
        i = nextlisted(tid);
    }
    thr_splice();
    si_swaplocals(1);
    return at;
}

struct SiList {
    int32_t n;   // the level count
    int k;       // what levelcount said: 1 a count, 2 none
    bool names;
};

// The lines of count n out of total: the first n, the last -n.
void countedrange(const SiList* l, W total, W* from, W* count) {
    int32_t n = l->k == 2 ? int32_t(total) : l->n;
    *count = n < 0 ? -W(n) : W(n);
    *from = n < 0 && total > *count ? total - *count : 0;
}

// The lines of the state indicator in place.
void silines(void* data) {
    SiList* l = static_cast<SiList*>(data);
    W from, count;
    countedrange(l, si_printlines(0, 0, nullptr, false), &from, &count);
    si_printlines(from, count, nullptr, l->names);
}

// With -tid=n the lines of thread n, whose frames are the state indicator
// meanwhile; without it those of every thread joined.
void silist(char32_t* arg, bool names) {
    SysComOption tid{"tid", SCO_INT, 0, 0, nullptr};
    char32_t* rest = syscom_options(arg, &tid, nullptr);
    if (!rest) return;
    SiList l{0, 0, names};
    l.k = levelcount(rest, &l.n);
    if (!l.k) return;
    if (!tid.given && listedcount() > 1) {
        W from, count;
        countedrange(&l, joinedlines(0, 0, false), &from, &count);
        joinedlines(from, count, names);
        return;
    }
    if (!tid.given || tid.value == thr_curtid()) return silines(&l);
    W i = thr_index(tid.value);
    if (i < 0) {
        say("invalid tid specified");
        return cmdout_newline();
    }
    // the thread's own frames, also those the running thread is joined to
    si_swaplocals(0);
    thr_unsplice();
    thr_onframes(i, silines, &l);
    thr_splice();
    si_swaplocals(1);
}

}  // namespace

void cmd_si(char32_t* arg) { silist(arg, false); }
void cmd_sinl(char32_t* arg) { silist(arg, true); }

void cmd_erase(char32_t* arg) {
    for (char32_t* p = arg;;) {
        while (*p == U' ') p++;
        if (!*p || *p == ENDMARK) break;
        char32_t* name = p;
        while (*p && *p != U' ' && *p != ENDMARK) p++;
        UW len = UW(p - name);
        W* node = find_symbol(name, len, 9, nullptr, nullptr);
        // A label of the running code stays; anything else is erased where
        // it is global (a suspended function's local keeps its value).
        const char* why = !node ? "not found " : symclass(node) == NC_LABEL ? "not erased " : nullptr;
        if (!why) {
            si_swaplocals(0);   // allocates: the node is found again
            node = find_symbol(name, len, 9, nullptr, nullptr);
            switch (symclass(node)) {
            case NC_FN: case NC_OP:
                // a class's function also leaves its instances, as with ⎕EX
                if (exfunction_hook) node = exfunction_hook(node);
                symexpunge(node);
                break;
            case NC_VAR: case NC_METHOD: case NC_PROP: case NC_NS: case NC_OBJNS:
                symexpunge(node);
                break;
            case NC_UNDEF:
                if (symget(node)) symexpunge(node);
                else why = "not found ";
                break;
            default: why = "not found "; break;
            }
            si_swaplocals(1);
        }
        if (why) {
            say(why);
            cmdout_chars(name, CO_TEXT32, len);
            cmdout_newline();
        }
    }
}

void cmd_reset(char32_t* arg) {
    int32_t n = 0;
    int k = levelcount(arg, &n);
    if (!k) return;
    if (k == 2) return resetall();
    // With several threads the levels are those of the joined listing: a cut
    // may not leave the running thread's own calls, which come first there
    // when it has the highest number.
    bool several = listedcount() > 1;
    W total = several ? joinedlines(0, 0, false) : si_printlines(0, 0, nullptr, false);
    // The lines passed over: the first n, or all but the last -n.
    W skip = n >= 0 ? W(n) : total + n;
    if (skip < 0 || skip >= total) return;   // more levels than there are: nothing changes
    W own = total;
    if (several) joinedlines(0, 0, false, &own);
    bool crosses = several && (nextlisted(NOTID) != 0 || skip >= own);
    W* frame = nullptr;
    if (!crosses) si_printlines(skip, 0, &frame, false);
    // From the call reached, the next frame a cut-back may stop at.
    while (!crosses && frame && !si_isbase(frame)) {
        frame = isref(frame[F_LINK]) ? P(frame[F_LINK]) : nullptr;
        crosses = several && frame && hastag(frame, TAG_THREADREC);
    }
    if (crosses) {
        say("partial )RESET cannot cross threads");
        return cmdout_newline();
    }
    if (!frame) return;
    ooreleaseq();
    si_cutback(A(frame));
    si_cutsusp();
}
