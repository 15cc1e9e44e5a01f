// The session's built-in actions: the table's lookups, and an event whose
// action names one in brackets binding its command or failing by name.
#include <gtest/gtest.h>

#include <string>

#include "appshell/sessactions.h"
#include "guifixture.h"
#include "guiobj/guievents.h"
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

}  // namespace
