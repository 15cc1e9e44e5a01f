// Items of lists, combo boxes, tree views and list views on their real
// controls: what each control shows after Items, Depth and the methods that
// add and delete tree items, the stored values read back, a control that
// refuses an entry, report columns and the item events of mouse buttons.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/items_win32.h"
#include "controls/textpropop.h"
#include "graphics/imageobjs_win32.h"
#include "guiobj/guiqueue.h"
#include "guiwinfixture.h"
#include "memory/collect.h"

namespace {

using GuiItems = GuiWindowFixture;

std::wstring listentry(HWND w, bool combo, int i) {
    wchar_t text[256] = {};
    SendMessageW(w, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
    return text;
}
std::vector<std::wstring> listentries(HWND w, bool combo) {
    std::vector<std::wstring> v;
    LRESULT n = SendMessageW(w, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) v.push_back(listentry(w, combo, i));
    return v;
}

// A case's APL text, as the name of its failures.
std::string label(const char32_t* s) { return std::string(s, s + std::char_traits<char32_t>::length(s)); }

// A control that refuses the entry "refuse".
WNDPROC original;
LRESULT CALLBACK refuser(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if ((m == LB_ADDSTRING || m == CB_ADDSTRING) && lp && std::wstring(reinterpret_cast<const wchar_t*>(lp)) == L"refuse")
        return m == LB_ADDSTRING ? LB_ERR : CB_ERR;
    return CallWindowProcW(original, w, m, wp, lp);
}

// The tree's items in depth-first order, each as its text and its depth.
struct TreeRow {
    std::wstring text;
    int depth;
    bool children;
    bool operator==(const TreeRow&) const = default;
};
void treerows(HWND t, HTREEITEM h, int depth, std::vector<TreeRow>* out) {
    for (; h; h = TreeView_GetNextSibling(t, h)) {
        wchar_t text[64] = {};
        TVITEMW it{};
        it.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_HANDLE;
        it.hItem = h;
        it.pszText = text;
        it.cchTextMax = 64;
        TreeView_GetItem(t, &it);
        out->push_back({text, depth, it.cChildren != 0});
        treerows(t, TreeView_GetChild(t, h), depth + 1, out);
    }
}
std::vector<TreeRow> treerows(HWND t) {
    std::vector<TreeRow> v;
    treerows(t, TreeView_GetRoot(t), 0, &v);
    return v;
}

TEST_F(GuiItems, SortingListsGiveTheirOrderBack) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    struct Case {
        const char32_t* make;
        bool combo;
        const char32_t* items;   // what Items reads afterwards
    };
    const Case cases[] = {
        {U"'F.L'⎕WC'List'('SortItems' 1)('Items'('pear' 'apple' 'fig'))", false, U"'apple' 'fig' 'pear'"},
        {U"'F.L'⎕WC'List'('SortItems' 1)('Items'(3 5⍴'pear applefig  '))", false, U"3 5⍴'applefig  pear '"},
        {U"'F.L'⎕WC'Combo'('Items'('pear' 'apple' 'fig'))", true, U"'pear' 'apple' 'fig'"},
        // without SortItems the order is the one given
        {U"'F.L'⎕WC'List'('Items'('pear' 'apple' 'fig'))", false, U"'pear' 'apple' 'fig'"},
    };
    for (const Case& c : cases) {
        run(c.make);
        std::vector<std::wstring> shown = listentries(windowof("F.L"), c.combo);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_TRUE(holds(U"F.L.Items≡" + std::u32string(c.items))) << std::string(c.make, c.make + 40);
        bool sorted = std::u32string(c.make).find(U"SortItems") != std::u32string::npos;
        EXPECT_EQ(shown[0], sorted ? L"apple" : L"pear");
        EXPECT_EQ(shown[2].substr(0, 4), sorted ? L"pear" : L"fig");
    }
    // given again by ⎕WS
    run(U"'F.L'⎕WC'List'('SortItems' 1)");
    run(U"F.L.Items←'kiwi' 'date'");
    EXPECT_TRUE(holds(U"F.L.Items≡'date' 'kiwi'"));
    EXPECT_EQ(listentries(windowof("F.L"), false), (std::vector<std::wstring>{L"date", L"kiwi"}));
}

TEST_F(GuiItems, AComboExShowsItsItems) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.C'⎕WC'ComboEx'('Items'('red' 'green' 'blue'))");
    HWND c = windowof("F.C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), 3);
    // the control asks its parent for an entry's text (leaving its identifier
    // out, as Wine's does), answered from Items within the buffer it gives
    auto asked = [c](int i, int room) {
        wchar_t text[16] = {};
        NMCOMBOBOXEXW d{};
        d.hdr.hwndFrom = c;
        d.hdr.code = CBEN_GETDISPINFOW;
        d.ceItem.mask = CBEIF_TEXT | CBEIF_INDENT;
        d.ceItem.iItem = i;
        d.ceItem.pszText = text;
        d.ceItem.cchTextMax = room;
        d.ceItem.iIndent = 7;
        SendMessageW(GetParent(c), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&d));
        EXPECT_EQ(d.ceItem.iIndent, 0);
        return std::wstring(text);
    };
    EXPECT_EQ(asked(1, 16), L"green");
    EXPECT_EQ(asked(2, 16), L"blue");
    EXPECT_EQ(asked(1, 3), L"gr");
    run(U"F.C.Items←'one' 'two'");
    EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(asked(1, 16), L"two");
    // and for its indent, from Indents (an item beyond them not indented)
    auto indent = [&c](int i) {
        NMCOMBOBOXEXW d{};
        d.hdr.hwndFrom = c;
        d.hdr.code = CBEN_GETDISPINFOW;
        d.ceItem.mask = CBEIF_INDENT;
        d.ceItem.iItem = i;
        d.ceItem.iIndent = 7;
        SendMessageW(GetParent(c), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&d));
        return d.ceItem.iIndent;
    };
    run(U"F.C.Indents←,3");
    EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), 2) << "the entries are there again";
    EXPECT_EQ(indent(0), 3);
    EXPECT_EQ(indent(1), 0);
    run(U"'F.C'⎕WC'ComboEx'('Items'('one' 'two' 'three'))('Indents' 2 0 5)");
    c = windowof("F.C");
    EXPECT_EQ(indent(0), 2);
    EXPECT_EQ(indent(1), 0);
    EXPECT_EQ(indent(2), 5);
    EXPECT_EQ(runquiet(U"F.C.Indents←¯1"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(indent(2), 5) << "a refused Indents keeps the old";

    // the field's text typed chooses the entry it matches best
    run(U"'F.C'⎕WC'ComboEx'('Style' 'DropEdit')('Items'('apple' 'banana' 'bandana'))");
    c = windowof("F.C");
    HWND edit = reinterpret_cast<HWND>(SendMessageW(c, CBEM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    struct Typed {
        const wchar_t* text;
        LRESULT chosen;
    };
    const Typed typed[] = {{L"BAND", 2}, {L"ap", 0}, {L"bana", 1}, {L"zz", 1}};   // no match: unchanged
    for (const Typed& t : typed) {
        SetWindowTextW(edit, t.text);
        SendMessageW(GetParent(c), WM_COMMAND, MAKEWPARAM(0, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(c));
        EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), t.chosen) << std::string(t.text, t.text + 2);
    }
}

// A ComboEx shows the first ImageList of its ImageListObj: its entries ask
// for their images, answered from ImageIndex and SelImageIndex.
TEST_F(GuiItems, AComboExShowsTheImagesOfItsImageList) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'IA'⎕WC'ImageList'('Size' 16 16) ⋄ 'IB'⎕WC'ImageList'('Size' 16 16)");
    run(U"'F.C'⎕WC'ComboEx'('Items'('red' 'green' 'blue'))('ImageListObj' 'IA')('ImageIndex' 2 0 1)");
    HWND c = windowof("F.C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(c, CBEM_GETIMAGELIST, 0, 0)), imagelist_handle(objectnamed("IA")));
    auto images = [c](int i) {
        NMCOMBOBOXEXW d{};
        d.hdr.hwndFrom = c;
        d.hdr.code = CBEN_GETDISPINFOW;
        d.ceItem.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        d.ceItem.iItem = i;
        d.ceItem.iImage = d.ceItem.iSelectedImage = 99;
        SendMessageW(GetParent(c), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&d));
        return std::pair<int, int>(d.ceItem.iImage, d.ceItem.iSelectedImage);
    };
    using I = std::pair<int, int>;
    // without SelImageIndex an entry is selected with its own image
    EXPECT_EQ(images(0), (I{2, 2}));
    EXPECT_EQ(images(2), (I{1, 1}));
    run(U"F.C.SelImageIndex←5 6 7");
    EXPECT_EQ(images(1), (I{0, 6}));
    EXPECT_TRUE(holds(U"(2 0 1)(5 6 7)≡'F.C'⎕WG'ImageIndex' 'SelImageIndex'"));
    run(U"'F.C'⎕WS'ImageListObj' 'IB'");
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(c, CBEM_GETIMAGELIST, 0, 0)), imagelist_handle(objectnamed("IB")));
    EXPECT_TRUE(holds(U"'IB'≡'F.C'⎕WG'ImageListObj'"));
    EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), 3) << "the entries are there again";
    EXPECT_EQ(runquiet(U"F.C.ImageIndex←'x'"), uint32_t(ERR_DOMAIN));
}

