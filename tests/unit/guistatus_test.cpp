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

}  // namespace
