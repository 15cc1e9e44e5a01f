// The Windows half of the platform layer, where its mechanisms differ from the
// POSIX ones: the settings store on the registry, faults through the vectored
// exception handler, the bound option word and piped input with CR LF.
#include <windows.h>
#include <aclapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>
#include <string>

#include <gtest/gtest.h>

#include "appshell/w3task.h"
#include "memory/fatal.h"
#include "platform/penv.h"
#include "platform/pposix.h"
#include "platform/psignal.h"
#include "format/utf.h"
#include "memory/wsinit.h"
#include "state/settings.h"
#include "sysfns/quadcons.h"
#include "winshell/winbox.h"
#include "wsfixture.h"

namespace {

std::u16string S(const char16_t* s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

// ---- the settings store ------------------------------------------------------------------

// Each test gets its own key under HKEY_CURRENT_USER, named by INIFILE.
class Registry : public ::testing::Test {
protected:
    wchar_t key[64];
    char key8[64];

    void SetUp() override {
        std::snprintf(key8, sizeof key8, "Software\\QuorelTest%lu", GetCurrentProcessId());
        for (size_t i = 0; i <= std::strlen(key8); i++) key[i] = wchar_t(key8[i]);
        RegDeleteTreeW(HKEY_CURRENT_USER, key);
        unsetenv("QSET_T");
        unsetenv("INIFILE");
        regbasereset();
        setcmditems(0, nullptr);
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, key);
        unsetenv("INIFILE");
        regbasereset();
    }
    void put(const wchar_t* subkey, const wchar_t* name, DWORD type, const void* data, DWORD size) {
        std::wstring k = key;
        if (*subkey) k += std::wstring(L"\\") + subkey;
        HKEY h;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, k.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(h, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(h);
    }
    void usekey() {
        setenv("INIFILE", key8, 1);
        regbasereset();
    }
};

TEST_F(Registry, ValuesUnderTheKeyThatInifileNamesAreRead) {
    const wchar_t text[] = L"from the registry \u2373";
    put(L"", L"QSET_T", REG_SZ, text, sizeof text);
    DWORD n = 42;
    put(L"", L"QSET_N", REG_DWORD, &n, sizeof n);
    put(L"Confirmations", L"X", REG_SZ, L"1", 4);
    usekey();
    EXPECT_EQ(S(get_setting(u"QSET_T", 23)), u"from the registry \u2373");
    EXPECT_EQ(S(get_setting(u"qset_n", 23)), u"42");
    EXPECT_EQ(S(get_setting(u"Confirmations\\X", 23)), u"1");
    EXPECT_EQ(S(get_setting(u"INIFILE", 23)), std::u16string(key8, key8 + std::strlen(key8)));
}

TEST_F(Registry, WithoutInifileTheBaseIsTheBlankKeyAndTheDefaultHolds) {
    EXPECT_STREQ(regbase(), " ");
    EXPECT_EQ(get_setting(u"QSET_T", 23), nullptr);
    usekey();
    EXPECT_EQ(get_setting(u"QSET_T", 23), nullptr);   // the key holds no such value
}

// The session is chosen after the first settings are read (RunAsService):
// the base those reads used is not the one a session then gets.
TEST_F(Registry, ASessionChosenAfterAReadHasTheProductKey) {
    EXPECT_STREQ(regbase(), " ");
    EXPECT_EQ(get_setting(u"QSET_T", 23), nullptr);
    sessionless = false;
    EXPECT_STREQ(regbase(), "SOFTWARE\\Quorel\\Quorel Vessa-64 17.1 Unicode");
    regbasesettle();
    sessionless = true;
    EXPECT_STREQ(regbase(), "SOFTWARE\\Quorel\\Quorel Vessa-64 17.1 Unicode") << "settled at the start";
}

TEST_F(Registry, TheEnvironmentComesBeforeTheRegistry) {
    put(L"", L"QSET_T", REG_SZ, L"reg", 8);
    usekey();
    setenv("QSET_T", "env", 1);
    EXPECT_EQ(S(get_setting(u"QSET_T", 23)), u"env");
    unsetenv("QSET_T");
}

TEST_F(Registry, WithoutASessionNothingIsWritten) {
    usekey();
    EXPECT_TRUE(regwritestring(u"QSET_W", u"x"));
    EXPECT_TRUE(regwriteint(u"QSET_I", 5));
    HKEY h;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h), ERROR_SUCCESS);
}