TEST_F(GuiItems, ARefusedFillPutsTheOldItemsBack) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    for (const char32_t* cls : {U"List", U"Combo"}) {
        bool combo = std::u32string(cls) == U"Combo";
        run(U"'F.L'⎕WC'" + std::u32string(cls) + U"'('Items'(,¨'ab'))");
        HWND w = windowof("F.L");
        original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(refuser)));
        EXPECT_EQ(runquiet(U"F.L.Items←(,'x') 'refuse' (,'y')"), ERR_LIMIT);
        EXPECT_TRUE(holds(U"F.L.Items≡,¨'ab'"));
        EXPECT_EQ(listentries(w, combo), (std::vector<std::wstring>{L"a", L"b"})) << "the control shows them again";
        run(U"F.L.Items←,¨'xy'");
        EXPECT_EQ(listentries(w, combo), (std::vector<std::wstring>{L"x", L"y"}));
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    }
}

// New Items take the control's selection with its old entries: the stored
// SelItems, which a saved workspace holds, follow at once.
TEST_F(GuiItems, NewItemsBringTheStoredSelItemsUpToDate) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    for (const char32_t* cls : {U"List", U"Combo"}) {
        run(U"'F.L'⎕WC'" + std::u32string(cls) + U"'('Items'(,¨'abc'))('SelItems' 0 1 0)");
        run(U"F.L.Items←,¨'wxyz'");
        W sel = textprop_stored(objectnamed("F.L"), OSI_SELITEMS);
        ASSERT_TRUE(isref(sel)) << label(cls);
        EXPECT_EQ(pocketcount(P(sel)), 4u) << label(cls);
        for (UW i = 0; i < pocketcount(P(sel)); i++) EXPECT_EQ(pock_intat(P(sel), i, 1), 0) << label(cls) << i;
    }
}

// A control that refuses every inserted entry.
LRESULT CALLBACK insertrefuser(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return m == LB_INSERTSTRING ? LB_ERRSPACE : CallWindowProcW(original, w, m, wp, lp);
}

