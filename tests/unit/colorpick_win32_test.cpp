// The colour button's window: its parent subclassed once, its drawing read
// back from a memory canvas, the chosen-colour notice taken only from this
// thread's own sends; the scheme hot key held and let go on the real
// keyboard state, with schemes in the registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "appshell/schemes.h"
#include "appshell/w3task.h"
#include "schemesandbox_win32.h"
#include "themecanvas_win32.h"
#include "tools/colorpick_win32.h"
#include "tools/schemes_win32.h"
#include "winshell/winapp.h"
#include "winshell/winprops.h"

namespace {

std::vector<LPARAM> chosen;
LRESULT chosenanswer;

LRESULT CALLBACK ownproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == CPN_CHOSEN) {
        chosen.push_back(lp);
        return chosenanswer;
    }
    return DefWindowProcW(w, m, wp, lp);
}

class ColorPickWin : public ::testing::Test {
  protected:
    HWND parent = nullptr;
    void SetUp() override {
        static bool registered;
        if (!registered) {
            WNDCLASSW c{};
            c.lpfnWndProc = ownproc;
            c.hInstance = GetModuleHandleW(nullptr);
            c.lpszClassName = L"ColorPickTestParent";
            registered = RegisterClassW(&c) != 0;
        }
        parent = CreateWindowExW(0, L"ColorPickTestParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        chosen.clear();
        chosenanswer = 0;
    }
    void TearDown() override {
        if (IsWindow(parent)) DestroyWindow(parent);
    }
};

TEST_F(ColorPickWin, TwoButtonsSubclassTheParentOnceAndEachKeepsARecord) {
    WNDPROC own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(parent, GWLP_WNDPROC));
    HWND a = colorpick_create(0, L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, parent, 101, 0);
    ASSERT_NE(a, nullptr);
    LONG_PTR once = GetWindowLongPtrW(parent, GWLP_WNDPROC);
    EXPECT_NE(once, reinterpret_cast<LONG_PTR>(own));
    HWND b = colorpick_create(0, L"", WS_CHILD | WS_VISIBLE, 100, 10, 80, 24, parent, 102, CP_NOARROW);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(parent, GWLP_WNDPROC), once) << "subclassed once";
    EXPECT_EQ(window_prop_get(parent, WP_COLORPICKPARENT), reinterpret_cast<intptr_t>(own));
    EXPECT_TRUE(GetWindowLongW(a, GWL_STYLE) & BS_OWNERDRAW);
    ASSERT_NE(colorpick_record(a), nullptr);
    EXPECT_EQ(colorpick_record(b)->flags, CP_NOARROW);
    EXPECT_EQ(colorpick_record(parent), nullptr);
    COLORREF list[16];
    EXPECT_EQ(colorpick_getlist(a, 0, list), 4u << 16 | 4u);
    EXPECT_EQ(list[2], RGB(255, 0, 0));
    const COLORREF three[3] = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)};
    ASSERT_NE(colorpick_setpalette(a, three, 3), nullptr);
    EXPECT_EQ(colorpick_record(a)->palettecount, 3);
    EXPECT_EQ(colorpick_setpalette(parent, three, 3), nullptr) << "no record, nothing set";
    colorpick_set(a, RGB(10, 20, 30));
    EXPECT_EQ(colorpick_record(a)->colour, RGB(10, 20, 30));
    DestroyWindow(a);
    EXPECT_EQ(colorpick_record(a), nullptr) << "the record goes with its button";
    DestroyWindow(parent);
    EXPECT_EQ(window_prop_get(parent, WP_COLORPICKPARENT), 0);
}

TEST_F(ColorPickWin, TheSwatchFillsTheFaceUpToTheArrowOrTheEdge) {
    HWND a = colorpick_create(0, L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, parent, 101, 0);
    HWND b = colorpick_create(0, L"", WS_CHILD | WS_VISIBLE, 100, 10, 80, 24, parent, 102, CP_NOARROW);
    HWND off = colorpick_create(0, L"", WS_CHILD | WS_VISIBLE | WS_DISABLED, 190, 10, 80, 24, parent, 103, 0);
    const COLORREF red = RGB(250, 10, 10);
    struct Case {
        const char* what;
        HWND button;
        bool swatchnearright;
        bool swatch;
    };
    const Case cases[] = {{"arrow", a, false, true}, {"no arrow", b, true, true}, {"disabled", off, false, false}};
    for (const Case& c : cases) {
        Canvas canvas(80, 24);
        RECT r = {0, 0, 80, 24};
        colorpick_draw(canvas.dc, c.button, ODA_DRAWENTIRE, &r, red, false);
        EXPECT_EQ(canvas.at(40, 12) == red, c.swatch) << c.what;
        EXPECT_EQ(canvas.at(5, 4) == red, c.swatch) << c.what << ": inset 4 and 3";
        EXPECT_NE(canvas.at(4, 3), red) << c.what << ": the outline";
        EXPECT_NE(canvas.at(3, 12), red) << c.what;
        EXPECT_EQ(canvas.at(80 - 6, 12) == red, c.swatchnearright) << c.what;
        EXPECT_NE(canvas.at(80 - 3, 12), red) << c.what;
        EXPECT_FALSE(canvas.untouched()) << c.what << ": the face is drawn";
    }
}

