// The screen manager's window: its size in whole cells, kept when it is
// sized by hand, its cells painted from the screen, and the keys it gives
// ⎕SR (typed characters, clicks on fields, its close button as EP).
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbqueue.h"
#include "exec/defn.h"
#include "guiwinfixture.h"
#include "platform/pwake.h"
#include "session/console.h"
#include "session/screen.h"
#include "session/selrec.h"
#include "session/smwindow.h"
#include "session/trans.h"
#include "sysfns/quadvar.h"
#include "winshell/wincells.h"
#include "winshell/winprops.h"
#include "winshell/winselrec.h"
#include "winshell/winsmscreen.h"
#include "winshell/winsmwin.h"

namespace {

class SmScreen : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        sizes = termsizes;
        quadsm_init();
        // ⎕SR's handler stays, as the program's start installs it
        static bool sr = (quadsr_init(), true);
        (void)sr;
        smwindow_install();
        keptsel = selsvc;
        winselrec_install();
        // the window classes of the program's start
        ASSERT_TRUE(registermainclasses());
        cell = sm_cellsize(nullptr);
        ASSERT_GT(cell.cx, 0);
        ASSERT_GT(cell.cy, 0);
    }
    void TearDown() override {
        runquiet(U"⎕SM←0 3⍴0");
        EXPECT_EQ(smwindow(), nullptr) << "an empty form closes the window";
        smwinsvc = SmWindowServices{};
        selsvc = keptsel;
        smassign_hook = nullptr;   // ⎕SM takes no value without the screen manager
        smreading = false;
        flushinput();
        // the window's sizing set the screen's size
        termsizes = sizes;
        GuiWindowFixture::TearDown();
    }
    SIZE cell{};
    TermSizes sizes;
    SelWindowServices keptsel;
    static SIZE client(HWND w) {
        RECT r;
        GetClientRect(w, &r);
        return {r.right, r.bottom};
    }
    // Queued entries, taken off.
    static std::vector<int32_t> queued() {
        std::vector<int32_t> v;
        while (typeaheadcount()) v.push_back(typeaheadtake());
        return v;
    }
    LPARAM at(int row, int col) const { return MAKELPARAM(col * cell.cx + cell.cx / 2, row * cell.cy + cell.cy / 2); }
};

TEST_F(SmScreen, WholeCellsAlsoWhenSizedByHand) {
    run(U"⎕SM←1 3⍴'hello' 2 3");
    HWND w = smwindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD);
    wchar_t title[32];
    GetWindowTextW(w, title, 32);
    EXPECT_EQ(std::wstring(title), L"Quorel QuadSM");
    EXPECT_NE(window_prop_get(w, 26), 0) << "its selection record";
    // the screen's size, or as much of it as the display holds
    SIZE c = client(w);
    EXPECT_EQ(c.cx, std::min(smcols, int32_t(GetSystemMetrics(SM_CXSCREEN) / cell.cx)) * cell.cx);
    EXPECT_EQ(c.cy % cell.cy, 0);
    EXPECT_EQ(termsizes.smcols, c.cx / cell.cx);
    RECT win;
    GetWindowRect(w, &win);
    int framex = (win.right - win.left) - c.cx, framey = (win.bottom - win.top) - c.cy;
    // a narrow window, still wider than the system's smallest
    int narrow = std::max(10, int(GetSystemMetrics(SM_CXMINTRACK) - framex) / int(cell.cx) + 2);
    struct Case {
        int width, height;   // the client size asked for
        int cols, rows;      // the cells it holds after
    } cases[] = {
        {40 * cell.cx + cell.cx / 2, 10 * cell.cy + cell.cy / 2, 40, 10},
        {30 * cell.cx + 1, 12 * cell.cy - 1, 30, 11},
        {narrow * cell.cx + cell.cx / 2, 3 * cell.cy + 1, narrow, 3},
        {50 * cell.cx, 20 * cell.cy, 50, 20},
    };
    for (const Case& k : cases) {
        SetWindowPos(w, nullptr, 0, 0, k.width + framex, k.height + framey, SWP_NOMOVE | SWP_NOZORDER);
        SIZE got = client(w);
        EXPECT_EQ(got.cx, k.cols * cell.cx) << k.width << "x" << k.height;
        EXPECT_EQ(got.cy, k.rows * cell.cy) << k.width << "x" << k.height;
        GetWindowRect(w, &win);
        EXPECT_EQ(win.left, 0) << "the top-left corner stays";
        EXPECT_EQ(termsizes.smrows, k.rows) << "the screen's size follows";
        EXPECT_EQ(termsizes.smcols, k.cols);
    }
    // below the smallest window the system allows: the next whole cells up
    SetWindowPos(w, nullptr, 0, 0, cell.cx / 2 + framex, cell.cy / 2 + framey, SWP_NOMOVE | SWP_NOZORDER);
    SIZE tiny = client(w);
    EXPECT_GT(tiny.cx, 0);
    EXPECT_EQ(tiny.cx % cell.cx, 0);
    EXPECT_EQ(tiny.cy % cell.cy, 0);
}

