// A fresh workspace with the system variables and their services installed;
// the hooks they install are taken down again afterwards.
#pragma once

#include "memory/wsinit.h"
#include "state/aplerror.h"
#include "state/localise.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "memory/memory.h"
#include "sysfns/quadavu.h"
#include "sysfns/quadvar.h"
#include "wsfixture.h"

// Take down the hooks that sysvarinit installs.
inline void sysvar_teardown() {
    for (ErrorHook h : {EH_TRAPSEARCH, EH_AVUPOPALL}) errhook_set(h, nullptr);
    sihooks = SiHooks{};
    lochooks = LocaliseHooks{};
    sysvarslot_hook = nullptr;
    sysvar_reset = nullptr;
}

class SysVarFixture : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvarinit();
        wsfresh();
    }
    void TearDown() override {
        sysvar_teardown();
        WsFixture::TearDown();
    }
};

// A 4-byte integer vector of 256 code points: the default mapping changed by f.
template <class F>
inline W* mapping(F f) {
    W* p = getarray(ET_INT32, 1, AVUSIZE);
    int32_t* d = static_cast<int32_t*>(pdata(p));
    for (int i = 0; i < AVUSIZE; i++) d[i] = avu_default[i];
    f(d);
    return p;
}
