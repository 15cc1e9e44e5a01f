// A fresh workspace with the system variables and their services installed;
// the hooks they install are taken down again afterwards.
#pragma once

#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/localise.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "sysfns/quadvar.h"
#include "wsfixture.h"

class SysVarFixture : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvarinit();
        wsfresh();
    }
    void TearDown() override {
        for (ErrorHook h : {EH_TRAPSEARCH, EH_AVUPOPALL}) errhook_set(h, nullptr);
        sihooks = SiHooks{};
        lochooks = LocaliseHooks{};
        sysvarslot_hook = nullptr;
        sysvar_reset = nullptr;
        WsFixture::TearDown();
    }
};
