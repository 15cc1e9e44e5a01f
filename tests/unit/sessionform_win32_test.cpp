// The session form's procedure in the program's own process: its commands
// going to the session and then to the GUI objects, the Session object's
// state kept through the system commands, the recent workspaces' digit
// keys, which objects lie inside the session, and the end of the Windows
// session with an ExitWindows callback.
#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "appshell/cells.h"
#include "appshell/devforms.h"
#include "appshell/msgbox.h"
#include "appshell/sesscmd.h"
#include "appshell/sessform.h"
#include "appshell/w3task.h"
#include "exec/aplio.h"
#include "exec/defn.h"
#include "session/recentws.h"
#include "session/sesslog.h"
#include "session/console.h"
#include "guiwinfixture.h"
#include "sessformwin.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/windevform.h"
#include "winshell/winprops.h"
#include "winshell/winsesscmd.h"
#include "winshell/winsessform.h"
#include "winshell/winsession.h"

namespace {

constexpr int EV_SELECT = 30;

class SessionFormProc : public GuiWindowFixture {
protected:
    HWND form = nullptr;
    SessCmdServices savedcmd{};
    bool hadquiet = false;
    std::string quietbefore;
    void SetUp() override {
        GuiWindowFixture::SetUp();
        defn_init();   // ⎕FX of the callbacks
        savedcmd = sesscmdsvc;
        const char* quiet = std::getenv("QUOREL_NOPOPUPS");
        hadquiet = quiet != nullptr;
        if (quiet) quietbefore = quiet;
        winsesscmd_install();
        form = sessionform_make(400, 300);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(sessionform, form);
        ASSERT_NE(sessionwindow, nullptr);
    }
    void TearDown() override {
        if (form) DestroyWindow(form);
        EXPECT_EQ(sessionform, nullptr);
        sesscmdsvc = savedcmd;
        sessionless = true;
        // the tests choose whether boxes are suppressed
        if (hadquiet) setenv("QUOREL_NOPOPUPS", quietbefore.c_str(), 1);
        else unsetenv("QUOREL_NOPOPUPS");
        GuiWindowFixture::TearDown();
    }
    // The session form stands for the window of object name, as the
    // Session object's form (no ⎕WC makes a Session object yet).
    int32_t bindsession(const char* name) {
        int32_t n = objectnamed(name);
        window_prop_set(form, WP_OBJECT, n, nullptr);
        return n;
    }
    // The deferred command posted to the form (0 when none).
    WPARAM posted() {
        MSG m;
        return PeekMessageW(&m, form, SESSCMD_MSG, SESSCMD_MSG, PM_REMOVE) ? m.wParam : 0;
    }
};

int activated, interrupts;

TEST_F(SessionFormProc, CommandsGoToTheSessionThenToTheObjects) {
    DevWindowService saveddev = devwinsvc;
    devwinsvc.activate = [](int32_t id) { activated = id; };
    sesscmdsvc.weakinterrupt = [] { interrupts++; };
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, SC_RESET, L"Reset");
    const struct {
        const char* what;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        bool sessionless;
        WPARAM posted;        // the deferred command posted
        int activated;        // the development window activated (-1: none)
        int interrupts;
    } cases[] = {
        {"a session command from the menu", WM_COMMAND, SC_RESET, 0, false, SC_RESET, -1, 0},
        {"the same by the menu's position", WM_MENUCOMMAND, 0, LPARAM(menu), false, SC_RESET, -1, 0},
        {"the Window menu's fourth window", WM_COMMAND, SFC_WINDOWFIRST + 3, 0, false, 0, 3, 0},
        {"the Window menu's last window", WM_COMMAND, SFC_WINDOWLAST, 0, false, 0, 254, 0},
        {"the interrupt from the menu", WM_COMMAND, SC_INTERRUPT, 0, false, 0, -1, 1},
        {"the interrupt's accelerator", WM_COMMAND, MAKEWPARAM(SC_INTERRUPT, 1), 0, false, 0, -1, 1},
        {"the accelerator without a session", WM_COMMAND, MAKEWPARAM(SC_INTERRUPT, 1), 0, true, 0, -1, 0},
        {"the menu's interrupt without a session", WM_COMMAND, SC_INTERRUPT, 0, true, 0, -1, 1},
    };
    for (const auto& c : cases) {
        activated = -1, interrupts = 0;
        sessionless = c.sessionless;
        SendMessageW(form, c.msg, c.wp, c.lp);
        EXPECT_EQ(posted(), c.posted) << c.what;
        EXPECT_EQ(activated, c.activated) << c.what;
        EXPECT_EQ(interrupts, c.interrupts) << c.what;
    }
    sessionless = false;
    DestroyMenu(menu);
    devwinsvc = saveddev;

