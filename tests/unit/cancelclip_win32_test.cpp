// The cancel window on the interrupt thread (its layout by flags, Cancel,
// the progress bar and text line), the interrupt timer around a blocking
// call, the progress strip, and the clipboard viewer's ClipChange: none for
// joining the chain or the program's own writes, one for another process's.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include <gtest/gtest.h>

#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "memory/memory.h"
#include "platform/pintr.h"
#include "programrun_win32.h"
#include "winshell/winapp.h"
#include "winshell/wincancel.h"
#include "winshell/winclipview.h"
#include "winshell/wininterrupt.h"

namespace {

void clearrequests() {
    intr_arrived = 0;
    intr_hard = 0;
    strongintr_pending = false;
}

class CancelWindow : public ::testing::Test {
protected:
    HWND interrupt = nullptr;
    void SetUp() override {
        clearrequests();
        ASSERT_TRUE(interruptthread_start());
        interrupt = findinterruptwindow();
        ASSERT_NE(interrupt, nullptr);
    }
    void TearDown() override {
        interruptthread_stop();
        clearrequests();
    }
    // A cancel window made on the interrupt thread, as other threads ask for it.
    HWND open(CancelRequest* q) {
        CancelOpen r;
        cancelopen_init(&r, q);
        uintptr_t id = requestadd(RQ_INTERRUPT, &r);
        return id ? HWND(SendMessageW(interrupt, IM_REQUEST, 0, LPARAM(id))) : nullptr;
    }
};

TEST_F(CancelWindow, ClientAreaByFlags) {
    struct Case {
        uint32_t flags;
        int height;
        bool bar, text, cancel;
    } cases[] = {
        {CW_PROGRESS | CW_TEXT, 100, true, true, true}, {CW_NOCANCEL, 0, false, false, false},
        {CW_PROGRESS, 70, true, false, true},           {CW_TEXT | CW_NOCANCEL, 30, false, true, false},
        {0, 40, false, false, true},                    {CW_PROGRESS | CW_TEXT | CW_HIDDEN, 100, true, true, true},
    };
    for (const Case& c : cases) {
        CancelRequest q{0, c.flags, L"Reading", 0, 0};
        HWND w = open(&q);
        ASSERT_NE(w, nullptr) << c.flags;
        EXPECT_EQ(GetWindowThreadProcessId(w, nullptr), interruptthreadid) << "answers while the interpreter is busy";
        RECT r;
        GetClientRect(w, &r);
        EXPECT_EQ(r.right, 400) << c.flags;
        EXPECT_EQ(r.bottom, c.height) << c.flags;
        EXPECT_EQ(GetDlgItem(w, CC_PROGRESS) != nullptr, c.bar) << c.flags;
        EXPECT_EQ(GetDlgItem(w, CC_TEXT) != nullptr, c.text) << c.flags;
        EXPECT_EQ(GetDlgItem(w, CC_CANCEL) != nullptr, c.cancel) << c.flags;
        EXPECT_EQ(IsWindowVisible(w) != 0, !(c.flags & CW_HIDDEN)) << c.flags;
        EXPECT_TRUE(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
        wchar_t title[32];
        GetWindowTextW(w, title, 32);
        EXPECT_EQ(std::wstring(title), L"Reading");
        SendMessageW(w, CM_DESTROY, 0, 0);
        EXPECT_FALSE(IsWindow(w));
    }
}

TEST_F(CancelWindow, CancelInterruptsAndTheWindowStays) {
    CancelRequest q{0, CW_PROGRESS | CW_TEXT, L"Copying", 0, 0};
    HWND w = open(&q);
    ASSERT_NE(w, nullptr);
    HWND cancel = GetDlgItem(w, CC_CANCEL);
    wchar_t label[16];
    GetWindowTextW(cancel, label, 16);
    EXPECT_EQ(std::wstring(label), L"&Cancel");
    SendMessageW(cancel, BM_CLICK, 0, 0);
    EXPECT_TRUE(intr_arrived) << "Cancel is a weak interrupt";
    EXPECT_FALSE(strongintr_pending);
    EXPECT_TRUE(IsWindow(w)) << "only its creator closes it";

    // the bar over a range, stepping round past its end
    HWND bar = GetDlgItem(w, CC_PROGRESS);
    EXPECT_EQ(HWND(SendMessageW(w, CM_SETRANGE, 2, 3)), bar);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 3);
    int expect[] = {3, 0, 1, 2, 3, 0};
    SendMessageW(w, CM_SETRANGE, 2, 3);
    for (int i = 0; i < 6; i++) {
        SendMessageW(w, CM_STEP, 0, 0);
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), expect[i]) << "step " << i;
    }

    // the text line from this thread, by request number
    cancelwindow_settext(w, L"file 3 of 7");
    wchar_t text[32];
    GetDlgItemTextW(w, CC_TEXT, text, 32);
    EXPECT_EQ(std::wstring(text), L"file 3 of 7");

    // its borders do not size it, nor does the system menu's Size
    RECT r;
    GetWindowRect(w, &r);
    struct Edge {
        int x, y;
    } edges[] = {{r.left, (r.top + r.bottom) / 2}, {r.right - 1, r.bottom - 1}, {(r.left + r.right) / 2, r.bottom - 1}};
    for (const Edge& e : edges) {
        LRESULT hit = SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(e.x, e.y));
        EXPECT_FALSE(hit >= HTLEFT && hit <= HTBOTTOMRIGHT) << e.x << "," << e.y << " hit " << hit;
    }
    SendMessageW(w, WM_SYSCOMMAND, SC_SIZE, 0);
    RECT after;
    GetWindowRect(w, &after);
    EXPECT_EQ(after.right - after.left, r.right - r.left);
    SendMessageW(w, CM_DESTROY, 0, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(CancelWindow, AnimatedBarStepsOnItsTimer) {
    CancelRequest q{0, CW_PROGRESS | CW_ANIMATE | CW_NOCANCEL, L"", 10, 0};
    HWND w = open(&q);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(q.timer, 0u);
    SendMessageW(w, CM_SETRANGE, 0, 1000);
    HWND bar = GetDlgItem(w, CC_PROGRESS);
    for (int t = 0; t < 2000 && !SendMessageW(bar, PBM_GETPOS, 0, 0); t += 10) Sleep(10);
    EXPECT_GT(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
    SendMessageW(w, CM_DESTROY, 0, 0);
}

TEST_F(CancelWindow, InterruptTimerAroundABlockingCall) {
    bool wasenabled = strongintr_enabled;
    auto wascallback = intr_callback;
    strongintr_enabled = false;
    EXPECT_NE(interrupttimer(20), 0);
    EXPECT_TRUE(strongintr_enabled) << "the blocked call may be ended";
    EXPECT_EQ(intr_callback, nullptr);
    for (int t = 0; t < 2000 && !strongintr_pending; t += 10) Sleep(10);
    EXPECT_TRUE(strongintr_pending) << "a tick is a forced strong interrupt";
    EXPECT_EQ(interrupttimer(0), 0);
    EXPECT_FALSE(strongintr_enabled) << "put back";
    EXPECT_EQ(intr_callback, wascallback);
    EXPECT_FALSE(strongintr_pending);
    EXPECT_FALSE(intr_arrived);
    interruptthread_stop();
    EXPECT_EQ(interrupttimer(100), 0) << "no interrupt thread";
    EXPECT_FALSE(strongintr_enabled) << "nothing saved without a timer";
    strongintr_enabled = wasenabled;
}

TEST(ProgressStrip, OverTheStatusBarPlace) {
    HWND main = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                nullptr);
    HWND hidden = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        HWND main;
        uint64_t total;
        RECT place;
        bool made;
    } cases[] = {
        {"shown", main, 500, {10, 180, 290, 195}, true}, {"no total", main, 0, {10, 180, 290, 195}, false},
        {"no place", main, 500, {0, 0, 0, 0}, false},    {"no height", main, 500, {10, 180, 290, 180}, false},
        {"hidden main", hidden, 500, {10, 180, 290, 195}, false}, {"no main", nullptr, 500, {10, 180, 290, 195}, false},
    };
    for (const Case& c : cases) {
        progressrect = c.place;
        HWND bar = progressstrip_on(c.main, c.total);
        EXPECT_EQ(bar != nullptr, c.made) << c.what;
        if (!bar) continue;
        RECT r;
        GetWindowRect(bar, &r);
        EXPECT_TRUE(EqualRect(&r, &c.place)) << c.what;
        EXPECT_EQ(GetWindow(bar, GW_OWNER), main);
        EXPECT_TRUE(IsWindowVisible(bar));
        EXPECT_FALSE(IsWindowEnabled(bar));
        EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 500);
        EXPECT_EQ(SendMessageW(bar, PBM_STEPIT, 0, 0), 0);
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 1) << "step 1";
        SendMessageW(bar, PS_DESTROY, 0, 0);
        EXPECT_FALSE(IsWindow(bar));
    }
    progressrect = {};
    DestroyWindow(main);
    DestroyWindow(hidden);
}

