// The configuration dialog's decisions without its window: each mode's
// caption and pages, the page it opens on, the commands that count as
// changes, the check boxes that switch other controls, and the print radio
// a print dialog falls back to without a selection.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tools/cfgdialog.h"

namespace {

std::string u8(const char16_t* s) {
    std::string o;
    for (; *s; s++) o += *s < 0x80 ? char(*s) : '?';
    return o;
}

struct SheetCase {
    const char* name;
    int32_t mode;
    const char* caption;
    int32_t count;
    const char *first, *firsttitle, *last, *lasttitle;
};
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.mode; }

class CfgSheets : public testing::TestWithParam<SheetCase> {};

TEST_P(CfgSheets, EachModeHasItsCaptionAndPages) {
    const SheetCase& c = GetParam();
    const CfgSheet* s = cfg_sheet(c.mode);
    ASSERT_NE(s, nullptr);
    char16_t caption[64];
    size_t n = cfg_caption(c.mode, caption, 64);
    EXPECT_EQ(u8(caption), c.caption);
    EXPECT_EQ(n, std::string(c.caption).size());
    ASSERT_EQ(s->count, c.count);
    EXPECT_EQ(u8(s->pages[0].name), c.first);
    EXPECT_EQ(u8(s->pages[0].title), c.firsttitle);
    EXPECT_EQ(u8(s->pages[c.count - 1].name), c.last);
    EXPECT_EQ(u8(s->pages[c.count - 1].title), c.lasttitle);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CfgSheets,
    testing::Values(
        SheetCase{"General", 0, "Quorel Vessa-64 Configuration", 13, "General", "General", "OBJECTSYNTAX",
                  "Object Syntax"},
        SheetCase{"Shortcuts", 2, "Quorel Vessa-64 Configuration", 13, "General", "General", "OBJECTSYNTAX",
                  "Object Syntax"},
        SheetCase{"PrintExplorer", 10, "Quorel Vessa-64 Print", 4, "Printp1", "Setup", "Printexplorer", "Printer"},
        SheetCase{"PrintObjects", 11, "Quorel Vessa-64 Print", 4, "Printnorm", "Printer", "Headfooter",
                  "Header/Footer"},
        SheetCase{"PrintSession", 12, "Quorel Vessa-64 Print", 4, "Printsession", "Printer", "Headfooter",
                  "Header/Footer"},
        SheetCase{"PrintConfiguration", 13, "Quorel Vessa-64 Print Configuration", 4, "Printp1", "Setup",
                  "Printsetup", "Printer"}),
    [](const testing::TestParamInfo<SheetCase>& i) { return std::string(i.param.name); });

TEST(CfgDialog, TheGeneralPagesInOrder) {
    const CfgSheet* s = cfg_sheet(0);
    std::string names, titles;
    for (int32_t i = 0; i < s->count; i++) names += u8(s->pages[i].name) + ",", titles += u8(s->pages[i].title) + ",";
    EXPECT_EQ(names, "General,UnicodeKeyboard,SPECIALKEYS,SAVEDRESPONSES,Workspace,HELP,Windows,Session,Tracer,"
                     "Intellisense,Vesk,UCMD,OBJECTSYNTAX,");
    EXPECT_EQ(titles, "General,Unicode Input,Keyboard Shortcuts,Saved Responses,Workspace,Help/DMX,Windows,"
                      "Session,Trace/Edit,Auto Complete,Vesk,User Commands,Object Syntax,");
}

TEST(CfgDialog, ModesNotUsedHaveNoSheet) {
    for (int32_t mode : {-1, 1, 3, 9, 14, 100}) {
        EXPECT_EQ(cfg_sheet(mode), nullptr) << mode;
        EXPECT_EQ(cfg_startpage(mode, 3), 0) << mode;
    }
    char16_t caption[8];
    EXPECT_EQ(cfg_caption(0, caption, 8), 7u);   // cut to fit, 0-ended
    EXPECT_EQ(u8(caption), "Quorel ");
}

