// The system-error dialog raised as the fatal-error path raises it: the
// report, the boxes each error code and MaxAplcores allow, and the answer and
// stored settings of Continue.
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "appshell/crashtext.h"
#include "appshell/w3task.h"
#include "dialogcloser_win32.h"
#include "state/settings.h"
#include "winshell/winsyserror.h"

namespace {

struct Seen {
    std::wstring caption, report, stack;
    bool checked[4], enabled[4];  // boxes 16, 32, 64, 128
    bool answered;
};
Seen seen;
const int BOXIDS[4] = {16, 32, 64, 128};
int tocheck;  // boxes the user checks before Continue

std::wstring text(HWND w) {
    wchar_t buf[8192];
    GetWindowTextW(w, buf, 8192);
    return buf;
}

void look(HWND d) {
    seen.caption = text(d);
    seen.report = text(GetDlgItem(d, 4097));
    seen.stack = text(GetDlgItem(d, 4099));
    for (int i = 0; i < 4; i++) {
        seen.checked[i] = IsDlgButtonChecked(d, BOXIDS[i]) == BST_CHECKED;
        seen.enabled[i] = IsWindowEnabled(GetDlgItem(d, BOXIDS[i]));
        // the user's choice: set or clear each box
        SendDlgItemMessageW(d, BOXIDS[i], BM_SETCHECK, tocheck & BOXIDS[i] ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    seen.answered = true;
}

class SysErrorDlg : public ::testing::Test {
protected:
    void SetUp() override {
        regkeepstring(u"CreateAplcoreOnSyserror", nullptr);
        regkeepstring(u"PassExceptionsToOpSys", nullptr);
    }
    void TearDown() override { SetUp(); }
    int raise(int code, int64_t maxcores, int check) {
        seen = Seen{};
        tocheck = check;
        DialogCloser closer(IDOK, look);
        return syserrordlg("Syserror: 7 ", "C:\\ws\\aplcore", code, maxcores);
    }
};

TEST_F(SysErrorDlg, BoxesFollowTheCodeAndMaxAplcores) {
    struct Case {
        const char* what;
        int code;
        int64_t maxcores;
        bool checked[4], enabled[4];
        const wchar_t* heading;
    } cases[] = {
        {"no aplcores: box unchecked and disabled", 7, 0, {false, false, false, false}, {false, false, false, true},
         L"A fatal error has occurred. Quorel APL cannot continue."},
        {"an ordinary fatal error", 7, 10000, {true, false, false, false}, {true, false, false, true},
         L"A fatal error has occurred. Quorel APL cannot continue."},
        {"a paging error: no pass-on", 900, 10000, {true, false, false, false}, {true, false, false, true},
         L"A paging error has occurred, probably because of a temporary network fault."},
        {"an exception: pass-on allowed", 996, 10000, {true, false, false, false}, {true, true, false, true},
         L"A fatal error has occurred."},
        {"an external library's exception: trappable allowed", 995, 10000, {true, false, false, false},
         {true, true, true, true}, L"An exception has occurred in an external DLL."},
    };
    for (const Case& c : cases) {
        SetUp();  // each from the unset settings: Continue stores the boxes
        EXPECT_EQ(raise(c.code, c.maxcores, 0), 0) << c.what;
        ASSERT_TRUE(seen.answered) << c.what;
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(seen.checked[i], c.checked[i]) << c.what << ", box " << BOXIDS[i];
            EXPECT_EQ(seen.enabled[i], c.enabled[i]) << c.what << ", box " << BOXIDS[i];
        }
        EXPECT_EQ(seen.report.rfind(c.heading, 0), 0u) << c.what;
    }
    EXPECT_NE(seen.report.find(L"\r\n\r\nSyserror: 7 \r\n\r\n"), std::wstring::npos);
    EXPECT_NE(seen.report.find(L"It may be possible to retrieve local variables"), std::wstring::npos);
    EXPECT_NE(seen.caption.find(L"(PID:" + std::to_wstring(GetCurrentProcessId()) + L") Version - 17.1.37353/64/"),
              std::wstring::npos)
        << seen.caption;
    EXPECT_EQ(seen.stack, L"APL Stack trace->\r\nFurther stack not available\r\n");
}

TEST_F(SysErrorDlg, ContinueAnswersTheBoxesAndStoresTwo) {
    EXPECT_EQ(raise(996, 10000, 16 | 32), 48);
    EXPECT_EQ(setting_int(u"CreateAplcoreOnSyserror", -1), 1);
    EXPECT_EQ(setting_int(u"PassExceptionsToOpSys", -1), 1);
    // and the next dialog starts from them
    EXPECT_EQ(raise(996, 10000, 0), 0);
    EXPECT_TRUE(seen.checked[0]);
    EXPECT_TRUE(seen.checked[1]);
    EXPECT_EQ(setting_int(u"CreateAplcoreOnSyserror", -1), 0);
    EXPECT_EQ(setting_int(u"PassExceptionsToOpSys", -1), 0);
    EXPECT_EQ(raise(995, 10000, 64 | 128), 64 | 128);
}

}  // namespace
