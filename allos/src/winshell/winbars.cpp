// Scroll bars at creation and the marks of the bars' scroll buttons.
#include "winshell/winbars.h"

#include <algorithm>
#include <initializer_list>

#include "controls/tabs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

// The first word of the scroll state a Form, MDIClient or bar keeps after
// its user ranges: per direction (horizontal first) six numbers: the range,
// the line and page steps, the thumb, the page size and one spare.
constexpr int PS_SCROLLSTATE = PS_RANGES + 4;
enum : int { SS_RANGE = 0, SS_LINE = 1, SS_PAGE = 2, SS_THUMB = 3, SS_PAGESIZE = 4, SS_DIRECTION = 6 };

// The scroll state of object n in a direction.
int32_t* scrollstate(int32_t n, bool horizontal) {
    return reinterpret_cast<int32_t*>(P(guiobj_at(n)[GO_STORE]) + PS_SCROLLSTATE) + (horizontal ? 0 : SS_DIRECTION);
}

// The strip's dimensions and the scroll codes of its four buttons, in order.
constexpr int STRIP_LONG = 65, STRIP_THICK = 17, BUTTON_WIDE = 16;
constexpr int buttoncodes[4] = {SB_PAGEUP, SB_LINEUP, SB_LINEDOWN, SB_PAGEDOWN};
constexpr UINT REPEAT_TIMER = 1004, REPEAT_MS = 150;

bool isbar(const uint8_t* r) {
    int c = r[RB_CLASS];
    return r[RB_KIND] == SK_WINDOW && (c == GC_TOOLBAR || c == GC_STATUSBAR || c == GC_TABBAR);
}

int32_t setting(const uint8_t* r, bool horizontal) {
    int32_t v = recget<int32_t>(r, horizontal ? WR_HSCROLL : WR_VSCROLL);
    return v == -99 ? 0 : v;   // not given
}

HWND windowof(const uint8_t* r) { return recget<HWND>(r, WR_WINDOW); }

void reframe(HWND w) {
    SetWindowPos(w, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool hasscrollstate(int cls) {
    return cls == GC_FORM || cls == GC_MDICLIENT || cls == GC_TOOLBAR || cls == GC_STATUSBAR || cls == GC_TABBAR ||
           cls == GC_SUBFORM;
}

}  // namespace

void win_setscrollinfo(HWND w, int bar, int32_t page, int32_t position, int32_t maximum) {
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 1, maximum, UINT(page), position, 0};
    SetScrollInfo(w, bar, &si, FALSE);
}

bool bar_setshown(int32_t n, bool horizontal, bool shown) {
    const uint8_t* r = guirec(n);
    HWND w = windowof(r);
    if (!w) return false;
    int32_t key = horizontal ? WP_HBARSCROLL : WP_VBARSCROLL;
    bool was = window_prop_get(w, key) != 0;
    if (shown) window_prop_set(w, key, 1, nullptr);
    else window_prop_delete(w, key);
    if (was != shown) reframe(w);
    return was;
}

bool bar_isshown(int32_t n, bool horizontal) {
    const uint8_t* r = guirec_try(n);
    if (!r || !isbar(r) || setting(r, horizontal) >= 0 || !windowof(r)) return false;
    return window_prop_get(windowof(r), horizontal ? WP_HBARSCROLL : WP_VBARSCROLL) != 0;
}

bool bar_hasscroll(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && isbar(r) && (setting(r, true) == -2 || setting(r, false) == -2);
}

int bar_buttonsize(int32_t n) {
    // an edge other than None, a window's Recess and Default counting as None
    int edge = int((recflags(guirec(n)) >> GF_EDGESHIFT) & 15);
    int m = edge != 0 && edge != 2 && edge != 6 ? 1 : 0;
    return 2 * m + 65;
}

void win_initscroll(int32_t n) {
    const uint8_t* r = guirec(n);
    HWND w = windowof(r);
    if (!w) return;
    for (bool horizontal : {true, false}) {
        if (setting(r, horizontal) != -1) continue;
        if (isbar(r)) {
            bar_setshown(n, horizontal, true);
            continue;
        }
        // the buttons of a bar it sits in scroll it instead
        if (bar_isshown(guiparent(n), horizontal)) continue;
        if (!hasscrollstate(r[RB_CLASS])) continue;
        const int32_t* st = scrollstate(n, horizontal);
        // positions count from 1: an empty state is a bar of one position
        win_setscrollinfo(w, horizontal ? SB_HORZ : SB_VERT, st[SS_PAGESIZE], std::max(st[SS_THUMB], 1),
                          std::max(st[SS_RANGE], 1));
    }
}

