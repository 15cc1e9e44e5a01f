// A workspace with the Windows program's GUI windows: ⎕WC makes real
// windows while a test runs, and the objects' windows are found by name.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "guifixture.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "guiwinsetup.h"
#include "memory/pockutil.h"
#include "winshell/winapp.h"

class GuiWindowFixture : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // the creation routines are the Windows program's only while a test runs:
        // the object system's tests that follow in the process expect none
        ASSERT_TRUE(guiwindows_start(&services));
    }
    void windowsgone() override {
        shellcleanup();
        guisvc = services;
    }
    GuiServices services;
    // Whether APL expression e is true: a line that fails unless it is.
    static bool holds(const std::u32string& e) { return runquiet((U"r←÷" + e).c_str()) == 0; }
    static std::u32string wide(const char* s) { return std::u32string(s, s + std::strlen(s)); }
    // The object whose name (relative to #) is name; 0 for none.
    static int32_t objectnamed(const char* name) {
        for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) {
            if (!guiobj_at(n)) continue;
            W v = gui_objnsname(n);
            W* t = P(v);
            std::string s;
            for (UW i = 0; i < pocketcount(t); i++) s += char(gui_charat(t, i));
            _relpref(&v);
            if (s == std::string("#.") + name) return n;
        }
        return 0;
    }
    // Its window; null for none.
    static HWND windowof(const char* name) {
        uint8_t* r = guirec_try(objectnamed(name));
        return r ? recget<HWND>(r, WR_WINDOW) : nullptr;
    }
    static uint32_t styleof(const char* name) {
        HWND w = windowof(name);
        EXPECT_NE(w, nullptr) << name;
        return w ? uint32_t(GetWindowLongPtrW(w, GWL_STYLE)) : 0;
    }
    // The window's rectangle in its parent's client area.
    static RECT placeof(const char* name) {
        HWND w = windowof(name);
        RECT r{};
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The image of top-level window form with its controls where they sit,
    // written to file name (a 24-bit .bmp) next to the test's output:
    // whether the form could be drawn.
    static bool savebmp(HWND form, const char* name) {
        HDC sdc = GetDC(form);
        HDC mdc = CreateCompatibleDC(sdc);
        RECT wr;
        GetWindowRect(form, &wr);
        int iw = wr.right - wr.left, ih = wr.bottom - wr.top;
        HBITMAP bm = CreateCompatibleBitmap(sdc, iw, ih);
        HGDIOBJ was = SelectObject(mdc, bm);
        bool drawn = PrintWindow(form, mdc, 0);
        for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT cr;
            GetWindowRect(c, &cr);
            SetViewportOrgEx(mdc, cr.left - wr.left, cr.top - wr.top, nullptr);
            PrintWindow(c, mdc, 0);
        }
        SetViewportOrgEx(mdc, 0, 0, nullptr);
        BITMAPINFOHEADER bi{sizeof bi, iw, ih, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        std::string pixels(size_t((iw * 3 + 3) & ~3) * ih, '\0');
        SelectObject(mdc, was);
        GetDIBits(mdc, bm, 0, ih, pixels.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
        BITMAPFILEHEADER fh{0x4D42, DWORD(sizeof fh + sizeof bi + pixels.size()), 0, 0, DWORD(sizeof fh + sizeof bi)};
        if (FILE* f = std::fopen(name, "wb")) {
            std::fwrite(&fh, sizeof fh, 1, f);
            std::fwrite(&bi, sizeof bi, 1, f);
            std::fwrite(pixels.data(), 1, pixels.size(), f);
            std::fclose(f);
        }
        DeleteObject(bm);
        DeleteDC(mdc);
        ReleaseDC(form, sdc);
        return drawn;
    }
};
