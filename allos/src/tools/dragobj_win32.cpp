// Window objects moved and resized with the mouse: the eight drag handles
// around the object that owns them, the outline a pulled handle or a drag
// moves, and the Configure or DragDrop event the release posts.
#include <windows.h>

#include <cwchar>

#include "graphics/grafx.h"
#include "graphics/grafxwin32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "ole/comhost.h"
#include "state/settings.h"
#include "tools/guitools_win32.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/wincursor.h"
#include "winshell/winformproc.h"
#include "winshell/winkeyboard.h"
#include "winshell/winprops.h"
#include "winshell/winsizing.h"
#include "winshell/winsmwin.h"

namespace {

constexpr int EV_DRAGDROP = 11, EV_CONFIGURE = 31;
constexpr uint32_t GF_MAYHANDLE = 2;   // the flags word's bit beside Dragable's
constexpr int32_t WP_OWNERPROC = 85;   // the handle owner's window procedure before the handles came
constexpr UINT PM_REPAINTED = 2162;    // the window painted itself again

// The one set of handles (their owner 0 when none) and the one drag.
struct Handles {
    int32_t owner;
    HWND carrier;
    HWND win[DH_COUNT];
} hs;
struct Drag {
    int32_t obj;
    uint32_t mode;
    HWND capture;
    DragBox start, now;
    POINT last;
    HCURSOR was;   // the cursor the drag's replaced
} dg;
int handlesize;
wchar_t handleclass[40];

HWND objwindow(int32_t n) { return recget<HWND>(guirec(n), WR_WINDOW); }

DragBox screenbox(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return {r.left, r.top, r.right, r.bottom};
}

LPCWSTR cursorof(DragCursor c) {
    static const LPCWSTR ids[] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE};
    return ids[c];
}

// The cursor a drag shows: a pulled handle's own, else the one that moves all ways.
HCURSOR dragcursor(uint32_t mode) {
    int row = mode ? draghandle_rowof(mode) : -1;
    return LoadCursorW(nullptr, row >= 0 ? cursorof(draghandle_rows[row].cursor) : IDC_SIZEALL);
}

// The outline drawn inverted on the screen, so that drawing it again takes it away.
void outline(const DragBox& b) {
    HDC dc = GetDC(nullptr);
    int saved = SaveDC(dc);
    SetROP2(dc, R2_NOT);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, b.left, b.top, b.right, b.bottom);
    RestoreDC(dc, saved);
    ReleaseDC(nullptr, dc);
}

// Whether object n may be dragged (mode 0) or pulled by a handle.
bool maydrag(int32_t n, uint32_t mode) {
    const uint8_t* r = guirec_try(n);
    if (!r || n <= 1 || r[RB_KIND] != SK_WINDOW || guiparent(n) == 1) return false;
    if (r[RB_CLASS] == GC_FORM || r[RB_CLASS] == GC_SUBFORM || !objwindow(n)) return false;
    return recflags(r) & (mode ? GF_MAYHANDLE : GF_DRAGABLE);
}

// The deepest object whose window lies under screen point p in window w of
// object n; n itself when no child of it does.
int32_t objectunder(int32_t n, HWND w, POINT p) {
    int32_t found = n;
    for (HWND at = w;;) {
        POINT c = p;
        ScreenToClient(at, &c);
        HWND child = ChildWindowFromPointEx(at, c, CWP_SKIPINVISIBLE);
        if (!child || child == at) return found;
        at = child;
        if (int32_t k = win_objectof(child); k && guiobj_at(k)) found = k;
    }
}

// The object under the drop point: the deepest one whose window lies there
// (a Label or a Group's frame lets the point through to their container),
// else its parent window's; 0 for none, and for a window that refuses the
// point (a form's frame or title bar).
int32_t droptarget(POINT screen) {
    for (HWND w = WindowFromPoint(screen); w; w = GetParent(w)) {
        int32_t n = win_objectof(w);
        if (!n) continue;
        POINT c = screen;
        ScreenToClient(w, &c);
        int32_t at[2] = {c.x, c.y};
        if (!SendMessageW(w, PM_POINTOK, 0, reinterpret_cast<LPARAM>(at))) return 0;
        return objectunder(n, w, screen);
    }
    return 0;
}

