// The colour scheme dialog's window, its picture panes and its controls.
#include "tools/colourdlg_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <cwchar>

#include "appshell/msgbox.h"
#include "appshell/schemes.h"
#include "controls/hotkey_win32.h"
#include "controls/prompts_win32.h"
#include "tools/colorpick_win32.h"
#include "tools/colourdlg.h"
#include "tools/devframe_win32.h"
#include "tools/dpi.h"
#include "tools/schemes_win32.h"
#include "winshell/winapp.h"
#include "winshell/winicons.h"

namespace {

constexpr const wchar_t* PANECLASS = L"QuorelColorPick";
constexpr UINT PM_SEPARATOR = 1124;
constexpr int SYNTAXTAB = 0, SESSIONTAB = 2;

// A tab's picture (a copy whose palette is rewritten) and its hit map (the
// resource itself, never changed): packed bitmaps with palettes.
struct Picture {
    BITMAPINFOHEADER* picture;
    const BITMAPINFOHEADER* map;
    HWND pane;
};
struct State {
    HWND dialog;
    Picture tabs[COLOURTABS];
    int shown;
};
State st = {nullptr, {}, 0};

const wchar_t* w(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
char16_t* u(wchar_t* s) { return reinterpret_cast<char16_t*>(s); }

int colours(const BITMAPINFOHEADER* h) {
    return h->biClrUsed ? int(h->biClrUsed) : h->biBitCount <= 8 ? 1 << h->biBitCount : 0;
}
RGBQUAD* palette(BITMAPINFOHEADER* h) { return reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(h) + h->biSize); }
const RGBQUAD* palette(const BITMAPINFOHEADER* h) {
    return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(h) + h->biSize);
}
const uint8_t* bits(const BITMAPINFOHEADER* h) {
    return reinterpret_cast<const uint8_t*>(palette(h) + colours(h));
}
COLORREF colourof(RGBQUAD q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }
RGBQUAD quadof(COLORREF c) { return {GetBValue(c), GetGValue(c), GetRValue(c), 0}; }
int width(const BITMAPINFOHEADER* h) { return h ? int(h->biWidth) : 0; }
int height(const BITMAPINFOHEADER* h) { return h ? int(h->biHeight < 0 ? -h->biHeight : h->biHeight) : 0; }

// A bitmap resource of 4 or 8 bits with a palette: the program's, the library's last.
const BITMAPINFOHEADER* resbitmap(const char16_t* name) {
    for (HMODULE m : {GetModuleHandleW(nullptr), reslibrary}) {
        HRSRC r = m ? FindResourceW(m, w(name), RT_BITMAP) : nullptr;
        HGLOBAL g = r ? LoadResource(m, r) : nullptr;
        auto* h = g ? static_cast<const BITMAPINFOHEADER*>(LockResource(g)) : nullptr;
        if (h && (h->biBitCount == 4 || h->biBitCount == 8) && h->biCompression == BI_RGB && h->biHeight > 0 &&
            SizeofResource(m, r) >= h->biSize + colours(h) * sizeof(RGBQUAD))
            return h;
    }
    return nullptr;
}

// The map's palette index at (x, y): -1 outside it.
int mapindex(const BITMAPINFOHEADER* h, int x, int y) {
    if (!h || x < 0 || y < 0 || x >= width(h) || y >= height(h)) return -1;
    size_t stride = ((size_t(width(h)) * h->biBitCount + 31) / 32) * 4;
    const uint8_t* row = bits(h) + stride * size_t(height(h) - 1 - y);   // bottom-up
    if (h->biBitCount == 8) return row[x];
    uint8_t b = row[x / 2];
    return x % 2 ? b & 15 : b >> 4;
}

