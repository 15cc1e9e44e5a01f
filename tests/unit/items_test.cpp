// Items kept in step with their controls: a sorting list's order, drag
// moves and copies, a tree's items added and removed with their Depth and
// image vectors, and the best match for typed text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "controls/items.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "state/aplerror.h"
#include "state/symtab.h"

namespace {

// A case's APL text, as the name of its failures.
std::string label(const char32_t* s) { return std::string(s, s + std::char_traits<char32_t>::length(s)); }

class Items : public GuiFixture {
protected:
    // The value of an APL expression, held by variable var.
    static W* value(const std::u32string& expr, char16_t var = u'V') {
        EXPECT_EQ(runquiet((U"Z←'none'⋄" + std::u32string(1, var) + U"←" + expr).c_str()), 0u) << std::string(expr.begin(), expr.end());
        return look(var);
    }
    static W* look(char16_t var) {
        W* node = find_symbol(&var, 1, ET_WCHAR16, nullptr, nullptr);
        return node && isref(node[SYM_VALUE]) ? P(node[SYM_VALUE]) : nullptr;
    }
    // Z becomes v (its reference moves in), nothing running in between; Z
    // is 'none' for no value.
    static void setz(W v) {
        char16_t z = u'Z';
        W* node = find_symbol(&z, 1, ET_WCHAR16, nullptr, nullptr);
        if (!isref(v)) return;
        _relpref(&node[SYM_VALUE]);
        node[SYM_VALUE] = v;
    }
    static bool holds(const std::u32string& e) { return runquiet((U"r←÷" + e).c_str()) == 0; }
};

// A control's entries: the texts it shows.
UW entrytext(void* ctx, UW i, char16_t* buf, UW cap) {
    const auto& list = *static_cast<const std::vector<std::u16string>*>(ctx);
    UW n = 0;
    for (; n < list[i].size() && n < cap; n++) buf[n] = list[i][n];
    return n;
}

TEST_F(Items, ItemsFollowTheOrderTheControlShows) {
    struct Case {
        const char32_t* items;
        std::vector<std::u16string> shown;
        const char32_t* expect;
    };
    const Case cases[] = {
        {U"'pear' 'apple' 'fig'", {u"apple", u"fig", u"pear"}, U"'apple' 'fig' 'pear'"},
        // a matrix's rows keep their blanks, and the result is a matrix
        {U"3 5⍴'pear applefig  '", {u"apple", u"fig  ", u"pear "}, U"3 5⍴'applefig  pear '"},
        // an entry no item has is taken as the control shows it
        {U",¨'ba'", {u"a", u"c"}, U",¨'ac'"},
        // equal items each take the first
        {U",¨'xxa'", {u"a", u"x", u"x"}, U",¨'axx'"},
        // items of other forms come back as the control's texts
        {U"(1 2⍴'ab')(,'c')", {u"ab", u"c"}, U"(1 2⍴'ab')(,'c')"},
        // an item longer than the control shows is found by what it shows, and kept whole
        {U"↑(1500⍴'b')(1500⍴'a')", {std::u16string(ENTRY_CAP, u'a'), std::u16string(ENTRY_CAP, u'b')},
         U"↑(1500⍴'a')(1500⍴'b')"},
        {U"(1500⍴'b')(1023⍴'a')", {std::u16string(ENTRY_CAP, u'a'), std::u16string(ENTRY_CAP, u'b')},
         U"(1023⍴'a')(1500⍴'b')"},
    };
    for (const Case& c : cases) {
        W* items = value(c.items);
        std::vector<std::u16string> shown = c.shown;
        setz(items_inorder(items, UW(shown.size()), entrytext, &shown));
        EXPECT_TRUE(holds(U"Z≡" + std::u32string(c.expect))) << std::string(c.items, c.items + 20);
    }
    // the items are shared, not copied
    W* items = value(U"'pear' 'apple'");
    std::vector<std::u16string> shown = {u"apple", u"pear"};
    W z = items_inorder(items, 2, entrytext, &shown);
    EXPECT_EQ(static_cast<W*>(pdata(P(z)))[0], static_cast<W*>(pdata(look(u'V')))[1]);
    _relpref(&z);
}

TEST_F(Items, DragMovesAndCopies) {
    struct Case {
        UW from, to;
        bool copy;
        const char32_t* expect;   // the order of items 0 to 4 afterwards
    };
    const Case cases[] = {
        {4, 1, false, U"0 1 4 2 3"},
        {1, 3, false, U"0 2 3 1 4"},
        {0, 4, true, U"0 1 2 3 4 0"},
        {2, 0, true, U"0 2 1 2 3 4"},
        {3, 9, false, U"0 1 2 4 3"},   // beyond the last: after the last
        {2, 2, false, U"0 1 2 3 4"},
    };
    for (const Case& c : cases) {
        W* items = value(U"⍕¨¯1+⍳5");
        setz(items_dragmoved(items, c.from, c.to, c.copy));
        EXPECT_TRUE(holds(U"Z≡⍕¨" + std::u32string(c.expect))) << c.from << " to " << c.to;
    }
    // a source beyond the items, or Items not a nested vector: nothing
    EXPECT_EQ(items_dragmoved(value(U"⍕¨¯1+⍳5"), 5, 0, false), W(0));
    EXPECT_EQ(items_dragmoved(value(U"'abc'"), 0, 0, false), W(0));
    EXPECT_EQ(items_dragmoved(value(U"2 2⍴'abcd'"), 0, 1, false), W(0));
}

TEST_F(Items, PrefixMatch) {
    struct Case {
        const char32_t* items;
        std::u16string text;
        bool exact;
        int64_t expect;
    };
    const Case cases[] = {
        {U"'abc' 'ab' 'x'", u"AB", false, 1},   // the exact match wins over an earlier longer one
        {U"'abc' 'abd'", u"AB", false, 0},      // a tie keeps the earlier item
        {U"'abc' 'abd'", u"ABD", false, 1},
        {U"'abc' 'ab'", u"AB", true, -1},       // exact: case counts
        {U"'Abc' 'ab'", u"Ab", true, 0},
        {U"'abc' 'x'", u"q", false, -1},
        {U"'abc' 'x'", u"", false, -1},
        {U"'äbc' 'Äb'", u"ÄB", false, 1},     // only a-z fold
        {U"'äbc' 'x'", u"ÄB", false, -1},
        {U"2 3⍴'abcxyz'", u"XY", false, 1},     // a matrix's rows
        {U"'abc'", u"abc", false, 0},           // a vector is the one item
    };
    for (const Case& c : cases) {
        W* items = value(c.items);
        EXPECT_EQ(itemprefixmatch(items, c.text.data(), UW(c.text.size()), c.exact), c.expect)
            << std::string(c.items, c.items + 12);
    }
    EXPECT_EQ(itemprefixmatch(nullptr, u"a", 1, false), -1);
}

TEST_F(Items, TreeLevels) {
    // a (b c (e)) d
    value(U"0 1 1 2 0");
    struct Case {
        UW a, k, subtree, siblings;
    };
    const Case cases[] = {
        {0, 1, 4, 4}, {1, 1, 2, 2}, {1, 2, 2, 4}, {1, 5, 2, 4}, {2, 1, 4, 4}, {3, 1, 4, 4}, {4, 1, 5, 5},
        {0, 2, 4, 5}, {5, 1, 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tree_subtreeend(look(u'V'), 5, c.a), c.subtree) << c.a;
        EXPECT_EQ(tree_siblingsend(look(u'V'), 5, c.a, c.k), c.siblings) << c.a << " " << c.k;
    }
    // without Depth, or with one for all, every item is at the top
    EXPECT_EQ(tree_subtreeend(nullptr, 4, 1), 2u);
    EXPECT_EQ(tree_subtreeend(value(U"0"), 4, 1), 2u);
    EXPECT_EQ(tree_siblingsend(nullptr, 4, 1, 2), 3u);
    EXPECT_EQ(treeslot_at(value(U",7"), 3), 7);
    EXPECT_EQ(treeslot_at(value(U"1 2"), 5), 0);
    EXPECT_EQ(treeslot_at(nullptr, 0), 0);
}

TEST_F(Items, TreeSplices) {
    struct Case {
        int which;
        const char32_t* old;   // ⍬ for none
        UW count, at;
        const char32_t* add;
        UW addcount;
        int32_t offset;
        const char32_t* expect;   // 'none' when the vector stays
    };
    const Case cases[] = {
        // two children of a, after c: the tree a b c d with Depth 0 1 1 0
        {TV_ITEMS, U",¨'abcd'", 4, 3, U",¨'ef'", 2, 0, U",¨'abcefd'"},
        {TV_DEPTH, U"0 1 1 0", 4, 3, U"0 0", 2, 1, U"0 1 1 1 1 0"},
        {TV_IMAGE, U"5", 4, 3, U"7 8", 2, 0, U"5 5 5 7 8 5"},    // one image for all, spread
        {TV_SELIMAGE, U"⍬", 4, 3, U"1 2", 2, 0, U"0 0 0 1 2 0"},  // none: zeros
        {TV_DEPTH, U"0 1", 4, 3, U"0 0", 2, 1, U"'none'"},        // shorter than the place
        {TV_ITEMS, U",¨'ab'", 2, 0, U"'new'", 1, 0, U"'new' (,'a') (,'b')"},  // one simple item
        {TV_ITEMS, U"2 1⍴'ab'", 2, 2, U"'c'", 1, 0, U"3 1⍴'abc'"},        // a matrix stays one
        {TV_ITEMS, U"⍬", 0, 0, U",¨'xy'", 2, 0, U",¨'xy'"},             // no Items: the new ones
        {TV_ITEMS, U",¨'ab'", 2, 3, U"'x'", 1, 0, U"'none'"},
        // items longer than any buffer are kept whole: a matrix's rows, a
        // matrix widened to a long new item, one long simple item
        {TV_ITEMS, U"⍉1500 2⍴'ab'", 2, 1, U"'c'", 1, 0, U"↑(1500⍴'a')(,'c')(1500⍴'b')"},
        {TV_ITEMS, U"2 1⍴'ab'", 2, 1, U",⊂2000⍴'c'", 1, 0, U"↑(,'a')(2000⍴'c')(,'b')"},
        {TV_ITEMS, U"2000⍴'x'", 1, 0, U",⊂,'n'", 1, 0, U"(,'n')(2000⍴'x')"},
    };
    for (const Case& c : cases) {
        value(c.add, u'A');
        W* old = value(c.old);
        bool none = pocketcount(old) == 0;
        setz(treevec_spliced(c.which, none ? nullptr : look(u'V'), c.count, c.at, look(u'A'), c.addcount, c.offset));
        EXPECT_TRUE(holds(U"Z≡" + std::u32string(c.expect))) << std::string(c.old, c.old + 8) << " at " << c.at;
    }
}

TEST_F(Items, TreeCuts) {
    struct Case {
        int which;
        const char32_t* v;
        UW at, k;
        const char32_t* expect;
    };
    const Case cases[] = {
        // DeleteItems of a with its children b c from a b c d
        {TV_ITEMS, U",¨'abcd'", 0, 3, U",⊂,'d'"},
        {TV_DEPTH, U"0 1 1 0", 0, 3, U",0"},
        {TV_IMAGE, U"3 4 5 6", 1, 2, U"3 6"},
        {TV_IMAGE, U"3 4 5 6", 2, 9, U"3 4"},
        {TV_ITEMS, U"↑(1500⍴'a')'b'(1500⍴'c')", 1, 1, U"↑(1500⍴'a')(1500⍴'c')"},
        {TV_ITEMS, U"3 2⍴'abcdef'", 1, 1, U"2 2⍴'abef'"},
        {TV_DEPTH, U"0 1", 2, 1, U"'none'"},   // shorter than the start: unchanged
        {TV_ITEMS, U",¨'ab'", 0, 2, U"0⍴⊂''"},
    };
    for (const Case& c : cases) {
        W* v = value(c.v);
        setz(treevec_dropped(c.which, v, c.at, c.k));
        EXPECT_TRUE(holds(U"(⍴Z)≡⍴" + std::u32string(c.expect))) << std::string(c.v, c.v + 8);
        EXPECT_TRUE(holds(U"Z≡" + std::u32string(c.expect))) << std::string(c.v, c.v + 8);
    }
    // rows of a matrix longer than a text buffer keep their leading text
    W* v = value(U"3 1100⍴⎕A");
    setz(treevec_dropped(TV_ITEMS, v, 1, 1));
    EXPECT_TRUE(holds(U"(2=≢Z)∧Z[;⍳1024]≡V[1 3;⍳1024]"));
}

TEST_F(Items, TreeImageSet) {
    struct Case {
        const char32_t* v;
        UW k;
        const char32_t* expect;
    };
    const Case cases[] = {
        {U"1 2 3", 1, U"1 9 3"},
        {U"1 2 3", 3, U"'none'"},   // beyond the vector: unchanged
        {U",5", 0, U",9"},
        {U"⍬", 0, U"'none'"},
    };
    for (const Case& c : cases) {
        W* v = value(c.v);
        setz(treevec_setat(v, c.k, 9));
        EXPECT_TRUE(holds(U"Z≡" + std::u32string(c.expect))) << std::string(c.v, c.v + 5) << " " << c.k;
    }
}

void made(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }

// Objects made without windows.
class WindowlessItems : public Items {
protected:
    void SetUp() override {
        Items::SetUp();
        saved = guisvc;
        guisvc.create[GC_FORM] = made;
        guisvc.create[GC_COMBOEX] = made;
    }
    void TearDown() override {
        guisvc = saved;
        Items::TearDown();
    }
    GuiServices saved;
};

// A ComboEx's Indents: steps of 0 to 32767 per item, kept as given, an item
// beyond them not indented; anything else refused, the old ones kept.
TEST_F(WindowlessItems, ComboExIndents) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.C'⎕WC'ComboEx'('Items'('a' 'b' 'c'))");
    int32_t n = objectnamed("F.C");
    EXPECT_TRUE(holds(U"⍬≡F.C.Indents")) << "none given";
    EXPECT_EQ(comboex_indent(n, 0), 0);
    run(U"'F.C'⎕WC'ComboEx'('Items'('a' 'b' 'c'))('Indents' 0 2 32767)");
    n = objectnamed("F.C");
    EXPECT_TRUE(holds(U"0 2 32767≡F.C.Indents"));
    const int32_t given[] = {0, 2, 32767, 0};   // the fourth item has none
    for (UW i = 0; i < 4; i++) EXPECT_EQ(comboex_indent(n, i), given[i]) << i;
    run(U"F.C.Indents←1");
    EXPECT_TRUE(holds(U"1≡F.C.Indents")) << "a scalar kept as given";
    EXPECT_EQ(comboex_indent(n, 0), 1);
    EXPECT_EQ(comboex_indent(n, 1), 0) << "a scalar indents only the first item";
    struct Case {
        const char32_t* value;
        uint32_t error;
    };
    const Case refused[] = {
        {U"0 ¯1", ERR_DOMAIN},   {U"32768", ERR_DOMAIN}, {U"1.5", ERR_DOMAIN},
        {U"'ab'", ERR_DOMAIN},   {U"(1 2)(3)", ERR_DOMAIN}, {U"2 2⍴1", ERR_RANK},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(runquiet((U"F.C.Indents←" + std::u32string(c.value)).c_str()), c.error) << label(c.value);
        EXPECT_TRUE(holds(U"1≡F.C.Indents")) << label(c.value);
    }
    run(U"F.C.Indents←⍬");
    EXPECT_EQ(comboex_indent(n, 0), 0);
}