// An entry dragged within a list box moves (or is copied) to directly after
// the entry it was dropped on, both in the window and in Items.
TEST_F(GuiItems, DraggedEntriesMoveInTheListAndItsItems) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    struct Case {
        const char32_t* items;
        int32_t from, to;
        bool copy;
        int32_t code;
        std::vector<std::wstring> shown;   // the entries afterwards
        const char32_t* after;             // Items afterwards
    };
    using V = std::vector<std::wstring>;
    const Case cases[] = {
        {U"⍕¨⍳5", 4, 1, false, 1, V{L"0", L"1", L"4", L"2", L"3"}, U"⍕¨0 1 4 2 3"},
        {U"⍕¨⍳5", 1, 3, false, 1, V{L"0", L"2", L"3", L"1", L"4"}, U"⍕¨0 2 3 1 4"},
        {U"⍕¨⍳5", 0, 4, true, 1, V{L"0", L"1", L"2", L"3", L"4", L"0"}, U"⍕¨0 1 2 3 4 0"},
        {U"⍕¨⍳5", 3, 0, true, 1, V{L"0", L"3", L"1", L"2", L"3", L"4"}, U"⍕¨0 3 1 2 3 4"},
        // beyond the last entry is the last; onto itself changes nothing
        {U"⍕¨⍳5", 0, 99, false, 1, V{L"1", L"2", L"3", L"4", L"0"}, U"⍕¨1 2 3 4 0"},
        {U"⍕¨⍳5", 2, 2, false, 1, V{L"0", L"1", L"2", L"3", L"4"}, U"⍕¨⍳5"},
        // no such entry: nothing is done
        {U"⍕¨⍳5", 5, 0, false, 0, V{L"0", L"1", L"2", L"3", L"4"}, U"⍕¨⍳5"},
        {U"⍕¨⍳5", -1, 0, true, 0, V{L"0", L"1", L"2", L"3", L"4"}, U"⍕¨⍳5"},
        {U"⍕¨⍳5", 1, -1, false, 0, V{L"0", L"1", L"2", L"3", L"4"}, U"⍕¨⍳5"},
        // one simple Items is one entry that has nowhere to go
        {U"'abc'", 0, 0, false, 1, V{L"abc"}, U"'abc'"},
    };
    for (const Case& c : cases) {
        run(U"⎕IO←0 ⋄ 'F.L'⎕WC'List'('Items'(" + std::u32string(c.items) + U"))");
        int32_t n = objectnamed("F.L");
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << (c.copy ? " copied" : " moved"));
        EXPECT_EQ(draglist_move(n, c.from, c.to, c.copy), c.code);
        EXPECT_EQ(listentries(windowof("F.L"), false), c.shown);
        EXPECT_TRUE(holds(U"F.L.Items≡" + std::u32string(c.after)));
    }
    // a control that refuses the entry shows the Items kept, unchanged
    HWND w = windowof("F.L");
    run(U"F.L.Items←⍕¨⍳3");
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(insertrefuser)));
    EXPECT_EQ(draglist_move(objectnamed("F.L"), 0, 2, false), 0);
    EXPECT_EQ(listentries(w, false), (std::vector<std::wstring>{L"0", L"1", L"2"}));
    EXPECT_TRUE(holds(U"F.L.Items≡⍕¨⍳3"));
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    run(U"⎕IO←1");
}

TEST_F(GuiItems, TreeItemsByDepthAddedAndDeleted) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    const char32_t* make = U"'F.T'⎕WC'TreeView'('Items'(,¨'abcd'))('Depth' 0 1 1 0)('ImageIndex' 1 2 3 4)"
                           U"('SelImageIndex' 5 6 7 8)";
    run(make);
    HWND t = windowof("F.T");
    ASSERT_NE(t, nullptr);
    using R = std::vector<TreeRow>;
    EXPECT_EQ(treerows(t), (R{{L"a", 0, true}, {L"b", 1, false}, {L"c", 1, false}, {L"d", 0, false}}));
    EXPECT_TRUE(holds(U"0 1 1 0≡F.T.Depth"));
    // two children for a, after c, with their depth from a
    EXPECT_TRUE(holds(U"4≡F.T.AddChildren 1 (,¨'ef') (0 0)"));
    EXPECT_EQ(treerows(t), (R{{L"a", 0, true}, {L"b", 1, false}, {L"c", 1, false}, {L"e", 1, false},
                              {L"f", 1, false}, {L"d", 0, false}}));
    EXPECT_TRUE(holds(U"0 1 1 1 1 0≡F.T.Depth"));
    EXPECT_TRUE(holds(U"(,¨'abcefd')≡F.T.Items"));
    EXPECT_TRUE(holds(U"1 2 3 0 0 4≡F.T.ImageIndex"));
    // the items are found by number through the index made again
    EXPECT_TRUE(holds(U"1≡2⎕NQ'F.T' 'GetParentItem' 5"));
    EXPECT_TRUE(holds(U"0≡2⎕NQ'F.T' 'GetParentItem' 6"));
    // items after an item, at its level
    EXPECT_TRUE(holds(U"3≡F.T.AddItems 2 (,⊂,'g') (,0)"));
    EXPECT_EQ(treerows(t)[2], (TreeRow{L"g", 1, false}));
    EXPECT_TRUE(holds(U"0 1 1 1 1 1 0≡F.T.Depth"));

    // an item's image is shown and kept, its selected image with it
    run(U"F.T.SetItemImage 2 9");
    EXPECT_TRUE(holds(U"1 8 0 3 0 0 4≡F.T.ImageIndex"));
    EXPECT_TRUE(holds(U"5 8 0 7 0 0 8≡F.T.SelImageIndex"));
    TVITEMW im{};
    im.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    im.hItem = TreeView_GetChild(t, TreeView_GetRoot(t));
    TreeView_GetItem(t, &im);
    EXPECT_EQ(im.iImage, 8) << "from ⎕IO";
    EXPECT_EQ(im.iSelectedImage, 8);
    EXPECT_TRUE(holds(U"¯1≡F.T.SetItemImage 0 1"));

    // deleting a removes its children too, from all four vectors
    run(make);
    t = windowof("F.T");
    EXPECT_TRUE(holds(U"3≡F.T.DeleteItems 1 1"));
    EXPECT_EQ(treerows(t), (R{{L"d", 0, false}}));
    EXPECT_TRUE(holds(U"(,⊂,'d')≡F.T.Items"));
    EXPECT_TRUE(holds(U"(,0)≡F.T.Depth"));
    EXPECT_TRUE(holds(U"(,4)≡F.T.ImageIndex"));
    EXPECT_TRUE(holds(U"(,8)≡F.T.SelImageIndex"));
    EXPECT_TRUE(holds(U"0≡F.T.DeleteItems 5 1")) << "no such item";

    // DeleteChildren leaves the item without a button
    run(make);
    t = windowof("F.T");
    EXPECT_TRUE(holds(U"2≡F.T.DeleteChildren 1"));
    EXPECT_EQ(treerows(t), (R{{L"a", 0, false}, {L"d", 0, false}}));
    EXPECT_TRUE(holds(U"0 0≡F.T.Depth"));

    // Items and Depth given together fill the tree once with both, in either order
    run(U"'F.T'⎕WS('Depth' 0 1)('Items'(,¨'xy'))");
    EXPECT_EQ(treerows(t), (R{{L"x", 0, true}, {L"y", 1, false}}));
    run(U"'F.T'⎕WS('Items'(,¨'pqr'))('Depth' 0 0 1)");
    EXPECT_EQ(treerows(t), (R{{L"p", 0, false}, {L"q", 0, true}, {L"r", 1, false}}));
    // an edited label goes into Items too, copied: a variable holding them keeps its own
    run(U"K←F.T.Items");
    run(U"2⎕NQ'F.T' 'EndEditLabel' 2 'Qu'");
    EXPECT_TRUE(holds(U"(,¨'p' 'Qu' 'r')≡F.T.Items"));
    EXPECT_TRUE(holds(U"K≡,¨'pqr'"));
    EXPECT_EQ(treerows(t)[1].text, L"Qu");
    // a depth that skips a level is refused
    EXPECT_EQ(runquiet(U"F.T.AddItems 1 (,¨'uv') (0 2)"), ERR_DOMAIN);
    EXPECT_EQ(treerows(t).size(), 3u);
    // a Depth that skips levels puts an item at most one below the one before
    run(U"'F.T'⎕WS('Items'(,¨'pqr'))('Depth' 0 3 1)");
    EXPECT_EQ(treerows(t), (R{{L"p", 0, true}, {L"q", 1, false}, {L"r", 1, false}}));
    run(U"'F.T'⎕WS('Items'(,¨'pq'))('Depth' 2 0)");
    EXPECT_EQ(treerows(t), (R{{L"p", 0, false}, {L"q", 0, false}}));
}