void loadpicture(int tab) {
    Picture& p = st.tabs[tab];
    const ColourTab& t = colourtabs[tab];
    p.map = resbitmap(t.map);
    const BITMAPINFOHEADER* pic = resbitmap(t.picture);
    if (!pic || !p.map) return;
    size_t size = pic->biSize + colours(pic) * sizeof(RGBQUAD) +
                  ((size_t(width(pic)) * pic->biBitCount + 31) / 32) * 4 * size_t(height(pic));
    p.picture = static_cast<BITMAPINFOHEADER*>(std::malloc(size));
    if (!p.picture) return;
    std::memcpy(p.picture, pic, size);
    if (!t.conversion) return;
    // greys become the system's colours
    RGBQUAD* q = palette(p.picture);
    for (int i = 0; i < colours(p.picture); i++) {
        COLORREF c = colourof(q[i]);
        int sys = c == RGB(128, 128, 128)                               ? COLOR_BTNSHADOW
                  : c == RGB(192, 192, 192) || c == RGB(191, 191, 191) ? COLOR_BTNFACE
                  : c == RGB(255, 255, 255)                             ? COLOR_BTNHIGHLIGHT
                  : c == RGB(0, 0, 0)                                   ? COLOR_BTNTEXT
                                                                        : -1;
        if (sys >= 0) q[i] = quadof(GetSysColor(sys));
    }
}

// The palette index of the map whose colour is key: 0 when none is.
int keyindex(const BITMAPINFOHEADER* map, COLORREF key) {
    for (int i = 0; i < colours(map); i++)
        if (colourof(palette(map)[i]) == key) return i;
    return 0;
}

void recolour(int tab) {
    Picture& p = st.tabs[tab];
    if (!p.picture) return;
    for (const ColourElement& e : colourelements)
        if (e.group == colourtabs[tab].group && (e.flags & (CE_FORE | CE_BACK)))
            palette(p.picture)[keyindex(p.map, e.key)] = quadof(e.current);
    if (p.pane) InvalidateRect(p.pane, nullptr, FALSE);
}

void recolourall() {
    for (int t = 0; t < COLOURTABS; t++) recolour(t);
}

HWND item(int id) { return GetDlgItem(st.dialog, id); }
bool checked(int id) { return IsDlgButtonChecked(st.dialog, id) == BST_CHECKED; }
void enable(int id, bool on) { EnableWindow(item(id), on); }
void show(int id, bool on) { ShowWindow(item(id), on ? SW_SHOW : SW_HIDE); }

void setstatus(int32_t row) {
    char16_t a[300], b[64];
    colours_status(row, a, b, 64);
    if (row < 0) a[0] = 0;
    SendMessageW(item(CD_STATUS), SB_SETTEXTW, 0, LPARAM(w(a)));
    SendMessageW(item(CD_STATUS), SB_SETTEXTW, 1, LPARAM(w(b)));
}

// Clean: nothing to apply or cancel, button 1 closes.
void setdirty(bool dirty) {
    enable(CD_APPLY, dirty);
    enable(IDCANCEL, dirty);
    SetDlgItemTextW(st.dialog, IDOK, dirty ? L"&OK" : L"C&lose");
}

void enabling() {
    enable(CD_CURRENTLINE, checked(CD_SESSIONINPUT));
    enable(CD_SESSIONSCHEME, checked(CD_SESSIONINPUT));
    enable(CD_EDITORSCHEME, checked(CD_EDITOR));
}

