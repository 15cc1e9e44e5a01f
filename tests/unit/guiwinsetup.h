// The GUI object system with the Windows program's window services, started
// as the window tests and benchmarks need it (on a workspace the caller
// made), the services before the window side's were installed kept in saved:
// whether the window classes were registered.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "controls/fieldtype_win32.h"
#include "format/quaducs.h"
#include "guiobj/guiquad.h"
#include "guiobj/guisettle.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "iconfile_win32.h"
#include "runline.h"
#include "sysfns/qsym.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/wininput.h"
#include "winshell/windevform.h"
#include "winshell/winlayout.h"

inline bool guiwindows_start(GuiServices* saved) {
    runline_init();
    guiquad_init();
    qsym_init();
    quaducs_init();
    gui_resettable();
    *saved = guisvc;
    wincreate_install();
    winlayout_install();
    wininput_install();
    fieldwindows_install();
    windevform_install();
    servicelevelreset();
    return registerclasses();
}

// A key going down or up, added to input for SendInput.
inline void addkey(std::vector<INPUT>* in, WORD vk, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in->push_back(i);
}
// The modifiers of mods (1 Shift, 2 Ctrl, 4 Alt) pressed, or let go in the other order.
inline void addmods(std::vector<INPUT>* in, int mods, bool up) {
    static constexpr std::pair<int, WORD> keys[] = {{1, VK_SHIFT}, {2, VK_CONTROL}, {4, VK_MENU}};
    for (int i = 0; i < 3; i++) {
        const auto& k = keys[up ? 2 - i : i];
        if (mods & k.first) addkey(in, k.second, up);
    }
}

// The thread's messages handled for ms milliseconds, so that what was posted
// or typed meanwhile arrives, and once more at the end.
inline void win_pump(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    do {
        pumppending(0);
        Sleep(2);
    } while (GetTickCount() < end);
    pumppending(0);
}

// Every object settled, every message handled and form with its child
// windows painted.
inline void win_settlepaint(HWND form) {
    gui_settle(0);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

// The mouse to screen point p, as the user moves it.
inline void mouseto(POINT p) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = LONG(p.x * 65535.0 / (GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5);
    in.mi.dy = LONG(p.y * 65535.0 / (GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}
// The left mouse button pressed or let go.
inline void mousebutton(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
}

// The colour at client point (x, y) of window w as it shows now.
inline COLORREF win_pixel(HWND w, int x, int y) {
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}
// Paint window w's client area in colour c without a paint pending.
inline void win_blank(HWND w, COLORREF c) {
    HDC dc = GetDC(w);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
    ValidateRect(w, nullptr);
}

// While watched, the WM_SYSCOMMAND messages that reach a window are
// recorded (the last in syscommand_last) and not run.
inline WNDPROC syscommand_base;
inline WPARAM syscommand_last;
inline LRESULT CALLBACK syscommand_recorder(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_SYSCOMMAND) return CallWindowProcW(syscommand_base, w, m, wp, lp);
    syscommand_last = wp;
    return 0;
}
inline void syscommand_watch(HWND w) {
    syscommand_last = 0;
    syscommand_base = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(syscommand_recorder)));
}
inline void syscommand_unwatch(HWND w) {
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(syscommand_base));
}

// Where a window test's image goes: a bare file name beside the test
// program, with the test's other output, whatever folder it was started from
// (never the source tree).
inline std::string win_imagepath(const char* file) {
    if (std::strpbrk(file, "/\\:")) return file;
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string dir(exe, n && n < MAX_PATH ? n : 0);
    return dir.substr(0, dir.find_last_of("/\\") + 1) + file;
}

// Bitmap bm of iw × ih (not selected in a device context) written as a .bmp file.
inline void win_writebmp(HDC dc, HBITMAP bm, int iw, int ih, const char* file) {
    BITMAPINFOHEADER bi{sizeof bi, iw, ih, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::string pixels(size_t((iw * 3 + 3) & ~3) * ih, '\0');
    GetDIBits(dc, bm, 0, ih, pixels.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    BITMAPFILEHEADER fh{0x4D42, DWORD(sizeof fh + sizeof bi + pixels.size()), 0, 0, DWORD(sizeof fh + sizeof bi)};
    if (FILE* f = std::fopen(win_imagepath(file).c_str(), "wb")) {
        std::fwrite(&fh, sizeof fh, 1, f);
        std::fwrite(&bi, sizeof bi, 1, f);
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
}

// A form's image with its child windows where they sit, written as a .bmp
// file: whether the form could be printed.  With fromscreen the image is
// what the screen shows of the form (for windows that paint only on
// WM_PAINT, which printing does not send), whether it could be copied.
inline bool win_saveimage(HWND form, const char* file, bool fromscreen = false) {
    HDC sdc = GetDC(fromscreen ? nullptr : form);
    HDC mdc = CreateCompatibleDC(sdc);
    RECT wr;
    GetWindowRect(form, &wr);
    int iw = wr.right - wr.left, ih = wr.bottom - wr.top;
    HBITMAP bm = CreateCompatibleBitmap(sdc, iw, ih);
    HGDIOBJ was = SelectObject(mdc, bm);
    bool printed;
    if (fromscreen) {
        printed = BitBlt(mdc, 0, 0, iw, ih, sdc, wr.left, wr.top, SRCCOPY);
    } else {
        printed = PrintWindow(form, mdc, 0);
        for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT cr;
            GetWindowRect(c, &cr);
            SetViewportOrgEx(mdc, cr.left - wr.left, cr.top - wr.top, nullptr);
            PrintWindow(c, mdc, 0);
        }
        SetViewportOrgEx(mdc, 0, 0, nullptr);
    }
    SelectObject(mdc, was);
    win_writebmp(mdc, bm, iw, ih, file);
    DeleteObject(bm);
    DeleteDC(mdc);
    ReleaseDC(fromscreen ? nullptr : form, sdc);
    return printed;
}

// Where the popup menu that opens during a menu's modal loop is: recorded by
// a thread timer with closepopup as its procedure, then the menu closed.
inline RECT popupseen;
inline void CALLBACK closepopup(HWND, UINT, UINT_PTR id, DWORD) {
    if (HWND p = FindWindowW(L"#32768", nullptr); p && IsWindowVisible(p)) {
        GetWindowRect(p, &popupseen);
        EndMenu();
        KillTimer(nullptr, id);
    }
}
