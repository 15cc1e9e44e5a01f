#include "winshell/winstatusruler.h"

#include <commctrl.h>

#include "appshell/devforms.h"
#include "controls/frames_win32.h"
#include "winshell/wincells.h"
#include "winshell/winclass.h"
#include "winshell/windevform.h"

namespace {

constexpr int TEXTCAP = 256;

// The text window whose status a bar shows: child 1 of the frame's child 99.
HWND textofbar(HWND bar) { return textofform(GetParent(bar)); }

int textwidth(HDC dc, const wchar_t* s, int n) {
    SIZE e{};
    GetTextExtentPoint32W(dc, s, n, &e);
    return e.cx;
}

}  // namespace

HWND statusbar_create(HWND parent) {
    RECT c;
    GetClientRect(parent, &c);
    // the control places itself at the bottom of its parent
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 32, c.right, 32, parent,
                               reinterpret_cast<HMENU>(intptr_t(DFC_STATUS)), shellinstance, nullptr);
    if (bar) {
        statusbar_parts(bar);
        statusbar_refresh(bar, 7);
    }
    return bar;
}

void statusbar_parts(HWND bar) {
    HWND parent = GetParent(bar);
    RECT c;
    GetClientRect(parent, &c);
    int32_t edges[3];
    int n = statusparts(GetWindowLongPtrW(parent, GWL_STYLE) & WS_POPUP, c.right, edges);
    int parts[3] = {edges[0], edges[1], edges[2]};
    SendMessageW(bar, SB_SETPARTS, n, reinterpret_cast<LPARAM>(parts));
}

void statusbar_refresh(HWND bar, int mask) {
    for (int part = 0; part < 3; part++)
        if (mask & (1 << part)) SendMessageW(bar, SB_SETTEXTW, part | SBT_OWNERDRAW, 0);
}

int statusbar_positiontext(HWND bar, HDC dc, int partw, wchar_t* buf, int cap) {
    HWND text = textofbar(bar);
    const int* formats = statusformats(devwinsvc.intable(text));
    wchar_t variants[4][TEXTCAP];
    int lengths[4], widths[4];
    for (int i = 0; i < 4; i++) {
        lengths[i] = devwinsvc.statustext(text, 1, formats[i], reinterpret_cast<char16_t*>(variants[i]), TEXTCAP);
        widths[i] = textwidth(dc, variants[i], lengths[i]);
    }
    int v = statusvariant(widths, 4, partw);
    int n = lengths[v] < cap ? lengths[v] : cap - 1;
    for (int i = 0; i < n; i++) buf[i] = variants[v][i];
    buf[n] = 0;
    return n;
}

void statusbar_drawpart(const StatusDraw* d) {
    if (d->part < 0 || d->part > 2) return;
    wchar_t text[TEXTCAP];
    int n = d->part == 1 ? statusbar_positiontext(d->bar, d->dc, d->rect.right - d->rect.left, text, TEXTCAP)
                         : devwinsvc.statustext(textofbar(d->bar), d->part, 0, reinterpret_cast<char16_t*>(text), TEXTCAP);
    int mode = SetBkMode(d->dc, TRANSPARENT);
    COLORREF colour = SetTextColor(d->dc, GetSysColor(COLOR_BTNTEXT));
    RECT r = d->rect;
    DrawTextW(d->dc, text, n, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    SetTextColor(d->dc, colour);
    SetBkMode(d->dc, mode);
}

HWND ruler_create(HWND parent) {
    RECT c;
    GetClientRect(parent, &c);
    HWND ruler = CreateWindowExW(0, classname(L"QuorelRuler"), L"", WS_CHILD, 0, 0, c.right,
                                 devcell().cy + 2, parent, reinterpret_cast<HMENU>(intptr_t(DFC_RULER)),
                                 shellinstance, nullptr);
    if (ruler) ShowWindow(ruler, SW_SHOWNA);
    return ruler;
}

namespace {

// A drag of the ruler's column marker (stand-in for the pointer tracker of
// the margin columns): the ruler's start column's x and the last column
// reached, which a press sets.
struct RulerDrag {
    HWND ruler;
    int startx, column;
};
RulerDrag drag;

HWND rulertext(HWND ruler) { return GetDlgItem(GetParent(ruler), DFC_TEXT); }

void rulermove(int x, bool end) {
    int col = rulerdragcolumn(x, drag.startx, devcell().cx);
    if (col >= 0 && (end || col != drag.column)) devwinsvc.setmarker(rulertext(drag.ruler), col);
    if (col >= 0) drag.column = col;
}

}  // namespace

LRESULT CALLBACK rulerproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    SIZE cell = devcell();
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT c;
        GetClientRect(w, &c);
        HGDIOBJ was = SelectObject(dc, syspens().shadow);
        for (int k = 0, n = rulerticks(c.right + 1, cell.cx); k < n; k++) {
            RulerTick t = rulertick(k, cell.cx, cell.cy);
            MoveToEx(dc, t.x, t.y0, nullptr);
            LineTo(dc, t.x, t.y1);
        }
        SelectObject(dc, was);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT c;
        GetClientRect(w, &c);
        FillRect(reinterpret_cast<HDC>(wp), &c, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return 1;
    }
    case WM_LBUTTONDOWN:
        if (!drag.ruler) {
            drag = {w, 0, rulerdragcolumn(short(LOWORD(lp)), 0, cell.cx)};
            SetCapture(w);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (drag.ruler == w) rulermove(short(LOWORD(lp)), false);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (drag.ruler == w) {
            if (msg == WM_LBUTTONUP) rulermove(short(LOWORD(lp)), true);
            drag = {};
            if (msg == WM_LBUTTONUP) ReleaseCapture();
        }
        return 0;
    case PM_FONTS: InvalidateRect(w, nullptr, TRUE); return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}
