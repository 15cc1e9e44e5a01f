// The hot key field typed into by key-down messages (the modifiers held set
// in the thread's keyboard state), named by the system's key names, with its
// parent told of each change; and caption glyphs drawn on a bitmap.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/glyphs_win32.h"
#include "controls/hotkey.h"
#include "controls/hotkey_win32.h"
#include "guiobj/coords.h"
#include "guiwinsetup.h"
#include "winshell/winclass.h"
#include "winshell/winprops.h"

namespace {

TEST(HotKeyField, ItsContextMenuOffersTheKeysADialogKeepsAsTheirValues) {
    HMENU menu = LoadMenuW(shellinstance, L"HotkeyPopup");
    ASSERT_NE(menu, nullptr) << "the program's resource";
    wchar_t t[64];
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    GetMenuStringW(menu, 0, t, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(t), L"&HotKey");
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(popup), 2);
    const struct {
        UINT id;
        const wchar_t* text;
    } items[] = {{HOTKEY_SHIFTCTRLTAB, L"Shift+Control+Tab"}, {HOTKEY_CTRLTAB, L"Control+Tab"}};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(GetMenuItemID(popup, i), items[i].id);
        GetMenuStringW(popup, UINT(i), t, 64, MF_BYPOSITION);
        EXPECT_EQ(std::wstring(t), items[i].text);
    }
    EXPECT_EQ(HOTKEY_SHIFTCTRLTAB, 777u);
    EXPECT_EQ(HOTKEY_CTRLTAB, 521u);
    DestroyMenu(menu);
}

int changes;
LRESULT CALLBACK parentproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && HIWORD(wp) == EN_CHANGE && LOWORD(wp) == 7) changes++;
    return DefWindowProcW(w, m, wp, lp);
}

std::u16string nameof(uint32_t v) {
    char16_t t[HOTKEYNAMEMAX];
    hotkeytext(v, t);
    return t;
}

// The modifiers of mods (1 Shift, 2 Ctrl, 4 Alt) held in the thread's keyboard state.
void hold(int mods) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = mods & 1 ? 0x80 : 0;
    keys[VK_CONTROL] = mods & 2 ? 0x80 : 0;
    keys[VK_MENU] = mods & 4 ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST(HotKeyField, KeysTypedBecomeValuesAndNames) {
    WNDCLASSW pc{};
    pc.lpfnWndProc = parentproc;
    pc.hInstance = GetModuleHandleW(nullptr);
    pc.lpszClassName = L"HotKeyFieldParent";
    RegisterClassW(&pc);
    ASSERT_NE(hotkeyregister(), 0);
    HWND parent = CreateWindowExW(0, L"HotKeyFieldParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr,
                                  nullptr, pc.hInstance, nullptr);
    HWND f = hotkeycreate(4, 4, 150, 22, parent, 7);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(SendMessageW(f, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    EXPECT_EQ(SendMessageW(f, HOTKEY_GETVALUE, 0, 0), 0);
    EXPECT_EQ(nameof(0), u"(None)");
    UINT f5 = MapVirtualKeyW(VK_F5, MAPVK_VK_TO_VSC), back = MapVirtualKeyW(VK_BACK, MAPVK_VK_TO_VSC),
         ctrl = MapVirtualKeyW(VK_CONTROL, MAPVK_VK_TO_VSC);
    ASSERT_NE(f5, 0u);
    const struct {
        const char* what;
        int mods;
        UINT msg, vk, scan;
        uint32_t value;
        const char16_t* name;
    } rows[] = {
        {"ctrl alone", 2, WM_KEYDOWN, VK_CONTROL, ctrl, (ctrl << 16) | 0x200, u"Control+"},
        {"ctrl then F5", 2, WM_KEYDOWN, VK_F5, f5, (f5 << 16) | 0x200 | 116, u"Control+F5"},
        {"backspace alone", 0, WM_KEYDOWN, VK_BACK, back, 0, u"(None)"},
        {"shift backspace", 1, WM_KEYDOWN, VK_BACK, back, (back << 16) | 0x100 | VK_BACK, u"Shift+Back"},
        {"alt F5 as a system key", 4, WM_SYSKEYDOWN, VK_F5, f5, (f5 << 16) | 0x400 | 116, u"Alt+F5"},
    };
    for (const auto& r : rows) {
        hold(r.mods);
        changes = 0;
        EXPECT_EQ(SendMessageW(f, r.msg, r.vk, LPARAM((r.scan << 16) | 1)), 0) << r.what;
        EXPECT_EQ(uint32_t(SendMessageW(f, HOTKEY_GETVALUE, 0, 0)), r.value) << r.what;
        EXPECT_EQ(nameof(r.value), r.name) << r.what;
        EXPECT_EQ(changes, 1) << r.what;
    }
    hold(0);
    // the context menu's Control+Tab is set without a word to the parent
    changes = 0;
    SendMessageW(f, WM_COMMAND, HOTKEY_CTRLTAB, 0);
    EXPECT_EQ(SendMessageW(f, HOTKEY_GETVALUE, 0, 0), 521);
    EXPECT_EQ(SendMessageW(f, HOTKEY_SETVALUE, 5, 0), 521);
    EXPECT_EQ(changes, 0);
    // clearing it by EM_REPLACESEL tells the parent
    SendMessageW(f, EM_REPLACESEL, 0, 0);
    EXPECT_EQ(SendMessageW(f, HOTKEY_GETVALUE, 0, 0), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(nameof(VK_SUBTRACT), u"Num -");
    // shown with the focus: the name from 2 pixels in, the caret 2 pixels after it
    SendMessageW(f, HOTKEY_SETVALUE, (f5 << 16) | 0x200 | VK_F5, 0);
    SetForegroundWindow(parent);
    SetFocus(f);
    InvalidateRect(f, nullptr, TRUE);
    UpdateWindow(f);
    HDC dc = GetDC(f);
    HGDIOBJ was = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE text;
    GetTextExtentPoint32W(dc, L"Control+F5", 10, &text);
    SelectObject(dc, was);
    ReleaseDC(f, dc);
    POINT caret{};
    ASSERT_EQ(GetFocus(), f);
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, 2 + text.cx + 2);
    RECT c;
    GetClientRect(f, &c);
    int inked = 0;
    for (int x = 0; x < 2 + text.cx; x++)
        for (int y = 0; y < c.bottom; y++) inked += win_pixel(f, x, y) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_GT(inked, 10) << "the name is drawn";
    EXPECT_EQ(win_pixel(f, 1, c.bottom / 2), GetSysColor(COLOR_WINDOW)) << "2 pixels in";
    EXPECT_EQ(win_pixel(f, c.right - 2, c.bottom / 2), GetSysColor(COLOR_WINDOW));
    // its bordered frame taken once by the editor frame's subclass
    EXPECT_TRUE(GetWindowLongPtrW(f, GWL_STYLE) & WS_BORDER);
    EXPECT_EQ(window_prop_get(f, 105), 1);
    DestroyWindow(parent);
    // a key an input method took is the key of its scan code, a keypad key
    // its digit while NumLock is on
    UINT home = MapVirtualKeyW(VK_HOME, MAPVK_VK_TO_VSC);
    BYTE keys[256];
    GetKeyboardState(keys);
    for (bool numlock : {false, true}) {
        keys[VK_NUMLOCK] = numlock ? 1 : 0;
        SetKeyboardState(keys);
        EXPECT_EQ(hotkeyvk(VK_PROCESSKEY, LPARAM(f5 << 16)), UINT(VK_F5)) << numlock;
        EXPECT_EQ(hotkeyvk(VK_PROCESSKEY, LPARAM(home << 16)), numlock ? UINT('7') : UINT(VK_HOME)) << numlock;
        EXPECT_EQ(hotkeyvk(VK_HOME, LPARAM(home << 16)), UINT(VK_HOME)) << "any other key as it is";
    }
    keys[VK_NUMLOCK] = 0;
    SetKeyboardState(keys);
}

// A glyph drawn black on white in a 16 by 16 bitmap: the inked pixels as
// rows of '#' and '.'.
struct Drawn {
    std::string rows;
    int gm;
    HGDIOBJ pen;
};
Drawn draw(int glyph, int turns, int side = 16) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP b = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ was = SelectObject(dc, b);
    RECT r{0, 0, side, side};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    drawglyph(dc, glyph, turns, r);
    Drawn d{"", GetGraphicsMode(dc), GetCurrentObject(dc, OBJ_PEN) == pen ? pen : nullptr};
    GdiFlush();
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) d.rows += (px[y * side + x] & 0xFFFFFF) == 0xFFFFFF ? '.' : '#';
        d.rows += '\n';
    }
    SelectObject(dc, was);
    DeleteObject(b);
    DeleteDC(dc);
    return d;
}

