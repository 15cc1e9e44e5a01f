// The name a value tip is asked for: the name token at a cell of an editor
// window, with its class where the window's names are, and none off the
// names, off the text or for no development window.
#include <string>

#include <gtest/gtest.h>

#include "editfixture.h"
#include "editor/editgeom.h"
#include "editor/jwm.h"
#include "editor/tipname.h"
#include "state/symtab.h"

namespace {

void* const EDIT = reinterpret_cast<void*>(intptr_t(101));

std::string u8of(const char16_t* s) {
    std::u32string t;
    while (*s) t += char32_t(*s++);
    return u8(t);
}

class TipName : public EditWindowFixture {
protected:
    void SetUp() override {
        EditWindowFixture::SetUp();
        run(U"total←1 2 3");
        run(U"⎕FX 'r←twice x' 'r←2×x'");
        bind(JK_EDITOR);
        settexts({U"r←twice total", U"  ⎕IO+nothere"});
        E()->rows = 10;
        E()->cols = 40;
    }
    // The name at text column col of line row as text ("<none>" for none)
    // and its class: the cell is the window's, past its margin columns.
    std::string at(int32_t col, int32_t row, int32_t* cls, int32_t cap = 64, void* w = EDIT) {
        W c = 0, r = 0;
        jwm_line2pos(1, &c, &r);
        char16_t buf[64] = u"unchanged";
        *cls = -1;
        return tipname_at(w, col < 0 ? col : int32_t(c) + col, row, buf, cap, cls) ? u8of(buf) : "<none>";
    }
};

TEST_F(TipName, TheNameAtACellWithItsClass) {
    const struct {
        int32_t col, row;
        std::string name;
        int32_t cls;
    } cases[] = {
        {2, 0, "twice", NC_FN},   {6, 0, "twice", NC_FN},     {9, 0, "total", NC_VAR}, {0, 0, "r", 0},
        {3, 1, "⎕IO", NC_SYS},    {8, 1, "nothere", 0},
    };
    for (const auto& c : cases) {
        int32_t cls = -1;
        EXPECT_EQ(at(c.col, c.row, &cls), c.name) << c.col << "," << c.row;
        EXPECT_EQ(cls, c.cls) << c.col << "," << c.row;
    }
}

TEST_F(TipName, NoNameOffTheNamesOffTheTextOrOffTheWindows) {
    int32_t cls = 0;
    EXPECT_EQ(at(0, 1, &cls), "<none>") << "the leading blanks";
    EXPECT_EQ(at(30, 0, &cls), "<none>") << "past the line";
    EXPECT_EQ(at(-1, 0, &cls), "<none>");
    EXPECT_EQ(at(2, -1, &cls), "<none>");
    EXPECT_EQ(at(2, 0, &cls, 64, reinterpret_cast<void*>(intptr_t(555))), "<none>");
    EXPECT_EQ(at(2, 0, &cls, 64, nullptr), "<none>");
}

TEST_F(TipName, ANameLongerThanTheBufferIsNone) {
    int32_t cls = 0;
    // a part of it would name something else
    EXPECT_EQ(at(9, 0, &cls, 5), "<none>");
    EXPECT_EQ(at(9, 0, &cls, 6), "total");
}

}  // namespace
