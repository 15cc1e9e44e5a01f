// Caption, Text, SelText and SelItems of controls through ⎕WC, ⎕WS and ⎕WG,
// on objects made without windows and with stand-in text operations: what
// each refuses before anything is stored, the form a text is read back in,
// and a control that refuses its text.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "controls/textprop.h"
#include "controls/textpropop.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "memory/pockutil.h"
#include "state/symtab.h"

namespace {

// The stand-in control of the last Edit: the text it holds, whether it
// refuses a text holding "huge", and the selection it reports.
std::u16string shown;
int sets;
bool refusehuge;
bool typed;   // the user typed "typed" into it

void made(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }
// A List that has a control: its window word is set, and its control counts three items.
void madelive(GuiCreateResult* r, int32_t n, int) {
    recset<uint64_t>(guirec(n), WR_WINDOW, 1);
    *r = gui_created(n);
}

bool editset(int32_t n, W*) {
    W t = guiobj_at(n)[GO_SLOT];
    char16_t buf[64];
    buf[0] = 0;
    if (isref(t)) {
        UW len;
        W* v = guitextvector(P(t), &len);
        std::memcpy(buf, pdata(v), (len < 63 ? len : 63) * 2);
        buf[len < 63 ? len : 63] = 0;
        W held = A(v);
        _relpref(&held);
    }
    sets++;
    if (refusehuge && std::u16string(buf).find(u"huge") != std::u16string::npos) return false;
    shown = buf;
    return true;
}
bool editget(int32_t, W* out) {
    if (typed) *out = A(mkwstr(u"typed"));
    return true;
}

class TextPropOp : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        std::memcpy(savedops, textoptable, sizeof savedops);
        for (int c : {GC_FORM, GC_BUTTON, GC_EDIT, GC_COMBO, GC_GRID, GC_LABEL, GC_STATUSBAR, GC_STATUSFIELD})
            guisvc.create[c] = made;
        guisvc.create[GC_LIST] = madelive;
        guisvc.ctlsend = [](int32_t, uint32_t msg, uintptr_t, intptr_t) -> intptr_t { return msg == 0x018B ? 3 : 0; };
        textoptable[textoprow(GC_EDIT)][TO_SETTEXT] = editset;
        textoptable[textoprow(GC_EDIT)][TO_GETTEXT] = editget;
        shown.clear();
        sets = 0;
        refusehuge = typed = false;
        run(U"'F'⎕WC'Form'");
    }
    void TearDown() override {
        guisvc = saved;
        std::memcpy(textoptable, savedops, sizeof savedops);
        GuiFixture::TearDown();
    }
    GuiServices saved;
    TextOpFn savedops[NTEXTROWS][6];
};

TEST_F(TextPropOp, RefusedValuesLeaveTheOldOnes) {
    run(U"'F.B'⎕WC'Button'('Caption' 'ok')");
    run(U"'F.S'⎕WC'Edit'('Text' 'one')");
    run(U"'F.M'⎕WC'Edit'('Style' 'Multi')('Text' 'one')");
    run(U"'F.C'⎕WC'Combo'('Items' ('ab' 'cd' 'ef'))('SelItems' (0 1 0))");
    run(U"'F.L'⎕WC'List'");
    struct Case {
        const char32_t* line;
        uint32_t error;
        const char32_t* kept;   // true afterwards
    };
    const Case cases[] = {
        {U"'F.B'⎕WS'Caption'(2 2⍴'abcd')", ERR_RANK, U"'ok'≡F.B.Caption"},
        {U"'F.B'⎕WS'Caption'('ab' 'cd')", ERR_DOMAIN, U"'ok'≡F.B.Caption"},
        {U"'F.B'⎕WS'Caption'(1 2 3)", ERR_DOMAIN, U"'ok'≡F.B.Caption"},
        {U"'F.S'⎕WS'Text'(2 2⍴'abcd')", ERR_RANK, U"'one'≡F.S.Text"},
        {U"'F.S'⎕WS'Text'('ab' 'cd')", ERR_DOMAIN, U"'one'≡F.S.Text"},
        {U"'F.M'⎕WS'Text'(2 2 2⍴'abcd')", ERR_RANK, U"'one'≡F.M.Text"},
        {U"'F.C'⎕WS'Text'(2 2⍴'abcd')", ERR_RANK, U"''≡F.C.Text"},
        {U"'F.C'⎕WS('Items' ('a' 'b' 'c'))('SelItems' (1 0))", ERR_LENGTH, U"(0 1 0)≡F.C.SelItems"},
        {U"'F.C'⎕WS('SelItems' (1 5 0))('Items' ('one' 'two' 'six'))", ERR_DOMAIN, U"(0 1 0)≡F.C.SelItems"},
        {U"'F.L'⎕WS'SelItems' (1 0 1 0)", ERR_LENGTH, U"⍬≡F.L.SelItems"},
        {U"'F.S'⎕WS'SelText' 'ab'", ERR_DOMAIN, U"⍬≡F.S.SelText"},
        {U"'F.S'⎕WS'SelText' ((1 2)(1 3))", ERR_DOMAIN, U"⍬≡F.S.SelText"},
        {U"'F.S'⎕WS'SelText' (1 2 3)", ERR_LENGTH, U"⍬≡F.S.SelText"},
    };
    for (const Case& c : cases) {
        std::string what(c.line, c.line + std::char_traits<char32_t>::length(c.line));
        EXPECT_EQ(runquiet(c.line), c.error) << what;
        EXPECT_TRUE(truth(c.kept)) << what;
    }
    // a creation refused the same way makes nothing
    EXPECT_EQ(runquiet(U"'F.N'⎕WC'Edit'('Text'(2 2⍴'abcd'))('Style' 'Single')"), uint32_t(ERR_RANK));
    EXPECT_EQ(runquiet(U"'F.N'⎕WC'List'('Items' ('a' 'b' 'c'))('SelItems' (1 0))"), uint32_t(ERR_LENGTH));
    EXPECT_TRUE(truth(U"0=⊃F.⎕NC'N'"));
}

