// A fresh workspace in which lines run at the session as the top level runs
// them, with defined functions, dfns and the thread system.
#pragma once

#include "exec/defn.h"
#include "exec/dfns.h"
#include "memory/wsinit.h"
#include "state/callfn.h"
#include "state/thread.h"
#include "sysfns/quadvar.h"
#include "runline.h"
#include "wsfixture.h"

class ThreadWs : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvarinit();
        wsfresh();
        si_init();
        thr_hooks();
        dfn_init();
        callfn_init();
        defn_init();
    }
    // Frames on the state indicator (their addresses move with the heap).
    static int sidepth() {
        int n = 0;
        for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) n++;
        return n;
    }
    void TearDown() override {
        runline_reset();
        WsFixture::TearDown();
    }
};

// The same with w, a function whose threads wait in ⎕TGET, and no time slice:
// threads started as w&x stay until the test kills them at the end.
class WaitingThreadsWs : public ThreadWs {
protected:
    void SetUp() override {
        ThreadWs::SetUp();
        thr_setslice(0);
        ASSERT_EQ(runquiet(U"⎕FX 'r←w x' 'r←⎕TGET x'"), 0u);
    }
    void TearDown() override {
        runquiet(U"⎕TKILL ⎕TNUMS~0");
        ThreadWs::TearDown();
    }
};
