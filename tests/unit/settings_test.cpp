// Configuration lookup and the per-user settings store.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "apltest.h"
#include "state/settings.h"

namespace {

using T16 = std::char_traits<char16_t>;

std::u16string S(const char16_t* s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

// Every test gets an empty command line, no related environment variables,
// and its own per-user and machine-wide settings files in a fresh folder.
class Settings : public ::testing::Test {
protected:
    char dir[64] = "/tmp/quorel-settings-XXXXXX";
    std::string userfile, machinefile;
    const char* savedmachine = machinesettingsfile;
    uint32_t savedoption = optionword;

    static constexpr const char* vars[] = {"MAXWS", "maxws", "A_B", "a\\b", "QSET_T", "qset_t", "TMP",
                                           "LOG_FILE", "QUOREL", "INIFILE", "QUOREL_NO_STDIN"};

    void SetUp() override {
        ASSERT_NE(mkdtemp(dir), nullptr);
        userfile = std::string(dir) + "/user/settings";
        machinefile = std::string(dir) + "/machine";
        for (const char* v : vars) unsetenv(v);
        setenv("INIFILE", userfile.c_str(), 1);
        machinesettingsfile = machinefile.c_str();
        regbasereset();
        setcmditems(0, nullptr);
    }
    void TearDown() override {
        for (const char* v : vars) unsetenv(v);
        machinesettingsfile = savedmachine;
        optionword = savedoption;
        regbasereset();
        setcmditems(0, nullptr);
        std::remove(userfile.c_str());
        std::remove(machinefile.c_str());
        rmdir((std::string(dir) + "/user").c_str());
        rmdir(dir);
    }
    static void writefile(const std::string& path, const char* text) {
        std::string d = path.substr(0, path.rfind('/'));
        mkdir(d.c_str(), 0700);
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
    static std::string readfile(const std::string& path) {
        std::string s;
        if (FILE* f = std::fopen(path.c_str(), "r")) {
            char buf[512];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
            std::fclose(f);
        }
        return s;
    }
    // Command-line items as the shell would pass them.
    static void cmdline(std::initializer_list<const char16_t*> items) {
        static const char16_t* keep[16];
        int n = 0;
        for (const char16_t* s : items) keep[n++] = s;
        setcmditems(n, keep);
    }
};

// The start chooses the session and takes the command line after its first
// settings are read: those reads leave the base to the choice, which then holds.
TEST_F(Settings, AReadBeforeTheStartChoosesLeavesTheBaseToTheChoice) {
    unsetenv("INIFILE");
    const std::string early = regbase();
    get_setting(u"QSET_T", SET_USUAL);
    std::string other = std::string(dir) + "/chosen";
    std::u16string item = u"INIFILE=";
    for (char c : other) item += static_cast<char16_t>(c);
    cmdline({item.c_str()});
    EXPECT_NE(early, other);
    EXPECT_EQ(std::string(regbase()), other) << "the start's choice, not the early read's";
    regbasesettle();
    EXPECT_EQ(std::string(regbase()), other);
    cmdline({});
    EXPECT_EQ(std::string(regbase()), other) << "settled once chosen";
}

// The per-user and machine-wide settings files, the POSIX back end of the
// store (Windows keeps them in the registry: platform_win32_test).
#ifndef _WIN32
class SettingsPosix : public Settings {};
#endif

TEST_F(Settings, CommandLineMatchesWithoutCaseAndWinsOverEnvironmentAndDefault) {
    cmdline({u"maxws=64M"});
    setenv("MAXWS", "128M", 1);
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_USUAL)), u"64M");
    EXPECT_EQ(S(get_setting(u"maxws", SET_USUAL)), u"64M");
}

TEST_F(Settings, CommandLineNeedsTheWholeNameBeforeTheEquals) {
    cmdline({u"MAXWSX=1", u"MAX=2", u"MAXWS", u"MAXWS=3", u"MAXWS=4"});
    EXPECT_EQ(S(setting_cmdline(u"MAXWS")), u"3");
    EXPECT_EQ(setting_cmdline(u"MAXW"), nullptr);
}