TEST_F(SmScreen, CellsArePaintedFromTheScreen) {
    run(U"⎕SM←1 3⍴'hello' 2 3");
    // the window's painting, into a DIB read back
    int width = 12 * cell.cx, height = 3 * cell.cy;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldbmp = SelectObject(dc, dib);
    HGDIOBJ oldfont = SelectObject(dc, smfont());
    // the colours of attribute 0 from the output's table, as the start reads
    // them, and one neither is for what is not painted
    transpalette();
    auto rgb = [](const uint8_t* c) { return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]; };
    uint32_t fore = rgb(forepalette[0][0]), back = rgb(backpalette[0][0]), unpainted = 0x010203;
    ASSERT_NE(fore, back);
    RECT all{0, 0, width, height};
    HBRUSH mark = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &all, mark);
    DeleteObject(mark);
    // a rectangle that cuts cells paints them whole
    RECT part{cell.cx / 2, cell.cy / 2, width - cell.cx / 2, height - cell.cy / 2};
    smpaint(dc, part);
    GdiFlush();
    auto* px = static_cast<const uint32_t*>(bits);
    // whether a cell shows the text colour, and whether any of it is unpainted
    auto look = [&](int row, int col) {
        bool text = false, left = false;
        for (int y = row * cell.cy; y < (row + 1) * cell.cy; y++)
            for (int x = col * cell.cx; x < (col + 1) * cell.cx; x++) {
                uint32_t p = px[y * width + x] & 0xFFFFFF;
                text |= p == fore;
                left |= p == unpainted;
            }
        return std::make_pair(text, left);
    };
    struct Case {
        int row, col;
        bool text;
    } cases[] = {{1, 2, true}, {1, 6, true}, {1, 1, false}, {1, 7, false}, {0, 0, false}, {2, 11, false}};
    for (const Case& k : cases) {
        auto [text, left] = look(k.row, k.col);
        EXPECT_EQ(text, k.text) << "cell " << k.row << "," << k.col;
        EXPECT_FALSE(left) << "painted whole: cell " << k.row << "," << k.col;
    }
    if (HasFailure()) win_saveimage(smwindow(), "smscreen-cells.bmp");
    SelectObject(dc, oldfont);
    SelectObject(dc, oldbmp);
    DeleteObject(dib);
    DeleteDC(dc);
}

