// The Event Viewer's window, its options sheet and its pickers.
#include "tools/spyview_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <climits>
#include <iterator>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "appshell/w3task.h"
#include "editor/editopen.h"
#include "graphics/namedbitmaps_win32.h"
#include "controls/spylist_win32.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "sysfns/guitables.h"
#include "tools/devframe_win32.h"
#include "tools/dock_win32.h"
#include "tools/listcols_win32.h"
#include "tools/spylog.h"
#include "winshell/wincells.h"
#include "winshell/wincreate.h"
#include "winshell/winicons.h"
#include "winshell/winutil.h"

namespace {

constexpr int ID_LIST = 100;
constexpr uint32_t FRAMEFLAGS = 41;
constexpr UINT WM_CAPTION = WM_APP + 0x512, WM_PANEMOVED = 5139, WM_PANESHOWN = 5192, WM_DEVFONT = 2220,
               WM_FRAMEMENU = 2221;
constexpr UINT CM_CLOSE = 10, CM_CLEAR = 11, CM_OPTIONS = 12, CM_TOPMOST = 13, CM_PAUSE = 14, CM_APLFONT = 15,
               CM_MODE = 768, CM_COPY = 872, CM_SELECTALL = 873, CM_EDITACTIONS = 880, CM_COLUMN = 1024, CM_LOCATE = 1536,
               CM_SAMEOBJECT = 1537, CM_SAMEEVENT = 1538, CM_SAMEBOTH = 1539, CM_STOPLOGGING = 1540,
               CM_DISCARD = 1541;
// The options page's controls.
enum : int {
    ID_EVENTS = 848, ID_CHECKALL = 849, ID_CHECKNONE = 850, ID_INVERT = 851, ID_COUNT = 852, ID_NAME = 854,
    ID_CLASS = 855, ID_THREAD = 856, ID_HANDLE = 857, ID_TREE = 869, ID_SELECT = 870, ID_CHECKSELECTED = 871,
    ID_FINDER = 853,
};
constexpr int ID_TYPEGROUP = 3, ID_TYPEALL = 4, ID_TYPENONE = 5, ID_TYPEINVERT = 6, ID_TYPEBOX = 4096;
wchar_t classname[64];
bool optionsmade;
const wchar_t* const TITLE = L"Event Viewer";

HWND listof(HWND w) { return w ? GetDlgItem(w, ID_LIST) : nullptr; }
HWND viewer() { return static_cast<HWND>(spywindow); }
bool floating(HWND w) { return !(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD); }

// ---- the list ---------------------------------------------------------------------------------------

int lvcount(void* l) { return int(SendMessageW(static_cast<HWND>(l), LVM_GETITEMCOUNT, 0, 0)); }
void lvappend(void* l, const char16_t* const texts[SPYCOLUMNS], int32_t param) {
    auto w = static_cast<HWND>(l);
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = INT_MAX;
    it.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(texts[0]));
    it.lParam = param;
    int row = int(SendMessageW(w, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    for (int c = 1; c < SPYCOLUMNS && row >= 0; c++) {
        LVITEMW sub{};
        sub.iSubItem = c;
        sub.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(texts[c]));
        SendMessageW(w, LVM_SETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&sub));
    }
}
void lvdroptop(void* l) { SendMessageW(static_cast<HWND>(l), LVM_DELETEITEM, 0, 0); }
void lvreveal(void* l, int row) { SendMessageW(static_cast<HWND>(l), LVM_ENSUREVISIBLE, WPARAM(row), FALSE); }
const SpyListOps listops = {lvcount, lvappend, lvdroptop, lvreveal};

void addrow(const SpyRow* row) {
    if (HWND l = listof(viewer())) spy_addrow(&listops, l, row);
}

// Cell (row, column) of list l into buf (SPYCELLCAP units).
void celltext(HWND l, int row, int column, wchar_t* buf) {
    LVITEMW it{};
    it.iSubItem = column;
    it.pszText = buf;
    it.cchTextMax = int(SPYCELLCAP);
    buf[0] = 0;
    SendMessageW(l, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&it));
}

void applyfonts(HWND w) {
    HWND l = listof(w);
    if (!l) return;
    HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ font = spyopts.aplfont && aplfonts[0] ? aplfonts[0] : gui;
    SendMessageW(l, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (HWND h = reinterpret_cast<HWND>(SendMessageW(l, LVM_GETHEADER, 0, 0)))
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(gui), TRUE);
}

