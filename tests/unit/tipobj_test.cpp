// The TipField that shows an object's Tip: found through the TipObj of the
// object or of its nearest ancestor that has one, and given the Tip as a
// 0-ended text vector with CR LF between its lines.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "controls/textpropop.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistatus.h"
#include "guiobj/guisvc.h"

namespace {

void made(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }

class TipObj : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved.keep();
        for (int c : {GC_FORM, GC_BUTTON, GC_LABEL, GC_GROUP, GC_TIPFIELD}) guisvc.create[c] = made;
        run(U"'T'⎕WC'TipField' ⋄ 'U'⎕WC'TipField' ⋄ 'F'⎕WC'Form' ('TipObj' 'T')");
        run(U"'F.G'⎕WC'Group' ⋄ 'F.G.B'⎕WC'Button' ('Tip' 'Saves') ⋄ 'F.G.L'⎕WC'Label' ('TipObj' 'U')");
        run(U"'F.X'⎕WC'Label' ('TipObj' 'F.G') ⋄ 'F.N'⎕WC'Label' ('TipObj' 'Nothing')");
        run(U"'F.M'⎕WC'Button' ('Tip' ('Save the file' 'Ctrl+S'))");
    }
    void TearDown() override {
        saved.restore();
        GuiFixture::TearDown();
    }
    // TipField t's text slot as UTF-16 up to (not with) its terminator, and
    // whether it ends in one.
    static std::u16string slot(int32_t t, bool* ended) {
        W v = guiobj_at(t)[GO_SLOT];
        *ended = false;
        if (!isref(v) || ptype(P(v)) != ET_WCHAR16) return u"(no text vector)";
        auto* s = static_cast<const char16_t*>(pdata(P(v)));
        UW n = pocketcount(P(v));
        *ended = n > 0 && s[n - 1] == 0;
        return std::u16string(s, *ended ? n - 1 : n);
    }
    StandinServices saved;
};

// The nearest TipObj decides: a Button in a Group uses the Form's, a Label
// its own; one naming a Group or no object at all gives no TipField.
TEST_F(TipObj, TheNearestTipObjNamesTheTipField) {
    struct Case {
        const char* object;
        const char* tipfield;   // null: none
    };
    const Case cases[] = {
        {"F", "T"}, {"F.G", "T"}, {"F.G.B", "T"}, {"F.G.L", "U"}, {"F.X", nullptr}, {"F.N", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tipobj_find(objectnamed(c.object)), c.tipfield ? objectnamed(c.tipfield) : 0) << c.object;
    EXPECT_EQ(tipobj_find(0), 0);
    // a TipObj made empty again passes the choice on to the parent
    run(U"'F.G.L'⎕WS'TipObj' ''");
    EXPECT_EQ(tipobj_find(objectnamed("F.G.L")), objectnamed("T"));
}

// The Tip becomes the TipField's text: lines joined by CR LF, 0-ended; an
// object without a Tip leaves only the terminator; without a TipField
// nothing changes.
TEST_F(TipObj, TheTipBecomesTheTipFieldsText) {
    struct Case {
        const char* object;
        const char16_t* text;
    };
    const Case cases[] = {
        {"F.M", u"Save the file\r\nCtrl+S"},
        {"F.G.B", u"Saves"},
        {"F.G", u""},
    };
    int32_t t = objectnamed("T");
    for (const Case& c : cases) {
        EXPECT_EQ(gui_settiptext(objectnamed(c.object)), t) << c.object;
        bool ended;
        EXPECT_EQ(slot(t, &ended), c.text) << c.object;
        EXPECT_TRUE(ended) << c.object;
    }
    run(U"'F.M'⎕WS'Tip' (2 4⍴'abcdefgh')");
    gui_settiptext(objectnamed("F.M"));
    bool ended;
    EXPECT_EQ(slot(t, &ended), u"abcd\r\nefgh") << "a matrix, a line a row";
    EXPECT_EQ(gui_settiptext(objectnamed("F.X")), 0);
    EXPECT_EQ(slot(t, &ended), u"abcd\r\nefgh") << "left alone";
}

}  // namespace
