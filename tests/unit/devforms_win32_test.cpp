// The trace and edit forms on real windows: opened, cascaded and fitted in
// whole cells, their children laid out, the status bar's parts and ruler,
// shown, focused and closed, and an editor-only process ended by a close.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/devforms.h"
#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "controls/dlgtemplate_win32.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "state/callfn.h"
#include "state/thread.h"
#include "guiwinfixture.h"
#include "winshell/windevform.h"
#include "winshell/winsession.h"
#include "winshell/windevshow.h"
#include "winshell/winprops.h"
#include "winshell/winstatusruler.h"

namespace {

// Settings changed by a test, gone after it.
std::vector<const char*> changedsettings;
void set(const char* name, const char* value) {
    setenv(name, value, 1);
    changedsettings.push_back(name);
}

class DevForms : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        ASSERT_TRUE(registermainclasses());
        kept = devformsvc;
        keptbox = boxsvc;
        cell = devformsvc.cellsize();
    }
    void windowsgone() override {
        for (HWND w : made)
            if (IsWindow(w)) DestroyWindow(w);
        made.clear();
        devformsvc = kept;
        boxsvc = keptbox;
        for (const char* n : changedsettings) unsetenv(n);
        changedsettings.clear();
        editonlyflag_standin = false;
        lasttoplevel = nullptr;
        GuiWindowFixture::windowsgone();
    }
    // A form of kind opened for window id, destroyed after the test.
    HWND open(int kind, int id, int cols, int rows, HWND parent = nullptr, HWND owner = nullptr,
              uint32_t flags = DF_NOFOCUS, const wchar_t* title = L"f") {
        HWND f = traceopen(kind, id, cols, rows, title, parent, owner, flags, nullptr);
        made.push_back(f);
        return f;
    }
    // A plain top-level window to hold or own forms.
    HWND host(int w = 900, int h = 600) {
        HWND h0 = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 50, 40, w, h, nullptr, nullptr,
                                  nullptr, nullptr);
        made.push_back(h0);
        return h0;
    }
    static RECT windowrect(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return r;
    }
    static RECT inparent(HWND w) {
        RECT r = windowrect(w);
        MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static RECT client(HWND w) {
        RECT r{};
        GetClientRect(w, &r);
        return r;
    }
    DevFormServices kept;
    BoxServices keptbox;
    SIZE cell;
    std::vector<HWND> made;
};

// A second tracer over a tracer form lands 3 cells right and 3 down; every
// form's text window shows exactly the cells asked for.
TEST_F(DevForms, TracersCascadeFromTheirOwnerInWholeCells) {
    HWND first = open(DEV_TRACER, 1, 40, 10);
    ASSERT_NE(first, nullptr);
    HWND second = open(DEV_TRACER, 2, 30, 8, nullptr, first);
    ASSERT_NE(second, nullptr);
    RECT a = windowrect(first), b = windowrect(second);
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(b.left - a.left, 3 * cell.cx);
    EXPECT_EQ(b.top - a.top, 3 * cell.cy);
    struct Case {
        HWND form;
        int cols, rows;
    };
    for (Case c : {Case{first, 40, 10}, Case{second, 30, 8}}) {
        RECT t = client(textofform(c.form));
        EXPECT_EQ(t.right, c.cols * cell.cx);
        EXPECT_EQ(t.bottom, c.rows * cell.cy);
        EXPECT_TRUE(IsWindowVisible(c.form));
        EXPECT_TRUE(istraceform(c.form));
        EXPECT_TRUE(istraceclass(c.form));
        EXPECT_TRUE(istraceclass(textofform(c.form)));
        EXPECT_EQ(GetWindowLongW(textofform(c.form), 0), 1);   // marked sized
    }
    EXPECT_FALSE(istraceform(textofform(first)));
    // the offsets are settings in cells
    set("trace_offset_x", "5");
    set("trace_offset_y", "1");
    HWND third = open(DEV_TRACER, 3, 30, 8, nullptr, second);
    RECT c3 = windowrect(third);
    EXPECT_EQ(c3.left - b.left, 5 * cell.cx);
    EXPECT_EQ(c3.top - b.top, cell.cy);
    // no cells asked for: the size Windows gave stays
    HWND plain = open(DEV_EDITOR, 4, 0, 10);
    RECT p = windowrect(plain);
    EXPECT_EQ(p.right - p.left, 200);
    EXPECT_EQ(p.bottom - p.top, 200);
}

