// The Keyboard Shortcuts page on live windows: the list of commands with
// their keys, a key pressed in the list entered into the hot key field, the
// commands already on a key named, a key committed only when the user
// agrees, and what the page stores.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbcommands.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "controls/hotkey_win32.h"
#include "platform/penv.h"
#include "tools/kbkeys_win32.h"
#include "tools/kbpage_win32.h"

namespace {

std::wstring basekey() {
    const char* b = regbase();
    char16_t k[1024];
    size_t n = native_to16(b, strlen(b), k, 1000);
    return std::wstring(reinterpret_cast<wchar_t*>(k), n) + L"\\KeyboardShortcuts";
}

INT_PTR CALLBACK plainpage(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

struct Box {
    int times = 0;
    int answer = BOX_YES;
    std::u16string text;
    uint32_t style = 0;
};
Box box;

class KbPageWindows : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        // the page stores its keys only with a development session
        sessionless = false;
        regbasereset();
        RegDeleteTreeW(HKEY_CURRENT_USER, basekey().c_str());
        clearkeys();
        savedbox = boxsvc;
        box = Box{};
        boxsvc.show = [](void*, const char16_t* text, const char16_t*, uint32_t style) {
            box.times++;
            box.text = text;
            box.style = style;
            return box.answer;
        };
        host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        if (page) DestroyWindow(page);
        DestroyWindow(host);
        boxsvc = savedbox;
        setmods(0);
        RegDeleteTreeW(HKEY_CURRENT_USER, basekey().c_str());
        clearkeys();
        kbsc_settables(nullptr, 0, nullptr, 0);
        sessionless = true;
        regbasereset();
    }
    // No command with a key of its own: a missing setting would leave one.
    static void clearkeys() {
        kbsc_load(KbscSettings{[](const char16_t*, uint32_t* k) { return *k = 0, true; }, nullptr});
        kbkeys_load();
    }
    void open() {
        page = CreateDialogParamW(GetModuleHandleW(nullptr), L"KEYBOARDSHORTCUTS", host, plainpage, 0);
        ASSERT_NE(page, nullptr);
        kbsc_initpage(page);
        list = GetDlgItem(page, KBP_LIST);
        field = GetDlgItem(page, KBP_KEY);
    }
    static void store(const wchar_t* sub, const wchar_t* name, DWORD type, const void* data, DWORD size) {
        std::wstring key = *sub ? basekey() + L"\\" + sub : basekey();
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, type, data, size);
    }
    static void setmods(int mods) {
        BYTE k[256];
        GetKeyboardState(k);
        k[VK_SHIFT] = mods & 1 ? 0x80 : 0;
        k[VK_CONTROL] = mods & 2 ? 0x80 : 0;
        k[VK_MENU] = mods & 4 ? 0x80 : 0;
        SetKeyboardState(k);
    }
    std::wstring text(int at, int column) const {
        wchar_t t[128] = {};
        LVITEMW it{};
        it.iSubItem = column;
        it.pszText = t;
        it.cchTextMax = 128;
        SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(at), LPARAM(&it));
        return t;
    }
    std::wstring dlgtext(int id) const {
        wchar_t t[256] = {};
        GetDlgItemTextW(page, id, t, 256);
        return t;
    }
    int itemof(const wchar_t* code) const {
        LVFINDINFOW f{};
        f.flags = LVFI_STRING;
        f.psz = code;
        return int(SendMessageW(list, LVM_FINDITEMW, WPARAM(-1), LPARAM(&f)));
    }
    void select(const wchar_t* code) const {
        LVITEMW it{};
        it.stateMask = it.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, WPARAM(itemof(code)), LPARAM(&it));
    }
    int selected() const { return int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); }
    uint32_t fieldkey() const { return uint32_t(SendMessageW(field, HOTKEY_GETVALUE, 0, 0)) & 0xffff; }
    // A key pressed in the list with the modifiers held.
    void press(UINT vk, int mods) const {
        setmods(mods);
        SendMessageW(list, WM_KEYDOWN, vk, LPARAM(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16 | 1);
        setmods(0);
    }
    static std::wstring keytext(uint32_t v) {
        char16_t t[64];
        hotkeytext(v, t);
        return reinterpret_cast<wchar_t*>(t);
    }
    BoxServices savedbox{};
    HWND host = nullptr, page = nullptr, list = nullptr, field = nullptr;
};

TEST_F(KbPageWindows, ThePageListsTheReassignableCommandsWithTheirKeys) {
    uint32_t f5 = kbsc_keycode(VK_F5, 0, MapVirtualKeyW(VK_F5, MAPVK_VK_TO_VSC));
    store(L"keys", L"TC", REG_BINARY, &f5, 4);
    store(L"", L"ConfirmOverwrite", REG_SZ, L"0", 4);
    kbkeys_load();
    open();
    wchar_t cls[32] = {};
    GetClassNameW(field, cls, 32);
    EXPECT_NE(std::wstring(cls).find(L"QuorelHotKey"), std::wstring::npos) << "the placeholder replaced";
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 45);
    EXPECT_EQ(text(0, 0), L"QT");
    EXPECT_EQ(text(itemof(L"TC"), 1), L"Trace");
    EXPECT_EQ(text(itemof(L"TC"), 2), keytext(VK_F5)) << "a stored key";
    EXPECT_EQ(text(itemof(L"CT"), 2), L"(None)") << "the current key only, not the default";
    EXPECT_EQ(itemof(L"ER"), -1) << "a row that does not act";
    EXPECT_EQ(IsDlgButtonChecked(page, KBP_CONFIRM), BST_UNCHECKED) << "as stored";
    EXPECT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);

    select(L"TC");
    EXPECT_EQ(dlgtext(KBP_COMMAND), L"TC:Trace");
    EXPECT_EQ(fieldkey(), uint32_t(VK_F5));
    // a key with a modifier goes to the field; a plain arrow moves the selection
    int at = selected();
    press(VK_UP, 2);
    EXPECT_EQ(fieldkey(), 0x200u | VK_UP) << "Ctrl+Up entered";
    EXPECT_EQ(selected(), at);
    press('K', 0);
    EXPECT_EQ(fieldkey(), uint32_t('K'));
    press(VK_DOWN, 0);
    EXPECT_NE(selected(), at) << "moved";
    EXPECT_EQ(kbsc_keyvalue(-44, 1), uint32_t('K')) << "the key committed as the selection moved, not asked";
}

