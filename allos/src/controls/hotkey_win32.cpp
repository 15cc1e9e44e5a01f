// The hot key field's window: typing, painting with its caret, the context
// menu of the keys a dialog does not let through, and its messages.
#include "controls/hotkey_win32.h"

#include "controls/hotkey.h"
#include "tools/devframe_win32.h"
#include "winshell/winclass.h"
#include "winshell/winkeyboard.h"
#include "winshell/winprops.h"

namespace {

uint32_t scancode(uint32_t vk) { return MapVirtualKeyW(vk, MAPVK_VK_TO_VSC); }
int32_t keyname(uint32_t lp, char16_t* buf, int32_t cap) {
    int n = GetKeyNameTextW(LONG(lp), reinterpret_cast<wchar_t*>(buf), cap + 1);
    return n < 0 ? 0 : n;
}
const HotKeyNames systemnames{scancode, keyname};

uint32_t valueof(HWND w) { return uint32_t(GetWindowLongW(w, 0)); }

// Store a value the user gave and tell the parent.
void userset(HWND w, uint32_t v) {
    SetWindowLongW(w, 0, LONG(v));
    SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), EN_CHANGE), reinterpret_cast<LPARAM>(w));
    InvalidateRect(w, nullptr, TRUE);
}

void paint(HWND w) {
    char16_t text[HOTKEYNAMEMAX];
    hotkeytext(valueof(w), text);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ oldfont = SelectObject(dc, font);
    HBRUSH bg = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(w), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(w)));
    RECT c;
    GetClientRect(w, &c);
    if (ps.fErase) FillRect(dc, &c, bg ? bg : GetSysColorBrush(COLOR_WINDOW));
    RECT r = c;
    r.left += 2;
    const wchar_t* t = reinterpret_cast<const wchar_t*>(text);
    RECT m = r;
    DrawTextW(dc, t, -1, &m, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_CALCRECT);
    DrawTextW(dc, t, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    if (GetFocus() == w) {
        SIZE x;
        GetTextExtentPoint32W(dc, L"X", 1, &x);
        int h = x.cy;
        CreateCaret(w, nullptr, 1, h - 2);
        SetCaretPos(m.right + 2, ((c.bottom - c.top) - h + 2) / 2 + 1);
        ShowCaret(w);
    }
    SelectObject(dc, oldfont);
    EndPaint(w, &ps);
}

void contextmenu(HWND w) {
    POINT at;
    GetCursorPos(&at);
    showpopup(w, L"HOTKEYPOPUP", at.x, at.y);
}

constexpr int32_t WP_FRAMED = 105;

// Stand-in for the editor frame's second subclass of a field (once): its
// frame drawn again; the clear button that subclass adds comes with the
// editor frame's windows, and clears the field by EM_REPLACESEL.
void editorframe_standin(HWND w) {
    if (!w || window_prop_get(w, WP_FRAMED)) return;
    window_prop_set(w, WP_FRAMED, 1, nullptr);
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

LRESULT CALLBACK hotkeyproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE:
        SetWindowLongW(w, 0, 0);
        InvalidateRect(w, nullptr, TRUE);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        userset(w, hotkey_typed(uint32_t(kbd_shiftstate()), uint32_t(lp), hotkeyvk(UINT(wp), lp)));
        return 0;   // Alt combinations are the field's, not the menu's
    case WM_PAINT: paint(w); return 0;
    case WM_ENABLE: InvalidateRect(w, nullptr, TRUE); break;
    case WM_SETFOCUS: InvalidateRect(w, nullptr, FALSE); break;
    case WM_KILLFOCUS: HideCaret(w); break;
    case WM_CONTEXTMENU: contextmenu(w); return 0;
    case WM_COMMAND: SendMessageW(w, HOTKEY_SETVALUE, LOWORD(wp), 0); break;
    case WM_MENUCOMMAND: SendMessageW(w, HOTKEY_SETVALUE, GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp)), 0); break;
    case WM_LBUTTONDOWN: SetFocus(w); break;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case HOTKEY_SETVALUE: {
        LONG old = SetWindowLongW(w, 0, LONG(wp));
        InvalidateRect(w, nullptr, TRUE);
        return uint32_t(old);
    }
    case HOTKEY_GETVALUE: return valueof(w);
    case EM_REPLACESEL: userset(w, 0); return 0;
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}

}  // namespace

ATOM hotkeyregister() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (ATOM a = ATOM(GetClassInfoExW(shellinstance, classname(L"QuorelHotKey"), &wc))) return a;
    if (!registerclass(L"QuorelHotKey", CS_GLOBALCLASS, hotkeyproc, 4, nullptr, nullptr, nullptr, nullptr, true))
        return 0;
    return ATOM(GetClassInfoExW(shellinstance, classname(L"QuorelHotKey"), &wc));
}

HWND hotkeycreate(int x, int y, int w, int h, HWND parent, int id) {
    HWND f = CreateWindowExW(0, classname(L"QuorelHotKey"), L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, x, y,
                             w, h, parent, reinterpret_cast<HMENU>(intptr_t(id)), shellinstance, nullptr);
    editorframe_standin(f);
    return f;
}

UINT hotkeyvk(UINT vk, LPARAM lp) {
    if (vk != VK_PROCESSKEY) return vk;
    UINT k = MapVirtualKeyW(UINT((lp >> 16) & 0xFF), MAPVK_VSC_TO_VK);
    return GetKeyState(VK_NUMLOCK) & 1 ? hotkey_numpadkey(k) : k;
}

void hotkeytext(uint32_t v, char16_t* out) { hotkeyname(v, out, systemnames); }
