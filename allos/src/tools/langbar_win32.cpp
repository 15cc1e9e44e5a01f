// The Language Bar's window over its items and the registry.
#include "tools/langbar_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "appshell/kbcommands.h"
#include "appshell/kblayout.h"
#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "controls/hotkey_win32.h"
#include "controls/themes_win32.h"
#include "graphics/fonts_win32.h"
#include "state/settings.h"
#include "tools/devframe_win32.h"
#include "tools/dpi.h"
#include "tools/dpi_win32.h"
#include "winshell/winapp.h"
#include "winshell/wincells.h"
#include "state/util.h"

void (*langbar_keyboard)(HWND bar) = nullptr;
HWND langbarwindow;

namespace {

using T16 = std::char_traits<char16_t>;

constexpr UINT LB_SIZEQUERY = DM_MINSIZE, LB_LAYOUTQUERY = DM_MAXSIZE, LB_HITTEST = 5170, LB_FREE = DM_DETACH,
               LB_FONTCHANGED = 2220, LB_REFRESHFONT = DM_LIMITS;
constexpr UINT CMD_BLANK = 100, CMD_DELETE = 101, CMD_HELP = 103, CMD_REVERT = 104, CMD_SESSIONFONT = 105;
constexpr int32_t PICTURE = 16;   // the keyboard button's size

struct Bar {
    LangBarItem* items;
    LangBarItem* hot;   // under the mouse
    LangBarItem keyboard;
    bool vertical;
    HWND tip;
    UINT_PTR tools;      // tools 0 .. tools - 1, one per button laid out
    char16_t* tiptext;   // the last tip's text, valid until the next is asked for
};
wchar_t classname[64];
int32_t margin, spacing;   // scaled once

// ---- LanguageBar\Elements in the registry ----------------------------------------------------
HKEY elements;   // open while the store is used

bool elementspath(char16_t* key, size_t cap) { return registrykey(u"LanguageBar\\Elements\\", key, cap) != nullptr; }

bool r_open(void*) {
    char16_t key[1024];
    if (elements) RegCloseKey(elements), elements = nullptr;
    return elementspath(key, 1024) &&
           RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<wchar_t*>(key), 0, KEY_ALL_ACCESS, &elements) ==
               ERROR_SUCCESS;
}
bool r_subkey(void*, uint32_t i, char16_t* buf, size_t cap) {
    DWORD n = DWORD(cap);
    return elements &&
           RegEnumKeyExW(elements, i, reinterpret_cast<wchar_t*>(buf), &n, nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
}
bool r_get(void*, const char16_t* key, const char16_t* name, uint32_t* type, void* buf, uint32_t* bytes) {
    HKEY sub;
    if (!elements || RegOpenKeyExW(elements, reinterpret_cast<const wchar_t*>(key), 0, KEY_READ, &sub) != ERROR_SUCCESS)
        return false;
    DWORD t = 0, n = *bytes;
    const LONG r =
        RegQueryValueExW(sub, reinterpret_cast<const wchar_t*>(name), nullptr, &t, static_cast<BYTE*>(buf), &n);
    RegCloseKey(sub);
    if (r != ERROR_SUCCESS) return false;
    *type = t, *bytes = n;
    return true;
}
bool r_set(void*, const char16_t* key, const char16_t* name, uint32_t type, const void* buf, uint32_t bytes) {
    HKEY sub;
    if (!elements || RegCreateKeyExW(elements, reinterpret_cast<const wchar_t*>(key), 0, nullptr, 0, KEY_ALL_ACCESS,
                                     nullptr, &sub, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG r = RegSetValueExW(sub, reinterpret_cast<const wchar_t*>(name), 0, type,
                                  static_cast<const BYTE*>(buf), bytes);
    RegCloseKey(sub);
    return r == ERROR_SUCCESS;
}
bool r_recreate(void*) {
    char16_t key[1024];
    if (!elementspath(key, 1024)) return false;
    if (elements) RegCloseKey(elements), elements = nullptr;
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<wchar_t*>(key));
    return RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<wchar_t*>(key), 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &elements, nullptr) == ERROR_SUCCESS;
}
const LangBarStore REGSTORE = {nullptr, r_open, r_subkey, r_get, r_set, r_recreate};

void closestore() {
    if (elements) RegCloseKey(elements), elements = nullptr;
}
LangBarItem* loaditems() {
    LangBarItem* items = langbar_load(&REGSTORE);
    closestore();
    return items;
}
void saveitems(const Bar* b) {
    langbar_save(&REGSTORE, b->items);
    closestore();
}

// ---- the window ----------------------------------------------------------------------------------
Bar* barof(HWND w) { return w ? reinterpret_cast<Bar*>(GetWindowLongPtrW(w, 0)) : nullptr; }

bool sessionfont() { return setting_int(u"LanguageBar\\UseSessionFont", 0) != 0; }
HFONT barfont() {
    return sessionfont() && aplfonts[0] ? aplfonts[0] : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

LangBarMetrics metrics(HWND w, bool vertical) {
    HDC dc = GetDC(w);
    const DWORD x = charsizex(dc, barfont());
    ReleaseDC(w, dc);
    RECT r{};
    GetClientRect(w, &r);
    return {int32_t(x & 0xFFFF), int32_t(x >> 16), margin, spacing, PICTURE, PICTURE, r.right, r.bottom, vertical};
}

void repaint(HWND w) { InvalidateRect(w, nullptr, TRUE); }

// ---- tips ----------------------------------------------------------------------------------------
struct ToolCtx {
    HWND bar, tip;
    UINT_PTR n;
};
int addtool(const LangBarItem* it, const LbRect* r, void* data) {
    auto* c = static_cast<ToolCtx*>(data);
    const UINT_PTR id = c->n++;
    if (it->flags & LBF_BLANK) return 0;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_SUBCLASS | TTF_PARSELINKS;
    ti.hwnd = c->bar;
    ti.uId = id;
    ti.rect = RECT{r->left, r->top, r->right, r->bottom};
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(c->tip, TTM_ADDTOOLW, 0, LPARAM(&ti));
    return 0;
}
void maketools(HWND w, Bar* b) {
    if (!b->tip) {
        b->tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, w, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!b->tip) return;
        SendMessageW(b->tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 32767);
        SendMessageW(b->tip, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), 0);
    }
    for (UINT_PTR id = 0; id < b->tools; id++) {
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = w;
        ti.uId = id;
        SendMessageW(b->tip, TTM_DELTOOLW, 0, LPARAM(&ti));
    }
    ToolCtx c{w, b->tip, 0};
    const LangBarMetrics m = metrics(w, b->vertical);
    langbar_foreach(&m, b->items, &b->keyboard, addtool, &c);
    b->tools = c.n;
}

