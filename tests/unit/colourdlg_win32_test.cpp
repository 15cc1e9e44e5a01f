// The colour scheme dialog on live windows: opened and closed by its
// command, a click on a background's area selecting its element, a colour
// chosen repainting the picture, and Apply then Cancel keeping the colours.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "appshell/msgbox.h"
#include "appshell/schemes.h"
#include "appshell/sesscmd.h"
#include "appshell/w3task.h"
#include "reslib_win32.h"
#include "session/sesslog.h"
#include "tools/colorpick_win32.h"
#include "tools/colourdlg.h"
#include "tools/colourdlg_win32.h"
#include "tools/schemes_win32.h"
#include "winshell/winsesscmd.h"

namespace {

std::wstring text(HWND w, int id) {
    wchar_t t[256];
    GetDlgItemTextW(w, id, t, 256);
    return t;
}

std::wstring statuspart(HWND d, int part) {
    wchar_t t[256] = {};
    SendDlgItemMessageW(d, CD_STATUS, SB_GETTEXTW, WPARAM(part), LPARAM(t));
    return t;
}

class ColourDialogWindows : public ::testing::Test {
protected:
    ResLibraryAs lib{reslib_built()};
    BoxServices savedbox;
    SchemeServices savedschemes;
    ColourElement savedrows[COLOURELEMENTS];
    SchemeColours savededitor;
    void SetUp() override {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        ASSERT_NE(reslib_built(), nullptr);
        savedbox = boxsvc;
        savedschemes = schemesvc;
        std::memcpy(savedrows, colourelements, sizeof savedrows);
        savededitor = editorcolours;
        boxsvc.show = [](void*, const char16_t*, const char16_t*, uint32_t) { return int(BOX_YES); };
        schemes_install();
        schemesvc.recolour = nullptr;
        schemesinglebcol = false;
    }
    void TearDown() override {
        if (colours_window()) DestroyWindow(colours_window());
        boxsvc = savedbox;
        schemesvc = savedschemes;
        std::memcpy(colourelements, savedrows, sizeof savedrows);
        editorcolours = savededitor;
        schemesinglebcol = true;
    }
    static void pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    static void choose(HWND d, int button, COLORREF c) { SendMessageW(d, CPN_CHOSEN, WPARAM(button), LPARAM(&c)); }
};

TEST_F(ColourDialogWindows, TheCommandOpensItAndASecondOneClosesIt) {
    HWND d = colours_toggle(nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(colours_window(), d);
    HWND tabs = GetDlgItem(d, CD_TABS);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 4);
    wchar_t caption[32];
    TCITEMW it{TCIF_TEXT};
    it.pszText = caption;
    it.cchTextMax = 32;
    SendMessageW(tabs, TCM_GETITEMW, 2, LPARAM(&it));
    EXPECT_EQ(std::wstring(caption), L"Session/Trace");
    // clean: nothing to apply or cancel
    EXPECT_EQ(text(d, IDOK), L"C&lose");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, CD_APPLY)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDCANCEL)));
    for (int id : {CD_SCHEMES, CD_HOTKEY, CD_SAVEAS, CD_DELETE, CD_FORE, CD_BACK, CD_ELEMENTS, CD_STATUS})
        EXPECT_NE(GetDlgItem(d, id), nullptr) << id;
    EXPECT_EQ(colours_toggle(nullptr), nullptr);
    EXPECT_EQ(colours_window(), nullptr);
    EXPECT_FALSE(IsWindow(d));
}

TEST_F(ColourDialogWindows, TheSessionActionOpensAndClosesIt) {
    SessCmdServices saved = sesscmdsvc;
    LogServices savedlog = logsvc;
    winsesscmd_install();
    EXPECT_EQ(sessioncommand(nullptr, 61502, 1), 1);
    HWND d = colours_window();
    EXPECT_NE(d, nullptr);
    EXPECT_EQ(sessioncommand(nullptr, 61502, 1), 1);
    EXPECT_EQ(colours_window(), nullptr);
    EXPECT_FALSE(d && IsWindow(d));
    sesscmdsvc = saved;
    logsvc = savedlog;
}

TEST_F(ColourDialogWindows, ABackgroundsAreaSelectsItsElementAndAChosenColourRepaintsIt) {
    HWND d = colours_toggle(nullptr);
    ASSERT_NE(d, nullptr);
    POINT back{}, fore{};
    ASSERT_TRUE(colours_findkey(0, RGB(192, 0, 0), &back));   // Error's background
    ASSERT_TRUE(colours_findkey(0, RGB(255, 0, 0), &fore));   // and its foreground
    HWND pane = colours_pane(0);
    ASSERT_NE(pane, nullptr);
    SendMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(back.x, back.y));
    EXPECT_EQ(text(d, CD_ELEMENTS), L"Error");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, CD_FORE)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, CD_BACK)));
    EXPECT_EQ(statuspart(d, 0), L"Colour for Error");
    choose(d, CD_FORE, RGB(10, 200, 30));
    UpdateWindow(pane);
    HDC dc = GetDC(pane);
    COLORREF seen = GetPixel(dc, fore.x, fore.y);
    ReleaseDC(pane, dc);
    EXPECT_EQ(seen, RGB(10, 200, 30));
    EXPECT_EQ(statuspart(d, 1).substr(0, 9), L"10:200:30");
    EXPECT_EQ(text(d, IDOK), L"&OK");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, CD_APPLY)));
    // a move shows another element without selecting it
    POINT label{};
    ASSERT_TRUE(colours_findkey(0, RGB(0, 255, 255), &label));
    SendMessageW(pane, WM_MOUSEMOVE, 0, MAKELPARAM(label.x, label.y));
    EXPECT_EQ(statuspart(d, 0), L"Colour for Label");
    EXPECT_EQ(text(d, CD_ELEMENTS), L"Error");
}

TEST_F(ColourDialogWindows, CancelAfterApplyKeepsTheAppliedColours) {
    HWND d = colours_toggle(nullptr);
    ASSERT_NE(d, nullptr);
    POINT at{};
    ASSERT_TRUE(colours_findkey(0, RGB(255, 0, 0), &at));
    SendMessageW(colours_pane(0), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    choose(d, CD_FORE, RGB(1, 2, 3));
    SendMessageW(d, WM_COMMAND, CD_APPLY, 0);
    EXPECT_EQ(editorcolours.fg[129][0], 1);
    EXPECT_EQ(editorcolours.fg[129][2], 3);
    EXPECT_EQ(text(d, IDOK), L"C&lose");   // clean again
    choose(d, CD_FORE, RGB(9, 9, 9));
    SendMessageW(d, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(colours_window(), nullptr);
    EXPECT_EQ(editorcolours.fg[129][0], 1);
    EXPECT_EQ(editorcolours.fg[129][2], 3);
    pump();
}

}  // namespace
