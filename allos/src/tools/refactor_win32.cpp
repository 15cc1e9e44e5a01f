// The Refactor commands and Refactor as Method's dialog on the editor's windows.
#include "tools/refactor_win32.h"

#include <algorithm>

#include "appshell/devwin.h"
#include "controls/prompts_win32.h"
#include "editor/jwm.h"
#include "format/utf.h"
#include "tools/devframe_win32.h"
#include "tools/dpi.h"
#include "tools/refactor.h"
#include "winshell/winicons.h"
#include "winshell/winprops.h"

namespace {

constexpr int32_t PROP_STATE = 102;
constexpr int CALLFIELD = 100, CALLCAP = 1024;

void place(HWND d, int id, const RefactorBox& b) {
    if (HWND c = GetDlgItem(d, id)) MoveWindow(c, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
}

void layout(HWND d) {
    RECT c;
    GetClientRect(d, &c);
    const RefactorLayout l = refactor_layout(c.right, c.bottom, dpi_scale);
    place(d, IDCANCEL, l.cancel);
    place(d, IDOK, l.ok);
    place(d, CALLFIELD, l.call);
}

// The call field's text as the state's call (2-byte characters, kept that wide).
void takecall(HWND d, RefactorState* s) {
    wchar_t text[CALLCAP + 1];
    const UW n = UW(GetDlgItemTextW(d, CALLFIELD, text, CALLCAP + 1));
    W* v = getarray(ET_WCHAR16, 1, n);
    kindword(v) |= KW_KEEPTYPE;
    auto* to = static_cast<char16_t*>(pdata(v));
    for (UW k = 0; k < n; k++) to[k] = char16_t(text[k]);
    slotrelease(&s->slot[RS_CALL].pocket);
    s->slot[RS_CALL].pocket = A(v);
}

void showcall(HWND d, const RefactorState* s) {
    const W call = s->slot[RS_CALL].pocket;
    const UW n = isref(call) ? std::min<UW>(pocketcount(P(call)), CALLCAP) : 0;
    wchar_t text[CALLCAP + 1];
    for (UW k = 0; k < n; k++) text[k] = wchar_t(charat(P(call), k));
    text[n] = 0;
    SetDlgItemTextW(d, CALLFIELD, text);
}

INT_PTR CALLBACK mapnamesproc(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    auto* s = reinterpret_cast<RefactorState*>(window_prop_get(d, PROP_STATE));
    switch (m) {
    case WM_INITDIALOG:
        dlg_subclass(d, L"Refactor", 0, 0);
        SetWindowTextW(d, L"Refactor as Method");
        window_prop_set(d, PROP_STATE, lp, nullptr);
        showcall(d, reinterpret_cast<RefactorState*>(lp));
        subclasscontrol(GetDlgItem(d, CALLFIELD));
        layout(d);
        return TRUE;
    case WM_SIZE: layout(d); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK && s) {
            takecall(d, s);
            EndDialog(d, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(d, IDCANCEL);
            return TRUE;
        }
        break;
    case WM_DESTROY: window_prop_delete(d, PROP_STATE); break;
    }
    return FALSE;
}

bool rundialog(RefactorState* s, void* owner) { return refactor_dialog(static_cast<HWND>(owner), s); }

}  // namespace

bool refactor_dialog(HWND owner, RefactorState* s) {
    // the program's own copy serves without the library
    HMODULE lib = resmodule(L"MAPNAMES", RT_DIALOG);
    if (!lib) lib = GetModuleHandleW(nullptr);
    return DialogBoxParamW(lib, L"MAPNAMES", owner, mapnamesproc, reinterpret_cast<LPARAM>(s)) == IDOK;
}

void refactor_method(HWND text) { refactor_run(jwm_indexofwindow(text), rundialog, text); }

bool refactor_command(HWND text, int32_t command) {
    if (command < RF_ADDFIELD || command > RF_MOVETOCLASS) return false;
    DevName n{};
    const bool named = devwinsvc.currentname && devwinsvc.currentname(text, &n) && n.name && *n.name;
    if (command == RF_ADDMETHOD && !named) {
        refactor_method(text);
    } else if (named && command != RF_MOVETOCLASS) {
        char32_t name[256];
        UW k = 0;
        for (; n.name[k] && k < 256; k++) name[k] = n.name[k];
        refactor_addmember(jwm_indexofwindow(text), command, name, k);
    }
    return true;
}

void refactor_menu(HWND text, HMENU menu) {
    const uint32_t on = refactor_enabledhwnd(jwm_handleword(text));
    for (int32_t id = RF_ADDFIELD; id <= RF_MOVETOCLASS; id++)
        if (!(on & (1u << (id - RF_ADDFIELD)))) EnableMenuItem(menu, UINT(id), MF_BYCOMMAND | MF_GRAYED);
}
