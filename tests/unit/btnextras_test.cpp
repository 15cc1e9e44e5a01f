// A Button's Elevated and Note through ⎕WC, ⎕WS and ⎕WG, on objects whose
// stand-in control records the messages it is sent: what each takes and
// refuses, what the control is told at creation and on a change, and what
// reads back.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/btnextras.h"
#include "controls/textpropop.h"
#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"

namespace {

struct Sent {
    uint32_t msg;
    uintptr_t wp;
    intptr_t lp;         // the shield flag
    std::u16string note;   // the note text
};
std::vector<Sent> sent;

intptr_t record(int32_t, uint32_t msg, uintptr_t wp, intptr_t lp) {
    Sent s{msg, wp, lp, {}};
    if (msg == BTN_SETNOTE_MSG) s.note = reinterpret_cast<const char16_t*>(lp);
    sent.push_back(s);
    return 1;
}
void made(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }
// A Button with a control: its window word is set.
void madelive(GuiCreateResult* r, int32_t n, int) {
    recset<uint64_t>(guirec(n), WR_WINDOW, 1);
    *r = gui_created(n);
}

class ButtonExtras : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved.keep();
        guisvc.create[GC_FORM] = made;
        guisvc.create[GC_BUTTON] = madelive;
        guisvc.ctlsend = record;
        sent.clear();
        run(U"'F'⎕WC'Form'");
    }
    void TearDown() override {
        saved.restore();
        GuiFixture::TearDown();
    }
    StandinServices saved;
};

TEST_F(ButtonExtras, ANewButtonsControlIsToldItsShieldAndItsNote) {
    run(U"'F.L'⎕WC'Button'('Style' 'CommandLink')('Elevated' 1)('Note' 'Needs the administrator')");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].msg, BTN_SETSHIELD_MSG);
    EXPECT_EQ(sent[0].wp, 0u);
    EXPECT_EQ(sent[0].lp, 1);
    EXPECT_EQ(sent[1].msg, BTN_SETNOTE_MSG);
    EXPECT_EQ(sent[1].note, u"Needs the administrator");
    EXPECT_TRUE(truth(U"1≡F.L.Elevated"));
    EXPECT_TRUE(truth(U"'Needs the administrator'≡F.L.Note"));

    // a plain push button keeps its Note but its control shows none; the shield is off
    sent.clear();
    run(U"'F.P'⎕WC'Button'('Note' 'unseen')");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].msg, BTN_SETSHIELD_MSG);
    EXPECT_EQ(sent[0].lp, 0);
    EXPECT_TRUE(truth(U"'unseen'≡F.P.Note"));
    EXPECT_TRUE(truth(U"0≡F.P.Elevated"));
    // none given: no shield, an empty note
    run(U"'F.E'⎕WC'Button'('Style' 'CommandLink')");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().msg, BTN_SETNOTE_MSG);
    EXPECT_EQ(sent.back().note, u"");
    EXPECT_TRUE(truth(U"(0 '')≡F.E.(Elevated Note)"));
}

TEST_F(ButtonExtras, ChangesReachTheControlAtOnce) {
    run(U"'F.L'⎕WC'Button'('Style' 'CommandLink')");
    sent.clear();
    run(U"'F.L'⎕WS'Elevated' 1");
    run(U"'F.L'⎕WS'Note' 'second line'");
    run(U"F.L.Elevated←0");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].msg, BTN_SETSHIELD_MSG);
    EXPECT_EQ(sent[0].lp, 1);
    EXPECT_EQ(sent[1].msg, BTN_SETNOTE_MSG);
    EXPECT_EQ(sent[1].note, u"second line");
    EXPECT_EQ(sent[2].msg, BTN_SETSHIELD_MSG);
    EXPECT_EQ(sent[2].lp, 0);
    EXPECT_TRUE(truth(U"(0 'second line')≡'F.L'⎕WG'Elevated' 'Note'"));

    // a Note on a push button is kept, and its control not told
    run(U"'F.P'⎕WC'Button'");
    sent.clear();
    run(U"'F.P'⎕WS'Note' 'kept'");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(truth(U"'kept'≡F.P.Note"));
}

