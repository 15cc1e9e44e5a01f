// The Items of lists and combo boxes in their controls: filled with the
// redraw held off until the last entry, and a sorting control's order
// taken back into the stored Items.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <initializer_list>

#include "controls/items.h"
#include "controls/items_win32.h"
#include "controls/textprop.h"
#include "controls/textpropop.h"
#include "format/utf.h"
#include "graphics/imageobjs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "guiobj/guistage.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "winshell/winutil.h"

namespace {

constexpr UW ENTRYCAP = ENTRY_CAP;

bool iscombo(int32_t n) {
    int cls = guirec(n)[RB_CLASS];
    return cls != GC_LIST && cls != GC_DRAGLIST;
}
W* storeditems(int32_t n) { return treevec_of(n, TV_ITEMS); }

// Entry i of a list or combo box's control as text (at most cap units).
struct ListCtx {
    HWND w;
    bool combo;
};
UW entrytext(void* ctx, UW i, char16_t* buf, UW cap) {
    auto* c = static_cast<ListCtx*>(ctx);
    LRESULT len = SendMessageW(c->w, c->combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(i), 0);
    if (len < 0) return 0;
    wchar_t text[ENTRYCAP + 1];
    if (UW(len) > ENTRYCAP) return 0;
    len = SendMessageW(c->w, c->combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
    UW n = len < 0 ? 0 : UW(len) < cap ? UW(len) : cap;
    std::memcpy(buf, text, n * sizeof(char16_t));
    return n;
}

// Entry at added at the end, or in its sorted place: false when the control
// refused it.  A ComboEx's entry asks for its text and indent when shown
// (answered from Items by comboex_dispinfo), and for its images when the
// control has an image list.
bool list_addstring(HWND w, int cls, const char16_t* text, UW at) {
    if (cls == GC_COMBOEX) {
        COMBOBOXEXITEMW it{};
        it.mask = CBEIF_TEXT | CBEIF_INDENT;
        it.iItem = INT_PTR(at);
        it.pszText = LPSTR_TEXTCALLBACKW;
        it.iIndent = I_INDENTCALLBACK;
        if (SendMessageW(w, CBEM_GETIMAGELIST, 0, 0)) {
            it.mask |= CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
            it.iImage = it.iSelectedImage = I_IMAGECALLBACK;
        }
        return SendMessageW(w, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)) != -1;
    }
    bool combo = cls != GC_LIST && cls != GC_DRAGLIST;
    return SendMessageW(w, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)) >= 0;
}

// Item i of Items as 0-ended text of at most ENTRYCAP units.
const char16_t* entryof(W* items, UW i, char16_t* buf) {
    buf[textitem16(items, i, buf, ENTRYCAP)] = 0;
    return buf;
}

bool listitems_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    // a ComboEx's entries ask for images when it has an image list
    if (w && guirec(n)[RB_CLASS] == GC_COMBOEX)
        SendMessageW(w, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(imagelist_named(imagelists_of(n), 0)));
    if (!w || !storeditems(n)) return true;
    bool combo = iscombo(n);
    if (guirec(n)[RB_CLASS] == GC_COMBOEX) SendMessageW(w, CB_SETCURSEL, WPARAM(-1), 0);
    SendMessageW(w, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    // emptying a combo box's list empties its field: the field's text stays
    wchar_t field[256];
    int kept = combo ? GetWindowTextW(w, field, 256) : 0;
    UW count = textitemcount(storeditems(n));
    bool ok = true;
    if (count > 1) SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    char16_t buf[ENTRYCAP + 1];
    for (UW i = 0; i < count && ok; i++) {
        if (i == count - 1 && count > 1) SendMessageW(w, WM_SETREDRAW, TRUE, 0);
        // read again for each entry: a window procedure may move the values
        ok = list_addstring(w, guirec(n)[RB_CLASS], entryof(storeditems(n), i, buf), i);
    }
    if (!ok && count > 1) SendMessageW(w, WM_SETREDRAW, TRUE, 0);
    if (kept > 0) SetWindowTextW(w, field);
    if (ok && count > 1 && (recget<uint32_t>(guirec(n), WR_FLAGS2) & gui_flags2bit(GP_SORTITEMS))) {
        ListCtx ctx{w, combo};
        W sorted = items_inorder(storeditems(n), count, entrytext, &ctx);
        W& word = guiobj_at(n)[ITEMS_WORD];
        _relpref(&word);
        word = sorted;
    }
    return ok;
}

}  // namespace

