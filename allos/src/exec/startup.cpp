// The interpreter's start-up and its top-level loop.
#include "exec/startup.h"

#include <csetjmp>

#include "appshell/timing.h"
#include "appshell/w3task.h"
#include "classes/oo_cast.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "editor/editdevwin.h"
#include "editor/editopen.h"
#include "editor/editreload.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/jwmsession.h"
#include "editor/nameprint.h"
#include "editor/quaded.h"
#include "editor/tracer.h"
#include "exec/aplio.h"
#include "exec/apply.h"
#include "exec/bcexec.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/idioms.h"
#include "exec/runnow.h"
#include "exec/saveplace.h"
#include "exec/scan.h"
#include "exec/startparm.h"
#include "files/flib.h"
#include "files/pff.h"
#include "files/cffns.h"
#include "files/qnfiles.h"
#include "guiobj/guidq.h"
#include "guiobj/guiquad.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memo.h"
#include "memory/memory.h"
#include "memory/wsinit.h"
#include "numeric/cpufeat.h"
#include "operators/nans.h"
#include "operators/parallel.h"
#include "scalar/dispatch.h"
#include "structural/match.h"
#include "platform/psignal.h"
#include "session/console.h"
#include "session/quadat.h"
#include "session/rawio.h"
#include "session/scriptfile.h"
#include "session/session.h"
#include "session/screen.h"
#include "session/xlt.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/dmx.h"
#include "state/event.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/spacefns.h"
#include "platform/pfile.h"
#include "platform/pnfs.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/thread.h"
#include "state/trap.h"
#include "state/util.h"
#include "state/weak_references.h"
#include "structural/iota.h"
#include "structural/replkernels.h"
#include "structural/turnaround.h"
#include "sysfns/host.h"
#include "sysfns/quadcons.h"
#include "sysfns/quaddr.h"
#include "sysfns/quadmap.h"
#include "sysfns/quadsh.h"
#include "sysfns/quadshad.h"
#include "sysfns/perfmon.h"
#include "sysfns/profile.h"
#include "sysfns/qmarks.h"
#include "sysfns/qsym.h"
#include "sysfns/quaddl.h"
#include "state/qem.h"
#include "sysfns/quadsignal.h"
#include "sysfns/quadvar.h"
#include "sysfns/quadxt.h"
#include "sysfns/qsave.h"
#include "format/quadcsv.h"
#include "format/quaducs.h"
#include "format/quadvfi.h"
#include "format/textfile.h"
#include "format/unicode.h"
#include "format/xml.h"
#include "sysfns/yywindow.h"
#include "wsimage/extws.h"
#include "wsimage/syscmd.h"
#include "wsimage/wsfile.h"

// Release the pocket in one root word and clear the word (a register slot's
// release would clear the two words after it too).
static void dropword(W* w) {
    if (isref(*w)) _relpref(w);
    *w = 0;
}

int32_t inexec;
uint8_t lxpending, lxtrace, reqline;
int32_t startdone;
int32_t resetflags;
uint8_t LOAD_EVENT = 1;
W runline_code;
int32_t runline_state;
W runline_pos;
int32_t cutshort, noticegiven;
volatile int32_t sigtimerflag;


// ---- the session's hooks into the error handler --------------------------------------------------

// Whether input for the session is there (a line to read again counts),
// waiting ms for it.
static bool inputready(int ms) { return rereadline || keysheld(0) || pnfs_waitread(0, ms) != 0; }

// The session's wait for its next line: until one has come (a line typed
// ahead goes first), queued GUI events run and the window side's messages
// are handled.
static void awaitline() {
    constexpr int AWAITMS = 50;
    while (!inputready(0) && gui_waitstep())
        if (inputready(AWAITMS)) return;
}

static int sessreport(uint32_t code) { return errdisplay(code); }
// A console session always hears about its errors.
static int interactive(uint32_t) { return 1; }
static int consolerestore(uint32_t) {
    transflush();
    conmode_reset();
    termend();
    return 0;
}

// An element loop that steps a cursor after an interrupt stops there.  The
// request is taken: no line or trap expression after it meets it again.
static void intrcallback(AccCursor*) {
    strongintr_enabled = false;
    intr_arrived = 0;
    strongintr_pending = false;
    aplerror(ERR_INTERRUPT, 0, 0, "aplmain", 1);
}

