// A property setting made while another is being applied (as placing a
// Grid's cell editor sets the editor's value inside the grid's ⎕WS): taken
// or refused, the outer setting goes on with what it staged, its Event list
// among it, and a refused list leaves its own object as it was.  No setting
// or creation, taken or refused, leaves a staging behind.
#include <gtest/gtest.h>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiquad.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "state/symtab.h"

namespace {

struct NestedCase {
    const char* name;
    const char32_t* inner;   // the list set on B inside A's setting
    bool taken;
    const char32_t* after;   // true of B afterwards
};

// Set while A's Posn is applied, once.
int32_t target;
bool tried, took;

class GuiNestedSet : public GuiStandinFixture, public testing::WithParamInterface<NestedCase> {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        guisvc.create[GC_FORM] = made;
        tried = took = false;
    }
};

TEST_P(GuiNestedSet, TheOuterSettingKeepsWhatItStaged) {
    const NestedCase& c = GetParam();
    run(U"'A'⎕WC'Form'('Event' 'Select' 'old')");
    // a refused setting before leaves no staging for the nested one to keep
    EXPECT_NE(runquiet(U"'A'⎕WS'Posn' 'abc'"), 0u);
    ASSERT_EQ(stage_slot(), nullptr);
    run(U"'B'⎕WC'Form'('Caption' 'u')('Posn' 5 5)('Event' 'Close' 'own')");
    run(U"L←" + std::u32string(c.inner));
    target = objectnamed("B");
    guisvc.follow = [](int32_t n, int prop, const CoordRanges*) {
        if (tried || prop != GP_POSN || n != objectnamed("A")) return;
        tried = true;
        char16_t name = u'L';
        W* node = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr);
        ASSERT_TRUE(node && isref(node[SYM_VALUE]));
        ProtectedLocal list;
        protpush(&list, si_ref(node[SYM_VALUE]));
        took = gui_trysetprops(target, &list.pocket);
        protdrop(&list);
    };
    // Posn is applied first, then Size and Event from the staging
    run(U"'A'⎕WS('Event' 'Close' 'cb')('Size' 30 40)('Posn' 10 20)");
    ASSERT_TRUE(tried);
    EXPECT_EQ(took, c.taken);
    EXPECT_TRUE(truth(U"10 20≡'A'⎕WG'Posn'"));
    EXPECT_TRUE(truth(U"30 40≡'A'⎕WG'Size'")) << "set after the inner setting";
    EXPECT_TRUE(truth(U"(⊂'Close' 'cb')∊'A'⎕WG'Event'")) << "its own Event list, not the inner object's";
    EXPECT_FALSE(truth(U"(⊂'Close' 'own')∊'A'⎕WG'Event'"));
    EXPECT_TRUE(truth(c.after));
    EXPECT_TRUE(truth(U"(⊂'Close' 'own')∊'B'⎕WG'Event'")) << "the inner object keeps its events";
    EXPECT_EQ(stage_slot(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    , GuiNestedSet,
    testing::Values(NestedCase{"Taken", U"('Caption' 'inner')('Posn' 7 8)", true, U"('inner')(7 8)≡'B'⎕WG'Caption' 'Posn'"},
                    // refused at its second item: the first is not applied either
                    NestedCase{"Refused", U"('Caption' 'inner')('Posn' 'abc')", false, U"('u')(5 5)≡'B'⎕WG'Caption' 'Posn'"},
                    NestedCase{"RefusedName", U"('Caption' 'inner')('NoSuchProperty' 1)", false,
                               U"('u')(5 5)≡'B'⎕WG'Caption' 'Posn'"}),
    [](const testing::TestParamInfo<NestedCase>& i) { return std::string(i.param.name); });

struct ExitCase {
    const char* name;
    const char32_t* line;
    bool fails;
};

class GuiStagingExit : public GuiStandinFixture, public testing::WithParamInterface<ExitCase> {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        guisvc.create[GC_FORM] = made;
    }
};

// Whichever way a setting or creation ends, no staging is left naming its frame.
TEST_P(GuiStagingExit, LeavesNoStaging) {
    const ExitCase& c = GetParam();
    run(U"'A'⎕WC'Form'('Caption' 'a')");
    ASSERT_EQ(stage_slot(), nullptr);
    EXPECT_EQ(runquiet(c.line) != 0, c.fails);
    EXPECT_EQ(stage_slot(), nullptr);
    EXPECT_TRUE(truth(U"'a'≡'A'⎕WG'Caption'")) << "a refusal leaves the object as it was";
}

INSTANTIATE_TEST_SUITE_P(, GuiStagingExit,
                         testing::Values(ExitCase{"SetTaken", U"'A'⎕WS'Posn' 5 6", false},
                                         ExitCase{"SetRefusedValue", U"'A'⎕WS('Caption' 'b')('Posn' 'abc')", true},
                                         ExitCase{"SetRefusedName", U"'A'⎕WS('Caption' 'b')('Bogus' 1)", true},
                                         ExitCase{"CreateTaken", U"'B'⎕WC'Form'('Posn' 5 6)", false},
                                         ExitCase{"CreateRefused", U"'B'⎕WC'Form'('Posn' 'abc')", true}),
                         [](const testing::TestParamInfo<ExitCase>& i) { return std::string(i.param.name); });

}  // namespace