namespace {

// The edge width m a bar's strip is inset by.
int edgewidth(int32_t n) { return (bar_buttonsize(n) - STRIP_LONG) / 2; }

// Button i of a direction's strip in window coordinates: at the left end
// of the window, centred across, or at the bottom end, centred along.
RECT buttonrect(int32_t n, HWND w, bool horizontal, int i) {
    RECT win;
    GetWindowRect(w, &win);
    int m = edgewidth(n), width = win.right - win.left, height = win.bottom - win.top;
    if (horizontal) {
        int top = (height - STRIP_THICK) / 2, left = m + i * BUTTON_WIDE;
        return {left, top, left + BUTTON_WIDE, top + STRIP_THICK};
    }
    int tall = (68 - m) / 4 - 1, left = (width - STRIP_THICK) / 2, top = height - m - STRIP_LONG + i * tall;
    return {left, top, left + STRIP_THICK, top + tall};
}

// The arrows the buttons show: two to the start, one, one on, two to the end.
UINT arrowof(bool horizontal, int i) {
    bool back = i < 2;
    return horizontal ? (back ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT) : (back ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
}

void drawbutton(int32_t n, HWND w, HDC dc, bool horizontal, int i, bool pressed) {
    RECT b = buttonrect(n, w, horizontal, i);
    UINT state = arrowof(horizontal, i) | (pressed ? DFCS_PUSHED : 0) | (IsWindowEnabled(w) ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &b, DFC_SCROLL, state);
}

void redrawbutton(int32_t n, HWND w, bool horizontal, int i, bool pressed) {
    HDC dc = GetWindowDC(w);
    drawbutton(n, w, dc, horizontal, i, pressed);
    ReleaseDC(w, dc);
}

// The button of a shown strip under a screen point: its direction and
// index, or false.
bool buttonat(int32_t n, HWND w, POINT screen, bool* horizontal, int* index) {
    RECT win;
    GetWindowRect(w, &win);
    POINT p{screen.x - win.left, screen.y - win.top};
    for (bool h : {true, false}) {
        if (!bar_isshown(n, h)) continue;
        for (int i = 0; i < 4; i++) {
            RECT b = buttonrect(n, w, h, i);
            if (PtInRect(&b, p)) {
                *horizontal = h;
                *index = i;
                return true;
            }
        }
    }
    return false;
}

// The button held down: its bar, window and the procedure the press took
// the place of, where it is, and whether it is held and the pointer on it.
struct Press {
    int32_t bar;
    HWND window;
    WNDPROC previous;
    bool horizontal, held, inside;
    int index;
} press;

void sendscroll() {
    SendMessageW(press.window, press.horizontal ? WM_HSCROLL : WM_VSCROLL, buttoncodes[press.index], 0);
}

LRESULT CALLBACK pressproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
        POINT p;
        GetCursorPos(&p);
        bool h;
        int i;
        bool inside = buttonat(press.bar, w, p, &h, &i) && h == press.horizontal && i == press.index;
        if (inside != press.inside) redrawbutton(press.bar, w, press.horizontal, press.index, inside);
        press.inside = inside;
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        press.held = false;
        return 0;
    case WM_TIMER:
        if (wp != REPEAT_TIMER) break;
        if (press.inside) {
            sendscroll();
            redrawbutton(press.bar, w, press.horizontal, press.index, true);
        }
        return 0;
    default: break;
    }
    return CallWindowProcW(press.previous, w, m, wp, lp);
}

}  // namespace

