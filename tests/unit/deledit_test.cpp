// The ∇ line editor's listing as the session shows it, and an interrupt that
// arrives while it lists.
#include <string>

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

}  // namespace
