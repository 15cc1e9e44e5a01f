// The toolbar, the margin columns and the menus of the development windows,
// on a frame and an edit window of the test's own that the window manager's
// table describes.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/devmargin.h"
#include "appshell/devmenus.h"
#include "appshell/devtoolbar.h"
#include "appshell/w3task.h"
#include "graphics/imageobjs_win32.h"
#include "guiobj/kbshortcut.h"
#include "session/editbyname.h"
#include "winshell/winmargin.h"
#include "winshell/winmenuupd.h"
#include "winshell/wintoolbar.h"
#include "guiwinsetup.h"

namespace {

// What the fake window manager holds and was asked.
DevWindowInfo info;
std::vector<DevLine> lines;
std::u32string longtext(300, U'x');
DevName current;
std::vector<int32_t> codes, columns;
std::vector<std::pair<int32_t, uint32_t>> marks;
std::u32string searched;
uint32_t searchopts;
HWND editwin, framewin;
int closes;

bool fakeinfo(void* w, DevWindowInfo* out) {
    if (w != editwin) return false;
    *out = info;
    return true;
}
bool fakeline(void* w, int32_t row, DevLine* out) {
    if (w != editwin || row < 0 || row >= int32_t(lines.size())) return false;
    *out = lines[row];
    return true;
}
void fakemarks(void*, int32_t index, uint32_t m) { marks.push_back({index, m}); }
void fakecode(void*, int32_t code) { codes.push_back(code); }
void fakecolumn(void*, int32_t kind) { columns.push_back(kind); }
void fakesearch(void*, uint32_t opts, const char32_t* text, int32_t n) {
    searchopts = opts;
    if (text) searched.assign(text, n);
}
bool fakename(void*, DevName* out) {
    *out = current;
    return current.name != nullptr;
}
void fakeoption(void*, int32_t command) { codes.push_back(command); }
bool single;
bool singletrace() { return single; }
std::vector<OutlineNode> nodes;
std::vector<int32_t> folds;
int32_t fakeoutlines(void* w, OutlineNode** out) {
    *out = w == editwin && !nodes.empty() ? nodes.data() : nullptr;
    return *out ? int32_t(nodes.size()) : 0;
}
void fakefold(void*, OutlineNode* n) { folds.push_back(n->first); }
int32_t fakerowof(void* w, int32_t line) { return w == editwin && line < int32_t(lines.size()) ? line : -1; }

LRESULT CALLBACK frameproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && editwin) {
        toolbarcommand(editwin, LOWORD(wp), HIWORD(wp));
        return 0;
    }
    if (m == WM_CLOSE) {
        closes++;
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

class DevWindows : public testing::Test {
protected:
    void SetUp() override {
        saved = devwinsvc;
        devwinsvc = devwinsvc_standin;
        devwinsvc.info = fakeinfo;
        devwinsvc.line = fakeline;
        devwinsvc.setmarks = fakemarks;
        devwinsvc.runcode = fakecode;
        devwinsvc.togglecolumn = fakecolumn;
        devwinsvc.setsearch = fakesearch;
        devwinsvc.currentname = fakename;
        devwinsvc.option = fakeoption;
        devwinsvc.outlines = fakeoutlines;
        devwinsvc.fold = fakefold;
        devwinsvc.rowof = fakerowof;
        devwinsvc.windowbyid = [](int32_t id) -> void* { return id == 0 ? editwin : nullptr; };
        nodes.clear();
        folds.clear();
        savedsingle = devsingletrace;
        devsingletrace = singletrace;
        single = false;
        WNDCLASSW wc{};
        wc.lpfnWndProc = frameproc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DevTestFrame";
        wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        RegisterClassW(&wc);
        framewin = CreateWindowExW(0, L"DevTestFrame", L"Editor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 900, 400,
                                   nullptr, nullptr, wc.hInstance, nullptr);
        // the edit window in its container, as in a development form
        HWND container = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 40, 880, 300, framewin,
                                         reinterpret_cast<HMENU>(intptr_t(99)), wc.hInstance, nullptr);
        editwin = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 880, 300, container, nullptr,
                                  wc.hInstance, nullptr);
        info = {};
        info.kind = DW_TRACER;
        info.charwidth = 8;
        info.rowheight = 16;
        info.linenumberwidth = 6;
        lines.clear();
        codes.clear();
        columns.clear();
        marks.clear();
        searched.clear();
        searchopts = 0;
        current = {};
        closes = 0;
        setcmditems(0, nullptr);
        tsmreset();
    }
    void TearDown() override {
        if (HasFailure()) win_saveimage(framewin, "devwindows.bmp");
        DestroyWindow(framewin);
        editwin = framewin = nullptr;
        devwinsvc = saved;
        devsingletrace = savedsingle;
        kbsc_settables(nullptr, 0, nullptr, 0);
        tsmreset();
    }
    static std::vector<int> buttonids(HWND tb) {
        std::vector<int> ids;
        int n = int(SendMessageW(tb, TB_BUTTONCOUNT, 0, 0));
        for (int k = 0; k < n; k++) {
            TBBUTTON b{};
            SendMessageW(tb, TB_GETBUTTON, k, LPARAM(&b));
            ids.push_back(b.idCommand);
        }
        return ids;
    }
    static std::vector<int> rowids(std::initializer_list<std::pair<int, int>> spans) {
        std::vector<int> ids;
        for (auto [a, b] : spans)
            for (int i = a; i <= b; i++) ids.push_back(toolbarrows[i].id);
        return ids;
    }
    static RECT childrect(HWND parent, HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static RECT buttonrect(HWND tb, int id) {
        std::vector<int> ids = buttonids(tb);
        RECT r{};
        for (size_t k = 0; k < ids.size(); k++)
            if (ids[k] == id) SendMessageW(tb, TB_GETITEMRECT, k, LPARAM(&r));
        return r;
    }
    static std::wstring tip(HWND tb, int id) {
        NMTTDISPINFOW d{};
        HWND tips = reinterpret_cast<HWND>(SendMessageW(tb, TB_GETTOOLTIPS, 0, 0));

        d.hdr = {tips, UINT_PTR(id), UINT(TTN_GETDISPINFOW)};
        if (!tips || !toolbartooltip(editwin, &d.hdr)) return L"";
        return d.lpszText;
    }
    DevWindowService saved;
    bool (*savedsingle)();
};