namespace {

// The child windows of bar n's window w moved by dx, dy, the contents
// scrolled with them: a TabBar's TabBtns too.
void shiftchildren(int32_t n, HWND w, int dx, int dy) {
    ScrollWindowEx(w, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    if (guirec_class(n) == GC_TABBAR) tabbar_shifttabs(n, dx, dy);
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(HWND_DESKTOP, w, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(c, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    UpdateWindow(w);
}

}  // namespace

void bar_updatescroll(int32_t n) {
    const uint8_t* r = guirec(n);
    HWND w = windowof(r);
    if (!w) return;
    RECT client, kids, win;
    GetClientRect(w, &client);
    GetWindowRect(w, &win);
    bool any = win_childbounds(w, &kids);
    // a TabBar's contents are its TabBtns, which are no windows
    RECT tabs;
    if (guirec_class(n) == GC_TABBAR && tabbar_tabsbounds(n, &tabs)) {
        if (any) UnionRect(&kids, &kids, &tabs);
        else kids = tabs;
        any = true;
    }
    for (bool horizontal : {true, false}) {
        if (setting(guirec(n), horizontal) != -2) continue;
        int avail = horizontal ? client.right : client.bottom;
        int start = any ? (horizontal ? kids.left : kids.top) : 0, end = any ? (horizontal ? kids.right : kids.bottom) : 0;
        int32_t* st = scrollstate(n, horizontal);
        // measured as it lies unscrolled
        int off = std::max(st[SS_THUMB], 1) - 1;
        start += off;
        end += off;
        int needed = end - std::min(start, 0);
        // a strip shown in the frame gives its length back when the contents span the client area
        int frame = horizontal ? (win.right - win.left) - client.right : (win.bottom - win.top) - client.bottom;
        if (bar_isshown(n, horizontal) && start <= 0 && end >= avail && frame >= bar_buttonsize(n))
            avail += bar_buttonsize(n);
        bool fits = avail >= needed;
        if (!fits) {
            st[SS_RANGE] = needed - avail + 1 + (end > avail ? 1 : 0);
            st[SS_LINE] = st[SS_RANGE] / 8;
            st[SS_PAGE] = st[SS_RANGE] / 4;
        }
        // contents that fit, or a range that shrank, are scrolled back to what may show
        int keep = fits ? 0 : std::min(off, st[SS_RANGE] - 1);
        if (keep != off) {
            st[SS_THUMB] = keep + 1;
            shiftchildren(n, w, horizontal ? off - keep : 0, horizontal ? 0 : off - keep);
        }
        bar_setshown(n, horizontal, !fits);
    }
}

void bar_contentsmoved(int32_t n, int dx, int dy) {
    const uint8_t* r = guirec_try(n);
    if (!r || !isbar(r) || !windowof(r)) return;
    for (bool horizontal : {true, false}) {
        if (setting(r, horizontal) != -2) continue;
        // contents moved back (a negative step) lie further from their start
        int32_t* st = scrollstate(n, horizontal);
        st[SS_THUMB] = std::max(std::max(st[SS_THUMB], 1) - (horizontal ? dx : dy), 1);
    }
    bar_updatescroll(n);
}

int32_t bar_position(int32_t n, bool horizontal) { return std::max(scrollstate(n, horizontal)[SS_THUMB], 1); }

bool bar_scroll(int32_t n, bool horizontal, int step) {
    HWND w = windowof(guirec(n));
    int32_t* st = scrollstate(n, horizontal);
    int32_t range = std::max(st[SS_RANGE], 1), amount;
    switch (step) {
    case -2: amount = -range; break;
    case -1: amount = -std::max(st[SS_LINE], 1); break;
    case 1: amount = std::max(st[SS_LINE], 1); break;
    case 2: amount = range; break;
    default: return false;
    }
    int32_t was = std::max(st[SS_THUMB], 1), now = std::clamp(was + amount, 1, range);
    st[SS_THUMB] = now;
    if (w && now != was) {
        // the contents and the child windows move the other way
        int d = was - now;
        shiftchildren(n, w, horizontal ? d : 0, horizontal ? 0 : d);
    }
    bar_updatescroll(n);
    return true;
}

bool bar_hittest(int32_t n, POINT screen) {
    HWND w = windowof(guirec(n));
    bool h;
    int i;
    return w && buttonat(n, w, screen, &h, &i);
}

bool bar_click(int32_t n, POINT screen, bool release) {
    HWND w = windowof(guirec(n));
    bool horizontal;
    int index;
    if (!w || !buttonat(n, w, screen, &horizontal, &index)) return false;
    if (release) {
        redrawbutton(n, w, horizontal, index, false);
        return true;
    }
    redrawbutton(n, w, horizontal, index, true);
    press = {n, w, nullptr, horizontal, true, true, index};
    sendscroll();
    press.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pressproc)));
    SetCapture(w);
    SetTimer(w, REPEAT_TIMER, REPEAT_MS, nullptr);
    MSG msg;
    while (press.held && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    KillTimer(w, REPEAT_TIMER);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(press.previous));
    ReleaseCapture();
    redrawbutton(n, w, horizontal, index, false);
    return true;
}

void bar_paintbuttons(int32_t n, HDC dc) {
    HWND w = windowof(guirec(n));
    if (!w) return;
    for (bool horizontal : {true, false}) {
        if (!bar_isshown(n, horizontal)) continue;
        RECT strip = buttonrect(n, w, horizontal, 0), last = buttonrect(n, w, horizontal, 3);
        UnionRect(&strip, &strip, &last);
        // the strip's ground is the button face: the bar's own colour comes with its painting
        FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
        for (int i = 0; i < 4; i++) drawbutton(n, w, dc, horizontal, i, false);
    }
}
