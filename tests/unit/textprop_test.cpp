// Text values of GUI properties: which values Caption, Text, Items,
// SelText and SelItems accept and with which error they refuse the rest;
// text vectors, items of a text value, cells of a matrix as text, and lists
// of strings made into arrays.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "controls/textprop.h"
#include "format/utf.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "memory/pockutil.h"
#include "state/symtab.h"

namespace {

class TextProp : public GuiFixture {
protected:
    // The value of an APL expression, held by a variable (V unless named).
    static W* value(const std::u32string& expr, char16_t var = u'V') {
        EXPECT_EQ(runquiet((std::u32string(1, var) + U"←" + expr).c_str()), 0u) << std::string(expr.begin(), expr.end());
        return look(var);
    }
    // The value of a variable now: values move when the heap is compacted.
    static W* look(char16_t var) {
        W* node = find_symbol(&var, 1, ET_WCHAR16, nullptr, nullptr);
        return node && isref(node[SYM_VALUE]) ? P(node[SYM_VALUE]) : nullptr;
    }
    static std::u16string units(W* v) {
        return std::u16string(static_cast<const char16_t*>(pdata(v)), pocketcount(v));
    }
};

TEST_F(TextProp, CaptionTextAndItemsChecks) {
    struct Case {
        const char32_t* expr;
        uint32_t maxrank;   // 1: Caption, a single-line Edit's Text; 2: other Text and Items
        uint32_t error;
        bool notmatrix;
    };
    const Case cases[] = {
        {U"'abc'", 1, 0, true},
        {U"'a'", 1, 0, true},
        {U"''", 1, 0, true},
        {U"⍬", 1, 0, true},
        {U"2 2⍴'abcd'", 1, ERR_RANK, false},
        {U"2 2⍴'abcd'", 2, 0, false},
        {U"2 2 2⍴'abcdefgh'", 2, ERR_RANK, false},
        {U"'ab' 'cde' 'f'", 1, ERR_DOMAIN, false},   // a nested Caption
        {U"'ab' 'cde' 'f'", 2, 0, true},
        {U"(2 2⍴'abcd')(1 3⍴'efg')", 2, 0, true},   // matrices as items, read in ravel order
        {U"('ab' 'cd')('ef' 'gh')", 2, ERR_DOMAIN, false},   // vectors of vectors as items
        {U"2 2⍴'ab' 'cd' 'ef' 'gh'", 2, ERR_RANK, false},
        {U"'ab' 3", 2, ERR_DOMAIN, false},
        {U"1 2 3", 1, ERR_DOMAIN, false},
    };
    for (const Case& c : cases) {
        W* v = value(c.expr);
        bool flag = false;
        uint32_t e = apl_catch([&] { flag = guitext_checkarg(v, c.maxrank, ~UW(0)); });
        std::string what(c.expr, c.expr + std::char_traits<char32_t>::length(c.expr));
        EXPECT_EQ(e, c.error) << what << " at rank " << c.maxrank;
        if (!e) {
            EXPECT_EQ(flag, c.notmatrix) << what;
        }
    }
    EXPECT_FALSE(guitext_checkarg(nullptr, 2, 5)) << "no value is no text";
    W* three = value(U"'ab' 'cde' 'f'");
    EXPECT_EQ(apl_catch([&] { guitext_checkarg(three, 2, 2); }), uint32_t(ERR_LENGTH));
}

TEST_F(TextProp, TextListChecks) {
    struct Case {
        const char32_t* expr;
        uint32_t error;
        UW result;
    };
    const Case cases[] = {
        {U"2 3⍴'abcdef'", 0, 2},    {U"1 2 3", 0, 1},          {U"2 2⍴1 2 3 4", ERR_RANK, 0},
        {U"'ab' 'c'", 0, 2},        {U"'ab' (1 2)", ERR_DOMAIN, 0}, {U"'ab' (2 2⍴'cdef')", ERR_RANK, 0},
        {U"'ab' ('cd' 'e')", ERR_DOMAIN, 0},
    };
    for (const Case& c : cases) {
        W* v = value(c.expr);
        UW r = 99;
        EXPECT_EQ(apl_catch([&] { r = textlistchk(v); }), c.error) << std::u32string(c.expr).size();
        if (!c.error) {
            EXPECT_EQ(r, c.result);
        }
    }
}

TEST_F(TextProp, SelTextChecks) {
    struct Case {
        const char32_t* expr;
        int style;   // 6 Single, 5 Multi
        uint32_t error;
    };
    const Case cases[] = {
        {U"3 5", 6, 0},
        {U"'ab'", 6, ERR_DOMAIN},
        {U"1 2 3", 6, ERR_LENGTH},
        {U"2 1⍴3 5", 6, ERR_RANK},
        {U"5", 6, ERR_RANK},
        {U"(1 2)(3 4)", 6, ERR_DOMAIN},
        {U"(1 2)(3 4)", 5, 0},
        {U"3 5", 5, 0},
    };
    for (const Case& c : cases) {
        W* v = value(c.expr);
        EXPECT_EQ(apl_catch([&] { seltextchk(v, c.style); }), c.error) << "style " << c.style;
    }
    EXPECT_EQ(apl_catch([] { seltextchk(nullptr, 6); }), 0u);
}

TEST_F(TextProp, SelItemsChecks) {
    struct Case {
        const char32_t* sel;
        int cls;
        const char32_t* items;   // given in the same call, or null
        int64_t ctlcount;        // the control's items, -1 without a control
        uint32_t error;
        const char* why;
    };
    const Case cases[] = {
        {U"1 0 1 0 1", GC_LIST, nullptr, 5, 0, "one mark per item"},
        {U"1 0 1", GC_LIST, nullptr, 5, ERR_LENGTH, "fewer marks than the list's items"},
        {U"2 0 1 0 1", GC_LIST, nullptr, 5, ERR_DOMAIN, "a mark that is not boolean"},
        {U"1 0", GC_COMBO, U"'one' 'two' 'six'", -1, ERR_LENGTH, "fewer marks than the Items given with them"},
        {U"1 0 0", GC_COMBO, U"'one' 'two' 'six'", 7, 0, "the Items given count, not the old ones"},
        {U"1 5 0", GC_COMBO, U"'one' 'two' 'six'", -1, ERR_DOMAIN, "a 5 after a 1: every element is examined"},
        {U"0 1 ¯1", GC_LIST, nullptr, 3, ERR_DOMAIN, "a negative mark at the end"},
        {U"1.0 0 1", GC_DRAGLIST, U"3 1⍴'abc'", -1, 0, "floats that are booleans; a matrix's rows are its items"},
        {U",1", GC_LIST, nullptr, 1, 0, "one mark, which narrows no further than a byte"},
        {U",2", GC_LIST, nullptr, 1, ERR_DOMAIN, "one mark that is no boolean"},
        {U"'ab'", GC_LIST, nullptr, 2, ERR_DOMAIN, "characters"},
        {U"1 0 1 1 1 1 1", GC_COMBOEX, nullptr, -1, 0, "neither Items nor a control: any length"},
        {U"1", GC_LIST, nullptr, 5, 0, "a scalar selects all or none"},
        {U"⍬", GC_LIST, nullptr, 5, 0, "empty"},
        {U"5 6 7", GC_FORM, nullptr, -1, 0, "a class without items takes anything"},
        {U"1 0 1 1 0 0", GC_TREEVIEW, nullptr, -1, 0, "a tree's marks, any number of them"},
        {U"0 2", GC_TREEVIEW, nullptr, -1, ERR_DOMAIN, "a tree's mark that is no boolean"},
        {U",1", GC_LISTVIEW, nullptr, -1, 0, "one mark for every item of a list view"},
        {U"'ab'", GC_LISTVIEW, nullptr, -1, ERR_DOMAIN, "a list view given characters"},
        {U"(1 2)(3 4)", GC_GRID, nullptr, -1, 0, "a Grid's two pairs"},
        {U"1 2 3 4", GC_GRID, nullptr, -1, ERR_DOMAIN, "a Grid's selection not nested"},
        {U"(1 2)(3 4)(5 6)", GC_GRID, nullptr, -1, ERR_LENGTH, "three pairs"},
        {U"(1 2)(3 4 5)", GC_GRID, nullptr, -1, ERR_LENGTH, "a pair of three"},
        {U"(1 2)('ab')", GC_GRID, nullptr, -1, ERR_DOMAIN, "a pair of characters"},
    };
    for (const Case& c : cases) {
        if (c.items) value(c.items, u'I');
        W* sel = value(c.sel);
        W* items = c.items ? look(u'I') : nullptr;
        EXPECT_EQ(apl_catch([&] { selitemschk(sel, c.cls, items, c.ctlcount); }), c.error) << c.why;
    }
}

TEST_F(TextProp, TextVectorHoldsTheLinesAndTheTerminator) {
    struct Case {
        const char32_t* expr;
        const char16_t* text;
    };
    const Case cases[] = {
        {U"3 4⍴'ab  cdefg   '", u"ab  \r\ncdef\r\ng   "},
        {U"'ab' '' 'c'", u"ab\r\n\r\nc"},
        {U"''", u""},
        {U"⎕UCS 128512 65", u"\U0001F600A"},
    };
    for (const Case& c : cases) {
        W* v = value(c.expr);
        UW len = 99;
        W* t = guitextvector(v, &len);
        std::u16string want = std::u16string(c.text) + u'\0';
        EXPECT_EQ(len, want.size() - 1);
        EXPECT_EQ(ptype(t), uint32_t(ET_WCHAR16));
        EXPECT_TRUE(kindword(t) & KW_KEEPTYPE) << "a text vector is never narrowed";
        EXPECT_EQ(units(t), want);
        W held = A(t);
        _relpref(&held);
    }
}

TEST_F(TextProp, ItemsOfATextValue) {
    struct Case {
        const char32_t* expr;
        UW count;
        const char16_t* items[3];   // items 0 1 2 by textitemw
    };
    const Case cases[] = {
        {U"'abc'", 1, {u"abc", u"abc", u"abc"}},
        {U"'x'", 1, {u"x", u"x", u"x"}},
        {U"2 3⍴'abcdef'", 2, {u"abc", u"def", u""}},
        {U"'ab' (2 2⍴'cdef') 'g'", 3, {u"ab", u"cd", u"g"}},
        {U"'ab' 5", 2, {u"ab", u"", u""}},
        {U"1 2 3", 1, {u"", u"", u""}},
    };
    for (const Case& c : cases) {
        W* v = value(c.expr);
        EXPECT_EQ(textitemcount(v), c.count);
        for (UW i = 0; i < 3; i++) EXPECT_EQ(std::u16string(textitemw(v, i)), c.items[i]) << "item " << i;
    }
    EXPECT_EQ(textitemcount(nullptr), 0u);
    EXPECT_EQ(std::u16string(textitemw(nullptr, 0)), u"");
    W* longone = value(U"300⍴'abcdefghij'");
    std::u16string cut = textitemw(longone, 0);
    EXPECT_EQ(cut.size(), 255u);
    EXPECT_EQ(cut.substr(250), u"abcde");
    UW count = 0;
    uint32_t type = 0;
    W* m = value(U"2 3⍴⎕UCS 1000+⍳6");
    const void* row = textitem(m, 1, &count, &type);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(type, ptype(m));
    EXPECT_EQ(row, static_cast<const char*>(pdata(m)) + 3 * typeinfo[type].bytes) << "the second row, in place";
    EXPECT_EQ(std::u16string(textitemw(m, 1)), u"\u03EC\u03ED\u03EE");
    EXPECT_EQ(textitem(m, 2, &count, &type), nullptr);
}

TEST_F(TextProp, CellsAsText) {
    ASSERT_EQ(runquiet(U"⎕PP←5"), 0u);
    W* m = value(U"2 3⍴'abc' 3.14159265 (2 2⍴'xyzw') ¯2 (1 2) 'q'");
    struct Case {
        UW row, col;
        const char16_t* want;
    };
    const Case cases[] = {
        {0, 0, u"abc"}, {0, 1, u"3.1416"}, {0, 2, u""}, {1, 0, u"¯2"}, {1, 1, u""}, {1, 2, u"q"}, {2, 0, u""}, {0, 3, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(std::u16string(cellastext(m, c.row, c.col)), c.want) << c.row << " " << c.col;
    W* nums = value(U"2 2⍴1.5 2 3 40000000");
    EXPECT_EQ(std::u16string(cellastext(nums, 0, 0)), u"1.5");
    EXPECT_EQ(std::u16string(cellastext(nums, 1, 1)), u"4E7");
    W* chars = value(U"2 2⍴'abcd'");
    EXPECT_EQ(std::u16string(cellastext(chars, 1, 0)), u"c");
    W* vec = value(U"'abc'");
    EXPECT_EQ(std::u16string(cellastext(vec, 0, 0)), u"") << "not a matrix";
}

TEST_F(TextProp, ValueAsTextSaysWhetherItFitted) {
    char16_t buf[8];
    W* v = value(U"'abcdef'");
    EXPECT_TRUE(valueastext(v, buf, 7));
    EXPECT_EQ(std::u16string(buf), u"abcdef");
    EXPECT_FALSE(valueastext(v, buf, 4));
    EXPECT_EQ(std::u16string(buf), u"abcd");
    EXPECT_FALSE(valueastext(value(U"2 2⍴'abcd'"), buf, 7));
    EXPECT_FALSE(valueastext(value(U"1 2"), buf, 7));
    EXPECT_TRUE(valueastext(value(U"42"), buf, 7));
    EXPECT_EQ(std::u16string(buf), u"42");
    // 4-byte characters: one unit each below U+10000, a pair above
    EXPECT_TRUE(valueastext(value(U"'a',⎕UCS 9731 66000"), buf, 7));
    EXPECT_EQ(std::u16string(buf), u"a\u2603\U000101D0");
    EXPECT_FALSE(valueastext(value(U"⎕UCS 66000 66000 66000 66000"), buf, 7));
}

TEST_F(TextProp, LineCounts) {
    std::u16string t = u"ab\r\ncd\nef";
    EXPECT_EQ(linecount(t.data(), t.size()), 3u);
    EXPECT_EQ(linecount(t.data(), 0), 1u);
}

}  // namespace
