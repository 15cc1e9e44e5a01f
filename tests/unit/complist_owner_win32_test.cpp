// The completion list's owner side on a live edit window: the list filled
// from the names the text before the caret begins, the replaced length kept
// as the list's user value, the pop-up placed below the caret's line, and a
// chosen or common-prefix entry typed into the keyboard queue.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbqueue.h"
#include "editfixture.h"
#include "editor/editchar.h"
#include "editor/jwm.h"
#include "session/complete.h"
#include "session/config.h"
#include "tools/complist.h"
#include "tools/complist_win32.h"

namespace {

constexpr int LINE = 16;

LRESULT CALLBACK ownerproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    LRESULT r = 0;
    if (complist_serve(w, m, lp, LINE, &r)) return r;
    return DefWindowProcW(w, m, wp, lp);
}

std::u32string queued() {
    std::u32string r;
    for (int i = 0; i + 1 < kbqueue.count; i += 2)
        if (kbqueue.entry[i].code == KEY_CHARNEXT) r += char32_t(kbqueue.entry[i + 1].code);
    return r;
}

class CompletionOwner : public EditWindowFixture {
protected:
    void SetUp() override {
        EditWindowFixture::SetUp();
        savedac = acset;
        AcSettings s{1, 1, 1, 10, 5, 32, 1, 0};
        acsettings(&s);
        savedconfig = devconfig;
        std::memset(devconfig.completekeys, 0, sizeof devconfig.completekeys);
        devconfig.completekeys[0] = VK_TAB;
        devconfig.completekeys[4] = VK_RIGHT | (2 << 8);
        GetKeyboardState(keystate);
        flushinput();
        WNDCLASSW c{};
        c.lpfnWndProc = ownerproc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"CompOwnerTestWindow";
        RegisterClassW(&c);
        owner = CreateWindowExW(0, L"CompOwnerTestWindow", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 400, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        ASSERT_EQ(complist_attach(owner), 1);
        popup = complist_popup(owner);
        list = GetDlgItem(popup, COMPLIST_LIST);
        jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, jwm_handleword(owner), ed.pocket);
        CreateCaret(owner, nullptr, 2, LINE);
        SetCaretPos(24, 32);
        run(U"alpha←1");
        run(U"alps←2");
        run(U"beta←3");
    }
    void TearDown() override {
        DestroyCaret();
        DestroyWindow(owner);
        UnregisterClassW(L"CompOwnerTestWindow", GetModuleHandleW(nullptr));
        SetKeyboardState(keystate);
        flushinput();
        devconfig = savedconfig;
        acsettings(&savedac);
        EditWindowFixture::TearDown();
    }
    std::vector<std::wstring> entries() const {
        std::vector<std::wstring> out;
        int n = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; i++) {
            wchar_t t[300] = {};
            SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(t));
            out.push_back(t);
        }
        return out;
    }
    void press(UINT vk, std::initializer_list<UINT> held = {}) {
        BYTE k[256] = {};
        k[vk] = 0x80;
        for (UINT h : held) k[h] = 0x80;
        SetKeyboardState(k);
        SendMessageW(owner, WM_KEYDOWN, vk, 1);
        BYTE none[256] = {};
        SetKeyboardState(none);
    }
    bool shown() const { return IsWindowVisible(popup) != 0; }

    AcSettings savedac{};
    DevConfig savedconfig{};
    BYTE keystate[256]{};
    HWND owner = nullptr, popup = nullptr, list = nullptr;
};

TEST_F(CompletionOwner, TheListHoldsTheNamesTheWordBeforeTheCaretBegins) {
    settexts({U"beta+al"});
    cursor(0, 7);
    EXPECT_EQ(SendMessageW(owner, CLM_OPEN, 1, 0), 1);
    EXPECT_EQ(entries(), (std::vector<std::wstring>{L"alpha", L"alps"}));
    EXPECT_TRUE(shown());
    // below the caret's line, 20 pixels right of it
    POINT c{24 + 20, 32};
    ClientToScreen(owner, &c);
    RECT p;
    GetWindowRect(popup, &p);
    EXPECT_EQ(p.left, c.x);
    EXPECT_EQ(p.top, c.y + LINE);
    // the caret in a word nothing begins: no list
    settexts({U"zq"});
    cursor(0, 2);
    EXPECT_EQ(SendMessageW(owner, CLM_OPEN, 1, 0), 0);
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(shown());
}