TEST_F(DevWindows, ToolbarShowsTheButtonsOfTheWindowAndTheSearchGroup) {
    HWND tb = maketoolbar(framewin, editwin);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(GetDlgCtrlID(tb), 5);
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(tb, TB_GETIMAGELIST, 0, 0));
    EXPECT_EQ(ImageList_GetImageCount(images), 27) << "the BM_TRACE strip";
    EXPECT_EQ(buttonids(tb), rowids({{0, 13}, {17, 33}})) << "a tracer: rows 0-13 and the search group";
    EXPECT_EQ(tip(tb, 304), L"Quit this function");
    HWND box = GetDlgItem(tb, 312);
    ASSERT_NE(box, nullptr);
    RECT b = childrect(tb, box), first = buttonrect(tb, -2), last = buttonrect(tb, -10);
    EXPECT_EQ(b.left, first.left) << "over the reserved buttons";
    EXPECT_EQ(b.right, last.right);
    RECT button = buttonrect(tb, 300);
    EXPECT_EQ(button.bottom - button.top, b.bottom - b.top + 1) << "buttons as high as the box and 1";
    COMBOBOXINFO ci{};
    ci.cbSize = sizeof ci;
    ASSERT_TRUE(GetComboBoxInfo(box, &ci));
    wchar_t cue[32] = L"";
    SendMessageW(ci.hwndItem, EM_GETCUEBANNER, WPARAM(cue), 32);
    if (commoncontrols6()) EXPECT_EQ(std::wstring(cue), L"Search...") << "cue banners need the version 6 controls";
    EXPECT_EQ(GetDlgItem(tb, 310), nullptr) << "no stack list outside single trace";

    info.kind = DW_EDITOR;
    info.edittype = EDT_FUNCTION;
    info.searchopts = SO_CASE | SO_REGEX;
    info.columns = mcbit(MC_LINENUMBERS);
    filltoolbar(framewin, editwin);
    EXPECT_EQ(buttonids(tb), rowids({{11, 16}, {17, 32}})) << "a function editor: rows 11-16 and the search group";
    EXPECT_EQ(tip(tb, 304), L"Save changes and return");
    for (auto [id, on] : {std::pair{323, true}, {324, false}, {325, true}, {319, false}, {317, true}, {326, false}})
        EXPECT_EQ(SendMessageW(tb, TB_ISBUTTONCHECKED, id, 0) != 0, on) << id;

    info.kind = DW_TRACER;
    single = true;
    filltoolbar(framewin, editwin);
    HWND stack = GetDlgItem(tb, 310);
    ASSERT_NE(stack, nullptr) << "single trace: the stack list";
    EXPECT_EQ(childrect(tb, stack).left, buttonrect(tb, 310).left);
    info.kind = DW_EDITOR;
    filltoolbar(framewin, editwin);
    EXPECT_EQ(GetDlgItem(tb, 310), nullptr) << "an editor drops it";
}