std::vector<int32_t> toldtabs;
void tabtold(int32_t n) { toldtabs.push_back(n); }

// A TabControl's ImageListObj and a TabButton's ImageIndex (one number, kept
// less ⎕IO) are checked, kept and read back, and the control is told of a
// change; a tab without an image has -1.
TEST_F(WindowlessItems, TabImages) {
    guisvc.create[GC_TABCONTROL] = made;
    guisvc.create[GC_TABBUTTON] = made;
    guisvc.create[GC_IMAGELIST] = made;
    guisvc.tabimages = tabtold;
    toldtabs.clear();
    run(U"'F'⎕WC'Form' ⋄ 'IL'⎕WC'ImageList' ⋄ 'IM'⎕WC'ImageList'");
    run(U"'F.T'⎕WC'TabControl'('ImageListObj' 'IL')");
    run(U"'F.T.A'⎕WC'TabButton'('ImageIndex' 3)");
    run(U"'F.T.B'⎕WC'TabButton'");
    int32_t t = objectnamed("F.T"), a = objectnamed("F.T.A"), b = objectnamed("F.T.B");
    EXPECT_TRUE(toldtabs.empty()) << "a new control takes them as it is made";
    EXPECT_TRUE(holds(U"3≡F.T.A.ImageIndex"));
    EXPECT_TRUE(holds(U"''≡F.T.B.ImageIndex")) << "none given";
    EXPECT_EQ(imageindex_of(a), 2) << "kept less ⎕IO";
    EXPECT_EQ(imageindex_of(b), -1);
    // the list named, as the object it names
    auto named = [t] { return gui_isnamedref(imagelists_of(t)) ? gui_namedrefobj(imagelists_of(t)) : 0; };
    EXPECT_EQ(named(), objectnamed("IL"));
    run(U"F.T.B.ImageIndex←,1");
    EXPECT_EQ(imageindex_of(b), 0);
    run(U"⎕IO←0 ⋄ F.T.A.ImageIndex←1 ⋄ ⎕IO←1");
    EXPECT_EQ(imageindex_of(a), 1);
    EXPECT_TRUE(holds(U"2≡F.T.A.ImageIndex")) << "read with the ⎕IO of the reader";
    run(U"'F.T'⎕WS'ImageListObj' 'IM'");
    EXPECT_EQ(named(), objectnamed("IM"));
    EXPECT_EQ(toldtabs, (std::vector<int32_t>{b, a, t}));
    struct Case {
        const char32_t* line;
        uint32_t error;
    };
    const Case refused[] = {
        {U"F.T.A.ImageIndex←'x'", ERR_DOMAIN},  {U"F.T.A.ImageIndex←1.5", ERR_DOMAIN},
        {U"F.T.A.ImageIndex←1 2", ERR_LENGTH},  {U"F.T.A.ImageIndex←1 1⍴1", ERR_RANK},
        {U"F.T.ImageListObj←42", ERR_DOMAIN},
    };
    toldtabs.clear();
    for (const Case& c : refused) EXPECT_EQ(runquiet(c.line), c.error) << label(c.line);
    EXPECT_TRUE(toldtabs.empty()) << "nothing refused reaches the control";
    EXPECT_EQ(imageindex_of(a), 1) << "the old one kept";
    EXPECT_EQ(named(), objectnamed("IM")) << "the old lists kept";
}

