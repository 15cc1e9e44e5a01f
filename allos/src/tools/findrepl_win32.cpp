// The Find and Find / Replace dialog and the shared find helpers.
#include "tools/findrepl_win32.h"

#include <initializer_list>

#include "appshell/devwin.h"
#include "appshell/sesscmd.h"
#include "controls/prompts_win32.h"
#include "editor/edcodes.h"
#include "editor/editedges_win32.h"
#include "editor/editobj.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/jwmsearch.h"
#include "format/utf.h"
#include "graphics/fonts_win32.h"
#include "session/selrec.h"
#include "session/sessmouse.h"
#include "tools/devframe.h"
#include "tools/devframe_win32.h"
#include "tools/dpi_win32.h"
#include "winshell/wincells.h"

HWND findreplace_dialog;
int findreplace_automovestate;
HWND findobjects_dialog;
void (*findreplace_key)(int32_t code) = jwm_key;

namespace {

// The dialog's frame: its size kept, no font answers, no menu check mark.
constexpr uint32_t FRFRAME = DF_KEEPSIZE | DF_NOFONT | DF_NOCHECK;
constexpr UINT WM_FINDQUERY = 2217;
constexpr int HISTORYSHOWN = 256;   // units of a combo's edit text kept over a refill

HWND comboedit(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return combo && GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
}

// The window's whole text as 4-byte characters, 0-ended, in a heap block
// the caller frees (null: no memory).
char32_t* text32(HWND w) {
    int n = GetWindowTextLengthW(w) + 1;
    auto* wide = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(n) * sizeof(wchar_t)));
    auto* out = static_cast<char32_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(n) * sizeof(char32_t)));
    if (wide && out) {
        GetWindowTextW(w, wide, n);
        wtochar32(out, UW(n), reinterpret_cast<const char16_t*>(wide));
    } else if (out) {
        HeapFree(GetProcessHeap(), 0, out);
        out = nullptr;
    }
    if (wide) HeapFree(GetProcessHeap(), 0, wide);
    return out;
}

// The window's whole text, 0-ended, in a heap block the caller frees.
wchar_t* text16(HWND w) {
    int n = GetWindowTextLengthW(w) + 1;
    auto* t = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(n) * sizeof(wchar_t)));
    if (t) GetWindowTextW(w, t, n);
    return t;
}

void push(FindHistory* history, HWND combo, const wchar_t* text) {
    find_pushhistory(history, reinterpret_cast<const char16_t*>(text), size_t(lstrlenW(text)), jwm_searchmode());
    if (combo) find_fillhistory(combo, history);
}

// The option bits, told to every search dialog and the program's windows.
void sendoptions(HWND w) { SendMessageW(w, WM_FINDOPTIONS, 0, 0); }

BOOL CALLBACK tellwindow(HWND w, LPARAM) {
    if (isownwindow(w)) sendoptions(w);
    EnumChildWindows(w, [](HWND c, LPARAM) -> BOOL {
        if (isownwindow(c)) sendoptions(c);
        return TRUE;
    }, 0);
    return TRUE;
}

void broadcast() {
    EnumThreadWindows(GetCurrentThreadId(), tellwindow, 0);
    if (findreplace_dialog) sendoptions(findreplace_dialog);
    if (findobjects_dialog) sendoptions(findobjects_dialog);
}

void setfont(HWND dialog) {
    HFONT font = aplfonts[0];
    if (!font) return;
    for (int id : {FRC_TEXT, FRC_REPLACETEXT})
        if (HWND c = GetDlgItem(dialog, id)) SendMessageW(c, WM_SETFONT, WPARAM(font), TRUE);
}

void close(HWND dialog) {
    findreplace_automovestate = IsDlgButtonChecked(dialog, FRC_AUTOMOVE) == BST_CHECKED;
    HWND current = jwm_table() && jwm.current >= 0 ? static_cast<HWND>(jwm_window(jwm_curhandle())) : nullptr;
    if (current && IsWindow(current)) SetFocus(current);
    DestroyWindow(dialog);
}

void init(HWND d) {
    dlg_subclass(d, L"FindReplace", FRFRAME, 0);
    setfont(d);
    for (int id : {FRC_TEXT, FRC_REPLACETEXT})
        if (HWND e = comboedit(GetDlgItem(d, id))) subclasscontrol(e);
    CheckRadioButton(d, FC_UP, FC_DOWN, FC_DOWN);
    CheckDlgButton(d, FRC_AUTOMOVE, findreplace_automovestate ? BST_CHECKED : BST_UNCHECKED);
    findreplace_enable();
    SendDlgItemMessageW(d, FRC_TEXT, CB_SETEDITSEL, 0, MAKELPARAM(0, 0x7FFF));
    SetDlgItemTextW(d, FRC_LABEL, L"&Search For:");
    ShowWindow(GetDlgItem(d, FC_SYMBOL), SW_HIDE);
    const char32_t* t;
    size_t n;
    HWND text = GetDlgItem(d, FRC_TEXT), replace = GetDlgItem(d, FRC_REPLACETEXT);
    find_fillhistory(text, &findhistory);
    n = jwm_searchtext(&t);
    find_settext(text, t, n);
    if (replace) {
        find_fillhistory(replace, &replacehistory);
        n = jwm_replacetext(&t);
        find_settext(replace, t, n);
    }
    for (HWND c : {text, replace})
        if (HWND e = comboedit(c)) subclass105(e);
    find_showopts(d);
}