TEST_F(KbPageWindows, AKeyNamesTheCommandsOnItAndIsKeptOnlyWhenTheUserAgrees) {
    kbsc_assign(-43, VK_F5, 0);  // ED
    kbsc_assign(-21, VK_F5, 0);  // CT
    open();
    EXPECT_EQ(IsDlgButtonChecked(page, KBP_CONFIRM), BST_CHECKED) << "nothing stored";
    select(L"TC");
    EXPECT_EQ(dlgtext(KBP_CONFLICTS), L"<nothing>");
    press(VK_F5, 0);
    EXPECT_EQ(dlgtext(KBP_CONFLICTS), L"ED:\tEdit\t(" + keytext(VK_F5) + L") (and others)") << "the last of two";
    press(VK_F6, 2);
    EXPECT_EQ(dlgtext(KBP_CONFLICTS), L"<nothing>");

    // moving on asks first; No keeps the shown command and its key
    box.answer = BOX_NO;
    select(L"QT");
    EXPECT_EQ(box.times, 1);
    EXPECT_EQ(box.text, u"Overwrite hotkey for \"TC:Trace\"?");
    EXPECT_EQ(box.style & (MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL), uint32_t(MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL));
    EXPECT_EQ(dlgtext(KBP_COMMAND), L"TC:Trace");
    EXPECT_EQ(text(itemof(L"TC"), 2), L"(None)");
    EXPECT_EQ(kbsc_keyvalue(-44, 1), 0u);
    // Yes: the key is the command's, its row shows it, the next row is shown
    box.answer = BOX_YES;
    select(L"EP");
    EXPECT_EQ(box.times, 2);
    EXPECT_EQ(kbsc_keyvalue(-44, 1), 0x200u | VK_F6);
    EXPECT_EQ(text(itemof(L"TC"), 2), keytext(0x200 | VK_F6));
    EXPECT_EQ(dlgtext(KBP_COMMAND), L"EP:Exit (and save changes)");
    // unchanged, or the box clear: not asked
    select(L"QT");
    CheckDlgButton(page, KBP_CONFIRM, BST_UNCHECKED);
    press('Q', 2);
    select(L"RD");
    EXPECT_EQ(box.times, 2);
    EXPECT_EQ(kbsc_keyvalue(-3, 1), 0x200u | 'Q');
}

TEST_F(KbPageWindows, SavingStoresEveryKeyTheBoxAndTheColumns) {
    uint32_t stale = 0x1234;
    store(L"keys", L"QT", REG_BINARY, &stale, 4);
    open();
    select(L"CT");
    press(VK_F5, 0);
    CheckDlgButton(page, KBP_CONFIRM, BST_UNCHECKED);
    kbsc_savepage(page);
    int32_t v[2] = {};
    EXPECT_EQ(regreadbinary(u"KeyboardShortcuts\\keys\\CT", v, 1), 4u);
    EXPECT_EQ(uint32_t(v[0]), kbsc_keycode(VK_F5, 0, MapVirtualKeyW(VK_F5, MAPVK_VK_TO_VSC))) << "with its scan code";
    EXPECT_EQ(regreadbinary(u"KeyboardShortcuts\\keys\\QT", v, 1), 0u) << "a command with no key loses its value";
    char16_t t[8] = {};
    EXPECT_EQ(regreadbase(u"KeyboardShortcuts\\ConfirmOverwrite", t, 8), 1);
    EXPECT_EQ(std::u16string(t), u"0");
    // what was stored is what the next start loads
    kbsc_assign(-21, 0, 0);
    kbkeys_load();
    EXPECT_EQ(kbsc_keyvalue(-21, 1), uint32_t(VK_F5));

    // the column layout goes with the page and comes back with the next
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, 140);
    DestroyWindow(page);
    page = nullptr;
    open();
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 140);
}

TEST_F(KbPageWindows, AColumnsHeaderSortsByItsText) {
    open();
    auto click = [&](int column, int mods) {
        setmods(mods);
        NMLISTVIEW v{};
        v.hdr = {list, UINT_PTR(KBP_LIST), UINT(LVN_COLUMNCLICK)};
        v.iSubItem = column;
        SendMessageW(page, WM_NOTIFY, KBP_LIST, LPARAM(&v));
        setmods(0);
    };
    click(0, 0);
    EXPECT_EQ(text(0, 0), L"AC");
    EXPECT_EQ(text(44, 0), L"UA");
    click(1, 1);
    EXPECT_EQ(text(0, 1), L"Undo all changes") << "descending with Shift";
    click(1, 0);
    EXPECT_EQ(text(0, 1), L"Align Comments");
    EXPECT_LT(itemof(L"LN"), itemof(L"BP")) << "\"Toggle Line\" before \"Toggle breakpoint\": code-unit order";
}

}  // namespace
