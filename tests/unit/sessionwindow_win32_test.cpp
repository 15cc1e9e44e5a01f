// The development edition's session window, in the program itself: started
// as from the shell (no standard handles), typed into, closed; and a
// run-time application that uses the session.  The session window's own
// procedure over a session model in this process: scrolling, the wheel, the
// presses that select, the strips past the whole cells.
#include <windows.h>
#include <imm.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/cells.h"
#include "appshell/kbqueue.h"
#include "appshell/w3task.h"
#include "editor/editgeom.h"
#include "editor/editwin_win32.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/jwmsession.h"
#include "guiwinsetup.h"
#include "schemesandbox_win32.h"
#include "session/editbyname.h"
#include "session/selrec.h"
#include "session/sesskeys.h"
#include "session/sessmouse.h"
#include "session/sessview.h"
#include "sessmodel.h"
#include "winshell/selcapture.h"
#include "winshell/wincells.h"
#include "winshell/winselrec.h"
#include "winshell/winsesskeys.h"
#include "winshell/winsessmouse.h"
#include "winshell/winsession.h"
#include "tools/schemes_win32.h"
#include "winshell/winutil.h"

namespace {

std::wstring programpath() {
    std::string p = std::string("Z:") + QUOREL_PROGRAM;
    return std::wstring(p.begin(), p.end());
}

// Start program with no standard handles, as the shell starts it, with the
// show command show; pop-ups suppressed when quiet is set; the session's log
// in the file log when given.
bool startprogram(const std::wstring& path, WORD show, bool quiet, PROCESS_INFORMATION* pi,
                  const wchar_t* log = nullptr) {
    std::wstring line = L"\"" + path + L"\"";
    SetEnvironmentVariableW(L"QUOREL_NOPOPUPS", quiet ? L"1" : nullptr);
    SetEnvironmentVariableW(L"LOG_FILE", log);
    // the settings under a key of the test's own
    SetEnvironmentVariableW(L"INIFILE", L"Software\\QuorelTests\\SessionWindow");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // null standard handles
    si.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    si.wShowWindow = show;

    BOOL made = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                               &si, pi);
    SetEnvironmentVariableW(L"QUOREL_NOPOPUPS", nullptr);
    SetEnvironmentVariableW(L"INIFILE", nullptr);
    SetEnvironmentVariableW(L"LOG_FILE", nullptr);
    return made;
}

struct Search {
    DWORD pid;
    const wchar_t* prefix;   // of the class name
    bool visible;            // only visible windows
    HWND found;
};

BOOL CALLBACK matchwindow(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[256];
    GetClassNameW(w, cls, 256);
    if (pid == s->pid && std::wcsncmp(cls, s->prefix, std::wcslen(s->prefix)) == 0 && (!s->visible || IsWindowVisible(w))) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

// The first (visible) top-level window of process pid whose class begins
// with prefix, waited for up to 15 seconds.
HWND waitwindow(DWORD pid, const wchar_t* prefix, bool visible = true) {
    for (int i = 0; i < 300; i++) {
        Search s{pid, prefix, visible, nullptr};
        EnumWindows(matchwindow, LPARAM(&s));
        if (s.found) return s.found;
        Sleep(50);
    }
    return nullptr;
}

std::wstring title(HWND w) {
    wchar_t t[512];
    GetWindowTextW(w, t, 512);
    return t;
}

// The form's title once it is want (up to 10 seconds), else the last one seen.
std::wstring waittitle(HWND w, const std::wstring& want) {
    std::wstring t;
    for (int i = 0; i < 200 && (t = title(w)) != want; i++) Sleep(50);
    return t;
}

// Type a line into the session window as keys: its characters, then Enter.
void typeline(HWND session, const std::wstring& text) {
    for (wchar_t c : text) PostMessageW(session, WM_CHAR, c, 0);
    PostMessageW(session, WM_KEYDOWN, VK_RETURN, 0);
}

DWORD waitexit(const PROCESS_INFORMATION& pi) {
    DWORD code = 99;
    if (WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 98);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}

std::vector<int> rect(const RECT& r) { return {int(r.left), int(r.top), int(r.right), int(r.bottom)}; }

// A log file of the test's own, none there yet.
std::wstring freshlog(const wchar_t* name) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring log = std::wstring(dir) + name;
    DeleteFileW(log.c_str());
    return log;
}

