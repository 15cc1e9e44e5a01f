// The help system's gateway and menu, through capturing viewer entries.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "appshell/help.h"
#include "appshell/w3task.h"
#include "session/config.h"

namespace {

struct Call {
    std::u16string file;
    uint32_t command;
    uintptr_t data;
    int calls;
};
Call viewer, opener;

intptr_t fakeviewer(void*, const char16_t* file, uint32_t command, uintptr_t data) {
    viewer = {file, command, data, viewer.calls + 1};
    return 7;
}
intptr_t fakeopener(void*, const char16_t*, const char16_t* file, const char16_t*, const char16_t*, int show) {
    opener = {file, uint32_t(show), 0, opener.calls + 1};
    return 33;
}

class Help : public testing::Test {
protected:
    void SetUp() override {
        setenv("INIFILE", "/nonexistent/quorel-help/settings", 1);
        setenv("QUORELHELPDIR", "C:\\apl", 1);
        unsetenv("ExternalHelpURL");
        regbasereset();
        devconfig.useexternalhelp = 1;   // as start-up reads it when unset
        saved = {htmlhelpentry, shellopenentry};
        htmlhelpentry = fakeviewer;
        shellopenentry = fakeopener;
        viewer = opener = {};
    }
    void TearDown() override {
        htmlhelpentry = saved.first;
        shellopenentry = saved.second;
        unsetenv("QUORELHELPDIR");
        unsetenv("ExternalHelpURL");
        unsetenv("INIFILE");
        devconfig.useexternalhelp = 1;
        regbasereset();
    }
    std::pair<HtmlHelpEntry, ShellOpenEntry> saved;
};

TEST_F(Help, MenuCommandsOpenTheirPages) {
    struct Case {
        int command;
        const char16_t* file;
    } cases[] = {
        {HELPCMD_LANG, u"C:\\apl\\quorel.chm::/Language/Introduction/Language Elements.htm"},
        {HELPCMD_SESSION, u"C:\\apl\\quorel.chm"},
        {HELPCMD_GUI, u"C:\\apl\\quorel.chm::/GUI/SummaryTables/GUIOverview.htm"},
        {HELPCMD_RELNOTES, u"C:\\apl\\quorel.chm::/relnotes17.1/Key Features.htm"},
        {HELPCMD_LICENCE, u"C:\\apl\\quorel.chm::/MiscPages/Licences Overview.htm"},
    };
    for (const Case& c : cases) {
        viewer = {};
        helpmenu(c.command);
        EXPECT_EQ(viewer.calls, 1) << c.command;
        EXPECT_EQ(viewer.file, c.file) << c.command;
        EXPECT_EQ(viewer.command, uint32_t(HELP_SHOWPAGE));
    }
    viewer = {};
    helpmenu(-1);
    EXPECT_EQ(viewer.calls, 0) << "the close request leaves the viewer as it is";
}

TEST_F(Help, GatewayCommands) {
    helpfile(0);
    EXPECT_EQ(helpcommand(nullptr, HELP_CLOSE, 0), 0);
    EXPECT_EQ(viewer.calls, 0);
    EXPECT_EQ(helpcommand(nullptr, HELP_POPUP, 1234), 7);
    EXPECT_EQ(viewer.file, u"C:\\apl\\quorel.chm::/dialogs.txt");
    EXPECT_EQ(viewer.data, 1234u) << "the control's text number";
    EXPECT_EQ(helpcommand(nullptr, HELP_TOPICDATA, 99), 7);
    EXPECT_EQ(viewer.file, u"C:\\apl\\quorel.chm");
    EXPECT_EQ(viewer.data, 99u);
    EXPECT_EQ(helpcommand(nullptr, 42, 5), 7) << "an unknown command goes on to the viewer";
    EXPECT_EQ(viewer.command, 42u);
    setenv("QUORELHELPDIR", "D:/h/", 1);
    EXPECT_EQ(std::u16string(helpfile(4)), u"D:/h/dialogs.chm");
    EXPECT_EQ(std::u16string(helpfile(-1)), u"D:/h/");
    EXPECT_EQ(helpopen(u"other.chm::/x.htm"), 7);
    EXPECT_EQ(viewer.file, u"D:/h/other.chm::/x.htm");
}

TEST_F(Help, WordsShowTheirPagesOrGoOutside) {
    char16_t rho[] = u"⍴";
    EXPECT_EQ(helpword(rho), uint32_t(HK_SYMBOL));
    EXPECT_EQ(viewer.file, u"C:\\apl\\quorel.chm::/Language/Symbols/Rho.htm");
    char16_t io[] = u"⎕io";
    int32_t index;
    EXPECT_EQ(helpkind(io, &index), uint32_t(HK_SYSVAR));
    EXPECT_EQ(std::u16string(io), u"⎕IO") << "upper-cased in place";
    char16_t word[] = u"zzzq";
    setenv("ExternalHelpURL", "http://x.example/%s", 1);
    EXPECT_EQ(helpword(word), 0u);
    EXPECT_EQ(opener.file, u"http://x.example/zzzq");
    EXPECT_EQ(opener.command, 5u) << "shown with SW_SHOW";
    opener = {};
    devconfig.useexternalhelp = 0;
    helpword(word);
    EXPECT_EQ(opener.calls, 0) << "UseExternalHelp 0";
}

TEST_F(Help, ExternalAddressesThatDoNotFitOpenNothing) {
    char16_t out[1024];
    setenv("ExternalHelpURL", ("http://x.example/" + std::string(1000, 'p') + "%s").c_str(), 1);
    EXPECT_GT(externalhelpurl(u"ab", out, 1024), 0u);
    std::u16string big(400, u'⍴');   // nine bytes encoded each
    EXPECT_EQ(externalhelpurl(big.c_str(), out, 1024), 0u) << "never a cut address";
    setenv("ExternalHelpURL", std::string(1024, 'p').c_str(), 1);
    EXPECT_EQ(externalhelpurl(u"ab", out, 1024), 0u) << "an over-long template counts as empty";
    setenv("ExternalHelpURL", "%d%x%n%s%s", 1);
    ASSERT_GT(externalhelpurl(u"a b", out, 1024), 0u);
    EXPECT_EQ(std::u16string(out), u"%d%x%na%20b%s") << "no format but the one %s";
}

}  // namespace