TEST_F(ColorPickWin, TheChosenColourNoticeActsOnlyWhenThisThreadSendsIt) {
    colorpick_create(0, L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, parent, 101, 0);
    COLORREF c = RGB(1, 2, 3);
    chosenanswer = 7;
    EXPECT_EQ(SendMessageW(parent, CPN_CHOSEN, 101, reinterpret_cast<LPARAM>(&c)), 7);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], reinterpret_cast<LPARAM>(&c));
    // a posted notice carries no address the parent may read
    PostMessageW(parent, CPN_CHOSEN, 101, 0x1234);
    pumppending(0);
    EXPECT_EQ(chosen.size(), 1u) << "the posted notice was passed by";
    // the button's own notice, sent while a posted message is dispatched, arrives
    EXPECT_EQ(sendprivate(parent, CPN_CHOSEN, 101, reinterpret_cast<LPARAM>(&c)), 7);
    EXPECT_EQ(chosen.size(), 2u);
}

BYTE keys[256];
uint8_t seenwhileheld, seenatrepeat;
bool repeattaken = true;

LRESULT CALLBACK releaseproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP) {
        seenwhileheld = editorcolours.fg[135][0];
        // auto-repeat while shown is consumed and restarts nothing
        repeattaken = scheme_hotkey('H', 1u << 30);
        seenatrepeat = editorcolours.fg[135][0];
        keys['H'] = keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

TEST(SchemeHotKeyWin, HeldOnTheKeyboardTheSchemeShowsAndLetGoItIsRestored) {
    SchemeSandbox sandbox{u"Colours", u"WineHot", u"WineBad"};
    schemes_install();
    writevalue(u"Colours\\Schemes\\Colours\\Data", plainscheme(1).data(), 4 + 5 * 256);
    writevalue(u"Colours\\Schemes\\WineHot\\Data", plainscheme(7).data(), 4 + 5 * 256);
    const uint8_t hot[4] = {'H', 2, 0x23, 0};
    writevalue(u"Colours\\Schemes\\WineHot\\HotKey", hot, 4);
    // a record of the wrong size is refused and applies nothing
    writevalue(u"Colours\\Schemes\\WineBad\\Data", plainscheme(9).data(), 4 + 5 * 255);
    SetEnvironmentVariableW(L"QUOREL_NOPOPUPS", L"1");
    colours_load();
    EXPECT_EQ(editorcolours.fg[135][0], 1);
    EXPECT_EQ(scheme_load(u"WineBad", &editorcolours), 0u);
    EXPECT_EQ(editorcolours.fg[135][0], 1);
    SetEnvironmentVariableW(L"QUOREL_NOPOPUPS", nullptr);
    uint32_t key;
    bool listed = false;
    for (int i = 0; const char16_t* n = schemehotkey_at(i, &key); i++)
        listed = listed || std::u16string(n) == u"WineHot";
    EXPECT_TRUE(listed);

    WNDCLASSW c{};
    c.lpfnWndProc = releaseproc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"SchemeHotKeyRelease";
    RegisterClassW(&c);
    HWND w = CreateWindowExW(0, L"SchemeHotKeyRelease", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    GetKeyboardState(keys);
    keys['H'] = keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    EXPECT_FALSE(scheme_hotkey('H', 1u << 30)) << "an auto-repeat starts no display";
    EXPECT_EQ(editorcolours.fg[135][0], 1);
    PostMessageW(w, WM_APP, 0, 0);
    EXPECT_TRUE(scheme_hotkey('H', 0));
    EXPECT_EQ(seenwhileheld, 7) << "shown while held";
    EXPECT_TRUE(repeattaken);
    EXPECT_EQ(seenatrepeat, 7) << "the repeat left the display alone";
    EXPECT_EQ(editorcolours.fg[135][0], 1) << "restored on release";
    DestroyWindow(w);
}

}  // namespace

namespace {

TEST(SchemeComboWin, TheListOffersEverySchemeButHiddenOnesAndSelectsTheNamedOne) {
    SchemeSandbox sandbox{u"WineListed", u"_WineHidden"};
    writevalue(u"Colours\\Schemes\\WineListed\\Data", plainscheme(3).data(), 4 + 5 * 256);
    writevalue(u"Colours\\Schemes\\_WineHidden\\Data", plainscheme(4).data(), 4 + 5 * 256);
    // a hidden scheme still loads by name
    SchemeColours set{};
    EXPECT_EQ(scheme_load(u"_WineHidden", &set), 4 + 5 * 256u);
    EXPECT_EQ(set.fg[135][0], 4);
    HWND dialog = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    HWND pane = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 200, 200, dialog, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 150, 100, pane,
                                 reinterpret_cast<HMENU>(1200), GetModuleHandleW(nullptr), nullptr);
    struct Case {
        const char16_t *name, *left;
        bool selected;
    };
    const Case cases[] = {{u"WineListed", u"WineListed", true},
                          {u"_WineHidden", u"", false},
                          {u"NoSuchScheme", u"", false}};
    for (const Case& c : cases) {
        char16_t name[256];
        std::u16string(c.name).copy(name, 255);
        name[std::u16string(c.name).size()] = 0;
        scheme_fillcombo(dialog, 1200, name);
        EXPECT_EQ(std::u16string(name), c.left);
        wchar_t text[256] = L"";
        LRESULT sel = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        EXPECT_EQ(sel != CB_ERR, c.selected);
        if (sel != CB_ERR) SendMessageW(combo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(text)), c.selected ? c.name : u"");
        LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; i++) {
            SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            EXPECT_NE(text[0], L'_') << "hidden schemes are not offered";
        }
        EXPECT_GE(n, 1);
    }
    DestroyWindow(dialog);
}

}  // namespace
