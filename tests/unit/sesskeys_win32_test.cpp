// The character windows' keys, pointer and caret, and the session commands'
// window side: the key filter's answers and what it queues, the Pause key
// with typed letters (SendInput), the name-lookup timer, the scroll codes,
// link tracking with its underline and Ctrl+click, the deferred commands
// posted to the session form and the Go to Line dialog.
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "appshell/charwin.h"
#include "appshell/help.h"
#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "appshell/sesscmd.h"
#include "dialogcloser_win32.h"
#include "guiobj/guidq.h"
#include "guiobj/kbshortcut.h"
#include "guiwinfixture.h"
#include "guiwinsetup.h"
#include "memory/memory.h"
#include "platform/pintr.h"
#include "session/console.h"
#include "session/selrec.h"
#include "session/sesslog.h"
#include "sessionfixture.h"
#include "winshell/winapp.h"
#include "winshell/wininterrupt.h"
#include "winshell/winprops.h"
#include "winshell/winsesscmd.h"
#include "winshell/winsesskeys.h"
#include "winshell/winsession.h"

namespace {

LRESULT CALLBACK charproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (sesskeyfilter(w, m, wp, lp)) return 0;
    return DefWindowProcW(w, m, wp, lp);
}

std::vector<int32_t> queued() {
    std::vector<int32_t> q;
    for (int32_t i = 0; i < kbqueue.count; i++) q.push_back(kbqueue.entry[i].code);
    return q;
}

// A character window on top with the focus, white, with a vertical bar; it
// is also the session window and its form.
HWND charwindow() {
    WNDCLASSW c{};
    c.lpfnWndProc = charproc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"QuorelCharWindowTest";
    c.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&c);
    HWND w = CreateWindowExW(WS_EX_TOPMOST, L"QuorelCharWindowTest", L"chars", WS_POPUP | WS_VISIBLE | WS_VSCROLL,
                             10, 10, 400, 200, nullptr, nullptr, c.hInstance, nullptr);
    if (!w) return nullptr;
    SetForegroundWindow(w);
    SetFocus(w);
    win_pump(20);
    sessionform = w, sessionwindow = w;
    return w;
}

// The character window with cells of 8 by 16 pixels and an empty key queue.
class CharWindow : public testing::Test {
protected:
    HWND w = nullptr;
    SelWindowServices savedsel{};
    void SetUp() override {
        w = charwindow();
        ASSERT_NE(w, nullptr);
        savedsel = selsvc;
        selsvc.cellsize = [](SelWindow, int32_t* cw, int32_t* ch) { *cw = 8, *ch = 16; };
        kbqueue.count = 0;
        sesspaused = false;
    }
    void TearDown() override {
        sessionform = nullptr, sessionwindow = nullptr;
        selsvc = savedsel;
        kbqueue.count = 0;
        sesspaused = false;
        kbsc_settables(nullptr, 0, nullptr, 0);
        DestroyWindow(w);
        win_pump(10);
    }
};

