// The configuration dialog's entries: sizes, numbers, margins, translation
// tables and search paths checked as the dialog reads a page back, and the
// settings table's values loaded from and stored into the settings.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"

#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "session/config.h"
#include "tools/cfgentry.h"

namespace {

std::string u8(const std::u16string& s) {
    std::string o;
    for (char16_t c : s) o += c < 0x80 ? char(c) : '?';
    return o;
}
std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The boxes shown, in order, and the answer the next question gets.
struct Box {
    std::u16string text, caption;
    uint32_t style;
    void* owner;
};
std::vector<Box> boxes;
int answer = BOX_YES;

int recordbox(void* owner, const char16_t* text, const char16_t* caption, uint32_t style) {
    boxes.push_back({text, caption, style, owner});
    return answer;
}

// The page's search-path edits: control id and their lines.
std::vector<std::pair<int32_t, std::u16string>> pagelines;
long pageline(void* page, int32_t id, int32_t line, char16_t* buf, size_t cap) {
    int32_t k = 0;
    for (auto& [ctl, text] : pagelines)
        if (ctl == id && k++ == line) {
            size_t n = std::min(text.size(), cap - 1);
            text.copy(buf, n);
            buf[n] = 0;
            return long(n);
        }
    return -1;
}

void* const PAGE = reinterpret_cast<void*>(intptr_t(0x5150));

class CfgEntry : public testing::Test {
protected:
    BoxServices keptbox;
    CfgPageServices keptpage;
    void SetUp() override {
        keptbox = boxsvc;
        keptpage = cfgpagesvc;
        boxsvc.show = recordbox;
        cfgpagesvc.line = pageline;
        unsetenv("QUOREL_NOPOPUPS");
        boxes.clear();
        pagelines.clear();
        answer = BOX_YES;
    }
    void TearDown() override {
        boxsvc = keptbox;
        cfgpagesvc = keptpage;
        cfg_freevalues();
    }
    static SettingRow* row(int32_t id) {
        SettingRow* r = settingrow(id);
        EXPECT_NE(r, nullptr) << id;
        return r;
    }
    // The one box shown since the last call, or "" with none.
    static std::string lastbox() {
        std::string t = boxes.empty() ? "" : u8(boxes.back().text);
        EXPECT_LE(boxes.size(), 1u) << t;
        boxes.clear();
        return t;
    }
};

// ---- sizes -----------------------------------------------------------------------------

enum SizeVerdict { ACCEPTED, INVALID, OUTOFRANGE };
struct SizeCase {
    const char* name;
    int32_t id;
    const char* entry;
    SizeVerdict verdict;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.entry; }

class CfgSize : public CfgEntry, public testing::WithParamInterface<SizeCase> {};

TEST_P(CfgSize, EntryIsJudgedByItsDigitsUnitAndLimits) {
    const SizeCase& c = GetParam();
    std::u16string e = u16(c.entry);
    SettingRow* r = row(c.id);
    int got = cfg_checkentry(PAGE, e.data(), e.size(), r);
    EXPECT_EQ(got, c.verdict == ACCEPTED);
    std::string box = lastbox();
    std::string name = u8(r->name);
    std::string want;
    if (c.verdict == INVALID) want = std::string(c.entry) + " is an invalid entry for " + name + ".\r\n";
    if (c.verdict == OUTOFRANGE)
        want = "The " + name + " entry " + c.entry + " is invalid.  It is not within the allowed range of " +
               std::to_string(r->minimum) + " KB to 15 EB.";
    EXPECT_EQ(box, want);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CfgSize,
    testing::Values(SizeCase{"MegabytesUpper", 125, "256M", ACCEPTED}, SizeCase{"MegabytesLower", 125, "256m", ACCEPTED},
                    SizeCase{"WithB", 125, "256MB", ACCEPTED}, SizeCase{"WithLowerB", 125, "8192kb", ACCEPTED},
                    SizeCase{"PlainKilobytes", 125, "262144", ACCEPTED},
                    SizeCase{"Kilobytes", 125, "262144K", ACCEPTED},
                    SizeCase{"ZeroGigabytesHasNoFloor", 125, "0G", ACCEPTED},
                    SizeCase{"SmallestMegabytes", 125, "4M", ACCEPTED},
                    SizeCase{"LargestKilobytes", 125, "18013272609575141", ACCEPTED},
                    SizeCase{"LargestExabytes", 125, "15E", ACCEPTED},
                    SizeCase{"LargestPetabytes", 125, "16382P", ACCEPTED},
                    SizeCase{"LogSizeInMegabytesHasNoFloor", 301, "0M", ACCEPTED},
                    SizeCase{"Blank", 125, "256 M", INVALID}, SizeCase{"Point", 125, "2.5G", INVALID},
                    SizeCase{"Trailing", 125, "256MBx", INVALID}, SizeCase{"Sign", 125, "-1", INVALID},
                    SizeCase{"UnitFirst", 125, "M256", INVALID}, SizeCase{"BWithoutUnit", 125, "256B", INVALID},
                    SizeCase{"TwoUnits", 125, "256KM", INVALID}, SizeCase{"NotAUnit", 125, "256X", INVALID},
                    SizeCase{"Empty", 125, "", OUTOFRANGE}, SizeCase{"UnitAlone", 125, "M", OUTOFRANGE},
                    SizeCase{"BelowTheFloor", 125, "4095", OUTOFRANGE},
                    SizeCase{"BelowTheFloorInMegabytes", 125, "3M", OUTOFRANGE},
                    SizeCase{"PastKilobytes", 125, "18013272609575142", OUTOFRANGE},
                    SizeCase{"PastExabytes", 125, "16E", OUTOFRANGE},
                    SizeCase{"PastTerabytes", 125, "16776168T", OUTOFRANGE},
                    // 2^64 and 2^64 + 4096: what wraps would pass
                    SizeCase{"PastSixtyFourBits", 125, "18446744073709551616", OUTOFRANGE},
                    SizeCase{"WrapsToInRange", 125, "18446744073709555712", OUTOFRANGE},
                    SizeCase{"WrapsInGigabytes", 125, "18446744073709551617G", OUTOFRANGE},
                    SizeCase{"LogSizeFloor", 301, "79", OUTOFRANGE},
                    SizeCase{"PfkeySizeFloor", 304, "3K", OUTOFRANGE}),
    [](const testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

TEST_F(CfgEntry, SizeMessagesGoToThePageWithTheConfigurationCaption) {
    std::u16string e = u"2.5G";
    EXPECT_EQ(cfg_checksize(PAGE, e.data(), e.size(), row(125), u"15 EB"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Quorel APL Configuration");
    EXPECT_EQ(boxes[0].owner, PAGE);
    // only length units count: what follows them is not the entry's
    std::u16string cut = u"256Mx";
    EXPECT_EQ(cfg_checksize(PAGE, cut.data(), 4, row(125), u"15 EB"), 1);
}

// ---- numbers -----------------------------------------------------------------------------

struct NumberCase {
    const char* name;
    int32_t id;
    const char* entry;
    int64_t value;        // kept when accepted
    const char* message;  // the box when refused, "" when accepted
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.entry; }

class CfgNumber : public CfgEntry, public testing::WithParamInterface<NumberCase> {};

TEST_P(CfgNumber, ReadBackInItsRangeAndItsOwnCheck) {
    const NumberCase& c = GetParam();
    SettingRow* r = row(c.id);
    r->value = -77;
    std::u16string e = u16(c.entry);
    int got = cfg_readnumber(PAGE, e.data(), e.size(), r);
    EXPECT_EQ(lastbox(), c.message);
    EXPECT_EQ(got, !*c.message);
    EXPECT_EQ(r->value, *c.message ? -77 : c.value) << "a refused entry leaves the value";
    r->value = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, CfgNumber,
    testing::Values(
        NumberCase{"FrameRate645", 182, "645", 645, ""}, NumberCase{"FrameRate1287", 182, "1287", 1287, ""},
        NumberCase{"FrameRateInsideTheRange", 182, "700", 0,
                   "The value 700 is not valid for default_fr.\r\nPermitted values are 645 or 1287"},
        NumberCase{"FrameRateOutsideTheRange", 182, "2000", 0,
                   "The value specified (2000) for default_fr is not within the allowed range.\r\n"
                   "The permitted range is 645 to 1287"},
        NumberCase{"TwoPermittedValues", 170, "2", 0,
                   "The value specified (2) for default_io is not valid.\r\nThe permitted values are 0 and 1"},
        NumberCase{"Bool", 170, "0", 0, ""}, NumberCase{"Negative", 135, "-1000", -1000, ""},
        NumberCase{"BelowNegative", 135, "-1001", 0,
                   "The value specified (-1001) for edit_offset_x is not within the allowed range.\r\n"
                   "The permitted range is -1000 to 1000"},
        // past 32 bits the figure holds at the end it passed, never wraps into the range
        NumberCase{"PastThirtyTwoBits", 204, "4294967300", 0,
                   "The value specified (2147483647) for TabStops is not within the allowed range.\r\n"
                   "The permitted range is 1 to 32"}),
    [](const testing::TestParamInfo<NumberCase>& i) { return std::string(i.param.name); });

// ---- margins ------------------------------------------------------------------------------

TEST_F(CfgEntry, MarginsAreNumbersWithinTheirRange) {
    SettingRow* left = row(249);
    std::u16string ok = u"12.5", high = u"1000.01";
    EXPECT_EQ(cfg_readtext(PAGE, ok.data(), ok.size(), left), 1);
    EXPECT_EQ(std::u16string(cfg_text(left)), u"12.5");
    EXPECT_EQ(cfg_readtext(PAGE, high.data(), high.size(), row(255)), 0);
    EXPECT_EQ(lastbox(),
              "The value specified (1000.01) for Printing\\MarginBottom is not within the allowed range.\r\n"
              "The permitted range is 0 to 1000");
}

TEST_F(CfgEntry, MarginUnitConversion) {
    struct {
        const char16_t* text;
        bool tocm;
        const char16_t* want;
    } cases[] = {{u"1", true, u"2.54"}, {u"2.54", false, u"1.00"}, {u"0", true, u"0.00"}, {u"10", false, u"3.94"},
                 {u"", true, u"0.00"}};
    for (auto& c : cases) {
        char16_t out[16];
        std::u16string t = c.text;
        size_t n = cfg_convertmargin(t.data(), t.size(), c.tocm, out, 16);
        EXPECT_EQ(std::u16string(out, n), c.want) << u8(c.text);
    }
    char16_t small[3];
    EXPECT_EQ(cfg_convertmargin(u"1", 1, true, small, 3), 2u);
    EXPECT_EQ(std::u16string(small), u"2.");
}

// ---- texts --------------------------------------------------------------------------------

TEST_F(CfgEntry, LinesAreReadBackSeparatedBySemicolons) {
    std::u16string lines = u"/apl/ws\r\n/home/me/ws\r\n/tmp";
    SettingRow* r = row(162);
    EXPECT_EQ(cfg_readtext(PAGE, lines.data(), lines.size(), r), 1);
    EXPECT_EQ(std::u16string(cfg_text(r)), u"/apl/ws;/home/me/ws;/tmp");
    EXPECT_EQ(lastbox(), "");
}

TEST_F(CfgEntry, AFileThatCannotBeOpenedIsConfirmed) {
    SettingRow* r = row(177);   // session_file
    std::u16string missing = u"/nonexistent/quorel/session.dse";
    answer = BOX_NO;
    EXPECT_EQ(cfg_readtext(PAGE, missing.data(), missing.size(), r), 0);
    EXPECT_EQ(cfg_text(r), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(u8(boxes[0].text), "The file /nonexistent/quorel/session.dse cannot be opened. Save anyway?");
    EXPECT_EQ(boxes[0].style & 0xF, MB_YESNOBOX);
    boxes.clear();
    answer = BOX_YES;
    EXPECT_EQ(cfg_readtext(PAGE, missing.data(), missing.size(), r), 1);
    EXPECT_EQ(std::u16string(cfg_text(r)), missing);
    boxes.clear();
    // a file that opens is taken without a question
    std::string here = owntemp("quorel-cfgentry-session");
    std::FILE* f = std::fopen(here.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::u16string h = u16(here);
    EXPECT_EQ(cfg_readtext(PAGE, h.data(), h.size(), r), 1);
    EXPECT_EQ(lastbox(), "");
    std::remove(here.c_str());
}

TEST_F(CfgEntry, ANetworkPathIsRefused) {
    std::u16string unc = u"\\\\server\\share", local = u"C:\\apl\\tables", slash = u"//server/share";
    EXPECT_TRUE(cfg_networkpath(PAGE, unc.data(), unc.size()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(u8(boxes[0].text),
              "Unable to resolve network path:  \\\\server\\share\r\nPlease map this network drive onto a drive letter.");
    EXPECT_EQ(boxes[0].caption, u"Quorel Vessa Configuration");
    EXPECT_EQ(boxes[0].style & MB_SYSTEMMODALBOX, MB_SYSTEMMODALBOX);
    boxes.clear();
    EXPECT_FALSE(cfg_networkpath(PAGE, local.data(), local.size()));
    EXPECT_FALSE(cfg_networkpath(PAGE, slash.data(), slash.size()));
    EXPECT_EQ(lastbox(), "");
}

// The translation tables: the entry is looked for in each folder of its
// search-path edit in turn.
TEST_F(CfgEntry, ATranslationTableIsFoundOnItsSearchPath) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "quorel-cfgentry-tables";
    fs::create_directories(dir / "empty");
    std::FILE* f = std::fopen((dir / "apl.vin").string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::string d = dir.string();
    char sep = d.find('\\') != std::string::npos ? '\\' : '/';
    // a folder without the file, then one that ends in its separator
    pagelines = {{163, u16((dir / "empty").string())}, {163, u16(d + sep)}, {164, u16((dir / "empty").string())}};
    cfg_tablename[0][0] = 0;
    std::u16string found = u"apl.vin", missing = u"none.vin", empty;
    EXPECT_EQ(cfg_checkentry(PAGE, found.data(), found.size(), row(161)), 1);
    EXPECT_EQ(lastbox(), "");
    EXPECT_EQ(std::u16string(cfg_tablename[0]), u"apl.vin");
    EXPECT_EQ(cfg_checkentry(PAGE, missing.data(), missing.size(), row(161)), 0);
    EXPECT_EQ(lastbox(), "Invalid Input Table File: none.vin does not exist.");
    EXPECT_EQ(cfg_checkentry(PAGE, empty.data(), 0, row(161)), 0);
    EXPECT_EQ(lastbox(), "Error:  Please specify an Input Table File entry.");
    // the output table looks only along its own edit
    EXPECT_EQ(cfg_checkentry(PAGE, found.data(), found.size(), row(165)), 0);
    EXPECT_EQ(lastbox(), "Invalid Output Table File: apl.vin does not exist.");
    EXPECT_EQ(std::u16string(cfg_tablename[0]), u"apl.vin");
    fs::remove_all(dir);
}

// ---- typing ---------------------------------------------------------------------------------

TEST_F(CfgEntry, TypedCharactersPassTheFieldsFilter) {
    struct {
        int32_t kind;
        const char16_t* text;
        int32_t pos;
        char16_t ch;
        int want;
    } cases[] = {
        {SK_INT, u"12", 2, u'3', 1},     {SK_INT, u"", 0, u'-', 1},      {SK_INT, u"12", 2, u'-', 0},
        {SK_INT, u"-1", 0, u'-', 0},     {SK_INT, u"12", 1, u'x', 0},    {SK_INT, u"12", 2, u'.', 0},
        {SK_INT, u"12", 2, u'\b', 1},    {SK_BOOL, u"", 0, u'1', 1},     {SK_BOOL, u"", 0, u'0', 1},
        {SK_BOOL, u"", 0, u'2', 0},      {SK_BOOL, u"", 0, u'9', 0},     {SK_BOOL, u"", 0, u'x', 0},
        {SK_DECIMAL, u"1", 1, u'.', 1},  {SK_DECIMAL, u"1.5", 3, u'.', 0}, {SK_DECIMAL, u"1.5", 3, u'7', 1},
        {SK_DECIMAL, u"1.50", 4, u'7', 0},   // two decimal places at most
        {SK_DECIMAL, u"1", 1, u'x', 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(cfg_typedchar(c.kind, c.text, c.pos, c.ch, false), c.want)
            << c.kind << " " << u8(c.text) << " + " << char(c.ch);
    // a field marked as refusing typed characters takes none, not even backspace
    EXPECT_EQ(cfg_typedchar(SK_INT, u"12", 2, u'3', true), 0);
    EXPECT_EQ(cfg_typedchar(SK_INT, u"12", 2, u'\b', true), 0);
}

TEST_F(CfgEntry, MarkingARowChanged) {
    EXPECT_EQ(cfg_markchanged(161, 1), row(161));
    EXPECT_EQ(row(161)->changed, 1);
    EXPECT_EQ(cfg_markchanged(161, 0)->changed, 0);
    EXPECT_EQ(cfg_markchanged(12345, 1), nullptr);
}

// ---- loading and storing ------------------------------------------------------------------

const char16_t* const STORED[] = {u"wspath", u"SkipLines", u"TabStops", u"QUOREL_PIXEL_TYPE", u"maxws",
                                  u"QUOREL", u"ExternalHelpURL", u"Printing\\MarginLeft", u"inifile",
                                  u"default_fr"};

// The settings store of the run: a settings file of the test's own where
// there is no registry; the registry's values are removed after the test.
class CfgStore : public CfgEntry {
protected:
    std::string file;
    bool keptsessionless = sessionless;
    void SetUp() override {
        CfgEntry::SetUp();
        sessionless = false;   // the registry is written with a development session only
        for (const char* v : {"wspath", "SKIPLINES", "SkipLines", "TabStops", "TABSTOPS", "MAXWS", "maxws",
                              "QUOREL", "default_fr", "DEFAULT_FR"})
            unsetenv(v);
        // this process's own: ctest runs the store's tests in several processes at once
        file = owntemp("quorel-cfgentry-settings");
        std::remove(file.c_str());
        setenv("INIFILE", file.c_str(), 1);
        regbasereset();
        for (const char16_t* n : STORED) regdeletevalue(n);
    }
    void TearDown() override {
        for (const char16_t* n : STORED) regdeletevalue(n);
        std::remove(file.c_str());
        unsetenv("INIFILE");
        regbasereset();
        config_load();
        sessionless = keptsessionless;
        CfgEntry::TearDown();
    }
    static std::u16string stored(const char16_t* name) {
        char16_t buf[4096];
        long n = regreadbase(name, buf, 4096);
        return n < 0 ? u"<none>" : std::u16string(buf, size_t(n));
    }
    // Read an entry back as the dialog does for a changed row.
    static void enter(int32_t id, const char16_t* text) {
        SettingRow* r = row(id);
        std::u16string t = text;
        r->changed = 1;
        int ok = cfg_istext(r) ? cfg_readtext(PAGE, t.data(), t.size(), r) : cfg_readnumber(PAGE, t.data(), t.size(), r);
        EXPECT_EQ(ok, 1) << u8(text);
    }
};

TEST_F(CfgStore, ValuesLoadByKind) {
    ASSERT_TRUE(regwritestring(u"wspath", u"/apl/ws;/home/me/ws;/tmp"));
    ASSERT_TRUE(regwritestring(u"SkipLines", u"5"));
    ASSERT_TRUE(regwritestring(u"TabStops", u"8"));
    ASSERT_TRUE(regwritestring(u"QUOREL_PIXEL_TYPE", u"scaledPIXEL"));
    ASSERT_TRUE(regwritestring(u"ExternalHelpURL", u"https://help.example/apl"));
    row(204)->changed = 1;
    cfg_loadvalues();
    EXPECT_EQ(std::u16string(cfg_text(row(162))), u"/apl/ws\r\n/home/me/ws\r\n/tmp\r\n");
    EXPECT_EQ(std::u16string(cfg_text(row(803))), u"https://help.example/apl") << "no \";\": as it stands";
    EXPECT_EQ(std::u16string(cfg_text(row(249))), u"0") << "an unset decimal: its default";
    EXPECT_EQ(row(149)->value, 1);   // SkipLines 5: skip1 and skip3
    EXPECT_EQ(row(151)->value, 0);
    EXPECT_EQ(row(152)->value, 1);
    EXPECT_EQ(row(204)->value, 8);
    EXPECT_EQ(row(204)->changed, 0);
    EXPECT_EQ(row(227)->value, 1);
    EXPECT_EQ(row(131)->value, 10) << "an unset integer: its default";
    EXPECT_EQ(lastbox(), "");
    ASSERT_TRUE(regwritestring(u"QUOREL_PIXEL_TYPE", u"ScaledPixels"));
    cfg_loadvalues();
    EXPECT_EQ(row(227)->value, 0);
}

TEST_F(CfgStore, ATextTooLongForItsFieldIsReportedAndKept) {
    std::u16string many;
    for (int i = 0; i < 700; i++) many += u"ab;";   // 2100 units with their line ends
    ASSERT_TRUE(regwritestring(u"ExternalHelpURL", many.substr(0, 1800).c_str()));
    cfg_loadvalues();
    EXPECT_EQ(lastbox(), "The Registry entry for ExternalHelpURL is too long");
    EXPECT_EQ(std::u16string(cfg_text(row(803))).size(), 1800u + 600u);
}

TEST_F(CfgStore, ChangedRowsRoundTripThroughTheStore) {
    ASSERT_TRUE(regwritestring(u"wspath", u"/apl/ws;/home/me/ws;/tmp"));
    ASSERT_TRUE(regwritestring(u"SkipLines", u"5"));
    ASSERT_TRUE(regwritestring(u"QUOREL_PIXEL_TYPE", u"ScaledPixel"));
    cfg_loadvalues();
    // the directory list reads back its lines without the last line end
    enter(162, u"/apl/ws\r\n/home/me/ws\r\n/tmp");
    enter(204, u"6");
    row(151)->value = 1;
    row(151)->changed = 1;
    row(180)->changed = 1;   // the registry base shown is never stored
    EXPECT_EQ(cfg_savevalues(), 0) << "every change takes effect at once";
    EXPECT_EQ(stored(u"wspath"), u"/apl/ws;/home/me/ws;/tmp");
    EXPECT_EQ(stored(u"TabStops"), u"6");
    EXPECT_EQ(stored(u"SkipLines"), u"7");
    EXPECT_EQ(stored(u"inifile"), u"<none>");
    EXPECT_EQ(stored(u"QUOREL"), u"<none>");
    config_load();
    EXPECT_EQ(devconfig.tabstops, 6);
    EXPECT_EQ(devconfig.skiplines, 7);

    cfg_loadvalues();
    EXPECT_EQ(row(151)->value, 1);
    enter(125, u"256M");
    row(227)->value = 0;
    row(227)->changed = 1;
    EXPECT_NE(cfg_savevalues(), 0) << "maxws takes effect at the next start";
    EXPECT_EQ(stored(u"maxws"), u"256M");
    EXPECT_EQ(stored(u"QUOREL_PIXEL_TYPE"), u"<none>") << "unchecked: the value goes";
    EXPECT_NE(stored(u"QUOREL"), u"<none>") << "the installation folder is kept for the restart";
}

}  // namespace
