// Keyboard shortcut lookup: bindings now in force, the rows' defaults, the
// clipboard keys without an APL keyboard and rebuilding after a change.
#include <gtest/gtest.h>

#include "guiobj/kbshortcut.h"

namespace {

constexpr int32_t SHIFT = 1, CTRL = 2, ALT = 4;
constexpr int32_t VK_F1 = 0x70, VK_F2 = 0x71, VK_F9 = 0x78, VK_HOME = 0x24;

KbShortcut row(int32_t code, int32_t defkey, int32_t defstate, int32_t curkey, int32_t curstate, int32_t flags = 0) {
    return KbShortcut{u"", code, u"", defkey, defstate, flags, curkey, curstate, 0};
}

class KbLookup : public ::testing::Test {
protected:
    // Copy (CP) rebound from Ctrl+C to Ctrl+Insert; Paste and Cut keep theirs;
    // "Quit" (QT) has its default Shift+Escape changed to F9 by the user;
    // Home is marked enabled; F1 is bound by nobody.
    KbShortcut rows[6] = {
        row(-32, 'C', CTRL, 0x2D, CTRL),       row(-22, 'V', CTRL, 'V', CTRL), row(-21, 'X', CTRL, 'X', CTRL),
        row(-3, 0x1B, SHIFT, VK_F9, 0),         row(-50, VK_HOME, 0, VK_HOME, 0, KBSC_ENABLED),
        row(-60, VK_F2, ALT, VK_F2, ALT),
    };
    KbShortcut user[1] = {row(-70, 0, 0, 'Q', CTRL | ALT)};
    void SetUp() override {
        kbd_noaplkeyboard = false;
        kbsc_settables(rows, 6, user, 1);
    }
    void TearDown() override {
        kbd_noaplkeyboard = false;
        kbsc_settables(nullptr, 0, nullptr, 0);
    }
};

TEST_F(KbLookup, FindsCommandsByBindingThenDefault) {
    struct Case {
        const char* what;
        int32_t key, state, code;
    } cases[] = {
        {"current binding", 0x2D, CTRL, -32},
        {"binding kept from the default", 'V', CTRL, -22},
        {"user binding beats another row's default", VK_F9, 0, -3},
        {"old default of a rebound row still answers", 0x1B, SHIFT, -3},
        {"same key, other modifiers: unbound", VK_F2, 0, KBSC_NONE},
        {"unbound keystroke", VK_F1, 0, KBSC_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(kbsc_command(c.key, c.state), c.code) << c.what;
    EXPECT_EQ(static_cast<uint32_t>(kbsc_command(VK_F1, 0)), 0xfffeac10u);
}

TEST_F(KbLookup, ClipboardKeysFallBackWithoutAplKeyboard) {
    // Copy's row is found by its old default, Ctrl+C, either way; the fallback
    // matters for a keystroke whose row lost its default altogether.
    rows[0] = row(-32, 0x2D, CTRL, 0x2D, CTRL);
    kbsc_settables(rows, 6, user, 1);
    EXPECT_EQ(kbsc_command('C', CTRL), KBSC_NONE);
    kbd_noaplkeyboard = true;
    EXPECT_EQ(kbsc_command('C', CTRL), -32);
    EXPECT_EQ(kbsc_command('C', CTRL | SHIFT), KBSC_NONE) << "only Ctrl alone";
    EXPECT_EQ(kbsc_command('Z', CTRL), KBSC_NONE) << "only X, C and V";
    ASSERT_NE(kbsc_defaultrow('X', CTRL), nullptr);
    EXPECT_EQ(kbsc_defaultrow('X', CTRL)->code, -21);
}

TEST_F(KbLookup, EnabledCommandsOnlyForMarkedRows) {
    EXPECT_EQ(kbsc_enabledcmd(VK_HOME, 0), -50);
    EXPECT_EQ(kbsc_enabledcmd('V', CTRL), 0) << "bound but not marked";
    EXPECT_EQ(kbsc_enabledcmd(VK_F1, 0), 0) << "unbound";
}

TEST_F(KbLookup, RowsByCodeAndUserRows) {
    ASSERT_NE(kbsc_coderow(-22), nullptr);
    EXPECT_EQ(kbsc_coderow(-22)->defkey, 'V');
    EXPECT_EQ(kbsc_coderow(-999), nullptr);
    ASSERT_NE(kbsc_userrow('Q', CTRL | ALT), nullptr);
    EXPECT_EQ(kbsc_userrow('Q', CTRL | ALT)->code, -70);
    EXPECT_EQ(kbsc_userrow('Q', CTRL), nullptr);
}

TEST_F(KbLookup, ChangedBindingSeenAfterReadyCleared) {
    EXPECT_EQ(kbsc_command(VK_F1, 0), KBSC_NONE);
    rows[5].curkey = VK_F1;
    rows[5].curstate = 0;
    EXPECT_EQ(kbsc_command(VK_F1, 0), KBSC_NONE) << "copies kept until marked changed";
    kbsc_ready = false;
    EXPECT_EQ(kbsc_command(VK_F1, 0), -60);
    EXPECT_EQ(kbsc_command(VK_F2, ALT), -60) << "still its default";
}

}  // namespace