// Object n given the outline (screen pixels) as its rectangle, on top of its siblings.
void moveto(int32_t n, const DragBox& b) {
    HWND w = objwindow(n), parent = GetParent(w);
    POINT c[2] = {{b.left, b.top}, {b.right, b.bottom}};
    MapWindowPoints(nullptr, parent, c, 2);
    SetWindowPos(w, HWND_TOP, c[0].x, c[0].y, c[1].x - c[0].x, c[1].y - c[0].y, SWP_NOACTIVATE);
    // an SM object's character screen is made whole cells again
    if (guirec_class(n) == GC_SM) SendMessageW(w, PM_SMFIT, 0, 0);
    // its attached edges keep their distances from where it was put, not
    // from where it was made
    attachcapture(w, nullptr);
    gui_recalcgeom(n);
    if (hs.owner == n) draghandle_move(n);
}

LRESULT CALLBACK handleproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    int row = int(GetDlgCtrlID(w)) - 1;
    if (row < 0 || row >= DH_COUNT) return DefWindowProcW(w, m, wp, lp);
    POINT p{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
    switch (m) {
    case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, cursorof(draghandle_rows[row].cursor))); return TRUE;
    case WM_LBUTTONDOWN:
        ClientToScreen(w, &p);
        if (drag_start(hs.owner, draghandle_rows[row].dirs, p)) SetCapture(dg.capture = w);
        return 0;
    case WM_MOUSEMOVE:
        if (dg.obj && dg.capture == w) {
            ClientToScreen(w, &p);
            dragtrack(p);
        }
        return 0;
    case WM_LBUTTONUP:
        if (dg.obj && dg.capture == w) {
            ClientToScreen(w, &p);
            dragdrop(p);
        }
        return 0;
    default: return DefWindowProcW(w, m, wp, lp);
    }
}

bool registerhandles() {
    if (handleclass[0]) return true;
    wchar_t name[40];
    swprintf(name, 40, L"QuorelDragHandle%p", static_cast<void*>(&hs));
    WNDCLASSW c{};
    c.lpfnWndProc = handleproc;
    c.hInstance = shellinstance;
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.lpszClassName = name;
    if (!RegisterClassW(&c)) return false;
    wcscpy(handleclass, name);
    return true;
}

void showhandles();

// The carrying window's procedure while it has the handles: they go when it
// loses the focus (not to a Combo's own edit) or goes, come back after it
// paints, and follow it when it moves.
LRESULT CALLBACK ownerproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto prev = reinterpret_cast<WNDPROC>(window_prop_get(w, WP_OWNERPROC));
    if (!prev) return DefWindowProcW(w, m, wp, lp);
    // left in a chain another subclass came after: the handles are another window's now
    if (w != hs.carrier) return CallWindowProcW(prev, w, m, wp, lp);
    int32_t n = hs.owner;
    switch (m) {
    case WM_KILLFOCUS: {
        auto to = reinterpret_cast<HWND>(wp);
        const uint8_t* r = guirec_try(n);
        bool ownedit = r && r[RB_CLASS] == GC_COMBO && to && IsChild(w, to);
        LRESULT res = CallWindowProcW(prev, w, m, wp, lp);
        if (to && IsWindow(to) && !ownedit) draghandle_detach(n);
        return res;
    }
    case WM_DESTROY:
        draghandle_detach(n);
        return CallWindowProcW(prev, w, m, wp, lp);
    case WM_PAINT:
    case PM_REPAINTED: {
        LRESULT res = CallWindowProcW(prev, w, m, wp, lp);
        if (hs.owner == n && n) showhandles();
        return res;
    }
    case WM_WINDOWPOSCHANGED: {
        LRESULT res = CallWindowProcW(prev, w, m, wp, lp);
        draghandle_move(n);
        return res;
    }
    default: return CallWindowProcW(prev, w, m, wp, lp);
    }
}

// The carrying window's own procedure back.  When another subclass came
// after ours, ours stays in the chain, passing everything on, and keeps the
// procedure it passes to.
void unsubclass(HWND w) {
    auto prev = reinterpret_cast<WNDPROC>(window_prop_get(w, WP_OWNERPROC));
    if (prev && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)) == ownerproc) {
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
        window_prop_delete(w, WP_OWNERPROC);
    }
}