TEST_F(SmScreen, InputReachesTheReadOnly) {
    // a text field and a button field (behaviour 64) on row 3
    run(U"⎕SM←2 7⍴'abc' 1 1 1 3 0 0 'ok' 3 1 1 2 0 64");
    HWND w = smwindow();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* what;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        std::vector<int32_t> reading, idle;
    } cases[] = {
        {"close", WM_CLOSE, 0, 0, {KEY_EP}, {}},
        {"a character", WM_CHAR, 'x', 0, {'x'}, {}},
        {"Enter", WM_KEYDOWN, VK_RETURN, 0, {KEY_ER}, {}},
        {"left press on a field", WM_LBUTTONDOWN, MK_LBUTTON, at(0, 1), {KEY_CODENEXT, 161}, {}},
        {"right release on a field", WM_RBUTTONUP, 0, at(2, 0), {KEY_CODENEXT, 173}, {}},
        {"press off the fields", WM_LBUTTONDOWN, MK_LBUTTON, at(5, 10), {}, {}},
    };
    for (const Case& c : cases) {
        smreading = true;
        SendMessageW(w, c.msg, c.wp, c.lp);
        EXPECT_EQ(queued(), c.reading) << c.what;
        smreading = false;
        SendMessageW(w, c.msg, c.wp, c.lp);
        EXPECT_EQ(queued(), c.idle) << c.what << ", no read";
    }
    // a character past the plane comes as two halves: one key
    struct Typed {
        const char* what;
        std::vector<WPARAM> units;
        std::vector<int32_t> keys;
    } typed[] = {
        {"a pair", {0xD83D, 0xDE00}, {0x1F600}},
        {"a high half that a character follows", {0xD83D, 'x'}, {'x'}},
    };
    smreading = true;
    for (const Typed& t : typed) {
        for (WPARAM u : t.units) SendMessageW(w, WM_CHAR, u, 0);
        EXPECT_EQ(queued(), t.keys) << t.what;
    }
    smreading = false;
    EXPECT_TRUE(IsWindow(w)) << "its close button leaves it to the read";
    // a read on the terminal takes none of the window's keys
    smwinsvc = SmWindowServices{};
    smreading = true;
    SendMessageW(w, WM_CHAR, 'x', 0);
    SendMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(queued(), std::vector<int32_t>{});
    smreading = false;
    smwindow_install();
    EXPECT_EQ(keymouse.row, 2);
    EXPECT_EQ(keymouse.col, 0);
}

TEST_F(SmScreen, AClickThatActivatesIsNoFieldClick) {
    run(U"⎕SM←2 7⍴'abc' 1 1 1 3 0 0 'ok' 3 1 1 2 0 64");
    HWND w = smwindow();
    ASSERT_NE(w, nullptr);
    POINT p{cell.cx / 2, cell.cy / 2};
    ClientToScreen(w, &p);
    SetCursorPos(p.x, p.y);
    // active already, as the click leaves it before the press arrives
    SetActiveWindow(w);
    smreading = true;
    SendMessageW(w, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 0));
    SendMessageW(w, WM_LBUTTONUP, 0, at(0, 0));
    EXPECT_EQ(queued(), std::vector<int32_t>{}) << "the activating press and its release";
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 0));
    EXPECT_EQ(queued(), (std::vector<int32_t>{KEY_CODENEXT, 161})) << "the next press";
    smreading = false;
}

TEST_F(SmScreen, ClosingWhileSrWaitsGivesEP) {
    run(U"⎕SM←2 7⍴'abc' 1 1 1 3 0 0 'ok' 3 1 1 2 0 64");
    HWND w = smwindow();
    ASSERT_NE(w, nullptr);
    // typed, then closed, while the read waits
    PostMessageW(w, WM_CHAR, 'x', 0);
    PostMessageW(w, WM_CLOSE, 0, 0);
    run(U"R←⎕SR 1");
    EXPECT_TRUE(holds(U"'EP'≡4⊃R"));
    EXPECT_TRUE(holds(U"'xbc'≡⊃⎕SM[1;1]"));
    // a character past the plane is one element of the field
    PostMessageW(w, WM_CHAR, 0xD83D, 0);
    PostMessageW(w, WM_CHAR, 0xDE00, 0);
    PostMessageW(w, WM_CLOSE, 0, 0);
    run(U"R←⎕SR 1");
    EXPECT_TRUE(holds(U"(128512 98 99)≡⎕UCS⊃⎕SM[1;1]"));
    EXPECT_TRUE(holds(U"(1=2⊃R)∧2=3⊃R")) << "the cursor one cell on";
    EXPECT_TRUE(IsWindow(w)) << "the window stays until ⎕SM ends";
    // a press on the button field ends the read there
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(2, 0));
    run(U"R←⎕SR 1 2");
    EXPECT_TRUE(holds(U"64=5⊃R"));
    EXPECT_TRUE(holds(U"(9=≢R)∧'D1'≡4⊃R"));
    EXPECT_FALSE(smreading);
    // sized while the read waits: the read ends with 0 and no key
    PostMessageW(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(20 * cell.cx + 1, 10 * cell.cy + 1));
    run(U"R←⎕SR 1");
    EXPECT_TRUE(holds(U"(0=5⊃R)∧''≡4⊃R"));
    EXPECT_EQ(termsizes.smrows, 10);
    EXPECT_EQ(termsizes.smcols, 20);
}