// What the user confirmed in a dialog is kept all the same, under the
// value path's subkeys, and read back as any setting is.
TEST_F(Registry, KeptValuesAreWrittenEvenWithoutASession) {
    usekey();
    EXPECT_TRUE(regkeepstring(u"Printing\\HeaderText", u"page {PAGE} \u2373"));
    EXPECT_TRUE(regkeepstring(u"QSET_K", u"top"));
    EXPECT_EQ(S(get_setting(u"Printing\\HeaderText", 23)), u"page {PAGE} \u2373");
    EXPECT_EQ(S(get_setting(u"QSET_K", 23)), u"top") << "a value of the base key itself";
    wchar_t v[64] = L"";
    DWORD size = sizeof v;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, (std::wstring(key) + L"\\Printing").c_str(), L"HeaderText",
                           RRF_RT_REG_SZ, nullptr, v, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(v), L"page {PAGE} \u2373");
    EXPECT_TRUE(regkeepstring(u"Printing\\HeaderText", u"")) << "an empty text";
    EXPECT_EQ(get_setting(u"Printing\\HeaderText", 23), nullptr) << "empty means the default";
    EXPECT_TRUE(regkeepstring(u"Printing\\HeaderText", nullptr));
    EXPECT_TRUE(regkeepstring(u"Printing\\HeaderText", nullptr)) << "a value not there counts as deleted";
    size = sizeof v;
    EXPECT_NE(RegGetValueW(HKEY_CURRENT_USER, (std::wstring(key) + L"\\Printing").c_str(), L"HeaderText",
                           RRF_RT_REG_SZ, nullptr, v, &size),
              ERROR_SUCCESS);
}

// With a development session the shortcuts, binary values, deletions and
// confirmations act on the registry.
class SessionRegistry : public Registry {
protected:
    void SetUp() override {
        Registry::SetUp();
        sessionless = false;
        usekey();
    }
    void TearDown() override {
        sessionless = true;
        Registry::TearDown();
    }
    DWORD typeof_(const wchar_t* subkey, const wchar_t* name) {
        DWORD type = 0;
        std::wstring k = key;
        if (*subkey) k += std::wstring(L"\\") + subkey;
        if (RegGetValueW(HKEY_CURRENT_USER, k.c_str(), name, RRF_RT_ANY, &type, nullptr, nullptr) != ERROR_SUCCESS)
            return 0;
        return type;
    }
};

TEST_F(SessionRegistry, TextsNumbersAndDeletionsReachTheRegistry) {
    EXPECT_TRUE(regwritestring(u"Sub\\QSET_W", u"x \u2373"));
    EXPECT_TRUE(regwriteint(u"QSET_I", -5));
    EXPECT_EQ(S(get_setting(u"Sub\\QSET_W", 23)), u"x \u2373");
    EXPECT_EQ(S(get_setting(u"QSET_I", 23)), u"-5");
    EXPECT_EQ(typeof_(L"", L"QSET_I"), DWORD(REG_SZ)) << "numbers are kept as decimal text";
    EXPECT_TRUE(regdeletevalue(u"Sub\\QSET_W"));
    EXPECT_EQ(get_setting(u"Sub\\QSET_W", 23), nullptr);
    EXPECT_TRUE(regdeletevalue(u"Sub\\QSET_W")) << "a value not there counts as deleted";
}

TEST_F(SessionRegistry, BinaryValuesHoldArraysOfIntegers) {
    const int32_t order[] = {2, 0, 1, -7};
    EXPECT_TRUE(regwritebinary(u"Names\\ColumnsOrder", order, 4));
    EXPECT_EQ(typeof_(L"Names", L"ColumnsOrder"), DWORD(REG_BINARY));
    EXPECT_EQ(regreadbinary(u"Names\\ColumnsOrder", nullptr, 0), 16u) << "the size it needs";
    int32_t back[4] = {};
    EXPECT_EQ(regreadbinary(u"Names\\ColumnsOrder", back, 4), 16u);
    for (int i = 0; i < 4; i++) EXPECT_EQ(back[i], order[i]) << i;
    EXPECT_EQ(regreadbinary(u"Names\\ColumnsWidths", back, 4), 0u) << "no such value";
    // a text is no binary value
    EXPECT_TRUE(regwritestring(u"Names\\Text", u"abcdefgh"));
    EXPECT_EQ(regreadbinary(u"Names\\Text", back, 4), 0u);
}

