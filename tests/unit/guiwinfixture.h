// A workspace with the Windows program's GUI windows: ⎕WC makes real
// windows while a test runs, and the objects' windows are found by name.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "controls/textpropop.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guiquad.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "guiwinsetup.h"
#include "memory/pockutil.h"
#include "winshell/winapp.h"
#include "winshell/wincreate.h"

class GuiWindowFixture : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // the creation routines and text operations are the Windows program's
        // only while a test runs: the object system's tests that follow in the
        // process expect none
        std::memcpy(textops, textoptable, sizeof textops);
        ASSERT_TRUE(guiwindows_start(&services));
    }
    void windowsgone() override {
        shellcleanup();
        guisvc = services;
        std::memcpy(textoptable, textops, sizeof textops);
    }
    GuiServices services;
    TextOpFn textops[NTEXTROWS][6];
    // Whether APL expression e is true: a line that fails unless it is.
    static bool holds(const std::u32string& e) { return runquiet((U"r←÷" + e).c_str()) == 0; }
    static std::u32string wide(const char* s) { return std::u32string(s, s + std::strlen(s)); }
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
    // A Session object as ⎕SE, made with no session form behind it: its number.
    static int32_t standinsession() {
        GuiCreateFn kept = guisvc.create[GC_SESSION];
        guisvc.create[GC_SESSION] = [](GuiCreateResult* r, int32_t n, int) { *r = GuiCreateResult{n, 0, 0, 0, 0, {}}; };
        int32_t n = gui_makesession();
        guisvc.create[GC_SESSION] = kept;
        return n;
    }
    // The window's rectangle in its parent's client area.
    static RECT placeof(const char* name) {
        HWND w = windowof(name);
        RECT r{};
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The windows of the visible objects shown, as the event loop's settling
    // shows them, the form named front in front with the focus.
    static void showform(const char* front) {
        for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) {
            uint8_t* r = guirec_try(n);
            if (r && r[RB_KIND] == SK_WINDOW && (recflags(r) & GF_VISIBLE))
                if (HWND w = recget<HWND>(r, WR_WINDOW)) ShowWindow(w, SW_SHOWNA);
        }
        HWND f = windowof(front);
        SetForegroundWindow(f);
        SetFocus(f);
        DWORD end = GetTickCount() + 40;
        do {
            pumppending(0);
            Sleep(2);
        } while (GetTickCount() < end);
    }
    // The extent of text in the controls' font, measured on window w.
    static RECT textrect(HWND w, const wchar_t* text) {
        SIZE e = win_textextent(w, text);
        return {0, 0, e.cx, e.cy};
    }
};

// The events of one kind queued for an object.
inline int queuedevents(int32_t n, int event) {
    struct Want {
        int32_t n;
        int event, count;
    } w{n, event, 0};
    evq_eachdesc(
        [](EventDesc* d, void* a) {
            auto* w = static_cast<Want*>(a);
            w->count += d->object == w->n && d->event == w->event;
        },
        &w);
    return w.count;
}
