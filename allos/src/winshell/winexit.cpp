// The quit confirmation.
#include "winshell/winexit.h"

#include "appshell/crashtext.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "state/settings.h"

HWND exitwindow;

namespace {

constexpr int ICONITEM = 16, YES = 6, NO = 7;
// Each check box with the setting that keeps it and its bit of the word.
struct ExitChoice {
    int box;
    const char16_t* setting;
    int64_t unset;
};
constexpr ExitChoice choices[] = {
    {EXIT_SESSION, u"SaveSessionOnExit", 0},
    {EXIT_CONTINUE, u"SaveContinueOnExit", 0},
    {EXIT_LOG, u"SaveLogOnExit", 1},
};

// Yes: the word, and the choices kept (only where the settings are kept).
int yesword(HWND w) {
    int word = EXIT_QUIT;
    bool keep = *regbase() != 0;
    for (const ExitChoice& c : choices) {
        bool on = IsDlgButtonChecked(w, c.box) == BST_CHECKED;
        if (on) word |= c.box;
        if (keep) regkeepstring(c.setting, on ? u"1" : u"0");
    }
    return word;
}

void initdialog(HWND w) {
    HWND owner = GetWindow(w, GW_OWNER);
    wchar_t title[257] = L"";
    if (owner) GetWindowTextW(owner, title, 257);
    SetWindowTextW(w, title);
    if (HICON app = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)))
        SendMessageW(w, WM_SETICON, ICON_BIG, LPARAM(app));
    for (const ExitChoice& c : choices)
        CheckDlgButton(w, c.box, setting_int(c.setting, c.unset) ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessageW(w, ICONITEM, STM_SETIMAGE, IMAGE_ICON, LPARAM(LoadIconW(nullptr, IDI_QUESTION)));
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(w, SW_SHOWNORMAL);
    HWND yes = GetDlgItem(w, YES);
    if (GetWindowThreadProcessId(yes, nullptr) == GetCurrentThreadId()) SetFocus(yes);
}

// A command's end code, or -1 to go on.
int commandword(HWND w, int id) {
    switch (id) {
    case IDCANCEL:
    case NO: return 0;
    case YES: return yesword(w);
    default: return -1;
    }
}

INT_PTR CALLBACK exitproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    int word;
    switch (msg) {
    case WM_INITDIALOG:
        exitwindow = w;
        initdialog(w);
        return 0;   // the focus is set
    case WM_COMMAND:
        word = commandword(w, LOWORD(wp));
        break;
    case WM_MENUCOMMAND:
        word = commandword(w, int(GetMenuItemID(HMENU(lp), int(wp))));
        break;
    case WM_CLOSE:
        EndDialog(w, 0);
        return 1;
    case WM_DESTROY:
        exitwindow = nullptr;
        return 0;
    default: return 0;
    }
    if (word < 0) return 1;
    EndDialog(w, word);
    return 1;
}

}  // namespace

int exitdialog(HINSTANCE instance, HWND owner) {
    evlog_report(2, "EXIT");
    if (suppresspopups()) return EXIT_QUIT;
    INT_PTR r = DialogBoxParamW(instance, L"EXIT", owner, exitproc, 0);
    return r < 0 ? 0 : int(r);
}
