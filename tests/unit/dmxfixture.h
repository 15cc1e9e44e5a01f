// A clear workspace in which errors fill the diagnostic record, for tests
// that look at what an error recorded.
#pragma once

#include <cstdlib>
#include <string>

#include "exec/aplio.h"
#include "exec/parse.h"
#include "sifixture.h"
#include "state/dmx.h"

class DmxFixture : public SiFixture {
protected:
    void SetUp() override {
        SiFixture::SetUp();
        dmx_init();
        dmbuild = nullptr;
        dmxoutputmode = -1;
        error_callback = abort_callback = nullptr;
        quieterror = false;
    }
    void TearDown() override {
        errhook_set(EH_DMXFILL, nullptr);
        charoutput = nullptr;
        unsetenv("DMXOUTPUTONERROR");
        SiFixture::TearDown();
    }
    // Signal after start-up, under the top-level recovery point; true when
    // the error handler resumed it.  Before start-up (as apl_catch expects)
    // again afterwards.
    template <class F>
    static bool signal(F f) {
        aplstarted = true;
        volatile bool resumed = true;
        if (fast_setjmp(toplevel_jmp) == 0) {
            f();
            resumed = false;
        }
        aplstarted = false;
        return resumed;
    }
    static W* rec() { return dmx_current(); }
    // The message text of the last error.
    static std::u16string msg() { return std::u16string(static_cast<char16_t*>(pdata(P(rec()[DX_MSG])))); }
};
