// The mouse selection's capture on real windows, driven by SendInput: two
// stand-ins for development windows (cells of 8 by 16 pixels, 10 lines)
// whose window manager is a recorder.  A press selects or drags, the
// selection follows the pointer, the window scrolls while the pointer is
// below it, and a drag drops into its own window or the other one.
#include <windows.h>

#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guiwinsetup.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"
#include "session/sesstext.h"
#include "winshell/selcapture.h"

namespace {

struct StandIn {
    HWND w = nullptr;
    SelectionRecord* rec = nullptr;
    int32_t kind = SWK_SESSION;
    int32_t readonly = 0;
    std::string name;
};
StandIn wins[2];

StandIn* standin(SelWindow w) {
    for (StandIn& s : wins)
        if (s.w == w) return &s;
    return nullptr;
}

std::vector<std::string> asked;
bool capturing = false;   // message 2260 was answered 1 during a move
int scrolls = 0;

void note(SelWindow w, const std::string& s) { asked.push_back(standin(w)->name + " " + s); }

// The button let go where the pointer is (while a capture holds the window).
void letgo() {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
}

LRESULT CALLBACK standinproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        return selstart(w, m, &p, 0) ? 0 : 1;
    }
    case WM_MOUSEMOVE:
        if (SendMessageW(w, SEL_CAPTURING, 0, 0) == 1) capturing = true;
        return 0;
    case WM_VSCROLL:
        // one step scrolled, then the button goes up below the window
        if (LOWORD(wp) == SB_LINEDOWN && scrolls++ == 0) {
            note(w, "scroll down");
            letgo();
        }
        return 1;
    }
    return DefWindowProcW(w, m, wp, lp);
}

