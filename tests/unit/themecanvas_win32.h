// A memory canvas read back by GetPixel (saved as a .bmp when its test
// fails), and the switch of the program's theme calls between the
// system's own (counting the themes opened) and themes off.
#pragma once

#include <windows.h>
#include <uxtheme.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "controls/themes_win32.h"
#include "winshell/winstate.h"

namespace {

constexpr COLORREF BACK = RGB(1, 2, 3);

// A 32-bit memory bitmap filled with BACK; saved as a .bmp when a test
// using it fails.
struct Canvas {
    int w, h;
    HDC dc;
    HBITMAP bm;
    HGDIOBJ was;
    Canvas(int width, int height) : w(width), h(height) {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof bi.bmiHeader, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits;
        bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        was = SelectObject(dc, bm);
        clear();
    }
    ~Canvas() {
        if (::testing::Test::HasFailure()) save();
        SelectObject(dc, was);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    void clear() {
        HBRUSH b = CreateSolidBrush(BACK);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    bool untouched() const {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (at(x, y) != BACK) return false;
        return true;
    }
    void save() const {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(t->test_suite_name()) + "." + t->name() + ".bmp";
        BITMAPINFOHEADER bi{sizeof bi, w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::string pixels(size_t(w) * h * 4, '\0');
        GetDIBits(dc, bm, 0, UINT(h), pixels.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
        BITMAPFILEHEADER fh{0x4D42, DWORD(sizeof fh + sizeof bi + pixels.size()), 0, 0, DWORD(sizeof fh + sizeof bi)};
        if (FILE* f = std::fopen(name.c_str(), "wb")) {
            std::fwrite(&fh, sizeof fh, 1, f);
            std::fwrite(&bi, sizeof bi, 1, f);
            std::fwrite(pixels.data(), 1, pixels.size(), f);
            std::fclose(f);
        }
    }
};

// The theme calls as bound, with a count of the themes opened.
int opens;
HANDLE(WINAPI* realopen)(HWND, LPCWSTR);
HANDLE WINAPI countingopen(HWND w, LPCWSTR cls) {
    opens++;
    return realopen(w, cls);
}
BOOL WINAPI themesoff() { return FALSE; }

// The real theme calls with a count of the themes opened, the cache empty
// and the flag on; everything as it was after.
struct ThemeSwitch {
    ThemeCalls saved;
    HANDLE keptwindow;
    HWND window;
    void on() {
        win_bindtheme();
        saved = win_themecalls;
        keptwindow = win_windowtheme;
        win_windowtheme = nullptr;
        realopen = saved.open;
        themes_close();
        win_windowtheme = nullptr;
        win_themecalls.open = countingopen;
        opens = 0;
        visualstyles = 1;
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 80, 30, nullptr, nullptr, nullptr, nullptr);
    }
    // Themes off: the flag (XPLookAndFeel 0) or the system's switch (ThemeActive 0).
    void off(bool bysystem) {
        themes_close();
        visualstyles = bysystem ? 1 : 0;
        win_themecalls.themed = bysystem ? themesoff : saved.themed;
    }
    void restore() {
        themes_close();
        DestroyWindow(window);
        visualstyles = 0;
        win_themecalls = saved;
        win_windowtheme = keptwindow;
    }
    bool systemthemed() {
        HANDLE probe = realopen ? realopen(window, L"BUTTON") : nullptr;
        if (probe) CloseThemeData(probe);
        return probe && saved.themed && saved.themed();
    }
};

}  // namespace
