// The rebuild-errors report shown in-program: its caption and lines, its
// layout when resized, its answers, and no dialog when pop-ups are suppressed.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "dialogcloser_win32.h"
#include "winshell/winrebuild.h"

namespace {

struct Seen {
    std::wstring caption, lines;
    RECT client{}, button{}, edit{};
    int five = 0;
    bool close = false;   // end it from its frame rather than its button
};
Seen seen;

RECT within(HWND d, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(d, id), &r);
    MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void look(HWND d) {
    wchar_t t[512] = {};
    GetWindowTextW(d, t, 512);
    seen.caption = t;
    GetDlgItemTextW(d, 101, t, 512);
    seen.lines = t;
    // made larger by hand: the layout follows
    SetWindowPos(d, nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(d, &seen.client);
    seen.button = within(d, 2);
    seen.edit = within(d, 101);
    HDC dc = GetDC(d);
    seen.five = MulDiv(5, GetDeviceCaps(dc, LOGPIXELSY), 96);
    ReleaseDC(d, dc);
    if (seen.close) PostMessageW(d, WM_CLOSE, 0, 0);
}

TEST(RebuildErr, TheReportShowsItsLinesAndKeepsItsButtonInTheCorner) {
    for (bool close : {false, true}) {
        seen = Seen{};
        seen.close = close;
        int r;
        {
            // a frame's close comes first; the command after it finds no dialog
            DialogCloser closer(close ? WPARAM(999) : WPARAM(2), look);
            r = rebuilderr_show(u"#.F (Form). Could not rebuild object\r\n#.G (Form). Unsupported object type");
            EXPECT_EQ(closer.answered(), 1);
        }
        EXPECT_EQ(r, close ? 0 : 1);
        EXPECT_EQ(seen.caption, L"Quorel Vessa-64 Load Error");
        EXPECT_EQ(seen.lines, L"#.F (Form). Could not rebuild object\r\n#.G (Form). Unsupported object type");
        EXPECT_EQ(seen.button.right, seen.client.right - seen.five);
        EXPECT_EQ(seen.button.bottom, seen.client.bottom - seen.five);
        EXPECT_EQ(seen.edit.top, MulDiv(25, seen.five, 5));
        EXPECT_EQ(seen.edit.bottom - seen.edit.top,
                  seen.client.bottom - MulDiv(35, seen.five, 5) - (seen.button.bottom - seen.button.top));
        EXPECT_EQ(seen.edit.right - seen.edit.left, seen.client.right - 2 * seen.five);
    }
    EXPECT_EQ(rebuilderrwindow, nullptr);
}

TEST(RebuildErr, WithPopUpsSuppressedNothingIsShownAndTheAnswerIsTwo) {
    const char16_t* given[] = {u"QUOREL_NOPOPUPS=1"};
    setcmditems(1, given);
    int r;
    {
        DialogCloser closer(2, look);
        r = rebuilderr_show(u"#.F (Form). Could not rebuild object");
        Sleep(100);
        EXPECT_EQ(closer.answered(), 0);
    }
    setcmditems(0, nullptr);
    EXPECT_EQ(r, 2);
}

}  // namespace
