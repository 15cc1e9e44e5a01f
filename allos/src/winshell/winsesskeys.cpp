// The keyboard, pointer and caret of the character windows.
#include "winshell/winsesskeys.h"

#include <imm.h>

#include <cstdlib>

#include "appshell/charwin.h"
#include "appshell/kbqueue.h"
#include "format/utf.h"
#include "guiobj/guistatus.h"
#include "guiobj/kbshortcut.h"
#include "session/console.h"
#include "session/selrec.h"
#include "session/sessmouse.h"
#include "session/sesstext.h"
#include "state/settings.h"
#include "appshell/w3task.h"
#include "editor/jwmkeys.h"
#include "winshell/selcapture.h"
#include "winshell/winapp.h"
#include "winshell/wincells.h"
#include "winshell/winclass.h"
#include "winshell/winkeyboard.h"
#include "winshell/winmenu.h"
#include "winshell/winprops.h"
#include "winshell/winsession.h"

uint32_t modifierstate;
int namedelayenabled = -1;
void (*cursornamelookup)(HWND focus);
bool (*linkatcell)(HWND, int32_t, int32_t, int32_t*, int32_t*, char32_t*, size_t, size_t*);
HMENU (*currentpopup)();

namespace {

// ---- keys ---------------------------------------------------------------------------

// A key that an object of the session form (or of its parents) has as its
// Accelerator selects that object.
bool guiaccelerator(UINT vk) {
    HWND form = sessionform;
    return form && accelkey(form, vk, -1);
}

// The command a key is bound to delivered to the current window: whether it had one.
bool queueshortcut(UINT vk) {
    int32_t code = kbsc_command(int32_t(vk), kbd_shiftstate());
    if (code == KBSC_NONE) return false;
    jwm_key(code);
    return true;
}

// A typed UTF-16 unit: a surrogate pair waits for its second half.
void queuechar(HWND w, WPARAM unit) {
    static char16_t high;
    // the marker stays for a pair's second half, which makes the character
    char32_t ch = utf16_typed(&high, uint32_t(unit));
    if (!ch) return;
    bool marked = window_prop_delete(w, WP_BACKSPACEMARK) != 0;
    // Ctrl with a letter types a control character: the keys' own codes
    // carry what such keys do, the line takes no control characters
    if (ch < 32 || ch == 127) return;
    if (marked) jwm_key(KEY_DB);
    pushchar(ch);
}

int keydown(HWND w, UINT vk) {
    if (sesspaused && vk != VK_PAUSE) return 1;
    bool lock = lockormodifierkey(vk);
    if (!lock && guiaccelerator(vk)) return 1;
    if (vk == VK_PAUSE) {
        if (w == sessionwindow) pausetoggle();
        else keydownmods(VK_PAUSE);
        return 0;
    }
    if (lock) return 0;
    if (queueshortcut(vk)) return 1;
    // Help on F1 is a shortcut's or nothing: never the window's default.
    return vk == VK_F1;
}

int syskeydown(UINT vk) {
    if (sesspaused) return 1;
    if (guiaccelerator(vk)) return 1;
    if (vk != VK_F10) return 0;
    queueshortcut(vk);
    return 1;
}

// ---- pause ----------------------------------------------------------------------------

// The status field style every object's "PAUSE" goes to, and the texts its
// fields showed before the pause.
constexpr int PAUSESTATUS = 36;
constexpr UINT_PTR PAUSETIMER = 1000, PAUSEBLINKMS = 400;
GuiFieldTexts savedstatus;
bool blinkon;

void CALLBACK pauseblink(HWND, UINT, UINT_PTR, DWORD) {
    blinkon = !blinkon;
    if (blinkon) gui_walkall(PAUSESTATUS, U"PAUSE");
    else gui_fieldrestore(PAUSESTATUS, &savedstatus);
}

// ---- name lookup ---------------------------------------------------------------------

constexpr UINT_PTR NAMETIMER = 1003;
UINT_PTR nametimer;

void CALLBACK namedelaytick(HWND, UINT, UINT_PTR, DWORD) {
    namedelay(0);
    if (cursornamelookup) cursornamelookup(GetFocus());
}

// ---- links ---------------------------------------------------------------------------

using TrackFn = void (*)(HWND, const RECT*);
struct LinkTrack {
    HWND window;
    RECT rect;
    bool running;
};
LinkTrack link;

// The rectangle tracker of the margin columns until it comes: it shows the
// rectangle at once and leaves the rest to the routines it was given.
void celltrack_standin(HWND w, int, const RECT& r, TrackFn enter, TrackFn, TrackFn, TrackFn) {
    link = LinkTrack{w, r, true};
    enter(w, &link.rect);
}

void endtracking() { link.running = false; }

// ---- mouse -----------------------------------------------------------------------------

struct Click {
    DWORD time;
    POINT at;
    int count;
};
Click lastclick;

}  // namespace