TEST_F(TextPropOp, AcceptedValuesAreStoredAndReadBack) {
    run(U"'F.M'⎕WC'Edit'('Text'(2 2⍴'abcd'))('Style' 'Multi')");
    run(U"'F.C'⎕WC'Combo'('SelItems' (1 0 0 1))('Items' ('a1' 'b2' 'c3' 'd4'))");
    run(U"'F.L'⎕WC'List'('SelItems' (0 1 1))");
    run(U"'F.G'⎕WC'Grid'('SelItems' ((1 2)(3 4)))");
    run(U"'F.M'⎕WS'SelText' ((1 2)(2 1))");
    run(U"'F.M'⎕WS('Cue' 'Type here')('ShowCueWhenFocused' 1)('ReadOnly' 1)");
    EXPECT_EQ(runquiet(U"'F.M'⎕WS'Cue'(2 2⍴'abcd')"), uint32_t(ERR_RANK));
    const char32_t* truths[] = {
        U"(2 2⍴'abcd')≡F.M.Text",
        U"(1 0 0 1)≡F.C.SelItems",
        U"(0 1 1)≡F.L.SelItems",
        U"((1 2)(3 4))≡F.G.SelItems",
        U"((1 2)(2 1))≡F.M.SelText",
        U"'Type here'≡F.M.Cue",
        U"1≡F.M.ShowCueWhenFocused",
        U"1≡F.M.ReadOnly",
    };
    for (const char32_t* t : truths) EXPECT_TRUE(truth(t)) << std::string(t, t + std::char_traits<char32_t>::length(t));
}

TEST_F(TextPropOp, TheRecordKeepsWhetherTheTextWasAMatrix) {
    struct Case {
        const char32_t* text;
        bool notmatrix;
    };
    const Case cases[] = {{U"(3 4⍴'abcdefghijkl')", false}, {U"('ab' 'cde' 'f')", true}, {U"'abc'", true}};
    run(U"'F.M'⎕WC'Edit'('Style' 'Multi')");
    for (const Case& c : cases) {
        run(U"'F.M'⎕WS'Text' " + std::u32string(c.text));
        int32_t m = 0;
        for (UW k = 2; k <= guiobj_count(); k++)
            if (const uint8_t* r = guirec_try(int32_t(k)); r && r[RB_CLASS] == GC_EDIT) m = int32_t(k);
        ASSERT_NE(m, 0);
        EXPECT_EQ((recget<uint32_t>(guirec(m), WR_FLAGS2) & WF2_NOTMATRIX) != 0, c.notmatrix);
        EXPECT_EQ(shown.find(u'\r') != std::u16string::npos, c.text[0] == U'(') << "lines reach the control with CR LF";
    }
}

TEST_F(TextPropOp, AControlThatRefusesItsTextKeepsTheOldOne) {
    run(U"'F.E'⎕WC'Edit'('Style' 'Multi')('Text' ('first' 'text'))");
    EXPECT_EQ(shown, u"first\r\ntext") << "the new window got the text";
    refusehuge = true;
    int before = sets;
    EXPECT_EQ(runquiet(U"'F.E'⎕WS'Text' ('a' 'huge' 'text')"), uint32_t(ERR_LIMIT));
    EXPECT_EQ(sets, before + 2) << "refused, then the old text again";
    EXPECT_EQ(shown, u"first\r\ntext");
    EXPECT_TRUE(truth(U"('first' 'text')≡F.E.Text"));
    EXPECT_EQ(runquiet(U"'F.H'⎕WC'Edit'('Text' 'huge')"), uint32_t(ERR_LIMIT)) << "a window that refuses its text at once";
    EXPECT_TRUE(truth(U"0=⊃F.⎕NC'H'"));
}

TEST_F(TextPropOp, AFieldsTextIsWhatItsControlHolds) {
    run(U"'F.E'⎕WC'Edit'('Text' 'given')");
    EXPECT_TRUE(truth(U"'given'≡F.E.Text"));
    typed = true;
    EXPECT_TRUE(truth(U"'typed'≡F.E.Text"));
    typed = false;
    EXPECT_TRUE(truth(U"'typed'≡F.E.Text")) << "the text read is kept";
    run(U"'F.B'⎕WC'Button'('Caption' 'ok')");
    EXPECT_TRUE(truth(U"'ok'≡F.B.Caption")) << "a Button's caption is the one stored";
}

TEST_F(TextPropOp, AStatusFieldKeepsItsCaptionApartFromItsText) {
    run(U"'F.SB'⎕WC'StatusBar'");
    run(U"'F.SB.S'⎕WC'StatusField'('Caption' 'cap')('Text' 'txt')");
    EXPECT_TRUE(truth(U"('cap' 'txt')≡F.SB.S.(Caption Text)"));
    run(U"'F.SB.S'⎕WS'Caption' 'new'");
    EXPECT_TRUE(truth(U"('new' 'txt')≡F.SB.S.(Caption Text)"));
    run(U"'F.SB.S'⎕WS'Text' 'more'");
    EXPECT_TRUE(truth(U"('new' 'more')≡F.SB.S.(Caption Text)"));
}

}  // namespace
