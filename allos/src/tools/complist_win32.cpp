// The name-completion pop-up's windows: the owner's procedure in front of
// its own, the pop-up with its list box, and the top-level window's hook
// that hides the lists when it moves.
#include "tools/complist_win32.h"

#include <cstdlib>

#include "appshell/devwin.h"
#include "editor/acwindow.h"
#include "editor/editchar.h"
#include "session/config.h"
#include "tools/complist.h"
#include "tools/dpi_win32.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/winkeyboard.h"
#include "winshell/winprops.h"

namespace {

// The top-level window's own procedure, kept while its hook is in.
constexpr int32_t WP_COMPLISTTOP = 74;
constexpr wchar_t CLASSBASE[] = L"QuorelIntellisense";
// Longer entries are no names: choosing them does nothing.
constexpr int TEXTCAP = 1024;

struct CompAttach {
    WNDPROC ownerproc;
    HWND popup;
    int32_t user, rows, cols;
    POINT caret;   // where the owner's caret was last placed
};

WNDPROC listboxproc;

CompAttach* attached(HWND owner) { return reinterpret_cast<CompAttach*>(window_prop_get(owner, WP_COMPLIST)); }

HWND listof(const CompAttach* a) { return GetDlgItem(a->popup, COMPLIST_LIST); }

LRESULT listmsg(const CompAttach* a, UINT m, WPARAM wp = 0, LPARAM lp = 0) {
    return SendMessageW(listof(a), m, wp, lp);
}

// Entry i's text in buf (TEXTCAP units): false when there is none or it is too long.
bool entrytext(const CompAttach* a, int i, wchar_t* buf) {
    LRESULT n = listmsg(a, LB_GETTEXTLEN, WPARAM(i));
    if (n < 0 || n >= TEXTCAP) return false;
    listmsg(a, LB_GETTEXT, WPARAM(i), LPARAM(buf));
    buf[n] = 0;
    return true;
}

void hide(const CompAttach* a) {
    if (IsWindowVisible(a->popup)) ShowWindow(a->popup, SW_HIDE);
}

void complete(HWND owner, CompAttach* a, const wchar_t* text, int64_t item) {
    CompCompletion c{text, a->user, item};
    CallWindowProcW(a->ownerproc, owner, CLN_COMPLETE, 0, LPARAM(&c));
}

void choose(HWND owner, CompAttach* a) {
    int sel = int(listmsg(a, LB_GETCURSEL));
    wchar_t text[TEXTCAP];
    if (sel < 0 || !entrytext(a, sel, text)) return;
    complete(owner, a, text, int32_t(listmsg(a, LB_GETITEMDATA, WPARAM(sel))));
    hide(a);
}

// The selected entry's text as far as the next entry shares it; the list stays.
void common(HWND owner, CompAttach* a) {
    int sel = int(listmsg(a, LB_GETCURSEL));
    wchar_t text[TEXTCAP], next[TEXTCAP];
    if (sel < 0 || sel + 1 >= int(listmsg(a, LB_GETCOUNT)) || !entrytext(a, sel, text) ||
        !entrytext(a, sel + 1, next))
        return;
    text[complist_commonlen(reinterpret_cast<const char16_t*>(text), reinterpret_cast<const char16_t*>(next))] = 0;
    complete(owner, a, text, 0);
}

int add(const CompAttach* a, const CompAddEntry* e) {
    if (e->flags & 1) {
        int n = int(listmsg(a, LB_GETCOUNT));
        wchar_t text[TEXTCAP];
        for (int i = 0; i < n; i++)
            if (entrytext(a, i, text) &&
                complist_same(reinterpret_cast<const char16_t*>(text), reinterpret_cast<const char16_t*>(e->text)))
                return 0;
    }
    LRESULT i = listmsg(a, LB_ADDSTRING, 0, LPARAM(e->text));
    if (i < 0) return 0;
    listmsg(a, LB_SETITEMDATA, WPARAM(i), LPARAM(e->item));
    return 1;
}

void selectprefix(const CompAttach* a, const wchar_t* prefix) {
    int n = int(listmsg(a, LB_GETCOUNT));
    wchar_t text[TEXTCAP];
    for (int i = 0; i < n; i++)
        if (entrytext(a, i, text) &&
            complist_beginswith(reinterpret_cast<const char16_t*>(text), reinterpret_cast<const char16_t*>(prefix))) {
            listmsg(a, LB_SETCURSEL, WPARAM(i));
            return;
        }
}

// Size the list for rows rows: r's right and bottom follow it.
void size(const CompAttach* a, int rows, RECT* r) {
    HWND list = listof(a);
    int n = int(listmsg(a, LB_GETCOUNT)), longest = 0;
    for (int i = 0; i < n; i++) {
        LRESULT k = listmsg(a, LB_GETTEXTLEN, WPARAM(i));
        if (k > longest) longest = int(k);
    }
    HDC dc = GetDC(list);
    HGDIOBJ was = SelectObject(dc, HGDIOBJ(SendMessageW(list, WM_GETFONT, 0, 0)));
    SIZE x{};
    GetTextExtentPoint32W(dc, L"X", 1, &x);
    SelectObject(dc, was);
    ReleaseDC(list, dc);
    int item = int(listmsg(a, LB_GETITEMHEIGHT));
    int w = complist_width(a->cols, longest, x.cx, rows, n, GetSystemMetrics(SM_CXVSCROLL));
    int h = complist_height(rows, item);
    MoveWindow(list, 0, 0, w, h, TRUE);
    r->right = r->left + w + 2;
    r->bottom = r->top + h + 2;
}

bool keydown(int32_t vk) { return GetKeyState(vk) < 0; }

CompAction keyaction() { return complist_keyaction(devconfig.completekeys, keydown, kbd_shiftstate()); }

void detach(HWND owner, CompAttach* a) {
    SetWindowLongPtrW(owner, GWLP_WNDPROC, LONG_PTR(a->ownerproc));
    DestroyWindow(a->popup);
    window_prop_delete(owner, WP_COMPLIST);
}

// Keys while the list shows: the list's moves and the configured keys are
// not the owner's.
// The keys that move the list's selection while it shows.
constexpr WPARAM MOVEKEYS[] = {VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN};
bool movekey(WPARAM vk) {
    for (WPARAM k : MOVEKEYS)
        if (vk == k) return true;
    return false;
}

bool ownerkey(HWND owner, CompAttach* a, WPARAM vk, LPARAM lp) {
    if (movekey(vk)) {
        listmsg(a, WM_KEYDOWN, vk, lp);
        return true;
    }
    switch (keyaction()) {
    case CA_CHOOSE: choose(owner, a); return true;
    case CA_HIDE: hide(a); return true;
    case CA_COMMON: common(owner, a); return true;
    case CA_REFILL: {
        POINT c{};
        GetCaretPos(&c);
        complist_show(owner, c, true, 1);
        return true;
    }
    default: return false;
    }
}

LRESULT CALLBACK ownerproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    CompAttach* a = attached(w);
    if (!a) return DefWindowProcW(w, m, wp, lp);
    WNDPROC own = a->ownerproc;
    switch (m) {
    case CLM_DETACH: detach(w, a); return 0;
    case CLM_ADD:
        // a record by pointer: only this thread's own sends act
        if (!privatemessageallowed() || !lp) return 0;
        return add(a, reinterpret_cast<const CompAddEntry*>(lp));
    case CLM_SHOW:
        if (wp) ShowWindow(a->popup, SW_SHOWNOACTIVATE);
        else hide(a);
        return 0;
    case CLM_USERVALUE: a->user = int32_t(lp); return 0;
    case CLM_CHOOSE: choose(w, a); return 1;
    case CLM_OPEN: {
        POINT c{};
        GetCaretPos(&c);
        return complist_show(w, c, wp != 0, uint8_t(lp));
    }
    case CLM_SELECT:
        if (privatemessageallowed() && lp) selectprefix(a, reinterpret_cast<const wchar_t*>(lp));
        return 0;
    case CLM_LIMITS:
        a->cols = LOWORD(lp);
        a->rows = HIWORD(lp);
        return 0;
    case CLM_KEYACTION: {
        // the pre-translation asks before the window sees the key: the
        // list's moves are its own too, or they would move the caret
        if (!IsWindowVisible(a->popup)) return 0;
        for (WPARAM vk : MOVEKEYS)
            if (keydown(int32_t(vk))) return CA_MOVE;
        return keyaction();
    }
    case CLN_PLACE:
    case CLN_COMPLETE:
        // the list calls the owner's procedure itself: these came from elsewhere
        if (!privatemessageallowed()) return 0;
        break;
    case WM_KEYDOWN:
        if (IsWindowVisible(a->popup) && ownerkey(w, a, wp, lp)) return 0;
        break;
    case WM_MOVE:
    case WM_SIZE:
    case WM_SYSKEYDOWN:
    case WM_SYSCOMMAND: hide(a); break;
    case WM_KILLFOCUS:
        if (HWND to = reinterpret_cast<HWND>(wp); to != a->popup && to != listof(a)) hide(a);
        break;
    case WM_NCDESTROY: detach(w, a); break;
    default: break;
    }
    return CallWindowProcW(own, w, m, wp, lp);
}

