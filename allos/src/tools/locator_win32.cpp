// The Locator: a line, rectangle or ellipse drawn from a start point to the
// mouse (or a point the arrow keys move it to) in the window of the form it
// belongs to, until a key or a button release ends it.
#include <cmath>
#include <cstring>

#include "guiobj/guiclass.h"
#include "guiobj/guidqmark.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "tools/dock_win32.h"
#include "tools/guitools_win32.h"
#include "winshell/wincreate.h"
#include "winshell/wincursor.h"
#include "winshell/winkeyboard.h"
#include "winshell/winsession.h"

void (*locator_drawnhook)(HWND, DragPoint, DragPoint);

namespace {

constexpr int EV_LOCATOR = 80;

// The cursor of the Locator that tracks (null while none does).
HCURSOR trackingcursor;

// The tracking under way (one at a time, on the GUI thread).
struct Tracking {
    HWND w;
    HDC dc;
    int style;
    int32_t stepx, stepy;
    DragPoint start, current;
};

// Drawn in R2_NOT, so that drawing it again takes it away.
void figure(const Tracking& t) {
    const DragPoint& a = t.start;
    const DragPoint& b = t.current;
    switch (t.style) {
    case LS_LINE:
        MoveToEx(t.dc, a.x, a.y, nullptr);
        LineTo(t.dc, b.x, b.y);
        break;
    case LS_RECT: Rectangle(t.dc, a.x, a.y, b.x, b.y); break;
    case LS_ELLIPSE: Ellipse(t.dc, a.x, a.y, b.x, b.y); break;
    default: break;
    }
}

void follow(Tracking& t, POINT client) {
    DragPoint next = locator_point(t.start, {client.x, client.y}, t.stepx, t.stepy);
    if (next == t.current) return;
    figure(t);
    t.current = next;
    figure(t);
    if (locator_drawnhook) locator_drawnhook(t.w, t.start, t.current);
}

// The message loop of the tracking: the code that ended it (a key's code or
// a button release's message), 0 when the program is quitting.
int32_t track(Tracking& t) {
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        bool ours = m.hwnd == t.w || IsChild(t.w, m.hwnd);
        if (ours && m.message == WM_MOUSEMOVE) {
            POINT p{int16_t(LOWORD(m.lParam)), int16_t(HIWORD(m.lParam))};
            if (m.hwnd != t.w) MapWindowPoints(m.hwnd, t.w, &p, 1);
            follow(t, p);
            continue;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            int32_t dx, dy;
            LocatorKey k = locator_key(uint32_t(m.wParam), GetKeyState(VK_CONTROL) < 0, &dx, &dy);
            if (k == LK_END) return int32_t(m.wParam);
            if (k == LK_MOVE) {
                // the mouse moves with the figure, so that the two stay together
                POINT p;
                GetCursorPos(&p);
                SetCursorPos(p.x + dx, p.y + dy);
                GetCursorPos(&p);
                ScreenToClient(t.w, &p);
                follow(t, p);
            }
            continue;
        }
        if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP || m.message == WM_CHAR || m.message == WM_SYSCHAR)
            continue;
        if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP || m.message == WM_MBUTTONUP)
            return int32_t(m.message);
        // presses and double clicks belong to the tracking, not the window
        if (m.message >= WM_LBUTTONDOWN && m.message <= WM_MBUTTONDBLCLK) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    PostQuitMessage(int(m.wParam));
    return 0;
}

// A key or button press already waiting when the tracking starts ends it
// at once: its key code or its message (removed), 0 when none waits.  The
// arrows and the shift and lock keys are no such input.
int32_t waitinginput() {
    MSG m;
    if (PeekMessageW(&m, nullptr, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE)) return int32_t(m.message);
    static constexpr UINT downs[] = {WM_KEYDOWN, WM_SYSKEYDOWN};
    for (UINT k : downs) {
        int32_t dx, dy;
        if (PeekMessageW(&m, nullptr, k, k, PM_NOREMOVE) &&
            locator_key(uint32_t(m.wParam), GetKeyState(VK_CONTROL) < 0, &dx, &dy) == LK_END) {
            PeekMessageW(&m, nullptr, k, k, PM_REMOVE);
            return int32_t(m.wParam);
        }
    }
    return 0;
}