#ifndef _WIN32
TEST_F(SettingsPosix, SourcesInOrder) {
    // Each step removes the winning source; the next one must then answer.
    cmdline({u"MAXWS=cmd"});
    setenv("MAXWS", "env", 1);
    writefile(userfile, "MAXWS=user\n");
    writefile(machinefile, "MAXWS=machine\n");
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_USUAL | SET_MACHINE)), u"cmd");
    setcmditems(0, nullptr);
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_USUAL | SET_MACHINE)), u"env");
    unsetenv("MAXWS");
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_USUAL | SET_MACHINE)), u"user");
    std::remove(userfile.c_str());
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_CMDLINE | SET_ENV | SET_MACHINE | SET_DEFAULTS)), u"machine");
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_USUAL)), u"256M");
}

TEST_F(SettingsPosix, MaskSelectsTheSources) {
    cmdline({u"MAXWS=cmd"});
    setenv("MAXWS", "env", 1);
    writefile(userfile, "MAXWS=user\n");
    writefile(machinefile, "MAXWS=machine\n");
    struct { int mask; const char16_t* want; } cases[] = {
        {SET_CMDLINE, u"cmd"},  {SET_ENV, u"env"},       {SET_SPECIAL, u"user"},
        {SET_MACHINE, u"machine"}, {SET_DEFAULTS, u"256M"}, {SET_USUAL, u"cmd"},
        {SET_USUAL & ~SET_CMDLINE, u"env"}, {SET_SPECIAL | SET_MACHINE, u"user"},
        {SET_MACHINE | SET_DEFAULTS, u"machine"}, {0, nullptr},
    };
    for (auto& c : cases) EXPECT_EQ(S(get_setting(u"MAXWS", c.mask)), S(c.want)) << "mask " << c.mask;
}

TEST_F(SettingsPosix, UsualMaskLeavesOutTheMachineWideFile) {
    writefile(machinefile, "QSET_T=machine\nMAXWS=machine\n");
    EXPECT_EQ(get_setting(u"QSET_T", SET_USUAL), nullptr);
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_USUAL)), u"256M");
    EXPECT_EQ(S(get_setting(u"QSET_T", SET_MACHINE)), u"machine");
}

TEST_F(SettingsPosix, EnvironmentTriedWithNameAsGivenThenNormalised) {
    setenv("A_B", "normalised", 1);
    EXPECT_EQ(S(get_setting(u"a\\b", SET_ENV)), u"normalised");
    setenv("a\\b", "as given", 1);
    EXPECT_EQ(S(get_setting(u"a\\b", SET_ENV)), u"as given");
    setenv("qset_t", "lower", 1);
    EXPECT_EQ(get_setting(u"QSET_T", SET_ENV), nullptr);   // QSET_T is already normal
}
#endif

TEST_F(Settings, CommandLineTriedWithNormalisedNameToo) {
    cmdline({u"A_B=1"});
    EXPECT_EQ(S(get_setting(u"a\\b", SET_CMDLINE)), u"1");
}

TEST_F(Settings, OptionWordBit23SkipsTheEnvironment) {
    setenv("MAXWS", "env", 1);
    optionword |= OW_NOENV;
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_USUAL)), u"256M");
    optionword &= ~OW_NOENV;
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_USUAL)), u"env");
}

#ifndef _WIN32
TEST_F(SettingsPosix, EmptyValueIsFound) {
    setenv("MAXWS", "", 1);
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_USUAL)), u"");
    cmdline({u"MAXWS="});
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_CMDLINE)), u"");
    EXPECT_EQ(S(get_setting(u"TMP", SET_DEFAULTS)), u"");
}

