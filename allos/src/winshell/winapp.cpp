// Start-up and clean-up of the window side, and the message loop.
#include "winshell/winapp.h"

#include "guiobj/guidock_win32.h"
#include "winshell/wininterrupt.h"
#include "winshell/winservice.h"
#include "winshell/winsyserror.h"

#include <dbghelp.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>

#include "appshell/crashtext.h"
#include "appshell/kbqueue.h"
#include "appshell/msgbox.h"
#include "appshell/schemes.h"
#include "appshell/sesscmd.h"
#include "appshell/w3task.h"
#include "controls/ctlbitmaps_win32.h"
#include "controls/fieldtype_win32.h"
#include "controls/frames_win32.h"
#include "controls/htmlrender_win32.h"
#include "controls/themes_win32.h"
#include "editor/editrows_win32.h"
#include "editor/editwin_win32.h"
#include "grid/celleditor_win32.h"
#include "grid/gridclip_win32.h"
#include "grid/gridnote_win32.h"
#include "guiobj/guidq.h"
#include "guiobj/guitable.h"
#include "ole/olecli_win32.h"
#include "classes/scriptsvc.h"
#include "tools/devframe_win32.h"
#include "tools/dpi_win32.h"
#include "tools/schemes_win32.h"
#include "tools/guitools_win32.h"
#include "tools/kbkeys_win32.h"
#include "tools/dock_win32.h"
#include "winshell/selcapture.h"
#include "winshell/winbox.h"
#include "winshell/winclass.h"
#include "winshell/winclipview.h"
#include "winshell/wincreate.h"
#include "winshell/winlayout.h"
#include "winshell/wininput.h"
#include "winshell/winmouse.h"
#include "winshell/winicons.h"
#include "winshell/winprops.h"
#include "grid/gridselect_win32.h"
#include "winshell/winselrec.h"
#include "winshell/wincells.h"
#include "winshell/windevform.h"
#include "winshell/winsession.h"
#include "winshell/winsesscmd.h"
#include "winshell/winsesskeys.h"
#include "winshell/winabout.h"
#include "winshell/winhelp.h"
#include "winshell/winfiledlg.h"
#include "winshell/winrebuild.h"
#include "winshell/winutil.h"

int pumpstate;

namespace {

// Set while a posted message is dispatched by the message loop.
bool dispatchingposted;
// The window and message of the posted message being dispatched.
HWND postedwindow;
UINT postedmessage;

constexpr uintptr_t NREQUESTS = 256;
struct PendingRequest {
    void* request;
    uintptr_t number;   // 0 when the entry is free
    RequestKind kind;
};
PendingRequest pending[NREQUESTS];
uintptr_t lastnumber;
CRITICAL_SECTION requestlock;
const bool requestlockready = (InitializeCriticalSection(&requestlock), true);

// GDI+ through its flat entry, bound at run time.
struct GdiplusStartupInput {
    UINT32 version;
    void* debugcallback;
    BOOL suppressbackgroundthread;
    BOOL suppressexternalcodecs;
};
using GdiplusStartupFn = int(WINAPI*)(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);

void startgdiplus() {
    HMODULE m = lib_system(L"gdiplus.dll");
    auto start = m ? reinterpret_cast<GdiplusStartupFn>(reinterpret_cast<void*>(GetProcAddress(m, "GdiplusStartup")))
                   : nullptr;
    ULONG_PTR token;
    const GdiplusStartupInput in{1, nullptr, FALSE, FALSE};
    // Never shut down; without GDI+ the pictures that need it fail on their own.
    if (start) start(&token, &in, nullptr);
}

void messagebeep() { MessageBeep(MB_OK); }

void waitonce() { pumpmessage(nullptr); }

// ⎕DQ's pump: with wait, first until a message comes or a short time passes,
// so that the loop looks for an interrupt between.
void dqpump(bool wait) {
    constexpr DWORD DQWAITMS = 50;
    if (wait) MsgWaitForMultipleObjects(0, nullptr, FALSE, DQWAITMS, QS_ALLINPUT);
    pumppending(1);
}

}  // namespace

void winshell_install() {
    guistart = winshell_start;
    gui_pump = dqpump;
    keybeep = messagebeep;
    keywaithook = waitonce;
    procdumphook = writeminidump;
    wincreate_install();
    guidock_install();
    winlayout_install();
    wininput_install();
    selcapture_install();
    themes_install();
    fieldlocale_win32install();
    fieldwindows_install();
    htmlrender_install();
    olecli_install();
    winselrec_install();
    gridselect_install();
    wincells_install();
    windevform_install();
    editorwin_install();
    editrows_install();
    winhelp_install();
    winabout_install();
    winservice_install();
    winsyserror_install();
    winsession_install();
    schemes_install();
    winsesscmd_install();
    winfiledlg_install();
    winrebuild_install();
    gridclip_install();
    celleditor_install();
    gridnote_install();
    fixerrbox = fixerrquestion;
}