bool inked(const std::string& rows, int x, int y, int side = 16) { return rows[size_t(y * (side + 1) + x)] == '#'; }

TEST(CaptionGlyphs, DrawnInThePenAndTurnedAboutTheCentre) {
    CoordScale saved = coordscale;
    coordscale = CoordScale{0, 100};
    Drawn close = draw(3, 0);
    // the two diagonals from (4, 4) to (12, 12) and from (12, 4) to (4, 12)
    for (int i = 4; i <= 12; i++) {
        EXPECT_TRUE(inked(close.rows, i, i)) << i << "\n" << close.rows;
        EXPECT_TRUE(inked(close.rows, 16 - i, i)) << i << "\n" << close.rows;
    }
    EXPECT_FALSE(inked(close.rows, 8, 4));
    EXPECT_FALSE(inked(close.rows, 3, 3));
    EXPECT_FALSE(inked(close.rows, 13, 13));
    EXPECT_EQ(close.gm, GM_COMPATIBLE) << "the device is given back as it was";
    EXPECT_NE(close.pen, nullptr);
    // the maximise box turned once: its double edge on the right
    Drawn turned = draw(2, 1);
    for (int x : {4, 11, 12}) EXPECT_TRUE(inked(turned.rows, x, 8)) << x << "\n" << turned.rows;
    for (int x : {5, 10}) EXPECT_FALSE(inked(turned.rows, x, 8)) << x << "\n" << turned.rows;
    // at 200 percent the inset is 8 and the pen two pixels wide: the
    // minimise bar on a 32 box is two 2-pixel lines at y 22 and 24
    coordscale = CoordScale{1, 200};
    Drawn wide = draw(1, 0, 32);
    coordscale = saved;
    int column = 0;
    for (int y = 0; y < 32; y++) column += inked(wide.rows, 16, y, 32);
    EXPECT_EQ(column, 4) << wide.rows;
    for (int y : {21, 24}) EXPECT_TRUE(inked(wide.rows, 16, y, 32)) << y << "\n" << wide.rows;
    EXPECT_FALSE(inked(wide.rows, 6, 23, 32)) << wide.rows;
    EXPECT_TRUE(inked(wide.rows, 8, 23, 32)) << wide.rows;
    // no glyph: nothing drawn, nothing changed
    for (int g : {0, 5}) {
        Drawn none = draw(g, 1);
        EXPECT_EQ(none.rows.find('#'), std::string::npos) << g;
        EXPECT_EQ(none.gm, GM_COMPATIBLE) << g;
    }
}

}  // namespace