TEST_F(CharWindow, KeyFilterAnswersAndQueues) {
    // F3 bound to a command; F1 and F2 bound to nothing
    static const KbShortcut rows[] = {{u"XX", -50, u"test", VK_F3, 0, 0, VK_F3, 0, 0}};
    kbsc_settables(rows, 1, nullptr, 0);
    struct Case {
        const char* what;
        UINT msg;
        WPARAM wp;
        bool paused;
        int consumed;
        std::vector<int32_t> queue;
    } cases[] = {
        {"F1 unbound is swallowed", WM_KEYDOWN, VK_F1, false, 1, {}},
        {"F2 unbound is passed on", WM_KEYDOWN, VK_F2, false, 0, {}},
        {"F3 bound queues its command", WM_KEYDOWN, VK_F3, false, 1, {-50}},
        {"a letter's key goes on", WM_KEYDOWN, 'A', false, 0, {}},
        {"Shift goes on", WM_KEYDOWN, VK_SHIFT, false, 0, {}},
        {"a typed character", WM_CHAR, 'a', false, 0, {KEY_CHARNEXT, 'a'}},
        {"Enter typed is a key, not a character", WM_CHAR, 13, false, 0, {}},
        {"F10 is always taken", WM_SYSKEYDOWN, VK_F10, false, 1, {}},
        {"another Alt key goes on", WM_SYSKEYDOWN, 'X', false, 0, {}},
        {"paused: a key", WM_KEYDOWN, 'A', true, 1, {}},
        {"paused: its character", WM_CHAR, 'a', true, 1, {}},
        {"paused: a key's release", WM_KEYUP, 'A', true, 1, {}},
        {"paused: an Alt key", WM_SYSKEYDOWN, 'X', true, 1, {}},
        {"completing a key", WM_COMPLETEKEY, 0, false, 1, {}},
    };
    for (const Case& c : cases) {
        kbqueue.count = 0;
        sesspaused = c.paused;
        EXPECT_EQ(sesskeyfilter(w, c.msg, c.wp, 0), c.consumed) << c.what;
        EXPECT_EQ(queued(), c.queue) << c.what;
    }
    sesspaused = false;
    kbqueue.count = 0;
    // a character outside the BMP arrives as a pair and is queued once
    sesskeyfilter(w, WM_CHAR, 0xD83D, 0);
    sesskeyfilter(w, WM_CHAR, 0xDE00, 0);
    EXPECT_EQ(queued(), (std::vector<int32_t>{KEY_CHARNEXT, 0x1F600}));
    // the one-shot marker puts a destructive backspace before the next character only
    kbqueue.count = 0;
    window_prop_set(w, WP_BACKSPACEMARK, 1, nullptr);
    sesskeyfilter(w, WM_CHAR, 'b', 0);
    sesskeyfilter(w, WM_CHAR, 'c', 0);
    EXPECT_EQ(queued(), (std::vector<int32_t>{KEY_DB, KEY_CHARNEXT, 'b', KEY_CHARNEXT, 'c'}));
    // and before a pair's character, which its second half makes
    kbqueue.count = 0;
    window_prop_set(w, WP_BACKSPACEMARK, 1, nullptr);
    sesskeyfilter(w, WM_CHAR, 0xD83D, 0);
    sesskeyfilter(w, WM_CHAR, 0xDE00, 0);
    sesskeyfilter(w, WM_CHAR, 'd', 0);
    EXPECT_EQ(queued(), (std::vector<int32_t>{KEY_DB, KEY_CHARNEXT, 0x1F600, KEY_CHARNEXT, 'd'}));
    // a key completed by its window
    kbqueue.count = 0;
    pushpending(-9);
    EXPECT_EQ(kbqueue.entry[0].flags & KE_COMPLETE, 0);
    SendMessageW(w, WM_COMPLETEKEY, 0, 0);
    EXPECT_EQ(kbqueue.entry[0].flags & KE_COMPLETE, KE_COMPLETE);
}

TEST_F(CharWindow, InterruptsEndThePause) {
    for (bool strong : {false, true}) {
        sesspaused = true;
        if (strong) stronginterrupt(true);
        else weakinterrupt();
        EXPECT_FALSE(sesspaused) << strong;
        MSG m;
        EXPECT_TRUE(PeekMessageW(&m, w, SFM_WAKE, SFM_WAKE, PM_REMOVE)) << "the session window woken";
        EXPECT_TRUE(intr_arrived) << "an interrupt request";
        intr_arrived = 0, intr_hard = 0, strongintr_pending = false;
    }
    win_pump(10);
}

std::vector<HWND> lookups;

TEST_F(CharWindow, NameLookupAfterTheDelay) {
    namedelayenabled = 1;
    cursornamelookup = [](HWND focus) { lookups.push_back(focus); };
    lookups.clear();
    _putenv("KeyboardInputDelay=5");
    namedelayreset();
    namedelay(1);
    for (int i = 0; i < 100 && lookups.empty(); i++) win_pump(10);
    ASSERT_EQ(lookups.size(), 1u) << "the lookup ran after the delay";
    EXPECT_EQ(lookups[0], w);
    win_pump(60);
    EXPECT_EQ(lookups.size(), 1u) << "once per restart";
    namedelay(1);
    namedelay(0);
    win_pump(60);
    EXPECT_EQ(lookups.size(), 1u) << "stopped before it went off";
    _putenv("KeyboardInputDelay=");
    namedelayreset();
    cursornamelookup = nullptr;
    namedelayenabled = -1;
}

