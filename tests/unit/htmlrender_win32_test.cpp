// The HTML renderer on Windows against the tests' stand-in libraries beside
// the test program (htmlrenderer.dll reports the version a test sets, makes
// a plain window per page and posts requests from a thread of its own;
// libcef.dll gives a version): which versions are taken, the libraries
// loaded only from the program's folder, the message-only callback window,
// requests posted from another thread answered by their callbacks, and
// renderers at the top and inside a form.
#include <windows.h>

#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/msgbox.h"
#include "controls/htmlrender.h"
#include "controls/htmlrender_win32.h"
#include "guiobj/guidq.h"
#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "programrun_win32.h"
#include "winshell/winapp.h"
#include "winshell/winsizing.h"

namespace {

// The stand-in's own entry points, from the copy beside the test program.
struct Stub {
    HMODULE module;
    void (*setversion)(int32_t, int32_t, int32_t);
    LONG (*count)(int);
    void (*post)(UINT, int32_t, int32_t, const char*, const char*);
    const char* (*caption)();
    const int32_t* (*place)();
};
enum StubCount {
    SC_STARTPROCESS = 1, SC_DOWORK = 2, SC_NOTIFY = 3, SC_CONNECT = 4, SC_DESTROY = 5, SC_SHOW = 6, SC_RESIZE = 9,
    SC_HIDE = 10, SC_PLACEASKED = 11
};

std::wstring testfolder() {
    wchar_t path[MAX_PATH];
    DWORD k = GetModuleFileNameW(nullptr, path, MAX_PATH);
    while (k && path[k - 1] != L'\\' && path[k - 1] != L'/') k--;
    return std::wstring(path, k ? k - 1 : 0);
}

Stub loadstub() {
    Stub s{};
    s.module = LoadLibraryW((testfolder() + L"\\htmlrenderer.dll").c_str());
    if (!s.module) return s;
    s.setversion = reinterpret_cast<decltype(s.setversion)>(GetProcAddress(s.module, "stub_setversion"));
    s.count = reinterpret_cast<decltype(s.count)>(GetProcAddress(s.module, "stub_count"));
    s.post = reinterpret_cast<decltype(s.post)>(GetProcAddress(s.module, "stub_post"));
    s.caption = reinterpret_cast<decltype(s.caption)>(GetProcAddress(s.module, "stub_caption"));
    s.place = reinterpret_cast<decltype(s.place)>(GetProcAddress(s.module, "stub_place"));
    return s;
}

// Dispatch what is queued for this thread.
void pump() {
    MSG m;
    for (int i = 0; i < 3; i++) {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        Sleep(5);
    }
}

int32_t giveup;

bool listed(HWND target) {
    struct Find {
        HWND target;
        bool found;
    } f{target, false};
    EnumWindows(
        [](HWND w, LPARAM lp) {
            auto* f = reinterpret_cast<Find*>(lp);
            if (w == f->target) f->found = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

class HtmlWindows : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        stub = loadstub();
        ASSERT_NE(stub.setversion, nullptr) << "htmlrenderer.dll beside the test program";
        htmllib_forget();
        htmlrender_install();
        htmlwin_setfolder(nullptr);
        stub.setversion(17, 1, 31806);
    }
    void windowsgone() override {
        htmllib_forget();
        htmlwin_setfolder(nullptr);
        htmlwin = HtmlWindowSide{};
        GuiWindowFixture::windowsgone();
    }
    void TearDown() override {
        GuiWindowFixture::TearDown();
        if (stub.module) FreeLibrary(stub.module);
    }
    Stub stub;
};

TEST_F(HtmlWindows, OnlyVersion17Point1FromBuild31806IsTaken) {
    struct Case {
        int32_t major, minor, build;
        uint32_t error;
    };
    const Case cases[] = {{17, 1, 31806, 0}, {17, 1, 40000, 0}, {17, 1, 31805, ERR_LIMIT}, {18, 0, 0, ERR_LIMIT}};
    for (const Case& c : cases) {
        htmllib_forget();
        stub.setversion(c.major, c.minor, c.build);
        uint64_t before = statuslines;
        LONG started = stub.count(SC_STARTPROCESS);
        std::string what = std::to_string(c.major) + "." + std::to_string(c.minor) + "." + std::to_string(c.build);
        EXPECT_EQ(runquiet(U"'H'⎕WC'HTMLRenderer'"), c.error) << what;
        // a refusal is told once, however many renderers are asked for
        EXPECT_EQ(runquiet(U"'H2'⎕WC'HTMLRenderer'"), c.error) << what;
        EXPECT_EQ(statuslines, before + (c.error ? 1 : 0)) << what;
        EXPECT_EQ(stub.count(SC_STARTPROCESS), started + (c.error ? 0 : 1)) << what;
        run(U"⎕EX'H' 'H2'");
    }
}

TEST_F(HtmlWindows, TheLibrariesComeOnlyFromTheProgramsFolder) {
    // a copy in the current folder is not taken
    wchar_t empty[MAX_PATH];
    GetTempPathW(MAX_PATH, empty);
    std::wstring none = std::wstring(empty) + L"quorel-html-none";
    CreateDirectoryW(none.c_str(), nullptr);
    wchar_t was[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, was);
    SetCurrentDirectoryW(testfolder().c_str());
    htmlwin_setfolder(none.c_str());
    EXPECT_EQ(runquiet(U"'H'⎕WC'HTMLRenderer'"), uint32_t(ERR_LIMIT));
    SetCurrentDirectoryW(was);
    htmllib_forget();
    htmlwin_setfolder(nullptr);
    run(U"'H'⎕WC'HTMLRenderer'");
    EXPECT_TRUE(holds(U"('120.6099.1.g0123456' 120 1 2 0 6099 109 '5f7a1b2c' 'platformhash' '0123456789abcdef')≡H.CEFVersion"));
    // without libcef.dll there is no version to give
    htmlwin_setfolder(none.c_str());
    EXPECT_EQ(runquiet(U"H.CEFVersion"), uint32_t(ERR_NONCE));
    RemoveDirectoryW(none.c_str());
}

TEST_F(HtmlWindows, RequestsPostedFromTheLibrarysThreadReachTheirCallbacks) {
    run(U"M←⍬ ⋄ cb←{M,←⊂2↓⍵ ⋄ ⎕NQ'H' 'Close' ⋄ (3↑⍵),1 200 'OK' '' '' 'text/plain' 'done'}");
    run(U"'H'⎕WC'HTMLRenderer'('Event' 'HTTPRequest' 'cb')");
    HWND cb = htmlwin_callback();
    ASSERT_NE(cb, nullptr);
    EXPECT_TRUE(IsWindow(cb));
    EXPECT_FALSE(listed(cb)) << "the callback window is message-only";
    // the work pump: an urgent 1132 runs do_work at once
    LONG works = stub.count(SC_DOWORK);
    PostMessageW(cb, HTMLMSG_WORK, 0, 0);
    pump();
    EXPECT_GT(stub.count(SC_DOWORK), works);

    LONG notified = stub.count(SC_NOTIFY);
    stub.post(HTMLMSG_REQUEST, 840, objectnamed("H"), "GET", "http://in/page");
    // the program's pump, which the window tests do not install; should the
    // request never come, the renderer is closed after a while
    gui_pump = [](bool) { pump(); };
    giveup = objectnamed("H");
    UINT_PTR timer = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) {
        gui_postevent(33, giveup, 0, 0, 0, 0, 0, nullptr);
    });
    uint32_t e = runquiet(U"⎕DQ'H'");
    KillTimer(nullptr, timer);
    gui_pump = nullptr;
    ASSERT_EQ(e, 0u);
    EXPECT_TRUE(holds(U"M≡,⊂'GET' 0 0 '' '' 'http://in/page' '' '' ''"));
    run(U"⎕EX'M'");
    EXPECT_EQ(stub.count(SC_NOTIFY), notified + 1) << "answered once its value went";
    EXPECT_GT(stub.count(SC_DESTROY), 0) << "the renderer's window went with its object";

