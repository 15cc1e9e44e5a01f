// The Workspace Explorer's windows over the tree component and the
// explorer's rules (tools/wstree, tools/explorer).
//
// The tree's items live in the tree-view control: each item's parameter is
// its id.  The member list's rows live in the list view, merged with the
// namespace on every refresh.
#include "tools/explorer_win32.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "appshell/devmenus.h"
#include "appshell/w3task.h"
#include "controls/prompts_win32.h"
#include "editor/editstatus.h"
#include "exec/names.h"
#include "memory/memory.h"
#include "state/nspath.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/symtab.h"
#include "controls/dockhost.h"
#include "controls/splitbar_win32.h"
#include "tools/devframe_win32.h"
#include "tools/explorer.h"
#include "tools/findobj.h"
#include "tools/metaview.h"
#include "tools/memberops_win32.h"
#include "tools/findrepl_win32.h"
#include "tools/objprops.h"
#include "tools/objprops_win32.h"
#include "tools/listcols_win32.h"
#include "tools/wslist.h"
#include "tools/wslist_win32.h"
#include "tools/wstree.h"
#include "winshell/winapp.h"
#include "winshell/winicons.h"

HWND explorerwindow;

namespace {

// Messages of the explorer's windows.
enum : UINT { XM_NAMESDROPPED = 2204, XM_DRAGOVER = 2205, XM_REFRESH = 2216, XM_DROPTARGET = 2235 };
// The frame's commands.
enum : int {
    XC_ESCAPE = 2, XC_REFRESH = 10, XC_DELETE = 12, XC_COPY = 14, XC_CLOSE = 15, XC_RENAME = 18, XC_FIND = 20,
    XC_PROPS = 21, XC_PARENT = 22, XC_NEW = 23, XC_GOTO = 26, XC_TOOLBAR = 27, XC_STATUSBARS = 28, XC_EXPANDALL = 29,
    XC_AUTOREFRESH = 30, XC_SELECTALL = 31, XC_INVERT = 32, XC_SELECTFNS = 38, XC_SELECTVARS = 39,
    XC_SELECTNONE = 40, XC_CAPTIONS = 71, XC_GLOBAL = 520, XC_LOCAL = 521,
};
constexpr int BARHEIGHT = 24;
constexpr int CONTAINERID = 1;
constexpr const wchar_t* NOCONTENT = L"There is no viewable content for the selected item";

// The explorer's process-wide state.
int32_t flags;              // Explorer\Flags
bool autorefresh = true;
int32_t viewmode = WSLIST_REPORT;
int32_t sortcommand = WSLIST_SORTFIRST;
bool sortdown;
bool globalscope = true;   // Explorer\Globals: the global values of localised names
int32_t sortflags() { return (sortdown ? WSLIST_SORTDOWN : 0) | (globalscope ? WSLIST_SORTGLOBAL : 0); }
constexpr const char16_t* WSVIEWKEY = u"Explorer\\WSView";
int treewidth;
HWND toolbar, captionbar, statusbar, treewindow, rightpane;
HIMAGELIST classesimages, explorerimages;

// The descriptor the frame hands to the tree's classes.
struct ExplorerDesc {
    HWND rightpane, tree, toolbar;
    int32_t listflags, style;
    int32_t used, selected, count;
};
ExplorerDesc desc;

wchar_t frameclass[64], treeclass[64], paneclass[64], containerclass[64];

char16_t* u16(wchar_t* s) { return reinterpret_cast<char16_t*>(s); }
const wchar_t* wc(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

size_t len16(const char16_t* s) {
    size_t n = 0;
    while (s[n]) n++;
    return n;
}

bool floating(HWND w) { return !(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD); }
bool settingswritable() { return !(optionword & OW_NOSESSION); }

// ---- the tree's store: the tree-view control ---------------------------------------------------

HWND control(WsTree* t) { return static_cast<HWND>(t->storedata); }
HTREEITEM H(TItem i) { return reinterpret_cast<HTREEITEM>(i); }
TItem I(HTREEITEM h) { return reinterpret_cast<TItem>(h); }

TItem tv_child(WsTree* t, TItem i) { return I(i ? TreeView_GetChild(control(t), H(i)) : TreeView_GetRoot(control(t))); }
TItem tv_next(WsTree* t, TItem i) { return i ? I(TreeView_GetNextSibling(control(t), H(i))) : 0; }
TItem tv_parent(WsTree* t, TItem i) { return i ? I(TreeView_GetParent(control(t), H(i))) : 0; }
size_t tv_text(WsTree* t, TItem i, char16_t* buf, size_t cap) {
    TVITEMW it{};
    it.mask = TVIF_TEXT;
    it.hItem = H(i);
    it.pszText = reinterpret_cast<wchar_t*>(buf);
    it.cchTextMax = int(cap);
    buf[0] = 0;
    TreeView_GetItem(control(t), &it);
    return wcslen(reinterpret_cast<wchar_t*>(buf));
}
int32_t tv_id(WsTree* t, TItem i) {
    TVITEMW it{};
    it.mask = TVIF_PARAM;
    it.hItem = H(i);
    return i && TreeView_GetItem(control(t), &it) ? int32_t(it.lParam) : 0;
}
void fields(TVITEMW* it, const TreeInsert* r) {
    it->mask |= TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    it->lParam = r->id;
    it->iImage = it->iSelectedImage = r->image;
    it->cChildren = r->button ? 1 : 0;
}
TItem tv_insert(WsTree* t, const TreeInsert* r) {
    TVINSERTSTRUCTW in{};
    in.hParent = r->parent ? H(r->parent) : TVI_ROOT;
    in.hInsertAfter = r->where == TI_FIRST ? TVI_FIRST : r->where == TI_LAST ? TVI_LAST : TVI_SORT;
    in.item.mask = TVIF_TEXT;
    in.item.pszText = const_cast<wchar_t*>(wc(r->text));
    fields(&in.item, r);
    return I(TreeView_InsertItem(control(t), &in));
}
void tv_update(WsTree* t, TItem i, const TreeInsert* r) {
    TVITEMW it{};
    it.hItem = H(i);
    fields(&it, r);
    TreeView_SetItem(control(t), &it);
}
void tv_remove(WsTree* t, TItem i) { TreeView_DeleteItem(control(t), H(i)); }
bool tv_expanded(WsTree* t, TItem i) { return TreeView_GetItemState(control(t), H(i), TVIS_EXPANDED) & TVIS_EXPANDED; }
void tv_setbutton(WsTree* t, TItem i, bool on) {
    TVITEMW it{};
    it.mask = TVIF_CHILDREN;
    it.hItem = H(i);
    it.cChildren = on ? 1 : 0;
    TreeView_SetItem(control(t), &it);
}
void tv_expand(WsTree* t, TItem i) { TreeView_Expand(control(t), H(i), TVE_EXPAND); }
TItem tv_selected(WsTree* t) { return I(TreeView_GetSelection(control(t))); }
void tv_select(WsTree* t, TItem i) { TreeView_SelectItem(control(t), H(i)); }
void tv_redraw(WsTree* t, bool on) {
    SendMessageW(control(t), WM_SETREDRAW, on, 0);
    if (on) InvalidateRect(control(t), nullptr, TRUE);
}

const TreeStore TVSTORE = {tv_child,  tv_next,     tv_parent,    tv_text,   tv_id,       tv_insert, tv_update,
                           tv_remove, tv_expanded, tv_setbutton, tv_expand, tv_selected, tv_select, tv_redraw};

WsTree* treeof(HWND treewnd) { return treewnd ? reinterpret_cast<WsTree*>(GetWindowLongPtrW(treewnd, GWLP_USERDATA)) : nullptr; }

// ---- the member list's store: the list view ------------------------------------------------------

HWND listwindow() {
    HWND c = rightpane ? GetDlgItem(rightpane, CONTAINERID) : nullptr;
    return c ? GetDlgItem(c, EXID_LIST) : nullptr;
}

size_t lv_count(void* l) { return size_t(ListView_GetItemCount(static_cast<HWND>(l))); }
size_t lv_text(void* l, size_t row, char16_t* buf, size_t cap) {
    buf[0] = 0;
    ListView_GetItemText(static_cast<HWND>(l), int(row), 0, reinterpret_cast<wchar_t*>(buf), int(cap));
    return wcslen(reinterpret_cast<wchar_t*>(buf));
}
int32_t lv_image(void* l, size_t row) {
    LVITEMW it{};
    it.mask = LVIF_IMAGE;
    it.iItem = int(row);
    ListView_GetItem(static_cast<HWND>(l), &it);
    return it.iImage;
}
void lv_setimage(void* l, size_t row, int32_t image) {
    LVITEMW it{};
    it.mask = LVIF_IMAGE;
    it.iItem = int(row);
    it.iImage = image;
    ListView_SetItem(static_cast<HWND>(l), &it);
}
void lv_insert(void* l, size_t row, const char16_t* text, int32_t image) {
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE;
    it.iItem = int(row);
    it.pszText = const_cast<wchar_t*>(wc(text));
    it.iImage = image;
    const int at = ListView_InsertItem(static_cast<HWND>(l), &it);
    if (at >= 0) wslist_callbacktexts(static_cast<HWND>(l), at);
}
void lv_remove(void* l, size_t row) { ListView_DeleteItem(static_cast<HWND>(l), int(row)); }

const ListStore LVSTORE = {lv_count, lv_text, lv_image, lv_setimage, lv_insert, lv_remove};

// The path the list shows (a heap copy), null when none.
char16_t* listpath;

void setlistpath(const char16_t* p) {
    std::free(listpath);
    listpath = nullptr;
    if (!p) return;
    size_t n = 0;
    while (p[n]) n++;
    listpath = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    if (listpath) std::memcpy(listpath, p, (n + 1) * sizeof(char16_t));
}

// ---- status and title -----------------------------------------------------------------------------

void showstatus() {
    if (!statusbar) return;
    char16_t p0[128], p1[128];
    explorer_statustexts(desc.used, desc.selected, desc.count, autorefresh, explorer_freebytes(), p0, p1, 128);
    SendMessageW(statusbar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(p0));
    SendMessageW(statusbar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(p1));
}

void setcaption(const char16_t* location, const char16_t* scope) {
    char16_t bar[EXPLORER_TITLECAP], title[EXPLORER_TITLECAP];
    explorer_titles(location, scope, bar, EXPLORER_TITLECAP, title, EXPLORER_TITLECAP);
    if (captionbar) SendMessageW(captionbar, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(bar));
    if (explorerwindow) SetWindowTextW(explorerwindow, wc(title));
}

// The status counts of the list: the bytes used as given (-1 keeps them).
void updatestatus(int32_t used) {
    HWND l = listwindow();
    desc.used = used;
    const int64_t bytes = l ? wslist_selsize(l, globalscope) : 0;
    desc.selected = bytes > INT32_MAX ? INT32_MAX : int32_t(bytes);
    desc.count = l ? ListView_GetItemCount(l) : 0;
    showstatus();
}

// ---- the member list -------------------------------------------------------------------------------

void navigatebox(const char16_t* text) {
    HWND had = GetFocus();
    MessageBoxW(nullptr, wc(text), L"Navigate Error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    if (had && IsWindow(had)) SetFocus(had);
}

// The list's rows in name order, as the merge takes them; false when they
// are in that order already.
bool byname(HWND list) {
    if (sortcommand == WSLIST_SORTFIRST && !sortdown) return false;
    wslist_sortby(list, WSLIST_SORTFIRST, globalscope ? WSLIST_SORTGLOBAL : 0);
    return true;
}

// Fill the list with the members of path that mask names; its caption.
void showmembers(HWND list, const char16_t* path, int32_t mask) {
    setlistpath(path);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    bool changed = false;
    const bool resort = byname(list);
    // without the guard nothing is merged
    int64_t total = WSV_SIZEUNKNOWN;
    if (wsguard(0, globalscope)) {
        total = wsview_merge(&LVSTORE, list, path, mask, desc.listflags & 1, &changed);
        wsguard(1, globalscope);
    }
    if (resort) {
        wslist_sortarrow(list, WSLIST_SORTFIRST, -1);
        wslist_sortby(list, sortcommand, sortflags());
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    if (changed) InvalidateRect(list, nullptr, TRUE);
    updatestatus(total > INT32_MAX ? INT32_MAX : int32_t(total < WSV_SIZEUNKNOWN ? -1 : total));
    setcaption(path, globalscope ? u" (Global Scope)" : u" (Local Scope)");
}

// The full name of the member text names in the listed namespace.
void fullname(const wchar_t* text, char16_t* out, size_t cap) {
    std::swprintf(reinterpret_cast<wchar_t*>(out), cap, L"%ls.%ls", wc(listpath), text);
}

// Rename the row to text: the check, then the member moved under its new
// name in the same namespace (a defined name is replaced when confirmed).
void renamerow(HWND list, int row, const wchar_t* text) {
    if (!wsview_checkname(reinterpret_cast<const char16_t*>(text)) || !listpath) return;
    char16_t old[WSTREE_TEXTCAP], from[4 * WSTREE_TEXTCAP], to[4 * WSTREE_TEXTCAP];
    lv_text(list, size_t(row), old, WSTREE_TEXTCAP);
    fullname(reinterpret_cast<wchar_t*>(old), from, 4 * WSTREE_TEXTCAP);
    fullname(text, to, 4 * WSTREE_TEXTCAP);
    wslist_copyobj(from, to, true, true, globalscope);
    explorer_refresh();
}

void busybox(void*, const char16_t* text) {
    if (navigate_errorbox) navigate_errorbox(text);
}

// Names dropped on the list: each copied into the listed namespace under
// the name its prompt gives (Cancel ends the rest).  The number copied.
int dropcopy(HWND list, const char16_t* names) {
    int count = 0;
    for (const char16_t* n = names; *n; n += len16(n) + 1) {
        const char16_t* last = n + len16(n);
        while (last > n && last[-1] != u'.') last--;
        wchar_t answer[PROMPT_TEXTCAP];
        std::swprintf(answer, PROMPT_TEXTCAP, L"%ls", wc(last));
        TextPrompt p{L"Copy Object", L"name for copy:", answer, 1, 0};
        HWND had = GetFocus();
        if (prompt_text(list, &p) != 1) break;
        if (!wsview_checkname(reinterpret_cast<const char16_t*>(answer))) continue;
        char16_t to[4 * WSTREE_TEXTCAP];
        fullname(answer, to, 4 * WSTREE_TEXTCAP);
        wslist_copyobj(n, to, true, false, globalscope);
        count++;
        if (had && IsWindow(had) && IsWindowVisible(had)) SetFocus(had);
    }
    return count;
}

LRESULT namesdropped(HWND w, WPARAM under, LPARAM handle) {
    HWND list = GetDlgItem(w, EXID_LIST);
    if (!checkidle(u"drop objects", w, busybox)) return 0;
    DropInfo info;
    const char16_t* names = memberops_mapdrop(handle, &info);
    if (!names) return 0;
    const int count = list && listpath && reinterpret_cast<HWND>(under) == list ? dropcopy(list, names) : 0;
    memberops_unmap(names);
    if (count) explorer_refresh();
    return count;
}

LRESULT containernotify(HWND w, NMHDR* h) {
    HWND list = GetDlgItem(w, EXID_LIST);
    if (h->hwndFrom != list) return 0;
    switch (h->code) {
    case LVN_ITEMCHANGED:
        if ((desc.listflags & 1) && !wslist_quiet) updatestatus(-1);
        return 0;
    case LVN_GETDISPINFOW: {
        // cells of hidden columns are not worked out
        auto* d = reinterpret_cast<NMLVDISPINFOW*>(h);
        if (d->item.iSubItem && !ListView_GetColumnWidth(list, d->item.iSubItem)) return 0;
        char16_t full[WSTREE_TEXTCAP];
        wslist_fullname(list, d->item.iItem, full, WSTREE_TEXTCAP);
        wslist_itemtext(w, d, full, globalscope);
        return 0;
    }
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
        wslist_drag(list, reinterpret_cast<NMLISTVIEW*>(h)->iItem, h->code == LVN_BEGINRDRAG, globalscope);
        return 0;
    case LVN_COLUMNCLICK: wslist_headerclick(rightpane ? rightpane : w, reinterpret_cast<NMLISTVIEW*>(h)); return 0;
    case LVN_GETINFOTIPW: {
        // a function's tip: its full name and who saved it when
        auto* t = reinterpret_cast<NMLVGETINFOTIPW*>(h);
        char16_t full[WSTREE_TEXTCAP];
        wslist_fullname(list, t->iItem, full, WSTREE_TEXTCAP);
        W* node = nslookup16(full, UW(len16(full)));
        if (!node || symnameclass(node) != NC_FN || !t->pszText || t->cchTextMax <= 0) return 0;
        char32_t saved[STATUS_MAX];
        const int32_t n = jedit_statustext(A(node), saved, STATUS_MAX - 1, 15);
        int at = std::swprintf(t->pszText, size_t(t->cchTextMax), L"%ls\r\n\r\n", wc(full));
        if (at < 0) at = 0;
        for (int32_t i = 1; i < n && at + 1 < t->cchTextMax; i++) t->pszText[at++] = wchar_t(saved[i]);
        t->pszText[at] = 0;
        return 0;
    }
    case LVN_BEGINLABELEDITW: return !checkidle(u"rename", w, busybox);
    case LVN_ENDLABELEDITW: {
        auto* d = reinterpret_cast<NMLVDISPINFOW*>(h);
        if (d->item.pszText) renamerow(list, d->item.iItem, d->item.pszText);
        return FALSE;   // the refresh shows the new name
    }
    case LVN_ITEMACTIVATE: {
        // a namespace row: the tree goes to it
        auto* a = reinterpret_cast<NMITEMACTIVATE*>(h);
        char16_t name[WSTREE_TEXTCAP];
        if (a->iItem < 0 || !listpath) return 0;
        lv_text(list, size_t(a->iItem), name, WSTREE_TEXTCAP);
        char16_t full[4 * WSTREE_TEXTCAP];
        std::swprintf(reinterpret_cast<wchar_t*>(full), 4 * WSTREE_TEXTCAP, L"%ls.%ls", wc(listpath), wc(name));
        if (lv_image(list, size_t(a->iItem)) == ICON_SPACE) wstree_gotopath(treeof(treewindow), full);
        return 0;
    }
    case LVN_KEYDOWN: {
        auto* k = reinterpret_cast<NMLVKEYDOWN*>(h);
        if (k->wVKey == VK_F2) SendMessageW(w, WM_COMMAND, XC_RENAME, 0);
        else if (k->wVKey == VK_F5) SendMessageW(w, WM_COMMAND, XC_REFRESH, 0);
        return 0;
    }
    }
    return 0;
}

void selectrows(HWND list, int32_t mask) {
    wslist_quiet++;
    wslist_selectall(list, false);
    if (mask) wslist_foreach(list, wslist_selbyclass, mask);
    wslist_quiet--;
    SetFocus(list);
    updatestatus(-1);
}

// A sort command: a header click (from the list) on the sorted column
// turns the order round, any other keeps it; a command from elsewhere
// sorts ascending.
void sortcmd(HWND list, int cmd, HWND from) {
    if (!checkidle(u"sort", list, busybox)) return;
    if (toolbar) SendMessageW(toolbar, TB_CHECKBUTTON, sortcommand, FALSE);
    if (from != list) sortdown = false;
    else if (cmd == sortcommand) sortdown = !sortdown;
    wslist_sortarrow(list, sortcommand, -1);
    sortcommand = cmd;
    wslist_sortby(list, cmd, sortflags());
    if (toolbar) SendMessageW(toolbar, TB_CHECKBUTTON, cmd, TRUE);
}

bool containercommand(HWND w, int cmd, HWND from) {
    HWND list = GetDlgItem(w, EXID_LIST);
    if (!list) return false;
    if (cmd >= WSLIST_SORTFIRST && cmd < WSLIST_SORTLAST) {
        sortcmd(list, cmd, from);
        return true;
    }
    if (const int r = memberops_command(list, list, cmd, listpath ? listpath : u"#", globalscope, busybox)) {
        if (r == 2 && cmd == XC_DELETE) explorer_refresh();
        return true;
    }
    if (cmd >= WSLIST_COLUMNFIRST && cmd <= WSLIST_COLUMNLAST) {
        wslist_togglecolumn(list, cmd - WSLIST_COLUMNFIRST);
        return true;
    }
    switch (cmd) {
    case XC_REFRESH: explorer_refresh(); return true;
    case XC_GLOBAL:
    case XC_LOCAL:
        globalscope = cmd == XC_GLOBAL;
        explorer_refresh();
        return true;
    case XC_RENAME: {
        const int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
        if (row >= 0) {
            SetFocus(list);
            ListView_EditLabel(list, row);
        }
        return true;
    }
    case XC_PROPS: {
        // the selected member's Object Properties
        const int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
        if (row < 0 || !listpath) return true;
        char16_t name[WSTREE_TEXTCAP], full[4 * WSTREE_TEXTCAP];
        lv_text(list, size_t(row), name, WSTREE_TEXTCAP);
        std::swprintf(reinterpret_cast<wchar_t*>(full), 4 * WSTREE_TEXTCAP, L"%ls.%ls", wc(listpath), wc(name));
        objprops_dialog(explorerwindow ? explorerwindow : w, nslookup16(full, UW(len16(full))), OPP_PROPERTIES);
        return true;
    }
    case XC_SELECTALL: selectrows(list, NCM_MEMBERS); return true;
    case XC_SELECTFNS: selectrows(list, NCM_FNS); return true;
    case XC_SELECTVARS: selectrows(list, NCM_VARS); return true;
    case XC_SELECTNONE: selectrows(list, 0); return true;
    case XC_INVERT:
        wslist_invertsel(list);
        SetFocus(list);
        updatestatus(-1);
        return true;
    case WSLIST_LARGEICONS:
    case WSLIST_SMALLICONS:
    case WSLIST_LIST:
    case WSLIST_REPORT:
        viewmode = cmd;
        wslist_setmode(list, cmd, true);
        if (toolbar) SendMessageW(toolbar, TB_CHECKBUTTON, cmd, TRUE);
        return true;
    }
    return false;
}

LRESULT CALLBACK containerproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE: {
        HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_EDITLABELS |
                                        LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
                                    0, 0, 0, 0, w, reinterpret_cast<HMENU>(EXID_LIST), GetModuleHandleW(nullptr),
                                    nullptr);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_HEADERDRAGDROP);
        if (classesimages) {
            ListView_SetImageList(list, classesimages, LVSIL_SMALL);
            ListView_SetImageList(list, classesimages, LVSIL_NORMAL);
        }
        wslist_addcolumns(list, WSVIEWKEY);
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        wslist_setmode(list, viewmode, true);
        return 0;
    }
    case WM_SIZE:
        if (HWND l = GetDlgItem(w, EXID_LIST)) MoveWindow(l, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (HWND l = GetDlgItem(w, EXID_LIST)) SetFocus(l);
        return 0;
    case WM_NOTIFY: return containernotify(w, reinterpret_cast<NMHDR*>(lp));
    case WM_COMMAND:
        // a control's notices are no commands
        if (!HIWORD(wp)) containercommand(w, LOWORD(wp), reinterpret_cast<HWND>(lp));
        return 1;
    case XM_DROPTARGET: return 1;
    case XM_NAMESDROPPED: return namesdropped(w, wp, lp);
    case WM_CONTEXTMENU: {
        // from the keyboard: beside the first selected row's label, else at the cursor
        POINT at{short(LOWORD(lp)), short(HIWORD(lp))};
        HWND list = GetDlgItem(w, EXID_LIST);
        if (lp == -1 && list) {
            RECT r;
            const int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
            if (row >= 0 && ListView_GetItemRect(list, row, &r, LVIR_LABEL)) {
                at = {r.left + 10, r.bottom + 10};
                ClientToScreen(list, &at);
            } else {
                GetCursorPos(&at);
            }
        }
        showpopup(w, L"WSViewPopup", at.x, at.y);
        return 0;
    }
    case WM_ITEMNAME:
    case WM_ITEMLOCATION: {
        // the request comes by pointer: only from this thread's own sends
        auto* r = reinterpret_cast<ItemNameRequest*>(lp);
        HWND list = GetDlgItem(w, EXID_LIST);
        if (!privatemessageallowed() || !r || !r->buf || r->cap <= 0 || !listpath || !list) return 0;
        char16_t name[WSTREE_TEXTCAP] = {};
        if (m == WM_ITEMNAME) lv_text(list, size_t(r->item), name, WSTREE_TEXTCAP);
        std::swprintf(reinterpret_cast<wchar_t*>(r->buf), size_t(r->cap), m == WM_ITEMNAME ? L"%ls.%ls" : L"%ls",
                      wc(listpath), wc(name));
        return m == WM_ITEMNAME ? LRESULT(len16(name)) : 1;
    }
    case WM_DESTROY:
        setlistpath(nullptr);
        if (settingswritable()) {
            regwriteint(u"Explorer\\Globals", globalscope ? 1 : 0);
            wslist_savemode(WSVIEWKEY, viewmode);
            if (HWND l = GetDlgItem(w, EXID_LIST)) savecolumns(l, WSVIEWKEY);
        }
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

// The container and its list in the right pane, made when missing.
HWND makelist() {
    if (HWND l = listwindow()) return l;
    RECT r;
    GetClientRect(rightpane, &r);
    HWND c = CreateWindowExW(0, containerclass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0,
                             r.right, r.bottom, rightpane, reinterpret_cast<HMENU>(CONTAINERID),
                             GetModuleHandleW(nullptr), nullptr);
    return c ? GetDlgItem(c, EXID_LIST) : nullptr;
}

// ---- the workspace class's pane operations ----------------------------------------------------------

// Members of a namespace or group item into list (made when null): whether it was one.
bool showlist(WsTree* t, TItem item, HWND list) {
    const int32_t id = t->store->id(t, item);
    int32_t mask;
    if (id == WSI_ROOT || id == WSI_SESSION || id == WSI_SPACE) mask = NCM_MEMBERS;
    else if (id == WSI_VARS) mask = NCM_VARS;
    else if (id == WSI_FNS) mask = NCM_FNS;
    else return false;
    if (!list) list = makelist();
    if (!list) return false;
    showmembers(list, wstree_itempath(t, item), mask);
    return true;
}

int ws_select(WsTree* t, TItem item, void*) {
    setcaption(nullptr, nullptr);
    if (!showlist(t, item, nullptr)) InvalidateRect(rightpane, nullptr, TRUE);
    return 1;
}

int ws_leave(WsTree*, TItem, TItem, void*) {
    if (HWND c = rightpane ? GetDlgItem(rightpane, CONTAINERID) : nullptr) {
        const bool focused = IsChild(c, GetFocus());
        DestroyWindow(c);
        if (focused) SetFocus(rightpane);
    }
    return 1;
}

int ws_refreshsel(WsTree* t, TItem item, void*) {
    if (HWND l = listwindow()) showlist(t, item, l);
    return 1;
}

intptr_t ws_command(WsTree*, TItem, void*, uint32_t m, uintptr_t first, intptr_t second) {
    HWND c = rightpane ? GetDlgItem(rightpane, CONTAINERID) : nullptr;
    return c ? SendMessageW(c, m, first, second) : 0;
}

// ---- the tree window ------------------------------------------------------------------------------

// The key table shared with the member list: the command a key sends, or 0.
int keycommand(WORD key) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    if (ctrl) {
        switch (key) {
        case 'A': return XC_SELECTALL;
        case 'C': return XC_COPY;
        case 'G': return XC_GOTO;
        }
    }
    if (alt) return key == VK_RETURN ? XC_PROPS : 0;
    switch (key) {
    case VK_BACK: return XC_PARENT;
    case VK_DELETE: return XC_DELETE;
    case VK_F2: return XC_RENAME;
    case VK_F3: return XC_FIND;
    case VK_F5: return XC_REFRESH;
    }
    return 0;
}

LRESULT treenotify(HWND w, WsTree* t, NMHDR* h) {
    switch (h->code) {
    case TVN_ITEMEXPANDINGW: {
        auto* n = reinterpret_cast<NMTREEVIEWW*>(h);
        if (n->action & TVE_EXPAND) return !wstree_expanding(t, I(n->itemNew.hItem));
        if (n->action & TVE_COLLAPSE) {
            TreeClass* c = wstree_itemclass(t, I(n->itemNew.hItem));
            return c->collapse && !c->collapse(t, I(n->itemNew.hItem));
        }
        return 0;
    }
    case TVN_SELCHANGEDW: {
        auto* n = reinterpret_cast<NMTREEVIEWW*>(h);
        if (n->action == TVC_BYMOUSE) SetFocus(h->hwndFrom);
        wstree_selchanged(t, I(n->itemOld.hItem), I(n->itemNew.hItem));
        return 0;
    }
    case TVN_BEGINDRAGW:
    case TVN_BEGINRDRAGW: return 0;
    case TVN_KEYDOWN:
        if (int cmd = keycommand(reinterpret_cast<NMTVKEYDOWN*>(h)->wVKey))
            SendMessageW(GetParent(w), WM_COMMAND, cmd, reinterpret_cast<LPARAM>(h->hwndFrom));
        return 0;
    case NM_RCLICK: {
        TVHITTESTINFO hit{};
        GetCursorPos(&hit.pt);
        ScreenToClient(h->hwndFrom, &hit.pt);
        if (HTREEITEM at = TreeView_HitTest(h->hwndFrom, &hit)) TreeView_SelectItem(h->hwndFrom, at);
        return 0;
    }
    }
    return 0;
}

// The drop highlight moved to the item under the screen point: whether one is there.
bool dragover(HWND tv, HWND under, POINT at) {
    static HTREEITEM lit;
    HTREEITEM now = nullptr;
    if (under == tv) {
        TVHITTESTINFO hit{};
        hit.pt = at;
        ScreenToClient(tv, &hit.pt);
        now = TreeView_HitTest(tv, &hit);
    }
    if (lit && lit != now) TreeView_SetItemState(tv, lit, 0, TVIS_DROPHILITED);
    if (now) TreeView_SetItemState(tv, now, TVIS_DROPHILITED, TVIS_DROPHILITED);
    lit = now;
    UpdateWindow(tv);
    return now != nullptr;
}

LRESULT CALLBACK treeproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    WsTree* t = treeof(w);
    switch (m) {
    case WM_CREATE: {
        auto* rec = static_cast<WsTree*>(std::calloc(1, sizeof(WsTree)));
        if (!rec) return -1;
        HWND tv = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_SHOWSELALWAYS | TVS_HASBUTTONS |
                                      TVS_HASLINES | TVS_LINESATROOT,
                                  0, 0, 0, 0, w, reinterpret_cast<HMENU>(INT_PTR(-1)), GetModuleHandleW(nullptr),
                                  nullptr);
        if (classesimages) TreeView_SetImageList(tv, classesimages, TVSIL_NORMAL);
        SendMessageW(tv, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        rec->store = &TVSTORE;
        rec->storedata = tv;
        rec->owner = &desc;
        rec->style = uint32_t(desc.style);
        SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(rec));
        return 0;
    }
    case WM_SIZE:
        if (t) MoveWindow(control(t), 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (t) SetFocus(control(t));
        return 0;
    case WM_NOTIFY:
        if (t && reinterpret_cast<NMHDR*>(lp)->hwndFrom == control(t)) return treenotify(w, t, reinterpret_cast<NMHDR*>(lp));
        return 0;
    case WM_CONTEXTMENU: {
        TItem s = t ? t->store->selected(t) : 0;
        TreeClass* c = s ? wstree_itemclass(t, s) : nullptr;
        return c && c->contextmenu ? c->contextmenu(t, s, short(LOWORD(lp)), short(HIWORD(lp))) : 1;
    }
    case WM_COMMAND: return SendMessageW(GetParent(w), m, wp, lp);
    case XM_DRAGOVER: {
        // the cursor's point comes in a shared block: only from this thread's own sends
        DropInfo info;
        if (!t || !memberops_mapdragover(lp, &info)) return 0;
        return dragover(control(t), reinterpret_cast<HWND>(wp), POINT{info.x, info.y});
    }
    case XM_NAMESDROPPED:
        // the same rule; copying dropped names is not offered yet, so nothing is dropped
        if (t) dragover(control(t), nullptr, POINT{});
        return 0;
    case XM_DROPTARGET: return 1;
    case WM_NCDESTROY:
        if (t) {
            wstree_free(t);
            std::free(t);
            SetWindowLongPtrW(w, GWLP_USERDATA, 0);
        }
        break;
    }
    return DefWindowProcW(w, m, wp, lp);
}

// ---- the right pane -------------------------------------------------------------------------------

LRESULT CALLBACK paneproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_SIZE:
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) MoveWindow(c, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        if (!GetWindow(w, GW_CHILD)) InvalidateRect(w, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c)) {
                SetFocus(c);
                break;
            }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        if (!GetWindow(w, GW_CHILD)) {
            RECT r;
            GetClientRect(w, &r);
            FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
            HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            DrawTextW(dc, NOCONTENT, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            SelectObject(dc, old);
        }
        EndPaint(w, &ps);
        return 0;
    }
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
    case WM_COMMAND: return SendMessageW(GetParent(w), m, wp, lp);
    }
    return DefWindowProcW(w, m, wp, lp);
}

