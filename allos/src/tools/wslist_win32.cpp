// The member list's window side.
#include "tools/wslist_win32.h"

#include <cstdlib>
#include <cwchar>

#include "exec/names.h"
#include "controls/dragtrack_win32.h"
#include "graphics/namedbitmaps_win32.h"
#include "state/symtab.h"
#include "tools/devframe_win32.h"
#include "tools/findobj.h"
#include "tools/listcols_win32.h"
#include "tools/memberops_win32.h"
#include "tools/wstree.h"
#include "winshell/winapp.h"

int32_t wslist_quiet;

namespace {

constexpr int CELLCAP = 256, NAMECAP = 1024;
constexpr UINT WM_DRAGOVER = 2205;

const wchar_t* wc(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

size_t len16(const char16_t* s) {
    size_t n = 0;
    while (s[n]) n++;
    return n;
}

W* lookup(const char16_t* name) { return nslookup16(name, UW(len16(name))); }

void copycell(wchar_t* to, int cap, const char16_t* from) {
    if (cap <= 0) return;
    int i = 0;
    for (; from[i] && i + 1 < cap; i++) to[i] = wchar_t(from[i]);
    to[i] = 0;
}

// A sort's rows: their cell texts (CELLCAP units each) or, with keys, the
// keys in the rows' parameters.
struct SortRun {
    char16_t* texts;
    bool down;
};

int CALLBACK cmptexts(LPARAM a, LPARAM b, LPARAM u) {
    const auto* r = reinterpret_cast<const SortRun*>(u);
    const int c = wslist_cmptext(r->texts + a * CELLCAP, r->texts + b * CELLCAP);
    return r->down ? -c : c;
}

int CALLBACK cmpkeys(LPARAM a, LPARAM b, LPARAM u) {
    const auto* r = reinterpret_cast<const SortRun*>(u);
    const int c = int64_t(a) < int64_t(b) ? -1 : int64_t(a) > int64_t(b) ? 1 : 0;
    return r->down ? -c : c;
}

int keyindex(const char16_t*, LVITEMW* item, intptr_t) {
    item->lParam = item->iItem;
    return 1;
}

}  // namespace

void wslist_addcolumns(HWND list, const char16_t* key) {
    for (int32_t c = 0; c < WSLIST_NCOLUMNS; c++) {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        col.fmt = WSLIST_COLUMNS[c].right ? LVCFMT_RIGHT : LVCFMT_LEFT;
        col.cx = WSLIST_COLUMNS[c].width;
        col.pszText = const_cast<wchar_t*>(wc(WSLIST_COLUMNS[c].header));
        col.iSubItem = c;
        ListView_InsertColumn(list, c, &col);
    }
    loadcolumns(list, key);
}

void wslist_callbacktexts(HWND list, int row) {
    const int first = row < 0 ? 0 : row, end = row < 0 ? ListView_GetItemCount(list) : row + 1;
    for (int i = first; i < end; i++)
        for (int c = 1; c < WSLIST_NCOLUMNS; c++) ListView_SetItemText(list, i, c, LPSTR_TEXTCALLBACKW);
}

void wslist_setmode(HWND list, int32_t command, bool refresh) {
    static const DWORD views[] = {LV_VIEW_ICON, LV_VIEW_SMALLICON, LV_VIEW_LIST, LV_VIEW_DETAILS};
    const bool known = command >= WSLIST_LARGEICONS && command <= WSLIST_REPORT;
    if (command == WSLIST_REPORT && refresh) wslist_callbacktexts(list);
    ListView_SetView(list, known ? views[command - WSLIST_LARGEICONS] : LV_VIEW_ICON);
}

void wslist_itemtext(HWND owner, NMLVDISPINFOW* d, const char16_t* name, bool global) {
    LVITEMW& it = d->item;
    if (it.mask & LVIF_IMAGE) {
        W* node = lookup(name);
        it.iImage = node ? wslist_iconindex(node) : ICON_OTHER;
    }
    if (!(it.mask & LVIF_TEXT) || !it.pszText || it.cchTextMax <= 0) return;
    it.pszText[0] = 0;
    char16_t cell[CELLCAP];
    if (it.iSubItem == WSC_LOCATION) {
        ItemNameRequest r{it.iItem, cell, CELLCAP};
        cell[0] = 0;
        sendprivate(owner, WM_ITEMLOCATION, 0, LPARAM(&r));
        cell[CELLCAP - 1] = 0;
    } else {
        wslist_celltext(name, it.iSubItem, cell, CELLCAP, global);
    }
    copycell(it.pszText, it.cchTextMax, cell);
}

void wslist_sortarrow(HWND list, int32_t command, int state) {
    const int32_t col = wslist_sortcolumn(command);
    HWND header = ListView_GetHeader(list);
    if (col < 0 || !header) return;
    HDITEMW h{};
    h.mask = HDI_FORMAT;
    if (!Header_GetItem(header, col, &h)) return;
    h.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (state == 0) h.fmt |= HDF_SORTUP;
    else if (state == 1) h.fmt |= HDF_SORTDOWN;
    Header_SetItem(header, col, &h);
}

bool wslist_sort(HWND list, int32_t command, int32_t flags) {
    const int32_t col = wslist_sortcolumn(command);
    if (col < 0) return false;
    const bool global = flags & WSLIST_SORTGLOBAL;
    if (!wsguard(0, global)) {
        if (navigate_errorbox) navigate_errorbox(NAVIGATE_UNEXPECTED);
        return false;
    }
    SortRun run{nullptr, bool(flags & WSLIST_SORTDOWN)};
    if (col == WSC_SIZE || col == WSC_MODIFIEDON) {
        wslist_foreach(list, col == WSC_SIZE ? wslist_keysize : wslist_keydate, 0);
        ListView_SortItems(list, cmpkeys, LPARAM(&run));
    } else {
        // the texts read once, before the rows move
        const int n = ListView_GetItemCount(list);
        run.texts = static_cast<char16_t*>(std::calloc(size_t(n > 0 ? n : 1) * CELLCAP, sizeof(char16_t)));
        if (run.texts) {
            for (int i = 0; i < n; i++)
                ListView_GetItemText(list, i, col, reinterpret_cast<wchar_t*>(run.texts + i * CELLCAP), CELLCAP);
            wslist_foreach(list, keyindex, 0);
            ListView_SortItems(list, cmptexts, LPARAM(&run));
            std::free(run.texts);
        }
    }
    wsguard(1, global);
    return true;
}

void wslist_sortby(HWND list, int32_t command, int32_t flags) {
    wslist_sort(list, command, flags);
    wslist_sortarrow(list, command, flags & WSLIST_SORTDOWN ? 1 : 0);
}

void wslist_foreach(HWND list, WsListEach each, intptr_t extra) {
    char16_t name[NAMECAP];
    for (int i = 0, n = ListView_GetItemCount(list); i < n; i++) {
        wslist_fullname(list, i, name, NAMECAP);
        LVITEMW it{};
        it.mask = LVIF_PARAM | LVIF_STATE;
        it.iItem = i;
        it.stateMask = LVIS_SELECTED;
        ListView_GetItem(list, &it);
        if (each(name, &it, extra)) ListView_SetItem(list, &it);
    }
}

int wslist_keysize(const char16_t* name, LVITEMW* item, intptr_t) {
    item->lParam = LPARAM(wslist_objsize(name));
    return 1;
}

int wslist_keydate(const char16_t* name, LVITEMW* item, intptr_t) {
    item->lParam = LPARAM(wslist_fixkey(name));
    return 1;
}

int wslist_selbyclass(const char16_t* name, LVITEMW* item, intptr_t mask) {
    W* node = lookup(name);
    if (!node || !((mask >> symnameclass(node)) & 1)) return 0;
    item->mask = LVIF_STATE;
    item->state = item->stateMask = LVIS_SELECTED;
    return 1;
}

int64_t wslist_selsize(HWND list, bool global) {
    if (!wsguard(0, global)) return 0;
    int64_t total = 0;
    char16_t name[NAMECAP];
    for (int i = -1; (i = ListView_GetNextItem(list, i, LVNI_SELECTED)) >= 0;) {
        wslist_fullname(list, i, name, NAMECAP);
        total += wslist_objsize(name);
    }
    wsguard(1, global);
    return total;
}

void wslist_selectall(HWND list, bool select) {
    wslist_quiet++;
    ListView_SetItemState(list, -1, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
    wslist_quiet--;
}

void wslist_invertsel(HWND list) {
    wslist_quiet++;
    for (int i = 0, n = ListView_GetItemCount(list); i < n; i++)
        ListView_SetItemState(list, i, ListView_GetItemState(list, i, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
    wslist_quiet--;
}

void wslist_headerclick(HWND owner, const NMLISTVIEW* h) {
    if (const int32_t cmd = wslist_columnsort(h->iSubItem))
        SendMessageW(owner, WM_COMMAND, WPARAM(cmd), LPARAM(h->hdr.hwndFrom));
}

bool wslist_tooltip(NMHDR* h) {
    if (h->code != TTN_GETDISPINFOW) return false;
    auto* t = reinterpret_cast<NMTTDISPINFOW*>(h);
    const UINT_PTR id = (t->uFlags & TTF_IDISHWND) ? UINT_PTR(GetDlgCtrlID(reinterpret_cast<HWND>(h->idFrom))) : h->idFrom;
    copycell(t->szText, int(sizeof t->szText / sizeof *t->szText), wslist_tiptext(int32_t(id)));
    t->lpszText = t->szText;
    t->hinst = nullptr;
    return true;
}

// ---- dragging ------------------------------------------------------------------------------------

int32_t dragkeystate() { return (GetKeyState(VK_SHIFT) < 0 ? 4 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 8 : 0); }

HWND wslist_droptarget(HWND w) {
    DWORD pid = 0;
    if (!w || (GetWindowThreadProcessId(w, &pid), pid != GetCurrentProcessId())) return nullptr;
    for (; w; w = (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr)
        if (SendMessageW(w, WM_DROPTARGET, 0, 0)) return w;
    return nullptr;
}

namespace {

struct DragUser {
    bool global;
};

// Each move: the window that takes drops under the cursor told where the
// names are.
void dragover(DragTrack* d, POINT at) {
    HWND under = WindowFromPoint(at);
    HWND target = wslist_droptarget(under);
    if (!target) return;
    void* view;
    HANDLE h = memberops_sharedblock(DRAGOVER_BYTES, &view);
    if (!h) return;
    dragover_write(view, {dragkeystate(), static_cast<DragUser*>(d->user)->global, at.x, at.y});
    UnmapViewOfFile(view);
    // sent as this thread's own, also from the mouse's posted messages
    sendprivate(target, WM_DRAGOVER, WPARAM(under), LPARAM(h));
    CloseHandle(h);
}

}  // namespace

LRESULT wslist_dropnames(HWND target, HWND list, int32_t flags, POINT at, bool global) {
    HWND to = wslist_droptarget(target);
    if (!to) return 0;
    char16_t* names = wslist_selnames(list);
    if (!names) return 0;
    const DropInfo info{flags, global, at.x, at.y};
    void* view;
    HANDLE h = memberops_sharedblock(droprecord_size(names), &view);
    LRESULT answer = 0;
    if (h) {
        droprecord_write(view, names, info);
        UnmapViewOfFile(view);
        answer = sendprivate(to, WM_NAMESDROPPED, WPARAM(WindowFromPoint(at)), LPARAM(h));
        CloseHandle(h);
    }
    std::free(names);
    return answer;
}

void wslist_drag(HWND list, int item, bool right, bool global) {
    const int selected = ListView_GetSelectedCount(list);
    if (item < 0 || selected <= 0) return;
    DragUser u{global};
    DragTrack d{};
    d.copycursor = makecursor(selected == 1 ? u"COPY" : u"EXMULTIC", 12, 8);
    d.movecursor = selected == 1 ? nullptr : makecursor(u"EXMULTI", 12, 8);
    d.right = right;
    d.moved = dragover;
    d.user = &u;
    const bool ran = dragtrack_run(list, item, &d);
    if (d.copycursor) DestroyCursor(d.copycursor);
    if (d.movecursor) DestroyCursor(d.movecursor);
    if (!ran) return;
    POINT at;
    GetCursorPos(&at);
    const int choice = right ? showpopup_cmd(list, L"WSlistDrag", at.x, at.y, DRAG_MOVE) : 0;
    const int32_t keys = dragkeystate();
    const int op = wslist_dragop(right, choice, keys & 8);
    if (!op || !IsWindow(list)) return;
    HWND under = WindowFromPoint(at);
    if (under != list || op == DRAG_COPY) wslist_dropnames(under, list, wslist_dropflags(op, keys & 8, keys & 4), at, global);
    else ListView_SetItemPosition32(list, item, d.at.x, d.at.y);
}