TEST_F(CompletionOwner, TheChosenEntryTypesWhatTheWordLacks) {
    settexts({U"x←al"});
    cursor(0, 4);
    SendMessageW(owner, CLM_OPEN, 1, 0);
    ASSERT_TRUE(shown());
    press(VK_DOWN);
    press(VK_TAB);
    EXPECT_FALSE(shown());
    EXPECT_EQ(queued(), U"ps");
}

TEST_F(CompletionOwner, TheListsMovesAreLeftToItWhileItShows) {
    // the key pre-translation asks before a key reaches the window
    settexts({U"al"});
    cursor(0, 2);
    BYTE k[256] = {};
    for (UINT vk : {UINT(VK_UP), UINT(VK_DOWN), UINT(VK_PRIOR), UINT(VK_NEXT)}) {
        k[vk] = 0x80;
        SetKeyboardState(k);
        EXPECT_EQ(SendMessageW(owner, CLM_KEYACTION, 0, 0), 0) << vk << ": hidden";
        SendMessageW(owner, CLM_OPEN, 1, 0);
        SetKeyboardState(k);
        EXPECT_EQ(SendMessageW(owner, CLM_KEYACTION, 0, 0), CA_MOVE) << vk;
        SendMessageW(owner, CLM_SHOW, 0, 0);
        k[vk] = 0;
    }
    // a key of no action is the window's
    SendMessageW(owner, CLM_OPEN, 1, 0);
    k['Q'] = 0x80;
    SetKeyboardState(k);
    EXPECT_EQ(SendMessageW(owner, CLM_KEYACTION, 0, 0), 0);
}

TEST_F(CompletionOwner, TheCommonPrefixTypesWhatTheEntriesShare) {
    run(U"alphabet←4");
    settexts({U"a"});
    cursor(0, 1);
    SendMessageW(owner, CLM_OPEN, 1, 0);
    ASSERT_EQ(entries(), (std::vector<std::wstring>{L"alpha", L"alphabet", L"alps"}));
    press(VK_RIGHT, {VK_CONTROL});
    EXPECT_TRUE(shown());
    EXPECT_EQ(queued(), U"lpha");
}

TEST_F(CompletionOwner, ATypedCharacterOpensTheListWhenTheCaretMoves) {
    settexts({U"al"});
    cursor(0, 2);
    editchar.typing = 0;
    SetCaretPos(40, 32);
    complist_caretplaced(owner);
    EXPECT_FALSE(shown()) << "no typing: nothing opens";
    editchar.typing = 1;
    SetCaretPos(48, 32);
    complist_caretplaced(owner);
    EXPECT_TRUE(shown());
    EXPECT_EQ(editchar.typing, 0);
    // a move without typing hides it; the same place again changes nothing
    SetCaretPos(8, 32);
    complist_caretplaced(owner);
    EXPECT_FALSE(shown());
    editchar.typing = 1;
    complist_caretplaced(owner);
    EXPECT_FALSE(shown());
    EXPECT_EQ(editchar.typing, 1);
    editchar.typing = 0;
}

TEST_F(CompletionOwner, SwitchedOffTheWindowHasNoList) {
    complist_enable(owner, false, nullptr);
    EXPECT_EQ(complist_popup(owner), nullptr);
    EXPECT_FALSE(IsWindow(popup));
    complist_enable(owner, true, static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT)));
    HWND again = complist_popup(owner);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(HFONT(SendMessageW(GetDlgItem(again, COMPLIST_LIST), WM_GETFONT, 0, 0)),
              static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT)));
}

}  // namespace
