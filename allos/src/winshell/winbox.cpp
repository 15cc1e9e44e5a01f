// Message boxes and remembering task dialogs.
#include "winshell/winbox.h"

#include <cstdio>
#include <cwchar>

#include "appshell/captions.h"
#include "appshell/msgbox.h"
#include "appshell/w3task.h"
#include "classes/scriptsvc.h"
#include "state/settings.h"
#include "winshell/winclass.h"
#include "winshell/winicons.h"

TaskDialogFn taskdialogfn;

namespace {

constexpr size_t CONFIRMKEYCAP = 300;

// "Confirmations\<name>" as a settings path.
void confirmkey(const wchar_t* name, char16_t* key) {
    const char16_t head[] = u"Confirmations\\";
    size_t k = 0;
    for (; head[k]; k++) key[k] = head[k];
    for (size_t i = 0; name[i] && k < CONFIRMKEYCAP - 1; i++) key[k++] = char16_t(name[i]);
    key[k] = 0;
}

// Wine's comctl32 and one without the v6 manifest lack the entry by its
// usual import: it is looked up by name once.
TaskDialogFn boundtaskdialog() {
    static bool looked;
    if (!looked && !taskdialogfn) {
        looked = true;
        if (HMODULE m = LoadLibraryW(L"comctl32.dll"))
            taskdialogfn = reinterpret_cast<TaskDialogFn>(reinterpret_cast<void*>(GetProcAddress(m, "TaskDialogIndirect")));
    }
    return taskdialogfn;
}

HRESULT CALLBACK dialogevents(HWND w, UINT msg, WPARAM, LPARAM, LONG_PTR) {
    // The dialog shows no icons in its caption.
    if (msg == TDN_CREATED) {
        SendMessageW(w, WM_SETICON, ICON_BIG, 0);
        SendMessageW(w, WM_SETICON, ICON_SMALL, 0);
    }
    return S_OK;
}

// The template's text with its placeholder (%s or %ls, the first one)
// replaced by arg; the text is never used as a format, so that a template
// with other conversions cannot read what is not there.  "%%" is one "%".
void fillplaceholder(const wchar_t* text, const wchar_t* arg, wchar_t* out, size_t cap) {
    size_t k = 0;
    bool filled = false;
    auto put = [&](wchar_t c) {
        if (k + 1 < cap) out[k++] = c;
    };
    for (const wchar_t* p = text; *p; p++) {
        if (p[0] == L'%' && p[1] == L'%') {
            put(L'%');
            p++;
        } else if (!filled && p[0] == L'%' && (p[1] == L's' || (p[1] == L'l' && p[2] == L's'))) {
            for (const wchar_t* a = arg; *a; a++) put(*a);
            p += p[1] == L'l' ? 2 : 1;
            filled = true;
        } else {
            put(*p);
        }
    }
    out[k] = 0;
}

// Item (0: the caption) takes its own text with the placeholder filled.
void filltext(HWND dialog, int item, const wchar_t* arg) {
    constexpr int CAP = 256;
    wchar_t text[CAP], out[CAP];
    HWND w = item ? GetDlgItem(dialog, item) : dialog;
    if (!w) return;
    GetWindowTextW(w, text, CAP);
    fillplaceholder(text, arg, out, CAP);
    SetWindowTextW(w, out);
}

}  // namespace

HWND confirmwindow;

INT_PTR CALLBACK confirm_dlgproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* rec = reinterpret_cast<ConfirmDialog*>(lp);
        confirmwindow = w;
        auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
        SendMessageW(w, WM_SETFONT, font, TRUE);
        static constexpr int textitems[] = {100, 102, 104, 101, 103};
        for (int item : textitems) SendDlgItemMessageW(w, item, WM_SETFONT, font, TRUE);
        const int texts[] = {0, 100, 102, 104};
        for (int i = 0; i < 4; i++) filltext(w, texts[i], rec->args[i]);
        for (int i = 0; i < 3; i++)
            SendDlgItemMessageW(w, 201 + i, STM_SETICON, reinterpret_cast<WPARAM>(rec->icons[i]), 0);
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(wp) == 0) EndDialog(w, LOWORD(wp));
        return 0;
    case WM_MENUCOMMAND:
        EndDialog(w, GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp)));
        return 0;
    case WM_DESTROY:
        confirmwindow = nullptr;
        return 0;
    default:
        return 0;
    }
}

INT_PTR confirm_run(HWND owner, ConfirmDialog* rec) {
    if (!reslibrary) return -1;
    return DialogBoxParamW(reslibrary, L"CONFIRM", owner, confirm_dlgproc, reinterpret_cast<LPARAM>(rec));
}