BOOL CALLBACK hidechild(HWND w, LPARAM) {
    if (CompAttach* a = attached(w)) hide(a);
    return TRUE;
}

LRESULT CALLBACK topproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    WNDPROC own = reinterpret_cast<WNDPROC>(window_prop_get(w, WP_COMPLISTTOP));
    if (m == WM_MOVE || m == WM_SIZE || m == WM_SYSCOMMAND) EnumChildWindows(w, hidechild, 0);
    return own ? CallWindowProcW(own, w, m, wp, lp) : DefWindowProcW(w, m, wp, lp);
}

LRESULT CALLBACK lbproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrW(GetParent(w), 0));
    CompAttach* a = attached(owner);
    switch (m) {
    case WM_KEYDOWN:
        if (wp == VK_RETURN && a) {
            choose(owner, a);
            return 0;
        }
        break;
    case WM_LBUTTONUP: {
        // the list moves its selection first
        LRESULT r = CallWindowProcW(listboxproc, w, m, wp, lp);
        if (a) {
            SetFocus(owner);
            choose(owner, a);
        }
        return r;
    }
    case WM_VSCROLL:
        if (LOWORD(wp) == SB_LINEUP || LOWORD(wp) == SB_LINEDOWN)
            wp = MAKEWPARAM(LOWORD(wp) == SB_LINEUP ? SB_PAGEUP : SB_PAGEDOWN, HIWORD(wp));
        break;
    default: break;
    }
    return CallWindowProcW(listboxproc, w, m, wp, lp);
}