    // the File menu's recent workspaces: the entry's load, posted with its name
    recentws_free();
    recentws_load();
    recentws_add(u"C:\\ws\\one");
    SendMessageW(form, WM_COMMAND, SFC_RECENTFIRST, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, form, SESSCMD_MSG, SESSCMD_MSG, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM(SC_WSLOAD));
    auto* name = static_cast<char32_t*>(requesttake(RQ_SESSIONCOMMAND, uintptr_t(m.lParam)));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u32string(name), U"C:\\ws\\one");
    std::free(name);
    SendMessageW(form, WM_COMMAND, SFC_RECENTFIRST + recentws_count(), 0);
    EXPECT_EQ(posted(), 0u) << "no entry there";
    recentws_free();

    // a control's command that the session does not know is its object's Select
    run(U"'F'⎕WC'Form'");
    run(U"'F.B'⎕WC'Button'('Event' 'Select' 1)");
    HWND b = windowof("F.B");
    ASSERT_NE(b, nullptr);
    const int32_t button = objectnamed("F.B");
    EXPECT_EQ(queuedevents(button, EV_SELECT), 0);
    EXPECT_EQ(SendMessageW(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b), BN_CLICKED), LPARAM(b)), 0);
    EXPECT_EQ(queuedevents(button, EV_SELECT), 1);
    EXPECT_EQ(posted(), 0u);
}

TEST_F(SessionFormProc, SystemCommandsKeepTheSessionObjectsState) {
    run(U"'S'⎕WC'Form' ('Moveable' 0)");
    const int32_t s = objectnamed("S");
    auto state = [&] { return recflags(guirec(s)) & GF_STATEBITS; };
    // with no Session object nothing is recorded
    SendMessageW(form, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(form));
    EXPECT_EQ(state(), 0u);
    SendMessageW(form, WM_SYSCOMMAND, SC_RESTORE, 0);
    bindsession("S");
    const struct {
        WPARAM command;
        uint32_t bits;
        bool zoomed, iconic;
    } steps[] = {
        {SC_MAXIMIZE, GF_MAXIMISED, true, false}, {SC_RESTORE, 0, false, false},
        {SC_MINIMIZE, GF_MINIMISED, false, true}, {SC_RESTORE, 0, false, false},
        {SC_MAXIMIZE, GF_MAXIMISED, true, false}, {SC_MINIMIZE | 3, GF_MINIMISED, false, true},
        // restored from its icon it is maximised again, and says so
        {SC_RESTORE, GF_MAXIMISED, true, false},   {SC_RESTORE, 0, false, false},
    };
    for (const auto& t : steps) {
        SendMessageW(form, WM_SYSCOMMAND, t.command, 0);
        EXPECT_EQ(state(), t.bits) << std::hex << t.command;
        EXPECT_EQ(bool(IsZoomed(form)), t.zoomed) << std::hex << t.command;
        EXPECT_EQ(bool(IsIconic(form)), t.iconic) << std::hex << t.command;
    }
    // a Session object that may not move refuses the move before its loop starts
    EXPECT_EQ(SendMessageW(form, WM_SYSCOMMAND, SC_MOVE, 0), 0);

    // which objects lie inside the session (S is a Form, not the Session)
    run(U"'S.B'⎕WC'Button'");
    const struct {
        WPARAM n;
        LRESULT answer;
    } objects[] = {{9999, 1}, {0, 1}, {1, -1}, {WPARAM(s), -1}, {WPARAM(objectnamed("S.B")), -1}};
    for (const auto& o : objects) EXPECT_EQ(SendMessageW(form, SFM_INSESSION, o.n, 0), o.answer) << o.n;
}