// ---- the frame ------------------------------------------------------------------------------------

struct ToolButton {
    int image, command;
    const wchar_t* caption;
    BYTE style;
};
constexpr BYTE SEP = BTNS_SEP, BTN = BTNS_BUTTON, CHK = BTNS_CHECK, GRP = BTNS_CHECKGROUP;
const ToolButton BUTTONS[] = {
    {9, XC_PARENT, L"Parent", BTN}, {11, XC_COPY, L"Copy", BTN},        {10, XC_DELETE, L"Delete", BTN},
    {8, XC_FIND, L"Find", CHK},     {12, XC_PROPS, L"Props", BTN},      {0, 0, nullptr, SEP},
    {13, XC_NEW, L"New", BTN},      {0, 0, nullptr, SEP},               {0, 501, L"Large", GRP},
    {1, 502, L"Small", GRP},        {2, 503, L"List", GRP},             {3, 504, L"Details", GRP},
    {0, 0, nullptr, SEP},           {4, 505, L"Name", GRP},             {5, 507, L"Size", GRP},
    {6, 508, L"Date", GRP},         {7, 506, L"Type", GRP},
};

HWND maketoolbar(HWND w) {
    DWORD style = WS_CHILD | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE |
                  CCS_TOP;
    if (flags & EXF_TOOLBAR) style |= WS_VISIBLE;
    RECT r;
    GetClientRect(w, &r);
    HWND tb = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", style, 0, 0, r.right, (flags & EXF_CAPTIONS) ? 38 : 32, w,
                              reinterpret_cast<HMENU>(EXID_TOOLBAR), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    if (explorerimages) SendMessageW(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(explorerimages));
    TBBUTTON b[sizeof BUTTONS / sizeof *BUTTONS] = {};
    for (size_t i = 0; i < sizeof BUTTONS / sizeof *BUTTONS; i++) {
        b[i].iBitmap = BUTTONS[i].style == SEP ? 0 : BUTTONS[i].image;
        b[i].idCommand = BUTTONS[i].command;
        b[i].fsState = TBSTATE_ENABLED;
        b[i].fsStyle = BUTTONS[i].style;
        b[i].iString = (flags & EXF_CAPTIONS) && BUTTONS[i].caption ? reinterpret_cast<INT_PTR>(BUTTONS[i].caption) : -1;
    }
    SendMessageW(tb, TB_ADDBUTTONSW, sizeof b / sizeof *b, reinterpret_cast<LPARAM>(b));
    return tb;
}

