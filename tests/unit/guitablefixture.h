// A fresh workspace with an empty GUI object table; the hooks the table
// installs are taken away again at the end.
#pragma once

#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "state/space.h"
#include "wsfixture.h"

class GuiTableWs : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        guitable_init();
        gui_resettable();
    }
    void TearDown() override {
        memhooks.reclaim = nullptr;
        nsobjdestroy_hook = nullptr;
        nsguirefs_hook = nullptr;
        FreshWs::TearDown();
    }
};
