// Status fields that show the keyboard's state by their Style.
#include <string>

#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistatus.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/stack.h"
#include "guitablefixture.h"
#ifdef _WIN32
#include "appshell/charwin.h"
#include "winshell/winsesskeys.h"
#endif

namespace {

class GuiStatus : public GuiTableWs {
protected:
    ProtectedLocal keep[4];
    int made = 0;
    int32_t field(int style) {
        ProtectedLocal* k = &keep[made++];
        protpush(k);
        guiobj_new(&k->pocket, GC_STATUSFIELD, GC_STATUSFIELD);
        int32_t n = guislot_alloc(&k->pocket);
        guirec(n)[RB_STYLE] = uint8_t(style);
        return n;
    }
    static std::string text(int32_t n) {
        W v = guiobj_at(n)[GO_SLOT];
        std::string s;
        for (UW i = 0; isref(v) && i < pocketcount(P(v)); i++) s += char(gui_charat(P(v), i));
        return s;
    }
    void TearDown() override {
        for (int i = made - 1; i >= 0; i--) protdrop(&keep[i]);
        GuiTableWs::TearDown();
    }
};

TEST_F(GuiStatus, EachFieldShowsTheStateItsStyleNames) {
    int32_t insrep = field(ST_INSREP), caps = field(ST_CAPSLOCK), num = field(ST_NUMLOCK), plain = field(0);
    struct Step {
        int style;
        bool on;
        const char *insrep, *caps, *num;
    };
    const Step steps[] = {
        {ST_INSREP, true, "Ins", "", ""},
        {ST_CAPSLOCK, true, "Ins", "CAPS", ""},
        {ST_INSREP, false, "Rep", "CAPS", ""},
        {ST_NUMLOCK, true, "Rep", "CAPS", "NUM"},
        {ST_CAPSLOCK, false, "Rep", "", "NUM"},
    };
    for (const Step& s : steps) {
        gui_keyfield_all(s.style, s.on);
        EXPECT_EQ(text(insrep), s.insrep);
        EXPECT_EQ(text(caps), s.caps);
        EXPECT_EQ(text(num), s.num);
        EXPECT_EQ(text(plain), "") << "a field of another style keeps its text";
    }
}

TEST_F(GuiStatus, KeptFieldTextsComeBackAfterOthersWereShown) {
    int32_t a = field(36), b = field(36), other = field(0);
    const std::u32string longtext(5000, U'x');
    gui_setfieldtext(a, U"Ready ⍝");
    gui_setfieldtext(b, longtext.c_str());
    gui_setfieldtext(other, U"mine");
    GuiFieldTexts saved{};
    gui_fieldsave(36, &saved);
    EXPECT_EQ(saved.count, 2);
    gui_walkall(36, U"PAUSE");
    EXPECT_EQ(text(a), "PAUSE");
    gui_setfieldtext(other, U"changed");
    gui_fieldrestore(36, &saved);
    W v = guiobj_at(a)[GO_SLOT];
    ASSERT_TRUE(isref(v));
    EXPECT_EQ(pocketcount(P(v)), 7u);
    EXPECT_EQ(gui_charat(P(v), 6), U'⍝') << "the text as it was, beyond the first 256 code points too";
    EXPECT_EQ(text(b), std::string(5000, 'x')) << "a long text kept whole";
    EXPECT_EQ(text(other), "changed") << "a field of another style is left alone";
    // a second save into the record, the texts shorter: each comes back as it is now
    gui_setfieldtext(b, U"short");
    gui_fieldsave(36, &saved);
    gui_walkall(36, U"PAUSE");
    gui_fieldrestore(36, &saved);
    EXPECT_EQ(text(b), "short");
    EXPECT_EQ(pocketcount(P(guiobj_at(a)[GO_SLOT])), 7u);
    gui_fieldforget(&saved);
    EXPECT_EQ(saved.count, 0);
    gui_fieldrestore(36, &saved);
    EXPECT_EQ(text(b), "short") << "nothing kept after the texts are freed";
}

#ifdef _WIN32
// The Pause key's pause shows "PAUSE" in the fields of its Style while it
// holds, and each field's own text when it ends.
TEST_F(GuiStatus, APauseShowsPauseAndGivesEachFieldItsTextBack) {
    int32_t a = field(36), b = field(36);
    gui_setfieldtext(a, U"Ready");
    gui_setfieldtext(b, U"line 3");
    static int32_t watched;
    static std::string during;
    watched = a, during.clear();
    // the pause ends itself from its own loop, as a second Pause does
    UINT_PTR t = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        during = text(watched);
        if (sesspaused) pausetoggle();
    });
    ASSERT_NE(t, 0u);
    pausetoggle();
    EXPECT_FALSE(sesspaused);
    EXPECT_EQ(during, "PAUSE");
    EXPECT_EQ(text(a), "Ready");
    EXPECT_EQ(text(b), "line 3");
}
#endif

}  // namespace