TEST_F(SmScreen, EventsOfObjectsNamedInSrRunDuringTheRead) {
    defn_init();
    run(U"⎕SM←2 7⍴'abc' 1 1 1 3 0 0 'ok' 3 1 1 2 0 64");
    run(U"n←0");
    run(U"⎕FX 'cb m' 'n←n+1'");
    run(U"'F'⎕WC'Form'");
    run(U"'F.B'⎕WC'Button' ('Event' 'Select' 'cb')");
    HWND w = smwindow(), button = windowof("F.B");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(button, nullptr);
    // a press of the button while the read waits: its callback runs and the
    // read goes on until the window is closed
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), LPARAM(button));
    PostMessageW(w, WM_CHAR, 'x', 0);
    PostMessageW(w, WM_CLOSE, 0, 0);
    run(U"R←⎕SR 1 'F'");
    EXPECT_TRUE(holds(U"n=1"));
    EXPECT_TRUE(holds(U"('EP'≡4⊃R)∧'xbc'≡⊃⎕SM[1;1]"));
}

TEST_F(SmScreen, TheSessionsFontsReplaceTheSetTheScreenMadeFirst) {
    // the screen asks for its font before the session has made any
    deletefonts(nullptr);
    HFONT screen = smfont();
    ASSERT_NE(screen, nullptr);
    std::vector<HFONT> first(std::begin(aplfonts), std::end(aplfonts));
    first.insert(first.end(), std::begin(captionfonts), std::end(captionfonts));
    first.push_back(uifont);
    // the session then makes its own: one set stays, the first is gone
    sessionfonts(1);
    for (size_t i = 0; i < first.size(); i++) EXPECT_EQ(GetObjectType(first[i]), 0u) << "font " << i << " left behind";
    EXPECT_EQ(smfont(), captionfonts[0]);
    EXPECT_EQ(GetObjectType(smfont()), DWORD(OBJ_FONT));
}

TEST_F(SmScreen, TheCellIsKeptUntilTheFontChanges) {
    run(U"⎕SM←1 3⍴'hello' 2 3");
    HWND w = smwindow();
    ASSERT_NE(w, nullptr);
    HFONT font = smfont();
    for (HWND of : {HWND(nullptr), w, HWND(nullptr)}) {
        SIZE c = sm_cellsize(of);
        EXPECT_EQ(c.cx, cell.cx);
        EXPECT_EQ(c.cy, cell.cy);
        EXPECT_EQ(smfont(), font) << "no font of its own per call";
    }
    // a window of 20 × 5 cells, room to grow on the display
    int cols = 20, rows = 5;
    RECT win;
    GetWindowRect(w, &win);
    SIZE was = client(w);
    SetWindowPos(w, nullptr, 0, 0, win.right - win.left - was.cx + cols * cell.cx,
                 win.bottom - win.top - was.cy + rows * cell.cy, SWP_NOMOVE | SWP_NOZORDER);
    // wider cells in the session's fonts: the screen's follow, its window
    // keeping its cells
    LOGFONTW lf{}, wide;
    GetObjectW(aplfonts[0], sizeof lf, &lf);
    wide = lf;
    wide.lfWidth = 3 * cell.cx;
    setsessionfont(CreateFontIndirectW(&wide));
    SIZE c = sm_cellsize(nullptr);
    EXPECT_GT(c.cx, cell.cx);
    EXPECT_EQ(smfont(), captionfonts[0]);
    SIZE after = client(w);
    EXPECT_EQ(after.cx, cols * c.cx);
    EXPECT_EQ(after.cy, rows * c.cy);
    SIZE again = sm_cellsize(nullptr);
    EXPECT_EQ(again.cx, c.cx) << "kept after the change too";
    setsessionfont(CreateFontIndirectW(&lf));
    EXPECT_EQ(sm_cellsize(nullptr).cx, cell.cx);
}

