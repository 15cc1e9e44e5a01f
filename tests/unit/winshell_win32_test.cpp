// The Windows side of the application shell, checked in real windows: the
// window property store and Attach records, the window classes and their
// instance tag, the frame hit test and window relations, remembering boxes
// and the shared block of auxiliary tasks.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "classes/scriptsvc.h"
#include "state/settings.h"
#include "winshell/taskblock.h"
#include "winshell/winapp.h"
#include "winshell/winbox.h"
#include "winshell/winclass.h"
#include "winshell/winicons.h"
#include "winshell/winkeys.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"
#include "wsfixture.h"

namespace {

// A plain window of a class of the test's own.
HWND makewindow(DWORD style, HWND parent = nullptr, int x = 0, int y = 0, int w = 200, int h = 100) {
    static ATOM cls = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuorelShellTest";
        return RegisterClassExW(&wc);
    }();
    return CreateWindowExW(0, MAKEINTATOM(cls), L"", style, x, y, w, h, parent, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

// ---- the window property store ---------------------------------------------------------------

std::vector<intptr_t> destroyed;
void noteddestroy(intptr_t v) { destroyed.push_back(v); }

TEST(WindowProps, ValuesAreOwnedByTheirDestructorsAndReleasedWithTheirWindows) {
    HWND a = makewindow(WS_POPUP), b = makewindow(WS_POPUP);
    ASSERT_TRUE(a && b);
    destroyed.clear();

    // Reading creates nothing.
    EXPECT_EQ(window_prop_get(a, 5), 0);
    EXPECT_EQ(window_prop_findwindow(a, false), nullptr);

    // The second store runs the first destructor once, before it stores.
    window_prop_set(a, 5, 11, noteddestroy);
    window_prop_set(a, 5, 12, noteddestroy);
    EXPECT_EQ(destroyed, std::vector<intptr_t>{11});
    EXPECT_EQ(window_prop_get(a, 5), 12);

    // A value 0 never reaches its destructor, stored over or deleted.
    window_prop_set(a, 6, 0, noteddestroy);
    window_prop_set(a, 6, 0, noteddestroy);
    EXPECT_EQ(window_prop_delete(a, 6), 0);
    EXPECT_EQ(destroyed, std::vector<intptr_t>{11});

    // A value without a destructor is the caller's: deleting gives it back.
    window_prop_set(b, 1, 77, nullptr);
    EXPECT_EQ(window_prop_delete(b, 1), 77);
    EXPECT_EQ(window_prop_findwindow(b, false), nullptr) << "the last key takes the record with it";

    // Entries of several windows stay apart; the front one moves.
    window_prop_set(b, 5, 21, noteddestroy);
    EXPECT_EQ(window_prop_get(a, 5), 12);
    EXPECT_EQ(window_prop_get(b, 5), 21);

    // a is destroyed without clearing: the next new record sweeps it.
    DestroyWindow(a);
    EXPECT_EQ(destroyed, std::vector<intptr_t>{11});
    HWND c = makewindow(WS_POPUP);
    window_prop_setptr(c, 2, std::malloc(8));
    EXPECT_EQ(destroyed, (std::vector<intptr_t>{11, 12}));
    EXPECT_EQ(window_prop_get(b, 5), 21) << "a live window keeps its entries";

    window_prop_clear(b);
    EXPECT_EQ(destroyed, (std::vector<intptr_t>{11, 12, 21}));
    window_prop_freeall();
    DestroyWindow(b);
    DestroyWindow(c);
}

// A destructor that reads another window's entry moves that window's record
// to the front of the store while the deleted one is being taken out.
HWND otherwindow;
void readsother(intptr_t) { window_prop_get(otherwindow, 7); }

TEST(WindowProps, ADestructorThatReachesTheStoreLosesNoOtherWindowsEntries) {
    HWND a = makewindow(WS_POPUP), b = makewindow(WS_POPUP);
    ASSERT_TRUE(a && b);
    otherwindow = b;
    window_prop_set(b, 7, 70, nullptr);
    window_prop_set(a, 9, 90, readsother);
    EXPECT_EQ(window_prop_delete(a, 9), 90);
    EXPECT_EQ(window_prop_get(b, 7), 70) << "the other window keeps its entry";
    EXPECT_EQ(window_prop_findwindow(a, false), nullptr);
    window_prop_freeall();
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(WindowProps, AttachFollowsTheEdgesItsModesName) {
    HWND parent = makewindow(WS_POPUP, nullptr, 0, 0, 300, 200);
    RECT pc;
    GetClientRect(parent, &pc);
    HWND child = makewindow(WS_CHILD, parent, 100, 40, 60, 20);
    struct Case {
        const char* what;
        uint8_t modes[4];   // top, left, bottom, right
        SIZE grown;
        RECT want;
    };
    const LONG W = pc.right, H = pc.bottom;
    const Case cases[] = {
        {"every edge follows the far edges: moved, same size", {1, 1, 1, 1}, {W + 50, H + 30}, {150, 70, 210, 90}},
        {"top from the bottom, left kept, the others as given", {1, 255, 0, 0}, {W + 50, H + 30}, {100, 70, 160, 60}},
        {"no modes: nothing moves", {0, 0, 0, 0}, {W + 50, H + 30}, {100, 40, 160, 60}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(attachcapture(child, c.modes)) << c.what;
        RECT r{100, 40, 160, 60};
        ASSERT_TRUE(attachapply(child, &r, c.grown)) << c.what;
        EXPECT_TRUE(EqualRect(&r, &c.want)) << c.what << ": " << r.left << " " << r.top << " " << r.right << " "
                                            << r.bottom;
    }
    EXPECT_FALSE(attachapply(parent, &pc, {1, 1})) << "a window without a record";
    window_prop_freeall();
    DestroyWindow(parent);
}

// ---- window classes --------------------------------------------------------------------------

std::vector<std::wstring> listedclasses() {
    std::vector<std::wstring> r;
    for (ClassListed* c = classlist; c; c = c->next) r.push_back(c->name);
    return r;
}

bool registered(const wchar_t* full) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return GetClassInfoExW(shellinstance, full, &wc);
}

TEST(WindowClasses, EveryClassCarriesTheTagAndIsUnregisteredAtTheEnd) {
    const std::wstring parent = classname(L"QuorelParent");
    // "%p": 16 upper-case hexadecimal digits after the base name.
    ASSERT_EQ(parent.size(), 12u + 16u);
    for (wchar_t ch : parent.substr(12)) EXPECT_TRUE(iswxdigit(ch) && !iswlower(ch)) << int(ch);
    EXPECT_TRUE(ownclassname(parent.c_str()));
    EXPECT_FALSE(ownclassname(L"QuorelParent0000000000000000"));

    struct Case {
        const char* level;
        size_t count;   // classes registered
    };
    // the object classes, the parent's, the session's two, the development
    // windows' with the hot key field's (the line pop-up's is registered on
    // its first use), and the superclasses of Button,
    // Edit, Static, List, Combo, Group, TrackBar, ProgressBar and RichEdit,
    // and of UpDown, TreeView, ListView, ComboEx, Calendar, DateTimePicker,
    // TabControl, CoolBar, ToolControl and Animation, the Spinner's field
    // and arrows, the Grid's edit window and its comment notes (none of
    // them as a service)
    for (Case c : {Case{"0", 8 + 1 + 2 + 20 + 9 + 10 + 2 + 2}, Case{"2", 3}}) {
        setenv("RunAsService", c.level, 1);
        servicelevelreset();
        ASSERT_TRUE(registerclasses()) << c.level;
        ASSERT_TRUE(registermainclasses()) << c.level;
        std::vector<std::wstring> names = listedclasses();
        EXPECT_EQ(names.size(), c.count) << "RunAsService " << c.level;
        for (const std::wstring& n : names) {
            EXPECT_TRUE(ownclassname(n.c_str())) << c.level;
            EXPECT_TRUE(registered(n.c_str()));
        }
        if (c.count == 3) {
            std::vector<std::wstring> want = {classname(L"QuorelSession"), classname(L"QuorelSessionForm"), parent};
            EXPECT_EQ(names, want);
        }
        unregisterclasses();
        EXPECT_EQ(classlist, nullptr);
        for (const std::wstring& n : names) EXPECT_FALSE(registered(n.c_str())) << c.level;
    }
    unsetenv("RunAsService");
    servicelevelreset();
}

TEST(WindowClasses, TheHiddenParentWindowIsAnOffScreenToolWindow) {
    ASSERT_TRUE(registerclasses());
    HFONT font = makeparentwindow();
    ASSERT_TRUE(IsWindow(parentwindow));
    EXPECT_NE(font, nullptr);
    wchar_t cls[128];
    GetClassNameW(parentwindow, cls, 128);
    EXPECT_EQ(std::wstring(cls), std::wstring(classname(L"QuorelParent")));
    EXPECT_EQ(GetWindowLongPtrW(parentwindow, GWL_STYLE) & WS_POPUP, WS_POPUP);
    EXPECT_EQ(GetWindowLongPtrW(parentwindow, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    RECT r;
    GetWindowRect(parentwindow, &r);
    EXPECT_EQ(r.left, -(GetSystemMetrics(SM_CXSCREEN) + 200));
    EXPECT_EQ(r.top, -(GetSystemMetrics(SM_CYSCREEN) + 200));
    // the clean-up at exit takes the window and its classes away
    shellcleanup();
    EXPECT_EQ(parentwindow, nullptr);
    EXPECT_EQ(classlist, nullptr);
}

TEST(WindowClasses, ToolIconsAndImageListsWithoutTheResourceLibrary) {
    ASSERT_EQ(reslibrary, nullptr);
    HIMAGELIST l = createimagelist(16, 16, ILC_COLOR32, 4, 4);
    ASSERT_NE(l, nullptr);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(l, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    ImageList_Destroy(l);
    // A picture outside the tables sends null icons: the window keeps its class's.
    HWND w = makewindow(WS_POPUP);
    HICON own = LoadIconW(nullptr, IDI_APPLICATION);
    SendMessageW(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(own));
    for (int picture : {-1, NTOOLPICTURES, 3}) {
        setwindowicons(w, picture);
        EXPECT_EQ(SendMessageW(w, WM_GETICON, ICON_BIG, 0), 0) << picture;
        EXPECT_EQ(SendMessageW(w, WM_GETICON, ICON_SMALL, 0), 0) << picture;
    }
    DestroyWindow(w);
}

// ---- frame hit test, edges and relations ---------------------------------------------------------

TEST(WindowHelpers, FrameHitTestNamesTheSizingEdgeUnderThePoint) {
    HWND w = makewindow(WS_POPUP | WS_THICKFRAME, nullptr, 100, 100, 200, 150);
    RECT r;
    GetWindowRect(w, &r);
    struct Case {
        int x, y;
        int code;
    };
    // 5 pixels inside the corner where the frame is wider (Wine's is 4).
    const int fx = GetSystemMetrics(SM_CXFRAME), in = 5 < fx ? 5 : fx - 1;
    const Case cases[] = {
        {r.left + in, r.top + in, HTTOPLEFT},           {r.right - 1 - in, r.top + in, HTTOPRIGHT},
        {r.left + in, r.bottom - 1 - in, HTBOTTOMLEFT}, {r.right - 1 - in, r.bottom - 1 - in, HTBOTTOMRIGHT},
        {r.left + in, r.top + 75, HTLEFT},              {r.right - 1 - in, r.top + 75, HTRIGHT},
        {r.left + 100, r.top + in, HTTOP},              {r.left + 100, r.bottom - 1 - in, HTBOTTOM},
        {r.left + 100, r.top + 75, 0},                  {r.left + 25, r.top + in, HTTOP},
    };
    for (const Case& c : cases) EXPECT_EQ(framehittest(w, MAKELPARAM(c.x, c.y)), c.code) << c.x - r.left << "," << c.y - r.top;
    EXPECT_EQ(framehittest(w, MAKELPARAM(r.left + fx, r.top + fx)), 0) << "just inside the frame";
    DestroyWindow(w);
}

TEST(WindowHelpers, EdgeStylesAndRelations) {
    struct Edge {
        int code;
        bool styles;
        int flags;
    };
    for (Edge e : {Edge{0, true, 0}, Edge{1, true, 3}, Edge{2, false, 3}, Edge{3, true, 9}, Edge{4, true, 1},
                   Edge{57, true, 14}, Edge{57, false, 0}, Edge{58, true, 12}, Edge{58, false, 0}, Edge{5, true, 0}})
        EXPECT_EQ(edgestyle(e.code, e.styles), e.flags) << e.code << " " << e.styles;

    HWND top1 = makewindow(WS_POPUP), top2 = makewindow(WS_POPUP);
    HWND child = makewindow(WS_CHILD, top1), grandchild = makewindow(WS_CHILD, child);
    HWND gone = makewindow(WS_POPUP);
    DestroyWindow(gone);
    struct Case {
        HWND a, b;
        int relation;
    };
    const Case cases[] = {
        {top1, top2, 5}, {top1, child, 1}, {child, top1, 2}, {top1, grandchild, 3},
        {grandchild, top1, 4}, {child, child, 6}, {top1, gone, 0}, {gone, top1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(win_relation(c.a, c.b), c.relation) << &c - cases;
    DestroyWindow(top1);
    DestroyWindow(top2);
}

// ---- window utilities --------------------------------------------------------------------------

TEST(WindowUtilities, WhereAWindowStandsWhatItHoldsAndItsStyle) {
    HWND top = makewindow(WS_POPUP), other = makewindow(WS_POPUP);
    HWND child = makewindow(WS_CHILD, top, 10, 20, 30, 40), second = makewindow(WS_CHILD, top, 100, 5, 10, 10);
    HWND grandchild = makewindow(WS_CHILD, child, 0, 0, 5, 5);
    EXPECT_EQ(win_toplevel(top), top) << "a top-level window is its own";
    EXPECT_EQ(win_toplevel(grandchild), top);
    RECT r;
    ASSERT_TRUE(win_childbounds(top, &r));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.bottom, 60);
    EXPECT_FALSE(win_childbounds(grandchild, &r)) << "no children";
    HWND button = CreateWindowExW(0, L"Button", L"", WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr, nullptr);
    EXPECT_TRUE(win_isbutton(button));
    EXPECT_FALSE(win_isbutton(second));
    EXPECT_FALSE(win_addstyle(top, WS_BORDER)) << "not set before";
    EXPECT_TRUE(win_addstyle(top, WS_BORDER | WS_DLGFRAME)) << "one of them was";
    EXPECT_TRUE(win_delstyle(top, WS_BORDER));
    EXPECT_EQ(GetWindowLongPtrW(top, GWL_STYLE) & WS_CAPTION, WS_DLGFRAME);
    EXPECT_TRUE(win_isnormal(top));

    // the focus in a grandchild is inside each window above it
    SetFocus(grandchild);
    if (GetFocus() == grandchild) {
        for (HWND w : {top, child, grandchild}) EXPECT_TRUE(win_hasfocus(w));
        EXPECT_FALSE(win_hasfocus(second));
        EXPECT_FALSE(win_hasfocus(other));
    } else {
        ADD_FAILURE() << "the focus could not be set";
    }
    DestroyWindow(top);
    DestroyWindow(other);
}

std::vector<WPARAM> scrolled;
LRESULT CALLBACK scrollproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VSCROLL) scrolled.push_back(wp);
    return DefWindowProcW(w, msg, wp, lp);
}

TEST(WindowUtilities, TheWheelScrollsAWholeNotchAtATime) {
    HWND w = makewindow(WS_POPUP);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(scrollproc));
    UINT perline = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perline, 0);
    win_wheelreset();
    scrolled.clear();
    EXPECT_TRUE(win_wheelscroll(w, MAKEWPARAM(0, 60)));
    EXPECT_TRUE(scrolled.empty()) << "half a notch waits";
    EXPECT_TRUE(win_wheelscroll(w, MAKEWPARAM(0, 60)));
    std::vector<WPARAM> up(perline, SB_LINEUP);
    up.push_back(SB_ENDSCROLL);
    EXPECT_EQ(scrolled, up) << "the second half makes the notch";
    scrolled.clear();
    EXPECT_FALSE(win_wheelscroll(w, MAKEWPARAM(MK_CONTROL, 120))) << "a key held";
    EXPECT_TRUE(win_wheelscroll(w, MAKEWPARAM(0, WORD(-240))));
    std::vector<WPARAM> down(2 * perline, SB_LINEDOWN);
    down.push_back(SB_ENDSCROLL);
    EXPECT_EQ(scrolled, down);
    DestroyWindow(w);
    win_wheelreset();
}

TEST(WindowUtilities, TextsGoToTheClipboardWithTwoLineEndsBetween) {
    HWND top = makewindow(WS_POPUP);
    HWND a = CreateWindowExW(0, L"Edit", L"", WS_CHILD, 0, 0, 50, 20, top, nullptr, nullptr, nullptr);
    HWND b = CreateWindowExW(0, L"Edit", L"", WS_CHILD, 0, 30, 50, 20, top, nullptr, nullptr, nullptr);
    auto clipboard = [] {
        std::wstring t;
        if (!OpenClipboard(nullptr)) return std::wstring(L"(not opened)");
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            t = static_cast<const wchar_t*>(GlobalLock(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return t;
    };
    const HWND both[] = {a, b};
    ASSERT_TRUE(clip_copytexts(2, both));
    EXPECT_EQ(clipboard(), L"\r\n\r\n") << "two empty fields";
    SetWindowTextW(a, L"left");
    SetWindowTextW(b, L"right");
    ASSERT_TRUE(clip_copytexts(2, both));
    EXPECT_EQ(clipboard(), L"left\r\n\r\nright");
    ASSERT_TRUE(clip_copytexts(1, both));
    EXPECT_EQ(clipboard(), L"left");
    DestroyWindow(top);
}

// ---- private messages -----------------------------------------------------------------------

constexpr UINT WM_PRIVATE = WM_APP + 7;
std::vector<int> obeyed;   // per message received: whether it could act

LRESULT CALLBACK privateproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PRIVATE) {
        obeyed.push_back(privatemessageallowed());
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

DWORD WINAPI sendfromthread(void* w) {
    SendMessageW(static_cast<HWND>(w), WM_PRIVATE, 0, 0);
    return 0;
}

TEST(PrivateMessages, OnlyTheWindowsOwnThreadSendingThemMayAct) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = privateproc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuorelPrivateTest";
    ASSERT_TRUE(RegisterClassExW(&wc));
    HWND w = CreateWindowExW(0, L"QuorelPrivateTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(w);
    obeyed.clear();
    SendMessageW(w, WM_PRIVATE, 0, 0);                       // own thread, sent
    PostMessageW(w, WM_PRIVATE, 0, 0);                       // posted
    pumpmessage(nullptr);
    HANDLE t = CreateThread(nullptr, 0, sendfromthread, w, 0, nullptr);   // another thread
    // A message sent from another thread is delivered while this one peeks.
    for (MSG m; obeyed.size() < 3;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_SENDMESSAGE);
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    }
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    EXPECT_EQ(obeyed, (std::vector<int>{1, 0, 0}));
    DestroyWindow(w);

    // Posted requests carry numbers; an unknown number finds nothing.
    int a = 1, b = 2;
    uintptr_t na = requestadd(RQ_ROOT, &a), nb = requestadd(RQ_ROOT, &b);
    EXPECT_NE(na, nb);
    EXPECT_EQ(requesttake(RQ_ROOT, nb), &b);
    EXPECT_EQ(requesttake(RQ_ROOT, nb), nullptr) << "taken once";
    EXPECT_EQ(requesttake(RQ_ROOT, 0), nullptr);
    EXPECT_EQ(requesttake(RQ_ROOT, na + nb + 100), nullptr);
    EXPECT_EQ(requesttake(RQ_ROOT, na), &a);
}

// A message of one kind that names another kind's entry (forged, or stale)
// finds nothing, and the entry stays for its own message.
TEST(RequestTable, AMismatchedKindTakesNothing) {
    const RequestKind kinds[] = {RQ_ROOT, RQ_INTERRUPT, RQ_CANCELTEXT, RQ_SESSIONCOMMAND};
    int records[std::size(kinds)];
    for (size_t i = 0; i < std::size(kinds); i++) {
        uintptr_t n = requestadd(kinds[i], &records[i]);
        ASSERT_NE(n, 0u);
        for (RequestKind other : kinds) {
            if (other == kinds[i]) continue;
            EXPECT_EQ(requesttake(other, n), nullptr) << int(kinds[i]) << " by " << int(other);
        }
        EXPECT_EQ(requesttake(kinds[i], n), &records[i]) << "still there for its own kind " << int(kinds[i]);
        EXPECT_EQ(requesttake(kinds[i], n), nullptr) << int(kinds[i]);
    }
}

// ---- remembering boxes -------------------------------------------------------------------------

// Each test's own settings key under HKEY_CURRENT_USER, named by INIFILE.
class Boxes : public testing::Test {
protected:
    char key[64];
    void SetUp() override {
        std::snprintf(key, sizeof key, "Software\\QuorelBoxTest%lu", GetCurrentProcessId());
        RegDeleteTreeA(HKEY_CURRENT_USER, key);
        setenv("INIFILE", key, 1);
        regbasereset();
        unsetenv("QUOREL_NOPOPUPS");
        shown = 0;
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, key);
        unsetenv("INIFILE");
        unsetenv("QUOREL_NOPOPUPS");
        regbasereset();
        taskdialogfn = nullptr;
    }
    static inline int shown;
    static inline std::wstring instruction, content, verification;
    // A dialog that answers Yes with the box ticked.
    static HRESULT WINAPI yesticked(const TASKDIALOGCONFIG* c, int* button, int*, BOOL* ticked) {
        shown++;
        instruction = c->pszMainInstruction;
        content = c->pszContent;
        verification = c->pszVerificationText ? c->pszVerificationText : L"";
        *button = IDYES;
        *ticked = TRUE;
        return S_OK;
    }
    static HRESULT WINAPI failing(const TASKDIALOGCONFIG*, int*, int*, BOOL*) {
        shown++;
        return E_FAIL;
    }
};

TEST_F(Boxes, AStoredAnswerIsGivenWithoutAskingAndAFailingDialogStoresNothing) {
    ConfirmRecord rec{L"OverwriteChangedFile", nullptr, nullptr, false, 200};
    // A failing dialog: the default, nothing stored.
    taskdialogfn = failing;
    EXPECT_EQ(gui_msgbox(nullptr, L"Replace it? The file changed.", L"", MB_YESNO, IDCANCEL, &rec), IDCANCEL);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(confirmread(L"OverwriteChangedFile"), 0);

    // The user ticks the box: the answer is stored.
    taskdialogfn = yesticked;
    EXPECT_EQ(gui_msgbox(nullptr, L"Replace \"a.b\" now.\r\n  It changed.", L"", MB_YESNO, IDCANCEL, &rec), IDYES);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(rec.checked);
    EXPECT_EQ(instruction, L"Replace \"a.b\" now");
    EXPECT_EQ(content, L"It changed.");
    EXPECT_EQ(verification, L"Do not ask this question again");
    EXPECT_EQ(confirmread(L"OverwriteChangedFile"), IDYES);

    // Stored: nothing is shown.
    EXPECT_EQ(gui_msgbox(nullptr, L"Again?", L"", MB_YESNO, IDCANCEL, &rec), IDYES);
    EXPECT_EQ(shown, 2);

    // -1 stored reads as nothing stored.
    confirmwrite(L"OverwriteChangedFile", -1);
    EXPECT_EQ(gui_msgbox(nullptr, L"No full stop", L"", MB_OK, 0, &rec), IDYES);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(instruction, L"No full stop");
    EXPECT_EQ(content, L"");
    EXPECT_EQ(verification, L"Do not show this message again");

    // Suppressed pop-ups answer at once.
    setenv("QUOREL_NOPOPUPS", "1", 1);
    EXPECT_EQ(gui_msgbox(nullptr, L"Shown?", L"", MB_YESNO, IDNO, nullptr), IDNO);
    EXPECT_EQ(aplmessagebox(nullptr, u"Shown?", u"T", MB_YESNO, IDNO), IDNO);
    EXPECT_EQ(shown, 3);
}

TEST_F(Boxes, AClassWithErrorsIsKeptOnYesAndATickedBoxAnswersLaterFixes) {
    fixerrbox = fixerrquestion;
    taskdialogfn = yesticked;
    EXPECT_EQ(fixerrask(nullptr, -1), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(instruction, L"There have been errors fixing the class");
    EXPECT_EQ(content, L"Do you want to save and close anyway?\r\n");
    EXPECT_EQ(confirmread(L"IgnoreClassErrors"), IDYES);
    // remembered: no question
    EXPECT_EQ(fixerrask(nullptr, 2), 1);
    EXPECT_EQ(shown, 1);
    // suppressed pop-ups keep no class with errors
    confirmwrite(L"IgnoreClassErrors", -1);
    setenv("QUOREL_NOPOPUPS", "1", 1);
    EXPECT_EQ(fixerrask(nullptr, -1), 0);
    EXPECT_EQ(shown, 1);
    fixerrbox = nullptr;
}

// ---- the confirmation dialog -----------------------------------------------------------------------

// A dialog template in memory with the confirmation dialog's items: the
// caption, static texts 100, 102 and 104 holding placeholders, icon 201,
// and a Yes button.
class ConfirmTemplate {
    std::vector<WORD> w;
    void text(const wchar_t* t) {
        for (; *t; t++) w.push_back(WORD(*t));
        w.push_back(0);
    }
    void align() {
        if (w.size() % 2) w.push_back(0);
    }
    void dword(DWORD d) {
        w.push_back(LOWORD(d));
        w.push_back(HIWORD(d));
    }
    void item(DWORD style, int id, WORD cls, const wchar_t* t) {
        align();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        for (WORD v : {WORD(5), WORD(5 + 12 * (id % 10)), WORD(150), WORD(10), WORD(id)}) w.push_back(v);
        w.push_back(0xFFFF);
        w.push_back(cls);
        text(t);
        w.push_back(0);
    }

public:
    ConfirmTemplate() {
        dword(DS_MODALFRAME | WS_POPUP | WS_CAPTION);
        dword(0);
        for (WORD v : {WORD(5), WORD(0), WORD(0), WORD(200), WORD(120)}) w.push_back(v);
        w.push_back(0);   // no menu
        w.push_back(0);   // the standard class
        text(L"Confirm %ls");
        item(SS_LEFT, 100, 0x82, L"Replace %s?");
        item(SS_LEFT, 102, 0x82, L"100%% of %s and %s, %d");
        item(SS_LEFT, 104, 0x82, L"no placeholder");
        item(SS_ICON, 201, 0x82, L"");
        item(BS_PUSHBUTTON, IDYES, 0x80, L"Yes");
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(w.data()); }
};

struct ConfirmSeen {
    std::wstring caption, t100, t102, t104;
    HICON icon;
    UINT action;   // what the timer does: 0 click Yes, 1 choose a menu item, after a notification
};
ConfirmSeen confirmseen;

void CALLBACK confirmtimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND d = confirmwindow;
    if (!d) return;
    wchar_t t[256];
    auto textof = [&](HWND w) {
        GetWindowTextW(w, t, 256);
        return std::wstring(t);
    };
    confirmseen.caption = textof(d);
    confirmseen.t100 = textof(GetDlgItem(d, 100));
    confirmseen.t102 = textof(GetDlgItem(d, 102));
    confirmseen.t104 = textof(GetDlgItem(d, 104));
    confirmseen.icon = reinterpret_cast<HICON>(SendDlgItemMessageW(d, 201, STM_GETICON, 0, 0));
    // a notification does not end it
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(100, STN_CLICKED + 1), 0);
    if (confirmseen.action == 0) {
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, IDYES)));
    } else {
        HMENU m = CreatePopupMenu();
        AppendMenuW(m, MF_STRING, 7, L"Other");
        AppendMenuW(m, MF_STRING, 42, L"Chosen");
        SendMessageW(d, WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(m));
        DestroyMenu(m);
    }
}

