// The name ⎕WC gives back is of the narrowest character type that holds it,
// as the names in event messages are.
#include <gtest/gtest.h>

#include <string>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guisvc.h"
#include "sysfns/quaddr.h"

namespace {

struct NameCase {
    const char* name;
    const char32_t* line;
    const char32_t* expect;   // true of the result R
};

class GuiWcName : public GuiStandinFixture, public testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        quaddr_init();
        guisvc.create[GC_FORM] = made;
    }
};

TEST_P(GuiWcName, NarrowestType) {
    const NameCase& c = GetParam();
    run(std::u32string(U"R←") + c.line);
    EXPECT_TRUE(truth(c.expect));
}

INSTANTIATE_TEST_SUITE_P(, GuiWcName,
                         testing::Values(NameCase{"Ascii", U"'F'⎕WC'Form'", U"('#.F')(80)≡R(⎕DR R)"},
                                         NameCase{"Latin1", U"'Fö'⎕WC'Form'", U"('#.Fö')(80)≡R(⎕DR R)"},
                                         NameCase{"Wider", U"'F∆'⎕WC'Form'", U"('#.F∆')(160)≡R(⎕DR R)"}),
                         [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

}  // namespace
