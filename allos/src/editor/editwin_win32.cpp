// The manager's and the views' window calls on the trace and edit forms:
// editors and tracers opened, captioned, painted and typed into.
#include "editor/editwin_win32.h"

#include <windowsx.h>

#include "appshell/devforms.h"
#include "appshell/devmargin.h"
#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "appshell/schemes.h"
#include "editor/devwinrec.h"
#include "editor/editcursor.h"
#include "editor/editdevwin.h"
#include "editor/editframe_win32.h"
#include "editor/editgeom.h"
#include "editor/editobj.h"
#include "editor/edittree_win32.h"
#include "editor/editopen.h"
#include "editor/editstatus.h"
#include "editor/editsearchbox_win32.h"
#include "editor/editstatus_win32.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "session/complete.h"
#include "session/selrec.h"
#include "tools/complist_win32.h"
#include "tools/debugger_win32.h"
#include "tools/explorer_win32.h"
#include "tools/findrepl_win32.h"
#include "winshell/wincells.h"
#include "winshell/windevform.h"
#include "winshell/windevshow.h"
#include "winshell/winsession.h"
#include "winshell/selcapture.h"
#include "winshell/winmargin.h"
#include "winshell/winsesskeys.h"
#include "winshell/winapp.h"
#include "winshell/winutil.h"