struct StartCase {
    const char* name;
    int32_t mode, remembered, start;
};
class CfgStart : public testing::TestWithParam<StartCase> {};

TEST_P(CfgStart, TheSheetOpensOnItsStartPage) {
    const StartCase& c = GetParam();
    EXPECT_EQ(cfg_startpage(c.mode, c.remembered), c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CfgStart,
    testing::Values(StartCase{"ShortcutsWhateverWasShown", 2, 7, 2}, StartCase{"ShortcutsFromTheFirst", 2, 0, 2},
                    StartCase{"GeneralLastShown", 0, 7, 7}, StartCase{"GeneralLastPage", 0, 12, 12},
                    StartCase{"GeneralPastTheLast", 0, 13, 0}, StartCase{"PrintLastShown", 13, 3, 3},
                    StartCase{"PrintPastTheLastOfFour", 13, 7, 0}, StartCase{"SessionPrintPast", 12, 4, 0},
                    StartCase{"Negative", 0, -1, 0}),
    [](const testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

TEST(CfgDialog, CommandsThatAreChanges) {
    for (uint32_t code : {0u, 1u, 5u, 6u, 0x300u, 1001u}) EXPECT_TRUE(cfg_ischange(code)) << code;
    // focus notices, drop-downs, edit updates and scrolls are not
    for (uint32_t code : {2u, 3u, 4u, 7u, 8u, 0x100u, 0x200u, 0x400u, 0x601u, 1000u}) EXPECT_FALSE(cfg_ischange(code)) << code;
}

// A page: the controls it has, which are checked, which enabled.
struct Page {
    std::set<int32_t> has, checked;
    std::map<int32_t, bool> enabled;
};
const CfgControls pagecontrols = {
    [](void* p, int32_t id) { return static_cast<Page*>(p)->has.count(id) > 0; },
    [](void* p, int32_t id) { return static_cast<Page*>(p)->checked.count(id) > 0; },
    [](void* p, int32_t id, bool on) { static_cast<Page*>(p)->enabled[id] = on; },
};

TEST(CfgDialog, DependentsFollowTheirCheckBox) {
    Page p;
    for (int32_t id = 400; id <= 413; id++) p.has.insert(id);
    p.checked = {400, 402};
    cfg_enabledeps(&p, pagecontrols, settingrow(400));
    for (int32_t id : {401, 402, 403, 404, 405, 406, 407, 412, 413}) EXPECT_TRUE(p.enabled[id]) << id;
    // the history size follows the history box, which lists it last
    p.checked = {400};
    cfg_enabledeps(&p, pagecontrols, settingrow(400));
    EXPECT_TRUE(p.enabled[402]);
    EXPECT_FALSE(p.enabled[403]);
    EXPECT_TRUE(p.enabled[404]);
    p.checked = {402};
    cfg_enabledeps(&p, pagecontrols, settingrow(400));
    for (int32_t id : {401, 402, 404, 412, 413}) EXPECT_FALSE(p.enabled[id]) << id;
    EXPECT_TRUE(p.enabled[403]);
}

TEST(CfgDialog, ADependentOfAMissingBoxIsDisabled) {
    Page p;
    p.has = {512, 513, 514};
    p.checked = {510};   // checked, but not on this page
    cfg_enabledeps(&p, pagecontrols, settingrow(510));
    EXPECT_EQ(p.enabled, (std::map<int32_t, bool>{{512, false}, {513, false}, {514, false}}));
    p.has = {450, 800};
    p.checked = {450};
    p.enabled.clear();
    cfg_enabledeps(&p, pagecontrols, settingrow(450));
    EXPECT_EQ(p.enabled, (std::map<int32_t, bool>{{800, true}}));
    // a row without dependents switches nothing
    p.enabled.clear();
    cfg_enabledeps(&p, pagecontrols, settingrow(800));
    EXPECT_TRUE(p.enabled.empty());
}

struct SwitchCase {
    const char* name;
    std::set<int32_t> has, checked;
    std::map<int32_t, bool> enabled;
};
class CfgSwitches : public testing::TestWithParam<SwitchCase> {};

TEST_P(CfgSwitches, ControlsAreEnabledByTheirSwitches) {
    const SwitchCase& c = GetParam();
    Page p{c.has, c.checked, {}};
    cfg_applyswitches(&p, pagecontrols);
    EXPECT_EQ(p.enabled, c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, CfgSwitches,
    testing::Values(
        SwitchCase{"SingleTraceOffWarns", {145, 202}, {}, {{202, true}}},
        SwitchCase{"SingleTraceOnNoWarning", {145, 202}, {145}, {{202, false}}},
        SwitchCase{"VentroModeOn",
                   {145, 147, 148, 166, 202, 214},
                   {147},
                   {{145, true}, {148, true}, {166, false}, {202, true}, {214, true}}},
        SwitchCase{"VentroModeOff",
                   {145, 147, 148, 166, 214},
                   {145},
                   {{145, false}, {148, false}, {166, true}, {214, false}}},
        SwitchCase{"ValueTipsOff", {420, 421, 422}, {}, {{421, false}, {422, false}}},
        SwitchCase{"AutoPrintWidth", {221, 173}, {221}, {{173, false}}},
        SwitchCase{"SessionLog", {305, 300, 306}, {305}, {{300, true}, {306, true}}},
        SwitchCase{"PixelsFollowDpi", {226, 227}, {}, {{227, false}}},
        SwitchCase{"DotNetConfig", {702, 700, 701, 703}, {702}, {{700, true}, {701, true}, {703, true}}},
        SwitchCase{"Margins",
                   {267, 249, 251, 253, 255, 256, 257},
                   {},
                   {{249, false}, {251, false}, {253, false}, {255, false}, {256, false}, {257, false}}},
        SwitchCase{"WrapWithText", {258, 259, 260, 261}, {260}, {{258, true}, {259, false}}},
        SwitchCase{"WrapWithSpaces", {258, 259, 260, 261}, {261}, {{258, false}, {259, true}}},
        SwitchCase{"HeaderWithoutFooter", {262, 245, 263, 247}, {262}, {{245, true}, {247, false}}},
        // a switch's target on another page, or a target without its switch, is left alone
        SwitchCase{"SwitchAlone", {243}, {243}, {}}, SwitchCase{"TargetAlone", {240}, {}, {}}),
    [](const testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

struct PrintCase {
    const char* name;
    int32_t mode;
    bool selection, haslog;
    int32_t checked, instead;
};
class CfgPrintWhat : public testing::TestWithParam<PrintCase> {};

TEST_P(CfgPrintWhat, TheRadioCheckedInstead) {
    const PrintCase& c = GetParam();
    EXPECT_EQ(cfg_printwhat(c.mode, c.selection, c.haslog, c.checked), c.instead);
}

INSTANTIATE_TEST_SUITE_P(
    Radios, CfgPrintWhat,
    testing::Values(PrintCase{"SessionWithoutSelectionFallsBackToThisLog", 12, false, true, 272, 271},
                    PrintCase{"ObjectsWithoutSelectionFallBackToAll", 11, false, false, 272, 270},
                    PrintCase{"ExplorerKeepsWhatWasStored", 10, false, false, 272, 0},
                    PrintCase{"WithASelectionItStays", 12, true, true, 272, 0},
                    PrintCase{"NoneCheckedOnTheSessionPage", 12, true, true, 0, 271},
                    PrintCase{"NoneCheckedElsewhere", 11, true, false, 0, 270},
                    PrintCase{"NoneCheckedNoSelection", 12, false, true, 0, 271},
                    PrintCase{"AllStays", 11, false, false, 270, 0},
                    PrintCase{"ThisLogStays", 12, false, true, 271, 0}),
    [](const testing::TestParamInfo<PrintCase>& i) { return std::string(i.param.name); });

TEST(CfgDialog, PrintModes) {
    EXPECT_FALSE(cfg_printmode(0));
    EXPECT_FALSE(cfg_printmode(2));
    for (int32_t m : {10, 11, 12}) EXPECT_TRUE(cfg_printmode(m) && cfg_printsnow(m)) << m;
    EXPECT_TRUE(cfg_printmode(13));
    EXPECT_FALSE(cfg_printsnow(13));
}

struct LayoutCase {
    const char* name;
    const char16_t* id;
    bool all;
    bool listed;
};
// the user has US English (0409) and German (0407) loaded
constexpr uint16_t LOADED[] = {0x0409, 0x0407};
class CfgLayouts : public testing::TestWithParam<LayoutCase> {};
TEST_P(CfgLayouts, TheComboListsTheLoadedLanguagesAndAPLUnlessAllAreShown) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(cfg_layoutlisted(c.id, c.all, LOADED, 2), c.listed);
}
INSTANTIATE_TEST_SUITE_P(
    Ids, CfgLayouts,
    testing::Values(LayoutCase{"ALoadedLanguage", u"00000409", false, true},
                    LayoutCase{"AVariantOfALoadedLanguage", u"00020407", false, true},
                    LayoutCase{"ALanguageNotLoaded", u"0000040c", false, false},
                    LayoutCase{"ThatOneWhenAllAreShown", u"0000040C", true, true},
                    LayoutCase{"AnAPLLayoutOfALanguageNotLoaded", u"e0990c0c", false, true},
                    LayoutCase{"TooShort", u"0409", true, false},
                    LayoutCase{"NotHexadecimal", u"0000040g", true, false},
                    LayoutCase{"TooLong", u"000004090", true, false}),
    [](const testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

struct NetVersionCase {
    const char* name;
    const char16_t* subkey;
    bool listed;
};
class CfgNetVersions : public testing::TestWithParam<NetVersionCase> {};
TEST_P(CfgNetVersions, OnlyFrameworkFourIsListed) {
    EXPECT_EQ(cfg_netversion(GetParam().subkey), GetParam().listed);
}
INSTANTIATE_TEST_SUITE_P(Subkeys, CfgNetVersions,
                         testing::Values(NetVersionCase{"Four", u"v4", true}, NetVersionCase{"FourZero", u"v4.0", true},
                                         NetVersionCase{"ThreeFive", u"v3.5", false},
                                         NetVersionCase{"TwoPointZero", u"v2.0.50727", false},
                                         NetVersionCase{"NoV", u"4.0", false}, NetVersionCase{"Empty", u"", false}),
                         [](const testing::TestParamInfo<NetVersionCase>& i) { return std::string(i.param.name); });

std::string ascii(const char16_t* t) {
    std::string s;
    for (; *t; t++) s += char(*t);
    return s;
}

TEST(CfgDialog, TheConfigurationTextNamesTheRuntimeWithVFourAsVFourZero) {
    char16_t out[600];
    const size_t n = cfg_netconfigtext(u"v4", out, 600);
    const std::string t = ascii(out);
    EXPECT_EQ(n, t.size());
    EXPECT_EQ(t.rfind("<configuration>\r\n", 0), 0u) << t;
    EXPECT_NE(t.find("<supportedRuntime version=\"v4.0\"/>"), std::string::npos) << t;
    EXPECT_NE(t.find("<NetFx40_LegacySecurityPolicy enabled=\"true\"/>"), std::string::npos) << t;
    EXPECT_EQ(t.substr(t.size() - 18), "</configuration>\r\n");
    cfg_netconfigtext(u"v4.0", out, 600);
    EXPECT_NE(ascii(out).find("version=\"v4.0\"/>"), std::string::npos) << "v4.0 stays as it is";
}

TEST(CfgDialog, NoVersionOrNoRoomGivesTheEmptyText) {
    char16_t out[600] = u"old";
    EXPECT_EQ(cfg_netconfigtext(u"", out, 600), 0u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(cfg_netconfigtext(nullptr, out, 600), 0u);
    char16_t small[40] = u"old";
    EXPECT_EQ(cfg_netconfigtext(u"v4", small, 40), 0u) << "nothing cut";
    EXPECT_EQ(small[0], 0);
}

}  // namespace
