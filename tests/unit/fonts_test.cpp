// Fonts without windows: Rotate's units, FontDescriptions read into font
// records, and the font in effect for an object of a tree (objects made by
// stand-in creation routines).
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "graphics/fonts.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/symtab.h"

namespace {

struct RotateCase {
    double radians;
    int32_t tenths;
};
TEST(FontRotate, RadiansAreKeptAsTenthsOfADegreeTowardZero) {
    const double pi = std::numbers::pi;
    for (RotateCase c : {RotateCase{1, 572}, {-1, -572}, {pi / 2, 900}, {2 * pi, 3600}, {0, 0}, {0.0017, 0},
                         {-0.0018, -1}, {1e30, INT32_MAX}, {-1e30, INT32_MIN}})
        EXPECT_EQ(rotate_fromradians(c.radians), c.tenths) << c.radians;
    EXPECT_DOUBLE_EQ(rotate_toradians(572), 572 * 2 * pi / 3600);
    EXPECT_DOUBLE_EQ(rotate_toradians(900), pi / 2);
}

void made(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }

class Fonts : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        for (int c : {int(GC_FORM), int(GC_BUTTON), int(GC_GROUP), int(GC_TOOLCONTROL), int(GC_MENUBAR),
                      int(GC_MENU), int(GC_MENUITEM), int(GC_PRINTER), int(GC_FONT), 21 /* Text */})
            guisvc.create[c] = made;
    }
    void TearDown() override {
        guisvc = saved;
        GuiFixture::TearDown();
    }
    GuiServices saved;
    // The object whose name (relative to #) is name; 0 for none.
};