std::vector<std::pair<int, int>> scrolls;
int scrollanswer;

TEST_F(CharWindow, ScrollCodesReachTheOwnersRoutine) {
    auto record = [](HWND, int mode, int amount) {
        scrolls.emplace_back(mode, amount);
        return scrollanswer;
    };
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, 100000, 0, 70000, 0};
    SetScrollInfo(w, SB_VERT, &si, FALSE);
    struct Case {
        WPARAM wp;
        std::pair<int, int> call;
    } cases[] = {
        {SB_LINEUP, {0, -1}},  {SB_LINEDOWN, {0, 1}}, {SB_PAGEUP, {1, -1}},
        {SB_PAGEDOWN, {1, 1}}, {SB_TOP, {2, 0}},      {SB_BOTTOM, {2, 1}},
        // the 32-bit position of the bar, not the message's 16 bits
        {MAKEWPARAM(SB_THUMBTRACK, 4464), {3, 70000}},
    };
    scrollanswer = 1;
    for (const Case& c : cases) {
        scrolls.clear();
        EXPECT_EQ(sessionscroll(w, c.wp, record, true), 0);
        using Calls = std::vector<std::pair<int, int>>;
        EXPECT_EQ(scrolls, Calls{c.call}) << LOWORD(c.wp);
    }
    scrolls.clear();
    sessionscroll(w, SB_ENDSCROLL, record, true);
    EXPECT_TRUE(scrolls.empty());
    MSG m;
    EXPECT_TRUE(PeekMessageW(&m, w, SFM_SCROLLBARS, SFM_SCROLLBARS, PM_REMOVE)) << "the bars updated";
}

std::vector<std::u16string> opened;

COLORREF pixel(HWND w, int x, int y) {
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}