class SelCapture : public testing::Test {
protected:
    SelWindowServices savedsel{};
    SelMouseServices savedmouse{};
    SessKeyServices savedkeys{};
    static void SetUpTestSuite() {
        WNDCLASSW c{};
        c.lpfnWndProc = standinproc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        c.lpszClassName = L"QuorelSelStandIn";
        RegisterClassW(&c);
    }
    void SetUp() override {
        savedsel = selsvc;
        savedmouse = selmousesvc;
        savedkeys = sesskeysvc;
        selsvc = {};
        selsvc.get = [](SelWindow w) { return standin(w)->rec; };
        selsvc.set = [](SelWindow w, SelectionRecord* r) { standin(w)->rec = r; };
        selsvc.cellsize = [](SelWindow, int32_t* cw, int32_t* ch) { *cw = 8, *ch = 16; };
        selsvc.cell2pos = [](SelWindow, int32_t c, int32_t r, int32_t* tc, int32_t* tr) {
            *tc = c;
            *tr = std::min(r, 9);
        };
        selsvc.linecount = [](SelWindow) { return 10; };
        selsvc.invalidaterows = [](SelWindow w, int32_t, int32_t) { InvalidateRect(static_cast<HWND>(w), nullptr, TRUE); };
        selsvc.update = [](SelWindow w) { UpdateWindow(static_cast<HWND>(w)); };
        selmousesvc = {};
        selcapture_install();
        selmousesvc.kind = [](SelWindow w) { return standin(w) ? standin(w)->kind : int32_t(SWK_NONE); };
        selmousesvc.readonly = [](SelWindow w) { return standin(w)->readonly; };
        selmousesvc.selectedtext = [](SelWindow w) {
            note(w, "text");
            return int32_t(1);
        };
        selmousesvc.docommand = [](SelWindow w, int32_t cmd) {
            note(w, cmd == CMD_DD ? "DD" : cmd == CMD_MV ? "MV" : cmd == CMD_DH ? "DH" : "?");
        };
        selmousesvc.movecursor = [](SelWindow w, int32_t row, int32_t col) {
            note(w, "cursor " + std::to_string(col) + "," + std::to_string(row));
        };
        selmousesvc.setfocus = [](SelWindow w) { note(w, "focus"); };
        selmousesvc.beep = [] { asked.push_back("beep"); };
        open();
    }
    // The two stand-ins made, s in front with the focus and its caret at cell (1, 8).
    void open() {
        const char* names[] = {"s", "t"};
        for (int i = 0; i < 2; i++) {
            wins[i] = StandIn{};
            wins[i].name = names[i];
            wins[i].w = CreateWindowExW(WS_EX_TOPMOST, L"QuorelSelStandIn", L"", WS_POPUP | WS_VISIBLE, 60 + 260 * i, 60,
                                        200, 160, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            ASSERT_NE(wins[i].w, nullptr);
            selattach(wins[i].w);
        }
        SetForegroundWindow(wins[0].w);
        SetFocus(wins[0].w);
        // the caret of s at cell (1, 8)
        CreateCaret(wins[0].w, nullptr, 2, 16);
        SetCaretPos(8, 8 * 16);
        mouseto({10, 400});
        win_pump(30);
        asked.clear();
        capturing = false;
        scrolls = 0;
    }
    static void close() {
        DestroyCaret();
        for (StandIn& s : wins) {
            seldetach(s.w);
            DestroyWindow(s.w);
            s = StandIn{};
        }
    }
    void TearDown() override {
        close();
        selsvc = savedsel;
        selmousesvc = savedmouse;
        sesskeysvc = savedkeys;
    }
};

// One step of what the user does.
struct Step {
    enum Kind { MOVE, LDOWN, LUP, RDOWN, RUP, KEYDOWN, KEYUP, BELOW } kind;
    int win = 0;
    int32_t col = 0, row = 0;   // a move's cell, or a key
};

void perform(const std::vector<Step>& steps) {
    std::vector<INPUT> in;
    for (const Step& s : steps) {
        INPUT i{};
        i.type = INPUT_MOUSE;
        switch (s.kind) {
        case Step::MOVE:
        case Step::BELOW: {
            POINT p{s.col * 8 + 3, s.row * 16 + 5};
            if (s.kind == Step::BELOW) p = {40, 160 + 40};
            ClientToScreen(wins[s.win].w, &p);
            i.mi.dx = LONG(p.x * 65535.0 / (GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5);
            i.mi.dy = LONG(p.y * 65535.0 / (GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5);
            i.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
            break;
        }
        case Step::LDOWN: i.mi.dwFlags = MOUSEEVENTF_LEFTDOWN; break;
        case Step::LUP: i.mi.dwFlags = MOUSEEVENTF_LEFTUP; break;
        case Step::RDOWN: i.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN; break;
        case Step::RUP: i.mi.dwFlags = MOUSEEVENTF_RIGHTUP; break;
        case Step::KEYDOWN:
        case Step::KEYUP: addkey(&in, WORD(s.col), s.kind == Step::KEYUP); continue;
        }
        in.push_back(i);
    }
    // a capture that no input ends is ended by a button let go later
    UINT_PTR watchdog = SetTimer(nullptr, 0, 2000, [](HWND, UINT, UINT_PTR, DWORD) { letgo(); });
    SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
    win_pump(150);
    KillTimer(nullptr, watchdog);
}

struct Case {
    const char* what;
    bool selected;      // (2, 1) to (5, 3) selected in s before
    int32_t tkind, treadonly;
    std::vector<Step> steps;
    std::vector<std::string> asked;
    int32_t start[2], end[2];   // s's selection afterwards (column, row)
};

using S = Step;
const Case cases[] = {
    {"a left press and a move select from the press", false, SWK_EDITOR, 0,
     {{S::MOVE, 0, 2, 1}, {S::LDOWN}, {S::MOVE, 0, 6, 3}, {S::LUP}},
     {"s cursor 6,3"}, {2, 1}, {6, 3}},
    {"a right press inside a selection starts a new one", true, SWK_EDITOR, 0,
     {{S::MOVE, 0, 3, 2}, {S::RDOWN}, {S::MOVE, 0, 7, 4}, {S::RUP}},
     {"s cursor 7,4"}, {3, 2}, {7, 4}},
    {"a left press inside it drags: dropped in the window, moved", true, SWK_EDITOR, 0,
     {{S::MOVE, 0, 3, 2}, {S::LDOWN}, {S::MOVE, 0, 8, 6}, {S::LUP}},
     {"s text", "s cursor 8,6", "s MV"}, {2, 1}, {5, 3}},
    {"dropped with Control held: copied", true, SWK_EDITOR, 0,
     {{S::MOVE, 0, 3, 2}, {S::LDOWN}, {S::MOVE, 0, 8, 6}, {S::KEYDOWN, 0, VK_CONTROL}, {S::LUP},
      {S::KEYUP, 0, VK_CONTROL}},
     {"s text", "s cursor 8,6", "s DD"}, {2, 1}, {5, 3}},
    {"dropped into the other window: it loses its selection to it", true, SWK_EDITOR, 0,
     {{S::MOVE, 0, 3, 2}, {S::LDOWN}, {S::MOVE, 1, 4, 1}, {S::LUP}},
     {"s text", "t DH", "t focus", "t cursor 4,1", "t DD"}, {2, 1}, {5, 3}},
    {"dropped into a read-only editor: a beep, the cursor back at the caret", true, SWK_EDITOR, 1,
     {{S::MOVE, 0, 3, 2}, {S::LDOWN}, {S::MOVE, 1, 4, 1}, {S::LUP}},
     {"beep", "s cursor 1,8"}, {0, 0}, {0, 0}},
    {"dropped into a tracer: a beep", true, SWK_TRACER, 0,
     {{S::MOVE, 0, 3, 2}, {S::LDOWN}, {S::MOVE, 1, 4, 1}, {S::LUP}},
     {"beep", "s cursor 1,8"}, {0, 0}, {0, 0}},
    {"a drag let go inside its selection: the cursor there, nothing dropped", true, SWK_EDITOR, 0,
     {{S::MOVE, 0, 3, 2}, {S::LDOWN}, {S::MOVE, 0, 4, 2}, {S::LUP}},
     {"s cursor 4,2"}, {0, 0}, {0, 0}},
    {"Escape keeps what the selection reached", false, SWK_EDITOR, 0,
     {{S::MOVE, 0, 2, 1}, {S::LDOWN}, {S::MOVE, 0, 6, 3}, {S::KEYDOWN, 0, VK_ESCAPE}, {S::KEYUP, 0, VK_ESCAPE},
      {S::MOVE, 0, 9, 5}, {S::LUP}},
     {"s cursor 6,3"}, {2, 1}, {6, 3}},
};

TEST_F(SelCapture, PressesSelectDragAndDrop) {
    for (const Case& c : cases) {
        if (&c != cases) {
            close();
            open();
        }
        if (HasFatalFailure()) return;
        wins[1].kind = c.tkind;
        wins[1].readonly = c.treadonly;
        if (c.selected) selset(wins[0].w, 1, 2, 3, 5, 0, false);
        perform(c.steps);
        EXPECT_EQ(asked, c.asked) << c.what;
        const SelectionRecord* r = wins[0].rec;
        EXPECT_EQ(r->startcol, c.start[0]) << c.what;
        EXPECT_EQ(r->startrow, c.start[1]) << c.what;
        EXPECT_EQ(r->endcol, c.end[0]) << c.what;
        EXPECT_EQ(r->endrow, c.end[1]) << c.what;
        EXPECT_EQ(selcapturing(), nullptr) << c.what << ": the capture has ended";
        EXPECT_EQ(SendMessageW(wins[0].w, SEL_CAPTURING, 0, 0), 0) << c.what;
    }
}

// While the selection capture runs the window answers that it does; with
// the pointer below it the window scrolls down and the selection reaches
// its last line.
TEST_F(SelCapture, BelowTheWindowTheSelectionScrolls) {
    perform({{S::MOVE, 0, 2, 1}, {S::LDOWN}, {S::MOVE, 0, 3, 2}, {S::BELOW, 0}});
    EXPECT_TRUE(capturing);
    EXPECT_EQ(asked, (std::vector<std::string>{"s scroll down"}));
    EXPECT_EQ(wins[0].rec->startrow, 1);
    EXPECT_EQ(wins[0].rec->endrow, 9);
    EXPECT_EQ(selcapturing(), nullptr);
}

// A copy puts the selected lines on the clipboard as one Unicode text with
// CR LF between them, a character beyond 16 bits as its pair, and lets the
// slot go.
TEST_F(SelCapture, ACopyPutsTheLinesOnTheClipboard) {
    static const std::u32string lines[] = {U"bc", U"", U"d\u00e9f\U0001F600"};
    SessionServices saved = sesssvc;
    sesssvc.selline = [](int64_t i, const char32_t** text, int64_t* n) {
        if (i < 0 || i > 2) return false;
        *text = lines[i].data();
        *n = int64_t(lines[i].size());
        return true;
    };
    // the Windows defaults: the slot and the clipboard; an editor's lines
    selcapture_install();
    wins[0].kind = SWK_EDITOR;
    selmousesvc.kind = [](SelWindow w) { return standin(w)->kind; };
    selmousesvc.selectedtext = selslot_session;
    EXPECT_EQ(selcopy(wins[0].w), 3);
    SessPasteLines d;
    EXPECT_FALSE(selslot_lines(&d)) << "the slot is let go";
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(h, nullptr);
    std::wstring text(static_cast<const wchar_t*>(GlobalLock(h)));
    GlobalUnlock(h);
    CloseClipboard();
    EXPECT_EQ(text, L"bc\r\n\r\nd\u00e9f\xD83D\xDE00");
    sesssvc = saved;
}

}  // namespace