bool showing;
void showhandles() {
    // moving the handles may repaint the carrier, which shows them again
    if (showing || (!hs.win[0] && !registerhandles())) return;
    showing = true;
    HWND parent = GetParent(hs.carrier);
    if (!hs.win[0]) {
        // read as the handles are made: each owner's set has the size the setting says now
        handlesize = draghandle_size(get_setting(u"DragHandleSize", SET_USUAL));
        for (int i = 0; i < DH_COUNT; i++)
            hs.win[i] = CreateWindowExW(WS_EX_TOPMOST, handleclass, L"", WS_CHILD, 0, 0, handlesize, handlesize,
                                        parent, reinterpret_cast<HMENU>(intptr_t(i + 1)), shellinstance, nullptr);
    }
    draghandle_move(hs.owner);
    for (HWND w : hs.win)
        if (w && !IsWindowVisible(w)) ShowWindow(w, SW_SHOWNA);
    showing = false;
}

}  // namespace

int draghandle_attach(int32_t n) {
    // what lies in a Grid (its cell editor) stands for the Grid
    for (int32_t k = guiparent(n); k > 1; k = guiparent(k))
        if (guirec_class(k) == GC_GRID) n = k;
    if (hs.owner == n && n) return 1;
    if (hs.owner) draghandle_detach(hs.owner);
    const uint8_t* r = guirec_try(n);
    if (!r || !maydrag(n, DH_TOP)) return 0;
    int cls = r[RB_CLASS];
    if (cls == GC_TOOLBAR || cls == GC_STATUSBAR) return 0;
    hs.owner = n;
    hs.carrier = objwindow(n);
    if (!window_prop_get(hs.carrier, WP_OWNERPROC))
        window_prop_set(hs.carrier, WP_OWNERPROC,
                        SetWindowLongPtrW(hs.carrier, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ownerproc)), nullptr);
    showhandles();
    return 1;
}

void draghandle_move(int32_t n) {
    if (!n || n != hs.owner || !hs.win[0]) return;
    HWND parent = GetParent(hs.carrier);
    DragBox o = screenbox(hs.carrier);
    POINT c[2] = {{o.left, o.top}, {o.right, o.bottom}};
    if (parent) MapWindowPoints(nullptr, parent, c, 2);
    o = {c[0].x, c[0].y, c[1].x, c[1].y};
    HDWP d = BeginDeferWindowPos(DH_COUNT);
    for (int i = 0; i < DH_COUNT && d; i++) {
        DragBox b = draghandle_box(o, i, handlesize);
        d = DeferWindowPos(d, hs.win[i], HWND_TOP, b.left, b.top, handlesize, handlesize, SWP_NOACTIVATE);
    }
    if (d) EndDeferWindowPos(d);
}

int draghandle_detach(int32_t n) {
    if (!n || n != hs.owner) return 0;
    if (hs.carrier && IsWindow(hs.carrier)) unsubclass(hs.carrier);
    for (HWND& w : hs.win) {
        if (w) DestroyWindow(w);
        w = nullptr;
    }
    hs = Handles{};
    return 1;
}

HWND draghandle_window(int row) { return row >= 0 && row < DH_COUNT ? hs.win[row] : nullptr; }

bool drag_start(int32_t n, uint32_t mode, POINT screen) {
    if (dg.obj || !maydrag(n, mode)) return false;
    DragBox b = screenbox(objwindow(n));
    // the outline lies just outside the object at the left and top
    b.left--, b.top--;
    dg = Drag{n, mode, nullptr, b, b, screen, SetCursor(dragcursor(mode))};
    // hosted controls see UserMode false while the mouse is tracked
    mousetrack_count++;
    outline(dg.now);
    return true;
}

void dragtrack(POINT screen) {
    if (!dg.obj || (screen.x == dg.last.x && screen.y == dg.last.y)) return;
    outline(dg.now);
    dg.now = dragoutline_move(dg.now, dg.mode, screen.x - dg.last.x, screen.y - dg.last.y);
    dg.last = screen;
    outline(dg.now);
}