bool exists(const std::wstring& file) { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The session's log file holds the ASCII text (in 16- or 32-bit units); the
// file is removed.
void expectinlog(const std::wstring& log, const std::string& text) {
    FILE* f = _wfopen(log.c_str(), L"rb");
    ASSERT_NE(f, nullptr) << "no log written";
    std::string bytes;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    std::string as16, as32;
    for (char c : text) {
        as16 += std::string{c, 0};
        as32 += std::string{c, 0, 0, 0};
    }
    EXPECT_TRUE(bytes.find(as16) != std::string::npos || bytes.find(as32) != std::string::npos)
        << text << " in " << bytes.size() << " bytes";
    DeleteFileW(log.c_str());
}

TEST(SessionWindow, StartsMaximisedRunsTypedLinesInItsTitleAndQuits) {
    PROCESS_INFORMATION pi{};
    // closed with pop-ups suppressed, the exit dialog's answer does not keep the log
    const std::wstring log = freshlog(L"quorel-discarded.vlf");
    ASSERT_TRUE(startprogram(programpath(), SW_SHOWMAXIMIZED, true, &pi, log.c_str()));
    HWND form = waitwindow(pi.dwProcessId, L"QuorelSessionForm");
    if (!form) {
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        FAIL() << "no session form; the program's state " << code;
    }
    HWND session = FindWindowExW(form, nullptr, nullptr, nullptr);
    wchar_t cls[256] = L"";
    if (session) GetClassNameW(session, cls, 256);
    EXPECT_EQ(std::wstring(cls).rfind(L"QuorelSession", 0), 0u) << "the session window inside the form";
    EXPECT_EQ(waittitle(form, L"CLEAR WS - Quorel Vessa-64"), L"CLEAR WS - Quorel Vessa-64");

    // started maximised, it restores to 2/3 of the screen's width and half its height at the top left
    EXPECT_TRUE(IsZoomed(form));
    const std::vector<int> restored{0, 0, 2 * GetSystemMetrics(SM_CXSCREEN) / 3, GetSystemMetrics(SM_CYSCREEN) / 2};
    ShowWindow(form, SW_RESTORE);
    RECT r{};
    for (int i = 0; i < 100 && (IsZoomed(form) || rect(r) != restored); i++) Sleep(50), GetWindowRect(form, &r);
    EXPECT_EQ(rect(r), restored);

    // lines typed in the window run: the space and the workspace name show in the title
    typeline(session, L")NS a");
    typeline(session, L")CS a");
    EXPECT_EQ(waittitle(form, L"CLEAR WS (a)- Quorel Vessa-64"), L"CLEAR WS (a)- Quorel Vessa-64");
    typeline(session, L"\u2395WSID\u2190'typed'");
    EXPECT_EQ(waittitle(form, L"typed.vws (a)- Quorel Vessa-64"), L"typed.vws (a)- Quorel Vessa-64");
    typeline(session, L"\u2395CS'#'");
    EXPECT_EQ(waittitle(form, L"typed.vws - Quorel Vessa-64"), L"typed.vws - Quorel Vessa-64");
    // the session started has its Session object as ⎕SE, and the default menu bar
    typeline(session, L"\u2395WSID\u2190\u2395SE.\u2395WG'Type'");
    EXPECT_EQ(waittitle(form, L"Session.vws - Quorel Vessa-64"), L"Session.vws - Quorel Vessa-64");
    const HMENU menu = GetMenu(form);
    EXPECT_NE(menu, nullptr);
    // a result computed from typed text
    typeline(session, L"⎕WSID←⍕100+2");
    EXPECT_EQ(waittitle(form, L"102.vws - Quorel Vessa-64"), L"102.vws - Quorel Vessa-64");
    typeline(session, L"1+2");
    Sleep(300);
    win_saveimage(form, "session.bmp", true);

    // the interrupt thread runs with the development session, and its
    // strong interrupt stops a line that runs for ever
    HWND interrupt = waitwindow(pi.dwProcessId, L"QuorelInterrupt", false);
    ASSERT_NE(interrupt, nullptr);
    typeline(session, L"{\u2375+1}\u2363{0}0");
    Sleep(200);
    constexpr UINT IM_COMMAND = 1125;
    constexpr WPARAM IC_STRONG = 101;
    PostMessageW(interrupt, IM_COMMAND, IC_STRONG, 1);
    typeline(session, L"\u2395WSID\u2190'after'");
    EXPECT_EQ(waittitle(form, L"after.vws - Quorel Vessa-64"), L"after.vws - Quorel Vessa-64");

    // with pop-ups suppressed the end of the Windows session is allowed at once
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutW(form, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &answer));
    EXPECT_EQ(answer, 1u);

    // messages whose lparam would be a pointer or a heap block do nothing
    // when another process posts them: a deferred [Load] with a forged
    // request number for its name, a rectangle, a menu, a bar table and a font
    const LPARAM forged = LPARAM(0x5EED0001);
    PostMessageW(form, 2264, 61445, forged);
    for (UINT m : {3031u, 5129u, 1536u}) PostMessageW(form, m, 0, forged);
    PostMessageW(session, 2220, 0, forged);
    typeline(session, L"⎕WSID←'still'");
    EXPECT_EQ(waittitle(form, L"still.vws - Quorel Vessa-64"), L"still.vws - Quorel Vessa-64");
    EXPECT_EQ(GetMenu(form), menu) << "the menu it had";

    // a deferred [WSClear] runs at the session's read (the title follows
    // with the next line) ...
    PostMessageW(form, 2264, 61444, 0);
    Sleep(300);
    typeline(session, L"1");
    EXPECT_EQ(waittitle(form, L"CLEAR WS - Quorel Vessa-64"), L"CLEAR WS - Quorel Vessa-64");
    // ... and one that comes while ⎕DQ runs waits for it: the line goes on
    // after the ⎕DQ with its workspace, which is cleared only then
    typeline(session, L"keep\u21901");
    typeline(session, L"'F'\u2395WC'Form'('Caption' 'QuorelHeldClear')\u22c4\u2395DQ'F'\u22c4\u2395WSID\u2190'after',\u2355\u2395NC'keep'");
    HWND dq = nullptr;
    for (int i = 0; i < 200 && !(dq = FindWindowW(nullptr, L"QuorelHeldClear")); i++) Sleep(50);
    ASSERT_NE(dq, nullptr);
    PostMessageW(form, 2264, 61444, 0);
    Sleep(200);
    PostMessageW(dq, WM_CLOSE, 0, 0);
    EXPECT_EQ(waittitle(form, L"after2.vws - Quorel Vessa-64"), L"after2.vws - Quorel Vessa-64");
    typeline(session, L"1");
    EXPECT_EQ(waittitle(form, L"CLEAR WS - Quorel Vessa-64"), L"CLEAR WS - Quorel Vessa-64");

    // closing the form: with pop-ups suppressed the exit dialog says quit
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitexit(pi), 0u);
    EXPECT_FALSE(exists(log)) << "the log discarded";
}

// The program started shown normally, quiet, with its log in the file log:
// its session form, null when none came.
HWND startlogged(const std::wstring& log, PROCESS_INFORMATION* pi) {
    if (!startprogram(programpath(), SW_SHOWNORMAL, true, pi, log.c_str())) return nullptr;
    return waitwindow(pi->dwProcessId, L"QuorelSessionForm");
}