TEST_F(SessionRegistry, AConfirmationIsKeptReadAndForgotten) {
    confirmwrite(L"QTestAsk", 6);
    EXPECT_EQ(confirmread(L"QTestAsk"), 6);
    EXPECT_TRUE(confirmdelete(L"QTestAsk"));
    EXPECT_EQ(confirmread(L"QTestAsk"), 0);
    EXPECT_EQ(typeof_(L"Confirmations", L"QTestAsk"), 0u);
}

TEST_F(SessionRegistry, AFailedWriteIsReportedWithTheValueAndTheSection) {
    // no key name may be this long
    std::u16string path = std::u16string(300, u'k') + u"\\V";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(regwritestring(path.c_str(), u"x"));
    EXPECT_FALSE(regwritebinary(path.c_str(), nullptr, 0));
    std::string line = "Could not add V to the registry section HKEY_CURRENT_USER\\" + std::string(key8) + ".\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
}

TEST_F(SessionRegistry, WithASessionTheDefaultBaseIsTheProductsKey) {
    unsetenv("INIFILE");
    regbasereset();
    EXPECT_STREQ(regbase(), "SOFTWARE\\Quorel\\Quorel Vessa-64 17.1 Unicode");
    sessionless = true;
    regbasereset();
    EXPECT_STREQ(regbase(), " ");
}

TEST_F(Registry, WithoutASessionBinaryValuesAndDeletionsDoNothing) {
    put(L"", L"QSET_T", REG_SZ, L"kept", 10);
    usekey();
    const int32_t v[] = {1};
    EXPECT_FALSE(regwritebinary(u"QSET_B", v, 1));
    EXPECT_FALSE(regdeletevalue(u"QSET_T"));
    EXPECT_FALSE(confirmdelete(L"QSET_T"));
    EXPECT_EQ(S(get_setting(u"QSET_T", 23)), u"kept");
    HKEY h;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h), ERROR_SUCCESS);
    EXPECT_NE(RegQueryValueExW(h, L"QSET_B", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(h);
}

TEST(UserFiles, TheFolderIsInsideDocuments) {
    wchar_t docs[MAX_PATH + 1];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, docs, CSIDL_PERSONAL, TRUE));
    char docs8[1024];
    ASSERT_NE(native_from16(reinterpret_cast<char16_t*>(docs), wcslen(docs), docs8, sizeof docs8), SIZE_MAX);
    std::string files = std::string(docs8) + "\\Quorel APL-64 17.1 Unicode Files";
    EXPECT_EQ(std::string(userfilesdir()), files);
    ASSERT_TRUE(makeuserdirs());
    DWORD a = GetFileAttributesA((files + "\\Code").c_str());
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY));
    RemoveDirectoryA((files + "\\Code").c_str());
    RemoveDirectoryA(files.c_str());
}

// ---- the user's name -------------------------------------------------------------------------

class UserName : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        wsfresh();
    }
};

TEST_F(UserName, IsTheSystemsNameCachedInTheRootArea) {
    wchar_t w[257];
    DWORD n = 257;
    ASSERT_TRUE(GetUserNameW(w, &n));
    W* v = username();
    ASSERT_EQ(prank(v), 1u);
    std::u16string got;
    for (UW i = 0; i < pocketcount(v); i++) got += char16_t(charat(v, i));
    EXPECT_EQ(got, std::u16string(reinterpret_cast<char16_t*>(w), n - 1));   // n counts the terminator
    EXPECT_EQ(A(username()), A(v));   // the same pocket again
}

// ---- program entry -------------------------------------------------------------------------

TEST(Entry, AProgramWithoutTheResourceHasOptionWordZero) {
    uint32_t w = 99;
    EXPECT_TRUE(penv_optionword(&w));
    EXPECT_EQ(w, 0u);
}

// ---- piped input ---------------------------------------------------------------------------

