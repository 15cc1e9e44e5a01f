// The member operations' window side.
#include "tools/memberops_win32.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>   // char_traits

#include "appshell/msgbox.h"
#include "controls/prompts_win32.h"
#include "editor/editopen.h"
#include "tools/cfgdialog.h"
#include "tools/cfgdialog_win32.h"
#include "graphics/printjob_win32.h"
#include "tools/explorer_win32.h"
#include "tools/findobjwin_win32.h"
#include "winshell/winapp.h"
#include "winshell/winicons.h"

namespace {

constexpr int NAMECAP = 1024;
constexpr uint32_t ERRORICON = 0x10;

const wchar_t* wc(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

void errorbox(const char16_t* title, const char16_t* text) {
    boxshow(GetActiveWindow(), text, title, ERRORICON | MB_TASKMODALBOX, 0);
}

// The replace confirmation: its templates filled with the names and
// descriptions; the button pressed is the answer.
struct Confirm {
    const char16_t *existing, *incoming;
};

void filltemplate(HWND d, int id, const char16_t* value) {
    wchar_t tmpl[256], text[1024];
    if (id) GetDlgItemTextW(d, id, tmpl, 256);
    else GetWindowTextW(d, tmpl, 256);
    std::swprintf(text, 1024, tmpl, wc(value));
    if (id) SetDlgItemTextW(d, id, text);
    else SetWindowTextW(d, text);
}

INT_PTR CALLBACK confirmproc(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) {
        auto* c = reinterpret_cast<Confirm*>(lp);
        char16_t old[600], now[600] = {};
        wslist_describe(c->existing, old, 600);
        if (c->incoming) wslist_describe(c->incoming, now, 600);
        filltemplate(d, 0, u"");
        filltemplate(d, 100, c->existing);
        filltemplate(d, 102, old);
        filltemplate(d, 104, now);
        if (HICON app = LoadIconW(GetModuleHandleW(nullptr), L"aplIcon"))
            SendDlgItemMessageW(d, 201, STM_SETICON, WPARAM(app), 0);
        return TRUE;
    }
    if (m == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        EndDialog(d, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

int confirmreplace(const char16_t* existing, const char16_t* incoming) {
    Confirm c{existing, incoming};
    HMODULE lib = resmodule(L"CONFIRM", RT_DIALOG);
    if (!lib) return 1;
    return int(DialogBoxParamW(lib, L"CONFIRM", GetActiveWindow(), confirmproc, LPARAM(&c)));
}

void refreshtools() {
    explorer_refresh();
    findobj_checkerror();
}

size_t len(const char16_t* s) { return std::char_traits<char16_t>::length(s); }

// The edit windows of the selected names, in list order.
void editnames(const char16_t* names) {
    for (const char16_t* n = names; *n; n += len(n) + 1) {
        char32_t name[NAMECAP];
        UW k = 0;
        for (; n[k] && k < NAMECAP; k++) name[k] = n[k];
        jedit_openname(name, k, 0, -1);
    }
}

bool deletenames(HWND list, const char16_t* names, bool global) {
    const int answer = boxshow(list, u"Are you sure you want to delete these items", u"Delete Items",
                               MB_YESNOBOX | MB_QUESTIONICON, BOX_NO);
    return answer == BOX_YES && wslist_expunge(names, global);
}

int copyto(HWND list, const char16_t* current, const char16_t* names, bool move, bool global) {
    wchar_t answer[PROMPT_TEXTCAP] = L"#";
    TextPrompt p{L"Get Namespace", L"Namespace to copy objects into:", answer, 1, 0};
    const bool ok = prompt_text(list, &p) == 1;
    return wslist_copyto(ok ? reinterpret_cast<const char16_t*>(answer) : nullptr, current, names, move, global);
}

}  // namespace

void memberops_wininstall() {
    memberops_ui.box = errorbox;
    memberops_ui.confirmreplace = confirmreplace;
    memberops_ui.refresh = refreshtools;
}

void wslist_fullname(HWND list, int item, char16_t* buf, int cap) {
    buf[0] = 0;
    ItemNameRequest r{item, buf, cap};
    // this thread's own request, also while a posted message (a click) is handled
    sendprivate(GetParent(list), WM_ITEMNAME, 0, LPARAM(&r));
    buf[cap - 1] = 0;
}

char16_t* wslist_selnames(HWND list) {
    char16_t name[NAMECAP];
    size_t total = 1;
    for (int i = -1; (i = ListView_GetNextItem(list, i, LVNI_SELECTED)) >= 0;) {
        wslist_fullname(list, i, name, NAMECAP);
        total += len(name) + 1;
    }
    if (total == 1) return nullptr;
    auto* block = static_cast<char16_t*>(std::malloc(total * sizeof(char16_t)));
    if (!block) return nullptr;
    size_t at = 0;
    for (int i = -1; (i = ListView_GetNextItem(list, i, LVNI_SELECTED)) >= 0;) {
        wslist_fullname(list, i, name, NAMECAP);
        const size_t n = len(name) + 1;
        if (at + n >= total) break;   // the rows changed meanwhile
        std::memcpy(block + at, name, n * sizeof(char16_t));
        at += n;
    }
    block[at] = 0;
    return block;
}

int memberops_command(HWND owner, HWND list, int cmd, const char16_t* current, bool global,
                      void (*report)(void* owner, const char16_t* text)) {
    const char16_t* verb;
    switch (cmd) {
    case 1:
    case 11: verb = u"edit"; break;
    case 12: verb = u"delete"; break;
    case 13: verb = u"move"; break;
    case 14: verb = u"copy"; break;
    case 36: verb = u"print"; break;
    case 37:
        if (checkidle(u"print", owner, report)) config_dialog(CFG_PRINTSETUP, list, 0);
        return 1;
    default: return 0;
    }
    if (!checkidle(verb, owner, report)) return 1;
    char16_t* names = wslist_selnames(list);
    if (!names) return 1;
    int r = 1;
    switch (cmd) {
    case 1:
    case 11: editnames(names); break;
    case 12: r = deletenames(list, names, global) ? 2 : 1; break;
    case 13:
    case 14: r = copyto(list, current, names, cmd == 13, global) > 0 ? 2 : 1; break;
    case 36: printnames(list, names); break;
    }
    std::free(names);
    return r;
}

void wslist_togglecolumn(HWND list, int column) {
    const int width = ListView_GetColumnWidth(list, column);
    ListView_SetColumnWidth(list, column, width ? 0 : 120);
}

void wslist_columnmenu(HWND list, HMENU menu, int first) {
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    HWND header = ListView_GetHeader(list);
    const int n = header && ListView_GetView(list) == LV_VIEW_DETAILS ? Header_GetItemCount(header) : 0;
    if (n <= 0) {
        AppendMenuW(menu, MF_STRING, UINT_PTR(first), L"(none)");
        return;
    }
    for (int c = 0; c < n; c++) {
        wchar_t text[128] = {};
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT;
        col.pszText = text;
        col.cchTextMax = 128;
        ListView_GetColumn(list, c, &col);
        AppendMenuW(menu, MF_STRING | (ListView_GetColumnWidth(list, c) ? MF_CHECKED : 0), UINT_PTR(first + c), text);
    }
}

namespace {

// The view of a record's mapping with its size, taken only from the
// window's own thread; null when refused.
const void* mapview(LPARAM handle, size_t* bytes) {
    if (!privatemessageallowed() || !handle) return nullptr;
    void* view = MapViewOfFile(reinterpret_cast<HANDLE>(handle), FILE_MAP_READ, 0, 0, 0);
    if (!view) return nullptr;
    MEMORY_BASIC_INFORMATION mb{};
    *bytes = VirtualQuery(view, &mb, sizeof mb) ? mb.RegionSize : 0;
    return view;
}

}  // namespace

const char16_t* memberops_mapdrop(LPARAM handle, DropInfo* info) {
    size_t bytes = 0;
    const void* view = mapview(handle, &bytes);
    const char16_t* names = view ? droprecord_names(view, bytes, info) : nullptr;
    if (view && !names) UnmapViewOfFile(view);
    return names;
}

void memberops_unmap(const char16_t* names) {
    if (names) UnmapViewOfFile(reinterpret_cast<const unsigned char*>(names) - DROP_NAMESOFFSET * 2);
}

bool memberops_mapdragover(LPARAM handle, DropInfo* info) {
    size_t bytes = 0;
    const void* view = mapview(handle, &bytes);
    const bool ok = view && dragover_read(view, bytes, info);
    if (view) UnmapViewOfFile(view);
    return ok;
}

HANDLE memberops_sharedblock(size_t bytes, void** view) {
    HANDLE h = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(bytes), nullptr);
    *view = h ? MapViewOfFile(h, FILE_MAP_WRITE, 0, 0, 0) : nullptr;
    if (h && !*view) {
        CloseHandle(h);
        return nullptr;
    }
    return h;
}