// A horizontal step moves the text left by whole cells and repaints the
// columns it uncovers; a vertical one repaints the window.
TEST_F(CharWindow, ColumnsScrollByWholeCells) {
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client;
    GetClientRect(w, &client);
    HDC dc = GetDC(w);
    RECT mark{40, 0, 48, 16};
    FillRect(dc, &mark, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
    scrolls.clear();
    scrollanswer = 1;
    sessionscroll(w, SB_LINEDOWN, [](HWND, int mode, int amount) {
        scrolls.emplace_back(mode, amount);
        return scrollanswer;
    }, false);
    EXPECT_EQ(pixel(w, 36, 8), RGB(0, 0, 0)) << "the marked cell one cell further left";
    EXPECT_EQ(pixel(w, 44, 8), RGB(255, 255, 255));
    RECT dirty{};
    ASSERT_TRUE(GetUpdateRect(w, &dirty, FALSE));
    EXPECT_LE(dirty.left, client.right - 16) << "the last two columns repainted";
    EXPECT_EQ(dirty.right, client.right);
    ValidateRect(w, nullptr);
    scrollcolumns(w, 0, 1);
    ASSERT_TRUE(GetUpdateRect(w, &dirty, FALSE));
    EXPECT_EQ(dirty.left, 0) << "all of it";
    EXPECT_EQ(dirty.right, client.right);
    ValidateRect(w, nullptr);
}

TEST_F(CharWindow, LinksAreUnderlinedAndOpenOnCtrlClick) {
    ShellOpenEntry savedopen = shellopenentry;
    shellopenentry = [](void*, const char16_t*, const char16_t* file, const char16_t*, const char16_t*,
                        int) -> intptr_t {
        opened.emplace_back(file);
        return 42;
    };
    linkatcell = [](HWND, int32_t col, int32_t, int32_t* first, int32_t* last, char32_t* text, size_t,
                    size_t* n) {
        if (col < 2 || col >= 10) return false;
        std::u32string link = U"www.x.dev";
        *first = 2, *last = 10;
        std::copy(link.begin(), link.end(), text);
        *n = link.size();
        return true;
    };
    struct Case {
        const char* highlight;
        bool ctrl, underlined, opens;
    } cases[] = {
        {"1", true, true, true},
        {"1", false, true, false},
        {"2", true, false, true},
    };
    for (const Case& c : cases) {
        std::string set = std::string("URLHighlight=") + c.highlight;
        _putenv(set.c_str());
        urlhighlightreset();
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        opened.clear();
        urlhover(w, POINT{40, 37});
        RECT r{};
        ASSERT_TRUE(urltracking(&r)) << c.highlight;
        EXPECT_EQ(r.left, 16);
        EXPECT_EQ(r.top, 32);
        EXPECT_EQ(r.right, 80);
        EXPECT_EQ(r.bottom, 48);
        EXPECT_EQ(pixel(w, 40, 47) == RGB(0, 0, 0), c.underlined) << c.highlight;
        EXPECT_EQ(pixel(w, 40, 46), RGB(255, 255, 255)) << "one pixel row only";
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        keys[VK_LBUTTON] = 0x80;
        SetKeyboardState(keys);
        urlclick(w, &r);
        keys[VK_CONTROL] = keys[VK_LBUTTON] = 0;
        SetKeyboardState(keys);
        EXPECT_FALSE(urltracking(nullptr)) << "the click ends the tracking";
        EXPECT_EQ(opened, c.opens ? std::vector<std::u16string>{u"http://www.x.dev"} : std::vector<std::u16string>{});
    }
    urlhover(w, POINT{200, 37});
    EXPECT_FALSE(urltracking(nullptr)) << "no link there";
    _putenv("URLHighlight=0");
    urlhighlightreset();
    urlhover(w, POINT{40, 37});
    EXPECT_FALSE(urltracking(nullptr)) << "no tracking with URLHighlight 0";
    _putenv("URLHighlight=");
    urlhighlightreset();
    linkatcell = nullptr;
    shellopenentry = savedopen;
}

SelectionRecord* selection;

TEST_F(CharWindow, ThirdClickSelectsTheLineAndTheCaretCollapsesAnEmptySelection) {
    selection = selnew();
    selsvc.get = [](SelWindow) { return selection; };
    selsvc.set = [](SelWindow, SelectionRecord* r) { selection = r; };
    selsvc.cell2pos = [](SelWindow, int32_t c, int32_t r, int32_t* tc, int32_t* tr) { *tc = c, *tr = r; };
    selsvc.linecount = [](SelWindow) { return int32_t(100); };
    struct Case {
        const char* what;
        int x, y;
        int32_t startcol, startrow, endcol, endrow;
    } cases[] = {
        {"first click", 20, 40, 2, 2, 2, 2},
        {"second", 21, 41, 2, 2, 2, 2},
        {"third selects the line", 20, 40, 0, 2, 0, 3},
        {"a fourth inside the line keeps it, to drag", 20, 40, 0, 2, 0, 3},
        {"a click elsewhere", 200, 120, 25, 7, 25, 7},
        {"then a near one", 201, 120, 25, 7, 25, 7},
        {"and a third", 201, 121, 0, 7, 0, 8},
    };
    for (const Case& c : cases) {
        triplepress(w, c.x, c.y);
        EXPECT_EQ(selection->startcol, c.startcol) << c.what;
        EXPECT_EQ(selection->startrow, c.startrow) << c.what;
        EXPECT_EQ(selection->endcol, c.endcol) << c.what;
        EXPECT_EQ(selection->endrow, c.endrow) << c.what;
    }
    // an empty selection goes where the caret is; a non-empty one stays
    selclear(selection);
    selection->block = 1;
    CreateCaret(w, nullptr, 2, 16);
    SetCaretPos(24, 32);
    caretselection(w);
    EXPECT_EQ(selection->startcol, 3);
    EXPECT_EQ(selection->anchorrow, 2);
    EXPECT_EQ(selection->endrow, 2);
    EXPECT_EQ(selection->block, 0);
    selection->endcol = 9;
    SetCaretPos(40, 64);
    caretselection(w);
    EXPECT_EQ(selection->startcol, 3) << "not empty: left alone";
    DestroyCaret();
    selfree(selection);
    selection = nullptr;
}

std::u32string dialogname;

TEST_F(CharWindow, DeferredCommandsGoToTheSessionForm) {
    SessCmdServices saved = sesscmdsvc;
    LogServices savedlog = logsvc;
    winsesscmd_install();
    MSG m;
    // the file dialog cancelled: nothing is posted
    sesscmdsvc.filedialog = [](void*, int32_t command, char32_t* buf, size_t cap) {
        if (cap) buf[0] = 0;
        return command;
    };
    EXPECT_EQ(sessioncommand(w, SC_WSLOAD, 1), 1);
    EXPECT_FALSE(PeekMessageW(&m, w, SESSCMD_MSG, SESSCMD_MSG, PM_REMOVE)) << "a cancelled Load posts nothing";
    // a relative name is put in the current folder and posted by request number
    sesscmdsvc.filedialog = [](void*, int32_t command, char32_t* buf, size_t) {
        std::copy(dialogname.begin(), dialogname.end(), buf);
        buf[dialogname.size()] = 0;
        return command;
    };
    wchar_t old[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, old);
    CreateDirectoryW(L"C:\\apl", nullptr);
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\apl"));
    dialogname = U"ws\\test";
    EXPECT_EQ(sessioncommand(w, SC_WSLOAD, 1), 1);
    SetCurrentDirectoryW(old);
    ASSERT_TRUE(PeekMessageW(&m, w, SESSCMD_MSG, SESSCMD_MSG, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM(SC_WSLOAD));
    auto* name = static_cast<char32_t*>(requesttake(RQ_SESSIONCOMMAND, uintptr_t(m.lParam)));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u32string(name), U"C:\\apl\\ws\\test");
    std::free(name);
    // without a name, lParam 0
    EXPECT_EQ(sessioncommand(w, SC_RESET, 1), 1);
    ASSERT_TRUE(PeekMessageW(&m, w, SESSCMD_MSG, SESSCMD_MSG, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM(SC_RESET));
    EXPECT_EQ(m.lParam, 0);
    // a number that names no request runs nothing (no box about a missing name)
    BoxServices savedbox = boxsvc;
    static int boxes;
    boxes = 0;
    boxsvc.show = [](void*, const char16_t*, const char16_t*, uint32_t) { return boxes++, 1; };
    PostMessageW(w, SESSCMD_MSG, SC_WSDROP, 0x7fff1234);
    win_pump(20);
    EXPECT_EQ(boxes, 0);
    boxsvc = savedbox;
    sesscmdsvc = saved;
    logsvc = savedlog;
}

// The whole way of a deferred command: chosen in the dialog, posted to the
// session form, taken by a pump and held, and run as the system command only
// by the session's read at the top level (runheldsessioncommands).
class SessionCommandLoop : public SessionFixture {};

TEST_F(SessionCommandLoop, ADroppedNameIsHeldUntilTheSessionReads) {
    HWND w = charwindow();
    ASSERT_NE(w, nullptr);
    SessCmdServices saved = sesscmdsvc;
    LogServices savedlog = logsvc;
    winsesscmd_install();
    sesscmdsvc.filedialog = [](void*, int32_t command, char32_t* buf, size_t) {
        std::u32string name = U"C:\\nosuchfolder\\nosuchws";
        std::copy(name.begin(), name.end(), buf);
        buf[name.size()] = 0;
        return command;
    };
    EXPECT_EQ(sessioncommand(w, SC_WSDROP, 1), 1);
    EXPECT_EQ(written, U"") << "not run inside the command";
    win_pump(30);
    EXPECT_EQ(written, U"") << "a pump only holds it";
    EXPECT_EQ(heldsessioncommands(), 1u);
    EXPECT_TRUE(runheldsessioncommands());
    EXPECT_EQ(written, U"ws not found\r") << "run by the read with its name";
    EXPECT_EQ(heldsessioncommands(), 0u);
    // one that comes while Pause holds the output ends the pause and is held
    written.clear();
    static bool rescued;
    rescued = false;
    UINT_PTR guard = SetTimer(nullptr, 0, 2000, [](HWND, UINT, UINT_PTR, DWORD) {
        rescued = sesspaused;
        sesspaused = false;
    });
    PostMessageW(w, WM_KEYDOWN, VK_PAUSE, 0);
    EXPECT_EQ(sessioncommand(w, SC_WSDROP, 1), 1);
    win_pump(60);
    KillTimer(nullptr, guard);
    EXPECT_FALSE(rescued) << "the command ended the pause";
    EXPECT_FALSE(sesspaused);
    EXPECT_EQ(written, U"");
    EXPECT_TRUE(runheldsessioncommands());
    EXPECT_EQ(written, U"ws not found\r");
    // a number that names no request holds nothing, not even without a name;
    // nor does one that names a request of another kind, which stays for its own message
    written.clear();
    PostMessageW(w, SESSCMD_MSG, SC_WSDROP, 0x7fff1234);
    static int other;
    uintptr_t n = requestadd(RQ_ROOT, &other);
    ASSERT_NE(n, 0u);
    PostMessageW(w, SESSCMD_MSG, SC_WSDROP, LPARAM(n));
    win_pump(30);
    EXPECT_EQ(heldsessioncommands(), 0u);
    EXPECT_FALSE(runheldsessioncommands());
    EXPECT_EQ(written, U"");
    EXPECT_EQ(requesttake(RQ_ROOT, n), &other) << "the other kind's record is still there";
    sesscmdsvc = saved;
    logsvc = savedlog;
    sessionform = nullptr, sessionwindow = nullptr;
    DestroyWindow(w);
}

// A command posted while ⎕DQ runs, or while a modal box's own loop runs,
// waits for the session's read; held ones run in the order they came.
class SessionCommandHold : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        written.clear();
        charoutput = capture;
        saved = sesscmdsvc;
        savedlog = logsvc;
        winsesscmd_install();
        chars = charwindow();
        ASSERT_NE(chars, nullptr);
        // the session form's own procedure on a plain hidden window
        form = CreateWindowExW(0, L"STATIC", L"form", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(form, nullptr);
        SetWindowLongPtrW(form, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sessionformproc));
        sessionform = form, sessionwindow = chars;
    }
    void TearDown() override {
        while (heldsessioncommands()) runheldsessioncommands();
        sesscmdsvc = saved;
        logsvc = savedlog;
        charoutput = nullptr;
        DestroyWindow(form);
        DestroyWindow(chars);
        sessionform = nullptr, sessionwindow = nullptr;
        GuiWindowFixture::TearDown();
    }
    // Post a drop of name as the menu does, by request number: the number.
    static uintptr_t postdrop(const std::u32string& name) {
        auto* p = static_cast<char32_t*>(std::malloc((name.size() + 1) * sizeof(char32_t)));
        std::copy(name.begin(), name.end(), p);
        p[name.size()] = 0;
        uintptr_t n = requestadd(RQ_SESSIONCOMMAND, p);
        PostMessageW(sessionform, SESSCMD_MSG, SC_WSDROP, LPARAM(n));
        return n;
    }
    SessCmdServices saved;
    LogServices savedlog;
    HWND chars = nullptr, form = nullptr;
};