TEST_F(SessionFormProc, DigitsChooseTheRecentWorkspacesInTheFileMenu) {
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, SC_WSLOAD, L"&Load...");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    for (int i = 0; i < 3; i++) AppendMenuW(file, MF_STRING, SFC_RECENTFIRST + i, L"ws");
    AppendMenuW(file, MF_STRING, SC_OFF, L"E&xit");
    const struct {
        wchar_t key;
        LRESULT answer;
    } cases[] = {
        {L'1', MAKELRESULT(2, MNC_EXECUTE)}, {L'3', MAKELRESULT(4, MNC_EXECUTE)},
        {L'4', 0},   // more digits than entries
        {L'0', 0},   {L'x', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageW(form, WM_MENUCHAR, MAKEWPARAM(c.key, MF_POPUP), LPARAM(file)), c.answer)
            << char(c.key);
    // a menu without recent workspaces: no digit chooses anything
    HMENU other = CreatePopupMenu();
    AppendMenuW(other, MF_STRING, SC_OFF, L"E&xit");
    EXPECT_EQ(SendMessageW(form, WM_MENUCHAR, MAKEWPARAM(L'1', MF_POPUP), LPARAM(other)), 0);
    DestroyMenu(other);
    DestroyMenu(file);
}

int boxes, boxanswer;

TEST_F(SessionFormProc, TheEndOfTheWindowsSessionAsksExitWindowsAndThenTheUser) {
    BoxServices savedbox = boxsvc;
    boxsvc.show = [](void*, const char16_t*, const char16_t*, uint32_t) { return boxes++, boxanswer; };
    sessionless = false;
    run(U"calls←0");
    run(U"⎕FX'r←ew a' 'calls←calls+1' 'logoff←3⊃a' 'r←answer'");
    run(U"'.'⎕WS'Event' 'ExitWindows' 'ew'");
    const struct {
        const char* what;
        bool suppressed;
        int callback;    // the callback's result
        int box;         // the user's answer to the quit question
        LPARAM lp;
        LRESULT allowed;
        int calls, boxes;
        bool refusedposted;
    } cases[] = {
        {"pop-ups suppressed: allowed at once", true, 0, IDYES, 0, 1, 0, 0, false},
        {"the callback refuses", false, 0, IDYES, 0, 0, 1, 0, true},
        {"the callback allows, the user too", false, 1, IDYES, ENDSESSION_LOGOFF, 1, 1, 1, false},
        {"the callback allows, the user does not", false, 1, IDNO, 0, 0, 1, 1, true},
    };
    for (const auto& c : cases) {
        if (c.suppressed) setenv("QUOREL_NOPOPUPS", "1", 1);
        else unsetenv("QUOREL_NOPOPUPS");
        run(U"calls←0 ⋄ logoff←¯1 ⋄ answer←" + std::u32string(1, U'0' + char32_t(c.callback)));
        boxes = 0, boxanswer = c.box;
        EXPECT_EQ(SendMessageW(form, WM_QUERYENDSESSION, 0, c.lp), c.allowed) << c.what;
        EXPECT_TRUE(truth(U"calls=" + std::u32string(1, U'0' + char32_t(c.calls)))) << c.what;
        if (c.calls) EXPECT_TRUE(truth(c.lp ? U"logoff=1" : U"logoff=0")) << c.what << ": the log-off argument";
        EXPECT_EQ(boxes, c.boxes) << c.what;
        MSG m;
        EXPECT_EQ(bool(PeekMessageW(&m, form, SFM_WAKE, SFM_WAKE, PM_REMOVE)), c.refusedposted) << c.what;
    }
    boxsvc = savedbox;
}

