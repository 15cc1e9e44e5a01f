// A TreeView's items in its control: filled from Items and Depth with
// their images, items added and deleted by depth-first ordinal with the
// stored vectors kept in step, and the index that finds an item by its
// ordinal at once.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <initializer_list>

#include "controls/items.h"
#include "controls/items_win32.h"
#include "controls/textprop.h"
#include "controls/textpropop.h"
#include "graphics/imageobjs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

// The item index: every item's handle in depth-first order, kept under this
// window property until the tree's items change.
constexpr int32_t WP_TREEINDEX = 91;
struct TreeIndex {
    UW count;
    HTREEITEM item[1];
};

HTREEITEM treenext(HWND w, HTREEITEM h, UINT how) { return TreeView_GetNextItem(w, h, how); }

// The item after h in depth-first order: its first child, else the next
// sibling of it or of its nearest ancestor that has one; null at the end.
HTREEITEM tree_nextitem(HWND w, HTREEITEM h) {
    if (HTREEITEM c = treenext(w, h, TVGN_CHILD)) return c;
    for (; h; h = treenext(w, h, TVGN_PARENT))
        if (HTREEITEM s = treenext(w, h, TVGN_NEXT)) return s;
    return nullptr;
}

void tree_dropindex(HWND w) { window_prop_delete(w, WP_TREEINDEX); }

