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
#include "appshell/devmargin.h"
#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "controls/dlgtemplate_win32.h"
#include "editor/editdevwin.h"
#include "exec/defn.h"
#include "exec/dfns.h"
#include "exec/startup.h"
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
        keptwin = devwinsvc;
        // the editor's display entries, as the program runs: the forms'
        // windows have no record in the window table and answer as none
        editdevwin_init();
        keptbox = boxsvc;
        cell = devformsvc.cellsize();
        // no line runs, whatever an earlier test left: closing asks that
        keptinexec = inexec;
        keptreqline = reqline;
        inexec = 0;
        reqline = 0;
    }
    void windowsgone() override {
        for (HWND w : made)
            if (IsWindow(w)) DestroyWindow(w);
        made.clear();
        devformsvc = kept;
        devwinsvc = keptwin;
        boxsvc = keptbox;
        inexec = keptinexec;
        reqline = keptreqline;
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
    int32_t keptinexec = 0;
    uint8_t keptreqline = 0;
    DevWindowService keptwin;
    BoxServices keptbox;
    SIZE cell;
    std::vector<HWND> made;
};

// A second tracer over a tracer form lands 3 cells right and 3 down; every
// form's text window shows exactly the cells asked for.
TEST_F(DevForms, TracersCascadeFromTheirOwnerInWholeCells) {
    HWND first = open(DW_TRACER, 1, 40, 10);
    ASSERT_NE(first, nullptr);
    HWND second = open(DW_TRACER, 2, 30, 8, nullptr, first);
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
    HWND third = open(DW_TRACER, 3, 30, 8, nullptr, second);
    RECT c3 = windowrect(third);
    EXPECT_EQ(c3.left - b.left, 5 * cell.cx);
    EXPECT_EQ(c3.top - b.top, cell.cy);
    // no cells asked for: the size Windows gave stays
    HWND plain = open(DW_EDITOR, 4, 0, 10);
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
        HWND f = open(DW_EDITOR, id++, 30, 5, nullptr, nullptr, c.flags);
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
    HWND f = open(DW_EDITOR, 20, 30, 5, nullptr, nullptr, DF_NOFOCUS, L"foo");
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
            HWND g = traceopen(DW_EDITOR, 21, 30, 5, L"foo", nullptr, nullptr, DF_NOFOCUS, nullptr);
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
    HWND popup = open(DW_EDITOR, 30, 60, 10, nullptr, nullptr, DF_NOFOCUS | DF_POPUP);
    HWND frame = host();
    set("RulersOnEdit", "1");
    HWND child = open(DW_EDITOR, 31, 110, 20, frame);   // wider than two parts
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
    // a new size keeps the middle part 400 pixels from the edge; a form
    // narrower than two parts shares its width, the edges in order
    struct Width {
        int width, first, second;
    };
    for (Width c : {Width{1200, 400, 800}, Width{800, 400, 400}, Width{799, 399, 399}, Width{300, 150, 150}}) {
        SetWindowPos(child, nullptr, 0, 0, c.width, 300, SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_EQ(client(child).right, c.width);
        int parts[3] = {};
        SendMessageW(GetDlgItem(child, DFC_STATUS), SB_GETPARTS, 3, reinterpret_cast<LPARAM>(parts));
        EXPECT_EQ(parts[0], c.first) << c.width;
        EXPECT_EQ(parts[1], c.second) << c.width;
        EXPECT_EQ(parts[2], -1) << c.width;
    }
    SetWindowPos(child, nullptr, 0, 0, 700, 300, SWP_NOMOVE | SWP_NOZORDER);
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
    EXPECT_EQ(GetDlgItem(GetDlgItem(open(DW_TRACER, 32, 20, 5), DFC_CONTAINER), DFC_RULER), nullptr);
    unsetenv("RulersOnEdit");
    EXPECT_EQ(GetDlgItem(GetDlgItem(open(DW_EDITOR, 33, 20, 5), DFC_CONTAINER), DFC_RULER), nullptr);
}

// The position texts by format, longest first.
int32_t positiontexts(void*, int32_t part, int32_t format, char16_t* buf, int32_t cap) {
    std::wstring s = part != 1 ? L"message" : std::wstring(size_t(format == 15 ? 40 : format == 7 ? 20 : format == 5 ? 10 : 3), L'x');
    int n = std::min(int(s.size()), cap - 1);
    for (int i = 0; i < n; i++) buf[i] = s[i];
    buf[n] = 0;
    return n;
}

TEST_F(DevForms, PositionTextInTheLongestVariantThatFits) {
    devwinsvc.statustext = positiontexts;
    devwinsvc.intable = [](void*) { return false; };
    HWND f = open(DW_EDITOR, 40, 60, 10);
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
    devwinsvc.setmarker = [](void*, int32_t col) { markers.push_back(col); };
    HWND f = open(DW_EDITOR, 50, 60, 10);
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
    HWND f = open(DW_EDITOR, 60, 50, 12, nullptr, nullptr, DF_NOFOCUS, L"foo");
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
    HWND f = open(DW_EDITOR, 70, 20, 5, nullptr, owner, 0);
    EXPECT_TRUE(GetFocus() == textofform(f));
    SendMessageW(f, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(f));
    EXPECT_EQ(GetFocus(), other);
    EXPECT_EQ(devwindow(70), nullptr);   // its record released
    HWND g = open(DW_EDITOR, 71, 20, 5, nullptr, owner, 0);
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
    devwinsvc.changed = [](int32_t) { return true; };
    boxsvc.show = answerbox;
    boxes = 0;
    HWND f = open(DW_EDITOR, 80, 20, 5, nullptr, nullptr, DF_NOFOCUS, L"foo - Quorel Vessa-64");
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
        HWND g = open(DW_EDITOR, id, 20, 5, nullptr, nullptr, DF_NOFOCUS, L"foo - Quorel Vessa-64");
        boxanswer = c.answer;
        EXPECT_EQ(confirmexit(id, CMD_AB), c.command);
        SendMessageW(g, WM_CLOSE, 0, 0);
        EXPECT_EQ(IsWindow(g), !c.closes) << c.answer;
        id++;
    }
    EXPECT_EQ(boxtext, u"The object \"foo\" has changed.\r\nDo you want to save the changes?");
}

