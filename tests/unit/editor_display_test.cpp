// Display lines of editor and tracer windows: the gutter columns and the
// visible text of a row, their colour classes, the row backgrounds of
// editors by edit type and of tracers by the state of their frame, and the
// line readers the shell copies from.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editfixture.h"
#include "sessfixture.h"
#include "editor/editdisp.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "state/stack.h"

namespace {

class EditorDisplay : public EditWindowFixture {
protected:
    void SetUp() override {
        EditWindowFixture::SetUp();
        for (int r = 0; r < EDITTYPES; r++) columns[r] = edittypes[r].columns;
        E()->cols = 20;
    }
    void TearDown() override {
        for (int r = 0; r < EDITTYPES; r++) edittypes[r].columns = columns[r];
        EditWindowFixture::TearDown();
    }
    // A stack frame of subkind sub bound to tracer window id.
    static void frame(uint32_t sub, int32_t id) {
        si_pushfn(sub);
        sitop()[FF_TRACER] = id;
    }
    void numbered(std::vector<std::u32string> t) {
        edittypes[edittype_row(EDT_FUNCTION)].columns |= 1u << GC_LINENUMBERS;
        settexts(t);
    }
    static std::vector<std::u32string> lines(int n) {
        std::vector<std::u32string> v;
        for (int i = 0; i < n; i++) v.push_back(U"l" + std::u32string(1, U'a' + char32_t(i)));
        return v;
    }
    std::u32string shown(int32_t row, int32_t kind = JK_EDITOR, int32_t width = 0) {
        d = jedit_displayline(ref(), row, kind, width);
        return std::u32string(d->chars, d->chars + d->count);
    }
    std::vector<int> colours() const { return std::vector<int>(d->colours, d->colours + d->count); }
    // A colour vector of the classes given for line i.
    void colourline(W i, const std::vector<uint8_t>& c) {
        W* v = getarray(ET_INT8, 1, c.size());
        std::copy(c.begin(), c.end(), static_cast<uint8_t*>(pdata(v)));
        edit_release(&eline(ref(), i)->colours);
        eline(ref(), i)->colours = A(v);
    }