// A ListView's ReportImageIndex (a matrix of images less ⎕IO) and
// ReportBCol (one colour or one per column) are checked, kept and read
// back; unset they read as 0 by 0 matrices.
TEST_F(WindowlessItems, ListViewReportImagesAndColours) {
    guisvc.create[GC_LISTVIEW] = made;
    run(U"'F'⎕WC'Form'");
    run(U"'F.L'⎕WC'ListView'('Items'('a' 'b'))('View' 'Report')");
    EXPECT_TRUE(holds(U"(0 0⍴0)≡F.L.ReportImageIndex"));
    EXPECT_TRUE(holds(U"(0 0⍴0)≡F.L.ReportBCol"));
    run(U"'F.L'⎕WC'ListView'('Items'('a' 'b'))('ReportImageIndex' (2 3⍴1 2 3 4 5 6))('ReportBCol' ((255 0 0)(0 0 255)))");
    EXPECT_TRUE(holds(U"(2 3⍴1 2 3 4 5 6)≡F.L.ReportImageIndex"));
    EXPECT_TRUE(holds(U"((255 0 0)(0 0 255))≡F.L.ReportBCol"));
    run(U"⎕IO←0 ⋄ F.L.ReportImageIndex←1 2⍴0 5 ⋄ ⎕IO←1");
    EXPECT_TRUE(holds(U"(1 2⍴1 6)≡F.L.ReportImageIndex")) << "kept less the ⎕IO it was given in";
    run(U"F.L.ReportBCol←0 255 0");
    EXPECT_TRUE(holds(U"0 255 0≡F.L.ReportBCol")) << "one colour for all";
    struct Case {
        const char32_t* line;
        uint32_t error;
    };
    const Case refused[] = {
        {U"F.L.ReportImageIndex←2 2 2⍴1", ERR_RANK}, {U"F.L.ReportImageIndex←'ab'", ERR_DOMAIN},
        {U"F.L.ReportImageIndex←1.5", ERR_DOMAIN},   {U"F.L.ReportBCol←256 0 0", ERR_DOMAIN},
        {U"F.L.ReportBCol←1 2", ERR_LENGTH},         {U"F.L.ReportBCol←(0 0 0)'red'", ERR_DOMAIN},
        {U"F.L.ReportBCol←2 1⍴⊂0 0 0", ERR_RANK},
    };
    for (const Case& c : refused) EXPECT_EQ(runquiet(c.line), c.error) << label(c.line);
    EXPECT_TRUE(holds(U"(1 2⍴1 6)≡F.L.ReportImageIndex")) << "the old ones kept";
    EXPECT_TRUE(holds(U"0 255 0≡F.L.ReportBCol"));
}

