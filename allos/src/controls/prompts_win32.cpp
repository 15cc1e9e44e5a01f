// Development edit controls and the prompt dialogs.
#include "controls/prompts_win32.h"

#include <cstring>
#include <cwchar>

#include "controls/dlgtemplate_win32.h"
#include "controls/fieldtype.h"
#include "state/settings.h"
#include "winshell/winprops.h"

namespace {

// ---- the stand-ins of the development session's services ---------------------------------------

// The font of the development windows' controls.
HFONT devcontrolfont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
// The keyboard layout looked at again after it changed (the session's
// APL keyboard has nothing to learn yet).
void kbdprobe() {}
// The dead character given to the newest pending keystroke: false while the
// session keeps no queue of them (the control then combines it itself).
bool pendingkey_setdead(wchar_t) { return false; }

// ---- dialog templates in memory -----------------------------------------------------------------


void buttons(DialogTemplate* t, short x, short y, DWORD okstyle) {
    t->item(okstyle | WS_TABSTOP, x, y, 50, 14, IDOK, DialogTemplate::BUTTON, L"&OK");
    t->item(BS_PUSHBUTTON | WS_TABSTOP, short(x + 56), y, 50, 14, IDCANCEL, DialogTemplate::BUTTON, L"&Cancel");
}

// "TARGET": a label, a field, OK and Cancel.
void target(DialogTemplate* t) {
    t->begin(L"", 220, 62, 4);
    t->item(SS_LEFT, 7, 7, 206, 10, PROMPT_TEXTLABEL, DialogTemplate::STATIC, L"");
    t->item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 206, 13, PROMPT_TEXTFIELD, DialogTemplate::EDIT, L"");
    buttons(t, 107, 41, BS_DEFPUSHBUTTON);
}

// "GETNUMBER", 180 x 54.
void getnumber(DialogTemplate* t) {
    t->begin(L"", 180, 54, 4);
    t->item(SS_LEFT, 7, 7, 166, 10, PROMPT_NUMBERLABEL, DialogTemplate::STATIC, L"");
    t->item(ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 19, 166, 13, PROMPT_NUMBERFIELD, DialogTemplate::EDIT, L"");
    buttons(t, 67, 35, BS_DEFPUSHBUTTON);
}

// The kinds of the object-kind prompt, by button (100 + the kind's bit).
struct Kind {
    int id;
    const wchar_t* text;
};
constexpr Kind kinds[] = {{101, L"&Function"},         {109, L"Class or &Namespace"}, {102, L"Character &Matrix"},
                          {108, L"Character &Vector"}, {105, L"N&ested Vector"}};

// "EDITTYPE", 210 x 140.
void edittype(DialogTemplate* t) {
    t->begin(L"", 210, 140, 10);
    t->item(SS_LEFT, 7, 7, 196, 10, -1, DialogTemplate::STATIC, L"New name for object:");
    t->item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 19, 196, 13, PROMPT_NAMEFIELD, DialogTemplate::EDIT, L"");
    t->item(SS_LEFT, 7, 38, 196, 10, -1, DialogTemplate::STATIC, L"New type of object:");
    short y = 50;
    for (const Kind& k : kinds) {
        t->item(BS_AUTORADIOBUTTON | WS_TABSTOP, 14, y, 180, 12, k.id, DialogTemplate::BUTTON, k.text);
        y = short(y + 13);
    }
    buttons(t, 97, 119, BS_PUSHBUTTON);
}

// A prompt's record: given with WM_INITDIALOG, kept with the dialog.
template <class T>
T* promptof(HWND w, UINT msg, LPARAM lp) {
    if (msg == WM_INITDIALOG) SetWindowLongPtrW(w, DWLP_USER, lp);
    return reinterpret_cast<T*>(GetWindowLongPtrW(w, DWLP_USER));
}