TEST_F(DevWindows, ToolbarButtonsSendTheirCommands) {
    info.kind = DW_EDITOR;
    info.edittype = EDT_FUNCTION;
    HWND tb = maketoolbar(framewin, editwin);
    ASSERT_NE(tb, nullptr);
    HWND box = GetDlgItem(tb, 312);
    SetWindowTextW(box, L"abc\U0001D400");
    struct Row {
        int id;
        std::vector<int32_t> codes;
    } rows[] = {{304, {-7}}, {315, {-94}}, {316, {-95}}, {300, {-4}}, {313, {-39}}, {314, {-40}}};
    for (const Row& r : rows) {
        codes.clear();
        EXPECT_EQ(toolbarcommand(editwin, r.id, BN_CLICKED), 1) << r.id;
        EXPECT_EQ(codes, r.codes) << r.id;
    }
    EXPECT_EQ(searched, U"abc\U0001D400") << "the search text as 32-bit characters";
    EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 1) << "searched once, kept once";
    SetWindowTextW(box, L"def");
    toolbarcommand(editwin, 313, BN_CLICKED);
    EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 2);
    SendMessageW(box, CB_SETCURSEL, 1, 0);
    toolbarcommand(editwin, 312, CBN_SELCHANGE);
    EXPECT_EQ(searched, U"abc\U0001D400") << "a history entry chosen";
    EXPECT_EQ(toolbarcommand(editwin, 999, BN_CLICKED), 0) << "not a button";
    EXPECT_EQ(toolbarcommand(editwin, 317, BN_CLICKED), 1);
    EXPECT_EQ(columns, std::vector<int32_t>{MC_LINENUMBERS});
    info.searchopts = SO_WORD;
    SendMessageW(tb, TB_CHECKBUTTON, 323, TRUE);
    toolbarcommand(editwin, 323, BN_CLICKED);
    EXPECT_EQ(searchopts, SO_WORD | SO_CASE);
    SendMessageW(tb, TB_CHECKBUTTON, 324, FALSE);
    toolbarcommand(editwin, 324, BN_CLICKED);
    EXPECT_EQ(searchopts, 0u);

    // Enter in the search field searches forward, Shift+Enter backward; the quit key closes
    COMBOBOXINFO ci{};
    ci.cbSize = sizeof ci;
    ASSERT_TRUE(GetComboBoxInfo(box, &ci));
    SetWindowTextW(box, L"");
    SendMessageW(ci.hwndItem, WM_CHAR, 'q', 0);
    EXPECT_EQ(searched, U"q") << "typing searches as it goes, through the toolbar";
    codes.clear();
    SendMessageW(ci.hwndItem, WM_KEYDOWN, VK_RETURN, 0);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(ci.hwndItem, WM_KEYDOWN, VK_RETURN, 0);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(codes, (std::vector<int32_t>{-39, -40}));
    static const KbShortcut quit[] = {{u"QT", -7, u"Quit", VK_ESCAPE, 0, 0, VK_ESCAPE, 0, 0}};
    kbsc_settables(quit, 1, nullptr, 0);
    SendMessageW(ci.hwndItem, WM_KEYDOWN, VK_ESCAPE, 0);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    EXPECT_EQ(closes, 1);

    if (commoncontrols6()) {
        ShowWindow(framewin, SW_SHOWNOACTIVATE);
        setsearchcount(editwin, 0);
        UpdateWindow(box);
        HDC dc = GetWindowDC(box);
        EXPECT_EQ(GetPixel(dc, 0, 4), RGB(196, 0, 0)) << "a search that found nothing";
        setsearchcount(editwin, -1);
        UpdateWindow(box);
        EXPECT_NE(GetPixel(dc, 0, 4), RGB(196, 0, 0)) << "no search, no frame";
        ReleaseDC(box, dc);
    }
}

// A 32-bit canvas the margin paints on.
struct Canvas {
    HDC dc;
    HBITMAP bm, old;
    uint32_t* px;
    int w, h;
    Canvas(int width, int height, uint32_t fill) : w(width), h(height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&px), nullptr, 0);
        old = HBITMAP(SelectObject(dc, bm));
        for (int i = 0; i < w * h; i++) px[i] = fill;
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    uint32_t at(int x, int y) {
        GdiFlush();
        return px[y * w + x] & 0xFFFFFF;
    }
};