TEST_F(SessionCommandHold, CommandsWaitForTheSessionsReadAndRunInOrder) {
    static uintptr_t posted;
    static int32_t closing;
    run(U"'F'⎕WC'Form'('Event' 'Close' 1)");
    closing = objectnamed("F");
    // inside ⎕DQ, through the program's own pump: a drop is posted, then F's
    // Close ends the ⎕DQ
    UINT_PTR t = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        posted = postdrop(U"C:\\nosuchfolder\\first");
        gui_postevent(33, closing, 0, 0, 0, 0, 0, nullptr);
    });
    ASSERT_NE(t, 0u);
    gui_pump = [](bool) { pumppending(1); };
    run(U"r←⎕DQ'F'");
    gui_pump = nullptr;
    EXPECT_TRUE(holds(U"'#.F' 'Close'≡2↑r"));
    EXPECT_EQ(written, U"") << "nothing ran under ⎕DQ";
    EXPECT_EQ(heldsessioncommands(), 1u);
    EXPECT_EQ(requesttake(RQ_SESSIONCOMMAND, posted), nullptr) << "its name is the hold's now";
    // a modal box's loop hands it to the form's procedure, which holds it too
    {
        DialogCloser closer(IDCANCEL, [](HWND) { posted = postdrop(U"C:\\nosuchfolder\\second"); });
        ASSERT_TRUE(closer.started());
        MessageBoxW(nullptr, L"held?", L"Quorel test", MB_OKCANCEL);
        EXPECT_EQ(closer.answered(), 1);
    }
    EXPECT_EQ(written, U"") << "nothing ran under the box";
    EXPECT_EQ(heldsessioncommands(), 2u);
    EXPECT_EQ(requesttake(RQ_SESSIONCOMMAND, posted), nullptr) << "not left in the table";
    // a name too long for the command line is reported, and the next still runs
    BoxServices savedbox = boxsvc;
    static std::vector<std::u16string> boxes;
    boxes.clear();
    boxsvc.show = [](void*, const char16_t* text, const char16_t*, uint32_t) {
        boxes.emplace_back(text);
        written += U"[box]";
        return 1;
    };
    postdrop(std::u32string(SESSPATHMAX, U'x'));
    postdrop(U"C:\\nosuchfolder\\third");
    win_pump(30);
    EXPECT_EQ(heldsessioncommands(), 4u);
    EXPECT_TRUE(runheldsessioncommands());
    boxsvc = savedbox;
    EXPECT_EQ(written, U"ws not found\rws not found\r[box]ws not found\r") << "in the order they came";
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"The filename is too long"});
    EXPECT_EQ(heldsessioncommands(), 0u);
}