LRESULT CALLBACK popupproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_CTLCOLORLISTBOX: {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetBkColor(dc, GetSysColor(COLOR_INFOBK));
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        return LRESULT(GetSysColorBrush(COLOR_INFOBK));
    }
    default: return DefWindowProcW(w, m, wp, lp);
    }
}

HWND makepopup(HWND owner) {
    if (!ensureclass(CLASSBASE, 0, popupproc, 8, nullptr, nullptr, nullptr, nullptr, true)) return nullptr;
    HWND p = CreateWindowExW(0, classname(CLASSBASE), L"", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, 0, 0, 150, 60,
                             owner, nullptr, shellinstance, nullptr);
    if (!p) return nullptr;
    SetWindowLongPtrW(p, 0, LONG_PTR(owner));
    HWND list = CreateWindowExW(0, L"LISTBOX", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | LBS_HASSTRINGS |
                                    LBS_NOINTEGRALHEIGHT,
                                0, 0, 148, 58, p, HMENU(INT_PTR(COMPLIST_LIST)), shellinstance, nullptr);
    if (!list) {
        DestroyWindow(p);
        return nullptr;
    }
    WNDPROC was = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(list, GWLP_WNDPROC, LONG_PTR(lbproc)));
    if (!listboxproc) listboxproc = was;
    return p;
}

// The completion's candidates go into the owner's list.
int addcandidate(void* owner, const char16_t* text, int unique, int32_t data) {
    CompAddEntry e{reinterpret_cast<const wchar_t*>(text), data, uint8_t(unique ? 1 : 0)};
    return int(SendMessageW(static_cast<HWND>(owner), CLM_ADD, 0, LPARAM(&e)));
}

}  // namespace

int complist_attach(HWND owner) {
    if (devpreviewprocess()) return 0;
    if (attached(owner)) return 1;
    auto* a = static_cast<CompAttach*>(std::calloc(1, sizeof(CompAttach)));
    if (!a) return 0;
    a->popup = makepopup(owner);
    if (!a->popup) {
        std::free(a);
        return 0;
    }
    a->rows = devconfig.autocomplete[4];
    a->cols = devconfig.autocomplete[5];
    window_prop_setptr(owner, WP_COMPLIST, a);
    a->ownerproc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(owner, GWLP_WNDPROC, LONG_PTR(ownerproc)));
    HWND top = GetAncestor(owner, GA_ROOT);
    if (top && top != owner && !window_prop_get(top, WP_COMPLISTTOP))
        window_prop_set(top, WP_COMPLISTTOP, SetWindowLongPtrW(top, GWLP_WNDPROC, LONG_PTR(topproc)), nullptr);
    return 1;
}

