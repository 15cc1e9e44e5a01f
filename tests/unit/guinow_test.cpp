// Events run at once from native code, as window procedures run them: the
// callback's answer, the record posted when no callback takes the event,
// and an error that stops at its report and leaves the session as it was.
#include <gtest/gtest.h>

#include "exec/defn.h"
#include "exec/runnow.h"
#include "guifixture.h"
#include "guiobj/guinow.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "memory/squeeze.h"
#include "state/symtab.h"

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

// The object names a message carries (its own object first, another
// object's for a code that names one) are of the narrowest character type
// that holds them, as every character result is.
struct NameCase {
    const char* what;
    const char32_t* own;     // the Form that has the event
    const char32_t* other;   // the Form its message names
    uint32_t type;
};

class GuiNowNames : public GuiNow, public testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override {
        GuiNow::SetUp();
        saved = guisvc;
        guisvc.create[GC_FORM] = [](GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); };
    }
    void TearDown() override {
        guisvc = saved;
        GuiNow::TearDown();
    }
    GuiServices saved;
    static W* value(char16_t name) {
        W* node = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr);
        return node && isref(node[SYM_VALUE]) ? P(node[SYM_VALUE]) : nullptr;
    }
    // The Form of that name.
    static int32_t form(const char32_t* name) {
        run(U"N←'#." + std::u32string(name) + U"'");
        return gui_namedobject(value(u'N'));
    }
};

TEST_P(GuiNowNames, AMessagesObjectNamesAreOfTheNarrowestType) {
    const NameCase& c = GetParam();
    const std::u32string own(c.own), other(c.other);
    run(U"'" + own + U"'⎕WC'Form' ⋄ '" + other + U"'⎕WC'Form'");
    run(U"⎕FX'r←keep m' 'r←1' 'M←m'");
    run(U"'" + own + U"'⎕WS'Event' 'GotFocus' 'keep'");
    const int32_t a = form(c.own), b = form(c.other);
    ASSERT_TRUE(a > 1 && b > 1);
    // the focus comes from the other Form: its name is the third item
    int answer = 0;
    EXPECT_EQ(caughtrun([&] { answer = gui_eventnow(40, a, b, 0, 0, 0, 0, nullptr); }), 0u);
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(truth(U"('#." + own + U"')('GotFocus')('#." + other + U"')≡M"));
    W* msg = value(u'M');
    ASSERT_TRUE(msg && pocketcount(msg) == 3);
    for (UW i : {UW(0), UW(2)}) {
        W* item = P(static_cast<W*>(pdata(msg))[i]);
        EXPECT_EQ(ptype(item), c.type) << "item " << i;
        EXPECT_EQ(ptype(item), narrowest(ptype(item), pdata(item), pocketcount(item))) << "item " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(, GuiNowNames,
                         testing::Values(NameCase{"OneByte", U"A", U"E", ET_WCHAR8},
                                         // a name that needs two bytes keeps them
                                         NameCase{"TwoBytes", U"A∆", U"E⍙", ET_WCHAR16}),
                         [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.what); });

}  // namespace
