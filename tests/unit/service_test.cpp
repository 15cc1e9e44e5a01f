// The service's command line, its name, the status record SetServiceState
// changes and the failure text.
#include <string>

#include <gtest/gtest.h>

#include "appshell/service.h"

namespace {

std::u16string cmdline(const char16_t* module, const char16_t* line, size_t cap = 1024) {
    char16_t buf[1024];
    int64_t n = service_cmdline(module, line, buf, cap);
    if (n < 0) return u"<no room>";
    EXPECT_EQ(size_t(n), std::char_traits<char16_t>::length(buf));
    return buf;
}

TEST(ServiceCmdline, RunWordReplacesInstallWordAsItsOwnArgument) {
    struct Case {
        const char* what;
        const char16_t* line;
        const char16_t* expect;
    } cases[] = {
        {"plain", u"quorel.exe APL_ServiceInstall=QSvc",
         u"\"C:\\Program Files\\Q\\quorel.exe\"     APL_ServiceRun=QSvc RunAsService=1"},
        {"quoted program with blanks, other arguments kept",
         u"\"C:\\Program Files\\Q\\quorel.exe\" MAXWS=64M APL_ServiceInstall=MyService LOAD=x",
         u"\"C:\\Program Files\\Q\\quorel.exe\" MAXWS=64M     APL_ServiceRun=MyService LOAD=x RunAsService=1"},
        {"only as its own argument, not inside a value",
         u"q.exe LOAD=c:\\APL_ServiceInstall.dws APL_ServiceInstall=S",
         u"\"C:\\Program Files\\Q\\quorel.exe\" LOAD=c:\\APL_ServiceInstall.dws     APL_ServiceRun=S RunAsService=1"},
        {"a program path holding the word is not touched",
         u"C:\\APL_ServiceInstall\\q.exe APL_ServiceInstall=S",
         u"\"C:\\Program Files\\Q\\quorel.exe\"     APL_ServiceRun=S RunAsService=1"},
        {"no arguments", u"q.exe", u"\"C:\\Program Files\\Q\\quorel.exe\" RunAsService=1"},
    };
    for (const Case& c : cases) EXPECT_EQ(cmdline(u"C:\\Program Files\\Q\\quorel.exe", c.line), c.expect) << c.what;
}

TEST(ServiceCmdline, TooLongForTheBufferIsRefused) {
    // "\"m\" RunAsService=1" is 18 characters: it needs 19 with the terminator.
    EXPECT_EQ(cmdline(u"m", u"q.exe", 19), u"\"m\" RunAsService=1");
    EXPECT_EQ(cmdline(u"m", u"q.exe", 18), u"<no room>");
    EXPECT_EQ(cmdline(u"m", u"q.exe APL_ServiceInstall=S", 30), u"<no room>");
}

TEST(ServiceName, LongNamesBecomeEmpty) {
    char16_t out[SERVICENAMEMAX];
    std::u16string s499(499, u'a'), s500(500, u'a');
    service_name(s499.c_str(), out);
    EXPECT_EQ(std::u16string(out), s499);
    service_name(s500.c_str(), out);
    EXPECT_EQ(std::u16string(out), u"");
    service_name(u"QSvc", out);
    EXPECT_EQ(std::u16string(out), u"QSvc");
    service_name(nullptr, out);
    EXPECT_EQ(std::u16string(out), u"");
}

TEST(ServiceState, ReplacesLeadingFieldsOnly) {
    uint32_t st[SERVICESTATUSN] = {0x30, 4, 7, 0, 0, 0, 0};
    const int64_t three[] = {0x10, 1, 0};
    ASSERT_TRUE(service_setstate(st, three, 3));
    EXPECT_EQ(st[0], 0x10u);
    EXPECT_EQ(st[1], 1u);
    EXPECT_EQ(st[2], 0u);
    EXPECT_EQ(st[3], 0u);
    const int64_t seven[] = {0x30, 4, 7, 5, 6, 8, 9};
    ASSERT_TRUE(service_setstate(st, seven, 7));
    EXPECT_EQ(st[6], 9u);
    const int64_t eight[] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(service_setstate(st, eight, 8));
    const int64_t bad[] = {1, -1};
    EXPECT_FALSE(service_setstate(st, bad, 2));
    EXPECT_EQ(st[0], 0x30u) << "a refused argument changes nothing";
    EXPECT_EQ(st[1], 4u);
}

TEST(ServiceFail, TextNamesServiceActionApiAndCode) {
    char buf[256];
    service_failtext(buf, sizeof buf, u"QSvc", "removal", "OpenService", 1060);
    EXPECT_STREQ(buf, "Service QSvc removal failed: (OpenService failed, error code = 1060)");
}

}  // namespace