void readshiftstate() {
    BYTE keys[256];
    if (!GetKeyboardState(keys)) return;
    uint32_t s = modifierstate & ~0x3Fu;
    s |= (keys[VK_SHIFT] & 0x80) ? 1 : 0;
    s |= (keys[VK_CONTROL] & 0x80) ? 2 : 0;
    s |= GetAsyncKeyState(VK_MENU) < 0 ? 4 : 0;
    s |= (keys[VK_CAPITAL] & 1) ? 8 : 0;
    s |= (keys[VK_NUMLOCK] & 1) ? 16 : 0;
    s |= (keys[VK_SCROLL] & 1) ? 32 : 0;
    modifierstate = s;
}

void keydownmods(UINT vk) {
    switch (vk) {
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        readshiftstate();
        gui_keyfield_all(ST_CAPSLOCK, modifierstate & 8);
        gui_keyfield_all(ST_NUMLOCK, modifierstate & 16);
        gui_keyfield_all(ST_SCROLLLOCK, modifierstate & 32);
        return;
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU: readshiftstate(); return;
    default: break;
    }
    if (int shift = kbd_shiftstate()) pushshift(shift);
    // The key counts once the window that completes it has it.
    HWND s = sessionwindow;
    if (s && PostMessageW(s, WM_COMPLETEKEY, 0, 0)) pushpending(int32_t(vk));
    else keybeep();
}

int sesskeyfilter(HWND w, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_KEYDOWN: return keydown(w, UINT(wp));
    case WM_KEYUP:
        if (sesspaused && wp != VK_PAUSE) return 1;
        if (lockormodifierkey(UINT(wp))) readshiftstate();
        return 0;
    case WM_CHAR:
        // The pump translated the key before the filter saw it: while paused
        // its character must not get through either.
        if (sesspaused) return 1;
        queuechar(w, wp);
        return 0;
    case WM_SYSKEYDOWN: return syskeydown(UINT(wp));
    case WM_SYSKEYUP:
        if (sesspaused) return 1;
        if (wp == VK_F10 || wp == VK_MENU) readshiftstate();
        return 0;
    case WM_INPUTLANGCHANGE: SendMessageW(w, WM_IME_SETCONTEXT, 1, LPARAM(0xC000000F)); return 0;
    case WM_IME_STARTCOMPOSITION: imeplace(w); return 0;
    case WM_COMPLETEKEY: completeinput(); return 1;
    default:
        if (lockormodifierkey(UINT(wp))) readshiftstate();
        return 0;
    }
}

void pausetoggle() {
    sesspaused = !sesspaused;
    if (sesspaused) {
        DestroyCaret();
        blinkon = true;
        gui_fieldsave(PAUSESTATUS, &savedstatus);
        gui_walkall(PAUSESTATUS, U"PAUSE");
        UINT_PTR t = SetTimer(nullptr, PAUSETIMER, PAUSEBLINKMS, pauseblink);
        // The output is held while this loop runs inside the Pause key's message.
        while (sesspaused) pumpmessage(nullptr);
        KillTimer(nullptr, t);
        sessioncaretshow();
    }
    gui_fieldrestore(PAUSESTATUS, &savedstatus);
    gui_fieldforget(&savedstatus);
}

