// The About box's texts: version text, build identifier, addresses, links.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "appshell/about.h"
#include "appshell/w3task.h"
#include "state/services.h"

namespace {

class About : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("QuorelWebSite");
        unsetenv("QuorelEmailAddress");
        setenv("INIFILE", "/nonexistent/quorel-about/settings", 1);
        regbasereset();
    }
    void TearDown() override {
        unsetenv("QuorelWebSite");
        unsetenv("QuorelEmailAddress");
        unsetenv("INIFILE");
        buildresourceword = nullptr;
        regbasereset();
    }
};

std::u16string text(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }
std::u16string hex8(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08x", v);
    return text(b);
}

TEST_F(About, VersionTextHasThreeLines) {
    char16_t buf[1024];
    size_t n = versiontext(buf, 1024, nullptr);
    std::u16string want = u"Version: 17.1.37353.0 64 Unicode\r\nCreated: Nov 27 2019 at 19:41:54\r\nBuild ID: " +
                          hex8(exechecksum());
    EXPECT_EQ(std::u16string(buf, n), want);
    EXPECT_EQ(std::u16string(versionline), u"Version: 17.1.37353.0 64 Unicode");
    n = versiontext(buf, 1024, u"Created: today");
    EXPECT_EQ(std::u16string(buf, n).substr(34, 16), u"Created: today\r\n") << "the caller's creation text";
    n = versiontext(buf, 12, nullptr);
    EXPECT_EQ(std::u16string(buf), u"Version: 17") << "cut to the buffer, 0-ended";
}

TEST_F(About, BuildIdPrefersANonZeroResourceWord) {
    EXPECT_EQ(buildid(), exechecksum());
    buildresourceword = [] { return 0u; };
    EXPECT_EQ(buildid(), exechecksum()) << "a zero word counts as none";
    buildresourceword = [] { return 0xABCD0012u; };
    EXPECT_EQ(buildid(), 0xABCD0012u);
    char16_t buf[1024];
    versiontext(buf, 1024, nullptr);
    EXPECT_NE(std::u16string(buf).find(u"Build ID: abcd0012"), std::u16string::npos) << "lower-case hex";
}

TEST_F(About, AddressSettingsOnlyWhenTheyFit) {
    char16_t site[80], mail[40];
    websiteaddress(site, 80);
    supportaddress(mail, 40);
    std::u16string ownsite = site, ownmail = mail;
    EXPECT_FALSE(ownsite.empty());
    EXPECT_NE(ownmail.find(u'@'), std::u16string::npos);
    struct Case {
        size_t length;
        bool shown;
    } cases[] = {{77, true}, {78, false}, {1, true}};
    for (const Case& c : cases) {
        std::string v(c.length, 'w');
        setenv("QuorelWebSite", v.c_str(), 1);
        websiteaddress(site, 80);
        EXPECT_EQ(std::u16string(site), c.shown ? text(v.c_str()) : ownsite) << c.length << " characters";
    }
    setenv("QuorelEmailAddress", std::string(37, 'm').c_str(), 1);
    supportaddress(mail, 40);
    EXPECT_EQ(std::u16string(mail).size(), 37u);
    setenv("QuorelEmailAddress", std::string(38, 'm').c_str(), 1);
    supportaddress(mail, 40);
    EXPECT_EQ(std::u16string(mail), ownmail);
    setenv("QuorelEmailAddress", "", 1);
    supportaddress(mail, 40);
    EXPECT_EQ(std::u16string(mail), ownmail) << "empty counts as unset";
}

TEST_F(About, OnlyWebAndMailLinksOpen) {
    struct Case {
        const char16_t* text;
        AboutLink kind;
        const char16_t* out;
    } cases[] = {
        {u"http://a.example/x", AL_WEB, u"http://a.example/x"},
        {u"https://a.example", AL_WEB, u"https://a.example"},
        {u"www.quorel.dev", AL_WEB, u"http://www.quorel.dev"},
        {u"mailto:help@a.example", AL_MAIL, u"help@a.example"},
        {u"help@a.example", AL_MAIL, u"help@a.example"},
        {u"file:///c:/windows/system32/calc.exe", AL_NONE, u""},
        {u"c:\\windows\\system32\\cmd.exe", AL_NONE, u""},
        {u"javascript:alert(1)", AL_NONE, u""},
        {u"HTTP://upper.example", AL_NONE, u""},
        {u"", AL_NONE, u""},
    };
    for (const Case& c : cases) {
        char16_t out[256];
        EXPECT_EQ(aboutlink(c.text, out, 256), c.kind) << std::string(c.text, c.text + std::u16string(c.text).size());
        EXPECT_EQ(std::u16string(out), c.out);
    }
}

TEST_F(About, MailLinkQuotesTheVersion) {
    char16_t link[2048];
    ASSERT_GT(mailversionlink(u"sales@a.example", link, 2048), 0u);
    std::u16string s = link;
    std::u16string head = u"mailto:sales@a.example?subject=Quorel Sales Query&body=re: Version: 17.1.37353.0 64 "
                          u"Unicode. Created: Nov 27 2019 at 19:41:54. Build ID: ";
    EXPECT_EQ(s.substr(0, head.size()), head);
    EXPECT_EQ(s.substr(s.size() - 6), u"%0A%0A") << "two encoded line feeds and nothing after";
    ASSERT_GT(mailversionlink(u"help@a.example", link, 2048), 0u);
    s = link;
    EXPECT_EQ(s.substr(0, 52), u"mailto:help@a.example?subject=Quorel Support Query&b");
    EXPECT_EQ(s.find(u"%0A"), std::u16string::npos);
    EXPECT_EQ(mailversionlink(u"help@a.example", link, 40), 0u) << "a link that does not fit";
}

}  // namespace
