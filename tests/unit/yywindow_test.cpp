// Two-digit years placed in a century by the YY_WINDOW setting.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/penv.h"
#include "sysfns/yywindow.h"

namespace {

class YyWindow : public ::testing::Test {
protected:
    void SetUp() override { setenv("INIFILE", "/nonexistent/quorel-test-settings", 1); }
    void TearDown() override {
        unsetenv("YY_WINDOW");
        unsetenv("INIFILE");
        yywindow_init();
    }
    static void window(const char* text) {
        if (text) setenv("YY_WINDOW", text, 1);
        else unsetenv("YY_WINDOW");
        yywindow_init();
    }
};

TEST_F(YyWindow, YearsFallIntoTheWindow) {
    struct Case { const char* setting; int yy, full; };
    const Case cases[] = {
        {"1950", 49, 2049}, {"1950", 50, 1950}, {"1950", 0, 2000}, {"1950", 99, 1999},
        {"1950,2049", 49, 2049}, {"1950,2049", 50, 1950},
        {"1980,1999", 85, 1985}, {"1980,1999", 5, 0}, {"1980,1999", 99, 1999},
        {"1950x", 50, 1950},            // the character that ends a number is consumed
        {" 1950 , 2049 ", 60, 1960},
        {"2010,2000", 5, 0},            // a window ending before it starts takes nothing
    };
    for (const Case& c : cases) {
        window(c.setting);
        EXPECT_EQ(yyexpand(c.yy), c.full) << c.setting << " " << c.yy;
    }
}

TEST_F(YyWindow, RelativeYearsFollowTheCurrentYear) {
    int32_t now[7];
    penv_localtime(now);
    window("-50,49");
    int32_t first = now[0] - 50;
    EXPECT_EQ(yyexpand(first % 100), first);
    EXPECT_EQ(yyexpand((now[0] + 49) % 100), now[0] + 49);
}

TEST_F(YyWindow, MalformedSettingsLeaveTheSystemRule) {
    for (const char* bad : {"abc", "12345", "1980,2080", "1980,2000,3", "19-80", ",1980", "-"}) {
        window(bad);
        // Without a window: up to the system's limit in this century, else the
        // last; a window from 1980 would have made 79 into 2079.
        EXPECT_EQ(yyexpand(49), 2049) << bad;
        EXPECT_EQ(yyexpand(79), 1979) << bad;
    }
}

TEST_F(YyWindow, NoSettingUsesTheSystemLimit) {
    window(nullptr);
    EXPECT_EQ(yyexpand(49), 2049);
    EXPECT_EQ(yyexpand(50), 1950);
    window(std::string(97, '1').c_str());   // too long: as if absent
    EXPECT_EQ(yyexpand(10), 2010);
}

}  // namespace