namespace {

RECT rowsrect(HWND text, W first, W last) {
    RECT r;
    GetClientRect(text, &r);
    const SIZE cell = devcell();
    r.top = LONG(first * cell.cy);
    if (last >= 0) r.bottom = LONG((last + 1) * cell.cy);
    return r;
}

void show(W hwnd, int32_t how) {
    HWND form = formof(editwin_handle(hwnd));
    if (how == 0) ShowWindow(form, SW_HIDE);
    else if (how == 1) showidewindow(editwin_handle(hwnd));
    else showform(form);
}

int32_t query(W hwnd, int32_t what) {
    HWND w = editwin_handle(hwnd);
    switch (what) {
    case JQ_EXISTS: return IsWindow(w) != 0;
    case JQ_ICONIC: return IsIconic(formof(w)) != 0;
    case JQ_VISIBLE: return IsWindowVisible(w) != 0;
    case JQ_DISABLED: return !IsWindowEnabled(formof(w));
    default: return 0;
    }
}

void restore(W hwnd) {
    HWND form = formof(editwin_handle(hwnd));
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
    if (HWND w = editwin_handle(hwnd); w == GetFocus()) SetCaretPos(col * cell.cx, row * cell.cy);
}

void invalidaterow(W hwnd, int32_t row) {
    HWND w = editwin_handle(hwnd);
    RECT r = rowsrect(w, row, row);
    InvalidateRect(w, &r, FALSE);
}

// The text window of an editor or tracer of the window table.
bool tablewindow(HWND w) {
    int32_t i = jwm_indexofwindow(w);
    return i > 0 && jwm_kind(i) != JK_SESSION;
}

// ---- painting ----------------------------------------------------------------------------

// A colour class of the editors' table; until a colour scheme has filled
// the table (all zero then) the session's background stands for it, and
// after that a black entry is black.
CellRGB classcolour(uint32_t cls) {
    if (!editorcoloursloaded) return sesscellback;
    const uint8_t* c = editcolours[0][cls & 0xFF];
    return CellRGB{c[0], c[1], c[2]};
}

// One row of an editor or tracer as the cell painter takes it: its display
// line's characters, syntax classes and row colour.
const CellLine* editcellline(HWND w, int32_t row, int32_t first, int32_t count) {
    const LinePaint* p = jwm_linepaint(jwm_handleword(w), row, first, count);
    if (!p) return nullptr;
    static CellLine l;
    l = CellLine{};
    l.text = sesscellpalette[0];
    l.back = classcolour(p->bgclass);
    l.chars = p->chars;
    l.length = p->count;
    l.classes = p->colours;
    l.palette = sesscellpalette;
    return &l;
}

// The text line of the top row and of the row after a line's, and the
// window columns before the text's (the gutter less the columns scrolled
// off at the left): the selection, held in text lines and columns, is
// painted where its text shows.
int32_t edittopline(HWND w) { return int32_t(jwm_rowtoline(jwm_handleword(w), 0)); }
int32_t editnextline(HWND w, int32_t line) { return int32_t(jwm_nextline(jwm_handleword(w), line)); }
int32_t edittextoffset(HWND w, int32_t) {
    W pos = 0, top, last;
    jwm_scrollinfo(jwm_handleword(w), 0, &pos, &top, &last);
    return int32_t(-pos);
}

const CellSource editcellsource = {editcellline, nullptr, edittopline, editnextline, edittextoffset, nullptr, false};

// The form's text window: the rows of its editor or tracer, else blank.
void (*formpaint)(HWND, HDC, const RECT*);
void editpaint(HWND text, HDC dc, const RECT* update) {
    if (!tablewindow(text)) return formpaint(text, dc, update);
    HGDIOBJ old = SelectObject(dc, devformsvc.aplfont());
    CellPaint pc{dc, *update};
    // a row's display is made as it is painted, which allocates
    jwm_sheltered([&] { paintrows(&pc, text, &editcellsource); });
    SelectObject(dc, old);
}

// The marks column as wide as the margin draws its trace, stop and monitor
// sub-columns, so that the text and its clicks begin where the margin ends.
W markswidth(W*) { return tsmwidthof(tsmmask(), int32_t(devcell().cx), devlimitedprocess()); }

// ---- keys and the caret --------------------------------------------------------------------

// The caret at the window's recorded cell.
void caretshow(HWND w) {
    const SIZE cell = devcell();
    int32_t row = 0, col = 0;
    jwm_caret(jwm_indexbyhandle(jwm_handleword(w)), &row, &col);
    CreateCaret(w, nullptr, jwm.insert ? 2 : cell.cx, cell.cy);
    SetCaretPos(col * cell.cx, row * cell.cy);
    ShowCaret(w);
}

// ---- the mouse -----------------------------------------------------------------------------

// A left press off the margin columns selects as in the session: a new
// stream from the press, or a drag of the selection pressed in; the
// release moves the cursor.  A double-click selects the name there, a
// press with Shift extends the selection to it.
void leftpress(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    const int32_t x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    if (marginmouse(w, msg, x, y)) return;
    if (GetFocus() != w) SetFocus(w);
    const SIZE cell = devcell();
    if (msg == WM_LBUTTONDBLCLK) {
        jwm_dblclickat(jwm_handleword(w), y / cell.cy, x / cell.cx);
    } else if (wp & MK_SHIFT) {
        jwm_shiftclickat(jwm_handleword(w), y / cell.cy, x / cell.cx);
    } else {
        POINT at{x, y};
        selstart(w, WM_LBUTTONDOWN, &at, 0);
    }
}

// The text window of an editor or tracer: its keys and characters join the
// input queue as the session's do (command codes through the keyboard
// command table), which the key loop hands to the current window; the
// rest is the procedure the window had before.
WNDPROC textproc;
LRESULT CALLBACK editkeyproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (tablewindow(w) && sesskeyfilter(w, msg, wp, lp)) return 0;
    switch (msg) {
    case WM_SETFOCUS:
        if (tablewindow(w)) caretshow(w);
        break;
    case WM_KILLFOCUS: DestroyCaret(); break;
    case CLN_FILL:
    case CLN_PLACE:
    case CLN_COMPLETE: {
        LRESULT r = 0;
        if (tablewindow(w) && complist_serve(w, msg, lp, devcell().cy, &r)) return r;
        break;
    }
    case CLM_ENABLE: complist_enable(w, wp != 0, aplfonts[0]); return 0;
    case SFM_LISTFONT:
        if (privatemessageallowed()) complist_setfont(w, reinterpret_cast<HFONT>(lp));
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!tablewindow(w)) break;
        leftpress(w, msg, wp, lp);
        return 0;
    // (the window may have left the table already)
    case WM_NCDESTROY: seldetach(w); break;
    default: break;
    }
    return CallWindowProcW(textproc, w, msg, wp, lp);
}

// ---- opening and closing -------------------------------------------------------------------

// The form that owns a new one: the form of the window it was opened from.
HWND ownerof(W parent) {
    HWND p = editwin_handle(parent);
    if (!parent || !IsWindow(p)) return nullptr;
    HWND form = formof(p);
    return GetWindowLongW(form, GWL_STYLE) & WS_CHILD && !editor_ischild(form) ? GetAncestor(form, GA_ROOT) : form;
}