TEST(ConfirmDialog, TheTextsAreFilledAndTheChoiceEndsIt) {
    ConfirmTemplate tpl;
    ConfirmDialog rec{};
    std::wcscpy(rec.args[0], L"replace");
    std::wcscpy(rec.args[1], L"#.data");
    std::wcscpy(rec.args[2], L"a (12) 2026-12-18");
    std::wcscpy(rec.args[3], L"unused");
    rec.icons[0] = LoadIconW(nullptr, IDI_QUESTION);
    struct Case {
        UINT action;
        INT_PTR want;
    };
    for (Case c : {Case{0, IDYES}, Case{1, 42}}) {
        confirmseen = {};
        confirmseen.action = c.action;
        // handled before the dialog's loop first finds its queue empty, which
        // would show the window (a second's wait for the X server under Wine)
        PostThreadMessageW(GetCurrentThreadId(), WM_TIMER, 0, reinterpret_cast<LPARAM>(confirmtimer));
        EXPECT_EQ(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), tpl.get(), nullptr, confirm_dlgproc,
                                          reinterpret_cast<LPARAM>(&rec)),
                  c.want)
            << c.action;
        EXPECT_EQ(confirmwindow, nullptr) << "forgotten when it ends";
    }
    EXPECT_EQ(confirmseen.caption, L"Confirm replace");
    EXPECT_EQ(confirmseen.t100, L"Replace #.data?");
    // only the first placeholder is filled; other conversions stay as text
    EXPECT_EQ(confirmseen.t102, L"100% of a (12) 2026-12-18 and %s, %d");
    EXPECT_EQ(confirmseen.t104, L"no placeholder");
    EXPECT_EQ(confirmseen.icon, rec.icons[0]);
    EXPECT_EQ(confirm_run(nullptr, &rec), -1) << "no resource library: not shown";
}

