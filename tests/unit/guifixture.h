// A workspace in which lines are run as at the session, with the GUI object
// system's functions and a fresh object table.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "dialogstandin.h"
#include "controls/textpropop.h"
#include "format/quaducs.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guiquad.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "runline.h"
#include "classes/oo_lookup.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"
#include "wsfixture.h"
#include "wsimage/syscmd.h"

// The object system's services and text operations as they were, while a
// test puts stand-in creation routines in place (with no text operations:
// stand-in windows take their texts as they are); given back by restore.
struct StandinServices {
    GuiServices services;
    TextOpFn ops[NTEXTROWS][6];
    void keep() {
        services = guisvc;
        std::memcpy(ops, textoptable, sizeof ops);
        std::memset(textoptable, 0, sizeof textoptable);
    }
    void restore() {
        guisvc = services;
        std::memcpy(textoptable, ops, sizeof ops);
    }
};

class GuiFixture : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        // what the GUI's start-up installs for the whole process goes again at the end
        std::memcpy(commands, syscomtable, sizeof commands);
        runline_init();
        guiquad_init();
        qsym_init();
        quaducs_init();
        gui_resettable();
    }
    void TearDown() override {
        gui_resettable();
        windowsgone();
        std::memcpy(syscomtable, commands, sizeof commands);
        foreignmembers = nullptr;
        exspace_hook = nullptr;
        runline_reset();
        WsFixture::TearDown();
    }
    // What a fixture with windows releases once the objects have gone.
    virtual void windowsgone() {}
    SysComFn commands[32];
    // Run a line that must not fail.
    static void run(const std::u32string& line) {
        ASSERT_EQ(runquiet(line.c_str()), 0u) << "in " << std::string(line.begin(), line.end());
    }
    // Whether an APL expression is true (1).
    static bool truth(const std::u32string& expr) {
        if (runquiet((U"T←" + expr).c_str())) return false;
        char16_t t = u'T';
        W v = find_symbol(&t, 1, ET_WCHAR16, nullptr, nullptr)[SYM_VALUE];
        return isref(v) && pkind(P(v)) == PK_SIMPLE && (typeinfo[ptype(P(v))].flags & TF_NUMERIC) &&
               prank(P(v)) == 0 && pock_intat(P(v), 0, 0) == 1;
    }
    // The object whose name (relative to #) is name; 0 for none.
    static int32_t objectnamed(const std::string& name) {
        for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) {
            if (!guiobj_at(n)) continue;
            W v = gui_objnsname(n);
            std::string s;
            for (UW i = 0; i < pocketcount(P(v)); i++) s += char(gui_charat(P(v), i));
            _relpref(&v);
            if (s == "#." + name) return n;
        }
        return 0;
    }
};

// The same, with stand-ins put in the object system's services by the test,
// which are put back after: classes made without windows (their creation
// routine only says they were made), and boxes and dialogs made though
// nothing runs them.
class GuiStandinFixture : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
    }
    void TearDown() override {
        guisvc = saved;
        GuiFixture::TearDown();
    }
    // The classes named made without windows, and Form F made.
    void plainclasses(std::initializer_list<const char16_t*> classes) {
        for (const char16_t* c : classes) guisvc.create[guiclass_find(c)] = made;
        run(U"'F'⎕WC'Form'");
    }
    // MsgBox, FileBox and BrowseBox objects can be made.
    void standindialogs() { dialogs.on(); }
    static void made(GuiCreateResult* r, int32_t n, int) { *r = GuiCreateResult{n, 0, 0, 0, 0, {}}; }
    GuiServices saved;
    DialogStandIn dialogs;
};