void dragdrop(POINT screen) {
    Drag d = dg;
    dg = Drag{};
    if (d.obj) mousetrack_count--;
    if (d.capture) ReleaseCapture();
    SetCursor(d.was);
    outline(d.now);
    if (!guiobj_at(d.obj) || d.now == d.start) return;
    DragBox b = dragbox_normal(d.now);
    // the outline's extra pixel at the left and top is not the object's
    b.left++, b.top++;
    if (d.mode) {
        HWND parent = GetParent(objwindow(d.obj));
        POINT c[2] = {{b.left, b.top}, {b.right, b.bottom}};
        MapWindowPoints(nullptr, parent, c, 2);
        if (!gui_postevent(EV_CONFIGURE, d.obj, 0, c[0].y, c[0].x, c[1].y - c[0].y, c[1].x - c[0].x, nullptr) &&
            guiobj_at(d.obj))
            moveto(d.obj, b);
        return;
    }
    int32_t target = droptarget(screen);
    if (!target) return;
    if (target == d.obj) target = guiparent(d.obj);
    bool plain = !drag_postdrop(target, d.obj, b);
    if (plain && guiobj_at(d.obj) && target == guiparent(d.obj)) moveto(d.obj, b);
    // the dragged object's own window sees the button go up, at the point
    // in the receiving object's client coordinates, as a plain click would
    // have shown it
    HWND into = guiobj_at(target) && guiobj_at(d.obj) ? win_containerwindow(target) : nullptr;
    POINT at = screen;
    if (into && ScreenToClient(into, &at))
        PostMessageW(objwindow(d.obj), WM_LBUTTONUP, 0, MAKELPARAM(int16_t(at.x), int16_t(at.y)));
}

int drag_postdrop(int32_t target, int32_t obj, const DragBox& screen) {
    return gui_postevent(EV_DRAGDROP, target, obj, drag_pack(screen.left, screen.top),
                         drag_pack(screen.right - screen.left, screen.bottom - screen.top), kbd_shiftstate(), 0,
                         nullptr);
}

void drag_dropat(int32_t target, int32_t obj, int32_t top, int32_t left) {
    const uint8_t* r = guirec_try(obj);
    if (grafx_isdrawn(r)) return grafx_dropped(target, obj, top, left);
    if (!r || r[RB_KIND] != SK_WINDOW || guiparent(obj) != target || !objwindow(obj)) return;
    HWND into = win_containerwindow(target);
    POINT at{left, top};
    if (!into || !ClientToScreen(into, &at)) return;
    DragBox b = screenbox(objwindow(obj));
    moveto(obj, {at.x, at.y, at.x + b.right - b.left, at.y + b.bottom - b.top});
}

bool drag_screentoclient(int32_t n, int32_t* x, int32_t* y) {
    const uint8_t* r = guirec_try(n);
    HWND w = r && r[RB_KIND] == SK_WINDOW ? win_containerwindow(n) : nullptr;
    POINT p{*x, *y};
    if (!w || !ScreenToClient(w, &p)) return false;
    *x = p.x, *y = p.y;
    return true;
}

bool gui_setcursor(int32_t n, int hit) {
    if (dg.obj) {
        SetCursor(dragcursor(dg.mode));
        return true;
    }
    HCURSOR c = locator_cursor();
    if (!c && n) c = win_cursor(n, hit);
    if (c) SetCursor(c);
    return c != nullptr;
}

bool objdrag_message(int32_t n, HWND w, UINT m, LPARAM lp) {
    POINT p{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
    switch (m) {
    case WM_LBUTTONDOWN: {
        ClientToScreen(w, &p);
        // a press on a container may be on a child that lets it through (a
        // Label, a disabled control): that child is the one moved
        int32_t k = objectunder(n, w, p);
        if (recflags(guirec(k)) & GF_MAYHANDLE) draghandle_attach(k);
        if (!(recflags(guirec(k)) & GF_DRAGABLE) || !drag_start(k, 0, p)) return false;
        SetCapture(dg.capture = w);
        return true;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        if (!dg.obj || dg.capture != w) return false;
        ClientToScreen(w, &p);
        if (m == WM_MOUSEMOVE) dragtrack(p);
        else dragdrop(p);
        return true;
    default: return false;
    }
}