TEST_F(DevWindows, StopColumnWidthMarksAndClicks) {
    lines = {{0, 0, LK_ALLMARKS, 0, nullptr, 0, nullptr}, {1, LF_STOP | LF_MONITOR, LK_ALLMARKS, 0, nullptr, 0, nullptr},
             {2, 0, LK_STOPONLY, 0, nullptr, 0, nullptr}};
    EXPECT_EQ(tsmwidth(editwin), 4) << "three sub-columns at a character width of 8";
    int32_t subw = 0;
    EXPECT_EQ(tsmsubwidth(editwin, &subw), 16);
    EXPECT_EQ(subw, 10);
    EXPECT_EQ(tsmwidth(nullptr), 0) << "no such window";

    ShowWindow(framewin, SW_SHOWNOACTIVATE);
    UpdateWindow(framewin);
    ValidateRect(editwin, nullptr);
    tsminvalidate(editwin, 0);
    RECT dirty{};
    GetUpdateRect(editwin, &dirty, FALSE);
    EXPECT_EQ(dirty.left, 0);
    EXPECT_EQ(dirty.right, 30) << "the column less its last two pixels";
    ValidateRect(editwin, nullptr);
    EXPECT_EQ(tsmtoggleview(61584), intptr_t(LF_STOP | LF_MONITOR)) << "the trace sub-column off";
    EXPECT_TRUE(GetUpdateRect(editwin, nullptr, FALSE)) << "the window repaints";
    EXPECT_EQ(tsmwidth(editwin), 3);
    tsmtoggleview(61584);
    ValidateRect(editwin, nullptr);

    // the stop cell of line 0 is x 10-19, y 0-15
    auto click = [](std::vector<POINT> moves, POINT up) {
        for (POINT p : moves) PostMessageW(editwin, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        PostMessageW(editwin, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
        marks.clear();
        return tsmclick(editwin, 15, 8, 0);
    };
    WNDPROC before = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(editwin, GWLP_WNDPROC));
    EXPECT_EQ(click({{50, 8}}, {50, 8}), 1);
    EXPECT_TRUE(marks.empty()) << "pressed, moved out and released: no change";
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(editwin, GWLP_WNDPROC)), before) << "the tracking is undone";
    EXPECT_EQ(GetCapture(), nullptr);
    click({{50, 8}, {12, 4}}, {12, 4});
    EXPECT_EQ(marks, (std::vector<std::pair<int32_t, uint32_t>>{{0, LF_STOP}})) << "back in before the release";
    click({}, {15, 8});
    EXPECT_EQ(marks, (std::vector<std::pair<int32_t, uint32_t>>{{0, LF_STOP}}));
    marks.clear();
    PostMessageW(editwin, WM_LBUTTONUP, 0, MAKELPARAM(5, 20));
    EXPECT_EQ(tsmclick(editwin, 5, 24, 0), 1) << "the trace cell of line 1";
    EXPECT_EQ(marks, (std::vector<std::pair<int32_t, uint32_t>>{{1, LF_STOP | LF_MONITOR | LF_TRACE}}));
    EXPECT_EQ(tsmclick(editwin, 5, 40, 0), 0) << "line 2 takes no trace";
    EXPECT_EQ(tsmclick(editwin, 5, 100, 0), 0) << "past the text";

    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    EXPECT_EQ(tsmcursor(editwin, 15, 40, 0), 1);
    EXPECT_EQ(GetCursor(), arrow) << "a tracer not showing the script takes no stop there";
    info.kind = DW_EDITOR;
    tsmcursor(editwin, 5, 40, 0);
    EXPECT_EQ(GetCursor(), arrow) << "a stop-only line's trace sub-column";
    tsmcursor(editwin, 25, 40, 0);
    EXPECT_EQ(GetCursor(), arrow) << "and its monitor sub-column";
    tsmcursor(editwin, 15, 40, 0);
    HCURSOR stop = GetCursor();
    EXPECT_NE(stop, arrow) << "its stop sub-column";
    EXPECT_NE(stop, nullptr);
    tsmcursor(editwin, 5, 8, 0);
    EXPECT_NE(GetCursor(), stop) << "the trace cursor is another";
    EXPECT_NE(GetCursor(), arrow);

    // line 1's squares: stop x 10-18, monitor x 20-28, y 19-27
    Canvas c(40, 48, 0x808080);
    tsmpaint(editwin, c.dc, 1, 0);
    EXPECT_EQ(c.at(14, 23), 0xFF0000u) << "the stop mark is red";
    EXPECT_EQ(c.at(10, 19), 0x808080u) << "a disc in its square";
    EXPECT_EQ(c.at(5, 23), 0x808080u) << "no trace mark";
    EXPECT_EQ(c.at(26, 25), 0xFFFFFFu) << "the monitor mark is white";
    EXPECT_EQ(c.at(24, 22), 0u) << "with clock hands";
    EXPECT_EQ(c.at(23, 23), 0u);
    EXPECT_EQ(c.at(14, 7), 0x808080u) << "line 0 has no marks";
}

