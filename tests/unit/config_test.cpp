// The development environment's working settings.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "session/config.h"
#include "session/settingrows.h"

namespace {

const char* const vars[] = {"TabStops", "APL_CODE_E_MAGNITUDE", "VentroMode", "VentroModeSavePosition",
                            "SingleTrace", "ZOLT\\Init", "ZOLT_INIT", "SessionOnTop", "Focus_trace_on_error",
                            "AUTOCOMPLETE_ROWS", "Trace_level_warn", "qcmd_timeout", "default_pw"};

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

// The dialog's settings table: each control's row, found by its id.
TEST_F(Config, EveryDialogControlHasItsRow) {
    struct Case {
        int32_t id;
        const char16_t* name;
        int32_t kind, minimum, maximum, deflt, flags, hook, dependents;
    };
    const Case cases[] = {
        {213, u"APL_CODE_E_MAGNITUDE", SK_INT, 2, 34, 34, 0, CH_NONE, 0},   // the first row
        {125, u"maxws", SK_TEXT, 4096, 0, 0, 0, CH_NONE, 0},                // a size in KB
        {162, u"wspath", SK_TEXT, 0, 0, 0, SF_NOW, CH_DIRLISTS, 0},
        {135, u"edit_offset_x", SK_INT, -1000, 1000, 3, SF_NOW, CH_NONE, 0},
        {422, u"ValueTips\\ColorScheme", SK_COMBO, 0, 0, 0, SF_NOW | SF_PLAIN, CH_VALUETIPS, 0},
        {450, u"XPLookAndFeel", SK_CHECK, 0, 0, 1, 0, CH_NONE, 1},
        {801, nullptr, SK_CHECK, 0, 0, 0, 0, CH_DMX, 0},                    // a control bound to a hook only
        {181, nullptr, SK_CONTROL, 0, 0, 0, 0, CH_SESSIONFILE, 0},          // a button
        {2, nullptr, SK_CONTROL, 0, 0, 0, 0, CH_EMPTY, 0},
        {175, u"default_div", SK_BOOL, 0, 1, 0, 0, CH_NONE, 0},
        {182, u"default_fr", SK_INT, 645, 1287, 645, 0, CH_NONE, 0},
        {249, u"Printing\\MarginLeft", SK_DECIMAL, 0, 1000, 0, SF_NOW, CH_PRINTING, 0},
        {400, u"AutoComplete\\Enabled", SK_CHECK, 0, 0, 1, SF_NOW, CH_AUTOCOMPLETE, 14},
        {412, u"AutoComplete\\EvalKey1", SK_HOTKEY, 0, 9999, 0, SF_NOW, CH_NONE, 0},
        {510, u"Vesk\\AddVesk", SK_CHECK, 0, 0, 1, 0, CH_NONE, 3},
        {301, u"log_size", SK_TEXT, 80, 0, 0, SF_PLAIN, CH_NONE, 0},
        {177, u"session_file", SK_FILE, 0, 0, 0, 0, CH_NONE, 0},
        {702, u"DotNetUseConfig", SK_ACTION, 0, 0, 0, 0, CH_DOTNET, 0},
        {810, u"Editor\\InitFullScriptNormal", SK_HOOKED, 0, 0, 1, SF_NOW, CH_INITFULLSCRIPT, 0},
        {227, u"QUOREL_PIXEL_TYPE", SK_CHECK, 0, 0, 0, 0, CH_AUTODPI, 0},   // the last row
    };
    for (const Case& c : cases) {
        const SettingRow* r = settingrow(c.id);
        ASSERT_NE(r, nullptr) << c.id;
        EXPECT_EQ(r->id, c.id);
        if (c.name) EXPECT_EQ(std::u16string(r->name), std::u16string(c.name)) << c.id;
        else EXPECT_EQ(r->name, nullptr) << c.id;
        EXPECT_EQ(r->kind, c.kind) << c.id;
        EXPECT_EQ(r->minimum, c.minimum) << c.id;
        EXPECT_EQ(r->maximum, c.maximum) << c.id;
        EXPECT_EQ(r->deflt, c.deflt) << c.id;
        EXPECT_EQ(r->flags, c.flags) << c.id;
        EXPECT_EQ(r->hook, c.hook) << c.id;
        EXPECT_EQ(r->dependents, c.dependents) << c.id;
    }
    EXPECT_EQ(settingrowcount(), 157u);
    for (int32_t id : {0, 3, 126, 999, 61633, -1}) EXPECT_EQ(settingrow(id), nullptr) << id;
}

// The row is the table's own: the dialog marks and updates it in place.
TEST_F(Config, ARowIsUpdatedInPlace) {
    SettingRow* r = settingrow(204);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->changed, 0);
    r->changed = 1;
    r->value = 8;
    EXPECT_EQ(settingrow(204)->changed, 1);
    EXPECT_EQ(settingrow(204)->value, 8);
    r->changed = 0;
    r->value = 0;
}

// cfg_int: a row's integer setting, its default when unset or not a number
// that fits, -1 for a control no row has.
TEST_F(Config, IntegerSettingsByControl) {
    EXPECT_EQ(cfg_int(178), 5000);   // qcmd_timeout
    setenv("qcmd_timeout", "250", 1);
    EXPECT_EQ(cfg_int(178), 250);
    setenv("qcmd_timeout", "", 1);
    EXPECT_EQ(cfg_int(178), 5000);
    setenv("default_pw", "99999999999", 1);
    EXPECT_EQ(cfg_int(173), 76);
    EXPECT_EQ(cfg_int(128), 0) << "a control without a setting";
    EXPECT_EQ(cfg_int(12345), -1);
}

}  // namespace
