// The development edit controls and the prompt dialogs, each dialog run
// modally while a helper thread finds it, looks at it and closes it.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "controls/prompts_win32.h"
#include "winshell/winprops.h"

namespace {

// The dialog with the caption, looked for for up to two seconds.
HWND finddialog(const wchar_t* caption) {
    for (int i = 0; i < 200; i++) {
        if (HWND w = FindWindowW(L"#32770", caption); w && IsWindowVisible(w)) return w;
        Sleep(10);
    }
    return nullptr;
}

// Run the dialog that run opens while another thread acts on it once found
// (and closes it with Cancel when act leaves it open): what run gave.
INT_PTR withdialog(const wchar_t* caption, const std::function<INT_PTR()>& run,
                   const std::function<void(HWND)>& act) {
    std::atomic<bool> found{false};
    std::thread helper([&] {
        HWND d = finddialog(caption);
        if (!d) return;
        found = true;
        act(d);
        if (IsWindow(d)) PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    });
    INT_PTR r = run();
    helper.join();
    EXPECT_TRUE(found.load()) << "no dialog";
    return r;
}

std::wstring itemtext(HWND d, int id) {
    wchar_t t[256];
    GetDlgItemTextW(d, id, t, 256);
    return t;
}

void press(HWND d, int id) { PostMessageW(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

TEST(Prompts, TheTextPromptSelectsAndAnswers) {
    struct {
        uint32_t selection;
        DWORD start, end;
    } cases[] = {{2 | 5 << 16, 2, 5}, {0, 0, 10}, {3 | 3 << 16, 3, 3}};
    for (auto& c : cases) {
        wchar_t text[PROMPT_TEXTCAP] = L"abcdefghij";
        TextPrompt p{L"Save in Workspace", L"Name of variable to save as", text, 0, c.selection};
        DWORD a = 99, b = 99;
        std::wstring label;
        INT_PTR r = withdialog(
            L"Save in Workspace", [&] { return prompt_text(nullptr, &p); },
            [&](HWND d) {
                SendDlgItemMessageW(d, PROMPT_TEXTFIELD, EM_GETSEL, WPARAM(&a), LPARAM(&b));
                label = itemtext(d, PROMPT_TEXTLABEL);
            });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(a, c.start) << c.selection;
        EXPECT_EQ(b, c.end) << c.selection;
        EXPECT_EQ(label, L"Name of variable to save as");
        // cancelled: the buffer stands
        EXPECT_STREQ(text, L"abcdefghij");
    }
    // OK: the field's text is the answer; the field is subclassed when asked
    wchar_t text[PROMPT_TEXTCAP] = L"old";
    TextPrompt p{L"Name it", nullptr, text, 1, 0};
    bool subclassed = false;
    INT_PTR r = withdialog(
        L"Name it", [&] { return prompt_text(nullptr, &p); },
        [&](HWND d) {
            HWND f = GetDlgItem(d, PROMPT_TEXTFIELD);
            subclassed = GetWindowLongPtrW(f, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(editsubclass_proc);
            SetWindowTextW(f, L"new⍴name");
            press(d, IDOK);
        });
    EXPECT_EQ(r, 1);
    EXPECT_STREQ(text, L"new⍴name");
    EXPECT_TRUE(subclassed);
}

TEST(Prompts, TheNumberPromptGivesTwoOnCancel) {
    NumberPrompt p{L"Go To Line", L"&Line Number (0 - 40):", 17};
    std::wstring label;
    INT_PTR r = withdialog(
        L"Go To Line", [&] { return prompt_number(nullptr, &p); },
        [&](HWND d) {
            label = itemtext(d, PROMPT_NUMBERLABEL);
            SetDlgItemTextW(d, PROMPT_NUMBERFIELD, L"23");
            press(d, IDCANCEL);
        });
    EXPECT_EQ(r, 2);
    EXPECT_EQ(p.result, 17);
    EXPECT_EQ(label, L"&Line Number (0 - 40):");
    r = withdialog(
        L"Go To Line", [&] { return prompt_number(nullptr, &p); },
        [&](HWND d) {
            SetDlgItemTextW(d, PROMPT_NUMBERFIELD, L"23");
            // a button that is neither OK nor Cancel does nothing
            press(d, PROMPT_NUMBERLABEL);
            press(d, IDOK);
        });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(p.result, 23);
}

TEST(Prompts, TheKindPromptGivesTheCheckedKindsBit) {
    struct {
        int32_t kind;
        int check;            // a button clicked, 0 none
        bool nameenabled;     // once the prompt is open
        INT_PTR result;
    } cases[] = {{2, 0, true, 4}, {2, 105, true, 32}, {1, 0, false, 2}, {8, 109, true, 512}, {0, 0, true, 0}};
    for (auto& c : cases) {
        wchar_t name[16] = L"abc";
        ObjectKindPrompt p{name, 16, c.kind};
        bool enabled = false;
        INT_PTR r = withdialog(
            L"Quorel Vessa-64", [&] { return prompt_objectkind(nullptr, &p); },
            [&](HWND d) {
                enabled = IsWindowEnabled(GetDlgItem(d, PROMPT_NAMEFIELD));
                if (c.check) SendMessageW(GetDlgItem(d, c.check), BM_CLICK, 0, 0);
                SetDlgItemTextW(d, PROMPT_NAMEFIELD, L"xyz");
                press(d, IDOK);
            });
        EXPECT_EQ(r, c.result) << c.kind << " " << c.check;
        EXPECT_EQ(enabled, c.nameenabled) << c.kind;
        EXPECT_STREQ(name, L"xyz");
    }
    wchar_t name[16] = L"abc";
    ObjectKindPrompt p{name, 16, 2};
    EXPECT_EQ(withdialog(L"Quorel Vessa-64", [&] { return prompt_objectkind(nullptr, &p); }, [](HWND) {}), 0);
    EXPECT_STREQ(name, L"abc");
}

class EditControl : public ::testing::Test {
protected:
    void SetUp() override {
        edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 200, 24, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(edit, nullptr);
        base = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    }
    void TearDown() override {
        if (IsWindow(edit)) DestroyWindow(edit);
        _wputenv(L"UnicodeToClipboard=");
    }
    std::wstring text() {
        wchar_t b[256];
        GetWindowTextW(edit, b, 256);
        return b;
    }
    // n units on the clipboard, as a block of exactly those units
    bool clip(const wchar_t* t, size_t n) {
        if (!OpenClipboard(edit)) return false;
        EmptyClipboard();
        if (n) {
            HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n * 2);
            std::memcpy(GlobalLock(h), t, n * 2);
            GlobalUnlock(h);
            SetClipboardData(CF_UNICODETEXT, h);
        }
        CloseClipboard();
        return true;
    }
    HWND edit = nullptr;
    LONG_PTR base = 0;
};

TEST_F(EditControl, SubclassedOnceAndRestoredWhenDestroyed) {
    subclasscontrol(edit);
    subclasscontrol(edit);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(editsubclass_proc));
    EXPECT_EQ(window_prop_get(edit, WP_PREVPROC), base);
    subclasscontrol(nullptr);
    // the owner's hook sees each key press first
    struct Seen {
        int keys = 0;
        WPARAM last = 0;
    } seen;
    KeyHook hook{[](HWND, UINT, WPARAM wp, LPARAM, void* u) {
                     auto* s = static_cast<Seen*>(u);
                     s->keys++;
                     s->last = wp;
                 },
                 &seen};
    window_prop_set(edit, WP_KEYHOOK, reinterpret_cast<intptr_t>(&hook), nullptr);
    SendMessageW(edit, WM_KEYDOWN, 'A', 0);
    SendMessageW(edit, WM_KEYUP, 'A', 0);
    EXPECT_EQ(seen.keys, 1);
    EXPECT_EQ(seen.last, WPARAM('A'));
    // a destroyed control has its own procedure back and forgets both
    SendMessageW(edit, WM_DESTROY, 0, 0);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), base);
    EXPECT_EQ(window_prop_get(edit, WP_PREVPROC), 0);
    EXPECT_EQ(window_prop_get(edit, WP_KEYHOOK), 0);
}

TEST_F(EditControl, UnicodePasteReplacesTheSelection) {
    subclasscontrol(edit);
    _wputenv(L"UnicodeToClipboard=1");
    struct {
        const wchar_t* data;
        size_t n;   // units in the block
        const wchar_t* after;
    } cases[] = {
        {L"⍳⍴", 3, L"a⍳⍴f"},   // APL characters go in unchanged
        {L"xy\0z", 5, L"axyf"},  // the text ends at its first 0
        {L"", 0, L"abcdef"},   // nothing on the clipboard: nothing pasted
    };
    for (auto& c : cases) {
        SetWindowTextW(edit, L"abcdef");
        SendMessageW(edit, EM_SETSEL, 1, 5);
        ASSERT_TRUE(clip(c.data, c.n));
        EXPECT_EQ(SendMessageW(edit, WM_PASTE, 0, 0), 1);
        EXPECT_EQ(text(), c.after) << c.n;
    }
}

}  // namespace
