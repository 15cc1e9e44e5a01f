// The Status window under Wine: output reaches its rich-text control in the
// colours of its classes, AddLine's count is -1 while it is closed, and the
// text survives when the pane is made again elsewhere (message 5139).
#include <windows.h>
#include <richedit.h>

#include <string>

#include <gtest/gtest.h>

#include "guiwinsetup.h"
#include "tools/status.h"
#include "tools/dock_win32.h"
#include "tools/statuswin_win32.h"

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
    StatusServices keep = statussvc;
    statuswin_install();
    bool autowas = status_setautoshow(false);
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
    } colours[] = {{0, RGB(255, 0, 0)}, {11, RGB(0, 128, 0)}, {24, RGB(0, 0, 255)}};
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
    statussvc = keep;
}

}  // namespace