TEST_F(DevForms, FormsStylesAndChildren) {
    struct Case {
        const char* what;
        uint32_t flags;
        const wchar_t* cls;
        LONG_PTR style, nostyle, exstyle;
        bool status;
    };
    const Case cases[] = {
        {"top-level", DF_NOFOCUS, L"QuorelTraceForm", WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, WS_CHILD, 0, true},
        {"pop-up", DF_NOFOCUS | DF_POPUP, L"QuorelTraceFormPopup", WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS, WS_DLGFRAME,
         WS_EX_TOOLWINDOW, true},
        {"no status line", DF_NOFOCUS | DF_NOSTATUS, L"QuorelTraceForm", WS_OVERLAPPEDWINDOW, 0, 0, false},
        {"hidden", DF_NOFOCUS | DF_HIDDEN, L"QuorelTraceForm", WS_OVERLAPPEDWINDOW, WS_VISIBLE, 0, true},
    };
    int id = 10;
    for (const Case& c : cases) {
        HWND f = open(DEV_EDITOR, id++, 30, 5, nullptr, nullptr, c.flags);
        ASSERT_NE(f, nullptr) << c.what;
        wchar_t name[128];
        GetClassNameW(f, name, 128);
        EXPECT_STREQ(name, classname(c.cls)) << c.what;
        LONG_PTR style = GetWindowLongPtrW(f, GWL_STYLE);
        EXPECT_EQ(style & c.style, c.style) << c.what;
        EXPECT_EQ(style & c.nostyle, 0) << c.what;
        EXPECT_EQ(GetWindowLongPtrW(f, GWL_EXSTYLE) & c.exstyle, c.exstyle) << c.what;
        HWND container = GetDlgItem(f, DFC_CONTAINER);
        ASSERT_NE(container, nullptr) << c.what;
        // its scroll bars start empty
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        si.nMax = 5;
        GetScrollInfo(container, SB_VERT, &si);
        EXPECT_EQ(si.nMax, 0) << c.what;
        // a pop-up's container has no sunken edge
        EXPECT_EQ((GetWindowLongPtrW(container, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, !(c.flags & DF_POPUP))
            << c.what;
        EXPECT_NE(GetDlgItem(container, DFC_TEXT), nullptr) << c.what;
        EXPECT_EQ(GetDlgItem(f, DFC_STATUS) != nullptr, c.status) << c.what;
        EXPECT_EQ(SendMessageW(textofform(f), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
        // the tooltip window, owned by the text window (whose form Windows
        // makes the owner of a pop-up)
        HWND tip = reinterpret_cast<HWND>(window_prop_get(textofform(f), PROP_TOOLTIP));
        ASSERT_NE(tip, nullptr) << c.what;
        EXPECT_EQ(GetWindow(tip, GW_OWNER), f) << c.what;
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 32767) << c.what;
        EXPECT_EQ(SendMessageW(f, DWM_DOCKABLE, 0, 0), 1);
    }
    set("DockableEditWindows", "0");
    EXPECT_EQ(SendMessageW(made[0], DWM_DOCKABLE, 0, 0), -1);
}

// The title carries the thread the form was opened in.  The threads run in a
// process of their own, which leaves the interpreter mid-line.
TEST_F(DevForms, TitleOfAnEditorOpenedInAnotherThread) {
    HWND f = open(DEV_EDITOR, 20, 30, 5, nullptr, nullptr, DF_NOFOCUS, L"foo");
    wchar_t title[300];
    GetWindowTextW(f, title, 300);
    EXPECT_STREQ(title, L"foo");
    EXPECT_EQ(GetWindowLongW(f, 0), 0);
    EXPECT_EXIT(
        {
            thr_hooks();
            dfn_init();
            callfn_init();
            defn_init();
            if (runquiet(U"⎕FX 'r←w x' 'r←⎕TGET x'") || runquiet(U"t←w&¨1 2 3") || runquiet(U"z←0.05 ⎕TGET 99") ||
                thr_activate(3) < 0)
                std::exit(2);
            HWND g = traceopen(DEV_EDITOR, 21, 30, 5, L"foo", nullptr, nullptr, DF_NOFOCUS, nullptr);
            thr_activate(0);
            GetWindowTextW(g, title, 300);
            std::exit(std::wstring_view(title) == L"foo (Tid:3)" && GetWindowLongW(g, 0) == 3 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A pop-up frame has two status parts, a child frame three with the middle
// one ending 400 pixels before the right edge; the children sit around the
// container, and the ruler above the text.
TEST_F(DevForms, StatusPartsAndLayout) {
    HWND popup = open(DEV_EDITOR, 30, 60, 10, nullptr, nullptr, DF_NOFOCUS | DF_POPUP);
    HWND frame = host();
    set("RulersOnEdit", "1");
    HWND child = open(DEV_EDITOR, 31, 80, 20, frame);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(GetParent(child), frame);
    struct Case {
        HWND form;
        std::vector<int> edges;
    };
    for (const Case& c : {Case{popup, {400, -1}}, Case{child, {400, int(client(child).right) - 400, -1}}}) {
        HWND bar = GetDlgItem(c.form, DFC_STATUS);
        ASSERT_NE(bar, nullptr);
        int parts[4] = {};
        int n = int(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)));
        ASSERT_EQ(n, int(c.edges.size()));
        for (int i = 0; i < n; i++) EXPECT_EQ(parts[i], c.edges[i]) << i;
        // every part owner-drawn
        for (int i = 0; i < n; i++) EXPECT_TRUE(HIWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, i, 0)) & SBT_OWNERDRAW);
    }
    // a new size keeps the middle part 400 pixels from the edge
    SetWindowPos(child, nullptr, 0, 0, 700, 300, SWP_NOMOVE | SWP_NOZORDER);
    int parts[3];
    SendMessageW(GetDlgItem(child, DFC_STATUS), SB_GETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    EXPECT_EQ(parts[1], client(child).right - 400);
    // the container between the top and the status line, the ruler at its top
    RECT fc = client(child), sr = inparent(GetDlgItem(child, DFC_STATUS));
    HWND container = GetDlgItem(child, DFC_CONTAINER);
    RECT cr = inparent(container);
    EXPECT_EQ(sr.bottom, fc.bottom);
    EXPECT_EQ(cr.top, 0);
    EXPECT_EQ(cr.bottom, sr.top);
    EXPECT_EQ(cr.right - cr.left, fc.right);
    HWND ruler = GetDlgItem(container, DFC_RULER);
    ASSERT_NE(ruler, nullptr);
    RECT rr = inparent(ruler), tr = inparent(textofform(child));
    EXPECT_EQ(rr.top, 0);
    EXPECT_EQ(rr.bottom - rr.top, cell.cy + 2);
    EXPECT_EQ(tr.top, rr.bottom);
    EXPECT_EQ(tr.bottom, client(container).bottom);
    // the docking host's question: the same rectangle
    RECT q{};
    EXPECT_EQ(SendMessageW(child, DWM_LAYOUTQUERY, 0, reinterpret_cast<LPARAM>(&q)), 1);
    EXPECT_TRUE(EqualRect(&q, &cr));
    // the status line off and on again
    statuslinetoggle(31, 0);
    EXPECT_EQ(GetDlgItem(child, DFC_STATUS), nullptr);
    EXPECT_EQ(inparent(container).bottom, client(child).bottom);
    statuslinetoggle(31, 1);
    ASSERT_NE(GetDlgItem(child, DFC_STATUS), nullptr);
    EXPECT_EQ(inparent(container).bottom, inparent(GetDlgItem(child, DFC_STATUS)).top);
    // a tracer has no ruler; without the setting no editor has one
    EXPECT_EQ(GetDlgItem(GetDlgItem(open(DEV_TRACER, 32, 20, 5), DFC_CONTAINER), DFC_RULER), nullptr);
    unsetenv("RulersOnEdit");
    EXPECT_EQ(GetDlgItem(GetDlgItem(open(DEV_EDITOR, 33, 20, 5), DFC_CONTAINER), DFC_RULER), nullptr);
}

// The position texts by format, longest first.
int positiontexts(HWND, int part, int format, wchar_t* buf, int cap) {
    std::wstring s = part != 1 ? L"message" : std::wstring(size_t(format == 15 ? 40 : format == 7 ? 20 : format == 5 ? 10 : 3), L'x');
    int n = std::min(int(s.size()), cap - 1);
    for (int i = 0; i < n; i++) buf[i] = s[i];
    buf[n] = 0;
    return n;
}

TEST_F(DevForms, PositionTextInTheLongestVariantThatFits) {
    devformsvc.statustext = positiontexts;
    devformsvc.intable = [](HWND) { return false; };
    HWND f = open(DEV_EDITOR, 40, 60, 10);
    HWND bar = GetDlgItem(f, DFC_STATUS);
    HDC dc = GetDC(bar);
    SIZE x;
    GetTextExtentPoint32W(dc, L"x", 1, &x);
    struct Case {
        int partw, want;
    };
    for (Case c : {Case{41 * x.cx, 40}, Case{40 * x.cx, 20}, Case{11 * x.cx, 10}, Case{4 * x.cx, 3}, Case{1, 3}}) {
        wchar_t buf[64];
        EXPECT_EQ(statusbar_positiontext(bar, dc, c.partw, buf, 64), c.want) << c.partw;
    }
    ReleaseDC(bar, dc);
}

// The ruler's ticks are drawn at each column's last pixel; a drag moves the
// marker by columns, but not left of the ruler's start.
std::vector<int> markers;
TEST_F(DevForms, RulerTicksAndDrag) {
    set("RulersOnEdit", "1");
    markers.clear();
    devformsvc.setmarker = [](HWND, int col) { markers.push_back(col); };
    HWND f = open(DEV_EDITOR, 50, 60, 10);
    HWND ruler = GetDlgItem(GetDlgItem(f, DFC_CONTAINER), DFC_RULER);
    ASSERT_NE(ruler, nullptr);
    win_settlepaint(f);
    RulerTick t = rulertick(2, cell.cx, cell.cy);
    COLORREF white = RGB(255, 255, 255);
    EXPECT_NE(win_pixel(ruler, t.x, t.y0 - 1), white);
    EXPECT_EQ(win_pixel(ruler, t.x - 1, t.y0 - 1), white);
    EXPECT_EQ(win_pixel(ruler, t.x, 0), white);
    auto at = [&](int x) { return MAKELPARAM(WORD(short(x)), 3); };
    SendMessageW(ruler, WM_LBUTTONDOWN, MK_LBUTTON, at(cell.cx + 1));
    SendMessageW(ruler, WM_MOUSEMOVE, MK_LBUTTON, at(cell.cx + 2));     // same column: nothing
    SendMessageW(ruler, WM_MOUSEMOVE, MK_LBUTTON, at(4 * cell.cx + 1));
    SendMessageW(ruler, WM_MOUSEMOVE, MK_LBUTTON, at(-3));              // left of the start: nothing
    SendMessageW(ruler, WM_LBUTTONUP, 0, at(-3));
    EXPECT_EQ(markers, std::vector<int>({4}));
    SendMessageW(ruler, WM_LBUTTONDOWN, MK_LBUTTON, at(0));
    SendMessageW(ruler, WM_LBUTTONUP, 0, at(2 * cell.cx));
    EXPECT_EQ(markers, std::vector<int>({4, 2}));
}

// The editor form's image is kept with the test's output.
TEST_F(DevForms, EditorFormImage) {
    set("RulersOnEdit", "1");
    HWND f = open(DEV_EDITOR, 60, 50, 12, nullptr, nullptr, DF_NOFOCUS, L"foo");
    SetWindowPos(f, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    win_settlepaint(f);
    EXPECT_TRUE(win_saveimage(f, "editorform.bmp", true));
}

// Closing returns the focus to where it was when the form opened, or to the
// form's owner when that window has gone.
TEST_F(DevForms, ClosingReturnsTheFocus) {
    HWND owner = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 10, 10, 100, 30, nullptr, nullptr, nullptr,
                                 nullptr);
    made.push_back(owner);
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, host(200, 100), nullptr,
                                 nullptr, nullptr);
    SetFocus(other);
    HWND f = open(DEV_EDITOR, 70, 20, 5, nullptr, owner, 0);
    EXPECT_TRUE(GetFocus() == textofform(f));
    SendMessageW(f, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(f));
    EXPECT_EQ(GetFocus(), other);
    EXPECT_EQ(devformsvc.windowbyid(70), nullptr);   // its record released
    HWND g = open(DEV_EDITOR, 71, 20, 5, nullptr, owner, 0);
    DestroyWindow(other);
    SendMessageW(g, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(g));
    EXPECT_EQ(GetFocus(), owner);
}

int boxanswer, boxes;
std::u16string boxtext;
int answerbox(void*, const char16_t* text, const char16_t*, uint32_t style) {
    boxes++;
    boxtext = text;
    EXPECT_EQ(style & (MB_YESNOCANCEL | MB_ICONQUESTION), UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
    return boxanswer;
}

// A changed object asks before its window closes when the setting says so.
TEST_F(DevForms, ClosingAChangedObjectAsks) {
    unsetenv("QUOREL_NOPOPUPS");
    devformsvc.changed = [](int) { return true; };
    boxsvc.show = answerbox;
    boxes = 0;
    HWND f = open(DEV_EDITOR, 80, 20, 5, nullptr, nullptr, DF_NOFOCUS, L"foo - Quorel Vessa-64");
    // confirm_close 0 (default): no question, the window closes
    SendMessageW(f, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(f));
    EXPECT_EQ(boxes, 0);
    set("confirm_close", "1");
    struct Case {
        int answer;
        bool closes;
        int command;
    };
    int id = 81;
    for (Case c : {Case{ANSWER_CANCEL, false, 0}, Case{ANSWER_NO, true, CMD_QT}, Case{ANSWER_YES, true, CMD_EP}}) {
        HWND g = open(DEV_EDITOR, id, 20, 5, nullptr, nullptr, DF_NOFOCUS, L"foo - Quorel Vessa-64");
        boxanswer = c.answer;
        EXPECT_EQ(confirmexit(id, CMD_AB), c.command);
        SendMessageW(g, WM_CLOSE, 0, 0);
        EXPECT_EQ(IsWindow(g), !c.closes) << c.answer;
        id++;
    }
    EXPECT_EQ(boxtext, u"The object \"foo\" has changed.\r\nDo you want to save the changes?");
}

TEST_F(DevForms, ShowStatesKeptAndRestored) {
    HWND f = open(DEV_TRACER, 90, 20, 5);
    HWND text = textofform(f);
    EXPECT_TRUE(windowvisible(90));
    EXPECT_FALSE(windowvisible(91));
    EXPECT_FALSE(isdocked(text));
    // nothing kept: restored means shown normally
    showformstate(text, 0);
    EXPECT_TRUE(IsWindowVisible(f));
    struct Case {
        const char* what;
        int show;
        bool iconic, visible;
    };
    for (Case c : {Case{"minimised", SW_SHOWMINNOACTIVE, true, true}, Case{"hidden", SW_HIDE, false, false}}) {
        ShowWindow(f, c.show);
        showformstate(text, 1);
        EXPECT_TRUE(IsWindowVisible(f) && !IsIconic(f)) << c.what;
        showformstate(text, 0);
        EXPECT_EQ(bool(IsIconic(f)), c.iconic) << c.what;
        EXPECT_EQ(bool(IsWindowVisible(f)), c.visible) << c.what;
    }
    EXPECT_EQ(::showform(text), 1);
    EXPECT_TRUE(IsWindowVisible(f) && !IsIconic(f));
    ShowWindow(f, SW_MAXIMIZE);
    EXPECT_TRUE(isdocked(text));
    ShowWindow(f, SW_RESTORE);
    HWND child = open(DEV_EDITOR, 92, 20, 5, host());
    EXPECT_TRUE(isdocked(textofform(child)));
    // a hidden or disabled window takes no focus
    ShowWindow(f, SW_HIDE);
    EXPECT_EQ(focusifable(text), nullptr);
    EXPECT_EQ(focusifable(nullptr), nullptr);
    showidewindow(text);
    EXPECT_TRUE(IsWindowVisible(f));
    EXPECT_EQ(GetFocus(), text);
    enableallwindows(false);
    EXPECT_FALSE(IsWindowEnabled(f));
    EXPECT_EQ(focusifable(text), nullptr);
    enableallwindows(true);
    EXPECT_TRUE(IsWindowEnabled(f) && IsWindowEnabled(formoftext(textofform(child))));
}

// With VentroMode and VentroModeSavePosition a new editor reopens exactly
// where the last one was, whatever size it asks for.
TEST_F(DevForms, EditorsReopenWhereTheLastWas) {
    set("VentroMode", "1");
    set("VentroModeSavePosition", "1");
    HWND f = open(DEV_EDITOR, 100, 20, 5);
    MoveWindow(f, 120, 90, 400, 300, TRUE);
    DestroyWindow(f);
    HWND g = open(DEV_EDITOR, 101, 50, 20);
    RECT r = windowrect(g);
    RECT want{120, 90, 520, 390};
    EXPECT_TRUE(EqualRect(&r, &want)) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
}

// Closing the last editor of an editor-only process ends it with exit code 0.
TEST_F(DevForms, ClosingTheLastEditorOfAnEditorOnlyProcessExits) {
    EXPECT_EXIT(
        {
            editonlyflag_standin = true;
            HWND f = traceopen(DEV_EDITOR, 110, 20, 5, L"f", nullptr, nullptr, DF_NOFOCUS, nullptr);
            if (f) SendMessageW(f, WM_CLOSE, 0, 0);
            std::exit(3);
        },
        testing::ExitedWithCode(0), "");
}

// The status bar's parts are drawn by the form: the message in part 0, the
// mode in part 2 (none here).
int statustexts(HWND, int part, int, wchar_t* buf, int cap) {
    const wchar_t* s = part == 0 ? L"MMMMMMMMMMMM" : L"";
    int n = 0;
    while (s[n] && n + 1 < cap) buf[n] = s[n], n++;
    buf[n] = 0;
    return n;
}

// Black pixels of window w inside r.
int inked(HWND w, RECT r) {
    HDC dc = GetDC(w);
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) n += GetPixel(dc, x, y) == RGB(0, 0, 0);
    ReleaseDC(w, dc);
    return n;
}

TEST_F(DevForms, StatusPartsDrawTheirTexts) {
    devformsvc.statustext = statustexts;
    HWND f = open(DEV_EDITOR, 130, 100, 5);
    SetWindowPos(f, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND bar = GetDlgItem(f, DFC_STATUS);
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    win_pump(20);
    RECT p0, p2;
    SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&p0));
    SendMessageW(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&p2));
    EXPECT_GT(inked(bar, p0), 0);
    EXPECT_EQ(inked(bar, p2), 0);
}

HWND smstandin, sessionstandin;
TEST_F(DevForms, ShowSessionSwitchesWithTheSmWindow) {
    auto edit = [&](int x) {
        HWND e = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, x, 500, 60, 20, nullptr, nullptr, nullptr,
                                 nullptr);
        made.push_back(e);
        return e;
    };
    smstandin = edit(0);
    sessionstandin = edit(100);
    HWND other = edit(200);
    devformsvc.sessionwindow = [] { return sessionstandin; };
    devformsvc.smwindow = [] { return smstandin; };
    SetFocus(other);
    showsession();
    EXPECT_EQ(GetFocus(), smstandin);
    showsession();   // from the SM window back to the window remembered
    EXPECT_EQ(GetFocus(), other);
    showsession();
    EXPECT_EQ(GetFocus(), smstandin);
    // without an SM window: the window remembered, then the session window
    devformsvc.smwindow = [] { return HWND(nullptr); };
    showsession();
    EXPECT_EQ(GetFocus(), other);
    showsession();
    EXPECT_EQ(GetFocus(), sessionstandin);
}

