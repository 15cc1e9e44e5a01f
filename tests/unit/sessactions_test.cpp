// The session's built-in actions: the table's lookups, and an event whose
// action names one in brackets binding its command or failing by name.
#include <gtest/gtest.h>

#include <string>

#include "appshell/sessactions.h"
#include "guifixture.h"
#include "guiobj/guicheck.h"
#include "guiobj/guidqmark.h"
#include "guiobj/guievents.h"
#include "guiobj/guiquad.h"
#include "guiobj/guitable.h"

namespace {

int byname(const std::u32string& s) { return sessaction_byname(s.data(), s.size()); }

TEST(SessActions, LookupsTakeTheFirstRowOfANameOrIdentifier) {
    const struct {
        const char32_t* name;
        int32_t id, keycommand;
    } rows[] = {
        {U"[Edit]", 61452, -43},   {U"[Off]", 61451, 0},       {U"[About]", 61464, 0},
        {U"[Find]", 61478, -37},   {U"[WSLoad]", 61445, 0},    {U"[Explorer]", 61495, 0},
        {U"[Execute]", 61484, -4}, {U"[EditTextFile]", 61546, -113}, {U"[ChooseColours]", 61502, 0},
        {U"[FunctionLineNumbers]", 61530, -52},
    };
    for (const auto& r : rows) {
        int i = byname(r.name);
        ASSERT_GE(i, 0) << std::string(r.name, r.name + std::char_traits<char32_t>::length(r.name));
        EXPECT_EQ(sessaction_row(i).id, r.id);
        EXPECT_EQ(sessaction_row(i).keycommand, r.keycommand);
    }
    for (const char32_t* none : {U"[Bogus]", U"[edit]", U"[Edit", U"Edit", U"[Edit]x", U""})
        EXPECT_EQ(byname(none), -1);
    EXPECT_EQ(sessaction_byid(61453), byname(U"[Off]") + 2) << "the second [Off] row is found by its identifier";
    EXPECT_EQ(sessaction_row(sessaction_byid(61482)).keycommand, -43) << "the second [Edit] row";
    EXPECT_EQ(sessaction_byid(12345), -1);
    EXPECT_EQ(sessaction_count(), 109);
}

class SessActionEvents : public GuiStandinFixture {
protected:
    static int32_t bound(const char* name, int event) {
        int32_t n = objectnamed(name);
        return n ? evlist_sysop(guiobj_at(n)[GO_EVENTS], event) : -1;
    }
};

TEST_F(SessActionEvents, ABracketedActionBindsItsCommandOrIsRefusedByName) {
    plainclasses({u"Form", u"Button", u"MenuBar", u"Menu", u"MenuItem"});
    run(U"'F.B'⎕WC'Button'('Event' 'Select' '[Edit]')");
    run(U"'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.M'⎕WC'Menu' ⋄ 'F.MB.M.X'⎕WC'MenuItem'('Event' 'Select' '[Off]')");
    EXPECT_EQ(bound("F.B", 30), 61452);
    EXPECT_EQ(bound("F.MB.M.X", 30), 61451);
    EXPECT_EQ(bound("F", 30), 0) << "no action bound";
    EXPECT_TRUE(truth(U"('Select' '[Edit]')≡⊃'F.B'⎕WG'Event'")) << "the action reads back as its name";
    // a name the table has not: the error names it, the binding stays
    EXPECT_EQ(runquiet(U"'F.B'⎕WS'Event' 'Select' '[Bogus]'"), uint32_t(ERR_DOMAIN));
    const struct {
        const char* how;
        const char32_t* line;
    } refusals[] = {{"by ⎕WS", U"'F.B'⎕WS'Event' 'Select' '[Bogus]'"},
                    {"by ⎕WC", U"'F.C'⎕WC'Button'('Event' 'Select' '[Bogus]')"},
                    {"by assignment", U"F.B.onSelect←'[Bogus]'"}};
    for (const auto& r : refusals)
        EXPECT_TRUE(truth(U"(⊂'Invalid System Operation: [Bogus]')≡{0::⊂⎕DMX.Message ⋄ ⍬⊣" + std::u32string(r.line) + U"}0"))
            << r.how;
    EXPECT_TRUE(truth(U"(⊂'There was an error processing the property at position 1 of the right argument')≡{0::⊂⎕DMX.Message ⋄ ⍬⊣'F.B'⎕WS('Posn' 1 1)('Event' 'Select' 2)}0"))
        << "other faults in a property list still give their position";
    EXPECT_EQ(bound("F.B", 30), 61452);
}

// Checking an action checks the menu items, styled tool buttons and check
// boxes or radio buttons bound to it, and nothing else.
TEST_F(SessActionEvents, CheckingAnActionChecksTheObjectsBoundToIt) {
    plainclasses({u"Form", u"Button", u"MenuBar", u"Menu", u"MenuItem", u"ToolControl", u"ToolButton"});
    run(U"'F.MB'⎕WC'MenuBar' ⋄ 'F.MB.M'⎕WC'Menu'");
    run(U"'F.MB.M.X'⎕WC'MenuItem'('Event' 'Select' '[Explorer]') ⋄ 'F.MB.M.Y'⎕WC'MenuItem'('Event' 'Select' '[Status]')");
    run(U"'F.TC'⎕WC'ToolControl' ⋄ 'F.TC.C'⎕WC'ToolButton'('Style' 'Check')('Event' 'Select' '[Explorer]')");
    run(U"'F.TC.P'⎕WC'ToolButton'('Event' 'Select' '[Explorer]')");
    run(U"'F.CB'⎕WC'Button'('Style' 'Check')('Event' 'Select' '[Explorer]')");
    run(U"'F.RB'⎕WC'Button'('Style' 'Radio')('Event' 'Select' '[Explorer]')");
    run(U"'F.PB'⎕WC'Button'('Event' 'Select' '[Explorer]') ⋄ 'F.OB'⎕WC'Button'('Style' 'Check')");
    const char32_t* shown = U"('F.MB.M.X' 'F.MB.M.Y'⎕WG¨⊂'Checked'),('F.TC.C' 'F.TC.P' 'F.CB' 'F.RB' 'F.OB'⎕WG¨⊂'State')";
    EXPECT_TRUE(truth(U"(0 0 0 0 0 0 0)≡" + std::u32string(shown)));
    gui_setcheckall(61495, 1);
    EXPECT_TRUE(truth(U"(1 0 1 0 1 1 0)≡" + std::u32string(shown)))
        << "the bound item, styled tool button, check box and radio button";
    gui_setcheckall(61495, 7);
    EXPECT_TRUE(truth(U"(1 0 1 0 1 1 0)≡" + std::u32string(shown))) << "any state not 0 checks";
    gui_setcheckall(61495, 0);
    EXPECT_TRUE(truth(U"(0 0 0 0 0 0 0)≡" + std::u32string(shown)));
    // an object made bound to an action with a state shows it at once
    run(U"'F.MB.M.T'⎕WC'MenuItem'('Event' 'Select' '[ToolsShow]')");
    EXPECT_TRUE(truth(U"1≡'F.MB.M.T'⎕WG'Checked'"));
}

// The Session object is made as ⎕SE only where its class can be made, once,
// and found among the Root's children whatever their order.
TEST_F(SessActionEvents, TheSessionObjectIsMadeOnceAsQuadSe) {
    plainclasses({u"Form"});
    EXPECT_EQ(gui_sessionobj(), 0);
    EXPECT_EQ(gui_makesession(), 0) << "no creation routine for the class";
    EXPECT_EQ(gui_sessionobj(), 0);
    EXPECT_FALSE(truth(U"'Session'≡⎕SE.⎕WG'Type'"));
    plainclasses({u"Form", u"Session", u"ToolBar"});
    const int32_t n = gui_makesession();
    ASSERT_GT(n, 1);
    EXPECT_EQ(gui_sessionobj(), n) << "after the Form";
    EXPECT_EQ(guiparent(n), 1);
    EXPECT_TRUE(truth(U"'Session'≡⎕SE.⎕WG'Type'"));
    EXPECT_EQ(gui_inse(n), 1);
    EXPECT_EQ(gui_makesession(), n) << "made once";
    run(U"'G'⎕WC'Form'");
    EXPECT_EQ(gui_sessionobj(), n);
    // its children are named from ⎕SE
    run(U"'⎕SE.tb'⎕WC'ToolBar'");
    EXPECT_TRUE(truth(U"'ToolBar'≡⎕SE.tb.⎕WG'Type'"));
    const int32_t tb = guichild_find(n, [](int32_t k, void*) { return k; }, nullptr);
    ASSERT_GT(tb, 0);
    EXPECT_EQ(gui_inse(tb), 1);
}

}  // namespace