// Runs inside the signal handler: it only plants the interrupt in the cursors
// of the register slots, where the interpreter thread meets it at a safe point.
void sigtime() {
    if (!inexec) sesstimerstop();
    if (!strongintr_enabled) return;
    for (int k = 11; k >= 1; k--) {
        RegisterSlot& r = reg(k);
        if (isref(r.pocket) && isref(r.cursor)) reinterpret_cast<AccCursor*>(P(r.cursor))->step = intrcallback;
    }
}

// ---- start-up ------------------------------------------------------------------------------------

int aplmain() {
    // The crash locator lives in this frame for the whole run.
    CrashLocator locator;
    startfailword = 0;
    crash_guard(990);
    cpufeat_init();
    scan_init();
    reducefast_init();
    replkernels_init();
    crashlocator_init(&locator);
    std::jmp_buf failed;
    startup_jmp = &failed;
    if (setjmp(failed)) startfailreport();
    startparams();
    paropts();
    QUIT = 2;
    PBANNER = 1;
    SESSION = 2;
    LOAD_EVENT = 1;
    parseswitches();
    envopts();
    par_settings();
    scalar_tablesinit();
    initstdhandles();
    consoledetect();
    timing_reset();
    inputwaitms = 0;
    ai_start();   // the user number and the time bases of ⎕AI
    wsobtain();
    fpe_probe();
    intr_callback = sigtime;
    intr_hardhook = hardintr;
    sig_install();
    event_signal(EV_START);
    if (startfailword) APLERR(ERR_VALUE);
    aplstart();
    if (embedded) return 0;
    aplexit(0);
}

void services_init() {
    dfn_init();
    bcexec_init();
    callfn_init();
    defn_init();
    sysvarinit();
    qioinit();
    yywindow_init();
    iota_init();
    turnaround_init();
    signal_init();
    quaddr_init();
    qnfiles_init();
    cffns_init();
    pff_init();
    flib_init();
    xlt_init();
    quadsm_init();
    quadsr_init();
    rawio_init();
    qsym_init();
    quadat_init();
    qmarks_init();
    profile_init();
    perfmon_init();
    quadshad_init();
    quaddl_init();
    qem_init();
    quadxt_init();
    jwm_init();
    jwmsession_init();
    tracer_init();
    editreload_init();
    quaded_init();
    editopen_init();
    nameprint_init();
    editdevwin_init();
    qsave_init();
    wsfromcode_init();
    wscmds_init();
    corefile_init();
    textfile_init();
    quaducs_init();
    quadvfi_init();
    quadcsv_init();
    xml_init();
    chartokey(0);   // sorts and checks the key characters early
    quadsh_init();
    quadmap_init();
    extws_init();
    scriptfile_init();
    spacefns_init();
    weakref_init();
    oo_init();
    ooctors_init();
    oocast_init();
    oofix_init();
    guiquad_init();
}

int aplstart() {
    FileIdentity o, e;
    outstream = fileidentity(1, &o) && fileidentity(2, &e) && samefile(o, e) ? 2 : 1;
    transopen(2, transfail_exit);
    // The console serves the session unless the window side opens one below.
    lineinput = conreadline;
    charoutput = transputc;
    // Numbers typed under ⎕FR 1287 are read as decimals.
    scanhooks.curfr = curfr;
    si_init();
    thr_hooks();
    apply_init();
    memhooks.memoclear = memoclear;
    memhooks.freedeferred = freedeferred;
    services_init();
    errhook_set(EH_SESSREPORT, sessreport);
    errhook_set(EH_INTERACTIVE, interactive);
    errhook_set(EH_CONSOLERESTORE, consolerestore);
    lineimage_clear();
    wsfresh();
    if (sessionbegin) sessionbegin();
    transflush();
    if (embedded) {
        startdone = 1;
        aplstarted = true;
        return 0;
    }
    enter_parseloop();
}

void enter_parseloop() {
    inexec = 0;
    reqline = 0;
    startdone = 1;
    aplstarted = true;
    crash_guard(991);
    parseloop(0, 0, START_STATE);
}

// ---- the top level -------------------------------------------------------------------------------

void prepexec(W code) {
    inexec = 1;
    strongintr_enabled = true;
    if (code == 0) dropword(&stateentry(15));
}

void runline(W code, int32_t state) {
    prepexec(code);
    runline_code = code;
    runline_state = code == 0 ? state : 0;
    runline_pos = 0;
    W line = reg(REG_LINE).pocket;
    if (code == 0 && isref(line)) runline_pos = W(pocketcount(P(line))) + 31;
    fast_longjmp(toplevel_jmp, RUNLINE_STATE);
}

