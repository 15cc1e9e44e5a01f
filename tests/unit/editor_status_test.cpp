// The status bar texts of an editor (state and type, shape and depth of the
// value, cursor position), the colour classes of tracer rows, the per-window
// queries by handle and the Edit Type dialog's buttons and its effect.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editfixture.h"
#include "editor/editdisp.h"
#include "editor/editreload.h"
#include "editor/editstatus.h"
#include "editor/jwm.h"
#include "exec/fixfn.h"
#include "state/stack.h"

namespace {

class EditorStatus : public EditWindowFixture {
protected:
    void SetUp() override {
        EditWindowFixture::SetUp();
        editstatussvc = EditStatusService{};
        jedit_searchwrapped = 0;
    }
    void TearDown() override {
        editstatussvc = EditStatusService{};
        EditWindowFixture::TearDown();
    }
    void name(const std::u16string& n) {
        W* node = look(n);
        ASSERT_NE(node, nullptr);
        E()->name = si_ref(A(node));
    }
};

// ---- part 0: the state and type ------------------------------------------------------------

struct StateCase {
    const char* name;
    uint32_t type;
    W modified, readonly, colouring;
    bool defined;
    const char32_t* text;
};
class EditorStatusState : public EditorStatus, public testing::WithParamInterface<StateCase> {};

TEST_P(EditorStatusState, PartZeroNamesTheStateAndTheType) {
    const StateCase& c = GetParam();
    run(U"zz←1");
    if (!c.defined) run(U"⎕EX 'zz'");
    name(u"zz");
    bind(JK_EDITOR);
    E()->edittype = c.type;
    E()->modified = c.modified;
    E()->readonly = c.readonly;
    E()->colouring = c.colouring;
    EXPECT_EQ(u8(jedit_statetext(101)), u8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorStatusState,
    testing::Values(StateCase{"ChangedFunction", EDT_FUNCTION, 1, 0, 0, true, U" Modified Function"},
                    StateCase{"NewFunction", EDT_FUNCTION, 0, 0, 0, false, U" New Function"},
                    StateCase{"ModifiedWinsOverReadonly", EDT_FUNCTION, 1, ER_MADE, 0, true, U" Modified Function"},
                    StateCase{"ReadonlyArray", EDT_CHARARRAY, 0, ER_MADE, 0, true, U" Readonly Character Array"},
                    StateCase{"DisplayFormIsReadonly", EDT_OR, 0, ER_DISPLAY, 0, true, U" Readonly OR"},
                    StateCase{"SignatureNeverReadonly", EDT_SIGNATURE, 0, ER_DISPLAY, 0, true, U" Function Signature"},
                    StateCase{"Json", EDT_CHARVECTOR, 0, 0, 2, true, U" Character Vector ( coloured as JSON )"},
                    StateCase{"Xml", EDT_CHARVECTOR, 0, 0, 3, true, U" Character Vector ( coloured as XML )"},
                    StateCase{"Unknown", EDT_UNKNOWN, 0, 0, 0, true, U" Unknown"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorStatus, AWrappedSearchShowsOnlyThatUntilTheNextSearch) {
    bind(JK_EDITOR);
    E()->modified = 1;
    jedit_searchwrapped = 1;
    EXPECT_EQ(u8(jedit_statetext(101)), "  Search wrapped");
    jedit_searchwrapped = 0;
    EXPECT_EQ(u8(jedit_statetext(101)), " Modified Function");
}

// ---- part 1: shape and depth ------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    const char32_t* value;
    int32_t flags;
    const char32_t* text;
};
class EditorStatusShape : public EditorStatus, public testing::WithParamInterface<ShapeCase> {};

TEST_P(EditorStatusShape, PartOneShowsTheShapeAndDepthTheFlagsAskFor) {
    const ShapeCase& c = GetParam();
    run(std::u32string(U"zz←") + c.value);
    name(u"zz");
    bind(JK_EDITOR);
    EXPECT_EQ(u8(jedit_shapetext(101, c.flags)), u8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorStatusShape,
    testing::Values(ShapeCase{"Flags15", U"2 3⍴⊂1 2", 15, U"Shape: 2x3 (Depth: 2)"},
                    ShapeCase{"Flags7", U"2 3⍴⊂1 2", 7, U"Shape: 2x3 (2)"},
                    ShapeCase{"Flags5", U"2 3⍴⊂1 2", 5, U" 2x3 (2)"},
                    ShapeCase{"Flags1", U"2 3⍴⊂1 2", 1, U" 2x3"},
                    ShapeCase{"Scalar", U"5", 15, U"Shape: (scalar)1 (Depth: 0)"},
                    ShapeCase{"UnevenDepth", U"1 (2 3)", 15, U"Shape: 2 (Depth: -2)"},
                    ShapeCase{"Rank3", U"2 1 4⍴0", 1, U" 2x1x4"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorStatus, PartOneIsEmptyForChangedTextAFunctionOrNoValue) {
    run(U"zz←2 3⍴0");
    name(u"zz");
    bind(JK_EDITOR);
    E()->modified = 1;
    EXPECT_EQ(u8(jedit_shapetext(101, 15)), "");
    E()->modified = 0;
    run(U"⎕EX 'zz' ⋄ ⎕FX 'zz' '1'");
    EXPECT_EQ(u8(jedit_shapetext(101, 15)), "");
    run(U"⎕EX 'zz'");
    EXPECT_EQ(u8(jedit_shapetext(101, 15)), "");
}

// ---- part 2: position --------------------------------------------------------------------------

TEST_F(EditorStatus, PartTwoCountsLineCountAndColumnFromZero) {
    std::vector<std::u32string> t(10, U"line");
    settexts(t);
    bind(JK_EDITOR);
    cursor(0, 3);
    EXPECT_EQ(u8(jedit_postext(101)), " Pos: 0/10,3");
    cursor(9, 0);
    EXPECT_EQ(u8(jedit_postext(101)), " Pos: 9/10,0");
}

// ---- colour classes ------------------------------------------------------------------------------

TEST_F(EditorStatus, TracerLinesAreStoppedRunningOrTagged) {
    settexts({U"f", U"a←1", U"b←2", U"c←3"});
    int32_t id = bind(JK_TRACER);
    si_pushfn(FN_SUSPENDED);
    sitop()[FF_TRACER] = id;
    E()->taganchor = 2;
    E()->tagsize = 1;
    uint32_t mask = 1;
    EXPECT_EQ(jedit_lineclass(ref(), 1, &mask), 252);
    EXPECT_EQ(mask, 0x80000000u);
    EXPECT_EQ(jedit_lineclass(ref(), 2, &mask), 255) << "the traced line";
    EXPECT_EQ(jedit_windowclass(ref()), 252);
    kindword(sitop()) = (kindword(sitop()) & ~(uint32_t(0xFF) << 4)) | uint32_t(FN_RUNNING) << 4;
    EXPECT_EQ(jedit_lineclass(ref(), 1, &mask), 253);
    EXPECT_EQ(jedit_windowclass(ref()), 253);
    // a member of a script: lines outside it
    E()->memberfirst = 1;
    E()->membercount = 2;
    EXPECT_EQ(jedit_lineclass(ref(), 3, &mask), 253);
    EXPECT_EQ(mask, 0xA0000000u);
    si_pop();
}

TEST_F(EditorStatus, AnEditorsLinesHaveItsTypesClassAndNoMask) {
    bind(JK_EDITOR);
    E()->edittype = EDT_CHARVECTOR;
    uint32_t mask = 7;
    EXPECT_EQ(jedit_lineclass(ref(), 0, &mask), jedit_bgclass(ref()));
    EXPECT_EQ(mask, 0u);
    editcolours[0][jedit_bgclass(ref())][1] = 77;
    EXPECT_EQ(jedit_linecolour(101, 0, &mask)[1], 77);
    editcolours[0][jedit_bgclass(ref())][1] = 0;
}

// ---- queries by handle ------------------------------------------------------------------------------

TEST_F(EditorStatus, QueriesByHandle) {
    run(U"⎕FX 'zz' '1'");
    name(u"zz");
    bind(JK_EDITOR);
    EXPECT_EQ(jwm_edittype(101), int32_t(EDT_FUNCTION));
    EXPECT_EQ(jwm_edittype(100), 0) << "the session";
    EXPECT_EQ(jedit_canmark(101), 1);
    E()->edittype = EDT_CHARARRAY;
    EXPECT_EQ(jedit_canmark(101), 0);
    EXPECT_EQ(jedit_typebyhwnd(101), int32_t(EDT_CHARARRAY));
    jedit_setcolourmode(101, 2);
    EXPECT_EQ(jedit_colourmode(101), 2);
    EXPECT_EQ(E()->redraw, 4);
    jedit_setcolourmode(101, 9);
    EXPECT_EQ(jedit_colourmode(101), 2) << "no such mode";
}

// ---- the Edit Type dialog ----------------------------------------------------------------------------

struct ButtonCase {
    const char* name;
    int32_t id;
    uint32_t type;
};
class EditorStatusButton : public testing::TestWithParam<ButtonCase> {};

TEST_P(EditorStatusButton, EachButtonMapsToTheTypeItsLabelNames) {
    EXPECT_EQ(edittype_ofbutton(GetParam().id), GetParam().type);
    EXPECT_EQ(edittype_buttonid(GetParam().type), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(Buttons, EditorStatusButton,
                         testing::Values(ButtonCase{"Function", 101, EDT_FUNCTION},
                                         ButtonCase{"CharacterMatrix", 102, EDT_CHARARRAY},
                                         ButtonCase{"NestedVector", 105, EDT_NESTEDARRAY},
                                         ButtonCase{"CharacterVector", 108, EDT_CHARVECTOR},
                                         ButtonCase{"ClassOrNamespace", 109, EDT_NAMESPACE}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(EditorStatusButtons, IdsWithoutAButtonGiveNoType) {
    for (int32_t id : {0, 99, 100, 103, 104, 106, 107, 110, 116})
        EXPECT_EQ(edittype_ofbutton(id), 0u) << id;
    EXPECT_EQ(edittype_buttonid(EDT_NUMARRAY), 0);
}

int32_t dialogid;
std::u16string dialogname, typedname;

TEST_F(EditorStatus, TheDialogChangesTheTypeAndMovesToTheTypedName) {
    run(U"zz←1 ⋄ 'a'⎕NS'' ⋄ 'a.b'⎕NS''");
    name(u"zz");
    int32_t id = bind(JK_EDITOR);
    jedit_setclaim(look(u"zz"), id);
    dialogid = 108;
    typedname = u"a.b.c";
    editstatussvc.typedialog = [](char16_t* n, int32_t, uint32_t type) {
        dialogname = n;
        EXPECT_EQ(type, uint32_t(EDT_FUNCTION));
        for (size_t i = 0; i <= typedname.size(); i++) n[i] = i < typedname.size() ? typedname[i] : 0;
        return dialogid;
    };
    jedit_edittype(ref());
    EXPECT_EQ(dialogname, u"zz");
    EXPECT_EQ(E()->edittype, W(EDT_CHARVECTOR));
    EXPECT_TRUE(E()->modified & 1);
    EXPECT_EQ(jedit_claim(look(u"zz")), 0) << "the old name is given up";
    ASSERT_TRUE(isref(E()->name));
    EXPECT_EQ(std::u16string(symname(P(E()->name))), u"c");
    EXPECT_EQ(jedit_claim(P(E()->name)), id);
}

TEST_F(EditorStatus, ANameLeadingNowhereOrCancelChangesNothing) {
    run(U"zz←1 ⋄ q←5");
    name(u"zz");
    bind(JK_EDITOR);
    typedname = u"q.c";   // q is no namespace
    dialogid = 101;
    editstatussvc.typedialog = [](char16_t* n, int32_t, uint32_t) {
        for (size_t i = 0; i <= typedname.size(); i++) n[i] = i < typedname.size() ? typedname[i] : 0;
        return dialogid;
    };
    jedit_edittype(ref());
    EXPECT_EQ(E()->name, A(look(u"zz")));
    EXPECT_EQ(E()->edittype, W(EDT_FUNCTION));
    EXPECT_EQ(E()->modified, 0) << "the type did not change";
    dialogid = 0;
    typedname = u"other";
    jedit_edittype(ref());
    EXPECT_EQ(E()->name, A(look(u"zz")));
    EXPECT_EQ(look(u"other"), nullptr);
}

}  // namespace

// ---- the caption of a script -------------------------------------------------------------------------

struct ScriptCaptionCase {
    const char* name;
    W line;   // the cursor's
    const char32_t* caption;
};
class EditorStatusCaption : public EditFixture, public testing::WithParamInterface<ScriptCaptionCase> {};

TEST_P(EditorStatusCaption, AScriptIsNamedByTheScriptsAroundTheCursor) {
    settexts({U"⍝ two spaces", U"", U":Namespace a", U"x←1", U"  :class b", U"∇f", U":EndClass", U"y←2",
              U":EndNamespace"});
    E()->edittype = EDT_NAMESPACE;
    cursor(GetParam().line, 0);
    ProtectedLocal cap;
    protpush(&cap, A(jedit_caption(ref())));
    EXPECT_EQ(u8(textof(cap.pocket)), u8(GetParam().caption));
    protdrop(&cap);
}

INSTANTIATE_TEST_SUITE_P(Lines, EditorStatusCaption,
                         testing::Values(ScriptCaptionCase{"AboveTheScript", 0, U"a"},
                                         ScriptCaptionCase{"OuterOpening", 2, U"a"},
                                         ScriptCaptionCase{"Outer", 3, U"a"},
                                         ScriptCaptionCase{"InnerInAnyCase", 5, U"a.b"},
                                         ScriptCaptionCase{"InnersEnd", 6, U"a.b"},
                                         ScriptCaptionCase{"OuterAgain", 7, U"a"},
                                         ScriptCaptionCase{"OutersEnd", 8, U"a"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorStatus, AScriptsNameIsReadPastCommentsAndBlankLines) {
    settexts({U"⍝ about it", U"   ", U":Namespace nn", U":EndNamespace"});
    E()->edittype = EDT_NAMESPACE;
    ASSERT_TRUE(jedit_textname(ref()));
    EXPECT_EQ(u8(textof(reg(REG_RESULT).pocket)), "nn");
    slotrelease(&reg(REG_RESULT).pocket);
}

// ---- who last saved a function ------------------------------------------------------------------------------

struct SavedCase {
    const char* name;
    int32_t cap, flags;
    const char32_t* text;
};
class EditorStatusSaved : public EditorStatus, public testing::WithParamInterface<SavedCase> {};

TEST_P(EditorStatusSaved, TheLastSavedTextFitsTheRoomAndTheFlags) {
    run(U"⎕FX 'r←zz' 'r←1'");
    ASSERT_TRUE(kindword(P(symget(look(u"zz")))) & FPK_HASUSER);
    W user = A(mkstr32(U"ann"));
    W* f = P(symget(look(u"zz")));   // after the allocation: the heap may have moved
    slotrelease(&f[FP_USER]);
    f[FP_USER] = user;
    f[FP_FIXTIME] = 1000;
    editstatussvc.timestamp = [](int64_t secs, int32_t flags, char32_t* out, int32_t) {
        std::string s = std::to_string(secs) + "/" + std::to_string(flags);
        for (size_t i = 0; i < s.size(); i++) out[i] = char32_t(s[i]);
        return int32_t(s.size());
    };
    const SavedCase& c = GetParam();
    char32_t buf[128];
    int32_t n = jedit_statustext(A(look(u"zz")), buf, c.cap, c.flags);
    EXPECT_EQ(u8(std::u32string(buf, buf + n)), u8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorStatusSaved,
    testing::Values(SavedCase{"Flags7", 100, 7, U" Last saved by: ann: 1000/7"},
                    SavedCase{"Flags6", 100, 6, U" Last saved by: ann: 1000/6"},
                    SavedCase{"Flags0", 100, 0, U"ann: 1000/0"},
                    SavedCase{"NoRoomForTheStamp", 24, 2, U" Last saved by: ann"},
                    SavedCase{"NoLeadInASmallPart", 16, 2, U"ann: 1000/2"},
                    SavedCase{"NoRoomForTheUser", 18, 2, U" Last saved by: "}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorStatus, AnArrayOrAFunctionWithoutItsSaverHasNoLastSavedText) {
    run(U"zz←1 2");
    char32_t buf[64];
    EXPECT_EQ(jedit_statustext(A(look(u"zz")), buf, 64, 7), 0);
    EXPECT_EQ(buf[0], 0u);
}