// ---- the shared block of auxiliary tasks -----------------------------------------------------------

TEST(TaskBlock, TheEnvironmentKeepsItsOrderWithTheVariableReplaced) {
    const wchar_t src[] = L"A=1\0Quorel_task_swap_env=old\0Quorel_task_swap_envX=2\0Z=3\0";
    wchar_t dst[128];
    taskblock_env(dst, src, L"0000000000000abc 0000000000000def");
    const wchar_t want[] = L"A=1\0Quorel_task_swap_env=0000000000000abc 0000000000000def\0Quorel_task_swap_envX=2\0Z=3\0";
    EXPECT_EQ(std::wstring(dst, sizeof want / sizeof want[0]), std::wstring(want, sizeof want / sizeof want[0]));
    // Without the variable the block is copied as it is.
    const wchar_t plain[] = L"A=1\0B=2\0";
    taskblock_env(dst, plain, L"x");
    EXPECT_EQ(std::wstring(dst, 9), std::wstring(plain, 9));
}

class TaskBlockWs : public WsFixture {};

TEST_F(TaskBlockWs, AParentMakesTheBlockAndAChildWithAShortVariableFails) {
    taskblock_open();
    ASSERT_NE(taskblock.view, nullptr);
    EXPECT_EQ(taskblock.end - taskblock.view, 65584);
    uint64_t head[4];
    std::memcpy(head, taskblock.view, sizeof head);
    EXPECT_EQ(head[0], uint64_t(uintptr_t(taskblock.view)));
    EXPECT_EQ(head[1], uint64_t(uintptr_t(taskblock.view + 48)));
    EXPECT_EQ(head[2], head[1]);
    EXPECT_EQ(head[3], uint64_t(uintptr_t(taskblock.view + 65584)));
    taskblock_close();
    setenv("MAXAPLCORES", "0", 1);
    EXPECT_EXIT(
        {
            std::memcpy(taskrole, "child", 6);
            setenv("Quorel_task_swap_env", std::string(32, '1').c_str(), 1);
            taskblock_open();
        },
        testing::ExitedWithCode(3), "Syserror: 918");
}