TEST(SessionWindow, OffKeepsTheSessionsLog) {
    const std::wstring log = freshlog(L"quorel-kept.vlf");
    PROCESS_INFORMATION pi{};
    HWND form = startlogged(log, &pi);
    ASSERT_NE(form, nullptr);
    HWND session = FindWindowExW(form, nullptr, nullptr, nullptr);
    typeline(session, L"⎕WSID←'kept'");
    EXPECT_EQ(waittitle(form, L"kept.vws - Quorel Vessa-64"), L"kept.vws - Quorel Vessa-64");
    typeline(session, L"⎕OFF");
    EXPECT_EQ(waitexit(pi), 0u);
    // the typed line is in the log written at the end
    expectinlog(log, "kept");
}

// Keys as the keyboard sends them: typed characters, then keys that may
// be held with Ctrl.
void sendtext(const std::wstring& text) {
    std::vector<INPUT> in;
    for (wchar_t c : text)
        for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wScan = c;
            i.ki.dwFlags = KEYEVENTF_UNICODE | up;
            in.push_back(i);
        }
    SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
}
void sendkey(WORD vk, bool ctrl = false) {
    std::vector<INPUT> in;
    auto key = [&in](WORD k, DWORD up) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        i.ki.dwFlags = up;
        in.push_back(i);
    };
    if (ctrl) key(VK_CONTROL, 0);
    key(vk, 0);
    key(vk, KEYEVENTF_KEYUP);
    if (ctrl) key(VK_CONTROL, KEYEVENTF_KEYUP);
    SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
}

// Keys from the keyboard reach the session through the development
// windows' key loop: a typed line runs and its output is in the session's
// log; Tab between windows with the session alone leaves the keys with it.
TEST(SessionWindow, KeysFromTheKeyboardRunThroughTheKeyLoop) {
    const std::wstring log = freshlog(L"quorel-keyloop.vlf");
    PROCESS_INFORMATION pi{};
    HWND form = startlogged(log, &pi);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(waittitle(form, L"CLEAR WS - Quorel Vessa-64"), L"CLEAR WS - Quorel Vessa-64");
    SetForegroundWindow(form);
    Sleep(200);
    sendtext(L"\u2395WSID\u2190\u2355100+5");
    sendkey(VK_RETURN);
    EXPECT_EQ(waittitle(form, L"105.vws - Quorel Vessa-64"), L"105.vws - Quorel Vessa-64");
    // the line's output is shown in the session
    sendtext(L"'shown',\u23556\u00d77");
    sendkey(VK_RETURN);
    // Ctrl+Tab (TB): with no other window the session keeps the keys
    sendkey(VK_TAB, true);
    sendtext(L"\u2395WSID\u2190'stayed'");
    sendkey(VK_RETURN);
    EXPECT_EQ(waittitle(form, L"stayed.vws - Quorel Vessa-64"), L"stayed.vws - Quorel Vessa-64");
    sendtext(L"\u2395OFF");
    sendkey(VK_RETURN);
    EXPECT_EQ(waitexit(pi), 0u);
    // the output in the log written at the end
    expectinlog(log, "shown42");
}

TEST(SessionWindow, ARunTimeApplicationRefusesTheSessionOnceAndEnds) {
    // the program bound as a run-time application: option word bit 3, no session
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring copy = std::wstring(dir) + L"quorel-runtime.exe";
    ASSERT_TRUE(CopyFileW(programpath().c_str(), copy.c_str(), FALSE));
    HANDLE u = BeginUpdateResourceW(copy.c_str(), FALSE);
    ASSERT_NE(u, nullptr);
    DWORD word = 0x10008;
    ASSERT_TRUE(UpdateResourceW(u, RT_RCDATA, MAKEINTRESOURCEW(3), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), &word,
                                sizeof word));
    ASSERT_TRUE(EndUpdateResourceW(u, FALSE));

    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(startprogram(copy, SW_SHOWNORMAL, false, &pi));
    HWND box = waitwindow(pi.dwProcessId, L"#32770");
    if (!box) {
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        FAIL() << "no refusal box; the program's state " << code;
    }
    EXPECT_EQ(title(box), L"Quorel Vessa-64");
    std::wstring text;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) text += title(c) + L"|";
    EXPECT_NE(text.find(L"This Quorel APL runtime application has attempted to use the APL session and will therefore "
                        L"be closed."),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // no second box: the process ends with the refusal's code
    EXPECT_EQ(waitexit(pi), 4u);
    DeleteFileW(copy.c_str());
}

}  // namespace

namespace {

// A 24-bit bitmap file of w × h pixels in one colour.
void writebitmap(const std::wstring& path, int w, int h) {
    BITMAPINFOHEADER bi{sizeof bi, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::string pixels(size_t((w * 3 + 3) & ~3) * size_t(h), '\x40');
    BITMAPFILEHEADER fh{0x4D42, DWORD(sizeof fh + sizeof bi + pixels.size()), 0, 0, DWORD(sizeof fh + sizeof bi)};
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(&fh, sizeof fh, 1, f);
    std::fwrite(&bi, sizeof bi, 1, f);
    std::fwrite(pixels.data(), 1, pixels.size(), f);
    std::fclose(f);
}

HWND greetingwindow() {
    Search s{GetCurrentProcessId(), L"QuorelGreet", true, nullptr};
    EnumWindows(matchwindow, LPARAM(&s));
    return s.found;
}

TEST(SessionForm, TheGreetingIsCentredTopMostAtItsBitmapsSizeUntilRemoved) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring file = std::wstring(dir) + L"quorel-greet.bmp";
    writebitmap(file, 120, 80);
    greetshow(true, file.c_str());
    HWND g = greetingwindow();
    ASSERT_NE(g, nullptr);
    RECT r;
    GetWindowRect(g, &r);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - 120) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - 80) / 2;
    EXPECT_EQ(rect(r), std::vector<int>({x, y, x + 120, y + 80}));
    EXPECT_TRUE(GetWindowLongW(g, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(GetForegroundWindow(), g) << "shown without taking the activation";
    // the bitmap is its background
    RedrawWindow(g, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ERASENOW | RDW_UPDATENOW);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, x + 60, y + 40), RGB(0x40, 0x40, 0x40));
    ReleaseDC(nullptr, screen);
    greetshow(true, file.c_str());
    EXPECT_EQ(greetingwindow(), g) << "one greeting at a time";
    greetshow(false, nullptr);
    EXPECT_FALSE(IsWindow(g));
    // a file that is not there gives no greeting
    greetshow(true, (file + L".none").c_str());
    EXPECT_EQ(greetingwindow(), nullptr);
    DeleteFileW(file.c_str());
}