void selectelement(int32_t index) {
    ColourPick p = colours_element(index);
    colourdlg.selected = p.row;
    if (p.row < 0) {
        enable(CD_FORE, false);
        enable(CD_BACK, false);
        setstatus(-1);
        return;
    }
    const ColourElement& e = colourelements[p.row];
    enable(CD_FORE, p.fore);
    enable(CD_ITALIC, p.fore);
    enable(CD_BOLD, p.fore);
    enable(CD_BACK, p.back);
    CheckDlgButton(st.dialog, CD_ITALIC, e.flags & CE_ITALIC ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(st.dialog, CD_BOLD, e.flags & CE_BOLD ? BST_CHECKED : BST_UNCHECKED);
    colorpick_set(item(CD_FORE), e.current);
    if (p.row + 1 < COLOURELEMENTS) colorpick_set(item(CD_BACK), colourelements[p.row + (p.fore ? 1 : 0)].current);
    HWND list = item(CD_ELEMENTS);
    for (LRESULT k = 0, n = SendMessageW(list, CB_GETCOUNT, 0, 0); k < n; k++)
        if (SendMessageW(list, CB_GETITEMDATA, WPARAM(k), 0) == p.row) SendMessageW(list, CB_SETCURSEL, WPARAM(k), 0);
    setstatus(p.row);
}

void showtab(int tab) {
    if (tab < 0 || tab >= COLOURTABS) return;
    if (st.tabs[st.shown].pane) ShowWindow(st.tabs[st.shown].pane, SW_HIDE);
    st.shown = tab;
    if (st.tabs[tab].pane) ShowWindow(st.tabs[tab].pane, SW_SHOW);
    bool syntax = tab == SYNTAXTAB;
    for (int id : {CD_EDITOR, CD_SINGLEBACK, CD_IDIOMS}) {
        show(id, syntax);
        enable(id, syntax);
    }
    for (int id : {CD_SESSIONINPUT, CD_CURRENTLINE, CD_TRACER, CD_ITALIC, CD_BOLD}) show(id, syntax);
    show(CD_SESSIONSCHEME, tab == SESSIONTAB);
    show(1014, tab == SESSIONTAB);
    enable(CD_FORE, false);
    enable(CD_BACK, false);
    HWND list = item(CD_ELEMENTS);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < COLOURELEMENTS; i++) {
        const ColourElement& e = colourelements[i];
        if (e.group != colourtabs[tab].group || !e.name || !e.name[0]) continue;
        LRESULT at = SendMessageW(list, CB_ADDSTRING, 0, LPARAM(w(e.name)));
        SendMessageW(list, CB_SETITEMDATA, WPARAM(at), LPARAM(i));
    }
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    LRESULT first = SendMessageW(list, CB_GETITEMDATA, 0, 0);
    selectelement(first == CB_ERR ? -1 : int32_t(first));
}

void fillschemes() {
    char16_t none[256] = {};
    scheme_fillcombo(st.dialog, CD_SCHEMES, none);
    scheme_fillcombo(st.dialog, CD_SESSIONSCHEME, sessionschemename);
    if (item(CD_EDITORSCHEME)) scheme_fillcombo(st.dialog, CD_EDITORSCHEME, editorschemename);
}

uint32_t hotkeyof(const char16_t* name) {
    uint32_t key = 0;
    for (int32_t i = 0;; i++) {
        const char16_t* n = schemehotkey_at(i, &key);
        if (!n) return 0;
        if (!std::wcscmp(w(n), w(name))) return key;
    }
}

void comboname(int id, char16_t* out) {
    out[0] = 0;
    GetDlgItemTextW(st.dialog, id, reinterpret_cast<wchar_t*>(out), 256);
}

// The hot key stays with the scheme that was shown; the chosen one is shown.
void pick() {
    uint32_t key = uint32_t(SendMessageW(item(CD_HOTKEY), HOTKEY_GETVALUE, 0, 0));
    if (colourdlg.scheme[0] && scheme_claimhotkey(st.dialog, colourdlg.scheme, key))
        scheme_sethotkey(colourdlg.scheme, key);
    char16_t name[256];
    comboname(CD_SCHEMES, name);
    if (!colours_pickscheme(st.dialog, name)) {
        if (!colourdlg.scheme[0]) scheme_select(st.dialog, u"");
        return;
    }
    recolourall();
    selectelement(colourdlg.selected);
    SendMessageW(item(CD_HOTKEY), HOTKEY_SETVALUE, hotkeyof(name), 0);
    setdirty(true);
}

void changecolour(int id, COLORREF c) {
    colours_setcolour(colourdlg.selected, id == CD_BACK, c);
    recolour(st.shown);
    setstatus(colourdlg.selected);
    setdirty(true);
}

void saveas() {
    wchar_t name[PROMPT_TEXTCAP] = {};
    GetDlgItemTextW(st.dialog, CD_SCHEMES, name, PROMPT_TEXTCAP);
    TextPrompt p{L"Quorel Vessa-64 Colour Schemes", L"Enter new scheme name", name, 0, 0};
    if (prompt_text(st.dialog, &p) != 1) return;
    if (!colours_saveas(st.dialog, u(name))) return;
    fillschemes();
    scheme_select(st.dialog, u(name));
}

