// The editor and tracer toolbar on its window.
#include "winshell/wintoolbar.h"

#include <commctrl.h>

#include <cstdlib>

#include "appshell/devforms.h"
#include "appshell/devtoolbar.h"
#include "appshell/devwin.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/namedbitmaps_win32.h"
#include "guiobj/kbshortcut.h"
#include "state/settings.h"
#include "winshell/winclass.h"
#include "winshell/windevform.h"
#include "winshell/wininterrupt.h"
#include "winshell/winprops.h"

namespace {

HIMAGELIST images() {
    static HIMAGELIST list = imagelistfromres(u"BM_TRACE", 16);
    return list;
}

HWND toolbarof(HWND edit) { return GetDlgItem(formoftext(edit), DFC_TOOLBAR); }

bool forwindow(HWND edit, ToolbarFor* f, DevWindowInfo* i) {
    *i = {};
    if (!devwinsvc.info(edit, i)) return false;
    *f = {i->kind, i->edittype, devlimitedprocess(), devsingletrace()};
    return true;
}

int buttonindex(HWND toolbar, int32_t id) {
    int n = int(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int k = 0; k < n; k++) {
        TBBUTTON b{};
        if (SendMessageW(toolbar, TB_GETBUTTON, k, LPARAM(&b)) && b.idCommand == id) return k;
    }
    return -1;
}

// The search box's own painting, then the red frame of a search that found nothing.
LRESULT CALLBACK searchboxproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto old = reinterpret_cast<WNDPROC>(window_prop_get(w, WP_SEARCHPROC));
    if (!old) return DefWindowProcW(w, m, wp, lp);
    if (m == WM_NCDESTROY) SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    LRESULT r = CallWindowProcW(old, w, m, wp, lp);
    if (m == WM_PAINT && window_prop_get(w, WP_SEARCHCOUNT) == 0) {
        HDC dc = GetWindowDC(w);
        RECT rc;
        GetWindowRect(w, &rc);
        OffsetRect(&rc, -rc.left, -rc.top);
        HPEN pen = CreatePen(PS_INSIDEFRAME, 1, RGB(196, 0, 0));
        HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom);
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(pen);
        ReleaseDC(w, dc);
    }
    return r;
}

struct SearchHook {
    HWND owner;     // the frame that owns the search
    WNDPROC saved;  // the edit field's procedure
};

int32_t modifiers() {
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// The search field's keys: the quit key closes the window, Enter searches.
LRESULT CALLBACK searchkeys(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto* hook = reinterpret_cast<SearchHook*>(window_prop_get(w, WP_SEARCHHOOK));
    if (!hook) return DefWindowProcW(w, m, wp, lp);
    WNDPROC saved = hook->saved;
    if (m == WM_KEYDOWN) {
        if (kbsc_command(int32_t(wp), modifiers()) == -7) {
            PostMessageW(hook->owner, WM_CLOSE, 0, 0);
            return 0;
        }
        if (wp == VK_RETURN) {
            SendMessageW(hook->owner, WM_COMMAND, MAKEWPARAM(GetKeyState(VK_SHIFT) < 0 ? 314 : 313, BN_CLICKED), 0);
            return 0;
        }
    }
    if (m == WM_CHAR && (wp == '\r' || wp == '\n')) return 0;
    if (m == WM_NCDESTROY) {
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        window_prop_delete(w, WP_SEARCHHOOK);
    }
    return CallWindowProcW(saved, w, m, wp, lp);
}

HWND makecombo(HWND toolbar, int32_t id, DWORD style) {
    HWND w = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VSCROLL | style, 0, 0, 160, 200, toolbar,
                             reinterpret_cast<HMENU>(intptr_t(id)), shellinstance, nullptr);
    if (w && shellfont) SendMessageW(w, WM_SETFONT, WPARAM(shellfont), 0);
    return w;
}