int shellbox(void* owner, const char16_t* text, const char16_t* caption, uint32_t style) {
    return MessageBoxW(static_cast<HWND>(owner), reinterpret_cast<const wchar_t*>(text),
                       reinterpret_cast<const wchar_t*>(caption), style);
}

int confirmread(const wchar_t* name) {
    char16_t key[CONFIRMKEYCAP];
    confirmkey(name, key);
    int64_t v = setting_int(key, 0);
    return v == -1 ? 0 : int(v);
}

// The answer is stored in the registry even in a process without a
// development session, whose settings the shell otherwise leaves alone.
void confirmwrite(const wchar_t* name, int answer) {
    wchar_t key[CONFIRMKEYCAP], text[16];
    std::swprintf(key, CONFIRMKEYCAP, L"%hs\\Confirmations", regbase());
    std::swprintf(text, 16, L"%d", answer);
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, text, DWORD((std::wcslen(text) + 1) * sizeof(wchar_t)));
}

bool confirmdelete(const wchar_t* name) {
    char16_t key[CONFIRMKEYCAP];
    confirmkey(name, key);
    return regdeletevalue(key);
}

int gui_taskdialog(HWND owner, const wchar_t* caption, TASKDIALOG_COMMON_BUTTON_FLAGS buttons, int defbutton,
                   int def, ConfirmRecord* confirm, PCWSTR icon, const wchar_t* instruction, const wchar_t* content) {
    if (suppresspopups()) return def;
    bool remember = confirm && confirm->name;
    if (remember)
        if (int stored = confirmread(confirm->name)) return stored;
    TASKDIALOGCONFIG c{};
    c.cbSize = sizeof c;
    c.hwndParent = owner;
    c.hInstance = shellinstance;
    c.dwCommonButtons = buttons;
    c.pszWindowTitle = caption && *caption ? caption : reinterpret_cast<const wchar_t*>(PRODUCTTITLE);
    c.pszMainIcon = icon;
    c.pszMainInstruction = instruction;
    c.pszContent = content;
    c.nDefaultButton = defbutton;
    c.pfCallback = dialogevents;
    if (remember) {
        confirm->checked = false;
        c.pszVerificationText = confirm->check     ? confirm->check
                                : buttons & TDCBF_YES_BUTTON ? L"Do not ask this question again"
                                                             : L"Do not show this message again";
        c.cxWidth = UINT(confirm->width);
    }
    int chosen = 0;
    BOOL ticked = FALSE;
    TaskDialogFn show = boundtaskdialog();
    if (!show || FAILED(show(&c, &chosen, nullptr, &ticked))) return def;
    if (remember && ticked) {
        confirm->checked = true;
        confirmwrite(confirm->name, chosen);
    }
    return chosen;
}

int gui_msgbox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style, int def, ConfirmRecord* confirm) {
    constexpr size_t TEXTCAP = 1024;
    wchar_t instruction[TEXTCAP];
    std::swprintf(instruction, TEXTCAP, L"%ls", text);
    const wchar_t* content = L"";
    bool quoted = false;
    for (wchar_t* p = instruction; *p; p++) {
        if (*p == L'"') quoted = !quoted;
        else if (*p == L'.' && !quoted) {
            *p++ = 0;
            while (*p == L' ' || *p == L'\r' || *p == L'\n') p++;
            content = p;
            break;
        }
    }
    UINT iconbits = style & MB_ICONMASK;
    PCWSTR icon = iconbits == MB_ICONEXCLAMATION ? TD_WARNING_ICON
                  : iconbits == MB_ICONASTERISK  ? TD_INFORMATION_ICON
                  : iconbits == MB_ICONHAND      ? TD_ERROR_ICON
                                                 : nullptr;
    TASKDIALOG_COMMON_BUTTON_FLAGS b = 0;
    switch (style & MB_TYPEMASK) {
    case MB_OK: b = TDCBF_OK_BUTTON; break;
    case MB_OKCANCEL: b = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON; break;
    case MB_ABORTRETRYIGNORE:
    case MB_CANCELTRYCONTINUE: b = TDCBF_RETRY_BUTTON | TDCBF_CANCEL_BUTTON | TDCBF_CLOSE_BUTTON; break;
    case MB_YESNOCANCEL: b = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON; break;
    case MB_YESNO: b = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON; break;
    case MB_RETRYCANCEL: b = TDCBF_RETRY_BUTTON | TDCBF_CANCEL_BUTTON; break;
    }
    return gui_taskdialog(owner, caption, b, 0, def, confirm, icon, instruction, content);
}

int fixerrquestion(const FixErrQuestion* q) {
    auto w = [](const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); };
    ConfirmRecord c{w(q->confirm), w(q->help), nullptr, false, q->width};
    return gui_msgbox(static_cast<HWND>(q->owner), w(q->text), w(q->caption), q->style, IDNO, &c);
}