void namedelay(int start) {
    if (namedelayenabled < 0) namedelayenabled = !(setting_int(u"NoCurrentObject", 0) || nosessionmode());
    if (nametimer) KillTimer(nullptr, nametimer), nametimer = 0;
    if (start && namedelayenabled) nametimer = SetTimer(nullptr, NAMETIMER, UINT(namedelayms()), namedelaytick);
}

void imemove(HWND w) {
    HIMC ime = ImmGetContext(w);
    if (!ime) return;
    POINT caret;
    GetCaretPos(&caret);
    COMPOSITIONFORM place{CFS_POINT, caret, {}};
    ImmSetCompositionWindow(ime, &place);
    ImmReleaseContext(w, ime);
}

void imeplace(HWND w) {
    if (servicelevel() >= 2) return;
    HIMC ime = ImmGetContext(w);
    if (!ime) return;
    // the regular APL font: the character windows answer no WM_GETFONT
    if (HFONT f = aplfonts[0]) {
        LOGFONTW lf;
        if (GetObjectW(f, sizeof lf, &lf)) ImmSetCompositionFontW(ime, &lf);
    }
    ImmReleaseContext(w, ime);
    imemove(w);
}

namespace {

RECT textarea(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    return r;
}

void invalidatecaretrow(HWND w) {
    int32_t cw = 0, ch = 0;
    selcellsize(w, &cw, &ch);
    POINT caret;
    if (!ch || !GetCaretPos(&caret)) return;
    RECT r = textarea(w);
    r.top = caret.y / ch * ch;
    r.bottom = r.top + ch;
    InvalidateRect(w, &r, FALSE);
}

}  // namespace

// (A parent without that bar, as the session form, holds none of it.)
int thumbposition(HWND w, WPARAM wp, bool vertical) {
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    int bar = vertical ? SB_VERT : SB_HORZ;
    HWND parent = GetParent(w);
    bool parentbar = parent && (GetWindowLongW(parent, GWL_STYLE) & (vertical ? WS_VSCROLL : WS_HSCROLL));
    if (parentbar && GetScrollInfo(parent, bar, &si)) return si.nTrackPos;
    if (GetScrollInfo(w, bar, &si)) return si.nTrackPos;
    return HIWORD(wp);
}

int sessionscroll(HWND w, WPARAM wp, CharScrollFn scroll, bool vertical) {
    RECT area = textarea(w);
    int code = LOWORD(wp);
    switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN: {
        int moved = scroll(w, 0, code == SB_LINEUP ? -1 : 1);
        if (moved == 1 || moved == -1) scrollcolumns(w, vertical ? 0 : moved, vertical ? moved : 0);
        else if (moved) InvalidateRect(w, &area, FALSE);
        invalidatecaretrow(w);
        break;
    }
    case SB_PAGEUP:
    case SB_PAGEDOWN:
        if (scroll(w, 1, code == SB_PAGEUP ? -1 : 1)) InvalidateRect(w, &area, FALSE);
        break;
    case SB_TOP:
    case SB_BOTTOM:
        if (scroll(w, 2, code == SB_TOP ? 0 : 1)) InvalidateRect(w, &area, FALSE);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (scroll(w, 3, thumbposition(w, wp, vertical))) InvalidateRect(w, &area, FALSE);
        break;
    case SB_ENDSCROLL: PostMessageW(w, SFM_SCROLLBARS, 0, 0); break;
    default: break;
    }
    if (GetFocus() == w && sesssvc.showcursor) sesssvc.showcursor();
    return 0;
}

void scrollcolumns(HWND w, int h, int v) {
    int32_t cw = 0, ch = 0;
    selcellsize(w, &cw, &ch);
    RECT r = textarea(w);
    if (h > 0) r.left += cw;
    if (h < 0) r.right -= cw;
    if (v == 0) ScrollWindow(w, -h * cw, 0, &r, &r);
    else InvalidateRect(w, nullptr, FALSE);
    RECT edge = r;
    if (h > 0) edge.left = r.right - (h + 1) * cw;
    if (h < 0) edge.left = r.right, edge.right = r.right + cw;
    if (h) InvalidateRect(w, &edge, FALSE);
}