    uint32_t columns[EDITTYPES];
    const DisplayLine* d = nullptr;
};

// ---- editor backgrounds by edit type and read-only bits ------------------------------------------

struct BgCase {
    const char* name;
    uint32_t type;
    W readonly;
    int bg;
};

class EditorDisplayBg : public EditorDisplay, public testing::WithParamInterface<BgCase> {};

TEST_P(EditorDisplayBg, EditorRowsTakeTheirTypesBackground) {
    E()->edittype = GetParam().type;
    E()->readonly = GetParam().readonly;
    EXPECT_EQ(jedit_bgclass(ref()), GetParam().bg);
    EXPECT_EQ(int(jedit_displayline(ref(), 0, JK_EDITOR, 0)->bgclass), GetParam().bg);
}

INSTANTIATE_TEST_SUITE_P(Types, EditorDisplayBg,
                         testing::Values(BgCase{"Unknown", EDT_UNKNOWN, 0, 0}, BgCase{"Function", EDT_FUNCTION, 0, 254},
                                         BgCase{"FunctionDisplayForm", EDT_FUNCTION, ER_DISPLAY, 248},
                                         BgCase{"FunctionMadeReadOnly", EDT_FUNCTION, ER_MADE, 248},
                                         BgCase{"FunctionAskedReadOnlyOnly", EDT_FUNCTION, ER_ASKED, 254},
                                         BgCase{"CharacterArray", EDT_CHARARRAY, 0, 236},
                                         BgCase{"NumericArrayBoth", EDT_NUMARRAY, 3, 239},
                                         BgCase{"MixedArray", EDT_MIXEDARRAY, 0, 240},
                                         BgCase{"NestedArrayReadOnly", EDT_NESTEDARRAY, ER_MADE, 243},
                                         BgCase{"OR", EDT_OR, ER_DISPLAY, 245}, BgCase{"NativeFile", EDT_NATIVEFILE, 0, 247},
                                         BgCase{"NativeFileReadOnly", EDT_NATIVEFILE, ER_MADE, 248},
                                         BgCase{"CharacterVector", EDT_CHARVECTOR, 0, 232},
                                         BgCase{"CharacterVectorReadOnly", EDT_CHARVECTOR, ER_DISPLAY, 233},
                                         BgCase{"Class", EDT_CLASS, 0, 254}, BgCase{"Session", EDT_SESSION, 0, 0},
                                         BgCase{"Signature", EDT_SIGNATURE, 0, 248},
                                         BgCase{"MultipleReadOnly", EDT_MULTIPLE, ER_MADE, 248}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- tracer backgrounds ----------------------------------------------------------------------------

TEST_F(EditorDisplay, TracerRowOfAStoppedFrameIs252AndOfARunningOne253) {
    settexts({U"f", U"a←1", U"b←2"});
    int32_t id = bind(JK_TRACER);
    frame(FN_SUSPENDED, id);
    EXPECT_EQ(jedit_displayline(ref(), 1, JK_TRACER, 0)->bgclass, BG_STOPPED);
    // the same row once the frame runs again
    kindword(sitop()) = (kindword(sitop()) & ~(uint32_t(0xFF) << 4)) | uint32_t(FN_RUNNING) << 4;
    EXPECT_EQ(jedit_displayline(ref(), 1, JK_TRACER, 0)->bgclass, BG_RUNNING);
}

TEST_F(EditorDisplay, TracerWithoutAFrameShowsRunning) {
    settexts({U"f", U"a←1"});
    bind(JK_TRACER);
    EXPECT_EQ(jedit_displayline(ref(), 0, JK_TRACER, 0)->bgclass, BG_RUNNING);
}

TEST_F(EditorDisplay, TaggedLinesAre255InStoppedTracersAndEditors) {
    settexts({U"f", U"a←1", U"b←2", U"c←3"});
    int32_t id = bind(JK_TRACER);
    frame(FN_SUSPENDED, id);
    E()->taganchor = 2;
    E()->tagsize = -2;   // lines 1 and 2, tagged upwards from 2
    std::vector<int> got;
    for (int32_t r = 0; r < 4; r++) got.push_back(int(jedit_displayline(ref(), r, JK_TRACER, 0)->bgclass));
    EXPECT_EQ(got, (std::vector<int>{252, 255, 255, 252}));
    got.clear();
    for (int32_t r = 0; r < 4; r++) got.push_back(int(jedit_displayline(ref(), r, JK_EDITOR, 0)->bgclass));
    EXPECT_EQ(got, (std::vector<int>{254, 255, 255, 254}));
}

TEST_F(EditorDisplay, ScriptTracerShowsLinesOutsideTheMemberAsRunning) {
    settexts({U":Namespace n", U"∇f", U"a←1", U"∇", U":EndNamespace"});
    int32_t id = bind(JK_TRACER);
    frame(FN_SUSPENDED, id);
    E()->memberfirst = 1;
    E()->membercount = 3;
    std::vector<int> got;
    for (int32_t r = 0; r < 5; r++) got.push_back(int(jedit_displayline(ref(), r, JK_TRACER, 0)->bgclass));
    EXPECT_EQ(got, (std::vector<int>{253, 252, 252, 252, 253}));
    E()->taganchor = 4;
    E()->tagsize = 1;
    EXPECT_EQ(jedit_displayline(ref(), 4, JK_TRACER, 0)->bgclass, BG_TAGGED);
}

// ---- composition -----------------------------------------------------------------------------------

TEST_F(EditorDisplay, LineNumbersShowZeroOnTheFirstLineAndTwelveOnLineTwelve) {
    numbered(lines(13));   // width 5: "[12]" and a blank
    // line numbers 5, outline 2, text 12, right marker 1, the closing blank
    EXPECT_EQ(u8(shown(0)), "[0]    la          " "  ");
    EXPECT_EQ(u8(shown(12)), "[12]   lm          " "  ");
    std::vector<int> want(5, CC_PLAIN);
    want.insert(want.end(), 2, CC_NOTEXT);
    want.insert(want.end(), 2, CC_PLAIN);   // the text, not coloured
    want.insert(want.end(), 10 + 1 + 1, CC_NOTEXT);
    EXPECT_EQ(colours(), want);
}

TEST_F(EditorDisplay, WithoutTheLineNumberColumnTheRowHasNoNumbers) {
    settexts(lines(13));
    EXPECT_EQ(u8(shown(12)), "  lm" + std::string(17, ' '));
}

TEST_F(EditorDisplay, ALongLineShowsOnlyFromTheLeftColumn) {
    E()->edittype = EDT_CHARVECTOR;   // the text column alone
    settexts({U"abcdefghijklmnopqrstuvwxyz0123456789", U""});
    E()->leftcol = 3;
    EXPECT_EQ(u8(shown(0)), "defghijklmnopqrstuvw ");
    E()->leftcol = 40;
    EXPECT_EQ(u8(shown(0)), std::string(21, ' '));
    EXPECT_EQ(u8(shown(1)), std::string(21, ' '));
}

TEST_F(EditorDisplay, ARowBelowTheLastLineIsAllBlanksOfNoText) {
    settexts({U"one", U"two"});
    EXPECT_EQ(u8(shown(2, JK_EDITOR, 30)), std::string(30, ' '));
    EXPECT_EQ(colours(), std::vector<int>(30, CC_NOTEXT));
    EXPECT_EQ(u8(shown(5)), std::string(20, ' '));   // raised to the window's columns
    EXPECT_EQ(shown(1, JK_EDITOR, 5000).size(), 21u);
    EXPECT_EQ(u8(shown(1, JK_EDITOR, 5000)).substr(2, 3), "two");
    EXPECT_EQ(shown(9, JK_EDITOR, 5000).size(), size_t(DISP_MAX));
}

TEST_F(EditorDisplay, FoldedLinesAreSkippedFromTheTopLine) {
    E()->edittype = EDT_CHARVECTOR;
    settexts({U"a", U"b", U"c", U"d", U"e"});
    eline(ref(), 1)->fold = 1;
    eline(ref(), 2)->fold = 2;
    E()->topline = 0;
    EXPECT_EQ(shown(1)[0], U'd');
    E()->topline = 1;   // a hidden top line: the first shown below it
    EXPECT_EQ(shown(0)[0], U'd');
    EXPECT_EQ(shown(1)[0], U'e');
    EXPECT_EQ(shown(2)[0], U' ');
}

TEST_F(EditorDisplay, TextTakesItsColoursOnlyWhileColouringIsOn) {
    E()->edittype = EDT_CHARVECTOR;
    settexts({U"{\"a\":1}"});
    colourline(0, {68, 69, 69, 69, 69, 72, 68});
    E()->colouring = 2;
    shown(0);
    std::vector<int> want{68, 69, 69, 69, 69, 72, 68};
    want.insert(want.end(), 13 + 1, CC_NOTEXT);
    EXPECT_EQ(colours(), want);
    E()->colouring = 0;
    shown(0);
    std::fill(want.begin(), want.begin() + 7, CC_PLAIN);
    EXPECT_EQ(colours(), want);
    E()->colouring = 2;
    jwm.colouring = 4;   // tracers only
    shown(0);
    EXPECT_EQ(colours(), want);
}

TEST_F(EditorDisplay, TheCheckedOutLineShowsOnlyInTheCurrentWindow) {
    E()->edittype = EDT_CHARVECTOR;
    settexts({U"abc", U"xyz"});
    int32_t id = bind(JK_EDITOR);
    cursor(1, 3);
    type(U"!");
    EXPECT_EQ(u8(shown(1)).substr(0, 4), "xyz ");
    jwm.current = jwm_indexbyid(id);
    EXPECT_EQ(u8(shown(1)).substr(0, 4), "xyz!");
}

// ---- digits ----------------------------------------------------------------------------------------

struct DigitCase {
    int32_t value;
    const char* text;
};
class EditorDisplayDigits : public testing::TestWithParam<DigitCase> {};

TEST_P(EditorDisplayDigits, MostSignificantFirst) {
    char32_t buf[16];
    char32_t* end = jedit_digits(GetParam().value, buf);
    EXPECT_EQ(u8(std::u32string(buf, end)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, EditorDisplayDigits,
                         testing::Values(DigitCase{0, "0"}, DigitCase{7, "7"}, DigitCase{10, "10"}, DigitCase{12, "12"},
                                         DigitCase{1009, "1009"}, DigitCase{2147483647, "2147483647"}),
                         [](const auto& i) { return std::string(i.param.text); });

// ---- the line readers ------------------------------------------------------------------------------

TEST_F(EditorDisplay, LineCharsGivesAPieceWithItsColours) {
    settexts({U"{\"a\":1}", U"plain"});
    colourline(0, {68, 69, 69, 69, 69, 72, 68});
    E()->colouring = 2;
    char32_t c[16];
    uint8_t k[16];
    ASSERT_EQ(jedit_linechars(ref(), 0, c, k, 1, 6), 5);
    EXPECT_EQ(u8(std::u32string(c, c + 5)), "\"a\":1");
    EXPECT_EQ(std::vector<int>(k, k + 5), (std::vector<int>{69, 69, 69, 69, 72}));
    ASSERT_EQ(jedit_linechars(ref(), 1, nullptr, k, 0, 5), 5);
    EXPECT_EQ(std::vector<int>(k, k + 5), std::vector<int>(5, CC_PLAIN));
    EXPECT_EQ(jedit_linechars(ref(), 1, c, nullptr, 3, 99), 2);   // kept within the line
    EXPECT_EQ(u8(std::u32string(c, c + 2)), "in");
    EXPECT_EQ(jedit_linechars(ref(), 2, c, k, 0, 1), 0);
    EXPECT_EQ(jedit_linechars(ref(), -1, c, k, 0, 1), 0);
}

TEST_F(EditorDisplay, LineTextById) {
    settexts({U"alpha", U"be"});
    int32_t id = bind(JK_EDITOR);
    char32_t c[8] = {};
    EXPECT_EQ(jedit_linetextbyid(id, 0, c, 3), 5);
    EXPECT_EQ(u8(std::u32string(c, c + 3)), "alp");
    EXPECT_EQ(c[3], U'\0');
    EXPECT_EQ(jedit_linetextbyid(id, 1, nullptr, 0), 2);
    cursor(1, 2);
    type(U"ta");   // the checked-out line
    EXPECT_EQ(jedit_linetextbyid(id, 1, c, 8), 4);
    EXPECT_EQ(u8(std::u32string(c, c + 4)), "beta");
    EXPECT_EQ(jedit_linetextbyid(id, 2, c, 8), 0);
    EXPECT_EQ(jedit_linetextbyid(7, 0, c, 8), -1);
}

// The session's lines in its own numbering, newest first, all plain.
class EditorDisplaySession : public SessFixture {};

TEST_F(EditorDisplaySession, LineCharsReadsTheSessionsLines) {
    put(U"first\rsecond\r");   // second at 1, first at 2
    ProtectedLocal s;
    protpush(&s, A(editobj_new(EDT_SESSION)));
    char32_t c[8];
    uint8_t k[8];
    ASSERT_EQ(jedit_linechars(&s.pocket, 2, c, k, 0, 8), 5);
    EXPECT_EQ(u8(std::u32string(c, c + 5)), "first");
    EXPECT_EQ(std::vector<int>(k, k + 5), std::vector<int>(5, CC_PLAIN));
    ASSERT_EQ(jedit_linechars(&s.pocket, 1, c, nullptr, 2, 4), 2);
    EXPECT_EQ(u8(std::u32string(c, c + 2)), "co");
    EXPECT_EQ(jedit_linechars(&s.pocket, sesscount(), c, k, 0, 1), 0);
    protdrop(&s);
}

// ---- function line numbers of a script -------------------------------------------------------

// A class with a function and a dfn of three lines each.
const std::vector<std::u32string> CLASSTEXT = {U":Class zc", U"∇r←one", U"r←1", U"∇", U"dfn←{", U"⍵+1", U"}", U":EndClass"};

struct FnLineCase {
    const char* name;
    int32_t line;
    const char* number;   // the column's four characters
};

class EditorDisplayFnLines : public EditorDisplay, public testing::WithParamInterface<FnLineCase> {
protected:
    // The class in a Class editor that shows only this column and the text.
    void classtext() {
        settexts(CLASSTEXT);
        E()->edittype = EDT_CLASS;
        E()->colouring = 1;
        E()->cols = 30;
        edittypes[edittype_row(EDT_CLASS)].columns = 1u << GC_FNLINENUMBERS | 1u << GC_TEXT;
    }
    // The column on visible row row.
    std::string column(int32_t row) { return u8(shown(row).substr(0, 4)); }
};

TEST_P(EditorDisplayFnLines, EachLineIsNumberedFromItsBlocksFirstLine) {
    classtext();
    EXPECT_EQ(column(GetParam().line), GetParam().number);
    EXPECT_EQ(u8(shown(GetParam().line).substr(4, CLASSTEXT[GetParam().line].size())), u8(CLASSTEXT[GetParam().line]));
}

INSTANTIATE_TEST_SUITE_P(Lines, EditorDisplayFnLines,
                         testing::Values(FnLineCase{"ClassHeader", 0, "    "}, FnLineCase{"FunctionHeader", 1, "[0] "},
                                         FnLineCase{"FunctionBody", 2, "[1] "}, FnLineCase{"FunctionEnd", 3, "[2] "},
                                         FnLineCase{"DfnHead", 4, "[0] "}, FnLineCase{"DfnBody", 5, "[1] "},
                                         FnLineCase{"DfnEnd", 6, "[2] "}, FnLineCase{"ClassEnd", 7, "    "}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EditorDisplayFnLines, ACollapsedBlockShowsItsFirstLineUnnumbered) {
    classtext();
    fold(2, 3);
    EXPECT_EQ(column(1), "    ");
    // rows 0 1 2 show lines 0 1 4
    EXPECT_EQ(u8(shown(2).substr(4, 5)), "dfn←{");
    EXPECT_EQ(column(2), "[0] ") << "the next block keeps its numbers";
}

TEST_F(EditorDisplayFnLines, ATextThatIsNoScriptHasNone) {
    classtext();
    E()->edittype = EDT_FUNCTION;
    edittypes[edittype_row(EDT_FUNCTION)].columns = 1u << GC_FNLINENUMBERS | 1u << GC_TEXT;
    EXPECT_EQ(column(2), "    ");
}

}  // namespace
