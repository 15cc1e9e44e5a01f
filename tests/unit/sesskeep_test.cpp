// The Session object's tree kept through a clear, a load and a session file:
// the objects under ⎕SE come back numbered in the new table under a Session
// object that is the Root's child, each made again by its class, with their
// properties, their order and their namespaces; objects of the workspace
// itself stay behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "apltest.h"
#include "guifixture.h"
#include "guiobj/guicheck.h"
#include "guiobj/guiquad.h"
#include "session/session.h"
#include "wsimage/sespace.h"

namespace {

std::vector<int> madeclasses;   // the classes whose creation ran, in order

void recordmade(GuiCreateResult* r, int32_t n, int) {
    madeclasses.push_back(guirec(n)[RB_CLASS]);
    *r = GuiCreateResult{n, 0, 0, 0, 0, {}};
}

// The children of object n, by class, in list order.
std::vector<int> childclasses(int32_t n) {
    static std::vector<int>* out;
    std::vector<int> v;
    out = &v;
    guichild_find(n, [](int32_t k, void*) { return out->push_back(guirec_class(k)), 0; }, nullptr);
    return v;
}

class SessionTreeKept : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        madeclasses.clear();
        for (const char16_t* c : {u"Session", u"Form", u"MenuBar", u"Menu", u"MenuItem", u"ToolBar"})
            guisvc.create[guiclass_find(c)] = recordmade;
        ASSERT_GT(gui_makesession(), 1);
        run(U"'⎕SE.mb'⎕WC'MenuBar' ⋄ '⎕SE.mb.m'⎕WC'Menu' '&Tools' ⋄ '⎕SE.mb.m.i'⎕WC'MenuItem' '&Hello'");
        run(U"'⎕SE.mb.m.j'⎕WC'MenuItem' '&Bye' ⋄ '⎕SE.tb'⎕WC'ToolBar' ⋄ ⎕SE.v←42");
        run(U"'F'⎕WC'Form'");
        treewhole("made");
        madeclasses.clear();
    }
    static int command(const char16_t* cmd, const std::string& arg = "") {
        std::u32string a(arg.begin(), arg.end());
        aplstarted = true;
        int r = syscmdrun(cmd, a.empty() ? nullptr : a.c_str());
        aplstarted = false;
        return r;
    }
    // Whether the tree under ⎕SE is whole and in the table.
    static void treewhole(const char* after) {
        const int32_t s = gui_sessionobj();
        ASSERT_GT(s, 1) << after;
        EXPECT_EQ(guiparent(s), 1) << after;
        EXPECT_EQ(childclasses(s), (std::vector<int>{GC_MENUBAR, GC_TOOLBAR})) << after;
        EXPECT_TRUE(truth(U"9 9≡⌊⎕SE.⎕NC 'mb' 'tb'")) << after;
        EXPECT_TRUE(truth(U"9 9≡⌊⎕SE.mb.m.⎕NC 2 1⍴'ij'")) << after;
        EXPECT_TRUE(truth(U"('&Tools' '&Hello' '&Bye')≡⎕SE.mb.m.(⎕WG'Caption') ⎕SE.mb.m.i.(⎕WG'Caption') ⎕SE.mb.m.j.(⎕WG'Caption')"))
            << after;
        EXPECT_TRUE(truth(U"'Menu'≡⎕SE.mb.m.⎕WG'Type'")) << after;
        // made again, parents before their children, in the order they were
        // listed (the workspace's own form made or not beside them)
        std::vector<int> made;
        for (int c : madeclasses)
            if (c != GC_FORM) made.push_back(c);
        EXPECT_EQ(made, (std::vector<int>{GC_SESSION, GC_MENUBAR, GC_MENU, GC_MENUITEM, GC_MENUITEM, GC_TOOLBAR}))
            << after;
        // every object of the table is one whose number names it, none twice
        int sessions = 0;
        for (int32_t n = 2; UW(n) <= guiobj_count(); n++)
            if (const uint8_t* r = guirec_try(n)) {
                EXPECT_EQ(recnumber(r), n) << after;
                sessions += r[RB_CLASS] == GC_SESSION;
            }
        EXPECT_EQ(sessions, 1) << after;
    }
};

TEST_F(SessionTreeKept, ThroughAClear) {
    ASSERT_EQ(command(u")CLEAR"), 0);
    treewhole("a clear");
    EXPECT_EQ(objectnamed("F"), 0) << "the workspace's own form went";
    EXPECT_TRUE(truth(U"42≡⎕SE.v"));
    // and again: the kept tree is kept as well as the first
    madeclasses.clear();
    ASSERT_EQ(command(u")CLEAR"), 0);
    treewhole("a second clear");
}

// An object of the tree that no name under ⎕SE reaches any more (kept on
// close, its name erased, the workspace holding it) stays behind; its
// siblings after it come back all the same.
TEST_F(SessionTreeKept, PastAnObjectNoNameOfItReaches) {
    run(U"'⎕SE.mb.m.k'⎕WC'MenuItem' '&Kept' ('KeepOnClose' 1) ⋄ '⎕SE.mb.m.l'⎕WC'MenuItem' '&Last'");
    run(U"held←⎕SE.mb.m.k ⋄ ⎕SE.mb.m.⎕EX 'k'");
    madeclasses.clear();
    ASSERT_EQ(command(u")CLEAR"), 0);
    const int32_t s = gui_sessionobj();
    ASSERT_GT(s, 1);
    EXPECT_TRUE(truth(U"('&Hello' '&Bye' '&Last')≡⎕SE.mb.m.i.(⎕WG'Caption') ⎕SE.mb.m.j.(⎕WG'Caption') ⎕SE.mb.m.l.(⎕WG'Caption')"));
    EXPECT_TRUE(truth(U"0=⎕SE.mb.m.⎕NC⊂,'k'"));
    int32_t menu = 0;
    for (int32_t n = 2; UW(n) <= guiobj_count(); n++)
        if (guirec_class(n) == GC_MENU) menu = n;
    ASSERT_GT(menu, 0);
    EXPECT_EQ(childclasses(menu), (std::vector<int>{GC_MENUITEM, GC_MENUITEM, GC_MENUITEM}));
    EXPECT_EQ(std::count(madeclasses.begin(), madeclasses.end(), GC_MENUITEM), 3);
}

TEST_F(SessionTreeKept, ThroughALoadOfAWorkspaceSavedWithout) {
    const std::string ws = owntemp("sesskeep.vws");
    ASSERT_EQ(command(u")SAVE", ws), 0);
    ASSERT_EQ(command(u")LOAD", ws), 0);
    std::remove(ws.c_str());
    treewhole("a load");
    EXPECT_NE(objectnamed("F"), 0) << "the loaded workspace's form";
}

TEST_F(SessionTreeKept, FromASessionFileReadBack) {
    const std::string se = owntemp("sesskeep.dse");
    int code = -1;
    ASSERT_EQ(caughtrun([&] { code = se_savefile(se.c_str()); }), 0u);
    ASSERT_EQ(code, 0);
    // the session saved is the one read back, not the one in place
    run(U"⎕SE.⎕EX 'mb' 'tb'");
    ASSERT_EQ(childclasses(gui_sessionobj()), std::vector<int>{});
    madeclasses.clear();
    ASSERT_EQ(caughtrun([&] { code = se_loadpath(se.c_str()); }), 0u);
    std::remove(se.c_str());
    EXPECT_EQ(code, 0);
    treewhole("a session file read");
    EXPECT_NE(objectnamed("F"), 0) << "the workspace's form stays";
}

}  // namespace