// A tree control that refuses the item "refuse".
LRESULT CALLBACK treerefuser(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == TVM_INSERTITEMW && lp) {
        auto* in = reinterpret_cast<const TVINSERTSTRUCTW*>(lp);
        if (in->item.pszText && std::wstring(in->item.pszText) == L"refuse") return 0;
    }
    return CallWindowProcW(original, w, m, wp, lp);
}

// Items the control refuses leave the stored vectors as they were and the
// control showing them, as a refused fill does.
TEST_F(GuiItems, ARefusedTreeAddKeepsTheStoredItems) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.T'⎕WC'TreeView'('Items'(,¨'abcd'))('Depth' 0 1 1 0)('ImageIndex' 1 2 3 4)('SelImageIndex' 5 6 7 8)");
    HWND t = windowof("F.T");
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(t, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(treerefuser)));
    using R = std::vector<TreeRow>;
    const R shown{{L"a", 0, true}, {L"b", 1, false}, {L"c", 1, false}, {L"d", 0, false}};
    // the refused item second, after one the control took
    for (const char32_t* add : {U"F.T.AddChildren 1 ('x' 'refuse') (0 0) (9 9)", U"F.T.AddItems 4 (,⊂'refuse')"}) {
        EXPECT_EQ(runquiet(add), ERR_LIMIT) << label(add);
        EXPECT_EQ(treerows(t), shown) << label(add);
        EXPECT_TRUE(holds(U"(,¨'abcd')≡F.T.Items"));
        EXPECT_TRUE(holds(U"0 1 1 0≡F.T.Depth"));
        EXPECT_TRUE(holds(U"1 2 3 4≡F.T.ImageIndex"));
        EXPECT_TRUE(holds(U"5 6 7 8≡F.T.SelImageIndex"));
    }
    // and then takes what it accepts
    EXPECT_TRUE(holds(U"4≡F.T.AddChildren 1 (,⊂'e') (,0)"));
    EXPECT_TRUE(holds(U"0 1 1 1 0≡F.T.Depth"));
    SetWindowLongPtrW(t, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
}