TEST(SessionForm, TheLastTopLevelWindowIsNeverAChildWindow) {
    HWND top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr, nullptr);
    HWND owned = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    const struct {
        const char* what;
        HWND given, kept;
    } steps[] = {
        {"a top-level window", top, top},
        {"a child window is not recorded", child, top},
        {"an owned pop-up is", owned, owned},
        {"null clears it", nullptr, nullptr},
    };
    for (auto& s : steps) {
        setlasttoplevel(s.given);
        EXPECT_EQ(lasttoplevel, s.kept) << s.what;
    }
    DestroyWindow(top);
}

TEST(SessionForm, TheBusyCursorIsTheWaitCursorWhileBusy) {
    const struct {
        int mode;
        LPCWSTR cursor;
    } steps[] = {{-1, IDC_ARROW}, {1, IDC_WAIT}, {1, IDC_WAIT}, {0, IDC_WAIT}, {0, IDC_ARROW}, {0, IDC_ARROW}};
    for (auto& s : steps) {
        busycursor(s.mode);
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, s.cursor)) << "mode " << s.mode;
    }
}

// ---- the session window's procedure ------------------------------------------------

constexpr DWORD PROCSTYLE = WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;

// A session window of this process over the session model: 40 columns and
// 10 rows of whole cells (a row more while the horizontal bar is hidden) and
// half a cell more each way, on top with the focus.
class SessionWindowProc : public SessModel {
protected:
    HWND w = nullptr;
    int cw = 0, ch = 0;
    SelWindowServices savedsel{};
    SelMouseServices savedmouse{};
    SessKeyServices savedkeys{};
    void SetUp() override {
        SessModel::SetUp();
        wincells_install();
        if (!aplfonts[0]) sessionfonts(1);
        savedsel = selsvc;
        savedmouse = selmousesvc;
        savedkeys = sesskeysvc;
        winselrec_install();
        selcapture_install();
        winsessmouse_install();
        static const bool registered = [] {
            WNDCLASSW c{};
            c.style = CS_DBLCLKS;
            c.lpfnWndProc = sessionproc;
            c.hInstance = GetModuleHandleW(nullptr);
            c.lpszClassName = L"QuorelSessionProcTest";
            c.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
            return RegisterClassW(&c) != 0;
        }();
        ASSERT_TRUE(registered);
        cw = aplcell.width, ch = aplcell.height;
        RECT r{0, 0, 40 * cw + cw / 2 + GetSystemMetrics(SM_CXVSCROLL), 10 * ch + ch / 2 + GetSystemMetrics(SM_CYHSCROLL)};
        AdjustWindowRectEx(&r, PROCSTYLE, FALSE, WS_EX_TOPMOST);
        w = CreateWindowExW(WS_EX_TOPMOST, L"QuorelSessionProcTest", L"", PROCSTYLE, 30, 30, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(w, nullptr);
        SetForegroundWindow(w);
        SetFocus(w);
        win_pump(20);
        kbqueue.count = 0;
    }
    void TearDown() override {
        sessionreadystate(false);
        if (w) DestroyWindow(w);
        sessionwindow = nullptr;
        selsvc = savedsel;
        selmousesvc = savedmouse;
        sesskeysvc = savedkeys;
        currentpopup = nullptr;
        kbqueue.count = 0;
        _putenv("DoubleClickEdit=");
        SessModel::TearDown();
    }
    // The client point in the middle of the cell at text column col of text row row.
    POINT cellpoint(int32_t col, int32_t row) const {
        int32_t c, r;
        sesspos2cell(col, row, &c, &r);
        return {c * cw + cw / 2, r * ch + ch / 2};
    }
    // The bars brought up to date for the lines now logged: a bar shows only
    // while there is more than fits, and the window scrolls only by the bars it has.
    void showbars() {
        SendMessageW(w, SFM_SCROLLBARS, 0, 0);
        win_pump(10);
    }
    static LPARAM lparamof(POINT p) { return MAKELPARAM(p.x, p.y); }
    // A press of the button (WM_LBUTTONDOWN or WM_RBUTTONDOWN) at client point
    // at, let go at client point to, as the selection's capture sees them.
    void press(UINT down, POINT at, POINT to) {
        POINT screen = to;
        ClientToScreen(w, &screen);
        SetCursorPos(screen.x, screen.y);
        win_pump(10);
        PostMessageW(w, down == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, 0, lparamof(to));
        SendMessageW(w, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, lparamof(at));
        win_pump(10);
    }
    std::vector<int32_t> selection() const {
        const SelectionRecord* r = selget(w);
        if (!r) return {};
        return {r->startcol, r->startrow, r->endcol, r->endrow};
    }
    // The session's read of a development session, waiting in the key loop
    // with the session's row of the window kinds.
    LineRecord* readline() {
        const bool wasless = sessionless;
        sessionless = false;
        EXPECT_EQ(jwm_indexbyhandle(reinterpret_cast<W>(w)), 0) << "the window is the session's record";
        const JwmKindOps kinds = jwmkinds[JK_SESSION];
        const JwmKeyService keys = jwmkeysvc;
        const JwmScreenService screen = jwmscreensvc;
        jwmsession_init();
        sessionread_install();
        LineRecord* line = sessionreadline();
        jwmkinds[JK_SESSION] = kinds;
        jwmkeysvc = keys;
        jwmscreensvc = screen;
        sessionless = wasless;
        return line;
    }
    static std::vector<int32_t> queued() {
        std::vector<int32_t> q;
        for (int32_t i = 0; i < kbqueue.count; i++) q.push_back(kbqueue.entry[i].code);
        return q;
    }
};

TEST_F(SessionWindowProc, ScrollCodesMoveTheLogThroughTheBarsItHas) {
    std::vector<std::u32string> lines(100, U"line");
    lines.back() = std::u32string(60, U'x');
    addlines(lines);
    showbars();
    ASSERT_GE(sessrows, 10);
    ASSERT_EQ(sesscols, 40);
    EXPECT_EQ(sesstext()->window, reinterpret_cast<W>(w)) << "the session's text knows its window";
    const int64_t n = sesscount(), h = sessrows;
    struct Case {
        const char* what;
        UINT msg;
        int64_t from;      // the origin (vertical) or the first column shown
        WPARAM wp;
        int thumb;         // the bar's position for a thumb code
        bool nohbar;       // the horizontal bar taken away first
        int64_t want;
    } cases[] = {
        {"to the top", WM_VSCROLL, 0, SB_TOP, 0, false, n - h},
        {"to the bottom", WM_VSCROLL, 50, SB_BOTTOM, 0, false, 0},
        {"a line up", WM_VSCROLL, 0, SB_LINEUP, 0, false, 1},
        {"a line down", WM_VSCROLL, 5, SB_LINEDOWN, 0, false, 4},
        {"a page up", WM_VSCROLL, 0, SB_PAGEUP, 0, false, h - 1},
        {"a page down", WM_VSCROLL, 20, SB_PAGEDOWN, 0, false, 20 - (h - 1)},
        {"the thumb at line 40", WM_VSCROLL, 0, MAKEWPARAM(SB_THUMBTRACK, 40), 40, false, n - h - 40 + 1},
        // 65541 in 16 bits is 5, which would show line 5 at the top
        {"the thumb beyond 65535: the newest lines", WM_VSCROLL, 50, MAKEWPARAM(SB_THUMBPOSITION, 5), 65541, false,
         1 - h},
        {"a column right", WM_HSCROLL, 0, SB_LINERIGHT, 0, false, 1},
        {"to the left end", WM_HSCROLL, 7, SB_LEFT, 0, false, 0},
        {"to the right end: the longest line shown", WM_HSCROLL, 0, SB_RIGHT, 0, false, 60},
        {"no horizontal bar: nothing", WM_HSCROLL, 0, SB_LINERIGHT, 0, true, 0},
    };
    for (const Case& c : cases) {
        SetWindowLongW(w, GWL_STYLE, c.nohbar ? PROCSTYLE & ~WS_HSCROLL : PROCSTYLE);
        if (c.msg == WM_VSCROLL) sesssetorigin(c.from);
        else sesstext()->leftcol = c.from;
        if (c.thumb) {
            SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 1, 100000, UINT(h), c.thumb, 0};
            SetScrollInfo(w, SB_VERT, &si, FALSE);
        }
        SendMessageW(w, c.msg, c.wp, 0);
        EXPECT_EQ(c.msg == WM_VSCROLL ? sesstext()->origin : sesstext()->leftcol, c.want) << c.what;
    }
    SetWindowLongW(w, GWL_STYLE, PROCSTYLE);
}