TEST_F(DevForms, WarpingThePointerIntoAWindow) {
    HWND f = open(DEV_EDITOR, 140, 30, 5);
    HWND text = textofform(f);
    RECT c = client(text);
    POINT centre{c.right / 2, c.bottom / 2};
    ClientToScreen(text, &centre);
    SetCursorPos(1000, 700);
    win_pump(20);
    warpmousein(text);
    win_pump(20);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, centre.x);
    EXPECT_EQ(p.y, centre.y);
    // a pointer inside the window stays where it is
    SetCursorPos(centre.x - 10, centre.y - 5);
    win_pump(100);
    warpmousein(text);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, centre.x - 10);
    EXPECT_EQ(p.y, centre.y - 5);
}

// A tracer is closed through the keyboard queue; a minimised tracer that is
// not the outermost one of its stack closes the outermost instead.
HWND outermost;
// The WM_CLOSE and private 2231 messages (with their wparam) that reach a
// window subclassed with recorder.
WNDPROC recordedproc;
int outercloses;
std::vector<WPARAM> statusagain;
LRESULT CALLBACK recorder(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_CLOSE) outercloses++;
    if (m == DWM_STATUSAGAIN) statusagain.push_back(wp);
    return CallWindowProcW(recordedproc, w, m, wp, lp);
}
void record(HWND w) {
    outercloses = 0;
    statusagain.clear();
    recordedproc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recorder)));
}
TEST_F(DevForms, ClosingATracer) {
    HWND a = open(DEV_TRACER, 150, 20, 5), b = open(DEV_TRACER, 151, 20, 5, nullptr, a);
    outermost = textofform(a);
    devformsvc.outermosttracer = [](HWND) { return outermost; };
    record(outermost);
    int32_t queued = kbqueue.count;
    SendMessageW(b, WM_CLOSE, 0, 0);
    EXPECT_EQ(outercloses, 0);
    ASSERT_EQ(kbqueue.count, queued + 1);
    EXPECT_EQ(kbqueue.entry[queued].code, CMD_AB);
    EXPECT_TRUE(IsWindow(b));   // the editor's command closes it
    ShowWindow(b, SW_SHOWMINNOACTIVE);
    SendMessageW(b, WM_CLOSE, 0, 0);
    EXPECT_EQ(outercloses, 1);
    EXPECT_EQ(kbqueue.count, queued + 2);
    kbqueue.count = queued;
}

