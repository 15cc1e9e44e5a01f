// Niladic system names.
#include "sysfns/quadcons.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "appshell/timing.h"
#include "classes/oo_lookup.h"
#include "editor/jwmkeys.h"
#include "exec/aplio.h"
#include "files/cffns.h"
#include "files/qnfiles.h"
#include "exec/options.h"
#include "exec/runnow.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "platform/penv.h"
#include "session/console.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/settings.h"
#include "state/siwalk.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/tokens.h"
#include "memory/wsinit.h"
#include "sysfns/qsys.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadvar.h"
#include "wsimage/extws.h"
#include "wsimage/syscmd.h"

int64_t aiuser;

namespace {

// Entries of the constant pool that niladic names hand out.
constexpr int POOL_NULL = 8, POOL_ALPHABET = 13, POOL_DIGITS = 14;
// Root word that caches the user name.
constexpr int RW_USERNAME = 50;
// Thread records: a thread's number.
constexpr int TR_TID = 26;
// ⎕Á: 26 positions of ⎕AVU from this one.
constexpr int AVU_ACCENTED = 97;

// ⎕AI's start-up values.
double aielapsed;

// The result register receives p, whose reference moves into it.
void setresult(W* p) {
    W& r = reg(REG_RESULT).pocket;
    if (isref(r)) slotrelease(&r);
    r = A(p);
}

// v with one more reference, as a pocket.
W* counted(W v) { return P(si_ref(v)); }

// The value of constant-pool entry i, with a reference for the caller.
W* poolvalue(int i) { return counted(P(P(rootarea[RW_POOL])[3 + i])[5]); }

// A simple vector of n elements of type t copied from data, its unused
// words zero so that equal vectors have equal words.
W* simplevec(uint32_t t, UW n, const void* data) {
    W* v = getarray(t, 1, n);
    std::memset(pdata(v), 0, (pwords(v) - 4) * sizeof(W));
    std::memcpy(pdata(v), data, n * typeinfo[t].bytes);
    return v;
}

// 4-byte characters narrowed to the smallest character type.
W* text32(const char32_t* s, UW n) {
    W* v = simplevec(ET_WCHAR32, n, s);
    squeeze_array(v);
    return v;
}

W* accountinfo() {
    double a[4] = {double(aiuser), std::nearbyint(cputimems()), std::nearbyint(elapsedms() - aielapsed),
                   std::nearbyint(inputwaitms)};
    return simplevec(ET_FLOAT, 4, a);
}

// A private copy of ⎕AVU's code points as characters of the same width.
W* atomicvector() {
    W* c = P(static_cast<W*>(pdata(avu_current()))[0]);
    uint32_t t = ptype(c) + (ET_WCHAR8 - ET_INT8);
    UW n = pocketcount(c);
    W* v = getarray(t, 1, n);   // may move the table: it is read afterwards
    c = P(static_cast<W*>(pdata(avu_current()))[0]);
    std::memcpy(pdata(v), pdata(c), n * typeinfo[t].bytes);
    kindword(v) &= ~KW_KEEPTYPE;
    return v;
}

W* terminalcontrol() {
    bool ml3 = sysvarint(SV_QML, 1) >= 3;
    const char32_t tc[3] = {8, ml3 ? U'\r' : U'\n', ml3 ? U'\n' : U'\r'};
    return text32(tc, 3);
}

W* accented() {
    char32_t a[26];
    const AvuSnapshot* s = avustack(AVU_PUSH);
    for (int i = 0; i < 26; i++) a[i] = s->codes[AVU_ACCENTED + i];
    avustack(AVU_POP);
    return text32(a, 26);
}

W* threadid() {
    W* t = runningthread();
    if (!t) APLERR(ERR_NONCE);
    return mkuint(uint32_t(t[TR_TID]));
}

W* threadnumbers() {
    if (!threadlist()) APLERR(ERR_NONCE);
    UW n = UW(threadlist()[4]);
    W* v = getarray(ET_FLOAT, 1, n);
    W* l = threadlist();
    double* d = static_cast<double*>(pdata(v));
    for (UW i = 0; i < n; i++) d[i] = double(uint32_t(P(l[5 + i])[TR_TID]));
    return v;
}

// The current space's reference.
W* thisspace() {
    W* ns = nsderef(curns());
    if (!ns) APLERR(ERR_NONCE);
    return counted(isref(ns[NS_SELF]) ? ns[NS_SELF] : A(ns));
}

W* screensize() {
    int32_t rc[2] = {0, 0};
    if (termsetup() == 1) rc[0] = termsizes.smrows, rc[1] = termsizes.smcols;
    return simplevec(ET_INT32, 2, rc);
}

// The three-line form of the location record held in slot (a relocated
// word), built by the session's builder; null when there is none.
W* dmform(W* slot) {
    if (!dmbuild) return nullptr;
    ProtectedLocal keep;
    protpush(&keep, si_ref(*slot));
    W* v = dmbuild(P(keep.pocket), uint32_t(rootarea[RW_EN]));
    protdrop(&keep);
    return v;
}

// The stored ⎕DM still waits to be expanded.
bool dmpending() {
    W loc = stateentry(SE_ERRLOC);
    return isref(loc) && !isarray(P(loc)) && dmbuild;
}

// The recovery point of the expansion running now.  Its error step runs
// while the frames the error leaves are still live: it releases their
// protected locals and goes back to the memory space of the start before
// jumping.
struct DmGuard {
    JmpBuf point;
    ProtectedLocal* mark;
    int space;
};
DmGuard* dmguard;
void dmcatch(uint32_t) {
    setspace(dmguard->space);
    prot_cutback(dmguard->mark);
    fast_longjmp(dmguard->point, 1);
}

W* diagnosticmessage() {
    dmexpand();
    W& loc = stateentry(SE_ERRLOC);
    if (!isref(loc)) return counted(rootarea[RW_ZILDE]);
    if (isarray(P(loc))) return counted(loc);
    // the expansion failed: this time its error reaches the caller
    W* v = dmform(&loc);
    return v ? v : counted(rootarea[RW_ZILDE]);
}

}  // namespace

