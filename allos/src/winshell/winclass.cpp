// Window classes, their registration list and the hidden parent window.
#include "winshell/winclass.h"
#include "winshell/winsession.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "appshell/msgbox.h"
#include "controls/hotkey_win32.h"
#include "appshell/w3task.h"
#include "controls/splitbar_win32.h"
#include "controls/buttonedit_win32.h"
#include "controls/spinner_win32.h"
#include "controls/tipwin_win32.h"
#include "editor/editframe_win32.h"
#include "grid/gridnote_win32.h"
#include "grid/gridwnd_win32.h"
#include "winshell/wincreate.h"
#include "winshell/windevform.h"
#include "winshell/winicons.h"
#include "winshell/winclipview.h"
#include "winshell/winroot.h"
#include "winshell/winsmscreen.h"
#include "winshell/winsmwin.h"
#include "winshell/winstatusruler.h"
#include "winshell/winutil.h"

HINSTANCE shellinstance = GetModuleHandleW(nullptr);
HWND parentwindow;
HFONT shellfont;
ClassListed* classlist;

// The shell's registrations kept for the process.
UINT cf_richtext, cf_quorel, wm_custom1;

namespace {

// Its address, printed, is this copy's instance tag.
const char tagvariable = 0;

wchar_t classbuf[128];

int service = -1;

// The tag as "%p" prints it on Windows: 16 upper-case hexadecimal digits.
const wchar_t* tag() {
    static wchar_t t[17];
    if (!t[0]) std::swprintf(t, 17, L"%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&tagvariable)));
    return t;
}

// Windows of the classes whose own procedures come with their subsystems
// do default processing until then.
constexpr WNDPROC DEFPROC = DefWindowProcW;

struct ClassRow {
    const wchar_t* base;
    UINT style;
    int extra;
    bool cursor;
    WNDPROC proc;
};

const ClassRow objectclasses[] = {
    {L"QuorelGrid", CS_DBLCLKS, 0, true, grid_wndproc},        {L"QuorelSpinner", CS_DBLCLKS, 0, true, spin_wndproc},
    {L"QuorelButtonEdit", CS_DBLCLKS, 0, true, buttonedit_wndproc},  {L"QuorelTip", CS_SAVEBITS, 0, true, tipwndproc},
    {L"QuorelForm", CS_DBLCLKS, 0, true, win_objectproc}, {L"QuorelActiveX", CS_DBLCLKS, 0, true, DEFPROC},
    {L"APLStatic", CS_DBLCLKS, 0, true, win_objectproc},  {L"QuorelSplitter", 0, 0, false, splitbar_proc},
    {L"QuorelSMObj", 0, 0, true, smobjproc},
};

// The development windows' classes: which icons and background each has.
enum Icons { NOICON, APPICON, TOOL17, SMICON, TRACEICONS };
struct MainRow {
    const wchar_t* base;
    UINT style;
    int extra;
    Icons icons;
    int background;   // a system colour + 1, -1 the black brush, 0 none
    const wchar_t* menu;
    WNDPROC proc = DEFPROC;
};
const MainRow mainclasses[] = {
    {L"QuorelNavigator", 0, 0, TOOL17, 0, nullptr},
    {L"QuorelSpy", 0, 0, APPICON, COLOR_BTNFACE + 1, nullptr},
    {L"QuorelOutput", 0, 0, APPICON, COLOR_BTNFACE + 1, nullptr},
    {L"QuorelSM", CS_DBLCLKS, 0, SMICON, -1, L"QuorelSM", smproc},
    {L"QuorelRuler", 0, 0, NOICON, 0, nullptr, rulerproc},
    {L"QuorelDebugger", 0, 0, APPICON, 0, nullptr},
    {L"QuorelTracer", 0, 0, NOICON, 0, nullptr},
    {L"QuorelEditor", 0, 0, APPICON, 0, nullptr, editor_frameproc},
    {L"QuorelSIstack", 0, 0, APPICON, 0, nullptr},
    {L"QuorelThreads", 0, 0, APPICON, 0, nullptr},
    {L"QuorelTPool", 0, 0, APPICON, 0, nullptr},
    {L"QuorelTraceForm", 0, 4, TRACEICONS, 0, nullptr, traceformproc},
    {L"QuorelTraceFormPopup", CS_DROPSHADOW, 4, NOICON, 0, nullptr, traceformproc},
    {L"QuorelTraceContainer", 0, 0, NOICON, 0, nullptr, containerproc},
    {L"QuorelTrace", CS_DBLCLKS, 4, NOICON, 0, nullptr, traceproc},
    {L"QuorelColorPick", 0, 0, NOICON, 0, nullptr},
    {L"QuorelPalette", CS_SAVEBITS, 30, NOICON, COLOR_BTNFACE + 1, nullptr},
    {L"QuorelLanguageBar", 0, 8, APPICON, COLOR_BTNFACE + 1, nullptr},
};

// An icon of the program by name (from the executable; none when missing).
HICON programicon(const wchar_t* name, int size) {
    return static_cast<HICON>(LoadImageW(shellinstance, name, IMAGE_ICON, size, size, 0));
}

}  // namespace

void shellregister() {
    INITCOMMONCONTROLSEX icc{sizeof icc, 0x7FF};
    InitCommonControlsEx(&icc);
    lib_system(L"riched32.dll");
    RegisterWindowMessageW(L"commctrl_DragListMsg");
    cf_richtext = RegisterClipboardFormatW(L"Rich Text Format");
    RegisterClipboardFormatW(L"RichEdit Text and Objects");
    cf_quorel = RegisterClipboardFormatW(L"Quorel");
    wm_custom1 = RegisterWindowMessageW(L"QuorelCustomMessage1");
}

const wchar_t* classname(const wchar_t* base) {
    std::swprintf(classbuf, 128, L"%ls%ls", base, tag());
    return classbuf;
}

bool ownclassname(const wchar_t* name) {
    size_t n = std::wcslen(name);
    return n >= 16 && std::wcscmp(name + n - 16, tag()) == 0;
}

bool registerclass(const wchar_t* base, UINT style, WNDPROC proc, int extra, HICON icon, HICON small,
                   HBRUSH background, const wchar_t* menu, bool cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hInstance = shellinstance;
    wc.hIcon = icon;
    wc.hIconSm = small;
    wc.hCursor = cursor ? LoadCursorW(nullptr, IDC_ARROW) : nullptr;
    wc.hbrBackground = background;
    wc.lpszMenuName = menu;
    wc.lpszClassName = classname(base);
    if (!RegisterClassExW(&wc)) return false;
    // A record that cannot be had leaves the class registered until the process ends.
    if (auto* r = static_cast<ClassListed*>(std::calloc(1, sizeof(ClassListed)))) {
        std::wcscpy(r->name, classbuf);
        r->next = classlist;
        classlist = r;
    }
    return true;
}

bool ensureclass(const wchar_t* base, UINT style, WNDPROC proc, int extra, HICON icon, HICON small,
                 HBRUSH background, const wchar_t* menu, bool cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return GetClassInfoExW(shellinstance, classname(base), &wc) ||
           registerclass(base, style, proc, extra, icon, small, background, menu, cursor);
}

void unregisterclasses() {
    while (ClassListed* r = classlist) {
        UnregisterClassW(r->name, shellinstance);
        classlist = r->next;
        std::free(r);
    }
}

int servicelevel() {
    if (service < 0) service = getintoption(u"RunAsService");
    return service;
}

void servicelevelreset() { service = -1; }

bool registerclasses() {
    if (servicelevel() < 2) {
        for (const ClassRow& c : objectclasses)
            if (!registerclass(c.base, c.style, c.proc, c.extra, nullptr, nullptr, nullptr, nullptr, c.cursor))
                return false;
        if (!comment_register()) return false;
        shellregister();
        if (!win_superclass()) return false;
    }
    return registerclass(L"QuorelParent", 0, rootwndproc, 0, nullptr, nullptr, nullptr, nullptr, false);
}

bool registermainclasses() {
    HICON app = programicon(L"AplIcon", 0);
    constexpr int EXTRA = 8;
    if (!registerclass(L"QuorelSessionForm", CS_DBLCLKS, sessionformproc, EXTRA, app, nullptr, nullptr, nullptr, true) ||
        !registerclass(L"QuorelSession", CS_DBLCLKS, sessionproc, EXTRA, nullptr, nullptr, nullptr, nullptr, true))
        return false;
    if (servicelevel() >= 2) return true;
    toolbaricons();
    for (const MainRow& c : mainclasses) {
        HICON big = nullptr, small = nullptr;
        if (c.icons == APPICON || c.icons == TRACEICONS) big = app;
        else if (c.icons == SMICON) big = programicon(L"aplIcon", 0);
        else if (c.icons == TOOL17) big = toolicons32[17], small = toolicons16[17];
        HBRUSH bg = c.background < 0    ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))
                    : c.background > 0 ? reinterpret_cast<HBRUSH>(intptr_t(c.background))
                                       : nullptr;
        if (!registerclass(c.base, c.style, c.proc, c.extra, big, small, bg, c.menu, true)) return false;
    }
    // the dialogs that do without their key fields still open
    hotkeyregister();
    return true;
}

HFONT makeparentwindow() {
    parentwindow = nullptr;
    for (int i = 0; i < 10 && !parentwindow; i++)
        parentwindow = CreateWindowExW(WS_EX_TOOLWINDOW, classname(L"QuorelParent"), L"", WS_POPUP, 0, 0, 0, 0,
                                       nullptr, nullptr, shellinstance, nullptr);
    if (!parentwindow) {
        msgbox_printf("Quorel APL is unable to start; this may be due to a temporary operating system issue.\n\n"
                      "Please start Quorel APL again.\n\nError is: CreateWindowEx failed with error %d",
                      int(GetLastError()));
        aplexit(8);
    }
    startclipboardviewer();
    // Off the screen, above and to the left of it.
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(parentwindow, nullptr, -(w + 200), -(h + 200), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof m;
    if (shellfont) DeleteObject(shellfont);
    shellfont = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0) ? CreateFontIndirectW(&m.lfStatusFont)
                                                                                : nullptr;
    return shellfont;
}