TEST_F(GuiItems, ListViewColumnsAndItemEvents) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.V'⎕WC'ListView'('Size' 200 300)('View' 'Report')('ColTitles'('One' 'Two' 'Three'))"
        U"('Items'('alpha' 'beta'))('Event' 'ItemDown' 1)");
    HWND v = windowof("F.V");
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 4; i++) {
        wchar_t title[16] = {};
        LVCOLUMNW c{};
        c.mask = LVCF_WIDTH | LVCF_TEXT;
        c.pszText = title;
        c.cchTextMax = 16;
        bool got = SendMessageW(v, LVM_GETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&c));
        EXPECT_EQ(got, i < 3) << "three columns";
        if (!got) continue;
        EXPECT_EQ(c.cx, 100) << i;
        EXPECT_STREQ(title, i == 0 ? L"One" : i == 1 ? L"Two" : L"Three");
    }
    EXPECT_EQ(SendMessageW(v, LVM_GETITEMCOUNT, 0, 0), 2);
    // column 0 stays on the left whatever its alignment says
    for (const char32_t* a : {U"'Left' 'Right' 'Centre'", U"'Right' 'Right' 'Center'"}) {
        run(U"F.V.ColTitleAlign←" + std::u32string(a));
        EXPECT_TRUE(holds(U"F.V.ColTitleAlign≡" + std::u32string(a)));
        const int want[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
        for (int i = 0; i < 3; i++) {
            LVCOLUMNW c{};
            c.mask = LVCF_FMT;
            SendMessageW(v, LVM_GETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&c));
            EXPECT_EQ(c.fmt & LVCFMT_JUSTIFYMASK, want[i]) << i;
        }
    }
    EXPECT_EQ(runquiet(U"F.V.ColTitleAlign←'Left' 'Sideways'"), ERR_DOMAIN);
    EXPECT_EQ(GetWindowLongPtrW(v, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_TRUE(holds(U"'Report'≡F.V.View"));
    run(U"F.V.View←'List'");
    EXPECT_EQ(GetWindowLongPtrW(v, GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);
    EXPECT_EQ(runquiet(U"F.V.View←'Wide'"), ERR_DOMAIN);
    run(U"F.V.View←'Report'");
    // a report's sub-items show ReportInfo
    run(U"F.V.ReportInfo←2 2⍴'a1' 'a2' 'b1' 'b2'");
    wchar_t text[16] = {};
    LVITEMW it{};
    it.iSubItem = 2;
    it.pszText = text;
    it.cchTextMax = 16;
    SendMessageW(v, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&it));
    EXPECT_STREQ(text, L"b2");
    // and their cells the images of ReportImageIndex, less ⎕IO, none beyond it
    auto cellimage = [v](int item, int sub) {
        LVITEMW c{};
        c.mask = LVIF_IMAGE;
        c.iItem = item;
        c.iSubItem = sub;
        c.iImage = 99;
        SendMessageW(v, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&c));
        return c.iImage;
    };
    EXPECT_EQ(cellimage(0, 2), -1) << "none given";
    run(U"F.V.ReportImageIndex←1 2⍴3 4");
    EXPECT_TRUE(SendMessageW(v, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_SUBITEMIMAGES);
    struct Cell {
        int item, sub, image;
    };
    const Cell cells[] = {{0, 1, 2}, {0, 2, 3}, {1, 1, -1}, {1, 2, -1}};
    for (const Cell& c : cells) EXPECT_EQ(cellimage(c.item, c.sub), c.image) << c.item << " " << c.sub;
    it.iSubItem = 2;
    SendMessageW(v, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&it));
    EXPECT_STREQ(text, L"b2") << "the texts stay";
    run(U"F.V.ReportImageIndex←0 0⍴0");
    EXPECT_EQ(cellimage(0, 2), -1);
    // the cells are drawn on the colours of ReportBCol, one per column
    auto drawn = [v](DWORD stage, int sub, COLORREF* back) {
        NMLVCUSTOMDRAW d{};
        d.nmcd.hdr.hwndFrom = v;
        d.nmcd.hdr.idFrom = UINT_PTR(GetDlgCtrlID(v));
        d.nmcd.hdr.code = NM_CUSTOMDRAW;
        d.nmcd.dwDrawStage = stage;
        d.iSubItem = sub;
        d.clrTextBk = RGB(1, 2, 3);
        LRESULT r = SendMessageW(GetParent(v), WM_NOTIFY, d.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&d));
        if (back) *back = d.clrTextBk;
        return r;
    };
    EXPECT_EQ(drawn(CDDS_PREPAINT, 0, nullptr), CDRF_DODEFAULT) << "without ReportBCol";
    run(U"F.V.ReportBCol←(255 0 0)(0 0 255)");
    EXPECT_EQ(drawn(CDDS_PREPAINT, 0, nullptr), CDRF_NOTIFYITEMDRAW);
    EXPECT_EQ(drawn(CDDS_ITEMPREPAINT, 0, nullptr), CDRF_NOTIFYSUBITEMDRAW);
    struct Back {
        int sub;
        COLORREF colour;
    };
    const Back backs[] = {{0, RGB(255, 0, 0)}, {1, RGB(0, 0, 255)}, {2, CLR_DEFAULT}};
    for (const Back& b : backs) {
        COLORREF c = 0;
        EXPECT_EQ(drawn(CDDS_ITEMPREPAINT | CDDS_SUBITEM, b.sub, &c), CDRF_NEWFONT) << b.sub;
        EXPECT_EQ(c, b.colour) << b.sub;
    }
    run(U"F.V.ReportBCol←0 255 0");
    COLORREF all = 0;
    drawn(CDDS_ITEMPREPAINT | CDDS_SUBITEM, 2, &all);
    EXPECT_EQ(all, RGB(0, 255, 0)) << "one colour for every column";

    run(U"2⎕NQ'F.V' 'EndEditLabel' 1 'first'");
    EXPECT_TRUE(holds(U"'first' 'beta'≡F.V.Items"));

    // a click on an item posts ItemDown with the item; one on no item nothing
    RECT r{};
    r.left = LVIR_LABEL;
    ASSERT_TRUE(SendMessageW(v, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    struct Case {
        LPARAM at;
        int64_t item;   // -1: nothing queued
    };
    const Case cases[] = {{MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2), 1}, {MAKELPARAM(250, 180), -1}};
    for (const Case& k : cases) {
        while (W rec = evq_take(true)) _relpref(&rec);
        // the control's tracking of the press ends at the release waiting for it
        PostMessageW(v, WM_LBUTTONUP, 0, k.at);
        SendMessageW(v, WM_LBUTTONDOWN, MK_LBUTTON, k.at);
        W rec = evq_take(false);
        int32_t event = isref(rec) ? evrec_desc(P(rec))->event : 0;
        if (k.item < 0) {
            EXPECT_NE(event, 340) << "no ItemDown off the items";
        } else {
            ASSERT_EQ(event, 340);
            EXPECT_EQ(evrec_desc(P(rec))->arg[0], k.item);
            EXPECT_EQ(evrec_desc(P(rec))->arg[1], 1) << "the left button";
        }
    }
    while (W rec = evq_take(true)) _relpref(&rec);
}

