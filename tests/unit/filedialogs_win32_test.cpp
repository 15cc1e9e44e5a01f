// The session's file dialogs shown for real and driven in-program by a
// helper thread: what each offers, its extension box turning the command
// into its twin, the chosen path taken whole; and I-beam 10001 through a
// themed pick that this test program exports as the resource library's.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "appshell/filedialogs.h"
#include "appshell/w3task.h"
#include "dialogcloser_win32.h"
#include "guiwinfixture.h"
#include "session/sesslog.h"
#include "sysfns/ibeamsvc.h"
#include "winshell/winfiledlg.h"
#include "winshell/winicons.h"

// The resource library's entry, as this program exports it for the test:
// it records its call and gives back "picked" with a code by mode.
int pickmode = -1;
std::wstring pickasked;
extern "C" __declspec(dllexport) int Themed_SelectFile(int open, int, wchar_t* name, int cap, int) {
    pickmode = open;
    pickasked = name;
    if (cap < 7) return -1;
    wcscpy(name, L"picked");
    return open ? 11 : 12;
}

namespace {

// What the helper thread saw in the dialog and does to it.
struct Seen {
    std::wstring title, name, folder, firsttype;
    int boxid = 0;      // the extension box looked at and toggled (0: none)
    int boxwas = -1;    // its state when shown; -1 when the dialog had no such box
    bool toggle = false;
    std::wstring choose;   // typed into the name field before the answer
};
Seen seen;

void look(HWND d) {
    seen.title = shownbox_title(d);
    wchar_t t[1024] = {};
    HWND field = filenamefield(d);
    SendMessageW(field, WM_GETTEXT, 1024, LPARAM(t));
    seen.name = t;
    t[0] = 0;
    SendMessageW(d, CDM_GETFOLDERPATH, 1024, LPARAM(t));
    seen.folder = t;
    if (HWND types = GetDlgItem(d, 0x470); types && SendMessageW(types, CB_GETLBTEXTLEN, 0, 0) < 1000) {
        t[0] = 0;
        SendMessageW(types, CB_GETLBTEXT, 0, LPARAM(t));
        seen.firsttype = t;
    }
    if (seen.boxid) {
        HWND child = FindWindowExW(d, nullptr, L"#32770", nullptr);
        HWND box = child ? GetDlgItem(child, seen.boxid) : nullptr;
        if (box) {
            seen.boxwas = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
            if (seen.toggle) {
                SendMessageW(box, BM_SETCHECK, seen.boxwas ? BST_UNCHECKED : BST_CHECKED, 0);
                SendMessageW(child, WM_COMMAND, MAKEWPARAM(seen.boxid, BN_CLICKED), LPARAM(box));
            }
        }
    }
    if (!seen.choose.empty()) SendMessageW(field, WM_SETTEXT, 0, LPARAM(seen.choose.c_str()));
}

class FileDialogsWin : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        winfiledlg_install();
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        dir = std::wstring(tmp) + L"qfd" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(dir.c_str(), nullptr);
        pick = dir + L"\\pick.vws";
        touch(pick);
    }
    void TearDown() override {
        DeleteFileW(pick.c_str());
        RemoveDirectoryW(dir.c_str());
        themedpick_hook = nullptr;
        logsvc.filedialog = nullptr;
        GuiWindowFixture::TearDown();
    }
    static void touch(const std::wstring& f) {
        HANDLE h = CreateFileW(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    static std::u32string u32(const std::wstring& s) {
        std::u32string r;
        for (size_t i = 0; i < s.size(); i++) {
            char32_t c = s[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size()) c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
            r += c;
        }
        return r;
    }
    // The dialog of command shown and answered: the command it gave and the path.
    static int show(int command, WPARAM answer, std::u32string* path, size_t cap = FILEDIALOGCAP) {
        static char32_t buf[FILEDIALOGCAP];
        buf[0] = U'?';
        int r;
        {
            DialogCloser closer(answer, look);
            r = wsfiledialog(nullptr, buf, cap, command);
            EXPECT_EQ(closer.answered(), 1) << command;
        }
        *path = buf;
        return r;
    }
    std::wstring dir, pick;
};

TEST_F(FileDialogsWin, TheExtensionBoxesTurnACommandIntoItsTwin) {
    struct Case {
        int command;
        int box;
        bool toggle;
        WPARAM answer;
        int boxwas;   // its state when shown
        int gives;    // the command that comes back
        const wchar_t* title;
    };
    const Case cases[] = {
        {FD_LOAD, FD_TWINBOX, true, IDOK, 1, FD_XLOAD, L"Load Workspace"},
        {FD_LOAD, FD_TWINBOX, false, IDOK, 1, FD_LOAD, L"Load Workspace"},
        {FD_XLOAD, FD_TWINBOX, true, IDOK, 0, FD_LOAD, L"XLoad Workspace"},
        {FD_COPY, FD_TWINBOX, true, IDCANCEL, 0, FD_PCOPY, L"Copy Workspace"},
        {FD_PCOPY, FD_TWINBOX, true, IDOK, 1, FD_COPY, L"PCopy Workspace"},
        // no box: the command stays
        {61449, FD_TWINBOX, true, IDOK, -1, 61449, L"Drop Workspace"},
    };
    for (const Case& c : cases) {
        seen = Seen{};
        seen.boxid = c.box;
        seen.toggle = c.toggle;
        seen.choose = pick;
        std::u32string path;
        EXPECT_EQ(show(c.command, c.answer, &path), c.gives) << c.command;
        EXPECT_EQ(seen.boxwas, c.boxwas) << c.command;
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(path, c.answer == IDOK ? u32(pick) : U"") << c.command;
        EXPECT_EQ(seen.firsttype.substr(0, 10), L"Workspaces") << c.command;
    }
}

TEST_F(FileDialogsWin, TheSaveBoxAsksForTheMarksToBeCleared) {
    for (bool check : {true, false}) {
        clearmarksflag = 1;
        seen = Seen{};
        seen.boxid = FD_CLEARBOX;
        seen.toggle = check;
        std::u32string path;
        EXPECT_EQ(show(FD_SAVE, IDCANCEL, &path), FD_SAVE);
        EXPECT_EQ(seen.boxwas, 0) << "unchecked when shown";
        EXPECT_EQ(clearmarksflag, int(check));
        EXPECT_EQ(path, U"");
    }
}

TEST_F(FileDialogsWin, OnlyAnOpenDialogAsksForAFileThatIsThere) {
    constexpr DWORD usual = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOTESTFILECREATE |
                            OFN_ENABLESIZING;
    constexpr DWORD box = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_EXPLORER | OFN_LONGNAMES;
    struct Case {
        int command;
        bool extension;
        DWORD flags;
    };
    const Case cases[] = {
        {FD_LOAD, true, usual | OFN_FILEMUSTEXIST | box},
        {FD_LOAD, false, usual | OFN_FILEMUSTEXIST},
        {FD_SAVE, true, usual | box},
        {FD_SAVE, false, usual},
        {FD_COPY, true, usual | OFN_FILEMUSTEXIST | box},
        {61449, false, usual | OFN_FILEMUSTEXIST},
        {61456, false, usual | OFN_FILEMUSTEXIST},
        {61458, false, usual},
        {61562, false, usual | OFN_FILEMUSTEXIST},
        {61564, false, usual},
        {61532, false, usual | OFN_FILEMUSTEXIST},
        {61534, false, usual},
    };
    for (const Case& c : cases) EXPECT_EQ(filedialogflags(*filedialogrow(c.command), c.extension), c.flags) << c.command;
}

TEST_F(FileDialogsWin, ADialogWithoutTheSaveBoxAsksForNoClearing) {
    clearmarksflag = 1;
    seen = Seen{};
    std::u32string path;
    show(61458, IDCANCEL, &path);
    EXPECT_EQ(clearmarksflag, 0);
}

TEST_F(FileDialogsWin, ALoadOffersTheWorkspaceByItsNameInItsFolder) {
    run(U"⎕WSID←'" + u32(dir) + U"\\test'");
    seen = Seen{};
    std::u32string path;
    show(FD_LOAD, IDCANCEL, &path);
    EXPECT_EQ(seen.name, L"test.vws");
    EXPECT_EQ(seen.folder, dir);
    // the caption template frames the title
    run(U"⎕WSID←'CLEAR WS'");
    const char16_t* given[] = {u"Captions\\FILEOPEN=Quorel: {TITLE}"};
    setcmditems(1, given);
    seen = Seen{};
    show(61456, IDCANCEL, &path);
    setcmditems(0, nullptr);
    EXPECT_EQ(seen.title, L"Quorel: Load Session");
    EXPECT_EQ(seen.name, L"def.vse") << "in the Documents folder without a session file";
    EXPECT_EQ(seen.firsttype.substr(0, 7), L"Session");
}

TEST_F(FileDialogsWin, AChosenPathIsTakenWholeOrNotAtAll) {
    // a character beyond 16 bits comes back as one character
    std::wstring odd = dir + L"\\a\xD801\xDC10.vws";
    touch(odd);
    struct Case {
        std::wstring choose;
        size_t cap;
        std::u32string gives;
    };
    const Case cases[] = {
        {odd, FILEDIALOGCAP, u32(odd)},
        {pick, pick.size() + 1, u32(pick)},
        // one short of its 0: never cut
        {pick, pick.size(), U""},
    };
    for (const Case& c : cases) {
        seen = Seen{};
        seen.choose = c.choose;
        std::u32string path;
        show(FD_LOAD, IDOK, &path, c.cap);
        EXPECT_EQ(path, c.gives) << c.cap;
    }
    DeleteFileW(odd.c_str());
}

TEST_F(FileDialogsWin, TheThemedPickIsTheResourceLibrarysEntry) {
    HMODULE saved = reslibrary;
    reslibrary = GetModuleHandleW(nullptr);
    EXPECT_TRUE(holds(U"(11 'picked')≡10001⌶'C:\\ws\\a.vws'"));
    EXPECT_EQ(pickmode, 1);
    EXPECT_EQ(pickasked, L"C:\\ws\\a.vws");
    EXPECT_TRUE(holds(U"(12 'picked')≡0(10001⌶)''"));
    EXPECT_EQ(pickmode, 0);
    EXPECT_TRUE(holds(U"(11 'picked')≡1(10001⌶)''"));
    EXPECT_EQ(pickmode, 1);
    // a library without the entry: nothing chosen
    reslibrary = GetModuleHandleW(L"kernel32.dll");
    EXPECT_TRUE(holds(U"(0 '')≡10001⌶'x'"));
    reslibrary = saved;
}

}  // namespace