HWND makeform() {
    return CreateWindowExW(0, classname(L"QuorelSessionForm"), L"Quorel Vessa-64", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                           nullptr, nullptr, shellinstance, nullptr);
}

TEST_F(SessionFormProc, TheFormKeepsTheDevelopmentFormsPlacesAndFitsTheSmScreen) {
    DestroyWindow(form);
    // the places of the last tracer and editor, kept in the settings from one form to the next
    setenv("INIFILE", "Software\\QuorelTests\\SessionFormRects", 1);
    sessionless = false;
    DevBox trace{10, 20, 300, 200}, edit{-5, 0, 640, 480}, got{};
    devwinsvc.keptrect(DW_TRACER, &trace, true);
    devwinsvc.keptrect(DW_EDITOR, &edit, true);
    // and a ⎕SM screen larger than the screen can show
    const CellSize cell = aplcell;
    const TermSizes sizes = termsizes;
    aplcell = {8, 16};
    termsizes.smrows = 255, termsizes.smcols = 1000;
    form = makeform();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(termsizes.smrows, std::min(255, GetSystemMetrics(SM_CYFULLSCREEN) / 16));
    EXPECT_EQ(termsizes.smcols, std::min(1000, GetSystemMetrics(SM_CXFULLSCREEN) / 8));
    // written back when the form goes, read when the next one comes
    DestroyWindow(form);
    DevBox none{};
    devwinsvc.keptrect(DW_TRACER, &none, true);
    devwinsvc.keptrect(DW_EDITOR, &none, true);
    form = makeform();
    ASSERT_NE(form, nullptr);
    devwinsvc.keptrect(DW_TRACER, &got, false);
    EXPECT_TRUE(got.left == trace.left && got.top == trace.top && got.right == trace.right && got.bottom == trace.bottom) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    devwinsvc.keptrect(DW_EDITOR, &got, false);
    EXPECT_TRUE(got.left == edit.left && got.top == edit.top && got.right == edit.right && got.bottom == edit.bottom) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    DestroyWindow(form);
    form = nullptr;
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\QuorelTests\\SessionFormRects");
    unsetenv("INIFILE");
    aplcell = cell;
    termsizes = sizes;
    devwinsvc.keptrect(DW_TRACER, &none, true);
    devwinsvc.keptrect(DW_EDITOR, &none, true);
}

std::u16string boxtext, boxcaption;
HWND settingwindow;
int settingchanges;

LRESULT CALLBACK settingproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == DWM_STATUSAGAIN && wp == WPARAM(-1)) settingchanges++;
    return DefWindowProcW(w, m, wp, lp);
}