// The item of tool id: the buttons in layout order, the keyboard button last.
const LangBarItem* toolitem(HWND w, Bar* b, UINT_PTR id) {
    struct Find {
        UINT_PTR left;
        const LangBarItem* it;
    } f{id, nullptr};
    const LangBarMetrics m = metrics(w, b->vertical);
    langbar_foreach(&m, b->items, &b->keyboard,
                    [](const LangBarItem* it, const LbRect*, void* d) {
                        auto* f = static_cast<Find*>(d);
                        if (f->left--) return 0;
                        f->it = it;
                        return 1;
                    },
                    &f);
    return f.it;
}

void tiptext(HWND w, Bar* b, NMTTDISPINFOW* di) {
    const LangBarItem* it = toolitem(w, b, di->hdr.idFrom);
    if (!it) return;
    std::free(b->tiptext);
    b->tiptext = nullptr;
    if (it->flags & LBF_KEYBOARD) {
        const size_t n = kbsc_listtext(nullptr, hotkeytext);
        b->tiptext = static_cast<char16_t*>(std::calloc(n + 1, sizeof(char16_t)));
        if (b->tiptext) kbsc_listtext(b->tiptext, hotkeytext);
    } else if ((b->tiptext = static_cast<char16_t*>(std::malloc(LANGBAR_TIPCAP * sizeof(char16_t))))) {
        char16_t key[64];
        const int32_t k = it->symbol[0] ? kbd_charkey(it->symbol[0]) : KBD_NOKEY;
        if (k != KBD_NOKEY) hotkeytext(uint32_t(k), key);
        langbar_tiptext(it, k != KBD_NOKEY ? key : nullptr, theme_button(w) != nullptr, b->tiptext);
    }
    SendMessageW(b->tip, TTM_SETMAXTIPWIDTH, 0, dpi_scale(600));
    SendMessageW(b->tip, TTM_SETTITLEW, TTI_INFO, LPARAM(it->description ? it->description : u""));
    di->lpszText = reinterpret_cast<wchar_t*>(b->tiptext ? b->tiptext : const_cast<char16_t*>(u""));
}