// The cell tracking without waiting: its routines as the pointer crosses
// the cell, one tracking at a time, ended by the end message.
TEST_F(DevWindows, CellTrackingCallsItsRoutinesAndEnds) {
    struct Counts {
        int enter, leave, up, moves, endenter;
    } n{};
    CellTrack t{};
    t.cell = {10, 0, 20, 16};
    t.enter = [](void* c) { return static_cast<Counts*>(c)->enter++, static_cast<Counts*>(c)->endenter; };
    t.leave = [](void* c) { return static_cast<Counts*>(c)->leave++, 0; };
    t.up = [](void* c) { return static_cast<Counts*>(c)->up++, 0; };
    t.move = [](void* c, int32_t, int32_t) { return static_cast<Counts*>(c)->moves++, 0; };
    t.ctx = &n;
    t.options = 1;
    WNDPROC before = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(editwin, GWLP_WNDPROC));
    ASSERT_TRUE(celltrack_run(editwin, t, {15, 8}));
    EXPECT_EQ(GetCapture(), editwin);
    EXPECT_FALSE(celltrack_run(editwin, t, {15, 8})) << "one tracking at a time";
    SendMessageW(editwin, WM_MOUSEMOVE, 0, MAKELPARAM(30, 8));
    SendMessageW(editwin, WM_MOUSEMOVE, 0, MAKELPARAM(31, 8));
    SendMessageW(editwin, WM_MOUSEMOVE, 0, MAKELPARAM(12, 8));
    EXPECT_EQ(n.leave, 1);
    EXPECT_EQ(n.enter, 1) << "each crossing once";
    EXPECT_EQ(n.moves, 3);
    EXPECT_EQ(SendMessageW(editwin, WM_TRACKEND, 0, 0), 1);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(editwin, GWLP_WNDPROC)), before);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(n.up, 0);

    // option 4: enter at the start; its non-zero answer ends the tracking at once
    n = {};
    n.endenter = 1;
    t.options = 5;
    ASSERT_TRUE(celltrack_run(editwin, t, {15, 8}));
    EXPECT_EQ(n.enter, 1);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(editwin, GWLP_WNDPROC)), before);
    EXPECT_TRUE(celltrack_run(editwin, t, {50, 8})) << "started outside: no enter";
    EXPECT_EQ(n.enter, 1);
    SendMessageW(editwin, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(editwin, GWLP_WNDPROC)), before) << "cancelled";
}

TEST_F(DevWindows, CompilerErrorsAndLongLines) {
    lines = {{0, LF_LONG, LK_ALLMARKS, 2, longtext.c_str(), 300, u"a reason"},
             {1, 0, LK_ALLMARKS, 0, U"short", 5, nullptr}};
    NMTTDISPINFOW d{};
    EXPECT_EQ(compiletip(editwin, 0, 4, &d), 2);
    EXPECT_EQ(std::wstring(d.lpszText), L"Optimisation failed:\na reason");
    EXPECT_EQ(compiletip(editwin, 0, 20, &d), 0);
    EXPECT_EQ(std::wstring(d.lpszText), L"") << "a compiled line has no tip";
    Canvas c(100, 32, 0xFFFFFF);
    compilepaint(editwin, c.dc, 0, 0, 8);
    compilepaint(editwin, c.dc, 1, 0, 8);
    EXPECT_EQ(c.at(4, 8), 0xFF0000u);
    EXPECT_EQ(c.at(4, 24), 0xFFFFFFu);
    longlinepaint(editwin, c.dc, 0, 90);
    longlinepaint(editwin, c.dc, 1, 90);
    EXPECT_EQ(c.at(88, 8), 0u) << "the arrow's tip, inverted";
    EXPECT_EQ(c.at(84, 12), 0u) << "its widest stroke";
    EXPECT_EQ(c.at(88, 24), 0xFFFFFFu) << "a short line has none";

    ShowWindow(framewin, SW_SHOWNOACTIVATE);
    HWND pop = linepopup(editwin, 0);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(linepopupwindow, pop);
    EXPECT_EQ(linepopup(editwin, 0), nullptr) << "one at a time";
    EXPECT_EQ(HWND(GetWindowLongPtrW(pop, 0)), editwin);
    EXPECT_EQ(GetWindowLongPtrW(pop, sizeof(LONG_PTR)), 0);
    RECT r;
    GetWindowRect(pop, &r);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(pop, MONITOR_DEFAULTTONEAREST), &mi);
    PopupPlace want = linepopupplace(6 + 300 + 2, 8, 16, 0, 0, 0, mi.rcWork.left, mi.rcWork.right);
    EXPECT_EQ(r.right - r.left, want.width);
    EXPECT_EQ(r.bottom - r.top, want.height);
    EXPECT_GT(want.rows, 1) << "the long line wraps";
    EXPECT_EQ(GetCapture(), pop);
    char32_t text[400];
    EXPECT_EQ(linepopuptext(editwin, 0, text, 400), 306);
    EXPECT_EQ(std::u32string(text, 8), U"[0]   xx") << "the prefix padded to the line numbers' width";
    EXPECT_EQ(linepopuptext(editwin, 0, text, 10), 9) << "cut to the room";
    EXPECT_EQ(linepopuptext(editwin, 5, text, 400), 0) << "no such line";
    SendMessageW(pop, WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(IsWindow(pop)) << "the release closes it";
    EXPECT_EQ(linepopupwindow, nullptr);
}