TEST_F(SessionWindowProc, TheHorizontalRangeCountsTheRowsUnderItsBar) {
    // line index 4 (0 the newest) of 100 characters, the others short
    std::vector<std::u32string> lines(100, U"line");
    lines[100 - 1 - 4] = std::u32string(100, U'x');
    addlines(lines);
    const int64_t under = (GetSystemMetrics(SM_CYHSCROLL) + ch - 1) / ch;
    ASSERT_GE(under, 1);
    const struct {
        const char* what;
        bool hbar;
        int64_t origin;   // line index on the bottom row
        bool seen;        // the long line measured
    } cases[] = {
        {"on the bottom row", true, 4, true},
        {"just below the bottom row, under the bar", true, 5, true},
        {"just below the bottom row, no bar", false, 5, false},
        {"below the rows under the bar", true, 5 + under, false},
        {"on the bottom row, no bar", false, 4, true},
    };
    for (const auto& c : cases) {
        SetWindowLongW(w, GWL_STYLE, c.hbar ? PROCSTYLE : PROCSTYLE & ~WS_HSCROLL);
        sesssetorigin(c.origin);
        sesstext()->leftcol = 0;
        SendMessageW(w, SFM_SCROLLBARS, 0, 0);
        SCROLLINFO si{sizeof si, SIF_RANGE};
        GetScrollInfo(w, SB_HORZ, &si);
        ASSERT_LT(sesscols, 100);
        // the range is the wider of the window and the widest line measured
        EXPECT_EQ(si.nMax, c.seen ? 99 : sesscols - 1) << c.what;
        EXPECT_EQ(jwm_sessionline(c.hbar ? int32_t(under) : 0), c.seen ? 100 : 4) << c.what;
    }
    SetWindowLongW(w, GWL_STYLE, PROCSTYLE);
}