// The thread's processor time in milliseconds.
uint64_t cpums() {
    FILETIME made, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &made, &ended, &kernel, &user);
    auto ms = [](FILETIME t) { return (uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10000; };
    return ms(kernel) + ms(user);
}

TEST_F(SmScreen, TheWaitBlocksUntilAKeyOrTheDeadline) {
    run(U"⎕SM←2 7⍴'abc' 1 1 1 3 0 0 'ok' 3 1 1 2 0 64");
    static HWND w;
    w = smwindow();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* what;
        uint32_t deadline;   // ms from now, 0 none
        uint32_t keyat;      // ms until a key is typed, 0 none
        bool got;
    } cases[] = {
        {"nothing comes: the deadline", 300, 0, false},
        {"a key comes before the deadline", 2000, 200, true},
        {"a key comes, no deadline", 0, 200, true},
    };
    smreading = true;
    for (const Case& k : cases) {
        UINT_PTR timer = k.keyat ? SetTimer(nullptr, 0, k.keyat, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            PostMessageW(w, WM_CHAR, 'x', 0);
        }) : 0;
        uint64_t start = GetTickCount64(), cpu = cpums();
        bool got = smwinsvc.wait(k.deadline ? pwake_tickms() + k.deadline : 0, false);
        uint64_t took = GetTickCount64() - start, used = cpums() - cpu;
        if (timer) KillTimer(nullptr, timer);
        EXPECT_EQ(got, k.got) << k.what;
        EXPECT_GE(took + 20, uint64_t(k.got ? k.keyat : k.deadline)) << k.what;
        EXPECT_LT(used * 2, took) << k.what << ": the wait spun";
        EXPECT_EQ(queued(), k.got ? std::vector<int32_t>{'x'} : std::vector<int32_t>{}) << k.what;
    }
    smreading = false;
}

TEST_F(SmScreen, TheTimeOutHoldsWhileATimersCallbacksRun) {
    defn_init();
    run(U"⎕SM←2 7⍴'abc' 1 1 1 3 0 0 'ok' 3 1 1 2 0 64");
    HWND w = smwindow();
    ASSERT_NE(w, nullptr);
    run(U"n←0");
    run(U"⎕FX 'cb m' 'n←n+1'");
    run(U"'F'⎕WC'Form'");
    run(U"'F.B'⎕WC'Button' ('Event' 'Select' 'cb')");
    // a timer presses the button every 100 ms, far more often than the time-out
    static HWND button;
    button = windowof("F.B");
    ASSERT_NE(button, nullptr);
    UINT_PTR ticks = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), LPARAM(button));
    });
    // a read the time-out cannot end is closed after a while: the test fails, not hangs
    static HWND closing;
    closing = w;
    UINT_PTR guard = SetTimer(nullptr, 0, 6000, [](HWND, UINT, UINT_PTR, DWORD) { PostMessageW(closing, WM_CLOSE, 0, 0); });
    PostMessageW(w, WM_CHAR, 'x', 0);
    run(U"⎕RTL←1");
    run(U"R←⎕SR 1 'F'");
    run(U"⎕RTL←0");
    KillTimer(nullptr, guard);
    KillTimer(nullptr, ticks);
    run(U"⎕EX'F'");
    EXPECT_TRUE(holds(U"(32=5⊃R)∧''≡4⊃R")) << "ended by the time-out";
    EXPECT_TRUE(holds(U"'xbc'≡⊃⎕SM[1;1]"));
    EXPECT_TRUE(holds(U"(n≥3)∧n≤30")) << "about a second of ticks, each running its callback";
    flushinput();
}

}  // namespace