// Keys typed while the line pop-up is up go nowhere; after it they reach the focus.
TEST_F(DevWindows, KeysTypedUnderTheLinePopupAreSwallowed) {
    lines = {{0, LF_LONG, LK_ALLMARKS, 0, longtext.c_str(), 40, nullptr}};
    HWND field = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, framewin, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ShowWindow(framewin, SW_SHOW);
    SetForegroundWindow(framewin);
    SetFocus(field);
    auto type = [](WORD vk) {
        std::vector<INPUT> in;
        addkey(&in, vk, false);
        addkey(&in, vk, true);
        SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
        for (int t = 0; t < 20; t++) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            Sleep(5);
        }
    };
    auto text = [field] {
        wchar_t t[16] = L"";
        GetWindowTextW(field, t, 16);
        return std::wstring(t);
    };
    type('A');
    ASSERT_EQ(text(), L"a") << "the field takes keys";
    HWND pop = linepopup(editwin, 0);
    ASSERT_NE(pop, nullptr);
    type('B');
    EXPECT_EQ(text(), L"a") << "swallowed under the pop-up";
    SendMessageW(pop, WM_LBUTTONUP, 0, 0);
    SetFocus(field);
    type('C');
    EXPECT_EQ(text(), L"ac") << "the hook is gone with the pop-up";
}

TEST_F(DevWindows, OutlineBoxesFoldAndFollowThePointer) {
    for (int32_t k = 0; k < 12; k++) lines.push_back({k, 0, LK_ALLMARKS, 0, nullptr, 0, nullptr});
    nodes = {{0, 3, 1, false, 0}, {5, 7, 1, true, 0}, {9, 9, OK_FIELD, false, 0}, {11, 11, 1, false, 0}};
    auto paint = [] {
        auto* c = new Canvas(16, 12 * 16, 0xFFFFFF);
        outlinepaint(editwin, c->dc, 0);
        return c;
    };
    auto dark = [](Canvas* c, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += c->at(x, y) == 0;
        return n;
    };
    Canvas* c = paint();
    // the open block at row 0: box x 4-11, y 5-12, its "-" at y 9, its line down x 8 to y 62
    EXPECT_EQ(c->at(4, 9), 0u) << "the box";
    EXPECT_EQ(c->at(7, 9), 0u) << "the minus";
    EXPECT_EQ(c->at(8, 7), 0xFFFFFFu) << "no upright: it is open";
    EXPECT_EQ(c->at(8, 30), 0u) << "its line down";
    EXPECT_EQ(c->at(10, 62), 0u) << "and to the right at its last row";
    // the folded block at row 5: box y 85-92, a "+"
    EXPECT_EQ(c->at(8, 87), 0u) << "folded shows plus";
    EXPECT_EQ(c->at(8, 100), 0xFFFFFFu) << "and no line";
    EXPECT_GT(dark(c, 5, 150, 11, 156), 0) << "a field's box holds its letter";
    EXPECT_EQ(c->at(4, 153), 0u);
    EXPECT_EQ(dark(c, 0, 176, 16, 192), 0) << "a single line that is no field has no box";
    int plain = dark(c, 0, 80, 16, 96);
    delete c;

    EXPECT_EQ(outlinenodeat(editwin, 5 * 16 + 3), &nodes[1]);
    EXPECT_EQ(outlinenodeat(editwin, 6 * 16 + 3), nullptr) << "no node starts on line 6";
    outlinehot(editwin, 0, 5 * 16 + 3);
    EXPECT_EQ(nodes[1].state & OS_HOT, OS_HOT);
    c = paint();
    EXPECT_GT(dark(c, 0, 80, 16, 96), plain) << "the hot box has the thick pen";
    delete c;
    outlinehot(editwin, 0, 4);
    EXPECT_EQ(nodes[1].state & OS_HOT, 0u) << "one hot node at a time";
    EXPECT_EQ(nodes[0].state & OS_HOT, OS_HOT);
    outlineleave(editwin);
    EXPECT_EQ(nodes[0].state & OS_HOT, 0u);
    // the pointer over the column, then out of the window from it: no hot node stays
    info.columns |= mcbit(MC_OUTLINE);
    RECT client;
    GetClientRect(editwin, &client);
    MarginColumn o = margincolumn(info, tsmwidth(editwin), compilewidth(), client.right, MC_OUTLINE);
    ASSERT_EQ(o.kind, MC_OUTLINE);
    EXPECT_TRUE(marginmouse(editwin, WM_MOUSEMOVE, o.left + 2, 5 * 16 + 3));
    EXPECT_EQ(nodes[1].state & OS_HOT, OS_HOT);
    EXPECT_FALSE(marginmouse(editwin, WM_MOUSELEAVE, 0, 0));
    EXPECT_EQ(nodes[1].state & OS_HOT, 0u) << "left hot when the pointer left the window";
    EXPECT_TRUE(marginmouse(editwin, WM_MOUSEMOVE, o.left + 2, 5 * 16 + 3));
    EXPECT_EQ(nodes[1].state & OS_HOT, OS_HOT) << "hot again as the pointer comes back";
    outlineleave(editwin);
    outlinetoggle(editwin, 0, 5 * 16 + 8);
    outlinetoggle(editwin, 0, 6 * 16 + 8);
    EXPECT_EQ(folds, std::vector<int32_t>{5});
}