TEST_F(SessionFormProc, SettingChangesReachTheDevelopmentWindowsAndStartFailuresABox) {
    // a changed system setting: every development window hears of it
    WNDCLASSW c{};
    c.lpfnWndProc = settingproc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"QuorelSettingTest";
    RegisterClassW(&c);
    settingwindow = CreateWindowExW(0, L"QuorelSettingTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    c.hInstance, nullptr);
    DevWindowService saveddev = devwinsvc;
    devwinsvc.windowbyid = [](int32_t id) -> void* { return id == 0 || id == 7 ? settingwindow : nullptr; };
    settingchanges = 0;
    SendMessageW(form, WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(settingchanges, 2) << "windows 0 and 7";
    devwinsvc = saveddev;
    DestroyWindow(settingwindow);
    UnregisterClassW(L"QuorelSettingTest", c.hInstance);

    // a failure to start: the session goes and a box tells why
    BoxServices savedbox = boxsvc;
    boxsvc.show = [](void*, const char16_t* text, const char16_t* caption, uint32_t style) {
        boxtext = text, boxcaption = caption;
        return int(style & MB_ICONERROR ? IDOK : IDCANCEL);
    };
    unsetenv("QUOREL_NOPOPUPS");
    ShowWindow(form, SW_SHOWNORMAL);
    startfailbox("Quorel could not initialise because the workspace \xc3\xa9 is full.");
    EXPECT_FALSE(IsWindowVisible(form));
    EXPECT_EQ(boxtext, u"Quorel could not initialise because the workspace \u00e9 is full.");
    EXPECT_NE(boxcaption.find(u"Quorel APL"), std::u16string::npos);
    boxsvc = savedbox;

    // a run other than the window session's (here a script's) prints the plain line
    void (*savedfail)(const char*) = startfailshow;
    startfailshow = nullptr;
    winsession_install();
    const char16_t* script[] = {u"-script"};
    sessionchoose(1, script);
    EXPECT_EQ(startfailshow, nullptr);
    startfailshow = savedfail;
}

TEST_F(SessionFormProc, ClosingQuitsLaterAndWithoutTheLogWhenNobodyAsked) {
    setenv("QUOREL_NOPOPUPS", "1", 1);
    // a process without a session never closes this way
    sessionless = true;
    EXPECT_EQ(SendMessageW(form, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(posted(), 0u);
    EXPECT_FALSE(logskipsave);
    // the exit dialog's answer with nobody to ask: quit, the log not kept
    sessionless = false;
    EXPECT_EQ(SendMessageW(form, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(posted(), WPARAM(SC_OFF)) << "the quit comes through the session's read";
    EXPECT_TRUE(logskipsave);
    EXPECT_TRUE(IsWindow(form));
    logskipsave = false;
}


// What the helper window's posted message sent on to the session form.
LRESULT notifyanswer = -2;
NMHDR* notifyheader;

LRESULT CALLBACK sendsnotify(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_APP) return DefWindowProcW(w, m, wp, lp);
    notifyanswer = SendMessageW(sessionform, WM_NOTIFY, wp, reinterpret_cast<LPARAM>(notifyheader));
    return 0;
}

// A bar's notification reaches the Session object's controls whenever it is
// sent, also from inside the dispatch of an unrelated posted message (a
// click that a posted message brings); a WM_NOTIFY posted to the form (its
// pointer from anywhere) is not obeyed.
TEST_F(SessionFormProc, NotificationsReachTheObjectsUnlessPosted) {
    run(U"'S'⎕WC'Form'");
    run(U"'S.E'⎕WC'RichEdit'('Event' 'Protected' 1)");
    const int32_t s = bindsession("S");
    ASSERT_GT(s, 0);
    const int32_t edit = objectnamed("S.E");
    HWND e = windowof("S.E");
    ASSERT_NE(e, nullptr);
    ENPROTECTED p{};
    p.nmhdr = {e, UINT_PTR(GetDlgCtrlID(e)), UINT(EN_PROTECTED)};
    p.msg = WM_CHAR;
    notifyheader = &p.nmhdr;
    HWND helper = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(helper, nullptr);
    SetWindowLongPtrW(helper, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sendsnotify));
    constexpr int EV_PROTECTED = 470;
    const struct {
        const char* what;
        int how;   // 0 sent, 1 sent inside a posted message's dispatch, 2 posted
        LRESULT answer;
        int events;
    } cases[] = {
        {"sent directly", 0, 1, 1},
        {"sent while a posted message is dispatched", 1, 1, 2},
        {"posted to the form", 2, -2, 2},
    };
    for (const auto& c : cases) {
        notifyanswer = -2;
        if (c.how == 0) notifyanswer = SendMessageW(form, WM_NOTIFY, p.nmhdr.idFrom, LPARAM(&p.nmhdr));
        if (c.how == 1) PostMessageW(helper, WM_APP, p.nmhdr.idFrom, 0);
        if (c.how == 2) PostMessageW(form, WM_NOTIFY, p.nmhdr.idFrom, LPARAM(&p.nmhdr));
        pumppending(0);
        EXPECT_EQ(notifyanswer, c.answer) << c.what;
        EXPECT_EQ(queuedevents(edit, EV_PROTECTED), c.events) << c.what;
    }
    DestroyWindow(helper);
}

}  // namespace