int32_t draglist_move(int32_t n, int32_t from, int32_t to, bool copy) {
    HWND w = win_ofobject(n);
    W* items = storeditems(n);
    if (!w || !items || !isarray(items) || ptype(items) != ET_NESTED) return 1;
    UW count = pocketcount(items);
    if (from < 0 || UW(from) >= count || to < 0) return 0;
    if (UW(to) >= count) to = int32_t(count - 1);
    ListCtx ctx{w, false};
    char16_t text[ENTRYCAP + 1];
    text[entrytext(&ctx, UW(from), text, ENTRYCAP)] = 0;
    auto t = reinterpret_cast<LPARAM>(text);
    int32_t at;
    if (copy) {
        at = to + 1;
    } else {
        SendMessageW(w, WM_SETREDRAW, FALSE, 0);
        SendMessageW(w, LB_DELETESTRING, WPARAM(from), 0);
        SendMessageW(w, WM_SETREDRAW, TRUE, 0);
        at = to < from ? to + 1 : to;
    }
    // a control that refuses the entry shows the Items kept
    if (SendMessageW(w, LB_INSERTSTRING, WPARAM(at), t) < 0) {
        listitems_set(n, nullptr);
        return 0;
    }
    W moved = items_dragmoved(storeditems(n), UW(from), UW(to), copy);
    W& word = guiobj_at(n)[ITEMS_WORD];
    _relpref(&word);
    word = moved;
    return 1;
}

void comboex_dispinfo(int32_t n, void* info) {
    auto* d = static_cast<NMCOMBOBOXEXW*>(info);
    COMBOBOXEXITEMW& it = d->ceItem;
    if ((it.mask & CBEIF_TEXT) && it.pszText && it.cchTextMax > 0) {
        // at most what the control's buffer holds, 0 included
        const char16_t* t = textitemw(storeditems(n), UW(it.iItem));
        int k = 0;
        for (; t[k] && k < it.cchTextMax - 1; k++) it.pszText[k] = wchar_t(t[k]);
        it.pszText[k] = 0;
    }
    if (it.mask & CBEIF_INDENT) it.iIndent = comboex_indent(n, UW(it.iItem));
    W* image = treevec_of(n, TV_IMAGE);
    W* selected = treevec_of(n, TV_SELIMAGE);
    if (it.mask & CBEIF_IMAGE) it.iImage = treeslot_at(image, UW(it.iItem));
    if (it.mask & CBEIF_SELECTEDIMAGE) it.iSelectedImage = treeslot_at(selected ? selected : image, UW(it.iItem));
}

void comboex_editmatch(int32_t n, HWND w) {
    HWND edit = reinterpret_cast<HWND>(SendMessageW(w, CBEM_GETEDITCONTROL, 0, 0));
    wchar_t text[ENTRYCAP + 1];
    int len = edit ? GetWindowTextW(edit, text, ENTRYCAP + 1) : 0;
    bool exact = SendMessageW(w, CBEM_GETEXTENDEDSTYLE, 0, 0) & CBES_EX_CASESENSITIVE;
    int64_t k = len > 0 ? itemprefixmatch(storeditems(n), reinterpret_cast<const char16_t*>(text), UW(len), exact) : -1;
    if (k >= 0) SendMessageW(w, CB_SETCURSEL, WPARAM(k), 0);
}

void itemimages_forget(HIMAGELIST h) {
    if (!h) return;
    for (int32_t n = 2; UW(n) <= guiobj_count(); n++) {
        const uint8_t* r = guiobj_at(n) ? guirec_try(n) : nullptr;
        HWND w = r ? win_ofobject(n) : nullptr;
        if (!w) continue;
        if (r[RB_CLASS] == GC_TREEVIEW && TreeView_GetImageList(w, TVSIL_NORMAL) == h)
            TreeView_SetImageList(w, nullptr, TVSIL_NORMAL);
        if (r[RB_CLASS] == GC_COMBOEX && reinterpret_cast<HIMAGELIST>(SendMessageW(w, CBEM_GETIMAGELIST, 0, 0)) == h)
            SendMessageW(w, CBEM_SETIMAGELIST, 0, 0);
        if (r[RB_CLASS] == GC_TABCONTROL && TabCtrl_GetImageList(w) == h) TabCtrl_SetImageList(w, nullptr);
        if (r[RB_CLASS] != GC_LISTVIEW) continue;
        for (int k : {LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE})
            if (ListView_GetImageList(w, k) == h) ListView_SetImageList(w, nullptr, k);
        if (HWND header = ListView_GetHeader(w); header && Header_GetImageList(header) == h)
            Header_SetImageList(header, nullptr);
    }
}

void items_install() {
    for (int cls : {GC_LIST, GC_COMBO}) {
        textoptable[textoprow(cls)][TO_SETITEMS] = listitems_set;
    }
    TextOpFn* tree = textoptable[textoprow(GC_TREEVIEW)];
    tree[TO_SETITEMS] = treeitems_set;
    tree[TO_GETSEL] = treesel_get;
    tree[TO_SETSEL] = treesel_set;
    TextOpFn* lv = textoptable[textoprow(GC_LISTVIEW)];
    lv[TO_SETITEMS] = lvitems_set;
    lv[TO_GETSEL] = lvsel_get;
    lv[TO_SETSEL] = lvsel_set;
    guisvc.draglistmove = draglist_move;
    treeview_install();
    listview_install();
}