TEST(PipedInput, CrLfReadsAsLfAcrossReads) {
    int fds[2];
    ASSERT_EQ(_pipe(fds, 4096, _O_BINARY), 0);
    const char text[] = "1+2\r\n3\r";
    ASSERT_EQ(_write(fds[1], text, sizeof text - 1), int(sizeof text - 1));
    ASSERT_EQ(_write(fds[1], "\nx\ry", 4), 4);
    _close(fds[1]);
    std::string got;
    char buf[5];
    for (ssize_t k; (k = pposix_read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(k));
    _close(fds[0]);
    EXPECT_EQ(got, "1+2\n3\nx\ry");   // a CR that is not before an LF stays
}

// ---- faults --------------------------------------------------------------------------------

void violate() { *static_cast<volatile int*>(nullptr) = 1; }

std::string slurp(const std::string& path) {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
}

class Faults : public WsFixture {
protected:
    std::string dir;
    void SetUp() override {
        WsFixture::SetUp();
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        // One name for the test and the process that its death test starts.
        dir = std::string(tmp) + "quorelfault-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        DeleteFileA((dir + "\\core1.bin").c_str());   // left by an earlier run
        CreateDirectoryA(dir.c_str(), nullptr);
        unsetenv("MAXAPLCORES");
        setenv("APLCORENAME", (dir + "\\core*.bin").c_str(), 1);
    }
    void TearDown() override {
        DeleteFileA((dir + "\\core1.bin").c_str());
        RemoveDirectoryA(dir.c_str());
        unsetenv("APLCORENAME");
        WsFixture::TearDown();
    }
};

TEST_F(Faults, AccessViolationWritesTheCrashFileAndEndsWithThree) {
    EXPECT_EXIT(
        {
            crash_install(fault_report);
            violate();
        },
        testing::ExitedWithCode(3), "An aplcore file .*core1.bin\" has been created");
    std::string f = slurp(dir + "\\core1.bin");
    ASSERT_FALSE(f.empty());
    EXPECT_NE(f.find("!ExceptionCode:                   0xc0000005\n"), std::string::npos);
    EXPECT_NE(f.find("!Rip:"), std::string::npos);
}

TEST_F(Faults, TheCrashFileIsNeverOverwritten) {
    int fd = crash_create((dir + "\\taken").c_str());
    EXPECT_GE(fd, 0);
    errno = 0;
    EXPECT_EQ(crash_create((dir + "\\taken").c_str()), -1);
    EXPECT_EQ(errno, EEXIST);
    crash_close(fd);
    EXPECT_TRUE(DeleteFileA((dir + "\\taken").c_str()));
}

// Owner-only: one entry of a protected list, full access for the user the
// process runs as, who may also remove the file (an entry for the OWNER
// RIGHTS SID left files that Wine would let nobody remove).
TEST_F(Faults, TheCrashFileIsTheUsersAloneAndTheUserMayRemoveIt) {
    std::string path = dir + "\\mine";
    int fd = crash_create(path.c_str());
    ASSERT_GE(fd, 0);
    crash_close(fd);
    PSECURITY_DESCRIPTOR sd = nullptr;
    PACL dacl = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                    nullptr, &sd),
              DWORD(ERROR_SUCCESS));
    ASSERT_NE(dacl, nullptr);
    HANDLE token;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    alignas(8) BYTE user[256];
    DWORD n;
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user, sizeof user, &n));
    CloseHandle(token);
    // Wine reads the list back from the file's modes, with an entry of its
    // own for the group: the user's entry is what counts.
    bool userfull = false;
    for (DWORD i = 0; i < dacl->AceCount; i++) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, reinterpret_cast<void**>(&ace)));
        if (ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            EqualSid(&ace->SidStart, reinterpret_cast<TOKEN_USER*>(user)->User.Sid))
            userfull = (ace->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
    }
    EXPECT_TRUE(userfull);
    LocalFree(sd);
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

TEST(CrashProtectedWin32, AFaultInsideReturnsFalse) {
    crash_install(fault_report);
    EXPECT_FALSE(crash_protected([](void*) { violate(); }, nullptr));
    EXPECT_TRUE(crash_protected([](void*) {}, nullptr));
    EXPECT_FALSE(crash_protected([](void*) { violate(); }, nullptr));   // the handler still works
}

}  // namespace