void deletescheme() {
    char16_t name[256];
    comboname(CD_SCHEMES, name);
    if (!colours_delete(st.dialog, name)) return;
    SendMessageW(item(CD_HOTKEY), HOTKEY_SETVALUE, 0, 0);
    scheme_select(st.dialog, u"");
    fillschemes();
}

int32_t maskof() {
    if (!item(CD_EDITOR) && !item(CD_SESSIONINPUT) && !item(CD_TRACER) && !item(CD_CURRENTLINE)) return -1;
    return (checked(CD_EDITOR) ? 1 : 0) | (checked(CD_SESSIONINPUT) ? 2 : 0) | (checked(CD_TRACER) ? 4 : 0) |
           (checked(CD_CURRENTLINE) ? 8 : 0);
}

struct Control {
    int id;
    const wchar_t* cls;
    const wchar_t* text;
    DWORD style;
    int x, y, cx, cy;
};
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP, LIST = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
                PUSH = BS_PUSHBUTTON | WS_TABSTOP;
// Beside the tab control from x 0 (the top row from the dialog's edge).
constexpr Control CONTROLS[] = {
    {1004, L"STATIC", L"&Schemes", 0, -1, 12, 60, 16},
    {CD_SCHEMES, L"COMBOBOX", L"", LIST, -2, 10, 160, 200},
    {-1, L"STATIC", L"Hot&key", 0, -3, 12, 50, 16},
    {CD_SAVEAS, L"BUTTON", L"Save &As", PUSH, -4, 8, 70, 24},
    {CD_DELETE, L"BUTTON", L"&Delete", PUSH, -5, 8, 70, 24},
    {1002, L"STATIC", L"&Foreground", 0, 0, 47, 90, 16},
    {CD_ITALIC, L"BUTTON", L"Italic", CHECK, 160, 47, 60, 18},
    {CD_BOLD, L"BUTTON", L"Bold", CHECK, 225, 47, 60, 18},
    {1003, L"STATIC", L"&Background", 0, 0, 77, 90, 16},
    {1013, L"STATIC", L"&Element", 0, 0, 107, 90, 16},
    {CD_ELEMENTS, L"COMBOBOX", L"", LIST, 95, 105, 190, 200},
    {1014, L"STATIC", L"S&ession Colour Scheme", 0, 0, 137, 150, 16},
    {CD_SESSIONSCHEME, L"COMBOBOX", L"", LIST, 155, 135, 130, 200},
    {CD_SINGLEBACK, L"BUTTON", L"Single Back&ground", CHECK, 0, 165, 200, 18},
    {CD_IDIOMS, L"BUTTON", L"Show &Idioms", CHECK, 0, 187, 200, 18},
    {CD_EDITOR, L"BUTTON", L"Function &Editor", CHECK, 0, 209, 200, 18},
    {CD_TRACER, L"BUTTON", L"Function &Tracer", CHECK, 0, 231, 200, 18},
    {CD_SESSIONINPUT, L"BUTTON", L"&Session Input", CHECK, 0, 253, 200, 18},
    {CD_CURRENTLINE, L"BUTTON", L"&Only current input line", CHECK, 10, 275, 190, 18},
    {IDOK, L"BUTTON", L"C&lose", PUSH | BS_DEFPUSHBUTTON, 0, 305, 75, 24},
    {IDCANCEL, L"BUTTON", L"&Cancel", PUSH, 80, 305, 75, 24},
    {CD_APPLY, L"BUTTON", L"A&pply", PUSH, 160, 305, 75, 24},
};
// The top row's places from the dialog's left edge.
constexpr int TOPROW[] = {10, 75, 245, 410, 485};

HWND makechild(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy, int id) {
    HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, dpi_scale(x), dpi_scale(y), dpi_scale(cx),
                             dpi_scale(cy), st.dialog, HMENU(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, SendMessageW(st.dialog, WM_GETFONT, 0, 0), 0);
    return c;
}

