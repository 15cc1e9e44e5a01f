// Running one line at the session from a test, as the top level does.
#pragma once

#include <csetjmp>
#include <cstdint>

#include "exec/apply.h"
#include "exec/bcformat.h"
#include "exec/ctrl.h"
#include "exec/dfns.h"
#include "exec/parse.h"
#include "exec/scan.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "scalar/dispatch.h"
#include "state/aplerror.h"
#include "state/guard.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"

// What a fixture that ran lines gives back at its end: no error hooks, no
// running session, the host's display, no state-indicator hooks and no
// compiling (400⌶ sets it for the whole process, not for a workspace).
inline void runline_reset() {
    for (int h = 0; h < EH_COUNT; h++) errhook_set(ErrorHook(h), nullptr);
    bcmode = 0;
    aplstarted = false;
    abort_callback = nullptr;
    execdisplay = hostdisplay;
    sihooks = SiHooks{};
}

// A clear workspace with the executor's tables and hooks, as start-up leaves them.
inline void runline_init() {
    sysvarinit();
    wsfresh();
    apply_init();
    si_init();
    dfn_init();
    if (!scaltables.b.records) scalar_tablesinit();   // the kernels of the dispatch blocks
}

inline std::jmp_buf runback;
inline uint32_t runend;

// The abort callback of a running line: back to runsession with the code.
inline void runabort(uint32_t code) {
    runend = code;
    std::longjmp(runback, 1);
}

// Scan text and run it: 0 when it ended normally, else the error it
// signalled (999 when it did not scan).  patch, when given, rewrites the
// scanned token line (its bytes and their count) before it runs.
// The caller's protected locals outlive the cut-back that ends the line.
inline uint32_t runsession(const char32_t* text, void (*patch)(uint8_t* line, UW n) = nullptr) {
    ProtectedLocal* const savedmark = protmark;
    protmark = prothead;
    runend = 0;
    abort_callback = runabort;
    if (setjmp(runback)) {
        abort_callback = nullptr;
        protmark = savedmark;
        return runend == uint32_t(-1) ? 0 : runend;
    }
    // what the top level does between lines
    slotrelease(&reg(REG_LINE).pocket);
    if (isref(symvecreg())) _relpref(&symvecreg());
    reg(REG_RIGHT).pocket = A(mkstr32(text));
    symvecreg() = A(symvec_new());
    int r = scan(nullptr, nullptr);
    namescache_clear();
    if (r != 0) runabort(999);
    cs_resolveline(P(reg(REG_LINE).pocket));
    slotrelease(&reg(REG_RIGHT).pocket);
    if (patch) patch(static_cast<uint8_t*>(pdata(P(reg(REG_LINE).pocket))), pocketcount(P(reg(REG_LINE).pocket)));
    parseloop(0, 0, PS_RUNLINE);
}

// One line run as the session runs it with its results not shown: 0, or
// the error it signalled.
inline void noshowresult(int) {}
inline uint32_t runquiet(const char32_t* text) {
    apply_init();
    execdisplay = noshowresult;
    aplstarted = true;
    uint32_t e = runsession(text);
    aplstarted = false;
    return e;
}

// Run f as after start-up, where an error releases the locals of the
// routines it leaves: 0, or the error.
template <class F>
uint32_t caughtrun(F f) {
    aplstarted = true;
    uint32_t e = guarded(f) ? 0 : guarderror;
    aplstarted = false;
    return e;
}