// A drag of item 1 from its corner plus (5, 3), its release at client
// point to queued in advance: where the item's corner goes.
POINT dragitem(HWND v, int32_t n, POINT to, bool right, bool strayup) {
    POINT corner{};
    SendMessageW(v, LVM_GETITEMPOSITION, 1, reinterpret_cast<LPARAM>(&corner));
    POINT grab{corner.x + 5, corner.y + 3};
    ClientToScreen(v, &grab);
    SetCursorPos(grab.x, grab.y);
    // a record from elsewhere, and the other button's release, end nothing
    PostMessageW(v, 2201, 0, 0x1234);
    PostMessageW(v, WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
    if (strayup) PostMessageW(v, right ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MAKELPARAM(to.x + 40, to.y + 30));
    PostMessageW(v, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    EXPECT_EQ(itemdrag(n, v, 1, right), 1);
    return {to.x - 5, to.y - 3};
}

// A tree's ImageListObj gives its normal images, a list view's its normal,
// small and state images; HeaderImageList and HeaderImageIndex give the
// header its images and sort arrows, column by column.
TEST_F(GuiItems, ImageListsAndHeaderImagesReachTheControls) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    for (const char32_t* l : {U"IA", U"IB", U"IC"}) run(U"'" + std::u32string(l) + U"'⎕WC'ImageList'('Size' 16 16)");
    auto list = [this](const char* name) { return imagelist_handle(objectnamed(name)); };
    run(U"'F.T'⎕WC'TreeView'('Items'(,¨'ab'))('ImageListObj' 'IA')");
    EXPECT_EQ(TreeView_GetImageList(windowof("F.T"), TVSIL_NORMAL), list("IA"));
    run(U"'F.T'⎕WS'ImageList' 'IB'");
    EXPECT_EQ(TreeView_GetImageList(windowof("F.T"), TVSIL_NORMAL), list("IB")) << "by the older name";
    EXPECT_TRUE(holds(U"'IB'≡'F.T'⎕WG'ImageListObj'"));

    run(U"'F.L'⎕WC'ListView'('Items'(,¨'ab'))('View' 'Report')('ColTitles'('one' 'two' 'three'))"
        U"('ImageListObj'('IA' 'IB' 'IC'))('HeaderImageList' 'IC')");
    HWND w = windowof("F.L");
    EXPECT_EQ(ListView_GetImageList(w, LVSIL_NORMAL), list("IA"));
    EXPECT_EQ(ListView_GetImageList(w, LVSIL_SMALL), list("IB"));
    EXPECT_EQ(ListView_GetImageList(w, LVSIL_STATE), list("IC"));
    EXPECT_EQ(Header_GetImageList(ListView_GetHeader(w)), list("IC"));
    EXPECT_TRUE(holds(U"('IA' 'IB' 'IC')≡'F.L'⎕WG'ImageListObj'"));
    // one list is the normal one; the others are none
    run(U"'F.L'⎕WS'ImageListObj' 'IB'");
    EXPECT_EQ(ListView_GetImageList(w, LVSIL_NORMAL), list("IB"));
    EXPECT_EQ(ListView_GetImageList(w, LVSIL_SMALL), nullptr);

    auto format = [&w](int i) {
        LVCOLUMNW c{};
        c.mask = LVCF_FMT | LVCF_IMAGE;
        SendMessageW(w, LVM_GETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&c));
        return std::pair<int, int>(c.fmt & (HDF_SORTUP | HDF_SORTDOWN | LVCFMT_IMAGE), c.fmt & LVCFMT_IMAGE ? c.iImage : -1);
    };
    using F = std::pair<int, int>;
    struct Case {
        int io;
        const char32_t* index;
        F formats[3];
    };
    const Case cases[] = {
        // from ⎕IO: an image number, then the sort arrows
        {1, U"2 ¯1 ¯2", {F{LVCFMT_IMAGE, 1}, F{HDF_SORTUP, -1}, F{HDF_SORTDOWN, -1}}},
        {0, U"¯2 0 ¯1", {F{HDF_SORTDOWN, -1}, F{LVCFMT_IMAGE, 0}, F{HDF_SORTUP, -1}}},
        // nothing below the arrows, and nothing for a column not given
        {1, U"¯5 3", {F{0, -1}, F{LVCFMT_IMAGE, 2}, F{0, -1}}},
        // a new value takes off what the old one put on
        {1, U"⍬", {F{0, -1}, F{0, -1}, F{0, -1}}},
    };
    for (const Case& c : cases) {
        run(U"⎕IO←" + std::u32string(1, U'0' + c.io) + U" ⋄ 'F.L'⎕WS'HeaderImageIndex'(" + c.index + U")");
        for (int i = 0; i < 3; i++) EXPECT_EQ(format(i), c.formats[i]) << label(c.index) << " column " << i;
        EXPECT_TRUE(holds(U"(," + std::u32string(c.index) + U")≡'F.L'⎕WG'HeaderImageIndex'"));
    }
    run(U"⎕IO←1");
    EXPECT_EQ(runquiet(U"'F.L'⎕WS'HeaderImageIndex'(2 2⍴1)"), uint32_t(ERR_RANK));
    EXPECT_EQ(runquiet(U"'F.L'⎕WS'HeaderImageIndex' 'a'"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(runquiet(U"'F.L'⎕WS'ImageListObj'('IA' 'IB' 'IC' 'IA')"), uint32_t(ERR_LENGTH));
    EXPECT_TRUE(holds(U"'IB'≡'F.L'⎕WG'ImageListObj'")) << "kept after the refusals";
    // a window made again takes them
    run(U"'F.L'⎕WC'ListView'('HeaderImageIndex' 1)('View' 'Report')('ColTitles'(,⊂'one'))('ImageListObj' 'IA')");
    EXPECT_EQ(ListView_GetImageList(windowof("F.L"), LVSIL_NORMAL), list("IA"));
    w = windowof("F.L");
    EXPECT_EQ(format(0), (F{LVCFMT_IMAGE, 0}));
    // an ImageList that goes is let go of by the controls that show it
    run(U"'F.L'⎕WS'HeaderImageList' 'IA'");
    ASSERT_EQ(ListView_GetImageList(w, LVSIL_NORMAL), list("IA"));
    run(U"⎕EX'IA' 'IB'");
    EXPECT_EQ(ListView_GetImageList(w, LVSIL_NORMAL), nullptr);
    EXPECT_EQ(Header_GetImageList(ListView_GetHeader(w)), nullptr);
    EXPECT_EQ(TreeView_GetImageList(windowof("F.T"), TVSIL_NORMAL), nullptr);
}

TEST_F(GuiItems, ListViewItemsAreDragged) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.V'⎕WC'ListView'('Size' 250 350)('View' 'SmallIcon')('Items'('alpha' 'beta' 'gamma'))");
    HWND v = windowof("F.V");
    int32_t n = objectnamed("F.V");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(itemdrag(n, v, 1, false), 0) << "without DragItems";
    run(U"F.V.DragItems←1");
    EXPECT_TRUE(holds(U"1≡F.V.DragItems"));
    struct Case {
        POINT to;
        bool right, strayup, callback;
    };
    const Case cases[] = {
        {{150, 120}, false, false, false},
        {{60, 200}, true, true, false},   // a right drag ends only at the right button's release
        {{90, 40}, false, true, true},    // with a callback the event says where, the item stays
    };
    for (const Case& c : cases) {
        run(c.callback ? U"F.V.onSetItemPosition←1" : U"F.V.onSetItemPosition←0");
        while (W rec = evq_take(true)) _relpref(&rec);
        POINT before{};
        SendMessageW(v, LVM_GETITEMPOSITION, 1, reinterpret_cast<LPARAM>(&before));
        LONG_PTR proc = GetWindowLongPtrW(v, GWLP_WNDPROC);
        POINT want = dragitem(v, n, c.to, c.right, c.strayup);
        POINT now{};
        SendMessageW(v, LVM_GETITEMPOSITION, 1, reinterpret_cast<LPARAM>(&now));
        EXPECT_EQ(GetWindowLongPtrW(v, GWLP_WNDPROC), proc) << "the control's own procedure again";
        EXPECT_EQ(GetCapture(), nullptr);
        if (c.callback) {
            W rec = evq_take(false);
            ASSERT_TRUE(isref(rec));
            const EventDesc* e = evrec_desc(P(rec));
            EXPECT_EQ(e->event, 322);
            EXPECT_EQ(e->arg[0], 1);
            EXPECT_EQ(e->arg[1], want.y);
            EXPECT_EQ(e->arg[2], want.x);
            EXPECT_EQ(e->extra, 1) << "the left button";
            EXPECT_EQ(now.x, before.x);
            EXPECT_EQ(now.y, before.y);
        } else {
            EXPECT_EQ(now.x, want.x) << c.to.x;
            EXPECT_EQ(now.y, want.y) << c.to.y;
        }
    }
    while (W rec = evq_take(true)) _relpref(&rec);
}

// A ListView's flag word starts with the bit its own shape is dragged by
// set (it is the one class with DragItems): Dragable still reads as given,
// at ⎕WC and by ⎕WS, and DragItems, kept apart, leaves it as it is.
TEST_F(GuiItems, AListViewsDragableReadsAsGiven) {
    run(U"'F'⎕WC'Form'");
    struct Case {
        const char* made;
        const char* reads;
    };
    const Case cases[] = {{"", "0"}, {"('Dragable' 0)", "0"}, {"('Dragable' 1)", "1"}, {"('Dragable' 2)", "2"},
                          {"('DragItems' 1)('Dragable' 1)", "1"}, {"('Dragable' 2)('DragItems' 0)", "2"}};
    for (const Case& k : cases) {
        run(U"'F.V'⎕WC'ListView' " + wide(k.made));
        EXPECT_TRUE(holds(U"" + wide(k.reads) + U"≡F.V.Dragable")) << k.made;
        for (const char* d : {"1", "2", "0", "2"}) {
            run(U"F.V.Dragable←" + wide(d));
            EXPECT_TRUE(holds(U"" + wide(d) + U"≡F.V.Dragable")) << k.made << " then " << d;
            run(U"F.V.DragItems←~F.V.DragItems");
            EXPECT_TRUE(holds(U"" + wide(d) + U"≡F.V.Dragable")) << k.made << " then " << d << " and DragItems";
        }
    }
}

TEST_F(GuiItems, SwitchesFollowedByTheLiveWindow) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.T'⎕WC'TreeView'('HasButtons' 0)('HasLines' 0)");
    run(U"'F.V'⎕WC'ListView'");
    struct Case {
        const char* name;
        const char32_t* set;
        uint32_t on, off;   // style bits set and cleared afterwards
    };
    const Case cases[] = {
        {"F.T", U"F.T.HasLines←2", TVS_HASLINES | TVS_LINESATROOT, TVS_HASBUTTONS},
        {"F.T", U"F.T.HasLines←1", TVS_HASLINES, TVS_LINESATROOT | TVS_HASBUTTONS},
        {"F.T", U"F.T.HasButtons←1", TVS_HASBUTTONS | TVS_HASLINES, TVS_LINESATROOT},
        {"F.T", U"F.T.HasLines←0", TVS_HASBUTTONS, TVS_HASLINES | TVS_LINESATROOT},
        {"F.T", U"F.T.HasButtons←0", 0, TVS_HASBUTTONS | TVS_HASLINES},
        {"F.V", U"F.V.Wrap←1", 0, LVS_NOLABELWRAP},
        {"F.V", U"F.V.Wrap←0", LVS_NOLABELWRAP, 0},
        {"F.V", U"F.V.AutoArrange←1", LVS_AUTOARRANGE, 0},
        {"F.V", U"F.V.AutoArrange←0", 0, LVS_AUTOARRANGE},
    };
    for (const Case& c : cases) {
        run(c.set);
        uint32_t s = styleof(c.name);
        EXPECT_EQ(s & c.on, c.on) << std::string(c.set, c.set + 16);
        EXPECT_EQ(s & c.off, 0u) << std::string(c.set, c.set + 16);
    }
    EXPECT_TRUE(holds(U"0≡F.T.HasButtons"));
    EXPECT_TRUE(holds(U"0≡F.V.Wrap"));
}

