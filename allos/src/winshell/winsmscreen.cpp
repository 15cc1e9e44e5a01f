// The screen manager's window.
#include "winshell/winsmscreen.h"

#include "winshell/wincells.h"
#include "winshell/winutil.h"

#include <windowsx.h>

#include <algorithm>

#include "appshell/kbqueue.h"
#include "appshell/w3task.h"
#include "format/utf.h"
#include "guiobj/guiqueue.h"
#include "platform/pintr.h"
#include "platform/pwake.h"
#include "session/console.h"
#include "session/screen.h"
#include "session/selrec.h"
#include "state/aplerror.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/winsmwin.h"

namespace {

// Sent to the SM object's window by its inner window.
constexpr UINT PM_BLACKEN = 1025, PM_FOCUSED = 1026;
constexpr DWORD STYLE = WS_OVERLAPPEDWINDOW;

// A click that activates the window is no click on a field: the press and
// the release that follow it are skipped.
bool ignorepress, ignorerelease;
// The caret follows the focus into the window.
bool caret;
int32_t caretrow, caretcol;

// A press or release that a click-activation skips: the flag goes.
bool skipped(bool* flag) {
    bool was = *flag;
    *flag = false;
    return was;
}

SIZE cell() { return sm_cellsize(nullptr); }

// The window sized to hold cols × rows cells.
void sizecells(HWND w, SIZE c, int cols, int rows) {
    RECT win, cl;
    GetWindowRect(w, &win);
    GetClientRect(w, &cl);
    int width = win.right - win.left - cl.right + cols * c.cx, height = win.bottom - win.top - cl.bottom + rows * c.cy;
    SetWindowPos(w, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void placecaret(HWND w) {
    SIZE c = cell();
    SetCaretPos(caretcol * c.cx, caretrow * c.cy);
}

void showcaret(HWND w) {
    SIZE c = cell();
    CreateCaret(w, nullptr, 2, c.cy);
    placecaret(w);
    ShowCaret(w);
    caret = true;
}

// Whether a read takes its keys from this window (a read on the terminal
// reads none of them).
bool windowread() { return smreading && smwindowed(); }

// A key to the read: a character, or one of the screen's key codes.
void queue(int32_t key) {
    if (windowread()) pushkey(key);
}

// The keys of the screen until the session's keyboard handling serves it:
// Enter, Escape, tabs, the arrows and the editing keys.
bool smkeyfilter_standin(UINT m, WPARAM wp) {
    if (m == WM_CHAR) {
        // a character past the plane comes as two halves: one key
        static char16_t high;
        char32_t ch = utf16_typed(&high, uint32_t(wp));
        if (ch >= 32 && ch != 127) queue(int32_t(ch));
        return true;
    }
    if (m != WM_KEYDOWN) return false;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    struct Row {
        WPARAM vk;
        int32_t key;
    } static const rows[] = {{VK_RETURN, KEY_ER}, {VK_ESCAPE, KEY_EP}, {VK_UP, -8},     {VK_DOWN, -9},
                             {VK_RIGHT, -10},     {VK_LEFT, -11},     {VK_HOME, -20},  {VK_END, -48},
                             {VK_INSERT, -23},    {VK_DELETE, -25},   {VK_BACK, KEY_DB}};
    if (wp == VK_TAB) {
        queue(shift ? -6 : KEY_TB);
        return true;
    }
    for (const Row& r : rows)
        if (r.vk == wp) {
            queue(r.key);
            return true;
        }
    return false;
}

// The mouse button of a button message (0 left, 1 middle, 2 right).
int buttonof(UINT m) {
    switch (m) {
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_MBUTTONUP: return 1;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_RBUTTONUP: return 2;
    default: return 0;
    }
}

// A pointer message passed on to a child window's parent, at its point there.
void toparent(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    MapWindowPoints(w, GetParent(w), &p, 1);
    SendMessageW(GetParent(w), m, wp, MAKELPARAM(p.x, p.y));
}

// A button over a field while the read has the keys: its input code queued
// with the cell; otherwise a child window's parent hears of it.
void button(HWND w, UINT m, WPARAM wp, LPARAM lp, bool down) {
    SIZE c = cell();
    int32_t row = GET_Y_LPARAM(lp) / c.cy, col = GET_X_LPARAM(lp) / c.cx;
    if (windowread() && smfieldat(row, col)) {
        keymouse = {row, col};
        pushkey(KEY_CODENEXT);
        pushkey(smmousecode(buttonof(m), down));
        return;
    }
    if (win_ischild(w)) toparent(w, m, wp, lp);
}

// Pump until a key (with events a GUI event) is queued, an interrupt
// arrives or the deadline passes.
bool waitkey(uint64_t deadline, bool events) {
    for (;;) {
        pumppending(0);
        if (typeaheadcount() || intr_arrived || smresized || (events && evq_take(false))) return true;
        uint64_t now = pwake_tickms();
        if (deadline && now >= deadline) return false;
        DWORD ms = deadline ? DWORD(deadline - now) : INFINITE;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
    }
}

void smcursor(int32_t row, int32_t col) {
    caretrow = row, caretcol = col;
    if (caret && smscreenwindow && GetFocus() == smscreenwindow) placecaret(smscreenwindow);
}

}  // namespace

HWND smwindow() { return smscreenwindow; }

void smwindow_install() { smwinsvc = SmWindowServices{smwindowshow, smwindowclose, waitkey, smcursor}; }

void smwindowshow() {
    HWND w = smscreenwindow;
    if (!w || !IsWindow(w)) {
        SIZE c = cell();
        RECT r{0, 0, c.cx * smcols, c.cy * smrows};
        AdjustWindowRect(&r, STYLE, FALSE);
        w = CreateWindowExW(0, classname(L"QuorelSM"), L"Quorel QuadSM", STYLE, 0, 0, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, shellinstance, nullptr);
        if (!w) syserror(905, "code: %d", int(GetLastError()));
        smscreenwindow = w;
        if (!IsIconic(w)) ShowWindow(w, SW_SHOWNOACTIVATE);
        UpdateWindow(w);
        return;
    }
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
}

void smwindowclose() {
    HWND w = smscreenwindow;
    if (!w || !IsWindow(w)) return;
    if (win_ischild(w)) {
        SendMessageW(GetParent(w), PM_BLACKEN, 0, 0);
        return;
    }
    DestroyWindow(w);
    smscreenwindow = nullptr;
}

HFONT smfont() {
    if (!captionfonts[0]) sessionfonts(1);
    return captionfonts[0];
}

void smpaint(HDC dc, const RECT& rect) {
    SIZE c = cell();
    int cw = c.cx, ch = c.cy;
    // whole cells: the rectangle snapped outwards
    int32_t top = rect.top / ch, left = rect.left / cw;
    int32_t bottom = (rect.bottom + ch - 1) / ch, right = (rect.right + cw - 1) / cw;
    for (int32_t row = top; row < bottom; row++)
        for (int32_t col = left; col < right;) {
            SmPaintRun run;
            int32_t want = right - col < 4095 ? right - col : 4095;
            smpaintrun(row, col, want, &run);
            if (run.count <= 0) break;
            SetTextColor(dc, RGB(run.fore[0], run.fore[1], run.fore[2]));
            SetBkColor(dc, RGB(run.back[0], run.back[1], run.back[2]));
            drawcells(dc, col * cw, row * ch, run.chars, 0, int32_t(run.count), cw, ch, CO_OPAQUE | CO_KEEPFONT);
            col += run.count;
        }
}

void fitwindow(HWND w, SIZE client) {
    SIZE c = cell();
    if (!c.cx || !c.cy) return;
    int cols = client.cx / c.cx, rows = client.cy / c.cy;
    sizecells(w, c, cols < 1 ? 1 : cols, rows < 1 ? 1 : rows);
    // below the smallest size the system allows, the next whole cells up
    RECT r;
    GetClientRect(w, &r);
    if (r.right % c.cx || r.bottom % c.cy) sizecells(w, c, (r.right + c.cx - 1) / c.cx, (r.bottom + c.cy - 1) / c.cy);
}

void smbuttondown(HWND w, UINT m, WPARAM wp, LPARAM lp) { button(w, m, wp, lp, true); }
void smbuttonup(HWND w, UINT m, WPARAM wp, LPARAM lp) { button(w, m, wp, lp, false); }

LRESULT CALLBACK smproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (smkeyfilter_standin(m, wp)) return 0;
    switch (m) {
    case WM_CREATE: selattach(w); break;
    case WM_DESTROY:
        if (smscreenwindow == w) smscreenwindow = nullptr;
        break;
    case WM_NCDESTROY: seldetach(w); break;
    case WM_SIZE:
        if (wp == SIZE_RESTORED || wp == SIZE_MAXIMIZED) {
            SIZE c = cell();
            int cx = LOWORD(lp), cy = HIWORD(lp);
            if (c.cx && c.cy && (cx % c.cx || cy % c.cy)) {
                if (win_ischild(w)) SendMessageW(GetParent(w), PM_SMFIT, 0, 0);
                else fitwindow(w, SIZE{cx, cy});
            }
            RECT r;
            GetClientRect(w, &r);
            if (c.cx && c.cy) smsetsize(r.bottom / c.cy, r.right / c.cx);
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_CLICKACTIVE) {
            POINT at;
            GetCursorPos(&at);
            bool client = DefWindowProcW(w, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == HTCLIENT;
            ignorepress = ignorerelease = client;
        } else {
            ignorepress = ignorerelease = false;
        }
        break;
    case WM_SETFOCUS:
        if (caret || lp == -1 || smreading) showcaret(w);
        if (win_ischild(w)) SendMessageW(GetParent(w), PM_FOCUSED, 0, 0);
        break;
    case PM_FONTS: {
        // a new caption font: the screen keeps its cells, in the new size
        SIZE c = cell();
        if (win_ischild(w)) SendMessageW(GetParent(w), PM_SMFIT, 0, 0);
        else sizecells(w, c, std::max(1, int(termsizes.smcols)), std::max(1, int(termsizes.smrows)));
        if (caret && GetFocus() == w) {
            DestroyCaret();
            showcaret(w);
        }
        InvalidateRect(w, nullptr, FALSE);
        break;
    }
    case WM_KILLFOCUS:
        DestroyCaret();
        if (!smreading) caret = false;
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        if (smimage) {
            HGDIOBJ old = SelectObject(dc, smfont());
            smpaint(dc, ps.rcPaint);
            SelectObject(dc, old);
        }
        EndPaint(w, &ps);
        return 0;
    }
    case WM_CLOSE:
        // the read decides: the window stays
        if (windowread()) pushkey(KEY_EP);
        return 0;
    case WM_MOUSEMOVE:
        if (win_ischild(w)) toparent(w, m, wp, lp);
        break;
    case WM_LBUTTONDOWN:
        if (!skipped(&ignorepress)) smbuttondown(w, m, wp, lp);
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: smbuttondown(w, m, wp, lp); break;
    case WM_LBUTTONUP:
        if (!skipped(&ignorerelease)) smbuttonup(w, m, wp, lp);
        break;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: smbuttonup(w, m, wp, lp); break;
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}