    // with no renderer left a posted record is not read
    stub.post(HTMLMSG_REQUEST, 840, 2, "GET", "http://in/late");
    pump();
    EXPECT_EQ(stub.count(SC_NOTIFY), notified + 1);
}

TEST_F(HtmlWindows, ATopLevelRendererIsPlacedShownAndCaptionedByTheLibrary) {
    LONG shown = stub.count(SC_SHOW);
    run(U"'H'⎕WC'HTMLRenderer'('Coord' 'Pixel')('Posn' 10 20)('Size' 100 200)('Caption' 'Page')");
    EXPECT_EQ(stub.count(SC_SHOW), shown + 1) << "a visible renderer is shown";
    EXPECT_STREQ(stub.caption(), "Page");
    run(U"H.Size←50 60");
    const int32_t* p = stub.place();
    EXPECT_EQ(std::vector<int32_t>(p, p + 4), (std::vector<int32_t>{20, 10, 60, 50}));
    LONG hidden = stub.count(SC_HIDE);
    run(U"H.Visible←0");
    EXPECT_EQ(stub.count(SC_HIDE), hidden + 1);
    run(U"H.Caption←'Über'");
    EXPECT_STREQ(stub.caption(), "\xC3\x9C" "ber") << "as UTF-8";
    EXPECT_TRUE(holds(U"H.Caption≡'Über'")) << "read back from the library";
    EXPECT_EQ(runquiet(U"H.Caption←300⍴'é'"), uint32_t(ERR_LIMIT)) << "600 bytes do not fit";
    // the library's window moved and sized by the library (the user's drag): Posn and Size as it has them
    HWND page = windowof("H");
    ASSERT_NE(page, nullptr);
    MoveWindow(page, 50, 60, 300, 150, FALSE);
    LONG asked = stub.count(SC_PLACEASKED);
    EXPECT_TRUE(holds(U"(60 50)(150 300)≡H.(Posn Size)"));
    EXPECT_EQ(stub.count(SC_PLACEASKED), asked + 2) << "read from the library each time";
    run(U"H.Coord←'Prop'");
    // in the object's own units: hundredths of the screen
    std::string prop = std::to_string(6000.0 / GetSystemMetrics(SM_CYSCREEN)) + " " +
                       std::to_string(5000.0 / GetSystemMetrics(SM_CXSCREEN));
    EXPECT_TRUE(holds(U"∧/0.001>|H.Posn-" + wide(prop.c_str()))) << prop;
}