// The window of the form a Locator belongs to (the nearest one above it).
HWND formwindow(int32_t n) {
    for (int32_t p = guiparent(n); p > 1; p = guiparent(p))
        if (guirec(p)[RB_CLASS] == GC_FORM) return win_containerwindow(p);
    return nullptr;
}

void created(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }

// A pen of the line style the Locator keeps (a Windows pen style, solid when
// it names none).
HPEN linepen(const uint8_t* r) {
    int32_t s = recget<int32_t>(r, 35);
    return CreatePen(s >= PS_SOLID && s <= PS_DASHDOTDOT ? s : PS_SOLID, 1, RGB(0, 0, 0));
}

}  // namespace

bool locator_track(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r || r[RB_CLASS] != GC_LOCATOR) return false;
    HWND w = formwindow(n);
    if (!w) w = win_containerwindow(1);
    float posn[2], size[2];
    std::memcpy(posn, r + 11, sizeof posn);
    std::memcpy(size, r + 19, sizeof size);
    bool snap = recflags(r) & 2;
    Tracking t{w, nullptr, r[RB_STYLE], 0, 0, {}, {}};
    if (snap) {
        t.stepx = int32_t(std::lround(std::fabs(recget<double>(r, 40))));
        t.stepy = int32_t(std::lround(std::fabs(recget<double>(r, 48))));
    }
    POINT mouse;
    GetCursorPos(&mouse);
    ScreenToClient(w, &mouse);
    locator_start(posn, size, t.style, {mouse.x, mouse.y}, &t.start, &t.current);
    bool wasdisabled = EnableWindow(w, TRUE);
    t.dc = GetDC(w);
    int saved = SaveDC(t.dc);
    HPEN pen = linepen(r);
    SelectObject(t.dc, pen);
    SelectObject(t.dc, GetStockObject(NULL_BRUSH));
    SetROP2(t.dc, R2_NOT);
    SetBkMode(t.dc, TRANSPARENT);
    SetFocus(w);
    SetCapture(w);
    // the Locator's own Cursor while it tracks, else the arrow
    HCURSOR own = win_cursor(n, HTCLIENT);
    trackingcursor = own ? own : LoadCursorW(nullptr, IDC_ARROW);
    // the interpreter's input is busy meanwhile; the Locator's cursor shows all the same
    HCURSOR was = GetCursor();
    busycursor(1);
    SetCursor(trackingcursor);
    int32_t ending = waitinginput();
    if (!ending) {
        figure(t);
        if (locator_drawnhook) locator_drawnhook(w, t.start, t.current);
        ending = track(t);
        figure(t);
    }
    RestoreDC(t.dc, saved);
    DeleteObject(pen);
    ReleaseDC(w, t.dc);
    ReleaseCapture();
    trackingcursor = nullptr;
    busycursor(0);
    SetCursor(was);
    int32_t shift = kbd_shiftstate();
    if (guiobj_at(n) && ending)
        gui_postevent(EV_LOCATOR, n, locator_endcode(shift, ending), t.start.y, t.start.x, t.current.y, t.current.x,
                      nullptr);
    EnableWindow(w, !wasdisabled);
    if (guiobj_at(n)) gui_dqforget(n);
    return true;
}

HCURSOR locator_cursor() { return trackingcursor; }

void guitools_install() {
    guisvc.create[GC_LOCATOR] = created;
    guisvc.screentoclient = drag_screentoclient;
    guisvc.dragdrop = drag_dropat;
    psheet_install();
    dock_install();
}
