// Caption, Text, SelText and SelItems on real controls: the text a control
// holds, the form it is read back in, a button's line breaks, and the
// selections of edit fields, combo boxes and lists.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>
#include <malloc.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "controls/textpropop.h"
#include "format/textproc.h"
#include "memory/collect.h"
#include "guiwinfixture.h"
#include "wsimage/wsfile.h"

namespace {

[[noreturn]] void outofroom(W) { APLERR(ERR_WSFULL); }

// The error of f run with no room in the workspace but a few words.
template <class F>
uint32_t runfull(F f) {
    ProtectedLocal fill;
    protpush(&fill);
    leaveroom(&fill, 64);
    oospace = outofroom;
    uint32_t e = caughtrun(f);
    oospace = wscollect;
    protdrop(&fill);
    return e;
}

class TextPropWindows : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        run(U"'F'⎕WC'Form'('Size' 300 400)");
    }
    static std::wstring textof(const char* name) {
        wchar_t t[256] = {};
        GetWindowTextW(windowof(name), t, 255);
        return t;
    }
    // The form's image beside the test's output when a check of it failed.
    void keepimage(const char* file) {
        if (HasFailure()) win_saveimage(windowof("F"), file);
    }
};

TEST_F(TextPropWindows, EditTextsAreReadBackInTheFormGiven) {
    struct Case {
        const char32_t* make;
        const char* name;
        const wchar_t* shown;      // the control's text
        const char32_t* readback;  // true of its Text
    };
    const Case cases[] = {
        {U"'F.M'⎕WC'Edit'('Style' 'Multi')('Text'(3 4⍴'ab  cdefg   '))", "F.M", L"ab  \r\ncdef\r\ng   ",
         U"(3 4⍴'ab  cdefg   ')≡F.M.Text"},
        {U"'F.N'⎕WC'Edit'('Style' 'Multi')('Text'('ab' 'cde' 'f'))", "F.N", L"ab\r\ncde\r\nf",
         U"(,¨'ab' 'cde' 'f')≡F.N.Text"},
        {U"'F.S'⎕WC'Edit'('Text' 'x')", "F.S", L"x", U"(⊃'x')≡F.S.Text"},
        {U"'F.T'⎕WC'Edit'('Text' 'xyz')", "F.T", L"xyz", U"'xyz'≡F.T.Text"},
        {U"'F.R'⎕WC'RichEdit'('Style' 'Multi')('Text'(2 2⍴'abcd'))", "F.R", L"ab\r\ncd", U"(2 2⍴'abcd')≡F.R.Text"},
    };
    for (const Case& c : cases) {
        run(c.make);
        EXPECT_EQ(textof(c.name), c.shown) << c.name;
        EXPECT_TRUE(holds(c.readback)) << c.name;
    }
    // what the user typed is read in the same forms
    SetWindowTextW(windowof("F.N"), L"one\r\ntwo");
    EXPECT_TRUE(holds(U"('one' 'two')≡F.N.Text"));
    SetWindowTextW(windowof("F.M"), L"one\r\nthree");
    EXPECT_TRUE(holds(U"(2 5⍴'one  three')≡F.M.Text"));
    // a text given later keeps its own form
    run(U"'F.M'⎕WS'Text'('pq' 'rst')");
    EXPECT_EQ(textof("F.M"), L"pq\r\nrst");
    EXPECT_TRUE(holds(U"('pq' 'rst')≡F.M.Text"));
    keepimage("textprop-edits.bmp");
}