// The Translate setting in effect is an object's own or the nearest one set
// above it, as the Font in effect is.
TEST_F(Fonts, TheTranslateInEffectIsTheNearestOneNotInherited) {
    run(U"'F'⎕WC'Form'");
    run(U"'F.G'⎕WC'Group'('Translate' 'ANSI')");
    run(U"'F.G.B'⎕WC'Button'");
    run(U"'F.G.C'⎕WC'Button'('Translate' 'None')");
    run(U"'F.MB'⎕WC'MenuBar'");
    run(U"'F.MB.M'⎕WC'Menu'");
    run(U"'F.MB.M.I'⎕WC'MenuItem'");
    run(U"'fnt'⎕WC'Font'");
    struct Case {
        const char* name;
        int before, after;   // with the Root's own setting, then with the Root's None and F's Inherit
    };
    const Case cases[] = {
        {"F", TR_TRANSLATE, TR_NONE},      {"F.G", TR_ANSI, TR_ANSI},
        {"F.G.B", TR_ANSI, TR_ANSI},       {"F.G.C", TR_NONE, TR_NONE},
        {"F.MB.M.I", TR_TRANSLATE, TR_NONE}, {"fnt", TR_TRANSLATE, TR_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(guitranslate(objectnamed(c.name)), c.before) << c.name;
    EXPECT_EQ(guitranslate(1), TR_TRANSLATE) << "the Root";
    run(U"'#'⎕WS'Translate' 'None'");
    run(U"'F'⎕WS'Translate' 'Inherit'");
    for (const Case& c : cases) EXPECT_EQ(guitranslate(objectnamed(c.name)), c.after) << c.name;
    EXPECT_EQ(guitranslate(1), TR_NONE) << "the Root";
    run(U"'F.G'⎕WS'Translate' 'Translate'");
    EXPECT_EQ(guitranslate(objectnamed("F.G.B")), TR_TRANSLATE) << "a change above is seen at once";
    EXPECT_EQ(guitranslate(0), TR_TRANSLATE) << "no object";
}

struct DescCase {
    const char32_t* value;   // an APL expression
    int result;
    const char16_t* face;
    int32_t size, style, weight, escapement, charset;
};

TEST_F(Fonts, DescriptionsAreReadIntoRecords) {
    const DescCase cases[] = {
        {U"'Arial'", 1, u"Arial", 0, 0, 400, 0, 1},
        {U"⊂'Arial'", 1, u"Arial", 0, 0, 400, 0, 1},
        {U"'Arial' 12 0 1 1 700 900 0", 1, u"Arial", 12, FS_ITALIC | FS_UNDERLINE, 700, 900, 0},
        {U"'Arial' ¯16 1", 1, u"Arial", -16, FS_FIXED, 400, 0, 1},
        {U"'Arial' (,12) (1 1⍴1)", 1, u"Arial", 12, FS_FIXED, 400, 0, 1},
        {U"'Arial' 12.7", 1, u"Arial", 12, 0, 400, 0, 1},
        {U"(2 3⍴'abcdef') 10", 1, u"abc\r\ndef", 10, 0, 400, 0, 1},
        {U"(300⍴'x') 10", 1, nullptr, 10, 0, 400, 0, 1},
        {U"⊂''", 0, u"", 0, 0, 400, 0, 1},
        {U"''", 0, u"", 0, 0, 400, 0, 1},
        {U"'Arial' 1 0 0 0 400 0 1 5", -int(ERR_LENGTH)},
        {U"'Arial' (12 13)", -int(ERR_LENGTH)},
        {U"'Arial' ⍬", -int(ERR_LENGTH)},
        {U"'Arial' 'x'", -int(ERR_DOMAIN)},
        {U"'Arial' 12 0 0 0 1001", -int(ERR_DOMAIN)},
        {U"'Arial' 12 0 0 0 ¯1", -int(ERR_DOMAIN)},
        {U"'Arial' 12 0 0 0 1000 0 256", -int(ERR_DOMAIN)},
        {U"'Arial' 12 0 0 0 1000 0 255", 1, u"Arial", 12, 0, 1000, 0, 255},
        {U"'Arial' (⊂1 2)", -int(ERR_DOMAIN)},
        {U"12 13", -int(ERR_DOMAIN)},
        {U"(⊂⊂'Arial') 12", -int(ERR_DOMAIN)},
        {U"2 1⍴'Arial' 12", -int(ERR_RANK)},
    };
    for (const DescCase& c : cases) {
        run(std::u32string(U"'#'⎕WS'Data'(") + c.value + U")");
        W* v = P(P(guiobj_at(1)[GO_STORE])[PS_DATA]);
        FontRecord f;
        char16_t face[FONT_FACEMAX + 1];
        std::string label(c.value, c.value + std::char_traits<char32_t>::length(c.value));
        ASSERT_EQ(fontdesc_read(v, &f, face), c.result) << label;
        if (c.result < 0) continue;
        if (c.face) EXPECT_EQ(std::u16string(face), c.face) << label;
        else EXPECT_EQ(std::u16string(face), std::u16string(FONT_FACEMAX, u'x')) << "cut to the room";
        EXPECT_EQ(f.size, c.size) << label;
        EXPECT_EQ(f.style, c.style) << label;
        EXPECT_EQ(f.weight, c.weight) << label;
        EXPECT_EQ(f.escapement, c.escapement) << label;
        EXPECT_EQ(f.charset, c.charset) << label;
        EXPECT_EQ(f.handle, 0) << label;
    }
}

TEST_F(Fonts, ADescriptionReadBackGivesTheSameRecord) {
    FontRecord f{0, 700, 900, -14, 0, FS_FIXED | FS_UNDERLINE, 1};
    W v = fontdesc_value(f, u"DejaVu Sans");
    FontRecord g;
    char16_t face[FONT_FACEMAX + 1];
    EXPECT_EQ(fontdesc_read(P(v), &g, face), 1);
    _relpref(&v);
    EXPECT_EQ(std::u16string(face), u"DejaVu Sans");
    EXPECT_EQ(g.weight, 700);
    EXPECT_EQ(g.escapement, 900);
    EXPECT_EQ(g.size, -14);
    EXPECT_EQ(g.charset, 0);
    EXPECT_EQ(g.style, FS_FIXED | FS_UNDERLINE);
}

TEST_F(Fonts, TheFontInEffectComesFromAboveUntilAStopClass) {
    run(U"'fnt'⎕WC'Font'('PName' 'Arial')('Size' 20)");
    run(U"'F'⎕WC'Form'('FontObj' 'fnt')");
    run(U"'F.G'⎕WC'Group'");
    run(U"'F.G.B'⎕WC'Button'");
    run(U"'F.G.C'⎕WC'Button'('FontObj' 'Courier New' 12)");
    run(U"'F.G.E'⎕WC'Button'('FontObj' (⊂''))");
    run(U"'F.T'⎕WC'ToolControl'");
    run(U"'F.T.B'⎕WC'Button'");
    run(U"'F.MB'⎕WC'MenuBar'");
    run(U"'F.MB.M'⎕WC'Menu'");
    run(U"'F.MB.M.I'⎕WC'MenuItem'");
    run(U"'F.MB.M.J'⎕WC'MenuItem'('FontObj' 'Courier New')");
    run(U"'P'⎕WC'Printer'");
    run(U"'P.T'⎕WC'Text' 'x' (0 0)");
    run(U"'H'⎕WC'Form'('FontObj' fnt)");
    run(U"'H.B'⎕WC'Button'");
    int32_t fnt = objectnamed("fnt");
    struct Case {
        const char* name;
        int32_t font;
        const char* holder;   // the object holding its own description, or null
        bool nodefault;
    };
    const Case cases[] = {
        {"F", fnt, nullptr, false},
        {"F.G.B", fnt, nullptr, false},
        {"F.G.C", 0, "C", false},
        {"F.G.E", fnt, nullptr, false},   // only an empty name: inherited
        {"F.T.B", 0, nullptr, false},     // none from above a ToolControl
        {"F.MB.M.I", 0, nullptr, true},
        {"F.MB.M.J", 0, "J", true},
        {"P.T", 0, nullptr, true},           // on a Printer: never the default
        {"H.B", fnt, nullptr, false},        // by reference
    };
    for (const Case& c : cases) {
        int32_t n = objectnamed(c.name);
        const char* label = c.name;
        ASSERT_NE(n, 0) << label;
        FontInEffect e = fontobj_find(n);
        EXPECT_EQ(e.font, c.font) << label;
        EXPECT_EQ(e.holder, c.holder ? n : 0) << label;
        EXPECT_EQ(font_nodefault(n), c.nodefault) << label;
    }
    // a reference that no longer finds a Font: none
    run(U"⎕EX'fnt'");
    EXPECT_EQ(fontobj_find(objectnamed("F.G.B")).font, 0);
    // a name that finds no Font is a face until a Font of that name is made
    run(U"'K'⎕WC'Form'('FontObj' 'later')");
    run(U"'K.B'⎕WC'Button'");
    FontInEffect before = fontobj_find(objectnamed("K.B"));
    EXPECT_EQ(before.font, 0);
    EXPECT_EQ(before.holder, objectnamed("K"));
    FontRecord f;
    char16_t face[FONT_FACEMAX + 1];
    EXPECT_EQ(fontdesc_read(P(fontobj_value(objectnamed("K"))), &f, face), 1);
    EXPECT_EQ(std::u16string(face), u"later");
    run(U"'later'⎕WC'Font'");
    EXPECT_EQ(fontobj_find(objectnamed("K.B")).font, objectnamed("later"));
    EXPECT_EQ(runquiet(U"r←÷'later'≡'K'⎕WG'FontObj'"), 0u);
    // a name of an object that is no Font is a face too
    run(U"'K'⎕WS'FontObj' 'F'");
    EXPECT_EQ(fontobj_find(objectnamed("K.B")).holder, objectnamed("K"));
}

TEST_F(Fonts, AFontKeepsItsPropertiesInItsRecord) {
    run(U"'fnt'⎕WC'Font'('PName' 'Arial')('Size' 20)('Italic' 1)('Rotate' 1)");
    FontRecord f = fontrec_get(guirec(objectnamed("fnt")));
    EXPECT_EQ(f.size, 20);
    EXPECT_EQ(f.style, FS_ITALIC);
    EXPECT_EQ(f.escapement, 572);
    EXPECT_EQ(f.weight, 0) << "not given: the system chooses";
    EXPECT_EQ(f.charset, FONT_DEFAULTCHARSET);
    EXPECT_EQ(f.coord, 1);
    EXPECT_EQ(runquiet(U"r←÷(572×(○2)÷3600)=fnt.Rotate"), 0u);
    run(U"fnt.Size←¯12 ⋄ fnt.Weight←700 ⋄ fnt.Underline←1 ⋄ fnt.Fixed←1 ⋄ fnt.CharSet←0");
    run(U"fnt.Italic←0");
    f = fontrec_get(guirec(objectnamed("fnt")));
    EXPECT_EQ(f.size, -12);
    EXPECT_EQ(f.weight, 700);
    EXPECT_EQ(f.style, FS_UNDERLINE | FS_FIXED);
    EXPECT_EQ(f.charset, 0);
    EXPECT_EQ(runquiet(U"r←÷'Arial'≡fnt.PName"), 0u);
    run(U"fnt.PName←'DejaVu Sans'");
    EXPECT_EQ(runquiet(U"r←÷'DejaVu Sans'≡fnt.PName"), 0u);
    for (const char32_t* bad : {U"fnt.Size←1 2", U"fnt.Weight←1001", U"fnt.Weight←¯1", U"fnt.CharSet←256",
                                U"fnt.Italic←2", U"fnt.Rotate←'a'"})
        EXPECT_NE(runquiet(bad), 0u) << std::string(bad, bad + std::char_traits<char32_t>::length(bad));
    f = fontrec_get(guirec(objectnamed("fnt")));
    EXPECT_EQ(f.size, -12) << "a refused value changes nothing";
    EXPECT_EQ(f.weight, 700);
    EXPECT_EQ(f.charset, 0);
    EXPECT_EQ(f.style, FS_UNDERLINE | FS_FIXED);
}

}  // namespace