TEST_F(Items, GroupChecks) {
    struct Case {
        bool metrics;
        const char32_t* value;
        uint32_t error;
    };
    const Case cases[] = {
        {false, U"('Fruit' (1 2) 9 0 '')('Veg' (,3) 9 0 '')", 0},
        {false, U"⊂'Fruit' (1 2)", 0},                        // fewer parts
        {false, U"⊂'' ⍬ ⍬ ⍬ ''", 0},                          // empty parts are left out
        {false, U"⊂'Fruit' (1 2) (,9) 0 ''", ERR_RANK},        // an alignment that is a vector
        {false, U"⊂'Fruit' (1 2) (9 9) 0 ''", ERR_LENGTH},
        {false, U"⊂'Fruit' (1 2) 9 0 '' 'more'", ERR_DOMAIN},  // a sixth part
        {false, U"⊂'Fruit' (1 2) 9 0 '' ⍬", ERR_DOMAIN},       // even an empty one
        {false, U"⊂(2 2⍴'abcd') (1 2)", ERR_RANK},             // a header of two lines
        {false, U"⊂1 'x'", ERR_DOMAIN},                         // a header of numbers
        {false, U"⊂'Fruit' 'ab'", ERR_DOMAIN},                  // item numbers as text
        {false, U"⊂'Fruit' (2 2⍴1 2 3 4)", ERR_RANK},
        {false, U"⊂'Fruit' (1 2) 9 'a' ''", ERR_DOMAIN},       // a state that is no number
        {false, U"'Fruit'", ERR_DOMAIN},                        // not nested
        {false, U"2 1⍴⊂'a' 1", ERR_RANK},
        {false, U"(⊂'a' 1)(⊂2 2⍴⊂'a')", ERR_RANK},              // a definition of rank 2
        {true, U"(255 0 0)(0 0 255) (1 2 3 4)", ERR_LENGTH},    // four items
        {true, U"((255 0 0)(0 0 255)) (1 2 3 4)", 0},
        {true, U"((255 0 0)(0 0 255)(0 255 0)) (1 2)", ERR_LENGTH},   // three text colours
        {true, U"⍬ (1 2 3 4 5)", ERR_LENGTH},
        {true, U"⍬ (2 2⍴1 2 3 4)", ERR_RANK},
        {true, U"⍬ 'ab'", ERR_DOMAIN},
        {true, U"⍬ ⍬ ((1 2 3)(4 5 6)(7 8 9)(1 1 1))", 0},
        {true, U"⍬ ⍬ (5⍴⊂1 2 3)", ERR_LENGTH},
        {true, U"1 2 3", ERR_DOMAIN},
        {true, U"2 1⍴⍬ ⍬", ERR_RANK},
    };
    for (const Case& c : cases) {
        W* v = value(c.value);
        uint32_t e = apl_catch([&] { c.metrics ? lvgroupmetrics_check(v) : lvgroups_check(v); });
        EXPECT_EQ(e, c.error) << label(c.value);
    }
}