// A control that answers 0 to every group message, as Wine's does, counting
// the groups it is asked to remove.
int removals;
LRESULT CALLBACK groupless(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == LVM_REMOVEGROUP) removals++;
    if (m >= LVM_INSERTGROUP && m <= LVM_ISGROUPVIEWENABLED) return 0;
    return CallWindowProcW(original, w, m, wp, lp);
}

TEST_F(GuiItems, ListViewGroupsAreCheckedAndRemovedWithinTheirNumber) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    const char32_t* groups = U"('Fruit' (1 2) 9 0 '')('Veg' (,3) 9 0 '')";
    EXPECT_EQ(runquiet(U"'F.V'⎕WC'ListView'('Items'('apple' 'pear' 'leek'))('ItemGroups'(⊂'Fruit' (1 2) (,9) 0 ''))"),
              ERR_RANK);
    EXPECT_EQ(objectnamed("F.V"), 0) << "no list made";
    run(U"'F.V'⎕WC'ListView'('Items'('apple' 'pear' 'leek'))");
    HWND v = windowof("F.V");
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(v, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(groupless)));
    run(U"F.V.ItemGroups←" + std::u32string(groups));
    EXPECT_TRUE(holds(U"0=≢F.V.ItemGroups")) << "a control without groups has none to read back";
    removals = 0;
    run(U"F.V.ItemGroups←⊂'All' (1 2 3)");
    EXPECT_EQ(removals, 2) << "the two groups given before, not ids without end";
    // refused values keep the groups there were
    struct Case {
        const char32_t* set;
        uint32_t error;
    };
    const Case cases[] = {
        {U"F.V.ItemGroups←⊂'All' (1 2 3) 9 0 '' 'sixth'", ERR_DOMAIN},
        {U"F.V.ItemGroups←⊂'All' (1 2 3) (,9)", ERR_RANK},
        {U"F.V.ItemGroupMetrics←(255 0 0)(0 0 255)(1 2 3 4)(5 6)", ERR_LENGTH},
    };
    for (const Case& c : cases) EXPECT_EQ(runquiet(c.set), c.error) << std::string(c.set, c.set + 30);
    run(U"F.V.ItemGroupMetrics←((255 0 0)(0 0 255)) (1 2 3 4)");
    SetWindowLongPtrW(v, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
}

