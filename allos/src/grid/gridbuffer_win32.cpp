// A grid window painted through an off-screen bitmap, and the
// notifications its cell editors send it.
#include "grid/gridbuffer_win32.h"

#include <commctrl.h>

#include <cstdlib>

#include "grid/celleditor_win32.h"
#include "grid/gridlayout.h"
#include "grid/gridnote_win32.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridwindow.h"
#include "grid/objimage_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "ole/ctlid.h"
#include "winshell/wincreate.h"
#include "winshell/winkeys.h"
#include "winshell/winnotify.h"
#include "winshell/winprops.h"

int grid_paintdepth;

namespace {

// The title strips that rectangle r of grid n meets.
int titlesmet(int32_t n, const RECT* r) {
    bool rows = r->left < grid_titlewidth(n), cols = r->top < grid_titleheight(n);
    if (rows) return GTP_ROWTITLES | GTP_CORNER | (cols ? GTP_COLTITLES : 0);
    return cols ? GTP_COLTITLES | GTP_CORNER : 0;
}

// Whether the focus is on window w or inside it.
bool focusinside(HWND w) {
    int rel = win_relation(w, GetFocus());
    return rel == 6 || rel == 1 || rel == 3;
}

}  // namespace

int grid_paintrect(int32_t n, HDC dc, HDC mem, const RECT* r) {
    POINT was;
    SetWindowOrgEx(mem, r->left, r->top, &was);
    if (r->bottom > grid_titleheight(n) || r->right > grid_titlewidth(n)) {
        grid_paintbackground(n, mem, r);
        grid_paintcells(n, mem, r);
    }
    if (int parts = titlesmet(n, r)) grid_painttitles(n, mem, parts);
    grid_paintcomments(n, mem);
    SetWindowOrgEx(mem, was.x, was.y, nullptr);
    BitBlt(dc, r->left, r->top, r->right - r->left, r->bottom - r->top, mem, 0, 0, SRCCOPY);
    return 1;
}

void grid_bufferedpaint(int32_t n, HWND w) {
    grid_paintdepth++;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    RECT box;
    if (GetUpdateRgn(w, region, FALSE) == NULLREGION || GetRgnBox(region, &box) == NULLREGION) {
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        EndPaint(w, &ps);
        DeleteObject(region);
        grid_paintdepth--;
        return;
    }
    // the current editor paints first and holds its image while the grid paints under it
    HWND editor = grid_editorwindow(n);
    if (editor) UpdateWindow(editor);
    HBITMAP snapshot = editor ? grid_editorsnapshot(editor) : nullptr;
    HDC dc = GetDC(w);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bits = CreateCompatibleBitmap(dc, box.right - box.left, box.bottom - box.top);
    HGDIOBJ held = SelectObject(mem, bits);
    DWORD size = GetRegionData(region, 0, nullptr);
    auto* data = size ? static_cast<RGNDATA*>(std::malloc(size)) : nullptr;
    if (data && focusinside(w) && GetRegionData(region, size, data)) {
        // the focused editor is not painted over: each rectangle alone
        const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
        for (DWORD k = data->rdh.nCount; k--;) grid_paintrect(n, dc, mem, &rects[k]);
    } else {
        grid_paintrect(n, dc, mem, &box);
    }
    std::free(data);
    ValidateRgn(w, region);
    SelectObject(mem, held);
    DeleteObject(bits);
    DeleteDC(mem);
    ReleaseDC(w, dc);
    gui_refreshimageview(w);
    if (snapshot) {
        grid_editorrestore(editor, snapshot);
        DeleteObject(snapshot);
    }
    DeleteObject(region);
    grid_paintdepth--;
}

HBITMAP grid_editorsnapshot(HWND e) {
    int cls = guirec_class(win_objectof(e));
    if (cls != GC_TRACKBAR && cls != GC_DATETIMEPICKER) return nullptr;
    RECT r;
    GetWindowRect(e, &r);
    HDC dc = GetWindowDC(e), mem = CreateCompatibleDC(dc);
    HBITMAP b = CreateCompatibleBitmap(dc, r.right - r.left, r.bottom - r.top);
    HGDIOBJ held = SelectObject(mem, b);
    BitBlt(mem, 0, 0, r.right - r.left, r.bottom - r.top, dc, 0, 0, SRCCOPY);
    SelectObject(mem, held);
    DeleteDC(mem);
    ReleaseDC(e, dc);
    // without an image to put back its redraw stays on
    if (b) SendMessageW(e, WM_SETREDRAW, FALSE, 0);
    return b;
}

void grid_editorrestore(HWND e, HBITMAP snapshot) {
    SendMessageW(e, WM_SETREDRAW, TRUE, 0);
    if (!snapshot) return;
    BITMAP bm;
    GetObjectW(snapshot, sizeof bm, &bm);
    HDC dc = GetWindowDC(e), mem = CreateCompatibleDC(dc);
    HGDIOBJ held = SelectObject(mem, snapshot);
    BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, held);
    DeleteDC(mem);
    ReleaseDC(e, dc);
}

LRESULT grid_childnotify(int32_t n, HWND w, WPARAM id, NMHDR* h) {
    if (!h) return 0;
    if (h->code == CBEN_GETDISPINFOW) {
        LRESULT r = objnotify(n, w, id, h);
        return r == -1 ? 0 : r;
    }
    if (h->code == DTN_DATETIMECHANGE)
        if (int32_t e = guictlidfind(int32_t(h->idFrom))) grid_markchanged(e, false);
    return SendMessageW(GetParent(w), WM_NOTIFY, id, reinterpret_cast<LPARAM>(h));
}
