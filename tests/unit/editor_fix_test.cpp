// Fixing an editor's text: functions defined again, variables assigned, the
// text trimmed first, refusals with their messages, and the Fix and AfterFix
// events that may veto or replace the text.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editfix.h"

namespace {

struct FixCalls {
    std::vector<int32_t> events;
    std::vector<std::u32string> editednames, textnames;
    std::vector<UW> linecounts;
    std::u32string answer[2];   // APL expression of the Fix and AfterFix handlers' result, "" none
};
FixCalls fixcalls;

class EditorFix : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        fixcalls = FixCalls{};
    }
    void TearDown() override {
        editfixhooks = EditFixHooks{};
        EditFixture::TearDown();
    }
    // The function foo opened in the editor.
    void openfoo() {
        run(U"⎕FX 'r←foo x' 'r←x+1'");
        opename(u"foo", NC_FN);
    }
    // The editor's text replaced as an edit does.
    void edit(const std::vector<std::u32string>& lines) {
        settexts(lines);
        E()->modified = 1;
    }
    // A reference to the name's value now, to tell later whether it was replaced.
    void keepvalue(ProtectedLocal* slot, const char16_t* name) { protpush(slot, si_ref(symget(look(name)))); }
    bool samevalue(ProtectedLocal* slot, const char16_t* name) { return slot->pocket == symget(look(name)); }
    // Record the events and answer with the handlers' results.
    void hookevents() {
        editfixhooks.event = [](W*, int32_t event, W* msg, W* result) {
            fixcalls.events.push_back(event);
            W* items = static_cast<W*>(pdata(P(*msg)));
            fixcalls.linecounts.push_back(pocketcount(P(items[0])));
            fixcalls.editednames.push_back(textof(items[2]));
            fixcalls.textnames.push_back(textof(items[3]));
            const std::u32string& a = fixcalls.answer[event == EDEV_FIX ? 0 : 1];
            if (a.empty()) return 1;
            run(U"zzanswer←" + a);
            *result = si_ref(symget(look(u"zzanswer")));
            return 1;
        };
    }
};

struct UnchangedCase {
    const char* what;
    int32_t code;
    W forcefix;
    bool redefined;
};

const UnchangedCase unchangedcases[] = {
    {"exit closes without redefining", EDCMD_EP, 0, false},
    {"the closing abort does not redefine", EDCMD_AB, 0, false},
    {"fix still redefines", EDCMD_FX, 0, true},
    {"exit with force-fix redefines", EDCMD_EP, 1, true},
};

class EditorFixUnchanged : public EditorFix, public testing::WithParamInterface<UnchangedCase> {};