// The metrics as the control is given them: colour cells in the order given,
// sizes left, top, right, bottom with 0 for those left out.
TEST_F(Items, GroupMetricsFields) {
    struct Case {
        const char32_t* value;
        bool text, sizes, borders;
        int32_t border[4];
        uint8_t header, footerblue, firstborder, lastborder;   // red (the footer's blue) of each cell, 0 when not given
        uint32_t error;
    };
    const Case cases[] = {
        {U"((255 0 0)(0 0 255)) (1 2 3 4)", true, true, false, {1, 2, 3, 4}, 255, 255, 0, 0, 0},
        {U"(⊂7 0 0) (,5)", true, true, false, {5, 0, 0, 0}, 7, 0, 0, 0, 0},
        {U"⍬ ⍬ ((1 2 3)(4 5 6)(7 8 9)(10 11 12))", false, false, true, {}, 0, 0, 1, 10, 0},
        {U"⍬ (0 0) (⊂9 9 9)", false, true, true, {}, 0, 0, 9, 0, 0},
        {U"(⊂256 0 0) ⍬", false, false, false, {}, 0, 0, 0, 0, ERR_DOMAIN},   // no such colour
        {U"⍬ ⍬ (⊂1 2)", false, false, false, {}, 0, 0, 0, 0, ERR_LENGTH},     // a colour of two numbers
    };
    for (const Case& c : cases) {
        W* v = value(c.value);
        GroupMetricsFields f{};
        uint32_t e = apl_catch([&] { lvgroupmetrics_fields(v, &f); });
        std::string what = label(c.value);
        EXPECT_EQ(e, c.error) << what;
        if (e) continue;
        EXPECT_EQ(f.text, c.text) << what;
        EXPECT_EQ(f.sizes, c.sizes) << what;
        EXPECT_EQ(f.borders, c.borders) << what;
        for (int i = 0; i < 4; i++) EXPECT_EQ(f.border[i], c.border[i]) << what << " size " << i;
        EXPECT_EQ(f.textcolour[0][1], c.header) << what;
        EXPECT_EQ(f.textcolour[1][3], c.footerblue) << what;
        EXPECT_EQ(f.bordercolour[0][1], c.firstborder) << what;
        EXPECT_EQ(f.bordercolour[3][1], c.lastborder) << what;
        EXPECT_EQ(f.textcolour[1][0], c.footerblue ? 1 : 0) << what << ": a footer colour only when given";
    }
}

// The values a control's answers read back as.
TEST_F(Items, GroupsReadBack) {
    value(U"0");
    setz(lvgroups_none());
    EXPECT_TRUE(holds(U"(0=≢Z)∧('' ⍬ 0 0 '')≡⊃Z")) << "no groups: empty, with the empty definition as prototype";
    ProtectedLocal items;
    protpush(&items, si_ref(A(value(U"1 2"))));
    setz(lvgroup_value(u"Fruit", 5, &items, 9, 2, u"end", 3));
    protdrop(&items);
    EXPECT_TRUE(holds(U"Z≡'Fruit' (1 2) 9 2 'end'"));
    // colour words hold red in the low byte; borders top, left, bottom, right
    const uint32_t colours[6] = {0x0000FF, 0xFF0000, 0x010203, 0x040506, 0x070809, 0x0A0B0C};
    const int32_t sizes[4] = {2, 1, 4, 3};
    setz(lvgroupmetrics_value(colours, sizes));
    EXPECT_TRUE(holds(U"Z≡((255 0 0)(0 0 255)) (2 1 4 3) ((3 2 1)(6 5 4)(9 8 7)(12 11 10))"));
}

}  // namespace
