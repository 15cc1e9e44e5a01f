// The keyboard warning on Windows: shown once on a layout that cannot type
// APL, in the session window's box with the choice never to show it again,
// which the next warning heeds.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "appshell/kbcommands.h"
#include "appshell/kblayout.h"
#include "appshell/w3task.h"
#include "tools/kbwarn_win32.h"
#include "winshell/winbox.h"

namespace {

int shown;
std::wstring caption, instruction, content, verification;

HRESULT WINAPI tickedok(const TASKDIALOGCONFIG* c, int* button, int*, BOOL* ticked) {
    shown++;
    caption = c->pszWindowTitle ? c->pszWindowTitle : L"";
    instruction = c->pszMainInstruction ? c->pszMainInstruction : L"";
    content = c->pszContent ? c->pszContent : L"";
    verification = c->pszVerificationText ? c->pszVerificationText : L"";
    *button = IDOK;
    *ticked = TRUE;
    return S_OK;
}

class KbWarnBox : public ::testing::Test {
protected:
    void SetUp() override {
        std::snprintf(key, sizeof key, "Software\\QuorelKbWarnTest%lu", GetCurrentProcessId());
        RegDeleteTreeA(HKEY_CURRENT_USER, key);
        setenv("INIFILE", key, 1);
        regbasereset();
        unsetenv("QUOREL_NOPOPUPS");
        keptword = optionword;
        optionword &= ~OW_NOTINTERACTIVE;
        keptlayout = kbdlayoutsvc;
        // a layout on which nothing APL can be typed
        kbdlayoutsvc.apllayout = [](char16_t*, int) { return false; };
        kbdlayoutsvc.syskeyscan = [](char32_t) { return int32_t(KBD_NOKEY); };
        taskdialogfn = tickedok;
        shown = 0;
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, key);
        unsetenv("INIFILE");
        regbasereset();
        optionword = keptword;
        kbdlayoutsvc = keptlayout;
        kbd_probe();
        taskdialogfn = nullptr;
    }
    char key[64];
    uint32_t keptword = 0;
    KbdLayoutSvc keptlayout{};
};

TEST_F(KbWarnBox, TheWarningComesOnceUntilTheUserAsksForItNeverAgain) {
    kbd_warn();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(instruction, L"The currently selected keyboard does not seem to support the entry of APL symbols");
    EXPECT_EQ(content.rfind(L"To type APL characters you will need to select an appropriate keyboard layout", 0), 0u);
    EXPECT_NE(content.find(L"\"Unicode Input\""), std::wstring::npos);
    EXPECT_EQ(verification, L"Do not show this message again");
    EXPECT_NE(caption.find(L"Keyboard"), std::wstring::npos) << "the caption names the APL keyboard";
    EXPECT_TRUE(kbd_noapllayout) << "the layout was probed";
    kbd_warn();
    EXPECT_EQ(shown, 1) << "the ticked box keeps it away";
}

TEST_F(KbWarnBox, ALayoutThatTypesTheIotaIsNotWarnedOf) {
    kbdlayoutsvc.syskeyscan = [](char32_t ch) { return ch == U'\u2373' ? int32_t(0x249) : int32_t(KBD_NOKEY); };
    kbd_warn();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(kbd_noapllayout);
}

}  // namespace