void findnext(HWND d) {
    if (find_taketexts(d, 1)) return;
    findreplace_key(find_nextcommand(jwm_searchmode(), GetKeyState(VK_SHIFT) < 0));
    findreplace_automove();
}

void command(HWND d, int id, int code) {
    switch (id) {
    case IDOK:
    case FRC_FINDNEXT: findnext(d); break;
    case FRC_REPLACE:
    case FRC_REPLACEALL:
        if (!find_taketexts(d, 1)) findreplace_key(id == FRC_REPLACE ? CMD_RT : CMD_RA);
        break;
    case FRC_UNDO: findreplace_key(CMD_BK); break;
    case FRC_REDO: findreplace_key(CMD_FD); break;
    case FRC_TOREPLACE:
    case FRC_TOFIND: findreplace_open(GetParent(d), id == FRC_TOREPLACE); break;
    case FC_MATCHCASE:
    case FC_WHOLEWORD:
    case FC_REGEX:
    case FC_WRAP: find_setopt(d, id, find_optionbit(id)); break;
    case FC_UP:
    case FC_DOWN: find_setopt(d, FC_UP, JSM_UPWARDS); break;
    case FRC_TEXT:
    case FRC_REPLACETEXT:
        if (code == CBN_SELCHANGE && id == FRC_TEXT) find_pickhistory(d, id);
        if (code == CBN_EDITCHANGE) find_taketexts(d, 0);
        break;
    case IDCANCEL:
    case FRC_CLOSE: close(d); break;
    default: break;
    }
}

INT_PTR CALLBACK findproc(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_INITDIALOG:
        findreplace_dialog = d;
        init(d);
        SetFocus(GetDlgItem(d, FRC_TEXT));
        return FALSE;
    case WM_COMMAND: command(d, LOWORD(wp), HIWORD(wp)); return TRUE;
    case WM_FINDOPTIONS: find_showopts(d); return TRUE;
    case WM_FINDQUERY: SetWindowLongPtrW(d, DWLP_MSGRESULT, 1); return TRUE;
    case PM_FONTS: setfont(d); return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) findreplace_enable();
        return FALSE;
    case WM_WINDOWPOSCHANGING: {
        // never placed behind a development window: to the top instead
        auto* p = reinterpret_cast<WINDOWPOS*>(lp);
        int32_t i = p->flags & SWP_NOZORDER || !jwm_table() ? -1 : jwm_indexbyhandle(jwm_handleword(p->hwndInsertAfter));
        if (i >= 0 && jwm_kind(i) != JK_SESSION) p->hwndInsertAfter = HWND_TOP;
        return FALSE;
    }
    case WM_CLOSE: close(d); return TRUE;
    case WM_DESTROY:
        if (findreplace_dialog == d) findreplace_dialog = nullptr;
        return FALSE;
    default: return FALSE;
    }
}

// The current development window's edit object is read-only.
bool currentreadonly() {
    ProtectedLocal r;
    W* ref = editref_hold(&r, jwm.current);
    bool ro = editobj_is(*ref) && (eo(ref)->readonly & (ER_DISPLAY | ER_MADE));
    protdrop(&r);
    return ro;
}

}  // namespace