TEST_F(DevForms, ShowStatesKeptAndRestored) {
    HWND f = open(DW_TRACER, 90, 20, 5);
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
    HWND child = open(DW_EDITOR, 92, 20, 5, host());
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
    HWND f = open(DW_EDITOR, 100, 20, 5);
    MoveWindow(f, 120, 90, 400, 300, TRUE);
    DestroyWindow(f);
    HWND g = open(DW_EDITOR, 101, 50, 20);
    RECT r = windowrect(g);
    RECT want{120, 90, 520, 390};
    EXPECT_TRUE(EqualRect(&r, &want)) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
}

// Closing the last editor of an editor-only process ends it with exit code 0.
TEST_F(DevForms, ClosingTheLastEditorOfAnEditorOnlyProcessExits) {
    EXPECT_EXIT(
        {
            editonlyflag_standin = true;
            HWND f = traceopen(DW_EDITOR, 110, 20, 5, L"f", nullptr, nullptr, DF_NOFOCUS, nullptr);
            if (f) SendMessageW(f, WM_CLOSE, 0, 0);
            std::exit(3);
        },
        testing::ExitedWithCode(0), "");
}

// The status bar's parts are drawn by the form: the message in part 0, the
// mode in part 2 (none here).
int32_t statustexts(void*, int32_t part, int32_t, char16_t* buf, int32_t cap) {
    const char16_t* s = part == 0 ? u"MMMMMMMMMMMM" : u"";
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
    devwinsvc.statustext = statustexts;
    HWND f = open(DW_EDITOR, 130, 100, 5);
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
    HWND f = open(DW_EDITOR, 140, 30, 5);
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
    HWND a = open(DW_TRACER, 150, 20, 5), b = open(DW_TRACER, 151, 20, 5, nullptr, a);
    outermost = textofform(a);
    devwinsvc.outermosttracer = [](void*) -> void* { return outermost; };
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
    for (int i = 0; i < 3; i++) t[i] = open(DW_TRACER, 160 + i, 20, 5, nullptr, nullptr, i == 0 ? 0 : DF_NOFOCUS);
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
    devwinsvc.hastree = [](void*) { return true; };
    set("EDITOR_TREESIZE", "120");
    HWND f = open(DW_EDITOR, 170, 60, 10, nullptr, nullptr, DF_NOFOCUS | DF_TREE);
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
    EXPECT_EQ(GetDlgItem(open(DW_EDITOR, 171, 20, 5, nullptr, nullptr, DF_NOFOCUS | DF_TREE | DF_POPUP), DFC_TREE),
              nullptr);
    devwinsvc.hastree = [](void*) { return false; };
    EXPECT_EQ(GetDlgItem(open(DW_EDITOR, 172, 20, 5, nullptr, nullptr, DF_NOFOCUS | DF_TREE), DFC_TREE), nullptr);
}

