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
    void TearDown() override {
        runline_reset();
        WsFixture::TearDown();
    }
};