int winshell_start() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // before any window: the system sizes windows by whether the process is DPI-aware
    dpi_init();
    // A console-style process keeps its boxes on standard error; the bound
    // option word and the session's choice are known by now.
    if (!(optionword & OW_CONSOLE)) boxsvc.show = shellbox;
    if (servicelevel() < 2) startgdiplus();
    cominit();
    if (!servicecheck()) return 9;
    loadreslibrary();
    // before the classes are registered, so that their controls are themed
    visualstyles_init();
    syspens_make();
    ctlbitmaps_load();
    std::atexit(shellcleanup);
    // The hidden parent window comes when the GUI object system starts.
    if (!registerclasses() || !registermainclasses()) return 9;
    dock_start();
    return 0;
}

void shellcleanup() {
    // nothing of the clipboard is reported once the program ends
    clipsuppress = true;
    interruptthread_stop();
    htmlwin_end();
    // the windows go while their records say what they are, so that each
    // takes its own leave (a docked pane its registration); then the rest
    if (parentwindow) DestroyWindow(parentwindow);
    parentwindow = nullptr;
    window_prop_freeall();
    if (shellfont) DeleteObject(shellfont);
    shellfont = nullptr;
    ctlbitmaps_free();
    syspens_free();
    schemehotkeys_free();
    unregisterclasses();
}

UINT pumpmessage(MSG* out) {
    MSG m;
    BOOL got = GetMessageW(&m, nullptr, 0, 0);
    // WM_QUIT, or no message queue left to read: the program ends.
    if (got <= 0) aplexit(0);
    // No allocation is under way here: the objects collections dropped go.
    // Not before the message is taken: destroying a window drops the
    // messages posted to it, and a pump that saw one queued would wait on.
    gui_deletecondemned();
    if (out) *out = m;
    // A deferred session command is taken here: held for the session's read
    // (this pump may run inside ⎕DQ or a callback, under running code's
    // frames), except the quit, which runs at once.
    if (m.message == SESSCMD_MSG && m.hwnd && m.hwnd == sessionform) {
        sessioncommandmessage(m.wParam, m.lParam);
        return m.message;
    }
    win_mousemove(m.hwnd, m.message);
    if (kbkeys_pretranslate(&m)) return m.message;
    // Messages GetMessageW returns were posted: sent ones were delivered inside it.
    bool was = dispatchingposted;
    HWND waswindow = postedwindow;
    UINT wasmessage = postedmessage;
    dispatchingposted = true;
    postedwindow = m.hwnd;
    postedmessage = m.message;
    // an active framed tool window or property sheet takes its dialog keys
    // (and dispatches what it takes)
    if (!frame_dialogmessage(&m) && !psheet_dialogmessage(&m)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    dispatchingposted = was;
    postedwindow = waswindow;
    postedmessage = wasmessage;
    return m.message;
}

int pumppending(int flag) {
    if (flag) pumpstate = 3;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) pumpmessage(nullptr);
    if (flag) pumpstate = 0;
    return pumpstate;
}

bool privatemessageallowed() { return InSendMessageEx(nullptr) == ISMEX_NOSEND && !dispatchingposted; }

bool dispatchingpost(HWND window, UINT msg) { return dispatchingposted && postedwindow == window && postedmessage == msg; }

LRESULT sendprivate(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    bool was = dispatchingposted;
    dispatchingposted = false;
    LRESULT r = SendMessageW(window, msg, wp, lp);
    dispatchingposted = was;
    return r;
}

uintptr_t requestadd(RequestKind kind, void* request) {
    EnterCriticalSection(&requestlock);
    uintptr_t number = 0;
    for (PendingRequest& e : pending)
        if (!e.number) {
            // Numbers are not used again soon, so a stale one finds nothing.
            number = ++lastnumber ? lastnumber : ++lastnumber;
            e = {request, number, kind};
            break;
        }
    LeaveCriticalSection(&requestlock);
    return number;
}

void* requesttake(RequestKind kind, uintptr_t number) {
    void* request = nullptr;
    EnterCriticalSection(&requestlock);
    for (PendingRequest& e : pending)
        if (number && e.number == number && e.kind == kind) {
            request = e.request;
            e = {};
            break;
        }
    LeaveCriticalSection(&requestlock);
    return request;
}

void writeminidump(const char* name) {
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s.dmp", name);
    HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), f, MiniDumpNormal, nullptr, nullptr, nullptr);
    CloseHandle(f);
}