HWND complist_popup(HWND owner) {
    CompAttach* a = attached(owner);
    return a ? a->popup : nullptr;
}

int32_t complist_show(HWND owner, POINT caret, bool refill, uint8_t pass) {
    CompAttach* a = attached(owner);
    if (!a) return 0;
    RECT now;
    GetWindowRect(a->popup, &now);
    POINT at{caret.x + 20, caret.y};
    ClientToScreen(owner, &at);
    RECT r{at.x, at.y, at.x + now.right - now.left, at.y + now.bottom - now.top};
    int32_t show = 1;
    if (!refill && EqualRect(&r, &now)) return 1;
    if (refill) {
        a->user = 0;
        listmsg(a, LB_RESETCONTENT);
        listmsg(a, WM_SETREDRAW, FALSE);
        show = int32_t(CallWindowProcW(a->ownerproc, owner, CLN_FILL, WPARAM(a->popup), LPARAM(pass)));
        listmsg(a, WM_SETREDRAW, TRUE);
        InvalidateRect(listof(a), nullptr, TRUE);
        int n = int(listmsg(a, LB_GETCOUNT));
        size(a, n < a->rows ? n : a->rows, &r);
    }
    if (show) {
        CompPlacement p{show, r};
        CallWindowProcW(a->ownerproc, owner, CLN_PLACE, WPARAM(&p), LPARAM(&p.rect));
        show = p.show;
        if (show) {
            SetWindowPos(a->popup, nullptr, p.rect.left, p.rect.top, p.rect.right - p.rect.left,
                         p.rect.bottom - p.rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
            if (listmsg(a, LB_GETCURSEL) < 0) listmsg(a, LB_SETCURSEL, 0);
        }
    }
    // an owner that declines the list or fills nothing sees none
    if (show && listmsg(a, LB_GETCOUNT) > 0) ShowWindow(a->popup, SW_SHOWNOACTIVATE);
    else hide(a);
    return show;
}

void complist_caretmoved(HWND owner, bool visible) {
    CompAttach* a = attached(owner);
    if (!a || bool(IsWindowVisible(a->popup)) != visible) return;
    if (editchar.typing) {
        editchar.typing = 0;
        SendMessageW(owner, CLM_OPEN, 1, 0);
    } else {
        hide(a);
    }
}

void complist_setfont(HWND owner, HFONT font) {
    if (CompAttach* a = attached(owner)) listmsg(a, WM_SETFONT, WPARAM(font), TRUE);
}

void complist_caretplaced(HWND owner) {
    CompAttach* a = attached(owner);
    POINT c{};
    if (!a || !GetCaretPos(&c) || (c.x == a->caret.x && c.y == a->caret.y)) return;
    a->caret = c;
    complist_caretmoved(owner, IsWindowVisible(a->popup) != 0);
}

void complist_enable(HWND owner, bool on, HFONT font) {
    if (servicelevel() > 1) return;
    if (!on) {
        if (attached(owner)) SendMessageW(owner, CLM_DETACH, 0, 0);
    } else if (complist_attach(owner)) {
        complist_setfont(owner, font);
    }
}

bool complist_serve(HWND owner, UINT m, LPARAM lp, int32_t lineheight, LRESULT* answer) {
    switch (m) {
    case CLN_FILL: {
        UW replace = 0;
        const int n = acwindow(owner, lp == 1, addcandidate, owner, &replace);
        SendMessageW(owner, CLM_USERVALUE, 0, LPARAM(replace));
        SendMessageW(owner, CLM_LIMITS, 0, MAKELPARAM(acset.cols, acset.rows));
        *answer = n > 0;
        return true;
    }
    case CLN_PLACE: {
        // below the caret's line, kept on its monitor
        auto* r = reinterpret_cast<RECT*>(lp);
        POINT anchor{r->left, r->top};
        OffsetRect(r, 0, lineheight);
        fitonmonitor(anchor, r, lineheight);
        *answer = 0;
        return true;
    }
    case CLN_COMPLETE: {
        const auto* c = reinterpret_cast<const CompCompletion*>(lp);
        acaccept(reinterpret_cast<const char16_t*>(c->text), c->user, c->item);
        *answer = 0;
        return true;
    }
    default: return false;
    }
}