// A control that keeps groups, their metrics and each item's group as one
// of version 6 does (Wine's list view has none of them).
struct FakeGroup {
    std::wstring header, footer;
    UINT align, state;
    int id;
};
std::vector<FakeGroup> fakegroups;
std::vector<int> itemgroups;
bool groupview;
LVGROUPMETRICS fakemetrics;

LRESULT CALLBACK grouped(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto* g = reinterpret_cast<LVGROUP*>(lp);
    auto* it = reinterpret_cast<LVITEMW*>(lp);
    auto find = [](int id) {
        for (auto i = fakegroups.begin(); i != fakegroups.end(); ++i)
            if (i->id == id) return i;
        return fakegroups.end();
    };
    switch (m) {
    case LVM_ENABLEGROUPVIEW: groupview = wp; return 1;
    case LVM_ISGROUPVIEWENABLED: return groupview;
    case LVM_REMOVEGROUP: {
        auto at = find(int(wp));
        if (at == fakegroups.end()) return -1;
        fakegroups.erase(at);
        return LRESULT(wp);
    }
    case LVM_INSERTGROUP:
        fakegroups.push_back({g->mask & LVGF_HEADER ? g->pszHeader : L"", g->mask & LVGF_FOOTER ? g->pszFooter : L"",
                              g->mask & LVGF_ALIGN ? g->uAlign : 0, g->mask & LVGF_STATE ? g->state : 0, g->iGroupId});
        return LRESULT(fakegroups.size() - 1);
    case LVM_GETGROUPINFO: {
        auto at = find(int(wp));
        if (at == fakegroups.end()) return -1;
        if (g->mask & LVGF_HEADER) lstrcpynW(g->pszHeader, at->header.c_str(), g->cchHeader);
        if (g->mask & LVGF_FOOTER) lstrcpynW(g->pszFooter, at->footer.c_str(), g->cchFooter);
        if (g->mask & LVGF_ALIGN) g->uAlign = at->align;
        if (g->mask & LVGF_STATE) g->state = at->state;
        return LRESULT(wp);
    }
    case LVM_DELETEALLITEMS: itemgroups.clear(); break;
    case LVM_SETITEMW:
        if (it->mask != LVIF_GROUPID) break;
        if (it->iItem >= 0 && it->iItem < 100) {
            if (itemgroups.size() <= size_t(it->iItem)) itemgroups.resize(it->iItem + 1, -1);
            itemgroups[it->iItem] = it->iGroupId;
        }
        return 1;
    case LVM_GETITEMW:
        if (it->mask != LVIF_GROUPID) break;
        it->iGroupId = size_t(it->iItem) < itemgroups.size() ? itemgroups[it->iItem] : -1;
        return 1;
    case LVM_SETGROUPMETRICS: fakemetrics = *reinterpret_cast<LVGROUPMETRICS*>(lp); return 0;
    case LVM_GETGROUPMETRICS: {
        auto* out = reinterpret_cast<LVGROUPMETRICS*>(lp);
        UINT mask = out->mask;
        *out = fakemetrics;
        out->mask = mask;
        return 0;
    }
    default: break;
    }
    return CallWindowProcW(original, w, m, wp, lp);
}

TEST_F(GuiItems, ListViewGroupsReadBackWhatTheControlHas) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.V'⎕WC'ListView'('Items'('apple' 'pear' 'leek'))");
    HWND v = windowof("F.V");
    fakegroups.clear();
    fakemetrics = {};
    groupview = false;
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(v, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(grouped)));
    EXPECT_TRUE(holds(U"(0=≢F.V.ItemGroups)∧('' ⍬ 0 0 '')≡⊃F.V.ItemGroups")) << "none before any are given";
    run(U"F.V.ItemGroups←('Fruit' (1 2) 9 0 'f')('Veg' 3 9 0 '')");
    ASSERT_EQ(fakegroups.size(), 2u);
    EXPECT_EQ(fakegroups[1].id, 1);
    EXPECT_EQ(itemgroups, (std::vector<int>{0, 0, 1})) << "items by their numbers less ⎕IO";
    EXPECT_TRUE(holds(U"F.V.ItemGroups≡('Fruit' (1 2) 9 0 (,'f'))('Veg' (,3) 9 0 '')"));
    // given again: the old groups go first, and defaults fill what is left out
    run(U"F.V.ItemGroups←⊂'All' (1 2 3)");
    ASSERT_EQ(fakegroups.size(), 1u);
    EXPECT_TRUE(holds(U"F.V.ItemGroups≡,⊂'All' (1 2 3) 9 0 ''"));
    // a refused value leaves the groups there were
    EXPECT_EQ(runquiet(U"F.V.ItemGroups←⊂'All' (1 2 3) (,9)"), ERR_RANK);
    EXPECT_TRUE(holds(U"F.V.ItemGroups≡,⊂'All' (1 2 3) 9 0 ''"));
    run(U"F.V.ItemGroupMetrics←((255 0 0)(0 0 255)) (1 2 3 4)");
    EXPECT_EQ(fakemetrics.mask, UINT(LVGMF_TEXTCOLOR | LVGMF_BORDERSIZE));
    EXPECT_EQ(fakemetrics.crHeader, RGB(255, 0, 0));
    EXPECT_EQ(fakemetrics.crFooter, RGB(0, 0, 255));
    EXPECT_EQ(fakemetrics.Left, 1u);
    EXPECT_EQ(fakemetrics.Bottom, 4u);
    EXPECT_TRUE(holds(U"F.V.ItemGroupMetrics≡((255 0 0)(0 0 255)) (2 1 4 3) (4⍴⊂0 0 0)")) << "sizes top, left, bottom, right";
    SetWindowLongPtrW(v, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
}

}  // namespace