// The search box's text, or with chosen its list's chosen entry, as 32-bit
// characters into out (cap with the 0): its length.
int32_t searchtext(HWND box, bool chosen, char32_t* out, int32_t cap) {
    wchar_t t[1024];
    int n = 0;
    LRESULT sel = chosen ? SendMessageW(box, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (sel != CB_ERR) {
        LRESULT len = SendMessageW(box, CB_GETLBTEXTLEN, sel, 0);
        if (len >= 0 && len < 1024 && SendMessageW(box, CB_GETLBTEXT, sel, LPARAM(t)) != CB_ERR) n = int(len);
    } else {
        n = GetWindowTextW(box, t, 1024);
    }
    int k = 0;
    for (int i = 0; i < n && k < cap - 1; i++) {
        char32_t c = t[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && t[i + 1] >= 0xDC00 && t[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (t[++i] - 0xDC00);
        out[k++] = c;
    }
    out[k] = 0;
    return k;
}

// The box's text made the search text; report: a text that does not
// compile is reported (not while it is being typed).
void settext(HWND edit, HWND box, bool chosen, bool report) {
    DevWindowInfo i{};
    devwinsvc.info(edit, &i);
    char32_t t[1024];
    int32_t n = searchtext(box, chosen, t, 1024);
    devwinsvc.setsearch(edit, i.searchopts | (report ? SO_REPORT : 0), t, n);
}

// The search history is the Find dialog's; until it comes, the box's own
// list, newest first, each text once.
constexpr int HISTORY = 16;
void searchhistory_add_standin(HWND box) {
    wchar_t t[1024];
    if (!GetWindowTextW(box, t, 1024)) return;
    LRESULT at = SendMessageW(box, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(t));
    if (at != CB_ERR) SendMessageW(box, CB_DELETESTRING, at, 0);
    SendMessageW(box, CB_INSERTSTRING, 0, LPARAM(t));
    while (SendMessageW(box, CB_GETCOUNT, 0, 0) > HISTORY) SendMessageW(box, CB_DELETESTRING, HISTORY, 0);
    SetWindowTextW(box, t);
}

}  // namespace

HWND maketoolbar(HWND frame, HWND edit) {
    if (!setting_int(u"ToolBarsOnEdit", 1)) return nullptr;
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                  CCS_NORESIZE;
    HWND tb = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", style, 0, 0, 0, 0, frame,
                              reinterpret_cast<HMENU>(intptr_t(DFC_TOOLBAR)), shellinstance, nullptr);
    if (!tb) return nullptr;
    SendMessageW(tb, TB_SETIMAGELIST, 0, LPARAM(images()));
    SendMessageW(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    int32_t h = filltoolbar(frame, edit);
    SetWindowPos(tb, nullptr, 0, 0, 0, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(tb, SW_SHOWNOACTIVATE);
    return tb;
}

int32_t filltoolbar(HWND frame, HWND edit) {
    HWND tb = GetDlgItem(frame, DFC_TOOLBAR);
    ToolbarFor f;
    DevWindowInfo info;
    if (!tb || !forwindow(edit, &f, &info)) return 0;
    while (SendMessageW(tb, TB_DELETEBUTTON, 0, 0)) {}
    if (f.kind == DW_EDITOR)
        if (HWND stack = GetDlgItem(tb, TBC_STACK)) DestroyWindow(stack);
    int rows[TOOLBAR_ROWS];
    int n = toolbarselect(f, rows);
    TBBUTTON buttons[TOOLBAR_ROWS] = {};
    for (int k = 0; k < n; k++) {
        const ToolbarRow& r = toolbarrows[rows[k]];
        int32_t image = toolbarimage(r.id);
        buttons[k].iBitmap = r.style == TBR_SEPARATOR ? 0 : image < 0 ? I_IMAGENONE : image;
        buttons[k].idCommand = r.id;
        buttons[k].fsState = TBSTATE_ENABLED;
        buttons[k].fsStyle = r.style;
        buttons[k].iString = -1;
    }
    SendMessageW(tb, TB_ADDBUTTONSW, n, LPARAM(buttons));
    int32_t h = 0;
    HWND box = GetDlgItem(tb, TBC_SEARCH);
    if (!box || (f.kind == DW_TRACER && f.singletrace && !GetDlgItem(tb, TBC_STACK))) {
        h = makesearchbox(tb, f.kind);
    } else {
        RECT r;
        GetWindowRect(box, &r);
        h = r.bottom - r.top;
    }
    h += 1;
    SendMessageW(tb, TB_SETBUTTONSIZE, 0, MAKELPARAM(h, h));
    layouttoolbar(tb);
    toolbarstates(edit, tb);
    return h;
}

int32_t makesearchbox(HWND tb, int32_t kind) {
    HWND box = GetDlgItem(tb, TBC_SEARCH);
    if (!box) {
        box = makecombo(tb, TBC_SEARCH, CBS_DROPDOWN | CBS_HASSTRINGS | CBS_AUTOHSCROLL);
        if (!box) return 0;
        window_prop_set(box, WP_SEARCHCOUNT, -1, nullptr);
        if (commoncontrols6()) {
            auto old = SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(searchboxproc));
            window_prop_set(box, WP_SEARCHPROC, old, nullptr);
        }
        COMBOBOXINFO ci{};
        ci.cbSize = sizeof ci;
        if (GetComboBoxInfo(box, &ci) && ci.hwndItem) {
            auto* hook = static_cast<SearchHook*>(calloc(1, sizeof(SearchHook)));
            if (hook) {
                hook->owner = GetParent(tb);
                window_prop_setptr(ci.hwndItem, WP_SEARCHHOOK, hook);
                hook->saved = reinterpret_cast<WNDPROC>(
                    SetWindowLongPtrW(ci.hwndItem, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(searchkeys)));
            }
            SendMessageW(ci.hwndItem, EM_SETCUEBANNER, 0, LPARAM(L"Search..."));
        }
        ShowWindow(box, SW_SHOWNOACTIVATE);
    }
    if (kind == DW_TRACER && devsingletrace() && !GetDlgItem(tb, TBC_STACK)) {
        if (HWND stack = makecombo(tb, TBC_STACK, CBS_DROPDOWNLIST)) ShowWindow(stack, SW_SHOWNOACTIVATE);
    }
    RECT r;
    GetWindowRect(box, &r);
    return r.bottom - r.top;
}

void layouttoolbar(HWND tb) {
    RECT first, last;
    HWND box = GetDlgItem(tb, TBC_SEARCH);
    int a = buttonindex(tb, TBC_SEARCHFIRST), b = buttonindex(tb, TBC_SEARCHLAST);
    if (box && a >= 0 && b >= 0 && SendMessageW(tb, TB_GETITEMRECT, a, LPARAM(&first)) &&
        SendMessageW(tb, TB_GETITEMRECT, b, LPARAM(&last)))
        SetWindowPos(box, nullptr, first.left, first.top, last.right - first.left, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    HWND stack = GetDlgItem(tb, TBC_STACK);
    int s = buttonindex(tb, TBC_STACK);
    if (stack && s >= 0 && SendMessageW(tb, TB_GETITEMRECT, s, LPARAM(&first)))
        SetWindowPos(stack, nullptr, first.left, first.top, first.right - first.left, 200, SWP_NOZORDER | SWP_NOACTIVATE);
}

void toolbarstates(HWND edit, HWND tb) {
    DevWindowInfo i{};
    if (!tb || !devwinsvc.info(edit, &i)) return;
    static constexpr int32_t toggles[] = {323, 324, 325, 319, 317, 326};
    for (int32_t id : toggles)
        SendMessageW(tb, TB_CHECKBUTTON, id,
                     toolbarchecked(id, i.searchopts, i.columns & mcbit(MC_LINENUMBERS), i.treeview));
}

int32_t toolbarcommand(HWND edit, int32_t id, int32_t notification) {
    HWND tb = toolbarof(edit);
    HWND box = tb ? GetDlgItem(tb, TBC_SEARCH) : nullptr;
    DevWindowInfo i{};
    devwinsvc.info(edit, &i);
    switch (id) {
    case TBC_STACK:
        // the stack levels are the tracer's: none until it comes
        return 1;
    case TBC_SEARCH:
        if (box && (notification == CBN_SELCHANGE || notification == CBN_EDITCHANGE))
            settext(edit, box, notification == CBN_SELCHANGE, false);
        return 1;
    case 313: case 314: {
        if (box) {
            settext(edit, box, false, true);
            searchhistory_add_standin(box);
        }
        devwinsvc.runcode(edit, toolbarcode(id));
        HWND focus = GetFocus();
        if (!box || (focus != box && !IsChild(box, focus))) SetFocus(edit);
        return 1;
    }
    case 317:
        devwinsvc.togglecolumn(edit, MC_LINENUMBERS);
        devwindows_each([](HWND t) { PostMessageW(formoftext(t), DWM_TOOLSTATES, 0, 0); });
        return 1;
    case 319: case 323: case 324: case 325: {
        uint32_t bit = toolbarsearchbit(id);
        bool on = tb && SendMessageW(tb, TB_ISBUTTONCHECKED, id, 0);
        devwinsvc.setsearch(edit, on ? i.searchopts | bit : i.searchopts & ~bit, nullptr, -1);
        return 1;
    }
    case 326: treetoggle(edit); return 1;
    case 320: case 321: case 322: case 327:
        // refactoring and the location history are the editor's
        return 1;
    default: break;
    }
    int32_t code = id == 315 ? -94 : id == 316 ? -95 : toolbarcode(id);
    if (!code) return 0;
    if (code == -1) weakinterrupt();
    else devwinsvc.runcode(edit, code);
    return 1;
}

HWND searchboxof(HWND edit) {
    HWND tb = toolbarof(edit);
    return tb ? GetDlgItem(tb, TBC_SEARCH) : nullptr;
}

int32_t searchbox_text(HWND edit, char32_t* out, int32_t cap) {
    HWND box = searchboxof(edit);
    return box && cap > 0 ? searchtext(box, false, out, cap) : 0;
}

void setsearchcount(HWND edit, int32_t count) {
    HWND box = searchboxof(edit);
    if (!box) return;
    window_prop_set(box, WP_SEARCHCOUNT, count, nullptr);
    InvalidateRect(box, nullptr, TRUE);
}

bool toolbartooltip(HWND edit, NMHDR* h) {
    if (h->code != TTN_GETDISPINFOW) return false;
    HWND tb = toolbarof(edit);
    ToolbarFor f;
    DevWindowInfo info;
    if (!tb || HWND(SendMessageW(tb, TB_GETTOOLTIPS, 0, 0)) != h->hwndFrom || !forwindow(edit, &f, &info)) return false;
    // the tip of the row with the id that this window shows: rows of one id
    // (304) differ between tracers and editors
    int rows[TOOLBAR_ROWS];
    for (int k = 0, n = toolbarselect(f, rows); k < n; k++) {
        const ToolbarRow& r = toolbarrows[rows[k]];
        if (r.id == int32_t(h->idFrom) && r.tip) {
            reinterpret_cast<NMTTDISPINFOW*>(h)->lpszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(r.tip));
            return true;
        }
    }
    return false;
}
