// The editor's file commands on Windows: FA and OF reach the session's real
// "Save source file" and "Open source file" dialogs, answered by a helper
// thread that types the name, and the file chosen is written or read.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "appshell/sesscmd.h"
#include "dialogcloser_win32.h"
#include "editfixture.h"
#include "editor/editcmd.h"
#include "editor/srcfile.h"
#include "session/config.h"
#include "session/scriptfile.h"
#include "session/sesslog.h"
#include "winshell/winsesscmd.h"

namespace {

namespace fs = std::filesystem;

// What the helper thread saw in the dialog, and the name it types.
struct Seen {
    std::wstring title, choose;
};
Seen seen;

void look(HWND d) {
    seen.title = shownbox_title(d);
    SendMessageW(filenamefield(d), WM_SETTEXT, 0, LPARAM(seen.choose.c_str()));
}

class EditorSrcFileWin : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        keptcmd = sesscmdsvc;
        keptlog = logsvc;
        keptjwm = jwmsvc;
        keptconfig = devconfig;
        devconfig.confirmfix = devconfig.confirmabort = devconfig.confirmclose = 0;
        winsesscmd_install();
        jwmsvc = JwmWindowService{};
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        dir = fs::path(std::wstring(tmp) + L"qsrc" + std::to_wstring(GetCurrentProcessId()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        run(U"⎕FX 'r←foo x' 'r←x+1'");
        opename(u"foo", NC_FN);
        inwindow(JK_EDITOR);
    }
    void TearDown() override {
        sesscmdsvc = keptcmd;
        logsvc = keptlog;
        jwmsvc = keptjwm;
        devconfig = keptconfig;
        std::error_code ec;
        fs::remove_all(dir, ec);
        EditFixture::TearDown();
    }
    SessCmdServices keptcmd{};
    LogServices keptlog{};
    JwmWindowService keptjwm{};
    DevConfig keptconfig{};
    fs::path dir;

    // The command run with its dialog answered by OK after name is typed.
    void withdialog(int32_t code, const fs::path& name) {
        seen = Seen{};
        seen.choose = name.wstring();
        DialogCloser closer(IDOK, look);
        W out = 0;
        aplstarted = true;
        EXPECT_EQ(jedit_docommand(ref(), code, &out), 0);
        aplstarted = false;
        EXPECT_EQ(closer.answered(), 1) << code;
    }
    static std::string get(const fs::path& f) {
        std::ifstream i(f, std::ios::binary);
        if (!i) return "(none)";
        std::ostringstream s;
        s << i.rdbuf();
        return s.str();
    }
};

TEST_F(EditorSrcFileWin, SaveAsAndOpenGoThroughTheSourceFileDialogs) {
    const fs::path saved = dir / "foo.quorel";
    withdialog(CMD_FA, saved);
    EXPECT_EQ(seen.title, L"Save source file");
    EXPECT_EQ(get(saved), "r←foo x\nr←x+1\n");
    ASSERT_NE(jedit_srclink(ref()), nullptr);

    const fs::path read = dir / "in.quorel";
    std::ofstream(read, std::ios::binary) << "\xEF\xBB\xBF" "r←foo x\r\nr←x×2\r\n";
    withdialog(CMD_OF, read);
    EXPECT_EQ(seen.title, L"Open source file");
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x×2]");
    EXPECT_TRUE(fs::equivalent(fs::path(textof(jedit_srclink(ref())[SF_NAME])), read)) << "linked to the file read";
}

}  // namespace
