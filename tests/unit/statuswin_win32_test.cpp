// The Status window under Wine: output reaches its rich-text control in the
// colours of its classes (the scheme's once one is loaded), AddLine's count is -1 while it is closed, and the
// text survives when the pane is made again elsewhere (message 5139).
#include <windows.h>
#include <richedit.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "dialogcloser_win32.h"
#include "oofixture.h"
#include "appshell/schemes.h"
#include "appshell/w3task.h"
#include "guiwinsetup.h"
#include "reslib_win32.h"
#include "tools/status.h"
#include "tools/dock_win32.h"
#include "tools/statuswin_win32.h"
#include "winshell/wincells.h"

namespace {

std::wstring textof(HWND w) {
    std::wstring t(size_t(GetWindowTextLengthW(w)) + 1, L'\0');
    t.resize(size_t(GetWindowTextW(w, t.data(), int(t.size()))));
    return t;
}

// The colour of the character at pos of rich-text control t.
COLORREF colourat(HWND t, LONG pos) {
    SendMessageW(t, EM_SETSEL, pos, pos + 1);
    CHARFORMATW cf{};
    cf.cbSize = sizeof cf;
    SendMessageW(t, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf.crTextColor;
}

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

TEST(StatusWindow, OutputReachesTheWindowInItsColoursAndSurvivesReDocking) {
    ASSERT_NE(reslib_built(), nullptr);
    ResLibraryAs lib(reslib_built());
    StatusServices keep = statussvc;
    statuswin_install();
    bool autowas = status_setautoshow(false), loaded = editorcoloursloaded;
    editorcoloursloaded = false;
    ASSERT_EQ(statuswindow, nullptr);
    EXPECT_EQ(status_linecount(), -1) << "closed";
    statusprint(u"nowhere", SC_ERROR);

    dock_definepanes();
    HWND floatw = dock_show(nullptr, PANE_STATUS, nullptr);
    ASSERT_NE(floatw, nullptr);
    HWND text = GetDlgItem(floatw, 100), close = GetDlgItem(floatw, 2);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(close, nullptr) << "a floating Status window has its Close button";
    EXPECT_EQ(textof(close), L"&Close");
    EXPECT_EQ(GetWindowLongPtrW(text, GWL_STYLE) & (ES_READONLY | ES_MULTILINE), ES_READONLY | ES_MULTILINE);
    statusprint(u"error line", SC_ERROR);
    statusprint(u"note 𝛼 100%", SC_INFO);
    statusprint(u"warning", SC_WARN);
    statusprint(u"eight", SC_WARN2);  // not in the mask
    EXPECT_EQ(status_linecount(), 4);
    EXPECT_EQ(textof(text), L"error line\r\nnote \xD835\xDEFC 100%\r\nwarning\r\n");
    struct Case {
        LONG pos;
        COLORREF colour;
    } colours[] = {{0, RGB(255, 0, 0)}, {11, RGB(0, 255, 0)}, {24, RGB(0, 0, 255)}};
    for (const Case& c : colours) EXPECT_EQ(colourat(text, c.pos), c.colour) << c.pos;
    // the Close button stands 10 pixels in from the bottom-right corner
    RECT cr, br;
    GetClientRect(floatw, &cr);
    GetWindowRect(close, &br);
    MapWindowPoints(nullptr, floatw, reinterpret_cast<POINT*>(&br), 2);
    EXPECT_EQ(br.right, cr.right - 10);
    EXPECT_EQ(br.bottom, cr.bottom - 10);
    pump();
    EXPECT_TRUE(win_saveimage(floatw, "statusfloating.bmp", true));

    // docked: a child of a container, the old window's text moved into it
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 600,
                                400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND docked = status_create(0, 0, 580, 150, host, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(GetDlgItem(docked, 2), nullptr) << "no Close button while docked";
    EXPECT_EQ(SendMessageW(docked, 5139, reinterpret_cast<WPARAM>(floatw), reinterpret_cast<LPARAM>(docked)), 1);
    EXPECT_EQ(GetDlgItem(docked, 100), text) << "the same control";
    DestroyWindow(floatw);
    pump();
    EXPECT_EQ(statuswindow, docked);
    EXPECT_EQ(textof(GetDlgItem(docked, 100)), L"error line\r\nnote \xD835\xDEFC 100%\r\nwarning\r\n");
    RECT dr, tr;
    GetClientRect(docked, &dr);
    GetClientRect(text, &tr);
    EXPECT_EQ(tr.right, dr.right) << "the text fills a docked pane";
    statusprint(u"after", SC_ERROR);
    EXPECT_EQ(status_linecount(), 5);
    // a window of another thread or none is passed on untouched
    EXPECT_EQ(SendMessageW(docked, 5139, 12345, reinterpret_cast<LPARAM>(docked)), 0);
    pump();
    win_saveimage(host, "statusdocked.bmp", true);

    // ShowStatusOnError opens a closed window at the first output
    DestroyWindow(host);
    EXPECT_EQ(statuswindow, nullptr);
    status_setautoshow(true);
    statusprint(u"opened", SC_ERROR);
    ASSERT_NE(statuswindow, nullptr);
    EXPECT_EQ(textof(GetDlgItem(statuswindow, 100)), L"opened\r\n");
    // Close (command 2) destroys it
    SendMessageW(statuswindow, WM_COMMAND, 2, 0);
    EXPECT_EQ(statuswindow, nullptr);
    status_setautoshow(autowas);
    editorcoloursloaded = loaded;
    statussvc = keep;
}

// A scheme's colours for the three kinds of line and for the background of
// a window made after it.
TEST(StatusWindow, LinesAndANewWindowsBackgroundTakeTheSchemesColours) {
    ASSERT_NE(reslib_built(), nullptr);
    ResLibraryAs lib(reslib_built());
    StatusServices keep = statussvc;
    statuswin_install();
    bool autowas = status_setautoshow(false), loaded = editorcoloursloaded;
    SchemeColours kept = editorcolours;
    const uint8_t record[] = {4, 0, 0, 0, 101, 0x20, 200, 10, 20, 100, 0x20, 30, 140, 40, 102, 0x20, 50, 60, 170,
                              100, 0x40, 230, 220, 210};
    ASSERT_EQ(scheme_apply(record, sizeof record, &editorcolours), sizeof record);
    HWND w = status_create(100, 100, 500, 300, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(w, nullptr);
    HWND text = GetDlgItem(w, 100);
    statusprint(u"bad", SC_ERROR);
    statusprint(u"good", SC_INFO | SC_ERROR);
    statusprint(u"hmm", SC_WARN);
    struct Case {
        LONG pos;
        COLORREF colour;
    } colours[] = {{0, RGB(200, 10, 20)}, {4, RGB(30, 140, 40)}, {9, RGB(50, 60, 170)}};
    for (const Case& c : colours) EXPECT_EQ(colourat(text, c.pos), c.colour) << c.pos;
    // setting the background answers the one it had
    EXPECT_EQ(COLORREF(SendMessageW(text, EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3))), RGB(230, 220, 210));
    DestroyWindow(w);
    editorcolours = kept;
    editorcoloursloaded = loaded;
    status_setautoshow(autowas);
    statussvc = keep;
}

// What the Status window was sent while watched: the menu it was asked to
// add the pane items to (message 5155), and the menu it showed.
HMENU paneitemsmenu;
std::set<int> shownids;
bool autocheckshown;
WNDPROC watchedstatus;
LRESULT CALLBACK watchstatus(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == 5155) paneitemsmenu = reinterpret_cast<HMENU>(wp);
    return CallWindowProcW(watchedstatus, w, m, wp, lp);
}
// Notes the open menu's items and chooses its second ("Select All").
void CALLBACK choosesecond(HWND, UINT, UINT_PTR id, DWORD) {
    HWND p = FindWindowW(L"#32768", nullptr);
    if (!p || !IsWindowVisible(p)) return;
    KillTimer(nullptr, id);
    auto m = reinterpret_cast<HMENU>(SendMessageW(p, MN_GETHMENU, 0, 0));
    for (int i = 0, n = GetMenuItemCount(m); i < n; i++) shownids.insert(int(GetMenuItemID(m, i)));
    autocheckshown = GetMenuState(m, 32, MF_BYCOMMAND) & MF_CHECKED;
    PostMessageW(p, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(p, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(p, WM_KEYDOWN, VK_RETURN, 0);
}

std::wstring clipboardtext() {
    std::wstring t;
    if (!OpenClipboard(nullptr)) return t;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        t = static_cast<const wchar_t*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return t;
}

TEST(StatusWindow, TheContextMenuAndItsCommandsActOnTheText) {
    ASSERT_NE(reslib_built(), nullptr);
    ResLibraryAs lib(reslib_built());
    StatusServices keep = statussvc;
    statuswin_install();
    bool autowas = status_setautoshow(true);
    dock_definepanes();   // in any order of the tests
    HWND w = dock_show(nullptr, PANE_STATUS, nullptr);
    ASSERT_NE(w, nullptr);
    HWND text = GetDlgItem(w, 100);
    statusprint(u"alpha", SC_ERROR);
    statusprint(u"beta", SC_ERROR);
    SendMessageW(text, EM_SETSEL, 0, 0);
    watchedstatus = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchstatus)));
    SetTimer(nullptr, 0, 20, choosesecond);
    SendMessageW(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w), MAKELPARAM(-1, -1));
    pump();
    EXPECT_NE(paneitemsmenu, nullptr) << "offered to the docking framework first";
    for (int id : {2, 3, 4, 8, 16, 32}) EXPECT_TRUE(shownids.count(id)) << id;
    EXPECT_TRUE(autocheckshown) << "checked while ShowStatusOnError is on";
    DWORD from = 1, to = 0, allfrom = 1, allto = 0;
    SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    SendMessageW(text, EM_SETSEL, 0, -1);
    SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&allfrom), reinterpret_cast<LPARAM>(&allto));
    EXPECT_GT(allto, 0u);
    EXPECT_EQ(from, allfrom);
    EXPECT_EQ(to, allto) << "Select All chosen from the menu";

    // Copy puts the selection on the clipboard
    SendMessageW(w, WM_COMMAND, 8, 0);
    EXPECT_EQ(clipboardtext(), L"alpha\r\nbeta\r\n");
    // Clear Selection asks first: No keeps the text, Yes deletes the selection
    SendMessageW(text, EM_SETSEL, 0, 6);
    {
        DialogCloser no(IDNO);
        SendMessageW(w, WM_COMMAND, 4, 0);
        EXPECT_EQ(no.answered(), 1);
    }
    EXPECT_EQ(textof(text), L"alpha\r\nbeta\r\n");
    {
        DialogCloser yes(IDYES);
        SendMessageW(w, WM_COMMAND, 4, 0);
    }
    EXPECT_EQ(textof(text), L"beta\r\n");
    // Clear Contents empties it all, whatever is selected
    SendMessageW(text, EM_SETSEL, 0, 0);
    {
        DialogCloser yes(IDYES);
        SendMessageW(w, WM_COMMAND, 3, 0);
    }
    EXPECT_EQ(textof(text), L"");
    // 32 toggles ShowStatusOnError
    SendMessageW(w, WM_COMMAND, 32, 0);
    EXPECT_FALSE(status_autoshow());
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchedstatus));
    SendMessageW(w, WM_COMMAND, 2, 0);
    EXPECT_EQ(statuswindow, nullptr);
    status_setautoshow(autowas);
    statussvc = keep;
}