void applytopmost(HWND w) {
    if (!floating(w)) return;
    SetWindowPos(w, spyopts.topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void setcaption(HWND w) {
    HMENU menu = reslibrary ? LoadMenuW(reslibrary, L"SpyMenu") : nullptr;
    wchar_t text[64] = {};
    if (menu) GetMenuStringW(GetSubMenu(menu, 0), UINT(CM_MODE + spyopts.mode), text, 64, MF_BYCOMMAND);
    if (menu) DestroyMenu(menu);
    char16_t caption[80];
    spy_caption(reinterpret_cast<const char16_t*>(text), caption, 80);
    SetWindowTextW(w, reinterpret_cast<const wchar_t*>(caption));
}

void makelist(HWND w) {
    HWND l = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LVS_REPORT |
                                 LVS_SHOWSELALWAYS,
                             0, 0, 0, 0, w, reinterpret_cast<HMENU>(ID_LIST), GetModuleHandleW(nullptr), nullptr);
    if (!l) return;
    SendMessageW(l, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP,
                 LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    spy_columns(l);
    loadcolumns(l, u"Event Viewer");
}

void layout(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    if (HWND l = listof(w)) MoveWindow(l, 0, 0, r.right, r.bottom, TRUE);
}

void clearrows(HWND w) { SendMessageW(listof(w), LVM_DELETEALLITEMS, 0, 0); }

// The queue listing made again: the queued records the viewer lists.
void relist() {
    clearrows(viewer());
    spy_refeed(0, 0);
}

void copyrows(HWND w) {
    HWND l = listof(w);
    std::vector<wchar_t> text;
    wchar_t cell[SPYCELLCAP];
    for (int row = -1; (row = int(SendMessageW(l, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0;) {
        for (int c = 0; c < SPYCOLUMNS; c++) {
            celltext(l, row, c, cell);
            text.insert(text.end(), cell, cell + wcslen(cell));
            if (c + 1 < SPYCOLUMNS) text.push_back(L'\t');
        }
        text.push_back(L'\r');
        text.push_back(L'\n');
    }
    text.push_back(0);
    if (!OpenClipboard(w)) return;
    EmptyClipboard();
    if (HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, text.size() * sizeof(wchar_t))) {
        if (void* p = GlobalLock(g)) {
            memcpy(p, text.data(), text.size() * sizeof(wchar_t));
            GlobalUnlock(g);
            // the clipboard owns it once it takes it
            if (!SetClipboardData(CF_UNICODETEXT, g)) GlobalFree(g);
        } else {
            GlobalFree(g);
        }
    }
    CloseClipboard();
}

void selectall(HWND l, bool on) {
    LVITEMW it{};
    it.stateMask = LVIS_SELECTED;
    it.state = on ? LVIS_SELECTED : 0;
    SendMessageW(l, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&it));
}

void selectrow(HWND l, int row) {
    LVITEMW it{};
    it.stateMask = it.state = LVIS_SELECTED;
    SendMessageW(l, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&it));
}

// Every row with the same object name, event name or both as a selected row
// selected too.
void selectsame(HWND l, bool object, bool event) {
    int n = lvcount(l);
    std::vector<char> chosen(size_t(n > 0 ? n : 0), 0);
    for (int row = -1; (row = int(SendMessageW(l, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0;)
        chosen[size_t(row)] = 1;
    wchar_t a[SPYCELLCAP], b[SPYCELLCAP], c[SPYCELLCAP], d[SPYCELLCAP];
    for (int s = 0; s < n; s++) {
        if (!chosen[size_t(s)]) continue;
        celltext(l, s, SPYCOL_OBJECT, a);
        celltext(l, s, SPYCOL_EVENTNAME, b);
        for (int r = 0; r < n; r++) {
            celltext(l, r, SPYCOL_OBJECT, c);
            celltext(l, r, SPYCOL_EVENTNAME, d);
            if ((!object || !wcscmp(a, c)) && (!event || !wcscmp(b, d))) selectrow(l, r);
        }
    }
}

// The event numbers of the selected rows leave the event set (the argument
// rows below an event have none).
void stoplogging(HWND l) {
    wchar_t t[SPYCELLCAP];
    for (int row = -1; (row = int(SendMessageW(l, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0;) {
        celltext(l, row, SPYCOL_EVENTNUMBER, t);
        if (*t) spy_seteventon(int32_t(wcstol(t, nullptr, 10)), false);
    }
}

void discardqueued(HWND l) {
    wchar_t t[SPYCELLCAP];
    for (int row = -1; (row = int(SendMessageW(l, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0;) {
        celltext(l, row, SPYCOL_EVENTID, t);
        if (*t) spy_dropqueued(uint32_t(wcstoul(t, nullptr, 10)));
    }
    if (spyopts.mode == SPY_QUEUE) relist();
}

// An editor on each named action of the selected rows.
void editactions(HWND l) {
    constexpr int MOSTROWS = 64;
    static wchar_t texts[MOSTROWS][SPYCELLCAP];
    static const char16_t* actions[MOSTROWS];
    static char16_t names[MOSTROWS * SPYCELLCAP];
    int k = 0;
    for (int row = -1; k < MOSTROWS && (row = int(SendMessageW(l, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0;) {
        celltext(l, row, SPYCOL_ACTION, texts[k]);
        actions[k] = reinterpret_cast<const char16_t*>(texts[k]);
        k++;
    }
    size_t n = spy_actionnames(actions, size_t(k), names, std::size(names));
    char32_t name[SPYCELLCAP];
    for (size_t i = 0, j = 0; i < n; i++) {
        if (names[i] != u',') {
            if (j < SPYCELLCAP) name[j++] = names[i];
            continue;
        }
        jedit_openname(name, j, 0, -1);
        j = 0;
    }
}

void togglecolumn(HWND l, int column) {
    int width = int(SendMessageW(l, LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
    SendMessageW(l, LVM_SETCOLUMNWIDTH, WPARAM(column), spy_togglewidth(column, width));
}

void initmenu(HWND w, HMENU m) {
    HWND l = listof(w);
    auto check = [&](UINT id, bool on) { CheckMenuItem(m, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
    auto enable = [&](UINT id, bool on) { EnableMenuItem(m, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    if (GetMenuState(m, CM_COLUMN, MF_BYCOMMAND) != UINT(-1)) {
        for (int c = 0; c < SPYCOLUMNS; c++)
            check(UINT(CM_COLUMN + c), SendMessageW(l, LVM_GETCOLUMNWIDTH, WPARAM(c), 0) > 0);
    } else {
        for (UINT mode : {1u, 2u, 4u}) check(CM_MODE + mode, int32_t(mode) == spyopts.mode);
    }
    check(CM_TOPMOST, spyopts.topmost);
    check(CM_PAUSE, !spyopts.paused);
    check(CM_APLFONT, spyopts.aplfont);
    bool selected = SendMessageW(l, LVM_GETSELECTEDCOUNT, 0, 0) > 0;
    for (UINT id : {CM_SAMEOBJECT, CM_SAMEEVENT, CM_SAMEBOTH}) enable(id, selected);
}

void contextmenu(HWND w, LPARAM at) {
    POINT p{short(LOWORD(at)), short(HIWORD(at))};
    if (at == -1) GetCursorPos(&p);
    showpopup_cmd(w, L"SpyPopup", p.x, p.y);
}

LRESULT CALLBACK viewerproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        dlg_subclass(w, TITLE, FRAMEFLAGS, CMD_EVENTVIEWER);
        makelist(w);
        // the options are the process's: a pane made again keeps them
        if (!optionsmade) spy_defaults();
        optionsmade = true;
        spy_loadsettings();
        spy_setwindow(w);
        spysvc.addrow = addrow;
        spysvc.relist = relist;
        PostMessageW(w, WM_CAPTION, 0, 0);
        applytopmost(w);
        applyfonts(w);
        return 0;
    case WM_CAPTION: setcaption(w); return 0;
    case WM_SIZE: layout(w); return 0;
    case WM_SETFOCUS:
        if (HWND l = listof(w)) SetFocus(l);
        return 0;
    case WM_COMMAND:
        if (spy_command(w, LOWORD(wp))) return 0;
        break;
    case WM_NOTIFY:
        if (auto* h = reinterpret_cast<NMHDR*>(lp); h->idFrom == ID_LIST && h->code == NM_DBLCLK) {
            editactions(listof(w));
            return 0;
        }
        break;
    // answered non-zero: taken here, so the docking framework shows no docker menu
    case WM_CONTEXTMENU: contextmenu(w, lp); return 1;
    case WM_INITMENUPOPUP: initmenu(w, reinterpret_cast<HMENU>(wp)); return 0;
    case WM_DEVFONT: applyfonts(w); return 0;
    case WM_PANEMOVED: {
        // the pane made again elsewhere: the old list goes into the new window
        HWND old = reinterpret_cast<HWND>(wp), now = reinterpret_cast<HWND>(lp);
        // pointer messages act only between windows of this thread
        if (!IsWindow(old) || !IsWindow(now) || GetWindowThreadProcessId(old, nullptr) != GetCurrentThreadId() ||
            GetWindowThreadProcessId(now, nullptr) != GetCurrentThreadId())
            break;
        HWND l = listof(old);
        if (!l || old == now) return 1;
        if (HWND fresh = listof(now)) DestroyWindow(fresh);
        SetParent(l, now);
        layout(now);
        return 1;
    }
    case WM_PANESHOWN: UpdateWindow(w); return 1;
    case WM_DESTROY:
        if (HWND l = listof(w)) savecolumns(l, u"Event Viewer");
        spy_savesettings();
        if (HWND frame = GetAncestor(w, GA_ROOT); frame && frame != w) SendMessageW(frame, WM_FRAMEMENU, 0, 0);
        if (viewer() == w) {
            spy_setwindow(nullptr);
            spysvc.addrow = nullptr;
            spysvc.relist = nullptr;
        }
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// ---- the options page ------------------------------------------------------------------------------

int32_t working;   // the object the page's filter refers to until it is applied

void settext(HWND d, int id, const wchar_t* t) {
    if (HWND c = GetDlgItem(d, id)) SetWindowTextW(c, t);
}

// The name of object n into out (cap units).
void objectname(int32_t n, wchar_t* out, size_t cap) {
    out[0] = 0;
    if (!guiobj_at(n)) return;
    W v = gui_objnsname(n);
    size_t k = 0;
    for (UW i = 0; i < pocketcount(P(v)) && k + 1 < cap; i++) {
        char32_t c = gui_charat(P(v), i);
        out[k++] = c > 0xFFFF ? L'?' : wchar_t(c);
    }
    out[k] = 0;
    _relpref(&v);
}

void widen(const char* s, wchar_t* out, size_t cap) {
    size_t k = 0;
    for (; s && s[k] && k + 1 < cap; k++) out[k] = wchar_t(s[k]);
    out[k] = 0;
}

void filltexts(HWND d, int32_t n) {
    wchar_t t[300] = {};
    const uint8_t* r = n ? guirec_try(n) : nullptr;
    objectname(n, t, 300);
    settext(d, ID_NAME, r ? t : L"");
    int cls = r ? r[RB_CLASS] : -1;
    widen(cls >= 0 && cls < NGUICLASSES ? guiclassnames[cls] : "", t, 300);
    settext(d, ID_CLASS, t);
    std::swprintf(t, 300, L"%i", int(gui_objthread(n)));
    settext(d, ID_THREAD, r ? t : L"");
    std::swprintf(t, 300, L"0x%p", static_cast<void*>(r ? win_ofobject(n) : nullptr));
    settext(d, ID_HANDLE, r ? t : L"");
}

bool rowchecked(HWND l, int row) {
    return (SendMessageW(l, LVM_GETITEMSTATE, WPARAM(row), LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) ==
           INDEXTOSTATEIMAGEMASK(2);
}
void checkrow(HWND l, int row, bool on) { ListView_SetCheckState(l, row, on); }

void showcount(HWND d) {
    HWND l = GetDlgItem(d, ID_EVENTS);
    if (!l) return;
    int n = lvcount(l), checked = 0;
    for (int r = 0; r < n; r++) checked += rowchecked(l, r);
    char16_t t[64];
    spy_counttext(checked, n, t, 64);
    settext(d, ID_COUNT, reinterpret_cast<const wchar_t*>(t));
}

void fillevents(HWND d) {
    HWND l = GetDlgItem(d, ID_EVENTS);
    if (!l) return;
    SendMessageW(l, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP,
                 LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    RECT r;
    GetClientRect(l, &r);
    const wchar_t* titles[] = {L"Name", L"ID"};
    int widths[] = {r.right - 120 > 40 ? r.right - 120 : 40, 120};
    for (int i = 0; i < 2; i++) {
        LVCOLUMNW c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        c.pszText = const_cast<wchar_t*>(titles[i]);
        c.cx = widths[i];
        c.iSubItem = i;
        SendMessageW(l, LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&c));
    }
    wchar_t name[64], id[16];
    for (const GuiEventRow& e : guievents) {
        if (e.number <= 0) continue;   // "All" is no event
        widen(e.name, name, 64);
        LVITEMW it{};
        it.mask = LVIF_TEXT | LVIF_PARAM;
        it.iItem = INT_MAX;
        it.pszText = name;
        it.lParam = e.number;
        int row = int(SendMessageW(l, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
        std::swprintf(id, 16, L"%i", int(e.number));
        LVITEMW sub{};
        sub.iSubItem = 1;
        sub.pszText = id;
        SendMessageW(l, LVM_SETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&sub));
        checkrow(l, row, spy_eventon(e.number));
    }
}

int32_t boxflags(HWND d) {
    int32_t f = 0;
    for (int id = SPYBOX_FIRST; id <= SPYBOX_LAST; id++)
        if (GetDlgItem(d, id) && IsDlgButtonChecked(d, id) == BST_CHECKED) f |= id - SPYBOX_FIRST;
    return f;
}

void enablecontrols(HWND d, int32_t flags) {
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        EnableWindow(c, spy_optenabled(GetDlgCtrlID(c), flags));
}

// The tree item whose parameter is n under item (depth first), null when none.
HTREEITEM findintree(HWND t, HTREEITEM item, int32_t n) {
    for (; item; item = TreeView_GetNextSibling(t, item)) {
        TVITEMW it{};
        it.mask = TVIF_PARAM;
        it.hItem = item;
        TreeView_GetItem(t, &it);
        if (int32_t(it.lParam) == n) return item;
        if (HTREEITEM in = findintree(t, TreeView_GetChild(t, item), n)) return in;
    }
    return nullptr;
}

struct TreeFill {
    HWND tree;
    HTREEITEM parent;
};
int32_t addtreeitem(int32_t n, void* arg) {
    auto* f = static_cast<TreeFill*>(arg);
    wchar_t name[300], text[340];
    objectname(n, name, 300);
    std::swprintf(text, 340, L"%ls (Tid: %i)", name, int(gui_objthread(n)));
    TVINSERTSTRUCTW ins{};
    ins.hParent = f->parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = text;
    ins.item.lParam = n;
    TreeFill below{f->tree, TreeView_InsertItem(f->tree, &ins)};
    guichild_find(n, addtreeitem, &below);
    return 0;
}

void filltree(HWND d, int32_t select) {
    HWND t = GetDlgItem(d, ID_TREE);
    if (!t) return;
    if (aplfonts[0]) SendMessageW(t, WM_SETFONT, reinterpret_cast<WPARAM>(aplfonts[0]), FALSE);
    TreeView_DeleteAllItems(t);
    TreeFill root{t, TVI_ROOT};
    if (guiobj_at(1)) addtreeitem(1, &root);
    if (HTREEITEM item = findintree(t, TreeView_GetRoot(t), select)) {
        TreeView_SelectItem(t, item);
        TreeView_EnsureVisible(t, item);
    }
}

// ---- the object finder: the GUI object under the pointer while the button is held ----

HCURSOR spycursor;   // made with the first viewer
int32_t fingered;    // the object shown while the finder is held

// The GUI object of the window under a screen point or of its nearest
// ancestor that is one; 0 for none.
int32_t objectat(POINT at) {
    HWND w = WindowFromPoint(at);
    // down to the innermost shown child there, a disabled one too (which
    // WindowFromPoint passes over)
    for (HWND c = w; c;) {
        POINT p = at;
        ScreenToClient(c, &p);
        HWND in = ChildWindowFromPointEx(c, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!in || in == c) break;
        w = c = in;
    }
    for (; w; w = GetParent(w))
        if (int32_t n = win_objectof(w)) return n;
    return 0;
}

// Object n's item in the page's tree (when it has one) selected or not.
void treemark(HWND d, int32_t n, bool on) {
    HWND t = GetDlgItem(d, ID_TREE);
    HTREEITEM i = t && n ? findintree(t, TreeView_GetRoot(t), n) : nullptr;
    if (!i) return;
    TreeView_SetItemState(t, i, on ? TVIS_SELECTED : 0, TVIS_SELECTED);
    if (on) TreeView_EnsureVisible(t, i);
}

void finger(HWND d, int32_t n) {
    if (n == fingered) return;
    if (fingered) {
        spy_highlight(fingered);
        treemark(d, fingered, false);
    }
    fingered = n;
    filltexts(d, n);
    if (n) {
        spy_highlight(n);
        treemark(d, n, true);
    }
}

// The button pressed on the finder: the page holds the mouse with the
// "SPY" cursor until it is released over the object that becomes the
// working one.
void findobject(HWND d, HWND finder) {
    fingered = 0;
    ShowWindow(finder, SW_HIDE);
    SetCapture(d);
    if (spycursor) SetCursor(spycursor);
    MSG m;
    while (GetCapture() == d) {
        if (!GetMessageW(&m, nullptr, 0, 0)) {
            PostQuitMessage(int(m.wParam));
            break;
        }
        if (m.hwnd == d && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
            POINT at{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            ClientToScreen(d, &at);
            if (spycursor) SetCursor(spycursor);
            finger(d, objectat(at));
            if (m.message == WM_LBUTTONUP) break;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    if (GetCapture() == d) ReleaseCapture();
    if (fingered) spy_highlight(fingered);
    working = fingered;
    ShowWindow(finder, SW_SHOW);
    // an object found: the filter by object applies
    if (working && IsDlgButtonChecked(d, SPYBOX_FIRST + SPY_ALLOBJECTS) == BST_CHECKED) {
        CheckDlgButton(d, SPYBOX_FIRST + SPY_ALLOBJECTS, BST_UNCHECKED);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(SPYBOX_FIRST + SPY_ALLOBJECTS, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, SPYBOX_FIRST + SPY_ALLOBJECTS)));
    }
    fingered = 0;
}

LRESULT CALLBACK finderproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (m == WM_LBUTTONDOWN) {
        findobject(GetParent(w), w);
        return 0;
    }
    return old ? CallWindowProcW(old, w, m, wp, lp) : DefWindowProcW(w, m, wp, lp);
}

void initpage(HWND d) {
    working = spyopts.selected;
    for (int id : {ID_NAME, ID_CLASS, ID_THREAD})
        if (HWND c = GetDlgItem(d, id); c && aplfonts[0])
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(aplfonts[0]), FALSE);
    filltexts(d, working);
    fillevents(d);
    showcount(d);
    filltree(d, working);
    for (int id = SPYBOX_FIRST; id <= SPYBOX_LAST; id++)
        if (GetDlgItem(d, id)) CheckDlgButton(d, id, ((id - SPYBOX_FIRST) & spyopts.flags) ? BST_CHECKED : BST_UNCHECKED);
    enablecontrols(d, spyopts.flags);
    if (HWND f = GetDlgItem(d, ID_FINDER)) {
        if (spycursor) SendMessageW(f, STM_SETICON, reinterpret_cast<WPARAM>(spycursor), 0);
        SetWindowLongPtrW(f, GWLP_USERDATA, SetWindowLongPtrW(f, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(finderproc)));
    }
}

void applypage(HWND d) {
    if (HWND l = GetDlgItem(d, ID_EVENTS)) {
        int n = lvcount(l);
        for (int r = 0; r < n; r++) {
            LVITEMW it{};
            it.mask = LVIF_PARAM;
            it.iItem = r;
            SendMessageW(l, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
            spy_seteventon(int32_t(it.lParam), rowchecked(l, r));
        }
    }
    spyopts.selected = working;
    if (GetDlgItem(d, SPYBOX_FIRST + SPY_PARENT)) spyopts.flags = boxflags(d);
    spy_savesettings();
}

// The event list's checks: all (1), none (0), inverted (-1), or the
// selected rows checked (2).
void setchecks(HWND d, int how) {
    HWND l = GetDlgItem(d, ID_EVENTS);
    if (!l) return;
    int n = lvcount(l);
    for (int r = 0; r < n; r++) {
        if (how == 2) {
            if (SendMessageW(l, LVM_GETITEMSTATE, WPARAM(r), LVIS_SELECTED) & LVIS_SELECTED) checkrow(l, r, true);
        } else {
            checkrow(l, r, how < 0 ? !rowchecked(l, r) : how == 1);
        }
    }
    if (how == 2) SetFocus(l);
    showcount(d);
}

struct SortBy {
    bool byid, descending;
};
int CALLBACK compareevents(LPARAM a, LPARAM b, LPARAM how) {
    auto* s = reinterpret_cast<SortBy*>(how);
    int r;
    if (s->byid) {
        r = a < b ? -1 : a > b;
    } else {
        const char *x = "", *y = "";
        for (const GuiEventRow& e : guievents) {
            if (e.number == a) x = e.name;
            if (e.number == b) y = e.name;
        }
        r = strcmp(x, y);
        r = r < 0 ? -1 : r > 0;
    }
    return s->descending ? -r : r;
}

bool pagecommand(HWND d, int id) {
    switch (id) {
    case ID_CHECKALL: setchecks(d, 1); return true;
    case ID_CHECKNONE: setchecks(d, 0); return true;
    case ID_INVERT: setchecks(d, -1); return true;
    case ID_CHECKSELECTED: setchecks(d, 2); return true;
    case SPYTYPESBUTTON:
        DialogBoxParamW(reslibrary, L"WINDOWTYPES", d, spy_typesproc, 0);
        return true;
    case ID_SELECT:
        if (int32_t n = int32_t(DialogBoxParamW(reslibrary, L"WINDOWSELECT", d, spy_selectproc, working)); n > 0) {
            working = n;
            filltexts(d, n);
        }
        return true;
    }
    if (id >= SPYBOX_FIRST && id <= SPYBOX_LAST) {
        enablecontrols(d, boxflags(d));
        return true;
    }
    return false;
}

}  // namespace

INT_PTR CALLBACK spy_pageproc(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: initpage(d); return TRUE;
    case WM_COMMAND: return pagecommand(d, LOWORD(wp));
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        if (h->code == PSN_APPLY) {
            applypage(d);
            SetWindowLongPtrW(d, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        }
        if (h->idFrom == UINT_PTR(ID_EVENTS) && h->code == LVN_ITEMCHANGED) showcount(d);
        if (h->idFrom == UINT_PTR(ID_EVENTS) && h->code == LVN_COLUMNCLICK) {
            SortBy how{reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem == 1, GetKeyState(VK_SHIFT) < 0};
            SendMessageW(h->hwndFrom, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&how),
                         reinterpret_cast<LPARAM>(compareevents));
        }
        return FALSE;
    }
    }
    return FALSE;
}

INT_PTR CALLBACK spy_typesproc(HWND d, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        HWND g = GetDlgItem(d, ID_TYPEGROUP);
        if (!g) return TRUE;
        RECT gr;
        GetWindowRect(g, &gr);
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&gr), 2);
        const int32_t group[4] = {gr.left, gr.top, gr.right, gr.bottom};
        HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
        wchar_t name[64];
        int32_t box[4];
        for (int c = 0; c < NGUICLASSES && spy_typebox(group, c, box); c++) {
            widen(guiclassnames[c], name, 64);
            HWND b = CreateWindowExW(0, L"BUTTON", name, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                     box[0], box[1], box[2] - box[0], box[3] - box[1], d,
                                     reinterpret_cast<HMENU>(INT_PTR(ID_TYPEBOX + c)), GetModuleHandleW(nullptr),
                                     nullptr);
            SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            CheckDlgButton(d, ID_TYPEBOX + c, spyopts.types[c] ? BST_CHECKED : BST_UNCHECKED);
        }
        // the three buttons in the group box's lower right corner, right to left
        int right = gr.right - 5;
        for (int id : {ID_TYPEINVERT, ID_TYPENONE, ID_TYPEALL}) {
            HWND b = GetDlgItem(d, id);
            if (!b) continue;
            RECT br;
            GetWindowRect(b, &br);
            int bw = br.right - br.left, bh = br.bottom - br.top;
            SetWindowPos(b, HWND_TOP, right - bw, gr.bottom - 5 - bh, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            right -= bw + 5;
        }
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wp);
        if (id == ID_TYPEALL || id == ID_TYPENONE || id == ID_TYPEINVERT) {
            for (int b = ID_TYPEBOX; GetDlgItem(d, b); b++) {
                bool on = id == ID_TYPEALL || (id == ID_TYPEINVERT && IsDlgButtonChecked(d, b) != BST_CHECKED);
                CheckDlgButton(d, b, on ? BST_CHECKED : BST_UNCHECKED);
            }
            return TRUE;
        }
        if (id == IDOK) {
            for (int b = ID_TYPEBOX; GetDlgItem(d, b) && b - ID_TYPEBOX < SPYSETBYTES; b++)
                spyopts.types[b - ID_TYPEBOX] = IsDlgButtonChecked(d, b) == BST_CHECKED ? 1 : 0;
            EndDialog(d, 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(d, 0);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

namespace {

// The object of the tree's selected item, 0 for none.
int32_t treeselected(HWND d) {
    HWND t = GetDlgItem(d, ID_TREE);
    TVITEMW it{};
    it.mask = TVIF_PARAM;
    it.hItem = t ? TreeView_GetSelection(t) : nullptr;
    return it.hItem && TreeView_GetItem(t, &it) ? int32_t(it.lParam) : 0;
}

}  // namespace

INT_PTR CALLBACK spy_selectproc(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: filltree(d, int32_t(lp)); return TRUE;
    case WM_CONTEXTMENU: contextmenu(d, lp); return TRUE;
    case WM_INITMENUPOPUP:
        // no queued event belongs to a tree's object
        EnableMenuItem(reinterpret_cast<HMENU>(wp), CM_DISCARD, MF_BYCOMMAND | MF_GRAYED);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == CM_LOCATE) {
            if (int32_t n = treeselected(d); n && guiobj_at(n)) spy_flashobject(n);
            return TRUE;
        }
        if (LOWORD(wp) == IDOK) {
            int32_t n = treeselected(d);
            EndDialog(d, guiobj_at(n) ? n : 0);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(d, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

bool spy_command(HWND w, UINT id) {
    HWND l = listof(w);
    switch (id) {
    case CM_CLOSE: DestroyWindow(w); return true;
    case CM_CLEAR:
        if (MessageBoxW(w, L"Clear Current Contents?", TITLE, MB_YESNO | MB_ICONQUESTION) == IDYES) clearrows(w);
        return true;
    case CM_OPTIONS: spy_options(w); return true;
    case CM_TOPMOST:
        spy_toggletopmost();
        applytopmost(w);
        return true;
    case CM_PAUSE: spyopts.paused = !spyopts.paused; return true;
    case CM_APLFONT:
        spyopts.aplfont = !spyopts.aplfont;
        applyfonts(w);
        return true;
    case CM_MODE + SPY_QUEUE:
    case CM_MODE + SPY_RAISED:
    case CM_MODE + SPY_SENT:
        spyopts.mode = int32_t(id - CM_MODE);
        setcaption(w);
        relist();
        return true;
    case CM_COPY: copyrows(w); return true;
    case CM_EDITACTIONS: editactions(l); return true;
    case CM_SELECTALL: selectall(l, true); return true;
    case CM_LOCATE: spy_flashselected(l); return true;
    case CM_SAMEOBJECT: selectsame(l, true, false); return true;
    case CM_SAMEEVENT: selectsame(l, false, true); return true;
    case CM_SAMEBOTH: selectsame(l, true, true); return true;
    case CM_STOPLOGGING: stoplogging(l); return true;
    case CM_DISCARD: discardqueued(l); return true;
    }
    if (id >= CM_COLUMN && id < CM_COLUMN + SPYCOLUMNS) {
        togglecolumn(l, int(id - CM_COLUMN));
        return true;
    }
    return false;
}

void spy_options(HWND parent) {
    if (!reslibrary) return;
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.hInstance = reslibrary;
    page.pszTemplate = L"SPYMESSAGES";
    page.pfnDlgProc = spy_pageproc;
    HPROPSHEETPAGE pages[] = {CreatePropertySheetPageW(&page)};
    if (!pages[0]) return;
    PROPSHEETHEADERW sheet{};
    sheet.dwSize = sizeof sheet;
    sheet.dwFlags = PSH_NOAPPLYNOW;
    sheet.hwndParent = parent;
    sheet.hInstance = reslibrary;
    sheet.pszCaption = L"Event Viewer Options";
    sheet.nPages = 1;
    sheet.phpage = pages;
    PropertySheetW(&sheet);
}

HWND spy_create(int x, int y, int w, int h, HWND parent, DWORD style) {
    if (!reslibrary || (optionword & OW_NOSESSION)) return nullptr;
    if (!spycursor) spycursor = makecursor(u"SPY", 16, 16);
    if (!*classname) {
        std::swprintf(classname, 64, L"QuorelSpy%p", static_cast<void*>(&working));
        WNDCLASSW wc{};
        wc.lpfnWndProc = viewerproc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = classname;
        RegisterClassW(&wc);
    }
    return CreateWindowExW(0, classname, TITLE, style | WS_CLIPCHILDREN, x, y, w, h, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void spy_open() {
    if (HWND v = viewer()) {
        SetFocus(v);
        return;
    }
    dock_show(nullptr, PANE_SPY, nullptr);
}
