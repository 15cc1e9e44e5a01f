// The edit object: a name's value loaded as lines of its edit type, read-only
// where only a display form can be shown, and the lines given back.
#include <string>
#include <vector>

#include "editfixture.h"
#include "state/space.h"

namespace {

struct ValueCase {
    const char* what;
    const char32_t* expr;
    uint32_t type;
    bool readonly;
    std::vector<std::u32string> lines;
};

const ValueCase valuecases[] = {
    {"empty numeric vector", U"⍬", EDT_NUMARRAY, true, {U""}},
    {"empty character vector", U"''", EDT_CHARVECTOR, false, {U""}},
    {"empty matrix", U"0 5⍴0", EDT_NUMARRAY, true, {U""}},
    {"line feed first splits only there", U"'ab',(⎕UCS 10),'c',(⎕UCS 13),'d'", EDT_CHARVECTOR, false, {U"ab", U"c\rd"}},
    {"return first splits only there", U"'ab',(⎕UCS 13),'c',(⎕UCS 10),'d'", EDT_CHARVECTOR, false, {U"ab", U"c\nd"}},
    {"text ending in its separator", U"'ab',⎕UCS 10", EDT_CHARVECTOR, false, {U"ab", U""}},
    {"text of one line", U"'abc'", EDT_CHARVECTOR, false, {U"abc"}},
    {"mixed scalars", U"1 'a' 2", EDT_MIXEDARRAY, true, {U"1 a 2"}},
    {"vector of texts", U"'abc' 'de'", EDT_NESTEDARRAY, false, {U"abc", U"de"}},
    {"texts with a matrix among them", U"'ab' (2 2⍴'cdef')", EDT_NESTEDARRAY, true, {U" ab  cd ", U"     ef "}},
    {"character matrix", U"2 3⍴'abcdef'", EDT_CHARARRAY, false, {U"abc", U"def"}},
    {"character scalar", U"'x'", EDT_CHARARRAY, true, {U"x"}},
    {"character array of rank 3", U"2 1 2⍴'abcd'", EDT_CHARARRAY, true, {U"ab", U"  ", U"cd"}},
    {"numbers", U"⍳3", EDT_NUMARRAY, true, {U"1 2 3"}},
};

class ValueLines : public EditFixture, public testing::WithParamInterface<ValueCase> {};

TEST_P(ValueLines, TypeReadOnlyStateAndLines) {
    const ValueCase& c = GetParam();
    openvalue(c.expr);
    EXPECT_EQ(E()->edittype, W(c.type));
    EXPECT_EQ((E()->readonly & ER_DISPLAY) != 0, c.readonly);
    EXPECT_EQ(joined(texts()), joined(c.lines));
    EXPECT_EQ(E()->linecount, W(c.lines.size()));
    EXPECT_EQ(E()->curline, 0);
}

INSTANTIATE_TEST_SUITE_P(Editor, ValueLines, testing::ValuesIn(valuecases),
                         [](const testing::TestParamInfo<ValueCase>& i) { return casename(i.param.what, i.index); });

using EditObjectTest = EditFixture;

TEST_F(EditObjectTest, ASeparatorKindIsRecordedForTheFix) {
    openvalue(U"'a',(⎕UCS 10),'b'");
    EXPECT_EQ(E()->linesep, 1);
    openvalue(U"'a',(⎕UCS 13),'b'");
    EXPECT_EQ(E()->linesep, 0);
}

TEST_F(EditObjectTest, AFunctionIsEditableAsItsLinesAndAVariableHoldingOneIsItsDisplayForm) {
    run(U"⎕FX 'r←foo x' 'r←x+1'");
    opename(u"foo", NC_FN);
    EXPECT_EQ(E()->edittype, W(EDT_FUNCTION));
    EXPECT_EQ(E()->readonly & ER_DISPLAY, 0);
    EXPECT_EQ(joined(texts()), joined({U"r←foo x", U"r←x+1"}));
    ASSERT_TRUE(jedit_textname(ref()));
    EXPECT_EQ(textof(reg(REG_RESULT).pocket), U"foo");
    opename(u"foo", NC_VAR);
    EXPECT_EQ(E()->edittype, W(EDT_OR));
    EXPECT_NE(E()->readonly & ER_DISPLAY, 0);
}

TEST_F(EditObjectTest, ADfnThatIsAnIdiomIsEditableAndOtherDerivedFunctionsAreNot) {
    run(U"idf←{⍵}");
    opename(u"idf", NC_FN);
    EXPECT_EQ(E()->edittype, W(EDT_FUNCTION));
    EXPECT_EQ(E()->readonly & ER_DISPLAY, 0);
    EXPECT_EQ(joined(texts()), joined({U"{⍵}"})) << "its lines as ⎕NR gives them";
    run(U"sum←+/");
    opename(u"sum", NC_FN);
    EXPECT_EQ(E()->edittype, W(EDT_FUNCTION));
    EXPECT_NE(E()->readonly & ER_DISPLAY, 0);
    EXPECT_EQ(joined(texts()), joined({U"+/"}));
}

TEST_F(EditObjectTest, ANamespaceIsShownReadOnly) {
    openvalue(U"⎕NS ''");
    EXPECT_EQ(E()->edittype, W(EDT_NAMESPACE));
    EXPECT_NE(E()->readonly & ER_DISPLAY, 0);
    EXPECT_EQ(E()->linecount, 1);
}

TEST_F(EditObjectTest, OpenedReadOnlyOnRequestStaysSoForAFunction) {
    run(U"⎕FX 'r←foo x' 'r←x+1'");
    E()->readonly = ER_ASKED | ER_MADE;
    opename(u"foo", NC_FN);
    EXPECT_EQ(E()->readonly, ER_ASKED);
}

TEST_F(EditObjectTest, FixLinesGiveTheTextsBackWithTheBufferForTheLineBeingEdited) {
    openvalue(U"'abc' 'de'");
    cursor(1, 2);
    type(U"X");
    ProtectedLocal out;
    protpush(&out, A(jedit_fixlines(ref(), 1)));
    W* v = P(out.pocket);
    ASSERT_EQ(pocketcount(v), 2u);
    EXPECT_EQ(textof(static_cast<W*>(pdata(v))[0]), U"abc");
    EXPECT_EQ(textof(static_cast<W*>(pdata(P(out.pocket)))[1]), U"deX");
    EXPECT_EQ(kindword(P(static_cast<W*>(pdata(P(out.pocket)))[1])) & KW_KEEPTYPE, 0u) << "the copy drops the mark";
    protdrop(&out);
}

struct WidthCase {
    const char* what;
    int lines;
    W width;
};
const WidthCase widthcases[] = {
    {"one line", 1, 4}, {"ten lines", 10, 4}, {"eleven lines", 11, 5}, {"a hundred lines", 100, 5},
    {"a hundred and one lines", 101, 6},
};
class GutterWidth : public EditFixture, public testing::WithParamInterface<WidthCase> {};

TEST_P(GutterWidth, FollowsTheHighestLineIndexOnReload) {
    run(U"zz←⍕¨⍳" + [&] {
        std::string n = std::to_string(GetParam().lines);
        return std::u32string(n.begin(), n.end());
    }());
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = si_ref(symget(look(u"zz")));
    editref_reload(ref());
    EXPECT_EQ(E()->linecount, GetParam().lines);
    EXPECT_EQ(E()->lnwidth, GetParam().width);
}
INSTANTIATE_TEST_SUITE_P(Editor, GutterWidth, testing::ValuesIn(widthcases),
                         [](const testing::TestParamInfo<WidthCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditObjectTest, ReloadClampsTheCursorAndGoesToTheTop) {
    settexts({U"a", U"b", U"c", U"d"});
    E()->curline = 3;
    E()->topline = 2;
    settexts({U"x", U"y"});
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->topline, 0);
}

struct NameCase {
    const char* what;
    uint32_t type;
    const char32_t* first;
    const char32_t* name;   // null: none
};
const NameCase namecases[] = {
    {"function header", EDT_FUNCTION, U"r←a foo b;c", U"foo"},
    {"dfn", EDT_FUNCTION, U"bar←{⍵}", U"bar"},
    {"namespace", EDT_NAMESPACE, U":Namespace  abc", U"abc"},
    {"class without its colon", EDT_CLASS, U"  Class Koo:Base", U"Koo"},
    {"keyword alone", EDT_CLASS, U":Class   ", nullptr},
    {"array has no name", EDT_CHARARRAY, U"r←a foo b", nullptr},
};
class TextName : public EditFixture, public testing::WithParamInterface<NameCase> {};

TEST_P(TextName, IsTakenFromTheFirstLine) {
    settexts({GetParam().first, U"more"});
    E()->edittype = GetParam().type;
    bool got = jedit_textname(ref());
    EXPECT_EQ(got, GetParam().name != nullptr);
    if (got) EXPECT_EQ(textof(reg(REG_RESULT).pocket), GetParam().name);
}
INSTANTIATE_TEST_SUITE_P(Editor, TextName, testing::ValuesIn(namecases),
                         [](const testing::TestParamInfo<NameCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditObjectTest, TheNameBeingTypedIsReadFromTheLineBuffer) {
    settexts({U"r←foo x"});
    cursor(0, 3);
    type(U"d");
    ASSERT_TRUE(jedit_textname(ref()));
    EXPECT_EQ(textof(reg(REG_RESULT).pocket), U"fdoo");
}

TEST_F(EditObjectTest, ANameWithoutValueOpensAsAFunctionWhoseOnlyLineIsTheName) {
    enter(u"newfn");
    E()->name = si_ref(A(look(u"newfn")));
    EXPECT_EQ(jedit_newtext(ref(), 0), 0);
    EXPECT_EQ(joined(texts()), joined({U"newfn"}));
    EXPECT_EQ(E()->curcol, 5) << "the cursor stands after the name";
}

TEST_F(EditObjectTest, ANameWithoutValueOfAScriptTypeGetsTheSkeleton) {
    enter(u"Koo");
    E()->name = si_ref(A(look(u"Koo")));
    E()->edittype = EDT_CLASS;
    EXPECT_EQ(jedit_newtext(ref(), 0), 1);
    EXPECT_EQ(joined(texts()), joined({U":Class Koo", U":EndClass"}));
}

TEST_F(EditObjectTest, ANameWithoutValueOfAnArrayTypeIsOneEmptyLine) {
    settexts({U"old", U"text"});
    enter(u"newvar");
    E()->name = si_ref(A(look(u"newvar")));
    E()->edittype = EDT_CHARARRAY;
    EXPECT_EQ(jedit_newtext(ref(), 0), 0);
    EXPECT_EQ(joined(texts()), joined({U""}));
}

TEST_F(EditObjectTest, TheFirstChangeRefreshesTheStatusOnce) {
    E()->window = 1;
    jedit_markmodified(ref(), 1, 1);
    jedit_markmodified(ref(), 1, 1);
    EXPECT_EQ(editcalls.posts, std::vector<W>{3});
    EXPECT_EQ(E()->modified, 1);
    EXPECT_EQ(E()->changed, 1);
}

TEST_F(EditObjectTest, TheSessionAndAWindowlessObjectPostNothing) {
    jedit_markmodified(ref(), 1, 1);
    E()->window = 1;
    E()->modified = 0;
    inwindow(JK_SESSION);
    jedit_markmodified(ref(), 1, 1);
    EXPECT_TRUE(editcalls.posts.empty());
}

// A mark set in the window once lifted a refusal to edit the name: they
// shared one word.
TEST_F(EditObjectTest, AMarkChangeLeavesTheNameEditingModeAlone) {
    E()->nameedit = NE_DISALLOW;
    jedit_markschanged(ref(), 1);
    EXPECT_EQ(E()->nameedit, NE_DISALLOW);
    EXPECT_EQ(E()->markschanged, 1);
    jedit_markschanged(ref(), 0);
    EXPECT_EQ(E()->nameedit, NE_DISALLOW);
}

TEST_F(EditObjectTest, FoldsAndFlagsSurviveAReloadThroughTheirVectors) {
    settexts({U"a", U"b", U"c"});
    eline(ref(), 1)->fold = 2;
    eline(ref(), 2)->flags = 0x40;
    ProtectedLocal folds, flags;
    protpush(&folds, A(jedit_savefolds(ref())));
    protpush(&flags, A(jedit_saveflags(ref())));
    settexts({U"x", U"y"});
    jedit_restorefolds(ref(), P(folds.pocket));
    jedit_restoreflags(ref(), P(flags.pocket));
    EXPECT_EQ(eline(ref(), 0)->fold, 0);
    EXPECT_EQ(eline(ref(), 1)->fold, 2);
    EXPECT_EQ(eline(ref(), 1)->flags, 0) << "only as many lines as both have";
    protdrop(&flags);
    protdrop(&folds);
}

struct CaptionCase {
    const char* what;
    uint32_t type;
    const char16_t* name;    // the edited name, null for none
    const char32_t* space;   // expression of the object's namespace, null for the root
    const char32_t* first;   // the text's first line
    const char32_t* caption;
};
const CaptionCase captioncases[] = {
    {"function in the root", EDT_FUNCTION, nullptr, nullptr, U"r←foo x", U"foo"},
    {"function in a space", EDT_FUNCTION, nullptr, U"sp.sub", U"r←foo x", U"sp.sub.foo"},
    {"function whose header names nothing", EDT_FUNCTION, u"foo", nullptr, U"1+2", U"[Untitled]"},
    {"array by its name", EDT_CHARARRAY, u"vv", U"sp", U"text", U"sp.vv"},
    {"script by the name it defines", EDT_CLASS, u"other", nullptr, U":Class Koo", U"Koo"},
    {"nothing named", EDT_CHARARRAY, nullptr, nullptr, U"x", U"[Untitled]"},
};
class Caption : public EditFixture, public testing::WithParamInterface<CaptionCase> {};

TEST_P(Caption, NamesTheObjectInItsSpace) {
    const CaptionCase& c = GetParam();
    run(U"'sp' ⎕NS ''");
    run(U"'sp.sub' ⎕NS ''");
    settexts({c.first});
    E()->edittype = c.type;
    if (c.name) {
        enter(c.name);
        E()->name = si_ref(A(look(c.name)));
    }
    if (c.space) {
        run(std::u32string(U"zz←") + c.space);
        E()->space = si_ref(symget(look(u"zz")));
    }
    ProtectedLocal cap;
    protpush(&cap, A(jedit_caption(ref())));
    EXPECT_EQ(textof(cap.pocket), c.caption);
    protdrop(&cap);
}
INSTANTIATE_TEST_SUITE_P(Editor, Caption, testing::ValuesIn(captioncases),
                         [](const testing::TestParamInfo<CaptionCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditObjectTest, EnteringTheObjectsSpaceMakesItCurrent) {
    run(U"'sp' ⎕NS ''");
    run(U"zz←sp");
    E()->space = si_ref(symget(look(u"zz")));
    jedit_enterspace(ref());
    EXPECT_EQ(curns(), nsderef(P(E()->space)));
    edit_release(&E()->space);
    jedit_enterspace(ref());
    EXPECT_EQ(curns(), rootns()) << "an object of no space is fixed in the root";
}

TEST(EditTypes, ValuesAreBitsOfTheirRowsAndNamesAsShown) {
    EXPECT_EQ(edittype_row(EDT_CHARVECTOR), 8);
    EXPECT_EQ(edittype_value(8), uint32_t(EDT_CHARVECTOR));
    EXPECT_EQ(edittype_value(0), 0u);
    EXPECT_EQ(std::u16string(edittypes[edittype_row(EDT_MIXEDARRAY)].name), u"Mixed Array");
    EXPECT_EQ(std::u16string(edittypes[edittype_row(EDT_MULTIPLE)].name), u"Multiple Objects");
    EXPECT_EQ(edittypes[edittype_row(EDT_SOURCEFILE)].letter, U'/');
    EXPECT_EQ(edittypes[EDITTYPES].name, nullptr);
}

}  // namespace
