// Painting drawn objects: parents' device contexts, the drawn children of a
// window under an error trap, one object drawn at once.
#include "graphics/grafx.h"
#include "graphics/grafxkids.h"
#include "graphics/grafxwin32.h"
#include "guiobj/guitable.h"
#include "winshell/winutil.h"

HDC (*grafx_windowdc)(HWND w) = GetDC;

HDC objgetdc(int32_t n) {
    HWND w = win_ofobject(n);
    return w ? grafx_windowdc(w) : GetDC(nullptr);
}

void objreleasedc(int32_t n, HDC dc) { ReleaseDC(win_ofobject(n), dc); }

int paintgraphics(int32_t n, HDC dc, const RECT* clip, int level) {
    W* o = guiobj_at(n);
    if (!o || !guilink_live(o[GO_CHILD])) return 0;
    int saved = SaveDC(dc);
    grafxds.dc = dc;
    grafx_setarea(n);
    PixRect c{};
    if (clip) c = PixRect{clip->left, clip->top, clip->right, clip->bottom};
    int count = grafx_paintchildren(n, clip ? &c : nullptr, level);
    RestoreDC(dc, saved);
    grafxds.dc = nullptr;
    return count;
}

bool grafx_paintwindow(int32_t n, HWND w) {
    if (!grafx_hasdrawn(n)) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (dc) paintgraphics(n, dc, &ps.rcPaint, GRAFX_BYLEVEL);
    EndPaint(w, &ps);
    return true;
}

void grafx_redraw(int32_t n) {
    int32_t parent = guiparent(n);
    if (grafx_drawontarget(n, parent)) return;
    HWND w = win_ofobject(parent);
    if (!w || !IsWindowVisible(w) || IsIconic(w)) return;
    HDC dc = grafx_windowdc(w);
    if (!dc) {
        // no DC to be had: the next paint draws it
        InvalidateRect(w, nullptr, TRUE);
        return;
    }
    LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
    SetWindowLongPtrW(w, GWL_STYLE, style | WS_CLIPCHILDREN);
    int saved = SaveDC(dc);
    grafxds.dc = dc;
    grafx_setarea(parent);
    grafx_drawone(n);
    RestoreDC(dc, saved);
    grafxds.dc = nullptr;
    SetWindowLongPtrW(w, GWL_STYLE, style);
    ReleaseDC(w, dc);
}

void grafx_uncover(int32_t n, const PixRect* was) {
    HWND w = win_ofobject(guiparent(n));
    if (!w) return;
    if (!was) return (void)InvalidateRect(w, nullptr, TRUE);
    PixRect b = *was;
    pixbox_grow(&b, 1, 1, 1, 1);
    RECT r{b.left, b.top, b.right, b.bottom};
    InvalidateRect(w, &r, TRUE);
}

void grafx_invalidate(int32_t n) {
    PixRect b;
    grafx_setarea(guiparent(n));
    bool known = grafx_knownbounds(n, &b);
    grafx_uncover(n, known ? &b : nullptr);
}