HWND makebar(HWND w, int id, bool top) {
    DWORD style = WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE | (top ? CCS_TOP : CCS_BOTTOM);
    if (!top && floating(w)) style |= SBARS_SIZEGRIP;
    if (flags & EXF_STATUSBARS) style |= WS_VISIBLE;
    return CreateWindowExW(0, STATUSCLASSNAMEW, L"", style, 0, 0, 0, BARHEIGHT, w, reinterpret_cast<HMENU>(INT_PTR(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

int topheight() {
    if (!toolbar || !(flags & EXF_TOOLBAR)) return 0;
    RECT r;
    GetWindowRect(toolbar, &r);
    return r.bottom - r.top;
}
int headheight() { return topheight() + ((flags & EXF_STATUSBARS) ? BARHEIGHT : 0); }
int statusheight() { return (flags & EXF_STATUSBARS) ? BARHEIGHT : 0; }

// The tree's right edge in the frame: where the splitter left it.
int treeright(HWND w) {
    if (!treewindow) return treewidth;
    RECT t;
    GetWindowRect(treewindow, &t);
    MapWindowPoints(HWND_DESKTOP, w, reinterpret_cast<POINT*>(&t), 2);
    return t.right;
}

// The caption bar's parts: the first ends where the tree does.
void captionparts(HWND w) {
    if (!captionbar) return;
    const int edge = treeright(w);
    int parts[3] = {edge, edge + 2, -1};
    SendMessageW(captionbar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
}

void layout(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    if (toolbar) MoveWindow(toolbar, 0, 0, r.right, (flags & EXF_CAPTIONS) ? 38 : 32, TRUE);
    const int top = headheight(), bottom = r.bottom - statusheight();
    if (captionbar) MoveWindow(captionbar, 0, topheight(), r.right, BARHEIGHT, TRUE);
    if (statusbar) {
        MoveWindow(statusbar, 0, r.bottom - BARHEIGHT, r.right, BARHEIGHT, TRUE);
        int parts[2] = {250, -1};
        SendMessageW(statusbar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    }
    if (dockhost_of(w)) {
        // the split host places the tree and the pane in the area between the bars
        sendprivate(w, SM_RELAYOUT, 0, 0);
    } else {
        const int h = bottom > top ? bottom - top : 0;
        if (treewindow) MoveWindow(treewindow, 0, top, treewidth, h, TRUE);
        if (rightpane)
            MoveWindow(rightpane, treewidth + 3, top, r.right > treewidth + 3 ? r.right - treewidth - 3 : 0, h, TRUE);
    }
    captionparts(w);
}

void showbar(HWND w, HWND bar, bool show) {
    if (bar) ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
    layout(w);
}

// The tree and the right pane side by side in a split the mouse moves.
void makesplit(HWND w) {
    if (!treewindow || !rightpane) return;
    dockhostinit(w);
    RECT r;
    GetClientRect(w, &r);
    SplitRequest q{};
    q.flags = int32_t(SN_VERT | SN_NOZORDER);
    q.barwidth = 3;
    q.first = treewindow;
    q.second = rightpane;
    q.x = treewidth;
    q.y = headheight();
    // without a bar the frame places the two itself
    if (!sendprivate(w, SM_INSERT, 0, reinterpret_cast<LPARAM>(&q))) dockhost_free(w);
}

void maketree(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    treewidth = r.right / 4;
    const int64_t stored = setting_int(u"Explorer\\TreeWidth", -1);
    if (stored > 0 && stored <= r.right) treewidth = int(stored);
    treewindow = CreateWindowExW(0, treeclass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                 headheight(), treewidth, r.bottom - headheight() - statusheight(), w,
                                 reinterpret_cast<HMENU>(EXID_TREE), GetModuleHandleW(nullptr), nullptr);
    desc.tree = treewindow;
    if (WsTree* t = treeof(treewindow)) {
        TreeClass ws = WSITEMCLASS;
        ws.select = ws_select;
        ws.leave = ws_leave;
        ws.refreshsel = ws_refreshsel;
        ws.command = ws_command;
        wstree_addclass(t, &ws, nullptr, &desc);
        TreeClass meta = METAVIEWCLASS;
        meta.contextmenu = [](WsTree* t, TItem item, int x, int y) {
            if (int cmd = showpopup_cmd(treewindow, L"MetaViewPopup", x, y)) metaview_command(t, item, cmd);
            return 1;
        };
        wstree_addclass(t, &meta, nullptr, nullptr);
    }
}

// The tree at the session's current namespace.
void gotocurrent() {
    WsTree* t = treeof(treewindow);
    if (!t) return;
    char16_t name[1024];
    const UW n = nspathput(curns(), nullptr);
    if (n >= 1024) return;
    name[n] = 0;
    nspathput(curns(), name + n);
    wstree_gotopath(t, name);
}

bool framecommand(HWND w, int cmd) {
    switch (cmd) {
    case XC_ESCAPE:
        if (GetCapture() || !floating(w)) return true;
        [[fallthrough]];
    case XC_CLOSE: SendMessageW(w, WM_CLOSE, 0, 0); return true;
    case XC_PARENT:
        if (WsTree* t = treeof(treewindow))
            if (TItem s = t->store->selected(t))
                if (TItem p = t->store->parent(t, s)) t->store->select(t, p);
        return true;
    case XC_TOOLBAR:
        flags ^= EXF_TOOLBAR;
        showbar(w, toolbar, flags & EXF_TOOLBAR);
        return true;
    case XC_STATUSBARS:
        flags ^= EXF_STATUSBARS;
        showbar(w, statusbar, flags & EXF_STATUSBARS);
        showbar(w, captionbar, flags & EXF_STATUSBARS);
        return true;
    case XC_CAPTIONS:
        flags ^= EXF_CAPTIONS;
        if (toolbar) DestroyWindow(toolbar);
        toolbar = desc.toolbar = maketoolbar(w);
        layout(w);
        return true;
    case XC_EXPANDALL:
        if (WsTree* t = treeof(treewindow)) {
            HCURSOR was = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            wstree_expandall(t);
            SetCursor(was);
        }
        return true;
    case XC_AUTOREFRESH:
        autorefresh = !autorefresh;
        if (autorefresh) explorer_refresh();
        return true;
    }
    return false;
}

void savesettings() {
    if (!settingswritable()) return;
    wchar_t v[16];
    std::swprintf(v, 16, L"%i", flags);
    regwritestring(u"Explorer\\Flags", u16(v));
    if (treewindow) {
        RECT r;
        GetWindowRect(treewindow, &r);
        regwriteint(u"Explorer\\TreeWidth", r.right - r.left);
    }
}

LRESULT CALLBACK frameproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE:
        explorerwindow = w;
        dlg_subclass(w, L"Explorer", 0x200, CM_EXPLORER);
        flags = settingswritable() ? int32_t(setting_int(u"Explorer\\Flags", 0)) : 0;
        toolbar = desc.toolbar = maketoolbar(w);
        captionbar = makebar(w, EXID_CAPTIONBAR, true);
        SendMessageW(captionbar, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        statusbar = makebar(w, EXID_STATUSBAR, false);
        rightpane = desc.rightpane =
            CreateWindowExW(WS_EX_CLIENTEDGE, paneclass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0,
                            0, 0, w, nullptr, GetModuleHandleW(nullptr), nullptr);
        desc.listflags = 3;
        maketree(w);
        makesplit(w);
        layout(w);
        SendMessageW(captionbar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Workspace Tree"));
        gotocurrent();
        return 0;
    case WM_SIZE: layout(w); return 0;
    case SM_AREA: {
        // the split's area between the head and the status bar; the record comes by pointer
        auto* a = reinterpret_cast<SplitRect*>(lp);
        if (!privatemessageallowed() || !a) return 0;
        RECT r;
        GetClientRect(w, &r);
        a->top = headheight();
        a->bottom = r.bottom - statusheight() > a->top ? r.bottom - statusheight() : a->top;
        return 1;
    }
    case SM_MOVED: captionparts(w); return 0;
    case WM_NOTIFY: return wslist_tooltip(reinterpret_cast<NMHDR*>(lp)) ? 0 : DefWindowProcW(w, m, wp, lp);
    case WM_CLOSE: {
        WsTree* t = treeof(treewindow);
        TItem s = t ? t->store->selected(t) : 0;
        if (!s) return 0;
        if (!wstree_leave(t, s, 0)) return 0;
        ShowWindow(w, SW_HIDE);
        DestroyWindow(w);
        return 0;
    }
    case WM_DESTROY:
        savesettings();
        explorerwindow = nullptr;
        toolbar = captionbar = statusbar = treewindow = rightpane = nullptr;
        desc = ExplorerDesc{};
        return 0;
    case WM_COMMAND:
        if (framecommand(w, LOWORD(wp))) return 0;
        if (WsTree* t = treeof(treewindow))
            if (TItem s = t->store->selected(t))
                if (TreeClass* c = wstree_itemclass(t, s); c->command) return c->command(t, s, &desc, m, wp, lp);
        return 0;
    case XM_REFRESH:
        if (autorefresh) explorer_refresh();
        return 1;
    }
    return DefWindowProcW(w, m, wp, lp);
}

void registerclasses() {
    if (*frameclass) return;
    memberops_wininstall();
    viewmode = wslist_loadmode(WSVIEWKEY, WSLIST_REPORT);
    globalscope = setting_int(u"Explorer\\Globals", 1) != 0;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    struct {
        wchar_t* name;
        const wchar_t* role;
        WNDPROC proc;
        int background;
    } rows[] = {
        {frameclass, L"QuorelNavigator", frameproc, COLOR_BTNFACE + 1},
        {treeclass, L"QuorelWSTree", treeproc, 0},
        {paneclass, L"QuorelNavigatorContainer", paneproc, COLOR_WINDOW + 1},
        {containerclass, L"QuorelWsViewContainer", containerproc, COLOR_WINDOW + 1},
    };
    for (auto& r : rows) {
        std::swprintf(r.name, 64, L"%ls%p", r.role, static_cast<void*>(GetModuleHandleW(nullptr)));
        WNDCLASSW c{};
        c.lpfnWndProc = r.proc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.hbrBackground = reinterpret_cast<HBRUSH>(INT_PTR(r.background));
        c.lpszClassName = r.name;
        RegisterClassW(&c);
    }
    if (reslibrary) {
        // the strips' pictures stand on a magenta ground
        classesimages = ImageList_LoadImageW(reslibrary, L"CLASSES", 16, 0, RGB(255, 0, 255), IMAGE_BITMAP, 0);
        explorerimages = ImageList_LoadImageW(reslibrary, L"EXPLORER", 16, 0, RGB(255, 0, 255), IMAGE_BITMAP, 0);
    }
}

}  // namespace

HWND explorer_create(uint32_t, const DockCreateParams* p) {
    if (!reslibrary) return explorerwindow;
    registerclasses();
    navigate_errorbox = navigatebox;
    desc.style = 0x18;
    return CreateWindowExW(0, frameclass, L"Explorer", p->style | WS_CLIPCHILDREN, p->x, p->y, p->width, p->height,
                           p->parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void explorer_show() {
    if (!explorerwindow) dock_show(nullptr, PANE_EXPLORER, nullptr);
    else if (!floating(explorerwindow) && GetParent(explorerwindow)) SendMessageW(explorerwindow, DM_RESTORE, 0, 0);
    else SetFocus(explorerwindow);
}

void explorer_refresh() {
    WsTree* t = treeof(treewindow);
    if (!explorerwindow || !t || dock_query()) return;
    explorer_refreshsel(t, &desc);
    showstatus();
}

void explorer_postrefresh() {
    if (explorerwindow) PostMessageW(explorerwindow, XM_REFRESH, 0, 0);
    if (findobjects_dialog) PostMessageW(findobjects_dialog, XM_REFRESH, 0, 0);
}

void explorer_afterline() {
    if (autorefresh) explorer_refresh();
}

WsTree* explorer_tree() { return treeof(treewindow); }