TEST_F(HtmlWindows, AChildRendererLivesInAContainerOfItsForm) {
    EXPECT_EQ(runquiet(U"'H'⎕WC'HTMLRenderer'('AsChild' 1)"), uint32_t(ERR_DOMAIN)) << "error 11 on the Root";
    run(U"'F'⎕WC'Form'('Size' 300 400)('Coord' 'Pixel')");
    run(U"'F.H'⎕WC'HTMLRenderer'('AsChild' 1)('Posn' 10 20)('Size' 100 200)('URL' 'http://in/')");
    HWND box = windowof("F.H");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetParent(box), windowof("F"));
    EXPECT_TRUE(GetWindowLongPtrW(box, GWL_STYLE) & WS_CHILD);
    HWND page = GetWindow(box, GW_CHILD);
    ASSERT_NE(page, nullptr) << "the library's window inside the container";
    RECT r;
    GetWindowRect(box, &r);
    MapWindowPoints(nullptr, windowof("F"), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 100);
    // a new size reaches the library's window as the container's client area
    run(U"F.H.Size←50 80");
    RECT c, p;
    GetClientRect(box, &c);
    GetWindowRect(page, &p);
    EXPECT_EQ(c.right, p.right - p.left);
    EXPECT_EQ(c.bottom, p.bottom - p.top);
    EXPECT_LT(c.right, 81);
    // message 2025 moves the container, from the program's own placing on this thread only
    RECT to{30, 40, 230, 140};
    win_programgeometry = true;
    // (this thread takes the other's message while it waits for it)
    std::atomic<bool> sent{false};
    std::thread other([&] {
        SendMessageW(box, 2025, 0, reinterpret_cast<LPARAM>(&to));
        sent = true;
    });
    for (DWORD end = GetTickCount() + 2000; !sent && GetTickCount() < end;) pump();
    other.join();
    EXPECT_TRUE(holds(U"10 20≡F.H.Posn")) << "not from another thread";
    SendMessageW(box, 2025, 0, reinterpret_cast<LPARAM>(&to));
    win_programgeometry = false;
    EXPECT_TRUE(holds(U"(40 30)(100 200)≡F.H.(Posn Size)"));
    GetClientRect(box, &c);
    GetWindowRect(page, &p);
    EXPECT_EQ(c.right, p.right - p.left) << "the library's window follows";
    EXPECT_EQ(c.bottom, p.bottom - p.top);
    to = RECT{0, 0, 10, 10};
    SendMessageW(box, 2025, 0, reinterpret_cast<LPARAM>(&to));
    EXPECT_TRUE(holds(U"40 30≡F.H.Posn")) << "nor outside the program's placing";
    LONG destroyed = stub.count(SC_DESTROY);
    run(U"⎕EX'F'");
    EXPECT_EQ(stub.count(SC_DESTROY), destroyed + 1);
    EXPECT_FALSE(IsWindow(box));
}

}  // namespace

namespace {

// A process the library starts with "--type=" runs only the library's
// sub-process code: the interpreter, which would wait for the input left
// open here, never starts.
TEST(HtmlSubProcess, AProgramStartedWithTypeRunsNoInterpreter) {
    HANDLE in, feed;
    PROCESS_INFORMATION pi;
    ASSERT_TRUE(startprogram(L"--type=renderer --lang=en", &pi, &feed, &in));
    DWORD waited = WaitForSingleObject(pi.hProcess, 20000);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    EXPECT_EQ(waited, DWORD(WAIT_OBJECT_0)) << "the interpreter started";
    EXPECT_EQ(code, 0u);
    for (HANDLE h : {in, feed, pi.hProcess, pi.hThread}) CloseHandle(h);
}

}  // namespace
