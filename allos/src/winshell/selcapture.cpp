// The mouse selection's capture: the window subclassed by the tracking or the
// drag procedure, the mouse captured, the auto-scroll timer, the drag
// cursors and the drop target under the pointer.
#include "winshell/selcapture.h"

#include <windowsx.h>

#include <algorithm>

#include "editor/seltext.h"
#include "format/utf.h"
#include "graphics/namedbitmaps_win32.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"
#include "winshell/clippaste.h"
#include "winshell/winapp.h"
#include "winshell/winutil.h"

namespace {

constexpr UINT_PTR SELTIMER = 1010;
constexpr UINT SELTIMER_MS = 25;

// The one capture: old is non-null exactly while it runs.
struct Capture {
    HWND w;
    WNDPROC old;
    bool drag;
    HCURSOR noentry, paste;
    POINT caret;        // where the caret was when the drag began to move
    bool caretsaved;
};
Capture cap;

bool iscopier(HWND u) { return u && selmousesvc.copier && selmousesvc.copier(u); }

// The window under screen point sp when it takes a drop there, else null.
HWND droptarget(HWND u, POINT sp) {
    if (!u || !seldroptarget(u)) return nullptr;
    return SendMessageW(u, WM_NCHITTEST, 0, MAKELPARAM(sp.x, sp.y)) == HTCLIENT ? u : nullptr;
}

// The pointer's screen position when the message being handled was made:
// in step with the messages, where the cursor may have gone on meanwhile.
POINT messagepos() {
    DWORD p = GetMessagePos();
    return {GET_X_LPARAM(p), GET_Y_LPARAM(p)};
}

// The point clamped into w's client area.
POINT clampclient(HWND w, POINT p) {
    RECT rc;
    GetClientRect(w, &rc);
    p.x = std::clamp<LONG>(p.x, 0, rc.right);
    p.y = std::clamp<LONG>(p.y, 0, rc.bottom);
    return p;
}

// The capture's hold on its window undone.
void endhold(SelWindow sw) {
    HWND w = static_cast<HWND>(sw);
    if (!cap.old) return;
    if (IsWindow(w)) SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(cap.old));
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    for (HCURSOR* c : {&cap.noentry, &cap.paste})
        if (*c) DestroyCursor(*c), *c = nullptr;
    cap.old = nullptr;
    ReleaseCapture();
}

// The capture ended by message m (0 for Escape).
void finish(HWND w, UINT m) {
    POINT sp = messagepos();
    HWND u = WindowFromPoint(sp);
    SelRelease e{};
    e.w = w;
    e.drag = cap.drag;
    e.msg = m;
    e.under = u;
    e.copier = cap.drag && iscopier(u);
    HWND t = e.copier ? nullptr : droptarget(u, sp);
    e.target = t;
    e.control = GetKeyState(VK_CONTROL) < 0;
    POINT c = sp, tc = sp;
    ScreenToClient(w, &c);
    if (t) ScreenToClient(t, &tc);
    e.x = c.x, e.y = c.y, e.tx = tc.x, e.ty = tc.y;
    e.caretx = cap.caret.x, e.carety = cap.caret.y;
    e.caretsaved = cap.caretsaved;
    e.endcapture = endhold;
    selrelease(&e);
}

LRESULT passon(HWND w, UINT m, WPARAM wp, LPARAM lp) { return CallWindowProcW(cap.old, w, m, wp, lp); }

LRESULT CALLBACK trackproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_MOUSEMOVE: {
        SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
        POINT p = clampclient(w, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        selextend(w, p.x, p.y, true);
        break;
    }
    case WM_TIMER: {
        if (wp != SELTIMER) break;
        POINT p = messagepos();
        ScreenToClient(w, &p);
        selextend(w, p.x, p.y, true);
        UpdateWindow(w);
        RECT rc;
        GetClientRect(w, &rc);
        switch (selscrollstep(p.x, p.y, rc.right, rc.bottom)) {
        case SELSCROLL_LEFT: SendMessageW(w, WM_HSCROLL, SB_LINELEFT, 0); break;
        case SELSCROLL_RIGHT: SendMessageW(w, WM_HSCROLL, SB_LINERIGHT, 0); break;
        case SELSCROLL_UP: SendMessageW(w, WM_VSCROLL, SB_LINEUP, 0); break;
        case SELSCROLL_DOWN: SendMessageW(w, WM_VSCROLL, SB_LINEDOWN, 0); break;
        case SELSCROLL_NONE: break;
        }
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        WNDPROC old = cap.old;
        LRESULT r = CallWindowProcW(old, w, m, wp, lp);
        int code = LOWORD(wp);
        SelScroll step = m == WM_HSCROLL ? (code == SB_LINELEFT ? SELSCROLL_LEFT : code == SB_LINERIGHT ? SELSCROLL_RIGHT : SELSCROLL_NONE)
                                         : (code == SB_LINEUP ? SELSCROLL_UP : code == SB_LINEDOWN ? SELSCROLL_DOWN : SELSCROLL_NONE);
        if (r && step != SELSCROLL_NONE) {
            POINT c;
            GetCaretPos(&c);
            int32_t x = c.x, y = c.y;
            selscrolled(w, step, &x, &y);
        }
        return r;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: finish(w, m); return 0;
    case WM_LBUTTONDOWN: finish(w, SEL_LBUTTONDOWN); return 0;
    case WM_KEYDOWN:
        // other keys wait until the button is let go
        if (wp == VK_ESCAPE) finish(w, 0);
        return 0;
    case SEL_CAPTURING: return 1;
    }
    return passon(w, m, wp, lp);
}

