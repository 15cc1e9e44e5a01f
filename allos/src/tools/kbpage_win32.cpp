// The Keyboard Shortcuts page.
#include "tools/kbpage_win32.h"

#include <commctrl.h>

#include <cwchar>

#include "appshell/captions.h"
#include "appshell/kbcommands.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "controls/hotkey_win32.h"
#include "state/settings.h"
#include "tools/dpi.h"
#include "tools/listcols_win32.h"
#include "winshell/winkeyboard.h"

namespace {

constexpr const char16_t* LAYOUT = u"KeyboardShortcuts";
constexpr const char16_t* CONFIRMSETTING = u"KeyboardShortcuts\\ConfirmOverwrite";
constexpr int TEXTCAP = 256;

// The procedures the page and its list had before (one configuration
// dialog is open at a time).
WNDPROC pageproc, listproc;

HWND item(HWND page, int id) { return GetDlgItem(page, id); }
wchar_t* w(char16_t* s) { return reinterpret_cast<wchar_t*>(s); }
const wchar_t* w(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// The key code of a row's current key, with the scan code the key map gives.
uint32_t keycode(const KbShortcut& r) {
    return kbsc_keycode(r.curkey, r.curstate, r.curkey ? MapVirtualKeyW(UINT(r.curkey), MAPVK_VK_TO_VSC) : 0);
}

// The code of the command shown (501's text before ":") into code.
void showncode(HWND page, char16_t* code, int cap) {
    GetDlgItemTextW(page, KBP_COMMAND, w(code), cap);
    for (int i = 0; code[i]; i++)
        if (code[i] == u':') code[i] = 0;
}

int listitemof(HWND list, const char16_t* code) {
    LVFINDINFOW f{};
    f.flags = LVFI_STRING;
    f.psz = w(code);
    return int(SendMessageW(list, LVM_FINDITEMW, WPARAM(-1), LPARAM(&f)));
}

void settext(HWND list, int at, int column, const char16_t* text) {
    LVITEMW it{};
    it.iSubItem = column;
    it.pszText = const_cast<wchar_t*>(w(text));
    SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(at), LPARAM(&it));
}

void gettext(HWND list, int at, int column, char16_t* text, int cap) {
    LVITEMW it{};
    it.iSubItem = column;
    it.pszText = w(text);
    it.cchTextMax = cap;
    text[0] = 0;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(at), LPARAM(&it));
}

bool askoverwrite(void* page) {
    char16_t shown[TEXTCAP], text[TEXTCAP + 32];
    GetDlgItemTextW(static_cast<HWND>(page), KBP_COMMAND, w(shown), TEXTCAP);
    swprintf(w(text), TEXTCAP + 32, L"Overwrite hotkey for \"%ls\"?", w(shown));
    // with nobody to ask, the key given stands
    return aplmessagebox(page, text, PRODUCTTITLE, MB_TASKMODALBOX | MB_ICONQUESTION | MB_YESNO, BOX_YES) == BOX_YES;
}

// The key in the field made the shown command's: false when the user
// would not overwrite it.
bool commit(HWND page) {
    char16_t code[TEXTCAP];
    showncode(page, code, TEXTCAP);
    uint32_t key = uint32_t(SendMessageW(item(page, KBP_KEY), HOTKEY_GETVALUE, 0, 0));
    bool confirm = IsDlgButtonChecked(page, KBP_CONFIRM) == BST_CHECKED;
    if (!kbsc_commitkey(code, key, confirm ? askoverwrite : nullptr, page)) return false;
    HWND list = item(page, KBP_LIST);
    const KbShortcut* r = kbsc_rowbycode(code);
    if (int at = r ? listitemof(list, code) : -1; at >= 0) settext(list, at, 2, kbsc_keytext(r->code, 1));
    return true;
}

void showrow(HWND page, int at) {
    char16_t code[TEXTCAP];
    gettext(item(page, KBP_LIST), at, 0, code, TEXTCAP);
    const KbShortcut* r = kbsc_rowbycode(code);
    if (!r) return;
    SendMessageW(item(page, KBP_KEY), HOTKEY_SETVALUE, keycode(*r), 0);
    wchar_t text[TEXTCAP];
    swprintf(text, TEXTCAP, L"%ls:%ls", w(r->name), w(r->desc));
    SetDlgItemTextW(page, KBP_COMMAND, text);
}

void showconflicts(HWND page) {
    char16_t code[TEXTCAP], text[TEXTCAP * 2];
    showncode(page, code, TEXTCAP);
    kbsc_conflicttext(code, uint32_t(SendMessageW(item(page, KBP_KEY), HOTKEY_GETVALUE, 0, 0)), text, TEXTCAP * 2);
    SetDlgItemTextW(page, KBP_CONFLICTS, w(text));
}

// ---- sorting by a column ----------------------------------------------------------------------------

// Each item holds its row's place in the table; the list sorts by the
// rows' texts.
struct SortBy {
    int column;
    bool descending;
};

void columntext(LPARAM row, int column, char16_t* out) {
    const KbShortcut& r = kbsc_table()[row];
    const char16_t* s = column == 0 ? r.name : column == 1 ? r.desc : kbsc_keytext(r.code, 1);
    int i = 0;
    for (; s[i] && i + 1 < TEXTCAP; i++) out[i] = s[i];
    out[i] = 0;
}

int CALLBACK bytext(LPARAM a, LPARAM b, LPARAM arg) {
    auto* s = reinterpret_cast<SortBy*>(arg);
    char16_t x[TEXTCAP], y[TEXTCAP];
    columntext(a, s->column, x);
    columntext(b, s->column, y);
    int i = 0;
    while (x[i] && x[i] == y[i]) i++;
    int c = x[i] < y[i] ? -1 : x[i] > y[i] ? 1 : 0;
    return s->descending ? -c : c;
}