TEST_P(EditorFixUnchanged, FunctionWindow) {
    const UnchangedCase& c = GetParam();
    openfoo();
    E()->forcefix = c.forcefix;
    ProtectedLocal before;
    keepvalue(&before, u"foo");
    EXPECT_EQ(jedit_fix(ref(), c.code), 1);
    EXPECT_EQ(!samevalue(&before, u"foo"), c.redefined);
    EXPECT_TRUE(editcalls.messages.empty());
    EXPECT_FALSE(isref(E()->undo)) << "a text with nothing to trim leaves no undo step";
    check(U"(⎕NR'foo')≡'r←foo x' 'r←x+1'");
    protdrop(&before);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorFixUnchanged, testing::ValuesIn(unchangedcases),
                         [](const testing::TestParamInfo<UnchangedCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorFix, AnEditedFunctionIsDefinedAndAnAddedFunctionNameDefinesThatName) {
    openfoo();
    edit({U"r←foo x", U"r←x+2"});
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    check(U"5≡foo 3");
    edit({U"r←bar x", U"r←x×2"});
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    check(U"(6≡bar 3)∧5≡foo 3");
}

TEST_F(EditorFix, AFunctionIsDefinedInTheObjectsNamespaceAndTheCurrentOneStays) {
    run(U"'sp' ⎕NS ''");
    run(U"zz←sp");
    E()->space = si_ref(symget(look(u"zz")));
    edit({U"r←g", U"r←7"});
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    EXPECT_EQ(curns(), rootns());
    check(U"(7≡sp.g)∧0=⎕NC'g'");
}

struct TrimCase {
    const char* what;
    std::vector<std::u32string> lines, fixed;
};

const TrimCase trimcases[] = {
    {"empty lines at the end", {U"r←f", U"r←1", U"", U""}, {U"r←f", U"r←1"}},
    {"trailing blanks on every line", {U"r←f  ", U"r←1 "}, {U"r←f", U"r←1"}},
    {"a last line of blanks", {U"r←f", U"r←1", U"   "}, {U"r←f", U"r←1"}},
    {"blanks then empty lines", {U"r←f", U"r←1", U"  ", U"", U""}, {U"r←f", U"r←1"}},
    {"blanks then more empty lines than are left", {U"r←f", U"r←1", U"  ", U"", U"", U""}, {U"r←f", U"r←1"}},
    {"an empty line inside stays", {U"r←f", U"", U"r←1"}, {U"r←f", U"", U"r←1"}},
    {"only the last line of blanks goes", {U"r←f", U"", U"  "}, {U"r←f", U""}},
    {"blanks inside a line stay", {U"r←f", U"r←1 ⍝ a  b "}, {U"r←f", U"r←1 ⍝ a  b"}},
};

class EditorFixTrim : public EditorFix, public testing::WithParamInterface<TrimCase> {};

TEST_P(EditorFixTrim, TheFixedFunctionAndTheWindowHaveNoTrailingBlanksOrLines) {
    const TrimCase& c = GetParam();
    edit(c.lines);
    cursor(W(c.lines.size()) - 1, 2);
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    EXPECT_EQ(joined(texts()), joined(c.fixed));
    EXPECT_LT(E()->curline, E()->linecount);
    std::u32string want = U"(⎕NR'f')≡";
    for (const auto& l : c.fixed) want += U"(,'" + l + U"')";
    check(want);
    if (c.fixed != c.lines) {
        ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
        EXPECT_EQ(joined(texts()), joined(c.lines)) << "one undo step gives the text as it was before the fix";
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorFixTrim, testing::ValuesIn(trimcases),
                         [](const testing::TestParamInfo<TrimCase>& i) { return casename(i.param.what, i.index); });

struct NoNameCase {
    const char* what;
    uint32_t type;
    std::vector<std::u32string> lines;
};

const NoNameCase nonamecases[] = {
    {"function of an empty first line", EDT_FUNCTION, {U"", U"r←1"}},
    {"function whose header is a number", EDT_FUNCTION, {U"1 2", U"r←1"}},
    {"namespace without a name", EDT_NAMESPACE, {U":Namespace", U":EndNamespace"}},
    {"class without a name", EDT_CLASS, {U"  :Class ", U":EndClass"}},
};

class EditorFixNoName : public EditorFix, public testing::WithParamInterface<NoNameCase> {};

TEST_P(EditorFixNoName, IsRefusedWithItsMessageAndTheTextStays) {
    const NoNameCase& c = GetParam();
    edit(c.lines);
    E()->edittype = c.type;
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 0);
    ASSERT_EQ(editcalls.messages.size(), 1u);
    EXPECT_EQ(editcalls.messages[0], U"Cannot fix object without a name");
    EXPECT_EQ(joined(texts()), joined(c.lines));
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorFixNoName, testing::ValuesIn(nonamecases),
                         [](const testing::TestParamInfo<NoNameCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorFix, AnUnchangedTextWithoutANameIsNotAskedForOne) {
    edit({U""});
    E()->modified = 0;
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    EXPECT_TRUE(editcalls.messages.empty());
}

TEST_F(EditorFix, AFunctionThatDoesNotFixSaysSoAndKeepsTheOldDefinitionAndTheText) {
    openfoo();
    edit({U"r←foo x;1", U"r←1"});
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 0);
    ASSERT_EQ(editcalls.messages.size(), 1u);
    EXPECT_EQ(editcalls.messages[0], U"Can't Fix");
    EXPECT_EQ(joined(texts()), joined({U"r←foo x;1", U"r←1"}));
    check(U"4≡foo 3");
}

TEST_F(EditorFix, ANameInUseByAVariableIsNotFixedAsAFunction) {
    run(U"foo←5");
    edit({U"r←foo", U"r←1"});
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 0);
    EXPECT_EQ(editcalls.messages, std::vector<std::u32string>{U"Can't Fix"});
    check(U"5≡foo");
}

struct ValueFixCase {
    const char* what;
    const char32_t* start;
    std::vector<std::u32string> lines;
    const char32_t* expect;   // true of zz after the fix
    int eltype;               // of zz (of its last item when nested), -1 not looked at
};