TEST_F(TextPropWindows, AButtonWithALineFeedShowsSeveralLines) {
    run(U"'F.B'⎕WC'Button'('Caption'('Two',(⎕UCS 10),'lines'))");
    EXPECT_TRUE(styleof("F.B") & BS_MULTILINE);
    run(U"'F.B'⎕WS'Caption' 'One'");
    EXPECT_FALSE(styleof("F.B") & BS_MULTILINE);
    EXPECT_EQ(textof("F.B"), L"One");
    run(U"'F.B'⎕WS'Caption'('a',(⎕UCS 10),'b')");
    EXPECT_TRUE(styleof("F.B") & BS_MULTILINE);
    // a caption of two rows is refused before anything is stored
    run(U"'F.B'⎕WS'Caption' 'kept'");
    EXPECT_EQ(runquiet(U"'F.B'⎕WS'Caption'(2 2⍴'abcd')"), uint32_t(ERR_RANK));
    EXPECT_EQ(textof("F.B"), L"kept");
    EXPECT_TRUE(holds(U"'kept'≡F.B.Caption"));
}

TEST_F(TextPropWindows, CaptionsOfFormsGroupsAndLabels) {
    run(U"'F'⎕WS'Caption' 'Title'");
    EXPECT_EQ(textof("F"), L"Title");
    run(U"'F.G'⎕WC'Group'('Caption' 'A long group caption')");
    run(U"'F.G'⎕WS'Caption' 'X'");
    EXPECT_EQ(textof("F.G"), L"X");
    run(U"'F.L'⎕WC'Label'('Caption' 'drawn')");
    EXPECT_EQ(textof("F.L"), L"") << "a Label's window keeps no text";
    EXPECT_TRUE(holds(U"'drawn'≡F.L.Caption"));
}

TEST_F(TextPropWindows, SelTextOfEditsAndCombos) {
    run(U"'F.S'⎕WC'Edit'('Text' 'abcdef')('SelText' (2 4))");
    DWORD s = 0, e = 0;
    SendMessageW(windowof("F.S"), EM_GETSEL, WPARAM(&s), LPARAM(&e));
    EXPECT_EQ(s, 1u);
    EXPECT_EQ(e, 3u);
    SendMessageW(windowof("F.S"), EM_SETSEL, 0, 5);
    EXPECT_TRUE(holds(U"1 6≡F.S.SelText"));
    run(U"'F.M'⎕WC'Edit'('Style' 'Multi')('Text'('ab' 'cdef' 'g'))");
    run(U"'F.M'⎕WS'SelText'((2 3)(3 1))");
    SendMessageW(windowof("F.M"), EM_GETSEL, WPARAM(&s), LPARAM(&e));
    EXPECT_EQ(s, 6u) << "line 2 starts after ab and CR LF";
    EXPECT_EQ(e, 10u);
    EXPECT_TRUE(holds(U"((2 3)(3 1))≡F.M.SelText"));
    run(U"'F.C'⎕WC'Combo'('Style' 'DropEdit')('Text' 'abcdef')");
    EXPECT_EQ(textof("F.C"), L"abcdef");
    SendMessageW(windowof("F.C"), CB_SETEDITSEL, 0, MAKELPARAM(1, 4));
    EXPECT_TRUE(holds(U"2 5≡F.C.SelText")) << "start + 1, end + 1";
    run(U"'F.C'⎕WS'SelText' (3 4)");
    SendMessageW(windowof("F.C"), CB_GETEDITSEL, WPARAM(&s), LPARAM(&e));
    EXPECT_EQ(s, 2u);
    EXPECT_EQ(e, 3u);
}