// A change of layout: the tools made again and the bar repainted.
void refresh(HWND w) {
    if (Bar* b = barof(w)) maketools(w, b);
    repaint(w);
}

struct PaintCtx {
    HDC dc;
    const LangBarItem* hot;
};
int paintone(const LangBarItem* it, const LbRect* r, void* data) {
    auto* p = static_cast<PaintCtx*>(data);
    RECT rc{r->left, r->top, r->right, r->bottom};
    if (it->flags & LBF_BLANK) return 0;
    Rectangle(p->dc, rc.left, rc.top, rc.right, rc.bottom);
    if (it == p->hot) Rectangle(p->dc, rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
    if (it->flags & LBF_KEYBOARD) return 0;
    if (it->display)
        DrawTextW(p->dc, reinterpret_cast<const wchar_t*>(it->display), -1, &rc,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return 0;
}

void paint(HWND w, HDC dc) {
    Bar* b = barof(w);
    RECT r;
    GetClientRect(w, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (!b) return;
    HGDIOBJ oldfont = SelectObject(dc, barfont());
    HGDIOBJ oldbrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    const LangBarMetrics m = metrics(w, b->vertical);
    PaintCtx p{dc, b->hot};
    langbar_foreach(&m, b->items, &b->keyboard, paintone, &p);
    SelectObject(dc, oldbrush);
    SelectObject(dc, oldfont);
}

// The I-beam at the target's left edge while a drag runs; erased by repainting its strip.
void marker(HWND w, const LangBarItem* target, bool draw) {
    Bar* b = barof(w);
    if (!b || !target) return;
    const LangBarMetrics m = metrics(w, b->vertical);
    struct Find {
        const LangBarItem* it;
        LbRect r;
    } f{target, {}};
    if (!langbar_foreach(&m, b->items, nullptr,
                         [](const LangBarItem* it, const LbRect* r, void* d) {
                             auto* f = static_cast<Find*>(d);
                             if (it != f->it) return 0;
                             f->r = *r;
                             return 1;
                         },
                         &f))
        return;
    const int32_t x = f.r.left;
    if (!draw) {
        RECT strip{x - 6, f.r.top - 2, x + 6, f.r.bottom + 2};
        InvalidateRect(w, &strip, TRUE);
        UpdateWindow(w);
        return;
    }
    HDC dc = GetDC(w);
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 3, &lb, 0, nullptr);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x - 3, f.r.top + 1, nullptr);
    LineTo(dc, x + 3, f.r.top + 1);
    MoveToEx(dc, x, f.r.top + 1, nullptr);
    LineTo(dc, x, f.r.bottom - 2);
    MoveToEx(dc, x - 3, f.r.bottom - 2, nullptr);
    LineTo(dc, x + 3, f.r.bottom - 2);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(w, dc);
}

// The drag from source: the mouse's messages pumped until the button goes up or Escape.
void drag(HWND w, LangBarItem* source) {
    SetCapture(w);
    LangBarItem* target = nullptr;
    MSG msg;
    bool drop = false;
    while (GetCapture() == w && GetMessageW(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_MOUSEMOVE) {
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            if (msg.hwnd != w) MapWindowPoints(msg.hwnd, w, &p, 1);
            auto* now = const_cast<LangBarItem*>(langbar_itemat(w, p));
            if (now && (now->flags & LBF_KEYBOARD)) now = nullptr;
            if (now != target) {
                marker(w, target, false);
                target = now;
                marker(w, target, true);
            }
            continue;
        }
        if (msg.message == WM_KEYDOWN) {
            marker(w, target, false);
            if (msg.wParam == VK_ESCAPE) break;
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            drop = true;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    marker(w, target, false);
    if (GetCapture() == w) ReleaseCapture();
    if (drop) langbar_drop(w, source, target);
}

void freebar(HWND w) {
    if (langbarwindow == w) langbarwindow = nullptr;
    Bar* b = barof(w);
    if (!b) return;
    SetWindowLongPtrW(w, 0, 0);
    if (b->tip) DestroyWindow(b->tip);
    std::free(b->tiptext);
    langbar_free(b->items);
    std::free(b);
}

bool askdelete(HWND w, const LangBarItem* it) {
    char16_t text[600];
    const char16_t head[] = u"Are you sure?\r\nDelete Language Bar item \"";
    size_t n = text16_len(head);
    T16::copy(text, head, n);
    for (const char16_t* d = it->description ? it->description : u""; *d && n < 590; d++) text[n++] = *d;
    text[n++] = u'?', text[n++] = u'"', text[n] = 0;
    return boxshow(w, text, u"Quorel Vessa-64", MB_QUESTIONICON | MB_YESNOBOX | MB_TASKMODALBOX, BOX_NO) == BOX_YES;
}

void contextmenu(HWND w, POINT p) {
    Bar* b = barof(w);
    if (!b) return;
    auto* it = const_cast<LangBarItem*>(langbar_itemat(w, p));
    if (it && (it->flags & LBF_KEYBOARD)) it = nullptr;
    ClientToScreen(w, &p);
    if (const int cmd = showpopup_cmd(w, L"LanguageBarPopup", p.x, p.y)) langbar_command(w, it, UINT(cmd), true);
}

void initmenu(HWND w, HMENU menu) {
    Bar* b = barof(w);
    if (!b) return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(w, &p);
    const LangBarItem* it = langbar_itemat(w, p);
    const bool none = !it || (it->flags & LBF_KEYBOARD);
    for (UINT id : {CMD_BLANK, CMD_DELETE, CMD_HELP, CMD_REVERT})
        EnableMenuItem(menu, id, MF_BYCOMMAND | (none ? MF_GRAYED : MF_ENABLED));
    if (!none && (it->flags & LBF_BLANK)) EnableMenuItem(menu, CMD_HELP, MF_BYCOMMAND | MF_GRAYED);
    CheckMenuItem(menu, CMD_SESSIONFONT, MF_BYCOMMAND | (sessionfont() ? MF_CHECKED : MF_UNCHECKED));
}

LRESULT CALLBACK barproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    Bar* b = barof(w);
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(w, 0, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        break;
    case WM_PRINTCLIENT:
    case WM_PRINT: paint(w, reinterpret_cast<HDC>(wp)); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        paint(w, dc);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
        if (b) {
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            auto* now = const_cast<LangBarItem*>(langbar_itemat(w, p));
            if (now != b->hot) {
                b->hot = now;
                repaint(w);
            }
        }
        return 0;
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        auto* it = const_cast<LangBarItem*>(langbar_itemat(w, p));
        POINT s = p;
        ClientToScreen(w, &s);
        if (it && !(it->flags & LBF_KEYBOARD) && DragDetect(w, s))
            drag(w, it);
        else
            langbar_click(w, p);
        return 0;
    }
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        if (!b || h->hwndFrom != b->tip) break;
        if (h->code == TTN_GETDISPINFOW) tiptext(w, b, reinterpret_cast<NMTTDISPINFOW*>(lp));
        if (h->code == NM_CLICK) {   // the More link
            SendMessageW(b->tip, TTM_POP, 0, 0);
        }
        return 0;
    }
    case WM_RBUTTONUP: contextmenu(w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
    case WM_INITMENUPOPUP: initmenu(w, reinterpret_cast<HMENU>(wp)); break;
    case DM_BEFORESHOW:
        // wParam points to the docking flags: taken from the thread's own sends only
        if (!b || !privatemessageallowed() || !wp) return 0;
        b->vertical = (*reinterpret_cast<const int32_t*>(wp) & 4) && GetParent(w);
        refresh(w);
        return 0;
    case LB_SIZEQUERY:
        if (!privatemessageallowed() || !lp) return 0;
        {
            const LangBarMetrics m = metrics(w, false);
            auto* z = reinterpret_cast<SIZE*>(lp);
            z->cx = 0, z->cy = m.cellh + 2 * margin + 2 * spacing;
        }
        return 1;
    case LB_LAYOUTQUERY:
        if (!b || !privatemessageallowed() || !lp) return 0;
        {
            LangBarMetrics m = metrics(w, wp & 1);
            m.width = m.height = 0x7FFF;
            LbRect u{0x7FFF, 0x7FFF, 0, 0};
            langbar_foreach(&m, b->items, &b->keyboard,
                            [](const LangBarItem*, const LbRect* r, void* d) {
                                auto* u = static_cast<LbRect*>(d);
                                if (r->left < u->left) u->left = r->left;
                                if (r->top < u->top) u->top = r->top;
                                if (r->right > u->right) u->right = r->right;
                                if (r->bottom > u->bottom) u->bottom = r->bottom;
                                return 0;
                            },
                            &u);
            auto* z = reinterpret_cast<SIZE*>(lp);
            z->cx = u.right + spacing - u.left, z->cy = u.bottom + spacing - u.top;
        }
        return 1;
    case LB_HITTEST: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(w, &p);
        return langbar_itemat(w, p) ? -1 : 1;
    }
    case LB_FONTCHANGED:
    case WM_SIZE:
    case WM_THEMECHANGED: refresh(w); break;
    case LB_FREE:
    case WM_DESTROY: freebar(w); break;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

}  // namespace

HWND langbar_create(uint32_t, const DockCreateParams* p) {
    if (!*classname) {
        std::swprintf(classname, 64, L"QuorelLanguageBar%p", static_cast<void*>(classname));
        WNDCLASSW wc{};
        wc.lpfnWndProc = barproc;
        wc.cbWndExtra = sizeof(void*);
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = classname;
        RegisterClassW(&wc);
        margin = dpi_scale(2), spacing = dpi_scale(2);
    }
    auto* b = static_cast<Bar*>(std::calloc(1, sizeof(Bar)));
    if (!b) return nullptr;
    b->items = loaditems();
    b->keyboard.flags = LBF_KEYBOARD;
    static char16_t kbdesc[] = u"Keyboard Shortcuts";
    b->keyboard.description = kbdesc;
    b->vertical = (p->style & WS_CHILD) && (p->containerflags & 4);
    HWND w = CreateWindowExW(0, classname, L"Language Bar", p->style | WS_CLIPCHILDREN, p->x, p->y, p->width,
                             dpi_scale(p->height), p->parent, nullptr, GetModuleHandleW(nullptr), b);
    if (!w) {
        langbar_free(b->items);
        std::free(b);
        return nullptr;
    }
    dblbuffer_subclass(w);
    maketools(w, b);
    langbarwindow = w;
    return w;
}

LangBarItem* langbar_items(HWND bar) {
    Bar* b = barof(bar);
    return b ? b->items : nullptr;
}

const LangBarItem* langbar_itemat(HWND bar, POINT p) {
    Bar* b = barof(bar);
    if (!b) return nullptr;
    const LangBarMetrics m = metrics(bar, b->vertical);
    return langbar_hit(&m, b->items, &b->keyboard, p.x, p.y);
}

void langbar_click(HWND bar, POINT p) {
    const LangBarItem* it = langbar_itemat(bar, p);
    if (!it) return;
    if (it->flags & LBF_KEYBOARD) {
        if (langbar_keyboard) langbar_keyboard(bar);
        return;
    }
    if (it->display)
        for (const char16_t* c = it->display; *c && kbqueue.count < KBQUEUECAP; c++) pushchar(*c);
}

bool langbar_drop(HWND bar, LangBarItem* source, LangBarItem* target) {
    Bar* b = barof(bar);
    if (!b || !langbar_move(&b->items, source, target)) return false;
    refresh(bar);
    saveitems(b);
    return true;
}

void langbar_command(HWND bar, LangBarItem* item, UINT command, bool ask) {
    Bar* b = barof(bar);
    if (!b) return;
    switch (command) {
    case CMD_BLANK:
        if (!item || !langbar_insertblank(&b->items, item)) return;
        break;
    case CMD_DELETE:
        if (!item || (ask && !askdelete(bar, item))) return;
        if (b->hot == item) b->hot = nullptr;
        langbar_delete(&b->items, item);
        break;
    case CMD_SESSIONFONT:
        regwriteint(u"LanguageBar\\UseSessionFont", sessionfont() ? 0 : 1);
        SendMessageW(bar, LB_REFRESHFONT, 0, 0);
        refresh(bar);
        return;
    default: SendMessageW(bar, WM_COMMAND, command, 0); return;
    }
    refresh(bar);
    saveitems(b);
}

void langbar_toggle() {
    if (langbarwindow)
        DestroyWindow(langbarwindow);
    else
        dock_show(nullptr, PANE_LANGUAGEBAR, nullptr);
}
