// The name lists )FNS )VARS )OPS )OBS )OBJECTS )CLASSES, )ERASE, the
// state-indicator commands )SI )SINL )RESET )SIC.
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

struct SiList {
    int32_t n;   // the level count
    int k;       // what levelcount said: 1 a count, 2 none
    bool names;
};

// The lines of the state indicator in place.
void silines(void* data) {
    SiList* l = static_cast<SiList*>(data);
    W total = si_printlines(0, 0, nullptr, false);
    int32_t n = l->k == 2 ? int32_t(total) : l->n;
    // A negative count takes the oldest lines.
    W count = n < 0 ? -W(n) : W(n);
    si_printlines(n < 0 && total > count ? total - count : 0, count, nullptr, l->names);
}

// With -tid=n the lines of thread n, whose frames are the state indicator
// meanwhile.
void silist(char32_t* arg, bool names) {
    SysComOption tid{"tid", SCO_INT, 0, 0, nullptr};
    char32_t* rest = syscom_options(arg, &tid, nullptr);
    if (!rest) return;
    SiList l{0, 0, names};
    l.k = levelcount(rest, &l.n);
    if (!l.k) return;
    if (!tid.given || tid.value == thr_curtid()) return silines(&l);
    W i = thr_index(tid.value);
    if (i < 0) {
        say("invalid tid specified");
        return cmdout_newline();
    }
    thr_onframes(i, silines, &l);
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
    W total = si_printlines(0, 0, nullptr, false);
    // The lines passed over: the first n, or all but the last -n.
    W skip = n >= 0 ? W(n) : total + n;
    W* frame = nullptr;
    if (skip < 0 || skip >= total) return;   // more levels than there are: nothing changes
    si_printlines(skip, 0, &frame, false);
    // From the call reached, the next frame a cut-back may stop at.
    while (frame && !si_isbase(frame)) frame = isref(frame[F_LINK]) ? P(frame[F_LINK]) : nullptr;
    if (!frame) return;
    ooreleaseq();
    si_cutback(A(frame));
    si_cutsusp();
}