WNDPROC buttonproc;
// Alt+Down opens a colour button's palette as a click does.
LRESULT CALLBACK buttonsub(HWND b, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SYSKEYDOWN && wp == VK_DOWN) {
        SendMessageW(GetParent(b), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b), BN_CLICKED), LPARAM(b));
        return 0;
    }
    return CallWindowProcW(buttonproc, b, m, wp, lp);
}

void makecontrols(int x0) {
    for (const Control& c : CONTROLS) {
        int x = c.x < 0 ? TOPROW[-c.x - 1] : x0 + c.x;
        makechild(c.cls, c.text, c.style, x, c.y, c.cx, c.cy, c.id);
    }
    for (int id : {CD_FORE, CD_BACK}) {
        HWND b = colorpick_create(0, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, dpi_scale(x0 + 95),
                                  dpi_scale(id == CD_FORE ? 43 : 73), dpi_scale(60), dpi_scale(22), st.dialog, id, 0);
        if (!b) continue;
        SendMessageW(b, WM_SETFONT, SendMessageW(st.dialog, WM_GETFONT, 0, 0), 0);
        buttonproc = WNDPROC(SetWindowLongPtrW(b, GWLP_WNDPROC, LONG_PTR(buttonsub)));
    }
    hotkeyregister();
    HWND k = hotkeycreate(dpi_scale(300), dpi_scale(10), dpi_scale(100), dpi_scale(20), st.dialog, CD_HOTKEY);
    SendMessageW(k, WM_SETFONT, SendMessageW(st.dialog, WM_GETFONT, 0, 0), 0);
}

void registerpane() {
    WNDCLASSW c{};
    if (GetClassInfoW(GetModuleHandleW(nullptr), PANECLASS, &c)) return;
    c.lpfnWndProc = colourtab_wndproc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = PANECLASS;
    RegisterClassW(&c);
}

void layout() {
    RECT u{}, r;
    for (HWND c = GetWindow(st.dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(c) == CD_STATUS) continue;
        GetWindowRect(c, &r);
        MapWindowPoints(HWND_DESKTOP, st.dialog, reinterpret_cast<POINT*>(&r), 2);
        UnionRect(&u, &u, &r);
    }
    SetWindowPos(st.dialog, nullptr, 0, 0, u.right + dpi_scale(60), u.bottom + dpi_scale(80),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, st.dialog,
                               HMENU(INT_PTR(CD_STATUS)), GetModuleHandleW(nullptr), nullptr);
    GetClientRect(st.dialog, &r);
    SetWindowPos(bar, nullptr, 0, r.bottom - dpi_scale(22), r.right, dpi_scale(22), SWP_NOZORDER);
    int parts[2] = {r.right / 2, -1};
    SendMessageW(bar, SB_SETPARTS, 2, LPARAM(parts));
}