TEST(Libraries, NoneIsTakenFromTheCurrentFolderAndAnOutsideFileRunsNoCode) {
    // a library planted in the current folder under a name the system
    // folder lacks: a plain search takes it, the system loader does not
    wchar_t temp[MAX_PATH], was[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"quorel-planted";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring lib = std::wstring(L"Z:") + std::wstring(QUOREL_ICONLIB, QUOREL_ICONLIB + std::strlen(QUOREL_ICONLIB));
    for (wchar_t& c : lib)
        if (c == L'/') c = L'\\';
    std::wstring planted = folder + L"\\quorelplanted.dll";
    ASSERT_TRUE(CopyFileW(lib.c_str(), planted.c_str(), FALSE));
    GetCurrentDirectoryW(MAX_PATH, was);
    SetCurrentDirectoryW(folder.c_str());
    EXPECT_EQ(lib_system(L"quorelplanted.dll"), nullptr);
    HMODULE searched = LoadLibraryExW(L"quorelplanted.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(searched, nullptr) << "the planted copy is where a plain search looks";
    if (searched) FreeLibrary(searched);
    // nor beside the program (the test program's folder holds no such file)
    EXPECT_EQ(lib_beside(L"quorelplanted.dll"), nullptr);
    SetCurrentDirectoryW(was);
    // a system library still comes
    HMODULE user = lib_system(L"user32.dll");
    EXPECT_NE(user, nullptr);
    // a file from outside gives its resources, mapped as data only
    HMODULE data = lib_resources(planted.c_str());
    ASSERT_NE(data, nullptr);
    EXPECT_NE(FindResourceW(data, L"QICON", MAKEINTRESOURCEW(14)), nullptr);  // RT_GROUP_ICON
    EXPECT_EQ(GetProcAddress(data, "DllMain"), nullptr);
    FreeLibrary(data);
    DeleteFileW(planted.c_str());
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
