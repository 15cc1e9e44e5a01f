// Callbacks run at once for a window procedure: their answers, messages
// that come back, refusals, callbacks in a new thread, and errors that stay
// inside the run.
#include <string>

#include <gtest/gtest.h>

#include "exec/runnow.h"
#include "guifixture.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guisync.h"
#include "guiobj/guitable.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

class GuiSync : public GuiFixture {
protected:
    static bool holds(const std::u32string& e) { return runquiet((U"r←÷" + e).c_str()) == 0; }
    // The object that the name M (in #) holds.
    static int32_t m() {
        W* node = find_symbol(u"M", 1, ET_WCHAR16, nullptr, nullptr);
        return node ? guins_obj(gui_nsvalue(symget(node))) : 0;
    }
    void SetUp() override {
        GuiFixture::SetUp();
        run(U"zero←{#.seen←⍵ ⋄ 0}");
        run(U"none←{#.seen←⍵ ⋄ ⍵}");
        run(U"bad←{1÷0}");
        run(U"tip←{(4↑⍵),⊂'Hello'}");
        run(U"moved←{r←⍵ ⋄ r[3 4]←7 9 ⋄ r}");
        run(U"text←{'x'}");
        run(U"'M'⎕WC'MsgBox' 'x' ('Event' ('MsgBtn1' 'zero') ('MsgBtn2' 'none') ('MsgBtn3' 'bad') ('Close' 'zero&'))");
    }
};

TEST_F(GuiSync, TheCallbacksResultIsTheAnswer) {
    int32_t n = m();
    ASSERT_NE(n, 0);
    EXPECT_EQ(gui_eventnow(61, n, 1, 2, 3, 4), 0);
    EXPECT_TRUE(holds(U"seen≡'#.M' 'MsgBtn1'"));
    EXPECT_EQ(gui_eventnow(62, n, 0, 0, 0, 0), 1);
    EXPECT_TRUE(holds(U"seen≡'#.M' 'MsgBtn2'"));
    // a text is no number: the default processing goes on
    run(U"'M'⎕WS'Event' 'MsgBtn2' 'text'");
    EXPECT_EQ(gui_eventnow(62, n, 0, 0, 0, 0), 1);
    // an event without a callback, and one for a new thread, are not run here
    run(U"seen←0");
    EXPECT_EQ(gui_eventnow(33, n, 0, 0, 0, 0), 1);
    EXPECT_EQ(gui_eventnow(72, n, 0, 0, 0, 0), 1);
    EXPECT_TRUE(holds(U"seen≡0"));
}

TEST_F(GuiSync, AnErrorStaysInsideTheRun) {
    int32_t n = m();
    W depth = runnow_sidepth();
    // as in a window procedure of the running interpreter
    aplstarted = true;
    int code = gui_runnow(63, n, 0, 0, 0, 0, nullptr, false);
    int32_t answer = gui_eventnow(63, n, 0, 0, 0, 0);
    aplstarted = false;
    EXPECT_EQ(code, 11);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(runnow_sidepth(), depth);
    // the session goes on as before
    run(U"seen←0");
    EXPECT_EQ(gui_eventnow(61, n, 0, 0, 0, 0), 0);
}

TEST_F(GuiSync, ATipTextComesFromTheMessageTheCallbackGives) {
    int32_t n = m();
    run(U"'M'⎕WS'Event' 'MsgBtn1' 'tip'");
    char16_t buf[16] = u"old";
    // 325 has no callback here: the tip stays
    EXPECT_EQ(gui_gettiptext(n, 0, 0, buf, 16), 1);
    EXPECT_EQ(std::u16string(buf), u"old");
    run(U"'M'⎕WS'Event' 325 'tip'");
    EXPECT_EQ(gui_gettiptext(n, 1, 2, buf, 16), 1);
    EXPECT_EQ(std::u16string(buf), u"Hello");
    run(U"'M'⎕WS'Event' 325 'zero'");
    EXPECT_EQ(gui_gettiptext(n, 1, 2, buf, 16), 0);
    // the message carries the tip's text as it stands
    EXPECT_TRUE(holds(U"seen≡'#.M' 325 2 3 'Hello'"));
}

TEST_F(GuiSync, AScrollCallbackMovesThePositionOrRefuses) {
    int32_t n = m();
    int64_t pos = 3, value = 4;
    EXPECT_EQ(gui_scrollnow(n, 37, &pos, &value), 1);
    run(U"'M'⎕WS'Event' 37 'moved'");
    EXPECT_EQ(gui_scrollnow(n, 37, &pos, &value), 1);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(value, 9);
    run(U"'M'⎕WS'Event' 37 'zero'");
    EXPECT_EQ(gui_scrollnow(n, 37, &pos, &value), 0);
}

}  // namespace

namespace {
TEST_F(GuiSync, ADqInALineEndsWithItsResult) {
    run(U"'N'⎕WC'MsgBox' 'x' ('Event' 'Close' 1)");
    run(U"⎕NQ'N' 'Close' ⋄ r←⎕DQ'N'");
    EXPECT_TRUE(holds(U"'#.N' 'Close'≡r"));
}
}  // namespace

namespace {
bool parent400(int32_t, int32_t* w, int32_t* h) {
    *w = 400, *h = 300;
    return true;
}

// Configure during a move the user makes: 0 refuses it, a message moves the
// window to its rectangle (here in percent of a 400 by 300 parent), a text
// is no answer; without a live move it is only posted.
TEST_F(GuiSync, AConfigureCallbackRefusesOrChangesTheMove) {
    int32_t n = m();
    auto saved = guisvc.parentsize;
    guisvc.parentsize = parent400;
    run(U"'M'⎕WS'Event' 31 'zero'");
    int32_t r[4] = {1, 2, 3, 4};
    EXPECT_EQ(gui_onconfigure(n, 0, r, true), -3);
    EXPECT_TRUE(holds(U"seen≡'#.M' 31 1 2 3 4"));
    run(U"cfg←{r←⍵ ⋄ r[3 4 5 6]←10 20 50 25 ⋄ r}");
    run(U"'M'⎕WS'Event' 31 'cfg'");
    EXPECT_EQ(gui_onconfigure(n, 0, r, true), 0);
    EXPECT_EQ(r[0], 30);
    EXPECT_EQ(r[1], 80);
    EXPECT_EQ(r[2], 150);
    EXPECT_EQ(r[3], 100);
    run(U"'M'⎕WS'Event' 31 'text'");
    EXPECT_EQ(gui_onconfigure(n, 0, r, true), 11);
    // not live: queued for the ⎕DQ, the caller goes on
    run(U"'M'⎕WS'Event' 31 'zero'");
    EXPECT_EQ(gui_onconfigure(n, 0, r, false), 1);
    guisvc.parentsize = saved;
}
}  // namespace
