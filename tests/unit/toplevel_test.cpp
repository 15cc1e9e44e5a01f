// The top level's services: the interrupt planted in the cursors of the
// register slots, the debugging level and the notice of output cut short.
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/startup.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "exec/aplio.h"
#include "exec/options.h"
#include "session/session.h"
#include "state/dmx.h"
#include "state/util.h"
#include "sysfns/host.h"
#include "wsfixture.h"

namespace {

class TopLevel : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        wsfresh();
    }
    void TearDown() override {
        strongintr_enabled = false;
        intr_callback = nullptr;
        // the request taken here would otherwise stay pending for the tests after
        intr_arrived = intr_hard = 0;
        sig_remove();
        WsFixture::TearDown();
    }

    // A 4-element vector in the right register with its cursor registered.
    static void openright() {
        W* v = getarray(ET_INT32, 1, 4);
        for (int i = 0; i < 4; i++) static_cast<int32_t*>(pdata(v))[i] = i;
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = A(v);
        acc_openas(&acc_right, &reg(REG_RIGHT).pocket, ET_INT32);
    }
};

// Ctrl-C during a loop: the loop stops at its next element with INTERRUPT,
// and interrupts stay off until the top level enables them again.
TEST_F(TopLevel, InterruptStopsAnElementLoopAtItsNextStep) {
    openright();
    strongintr_enabled = true;
    intr_callback = sigtime;
    sig_install();
    acc_step(&acc_right);
    EXPECT_EQ(acc_right.value.i32, 0);
    sig_handler(SIGINT);   // what an interrupt request does, on either system
    EXPECT_EQ(apl_catch([] { acc_step(&acc_right); }), uint32_t(ERR_INTERRUPT));
    EXPECT_FALSE(strongintr_enabled);
    // taken: a trap's expression or the next line, once interrupts are on
    // again, does not meet it a second time
    EXPECT_EQ(intr_arrived, 0);
    slotrelease(&reg(REG_RIGHT).pocket);
}

// A hard request taken by an element loop is taken whole too.
TEST_F(TopLevel, HardInterruptTakenByALoopIsTakenOnce) {
    openright();
    strongintr_enabled = true;
    intr_callback = sigtime;
    intr_hardhook = hardintr;
    sig_install();
    sig_handler(SIGTERM);
    EXPECT_EQ(apl_catch([] { acc_step(&acc_right); }), uint32_t(ERR_INTERRUPT));
    EXPECT_EQ(intr_arrived, 0);
    EXPECT_FALSE(strongintr_pending);
    intr_hardhook = nullptr;
    termrequested = 0;
    slotrelease(&reg(REG_RIGHT).pocket);
}

// With interrupts held off (as while the scanner runs) the loop goes on.
TEST_F(TopLevel, HeldOffInterruptLeavesLoopsAlone) {
    openright();
    strongintr_enabled = false;
    sigtime();
    for (int i = 0; i < 4; i++) {
        ASSERT_EQ(apl_catch([] { acc_step(&acc_right); }), 0u);
        EXPECT_EQ(acc_right.value.i32, i);
    }
    slotrelease(&reg(REG_RIGHT).pocket);
}

// A status record signals its error; a message with placeholders, which the
// record cannot fill, is dropped rather than formatted from nothing.
TEST_F(TopLevel, StatusRecordsKeepOnlyMessagesWithoutPlaceholders) {
    dmx_buildindex();
    Status rec;
    EXPECT_EQ(apl_catch([&] { raisestatus(mkstatus(&rec, ERR_DOMAIN, 22, 0)); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.msgno, 22);
    EXPECT_EQ(apl_catch([&] { raisestatus(mkstatus(&rec, ERR_VALUE, 85, 0)); }), uint32_t(ERR_VALUE));
    EXPECT_EQ(lasterr.msgno, 0);
}

TEST(TopLevelFlags, DebugLevelFromTheSwitches) {
    struct Case { uint32_t flags; int level; };
    const Case cases[] = {{0, 0}, {0x2, 2}, {0x1, 0}, {0x80, 2}, {0x40, 3}, {0xC0, 3}, {0x10, 4}, {0x20, 4}, {0x42, 3}};
    uint32_t saved = DFLAGS;
    for (const Case& c : cases) {
        DFLAGS = c.flags;
        EXPECT_EQ(debuglevel(), c.level) << std::hex << c.flags;
    }
    DFLAGS = saved;
}

std::string printed;
void capture(char32_t c) { printed += char(c); }

// Output cut short by an interrupt says so once.
TEST_F(TopLevel, CutShortOutputIsNoticedOnce) {
    charoutput = capture;
    printed.clear();
    cutshort = noticegiven = 0;
    EXPECT_EQ(morenotice(), 0);   // nothing was cut short
    EXPECT_EQ(printed, "");
    cutshort = 1;
    EXPECT_EQ(morenotice(), 1);
    EXPECT_EQ(morenotice(), 1);
    EXPECT_EQ(printed, "...\r");
    // Restoring the signal handlers starts afresh.
    sig_restore();
    EXPECT_EQ(morenotice(), 0);
    charoutput = nullptr;
    cutshort = noticegiven = 0;
}

}  // namespace