void findreplace_open(HWND parent, int kind) {
    if (devpreviewprocess()) kind = 0;
    if (findreplace_dialog) {
        if (kind == 0) {
            SetActiveWindow(findreplace_dialog);
            SetFocus(GetDlgItem(findreplace_dialog, FRC_TEXT));
            return;
        }
        close(findreplace_dialog);
        parent = nullptr;
    }
    // elsewhere than the limited processes an ownerless window at its template's place
    HWND anchor = devlimitedprocess() && parent && IsWindow(parent) ? parent : nullptr;
    HWND d = CreateDialogParamW(GetModuleHandleW(nullptr), kind ? L"REPLACE" : L"FIND", anchor, findproc, 0);
    if (!d) return;
    RECT a, r;
    if (anchor && !(GetWindowLongW(d, GWL_STYLE) & WS_CHILD) && GetWindowRect(anchor, &a) && GetWindowRect(d, &r)) {
        OffsetRect(&r, a.left + 100 - r.left, a.top + 300 - r.top);
        fitonmonitor(POINT{r.left, r.top}, &r, 0);
        SetWindowPos(d, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(d, SW_SHOW);
}

void findreplace_automove() {
    HWND d = findreplace_dialog;
    if (!d || IsDlgButtonChecked(d, FRC_AUTOMOVE) != BST_CHECKED || !jwm_table() || jwm.current < 0) return;
    // the found text is the current window's selection
    HWND current = static_cast<HWND>(jwm_window(jwm_curhandle()));
    FindRect found;
    RECT r;
    if (!current || !selrect(current, &found.left, &found.top, &found.right, &found.bottom) || !GetWindowRect(d, &r))
        return;
    int32_t x, y;
    if (findreplace_moveoff({r.left, r.top, r.right, r.bottom}, found, GetSystemMetrics(SM_CXSCREEN),
                            GetSystemMetrics(SM_CYSCREEN), &x, &y))
        SetWindowPos(d, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int32_t findreplace_state() {
    if (!jwm_table() || jwm.current < 0 || jwm.current >= jwm.count) return 0;
    int32_t kind = jwm_kind(jwm.current);
    bool ro = kind == JK_EDITOR && currentreadonly();
    return findreplace_statefor(kind, ro, jwm_canundocur(0) != 0, jwm_canundocur(1) != 0);
}

void findreplace_enable() {
    HWND d = findreplace_dialog;
    if (!d) return;
    int32_t state = findreplace_state();
    for (int id : FRC_ENABLED)
        if (HWND c = GetDlgItem(d, id)) EnableWindow(c, findreplace_enables(state, id));
}

void find_showopts(HWND dialog) {
    int32_t options = jwm_searchmode();
    for (const FindOptionBox& b : FIND_OPTIONBOXES) {
        if (!GetDlgItem(dialog, b.control)) continue;
        if (b.control == FC_UP) {
            bool up = options & b.bit;
            if (GetDlgItem(dialog, FC_DOWN)) CheckDlgButton(dialog, FC_DOWN, up ? BST_UNCHECKED : BST_CHECKED);
            CheckDlgButton(dialog, FC_UP, up ? BST_CHECKED : BST_UNCHECKED);
        } else {
            CheckDlgButton(dialog, b.control, options & b.bit ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void find_setopt(HWND dialog, int id, int32_t bit) {
    bool checked = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
    jwm_setsearchmode(find_withbit(jwm_searchmode(), bit, checked));
    broadcast();
    find_showopts(dialog);
}

int32_t find_pickhistory(HWND dialog, int id) {
    LRESULT at = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR) return -1;
    auto stored = int32_t(SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, WPARAM(at), 0));
    jwm_setsearchmode(find_pickedoptions(jwm_searchmode(), stored));
    broadcast();
    return stored;
}

void find_fillhistory(HWND combo, const FindHistory* history) {
    wchar_t kept[HISTORYSHOWN];
    GetWindowTextW(combo, kept, HISTORYSHOWN);
    LRESULT sel = SendMessageW(combo, CB_GETEDITSEL, 0, 0);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < find_historycount(history); i++) {
        LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, LPARAM(history->entry[i].text));
        if (at >= 0) SendMessageW(combo, CB_SETITEMDATA, WPARAM(at), LPARAM(history->entry[i].datum));
    }
    SetWindowTextW(combo, kept);
    SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(LOWORD(sel), HIWORD(sel)));
}

void find_pushsearch(HWND combo, const wchar_t* text) { push(&findhistory, combo, text); }
void find_pushreplace(HWND combo, const wchar_t* text) { push(&replacehistory, combo, text); }

int find_taketexts(HWND dialog, int remember) {
    HWND search = GetDlgItem(dialog, FRC_TEXT), replace = GetDlgItem(dialog, FRC_REPLACETEXT);
    char32_t* t = text32(search);
    if (!t) return 1;
    // only a text being used reports a pattern that does not compile, not each key typed
    int32_t refused = jwm_setsearchtext(t, remember);
    HeapFree(GetProcessHeap(), 0, t);
    if (refused) return refused;
    if (remember)
        if (wchar_t* w = text16(search)) {
            find_pushsearch(search, w);
            HeapFree(GetProcessHeap(), 0, w);
        }
    if (replace) {
        if (remember)
            if (wchar_t* w = text16(replace)) {
                find_pushreplace(replace, w);
                HeapFree(GetProcessHeap(), 0, w);
            }
        if (char32_t* r = text32(replace)) {
            jwm_setreplacetext(r);
            HeapFree(GetProcessHeap(), 0, r);
        }
    }
    return 0;
}

void find_settext(HWND control, const char32_t* text, size_t n) {
    size_t cap = 2 * n + 1;
    auto* w = static_cast<char16_t*>(HeapAlloc(GetProcessHeap(), 0, cap * sizeof(char16_t)));
    if (!w) return;
    size_t units = text ? utf16_text(w, cap, text, n) : 0;
    if (units == SIZE_MAX) units = 0;
    w[units] = 0;
    SetWindowTextW(control, reinterpret_cast<wchar_t*>(w));
    HeapFree(GetProcessHeap(), 0, w);
}

void findreplace_install() {
    jwmkeysvc.finddialog = [](int32_t replace) {
        W current = jwm_table() && jwm.current >= 0 ? jwm_curhandle() : 0;
        findreplace_open(static_cast<HWND>(jwm_window(current)), replace);
    };
    sesscmdsvc.finddialog = jwmkeysvc.finddialog;
    jwmsvc.findrefresh = findreplace_enable;
    selmousesvc.findreplace = findreplace_enable;
}