// The native window of an editor or tracer: its form, inside the editor
// frame when there is one (whose client decides whether it opens
// maximised), with the flags the opener passes; the caption comes after.
W editcreate(W* ref, int32_t kind, int32_t rows, int32_t cols, W parent, W, uint32_t flags) {
    // a tracer goes into the open Debugger, under its thread's tab, where
    // the container places it
    HWND debugger = kind == DW_TRACER ? debugger_container(false) : nullptr;
    HWND form = traceopen(kind, editref_id(ref), cols, rows, L"", debugger ? debugger : editorclient,
                          ownerof(parent), debugger ? flags | DF_KEEPPOS : flags, nullptr);
    HWND text = form ? textofform(form) : nullptr;
    if (!text) return 0;
    auto before = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editkeyproc)));
    if (before != editkeyproc) textproc = before;
    // its selection record, which the selecting keys and the copy use
    selattach(text);
    complist_enable(text, acset.enabled != 0, aplfonts[0]);
    // the focus it took as it opened came before its caret could
    if (GetFocus() == text) caretshow(text);
    edittree_fill(ref, text);
    return jwm_handleword(text);
}

void edittitle(W* ref) {
    HWND form = formof(editwin_text(ref));
    if (!form) return;
    ProtectedLocal cap;
    protpush(&cap, A(jedit_caption(ref)));
    // a caption is at most 2048 characters and a few of the thread's
    constexpr UW CAP = 2 * (CAPTION_MAX + 260);
    wchar_t text[CAP + 1];
    UW k = 0, n = pocketcount(P(cap.pocket));
    for (UW i = 0; i < n && k + 2 < CAP; i++) {
        uint32_t c = uint32_t(charat(P(cap.pocket), i));
        if (c >= 0x10000) {
            text[k++] = wchar_t(0xD800 + ((c - 0x10000) >> 10));
            text[k++] = wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text[k++] = wchar_t(c);
        }
    }
    text[k] = 0;
    protdrop(&cap);
    SetWindowTextW(form, text);
}

// The form of a tracer's or editor's text window goes with it.
void editdestroy(int32_t kind, W hwnd) {
    HWND text = editwin_handle(hwnd), form = formof(text);
    if (!IsWindow(text) || form == text) return;
    if (editor_ischild(form)) SendMessageW(editorclient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(form), 0);
    else DestroyWindow(form);
    // what the editor fixed shows in the explorer once the message loop runs
    if (kind == JK_EDITOR) explorer_postrefresh();
}

}  // namespace

void editwin_placecaret() {
    jwm_placecaret(1);
    sessionplacecaret();
    if (HWND f = GetFocus(); f && f != sessionwindow && jwm_indexofwindow(f) >= 0) complist_caretplaced(f);
}

HWND editwin_text(W* ref) {
    HWND w = editwin_handle(eo(ref)->window);
    return IsWindow(w) ? w : nullptr;
}

void editorwin_install() {
    jwmsvc.beep = [] { keybeep(); };
    jwmsvc.box = msgbox_utf32;
    jwmsvc.post = [](W hwnd, uint32_t msg, W wp, W lp) { PostMessageW(editwin_handle(hwnd), msg, WPARAM(wp), LPARAM(lp)); };
    jwmsvc.invalidate = [](W hwnd) { InvalidateRect(editwin_handle(hwnd), nullptr, FALSE); };
    jwmsvc.show = show;
    jwmsvc.query = query;
    jwmsvc.restore = restore;
    jwmsvc.enable = [](W hwnd, int32_t on) { EnableWindow(formof(editwin_handle(hwnd)), on != 0); };
    jwmsvc.placecaret = editwin_placecaret;
    // the focus a ⎕ED wait finds and gives back, to a window of this thread only
    jwmkeysvc.focus = [] { return jwm_handleword(GetFocus()); };
    jwmkeysvc.setfocus = [](W hwnd) {
        HWND w = static_cast<HWND>(jwm_window(hwnd));
        if (IsWindow(w) && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) SetFocus(w);
    };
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
    editdevwinsvc.cellsize = [](W, int32_t* width, int32_t* height) {
        SIZE c = devcell();
        *width = c.cx, *height = c.cy;
    };
    jwmsvc.destroy = editdestroy;
    editopenhooks.create = editcreate;
    editopenhooks.title = edittitle;
    if (devformsvc.paint != editpaint) formpaint = devformsvc.paint;
    devformsvc.paint = editpaint;
    for (GutterColumn* c = guttercolumns; c->id; c++)
        if (c->id == GC_MARKS) c->width = markswidth;
    devwinrec_install();
    editstatuswin_install();
    editsearchbox_install();
    findreplace_install();
}