std::wstring itemtext(HMENU m, UINT id) {
    wchar_t t[300] = L"";
    GetMenuStringW(m, id, t, 300, MF_BYCOMMAND);
    return t;
}
bool grayed(HMENU m, UINT id) { return GetMenuState(m, id, MF_BYCOMMAND) & MF_GRAYED; }
bool checked(HMENU m, UINT id) { return GetMenuState(m, id, MF_BYCOMMAND) & MF_CHECKED; }

TEST_F(DevWindows, MenusFollowTheWindow) {
    for (int res : {1201, 1211}) {
        HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(res));
        ASSERT_NE(bar, nullptr) << res;
        HMENU edit = GetSubMenu(bar, 1);
        info.kind = DW_SESSION;
        info.canundo = info.canredo = info.selection = true;
        menuupdate(editwin, edit, findmenuitem);
        EXPECT_EQ(itemtext(edit, 61467), L"&Back") << res;
        EXPECT_EQ(itemtext(edit, 61468), L"&Fwd");
        EXPECT_TRUE(grayed(edit, 61523)) << "no Select All in the session";
        info.kind = DW_EDITOR;
        info.edittype = EDT_FUNCTION;
        static const KbShortcut undo[] = {{u"BK", -35, u"Back", 'Z', 2, 0, 'Z', 2, 0}};
        kbsc_settables(undo, 1, nullptr, 0);
        menuupdate(editwin, edit, findmenuitem);
        EXPECT_EQ(itemtext(edit, 61467).substr(0, 6), L"&Undo\t") << "with its shortcut";
        EXPECT_NE(itemtext(edit, 61467).find(L"Z"), std::wstring::npos);
        EXPECT_EQ(itemtext(edit, 61468), L"&Redo") << "no shortcut bound";
        EXPECT_FALSE(grayed(edit, 61523));
        kbsc_settables(nullptr, 0, nullptr, 0);
        DestroyMenu(bar);
    }
    HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1201));
    HMENU view = GetSubMenu(bar, 4);
    const char16_t* items[] = {u"TraceStopMonitor=64"};
    setcmditems(1, items);
    tsmreset();
    info.columns = mcbit(MC_COMPILE);
    menuupdate(editwin, view, findmenuitem);
    EXPECT_FALSE(checked(view, 61584));
    EXPECT_TRUE(checked(view, 61585)) << "the stop sub-column shown";
    EXPECT_FALSE(checked(view, 61586));
    EXPECT_TRUE(checked(view, 61618));
    EXPECT_TRUE(grayed(view, 61607)) << "no outlining";
    DestroyMenu(bar);

    HMENU session = CreatePopupMenu();
    AppendMenuW(session, MF_STRING, 61527, L"Stop on line %i of %s");
    current = {u"foo", 3, 3, nullptr};
    EXPECT_TRUE(stopcaption(editwin, session, findmenuitem));
    EXPECT_EQ(itemtext(session, 61527), L"Stop on line 3 of foo");
    EXPECT_FALSE(grayed(session, 61527));
    current = {u"goo", 3, 17, nullptr};
    EXPECT_TRUE(stopcaption(editwin, session, findmenuitem));
    EXPECT_EQ(itemtext(session, 61527), L"Stop on line 17 of goo") << "from the template again";
    current = {u"v", 2, 0, nullptr};
    EXPECT_FALSE(stopcaption(editwin, session, findmenuitem)) << "a variable";
    EXPECT_EQ(itemtext(session, 61527), L"Stop");
    EXPECT_TRUE(grayed(session, 61527));
    AppendMenuW(session, MF_STRING, 61528, L"Help on %s");
    current = {u"v", 2, 0, u"⎕IO"};
    EXPECT_TRUE(helpcaption(editwin, session, findmenuitem));
    EXPECT_EQ(itemtext(session, 61528), L"Help on ⎕IO");
    current = {};
    EXPECT_FALSE(helpcaption(editwin, session, findmenuitem));
    EXPECT_EQ(itemtext(session, 61528), L"Help");
    DestroyMenu(session);

    // every item keeps its own template while its menu lives, however many
    // menus carry one; a menu made anew reads its own
    std::vector<HMENU> menus;
    for (int k = 0; k < 12; k++) {
        menus.push_back(CreatePopupMenu());
        AppendMenuW(menus.back(), MF_STRING, 61527, (L"Stop " + std::to_wstring(k) + L" at %i of %s").c_str());
    }
    for (const char16_t* name : {u"foo", u"goo"}) {
        current = {name, 3, 5, nullptr};
        for (int k = 0; k < 12; k++) {
            EXPECT_TRUE(stopcaption(editwin, menus[k], findmenuitem)) << k;
            std::u16string n(name);
            EXPECT_EQ(itemtext(menus[k], 61527), L"Stop " + std::to_wstring(k) + L" at 5 of " +
                                                     std::wstring(n.begin(), n.end()))
                << k;
        }
    }
    for (HMENU m : menus) DestroyMenu(m);

    // an item whose caption is set anew, as a new menu given a destroyed
    // menu's handle shows it, reads its own template, not the one kept
    HMENU first = CreatePopupMenu();
    AppendMenuW(first, MF_STRING, 61527, L"Stop on line %i of %s");
    current = {u"foo", 3, 3, nullptr};
    EXPECT_TRUE(stopcaption(editwin, first, findmenuitem));
    MENUITEMINFOW anew{};
    anew.cbSize = sizeof anew;
    anew.fMask = MIIM_STRING;
    anew.dwTypeData = const_cast<wchar_t*>(L"Halt at %i in %s");
    SetMenuItemInfoW(first, 61527, FALSE, &anew);
    EXPECT_TRUE(stopcaption(editwin, first, findmenuitem));
    EXPECT_EQ(itemtext(first, 61527), L"Halt at 3 in foo");
    current = {u"goo", 3, 4, nullptr};
    EXPECT_TRUE(stopcaption(editwin, first, findmenuitem));
    EXPECT_EQ(itemtext(first, 61527), L"Halt at 4 in goo") << "the new template kept";
    DestroyMenu(first);
    // the destroyed menu's handle, when the system hands it on before any lookup
    std::vector<HMENU> made;
    while (made.size() < 64 && (made.empty() || made.back() != first)) made.push_back(CreatePopupMenu());
    if (made.back() == first) {
        AppendMenuW(first, MF_STRING, 61527, L"Line %i of %s");
        EXPECT_TRUE(stopcaption(editwin, first, findmenuitem));
        EXPECT_EQ(itemtext(first, 61527), L"Line 4 of goo") << "a reused handle";
    }
    for (HMENU m : made) DestroyMenu(m);
    current = {};

    codes.clear();
    EXPECT_EQ(editormenucommand(editwin, 61471), 1);
    EXPECT_EQ(editormenucommand(editwin, 61517), 1);
    EXPECT_EQ(editormenucommand(editwin, 61537), 1);
    EXPECT_EQ(codes, (std::vector<int32_t>{-32, -104, 61537}));
    // a command neither knows goes to the session's handler, which answers it,
    // and is not handed back (no loop between the two)
    EXPECT_EQ(editormenucommand(editwin, 61999), 1);
    EXPECT_EQ(codes.size(), 3u);
    HMENU tsm = LoadMenuW(GetModuleHandleW(nullptr), L"TSMMenu");
    ASSERT_NE(tsm, nullptr);
    tsmmenuchecks(GetSubMenu(tsm, 0));
    EXPECT_TRUE(checked(GetSubMenu(tsm, 0), 61585));
    EXPECT_FALSE(checked(GetSubMenu(tsm, 0), 61584));
    DestroyMenu(tsm);
    EXPECT_NE(LoadMenuW(GetModuleHandleW(nullptr), L"OutlinePopup"), nullptr);
    HACCEL accel = LoadAcceleratorsW(GetModuleHandleW(nullptr), L"Accel");
    ASSERT_NE(accel, nullptr);
    ACCEL keys[4] = {};
    ASSERT_EQ(CopyAcceleratorTableW(accel, keys, 4), 1);
    EXPECT_EQ(keys[0].cmd, 61485) << "Ctrl+Break interrupts";
    EXPECT_EQ(keys[0].key, VK_CANCEL);
    EXPECT_EQ(keys[0].fVirt & (FVIRTKEY | FCONTROL), FVIRTKEY | FCONTROL);
}

}  // namespace
