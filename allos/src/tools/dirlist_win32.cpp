// The directory list control's window.
#include "tools/dirlist_win32.h"

#include <shlobj.h>
#include <windowsx.h>

#include <cstdint>
#include <string>

#include "controls/themes_win32.h"
#include "editor/editedges_win32.h"
#include "state/settings.h"
#include "tools/dirlist.h"
#include "tools/dpi.h"
#include "winshell/winclass.h"

namespace {

constexpr wchar_t CLASSBASE[] = L"QuorelDirectoryList";
constexpr int PATHCAP = 260;
WNDPROC editproc;

HWND child(HWND w, int id) { return GetDlgItem(w, id); }

LRESULT listmsg(HWND w, UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(child(w, DL_LIST), m, wp, lp); }

void notify(HWND w) {
    SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), DLN_CHANGE), LPARAM(w));
}

void updatebuttons(HWND w) {
    bool on = IsWindowEnabled(w);
    int count = int(listmsg(w, LB_GETCOUNT)), sel = int(listmsg(w, LB_GETCURSEL));
    bool text = GetWindowTextLengthW(child(w, DL_EDIT)) > 0;
    struct {
        int id;
        bool enabled;
    } rows[] = {
        {DL_ADD, text},     {DL_REMOVE, sel >= 0}, {DL_UP, sel > 0}, {DL_DOWN, sel >= 0 && sel < count - 1},
        {DL_BROWSE, true},  {DL_LIST, true},       {DL_EDIT, true},
    };
    for (auto& r : rows) EnableWindow(child(w, r.id), on && r.enabled);
}

void layout(HWND w) {
    RECT c;
    GetClientRect(w, &c);
    int bw = dpi_scale_always(90), bh = dpi_scale_always(23), gap = dpi_scale_always(6), eh = dpi_scale(23);
    int ew = c.right - gap - bw;
    MoveWindow(child(w, DL_EDIT), 0, 0, ew, eh, TRUE);
    MoveWindow(child(w, DL_LIST), 0, eh + gap, ew, c.bottom - eh - gap, TRUE);
    const int buttons[] = {DL_BROWSE, DL_ADD, DL_REMOVE, DL_UP, DL_DOWN};
    for (int i = 0; i < 5; i++) MoveWindow(child(w, buttons[i]), c.right - bw, i * (bh + gap), bw, bh, TRUE);
}

// The item's text in buf (PATHCAP units, cut to fit): its length.
int itemtext(HWND w, int i, wchar_t* buf) {
    int n = int(listmsg(w, LB_GETTEXTLEN, WPARAM(i)));
    if (n < 0) return 0;
    if (n >= PATHCAP) {
        // a long line set through the window text: read whole, then cut
        auto* whole = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, (size_t(n) + 1) * sizeof(wchar_t)));
        if (!whole) return buf[0] = 0, 0;
        listmsg(w, LB_GETTEXT, WPARAM(i), LPARAM(whole));
        lstrcpynW(buf, whole, PATHCAP);
        HeapFree(GetProcessHeap(), 0, whole);
        return PATHCAP - 1;
    }
    listmsg(w, LB_GETTEXT, WPARAM(i), LPARAM(buf));
    return n;
}

// The index of the item with exactly that text (the list box's own search
// ignores case), -1 when none.
int finditem(HWND w, const wchar_t* text) {
    int count = int(listmsg(w, LB_GETCOUNT));
    wchar_t t[PATHCAP];
    for (int i = 0; i < count; i++) {
        int n = int(listmsg(w, LB_GETTEXTLEN, WPARAM(i)));
        if (n == lstrlenW(text) && n < PATHCAP && itemtext(w, i, t) == n && lstrcmpW(t, text) == 0) return i;
    }
    return -1;
}

void widen(HWND w, const wchar_t* text) {
    HWND list = child(w, DL_LIST);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, HFONT(SendMessageW(list, WM_GETFONT, 0, 0)));
    SIZE s{};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &s);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    if (s.cx > int(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0))) SendMessageW(list, LB_SETHORIZONTALEXTENT, WPARAM(s.cx), 0);
}

void add(HWND w) {
    wchar_t text[PATHCAP];
    GetWindowTextW(child(w, DL_EDIT), text, PATHCAP);
    int at = finditem(w, text);
    if (at < 0) {
        at = int(listmsg(w, LB_INSERTSTRING, 0, LPARAM(text)));
        widen(w, text);
    }
    listmsg(w, LB_SETCURSEL, WPARAM(at));
    SetWindowTextW(child(w, DL_EDIT), L"");
    notify(w);
}