TEST_F(ButtonExtras, RefusedValuesChangeNothing) {
    run(U"'F.L'⎕WC'Button'('Style' 'CommandLink')('Elevated' 1)('Note' 'old')");
    sent.clear();
    struct Case {
        const char32_t* line;
        uint32_t error;
    };
    const Case cases[] = {
        {U"'F.L'⎕WS'Elevated' 2", ERR_DOMAIN},
        {U"'F.L'⎕WS'Elevated' (1 0)", ERR_LENGTH},
        {U"'F.L'⎕WS'Elevated' 'y'", ERR_DOMAIN},
        {U"'F.L'⎕WS'Note' 5", ERR_DOMAIN},
        {U"'F.L'⎕WS'Note' (2 2 2⍴'abcd')", ERR_RANK},
        {U"'F.L'⎕WS'Note' ('ab' 3)", ERR_DOMAIN},
        // a later property that fails leaves the earlier ones unset too
        {U"'F.L'⎕WS('Elevated' 0)('Note' 5)", ERR_DOMAIN},
    };
    for (const Case& c : cases) {
        std::string what(c.line, c.line + std::char_traits<char32_t>::length(c.line));
        EXPECT_EQ(runquiet(c.line), c.error) << what;
        EXPECT_TRUE(truth(U"(1 'old')≡F.L.(Elevated Note)")) << what;
    }
    EXPECT_TRUE(sent.empty());
    // a creation refused the same way makes nothing
    EXPECT_EQ(runquiet(U"'F.N'⎕WC'Button'('Elevated' ¯1)"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(runquiet(U"'F.N'⎕WC'Button'('Note' (1 1 1⍴'a'))"), uint32_t(ERR_RANK));
    EXPECT_TRUE(truth(U"0=⊃F.⎕NC'N'"));
    // the properties are a Button's only
    EXPECT_NE(runquiet(U"'F.E'⎕WC'Edit'('Elevated' 1)"), 0u);
    EXPECT_NE(runquiet(U"'F.E'⎕WC'Edit'('Note' 'x')"), 0u);
}

TEST_F(ButtonExtras, ALongNoteIsCutForTheControlButKeptWhole) {
    run(U"'F.L'⎕WC'Button'('Style' 'CommandLink')('Note' (2000⍴'abc'))");
    ASSERT_FALSE(sent.empty());
    ASSERT_EQ(sent.back().msg, BTN_SETNOTE_MSG);
    EXPECT_EQ(sent.back().note.size(), size_t(BTN_NOTEMAX));
    EXPECT_EQ(sent.back().note.substr(0, 4), u"abca");
    EXPECT_TRUE(truth(U"(2000⍴'abc')≡F.L.Note"));
    // lines of a matrix are lines of the note
    sent.clear();
    run(U"'F.L'⎕WS'Note' (2 3⍴'abcdef')");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent.back().note.find(u"abc"), std::u16string::npos);
    EXPECT_NE(sent.back().note.find(u"def"), std::u16string::npos);
    EXPECT_NE(sent.back().note.find(u'\n'), std::u16string::npos);
    EXPECT_TRUE(truth(U"(2 3⍴'abcdef')≡F.L.Note"));
}

TEST_F(ButtonExtras, WithoutAControlTheValuesAreOnlyKept) {
    guisvc.create[GC_BUTTON] = made;
    run(U"'F.B'⎕WC'Button'('Style' 'CommandLink')('Elevated' 1)('Note' 'later')");
    run(U"'F.B'⎕WS('Elevated' 0)('Note' 'still later')");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(truth(U"(0 'still later')≡F.B.(Elevated Note)"));
}

}  // namespace