INT_PTR CALLBACK textproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* p = promptof<TextPrompt>(w, msg, lp);
    switch (msg) {
    case WM_INITDIALOG: {
        HWND field = GetDlgItem(w, PROMPT_TEXTFIELD);
        if (p->subclass) subclasscontrol(field);
        SetWindowTextW(w, p->caption ? p->caption : L"");
        SetDlgItemTextW(w, PROMPT_TEXTLABEL, p->label ? p->label : L"");
        SetWindowTextW(field, p->text ? p->text : L"");
        ShowWindow(w, SW_SHOW);
        uint32_t s = p->selection;
        if (s) SendMessageW(field, EM_SETSEL, s & 0xFFFF, s >> 16);
        else SendMessageW(field, EM_SETSEL, 0, -1);
        SetFocus(field);
        return FALSE;
    }
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
        [[fallthrough]];
    case WM_CTLCOLORDLG:
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_COMMAND:
    case WM_MENUCOMMAND:
        if (msg == WM_COMMAND && HIWORD(wp) != 0) return FALSE;
        {
            bool ok = msg == WM_COMMAND && LOWORD(wp) == IDOK;
            // the buffer takes the answer only: a cancelled prompt leaves it as it was
            if (ok && p->text) GetDlgItemTextW(w, PROMPT_TEXTFIELD, p->text, PROMPT_TEXTCAP);
            EndDialog(w, ok);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK numberproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* p = promptof<NumberPrompt>(w, msg, lp);
    switch (msg) {
    case WM_INITDIALOG:
        if (p->caption) SetWindowTextW(w, p->caption);
        if (p->label) SetDlgItemTextW(w, PROMPT_NUMBERLABEL, p->label);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            wchar_t t[PROMPT_TEXTCAP];
            GetDlgItemTextW(w, PROMPT_NUMBERFIELD, t, PROMPT_TEXTCAP);
            p->result = int32_t(std::wcstol(t, nullptr, 10));
            EndDialog(w, 1);
        } else if (LOWORD(wp) == IDCANCEL) {
            EndDialog(w, 2);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// The first checked kind button's offset from 100, -1 when none is.
int checkedkind(HWND w) {
    for (int i = 0; i < 10; i++)
        if (IsDlgButtonChecked(w, PROMPT_KINDFIRST + i) == BST_CHECKED) return i;
    return -1;
}

// The name is asked for unless the prompt opened for a function or the first button is checked.
void namestate(HWND w, const ObjectKindPrompt* p) {
    bool off = p->kind == 1 || IsDlgButtonChecked(w, PROMPT_KINDFIRST) == BST_CHECKED;
    EnableWindow(GetDlgItem(w, PROMPT_NAMEFIELD), !off);
}

INT_PTR CALLBACK kindproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* p = promptof<ObjectKindPrompt>(w, msg, lp);
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowTextW(w, L"Quorel Vessa-64");
        if (p->name) SetDlgItemTextW(w, PROMPT_NAMEFIELD, p->name);
        if (p->kind >= 0 && p->kind <= 9) CheckDlgButton(w, PROMPT_KINDFIRST + p->kind, BST_CHECKED);
        namestate(w, p);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            int i = checkedkind(w);
            if (p->name && p->cap > 0) GetDlgItemTextW(w, PROMPT_NAMEFIELD, p->name, p->cap);
            EndDialog(w, i < 0 ? 0 : INT_PTR(1) << i);
        } else if (LOWORD(wp) == IDCANCEL) {
            EndDialog(w, 0);
        } else {
            namestate(w, p);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR rundialog(HWND owner, void (*make)(DialogTemplate*), DLGPROC proc, void* p) {
    DialogTemplate t;
    make(&t);
    return t.run(owner, proc, p);
}

// The clipboard's Unicode text, read within its block, replaces the selection.
void pasteunicode(HWND w) {
    if (!OpenClipboard(w)) return;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* data = static_cast<const char16_t*>(GlobalLock(h))) {
            int64_t n = fieldcliplength(data, GlobalSize(h));
            auto* t = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(n + 1) * sizeof(wchar_t)));
            if (t) {
                std::memcpy(t, data, size_t(n) * sizeof(wchar_t));
                t[n] = 0;
                SendMessageW(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(t));
                HeapFree(GetProcessHeap(), 0, t);
            }
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
}

}  // namespace

void subclasscontrol(HWND w) {
    if (!w || window_prop_get(w, WP_PREVPROC)) return;
    window_prop_set(w, WP_PREVPROC, GetWindowLongPtrW(w, GWLP_WNDPROC), nullptr);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editsubclass_proc));
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(devcontrolfont()), TRUE);
}

LRESULT CALLBACK editsubclass_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto prev = reinterpret_cast<WNDPROC>(window_prop_get(w, WP_PREVPROC));
    switch (msg) {
    case WM_DESTROY:
        window_prop_delete(w, WP_KEYHOOK);
        window_prop_delete(w, WP_PREVPROC);
        if (prev) SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
        break;
    case WM_INPUTLANGCHANGE:
        kbdprobe();
        break;
    case WM_KEYDOWN:
        if (auto* hook = reinterpret_cast<KeyHook*>(window_prop_get(w, WP_KEYHOOK)))
            hook->callback(w, msg, wp, lp, hook->user);
        break;
    case WM_DEADCHAR:
        if (!window_prop_get(w, WP_DEADKEYS) && pendingkey_setdead(wchar_t(wp))) return 0;
        break;
    case WM_PASTE:
        if (setting_int(u"UnicodeToClipboard", 0)) {
            pasteunicode(w);
            return 1;
        }
        break;
    default:
        break;
    }
    return prev ? CallWindowProcW(prev, w, msg, wp, lp) : 0;
}

INT_PTR prompt_text(HWND owner, TextPrompt* p) { return rundialog(owner, target, textproc, p); }
INT_PTR prompt_number(HWND owner, NumberPrompt* p) { return rundialog(owner, getnumber, numberproc, p); }
INT_PTR prompt_objectkind(HWND owner, ObjectKindPrompt* p) { return rundialog(owner, edittype, kindproc, p); }
