// The outline tree pane filled from an editor's outline.
#include "editor/edittree_win32.h"

#include <commctrl.h>

#include "appshell/devforms.h"
#include "editor/editoutline.h"
#include "format/utf.h"
#include "winshell/windevform.h"

namespace {

bool listed(const OutlineItem* o) {
    switch (o->code) {
    case OK_CLASS: case OK_INTERFACE: case OK_NAMESPACE: case OK_PROPERTY: case OK_FIELD: case OK_FUNCTION:
    case OK_DFN: return o->namelen != 0;
    default: return false;
    }
}

// What the pane shows, in one word: it is filled again only when this changes.
LONG_PTR signature(const OutlineItem* items) {
    uint64_t h = 1469598103934665603u;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211u; };
    for (const OutlineItem* o = items; o; o = o->next) {
        if (!listed(o)) continue;
        mix(uint64_t(uint32_t(o->first)) << 32 | uint32_t(o->last));
        for (uint32_t k = 0; k < o->namelen; k++) mix(o->name[k]);
    }
    return LONG_PTR(h | 1);   // never the 0 of a pane not yet filled
}

HTREEITEM additem(HWND tree, HTREEITEM parent, const OutlineItem* o) {
    char16_t text[256];
    int n = 0;
    for (uint32_t k = 0; k < o->namelen && n < 254; k++) n += utf16_show(uint32_t(o->name[k]), text + n);
    text[n] = 0;
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = reinterpret_cast<wchar_t*>(text);
    ins.item.lParam = o->first;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

}  // namespace

void edittree_fill(W* ref, HWND text) {
    HWND tree = text ? GetDlgItem(formoftext(text), DFC_TREE) : nullptr;
    if (!tree) return;
    const OutlineItem* items = jedit_outlineitems(ref);
    const LONG_PTR sig = signature(items);
    if (GetWindowLongPtrW(tree, GWLP_USERDATA) == sig) return;
    SetWindowLongPtrW(tree, GWLP_USERDATA, sig);
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    // the members in text order; each goes under the nearest listed one that holds it
    constexpr int DEPTH = 64;
    HTREEITEM parents[DEPTH];
    int32_t ends[DEPTH];
    int depth = 0;
    for (const OutlineItem* o = items; o; o = o->next) {
        if (!listed(o)) continue;
        while (depth && ends[depth - 1] < o->last) depth--;
        HTREEITEM item = additem(tree, depth ? parents[depth - 1] : TVI_ROOT, o);
        if (depth && item) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parents[depth - 1]));
        if (item && depth < DEPTH && o->last > o->first) parents[depth] = item, ends[depth++] = o->last;
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
}