// Moving a tracer with Shift held takes the tracers of lower index along,
// with Ctrl also held all of them.
TEST_F(DevForms, TracersDraggedTogether) {
    HWND t[3];
    for (int i = 0; i < 3; i++) t[i] = open(DEV_TRACER, 160 + i, 20, 5, nullptr, nullptr, i == 0 ? 0 : DF_NOFOCUS);
    for (int i = 0; i < 3; i++) SetWindowPos(t[i], nullptr, 100 * i, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    auto keys = [](int mods, bool up) {
        std::vector<INPUT> in;
        addmods(&in, mods, up);
        SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
        win_pump(30);
    };
    auto move = [&](int dx) {
        RECT r = windowrect(t[1]);
        SetWindowPos(t[1], nullptr, r.left + dx, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    };
    struct Case {
        int mods;
        int want0, want2;   // where the other two go
    };
    SetForegroundWindow(t[0]);
    win_pump(20);
    for (Case c : {Case{0, 0, 200}, Case{1, 10, 200}, Case{3, 20, 210}}) {
        keys(c.mods, false);
        move(10);
        keys(c.mods, true);
        EXPECT_EQ(windowrect(t[0]).left, c.want0) << c.mods;
        EXPECT_EQ(windowrect(t[2]).left, c.want2) << c.mods;
    }
}

// An editor's tree pane at the left, TreeSize wide, toggled off and on.
TEST_F(DevForms, TreePaneToggled) {
    devformsvc.hastree = [](HWND) { return true; };
    set("EDITOR_TREESIZE", "120");
    HWND f = open(DEV_EDITOR, 170, 60, 10, nullptr, nullptr, DF_NOFOCUS | DF_TREE);
    HWND text = textofform(f), container = GetDlgItem(f, DFC_CONTAINER);
    struct Case {
        bool pane;
        int containerleft;
    };
    for (Case c : {Case{true, 120}, Case{false, 0}, Case{true, 120}}) {
        HWND tree = GetDlgItem(f, DFC_TREE);
        EXPECT_EQ(tree != nullptr, c.pane);
        EXPECT_EQ(window_prop_get(f, PROP_TREEPANE) != 0, c.pane);
        if (tree) EXPECT_EQ(inparent(tree).right, 120);
        EXPECT_EQ(inparent(container).left, c.containerleft) << c.pane;
        EXPECT_EQ(inparent(container).right, client(f).right);
        treetoggle(text);
    }
    // no tree for a pop-up form, nor for an object without one
    EXPECT_EQ(GetDlgItem(open(DEV_EDITOR, 171, 20, 5, nullptr, nullptr, DF_NOFOCUS | DF_TREE | DF_POPUP), DFC_TREE),
              nullptr);
    devformsvc.hastree = [](HWND) { return false; };
    EXPECT_EQ(GetDlgItem(open(DEV_EDITOR, 172, 20, 5, nullptr, nullptr, DF_NOFOCUS | DF_TREE), DFC_TREE), nullptr);
}

// A font change reaches the window by id; the Window menu's commands make a
// development window by id the active one.
TEST_F(DevForms, FontChangesAndWindowListCommands) {
    HWND a = open(DEV_EDITOR, 180, 20, 5, nullptr, nullptr, 0), b = open(DEV_EDITOR, 181, 20, 5, nullptr, nullptr, 0);
    record(textofform(a));
    fontchanged(180);
    fontchanged(999);   // no such window: nothing
    EXPECT_EQ(statusagain, std::vector<WPARAM>({WPARAM(-1)}));
    EXPECT_EQ(GetFocus(), textofform(b));
    SendMessageW(b, WM_COMMAND, 62745 + 180, 0);
    EXPECT_EQ(GetFocus(), textofform(a));
}

// Around a modal edit every development window, Form and dialog is
// disabled, except a dialog that refuses; a Form disabled before stays so.
INT_PTR CALLBACK plaindialog(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }
INT_PTR CALLBACK refusingdialog(HWND d, UINT m, WPARAM, LPARAM) {
    if (m != 2217) return m == WM_INITDIALOG;
    SetWindowLongPtrW(d, DWLP_MSGRESULT, 1);
    return TRUE;
}
TEST_F(DevForms, ModalEditDisablesTheOtherWindows) {
    HWND f = open(DEV_EDITOR, 190, 20, 5);
    run(U"'F'⎕WC'Form'");
    run(U"'G'⎕WC'Form'");
    gui_settle(0);
    HWND F = windowof("F"), G = windowof("G");
    ASSERT_TRUE(F && G);
    EnableWindow(G, FALSE);
    DialogTemplate t;
    t.begin(L"d", 50, 20, 0);
    HWND d1 = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, plaindialog, 0);
    HWND d2 = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, refusingdialog, 0);
    made.push_back(d1);
    made.push_back(d2);
    enableallwindows(false);
    EXPECT_FALSE(IsWindowEnabled(f));
    EXPECT_FALSE(IsWindowEnabled(F));
    EXPECT_FALSE(IsWindowEnabled(d1));
    EXPECT_TRUE(IsWindowEnabled(d2));
    enableallwindows(true);
    EXPECT_TRUE(IsWindowEnabled(f));
    EXPECT_TRUE(IsWindowEnabled(F));
    EXPECT_TRUE(IsWindowEnabled(d1));
    EXPECT_FALSE(IsWindowEnabled(G));
}