void urlhover(HWND w, POINT at) {
    if (!urlhighlight() || selnonempty(w) || at.x < 0 || !linkatcell) return;
    int32_t cw = 0, ch = 0;
    selcellsize(w, &cw, &ch);
    if (cw <= 0 || ch <= 0) return;
    char32_t text[URLMAX];
    size_t n = 0;
    int32_t first = 0, last = 0;
    if (!linkatcell(w, at.x / cw, at.y / ch, &first, &last, text, URLMAX, &n)) return;
    urlset(text, n);
    if (link.running) return;
    int32_t r[4];
    urlrect(first, last, at.y, cw, ch, r);
    celltrack_standin(w, 7, RECT{r[0], r[1], r[2], r[3]}, urldraw, urlerase, urlclick, urlclear);
}

void urldraw(HWND w, const RECT* r) {
    if (urlhighlight() != 1) return;
    HDC dc = GetDC(w);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    int rop = SetROP2(dc, R2_NOT);
    MoveToEx(dc, r->left, r->bottom - 1, nullptr);
    LineTo(dc, r->right, r->bottom - 1);
    SetROP2(dc, rop);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(w, dc);
}

void urlerase(HWND w, const RECT* r) {
    InvalidateRect(w, r, TRUE);
    urlforget();
    endtracking();
}

void urlclick(HWND w, const RECT*) {
    if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_LBUTTON) < 0) urlopen(w);
    endtracking();
}

void urlclear(HWND, const RECT*) {
    urlforget();
    endtracking();
}

bool urltracking(RECT* r) {
    if (link.running && r) *r = link.rect;
    return link.running;
}

int previewpopup(HWND owner, HWND w) {
    HMENU menu = currentpopup ? currentpopup() : nullptr;
    if (!menu) return 0;
    int32_t cw = 0, ch = 0;
    selcellsize(w, &cw, &ch);
    POINT at{};
    GetCaretPos(&at);
    at.y += ch / 2;
    ClientToScreen(w, &at);
    constexpr UINT_PTR VALUETIPTIMER = 500;
    KillTimer(w, VALUETIPTIMER);
    int id = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    if (id) SendMessageW(owner, WM_COMMAND, WPARAM(id), 0);
    return 1;
}

void sessioncaretshow() {
    HWND s = sessionwindow;
    if (!s) return;
    if (sesssvc.showcursor) sesssvc.showcursor();
    ShowCaret(s);
}

void caretselection(HWND w) {
    // the record itself: selget gives only a non-empty selection
    SelectionRecord* r = selsvc.get ? selsvc.get(w) : nullptr;
    if (!r || !selempty(r)) return;
    int32_t cw = 0, ch = 0;
    selcellsize(w, &cw, &ch);
    POINT caret;
    if (cw <= 0 || ch <= 0 || !GetCaretPos(&caret)) return;
    int32_t col = caret.x / cw, row = caret.y / ch;
    if (selsvc.cell2pos) selsvc.cell2pos(w, col, row, &col, &row);
    r->startcol = r->endcol = r->lastcol = r->anchorcol = col;
    r->startrow = r->endrow = r->lastrow = r->anchorrow = row;
    r->block = 0;
}

void triplepress(HWND w, int x, int y) {
    DWORD now = GetTickCount();
    bool nearby = std::abs(x - lastclick.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                std::abs(y - lastclick.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
    bool quick = now - lastclick.time <= GetDoubleClickTime();
    lastclick.count = nearby && quick ? lastclick.count + 1 : 1;
    lastclick = Click{now, POINT{x, y}, lastclick.count};
    if (lastclick.count == 3) {
        selline(w, uint32_t(y) << 16 | uint32_t(x & 0xFFFF));
        lastclick.count = 0;
    } else {
        selpress(w, WM_LBUTTONDOWN, x, y, 0);
    }
}

void rightpress(HWND w, int x, int y) {
    if (!selnonempty(w)) {
        // the selection follows the pointer until the button is let go
        POINT at{x, y};
        selstart(w, WM_RBUTTONDOWN, &at, 0);
        if (selnonempty(w)) return;
    }
    previewpopup(GetParent(w) ? GetParent(w) : w, w);
}