const ValueFixCase valuefixcases[] = {
    {"matrix rows of different lengths are padded", U"2 3⍴'abcdef'", {U"abc", U"de", U"fghij"},
     U"zz≡3 5⍴'abc  de   fghij'", ET_WCHAR8},
    {"a matrix of one row", U"2 3⍴'abcdef'", {U"xy"}, U"zz≡1 2⍴'xy'", -1},
    {"a matrix of wide characters", U"2 3⍴'abcdef'", {U"a⍺", U"⍵"}, U"zz≡2 2⍴'a⍺⍵ '", ET_WCHAR16},
    {"a text joined at its line feeds", U"'ab',(⎕UCS 10),'c'", {U"ab", U"cd", U""},
     U"zz≡'ab',(⎕UCS 10),'cd',⎕UCS 10", ET_WCHAR8},
    {"a text of one line", U"'abc'", {U"xyz"}, U"zz≡'xyz'", ET_WCHAR8},
    {"a text of wide characters", U"'abc'", {U"⍺⍵"}, U"zz≡'⍺⍵'", ET_WCHAR16},
    {"a vector of texts", U"'abc' 'de'", {U"x", U"⍺z", U""}, U"zz≡(,'x')'⍺z'(0⍴'')", ET_WCHAR8},
    {"a vector of texts with a wide one last", U"'abc' 'de'", {U"x", U"⍺z"}, U"zz≡(,'x')'⍺z'", ET_WCHAR16},
};

class EditorFixValue : public EditorFix, public testing::WithParamInterface<ValueFixCase> {};

TEST_P(EditorFixValue, IsAssignedToTheName) {
    const ValueFixCase& c = GetParam();
    openvalue(c.start);
    edit(c.lines);
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    check(c.expect);
    EXPECT_TRUE(editcalls.messages.empty());
    if (c.eltype < 0) return;
    W* z = P(symget(look(u"zz")));
    if (pkind(z) == PK_NESTED) z = P(static_cast<W*>(pdata(z))[pocketcount(z) - 1]);
    EXPECT_EQ(ptype(z), uint32_t(c.eltype)) << "the narrowest type";
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorFixValue, testing::ValuesIn(valuefixcases),
                         [](const testing::TestParamInfo<ValueFixCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorFix, AnUnchangedVariableIsNotAssignedAgain) {
    for (const char32_t* v : {U"'abc' 'de'", U"'ab',(⎕UCS 10),'c'"}) {
        openvalue(v);
        ProtectedLocal before;
        keepvalue(&before, u"zz");
        EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
        EXPECT_TRUE(samevalue(&before, u"zz")) << u8(v);
        protdrop(&before);
    }
}

TEST_F(EditorFix, TheLineAppendedForTypingIsNotFixed) {
    openvalue(U"2 3⍴'abcdef'");
    cursor(1, 0);
    jedit_appendline(ref());
    ASSERT_EQ(E()->linecount, 3);
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    check(U"zz≡2 3⍴'abcdef'");
    EXPECT_EQ(E()->linecount, 2);
}

TEST_F(EditorFix, AReadOnlyWindowClosesWithoutFixing) {
    openvalue(U"⍳3");
    ASSERT_NE(E()->readonly, 0);
    edit({U"7 8"});
    ProtectedLocal before;
    keepvalue(&before, u"zz");
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    EXPECT_TRUE(samevalue(&before, u"zz"));
    protdrop(&before);
}

TEST_F(EditorFix, ATextOfSeveralObjectsIsNotTakenForFixedWhileItCannotBeFixedHere) {
    edit({U":Namespace sp", U":EndNamespace"});
    E()->edittype = EDT_MULTIPLE;
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 0);
    EXPECT_EQ(editcalls.messages, std::vector<std::u32string>{U"Can't Fix"});
}

TEST_F(EditorFix, TheStatusIsRefreshedAfterAFix) {
    openfoo();
    E()->window = 1;
    EXPECT_EQ(jedit_fix(ref(), EDCMD_FX), 1);
    ASSERT_FALSE(editcalls.posts.empty());
    EXPECT_EQ(editcalls.posts.back(), W(-1));
    E()->window = 0;
}