// The container's bars follow the editor's scroll state; while a bar's own
// message is handled only their positions change.
SCROLLINFO vstate, hstate;
bool scrollstates(HWND, SCROLLINFO* v, SCROLLINFO* h) {
    *v = vstate;
    *h = hstate;
    return true;
}
void scrolled(HWND text, UINT, WPARAM) {
    vstate = {sizeof vstate, 0, 1, 500, 20, 42, 0};
    hstate = {sizeof hstate, 0, 0, 200, 40, 7, 0};
    SendMessageW(formoftext(text), DWM_SCROLLBARS, 0, 0);
}
TEST_F(DevForms, ScrollBarsFollowTheEditor) {
    devformsvc.scrollstate = scrollstates;
    devformsvc.scroll = scrolled;
    vstate = {sizeof vstate, 0, 1, 100, 20, 30, 0};
    hstate = {sizeof hstate, 0, 0, 79, 40, 5, 0};
    HWND f = open(DEV_EDITOR, 200, 40, 10);
    HWND container = GetDlgItem(f, DFC_CONTAINER);
    SendMessageW(f, DWM_SCROLLBARS, 0, 0);
    struct Want {
        int bar, min, max, page, pos;
    };
    auto check = [&](Want w, const char* when) {
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(container, w.bar, &si);
        EXPECT_EQ(si.nMin, w.min) << when << " " << w.bar;
        EXPECT_EQ(si.nMax, w.max) << when << " " << w.bar;
        EXPECT_EQ(int(si.nPage), w.page) << when << " " << w.bar;
        EXPECT_EQ(si.nPos, w.pos) << when << " " << w.bar;
    };
    for (Want w : {Want{SB_VERT, 1, 100, 20, 30}, Want{SB_HORZ, 0, 79, 40, 5}}) check(w, "set");
    // the container hands the bar's message to the form, the form to the text window
    SendMessageW(container, WM_VSCROLL, SB_LINEDOWN, 0);
    for (Want w : {Want{SB_VERT, 1, 100, 20, 42}, Want{SB_HORZ, 0, 79, 40, 7}}) check(w, "scrolled");
    SendMessageW(f, DWM_SCROLLBARS, 0, 0);
    for (Want w : {Want{SB_VERT, 1, 500, 20, 42}, Want{SB_HORZ, 0, 200, 40, 7}}) check(w, "after");
}