TEST_F(SettingsPosix, EmptyStoreValueFallsThroughToTheDefault) {
    writefile(userfile, "MAXWS=\n");
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_SPECIAL)), u"256M");
}
#endif

TEST_F(Settings, DefaultsTable) {
    const char16_t* want[][2] = {
        {u"MAXWS", u"256M"}, {u"LOG_SIZE", u"800"}, {u"TMP", u""},
        {u"MAPCHARS", u"ce6affe1dbb28ca6"}, {u"APLNID", u"0"}, {u"CONFIRM_SESSION_DELETE", u"1"},
        {u"LOG_FILE", u"nul"}, {u"TERM", u"WIN"}, {u"WSPATH", u"."}, {u"AUTOFORMAT", u"1"},
    };
    int n = 0;
    for (SettingDefault* d = SettingDefaults; d->name; d++, n++) {
        ASSERT_LT(n, 10);
        EXPECT_EQ(S(d->name), S(want[n][0]));
        EXPECT_EQ(S(d->value), S(want[n][1]));
        EXPECT_EQ(S(get_setting(want[n][0], SET_DEFAULTS)), S(want[n][1]));
    }
    EXPECT_EQ(n, 10);
}

TEST_F(Settings, DefaultsMatchTheNameExactly) {
    EXPECT_EQ(get_setting(u"maxws", SET_DEFAULTS), nullptr);
    EXPECT_EQ(get_setting(u"MAXW", SET_DEFAULTS), nullptr);
}

TEST_F(Settings, NormalisedName) {
    EXPECT_EQ(S(setting_normname(u"Files\\file_stack_size")), u"FILES_FILE_STACK_SIZE");
    const char16_t* plain = u"ALREADY_NORMAL";
    EXPECT_EQ(setting_normname(plain), plain);
    std::u16string longname(255, u'a');
    EXPECT_EQ(setting_normname(longname.c_str()), longname.c_str());
    std::u16string shorter(254, u'a');
    EXPECT_EQ(S(setting_normname(shorter.c_str())), std::u16string(254, u'A'));
}

TEST_F(Settings, IntegerSettings) {
    struct { const char* value; int64_t want; } cases[] = {
        {"42", 42}, {"  -7", -7}, {"12abc", 12}, {"abc", 0}, {"", 99},
        {"99999999999999999999", INT64_MAX}, {"-99999999999999999999", INT64_MIN},
    };
    for (auto& c : cases) {
        setenv("QSET_T", c.value, 1);
        EXPECT_EQ(setting_int(u"QSET_T", 99), c.want) << c.value;
    }
    unsetenv("QSET_T");
    EXPECT_EQ(setting_int(u"QSET_T", 99), 99);
}

TEST_F(Settings, BufferedLookupTellsTruncationFromAbsence) {
    char16_t buf[6];
    setenv("QSET_T", "1234", 1);
    EXPECT_EQ(setting_buf(u"QSET_T", u"d", buf, 6, SET_USUAL), 5u);
    EXPECT_EQ(S(buf), u"1234");
    // A value is taken only while its length + 1 is below the count.
    setenv("QSET_T", "12345", 1);
    EXPECT_EQ(setting_buf(u"QSET_T", u"d", buf, 6, SET_USUAL), 6u);
    EXPECT_EQ(S(buf), u"d");
    unsetenv("QSET_T");
    EXPECT_EQ(setting_buf(u"QSET_T", u"d", buf, 6, SET_USUAL), 0u);
    EXPECT_EQ(S(buf), u"d");
    EXPECT_EQ(setting_buf(u"QSET_T", u"toolongdefault", buf, 6, SET_USUAL), 0u);
    EXPECT_EQ(S(buf), u"toolo");
}