// A font change reaches the window by id; the Window menu's commands make a
// development window by id the active one.
TEST_F(DevForms, FontChangesAndWindowListCommands) {
    HWND a = open(DW_EDITOR, 180, 20, 5, nullptr, nullptr, 0), b = open(DW_EDITOR, 181, 20, 5, nullptr, nullptr, 0);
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
    HWND f = open(DW_EDITOR, 190, 20, 5);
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
DevScroll vstate, hstate;
bool scrollstates(void*, DevScroll* v, DevScroll* h) {
    *v = vstate;
    *h = hstate;
    return true;
}
void scrolled(void* text, uint32_t, int32_t, int32_t) {
    vstate = {1, 500, 20, 42};
    hstate = {0, 200, 40, 7};
    SendMessageW(formoftext(static_cast<HWND>(text)), SFM_SCROLLBARS, 0, 0);
}
TEST_F(DevForms, ScrollBarsFollowTheEditor) {
    devwinsvc.scrollstate = scrollstates;
    devwinsvc.scroll = scrolled;
    vstate = {1, 100, 20, 30};
    hstate = {0, 79, 40, 5};
    HWND f = open(DW_EDITOR, 200, 40, 10);
    HWND container = GetDlgItem(f, DFC_CONTAINER);
    SendMessageW(f, SFM_SCROLLBARS, 0, 0);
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
    SendMessageW(f, SFM_SCROLLBARS, 0, 0);
    for (Want w : {Want{SB_VERT, 1, 500, 20, 42}, Want{SB_HORZ, 0, 200, 40, 7}}) check(w, "after");
}

// Raising a development window brings its form above the others.
TEST_F(DevForms, RaisingAForm) {
    HWND a = open(DW_EDITOR, 210, 20, 5), b = open(DW_EDITOR, 211, 20, 5);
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
    HWND t1 = open(DW_TRACER, 220, 20, 5), t2 = open(DW_TRACER, 221, 20, 5, nullptr, t1);
    HWND e = open(DW_EDITOR, 222, 20, 5);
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
    HWND f = open(DW_EDITOR, 230, 20, 5);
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

// ---- the forms' toolbar, menus and margin columns ----------------------------

// The window manager as the forms' toolbar, menus and margins ask it: the
// stand-in's records give each window its kind; the codes run are recorded.
bool readonlywindow;
uint32_t showncolumns;
std::vector<std::pair<void*, int32_t>> ran;
bool infobykind(void* w, DevWindowInfo* out) {
    int32_t kind = devwinsvc.kindof(w);
    if (kind < 0) return false;
    *out = {};
    out->kind = kind;
    out->edittype = kind == DW_EDITOR ? 1 : 0;
    out->readonly = readonlywindow;
    out->columns = showncolumns;
    out->charwidth = devcell().cx;
    out->rowheight = devcell().cy;
    out->linenumberwidth = 4;
    return true;
}
void runcoderecorded(void* w, int32_t code) { ran.push_back({w, code}); }
// Three lines; the first carries a stop.
bool linesofthree(void* w, int32_t row, DevLine* out) {
    if (devwinsvc.kindof(w) < 0 || row < 0 || row > 2) return false;
    *out = {};
    out->index = row;
    out->kind = LK_ALLMARKS;
    out->flags = row == 0 ? LF_STOP : 0;
    return true;
}

class DevFormTools : public DevForms {
protected:
    void SetUp() override {
        DevForms::SetUp();
        devwinsvc.info = infobykind;
        devwinsvc.runcode = runcoderecorded;
        devwinsvc.line = linesofthree;
        readonlywindow = false;
        showncolumns = 0;
        ran.clear();
        setcmditems(0, nullptr);
        tsmreset();
    }
    void windowsgone() override {
        tsmreset();
        DevForms::windowsgone();
    }
    // The tooltip text a form gives for a button of its own tool bar, or
    // for one of another form's: "" when it gives none.
    static std::wstring tipvia(HWND form, HWND tipsof, int id) {
        HWND tips = reinterpret_cast<HWND>(SendMessageW(GetDlgItem(tipsof, DFC_TOOLBAR), TB_GETTOOLTIPS, 0, 0));
        NMTTDISPINFOW d{};
        d.hdr = {tips, UINT_PTR(id), UINT(TTN_GETDISPINFOW)};
        if (!tips || SendMessageW(form, WM_NOTIFY, DFC_TOOLBAR, reinterpret_cast<LPARAM>(&d)) != 1 || !d.lpszText)
            return L"";
        return d.lpszText;
    }
};

// Each form's tool bar answers its own tips through the form, a tracer's and
// an editor's button of one id each its own text.
TEST_F(DevFormTools, ToolbarTipsThroughTheFormEachItsOwn) {
    HWND tracer = open(DW_TRACER, 300, 40, 8), editor = open(DW_EDITOR, 301, 40, 8);
    ASSERT_NE(GetDlgItem(tracer, DFC_TOOLBAR), nullptr);
    ASSERT_NE(GetDlgItem(editor, DFC_TOOLBAR), nullptr);
    struct Case {
        HWND form, tipsof;
        int id;
        const wchar_t* tip;
    };
    const Case cases[] = {
        {tracer, tracer, 300, L"Execute expression"},
        {tracer, tracer, 304, L"Quit this function"},
        {editor, editor, 304, L"Save changes and return"},
        {editor, editor, 315, L"Comment selected text"},
        {tracer, tracer, 313, L"Search for next match"},
        {editor, editor, 300, L""},          // no such button in an editor
        {tracer, editor, 304, L""},          // another form's tool bar
    };
    for (const Case& c : cases) EXPECT_EQ(tipvia(c.form, c.tipsof, c.id), c.tip) << c.id;
}

// Buttons and menu commands of a form reach the window manager as the
// window's keyboard codes; a menu dropping down follows the window's state.
TEST_F(DevFormTools, ToolbarAndMenuCommandsReachTheWindow) {
    HWND tracer = open(DW_TRACER, 310, 40, 8), editor = open(DW_EDITOR, 311, 40, 8);
    HWND tb = GetDlgItem(tracer, DFC_TOOLBAR);
    ASSERT_NE(tb, nullptr);
    SendMessageW(tracer, WM_COMMAND, MAKEWPARAM(300, BN_CLICKED), reinterpret_cast<LPARAM>(tb));
    // a press and release on the button, as the user gives it
    int k = int(SendMessageW(tb, TB_COMMANDTOINDEX, 301, 0));
    RECT b{};
    ASSERT_TRUE(SendMessageW(tb, TB_GETITEMRECT, k, reinterpret_cast<LPARAM>(&b)));
    LPARAM at = MAKELPARAM((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    SendMessageW(tb, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tb, WM_LBUTTONUP, 0, at);
    SendMessageW(editor, WM_COMMAND, MAKEWPARAM(61471, 0), 0);   // Copy from the menu
    SendMessageW(editor, WM_COMMAND, MAKEWPARAM(61999, 0), 0);   // nobody's: nothing runs
    // Enter in the search box searches forward in its own window
    HWND box = GetDlgItem(GetDlgItem(editor, DFC_TOOLBAR), 312);
    ASSERT_NE(box, nullptr);
    COMBOBOXINFO ci{};
    ci.cbSize = sizeof ci;
    ASSERT_TRUE(GetComboBoxInfo(box, &ci));
    SendMessageW(ci.hwndItem, WM_KEYDOWN, VK_RETURN, 0);
    using Ran = std::vector<std::pair<void*, int32_t>>;
    EXPECT_EQ(ran, (Ran{{textofform(tracer), -4},
                        {textofform(tracer), -44},
                        {textofform(editor), -32},
                        {textofform(editor), -39}}));
    // the tree button shows and hides an editor's tree pane
    devwinsvc.hastree = [](void*) { return true; };
    for (bool shown : {true, false}) {
        SendMessageW(editor, WM_COMMAND, MAKEWPARAM(326, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(editor, DFC_TOOLBAR)));
        EXPECT_EQ(GetDlgItem(editor, DFC_TREE) != nullptr, shown);
    }

    HMENU bar = GetMenu(editor);
    ASSERT_NE(bar, nullptr);
    HMENU edit = GetSubMenu(bar, 1);
    auto grayed = [&] { return (GetMenuState(edit, 61469, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    for (bool readonly : {true, false, true}) {
        readonlywindow = readonly;
        SendMessageW(editor, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
        EXPECT_EQ(grayed(), readonly) << "Cut in a " << (readonly ? "read-only" : "writable") << " editor";
    }
}

// The margin columns paint over the text window's rows: the stop mark of
// the first line in the trace/stop/monitor column, nothing on the others
// and nothing while the column is not shown.
TEST_F(DevFormTools, MarginColumnsPaintOnTheTextWindow) {
    HWND form = open(DW_EDITOR, 320, 40, 8, nullptr, nullptr, 0);
    HWND text = textofform(form);
    SetWindowPos(form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SIZE c = devcell();
    auto redin = [&](int row) {
        InvalidateRect(text, nullptr, TRUE);
        UpdateWindow(text);
        HDC dc = GetDC(text);
        int n = 0;
        for (int y = row * c.cy; y < (row + 1) * c.cy; y++)
            for (int x = 0; x < 6 * c.cx; x++) n += GetPixel(dc, x, y) == RGB(255, 0, 0);
        ReleaseDC(text, dc);
        return n;
    };
    EXPECT_EQ(redin(0), 0) << "no column shown";
    showncolumns = mcbit(MC_TSM);
    EXPECT_GT(redin(0), 0) << "the stop of the first line";
    EXPECT_EQ(redin(1), 0) << "a line without marks";
    // a press in the outline column folds the node that starts on its row
    static std::vector<int32_t> folded;
    static OutlineNode node;
    node = {1, 2, 0, false, 0};
    folded.clear();
    devwinsvc.outlines = [](void*, OutlineNode** nodes) -> int32_t {
        *nodes = &node;
        return 1;
    };
    devwinsvc.fold = [](void*, OutlineNode* n) { folded.push_back(n->first); };
    showncolumns = mcbit(MC_OUTLINE);
    SendMessageW(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.cx / 2, c.cy / 2));       // row 0: no node
    SendMessageW(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.cx / 2, c.cy + c.cy / 2));  // row 1
    SendMessageW(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10 * c.cx, c.cy + c.cy / 2));  // in the text
    EXPECT_EQ(folded, std::vector<int32_t>{1});
    showncolumns = mcbit(MC_TSM);
    // the column sets the cursor over itself
    POINT p{1, 1};
    ClientToScreen(text, &p);
    SetCursorPos(p.x, p.y);
    EXPECT_EQ(SendMessageW(text, WM_SETCURSOR, reinterpret_cast<WPARAM>(text), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
}

}  // namespace