TEST_F(SessionWindowProc, TheBarsAreSetOnlyWhenWhatTheyShowChanged) {
    addlines(std::vector<std::u32string>(100, U"line"));
    sesssetorigin(0);
    showbars();
    const int r = sessrows;
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 100 - 0 - r + 1);
    // the real bar is what is compared: one moved behind the window's back
    // is put right even though the session did not change
    SetScrollPos(w, SB_VERT, 3, FALSE);
    SendMessageW(w, SFM_SCROLLBARS, 0, 0);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 100 - 0 - r + 1);
    SCROLLINFO range{sizeof range, SIF_RANGE};
    SetScrollInfo(w, SB_VERT, &range, FALSE);   // its range taken away as well
    SendMessageW(w, SFM_SCROLLBARS, 0, 0);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 100 - 0 - r + 1);
    sesssetorigin(5);
    SendMessageW(w, SFM_SCROLLBARS, 0, 0);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 100 - 5 - r + 1);
}

TEST_F(SessionWindowProc, TheWheelScrollsByWholeNotches) {
    addlines(std::vector<std::u32string>(100, U"line"));
    showbars();
    UINT perline = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perline, 0);
    const int64_t step = int64_t(perline);
    win_wheelreset();
    sesssetorigin(20);
    struct Step {
        const char* what;
        WORD keys;
        short delta;
        int64_t origin;
    } steps[] = {
        {"a notch towards the user: newer lines", 0, -WHEEL_DELTA, 20 - step},
        {"a notch away: older lines", 0, WHEEL_DELTA, 20},
        {"half a notch: nothing yet", 0, WHEEL_DELTA / 2, 20},
        {"the other half: a notch", 0, WHEEL_DELTA / 2, 20 + step},
        {"with a button held: nothing", MK_CONTROL, WHEEL_DELTA, 20 + step},
    };
    for (const Step& s : steps) {
        SendMessageW(w, WM_MOUSEWHEEL, MAKEWPARAM(s.keys, WORD(s.delta)), 0);
        EXPECT_EQ(sesstext()->origin, s.origin) << s.what;
    }
}

TEST_F(SessionWindowProc, ADoubleClickSelectsTheWordAndAThirdClickTheLine) {
    addlines({U"first", U"abc  name_2 \u2206x", U""});
    sesssetorigin(0);
    sessionreadystate(true);
    _putenv("DoubleClickEdit=0");
    const POINT at = cellpoint(6, 1);
    press(WM_LBUTTONDOWN, at, at);
    EXPECT_EQ(selection(), std::vector<int32_t>{}) << "a click selects nothing";
    SendMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, lparamof(at));
    EXPECT_EQ(selection(), (std::vector<int32_t>{5, 1, 11, 1})) << "the name under the pointer";
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, lparamof(at));
    EXPECT_EQ(selection(), (std::vector<int32_t>{0, 1, 0, 2})) << "the third click: the whole line";

    // with DoubleClickEdit on (its default), the double-click edits the name under the cursor
    _putenv("DoubleClickEdit=");
    const POINT other = cellpoint(2, 0);
    press(WM_LBUTTONDOWN, other, other);
    kbqueue.count = 0;
    SendMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, lparamof(other));
    EXPECT_EQ(queued(), std::vector<int32_t>{KEY_ED});
    // the key, when the read takes it, opens an editor on the name the cursor is on
    editrequests_clear();
    SessInput in{};
    sesskey(KEY_ED, &in);
    ASSERT_EQ(neditrequests, 1);
    EXPECT_EQ(std::u16string(editrequests[0].name), u"#.first");

    // not ready for input: presses are the window's default
    sessionreadystate(false);
    seldeselect(w, false, false);
    kbqueue.count = 0;
    const POINT away = cellpoint(9, 1);
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, lparamof(away));
    SendMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, lparamof(away));
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, lparamof(away));
    EXPECT_EQ(selection(), std::vector<int32_t>{});
    EXPECT_EQ(queued(), std::vector<int32_t>{});
}

// The ED key edits the whole name the cursor is on or just after, as names
// are read: system names, the root and parent prefixes and dotted names.
TEST_F(SessionWindowProc, TheEdKeyEditsTheWholeNameUnderTheCursor) {
    ASSERT_NE(sesskeysvc.editname, nullptr);
    const struct {
        std::u32string text;
        int64_t col;
        const char16_t* name;   // null: no editor
    } cases[] = {
        {U"⎕SE.x", 0, u"⎕SE.x"},
        {U"⎕SE.x", 4, u"⎕SE.x"},
        {U"2×#.f 3", 2, u"#.f"},
        {U"2×#.f 3", 4, u"#.f"},
        {U"2×#.f 3", 5, u"#.f"},
        {U"##.g", 0, u"#.g"},   // the root's parent is the root
        {U"a.b c", 5, u"#.c"},
        {U"1 + 2", 2, nullptr},
    };
    for (const auto& c : cases) {
        editrequests_clear();
        sesskeysvc.editname(c.text.data(), int64_t(c.text.size()), c.col);
        if (!c.name) {
            EXPECT_EQ(neditrequests, 0) << c.col;
            continue;
        }
        ASSERT_EQ(neditrequests, 1) << c.col;
        EXPECT_EQ(std::u16string(editrequests[0].name), c.name) << c.col;
    }
}

