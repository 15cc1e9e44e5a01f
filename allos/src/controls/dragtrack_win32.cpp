// The modal drag of list-view items.
#include "controls/dragtrack_win32.h"

#include "winshell/winapp.h"

namespace {

// The private message that starts a drag on the control, with its record.
constexpr UINT WM_ITEMDRAG = 2201;

// The drag in progress: a drag is modal, one at a time.
DragTrack* dragging;

void setcursor(const DragTrack* d) {
    HCURSOR c = GetKeyState(VK_CONTROL) < 0 ? d->copycursor : d->movecursor;
    SetCursor(c ? c : LoadCursorW(nullptr, IDC_ARROW));
}

void end(HWND w, DragTrack* d, LPARAM lp) {
    d->at = {short(LOWORD(lp)) - d->offset.x, short(HIWORD(lp)) - d->offset.y};
    ImageList_DragLeave(nullptr);
    ImageList_EndDrag();
    d->active = false;
    if (GetCapture() == w) ReleaseCapture();
}

LRESULT CALLBACK trackproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    DragTrack* d = dragging;
    if (!d) return DefWindowProcW(w, m, wp, lp);
    switch (m) {
    case WM_ITEMDRAG:
        // the record comes by pointer: only this thread's own call of the drag
        // in progress starts it
        if (!privatemessageallowed() || reinterpret_cast<DragTrack*>(lp) != d || !d->active) return 0;
        setcursor(d);
        ImageList_BeginDrag(d->image, 0, d->hotspot.x, d->hotspot.y);
        ImageList_DragEnter(nullptr, d->at.x, d->at.y);
        SetCapture(w);
        return 1;
    case WM_MOUSEMOVE:
        if (!d->active) break;
        d->at = {short(LOWORD(lp)), short(HIWORD(lp))};
        ClientToScreen(w, &d->at);
        ImageList_DragMove(d->at.x, d->at.y);
        setcursor(d);
        if (d->moved) {
            // the image hidden while the callback's windows repaint
            ImageList_DragShowNolock(FALSE);
            d->moved(d, d->at);
            ImageList_DragShowNolock(TRUE);
        }
        return 1;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (!d->active || (m == WM_RBUTTONUP) != d->right) break;
        end(w, d, lp);
        return 1;
    case WM_CAPTURECHANGED:
        // another window took the mouse: the drag ends where it is, so that
        // its loop cannot wait for a release that never comes
        if (d->active && reinterpret_cast<HWND>(lp) != w) {
            POINT p = d->at;
            ScreenToClient(w, &p);
            end(w, d, MAKELPARAM(p.x, p.y));
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        LRESULT r = CallWindowProcW(d->proc, w, m, wp, lp);
        setcursor(d);
        return r;
    }
    default: break;
    }
    return CallWindowProcW(d->proc, w, m, wp, lp);
}

}  // namespace

bool dragtrack_run(HWND w, int item, DragTrack* d) {
    if (dragging || !IsWindow(w)) return false;
    POINT cursor, corner{}, place{};
    GetCursorPos(&cursor);
    d->at = cursor;
    d->active = true;
    ScreenToClient(w, &cursor);
    d->image = reinterpret_cast<HIMAGELIST>(SendMessageW(w, LVM_CREATEDRAGIMAGE, WPARAM(item), reinterpret_cast<LPARAM>(&corner)));
    d->hotspot = {cursor.x - corner.x, cursor.y - corner.y};
    SendMessageW(w, LVM_GETITEMPOSITION, WPARAM(item), reinterpret_cast<LPARAM>(&place));
    d->offset = {cursor.x - place.x, cursor.y - place.y};
    dragging = d;
    d->proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(trackproc)));
    SendMessageW(w, WM_ITEMDRAG, 0, reinterpret_cast<LPARAM>(d));
    MSG msg;
    while (d->active && IsWindow(w)) pumpmessage(&msg);
    if (IsWindow(w)) SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d->proc));
    dragging = nullptr;
    if (d->image) ImageList_Destroy(d->image);
    d->image = nullptr;
    return IsWindow(w);
}