void move(HWND w, int by) {
    int sel = int(listmsg(w, LB_GETCURSEL)), count = int(listmsg(w, LB_GETCOUNT));
    if (sel < 0 || sel + by < 0 || sel + by >= count) return;
    int n = int(listmsg(w, LB_GETTEXTLEN, WPARAM(sel)));
    auto* t = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, (size_t(n) + 1) * sizeof(wchar_t)));
    if (!t) return;
    listmsg(w, LB_GETTEXT, WPARAM(sel), LPARAM(t));
    listmsg(w, LB_DELETESTRING, WPARAM(sel));
    listmsg(w, LB_INSERTSTRING, WPARAM(sel + by), LPARAM(t));
    HeapFree(GetProcessHeap(), 0, t);
    listmsg(w, LB_SETCURSEL, WPARAM(sel + by));
    notify(w);
}

void remove(HWND w) {
    int sel = int(listmsg(w, LB_GETCURSEL));
    if (sel < 0) return;
    listmsg(w, LB_DELETESTRING, WPARAM(sel));
    int count = int(listmsg(w, LB_GETCOUNT));
    listmsg(w, LB_SETCURSEL, WPARAM(sel < count ? sel : -1));
    notify(w);
}

int CALLBACK browsecallback(HWND dialog, UINT m, LPARAM lp, LPARAM data) {
    if (m == BFFM_INITIALIZED) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
    if (m == BFFM_SELCHANGED) {
        wchar_t path[MAX_PATH];
        if (SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(lp), path))
            SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, LPARAM(path));
    }
    return 0;
}

bool shellbrowse(HWND owner, const wchar_t* start, wchar_t* buf) {
    BROWSEINFOW b{};
    wchar_t name[MAX_PATH];
    b.hwndOwner = owner;
    b.pszDisplayName = name;
    b.lpszTitle = L"Select Directory";
    b.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_VALIDATE | BIF_STATUSTEXT;
    b.lpfn = browsecallback;
    b.lParam = LPARAM(start);
    LPITEMIDLIST chosen = SHBrowseForFolderW(&b);
    if (!chosen) return false;
    bool got = SHGetPathFromIDListW(chosen, buf);
    IMalloc* shellalloc = nullptr;
    if (SUCCEEDED(SHGetMalloc(&shellalloc))) {
        shellalloc->Free(chosen);
        shellalloc->Release();
    }
    return got;
}

void browse(HWND w) {
    wchar_t start[PATHCAP], chosen[MAX_PATH];
    GetWindowTextW(child(w, DL_EDIT), start, PATHCAP);
    if (!start[0]) {
        const char16_t* home = get_setting(u"QUOREL", SET_USUAL);
        if (home && std::char_traits<char16_t>::length(home) <= 258) lstrcpynW(start, reinterpret_cast<const wchar_t*>(home), PATHCAP);
    }
    if (dirlist_browse(w, start, chosen)) SetWindowTextW(child(w, DL_EDIT), chosen);
}

LRESULT CALLBACK editfilter(HWND e, UINT m, WPARAM wp, LPARAM lp) {
    bool plain = GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
    if (plain && m == WM_GETDLGCODE && wp == VK_RETURN) return DLGC_WANTALLKEYS;
    if (plain && m == WM_KEYDOWN) {
        HWND w = GetParent(e);
        if (wp == VK_RETURN) return SendMessageW(w, WM_COMMAND, MAKEWPARAM(DL_ADD, BN_CLICKED), LPARAM(child(w, DL_ADD)));
        if (wp == VK_UP || wp == VK_DOWN) return listmsg(w, m, wp, lp);
    }
    if (plain && m == WM_CHAR && wp == L'\r') return 0;   // no beep for the Enter taken
    return CallWindowProcW(editproc, e, m, wp, lp);
}

void create(HWND w) {
    HINSTANCE inst = HINSTANCE(GetWindowLongPtrW(w, GWLP_HINSTANCE));
    HFONT font = HFONT(SendMessageW(GetParent(w), WM_GETFONT, 0, 0));
    auto make = [&](DWORD ex, const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
        HWND c = CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 10, 10, w,
                                 HMENU(INT_PTR(id)), inst, nullptr);
        if (c && font) SendMessageW(c, WM_SETFONT, WPARAM(font), 0);
        return c;
    };
    HWND edit = make(WS_EX_CLIENTEDGE, L"EDIT", L"", ES_AUTOHSCROLL, DL_EDIT);
    make(visualstyles ? WS_EX_STATICEDGE : WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY, DL_LIST);
    const struct {
        int id;
        const wchar_t* text;
    } buttons[] = {{DL_BROWSE, L"&Browse"}, {DL_ADD, L"&Add"}, {DL_REMOVE, L"&Remove"}, {DL_UP, L"Move &Up"}, {DL_DOWN, L"Move &Down"}};
    for (auto& b : buttons) make(0, L"BUTTON", b.text, BS_PUSHBUTTON, b.id);
    if (edit) {
        subclass105(edit);
        WNDPROC previous = WNDPROC(SetWindowLongPtrW(edit, GWLP_WNDPROC, LONG_PTR(editfilter)));
        if (!editproc) editproc = previous;
    }
    updatebuttons(w);
}