// The caret follows the input line while it is edited (the key loop places
// it as the program's windows do): a cell on for each character typed, one
// back for a step left, on the input line's row.
std::vector<POINT> caretswaited;
TEST_F(SessionWindowProc, TheCaretFollowsTheInputLineWhileItIsEdited) {
    addlines({U"first", U""});
    caretswaited.clear();
    static HWND typed;
    typed = w;
    void (*keptwait)() = keywaithook;
    const JwmWindowService keptwm = jwmsvc;
    jwmsvc.placecaret = editwin_placecaret;
    // each time the loop waits for a key: the caret noted, the next keys sent
    keywaithook = [] {
        POINT p{-1, -1};
        GetCaretPos(&p);
        caretswaited.push_back(p);
        switch (caretswaited.size()) {
        case 1:
            for (wchar_t c : std::wstring(L"ab\u2373")) SendMessageW(typed, WM_CHAR, c, 0);
            break;
        case 2: SendMessageW(typed, WM_KEYDOWN, VK_LEFT, 0); break;
        default: SendMessageW(typed, WM_KEYDOWN, VK_RETURN, 0); break;
        }
    };
    LineRecord* line = readline();
    keywaithook = keptwait;
    jwmsvc = keptwm;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::u32string(line->text, size_t(line->count)), U"      ab\u2373");
    ASSERT_GE(caretswaited.size(), 3u);
    const POINT typedat = caretswaited[1], left = caretswaited[2], cell = cellpoint(9, 1);
    EXPECT_EQ(typedat.x, cell.x - cw / 2) << "after the prompt and the three characters typed";
    EXPECT_EQ(typedat.y, cell.y - ch / 2) << "on the input line";
    EXPECT_EQ(left.x, typedat.x - cw) << "one back";
    EXPECT_EQ(left.y, typedat.y);
    EXPECT_EQ(jwm.caretinput, 0) << "Enter ended the edit, and the line's hold on the caret";
}

// A read nested in the wait of another (a callback's ⍞) gives the outer
// read its readiness back once it has its line: presses act again.
TEST_F(SessionWindowProc, ANestedReadGivesTheOuterReadItsReadinessBack) {
    addlines({U"first", U"abc  name_2", U""});
    sesssetorigin(0);
    sessionreadystate(true);   // the outer read waits
    _putenv("DoubleClickEdit=0");
    kbqueue.count = 0;
    pushkey(KEY_ER);
    ASSERT_NE(readline(), nullptr);
    const POINT at = cellpoint(6, 1);
    press(WM_LBUTTONDOWN, at, at);
    SendMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, lparamof(at));
    EXPECT_EQ(selection(), (std::vector<int32_t>{5, 1, 11, 1})) << "the outer read still takes presses";
    _putenv("DoubleClickEdit=");
}

// Characters and keys the window is sent are codes for the key loop, which
// the read waits in until Enter: the line it returns is the one typed and
// edited at the prompt.
TEST_F(SessionWindowProc, KeysSentToTheWindowAreReadThroughTheKeyLoop) {
    addlines({U"first", U""});
    for (wchar_t c : std::wstring(L"1+\u2373x")) SendMessageW(w, WM_CHAR, c, 0);
    SendMessageW(w, WM_KEYDOWN, VK_BACK, 0);
    SendMessageW(w, WM_CHAR, L'3', 0);
    SendMessageW(w, WM_KEYDOWN, VK_RETURN, 0);
    LineRecord* line = readline();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::u32string(line->text, size_t(line->count)), U"      1+\u23733");
    EXPECT_EQ(kbqueue.count, 0) << "every key taken";
}

TEST_F(SessionWindowProc, APressTakesTheFocusOnlyFromTheSessionFormsWindows) {
    addlines({U"first", U""});
    sesssetorigin(0);
    sessionreadystate(true);
    HINSTANCE hi = GetModuleHandleW(nullptr);
    HWND form = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 600, 400, 120, 60, nullptr, nullptr, hi, nullptr);
    HWND inside = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, form, nullptr, hi, nullptr);
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 600, 500, 120, 30, nullptr, nullptr, hi, nullptr);
    ASSERT_TRUE(form && inside && other);
    sessionform = form;
    const struct {
        const char* what;
        HWND focus, after;
    } cases[] = {
        {"from no window", nullptr, w},
        {"from a window inside the session form", inside, w},
        {"not from another window", other, other},
    };
    // far enough apart that no press is the third of a double-click
    int32_t col = 0;
    for (const auto& c : cases) {
        SetFocus(c.focus);
        win_pump(10);
        const POINT at = cellpoint(col += 2, 0);
        press(WM_LBUTTONDOWN, at, at);
        EXPECT_EQ(GetFocus(), c.after) << c.what;
    }
    sessionform = nullptr;
    DestroyWindow(other);
    DestroyWindow(form);
}

TEST_F(SessionWindowProc, ShownItPlacesTheCompositionWindowInTheAplFont) {
    HIMC ime = ImmGetContext(w);
    ASSERT_NE(ime, nullptr);
    LOGFONTW none{};
    ImmSetCompositionFontW(ime, &none);
    SendMessageW(w, SFM_READY, 0, 0);
    LOGFONTW lf{}, apl{};
    EXPECT_TRUE(ImmGetCompositionFontW(ime, &lf));
    GetObjectW(aplfonts[0], sizeof apl, &apl);
    EXPECT_STREQ(lf.lfFaceName, apl.lfFaceName);
    EXPECT_EQ(lf.lfHeight, apl.lfHeight);
    // at the caret
    COMPOSITIONFORM place{};
    POINT caret{};
    EXPECT_TRUE(ImmGetCompositionWindow(ime, &place));
    GetCaretPos(&caret);
    EXPECT_EQ(place.dwStyle, DWORD(CFS_POINT));
    EXPECT_EQ(place.ptCurrentPos.x, caret.x);
    EXPECT_EQ(place.ptCurrentPos.y, caret.y);
    ImmReleaseContext(w, ime);
}

int popups;

TEST_F(SessionWindowProc, ARightPressSelectsOrShowsTheContextMenu) {
    addlines({U"first", U"second line", U""});
    sesssetorigin(0);
    popups = 0;
    currentpopup = [] {
        popups++;
        return HMENU(nullptr);
    };
    struct Step {
        const char* what;
        bool clearfirst;
        int32_t fromcol, tocol;
        std::vector<int32_t> selection;
        int popups;
    } steps[] = {
        {"dragged without a selection: one is made, no menu", true, 2, 8, {2, 1, 8, 1}, 0},
        {"with a selection: the menu, the selection kept", false, 4, 9, {2, 1, 8, 1}, 1},
        {"let go where pressed: nothing selected, the menu", true, 3, 3, {}, 2},
    };
    for (const Step& s : steps) {
        if (s.clearfirst) seldeselect(w, false, false);
        press(WM_RBUTTONDOWN, cellpoint(s.fromcol, 1), cellpoint(s.tocol, 1));
        EXPECT_EQ(selection(), s.selection) << s.what;
        EXPECT_EQ(popups, s.popups) << s.what;
    }
}

