// Events run at once from native code, as window procedures run them: the
// callback's answer, the record posted when no callback takes the event,
// and an error that stops at its report and leaves the session as it was.
#include <gtest/gtest.h>

#include "exec/defn.h"
#include "exec/runnow.h"
#include "guifixture.h"
#include "guiobj/guinow.h"
#include "guiobj/guiqueue.h"

namespace {

class GuiNow : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        defn_init();
    }
    static constexpr int EV_WININICHANGE = 133;
    // gui_eventnow for the Root's WinIniChange, run as after start-up.
    static int now() {
        int answer = 0;
        EXPECT_EQ(caughtrun([&] { answer = gui_eventnow(EV_WININICHANGE, 1, 0, 4, 5, 6, 7); }), 0u);
        return answer;
    }
};

TEST_F(GuiNow, TheCallbacksAnswerIsTheEvents) {
    run(U"⎕FX'r←zero m' 'r←0' 'M←m'");
    run(U"⎕FX'r←seven m' 'r←7'");
    run(U"⎕FX'r←same m' 'r←m'");
    run(U"⎕FX'none m' 'M←m'");
    struct Case {
        const char32_t* callback;
        int answer;
    };
    const Case cases[] = {{U"'zero'", 0}, {U"'seven'", 7}, {U"'same'", 1}, {U"'none'", 1}};
    for (const Case& c : cases) {
        run(U"'#'⎕WS'Event' 'WinIniChange' " + std::u32string(c.callback));
        EXPECT_EQ(now(), c.answer) << std::string(c.callback, c.callback + 6);
        EXPECT_EQ(evq_take(false), 0) << "run, not queued";
    }
    EXPECT_TRUE(runquiet(U"r←÷(,¨'#' 'WinIniChange')≡2↑M") == 0) << "the callback had the event's message";
}

TEST_F(GuiNow, WithoutACallbackTheEventIsQueued) {
    run(U"'#'⎕WS'Event' 'WinIniChange' 1");
    EXPECT_EQ(now(), 1);
    W rec = evq_take(false);
    ASSERT_TRUE(isref(rec));
    // the descriptor is packed: its fields are read by value
    int32_t event = evrec_desc(P(rec))->event;
    int64_t first = evrec_desc(P(rec))->arg[0];
    EXPECT_EQ(event, EV_WININICHANGE);
    EXPECT_EQ(first, 4);
}

TEST_F(GuiNow, ACallbackThatCannotRunStopsAtItsReport) {
    run(U"'#'⎕WS'Event' 'WinIniChange' 'Nope'");
    W depth = runnow_sidepth();
    EXPECT_EQ(now(), -1);
    EXPECT_EQ(runnow_sidepth(), depth) << "the frames it pushed are gone";
    EXPECT_EQ(evq_take(false), 0);
    run(U"⎕FX'r←seven m' 'r←7'");
    run(U"'#'⎕WS'Event' 'WinIniChange' 'seven'");
    EXPECT_EQ(now(), 7) << "the next one runs";
}

}  // namespace