void ai_start() {
    aiuser = setting_int(u"APLNID", 0);
    // the first readings take the clocks' bases: ⎕AI counts from here
    cputimems();
    aielapsed = elapsedms();
}

void dmexpand() {
    if (!dmpending()) return;
    ProtectedLocal mark;
    protpush(&mark);
    DmGuard here;
    here.mark = &mark;
    here.space = curspace();
    DmGuard* const outer = dmguard;
    const ErrorCallback saved = error_callback;
    const AplErrorInfo err = lasterr;
    va_list* const args = errargs;
    if (fast_setjmp(here.point) == 0) {
        dmguard = &here;
        error_callback = dmcatch;
        mark.pocket = A(dmform(&stateentry(SE_ERRLOC)));
        if (isref(mark.pocket)) {
            W& loc = stateentry(SE_ERRLOC);
            _relpref(&loc);
            loc = mark.pocket;   // the held reference moves
            mark.pocket = 0;
        }
        protdrop(&mark);
    }
    dmguard = outer;
    error_callback = saved;
    lasterr = err;
    errargs = args;
}

void localtimevec() {
    int32_t t[7];
    penv_localtime(t);
    setresult(simplevec(ET_INT32, 7, t));
}

double wsavail() {
    compact(0, -1);
    UW limit = MAXWS;
    if (wslimit > 0 && UW(wslimit) < limit) limit = UW(wslimit);
    W used = freehint - heapstart;   // compaction left every pocket below this
    return 8.0 * double(W(limit / sizeof(W)) - used - 1);
}

W* username() {
    W& cache = rootarea[RW_USERNAME];
    if (!isref(cache)) {
        char name[1024];
        char16_t wide[257];
        size_t n = penv_username(name, sizeof name);
        size_t m = n ? native_to16(name, n, wide, sizeof wide / sizeof *wide) : 0;
        if (m == SIZE_MAX) wide[0] = 0;
        cache = A(mkwstr(n ? wide : nullptr));
    }
    return counted(cache);
}

// ⎕CLEAR: refused by a connection to an outside object in the session
// namespace, # referenced from it or external calls under way; otherwise the
// workspace is cleared and the top level starts afresh.
[[noreturn]] static void quadclear() {
    constexpr uint32_t rows = 1u << 3 | 1u << 9 | 1u << 12;
    if (int32_t m = loadsave_refused(~rows, nullptr)) aplerror(ERR_DOMAIN, m, 0, "qsys", __LINE__);
    // the clear runs once the frames that hold pockets are let go
    runnow_leave([] {
        jwm_closeforws();
        extws_forget();
        wsfresh();
    });
}

W* quadnull() { return poolvalue(POOL_NULL); }

void quadcons(int code) {
    switch (code) {
    case 16: return setresult(poolvalue(POOL_ALPHABET));
    case 17: return setresult(accountinfo());
    case 18: return setresult(atomicvector());
    case 20: return setresult(poolvalue(POOL_DIGITS));
    case 21: return setresult(mkuint(uint32_t(rootarea[RW_EN])));
    case 23:   // ⎕OFF: the value written after it, if any, is in the right register
        sys_off(nullptr, 0);
        return;
    case 25: return setresult(terminalcontrol());
    case 26: return localtimevec();
    case 27: return setresult(mkfloat(wsavail()));
    case 29: return setresult(accented());
    case 30: return setresult(username());
    case 31: return setresult(counted(rootarea[RW_ONE]));
    case 22: return setresult(si_lcount(0));
    case 35: return setresult(diagnosticmessage());
    case 36: return setresult(quadsi());
    case 37: return setresult(quadstack());
    case 40: return setresult(quadnsi());
    case 43: return setresult(quadxsi());
    case 52: return setresult(quadrsi());
    case 38: return setresult(screensize());
    case 32: return setresult(quadfnames());
    case 33: return setresult(quadfnums());
    case 41: return setresult(quadnnames());
    case 42: return setresult(quadnnums());
    case 44: return setresult(threadid());
    case 45: return setresult(threadnumbers());
    case 19: return quadclear();
    case 46:   // no .NET exception is ever caught without the bridge
    case 47: return setresult(quadnull());
    case 48: return setresult(tok_pool());
    case 49: return setresult(thisspace());
    case QC_BASE: return quadbase();
    case 24: case 28: case 34: case 39: case 51:
        return;
    case 53:   // OLDDMX
        APLERR(ERR_SYNTAX);
    default:
        // the state-indicator listings and the file lists wait for the
        // subsystems that keep their values
        APLERR(ERR_NONCE);
    }
}
