// Key presses taken by the main loop before they are dispatched: stored
// reassigned keys and user characters from the settings, commands queued
// for a development window, characters typed into any other window.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbcommands.h"
#include "appshell/kblayout.h"
#include "appshell/kbqueue.h"
#include "appshell/w3task.h"
#include "platform/penv.h"
#include "tools/kbkeys_win32.h"
#include "tools/kblayout_win32.h"
#include "winshell/winapp.h"
#include "winshell/winsession.h"
#include "guifixture.h"

namespace {

std::wstring basekey() {
    const char* b = regbase();
    char16_t k[1024];
    size_t n = native_to16(b, strlen(b), k, 1000);
    return std::wstring(reinterpret_cast<wchar_t*>(k), n);
}

std::vector<LPARAM> offered;
LRESULT CALLBACK devproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == 2250) offered.push_back(lp);
    return DefWindowProcW(w, m, wp, lp);
}

class KbKeys : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW c{};
        c.lpfnWndProc = devproc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"KbKeysDev";
        RegisterClassW(&c);
        dev = CreateWindowExW(0, L"KbKeysDev", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, c.hInstance, nullptr);
        other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, c.hInstance, nullptr);
        saved = sessionwindow;
        sessionwindow = dev;  // the one development window
        RegDeleteTreeW(HKEY_CURRENT_USER, (basekey() + L"\\KeyboardShortcuts").c_str());
        flushinput();
        offered.clear();
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, (basekey() + L"\\KeyboardShortcuts").c_str());
        kbkeys_load();
        kbsc_settables(nullptr, 0, nullptr, 0);
        kbd_noapllayout = false;
        sessionwindow = saved;
        DestroyWindow(dev);
        DestroyWindow(other);
        setmods(0);
    }
    static void store(const wchar_t* sub, const wchar_t* name, uint32_t data) {
        RegSetKeyValueW(HKEY_CURRENT_USER, (basekey() + L"\\KeyboardShortcuts\\" + sub).c_str(), name, REG_BINARY,
                        &data, 4);
    }
    static void setmods(int mods) {
        BYTE k[256];
        GetKeyboardState(k);
        k[VK_SHIFT] = mods & 1 ? 0x80 : 0;
        k[VK_CONTROL] = mods & 2 ? 0x80 : 0;
        k[VK_MENU] = mods & 4 ? 0x80 : 0;
        SetKeyboardState(k);
    }
    // The key pressed on window w through the main loop: what it queued.
    static std::vector<int32_t> press(HWND w, UINT vk, int mods) {
        setmods(mods);
        PostMessageW(w, WM_KEYDOWN, vk, 1);
        // the messages queued before it go first
        MSG m{};
        while (m.message != WM_KEYDOWN) pumpmessage(&m);
        setmods(0);
        std::vector<int32_t> q;
        for (int32_t c; (c = typeaheadtake()) != -1;) q.push_back(c);
        return q;
    }
    HWND dev = nullptr, other = nullptr, saved = nullptr;
};

TEST_F(KbKeys, StoredKeysAndCharactersReachTheWindowsAsTheyShould) {
    using Q = std::vector<int32_t>;
    constexpr int32_t N = KBSC_NOPROCESS;
    // nothing stored: the defaults
    kbkeys_load();
    const struct {
        const char* what;
        UINT vk;
        int mods;
        Q queued;
    } defaults[] = {
        {"Shift+Delete cuts", VK_DELETE, 1, {N, -21}},     {"Ctrl+Tab", VK_TAB, 2, {N, -5}},
        {"Shift+F2 is F14", VK_F2, 1, {N, -270}},          {"F5 is the window's own", VK_F5, 0, {}},
        {"Enter is the window's own", VK_RETURN, 0, {}},   {"Ctrl+I types nothing yet", 'I', 2, {}},
    };
    for (const auto& d : defaults) EXPECT_EQ(press(dev, d.vk, d.mods), d.queued) << d.what;
    EXPECT_EQ(offered, (std::vector<LPARAM>{-21, -5, -270})) << "each command was offered to the window first";

    // Cut moved to F5, and a character on Ctrl+I without an APL layout
    store(L"keys", L"CT", kbsc_keycode(VK_F5, 0, MapVirtualKeyW(VK_F5, MAPVK_VK_TO_VSC)));
    store(L"chars", L"0x2373", kbsc_keycode('I', 2));
    kbkeys_load();
    kbd_noapllayout = true;
    EXPECT_EQ(press(dev, VK_F5, 0), (Q{N, -21}));
    EXPECT_EQ(press(dev, VK_DELETE, 1), (Q{N, -21})) << "the default still cuts";
    EXPECT_EQ(press(dev, 'I', 2), (Q{N, N, N, 0x2373}));
    // another window: the character is typed into it, a command is left to it
    SetWindowTextW(other, L"");
    EXPECT_EQ(press(other, 'I', 2), Q{});
    wchar_t text[8] = {};
    GetWindowTextW(other, text, 8);
    EXPECT_EQ(std::wstring(text), L"\u2373");
    EXPECT_EQ(press(other, VK_F5, 0), Q{});
}

