// When the warning that the keyboard cannot type APL is due: only on a
// layout without the iota, and never once the user has said otherwise, has
// keys of their own, cannot be asked or works through the remote IDE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "appshell/kbcommands.h"
#include "appshell/kblayout.h"
#include "appshell/msgbox.h"
#include "state/settings.h"
#include "appshell/w3task.h"
#include "tools/kbwarn.h"
#include "tools/zolt.h"

namespace {

bool iotatyped;
const KbdLayoutSvc layout{
    [](char16_t*, int) { return false; },
    [](const char16_t*, char32_t) { return uint32_t(0xffff); },
    [](const char16_t*) { return 0; },
    [](char32_t ch) { return ch == U'\u2373' && iotatyped ? int32_t(0x249) : KBD_NOKEY; },
};

std::vector<std::u16string> charnames;
const KbscSettings chars{[](const char16_t*, uint32_t* k) { return *k = 0, true; },
                         [](int i, char16_t* name, int, uint32_t* data) {
                             if (i >= int(charnames.size())) return false;
                             for (size_t k = 0; k <= charnames[size_t(i)].size(); k++) name[k] = charnames[size_t(i)].c_str()[k];
                             *data = 0x249;
                             return true;
                         }};

void recordsend(const char*, const ZoltArg*, size_t) {}

class KbWarn : public ::testing::Test {
protected:
    void SetUp() override {
        keptlayout = kbdlayoutsvc;
        kbdlayoutsvc = layout;
        keptword = optionword;
        optionword &= ~OW_NOTINTERACTIVE;
        unsetenv("IgnoreKeyboardWarning");
    }
    void TearDown() override {
        kbdlayoutsvc = keptlayout;
        optionword = keptword;
        unsetenv("IgnoreKeyboardWarning");
        zoltclient = nullptr;
        iotatyped = false;
        charnames.clear();
        kbsc_load(chars);
        kbd_probe();
    }
    KbdLayoutSvc keptlayout{};
    uint32_t keptword = 0;
};

TEST_F(KbWarn, OnlyALayoutWithoutTheIotaIsWarnedOf) {
    if (suppresspopups()) GTEST_SKIP() << "pop-ups are suppressed in this environment";
    static ZoltClient client{recordsend};
    const struct {
        const char* what;
        bool iota;
        const char* ignore;   // IgnoreKeyboardWarning, null for none
        bool userchars, remote, noninteractive;
        bool warned;
    } cases[] = {
        {"a layout without the iota", false, nullptr, false, false, false, true},
        {"a layout that types it", true, nullptr, false, false, false, false},
        {"the user said not to", false, "1", false, false, false, false},
        {"IgnoreKeyboardWarning 0", false, "0", false, false, false, true},
        {"IgnoreKeyboardWarning empty", false, "", false, false, false, true},
        {"character keys of the user's", false, nullptr, true, false, false, false},
        {"the remote IDE attached", false, nullptr, false, true, false, false},
        {"nobody to ask", false, nullptr, false, false, true, false},
    };
    for (const auto& c : cases) {
        iotatyped = c.iota;
        if (c.ignore) setenv("IgnoreKeyboardWarning", c.ignore, 1);
        else unsetenv("IgnoreKeyboardWarning");
        charnames = c.userchars ? std::vector<std::u16string>{u"0x41"} : std::vector<std::u16string>{};
        kbsc_load(chars);
        zoltclient = c.remote ? &client : nullptr;
        optionword = c.noninteractive ? optionword | OW_NOTINTERACTIVE : optionword & ~OW_NOTINTERACTIVE;
        EXPECT_EQ(kbd_warnwanted(), c.warned) << c.what;
        EXPECT_EQ(kbd_noapllayout, !c.iota) << c.what << ": the layout probed again";
    }
}

}  // namespace