void sortlist(HWND list, int column) {
    SortBy s{column, (GetKeyState(VK_SHIFT) & 0x8000) != 0};
    SendMessageW(list, LVM_SORTITEMS, WPARAM(&s), LPARAM(bytext));
}

// ---- the page's and the list's procedures -----------------------------------------------------------

LRESULT notify(HWND page, const NMHDR* h) {
    if (h->idFrom != KBP_LIST) return 0;
    if (h->code == LVN_COLUMNCLICK) {
        sortlist(h->hwndFrom, reinterpret_cast<const NMLISTVIEW*>(h)->iSubItem);
    } else if (h->code == LVN_ITEMCHANGED) {
        auto* v = reinterpret_cast<const NMLISTVIEW*>(h);
        if ((v->uChanged & LVIF_STATE) && (v->uNewState & LVIS_SELECTED) && !(v->uOldState & LVIS_SELECTED) &&
            commit(page))
            showrow(page, v->iItem);
    }
    return 0;
}

LRESULT CALLBACK pagesub(HWND page, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_NOTIFY: notify(page, reinterpret_cast<const NMHDR*>(lp)); break;
    case WM_COMMAND:
        if (LOWORD(wp) == KBP_KEY && HIWORD(wp) == EN_CHANGE) showconflicts(page);
        savecolumns(item(page, KBP_LIST), LAYOUT);
        break;
    case WM_DESTROY: savecolumns(item(page, KBP_LIST), LAYOUT); break;
    default: break;
    }
    return CallWindowProcW(pageproc, page, m, wp, lp);
}

bool plainarrow(WPARAM vk) {
    return (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT) && !(kbd_shiftstate() & 7);
}

// Every key pressed in the list but a plain arrow is a key for the field.
LRESULT CALLBACK listsub(HWND list, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (plainarrow(wp)) break;
        SendMessageW(GetDlgItem(GetParent(list), KBP_KEY), m, wp, lp);
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR: return 0;
    default: break;
    }
    return CallWindowProcW(listproc, list, m, wp, lp);
}

void addcolumn(HWND list, int at, const wchar_t* name, int width) {
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    c.pszText = const_cast<wchar_t*>(name);
    c.cx = dpi_scale_always(width);
    c.iSubItem = at;
    SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(at), LPARAM(&c));
}

void filllist(HWND list) {
    const KbShortcut* t = kbsc_table();
    int at = 0;
    for (int i = 0; i < KBSC_ROWS; i++) {
        const KbShortcut& r = t[i];
        if ((r.flags & (KBSC_ACTS | KBSC_UNLISTED)) != KBSC_ACTS) continue;
        LVITEMW it{};
        it.mask = LVIF_TEXT | LVIF_PARAM;
        it.iItem = at;
        it.pszText = const_cast<wchar_t*>(w(r.name));
        it.lParam = i;
        at = int(SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&it)));
        settext(list, at, 1, r.desc);
        settext(list, at, 2, kbsc_keytext(r.code, 1));
        at++;
    }
}

void writekey(const char16_t* code, uint32_t key) {
    char16_t path[KBSC_KEYPATHCAP];
    kbsc_keypath(code, path);
    int32_t v = int32_t(key | (MapVirtualKeyW(key & 0xff, MAPVK_VK_TO_VSC) & 0xff) << 16);
    regwritebinary(path, &v, 1);
}

void removekey(const char16_t* code) {
    char16_t path[KBSC_KEYPATHCAP];
    kbsc_keypath(code, path);
    regdeletevalue(path);
}

}  // namespace

void cfg_hotkeyfield(HWND page, int id) {
    HWND old = GetDlgItem(page, id);
    wchar_t cls[16];
    if (!old || !GetClassNameW(old, cls, 16) || _wcsicmp(cls, L"BUTTON") != 0) return;
    RECT r;
    GetWindowRect(old, &r);
    MapWindowPoints(HWND_DESKTOP, page, reinterpret_cast<POINT*>(&r), 2);
    HWND after = GetWindow(old, GW_HWNDPREV);
    DestroyWindow(old);
    hotkeyregister();
    HWND f = hotkeycreate(r.left, r.top, r.right - r.left, r.bottom - r.top, page, id);
    // in the tab order where the placeholder was
    if (f) SetWindowPos(f, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(f, WM_SETFONT, SendMessageW(page, WM_GETFONT, 0, 0), 0);
}

void kbsc_initpage(HWND page) {
    cfg_hotkeyfield(page, KBP_KEY);
    HWND list = item(page, KBP_LIST);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    addcolumn(list, 0, L"Code", 50);
    addcolumn(list, 1, L"Description", 100);
    addcolumn(list, 2, L"Shortcut", 100);
    loadcolumns(list, LAYOUT);
    filllist(list);
    pageproc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(page, GWLP_WNDPROC, LONG_PTR(pagesub)));
    listproc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(list, GWLP_WNDPROC, LONG_PTR(listsub)));
    CheckDlgButton(page, KBP_CONFIRM, setting_int(CONFIRMSETTING, 1) ? BST_CHECKED : BST_UNCHECKED);
}

void kbsc_savepage(HWND page) {
    commit(page);
    kbsc_savekeys(writekey, removekey);
    wchar_t v[4];
    swprintf(v, 4, L"%i", IsDlgButtonChecked(page, KBP_CONFIRM) == BST_CHECKED ? 1 : 0);
    regwritestring(CONFIRMSETTING, reinterpret_cast<const char16_t*>(v));
}