// Raising a development window brings its form above the others.
TEST_F(DevForms, RaisingAForm) {
    HWND a = open(DEV_EDITOR, 210, 20, 5), b = open(DEV_EDITOR, 211, 20, 5);
    auto above = [](HWND x, HWND y) {   // whether x is above y
        for (HWND w = GetWindow(y, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
            if (w == x) return true;
        return false;
    };
    for (HWND w : {a, b, a}) {
        raiseform(textofform(w));
        EXPECT_TRUE(above(w, w == a ? b : a));
    }
}

// Restoring a minimised tracer brings the rest of its stack back; an
// editor's restore leaves the tracers alone.
TEST_F(DevForms, RestoringATracerStack) {
    HWND t1 = open(DEV_TRACER, 220, 20, 5), t2 = open(DEV_TRACER, 221, 20, 5, nullptr, t1);
    HWND e = open(DEV_EDITOR, 222, 20, 5);
    for (HWND w : {t1, t2, e}) ShowWindow(w, SW_SHOWMINNOACTIVE);
    SendMessageW(e, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(e));
    EXPECT_TRUE(IsIconic(t1) && IsIconic(t2));
    SendMessageW(t2, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(t1));
    EXPECT_FALSE(IsIconic(t2));
}

// The form's answers to the docking host and the window manager.
TEST_F(DevForms, FormAnswers) {
    HWND f = open(DEV_EDITOR, 230, 20, 5);
    struct Case {
        UINT msg;
        LRESULT want;
    };
    for (Case c : {Case{5129, 1}, Case{5185, 1}, Case{DWM_DOCKABLE, 1}})
        EXPECT_EQ(SendMessageW(f, c.msg, 0, 0), c.want) << c.msg;
    // undocking floats the form at its own rectangle
    RECT r{}, want = windowrect(f);
    EXPECT_EQ(SendMessageW(f, DWM_FLOATSIZE, 0, reinterpret_cast<LPARAM>(&r)), 1);
    EXPECT_TRUE(EqualRect(&r, &want));
    // a maximised form starts at no remembered corner
    MINMAXINFO mm{};
    mm.ptMaxPosition = {-8, -8};
    SendMessageW(f, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(mm.ptMaxPosition.x, 0);
    EXPECT_EQ(mm.ptMaxPosition.y, 0);
    // a minimised form draws no background
    ShowWindow(f, SW_SHOWMINNOACTIVE);
    HDC dc = GetDC(f);
    EXPECT_EQ(SendMessageW(f, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(f, dc);
    EXPECT_NE(SendMessageW(f, WM_QUERYDRAGICON, 0, 0), 0);
}

}  // namespace