void init(HWND d) {
    st.dialog = d;
    st.shown = 0;
    colours_open();
    HWND tabs = makechild(WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS, 10, 45, 10, 10, CD_TABS);
    int cx = 0, cy = 0;
    for (int t = 0; t < COLOURTABS; t++) {
        loadpicture(t);
        TCITEMW it{TCIF_TEXT};
        it.pszText = const_cast<wchar_t*>(w(colourtabs[t].caption));
        SendMessageW(tabs, TCM_INSERTITEMW, WPARAM(t), LPARAM(&it));
        recolour(t);
        if (width(st.tabs[t].picture) > cx) cx = width(st.tabs[t].picture);
        if (height(st.tabs[t].picture) > cy) cy = height(st.tabs[t].picture);
    }
    RECT r = {0, 0, cx, cy};
    SendMessageW(tabs, TCM_ADJUSTRECT, TRUE, LPARAM(&r));
    SetWindowPos(tabs, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    registerpane();
    for (int t = 0; t < COLOURTABS; t++)
        st.tabs[t].pane = CreateWindowExW(0, PANECLASS, L"", WS_CHILD, 0, 0, 0, 0, d, nullptr,
                                          GetModuleHandleW(nullptr), reinterpret_cast<void*>(INT_PTR(t)));
    RECT tr;
    GetWindowRect(tabs, &tr);
    MapWindowPoints(HWND_DESKTOP, d, reinterpret_cast<POINT*>(&tr), 2);
    makecontrols(int(tr.right * 100 / dpi_scale(100)) + 10);
    dlg_subclass(d, L"ChooseColors", 12, 61502);
    fillschemes();
    showtab(0);
    CheckDlgButton(d, CD_EDITOR, colouringmask & 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, CD_TRACER, colouringmask & 4 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, CD_SESSIONINPUT, colouringmask & 2 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, CD_CURRENTLINE, colouringmask & 8 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, CD_SINGLEBACK, schemesinglebcol ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, CD_IDIOMS, schemeshowidioms ? BST_CHECKED : BST_UNCHECKED);
    char16_t name[256];
    std::memcpy(name, editorschemename, sizeof name);
    scheme_select(d, name);
    SendMessageW(item(CD_HOTKEY), HOTKEY_SETVALUE, hotkeyof(name), 0);
    layout();
    setdirty(false);
    enabling();
}

void singleback() {
    if (checked(CD_SINGLEBACK) &&
        boxshowf(st.dialog, "Quorel Vessa-64 Colours", MB_YESNOBOX, BOX_NO,
                 "Using a single background color will delete all background information from the current scheme. "
                 "Continue ?") != BOX_YES)
        CheckDlgButton(st.dialog, CD_SINGLEBACK, BST_UNCHECKED);
    schemesinglebcol = checked(CD_SINGLEBACK);
    if (schemesinglebcol) {
        colours_singlebackground();
        recolour(SYNTAXTAB);
    }
}

void command(WPARAM wp) {
    int id = LOWORD(wp), code = HIWORD(wp);
    switch (id) {
    case CD_ELEMENTS:
        if (code == CBN_SELCHANGE) {
            LRESULT at = SendMessageW(item(id), CB_GETCURSEL, 0, 0);
            selectelement(at < 0 ? -1 : int32_t(SendMessageW(item(id), CB_GETITEMDATA, WPARAM(at), 0)));
        }
        return;
    case CD_SCHEMES:
        if (code == CBN_SELCHANGE) PostMessageW(st.dialog, WM_COMMAND, CD_PICK, 0);
        return;
    case CD_PICK: pick(); return;
    case CD_SESSIONSCHEME:
    case CD_EDITORSCHEME:
        if (code == CBN_SELCHANGE) {
            comboname(id, id == CD_SESSIONSCHEME ? sessionschemename : editorschemename);
            setdirty(true);
        }
        return;
    case CD_ITALIC:
    case CD_BOLD:
        if (colourdlg.selected >= 0) {
            uint32_t& f = colourelements[colourdlg.selected].flags;
            f = checked(id) ? f | uint32_t(id) : f & ~uint32_t(id);
        }
        setdirty(true);
        return;
    case CD_SINGLEBACK: singleback(); setdirty(true); return;
    case CD_IDIOMS: schemeshowidioms = checked(id); setdirty(true); return;
    case CD_EDITOR:
    case CD_TRACER:
    case CD_SESSIONINPUT:
    case CD_CURRENTLINE: enabling(); setdirty(true); return;
    case CD_SAVEAS: saveas(); return;
    case CD_DELETE: deletescheme(); return;
    case CD_APPLY:
        colours_apply(st.dialog, maskof());
        setdirty(false);
        return;
    case IDOK:
        colours_apply(st.dialog, maskof());
        DestroyWindow(st.dialog);
        return;
    case IDCANCEL:
        colours_cancel();
        DestroyWindow(st.dialog);
        return;
    default: return;
    }
}

void separator(HWND d) {
    RECT t, c;
    GetWindowRect(item(CD_TABS), &t);
    MapWindowPoints(HWND_DESKTOP, d, reinterpret_cast<POINT*>(&t), 2);
    GetClientRect(d, &c);
    HDC dc = GetDC(d);
    int y = t.top - dpi_scale(7);
    for (int k = 0; k < 2; k++) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(k ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, t.left, y + k, nullptr);
        LineTo(dc, c.right - t.left, y + k);
        DeleteObject(SelectObject(dc, old));
    }
    ReleaseDC(d, dc);
}

}  // namespace

