// The interrupt thread: its window's commands and requests, the timer's
// forced interrupts, the tray tip's shortening, Shift+Pause and the end of
// the thread.
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "memory/memory.h"
#include "platform/pintr.h"
#include "winshell/winapp.h"
#include "winshell/wininterrupt.h"
#include "winshell/winroot.h"

namespace {

void clearrequests() {
    intr_arrived = 0;
    intr_hard = 0;
    strongintr_pending = false;
}

bool waitfor(volatile sig_atomic_t* flag, int ms) {
    for (int t = 0; t < ms && !*flag; t += 10) Sleep(10);
    return *flag != 0;
}

TEST(TrayTip, LongTipsKeepTheirEnd) {
    struct Case {
        size_t length;
        bool cut;
    } cases[] = {{0, false}, {64, false}, {65, true}, {127, true}};
    for (const Case& c : cases) {
        std::wstring text;
        for (size_t i = 0; i < c.length; i++) text += wchar_t(L'A' + i % 26);
        wchar_t out[128];
        traytiptext(text.c_str(), out);
        std::wstring expect = c.cut ? L"..." + text.substr(text.size() - 61) : text;
        EXPECT_EQ(out, expect) << c.length;
        EXPECT_LE(std::wstring(out).size(), 64u);
    }
}

struct OnThread : RootRequest {
    DWORD thread = 0;
};
LRESULT ranon(RootRequest* self, WPARAM wp) {
    static_cast<OnThread*>(self)->thread = GetCurrentThreadId();
    return LRESULT(wp + 1);
}

class InterruptThread : public ::testing::Test {
protected:
    HWND w = nullptr;
    void SetUp() override {
        clearrequests();
        ASSERT_TRUE(interruptthread_start());
        w = findinterruptwindow();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override {
        interruptthread_stop();
        clearrequests();
    }
};

TEST_F(InterruptThread, CommandsRequestsAndTimer) {
    bool wasenabled = strongintr_enabled;
    struct Case {
        const char* what;
        WPARAM code;
        LPARAM force;
        bool enabled, arrived, strong;
    } cases[] = {
        {"weak", IC_WEAK, 0, true, true, false},
        {"strong", IC_STRONG, 0, true, true, true},
        {"strong, not taken now", IC_STRONG, 0, false, false, false},
        {"strong, forced", IC_STRONG, 1, false, true, true},
        {"no such command", 999, 0, true, false, false},
    };
    for (const Case& c : cases) {
        clearrequests();
        strongintr_enabled = c.enabled;
        SendMessageW(w, IM_COMMAND, c.code, c.force);
        EXPECT_EQ(intr_arrived != 0, c.arrived) << c.what;
        EXPECT_EQ(strongintr_pending, c.strong) << c.what;
    }
    strongintr_enabled = false;
    clearrequests();
    // every tick of the timer is a forced strong interrupt
    EXPECT_NE(SendMessageW(w, IM_TIMER, 0, 20), 0);
    EXPECT_TRUE(waitfor(&intr_arrived, 2000));
    EXPECT_TRUE(strongintr_pending);
    EXPECT_EQ(SendMessageW(w, IM_TIMER, 0, 0), 0) << "stopped";
    strongintr_enabled = wasenabled;

    // a request runs on the interrupt thread; a number that names none does nothing
    OnThread q;
    q.carry = ranon;
    uintptr_t id = requestadd(RQ_INTERRUPT, &q);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(SendMessageW(w, IM_REQUEST, 41, LPARAM(id)), 42);
    EXPECT_EQ(q.thread, interruptthreadid);
    EXPECT_EQ(SendMessageW(w, IM_REQUEST, 41, LPARAM(id)), 0) << "taken once";
    EXPECT_EQ(SendMessageW(w, IM_REQUEST2, 41, LPARAM(0x7fff1234)), 0);
}

TEST_F(InterruptThread, QuitCommandEndsIt) {
    PostMessageW(w, IM_COMMAND, IC_QUIT, 0);
    // a loaded machine may take seconds to schedule the thread's end
    for (int t = 0; t < 15000 && interruptthreadid; t += 10) Sleep(10);
    EXPECT_EQ(interruptthreadid, 0u);
    EXPECT_EQ(findinterruptwindow(), nullptr);
}

TEST(InterruptKeys, ShiftPauseInterruptsFromAnyWindow) {
    clearrequests();
    ASSERT_TRUE(interruptthread_start());
    INPUT keys[4] = {};
    WORD vk[4] = {VK_SHIFT, VK_PAUSE, VK_PAUSE, VK_SHIFT};
    for (int i = 0; i < 4; i++) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = vk[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    bool wasenabled = strongintr_enabled;
    strongintr_enabled = true;
    EXPECT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
    EXPECT_TRUE(waitfor(&intr_arrived, 3000)) << "Shift+Pause made no request";
    EXPECT_TRUE(strongintr_pending);
    strongintr_enabled = wasenabled;
    interruptthread_stop();
    clearrequests();
}

}  // namespace