// WM_GETTEXT: the copied units, however long the whole list is.
LRESULT gettext(HWND w, wchar_t* buf, size_t cap) {
    if (!buf || cap == 0) return 0;
    buf[0] = 0;
    int count = int(listmsg(w, LB_GETCOUNT));
    size_t at = 0;
    wchar_t small[PATHCAP];
    for (int i = 0; i < count && at + 1 < cap; i++) {
        int n = int(listmsg(w, LB_GETTEXTLEN, WPARAM(i)));
        if (n < 0) continue;
        wchar_t* t = n < PATHCAP ? small
                                 : static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, (size_t(n) + 1) * sizeof(wchar_t)));
        if (!t) break;
        listmsg(w, LB_GETTEXT, WPARAM(i), LPARAM(t));
        at = dirlist_put(reinterpret_cast<char16_t*>(buf), cap, at, reinterpret_cast<char16_t*>(t), size_t(n), i == 0);
        if (t != small) HeapFree(GetProcessHeap(), 0, t);
    }
    return LRESULT(at);
}

LRESULT textlength(HWND w) {
    int count = int(listmsg(w, LB_GETCOUNT));
    LRESULT n = 0;
    for (int i = 0; i < count; i++) n += listmsg(w, LB_GETTEXTLEN, WPARAM(i)) + 2;
    return n;
}

void settext(HWND w, const wchar_t* text) {
    if (!text) return;
    const auto* t = reinterpret_cast<const char16_t*>(text);
    DirLines lines{t, t + lstrlenW(text)};
    const char16_t* piece;
    size_t n;
    while (dirlist_nextline(&lines, &piece, &n)) {
        auto* line = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, (n + 1) * sizeof(wchar_t)));
        if (!line) return;
        lstrcpynW(line, reinterpret_cast<const wchar_t*>(piece), int(n + 1));
        listmsg(w, LB_ADDSTRING, 0, LPARAM(line));
        HeapFree(GetProcessHeap(), 0, line);
    }
}

void command(HWND w, int id, int code) {
    switch (id) {
    case DL_BROWSE: browse(w); break;
    case DL_ADD: add(w); break;
    case DL_REMOVE: remove(w); break;
    case DL_UP: move(w, -1); break;
    case DL_DOWN: move(w, 1); break;
    case DL_EDIT:
        if (code == EN_SETFOCUS) SendMessageW(child(w, DL_EDIT), EM_SETSEL, 0, -1);
        break;
    case DL_LIST:
        if (code == LBN_SELCHANGE) PostMessageW(w, WM_COMMAND, DL_SHOWSELECTED, 0);
        break;
    case DL_SHOWSELECTED: {
        int sel = int(listmsg(w, LB_GETCURSEL));
        wchar_t t[PATHCAP];
        if (sel >= 0) {
            itemtext(w, sel, t);
            SetWindowTextW(child(w, DL_EDIT), t);
        }
        break;
    }
    default: break;
    }
    updatebuttons(w);
}

LRESULT CALLBACK dirlistproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE: create(w); return 0;
    case WM_ENABLE: updatebuttons(w); return 0;
    case WM_SIZE: layout(w); return 0;
    case WM_SETTEXT: settext(w, reinterpret_cast<const wchar_t*>(lp)); return TRUE;
    case WM_GETTEXT: return gettext(w, reinterpret_cast<wchar_t*>(lp), size_t(wp));
    case WM_GETTEXTLENGTH: return textlength(w);
    case WM_COMMAND: command(w, LOWORD(wp), HIWORD(wp)); return 0;
    case WM_MENUCOMMAND: command(w, int(wp), 0); return 0;
    default: return DefWindowProcW(w, m, wp, lp);
    }
}

}  // namespace

bool (*dirlist_browse)(HWND owner, const wchar_t* start, wchar_t* buf) = shellbrowse;

HWND dirlist_create(HWND parent, int id, DWORD style, int x, int y, int width, int height) {
    // registered once, and again after the classes were unregistered
    WNDCLASSEXW known{};
    known.cbSize = sizeof known;
    if (!GetClassInfoExW(shellinstance, classname(CLASSBASE), &known) &&
        !registerclass(CLASSBASE, CS_GLOBALCLASS, dirlistproc, 4, nullptr, nullptr, HBRUSH(COLOR_BTNFACE + 1), nullptr,
                       true))
        return nullptr;
    return CreateWindowExW(WS_EX_CONTROLPARENT, classname(CLASSBASE), L"", style, x, y, width, height, parent,
                           HMENU(INT_PTR(id)), shellinstance, nullptr);
}