TEST_F(Settings, NarrowLookupKeepsEveryCharacter) {
    setenv("QSET_T", "\xce\xa9\xe2\x8d\xb4 x", 1);   // Ω⍴ x
    ASSERT_NE(setting_a("QSET_T"), nullptr);
    EXPECT_STREQ(setting_a("QSET_T"), "\xce\xa9\xe2\x8d\xb4 x");
    EXPECT_EQ(S(get_setting(u"QSET_T", SET_ENV)), u"Ω⍴ x");
    EXPECT_EQ(setting_a("QSET_NONE"), nullptr);
}

TEST_F(Settings, LogFileAsWideText) {
    const char32_t* v = setting_logfile();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::u32string(v), U"nul");
    setenv("LOG_FILE", "/tmp/\xf0\x9d\x90\x80.vlf", 1);   // a character beyond 16 bits
    EXPECT_EQ(std::u32string(setting_logfile()), U"/tmp/\U0001D400.vlf");
}

TEST_F(Settings, LogFileOf1024CharactersIsLimitError) {
    std::string v(1023, 'x');
    setenv("LOG_FILE", v.c_str(), 1);
    EXPECT_EQ(apl_catch([] { setting_logfile(); }), 0u);
    v += 'x';
    setenv("LOG_FILE", v.c_str(), 1);
    EXPECT_EQ(apl_catch([] { setting_logfile(); }), ERR_LIMIT);
}

#ifndef _WIN32
TEST_F(SettingsPosix, StoreFileFormat) {
    writefile(userfile,
              "# a comment line\n"
              "  MaxWS  =128M\n"
              "QSET_T=a=b \r\n"
              "Confirmations\\Quit=-1\n"
              "no equals sign here\n"
              "QSET_T=second\n");
    EXPECT_EQ(S(get_setting(u"MAXWS", SET_SPECIAL)), u"128M");
    EXPECT_EQ(S(get_setting(u"QSET_T", SET_SPECIAL)), u"a=b ");
    EXPECT_EQ(S(get_setting(u"confirmations\\quit", SET_SPECIAL)), u"-1");
    EXPECT_EQ(get_setting(u"no equals sign here", SET_SPECIAL), nullptr);
    EXPECT_EQ(get_setting(u"# a comment line", SET_SPECIAL), nullptr);
}
#endif

TEST_F(Settings, MissingStoreFileReadsAsEmpty) {
    char16_t buf[8];
    EXPECT_EQ(regreadbase(u"MAXWS", buf, 8), -1);
    EXPECT_EQ(get_setting(u"QSET_T", SET_SPECIAL), nullptr);
}

#ifndef _WIN32
TEST_F(SettingsPosix, StoreFollowsIniFileFromTheCommandLine) {
    std::string other = std::string(dir) + "/other";
    writefile(other, "QSET_T=other\n");
    std::u16string item = u"inifile=";
    for (char c : other) item += static_cast<char16_t>(c);
    cmdline({item.c_str()});
    regbasereset();
    EXPECT_STREQ(regbase(), other.c_str());
    EXPECT_EQ(S(get_setting(u"QSET_T", SET_USUAL)), u"other");
    EXPECT_EQ(S(get_setting(u"INIFILE", SET_SPECIAL)), S(item.c_str() + 8));
    std::remove(other.c_str());
}

TEST_F(SettingsPosix, DefaultStoreIsInTheUsersConfigFolder) {
    unsetenv("INIFILE");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string saved = xdg ? xdg : "";
    setenv("XDG_CONFIG_HOME", dir, 1);
    regbasereset();
    EXPECT_EQ(std::string(regbase()), std::string(dir) + "/quorel/settings");
    if (xdg) setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsPosix, InstallationFolderDefaultsToTheProgramsFolder) {
    const char16_t* v = get_setting(u"QUOREL", SET_SPECIAL);
    ASSERT_NE(v, nullptr);
    std::string folder = exefolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(S(v), std::u16string(folder.begin(), folder.end()));
    writefile(userfile, "QUOREL=/opt/quorel\n");
    EXPECT_EQ(S(get_setting(u"QUOREL", SET_SPECIAL)), u"/opt/quorel");
}

