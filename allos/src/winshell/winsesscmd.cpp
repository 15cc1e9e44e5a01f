// The session commands' Windows side.
#include "winshell/winsesscmd.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "appshell/charwin.h"
#include "appshell/devmenus.h"
#include "appshell/sesscmd.h"
#include "controls/prompts_win32.h"
#include "editor/jwmkeys.h"
#include "format/utf.h"
#include "session/sesslog.h"
#include "session/sesstext.h"
#include "tools/cfgdialog.h"
#include "tools/cfgdialog_win32.h"
#include "tools/colourdlg_win32.h"
#include "tools/debugger_win32.h"
#include "tools/dock_win32.h"
#include "tools/explorer_win32.h"
#include "tools/findobjwin_win32.h"
#include "tools/langbar_win32.h"
#include "tools/objprops_win32.h"
#include "tools/spyview_win32.h"
#include "winshell/winabout.h"
#include "winshell/winapp.h"
#include "winshell/winfiledlg.h"
#include "winshell/winmenuupd.h"
#include "winshell/wininterrupt.h"
#include "winshell/winsesskeys.h"
#include "winshell/winsession.h"
#include "winshell/winutil.h"

namespace {

void* form() { return sessionform; }

// The name travels as the number of a request entry, never as a pointer in
// the message: a message from elsewhere names nothing.
bool post(int32_t command, char32_t* name) {
    HWND f = sessionform;
    uintptr_t number = name ? requestadd(RQ_SESSIONCOMMAND, name) : 0;
    if (f && (!name || number) && PostMessageW(f, SESSCMD_MSG, WPARAM(command), LPARAM(number))) return true;
    if (number) requesttake(RQ_SESSIONCOMMAND, number);
    std::free(name);
    return false;
}

size_t curdir(char32_t* buf, size_t cap) {
    static wchar_t dir[SESSPATHMAX];
    DWORD n = GetCurrentDirectoryW(DWORD(SESSPATHMAX), dir);
    if (!cap) return 0;
    buf[0] = 0;
    if (!n || n >= SESSPATHMAX) return 0;
    UW k = wtochar32(buf, UW(cap - 1), reinterpret_cast<const char16_t*>(dir));
    buf[k] = 0;
    return k;
}

void about(void* owner) { aboutbox(GetModuleHandleW(nullptr), HWND(owner), nullptr); }

void copytext(const char32_t* text, size_t n) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (2 * n + 1) * sizeof(char16_t));
    if (!block) return;
    auto* p = static_cast<char16_t*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return;
    }
    if (utf16_text(p, 2 * n + 1, text, n) == SIZE_MAX) p[0] = 0;
    GlobalUnlock(block);
    clip_putunicode(block);
}

void gotolinesvc(void* window) { gotoline(HWND(window)); }

void editormenu(void* window, int32_t command) { editormenutable(HWND(window), command); }

// The highest line of a development window: the session's last line, 0 for
// any other until the editor and tracer windows come.
int32_t highestline_standin(HWND w) {
    int64_t n = w && w == sessionwindow ? sesscount() - 1 : 0;
    return int32_t(n < 0 ? 0 : n);
}

// Going to a line of a development window, until the window manager comes.
void jwm_goto_standin(HWND, int32_t, int) {}

// The tools whose windows are built.
bool opentool(void* window, int32_t command) {
    if (command == CMD_EVENTVIEWER) {
        spy_open();
        return true;
    }
    if (command == CMD_LANGUAGEBAR) {
        langbar_toggle();
        return true;
    }
    if (command == CM_CONFIGURE || command == CM_PRINTSETUP) {
        config_dialog(command == CM_CONFIGURE ? CFG_GENERAL : CFG_PRINTSETUP, HWND(window), 0);
        return true;
    }
    if (command == CM_CHOOSECOLOURS) {
        colours_toggle(sessionform);
        return true;
    }
    if (command == CM_OBJPROPS) return objprops_current(nullptr);
    return debugger_toolcommand(command);
}

}  // namespace


void winsesscmd_install() {
    sesscmdsvc.form = form;
    sesscmdsvc.post = post;
    sesscmdsvc.filedialog = [](void* owner, int32_t command, char32_t* buf, size_t cap) {
        return int32_t(wsfiledialog(HWND(owner), buf, cap, command));
    };
    sesscmdsvc.curdir = curdir;
    sesscmdsvc.about = about;
    sesscmdsvc.gotoline = gotolinesvc;
    sesscmdsvc.weakinterrupt = weakinterrupt;
    sesscmdsvc.copytext = copytext;
    sesscmdsvc.editormenu = editormenu;
    sesscmdsvc.resetdocking = dock_resetdocking;
    sesscmdsvc.explorer = explorer_show;
    findobjwin_install();
    sesscmdsvc.tool = opentool;
    jwmkeysvc.objectprops = [] { objprops_current(nullptr); };
    logsvc.statustext = sessiontextprop;
}

void sessioncommandmessage(WPARAM wp, LPARAM lp) {
    auto* name = lp ? static_cast<char32_t*>(requesttake(RQ_SESSIONCOMMAND, uintptr_t(lp))) : nullptr;
    // A request number that names nothing (forged, or taken already) is not
    // run without the name it was posted with.
    if (lp && !name) return;
    // A command ends the Pause key's loop, so that the read it waits for comes.
    sesspaused = false;
    if (!takesessioncommand(int32_t(wp), name)) MessageBeep(MB_OK);
}

int32_t gotoline_ask(HWND w, int32_t highest) {
    wchar_t label[64];
    std::swprintf(label, 64, L"&Line Number (0 - %i):", highest);
    NumberPrompt p{L"Go to Line", label, 0};
    if (prompt_number(w, &p) != 1) return -1;
    return p.result < 0 ? 0 : p.result;
}

void gotoline(HWND w) {
    int32_t highest = highestline_standin(w);
    int32_t line = gotoline_ask(w, highest);
    if (line >= 0) jwm_goto_standin(w, line > highest ? highest : line, 3);
}