LRESULT CALLBACK dragproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_MOUSEMOVE: {
        if (!cap.caretsaved) cap.caretsaved = GetCaretPos(&cap.caret) != 0;
        POINT sp = messagepos();
        HWND u = WindowFromPoint(sp);
        bool copier = iscopier(u);
        HWND t = copier ? nullptr : droptarget(u, sp);
        SetCursor(t || copier ? cap.paste : cap.noentry);
        if (!t) {
            DestroyCaret();
            break;
        }
        // the caret shows where the text would go
        POINT c = sp;
        ScreenToClient(t, &c);
        c = clampclient(t, c);
        int32_t x = c.x, y = c.y, cw, ch;
        selpoint(t, &x, &y, nullptr, nullptr);
        selcellsize(t, &cw, &ch);
        CreateCaret(t, nullptr, 2, ch);
        SetCaretPos(x * cw, y * ch);
        ShowCaret(t);
        break;
    }
    case WM_LBUTTONUP: finish(w, SEL_LBUTTONUP); return 0;
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) finish(w, 0);
        return 0;
    case SEL_CAPTURING: return 1;
    }
    return passon(w, m, wp, lp);
}

}  // namespace

HWND selcapturing() { return cap.old ? cap.w : nullptr; }

int selstart(HWND w, UINT msg, POINT* p, int block) {
    if (cap.old) endhold(cap.w);
    cap.noentry = makecursor(u"NOENTRY", 16, 16);
    cap.paste = makecursor(u"PASTETARGET", 12, 7);
    cap.drag = selpress(w, msg, p->x, p->y, block);
    cap.caretsaved = false;
    cap.w = w;
    SendMessageW(w, WM_CANCELMODE, 0, 0);
    WNDPROC proc = cap.drag ? dragproc : trackproc;
    cap.old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    SetCapture(w);
    SetTimer(w, SELTIMER, SELTIMER_MS, nullptr);
    MSG m;
    while (cap.old && cap.w == w && IsWindow(w)) pumpmessage(&m);
    // a window destroyed meanwhile has let go of everything with it
    if (cap.old && cap.w == w) endhold(w);
    if (IsWindow(w)) KillTimer(w, SELTIMER);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return 1;
}

namespace {

// The slot's lines on the clipboard as one Unicode text, CR LF between them:
// whether it took them.  (The rich format that editors' and tracers' copies
// add comes with them.)
bool clipslot(bool) {
    SessPasteLines d;
    if (!selslot_lines(&d)) return false;
    size_t units = 1;
    for (int64_t i = 0; i < d.count; i++) units += 2 * size_t(d.length[i]) + 2;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, units * sizeof(char16_t));
    if (!block) return false;
    auto* p = static_cast<char16_t*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return false;
    }
    size_t at = 0;
    for (int64_t i = 0; i < d.count; i++) {
        if (i) p[at++] = u'\r', p[at++] = u'\n';
        for (int64_t k = 0; k < d.length[i]; k++) at += size_t(utf16_show(d.text[i][k], p + at));
    }
    p[at] = 0;
    GlobalUnlock(block);
    return clip_putunicode(block);
}

}  // namespace

void selcapture_install() {
    selmousesvc.kind = selkind_standin;
    // editors and tracers copy through the window table, the session itself
    selmousesvc.selectedtext = jwm_seltoslot;
    selmousesvc.releasetext = selslot_release;
    selmousesvc.cliplines = clipslot;
    // a drop's MV and DD in the session paste the lines the drag fetched
    sesskeysvc.dragdata = selslot_lines;
    sesskeysvc.dragdone = selslot_release;
    // PT, PA and PU, and a drop without lines, paste the clipboard's
    sesskeysvc.clipdata = clippaste_lines;
    selmousesvc.beep = [] { MessageBeep(MB_OK); };
    selmousesvc.waitcursor = [](bool wait) { SetCursor(LoadCursorW(nullptr, wait ? IDC_WAIT : IDC_ARROW)); };
    selmousesvc.setfocus = [](SelWindow w) { SetFocus(static_cast<HWND>(w)); };
    selmousesvc.showcaret = [](SelWindow w) { ShowCaret(static_cast<HWND>(w)); };
}