TEST_F(TextPropWindows, SelItemsOfListsAndCombos) {
    run(U"'F.L'⎕WC'List'('Items'('ab' 'cd' 'ef'))");
    ASSERT_EQ(SendMessageW(windowof("F.L"), LB_GETCOUNT, 0, 0), 3);
    struct Case {
        const char32_t* line;
        uint32_t error;
    };
    const Case refused[] = {
        {U"'F.L'⎕WS'SelItems'(1 0)", ERR_LENGTH},
        {U"'F.L'⎕WS'SelItems'(1 5 0)", ERR_DOMAIN},
        {U"'F.L'⎕WS('Items'('x' 'y' 'z'))('SelItems'(1 0))", ERR_LENGTH},
    };
    for (const Case& c : refused) EXPECT_EQ(runquiet(c.line), c.error);
    run(U"'F.L'⎕WS'SelItems'(0 0 1)");
    EXPECT_EQ(SendMessageW(windowof("F.L"), LB_GETCURSEL, 0, 0), 2);
    SendMessageW(windowof("F.L"), LB_SETCURSEL, 1, 0);
    EXPECT_TRUE(holds(U"(0 1 0)≡F.L.SelItems"));
    run(U"'F.ML'⎕WC'List'('Style' 'Multi')('Items'('ab' 'cd' 'ef' 'gh'))('SelItems'(1 0 1 1))");
    HWND ml = windowof("F.ML");
    EXPECT_EQ(SendMessageW(ml, LB_GETSELCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(ml, LB_GETSEL, 1, 0), 0);
    run(U"'F.ML'⎕WS'SelItems' 1");
    EXPECT_EQ(SendMessageW(ml, LB_GETSELCOUNT, 0, 0), 4) << "the scalar 1 selects every entry";
    run(U"'F.C'⎕WC'Combo'('Items'('ab' 'cd' 'ef'))('SelItems'(0 1 0))");
    EXPECT_EQ(SendMessageW(windowof("F.C"), CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(holds(U"(0 1 0)≡F.C.SelItems"));
    // a list-only combo box given a text that is none of its entries refuses nothing
    run(U"'F.D'⎕WC'Combo'('Style' 'Drop')('Items'('ab' 'cd'))('Text' 'xy')");
    run(U"'F.D'⎕WS'Text' 'none'");
    EXPECT_EQ(SendMessageW(windowof("F.D"), CB_GETCOUNT, 0, 0), 2);
}

// SelText of a Multi field counts the text's own lines, clamped to the text;
// a single-line field's is two places from 1.
TEST_F(TextPropWindows, SelTextCountsTheTextsLines) {
    run(U"'F.M'⎕WC'Edit'('Style' 'Multi')('Text'('ab' 'cdef' 'g' 'hi'))");
    run(U"'F.S'⎕WC'Edit'('Text' 'abcdef')");
    struct Case {
        const char* name;
        const char32_t* sel;
        DWORD start, end;
        const char32_t* back;   // what SelText reads afterwards
    };
    const Case cases[] = {
        {"F.M", U"(2 3)(4 1)", 6, 13, U"(2 3)(4 1)"},
        {"F.M", U"(0 0)(1 2)", 0, 1, U"(1 1)(1 2)"},
        {"F.M", U"(3 9)(9 9)", 13, 15, U"(4 1)(4 3)"},
        {"F.M", U"(2 5)(2 5)", 8, 8, U"(2 5)(2 5)"},
        {"F.S", U"3 3", 2, 2, U"3 3"},
        {"F.S", U"0 0", 0, 0, U"1 1"},
    };
    for (const Case& c : cases) {
        std::u32string name = wide(c.name);
        run(U"'" + name + U"'⎕WS'SelText'(" + c.sel + U")");
        DWORD s = 99, e = 99;
        SendMessageW(windowof(c.name), EM_GETSEL, WPARAM(&s), LPARAM(&e));
        EXPECT_EQ(s, c.start) << "case " << &c - cases;
        EXPECT_EQ(e, c.end) << "case " << &c - cases;
        EXPECT_TRUE(holds(U"(" + std::u32string(c.back) + U")≡" + name + U".SelText")) << "case " << &c - cases;
    }
    // a long line that the field wraps into several rows is one line
    run(U"'F.W'⎕WC'Edit'('Style' 'Multi')('Coord' 'Pixel')('Size' 80 60)('HScroll' 0)('Text'((120⍴'ab ')'xy'))");
    HWND w = windowof("F.W");
    ASSERT_GT(SendMessageW(w, EM_GETLINECOUNT, 0, 0), 2) << "the field wraps its first line";
    SendMessageW(w, EM_SETSEL, 20, 123);
    EXPECT_TRUE(holds(U"((1 21)(2 2))≡F.W.SelText"));
    run(U"'F.W'⎕WS'SelText'((2 1)(2 3))");
    DWORD s = 0, e = 0;
    SendMessageW(w, EM_GETSEL, WPARAM(&s), LPARAM(&e));
    EXPECT_EQ(s, 122u);
    EXPECT_EQ(e, 124u);
}

// A rich edit control's SelText: a line end is one of its characters.
TEST_F(TextPropWindows, RichEditSelTextCountsALineEndOnce) {
    run(U"'F.R'⎕WC'RichEdit'('Size' 100 200)");
    SetWindowTextW(windowof("F.R"), L"ab\r\ncdef\r\ng");
    run(U"'F.R'⎕WS'SelText'((2 2)(3 2))");
    CHARRANGE r{};
    SendMessageW(windowof("F.R"), EM_EXGETSEL, 0, LPARAM(&r));
    EXPECT_EQ(r.cpMin, 4);
    EXPECT_EQ(r.cpMax, 9);
    r = {3, 8};
    SendMessageW(windowof("F.R"), EM_EXSETSEL, 0, LPARAM(&r));
    EXPECT_TRUE(holds(U"((2 1)(3 1))≡F.R.SelText"));
}

// SelItems of Multi and single lists, empty lists, trees and list views.
TEST_F(TextPropWindows, SelItemsOfEveryKindOfList) {
    run(U"'F.ML'⎕WC'List'('Style' 'Multi')('Items'('ab' 'cd' 'ef' 'gh'))");
    HWND ml = windowof("F.ML");
    struct Case {
        const char32_t* sel;
        LRESULT selected;
    };
    const Case multi[] = {{U"1", 4}, {U"0", 0}, {U"0 1 1 0", 2}, {U"1", 4}, {U"⍬", 0}};
    for (const Case& c : multi) {
        run(U"'F.ML'⎕WS'SelItems'(" + std::u32string(c.sel) + U")");
        EXPECT_EQ(SendMessageW(ml, LB_GETSELCOUNT, 0, 0), c.selected) << "case " << &c - multi;
    }
    SendMessageW(ml, LB_SETSEL, TRUE, 3);
    SendMessageW(ml, LB_SETSEL, TRUE, 0);
    EXPECT_TRUE(holds(U"(1 0 0 1)≡F.ML.SelItems"));
    run(U"'F.L'⎕WC'List'('Items'('ab' 'cd' 'ef'))('SelItems'(0 1 1))");
    EXPECT_EQ(SendMessageW(windowof("F.L"), LB_GETCURSEL, 0, 0), 1) << "the first entry marked";
    run(U"'F.L'⎕WS'SelItems' 1");
    EXPECT_EQ(SendMessageW(windowof("F.L"), LB_GETCURSEL, 0, 0), 0);
    run(U"'F.EL'⎕WC'List'");
    run(U"'F.EM'⎕WC'List'('Style' 'Multi')");
    run(U"'F.EC'⎕WC'Combo'");
    EXPECT_TRUE(holds(U"∧/⍬∘≡¨F.EL.SelItems F.EM.SelItems F.EC.SelItems")) << "the empty vector, not booleans";

    // a tree's items in depth-first order: a, its children b and c, then d
    run(U"'F.T'⎕WC'TreeView'('Items'(,¨'abcd'))('Depth' 0 1 1 0)");
    HWND t = windowof("F.T");
    HTREEITEM a = TreeView_GetRoot(t), c = TreeView_GetNextSibling(t, TreeView_GetChild(t, a));
    HTREEITEM d = TreeView_GetNextSibling(t, a);
    for (HTREEITEM h : {c, d}) TreeView_SetItemState(t, h, TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_TRUE(holds(U"(0 0 1 1)≡F.T.SelItems"));
    run(U"'F.T'⎕WS'SelItems'(0 1 0 0)");
    EXPECT_EQ(TreeView_GetSelection(t), TreeView_GetChild(t, a)) << "the item selected is the current one";
    EXPECT_TRUE(holds(U"(0 1 0 0)≡F.T.SelItems"));

    run(U"'F.V'⎕WC'ListView'('Items'('one' 'two' 'six'))('SelItems'(1 0 1))");
    HWND v = windowof("F.V");
    auto lvmarks = [v] {
        std::string m;
        for (int i = 0; i < 3; i++) m += ListView_GetItemState(v, i, LVIS_SELECTED) ? '1' : '0';
        return m;
    };
    EXPECT_EQ(lvmarks(), "101");
    run(U"'F.V'⎕WS'SelItems'(,1)");
    EXPECT_EQ(lvmarks(), "111") << "one mark for every item";
    ListView_SetItemState(v, 0, 0, LVIS_SELECTED);
    EXPECT_TRUE(holds(U"(0 1 1)≡F.V.SelItems"));
}

// A Multi list whose selected entries there is no room to list: WS FULL,
// not marks that say nothing is selected.
TEST_F(TextPropWindows, AMultiListWithNoRoomForItsSelectionGivesWsFull) {
    run(U"'F.ML'⎕WC'List'('Style' 'Multi')('Items'(⍕¨⍳300))('SelItems' 1)");
    const int32_t n = objectnamed("F.ML");
    EXPECT_EQ(runfull([n] { selitems_sync(n); }), uint32_t(ERR_WSFULL));
    EXPECT_TRUE(holds(U"(300⍴1)≡F.ML.SelItems"));
}

// (a Cue shows only in the version 6 edit controls that a manifest brings)
TEST_F(TextPropWindows, ReadOnlyReachesTheField) {
    run(U"'F.E'⎕WC'Edit'('Text' 'abc')");
    EXPECT_FALSE(styleof("F.E") & ES_READONLY);
    run(U"'F.E'⎕WS'ReadOnly' 1");
    EXPECT_TRUE(styleof("F.E") & ES_READONLY);
    EXPECT_TRUE(holds(U"1≡F.E.ReadOnly"));
    run(U"'F.E'⎕WS'ReadOnly' 0");
    EXPECT_FALSE(styleof("F.E") & ES_READONLY);
    run(U"'F.R'⎕WC'Edit'('ReadOnly' 1)");
    EXPECT_TRUE(styleof("F.R") & ES_READONLY) << "given at creation";
}

TEST_F(TextPropWindows, WhatTheUserChangedIsStoredBeforeASave) {
    run(U"'F.E'⎕WC'Edit'('Text' 'given')");
    run(U"'F.L'⎕WC'List'('Items'('ab' 'cd' 'ef'))");
    SetWindowTextW(windowof("F.E"), L"typed");
    SendMessageW(windowof("F.E"), EM_SETSEL, 1, 3);
    SendMessageW(windowof("F.L"), LB_SETCURSEL, 2, 0);
    textprop_syncall();
    // the stored values, as a saved workspace holds them
    W* o = guiobj_at(objectnamed("F.E"));
    char16_t t[16] = {};
    pocktotext(P(o[GO_SLOT]), t, 15);
    EXPECT_EQ(std::u16string(t), u"typed");
    W sel = textprop_stored(objectnamed("F.E"), OSI_SELTEXT);
    ASSERT_TRUE(isref(sel));
    EXPECT_EQ(pock_intat(P(sel), 0, 0), 2);
    EXPECT_EQ(pock_intat(P(sel), 1, 0), 4);
    W marks = textprop_stored(objectnamed("F.L"), OSI_SELITEMS);
    ASSERT_TRUE(isref(marks));
    ASSERT_EQ(pocketcount(P(marks)), 3u);
    EXPECT_EQ(pock_intat(P(marks), 2, 0), 1);
    EXPECT_EQ(pock_intat(P(marks), 0, 0), 0);
}

// A tree's and a list view's items the user selected are stored too.
TEST_F(TextPropWindows, TheItemsSelectedInTreesAndListViewsAreStoredBeforeASave) {
    run(U"'F.T'⎕WC'TreeView'('Items'(,¨'abc'))('Depth' 0 1 0)");
    run(U"'F.V'⎕WC'ListView'('Items'(,¨'abc'))");
    HWND t = windowof("F.T");
    TreeView_SelectItem(t, TreeView_GetChild(t, TreeView_GetRoot(t)));
    ListView_SetItemState(windowof("F.V"), 2, LVIS_SELECTED, LVIS_SELECTED);
    textprop_syncall();
    for (const char* name : {"F.T", "F.V"}) {
        W marks = textprop_stored(objectnamed(name), OSI_SELITEMS);
        ASSERT_TRUE(isref(marks)) << name;
        ASSERT_EQ(pocketcount(P(marks)), 3u) << name;
        EXPECT_EQ(pock_intat(P(marks), name[2] == 'T' ? 1 : 2, 0), 1) << name;
        EXPECT_EQ(pock_intat(P(marks), 0, 0), 0) << name;
    }
}

// Every way of saving the workspace stores first what the user typed: a
// save of the workspace itself, one through the copy without the state
// indicator (⎕SAVE without it) and one without the session namespace.
TEST_F(TextPropWindows, EverySaveStoresTheTypedTextFirst) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    const std::string path = std::string(dir) + "quorel_textsave.vws";
    struct Case {
        const char* how;
        int (*save)(const char*);
    };
    const Case cases[] = {
        {"whole", [](const char* p) { return wssave(p, IK_WS); }},
        {"through the copy", [](const char* p) { return wssave_nosi(p, IK_WS); }},
        {"without the session namespace", [](const char* p) { return wssave_nose(p); }},
    };
    run(U"'F.E'⎕WC'Edit'('Text' 'given')");
    for (const Case& c : cases) {
        run(U"F.E.Text←'given'");
        SetWindowTextW(windowof("F.E"), L"typed");
        ASSERT_EQ(c.save(path.c_str()), 0) << c.how;
        char16_t t[16] = {};
        pocktotext(P(guiobj_at(objectnamed("F.E"))[GO_SLOT]), t, 15);
        EXPECT_EQ(std::u16string(t), u"typed") << c.how;
    }
    std::remove(path.c_str());
}

// The bytes the C library's heap has handed out.
size_t heapinuse() {
    size_t total = 0;
    _HEAPINFO h{};
    while (_heapwalk(&h) == _HEAPOK)
        if (h._useflag == _USEDENTRY) total += h._size;
    return total;
}

// A long text read from a window, a Multi field's and a list-only ComboEx's
// entry, into a workspace with no room left for it: WS FULL, and the block
// it was read into is given back all the same.
TEST_F(TextPropWindows, AFullWorkspaceLeavesNoTextBlockBehind) {
    const std::wstring text(4000, L'x');
    run(U"'F.E'⎕WC'Edit'('Style' 'Multi')");
    run(U"'F.C'⎕WC'ComboEx'('Style' 'Drop')('Items'('ab' 'cd'))");
    SetWindowTextW(windowof("F.E"), text.c_str());
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = -1;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    LRESULT at = SendMessageW(windowof("F.C"), CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    ASSERT_GE(at, 0);
    SendMessageW(windowof("F.C"), CB_SETCURSEL, WPARAM(at), 0);
    ASSERT_EQ(SendMessageW(windowof("F.C"), CB_GETLBTEXTLEN, WPARAM(at), 0), LRESULT(text.size()));
    for (const char* name : {"F.E", "F.C"}) {
        const int32_t n = objectnamed(name);
        size_t before = 0;
        for (int i = 0; i < 40; i++) {
            ASSERT_EQ(runfull([n] { text_sync(n); }), uint32_t(ERR_WSFULL)) << name;
            if (i == 0) before = heapinuse();
        }
        EXPECT_LT(heapinuse(), before + 4 * text.size()) << name << ": a block lost at each WS FULL";
    }
    text_sync(objectnamed("F.E"));
    EXPECT_TRUE(holds(U"4000=≢,F.E.Text"));
}

}  // namespace
