// The manager's and the views' window calls on the trace and edit forms.
#include "editor/editwin_win32.h"

#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "editor/editcursor.h"
#include "editor/editframe_win32.h"
#include "editor/editgeom.h"
#include "editor/editobj.h"
#include "editor/editsearchbox_win32.h"
#include "editor/editstatus_win32.h"
#include "editor/jwm.h"
#include "winshell/windevform.h"
#include "winshell/windevshow.h"
#include "winshell/winutil.h"

namespace {

// The records keep handles in 32 bits, as the system's handles fit.
HWND handle(W hwnd) { return reinterpret_cast<HWND>(intptr_t(int32_t(hwnd))); }

RECT rowsrect(HWND text, W first, W last) {
    RECT r;
    GetClientRect(text, &r);
    const SIZE cell = devcell();
    r.top = LONG(first * cell.cy);
    if (last >= 0) r.bottom = LONG((last + 1) * cell.cy);
    return r;
}

void show(W hwnd, int32_t how) {
    HWND form = formof(handle(hwnd));
    if (how == 0) ShowWindow(form, SW_HIDE);
    else if (how == 1) showidewindow(handle(hwnd));
    else showform(form);
}

int32_t query(W hwnd, int32_t what) {
    HWND w = handle(hwnd);
    switch (what) {
    case JQ_EXISTS: return IsWindow(w) != 0;
    case JQ_ICONIC: return IsIconic(formof(w)) != 0;
    case JQ_VISIBLE: return IsWindowVisible(w) != 0;
    default: return 0;
    }
}

void restore(W hwnd) {
    HWND form = formof(handle(hwnd));
    if (editor_ischild(form)) SendMessageW(editorclient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(form), 0);
    else ShowWindow(form, SW_RESTORE);
}

void invalidaterows(W* ref, W first, W last) {
    HWND text = editwin_text(ref);
    if (!text) return;
    RECT r = rowsrect(text, first, last);
    InvalidateRect(text, &r, FALSE);
}

bool fixedframe(W* ref) {
    HWND form = formof(editwin_text(ref));
    return form && ((win_ischild(form) && GetParent(form)) || IsZoomed(form));
}

void framesize(W* ref, W cols, W rows) {
    HWND text = editwin_text(ref);
    if (HWND form = formof(text); form && text)
        formplace(form, nullptr, edit_kind(ref), int(cols), int(rows), true, 0);
}

void movecaret(W hwnd, int32_t row, int32_t col) {
    const SIZE cell = devcell();
    if (HWND w = handle(hwnd); w == GetFocus()) SetCaretPos(col * cell.cx, row * cell.cy);
}

void invalidaterow(W hwnd, int32_t row) {
    HWND w = handle(hwnd);
    RECT r = rowsrect(w, row, row);
    InvalidateRect(w, &r, FALSE);
}

}  // namespace

HWND editwin_text(W* ref) {
    HWND w = handle(eo(ref)->window);
    return IsWindow(w) ? w : nullptr;
}

void editorwin_install() {
    jwmsvc.beep = [] { keybeep(); };
    jwmsvc.box = msgbox_utf32;
    jwmsvc.post = [](W hwnd, uint32_t msg, W wp, W lp) { PostMessageW(handle(hwnd), msg, WPARAM(wp), LPARAM(lp)); };
    jwmsvc.invalidate = [](W hwnd) { InvalidateRect(handle(hwnd), nullptr, FALSE); };
    jwmsvc.show = show;
    jwmsvc.query = query;
    jwmsvc.restore = restore;
    jwmsvc.enable = [](W hwnd, int32_t on) { EnableWindow(formof(handle(hwnd)), on != 0); };
    jwmsvc.placecaret = [] { jwm_placecaret(1); };
    editviewsvc.invalidaterows = invalidaterows;
    editviewsvc.update = [](W* ref) {
        if (HWND t = editwin_text(ref)) UpdateWindow(t);
    };
    editviewsvc.fixedframe = fixedframe;
    editviewsvc.framesize = framesize;
    editviewsvc.invalidateframe = [](W* ref) {
        if (HWND t = editwin_text(ref)) InvalidateRect(formof(t), nullptr, FALSE);
    };
    jwmscreensvc.movecaret = movecaret;
    jwmscreensvc.invalidaterow = invalidaterow;
    editstatuswin_install();
    editsearchbox_install();
}