// The index, built when there is none; each item's parameter becomes its
// ordinal.  Null when there is no room for it (lookups then walk the tree).
TreeIndex* tree_buildindex(HWND w) {
    if (auto* x = reinterpret_cast<TreeIndex*>(window_prop_get(w, WP_TREEINDEX))) return x;
    UW count = UW(SendMessageW(w, TVM_GETCOUNT, 0, 0));
    auto* x = static_cast<TreeIndex*>(std::malloc(sizeof(TreeIndex) + count * sizeof(HTREEITEM)));
    if (!x) return nullptr;
    UW i = 0;
    for (HTREEITEM h = TreeView_GetRoot(w); h && i < count; h = tree_nextitem(w, h), i++) {
        x->item[i] = h;
        TVITEMW it{};
        it.mask = TVIF_HANDLE | TVIF_PARAM;
        it.hItem = h;
        it.lParam = LPARAM(i);
        SendMessageW(w, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    }
    x->count = i;
    window_prop_setptr(w, WP_TREEINDEX, x);
    return x;
}

HTREEITEM tree_itemof(HWND w, int32_t k) {
    if (k < 0) return nullptr;
    if (TreeIndex* x = tree_buildindex(w)) return UW(k) < x->count ? x->item[k] : nullptr;
    HTREEITEM h = TreeView_GetRoot(w);
    for (int32_t i = 0; h && i < k; i++) h = tree_nextitem(w, h);
    return h;
}

intptr_t treeitem(int32_t n, int32_t k) {
    HWND w = win_ofobject(n);
    return w ? reinterpret_cast<intptr_t>(tree_itemof(w, k)) : 0;
}

int32_t treeordinal(int32_t n, intptr_t h) {
    HWND w = win_ofobject(n);
    TreeIndex* x = w && h ? tree_buildindex(w) : nullptr;
    if (!x) return -1;
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_PARAM;
    it.hItem = reinterpret_cast<HTREEITEM>(h);
    if (!SendMessageW(w, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return -1;
    // a handle of another tree, or of an item the index does not know
    return UW(it.lParam) < x->count && x->item[it.lParam] == it.hItem ? int32_t(it.lParam) : -1;
}

// The items below h (the whole tree for null): those before the item that
// follows h's own subtree.
UW tv_countitems(HWND w, HTREEITEM h) {
    if (!h) return UW(SendMessageW(w, TVM_GETCOUNT, 0, 0));
    HTREEITEM stop = nullptr;
    for (HTREEITEM p = h; p && !stop; p = treenext(w, p, TVGN_PARENT)) stop = treenext(w, p, TVGN_NEXT);
    UW k = 0;
    for (HTREEITEM c = tree_nextitem(w, h); c && c != stop; c = tree_nextitem(w, c)) k++;
    return k;
}

UW tv_level(HWND w, HTREEITEM h) {
    UW k = 0;
    while ((h = treenext(w, h, TVGN_PARENT))) k++;
    return k;
}

void setchildren(HWND w, HTREEITEM h, int children) {
    if (!h || h == TVI_ROOT) return;
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_CHILDREN;
    it.hItem = h;
    it.cChildren = children;
    SendMessageW(w, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

// Where new items come from: object n's stored vectors, or a method's.
struct TreeSource {
    int32_t n;
    ProtectedLocal* given;   // items, depth, images, selected images; null: the stored ones
    W* at(int which) const {
        if (!given) return treevec_of(n, which);
        return isref(given[which].pocket) ? P(given[which].pocket) : nullptr;
    }
};

// Items 0 to count-1 of the source inserted under parent after after (a
// run keeps its order); false when the control refused one.  Depth counts
// from the parent's children; the last inserted item at each depth is the
// parent of the next one deeper, and an item goes at most one level below
// the one before (the levels it skips have no parent to give it).
bool tree_insertitems(HWND w, const TreeSource& src, UW count, HTREEITEM parent, HTREEITEM after) {
    ProtectedLocal stack;
    protpush(&stack, A(getarray(ET_INT64, 1, count + 1)));
    auto level = [&](UW i) {
        int32_t d = treeslot_at(src.at(TV_DEPTH), i);
        return d < 0 ? UW(0) : UW(d) > count ? count : UW(d);
    };
    bool ok = true;
    bool perdepth = src.at(TV_DEPTH) && pocketcount(src.at(TV_DEPTH)) > 1;
    UW deepest = 0;   // the depth after the last item's: the deepest with a parent
    for (UW i = 0; i < count && ok; i++) {
        UW d = level(i) < deepest ? level(i) : deepest;
        UW next = perdepth && i + 1 < count && i + 1 < pocketcount(src.at(TV_DEPTH)) ? level(i + 1) : d;
        auto* parents = static_cast<int64_t*>(pdata(P(stack.pocket)));
        TVINSERTSTRUCTW in{};
        in.hParent = d == 0 ? parent : reinterpret_cast<HTREEITEM>(parents[d - 1]);
        in.hInsertAfter = after;
        in.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
        in.item.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(textitemw(src.at(TV_ITEMS), i)));
        in.item.cchTextMax = 255;
        in.item.iImage = treeslot_at(src.at(TV_IMAGE), i);
        in.item.iSelectedImage = src.at(TV_SELIMAGE) ? treeslot_at(src.at(TV_SELIMAGE), i) : in.item.iImage;
        in.item.cChildren = next > d;
        auto h = reinterpret_cast<HTREEITEM>(SendMessageW(w, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
        ok = h != nullptr;
        if (after != TVI_LAST) after = h;
        static_cast<int64_t*>(pdata(P(stack.pocket)))[d] = reinterpret_cast<int64_t>(h);
        deepest = d + 1;
    }
    protdrop(&stack);
    tree_dropindex(w);
    return ok;
}

// The new value of stored vector which (a new reference) takes object n's word.
void putvector(int32_t n, int which, W v) {
    if (!isref(v)) return;
    W& w = guiobj_at(n)[treevec_words[which]];
    if (isref(w)) _relpref(&w);
    w = v;
}

int32_t treeadd(int32_t n, int32_t a, bool children, ProtectedLocal* add) {
    HWND w = win_ofobject(n);
    if (!w) return -1;
    TreeSource src{n, add};
    W* items = src.at(TV_ITEMS);
    UW c = items && isarray(items) && ptype(items) == ET_NESTED ? pocketcount(items) : 1;
    UW total = tv_countitems(w, nullptr);
    HTREEITEM anchor = nullptr;
    UW at = 0;
    if (a >= 0 && total) {
        if (UW(a) >= total) a = int32_t(total - 1);
        anchor = tree_itemof(w, a);
        at = UW(a) + 1 + tv_countitems(w, anchor);
    }
    HTREEITEM parent = TVI_ROOT, after = TVI_FIRST;
    if (anchor && children) {
        parent = anchor;
        after = TVI_LAST;
    } else if (anchor) {
        HTREEITEM up = treenext(w, anchor, TVGN_PARENT);
        parent = up ? up : TVI_ROOT;
        after = anchor;
    }
    setchildren(w, parent, 1);
    int32_t offset = anchor ? int32_t(tv_level(w, anchor)) + children : 0;
    if (!tree_insertitems(w, src, c, parent, after)) {
        // the stored vectors stay as they were, and the control shows them again
        treeitems_set(n, nullptr);
        return TREEADD_REFUSED;
    }
    for (int which = 0; which < TV_NVECTORS; which++) {
        // a vector neither stored nor given stays absent
        if (!treevec_of(n, which) && !isref(add[which].pocket)) continue;
        putvector(n, which, treevec_spliced(which, treevec_of(n, which), total, at, src.at(which), c,
                                            which == TV_DEPTH ? offset : 0));
    }
    return int32_t(at);
}

int32_t treeimage(int32_t n, int32_t k, int32_t image) {
    HWND w = win_ofobject(n);
    HTREEITEM h = w ? tree_itemof(w, k) : nullptr;
    if (!h) return 0;
    for (int which : {TV_IMAGE, TV_SELIMAGE}) putvector(n, which, treevec_setat(treevec_of(n, which), UW(k), image));
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = h;
    it.iImage = it.iSelectedImage = image;
    return int32_t(SendMessageW(w, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
}

int32_t treedelete(int32_t n, int32_t a, bool children, int32_t count) {
    HWND w = win_ofobject(n);
    HTREEITEM anchor = w ? tree_itemof(w, a) : nullptr;
    if (!anchor) return 0;
    UW removed = 0, start = UW(a);
    if (children) {
        removed = tv_countitems(w, anchor);
        while (HTREEITEM c = treenext(w, anchor, TVGN_CHILD)) SendMessageW(w, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(c));
        setchildren(w, anchor, 0);
        start++;
    } else {
        HTREEITEM parent = treenext(w, anchor, TVGN_PARENT);
        HTREEITEM h = anchor;
        for (int32_t i = 0; i < count && h; i++) {
            HTREEITEM next = treenext(w, h, TVGN_NEXT);
            removed += 1 + tv_countitems(w, h);
            SendMessageW(w, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(h));
            h = next;
        }
        if (parent && !treenext(w, parent, TVGN_CHILD)) setchildren(w, parent, 0);
    }
    tree_dropindex(w);
    if (!removed) return 0;
    for (int which = 0; which < TV_NVECTORS; which++)
        putvector(n, which, treevec_dropped(which, treevec_of(n, which), start, removed));
    return int32_t(removed);
}

// The switches' bits of the record's flags: HasButtons, and HasLines (two
// bits: none, between items, to the root as well); Wrap, Header, its
// buttons (HasLines' bits) and AutoArrange of a ListView.
constexpr uint32_t GF_FIRSTBOOL = 0x20, GF_WRAP = 0x400, GF_HEADER = 0x800, GF_AUTOARRANGE = 0x1000;
constexpr int GF_TWOBITSHIFT = 7;

// Only the bits of the switch given change.
void viewstyle(int32_t n, int prop) {
    HWND w = win_ofobject(n);
    if (!w) return;
    uint32_t f = recflags(guirec(n));
    LONG_PTR s = GetWindowLongPtrW(w, GWL_STYLE);
    if (guirec(n)[RB_CLASS] == GC_TREEVIEW) {
        uint32_t lines = (f >> GF_TWOBITSHIFT) & 3;
        if (prop == GP_HASBUTTONS) s = f & GF_FIRSTBOOL ? s | TVS_HASBUTTONS : s & ~LONG_PTR(TVS_HASBUTTONS);
        if (prop == GP_HASLINES) {
            s &= ~LONG_PTR(TVS_HASLINES | TVS_LINESATROOT);
            if (f & GF_FIRSTBOOL) s |= TVS_HASBUTTONS;
            if (lines >= 1) s |= TVS_HASLINES;
            if (lines >= 2) s |= TVS_LINESATROOT;
        }
    } else {
        s &= ~LONG_PTR(LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER | LVS_NOLABELWRAP | LVS_AUTOARRANGE);
        if (!(f & GF_HEADER)) s |= LVS_NOCOLUMNHEADER;
        if (!((f >> GF_TWOBITSHIFT) & 3)) s |= LVS_NOSORTHEADER;
        if (!(f & GF_WRAP)) s |= LVS_NOLABELWRAP;
        if (f & GF_AUTOARRANGE) s |= LVS_AUTOARRANGE;
    }
    SetWindowLongPtrW(w, GWL_STYLE, s);
    InvalidateRect(w, nullptr, TRUE);
}

}  // namespace

bool treeitems_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    TreeView_SetImageList(w, imagelist_named(guiobj_at(n)[IMAGELISTS_WORD], 0), TVSIL_NORMAL);
    SendMessageW(w, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    tree_dropindex(w);
    TreeSource src{n, nullptr};
    bool ok = true;
    if (UW count = textitemcount(src.at(TV_ITEMS))) ok = tree_insertitems(w, src, count, TVI_ROOT, TVI_LAST);
    SendMessageW(w, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(w, nullptr, TRUE);
    return ok;
}

bool treesel_get(int32_t n, W* out) {
    HWND w = win_ofobject(n);
    if (!w) return true;
    LRESULT count = SendMessageW(w, TVM_GETCOUNT, 0, 0);
    HTREEITEM h = TreeView_GetRoot(w);
    putword(*out, selmarks(UW(count < 0 ? 0 : count), [w, &h](UW) {
        bool on = h && (SendMessageW(w, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(h), TVIS_SELECTED) & TVIS_SELECTED);
        if (h) h = tree_nextitem(w, h);
        return on;
    }));
    return true;
}

bool treesel_set(int32_t n, W*) {
    HWND w = win_ofobject(n);
    if (!isref(textprop_stored(n, OSI_SELITEMS)) || !w) return true;
    UW i = 0;
    for (HTREEITEM h = TreeView_GetRoot(w); h; h = tree_nextitem(w, h), i++) {
        // read again for each item: a window procedure may move the marks
        W v = textprop_stored(n, OSI_SELITEMS);
        if (!isref(v)) break;
        bool on = pock_intat(P(v), i, 0) != 0;
        TVITEMW it{};
        it.mask = TVIF_STATE | TVIF_HANDLE;
        it.hItem = h;
        it.stateMask = TVIS_SELECTED;
        it.state = on ? TVIS_SELECTED : 0;
        SendMessageW(w, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
        if (on) SendMessageW(w, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(h));
    }
    return true;
}

void treeview_install() {
    guisvc.treeitem = treeitem;
    guisvc.treeordinal = treeordinal;
    guisvc.treeadd = treeadd;
    guisvc.treedelete = treedelete;
    guisvc.treeimage = treeimage;
    guisvc.viewstyle = viewstyle;
}
