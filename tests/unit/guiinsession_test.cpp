// Which objects belong to the Session object: the session form's answer to
// a GUI object that asks whether it lies inside the session.
#include <gtest/gtest.h>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidqmark.h"

namespace {

class InSession : public GuiStandinFixture {};

TEST_F(InSession, NoObjectTheSessionAndWhatLiesBelowItAnswerOne) {
    plainclasses({u"Form", u"Button"});
    run(U"'F.B'⎕WC'Button'");
    run(U"'G'⎕WC'Form'");
    const int32_t f = objectnamed("F"), b = objectnamed("F.B"), g = objectnamed("G");
    ASSERT_TRUE(f && b && g);
    // no Session object can be made by ⎕WC yet: F stands for one
    const uint8_t cls = guirec(f)[RB_CLASS];
    const struct {
        const char* what;
        int32_t n;
        bool session;   // F stands for the Session object
        int answer;
    } cases[] = {
        {"a number that names no object", 9999, false, 1}, {"the number 0", 0, false, 1},
        {"the Root", 1, false, -1},                         {"a form", f, false, -1},
        {"a control on it", b, false, -1},                  {"the Session object", f, true, 1},
        {"a control on it", b, true, 1},                    {"another form", g, true, -1},
    };
    for (const auto& c : cases) {
        guirec(f)[RB_CLASS] = c.session ? uint8_t(GC_SESSION) : cls;
        EXPECT_EQ(gui_inse(c.n), c.answer) << c.what << (c.session ? " (F the Session)" : "");
    }
    guirec(f)[RB_CLASS] = cls;
}

}  // namespace