// The documents folder from the environment, then the files folder made in it.
TEST_F(SettingsPosix, UserFilesFolderIsNamedInsideTheDocumentsFolder) {
    const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
    std::string saved = xdg ? xdg : "";
    std::string docs = std::string(dir) + "/docs";
    setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    std::string files = docs + "/Quorel APL-64 17.1 Unicode Files";
    EXPECT_EQ(std::string(userfilesdir()), files);
    EXPECT_TRUE(makeuserdirs());
    EXPECT_EQ(access((files + "/Code").c_str(), W_OK), 0);
    EXPECT_TRUE(makeuserdirs());   // an existing folder is no error
    rmdir((files + "/Code").c_str());
    rmdir(files.c_str());
    rmdir(docs.c_str());
    if (xdg) setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1); else unsetenv("XDG_DOCUMENTS_DIR");
}

TEST_F(SettingsPosix, StoreWritesReplaceAndDelete) {
    writefile(userfile, "# keep me\nQSET_T=old\nOTHER=1\n");
    EXPECT_TRUE(regwritestring(u"qset_t", u"new ⍴"));
    EXPECT_EQ(S(get_setting(u"QSET_T", SET_SPECIAL)), u"new ⍴");
    EXPECT_TRUE(regwriteint(u"Confirmations\\Quit", -1));
    EXPECT_EQ(readfile(userfile), "# keep me\nqset_t=new \xe2\x8d\xb4\nOTHER=1\nConfirmations\\Quit=-1\n");
    EXPECT_TRUE(regdeletevalue(u"QSET_T"));
    EXPECT_TRUE(regdeletevalue(u"NOT_THERE"));
    EXPECT_EQ(readfile(userfile), "# keep me\nOTHER=1\nConfirmations\\Quit=-1\n");
}

TEST_F(SettingsPosix, KeptValuesGoToTheSameFile) {
    writefile(userfile, "A=1\n");
    EXPECT_TRUE(regkeepstring(u"Printing\\HeaderText", u"page {PAGE}"));
    EXPECT_EQ(S(get_setting(u"Printing\\HeaderText", SET_USUAL)), u"page {PAGE}");
    EXPECT_TRUE(regkeepstring(u"Printing\\HeaderText", nullptr));
    EXPECT_EQ(readfile(userfile), "A=1\n");
    EXPECT_FALSE(regkeepstring(u"QSET_T", u"two\nlines"));
}

TEST_F(SettingsPosix, StoreWriteCreatesTheFolder) {
    EXPECT_TRUE(regwritestring(u"QSET_T", u"v"));
    EXPECT_EQ(readfile(userfile), "QSET_T=v\n");
}

TEST_F(SettingsPosix, StoreRefusesWhatALineCannotHold) {
    writefile(userfile, "A=1\n");
    EXPECT_FALSE(regwritestring(u"QSET_T", u"two\nlines"));
    EXPECT_FALSE(regwritestring(u"X=Y", u"v"));
    EXPECT_FALSE(regwritestring(u"", u"v"));
    EXPECT_EQ(readfile(userfile), "A=1\n");
}
#endif

TEST_F(Settings, AllocationFailureIsLimitError) {
#if defined(QUOREL_SANITIZE)
    GTEST_SKIP() << "the sanitizer's allocator ends the process instead of failing";
#else
    EXPECT_EQ(apl_catch([] { xmalloc(SIZE_MAX / 2, "test", 1); }), ERR_LIMIT);
    EXPECT_EQ(lasterr.msgno, 3);
    EXPECT_EQ(apl_catch([] {
                  void* p = xmalloc(16, "test", 1);
                  xrealloc(p, SIZE_MAX / 2, "test", 2);
              }),
              ERR_LIMIT);
    void* p = xmalloc(0, "test", 1);   // a zero-byte block is no failure
    std::free(p);
    p = zmalloc(64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<char*>(p)[63], 0);
    std::free(p);
#endif
}

}  // namespace