TEST(StatusWindow, IsNotMadeWithoutTheResourceLibrary) {
    ResLibraryAs none(nullptr);
    StatusServices keep = statussvc;
    statuswin_install();
    bool autowas = status_setautoshow(true);
    EXPECT_EQ(status_create(0, 0, 300, 200, nullptr, WS_OVERLAPPEDWINDOW), nullptr);
    EXPECT_EQ(dock_show(nullptr, PANE_STATUS, nullptr), nullptr);
    // output that would open it is lost without harm
    statusprint(u"lost", SC_ERROR);
    EXPECT_EQ(statuswindow, nullptr);
    EXPECT_EQ(status_linecount(), -1);
    status_setautoshow(autowas);
    statussvc = keep;
}

// The Status output's own window and font while a test measures in it:
// a proportional font, so that a width in blanks differs from a count of
// characters; output goes to the window, not to standard error.
class StatusMeasure {
public:
    StatusMeasure()
        : lib(reslib_built()), keep(statussvc), autowas(status_setautoshow(false)), ow(optionword),
          sessionfont(aplfonts[0]) {
        statuswin_install();
        optionword &= ~OW_CONSOLE;
        // the session's font, which the window gives its text control
        font = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, VARIABLE_PITCH, L"Arial");
        aplfonts[0] = font;
        w = status_create(40, 40, 700, 300, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        text = w ? GetDlgItem(w, 100) : nullptr;
    }
    ~StatusMeasure() {
        if (w) DestroyWindow(w);
        aplfonts[0] = sessionfont;
        DeleteObject(font);
        optionword = ow;
        status_setautoshow(autowas);
        statussvc = keep;
    }
    // The extent of text in the font, on the window's own context.
    LONG extent(const std::wstring& s) const {
        HDC dc = GetDC(w);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE z{};
        GetTextExtentPoint32W(dc, s.c_str(), int(s.size()), &z);
        SelectObject(dc, old);
        ReleaseDC(w, dc);
        return z.cx;
    }
    ResLibraryAs lib;
    StatusServices keep;
    bool autowas;
    uint32_t ow;
    HFONT sessionfont, font;
    HWND w, text;
};

