// The Language Bar on a live window over a seeded LanguageBar\Elements key:
// the items in key order, a drop renumbering the registry's subkeys (and a
// drop on its own successor saving nothing), a binary help text rewritten
// as a list, a click typing the button's text without taking the focus,
// the delete question, and the docking messages that carry pointers taken
// only from the thread's own sends.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "appshell/sesscmd.h"
#include "appshell/w3task.h"
#include "platform/penv.h"
#include "tools/langbar_win32.h"
#include "winshell/winsesscmd.h"

namespace {

std::wstring barkey() {
    const char* b = regbase();
    char16_t k[1024];
    size_t n = native_to16(b, strlen(b), k, 1000);
    return std::wstring(reinterpret_cast<wchar_t*>(k), n) + L"\\LanguageBar";
}
std::wstring elementskey() { return barkey() + L"\\Elements"; }

void setvalue(const std::wstring& sub, const wchar_t* name, DWORD type, const void* bytes, DWORD n) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (elementskey() + L"\\" + sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(k, name, 0, type, static_cast<const BYTE*>(bytes), n);
    RegCloseKey(k);
}
void setsz(const std::wstring& sub, const wchar_t* name, const std::wstring& text) {
    setvalue(sub, name, REG_SZ, text.c_str(), DWORD((text.size() + 1) * 2));
}
std::vector<std::wstring> subkeys() {
    std::vector<std::wstring> r;
    HKEY k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, elementskey().c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return r;
    wchar_t name[256];
    for (DWORD i = 0;; i++) {
        DWORD n = 256;
        if (RegEnumKeyExW(k, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        r.emplace_back(name);
    }
    RegCloseKey(k);
    return r;
}
std::string narrow(const char16_t* s) {
    std::string r;
    for (; s && *s; s++) r += *s < 0x80 ? char(*s) : '?';
    return r;
}

struct Box {
    int times = 0;
    int answer = BOX_NO;
    std::u16string text, title;
};
Box box;

class LangBarWindow : public testing::Test {
protected:
    HWND parent = nullptr, bar = nullptr;
    BoxServices savedbox{};

    void SetUp() override {
        sessionless = false;
        regbasereset();
        RegDeleteTreeW(HKEY_CURRENT_USER, barkey().c_str());
        savedbox = boxsvc;
        box = Box{};
        boxsvc.show = [](void*, const char16_t* text, const char16_t* title, uint32_t) {
            box.times++;
            box.text = text;
            box.title = title;
            return box.answer;
        };
        kbqueue.count = 0;
        parent = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        if (bar) DestroyWindow(bar);
        DestroyWindow(parent);
        kbqueue.count = 0;
        RegDeleteTreeW(HKEY_CURRENT_USER, barkey().c_str());
        boxsvc = savedbox;
        sessionless = true;
        regbasereset();
    }
    void seed() {
        setsz(L"010:alpha", L"av char", L"a");
        setsz(L"002:beta", L"av char", L"b");
        setsz(L"c", L"av char", L"c");
    }
    void make() {
        DockCreateParams p{};
        p.x = 0, p.y = 0, p.width = 300, p.height = 200;
        p.parent = parent;
        p.style = WS_CHILD | WS_VISIBLE;
        bar = langbar_create(PANE_LANGUAGEBAR, &p);
        ASSERT_NE(bar, nullptr);
    }
    std::vector<std::string> keys() {
        std::vector<std::string> r;
        for (LangBarItem* it = langbar_items(bar); it; it = it->next) r.push_back(narrow(it->keyname));
        return r;
    }
    LangBarItem* nth(int n) {
        LangBarItem* it = langbar_items(bar);
        while (n-- && it) it = it->next;
        return it;
    }
    // A point inside the button of item n.
    POINT at(int n) {
        const LangBarItem* want = nth(n);
        for (int x = 0; x < 300; x++)
            if (langbar_itemat(bar, POINT{x, 8}) == want) return POINT{x + 2, 8};
        ADD_FAILURE() << "no button for item " << n;
        return POINT{-1, -1};
    }
};

TEST_F(LangBarWindow, TheItemsFollowTheirKeyNamesInATitledWindow) {
    seed();
    make();
    EXPECT_EQ(keys(), (std::vector<std::string>{"002:beta", "010:alpha", "c"}));
    wchar_t text[64] = {};
    GetWindowTextW(bar, text, 64);
    EXPECT_EQ(std::wstring(text), L"Language Bar");
    GetClassNameW(bar, text, 64);
    EXPECT_EQ(std::wstring(text).rfind(L"QuorelLanguageBar", 0), 0u);
    EXPECT_TRUE(GetWindowLongPtrW(bar, GWL_STYLE) & WS_CLIPCHILDREN);
}

TEST_F(LangBarWindow, NoKeyGivesABarWithOnlyTheKeyboardButton) {
    make();
    EXPECT_EQ(langbar_items(bar), nullptr);
    bool keyboard = false;
    for (int x = 0; x < 300 && !keyboard; x++)
        if (const LangBarItem* it = langbar_itemat(bar, POINT{x, 8})) keyboard = it->flags & LBF_KEYBOARD;
    EXPECT_TRUE(keyboard);
}

TEST_F(LangBarWindow, ADropRenumbersTheSubkeysAndOneOnItsSuccessorSavesNothing) {
    seed();
    make();
    ASSERT_TRUE(langbar_drop(bar, nth(2), nth(0)));   // c before beta
    EXPECT_EQ(subkeys(), (std::vector<std::wstring>{L"002:c", L"004:beta", L"006:alpha"}));
    // a mark the save would delete with the key
    setsz(L"002:c", L"probe", L"kept");
    EXPECT_FALSE(langbar_drop(bar, nth(0), nth(1)));
    HKEY k;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (elementskey() + L"\\002:c").c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(k, L"probe", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(k);
}

TEST_F(LangBarWindow, ATwoLineBinaryHelpTextBecomesAListOfStrings) {
    const wchar_t two[] = L"first\0second\0";
    setsz(L"002:rho", L"av char", L"r");
    setvalue(L"002:rho", L"help text", REG_BINARY, two, sizeof two);
    make();
    HKEY k;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (elementskey() + L"\\002:rho").c_str(), 0, KEY_READ, &k),
              ERROR_SUCCESS);
    DWORD type = 0, n = 0;
    RegQueryValueExW(k, L"help text", nullptr, &type, nullptr, &n);
    RegCloseKey(k);
    EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
    EXPECT_EQ(n, sizeof two);
    ASSERT_NE(nth(0), nullptr);
    EXPECT_EQ(narrow(nth(0)->helptext), "first\r\nsecond\r\n");
}

TEST_F(LangBarWindow, AClickTypesTheTextWithoutTakingTheFocusAndAReturnTypesNothing) {
    seed();
    setsz(L"020:enter", L"av char", L"\r");
    make();
    EXPECT_EQ(SendMessageW(bar, WM_MOUSEACTIVATE, WPARAM(parent), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    langbar_click(bar, at(0));
    ASSERT_EQ(kbqueue.count, 2);
    EXPECT_EQ(kbqueue.entry[0].code, KEY_CHARNEXT);
    EXPECT_EQ(kbqueue.entry[1].code, 'b');
    langbar_click(bar, at(2));   // 020:enter
    EXPECT_EQ(kbqueue.count, 2);
}

TEST_F(LangBarWindow, DeletingAsksFirstAndNoKeepsTheItem) {
    seed();
    make();
    langbar_command(bar, nth(0), 101, true);
    EXPECT_EQ(box.times, 1);
    EXPECT_EQ(narrow(box.text.c_str()), "Are you sure?\r\nDelete Language Bar item \"beta (b)?\"");
    EXPECT_EQ(narrow(box.title.c_str()), "Quorel Vessa-64");
    EXPECT_EQ(keys().size(), 3u);
    box.answer = BOX_YES;
    langbar_command(bar, nth(0), 101, true);
    EXPECT_EQ(keys(), (std::vector<std::string>{"010:alpha", "c"}));
    EXPECT_EQ(subkeys(), (std::vector<std::wstring>{L"002:alpha", L"004:c"}));
}

TEST_F(LangBarWindow, AnInsertedBlankIsSavedAndTypesNothing) {
    seed();
    make();
    langbar_command(bar, nth(1), 100, false);
    EXPECT_EQ(keys(), (std::vector<std::string>{"002:beta", "<blank>", "010:alpha", "c"}));
    EXPECT_EQ(subkeys()[1], L"004:<blank>");
    langbar_click(bar, at(1));
    EXPECT_EQ(kbqueue.count, 0);
}

// The bar drawn into a bitmap as its double-buffered paint draws it.
struct Picture {
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
    HGDIOBJ was = nullptr;
    explicit Picture(HWND w) {
        HDC screen = GetDC(w);
        dc = CreateCompatibleDC(screen);
        bm = CreateCompatibleBitmap(screen, 300, 200);
        ReleaseDC(w, screen);
        was = SelectObject(dc, bm);
        SendMessageW(w, WM_PRINT, WPARAM(dc), PRF_CLIENT | PRF_ERASEBKGND);
    }
    ~Picture() {
        SelectObject(dc, was);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
};

TEST_F(LangBarWindow, ButtonsAreFramedAndABlankDrawsNothing) {
    seed();
    make();
    langbar_command(bar, nth(1), 100, false);   // a blank second
    const POINT first = at(0), blank = at(1);
    int left = first.x;
    while (left > 0 && langbar_itemat(bar, POINT{left - 1, first.y}) == nth(0)) left--;
    int blankleft = blank.x;
    while (langbar_itemat(bar, POINT{blankleft - 1, blank.y}) == nth(1)) blankleft--;
    Picture pic(bar);
    EXPECT_EQ(pic.at(left, first.y), RGB(0, 0, 0)) << "the first button's frame";
    EXPECT_EQ(pic.at(left - 1, first.y), GetSysColor(COLOR_BTNFACE)) << "the spacing before it";
    EXPECT_EQ(pic.at(blankleft + 3, blank.y), GetSysColor(COLOR_BTNFACE)) << "inside the blank";
}

// The docking state message from another thread: its pointer is not read.
DWORD WINAPI sendfromthread(void* data) {
    auto* args = static_cast<std::pair<HWND, int32_t*>*>(data);
    SendMessageW(args->first, DM_BEFORESHOW, WPARAM(args->second), 0);
    return 0;
}

TEST_F(LangBarWindow, TheDockingStateTurnsTheBarOnlyFromTheThreadsOwnSends) {
    seed();
    make();
    const POINT second = at(1);
    ASSERT_GT(second.x, 12) << "laid out in a row";
    int32_t flags = 4;
    std::pair<HWND, int32_t*> args{bar, &flags};
    HANDLE t = CreateThread(nullptr, 0, sendfromthread, &args, 0, nullptr);
    // pump until the other thread's send has been answered
    while (MsgWaitForMultipleObjects(1, &t, FALSE, 5000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG m;
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    }
    CloseHandle(t);
    EXPECT_EQ(langbar_itemat(bar, second), nth(1)) << "still a row";
    SendMessageW(bar, DM_BEFORESHOW, WPARAM(&flags), 0);
    EXPECT_NE(langbar_itemat(bar, second), nth(1)) << "a column now";
}

TEST_F(LangBarWindow, TheSizeQueryAnswersOneRowOfButtonsAndTheirSpacing) {
    seed();
    make();
    SIZE z{-1, -1};
    EXPECT_EQ(SendMessageW(bar, DM_MINSIZE, 0, LPARAM(&z)), 1);
    EXPECT_EQ(z.cx, 0);
    // the first button's top is the spacing; its height one row's
    const POINT p = at(0);
    const LangBarItem* first = nth(0);
    int top = p.y, bottom = p.y;
    while (top > 0 && langbar_itemat(bar, POINT{p.x, top - 1}) == first) top--;
    while (langbar_itemat(bar, POINT{p.x, bottom + 1}) == first) bottom++;
    EXPECT_GT(top, 0);
    EXPECT_EQ(z.cy, (bottom - top + 1) + 2 * top);
}

TEST_F(LangBarWindow, TheSessionCommandOpensTheBarAndClosesItAgain) {
    const SessCmdServices kept = sesscmdsvc;
    winsesscmd_install();
    dock_definepanes();
    seed();
    EXPECT_EQ(sessioncommand(nullptr, CMD_LANGUAGEBAR, 1), 1);
    ASSERT_NE(langbarwindow, nullptr);
    bar = langbarwindow;
    EXPECT_EQ(keys(), (std::vector<std::string>{"002:beta", "010:alpha", "c"}));
    EXPECT_EQ(sessioncommand(nullptr, CMD_LANGUAGEBAR, 1), 1);
    EXPECT_EQ(langbarwindow, nullptr);
    bar = nullptr;
    sesscmdsvc = kept;
}

}  // namespace