class ClipboardViewer : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        // the Root object has its window once a form is made
        run(U"'F'⎕WC'Form'");
        run(U"'C'⎕WC'Clipboard'('Event' 'ClipChange' 1)");
    }
    static int clipchanges() {
        int n = 0;
        evq_eachdesc([](EventDesc* d, void* k) { *static_cast<int*>(k) += d->event == 120; }, &n);
        return n;
    }
    // The thread's messages for ms, or until count changes arrived.
    static int changesafter(int ms, int count = 1 << 30) {
        for (int t = 0; t < ms && clipchanges() < count; t += 20) win_pump(20);
        return clipchanges();
    }
};

TEST_F(ClipboardViewer, OnlyOtherProgramsWritesAreReported) {
    ASSERT_NE(clipviewerwindow(), nullptr) << "started with the root window";
    EXPECT_NE(GetWindowThreadProcessId(clipviewerwindow(), nullptr), GetCurrentThreadId());
    EXPECT_EQ(changesafter(300), 0) << "joining the chain";
    run(U"C.Text←'our own'");
    run(U"C.Array←1 2 3");
    EXPECT_EQ(changesafter(300), 0) << "the program's own writes";

    // another process writes: the Windows program run here with its input
    // from a pipe puts text on the clipboard
    HANDLE in, feed;
    PROCESS_INFORMATION pi;
    ASSERT_TRUE(startprogram(L"-q", &pi, &feed, &in));
    const char text[] = "      'C'\xE2\x8E\x95WC'Clipboard'('Text' 'theirs')\n      )OFF\n";
    DWORD wrote;
    WriteFile(feed, text, DWORD(sizeof text - 1), &wrote, nullptr);
    CloseHandle(feed);
    // its own viewer's messages and ours come while it runs
    DWORD waited;
    for (int t = 0; (waited = WaitForSingleObject(pi.hProcess, 0)) == WAIT_TIMEOUT && t < 20000; t += 20) win_pump(20);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    EXPECT_EQ(waited, DWORD(WAIT_OBJECT_0));
    for (HANDLE h : {in, pi.hProcess, pi.hThread}) CloseHandle(h);
    EXPECT_TRUE(holds(U"'theirs'≡C.Text"));
    EXPECT_EQ(changesafter(2000, 1), 1) << "another process's write";
}

}  // namespace