std::wstring gotocaption, gotolabel;

TEST_F(CharWindow, GoToLineAsksForALineNumber) {
    DialogCloser closer(IDCANCEL, [](HWND d) {
        wchar_t t[128] = {};
        GetWindowTextW(d, t, 128);
        gotocaption = t;
        GetDlgItemTextW(d, 98, t, 128);
        gotolabel = t;
    });
    ASSERT_TRUE(closer.started());
    gotoline(nullptr);
    EXPECT_EQ(closer.answered(), 1);
    EXPECT_EQ(gotocaption, L"Go to Line");
    EXPECT_EQ(gotolabel, L"&Line Number (0 - 0):") << "a window that is no development window";
}

// Letters typed while the output is paused do nothing; Pause again resumes,
// and then letters are queued again.
TEST(SessionKeysTyped, PausedLettersDoNothing) {
    HWND w = charwindow();
    ASSERT_NE(w, nullptr);
    kbqueue.count = 0;
    // should the second Pause be lost, an interrupt ends the pause instead
    static bool rescued;
    rescued = false;
    UINT_PTR guard = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) {
        if (sesspaused) rescued = true;
        sesspaused = false;
    });
    auto letter = [](std::vector<INPUT>* in, wchar_t ch) {
        for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wScan = ch;
            i.ki.dwFlags = KEYEVENTF_UNICODE | up;
            in->push_back(i);
        }
    };
    std::vector<INPUT> in;
    addkey(&in, VK_PAUSE, false), addkey(&in, VK_PAUSE, true);
    letter(&in, L'a'), letter(&in, L'b');
    addkey(&in, VK_PAUSE, false), addkey(&in, VK_PAUSE, true);
    EXPECT_EQ(SendInput(UINT(in.size()), in.data(), sizeof(INPUT)), in.size());
    win_pump(200);
    EXPECT_FALSE(rescued) << "the second Pause ended the pause";
    EXPECT_FALSE(sesspaused);
    EXPECT_EQ(queued(), std::vector<int32_t>{}) << "nothing typed while paused";
    in.clear();
    letter(&in, L'c');
    SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
    win_pump(100);
    EXPECT_EQ(queued(), (std::vector<int32_t>{KEY_CHARNEXT, 'c'})) << "typing works again";
    KillTimer(nullptr, guard);
    sessionform = nullptr, sessionwindow = nullptr;
    kbqueue.count = 0;
    DestroyWindow(w);
}

}  // namespace
