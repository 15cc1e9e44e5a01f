// The ∇ line editor's listing as the session shows it, and an interrupt that
// arrives while it lists.
#include <string>
#include <vector>

#include "exec/defn.h"
#include "platform/pintr.h"
#include "runline.h"
#include "session/deledit.h"
#include "sessionfixture.h"

namespace {

class DelEdit : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        runline_init();
        defn_init();
        execdisplay = noshowresult;
        ASSERT_EQ(runquiet(U"⎕FX 'r←f x' 'r←x+1' 'r←r×2'"), 0u);
        written.clear();
    }
    void TearDown() override {
        intr_arrived = 0;
        runline_reset();
        SessionFixture::TearDown();
    }
    static void edit(const std::u32string& line) { ASSERT_TRUE(deledit(line.data(), line.size())); }
};

TEST_F(DelEdit, ListingShowsEveryLineAfterItsNumber) {
    edit(U"∇f[⎕]∇");
    EXPECT_NE(written.find(U"[0]   r←f x"), std::u32string::npos) << std::string(written.begin(), written.end());
    EXPECT_NE(written.find(U"[2]   r←r×2"), std::u32string::npos);
    EXPECT_EQ(written.find(U"..."), std::u32string::npos);
}

TEST_F(DelEdit, AnInterruptEndsTheListing) {
    intr_arrived = 1;
    edit(U"∇f[⎕]∇");
    EXPECT_EQ(written.find(U"r←f x"), std::u32string::npos) << "nothing listed";
    EXPECT_NE(written.find(U"...\r"), std::u32string::npos) << "the listing ends with ... and a new line";
    EXPECT_EQ(intr_arrived, 0) << "the editor took the interrupt";
    // the function is fixed as it was
    EXPECT_EQ(runquiet(U"z←f 3"), 0u);
}

// Lines read in turn, with an interrupt where a null text stands.
std::vector<const char32_t*> script;
size_t scriptat;
LineRecord scriptrec;
LineRecord* scripted() {
    if (scriptat >= script.size()) return nullptr;
    const char32_t* t = script[scriptat++];
    if (!t) return LINE_INTERRUPT;
    scriptrec = {t, int64_t(std::char_traits<char32_t>::length(t))};
    return &scriptrec;
}

TEST_F(DelEdit, AnInterruptAtThePromptOffersItAgainOnANewLine) {
    script = {nullptr, U"r←x×10", nullptr, nullptr, U"∇"};
    scriptat = 0;
    lineinput = scripted;
    edit(U"∇r←g x");
    EXPECT_EQ(scriptat, script.size());
    std::u32string s = written;
    for (char32_t& c : s)
        if (c == U'\r') c = U'\n';
    EXPECT_NE(s.find(U"[1]   \n[1]   "), std::u32string::npos) << std::string(s.begin(), s.end());
    EXPECT_NE(s.find(U"[2]   \n[2]   \n[2]   "), std::u32string::npos);
    EXPECT_EQ(runquiet(U"z←g 3"), 0u) << "the line read after the interrupt is kept";
    EXPECT_EQ(runquiet(U"z≡30"), 0u);
}

}  // namespace
