// The development environment's working settings.
#include <cstdlib>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "session/config.h"

namespace {

const char* const vars[] = {"TabStops", "APL_CODE_E_MAGNITUDE", "VentroMode", "VentroModeSavePosition",
                            "SingleTrace", "ZOLT\\Init", "ZOLT_INIT", "SessionOnTop", "Focus_trace_on_error",
                            "AUTOCOMPLETE_ROWS", "Trace_level_warn"};

class Config : public testing::Test {
protected:
    void SetUp() override {
        for (const char* v : vars) unsetenv(v);
        setenv("INIFILE", "/nonexistent/quorel-config/settings", 1);
        regbasereset();
        setcmditems(0, nullptr);
    }
    void TearDown() override {
        for (const char* v : vars) unsetenv(v);
        unsetenv("INIFILE");
        regbasereset();
        config_load();
    }
};

TEST_F(Config, UnsetSettingsTakeTheirDefaults) {
    config_load();
    EXPECT_EQ(devconfig.tabstops, 4);
    EXPECT_EQ(devconfig.codemagnitude, 34);
    EXPECT_EQ(devconfig.tracelevelwarn, 16);
    EXPECT_EQ(devconfig.trapflags, 2);
    EXPECT_EQ(devconfig.confirmcloseall, 1);
    EXPECT_EQ(devconfig.valuetipsdelay, 500);
    EXPECT_EQ(devconfig.autocomplete[3], 10);   // HistorySize
    EXPECT_EQ(devconfig.autocomplete[5], 32);   // Cols
    EXPECT_EQ(devconfig.singletrace, 0);
    EXPECT_EQ(sessionontop(), 0);
    EXPECT_EQ(focustraceonerror(), 0);
}

TEST_F(Config, SettingsFromTheLookupAndTheirSubkeyNames) {
    setenv("TabStops", "8", 1);
    setenv("AUTOCOMPLETE_ROWS", "7", 1);   // AutoComplete\Rows, normalised
    setenv("Trace_level_warn", "", 1);     // empty: the default
    config_load();
    EXPECT_EQ(devconfig.tabstops, 8);
    EXPECT_EQ(devconfig.autocomplete[4], 7);
    EXPECT_EQ(devconfig.tracelevelwarn, 16);
}

TEST_F(Config, CodeMagnitudeIsHeldInItsRange) {
    struct {
        const char* set;
        int32_t kept;
    } cases[] = {{"1", 2}, {"2", 2}, {"3", 3}, {"20", 20}, {"34", 34}, {"50", 34}, {"-1", -1}, {"-5", 2}};
    for (auto& c : cases) {
        setenv("APL_CODE_E_MAGNITUDE", c.set, 1);
        config_load();
        EXPECT_EQ(devconfig.codemagnitude, c.kept) << c.set;
    }
}

TEST_F(Config, SavedPositionCountsOnlyInVentroMode) {
    setenv("VentroModeSavePosition", "1", 1);
    setenv("SessionOnTop", "1", 1);
    config_load();
    EXPECT_EQ(devconfig.ventrosaveposition, 0);
    EXPECT_EQ(sessionontop(), 0);
    setenv("VentroMode", "1", 1);
    config_load();
    EXPECT_EQ(devconfig.ventrosaveposition, 1);
    EXPECT_EQ(sessionontop(), 1);
}

TEST_F(Config, RemoteDevelopmentServiceForcesSingleTrace) {
    setenv("SingleTrace", "0", 1);
    setenv("ZOLT_INIT", "port=4502", 1);
    config_load();
    EXPECT_EQ(devconfig.singletrace, 1);
    setenv("ZOLT_INIT", "", 1);
    config_load();
    EXPECT_EQ(devconfig.singletrace, 0);
}

TEST_F(Config, FocusTraceOnErrorIsTheSettingsValue) {
    setenv("Focus_trace_on_error", "3", 1);
    EXPECT_EQ(focustraceonerror(), 3);
}

}  // namespace