TEST(StatusWindow, TextWidthsAreThoseOfItsTextControlsFont) {
    ASSERT_NE(reslib_built(), nullptr);
    StatusMeasure m;
    ASSERT_NE(m.text, nullptr);
    struct Case {
        const wchar_t* text;
        size_t count;
    } cases[] = {{L"W", 1}, {L"iiiiiiii", 8}, {L"WWWW", 2}, {L"line(2,7) : error AC0001: x", 27}, {L" ", 1}};
    for (const Case& c : cases) {
        LONG want = m.extent(std::wstring(c.text, c.count));
        EXPECT_EQ(status_textwidth(reinterpret_cast<const char16_t*>(c.text), c.count), want) << c.text;
    }
    EXPECT_NE(m.extent(L"iiiiiiii"), m.extent(L"WWWWWWWW")) << "the font is proportional";
    // the text control or the window gone: nothing to measure in
    DestroyWindow(m.text);
    EXPECT_EQ(status_textwidth(u"abc", 3), 0);
    DestroyWindow(m.w);
    m.w = nullptr;
    EXPECT_EQ(status_textwidth(u"abc", 3), 0);
    // a console shows a unit a column
    optionword |= OW_CONSOLE;
    EXPECT_EQ(status_textwidth(u"abc", 3), 3);
}

}  // namespace

