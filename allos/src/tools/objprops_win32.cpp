// The Object Properties window over tools/objprops.
//
// Every page runs the one dialog procedure; a page finds its object through
// its sheet's entry in the list that keeps the open windows' objects.  The
// object is held in a protected local while the sheet is made, since the
// first page's initialisation, which makes that entry, runs inside
// PropertySheetW.
#include "tools/objprops_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>

#include "editor/namerec.h"
#include "exec/names.h"
#include "memory/memory.h"
#include "state/space.h"
#include "state/symtab.h"
#include "tools/devframe_win32.h"
#include "tools/dpi.h"
#include "tools/findobj.h"
#include "tools/objprops.h"
#include "tools/wstree.h"
#include "winshell/winicons.h"
#include "winshell/winprops.h"

int (*objprops_box)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) = MessageBoxW;

namespace {

constexpr int32_t KEY_PAGETYPE = 40;
constexpr const wchar_t* DISPLAYERROR = L"An error occurred displaying the object";

// The object while its sheet is being made.
ProtectedLocal held;

// The class icons of the "CLASSES" strip, made on first use.
HIMAGELIST classes;
HICON icons[8];
HICON classicon(W* node) {
    const int32_t i = wslist_iconindex(node);
    if (i < 0 || i >= 8) return nullptr;
    if (!classes && reslibrary)
        classes = ImageList_LoadImageW(reslibrary, L"CLASSES", 16, 0, RGB(255, 0, 255), IMAGE_BITMAP, 0);
    if (!icons[i] && classes) icons[i] = ImageList_GetIcon(classes, i, ILD_NORMAL);
    return icons[i];
}

const wchar_t* wc(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

int32_t pagetype(HWND d) { return int32_t(window_prop_get(d, KEY_PAGETYPE)); }

HWND sheetof(HWND page) { return GetParent(page); }

// The interpreter error that stopped a page's filling, reported.
void reporterror(HWND d, uint32_t en) {
    objprops_box(nullptr,
                 en == 1 ? L"There is not enough free workspace to display the object details.\r\n"
                           L"Please free some workspace and retry."
                         : L"An unexpected error occurred during this operation.",
                 L"Properties Error", MB_OK | MB_ICONEXCLAMATION);
    if (HWND v = GetDlgItem(d, OPC_VALUE)) SetWindowTextW(v, DISPLAYERROR);
}

// The symbol of a page's sheet, held in *slot for the page's work.
bool holdobject(HWND d, ProtectedLocal* slot) {
    W* node = objprops_find(d);
    protpush(slot, node ? si_ref(A(node)) : 0);
    return node != nullptr;
}

// ---- PROPERTIES ------------------------------------------------------------------------------------

ObjpropsSummary summary;   // large: one for the process

void fillproperties(HWND d) {
    ProtectedLocal s;
    if (holdobject(d, &s)) {
        objprops_summary(&s.pocket, &summary);
        const struct {
            int id;
            const char16_t* text;
        } fields[] = {{OPC_NAME, summary.name},   {OPC_PATH, summary.path},   {OPC_DESCRIPTION, summary.description},
                      {OPC_KIND, summary.kind},   {OPC_SIZE, summary.size},   {OPC_FIXED, summary.fixed},
                      {OPC_USER, summary.user}};
        for (const auto& f : fields) SetDlgItemTextW(d, f.id, wc(f.text));
        CheckDlgButton(d, OPC_LOCKED, summary.locked ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(d, OPC_EXTERNAL, summary.external ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(d, OPC_SHARED, summary.shared ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(d, OPC_LOCKBITS, UINT(summary.lockbits));
        for (int id : {1105, 1106}) EnableWindow(GetDlgItem(d, id), summary.function);
        if (HICON i = classicon(P(s.pocket))) SendDlgItemMessageW(d, OPC_ICON, STM_SETICON, WPARAM(i), 0);
    }
    protdrop(&s);
}

// ---- DISPVALUE -----------------------------------------------------------------------------------------

void fillvalue(HWND d) {
    HWND text = GetDlgItem(d, OPC_VALUE);
    ShowWindow(text, SW_HIDE);
    ShowWindow(GetDlgItem(d, OPC_PICTURE), SW_HIDE);
    ProtectedLocal s;
    if (holdobject(d, &s) && symnameclass(P(s.pocket)) != NC_NS) {
        uint32_t en;
        char16_t* t = objprops_valuetext(&s.pocket, &en);
        ShowWindow(text, SW_SHOW);
        if (en) {
            reporterror(d, en);
        } else {
            SetWindowTextW(text, wc(t));
            SendMessageW(text, EM_SETSEL, WPARAM(-1), 0);
        }
        std::free(t);
    }
    protdrop(&s);
}

// ---- MONITOR --------------------------------------------------------------------------------------------

HWND makelist(HWND d, int id, int height, DWORD extra) {
    RECT r;
    GetClientRect(d, &r);
    HWND l = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHAREIMAGELISTS | extra, 0, 0,
                             r.right, height < 0 ? r.bottom + height : r.bottom, d, HMENU(INT_PTR(id)),
                             GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(l, LVS_EX_FULLROWSELECT);
    return l;
}

void addcolumns(HWND l, const wchar_t* const* titles, const int* widths, const int* formats, int n) {
    for (int i = 0; i < n; i++) {
        LVCOLUMNW c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        c.pszText = const_cast<wchar_t*>(titles[i]);
        c.cx = dpi_scale(widths[i]);
        c.fmt = formats ? formats[i] : LVCFMT_LEFT;
        ListView_InsertColumn(l, i, &c);
    }
}

void setcell(HWND l, int row, int col, const wchar_t* text) {
    if (col == 0) {
        LVITEMW it{};
        it.mask = LVIF_TEXT;
        it.iItem = row;
        it.pszText = const_cast<wchar_t*>(text);
        ListView_InsertItem(l, &it);
    } else {
        ListView_SetItemText(l, row, col, const_cast<wchar_t*>(text));
    }
}

void fillmonitor(HWND d) {
    HWND l = GetDlgItem(d, OPC_MONLIST);
    if (!l) return;
    ListView_DeleteAllItems(l);
    while (ListView_DeleteColumn(l, 0)) {
    }
    static const wchar_t* const titles[] = {L"Line Number", L"Count", L"CPU time (ms)", L"Elapsed time (ms)"};
    static const int widths[] = {100, 50, 100, 100};
    static const int formats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_RIGHT, LVCFMT_RIGHT};
    addcolumns(l, titles, widths, formats, 4);
    ProtectedLocal s;
    if (holdobject(d, &s)) {
        int32_t* rows;
        uint32_t en;
        const size_t n = objprops_monitorrows(&s.pocket, &rows, &en);
        for (size_t r = 0; r < n; r++)
            for (int c = 0; c < 4; c++) {
                wchar_t b[16];
                std::swprintf(b, 16, L"%i", rows[4 * r + size_t(c)]);
                setcell(l, int(r), c, b);
            }
        std::free(rows);
        if (en) reporterror(d, en);
    }
    protdrop(&s);
}

void monitorpage(HWND d) {
    RECT r;
    GetClientRect(d, &r);
    makelist(d, OPC_MONLIST, -dpi_scale(30), LVS_NOSORTHEADER);
    HFONT font = HFONT(SendMessageW(d, WM_GETFONT, 0, 0));
    const struct {
        int id, x;
        const wchar_t* text;
    } buttons[] = {{OPC_RESET, 0, L"Reset"}, {OPC_SETALL, 90, L"Set All Lines"}, {OPC_CLEARALL, 180, L"Clear All Lines"}};
    for (const auto& b : buttons) {
        HWND w = CreateWindowExW(0, L"BUTTON", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                 dpi_scale(b.x), r.bottom - dpi_scale(25), dpi_scale(80), dpi_scale(25), d,
                                 HMENU(INT_PTR(b.id)), GetModuleHandleW(nullptr), nullptr);
        if (font) SendMessageW(w, WM_SETFONT, WPARAM(font), 0);
    }
    fillmonitor(d);
}

void monitorcommand(HWND d, int32_t command) {
    ProtectedLocal s;
    if (holdobject(d, &s))
        if (uint32_t en = objprops_monitorcommand(&s.pocket, command)) reporterror(d, en);
    protdrop(&s);
    fillmonitor(d);
}

// ---- EVENTS -----------------------------------------------------------------------------------------------

void eventspage(HWND d) {
    HWND l = makelist(d, OPC_EVENTLIST, 0, LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    static const wchar_t* const titles[] = {L"Event", L"Action", L"Left Argument"};
    static const int widths[] = {100, 150, 100};
    addcolumns(l, titles, widths, nullptr, 3);
    ProtectedLocal s;
    if (holdobject(d, &s)) {
        ObjpropsEventRow* rows;
        uint32_t en;
        const size_t n = objprops_eventrows(&s.pocket, &rows, &en);
        for (size_t r = 0; r < n; r++)
            for (int c = 0; c < 3; c++) setcell(l, int(r), c, wc(rows[r].cell[c]));
        std::free(rows);
        if (en) reporterror(d, en);
    }
    protdrop(&s);
}

// The function the selected events row calls: the name in its Action
// column looked up from the current namespace, or null.
W* selcallback(HWND d) {
    HWND l = GetDlgItem(d, OPC_EVENTLIST);
    const int row = l ? ListView_GetNextItem(l, -1, LVNI_SELECTED) : -1;
    if (row < 0) return nullptr;
    wchar_t name[OBJPROPS_CELLCAP] = {};
    ListView_GetItemText(l, row, 1, name, int(OBJPROPS_CELLCAP));
    size_t n = wcslen(name);
    if (!n) return nullptr;
    W* node = nslookup16(reinterpret_cast<char16_t*>(name), UW(n));
    return node && (symclass(node) == NC_FN || symclass(node) == NC_OP) ? node : nullptr;
}

// ---- export pages ----------------------------------------------------------------------------------------

void addname(HWND combo, const char16_t* name) {
    SendMessageW(combo, CB_ADDSTRING, 0, LPARAM(name));
}

void exportpage(HWND d) {
    HWND available = GetDlgItem(d, OPC_AVAILABLE);
    const int32_t table = objprops_membertable(pagetype(d));
    W* node = objprops_find(d);
    W* ns = node ? symspace(node) : nullptr;
    // no member is exported before the description tables exist: every
    // function (or variable) of the namespace may be
    const uint32_t want = table == 0 ? NC_FN : table == 2 ? NC_VAR : NC_UNDEF;
    W* tree = ns && want != NC_UNDEF && isref(ns[NS_TREE]) ? P(ns[NS_TREE]) : nullptr;
    for (W* n = tree ? symnext_in(tree, nullptr) : nullptr; n; n = symnext_in(tree, n)) {
        const uint32_t c = symnameclass(n);
        if (c == want || (want == NC_FN && c == NC_OP)) {
            char16_t b[256];
            const UW k = symnamelen(n) < 255 ? symnamelen(n) : 255;
            for (UW i = 0; i < k; i++) b[i] = symname(n)[i];
            b[k] = 0;
            addname(available, b);
        }
    }
}

void exportname(HWND d) {
    wchar_t text[257] = {};
    GetDlgItemTextW(d, OPC_AVAILABLE, text, 257);
    if (!objprops_exportname(reinterpret_cast<char16_t*>(text))) {
        objprops_box(d, wc(OBJPROPS_BADEXPORT), L"Object Properties", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    HWND exported = GetDlgItem(d, OPC_EXPORTED), available = GetDlgItem(d, OPC_AVAILABLE);
    LRESULT at = SendMessageW(exported, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
    if (at == CB_ERR) at = SendMessageW(exported, CB_ADDSTRING, 0, LPARAM(text));
    SendMessageW(exported, CB_SETCURSEL, WPARAM(at), 0);
    const LRESULT was = SendMessageW(available, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
    if (was != CB_ERR) SendMessageW(available, CB_DELETESTRING, WPARAM(was), 0);
    SetWindowTextW(available, L"");
}

void unexport(HWND d) {
    HWND exported = GetDlgItem(d, OPC_EXPORTED), available = GetDlgItem(d, OPC_AVAILABLE);
    const LRESULT at = SendMessageW(exported, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR) return;
    wchar_t text[257] = {};
    if (SendMessageW(exported, CB_GETLBTEXTLEN, WPARAM(at), 0) > 256) return;
    SendMessageW(exported, CB_GETLBTEXT, WPARAM(at), LPARAM(text));
    SendMessageW(exported, CB_DELETESTRING, WPARAM(at), 0);
    SendMessageW(exported, CB_SETCURSEL, WPARAM(-1), 0);
    SendMessageW(available, CB_SETCURSEL, WPARAM(SendMessageW(available, CB_ADDSTRING, 0, LPARAM(text))), 0);
}

bool isexportpage(int32_t type) { return objprops_membertable(type) >= 0; }

// ---- the page procedure ------------------------------------------------------------------------------------

void initpage(HWND d, int32_t type) {
    dlg_subclass(d, nullptr, 0x2F, 0);
    window_prop_set(d, KEY_PAGETYPE, type, nullptr);
    HWND sheet = sheetof(d);
    if (!propkeep_find(uintptr_t(sheet)) && isref(held.pocket)) propkeep_add(uintptr_t(sheet), P(held.pocket));
    if (W* node = objprops_find(d)) {
        char16_t title[OBJPROPS_TEXTCAP + 16];
        const size_t n = objprops_fullname(node, title, OBJPROPS_TEXTCAP);
        std::swprintf(reinterpret_cast<wchar_t*>(title) + n, 16, L" - Properties");
        SetWindowTextW(sheet, wc(title));
    }
    HFONT font = HFONT(SendMessageW(sheet, WM_GETFONT, 0, 0));
    for (int id : {OPC_VALUE, OPC_DESCRIPTION})
        if (HWND c = GetDlgItem(d, id); c && font) SendMessageW(c, WM_SETFONT, WPARAM(font), 0);
    // the page is built under a recovery point of its own: no error leaves the window procedure
    if (const uint32_t en = optrapped([&] {
            switch (type) {
            case OPP_PROPERTIES: fillproperties(d); break;
            case OPP_DISPVALUE: fillvalue(d); break;
            case OPP_MONITOR: monitorpage(d); break;
            case OPP_EVENTS: eventspage(d); break;
            default:
                if (isexportpage(type)) exportpage(d);
                break;
            }
        }))
        reporterror(d, en);
}

void sizepage(HWND d, int w, int h) {
    if (!GetDlgItem(d, OPC_VALUE)) return;
    MoveWindow(GetDlgItem(d, OPC_DESCRIPTION), 0, h - 20, w, 20, TRUE);
    for (int id : {OPC_VALUE, OPC_PICTURE}) MoveWindow(GetDlgItem(d, id), 0, 0, w, h - 25, TRUE);
}

INT_PTR pagecommand(HWND d, int id, int code) {
    switch (id) {
    case OPC_CALLBACKPROPS:
        if (W* fn = selcallback(d)) objprops_dialog(d, fn, OPP_PROPERTIES);
        return TRUE;
    case OPC_RESET: monitorcommand(d, OPM_RESET); return TRUE;
    case OPC_SETALL: monitorcommand(d, OPM_SETALL); return TRUE;
    case OPC_CLEARALL: monitorcommand(d, OPM_CLEARALL); return TRUE;
    case OPC_EXPORT: exportname(d); return TRUE;
    case OPC_REMOVE: unexport(d); return TRUE;
    }
    if (code == 2) PostMessageW(sheetof(d), WM_CLOSE, 0, 0);
    if (code == EN_ERRSPACE && id == OPC_VALUE) {
        SetDlgItemTextW(d, OPC_VALUE, DISPLAYERROR);
        objprops_box(d, DISPLAYERROR, L"Object Properties", MB_OK | MB_ICONEXCLAMATION);
    }
    return FALSE;
}

INT_PTR CALLBACK pageproc(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_INITDIALOG: initpage(d, int32_t(reinterpret_cast<PROPSHEETPAGEW*>(lp)->lParam)); return TRUE;
    case WM_SIZE: sizepage(d, LOWORD(lp), HIWORD(lp)); return FALSE;
    case WM_NOTIFY: {
        const NMHDR* h = reinterpret_cast<NMHDR*>(lp);
        if (h->code == PSN_RESET) {
            PostMessageW(d, OPM_CLOSE, 1, 0);
            SetWindowLongPtrW(d, DWLP_MSGRESULT, 2);
            return TRUE;
        }
        if (h->code == PSN_APPLY) {
            PostMessageW(d, OPM_CLOSE, 0, 0);
            SetWindowLongPtrW(d, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        }
        return FALSE;
    }
    case OPM_CLOSE: {
        HWND sheet = sheetof(d);
        if (wp == 1 || !PropSheet_GetCurrentPageHwnd(sheet)) DestroyWindow(sheet);
        return TRUE;
    }
    case WM_CONTEXTMENU:
        if (HWND(wp) == GetDlgItem(d, OPC_EVENTLIST)) showpopup(d, L"PropsPopup", GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return TRUE;
    case WM_INITMENUPOPUP:
        EnableMenuItem(HMENU(wp), OPC_CALLBACKPROPS, MF_BYCOMMAND | (selcallback(d) ? MF_ENABLED : MF_GRAYED));
        return TRUE;
    case WM_COMMAND: return pagecommand(d, LOWORD(wp), HIWORD(wp));
    case WM_DESTROY:
        window_prop_delete(d, KEY_PAGETYPE);
        propkeep_remove(uintptr_t(sheetof(d)));
        return FALSE;
    }
    return FALSE;
}

int CALLBACK sheetcallback(HWND w, UINT m, LPARAM) {
    if (m == PSCB_INITIALIZED) {
        SetWindowLongW(w, GWL_EXSTYLE, GetWindowLongW(w, GWL_EXSTYLE) & ~WS_EX_CONTEXTHELP);
        dlg_subclass(w, nullptr, 0xB7, 0);
    }
    return 0;
}

}  // namespace

W* objprops_find(HWND page) { return propkeep_find(uintptr_t(GetParent(page))); }

HWND objprops_sheet(int index) {
    for (W e = stateentry(SE_PROPKEEP); isref(e); e = P(e)[3])
        if (index-- == 0) return HWND(P(e)[6]);
    return nullptr;
}

namespace {

// "QuorelDisplayGui": the value page's picture control, a "STATIC" that
// paints without its parent's device context.
void registerdisplay() {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), L"QuorelDisplayGui", &c) || !GetClassInfoExW(nullptr, L"STATIC", &c))
        return;
    c.cbSize = sizeof c;
    c.style &= ~CS_PARENTDC;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"QuorelDisplayGui";
    c.style |= CS_GLOBALCLASS;
    RegisterClassExW(&c);
}

}  // namespace

bool objprops_dialog(HWND parent, W* node, int32_t start) {
    if (!reslibrary) return false;
    registerdisplay();
    if (!node || symclass(node) == NC_UNDEF) {
        objprops_box(parent, L"One of the selected object(s) does not exist.", L"Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    int32_t types[OBJPROPS_MAXPAGES];
    const size_t n = objprops_pagelist(node, types);
    PROPSHEETPAGEW pages[OBJPROPS_MAXPAGES] = {};
    for (size_t i = 0; i < n; i++) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].hInstance = reslibrary;
        pages[i].pszTemplate = wc(objprops_pagename(types[i]));
        pages[i].pfnDlgProc = pageproc;
        pages[i].lParam = types[i];
    }
    PROPSHEETHEADERW h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_MODELESS | PSH_PROPSHEETPAGE | PSH_USEHICON | PSH_USECALLBACK | PSH_NOAPPLYNOW;
    h.hwndParent = parent;
    h.hInstance = reslibrary;
    h.hIcon = classicon(node);
    h.pszCaption = L"Object Properties";
    h.nPages = UINT(n);
    h.nStartPage = UINT(objprops_startindex(types, n, start));
    h.ppsp = pages;
    h.pfnCallback = sheetcallback;
    protpush(&held, si_ref(A(node)));
    HWND w = HWND(PropertySheetW(&h));
    protdrop(&held);
    if (!w || w == HWND(-1)) return false;
    ShowWindow(w, SW_SHOW);
    return true;
}

bool objprops_current(HWND parent) {
    jwm_nameatcursor();
    W* node = namerec_symbol(stateentry(SE_CUROBJ));
    if (!node) return false;
    return objprops_dialog(parent, node, OPP_PROPERTIES);
}
