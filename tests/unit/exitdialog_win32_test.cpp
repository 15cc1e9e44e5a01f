// The quit confirmation, shown and answered in-program.
#include <windows.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "state/settings.h"
#include "winshell/winexit.h"
#include "guiwinsetup.h"

namespace {

// What the timer does to the dialog once it is up.
enum class Act { Escape, Close, No, Yes, YesAllToggled };
Act act;
int shown;   // times the dialog was seen
bool checks[3];

// A dialog the answer did not end ends with this word, so the test fails at once.
constexpr int STUCK = 0x5555;
UINT_PTR giveuptimer;
void CALLBACK giveup(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (exitwindow) EndDialog(exitwindow, STUCK);
}

void CALLBACK answer(HWND, UINT, UINT_PTR id, DWORD) {
    if (!exitwindow) return;
    KillTimer(nullptr, id);
    shown++;
    HWND w = exitwindow;
    giveuptimer = SetTimer(nullptr, 0, 3000, giveup);
    const int boxes[3] = {EXIT_SESSION, EXIT_CONTINUE, EXIT_LOG};
    for (int i = 0; i < 3; i++) checks[i] = IsDlgButtonChecked(w, boxes[i]) == BST_CHECKED;
    // the first showing's image is kept with the test's output
    static bool saved = false;
    if (!saved) win_saveimage(w, "exitdialog.bmp");
    saved = true;
    switch (act) {
    case Act::Escape:
        // through the dialog's own key handling, as a user's key
        PostMessageW(GetDlgItem(w, 6), WM_KEYDOWN, VK_ESCAPE, 0);
        break;
    case Act::Close: PostMessageW(w, WM_CLOSE, 0, 0); break;
    case Act::No: PostMessageW(w, WM_COMMAND, 7, 0); break;
    case Act::YesAllToggled:
        for (int b : boxes) SendDlgItemMessageW(w, b, BM_CLICK, 0, 0);
        [[fallthrough]];
    case Act::Yes: PostMessageW(w, WM_COMMAND, 6, 0); break;
    }
}

const char16_t* const kept[3] = {u"SaveSessionOnExit", u"SaveContinueOnExit", u"SaveLogOnExit"};

class ExitDialog : public testing::Test {
protected:
    void SetUp() override {
        // the settings under a key of the test's own, gone before and after
        RegDeleteTreeW(HKEY_CURRENT_USER, KEY);
        setenv("INIFILE", "Software\\QuorelTests\\ExitDialog", 1);
        unsetenv("QUOREL_NOPOPUPS");
        regbasereset();
        shown = 0;
    }
    void TearDown() override {
        unsetenv("INIFILE");
        unsetenv("QUOREL_NOPOPUPS");
        regbasereset();
        RegDeleteTreeW(HKEY_CURRENT_USER, KEY);
    }
    int run(Act a) {
        act = a;
        SetTimer(nullptr, 0, 20, answer);
        int word = exitdialog(GetModuleHandleW(nullptr), nullptr);
        KillTimer(nullptr, giveuptimer);
        return word;
    }
    static constexpr const wchar_t* KEY = L"Software\\QuorelTests";
};

std::u16string stored(const char16_t* name) {
    char16_t v[16];
    return regreadbase(name, v, 16) < 0 ? u"(none)" : std::u16string(v);
}

TEST_F(ExitDialog, AnswersAndKeptChoices) {
    struct Case {
        const char* name;
        Act act;
        int word;
        bool checked[3];   // as the dialog shows them
        const char16_t* kept[3];
    } cases[] = {
        {"Escape is No", Act::Escape, 0, {false, false, true}, {u"(none)", u"(none)", u"(none)"}},
        {"closing is No", Act::Close, 0, {false, false, true}, {u"(none)", u"(none)", u"(none)"}},
        {"No", Act::No, 0, {false, false, true}, {u"(none)", u"(none)", u"(none)"}},
        {"Yes keeps the log", Act::Yes, 0x9000, {false, false, true}, {u"0", u"0", u"1"}},
        {"each box toggled", Act::YesAllToggled, 0x7000, {false, false, true}, {u"1", u"1", u"0"}},
        {"the kept choices shown next time", Act::Yes, 0x7000, {true, true, false}, {u"1", u"1", u"0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.act), c.word) << c.name;
        EXPECT_EQ(shown, 1) << c.name;
        shown = 0;
        for (int i = 0; i < 3; i++) EXPECT_EQ(checks[i], c.checked[i]) << c.name << " box " << i;
        for (int i = 0; i < 3; i++) EXPECT_EQ(stored(kept[i]), c.kept[i]) << c.name << " setting " << i;
    }
}

TEST_F(ExitDialog, SuppressedPopUpsQuitWithoutAWindow) {
    setenv("QUOREL_NOPOPUPS", "1", 1);
    act = Act::No;
    EXPECT_EQ(exitdialog(GetModuleHandleW(nullptr), nullptr), EXIT_QUIT);
    EXPECT_EQ(stored(u"SaveLogOnExit"), u"(none)") << "nothing written";
}

}  // namespace