TEST_F(EditorFix, FixAndAfterFixCarryTheLinesAndTheNames) {
    hookevents();
    openfoo();
    edit({U"r←bar x", U"r←x", U""});
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), 1);
    EXPECT_EQ(fixcalls.events, (std::vector<int32_t>{EDEV_FIX, EDEV_AFTERFIX}));
    EXPECT_EQ(fixcalls.linecounts, (std::vector<UW>{2, 2})) << "the trimmed text";
    EXPECT_EQ(fixcalls.editednames, (std::vector<std::u32string>{U"foo", U"foo"}));
    EXPECT_EQ(fixcalls.textnames, (std::vector<std::u32string>{U"bar", U"bar"}));
}

struct AnswerCase {
    const char* what;
    const char32_t *fix, *afterfix;   // the handlers' results, "" none
    int result;
    std::vector<int32_t> events;
    const char32_t* expect;           // true after the fix
};

const std::vector<int32_t> both{EDEV_FIX, EDEV_AFTERFIX};
const AnswerCase answercases[] = {
    {"a Fix answer of 0 vetoes", U"0", U"", 0, {EDEV_FIX}, U"4≡foo 3"},
    {"a Fix answer of one element 0 vetoes", U",0", U"", 0, {EDEV_FIX}, U"4≡foo 3"},
    {"a Fix answer's third item is fixed instead", U"0 0 ('r←foo x' 'r←x+10')", U"", 1, both, U"13≡foo 3"},
    {"an AfterFix veto keeps the window and the fix", U"", U",0", 0, both, U"5≡foo 3"},
    {"1 is no veto", U"1", U"", 1, both, U"5≡foo 3"},
    {"a character 0 is no veto", U"'0'", U"", 1, both, U"5≡foo 3"},
    {"two zeros are no veto", U"0 0", U"", 1, both, U"5≡foo 3"},
};

class EditorFixAnswer : public EditorFix, public testing::WithParamInterface<AnswerCase> {};

TEST_P(EditorFixAnswer, DecidesTheFix) {
    const AnswerCase& c = GetParam();
    hookevents();
    fixcalls.answer[0] = c.fix;
    fixcalls.answer[1] = c.afterfix;
    openfoo();
    edit({U"r←foo x", U"r←x+2"});
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), c.result);
    EXPECT_EQ(fixcalls.events, c.events);
    EXPECT_TRUE(editcalls.messages.empty()) << "a veto shows no message";
    EXPECT_EQ(E()->readonly, 0) << "the window is editable again";
    check(c.expect);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorFixAnswer, testing::ValuesIn(answercases),
                         [](const testing::TestParamInfo<AnswerCase>& i) { return casename(i.param.what, i.index); });

struct GivenTextCase {
    const char* what;
    const char32_t* answer;
    int result;
    const char32_t* expect;   // true of zz after the fix; null: zz is not assigned
};

const GivenTextCase giventextcases[] = {
    {"a vector of texts is fixed", U"0 0 ('ab' 'cde')", 1, U"zz≡2 3⍴'ab cde'"},
    {"a vector of texts and a character", U"0 0 ('ab' 'c')", 1, U"zz≡2 2⍴'abc '"},
    {"a simple text is no vector of texts", U"0 0 'abc'", 0, nullptr},
    {"numbers are no texts", U"0 0 (1 2 3)", 0, nullptr},
    {"a matrix is no line", U"0 0 (⊂2 2⍴'abcd')", 0, nullptr},
    {"a nested line is no text", U"0 0 (⊂'ab' 'cd')", 0, nullptr},
};

class EditorFixGivenText : public EditorFix, public testing::WithParamInterface<GivenTextCase> {};

TEST_P(EditorFixGivenText, ForACharacterMatrix) {
    const GivenTextCase& c = GetParam();
    hookevents();
    fixcalls.answer[0] = c.answer;
    openvalue(U"2 3⍴'abcdef'");
    edit({U"xyz"});
    ProtectedLocal before;
    keepvalue(&before, u"zz");
    EXPECT_EQ(jedit_fix(ref(), EDCMD_EP), c.result);
    if (c.expect) check(c.expect);
    else EXPECT_TRUE(samevalue(&before, u"zz"));
    protdrop(&before);
    EXPECT_EQ(editcalls.messages, c.result ? std::vector<std::u32string>{} : std::vector<std::u32string>{U"Can't Fix"});
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorFixGivenText, testing::ValuesIn(giventextcases),
                         [](const testing::TestParamInfo<GivenTextCase>& i) { return casename(i.param.what, i.index); });

}  // namespace