HWND colours_window() { return st.dialog; }
HWND colours_pane(int tab) { return st.dialog && tab >= 0 && tab < COLOURTABS ? st.tabs[tab].pane : nullptr; }

bool colours_findkey(int tab, COLORREF key, POINT* at) {
    const BITMAPINFOHEADER* m = tab >= 0 && tab < COLOURTABS ? st.tabs[tab].map : nullptr;
    for (int y = 0; m && y < height(m); y++)
        for (int x = 0; x < width(m); x++)
            if (colourof(palette(m)[mapindex(m, x, y)]) == key) {
                *at = {x, y};
                return true;
            }
    return false;
}

void scheme_select(HWND dialog, const char16_t* name) {
    if (dialog) {
        HWND list = GetDlgItem(dialog, CD_SCHEMES);
        LRESULT at = name[0] ? SendMessageW(list, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(w(name))) : CB_ERR;
        SendMessageW(list, CB_SETCURSEL, WPARAM(at), 0);
    }
    size_t n = 0;
    for (; name[n] && n + 1 < 256; n++) colourdlg.scheme[n] = editorschemename[n] = name[n];
    colourdlg.scheme[n] = editorschemename[n] = 0;
}

LRESULT CALLBACK colourtab_wndproc(HWND pane, UINT m, WPARAM wp, LPARAM lp) {
    int tab = int(GetWindowLongPtrW(pane, GWLP_USERDATA));
    switch (m) {
    case WM_CREATE: {
        tab = int(INT_PTR(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        SetWindowLongPtrW(pane, GWLP_USERDATA, tab);
        // over the tab control's display area
        HWND tabs = GetDlgItem(GetParent(pane), CD_TABS);
        RECT r;
        GetClientRect(tabs, &r);
        SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, LPARAM(&r));
        MapWindowPoints(tabs, GetParent(pane), reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(pane, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(pane, &ps);
        if (const BITMAPINFOHEADER* p = st.tabs[tab].picture)
            SetDIBitsToDevice(dc, 0, 0, DWORD(width(p)), DWORD(height(p)), 0, 0, 0, UINT(height(p)), bits(p),
                              reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS);
        EndPaint(pane, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: {
        const BITMAPINFOHEADER* map = st.tabs[tab].map;
        int k = mapindex(map, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        int32_t row = k < 0 ? -1 : colours_hit(colourtabs[tab].group, colourof(palette(map)[k]));
        if (m == WM_LBUTTONDOWN) selectelement(row);
        else setstatus(row);
        return 0;
    }
    default: return DefWindowProcW(pane, m, wp, lp);
    }
}

INT_PTR CALLBACK colours_dlgproc(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_INITDIALOG: init(d); return TRUE;
    case WM_COMMAND: command(wp); return TRUE;
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR*>(lp)->code == TCN_SELCHANGE)
            showtab(int(SendMessageW(item(CD_TABS), TCM_GETCURSEL, 0, 0)));
        return 0;
    case CPN_CHOSEN:
        // only the thread's own sends carry a colour's address
        if (privatemessageallowed()) changecolour(int(wp), *reinterpret_cast<const COLORREF*>(lp));
        SetWindowLongPtrW(d, DWLP_MSGRESULT, 0);
        return TRUE;
    case WM_ERASEBKGND: PostMessageW(d, PM_SEPARATOR, 0, 0); return 0;
    case PM_SEPARATOR: separator(d); return TRUE;
    case WM_CLOSE: DestroyWindow(d); return TRUE;
    case WM_DESTROY:
        for (Picture& p : st.tabs) {
            std::free(p.picture);
            p = Picture{};
        }
        st.dialog = nullptr;
        return 0;
    default: return FALSE;
    }
}

HWND colours_toggle(HWND owner) {
    if (st.dialog) {
        DestroyWindow(st.dialog);
        return nullptr;
    }
    HMODULE m = resmodule(L"COLOURS", RT_DIALOG);
    if (!m) return nullptr;
    CreateDialogParamW(m, L"COLOURS", owner, colours_dlgproc, 0);
    return st.dialog;
}
