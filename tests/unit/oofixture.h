// The fixture of the class system's tests: a workspace with the executor,
// the namespace and definition functions and the class system's hooks.
#pragma once

#include <cstdint>

#include "apltest.h"
#include "classes/oo_cast.h"
#include "classes/oo_core.h"
#include "classes/oo_ctors.h"
#include "classes/oo_fix.h"
#include "exec/defn.h"
#include "runline.h"
#include "session/scriptfile.h"
#include "state/spacefns.h"
#include "sysfns/quadvar.h"
#include "wsfixture.h"

// The class system with ⎕NEW, ⎕CLASS, ⎕FIX and scripts from files, for
// tests that fix scripts.
inline void ooscripts_init() {
    ooctors_init();
    oocast_init();
    oofix_init();
    scriptfile_init();
}

class OoFixture : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        runline_init();
        defn_init();
        spacefns_init();
        oo_init();
        execdisplay = noshowresult;
    }
    void TearDown() override {
        runline_reset();
        sysvar_reset = nullptr;
        oothischeck_hook = nullptr;
        WsFixture::TearDown();
    }

    static void scripts() { ooscripts_init(); }

    // Errors of the routines under test return to apl_catch: lines run as after start-up.
    static uint32_t run(const char32_t* line) {
        aplstarted = true;
        uint32_t e = runsession(line);
        aplstarted = false;
        return e;
    }
};
