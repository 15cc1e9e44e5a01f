// The recent workspaces in the session's File menu: the items a menu with
// [WSLoad] gets as it opens and loses as it closes, and the load that
// choosing one posts and the session runs.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/sesscmd.h"
#include "appshell/sessform.h"
#include "appshell/w3task.h"
#include "exec/defn.h"
#include "guiwinfixture.h"
#include "session/recentws.h"
#include "session/session.h"
#include "sessformwin.h"
#include "tools/recentws_win32.h"
#include "winshell/winapp.h"
#include "winshell/winsesscmd.h"
#include "winshell/winsession.h"

namespace {

// A value under the settings base of the test prefix, whose registry
// outlives the process: set, or deleted with text null.
void setvalue(const char16_t* path, const char16_t* text) {
    char16_t key[2048];
    const char16_t* name = registrykey(path, key, 2048);
    ASSERT_NE(name, nullptr);
    auto k = reinterpret_cast<const wchar_t*>(key);
    auto n = reinterpret_cast<const wchar_t*>(name);
    if (!text) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, k, n);
        return;
    }
    auto t = reinterpret_cast<const wchar_t*>(text);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, k, n, REG_SZ, t, DWORD((wcslen(t) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

std::u16string lastws(size_t i) {
    std::u16string s = u"files\\last_ws";
    for (char c : std::to_string(i)) s += char16_t(c);
    return s;
}

// The session form of the program's procedures, and a recent-workspace list
// read from stored values the test writes (and removes again).
class RecentWorkspaces : public GuiWindowFixture {
protected:
    HWND form = nullptr;
    SessCmdServices savedcmd{};
    void SetUp() override {
        GuiWindowFixture::SetUp();
        defn_init();
        savedcmd = sesscmdsvc;
        winsesscmd_install();
        form = sessionform_make(400, 300);
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override {
        recentws_unmenu();
        store({}, nullptr);
        recentws_free();
        if (form) DestroyWindow(form);
        sesscmdsvc = savedcmd;
        GuiWindowFixture::TearDown();
    }
    // The list made again from names stored as last_ws0, last_ws1, ...
    // (every other slot's value removed), with files\file_stack_size size
    // (null: none stored).
    static void store(const std::vector<std::u16string>& names, const char16_t* size) {
        for (size_t i = 0; i < RECENTWSMAX; i++) setvalue(lastws(i).c_str(), i < names.size() ? names[i].c_str() : nullptr);
        setvalue(u"files\\file_stack_size", size);
        recentws_free();
        recentws_load();
    }
    // The menu's items from position from on: "id text" each.
    static std::vector<std::u16string> items(HMENU menu, int from) {
        std::vector<std::u16string> out;
        for (int k = from; k < GetMenuItemCount(menu); k++) {
            wchar_t text[300] = {};
            GetMenuStringW(menu, UINT(k), text, 300, MF_BYPOSITION);
            std::u16string id;
            for (char c : std::to_string(GetMenuItemID(menu, k))) id += char16_t(c);
            out.push_back(id + u" " + reinterpret_cast<const char16_t*>(text));
        }
        return out;
    }
    // A File menu as the session's: Load, then Exit.
    static HMENU filemenu() {
        HMENU m = CreatePopupMenu();
        AppendMenuW(m, MF_STRING, SC_WSLOAD, L"&Load...");
        AppendMenuW(m, MF_STRING, SC_OFF, L"E&xit");
        return m;
    }
    // The deferred command posted to the form and the name it carries (0
    // and "" when none).
    std::pair<WPARAM, std::u32string> posted() {
        MSG m;
        if (!PeekMessageW(&m, form, SESSCMD_MSG, SESSCMD_MSG, PM_REMOVE)) return {0, U""};
        auto* name = static_cast<char32_t*>(requesttake(RQ_SESSIONCOMMAND, uintptr_t(m.lParam)));
        std::u32string s = name ? name : U"";
        std::free(name);
        return {m.wParam, s};
    }
    static void shift(bool down) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
};

TEST_F(RecentWorkspaces, AFileMenuWithLoadGetsTheEntriesWithTheirMnemonicsAsItOpens) {
    std::vector<std::u16string> names;
    for (int i = 0; i < 12; i++) names.push_back(u"C:\\ws\\" + std::u16string(1, u'a' + char16_t(i)));
    store(names, u"12");
    ASSERT_EQ(recentws_count(), 12);
    HMENU file = filemenu();
    SendMessageW(form, WM_INITMENUPOPUP, WPARAM(file), MAKELPARAM(0, 0));
    const std::vector<std::u16string> want = {
        u"62489 ",           u"62440 &1 C:\\ws\\a", u"62441 &2 C:\\ws\\b", u"62442 &3 C:\\ws\\c",
        u"62443 &4 C:\\ws\\d", u"62444 &5 C:\\ws\\e", u"62445 &6 C:\\ws\\f", u"62446 &7 C:\\ws\\g",
        u"62447 &8 C:\\ws\\h", u"62448 &9 C:\\ws\\i", u"62449 1&0 C:\\ws\\j", u"62450 C:\\ws\\k",
        u"62451 C:\\ws\\l",
    };
    EXPECT_EQ(items(file, 2), want);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(file, 2, TRUE, &mi);
    EXPECT_TRUE(mi.fType & MFT_SEPARATOR);

    // a digit typed while it is open picks its entry, as far as there are nine
    EXPECT_EQ(SendMessageW(form, WM_MENUCHAR, MAKEWPARAM(L'9', MF_POPUP), LPARAM(file)), MAKELRESULT(11, MNC_EXECUTE));

    // opened again before it was seen to close: one set, not two
    SendMessageW(form, WM_INITMENUPOPUP, WPARAM(file), MAKELPARAM(0, 0));
    EXPECT_EQ(items(file, 2), want);

    // closing takes exactly what was added
    SendMessageW(form, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(items(file, 0), (std::vector<std::u16string>{u"61445 &Load...", u"61451 E&xit"}));
    // a later close finds nothing more to take
    SendMessageW(form, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(GetMenuItemCount(file), 2);

    // an item chosen, not the close, leaves them
    SendMessageW(form, WM_INITMENUPOPUP, WPARAM(file), MAKELPARAM(0, 0));
    SendMessageW(form, WM_MENUSELECT, MAKEWPARAM(SFC_RECENTFIRST, MF_HILITE), LPARAM(file));
    EXPECT_EQ(GetMenuItemCount(file), 15);
    recentws_unmenu();
    EXPECT_EQ(GetMenuItemCount(file), 2);
    DestroyMenu(file);
}

TEST_F(RecentWorkspaces, OnlyAMenuWithLoadAndAListWithEntriesGetsItems) {
    store({u"C:\\ws\\a", u"C:\\ws\\b"}, nullptr);
    HMENU file = filemenu();
    HMENU other = CreatePopupMenu();
    AppendMenuW(other, MF_STRING, SC_WSCOPY, L"&Copy...");
    const struct {
        const char* what;
        HMENU menu;
        LPARAM lp;
        int count;   // the menu's items while it is open
    } cases[] = {
        {"a menu without [WSLoad]", other, MAKELPARAM(0, 0), 1},
        {"the window menu", file, MAKELPARAM(0, 1), 2},
        {"the File menu", file, MAKELPARAM(0, 0), 5},
    };
    for (const auto& c : cases) {
        SendMessageW(form, WM_INITMENUPOPUP, WPARAM(c.menu), c.lp);
        EXPECT_EQ(GetMenuItemCount(c.menu), c.count) << c.what;
        SendMessageW(form, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        EXPECT_EQ(GetMenuItemCount(c.menu), c.menu == file ? 2 : 1) << c.what;
    }
    // a list of no slots, and one with slots but nothing stored
    for (const char16_t* size : {u"0", u"5"}) {
        store({}, size);
        SendMessageW(form, WM_INITMENUPOPUP, WPARAM(file), MAKELPARAM(0, 0));
        EXPECT_EQ(GetMenuItemCount(file), 2) << "file_stack_size " << char(size[0]);
        SendMessageW(form, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    }
    // a stored size beyond 50 gives ten slots
    std::vector<std::u16string> many;
    for (int i = 0; i < 11; i++) many.push_back(u"w" + std::u16string(1, u'a' + char16_t(i)));
    store(many, u"51");
    EXPECT_EQ(recentws_count(), 10);
    DestroyMenu(other);
    DestroyMenu(file);
}

TEST_F(RecentWorkspaces, ChoosingAnItemPostsItsLoadWithTheWholeCharacters) {
    std::u16string longname(300, u'x');
    store({u"C:\\ws\\\xD835\xDEFC-math", u"C:\\ws\\plain", longname.substr(0, 255)}, nullptr);
    const struct {
        const char* what;
        int32_t command;
        bool shift;
        WPARAM load;
        std::u32string name;
    } cases[] = {
        {"a pair of surrogates as one character", SFC_RECENTFIRST, false, SC_WSLOAD, U"C:\\ws\\\U0001D6FC-math"},
        {"Shift held: the load without ⎕LX", SFC_RECENTFIRST + 1, true, SC_WSXLOAD, U"C:\\ws\\plain"},
        {"a long name whole", SFC_RECENTFIRST + 2, false, SC_WSLOAD, std::u32string(255, U'x')},
        {"an item past the entries", SFC_RECENTFIRST + 3, false, 0, U""},
        {"the last item number", SFC_RECENTLAST, true, 0, U""},
    };
    for (const auto& c : cases) {
        shift(c.shift);
        SendMessageW(form, WM_COMMAND, WPARAM(c.command), 0);
        shift(false);
        EXPECT_EQ(posted(), std::make_pair(c.load, c.name)) << c.what;
    }
    // a name past what a load takes is cut to its first 259 characters
    recentws_add(longname.c_str());
    recentws_open(SFC_RECENTFIRST);
    EXPECT_EQ(posted(), std::make_pair(WPARAM(SC_WSLOAD), std::u32string(RECENTWS_OPENMAX, U'x')));
}

TEST_F(RecentWorkspaces, TheSessionLoadsTheChosenWorkspace) {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    std::u32string path;
    for (const wchar_t* p = temp; *p; p++) path += char32_t(*p);
    path += U"qrecent" + std::u32string(1, U'0' + char32_t(GetCurrentProcessId() % 10));
    std::u16string path16(path.begin(), path.end());
    run(U"marker←42");
    ASSERT_EQ(syscmdrun(u")SAVE", (U"\"" + path + U"\"").c_str()), 0);
    run(U"⎕EX'marker'");
    ASSERT_FALSE(truth(U"2=⎕NC'marker'"));
    store({path16}, nullptr);
    SendMessageW(form, WM_COMMAND, WPARAM(SFC_RECENTFIRST), 0);
    // taken from the form's queue and run by the session's read, as the message loop does
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, form, SESSCMD_MSG, SESSCMD_MSG, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM(SC_WSLOAD));
    sessioncommandmessage(m.wParam, m.lParam);
    EXPECT_TRUE(runheldsessioncommands());
    EXPECT_TRUE(truth(U"42≡marker")) << "the saved workspace is back";
    EXPECT_TRUE(truth(U"∨/'qrecent'⍷⎕WSID"));
    DeleteFileW(reinterpret_cast<const wchar_t*>((path16 + u".vws").c_str()));
    DeleteFileW(reinterpret_cast<const wchar_t*>(path16.c_str()));
}

}  // namespace