// A script fixed with an error or a warning while the Status window shows
// its output: the caret under the failing column stands where the column is
// in the window's font, not where it would be in a console, and both lines
// are in the colour of their kind.
class StatusCaret : public OoFixture {
protected:
    void SetUp() override {
        OoFixture::SetUp();
        scripts();
    }
};

TEST_F(StatusCaret, StandsUnderTheColumnInTheWindowsFontInTheColourOfItsKind) {
    ASSERT_NE(reslib_built(), nullptr);
    StatusMeasure m;
    ASSERT_NE(m.text, nullptr);
    bool loaded = editorcoloursloaded;
    editorcoloursloaded = false;
    struct Case {
        const char* name;
        const char32_t* before;   // run first, its output set aside
        const char32_t* line;
        bool fails;
        int32_t cls;
    } cases[] = {
        {"error", nullptr, U"⎕FIX ':Require y9b' ':Namespace N' ':EndNamespace'", true, SC_ERROR},
        {"warning", U"⎕FIX ':Interface Shape' '∇r←Area' '∇' ':EndInterface'", U"⎕FIX ':Class Sq:Shape' ':EndClass'",
         false, SC_WARN},
    };
    for (const Case& c : cases) {
        if (c.before) EXPECT_EQ(run(c.before), 0u) << c.name;
        SetWindowTextW(m.text, L"");
        uint32_t e = run(c.line);
        std::wstring all = textof(m.text);
        EXPECT_EQ(e != 0, c.fails) << c.name << ": " << all;
        size_t end = all.find(L"\r\n");
        ASSERT_NE(end, std::wstring::npos) << c.name << ": " << all;
        size_t next = all.find(L"\r\n", end + 2);
        ASSERT_NE(next, std::wstring::npos) << c.name;
        std::wstring report = all.substr(0, end), caret = all.substr(end + 2, next - end - 2);
        ASSERT_FALSE(caret.empty()) << c.name;
        ASSERT_EQ(caret.back(), L'^') << c.name << ": " << caret;
        // the source line is quoted last, the report ending with a quote and a blank
        ASSERT_EQ(report.substr(report.size() - 2), L"\" ") << c.name;
        size_t blanks = caret.size() - 1, quoted = report.rfind(L'"', report.size() - 3) + 1,
               comma = report.find(L',');
        ASSERT_EQ(caret.find_first_not_of(L' '), blanks) << c.name;
        int col = _wtoi(report.c_str() + comma + 1);
        LONG upto = m.extent(report.substr(0, quoted + size_t(col))), blank = m.extent(L" ");
        EXPECT_LE(LONG(blanks) * blank, upto) << c.name;
        EXPECT_GT(LONG(blanks + 1) * blank, upto) << c.name << ": the caret stands under the column";
        EXPECT_NE(blanks, quoted + size_t(col)) << c.name << ": measured in the font, not counted";
        EXPECT_EQ(colourat(m.text, 0), status_colour(c.cls)) << c.name << ": the report line";
        EXPECT_EQ(colourat(m.text, LONG(end + caret.size())), status_colour(c.cls)) << c.name << ": the caret";
    }
    editorcoloursloaded = loaded;
}