void toplevel(int32_t flags) {
    int32_t state = 17;
    // a line traced into is over
    si_traceinto = false;
    // A native call whose frame went with a cut-back ends before the next line.
    runnow_unwind();
    thr_exitpoint();
    if (!(flags & 2)) {
        prot_cutback(nullptr);
        if (!(flags & 4) && (optionword & OW_LEAVEATTOP) && !lxpending) {
            W* top = sitop();
            if (!top || pclass(top) == 0) exittop();
        }
        if (DFLAGS & 0xC0) wscheck(10);
        else if (DFLAGS & 0x300) wsorphancheck(0);
        if (flags & 4) {
            if (strongintr_enabled && intr_arrived) {
                strongintr_enabled = false;
                APLERR(ERR_INTERRUPT);
            }
            si_cutsusp(1);
            // still running: a call that ends here reports the error on its line
            runnow_trapline();
        }
        inexec = 0;
        dropword(&stateentry(48));
        reqline = 0;
        if (flags & 4) {
            int s = tokenizeline();
            if (s == SCAN_TOOMANY) hostprintc("too many names\n");
            if (s < -1) APLERR(ERR_DOMAIN);
            // A trap's expression: its own errors are not trapped again.
            if (isref(reg(REG_LINE).pocket)) kindword(P(reg(REG_LINE).pocket)) |= KW_TRAPLINE;
            reqline = 1;
            runline(0, 0);
        }
        slotrelease(&reg(REG_LINE).pocket);
        // A scan that ended in an error leaves its marks in the names.
        namescache_clear();
        dropword(&rootarea[RW_NAMESCACHE]);
        sig_restore();
        strongintr_enabled = true;
        // a workspace loaded where its ⎕SAVE ran goes on there; its ⎕LX does not run
        if (saveplace_waiting()) {
            lxpending = 0;
            saveplace_resume();
        }
        if (lxpending) {
            lxpending = 0;
            if (!FXQLX) runlx();
        }
        event_signal(EV_TOPLEVEL);
        state = 0;
    }
    prot_cutback(nullptr);
    lxtrace = 0;
    // Other threads run while they can before the session reads a line.
    thr_safepoint(THS_SUSPENDED);
    // Instances let go of by a system command (or a cut-back) say goodbye
    // before the next line is read; the top level then comes round again.
    oodtorrun();
    awaitline();
    W* top = sitop();
    oodtorgiveup();
    int r = immexec(top && si_topkind(top) == 1, state == 17);
    // a line entered with trace stops in the first defined function it calls
    const bool traced = jwm_taketracerequest();
    si_traceinto = r == 0 && traced;
    flushstream(2);
    sig_restore();
    // The input has ended: the interpreter ends as ⎕OFF does, leaving the
    // terminal on a fresh line.
    if (r == 1) {
        conbufclear();
        sys_off(nullptr, 1);
    }
    runline(r, state);
}

void runlx() {
    W* slot = quadvarslot_try(SV_QLX);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = slot ? si_ref(*slot) : 0;
    if (isref(reg(REG_RIGHT).pocket) && tokenizeline() != 0) APLERR(ERR_DOMAIN);
    runline(0, 0);
}

void clearhooks() {
    if (W* root = rootns()) nssetcur(root);
    event_signal(EV_RESETHOOKS);
}

int aplrunning() { return inexec || reqline ? 1 : 0; }

void flushstream(int) { transflush(); }

int debuglevel() {
    if (DFLAGS & 0x30) return 4;
    if (DFLAGS & 0x40) return 3;
    if (DFLAGS & 0x80) return 2;
    return int(DFLAGS & 0x2);
}

void exittop() {
    if (termrequested) aplerror(ERR_EOF, 0, 0, __FILE_NAME__, __LINE__);
    clearhooks();
    aplerror(ERR_OFF, 0, 0, __FILE_NAME__, __LINE__);
}

int morenotice() {
    if (cutshort == noticegiven) return cutshort;
    hostprintc("...\n");
    cutshort = noticegiven = 1;
    return 1;
}

int pendingsignal() {
    if (!sigtimerflag) return 0;
    event_signal(EV_SIGNAL);
    sigtimerflag = 0;
    return 1;
}

Status* mkstatus(Status* rec, uint32_t a, int32_t b, uint64_t value) {
    *rec = {a, b, value};
    return rec;
}

// A record has no values for a message's placeholders: such a message is dropped.
void raisestatus(const Status* rec) {
    aplerror(rec->en, dmx_hasargs(rec->msg) ? 0 : rec->msg, rec->os, "aplmain", __LINE__);
}