// Session text dragged within the session: the drop's command waits in the
// key queue with the dragged lines, and when the key loop reads it the
// lines it pastes are the dragged ones, not the clipboard's; then the slot
// is let go.
TEST_F(SessionWindowProc, ADragInTheSessionPastesTheDraggedTextWhenItsKeyIsRead) {
    addlines({U"first", U"abcdef", U""});
    sesssetorigin(0);
    sessionreadystate(true);
    const SessionServices keptsess = sesssvc;
    sesssvc.selrow = sessselrow;
    sesssvc.selline = sessselline;
    sesssvc.selclear = sessselclear;
    static const std::u32string clip = U"CLIP";
    sesskeysvc.clipdata = [](int, SessPasteLines* d) {
        static const char32_t* text[] = {clip.data()};
        static const int64_t length[] = {int64_t(clip.size())};
        *d = {text, length, 1, 0};
        return true;
    };
    selset(w, 1, 1, 1, 4, 0, true);   // "bcd"
    press(WM_LBUTTONDOWN, cellpoint(2, 1), cellpoint(0, 2));
    EXPECT_EQ(queued(), std::vector<int32_t>{KEY_MV});
    SessPasteLines d{};
    ASSERT_TRUE(selslot_lines(&d)) << "the dragged lines wait for the key";
    EXPECT_EQ(std::u32string(d.text[0], size_t(d.length[0])), U"bcd");
    pushkey(KEY_ER);
    LineRecord* line = readline();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::u32string(line->text, size_t(line->count)), U"bcd");
    EXPECT_FALSE(selslot_lines(&d)) << "the paste let them go";
    sesssvc = keptsess;
}

TEST_F(SessionWindowProc, TheStripsPastTheWholeCellsTakeTheSessionBackground) {
    addlines({U"abc"});
    const CellRGB saved = sesscellback;
    sesscellback = {10, 200, 30};
    win_blank(w, RGB(255, 0, 255));
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    RECT c;
    GetClientRect(w, &c);
    const int right = c.right - c.right % cw, bottom = c.bottom - c.bottom % ch;
    ASSERT_LT(right, c.right);
    ASSERT_LT(bottom, c.bottom);
    const struct {
        const char* what;
        int x, y;
    } points[] = {
        {"the right strip's top", right, 0},
        {"the right strip's foot", int(c.right) - 1, bottom - 1},
        {"the bottom strip's left", 0, bottom},
        {"the corner", int(c.right) - 1, int(c.bottom) - 1},
    };
    for (const auto& p : points) EXPECT_EQ(win_pixel(w, p.x, p.y), RGB(10, 200, 30)) << p.what;
    if (HasFailure()) win_saveimage(w, "sessionstrips.bmp", true);
    sesscellback = saved;
}

// The session window paints in its scheme, and a scheme's hot key held
// down in it shows that scheme until it is let go.
HWND schemesession;
COLORREF heldback;
LRESULT CALLBACK schemerelease(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_APP) return DefWindowProcW(w, m, wp, lp);
    InvalidateRect(schemesession, nullptr, FALSE);
    UpdateWindow(schemesession);
    RECT c;
    GetClientRect(schemesession, &c);
    heldback = win_pixel(schemesession, c.right - 1, c.bottom - 1);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys['H'] = keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    return 0;
}

TEST_F(SessionWindowProc, TheSchemeColoursTheSessionAndItsHotKeyShowsAnotherWhileHeld) {
    SchemeSandbox sandbox{u"Colours", u"WineSessionHot"};
    schemes_install();
    writevalue(u"Colours\\Schemes\\Colours\\Data", sessionscheme(1, RGB(10, 200, 30)).data(), 4 + 5 * 257);
    writevalue(u"Colours\\Schemes\\WineSessionHot\\Data", sessionscheme(7, RGB(200, 10, 30)).data(), 4 + 5 * 257);
    const uint8_t hot[4] = {'H', 2, 0, 0};
    writevalue(u"Colours\\Schemes\\WineSessionHot\\HotKey", hot, 4);
    colours_load();
    addlines({U"abc"});
    RECT c;
    GetClientRect(w, &c);
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(win_pixel(w, c.right - 1, c.bottom - 1), RGB(10, 200, 30)) << "the scheme's session background";
    static const bool registered = [] {
        WNDCLASSW k{};
        k.lpfnWndProc = schemerelease;
        k.hInstance = GetModuleHandleW(nullptr);
        k.lpszClassName = L"QuorelSchemeRelease";
        return RegisterClassW(&k) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND release = CreateWindowExW(0, L"QuorelSchemeRelease", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    schemesession = w;
    BYTE keys[256];
    GetKeyboardState(keys);
    keys['H'] = keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    kbqueue.count = 0;
    // an auto-repeat of the key goes on to the session's own keys
    SendMessageW(w, WM_KEYDOWN, 'H', 1 | 1L << 30);
    EXPECT_EQ(sesscellback.r, 10) << "no display started";
    PostMessageW(release, WM_APP, 0, 0);
    EXPECT_EQ(SendMessageW(w, WM_KEYDOWN, 'H', 1), 0);
    EXPECT_EQ(heldback, RGB(200, 10, 30)) << "the hot scheme shown while held";
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(win_pixel(w, c.right - 1, c.bottom - 1), RGB(10, 200, 30)) << "restored when let go";
    if (HasFailure()) win_saveimage(w, "sessionscheme.bmp", true);
    DestroyWindow(release);
    keys['H'] = keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

}  // namespace