TEST_F(KbKeys, AKeyWithTheModifiersHeldNowNamesItsCommand) {
    store(L"keys", L"CT", kbsc_keycode(VK_F5, 0, MapVirtualKeyW(VK_F5, MAPVK_VK_TO_VSC)));
    kbkeys_load();
    const struct {
        const char* what;
        UINT vk;
        int mods;
        int32_t command;
    } cases[] = {
        {"a reassigned key", VK_F5, 0, -21},     {"its default still", VK_DELETE, 1, -21},
        {"Ctrl+Tab", VK_TAB, 2, -5},             {"Shift+F2 is F14", VK_F2, 1, -270},
        {"Delete alone", VK_DELETE, 0, -25},     {"a key of no command", 'Q', 4, KBSC_NONE},
    };
    for (const auto& c : cases) {
        setmods(c.mods);
        EXPECT_EQ(kbsc_commandnow(c.vk), c.command) << c.what;
    }
    setmods(0);
}

// The layout probe on an APL layout whose library answers by atomic-vector
// position only, and on an ordinary layout with a user key on Ctrl+X.
const wchar_t LAYOUTKEY[] = L"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\E0990409";
const wchar_t* activelayout = L"E0990409";

class KbLayout : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        wchar_t path[MAX_PATH];
        DWORD k = GetModuleFileNameW(nullptr, path, MAX_PATH);
        while (k && path[k - 1] != L'\\' && path[k - 1] != L'/') k--;
        std::wstring dll = std::wstring(path, k) + L"kblayout.dll";
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, LAYOUTKEY, L"IME file", REG_SZ, dll.c_str(),
                                  DWORD((dll.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        saved = kblayout_activename;
        kblayout_activename = [](wchar_t* name) { return wcscpy(name, activelayout) != nullptr; };
        kblayout_install();
    }
    void TearDown() override {
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, LAYOUTKEY);
        kblayout_activename = saved;
        kbdlayoutsvc = KbdLayoutSvc{};
        kbsc_settables(nullptr, 0, nullptr, 0);
        kbd_noapllayout = kbd_noaplkeyboard = false;
        GuiFixture::TearDown();
    }
    bool (*saved)(wchar_t*) = nullptr;
};

TEST_F(KbLayout, AnAplLayoutsLibraryIsAskedByAtomicVectorPosition) {
    const int iota = kbd_avposition(U'⍳'), rho = kbd_avposition(U'⍴');
    ASSERT_GE(iota, 0);
    ASSERT_GE(rho, 0);
    EXPECT_EQ(kbd_vkscan(U'⍳'), 0x600 | iota);
    EXPECT_EQ(kbd_vkscan(U'⍴'), 0x600 | rho);
    EXPECT_EQ(kbd_charkey(U'⍴'), 0x600 | rho);
    kbd_probe();
    EXPECT_FALSE(kbd_noapllayout) << "the layout types APL";
    EXPECT_TRUE(kbd_noaplkeyboard) << "a library without IsAPLKey leaves Ctrl+X free";
    kbkeys_load();
    EXPECT_EQ(kbsc_command('X', KBM_CTRL), -21) << "Ctrl+X cuts";
    EXPECT_EQ(kbsc_command('C', KBM_CTRL), -32);
    EXPECT_EQ(kbsc_command('V', KBM_CTRL), -22);
    // the layout's library gone: the system's answer, which has no APL key
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, LAYOUTKEY);
    EXPECT_EQ(kbd_vkscan(U'⍳'), KBD_NOKEY);
}

TEST_F(KbLayout, OnAnOrdinaryLayoutAUserKeyOnCtrlXStopsItCutting) {
    activelayout = L"00000409";
    std::wstring chars;
    {
        const char* b = regbase();
        char16_t k[1024];
        size_t n = native_to16(b, strlen(b), k, 1000);
        chars = std::wstring(reinterpret_cast<wchar_t*>(k), n) + L"\\KeyboardShortcuts\\chars";
    }
    uint32_t ctrlx = kbsc_keycode('X', KBM_CTRL);
    RegSetKeyValueW(HKEY_CURRENT_USER, chars.c_str(), L"0x2375", REG_BINARY, &ctrlx, 4);
    kbkeys_load();
    kbd_probe();
    EXPECT_TRUE(kbd_noapllayout) << "the ordinary layout has no ⍳";
    EXPECT_FALSE(kbd_noaplkeyboard) << "Ctrl+X types a character";
    EXPECT_NE(kbsc_command('X', KBM_CTRL), -21) << "so it does not cut";
    EXPECT_EQ(kbd_charkey(U'⍵'), 0x200 | 'X');
    // without the entry the clipboard keys are back
    RegDeleteTreeW(HKEY_CURRENT_USER, chars.c_str());
    kbkeys_load();
    kbd_probe();
    EXPECT_TRUE(kbd_noaplkeyboard);
    EXPECT_EQ(kbsc_command('X', KBM_CTRL), -21);
    activelayout = L"E0990409";
}

}  // namespace
