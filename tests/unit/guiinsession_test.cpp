// Which objects belong to the Session object: the Session object itself and
// everything below it, through forms and menus; nothing else.
#include <gtest/gtest.h>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidqmark.h"

namespace {

class InSession : public GuiStandinFixture {};

TEST_F(InSession, TheSessionAndWhatLiesBelowItAnswerOne) {
    plainclasses({u"Form", u"Button", u"MenuBar", u"Menu"});
    run(U"'F.B'⎕WC'Button'");
    run(U"'F.G'⎕WC'Form' ⋄ 'F.G.MB'⎕WC'MenuBar' ⋄ 'F.G.MB.M'⎕WC'Menu'");
    run(U"'G'⎕WC'Form'");
    const int32_t f = objectnamed("F"), b = objectnamed("F.B"), g = objectnamed("G"), m = objectnamed("F.G.MB.M");
    ASSERT_TRUE(f && b && g && m);
    // no Session object can be made by ⎕WC yet: F stands for one
    const uint8_t cls = guirec(f)[RB_CLASS];
    const struct {
        const char* what;
        int32_t n;
        bool session;   // F stands for the Session object
        int answer;
    } cases[] = {
        {"a number that names no object", 9999, false, 0}, {"the number 0", 0, false, 0},
        {"a negative number", -3, false, 0},               {"the Root", 1, false, 0},
        {"a form", f, false, 0},                           {"a control on it", b, false, 0},
        {"a menu in a form in it", m, false, 0},           {"the Session object", f, true, 1},
        {"a control on it", b, true, 1},                   {"a menu in a form in it", m, true, 1},
        {"another form", g, true, 0},                      {"the Root", 1, true, 0},
    };
    for (const auto& c : cases) {
        guirec(f)[RB_CLASS] = c.session ? uint8_t(GC_SESSION) : cls;
        EXPECT_EQ(gui_inse(c.n), c.answer) << c.what << (c.session ? " (F the Session)" : "");
    }
    guirec(f)[RB_CLASS] = cls;
}

}  // namespace
